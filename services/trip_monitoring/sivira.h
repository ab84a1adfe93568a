#pragma once
// The port types of the trip-monitoring service: SiviraFullWebServiceSoap
// (27 operations, document/literal) and its two plain-HTTP bindings
// SiviraFullWebServiceHttpGet and SiviraFullWebServiceHttpPost (11
// operations each, every parameter as text). Every operation takes the
// caller's Login and Senha first, on every call; the system stores neither.
// The unit WSIntegracaoRavex registers the three port types and then every
// record and array type, once per load of the library. The HTTP bindings are
// registered as such, and the SOAP client refuses to call them.
//
//   qk::monitoramento::RegistraWSIntegracaoRavex();   // the library's load does it
//   qk::soap::Record req(*qk::monitoramento::Requisicao("RetornarStatusVeiculo"));
//   req.Set("Login", login); req.Set("Senha", senha); req.Set("Placa", std::string("ABC1D23"));
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/module_registration.h"
#include "platform/soap/record.h"

namespace qk::monitoramento {

inline const std::string kSoap = "SiviraFullWebServiceSoap";
inline const std::string kHttpGet = "SiviraFullWebServiceHttpGet";
inline const std::string kHttpPost = "SiviraFullWebServiceHttpPost";

struct ParametroSivira {
    enum Tipo { Texto, Inteiro, Logico, DataHora, Registro };
    std::string nome;
    Tipo tipo = Texto;
    const qk::soap::RecordType* registro = nullptr;
};

struct ResultadoSivira {
    enum Tipo { Nenhum, Registro, Array };
    Tipo tipo = Nenhum;
    const qk::soap::RecordType* registro = nullptr;   // Registro: the type (or global element); Array: the item type
    std::string nome;                                 // the XML name of the type or element ("" for none)
};

struct OperacaoSivira {
    std::string nome;
    std::vector<ParametroSivira> parametros;   // Login and Senha first
    ResultadoSivira resultado;
};

std::span<const OperacaoSivira> OperacoesSoap();   // 27
std::span<const OperacaoSivira> OperacoesHttp();   // 11, the same for GET and POST
const OperacaoSivira* OperacaoSoap(std::string_view nome);

// The request element of a SOAP operation (its name, the service namespace,
// the parameters as members in order) and its response element (the name
// and "Response", holding "<operação>Result" unless the operation has no result).
const qk::soap::RecordType* Requisicao(std::string_view operacao);
const qk::soap::RecordType* Resposta(std::string_view operacao);

// The registration's body: the three port types, then the types.
void RegistraSivira(qk::soap::ModuleRegistration& modulo);

qk::soap::ModuleRegistration& ModuloWSIntegracaoRavex();
void RegistraWSIntegracaoRavex();

} // namespace qk::monitoramento
