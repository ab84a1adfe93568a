// The multi-selection search dialog over the demo label layouts
// (TALVO_VEN.LAYOUT_EXP: 1 and 2 active, 3 inactive).
#include <gtest/gtest.h>

#include <QTest>

#include "framework/pesquisa_global5_report.h"
#include "platform/core/errors.h"
#include "platform/db/fields.h"
#include "platform/ui/cx_grid.h"
#include "tests/framework/dialog_test_support.h"

using namespace qk::framework;
using qk::testing::DialogDbTest;
using qk::testing::QuandoModal;

namespace {

// The ATIVO column drives the filter by state and the red text, but gets no heading in the grid.
// No test names it in nomeCampoAtivo, so the dialog has to find it among the query's columns.
constexpr const char* kSqlLayouts =
    "select id_layout_exp codigo, descricao nome, ativo from talvo_ven.layout_exp order by id_layout_exp";
// The leading 0 is the mark of each row, clear at the start. The statement ends without a where
// clause so that a test can append one.
constexpr const char* kSqlMarcar = "select 0 sel, id_layout_exp codigo, descricao nome from talvo_ven.layout_exp";

// Gives every test its own dialog. A test fills parametrosPesquisa, registers with QuandoModal the
// steps to run while the dialog is open, and then calls Open, which returns only after the dialog
// has closed.
class Pesquisa5ReportTest : public DialogDbTest {
protected:
    void SetUp() override {
        DialogDbTest::SetUp();
        f = app_->CreateForm<TF_PesquisaGlobal5Report>(app_.get());
    }
    // Open puts its parameters back to these defaults whether the search was accepted, cancelled
    // or failed. A caller must therefore fill them again before each Open.
    void EsperaPadroes() {
        const auto& p = f->parametrosPesquisa;
        EXPECT_TRUE(p.Sql.empty());
        EXPECT_EQ(p.ResultField.AsInteger(), 1);
        EXPECT_EQ(p.DefaultField.AsInteger(), 2);
        EXPECT_EQ(p.DefaultOperator.AsInteger(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.empty());
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }
    // A null list, as a cancelled search returns, becomes "<nulo>" and so stays distinct from an
    // accepted but empty list.
    static std::vector<std::string> Itens(const qk::db::TStringList* l) {
        return l ? l->Lines() : std::vector<std::string>{"<nulo>"};
    }
    TF_PesquisaGlobal5Report* f = nullptr;
};

TEST_F(Pesquisa5ReportTest, CampoAtivoEncontradoListaEInativosEmVermelho) {
    f->parametrosPesquisa.Sql = kSqlLayouts;
    std::vector<std::string> campos, titulos;
    // Starting at -1 tells a script that never ran from a search that found no rows.
    int linhasAtivos = -1, linhasTodas = -1;
    std::string linhaSituacao, operador;
    QColor corInativo, corAtivo;
    QuandoModal([&](QWidget*) {
        for (int i = 0; i < f->ComboBox1->count(); ++i) campos.push_back(f->ComboBox1->itemText(i).toStdString());
        auto* v = f->cxGrid1DBTableView1;
        for (int c = 0; c < v->ShownColumnCount(); ++c) titulos.push_back(v->HeaderText(c));
        operador = f->ComboBox2->currentText().toStdString();
        linhasAtivos = v->RowCount();   // the first search: "Ativos" only
        // Read before chkInativos is clicked, because that click searches again with another
        // condition.
        linhaSituacao = f->Query.SQL()[f->Query.SQL().Count() - 1];
        f->chkInativos->click();        // both: every row
        linhasTodas = v->RowCount();
        for (int r = 0; r < v->RowCount(); ++r) {
            auto info = v->CellDrawInfo(r, 1);
            if (v->CellText(r, 0) == "3") corInativo = info.TextColor;
            // The selected row is drawn with white text, so the colour of an active row counts
            // only when that row is not selected.
            if (v->CellText(r, 0) == "2" && !info.Selected) corAtivo = info.TextColor;
        }
        f->B_Cancela->click();
    });
    auto r = f->Open();
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(campos, (std::vector<std::string>{"CODIGO", "NOME"}));
    EXPECT_EQ(titulos, (std::vector<std::string>{"CODIGO", "NOME"}));
    EXPECT_EQ(operador, "Contendo");
    EXPECT_EQ(linhasAtivos, 2);
    EXPECT_EQ(linhaSituacao, " AND ATIVO = 1 ");
    EXPECT_EQ(linhasTodas, 3);
    EXPECT_EQ(corInativo, QColor(Qt::red));
    EXPECT_EQ(corAtivo, QColor(Qt::black));
    EsperaPadroes();
}

TEST_F(Pesquisa5ReportTest, SituacaoNenhumaAvisa) {
    f->parametrosPesquisa.Sql = kSqlLayouts;
    int linhas = -1;
    QuandoModal([&](QWidget*) {
        f->chkAtivos->click();   // now neither is checked
        linhas = f->cxGrid1DBTableView1->RowCount();
        f->B_Cancela->click();
    });
    f->Open();
    // Stops the test here if no message was recorded, since the next lines read element 0.
    ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
    EXPECT_EQ(qk::ui::ShownMessages()[0].text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
    EXPECT_EQ(qk::ui::ShownMessages()[0].type, qk::ui::TMsgDlgType::mtInformation);
    EXPECT_EQ(linhas, 2);   // the grid kept its rows
}

TEST_F(Pesquisa5ReportTest, UmaSoLinhaFechaERetornaTodasAsColunas) {
    f->parametrosPesquisa.Sql = "select id_layout_exp codigo, descricao nome, ativo from talvo_ven.layout_exp "
                                "where id_layout_exp = 2";
    // Showing runs the search, which finds one row and presses OK.
    qk::testing::VigiaModal vigia;
    auto r = f->Open();
    ASSERT_NE(r, nullptr);
    // Without multiple selection the list holds one item per column of the accepted row. ATIVO is
    // among them, although the grid does not show it.
    EXPECT_EQ(Itens(r.get()), (std::vector<std::string>{"2", "ETIQUETA CAIXA MASTER", "1"}));
    EsperaPadroes();
}

TEST_F(Pesquisa5ReportTest, PesquisaDigitadaComEnter) {
    f->parametrosPesquisa.Sql = kSqlLayouts;
    // The search covers NOME, the default field 2. Of the three names only ETIQUETA CAIXA MASTER
    // begins with the typed text, and lower case is enough to find it.
    f->parametrosPesquisa.DefaultOperator = 1;   // "Iniciado"
    QuandoModal([&](QWidget*) {
        f->activateWindow();
        f->Word_Search->setFocus();
        QTest::keyClicks(f->Word_Search, "etiqueta c");
        QTest::keyClick(f->Word_Search, Qt::Key_Return);   // one row: accepted
    });
    auto r = f->Open();
    EXPECT_EQ(Itens(r.get()), (std::vector<std::string>{"2", "ETIQUETA CAIXA MASTER", "1"}));
    // Open closes the query before it returns, so the result has to come from the list and not
    // from the query.
    EXPECT_EQ(f->Query.Active(), false);
    f->Word_Search->clear();
}

TEST_F(Pesquisa5ReportTest, MultiplaRetornaColunaDasLinhasMarcadasNaOrdemDaConsulta) {
    f->parametrosPesquisa.Sql = kSqlMarcar;
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    f->parametrosPesquisa.ResultField = 2;   // SEL 0, CODIGO 1, NOME 2
    f->parametrosPesquisa.DefaultField = 1;
    std::string tituloMarca = "?";
    bool painelMarcas = false;
    std::vector<std::string> campos;
    QuandoModal([&](QWidget*) {
        auto* v = f->cxGrid1DBTableView1;
        tituloMarca = f->grdColunSelecionado->Caption();
        painelMarcas = f->pnlMultiplasSelecao->isVisible();
        for (int i = 0; i < f->ComboBox1->count(); ++i) campos.push_back(f->ComboBox1->itemText(i).toStdString());
        // The grid sorted by name descending; marks on layouts 3 and 1.
        v->DataController().SortBy(f->grdColunas[1]->Index(), qk::ui::TcxDataSortOrder::soDescending);
        for (int r = 0; r < v->RowCount(); ++r) {
            // The code is in view column 1 here, because the mark takes column 0.
            const std::string codigo = v->CellText(r, 1);
            // ToggleCheck wants a record, while r is a position on screen. Once the grid is sorted
            // the two can differ, hence RowToRecord.
            if (codigo == "3" || codigo == "1") v->ToggleCheck(v->DataController().RowToRecord(r), f->grdColunSelecionado);
        }
        f->B_OK->click();
    });
    auto r = f->Open();
    EXPECT_TRUE(painelMarcas);
    // The mark column has no title, and SEL is also absent from the list of fields to search in.
    EXPECT_EQ(tituloMarca, "");
    EXPECT_EQ(campos, (std::vector<std::string>{"CODIGO", "NOME"}));
    // With multiple selection the list holds one item per marked row, its ResultField column, and
    // not all columns of a single row.
    EXPECT_EQ(Itens(r.get()), (std::vector<std::string>{"ETIQUETA PADRAO 100X50", "ETIQUETA ANTIGA (DESATIVADA)"}));
    EsperaPadroes();
}

TEST_F(Pesquisa5ReportTest, MarcarTodosInverterEDesmarcar) {
    f->parametrosPesquisa.Sql = kSqlMarcar;
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    std::vector<std::string> depoisTodos, depoisInverter;
    QuandoModal([&](QWidget*) {
        // Reads the marks from the query and not from the grid. The loop leaves the cursor behind
        // the last row, so whoever edits afterwards has to position it again.
        auto marcas = [&] {
            std::vector<std::string> m;
            for (f->Query.First(); !f->Query.Eof(); f->Query.Next()) m.push_back(f->Query.FieldByName("SEL").AsString());
            return m;
        };
        // Starts on the second row: marking that only ran from the current row onwards would miss
        // the first.
        f->Query.SetRecNo(2);
        f->b_SelecionarTodos->click();
        depoisTodos = marcas();
        f->Query.First();
        f->Query.Edit();
        // Clears one mark by hand so that the rows differ: 1,1,1 becomes 0,1,1, and inverting that
        // gives 1,0,0.
        f->Query.FieldByName("SEL").SetAsInteger(0);
        f->Query.Post();
        f->b_InverterSelecao->click();
        depoisInverter = marcas();
        f->b_DesmarcarTodos->click();
        f->B_OK->click();   // nothing marked
    });
    auto r = f->Open();
    EXPECT_EQ(depoisTodos, (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(depoisInverter, (std::vector<std::string>{"1", "0", "0"}));
    // OK with nothing marked is still an acceptance, so the list exists and is empty. Null would
    // mean a cancelled search.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Count(), 0);
    // Marks lived only in the query's cache.
    EXPECT_FALSE(f->Query.Active());
}

TEST_F(Pesquisa5ReportTest, MultiplaComUmaLinhaRetornaAColunaResultField) {
    // The one row is accepted by the first search without a mark (SEL 0);
    // the caller gets its column ResultField, as for marked rows.
    struct Caso {
        int resultField;
        std::vector<std::string> esperado;
    };
    const Caso casos[] = {
        {1, {"1"}},                        // CODIGO
        {2, {"ETIQUETA PADRAO 100X50"}},   // NOME
    };
    for (const Caso& c : casos) {
        // Adds the column number to any failure below, including those raised inside
        // EsperaPadroes.
        SCOPED_TRACE(c.resultField);
        // Set anew on each pass, because the previous Open has reset the parameters of this same
        // dialog.
        f->parametrosPesquisa.Sql = std::string(kSqlMarcar) + " where id_layout_exp = 1";
        f->parametrosPesquisa.utilizaMultiplasSelecao = true;
        f->parametrosPesquisa.ResultField = c.resultField;
        qk::testing::VigiaModal vigia;
        auto r = f->Open();
        EXPECT_EQ(Itens(r.get()), c.esperado);
        EsperaPadroes();
    }
}

TEST_F(Pesquisa5ReportTest, DuploCliqueMarcaEAceita) {
    f->parametrosPesquisa.Sql = kSqlMarcar;
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    f->parametrosPesquisa.ResultField = 1;
    QuandoModal([&](QWidget*) {
        f->Query.SetRecNo(2);
        // No row was marked beforehand, so the double click itself has to mark record 2 before it
        // accepts. The result then holds that row's code alone.
        f->cxGrid1DBTableView1DblClick();
    });
    auto r = f->Open();
    EXPECT_EQ(Itens(r.get()), (std::vector<std::string>{"2"}));
}

TEST_F(Pesquisa5ReportTest, OnzeColunasFalhaEAvisaPeloTratadorDeErros) {
    // One column more than the dialog can hold. The error goes to the application's handler, Open
    // returns null instead of throwing, and the parameters are still reset.
    f->parametrosPesquisa.Sql =
        "select 1 c1, 2 c2, 3 c3, 4 c4, 5 c5, 6 c6, 7 c7, 8 c8, 9 c9, 10 c10, 11 c11 from dual";
    f->parametrosPesquisa.DefaultField = 5;
    std::string tratado;
    app_->SetOnException([&](const std::exception& e) { tratado = e.what(); });
    auto r = f->Open();
    EXPECT_EQ(r, nullptr);
    EXPECT_FALSE(tratado.empty());
    EsperaPadroes();
    // Ten columns fit: the tenth goes to the hidden flag position.
    f->parametrosPesquisa.Sql = "select 1 c1, 2 c2, 3 c3, 4 c4, 5 c5, 6 c6, 7 c7, 8 c8, 9 c9, 10 c10 from dual";
    tratado.clear();
    qk::testing::VigiaModal vigia;
    auto r2 = f->Open();
    EXPECT_TRUE(tratado.empty());
    // The single row of dual is accepted at once and gives one item per column. The -1 stands for
    // a null list.
    EXPECT_EQ(r2 ? r2->Count() : -1, 10);
}

TEST_F(Pesquisa5ReportTest, ColunasEscondidasVoltamNumComandoMaior) {
    std::vector<int> mostradas;
    // Opens the same dialog again with another statement, so column settings left by one run can
    // affect the next.
    auto abre = [&](const std::string& sql) {
        f->parametrosPesquisa.Sql = sql;
        QuandoModal([&](QWidget*) {
            mostradas.push_back(f->cxGrid1DBTableView1->ShownColumnCount());
            f->B_Cancela->click();
        });
        f->Open();
    };
    abre("select id_layout_exp codigo, descricao nome from talvo_ven.layout_exp");
    abre("select id_layout_exp codigo, descricao nome, 'X' tipo, 1 fator from talvo_ven.layout_exp");
    // The first statement needs two columns and hides the others. The second needs four, so two
    // hidden ones have to come back.
    EXPECT_EQ(mostradas, (std::vector<int>{2, 4}));
}

TEST_F(Pesquisa5ReportTest, ComandoRejeitadoNaoPassaEResetaParametros) {
    f->parametrosPesquisa.Sql = "select x from tabela_inexistente";
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    int tratados = 0;
    app_->SetOnException([&](const std::exception&) { ++tratados; });
    std::unique_ptr<qk::db::TStringList> r;
    // The rejected statement reaches the handler once and is not thrown to the caller. r is
    // declared outside the macro because the checks below still need it.
    EXPECT_NO_THROW(r = f->Open());
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(tratados, 1);
    EsperaPadroes();
}

TEST_F(Pesquisa5ReportTest, CorDaLinhaSelecionada) {
    f->parametrosPesquisa.Sql = kSqlLayouts;
    qk::ui::TcxCustomDrawCellInfo info;
    QuandoModal([&](QWidget*) {
        f->chkInativos->click();
        auto* v = f->cxGrid1DBTableView1;
        // Copied while the dialog is open, since the focused row exists only as long as the query
        // has rows to show.
        info = v->CellDrawInfo(v->DataController().FocusedRowIndex(), 0);
        f->B_Cancela->click();
    });
    f->Open();
    EXPECT_TRUE(info.Selected);
    EXPECT_EQ(info.Color, QColor(10, 36, 106));   // $006A240A is blue 6A, green 24, red 0A
    EXPECT_EQ(info.TextColor, QColor(Qt::white));
}

} // namespace
