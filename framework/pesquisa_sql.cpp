/*
 * Builds and rewrites the SELECT text that search dialogs run. A caller's statement is wrapped as
 * a subquery with two marker lines after it, and the list of lines carries the state from one call
 * to the next. CondicaoPesquisa turns field, operator and typed text into a WHERE line plus a
 * value to bind; GravaCondicao then puts that line between the markers, while OrdenaPorCampo
 * rewrites what follows the second one. OrdenaAlternando and PadraoWordSearch need no markers and
 * work on plain text.
 */
#include "framework/pesquisa_sql.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/quoting.h"

namespace qk::framework {

using qk::db::TStringList;

const std::vector<std::string>& OperadoresPesquisa2() {
    static const std::vector<std::string> ops{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
    return ops;
}

const std::vector<std::string>& OperadoresPesquisa5() {
    // The order matters: a 1-based default operator of 3 selects "Contendo" here but "Finalizado"
    // in the other list.
    static const std::vector<std::string> ops{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
    return ops;
}

namespace {

// An operator added to the lists must also be known here or in the LIKE branches of Predicado and
// ValorPredicado, otherwise both raise.
bool EhComparacao(const std::string& op) {
    return op == "=" || op == "<" || op == "<=" || op == ">" || op == ">=" || op == "<>";
}

[[noreturn]] void OperadorInvalido(const std::string& operador) {
    throw qk::Exception("Operador de pesquisa inválido: '" + operador + "'.");
}

// Blanks at both ends only (a tab typed inside the value stays).
std::string SemBrancos(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    // A value of blanks alone becomes empty, so "Contendo" then binds "%%".
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

std::string SemQuebraFinal(std::string s) {
    // Takes off one line ending at most, the line feed before the carriage return, so that "\r\n"
    // goes as a pair.
    if (!s.empty() && s.back() == '\n') s.pop_back();
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

} // namespace

std::string Predicado(const std::string& operador, const std::string& valor) {
    (void)valor;   // the value travels as the parameter, never in the text
    const std::string param = std::string(":") + kParametroPesquisa;
    // The three LIKE operators share one text; what tells them apart is where ValorPredicado puts
    // the "%".
    if (operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado") return "LIKE " + param;
    if (EhComparacao(operador)) return operador + " " + param;
    OperadorInvalido(operador);
}

std::string ValorPredicado(const std::string& operador, const std::string& valor) {
    const std::string v = SemBrancos(valor);
    if (operador == "Contendo") return "%" + v + "%";
    if (operador == "Iniciado") return v + "%";
    if (operador == "Finalizado") return "%" + v;
    if (EhComparacao(operador)) return v;
    OperadorInvalido(operador);
}

int UltimaLinhaCom(const TStringList& linhas, const std::string& marca) {
    // Searches from the end because the caller's SELECT stands before the wrapper's markers and
    // may contain the same text.
    for (int i = linhas.Count() - 1; i >= 0; --i)
        if (linhas[i].find(marca) != std::string::npos) return i;
    return -1;
}

TStringList MontaSqlPesquisa(const std::string& sql, const std::string& orderField) {
    TStringList l;
    l.Add("SELECT * FROM (");
    l.Add(sql);
    // The parenthesis has its own line so that a "--" comment ending the caller's SELECT cannot
    // swallow it.
    l.Add(")");
    l.Add(kMarcaWhere);
    l.Add(kMarcaOrderBy);
    const std::string campo = qk::Trim(orderField);
    if (!campo.empty()) l.Add("ORDER BY " + qk::SqlIdentifier(campo));
    return l;
}

TStringList MontaSqlPesquisaReport(const std::string& sql) {
    TStringList l;
    l.Add("SELECT T.*  FROM (");
    l.Add(sql);
    l.Add(") T ");
    l.Add(kMarcaWhere);
    l.Add(kMarcaOrderBy);
    return l;
}

TCondicaoPesquisa CondicaoPesquisa(const std::string& campo, const std::string& operador, const std::string& texto,
                                   TCaixaPesquisa caixa) {
    std::string coluna = qk::SqlIdentifier(campo);
    std::string valor = texto;
    switch (caixa) {
    case TCaixaPesquisa::Maiusculas:
        // Column and value must be converted together, or the two sides would differ in case. With
        // Minusculas, field NOME, "Iniciado" and " Ab", the result is WHERE Lower("NOME") LIKE
        // :VALOR_PESQUISA with the value "ab%".
        coluna = "Upper(" + coluna + ")";
        valor = qk::UpperCase(texto);   // a to z only: accented letters stay as typed
        break;
    case TCaixaPesquisa::Minusculas:
        coluna = "Lower(" + coluna + ")";
        valor = qk::LowerCase(texto);
        break;
    case TCaixaPesquisa::Identico: break;
    }
    TCondicaoPesquisa c;
    c.linhaWhere = "WHERE " + coluna + " " + Predicado(operador, valor);
    c.valor = ValorPredicado(operador, valor);
    return c;
}

bool GravaCondicao(TStringList& linhas, const std::string& linhaWhere) {
    const int wi = UltimaLinhaCom(linhas, kMarcaWhere);
    const int oi = UltimaLinhaCom(linhas, kMarcaOrderBy);
    if (wi < 0) return false;
    if (oi > wi)
        for (int n = oi - wi; n > 0; --n) linhas.Delete(wi);
    linhas.Insert(wi, kMarcaWhere);
    linhas.Insert(wi + 1, linhaWhere);
    return true;
}

void OrdenaPorCampo(TStringList& linhas, const std::string& campo) {
    const int oi = UltimaLinhaCom(linhas, kMarcaOrderBy);
    // Cutting from the marker to the end keeps repeated title clicks from piling up orderings; the
    // condition stands before the marker and survives.
    if (oi >= 0)
        while (linhas.Count() > oi) linhas.Delete(linhas.Count() - 1);
    linhas.Add(kMarcaOrderBy);
    linhas.Add("ORDER BY " + qk::SqlIdentifier(campo));
}

std::string OrdenaAlternando(const std::string& texto, const std::string& campo) {
    const std::string minusculo = qk::LowerCase(texto);   // same length: only a-z change
    const size_t w = minusculo.find("where");
    const size_t o = minusculo.find("order by");
    const bool temW = w != std::string::npos;
    const bool temO = o != std::string::npos;
    // The lengths passed in, 6 and 9, are the keyword plus one separator. When the keyword ends
    // the text, the bounds check gives an empty string where substr would throw.
    auto depois = [&](size_t pos, size_t n) { return pos + n <= texto.size() ? texto.substr(pos + n) : std::string(); };

    std::string cabeca = texto, criterio, ordemAntiga;
    if (temW && !temO) {
        criterio = SemQuebraFinal(depois(w, 6));
        cabeca = texto.substr(0, w);
    } else if (temO && !temW) {
        ordemAntiga = SemQuebraFinal(depois(o, 9));
        cabeca = texto.substr(0, o);
    } else if (temW && temO) {
        // The comparison guards the unsigned subtraction, which would wrap if the criterion's
        // start lay beyond the ordering.
        criterio = w + 6 <= o ? texto.substr(w + 6, o - (w + 6)) : std::string();
        ordemAntiga = SemQuebraFinal(depois(o, 9));
        cabeca = texto.substr(0, w);
    }

    std::string novo = cabeca;
    if (!criterio.empty()) novo += " where " + qk::Trim(criterio);

    const std::string nome = qk::SqlIdentifier(campo);
    const std::string asc = " ASC /* ORDER ASC */";
    const std::string desc = " DESC /* ORDER DESC */";
    const std::string direcao = texto.find(" order by " + nome + asc) != std::string::npos ? desc : asc;
    if (ordemAntiga != nome) novo += " order by " + nome + direcao;
    return novo;
}

std::string PadraoWordSearch(const std::string& texto, TModoPesquisa modo) {
    // Trimming comes before the wildcards are added, so " ab " with IniciadoPor gives "AB%".
    const std::string t = qk::Trim(qk::UpperCase(texto));
    switch (modo) {
    case TModoPesquisa::Conteudo: return "%" + t + "%";
    case TModoPesquisa::IniciadoPor: return t + "%";
    case TModoPesquisa::FinalizadoPor: return "%" + t;
    }
    return t;
}

} // namespace qk::framework
