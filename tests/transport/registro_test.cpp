// What loading registers of the NF-e, CT-e and MDF-e port types: the totals
// of each module against the figures of the contract, the registration of
// parameters and results, SOAP actions, and lookups that stay within a module.
#include <gtest/gtest.h>

#include <set>

#include "platform/soap/registry.h"
#include "platform/soap/wcf.h"
#include "services/cargo/catalogo.h"
#include "services/cargo/enumeracoes.h"
#include "services/cargo/namespaces.h"
#include "services/cargo/registro.h"
#include "services/cargo/retornos.h"
#include "services/cargo/tipos.h"
#include "services/transport/portas.h"
#include "services/transport/registro.h"
#include "services/transport/tipos.h"

namespace qk::services::transport {
namespace {

using qk::services::cargo::DataContract;
using qk::soap::ModuleRegistration;
using qk::soap::RecordType;
using Alcance = qk::soap::wcf::Reach;

// Service namespace that doubles as the prefix of every SOAP action below. The tests append the
// port name directly to it and insert no separator of their own.
std::string Svc() { return qk::services::cargo::NamespacesCarregados().servico; }

// Fixture for every test in this suite. It holds no state itself: the tests read the global
// registries and the three module logs, which live for the whole process and carry over from one
// test to the next.
class RegistroTransporte : public ::testing::Test {
protected:
    // Runs before each test, so in one process the registration is requested once per test. The
    // exact totals below hold only because repeated calls add nothing; otherwise a count such as
    // the single RegisterInterface would grow with the number of tests already run.
    void SetUp() override { RegistraTransporte(); }
};

// One row of expected log counts for a module. The numbers count registration calls, not distinct
// types, so a record type weighs two in classes: one call for the type and one for its element
// form.
struct Totais {
    const char* porta;
    // A function rather than a reference, so the module is fetched inside the test body, after
    // SetUp has run.
    ModuleRegistration& (*modulo)();
    // A negative value in the last two fields means the figure is not checked for that port.
    int operacoes, parametros, classes, arraysEEnumeracoes, nomesItens;
};

// Figures of the contract: INFe 34 operations, 82 parameter entries (48
// parameters, 34 results); ICTe 42 and 110, 119 record types, 49 arrays, 62
// enumerations, 53 item names; IMDFe 11 and 28, 94 record registrations, 49
// array and enumeration registrations, 21 item names. INFe's types: its 14
// own record types, 73 shared ones (67 of the data-contract model, 6 reply and
// page wrappers), 2 + 48 enumerations; its arrays are checked by name below.
TEST_F(RegistroTransporte, TotaisDeCadaModulo) {
    // Parameter entries include one result per operation: ICTe has 68 parameters plus 42 results,
    // 110 in all, and IMDFe 17 plus 11, 28 in all. IMDFe's 94 classes are already doubled, being
    // 47 record types times two, while the other two rows spell out the factor.
    const Totais casos[] = {
        {kICTe, ModuloCTe, 42, 110, 2 * 119, 49 + 62, 53},
        {kIMDFe, ModuloMDFe, 11, 28, 94, 49, 21},
        {kINFe, ModuloNFe, 34, 82, 2 * (14 + 73), -1, -1},
    };
    for (const Totais& c : casos) {
        ModuleRegistration& m = c.modulo();
        EXPECT_TRUE(m.Registered()) << c.porta;
        EXPECT_EQ(m.Count("RegisterInterface"), 1) << c.porta;
        EXPECT_EQ(m.Count("RegisterDefaultSOAPAction"), 1) << c.porta;
        EXPECT_EQ(m.Count("RegisterInvokeOptions"), 1) << c.porta;
        EXPECT_EQ(m.Count("RegisterMethodInfo"), c.operacoes) << c.porta;
        EXPECT_EQ(m.Count("RegisterParamInfo"), c.parametros) << c.porta;
        EXPECT_EQ(m.Count("RegisterXSClass"), c.classes) << c.porta;
        // RegisterXSInfo covers arrays and enumerations together, which is why ICTe expects 49 +
        // 62 = 111 here. INFe carries -1 and skips this check and the next.
        if (c.arraysEEnumeracoes >= 0) EXPECT_EQ(m.Count("RegisterXSInfo"), c.arraysEEnumeracoes) << c.porta;
        if (c.nomesItens >= 0) EXPECT_EQ(m.Count("RegisterExternalPropName"), c.nomesItens) << c.porta;
        const qk::soap::PortType* port = qk::soap::InvokableRegistry::Global().Find(c.porta);
        // The lookup result is dereferenced right below, so a missing port has to end the test
        // here. ASSERT leaves the whole test function, which means the remaining rows are not
        // examined either.
        ASSERT_TRUE(port) << c.porta;
        EXPECT_EQ(port->methods.size(), size_t(c.operacoes));
        EXPECT_EQ(port->ns, Svc());
        EXPECT_EQ(port->encoding, "utf-8");
        EXPECT_TRUE(port->Document());
        // invokeOptions is a set of bits, so only the Soap12 bit is tested and other options may
        // be set freely.
        EXPECT_FALSE(port->invokeOptions & int(qk::soap::InvokeOption::Soap12));
        EXPECT_TRUE(port->hasDefaultSoapAction);
        EXPECT_TRUE(port->externalName.empty());
    }
}

// Parameters in call order and the reply each operation answers with, as the service has them.
TEST_F(RegistroTransporte, ParametrosNaOrdemDaChamada) {
    // The port and the expected reply are held by reference, so the reply can be compared by
    // address with the one the contract points to.
    struct Caso {
        const qk::soap::PortContract& porta;
        const char* operacao;
        std::vector<std::string> parametros;
        const RecordType& retorno;
    };
    // Each row gives the full parameter list, including those that get no registration entry of
    // their own, such as inicio and limite. The shorter registered lists are checked in
    // ParametrosRegistradosPeloTipo.
    const Caso casos[] = {
        {PortaCTe(), "BuscarCTesTk", {"protocolo", "tipoDocumentoRetorno", "token", "inicio", "limite"},
         RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU},
        {PortaCTe(), "BuscarCTesPorPeriodoTk",
         {"dataInicial", "dataFinal", "tipoDocumentoRetorno", "inicio", "limite", "codigoTipoOperacao", "situacao", "token"},
         RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU},
        {PortaCTe(), "BuscarTitulosPorPeriodo", {"inicio", "limite", "dataInicial", "dataFinal"},
         RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU},
        {PortaCTe(), "BuscarOutrosDocsPorPeriodo", {"dataInicial", "dataFinal", "tipoDocumentoRetorno", "inicio", "limite"},
         RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU},
        {PortaCTe(), "BuscarCTePorChave", {"chaveCTe"}, RetornoOfCTe_S2VakUsz},
        {PortaCTe(), "BuscarCTeCanceladoPorProtocolo", {"protocoloCTe", "statusCTe"}, RetornoOfCTepIzbOyUQ},
        {PortaCTe(), "AnularCTe",
         {"protocoloCTe", "dataEventoDesacordo", "valorCTeSustituicao", "cnpjTomador", "observacaoCTeAnulacao",
          "observacaoCTeSustituicao"},
         qk::services::cargo::RetornoOfboolean},
        {PortaNFe(), "EnviarImagemCanhoto",
         {"latitude", "longitude", "usuario", "canhoto", "tokenImagem", "dataEntregaNotaCliente", "chaveNFe", "numeroNota",
          "serieNota", "cnpjCpfEmissor"},
         qk::services::cargo::RetornoOfboolean},
        {PortaNFe(), "BuscarNotasPorNumeroCarga",
         {"numerosCarga", "dataCriacaoCargaInicial", "dataCriacaoCargaFinal", "codigoIntegracaoFilial", "destinatario",
          "codigoTipoOperacao"},
         RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU},
        {PortaNFe(), "SolicitarCancelamentoDoPedido", {"protocoloIntegracaoPedido", "motivoDoCancelamento"},
         qk::services::cargo::RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX},
        {PortaMDFe(), "AtualizarSituacaoMDFeAquaviario",
         {"chaveMDFe", "statusMDFe", "protocolo", "dataEvento", "mensagemRetornoSefaz", "motivo"}, qk::services::cargo::RetornoOfboolean},
        {PortaMDFe(), "SolicitarEmissaoMDFe", {"mdfeManual"}, RetornoOfProtocoloMDFeManualUBGeyIFJ},
    };
    for (const Caso& c : casos) {
        // This reads the port contract, not the invokable registry, so the test covers the
        // description from which requests are built.
        const qk::soap::Operation* op = c.porta.Find(c.operacao);
        ASSERT_TRUE(op) << c.operacao;
        std::vector<std::string> nomes;
        for (const qk::soap::Parameter& p : op->parameters) nomes.push_back(p.name);
        // Comparing whole vectors catches a missing, extra or swapped parameter in one step.
        EXPECT_EQ(nomes, c.parametros) << c.operacao;
        // Identity is checked by address, not by name, because different record types can share a
        // name, as the two called CTe do.
        EXPECT_EQ(op->result->record, &c.retorno) << c.operacao;
        // The request element carries them as members in the same order.
        const RecordType* req = c.porta.Request(c.operacao);
        ASSERT_TRUE(req);
        // The sizes must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(req->members.size(), nomes.size());
        for (size_t i = 0; i < nomes.size(); ++i) EXPECT_EQ(req->members[i].name, nomes[i]);
    }
    // Two replies over two types named "CTe".
    EXPECT_EQ(RetornoOfCTe_S2VakUsz.members[3].record, &qk::services::cargo::Embarcador_CTe_CTe);
    // Index 3 is the fourth member of the reply, the one that carries the payload record. A
    // comparison by name could not tell the two replies apart, so the addresses are compared.
    EXPECT_EQ(RetornoOfCTepIzbOyUQ.members[3].record, &qk::services::cargo::WebService_CTe_CTe);
}

// Own and shared types apart: ICTe 36 own record types (83 shared), 10 own
// arrays (39 shared), 9 own enumerations (53 shared); IMDFe 10 (37), 4 (13), 1 (31); INFe 14 (73), 5, 2 (48).
TEST_F(RegistroTransporte, TiposPropriosECompartilhados) {
    // Expected split of everything a port reaches. Each pair adds up to the totals of the first
    // test: for ICTe 36 + 83 = 119 records, 10 + 39 = 49 arrays and 9 + 53 = 62 enumerations; for
    // IMDFe 10 + 37 = 47 records, and 4 + 13 + 1 + 31 = 49 arrays and enumerations.
    struct Caso {
        const qk::soap::PortContract& porta;
        size_t registrosProprios, registrosCompartilhados, arraysProprios, arraysCompartilhados, enumProprias,
            enumCompartilhadas;
    };
    const Caso casos[] = {
        {PortaCTe(), 36, 83, 10, 39, 9, 53},
        {PortaMDFe(), 10, 37, 4, 13, 1, 31},
        {PortaNFe(), 14, 73, 5, 0, 2, 48},
    };
    // The arrays of the cargo contract's model, by namespace and name, with StreamBody.
    std::set<std::pair<std::string, std::string>> arraysCarga;
    // Arrays have no record object to compare by address, so they are matched by the pair of
    // namespace and name.
    for (const qk::services::cargo::EntradaArray& a : qk::services::cargo::Arrays()) arraysCarga.insert({a.Namespace(), a.nome});
    // The cargo list is completed by hand with two entries that Arrays() does not have to supply.
    // Inserting into a set makes a duplicate harmless, so the split stays the same if one is
    // already present.
    arraysCarga.insert({qk::services::cargo::NamespacesCarregados().mensagem, "StreamBody"});
    arraysCarga.insert({DataContract("Dominio.ObjetosDeValor.MDFe"), "ArrayOfValePedagio"});
    for (const Caso& c : casos) {
        // The reach is worked out from the contract of the port, independently of what the module
        // log recorded.
        Alcance a = qk::soap::wcf::TypesReached(c.porta);
        size_t proprios = 0, enumProprias = 0, arraysProprios = 0;
        for (const RecordType* t : a.records) {
            // A record counts as shared if the cargo index knows it or if it is one of the cargo
            // replies; both sources are needed, since either one alone is enough to make it
            // shared.
            bool compartilhado = qk::services::cargo::TipoDe(*t) != nullptr;
            for (const RecordType* r : qk::services::cargo::Retornos()) compartilhado = compartilhado || r == t;
            // The negated bool adds 1 for an own type and 0 for a shared one. The shared count is
            // later derived as the total minus this number, so every reached record falls on
            // exactly one side.
            proprios += !compartilhado;
        }
        for (const qk::soap::EnumType* e : a.enumerations) {
            bool compartilhada = false;
            // Enumerations are matched by the address of their descriptor, so one that merely has
            // the same name as a cargo enumeration still counts as own.
            for (const qk::services::cargo::EntradaEnumeracao& ce : qk::services::cargo::Enumeracoes()) compartilhada |= ce.tipo == e;
            enumProprias += !compartilhada;
        }
        // count() on a set gives 0 or 1, so an array absent from the cargo list adds 1.
        for (const Alcance::Array& arr : a.arrays) arraysProprios += !arraysCarga.count({arr.ns, arr.name});
        EXPECT_EQ(proprios, c.registrosProprios) << c.porta.Port();
        EXPECT_EQ(a.records.size() - proprios, c.registrosCompartilhados) << c.porta.Port();
        EXPECT_EQ(enumProprias, c.enumProprias) << c.porta.Port();
        EXPECT_EQ(a.enumerations.size() - enumProprias, c.enumCompartilhadas) << c.porta.Port();
        if (c.porta.Port() != kINFe) {
            // MDFe.ArrayOfValePedagio is IMDFe's own, although it is in the list above.
            size_t proprio = c.porta.Port() == kIMDFe ? 1 : 0;
            // For IMDFe the loop finds 3 arrays outside the list, and the correction of 1 brings
            // that to the expected 4. The same 1 has to come off the shared side below: 17
            // reached, minus 3, minus 1, leaves 13.
            EXPECT_EQ(arraysProprios + proprio, c.arraysProprios) << c.porta.Port();
            EXPECT_EQ(a.arrays.size() - arraysProprios - proprio, c.arraysCompartilhados) << c.porta.Port();
        } else {
            // For INFe only the own arrays are compared; the 0 in its shared column is a
            // placeholder that no check reads.
            EXPECT_EQ(arraysProprios, c.arraysProprios);
        }
    }
}

// The shared types a port type reaches are exactly those that the index of
// the data-contract model marks for it.
TEST_F(RegistroTransporte, AlcanceIgualAoIndiceDoModelo) {
    // bit is the mask of one port type in the contratos field of the cargo index entries.
    struct Caso {
        const qk::soap::PortContract& porta;
        int bit;
    };
    // The cargo constants need their full qualification: in this namespace the plain names kINFe,
    // kICTe and kIMDFe are the port names, not the bits.
    for (const Caso& c : {Caso{PortaNFe(), qk::services::cargo::kINFe}, Caso{PortaCTe(), qk::services::cargo::kICTe},
                          Caso{PortaMDFe(), qk::services::cargo::kIMDFe}}) {
        Alcance a = qk::soap::wcf::TypesReached(c.porta);
        std::set<std::string> alcancados, marcados;
        // Own records have no entry in the cargo index and drop out here, so only shared types
        // reach the comparison.
        for (const RecordType* t : a.records)
            if (const auto* e = qk::services::cargo::TipoDe(*t)) alcancados.insert(e->nome);
        for (const qk::services::cargo::EntradaTipo& e : qk::services::cargo::Tipos())
            if (e.contratos & c.bit) marcados.insert(e.nome);
        // Set equality works both ways: it fails for a type that is reached but not marked and for
        // one that is marked but not reached.
        EXPECT_EQ(alcancados, marcados) << c.porta.Port();
        std::set<std::string> enumAlcancadas, enumMarcadas;
        for (const qk::soap::EnumType* e : a.enumerations) enumAlcancadas.insert(e->name);
        for (const qk::services::cargo::EntradaEnumeracao& e : qk::services::cargo::Enumeracoes())
            if (e.contratos & c.bit) enumMarcadas.insert(e.tipo->name);
        // Enumerations are checked in one direction only. The reached set also holds the port's
        // own enumerations, 9 for ICTe, which the cargo index does not list, so equality would not
        // hold.
        for (const std::string& n : enumMarcadas) EXPECT_TRUE(enumAlcancadas.count(n)) << c.porta.Port() << " " << n;
    }
}

// The split test only counts INFe's own arrays; here the same five are pinned down by namespace
// and name. Four sit in the Embarcador namespace and ArrayOfDadosNotaFiscal in the WebService one.
TEST_F(RegistroTransporte, ArraysPropriosDoNFe) {
    const std::string nfe = DataContract("Dominio.ObjetosDeValor.Embarcador.NFe");
    const std::string wsNfe = DataContract("Dominio.ObjetosDeValor.WebService.NFe");
    Alcance a = qk::soap::wcf::TypesReached(PortaNFe());
    std::set<Alcance::Array> arrays(a.arrays.begin(), a.arrays.end());
    for (const Alcance::Array& esperado : {Alcance::Array{nfe, "ArrayOfNotaFiscalChave"}, Alcance::Array{nfe, "ArrayOfCanhoto"},
                                           Alcance::Array{nfe, "ArrayOfCanhotoAvulso"}, Alcance::Array{nfe, "ArrayOfTokenNF"},
                                           Alcance::Array{wsNfe, "ArrayOfDadosNotaFiscal"}})
        EXPECT_TRUE(arrays.count(esperado)) << esperado.name;
    // The checks above look at the reach of the contract. These two confirm that the arrays also
    // arrived in the global type registry.
    EXPECT_TRUE(qk::soap::TypeRegistry::Global().HasArray(nfe, "ArrayOfTokenNF"));
    EXPECT_TRUE(qk::soap::TypeRegistry::Global().HasArray(qk::services::cargo::NamespacesCarregados().mensagem, "StreamBody"));
}

// One operation per port is spelled out as a literal, then every registered method goes through
// the same rules, so a newly added operation is covered without a new row.
TEST_F(RegistroTransporte, AcaoSoapDeCadaOperacao) {
    struct Caso {
        const char* porta;
        const char* operacao;
    };
    for (const Caso& c : {Caso{kINFe, "EnvioNFeColeta"}, Caso{kICTe, "BuscarCTesPorPeriodoTk"},
                          Caso{kIMDFe, "EnviarMDFeAquaviario"}}) {
        const qk::soap::PortType* port = qk::soap::InvokableRegistry::Global().Find(c.porta);
        ASSERT_TRUE(port);
        // The registered pattern keeps its placeholder; SoapAction puts the operation name in its
        // place. For EnvioNFeColeta the result is the service namespace, the port name, a slash
        // and EnvioNFeColeta.
        EXPECT_EQ(port->soapActionPattern, Svc() + c.porta + "/%operationName%");
        EXPECT_EQ(port->SoapAction(c.operacao), Svc() + c.porta + "/" + c.operacao);
        for (const qk::soap::MethodInfo& m : port->methods) {
            EXPECT_EQ(port->SoapAction(m.name), Svc() + c.porta + "/" + m.name);
            EXPECT_EQ(m.resultName, m.name + "Result");
            EXPECT_EQ(m.options, 5);
            EXPECT_TRUE(m.externalName.empty());
            // back() on an empty vector is undefined, so the test stops here if a method has no
            // entries.
            ASSERT_FALSE(m.params.empty());
            // The result is registered as the last parameter entry of its method, under the
            // operation name plus "Result". Code that walks params therefore meets the result too,
            // even for an operation without registered parameters.
            EXPECT_EQ(m.params.back().name, m.name + "Result");
            EXPECT_EQ(m.params.back().ns, DataContract("RUZ.WebService"));
            EXPECT_EQ(m.params.back().options, 4);
        }
    }
    const auto* nfe = qk::soap::InvokableRegistry::Global().Find(kINFe);
    const auto* longa = nfe->FindMethod("ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario");
    ASSERT_TRUE(longa);
    EXPECT_EQ(longa->resultName, "ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatarioResult");
    // The operation name has 68 characters and "Result" adds 6, giving 74. The size check shows
    // that a name this long is kept whole.
    EXPECT_EQ(longa->resultName.size(), 74u);
}

// Flat copy of a registered parameter, used to write expected lists as brace initializers. The
// field order is the order of the values in those lists: name, namespace, item name, options.
struct Entrada {
    std::string nome, ns, item;
    int opcoes;
    // The defaulted operator compares all four fields, and comparing vectors of Entrada depends on
    // it.
    bool operator==(const Entrada&) const = default;
};
// GoogleTest uses this to print readable entries when two lists differ. It has to stay in the same
// namespace as Entrada to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& o, const Entrada& e) {
    return o << e.nome << "|" << e.ns << "|" << e.item << "|" << e.opcoes;
}

// Copies the registered entries of one operation in registration order, the result last. porta
// must name a registered port type, which SetUp provides for the three used here.
std::vector<Entrada> Entradas(const char* porta, const char* operacao) {
    std::vector<Entrada> out;
    const auto* m = qk::soap::InvokableRegistry::Global().Find(porta)->FindMethod(operacao);
    // An unknown operation gives an empty list. Every expected list holds at least the result, so
    // the comparison then fails and names the operation.
    if (!m) return out;
    for (const qk::soap::ParamInfo& p : m->params) out.push_back({p.name, p.ns, p.itemName, p.options});
    return out;
}

// Checks which parameters get a registration entry and what it says. Not every parameter does:
// EnviarImagemCanhoto takes ten, but usuario, canhoto, numeroNota and serieNota have none, which
// leaves six entries and the result.
TEST_F(RegistroTransporte, ParametrosRegistradosPeloTipo) {
    const std::string ruz = DataContract("RUZ.WebService"), carga = DataContract("Dominio.ObjetosDeValor.WebService.Carga"),
                      nfe = DataContract("Dominio.ObjetosDeValor.Embarcador.NFe"),
                      cte = DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"),
                      enums = DataContract("Dominio.ObjetosDeValor.Embarcador.Enumeradores"),
                      arrays = qk::services::cargo::NamespacesCarregados().arrays,
                      msg = qk::services::cargo::NamespacesCarregados().mensagem;
    struct Caso {
        const char* porta;
        const char* operacao;
        std::vector<Entrada> esperado;
    };
    // In these rows texts have an empty namespace and options 4, and records carry their own
    // namespace and options 4. Arrays add the item name, "string" for text arrays or the element
    // type such as TokenNF. Enumerations and the arquivo streams have options 0.
    const Caso casos[] = {
        {kINFe, "EnviarImagemCanhoto",
         {{"latitude", "", "", 4}, {"longitude", "", "", 4}, {"tokenImagem", "", "", 4}, {"dataEntregaNotaCliente", "", "", 4},
          {"chaveNFe", "", "", 4}, {"cnpjCpfEmissor", "", "", 4}, {"EnviarImagemCanhotoResult", ruz, "", 4}}},
        {kINFe, "EnvioNFeColeta",
         {{"numeroOS", "", "", 4}, {"numeroContainer", "", "", 4}, {"listaLacres", arrays, "string", 4},
          {"listaChaves", arrays, "string", 4}, {"EnvioNFeColetaResult", ruz, "", 4}}},
        {kINFe, "BuscarCanhoto", {{"BuscarCanhotoResult", ruz, "", 4}}},
        {kINFe, "ExcluirNotaFiscal", {{"protocolo", carga, "", 4}, {"ExcluirNotaFiscalResult", ruz, "", 4}}},
        {kINFe, "IntegrarNotasFiscaisComAverbacaoeValePedagio",
         {{"protocolo", carga, "", 4}, {"TokensXMLNotasFiscais", nfe, "TokenNF", 4},
          {"Averbacao", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "", 4},
          {"ValePedagio", DataContract("Dominio.ObjetosDeValor.MDFe"), "", 4},
          {"IntegrarNotasFiscaisComAverbacaoeValePedagioResult", ruz, "", 4}}},
        {kINFe, "VincularNotaFiscal",
         {{"protocolo", carga, "", 4}, {"listaNotasFiscaisChaves", nfe, "NotaFiscalChave", 4},
          {"VincularNotaFiscalResult", ruz, "", 4}}},
        {kINFe, "EnviarXMLNotaFiscal", {{"arquivo", msg, "", 0}, {"EnviarXMLNotaFiscalResult", ruz, "", 4}}},
        {kICTe, "BuscarCTesTk",
         {{"protocolo", carga, "", 4}, {"tipoDocumentoRetorno", enums, "", 0}, {"token", "", "", 4},
          {"BuscarCTesTkResult", ruz, "", 4}}},
        {kICTe, "AnularCTe",
         {{"dataEventoDesacordo", "", "", 4}, {"cnpjTomador", "", "", 4}, {"observacaoCTeAnulacao", "", "", 4},
          {"observacaoCTeSustituicao", "", "", 4}, {"AnularCTeResult", ruz, "", 4}}},
        {kICTe, "QuitarTituloCTe",
         {{"dataPagamento", "", "", 4}, {"observacao", "", "", 4}, {"QuitarTituloCTeResult", ruz, "", 4}}},
        {kICTe, "IntegrarDadosCTesAnteriores",
         {{"protocolo", carga, "", 4}, {"Ctes", cte, "CTe", 4}, {"IntegrarDadosCTesAnterioresResult", ruz, "", 4}}},
        {kICTe, "IntegrarCTesAnteriores",
         {{"protocolo", carga, "", 4}, {"TokensXMLCtes", cte, "TokenCte", 4}, {"IntegrarCTesAnterioresResult", ruz, "", 4}}},
        {kICTe, "VerificarSituacaoCTe", {{"chavesCTe", arrays, "string", 4}, {"VerificarSituacaoCTeResult", ruz, "", 4}}},
        {kICTe, "RetornarIntegracaoPagamento",
         {{"retornoIntegracaoPagamento", DataContract("Dominio.ObjetosDeValor.Embarcador.Escrituracao"), "", 4},
          {"RetornarIntegracaoPagamentoResult", ruz, "", 4}}},
        {kICTe, "EnviarArquivoXMLCTe", {{"arquivo", msg, "", 0}, {"EnviarArquivoXMLCTeResult", ruz, "", 4}}},
        {kIMDFe, "AtualizarSituacaoMDFeAquaviario",
         {{"chaveMDFe", "", "", 4}, {"statusMDFe", DataContract("Dominio.Enumeradores"), "", 0}, {"protocolo", "", "", 4},
          {"mensagemRetornoSefaz", "", "", 4}, {"motivo", "", "", 4}, {"AtualizarSituacaoMDFeAquaviarioResult", ruz, "", 4}}},
        {kIMDFe, "SolicitarEmissaoMDFe",
         {{"mdfeManual", DataContract("Dominio.ObjetosDeValor.WebService.MDFe"), "", 4},
          {"SolicitarEmissaoMDFeResult", ruz, "", 4}}},
        {kIMDFe, "BuscarMDFesPorPeriodo",
         {{"dataInicial", "", "", 4}, {"dataFinal", "", "", 4}, {"tipoDocumentoRetorno", enums, "", 0},
          {"BuscarMDFesPorPeriodoResult", ruz, "", 4}}},
        {kIMDFe, "EnviarArquivoXMLMDFe", {{"arquivo", msg, "", 0}, {"EnviarArquivoXMLMDFeResult", ruz, "", 4}}},
    };
    for (const Caso& c : casos) EXPECT_EQ(Entradas(c.porta, c.operacao), c.esperado) << c.porta << " " << c.operacao;
}

// The four StreamBody parameters of INFe are its only registered parameters with flags 0.
TEST_F(RegistroTransporte, SoOsFluxosDoNFeTemOpcoesZero) {
    // Counts the zero-option entries across all INFe methods. The other two ports also register
    // enumerations with 0, as the rows above show, so this rule holds for INFe alone.
    int zeros = 0;
    for (const qk::soap::MethodInfo& m : qk::soap::InvokableRegistry::Global().Find(kINFe)->methods)
        for (const qk::soap::ParamInfo& p : m.params)
            if (p.options == 0) {
                ++zeros;
                // The namespace identifies the entry as a stream; an enumeration would carry the
                // namespace of its own contract instead.
                EXPECT_EQ(p.ns, qk::services::cargo::NamespacesCarregados().mensagem) << m.name << " " << p.name;
            }
    EXPECT_EQ(zeros, 4);
}

// ICTe's 68 parameter entries: 15 records, 3 arrays, 12 enumerations, 1 byte stream, 37 texts.
TEST_F(RegistroTransporte, ParametrosDoCTePorTipo) {
    using qk::soap::Kind;
    // Both array kinds share one label because the expected figure counts them together. Int,
    // Decimal and DateTime are listed although none is expected: if one were registered, it would
    // add its own key to the totals and fail the comparison.
    const std::map<Kind, std::string> nomes{{Kind::Int, "int"},         {Kind::Decimal, "decimal"},
                                            {Kind::String, "texto"},     {Kind::DateTime, "data"},
                                            {Kind::Record, "registro"},  {Kind::RecordArray, "array"},
                                            {Kind::StringArray, "array"}, {Kind::Enum, "enumeracao"},
                                            {Kind::Bytes, "fluxo"}};
    std::map<std::string, int> porTipo;
    for (const qk::soap::Operation& op : PortaCTe().Operations())
        for (const qk::soap::Parameter& p : op.parameters) {
            // Parameters without a registration entry are left out. The remaining 15 + 3 + 12 + 1
            // + 37 = 68, together with the 42 results, make up the 110 entries of the first test.
            if (!qk::soap::Registration(p)) continue;
            // at() throws for a kind missing from the map, so a new kind fails the test instead of
            // being counted under an empty label.
            ++porTipo[nomes.at(p.kind)];
        }
    EXPECT_EQ(porTipo, (std::map<std::string, int>{{"registro", 15}, {"array", 3}, {"enumeracao", 12}, {"fluxo", 1},
                                                    {"texto", 37}}));
}

// INFe registers its own types in the contract's order, pages with their item names.
TEST_F(RegistroTransporte, TiposPropriosDoNFeNaOrdem) {
    // Filter for the log below: only these names are followed, so shared types registered in
    // between do not affect the expected order.
    std::set<std::string> proprios{"ArrayOfNotaFiscalChave", "ArrayOfCanhoto", "ArrayOfCanhotoAvulso", "ArrayOfTokenNF",
                                   "ArrayOfDadosNotaFiscal", "StatusNfe", "TipoNotaFiscalIntegrada", "DadosNotaFiscal",
                                   "CanhotoNotaFiscal", "CanhotoAvulso", "TokenNF", "NotaFiscalChave",
                                   "PaginacaoOfNotaFiscal6G1AQy_Sx", "PaginacaoOfCanhoto6G1AQy_Sx",
                                   "PaginacaoOfCanhotoAvulso6G1AQy_Sx", "PaginacaoOfDadosNotaFiscalgj5B5PAD",
                                   "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU", "RetornoOfCanhotoNotaFiscal6G1AQy_Sx",
                                   "RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU",
                                   "RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU",
                                   "RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU"};
    std::vector<std::string> vistos;
    // The position of the type name depends on the call: class and info entries hold the namespace
    // in args[0] and the name in args[1], while item name entries hold type, member and item in
    // args[0] to args[2].
    for (const qk::soap::RegistrationEntry& e : ModuloNFe().Log()) {
        if (e.operation == "RegisterXSClass" || e.operation == "RegisterXSInfo") {
            if (proprios.count(e.args[1])) vistos.push_back(e.args[1]);
        } else if (e.operation == "RegisterExternalPropName" && proprios.count(e.args[0])) {
            vistos.push_back(e.args[0] + "." + e.args[1] + "=" + e.args[2]);
        }
    }
    // A record appears twice in a row, first the type and then its element form, while arrays and
    // enumerations appear once. A page has its item name between the two, as in the page, then
    // Itens=Canhoto, then the page again, so the item name is in place before the element form is
    // registered.
    EXPECT_EQ(vistos, (std::vector<std::string>{
        "ArrayOfNotaFiscalChave", "ArrayOfCanhoto", "ArrayOfCanhotoAvulso", "ArrayOfTokenNF", "ArrayOfDadosNotaFiscal",
        "StatusNfe",
        "PaginacaoOfNotaFiscal6G1AQy_Sx", "PaginacaoOfNotaFiscal6G1AQy_Sx.Itens=NotaFiscal", "PaginacaoOfNotaFiscal6G1AQy_Sx",
        "PaginacaoOfCanhoto6G1AQy_Sx", "PaginacaoOfCanhoto6G1AQy_Sx.Itens=Canhoto", "PaginacaoOfCanhoto6G1AQy_Sx",
        "PaginacaoOfCanhotoAvulso6G1AQy_Sx", "PaginacaoOfCanhotoAvulso6G1AQy_Sx.Itens=CanhotoAvulso",
        "PaginacaoOfCanhotoAvulso6G1AQy_Sx",
        "PaginacaoOfDadosNotaFiscalgj5B5PAD", "PaginacaoOfDadosNotaFiscalgj5B5PAD.Itens=DadosNotaFiscal",
        "PaginacaoOfDadosNotaFiscalgj5B5PAD",
        "DadosNotaFiscal", "DadosNotaFiscal",
        "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU", "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU",
        "RetornoOfCanhotoNotaFiscal6G1AQy_Sx", "RetornoOfCanhotoNotaFiscal6G1AQy_Sx",
        "RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU", "RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU",
        "RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU", "RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU",
        "RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU", "RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU",
        "CanhotoNotaFiscal", "CanhotoNotaFiscal", "CanhotoAvulso", "CanhotoAvulso",
        "TipoNotaFiscalIntegrada", "TokenNF", "TokenNF", "NotaFiscalChave", "NotaFiscalChave"}));
}

// Follows only the item names of four own record types, 9 of the 21 that the first test counts for
// IMDFe. Array members of plain values are named after the value type, "string" or "int", and the
// others after their element type.
TEST_F(RegistroTransporte, NomesDosItensDoMDFeNaOrdem) {
    std::vector<std::string> proprios;
    std::set<std::string> registrosProprios{"PaginacaoOfMDFeUBGeyIFJ", "MDFe", "MDFeAquaviario", "MDFeManual"};
    for (const qk::soap::RegistrationEntry& e : ModuloMDFe().Log())
        if (e.operation == "RegisterExternalPropName" && registrosProprios.count(e.args[0]))
            proprios.push_back(e.args[0] + "." + e.args[1] + "=" + e.args[2]);
    EXPECT_EQ(proprios, (std::vector<std::string>{
                            "PaginacaoOfMDFeUBGeyIFJ.Itens=MDFe", "MDFe.ChavesDeCTe=string", "MDFe.ProtocolosDeCTe=int",
                            "MDFeAquaviario.TerminaisDestino=TerminalPorto", "MDFeAquaviario.TerminaisOrigem=TerminalPorto",
                            "MDFeManual.ListaCIOT=CIOT", "MDFeManual.ListaValePedagio=ValePedagio",
                            "MDFeManual.Motoristas=Motorista", "MDFeManual.ProtocolosDasCargas=int"}));
    // The global registry takes the address of the record type and the member name, so these
    // lookups work for types of any module once all three are loaded.
    auto& types = qk::soap::TypeRegistry::Global();
    EXPECT_EQ(types.ExternalPropName(&PaginacaoOfTitulopIzbOyUQ, "Itens"), "Titulo");
    EXPECT_EQ(types.ExternalPropName(&CamposCCe, "CampoCCe"), "CampoCCe");
    EXPECT_EQ(types.ExternalPropName(&PaginacaoOfCanhotoAvulso6G1AQy_Sx, "Itens"), "CanhotoAvulso");
}

// Each record type, then its item names, then its element form: a lookup by
// namespace and name yields the record type.
TEST_F(RegistroTransporte, RegistroAntesDaFormaDeElemento) {
    auto& types = qk::soap::TypeRegistry::Global();
    struct Caso {
        const RecordType& tipo;
        // A value of 2 means a single module registered the pair; 4 means that two modules each
        // registered both forms of the same shared type.
        int registros;   // the record type and its element form, in each module that reaches it
    };
    for (const Caso& c : {Caso{RetornoOfMDFeUBGeyIFJ, 2}, Caso{TokenNF, 2}, Caso{WebService_Ocorrencia_Pedido, 2},
                          Caso{qk::services::cargo::MDFe_ValePedagio, 4}}) {
        // FindClass has to return the record type although its element form has the same namespace
        // and name. The order of registration decides this, so registering the element form first
        // would break the lookup.
        EXPECT_EQ(types.FindClass(c.tipo.ns, c.tipo.name), &c.tipo) << c.tipo.name;
        auto todas = types.FindClasses(c.tipo.ns, c.tipo.name);
        // Stops before todas[0] and todas[1] are read if fewer registrations exist than expected.
        ASSERT_EQ(todas.size(), size_t(c.registros)) << c.tipo.name;
        EXPECT_EQ(todas[0], &c.tipo);
        // The second registration is a separate object that agrees with the record type in name
        // and namespace, so only the address tells the two apart.
        EXPECT_NE(todas[1], &c.tipo);
        EXPECT_EQ(todas[1]->name, c.tipo.name);
        EXPECT_EQ(todas[1]->ns, c.tipo.ns);
    }
    // An own type's element form derives from it and adds nothing.
    const RecordType* elemento = ElementoProprio(TokenNF);
    ASSERT_TRUE(elemento);
    EXPECT_EQ(elemento->base, &TokenNF);
    EXPECT_TRUE(elemento->members.empty());
    // LayoutOf includes inherited members: the element form declares none itself, yet its layout
    // has the 3 entries of TokenNF.
    EXPECT_EQ(qk::soap::LayoutOf(*elemento).entries.size(), 3u);
    // … and inherits the item name registered for its record type's array member.
    const RecordType* pagina = ElementoProprio(PaginacaoOfCanhotoAvulso6G1AQy_Sx);
    ASSERT_TRUE(pagina);
    EXPECT_EQ(types.ExternalPropName(pagina, "Itens"), "CanhotoAvulso");
}

// One class per shared type: every module registers the cargo contract's
// class, so whatever module looks a name up, it finds the class that it
// registered itself, never another module's.
TEST_F(RegistroTransporte, BuscaNuncaDaClasseDeOutroModulo) {
    auto& types = qk::soap::TypeRegistry::Global();
    // The list holds pointers because an initializer list cannot hold references.
    for (ModuleRegistration* m : {&ModuloNFe(), &ModuloCTe(), &ModuloMDFe()}) {
        int classes = 0;
        for (const qk::soap::RegistrationEntry& e : m->Log()) {
            if (e.operation != "RegisterXSClass") continue;
            ++classes;
            // The same namespace and name go to the global registry and to the module's own
            // lookup, and both must give the same address. This is checked for every class entry
            // in the log, record types and element forms alike.
            EXPECT_EQ(types.FindClass(e.args[0], e.args[1]), m->FindClass(e.args[0], e.args[1]))
                << m->Module() << " " << e.Text();
        }
        // Without this check, a module that logged no class at all would pass the loop without
        // comparing anything.
        EXPECT_GT(classes, 0);
    }
    const std::string ps = DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas");
    // The three modules must return the very same object for Pessoa, which the comparison by
    // address proves.
    EXPECT_EQ(ModuloNFe().FindClass(ps, "Pessoa"), &qk::services::cargo::Pessoa);
    EXPECT_EQ(ModuloCTe().FindClass(ps, "Pessoa"), &qk::services::cargo::Pessoa);
    EXPECT_EQ(ModuloMDFe().FindClass(ps, "Pessoa"), &qk::services::cargo::Pessoa);
    // A module's own types are its alone.
    const std::string oc = DataContract("Dominio.ObjetosDeValor.WebService.Ocorrencia");
    EXPECT_EQ(ModuloCTe().FindClass(oc, "Pedido"), &WebService_Ocorrencia_Pedido);
    // A lookup in one module does not fall back to another: Pedido of the Ocorrencia namespace
    // belongs to ICTe, so INFe returns null for it, and IMDFe does the same for an ICTe reply
    // below.
    EXPECT_EQ(ModuloNFe().FindClass(oc, "Pedido"), nullptr);
    EXPECT_EQ(ModuloMDFe().FindClass(DataContract("RUZ.WebService"), "RetornoOfCTepIzbOyUQ"), nullptr);
    // Two types named "CTe" and two named "Empresa", each in its own namespace.
    EXPECT_EQ(ModuloCTe().FindClass(DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "CTe"), &qk::services::cargo::WebService_CTe_CTe);
    EXPECT_EQ(ModuloCTe().FindClass(DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "CTe"), &qk::services::cargo::Embarcador_CTe_CTe);
    EXPECT_EQ(ModuloMDFe().FindClass(DataContract("Dominio.ObjetosDeValor"), "Empresa"), &qk::services::cargo::ObjetosDeValor_Empresa);
    // The same simple name Empresa gives two different classes in IMDFe, depending only on the
    // namespace passed in.
    EXPECT_EQ(ModuloMDFe().FindClass(ps, "Empresa"), &qk::services::cargo::Embarcador_Pessoas_Empresa);
}

// The port type first (interface, SOAP action, options, then each operation
// with its parameters and result), then the types it reaches.
TEST_F(RegistroTransporte, PortaAntesDosTipos) {
    for (ModuleRegistration* m : {&ModuloNFe(), &ModuloCTe(), &ModuloMDFe()}) {
        const auto& log = m->Log();
        // Entries 0 to 3 are read directly, so the log needs at least four.
        ASSERT_GT(log.size(), 3u);
        EXPECT_EQ(log[0].operation, "RegisterInterface");
        EXPECT_EQ(log[1].operation, "RegisterDefaultSOAPAction");
        EXPECT_EQ(log[2].operation, "RegisterInvokeOptions");
        EXPECT_EQ(log[3].operation, "RegisterMethodInfo");
        // Starting values for the scan: primeiroTipo begins past the end so that min can only
        // lower it, and ultimoDaPorta moves up with each port entry.
        size_t ultimoDaPorta = 0, primeiroTipo = log.size();
        for (size_t i = 0; i < log.size(); ++i) {
            // rfind with position 0 tests for a prefix, so this covers both RegisterXSClass and
            // RegisterXSInfo. Everything else in the log counts as an entry of the port.
            if (log[i].operation.rfind("RegisterXS", 0) == 0 || log[i].operation == "RegisterExternalPropName")
                primeiroTipo = std::min(primeiroTipo, i);
            else
                ultimoDaPorta = i;
        }
        // If port entries fill positions 0 to 5 and types start at 6, then 5 < 6 holds. A single
        // method registered later, say at position 8, would make ultimoDaPorta 8 and fail the
        // check.
        EXPECT_LT(ultimoDaPorta, primeiroTipo) << m->Module();
    }
}

// SetUp has already loaded everything, so the call inside this test is a repeat. The counts taken
// before it must be unchanged afterwards in the type registry, the module logs and the ICTe port.
TEST_F(RegistroTransporte, SegundaCargaNaoMudaNada) {
    // auto takes a copy, so antes keeps the earlier figures while the registry is asked again
    // below.
    auto antes = qk::soap::TypeRegistry::Global().Count();
    std::vector<size_t> logs{ModuloNFe().Log().size(), ModuloCTe().Log().size(), ModuloMDFe().Log().size()};
    size_t metodos = qk::soap::InvokableRegistry::Global().Find(kICTe)->methods.size();
    RegistraTransporte();
    // Initialize reports false for a module that is already loaded and must not run the callback.
    // The callback records a failure if it runs, so both the return value and the skipped
    // execution are checked.
    EXPECT_FALSE(ModuloCTe().Initialize([](ModuleRegistration&) { ADD_FAILURE() << "segunda execução"; }));
    auto depois = qk::soap::TypeRegistry::Global().Count();
    EXPECT_EQ(depois.classRegistrations, antes.classRegistrations);
    EXPECT_EQ(depois.externalNames, antes.externalNames);
    // Equal log sizes show that the repeated call did not even append entries, which would
    // otherwise disturb the counts and the order that the other tests read.
    EXPECT_EQ((std::vector<size_t>{ModuloNFe().Log().size(), ModuloCTe().Log().size(), ModuloMDFe().Log().size()}), logs);
    EXPECT_EQ(qk::soap::InvokableRegistry::Global().Find(kICTe)->methods.size(), metodos);
    const auto* m = qk::soap::InvokableRegistry::Global().Find(kICTe)->FindMethod("EnviarCTe");
    EXPECT_EQ(m->params.size(), 2u);   // cte and the result, once
}

} // namespace
} // namespace qk::services::transport
