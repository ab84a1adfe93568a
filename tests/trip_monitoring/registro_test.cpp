// The registration of the trip-monitoring contract: the SOAP port type and
// its two plain-HTTP bindings, and every record and array type, against the
// figures the contract gives.
#include <gtest/gtest.h>

#include <map>

#include "platform/soap/registry.h"
#include "services/trip_monitoring/registros.h"
#include "services/trip_monitoring/sivira.h"

namespace qk::services::trip_monitoring {
namespace {

using qk::soap::InvokableRegistry;
using qk::soap::Kind;
using qk::soap::ModuleRegistration;
using qk::soap::RecordType;
using qk::soap::TypeRegistry;

// The two registries are local, so the counts cover just this one run of RegistraSivira and don't
// depend on what other tests put in the global registries.
TEST(RegistroSivira, TotaisDoRegistro) {
    TypeRegistry types;
    InvokableRegistry ports;
    ModuleRegistration modulo("WSIntegracaoRavex", types, ports);
    ASSERT_TRUE(modulo.Initialize(RegistraSivira));
    struct Caso { const char* operacao; int vezes; };
    // Each line pairs a registration call with the number of times it must have been made. The two
    // zeros matter as much as the rest: methods and parameters are not registered one by one.
    for (const Caso& c : {Caso{"RegisterInterface", 3}, Caso{"RegisterDefaultSOAPAction", 3},
                          Caso{"RegisterInvokeOptions", 1}, Caso{"RegisterBinding", 2},
                          Caso{"RegisterMethodInfo", 0}, Caso{"RegisterParamInfo", 0},
                          // 30 record types and the 4 global elements
                          Caso{"RegisterXSClass", 34},
                          // 13 array types, 3 of them twice (type and global element)
                          Caso{"RegisterXSInfo", 16}, Caso{"RegisterExternalPropName", 6}})
        EXPECT_EQ(modulo.Count(c.operacao), c.vezes) << c.operacao;
    // CountIn gives 30 classes although 34 class registrations were made, and 13 arrays against
    // 16. A name registered a second time for its global element does not add to these totals.
    auto t = types.CountIn(Ns());
    EXPECT_EQ(t.classes, 30);
    EXPECT_EQ(t.arrays, 13);
    EXPECT_EQ(types.Count().externalNames, 6);
    // These four names are shared by a type and a global element. A lookup by name must return the
    // type, recognised by its null base; an element has the type as its base.
    for (const char* nome : {"Retorno", "StatusVeiculo", "sgrCancelaProgramacaoResult", "sgrRetornaReservasClienteResult"}) {
        EXPECT_EQ(types.ClassRegistrations(Ns(), nome), 2) << nome;
        const RecordType* achado = types.FindClass(Ns(), nome);
        ASSERT_TRUE(achado) << nome;
        EXPECT_EQ(achado->base, nullptr) << nome << ": the type is registered before its element";
    }
    // The three arrays that are also global elements account for the step from 13 to 16
    // registrations. ArrayOfIndicadores, checked next, stands for the arrays registered once.
    for (const char* nome : {"ArrayOfAnomalia", "ArrayOfNotaEntregue", "ArrayOfRetornoDevolucao"})
        EXPECT_EQ(types.ArrayRegistrations(Ns(), nome), 2) << nome;
    EXPECT_EQ(types.ArrayRegistrations(Ns(), "ArrayOfIndicadores"), 1);
    EXPECT_EQ(types.ClassRegistrations(Ns(), "Viagem"), 1);
    // The three array members that register no item name.
    EXPECT_EQ(types.ExternalPropName(&WSIntegracaoRavex_Viagem, "Entregas"), "");
    EXPECT_EQ(types.ExternalPropName(&Entrega, "NotasFiscais"), "");
    EXPECT_EQ(types.ExternalPropName(&WSIntegracaoRavex_NotaFiscal, "Itens"), "");
    EXPECT_EQ(types.ExternalPropName(&ViagemPlanejada, "Entregas"), "EntregaPlanejada");
    // A second Initialize on the same module returns false instead of registering everything
    // again.
    EXPECT_FALSE(modulo.Initialize(RegistraSivira));
}

TEST(RegistroSivira, MembrosDeCadaRegistro) {
    // (members, of them nillable), from the contract's tables.
    const std::map<std::string, std::pair<int, int>> esperado = {
        {"sgrAdicionarProgramacaoResult", {3, 0}}, {"sgrEditarProgramacaoResult", {3, 0}}, {"ReturnDataset", {1, 0}},
        {"sgrCancelaProgramacaoResult", {2, 0}}, {"sgrRetornaReservasClienteResult", {1, 0}},
        {"sgrRetornaReservasCliente", {1, 0}}, {"Table1", {24, 0}}, {"programacao", {9, 1}},
        {"DestinatarioProgramacao", {9, 1}}, {"Retorno", {3, 0}}, {"StatusVeiculo", {3, 0}}, {"Viagem", {32, 13}},
        {"Entrega", {21, 6}}, {"NotaFiscal", {37, 7}}, {"Item", {15, 2}}, {"ViagemPlanejada", {24, 5}},
        {"EntregaPlanejada", {14, 0}}, {"RoteiroViagem", {4, 0}}, {"CoordenadaRoteiro", {3, 0}}, {"Pessoa", {6, 0}},
        {"Motorista", {24, 5}}, {"Cliente", {10, 0}}, {"Transportadora", {20, 0}}, {"Produto", {7, 3}},
        {"RetornoDevolucao", {10, 0}}, {"ItemDevolucao", {8, 5}}, {"Anomalia", {21, 0}}, {"ItemAnomalia", {12, 3}},
        {"NotaEntregue", {10, 0}}, {"Indicadores", {8, 0}},
    };
    // The size check and the lookup by name below work together: a record added to the list, or
    // one renamed, stops the test even when the other figures still agree.
    ASSERT_EQ(Registros().size(), 30u);
    int membros = 0, textos = 0, registros = 0, arrays = 0, referencias = 0, comObjetos = 0;
    // This counts nillable members by kind. An entry is created in the loop only when such a
    // member is met.
    std::map<Kind, int> nulos;
    for (const RecordType* t : Registros()) {
        auto it = esperado.find(t->name);
        // This must stop the test on an unknown name, since the iterator is read further down for
        // the expected counts.
        ASSERT_NE(it, esperado.end()) << t->name;
        EXPECT_EQ(t->ns, Ns());
        int nulosAqui = 0;
        bool objetos = false;
        for (const qk::soap::Member& m : t->members) {
            // Whether a member may be left out follows from its kind alone: strings, records and
            // record arrays are optional, and the remaining kinds are required.
            bool opcional = m.kind == Kind::String || m.kind == Kind::Record || m.kind == Kind::RecordArray;
            EXPECT_EQ(m.Optional(), opcional) << t->name << "." << m.name;
            if (m.Nillable()) { ++nulosAqui; ++nulos[m.kind]; }
            textos += m.kind == Kind::String;
            registros += m.kind == Kind::Record;
            arrays += m.kind == Kind::RecordArray;
            // The bit test finds the member, then the equality shows that no other option is
            // combined with it. Only an XML document may be held by reference, and the total below
            // allows one such member.
            if (m.options & qk::soap::kReference) {
                ++referencias;
                EXPECT_EQ(m.options, qk::soap::kReference);
                EXPECT_EQ(m.kind, Kind::XmlDocument);
            }
            // The flag is set if at least one member is a record, record array, decimal, date or
            // XML document. Each record then adds 0 or 1 to comObjetos, so 25 of the 30 have such
            // a member and five hold none.
            objetos = objetos || m.kind == Kind::Record || m.kind == Kind::RecordArray || m.kind == Kind::Decimal ||
                      m.kind == Kind::DateTime || m.kind == Kind::XmlDocument;
        }
        EXPECT_EQ(int(t->members.size()), it->second.first) << t->name;
        EXPECT_EQ(nulosAqui, it->second.second) << t->name;
        membros += int(t->members.size());
        comObjetos += objetos;
    }
    // The totals tie in with the table above: its first figures add up to 345 and its second to
    // 51, which is 15 integers, 25 decimals and 11 dates. A change to one record's members
    // therefore has to be made in both places.
    EXPECT_EQ(membros, 345);
    EXPECT_EQ(textos, 188);
    EXPECT_EQ(registros, 3);
    EXPECT_EQ(arrays, 9);
    EXPECT_EQ(referencias, 1);
    EXPECT_EQ(nulos[Kind::Int], 15);
    EXPECT_EQ(nulos[Kind::Decimal], 25);
    EXPECT_EQ(nulos[Kind::DateTime], 11);
    // Reading the map with [] above would have added the three kinds anyway, so a size of 3 shows
    // that no fourth kind has a nillable member.
    EXPECT_EQ(nulos.size(), 3u);
    EXPECT_EQ(comObjetos, 25);
    // Names as the service spells them.
    EXPECT_GE(Table1.Find("NRCONTROLEPROGRAMACAO6"), 0);
    EXPECT_LT(Table1.Find("NRCONTROLEPROGRAMACAO5"), 0);
    // The spelling Orderm is the name on the wire. Correcting it here or in the record would break
    // the exchange with the service.
    EXPECT_GE(CoordenadaRoteiro.Find("Orderm"), 0);
    EXPECT_GE(ItemDevolucao.Find("CubagemDevolida"), 0);
    EXPECT_EQ(Item.members[0].kind, Kind::UnsignedByte);
    EXPECT_EQ(Entrega.members[0].kind, Kind::Short);
    // Find returns a position that is negative when the name is absent, so using it as an index
    // relies on the member being there.
    EXPECT_EQ(EntregaPlanejada.members[size_t(EntregaPlanejada.Find("Sequencia"))].kind, Kind::Int);
    EXPECT_EQ(WSIntegracaoRavex_Viagem.members[size_t(WSIntegracaoRavex_Viagem.Find("Motorista"))].kind, Kind::String);
}

// Unlike the first test, this one goes through the global registry. Registering twice must leave
// three interfaces, so callers may ask for the registration without knowing whether it was already
// done.
TEST(RegistroSivira, TresPortTypes) {
    RegistraWSIntegracaoRavex();
    RegistraWSIntegracaoRavex();
    EXPECT_EQ(ModuloWSIntegracaoRavex().Count("RegisterInterface"), 3);
    auto& ports = InvokableRegistry::Global();
    const qk::soap::PortType* soap = ports.Find(kSoap);
    const qk::soap::PortType* get = ports.Find(kHttpGet);
    const qk::soap::PortType* post = ports.Find(kHttpPost);
    ASSERT_TRUE(soap && get && post);
    for (const qk::soap::PortType* p : {soap, get, post}) {
        EXPECT_EQ(p->ns, Ns());
        EXPECT_EQ(p->encoding, "utf-8");
        EXPECT_TRUE(p->methods.empty()) << p->name;   // no per-operation information
        EXPECT_TRUE(p->documentation.empty());
        EXPECT_TRUE(p->externalName.empty());
    }
    // The SOAP action is the namespace, a slash and the operation's name. The two plain-HTTP ports
    // answer with an empty action for the same operation.
    EXPECT_EQ(soap->SoapAction("RetornarStatusVeiculo"), Ns() + "/RetornarStatusVeiculo");
    EXPECT_EQ(soap->SoapAction("GravarLog"), Ns() + "/GravarLog");
    EXPECT_EQ(get->SoapAction("RetornarStatusVeiculo"), "");
    EXPECT_EQ(post->SoapAction("RetornarStatusVeiculo"), "");
    EXPECT_TRUE(soap->Document());
    EXPECT_FALSE(get->Document());
    EXPECT_FALSE(post->Document());
    // Invoke options were registered once in all, which fits a document-style SOAP port and an
    // HTTP GET port left at 0.
    EXPECT_EQ(get->invokeOptions, 0);
    EXPECT_EQ(soap->binding, qk::soap::Binding::Soap);
    EXPECT_EQ(get->binding, qk::soap::Binding::HttpGet);
    EXPECT_EQ(post->binding, qk::soap::Binding::HttpPost);
}

// The XML name of an operation's result: its record type's, or "ArrayOf" and its items'.
std::string NomeDoResultado(const qk::soap::Operation& op) {
    // The operation must have a result, since the optional is read without a check. An array whose
    // items are called Indicadores gives ArrayOfIndicadores.
    return op.result->kind == Kind::RecordArray ? "ArrayOf" + op.result->itemName : op.result->record->name;
}

TEST(RegistroSivira, OperacoesEParametros) {
    // Counts the parameters of all operations and checks on the way that each one opens with Login
    // and Senha, in that order. The credentials are part of the total: of the 54 HTTP parameters,
    // 22 belong to the 11 operations' credentials.
    auto conta = [](const std::vector<qk::soap::Operation>& ops) {
        int n = 0;
        for (const qk::soap::Operation& op : ops) {
            EXPECT_GE(op.parameters.size(), 2u) << op.name;
            EXPECT_EQ(op.parameters[0].name, "Login") << op.name;
            EXPECT_EQ(op.parameters[1].name, "Senha") << op.name;
            n += int(op.parameters.size());
        }
        return n;
    };
    const auto& soapOps = PortaSoap().Operations();
    EXPECT_EQ(soapOps.size(), 27u);
    EXPECT_EQ(conta(soapOps), 112);
    for (const qk::soap::PortContract* porta : {&PortaHttpGet(), &PortaHttpPost()}) {
        const auto& httpOps = porta->Operations();
        ASSERT_EQ(httpOps.size(), 11u);
        EXPECT_EQ(conta(httpOps), 54);
        // The order counts here, because the names are compared by position with the port's own
        // list.
        const char* http[] = {"sgrCancelaProgramacao", "sgrRetornaReservasCliente", "Autenticar", "GravarLog",
                              "RetornarViagemDevolucao", "CancelarViagem", "RetornarAnomalias", "RetornarNFsEntregues",
                              "RetornarStatusVeiculo", "ConsultarPlacaDisponivel", "CancelarViagemPlanejada"};
        for (size_t i = 0; i < 11; ++i) {
            const qk::soap::Operation& op = httpOps[i];
            EXPECT_EQ(op.name, http[i]);
            for (const qk::soap::Parameter& p : op.parameters)
                EXPECT_EQ(p.kind, Kind::String) << op.name << "." << p.name;
            // Each HTTP operation is matched by name with its SOAP counterpart, and both must take
            // the same parameter names in the same order. Only the kinds may differ, as HTTP sends
            // everything as strings.
            const qk::soap::Operation* soap = PortaSoap().Find(op.name);
            ASSERT_TRUE(soap);
            ASSERT_EQ(soap->parameters.size(), op.parameters.size());
            for (size_t k = 0; k < op.parameters.size(); ++k)
                EXPECT_EQ(soap->parameters[k].name, op.parameters[k].name);
            // The HTTP bindings return the global element, the SOAP port type the type.
            ASSERT_EQ(op.result.has_value(), soap->result.has_value()) << op.name;
            // An operation without a result, such as GravarLog, has nothing more to compare. The
            // line above has already shown that both sides agree on that.
            if (!soap->result) continue;
            EXPECT_EQ(NomeDoResultado(op), NomeDoResultado(*soap)) << op.name;
            // For a record, the HTTP side must point to the global element whose base is the type
            // used by SOAP. Arrays are compared by their name alone.
            if (soap->result->kind == Kind::Record) {
                EXPECT_EQ(op.result->record, ElementoGlobal(*soap->result->record)) << op.name;
                EXPECT_EQ(op.result->record->base, soap->result->record) << op.name;
            }
        }
    }
    EXPECT_FALSE(PortaSoap().Find("GravarLog")->result);
    EXPECT_EQ(PortaSoap().Find("RetornarNFsEntregues")->parameters.size(), 5u);
    // The request record has one member for each parameter, credentials included, so both counts
    // are 5.
    EXPECT_EQ(Requisicao("RetornarNFsEntregues")->members.size(), 5u);
    EXPECT_EQ(NomeDoResultado(*PortaSoap().Find("ConsultaIndicadores")), "ArrayOfIndicadores");
    // An operation without a result still has a response record, only with no members.
    EXPECT_TRUE(Resposta("GravarLog")->members.empty());
    EXPECT_EQ(Resposta("sgrEditarProgramacao")->members[0].record, &sgrEditarProgramacaoResult);
    // sgrImportarProgramacao has no result type of its own name: it answers with the record of
    // sgrAdicionarProgramacao, while sgrEditarProgramacao has a separate one.
    EXPECT_EQ(Resposta("sgrImportarProgramacao")->members[0].record, &sgrAdicionarProgramacaoResult);
}

} // namespace
} // namespace qk::services::trip_monitoring
