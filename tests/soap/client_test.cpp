// Calls over the loopback HTTP server: what goes on the wire, and each way
// a call can end (result, fault, HTTP error, malformed reply, silence).
#include <gtest/gtest.h>

#include "platform/http/testing/loopback_server.h"
#include "platform/soap/client.h"
#include "tests/soap/fixture.h"

namespace qk::soap {
namespace {
using namespace testing;
using http::testing::LoopbackServer;
using http::testing::ScriptedReply;

const std::string kSvc = "http://tempuri.org/";

const RecordType kRetornoBool{kWs, "RetornoOfboolean", {
    {"CodigoMensagem", Kind::Int, kOptional},
    {"Mensagem", Kind::String},
    {"Objeto", Kind::Boolean, kOptional},
    {"Status", Kind::Boolean, kOptional},
}};
const RecordType kPing{kSvc, "Ping", {}};
// PingResult is optional and nillable, so the record definition itself tolerates a reply without
// it. The failure table below still expects such a reply to end as a contract error.
const RecordType kPingResponse{kSvc, "PingResponse", {{"PingResult", Kind::Record, kOptional | kNillable, &kRetornoBool}}};

// The order of the members here is the order expected on the wire. For codigos, the last two
// values name the item element and its namespace, which is why the items appear as a:int and not
// under the service's own namespace.
const RecordType kBuscar{kSvc, "BuscarCargas", {
    {"codigos", Kind::IntArray, kNillable, nullptr, nullptr, "int", kArrays},
    {"situacao", Kind::Enum, 0, nullptr, &kSituacao},
    {"faixa", Kind::Decimal, kNillable},
    {"inicio", Kind::Int, 0},
}};
const RecordType kBuscarResponse{kSvc, "BuscarCargasResponse",
    {{"BuscarCargasResult", Kind::Record, kOptional | kNillable, &kRetorno}}};

// The delay holds the reply back. Only the "never answers" case sets it, to outlast the client's
// total timeout.
ScriptedReply Xml(int status, std::string body, int delayMs = 0) {
    return {.status = status, .headers = {{"Content-Type", "text/xml; charset=utf-8"}}, .body = std::move(body),
            .delayMs = delayMs};
}

// The total timeout of 1500 ms has to stay well below the 4000 ms delay of the "never answers"
// case. Raised above it, that case would receive its reply and end as a contract error instead of
// a transport error.
Endpoint At(const LoopbackServer& server) {
    Endpoint e;
    e.url = server.Url("/Cargas.svc");
    e.http.connectTimeoutMs = 2000;
    e.http.totalTimeoutMs = 1500;
    return e;
}

// The result is pasted in as raw XML, so callers pass a complete element with its own prefixes
// declared. An empty string gives a PingResponse without children.
std::string PingReply(const std::string& result) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           "<PingResponse xmlns=\"" + kSvc + "\">" + result + "</PingResponse></s:Body></s:Envelope>";
}

TEST(SoapClient, ParameterlessCallPostsTheEnvelopeAndReturnsTheResult) {
    LoopbackServer server;
    // Objeto is sent as "1" and Status as "true" because XML Schema allows both spellings of a
    // boolean. The test expects "1" to be read as true.
    server.Script(Xml(200, PingReply("<PingResult xmlns:a=\"" + kWs + "\"><a:Mensagem>ok</a:Mensagem>"
                                     "<a:Objeto>1</a:Objeto><a:Status>true</a:Status></PingResult>")));
    SoapClient client(At(server));
    SoapError err;
    RecordPtr r = client.Call(kSvc + "ICargas/Ping", Record(kPing), kPingResponse, "PingResult", err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->Text("Mensagem"), "ok");
    EXPECT_TRUE(std::get<bool>(r->Get("Objeto")));
    auto got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/Cargas.svc");
    // The double quotes belong to the header value: SOAP 1.1 sends the action as a quoted string.
    EXPECT_EQ(got[0].Header("SOAPAction"), "\"http://tempuri.org/ICargas/Ping\"");
    EXPECT_EQ(got[0].Header("Content-Type"), "text/xml; charset=utf-8");
    // The service namespace is the default namespace on Body, so Ping needs no prefix. A request
    // record without members is written as an empty element.
    EXPECT_NE(got[0].body.find("<s:Body xmlns=\"http://tempuri.org/\"><Ping/></s:Body>"), std::string::npos) << got[0].body;
}

TEST(SoapClient, ParametersWithArrayEnumerationAndNilDecimalAndAPagedReply) {
    LoopbackServer server;
    // The total of 40 is larger than the two items sent, as on one page of a longer list, so the
    // total and the item count are checked separately. The first Carga omits Situacao and the
    // second carries it as a name.
    server.Script(Xml(200,
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<BuscarCargasResponse xmlns=\"" + kSvc + "\"><BuscarCargasResult xmlns:a=\"" + kWs + "\" xmlns:c=\"" + kNs + "\">"
        "<a:Objeto><a:Itens><c:Carga><c:Codigo>1</c:Codigo></c:Carga><c:Carga><c:Codigo>2</c:Codigo>"
        "<c:Situacao>EmTransporte</c:Situacao></c:Carga></a:Itens><a:NumeroTotalDeRegistro>40</a:NumeroTotalDeRegistro></a:Objeto>"
        "<a:Status>true</a:Status></BuscarCargasResult></BuscarCargasResponse></s:Body></s:Envelope>"));
    InvokableRegistry ports;
    ports.RegisterInterface("ICargas", kSvc, "utf-8", "", "");
    ports.RegisterDefaultSOAPAction("ICargas", kSvc + "ICargas/%operationName%");
    // This registers the name of the result element, which is why the Call overload that takes a
    // port has no argument for it.
    ports.RegisterMethodInfo("ICargas", "BuscarCargas", "", "BuscarCargasResult", kOptional | kNillable);
    Record req(kBuscar);
    req.Set("codigos", std::vector<int32_t>{5, 6});
    // An enumeration value is held as its position in the list of names. Position 1 goes out as
    // EmTransporte, and the same name in the reply is read back as 1.
    req.Set("situacao", int32_t{1});
    // The member faixa is left unset on purpose. Being nillable but not optional, it is expected
    // in the body as an element with i:nil, not left out.
    req.Set("inicio", int32_t{20});
    SoapClient client(At(server));
    SoapError err;
    RecordPtr r = client.Call(*ports.Find("ICargas"), req, kBuscarResponse, err);
    ASSERT_TRUE(r) << err.text;
    const Record* page = r->Child("Objeto");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->IntValue("NumeroTotalDeRegistro"), 40);
    auto& items = std::get<std::vector<RecordPtr>>(page->Get("Itens"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->IntValue("Situacao"), 1);
    auto got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Header("SOAPAction"), "\"http://tempuri.org/ICargas/BuscarCargas\"");
    EXPECT_NE(got[0].body.find("<BuscarCargas><codigos xmlns:a=\"" + kArrays + "\"><a:int>5</a:int><a:int>6</a:int></codigos>"
                               "<situacao>EmTransporte</situacao><faixa i:nil=\"true\"/><inicio>20</inicio></BuscarCargas>"),
              std::string::npos) << got[0].body;
}

TEST(SoapClient, EveryFailureIsAnErrorNeverAnEmptySuccess) {
    // A case without a reply stands for a server that refuses the connection. The status is the
    // one expected in the error, not the one scripted: contract errors expect 0 although the
    // server answered 200.
    struct Case { const char* name; std::optional<ScriptedReply> reply; SoapError::Kind kind; int status; std::string textPart; };
    // The body decides what a status 500 means. With a SOAP fault in it the error is a Fault, with
    // other text it is an Http error, and both keep the 500.
    Case cases[] = {
        {"fault", Xml(500, BuildFault("s:Server", "Falha interna")), SoapError::Kind::Fault, 500, "Falha interna"},
        {"503", Xml(503, "<html>indisponível</html>"), SoapError::Kind::Http, 503, "HTTP 503"},
        {"500 without fault", Xml(500, "erro"), SoapError::Kind::Http, 500, "HTTP 500"},
        {"malformed", Xml(200, "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><PingResponse"),
         SoapError::Kind::Contract, 0, "malformado"},
        {"no result", Xml(200, PingReply("")), SoapError::Kind::Contract, 0, "sem resultado"},
        {"nil result", Xml(200, PingReply("<PingResult xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\"/>")),
         SoapError::Kind::Contract, 0, "sem resultado"},
        {"never answers", Xml(200, PingReply(""), 4000), SoapError::Kind::Transport, 0, ""},
        {"refused", std::nullopt, SoapError::Kind::Transport, 0, "Socket Error # 10061"},
    };
    for (Case& c : cases) {
        // A new server for each case keeps a scripted reply from being served to the next one.
        LoopbackServer server;
        Endpoint e = At(server);
        if (c.reply) server.Script(*c.reply);
        else e.url = "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/Cargas.svc";
        SoapClient client(e);
        SoapError err;
        EXPECT_FALSE(client.Call(kSvc + "ICargas/Ping", Record(kPing), kPingResponse, "PingResult", err)) << c.name;
        EXPECT_EQ(err.kind, c.kind) << c.name << ": " << err.text;
        EXPECT_EQ(err.httpStatus, c.status) << c.name;
        // This check is needed beside the next one: the "never answers" case has an empty
        // textPart, and searching for an empty string succeeds even in an empty text.
        EXPECT_FALSE(err.text.empty()) << c.name;
        EXPECT_NE(err.text.find(c.textPart), std::string::npos) << c.name << ": " << err.text;
    }
}

TEST(SoapClient, RequestThatCannotBeWrittenSendsNothing) {
    LoopbackServer server;
    // A reply is ready, so a request sent by mistake would end as a contract error for the missing
    // result, not as the Serialise error expected below.
    server.Script(Xml(200, PingReply("")));
    SoapClient client(At(server));
    Record b(kBooking);   // required date-time without value
    SoapError err;
    EXPECT_FALSE(client.Call(kSvc + "ICargas/X", b, kPingResponse, "PingResult", err));
    EXPECT_EQ(err.kind, SoapError::Kind::Serialise);
    // The path names the record and then the member that could not be written.
    EXPECT_EQ(err.path, "Booking/Data");
    EXPECT_TRUE(server.Received().empty());
}

} // namespace
} // namespace qk::soap
