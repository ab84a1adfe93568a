// rpc/encoded and ISO-8859-1 calls over the loopback HTTP server, and the
// calls the client refuses to make.
#include <gtest/gtest.h>

#include "platform/http/testing/loopback_server.h"
#include "platform/soap/client.h"
#include "platform/soap/encoded.h"
#include "tests/soap/fixture.h"
#include "tests/soap/rpc_fixture.h"

namespace qk::soap {
namespace {
using namespace testing;
using http::testing::LoopbackServer;
using http::testing::ScriptedReply;

ScriptedReply Xml(int status, std::string body, const char* charset = "utf-8") {
    return {.status = status, .headers = {{"Content-Type", std::string("text/xml; charset=") + charset}},
            .body = std::move(body)};
}

Endpoint At(const LoopbackServer& server) {
    Endpoint e;
    e.url = server.Url("/soap/IKVB");
    e.http.connectTimeoutMs = 2000;
    e.http.totalTimeoutMs = 1500;
    return e;
}

// The port types as their modules register them.
InvokableRegistry& Ports() {
    static InvokableRegistry ports;
    static bool once = [] {
        ports.RegisterInterface("IKVB", kKvb, "utf-8", "", "");
        ports.RegisterDefaultSOAPAction("IKVB", kKvb + "#%operationName%");
        ports.RegisterInterface("ATMWebSvrPortType", kAtm, "ISO-8859-1", "", "");
        ports.RegisterDefaultSOAPAction("ATMWebSvrPortType", kAtm + "#%operationName%");
        ports.RegisterInterface("HttpGet", "urn:trip", "utf-8", "", "");
        ports.RegisterDefaultSOAPAction("HttpGet", "");
        ports.RegisterBinding("HttpGet", Binding::HttpGet);
        ports.RegisterInterface("ICargas", "http://tempuri.org/", "utf-8", "", "");
        ports.RegisterDefaultSOAPAction("ICargas", "http://tempuri.org/ICargas/%operationName%");
        ports.RegisterInvokeOptions("ICargas", int(InvokeOption::Document));
        return true;
    }();
    (void)once;
    return ports;
}

RecordPtr ApplyCall() {
    auto call = std::make_unique<Record>(kApply);
    call->Set("ProviderName", std::string("dspNFe"));
    call->Set("Delta", Variant::Of(Bytes{1, 2}));
    call->Set("MaxErrors", int32_t{0});
    call->Set("OwnerData", Variant::Of(std::string("meu")));
    return call;
}

TEST(SoapRpcClient, InOutAndOutParametersComeBackByPosition) {
    LoopbackServer server;
    server.Script(Xml(200, kEnvOpen +
        "<NS1:AS_ApplyUpdatesResponse xmlns:NS1=\"urn:U_KVB-IKVB\"><return href=\"#1\"/>"
        "<OwnerData xsi:type=\"xsd:string\">meu, lido</OwnerData><ErrorCount xsi:type=\"xsd:int\">2</ErrorCount>"
        "</NS1:AS_ApplyUpdatesResponse>"
        "<multiRef id=\"1\" xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:anyType[0]\"/>" + kEnvClose));
    SoapClient client(At(server));
    SoapError err;
    RecordPtr r = client.CallRpc(*Ports().Find("IKVB"), *ApplyCall(), kApplyReply, true, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_TRUE(std::get<Variant>(r->Get("return")) == Variant::Of(Variant::Items{}));
    EXPECT_TRUE(std::get<Variant>(r->Get("OwnerData")) == Variant::Of(std::string("meu, lido")));
    EXPECT_EQ(r->IntValue("ErrorCount"), 2);
    auto got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Header("SOAPAction"), "\"urn:U_KVB-IKVB#AS_ApplyUpdates\"");
    EXPECT_EQ(got[0].Header("Content-Type"), "text/xml; charset=utf-8");
    // The out parameter is never sent; the in-out one is.
    EXPECT_EQ(got[0].body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kEnvOpen +
                               "<NS1:AS_ApplyUpdates xmlns:NS1=\"urn:U_KVB-IKVB\">"
                               "<ProviderName xsi:type=\"xsd:string\">dspNFe</ProviderName>"
                               "<Delta xsi:type=\"xsd:base64Binary\">AQI=</Delta>"
                               "<MaxErrors xsi:type=\"xsd:int\">0</MaxErrors>"
                               "<OwnerData xsi:type=\"xsd:string\">meu</OwnerData>"
                               "</NS1:AS_ApplyUpdates>" + kEnvClose);
}

TEST(SoapRpcClient, OperationWithoutResultReadsItsInOutParameters) {
    LoopbackServer server;
    server.Script(Xml(200, kEnvOpen + "<NS1:AS_ExecuteResponse xmlns:NS1=\"urn:U_KVB-IKVB\">"
                               "<Params xsi:nil=\"true\"/><OwnerData xsi:type=\"xsd:int\">1</OwnerData>"
                               "</NS1:AS_ExecuteResponse>" + kEnvClose));
    Record call(kExecute);
    call.Set("ProviderName", std::string("p"));
    SoapClient client(At(server));
    SoapError err;
    RecordPtr r = client.CallRpc(*Ports().Find("IKVB"), call, kExecuteReply, false, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_TRUE(std::get<Variant>(r->Get("Params")).IsEmpty());
    EXPECT_TRUE(std::get<Variant>(r->Get("OwnerData")) == Variant::Of(int32_t{1}));
}

TEST(SoapRpcClient, Iso88591ServiceGetsLatin1AndAnswersInLatin1) {
    LoopbackServer server;
    server.Script(Xml(200, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kEnvOpen +
                               "<NS1:averbaCTeResponse xmlns:NS1=\"urn:ATMWebSvr\"><return xsi:type=\"xsd:string\">"
                               "Averba\xE7\xE3o aceita &#8364;</return></NS1:averbaCTeResponse>" + kEnvClose,
                      "ISO-8859-1"));
    Record call(kAverba);
    call.Set("usuario", std::string("José"));
    call.Set("senha", std::string("x"));
    call.Set("codatm", std::string("7"));
    call.Set("xmlCTe", std::string("<CTe>€</CTe>"));
    SoapClient client(At(server));
    RecordPtr r = client.InvokeRpc(*Ports().Find("ATMWebSvrPortType"), call, kAverbaReply, true);
    EXPECT_EQ(r->Text("return"), "Averbação aceita €");
    auto got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Header("SOAPAction"), "\"urn:ATMWebSvr#averbaCTe\"");
    EXPECT_EQ(got[0].Header("Content-Type"), "text/xml; charset=ISO-8859-1");
    EXPECT_NE(got[0].body.find("<usuario xsi:type=\"xsd:string\">Jos\xE9</usuario>"), std::string::npos) << got[0].body;
    EXPECT_NE(got[0].body.find("<xmlCTe xsi:type=\"xsd:string\">&lt;CTe&gt;&#8364;&lt;/CTe&gt;</xmlCTe>"), std::string::npos);
}

TEST(SoapRpcClient, NilOrMissingResultIsAnErrorAndFaultsRaise) {
    struct Case { const char* name; ScriptedReply reply; SoapError::Kind kind; std::string textPart; };
    Case cases[] = {
        {"nil result", Xml(200, kEnvOpen + "<r><return xsi:nil=\"true\"/></r>" + kEnvClose), SoapError::Kind::Contract,
         "sem resultado"},
        {"no accessor", Xml(200, kEnvOpen + "<r/>" + kEnvClose), SoapError::Kind::Contract, "acessores"},
        {"fault", Xml(500, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kEnvOpen + "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode>"
                                      "<faultstring>Usu\xE1rio inv\xE1lido</faultstring></SOAP-ENV:Fault>" + kEnvClose, "ISO-8859-1"),
         SoapError::Kind::Fault, "Usuário inválido"},
        {"HTTP 502", Xml(502, "gateway"), SoapError::Kind::Http, "HTTP 502"},
    };
    for (Case& c : cases) {
        LoopbackServer server;
        server.Script(c.reply);
        SoapClient client(At(server));
        Record call(kAverba);
        try {
            client.InvokeRpc(*Ports().Find("ATMWebSvrPortType"), call, kAverbaReply, true);
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const SoapException& e) {
            EXPECT_EQ(e.error.kind, c.kind) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.textPart), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // A server that is not there: a transport failure, raised too.
    Endpoint nowhere;
    nowhere.url = "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/x";
    SoapClient client(nowhere);
    EXPECT_THROW(client.InvokeRpc(*Ports().Find("IKVB"), *ApplyCall(), kApplyReply, true), SoapException);
}

TEST(SoapRpcClient, CallsTheClientRefusesSendNothing) {
    static const RecordType kStatus{"urn:trip", "RetornarStatusVeiculo", {{"Placa", Kind::String, kOptional}}};
    static const RecordType kStatusReply{"urn:trip", "RetornarStatusVeiculoResponse",
                                  {{"RetornarStatusVeiculoResult", Kind::Record, kOptional | kNillable, &kStatus}}};
    struct Case { const char* name; std::function<RecordPtr(SoapClient&, SoapError&)> call; };
    Case cases[] = {
        {"plain-HTTP binding, document call", [&](SoapClient& c, SoapError& e) {
             return c.Call(*Ports().Find("HttpGet"), Record(kStatus), kStatusReply, e); }},
        {"plain-HTTP binding, rpc call", [&](SoapClient& c, SoapError& e) {
             return c.CallRpc(*Ports().Find("HttpGet"), Record(kStatus), kStatusReply, true, e); }},
        {"rpc call on a document port type", [&](SoapClient& c, SoapError& e) {
             return c.CallRpc(*Ports().Find("ICargas"), Record(kStatus), kStatusReply, true, e); }},
    };
    for (Case& c : cases) {
        LoopbackServer server;
        server.Script(Xml(200, kEnvOpen + kEnvClose));
        SoapClient client(At(server));
        SoapError err;
        EXPECT_FALSE(c.call(client, err)) << c.name;
        EXPECT_EQ(err.kind, SoapError::Kind::Refused) << c.name;
        EXPECT_FALSE(err.text.empty()) << c.name;
        EXPECT_TRUE(server.Received().empty()) << c.name;
    }
    // Credentials never go in the address, whichever call is made.
    LoopbackServer server;
    server.Script(Xml(200, kEnvOpen + kEnvClose));
    Endpoint withUser = At(server);
    withUser.url = "http://usuario:senha@127.0.0.1:" + std::to_string(server.Port()) + "/soap";
    SoapClient client(withUser);
    SoapError err;
    EXPECT_FALSE(client.CallRpc(*Ports().Find("IKVB"), *ApplyCall(), kApplyReply, true, err));
    EXPECT_EQ(err.kind, SoapError::Kind::Refused);
    EXPECT_EQ(err.text.find("senha"), std::string::npos);
    EXPECT_FALSE(client.Call("a", Record(kStatus), kStatusReply, "RetornarStatusVeiculoResult", err));
    EXPECT_EQ(err.kind, SoapError::Kind::Refused);
    EXPECT_TRUE(server.Received().empty());
}

} // namespace
} // namespace qk::soap
