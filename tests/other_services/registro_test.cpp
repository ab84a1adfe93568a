// What loading the library registers for the four text-only services: each
// module's steps, once; the bindings; the operations with their parameters.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/soap/registry.h"
#include "services/other/contratos.h"
#include "services/other/registro.h"

namespace qk::services::other {
namespace {

using qk::soap::Kind;

std::vector<std::string> Textos(const qk::soap::ModuleRegistration& m) {
    std::vector<std::string> out;
    for (const auto& e : m.Log()) out.push_back(e.Text());
    return out;
}

TEST(RegistroServicos, PassosDeCadaModuloUmaVez) {
    RegistraServicos();
    RegistraServicos();
    const std::string svc = NamespacesCarregados().servico;
    const std::string ras = NamespacesCarregados().rastreabilidade;
    EXPECT_EQ(Textos(RegistroRoteirizacao()), (std::vector<std::string>{
        "RegisterInterface(VisiLog_Rotas_PRO_WSSoap, " + svc + ", utf-8, , )",
        "RegisterDefaultSOAPAction(VisiLog_Rotas_PRO_WSSoap, " + svc + "%operationName%)",
        "RegisterInvokeOptions(VisiLog_Rotas_PRO_WSSoap, 1)",
    }));
    EXPECT_EQ(Textos(RegistroAverbacao()), (std::vector<std::string>{
        "RegisterInterface(ATMWebSvrPortType, urn:ATMWebSvr, ISO-8859-1, , )",
        "RegisterDefaultSOAPAction(ATMWebSvrPortType, urn:ATMWebSvr#%operationName%)",
    }));
    EXPECT_EQ(Textos(RegistroRastreabilidade()), (std::vector<std::string>{
        "RegisterInterface(LeitorCarnesWS, " + ras + ", UTF-8, , )",
        "RegisterDefaultSOAPAction(LeitorCarnesWS, )",
        "RegisterInvokeOptions(LeitorCarnesWS, 1)",
    }));
    EXPECT_EQ(Textos(RegistroConsultaNFe()), (std::vector<std::string>{
        "RegisterInterface(InvoiceCareServicesSoap, " + svc + ", utf-8, , )",
        "RegisterDefaultSOAPAction(InvoiceCareServicesSoap, " + svc + "%operationName%)",
        "RegisterInvokeOptions(InvoiceCareServicesSoap, 1)",
        "RegisterXSInfo(" + svc + ", ObterDadosNFeResult)",
        "RegisterXSInfo(" + svc + ", ObterListagemNFeResult)",
    }));
    auto& types = qk::soap::TypeRegistry::Global();
    EXPECT_EQ(types.FindSimple(svc, "ObterDadosNFeResult"), Kind::String);
    EXPECT_EQ(types.FindSimple(svc, "ObterListagemNFeResult"), Kind::String);
}

TEST(RegistroServicos, LigacoesEAcoes) {
    RegistraServicos();
    const std::string svc = NamespacesCarregados().servico;
    struct Caso { const char* porta; const char* encoding; bool documento; const char* operacao; std::string acao; };
    const Caso casos[] = {
        {"VisiLog_Rotas_PRO_WSSoap", "utf-8", true, "getRotas", svc + "getRotas"},
        {"ATMWebSvrPortType", "ISO-8859-1", false, "averbaCTe", "urn:ATMWebSvr#averbaCTe"},
        {"ATMWebSvrPortType", "ISO-8859-1", false, "averbaCTe20", "urn:ATMWebSvr#averbaCTe20"},
        {"LeitorCarnesWS", "UTF-8", true, "xml", ""},
        {"InvoiceCareServicesSoap", "utf-8", true, "ObterListagemNFe", svc + "ObterListagemNFe"},
    };
    for (const Caso& c : casos) {
        const qk::soap::PortType* p = qk::soap::InvokableRegistry::Global().Find(c.porta);
        ASSERT_TRUE(p) << c.porta;
        EXPECT_EQ(p->encoding, c.encoding) << c.porta;
        EXPECT_EQ(p->Document(), c.documento) << c.porta;
        EXPECT_EQ(p->SoapAction(c.operacao), c.acao) << c.porta;
        EXPECT_TRUE(p->methods.empty()) << c.porta;
    }
    EXPECT_EQ(svc, "http://tempuri.org/");
}

std::string Nomes(const qk::soap::Operation& op) {
    std::string out;
    for (const auto& p : op.parameters) out += (out.empty() ? "" : " ") + p.name;
    return out;
}

TEST(RegistroServicos, OperacoesEParametros) {
    struct Caso { const qk::soap::PortContract* c; int slot; const char* nome; std::string parametros; };
    const std::string atm = "usuario senha codatm";
    const std::string campos =
        "Serie Numero UFOrigem UFDestino Urbano TipoMercadoria ValorMercadoria Placa CodigoLiberacao CPFMotorista "
        "CNPJEmissor OCD IC RI TranspProprio DataEmissao TipoDocto TipoTransporte TipoMovimento TaxaRCFDC "
        "PercursoComplementar PercursoComplementarTransporte PercursoComplementarUFOrigem "
        "PercursoComplementarUFDestino RGMotorista Ramo Filial Rastreado Escolta Observacoes ValorContainner "
        "ValorAcessorios MeiosProprios DataEmbarque ValorFrete ValorDespesas ValorImpostos ValorLucrosEsperados "
        "ValorAvarias CodigoDaMercadoria HoraEmbarque CEPOrigem CEPDestino CNPJDDR MercadoriaNova TipoDeViagem";
    const Caso casos[] = {
        {&ContratoRoteirizacao(), 1, "getRotas", "SeacAut Lote status codRota date"},
        {&ContratoRoteirizacao(), 2, "deletePedidosLote", "SeacAut Lote Justificativa"},
        {&ContratoRoteirizacao(), 3, "getRotasPer", "SeacAut Lote status codRota dateI dateF"},
        {&ContratoAverbacao(), 1, "averbaCTe", atm + " xmlCTe"},
        {&ContratoAverbacao(), 2, "averbaCTe20", atm + " xmlCTe"},
        {&ContratoAverbacao(), 3, "averbaNFe", atm + " xmlNFe"},
        {&ContratoAverbacao(), 4, "averbaNFe20", atm + " xmlNFe"},
        {&ContratoAverbacao(), 5, "averbaATM", atm + " " + campos},
        {&ContratoAverbacao(), 6, "listaErros", atm},
        {&ContratoAverbacao(), 7, "AddBackMail",
         atm + " aplicacao assunto remetentes destinatarios corpo chave chaveresp"},
        {&ContratoRastreabilidade(), 1, "xml", "xml codigoEmpresa senha"},
        {&ContratoConsultaNFe(), 1, "ObterDadosNFe", "userName Password chaveNFe"},
        {&ContratoConsultaNFe(), 2, "ObterListagemNFe", "userName Password tipoNfe PeriodoMesAno"},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(k.c->Slot(k.nome), k.slot) << k.nome;
        const qk::soap::Operation* op = k.c->Find(k.nome);
        ASSERT_TRUE(op) << k.nome;
        EXPECT_EQ(Nomes(*op), k.parametros) << k.nome;
        ASSERT_TRUE(op->result) << k.nome;
        EXPECT_EQ(op->result->kind, Kind::String) << k.nome;
        for (const auto& p : op->parameters) {
            EXPECT_EQ(p.kind, p.name == "tipoNfe" ? Kind::Int : Kind::String) << k.nome << "." << p.name;
            EXPECT_EQ(p.direction, qk::soap::Direction::In);
        }
    }
    EXPECT_EQ(ContratoAverbacao().Find("averbaATM")->parameters.size(), 49u);
    EXPECT_EQ(ContratoRoteirizacao().Operations().size(), 3u);
    EXPECT_EQ(ContratoAverbacao().Operations().size(), 7u);
    EXPECT_EQ(ContratoRastreabilidade().Operations().size(), 1u);
    EXPECT_EQ(ContratoConsultaNFe().Operations().size(), 2u);
    // Every operation of these services carries a credential or an account code.
    for (const qk::soap::PortContract* c :
         {&ContratoRoteirizacao(), &ContratoAverbacao(), &ContratoRastreabilidade(), &ContratoConsultaNFe()})
        for (const auto& op : c->Operations()) EXPECT_TRUE(c->CarriesCredentials(op.name)) << op.name;
}

TEST(RegistroServicos, NamespacesNasConfiguracoes) {
    auto padrao = LeNamespaces([](const std::string&, const std::string& d) { return d; });
    EXPECT_EQ(padrao.servico, "http://tempuri.org/");
    EXPECT_EQ(padrao.rastreabilidade, "http://rastreabilidade.quirmak.local/");
    auto n = LeNamespaces([](const std::string& k, const std::string& d) -> std::string {
        if (k == "soap/service_namespace") return "http://svc.exemplo";
        if (k == "soap/traceability_namespace") return "http://carnes.exemplo/ws";
        return d;
    });
    EXPECT_EQ(n.servico, "http://svc.exemplo/");
    EXPECT_EQ(n.rastreabilidade, "http://carnes.exemplo/ws");
}

} // namespace
} // namespace qk::services::other
