/*
 * Compares the JSON bodies meant for the provider with exact strings, so key order, spacing and
 * number format all count, though JSON itself is indifferent to the first two. Base gives one
 * valid charge and Com returns a changed copy of it, so a case states just what differs. The
 * tables then pass each charge to the immediate or the due-date builder.
 */
#include "bank_slip/pix/erro_pix.h"
#include "bank_slip/pix/pix_dados.h"
#include "platform/core/datetime.h"

#include <gtest/gtest.h>

using namespace qk::bank_slip::pix;

namespace {

// The blanks around the name and the punctuation in the document are deliberate: the bodies must
// show "Fulano de Tal" and "12345678909".
Cobranca Base() {
    Cobranca c;
    c.CompradorNome = "  Fulano de Tal ";
    c.CompradorDocumento = "123.456.789-09";
    c.Vencimento = qk::EncodeDate(2026, 12, 31);
    c.DiasPagarAposVenc = 30;
    c.ValorOriginal = 123.45;
    return c;
}

struct CasoCorpo {
    const char* nome;
    Cobranca cob;
    bool imediata;
    std::string esperado;
};

Cobranca Com(std::function<void(Cobranca&)> f) {
    Cobranca c = Base();
    f(c);
    return c;
}

} // namespace

// Blocks left at their defaults are absent from the body, not sent as zero. Discount modality 1
// wraps its value in a list dated with the due date, modality 3 sends the value alone, and a
// 14-digit document goes under cnpj instead of cpf.
TEST(PixCorpos, BodiesByteByByte) {
    const std::string dev = R"("devedor":{"cpf":"12345678909","nome":"Fulano de Tal"})";
    // Opens the outer object and ends with a comma; dev does neither, so the pieces join as cal +
    // dev + rest.
    const std::string cal = R"({"calendario":{"dataDeVencimento":"2026-12-31","validadeAposVencimento":30},)";
    const CasoCorpo casos[] = {
        {"vencimento sem multa, juros nem desconto", Base(), false,
         cal + dev + R"(,"valor":{"original":"123.45"},"chave":"k@example.com"})"},
        {"multa, juros e desconto com data fixa",
         Com([](Cobranca& c) {
             c.MultaModaliade = 2; c.MultaValorPerc = 2;
             c.JurosModaliade = 2; c.JurosValorPerc = 1;
             c.DescontoModaliade = 1; c.DescontoValorPerc = 5;
         }),
         false,
         cal + dev + R"(,"valor":{"original":"123.45","multa":{"modalidade":2,"valorPerc":"2.00"},)"
                     R"("juros":{"modalidade":2,"valorPerc":"1.00"},)"
                     R"("desconto":{"modalidade":1,"descontoDataFixa":[{"data":"2026-12-31","valorPerc":"5.00"}]}},)"
                     R"("chave":"k@example.com"})"},
        {"desconto modalidade 3 leva só o valor",
         Com([](Cobranca& c) { c.DescontoModaliade = 3; c.DescontoValorPerc = 0.5; }), false,
         cal + dev + R"(,"valor":{"original":"123.45","desconto":{"modalidade":3,"valorPerc":"0.50"}},"chave":"k@example.com"})"},
        {"CNPJ pontuado",
         Com([](Cobranca& c) { c.CompradorDocumento = "12.345.678/0001-95"; }), false,
         cal + R"("devedor":{"cnpj":"12345678000195","nome":"Fulano de Tal"},"valor":{"original":"123.45"},"chave":"k@example.com"})"},
        {"imediata com valor alterável",
         Com([](Cobranca& c) { c.TempoExpiracao = 3600; c.AlterarValor = true; c.ValorOriginal = 1000; }), true,
         R"({"calendario":{"expiracao":3600},)" + dev + R"(,"valor":{"original":"1000.00","modalidadeAlteracao":1},"chave":"k@example.com"})"},
        {"imediata sem devedor",
         Com([](Cobranca& c) { c.CompradorNome = ""; c.CompradorDocumento = ""; c.TempoExpiracao = 60; }), true,
         R"({"calendario":{"expiracao":60},"valor":{"original":"123.45"},"chave":"k@example.com"})"},
    };
    for (const auto& c : casos) {
        const std::string corpo = c.imediata ? CorpoCobrancaImediata(c.cob, "k@example.com")
                                             : CorpoCobrancaVencimento(c.cob, "k@example.com");
        EXPECT_EQ(corpo, c.esperado) << c.nome;
    }
    EXPECT_EQ(CorpoRemocao(), R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})");
}

// "./-" holds no digits, so it counts as no document. A blank name beside a valid document gets
// the other message, because a due-date charge needs both; an immediate one may leave the debtor
// out altogether.
TEST(PixCorpos, DebtorWithoutDocumentIsRefusedBeforeSending) {
    struct Caso { const char* nome; Cobranca cob; bool imediata; std::string mensagem; };
    const Caso casos[] = {
        {"nome sem documento, vencimento", Com([](Cobranca& c) { c.CompradorDocumento = "./-"; }), false,
         kMsgDevedorSemDocumento},
        {"nome sem documento, imediata", Com([](Cobranca& c) { c.CompradorDocumento = ""; }), true,
         kMsgDevedorSemDocumento},
        {"vencimento sem devedor", Com([](Cobranca& c) { c.CompradorNome = " "; }), false,
         "Cobrança PIX com vencimento exige o nome e o CPF ou CNPJ do devedor"},
    };
    for (const auto& c : casos) {
        try {
            // The returned text is dropped; only the exception matters.
            c.imediata ? CorpoCobrancaImediata(c.cob, "k") : CorpoCobrancaVencimento(c.cob, "k");
            ADD_FAILURE() << c.nome;
        } catch (const ErroPix& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem) << c.nome;
        }
    }
}

TEST(PixCorpos, AmountsWithDotAndTwoPlaces) {
    EXPECT_EQ(ValorApi(0), "0.00");
    EXPECT_EQ(ValorApi(1234567.891), "1234567.89");
    // The double nearest to 0.005 lies just above it, so rounding to two places gives 0.01.
    EXPECT_EQ(ValorApi(0.005), "0.01");
}
