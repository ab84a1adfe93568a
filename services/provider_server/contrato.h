#pragma once
// The two rpc/encoded port types of the provider server: IKVB (received NF-e
// of a company, and whether the server holds an NF-e's XML) and IKVBCep
// (addresses by postal code or by street). Both carry the seven AS_ calls of
// the server's data providers in slots 1 to 7; the namespaces are fixed
// URNs, the SOAP action is the port type's namespace, "#" and the operation.
//
//   qk::soap::Record req(*qk::services::provider_server::ContratoIKVBCep().Request("ConsultaCep"));
//   req.Set("pHashAut", hash);   // the caller's authentication text: a parameter, never stored
//   req.Set("cep", std::string("01001000"));
//   // reply: ConsultaCepResponse, member "return": the CepStruct records
#include <string_view>

#include "platform/soap/operations.h"
#include "platform/soap/record.h"

namespace qk::services::provider_server {

inline constexpr const char* kIKVB = "IKVB";
inline constexpr const char* kIKVBCep = "IKVBCep";
inline constexpr const char* kNamespaceIKVB = "urn:U_KVB-IKVB";
inline constexpr const char* kNamespaceIKVBCep = "urn:U_KVB-IKVBCep";
inline constexpr const char* kNamespaceNFe = "urn:U_KVB";                // NFeStruct, NFeStructArray
inline constexpr const char* kNamespaceCep = "urn:ActionWebService";     // CepStruct, CepStructArray

// One received NF-e (14 members) and one address (6 members): plain values,
// every member always written, in this order.
const qk::soap::RecordType& NFeStruct();
const qk::soap::RecordType& CepStruct();

const qk::soap::PortContract& ContratoIKVB();
const qk::soap::PortContract& ContratoIKVBCep();

// The data-provider calls (AS_…): generic commands and updates on the
// server's data, registered with the port types but offered to no caller.
bool ChamadaDeProvedor(std::string_view operacao);

} // namespace qk::services::provider_server
