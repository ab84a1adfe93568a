// The purchase request screen through the Quirmak library (its test build,
// whose only additions are the inspection hooks: here the fixed clock),
// opened by ex_solicitacao_compra_direta on the host's connection and driven
// through its widgets as a user drives it, offscreen, on the demo database
// on 17/12/2026 as DEMO in company 1. Every modal window that opens is
// answered by Modais: message boxes are recorded and answered, the line
// detail and the lookups are driven by the test's own steps.
#include <dlfcn.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaType>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include "libs_test_support.h"
#include "platform/core/clock.h"
#include "tests/support/event_wait.h"
#include "tests/support/native_sql.h"

namespace qk::libs::testing {
namespace {

using host::Biblioteca;
using Textos = std::vector<std::string>;

constexpr double kHoje = 46373.4;   // 17/12/2026 09:36
constexpr const char* kPendentes =
    "Já existem Solicitações de Compra/Ordens de Compra pendentes deste material. Realmente deseja continuar? ";
constexpr const char* kDadosAlterados = "Dados alterados. Deseja gravar o registro?";

std::string T(const QString& s) { return s.toStdString(); }

// Answers the modal windows of a test. A message box is recorded and answered:
// one with a single button with it, a confirmation with `resposta` (the
// button's caption, "&Sim" by default). A form with steps of its own (by
// object name) gets them once per showing, run from the event loop; any
// other form is recorded and closed.
class Modais : public QObject {
public:
    Modais() {
        // A window shown again (the line detail and the lookups are made once) is a new showing.
        qApp->installEventFilter(this);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Olha(); });
        timer_.start();
    }
    Textos mensagens;
    std::string resposta = "&Sim";
    std::map<std::string, std::function<void(QWidget*)>> passos;

    Textos Tira() { return std::exchange(mensagens, {}); }

    int ativacoesDaTela = 0;   // activations the request screen has received

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            std::erase_if(atendidos_, [o](const QPointer<QWidget>& w) { return w == o; });
        if (e->type() == QEvent::WindowActivate && o->objectName() == "F_Solicitacao_Compra_Direta") ++ativacoesDaTela;
        return false;
    }

private:
    void Olha() {
        std::erase_if(atendidos_, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        for (const auto& a : atendidos_)
            if (a == w) {
                // A form left open by its steps is closed after a while, so no test hangs.
                if (desde_.elapsed() > qk::testing::kHangGuardMs && !qobject_cast<QMessageBox*>(w)) {
                    mensagens.push_back("(fechada por demora) " + T(w->objectName()));
                    if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
                }
                return;
            }
        atendidos_.emplace_back(w);
        desde_.start();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            mensagens.push_back(T(box->text()));
            QAbstractButton* escolhido = box->buttons().first();
            if (box->buttons().size() > 1)
                for (QAbstractButton* b : box->buttons())
                    if (T(b->text()) == resposta) escolhido = b;
            escolhido->click();
            return;
        }
        // A form by its object name; the lookups by their grid and OK button.
        const bool pesquisa = w->findChild<QWidget*>("DBGrid1") && w->findChild<QWidget*>("B_OK");
        auto it = passos.find(pesquisa ? std::string("F_PesquisaGlobal2") : T(w->objectName()));
        if (it != passos.end()) {
            auto fn = it->second;
            QPointer<QWidget> alvo(w);
            QTimer::singleShot(0, [fn, alvo] {
                if (alvo) fn(alvo);
            });
            return;
        }
        mensagens.push_back("(form) " + T(w->objectName()));
        if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    }

    QTimer timer_;
    std::vector<QPointer<QWidget>> atendidos_;
    QElapsedTimer desde_;
};

template <class W>
W* Filho(QWidget* t, const char* nome) {
    W* w = t ? t->findChild<W*>(nome) : nullptr;
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// Types into an edit and leaves it (an edit holding the focus loses it: its exit check runs once).
void Sai(QLineEdit* e, const std::string& texto) {
    e->setText(QString::fromStdString(texto));
    if (e->hasFocus())
        e->clearFocus();
    else
        Q_EMIT e->editingFinished();
}

// What the last step queued (a message's closing, a focus change) has run; no time passes.
void Assenta() { qk::testing::RunPendingEvents(); }

class ComprasTest : public BancoDemo {
protected:
    void SetUp() override {
        BancoDemo::SetUp();
        qk::SetClock(&relogio_);   // the server's clock (SYSDATE) on the host's connection
        lib_ = std::make_unique<Biblioteca>(QK_LIB_QUIRMAK_TEST);
        FixaRelogioBiblioteca(*lib_, kHoje);
        host::LeaveHandOverRows(*conn_, path_, options_);
        lib_->DBSync(conn_.get());
    }
    void TearDown() override {
        if (QWidget* t = Tela()) t->close();
        Assenta();
        FixaRelogioBiblioteca(*lib_, 0);
        lib_.reset();
        qk::SetClock(nullptr);
        BancoDemo::TearDown();
    }
    static QWidget* Tela() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "F_Solicitacao_Compra_Direta" && w->isVisible()) return w;
        return nullptr;
    }
    QWidget* Abre() {
        // Shown, and its first activation handled (with any message it gave answered).
        lib_->AbreTela("ex_solicitacao_compra_direta", false);
        EXPECT_TRUE(qk::testing::WaitFor(
            [this] { return Tela() && modais_.ativacoesDaTela > 0 && !QApplication::activeModalWidget(); }));
        QWidget* t = Tela();
        EXPECT_NE(t, nullptr);
        return t;
    }
    void Exec(const std::string& sql) { conn_->Execute(sql, {}); }
    Variant Valor(const std::string& sql) {
        auto c = conn_->Query(sql, {});
        return c->Next() ? c->Value(0) : Variant();
    }
    Variant Gravada(const std::string& coluna, double numero) {
        return Valor("select " + coluna + " from TALVO_MAT.SOLICITACAO_COMPRA where ANO_SOLICITACAO = 2026 and "
                     "NUMERO_SOLICITACAO = " + std::to_string(int64_t(numero)));
    }

    QTableWidget* Materiais(QWidget* t) { return Filho<QTableWidget>(t, "Grid_Materiais"); }
    QTableWidget* Solicitacoes(QWidget* t) { return Filho<QTableWidget>(t, "Grid_Solicitacao"); }
    int LinhaDoMaterial(QWidget* t, const char* codigo) {
        QTableWidget* g = Materiais(t);
        for (int r = 0; r < g->rowCount(); ++r)
            if (T(g->item(r, 0)->text()) == codigo) return r;
        return -1;
    }
    void Executa(QWidget* t) { Filho<QPushButton>(t, "b_executa")->click(); }
    void EscolheMaterial(QWidget* t, const char* codigo) {
        const int r = LinhaDoMaterial(t, codigo);
        ASSERT_GE(r, 0) << codigo;
        Materiais(t)->setCurrentCell(r, 0);
    }
    // Adds a line of `codigo` and runs `passos` on the line detail when it shows.
    void Adiciona(QWidget* t, const char* codigo, std::function<void(QWidget*)> passos) {
        EscolheMaterial(t, codigo);
        modais_.passos["F_Detalhe_Solicitacao_Direta"] = std::move(passos);
        Filho<QPushButton>(t, "b_adiciona")->click();
        modais_.passos.erase("F_Detalhe_Solicitacao_Direta");
    }
    // The detail's "&Sair" answered No: the line's edits are dropped.
    void SaiSemGravar(QWidget* d) {
        modais_.resposta = "&Não";
        Filho<QToolButton>(d, "B_Sair")->click();
    }
    std::string Celula(QTableWidget* g, int r, int c) { return g->item(r, c) ? T(g->item(r, c)->text()) : "?"; }

    qk::FixedClock relogio_{kHoje};
    std::unique_ptr<Biblioteca> lib_;
    Modais modais_;
};

TEST_F(ComprasTest, MensagensDoFiltro) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(T(t->windowTitle()), "Solicitação de Compra por Consumo e Período");
    EXPECT_TRUE(modais_.Tira().empty());
    // Each code edit's exit check: the messages and the label it leaves.
    struct Caso {
        const char* edit;
        const char* texto;
        Textos mensagens;
        const char* rotulo;
        const char* rotuloEsperado;
    };
    const Caso casos[] = {
        {"Edit1", "999", {"Material inexistente!"}, "L_Material", "<Todos>"},
        {"Edit1", "1004",   // gloves: DEMO may not request the protection equipment
         {"Usuário conectado não tem permissão para solicitar compra deste Material. Verificar permissão \"Solicitar "
          "Compra\" no cadastro de grupos de Família!"},
         "L_Material", "<Todos>"},
        {"Edit1", "1001", {}, "L_Material", "CAIXA PAPELAO ONDULADO 40X30X20"},
        {"Edit1", "0", {}, "L_Material", "<Todos>"},
        {"Edit5", "2", {}, "L_Identificacao", "PECA DE REPOSICAO"},
        {"Edit5", "0", {}, "L_Identificacao", "<Todas>"},
        {"Edit4", "3", {"Almoxarifado não cadastrado ou inativo no Sistema!"}, "L_Almoxarifado", "<Todos>"},
        {"Edit4", "2", {}, "L_Almoxarifado", "ALMOXARIFADO MANUTENCAO"},
        {"Edit2", "20", {}, "L_Familia", "MANUTENCAO"},
        {"Edit3", "2", {"Usuário conectado não tem permissão para solicitar compra deste grupo de família!"}, "L_Grupo",
         "<Todos>"},
        {"Edit3", "9", {"Grupo inexistente !"}, "L_Grupo", "<Todos>"},   // inactive
        {"Edit3", "1", {}, "L_Grupo", "ROLAMENTOS"},
    };
    EXPECT_FALSE(Filho<QLineEdit>(t, "Edit3")->isEnabled());   // waits for a family
    EXPECT_FALSE(Filho<QToolButton>(t, "B_Grupo")->isEnabled());
    for (const Caso& k : casos) {
        Sai(Filho<QLineEdit>(t, k.edit), k.texto);
        Assenta();
        EXPECT_EQ(modais_.Tira(), k.mensagens) << k.edit << " " << k.texto;
        EXPECT_EQ(T(Filho<QLabel>(t, k.rotulo)->text()), k.rotuloEsperado) << k.edit << " " << k.texto;
        if (std::string(k.edit) == "Edit2") {
            EXPECT_TRUE(Filho<QLineEdit>(t, "Edit3")->isEnabled());
            EXPECT_TRUE(Filho<QToolButton>(t, "B_Grupo")->isEnabled());
        }
    }
    // The inactive warehouse is cleared from its edit.
    Sai(Filho<QLineEdit>(t, "Edit4"), "3");
    Assenta();
    EXPECT_EQ(T(Filho<QLineEdit>(t, "Edit4")->text()), "");
    modais_.Tira();

    // The group lookup lists DEMO's requestable active groups of family 20: the bearings only.
    std::vector<std::string> listados;
    modais_.passos["F_PesquisaGlobal2"] = [&](QWidget* p) {
        QAbstractItemModel* m = Filho<QTableView>(p, "DBGrid1")->model();
        for (int r = 0; r < m->rowCount(); ++r) listados.push_back(T(m->data(m->index(r, 1)).toString()));
        Filho<QToolButton>(p, "B_OK")->click();
    };
    Sai(Filho<QLineEdit>(t, "Edit3"), "0");
    Filho<QToolButton>(t, "B_Grupo")->click();
    EXPECT_EQ(listados, Textos{"ROLAMENTOS"});
    EXPECT_EQ(T(Filho<QLineEdit>(t, "Edit3")->text()), "1");
    EXPECT_EQ(T(Filho<QLabel>(t, "L_Grupo")->text()), "ROLAMENTOS");
    // Family 0: the groups of every family DEMO requests, by name.
    listados.clear();
    Sai(Filho<QLineEdit>(t, "Edit2"), "0");
    Filho<QToolButton>(t, "B_Grupo")->click();
    EXPECT_EQ(listados, (Textos{"CAIXAS DE PAPELAO", "FILMES PLASTICOS", "REAGENTES", "ROLAMENTOS",
                                "SERVICOS DE MANUTENCAO"}));
    modais_.passos.clear();
    modais_.Tira();

    // The period checks stop the execute before the list is read.
    Sai(Filho<QLineEdit>(t, "Edit3"), "0");
    Sai(Filho<QLineEdit>(t, "Edit4"), "0");
    Filho<QCheckBox>(t, "CB_Periodo")->setChecked(true);
    Executa(t);
    EXPECT_EQ(modais_.Tira(), Textos{"Período incorreto! "});
    Filho<QLineEdit>(t, "DataInicial")->setText("10/12/2026");
    Filho<QLineEdit>(t, "DataFinal")->setText("01/12/2026");
    Executa(t);
    EXPECT_EQ(modais_.Tira(), Textos{"A Data Final deve ser maior que a Inicial !"});
    EXPECT_EQ(Materiais(t)->rowCount(), 0);
    // Unmarking the period clears both dates.
    Filho<QCheckBox>(t, "CB_Periodo")->setChecked(false);
    EXPECT_EQ(T(Filho<QLineEdit>(t, "DataInicial")->text()).find_first_of("0123456789"), std::string::npos);
    EXPECT_FALSE(Filho<QLineEdit>(t, "DataFinal")->isEnabled());
}

// Stock, quarter average, lead-time consumption, availability, suggestion and
// coverage of three materials on 17/12/2026, worked out from the demo's stock
// rows and ledger (warehouse W is the material's own, company 1):
// - 1004 gloves (W 2, min 50, max 500, lead time 7): stock 1000 - 300 - 450 - 150 = 100;
//   issues 01/10..31/12: 300 + 450 + 150 = 900, average 900 / 3 = 300; lead-time consumption
//   300 × 7 = 2100; the only order (500) is cancelled: 0 pending; available 100 + 0 - 2100 = -2000
//   < 50, suggestion 500 + 2000 = 2500; coverage: stock over the average of the three whole
//   months before December (300 + 450) / 3 = 250: 100 / 250 = 0,4.
// - 1005 alcohol (W 1, min 20, max 200, lead time 20): stock 150 - 40 - 35 - 45 - 10 = 20;
//   issues 01/10..31/12: 35 + 45 + 10 = 90, average 30; 30 × 20 = 600; order 1 fully received: 0;
//   available 20 - 600 = -580 < 20, suggestion 200 + 580 = 780; coverage 20 / ((40 + 35 + 45) / 3) = 0,5.
// - 1001 boxes (W 1, min 100, max 1000, lead time 10): stock 500 + 300 - 350 + 100 = 550; no
//   issues since October: average 0, lead-time consumption 0; pending in company 1: order 1,
//   200 - 50 = 150 (order 2 is the branch's); available 700, not below 100: suggestion 0;
//   coverage "0 Semanas".
TEST_F(ComprasTest, ExecutaDaEstoqueSugestaoECobertura) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(Filho<QPushButton>(t, "b_adiciona")->isEnabled());
    Executa(t);
    QTableWidget* g = Materiais(t);
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_TRUE(Filho<QPushButton>(t, "b_adiciona")->isEnabled());
    // 9 "Média Trimestre", 10 "Saldo", 11 "Ordem Compra Pendente", 12 "Consumo Ressuprimentos",
    // 13 "Disponível", 14 "Sugestão".
    struct Caso {
        const char* codigo;
        Textos colunas;   // 9 to 14
        const char* cobertura;
    };
    const Caso casos[] = {
        {"1004", {"300,00", "100,00", "0,00", "2.100,00", "-2.000,00", "2.500,00"}, "Cobetura 0,4Semanas"},
        {"1005", {"30,00", "20,00", "0,00", "600,00", "-580,00", "780,00"}, "Cobetura 0,5Semanas"},
        {"1001", {"0,00", "550,00", "150,00", "0,00", "700,00", "0,00"}, "Cobetura 0 Semanas"},
    };
    for (const Caso& k : casos) {
        const int r = LinhaDoMaterial(t, k.codigo);
        ASSERT_GE(r, 0) << k.codigo;
        Textos colunas;
        for (int c = 9; c <= 14; ++c) colunas.push_back(Celula(g, r, c));
        EXPECT_EQ(colunas, k.colunas) << k.codigo;
        g->setCurrentCell(r, 0);
        const std::string detalhes = T(Filho<QLabel>(t, "L_Detalhes")->text());
        EXPECT_NE(detalhes.find(k.cobertura), std::string::npos) << detalhes;
    }
    // The grid's second band, "Sugestão", stands over its last four columns.
    auto* bandas = Filho<QHeaderView>(t, "Bandas_Materiais");
    EXPECT_EQ(T(bandas->model()->headerData(1, Qt::Horizontal).toString()), "Sugestão");
    int largura = 0;
    for (int c = 11; c <= 14; ++c) largura += g->horizontalHeader()->sectionSize(c);
    EXPECT_EQ(bandas->sectionSize(1), largura);
    EXPECT_TRUE(modais_.Tira().empty());
}

TEST_F(ComprasTest, EmpresaZeroAvisaACadaAtivacaoEATelaContinua) {
    Exec("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(0); END;");
    const Textos aviso{"ATENÇÃO: A empresa conectada é ZERO, mude a conexão para \r\nacessar os dados !"};
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Assenta();
    EXPECT_EQ(modais_.Tira(), aviso);
    // The window system giving the screen back as the warning closes (the
    // library's clock stands still: at once) is no new activation.
    t->activateWindow();
    ASSERT_TRUE(qk::testing::WaitFor([&] { return t->isActiveWindow(); }));
    Assenta();
    EXPECT_TRUE(modais_.Tira().empty());
    // Another window and back, a second later: a new activation, a new warning (and only one).
    QWidget outra;
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(qk::testing::WaitFor([&] { return outra.isActiveWindow(); }));
    FixaRelogioBiblioteca(*lib_, kHoje + 1.0 / 86400);
    t->activateWindow();
    ASSERT_TRUE(qk::testing::WaitFor([&] { return !modais_.mensagens.empty() && !QApplication::activeModalWidget(); }));
    Assenta();
    EXPECT_EQ(modais_.Tira(), aviso);
    Executa(t);
    EXPECT_EQ(Materiais(t)->rowCount(), 5);
}

TEST_F(ComprasTest, AdicionaAlteraRemoveECancelaLinhas) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    // Blocked, not released: refused before a line is made (a message's closing may
    // re-activate the screen, which disables "&Adiciona" until the next execute).
    Exec("UPDATE TALVO_MAT.MATERIAL SET DATA_VISTO = NULL WHERE CODIGO_MATERIAL = 1002");
    Executa(t);
    Adiciona(t, "1003", [](QWidget*) {});
    Executa(t);
    Adiciona(t, "1002", [](QWidget*) {});
    EXPECT_EQ(modais_.Tira(), (Textos{"Não é possível realizar esta operação com um material bloqueado !",
                                      "ATENÇÃO: Este material não está liberado para compra.\rPor favor entre em "
                                      "contato com o Departamento de Compras."}));
    Executa(t);
    EXPECT_EQ(Solicitacoes(t)->rowCount(), 0);
    // A new line of the gloves: the indicators, then Grava with the pending warning confirmed.
    Textos vistos;
    Adiciona(t, "1004", [&](QWidget* d) {
        vistos = {T(Filho<QLineEdit>(d, "DBEdit_Numero")->text()), T(Filho<QLineEdit>(d, "DBEdit_Quantidade")->text()),
                  T(Filho<QLabel>(d, "L_Atual")->text()), T(Filho<QLabel>(d, "L_SolicitacoesPendentes")->text()),
                  T(Filho<QLabel>(d, "L_OrdensPendentes")->text())};
        Filho<QLineEdit>(d, "DBEdit_Quantidade")->setText("30");
        Filho<QToolButton>(d, "B_Grava")->click();
    });
    // Number 102 from the sequence (100 and 101 went to the refused materials); the
    // suggestion as quantity; pending: request 3 of 200.
    EXPECT_EQ(vistos, (Textos{"102", "2500", "100,00", "200,00", "0,00"}));
    EXPECT_EQ(modais_.Tira(), Textos{kPendentes});
    QTableWidget* s = Solicitacoes(t);
    ASSERT_EQ(s->rowCount(), 1);
    EXPECT_EQ(Celula(s, 0, 2), "102");
    EXPECT_EQ(Celula(s, 0, 5), "30,00");
    EXPECT_EQ(Gravada("QUANTIDADE", 102).AsFloat(), 30);
    EXPECT_EQ(Gravada("APROVADO", 102).AsString(), "S");
    EXPECT_EQ(Gravada("CODIGO_FUNCIONARIO", 102).AsFloat(), 1);
    EXPECT_EQ(Gravada("CODIGO_EMPENHO", 102).AsFloat(), 1132);   // the group's stock account
    // No warehouse on the line (filter "<Todos>"): the requester's cost object stays.
    EXPECT_EQ(Gravada("CODIGO_OBJETO_CUSTO_ORCAMENTO", 102).AsFloat(), 10);
    for (const char* b : {"b_adiciona", "b_altera", "b_remove"}) EXPECT_TRUE(Filho<QPushButton>(t, b)->isEnabled()) << b;

    // Answering No to the pending warning writes nothing.
    modais_.resposta = "&Não";
    Filho<QTableWidget>(t, "Grid_Solicitacao")->setCurrentCell(0, 0);
    modais_.passos["F_Detalhe_Solicitacao_Direta"] = [&](QWidget* d) {
        Filho<QLineEdit>(d, "DBEdit_Quantidade")->setText("31");
        Filho<QToolButton>(d, "B_Grava")->click();
        Assenta();
        vistos = {d->isVisible() ? "aberta" : "fechada"};
        SaiSemGravar(d);
    };
    Filho<QPushButton>(t, "b_altera")->click();
    EXPECT_EQ(vistos, Textos{"aberta"});
    EXPECT_EQ(modais_.Tira(), (Textos{kPendentes, kDadosAlterados}));
    // No to "Dados alterados" drops the changed line's edits.
    EXPECT_EQ(Gravada("QUANTIDADE", 102).AsFloat(), 30);
    EXPECT_EQ(Celula(s, 0, 5), "30,00");

    // Yes to "Dados alterados" saves.
    modais_.passos["F_Detalhe_Solicitacao_Direta"] = [&](QWidget* d) {
        modais_.resposta = "&Sim";
        Filho<QLineEdit>(d, "DBEdit_Quantidade")->setText("45");
        Filho<QToolButton>(d, "B_Sair")->click();
    };
    Filho<QPushButton>(t, "b_altera")->click();
    EXPECT_EQ(modais_.Tira(), (Textos{kDadosAlterados, kPendentes}));
    EXPECT_EQ(Gravada("QUANTIDADE", 102).AsFloat(), 45);
    EXPECT_EQ(Celula(s, 0, 5), "45,00");
    modais_.passos.clear();

    // A new line closed with "&Sair" and No disappears and writes nothing; its number is spent.
    Adiciona(t, "1001", [&](QWidget* d) { SaiSemGravar(d); });
    EXPECT_EQ(modais_.Tira(), Textos{kDadosAlterados});
    EXPECT_EQ(s->rowCount(), 1);
    EXPECT_TRUE(Gravada("QUANTIDADE", 103).IsNull());

    // Quantity 0 is told on leaving the field, and still saved.
    Adiciona(t, "1001", [&](QWidget* d) {
        modais_.resposta = "&Sim";
        Sai(Filho<QLineEdit>(d, "DBEdit_Quantidade"), "0");
        Assenta();
        Filho<QToolButton>(d, "B_Grava")->click();
    });
    EXPECT_EQ(modais_.Tira(), (Textos{"É necessario digitar a quantidade !", kPendentes}));
    ASSERT_EQ(s->rowCount(), 2);
    EXPECT_EQ(Gravada("QUANTIDADE", 104).AsFloat(), 0);

    // Remove: the current line and its stored request, no question asked.
    s->setCurrentCell(0, 0);
    Filho<QPushButton>(t, "b_remove")->click();
    EXPECT_TRUE(modais_.Tira().empty());
    EXPECT_EQ(s->rowCount(), 1);
    EXPECT_TRUE(Gravada("QUANTIDADE", 102).IsNull());
    EXPECT_EQ(Celula(s, 0, 2), "104");

    // Cancel: the lists are emptied, stored requests stay.
    auto* cancela = Filho<QToolButton>(t, "B_Cancela");
    cancela->setEnabled(true);
    cancela->click();
    EXPECT_EQ(modais_.Tira(), Textos{"Operação cancelada !"});
    EXPECT_EQ(s->rowCount(), 0);
    EXPECT_EQ(Materiais(t)->rowCount(), 0);
    EXPECT_FALSE(Filho<QPushButton>(t, "b_adiciona")->isEnabled());
    EXPECT_EQ(Gravada("QUANTIDADE", 104).AsFloat(), 0);
}

TEST_F(ComprasTest, DetalheAlmoxarifadoOrdemDeServicoEPrazo) {
    Exec("UPDATE TALVO.CONFIG_TALVO SET UTILIZA_BAIXA_SOLICIT_COMPRA = 1, UTILIZA_LEAD_TIME = 1");
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Sai(Filho<QLineEdit>(t, "Edit4"), "2");
    Executa(t);
    Textos vistos;
    std::vector<Textos> listas;   // the codes each lookup listed
    modais_.passos["F_PesquisaGlobal2"] = [&](QWidget* p) {
        QAbstractItemModel* m = Filho<QTableView>(p, "DBGrid1")->model();
        listas.emplace_back();
        for (int r = 0; r < m->rowCount(); ++r) listas.back().push_back(T(m->data(m->index(r, 0)).toString()));
        Filho<QToolButton>(p, "B_OK")->click();
    };
    Adiciona(t, "1004", [&](QWidget* d) {
        auto* almox = Filho<QLineEdit>(d, "DBEdit_Almoxarifado");
        auto* os = Filho<QLineEdit>(d, "DBEdit_OrdemServico");
        // The warehouse filter's number, checked; the delivery date from the lead time (7 days).
        vistos.push_back(T(almox->text()) + " " + T(Filho<QLabel>(d, "L_Almoxarifado")->text()));
        vistos.push_back(T(Filho<QLineEdit>(d, "DBEdit_PrevisaoEntrega")->text()));
        vistos.push_back(Filho<QLineEdit>(d, "DBEdit_PrevisaoEntrega")->isEnabled() ? "entrega livre" : "entrega fixa");
        // A warehouse of the branch is refused; the lookup lists the line's company's.
        Sai(almox, "4");
        Assenta();
        Filho<QToolButton>(d, "B_Almoxarifado")->click();
        vistos.push_back(T(almox->text()) + " " + T(Filho<QLabel>(d, "L_Almoxarifado")->text()));
        // The company lookup: the companies DEMO works in.
        Filho<QToolButton>(d, "B_Empresa")->click();
        vistos.push_back(T(Filho<QLineEdit>(d, "DBEdit_Empresa")->text()) + " " +
                         T(Filho<QLabel>(d, "L_Empresa")->text()));
        // Stock: no service order.
        vistos.push_back(os->isEnabled() || Filho<QToolButton>(d, "B_OrdemServico")->isEnabled() ? "os livre" : "os fechada");
        Filho<QRadioButton>(d, "RB_AplicacaoDireta")->click();
        vistos.push_back(os->isEnabled() && Filho<QToolButton>(d, "B_OrdemServico")->isEnabled() ? "os livre" : "os fechada");
        // The lookup lists the open orders only; the chosen one is checked.
        Filho<QToolButton>(d, "B_OrdemServico")->click();
        vistos.push_back(T(os->text()) + " " + T(Filho<QLabel>(d, "L_OrdemServico")->text()));
        for (const char* fechada : {"2", "3", "9"}) {   // closed, pre-closed, none
            Sai(os, fechada);
            Assenta();
            vistos.push_back("[" + T(Filho<QLabel>(d, "L_OrdemServico")->text()) + "]");
        }
        // Grava refuses the closed order: the form stays open.
        Sai(almox, "2");
        Filho<QLineEdit>(d, "DBEdit_Quantidade")->setText("5");
        Sai(os, "2");
        Assenta();
        Filho<QToolButton>(d, "B_Grava")->click();
        Assenta();
        vistos.push_back(d->isVisible() ? "aberta" : "fechada");
        // Back to stock: the order is cleared; Grava writes the line's warehouse.
        Filho<QRadioButton>(d, "RB_Estoque")->click();
        vistos.push_back("[" + T(os->text()) + "]");
        Filho<QToolButton>(d, "B_Grava")->click();
    });
    EXPECT_EQ(vistos, (Textos{"2 ALMOXARIFADO MANUTENCAO", "24/12/2026", "entrega fixa", "1 ALMOXARIFADO CENTRAL",
                              "1 TALVO ALIMENTOS LTDA", "os fechada", "os livre",
                              "1 TROCA DE ROLAMENTOS DA SERRA DE CARCACA", "[]", "[]", "[]", "aberta", "[]"}));
    EXPECT_EQ(listas, (std::vector<Textos>{{"1", "2"}, {"1"}, {"1"}}));   // warehouses, companies, open orders
    const std::string os = "Ordem de Serviço Inexistente ou Encerrada!";
    EXPECT_EQ(modais_.Tira(), (Textos{"Almoxarifado não pertence a empresa selecionada!", os, os, os, os, os,
                                      kPendentes}));
    EXPECT_EQ(Gravada("CODIGO_ALMOXARIFADO", 100).AsFloat(), 2);
    EXPECT_EQ(Gravada("PREVISAO_ENTREGA", 100).AsFloat(), 46380);
    EXPECT_TRUE(Gravada("SEQUENCIAL_ORDEM_SERVICO", 100).IsNull());
}

// The budget box with the unified chart on, for a direct application: what an
// account does to the cost object and what each refused value says.
// The host unloads the libraries when it connects again to a server it lost,
// and loads them again for the next screen. Qt keeps the types a library
// registered first (the grid cells' alignment): after the unload none of them
// may still point into the library, and the library loaded again fills its grid.
TEST_F(ComprasTest, DescarregadaNaoDeixaTiposNoQtECarregaDeNovo) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Executa(t);
    ASSERT_GE(LinhaDoMaterial(t, "1005"), 0);
    t->close();
    Assenta();
    FixaRelogioBiblioteca(*lib_, 0);
    lib_.reset();   // LibExit, then unloaded
    if (void* ainda = ::dlopen(QK_LIB_QUIRMAK_TEST, RTLD_NOW | RTLD_NOLOAD)) {
        ::dlclose(ainda);
        FAIL() << "a biblioteca continuou carregada";
    }
    for (const QMetaType& tipo : host::TiposQtRegistrados()) {
        Dl_info onde{};
        EXPECT_NE(::dladdr(tipo.iface(), &onde), 0) << "tipo descrito em memória já liberada: " << tipo.iface();
    }
    lib_ = std::make_unique<Biblioteca>(QK_LIB_QUIRMAK_TEST);
    FixaRelogioBiblioteca(*lib_, kHoje);
    host::LeaveHandOverRows(*conn_, path_, options_);
    lib_->DBSync(conn_.get());
    t = Abre();
    ASSERT_NE(t, nullptr);
    Executa(t);
    EXPECT_GE(LinhaDoMaterial(t, "1005"), 0);
}

TEST_F(ComprasTest, ContaEObjetoDeCusto) {
    Exec("UPDATE TALVO.CONFIG_TALVO SET PLANO_CONTAS_UNIFICADO = 1");
    // The bearing unblocked for the group check (its configured account is 3102 only).
    Exec("INSERT INTO TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, DATA, "
         "MOTIVO, TIPO, USUARIO, ID_MOTIVO_BLOQUEIO_MATERIAL) VALUES (9, 1003, TO_DATE('09/12/2025', 'DD/MM/YYYY'), 'TESTE', 'D', 'TALVO', 1)");
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Executa(t);
    const std::string inativo = "Objeto de Custo não esta Ativo!!";
    struct Caso {
        const char* nome;
        const char* material;
        const char* empresa;   // typed into the line's company first ("" leaves it)
        const char* objeto;    // left first ("" leaves it)
        const char* conta;     // left last ("" leaves it)
        Textos mensagens;
        const char* objetoDepois;
        const char* rotuloObjeto;
        const char* travado;   // "travado", "livre"; null: as the preselected account left it
    };
    const Caso casos[] = {
        {"uma conta com um objeto o preenche e trava", "1004", "", "", "3101", {}, "10", "EXPEDICAO", "travado"},
        {"sem centro de custo limpa e trava", "1004", "", "", "3103", {}, "", "", "travado"},
        {"varios objetos deixam escolher", "1004", "", "20", "3102", {}, "20", "MANUTENCAO INDUSTRIAL", "livre"},
        {"fora das contas do grupo", "1003", "", "", "3101",
         {"Conta contábil inválida para o material informado (Material: ROLAMENTO 6205 ZZ).\rSó serão permitidas o "
          "uso das contas contábeis configuradas na aba \"Consumo\" do cadastro do grupo deste material(Grupo: "
          "ROLAMENTOS)."},
         "10", "EXPEDICAO", "travado"},
        {"conta de outra empresa", "1004", "", "", "3201", {"Conta contábil inválida para esta empresa"}, "", "",
         "travado"},
        {"empresa sem contas", "1004", "9", "", "3101", {"Código conta contábil informado não existe"}, "", "",
         "travado"},
        {"conta inexistente", "1004", "", "20", "9999", {"Conta contábil inexistente !"}, "", "", "travado"},
        {"objeto inativo", "1004", "", "90", "", {inativo}, "90", "SETOR DESATIVADO", nullptr},
        {"objeto inexistente", "1004", "", "77", "", {"Objeto de Custo Inexistente !", inativo}, "77", "", nullptr},
    };
    for (const Caso& k : casos) {
        Textos vistos;
        Adiciona(t, k.material, [&](QWidget* d) {
            Filho<QRadioButton>(d, "RB_AplicacaoDireta")->click();
            vistos.push_back(Filho<QWidget>(d, "GB_Verba")->isVisible() ? "caixa visivel" : "caixa oculta");
            vistos.push_back(T(Filho<QLabel>(d, "Label_Empenho")->text()));
            auto* objeto = Filho<QLineEdit>(d, "DBEdit_ObjetoCusto");
            if (*k.empresa) Sai(Filho<QLineEdit>(d, "DBEdit_Empresa"), k.empresa);
            if (!*k.conta) Filho<QLineEdit>(d, "DBEdit_Empenho")->clear();
            Assenta();
            modais_.Tira();
            if (*k.objeto) Sai(objeto, k.objeto);
            if (*k.conta) Sai(Filho<QLineEdit>(d, "DBEdit_Empenho"), k.conta);
            Assenta();
            vistos.push_back(T(objeto->text()));
            vistos.push_back(T(Filho<QLabel>(d, "L_ObjetoCusto")->text()));
            const bool travado = objeto->isReadOnly() && !Filho<QToolButton>(d, "B_ObjetoCusto")->isEnabled();
            if (k.travado) vistos.push_back(travado ? "travado" : "livre");
            SaiSemGravar(d);
        });
        Textos esperados{"caixa visivel", "Conta Contábil", k.objetoDepois, k.rotuloObjeto};
        if (k.travado) esperados.push_back(k.travado);
        EXPECT_EQ(vistos, esperados) << k.nome;
        Textos esperado = k.mensagens;
        esperado.push_back(kDadosAlterados);
        EXPECT_EQ(modais_.Tira(), esperado) << k.nome;
    }
}

// A new line's approval follows its material's identification (CONFIRMA 1: "P"
// waiting, 0: "S"), and its quantity is the suggestion unless the material
// parameters hide it (then 0).
TEST_F(ComprasTest, AprovacaoEQuantidadeDaNovaLinha) {
    // The bearing (identification 2, CONFIRMA 1) unblocked for this test.
    Exec("INSERT INTO TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, DATA, "
         "MOTIVO, TIPO, USUARIO, ID_MOTIVO_BLOQUEIO_MATERIAL) VALUES (9, 1003, TO_DATE('09/12/2025', 'DD/MM/YYYY'), 'TESTE', 'D', 'TALVO', 1)");
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    struct Caso {
        const char* material;
        int visualizaSugestao;
        const char* quantidade;   // shown in the detail
        const char* aprovado;     // stored
    };
    const Caso casos[] = {
        {"1004", 0, "2500", "S"},   // the gloves' suggestion, worked out in ExecutaDaEstoqueSugestaoECobertura
        {"1004", 1, "0", "S"},
        {"1003", 0, "0", "P"},      // bearing: available 4 is not below its minimum 4, no suggestion
    };
    double numero = 99;
    for (const Caso& k : casos) {
        Exec("UPDATE TALVO_MAT.PARAMETRO_MATERIAIS SET VISUALIZA_SUGESTAO_COMPRA = " +
             std::to_string(k.visualizaSugestao));
        Executa(t);
        std::string quantidade;
        Adiciona(t, k.material, [&](QWidget* d) {
            quantidade = T(Filho<QLineEdit>(d, "DBEdit_Quantidade")->text());
            modais_.resposta = "&Sim";
            Filho<QLineEdit>(d, "DBEdit_Quantidade")->setText("1");
            Filho<QToolButton>(d, "B_Grava")->click();
        });
        ++numero;
        EXPECT_EQ(quantidade, k.quantidade) << k.material << " " << k.visualizaSugestao;
        EXPECT_EQ(Gravada("APROVADO", numero).AsString(), k.aprovado) << k.material << " " << k.visualizaSugestao;
        modais_.Tira();
    }
}

// No to "Dados alterados" on a changed line drops its edits; it does not save
// them (the film has no pending requests or orders: nothing else is asked).
TEST_F(ComprasTest, NaoNaAlteracaoDescartaAsEdicoes) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Executa(t);
    Adiciona(t, "1002", [&](QWidget* d) {
        Filho<QLineEdit>(d, "DBEdit_Quantidade")->setText("5");
        Filho<QToolButton>(d, "B_Grava")->click();
    });
    EXPECT_TRUE(modais_.Tira().empty());
    ASSERT_EQ(Gravada("QUANTIDADE", 100).AsFloat(), 5);
    Solicitacoes(t)->setCurrentCell(0, 0);
    modais_.passos["F_Detalhe_Solicitacao_Direta"] = [&](QWidget* d) {
        Filho<QLineEdit>(d, "DBEdit_Quantidade")->setText("9");
        Filho<QLineEdit>(d, "DBEdit_Marca")->setText("OUTRA");
        SaiSemGravar(d);
    };
    Filho<QPushButton>(t, "b_altera")->click();
    EXPECT_EQ(modais_.Tira(), Textos{kDadosAlterados});
    EXPECT_EQ(Gravada("QUANTIDADE", 100).AsFloat(), 5);
    EXPECT_TRUE(Gravada("MARCA", 100).IsNull());
    EXPECT_EQ(Celula(Solicitacoes(t), 0, 5), "5,00");
}

// The delete, the insert and the warehouse update of a line are one
// transaction: an insert that fails leaves the stored request as it was.
TEST_F(ComprasTest, GravacaoQueFalhaNoMeioDeixaASolicitacaoComoEstava) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Executa(t);
    Adiciona(t, "1001", [&](QWidget* d) {
        Filho<QLineEdit>(d, "DBEdit_Quantidade")->setText("40");
        Filho<QToolButton>(d, "B_Grava")->click();
    });
    ASSERT_EQ(Gravada("QUANTIDADE", 100).AsFloat(), 40);
    modais_.Tira();
    // The insert after the delete fails (a trigger of the test's own, written natively).
    qk::testing::FailingTrigger(*conn_, path_,
                                {"FALHA_NO_INSERT", "BEFORE INSERT", "TALVO_MAT.SOLICITACAO_COMPRA", "NEW.QUANTIDADE = 666"},
                                "falha no meio da gravacao");
    Textos vistos;
    Solicitacoes(t)->setCurrentCell(0, 0);
    modais_.passos["F_Detalhe_Solicitacao_Direta"] = [&](QWidget* d) {
        Filho<QLineEdit>(d, "DBEdit_Quantidade")->setText("666");
        Filho<QLineEdit>(d, "DBEdit_Marca")->setText("OUTRA");
        Filho<QToolButton>(d, "B_Grava")->click();
        Assenta();
        vistos.push_back(d->isVisible() ? "aberta" : "fechada");
        SaiSemGravar(d);
    };
    Filho<QPushButton>(t, "b_altera")->click();
    modais_.passos.clear();
    EXPECT_EQ(vistos, Textos{"aberta"});
    const Textos m = modais_.Tira();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m.front(), kPendentes);
    EXPECT_EQ(m.back(), kDadosAlterados);
    EXPECT_EQ(Gravada("QUANTIDADE", 100).AsFloat(), 40);
    EXPECT_TRUE(Gravada("MARCA", 100).IsNull());
    EXPECT_EQ(Valor("select count(*) from TALVO_MAT.SOLICITACAO_COMPRA where NUMERO_SOLICITACAO = 100").AsFloat(), 1);
    EXPECT_EQ(Celula(Solicitacoes(t), 0, 5), "40,00");
}

} // namespace
} // namespace qk::libs::testing
