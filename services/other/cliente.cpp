/*
 * Calls any of four outside services through one client class, with a Servico value choosing both
 * the settings group and the port contract. LeEndereco and the ClienteServico constructor each
 * take that value separately, so the caller must pass the same one to both for address and
 * contract to match.
 */
#include "services/other/cliente.h"

#include "frame/settings.h"
#include "services/other/contratos.h"

namespace qk::services::other {

qk::soap::SettingReader LeitorPadrao() {
    return [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); };
}

std::optional<qk::soap::Endpoint> LeEndereco(Servico servico, const qk::soap::SettingReader& setting,
                                             std::string& erro) {
    switch (servico) {
    case Servico::Roteirizacao: return qk::soap::ReadEndpoint(setting, "roteirizacao", "de roteirização", erro);
    case Servico::Averbacao: return qk::soap::ReadEndpoint(setting, "averbacao", "de averbação de seguro", erro);
    case Servico::Rastreabilidade:
        return qk::soap::ReadEndpoint(setting, "rastreabilidade", "de rastreabilidade", erro);
    case Servico::ConsultaNFe: return qk::soap::ReadEndpoint(setting, "consulta_nfe", "de consulta de NF-e", erro);
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return std::nullopt;
}

const qk::soap::PortContract& Contrato(Servico servico) {
    switch (servico) {
    case Servico::Roteirizacao: return ContratoRoteirizacao();
    case Servico::Averbacao: return ContratoAverbacao();
    case Servico::Rastreabilidade: return ContratoRastreabilidade();
    // Leaves the switch for the return below it, so the function ends in a return for any value of
    // servico.
    case Servico::ConsultaNFe: break;
    }
    return ContratoConsultaNFe();
}

ClienteServico::ClienteServico(Servico servico, qk::soap::Endpoint endpoint)
    : servico_(servico), soap_(std::move(endpoint)) {}

qk::soap::RecordPtr ClienteServico::Chama(const qk::soap::Record& requisicao, qk::soap::SoapError& erro) {
    return qk::soap::CallOperation(soap_, Contrato(servico_), requisicao, erro);
}

} // namespace qk::services::other
