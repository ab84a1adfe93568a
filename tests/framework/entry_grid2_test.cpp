// The list form base: rights and buttons, title-click ordering, the filter
// command over the initial statement, re-reading one row, the listing print.
#include <gtest/gtest.h>

#include <optional>
#include <memory>
#include <functional>
#include <QTimer>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <cstdlib>

#include "framework/demo_unidade_medida.h"
#include "framework/entry_grid2.h"
#include "framework/filtro_global.h"
#include "embedded_db/materiais_demo.h"
#include "platform/core/errors.h"
#include "platform/db/fields.h"
#include "platform/report/preview.h"
#include "platform/ui/cx_grid.h"
#include "platform/ui/db_grid.h"
#include "tests/framework/dialog_test_support.h"
#include "tests/support/event_wait.h"

using namespace qk::framework;
using qk::testing::DialogDbTest;
using qk::testing::QuandoModal;

namespace {

// Fixture for the list form over a two-column query of TALVO.USUARIO. SetUp leaves the query
// closed: a test may still change its text or parameters, and FormShow is what opens it and takes
// its statement as the initial one.
class ListaTest : public DialogDbTest {
protected:
    // The base SetUp has to run first because it provides app_, which the form's constructor
    // receives.
    void SetUp() override {
        DialogDbTest::SetUp();
        lista_ = std::make_unique<TF_EntryGrid2>(app_.get());
        q_.Name = "Q_Usuario";
        q_.DatabaseName = "Data_Base";
        q_.SQL().Add("SELECT USUARIO, NOME");
        q_.SQL().Add("  FROM TALVO.USUARIO");
        // MainTable is a plain pointer into the fixture, so q_ has to exist for as long as the
        // list does.
        lista_->MainTable = &q_;
    }
    // Tears down in reverse: the list goes while the query it points to still exists, then the
    // query closes before the base releases the database. The reset does no harm when a test has
    // already destroyed its list.
    void TearDown() override {
        lista_.reset();
        q_.Close();
        DialogDbTest::TearDown();
    }
    // Walks the whole result and returns one column in row order, so that a test can check both
    // content and sorting. It ends on the first row, so a check of RecNo has to come before this
    // call.
    std::vector<std::string> Coluna(const char* campo) {
        std::vector<std::string> r;
        for (q_.First(); !q_.Eof(); q_.Next()) r.push_back(q_.FieldByName(campo).AsString());
        q_.First();
        return r;
    }

    // Members are destroyed in reverse order of declaration, which would take q_ away before the
    // list. The reset in TearDown is what keeps the right order.
    std::unique_ptr<TF_EntryGrid2> lista_;
    qk::db::TQuery q_;
};

TEST_F(ListaTest, RightsSetTheButtons) {
    using O = std::optional<int>;
    // The first three values are the insert, update and delete flags as stored, where 1 denies the
    // right and 0 or null grants it. The rest is the state the buttons should end up in.
    struct Caso {
        O ins, upd, del;
        bool novo;
        const char* altera;
        bool exclui;
    } casos[] = {
        {std::nullopt, std::nullopt, std::nullopt, true, "&Altera", true},   // null counts as allowed
        {0, 0, 0, true, "&Altera", true},
        {1, 0, 0, false, "&Altera", true},
        {0, 1, 0, true, "&Visualiza", true},
        {0, 0, 1, true, "&Altera", false},
        {1, 1, 1, false, "&Visualiza", false},
    };
    for (const auto& c : casos) {
        // The rights are stored before FormShow because showing the list is what applies them. The
        // same list is shown again for each row, so a button disabled by one row has to be enabled
        // again by the next.
        qk::embedded_db::GravaDireitos(*conn_, "TALVO", 0, c.ins, c.upd, c.del);
        // Closed so that the Active check at the end of the loop proves that this FormShow opened
        // the query.
        q_.Close();
        lista_->FormShow();
        SCOPED_TRACE(std::string(c.altera) + (c.novo ? " novo" : " sem novo") + (c.exclui ? " exclui" : ""));
        EXPECT_EQ(lista_->NO_Insert, !c.novo);
        EXPECT_EQ(lista_->B_Novo->isEnabled(), c.novo);
        EXPECT_EQ(lista_->Novo1->isEnabled(), c.novo);
        // A denied update does not disable the button but turns it into a viewing one. For {0, 1,
        // 0} the caption becomes "&Visualiza" while the button and its menu item stay enabled, as
        // the next two checks require.
        EXPECT_EQ(lista_->B_Altera->text().toStdString(), c.altera);
        EXPECT_TRUE(lista_->B_Altera->isEnabled());
        EXPECT_TRUE(lista_->Altera1->isEnabled());
        EXPECT_EQ(lista_->B_Exclui->isEnabled(), c.exclui);
        EXPECT_EQ(lista_->Exclui1->isEnabled(), c.exclui);
        EXPECT_TRUE(lista_->Filtro1->isEnabled());
        EXPECT_TRUE(q_.Active());
    }
}

TEST_F(ListaTest, ShowTakesTheInitialStatement) {
    lista_->FormShow();
    EXPECT_EQ(lista_->MainTableFiltro, &q_);
    // Text() ends each line with a line break, the last one included, so the two added lines come
    // back with two breaks. The statements expected in the other tests depend on this.
    EXPECT_EQ(lista_->GetSQLPrincipal(), "SELECT USUARIO, NOME\n  FROM TALVO.USUARIO\n");
}

TEST_F(ListaTest, TitleClicksAlternateAscendingDescending) {
    lista_->FormShow();
    // The initial statement carries no ORDER BY marker, so the first click wraps it as a subquery
    // named X and puts the marker after it. Later clicks replace only what follows the marker,
    // which is why base is common to all the expected texts.
    const std::string base = "SELECT * FROM (SELECT USUARIO, NOME\n  FROM TALVO.USUARIO\n) X\n";
    const std::string asc = base + "/* Clausula ORDER BY */\nORDER BY \"NOME\" ASC /* ORDER ASC */\n";
    const std::string desc = base + "/* Clausula ORDER BY */\nORDER BY \"NOME\" DESC /* ORDER DESC */\n";
    // Demo users: "ADMINISTRADOR TALVO" (TALVO) sorts before "USUARIO DE DEMONSTRACAO" (DEMO).
    lista_->OnCliqueTitulo(q_, "NOME");
    EXPECT_EQ(q_.SQL().Text(), asc);
    EXPECT_EQ(Coluna("USUARIO"), (std::vector<std::string>{"TALVO", "DEMO"}));
    lista_->OnCliqueTitulo(q_, "NOME");
    EXPECT_EQ(q_.SQL().Text(), desc);
    EXPECT_EQ(Coluna("USUARIO"), (std::vector<std::string>{"DEMO", "TALVO"}));
    // The third click is back at ascending, which shows that the direction toggles and does not
    // stay at descending after the second click.
    lista_->OnCliqueTitulo(q_, "NOME");
    EXPECT_EQ(q_.SQL().Text(), asc);
    // The remembered ordering is the quoted column without its direction. The filter dialog later
    // takes its sort list from this value.
    EXPECT_EQ(lista_->ULTIMO_ORDER_BY_Filtro, "\"NOME\"");
    // Another column starts ascending again, cutting at the marker (no second wrap).
    lista_->OnCliqueTitulo(q_, "USUARIO");
    EXPECT_EQ(q_.SQL().Text(), base + "/* Clausula ORDER BY */\nORDER BY \"USUARIO\" ASC /* ORDER ASC */\n");
}

TEST_F(ListaTest, OrderingWithoutDirectionFromTheGrid) {
    // The data source is local to the test, while the grid belongs to the list and lives until
    // TearDown. The grid therefore has to be detached before the test ends, or it would keep a
    // pointer to a destroyed object.
    qk::db::TDataSource ds(&q_);
    auto* grid = new qk::ui::TDBGrid(lista_.get());
    grid->SetDataSource(&ds);
    lista_->FormShow();
    qk::ui::TColumn coluna;
    coluna.FieldName = "NOME";
    // Called with just the grid and a column, the function still has to reach the list, as its
    // ULTIMO_ORDER_BY_Filtro shows below. Unlike a title click it writes neither ASC nor DESC, and
    // no trailing direction comment.
    OrdenaPorColuna(grid, coluna);
    EXPECT_EQ(q_.SQL().Text(),
              "SELECT * FROM (SELECT USUARIO, NOME\n  FROM TALVO.USUARIO\n) X\n/* Clausula ORDER BY */\n"
              "ORDER BY \"NOME\"\n");
    EXPECT_EQ(lista_->ULTIMO_ORDER_BY_Filtro, "\"NOME\"");
    grid->SetDataSource(nullptr);
}

TEST_F(ListaTest, FilterKeepsAParameterBoundTwice) {
    q_.SQL().Clear();
    q_.SQL().Add("SELECT USUARIO, NOME FROM TALVO.USUARIO");
    // The same name stands in two places of the statement, and one assignment through ParamByName
    // has to serve both. Here DEMO matches by USUARIO, not by NOME.
    q_.SQL().Add(" WHERE USUARIO = :PUSUARIO OR NOME = :PUSUARIO");
    q_.ParamByName("PUSUARIO").SetAsString("DEMO");
    lista_->FormShow();
    ASSERT_EQ(Coluna("USUARIO"), (std::vector<std::string>{"DEMO"}));
    // Filtering replaces the statement text, so the parameter's value has to be carried over to
    // the new one. If it were lost, the reopened query would not find DEMO. The condition itself
    // holds for that row, whose NOME is "USUARIO DE DEMONSTRACAO".
    lista_->AplicaFiltro("NOME LIKE 'USUARIO%'");
    EXPECT_EQ(lista_->ULTIMA_CONDICAO_EXTRA, "NOME LIKE 'USUARIO%'");
    EXPECT_NE(q_.SQL().Text().find(") X where (NOME LIKE 'USUARIO%')"), std::string::npos) << q_.SQL().Text();
    EXPECT_EQ(q_.ParamByName("PUSUARIO").AsString(), "DEMO");
    EXPECT_EQ(Coluna("USUARIO"), (std::vector<std::string>{"DEMO"}));
}

TEST_F(ListaTest, FailedHiddenFilterLeavesTheList) {
    lista_->FormShow();
    const std::string antes = q_.SQL().Text();
    // The semicolon would start a second statement, so the condition is refused with EAbort before
    // the list changes. The two rows counted below show that the delete did not run, and the empty
    // ULTIMA_CONDICAO_EXTRA that a refused condition is not remembered.
    EXPECT_THROW(lista_->AplicaFiltro("1=1; delete from TALVO.USUARIO"), qk::EAbort);
    EXPECT_EQ(q_.SQL().Text(), antes);
    EXPECT_EQ(Coluna("USUARIO").size(), 2u);
    EXPECT_EQ(lista_->ULTIMA_CONDICAO_EXTRA, "");
}

TEST_F(ListaTest, FilterDialogCriterionAndSortList) {
    lista_->FormShow();
    lista_->OnCliqueTitulo(q_, "NOME");   // the next filter starts with NOME in its sort list
    // The handler has to be queued before B_FiltroClick, which does not return until the modal
    // dialog is closed. The handler does what the user would do and closes it with OK.
    QuandoModal([](QWidget* w) {
        auto* f = dynamic_cast<TF_FiltroGlobal*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Classificacao(), "NOME");
        f->ListFieldOrderSelect->clear();
        // The direction is part of the item's text. "USUARIO desc" is remembered by the list as
        // one quoted item, while the statement gets the quotes around the column name alone,
        // followed by desc.
        f->ListFieldOrderSelect->addItem("USUARIO desc");
        f->SetCriterio("USUARIO <> 'NINGUEM'");
        f->B_OK->click();
    });
    lista_->B_FiltroClick();
    EXPECT_EQ(lista_->GetCriterioFiltro(), "USUARIO <> 'NINGUEM'");
    EXPECT_EQ(lista_->ULTIMO_ORDER_BY_Filtro, "\"USUARIO desc\"");
    // The filter wraps the initial statement, not the one the title click had ordered, so there is
    // one subquery and one ORDER BY. Here the marker follows the condition directly, unlike the
    // title-click form, which puts it on its own line.
    EXPECT_EQ(q_.SQL().Text(),
              "SELECT * FROM ( SELECT USUARIO, NOME\n  FROM TALVO.USUARIO\n) X where (USUARIO <> 'NINGUEM')"
              "/* Clausula ORDER BY */ order by \"USUARIO\" desc\n");
    EXPECT_EQ(Coluna("USUARIO"), (std::vector<std::string>{"TALVO", "DEMO"}));
}

TEST_F(ListaTest, SameStatementAgainDoesNotReopen) {
    lista_->FormShow();
    lista_->AplicaFiltro("USUARIO = 'DEMO'");
    ASSERT_EQ(Coluna("USUARIO").size(), 1u);
    int aberturas = 0;
    // The counter is attached after the first filter has opened the query, so it counts only the
    // openings caused by the calls below.
    q_.AfterOpen = [&](qk::db::TDataSet&) { ++aberturas; };
    // Compared with the filter in force, this differs just in the case of the column name, so the
    // list keeps its open result. A different value, as with TALVO further down, has to open the
    // query once.
    lista_->AplicaFiltro("usuario = 'DEMO'");   // other letter case only in the keyword
    lista_->AplicaFiltro("USUARIO = 'DEMO'");
    EXPECT_EQ(aberturas, 0);
    lista_->AplicaFiltro("USUARIO = 'TALVO'");
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(Coluna("USUARIO"), (std::vector<std::string>{"TALVO"}));
}

// A filtered list that cannot be read shows again what it showed: a criterion
// that takes long, stopped with the progress dialog's "Cancelar" (silently),
// and one that fails on the rows (with its error).
TEST_F(ListaTest, FilteredListThatCannotBeReadShowsWhatItShowed) {
    // The three-way join below needs enough rows to be still running when the progress dialog
    // appears: 2000 * 2000 * 2000 is 8,000,000,000 combinations.
    qk::embedded_db::InsereMateriaisDemo(*conn_, 2000);
    lista_->FormShow();
    // A filter is already in force before the failing ones, so the test can tell a return to the
    // previous filter from a return to the initial, unfiltered statement.
    lista_->AplicaFiltro("USUARIO <> 'NINGUEM'");
    const std::vector<std::string> linhas = Coluna("USUARIO");
    ASSERT_EQ(linhas.size(), 2u);
    const std::string antes = q_.SQL().Text();
    // The flag cancela decides two things: whether a handler waits for the progress dialog, and
    // which exception the filter has to end with.
    struct Caso {
        const char* nome;
        const char* condicao;
        bool cancela;
    } casos[] = {
        // 2000³ joined rows: it would run for hours.
        {"cancelled", "exists (select 1 from TALVO_MAT.MATERIAL a, TALVO_MAT.MATERIAL b, TALVO_MAT.MATERIAL c "
                      "where a.NOME || b.NOME || c.NOME = 'nunca')", true},
        {"failed", "USUARIO = 1 / 0", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Moves off the first row on purpose. A list that was merely reopened would stand on row
        // 1, so finding RecNo 2 afterwards shows that the position was restored too.
        q_.Last();
        ASSERT_EQ(q_.RecNo(), 2);
        bool viuProgresso = false;
        // Just the slow case gets a handler. The division by zero has to fail without any progress
        // dialog, which the check of viuProgresso after the call confirms for both cases.
        if (c.cancela)
            QuandoModal([&](QWidget* w) {
                auto* p = qobject_cast<QProgressDialog*>(w);
                ASSERT_NE(p, nullptr) << w->metaObject()->className();
                viuProgresso = true;
                EXPECT_EQ(p->labelText().toStdString(), "Consultando o banco de dados...");
                // With no override cursor Qt returns null, so that case is read as the arrow and
                // fails the comparison instead of crashing the test.
                EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                          Qt::BusyCursor);
                // Setting this environment variable to a file path saves a picture of the progress
                // dialog; without it the step is skipped.
                if (const char* png = std::getenv("QK_PROGRESSO_PNG")) p->grab().save(png);
                auto* cancelar = p->findChild<QPushButton*>();
                ASSERT_NE(cancelar, nullptr);
                EXPECT_EQ(cancelar->text().toStdString(), "Cancelar");
                cancelar->click();
            });
        // Three outcomes are told apart: returning normally is a failure, EAbort belongs to the
        // cancelled case, and EDatabaseError to the failing one. The latter must carry ORA-01476,
        // Oracle's error for division by zero.
        try {
            lista_->AplicaFiltro(c.condicao);
            ADD_FAILURE() << "the filter was applied";
        } catch (const qk::EAbort&) {
            EXPECT_TRUE(c.cancela);
        } catch (const qk::EDatabaseError& e) {
            EXPECT_FALSE(c.cancela) << e.what();
            EXPECT_NE(std::string(e.what()).find("ORA-01476"), std::string::npos) << e.what();
        }
        EXPECT_EQ(viuProgresso, c.cancela);
        // The busy cursor has to be taken back on the exception path as well, or it would stay
        // over the whole application.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(q_.SQL().Text(), antes);
        EXPECT_EQ(lista_->ULTIMA_CONDICAO_EXTRA, "USUARIO <> 'NINGUEM'");
        EXPECT_FALSE(lista_->L_FiltroAtivo->isHidden());
        EXPECT_TRUE(q_.Active());
        // Checked before Coluna, which leaves the query on its first row.
        EXPECT_EQ(q_.RecNo(), 2);
        EXPECT_EQ(Coluna("USUARIO"), linhas);
        // The connection works on.
        EXPECT_EQ(Scalar("SELECT count(*) FROM TALVO.USUARIO").AsInteger(), 2);
    }
    // After a cancelled and a failed attempt the list still accepts a new filter.
    lista_->AplicaFiltro("USUARIO = 'DEMO'");
    EXPECT_EQ(Coluna("USUARIO"), (std::vector<std::string>{"DEMO"}));
}

TEST_F(ListaTest, CancelledFilterDialogLeavesTheList) {
    lista_->FormShow();
    const std::string antes = q_.SQL().Text();
    QuandoModal([](QWidget* w) {
        auto* f = dynamic_cast<TF_FiltroGlobal*>(w);
        ASSERT_NE(f, nullptr);
        f->SetCriterio("USUARIO = 'DEMO'");
        f->B_Cancela->click();
    });
    // Cancelling ends the dialog without an exception reaching the caller. The criterion typed
    // into it is dropped, so both the statement and the remembered criterion stay as they were.
    lista_->B_FiltroClick();
    EXPECT_EQ(q_.SQL().Text(), antes);
    EXPECT_EQ(lista_->GetCriterioFiltro(), "");
}

namespace {
// Closes the listing preview once it shows and gives the title printed on its
// first page ("" when no preview showed). The watcher goes with `dono`.
std::shared_ptr<std::string> FechaPreview(QObject* dono) {
    // The watcher fires after this function has returned, so the title lives in a shared string
    // held by both the watcher and the caller. The caller reads it once the print call has come
    // back.
    auto titulo = std::make_shared<std::string>();
    qk::testing::WhenShown<qk::report::ReportPreview>([titulo](qk::report::ReportPreview* p) {
        // A preview without pages or without that label gives the placeholder text, so a failing
        // test shows whether the preview was missing or just its title.
        const auto* item = p->PageCount() > 0 ? p->Pages()[0].Find("QRLabel1") : nullptr;
        *titulo = item ? item->text.toStdString() : std::string("(sem título)");
        // Closes the preview so that the print call that opened it can return.
        p->reject();
    }, dono);
    return titulo;
}
} // namespace

TEST_F(ListaTest, PrintGoesToTheListingOnlyWithAGrid) {
    lista_->FormShow();
    // Grid is still unset here, so the click has to do nothing, without an exception.
    EXPECT_NO_THROW(lista_->B_PrintClick());   // nothing to print
    qk::db::TDataSource ds(&q_);
    auto* grid = new qk::ui::TDBGrid(lista_.get());
    grid->SetDataSource(&ds);
    lista_->Grid = grid;
    // The watcher is installed before the click because the preview opens during it.
    auto titulo = FechaPreview(lista_.get());
    lista_->B_PrintClick();
    EXPECT_EQ(*titulo, "Listagem " + lista_->Caption());
    grid->SetDataSource(nullptr);
}

TEST_F(ListaTest, MenuItemRunsTheActionOfADisabledButton) {
    lista_->FormShow();
    qk::db::TDataSource ds(&q_);
    auto* grid = new qk::ui::TDBGrid(lista_.get());
    grid->SetDataSource(&ds);
    lista_->Grid = grid;
    // Button and menu item differ in state here: the button is disabled while Imprime1 is enabled.
    // Triggering the item must run the print itself and not depend on a click of the disabled
    // button.
    ASSERT_FALSE(lista_->B_Print->isEnabled());   // the base leaves printing to the descendant
    ASSERT_TRUE(lista_->Imprime1->isEnabled());
    // Drops earlier messages so that the empty check at the end speaks for this print alone.
    qk::ui::ClearShownMessages();
    auto titulo = FechaPreview(lista_.get());
    lista_->Imprime1->trigger();
    // The print ran through the menu item: the listing was previewed.
    EXPECT_EQ(*titulo, "Listagem " + lista_->Caption());
    EXPECT_TRUE(qk::ui::ShownMessages().empty());
    grid->SetDataSource(nullptr);
}

// Fixture without a list of its own: each test creates the demo form, which brings its query, grid
// and update statements, and uses the connection of the base.
class DemoListaTest : public DialogDbTest {};

TEST_F(DemoListaTest, RereadingOneRowShowsTheDatabaseValues) {
    TF_DemoUnidadeMedida lista(app_.get());
    lista.FormShow();
    ASSERT_TRUE(lista.Q_Unidade.Locate("CODIGO_UNIDADE_MEDIDA", qk::Variant("KG")));
    // Changes the row through the connection, behind the open query. The check that follows still
    // finds "QUILOGRAMA", which proves that the later "QUILO" comes from the re-read and not from
    // the query itself.
    conn_->Execute("UPDATE TALVO_MAT.UNIDADE_MEDIDA SET DESCRICAO = 'QUILO' WHERE CODIGO_UNIDADE_MEDIDA = 'KG'", {});
    EXPECT_EQ(lista.Q_Unidade.FieldByName("DESCRICAO").AsString(), "QUILOGRAMA");
    // Reads the current row again by the named key field, so the query has to stand on the wanted
    // row first. The new values enter as data from the database: nothing is left pending to be
    // saved, and the query is back in browse state.
    lista.AtualizaValueFields("CODIGO_UNIDADE_MEDIDA");
    EXPECT_EQ(lista.Q_Unidade.FieldByName("DESCRICAO").AsString(), "QUILO");
    EXPECT_FALSE(lista.Q_Unidade.UpdatesPending());
    EXPECT_EQ(lista.Q_Unidade.State(), qk::db::TDataSetState::dsBrowse);
    // Position 0 means that the update statement begins with this text.
    EXPECT_EQ(lista.Upd_Unidade.ModifySQL.Text().find("UPDATE TALVO_MAT.UNIDADE_MEDIDA"), 0u);
    // A key gone from the database leaves the row as it is.
    ASSERT_TRUE(lista.Q_Unidade.Locate("CODIGO_UNIDADE_MEDIDA", qk::Variant("RL")));
    conn_->Execute("DELETE FROM TALVO_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = 'RL'", {});
    // The re-read finds no row for RL. The list keeps the old values and does not drop the row:
    // the count stays at 10 although the table now holds one unit less.
    lista.AtualizaValueFields("CODIGO_UNIDADE_MEDIDA");
    EXPECT_EQ(lista.Q_Unidade.FieldByName("DESCRICAO").AsString(), "ROLO");
    EXPECT_EQ(lista.Q_Unidade.RecordCount(), 10);
}

TEST_F(DemoListaTest, GridTitleClickCutsAtTheMarker) {
    TF_DemoUnidadeMedida lista(app_.get());
    lista.FormShow();
    // This statement already contains the markers, so a title click does not wrap it in a
    // subquery. The ordering goes straight after the ORDER BY marker, and the second click
    // replaces the first one's.
    const std::string base =
        "SELECT /*PRG# 9001*/ U.CODIGO_UNIDADE_MEDIDA, U.DESCRICAO\n  FROM TALVO_MAT.UNIDADE_MEDIDA U\n"
        "/* Clausula WHERE */\n/* Clausula ORDER BY */\n";
    ASSERT_NE(lista.DBGrid1->OnTitleClick, nullptr);
    // Columns count from 0, so index 1 is the second column, DESCRICAO. Calling the handler
    // directly has the effect of a click on its title.
    lista.DBGrid1->OnTitleClick(lista.DBGrid1->Columns(1));
    EXPECT_EQ(lista.Q_Unidade.SQL().Text(), base + "ORDER BY \"DESCRICAO\" ASC /* ORDER ASC */\n");
    EXPECT_EQ(lista.Q_Unidade.FieldByName("CODIGO_UNIDADE_MEDIDA").AsString(), "CX");   // CAIXA first
    lista.DBGrid1->OnTitleClick(lista.DBGrid1->Columns(1));
    EXPECT_EQ(lista.Q_Unidade.SQL().Text(), base + "ORDER BY \"DESCRICAO\" DESC /* ORDER DESC */\n");
    EXPECT_EQ(lista.Q_Unidade.FieldByName("CODIGO_UNIDADE_MEDIDA").AsString(), "UN");   // UNIDADE first
    EXPECT_EQ(lista.ULTIMO_ORDER_BY_Filtro, "\"DESCRICAO\"");
}

TEST_F(DemoListaTest, ScreenOpensFromTheMenuFunction) {
    // Start values that the real screen cannot give, so the checks at the end fail if the handler
    // did not run.
    int linhas = -1;
    std::string titulo;
    QuandoModal([&](QWidget* w) {
        auto* f = dynamic_cast<TF_DemoUnidadeMedida*>(w);
        ASSERT_NE(f, nullptr);
        linhas = f->DBGrid1->RowCount();
        titulo = f->DBGrid1->TitleText(1);
        // Leaving by the exit button ends the modal screen; until then AbreDemoUnidadeMedida does
        // not return.
        f->B_Sair->click();
    });
    AbreDemoUnidadeMedida(app_.get());
    EXPECT_EQ(linhas, 10);
    EXPECT_EQ(titulo, "Descrição");
}

} // namespace

namespace {

TEST_F(ListaTest, FilterDialogListsTheFieldsByTheGridCaptions) {
    // Whatever grid the list shows, the dialog offers the captions the user
    // reads on it; a column without a caption shows its field's label.
    enum class Grade { DBGrid, TableView, BandedView, None };
    struct Caso {
        const char* oque;
        Grade grade;
        const char* legendaUsuario;   // "" no caption on the column
        std::vector<std::string> campos;   // ListFieldWhere, as shown (sorted)
    } casos[] = {
        {"data grid", Grade::DBGrid, "Usuário", {"Nome do usuário", "Usuário"}},
        {"data grid, a column without title", Grade::DBGrid, "", {"Nome do usuário", "USUARIO"}},
        {"table view", Grade::TableView, "Usuário", {"Nome do usuário", "Usuário"}},
        {"banded view", Grade::BandedView, "Usuário", {"Nome do usuário", "Usuário"}},
        {"no grid: the field names", Grade::None, "", {"NOME", "USUARIO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oque);
        // Each case takes a new list because Grid, cxGridTV and cxGridBandTV would otherwise keep
        // the grid of the previous case.
        lista_ = std::make_unique<TF_EntryGrid2>(app_.get());
        lista_->MainTable = &q_;
        // The data source and the grid are local to the iteration, so the list that points to them
        // is destroyed at the end of the loop body, before they are.
        qk::db::TDataSource ds(&q_);
        qk::ui::TcxGrid cx;
        switch (c.grade) {
        case Grade::DBGrid: {
            auto* grid = new qk::ui::TDBGrid(lista_.get());
            grid->SetDataSource(&ds);
            grid->AddColumn("USUARIO", c.legendaUsuario);
            grid->AddColumn("NOME", "Nome do usuário");
            lista_->Grid = grid;
            break;
        }
        case Grade::TableView:
        case Grade::BandedView: {
            qk::ui::TcxGridDBTableView* v = nullptr;
            // Creates the view and assigns it to the list's matching field in one step, while v
            // serves the common column setup below.
            if (c.grade == Grade::TableView) v = lista_->cxGridTV = cx.CreateTableView();
            else v = lista_->cxGridBandTV = cx.CreateBandedTableView();
            // The argument order differs between the grids: a view takes the caption first and
            // then the field, TDBGrid takes the field first.
            v->AddColumn(c.legendaUsuario, "USUARIO");
            v->AddColumn("Nome do usuário", "NOME");
            v->DataController().SetDataSource(&ds);
            break;
        }
        case Grade::None: break;
        }
        q_.Close();
        lista_->FormShow();
        lista_->OnCliqueTitulo(q_, "NOME");   // the sort list starts with NOME
        std::vector<std::string> onde, ordem, ordenados;
        std::string campoDoNome;
        // The handler just copies what the three lists show and cancels, so no filter is applied
        // and the comparisons can wait until the dialog is gone.
        QuandoModal([&](QWidget* w) {
            auto* f = dynamic_cast<TF_FiltroGlobal*>(w);
            ASSERT_NE(f, nullptr);
            for (int i = 0; i < f->ListFieldWhere->count(); ++i) onde.push_back(f->ListFieldWhere->item(i)->text().toStdString());
            for (int i = 0; i < f->ListFieldOrder->count(); ++i) ordem.push_back(f->ListFieldOrder->item(i)->text().toStdString());
            for (int i = 0; i < f->ListFieldOrderSelect->count(); ++i)
                ordenados.push_back(f->ListFieldOrderSelect->item(i)->text().toStdString());
            f->B_Cancela->click();
        });
        lista_->B_FiltroClick();
        EXPECT_EQ(onde, c.campos);
        const std::string nome = c.grade == Grade::None ? "NOME" : "Nome do usuário";
        EXPECT_EQ(ordenados, std::vector<std::string>{nome});
        // The field already in the sort list must not be offered again, so exactly the other one
        // remains. For the first case campos[0] is "Nome do usuário", the sorted one, and
        // "Usuário" is left.
        EXPECT_EQ(ordem, std::vector<std::string>{c.campos[0] == nome ? c.campos[1] : c.campos[0]});
        if (c.grade == Grade::DBGrid) lista_->Grid->SetDataSource(nullptr);
        lista_.reset();
    }
}

TEST_F(DemoListaTest, FilterByCaptionsAndTheListShowsItIsFiltered) {
    TF_DemoUnidadeMedida lista(app_.get());
    lista.FormShow();
    EXPECT_TRUE(lista.L_FiltroAtivo->isHidden());
    EXPECT_FALSE(lista.FiltroAtivo());
    // The user picks "Descrição", types "QUILO" in the "Iniciado por" box and
    // sorts by "Código", descending; the statement carries the field names.
    std::vector<std::string> caixas;
    // Answers the input box in place of the user and records its caption. It refers to a local
    // vector, so it is removed again as soon as the dialog is done.
    qk::ui::SetInputBoxAnswerer([&](const std::string& caption, const std::string&, std::string& v) {
        caixas.push_back(caption);
        v = "QUILO";
        return true;
    });
    QuandoModal([](QWidget* w) {
        auto* f = dynamic_cast<TF_FiltroGlobal*>(w);
        ASSERT_NE(f, nullptr);
        auto itens = f->ListFieldWhere->findItems("Descrição", Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        f->ListFieldWhere->setCurrentItem(itens[0]);
        f->B_IniciadoPor->click();
        auto codigo = f->ListFieldOrder->findItems("Código", Qt::MatchExactly);
        ASSERT_EQ(codigo.size(), 1);
        f->ListFieldOrder->setCurrentItem(codigo[0]);
        f->CheckBoxDecrescente->setChecked(true);
        f->B_adiciona->click();
        ASSERT_EQ(f->ListFieldOrderSelect->count(), 1);
        // The dialog shows the caption with the direction, while the list further down has to
        // remember the field name: "Código desc" becomes CODIGO_UNIDADE_MEDIDA desc.
        EXPECT_EQ(f->ListFieldOrderSelect->item(0)->text().toStdString(), "Código desc");
        f->B_OK->click();
    });
    lista.B_FiltroClick();
    qk::ui::SetInputBoxAnswerer({});
    EXPECT_EQ(caixas, std::vector<std::string>{"Iniciado por"});
    // The caption "Descrição" has been turned into the field name, and the typed text into a
    // prefix pattern. The fragment begins with a space, which the label above the grid leaves out.
    EXPECT_EQ(lista.GetCriterioFiltro(), " \"DESCRICAO\" like 'QUILO%'");
    EXPECT_EQ(lista.ULTIMO_ORDER_BY_Filtro, "\"CODIGO_UNIDADE_MEDIDA desc\"");
    EXPECT_EQ(lista.Q_Unidade.RecordCount(), 1);
    EXPECT_EQ(lista.Q_Unidade.FieldByName("CODIGO_UNIDADE_MEDIDA").AsString(), "KG");
    // Above the grid, while the rows are filtered.
    EXPECT_TRUE(lista.FiltroAtivo());
    EXPECT_FALSE(lista.L_FiltroAtivo->isHidden());
    EXPECT_EQ(lista.L_FiltroAtivo->text().toStdString(), "Filtro ativo: \"DESCRICAO\" like 'QUILO%'");
    // The user clears the criterion: all rows, no indication.
    QuandoModal([](QWidget* w) {
        auto* f = dynamic_cast<TF_FiltroGlobal*>(w);
        ASSERT_NE(f, nullptr);
        // Confirming an empty criterion removes the filter, whereas closing with cancel would keep
        // it.
        f->B_Limpar->click();
        f->B_OK->click();
    });
    lista.B_FiltroClick();
    EXPECT_EQ(lista.Q_Unidade.RecordCount(), 10);
    EXPECT_FALSE(lista.FiltroAtivo());
    EXPECT_TRUE(lista.L_FiltroAtivo->isHidden());
    // A condition applied from code shows as well.
    lista.AplicaFiltro("CODIGO_UNIDADE_MEDIDA = 'UN'");
    EXPECT_EQ(lista.Q_Unidade.RecordCount(), 1);
    EXPECT_FALSE(lista.L_FiltroAtivo->isHidden());
    EXPECT_EQ(lista.L_FiltroAtivo->text().toStdString(), "Filtro ativo: CODIGO_UNIDADE_MEDIDA = 'UN'");
}

} // namespace
