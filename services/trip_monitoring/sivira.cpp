#include "services/trip_monitoring/sivira.h"

#include <deque>
#include <map>
#include <mutex>

#include "services/trip_monitoring/namespaces.h"
#include "services/trip_monitoring/registros.h"

namespace qk::monitoramento {
namespace {

using qk::soap::Kind;
using qk::soap::RecordType;
using P = ParametroSivira;
using R = ResultadoSivira;

P Texto(std::string n) { return {std::move(n), P::Texto}; }
P Inteiro(std::string n) { return {std::move(n), P::Inteiro}; }
P Logico(std::string n) { return {std::move(n), P::Logico}; }
P DataHora(std::string n) { return {std::move(n), P::DataHora}; }
P Reg(std::string n, const RecordType& t) { return {std::move(n), P::Registro, &t}; }

R Tipo(const RecordType& t) { return {R::Registro, &t, t.name}; }
R Lista(const char* nome, const RecordType& item) { return {R::Array, &item, nome}; }
R Nada() { return {}; }
// What the HTTP bindings return: the global element of that name.
R Elemento(const RecordType& t) { return {R::Registro, ElementoGlobal(t), t.name}; }

std::vector<P> Com(std::vector<P> resto) {
    std::vector<P> ps{Texto("Login"), Texto("Senha")};
    for (P& p : resto) ps.push_back(std::move(p));
    return ps;
}

const std::vector<OperacaoSivira>& TabelaSoap() {
    static const std::vector<OperacaoSivira> ops = {
        {"sgrImportarProgramacao", Com({Texto("CNPJUnidade"), Inteiro("IdUnidade"), Reg("programacao", programacao)}),
         Tipo(sgrAdicionarProgramacaoResult)},
        {"sgrAdicionarProgramacao", Com({Texto("CNPJUnidade"), Inteiro("IdUnidade"), Reg("programacao", programacao)}),
         Tipo(sgrAdicionarProgramacaoResult)},
        {"sgrCancelaProgramacao", Com({Texto("CNPJUnidade"), Inteiro("IdUnidade"), Texto("cdProgramacao"),
                                       Texto("cdMotivoCancelaProg"), Texto("dsDetalhamentoCancela"), Texto("dsEmail")}),
         Tipo(sgrCancelaProgramacaoResult)},
        {"sgrEditarProgramacao", Com({Texto("CNPJUnidade"), Inteiro("IdUnidade"), Reg("programacao", programacao)}),
         Tipo(sgrEditarProgramacaoResult)},
        {"sgrRetornaReservasCliente", Com({Texto("CNPJUnidade"), Inteiro("IdUnidade"), DataHora("dtInicial"),
                                           DataHora("dtFinal")}),
         Tipo(sgrRetornaReservasClienteResult)},
        {"Autenticar", Com({}), Tipo(Retorno)},
        {"ImportarViagem", Com({Reg("Viagem", WSIntegracaoRavex_Viagem)}), Tipo(Retorno)},
        {"ImportarVendedor", Com({Reg("Vendedor", WSIntegracaoRavex_Pessoa)}), Tipo(Retorno)},
        {"ImportarGerente", Com({Reg("Gerente", WSIntegracaoRavex_Pessoa)}), Tipo(Retorno)},
        {"ImportarSupervisor", Com({Reg("Supervisor", WSIntegracaoRavex_Pessoa)}), Tipo(Retorno)},
        {"ImportarPromotor", Com({Reg("Promotor", WSIntegracaoRavex_Pessoa)}), Tipo(Retorno)},
        {"ImportarMotorista", Com({Reg("Motorista", WSIntegracaoRavex_Motorista)}), Tipo(Retorno)},
        {"GravarLog", Com({Texto("Texto"), Texto("Arquivo")}), Nada()},
        {"ImportarCliente", Com({Reg("Cliente", WSIntegracaoRavex_Cliente)}), Tipo(Retorno)},
        {"ImportarTransportadora", Com({Reg("Transportadora", Transportadora)}), Tipo(Retorno)},
        {"ImportarProduto", Com({Reg("Produto", WSIntegracaoRavex_Produto)}), Tipo(Retorno)},
        {"RetornarViagemDevolucao", Com({Texto("CNPJEmissor"), Logico("viagemFechadas"), Logico("viagensCanceladas"),
                                         Inteiro("periodoHoras")}),
         Lista("ArrayOfRetornoDevolucao", RetornoDevolucao)},
        {"CancelarViagem", Com({Inteiro("IdViagem"), Texto("Identificador"), Texto("Cnpj"), Texto("Anomalia")}),
         Tipo(Retorno)},
        {"ConsultaIndicadores", Com({Inteiro("IdUnidade"), Texto("TipoRetorno"), Texto("CNPJTransportadora"),
                                     DataHora("InicioPeriodo"), DataHora("FimPeriodo")}),
         Lista("ArrayOfIndicadores", Indicadores)},
        {"ImportarRoteiroViagem", Com({Reg("Roteiro", RoteiroViagem)}), Tipo(Retorno)},
        {"RetornarAnomalias", Com({Texto("CNPJEmissor"), Logico("viagemFechadas"), Logico("viagensCanceladas"),
                                   Inteiro("periodoHoras")}),
         Lista("ArrayOfAnomalia", Anomalia)},
        {"RetornarNFsEntregues", Com({Texto("CNPJEmissor"), Logico("viagemFechadas"), Inteiro("periodoHoras")}),
         Lista("ArrayOfNotaEntregue", NotaEntregue)},
        {"RetornarStatusVeiculo", Com({Texto("Placa")}), Tipo(StatusVeiculo)},
        {"ConsultarPlacaDisponivel", Com({Texto("Placa")}), Tipo(StatusVeiculo)},
        {"ImportarViagemFaturada", Com({Reg("Viagem", WSIntegracaoRavex_Viagem)}), Tipo(Retorno)},
        {"ImportarViagemPlanejada", Com({Reg("ViagemPlanejada", ViagemPlanejada)}), Tipo(Retorno)},
        {"CancelarViagemPlanejada", Com({Inteiro("IdViagem"), Texto("Identificador"), Texto("Anomalia")}),
         Tipo(Retorno)},
    };
    return ops;
}

// The SOAP operations that take no record, ConsultaIndicadores apart, in
// the same order and with the same names; every parameter is text, and a
// result is the global element of its name.
const std::vector<OperacaoSivira>& TabelaHttp() {
    static const std::vector<OperacaoSivira> ops = [] {
        std::vector<OperacaoSivira> out;
        for (const OperacaoSivira& op : TabelaSoap()) {
            bool registro = false;
            for (const P& p : op.parametros) registro = registro || p.tipo == P::Registro;
            if (registro || op.nome == "ConsultaIndicadores") continue;
            OperacaoSivira http{op.nome, {}, op.resultado};
            for (const P& p : op.parametros) http.parametros.push_back(Texto(p.nome));
            if (op.resultado.tipo == R::Registro) http.resultado = Elemento(*op.resultado.registro);
            out.push_back(std::move(http));
        }
        return out;
    }();
    return ops;
}

// Parameters are required: each is always written, a record parameter
// without a record is not sent at all (nothing half-made reaches the service).
qk::soap::Member Membro(const P& p) {
    switch (p.tipo) {
    case P::Texto: return {p.nome, Kind::String, 0};
    case P::Inteiro: return {p.nome, Kind::Int, 0};
    case P::Logico: return {p.nome, Kind::Boolean, 0};
    case P::DataHora: return {p.nome, Kind::DateTime, 0};
    case P::Registro: return {p.nome, Kind::Record, 0, p.registro};
    }
    return {};
}

qk::soap::Member MembroResultado(const std::string& nome, const R& r) {
    if (r.tipo == R::Array)
        return {nome, Kind::RecordArray, qk::soap::kOptional, r.registro, nullptr, r.registro->name};
    return {nome, Kind::Record, qk::soap::kOptional, r.registro};
}

struct Elementos {
    std::deque<RecordType> tipos;
    std::map<std::string, std::pair<const RecordType*, const RecordType*>, std::less<>> porOperacao;
};

const Elementos& ElementosDasOperacoes() {
    static const Elementos e = [] {
        Elementos out;
        for (const OperacaoSivira& op : TabelaSoap()) {
            RecordType& req = out.tipos.emplace_back(RecordType{Ns(), op.nome, {}});
            for (const P& p : op.parametros) req.members.push_back(Membro(p));
            RecordType& resp = out.tipos.emplace_back(RecordType{Ns(), op.nome + "Response", {}});
            if (op.resultado.tipo != R::Nenhum) resp.members.push_back(MembroResultado(op.nome + "Result", op.resultado));
            out.porOperacao[op.nome] = {&req, &resp};
        }
        return out;
    }();
    return e;
}

} // namespace

std::span<const OperacaoSivira> OperacoesSoap() { return TabelaSoap(); }
std::span<const OperacaoSivira> OperacoesHttp() { return TabelaHttp(); }

const OperacaoSivira* OperacaoSoap(std::string_view nome) {
    for (const OperacaoSivira& op : TabelaSoap())
        if (op.nome == nome) return &op;
    return nullptr;
}

const RecordType* Requisicao(std::string_view operacao) {
    auto& m = ElementosDasOperacoes().porOperacao;
    auto it = m.find(operacao);
    return it == m.end() ? nullptr : it->second.first;
}

const RecordType* Resposta(std::string_view operacao) {
    auto& m = ElementosDasOperacoes().porOperacao;
    auto it = m.find(operacao);
    return it == m.end() ? nullptr : it->second.second;
}

void RegistraSivira(qk::soap::ModuleRegistration& r) {
    const std::string& ns = Ns();
    r.RegisterInterface(kSoap, ns, "utf-8", "", "");
    r.RegisterDefaultSOAPAction(kSoap, ns + "/%operationName%");
    r.RegisterInvokeOptions(kSoap, int(qk::soap::InvokeOption::Document));
    // The plain-HTTP bindings: an empty SOAP action, rpc by default, and
    // marked as what they are, so that the SOAP client never calls them
    // (their parameters, the credentials included, would go in the address or a form).
    r.RegisterInterface(kHttpGet, ns, "utf-8", "", "");
    r.RegisterDefaultSOAPAction(kHttpGet, "");
    r.RegisterBinding(kHttpGet, qk::soap::Binding::HttpGet);
    r.RegisterInterface(kHttpPost, ns, "utf-8", "", "");
    r.RegisterDefaultSOAPAction(kHttpPost, "");
    r.RegisterBinding(kHttpPost, qk::soap::Binding::HttpPost);

    for (const RecordType* t : Registros()) {
        r.RegisterXSClass(t, ns, t->name);
        for (const MembroComItem& m : MembrosComNomeDeItem())
            if (m.tipo == t) r.RegisterExternalPropName(t, m.membro, t->members[size_t(t->Find(m.membro))].itemName);
        if (const RecordType* global = ElementoGlobal(*t)) r.RegisterXSClass(global, ns, t->name);
    }
    for (const ArrayRegistro& a : ArraysRegistros()) {
        r.RegisterXSInfoArray(ns, a.nome);
        if (a.elementoGlobal) r.RegisterXSInfoArray(ns, a.nome);
    }
}

qk::soap::ModuleRegistration& ModuloWSIntegracaoRavex() {
    static qk::soap::ModuleRegistration modulo("WSIntegracaoRavex");
    return modulo;
}

void RegistraWSIntegracaoRavex() {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    ModuloWSIntegracaoRavex().Initialize(RegistraSivira);
}

} // namespace qk::monitoramento
