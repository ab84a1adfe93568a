/*
 * Tests the plain grid and the cx grid against a live dataset, in both directions: moving, editing
 * or reopening the dataset must show in the grid, and selecting, typing or clicking in the grid
 * must move or change the dataset. The fixture's query gives four materials, coded 10 to 40, and
 * tests that need more rows make a numbered table. Three ways of counting meet here: RecNo starts
 * at 1, record indexes start at 0 in dataset order, and row indexes start at 0 in the order shown
 * after filtering and sorting. Column positions differ likewise between shown columns and all
 * columns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <fstream>

#include "platform/core/errors.h"
#include "platform/db/fields.h"
#include "platform/ui/control_kinds.h"
#include "platform/ui/cx_grid.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/translation.h"
#include "tests/support/test_dir.h"
#include "tests/ui/ui_db_fixture.h"

using namespace qk;
using namespace qk::ui;

namespace {

// The query names its columns and orders by CODIGO, which fixes the records the tests count on:
// PARAFUSO, ARRUELA, PORCA and BROCA at indexes 0 to 3. Numbers adds a larger table, and Column
// reads a shown column from top to bottom, so a whole sort order can be compared at once.
class Grids : public qk::ui::testing::UiDbQueryFixture {
protected:
    Grids() : UiDbQueryFixture("SELECT CODIGO, NOME, ATIVO, TIPO, SEL FROM MATERIAL ORDER BY CODIGO") {}
    // n rows numbered 1..n in a table of their own.
    std::unique_ptr<db::TQuery> Numbers(int n) {
        // The table is created unconditionally, so a test calls this once per database.
        conn->ExecNative("CREATE TABLE NUMEROS (N NUMBER(10), EMPRESA NUMBER(4))");
        // The recursion starts at 1 and adds a row while x < n: for n = 3 it yields 1, 2 and 3.
        // The starting row is always there, so n has to be at least 1. EMPRESA is 1 on each row.
        conn->ExecNative("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " + std::to_string(n) +
                         ") INSERT INTO NUMEROS SELECT x, 1 FROM c");
        return NewQuery("SELECT N, EMPRESA FROM NUMEROS ORDER BY N");
    }
    std::vector<std::string> Column(const TcxGridDBTableView* v, int shownColumn) {
        std::vector<std::string> out;
        for (int r = 0; r < v->RowCount(); ++r) out.push_back(v->CellText(r, shownColumn));
        return out;
    }
};

} // namespace

// ---------------------------------------------------------------- plain grid

TEST_F(Grids, DbGridShowsListedColumnsAndFollowsTheDataSet) {
    TDBGrid grid(form);
    grid.AddColumn("CODIGO", "Código");
    grid.AddColumn("NOME", "Nome");
    grid.AddColumn("TIPO");
    grid.SetDataSource(ds.get());
    ASSERT_EQ(grid.RowCount(), 4);
    ASSERT_EQ(grid.ShownColumnCount(), 3);
    EXPECT_EQ(grid.TitleText(0), "Código");
    EXPECT_EQ(grid.TitleText(2), "TIPO");    // no title: the field's label
    EXPECT_EQ(grid.CellText(1, 1), "ARRUELA");
    EXPECT_EQ(grid.CellText(3, 0), "40");
    EXPECT_EQ(grid.CurrentRow(), 0);

    // Two steps from row 0 lead to row 2. The grid follows without being told.
    q->Next();
    q->Next();
    EXPECT_EQ(grid.CurrentRow(), 2);
    // The other direction: row 3, counted from 0, is record number 4, counted from 1.
    grid.SelectRow(3);
    EXPECT_EQ(q->RecNo(), 4);
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "BROCA");
    EXPECT_EQ(q->State(), db::TDataSetState::dsBrowse);   // reading the rows left no trace
}

TEST_F(Grids, DbGridWithoutColumnsShowsTheVisibleFieldsAndLeavesHiddenColumnsOut) {
    TDBGrid grid(form);
    grid.SetDataSource(ds.get());
    // With no columns added, the five fields of the query supply them.
    EXPECT_EQ(grid.ShownColumnCount(), 5);
    // A field hidden after opening leaves the grid when the columns are laid out again.
    q->FieldByName("TIPO").Visible = false;
    grid.ColumnsChanged();
    EXPECT_EQ(grid.ShownColumnCount(), 4);
    // The index counts shown columns, so 1 is NOME, the second field still visible.
    grid.SetSelectedIndex(1);
    ASSERT_NE(grid.SelectedField(), nullptr);
    EXPECT_EQ(grid.SelectedField()->FieldName(), "NOME");
    // Once columns are listed, they replace the fields as the source of the layout. Two are listed
    // and one of them is hidden, which leaves a single shown column.
    grid.AddColumn("CODIGO");
    grid.AddColumn("NOME").Visible = false;
    grid.ColumnsChanged();
    ASSERT_EQ(grid.ShownColumnCount(), 1);
    EXPECT_EQ(grid.ShownColumn(0).FieldName, "CODIGO");
}

TEST_F(Grids, DbGridStepsColumnsForTheEnterRule) {
    TDBGrid grid(form);
    grid.AddColumn("CODIGO");
    grid.AddColumn("NOME");
    grid.AddColumn("TIPO");
    grid.SetDataSource(ds.get());
    EXPECT_EQ(KindOfControl(&grid), TControlKind::DataGrid);
    // The steps go through the TDataGridColumns interface, so that code which knows no concrete
    // grid class can move from column to column. The check on currentIndex proves that Qt's own
    // cursor moves along with it.
    TDataGridColumns& cols = grid;
    EXPECT_EQ(cols.FieldCount(), 3);
    EXPECT_EQ(cols.SelectedIndex(), 0);
    cols.SetSelectedIndex(cols.SelectedIndex() + 1);
    EXPECT_EQ(cols.SelectedIndex(), 1);
    EXPECT_EQ(grid.currentIndex().column(), 1);
    cols.SetSelectedIndex(2);
    EXPECT_EQ(cols.SelectedIndex(), 2);
    // The selected column stays when the record changes.
    q->Next();
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(cols.SelectedIndex(), 2);
}

TEST_F(Grids, DbGridTitleClickAndRefreshAfterReopen) {
    TDBGrid grid(form);
    grid.AddColumn("CODIGO", "Código");
    grid.AddColumn("NOME", "Nome");
    grid.SetDataSource(ds.get());
    std::string clicked;
    grid.OnTitleClick = [&](TColumn& c) { clicked = c.FieldName; };
    // Emitting the header's signal stands in for a mouse click, so the grid need not be on screen.
    // Section 1 is the second column, NOME.
    emit grid.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(clicked, "NOME");

    // The grid is never called between closing and reopening; it has to notice both by itself.
    // TIPO = 'M' leaves three rows, which by name are BROCA, PARAFUSO and PORCA.
    q->Close();
    EXPECT_EQ(grid.RowCount(), 0);
    q->SQL().SetText("SELECT CODIGO, NOME FROM MATERIAL WHERE TIPO = 'M' ORDER BY NOME");
    q->Open();
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.CellText(0, 1), "BROCA");
}

TEST_F(Grids, DbGridEditsCellsOnlyWhenNotReadOnly) {
    TDBGrid grid(form);
    grid.AddColumn("NOME");
    grid.SetDataSource(ds.get());
    const QModelIndex idx = grid.model()->index(1, 0);
    EXPECT_FALSE(grid.model()->flags(idx) & Qt::ItemIsEditable);
    grid.SetReadOnly(false);
    ASSERT_TRUE(grid.model()->flags(idx) & Qt::ItemIsEditable);
    // Writing to row 1 first moves the dataset to that record, number 2, and puts it into edit
    // state. The change stays pending until Post.
    ASSERT_TRUE(grid.model()->setData(idx, QString("ARRUELA LISA"), Qt::EditRole));
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_EQ(q->State(), db::TDataSetState::dsEdit);
    q->Post();
    EXPECT_EQ(grid.CellText(1, 0), "ARRUELA LISA");
}

// ---------------------------------------------------------------- DevExpress-like grid

TEST_F(Grids, CxGridLeavesHiddenColumnsOutAndMarksItsSite) {
    TcxGrid grid(form);
    auto* v = grid.CreateTableView();
    // The data source is set before the columns exist, while other tests set it afterwards; both
    // orders have to work.
    v->DataController().SetDataSource(ds.get());
    v->AddColumn("Código", "CODIGO");
    v->AddColumn("Descrição", "NOME")->SetHeaderAlignmentHorz(Qt::AlignHCenter);
    v->AddColumn("", "TIPO")->SetVisible(false);
    ASSERT_EQ(v->ShownColumnCount(), 2);
    EXPECT_EQ(grid.Site()->model()->columnCount(), 2);
    EXPECT_EQ(v->HeaderText(1), "Descrição");
    EXPECT_EQ(grid.Site()->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter));
    EXPECT_EQ(v->RowCount(), 4);
    EXPECT_EQ(v->CellText(2, 1), "PORCA");
    // The hidden column still reads its field.
    EXPECT_EQ(v->DataController().Values(1, 2).AsString(), "S");
    EXPECT_EQ(KindOfControl(grid.Site()), TControlKind::CxGridSite);
    // The viewport is the inner widget on which Qt paints the cells and which gets the mouse
    // events, so it must be recognised as part of the grid too.
    EXPECT_EQ(KindOfControl(grid.Site()->viewport()), TControlKind::CxGridSite);
}

TEST_F(Grids, CxGridFocusFollowsTheDataSetAndMovesIt) {
    TcxGrid grid(form);
    auto* v = grid.CreateTableView();
    v->AddColumn("Código", "CODIGO");
    v->AddColumn("Nome", "NOME");
    v->DataController().SetDataSource(ds.get());
    std::vector<std::pair<int, int>> focus;
    // Hooked up after the data source, so the list holds only the moves made below.
    v->OnFocusedRecordChanged = [&](int prev, int now) { focus.emplace_back(prev, now); };
    EXPECT_EQ(v->DataController().FocusedRecordIndex(), 0);
    q->Last();
    EXPECT_EQ(v->DataController().FocusedRecordIndex(), 3);
    EXPECT_EQ(grid.Site()->currentIndex().row(), 3);
    // A jump from the first record to the last is reported as one change, 0 to 3, not as one per
    // record passed.
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0], std::make_pair(0, 3));

    grid.Site()->setCurrentIndex(grid.Site()->model()->index(1, 0));   // as a click on the second row
    EXPECT_EQ(q->RecNo(), 2);
    v->Controller().SetFocusedRecordIndex(2);
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "PORCA");
}

TEST_F(Grids, CxGridRecordFilterHidesRows) {
    TcxGrid grid(form);
    auto* v = grid.CreateTableView();
    v->AddColumn("Código", "CODIGO");
    v->AddColumn("Nome", "NOME");
    v->DataController().SetDataSource(ds.get());
    // Records 0 and 2 (PARAFUSO, PORCA) have TIPO 'M' and ATIVO 'S'.
    v->DataController().Filter = [v](int record) {
        return v->DataController().FieldValue(record, "ATIVO").AsString() == "S";
    };
    v->DataController().Refilter();
    ASSERT_EQ(v->RowCount(), 2);
    EXPECT_EQ(v->DataController().RecordCount(), 4);
    EXPECT_EQ(v->CellText(0, 1), "PARAFUSO");
    EXPECT_EQ(v->CellText(1, 1), "PORCA");
    // Rows 0 and 1 now stand for records 0 and 2. Record 1 is filtered out and so has no row,
    // which is reported as -1.
    EXPECT_EQ(v->DataController().RecordToRow(1), -1);
    EXPECT_EQ(v->DataController().RowToRecord(1), 2);

    // The handler style of filter, limiting by record index, as the paged list does.
    v->DataController().Filter = nullptr;
    v->DataController().OnFilterRecord = [](int record, bool& accept) { accept = record <= 2; };
    v->DataController().Refilter();
    EXPECT_EQ(v->RowCount(), 3);
    // Switching the filter off shows all four records but keeps the handler: switching it on again
    // brings back records 0 to 2 without setting anything anew.
    v->DataController().SetFilterActive(false);
    EXPECT_EQ(v->RowCount(), 4);
    v->DataController().SetFilterActive(true);
    EXPECT_EQ(v->RowCount(), 3);
}

TEST_F(Grids, CxGridHeaderClickSortsClientSideAndToggles) {
    TcxGrid grid(form);
    auto* v = grid.CreateTableView();
    v->AddColumn("Código", "CODIGO");
    auto* nome = v->AddColumn("Nome", "NOME");
    v->DataController().SetDataSource(ds.get());
    std::vector<std::string> events;
    v->OnColumnHeaderClick = [&](TcxGridDBColumn& c) { events.push_back("click " + c.FieldName()); };
    v->DataController().OnSortingChanged = [&] { events.push_back("sorted"); };
    int opens = 0;
    // Set once the dataset is already open, so a count above zero could only come from sorting
    // that ran the query again.
    q->AfterOpen = [&](db::TDataSet&) { ++opens; };

    emit grid.Site()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(nome->SortOrder(), TcxDataSortOrder::soAscending);
    EXPECT_EQ(Column(v, 1), (std::vector<std::string>{"ARRUELA", "BROCA", "PARAFUSO", "PORCA"}));
    // ClickHeader has to take the same path as the header's signal above. The second click on the
    // same column turns the order round, and each click is reported before the sorting it causes.
    v->ClickHeader(nome);
    EXPECT_EQ(nome->SortOrder(), TcxDataSortOrder::soDescending);
    EXPECT_EQ(Column(v, 1), (std::vector<std::string>{"PORCA", "PARAFUSO", "BROCA", "ARRUELA"}));
    EXPECT_EQ(events, (std::vector<std::string>{"click NOME", "sorted", "click NOME", "sorted"}));
    EXPECT_EQ(opens, 0);   // sorting happens over the rows already read

    // The dataset keeps its order; focusing the first row of the sorted view goes to PORCA.
    v->Controller().SetFocusedRowIndex(0);
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "PORCA");
    EXPECT_EQ(q->RecNo(), 3);

    // Numbers sort by value: 10 < 20 < 30 < 40 ascending, whatever their text.
    v->DataController().SortBy(0, TcxDataSortOrder::soDescending);
    EXPECT_EQ(Column(v, 0), (std::vector<std::string>{"40", "30", "20", "10"}));
    // Without sorting the rows return to the dataset's own order, given by ORDER BY CODIGO.
    v->DataController().ClearSorting();
    EXPECT_EQ(Column(v, 0), (std::vector<std::string>{"10", "20", "30", "40"}));
}

TEST_F(Grids, CxGridFooterCountUsesTheMask) {
    auto numbers = Numbers(1234);
    // The declaration order matters: locals are destroyed in reverse, so the grid goes first, then
    // the data source, then the query they both depend on.
    db::TDataSource src(numbers.get());
    numbers->Open();
    TcxGrid grid(form);
    auto* v = grid.CreateTableView();
    auto* empresa = v->AddColumn("Empresa", "EMPRESA");
    v->AddColumn("N", "N");
    empresa->SetFooterSummary(TcxSummaryKind::skCount, "Total:,0");
    v->SetFooter(true);
    v->DataController().SetDataSource(&src);
    EXPECT_EQ(v->FooterSummaryText(empresa), "Total:1.234");   // pt-BR thousands separator

    // Twelve rows through the record filter.
    v->DataController().Filter = [](int record) { return record < 12; };
    v->DataController().Refilter();
    EXPECT_EQ(v->FooterSummaryText(empresa), "Total:12");

    // Columns counts in the order of creation, so 1 is the N column. Its summaries cover the
    // filtered rows only: over all 1234 rows the sum would be 761995, not 78.
    auto* n = v->Columns(1);
    n->SetFooterSummary(TcxSummaryKind::skSum, ",0");
    EXPECT_EQ(v->FooterSummaryText(n), "78");   // 1 + 2 + … + 12 = 12 × 13 / 2
    n->SetFooterSummary(TcxSummaryKind::skMax, "0");
    EXPECT_EQ(v->FooterSummaryText(n), "12");
}

TEST_F(Grids, CxGridTopRecordEventFiresWhenScrolling) {
    auto numbers = Numbers(100);
    db::TDataSource src(numbers.get());
    numbers->Open();
    // This grid has no parent, so it is a window of its own and can be shown without the form.
    TcxGrid grid;
    auto* v = grid.CreateTableView();
    v->AddColumn("N", "N");
    v->DataController().SetDataSource(&src);
    // The size and the processed events give the view a real layout. Until then the number of
    // visible rows and the scroll range mean nothing.
    grid.resize(300, 240);
    grid.show();
    QApplication::processEvents();
    std::vector<int> tops;
    v->OnTopRecordIndexChanged = [&] { tops.push_back(v->Controller().TopRecordIndex()); };
    EXPECT_EQ(v->Controller().TopRecordIndex(), 0);
    const int visible = v->Controller().VisibleRowCount();
    // Guards the test's own premise: if all 100 rows fitted, there would be nothing to scroll.
    ASSERT_GT(visible, 1);
    ASSERT_LT(visible, 100);

    // The scroll bar counts whole rows, so the value 10 puts record 10 at the top.
    grid.Site()->verticalScrollBar()->setValue(10);
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_EQ(tops[0], 10);
    grid.Site()->verticalScrollBar()->setValue(10);   // no change, no event
    EXPECT_EQ(tops.size(), 1u);

    // Scrolled to the end: the last row has come into view.
    grid.Site()->verticalScrollBar()->setValue(grid.Site()->verticalScrollBar()->maximum());
    ASSERT_EQ(tops.size(), 2u);
    // At the end the top record is the count less the visible rows: with 8 visible it would be 100
    // - 8 = 92.
    EXPECT_EQ(v->Controller().TopRecordIndex(), v->DataController().RecordCount() - v->Controller().VisibleRowCount());
    grid.hide();
}

TEST_F(Grids, CxGridPagesFromTheTopRecordEvent) {
    // The paged list: the statement returns page × 10 rows; reaching the last
    // fetched row opens the next page and keeps the focused record.
    auto numbers = Numbers(35);
    numbers->SQL().SetText("SELECT N FROM NUMEROS WHERE N <= :LIMITE ORDER BY N");
    int page = 1;
    // The parameter needs its value before Open; page 1 asks for N up to 10.
    numbers->ParamByName("LIMITE").SetValue(Variant(page * 10));
    db::TDataSource src(numbers.get());
    numbers->Open();
    TcxGrid grid(form);
    auto* v = grid.CreateTableView();
    v->AddColumn("N", "N");
    v->DataController().SetDataSource(&src);
    form->resize(300, 160);
    grid.resize(300, 160);
    form->show();
    QApplication::processEvents();
    v->OnTopRecordIndexChanged = [&] {
        auto& c = v->Controller();
        // True only when the last fetched row is in view. With 4 visible rows that is a top record
        // of 10 - 4 = 6; after the next page it would be 20 - 4 = 16, so the reload does not set
        // off another one.
        if (c.TopRecordIndex() != v->DataController().RecordCount() - c.VisibleRowCount()) return;
        // Read before Close, because the reload would otherwise lose the position. It can be
        // restored by index since a larger limit only adds rows at the end.
        const int focused = v->DataController().FocusedRecordIndex();
        ++page;
        numbers->Close();
        numbers->ParamByName("LIMITE").SetValue(Variant(page * 10));
        numbers->Open();
        v->DataController().SetFocusedRecordIndex(focused);
    };
    ASSERT_EQ(v->DataController().RecordCount(), 10);
    v->Controller().SetFocusedRecordIndex(9);   // to the last row: the view scrolls to it
    EXPECT_EQ(page, 2);
    EXPECT_EQ(v->DataController().RecordCount(), 20);
    EXPECT_EQ(v->DataController().FocusedRecordIndex(), 9);
    // The dataset stands on the focused record too: index 9 holds N = 10.
    EXPECT_EQ(numbers->FieldByName("N").AsInteger(), 10);
    // An exception inside an event handler would be caught and collected rather than fail the test
    // by itself, so the list of errors is checked here.
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(boxes.empty());
    form->hide();
}

TEST_F(Grids, CxGridCustomDrawColoursRowsByTheirValues) {
    TcxGrid grid(form);
    auto* v = grid.CreateTableView();
    v->AddColumn("Nome", "NOME");
    v->AddColumn("", "ATIVO")->SetVisible(false);
    v->DataController().SetDataSource(ds.get());
    // The hexadecimal value in the note holds blue, green and red in that order: 6A is 106, 24 is
    // 36 and 0A is 10, hence the reversed arguments.
    const QColor selectedBack = QColor::fromRgb(10, 36, 106);   // $006A240A
    v->OnCustomDrawCell = [&](TcxCustomDrawCellInfo& info) {
        // Selection is tested first so that its colours win over those chosen by value. Below it,
        // anything other than "S" turns red, which includes a null, since its text is not "S".
        if (info.Selected) {
            info.Color = selectedBack;
            info.TextColor = Qt::white;
        } else if (v->DataController().FieldValue(info.RecordIndex, "ATIVO").AsString() != "S") {
            info.TextColor = Qt::red;
        } else {
            info.TextColor = Qt::black;
        }
    };
    EXPECT_EQ(v->CellDrawInfo(0, 0).Color, selectedBack);     // focused row
    EXPECT_EQ(v->CellDrawInfo(0, 0).TextColor, QColor(Qt::white));
    EXPECT_EQ(v->CellDrawInfo(1, 0).TextColor, QColor(Qt::red));    // ARRUELA, 'N'
    EXPECT_EQ(v->CellDrawInfo(2, 0).TextColor, QColor(Qt::black));  // PORCA, 'S'
    EXPECT_EQ(v->CellDrawInfo(3, 0).TextColor, QColor(Qt::red));    // BROCA, null
    EXPECT_EQ(v->CellDrawInfo(2, 0).Text, "PORCA");
}

TEST_F(Grids, CxGridCheckColumnBoundToAFieldAndUnbound) {
    // With cached updates a post goes to the cache, so ticking a box can post at once.
    q->SetCachedUpdates(true);
    TcxGrid grid(form);
    auto* v = grid.CreateTableView();
    auto* sel = v->AddColumn("", "SEL");
    // The first text is the checked value and the second the unchecked one; they are what gets
    // written to the field.
    sel->SetCheckBox("1", "0");
    sel->SetEditing(true);
    auto* mark = v->AddColumn("", "");
    mark->SetCheckBox("S", "N");
    mark->SetEditing(true);
    v->AddColumn("Nome", "NOME");
    v->DataController().SetDataSource(ds.get());

    const QModelIndex cell = grid.Site()->model()->index(2, 0);
    EXPECT_TRUE(grid.Site()->model()->flags(cell) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(grid.Site()->model()->data(cell, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The write moves the dataset to record 3, sets SEL to 1 and posts. A text cell, by contrast,
    // leaves the dataset in edit state.
    ASSERT_TRUE(grid.Site()->model()->setData(cell, int(Qt::Checked), Qt::CheckStateRole));   // a click in the box
    EXPECT_EQ(q->RecNo(), 3);
    EXPECT_EQ(q->State(), db::TDataSetState::dsBrowse);   // posted to the cache at once
    EXPECT_EQ(q->FieldByName("SEL").AsInteger(), 1);
    EXPECT_TRUE(v->Checked(2, sel));
    v->ToggleCheck(2, sel);
    EXPECT_EQ(q->FieldByName("SEL").AsInteger(), 0);

    // Only record 1 is marked. Reading back gives the texts passed to SetCheckBox: "S" for record
    // 1 and "N" for record 0, which was never set.
    v->SetChecked(1, mark, true);
    EXPECT_TRUE(v->Checked(1, mark));
    EXPECT_FALSE(v->Checked(0, mark));
    EXPECT_EQ(v->DataController().Values(1, mark->Index()).AsString(), "S");
    EXPECT_EQ(v->DataController().Values(0, mark->Index()).AsString(), "N");
}

TEST_F(Grids, CxGridNoDataTextComesFromTheLocalizer) {
    TcxGrid grid(form);
    auto* v = grid.CreateTableView();
    v->AddColumn("Nome", "NOME");
    EXPECT_EQ(v->NoDataText(), "<No data to display>");
    const qk::testing::TestDir dir;
    const std::string path = dir.File("grids_traducao.ini");
    {
        // The inner block closes the stream, so the whole file is written before the localizer
        // reads it.
        std::ofstream f(path, std::ios::binary);
        // \xEA is a single byte, the ê of the Windows Latin code page, so the section name is not
        // UTF-8. The escape ends there because the following s is no hexadecimal digit.
        f << "[English]\nscxGridNoDataInfoText=<No data to display>\n"
             "[Portugu\xEAs]\nscxGridNoDataInfoText=<Nenhum registro>\n";
    }
    TcxLocalizer loc;
    loc.LoadFromFile(path);
    // Languages count from 0 in file order, so 1 is the second section.
    loc.SetLanguageIndex(1);
    loc.SetActive(true);
    SetGridLocalizer(&loc);
    EXPECT_EQ(v->NoDataText(), "<Nenhum registro>");
    loc.SetActive(false);
    EXPECT_EQ(v->NoDataText(), "<No data to display>");
    // The grids hold a pointer to the local loc, so it has to be withdrawn before loc goes out of
    // scope. The checks above are EXPECTs, which do not leave the function, so this line is
    // reached even when one fails.
    SetGridLocalizer(nullptr);
}

TEST_F(Grids, BandedViewGroupsColumnsUnderTheirBands) {
    TcxGrid grid(form);
    auto* v = grid.CreateBandedTableView();
    // AddBand returns the band's index, and columns added afterwards join the latest band. Tipo
    // and Ativo therefore both start in the second one.
    const int main = v->AddBand("");
    v->AddColumn("Código", "CODIGO");
    auto* nome = v->AddColumn("Material", "NOME");
    const int sugestao = v->AddBand("Sugestão");
    v->AddColumn("Tipo", "TIPO");
    // A column moved to the first band comes before the second band's columns.
    auto* ativo = v->AddColumn("Ativo", "ATIVO");
    ativo->SetBandIndex(main);
    v->DataController().SetDataSource(ds.get());
    ASSERT_EQ(v->BandCount(), 2);
    EXPECT_EQ(v->BandCaption(sugestao), "Sugestão");
    // A span is the first shown column and the number of columns: Código, Material and Ativo make
    // (0, 3), and Tipo follows as (3, 1). Hiding Material below shrinks the first span to (0, 2).
    EXPECT_EQ(v->BandSpan(main), std::make_pair(0, 3));
    EXPECT_EQ(v->BandSpan(sugestao), std::make_pair(3, 1));
    EXPECT_EQ(v->ShownColumn(2), ativo);
    EXPECT_EQ(v->HeaderText(3), "Tipo");
    nome->SetVisible(false);
    EXPECT_EQ(v->BandSpan(main), std::make_pair(0, 2));
    // isVisibleTo asks whether the panel would show if the grid did, so no window has to be on
    // screen.
    EXPECT_TRUE(grid.BandPanel()->isVisibleTo(&grid));
}

TEST_F(Grids, CxGridKeepsRowsInStepWithEditsAndDeletes) {
    q->SetCachedUpdates(true);
    TcxGrid grid(form);
    auto* v = grid.CreateTableView();
    v->AddColumn("Nome", "NOME");
    v->DataController().SetDataSource(ds.get());
    q->Next();
    q->Edit();
    q->FieldByName("NOME").SetAsString("ARRUELA 2");
    EXPECT_EQ(v->CellText(1, 0), "ARRUELA 2");   // the edit buffer shows while editing
    q->Post();
    EXPECT_EQ(v->CellText(1, 0), "ARRUELA 2");
    // The new row counts as soon as Append is called, before anything is posted, which makes five.
    q->Append();
    EXPECT_EQ(v->RowCount(), 5);
    q->FieldByName("NOME").SetAsString("PINO");
    q->Post();
    EXPECT_EQ(v->CellText(4, 0), "PINO");
    EXPECT_EQ(v->DataController().FocusedRecordIndex(), 4);
    q->First();
    // Deleting PARAFUSO moves the remaining rows up, so the edited ARRUELA 2 becomes row 0.
    q->Delete();
    EXPECT_EQ(v->RowCount(), 4);
    EXPECT_EQ(v->CellText(0, 0), "ARRUELA 2");
}

TEST_F(Grids, CxGridKeyAndDoubleClickEventsRunUnderTheGuard) {
    auto* lay = new QVBoxLayout(form);
    auto* grid = new TcxGrid(form);
    lay->addWidget(grid);
    auto* v = grid->CreateTableView();
    v->AddColumn("Nome", "NOME");
    v->DataController().SetDataSource(ds.get());
    std::vector<int> keys;
    // The key comes by reference, and setting it to 0 consumes it. Down therefore leaves the
    // dataset on record 1, while Ctrl+End passes through.
    v->OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        if (key == Qt::Key_Down) key = 0;   // consumed: the grid does not move
    };
    int dbl = 0;
    v->OnDblClick = [&] {
        ++dbl;
        // Thrown on purpose: the error has to end up in the fixture's list instead of escaping
        // through Qt's event loop, which does not support that.
        throw qk::Exception("Falha no duplo clique");
    };
    form->resize(300, 200);
    form->show();
    QApplication::processEvents();
    QTest::keyClick(grid->Site(), Qt::Key_Down);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys[0], int(Qt::Key_Down));
    EXPECT_EQ(q->RecNo(), 1);
    QTest::keyClick(grid->Site(), Qt::Key_End, Qt::ControlModifier);   // not consumed: the grid goes to the last row
    EXPECT_EQ(q->RecNo(), 4);

    // visualRect answers in viewport coordinates, so the double click is sent to the viewport. It
    // moves the dataset to record 2 as well as raising the event.
    const QRect cell = grid->Site()->visualRect(grid->Site()->model()->index(1, 0));
    QTest::mouseDClick(grid->Site()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(q->RecNo(), 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Falha no duplo clique");
    form->hide();
}

TEST_F(Grids, CxGridMultiSelectionAndCellEditing) {
    // A query of its own, because the fixture's does not select DATA.
    auto dates = NewQuery("SELECT CODIGO, NOME, DATA FROM MATERIAL ORDER BY CODIGO");
    db::TDataSource src(dates.get());
    dates->Open();
    TcxGrid grid(form);
    auto* v = grid.CreateTableView();
    v->AddColumn("Código", "CODIGO");
    auto* nome = v->AddColumn("Nome", "NOME");
    v->AddColumn("Data", "DATA");
    v->DataController().SetDataSource(&src);
    EXPECT_EQ(v->CellText(0, 2), "07/03/2024");   // a date without time shows the date alone
    EXPECT_EQ(v->CellText(1, 2), "");

    v->SetMultiSelect(true);
    v->Controller().SelectAll();
    EXPECT_EQ(v->Controller().SelectedRecordCount(), 4);
    EXPECT_TRUE(v->CellDrawInfo(3, 0).Selected);
    v->Controller().ClearSelection();
    EXPECT_EQ(v->Controller().SelectedRecordCount(), 0);
    // In multi-selection the focused row is not selected by that alone: after clearing, even row 0
    // is drawn as unselected.
    EXPECT_FALSE(v->CellDrawInfo(0, 0).Selected);

    // Cells are read-only unless the view and the column allow editing.
    const QModelIndex cell = grid.Site()->model()->index(2, 1);
    EXPECT_FALSE(grid.Site()->model()->flags(cell) & Qt::ItemIsEditable);
    v->SetEditing(true);
    nome->SetEditing(true);
    ASSERT_TRUE(grid.Site()->model()->flags(cell) & Qt::ItemIsEditable);
    // The edit lands on record 3 and stays open until Post, as in the plain grid.
    ASSERT_TRUE(grid.Site()->model()->setData(cell, QString("PORCA M10"), Qt::EditRole));
    EXPECT_EQ(dates->RecNo(), 3);
    EXPECT_EQ(dates->State(), db::TDataSetState::dsEdit);
    dates->Post();
    EXPECT_EQ(v->CellText(2, 1), "PORCA M10");
}
