/*
 * Describes four outside services as static contracts for the SOAP layer. Small helpers build the
 * parameters and operations, and each contract function assembles them once, on first use, and
 * then returns the same object. Three of the contracts take their namespace from the settings,
 * which NamespacesCarregados reads once, so a setting changed after that has no effect; the
 * endorsement contract uses a fixed namespace.
 */
#include "services/other/contratos.h"

#include "frame/settings.h"

namespace qk::services::other {
namespace {

using qk::soap::Direction;
using qk::soap::Kind;
using qk::soap::Operation;
using qk::soap::Parameter;
using qk::soap::PortContract;

Parameter Texto(std::string nome) { return {std::move(nome), Kind::String}; }
// The same kind as Texto with the credential flag set, so a secret built with Texto would go
// unmarked.
Parameter Credencial(std::string nome) {
    Parameter p{std::move(nome), Kind::String};
    p.credential = true;
    return p;
}
// A text result: absent or nil is no result.
Parameter Resultado(std::string nome, int extra = 0) {
    return {std::move(nome), Kind::String, Direction::Out, nullptr, qk::soap::kOptional | qk::soap::kNillable | extra};
}
// Takes the leading parameters by value and appends the names after them as plain text: SeacAut
// with Lote and Justificativa gives SeacAut, Lote, Justificativa.
std::vector<Parameter> Textos(std::vector<Parameter> primeiros, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes) primeiros.push_back(Texto(n));
    return primeiros;
}

// The .NET-hosted services name their result element after the operation.
Operation Documento(std::string nome, std::vector<Parameter> parametros) {
    // Built before the return moves nome away: "getRotas" gives "getRotasResult".
    std::string resultado = nome + "Result";
    return {std::move(nome), std::move(parametros), Resultado(std::move(resultado))};
}

// The endorsement service reads its result by position; "return" is only a name.
Operation Rpc(std::string nome, std::vector<Parameter> parametros) {
    return {std::move(nome), std::move(parametros), Resultado("return")};
}

// Returns a fresh list each time, since the callers append to it or move it into an operation. The
// three account values lead every endorsement operation and are all marked as credentials.
std::vector<Parameter> ContaATM() { return {Credencial("usuario"), Credencial("senha"), Credencial("codatm")}; }

// The .NET-hosted services: document/literal, the SOAP action their namespace and the operation.
qk::soap::PortOptions DotNet(const std::string& ns) {
    // The operation follows the namespace with nothing between them, so ns must bring its own
    // separator: "urn:x/" and getRotas make "urn:x/getRotas".
    return {.soapAction = ns + "%operationName%", .document = true};
}

} // namespace

// The order here is the order of averbaATM's parameters. A 47th name fails to compile, but a
// removed one leaves a null pointer at the end, which Texto cannot turn into a string, so the size
// must change with the list, here and in the header.
const char* const kCamposAverbaATM[46] = {
    "Serie", "Numero", "UFOrigem", "UFDestino", "Urbano", "TipoMercadoria", "ValorMercadoria", "Placa",
    "CodigoLiberacao", "CPFMotorista", "CNPJEmissor", "OCD", "IC", "RI", "TranspProprio", "DataEmissao",
    "TipoDocto", "TipoTransporte", "TipoMovimento", "TaxaRCFDC", "PercursoComplementar",
    "PercursoComplementarTransporte", "PercursoComplementarUFOrigem", "PercursoComplementarUFDestino",
    "RGMotorista", "Ramo", "Filial", "Rastreado", "Escolta", "Observacoes", "ValorContainner", "ValorAcessorios",
    "MeiosProprios", "DataEmbarque", "ValorFrete", "ValorDespesas", "ValorImpostos", "ValorLucrosEsperados",
    "ValorAvarias", "CodigoDaMercadoria", "HoraEmbarque", "CEPOrigem", "CEPDestino", "CNPJDDR", "MercadoriaNova",
    "TipoDeViagem",
};

// The service namespace gains a final slash when it lacks one, because DotNet appends the
// operation straight to it: "urn:x" becomes "urn:x/", while an empty value stays empty. The
// traceability namespace is kept as read.
Namespaces LeNamespaces(const qk::soap::SettingReader& setting) {
    Namespaces n;
    n.servico = setting("soap/service_namespace", "http://tempuri.org/");
    // The same key as the transport-management contract's, read the same way.
    if (!n.servico.empty() && n.servico.back() != '/') n.servico += '/';
    n.rastreabilidade = setting("soap/traceability_namespace", "http://rastreabilidade.quirmak.local/");
    return n;
}

const Namespaces& NamespacesCarregados() {
    static const Namespaces n =
        LeNamespaces([](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); });
    return n;
}

// Each operation opens with SeacAut, its one credential. getRotas takes a single date, where
// getRotasPer takes the pair dateI and dateF.
const PortContract& ContratoRoteirizacao() {
    const std::string& ns = NamespacesCarregados().servico;
    static const PortContract c(kRoteirizacao, ns, {
        Documento("getRotas", Textos({Credencial("SeacAut")}, {"Lote", "status", "codRota", "date"})),
        Documento("deletePedidosLote", Textos({Credencial("SeacAut")}, {"Lote", "Justificativa"})),
        Documento("getRotasPer", Textos({Credencial("SeacAut")}, {"Lote", "status", "codRota", "dateI", "dateF"})),
    }, DotNet(ns));
    return c;
}

const PortContract& ContratoAverbacao() {
    // A lambda builds this contract because averbaATM's list needs a loop: 3 account parameters
    // and 46 document fields make 49. It runs once, when the static is initialised.
    static const PortContract c = [] {
        std::vector<Parameter> atm = ContaATM();
        for (const char* campo : kCamposAverbaATM) atm.push_back(Texto(campo));
        // The CTe and NFe operations come in pairs, with and without the ending 20, that take the
        // same parameters and differ in name alone.
        return PortContract(kAverbacao, kNamespaceAverbacao, {
            Rpc("averbaCTe", Textos(ContaATM(), {"xmlCTe"})),
            Rpc("averbaCTe20", Textos(ContaATM(), {"xmlCTe"})),
            Rpc("averbaNFe", Textos(ContaATM(), {"xmlNFe"})),
            Rpc("averbaNFe20", Textos(ContaATM(), {"xmlNFe"})),
            Rpc("averbaATM", std::move(atm)),
            Rpc("listaErros", ContaATM()),
            Rpc("AddBackMail", Textos(ContaATM(), {"aplicacao", "assunto", "remetentes", "destinatarios", "corpo",
                                                   "chave", "chaveresp"})),
        }, {.encoding = "ISO-8859-1", .soapAction = std::string(kNamespaceAverbacao) + "#%operationName%"});
    }();
    return c;
}

// The sole user of Resultado's extra argument, which adds kUnqualified to the optional and
// nillable flags.
const PortContract& ContratoRastreabilidade() {
    // A Java-hosted service: its reply holds the result as an unqualified "return".
    static const PortContract c(kRastreabilidade, NamespacesCarregados().rastreabilidade, {
        Operation{"xml", {Texto("xml"), Texto("codigoEmpresa"), Credencial("senha")},
                  Resultado("return", qk::soap::kUnqualified)},
    }, {.encoding = "UTF-8", .soapAction = "", .document = true});
    return c;
}

// tipoNfe is the one integer parameter among the four services, so it is built directly instead of
// with Texto.
const PortContract& ContratoConsultaNFe() {
    const std::string& ns = NamespacesCarregados().servico;
    static const PortContract c(kConsultaNFe, ns, {
        Documento("ObterDadosNFe", {Credencial("userName"), Credencial("Password"), Texto("chaveNFe")}),
        Documento("ObterListagemNFe", {Credencial("userName"), Credencial("Password"),
                                       Parameter{"tipoNfe", Kind::Int}, Texto("PeriodoMesAno")}),
    }, DotNet(ns));
    return c;
}

} // namespace qk::services::other
