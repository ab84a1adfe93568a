#pragma once
// A client of the freight-payment service's execute. Address and time
// limits are settings ("pagamento_frete/…"); the keys and values of a
// transaction (credentials among them, as the service wants) are the
// caller's, never stored.
//
//   auto e = qk::services::freight_payment::LeEnderecoPagamento(qk::services::freight_payment::LeitorPadrao(), erro);
//   qk::services::freight_payment::ClientePagamentoFrete cliente(*e);
//   qk::soap::RecordPtr campos = cliente.Executa(std::move(requestTO), err);
//   // campos: executeResponse; Get("return"): the fieldTO records
#include <optional>
#include <string>

#include "platform/soap/endpoint_settings.h"
#include "platform/soap/operations.h"

namespace qk::services::freight_payment {

qk::soap::SettingReader LeitorPadrao();

// pagamento_frete/url (no default), connect_timeout, timeout, max_reply_bytes, allow_plain_http, ca_file.
std::optional<qk::soap::Endpoint> LeEnderecoPagamento(const qk::soap::SettingReader& setting, std::string& erro);

class ClientePagamentoFrete {
public:
    explicit ClientePagamentoFrete(qk::soap::Endpoint endpoint);

    // Sends `requestTO` (a record of RequestTO()) as execute's arg0; the
    // reply record, or nullptr with `erro` filled.
    qk::soap::RecordPtr Executa(qk::soap::RecordPtr requestTO, qk::soap::SoapError& erro);

private:
    qk::soap::SoapClient soap_;
};

} // namespace qk::services::freight_payment
