// The family forms: when the family detail form opens for a material's
// family, the required data and its messages, the new family's defaults,
// the refused duplicate code and the family post inside the save.
#include <gtest/gtest.h>

#include <QTabWidget>

#include "catalogue/u_familia.h"
#include "platform/core/errors.h"
#include "platform/db/fields.h"
#include "tests/catalogue/catalogo_test_support.h"

using namespace qk::catalogue;
using qk::Variant;
using qk::testing::QuandoModal;

namespace {

// The tests drive the family list and its detail form against a test database and a scripted
// webhook server, without a user. A test opens one family through AbreFamilia, sets Tipo_Operacao
// where the operation matters, calls FormShow and only then puts the row into insert or edit state
// and saves it. The form and the fixture share one dataset, the list's Q_Familia, so a value set
// through Q() is what the form validates and stores. Results are read back from three places: the
// tables, the messages shown and the requests the server received.
class FamiliaTest : public qk::testing::CatalogoTest {
protected:
    // The base SetUp comes first because the list is built on app_. The detail form is reached
    // through its global pointer, checked once the list exists; a fatal failure here keeps the
    // test body from running.
    void SetUp() override {
        CatalogoTest::SetUp();
        lista_ = std::make_unique<TF_Familia>(app_.get());
        ASSERT_NE(F_Familia_Detalhe, nullptr);
        F_Familia_Detalhe->DoCreate();
    }
    // The list was built on app_, so it goes before the base class tears down its own part.
    void TearDown() override {
        lista_.reset();
        CatalogoTest::TearDown();
    }
    qk::db::TQuery& Q() { return lista_->Q_Familia; }
    // Wraps the list's own SELECT as a subquery and filters it by code, so the dataset keeps the
    // columns the form expects but holds one family at most. The tests for new families pass -1 to
    // start from an empty dataset and then insert. The query is closed before its text changes,
    // and MainTable is set last so that the form works on this dataset.
    void AbreFamilia(double codigo) {
        Q().Close();
        Q().SQL().SetText(std::string("SELECT * FROM (") + kSqlFamilia + ") WHERE CODIGO_FAMILIA = :C");
        Q().ParamByName("C").SetAsFloat(codigo);
        Q().Open();
        F_Familia_Detalhe->MainTable = &Q();
    }
    std::unique_ptr<TF_Familia> lista_;
};

// The decision rests on the stored row: a complete family and an unknown code both leave the form
// closed and show no message.
TEST_F(FamiliaTest, DetalheAbreSoParaFamiliaIncompleta) {
    struct Caso {
        double codigo;
        bool abre;
    };
    // 10 has every required field; 20 lacks its brand, line, ICMS group and species; 999 does not exist.
    for (const Caso c : {Caso{10, false}, Caso{999, false}, Caso{20, true}}) {
        SCOPED_TRACE(c.codigo);
        bool abriu = false;
        // Only the case that should open gets a handler. It plays the user while the form is
        // modal, and abriu tells afterwards whether it ran.
        if (c.abre)
            QuandoModal([&](QWidget* w) {
                abriu = true;
                auto* d = qobject_cast<TF_Familia_Detalhe*>(w);
                ASSERT_NE(d, nullptr);
                EXPECT_EQ(d->windowTitle().toStdString(), "Detalhes Família");
                EXPECT_FALSE(d->PageControl1->isTabVisible(d->PageControl1->indexOf(d->TabGeral)));
                EXPECT_EQ(d->PageControl1->currentWidget(), d->TabInformacoesIniciais);
                EXPECT_TRUE(d->DBEditCodigo->ReadOnly());
                EXPECT_TRUE(d->DBEditNome->ReadOnly());
                EXPECT_FALSE(d->B_Novo->isVisible());
                EXPECT_EQ(d->Marca.edit->Text(), "");
                // Ends the modal form, so that the call to ValidarAbrirModoEdicao can return.
                d->SetModalResult(qk::ui::mrCancel);
            });
        lista_->ValidarAbrirModoEdicao(c.codigo);
        // Lets pending events run before the flag is read, so that an opening that was merely
        // queued would be counted too.
        qk::testing::ProcessaEventos();
        EXPECT_EQ(abriu, c.abre);
    }
    EXPECT_TRUE(Mensagens().empty());
}

TEST_F(FamiliaTest, ErroAoDecidirChegaAoChamador) {
    // Nothing swallows it: the material form's exit shows it through the error dialog.
    Exec("alter table TALVO_MAT.FAMILIA rename column ESPECIE_VOLUME to ESPECIE_ANTIGA");
    // Family 20 is the one that opens the form in the test above. With a column the check depends
    // on renamed, the same call has to end in an exception rather than in a quiet decision not to
    // open.
    EXPECT_THROW(lista_->ValidarAbrirModoEdicao(20), std::exception);
}

// Family 10 is complete, so clearing one field leaves exactly one thing missing and the message
// can be tied to that field.
TEST_F(FamiliaTest, CamposObrigatoriosNaOrdemComSuasMensagens) {
    struct Caso {
        const char* campo;
        const char* mensagem;
    };
    // The order matters: the check with two empty fields below takes its expected message from
    // casos[1], the brand.
    const Caso casos[] = {
        {"CODIGO_IDENTIFICACAO", "Atenção! É Obrigatório informar a Identificação. Por favor verifique!"},
        {"CODIGO_MARCA", "Atenção! É Obrigatório informar a Marca. Por favor verifique!"},
        {"CODIGO_UNIDADE_MEDIDA", "Atenção! É Obrigatório informar a Unidade Medida. Por favor verifique!"},
        {"CODIGO_ALMOXARIFADO", "Atenção! É Obrigatório informar o Almoxarifado. Por favor verifique!"},
        {"CODIGO_TIPO_EFD", "Atenção! É Obrigatório informar o Tipo EFD. Por favor verifique!"},
        {"CODIGO_LINHA", "Atenção! É Obrigatório informar a Linha Por favor verifique!"},
        {"CODIGO_GRUPO_ICMS", "Atenção! É Obrigatório informar o Grupo ICMS. Por favor verifique!"},
        {"ESPECIE_VOLUME", "Atenção! É Obrigatório informar a Espécie Volume. Por favor verifique!"},
    };
    AbreFamilia(10);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        Q().Edit();
        Q().FieldByName(c.campo).Clear();
        // The refusal shows its message first and then raises EAbort, which stops the post before
        // anything is stored.
        EXPECT_THROW(Q().Post(), qk::EAbort);
        EXPECT_EQ(Mensagens(), std::vector<std::string>{c.mensagem});
        // Dropping the edit brings the cleared value back. Without it the next case would start
        // with two fields missing and might be given the message of the earlier one.
        Q().Cancel();
    }
    // Two empty: the first in the order is named.
    Q().Edit();
    Q().FieldByName("ESPECIE_VOLUME").Clear();
    Q().FieldByName("CODIGO_MARCA").Clear();
    EXPECT_THROW(Q().Post(), qk::EAbort);
    // The species was cleared first, but the brand stands second in the list and the species last,
    // so the brand is named. The order of checking decides, not the order of clearing, and only
    // one message appears.
    EXPECT_EQ(Mensagens(), std::vector<std::string>{casos[1].mensagem});
    Q().Cancel();
    // With the catalogue switch off, nothing is required.
    Exec("update TALVO.CONFIG_TALVO set ATIVA_CAD_PRODUTO_SUPRIMENTO = 0");
    // The dataset is not reopened after the switch changes, so the new setting has to take effect
    // on a query that was already open.
    Q().Edit();
    Q().FieldByName("CODIGO_MARCA").Clear();
    EXPECT_NO_THROW(Q().Post());
    EXPECT_TRUE(Mensagens().empty());
}

// Fills what a new family needs and saves it through the detail form.
void PreencheNova(qk::db::TQuery& q) {
    // The values go straight into the dataset's current row, so the caller must have called Insert
    // before and runs Grava itself afterwards.
    q.FieldByName("NOME").SetAsString("FERRAMENTAS MANUAIS");
    q.FieldByName("CODIGO_IDENTIFICACAO").SetAsInteger(2);
    q.FieldByName("CODIGO_MARCA").SetAsInteger(3);
    q.FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString("PC");
    q.FieldByName("CODIGO_ALMOXARIFADO").SetAsInteger(2);
    q.FieldByName("CODIGO_TIPO_EFD").SetAsString("07");
    // Setting fields directly does not go through the exit handlers that look codes up, so the
    // dependent ids are given by hand. They must agree with the lookup: EFD type 07 belongs to id
    // 5, as ConsultasDosCodigos also expects.
    q.FieldByName("ID_TIPO_ITEM_EFD").SetAsInteger(5);
    q.FieldByName("CODIGO_LINHA").SetAsInteger(20);
    q.FieldByName("SEQUENCIAL_LINHA").SetAsInteger(2);
    q.FieldByName("CODIGO_GRUPO_ICMS").SetAsInteger(1);
    q.FieldByName("SEQUENCIAL_GRUPO_ICMS").SetAsInteger(1);
    q.FieldByName("ESPECIE_VOLUME").SetAsString("CAIXA");
}

// Follows a new family from the insert through the save to the webhook request.
TEST_F(FamiliaTest, NovaFamiliaGravaSeusPadroesEPublica) {
    // The reply has to be in place before Grava, since the post to the server happens inside the
    // save.
    server_.Script({.status = 200, .body = kOk});
    AbreFamilia(-1);
    F_Familia_Detalhe->Tipo_Operacao = "I";
    F_Familia_Detalhe->FormShow();
    Q().Insert();
    EXPECT_EQ(F_Familia_Detalhe->EnviaWebHooks, "S");
    // The code is read straight after Insert, before any field is filled, so it was assigned by
    // the insert itself and not by the save.
    const double codigo = Q().FieldByName("CODIGO_FAMILIA").AsFloat();
    EXPECT_EQ(codigo, 100);   // the sequence's next value
    // Of the columns compared below only NOME is filled here. The others, such as X for
    // CLASSIFICACAO_XYZ or 1 for MINIMO_PARTICIPANTES, therefore have to come from the defaults.
    PreencheNova(Q());
    F_Familia_Detalhe->Grava();
    // The defaults reached the table, the minimum of participants included.
    EXPECT_EQ(Scalar("select NOME || '|' || CLASSIFICACAO_XYZ || '|' || APLICACAO_DIRETA || '|' || FORMA_COMPRA || '|' "
                     "|| MINIMO_PARTICIPANTES || '|' || LEAD_TIME || '|' || METODO_CONVERSAO_UNIDADE || '|' || "
                     "UTILIZA_PRODUTO || '|' || OBRIGATORIO_CONTROLE_COTA || '|' || IMPRIME_INVENTARIO || '|' || "
                     "LOTE_VALIDADE_COMPRA from TALVO_MAT.FAMILIA where CODIGO_FAMILIA = 100")
                  .AsString(),
              "FERRAMENTAS MANUAIS|X|0|PC|1|0|E|0|0|1|0");
    // A fatal check, because the lines below index the first request.
    ASSERT_EQ(server_.Received().size(), 1u);
    EXPECT_EQ(server_.Received()[0].path, "/webhooks/familias");
    EXPECT_NE(server_.Received()[0].body.find(R"("operacao":"insert","id_integracao":100)"), std::string::npos);
    // The insert raised this flag to S; a successful post lowers it again, so one save does not
    // leave another pending.
    EXPECT_EQ(F_Familia_Detalhe->EnviaWebHooks, "N");
}

TEST_F(FamiliaTest, AlteracaoGravaOMinimoDeParticipantes) {
    // The stored value is emptied first, so the 4 found at the end can only have come from this
    // save.
    Exec("update TALVO_MAT.FAMILIA set MINIMO_PARTICIPANTES = NULL where CODIGO_FAMILIA = 10");
    AbreFamilia(10);
    F_Familia_Detalhe->FormShow();
    Q().Edit();
    Q().FieldByName("MINIMO_PARTICIPANTES").SetAsInteger(4);
    F_Familia_Detalhe->Grava();
    EXPECT_EQ(Scalar("select MINIMO_PARTICIPANTES from TALVO_MAT.FAMILIA where CODIGO_FAMILIA = 10").AsInteger(), 4);
}

TEST_F(FamiliaTest, CodigoRepetidoERecusadoENadaFicaGravado) {
    const int64_t familias = Scalar("select count(*) from TALVO_MAT.FAMILIA").AsInteger();
    AbreFamilia(-1);
    F_Familia_Detalhe->FormShow();
    Q().Insert();
    PreencheNova(Q());
    // Overwrites the code that Insert took from the sequence, and so must come after it, to
    // collide with a family that is already stored.
    Q().FieldByName("CODIGO_FAMILIA").SetAsInteger(10);   // EMBALAGENS
    EXPECT_THROW(F_Familia_Detalhe->Grava(), std::exception);
    EXPECT_EQ(Scalar("select NOME from TALVO_MAT.FAMILIA where CODIGO_FAMILIA = 10").AsString(), "EMBALAGENS");
    // Together with the name check above, this shows that the refused save neither replaced family
    // 10 nor added a row under another code.
    EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.FAMILIA").AsInteger(), familias);
    // The row stays in the form with what the user typed, to be corrected.
    EXPECT_EQ(Q().State(), qk::db::TDataSetState::dsInsert);
    EXPECT_EQ(Q().FieldByName("NOME").AsString(), "FERRAMENTAS MANUAIS");
}

TEST_F(FamiliaTest, PostRecusadoDesfazAGravacao) {
    // The HTTP status is 200, yet the save must fail: the refusal is carried by the status field
    // in the body.
    server_.Script({.status = 200, .body = R"({"status":"Erro","message":"familia recusada"})"});
    // Counted before the save, so that the log can be compared by growth and not by a fixed
    // number.
    const int64_t antes = LinhasLog();
    AbreFamilia(10);
    F_Familia_Detalhe->Tipo_Operacao = "U";
    F_Familia_Detalhe->FormShow();
    Q().Edit();
    Q().FieldByName("NOME").SetAsString("EMBALAGENS E CAIXAS");
    // A plain try block is used so that the text can be examined; reaching the line after Grava
    // counts as a failure.
    try {
        F_Familia_Detalhe->Grava();
        ADD_FAILURE() << "gravou";
    } catch (const qk::Exception& e) {
        // Finding the text at position 0 makes this a prefix test. What follows the carriage
        // return is left out of the comparison and printed if the test fails.
        EXPECT_EQ(std::string(e.what()).rfind("Erro ao comunicar com o WebHooks \r", 0), 0u) << e.what();
    }
    // The name is back to the stored one although the request was already sent, so the change to
    // the family is undone when the server refuses it. The log row checked below has to outlive
    // that undoing.
    EXPECT_EQ(Scalar("select NOME from TALVO_MAT.FAMILIA where CODIGO_FAMILIA = 10").AsString(), "EMBALAGENS");
    EXPECT_EQ(server_.Received().size(), 1u);
    EXPECT_GT(LinhasLog(), antes);   // the call stays in the log
    // Still S, unlike after a successful save, where it drops to N.
    EXPECT_EQ(F_Familia_Detalhe->EnviaWebHooks, "S");
}

TEST_F(FamiliaTest, GravacaoPelaPerguntaAoFecharTambemPublica) {
    server_.Script({.status = 200, .body = kOk});
    // Answers yes to every box, which makes closing the form take the path that saves.
    qk::ui::SetMessageBoxAnswerer([](const qk::ui::MessageBoxRequest&) { return int(qk::ui::mrYes); });
    AbreFamilia(10);
    F_Familia_Detalhe->Tipo_Operacao = "U";
    F_Familia_Detalhe->FormShow();
    Q().Edit();
    Q().FieldByName("NOME").SetAsString("EMBALAGENS E CAIXAS");
    qk::ui::TCloseAction acao = qk::ui::TCloseAction::caHide;
    // The row is in edit with a changed name, so closing asks about it. Grava is not called here
    // by the test; the save and the post both have to follow from the answer.
    F_Familia_Detalhe->FormClose(acao);
    EXPECT_EQ(Mensagens(), std::vector<std::string>{"Dados alterados. Deseja gravar o registro?"});
    EXPECT_EQ(Scalar("select NOME from TALVO_MAT.FAMILIA where CODIGO_FAMILIA = 10").AsString(), "EMBALAGENS E CAIXAS");
    ASSERT_EQ(server_.Received().size(), 1u);
    EXPECT_NE(server_.Received()[0].body.find(R"("operacao":"update","id_integracao":10)"), std::string::npos);
    // Closed: the flags are down for the next opening.
    EXPECT_EQ(F_Familia_Detalhe->Tipo_Operacao, "N");
    EXPECT_EQ(F_Familia_Detalhe->EnviaWebHooks, "N");
}

// Each case puts a code in the row, runs the matching exit handler and checks whether it aborted,
// what it showed and which dependent fields it filled or emptied.
TEST_F(FamiliaTest, ConsultasDosCodigos) {
    AbreFamilia(10);
    F_Familia_Detalhe->FormShow();
    // The dataset stays in edit for the whole table, since both the cases and the handlers write
    // to its fields.
    Q().Edit();
    TF_Familia_Detalhe& d = *F_Familia_Detalhe;
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        void (TF_Familia_Detalhe::*saida)();
        bool aborta;
        std::vector<std::string> mensagens;
        std::vector<std::pair<const char*, std::string>> campos;
    };
    // Builds the step that sets one field. The value is captured by copy because the step runs
    // later, inside the loop.
    auto poe = [this](const char* campo, Variant v) { return [this, campo, v] { Q().FieldByName(campo).SetValue(v); }; };
    const std::vector<Caso> casos = {
        {"warehouse ok", poe("CODIGO_ALMOXARIFADO", Variant(int64_t(2))), &TF_Familia_Detalhe::AlmoxarifadoExit, false,
         {}, {{"NOME_ALMOXARIFADO", "ALMOXARIFADO MANUTENCAO"}}},
        {"warehouse inactive", poe("CODIGO_ALMOXARIFADO", Variant(int64_t(3))), &TF_Familia_Detalhe::AlmoxarifadoExit,
         true, {"Almoxarifado não cadastrado ou inativo no Sistema!"},
         {{"NOME_ALMOXARIFADO", ""}, {"CODIGO_ALMOXARIFADO", ""}}},
        {"EFD ok", poe("CODIGO_TIPO_EFD", Variant(std::string("07"))), &TF_Familia_Detalhe::TipoEfdExit, false, {},
         {{"ID_TIPO_ITEM_EFD", "5"}, {"DESCRICAO_TIPO_ITEM_EFD", "MATERIAL DE USO E CONSUMO"}}},
        {"EFD unknown", poe("CODIGO_TIPO_EFD", Variant(std::string("55"))), &TF_Familia_Detalhe::TipoEfdExit, true,
         {"Tipo EFD não localizado!"}, {{"ID_TIPO_ITEM_EFD", ""}, {"DESCRICAO_TIPO_ITEM_EFD", ""}}},
        {"ICMS ok", poe("CODIGO_GRUPO_ICMS", Variant(int64_t(2))), &TF_Familia_Detalhe::GrupoIcmsExit, false, {},
         {{"SEQUENCIAL_GRUPO_ICMS", "2"}, {"DESCRICAO_GRUPO_ICMS", "ISENTO"}}},
        {"ICMS unknown", poe("CODIGO_GRUPO_ICMS", Variant(int64_t(9))), &TF_Familia_Detalhe::GrupoIcmsExit, true,
         {"Grupo ICMS não localizado!"}, {{"SEQUENCIAL_GRUPO_ICMS", ""}, {"DESCRICAO_GRUPO_ICMS", ""}}},
        {"brand unknown", poe("CODIGO_MARCA", Variant(int64_t(99))), &TF_Familia_Detalhe::MarcaExit, false, {},
         {{"DESCRICAO_MARCA", ""}}},
        {"line unknown", [&d] { d.Linha.edit->TypeText("77"); d.Linha.edit->UpdateRecord(); },
         &TF_Familia_Detalhe::LinhaExit, false, {}, {{"DESCRICAO_LINHA", ""}, {"SEQUENCIAL_LINHA", "0"}}},
        {"line ok", [&d] { d.Linha.edit->TypeText("10"); d.Linha.edit->UpdateRecord(); },
         &TF_Familia_Detalhe::LinhaExit, false, {}, {{"DESCRICAO_LINHA", "EMBALAGENS"}, {"SEQUENCIAL_LINHA", "1"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        bool abortou = false;
        // Only EAbort counts as a refusal; another exception escapes and fails the test.
        try {
            (d.*c.saida)();
        } catch (const qk::EAbort&) {
            abortou = true;
        }
        EXPECT_EQ(abortou, c.aborta);
        EXPECT_EQ(Mensagens(), c.mensagens);
        for (const auto& [campo, valor] : c.campos) EXPECT_EQ(Q().FieldByName(campo).AsString(), valor) << campo;
    }
}

} // namespace
