/*
 * Sends a freight-payment transaction to the outside service and hands back its reply. The caller
 * reads an Endpoint from the settings and builds the client on it; Executa then wraps each
 * requestTO in an execute request before the shared SOAP layer makes the call.
 */
#include "services/freight_payment/cliente.h"

#include "frame/settings.h"
#include "services/freight_payment/contrato.h"

namespace qk::services::freight_payment {

qk::soap::SettingReader LeitorPadrao() {
    return [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); };
}

std::optional<qk::soap::Endpoint> LeEnderecoPagamento(const qk::soap::SettingReader& setting, std::string& erro) {
    return qk::soap::ReadEndpoint(setting, "pagamento_frete", "de pagamento de frete", erro);
}

ClientePagamentoFrete::ClientePagamentoFrete(qk::soap::Endpoint endpoint) : soap_(std::move(endpoint)) {}

qk::soap::RecordPtr ClientePagamentoFrete::Executa(qk::soap::RecordPtr requestTO, qk::soap::SoapError& erro) {
    // Types are compared by address: RequestTO() returns one static object, so a record of an
    // equal-looking type built elsewhere is refused, as is null.
    if (!requestTO || &requestTO->Type() != &RequestTO()) {
        erro = qk::soap::RefusedError("A chamada execute precisa de um requestTO. Nada foi enviado.");
        return nullptr;
    }
    const qk::soap::PortContract& contrato = ContratoWSTransacional();
    qk::soap::Record requisicao(*contrato.Request("execute"));
    requisicao.Set("arg0", std::move(requestTO));
    return qk::soap::CallOperation(soap_, contrato, requisicao, erro);
}

} // namespace qk::services::freight_payment
