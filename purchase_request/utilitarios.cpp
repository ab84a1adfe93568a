/*
 * Small helpers for the request forms: a permission answer, the database user, text replacement in
 * statements and a choice between two values. SubstituiNoSQL applies SubstituiTudo to one
 * statement line at a time, so a marker split across two lines is not found.
 */
#include "purchase_request/utilitarios.h"

#include "frame/u_talvo.h"

namespace qk::purchase_request {

bool TemPermissao(const std::string&, const std::string&) { return true; }

std::string UsuarioBanco() {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("select user \"USER\" from dual");
    q->Open();
    return q->FieldByName("USER").AsString();
}

void SubstituiNoSQL(qk::db::TQuery& query, const std::string& marcador, const std::string& substituto) {
    query.Close();
    for (int i = 0; i < query.SQL().Count(); ++i)
        query.SQL().SetStrings(i, SubstituiTudo(query.SQL()[i], marcador, substituto));
}

std::string SubstituiTudo(const std::string& texto, const std::string& procurado, const std::string& substituto) {
    // An empty search text would match at every position without advancing, and the loop would
    // never end.
    if (procurado.empty()) return texto;
    std::string out;
    size_t de = 0;
    // The search resumes after the match in the source text: replacing X by XX in "aXb" gives
    // "aXXb" and stops.
    for (size_t at; (at = texto.find(procurado, de)) != std::string::npos; de = at + procurado.size())
        out.append(texto, de, at - de).append(substituto);
    out.append(texto, de, std::string::npos);
    return out;
}

Variant EscolheValor(const Variant& condicao, const Variant& seVerdadeiro, const Variant& seFalso) {
    return condicao.AsBoolean() ? seVerdadeiro : seFalso;
}

} // namespace qk::purchase_request
