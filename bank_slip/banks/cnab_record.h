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
#include "bank_slip/core/bol_model.h"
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
// A line of a return file, cut into fields by character position:
//
//   const cnab::LinhaRetorno l(linha);
//   t.NossoNumero = l.Pos(47, 56);
//
// A line of plain ASCII (what the banks send) is cut at byte offsets; a line with accented
// letters (decoded to UTF-8) is walked character by character. The line is looked at once,
// not once per field. Fields are views into the line.
class LinhaRetorno {
public:
    explicit LinhaRetorno(std::string_view linha);
    // Characters p..q (1-based, inclusive); shorter lines give what is there.
    std::string_view Pos(int p, int q) const {
        if (q < p) return {};
        if (!ascii_) return PosUtf8(p, q);
        const size_t inicio = p < 1 ? 0 : size_t(p - 1);
        return inicio < linha_.size() ? linha_.substr(inicio, size_t(q - p + 1)) : std::string_view();
    }

private:
    std::string_view PosUtf8(int p, int q) const;

    std::string_view linha_;
    bool ascii_;
};

// Characters p..q (1-based, inclusive) of a line; shorter lines give what is there.
std::string Pos(std::string_view linha, int p, int q);

// The beneficiary that each detail of a return file names, for its title: titles that name the
// same beneficiary share it. A detail that names it with the very text of the detail before is
// not read again; otherwise `le()` reads it, and a value equal to the one before is still shared.
//
//   cnab::CedentesDoRetorno cedentes;
//   t.Cedente = cedentes.Do(linha.Pos(2, 29), [&] { TBolCedente c; ...; return c; });
//
// The texts are views into the lines, which outlive the reading.
class CedentesDoRetorno {
public:
    template <class Le>
    const Compartilhado<TBolCedente>& Do(std::string_view texto, Le le) {
        if (!lido_ || texto != texto_) {
            Compartilhado<TBolCedente> cedente;
            cedente.Reaproveitar(le(), anterior_);
            anterior_ = cedente;
            texto_ = texto;
            lido_ = true;
        }
        return anterior_;
    }

private:
    Compartilhado<TBolCedente> anterior_;
    std::string_view texto_;
    bool lido_ = false;
};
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
