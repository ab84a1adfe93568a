// The material detail form's grid commands and billing tab through the real
// library Quirmak_2: each grid's dialog adds, changes and removes a row from
// the form; the billing switch proposes and "Gerar Produto" writes the
// product; unticking asks and the product goes with the material's save;
// a save that fails leaves everything as it was; the rights disable the
// buttons they forbid; each grid's context menu and keys run its buttons
// while they are enabled, and a double click on the stock adds a storage row.
#include <QCheckBox>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <map>

#include "libs_test_support.h"
#include "roteiro_detalhe.h"
#include "tests/support/native_sql.h"

namespace qk::libs::testing {
namespace {

using host::Biblioteca;
using namespace roteiro;

// Compared with the whole button text in Roteiro, so the ampersand of the shortcut belongs to the
// string. An answer that matches no button is not an error: the first button is clicked instead.
const std::string kSim = "&Sim", kNao = "&Não";

// Builds the `quer` of a step from an exact object name. The lambda keeps the pointer and not a
// copy of the text, so the name must live as long as the script; the callers pass literals.
std::function<bool(QWidget*)> Janela(const char* nome) {
    return [nome](QWidget* w) { return w->objectName() == nome; };
}

// Rows the grid shows, taken from its model. A missing grid also fails the test inside Em; that
// and a grid without a model give -1, which cannot be mistaken for an empty grid's 0.
int Linhas(QWidget* f, const char* grade) {
    auto* g = qobject_cast<QTableView*>(Em<QWidget>(f, grade));
    return g && g->model() ? g->model()->rowCount() : -1;
}

// Does for a memo what Digita does for a line edit. The focus events are sent by hand because
// setPlainText alone would not run the enter and exit handlers, and the new text replaces whatever
// the memo held.
void Escreve(QWidget* d, const char* memo, const std::string& texto) {
    auto* m = Em<QPlainTextEdit>(d, memo);
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(m, &entra);
    m->setPlainText(QString::fromStdString(texto));
    QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(m, &sai);
}

// Fixture of these tests. The helpers below query the database over `conn_` and not through the
// form, so an expectation on them tells what was written from what is merely shown.
class DetalheDialogosTest : public SuprimentosCarregada {
protected:
    // The list with the row of `codigo` current.
    QWidget* AbreLista(const std::string& codigo) {
        lib_->AbreTela("Ex_F_Suprimentos", false);
        // Pending events are handled before the list is looked up, so that work queued by opening
        // the screen has run.
        QCoreApplication::processEvents();
        QWidget* t = Lista();
        EXPECT_NE(t, nullptr);
        if (!t) return nullptr;
        // "grdMaterial" is looked up as a plain widget and the table view is searched for inside
        // it; the view, not the outer widget, holds the model and the current row.
        auto* g = Em<QWidget>(t, "grdMaterial")->findChild<QTableView*>();
        QAbstractItemModel* m = g->model();
        // Column 1 is compared as text with the wanted code, so "1001" must match the whole cell
        // as the model gives it.
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->data(m->index(i, 1)).toString().toStdString() == codigo) {
                // The scripts then click "B_Altera" with no other hint of the material, so this
                // current row is what picks the one they edit.
                g->setCurrentIndex(m->index(i, 1));
                return t;
            }
        // A missing row fails the test but still returns the list, so a caller's ASSERT_NE passes
        // and the script goes on with whichever row was current.
        ADD_FAILURE() << "sem a linha " << codigo;
        return t;
    }
    // First column of the first row, or a default Variant when the query gives no row. Further
    // rows are ignored, so a query that can match several must not depend on which comes first.
    Variant Valor(const std::string& sql) {
        auto c = conn_->Query(sql, {});
        return c->Next() ? c->Value(0) : Variant();
    }
    int64_t Conta(const std::string& sql) { return Valor(sql).AsInteger(); }
    void Exec(const std::string& sql) { conn_->Execute(sql, {}); }

};

// The answers of these scripts: deletes and the product's question are
// confirmed, the close question of the form is declined.
std::string Confirma(const std::string& texto) {
    // Declining here keeps "B_Sair" from writing edits the test left pending; a confirmed save on
    // exit would change the database the expectations read afterwards.
    if (texto == "Dados alterados. Deseja gravar o registro?") return kNao;
    // rfind with position 0 is a "starts with" test. It covers both "Deseja excluir registro?" and
    // the suppliers' "Deseja excluir o(s) registro(s)?".
    if (texto.rfind("Deseja excluir", 0) == 0) return kSim;
    return "OK";
}

// Runs the same six steps for each grid: add, fill the dialog, change, edit the dialog, delete,
// leave. A click keeps the detail form marked as busy until its handler returns, so when the
// command's dialog runs inside that handler, the next EDetalhe step sees the finished command and
// not one halfway through.
TEST_F(DetalheDialogosTest, CadaGradeAdicionaModificaEExcluiPeloSeuDialogo) {
    struct Caso {
        const char* nome;
        const char* aba;
        const char* grade;
        const char* botoes[3];   // add, modify, delete
        const char* dialogo;
        // `preenche` fills the dialog opened by the add button, `altera` the one opened by the
        // modify button; the save button is pressed by the step, not by these.
        std::function<void(QWidget*)> preenche, altera;
        std::string conta;       // rows of material 1001
        std::string valor;       // the value the change writes, of the row added
        std::string depoisDeAdicionar, depoisDeAlterar;
        std::vector<std::string> caixas;
    };
    // Four of the value queries single out the added row: unit PC, supplier 3, warehouse 2, or a
    // text starting with "CONFERIR O LOTE", which matches before and after the change. The
    // equivalent unit's query filters by material alone, so it counts on the added row being the
    // first one returned. Numbers are typed and read back with a decimal comma: "3,5" gives
    // "KG|3,5". NVL2 turns the note's date and user into 1 when filled, so the test does not
    // depend on their values.
    const Caso casos[] = {
        {"unidade equivalente", "abaGeral", "grdUnidadeEquivalente",
         {"grdUnidadeEquivalente_Adiciona", "grdUnidadeEquivalente_Modifica", "grdUnidadeEquivalente_Exclui"}, "F_SuprimentosDetalheUnidadeEquivalente",
         [](QWidget* d) {
             Digita(d, "DBEdit11", "KG");
             Digita(d, "DBEdit1", "2");
         },
         [](QWidget* d) { Digita(d, "DBEdit1", "3,5"); },
         "select count(*) from TALVO_MAT.UNIDADE_EQUIVALENTE where CODIGO_MATERIAL = 1001",
         "select CODIGO_UNIDADE_MEDIDA || '|' || FATOR_CONVERSAO from TALVO_MAT.UNIDADE_EQUIVALENTE "
         "where CODIGO_MATERIAL = 1001",
         "KG|2", "KG|3,5", {"Deseja excluir registro?"}},
        {"conversão de unidade", "abaCompra", "grdConversao", {"grdConversao_Adiciona", "grdConversao_Modifica", "grdConversao_Exclui"},
         "F_SuprimentosDetalheConversaoUnidade",
         [](QWidget* d) {
             // Unit and factor only; the default flag is left alone, and the trailing 0 in
             // "PC|10|0" checks that a new conversion does not become the default.
             Digita(d, "DBEdit11", "PC");
             Digita(d, "DBEdit1", "10");
         },
         [](QWidget* d) { Digita(d, "DBEdit1", "12"); },
         "select count(*) from TALVO_MAT.CONVERSAO_UNIDADE where CODIGO_MATERIAL = 1001",
         "select UNIDADE_MEDIDA_CONVERSAO || '|' || FATOR_CONVERSAO || '|' || UNIDADE_DEFAULT from "
         "TALVO_MAT.CONVERSAO_UNIDADE where CODIGO_MATERIAL = 1001 and UNIDADE_MEDIDA_CONVERSAO = 'PC'",
         "PC|10|0", "PC|12|0", {"Deseja excluir registro?"}},
        {"fornecedor", "abaCompra", "grdFornecedores",
         {"grdFornecedores_Adiciona", "grdFornecedores_Modifica", "grdFornecedores_Exclui"},
         "F_SuprimentosDetalheFornecimento", [](QWidget* d) { Digita(d, "DBEdit1", "3"); },
         [](QWidget* d) { Digita(d, "DBEdit3", "RC-77"); },
         "select count(*) from TALVO_MAT.MATERIAL_FORNECEDOR where CODIGO_MATERIAL = 1001",
         "select CODIGO_FORNECEDOR || '|' || CODIGO_MATERIAL_FORNECEDOR from TALVO_MAT.MATERIAL_FORNECEDOR "
         "where CODIGO_MATERIAL = 1001 and CODIGO_FORNECEDOR = 3",
         "3|1001", "3|RC-77", {"Deseja excluir o(s) registro(s)?"}},
        {"endereçamento", "abaEstoque", "grdEnderecamento", {"grdEnderecamento_Adiciona", "grdEnderecamento_Modifica", "grdEnderecamento_Exclui"},
         "F_SuprimentosDetalheEnderecamento", [](QWidget* d) { Digita(d, "DBEdit1", "2"); },
         [](QWidget* d) { Digita(d, "DBEdit4", "5"); },
         "select count(*) from TALVO_MAT.ESTOQUE where CODIGO_MATERIAL = 1001",
         "select CODIGO_ALMOXARIFADO || '|' || ESTOQUE_MINIMO || '|' || ATIVO from TALVO_MAT.ESTOQUE "
         "where CODIGO_MATERIAL = 1001 and CODIGO_ALMOXARIFADO = 2",
         "2|0|1", "2|5|1", {"Deseja excluir registro?"}},
        {"observação", "abaObservacao", "grdObservacao",
         {"grdObservacao_Adiciona", "grdObservacao_Modifica", "grdObservacao_Exclui"}, "F_SuprimentosDetalheObservacao",
         [](QWidget* d) { Escreve(d, "DBMemo1", "CONFERIR O LOTE."); },
         [](QWidget* d) { Escreve(d, "DBMemo1", "CONFERIR O LOTE E A VALIDADE."); },
         "select count(*) from TALVO_MAT.OBSERVACAO_MATERIAL where CODIGO_MATERIAL = 1001",
         "select OBSERVACAO || '|' || NVL2(DATA, 1, 0) || '|' || NVL2(USUARIO, 1, 0) from "
         "TALVO_MAT.OBSERVACAO_MATERIAL where CODIGO_MATERIAL = 1001 and OBSERVACAO like 'CONFERIR O LOTE%'",
         "CONFERIR O LOTE.|1|1", "CONFERIR O LOTE E A VALIDADE.|1|1", {"Deseja excluir registro?"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Expectations are relative to this count, so they hold whatever rows the material starts
        // with. The case deletes the row it adds, which brings the count back to `antes`.
        const int64_t antes = Conta(c.conta);
        QWidget* t = AbreLista("1001");
        ASSERT_NE(t, nullptr);
        // -1 is a value no count can have, so a step that did not run shows up in the expectations
        // below.
        int linhasAntes = -1, linhasAdicionada = -1, linhasAlterada = -1, linhasExcluida = -1;
        std::string adicionada, alterada;
        int64_t contaAdicionada = -1, contaExcluida = -1;
        // The click on "B_Altera" stays inside the modal form while the timer feeds the steps, and
        // Roteiro returns once that click does. The locals captured by reference are therefore
        // filled by the time they are checked.
        const Visto v = Roteiro(
            [&] { Em<QToolButton>(t, "B_Altera")->click(); },
            {{EDetalhe,
              [&](QWidget* f) {
                  Aba(f, c.aba);
                  linhasAntes = Linhas(f, c.grade);
                  Clica(f, c.botoes[0]);
              }},
             {Janela(c.dialogo),
              [&](QWidget* d) {
                  c.preenche(d);
                  Clica(d, "B_Grava");
              }},
             {EDetalhe,
              [&](QWidget* f) {
                  // Grid and database are read in the same step: the row must be in both, since
                  // either one could be refreshed or written without the other.
                  linhasAdicionada = Linhas(f, c.grade);
                  adicionada = Valor(c.valor).AsString();
                  contaAdicionada = Conta(c.conta);
                  Clica(f, c.botoes[1]);   // the row added is the grid's current row
              }},
             {Janela(c.dialogo),
              [&](QWidget* d) {
                  c.altera(d);
                  Clica(d, "B_Grava");
              }},
             {EDetalhe,
              [&](QWidget* f) {
                  linhasAlterada = Linhas(f, c.grade);
                  alterada = Valor(c.valor).AsString();
                  // The question this raises is answered by Confirma while the form is still
                  // marked busy, so the next step reads the counts after the delete.
                  Clica(f, c.botoes[2]);
              }},
             {EDetalhe,
              [&](QWidget* f) {
                  linhasExcluida = Linhas(f, c.grade);
                  contaExcluida = Conta(c.conta);
                  Clica(f, "B_Sair");
              }}},
            Confirma);
        EXPECT_EQ(v.todos(), c.caixas) << ::testing::PrintToString(v.todos());
        EXPECT_EQ(linhasAntes, antes);
        EXPECT_EQ(contaAdicionada, antes + 1);
        EXPECT_EQ(linhasAdicionada, antes + 1);
        EXPECT_EQ(adicionada, c.depoisDeAdicionar);
        EXPECT_EQ(linhasAlterada, antes + 1);
        EXPECT_EQ(alterada, c.depoisDeAlterar);
        EXPECT_EQ(contaExcluida, antes);
        EXPECT_EQ(linhasExcluida, antes);
        // The list is closed and its events are handled before the next case opens it again, so
        // each case starts from a newly opened screen.
        t->close();
        QCoreApplication::processEvents();
    }
}

// Counts rows in the table, so a product only proposed on the billing tab does not count.
const char* const kContaProdutos = "select count(*) from TALVO_VEN.PRODUTO where CODIGO_MATERIAL = 1001";
const char* const kHabilita = "select HABILITA_FATURAMENTO from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1001";

// Clica for a check box: the click is queued so the step can end before a question opens, and the
// window stays busy until the handler returns. The box may be gone by then, hence the QPointer;
// `janela` is only compared as an address. It is released even when nothing was clicked, or later
// steps on that window would wait in vain.
void ClicaCaixa(QWidget* f, const char* nome) {
    auto* c = Em<QCheckBox>(f, nome);
    QWidget* janela = c->window();
    Ocupadas().push_back(janela);
    QPointer<QCheckBox> caixa(c);
    QTimer::singleShot(0, [caixa, janela] {
        if (caixa) caixa->click();
        Libera(janela);
    });
}

// Follows one material through the whole billing cycle in a single opening of the form: tick,
// generate, untick with No, untick with Yes while the save fails, then save for good. Each step
// records what the one before it caused, and the expectations come after the form has closed.
TEST_F(DetalheDialogosTest, FaturamentoMarcaGeraDesmarcaEExcluiNaGravacao) {
    // Billing starts off, so the first click on the check box ticks it and the generate button can
    // be seen disabled.
    Exec("update TALVO_MAT.MATERIAL set HABILITA_FATURAMENTO = 0 where CODIGO_MATERIAL = 1001");
    QWidget* t = AbreLista("1001");
    ASSERT_NE(t, nullptr);
    std::string linhaProposta, captionAntes, captionDepois;
    // Starts with the opposite of what is expected, so that a step that did not run fails the
    // test; `continuaMarcada` and the -1 counts work the same way.
    bool gerarHabilitado = true;
    int64_t depoisDeMarcar = -1, depoisDeGerar = -1, depoisDoNao = -1, depoisDaFalha = -1;
    std::string habilitaDepoisDaFalha;
    bool continuaMarcada = false;
    std::vector<std::string> respostas = {kNao, kSim};   // the product's question: first No, then Yes
    const Visto v = Roteiro(
        [&] { Em<QToolButton>(t, "B_Altera")->click(); },
        {{EDetalhe,
          [&](QWidget* f) {
              Aba(f, "abaFaturamento");
              gerarHabilitado = Em<QToolButton>(f, "b_gerar_produto")->isEnabled();
              ClicaCaixa(f, "HABILITA_FATURAMENTO");   // saves the material, proposes the product
          }},
         {EDetalhe,
          [&](QWidget* f) {
              depoisDeMarcar = Conta(kContaProdutos);
              // Nothing was typed into the line yet, so both parts come from the form's own
              // proposal: code 10 and its description.
              linhaProposta = Texto(f, "DS_Produto.CODIGO_LINHA") + "|" + Texto(f, "DS_Produto.DESCRICAO_LINHA");
              captionAntes = Em<QToolButton>(f, "b_gerar_produto")->text().toStdString();
              // The proposal is completed with the ICMS group before generating; the next test
              // shows that a product is refused without it.
              Digita(f, "DS_Produto.CODIGO_GRUPO_ICMS", "1");
              Clica(f, "b_gerar_produto");
          }},
         {EDetalhe,
          [&](QWidget* f) {
              depoisDeGerar = Conta(kContaProdutos);
              captionDepois = Em<QToolButton>(f, "b_gerar_produto")->text().toStdString();
              ClicaCaixa(f, "HABILITA_FATURAMENTO");   // answered No: the product stays
          }},
         {EDetalhe,
          [&](QWidget* f) {
              depoisDoNao = Conta(kContaProdutos);
              // The click itself had already unticked the box, so after a No the form has to put
              // the tick back.
              continuaMarcada = Em<QCheckBox>(f, "HABILITA_FATURAMENTO")->isChecked();
              // The next save fails: the material has no default conversion.
              Exec("update TALVO_MAT.CONVERSAO_UNIDADE set UNIDADE_DEFAULT = 0 where CODIGO_MATERIAL = 1001");
              // Answering Yes sets off a save that is refused for want of a default conversion.
              // The next step must still find the product and the billing flag at 1, although the
              // user agreed to the delete.
              ClicaCaixa(f, "HABILITA_FATURAMENTO");   // answered Yes
          }},
         {EDetalhe,
          [&](QWidget* f) {
              depoisDaFalha = Conta(kContaProdutos);
              habilitaDepoisDaFalha = Valor(kHabilita).AsString();
              Exec("update TALVO_MAT.CONVERSAO_UNIDADE set UNIDADE_DEFAULT = 1 where CODIGO_MATERIAL = 1001 "
                   "and UNIDADE_MEDIDA_CONVERSAO = 'UN'");
              // No step presses "B_Sair" afterwards: the save must close the form by itself. A
              // form left open would be closed by Roteiro's hang guard, which fails the test.
              Clica(f, "B_Grava");   // the pending delete goes with this save
          }}},
        [&](const std::string& texto) {
            // The question comes up twice and must be answered differently, so the answers are
            // taken from the front of the list. A further question would get Yes and then show up
            // in the comparison of the boxes.
            if (texto.rfind("Deseja excluir o produto", 0) == 0) {
                const std::string r = respostas.empty() ? kSim : respostas.front();
                if (!respostas.empty()) respostas.erase(respostas.begin());
                return r;
            }
            return std::string("OK");
        });
    EXPECT_FALSE(gerarHabilitado);   // billing off
    EXPECT_EQ(depoisDeMarcar, 0);    // proposed, not written
    EXPECT_EQ(linhaProposta, "10|EMBALAGENS");
    EXPECT_EQ(captionAntes, "Gerar Produto");
    EXPECT_EQ(depoisDeGerar, 1);
    EXPECT_EQ(captionDepois, "Atualizar Produto");
    EXPECT_EQ(depoisDoNao, 1);
    EXPECT_TRUE(continuaMarcada);
    EXPECT_EQ(depoisDaFalha, 1);            // the failed save took nothing with it
    EXPECT_EQ(habilitaDepoisDaFalha, "1");
    EXPECT_EQ(Conta(kContaProdutos), 0);    // the next save did
    EXPECT_EQ(Valor(kHabilita).AsString(), "0");
    // Texts are matched in order and to the letter, trailing space of "Produto gerado! " included:
    // one for the generation, the question for the No, the question for the Yes, and the refusal
    // of the first save. The final save adds no box.
    const std::vector<std::string> esperadas = {
        "Produto gerado! ", "Deseja excluir o produto de faturamento deste material? O produto será excluído ao "
                           "gravar o material.",
        "Deseja excluir o produto de faturamento deste material? O produto será excluído ao gravar o material.",
        "É necessário ter uma unidade conversão marcada como default !"};
    EXPECT_EQ(v.todos(), esperadas) << ::testing::PrintToString(v.todos());
}

// Checks how far each failure reaches. A missing group stops everything before the material's
// save, while a failure on the server comes after it, so the changed name tells the two apart: it
// stays old in the first case and is new in the second. Neither leaves a product.
TEST_F(DetalheDialogosTest, GerarProdutoPedeLinhaEGrupoAntesDeGravarEFalhaNaoDeixaProduto) {
    struct Caso {
        const char* nome;
        const char* grupo;
        bool falhaNoServidor;
        std::vector<std::string> caixas;
        bool erro;   // the server's failure reaches the error dialog
        std::string descricaoGravada;   // the material's name in the database afterwards
    };
    const Caso casos[] = {
        // Nothing is saved when the group is missing, not even the material.
        {"sem grupo de ICMS", "", false,
         {"Preencha a \"Linha\" e o \"Grupo de ICMS\" ", "Dados alterados. Deseja gravar o registro?"}, false,
         "CAIXA PAPELAO ONDULADO 40X30X20"},
        // The material's save commits; the product and the server block are one unit.
        {"falha no servidor", "1", true, {}, true, "CAIXA PAPELAO NOVA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both cases start with billing on and the old name, whatever the case before wrote.
        Exec("update TALVO_MAT.MATERIAL set HABILITA_FATURAMENTO = 1, NOME = 'CAIXA PAPELAO ONDULADO 40X30X20' "
             "where CODIGO_MATERIAL = 1001");
        // The trigger fires on an update of ALTERADO and not on the insert, so the product's row
        // can go in before the failure. A count of 0 afterwards shows that the insert was undone
        // with it.
        if (c.falhaNoServidor)
            qk::testing::FailingTrigger(*conn_, path_,
                                        {"TESTE_FALHA_BLOCO", "BEFORE UPDATE OF ALTERADO", "TALVO_VEN.PRODUTO", ""},
                                        "falha no servidor");
        QWidget* t = AbreLista("1001");
        ASSERT_NE(t, nullptr);
        const Visto v = Roteiro(
            [&] { Em<QToolButton>(t, "B_Altera")->click(); },
            {{EDetalhe,
              [&](QWidget* f) {
                  Aba(f, "abaFaturamento");
                  EXPECT_TRUE(Em<QToolButton>(f, "b_gerar_produto")->isEnabled());
                  Digita(f, "NOME", "CAIXA PAPELAO NOVA");
                  Digita(f, "DS_Produto.CODIGO_LINHA", "10");
                  // An empty text clears the group, which is the condition the first case needs;
                  // "1" lets the second one get past that check.
                  Digita(f, "DS_Produto.CODIGO_GRUPO_ICMS", c.grupo);
                  Clica(f, "b_gerar_produto");
              }},
             {EDetalhe, [&](QWidget* f) { Clica(f, "B_Sair"); }}},
            Confirma);
        // Boxes and errors are compared apart because the server's failure must arrive in the
        // error dialog. In that case no close question is expected either: the material was
        // already saved.
        EXPECT_EQ(v.caixas, c.caixas) << ::testing::PrintToString(v.caixas);
        EXPECT_EQ(v.erros.size(), c.erro ? 1u : 0u);
        // Searched for as a part of the text, since the dialog may add its own words around the
        // trigger's message.
        for (const std::string& e : v.erros) EXPECT_NE(e.find("falha no servidor"), std::string::npos) << e;
        EXPECT_EQ(Conta(kContaProdutos), 0);
        EXPECT_EQ(Valor("select NOME from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1001").AsString(),
                  c.descricaoGravada);
        t->close();
        QCoreApplication::processEvents();
    }
}

// Writes the user's rights, opens the form under them and reads the enabled state of five buttons.
// Nothing is clicked but the exit, so the result depends on rights and current rows alone.
TEST_F(DetalheDialogosTest, DireitosDesabilitamOsBotoesDasGrades) {
    struct Caso {
        const char* nome;
        // Negative flags: 1 takes the right away, 0 leaves it.
        int noInsert, noDelete;
        bool empresaPermitida;
        bool adiciona, modifica, exclui;           // of the supplier grid
        bool modificaEndereco, excluiEndereco;     // of the storage row of warehouse 1
    };
    // Without insert only the add button goes; without delete both delete buttons go. A company
    // that is not permitted disables modify and delete of the storage row but leaves the suppliers
    // alone.
    const Caso casos[] = {
        {"todos os direitos", 0, 0, true, true, true, true, true, true},
        {"sem incluir", 1, 0, true, false, true, true, true, true},
        {"sem excluir", 0, 1, true, true, true, false, true, false},
        {"empresa do almoxarifado sem permissão", 0, 0, false, true, true, true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Exec("update TALVO.DIREITO_USUARIO set NO_INSERT = " + std::to_string(c.noInsert) +
             ", NO_DELETE = " + std::to_string(c.noDelete) + " where USUARIO = 'DEMO'");
        // Deleted first and put back only when wanted, so a case does not inherit the permission
        // of the one before.
        Exec("delete from TALVO.USUARIO_EMPRESA where USUARIO = 'DEMO'");
        if (c.empresaPermitida) Exec("insert into TALVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) values ('DEMO', 1)");
        // Opened after the rights are written, so that screen and form come up under the rights of
        // this case.
        QWidget* t = AbreLista("1001");
        ASSERT_NE(t, nullptr);
        std::vector<bool> visto;
        Roteiro([&] { Em<QToolButton>(t, "B_Altera")->click(); },
                {{EDetalhe,
                  [&](QWidget* f) {
                      Aba(f, "abaEstoque");
                      // This order is the order of the expected vector below; a change in one
                      // needs the same change in the other. The supplier buttons can be read
                      // although another tab is showing.
                      for (const char* b : {"grdFornecedores_Adiciona", "grdFornecedores_Modifica",
                                            "grdFornecedores_Exclui", "grdEnderecamento_Modifica", "grdEnderecamento_Exclui"})
                          visto.push_back(Em<QToolButton>(f, b)->isEnabled());
                      Clica(f, "B_Sair");
                  }}},
                Confirma);
        EXPECT_EQ(visto, (std::vector<bool>{c.adiciona, c.modifica, c.exclui, c.modificaEndereco, c.excluiEndereco}));
        t->close();
        QCoreApplication::processEvents();
    }
}

// A grid and its command buttons. The position in `botoes` is what the cases below store as
// `botao`: 0 adds, 1 modifies, 2 deletes.
struct GradeDoDetalhe {
    const char* grade;
    const char* botoes[3];   // add, modify, delete
};
const GradeDoDetalhe kGrades[] = {
    {"grdUnidadeEquivalente", {"grdUnidadeEquivalente_Adiciona", "grdUnidadeEquivalente_Modifica", "grdUnidadeEquivalente_Exclui"}},
    {"grdConversao", {"grdConversao_Adiciona", "grdConversao_Modifica", "grdConversao_Exclui"}},
    {"grdFornecedores", {"grdFornecedores_Adiciona", "grdFornecedores_Modifica", "grdFornecedores_Exclui"}},
    {"grdEnderecamento", {"grdEnderecamento_Adiciona", "grdEnderecamento_Modifica", "grdEnderecamento_Exclui"}},
    {"grdObservacao", {"grdObservacao_Adiciona", "grdObservacao_Modifica", "grdObservacao_Exclui"}},
};

// The grids' buttons stop running their commands and count their clicks instead,
// so that only what the menu or the key asks of them is seen.
std::map<std::string, int>& ContaCliques(QWidget* f) {
    // Static because the handlers connected to the buttons outlive this call and count into it.
    // The map is shared by the tests that use it, hence the clear at each start.
    static std::map<std::string, int> cliques;
    cliques.clear();
    for (const GradeDoDetalhe& g : kGrades)
        for (const char* b : g.botoes) {
            auto* botao = Em<QToolButton>(f, b);
            // Drops every handler of `clicked` on the button, so it has to come before the connect
            // or the counter would go as well. The form's commands stay cut off for as long as it
            // is open.
            QObject::disconnect(botao, &QToolButton::clicked, nullptr, nullptr);
            QObject::connect(botao, &QToolButton::clicked, [b] { ++cliques[b]; });
        }
    return cliques;
}

// Triggers each menu item with its button forced on and then forced off. Click counters replace
// the commands, so no dialog opens and all the combinations fit in a single step.
TEST_F(DetalheDialogosTest, MenuDeCadaGradeRodaSeuBotaoSoEnquantoHabilitado) {
    struct Caso {
        const char* item;
        int botao;
        bool habilitado;
        int cliques;
    };
    const Caso casos[] = {
        {"Adiciona", 0, true, 1}, {"Adiciona", 0, false, 0}, {"Modifica", 1, true, 1},
        {"Modifica", 1, false, 0}, {"Exclui", 2, true, 1},   {"Exclui", 2, false, 0},
    };
    QWidget* t = AbreLista("1001");
    ASSERT_NE(t, nullptr);
    std::vector<std::string> falhas;
    int verificados = 0;
    Roteiro([&] { Em<QToolButton>(t, "B_Altera")->click(); },
            {{EDetalhe,
              [&](QWidget* f) {
                  std::map<std::string, int>& cliques = ContaCliques(f);
                  for (const GradeDoDetalhe& g : kGrades)
                      for (const Caso& c : casos) {
                          // The menu is found as a child of the grid and its actions are triggered
                          // directly; it is not popped up, which would wait for the user.
                          auto* menu = Em<QWidget>(f, g.grade)->findChild<QMenu*>();
                          QAction* a = nullptr;
                          if (menu)
                              for (QAction* x : menu->actions())
                                  if (x->text() == c.item) a = x;
                          auto* botao = Em<QToolButton>(f, g.botoes[c.botao]);
                          // The state the form had given the button is put back after the trigger,
                          // so one case does not change what the next one finds.
                          const bool estava = botao->isEnabled();
                          botao->setEnabled(c.habilitado);
                          cliques.clear();
                          if (a) a->trigger();
                          botao->setEnabled(estava);
                          ++verificados;
                          // Reading the expected button with [] creates its entry, at 0 if it was
                          // not clicked, so the size must be 1 either way. For a disabled "Exclui"
                          // the lookup gives 0 and the size 1, which passes; a click on any other
                          // button makes it 2. The lookup therefore has to come before size().
                          if (!a || cliques[g.botoes[c.botao]] != c.cliques || cliques.size() != 1)
                              falhas.push_back(std::string(g.grade) + " " + c.item + (c.habilitado ? " on" : " off"));
                      }
                  Clica(f, "B_Sair");
              }}},
            Confirma);
    // 5 grids times 6 cases. Without this, an empty failure list could also mean that the step did
    // not run.
    EXPECT_EQ(verificados, 30);
    EXPECT_TRUE(falhas.empty()) << ::testing::PrintToString(falhas);
}

// Sends each key to the focused grid and compares the counted clicks with the one button expected,
// or with none.
TEST_F(DetalheDialogosTest, TeclasDeCadaGradeRodamSeusBotoes) {
    struct Caso {
        const char* grade;
        const char* aba;
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        int botao;   // -1: none
    };
    // Return modifies in every grid but the conversions, where it does nothing and Alt+Return is
    // needed; in the equivalent units Alt+Return does nothing. Deleting takes Ctrl, as the plain
    // Delete on the suppliers shows. The keypad's Enter is covered too, with the modifier it
    // carries.
    const Caso casos[] = {
        {"grdUnidadeEquivalente", "abaGeral", Qt::Key_Insert, Qt::NoModifier, 0},
        {"grdUnidadeEquivalente", "abaGeral", Qt::Key_Return, Qt::NoModifier, 1},
        {"grdUnidadeEquivalente", "abaGeral", Qt::Key_Return, Qt::AltModifier, -1},
        {"grdUnidadeEquivalente", "abaGeral", Qt::Key_Delete, Qt::ControlModifier, 2},
        {"grdConversao", "abaCompra", Qt::Key_Insert, Qt::NoModifier, 0},
        {"grdConversao", "abaCompra", Qt::Key_Return, Qt::NoModifier, -1},
        {"grdConversao", "abaCompra", Qt::Key_Return, Qt::AltModifier, 1},
        {"grdConversao", "abaCompra", Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, 1},
        {"grdConversao", "abaCompra", Qt::Key_Delete, Qt::ControlModifier, 2},
        {"grdFornecedores", "abaCompra", Qt::Key_Insert, Qt::NoModifier, 0},
        {"grdFornecedores", "abaCompra", Qt::Key_Return, Qt::NoModifier, 1},
        {"grdFornecedores", "abaCompra", Qt::Key_Delete, Qt::ControlModifier, 2},
        {"grdFornecedores", "abaCompra", Qt::Key_Delete, Qt::NoModifier, -1},
        {"grdEnderecamento", "abaEstoque", Qt::Key_Insert, Qt::NoModifier, 0},
        {"grdEnderecamento", "abaEstoque", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"grdEnderecamento", "abaEstoque", Qt::Key_Delete, Qt::ControlModifier, 2},
        {"grdObservacao", "abaObservacao", Qt::Key_Insert, Qt::NoModifier, 0},
        {"grdObservacao", "abaObservacao", Qt::Key_Return, Qt::NoModifier, 1},
        {"grdObservacao", "abaObservacao", Qt::Key_Delete, Qt::ControlModifier, 2},
    };
    QWidget* t = AbreLista("1001");
    ASSERT_NE(t, nullptr);
    std::vector<std::string> falhas;
    int verificados = 0;
    Roteiro([&] { Em<QToolButton>(t, "B_Altera")->click(); },
            {{EDetalhe,
              [&](QWidget* f) {
                  std::map<std::string, int>& cliques = ContaCliques(f);
                  for (const Caso& c : casos) {
                      // Compared as strings because equal literals need not share an address. A
                      // grid named in a case must also be in kGrades, or there would be no buttons
                      // to look at.
                      const GradeDoDetalhe* g = nullptr;
                      for (const GradeDoDetalhe& x : kGrades)
                          if (std::string(x.grade) == c.grade) g = &x;
                      // The grid's tab must be the current one, since a widget on a hidden page
                      // cannot take the focus.
                      Aba(f, c.aba);
                      auto* grade = Em<QWidget>(f, c.grade);
                      // All three are enabled so that only the key decides the outcome, not the
                      // rights or an empty grid.
                      for (const char* b : g->botoes) Em<QToolButton>(f, b)->setEnabled(true);
                      grade->setFocus(Qt::OtherFocusReason);
                      cliques.clear();
                      QTest::keyClick(grade, c.tecla, c.mod);
                      ++verificados;
                      // Stays empty for -1, so a key that should do nothing must leave no click at
                      // all. For Ctrl+Delete on "grdConversao" it holds just "grdConversao_Exclui"
                      // with 1.
                      std::map<std::string, int> quer;
                      if (c.botao >= 0) quer[g->botoes[c.botao]] = 1;
                      std::erase_if(cliques, [](const auto& p) { return p.second == 0; });
                      // The focus is checked as well: a key that did the right click but moved the
                      // focus off the grid counts as a failure.
                      if (QApplication::focusWidget() != grade || cliques != quer)
                          falhas.push_back(std::string(c.grade) + " " + QKeySequence(c.mod | c.tecla).toString().toStdString());
                  }
                  Clica(f, "B_Sair");
              }}},
            Confirma);
    // The number of rows in the table above; it must follow when a key is added or removed.
    EXPECT_EQ(verificados, 19);
    EXPECT_TRUE(falhas.empty()) << ::testing::PrintToString(falhas);
}

TEST_F(DetalheDialogosTest, DuploCliqueNoEstoqueAdicionaEnderecamentoSoComOBotaoHabilitado) {
    struct Caso {
        const char* nome;
        int noInsert;
        bool abreDialogo;
        int64_t linhas;   // storage rows of material 1001 after the double click
    };
    // Read once, before both cases, so the expected counts in the table build on the same start.
    const int64_t antes = Conta("select count(*) from TALVO_MAT.ESTOQUE where CODIGO_MATERIAL = 1001");
    // The order matters: the second case leaves its new row in the database, so running it first
    // would break the count the other one expects.
    const Caso casos[] = {
        {"sem incluir", 1, false, antes},
        {"com incluir", 0, true, antes + 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Exec("update TALVO.DIREITO_USUARIO set NO_INSERT = " + std::to_string(c.noInsert) + " where USUARIO = 'DEMO'");
        QWidget* t = AbreLista("1001");
        ASSERT_NE(t, nullptr);
        bool abriu = false;
        // The steps depend on the case. With the button disabled, no dialog may come, so the first
        // step also leaves the form; otherwise a dialog step and a separate exit step are added.
        std::vector<Passo> passos = {{EDetalhe, [&](QWidget* f) {
                                          Aba(f, "abaEstoque");
                                          auto* g = qobject_cast<QTableView*>(Em<QWidget>(f, "grdEstoque"));
                                          // Sent to the viewport, which is where a table view
                                          // receives its mouse events. Should the dialog run
                                          // inside this call, the step is still active and the
                                          // form stays busy, but the dialog is a window of its own
                                          // and takes the next step; the exit waits until the
                                          // double click has been handled.
                                          QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                                          if (!c.abreDialogo) Clica(f, "B_Sair");
                                      }}};
        if (c.abreDialogo) {
            passos.push_back({Janela("F_SuprimentosDetalheEnderecamento"), [&](QWidget* d) {
                                  // Set only by the dialog's step. An unexpected dialog in the
                                  // first case matches no step and is closed by the hang guard,
                                  // which fails the test.
                                  abriu = true;
                                  // Warehouse 2, as in the test of the grid's own add button,
                                  // where it gives the material a new storage row.
                                  Digita(d, "DBEdit1", "2");
                                  Clica(d, "B_Grava");
                              }});
            passos.push_back({EDetalhe, [&](QWidget* f) { Clica(f, "B_Sair"); }});
        }
        Roteiro([&] { Em<QToolButton>(t, "B_Altera")->click(); }, passos, Confirma);
        EXPECT_EQ(abriu, c.abreDialogo);
        EXPECT_EQ(Conta("select count(*) from TALVO_MAT.ESTOQUE where CODIGO_MATERIAL = 1001"), c.linhas);
        t->close();
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace qk::libs::testing
