// Calls of ICargas against a loopback server that records each request and
// answers with a canned reply: what goes on the wire, what comes back, and
// each way a call fails.
#include <gtest/gtest.h>

#include "platform/soap/registry.h"
#include "services/cargo/cliente.h"
#include "services/cargo/enumeracoes.h"
#include "services/cargo/icargas.h"
#include "services/cargo/registro.h"
#include "services/cargo/retornos.h"
#include "services/cargo/tipos.h"
#include "tests/support/heap_in_use.h"
#include "tests/support/soap_loopback.h"

namespace qk::services::cargo {
namespace {

using qk::http::testing::ScriptedReply;
using qk::soap::Record;
using qk::soap::RecordPtr;
using qk::soap::SoapError;

using qk::testing::Xml;

// For the envelopes these tests compose by hand, such as a fault, a reply cut short or the
// TipoIntegracao cases. Replies made by Resposta get their envelope from RespostaWcf.
const std::string& kEnv = qk::testing::kEnvelopeNs;

// Read from the loaded settings at each call, so the expected text follows the configured
// namespace. It is joined straight to "ICargas/" below, which works because the loader leaves a
// slash at its end.
std::string Svc() { return NamespacesCarregados().servico; }

// The service's reply to `operacao`, with `resultado` inside its Result element.
ScriptedReply Resposta(const std::string& operacao, const std::string& resultado, int status = 200, int atrasoMs = 0) {
    // `resultado` may use the prefixes a (members of the reply wrapper) and i (for i:nil) without
    // declaring them. A test that needs a third namespace, usually b for the items of a list,
    // declares it inside its own text.
    const std::string prefixos =
        " xmlns:a=\"" + DataContract("RUZ.WebService") + "\" xmlns:i=\"" + qk::testing::kXsiNs + "\"";
    ScriptedReply r = Xml(qk::testing::RespostaWcf(Svc(), operacao, prefixos, resultado), status);
    r.delayMs = atrasoMs;
    return r;
}

// The base class supplies the server, the address and Corpo, which reads back the request. A test
// scripts its reply first, then calls, then looks at the record returned and at the body sent.
class ChamadasCargas : public qk::testing::ChamadasSoap {
protected:
    // Runs before each test, since Requisicao and the reply types are needed from the first line
    // on. The registry tests expect fixed totals after the same repeated call, so calling it again
    // must add nothing.
    void SetUp() override { RegistraCargas(); }

    // Makes a new client at each call, so no test depends on the state another call left in one.
    // `totalMs` limits the whole exchange; CadaFalhaEhUmErro lowers it to 800 to make a slow reply
    // fail.
    ClienteCargas Cliente(int totalMs = 5000) { return ClienteCargas(Endereco("/Cargas.svc", totalMs)); }
};

TEST_F(ChamadasCargas, OperacaoSemParametrosEnviaElementoVazio) {
    server_.Script(Resposta("BuscarCargasPorTransportador",
        "<a:Mensagem>2 cargas</a:Mensagem><a:Objeto xmlns:b=\"" + DataContract("Dominio.ObjetosDeValor.WebService.Carga") +
        "\"><b:Carga><b:Novo>x</b:Novo></b:Carga><b:Carga/></a:Objeto><a:Status>true</a:Status>"));
    // Requisicao gives nullptr for a name that is not an operation of the contract, so this
    // dereference, repeated in the tests below, needs the name spelt exactly as in the port type.
    Record req(*Requisicao("BuscarCargasPorTransportador"));
    SoapError err;
    RecordPtr r = Cliente().Chama(req, err);
    ASSERT_TRUE(r) << err.text;
    // Types are compared by address: the reply must carry the very descriptor the library
    // declares, not another one with the same name.
    EXPECT_EQ(&r->Type(), &RetornoOfArrayOfCargaVQbIXuKl);
    EXPECT_EQ(r->Text("Mensagem"), "2 cargas");
    // A member whose element did not come is not present, which differs from one that came empty;
    // the next test shows the other half.
    EXPECT_FALSE(r->Present("CodigoMensagem"));
    EXPECT_FALSE(r->Present("DataRetorno"));
    // std::get throws if Objeto holds another kind of value. The reference points into the reply,
    // so `r` must outlive `cargas`.
    auto& cargas = std::get<std::vector<RecordPtr>>(r->Get("Objeto"));
    ASSERT_EQ(cargas.size(), 2u);
    EXPECT_EQ(&cargas[0]->Type(), &WebService_Carga_Carga);
    std::string acao;
    std::string corpo = Corpo(&acao);
    // The action travels between double quotes, which are part of the header's value.
    EXPECT_EQ(acao, "\"" + Svc() + "ICargas/BuscarCargasPorTransportador\"");
    // An operation without parameters still writes its own element, closed at once. The service
    // namespace is declared on Body and the operation inherits it.
    EXPECT_NE(corpo.find("<s:Body xmlns=\"" + Svc() + "\"><BuscarCargasPorTransportador/></s:Body>"), std::string::npos)
        << corpo;
}

TEST_F(ChamadasCargas, RespostaSemObjetoEArrayVazio) {
    // An empty Objeto is a list with no items: present, of size zero, and no error. A false Status
    // does not make the call fail either; it is data for the caller.
    server_.Script(Resposta("BuscarCargaPedidoDestinado", "<a:Objeto/><a:Status>false</a:Status>"));
    SoapError err;
    RecordPtr r = Cliente().Chama(Record(*Requisicao("BuscarCargaPedidoDestinado")), err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_TRUE(r->Present("Objeto"));
    EXPECT_TRUE(std::get<std::vector<RecordPtr>>(r->Get("Objeto")).empty());
    EXPECT_FALSE(std::get<bool>(r->Get("Status")));
}

TEST_F(ChamadasCargas, TextoNoLugarDaListaDeCargasEhErroNaoListaVazia) {
    server_.Script(Resposta("BuscarCarga", "<a:Objeto>abc</a:Objeto><a:Status>true</a:Status>"));
    Record req(*Requisicao("BuscarCarga"));
    SoapError err;
    // Were the stray text ignored, the caller would take a broken reply for "no loads". The call
    // must give no record at all, and the error's path must name the element at fault from the
    // envelope down.
    EXPECT_FALSE(Cliente().Chama(req, err));
    EXPECT_EQ(err.kind, SoapError::Kind::Contract);
    EXPECT_EQ(err.path, "Envelope/Body/BuscarCargaResponse/BuscarCargaResult/Objeto");
    EXPECT_EQ(err.text, "Resposta fora do contrato em Envelope/Body/BuscarCargaResponse/BuscarCargaResult/Objeto: "
                        "texto onde se esperava uma lista: \"abc\"");
}

// A load has some three hundred members; an empty one in a reply costs
// about what its element does, not a slot for each member (about 12 KB).
TEST_F(ChamadasCargas, ListaLongaDeCargasVaziasCustaOTamanhoDaResposta) {
    // The measure is optional, and without it the two readings below would dereference nothing.
    if (!qk::testing::HeapInUse()) GTEST_SKIP() << "this allocator does not report the heap in use";
    std::string itens;
    for (int k = 0; k < 20000; ++k) itens += "<b:CargaIntegracao/>";
    // Only the body of the scripted reply is used, and it goes straight to the parser. Neither the
    // server nor the client runs here, so their buffers do not disturb the measure.
    const std::string xml = Resposta("BuscarCarga", "<a:Objeto xmlns:b=\"" +
                                                        DataContract("Dominio.ObjetosDeValor.WebService.Carga") + "\">" +
                                                        itens + "</a:Objeto><a:Status>true</a:Status>").body;
    // Taken once the reply text exists, so the text counts in both readings and cancels out. What
    // is left in the difference is the parsed tree.
    const size_t antes = *qk::testing::HeapInUse();
    SoapError err;
    // The qualified name picks the library's Resposta, which gives the type of the reply element;
    // unqualified, it would find the helper above. Parsed this way the record is the whole
    // BuscarCargaResponse, so the result must be fetched as a child, while Chama hands back the
    // result itself.
    RecordPtr r = qk::soap::ParseResponse(xml, *qk::services::cargo::Resposta("BuscarCarga"), {}, err);
    // Read while `r` is still alive, or the tree would already be freed and cost nothing.
    const size_t depois = *qk::testing::HeapInUse();
    ASSERT_TRUE(r) << err.text;
    const Record* resultado = r->Child("BuscarCargaResult");
    ASSERT_TRUE(resultado);
    EXPECT_EQ(std::get<std::vector<RecordPtr>>(resultado->Get("Objeto")).size(), 20000u);
    // 20 bytes an item; a record (48 bytes on the heap) and its pointer (8) each: under 4 times the reply.
    EXPECT_LE(depois - antes, 4 * xml.size()) << depois - antes << " bytes para " << xml.size();
}

TEST_F(ChamadasCargas, ArrayDeInteirosNoNamespaceDosArrays) {
    server_.Script(Resposta("AgruparCargas", "<a:CodigoMensagem>0</a:CodigoMensagem><a:Objeto>77</a:Objeto>"
                                             "<a:Status>1</a:Status>"));
    Record req(*Requisicao("AgruparCargas"));
    // A negative number and the largest 32-bit one check that sign and range survive. The vector
    // must be of int32_t, the type the list members hold.
    req.Set("ProtocoloCargas", std::vector<int32_t>{11, -2, 2147483647});
    SoapError err;
    RecordPtr r = Cliente().Chama(req, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->IntValue("Objeto"), 77);
    EXPECT_TRUE(r->Present("CodigoMensagem"));
    // The reply said 1, not true: both spellings of a boolean are read, whereas "sim" is refused
    // in CadaFalhaEhUmErro.
    EXPECT_TRUE(std::get<bool>(r->Get("Status")));
    const std::string arrays = NamespacesCarregados().arrays;
    std::string corpo = Corpo();
    // The parameter itself is in the service namespace while its items are in the arrays one,
    // under a prefix declared on the parameter. In requests, a is bound to that namespace, not to
    // the wrappers' one as in the replies.
    EXPECT_NE(corpo.find("<AgruparCargas><ProtocoloCargas xmlns:a=\"" + arrays + "\"><a:int>11</a:int><a:int>-2</a:int>"
                         "<a:int>2147483647</a:int></ProtocoloCargas></AgruparCargas>"),
              std::string::npos) << corpo;
}

TEST_F(ChamadasCargas, EnumeracaoEDecimalComoParametros) {
    server_.Script(Resposta("AverbarCarga", "<a:Objeto>true</a:Objeto><a:Status>true</a:Status>"));
    Record req(*Requisicao("AverbarCarga"));
    // Three parameters stay unset on purpose: the two integers must go out as 0 and the string as
    // an empty element, none of them skipped. The elements follow the contract's order, whatever
    // the order of these calls.
    req.Set("protocoloIntegracaoCarga", int32_t{901});
    req.Set("numeroBooking", std::string("BK-1"));
    // An enumeration is held as its position in the list of names and written as the name: 1 goes
    // out as Provisoria.
    req.Set("forma", int32_t{1});
    // A decimal sits behind a pointer, so that having no value differs from zero. Its digits are
    // kept as given: 1500.10 must not become 1500.1.
    req.Set("novoValorMercadoria", std::make_unique<qk::soap::Decimal>(*qk::soap::Decimal::Parse("1500.10")));
    SoapError err;
    ASSERT_TRUE(Cliente().Chama(req, err)) << err.text;
    std::string corpo = Corpo();
    EXPECT_NE(corpo.find("<AverbarCarga><protocoloIntegracaoCarga>901</protocoloIntegracaoCarga><codigoBooking>0</codigoBooking>"
                         "<numeroBooking>BK-1</numeroBooking><codigoOrdemServico>0</codigoOrdemServico>"
                         "<numeroOrgemServico></numeroOrgemServico><forma>Provisoria</forma>"
                         "<novoValorMercadoria>1500.10</novoValorMercadoria></AverbarCarga>"),
              std::string::npos) << corpo;
}

TEST_F(ChamadasCargas, EnumeracaoNaResposta) {
    // `posicao` counts only when `ok` is true. The last two rows show that a name must match in
    // full and in letter case: Cancelada is accepted, Cancelado and cancelada are not.
    struct Caso { const char* texto; bool ok; int posicao; };
    for (const Caso& c : {Caso{"AguardandoAprovacao", true, 3}, Caso{"Cancelada", true, 0},
                          Caso{"Cancelado", false, 0}, Caso{"cancelada", false, 0}}) {
        server_.Script(Resposta("SolicitarCancelamentoDaCarga", std::string("<a:Objeto>") + c.texto + "</a:Objeto>"));
        Record req(*Requisicao("SolicitarCancelamentoDaCarga"));
        SoapError err;
        RecordPtr r = Cliente().Chama(req, err);
        EXPECT_EQ(bool(r), c.ok) << c.texto;
        if (r) {
            EXPECT_EQ(r->IntValue("Objeto"), c.posicao) << c.texto;
        } else {
            EXPECT_EQ(err.kind, SoapError::Kind::Contract) << c.texto;
            EXPECT_EQ(err.path, "Envelope/Body/SolicitarCancelamentoDaCargaResponse/SolicitarCancelamentoDaCargaResult/Objeto");
        }
    }
}

TEST_F(ChamadasCargas, DecimaisNulos) {
    server_.Script(Resposta("AtualizarFaixaTemperatura", "<a:Status>true</a:Status>"));
    Record req(*Requisicao("AtualizarFaixaTemperatura"));
    req.Set("codigoIntegracao", std::string("FX"));
    // faixaInicial stays without a value. This operation accepts nil for it, so it goes out as
    // i:nil, whereas the unset string descricao goes out as an empty element.
    req.Set("faixaFinal", std::make_unique<qk::soap::Decimal>(*qk::soap::Decimal::Parse("-5.50")));
    SoapError err;
    ASSERT_TRUE(Cliente().Chama(req, err)) << err.text;
    std::string corpo = Corpo();
    EXPECT_NE(corpo.find("<AtualizarFaixaTemperatura><codigoIntegracao>FX</codigoIntegracao><descricao></descricao>"
                         "<faixaInicial i:nil=\"true\"/><faixaFinal>-5.50</faixaFinal></AtualizarFaixaTemperatura>"),
              std::string::npos) << corpo;

    // CriarFaixaTemperatura takes no nil: a range without a value is not sent.
    server_.ClearReceived();
    Record criar(*Requisicao("CriarFaixaTemperatura"));
    criar.Set("faixaFinal", std::make_unique<qk::soap::Decimal>(*qk::soap::Decimal::Parse("8")));
    EXPECT_FALSE(Cliente().Chama(criar, err));
    EXPECT_EQ(err.kind, SoapError::Kind::Serialise);
    // The failure comes while the request is being written, so the path starts at the operation,
    // with no Envelope or Body before it.
    EXPECT_EQ(err.path, "CriarFaixaTemperatura/faixaInicial");
    EXPECT_TRUE(server_.Received().empty());
}

TEST_F(ChamadasCargas, RespostaPaginada) {
    server_.Script(Resposta("BuscarCargasAguardandoConfirmacaoCancelamento",
        "<a:Objeto><a:Itens xmlns:b=\"" + NamespacesCarregados().arrays + "\"><b:int>3</b:int><b:int>5</b:int>"
        "<b:int>8</b:int></a:Itens><a:NumeroTotalDeRegistro>120</a:NumeroTotalDeRegistro></a:Objeto>"
        "<a:DataRetorno>18/12/2026 10:00:00</a:DataRetorno><a:Status>true</a:Status>"));
    Record req(*Requisicao("BuscarCargasAguardandoConfirmacaoCancelamento"));
    // The page asked for and the total are independent: from position 100 with a limit of 3 come
    // three items, while NumeroTotalDeRegistro counts 120.
    req.Set("inicio", int32_t{100});
    req.Set("limite", int32_t{3});
    SoapError err;
    RecordPtr r = Cliente().Chama(req, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->Text("DataRetorno"), "18/12/2026 10:00:00");
    const Record* pagina = r->Child("Objeto");
    ASSERT_TRUE(pagina);
    EXPECT_EQ(&pagina->Type(), &PaginacaoOfint);
    EXPECT_EQ(std::get<std::vector<int32_t>>(pagina->Get("Itens")), (std::vector<int32_t>{3, 5, 8}));
    EXPECT_EQ(pagina->IntValue("NumeroTotalDeRegistro"), 120);
    EXPECT_NE(Corpo().find("<BuscarCargasAguardandoConfirmacaoCancelamento><inicio>100</inicio><limite>3</limite>"
                           "</BuscarCargasAguardandoConfirmacaoCancelamento>"), std::string::npos);
}

TEST_F(ChamadasCargas, PaginaDeRegistros) {
    const std::string carga = DataContract("Dominio.ObjetosDeValor.WebService.Carga");
    server_.Script(Resposta("BuscarDetalhesValePedagio",
        "<a:Objeto><a:Itens xmlns:b=\"" + carga + "\"><b:ValePedagio/><b:ValePedagio i:nil=\"true\"/><b:ValePedagio/>"
        "</a:Itens><a:NumeroTotalDeRegistro>3</a:NumeroTotalDeRegistro></a:Objeto>"));
    Record req(*Requisicao("BuscarDetalhesValePedagio"));
    SoapError err;
    RecordPtr r = Cliente().Chama(req, err);
    ASSERT_TRUE(r) << err.text;
    auto& itens = std::get<std::vector<RecordPtr>>(r->Child("Objeto")->Get("Itens"));
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(&itens[0]->Type(), &WebService_Carga_ValePedagio);
    // A nil item stays in the list as a null pointer, so the positions match the reply; code that
    // walks the list must test each item.
    EXPECT_EQ(itens[1], nullptr);
}

TEST_F(ChamadasCargas, ParametrosRegistroNaOrdemDaChamada) {
    server_.Script(Resposta("AtualizarCarga", "<a:Status>true</a:Status>"));
    Record req(*Requisicao("AtualizarCarga"));
    // The record has no member set and is written as an empty element: unset members of a record
    // are left out, unlike unset scalar parameters, which are written with 0 or empty text.
    req.Set("protocolo", std::make_unique<Record>(WebService_Carga_Protocolos));
    SoapError err;
    ASSERT_TRUE(Cliente().Chama(req, err)) << err.text;
    // A record parameter without a record is nil; one with a record writes its members.
    EXPECT_NE(Corpo().find("<AtualizarCarga><cargaIntegracao i:nil=\"true\"/><protocolo/></AtualizarCarga>"),
              std::string::npos) << Corpo();
}

TEST_F(ChamadasCargas, CadaFalhaEhUmErro) {
    // `status` is the HTTP status the error must carry: it is set for a fault and for an HTTP
    // failure, and 0 for the rest, even where the reply came with 200. An empty `trecho` is found
    // in any text, so the slow reply is held only to having some message.
    struct Caso { const char* nome; ScriptedReply resposta; SoapError::Kind kind; int status; std::string trecho; };
    const std::string env = "<s:Envelope xmlns:s=\"" + kEnv + "\"><s:Body>";
    // A 500 that carries a SOAP fault is reported as the fault, with the service's own text. A 503
    // with an HTML page has no fault to read and is reported as an HTTP error.
    Caso casos[] = {
        {"falha SOAP", Xml(env + "<s:Fault><faultcode>s:Client</faultcode><faultstring>Protocolo inválido"
                                 "</faultstring></s:Fault></s:Body></s:Envelope>", 500),
         SoapError::Kind::Fault, 500, "Protocolo inválido"},
        {"HTTP 503", Xml("<html>Service Unavailable</html>", 503), SoapError::Kind::Http, 503, "HTTP 503"},
        {"malformada", Xml(env + "<FecharCargaResponse xmlns=\"" + NamespacesCarregados().servico + "\"><Fecha"),
         SoapError::Kind::Contract, 0, "malformado"},
        {"outra operação", Resposta("LiberarEmissaoSemNFe", "<a:Status>true</a:Status>"), SoapError::Kind::Contract, 0,
         "esperava FecharCargaResponse"},
        {"sem resultado", Xml(env + "<FecharCargaResponse xmlns=\"" + NamespacesCarregados().servico +
                              "\"/></s:Body></s:Envelope>"),
         SoapError::Kind::Contract, 0, "sem resultado"},
        {"Objeto repetido", Resposta("FecharCarga", "<a:Objeto>true</a:Objeto><a:Objeto>false</a:Objeto>"),
         SoapError::Kind::Contract, 0, "elemento repetido"},
        {"booleano inválido", Resposta("FecharCarga", "<a:Status>sim</a:Status>"), SoapError::Kind::Contract, 0,
         "FecharCargaResult/Status"},
        {"nunca responde", Resposta("FecharCarga", "<a:Status>true</a:Status>", 200, 3000), SoapError::Kind::Transport, 0, ""},
    };
    for (Caso& c : casos) {
        server_.ClearReceived();
        server_.Script(c.resposta);
        Record req(*Requisicao("FecharCarga"));
        req.Set("protocoloIntegracaoCarga", int32_t{5});
        SoapError err;
        // The last reply waits 3000 ms against a limit of 800 and must end as a transport error.
        // The others have no delay and need to fit in the same limit.
        EXPECT_FALSE(Cliente(800).Chama(req, err)) << c.nome;
        EXPECT_EQ(err.kind, c.kind) << c.nome << ": " << err.text;
        EXPECT_EQ(err.httpStatus, c.status) << c.nome;
        EXPECT_FALSE(err.text.empty()) << c.nome;
        EXPECT_NE(err.text.find(c.trecho), std::string::npos) << c.nome << ": " << err.text;
    }
}

TEST_F(ChamadasCargas, RequisicaoForaDoPortTypeNaoEhEnviada) {
    // Same namespace and name as a real request, yet a different type object. It is refused
    // because a request is recognised by its descriptor, not by what it is called.
    const qk::soap::RecordType outra{NamespacesCarregados().servico, "FecharCarga", {}};
    SoapError err;
    EXPECT_FALSE(Cliente().Chama(Record(outra), err));
    EXPECT_EQ(err.kind, SoapError::Kind::Serialise);
    EXPECT_EQ(err.text, "A operação FecharCarga não está registrada em ICargas.");
    // A data type of the contract is not a request either; after both refusals the server must
    // have received nothing.
    EXPECT_FALSE(Cliente().Chama(Record(WebService_Carga_Carga), err));
    EXPECT_TRUE(server_.Received().empty());
}

// Accented value names travel in UTF-8 and read back to the same position.
TEST_F(ChamadasCargas, ValoresAcentuadosIdaEVolta) {
    // Types made up for the test, as no operation is called: the record is written and read back
    // directly. The records refer to this descriptor, so it must outlive them.
    const qk::soap::RecordType conta{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "Conta", {
        {"Embarcacao", qk::soap::Kind::Enum, qk::soap::kOptional, nullptr, &TipoEmbarcacao},
        {"Tipo", qk::soap::Kind::Enum, qk::soap::kOptional, nullptr, &TipoContaBanco},
    }};
    Record r(conta);
    r.Set("Embarcacao", int32_t{50});
    r.Set("Tipo", int32_t{2});
    std::string xml = qk::soap::BuildResponse(r);
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the final "a" would join \xA7.
    EXPECT_NE(xml.find("<Tipo>Poupan\xC3\xA7" "a</Tipo>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Embarcacao>Lan\xC3\xA7" "amentoDeLinhas</Embarcacao>"), std::string::npos) << xml;
    SoapError err;
    RecordPtr lido = qk::soap::ParseResponse(xml, conta, {}, err);
    ASSERT_TRUE(lido) << err.text;
    EXPECT_TRUE(lido->Equals(r));
}

// TipoIntegracao: a value past the two that have names is outside the contract.
TEST_F(ChamadasCargas, TipoIntegracaoSoComOsValoresNomeados) {
    const qk::soap::RecordType vale{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "Vale", {
        {"TipoIntegradora", qk::soap::Kind::Enum, qk::soap::kOptional, nullptr, &TipoIntegracao},
    }};
    // Wraps the value in an envelope composed by hand. The default namespace declared on Vale
    // covers TipoIntegradora too, so the member is found in the type's own namespace.
    auto le = [&](const std::string& texto, SoapError& err) {
        std::string xml = "<s:Envelope xmlns:s=\"" + kEnv + "\"><s:Body><Vale xmlns=\"" + vale.ns + "\"><TipoIntegradora>" +
                          texto + "</TipoIntegradora></Vale></s:Body></s:Envelope>";
        return qk::soap::ParseResponse(xml, vale, {}, err);
    };
    SoapError err;
    RecordPtr r = le("NaoPossuiIntegracao", err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->IntValue("TipoIntegradora"), 1);
    EXPECT_FALSE(le("Repom", err));
    EXPECT_EQ(err.kind, SoapError::Kind::Contract);
    EXPECT_EQ(err.path, "Envelope/Body/Vale/TipoIntegradora");
    Record w(vale);
    // The two names have positions 0 and 1, so 2 is the first without one and cannot be written.
    w.Set("TipoIntegradora", int32_t{2});
    std::string xml;
    auto e = qk::soap::BuildRequest(w, xml);
    // BuildRequest returns the error, if there is one; here a value in `e` is the expected
    // outcome.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, SoapError::Kind::Serialise);
}

} // namespace
} // namespace qk::services::cargo
