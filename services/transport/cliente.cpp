/*
 * Binds a transport port contract to its settings group and to a SOAP client. ServicoDe matches
 * the contract's port name against one table, which yields the group and the label that
 * LeEnderecoTransporte hands to the cargo reader. Calls run through Chama; Invoca adds the step
 * from a filled error to an exception.
 */
#include "services/transport/cliente.h"

#include "services/cargo/cliente.h"
#include "services/transport/portas.h"

namespace qk::services::transport {
namespace {

struct Servico {
    const char* porta;
    const char* grupo;
    const char* nome;
};
const Servico kServicos[] = {
    {kINFe, "transporte_nfe", "de NF-e"},
    {kICTe, "transporte_cte", "de CT-e"},
    {kIMDFe, "transporte_mdfe", "de MDF-e"},
};

const Servico& ServicoDe(const qk::soap::PortContract& porta) {
    for (const Servico& s : kServicos)
        if (porta.Port() == s.porta) return s;
    // Reached when a port type has no row in kServicos; a new port needs one before its address
    // can be read.
    throw std::logic_error("Tipo de porta sem configuração: " + porta.Port());
}

} // namespace

std::string GrupoConfiguracao(const qk::soap::PortContract& porta) { return ServicoDe(porta).grupo; }

std::optional<qk::soap::Endpoint> LeEnderecoTransporte(const qk::services::cargo::LeitorConfiguracao& setting,
                                                       const qk::soap::PortContract& porta,
                                                       std::string& erro) {
    const Servico& s = ServicoDe(porta);
    return qk::services::cargo::LeEndereco(setting, s.grupo, s.nome, erro);
}

// The contract is held by reference and has to outlive the client.
ClienteTransporte::ClienteTransporte(const qk::soap::PortContract& porta, qk::soap::Endpoint endpoint)
    : porta_(porta), soap_(std::move(endpoint)) {}

qk::soap::RecordPtr ClienteTransporte::Chama(const qk::soap::Record& requisicao, qk::soap::SoapError& erro) {
    return qk::soap::CallForResult(soap_, porta_, requisicao, erro);
}

qk::soap::RecordPtr ClienteTransporte::Invoca(const qk::soap::Record& requisicao) {
    qk::soap::SoapError erro;
    qk::soap::RecordPtr resultado = Chama(requisicao, erro);
    return qk::soap::ReplyOrThrow(std::move(resultado), erro);
}

} // namespace qk::services::transport
