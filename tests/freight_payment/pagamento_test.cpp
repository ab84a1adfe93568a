// The freight-payment port type WSTransacional: its ten registration steps,
// its two records with presence flags and ownership, the round trips of its
// types, and one call of execute on the wire (and a fault).
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include "platform/soap/registry.h"
#include "platform/soap/wire.h"
#include "services/freight_payment/cliente.h"
#include "services/freight_payment/contrato.h"
#include "services/freight_payment/registro.h"
#include "tests/support/soap_loopback.h"

namespace qk::services::freight_payment {
namespace {

using qk::http::testing::LoopbackServer;
using qk::http::testing::ScriptedReply;
using qk::soap::Record;
using qk::soap::RecordPtr;
using qk::soap::SoapError;

// Namespace used both in the expected texts and in the scripted replies. It comes from the same
// function as the service's own, so the checks follow the configured value instead of repeating a
// literal.
std::string Ns() { return NamespacePagamento(); }

// Registering is done twice on purpose: the second call must add nothing, so the log still holds
// exactly ten steps, in this order. Other tests here also call it at their start, whatever has run
// before them.
TEST(RegistroPagamentoFrete, DezPassosUmaVez) {
    RegistraPagamentoFrete();
    RegistraPagamentoFrete();
    std::vector<std::string> log;
    for (const auto& e : RegistroPamCard().Log()) log.push_back(e.Text());
    EXPECT_EQ(log, (std::vector<std::string>{
        "RegisterInterface(WSTransacional, " + Ns() + ", , , )",
        "RegisterDefaultSOAPAction(WSTransacional, )",
        "RegisterInvokeOptions(WSTransacional, 1)",
        "RegisterMethodInfo(WSTransacional, execute, , return, 9)",
        "RegisterParamInfo(WSTransacional, execute, arg0, , , , 8)",
        "RegisterParamInfo(WSTransacional, execute, return, , , fields, 8)",
        "RegisterXSInfo(" + Ns() + ", responseTO)",
        "RegisterXSClass(" + Ns() + ", requestTO)",
        "RegisterExternalPropName(requestTO, fields, fields)",
        "RegisterXSClass(" + Ns() + ", fieldTO)",
    }));
    // The log shows only what was asked for; from here on the global registries are queried to
    // show that the steps took effect.
    const qk::soap::PortType* p = qk::soap::InvokableRegistry::Global().Find(kWSTransacional);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ns, Ns());
    EXPECT_EQ(p->encoding, "");
    EXPECT_TRUE(p->Document());
    EXPECT_EQ(p->SoapAction("execute"), "");
    ASSERT_EQ(p->methods.size(), 1u);
    EXPECT_EQ(p->methods[0].resultName, "return");
    EXPECT_EQ(p->methods[0].options, 9);
    auto& types = qk::soap::TypeRegistry::Global();
    EXPECT_EQ(types.FindClass(Ns(), "requestTO"), &RequestTO());
    EXPECT_EQ(types.FindClass(Ns(), "fieldTO"), &FieldTO());
    EXPECT_EQ(types.ClassRegistrations(Ns(), "requestTO"), 1);   // no element form
    EXPECT_EQ(types.ArrayRegistrations(Ns(), "responseTO"), 1);
    // The external name equals the internal one, yet it is registered explicitly and so has to be
    // found.
    EXPECT_EQ(types.ExternalPropName(&RequestTO(), "fields"), "fields");
}

TEST(RegistroPagamentoFrete, MembrosEOpcoes) {
    using qk::soap::Kind;
    // Expected description of one member, addressed by its position in the type. The position
    // matters, since the members are listed in the order context, fields and key, value.
    struct Caso { const qk::soap::RecordType* tipo; size_t i; const char* nome; Kind kind; int opcoes; };
    for (Caso c : {Caso{&RequestTO(), 0, "context", Kind::String, 9}, Caso{&RequestTO(), 1, "fields", Kind::RecordArray, 15},
                   Caso{&FieldTO(), 0, "key", Kind::String, 9}, Caso{&FieldTO(), 1, "value", Kind::String, 9}}) {
        const auto& m = c.tipo->members[c.i];
        EXPECT_EQ(m.name, c.nome);
        EXPECT_EQ(m.kind, c.kind) << c.nome;
        EXPECT_EQ(m.options, c.opcoes) << c.nome;
    }
    EXPECT_EQ(RequestTO().members.size(), 2u);
    EXPECT_EQ(FieldTO().members.size(), 2u);
    // The array member points to the fieldTO type, and its item name equals the member's own name.
    // On the wire this gives one <fields> element per item, with no element around the group.
    EXPECT_EQ(RequestTO().members[1].record, &FieldTO());
    EXPECT_EQ(RequestTO().members[1].itemName, "fields");
    const qk::soap::Operation* execute = ContratoWSTransacional().Find("execute");
    ASSERT_TRUE(execute);
    ASSERT_EQ(execute->parameters.size(), 1u);
    EXPECT_EQ(execute->parameters[0].name, "arg0");
    EXPECT_EQ(execute->parameters[0].options, 8);
    // The result is described by its item type: execute returns a list of fieldTO, with no
    // separate record for the list.
    EXPECT_EQ(execute->result->record, &FieldTO());
    EXPECT_EQ(ContratoWSTransacional().Operations().size(), 1u);
}

// Builds a fieldTO with its key set. A null valor leaves "value" absent, while a pointer to an
// empty string makes it present and empty; a plain string argument could not tell these two apart.
RecordPtr Campo(const std::string& chave, const std::string* valor) {
    auto f = std::make_unique<Record>(FieldTO());
    f->Set("key", chave);
    if (valor) f->Set("value", *valor);
    return f;
}

// Wraps arg0 in the request record that the contract defines for execute. Ownership moves into the
// result, so the caller's pointer is empty afterwards.
RecordPtr RequisicaoCom(RecordPtr arg0) {
    auto r = std::make_unique<Record>(*ContratoWSTransacional().Request("execute"));
    r->Set("arg0", std::move(arg0));
    return r;
}

// Presence is a flag of its own and does not follow from the content: a new record has no member
// present, and setting an empty string turns the flag on.
TEST(RegistroPagamentoFrete, SinalizadoresDePresenca) {
    Record r(RequestTO());
    EXPECT_FALSE(r.Present("context"));
    EXPECT_FALSE(r.Present("fields"));
    r.Set("context", std::string());   // empty, and still present
    EXPECT_TRUE(r.Present("context"));
    Record f(FieldTO());
    EXPECT_FALSE(f.Present("key"));
    EXPECT_FALSE(f.Present("value"));
}

// Addresses of the first eight records destroyed. They serve as identities only, since the objects
// are going away when they are noted and must not be read through these pointers later.
const Record* Destruidos[8];
int NDestruidos = 0;
// Stores an address only while there is room but counts every call, so ten destructions would
// leave eight addresses and a count of 10.
void Observa(const Record& r) {
    if (NDestruidos < 8) Destruidos[NDestruidos] = &r;
    ++NDestruidos;
}

TEST(RegistroPagamentoFrete, DestruirRequestLiberaOsCampos) {
    // The observer is shared by the whole process, so it is set just before the measured blocks
    // and removed before the checks. Otherwise records destroyed elsewhere would be counted too.
    qk::soap::SetDestroyObserver(&Observa);
    NDestruidos = 0;
    {
        auto r = std::make_unique<Record>(RequestTO());
        std::vector<RecordPtr> campos;
        const std::string v = "1";
        for (const char* k : {"a", "b", "c"}) campos.push_back(Campo(k, &v));
        // The vector is moved in, so the request becomes the sole owner of the three fields. All
        // four destructions then come from the end of r at the closing brace.
        r->Set("fields", std::move(campos));
    }
    // The count is saved before the reset, because the next block measures an empty request with
    // the same counter.
    const int comCampos = NDestruidos;
    NDestruidos = 0;
    { Record vazio(RequestTO()); }
    const int semCampos = NDestruidos;
    qk::soap::SetDestroyObserver(nullptr);
    EXPECT_EQ(comCampos, 4);   // the record, then its three fieldTO
    EXPECT_EQ(semCampos, 1);
}

// A request written as execute's body and read back with the same type.
RecordPtr IdaEVolta(const Record& requisicao, std::string& xml) {
    // A successful build returns a value that tests as false, so the expectation is that no error
    // came back.
    EXPECT_FALSE(qk::soap::BuildRequest(requisicao, xml));
    SoapError err;
    // The response parser is given the request's own type. It reads a body by the type passed to
    // it, which lets the same function read back what the request writer produced.
    RecordPtr lido = qk::soap::ParseResponse(xml, requisicao.Type(), {}, err);
    EXPECT_TRUE(lido) << err.text << "\n" << xml;
    return lido;
}

// Each record is written, read back and compared as a whole. The cases separate what is easily
// confused in XML: a member left out, a member present but empty, and one with content that
// includes accented letters.
TEST(RegistroPagamentoFrete, IdaEVoltaDeCadaTipo) {
    const std::string um = "1", vazio;
    // Holds a function that builds the record and not the record itself, because each request
    // takes ownership of its arg0.
    struct Caso { const char* nome; std::function<RecordPtr()> arg0; };
    Caso casos[] = {
        {"requestTO vazio", [] { return std::make_unique<Record>(RequestTO()); }},
        {"context vazio", [] {
             auto r = std::make_unique<Record>(RequestTO());
             r->Set("context", std::string());
             return r;
         }},
        {"requestTO preenchido", [&] {
             auto r = std::make_unique<Record>(RequestTO());
             r->Set("context", std::string("viagem ção"));
             std::vector<RecordPtr> campos;
             // The four fields cover the combinations in turn: key and value filled, both present
             // but empty, key without value, and neither of them.
             campos.push_back(Campo("k1", &um));
             campos.push_back(Campo("", &vazio));
             campos.push_back(Campo("so-chave", nullptr));
             campos.push_back(std::make_unique<Record>(FieldTO()));   // fieldTO vazio
             r->Set("fields", std::move(campos));
             return r;
         }},
    };
    for (Caso& c : casos) {
        RecordPtr req = RequisicaoCom(c.arg0());
        std::string xml;
        RecordPtr lido = IdaEVolta(*req, xml);
        ASSERT_TRUE(lido) << c.nome;
        EXPECT_TRUE(lido->Equals(*req)) << c.nome << "\n" << xml;
    }
    // The reply type: responseTO in "return", empty and filled.
    for (int n : {0, 2}) {
        Record resposta(*ContratoWSTransacional().Response("execute"));
        std::vector<RecordPtr> campos;
        // Only the first item gets a value: with n = 2, k0 carries "1" and k1 has its value
        // absent. With n = 0 the list is set but empty, and it too must compare equal after the
        // trip.
        for (int i = 0; i < n; ++i) campos.push_back(Campo("k" + std::to_string(i), i ? nullptr : &um));
        resposta.Set("return", std::move(campos));
        std::string xml = qk::soap::BuildResponse(resposta);
        SoapError err;
        RecordPtr lido = qk::soap::ParseResponse(xml, resposta.Type(), {}, err);
        ASSERT_TRUE(lido) << err.text;
        EXPECT_TRUE(lido->Equals(resposta)) << xml;
    }
}

using qk::testing::Xml;

const std::string& kEnv = qk::testing::kEnvelopeNs;

qk::soap::Endpoint Em(const LoopbackServer& s) { return qk::testing::EnderecoLocal(s, "/WSTransacional", 3000); }

// One full exchange with a local server: the reply is scripted first, the client is called, and
// then both the parsed result and the exact bytes received are checked.
TEST(ChamadaPagamentoFrete, ExecuteComTresCamposSemEnvoltorio) {
    RegistraPagamentoFrete();
    LoopbackServer server;
    // The reply uses prefixes for its namespaces where the request uses default ones, so the
    // parser has to match elements by namespace and not by prefix. Its second field has no
    // <value>.
    server.Script(Xml("<S:Envelope xmlns:S=\"" + kEnv + "\"><S:Body><ns2:executeResponse xmlns:ns2=\"" + Ns() +
                      "\"><return><fields><key>mensagem.codigo</key><value>0</value></fields>"
                      "<fields><key>mensagem.descricao</key></fields></return></ns2:executeResponse></S:Body></S:Envelope>"));
    auto arg0 = std::make_unique<Record>(RequestTO());
    arg0->Set("context", std::string("FindContract"));
    const std::string v1 = "123", v2 = "São Paulo";
    std::vector<RecordPtr> campos;
    campos.push_back(Campo("viagem.id", &v1));
    campos.push_back(Campo("viagem.origem", &v2));
    campos.push_back(Campo("viagem.extra", nullptr));
    arg0->Set("fields", std::move(campos));
    SoapError err;
    // Executa takes arg0 over, so the request can no longer be inspected here; what was sent is
    // checked through the server.
    RecordPtr r = ClientePagamentoFrete(Em(server)).Executa(std::move(arg0), err);
    ASSERT_TRUE(r) << err.text;
    // std::get throws if "return" holds another kind of value. The reference points into r, which
    // must outlive its use.
    auto& volta = std::get<std::vector<RecordPtr>>(r->Get("return"));
    ASSERT_EQ(volta.size(), 2u);
    EXPECT_EQ(volta[0]->Text("key"), "mensagem.codigo");
    EXPECT_EQ(volta[0]->Text("value"), "0");
    EXPECT_TRUE(volta[0]->Present("value"));
    EXPECT_EQ(volta[1]->Text("key"), "mensagem.descricao");
    // The missing element arrives as an absent member, not as an empty string, so callers can tell
    // the two apart.
    EXPECT_FALSE(volta[1]->Present("value"));
    auto got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    // An empty action is still sent, as a pair of quotes; this is the header form of the empty
    // SoapAction checked in the registration test.
    EXPECT_EQ(got[0].Header("SOAPAction"), "\"\"");
    // The body is compared byte for byte. The empty xmlns on arg0 cancels the default namespace
    // set on the Body, so arg0 and its children are unqualified while execute stays in the
    // service's namespace. The field without a value writes no <value> element.
    EXPECT_EQ(got[0].body,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"" + kEnv +
                  "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body xmlns=\"" + Ns() +
                  "\"><execute><arg0 xmlns=\"\"><context>FindContract</context>"
                  "<fields><key>viagem.id</key><value>123</value></fields>"
                  "<fields><key>viagem.origem</key><value>São Paulo</value></fields>"
                  "<fields><key>viagem.extra</key></fields>"
                  "</arg0></execute></s:Body></s:Envelope>\n");   // the writer ends the document with a line feed
}

// Three ways to end without a result, told apart by the error's kind: the server answers with a
// fault, the answer lacks "return", or the argument has the wrong type.
TEST(ChamadaPagamentoFrete, FalhaERespostaSemResultadoLevantam) {
    RegistraPagamentoFrete();
    struct Caso { const char* nome; ScriptedReply resposta; SoapError::Kind tipo; };
    Caso casos[] = {
        {"falha", Xml(qk::soap::BuildFault("S:Server", "contexto desconhecido"), 500), SoapError::Kind::Fault},
        {"sem return", Xml("<S:Envelope xmlns:S=\"" + kEnv + "\"><S:Body><ns2:executeResponse xmlns:ns2=\"" + Ns() +
                           "\"/></S:Body></S:Envelope>"), SoapError::Kind::Contract},
    };
    for (Caso& c : casos) {
        // A new server for each case keeps the received list at exactly one request.
        LoopbackServer server;
        server.Script(c.resposta);
        SoapError err;
        EXPECT_FALSE(ClientePagamentoFrete(Em(server)).Executa(std::make_unique<Record>(RequestTO()), err)) << c.nome;
        EXPECT_EQ(err.kind, c.tipo) << c.nome << ": " << err.text;
        auto got = server.Received();
        ASSERT_EQ(got.size(), 1u);
        // A new requestTO writes an empty arg0.
        EXPECT_NE(got[0].body.find("<execute><arg0 xmlns=\"\"/></execute>"), std::string::npos) << got[0].body;
    }
    SoapError err;
    LoopbackServer server;
    // A fieldTO is not what arg0 expects, so the call is refused before anything is sent. The
    // empty received list is the proof, and no reply needs to be scripted.
    EXPECT_FALSE(ClientePagamentoFrete(Em(server)).Executa(std::make_unique<Record>(FieldTO()), err));
    EXPECT_EQ(err.kind, SoapError::Kind::Refused);
    EXPECT_TRUE(server.Received().empty());
}

TEST(ChamadaPagamentoFrete, NamespaceEEnderecoNasConfiguracoes) {
    // Stands in for the settings reader: it takes a key and a default, and returns the default for
    // keys it does not know. The exact key names are thus part of what is tested.
    auto leitor = [](const std::string& k, const std::string& def) -> std::string {
        if (k == "soap/freight_payment_namespace") return "http://frete.exemplo";
        if (k == "pagamento_frete/url") return "https://frete.exemplo/WSTransacional";
        return def;
    };
    EXPECT_EQ(LeNamespacePagamento(leitor), "http://frete.exemplo");
    // A reader that always hands back the default shows the namespace used when nothing is
    // configured.
    EXPECT_EQ(LeNamespacePagamento([](const std::string&, const std::string& d) { return d; }),
              "http://pagamentofrete.quirmak.local");
    std::string erro;
    // The address comes back as a value that may be empty, with the reason in erro, so it is
    // asserted before its url is read.
    auto e = LeEnderecoPagamento(leitor, erro);
    ASSERT_TRUE(e) << erro;
    EXPECT_EQ(e->url, "https://frete.exemplo/WSTransacional");
}

} // namespace
} // namespace qk::services::freight_payment
