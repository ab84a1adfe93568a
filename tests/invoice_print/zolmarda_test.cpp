// The two-area Zolmarda form: goods pages carrying their total, services in
// blocks, and an invoice of one good with more than a block of services.
#include "tests/invoice_print/impressao_fixture.h"

namespace qk::invoice_print::testing {

using dotmatrix::Report;

namespace {

std::string Em(const Report& r, size_t pagina, int linha, int coluna) {
    for (const dotmatrix::Text& t : r.pages.at(pagina).texts)
        if (t.line == linha && t.column == coluna) return t.text;
    return {};
}

// Texts starting with `prefixo` at `coluna`, over every page.
int Conta(const Report& r, int coluna, const std::string& prefixo) {
    int n = 0;
    for (const dotmatrix::Page& p : r.pages)
        for (const dotmatrix::Text& t : p.texts) n += t.column == coluna && t.text.rfind(prefixo, 0) == 0;
    return n;
}

} // namespace

class ZolmardaTest : public ImpressaoTest {
protected:
    // Invoice 1010 (note 9004) with its first `n` goods, each of value 10,00, and two observation lines.
    void Bens(int n) {
        Exec("DELETE FROM TALVO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1010 AND QUANTIDADE_UND > " +
             std::to_string(n));
        Exec("UPDATE TALVO_MAT.ITEM_ENTRADA SET VALOR_TOTAL = 10.0 WHERE SEQUENCIAL_NOTA_ENTRADA = 1010");
        Exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET OBSERVACOES = 'LINHA UM' || CHR(13) || CHR(10) || 'LINHA DOIS' "
             "WHERE SEQUENCIAL_NOTA_ENTRADA = 1010");
    }
};

// Eleven goods, no service: goods 1-10 on lines 26-35, the carry-over of
// 10 x 10,00 on line 36 at column 28, the asterisk runs and the note number
// in plain form; the next page brings the total forward on line 26, good 11
// is on 27 and the observations start on 28. No services box values.
TEST_F(ZolmardaTest, ElevenGoodsContinueOnASecondPage) {
    Bens(11);
    Imprime("imprime_nota_entrada_zolmarda", 1010);
    ASSERT_EQ(captura_.reports.size(), 1u);
    const Report& r = captura_.reports[0];
    EXPECT_EQ(r.config.columns, 166);
    EXPECT_TRUE(rd_.Preview);
    EXPECT_EQ(rd_.SetupCount(), 0);
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_NE(Em(r, 0, 26, 11), "");
    EXPECT_NE(Em(r, 0, 35, 11), "");
    EXPECT_EQ(Em(r, 0, 35, 84), "     10,00");
    EXPECT_EQ(Em(r, 0, 36, 28), "A TRANSPORTAR....    100,00");
    EXPECT_EQ(Em(r, 0, 58, 8), "******");
    EXPECT_EQ(Em(r, 0, 63, 4), "****************");
    EXPECT_EQ(Em(r, 0, 67, 85), "*******");
    EXPECT_EQ(Em(r, 0, 53, 86), "");
    EXPECT_EQ(Em(r, 0, 84, 87), "9004");
    EXPECT_EQ(Em(r, 1, 3, 86), "009004");
    EXPECT_EQ(Em(r, 1, 4, 74), "XX");
    EXPECT_EQ(Em(r, 1, 26, 2), "DE TRANSPORTE ..... 100,00");
    EXPECT_NE(Em(r, 1, 27, 11), "");
    EXPECT_EQ(Em(r, 1, 28, 2), "LINHA UM");
    EXPECT_EQ(Em(r, 1, 29, 2), "LINHA DOIS");
    EXPECT_EQ(Em(r, 1, 84, 87), "009004");
    EXPECT_EQ(Em(r, 1, 53, 84), "");
    EXPECT_EQ(UsoInterno(1010), "I");

    // A seven-digit note: its last six digits on the continued page, all seven at the end.
    Exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = 1234567 WHERE SEQUENCIAL_NOTA_ENTRADA = 1010");
    captura_.reports.clear();
    Imprime("imprime_nota_entrada_zolmarda", 1010);
    EXPECT_EQ(Em(captura_.reports.at(0), 0, 84, 87), "234567");
    EXPECT_EQ(Em(captura_.reports.at(0), 1, 84, 87), "1234567");
}

// One good and thirteen services: the good waits for the page with the
// totals; the first page takes twelve services (42-53), the last one waiting
// for the good, and carries 12 x 2,00 over; the second page has the good on
// 26 and the thirteenth service below the brought-forward line. Every item
// prints once, and the call ends.
TEST_F(ZolmardaTest, OneGoodWithThirteenServicesEndsAndPrintsEveryItemOnce) {
    Exec("UPDATE TALVO_MAT.MATERIAL SET TIPO_MATERIAL = 'S' WHERE CODIGO_MATERIAL = 1002");
    for (int k = 1; k <= 13; ++k)
        Exec("INSERT INTO TALVO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "QUANTIDADE_UND, UNIDADE_ENTRADA, VALOR_UNITARIO_ITEM, VALOR_TOTAL, CODIGO_SITUACAO_TRIBUTARIA, ICMS, "
             "VALOR_IPI) VALUES (" + std::to_string(800 + k) + ", 1003, 1002, 1, 'RL', 2.0, 2.0, '000', 0, 0)");
    Exec("INSERT INTO TALVO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_TIPO_IMPOSTO, IMPOSTO_CREDITADO) VALUES (1, 1003, 11, 6.5), (2, 1003, 1, 99.0)");
    Imprime("imprime_nota_entrada_zolmarda", 1003);
    ASSERT_EQ(captura_.reports.size(), 1u);
    const Report& r = captura_.reports[0];
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(Conta(r, 5, "FILME STRETCH 500MM X 25 MIC"), 13);
    EXPECT_EQ(Conta(r, 11, "LUVA NITRILICA DESCARTAVEL"), 1);
    EXPECT_EQ(Em(r, 0, 42, 5), "FILME STRETCH 500MM X 25 MIC");
    EXPECT_EQ(Em(r, 0, 53, 5), "FILME STRETCH 500MM X 25 MIC");
    EXPECT_EQ(Em(r, 0, 54, 28), "A TRANSPORTAR....    24,00");
    EXPECT_EQ(Em(r, 0, 53, 86), "******");
    EXPECT_EQ(Em(r, 0, 48, 86), "******");
    EXPECT_EQ(Em(r, 1, 26, 11), "LUVA NITRILICA DESCARTAVEL");
    EXPECT_EQ(Em(r, 1, 26, 2), "");                       // no goods total to bring forward
    EXPECT_EQ(Em(r, 1, 42, 2), "DE TRANSPORTE ..... 24,00");
    EXPECT_EQ(Em(r, 1, 43, 5), "FILME STRETCH 500MM X 25 MIC");
    EXPECT_EQ(Em(r, 1, 43, 74), "      2,00");
    EXPECT_EQ(Em(r, 1, 53, 84), "     26,00");             // 13 x 2,00
    EXPECT_EQ(Em(r, 1, 48, 84), "      6,50");             // ISS only (tax type 11)
    EXPECT_EQ(UsoInterno(1003), "I");
}

} // namespace qk::invoice_print::testing
