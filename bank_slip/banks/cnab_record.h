#pragma once
// Fixed-width CNAB records (240 or 400 characters) and the field helpers that
// the bank rules with files share.
//
// A record is built field by field, left to right, each field naming the
// position where it starts:
//
//   CnabRecord r(400);
//   r.Campo(1, 11, "01REMESSA01").Campo(12, 15, cnab::A("COBRANCA", 15)).Brancos(27, 4) ...;
//   Remessa.push_back(r.Linha());
//
// Every field is checked: it must start right after the previous one and its
// value must have exactly the field's width; Linha() checks that the record is
// complete. A mistake in a layout therefore stops the file at once instead of
// shifting every later column.
#include <string>
#include <string_view>
#include "platform/core/datetime.h"
#include "platform/core/money.h"

namespace qk::bol {

class CnabRecord {
public:
    explicit CnabRecord(int largura);

    // Places `valor` at positions inicio .. inicio + tamanho - 1.
    CnabRecord& Campo(int inicio, int tamanho, std::string_view valor);
    CnabRecord& Brancos(int inicio, int tamanho);
    CnabRecord& Zeros(int inicio, int tamanho);

    int Largura() const { return largura_; }
    int Proxima() const { return proxima_; }   // next free position (1-based)
    // The finished line; raises when the fields do not fill the whole width.
    std::string Linha() const;

private:
    int largura_;
    int proxima_ = 1;
    std::string texto_;
};

namespace cnab {

// Zero-filled to n ("0" on the left). A value whose significant part does not
// fit raises "O valor do campo %s (%s) não cabe em %d posições"; surplus leading
// zeros are dropped silently.
std::string Z(std::string_view valor, int n, std::string_view campo);
// Zero-filled to n keeping the rightmost n characters, as the layout prescribes
// for fields that are cut on purpose.
std::string ZCorte(std::string_view valor, int n);
// Left-aligned, blanks on the right, the first n characters kept.
std::string A(std::string_view valor, int n);
// Left-aligned, "0" on the right, the first n characters kept (postal codes).
std::string ZeroDireita(std::string_view valor, int n);
// Right-aligned, blanks on the left, the last n characters kept (state codes).
std::string BrancoEsquerda(std::string_view valor, int n);
// Amount in whole cents (half a cent up), zero-filled to n; an amount that does
// not fit (or is negative) raises the field message.
std::string Centavos(qk::Currency valor, int n, std::string_view campo);
// A whole number zero-filled to n, raising when it does not fit.
std::string Numero(long long valor, int n, std::string_view campo);
// The CNAB 400 trailer that closes a remittance: "9", blanks, and its own sequence number
// (the records before it plus one) in 395-400.
std::string Trailer400(long long sequencia);

// --- reading return files -------------------------------------------------
// Characters p..q (1-based, inclusive) of a line; shorter lines give what is there.
std::string Pos(std::string_view linha, int p, int q);
// A field of cents: digits only, divided by 100. Anything else (blanks, a sign,
// a decimal separator, an exponent) or a number beyond the money type raises the
// conversion error.
qk::Currency Valor(std::string_view texto);
// Integer value of a field of digits only (conversion error otherwise, and when
// it does not fit an int).
int Inteiro(std::string_view texto);
// Dates of the return files: "ddmmyyyy" or "ddmmyy" (a two-digit year above 69
// is 19yy, else 20yy). All zeros or all blanks mean no date (0); any other
// text that is not a date raises the conversion error.
qk::TDateTime DataDDMMAAAA(std::string_view texto);
qk::TDateTime DataDDMMAA(std::string_view texto);

} // namespace cnab
} // namespace qk::bol
