// The material detail form through the real library Quirmak_2, opened from
// the supplies list by New and Change and driven through its widgets as a
// user drives it (offscreen): show and enable rules, the save with its
// supplier, stock and webhook work, the lookups and the family form.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "libs_test_support.h"
#include "roteiro_detalhe.h"
#include "platform/http/testing/loopback_server.h"

namespace qk::libs::testing {
namespace {

using host::Biblioteca;

using namespace roteiro;

// The fixture pairs the supplies list with a loopback HTTP server. Tests open the list with Abre,
// pick a row with Seleciona, then hand Roteiro a click and the steps to run on the forms that
// click brings up. Results are checked in two places: on the widgets inside the steps, and in the
// database afterwards through Valor and Conta. GoogleTest builds a new fixture for each test, so
// server_ and its recorded requests are not carried over between them.
class SuprimentosDetalheTest : public SuprimentosCarregada {
protected:
    // Returns the list, or null after a non-fatal failure, which is why callers follow it with
    // ASSERT_NE before they use the pointer. With servicos true the list is switched by its third
    // radio button, which the service cases need before they can select a service code.
    QWidget* Abre(bool servicos = false) {
        lib_->AbreTela("Ex_F_Suprimentos", false);
        QCoreApplication::processEvents();
        QWidget* t = Lista();
        EXPECT_NE(t, nullptr);
        if (t && servicos) Em<QRadioButton>(t, "RadioButton3")->click();
        return t;
    }
    // Focuses the list's row of a code.
    void Seleciona(QWidget* t, const std::string& codigo) {
        auto* g = Em<QWidget>(t, "grdMaterial")->findChild<QTableView*>();
        QAbstractItemModel* m = g->model();
        // Column 1 of the grid holds the code and is compared as text, so "1001" must match the
        // displayed value exactly. The first matching row wins.
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->data(m->index(i, 1)).toString().toStdString() == codigo) {
                g->setCurrentIndex(m->index(i, 1));
                return;
            }
        // The failure is non-fatal: the test goes on with whatever row was current before, so
        // later mismatches in the same run may simply follow from this one.
        ADD_FAILURE() << "sem a linha " << codigo;
    }
    void WebhookNoServidor() {
        // There is no where clause, so every row of the integration table points at the loopback
        // server. The address ends in a slash and the library adds the resource, giving the path
        // "/webhooks/produtos" checked later. A test that expects posts must call this before it
        // saves.
        conn_->Execute("update talvo_mat.integracao_api set URL = :u, USUARIO = 'erp', SENHA = 'x'",
                       {{"u", Variant(server_.Url("/webhooks/"))}});
    }
    // Reads the first column of the first row. A query without rows gives a default Variant, so a
    // missing record shows up as a failed comparison with the expected value.
    Variant Valor(const std::string& sql) {
        auto c = conn_->Query(sql, {});
        return c->Next() ? c->Value(0) : Variant();
    }
    int64_t Conta(const std::string& sql) { return Valor(sql).AsInteger(); }

    qk::http::testing::LoopbackServer server_;
    const std::string kOk = R"({"status":"OK","message":"recebido"})";
};

// The ampersands are part of the captions, since Qt uses them to mark the mnemonic key.
const std::string kSim = "&Sim", kNao = "&Não", kCancelar = "Cancelar";

// Answers for scripts that leave the form without saving: the save question gets No and every
// other box gets OK. The question is matched by its complete text, so a change to that wording in
// the library must be repeated here, or the question would be answered with OK.
std::string NaoGrava(const std::string& texto) {
    return texto == "Dados alterados. Deseja gravar o registro?" ? kNao : "OK";
}

TEST_F(SuprimentosDetalheTest, RegrasDeExibicaoPorTipoSituacaoEDireitos) {
    // The first three flags set up the case and the rest are what the form must then show. Several
    // widgets share a flag: pesos also covers the IPI panel and the height of the identification
    // panel, and durabilidade also covers the return type field.
    struct Caso {
        const char* nome;
        bool servico, novo, semAlteracao;
        bool codigo, tipo, pesos, durabilidade, gravar, pesquisa;
    };
    // The rows combine three independent rules: code and type are open only for a new record,
    // weights and durability appear only for a material, and saving and searching need the right
    // to change. An existing service with that right therefore has the first four expectations
    // false and the last two true.
    const Caso casos[] = {
        {"material novo", false, true, false, true, true, true, true, true, true},
        {"material existente", false, false, false, false, false, true, true, true, true},
        {"material sem direito de alterar", false, false, true, false, false, true, true, false, false},
        {"serviço novo", true, true, false, true, true, false, false, true, true},
        {"serviço existente", true, false, false, false, false, false, false, true, true},
        {"serviço sem direito de alterar", true, false, true, false, false, false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The right is written for each case, as 0 as well as 1, because the previous case may
        // have left the other value. It is set before the list opens, so the forms cannot start
        // with the old one.
        conn_->Execute(std::string("update TALVO.DIREITO_USUARIO set NO_UPDATE = ") + (c.semAlteracao ? "1" : "0") +
                           " where USUARIO = 'DEMO'",
                       {});
        QWidget* t = Abre(c.servico);
        ASSERT_NE(t, nullptr);
        Seleciona(t, c.servico ? "900001" : "1001");
        // The expectations live inside the step, so a form that never opened would check nothing
        // and still pass. This flag turns that into a failure.
        bool viu = false;
        Roteiro([&] { Em<QToolButton>(t, c.novo ? "B_Novo" : "B_Altera")->click(); },
                {{EDetalhe,
                  [&](QWidget* f) {
                      viu = true;
                      EXPECT_EQ(f->windowTitle().toStdString(), "Detalhes Suprimento");
                      EXPECT_EQ(Campo(f, "CODIGO_MATERIAL")->isEnabled(), c.codigo);
                      EXPECT_EQ(Campo(f, "TIPO_MATERIAL")->isEnabled(), c.tipo);
                      // isHidden() looks at the widget's own state, so a field on a tab page that
                      // is not in front still counts as shown. isVisible() would report false
                      // there and mix up the rule under test with the choice of tab.
                      EXPECT_EQ(!Campo(f, "PESO_BRUTO")->isHidden(), c.pesos);
                      EXPECT_EQ(!Campo(f, "PESO_LIQUIDO")->isHidden(), c.pesos);
                      EXPECT_EQ(!Em<QWidget>(f, "Pnl_DestacaIpiBaseImposto")->isHidden(), c.pesos);
                      EXPECT_EQ(!Em<QWidget>(f, "pnlDurabilidade")->isHidden(), c.durabilidade);
                      EXPECT_EQ(!Campo(f, "CODIGO_TIPO_DEVOLUCAO")->isHidden(), c.durabilidade);
                      // Without the weight fields the panel gives up their space: 178 pixels for a
                      // material, 128 for a service.
                      EXPECT_EQ(Em<QWidget>(f, "pnlIdentificacao")->height(), c.pesos ? 178 : 128);
                      // Shown for both types.
                      EXPECT_FALSE(Campo(f, "CODIGO_CLASSIFICACAO_FISCAL")->isHidden());
                      EXPECT_FALSE(Campo(f, "CODIGO_BARRA")->isHidden());
                      EXPECT_TRUE(Em<QWidget>(f, "pnlEtiqueta")->isHidden());
                      auto* p = Em<QTabWidget>(f, "Abas");
                      EXPECT_EQ(p->currentWidget()->objectName().toStdString(), "abaGeral");
                      EXPECT_TRUE(p->isTabVisible(p->indexOf(f->findChild<QWidget*>("abaEstoque"))));
                      EXPECT_TRUE(p->isTabVisible(p->indexOf(f->findChild<QWidget*>("abaFaturamento"))));
                      EXPECT_FALSE(p->isTabVisible(p->indexOf(f->findChild<QWidget*>("abaEtiqueta"))));
                      EXPECT_EQ(Em<QToolButton>(f, "B_Grava")->isEnabled(), c.gravar);
                      EXPECT_EQ(Em<QToolButton>(f, "b_CODIGO_FAMILIA")->isEnabled(), c.pesquisa);
                      EXPECT_TRUE(Em<QToolButton>(f, "B_Sair")->isEnabled());
                      // A new record has no name yet, so the check that the record was loaded is
                      // limited to existing ones.
                      if (!c.novo) EXPECT_EQ(Texto(f, "NOME").empty(), false);
                      Clica(f, "B_Sair");
                  }}},
                NaoGrava);
        EXPECT_TRUE(viu);
        // The list is closed and its pending events are run so that the next case starts from its
        // own AbreTela, with the rights written for it.
        t->close();
        QCoreApplication::processEvents();
    }
}

// The script tries to save three times on one form: B_Grava is refused for lack of a default
// conversion, the tab change saves without that demand, and B_Grava succeeds once the conversion
// exists. The order matters, because the conversion row refers to a material that the tab change
// has to store first.
TEST_F(SuprimentosDetalheTest, NovoMaterialGravadoDePontaAPonta) {
    WebhookNoServidor();
    server_.Script({.status = 200, .body = kOk});
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    std::string codigo;
    const Visto v = Roteiro([&] { Em<QToolButton>(t, "B_Novo")->click(); },
                            {{EDetalhe,
                              [&](QWidget* f) {
                                  // The form proposes the code itself. It is kept here because the
                                  // later steps, the inserted conversion and all the queries after
                                  // the script refer to the new material by it.
                                  codigo = Texto(f, "CODIGO_MATERIAL");
                                  PreencheNovoMaterial(f);
                                  // The family's defaults came with it.
                                  EXPECT_EQ(Texto(f, "FAMILIA"), "EMBALAGENS");
                                  EXPECT_EQ(Texto(f, "CODIGO_ALMOXARIFADO"), "1");
                                  EXPECT_EQ(Texto(f, "NOME_ALMOXARIFADO"), "ALMOXARIFADO CENTRAL");
                                  EXPECT_EQ(Texto(f, "CODIGO_TIPO_EFD"), "02");
                                  Clica(f, "B_Grava");   // no default conversion yet: refused
                              }},
                             {EDetalhe,
                              [&](QWidget* f) {
                                  // A save that did not commit leaves the code and type open.
                                  EXPECT_TRUE(Campo(f, "CODIGO_MATERIAL")->isEnabled());
                                  EXPECT_TRUE(Campo(f, "TIPO_MATERIAL")->isEnabled());
                                  EXPECT_EQ(Texto(f, "CODIGO_MATERIAL"), codigo);
                                  Aba(f, "abaCompra");   // the purchase tab saves without the demand
                              }},
                             {EDetalhe,
                              [&](QWidget* f) {
                                  // The tab change did commit, so the form now treats the material
                                  // as an existing one and locks its code and type, unlike after
                                  // the refused save.
                                  EXPECT_FALSE(Campo(f, "CODIGO_MATERIAL")->isEnabled());
                                  EXPECT_FALSE(Campo(f, "TIPO_MATERIAL")->isEnabled());
                                  // What the conversion dialog would add.
                                  conn_->Execute("insert into TALVO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, "
                                                 "UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT) "
                                                 "values (" + codigo + ", 'UN', 1, 1)",
                                                 {});
                                  Clica(f, "B_Grava");
                              }}},
                            NaoGrava);
    // The whole list is compared, so a box raised by the tab save or by the last save would fail
    // the test too.
    EXPECT_EQ(v.todos(), std::vector<std::string>{"É necessário ter uma unidade conversão marcada como default !"})
        << ::testing::PrintToString(v.todos());
    // The code is joined into the SQL text below. An empty one would produce broken statements and
    // hide the real cause, so the test stops here.
    ASSERT_FALSE(codigo.empty());
    // Joining the columns lets one comparison cover the name, family 10, group 1, warehouse 1 and
    // type M together.
    EXPECT_EQ(Valor("select NOME || '|' || CODIGO_FAMILIA || '|' || CODIGO_GRUPO || '|' || CODIGO_ALMOXARIFADO || '|' "
                    "|| TIPO_MATERIAL from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = " + codigo)
                  .AsString(),
              "CAIXA DE TESTE|10|1|1|M");
    // Exactly one stock row is expected although the form was saved more than once, so a repeated
    // save must not create the row again.
    EXPECT_EQ(Conta("select count(*) from TALVO_MAT.ESTOQUE where CODIGO_ALMOXARIFADO = 1 and CODIGO_MATERIAL = " +
                    codigo),
              1);
    // Suppliers 1 and 2, once each.
    EXPECT_EQ(Valor("select COUNT(*) || ',' || MIN(CODIGO_FORNECEDOR) || ',' || MAX(CODIGO_FORNECEDOR) from "
                    "TALVO_MAT.MATERIAL_FORNECEDOR where CODIGO_MATERIAL = " + codigo)
                  .AsString(),
              "2,1,2");
    // One request for the whole script: the refused save must send nothing, and the last save must
    // not post the material again. The check is fatal because the lines below index the first
    // request.
    ASSERT_EQ(server_.Received().size(), 1u);
    EXPECT_EQ(server_.Received()[0].path, "/webhooks/produtos");
    // The search text spans two neighbouring fields, so it also fixes their order in the JSON and
    // the code being written as a number without quotes.
    EXPECT_NE(server_.Received()[0].body.find(R"("operacao":"insert","id_integracao":)" + codigo), std::string::npos);
    EXPECT_NE(server_.Received()[0].body.find(R"("nome":"CAIXA DE TESTE")"), std::string::npos);

    // A second save adds no supplier rows, even with one more registered for the group.
    conn_->Execute("insert into TALVO_MAT.GRUPO_FORNECEDOR (CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_FORNECEDOR) "
                   "values (10, 1, 3)",
                   {});
    // Clearing the record makes the count below cover the update alone, without the earlier
    // insert.
    server_.ClearReceived();
    server_.Script({.status = 200, .body = kOk});
    // The list was opened before the material existed, so it is searched again to bring the new
    // row into the grid for Seleciona.
    Em<QPushButton>(t, "btnLocalizar")->click();
    Seleciona(t, codigo);
    const Visto v2 = Roteiro([&] { Em<QToolButton>(t, "B_Altera")->click(); },
                             {{EDetalhe,
                               [&](QWidget* f) {
                                   Digita(f, "NOME", "CAIXA DE TESTE REFORCADA");
                                   Clica(f, "B_Grava");
                               }}});
    // front() is safe on an empty list here, because GoogleTest evaluates the streamed message
    // only when the expectation fails.
    EXPECT_TRUE(v2.todos().empty()) << v2.todos().front();
    // Still two rows: supplier 3 joined the group after the material was created, and an update
    // does not copy the group's suppliers again.
    EXPECT_EQ(Conta("select count(*) from TALVO_MAT.MATERIAL_FORNECEDOR where CODIGO_MATERIAL = " + codigo), 2);
    ASSERT_EQ(server_.Received().size(), 1u);
    EXPECT_NE(server_.Received()[0].body.find(R"("operacao":"update")"), std::string::npos);
}

// The webhook call belongs to the save: when the server answers 500, the material, its stock and
// its suppliers must all be undone, while the log row of the attempt has to survive that undo.
TEST_F(SuprimentosDetalheTest, PostRecusadoNaoDeixaNadaAlemDoLog) {
    WebhookNoServidor();
    server_.Script({.status = 500, .body = "Serviço indisponível"});
    // Both totals are taken before the form opens, so that afterwards the material count must be
    // unchanged and the log count exactly one higher.
    const int64_t materiais = Conta("select count(*) from TALVO_MAT.MATERIAL");
    const int64_t log = Conta("select count(*) from talvo_mat.integracao_log");
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    std::string codigo;
    const Visto v = Roteiro([&] { Em<QToolButton>(t, "B_Novo")->click(); },
                            {{EDetalhe,
                              [&](QWidget* f) {
                                  codigo = Texto(f, "CODIGO_MATERIAL");
                                  PreencheNovoMaterial(f);
                                  Aba(f, "abaCompra");   // implicit save: the post fails
                              }},
                             {EDetalhe,
                              [&](QWidget* f) {
                                  // The code stays open because nothing was committed; the form
                                  // still treats the material as new.
                                  EXPECT_TRUE(Campo(f, "CODIGO_MATERIAL")->isEnabled());
                                  EXPECT_EQ(Texto(f, "NOME"), "CAIXA DE TESTE");   // the user's values stay
                                  Clica(f, "B_Sair");
                              }}},
                            NaoGrava);
    ASSERT_EQ(v.erros.size(), 1u);
    EXPECT_NE(v.erros[0].find("Erro ao comunicar com o WebHooks "), std::string::npos) << v.erros[0];
    // A single request also shows that the failed post is not repeated, neither by the save nor on
    // leaving the form.
    EXPECT_EQ(server_.Received().size(), 1u);
    EXPECT_EQ(Conta("select count(*) from TALVO_MAT.MATERIAL"), materiais);
    EXPECT_EQ(Conta("select count(*) from TALVO_MAT.ESTOQUE where CODIGO_MATERIAL = " + codigo), 0);
    EXPECT_EQ(Conta("select count(*) from TALVO_MAT.MATERIAL_FORNECEDOR where CODIGO_MATERIAL = " + codigo), 0);
    EXPECT_EQ(Conta("select count(*) from talvo_mat.integracao_log"), log + 1);
}

TEST_F(SuprimentosDetalheTest, FecharComAlteracoesPergunta) {
    // fecha tells whether the answer lets the form close, and nome is what the database must hold
    // once the script is over.
    struct Caso {
        std::string resposta;
        bool fecha;
        std::string nome;
    };
    // The rows share material 1001 and run in order. Yes comes last because it really renames the
    // material; placed earlier, it would break the original name the other two rows expect.
    const Caso casos[] = {
        {kCancelar, false, "CAIXA PAPELAO ONDULADO 40X30X20"},
        {kNao, true, "CAIXA PAPELAO ONDULADO 40X30X20"},
        {kSim, true, "CAIXA PAPELAO ALTERADA"},
    };
    for (const Caso& c : casos) {
        QWidget* t = Abre();
        ASSERT_NE(t, nullptr);
        Seleciona(t, "1001");
        bool ficouAberta = false;
        std::vector<Passo> passos = {{EDetalhe, [&](QWidget* f) {
                                          Digita(f, "NOME", "CAIXA PAPELAO ALTERADA");
                                          Clica(f, "B_Sair");
                                      }}};
        // Cancel keeps the form open, so it needs a second step to get out. The answer is still
        // Cancel then, and another question would hold the form again; typing the original name
        // back leaves nothing to ask about.
        if (!c.fecha)
            passos.push_back({EDetalhe, [&](QWidget* f) {
                                  ficouAberta = true;
                                  // Leaves without the change this time.
                                  Digita(f, "NOME", "CAIXA PAPELAO ONDULADO 40X30X20");
                                  Clica(f, "B_Sair");
                              }});
        const Visto v = Roteiro([&] { Em<QToolButton>(t, "B_Altera")->click(); }, passos,
                                [&](const std::string&) { return c.resposta; });
        ASSERT_GE(v.caixas.size(), 1u);
        EXPECT_EQ(v.caixas[0], "Dados alterados. Deseja gravar o registro?");
        EXPECT_EQ(ficouAberta, !c.fecha);
        // Read from the table and not from the form, since the typed name alone says nothing about
        // what was saved.
        EXPECT_EQ(Valor("select NOME from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1001").AsString(), c.nome);
        t->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(SuprimentosDetalheTest, SaidaDosCamposDeCodigo) {
    // Each case types texto into edit, leaves the field and compares the text of mostra. mensagens
    // lists what popped up meanwhile, with a family form noted as its title in angle brackets.
    struct Caso {
        const char* edit;
        std::string texto;
        const char* mostra;      // a text of the form after the exit
        std::string esperado;
        std::vector<std::string> mensagens;
    };
    // The order of the rows matters because they share one open form. Family 20 is set before the
    // group codes are tried. The NCM rows go 103, 999, 102, empty: 999 already clears the NCM, so
    // 102 fills it again and the empty code has something to clear. Most unknown codes blank the
    // description, but an unknown family keeps the previous name, and an unknown group such as 7
    // gets the same warning as the inactive group 9.
    const Caso casos[] = {
        {"CODIGO_FAMILIA", "20", "FAMILIA", "MANUTENCAO", {"<Detalhes Família>"}},   // incomplete: its form opens
        {"CODIGO_GRUPO", "2", "GRUPO", "EPI", {}},
        {"CODIGO_GRUPO", "9", "GRUPO", "PECAS ANTIGAS (INATIVO)", {"ATENÇÃO: O grupo informado não está ativo !"}},
        {"CODIGO_GRUPO", "7", "GRUPO", "", {"ATENÇÃO: O grupo informado não está ativo !"}},
        {"CODIGO_IDENTIFICACAO", "2", "DESCRICAO_IDENTIFICACAO", "PECA DE REPOSICAO", {}},
        {"CODIGO_IDENTIFICACAO", "99", "DESCRICAO_IDENTIFICACAO", "", {}},
        {"CODIGO_MARCA", "2", "DESCRICAO_MARCA", "SKF", {}},
        {"CODIGO_MARCA", "99", "DESCRICAO_MARCA", "", {}},
        {"CODIGO_UNIDADE_MEDIDA", "ZZ", "UNIDADE_MEDIDA", "", {}},
        {"CODIGO_ALMOXARIFADO", "2", "NOME_ALMOXARIFADO", "ALMOXARIFADO MANUTENCAO", {}},
        {"CODIGO_ALMOXARIFADO", "3", "NOME_ALMOXARIFADO", "", {}},   // inactive
        {"CODIGO_GRUPO_ICMS", "2", "DESCRICAO", "ISENTO", {}},
        {"CODIGO_GRUPO_ICMS", "9", "DESCRICAO", "", {}},
        {"CODIGO_TIPO_DEVOLUCAO", "2", "DESCRICAO_TIPO_DEVOLUCAO", "DESCARTE", {}},
        {"CODIGO_TIPO_DEVOLUCAO", "9", "DESCRICAO_TIPO_DEVOLUCAO", "", {}},
        {"CODIGO_TIPO_DEVOLUCAO", "", "DESCRICAO_TIPO_DEVOLUCAO", "", {}},
        {"CODIGO_CLASSIFICACAO_FISCAL", "103", "CODIGO_NCM", "84822010", {}},
        {"CODIGO_CLASSIFICACAO_FISCAL", "999", "CODIGO_NCM", "", {}},
        {"CODIGO_CLASSIFICACAO_FISCAL", "102", "CODIGO_NCM", "39201099", {}},
        {"CODIGO_CLASSIFICACAO_FISCAL", "", "CODIGO_NCM", "", {}},   // an empty classification clears the NCM
        {"CODIGO_TIPO_EFD", "07", "DESC_TIPO_EFD", "MATERIAL DE USO E CONSUMO", {}},
        {"CODIGO_TIPO_EFD", "55", "DESC_TIPO_EFD", "", {}},
        {"CODIGO_GENERO", "39", "DESC_GENERO", "PLÁSTICOS E SUAS OBRAS", {}},
        {"CODIGO_GENERO", "77", "DESC_GENERO", "", {}},
        {"CODIGO_CLASSIFICACAO", "2", "DESC_CLASSIFICACAO", "USO E CONSUMO", {}},
        {"CODIGO_CLASSIFICACAO", "9", "DESC_CLASSIFICACAO", "", {}},
        {"CODIGO_FAMILIA", "99", "FAMILIA", "MANUTENCAO", {}},   // unknown: the name stays
    };
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Seleciona(t, "1003");   // family 20, group 1
    std::vector<std::string> mostrados;
    size_t i = 0;
    std::vector<std::vector<std::string>> caixasPorCaso(std::size(casos));
    // The exits run one after the other on the open form; their boxes are answered as they come.
    Roteiro([&] { Em<QToolButton>(t, "B_Altera")->click(); },
                            {{EDetalhe, [&](QWidget* f) {
                                  for (i = 0; i < std::size(casos); ++i) {
                                      const Caso& c = casos[i];
                                      // Digita does not return while a modal family form is open,
                                      // so nothing after it could close that form. The timer fires
                                      // from the form's own event loop every 5 ms and dismisses
                                      // it.
                                      QTimer timer;
                                      timer.setInterval(5);
                                      QObject::connect(&timer, &QTimer::timeout, [&] {
                                          QWidget* m = QApplication::activeModalWidget();
                                          // The active modal widget is null when no dialog is up,
                                          // and it may be another dialog. The visibility test
                                          // keeps a form that was already dismissed from being
                                          // recorded twice.
                                          if (m && EFamilia(m) && m->isVisible()) {
                                              caixasPorCaso[i].push_back("<" + m->windowTitle().toStdString() + ">");
                                              // Rejecting the form leaves the family as it was,
                                              // incomplete, and lets the exit of the field carry
                                              // on. The cast relies on EFamilia having matched a
                                              // dialog.
                                              static_cast<QDialog*>(m)->done(QDialog::Rejected);
                                          }
                                      });
                                      // The list of answered boxes keeps growing through the
                                      // script, so its size marks where this case begins: with 2
                                      // before and 3 after, entry 2 belongs to it. These texts
                                      // follow any family title, which the timer adds during
                                      // Digita.
                                      const size_t antes = CaixasRespondidas().size();
                                      timer.start();
                                      Digita(f, c.edit, c.texto);
                                      timer.stop();
                                      for (size_t k = antes; k < CaixasRespondidas().size(); ++k)
                                          caixasPorCaso[i].push_back(CaixasRespondidas()[k]);
                                      mostrados.push_back(Texto(f, c.mostra));
                                  }
                                  Clica(f, "B_Sair");
                              }}},
                            NaoGrava);
    // A script cut short would leave fewer texts than cases, and the loop below would read past
    // the end, so the sizes must agree first.
    ASSERT_EQ(mostrados.size(), std::size(casos));
    for (size_t k = 0; k < std::size(casos); ++k) {
        SCOPED_TRACE(std::string(casos[k].edit) + "=" + casos[k].texto);
        EXPECT_EQ(mostrados[k], casos[k].esperado);
        EXPECT_EQ(caixasPorCaso[k], casos[k].mensagens);
    }
}

// Typing a code that is already taken into a new material brings a warning and puts the proposed
// code back, so the user cannot go on with a duplicate.
TEST_F(SuprimentosDetalheTest, CodigoRepetidoEmNovoMaterialVolta) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    std::string proposto;
    const Visto v = Roteiro([&] { Em<QToolButton>(t, "B_Novo")->click(); },
                            {{EDetalhe,
                              [&](QWidget* f) {
                                  proposto = Texto(f, "CODIGO_MATERIAL");
                                  Digita(f, "CODIGO_MATERIAL", "1001");
                                  EXPECT_EQ(Texto(f, "CODIGO_MATERIAL"), proposto);
                                  Clica(f, "B_Sair");
                              }}},
                            NaoGrava);
    // Only the first box is compared, because leaving the form may add the save question after it.
    EXPECT_EQ(v.caixas.front(), "ATENÇÃO: Já existe um material cadastrado com este código!");
    EXPECT_FALSE(proposto.empty());
}

TEST_F(SuprimentosDetalheTest, FamiliaIncompletaAbreOFormularioDaFamilia) {
    // A new material of family 20 (no brand, line, ICMS group, species): the family form opens first,
    // the user completes it, and the material takes the completed family's defaults.
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    bool familiaAbriu = false;
    // The first step stays inside Digita until the family form is closed, so Roteiro runs the
    // second step within it and the third once the detail form is in front again.
    const Visto v = Roteiro([&] { Em<QToolButton>(t, "B_Novo")->click(); },
                            {{EDetalhe, [&](QWidget* f) { Digita(f, "CODIGO_FAMILIA", "20"); }},
                             {EFamilia,
                              [&](QWidget* fam) {
                                  familiaAbriu = true;
                                  EXPECT_EQ(fam->windowTitle().toStdString(), "Detalhes Família");
                                  Digita(fam, "DBEditMarca", "2");
                                  Digita(fam, "DBEditLinha", "20");
                                  Digita(fam, "DBEditGrupoIcms", "1");
                                  Digita(fam, "DBEditEspecie", "PECA");
                                  EXPECT_EQ(Texto(fam, "DESCRICAO_MARCA"), "SKF");
                                  EXPECT_EQ(Texto(fam, "DESCRICAO_LINHA"), "DIVERSOS");
                                  Clica(fam, "B_Grava");
                              }},
                             {EDetalhe,
                              [&](QWidget* f) {
                                  EXPECT_EQ(Texto(f, "FAMILIA"), "MANUTENCAO");
                                  EXPECT_EQ(Texto(f, "CODIGO_MARCA"), "2");
                                  EXPECT_EQ(Texto(f, "DESCRICAO_MARCA"), "SKF");
                                  // Warehouse 2 and unit PC were not typed in the family form.
                                  // They show that the family's stored defaults arrive together
                                  // with the values just completed.
                                  EXPECT_EQ(Texto(f, "CODIGO_ALMOXARIFADO"), "2");
                                  EXPECT_EQ(Texto(f, "CODIGO_UNIDADE_MEDIDA"), "PC");
                                  Clica(f, "B_Sair");
                              }}},
                            NaoGrava);
    EXPECT_TRUE(familiaAbriu);
    // The one box is the save question on leaving, answered No. The material is dropped, yet the
    // family keeps brand 2 and species PECA, so the family form commits its own work.
    EXPECT_EQ(v.todos(), std::vector<std::string>{"Dados alterados. Deseja gravar o registro?"});
    EXPECT_EQ(Valor("select CODIGO_MARCA || '|' || ESPECIE_VOLUME from TALVO_MAT.FAMILIA where CODIGO_FAMILIA = 20")
                  .AsString(),
              "2|PECA");
}

TEST_F(SuprimentosDetalheTest, FamiliaAmbosChegaAoMaterialComoAM) {
    // Family 10 is changed before the list opens, so that choosing it in the new material brings
    // in the value A.
    conn_->Execute("update TALVO_MAT.FAMILIA set FORMA_COMPRA = 'A' where CODIGO_FAMILIA = 10", {});
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Roteiro([&] { Em<QToolButton>(t, "B_Novo")->click(); },
            {{EDetalhe,
              [&](QWidget* f) {
                  Digita(f, "CODIGO_FAMILIA", "10");
                  auto* r = Campo(f, "FORMA_COMPRA");
                  // Qt returns the children in the order they were added to the parent, so index 2
                  // is the third option. The size is asserted first to keep that index valid.
                  auto botoes = r->findChildren<QRadioButton*>();
                  ASSERT_EQ(botoes.size(), 3);
                  EXPECT_TRUE(botoes[2]->isChecked()) << "Ambos";
                  Clica(f, "B_Sair");
              }}},
            NaoGrava);
}

TEST_F(SuprimentosDetalheTest, BotoesDePesquisaEscrevemOValorEMostramADescricao) {
    // aba names the tab to bring forward before the button is clicked. It is null for the fields
    // on the general tab, which is in front when the form opens.
    struct Caso {
        const char* botao;
        const char* edit;
        const char* aba;
    };
    // The family comes first because choosing one can fill other fields with its defaults, such as
    // brand, unit and warehouse. The fields are read only at the end, so the later choices must be
    // the ones that remain.
    const Caso casos[] = {
        {"b_CODIGO_FAMILIA", "CODIGO_FAMILIA", nullptr},          {"b_CODIGO_GRUPO", "CODIGO_GRUPO", nullptr},
        {"b_CODIGO_IDENTIFICACAO", "CODIGO_IDENTIFICACAO", nullptr},    {"b_CODIGO_MARCA", "CODIGO_MARCA", nullptr},
        {"b_CODIGO_UNIDADE_MEDIDA", "CODIGO_UNIDADE_MEDIDA", nullptr},         {"b_CODIGO_CLASSIFICACAO_FISCAL", "CODIGO_CLASSIFICACAO_FISCAL", nullptr},
        {"b_CODIGO_ALMOXARIFADO", "CODIGO_ALMOXARIFADO", "abaEstoque"}, {"b_CODIGO_GRUPO_ICMS", "CODIGO_GRUPO_ICMS", "abaEstoque"},
        {"b_CODIGO_TIPO_DEVOLUCAO", "CODIGO_TIPO_DEVOLUCAO", "abaEstoque"},   {"b_CODIGO_TIPO_EFD", "CODIGO_TIPO_EFD", "abaFiscal"},
        {"b_CODIGO_GENERO", "CODIGO_GENERO", "abaFiscal"}, {"b_CODIGO_CLASSIFICACAO", "CODIGO_CLASSIFICACAO", "abaFiscal"},
    };
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Seleciona(t, "1001");
    std::vector<Passo> passos;
    // Sized in advance because the steps write by index while Roteiro runs, and they hold these
    // vectors by reference.
    std::vector<std::string> escolhidos(std::size(casos)), escritos(std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        // The steps run after this loop has ended, so each one keeps its own copy of the case and
        // of the index; references to them would no longer be valid by then.
        const Caso c = casos[i];
        passos.push_back({EDetalhe, [&, c](QWidget* f) {
                              if (c.aba) Aba(f, c.aba);
                              Clica(f, c.botao);
                          }});
        passos.push_back({EPesquisa, [&, i](QWidget* p) {
                              auto* g = Em<QTableView>(p, "DBGrid1");
                              QAbstractItemModel* m = g->model();
                              EXPECT_GT(m->rowCount(), 0) << casos[i].botao;
                              // The last row, so that the value differs from the material's own.
                              const int linha = m->rowCount() - 1;
                              g->setCurrentIndex(m->index(linha, 0));
                              // TF_PesquisaGlobal returns column 2, TF_PesquisaGlobal2 column 1.
                              const bool global2 = p->findChild<QWidget*>("ComboBox1") != nullptr;
                              escolhidos[i] = m->data(m->index(linha, global2 ? 0 : 1)).toString().toStdString();
                              Clica(p, "B_OK");
                          }});
    }
    passos.push_back({EDetalhe, [&](QWidget* f) {
                          // All fields are read in one go after the last search, which also
                          // catches a choice that overwrote an earlier field.
                          for (size_t i = 0; i < std::size(casos); ++i) escritos[i] = Texto(f, casos[i].edit);
                          Clica(f, "B_Sair");
                      }});
    Roteiro([&] { Em<QToolButton>(t, "B_Altera")->click(); }, passos, NaoGrava);
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].botao);
        // Without this check, a search that returned nothing into an empty field would compare as
        // equal.
        EXPECT_FALSE(escolhidos[i].empty());
        EXPECT_EQ(escritos[i], escolhidos[i]);
    }
}

} // namespace
} // namespace qk::libs::testing
