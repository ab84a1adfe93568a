// The provider server's port types on the wire, against a loopback server
// that records each request and answers with a canned rpc/encoded reply:
// the offered calls, an AS_ call with out parameters through the run time,
// the AS_ calls that the client refuses, and each way a call fails.
#include <gtest/gtest.h>

#include "platform/soap/encoded.h"
#include "platform/soap/registry.h"
#include "services/provider_server/cliente.h"
#include "services/provider_server/contrato.h"
#include "services/provider_server/registro.h"
#include "tests/support/soap_loopback.h"

namespace qk::services::provider_server {
namespace {

using qk::http::testing::LoopbackServer;
using qk::http::testing::ScriptedReply;
using qk::soap::Record;
using qk::soap::RecordPtr;
using qk::soap::SoapError;
using qk::soap::Variant;

using qk::testing::Xml;

const std::string& kEnvOpen = qk::testing::kAberturaRpc;
const std::string& kEnvClose = qk::testing::kFechoRpc;
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

class ChamadasProvedor : public qk::testing::ChamadasSoap {
protected:
    void SetUp() override { RegistraProvedor(); }

    qk::soap::Endpoint Endereco() { return ChamadasSoap::Endereco("/soap/IKVB", 3000); }
};

TEST_F(ChamadasProvedor, ConsultaNotasDestinadasLeArrayComReferencias) {
    server_.Script(Xml(kEnvOpen +
        "<NS1:ConsultaNotasDestinadasResponse xmlns:NS1=\"urn:U_KVB-IKVB\" xmlns:NS2=\"urn:U_KVB\">"
        "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:NFeStruct[2]\">"
        "<item href=\"#1\"/>"
        "<item xsi:type=\"NS2:NFeStruct\"><chave xsi:type=\"xsd:string\">K2</chave>"
        "<nnf xsi:type=\"xsd:int\">-7</nnf><email xsi:type=\"xsd:string\">a@b.c</email></item>"
        "</return></NS1:ConsultaNotasDestinadasResponse>"
        "<NS2:NFeStruct id=\"1\" xsi:type=\"NS2:NFeStruct\" xmlns:NS2=\"urn:U_KVB\">"
        "<chave xsi:type=\"xsd:string\">35240112345678000195550010000001231000001230</chave>"
        "<situacao xsi:type=\"xsd:string\">Autorizada</situacao>"
        "<nnf xsi:type=\"xsd:int\">123</nnf><codnf xsi:type=\"xsd:int\">100000123</codnf>"
        "<eventos xsi:type=\"xsd:int\">2</eventos></NS2:NFeStruct>" + kEnvClose));
    Record req(*ContratoIKVB().Request("ConsultaNotasDestinadas"));
    req.Set("grupo", std::string("G1"));
    req.Set("cnpj", std::string("12345678000195"));
    req.Set("datainicial", std::string("01/01/2024"));
    req.Set("datafinal", std::string("31/01/2024"));
    req.Set("limit", int32_t{50});
    req.Set("customwhere", std::string("a<b"));
    SoapError err;
    RecordPtr r = ClienteProvedor(Porta::NFeRecebidas, Endereco()).Chama(req, err);
    ASSERT_TRUE(r) << err.text;
    auto& notas = std::get<std::vector<RecordPtr>>(r->Get("return"));
    ASSERT_EQ(notas.size(), 2u);
    EXPECT_EQ(&notas[0]->Type(), &NFeStruct());
    EXPECT_EQ(notas[0]->Text("chave"), "35240112345678000195550010000001231000001230");
    EXPECT_EQ(notas[0]->Text("situacao"), "Autorizada");
    EXPECT_EQ(notas[0]->IntValue("nnf"), 123);
    EXPECT_EQ(notas[0]->IntValue("codnf"), 100000123);
    EXPECT_EQ(notas[0]->IntValue("eventos"), 2);
    EXPECT_EQ(notas[1]->Text("chave"), "K2");
    EXPECT_EQ(notas[1]->IntValue("nnf"), -7);
    EXPECT_EQ(notas[1]->Text("email"), "a@b.c");
    EXPECT_EQ(notas[1]->Text("serie"), "");
    std::string acao;
    EXPECT_EQ(Corpo(&acao), kDecl + kEnvOpen +
        "<NS1:ConsultaNotasDestinadas xmlns:NS1=\"urn:U_KVB-IKVB\">"
        "<grupo xsi:type=\"xsd:string\">G1</grupo>"
        "<cnpj xsi:type=\"xsd:string\">12345678000195</cnpj>"
        "<datainicial xsi:type=\"xsd:string\">01/01/2024</datainicial>"
        "<datafinal xsi:type=\"xsd:string\">31/01/2024</datafinal>"
        "<limit xsi:type=\"xsd:int\">50</limit>"
        "<customwhere xsi:type=\"xsd:string\">a&lt;b</customwhere>"
        "</NS1:ConsultaNotasDestinadas>" + kEnvClose);
    EXPECT_EQ(acao, "\"urn:U_KVB-IKVB#ConsultaNotasDestinadas\"");
}

TEST_F(ChamadasProvedor, XmlArmazenadoDevolveUmByte) {
    server_.Script(Xml(kEnvOpen + "<NS1:XmlArmazenadoResponse xmlns:NS1=\"urn:U_KVB-IKVB\">"
                                  "<return xsi:type=\"xsd:unsignedByte\">255</return>"
                                  "</NS1:XmlArmazenadoResponse>" + kEnvClose));
    Record req(*ContratoIKVB().Request("XmlArmazenado"));
    req.Set("grupo", std::string("G"));
    req.Set("chave", std::string("K"));
    SoapError err;
    RecordPtr r = ClienteProvedor(Porta::NFeRecebidas, Endereco()).Chama(req, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(std::get<uint8_t>(r->Get("return")), 255);
    std::string acao;
    Corpo(&acao);
    EXPECT_EQ(acao, "\"urn:U_KVB-IKVB#XmlArmazenado\"");
}

TEST_F(ChamadasProvedor, ConsultaCepSemItensDaArrayVazia) {
    server_.Script(Xml(kEnvOpen + "<NS1:ConsultaCepResponse xmlns:NS1=\"urn:U_KVB-IKVBCep\" "
                                  "xmlns:NS2=\"urn:ActionWebService\"><return xsi:type=\"SOAP-ENC:Array\" "
                                  "SOAP-ENC:arrayType=\"NS2:CepStruct[0]\"/></NS1:ConsultaCepResponse>" + kEnvClose));
    Record req(*ContratoIKVBCep().Request("ConsultaCep"));
    req.Set("pHashAut", std::string("h4sh"));
    req.Set("cep", std::string("01001000"));
    req.Set("pInfo", std::string("i"));
    SoapError err;
    RecordPtr r = ClienteProvedor(Porta::Cep, Endereco()).Chama(req, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_TRUE(std::get<std::vector<RecordPtr>>(r->Get("return")).empty());
    std::string acao;
    EXPECT_EQ(Corpo(&acao), kDecl + kEnvOpen +
        "<NS1:ConsultaCep xmlns:NS1=\"urn:U_KVB-IKVBCep\">"
        "<pHashAut xsi:type=\"xsd:string\">h4sh</pHashAut>"
        "<cep xsi:type=\"xsd:string\">01001000</cep>"
        "<pInfo xsi:type=\"xsd:string\">i</pInfo>"
        "</NS1:ConsultaCep>" + kEnvClose);
    EXPECT_EQ(acao, "\"urn:U_KVB-IKVBCep#ConsultaCep\"");
}

TEST_F(ChamadasProvedor, ConsultaCepComOutroTipoNoLugarDosEnderecosEhErro) {
    struct Caso { const char* nome; std::string retorno; std::string caminho; std::string trecho; };
    const std::string ret = "Envelope/Body/ConsultaCepResponse/return";
    const Caso casos[] = {
        {"texto no lugar da lista", "<return xsi:type=\"xsd:string\">01001000</return>", ret,
         "xsi:type \"string\" onde se esperava uma lista"},
        {"inteiro no lugar do endereço",
         "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:int[1]\"><item xsi:type=\"xsd:int\">7</item></return>",
         ret + "/item[1]", "xsi:type \"int\" onde se esperava CepStruct"},
    };
    for (const Caso& c : casos) {
        server_.ClearReceived();
        server_.Script(Xml(kEnvOpen + "<NS1:ConsultaCepResponse xmlns:NS1=\"urn:U_KVB-IKVBCep\" "
                                      "xmlns:NS2=\"urn:ActionWebService\">" + c.retorno +
                           "</NS1:ConsultaCepResponse>" + kEnvClose));
        Record req(*ContratoIKVBCep().Request("ConsultaCep"));
        req.Set("pHashAut", std::string("h4sh"));
        req.Set("cep", std::string("01001000"));
        req.Set("pInfo", std::string("i"));
        SoapError err;
        EXPECT_FALSE(ClienteProvedor(Porta::Cep, Endereco()).Chama(req, err)) << c.nome;
        EXPECT_EQ(err.kind, SoapError::Kind::Contract) << c.nome;
        EXPECT_EQ(err.path, c.caminho) << c.nome;
        EXPECT_NE(err.text.find(c.trecho), std::string::npos) << c.nome << ": " << err.text;
    }
}

// Through the run time, with the registered port type: the client itself does not offer these.
TEST_F(ChamadasProvedor, ApplyUpdatesEnviaEntradasELeSaidasPorPosicao) {
    server_.Script(Xml(kEnvOpen +
        "<NS1:AS_ApplyUpdatesResponse xmlns:NS1=\"urn:U_KVB-IKVB\">"
        "<return xsi:type=\"xsd:string\">ok</return>"
        "<OwnerData xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:anyType[2]\">"
        "<item xsi:type=\"xsd:int\">1</item><item xsi:nil=\"true\"/></OwnerData>"
        "<ErrorCount xsi:type=\"xsd:int\">3</ErrorCount></NS1:AS_ApplyUpdatesResponse>" + kEnvClose));
    Record req(*ContratoIKVB().Request("AS_ApplyUpdates"));
    req.Set("ProviderName", std::string("dspNotas"));
    req.Set("Delta", Variant::Of(qk::soap::Bytes{0xFF, 0x00}));
    req.Set("MaxErrors", int32_t{-1});
    req.Set("OwnerData", Variant::Of(std::string("meu")));
    qk::soap::SoapClient client(Endereco());
    SoapError err;
    RecordPtr r = qk::soap::CallOperation(client, ContratoIKVB(), req, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(&r->Type(), ContratoIKVB().Response("AS_ApplyUpdates"));
    EXPECT_TRUE(std::get<Variant>(r->Get("return")) == Variant::Of(std::string("ok")));
    EXPECT_TRUE(std::get<Variant>(r->Get("OwnerData")) == Variant::Of(Variant::Items{Variant::Of(int32_t{1}), Variant()}));
    EXPECT_EQ(r->IntValue("ErrorCount"), 3);
    std::string acao;
    // ErrorCount is never sent.
    EXPECT_EQ(Corpo(&acao), kDecl + kEnvOpen +
        "<NS1:AS_ApplyUpdates xmlns:NS1=\"urn:U_KVB-IKVB\">"
        "<ProviderName xsi:type=\"xsd:string\">dspNotas</ProviderName>"
        "<Delta xsi:type=\"xsd:base64Binary\">/wA=</Delta>"
        "<MaxErrors xsi:type=\"xsd:int\">-1</MaxErrors>"
        "<OwnerData xsi:type=\"xsd:string\">meu</OwnerData>"
        "</NS1:AS_ApplyUpdates>" + kEnvClose);
    EXPECT_EQ(acao, "\"urn:U_KVB-IKVB#AS_ApplyUpdates\"");
}

TEST_F(ChamadasProvedor, GetProviderNamesEnviaElementoSemFilhosEExecuteNaoTemResultado) {
    server_.Script(Xml(kEnvOpen + "<NS1:AS_GetProviderNamesResponse xmlns:NS1=\"urn:U_KVB-IKVBCep\">"
                                  "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:anyType[1]\">"
                                  "<item xsi:type=\"xsd:string\">dspCep</item></return>"
                                  "</NS1:AS_GetProviderNamesResponse>" + kEnvClose));
    server_.Script(Xml(kEnvOpen + "<NS1:AS_ExecuteResponse xmlns:NS1=\"urn:U_KVB-IKVBCep\">"
                                  "<Params xsi:nil=\"true\"/><OwnerData xsi:type=\"xsd:int\">5</OwnerData>"
                                  "</NS1:AS_ExecuteResponse>" + kEnvClose));
    qk::soap::SoapClient client(Endereco());
    SoapError err;
    Record provedores(*ContratoIKVBCep().Request("AS_GetProviderNames"));
    RecordPtr nomes = qk::soap::CallOperation(client, ContratoIKVBCep(), provedores, err);
    ASSERT_TRUE(nomes) << err.text;
    EXPECT_TRUE(std::get<Variant>(nomes->Get("return")) ==
                Variant::Of(Variant::Items{Variant::Of(std::string("dspCep"))}));
    Record exec(*ContratoIKVBCep().Request("AS_Execute"));
    exec.Set("ProviderName", std::string("p"));
    exec.Set("CommandText", std::string("c"));
    RecordPtr r = qk::soap::CallOperation(client, ContratoIKVBCep(), exec, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->Size(), 2u);   // Params and OwnerData only
    EXPECT_TRUE(std::get<Variant>(r->Get("Params")).IsEmpty());
    EXPECT_TRUE(std::get<Variant>(r->Get("OwnerData")) == Variant::Of(int32_t{5}));
    auto got = server_.Received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].body, kDecl + kEnvOpen + "<NS1:AS_GetProviderNames xmlns:NS1=\"urn:U_KVB-IKVBCep\"/>" + kEnvClose);
    EXPECT_NE(got[1].body.find("<Params xsi:nil=\"true\"/><OwnerData xsi:nil=\"true\"/></NS1:AS_Execute>"),
              std::string::npos) << got[1].body;
}

// The generic command and update calls reach no caller of this system: the
// client refuses every AS_ call of both port types and sends nothing.
TEST_F(ChamadasProvedor, ChamadasDeProvedorNaoSaoOferecidas) {
    server_.Script(Xml(kEnvOpen + kEnvClose));
    for (Porta porta : {Porta::NFeRecebidas, Porta::Cep}) {
        const qk::soap::PortContract& c = porta == Porta::Cep ? ContratoIKVBCep() : ContratoIKVB();
        for (const char* op : {"AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_GetProviderNames",
                               "AS_GetParams", "AS_RowRequest", "AS_Execute"}) {
            Record req(*c.Request(op));
            SoapError err;
            EXPECT_FALSE(ClienteProvedor(porta, Endereco()).Chama(req, err)) << op;
            EXPECT_EQ(err.kind, SoapError::Kind::Refused) << op;
            EXPECT_NE(err.text.find(op), std::string::npos) << err.text;
        }
    }
    EXPECT_TRUE(server_.Received().empty());
    // A request of the other port type is no call of this one either.
    Record cep(*ContratoIKVBCep().Request("ConsultaCep"));
    SoapError err;
    EXPECT_FALSE(ClienteProvedor(Porta::NFeRecebidas, Endereco()).Chama(cep, err));
    EXPECT_EQ(err.kind, SoapError::Kind::Refused);
    EXPECT_TRUE(server_.Received().empty());
}

TEST_F(ChamadasProvedor, FalhasChegamAoChamador) {
    struct Caso { const char* nome; ScriptedReply resposta; SoapError::Kind tipo; const char* trecho; };
    Caso casos[] = {
        {"falha SOAP", Xml(kEnvOpen + "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                      "<faultstring>Hash inválido</faultstring></SOAP-ENV:Fault>" + kEnvClose, 500),
         SoapError::Kind::Fault, "Hash inválido"},
        {"resultado nil", Xml(kEnvOpen + "<r><return xsi:nil=\"true\"/></r>" + kEnvClose), SoapError::Kind::Contract,
         "sem resultado"},
        {"resposta sem resultado", Xml(kEnvOpen + "<r/>" + kEnvClose), SoapError::Kind::Contract, "acessores"},
        {"HTTP 503", Xml("fora", 503), SoapError::Kind::Http, "HTTP 503"},
    };
    for (Caso& c : casos) {
        LoopbackServer server;
        server.Script(c.resposta);
        qk::soap::Endpoint e = Endereco();
        e.url = server.Url("/soap/IKVBCep");
        Record req(*ContratoIKVBCep().Request("ConsultaCep"));
        SoapError err;
        EXPECT_FALSE(ClienteProvedor(Porta::Cep, e).Chama(req, err)) << c.nome;
        EXPECT_EQ(err.kind, c.tipo) << c.nome << ": " << err.text;
        EXPECT_NE(err.text.find(c.trecho), std::string::npos) << c.nome << ": " << err.text;
    }
    qk::soap::Endpoint ninguem = Endereco();
    ninguem.url = "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/soap";
    SoapError err;
    EXPECT_FALSE(ClienteProvedor(Porta::Cep, ninguem).Chama(Record(*ContratoIKVBCep().Request("ConsultaCep")), err));
    EXPECT_EQ(err.kind, SoapError::Kind::Transport);
}

TEST_F(ChamadasProvedor, CredenciaisNuncaNoEndereco) {
    server_.Script(Xml(kEnvOpen + kEnvClose));
    qk::soap::Endpoint e = Endereco();
    e.url = "http://cliente:segredo@127.0.0.1:" + std::to_string(server_.Port()) + "/soap";
    SoapError err;
    EXPECT_FALSE(ClienteProvedor(Porta::Cep, e).Chama(Record(*ContratoIKVBCep().Request("ConsultaCep")), err));
    EXPECT_EQ(err.kind, SoapError::Kind::Refused);
    EXPECT_EQ(err.text.find("segredo"), std::string::npos);
    // The authentication text goes in the body: not over plain http to another machine.
    e.url = "http://192.0.2.7:" + std::to_string(LoopbackServer::UnusedPort()) + "/soap";
    e.http.connectTimeoutMs = 300;
    e.http.totalTimeoutMs = 500;
    EXPECT_FALSE(ClienteProvedor(Porta::Cep, e).Chama(Record(*ContratoIKVBCep().Request("ConsultaCep")), err));
    EXPECT_EQ(err.kind, SoapError::Kind::Refused) << err.text;
    EXPECT_TRUE(server_.Received().empty());
}

TEST(EnderecoProvedor, PorPortaNasConfiguracoes) {
    auto leitor = [](const std::string& k, const std::string& def) -> std::string {
        if (k == "provedor_nfe/url") return "https://kvb.exemplo/soap/IKVB";
        if (k == "provedor_cep/url") return "https://kvb.exemplo/soap/IKVBCep";
        if (k == "provedor_cep/timeout") return "5";
        return def;
    };
    std::string erro;
    auto nfe = LeEnderecoProvedor(Porta::NFeRecebidas, leitor, erro);
    auto cep = LeEnderecoProvedor(Porta::Cep, leitor, erro);
    ASSERT_TRUE(nfe && cep) << erro;
    EXPECT_EQ(nfe->url, "https://kvb.exemplo/soap/IKVB");
    EXPECT_EQ(nfe->http.totalTimeoutMs, 30000);
    EXPECT_EQ(cep->url, "https://kvb.exemplo/soap/IKVBCep");
    EXPECT_EQ(cep->http.totalTimeoutMs, 5000);
    EXPECT_FALSE(LeEnderecoProvedor(Porta::Cep, [](const std::string&, const std::string& d) { return d; }, erro));
    EXPECT_EQ(erro, "O endereço do serviço de consulta de CEP não está configurado (provedor_cep/url).");
}

} // namespace
} // namespace qk::services::provider_server
