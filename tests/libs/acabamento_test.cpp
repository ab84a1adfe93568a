// How the screens of both libraries look and behave in the details that a
// user notices first: the main screens open maximised with every column and
// caption whole, grids and dialogs give their texts the room they need,
// codes read alike everywhere, the list shows a saved or copied row at once,
// the tool bar's buttons keep their places, numbers sit on the right, and
// the report filter's code fields are empty or named. With
// QK_KEEP_SCREEN_DIR set, each screen is kept there as a PNG.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QRadioButton>
#include <QApplication>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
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
#include "platform/core/clock.h"
#include "telas_teste.h"
#include "roteiro_detalhe.h"

namespace qk::libs::testing {
namespace {

using host::Biblioteca;
using namespace roteiro;

class SuprimentosTelasTest : public SuprimentosCarregada {
protected:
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
};

// The width that a cell's text needs beside the width it got: a cut text is
// one whose column is narrower than the text.
std::vector<std::string> TextosCortados(QTableView* g) {
    std::vector<std::string> r;
    QAbstractItemModel* m = g->model();
    const QFontMetrics fm(g->font());
    for (int c = 0; c < m->columnCount(); ++c) {
        if (g->isColumnHidden(c)) continue;
        for (int i = 0; i < m->rowCount(); ++i) {
            const QString t = m->index(i, c).data().toString();
            if (t.contains(QLatin1Char('\n'))) continue;
            if (fm.horizontalAdvance(t) + 6 > g->columnWidth(c)) r.push_back(t.toStdString());
        }
    }
    return r;
}

// Labels and the edits to their right on the same line: the gap between
// the label's text and the edit (a label whose text runs into its edit has none).
int MenorFolgaRotuloEdit(QWidget* janela) {
    int menor = 1000;
    for (QLabel* l : janela->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || !l->pixmap().isNull()) continue;
        if (std::string(l->metaObject()->className()) == "qk::ui::TDBText") continue;
        const QRect rl(l->mapTo(janela, QPoint(0, 0)), l->size());
        const int fimTexto = rl.left() + l->fontMetrics().horizontalAdvance(l->text().remove(QLatin1Char('&')));
        for (QWidget* e : janela->findChildren<QWidget*>()) {
            if (!e->isVisible() || !(qobject_cast<QLineEdit*>(e) || qobject_cast<QComboBox*>(e))) continue;
            if (qobject_cast<QLineEdit*>(e) && qobject_cast<QComboBox*>(e->parentWidget())) continue;
            const QRect re(e->mapTo(janela, QPoint(0, 0)), e->size());
            if (re.left() < rl.left() || re.bottom() < rl.top() || re.top() > rl.bottom()) continue;
            menor = std::min(menor, re.left() - fimTexto);
        }
    }
    return menor;
}

TEST_F(SuprimentosTelasTest, ListaMaximizadaComBotoesNosMesmosLugares) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Foto(t, "lista");
    EXPECT_TRUE(t->windowState() & Qt::WindowMaximized);
    // "Bloquear" becomes "Desbloquear" on a blocked row; "Sair" stays where it was.
    auto* bloquear = Em<QToolButton>(t, "b_bloquear");
    auto* sair = Em<QToolButton>(t, "B_Sair");
    Seleciona(t, "1001");
    QCoreApplication::processEvents();
    ASSERT_EQ(bloquear->text().toStdString(), "&Bloquear");
    const int xSair = sair->mapTo(t, QPoint(0, 0)).x(), xCopiar = Em<QToolButton>(t, "btnCopiar")->mapTo(t, QPoint(0, 0)).x();
    Seleciona(t, "1003");
    QCoreApplication::processEvents();
    ASSERT_EQ(bloquear->text().toStdString(), "Des&bloquear");
    EXPECT_EQ(sair->mapTo(t, QPoint(0, 0)).x(), xSair);
    EXPECT_EQ(Em<QToolButton>(t, "btnCopiar")->mapTo(t, QPoint(0, 0)).x(), xCopiar);
    // The whole caption shows: the button is as wide as its longer text needs.
    EXPECT_GE(bloquear->width(), bloquear->sizeHint().width());
    Foto(t, "lista_desbloquear");
}

TEST_F(SuprimentosTelasTest, GradesDoDetalheMostramDatasETextosInteiros) {
    // Material 1003 is blocked: its block history and its change history have rows.
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Seleciona(t, "1003");
    std::map<std::string, std::vector<std::string>> cortados;
    std::map<std::string, int> linhas;
    Passos passos;
    passos["F_SuprimentosDetalhe"] = [&](QWidget* f) {
        auto* p = Em<QTabWidget>(f, "Abas");
        p->setCurrentWidget(f->findChild<QWidget*>("abaHistorico"));
        Em<QToolButton>(f, "b_executa")->click();
        QCoreApplication::processEvents();
        Foto(f, "detalhe_historico");
        for (const char* g : {"grdHistorico"}) {
            auto* grade = Em<QTableView>(f, g);
            cortados[g] = TextosCortados(grade);
            linhas[g] = grade->model()->rowCount();
        }
        p->setCurrentWidget(f->findChild<QWidget*>("abaBloqueio"));
        QCoreApplication::processEvents();
        Foto(f, "detalhe_bloqueio");
        auto* grade = Em<QTableView>(f, "grdBloqueio");
        cortados["grdBloqueio"] = TextosCortados(grade);
        linhas["grdBloqueio"] = grade->model()->rowCount();
        Em<QToolButton>(f, "B_Sair")->click();
    };
    Modais([&] { Em<QToolButton>(t, "B_Altera")->click(); }, "detalhe", passos, "&Não");
    for (const char* g : {"grdHistorico", "grdBloqueio"}) {
        EXPECT_GT(linhas[g], 0) << g;
        EXPECT_EQ(cortados[g], std::vector<std::string>{}) << g;
    }
}

// The controls a user reads or types into on one tab: edits, texts, check
// boxes, option groups, buttons and grids.
std::vector<QWidget*> ControlesDaAba(QWidget* aba) {
    std::vector<QWidget*> r;
    for (QWidget* w : aba->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const bool controle = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
                              qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                              (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty());
        if (!controle || qobject_cast<QAbstractItemView*>(w->parentWidget())) continue;
        if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()) || qobject_cast<QTableView*>(w->parentWidget()))
            continue;
        r.push_back(w);
    }
    return r;
}

TEST_F(SuprimentosTelasTest, CadaAbaDoDetalheComSeusControlesDentroDelaESemSobreposicao) {
    // A material and a service: the type changes what the tabs show.
    struct Caso {
        const char* nome;
        bool servico;
        const char* codigo;
    };
    for (const Caso& c : {Caso{"material", false, "1001"}, Caso{"servico", true, "900001"}}) {
        SCOPED_TRACE(c.nome);
        QWidget* t = Abre();
        ASSERT_NE(t, nullptr);
        if (c.servico) Em<QRadioButton>(t, "RadioButton3")->click();
        Seleciona(t, c.codigo);
        int abas = 0;
        std::vector<std::string> problemas;
        Passos passos;
        passos["F_SuprimentosDetalhe"] = [&](QWidget* f) {
            auto* p = f->findChild<QTabWidget*>();
            ASSERT_NE(p, nullptr);
            for (int i = 0; i < p->count(); ++i) {
                if (!p->isTabVisible(i)) continue;
                p->setCurrentIndex(i);
                QCoreApplication::processEvents();
                ++abas;
                QWidget* aba = p->widget(i);
                Foto(f, std::string("detalhe_aba_") + c.nome + "_" + std::to_string(i));
                const QRect area(QPoint(0, 0), aba->size());
                const std::vector<QWidget*> controles = ControlesDaAba(aba);
                auto onde = [aba](QWidget* w) { return QRect(w->mapTo(aba, QPoint(0, 0)), w->size()); };
                auto descreve = [&](QWidget* w) {
                    return p->tabText(i).toStdString() + ": " + w->metaObject()->className() + " " +
                           w->objectName().toStdString();
                };
                for (QWidget* w : controles) {
                    if (!area.contains(onde(w))) problemas.push_back(descreve(w) + " fora da aba");
                    for (QWidget* o : controles)
                        if (o < w && !o->isAncestorOf(w) && !w->isAncestorOf(o) && onde(o).intersects(onde(w)))
                            problemas.push_back(descreve(w) + " sobre " + descreve(o));
                }
            }
            Em<QToolButton>(f, "B_Sair")->click();
        };
        Modais([&] { Em<QToolButton>(t, "B_Altera")->click(); }, std::string("detalhe_") + c.nome, passos, "&Não");
        // Geral, Estoque, Compra, Observação, Faturamento, Fiscal and the two histories; Etiqueta stays hidden.
        EXPECT_EQ(abas, 8);
        EXPECT_EQ(problemas, std::vector<std::string>{});
        t->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(SuprimentosTelasTest, DialogosComRotulosAfastadosEDoTamanhoDoConteudo) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Seleciona(t, "1001");
    std::map<std::string, int> folgas;
    auto le = [&](QWidget* w) {
        folgas[w->objectName().toStdString()] = MenorFolgaRotuloEdit(w);
        if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    };
    Passos passos;
    const char* dialogos[][2] = {{"grdUnidadeEquivalente_Adiciona", "F_SuprimentosDetalheUnidadeEquivalente"},
                                 {"grdConversao_Adiciona", "F_SuprimentosDetalheConversaoUnidade"},
                                 {"grdFornecedores_Adiciona", "F_SuprimentosDetalheFornecimento"},
                                 {"grdEnderecamento_Adiciona", "F_SuprimentosDetalheEnderecamento"}};
    for (const auto& d : dialogos)
        passos[d[1]] = [&, nome = std::string(d[1])](QWidget* w) {
            folgas[nome] = MenorFolgaRotuloEdit(w);
            w->findChild<QToolButton*>("B_Sair")->click();
        };
    passos["F_SuprimentosDetalhe"] = [&](QWidget* f) {
        folgas["F_SuprimentosDetalhe"] = MenorFolgaRotuloEdit(f);
        for (const auto& d : dialogos) Em<QToolButton>(f, d[0])->click();
        Em<QToolButton>(f, "B_Sair")->click();
    };
    Modais([&] { Em<QToolButton>(t, "B_Altera")->click(); }, "dialogo", passos, "&Não");
    // The block reason: one line under the tool bar, its description beside the code.
    QSize motivo, motivoIdeal;
    passos.clear();
    passos["F_Motivo_Bloqueio"] = [&](QWidget* w) {
        folgas["F_Motivo_Bloqueio"] = MenorFolgaRotuloEdit(w);
        motivo = w->size();
        motivoIdeal = w->sizeHint();
        le(w);
    };
    Modais([&] { Em<QToolButton>(t, "b_bloquear")->click(); }, "dialogo", passos);
    passos.clear();
    passos["F_Copiar_Materiais"] = le;
    Modais([&] { Em<QToolButton>(t, "btnCopiar")->click(); }, "dialogo", passos);
    EXPECT_EQ(folgas.size(), 7u);
    for (const auto& [janela, folga] : folgas) EXPECT_GE(folga, 4) << janela;
    // No more than a few pixels below what it holds.
    EXPECT_LE(motivo.height(), motivoIdeal.height() + 4);
}

TEST_F(SuprimentosTelasTest, CopiaMostraOsCodigosComoAListaEAListaGanhaACopia) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    std::string origem, novo, novoCodigo;
    Passos passos;
    passos["F_Copiar_Materiais"] = [&](QWidget* w) {
        auto* o = Em<QLineEdit>(w, "edt_CodigoOrigem");
        auto* n = Em<QLineEdit>(w, "edt_NovoCodigo");
        o->setFocus();
        o->setText("1002");
        n->setFocus();   // leaving the source proposes the new code
        QCoreApplication::processEvents();
        w->findChild<QToolButton*>("SpeedButton2")->setFocus();
        QCoreApplication::processEvents();
        origem = o->property("textoExibido").toString().toStdString();
        novo = n->property("textoExibido").toString().toStdString();
        novoCodigo = n->text().toStdString();
        Foto(w, "copia");
        w->findChild<QToolButton*>("SpeedButton2")->click();   // copies; the dialog stays for another
        QTimer::singleShot(0, w, [w] {
            if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
        });
    };
    const auto vistos = Modais([&] { Em<QToolButton>(t, "btnCopiar")->click(); }, "copia", passos);
    EXPECT_EQ(origem, "1002");
    ASSERT_FALSE(novoCodigo.empty());
    EXPECT_EQ(novo, novoCodigo);   // no thousands separator in either
    EXPECT_EQ(novo.find('.'), std::string::npos);
    // Without reopening the list, the copy is in it, current.
    EXPECT_GE(Linha(t, novoCodigo), 0) << ::testing::PrintToString(vistos);
    EXPECT_EQ(Grade(t)->currentIndex().row(), Linha(t, novoCodigo));
}

TEST_F(SuprimentosTelasTest, MaterialNovoGravadoMostraSuaSituacaoNaLista) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    std::string codigo;
    Passos passos;
    passos["F_SuprimentosDetalhe"] = [&](QWidget* f) {
        codigo = Texto(f, "CODIGO_MATERIAL");
        PreencheNovoMaterial(f);
        // The purchase tab saves the material; the default conversion then lets the save finish.
        auto* p = Em<QTabWidget>(f, "Abas");
        p->setCurrentWidget(f->findChild<QWidget*>("abaCompra"));
        QCoreApplication::processEvents();
        conn_->Execute("insert into TALVO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
                       "FATOR_CONVERSAO, UNIDADE_DEFAULT) values (" + codigo + ", 'UN', 1, 1)",
                       {});
        Em<QToolButton>(f, "B_Grava")->click();
    };
    std::vector<std::string> erros;
    passos["F_Erro"] = [&](QWidget* w) {
        erros.push_back(Em<QPlainTextEdit>(w, "Memo1")->toPlainText().toStdString());
        w->findChild<QToolButton*>("SpeedButton1")->click();
    };
    const auto vistos = Modais([&] { Em<QToolButton>(t, "B_Novo")->click(); }, "novo", passos, "&Não");
    EXPECT_EQ(erros, std::vector<std::string>{});
    ASSERT_FALSE(codigo.empty());
    const int i = Linha(t, codigo);
    ASSERT_GE(i, 0) << ::testing::PrintToString(vistos);
    EXPECT_EQ(Grade(t)->model()->index(i, 0).data().toString().toStdString(), "Desbloqueado");
}

constexpr double kHoje = 46373.4;   // 17/12/2026 09:36

class ComprasTelasTest : public BancoDemo {
protected:
    void SetUp() override {
        BancoDemo::SetUp();
        qk::SetClock(&relogio_);
        lib_ = std::make_unique<Biblioteca>(QK_LIB_QUIRMAK_TEST);
        FixaRelogioBiblioteca(*lib_, kHoje);
        host::LeaveHandOverRows(*conn_, path_, options_);
        lib_->DBSync(conn_.get());
    }
    void TearDown() override {
        if (QWidget* t = Janela("F_Solicitacao_Compra_Direta")) t->close();
        QCoreApplication::processEvents();
        FixaRelogioBiblioteca(*lib_, 0);
        lib_.reset();
        qk::SetClock(nullptr);
        BancoDemo::TearDown();
    }
    QWidget* Abre() {
        lib_->AbreTela("ex_solicitacao_compra_direta", false);
        QCoreApplication::processEvents();
        QWidget* t = Janela("F_Solicitacao_Compra_Direta");
        EXPECT_NE(t, nullptr);
        if (t) {
            Em<QPushButton>(t, "b_executa")->click();
            QCoreApplication::processEvents();
        }
        return t;
    }
    qk::FixedClock relogio_{kHoje};
    std::unique_ptr<Biblioteca> lib_;
};

TEST_F(ComprasTelasTest, TelaMaximizadaComAsColunasEAFaixaSugestaoAVista) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Foto(t, "compras");
    EXPECT_TRUE(t->windowState() & Qt::WindowMaximized);
    // Every column fits a common 1280-pixel screen: the titles of long names go on two lines.
    auto* g = Em<QTableWidget>(t, "Grid_Materiais");
    int total = g->verticalHeader()->width() + 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < g->columnCount(); ++c) total += g->horizontalHeader()->sectionSize(c);
    EXPECT_LE(total, 1280 - 2 * 6 - 2 * 8);
    // Scrolled so that the "Sugestão" band is a third in view: its title shows in that third.
    auto* bandas = Em<QHeaderView>(t, "Bandas_Materiais");
    const int inicio = bandas->sectionPosition(1), largura = bandas->sectionSize(1);
    const int visivel = largura / 3;
    g->horizontalScrollBar()->setValue(std::max(0, inicio + visivel - g->viewport()->width()));
    QCoreApplication::processEvents();
    const int x0 = bandas->sectionViewportPosition(1);
    ASSERT_LT(x0, bandas->viewport()->width());
    ASSERT_GT(x0 + largura, bandas->viewport()->width());   // partly out of view
    const QImage img = bandas->viewport()->grab().toImage();
    Foto(bandas->viewport(), "compras_faixa");
    int escuros = 0;
    for (int x = std::max(0, x0); x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 100) ++escuros;
    EXPECT_GT(escuros, 20) << "sem o título da faixa na parte à vista";
}

TEST_F(ComprasTelasTest, NumerosADireitaEMesmaMascaraDeData) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    auto* m = Em<QTableWidget>(t, "Grid_Materiais");
    ASSERT_GT(m->rowCount(), 0);
    // Codes and quantities on the right, names on the left.
    auto direita = [](QTableWidget* g, int c) {
        return g->item(0, c) && (Qt::Alignment(g->item(0, c)->textAlignment()) & Qt::AlignRight);
    };
    EXPECT_TRUE(direita(m, 0));    // Código
    EXPECT_FALSE(direita(m, 1));   // Material
    EXPECT_TRUE(direita(m, 3));    // Mês Atual
    // A line of the gloves (1004), saved from its detail.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->item(r, 0)->text() == "1004") m->setCurrentCell(r, 0);
    std::string mascaraDetalhe, vazioDetalhe;
    Passos passos;
    passos["F_Detalhe_Solicitacao_Direta"] = [&](QWidget* d) {
        auto* prev = Em<QLineEdit>(d, "DBEdit_PrevisaoEntrega");
        mascaraDetalhe = prev->inputMask().toStdString();
        Em<QLineEdit>(d, "DBEdit_Quantidade")->setText("30");
        Foto(d, "compras_detalhe");
        Em<QToolButton>(d, "B_Grava")->click();
    };
    Modais([&] { Em<QPushButton>(t, "b_adiciona")->click(); }, "compras", passos, "&Sim");
    auto* s = Em<QTableWidget>(t, "Grid_Solicitacao");
    ASSERT_EQ(s->rowCount(), 1);
    Foto(t, "compras_linha");
    for (int c = 0; c < s->columnCount(); ++c)
        EXPECT_EQ(direita(s, c), c != 4) << s->horizontalHeaderItem(c)->text().toStdString();
    // One date mask on both screens and in the line detail; an empty date reads "  /  /    ".
    std::string mascaraFiltro, vazioFiltro;
    passos.clear();
    passos["F_Rel_Solicitacao_Material_Compra"] = [&](QWidget* w) {
        mascaraFiltro = Em<QLineEdit>(w, "DataInicial")->inputMask().toStdString();
        vazioFiltro = Em<QLineEdit>(w, "DataInicial")->displayText().toStdString();
        if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    };
    Modais([&] { Em<QToolButton>(t, "B_Relatorio")->click(); }, "compras", passos);
    auto* inicial = Em<QLineEdit>(t, "DataInicial");
    EXPECT_EQ(inicial->inputMask().toStdString(), mascaraFiltro);
    EXPECT_EQ(Em<QLineEdit>(t, "DataBase")->inputMask().toStdString(), mascaraFiltro);
    EXPECT_EQ(mascaraDetalhe, mascaraFiltro);
    EXPECT_EQ(inicial->displayText().toStdString(), "  /  /    ");
    EXPECT_EQ(vazioFiltro, "  /  /    ");
}

TEST_F(ComprasTelasTest, FiltroDoRelatorioComCodigosVaziosENomesAoLado) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    std::map<std::string, std::string> exibidos;
    std::string nomeMaterial, focadoVazio = "?";
    Passos passos;
    passos["F_Rel_Solicitacao_Material_Compra"] = [&](QWidget* w) {
        Foto(w, "filtro_vazio");
        for (const char* e : {"Edit1", "Edit2", "Edit5", "Edit6", "Edit4", "Edit3"})
            exibidos[e] = Em<QLineEdit>(w, e)->property("textoExibido").toString().toStdString();
        // A code typed and left: its name beside it.
        auto* material = Em<QLineEdit>(w, "Edit2");
        material->setFocus();
        material->setText("1001");
        Em<QLineEdit>(w, "Edit4")->setFocus();
        QCoreApplication::processEvents();
        Q_EMIT material->editingFinished();
        QCoreApplication::processEvents();
        focadoVazio = Em<QLineEdit>(w, "Edit4")->text().toStdString();   // entered, nothing typed yet
        nomeMaterial = w->findChild<QLabel*>("L_Material") ? w->findChild<QLabel*>("L_Material")->text().toStdString()
                                                            : "?";
        Foto(w, "filtro_material");
        if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    };
    Modais([&] { Em<QToolButton>(t, "B_Relatorio")->click(); }, "filtro", passos);
    ASSERT_EQ(exibidos.size(), 6u);
    for (const auto& [edit, texto] : exibidos) EXPECT_EQ(texto, "") << edit;
    EXPECT_EQ(nomeMaterial, "CAIXA PAPELAO ONDULADO 40X30X20");
    EXPECT_EQ(focadoVazio, "");
}

TEST_F(ComprasTelasTest, DialogoDeErroDoTamanhoDaMensagem) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    QSize tamanho;
    bool rola = true;
    std::string texto;
    Passos passos;
    passos["F_Erro"] = [&](QWidget* w) {
        auto* memo = Em<QPlainTextEdit>(w, "Memo1");
        texto = memo->toPlainText().toStdString();
        tamanho = w->size();
        rola = memo->verticalScrollBar()->maximum() > 0;
        Foto(w, "erro");
        w->findChild<QToolButton*>("SpeedButton1")->click();
    };
    auto* e = Em<QLineEdit>(t, "Edit1");
    Modais([&] {
        e->setText("abc");   // not a number: the conversion error reaches the error dialog
        Q_EMIT e->editingFinished();
    }, "erro", passos);
    ASSERT_FALSE(texto.empty());
    EXPECT_FALSE(rola) << texto;   // the whole message shows
    // A one-line message: the icon's height and the button, not a tall empty box.
    EXPECT_LE(tamanho.height(), 140) << texto;
    EXPECT_LE(tamanho.width(), 560);
}

} // namespace
} // namespace qk::libs::testing
