#pragma once
// The component's preview: each page of a closed report on paper as it will
// come out of the printer (folha.h), with page buttons, zoom, Print (to the
// printer or port that the component's settings name) and Save as PDF.
//
//   VisualizacaoImpressao v(relatorio, [&](const Relatorio& r) { rd.EnviaImpressora(r); }, rd.DestinoImpressao());
//   v.exec();
#include <QDialog>

#include <functional>
#include <string>

#include "platform/dotmatrix/rdprint.h"

class QLabel;
class QScrollArea;

namespace qk::report {
class PreviewBar;
}

namespace qk::dotmatrix {

// The page being shown, painted at the preview's scale (its size is the paper's at that scale).
class FolhaNaTela : public QWidget {
public:
    explicit FolhaNaTela(QWidget* pai) : QWidget(pai) {}
    void Mostra(const Relatorio* r, size_t pagina, double escala);
    double Dpi() const { return logicalDpiX() * escala_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const Relatorio* relatorio_ = nullptr;
    size_t pagina_ = 0;
    double escala_ = 1.0;
};

class VisualizacaoImpressao : public QDialog {
    Q_OBJECT
public:
    // The zoom list, in its order (report::PreviewBar::ZoomCaptions).
    enum class Zoom { PaginaInteira, LarguraDaPagina, P50, P75, P100, P150, P200 };

    // `imprime` sends the report to the printer (empty: Print is disabled);
    // `destino` names where it goes, for the button's hint and the status line.
    VisualizacaoImpressao(Relatorio relatorio, std::function<void(const Relatorio&)> imprime, std::string destino,
                          QWidget* parent = nullptr);

    int Paginas() const { return int(relatorio_.paginas.size()); }
    int PaginaAtual() const { return Paginas() ? atual_ + 1 : 0; }   // 1-based; 0 without pages
    QString TextoPagina() const;                                    // "Página 2 de 3"
    void IrPara(int pagina);                                        // 1-based, clamped
    void Primeira() { IrPara(1); }
    void Anterior() { IrPara(PaginaAtual() - 1); }
    void Proxima() { IrPara(PaginaAtual() + 1); }
    void Ultima() { IrPara(Paginas()); }

    void DefineZoom(Zoom z);
    Zoom ZoomAtual() const { return zoom_; }
    // 1.0 shows the paper at its size (100 %); whole page and page width follow the window.
    double Escala() const;

    // Sends the report where the settings say; the status line says how it went.
    void Imprime();
    // Writes the report as PDF; false (and the status line says why) on failure.
    bool SalvaPdf(const QString& caminho);
    QString Situacao() const;   // the status line's text

    const Relatorio& Conteudo() const { return relatorio_; }

    report::PreviewBar* Barra;   // close, print, PDF, page buttons, zoom list
    QLabel* L_Situacao;
    FolhaNaTela* Folha;   // the page being shown, at the zoom's size

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Atualiza();
    void SalvaPdfComDialogo();

    Relatorio relatorio_;
    std::function<void(const Relatorio&)> imprime_;
    std::string destino_;
    int atual_ = 0;
    Zoom zoom_ = Zoom::LarguraDaPagina;
    QScrollArea* rolagem_ = nullptr;
};

} // namespace qk::dotmatrix
