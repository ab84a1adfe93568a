// A peer that misbehaves on purpose: every reply below must end the call with
// a Portuguese error the caller sees, bounded in size, that carries no
// credential, and nothing may crash or hang past the call's time-out.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/http/testing/loopback_server.h"
#include "platform/soap/client.h"
#include "platform/soap/encoded.h"
#include "tests/soap/fixture.h"

namespace qk::soap {
namespace {
using namespace testing;
using http::testing::LoopbackServer;
using http::testing::ScriptedReply;
using http::testing::TestCertificate;

const std::string kSvc = "http://tempuri.org/";
const std::string kSecret = "Segr3do-Nao-Mostrar";

const RecordType kResult{kWs, "Resultado", {{"Mensagem", Kind::String, kOptional}}};
const RecordType kPing{kSvc, "Ping", {}};
const RecordType kPingResponse{kSvc, "PingResponse", {{"PingResult", Kind::Record, kOptional | kNillable, &kResult}}};

// An empty inner text gives a reply without PingResult, which the contract allows because that
// member is optional. The cases that send it can therefore fail by stalling or by TLS, not by
// their content.
std::string Envelope(const std::string& inner) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           "<PingResponse xmlns=\"" + kSvc + "\">" + inner + "</PingResponse></s:Body></s:Envelope>";
}

ScriptedReply Xml(int status, std::string body) {
    return {.status = status, .headers = {{"Content-Type", "text/xml; charset=utf-8"}}, .body = std::move(body)};
}

// The entity l9 stands for 10^9 copies of a two-byte text, about 2 GB if expanded, while the
// document itself stays under 2 KB. A limit on the bytes received would not stop it; the DOCTYPE
// has to be refused.
std::string Laughs() {   // ten entities, each ten times the one before
    std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY l0 \"ha\">";
    for (int k = 1; k < 10; ++k) {
        dtd += "<!ENTITY l" + std::to_string(k) + " \"";
        for (int n = 0; n < 10; ++n) dtd += "&l" + std::to_string(k - 1) + ";";
        dtd += "\">";
    }
    return dtd + "]>" + Envelope("<PingResult><Mensagem xmlns=\"" + kWs + "\">&l9;</Mensagem></PingResult>");
}

// Each level costs seven bytes, so 100,000 levels make about 700 KB. That is far below the 8 MB
// reply limit, which leaves the nesting limit as the one that has to act.
std::string Nested(int levels) {   // elements that no member names, one inside the other
    std::string open, close;
    for (int k = 0; k < levels; ++k) open += "<x>", close += "</x>";
    return Envelope("<PingResult>" + open + close + "</PingResult>");
}

// Makes one certificate for each list of names and keeps it until the process ends, together with
// the folder its files were made in. The cache matters beyond speed: the other-host case asks for
// the same names twice, once for the server and once for the client's trusted list, and both have
// to get the same certificate. The returned reference stays good when more are added, since a
// std::map does not move its elements.
const TestCertificate& Certificate(const std::string& names) {
    static QTemporaryDir dir;
    static std::map<std::string, TestCertificate> made;
    auto it = made.find(names);
    if (it == made.end()) {
        // The map's size before the insertion serves as the folder name: 0 for the first
        // certificate, 1 for the second, so no two share a folder.
        QString folder = dir.path() + "/" + QString::number(made.size());
        QDir().mkpath(folder);
        it = made.emplace(names, TestCertificate::Make(folder.toStdString(), names)).first;
    }
    return it->second;
}

TEST(SoapHostilePeer, EveryAttackEndsInABoundedPortugueseErrorWithoutSecrets) {
    // Untrusted has the right host names but is not in the client's list; TrustedOtherName is in
    // the list but names another host. Each breaks one half of the verification, so neither check
    // can hide the absence of the other.
    enum class Tls { None, Untrusted, TrustedOtherName };
    struct Case {
        const char* name;
        ScriptedReply reply;
        Tls tls;
        std::string query;   // added to the service address
        SoapError::Kind kind;
        std::string textPart;
    };
    // The oversized reply has 100 x 1,048,576 = 104,857,600 bytes against the default limit of
    // 8,388,608. The two stalled peers send headers and then nothing more, so the total time-out
    // alone ends those calls.
    Case cases[] = {
        {"doctype with entity expansion", Xml(200, Laughs()), Tls::None, "", SoapError::Kind::Contract, "DOCTYPE recusado"},
        {"100 MB reply", Xml(200, std::string(100 << 20, 'a')), Tls::None, "", SoapError::Kind::Transport,
         "excede o limite de 8388608 bytes"},
        {"100,000 nested elements", Xml(200, Nested(100000)), Tls::None, "", SoapError::Kind::Contract, "aninhamento além de 64 níveis"},
        {"stalls after the headers", {.status = 200, .headers = {{"Content-Type", "text/xml"}}, .body = Envelope(""),
                                      .stallAfterHeaders = true},
         Tls::None, "", SoapError::Kind::Transport, "Tempo esgotado"},
        {"untrusted certificate", Xml(200, Envelope("")), Tls::Untrusted, "", SoapError::Kind::Transport, "Falha na verificação TLS"},
        {"certificate for another host", Xml(200, Envelope("")), Tls::TrustedOtherName, "", SoapError::Kind::Transport,
         "Falha na verificação TLS"},
        {"fault with a 1 MB faultstring", Xml(500, BuildFault("s:Server", "Estouro " + std::string(1 << 20, 'z'))), Tls::None,
         "", SoapError::Kind::Fault, "O serviço respondeu com falha SOAP s:Server: Estouro zzz"},
        {"503 with a 5,000-character reason", {.status = 503, .reason = std::string(5000, 'r'), .body = "x"}, Tls::None, "",
         SoapError::Kind::Http, "O serviço respondeu HTTP 503 rrr"},
        {"secret in the query, stalled peer", {.status = 200, .body = Envelope(""), .stallAfterHeaders = true}, Tls::None,
         "?usuario=u&senha=" + kSecret, SoapError::Kind::Transport, "Tempo esgotado"},
    };
    for (Case& c : cases) {
        // Each case has a server of its own, so a reply or a recorded request cannot pass from one
        // case to the next.
        std::unique_ptr<LoopbackServer> server;
        if (c.tls == Tls::None) server = std::make_unique<LoopbackServer>();
        else if (c.tls == Tls::Untrusted) server = std::make_unique<LoopbackServer>(Certificate("DNS:localhost,IP:127.0.0.1"));
        else server = std::make_unique<LoopbackServer>(Certificate("DNS:outro.example"));
        server->Script(c.reply);
        Endpoint e;
        e.url = server->Url("/Cargas.svc") + c.query;
        e.http.connectTimeoutMs = 2000;
        // Bounds the stalled cases at a second and a half each. It is shorter than the connect
        // time-out above, so it is the limit that counts for the whole call.
        e.http.totalTimeoutMs = 1500;
        // Credentials are set in each case, not just in the one with the secret in its query;
        // otherwise the search for kSecret in the error would have nothing to find.
        e.basicAuth = true;
        e.user = "operador";
        e.password = kSecret;
        // Trusting this certificate leaves the host name as the single reason for the failure.
        if (c.tls == Tls::TrustedOtherName) e.http.caCertificates = {Certificate("DNS:outro.example").certificate};
        SoapClient client(e);
        SoapError err;
        EXPECT_FALSE(client.Call(kSvc + "ICargas/Ping", Record(kPing), kPingResponse, "PingResult", err)) << c.name;
        // The failure message shows at most 300 bytes of the text, so a text that did grow would
        // not flood the test's output.
        EXPECT_EQ(err.kind, c.kind) << c.name << ": " << err.text.substr(0, 300);
        EXPECT_NE(err.text.find(c.textPart), std::string::npos) << c.name << ": " << err.text.substr(0, 300);
        // The texts from the peer are far longer than this: a faultstring of over 1 MB and a
        // reason of 5,000 characters. Both the finished message and the stored faultString have to
        // be cut.
        EXPECT_LE(err.text.size(), 1200u) << c.name;
        EXPECT_LE(err.faultString.size(), 1200u) << c.name;
        EXPECT_EQ(err.text.find(kSecret), std::string::npos) << c.name << ": " << err.text;
        // A failed verification has to end the call during the handshake, before the request with
        // its Authorization header goes out, so the server must have recorded nothing.
        if (c.tls != Tls::None) EXPECT_TRUE(server->Received().empty()) << c.name;
    }
}

// A working reply is scripted, so the call would succeed if the address were accepted; the refusal
// can only come from the client.
TEST(SoapHostilePeer, CredentialsInTheAddressAreRefusedBeforeAnythingIsSent) {
    LoopbackServer server;
    server.Script(Xml(200, Envelope("")));
    std::string url = server.Url("/Cargas.svc");
    Endpoint e;
    // Cuts the seven characters of the scheme off the server's address and puts user and password
    // before the host, which gives a URL that still points at the running server.
    e.url = "http://operador:" + kSecret + "@" + url.substr(std::string("http://").size());
    SoapClient client(e);
    SoapError err;
    EXPECT_FALSE(client.Call(kSvc + "ICargas/Ping", Record(kPing), kPingResponse, "PingResult", err));
    EXPECT_EQ(err.kind, SoapError::Kind::Refused);
    // The whole text is compared, which also shows that the address, and the password in it, is
    // not quoted back.
    EXPECT_EQ(err.text, "O endereço do serviço traz credenciais; informe-as fora do endereço. Nada foi enviado.");
    EXPECT_TRUE(server.Received().empty());
}

// Calls the RPC parser directly, without a server, because its fault handling is a separate path
// from the document/literal one and needs the same cut.
TEST(SoapHostilePeer, AnRpcFaultWithAHugeFaultstringIsCutShort) {
    const std::string xml =
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
        "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>Erro " + std::string(1 << 20, 'z') +
        "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    SoapError err;
    EXPECT_FALSE(ParseRpcResponse(xml, kPingResponse, {}, err));
    EXPECT_EQ(err.kind, SoapError::Kind::Fault);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with this.
    EXPECT_EQ(err.text.rfind("O serviço respondeu com falha SOAP SOAP-ENV:Server: Erro zzz", 0), 0u) << err.text.substr(0, 100);
    EXPECT_LE(err.text.size(), 1200u);
    EXPECT_LE(err.faultString.size(), 1200u);
}

// Names, prefixes and values of the reply go into an error's path and text;
// a peer chooses how long they are, the message does not grow with them.
TEST(SoapHostilePeer, ErrorTextsStayShortWhateverTheReplyHolds) {
    const std::string big(4000, 'n');   // about the longest name the XML reader takes
    const std::string env = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
    const std::string rpcEnv = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body>";
    // An anyType member makes the parser go down into elements it has no declaration for, which is
    // what lets the peer's own names build up in the path.
    static const RecordType kAny{kSvc, "PingResponse", {{"PingResult", Kind::AnyType, kOptional | kNillable}}};
    std::string deep, deepClose;   // 60 levels of anyType values with long names (a 240 KB path), a bad int at the bottom
    // Failing at the innermost value makes the path as long as it can get: 60 names of 4,000
    // characters, which must still come out within 500 bytes.
    for (int k = 0; k < 60; ++k) deep += "<v" + std::string(3999, 'x') + ">", deepClose = "</v" + std::string(3999, 'x') + ">" + deepClose;
    struct Case {
        const char* name;
        std::string xml;
        bool rpc;
        std::string textStart;
    };
    // The expected starts are literal because they also fix what is shown: the prefix case reports
    // the local name Outra without its 4,000-character prefix, and the rpc cases name the member
    // PingResult where the wire says return.
    const Case cases[] = {
        {"a body element with a long name", env + "<" + big + "/></s:Body></s:Envelope>", false,
         "Resposta fora do contrato em Envelope/Body: esperava PingResponse, veio nnnn"},
        {"a long prefix", env + "<" + big + ":Outra xmlns:" + big + "=\"urn:x\"/></s:Body></s:Envelope>", false,
         "Resposta fora do contrato em Envelope/Body: esperava PingResponse, veio Outra"},
        {"nested values with long names",
         env + "<PingResponse xmlns=\"" + kSvc + "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xmlns:x=\"http://www.w3.org/2001/XMLSchema\"><PingResult>" + deep +
               "<b i:type=\"x:int\">um</b>" + deepClose + "</PingResult></PingResponse></s:Body></s:Envelope>",
         false, "Resposta fora do contrato em Envelope/Body/PingResponse/PingResult/vxxx"},
        {"an rpc reply with a long name", rpcEnv + "<NS1:" + big + " xmlns:NS1=\"" + kSvc + "\"/></SOAP-ENV:Body></SOAP-ENV:Envelope>",
         true, "Resposta fora do contrato em Envelope/Body/nnnn"},
        {"a long reference", rpcEnv + "<NS1:PingResponse xmlns:NS1=\"" + kSvc + "\"><return href=\"#" + std::string(240 * 1024, 'n') +
                                 "\"/></NS1:PingResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>",
         true, "Resposta fora do contrato em Envelope/Body/PingResponse/PingResult: referência sem destino \"#nnn"},
    };
    for (const Case& c : cases) {
        SoapError err;
        EXPECT_FALSE(c.rpc ? ParseRpcResponse(c.xml, kAny, {}, err) : ParseResponse(c.xml, kAny, {}, err)) << c.name;
        EXPECT_EQ(err.kind, SoapError::Kind::Contract) << c.name;
        EXPECT_EQ(err.text.substr(0, c.textStart.size()), c.textStart) << c.name << ": " << err.text.substr(0, 300);
        EXPECT_LE(err.text.size(), 1200u) << c.name;
        // The path has a tighter limit than the text, since the text holds the path and must have
        // room for the explanation after it.
        EXPECT_LE(err.path.size(), 500u) << c.name;
        // Decoding replaces a broken UTF-8 sequence with U+FFFD, so encoding again gives other
        // bytes if the cut fell inside a letter such as the ç or ê of these messages. Equal bytes
        // mean that it fell between characters.
        EXPECT_TRUE(QString::fromUtf8(err.text.data(), qsizetype(err.text.size())).toUtf8().toStdString() == err.text)
            << c.name << ": cut inside a character";
    }
}

// The nested elements name no member of the result. Passing over unknown content must count levels
// too, or a reply could go as deep as it liked there.
TEST(SoapHostilePeer, AnRpcReplyNestedPastTheLimitIsRefused) {
    std::string open, close;
    for (int k = 0; k < 100000; ++k) open += "<x>", close += "</x>";
    const std::string xml =
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
        "<NS1:PingResponse xmlns:NS1=\"" + kSvc + "\"><return>" + open + close +
        "</return></NS1:PingResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    SoapError err;
    EXPECT_FALSE(ParseRpcResponse(xml, kPingResponse, {}, err));
    EXPECT_EQ(err.kind, SoapError::Kind::Contract);
    EXPECT_NE(err.text.find("aninhamento além de 64 níveis"), std::string::npos) << err.text;
}

} // namespace
} // namespace qk::soap
