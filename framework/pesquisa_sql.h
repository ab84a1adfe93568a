#pragma once
// Statement work of the search dialogs, kept apart from the screens so that
// it can be run and checked without showing a dialog.
//
// The statements that the dialogs rewrite carry two comment lines, the WHERE
// marker and the ORDER BY marker; the search condition lies between them and
// the ordering after the second. The dialogs find the markers by their text
// (the last line that holds it) and never parse the rest of the statement.
//
// A typed search value never becomes statement text: the condition line
// names the parameter :VALOR_PESQUISA and the value is bound to it. The column
// comes only from the statement's own field list and the operator only from
// the fixed operator list.
#include <string>
#include <vector>

#include "platform/db/params.h"
#include "platform/db/strings.h"

namespace qk::framework {

inline constexpr const char* kMarcaWhere = "/* Clausula WHERE */";
inline constexpr const char* kMarcaOrderBy = "/* Clausula ORDER BY */";
// Name of the parameter that carries the typed search value.
inline constexpr const char* kParametroPesquisa = "VALOR_PESQUISA";

// pgSingle: no search panel; pgWordSearch: the search panel shows.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The operator lists, in the order the combo boxes show them.
const std::vector<std::string>& OperadoresPesquisa2();   // "Contendo" first
const std::vector<std::string>& OperadoresPesquisa5();   // "Iniciado" first

// Letter case of the typed value (the case radio buttons).
enum class TCaixaPesquisa { Maiusculas, Minusculas, Identico };

// The operator part of the condition for one operator of the list:
// "LIKE :VALOR_PESQUISA" for "Contendo", "Iniciado" and "Finalizado",
// "<op> :VALOR_PESQUISA" for the comparisons. Raises qk::Exception for an
// operator that is not in the list.
std::string Predicado(const std::string& operador, const std::string& valor);
// The value bound to the parameter: v trimmed, "%v%", "v%", "%v" or v.
std::string ValorPredicado(const std::string& operador, const std::string& valor);

// Index (from 0) of the last line that contains `marca`, -1 when none.
int UltimaLinhaCom(const qk::db::TStringList& linhas, const std::string& marca);

// The lines of TF_PesquisaGlobal2 / TF_PesquisaGlobal5 around a caller's
// SELECT. With a non-empty orderField a line ORDER BY "<field>" follows.
qk::db::TStringList MontaSqlPesquisa(const std::string& sql, const std::string& orderField = {});
// The lines of the multi-selection dialog around its caller's SELECT.
qk::db::TStringList MontaSqlPesquisaReport(const std::string& sql);

// What a search writes, and the value it binds.
struct TCondicaoPesquisa {
    std::string linhaWhere;   // "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA"
    std::string valor;        // "%AB%"
};
TCondicaoPesquisa CondicaoPesquisa(const std::string& campo, const std::string& operador, const std::string& texto,
                                   TCaixaPesquisa caixa);

// Writes the condition at the markers: the WHERE marker line and the
// previous condition line (when the ORDER BY marker comes after them) are
// replaced by the WHERE marker and the new condition line; the ordering
// after them stays. Returns false (and changes nothing) when the statement
// has no WHERE marker.
bool GravaCondicao(qk::db::TStringList& linhas, const std::string& linhaWhere);

// Title click of TF_PesquisaGlobal2 / TF_PesquisaGlobal5: the lines from the
// last ORDER BY marker to the end are replaced by the marker and
// ORDER BY "<field>".
void OrdenaPorCampo(qk::db::TStringList& linhas, const std::string& campo);

// Title click of TF_PesquisaGlobal over a statement of the caller's: the
// statement (its whole text) rewritten as one line with its criterion kept
// and " order by "<field>"" followed by " ASC /* ORDER ASC */", or by
// " DESC /* ORDER DESC */" when the statement already orders by that field
// ascending this way.
std::string OrdenaAlternando(const std::string& texto, const std::string& campo);

// The search pattern of TF_PesquisaGlobal's word search: the text upper-cased
// (a to z only) and trimmed, inside "%...%" (content), "...%" (start) or
// "%..." (end).
enum class TModoPesquisa { Conteudo, IniciadoPor, FinalizadoPor };
std::string PadraoWordSearch(const std::string& texto, TModoPesquisa modo);

} // namespace qk::framework
