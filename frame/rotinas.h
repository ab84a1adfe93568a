#pragma once
// Text routines with which the invoice print layouts place values in fixed
// columns of a dot-matrix page. Texts are UTF-8; lengths count UTF-16 code
// units, as the printed layouts were measured. "Blank" is U+0020 only.
#include <string>
#include <string_view>

namespace qk::frame {

// Right-aligns the text in the width. The number of blanks in front is taken
// from the length of the text as given, before its own blanks are removed,
// so blanks at its ends make the result shorter; a longer text comes back
// trimmed and uncut.
std::string AlinhaDireita(std::string_view texto, int largura);
std::string RemoveEspacos(std::string_view texto);
std::string RemoveEspacosEsquerda(std::string_view texto);
std::string RemoveEspacosDireita(std::string_view texto);
// The character repeated count times (empty for count <= 0). The character is
// one UTF-8 encoded character.
std::string Replica(std::string_view caractere, int quantidade);
// Replaces accented and special characters by plain ones for printers that
// cannot print them, one character for one.
std::string RemoveAcentos(std::string_view texto);

// Length of a UTF-8 text in UTF-16 code units.
int ComprimentoUtf16(std::string_view texto);

} // namespace qk::frame
