#pragma once
// Fixed-width CNAB records (240 or 400 characters): each record described once as a field table,
// which the remittance writer fills and the return reader cuts, and the field helpers that the
// bank rules with files share.
//
// A record layout lists its fields left to right: where each starts, its width, its name (the
// name that messages give) and what it holds (a value, or a fixed text, blanks or zeros that every
// record carries). The table is checked when the program is compiled: a field that does not start
// right after the one before, a record that does not end at its width, a fixed text of another
// width or a field looked up by a name the table does not have stops the build.
//
//   constexpr cnab::Layout kTrailer{400, {cnab::Fixo(1, 1, "Tipo de registro", "9"),
//                                         cnab::Brancos(2, 393),
//                                         cnab::Dado(395, 6, "Número sequencial")}};
//
//   CnabRecord r(kTrailer);                        // writing: the values, by field;
//   r.Numero(kTrailer["Número sequencial"], 7);    // fixed texts, blanks and zeros come by themselves
//   Remessa.push_back(r.Linha());
//
//   const cnab::LinhaRetorno l(linha);             // reading: the same fields
//   const int n = cnab::Inteiro(l.Pos(kTrailer["Número sequencial"]));
//
// A record is also built field by field by position, each field naming where it starts:
//
//   CnabRecord r(400);
//   r.Campo(1, 11, "01REMESSA01").Campo(12, 15, cnab::A("COBRANCA", 15)).Brancos(27, 4) ...;
//
// Every field written is checked: it must start right after the previous one and its value must
// have exactly the field's width; Linha() checks that the record is complete. A mistake in a
// layout therefore stops the file at once instead of shifting every later column.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include "bank_slip/core/bol_model.h"
#include "platform/core/datetime.h"
#include "platform/core/money.h"

namespace qk::bank_slip::banks {

namespace cnab {

// What a field of a layout holds.
enum class Conteudo : unsigned char {
    Dado,      // a value the writer gives (and the reader reads)
    Fixo,      // the same text in every record
    Brancos,   // blanks in every record
    Zeros,     // zeros in every record
    Outro,     // what the bank writes there and the system does not read (return records only)
};

// A field of a record layout. Positions are 1-based, as the banks' manuals count them.
struct Campo {
    int inicio = 0;
    int tamanho = 0;
    std::string_view nome{};
    Conteudo conteudo = Conteudo::Dado;
    std::string_view fixo{};   // the text of a Fixo field

    constexpr int Fim() const { return inicio + tamanho - 1; }
};

constexpr Campo Dado(int inicio, int tamanho, std::string_view nome) { return {inicio, tamanho, nome}; }
constexpr Campo Fixo(int inicio, int tamanho, std::string_view nome, std::string_view texto) {
    return {inicio, tamanho, nome, Conteudo::Fixo, texto};
}
constexpr Campo Brancos(int inicio, int tamanho, std::string_view nome = {}) {
    return {inicio, tamanho, nome, Conteudo::Brancos};
}
constexpr Campo Zeros(int inicio, int tamanho, std::string_view nome = {}) {
    return {inicio, tamanho, nome, Conteudo::Zeros};
}
constexpr Campo Outro(int inicio, int tamanho) { return {inicio, tamanho, {}, Conteudo::Outro}; }

namespace detalhe {
// Reached only while a layout is checked at compile time: calling it there stops the build with
// the message of the failed check in the compiler's note.
inline void ErroNoLayout(const char*) {}
} // namespace detalhe

// A record layout: its width and its fields, checked and looked up when the program is compiled.
template <size_t N>
class Layout {
public:
    consteval Layout(int largura, const Campo (&campos)[N]) : largura_(largura) {
        if (largura != 240 && largura != 400) detalhe::ErroNoLayout("um registro CNAB tem 240 ou 400 posições");
        int proxima = 1;
        for (size_t i = 0; i < N; ++i) {
            const Campo& c = campos[i];
            if (c.inicio != proxima) detalhe::ErroNoLayout("o campo não começa logo depois do anterior");
            if (c.tamanho <= 0) detalhe::ErroNoLayout("campo sem tamanho");
            if (c.conteudo == Conteudo::Fixo && c.fixo.size() != size_t(c.tamanho))
                detalhe::ErroNoLayout("o texto fixo não tem o tamanho do campo");
            proxima = c.inicio + c.tamanho;
            campos_[i] = c;
        }
        if (proxima != largura + 1) detalhe::ErroNoLayout("os campos não terminam na largura do registro");
    }

    // The field of that name; a name the layout does not have, or has twice, stops the build.
    // The field itself, not a copy: a writer or reader passes the table's address on.
    consteval const Campo& operator[](std::string_view nome) const {
        size_t achado = N;   // by index: the sanitizers' pointer checks are no constant expressions
        for (size_t i = 0; i < N; ++i) {
            if (campos_[i].nome != nome) continue;
            if (achado != N) detalhe::ErroNoLayout("dois campos com o mesmo nome");
            achado = i;
        }
        if (achado == N) detalhe::ErroNoLayout("o layout não tem um campo com esse nome");
        return campos_[achado];
    }

    constexpr int Largura() const { return largura_; }
    constexpr std::span<const Campo> Campos() const { return campos_; }

private:
    int largura_;
    Campo campos_[N]{};
};

} // namespace cnab

class CnabRecord {
public:
    explicit CnabRecord(int largura);
    // A record of that layout (which outlives it): Campo() and the helpers below take its fields,
    // each after the one written before; the fixed texts, blanks and zeros between them, and after
    // the last one, are written by themselves.
    template <size_t N>
    explicit CnabRecord(const cnab::Layout<N>& layout) : CnabRecord(layout.Largura()) {
        campos_ = layout.Campos();
    }

    // The field `campo` of the record's layout holds `valor`.
    CnabRecord& Campo(const cnab::Campo& campo, std::string_view valor);
    CnabRecord& Brancos(const cnab::Campo& campo);
    CnabRecord& Zeros(const cnab::Campo& campo);
    // The value fitted as the cnab:: helpers of the same names fit it, to the field's width;
    // a value that does not fit raises the message that names the field.
    CnabRecord& Z(const cnab::Campo& campo, std::string_view valor);
    CnabRecord& A(const cnab::Campo& campo, std::string_view valor);
    CnabRecord& Centavos(const cnab::Campo& campo, qk::Currency valor);
    CnabRecord& Numero(const cnab::Campo& campo, long long valor);

    // Places `valor` at positions inicio .. inicio + tamanho - 1.
    CnabRecord& Campo(int inicio, int tamanho, std::string_view valor);
    CnabRecord& Brancos(int inicio, int tamanho);
    CnabRecord& Zeros(int inicio, int tamanho);

    int Largura() const { return largura_; }
    int Proxima() const { return proxima_; }   // next free position (1-based)
    // The finished line (with the layout's fixed fields after the last value); raises when the
    // fields do not fill the whole width.
    std::string Linha();

private:
    // Writes the fixed fields of the layout that come before `inicio` (before the end of the record
    // for 0); raises when a field that needs a value is among them.
    void FixosAte(int inicio);
    // Takes `campo` as the layout's next field, after the fixed fields before it; raises when the
    // layout has another field there.
    void Proximo(const cnab::Campo& campo);
    // Raises unless a field of that width may start at `inicio`.
    void Conferir(int inicio, int tamanho) const;
    // `tamanho` times the character c (blanks or zeros).
    CnabRecord& Repetir(int inicio, int tamanho, char c);

    int largura_;
    int proxima_ = 1;
    std::string texto_;
    std::span<const cnab::Campo> campos_;   // the layout, when the record has one
    size_t campo_ = 0;                      // its next field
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
    // Where a field of a layout lies, taken from the layout when the program is compiled, so that
    // cutting a field by name costs what cutting it by position does.
    struct Trecho {
        consteval Trecho(const Campo& c) : inicio(c.inicio), fim(c.Fim()) {}
        int inicio;
        int fim;
    };
    // A field of the line's layout; shorter lines give what is there.
    std::string_view Pos(Trecho c) const { return Pos(c.inicio, c.fim); }
    // From the start of field `de` to the end of field `ate`.
    std::string_view Pos(Trecho de, Trecho ate) const { return Pos(de.inicio, ate.fim); }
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
} // namespace qk::bank_slip::banks
