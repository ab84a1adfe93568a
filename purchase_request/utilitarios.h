#pragma once
// The request library's own utility routines, beside the shared ones of
// frame/u_talvo.h: the print permission, the connected database user, marker
// replacement in a statement and the value choice of the request insert.
//
//   SubstituiNoSQL(Q_Material, "/*FILTRO*/", " AND EXISTS (...) ");
//   q->ParamByName("SEQUENCIAL_ORDEM_SERVICO").SetValue(EscolheValor(tipo == 2, os, Variant()));
#include <string>

#include "platform/core/variant.h"
#include "platform/db/query.h"

namespace qk::purchase_request {

// Every action on every form is granted; callers enable what it guards.
bool TemPermissao(const std::string& acao, const std::string& nomeForm);
// The database user of "Data_Base" ("select user ... from dual").
std::string UsuarioBanco();
// Replaces every occurrence of `marcador` in each line of the query's
// statement (SubstituiTudo); the query is closed.
void SubstituiNoSQL(qk::db::TQuery& query, const std::string& marcador, const std::string& substituto);
// Left to right, each occurrence once; the replacement is not scanned again;
// case-sensitive; an empty searched part leaves the text as it is.
std::string SubstituiTudo(const std::string& texto, const std::string& procurado, const std::string& substituto);
// A copy of the first value when the condition is true, else of the second.
Variant EscolheValor(const Variant& condicao, const Variant& seVerdadeiro, const Variant& seFalso);

} // namespace qk::purchase_request
