// The list of the accounting inconsistencies: its statement and report, and
// the error dialog showing it for an error of the online accounting.
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "frame/u_erro.h"
#include "framework/processar_contabilizacao_inconsistencia.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/report/report.h"
#include "platform/ui/cx_grid.h"
#include "tests/frame/erro_test_support.h"

using namespace qk::framework;
using qk::frame::F_Erro;
using qk::frame::SqlGravaInconsistencia;
using qk::testing::ErroDialogoTest;
using qk::testing::QuandoModal;

namespace {

// The error dialog as the library's start-up leaves it: its accounting
// errors listed in this module's form.
class ListaInconsistenciasTest : public ErroDialogoTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the handler is attached to the dialog behind F_Erro
        // and that must exist by then.
        ErroDialogoTest::SetUp();
        F_Erro->OnListaInconsistencias = MostraInconsistenciasContabeis;
    }
};

// Two sessions each hold inconsistencies, and an accounting error is translated in one of them.
// Its own rows must be written, listed and then cleared, while the other session's row is neither
// shown nor deleted.
TEST_F(ListaInconsistenciasTest, ErroContabilListaAsInconsistenciasDaSessaoELimpa) {
    const qk::TDateTime d1 = 46000, d2 = 46001;   // 09/12/2025 and 10/12/2025
    // The later day is registered first, so the grid's order can come only from the sorting and
    // not from the insertion. These rows are pending and not yet in the table, so the translation
    // has to write them before the list opens.
    qk::embedded_db::RegistraInconsistencia(*conn_, Inc(77, "NFE", "000123", "Conta contábil não encontrada", d2));
    qk::embedded_db::RegistraInconsistencia(*conn_, Inc(55, "CTE", "000045", "Centro de custo inativo", d1));

    // Another session with its own failed accounting, already written to its table.
    auto outra = Open();
    qk::embedded_db::RegistraInconsistencia(*outra, Inc(9, "NF", "999", "Outra sessão", d1));
    outra->Execute(SqlGravaInconsistencia(), {});
    ASSERT_EQ(LinhasInconsistencia(*outra), 1);

    // A known text in the memo reveals whether the error dialog filled in its own fields, which it
    // must not do when the list takes over.
    F_Erro->Memo1->setPlainText("anterior");
    bool mostrou = false, erroMostrou = false;
    int linhas = -1;
    std::string primeiraChave, primeiraEspecie, total, empresa, periodo, titulo;
    std::vector<std::string> titulos;
    // This has to be arranged before Translate, which does not return while the list is open
    // modally. The callback copies what it needs into locals, because the form is already gone
    // when the checks run.
    QuandoModal([&](QWidget* w) {
        auto* f = F_ProcessarContabilizacaoInconsistencia;
        mostrou = f != nullptr && w == f;
        if (f) {
            titulo = f->Caption();
            auto* v = f->cxGrid1DBTableView1;
            linhas = v->RowCount();
            primeiraChave = v->CellText(0, 2);
            primeiraEspecie = v->CellText(0, 3);
            for (int c = 0; c < v->ShownColumnCount(); ++c) titulos.push_back(v->HeaderText(c));
            total = v->FooterSummaryText(v->Columns(0));
            empresa = f->sEmpresaContabil;
            periodo = f->sPeriodoContabil;
            // Closing the form from inside the callback ends the modal loop; without this click
            // the test would hang in Translate.
            f->B_Sair->click();
        }
    });
    F_Erro->Translate(qk::EDatabaseError("ORA-20999: Erro na contabilizacao CTB_ONLINE do documento"));
    erroMostrou = F_Erro->isVisible();
    // Pending events run before the checks, so that work queued while the form closed is finished
    // by then.
    qk::testing::ProcessaEventos();

    EXPECT_TRUE(mostrou);
    EXPECT_FALSE(erroMostrou);
    EXPECT_EQ(titulo, "Inconsistências Contábeis");
    EXPECT_EQ(linhas, 2);
    // Ordered by date: the CTE of the earlier day comes first.
    EXPECT_EQ(primeiraChave, "55");
    EXPECT_EQ(primeiraEspecie, "CTE");
    EXPECT_EQ(titulos, (std::vector<std::string>{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(total, "Total:2");
    EXPECT_EQ(empresa, "TALVO ALIMENTOS LTDA");
    // Both ends of the period are the database server's current date, not the dates of the listed
    // rows.
    const std::string hoje = qk::DateToStr(conn_->ServerNow());
    EXPECT_EQ(periodo, hoje + " a " + hoje);
    // The dialog's own state is untouched on this path.
    EXPECT_TRUE(F_Erro->MensagemTecnica().empty());
    EXPECT_EQ(F_Erro->Memo1->toPlainText().toStdString(), "anterior");
    // Cleared: this session's table and pending list are empty ...
    EXPECT_EQ(LinhasInconsistencia(*conn_), 0);
    // The table and the pending list are separate stores, and both must be empty, or the next
    // accounting error would list the same rows again.
    EXPECT_EQ(qk::embedded_db::InconsistenciasPendentes(*conn_), 0u);
    // ... and the other session keeps its rows.
    EXPECT_EQ(LinhasInconsistencia(*outra), 1);
    // The form was released.
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    // The global pointer being null does not prove that the form is gone, so the application's own
    // list of forms is searched too.
    for (auto* f : app_->Forms()) EXPECT_EQ(dynamic_cast<TF_ProcessarContabilizacaoInconsistencia*>(f), nullptr);
}


// An accounting error with nothing registered must open no window at all: neither an empty list
// nor a message.
TEST_F(ListaInconsistenciasTest, ErroContabilSemInconsistenciasNaoMostraNada) {
    int modais = 0;
    QTimer vigia;
    // A modal window would block the test inside Translate. The timer keeps firing in that
    // window's event loop, counts it and closes it, so a wrong window ends in a failed count
    // instead of a hang.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* m = QApplication::activeModalWidget()) {
            ++modais;
            m->close();
        }
    });
    vigia.start(5);
    F_Erro->Translate(qk::Exception("CTB_ONLINE: nada a contabilizar"));
    // Events are processed while the timer still runs, so a window opened late is counted as well.
    qk::testing::ProcessaEventos();
    vigia.stop();
    EXPECT_EQ(modais, 0);
    EXPECT_EQ(LinhasInconsistencia(*conn_), 0);
    EXPECT_TRUE(qk::ui::ShownMessages().empty());
}


// The lines are compared exactly, including the leading blanks. The column descricao carries at
// most the first 250 characters of descricao_erro, and the ordering by date and then by especie is
// what the grid shows.
TEST_F(ListaInconsistenciasTest, ListaDeInconsistenciasTemOStatementDoLayout) {
    auto* f = app_->CreateForm<TF_ProcessarContabilizacaoInconsistencia>(app_.get());
    // Six lines, the last one a single blank.
    EXPECT_EQ(f->Q_Inconsistencia.SQL().Lines(),
              (std::vector<std::string>{"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                                        "  from talvo_fis.inconsistencia_contabilizacao i", "order by i.data,",
                                        "         i.especie", " "}));
    EXPECT_TRUE(f->Q_Inconsistencia.Active());   // opened with the form
    app_->FreeForm(f);
}


TEST_F(ListaInconsistenciasTest, RelatorioTemCabecalhoEmpresaPeriodoELinhas) {
    qk::embedded_db::RegistraInconsistencia(*conn_, Inc(10, "NFE", "000010", "Histórico padrão inexistente", 46000));
    // The row must be in the table before the form is created, because the form opens its query as
    // it is created and the report prints what that query holds.
    db_->Execute(SqlGravaInconsistencia());
    auto* f = app_->CreateForm<TF_ProcessarContabilizacaoInconsistencia>(app_.get());
    // The report is prepared as pages in memory, with no preview or printer. Each printed item is
    // found by its component name, so renaming a component in the layout breaks these lookups.
    auto paginas = f->PreparaRelatorio();
    ASSERT_EQ(paginas.Count(), 1);
    const auto& p = paginas[0];
    ASSERT_NE(p.Find("pplbEmpresa"), nullptr);
    EXPECT_EQ(p.Find("pplbEmpresa")->text.toStdString(), "TALVO ALIMENTOS LTDA");
    EXPECT_EQ(p.Find("pplbPeriodo")->text.toStdString(), f->sPeriodoContabil);
    EXPECT_EQ(p.Find("ppLabel1")->text.toStdString(), "Relação Inconsistências Contabilização");
    EXPECT_EQ(p.Find("ppDBText3")->text.toStdString(), "10");
    EXPECT_EQ(p.Find("ppDBText4")->text.toStdString(), "NFE");
    EXPECT_EQ(p.Find("ppDBMemo1")->text.toStdString(), "Histórico padrão inexistente");
    EXPECT_EQ(p.Find("ppLabel20")->text.toStdString(), "Talvo - Sistemas Corporativos - RB");
    app_->FreeForm(f);
}

} // namespace
