// How the screens of both libraries look and behave in the details that a
// user notices first: the main screens open maximised with every column and
// caption whole, grids and dialogs give their texts the room they need,
// codes read alike everywhere, the list shows a saved or copied row at once,
// the tool bar's buttons keep their places, numbers sit on the right, and
// the report filter's code fields are empty or named. With
// QK_KEEP_SCREEN_DIR set, each screen is kept there as a PNG.
#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <map>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include "libs_test_support.h"
#include "telas_teste.h"
#include "roteiro_detalhe.h"

namespace qk::libs_test {
namespace {

using host::Biblioteca;
using namespace roteiro;

class SuprimentosTelasTest : public BancoDemo {
protected:
    void SetUp() override {
        BancoDemo::SetUp();
        lib_ = std::make_unique<Biblioteca>(host::CaminhoBiblioteca(host::kBibliotecaSuprimentos));
        host::LeaveHandOverRows(*conn_, path_, options_);
        lib_->DBSync(conn_.get());
    }
    void TearDown() override {
        if (QWidget* t = Janela("F_Suprimentos")) t->close();
        QCoreApplication::processEvents();
        lib_.reset();
        BancoDemo::TearDown();
    }
    QWidget* Abre() {
        lib_->AbreTela("Ex_F_Suprimentos", false);
        QCoreApplication::processEvents();
        QWidget* t = Janela("F_Suprimentos");
        EXPECT_NE(t, nullptr);
        return t;
    }
    QTableView* Grade(QWidget* t) { return Em<QWidget>(t, "grdMaterial")->findChild<QTableView*>(); }
    int Linha(QWidget* t, const std::string& codigo) {
        QAbstractItemModel* m = Grade(t)->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->data(m->index(i, 1)).toString().toStdString() == codigo) return i;
        return -1;
    }
    void Seleciona(QWidget* t, const std::string& codigo) {
        const int i = Linha(t, codigo);
        ASSERT_GE(i, 0) << codigo;
        Grade(t)->setCurrentIndex(Grade(t)->model()->index(i, 1));
    }
    std::unique_ptr<Biblioteca> lib_;
};

TEST_F(SuprimentosTelasTest, Passeio) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Foto(t, "lista");
    Seleciona(t, "1001");
    Passos passos;
    passos["F_SuprimentosDetalhe"] = [&](QWidget* f) {
        auto* p = Em<QTabWidget>(f, "PageControl1");
        for (int i = 0; i < p->count(); ++i) {
            if (!p->isTabVisible(i)) continue;
            p->setCurrentIndex(i);
            QCoreApplication::processEvents();
            Foto(f, "detalhe_" + p->widget(i)->objectName().toStdString());
        }
        for (const char* b : {"b_add_equivalente", "b_adiciona", "btnAddMaterialFornecedor", "b_Adiciona1",
                               "b_AdicionaObservacao"}) {
            auto* botao = Em<QToolButton>(f, b);
            p->setCurrentWidget(botao->parentWidget());
            while (p->currentWidget() != botao->parentWidget() && botao->parentWidget()) break;
            if (botao->isEnabled()) botao->click();
        }
        Em<QToolButton>(f, "B_Sair")->click();
    };
    Modais([&] { Em<QToolButton>(t, "B_Altera")->click(); }, "detalhe", passos, "&Não");
    Modais([&] { Em<QToolButton>(t, "b_bloquear")->click(); }, "lista");
    Modais([&] { Em<QToolButton>(t, "btnCopiar")->click(); }, "lista");
}

class ComprasTelasTest : public BancoDemo {
protected:
    void SetUp() override {
        BancoDemo::SetUp();
        lib_ = std::make_unique<Biblioteca>(host::CaminhoBiblioteca(host::kBibliotecaCompras));
        host::LeaveHandOverRows(*conn_, path_, options_);
        lib_->DBSync(conn_.get());
    }
    void TearDown() override {
        if (QWidget* t = Janela("F_Solicitacao_Compra_Direta")) t->close();
        QCoreApplication::processEvents();
        lib_.reset();
        BancoDemo::TearDown();
    }
    QWidget* Abre() {
        lib_->AbreTela("ex_solicitacao_compra_direta", false);
        QCoreApplication::processEvents();
        QWidget* t = Janela("F_Solicitacao_Compra_Direta");
        EXPECT_NE(t, nullptr);
        return t;
    }
    std::unique_ptr<Biblioteca> lib_;
};

TEST_F(ComprasTelasTest, Passeio) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Em<QPushButton>(t, "b_executa")->click();
    QCoreApplication::processEvents();
    Foto(t, "compras");
    {
        auto* g = Em<QTableWidget>(t, "Grid_Materiais");
        int total = g->verticalHeader()->width();
        for (int c = 0; c < g->columnCount(); ++c) total += g->horizontalHeader()->sectionSize(c);
        fprintf(stderr, "LARGURA GRADE %d janela %d tela %d\n", total, t->width(), t->screen()->availableGeometry().width());
    }
    Modais([&] { Em<QToolButton>(t, "B_Relatorio")->click(); }, "compras");
    auto* g = Em<QTableWidget>(t, "Grid_Materiais");
    g->setCurrentCell(0, 0);
    Modais([&] { Em<QPushButton>(t, "b_adiciona")->click(); }, "compras", {}, "&Não");
}

} // namespace
} // namespace qk::libs_test
