#pragma once
// Plain routines through which forms and print layouts read single values
// from the database: the current company, its name and logo, the server's
// clock, sequence numbers, configuration switches, one value or one row of a
// table, integration resources, whether a record was changed; plus the
// session-table hand-over reader. Every routine that touches the database
// runs one statement on a query of its own on "Data_Base".
#include <QImage>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

namespace qk::frame {

inline constexpr const char* kDataBase = "Data_Base";

// A query on "Data_Base" (of the library's default session).
std::unique_ptr<qk::db::TQuery> NovaQuery();

Variant RetornaEmpresa();
std::string RetornaNomeEmpresa(double codigo);
// The current company's logo, or an empty optional; never raises.
std::optional<QImage> LogotipoEmpresa();
TDateTime DataHoraServidor();
// Next value of a sequence; any failure becomes "Sequence <name> não existe!"
// with the original error kept as the technical text.
double ProximoSequencial(const std::string& sequencia);
Variant RetornaCampo(const std::string& tabela, const std::string& campo, const std::string& chave,
                     const std::string& condicao, const Variant& valor);
// The columns of the first matching row as text parameters, or nullptr.
std::unique_ptr<qk::db::TParams> RetornaRegistro(const std::string& tabela, const std::string& campos,
                                                 const std::string& chave, const std::string& condicao,
                                                 const Variant& valor);
Variant RetornaConfiguracao(const std::string& campo);
double LayoutExportacaoAtivo(double idLayoutExp);
bool RecursoIntegracaoHabilitado(const std::string& nomeApi, const std::string& nomeRecurso);
// Creates the query, stores it in `query` before opening it (so the caller
// holds it also when opening fails), opens it and returns it.
qk::db::TQuery* AbreQuery(std::unique_ptr<qk::db::TQuery>& query, const std::string& sql);
bool RegistroAlterado(const qk::db::TDataSet* query);
std::string JuntaLinhas(const std::string& texto);
// Reads the session-table hand-over rows ("*BDE*…") in n_value order, deletes
// them and returns their NAME=value lines.
std::string ParametrosSessaoBDE();

// Identifiers that the routines put into statement text (tables, columns,
// sequences) must be plain names: letters, digits, _ $ #, dotted parts, and
// for column lists commas and blanks. Raises qk::Exception otherwise.
void ValidaIdentificador(const std::string& nome, bool lista = false);

} // namespace qk::frame
