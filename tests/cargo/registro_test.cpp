// What the library's load registers of the cargo contract, against the
// figures of the contract (counted by hand, not read back from our tables).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/soap/registry.h"
#include "platform/soap/wire.h"
#include "services/cargo/catalogo.h"
#include "services/cargo/enumeracoes.h"
#include "services/cargo/icargas.h"
#include "services/cargo/namespaces.h"
#include "services/cargo/registro.h"
#include "services/cargo/retornos.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {
namespace {

using qk::soap::InvokableRegistry;
using qk::soap::TypeRegistry;

// The registries are global to the process and shared by all tests here, which only read them once
// the registration is done.
class RegistroCargas : public ::testing::Test {
protected:
    // Runs before each test, yet the totals below are exact, so a second call of RegistraCargas
    // must not register anything again.
    void SetUp() override { RegistraCargas(); }
    static std::string Dc(const char* clr) { return DataContract(clr); }
};

TEST_F(RegistroCargas, TotaisDoContrato) {
    // Counts distinct names, so a record type and its element, which share a namespace and a name,
    // are one class here.
    auto t = TypeRegistry::Global().Count();
    EXPECT_EQ(t.classes, 234);              // 196 record types + 38 wrappers, one name each
    int registros = 0;   // each name twice: the record type and its element record
    // Walks the whole catalogue without filtering by contract. A type that belongs to the sibling
    // contracts has no registration and adds 0; if one were registered by mistake, the sum would
    // pass 468, which is twice 234.
    for (const EntradaTipo& e : Tipos()) registros += TypeRegistry::Global().ClassRegistrations(e.tipo->ns, e.tipo->name);
    for (const qk::soap::RecordType* r : Retornos()) registros += TypeRegistry::Global().ClassRegistrations(r->ns, r->name);
    EXPECT_EQ(registros, 468);
    // 86 in the data contract namespaces, as the rows of the next test add up, and 3 in the
    // namespace of the arrays of simple types.
    EXPECT_EQ(t.arrays, 89);
    // The catalogue lists 93 enumerations; the two that belong only to the sibling contracts are
    // not registered.
    EXPECT_EQ(t.enumerations, 91);
    // The array members: 19 of the wrappers (10 replies, 9 pages), 98 of the record types.
    EXPECT_EQ(t.externalNames, 117);
}

TEST_F(RegistroCargas, TiposPorNamespace) {
    // One row for each namespace, with the number of distinct classes, of array types and of
    // enumerations registered under it.
    struct Linha { const char* clr; int tipos, arrays, enumeracoes; };
    const Linha linhas[] = {
        {"Dominio.Enumeradores", 0, 0, 20},
        {"Dominio.ObjetosDeValor", 5, 1, 0},
        {"Dominio.ObjetosDeValor.CTe", 1, 1, 0},
        {"Dominio.ObjetosDeValor.Embarcador.CTe", 30, 17, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Carga", 33, 16, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga", 1, 1, 0},
        {"Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil", 2, 1, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Documentos", 2, 2, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Enumeradores", 0, 1, 70},
        {"Dominio.ObjetosDeValor.Embarcador.Filial", 1, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Financeiro", 3, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Frete", 4, 1, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Frota", 8, 2, 0},
        {"Dominio.ObjetosDeValor.Embarcador.ICMS", 1, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.ISS", 1, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Localidade", 4, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Logistica", 2, 1, 0},
        {"Dominio.ObjetosDeValor.Embarcador.NFe", 5, 3, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Pedido", 12, 5, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Pessoas", 6, 1, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Produtos", 1, 0, 0},
        {"Dominio.ObjetosDeValor.Embarcador.Usuarios", 1, 0, 0},
        {"Dominio.ObjetosDeValor.Enumerador", 0, 0, 1},
        {"Dominio.ObjetosDeValor.WebService", 5, 0, 0},
        {"Dominio.ObjetosDeValor.WebService.CTe", 4, 4, 0},
        {"Dominio.ObjetosDeValor.WebService.Carga", 40, 12, 0},
        {"Dominio.ObjetosDeValor.WebService.Carga.Agrupamento", 3, 2, 0},
        {"Dominio.ObjetosDeValor.WebService.Carga.Resumo", 3, 2, 0},
        {"Dominio.ObjetosDeValor.WebService.CargaCancelamento", 5, 3, 0},
        {"Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira", 3, 2, 0},
        {"Dominio.ObjetosDeValor.WebService.GestaoPatio", 1, 1, 0},
        {"Dominio.ObjetosDeValor.WebService.Pedido", 4, 3, 0},
        {"Dominio.ObjetosDeValor.WebService.Rest", 3, 2, 0},
        {"Dominio.ObjetosDeValor.WebService.Rest.Dezozuze", 2, 2, 0},
        {"RUZ.WebService", 38, 0, 0},
        // Declared for the sibling contracts only.
        {"Dominio.ObjetosDeValor.MDFe", 0, 0, 0},
    };
    int tipos = 0;
    for (const Linha& l : linhas) {
        // Counts one namespace alone, so a type registered under the wrong one shows up twice: one
        // row too high and another too low.
        auto t = TypeRegistry::Global().CountIn(Dc(l.clr));
        EXPECT_EQ(t.classes, l.tipos) << l.clr;
        EXPECT_EQ(t.arrays, l.arrays) << l.clr;
        EXPECT_EQ(t.enumerations, l.enumeracoes) << l.clr;
        tipos += l.tipos;
    }
    // Equal to the total of classes in the whole registry. As each row also matches its own
    // namespace, no class can sit in a namespace the table leaves out.
    EXPECT_EQ(tipos, 234);
    // The arrays of simple types have a namespace of their own, outside the table: the string, int
    // and anyType ones looked up in the next test.
    auto arrays = TypeRegistry::Global().CountIn(NamespacesCarregados().arrays);
    EXPECT_EQ(arrays.arrays, 3);
    EXPECT_EQ(arrays.classes, 0);
}

TEST_F(RegistroCargas, NomesAmbiguosSaoUmTipoPorNamespace) {
    auto& types = TypeRegistry::Global();
    // Found by namespace and name together, and compared by address: two types called Veiculo must
    // lead to two different descriptors.
    EXPECT_EQ(types.FindClass(Dc("Dominio.ObjetosDeValor.Embarcador.Frota"), "Veiculo"), &Embarcador_Frota_Veiculo);
    EXPECT_EQ(types.FindClass(Dc("Dominio.ObjetosDeValor.WebService.Rest"), "Veiculo"), &WebService_Rest_Veiculo);
    EXPECT_EQ(types.FindClass(Dc("Dominio.ObjetosDeValor"), "Empresa"), &ObjetosDeValor_Empresa);
    EXPECT_EQ(types.FindClass(Dc("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "Empresa"), &Embarcador_Pessoas_Empresa);
    EXPECT_EQ(types.FindClass(Dc("Dominio.ObjetosDeValor.Embarcador.CTe"), "UnidadeMedida"), &Embarcador_CTe_UnidadeMedida);
    EXPECT_EQ(types.FindEnum(Dc("Dominio.Enumeradores"), "UnidadeMedida"), &Dominio_Enumeradores_UnidadeMedida);
    // The same name is a class in one namespace and an enumeration in another. Asking for a class
    // must not yield the enumeration that does exist here.
    EXPECT_EQ(types.FindClass(Dc("Dominio.Enumeradores"), "UnidadeMedida"), nullptr);
    // The cargo contract's ValePedagio; the MDF-e one belongs to the sibling contracts.
    EXPECT_EQ(types.FindClass(Dc("Dominio.ObjetosDeValor.WebService.Carga"), "ValePedagio"), &WebService_Carga_ValePedagio);
    EXPECT_EQ(types.FindClass(Dc("Dominio.ObjetosDeValor.MDFe"), "ValePedagio"), nullptr);
    // The name exists in other namespaces, but the search does not fall back on them: a wrong
    // namespace finds nothing.
    EXPECT_EQ(types.FindClass(Dc("Dominio.ObjetosDeValor.WebService.Carga"), "Veiculo"), nullptr);
    // "Pedido" items in four namespaces, each with its own array type.
    for (const char* clr : {"Dominio.ObjetosDeValor.WebService.Carga", "Dominio.ObjetosDeValor.WebService.Carga.Resumo",
                            "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira",
                            "Dominio.ObjetosDeValor.WebService.Rest.Dezozuze"}) {
        EXPECT_TRUE(types.HasArray(Dc(clr), "ArrayOfPedido")) << clr;
        EXPECT_NE(types.FindClass(Dc(clr), "Pedido"), nullptr) << clr;
    }
    // Having types in a namespace does not imply an array for each name: this one has 12 types and
    // 5 arrays, none of them of Pedido.
    EXPECT_FALSE(types.HasArray(Dc("Dominio.ObjetosDeValor.Embarcador.Pedido"), "ArrayOfPedido"));
    for (const char* a : {"ArrayOfstring", "ArrayOfint", "ArrayOfanyType"})
        EXPECT_TRUE(types.HasArray(NamespacesCarregados().arrays, a)) << a;
    // An array of enumeration values. It is registered in the namespace of the enumeration, which
    // has no classes at all.
    EXPECT_TRUE(types.HasArray(Dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), "ArrayOfDiaSemana"));
    // Only the sibling contracts declare these two.
    EXPECT_EQ(types.FindEnum(Dc("Dominio.Enumeradores"), "TipoCompraValePedagio"), nullptr);
    EXPECT_EQ(types.FindEnum(Dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), "TipoDocumentoRetorno"), nullptr);
}

TEST_F(RegistroCargas, CadaTipoTemSeuElementoRegistrado) {
    int n = 0;
    // An ASSERT that fails inside the lambda leaves the lambda, not the test. The type is then not
    // counted, and the total at the end falls short of 234.
    auto confere = [&](const qk::soap::RecordType& t) {
        EXPECT_EQ(TypeRegistry::Global().ClassRegistrations(t.ns, t.name), 2) << t.name;
        // Registered first, the record type is what lookups yield.
        EXPECT_EQ(TypeRegistry::Global().FindClass(t.ns, t.name), &t) << t.name;
        const qk::soap::RecordType* el = ElementoDe(t);
        ASSERT_TRUE(el) << t.name;
        // The element is a descriptor of its own that repeats the namespace, the name and the
        // members. Were it the same object, the two registrations under the name could not be told
        // apart.
        EXPECT_NE(el, &t) << t.name;
        EXPECT_EQ(el->ns, t.ns);
        EXPECT_EQ(el->name, t.name);
        EXPECT_EQ(el->members.size(), t.members.size());
        ++n;
    };
    // The catalogue is shared with the sibling contracts and `contratos` is a set of bits, so the
    // cargo types are picked by mask: 196 of them, and 38 wrappers come from Retornos.
    for (const EntradaTipo& e : Tipos())
        if (e.contratos & kCargas) confere(*e.tipo);
    for (const qk::soap::RecordType* r : Retornos()) confere(*r);
    EXPECT_EQ(n, 234);
    // A type that is in the catalogue but not in the cargo contract has no element: ElementoDe
    // gives nullptr, and callers must test for it.
    EXPECT_EQ(ElementoDe(MDFe_ValePedagio), nullptr);
}

TEST_F(RegistroCargas, ElementoEscreveOMesmoXmlQueSeuTipo) {
    const qk::soap::RecordType* elemento = ElementoDe(RetornoOfPaginacaoOfint51p1vPsU);
    ASSERT_TRUE(elemento);
    // Fills both records with the same values. The page is made anew at each call because the
    // record takes ownership of it, so the two cannot share one.
    auto preenche = [](qk::soap::Record& r) {
        r.Set("Status", true);
        r.Set("Mensagem", std::string("ok"));
        auto pagina = std::make_unique<qk::soap::Record>(PaginacaoOfint);
        pagina->Set("Itens", std::vector<int32_t>{4, 9});
        r.Set("Objeto", std::move(pagina));
    };
    qk::soap::Record tipo(RetornoOfPaginacaoOfint51p1vPsU), el(*elemento);
    preenche(tipo);
    preenche(el);
    // Compares the text written, since the two records have different descriptors and what matters
    // is that the peer cannot tell them apart.
    EXPECT_EQ(qk::soap::BuildResponse(tipo), qk::soap::BuildResponse(el));
}

TEST_F(RegistroCargas, PortTypeICargas) {
    // Looked up by the bare interface name. The later tests that inspect methods start from this
    // same entry.
    const qk::soap::PortType* p = InvokableRegistry::Global().Find("ICargas");
    ASSERT_TRUE(p);
    const std::string svc = NamespacesCarregados().servico;
    EXPECT_EQ(p->ns, svc);
    EXPECT_EQ(p->encoding, "utf-8");
    EXPECT_EQ(p->documentation, "");
    EXPECT_EQ(p->externalName, "");
    // An exact comparison: any further option set on the port type would fail here, not just the
    // lack of Document.
    EXPECT_EQ(p->invokeOptions, int(qk::soap::InvokeOption::Document));
    // The interface's identifier, typed from the contract; found in either letter case.
    EXPECT_EQ(p->interfaceId, "{84AE44A1-D31A-3469-0250-07F89224BC94}");
    EXPECT_EQ(InvokableRegistry::Global().FindById("{84AE44A1-D31A-3469-0250-07F89224BC94}"), p);
    EXPECT_EQ(InvokableRegistry::Global().FindById("{84ae44a1-d31a-3469-0250-07f89224bc94}"), p);
    // The action is the service namespace, the interface name with a slash and the operation. The
    // odd spelling of the name is the contract's and must be kept, as it goes on the wire.
    EXPECT_EQ(p->SoapAction("AtualizarPLPeObejtoPostalCorreios"), svc + "ICargas/AtualizarPLPeObejtoPostalCorreios");
    // An ASSERT, because the positions read next go up to 100 and would run past the end of a
    // shorter list.
    ASSERT_EQ(p->methods.size(), 101u);
    // Positions in the port type.
    struct Pos { size_t i; const char* nome; };
    // A sample from the start, the middle and the end of the list: an operation added, lost or
    // moved before one of these shifts it and is noticed.
    for (const Pos& c : {Pos{0, "GerarEncaixeRetira"}, Pos{1, "AtualizarPLPeObejtoPostalCorreios"},
                         Pos{19, "BuscarCargasPorTransportador"}, Pos{50, "InformarSinitroAvariaCarga"},
                         Pos{53, "SolicitarCancelamentoDaCarga"}, Pos{54, "SolicitarCancelamentoDosDocumentosDaCarga"},
                         Pos{88, "AtualizarFaixaTemperatura"}, Pos{100, "AtualizarPrevisaoEntrega"}})
        EXPECT_EQ(p->methods[c.i].name, c.nome) << c.i;
    size_t params = 0;
    // A set keeps one copy of each name, so reaching 101 at the end proves that no operation is
    // registered twice.
    std::set<std::string> nomes;
    for (const qk::soap::MethodInfo& m : p->methods) {
        nomes.insert(m.name);
        EXPECT_EQ(m.externalName, "");
        // The name of the result derives from the operation's: FecharCarga answers with
        // FecharCargaResult, the element the client looks for in the reply.
        EXPECT_EQ(m.resultName, m.name + "Result");
        EXPECT_EQ(m.options, 5);
        // Even an operation without parameters has its result in this list, so it is never empty;
        // the check also guards the back() below.
        ASSERT_FALSE(m.params.empty()) << m.name;
        // The result is registered last, in the wrappers' namespace, nillable.
        const qk::soap::ParamInfo& r = m.params.back();
        EXPECT_EQ(r.name, m.name + "Result");
        EXPECT_EQ(r.ns, Dc("RUZ.WebService"));
        EXPECT_EQ(r.options, 4);
        params += m.params.size();
    }
    EXPECT_EQ(nomes.size(), 101u);
    EXPECT_EQ(params, 187u);   // 86 parameters and 101 results
}

TEST_F(RegistroCargas, ParametrosRegistrados) {
    // What is expected of one registered parameter: its name, the namespace of its type (empty for
    // simple values), the name of the items if it is an array, and its options.
    struct P { const char* nome; std::string ns; const char* item; int opcoes; };
    struct Caso { const char* operacao; std::vector<P> params; };
    const std::string arrays = NamespacesCarregados().arrays;
    // Lists the parameters that are registered, not all that the operation takes. AverbarCarga
    // takes seven, but the three integers and the decimal that cannot be nil carry no
    // registration, so three remain. CriarFaixaTemperatura likewise shows just its two strings,
    // while AtualizarFaixaTemperatura, whose decimals may be nil, shows all four.
    // InformarSeparacaoMercadoria has parameters and registers none; BuscarCargasPorTransportador
    // has none at all.
    const Caso casos[] = {
        {"AverbarCarga", {{"numeroBooking", "", "", 4}, {"numeroOrgemServico", "", "", 4},
                          {"forma", Dc("Dominio.Enumeradores"), "", 0}}},
        {"AgruparCargas", {{"ProtocoloCargas", arrays, "int", 4}}},
        {"DisponibilizarCargaPedidosDestinadoParaSeparacao",
         {{"pedidos", Dc("Dominio.ObjetosDeValor.WebService.Carga"), "Pedido", 4}}},
        {"AtualizarStatusPreCarga", {{"protocolo", Dc("Dominio.ObjetosDeValor.WebService.Carga"), "", 4},
                                     {"etapas", Dc("Dominio.ObjetosDeValor.WebService.GestaoPatio"), "AtualizacaoStatusEtapa", 4}}},
        {"BuscarDocumentacao", {{"protocolo", Dc("Dominio.ObjetosDeValor.Embarcador.Documentos"), "", 4}}},
        {"AtualizarFaixaTemperatura", {{"codigoIntegracao", "", "", 4}, {"descricao", "", "", 4},
                                       {"faixaInicial", "", "", 4}, {"faixaFinal", "", "", 4}}},
        {"CriarFaixaTemperatura", {{"codigoIntegracao", "", "", 4}, {"descricao", "", "", 4}}},
        {"BuscarCargasPorTransportadorV2", {{"naoRetornarCargasComplementares", "", "", 4}}},
        {"InformarSeparacaoMercadoria", {}},
        {"BuscarCargasPorTransportador", {}},
        {"AtualizarModeloVeicularCarga", {{"modeloVeicular", Dc("Dominio.ObjetosDeValor.Embarcador.Carga"), "", 4},
                                          {"protocolo", Dc("Dominio.ObjetosDeValor.WebService.Carga"), "", 4}}},
        {"SalvarProduto", {{"produto", Dc("Dominio.ObjetosDeValor.Embarcador.Pedido"), "", 4}}},
    };
    const qk::soap::PortType* p = InvokableRegistry::Global().Find("ICargas");
    ASSERT_TRUE(p);
    for (const Caso& c : casos) {
        const qk::soap::MethodInfo* m = p->FindMethod(c.operacao);
        ASSERT_TRUE(m) << c.operacao;
        // One more than the row lists, for the result, which comes last; the loop leaves it out.
        // With the size asserted, indexing both lists by the same `i` stays in range.
        ASSERT_EQ(m->params.size(), c.params.size() + 1) << c.operacao;
        for (size_t i = 0; i < c.params.size(); ++i) {
            EXPECT_EQ(m->params[i].name, c.params[i].nome) << c.operacao;
            EXPECT_EQ(m->params[i].externalName, "") << c.operacao;
            // An enumeration, a record or a list of records has the namespace of its data contract
            // type, and a list of integers that of the arrays.
            EXPECT_EQ(m->params[i].ns, c.params[i].ns) << c.operacao << "." << c.params[i].nome;
            EXPECT_EQ(m->params[i].itemName, c.params[i].item) << c.operacao << "." << c.params[i].nome;
            EXPECT_EQ(m->params[i].options, c.params[i].opcoes) << c.operacao << "." << c.params[i].nome;
        }
    }
}

TEST_F(RegistroCargas, RespostasDasOperacoes) {
    using qk::soap::Kind;
    // Counts the operations by the wrapper they answer with. The key is the bare name of the
    // wrapper, which suffices because the wrappers share one namespace.
    std::map<std::string, int> porRetorno;
    for (const qk::soap::Operation& op : ICargas().Operations()) ++porRetorno[op.result->record->name];
    // Must come before the lookups below: operator[] adds any name it does not find, with a zero,
    // and would change the size. Of the 38 wrappers, 29 are replies and the other 9 are pages held
    // inside them.
    EXPECT_EQ(porRetorno.size(), 29u);
    // More than half of the 101 operations answer with a plain boolean.
    EXPECT_EQ(porRetorno["RetornoOfboolean"], 54);
    EXPECT_EQ(porRetorno["RetornoOfint"], 5);
    EXPECT_EQ(porRetorno["RetornoOfstring"], 5);
    EXPECT_EQ(porRetorno["RetornoOfProtocolosVQbIXuKl"], 3);
    EXPECT_EQ(porRetorno["RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX"], 3);
    EXPECT_EQ(porRetorno["RetornoOfArrayOfCargaVQbIXuKl"], 3);
    EXPECT_EQ(porRetorno["RetornoOfPaginacaoOfint51p1vPsU"], 2);
    // Parameters by kind (Booleans and decimals that cannot be nil apart), and the four operations that take none.
    std::map<std::pair<Kind, bool>, int> porTipo;
    int registrados = 0;
    std::set<std::string> semParametros;
    for (const qk::soap::Operation& op : ICargas().Operations()) {
        if (op.parameters.empty()) semParametros.insert(op.name);
        for (const qk::soap::Parameter& p : op.parameters) {
            ++porTipo[{p.kind, (p.options & qk::soap::kNillable) != 0}];
            // Registration gives a value just for the parameters that need an entry, and the
            // boolean adds 1 or 0 to the count.
            registrados += qk::soap::Registration(p).has_value();
        }
    }
    // The extra parentheses keep the comma inside the braces from being taken as a separator of
    // the macro's arguments.
    EXPECT_EQ((porTipo[{Kind::Int, false}]), 67);
    EXPECT_EQ((porTipo[{Kind::String, true}]), 33);
    EXPECT_EQ((porTipo[{Kind::Boolean, false}]), 1);
    EXPECT_EQ((porTipo[{Kind::Decimal, false}]), 3);
    EXPECT_EQ((porTipo[{Kind::IntArray, true}]), 3);
    EXPECT_EQ((porTipo[{Kind::Enum, false}]), 1);
    // The same 86 that PortTypeICargas finds in the registry, reached here from the operations. A
    // difference between the two tests means that the registration left out or added a parameter.
    EXPECT_EQ(registrados, 86);
    EXPECT_EQ(semParametros, (std::set<std::string>{"BuscarCargasPorTransportador", "BuscarCargasAgrupadasAguardandoIntegracao",
                                                     "BuscarCargasCanceladasPorTransportador", "BuscarCargaPedidoDestinado"}));
    // The request and reply elements.
    const qk::soap::RecordType* req = Requisicao("AverbarCarga");
    const qk::soap::RecordType* resp = Resposta("AverbarCarga");
    // Both are pointers that may be null, and the lines below dereference them.
    ASSERT_TRUE(req && resp);
    EXPECT_EQ(req->ns, NamespacesCarregados().servico);
    ASSERT_EQ(req->members.size(), 7u);
    // Members keep the order of the contract, which is also the order they are written in, so
    // these positions are part of what the service expects.
    EXPECT_EQ(req->members[5].name, "forma");
    EXPECT_EQ(req->members[6].name, "novoValorMercadoria");
    EXPECT_EQ(resp->name, "AverbarCargaResponse");
    // A reply element has a single member, the result, whose type is the wrapper that the client
    // returns.
    ASSERT_EQ(resp->members.size(), 1u);
    EXPECT_EQ(resp->members[0].name, "AverbarCargaResult");
    EXPECT_EQ(resp->members[0].record, &RetornoOfboolean);
    // An operation without parameters has a request type with no members; a name that is not an
    // operation has no type at all and gives nullptr. The two must not be confused.
    EXPECT_EQ(Requisicao("BuscarCargasPorTransportador")->members.size(), 0u);
    EXPECT_EQ(Requisicao("Inexistente"), nullptr);
}

TEST_F(RegistroCargas, ItensDosArraysDosRetornos) {
    auto& types = TypeRegistry::Global();
    // The name that items of an array member have on the wire, kept by type and member. Without
    // it, a list could not be written or read, as the member's own name, Objeto, says nothing of
    // its items.
    EXPECT_EQ(types.ExternalPropName(&RetornoOfArrayOfCargaVQbIXuKl, "Objeto"), "Carga");
    EXPECT_EQ(types.ExternalPropName(&RetornoOfArrayOfstringuHEDJ7Dj, "Objeto"), "string");
    EXPECT_EQ(types.ExternalPropName(&PaginacaoOfint, "Itens"), "int");
    EXPECT_EQ(types.ExternalPropName(&PaginacaoOfProtocolosoGuvdyq5, "Itens"), "Protocolos");
    // Objeto is a boolean here, not an array, so there is no item name and the answer is empty.
    EXPECT_EQ(types.ExternalPropName(&RetornoOfboolean, "Objeto"), "");
    // The two pages of Protocolos items hold different types.
    EXPECT_EQ(PaginacaoOfProtocolosVQbIXuKl.members[0].record, &WebService_Carga_Protocolos);
    // The names of the two pages differ only in their last letters, and the items of both are
    // called Protocolos. A mix-up would show in the descriptor and in the namespace of the items,
    // not in the item name.
    EXPECT_EQ(PaginacaoOfProtocolosoGuvdyq5.members[0].record, &Embarcador_Documentos_Protocolos);
    EXPECT_EQ(PaginacaoOfProtocolosoGuvdyq5.members[0].itemNs, Dc("Dominio.ObjetosDeValor.Embarcador.Documentos"));
}

TEST(CatalogoCargas, TiposPorFamilia) {
    std::map<std::string, int> porFamilia;
    int soCargas = 0, cargas = 0;
    // Walks the types of all the contracts. The families add up to 197: the 196 of the cargo
    // contract and MDFe.ValePedagio, which belongs to the siblings.
    for (const EntradaTipo& e : Tipos()) {
        ++porFamilia[e.familia];
        // True just when the type is in the cargo contract and in no other, while the next line
        // accepts it along with others. So 92 types are exclusive and the remaining 104 are
        // shared, where a change also reaches the sibling contracts.
        soCargas += e.contratos == kCargas;
        cargas += (e.contratos & kCargas) != 0;
        // Both lookups, by name and by descriptor, must come back to this same entry. That proves
        // the names in the catalogue unique, and it needs Tipos to hand out the stored list and
        // not a copy.
        EXPECT_EQ(TipoPorNome(e.nome), &e);
        EXPECT_EQ(TipoDe(*e.tipo), &e);
        // The namespace is stated twice, in the entry and in the descriptor, and the two must
        // agree.
        EXPECT_EQ(e.tipo->ns, DataContract(e.clr)) << e.nome;
    }
    EXPECT_EQ(cargas, 196);
    EXPECT_EQ(soCargas, 92);
    const std::map<std::string, int> esperado{
        {"carga_integracao", 9}, {"pedidos_notas_protocolos", 8}, {"consultas_carga", 13}, {"cancelamentos", 6},
        {"bookings", 13}, {"frete_pedagio_patio", 10}, {"documentos_transporte", 10}, {"locais", 7},
        {"pessoas", 7}, {"cadastros_raiz", 4}, {"frota", 8}, {"motoristas", 3}, {"contabil_filial_frete", 10},
        {"produtos", 13}, {"planejamento_carga", 23}, {"navegacao", 8}, {"cte_documentos", 16},
        {"cte_modais", 14}, {"cte_webservice", 5}, {"nfe", 5}, {"impostos_documentacao", 5},
    };
    // Compares the whole map, so a family that is missing, new or misspelt fails as well as one
    // with the wrong count.
    EXPECT_EQ(porFamilia, esperado);
    EXPECT_EQ(TipoPorNome("Veiculo"), nullptr);   // ambiguous: named with its namespace
    ASSERT_TRUE(TipoPorNome("Embarcador.Frota.Veiculo"));
    // The family is a plain C string, so it is compared by content; a common equality would
    // compare addresses.
    EXPECT_STREQ(TipoPorNome("Embarcador.Frota.Veiculo")->familia, "frota");
}

// A family filled later must give each type the number of members the
// contract gives it; an empty type is one whose family is still to come.
TEST(CatalogoCargas, MembrosDeCadaTipo) {
    // Keyed by the name in the catalogue, which carries part of the namespace where the short name
    // is ambiguous, as in CTe.Observacao and Embarcador.CTe.Observacao.
    const std::map<std::string, size_t> membros{
    {"Cliente", 46},
    {"ObjetosDeValor.Empresa", 37},
    {"ObjetosDeValor.Filial", 4},
    {"Localidade", 9},
    {"ObjetosDeValor.Motorista", 5},
    {"CTe.Observacao", 2},
    {"Embarcador.CTe.CTe", 67},
    {"CTeAnulacao", 2},
    {"Embarcador.CTe.CTeComplementar", 1},
    {"CTeSubstituicao", 11},
    {"DocumentoAnterior", 2},
    {"DocumentoAnteriorPapel", 5},
    {"Duplicata", 3},
    {"InformacaoCarga", 9},
    {"InformacaoModal", 25},
    {"ModalAereo", 8},
    {"ModalAereoManuseio", 1},
    {"ModalAquaviario", 6},
    {"ModalAquaviarioBalsa", 1},
    {"ModalAquaviarioContainer", 6},
    {"ModalAquaviarioContainerDocumento", 5},
    {"ModalDutoviario", 3},
    {"ModalFerroviario", 7},
    {"ModalFerroviarioFerrovia", 1},
    {"ModalMultimodal", 3},
    {"ModalMultimodalContainer", 5},
    {"ModalMultimodalContainerDocumento", 5},
    {"ModalRodoviario", 6},
    {"NFe", 16},
    {"Embarcador.CTe.NotaFiscal", 17},
    {"Embarcador.CTe.Observacao", 2},
    {"OutroDocumento", 11},
    {"ProdutoPerigoso", 9},
    {"QuantidadeCarga", 4},
    {"Seguro", 6},
    {"Embarcador.CTe.UnidadeMedida", 2},
    {"AgrupamentoCarga", 2},
    {"Anexo", 3},
    {"Averbacao", 5},
    {"Embarcador.Carga.BlocoCarregamento", 2},
    {"CargaPedidoProduto", 8},
    {"Embarcador.Carga.Carregamento", 14},
    {"CarregamentoPreCarga", 4},
    {"CentroCusto", 2},
    {"Container", 15},
    {"Distribuicao", 3},
    {"DivisaoCapacidadeModeloVeicular", 6},
    {"Doca", 1},
    {"EDINotfis", 3},
    {"EmpresaResponsavel", 2},
    {"FaixaTemperatura", 2},
    {"FreteNegociado", 3},
    {"FreteNegociadoAprovador", 2},
    {"Funcionario", 10},
    {"ModeloVeicular", 7},
    {"Embarcador.Carga.Motorista", 30},
    {"MotoristaContato", 6},
    {"Navio", 10},
    {"Porto", 13},
    {"PropostaComercial", 2},
    {"Schedule", 9},
    {"TerminalPorto", 12},
    {"TipoCargaEmbarcador", 7},
    {"TipoContainer", 13},
    {"TipoDetalhe", 2},
    {"TipoOperacao", 11},
    {"Transbordo", 6},
    {"UnidadeDeMedida", 3},
    {"Viagem", 16},
    {"Embarcador.Carga.MontagemCarga.BlocoCarregamento", 2},
    {"Embarcador.ConfiguracaoContabil.CentroResultado", 2},
    {"ContaContabil", 1},
    {"Documentacao", 13},
    {"Embarcador.Documentos.Protocolos", 1},
    {"Embarcador.Filial.Filial", 7},
    {"Embarcador.Financeiro.CentroResultado", 2},
    {"Justificativa", 3},
    {"PlanoDeConta", 4},
    {"Componente", 3},
    {"ComponenteAdicional", 4},
    {"FreteRota", 16},
    {"FreteValor", 8},
    {"Equipamento", 17},
    {"Marca", 4},
    {"Modelo", 7},
    {"Proprietario", 7},
    {"SegmentoVeiculo", 2},
    {"TecnologiaRastreador", 3},
    {"TipoComunicacaoRastreador", 2},
    {"Embarcador.Frota.Veiculo", 54},
    {"ICMS", 12},
    {"ISS", 6},
    {"Endereco", 18},
    {"EnderecoDadosComplementares", 4},
    {"Pais", 3},
    {"Regiao", 4},
    {"Fronteira", 5},
    {"SubareaCliente", 5},
    {"Canhoto", 12},
    {"Lote", 4},
    {"Embarcador.NFe.NotaFiscal", 90},
    {"NotaFiscalContabilizacao", 18},
    {"Volume", 7},
    {"BlocosPedidosCarregamento", 2},
    {"CanalEntrega", 3},
    {"CanalVenda", 3},
    {"Deposito", 2},
    {"FinalidadeProduto", 4},
    {"LinhaSeparacao", 5},
    {"MarcaProduto", 2},
    {"Embarcador.Pedido.Produto", 63},
    {"ProdutoDivisaoCapacidade", 7},
    {"RateioFreteProduto", 10},
    {"RateioFreteProdutoComponentes", 3},
    {"TipoEmbalagem", 2},
    {"Banco", 2},
    {"Certificado", 3},
    {"DadosBancarios", 6},
    {"Embarcador.Pessoas.Empresa", 19},
    {"GrupoPessoa", 4},
    {"Pessoa", 43},
    {"EnderecoProduto", 4},
    {"PerfilAcesso", 6},
    {"MDFe.ValePedagio", 7},
    {"InformacoesAdicionais", 1},
    {"MesoRegiao", 2},
    {"TipoDT", 2},
    {"TipoPercurso", 2},
    {"UnidadeNegocio", 2},
    {"WebService.CTe.CTe", 127},
    {"CTeAnterior", 11},
    {"CTeAnteriorNota", 7},
    {"DocumentosCTe", 11},
    {"AjusteDatasPedido", 3},
    {"Booking", 8},
    {"BookingContainer", 1},
    {"BookingContainerDetails", 6},
    {"BookingPortage", 3},
    {"BookingPortageCargoDetails", 1},
    {"BookingPortageFreight", 18},
    {"BookingPortageRoutingInformation", 7},
    {"BookingStatus", 3},
    {"BookingStatusAir", 4},
    {"BookingStatusMaritme", 5},
    {"WebService.Carga.Carga", 13},
    {"CargaAgrupadaAguardandoIntegracao", 2},
    {"CargaAtualizacaoRolagem", 12},
    {"WebService.Carga.CargaCancelamento", 6},
    {"CargaDocumentos", 9},
    {"CargaFilhaAguardandoIntegracao", 1},
    {"CargaIntegracao", 269},
    {"CargaIntegracaoCompleta", 6},
    {"CargaPreCalculoFrete", 3},
    {"CargaPreCalculoFreteDadosPedido", 2},
    {"CargaRotaFrete", 4},
    {"CargaSituacao", 4},
    {"CodigosIntegracao", 3},
    {"DadosTransporte", 7},
    {"DadosTransporteMaritimo", 32},
    {"Despachante", 2},
    {"EmbarqueContainer", 3},
    {"Especie", 2},
    {"InLand", 2},
    {"NavioViagem", 4},
    {"WebService.Carga.NotaFiscal", 15},
    {"WebService.Carga.Pedido", 88},
    {"PortoViagem", 4},
    {"PostagemCorreios", 3},
    {"PracaValePedagio", 6},
    {"WebService.Carga.Protocolos", 6},
    {"RetornoBooking", 4},
    {"WebService.Carga.ValePedagio", 8},
    {"ViaTransporte", 2},
    {"Agrupador", 7},
    {"PedidoAgrupamento", 10},
    {"Roteirizacao", 7},
    {"WebService.Carga.Resumo.Carga", 4},
    {"Documento", 4},
    {"WebService.Carga.Resumo.Pedido", 4},
    {"WebService.CargaCancelamento.CargaCancelamento", 5},
    {"EnvioCancelamentoAverbacaoCTe", 8},
    {"EnvioCancelamentoCTe", 9},
    {"EnvioCancelamentoCarga", 16},
    {"JustificativaCancelamento", 3},
    {"WebService.Carregamento.EncaixeRetira.Carregamento", 9},
    {"WebService.Carregamento.EncaixeRetira.Pedido", 4},
    {"WebService.Carregamento.EncaixeRetira.Produto", 3},
    {"AtualizacaoStatusEtapa", 3},
    {"AlteracaoPedido", 17},
    {"Filiais", 4},
    {"Organizacao", 6},
    {"RetornoAlteracaoPedido", 3},
    {"DocumentoTransporte", 18},
    {"WebService.Rest.Motorista", 2},
    {"WebService.Rest.Veiculo", 2},
    {"WebService.Rest.Dezozuze.Pedido", 3},
    {"Stage", 14},
    };
    // With equal sizes, and each entry of the catalogue found below under its own name, no row of
    // the table can be left over: the two lists match one to one.
    ASSERT_EQ(membros.size(), Tipos().size());
    for (const EntradaTipo& e : Tipos()) {
        auto it = membros.find(e.nome);
        ASSERT_NE(it, membros.end()) << e.nome;
        const size_t n = e.tipo->members.size();
        // A type may have no members yet, but not some of them: Cliente passes with 0 or 46 and
        // fails with 45. A half-filled type would drop data in silence, whereas an empty one is
        // easy to spot.
        EXPECT_TRUE(n == 0 || n == it->second) << e.nome << ": " << n << " membros, o contrato tem " << it->second;
    }
}

TEST(CatalogoCargas, ValoresDasEnumeracoes) {
    // The number of values by the enumeration's short name, with no namespace: unlike the record
    // types, no two enumerations share a name.
    const std::map<std::string, size_t> valores{
    {"FormaAverbacaoCTE", 2},
    {"OpcaoSimNao", 3},
    {"StatusAverbacaoCTe", 8},
    {"StatusMDFe", 13},
    {"TipoAmbiente", 3},
    {"TipoAverbacaoCTe", 2},
    {"TipoCTE", 5},
    {"TipoCompraValePedagio", 4},
    {"TipoDocumentoAnulacao", 3},
    {"TipoDocumentoAverbacao", 2},
    {"TipoDocumentoCTe", 3},
    {"TipoImpressao", 2},
    {"TipoPagamento", 3},
    {"TipoPessoa", 2},
    {"TipoPropostaFeeder", 4},
    {"TipoProprietarioVeiculo", 3},
    {"TipoRateioProdutos", 3},
    {"TipoSeguro", 6},
    {"TipoServico", 8},
    {"TipoTomador", 7},
    {"UnidadeMedida", 7},
    {"OrgaoEmissorRG", 17},
    {"AcondicionamentoCarga", 6},
    {"ClassificacaoNFe", 9},
    {"DiaSemana", 7},
    {"DirecaoViagemMultimodal", 5},
    {"Escolaridade", 7},
    {"EstadoCivil", 6},
    {"FerroviaResponsavel", 2},
    {"FretePrepaid", 3},
    {"IndicadorIE", 3},
    {"IndicativoColetaEntrega", 3},
    {"InformacaoManuseio", 16},
    {"ModalPropostaMultimodal", 5},
    {"ModalidadePagamentoFrete", 4},
    {"ModeloNotaFiscal", 2},
    {"ModoCompraValePedagioTarget", 4},
    {"PagamentoMaritimo", 4},
    {"ParametroRateioFormula", 12},
    {"RegimeTributario", 4},
    {"RetornoSolicitacaoCancelamento", 4},
    {"SituacaoAlteracaoPedido", 4},
    {"SituacaoCTeSefaz", 18},
    {"SituacaoCancelamentoCarga", 14},
    {"SituacaoCanhoto", 9},
    {"SituacaoCarga", 17},
    {"SituacaoDigitalizacaoCanhoto", 6},
    {"SituacaoFilial", 9},
    {"SituacaoNFeSefaz", 3},
    {"SituacaoRetornoFreteRota", 6},
    {"SituacaoTrackingDocumentacao", 3},
    {"StatusEXP", 8},
    {"StatusPedidoEmbarcador", 8},
    {"TipoArea", 3},
    {"TipoCalculoCargaFracionada", 3},
    {"TipoCancelamentoCarga", 2},
    {"TipoCanhoto", 5},
    {"TipoCarroceria", 8},
    {"TipoCobrancaMultimodal", 6},
    {"TipoComercial", 9},
    {"TipoComponenteFrete", 13},
    {"TipoContaBanco", 4},
    {"TipoDocumentoRetorno", 4},
    {"TipoEmbarcacao", 56},
    {"TipoEmissaoCTeDocumentos", 6},
    {"TipoFavorecidoCIOT", 2},
    {"TipoFilial", 3},
    {"TipoIMO", 3},
    {"TipoInclusaoPedagioBaseCalculoICMS", 3},
    {"TipoIntegracao", 117},
    {"TipoModal", 7},
    {"TipoModeloVeicularCarga", 5},
    {"TipoMotorista", 3},
    {"TipoOperacaoNotaFiscal", 2},
    {"TipoOutroDocumento", 3},
    {"TipoPagamentoCIOT", 4},
    {"TipoParentesco", 18},
    {"TipoPedido", 3},
    {"TipoProbe", 3},
    {"TipoPropostaMultimodal", 9},
    {"TipoPropriedadeContainer", 3},
    {"TipoPropriedadeVeiculo", 2},
    {"TipoRodado", 7},
    {"TipoServicoCarga", 9},
    {"TipoServicoMultimodal", 7},
    {"TipoTipoSubareaCliente", 6},
    {"TipoTrackingDocumentacao", 3},
    {"TipoTrafego", 4},
    {"TipoUltimoPontoRoteirizacao", 4},
    {"TipoVeiculo", 2},
    {"UnidadeDeMedidaCTeAereo", 5},
    {"UsoMaterial", 4},
    {"Vazio", 3},
    };
    ASSERT_EQ(Enumeracoes().size(), 93u);
    int cargas = 0;
    for (const EntradaEnumeracao& e : Enumeracoes()) {
        // The two entries without the cargo bit are TipoCompraValePedagio and
        // TipoDocumentoRetorno, which the registry tests expect not to find.
        cargas += (e.contratos & kCargas) != 0;
        auto it = valores.find(e.tipo->name);
        ASSERT_NE(it, valores.end()) << e.tipo->name;
        // Ties the entry to its descriptor: a wrong namespace would leave the enumeration
        // registered where no reply refers to it.
        EXPECT_EQ(e.tipo->ns, DataContract(e.clr)) << e.tipo->name;
        // Of TipoIntegracao's 117 values only the first two have known names.
        EXPECT_EQ(e.tipo->values.size(), e.tipo == &TipoIntegracao ? 2u : it->second) << e.tipo->name;
        // A repeated name would make reading ambiguous, as two positions would have the same text
        // and could not both survive a round trip.
        std::set<std::string> distintos(e.tipo->values.begin(), e.tipo->values.end());
        EXPECT_EQ(distintos.size(), e.tipo->values.size()) << e.tipo->name;
    }
    EXPECT_EQ(cargas, 91);
}

TEST(CatalogoCargas, GrafiasDoContrato) {
    struct Caso { const qk::soap::EnumType* e; int pos; const char* texto; };
    const Caso casos[] = {
        {&TipoContaBanco, 2, "Poupança"},
        {&TipoEmbarcacao, 50, "LançamentoDeLinhas"},
        {&ParametroRateioFormula, 0, "todos"},
        {&TipoUltimoPontoRoteirizacao, 0, "Todos"},
        {&TipoPropostaMultimodal, 5, "TakePayFeeder"},
        {&TipoPropostaMultimodal, 6, "TAkePayCabotagem"},
        {&TipoComponenteFrete, 0, "TODOS"},
        {&TipoComponenteFrete, 9, "ValorKMExcedente"},
        {&Dominio_Enumeradores_UnidadeMedida, 6, "M3_ST"},
        {&SituacaoCarga, 5, "PendeciaDocumentos"},
        {&SituacaoFilial, 0, "SemSitaucao"},
        {&TipoCobrancaMultimodal, 5, "CTEAquaviario"},
        {&TipoIntegracao, 1, "NaoPossuiIntegracao"},
        {&OrgaoEmissorRG, 16, "SEJUSP"},
    };
    for (const Caso& c : casos) {
        // Stops before the indexing below when the list is too short. The position is an int
        // because Find answers -1 for a name it does not know, hence the casts.
        ASSERT_LT(size_t(c.pos), c.e->values.size()) << c.e->name;
        EXPECT_EQ(c.e->values[size_t(c.pos)], c.texto) << c.e->name;
        // The way back: the position found for the text must be the one the text was read from, so
        // writing and reading agree.
        EXPECT_EQ(c.e->Find(c.texto), c.pos) << c.e->name;
    }
    EXPECT_EQ(TipoIntegracao.Find("Outra"), -1);
    // The cedilla counts: Poupanca is not taken for Poupança, at position 2, and gives -1 like any
    // unknown name.
    EXPECT_EQ(TipoContaBanco.Find("Poupanca"), -1);
}

} // namespace
} // namespace qk::services::cargo
