/*
 * Exercises the two charge flows, due-date and immediate, against a scripted provider instead of a
 * network. A test loads a Roteiro with replies in the order it expects the calls, passes
 * Fabrica(r) to the flow, then reads the recorded calls and the title's QRCodePix. The Roteiro
 * belongs to the test and outlives the provider that writes into it, so the record can still be
 * read after the flow has returned or thrown.
 */
#include "bank_slip/pix/br_code.h"
#include "bank_slip/pix/cobranca_pix.h"
#include "bank_slip/pix/erro_pix.h"
#include "platform/core/datetime.h"

#include <gtest/gtest.h>

#include <deque>
#include <regex>

using namespace qk::bank_slip::pix;
using qk::bank_slip::TBolTitulo;

namespace {

// A provider that records the calls and answers from a script.
struct Chamada {
    std::string op, txid, corpo;
};
// respostas needs one entry per call made, since front() on an empty deque is undefined.
// fabricadas counts the providers built, which shows whether a flow stopped before creating one.
struct Roteiro {
    std::vector<Chamada> chamadas;
    std::deque<std::function<RespostaCobranca()>> respostas;
    int fabricadas = 0;
    RespostaCobranca Proxima() {
        // Copied out and popped before it runs, so a reply that throws is still used up and the
        // next call gets the next one.
        auto f = respostas.front();
        respostas.pop_front();
        return f();
    }
};

class PspFalso : public PspPix {
public:
    explicit PspFalso(Roteiro& r) : r_(r) {}
    RespostaCobranca CriarCobrancaVencimento(const std::string& t, const std::string& c) override { return Anota("PUT cobv", t, c); }
    RespostaCobranca RevisarCobrancaVencimento(const std::string& t, const std::string& c) override { return Anota("PATCH cobv", t, c); }
    RespostaCobranca ConsultarCobrancaImediata(const std::string& t) override { return Anota("GET cob", t, ""); }
    RespostaCobranca CriarCobrancaImediata(const std::string& t, const std::string& c) override { return Anota("PUT cob", t, c); }

private:
    RespostaCobranca Anota(const char* op, const std::string& t, const std::string& c) {
        // Recorded before the reply runs, so a refused call appears in chamadas as well.
        r_.chamadas.push_back({op, t, c});
        return r_.Proxima();
    }
    Roteiro& r_;
};

FabricaPsp Fabrica(Roteiro& r) {
    return [&r](const ConfiguracaoPix&) { ++r.fabricadas; return std::make_unique<PspFalso>(r); };
}

std::function<RespostaCobranca()> Responde(std::string status, std::string location, std::string copiaECola = "") {
    return [=] { return RespostaCobranca{"", status, location, copiaECola}; };
}
// The return type is spelled out because a lambda that only throws would deduce void and not fit
// the std::function.
std::function<RespostaCobranca()> Recusa(int status) {
    return [=]() -> RespostaCobranca { throw ErroPix("Cobrança recusada", status, "Cobrança inválida", "detalhe", {}); };
}

TBolTitulo Titulo() {
    TBolTitulo t;
    auto& e = t.EmissaoQrCode.Editar();
    e.Gerar = 1;
    e.CodigoBanco = 341;
    e.ChavePIX = "k@example.com";
    e.RecebedorNome = "Loja";
    e.RecebedorCidade = "SAO PAULO";
    e.CompradorNome = "Fulano";
    e.CompradorDocumento = "12345678909";
    e.Vencimento = qk::EncodeDate(2026, 12, 31);
    e.ValorOriginal = 10;
    return t;
}

// regex_match must cover the whole string: exactly 32 upper-case hex digits, a form that none of
// the old ids used here has.
bool TxIdNovo(const std::string& s) { return std::regex_match(s, std::regex("[0-9A-F]{32}")); }

} // namespace

TEST(CobrancaPix, NothingIsSentWhenNotAskedOrForAnotherBank) {
    struct Caso { const char* nome; int gerar; double banco; };
    const Caso casos[] = {{"Gerar 0", 0, 341}, {"banco 237", 1, 237}};
    for (const auto& c : casos) {
        for (bool imediata : {false, true}) {
            Roteiro r;
            TBolTitulo t = Titulo();
            t.EmissaoQrCode.Editar().Gerar = c.gerar;
            t.EmissaoQrCode.Editar().CodigoBanco = c.banco;
            // Leftovers of an earlier charge: the flow must blank them even though it sends
            // nothing, or an old payload would stay on the title.
            t.QRCodePix.Editar() = {"loc antiga", "qr antigo", "tx antigo"};
            const auto& q = imediata ? GerarCobrancaImediataPix(t, Fabrica(r)) : GerarCobrancaPix(t, Fabrica(r));
            EXPECT_EQ(q.QrCode, "") << c.nome;
            EXPECT_EQ(q.idLocation, "") << c.nome;
            EXPECT_EQ(q.IdTX, "") << c.nome;
            EXPECT_EQ(r.fabricadas, 0) << c.nome;
        }
    }
}

// Creating first means that a failure at that step leaves the old charge payable. Afterwards TXID
// is empty, and the new id is found in IdTX.
TEST(CobrancaPix, DueDateChargeIsCreatedBeforeThePreviousIsRemoved) {
    Roteiro r;
    // The blanks around the payload must be trimmed; the second reply answers the PATCH.
    r.respostas = {Responde("ATIVA", "pix.example.com/cobv/1", " 000201COPIA "), Responde("REMOVIDA_PELO_USUARIO_RECEBEDOR", "")};
    TBolTitulo t = Titulo();
    t.EmissaoQrCode.Editar().TXID = "ANTIGO0000000000000000000000001";
    GerarCobrancaPix(t, Fabrica(r));
    ASSERT_EQ(r.chamadas.size(), 2u);
    EXPECT_EQ(r.chamadas[0].op, "PUT cobv");
    EXPECT_TRUE(TxIdNovo(r.chamadas[0].txid));
    EXPECT_EQ(r.chamadas[1].op, "PATCH cobv");
    EXPECT_EQ(r.chamadas[1].txid, "ANTIGO0000000000000000000000001");
    EXPECT_EQ(r.chamadas[1].corpo, R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})");
    EXPECT_EQ(t.QRCodePix->QrCode, "000201COPIA");
    EXPECT_EQ(t.QRCodePix->idLocation, "pix.example.com/cobv/1");
    EXPECT_EQ(t.QRCodePix->IdTX, r.chamadas[0].txid);
    EXPECT_EQ(t.EmissaoQrCode->TXID, "");
}

// The new charge already exists when the removal is refused, so its payload must be on the title
// before the exception leaves. The message names the old txid, while status and titulo keep the
// values of the provider's refusal.
TEST(CobrancaPix, FailedRemovalIsReportedAndTheNewChargeKept) {
    Roteiro r;
    r.respostas = {Responde("ATIVA", "pix.example.com/cobv/2", "000201NOVO"), Recusa(404)};
    TBolTitulo t = Titulo();
    t.EmissaoQrCode.Editar().TXID = "VELHO";
    try {
        GerarCobrancaPix(t, Fabrica(r));
        ADD_FAILURE() << "a remoção recusada passou em silêncio";
    } catch (const ErroPix& e) {
        EXPECT_EQ(std::string(e.what()), "A cobrança PIX anterior (VELHO) não pôde ser removida: Cobrança recusada");
        EXPECT_EQ(e.status, 404);
        EXPECT_EQ(e.titulo, "Cobrança inválida");
    }
    EXPECT_EQ(t.QRCodePix->QrCode, "000201NOVO");
}

// One reply is enough: after a 400 on the PUT no PATCH may follow.
TEST(CobrancaPix, RefusedCreationLeavesThePreviousChargeAlone) {
    Roteiro r;
    r.respostas = {Recusa(400)};
    TBolTitulo t = Titulo();
    t.EmissaoQrCode.Editar().TXID = "VELHO";
    EXPECT_THROW(GerarCobrancaPix(t, Fabrica(r)), ErroPix);
    ASSERT_EQ(r.chamadas.size(), 1u);
    EXPECT_EQ(r.chamadas[0].op, "PUT cobv");
}

// A payload of blanks counts as none, so the text is built from the location and the receiver's
// data.
TEST(CobrancaPix, PayloadFromTheLocationWhenTheProviderSendsNone) {
    Roteiro r;
    r.respostas = {Responde("ATIVA", "pix.example.com/cobv/3", "  ")};
    TBolTitulo t = Titulo();
    GerarCobrancaPix(t, Fabrica(r));
    EXPECT_EQ(t.QRCodePix->QrCode, BrCodeDinamico({"Loja", "SAO PAULO", ""}, "pix.example.com/cobv/3"));
}

// The missing document is noticed before any call reaches the provider, yet TXID is cleared all
// the same.
TEST(CobrancaPix, MissingDebtorDocumentSendsNothing) {
    Roteiro r;
    TBolTitulo t = Titulo();
    t.EmissaoQrCode.Editar().CompradorDocumento = "";
    t.EmissaoQrCode.Editar().TXID = "VELHO";
    EXPECT_THROW(GerarCobrancaPix(t, Fabrica(r)), ErroPix);
    EXPECT_TRUE(r.chamadas.empty());
    EXPECT_EQ(t.EmissaoQrCode->TXID, "");
}

// Only ATIVA allows reuse. Its reply carries no location here, so the payload is rebuilt from the
// title's own idLocation. The other outcomes, a 404 included, lead to a PUT under a fresh id, with
// no PATCH for the old one.
TEST(CobrancaPix, ImmediateChargeReusedWhileActive) {
    struct Caso { const char* nome; std::function<RespostaCobranca()> consulta; bool reusa; };
    const Caso casos[] = {
        {"ativa", Responde("ATIVA", ""), true},
        {"concluída", Responde("CONCLUIDA", ""), false},
        {"removida", Responde("REMOVIDA_PELO_USUARIO_RECEBEDOR", ""), false},
        {"desconhecida", Recusa(404), false},
    };
    for (const auto& c : casos) {
        Roteiro r;
        // Loaded for both outcomes; a reused charge leaves the second reply in the queue.
        r.respostas = {c.consulta, Responde("ATIVA", "pix.example.com/cob/9", "000201NOVA")};
        TBolTitulo t = Titulo();
        t.EmissaoQrCode.Editar().TXID = "EXISTENTE";
        t.EmissaoQrCode.Editar().idLocation = "pix.example.com/cob/8";
        GerarCobrancaImediataPix(t, Fabrica(r));
        ASSERT_GE(r.chamadas.size(), 1u) << c.nome;
        EXPECT_EQ(r.chamadas[0].op, "GET cob") << c.nome;
        EXPECT_EQ(r.chamadas[0].txid, "EXISTENTE") << c.nome;
        if (c.reusa) {
            EXPECT_EQ(r.chamadas.size(), 1u) << c.nome;
            EXPECT_EQ(t.QRCodePix->QrCode, BrCodeDinamico({"Loja", "SAO PAULO", ""}, "pix.example.com/cob/8")) << c.nome;
            EXPECT_EQ(t.QRCodePix->IdTX, "EXISTENTE") << c.nome;
            EXPECT_EQ(t.QRCodePix->idLocation, "pix.example.com/cob/8") << c.nome;
        } else {
            ASSERT_EQ(r.chamadas.size(), 2u) << c.nome;
            EXPECT_EQ(r.chamadas[1].op, "PUT cob") << c.nome;
            EXPECT_TRUE(TxIdNovo(r.chamadas[1].txid)) << c.nome;
            EXPECT_EQ(t.QRCodePix->QrCode, "000201NOVA") << c.nome;
            EXPECT_EQ(t.QRCodePix->IdTX, r.chamadas[1].txid) << c.nome;
        }
    }
}

// Status 0 is a lookup that got no answer, unlike the 404 above. The old charge may still be
// active, so a PUT could leave two payable charges; the flow must stop after the GET.
TEST(CobrancaPix, LookupWithoutAnswerIsAnError) {
    Roteiro r;
    r.respostas = {Recusa(0)};
    TBolTitulo t = Titulo();
    t.EmissaoQrCode.Editar().TXID = "EXISTENTE";
    t.EmissaoQrCode.Editar().idLocation = "pix.example.com/cob/8";
    EXPECT_THROW(GerarCobrancaImediataPix(t, Fabrica(r)), ErroPix);
    EXPECT_EQ(r.chamadas.size(), 1u);
}
