// The registration of the trip-request contract: the port type ISMP with
// its operations, parameters, SOAP actions and options, and every model,
// against the figures the contract gives.
#include <gtest/gtest.h>

#include <map>

#include "platform/soap/registry.h"
#include "services/risk_management/ismp.h"
#include "services/risk_management/modelos.h"

namespace qk::services::risk_management {
namespace {

using qk::soap::InvokableRegistry;
using qk::soap::Kind;
using qk::soap::ModuleRegistration;
using qk::soap::RecordType;
using qk::soap::TypeRegistry;

const std::string kModelo = "ApisulLog.Integracao.Modelo";
const std::string kChamada = "ApisulLog.Integracao.Modelo.Chamada";
const std::string kRetorno = "ApisulLog.Integracao.Modelo.Retorno";

TEST(RegistroISMP, TotaisDoRegistro) {
    TypeRegistry types;
    InvokableRegistry ports;
    ModuleRegistration modulo("ApisulLogProd", types, ports);
    ASSERT_TRUE(modulo.Initialize(RegistraISMP));
    struct Caso { const char* operacao; int vezes; };
    for (const Caso& c : {Caso{"RegisterInterface", 1}, Caso{"RegisterDefaultSOAPAction", 1},
                          Caso{"RegisterInvokeOptions", 1}, Caso{"RegisterBinding", 0},
                          Caso{"RegisterMethodInfo", 12},
                          // 11 registered parameters and 12 result parts
                          Caso{"RegisterParamInfo", 23}, Caso{"RegisterXSInfo", 19},
                          // 44 models and their element forms
                          Caso{"RegisterXSClass", 88}, Caso{"RegisterExternalPropName", 29}})
        EXPECT_EQ(modulo.Count(c.operacao), c.vezes) << c.operacao;
    auto t = types.Count();
    EXPECT_EQ(t.classes, 44);
    EXPECT_EQ(t.arrays, 19);
    EXPECT_EQ(t.externalNames, 29);
    EXPECT_EQ(t.enumerations, 0);
    // A second run of the initialization does nothing.
    EXPECT_FALSE(modulo.Initialize(RegistraISMP));
    EXPECT_EQ(modulo.Count("RegisterXSClass"), 88);
}

TEST(RegistroISMP, MembrosDeCadaModelo) {
    // (members declared, of them nillable), from the contract's tables.
    const std::map<std::string, std::pair<int, int>> esperado = {
        {"BaseModeloIntegracao", {0, 0}}, {"SMPModeloIntegracao", {20, 13}}, {"MotoristaModeloIntegracao", {9, 5}},
        {"VeiculoModeloIntegracao", {26, 22}}, {"RastreadorModeloIntegracao", {6, 2}},
        {"SMPPontoModeloIntegracao", {23, 21}}, {"SMPPontoReprogramacaoModeloIntegracao", {1, 0}},
        {"SMPPontoCargaModeloIntegracao", {8, 3}}, {"SMPPontoDocumentoSMPModeloIntegracao", {4, 2}},
        {"Coordenada", {2, 0}}, {"PreSMPCarregamentoModeloIntegracao", {9, 5}},
        {"ReprogramaSMPModeloIntegracao", {4, 2}}, {"PreSMPModeloIntegracao", {11, 9}},
        {"PreSMPMotoristaModeloIntegracao", {5, 3}}, {"PreSMPVeiculoModeloIntegracao", {23, 23}},
        {"PreSMPRastreadorModeloIntegracao", {5, 2}}, {"PreSMPPontoModeloIntegracao", {20, 19}},
        {"PreSMPPontoCargaModeloIntegracao", {4, 3}}, {"BuscaSMPModeloIntegracao", {3, 0}},
        {"CancelaSMPModeloIntegracao", {2, 0}}, {"FinalizaSMPModeloIntegracao", {2, 0}},
        {"BuscaTipoCargaModeloIntegracao", {1, 1}}, {"BuscaTiposCargaModeloIntegracao", {1, 1}},
        {"BuscaSMPPlanoViagemModeloIntegracao", {1, 1}}, {"FiltroBuscaSMPPlanoViagem", {2, 0}},
        {"RetornoModelo", {2, 1}}, {"RetornoMensagemModelo", {2, 2}}, {"RetornoMensagem", {2, 1}},
        {"RetornoInsereSMP", {3, 0}}, {"RetornoBuscaSMP", {1, 1}}, {"RetornoBuscaListaSMP", {1, 1}},
        {"RetornoCancelaSMP", {1, 0}}, {"RetornoInserePontoSMP", {0, 0}}, {"RetornoFinalizaSMP", {1, 0}},
        {"RetornoBuscaTiposCarga", {1, 1}}, {"RetornoBuscaTipoCarga", {1, 1}}, {"RetornoBuscaSMPPlanoViagem", {1, 1}},
        {"RetornoAtualizaPreSMPCarregamento", {2, 0}}, {"RetornoReprogramaSMP", {3, 0}}, {"RetornoInserePreSMP", {2, 0}},
        {"TipoCargaModeloIntegracao", {2, 1}}, {"SMPResumidaModeloIntegracao", {7, 5}},
        {"SMPPlanoViagemModeloIntegracao", {17, 13}}, {"SMPPlanoViagemPontoInteresseModeloIntegracao", {5, 5}},
    };
    ASSERT_EQ(Modelos().size(), 44u);
    int membros = 0;
    for (const RecordType* t : Modelos()) {
        auto it = esperado.find(t->name);
        ASSERT_NE(it, esperado.end()) << t->name;
        int nulos = 0;
        for (const qk::soap::Member& m : t->members) {
            // Every member is optional; the nillable ones carry bits 5, the others 1.
            EXPECT_TRUE(m.options == 1 || m.options == 5) << t->name << "." << m.name;
            nulos += m.options == 5;
        }
        EXPECT_EQ(int(t->members.size()), it->second.first) << t->name;
        EXPECT_EQ(nulos, it->second.second) << t->name;
        membros += int(t->members.size());
    }
    EXPECT_EQ(membros, 246);
    // A derived model holds its base's members first.
    EXPECT_EQ(qk::soap::LayoutOf(SMPPontoReprogramacaoModeloIntegracao).entries.size(), 24u);
    EXPECT_EQ(qk::soap::LayoutOf(RetornoInsereSMP).entries.size(), 7u);
    EXPECT_EQ(qk::soap::LayoutOf(RetornoCancelaSMP).entries.size(), 3u);
}

TEST(RegistroISMP, PortTypeComSuasOperacoes) {
    RegistraApisulLogProd();
    RegistraApisulLogProd();   // once per load, whatever the calls
    EXPECT_EQ(ModuloApisulLogProd().Count("RegisterInterface"), 1);
    const qk::soap::PortType* port = InvokableRegistry::Global().Find("ISMP");
    ASSERT_TRUE(port);
    const std::string svc = NamespacesCarregados().servico;
    EXPECT_EQ(port->ns, svc);
    EXPECT_EQ(port->encoding, "utf-8");
    EXPECT_TRUE(port->Document());
    EXPECT_FALSE(port->invokeOptions & int(qk::soap::InvokeOption::Soap12));
    EXPECT_EQ(port->binding, qk::soap::Binding::Soap);
    EXPECT_EQ(port->SoapAction("InsereSMP"), svc + "ISMP/InsereSMP");
    EXPECT_EQ(port->SoapAction("BuscaSMPPlanoViagem"), svc + "ISMP/BuscaSMPPlanoViagem");

    struct Caso { const char* op; const char* param; std::string ns; const char* item; std::string retorno; };
    const Caso casos[] = {
        {"InsereSMP", "smp", kModelo, "", kRetorno},
        {"BuscaSMP", "buscaSMPModeloIntegracao", kChamada, "", kRetorno},
        {"BuscaListaSMP", nullptr, "", "", kRetorno},
        {"CancelaSMP", "cancelaSMPModeloIntegracao", kChamada, "", kRetorno},
        {"InserePontoSMP", "listPontoSMP", kModelo, "SMPPontoModeloIntegracao", kRetorno},
        {"FinalizaSMP", "finalizaSMPModeloIntegracao", kChamada, "", kRetorno},
        {"BuscaTiposCarga", "buscaTiposCargaModeloIntegracao", kChamada, "", kRetorno},
        {"BuscaTipoCarga", "buscaTipoCargaModeloIntegracao", kChamada, "", kRetorno},
        {"BuscaSMPPlanoViagem", "buscaSMPPlanoViagem", kChamada, "", kRetorno},
        {"AtualizaPreSMPCarregamento", "preSMPModeloIntegracao", kModelo, "", kRetorno},
        {"ReprogramaSMP", "reprogramacaoModeloIntegracao", kModelo, "", kRetorno},
        {"InserePreSMP", "preSMP", "ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "",
         "ApisulLog.Negocio.Integracao.Modelo.Retorno"},
    };
    ASSERT_EQ(port->methods.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        const Caso& c = casos[i];
        const qk::soap::MethodInfo& m = port->methods[i];   // slot order
        EXPECT_EQ(m.name, c.op);
        EXPECT_EQ(m.resultName, std::string(c.op) + "Result");
        EXPECT_EQ(m.options, 5) << c.op;
        ASSERT_EQ(m.params.size(), c.param ? 2u : 1u) << c.op;
        if (c.param) {
            EXPECT_EQ(m.params[0].name, c.param);
            EXPECT_EQ(m.params[0].ns, DataContract(c.ns)) << c.op;
            EXPECT_EQ(m.params[0].itemName, c.item) << c.op;
            EXPECT_EQ(m.params[0].options, 4) << c.op;
        }
        EXPECT_EQ(m.params.back().name, std::string(c.op) + "Result");
        EXPECT_EQ(m.params.back().ns, DataContract(c.retorno)) << c.op;
        EXPECT_EQ(m.params.back().options, 4) << c.op;
    }
}

TEST(RegistroISMP, ParametrosDasOperacoes) {
    // Every operation takes token first; 24 parameters in all.
    int total = 0;
    for (const qk::soap::Operation& op : ISMP().Operations()) {
        ASSERT_FALSE(op.parameters.empty());
        EXPECT_EQ(op.parameters[0].name, "token") << op.name;
        total += int(op.parameters.size());
    }
    EXPECT_EQ(ISMP().Operations().size(), 12u);
    EXPECT_EQ(total, 24);
    const RecordType* ponto = Requisicao("InserePontoSMP");
    ASSERT_TRUE(ponto);
    ASSERT_EQ(ponto->members.size(), 3u);
    EXPECT_EQ(ponto->members[0].name, "token");
    EXPECT_EQ(ponto->members[0].kind, Kind::Int);
    EXPECT_EQ(ponto->members[1].name, "listPontoSMP");
    EXPECT_EQ(ponto->members[2].name, "idSMP");
    EXPECT_EQ(ponto->members[2].kind, Kind::Long);
    // The loading update's parameter is not the pre-request.
    EXPECT_EQ(Requisicao("AtualizaPreSMPCarregamento")->members[1].record, &PreSMPCarregamentoModeloIntegracao);
    EXPECT_EQ(Requisicao("InserePreSMP")->members[1].record, &PreSMPModeloIntegracao);
}

TEST(RegistroISMP, OrdemDoRegistroEFormasDeElemento) {
    TypeRegistry types;
    InvokableRegistry ports;
    ModuleRegistration modulo("ApisulLogProd", types, ports);
    modulo.Initialize(RegistraISMP);
    const auto& log = modulo.Log();
    const std::string svc = NamespacesCarregados().servico;
    ASSERT_GT(log.size(), 40u);
    EXPECT_EQ(log[0].Text(), "RegisterInterface(ISMP, " + svc + ", utf-8, , )");
    EXPECT_EQ(log[1].Text(), "RegisterDefaultSOAPAction(ISMP, " + svc + "ISMP/%operationName%)");
    EXPECT_EQ(log[2].Text(), "RegisterInvokeOptions(ISMP, 1)");
    EXPECT_EQ(log[3].Text(), "RegisterMethodInfo(ISMP, InsereSMP, , InsereSMPResult, 5)");
    EXPECT_EQ(log[4].Text(), "RegisterParamInfo(ISMP, InsereSMP, smp, , " + DataContract(kModelo) + ", , 4)");
    EXPECT_EQ(log[5].Text(), "RegisterParamInfo(ISMP, InsereSMP, InsereSMPResult, , " + DataContract(kRetorno) + ", , 4)");
    // BuscaListaSMP registers its return element and result part only.
    EXPECT_EQ(log[9].Text(), "RegisterMethodInfo(ISMP, BuscaListaSMP, , BuscaListaSMPResult, 5)");
    EXPECT_EQ(log[10].operation, "RegisterParamInfo");
    EXPECT_EQ(log[11].operation, "RegisterMethodInfo");
    // After the port type (3 + 12 + 23 entries), the arrays, then each model.
    EXPECT_EQ(log[38].Text(), "RegisterXSInfo(" + DataContract(kModelo) + ", ArrayOfMotoristaModeloIntegracao)");
    EXPECT_EQ(log[57].Text(), "RegisterXSClass(" + DataContract(kModelo) + ", BaseModeloIntegracao)");
    EXPECT_EQ(log[58].Text(), "RegisterXSClass(" + DataContract(kModelo) + ", BaseModeloIntegracao)");
    EXPECT_EQ(log[59].Text(), "RegisterXSClass(" + DataContract(kModelo) + ", SMPModeloIntegracao)");
    EXPECT_EQ(log[60].Text(), "RegisterExternalPropName(SMPModeloIntegracao, Motoristas, MotoristaModeloIntegracao)");
    EXPECT_EQ(log[63].Text(), "RegisterExternalPropName(SMPModeloIntegracao, Veiculos, VeiculoModeloIntegracao)");
    EXPECT_EQ(log[64].Text(), "RegisterXSClass(" + DataContract(kModelo) + ", SMPModeloIntegracao)");
    EXPECT_EQ(log.size(), 38u + 19u + 88u + 29u);
    // A lookup by name yields the model, registered before its element form.
    EXPECT_EQ(types.FindClass(SMPModeloIntegracao.ns, "SMPModeloIntegracao"), &SMPModeloIntegracao);
    EXPECT_EQ(types.ClassRegistrations(SMPModeloIntegracao.ns, "SMPModeloIntegracao"), 2);
    const RecordType* elemento = ElementoDe(SMPModeloIntegracao);
    ASSERT_TRUE(elemento);
    EXPECT_NE(elemento, &SMPModeloIntegracao);
    EXPECT_EQ(elemento->base, &SMPModeloIntegracao);
    EXPECT_TRUE(elemento->members.empty());
    EXPECT_EQ(elemento->name, "SMPModeloIntegracao");
    EXPECT_EQ(types.ExternalPropName(&SMPPontoDocumentoSMPModeloIntegracao, "ListDocumentoSMP"),
              "SMPPontoDocumentoSMPModeloIntegracao");
}

} // namespace
} // namespace qk::services::risk_management
