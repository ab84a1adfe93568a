#pragma once
// quirmak-slip's command line, callable from tests.
//
//   quirmak-slip TITULOS.json [--pdf ARQ.pdf] [--png PASTA] [--remessa ARQ] [--layout 240|400]
//                [--relatorio ARQ] [--visualizar] [--imprimir [IMPRESSORA]] [--controles]
//
// --pdf writes every title's slip into one PDF file; --png writes, per title, the slip picture
// boleto-N.png and the compensation-slip picture ficha-N.png; --remessa writes one remittance file
// per bank of the titles (ARQ itself for one bank, ARQ with "-<bank>" before the extension for
// several); --relatorio writes the collection report of all titles.
#include <iosfwd>
#include <string>
#include <vector>

namespace qk::bol {

constexpr int kSaidaOk = 0;
constexpr int kSaidaErro = 2;

// Runs the command (arguments after the program name). Needs a QApplication for the pictures,
// the PDF and the preview. Writes what it made to `out` and one Portuguese line per error to `err`.
int ExecutarComandoBoleto(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string UsoComandoBoleto();

} // namespace qk::bol
