#pragma once
// Contracts shaped like the rpc/encoded services: a provider server with
// anyType packets, in-out and out parameters and SOAP-encoded arrays of
// records, and an insurance service whose messages go in ISO-8859-1.
#include "platform/soap/record.h"
#include "tests/support/soap_loopback.h"

namespace qk::soap::testing {

inline const std::string kKvb = "urn:U_KVB-IKVB";
inline const std::string kKvbTypes = "urn:U_KVB";
inline const std::string kAtm = "urn:ATMWebSvr";
inline const std::string& kEnvOpen = qk::testing::kAberturaRpc;
inline const std::string& kEnvClose = qk::testing::kFechoRpc;

inline const RecordType kNFeStruct{kKvbTypes, "NFeStruct", {
    {"chave", Kind::String, 0},
    {"situacao", Kind::String, 0},
    {"nnf", Kind::Int, 0},
}};

// AS_ApplyUpdates: ProviderName (in), Delta (in), MaxErrors (in), OwnerData (in-out), ErrorCount (out).
inline const RecordType kApply{kKvb, "AS_ApplyUpdates", {
    {"ProviderName", Kind::String, 0},
    {"Delta", Kind::AnyType, kNillable},
    {"MaxErrors", Kind::Int, 0},
    {"OwnerData", Kind::AnyType, kNillable},
}};
inline const RecordType kApplyReply{kKvb, "AS_ApplyUpdatesResponse", {
    {"return", Kind::AnyType, kNillable},
    {"OwnerData", Kind::AnyType, kNillable},
    {"ErrorCount", Kind::Int, 0},
}};

// AS_Execute: no result; Params and OwnerData come back.
inline const RecordType kExecute{kKvb, "AS_Execute", {
    {"ProviderName", Kind::String, 0},
    {"CommandText", Kind::String, 0},
    {"Params", Kind::AnyType, kNillable},
    {"OwnerData", Kind::AnyType, kNillable},
}};
inline const RecordType kExecuteReply{kKvb, "AS_ExecuteResponse", {
    {"Params", Kind::AnyType, kNillable},
    {"OwnerData", Kind::AnyType, kNillable},
}};

inline const RecordType kConsulta{kKvb, "ConsultaNotasDestinadas", {
    {"grupo", Kind::String, 0},
    {"limit", Kind::Int, 0},
}};
inline const RecordType kConsultaReply{kKvb, "ConsultaNotasDestinadasResponse", {
    {"return", Kind::RecordArray, kNillable, &kNFeStruct, nullptr, "NFeStruct"},
}};

inline const RecordType kAverba{kAtm, "averbaCTe", {
    {"usuario", Kind::String, 0},
    {"senha", Kind::String, 0},
    {"codatm", Kind::String, 0},
    {"xmlCTe", Kind::String, 0},
}};
inline const RecordType kAverbaReply{kAtm, "averbaCTeResponse", {{"return", Kind::String, kNillable}}};

} // namespace qk::soap::testing
