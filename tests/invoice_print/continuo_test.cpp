// The continuous forms: pages that carry the running total over, the last
// item kept with its observations, an invoice not found and the hand-over.
#include "tests/invoice_print/impressao_fixture.h"

namespace qk::invoice_print::testing {

using dotmatrix::Report;

namespace {

std::string Em(const Report& r, size_t pagina, int linha, int coluna) {
    for (const dotmatrix::Text& t : r.pages.at(pagina).texts)
        if (t.line == linha && t.column == coluna) return t.text;
    return {};
}

} // namespace

class ContinuoTest : public ImpressaoTest {
protected:
    // Invoice 1010 with `n` items of value 10,00 each (the demo's twenty plus
    // added ones) and the observations given.
    void Itens(int n, const std::string& observacoes) {
        Exec("DELETE FROM TALVO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA > 900");
        for (int k = 21; k <= n; ++k)
            Exec("INSERT INTO TALVO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
                 "CODIGO_MATERIAL, QUANTIDADE_UND, UNIDADE_ENTRADA, VALOR_UNITARIO_ITEM, VALOR_TOTAL, "
                 "CODIGO_SITUACAO_TRIBUTARIA, ICMS, VALOR_IPI) VALUES (" + std::to_string(900 + k) +
                 ", 1010, 1001, 1, 'UN', 10.0, 10.0, '000', 12.0, 0.0)");
        Exec("UPDATE TALVO_MAT.ITEM_ENTRADA SET VALOR_TOTAL = 10.0 WHERE SEQUENCIAL_NOTA_ENTRADA = 1010");
        Exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET OBSERVACOES = " +
             (observacoes.empty() ? std::string("NULL") : "'" + observacoes + "'") +
             " WHERE SEQUENCIAL_NOTA_ENTRADA = 1010");
    }
};

// 33 items on the 32-item Quelinde and Torvessina form: items 1-32 on lines
// 24-55, the carry-over of 32 x 10,00 on line 56 with the asterisk runs over
// the totals; the next page brings it forward on line 24 and item 33 is on 25.
TEST_F(ContinuoTest, ThirtyThreeItemsCarryTheTotalToTheSecondPage) {
    Itens(33, "");
    Imprime("ImpressaoNotaEntradaQuelindeTorvessina", 1010);
    ASSERT_EQ(captura_.reports.size(), 1u);
    const Report& r = captura_.reports[0];
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_NE(Em(r, 0, 24, 2), "");
    EXPECT_NE(Em(r, 0, 55, 2), "");
    EXPECT_EQ(Em(r, 0, 56, 2), "");
    EXPECT_EQ(Em(r, 0, 56, 10), "A TRANSPORTAR....           320,00");
    EXPECT_EQ(Em(r, 0, 59, 17), "********");
    EXPECT_EQ(Em(r, 0, 64, 101), "*");
    EXPECT_EQ(Em(r, 0, 66, 129), "**");
    EXPECT_EQ(Em(r, 0, 68, 55), "*****");
    EXPECT_EQ(Em(r, 0, 83, 35), "");          // footer only on the last page
    EXPECT_EQ(Em(r, 0, 2, 147), "009004");    // header on every page
    EXPECT_EQ(Em(r, 1, 2, 147), "009004");
    EXPECT_EQ(Em(r, 1, 24, 10), "DE TRANSPORTE....           320,00");
    EXPECT_NE(Em(r, 1, 25, 2), "");
    EXPECT_EQ(Em(r, 1, 25, 137), "     10,00");
    EXPECT_EQ(Em(r, 1, 26, 2), "");
    EXPECT_NE(Em(r, 1, 59, 17), "");          // the totals, on the last page only
    EXPECT_NE(Em(r, 1, 59, 17), "********");
    EXPECT_EQ(Em(r, 1, 83, 100).rfind("Valor Total: ", 0), 0u);
    EXPECT_EQ(UsoInterno(1010), "I");
}

// 31 items and 300 characters of observations (three lines): the last item
// would fit on line 54 but its observations would not, so it moves to the
// next page with them; the carry-over holds the 30 items placed.
TEST_F(ContinuoTest, LastItemMovesWithItsObservations) {
    std::string obs;
    for (int i = 0; i < 30; ++i) obs += "ABCDEFGHIJ";
    Itens(31, obs);
    Imprime("ImpressaoNotaEntradaQuelindeTorvessina", 1010);
    const Report& r = captura_.reports.at(0);
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_NE(Em(r, 0, 53, 2), "");
    EXPECT_EQ(Em(r, 0, 54, 10), "A TRANSPORTAR....           300,00");
    EXPECT_EQ(Em(r, 1, 24, 10), "DE TRANSPORTE....           300,00");
    EXPECT_NE(Em(r, 1, 25, 2), "");
    EXPECT_EQ(Em(r, 1, 26, 11), obs.substr(0, 130));
    EXPECT_EQ(Em(r, 1, 27, 11), obs.substr(130, 130));
    EXPECT_EQ(Em(r, 1, 28, 11), obs.substr(260, 40));
}

// The same 31 items without observations stay on one page in every form
// whose page holds them, and a 26-item invoice breaks on the 25-item forms.
TEST_F(ContinuoTest, PageBreakAtEachFormsCapacity) {
    struct Caso { const char* layout; int itens; size_t paginas; int linhaTransportar; };
    const Caso casos[] = {
        {"imprime_nota_entrada_nardevo_continuo", 25, 1, 0},
        {"imprime_nota_entrada_nardevo_continuo", 26, 2, 53},   // 27 + 26
        {"imprime_nota_entrada_nardevo_cordasse", 24, 1, 0},
        {"imprime_nota_entrada_nardevo_cordasse", 25, 2, 52},   // 27 + 25
        {"imprime_nota_entrada_nardevo_ostavela", 26, 2, 51},   // 25 + 26
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.itens));
        Itens(c.itens, "");
        captura_.reports.clear();
        Imprime(c.layout, 1010);
        const Report& r = captura_.reports.at(0);
        EXPECT_EQ(r.pages.size(), c.paginas);
        if (c.linhaTransportar) EXPECT_EQ(Em(r, 0, c.linhaTransportar, 10).rfind("A TRANSPORTAR....", 0), 0u);
    }
}

// An invoice that does not exist: the set-up dialog, an empty report closed,
// nothing marked; no warning (company 0 from an empty lookup).
TEST_F(ContinuoTest, InvoiceNotFoundClosesAnEmptyReport) {
    Imprime("imprime_nota_entrada_nardevo_continuo", 99999);
    ASSERT_EQ(captura_.reports.size(), 1u);
    for (const dotmatrix::Page& p : captura_.reports[0].pages) EXPECT_TRUE(p.texts.empty());
    EXPECT_EQ(rd_.SetupCount(), 1);
    EXPECT_TRUE(ui::ShownMessages().empty());
}

// A company 5 invoice through the three Nardevo continuous forms comes out in
// the Muriqua plant layout (150 x 96) and the caller gets the silent abort.
TEST_F(ContinuoTest, NardevoFormsHandCompanyFiveOverToMuriqua) {
    for (const char* layout : {"imprime_nota_entrada_nardevo_continuo", "imprime_nota_entrada_nardevo_cordasse",
                               "imprime_nota_entrada_nardevo_ostavela"}) {
        SCOPED_TRACE(layout);
        captura_.reports.clear();
        EXPECT_THROW(Imprime(layout, 1005), EAbort);
        ASSERT_EQ(captura_.reports.size(), 1u);
        EXPECT_EQ(captura_.reports[0].config.columns, 150);
        EXPECT_EQ(captura_.reports[0].config.lines, 96);
    }
}

} // namespace qk::invoice_print::testing

namespace qk::invoice_print::testing {

// A continuous form whose report cannot reach the printer (a port that takes
// no bytes) raises the error and leaves the invoice unmarked, so it can be
// printed again.
TEST_F(ImpressaoTest, AReportThatFailsOnTheWayToThePrinterLeavesTheInvoiceUnmarked) {
    rd_.FixedOutput = nullptr;
    rd_.Preview = false;
    rd_.Port = "/dev/full";
    try {
        Imprime("imprime_nota_entrada_nardevo_ostavela", 1001);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Não foi possível escrever na porta da impressora /dev/full", 0), 0u) << e.what();
    }
    EXPECT_EQ(UsoInterno(1001), "");
}

} // namespace qk::invoice_print::testing
