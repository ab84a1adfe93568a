#include <set>

#include "invoice_print/consultas.h"
#include "invoice_print/entradas.h"
#include "invoice_print/numeradas.h"
#include "platform/db/query.h"
#include "tests/invoice_print/impressao_fixture.h"
#include "tests/support/native_sql.h"

namespace qk::invoice_print::testing {

using dotmatrix::Report;

namespace {

// The text placed at (linha, coluna) on the first page, empty when none.
std::string Em(const Report& r, int linha, int coluna) {
    for (const dotmatrix::Text& t : r.pages.at(0).texts)
        if (t.line == linha && t.column == coluna) return t.text;
    return {};
}

} // namespace

// A company 4 or 5 invoice through the Nardevo firm layout comes out in the
// plant's layout, is marked once, and the caller gets the silent abort; the
// same for a company 3 invoice through Caldesomo and Olmera (Sufeno).
TEST_F(ImpressaoTest, HandOverPrintsInTheOtherLayoutThenAbortsSilently) {
    struct Caso { const char* layout; int nota; int colunas, linhas; int linhaNota, colunaNota; const char* nota6; };
    const Caso casos[] = {
        {"imprime_nota_entrada_nardevo", 1005, 150, 96, 3, 120, "005001"},
        {"imprime_nota_entrada_nardevo", 1006, 150, 96, 2, 120, "005002"},
        {"imprime_nota_entrada_caldesomo", 1007, 160, 86, 5, 116, "003001"},
        {"ImprimeNotaEntradaOlmera", 1007, 160, 86, 5, 116, "003001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.nota));
        Desmarca();
        captura_.reports.clear();
        EXPECT_THROW(Imprime(c.layout, c.nota), EAbort);
        ASSERT_EQ(captura_.reports.size(), 1u);
        const Report& r = captura_.reports[0];
        EXPECT_EQ(r.config.columns, c.colunas);
        EXPECT_EQ(r.config.lines, c.linhas);
        EXPECT_EQ(Em(r, c.linhaNota, c.colunaNota), c.nota6);
        EXPECT_EQ(UsoInterno(c.nota), "I");
        EXPECT_FALSE(rd_.IsOpen());
    }
}

// Items and observation pieces beyond the form's limit: the message, the
// silent abort, nothing printed, the invoice not marked, and the next print works.
TEST_F(ImpressaoTest, ItemLimitRefusesThePrintAndLeavesTheInvoiceUnmarked) {
    struct Caso { const char* layout; int nota; bool imprime; };
    const Caso casos[] = {
        {"imprime_nota_entrada_nardevo", 1010, true},    // 20 items
        {"imprime_nota_entrada_nardevo", 1004, false},   // 21 items
        {"imprime_nota_entrada_nardevo_lenvara", 1004, false},
        {"imprime_nota_entrada_nardevo_muriqua", 1004, false},
        {"imprime_nota_entrada_sufeno", 1004, false},
        {"imprime_nota_entrada_caldesomo", 1004, false},
        {"ImprimeNotaEntradaOlmera", 1004, false},
        {"ImpressaoNotaEntradaFenduvia", 1008, true},    // 13 items
        {"ImpressaoNotaEntradaFenduvia", 1009, false},   // 13 items and one observation piece
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.nota));
        Desmarca();
        captura_.reports.clear();
        ui::ClearShownMessages();
        if (c.imprime) {
            Imprime(c.layout, c.nota);
            EXPECT_EQ(captura_.reports.size(), 1u);
            EXPECT_EQ(UsoInterno(c.nota), "I");
            EXPECT_TRUE(ui::ShownMessages().empty());
            continue;
        }
        EXPECT_THROW(Imprime(c.layout, c.nota), EAbort);
        EXPECT_TRUE(captura_.reports.empty());
        EXPECT_EQ(UsoInterno(c.nota), "");
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::ShownMessages()[0].text, "A nota possui mais itens que o permitido!");
        EXPECT_EQ(ui::ShownMessages()[0].type, ui::TMsgDlgType::mtInformation);
        EXPECT_FALSE(rd_.IsOpen());
    }
    Imprime("ImpressaoNotaEntradaFenduvia", 1001);
    EXPECT_EQ(captura_.reports.size(), 1u);
}

TEST_F(ImpressaoTest, SetupDialogIsShownOnTheFirstPrintOfAComponentOnly) {
    int vezes = 0;
    rd_.SetupDialog = [&](dotmatrix::TRDprint&) { ++vezes; return false; };
    Imprime("ImpressaoNotaEntradaFenduvia", 1001);
    Imprime("imprime_nota_entrada_nardevo", 1002);
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(rd_.Tag, 1);
    EXPECT_EQ(captura_.reports.size(), 2u);      // a cancelled dialog does not stop the print

    dotmatrix::TRDprint outro;
    outro.FixedOutput = &captura_;
    outro.SetupDialog = rd_.SetupDialog;
    qk::invoice_print::Imprime(L("ImpressaoNotaEntradaFenduvia"), nullptr, outro, 1001);
    EXPECT_EQ(vezes, 2);
}

TEST_F(ImpressaoTest, LayoutLeavesItsPageSettingsOnTheComponent) {
    rd_.Preview = false;
    rd_.UsePrintManager = false;
    Imprime("imprime_nota_entrada_nardevo_muriqua", 1001);
    EXPECT_EQ(rd_.Columns, 150);
    EXPECT_EQ(rd_.Lines, 96);
    EXPECT_EQ(rd_.LinesPerInch, dotmatrix::TLpp::Eight);
    EXPECT_EQ(rd_.DefaultPitch, dotmatrix::TPitch::S20cpp);
    EXPECT_TRUE(rd_.UsePrintManager);
    EXPECT_FALSE(rd_.Preview);
}

// Marking joins a transaction the host has open (its own work undone on
// failure only) and commits only a transaction it started.
TEST_F(ImpressaoTest, MarkingCommitsOnlyItsOwnTransaction) {
    Imprime("ImpressaoNotaEntradaFenduvia", 1001);
    EXPECT_FALSE(db_->InTransaction());
    EXPECT_EQ(UsoInterno(1001), "I");

    db_->StartTransaction();
    Exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET ESPECIE = 'NFE' WHERE SEQUENCIAL_NOTA_ENTRADA = 1002");
    Imprime("ImpressaoNotaEntradaFenduvia", 1002);
    EXPECT_TRUE(db_->InTransaction());
    EXPECT_EQ(UsoInterno(1002), "I");
    db_->Rollback();
    EXPECT_EQ(UsoInterno(1002), "");
    EXPECT_EQ(Scalar("SELECT ESPECIE FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1002").AsString(), "NF");
}

TEST_F(ImpressaoTest, MissingInvoiceWarnsAndPrintsNothing) {
    Imprime("ImpressaoNotaEntradaFenduvia", 999999);
    EXPECT_TRUE(captura_.reports.empty());
    EXPECT_FALSE(rd_.IsOpen());
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "Nota Fiscal não encontrada para impressão.");
    EXPECT_EQ(ui::ShownMessages()[0].caption, ".:: Advertência ::.");
    EXPECT_EQ(ui::ShownMessages()[0].type, ui::TMsgDlgType::mtWarning);
    EXPECT_EQ(rd_.Tag, 0);
}

// A database error after the report opened abandons it: the error reaches
// the caller, nothing is sent, the invoice is not marked, the next print works.
TEST_F(ImpressaoTest, AnErrorAbandonsTheOpenReport) {
    qk::testing::RunNative(*conn_, path_, {"ALTER TABLE TALVO_MAT__ITEM_ENTRADA RENAME TO TALVO_MAT__ITEM_ENTRADA_X",
                                           "ALTER TABLE talvo_mat.item_entrada RENAME TO item_entrada_x"});
    EXPECT_THROW(Imprime("ImpressaoNotaEntradaFenduvia", 1001), EDatabaseError);
    EXPECT_FALSE(rd_.IsOpen());
    EXPECT_TRUE(captura_.reports.empty());
    EXPECT_EQ(UsoInterno(1001), "");
    qk::testing::RunNative(*conn_, path_, {"ALTER TABLE TALVO_MAT__ITEM_ENTRADA_X RENAME TO TALVO_MAT__ITEM_ENTRADA",
                                           "ALTER TABLE talvo_mat.item_entrada_x RENAME TO item_entrada"});
    Imprime("ImpressaoNotaEntradaFenduvia", 1001);
    EXPECT_EQ(captura_.reports.size(), 1u);
}

TEST_F(ImpressaoTest, ALayoutWithAFieldPastTheLastColumnIsRefusedBeforePrinting) {
    Layout l = L("ImpressaoNotaEntradaFenduvia");
    // The form's last column is the limit: a layout whose field would start past it is refused outright.
    l.campos.push_back({"XX", Forma::Literal, 5, 161});
    EXPECT_THROW(qk::invoice_print::Imprime(l, nullptr, rd_, 1001), Exception);
    EXPECT_TRUE(captura_.reports.empty());
}

TEST(ConfereLayout, RefusesPositionsOutsideTheForm) {
    for (const Layout* l : Layouts()) EXPECT_NO_THROW(ConfereLayout(*l)) << l->procedimento;
    struct Caso { Campo campo; bool aceito; };
    const Caso casos[] = {
        {{"XX", Forma::Literal, 1, 159}, true},
        {{"XX", Forma::Literal, 1, 160}, false},   // its second character would cross column 160
        {{"VALOR_TOTAL", Forma::Valor10, 66, 151}, true},
        {{"VALOR_TOTAL", Forma::Valor10, 66, 152}, false},
        {{"VALOR_TOTAL", Forma::Valor10, 67, 1}, false},
        {{"NOTA_ENTRADA", Forma::Nota, 1, 149, dotmatrix::kExpanded}, true},
        {{"NOTA_ENTRADA", Forma::Nota, 1, 150, dotmatrix::kExpanded}, false},
        {{"NOME", Forma::Texto, 0, 1}, false},
        // A number takes its mask's width: "###,###,##0.00" is 14, 147 + 14 - 1 = 160.
        {{"VALOR_ICMS", Forma::Valor, 1, 147}, true},
        {{"VALOR_ICMS", Forma::Valor, 1, 148}, false},
        // A cut text takes its box: 121 + 40 - 1 = 160.
        {{"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros(40), 1, 121}, true},
        {{"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros(40), 1, 122}, false},
        // In its pitch: 6 characters at 12 cpi on a 20 cpi form are 6 * 20 / 12 = 10 columns, 151 to 160.
        {{"NOTA_ENTRADA", Forma::Nota, 1, 151, dotmatrix::kComp12}, true},
        {{"NOTA_ENTRADA", Forma::Nota, 1, 152, dotmatrix::kComp12}, false},
        // A text as read: only its start is known.
        {{"RAZAO_SOCIAL_FORNECEDOR", Forma::Texto, 1, 160}, true},
    };
    for (const Caso& c : casos) {
        Layout l = *LayoutPorNome("ImpressaoNotaEntradaFenduvia");
        l.campos = {c.campo};
        if (c.aceito) EXPECT_NO_THROW(ConfereLayout(l)) << c.campo.linha << "," << c.campo.coluna;
        else EXPECT_THROW(ConfereLayout(l), Exception) << c.campo.linha << "," << c.campo.coluna;
    }
}

// Every statement of every layout is accepted by the database layer.
TEST_F(ImpressaoTest, EveryStatementOfTheLayoutsRuns) {
    for (const Layout* l : Layouts()) {
        SCOPED_TRACE(l->procedimento);
        for (const auto& linhas : {ConsultaCabecalho(l->consultas), ConsultaTitulos(l->consultas),
                                   ConsultaItens(l->consultas)}) {
            db::TQuery q;
            q.DatabaseName = "Data_Base";
            for (const std::string& s : linhas) q.SQL().Add(s);
            q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(1001);
            EXPECT_NO_THROW(q.Open());
        }
    }
}

TEST_F(ImpressaoTest, StatementsCarryTheLayoutsProgramTags) {
    const Layout& m = L("imprime_nota_entrada_nardevo_muriqua");
    EXPECT_EQ(ConsultaCabecalho(m.consultas)[0], "SELECT /*PRG#7921*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,");
    EXPECT_EQ(ConsultaTitulos(m.consultas)[0], "SELECT /*PRG#7921*/ TITULO_PAGAR.NUMERO_TITULO,");
    EXPECT_EQ(ConsultaItens(m.consultas)[0], "SELECT /*PRG#7921*/ I.QUANTIDADE_UND,");
    EXPECT_EQ(BlocoMarcacao(m.consultas)[1], " UPDATE /*PRG#7921*/ TALVO_MAT.NOTA_ENTRADA ");
    const std::vector<std::string> cab = ConsultaCabecalho(m.consultas);
    EXPECT_NE(std::find(cab.begin(), cab.end(), "       TALVO_FIN.CLIENTE CL,"), cab.end());
    EXPECT_NE(std::find(cab.begin(), cab.end(), "   AND CL.ID_ENTIDADE = E.ID_ENTIDADE"), cab.end());
    EXPECT_NE(std::find(cab.begin(), cab.end(), " WHERE EMPRESA.CODIGO_EMPRESA = NOTA_ENTRADA.CODIGO_EMPRESA"), cab.end());
    const Layout& c = L("imprime_nota_entrada_caldesomo");
    EXPECT_EQ(ConsultaCabecalho(c.consultas)[0], "SELECT /*PRG#7873*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,");
    EXPECT_EQ(ConsultaItens(c.consultas)[0], "SELECT /*PRG#7783*/ I.QUANTIDADE_UND,");
    const std::vector<std::string> itensSufeno = ConsultaItens(L("imprime_nota_entrada_sufeno").consultas);
    EXPECT_EQ(itensSufeno[8], "       C.CODIGO_CLASSIFICACAO,");
    EXPECT_EQ(ConsultaTitulos(L("imprime_nota_entrada_sufeno").consultas)[0], "SELECT TITULO_PAGAR.NUMERO_TITULO,");
    // The continuous forms: one line of text, the client as party, the server's time.
    const std::string uma = ConsultaCabecalho(L("imprime_nota_entrada_nardevo_cordasse").consultas).at(0);
    EXPECT_EQ(uma.rfind("SELECT /*PRG #7955*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,", 0), 0u);
    EXPECT_EQ(uma.find('\n'), std::string::npos);
    EXPECT_NE(uma.find("TALVO_FIN.CLIENTE CL,"), std::string::npos);
    EXPECT_NE(uma.find("AND CL.ID_ENTIDADE = E.ID_ENTIDADE"), std::string::npos);
    EXPECT_NE(uma.find("TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA,"), std::string::npos);
}

// Every entry point reaches a layout of its own; an unknown one is refused by name.
TEST_F(ImpressaoTest, EighteenEntryPointsEachReachTheirLayout) {
    EXPECT_EQ(Entradas().size(), 18u);
    std::set<std::string> procedimentos;
    for (const Entrada& e : Entradas()) {
        EXPECT_TRUE(LayoutPorNome(e.procedimento) || NumeradaPorNome(e.procedimento)) << e.exportacao;
        procedimentos.insert(e.procedimento);
    }
    EXPECT_EQ(procedimentos.size(), 18u);
    try {
        ImprimePorExportacao("ex_imprime_nota_entrada_outra", nullptr, &rd_, 1001);
        ADD_FAILURE() << "no error";
    } catch (const Exception& x) {
        EXPECT_EQ(x.Message(), "Ponto de entrada de impressão desconhecido: ex_imprime_nota_entrada_outra");
    }
    ImprimePorExportacao("ex_ImpressaoNotaEntradaFenduvia", nullptr, &rd_, 1001);
    ASSERT_EQ(captura_.reports.size(), 1u);
    EXPECT_EQ(captura_.reports[0].config.lines, 66);
}

} // namespace qk::invoice_print::testing
