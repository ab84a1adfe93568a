/*
 * Describes the SOAP operations of the trip-monitoring service as data tables and passes them,
 * with the record and array types, to a module registration. The SOAP table is the single source:
 * the two plain-HTTP tables are derived from it by dropping operations and turning parameters into
 * text, so a change to the SOAP list also changes them. Each port contract is a static inside its
 * function, built on the first call and shared by reference afterwards. Registration walks the
 * three ports first, then the record types, then the arrays.
 */
#include "services/trip_monitoring/sivira.h"

#include "services/trip_monitoring/namespaces.h"
#include "services/trip_monitoring/registros.h"

namespace qk::services::trip_monitoring {
namespace {

using qk::soap::Kind;
using qk::soap::Operation;
using qk::soap::Parameter;
using qk::soap::RecordType;

// The record type is kept as a pointer, so it must outlive the port contract that ends up holding
// the parameter; the callers here pass the namespace's global record types. Fields not set here
// keep the defaults of Parameter.
Parameter Valor(std::string nome, Kind kind, const RecordType* registro = nullptr) {
    Parameter p;
    p.name = std::move(nome);
    p.kind = kind;
    p.record = registro;
    return p;
}
Parameter Texto(std::string n) { return Valor(std::move(n), Kind::String); }
Parameter Inteiro(std::string n) { return Valor(std::move(n), Kind::Int); }
Parameter Logico(std::string n) { return Valor(std::move(n), Kind::Boolean); }
Parameter DataHora(std::string n) { return Valor(std::move(n), Kind::DateTime); }
// A record parameter without a record is not sent at all: nothing half-made reaches the service.
Parameter Reg(std::string n, const RecordType& t) { return Valor(std::move(n), Kind::Record, &t); }

// A null tipo means that the operation returns nothing, and Op then ignores lista. This is how
// Nada() leaves GravarLog without a result.
struct Resultado {
    const RecordType* tipo = nullptr;   // the record type, or the item type of a list
    bool lista = false;
};
Resultado Tipo(const RecordType& t) { return {&t}; }
// Takes the type of one item, not of the array: Op turns Lista(Anomalia) into a RecordArray
// parameter whose record is Anomalia.
Resultado Lista(const RecordType& item) { return {&item, true}; }
Resultado Nada() { return {}; }

// Login and Senha, then the operation's own parameters; the result, optional.
Operation Op(std::string nome, std::vector<Parameter> proprios, Resultado r) {
    // nome is copied here and not moved, because the result's name is built from it below.
    Operation op{nome, {Texto("Login"), Texto("Senha")}, std::nullopt};
    // Appending keeps the caller's order behind the two credentials, and that order is the member
    // order of the request element.
    for (Parameter& p : proprios) op.parameters.push_back(std::move(p));
    if (r.tipo) {
        // The element is named after the operation, not after its type: sgrImportarProgramacao
        // returns the type sgrAdicionarProgramacaoResult in an element called
        // "sgrImportarProgramacaoResult".
        Parameter resultado = Valor(nome + "Result", r.lista ? Kind::RecordArray : Kind::Record, r.tipo);
        resultado.direction = qk::soap::Direction::Out;
        resultado.options = qk::soap::kOptional;
        // The items of a list take the name of their own record type, since the list has no member
        // table that could name them.
        if (r.lista) resultado.itemName = r.tipo->name;
        op.result = std::move(resultado);
    }
    return op;
}

// The order of this list is the order of the SOAP port and, through OperacoesHttp, of both HTTP
// ports. An operation added here without a record parameter also appears in those two unless it is
// excluded there by name.
std::vector<Operation> OperacoesSoap() {
    return {
        Op("sgrImportarProgramacao", {Texto("CNPJUnidade"), Inteiro("IdUnidade"), Reg("programacao", programacao)},
           Tipo(sgrAdicionarProgramacaoResult)),
        Op("sgrAdicionarProgramacao", {Texto("CNPJUnidade"), Inteiro("IdUnidade"), Reg("programacao", programacao)},
           Tipo(sgrAdicionarProgramacaoResult)),
        Op("sgrCancelaProgramacao", {Texto("CNPJUnidade"), Inteiro("IdUnidade"), Texto("cdProgramacao"),
                                     Texto("cdMotivoCancelaProg"), Texto("dsDetalhamentoCancela"), Texto("dsEmail")},
           Tipo(sgrCancelaProgramacaoResult)),
        Op("sgrEditarProgramacao", {Texto("CNPJUnidade"), Inteiro("IdUnidade"), Reg("programacao", programacao)},
           Tipo(sgrEditarProgramacaoResult)),
        Op("sgrRetornaReservasCliente", {Texto("CNPJUnidade"), Inteiro("IdUnidade"), DataHora("dtInicial"),
                                         DataHora("dtFinal")},
           Tipo(sgrRetornaReservasClienteResult)),
        Op("Autenticar", {}, Tipo(Retorno)),
        Op("ImportarViagem", {Reg("Viagem", WSIntegracaoRavex_Viagem)}, Tipo(Retorno)),
        Op("ImportarVendedor", {Reg("Vendedor", WSIntegracaoRavex_Pessoa)}, Tipo(Retorno)),
        Op("ImportarGerente", {Reg("Gerente", WSIntegracaoRavex_Pessoa)}, Tipo(Retorno)),
        Op("ImportarSupervisor", {Reg("Supervisor", WSIntegracaoRavex_Pessoa)}, Tipo(Retorno)),
        Op("ImportarPromotor", {Reg("Promotor", WSIntegracaoRavex_Pessoa)}, Tipo(Retorno)),
        Op("ImportarMotorista", {Reg("Motorista", WSIntegracaoRavex_Motorista)}, Tipo(Retorno)),
        Op("GravarLog", {Texto("Texto"), Texto("Arquivo")}, Nada()),
        Op("ImportarCliente", {Reg("Cliente", WSIntegracaoRavex_Cliente)}, Tipo(Retorno)),
        Op("ImportarTransportadora", {Reg("Transportadora", Transportadora)}, Tipo(Retorno)),
        Op("ImportarProduto", {Reg("Produto", WSIntegracaoRavex_Produto)}, Tipo(Retorno)),
        Op("RetornarViagemDevolucao", {Texto("CNPJEmissor"), Logico("viagemFechadas"), Logico("viagensCanceladas"),
                                       Inteiro("periodoHoras")},
           Lista(RetornoDevolucao)),
        Op("CancelarViagem", {Inteiro("IdViagem"), Texto("Identificador"), Texto("Cnpj"), Texto("Anomalia")},
           Tipo(Retorno)),
        Op("ConsultaIndicadores", {Inteiro("IdUnidade"), Texto("TipoRetorno"), Texto("CNPJTransportadora"),
                                   DataHora("InicioPeriodo"), DataHora("FimPeriodo")},
           Lista(Indicadores)),
        Op("ImportarRoteiroViagem", {Reg("Roteiro", RoteiroViagem)}, Tipo(Retorno)),
        Op("RetornarAnomalias", {Texto("CNPJEmissor"), Logico("viagemFechadas"), Logico("viagensCanceladas"),
                                 Inteiro("periodoHoras")},
           Lista(Anomalia)),
        Op("RetornarNFsEntregues", {Texto("CNPJEmissor"), Logico("viagemFechadas"), Inteiro("periodoHoras")},
           Lista(NotaEntregue)),
        Op("RetornarStatusVeiculo", {Texto("Placa")}, Tipo(StatusVeiculo)),
        Op("ConsultarPlacaDisponivel", {Texto("Placa")}, Tipo(StatusVeiculo)),
        Op("ImportarViagemFaturada", {Reg("Viagem", WSIntegracaoRavex_Viagem)}, Tipo(Retorno)),
        Op("ImportarViagemPlanejada", {Reg("ViagemPlanejada", ViagemPlanejada)}, Tipo(Retorno)),
        Op("CancelarViagemPlanejada", {Inteiro("IdViagem"), Texto("Identificador"), Texto("Anomalia")},
           Tipo(Retorno)),
    };
}

// The SOAP operations that take no record, ConsultaIndicadores apart, in
// the same order and with the same names; every parameter is text, and a
// result is the global element of its type's name.
std::vector<Operation> OperacoesHttp() {
    std::vector<Operation> out;
    for (const Operation& op : PortaSoap().Operations()) {
        bool registro = false;
        // Only the parameters are searched, so an operation that returns a record stays in:
        // Autenticar takes just text and returns Retorno.
        for (const Parameter& p : op.parameters) registro = registro || p.kind == Kind::Record;
        if (registro || op.name == "ConsultaIndicadores") continue;
        // The result is copied whole, with its name, direction and options; only its record type
        // is exchanged below.
        Operation http{op.name, {}, op.result};
        // The kind is dropped and the name kept, so the integer IdUnidade becomes a text parameter
        // IdUnidade.
        for (const Parameter& p : op.parameters) http.parameters.push_back(Texto(p.name));
        // List results keep their item type. ElementoGlobal gives nullptr for a type without a
        // global element, so a new operation that reaches this line needs a result type that has
        // one, as Retorno and StatusVeiculo do.
        if (http.result && http.result->kind == Kind::Record) http.result->record = ElementoGlobal(*op.result->record);
        out.push_back(std::move(http));
    }
    return out;
}

// A plain-HTTP binding: an empty SOAP action, rpc by default, and marked as
// what it is, so that the SOAP client never calls it (its parameters, the
// credentials included, would go in the address or a form).
qk::soap::PortOptions Http(qk::soap::Binding ligacao) { return {.soapAction = "", .binding = ligacao}; }

} // namespace

const qk::soap::PortContract& PortaSoap() {
    // The placeholder in the action leaves one pattern for the whole port instead of an action for
    // each operation.
    static const qk::soap::PortContract porta(kSoap, Ns(), OperacoesSoap(),
                                              {.soapAction = Ns() + "/%operationName%", .document = true});
    return porta;
}

const qk::soap::PortContract& PortaHttpGet() {
    // Each HTTP port gets its own freshly derived table; the GET and POST contracts differ only in
    // name and binding.
    static const qk::soap::PortContract porta(kHttpGet, Ns(), OperacoesHttp(), Http(qk::soap::Binding::HttpGet));
    return porta;
}

const qk::soap::PortContract& PortaHttpPost() {
    static const qk::soap::PortContract porta(kHttpPost, Ns(), OperacoesHttp(), Http(qk::soap::Binding::HttpPost));
    return porta;
}

// Looks in the SOAP port only, so the text-only parameter lists of the HTTP ports cannot be
// reached through Requisicao or Resposta.
const RecordType* Requisicao(std::string_view operacao) { return PortaSoap().Request(operacao); }
const RecordType* Resposta(std::string_view operacao) { return PortaSoap().Response(operacao); }

void RegistraSivira(qk::soap::ModuleRegistration& r) {
    for (const qk::soap::PortContract* porta : {&PortaSoap(), &PortaHttpGet(), &PortaHttpPost()})
        qk::soap::RegisterPort(*porta, r);
    for (const RecordType* t : Registros()) {
        // Only some of the array members register the name of their items.
        auto comNome = [t](const qk::soap::Member& m) {
            // Both the type and the member name must match: a member of the same name in another
            // record type does not register its item name.
            for (const MembroComItem& c : MembrosComNomeDeItem())
                if (c.tipo == t && m.name == c.membro) return true;
            return false;
        };
        r.RegisterRecordType(*t, ElementoGlobal(*t), comNome);
    }
    for (const ArrayRegistro& a : ArraysRegistros()) {
        r.RegisterXSInfoArray(Ns(), a.nome);
        // The second, identical call is deliberate: the name stands for an array type and for a
        // global element, and each is registered.
        if (a.elementoGlobal) r.RegisterXSInfoArray(Ns(), a.nome);
    }
}

qk::soap::ModuleRegistration& ModuloWSIntegracaoRavex() {
    // One module object for the whole process, so that repeated calls of RegistraWSIntegracaoRavex
    // reach the same Initialize state.
    static qk::soap::ModuleRegistration modulo("WSIntegracaoRavex");
    return modulo;
}

void RegistraWSIntegracaoRavex() { ModuloWSIntegracaoRavex().Initialize(RegistraSivira); }

} // namespace qk::services::trip_monitoring
