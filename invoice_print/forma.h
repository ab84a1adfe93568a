#pragma once
// How a field of an invoice layout prints (its form), the field at its place
// on the form, and the check of a place against the page. Every layout, the
// ones a company numbers itself included, speaks this one vocabulary, in the
// words of the forms' own field tables:
//
//   {"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros(40), 12, 1}   its first 40 characters
//   {"VALOR_TOTAL", Forma::Valor10, 59, 145}                        amount, right-aligned in 10
//   {"ALIQUOTA_ICMS", Forma::Numero("#0.0"), 33, 149}               the number through a mask
//   {"NOTA_ENTRADA", Forma::Nota, 4, 117, kExpanded}               "000000", expanded
//
// A form is what is read (the column as text or as a number through a mask,
// the descriptor's own text, ...), an optional label before it, and how the
// text fits its place: cut to its first n characters, right-aligned in n
// (AlinhaDireita) or with blanks before it up to n columns, nothing cut.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/dotmatrix/rdprint.h"

namespace qk::invoice_print {

// Amounts and weights: thousands separators and two decimals.
inline constexpr const char* kMascaraValor = "###,###,##0.00";

struct Forma {
    // What is read.
    enum class Tipo : unsigned char {
        Texto,         // the column as text (NULL: nothing)
        Numero,        // the column as a number through `mascara` (formatos.h)
        Literal,       // the descriptor's own text
        MarcaEntrada,  // "XX" when the company's sales parameters print the note type (2 or 3)
        Nota,          // the note number (the column, or the number the print gives) through `mascara`
        NotaSeis,      // the note number as plain text, its last six characters
        CnpjCpf,       // the column with CNPJ/CPF punctuation
        SemAcentos,    // the column without accents
        SemNulo,       // the column, nothing when it reads "null"
        CepComHifen,   // characters 1-5, "-", characters 6-8 (a code stored with its hyphen as stored)
        Data,          // characters 1-10 of a date text: the date
        Hora,          // characters 11-30 of a date text: a blank and the time, when it has one
        ClienteRazao,  // CODIGO_CLIENTE, "- " and RAZAO_SOCIAL_CLIENTE
        Documento,     // CNPJ_PROPRIEDADE when there is one, else CGC_CLIENTE
        Taxa,          // a rate rounded, followed by "%"; a NULL rate "%"
        TaxaNulaZero,  // a rate rounded, followed by "%"; a NULL rate read as 0 ("0%")
    };
    // How the text fits its place.
    enum class Ajuste : unsigned char {
        Nenhum,
        Primeiros,  // its first `largura` characters
        Direita,    // right-aligned in `largura` (AlinhaDireita: trimmed, blanks before it)
        Esquerda,   // blanks before it up to `largura` columns; a longer text stays whole
    };

    Tipo tipo = Tipo::Texto;
    const char* mascara = nullptr;
    Ajuste ajuste = Ajuste::Nenhum;
    int largura = 0;
    const char* rotulo = nullptr;   // text before the value; the fit takes both

    // The forms the field tables name.
    static const Forma Texto, Literal, MarcaEntrada, Nota, NotaSeis, CnpjCpf, SemAcentos, SemNulo, CepComHifen,
        Data, Hora, ClienteRazao, Documento;
    static const Forma Valor;        // amount: "###,###,##0.00"
    static const Forma Valor10;      // amount, right-aligned in 10
    static const Forma Quantidade;   // quantity: "00#.###"
    static const Forma Aliquota;     // rate: "#0.0"
    static constexpr Forma Numero(const char* mascara) { return {Tipo::Numero, mascara}; }
    static constexpr Forma Primeiros(int n) { return {Tipo::Texto, nullptr, Ajuste::Primeiros, n}; }
    static constexpr Forma Direita(int n) { return {Tipo::Texto, nullptr, Ajuste::Direita, n}; }
    static constexpr Forma Direita(const char* mascara, int n) { return {Tipo::Numero, mascara, Ajuste::Direita, n}; }
    static constexpr Forma Esquerda(int n) { return {Tipo::Texto, nullptr, Ajuste::Esquerda, n}; }
    static constexpr Forma Esquerda(const char* mascara, int n) { return {Tipo::Numero, mascara, Ajuste::Esquerda, n}; }
    static constexpr Forma Taxa(int n) { return {Tipo::Taxa, nullptr, Ajuste::Direita, n}; }
    static constexpr Forma TaxaNulaZero(int n) { return {Tipo::TaxaNulaZero, nullptr, Ajuste::Direita, n}; }
    // The same form with a text before the value: Forma::Valor.ComRotulo("Valor Total: ").
    constexpr Forma ComRotulo(const char* texto) const {
        Forma f = *this;
        f.rotulo = texto;
        return f;
    }

    // A number column: the standard item line leaves it blank for zero and negative values.
    constexpr bool Numerica() const { return tipo == Tipo::Numero; }
};

inline constexpr Forma Forma::Texto = {};
inline constexpr Forma Forma::Literal = {Tipo::Literal};
inline constexpr Forma Forma::MarcaEntrada = {Tipo::MarcaEntrada};
inline constexpr Forma Forma::Nota = {Tipo::Nota, "000000"};
inline constexpr Forma Forma::NotaSeis = {Tipo::NotaSeis};
inline constexpr Forma Forma::CnpjCpf = {Tipo::CnpjCpf};
inline constexpr Forma Forma::SemAcentos = {Tipo::SemAcentos};
inline constexpr Forma Forma::SemNulo = {Tipo::SemNulo};
inline constexpr Forma Forma::CepComHifen = {Tipo::CepComHifen};
inline constexpr Forma Forma::Data = {Tipo::Data};
inline constexpr Forma Forma::Hora = {Tipo::Hora};
inline constexpr Forma Forma::ClienteRazao = {Tipo::ClienteRazao};
inline constexpr Forma Forma::Documento = {Tipo::Documento};
inline constexpr Forma Forma::Valor = Forma::Numero(kMascaraValor);
inline constexpr Forma Forma::Valor10 = Forma::Direita(kMascaraValor, 10);
inline constexpr Forma Forma::Quantidade = Forma::Numero("00#.###");
inline constexpr Forma Forma::Aliquota = Forma::Numero("#0.0");

// On which pages of a form that repeats its header a field prints.
enum class Paginas : unsigned char { Todas, Primeira, Seguintes };

// A field at its place: line and column (1-based, the column in the form's
// default pitch), printed with the attribute set (dotmatrix::Attribute).
struct Campo {
    const char* conteudo;   // column of the statement, or the text of a literal
    Forma forma;
    int linha, coluna;
    unsigned atributos = 0;
    Paginas paginas = Paginas::Todas;
};

// A column of the item line; the line is the item's.
struct ColunaItem {
    const char* campo;
    Forma forma;
    int coluna;
    unsigned atributos = 0;
};

// A run of asterisks over a block that continues on the next page.
struct Asteriscos {
    int linha, coluna;
    const char* texto = "********";
};

// The asterisk runs of a form, line by line as the forms' tables give them:
//   AsteriscosPorLinha("******", {{41, {24, 52, 72}}, {46, {{24, "****************"}, 109}}})
// gives "******" at 41,24, 41,52 and 41,72, "****************" at 46,24 and "******" at 46,109.
struct Corrida {
    int coluna;
    const char* texto = nullptr;   // none: the call's text
    Corrida(int c, const char* t = nullptr) : coluna(c), texto(t) {}
};
struct LinhaAsteriscos {
    int linha;
    std::vector<Corrida> corridas;
};
std::vector<Asteriscos> AsteriscosPorLinha(const char* texto, std::initializer_list<LinhaAsteriscos> linhas);

// The text of a value in its form, read from the current row of `q`. `nota`:
// the note number the print gives (numbered or not yet marked) in place of
// the column, for Nota and NotaSeis.
std::string Formata(const db::TDataSet& q, const char* conteudo, const Forma& f,
                    std::optional<double> nota = std::nullopt);

// A note number in its six-digit form: the plain text, its last six characters.
std::string NotaSeis(double nota);

// Places a field in its form (nothing for an empty text), with its attributes.
void Coloca(dotmatrix::TRDprint& rd, const Campo& c, const db::TDataSet& q, std::optional<double> nota = std::nullopt);

// One item line, its values fitted so none hides another (linha_itens.h).
// Without `imprimeZeros` a number column stays blank when its value is zero or negative.
void ColocaItem(dotmatrix::TRDprint& rd, const db::TDataSet& itens, const std::vector<ColunaItem>& colunas, int linha,
                bool imprimeZeros = false);

// The check of a form's places against its page, naming the layout and the
// field: a line outside the page, a column outside the form, or a value of a
// known width that would run past the form's last column in its pitch.
class ConferePagina {
public:
    ConferePagina(const char* layout, const dotmatrix::PageSettings& pagina) : layout_(layout), pagina_(pagina) {}
    // `caracteres`: the characters the form gives the value (Caracteres; 0: only its start is known).
    void Posicao(const std::string& campo, int linha, int coluna, int caracteres = 0, unsigned atributos = 0) const;
    void Posicao(const Campo& c) const;
    void Posicao(const ColunaItem& c, int linha) const;

private:
    const char* layout_;
    dotmatrix::PageSettings pagina_;
};

// The characters a form gives a value, the box it was laid out for: a
// literal its text, a fitted or cut value its width, a number its mask, the
// note number six, a date ten, a time nine; 0 where only the start is known
// (a text as read).
int Caracteres(const Forma& f, const char* conteudo);

} // namespace qk::invoice_print
