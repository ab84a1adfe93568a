// The engine that every service's tables go through: what a port type
// registers of each parameter, the registration of a whole port type, the
// types a .NET port type reaches, element forms, a module registered from two
// threads, and a call that hands back the result record alone.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/http/testing/loopback_server.h"
#include "platform/soap/element_forms.h"
#include "platform/soap/operations.h"
#include "platform/soap/wcf.h"

namespace qk::soap {
namespace {

using http::testing::LoopbackServer;

// These strings come first because objects in one source file are initialised in the order they
// are defined, and the record types below read them while they are being built.
const std::string kDc = "urn:dc";
const std::string kArrays = "urn:arrays";
const std::string kMsg = "urn:msg";

const EnumType kForma{"urn:enum", "Forma", {"Normal", "Urgente"}};
const RecordType kItem{kDc, "Item", {{"Codigo", Kind::Int, kOptional}}};
const RecordType kBase{"urn:base", "Base", {{"Id", Kind::Long, kOptional}}};
// The addresses matter as much as the names: later tests compare pointers to this type and its
// base. Itens carries no namespace of its own, while Tags names the arrays namespace, and the
// reach test depends on that difference.
const RecordType kPedido{kDc, "Pedido", {
    {"Itens", Kind::RecordArray, kOptional | kNillable, &kItem, nullptr, "Item"},
    {"Tags", Kind::StringArray, kOptional | kNillable, nullptr, nullptr, "string", kArrays},
    {"Forma", Kind::Enum, kOptional, nullptr, &kForma},
}, &kBase};
const RecordType kRetorno{"urn:ruz", "RetornoOfPedido", {
    {"Objeto", Kind::Record, kOptional | kNillable, &kPedido},
    {"Status", Kind::Boolean, kOptional},
}};

// Flattens a registration to namespace, item name and options, so one string compare covers all
// three. A parameter that registers nothing gives "nada", while "||4" means something is
// registered, with both texts empty and only the nillable bit set.
std::string Text(const std::optional<ParamInfo>& info) {
    if (!info) return "nada";
    return info->ns + "|" + info->itemName + "|" + std::to_string(info->options);
}

TEST(SoapPortContract, WhatIsRegisteredOfEachParameter) {
    // The type alone would supply urn:dc, as the plain record case shows. The unqualified bit
    // suppresses that namespace and is itself kept, which gives "||8".
    Parameter unqualifiedRecord{"arg0", Kind::Record, Direction::In, &kPedido, kUnqualified};
    // The options are 1 | 8 = 9 and 8 is expected back, since the optional bit belongs to the
    // operation. The item name given here, "fields", wins over the record type's own name, Item.
    Parameter unqualifiedResult{"return", Kind::RecordArray, Direction::Out, &kItem, kOptional | kUnqualified, "fields"};
    Parameter dataSemRegistro = wcf::Timestamp("dataEvento");
    dataSemRegistro.unregistered = true;
    // The text in why is printed when a row fails, which is the only way to tell the rows apart
    // because they share one EXPECT line.
    struct Case { const char* why; Parameter p; std::string expected; };
    const Case cases[] = {
        {"a required int is never registered", wcf::Int("inicio"), "nada"},
        {"nor a required Boolean or decimal", wcf::Dec("valor"), "nada"},
        {"a nullable value: no namespace, nillable", wcf::NullableBool("todas"), "||4"},
        {"a text: no namespace, nillable", wcf::Text("chave"), "||4"},
        {"a record: its type's namespace", wcf::Rec("pedido", kPedido), "urn:dc||4"},
        {"an array of records: its items' namespace and name", wcf::Recs("pedidos", kPedido), "urn:dc|Pedido|4"},
        {"an array of values: the arrays namespace", wcf::Texts("chaves", kArrays), "urn:arrays|string|4"},
        {"an enumeration: required, its namespace", wcf::Enum("forma", kForma), "urn:enum||0"},
        {"a stream: required, the message namespace", wcf::Stream("arquivo", kMsg), "urn:msg||0"},
        {"an unqualified element goes without namespace", unqualifiedRecord, "||8"},
        {"a result's optional bit is the operation's", unqualifiedResult, "|fields|8"},
        {"a port type's exception", dataSemRegistro, "nada"},
        {"the result of a .NET operation", *wcf::Op("Busca", kRetorno, {}).result, "urn:ruz||4"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(Registration(c.p)), c.expected) << c.why;
}

TEST(SoapPortContract, APortTypeRegistersItselfThenEachOperation) {
    // Static storage lets the lambda below name the contract without capturing it.
    static const PortContract porta = wcf::Port("IPedidos", "urn:svc/", {
        wcf::Op("Buscar", kRetorno, {wcf::Int("protocolo"), wcf::Rec("pedido", kPedido), wcf::Text("obs")}),
        wcf::Op("Listar", kRetorno, {}),
    }, "{84AE44A1-D31A-3469-0250-07F89224BC94}");
    // Registries local to the test keep its port types apart from those registered by other tests,
    // so the pointers and log checked below depend on this module alone.
    TypeRegistry types;
    InvokableRegistry ports;
    ModuleRegistration m("WSPedidos", types, ports);
    m.Initialize([](ModuleRegistration& r) { RegisterPort(porta, r); });
    std::vector<std::string> log;
    for (const RegistrationEntry& e : m.Log()) log.push_back(e.Text());
    // The order is part of the contract: the interface comes before what refers to it, and each
    // operation comes before its parameters, with the result last. The operation carries 5,
    // optional plus nillable, while its result is registered with 4 because the optional bit stays
    // with the operation.
    EXPECT_EQ(log, (std::vector<std::string>{
        "RegisterInterface(IPedidos, urn:svc/, utf-8, , )",
        "RegisterInterfaceId(IPedidos, {84AE44A1-D31A-3469-0250-07F89224BC94})",
        "RegisterDefaultSOAPAction(IPedidos, urn:svc/IPedidos/%operationName%)",
        "RegisterInvokeOptions(IPedidos, 1)",
        "RegisterMethodInfo(IPedidos, Buscar, , BuscarResult, 5)",
        "RegisterParamInfo(IPedidos, Buscar, pedido, , urn:dc, , 4)",   // protocolo: an int, nothing
        "RegisterParamInfo(IPedidos, Buscar, obs, , , , 4)",
        "RegisterParamInfo(IPedidos, Buscar, BuscarResult, , urn:ruz, , 4)",
        "RegisterMethodInfo(IPedidos, Listar, , ListarResult, 5)",
        "RegisterParamInfo(IPedidos, Listar, ListarResult, , urn:ruz, , 4)",
    }));
    // The identifier was registered in upper case and is looked up in lower case; both lookups
    // must lead to the same port type object.
    EXPECT_EQ(ports.FindById("{84ae44a1-d31a-3469-0250-07f89224bc94}"), ports.Find("IPedidos"));
    // The messages: the request in the service namespace, the reply holding the result.
    EXPECT_EQ(porta.Request("Buscar")->ns, "urn:svc/");
    // The request has all three parameters, protocolo included, although protocolo left no trace
    // in the log. The message layout therefore comes from the contract and not from what was
    // registered.
    EXPECT_EQ(porta.Request("Buscar")->members.size(), 3u);
    EXPECT_EQ(porta.Response("Listar")->members[0].name, "ListarResult");
    EXPECT_EQ(porta.Response("Listar")->members[0].record, &kRetorno);

    // A plain-HTTP binding: no document option, its binding, nothing per operation.
    static const PortContract http("IGet", "urn:svc", {{"Status", {{"placa"}}, std::nullopt}},
                                   {.soapAction = "", .binding = Binding::HttpGet});
    ModuleRegistration h("WSGet", types, ports);
    h.Initialize([](ModuleRegistration& r) { RegisterPort(http, r); });
    // The module shares both registries with the first one but keeps a log of its own, so the
    // count starts from zero. Three entries leave no room for a method or parameter of Status.
    ASSERT_EQ(h.Log().size(), 3u);
    EXPECT_EQ(h.Log()[1].Text(), "RegisterDefaultSOAPAction(IGet, )");
    EXPECT_EQ(h.Log()[2].Text(), "RegisterBinding(IGet, HttpGet)");
}

TEST(SoapPortContract, TheTypesAPortTypeReachesEachOnceInTheOrderMet) {
    static const PortContract porta = wcf::Port("IPedidos", "urn:svc/", {
        wcf::Op("Enviar", kRetorno, {wcf::Recs("pedidos", kPedido), wcf::Stream("arquivo", kMsg),
                                     wcf::Enum("forma", kForma), wcf::Texts("chaves", kArrays)}),
        wcf::Op("Buscar", kRetorno, {wcf::Rec("pedido", kPedido)}),
    });
    // Walks the operations in order and goes into each type when it is first met. Pedido comes up
    // again through RetornoOfPedido.Objeto and through Buscar, yet it is listed once.
    wcf::Reach r = wcf::TypesReached(porta);
    std::vector<std::string> records;
    for (const RecordType* t : r.records) records.push_back(t->name);
    // The parameter's array, its item type, that type's base and members; then the reply.
    EXPECT_EQ(records, (std::vector<std::string>{"Pedido", "Base", "Item", "RetornoOfPedido"}));
    // ArrayOfstring precedes StreamBody although arquivo comes before chaves in the operation:
    // Pedido.Tags already reached it while the first parameter was being walked, and chaves then
    // adds nothing new.
    EXPECT_EQ(r.arrays, (std::vector<wcf::Reach::Array>{{kDc, "ArrayOfPedido"},
                                                        {kDc, "ArrayOfItem"},      // Pedido.Itens, in Pedido's namespace
                                                        {kArrays, "ArrayOfstring"},
                                                        {kMsg, "StreamBody"}}));
    // The enumeration is reached twice, through the member Pedido.Forma and through the parameter
    // forma, and must still count once.
    ASSERT_EQ(r.enumerations.size(), 1u);
    EXPECT_EQ(r.enumerations[0], &kForma);
}

TEST(SoapPortContract, ElementFormsAreMadeOnceAndKept) {
    ElementForms derived(ElementForms::Shape::Derived), copies(ElementForms::Shape::Copy);
    // Find only looks and makes nothing; Of makes the form on first use. The order matters here,
    // since Find gives null only before the first call to Of.
    EXPECT_EQ(derived.Find(kPedido), nullptr);
    const RecordType& d = derived.Of(kPedido);
    // Callers may hold on to the address: a second request returns the same object, which
    // registration by pointer relies on.
    EXPECT_EQ(&derived.Of(kPedido), &d);
    EXPECT_EQ(derived.Find(kPedido), &d);
    EXPECT_EQ(d.base, &kPedido);
    EXPECT_TRUE(d.members.empty());
    // The derived form adds no member, so its layout is wholly inherited: one entry from Base plus
    // three from Pedido makes 4.
    EXPECT_EQ(LayoutOf(d).entries.size(), 4u);   // Base's Id, then Pedido's three
    // The copy stands without a base and repeats Pedido's own three members under the same name
    // and namespace; Base's Id is not in that count.
    const RecordType& c = copies.Of(kPedido);
    EXPECT_EQ(c.base, nullptr);
    EXPECT_EQ(c.members.size(), 3u);
    EXPECT_EQ(c.name, "Pedido");
    EXPECT_EQ(c.ns, kDc);
    // A record type, the item names of its arrays, then its form.
    TypeRegistry types;
    InvokableRegistry ports;
    ModuleRegistration m("M", types, ports);
    // One call registers the type and then its form under the same qualified name. The type has to
    // go first, because the lookup at the end of the test must return kPedido and not the form.
    m.Initialize([&](ModuleRegistration& r) { r.RegisterRecordType(kPedido, &d); });
    std::vector<std::string> log;
    for (const RegistrationEntry& e : m.Log()) log.push_back(e.Text());
    EXPECT_EQ(log, (std::vector<std::string>{"RegisterXSClass(urn:dc, Pedido)", "RegisterExternalPropName(Pedido, Itens, Item)",
                                             "RegisterExternalPropName(Pedido, Tags, string)",
                                             "RegisterXSClass(urn:dc, Pedido)"}));
    EXPECT_EQ(types.FindClass(kDc, "Pedido"), &kPedido);
}

TEST(SoapPortContract, AModuleRegisteredFromTwoThreadsRegistersOnce) {
    TypeRegistry types;
    InvokableRegistry ports;
    ModuleRegistration m("M", types, ports);
    // Atomic because, if the guard in Initialize failed, both threads could run the body at once
    // and a plain counter would itself be a data race.
    std::atomic<int> bodies = 0;
    auto body = [&](ModuleRegistration& r) {
        ++bodies;
        // Two hundred registrations make the body long enough for the other thread to arrive while
        // it is still running.
        for (int k = 0; k < 200; ++k) r.RegisterXSInfoArray("urn:a", "ArrayOf" + std::to_string(k));
    };
    std::thread a([&] { m.Initialize(body); });
    std::thread b([&] { m.Initialize(body); });
    // Both threads are joined before anything is read, so the checks need no lock.
    a.join();
    b.join();
    EXPECT_EQ(bodies, 1);
    // A second run would leave 400 entries here. The array count in the next line could not show
    // it, since the registry counts distinct names and both runs use the same 200.
    EXPECT_EQ(m.Log().size(), 200u);
    EXPECT_EQ(types.Count().arrays, 200);
}

TEST(SoapPortContract, ACallForTheResultHandsBackTheRecordAlone) {
    // Texto is written out by hand to give the port type an operation whose result is a string,
    // which the refusal further down needs.
    static const PortContract porta = wcf::Port("IStatus", "urn:svc/", {
        wcf::Op("Status", kRetorno, {wcf::Int("protocolo")}),
        {"Texto", {}, Parameter{"TextoResult", Kind::String, Direction::Out, nullptr, kOptional | kNillable}},
    });
    // No registries are passed this time: CallForResult is not given any either, so the port type
    // has to be where the call looks by default.
    static ModuleRegistration modulo("WSStatus");
    modulo.Initialize([](ModuleRegistration& r) { RegisterPort(porta, r); });
    LoopbackServer server;
    server.Script({.status = 200, .headers = {{"Content-Type", "text/xml; charset=utf-8"}},
                   .body = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                           "<StatusResponse xmlns=\"urn:svc/\"><StatusResult xmlns:a=\"urn:ruz\"><a:Status>true</a:Status>"
                           "</StatusResult></StatusResponse></s:Body></s:Envelope>"});
    Endpoint e;
    e.url = server.Url("/svc");
    // The limits keep a reply that never comes from hanging the test run.
    e.http.connectTimeoutMs = 2000;
    e.http.totalTimeoutMs = 3000;
    SoapClient client(e);
    SoapError err;
    RecordPtr r = CallForResult(client, porta, Record(*porta.Request("Status")), err);
    ASSERT_TRUE(r) << err.text;
    // The record handed back is the content of StatusResult, not the StatusResponse element around
    // it, so its type is the contract's own kRetorno.
    EXPECT_EQ(&r->Type(), &kRetorno);
    EXPECT_TRUE(std::get<bool>(r->Get("Status")));
    auto got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    // The quotes are part of the header's value; the action is the service namespace, the port
    // type and the operation, joined by a slash.
    EXPECT_EQ(got[0].Header("SOAPAction"), "\"urn:svc/IStatus/Status\"");
    // A text result is no record to hand back: refused before anything goes.
    EXPECT_FALSE(CallForResult(client, porta, Record(*porta.Request("Texto")), err));
    EXPECT_EQ(err.kind, SoapError::Kind::Serialise);
    // A request that is not the port type's names no operation registered in it.
    const RecordType outra{"urn:svc/", "Status", {}};
    EXPECT_FALSE(CallForResult(client, porta, Record(outra), err));
    EXPECT_EQ(err.kind, SoapError::Kind::Serialise);
    EXPECT_EQ(err.text, "A operação Status não está registrada em IStatus.");
    // A port type nobody registered is refused.
    static const PortContract solta = wcf::Port("ISolta", "urn:svc/", {wcf::Op("Status", kRetorno, {})});
    EXPECT_FALSE(CallOperation(client, solta, Record(*solta.Request("Status")), err));
    EXPECT_EQ(err.kind, SoapError::Kind::Refused);
    EXPECT_EQ(err.text, "O tipo de porta ISolta não está registrado. Nada foi enviado.");
    // Four calls were made and one request arrived, so the three refusals happened before anything
    // reached the network.
    EXPECT_EQ(server.Received().size(), 1u);
}

} // namespace
} // namespace qk::soap
