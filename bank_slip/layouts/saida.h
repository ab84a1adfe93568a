#pragma once
// The output of a title's slip: preview, print, PDF file, the slip picture and the
// compensation-slip picture. Each call builds the form that fits the title's bank, fills it, lays
// it out and hands it on; nothing outlives the call but the PDF file and the pictures returned.
//
//   QStringList instrucoes;
//   QString pdf = GerarPDF(titulo, "", "", instrucoes);      // in PastaPdfBoletos()
//   QImage ficha = ImagemFichaCompensacao(titulo);           // 794 x 404, one bit per pixel
//
// A slip whose delivery receipt and registration slip do not fit one page with the rest goes on
// as many pages as it needs.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "bank_slip/core/bol_model.h"
#include "bank_slip/layouts/formulario.h"
#include "platform/report/page_model.h"

namespace qk::bank_slip::layouts {

// Where previews and prints go. The defaults are the report preview window (modal, returns when
// it is closed) and the printer named in `impressora` (empty: the print dialog lets the user
// choose). Tests and the command line put their own.
struct DestinoBoleto {
    std::function<void(const qk::report::ReportPages&)> visualizar;
    std::function<void(const qk::report::ReportPages&, const QString& impressora)> imprimir;
    QString impressora;   // the printer chosen for printing; exporting a PDF never changes it
};

// The form of the title's bank, filled.
FormularioBoleto FormularioPreenchido(const TBolTitulo& titulo);
// The laid-out pages of the title's slip.
qk::report::ReportPages PaginasBoleto(const TBolTitulo& titulo);

void Visualizar(const TBolTitulo& titulo, const DestinoBoleto& destino = {});
void Imprimir(const TBolTitulo& titulo, const DestinoBoleto& destino = {});

// Writes the slip as a PDF file in PastaPdfBoletos() and returns its full path. The name is
// "Tit" + NossoNumero + NumeroDocumento + the digits of the current date and time, keeping only
// letters, digits, "-" and "_", then ".pdf"; an existing file is never overwritten (a "_2", "_3"
// ... goes before the extension). By the first character of Operacao: "I" also prints, "V" also
// previews (case-sensitive). MensagemInstrucao receives the slip's instruction lines.
// OrigemGeracao is accepted for the callers' sake: the PDF is written directly, so no printer is
// ever chosen or changed for it.
QString GerarPDF(const TBolTitulo& titulo, const std::string& Operacao, const std::string& OrigemGeracao,
                 QStringList& MensagemInstrucao, const DestinoBoleto& destino = {});
// The file name GerarPDF gives (without the folder) for a moment written as in the regional settings.
QString NomeArquivoPdf(const TBolTitulo& titulo, TDateTime momento);

// The folder of this run's PDF files: made on first use under the system's temporary folder,
// readable by the user alone (mode 0700). RemoverPastaPdfBoletos deletes it with its files; the
// next GerarPDF makes a new one.
QString PastaPdfBoletos();
void RemoverPastaPdfBoletos();

// First page of the standard slip (TBoleto, whatever the bank) at 96 dpi, one bit per pixel:
// 794 x 1123.
QImage ImagemBoleto(const TBolTitulo& titulo);
// The compensation slip of the standard slip: 794 x 404, one bit per pixel, cut from the page
// where the compensation band was laid out, from the band's top.
QImage ImagemFichaCompensacao(const TBolTitulo& titulo);

} // namespace qk::bank_slip::layouts
