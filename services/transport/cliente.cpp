#include "services/transport/cliente.h"

#include "platform/soap/registry.h"
#include "services/cargo/cliente.h"
#include "services/transport/portas.h"

namespace qk::transporte {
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

const Servico& ServicoDe(const Porta& porta) {
    for (const Servico& s : kServicos)
        if (porta.Nome() == s.porta) return s;
    throw std::logic_error("Tipo de porta sem configuração: " + porta.Nome());
}

} // namespace

std::string GrupoConfiguracao(const Porta& porta) { return ServicoDe(porta).grupo; }

std::optional<qk::soap::Endpoint> LeEnderecoTransporte(const qk::cargo::LeitorConfiguracao& setting, const Porta& porta,
                                                       std::string& erro) {
    const Servico& s = ServicoDe(porta);
    return qk::cargo::LeEndereco(setting, s.grupo, s.nome, erro);
}

ClienteTransporte::ClienteTransporte(const Porta& porta, qk::soap::Endpoint endpoint)
    : porta_(porta), soap_(std::move(endpoint)) {}

qk::soap::RecordPtr ClienteTransporte::Chama(const qk::soap::Record& requisicao, qk::soap::SoapError& erro) {
    erro = {};
    const std::string& operacao = requisicao.Type().name;
    const qk::soap::RecordType* resposta = porta_.Resposta(operacao);
    const qk::soap::PortType* port = qk::soap::InvokableRegistry::Global().Find(porta_.Nome());
    if (!resposta || porta_.Requisicao(operacao) != &requisicao.Type() || !port) {
        erro.kind = qk::soap::SoapError::Kind::Serialise;
        erro.text = "A operação " + operacao + " não está registrada em " + porta_.Nome() + ".";
        return nullptr;
    }
    return soap_.Call(*port, requisicao, *resposta, erro);
}

qk::soap::RecordPtr ClienteTransporte::Invoca(const qk::soap::Record& requisicao) {
    qk::soap::SoapError erro;
    qk::soap::RecordPtr r = Chama(requisicao, erro);
    if (!r) throw qk::soap::SoapException(erro);
    return r;
}

} // namespace qk::transporte
