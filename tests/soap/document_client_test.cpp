// Document/literal calls whose results are not records: the freight
// payment's unqualified key/value list, a text result, an operation without
// result, and a base64 stream body.
#include <gtest/gtest.h>

#include "platform/http/testing/loopback_server.h"
#include "platform/soap/client.h"

namespace qk::soap {
namespace {
using http::testing::LoopbackServer;
using http::testing::ScriptedReply;

const std::string kPay = "http://pagamento.example/";

// The type has a namespace but its members are unqualified, so key and value are written and read
// without one.
const RecordType kField{kPay, "fieldTO", {
    {"key", Kind::String, kOptional | kUnqualified},
    {"value", Kind::String, kOptional | kUnqualified},
}};
// Because fields is unbounded, its items repeat directly inside the parent as fields elements,
// with no element around the list.
const RecordType kRequestTO{kPay, "requestTO", {
    {"context", Kind::String, kOptional | kUnqualified},
    {"fields", Kind::RecordArray, kOptional | kUnbounded | kNillable | kUnqualified, &kField, nullptr, "fields"},
}};
const RecordType kExecute{kPay, "execute", {{"arg0", Kind::Record, kUnqualified, &kRequestTO}}};
// Without the unbounded flag, return is one element that wraps the list, and the items inside it
// are named fields. The request and the reply therefore carry the same key/value type in two
// different layouts.
const RecordType kExecuteResponse{kPay, "executeResponse", {
    {"return", Kind::RecordArray, kOptional | kUnqualified, &kField, nullptr, "fields"},
}};

ScriptedReply Xml(std::string body) {
    return {.status = 200, .headers = {{"Content-Type", "text/xml; charset=utf-8"}}, .body = std::move(body)};
}

// The prefix i is declared here, so that a case can write i:nil in its inner XML without declaring
// it again.
std::string Envelope(const std::string& inner) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body>" + inner + "</s:Body></s:Envelope>";
}

Endpoint At(const LoopbackServer& server) {
    Endpoint e;
    e.url = server.Url("/ws");
    e.http.totalTimeoutMs = 1500;
    return e;
}

TEST(SoapDocumentClient, FreightPaymentKeyValueListBothWays) {
    InvokableRegistry ports;
    ports.RegisterInterface("WSTransacional", kPay, "", "", "");
    // An empty default action still produces a header. The request is expected to carry a
    // SOAPAction of two quotes, not to leave it out.
    ports.RegisterDefaultSOAPAction("WSTransacional", "");
    ports.RegisterInvokeOptions("WSTransacional", int(InvokeOption::Document));
    LoopbackServer server;
    // The prefix ns2 applies to executeResponse alone. The elements inside it have no prefix and
    // no default namespace, which matches the unqualified members. The second pair has a key and
    // no value element.
    server.Script(Xml(Envelope("<ns2:executeResponse xmlns:ns2=\"" + kPay + "\"><return>"
                               "<fields><key>viagem.id</key><value>77</value></fields><fields><key>status</key></fields>"
                               "</return></ns2:executeResponse>")));
    // The request is built from the inside out: the pairs go into the list, the list into
    // requestTO and requestTO into the call. Ownership moves at each Set, so fields and req must
    // not be used after they are handed over.
    Record call(kExecute);
    auto req = std::make_unique<Record>(kRequestTO);
    req->Set("context", std::string("InsertFreightContract"));
    std::vector<RecordPtr> fields;
    fields.push_back(std::make_unique<Record>(kField));
    fields.back()->Set("key", std::string("viagem.documento"));
    fields.back()->Set("value", std::string("123"));
    req->Set("fields", std::move(fields));
    call.Set("arg0", std::move(req));
    SoapClient client(At(server));
    SoapError err;
    RecordPtr reply = client.CallDocument(*ports.Find("WSTransacional"), call, kExecuteResponse, "return", err);
    ASSERT_TRUE(reply) << err.text;
    auto& items = std::get<std::vector<RecordPtr>>(reply->Get("return"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Text("value"), "77");
    // Present tells a missing element from an empty one, which comparing the text with an empty
    // string could not show.
    EXPECT_FALSE(items[1]->Present("value"));
    auto got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Header("SOAPAction"), "\"\"");
    // The empty xmlns on arg0 cancels the default namespace set on Body. Its descendants inherit
    // that, so they are unqualified without repeating it, while execute stays in the payment
    // namespace.
    EXPECT_NE(got[0].body.find("<s:Body xmlns=\"" + kPay + "\"><execute><arg0 xmlns=\"\">"
                               "<context>InsertFreightContract</context>"
                               "<fields><key>viagem.documento</key><value>123</value></fields></arg0></execute></s:Body>"),
              std::string::npos) << got[0].body;
}

const std::string kTrace = "http://rastreio.example/";
// The record and its first member share the name xml, so the body holds an xml element directly
// inside another.
const RecordType kXml{kTrace, "xml", {
    {"xml", Kind::String, kOptional | kNillable},
    {"arquivo", Kind::Bytes, 0},
}};
const RecordType kXmlResponse{kTrace, "xmlResponse", {{"xmlResult", Kind::String, kOptional | kNillable}}};
// The element name is the same as in kXmlResponse but there are no members, so it describes the
// reply of an operation that returns nothing.
const RecordType kGravarLogResponse{kTrace, "xmlResponse", {}};

TEST(SoapDocumentClient, TextResultStreamBodyAndNoResult) {
    InvokableRegistry ports;
    ports.RegisterInterface("LeitorCarnesWS", kTrace, "UTF-8", "", "");
    ports.RegisterDefaultSOAPAction("LeitorCarnesWS", "");
    ports.RegisterInvokeOptions("LeitorCarnesWS", int(InvokeOption::Document));
    const PortType& port = *ports.Find("LeitorCarnesWS");
    Record call(kXml);
    call.Set("xml", std::string("<carne/>"));
    // The zero byte shows that the length comes from the container and not from a terminator. Four
    // bytes encode as UERG for the first three and AA== for the zero.
    call.Set("arquivo", Bytes{'P', 'D', 'F', 0});
    struct Case { const char* name; std::string reply; const RecordType* type; std::string result; SoapError::Kind kind; };
    // An empty result name means that no result is expected. The same empty xmlResponse is then a
    // success, although it is a contract error when xmlResult is asked for.
    Case cases[] = {
        {"text", Envelope("<xmlResponse xmlns=\"" + kTrace + "\"><xmlResult>OK</xmlResult></xmlResponse>"),
         &kXmlResponse, "xmlResult", SoapError::Kind::None},
        {"nil text", Envelope("<xmlResponse xmlns=\"" + kTrace + "\"><xmlResult i:nil=\"true\"/></xmlResponse>"),
         &kXmlResponse, "xmlResult", SoapError::Kind::Contract},
        {"missing text", Envelope("<xmlResponse xmlns=\"" + kTrace + "\"/>"), &kXmlResponse, "xmlResult",
         SoapError::Kind::Contract},
        {"no result expected", Envelope("<xmlResponse xmlns=\"" + kTrace + "\"/>"), &kGravarLogResponse, "",
         SoapError::Kind::None},
    };
    for (Case& c : cases) {
        LoopbackServer server;
        server.Script(Xml(c.reply));
        SoapClient client(At(server));
        SoapError err;
        RecordPtr r = client.CallDocument(port, call, *c.type, c.result, err);
        EXPECT_EQ(err.kind, c.kind) << c.name << ": " << err.text;
        // A record comes back exactly when there is no error. In the case without a result it is a
        // record with no members, so callers can test the pointer in both situations.
        EXPECT_EQ(bool(r), c.kind == SoapError::Kind::None) << c.name;
        if (c.kind == SoapError::Kind::None && !c.result.empty()) {
            EXPECT_EQ(r->Text(c.result), "OK") << c.name;
        }
        auto got = server.Received();
        // The request goes out once even when the call ends in a contract error, because that
        // error arises from the reply. It is not sent again.
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_NE(got[0].body.find("<xml><xml>&lt;carne/&gt;</xml><arquivo>UERGAA==</arquivo></xml>"), std::string::npos)
            << got[0].body;
    }
    // The raising form: a nil result is an exception, not an empty reply.
    LoopbackServer server;
    // This takes the "nil text" row by its position, so a row inserted before it in the table
    // would change what is tested here.
    server.Script(Xml(cases[1].reply));
    SoapClient client(At(server));
    EXPECT_THROW(client.InvokeDocument(port, call, kXmlResponse, "xmlResult"), SoapException);
}

} // namespace
} // namespace qk::soap
