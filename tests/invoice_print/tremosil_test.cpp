// The Tremosil CP form: the note number an unmarked invoice prints, the
// form's width, the fixed observation lines and the thirteen-item limit.
#include "tests/invoice_print/impressao_fixture.h"

namespace qk::invoice_print::testing {

using dotmatrix::Report;

namespace {

std::string Em(const Report& r, int linha, int coluna) {
    for (const dotmatrix::Text& t : r.pages.at(0).texts)
        if (t.line == linha && t.column == coluna) return t.text;
    return {};
}

constexpr const char* kTremosil = "imprime_nota_entrada_tremosilCP";

} // namespace

// Company 1's notes of species NF are 77, 88, 4521 and 9001-9004, so an
// unmarked note prints 9005; a marked one its own number; company 3 has no
// sales parameters (no row: "000000"); numbering by the parameters' series
// counts only that series; a note of origin D never counts.
TEST_F(ImpressaoTest, TremosilPrintsTheNextNumberOfAnUnmarkedNote) {
    struct Caso { const char* ajuste; int nota; const char* esperado; };
    const Caso casos[] = {
        {"", 1001, "009005"},
        {"UPDATE TALVO_MAT.NOTA_ENTRADA SET USO_INTERNO = 'I' WHERE SEQUENCIAL_NOTA_ENTRADA = 1001", 1001, "004521"},
        {"", 1007, "000000"},
        {"UPDATE TALVO_MAT.NOTA_ENTRADA SET ORIGEM = 'D' WHERE SEQUENCIAL_NOTA_ENTRADA = 1010", 1002, "009004"},
        {"UPDATE TALVO_VEN.PARAMETROS SET CONTROLA_NUMERACAO_NOTA = 1, SERIE = '2' WHERE CODIGO_EMPRESA = 1", 1003,
         "000001"},
        {"UPDATE TALVO_MAT.NOTA_ENTRADA SET SERIE = '2' WHERE SEQUENCIAL_NOTA_ENTRADA IN (1004, 1008)", 1003,
         "009003"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ajuste) + " " + std::to_string(c.nota));
        Desmarca();
        if (*c.ajuste) Exec(c.ajuste);
        captura_.reports.clear();
        Imprime(kTremosil, c.nota);
        ASSERT_EQ(captura_.reports.size(), 1u);
        EXPECT_EQ(Em(captura_.reports[0], 4, 144), c.esperado);
        EXPECT_EQ(Em(captura_.reports[0], 62, 144), c.esperado);
    }
    // The number is not stored: marking sets USO_INTERNO only.
    EXPECT_EQ(Scalar("SELECT NOTA_ENTRADA FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1001").AsInteger(),
              4521);
}

// Every field is placed (the dates start at column 148 and end at 157); the
// products box holds one value; observations of 250 characters give lines
// 33-35 of 80, the third trimmed and the rest cut.
TEST_F(ImpressaoTest, TremosilPlacesEveryFieldAndItsObservationLines) {
    const std::string a(80, 'A'), b(80, 'B'), c = "  " + std::string(76, 'C') + "  ";
    Exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET OBSERVACOES = '" + a + b + c + "DDDDDDDDDD' WHERE SEQUENCIAL_NOTA_ENTRADA = 1001");
    Imprime(kTremosil, 1001);
    const Report& r = captura_.reports.at(0);
    EXPECT_GE(r.config.columns, 157);
    EXPECT_TRUE(r.dropped.empty());
    EXPECT_EQ(Em(r, 12, 148), "03/11/2026");
    EXPECT_EQ(Em(r, 14, 148), "05/11/2026");
    EXPECT_EQ(Em(r, 39, 138), "  3.512,80");
    int caixa = 0;
    for (const dotmatrix::Text& t : r.pages.at(0).texts) caixa += t.line == 39 && t.column == 138;
    EXPECT_EQ(caixa, 1);
    EXPECT_EQ(Em(r, 33, 7), a);
    EXPECT_EQ(Em(r, 34, 7), b);
    EXPECT_EQ(Em(r, 35, 7), std::string(76, 'C'));
    EXPECT_EQ(Em(r, 36, 7), "");
    EXPECT_EQ(Em(r, 19, 2), "1005");   // first item (by name: ALCOOL ...) on line 19
}

// Thirteen items fill lines 19-31; a fourteenth shows the limit message and
// ends silently, nothing printed or marked.
TEST_F(ImpressaoTest, TremosilRefusesAFourteenthItem) {
    Imprime(kTremosil, 1008);
    ASSERT_EQ(captura_.reports.size(), 1u);
    EXPECT_NE(Em(captura_.reports[0], 31, 2), "");
    EXPECT_EQ(Em(captura_.reports[0], 32, 2), "");
    Desmarca();
    Exec("INSERT INTO TALVO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
         "QUANTIDADE_UND, UNIDADE_ENTRADA, VALOR_UNITARIO_ITEM, VALOR_TOTAL, CODIGO_SITUACAO_TRIBUTARIA, ICMS, VALOR_IPI) "
         "VALUES (999, 1008, 1001, 1, 'UN', 1.0, 1.0, '000', 0, 0)");
    captura_.reports.clear();
    EXPECT_THROW(Imprime(kTremosil, 1008), EAbort);
    EXPECT_TRUE(captura_.reports.empty());
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "A nota possui mais itens que o permitido!");
    EXPECT_EQ(UsoInterno(1008), "");
}

} // namespace qk::invoice_print::testing
