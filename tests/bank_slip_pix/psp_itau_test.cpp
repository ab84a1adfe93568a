// The provider of bank 341 against a double on the loopback address: TLS
// with a client certificate, scripted replies, the requests checked as received.
#include "bank_slip/pix/br_code.h"
#include "bank_slip/pix/cobranca_pix.h"
#include "bank_slip/pix/erro_pix.h"
#include "bank_slip/pix/psp_itau.h"
#include "platform/core/datetime.h"
#include "platform/http/testing/loopback_server.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>

using namespace qk::bank_slip::pix;
using qk::bank_slip::TBolTitulo;
using qk::http::testing::LoopbackServer;
using qk::http::testing::ScriptedReply;
using qk::http::testing::TestCertificate;

namespace {

// Both this and the token below travel in the requests, and neither may turn up in an error text.
const std::string kSegredo = "segredo-xyz-123";
const std::string kToken = "tok-abc-987";

// Members are initialised in the order declared, so the directories must come before the
// certificates that Make writes into them. The files last as long as this object. estranho carries
// the same name as cliente, so a refusal of it rests on the certificate and not on the name.
struct Certificados {
    QTemporaryDir servidorDir, clienteDir, estranhoDir;
    TestCertificate servidor = TestCertificate::Make(servidorDir.path().toStdString());
    TestCertificate cliente = TestCertificate::Make(clienteDir.path().toStdString(), "DNS:cliente.example");
    TestCertificate estranho = TestCertificate::Make(estranhoDir.path().toStdString(), "DNS:cliente.example");
    std::string Arquivo(const QTemporaryDir& d, const char* nome) const { return d.path().toStdString() + "/" + nome; }
};

// One set for the whole run, made on first use and shared by the scenarios.
const Certificados& Certs() {
    static const Certificados c;
    return c;
}

TBolTitulo Titulo(const std::string& pastaCliente) {
    TBolTitulo t;
    auto& e = t.EmissaoQrCode.Editar();
    e.Gerar = 1;
    e.CodigoBanco = 341;
    // Ambiente 0 goes with the "pix341/teste/" settings given to the factory below.
    e.Ambiente = 0;
    e.TimeOut = 5000;
    e.ChavePIX = "k@example.com";
    e.RecebedorNome = "Loja";
    e.RecebedorCidade = "SAO PAULO";
    e.ClientID = "cliente-id";
    e.ClientSecret = kSegredo;
    e.ArqCertificado = pastaCliente + "/loopback_cert.pem";
    e.ArqChavePrivada = pastaCliente + "/loopback_key.pem";
    e.CompradorNome = "Fulano";
    e.CompradorDocumento = "12345678909";
    e.Vencimento = qk::EncodeDate(2026, 12, 31);
    e.ValorOriginal = 10;
    return t;
}

ScriptedReply TokenOk() { return {.body = R"({"access_token":")" + kToken + R"(","token_type":"Bearer","expires_in":300})"}; }
ScriptedReply Json(int status, std::string body) { return {.status = status, .body = std::move(body)}; }

// The exact body for an unaltered Titulo(): DiasPagarAposVenc was not set, hence a validity of 0,
// and 10 is written "10.00".
const std::string kCorpoCobv =
    R"({"calendario":{"dataDeVencimento":"2026-12-31","validadeAposVencimento":0},)"
    R"("devedor":{"cpf":"12345678909","nome":"Fulano"},"valor":{"original":"10.00"},"chave":"k@example.com"})";

// respostas holds one reply for the first token call plus one per entry in pedidos, or is empty
// when no request should get through. pedidos and corpos count differently: pedidos[0] is the
// second request received, and key 1 in corpos names that same request.
struct Caso {
    const char* nome;
    std::function<void(TBolTitulo&)> preparar;
    bool imediata = false;
    const TestCertificate* certificadoServidorConfiavel = nullptr;   // null: the server's
    std::vector<ScriptedReply> respostas;
    std::vector<std::string> pedidos;          // "METHOD path" after the first token call, in order ("/pix/v2" left out)
    std::string qrEsperado;                    // when no error
    std::string erro;                          // start of the error text; empty: success
    std::map<size_t, std::string> corpos;      // request index (0 = token) → body, byte by byte
};

} // namespace

// Each scenario runs the whole chain from title to TLS connection and back. The checks go from the
// outcome to the number of requests and then to their content, because the last ones index into
// rec.
TEST(PspItau, ScenariosAgainstTheProviderDouble) {
    const auto& c = Certs();
    const std::string pastaCliente = c.clienteDir.path().toStdString();
    const std::string pastaEstranho = c.estranhoDir.path().toStdString();
    // The payload given here must reach the title, not one built from the location. The txid "X"
    // must not: the title keeps the id sent in the request path.
    const std::string respostaCobv = R"({"txid":"X","status":"ATIVA","loc":{"id":7,"location":"pix.example.com/qr/v2/cobv/7"},"pixCopiaECola":"000201COBV"})";
    const std::string problema =
        R"({"type":"https://pix.bcb.gov.br/api/v2/error/CobVOperacaoInvalida","title":"Cobrança inválida.",)"
        R"("status":400,"detail":"A requisição que busca alterar ou criar uma cobrança com vencimento não respeita o schema.",)"
        R"("violacoes":[{"razao":"O campo cobv.valor.original não respeita o schema.","propriedade":"cobv.valor.original"}]})";
    // A revision asks for a token twice, once for the PUT and again for the PATCH, while a lookup
    // and the PUT that follows it share one. Replies are scripted in that order, so the revision
    // case needs four: token, 201, token, 200.
    const Caso casos[] = {
        {"criação", nullptr, false, nullptr, {TokenOk(), Json(201, respostaCobv)}, {"PUT /cobv/"}, "000201COBV", "",
         {{0, "grant_type=client_credentials"}, {1, kCorpoCobv}}},
        {"revisão: nova cobrança e remoção da anterior",
         [](TBolTitulo& t) { t.EmissaoQrCode.Editar().TXID = "ANTERIOR1"; }, false, nullptr,
         {TokenOk(), Json(201, respostaCobv), TokenOk(), Json(200, R"({"txid":"ANTERIOR1","status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})")},
         {"PUT /cobv/", "POST /oauth/token", "PATCH /cobv/ANTERIOR1"}, "000201COBV", "",
         {{3, R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})"}}},
        {"mudança de vencimento",
         [](TBolTitulo& t) { t.EmissaoQrCode.Editar().TXID = "ANTERIOR2"; t.EmissaoQrCode.Editar().Vencimento = qk::EncodeDate(2027, 1, 15); t.EmissaoQrCode.Editar().DiasPagarAposVenc = 5; },
         false, nullptr,
         {TokenOk(), Json(201, respostaCobv), TokenOk(), Json(200, R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})")},
         {"PUT /cobv/", "POST /oauth/token", "PATCH /cobv/ANTERIOR2"}, "000201COBV", "",
         {{1, R"({"calendario":{"dataDeVencimento":"2027-01-15","validadeAposVencimento":5},)"
              R"("devedor":{"cpf":"12345678909","nome":"Fulano"},"valor":{"original":"10.00"},"chave":"k@example.com"})"}}},
        {"consulta de cobrança ativa",
         [](TBolTitulo& t) { t.EmissaoQrCode.Editar().TXID = "ATIVA1"; t.EmissaoQrCode.Editar().idLocation = "pix.example.com/qr/v2/cob/5"; },
         true, nullptr, {TokenOk(), Json(200, R"({"txid":"ATIVA1","status":"ATIVA"})")}, {"GET /cob/ATIVA1?revisao=0"},
         BrCodeDinamico({"Loja", "SAO PAULO", ""}, "pix.example.com/qr/v2/cob/5"), ""},
        {"consulta de cobrança concluída",
         [](TBolTitulo& t) { t.EmissaoQrCode.Editar().TXID = "PAGA1"; t.EmissaoQrCode.Editar().idLocation = "pix.example.com/qr/v2/cob/5"; t.EmissaoQrCode.Editar().TempoExpiracao = 3600; },
         true, nullptr,
         {TokenOk(), Json(200, R"({"txid":"PAGA1","status":"CONCLUIDA"})"),
          Json(201, R"({"status":"ATIVA","loc":{"location":"pix.example.com/qr/v2/cob/6"},"pixCopiaECola":"000201COB"})")},
         {"GET /cob/PAGA1?revisao=0", "PUT /cob/"}, "000201COB", "",
         {{2, R"({"calendario":{"expiracao":3600},"devedor":{"cpf":"12345678909","nome":"Fulano"},"valor":{"original":"10.00"},"chave":"k@example.com"})"}}},
        {"recusa com violações", nullptr, false, nullptr, {TokenOk(), Json(400, problema)}, {"PUT /cobv/"}, "",
         "Requisição recusada pelo provedor PIX (HTTP 400): Cobrança inválida. - A requisição que busca alterar ou criar "
         "uma cobrança com vencimento não respeita o schema.\ncobv.valor.original: O campo cobv.valor.original não respeita o schema."},
        {"autenticação recusada", nullptr, false, nullptr,
         {Json(401, R"({"title":"Não autorizado","detail":"Credenciais inválidas"})")}, {}, "",
         "Autenticação recusada pelo provedor PIX (HTTP 401): Não autorizado - Credenciais inválidas"},
        {"TLS: autoridade errada", nullptr, false, &c.estranho, {}, {}, "", "Falha na verificação TLS de https://127.0.0.1:"},
        {"certificado do cliente desconhecido",
         [pastaEstranho](TBolTitulo& t) {
             // Certificate and key fit each other, but the server is told to accept only cliente.
             // The refusal is therefore the server's, and is reported as a communication error,
             // not as a failed TLS verification.
             t.EmissaoQrCode.Editar().ArqCertificado = pastaEstranho + "/loopback_cert.pem";
             t.EmissaoQrCode.Editar().ArqChavePrivada = pastaEstranho + "/loopback_key.pem";
         },
         false, nullptr, {}, {}, "", "Erro de comunicação com https://127.0.0.1:"},
        {"certificado do cliente não informado",
         [](TBolTitulo& t) { t.EmissaoQrCode.Editar().ArqCertificado = ""; }, false, nullptr, {}, {}, "",
         "Certificado ou chave privada do PIX não informados"},
        {"tempo esgotado",
         [](TBolTitulo& t) { t.EmissaoQrCode.Editar().TimeOut = 500; }, false, nullptr,
         {ScriptedReply{.body = "{}", .delayMs = 3000}}, {}, "", "Tempo esgotado (500 ms) aguardando a resposta de https://127.0.0.1:"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new server per scenario keeps recorded requests and unused replies out of the next
        // one.
        LoopbackServer server(c.servidor);
        server.RequireClientCertificate({c.cliente.certificate});
        for (const auto& r : caso.respostas) server.Script(r);
        // The server's own certificate file serves as the authority the client trusts. With the
        // file of estranho instead, verification fails before any request is sent.
        const std::string caFile = (caso.certificadoServidorConfiavel == &c.estranho)
                                       ? c.Arquivo(c.estranhoDir, "loopback_cert.pem")
                                       : c.Arquivo(c.servidorDir, "loopback_cert.pem");
        // The addresses can be filled in only once the server exists. api_url ends in a slash, and
        // the paths compared below require that it is not doubled.
        std::map<std::string, std::string> ajustes{{"pix341/teste/token_url", server.Url("/oauth/token")},
                                                   {"pix341/teste/api_url", server.Url("/pix/v2/")},
                                                   {"pix341/ca_file", caFile},
                                                   {"pix341/connect_timeout", "2"}};
        // ajustes is captured by copy, so the function carries its own settings; a key not listed
        // gives an empty string.
        auto fabrica = FabricaPspItau([ajustes](const std::string& k) {
            auto it = ajustes.find(k);
            return it == ajustes.end() ? std::string() : it->second;
        });
        TBolTitulo t = Titulo(pastaCliente);
        // A nullptr entry makes an empty std::function, which would throw if called.
        if (caso.preparar) caso.preparar(t);
        // Stays empty on success. Only ErroPix is caught, so another type of exception fails the
        // test.
        std::string erro;
        try {
            caso.imediata ? GerarCobrancaImediataPix(t, fabrica) : GerarCobrancaPix(t, fabrica);
        } catch (const ErroPix& e) {
            erro = e.what();
            EXPECT_EQ(erro.find(kSegredo), std::string::npos);
            EXPECT_EQ(erro.find(kToken), std::string::npos);
            // Chosen by the scenario's name, so a change to that text must be repeated here or
            // these checks are skipped.
            if (std::string(caso.nome) == "recusa com violações") {
                EXPECT_EQ(e.status, 400);
                EXPECT_EQ(e.titulo, "Cobrança inválida.");
                ASSERT_EQ(e.violacoes.size(), 1u);
                EXPECT_EQ(e.violacoes[0].propriedade, "cobv.valor.original");
            }
        }
        if (caso.erro.empty()) {
            EXPECT_EQ(erro, "");
            EXPECT_EQ(t.QRCodePix->QrCode, caso.qrEsperado);
        } else {
            // rfind at position 0 tests for a prefix: the connection errors in the table stop at
            // the colon before the port, which is not known there.
            EXPECT_EQ(erro.rfind(caso.erro, 0), 0u) << erro;
        }
        const auto rec = server.Received();
        // The first token call plus the listed ones: three entries in the revision case give 1 + 3
        // = 4. With no replies scripted, the attempt must end before the server records a request.
        const size_t esperados = caso.respostas.empty() ? 0 : 1 + caso.pedidos.size();
        ASSERT_EQ(rec.size(), esperados);
        // rec is empty here, so rec[0] below would be out of range.
        if (esperados == 0) continue;
        EXPECT_EQ(rec[0].method, "POST");
        EXPECT_EQ(rec[0].path, "/oauth/token");
        const std::string basic =
            "Basic " + QByteArray("cliente-id:" + QByteArray::fromStdString(kSegredo)).toBase64().toStdString();
        EXPECT_EQ(rec[0].Header("Authorization").value_or(""), basic);
        for (size_t i = 0; i < caso.pedidos.size(); ++i) {
            const auto& r = rec[i + 1];
            const std::string& p = caso.pedidos[i];
            const bool token = p == "POST /oauth/token";
            // Puts back the base path that pedidos leaves out: "PUT /cobv/" becomes "PUT" + "
            // /pix/v2" + "/cobv/". Token calls lie outside that base and are compared as written.
            const std::string esperado = token ? p : p.substr(0, p.find(' ')) + " /pix/v2" + p.substr(p.find(' ') + 1);
            // Compared as a prefix because a new charge's id is generated during the run; the GET
            // and PATCH entries spell theirs out.
            EXPECT_EQ((r.method + " " + r.path).rfind(esperado, 0), 0u) << r.method << " " << r.path;
            EXPECT_EQ(r.Header("Authorization").value_or(""), token ? basic : "Bearer " + kToken);
        }
        // Only requests named in the map have their body compared. Index 0 is the token call,
        // whose body is form text and not JSON.
        for (const auto& [i, corpo] : caso.corpos) {
            ASSERT_LT(i, rec.size());
            EXPECT_EQ(rec[i].body, corpo) << "pedido " << i;
        }
        // A new charge's transaction id is the one the title receives.
        if (caso.erro.empty() && rec.back().method == "PUT")
            EXPECT_EQ(rec.back().path, (caso.imediata ? "/pix/v2/cob/" : "/pix/v2/cobv/") + t.QRCodePix->IdTX);
    }
}
