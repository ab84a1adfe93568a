/*
 * Joins the risk settings to a SOAP client: the reader supplies the values, the endpoint is built
 * from them, and each call goes through the ISMP contract.
 */
#include "services/risk_management/cliente.h"

#include "frame/settings.h"
#include "platform/soap/endpoint_settings.h"
#include "services/risk_management/ismp.h"

namespace qk::services::risk_management {

LeitorConfiguracao LeitorPadrao() {
    // Captures nothing, so the returned reader can be kept as long as needed.
    return [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); };
}

std::optional<qk::soap::Endpoint> LeEnderecoRisco(const LeitorConfiguracao& setting, std::string& erro) {
    return qk::soap::ReadEndpoint(setting, "risco", "de gerenciamento de risco", erro);
}

ClienteISMP::ClienteISMP(qk::soap::Endpoint endpoint) : soap_(std::move(endpoint)) {}

// The error record is local to the call, so one call's failure cannot show up in the next.
qk::soap::RecordPtr ClienteISMP::Chama(const qk::soap::Record& requisicao) {
    qk::soap::SoapError erro;
    qk::soap::RecordPtr resultado = qk::soap::CallForResult(soap_, ISMP(), requisicao, erro);
    return qk::soap::ReplyOrThrow(std::move(resultado), erro);
}

} // namespace qk::services::risk_management
