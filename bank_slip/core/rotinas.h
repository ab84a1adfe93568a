#pragma once
// Shared routines of the bank-slip engine: fixed-width text fitting, check
// digits, the due-date factor, edit masks. Pure functions; every bank rule
// may call them.
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/core/datetime.h"
#include "platform/core/format_settings.h"
#include "platform/core/money.h"

namespace qk::bank_slip {

// Fits a text to exactly `largura` characters: upper case, trimmed, accented
// capitals folded to plain letters (À->A, Ç->C, ...), other characters outside
// blank/digit/ASCII letter/ASCII punctuation (except "?") turned into blanks.
// preencherDireita: first `largura` characters + fill on the right;
// otherwise fill on the left + last `largura` characters.
// A fill character that is not a digit or ASCII letter becomes a blank.
std::string AjustarTexto(std::string_view texto, int largura, bool preencherDireita, char caracter);

namespace detalhe {
// The same fitting, decoding every character and taking no shortcut for digits or ASCII text.
// AjustarTexto must give the very same bytes for every input (its test compares the two).
std::string AjustarTextoPorCaractere(std::string_view texto, int largura, bool preencherDireita, char caracter);
} // namespace detalhe

// Shorthands used throughout the bank rules:
//   zero-filled to n  = AjustarTexto(t, n, false, '0')  (rightmost n kept)
//   blank-filled to n = AjustarTexto(t, n, true, ' ')   (leftmost n kept)
inline std::string PreencherZeros(std::string_view t, int n) { return AjustarTexto(t, n, false, '0'); }
inline std::string PreencherBrancos(std::string_view t, int n) { return AjustarTexto(t, n, true, ' '); }

// Check digits. A character that is not a digit raises qk::EConvertError.
// Weights 2,1,2,1... from the right, digits of each product added; 10 - sum mod 10 (10 -> 0).
std::string CalcularDVModulo10(std::string_view numero);
// Weights 2..base from the right, repeating; r = sum mod 11.
// raw: r itself ("0".."10"); else 11 - r, above 9 -> "0".
std::string CalcularDVModulo11(std::string_view numero, int base, bool restoBruto);
// CalcularDVModulo11(numero, 9, false).
std::string CalcularDVModulo11Base9(std::string_view numero);
// i-th digit times i-th digit of "019731973197319731973"; sum mod 10. More than 21 digits: EConvertError.
std::string CalcularDVModulo10Pesos(std::string_view numero);
// As CalcularDVModulo11; without raw flag r = 0 -> "1", r = 1 -> "0", else 11 - r.
std::string CalcularDVModulo11Variante(std::string_view numero, int base, bool restoBruto);

// Due-date factor as decimal text: days since 1997-10-07, or from 2025-02-22 on, 1000 plus
// the days since the last restart (2025-02-22, 2049-10-14, ... every 9000 days, so the factor
// stays within 1000..9999). No date (0) gives "0" (the standard's factor 0000).
std::string ObterFatorVencimento(TDateTime data);

// Edit mask "pattern;0; " applied to a value without literals:
// AplicarMascara("!##\\.###\\.###\\/####\\-##;0; ", "12345678000195") == "12.345.678/0001-95".
std::string AplicarMascara(std::string_view mascara, std::string_view valor,
                           const qk::TFormatSettings& fs = qk::FormatSettings());

// Drops everything before the first "-" or digit 1-9 ("000123" -> "123", "0" -> "").
std::string RemoverZerosEsquerda(std::string_view texto);

// Amount in whole cents (half a cent goes up) as exactly `largura` digits, zeros on the left,
// as the pattern "0000000000000" writes it for largura 13. A negative amount gets a leading "-".
std::string FormatarCentavos(qk::Currency valor, int largura);

// Amount as the pattern "#,##0.00" writes it with the settings' separators ("1.234,56"),
// rounded half up to cents.
std::string FormatarValor(qk::Currency valor, const qk::TFormatSettings& fs = qk::FormatSettings());

} // namespace qk::bank_slip
