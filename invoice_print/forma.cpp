/*
 * Turns a column of the current row into the text an invoice form shows, places it on the print
 * component, and checks places against the page. Formata reads the value, puts the label before it
 * and then applies the fit; both the single fields and the item line go through it. The page check
 * prints nothing: it takes the width a form is expected to need from Caracteres and throws when
 * the place does not hold it. The two sides meet only in the form, so a new kind of value needs
 * its case in Valor and, if its width is known, in Caracteres.
 */
#include "invoice_print/forma.h"

#include <cstring>

#include "frame/rotinas.h"
#include "invoice_print/formatos.h"
#include "invoice_print/linha_itens.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/dotmatrix/sheet.h"

namespace qk::invoice_print {

namespace {

// Blanks before the text up to `largura` columns; a longer text stays whole and nothing is trimmed.
std::string CompletaEsquerda(const std::string& s, int largura) {
    // Counted in characters, not bytes, so an accented letter takes one column and the padding
    // stays right.
    const int n = int(Utf8Length(s));
    return n >= largura ? s : std::string(size_t(largura - n), ' ') + s;
}

std::string Texto(const db::TDataSet& q, const char* campo) {
    const db::TField& c = q.FieldByName(campo);
    return c.IsNull() ? std::string() : c.AsString();
}

// The value as read, before its label and fit.
std::string Valor(const db::TDataSet& q, const char* conteudo, const Forma& f, std::optional<double> nota) {
    using T = Forma::Tipo;
    // "XX" comes out whatever the row holds, so whether the mark prints has to be decided before
    // this is called. There is no default case; a kind without its own case would give an empty
    // text.
    switch (f.tipo) {
    case T::Literal: return conteudo;
    case T::MarcaEntrada: return "XX";
    case T::Texto: return Texto(q, conteudo);
    case T::Numero: return Mascara(f.mascara, q.FieldByName(conteudo).AsFloat());
    // A number given by the caller wins, and the column is then not read at all.
    case T::Nota: return Mascara(f.mascara, nota ? *nota : q.FieldByName(conteudo).AsFloat());
    case T::NotaSeis: return NotaSeis(nota ? *nota : q.FieldByName(conteudo).AsFloat());
    case T::CnpjCpf: return PontuaCnpjCpf(Texto(q, conteudo));
    case T::SemAcentos: return frame::RemoveAcentos(Texto(q, conteudo));
    case T::SemNulo: {
        const std::string s = Texto(q, conteudo);
        return s == "null" ? std::string() : s;
    }
    case T::CepComHifen: {
        // A code stored with its hyphen already prints as stored.
        const std::string s = Texto(q, conteudo);
        if (s.find('-') != std::string::npos) return s;
        // "12345678" becomes "12345-678".
        return Utf8Copy(s, 1, 5) + "-" + Utf8Copy(s, 6, 3);
    }
    case T::Data: return Utf8Copy(Texto(q, conteudo), 1, 10);
    // In "05/03/2020 14:30:00" character 11 is the blank, so the result is " 14:30:00"; a text
    // with the date alone gives nothing.
    case T::Hora: return Utf8Copy(Texto(q, conteudo), 11, 20);
    case T::ClienteRazao: return Texto(q, "CODIGO_CLIENTE") + "- " + Texto(q, "RAZAO_SOCIAL_CLIENTE");
    case T::Documento: {
        // FindField lets the property's column be absent from the statement; then, as for a NULL
        // or empty value, the client's own number is used.
        const db::TField* cnpj = q.FindField("CNPJ_PROPRIEDADE");
        if (cnpj && !cnpj->IsNull() && !cnpj->AsString().empty()) return cnpj->AsString();
        return Texto(q, "CGC_CLIENTE");
    }
    case T::Taxa:
    case T::TaxaNulaZero: {
        const db::TField& t = q.FieldByName(conteudo);
        // NULL is settled before AsFloat, as the two rate forms differ only here.
        if (t.IsNull()) return f.tipo == T::TaxaNulaZero ? "0%" : "%";
        return Mascara("0", t.AsFloat()) + "%";
    }
    }
    return {};
}

void Coloca(dotmatrix::TRDprint& rd, int linha, int coluna, const std::string& texto, unsigned atributos) {
    if (atributos) rd.TextAtWith(linha, coluna, texto, atributos);
    else rd.TextAt(linha, coluna, texto);
}

} // namespace

std::string NotaSeis(double nota) {
    const std::string s = FloatToStr(nota);
    // 1234567 gives "234567", while 1001 stays "1001": nothing pads a short number with zeros.
    return s.size() > 6 ? s.substr(s.size() - 6) : s;
}

std::string Formata(const db::TDataSet& q, const char* conteudo, const Forma& f, std::optional<double> nota) {
    std::string s = Valor(q, conteudo, f, nota);
    // The label goes on before the fit and uses up part of its width: "NF " before "12345" under
    // Primeiros(5) leaves "NF 12". It also stands when the value is empty.
    if (f.rotulo) s = f.rotulo + s;
    switch (f.ajuste) {
    case Forma::Ajuste::Nenhum: return s;
    case Forma::Ajuste::Primeiros: return Utf8Copy(s, 1, size_t(f.largura));
    case Forma::Ajuste::Direita: return frame::AlinhaDireita(s, f.largura);
    case Forma::Ajuste::Esquerda: return CompletaEsquerda(s, f.largura);
    }
    return s;
}

std::vector<Asteriscos> AsteriscosPorLinha(const char* texto, std::initializer_list<LinhaAsteriscos> linhas) {
    std::vector<Asteriscos> a;
    // The runs keep the order of the table; one without its own text takes the call's. The
    // pointers are copied, not the characters, so the texts must outlive the result, as literals
    // do.
    for (const LinhaAsteriscos& l : linhas)
        for (const Corrida& c : l.corridas) a.push_back({l.linha, c.coluna, c.texto ? c.texto : texto});
    return a;
}

void Coloca(dotmatrix::TRDprint& rd, const Campo& c, const db::TDataSet& q, std::optional<double> nota) {
    Coloca(rd, c.linha, c.coluna, Formata(q, c.conteudo, c.forma, nota), c.atributos);
}

void ColocaItem(dotmatrix::TRDprint& rd, const db::TDataSet& itens, const std::vector<ColunaItem>& colunas, int linha,
                bool imprimeZeros) {
    std::vector<ValorNaLinha> valores;
    std::vector<unsigned> atributos;
    for (const ColunaItem& c : colunas) {
        // Only Numero forms are dropped, so a rate of zero still prints "0%". A dropped column
        // stays out of both lists and takes no part in the fitting.
        if (!imprimeZeros && c.forma.Numerica() && !(itens.FieldByName(c.campo).AsFloat() > 0)) continue;
        valores.push_back({c.coluna, Formata(itens, c.campo, c.forma)});
        atributos.push_back(c.atributos);
    }
    // Runs once all values are gathered, because it fits them against each other. Column and text
    // are then read back from valores, while atributos is matched by index, so the fitting must
    // keep the number and order of the values.
    AjustaLinha(valores);
    for (size_t i = 0; i < valores.size(); ++i) Coloca(rd, linha, valores[i].coluna, valores[i].texto, atributos[i]);
}

int Caracteres(const Forma& f, const char* conteudo) {
    // The label is already inside this width. For Esquerda it is the box only, as a longer text is
    // not cut.
    if (f.ajuste != Forma::Ajuste::Nenhum) return f.largura;
    const int rotulo = f.rotulo ? int(Utf8Length(f.rotulo)) : 0;
    switch (f.tipo) {
    case Forma::Tipo::Literal: return rotulo + int(Utf8Length(conteudo));
    case Forma::Tipo::MarcaEntrada: return rotulo + 2;
    case Forma::Tipo::Numero:
    case Forma::Tipo::Nota: return rotulo + int(std::strlen(f.mascara));
    // The mask is measured here, so Numero and Nota forms must have one. "###,###,##0.00" counts
    // as 14 characters.
    case Forma::Tipo::NotaSeis: return rotulo + 6;
    case Forma::Tipo::Data: return rotulo + 10;
    case Forma::Tipo::Hora: return rotulo + 9;   // a blank and hh:mm:ss
    default: return rotulo;
    }
}

void ConferePagina::Posicao(const std::string& campo, int linha, int coluna, int caracteres, unsigned atributos) const {
    // Where the value ends, in the form's default columns: its characters in the pitch in force for it.
    const double colunas =
        caracteres * double(int(pagina_.pitch)) / dotmatrix::CharsPerInch(pagina_, atributos);
    // On 137 columns, 5 characters from column 133 just fit (132 + 5 = 137), and from column 134
    // they throw. The small tolerance keeps rounding in the division from refusing an exact fit.
    // With 0 characters only the start is tested.
    if (linha < 1 || linha > pagina_.lines || coluna < 1 || coluna > pagina_.columns ||
        coluna - 1 + colunas > pagina_.columns + 1e-9)
        throw Exception("Layout " + std::string(layout_) + ": " + campo + " em " + std::to_string(linha) + "," +
                        std::to_string(coluna) + " fora do formulário de " + std::to_string(pagina_.lines) +
                        " linhas e " + std::to_string(pagina_.columns) + " colunas.");
}

void ConferePagina::Posicao(const Campo& c) const {
    Posicao(c.conteudo, c.linha, c.coluna, Caracteres(c.forma, c.conteudo), c.atributos);
}

void ConferePagina::Posicao(const ColunaItem& c, int linha) const {
    Posicao(c.campo, linha, c.coluna, Caracteres(c.forma, c.campo), c.atributos);
}

} // namespace qk::invoice_print
