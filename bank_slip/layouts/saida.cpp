#include "bank_slip/layouts/saida.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "bank_slip/layouts/preenchimento.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/report/preview.h"
#include "platform/report/render.h"

namespace qk::bank_slip::layouts {

using namespace qk::report;

FormularioBoleto FormularioPreenchido(const TBolTitulo& titulo)
{
    FormularioBoleto f = CriarFormulario(FormularioDoTitulo(titulo));
    PreencherFormulario(titulo, f);
    return f;
}

ReportPages PaginasBoleto(const TBolTitulo& titulo) { return FormularioPreenchido(titulo).relatorio->Prepare(); }

namespace {

void VisualizarPadrao(const ReportPages& paginas)
{
    ReportPreview preview(paginas);
    preview.showMaximized();
    preview.exec();
}

void ImprimirPadrao(const ReportPages& paginas, const QString& impressora)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setDuplex(QPrinter::DuplexNone);
    if (impressora.isEmpty()) {
        QPrintDialog dialogo(&printer);
        if (dialogo.exec() != QDialog::Accepted) return;
    } else {
        if (!QPrinterInfo::availablePrinterNames().contains(impressora))
            throw qk::Exception("A impressora " + impressora.toStdString() + " não está instalada");
        printer.setPrinterName(impressora);
    }
    PrintPages(paginas, printer);
}

void Mostrar(const ReportPages& p, const DestinoBoleto& d)
{
    if (d.visualizar)
        d.visualizar(p);
    else
        VisualizarPadrao(p);
}

void Imprimir(const ReportPages& p, const DestinoBoleto& d)
{
    if (d.imprimir)
        d.imprimir(p, d.impressora);
    else
        ImprimirPadrao(p, d.impressora);
}

std::mutex pastaMutex;
QString pasta;

} // namespace

void Visualizar(const TBolTitulo& titulo, const DestinoBoleto& destino) { Mostrar(PaginasBoleto(titulo), destino); }

void Imprimir(const TBolTitulo& titulo, const DestinoBoleto& destino) { Imprimir(PaginasBoleto(titulo), destino); }

QString PastaPdfBoletos()
{
    std::lock_guard<std::mutex> trava(pastaMutex);
    if (!pasta.isEmpty() && QDir(pasta).exists()) return pasta;
    QByteArray modelo = QFile::encodeName(QDir::tempPath() + QStringLiteral("/quirmak-boletos-XXXXXX"));
    // mkdtemp makes the folder with mode 0700 under a name no one else holds.
    if (!mkdtemp(modelo.data()))
        throw qk::Exception("Não foi possível criar a pasta dos boletos em " + QDir::tempPath().toStdString());
    pasta = QFile::decodeName(modelo);
    return pasta;
}

void RemoverPastaPdfBoletos()
{
    std::lock_guard<std::mutex> trava(pastaMutex);
    if (!pasta.isEmpty()) QDir(pasta).removeRecursively();
    pasta.clear();
}

QString NomeArquivoPdf(const TBolTitulo& titulo, TDateTime momento)
{
    QString digitos;
    for (const QChar c : QString::fromStdString(qk::DateTimeToStr(momento)))
        if (c.isDigit()) digitos += c;
    const QString bruto = QString::fromStdString("Tit" + titulo.NossoNumero + titulo.NumeroDocumento) + digitos;
    // Only letters, digits, "-" and "_": a number or document with "/" or ".." never leaves the folder.
    QString nome;
    for (const QChar c : bruto)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_'))
            nome += c;
    return nome + QStringLiteral(".pdf");
}

QString GerarPDF(const TBolTitulo& titulo, const std::string& Operacao, const std::string& OrigemGeracao,
                 QStringList& MensagemInstrucao, const DestinoBoleto& destino)
{
    (void)OrigemGeracao;
    const QString nome = NomeArquivoPdf(titulo, qk::Now());
    FormularioBoleto f = FormularioPreenchido(titulo);
    MensagemInstrucao = LinhasInstrucao(f);
    const ReportPages paginas = f.relatorio->Prepare();
    const QString dir = PastaPdfBoletos();
    // Reserve a name no file holds yet, so that an earlier slip is never overwritten.
    QString caminho;
    for (int n = 1;; ++n) {
        QString base = nome;
        if (n > 1) base.insert(base.size() - 4, QStringLiteral("_%1").arg(n));
        caminho = dir + QLatin1Char('/') + base;
        QFile reserva(caminho);
        if (reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
        if (!reserva.exists() || n > 1000)
            throw qk::Exception("Não foi possível criar o arquivo " + caminho.toStdString());
    }
    try {
        SavePdf(paginas, caminho);
    } catch (...) {
        QFile::remove(caminho);   // no half-written slip is left behind
        throw;
    }
    if (!Operacao.empty() && Operacao[0] == 'I')
        Imprimir(paginas, destino);
    else if (!Operacao.empty() && Operacao[0] == 'V')
        Mostrar(paginas, destino);
    return caminho;
}

namespace {

// The standard slip's pages (TBoleto), whatever the bank. The pictures are one bit per pixel at
// 96 dpi, where a narrow bar is one pixel: the bar code goes in at its own size, one picture pixel
// a pixel, since a scaled one would come out with bars of uneven width.
ReportPages PaginasPadrao(const TBolTitulo& titulo)
{
    FormularioBoleto f = CriarFormulario(Formulario::Boleto);
    PreencherFormulario(titulo, f);
    ReportImage* barras = f.Imagem(QStringLiteral("imgCodigoBarras3"));
    const QImage largo = barras->Picture();
    barras->SetPicture(largo.scaled(largo.width() / 8, largo.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    barras->SetStretch(false);
    return f.relatorio->Prepare();
}

QImage Monocromatica(const QImage& img) { return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither); }

} // namespace

QImage ImagemBoleto(const TBolTitulo& titulo)
{
    const ReportPages p = PaginasPadrao(titulo);
    return Monocromatica(RenderPageImage(p, 0, kDesignDpi));
}

QImage ImagemFichaCompensacao(const TBolTitulo& titulo)
{
    const ReportPages p = PaginasPadrao(titulo);
    // Cut where the compensation band was laid out, on whichever page that is.
    int pagina = 0;
    double topo = 720;
    for (int i = 0; i < p.Count(); ++i)
        for (const PageItem& it : p[i].items)
            if (it.kind == ItemKind::Band && it.name == QLatin1String("bandDetalhe")) {
                pagina = i;
                topo = it.rect.top();
            }
    const QImage inteira = RenderPageImage(p, pagina, kDesignDpi);
    const int altura = inteira.height() - 719;
    QImage ficha(inteira.width(), altura, QImage::Format_RGB32);
    ficha.fill(Qt::white);
    QPainter pintor(&ficha);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Pixel for pixel from 35 units left of the page's edge: stretched, the bars would lose their widths.
    const int y = int(std::lround(topo));
    const int existe = std::max(0, std::min(altura, inteira.height() - y));   // the page may end first
    const int largura = inteira.width() - 35;
    pintor.drawImage(QRect(0, 0, largura, existe), inteira, QRect(35, y, largura, existe));
    pintor.end();
    return Monocromatica(ficha);
}

} // namespace qk::bank_slip::layouts
