// Port types that register nothing per operation: their messages made from
// the declared operations, one call through either style, the credentials
// that travel in a body, simple named types and service addresses from the settings.
#include <gtest/gtest.h>

#include <map>

#include "platform/http/testing/loopback_server.h"
#include "platform/soap/endpoint_settings.h"
#include "platform/soap/module_registration.h"
#include "platform/soap/operations.h"

namespace qk::soap {
namespace {

using http::testing::LoopbackServer;
using http::testing::ScriptedReply;

const RecordType kItem{"urn:tipos", "Item", {{"codigo", Kind::String, 0}}};

// The mark does not change what is written. It makes CarriesCredentials true for the operation,
// which is what keeps its body off plain http to another machine.
Parameter Credential(std::string name) {
    Parameter p{std::move(name)};
    p.credential = true;
    return p;
}

// Built on first use and kept until the program ends, because Request and Response hand out
// pointers to types that the contract holds and records refer to them.
const PortContract& Rpc() {
    static const PortContract c("IRpc", "urn:rpc", {
        {"Troca", {{"a"}, {"b", Kind::Int, Direction::InOut}, {"c", Kind::AnyType, Direction::Out, nullptr, kNillable}},
         Parameter{"return", Kind::RecordArray, Direction::Out, &kItem, kNillable, "item"}},
        {"Procedimento", {Credential("senha"), {"x", Kind::Int, Direction::InOut}}, std::nullopt},
    });
    return c;
}

// The same declarations as for the RPC contract; nothing in them says which style is used. That
// comes from the options registered for the port in Ports.
const PortContract& Doc() {
    static const PortContract c("IDoc", "urn:doc/", {
        {"Busca", {Credential("token"), {"n", Kind::Int}},
         Parameter{"BuscaResult", Kind::String, Direction::Out, nullptr, kOptional | kNillable}},
    });
    return c;
}

InvokableRegistry& Ports() {
    static InvokableRegistry ports;
    // The initialiser of a static runs once, so repeated calls to Ports do not register the
    // interfaces again.
    static bool once = [] {
        ports.RegisterInterface("IRpc", "urn:rpc", "utf-8", "", "");
        ports.RegisterDefaultSOAPAction("IRpc", "urn:rpc#%operationName%");
        ports.RegisterInterface("IDoc", "urn:doc/", "utf-8", "", "");
        ports.RegisterDefaultSOAPAction("IDoc", "urn:doc/%operationName%");
        // The only difference in style between the two ports: IDoc is marked as document, and
        // IRpc, without options, goes out as rpc.
        ports.RegisterInvokeOptions("IDoc", int(InvokeOption::Document));
        return true;
    }();
    (void)once;
    return ports;
}

std::vector<std::string> Names(const RecordType& t) {
    std::vector<std::string> out;
    for (const Member& m : t.members) out.push_back(m.name);
    return out;
}

TEST(SoapOperations, MessagesFollowTheDirections) {
    const PortContract& c = Rpc();
    // Slots count from 1 in the order of declaration, which leaves 0 free to mean that the
    // operation is unknown.
    EXPECT_EQ(c.Slot("Troca"), 1);
    EXPECT_EQ(c.Slot("Procedimento"), 2);
    EXPECT_EQ(c.Slot("Outra"), 0);
    EXPECT_EQ(c.Request("Outra"), nullptr);
    EXPECT_EQ(c.Request("Troca")->name, "Troca");
    EXPECT_EQ(c.Request("Troca")->ns, "urn:rpc");
    // The request takes the parameters that go in, so b is there as InOut and c, which only comes
    // out, is not.
    EXPECT_EQ(Names(*c.Request("Troca")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c.Response("Troca")->name, "TrocaResponse");
    // The result stands first, ahead of the parameters that come back, although the contract
    // declares it after them. The rest keep their declared order.
    EXPECT_EQ(Names(*c.Response("Troca")), (std::vector<std::string>{"return", "b", "c"}));
    // With no result declared the response holds just the InOut parameter; the password goes in
    // and does not come back.
    EXPECT_EQ(Names(*c.Response("Procedimento")), (std::vector<std::string>{"x"}));
    EXPECT_FALSE(c.CarriesCredentials("Troca"));
    EXPECT_TRUE(c.CarriesCredentials("Procedimento"));
}

ScriptedReply Xml(std::string body, int status = 200) {
    return {.status = status, .headers = {{"Content-Type", "text/xml; charset=utf-8"}}, .body = std::move(body)};
}

Endpoint At(const LoopbackServer& server) {
    Endpoint e;
    e.url = server.Url("/svc");
    e.http.connectTimeoutMs = 2000;
    e.http.totalTimeoutMs = 3000;
    return e;
}

const std::string kEnv = "<E:Envelope xmlns:E=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><E:Body>";
const std::string kEnvEnd = "</E:Body></E:Envelope>";

TEST(SoapOperations, OneCallInEachStyle) {
    LoopbackServer server;
    // The wrapper r and its first element x have names that the contract does not declare. The
    // call still has to succeed, with b read as 8 and the result as an empty list.
    server.Script(Xml(kEnv + "<r><x/><b xsi:type=\"xsd:int\">8</b><c xsi:nil=\"true\"/></r>" + kEnvEnd));
    server.Script(Xml(kEnv + "<BuscaResponse xmlns=\"urn:doc/\"><BuscaResult>achou</BuscaResult></BuscaResponse>" +
                      kEnvEnd));
    SoapClient client(At(server));
    SoapError err;
    Record troca(*Rpc().Request("Troca"));
    troca.Set("b", int32_t{7});
    // One function serves both styles: the port's registration decides the style and the
    // SOAPAction, the contract supplies the response type for the request it is given.
    RecordPtr r = CallOperation(client, *Ports().Find("IRpc"), Rpc(), troca, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->IntValue("b"), 8);
    EXPECT_TRUE(std::get<std::vector<RecordPtr>>(r->Get("return")).empty());

    Record busca(*Doc().Request("Busca"));
    busca.Set("token", std::string("t"));
    r = CallOperation(client, *Ports().Find("IDoc"), Doc(), busca, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->Text("BuscaResult"), "achou");
    auto got = server.Received();
    ASSERT_EQ(got.size(), 2u);
    // The registered pattern has its operation name filled in, so urn:rpc#%operationName% becomes
    // urn:rpc#Troca, and the header's value is sent in quotes.
    EXPECT_EQ(got[0].Header("SOAPAction"), "\"urn:rpc#Troca\"");
    // The rpc style gives each value its xsi:type; the document style, checked below, writes plain
    // elements.
    EXPECT_NE(got[0].body.find("<b xsi:type=\"xsd:int\">7</b>"), std::string::npos) << got[0].body;
    EXPECT_EQ(got[1].Header("SOAPAction"), "\"urn:doc/Busca\"");
    // The parameter n was never set, but it is required, so it goes out with its default 0 instead
    // of being left out.
    EXPECT_NE(got[1].body.find("<token>t</token><n>0</n>"), std::string::npos) << got[1].body;
}

TEST(SoapOperations, CallsRefusedSendNothing) {
    LoopbackServer server;
    // A reply is ready, so a call that did reach this server would be answered and recorded; the
    // final check relies on that.
    server.Script(Xml(kEnv + kEnvEnd));
    SoapError err;
    struct Case {
        const char* name;
        std::string url;
        bool allowPlain;
        const PortContract* contract;
        const char* port;
        const char* operation;
        SoapError::Kind kind;
    };
    // An address from a range reserved for documentation, where no real host should answer. To the
    // client it is another machine, unlike the loopback server.
    const std::string far = "http://192.0.2.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/svc";
    // The far address is tried three times with one thing changed each time. A credential without
    // permission gives Refused; without the credential, or with permission, the call gets as far
    // as the network and ends in Transport.
    Case cases[] = {
        // The body carries a password: not over plain http to another machine.
        {"credential over plain http", far, false, &Rpc(), "IRpc", "Procedimento", SoapError::Kind::Refused},
        {"request of another port type", server.Url("/svc"), false, &Doc(), "IRpc", "Busca", SoapError::Kind::Refused},
        // Without a credential in the body, the same address is only a transport failure.
        {"no credential, far address", far, false, &Rpc(), "IRpc", "Troca", SoapError::Kind::Transport},
        {"credential, plain http allowed", far, true, &Rpc(), "IRpc", "Procedimento", SoapError::Kind::Transport},
    };
    for (const Case& c : cases) {
        Endpoint e;
        e.url = c.url;
        // Short limits, because two of the cases really try to connect and have to wait until one
        // of these runs out.
        e.http.connectTimeoutMs = 300;
        e.http.totalTimeoutMs = 500;
        e.http.allowPlainCredentials = c.allowPlain;
        SoapClient client(e);
        Record req(*c.contract->Request(c.operation));
        EXPECT_FALSE(CallOperation(client, *Ports().Find(c.port), *c.contract, req, err)) << c.name;
        EXPECT_EQ(err.kind, c.kind) << c.name << ": " << err.text;
    }
    // This speaks for the case with the mismatched port type, the one aimed at this server: it was
    // refused before a connection carried anything.
    EXPECT_TRUE(server.Received().empty());
}

TEST(SoapOperations, SimpleNamedTypesAreRegisteredAndLogged) {
    TypeRegistry types;
    InvokableRegistry ports;
    ModuleRegistration m("M", types, ports);
    m.Initialize([](ModuleRegistration& r) {
        r.RegisterXSInfoSimple("urn:s", "Texto", Kind::String);
        r.RegisterXSInfoSimple("urn:s", "Texto", Kind::Int);   // the first stays
    });
    EXPECT_EQ(types.FindSimple("urn:s", "Texto"), Kind::String);
    EXPECT_FALSE(types.FindSimple("urn:s", "Outro"));
    // The second registration of the same name leaves the count at 1, so a repeated call neither
    // adds a type nor changes the kind.
    EXPECT_EQ(types.CountIn("urn:s").simpleTypes, 1);
    EXPECT_EQ(types.Count().simpleTypes, 1);
    // The log records calls, not effects: both registrations are in it, although the second
    // changed nothing.
    ASSERT_EQ(m.Log().size(), 2u);
    EXPECT_EQ(m.Log()[0].Text(), "RegisterXSInfo(urn:s, Texto)");
}

// The lambda keeps its own copy of the map, since the callers pass a temporary that is gone before
// the reader is used. A key that is not there gives the default, as an unset setting would.
SettingReader From(std::map<std::string, std::string> values) {
    return [values](const std::string& k, const std::string& def) {
        auto it = values.find(k);
        return it == values.end() ? def : it->second;
    };
}

TEST(SoapOperations, EndpointFromTheSettings) {
    std::string erro;
    EXPECT_FALSE(ReadEndpoint(From({}), "averbacao", "de averbação", erro));
    // The message names the key to fill in, built from the prefix given, so whoever installs the
    // program can correct it from the text alone.
    EXPECT_EQ(erro, "O endereço do serviço de averbação não está configurado (averbacao/url).");
    auto e = ReadEndpoint(From({{"averbacao/url", "https://a.exemplo/ws"}}), "averbacao", "de averbação", erro);
    ASSERT_TRUE(e) << erro;
    EXPECT_EQ(e->url, "https://a.exemplo/ws");
    EXPECT_FALSE(e->basicAuth);
    // The values that hold when just the address is set: 10 s to connect, 30 s in total, 8 MB for
    // a reply and no credentials over plain http.
    EXPECT_EQ(e->http.connectTimeoutMs, 10000);
    EXPECT_EQ(e->http.totalTimeoutMs, 30000);
    EXPECT_EQ(e->http.maxReplyBytes, 8 * 1024 * 1024);
    EXPECT_FALSE(e->http.allowPlainCredentials);
    e = ReadEndpoint(From({{"x/url", "http://10.1.1.1/ws"}, {"x/connect_timeout", "3"}, {"x/timeout", "60"},
                                   {"x/max_reply_bytes", "1000"}, {"x/allow_plain_http", "true"}}),
                             "x", "X", erro);
    ASSERT_TRUE(e) << erro;
    // Settings are in seconds and the client works in milliseconds, so 3 becomes 3000 and 60
    // becomes 60000.
    EXPECT_EQ(e->http.connectTimeoutMs, 3000);
    EXPECT_EQ(e->http.totalTimeoutMs, 60000);
    EXPECT_EQ(e->limits.maxBytes, 1000);
    EXPECT_TRUE(e->http.allowPlainCredentials);
    struct Bad { const char* key; const char* value; const char* part; };
    // Each case adds one bad value to an address that is good, so the refusal has to come from
    // that value: a zero time, a word where a number belongs, a negative size, a certificate file
    // that does not exist.
    for (Bad b : {Bad{"x/timeout", "0", "tempo limite"}, Bad{"x/connect_timeout", "abc", "tempo limite"},
                  Bad{"x/max_reply_bytes", "-1", "tamanho máximo"}, Bad{"x/ca_file", "/nao/existe.pem", "certificados"}}) {
        // Cleared on each pass because the first two cases expect the same words; a message left
        // from the first would let the second pass without one of its own.
        erro.clear();
        EXPECT_FALSE(ReadEndpoint(From({{"x/url", "https://h/ws"}, {b.key, b.value}}), "x", "X", erro)) << b.key;
        EXPECT_NE(erro.find(b.part), std::string::npos) << erro;
    }
}

} // namespace
} // namespace qk::soap
