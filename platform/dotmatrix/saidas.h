#pragma once
// The outputs of a closed report.
//
//   Captura cap; rd.SaidaFixa = &cap; ... rd.Fechar();
//   EXPECT_EQ(TextoCaptura(cap.relatorios[0]), golden);
#include <functional>
#include <string>
#include <vector>
#include "platform/dotmatrix/rdprint.h"

namespace qk::dotmatrix {

// Keeps every report it receives (the golden-file form of the tests).
class Captura : public Saida {
public:
    void Envia(const Relatorio& r) override { relatorios.push_back(r); }
    std::vector<Relatorio> relatorios;
};

// Page `pagina` (0-based) as a grid of its lines (at least the page length,
// more when text lies below it), each `colunas` characters wide, one
// character per cell whatever the pitch; characters past the last column are
// cut (the printer would wrap or lose them: the operations keep the whole text).
std::vector<std::u32string> Grade(const Relatorio& r, size_t pagina);

// The text form of a report: settings, each page's grid (right-trimmed lines
// numbered from 1), the operations and the dropped texts. Golden files hold it.
std::string TextoCaptura(const Relatorio& r);

// ESC/P bytes of a report: reset, line spacing (ESC 0 / ESC 2), page length in
// lines (ESC C n), code page 850, default pitch; each text at its column by
// absolute position (ESC $, 1/60 inch in the default pitch) wrapped in its
// attributes' on and off codes; CR LF between lines, CR FF after each page.
std::string CodificaEscP(const Relatorio& r);
// Unicode text → code page 850 bytes; characters without a code become '?'.
std::string TextoCp850(const std::string& utf8);

// Writes the bytes to a port (a file or device), replacing a file's contents.
void EnviaPorta(const std::string& bytes, const std::string& porta);
// Sends the bytes as a raw job (`lp -o raw [-d fila]`); raises when lp fails.
void EnviaFilaRaw(const std::string& bytes, const std::string& fila);

// Each page as a PDF page the size of the paper, painted as the printer lays it out (folha.h).
void EscrevePdf(const Relatorio& r, const std::string& caminho);

// The modal windows of the component (dialogos.cpp). The preview
// (visualizacao.h): `imprime` is its Print, `destino` says where that goes.
void MostraPreview(const Relatorio& r, std::function<void(const Relatorio&)> imprime, const std::string& destino);
bool MostraDialogoSetup(TRDprint& rd);

} // namespace qk::dotmatrix
