#pragma once
// quirmak-slip's command line, callable from tests.
//
//   quirmak-slip TITULOS.json [--pdf ARQ.pdf] [--png PASTA] [--remessa ARQ --numero-arquivo N]
//                [--layout 240|400] [--data-arquivo DD/MM/AAAA] [--relatorio ARQ] [--visualizar]
//                [--imprimir [IMPRESSORA]] [--controles]
//
// --pdf writes every title's slip into one PDF file; --png writes, per title, the slip picture
// boleto-N.png and the compensation-slip picture ficha-N.png; --remessa writes one remittance file
// per bank of the titles (ARQ itself for one bank, ARQ with "-<bank>" before the extension for
// several), numbered --numero-arquivo (required: the bank refuses a file numbered 0 or out of its
// sequence) and dated --data-arquivo or the day it is made; --relatorio writes the collection
// report of all titles.
//
// The titles file is read twice, one title at a time: first every title is checked, so that a
// faulty one stops the run before anything is written; then each slip goes out as it is made (the
// PDF page by page), so that memory stays flat whatever the number of titles. Only the remittance
// and the report keep the titles, as their files need the whole batch.
#include <iosfwd>
#include <string>
#include <vector>

namespace qk::bank_slip::layouts::cli {

constexpr int kSaidaOk = 0;
constexpr int kSaidaErro = 2;

// Runs the command (arguments after the program name). Needs a QApplication for the pictures,
// the PDF and the preview. Writes what it made to `out` and one Portuguese line per error to `err`.
int ExecutarComandoBoleto(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string UsoComandoBoleto();

} // namespace qk::bank_slip::layouts::cli
