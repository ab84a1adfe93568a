#pragma once
// The freight-payment port type WSTransacional: one operation, execute,
// carrying a generic transaction. The request (requestTO) holds a context
// text and key/value fields (fieldTO); the reply (responseTO) is the list of
// fields that comes back. Everything lies in the service's namespace, a
// setting; the elements inside "execute" carry no namespace; every call has
// an empty SOAP action.
//
//   qk::soap::Record arg(qk::services::freight_payment::RequestTO());
//   arg.Set("context", std::string("viagem"));            // present, even when empty
//   std::vector<qk::soap::RecordPtr> campos;              // fieldTO records, owned by `arg` once set
//   arg.Set("fields", std::move(campos));
//   qk::soap::Record req(*qk::services::freight_payment::ContratoWSTransacional().Request("execute"));
//   req.Set("arg0", std::make_unique<qk::soap::Record>(...));
//   // reply: executeResponse, member "return": the fieldTO records (responseTO)
#include <string>

#include "platform/soap/endpoint_settings.h"
#include "platform/soap/operations.h"
#include "platform/soap/record.h"

namespace qk::services::freight_payment {

inline constexpr const char* kWSTransacional = "WSTransacional";

// soap/freight_payment_namespace.
std::string LeNamespacePagamento(const qk::soap::SettingReader& setting);
// The value read from the settings at the first use, then kept.
const std::string& NamespacePagamento();

const qk::soap::RecordType& RequestTO();   // context (9), fields (15, item "fields")
const qk::soap::RecordType& FieldTO();     // key (9), value (9)

const qk::soap::PortContract& ContratoWSTransacional();

} // namespace qk::services::freight_payment
