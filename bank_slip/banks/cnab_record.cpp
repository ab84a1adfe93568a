/*
 * Builds CNAB lines strictly from left to right and turns the fields of return lines back into
 * values. When writing by layout, a cnab:: helper first fits the value to the width, Proximo then
 * emits the pending fixed fields and steps campo_, and the positional Campo or Repetir checks the
 * place, appends the text and moves proxima_. Linha completes the tail and demands a full record.
 * When reading, LinhaRetorno cuts views by character position, and Valor, Inteiro and the date
 * functions convert them through Digitos, which refuses whatever is not a digit.
 */
#include "bank_slip/banks/cnab_record.h"

#include <cstdint>
#include <cstring>
#include <string>
#include "bank_slip/core/rotinas.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/utf8.h"

namespace qk::bank_slip::banks {

namespace {

// For records put together wrongly (place, width, missing field); a value too large for its field
// goes to NaoCabe instead, which names the field.
[[noreturn]] void ErroLayout(const std::string& texto) {
    throw qk::Exception("Registro CNAB mal formado: " + texto);
}

// True for empty text too, as are SoDigitos and SoZeros; Data is reached only after a length
// check, and Z relies on it to pad an empty value.
bool SoBrancos(std::string_view s) {
    for (char c : s)
        if (c != ' ') return false;
    return true;
}

bool SoDigitos(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool SoZeros(std::string_view s) {
    for (char c : s)
        if (c != '0') return false;
    return true;
}

[[noreturn]] void NaoCabe(std::string_view campo, std::string_view valor, int n) {
    throw qk::Exception("O valor do campo " + std::string(campo) + " (" + qk::Excerpt(valor) +
                        ") não cabe em " + std::to_string(n) + " posições");
}

// Kept out of line so that Conferir, run for every field, carries only the comparison and not the
// building of messages.
[[noreturn, gnu::cold, gnu::noinline]] void ErroPosicao(int inicio, int tamanho, int proxima, int largura) {
    if (inicio != proxima)
        ErroLayout("campo na posição " + std::to_string(inicio) + ", esperada a posição " + std::to_string(proxima));
    ErroLayout("campo na posição " + std::to_string(inicio) + " com tamanho " + std::to_string(tamanho) +
               " ultrapassa " + std::to_string(largura) + " posições");
}

[[noreturn, gnu::cold, gnu::noinline]] void ErroForaDoLayout(const cnab::Campo& campo) {
    ErroLayout("campo " + std::string(campo.nome) + " (posição " + std::to_string(campo.inicio) +
               ") fora do layout do registro");
}

} // namespace

CnabRecord::CnabRecord(int largura) : largura_(largura) {
    if (largura != 240 && largura != 400) ErroLayout("largura " + std::to_string(largura));
    texto_.reserve(size_t(largura));
}

inline void CnabRecord::Conferir(int inicio, int tamanho) const {
    // The last position is inclusive: in a 400 record a field at 395 of width 6 ends at 395 + 6 -
    // 1 = 400 and fits, while width 7 raises.
    if (inicio != proxima_ || tamanho <= 0 || inicio + tamanho - 1 > largura_) [[unlikely]]
        ErroPosicao(inicio, tamanho, proxima_, largura_);
}

// Advances proxima_ but not campo_. On a record with a layout, a field written this way stays
// pending in the table, so the next field given by layout, or Linha(), raises.
CnabRecord& CnabRecord::Campo(int inicio, int tamanho, std::string_view valor) {
    Conferir(inicio, tamanho);
    // Width is counted in characters, not bytes, since an accented letter takes two bytes in
    // UTF-8; texto_ may therefore hold more bytes than proxima_ suggests.
    const size_t chars = qk::Utf8Length(valor);
    if (chars != size_t(tamanho))
        ErroLayout("campo na posição " + std::to_string(inicio) + " com " + std::to_string(chars) +
                   " caracteres, tamanho " + std::to_string(tamanho));
    texto_.append(valor);
    proxima_ += tamanho;
    return *this;
}

CnabRecord& CnabRecord::Repetir(int inicio, int tamanho, char c) {
    Conferir(inicio, tamanho);
    texto_.append(size_t(tamanho), c);
    proxima_ += tamanho;
    return *this;
}

CnabRecord& CnabRecord::Brancos(int inicio, int tamanho) { return Repetir(inicio, tamanho, ' '); }

CnabRecord& CnabRecord::Zeros(int inicio, int tamanho) { return Repetir(inicio, tamanho, '0'); }

void CnabRecord::FixosAte(int inicio) {
    // The break statements below leave only the switch, so campo_ still steps after each field.
    // Without a layout campos_ is empty and nothing is written. With the table 1 "9", 2..394
    // blanks, 395 a value, a call with 395 writes the first two fields and stops at the third.
    for (; campo_ < campos_.size() && (inicio == 0 || campos_[campo_].inicio < inicio); ++campo_) {
        const cnab::Campo& c = campos_[campo_];
        switch (c.conteudo) {
        case cnab::Conteudo::Fixo: Campo(c.inicio, c.tamanho, c.fixo); break;
        case cnab::Conteudo::Brancos: Brancos(c.inicio, c.tamanho); break;
        case cnab::Conteudo::Zeros: Zeros(c.inicio, c.tamanho); break;
        case cnab::Conteudo::Dado:
        case cnab::Conteudo::Outro:
            // A value field that was skipped stops the record here rather than going out as
            // blanks.
            ErroLayout("campo " + std::string(c.nome) + " (posição " + std::to_string(c.inicio) + ") sem valor");
        }
    }
}

void CnabRecord::Proximo(const cnab::Campo& campo) {
    FixosAte(campo.inicio);
    // The match is by start and width, not by name. A field already written fails too, because
    // campo_ has moved past it and the loop above never goes back.
    if (campo_ >= campos_.size() || campos_[campo_].inicio != campo.inicio || campos_[campo_].tamanho != campo.tamanho)
        [[unlikely]] ErroForaDoLayout(campo);
    ++campo_;
}

CnabRecord& CnabRecord::Campo(const cnab::Campo& campo, std::string_view valor) {
    Proximo(campo);
    return Campo(campo.inicio, campo.tamanho, valor);
}

CnabRecord& CnabRecord::Brancos(const cnab::Campo& campo) {
    Proximo(campo);
    return Repetir(campo.inicio, campo.tamanho, ' ');
}

CnabRecord& CnabRecord::Zeros(const cnab::Campo& campo) {
    Proximo(campo);
    return Repetir(campo.inicio, campo.tamanho, '0');
}

CnabRecord& CnabRecord::Z(const cnab::Campo& campo, std::string_view valor) {
    // The fitting runs before Proximo, so a value that does not fit raises before anything is
    // appended. The cnab:: prefix is needed: inside the class the bare name finds the member.
    return Campo(campo, cnab::Z(valor, campo.tamanho, campo.nome));
}

CnabRecord& CnabRecord::A(const cnab::Campo& campo, std::string_view valor) {
    return Campo(campo, cnab::A(valor, campo.tamanho));
}

CnabRecord& CnabRecord::Centavos(const cnab::Campo& campo, qk::Currency valor) {
    return Campo(campo, cnab::Centavos(valor, campo.tamanho, campo.nome));
}

CnabRecord& CnabRecord::Numero(const cnab::Campo& campo, long long valor) {
    return Campo(campo, cnab::Numero(valor, campo.tamanho, campo.nome));
}

std::string CnabRecord::Linha() {
    // Moves campo_ to the end of the table, so a second call adds nothing and returns the same
    // line.
    FixosAte(0);
    // proxima_ is the next free position, so a full 240 record leaves it at 241. For records built
    // by position this is the only check of completeness.
    if (proxima_ != largura_ + 1)
        ErroLayout("registro com " + std::to_string(proxima_ - 1) + " posições, esperadas " +
                   std::to_string(largura_));
    return texto_;
}

namespace cnab {

std::string Z(std::string_view valor, int n, std::string_view campo) {
    // Digits only, the usual value: zeros on the left, or the surplus leading zeros dropped.
    if (SoDigitos(valor)) {
        if (valor.size() <= size_t(n)) return AjustarTexto(valor, n, false, '0');
        // With n = 3, "00123" has the surplus "00" and gives "123"; "12345" has the surplus "12"
        // and raises.
        if (!SoZeros(valor.substr(0, valor.size() - size_t(n)))) NaoCabe(campo, valor, n);
        return std::string(valor.substr(valor.size() - size_t(n)));
    }
    // The whole value as the fitting sees it (upper case, trimmed, accents folded).
    const int tamanho = int(qk::Utf8Length(valor));
    // Fitted to at least its own length, so that nothing is cut before the surplus on the left has
    // been examined.
    const std::string inteiro = AjustarTexto(valor, tamanho > n ? tamanho : n, false, '0');
    if (int(inteiro.size()) > n) {
        const std::string_view sobra(inteiro.data(), inteiro.size() - size_t(n));
        if (!SoZeros(sobra)) NaoCabe(campo, qk::Trim(valor), n);
        return inteiro.substr(inteiro.size() - size_t(n));
    }
    return inteiro;
}

// The third argument of AjustarTexto picks the side: false fills on the left and keeps the last n
// characters ("12345" in 3 gives "345"), true fills on the right and keeps the first n.
std::string ZCorte(std::string_view valor, int n) { return AjustarTexto(valor, n, false, '0'); }

std::string A(std::string_view valor, int n) { return AjustarTexto(valor, n, true, ' '); }

std::string ZeroDireita(std::string_view valor, int n) { return AjustarTexto(valor, n, true, '0'); }

std::string BrancoEsquerda(std::string_view valor, int n) { return AjustarTexto(valor, n, false, ' '); }

std::string Centavos(qk::Currency valor, int n, std::string_view campo) {
    const int64_t c = valor.RoundedCents();
    const std::string d = std::to_string(c);
    // Must come before the padding: with more digits than n, the unsigned subtraction below would
    // wrap to a huge count.
    if (c < 0 || int(d.size()) > n) NaoCabe(campo, qk::FormatFloat("0.00", valor.ToDouble()), n);
    return std::string(size_t(n) - d.size(), '0') + d;
}

std::string Numero(long long valor, int n, std::string_view campo) {
    const std::string d = std::to_string(valor);
    if (valor < 0 || int(d.size()) > n) NaoCabe(campo, d, n);
    return std::string(size_t(n) - d.size(), '0') + d;
}

// Holds a view, so the line's text must outlive this object and every field cut from it.
LinhaRetorno::LinhaRetorno(std::string_view linha) : linha_(linha), ascii_(qk::utf8::IsAscii(linha)) {}

std::string_view LinhaRetorno::PosUtf8(int p, int q) const { return qk::Utf8Slice(linha_, size_t(p), size_t(q - p + 1)); }

std::string Pos(std::string_view linha, int p, int q) {
    // Keeps a reversed range from becoming a huge unsigned count below.
    if (q < p) return std::string();
    return qk::Utf8Copy(linha, size_t(p), size_t(q - p + 1));
}

namespace {

// Eight digit characters (the first one in the lowest byte) as their number, or -1 when one of
// them is not a digit: all eight at once, in three multiplications.
int64_t OitoDigitos(const char* p) {
    uint64_t v;
    // Copied because p can point at any offset of the text, where a direct 64-bit read could be
    // misaligned.
    std::memcpy(&v, p, 8);
    constexpr uint64_t kAltos = 0xF0F0F0F0F0F0F0F0ULL, kTrinta = 0x3030303030303030ULL;
    // Each byte 0x30..0x39: its high half is 3, and still 3 once 6 is added.
    if ((v & kAltos) != kTrinta || ((v + 0x0606060606060606ULL) & kAltos) != kTrinta) return -1;
    v -= kTrinta;
    // Each step joins neighbours and masks off the leftovers: "12345678" becomes 12, 34, 56, 78,
    // then 1234, 5678, then 1234 * 10000 + 5678.
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;           // pairs of digits
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;         // groups of four
    return int64_t((v * 10000 + (v >> 32)) & 0xFFFFFFFFULL);   // all eight
}

// The whole number that a field of digits holds. A file field is read as the layout writes
// it: decimal separators, exponents, signs and blanks are no part of it (the system's number
// conversion would take "9,22337203E16" as a number far beyond any amount a layout can hold).
int64_t Digitos(std::string_view texto, int64_t limite, const char* erro) {
    auto recusa = [&] { return qk::EConvertError("'" + std::string(texto) + "' " + erro); };
    if (texto.empty()) throw recusa();
    // Beyond nineteen characters only leading zeros may come: any other digit there makes a
    // number of at least 10^19, beyond every limit.
    size_t i = 0;
    for (; texto.size() - i > 19; ++i)
        if (texto[i] != '0') throw recusa();
    // The first (size mod 8) digits one by one, then eight at a time; nineteen digits fit 64 bits.
    uint64_t n = 0;
    // Taking the remainder first leaves a multiple of eight: ten characters "0000012345" give two
    // single digits, then the block "00012345".
    for (const size_t cabeca = i + (texto.size() - i) % 8; i < cabeca; ++i) {
        // Characters below '0' wrap to large unsigned values, so the one comparison refuses both
        // sides of the range.
        const unsigned d = unsigned(static_cast<unsigned char>(texto[i])) - unsigned('0');
        if (d > 9) throw recusa();
        n = n * 10 + d;
    }
    for (; i < texto.size(); i += 8) {
        const int64_t oito = OitoDigitos(texto.data() + i);
        if (oito < 0) throw recusa();
        n = n * 100000000ULL + uint64_t(oito);
    }
    // Compared while still unsigned, since nineteen digits can exceed INT64_MAX and would turn
    // negative if converted first.
    if (n > uint64_t(limite)) throw recusa();
    return int64_t(n);
}

} // namespace

qk::Currency Valor(std::string_view texto) {
    // Cents up to the largest amount the money type holds.
    const int64_t centavos = Digitos(texto, INT64_MAX / 100, "não é um valor numérico válido");
    return qk::Currency::FromCents(centavos);
}

// The INT32_MAX limit is what makes the narrowing to int lossless.
int Inteiro(std::string_view texto) { return int(Digitos(texto, INT32_MAX, "não é um valor inteiro válido")); }

namespace {

qk::TDateTime Data(std::string_view texto, bool anoQuatro) {
    // Must precede the conversions: Inteiro refuses blanks, and zeros would reach EncodeDate as
    // day 0 of month 0.
    if (SoZeros(texto) || SoBrancos(texto)) return 0;
    const int dia = Inteiro(texto.substr(0, 2));
    const int mes = Inteiro(texto.substr(2, 2));
    int ano = Inteiro(texto.substr(4, anoQuatro ? 4 : 2));
    // "150370" is 15 March 1970, while "150369" is 15 March 2069.
    if (!anoQuatro) ano += ano > 69 ? 1900 : 2000;
    return qk::EncodeDate(ano, mes, dia);
}

} // namespace

qk::TDateTime DataDDMMAAAA(std::string_view texto) {
    // The exact length also keeps the substr offsets in Data within the text.
    if (texto.size() != 8) throw qk::EConvertError("'" + qk::Excerpt(texto) + "' não é uma data válida");
    return Data(texto, true);
}

qk::TDateTime DataDDMMAA(std::string_view texto) {
    if (texto.size() != 6) throw qk::EConvertError("'" + qk::Excerpt(texto) + "' não é uma data válida");
    return Data(texto, false);
}

} // namespace cnab
} // namespace qk::bank_slip::banks
