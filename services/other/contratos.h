#pragma once
// Four outside services whose operations take and return text (and one
// integer):
//   VisiLog_Rotas_PRO_WSSoap   route planning, document/literal, SOAP action = service namespace + operation
//   ATMWebSvrPortType          cargo-insurance endorsement, rpc/encoded in ISO-8859-1, "urn:ATMWebSvr#" + operation
//   LeitorCarnesWS             meat traceability, document/literal, empty SOAP action
//   InvoiceCareServicesSoap    NF-e query, document/literal, SOAP action = service namespace + operation
// Credentials and account codes are call parameters, never stored.
//
//   qk::soap::Record req(*qk::services::other::ContratoAverbacao().Request("averbaCTe"));
//   req.Set("usuario", usuario); req.Set("senha", senha); req.Set("codatm", codigo); req.Set("xmlCTe", xml);
//   // reply: averbaCTeResponse, member "return" (text)
#include <string>

#include "platform/soap/endpoint_settings.h"
#include "platform/soap/operations.h"

namespace qk::services::other {

inline constexpr const char* kRoteirizacao = "VisiLog_Rotas_PRO_WSSoap";
inline constexpr const char* kAverbacao = "ATMWebSvrPortType";
inline constexpr const char* kRastreabilidade = "LeitorCarnesWS";
inline constexpr const char* kConsultaNFe = "InvoiceCareServicesSoap";
inline constexpr const char* kNamespaceAverbacao = "urn:ATMWebSvr";

struct Namespaces {
    std::string servico;          // soap/service_namespace ("/" at the end), shared with the .NET-hosted services
    std::string rastreabilidade;  // soap/traceability_namespace
};
Namespaces LeNamespaces(const qk::soap::SettingReader& setting);
// The values read from the settings at the first use, then kept.
const Namespaces& NamespacesCarregados();

const qk::soap::PortContract& ContratoRoteirizacao();
const qk::soap::PortContract& ContratoAverbacao();
const qk::soap::PortContract& ContratoRastreabilidade();
const qk::soap::PortContract& ContratoConsultaNFe();

// The 46 document fields of averbaATM, after usuario, senha and codatm.
extern const char* const kCamposAverbaATM[46];

} // namespace qk::services::other
