#pragma once
// The demo host's slip screen: the stand-in for the host's finance module, which drives the slip
// engine. It opens a titles file (the JSON that quirmak-slip reads, titulos_json.h) or the example
// one, lists its titles, and for the titles selected previews, prints or saves their slips as PDF,
// writes one remittance file per bank and the collection report, through the same functions as
// the command (bank_slip/layouts/lote_boletos.h, saida.h).
//
//   TelaBoletos tela;
//   tela.AbreArquivo(ArquivoExemploTitulos());
//   tela.GravaPdf("/tmp/boletos.pdf");
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "bank_slip/core/bol_model.h"
#include "bank_slip/layouts/saida.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace qk::host {

// The example titles file that comes with the system (two titles, banks 341 and 104): the
// installed one, else the source tree's.
std::string ArquivoExemploTitulos();

class TelaBoletos : public QWidget {
    Q_OBJECT
public:
    explicit TelaBoletos(QWidget* parent = nullptr);

    // Reads the titles file and lists its titles, all selected. Raises the reader's error; the
    // titles shown before stay.
    void AbreArquivo(const std::string& caminho);
    const std::vector<bank_slip::TBolTitulo>& Titulos() const { return titulos_; }
    const std::string& Arquivo() const { return arquivo_; }
    // The titles selected in the list, in the list's order.
    std::vector<bank_slip::TBolTitulo> Selecionados() const;

    // What the buttons do, once a file name is known. Raise on errors.
    void Visualiza();
    void Imprime();
    void GravaPdf(const std::string& arquivo);
    // Writes one remittance file per bank (arquivo, or arquivo with "-<bank>" before the extension
    // for several banks) with the layout, number and date of the screen. Returns the text that
    // says what became of each bank; a bank that refused is in it and does not stop the others.
    QString GravaRemessa(const std::string& arquivo);
    void GravaRelatorio(const std::string& arquivo);

    // Where previews and prints go (tests put their own), as for the engine's output. Printing
    // asks for the printer once for all the titles selected (unless Destino names one) and
    // prints each to it, as quirmak-slip --imprimir IMPRESSORA does.
    bank_slip::layouts::DestinoBoleto Destino;
    // Asks for the printer: its name, or empty when the user gave up. By default the print dialog.
    std::function<QString()> EscolheImpressora;
    // Asks for a file name: to open (`abrir`) or to write; empty when the user gave up. By default
    // the file dialog.
    std::function<QString(const QString& titulo, const QString& sugestao, const QString& filtro, bool abrir)>
        EscolheArquivo;

    QString Situacao() const;

    QLabel* L_Arquivo = nullptr;
    QPushButton* B_Abre = nullptr;
    QPushButton* B_Exemplo = nullptr;
    QTableWidget* T_Titulos = nullptr;
    QPushButton* B_Visualiza = nullptr;
    QPushButton* B_Imprime = nullptr;
    QPushButton* B_Pdf = nullptr;
    QComboBox* CB_Layout = nullptr;       // CNAB 400, CNAB 240
    QSpinBox* SE_NumeroArquivo = nullptr; // the remittance's sequence number; 0: not given
    QDateEdit* DE_DataArquivo = nullptr;
    QPushButton* B_Remessa = nullptr;
    QPushButton* B_Relatorio = nullptr;
    QLabel* L_Situacao = nullptr;

private:
    void Mostra();
    void AtualizaBotoes();
    void MostraSituacao(const QString& texto);
    void Guardado(const std::function<void()>& acao);
    // The selected titles; raises when none is selected.
    std::vector<bank_slip::TBolTitulo> ExigeSelecionados() const;
    QString Pede(const QString& titulo, const QString& sugestao, const QString& filtro, bool abrir);
    QString PedeImpressora();
    TDateTime DataArquivo() const;
    // Raises, in the user's words, when the remittance number is still to be given.
    void ExigeNumeroArquivo() const;

    std::vector<bank_slip::TBolTitulo> titulos_;
    std::string arquivo_;
};

} // namespace qk::host
