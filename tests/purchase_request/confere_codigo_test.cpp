// The exit check of the purchase screens' code edits: what shows beside the
// edit, which message the user sees, where the focus goes and whether the
// exit stops, for an empty, found, unknown and refused code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "platform/core/errors.h"
#include "platform/ui/dialogs.h"
#include "purchase_request/confere_codigo.h"
#include "tests/support/talvo_fixture.h"

using namespace qk::purchase_request;
using qk::Variant;

namespace {

class ConfereCodigoTest : public ::testing::Test {
protected:
    void SetUp() override {
        qk::ui::ClearShownMessages();
        qk::ui::SetMessageBoxAnswerer([](const qk::ui::MessageBoxRequest&) { return int(qk::ui::mrOk); });
        janela_.show();
        janela_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela_));
    }
    void TearDown() override {
        qk::ui::SetMessageBoxAnswerer({});
        qk::ui::ClearShownMessages();
    }

    QWidget janela_;
    QLineEdit* edit_ = new QLineEdit("42", &janela_);
    QLineEdit* outro_ = new QLineEdit(&janela_);
    QLabel* nome_ = new QLabel("ANTES", &janela_);
};

// A look-up of a table of two codes: 1 is there, 2 is there but refused.
Achado Tabela(const Variant& codigo) {
    if (codigo.AsFloat() == 1) return {Variant(std::string("CAIXA")), {}};
    if (codigo.AsFloat() == 2) return {Variant(std::string("LUVA")), "Sem permissão para este código!"};
    return {};
}

TEST_F(ConfereCodigoTest, MostraONomeOuRecusaComAMensagemDaTela) {
    struct Caso {
        const char* nome;
        Variant codigo;
        const char* naoExiste;
        Aviso aviso;
        bool esvazia;
        // Expected.
        bool para;             // the silent abort ends the exit
        bool conferiu;         // the return of an exit that goes on
        const char* rotulo;    // beside the edit afterwards
        std::vector<std::string> mensagens;
        qk::ui::TMsgDlgType tipo;
        const char* texto;     // the edit's text afterwards
        bool focoNoEdit;
    } casos[] = {
        {"vazio mostra o texto de todos", Variant(), "Não existe!", Aviso::Erro, false,
         false, false, "<Todos>", {}, {}, "42", false},
        {"achado mostra o nome", Variant(1.0), "Não existe!", Aviso::Erro, false,
         false, true, "CAIXA", {}, {}, "42", false},
        {"desconhecido para com a mensagem e volta ao edit", Variant(9.0), "Não existe!", Aviso::Erro, false,
         true, false, "ANTES", {"Não existe!"}, qk::ui::TMsgDlgType::mtError, "42", true},
        {"desconhecido sem mensagem deixa o nome vazio e segue", Variant(9.0), nullptr, Aviso::Erro, false,
         false, true, "", {}, {}, "42", false},
        {"recusado para com a recusa da busca", Variant(2.0), "Não existe!", Aviso::Erro, false,
         true, false, "ANTES", {"Sem permissão para este código!"}, qk::ui::TMsgDlgType::mtError, "42", true},
        {"aviso em caixa simples", Variant(9.0), "Não pertence!", Aviso::Mensagem, false,
         true, false, "ANTES", {"Não pertence!"}, qk::ui::TMsgDlgType::mtCustom, "42", true},
        {"esvaziado em vez de voltar ao edit", Variant(9.0), "Não cadastrado!", Aviso::Erro, true,
         true, false, "ANTES", {"Não cadastrado!"}, qk::ui::TMsgDlgType::mtError, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        edit_->setText("42");
        nome_->setText("ANTES");
        outro_->setFocus();
        qk::ui::ClearShownMessages();
        bool parou = false, conferiu = false;
        try {
            conferiu = ConfereCodigo({.edit = edit_, .nome = nome_, .codigo = c.codigo, .vazio = "<Todos>",
                                      .busca = Tabela, .naoExiste = c.naoExiste, .aviso = c.aviso,
                                      .esvazia = c.esvazia});
        } catch (const qk::EAbort&) {
            parou = true;
        }
        EXPECT_EQ(parou, c.para);
        EXPECT_EQ(conferiu, c.conferiu);
        EXPECT_EQ(nome_->text().toStdString(), c.rotulo);
        std::vector<std::string> mensagens;
        for (const auto& m : qk::ui::ShownMessages()) {
            mensagens.push_back(m.text);
            EXPECT_EQ(m.type, c.tipo);
        }
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(edit_->text().toStdString(), c.texto);
        EXPECT_EQ(QApplication::focusWidget() == edit_, c.focoNoEdit);
    }
}

class NaTabelaTest : public qk::testing::TalvoDatabaseTest {};

TEST_F(NaTabelaTest, ONomeDoCodigoOuNuloQuandoNaoHa) {
    const Busca familia = NaTabela("TALVO_MAT.FAMILIA", "NOME", "CODIGO_FAMILIA");
    EXPECT_EQ(familia(Variant(10.0)).nome.AsString(), "EMBALAGENS");
    EXPECT_TRUE(familia(Variant(99.0)).nome.IsNull());
    EXPECT_TRUE(familia(Variant(10.0)).recusa.empty());
}

} // namespace
