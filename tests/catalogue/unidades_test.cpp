// The purchase-unit conversion and equivalent unit dialogs: the one-default
// rule, the factor check, the main unit's row, the proportion texts.
#include <gtest/gtest.h>

#include "catalogue/u_suprimentos_detalhe_unidades.h"
#include "catalogo_fixture.h"
#include "platform/db/fields.h"
#include "platform/ui/db_controls.h"
#include "roteiro_dialogo.h"

using namespace qk::catalogue;
using qk::Variant;

namespace qk::catalogue::testing {
namespace {

TEST(ProporcaoUnidade, PorMetodo) {
    struct Caso {
        const char* metodo;
        const char* unidade;
        const char* fator;
        const char* esperado;
    };
    const Caso casos[] = {
        {"E", "KG", "4,2", "1 RL = 4,2 KG"},   // Unidade Menor: the main unit is F of these
        {"A", "KG", "4,2", "1 KG = 4,2 RL"},   // Unidade Maior
        {"", "KG", "4,2", "1 KG = 4,2 RL"},    // no method chosen
        {"E", "", "0", "1 RL = 0 "},           // a new row before its unit
    };
    for (const Caso& c : casos) EXPECT_EQ(ProporcaoUnidade(c.metodo, c.unidade, c.fator, "RL"), c.esperado) << c.metodo;
}

using DialogoConversao = Roteiro<TF_SuprimentosDetalheConversaoUnidade>;
using DialogoEquivalente = Roteiro<TF_SuprimentosDetalheUnidadeEquivalente>;

class ConversaoUnidadeTest : public CatalogoTest {
protected:
    void SetUp() override {
        CatalogoTest::SetUp();
        dados_.Abre(1004, "PC");   // PC factor 1, CX factor 100 and the default
        dialogo_ = app_->CreateForm<DialogoConversao>(app_.get(), dados_);
    }
    void TearDown() override {
        app_->FreeForm(dialogo_);
        CatalogoTest::TearDown();
    }
    std::string Linhas() {
        auto c = conn_->Query("select UNIDADE_MEDIDA_CONVERSAO || ':' || FATOR_CONVERSAO || ':' || UNIDADE_DEFAULT "
                              "from TALVO_MAT.CONVERSAO_UNIDADE where CODIGO_MATERIAL = 1004 order by 1",
                              {});
        std::string r;
        while (c->Next()) r += c->Value(0).AsString() + " ";
        return r;
    }
    bool Localiza(const char* unidade) {
        return dados_.Q_Conversao_Unidade.Locate("UNIDADE_MEDIDA_CONVERSAO", Variant(std::string(unidade)));
    }
    TConversoesUnidade dados_;
    DialogoConversao* dialogo_ = nullptr;
};

TEST_F(ConversaoUnidadeTest, NovaConversaoUmPadraoEFatorPositivo) {
    struct Caso {
        const char* nome;
        const char* unidade;
        const char* fator;
        bool padrao;
        bool porNovo;   // B_Novo instead of B_Grava
        std::vector<std::string> caixas;
        std::string linhas;
    };
    const std::string antes = "CX:100:1 PC:1:0 ";
    const Caso casos[] = {
        {"segundo padrão (Grava)", "KG", "12", true, false, {kMsgOutraUnidadeDefault}, antes},
        {"segundo padrão (Novo)", "KG", "12", true, true, {kMsgOutraUnidadeDefault}, antes},
        {"fator zero", "KG", "0", false, false, {kMsgFatorConversao}, antes},
        {"fator negativo", "KG", "-2", false, false, {kMsgFatorConversao}, antes},
        {"fator vazio", "KG", "", false, false, {kMsgFatorConversao}, antes},
        {"gravada", "KG", "12", false, false, {}, "CX:100:1 KG:12:0 PC:1:0 "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dados_.Abre(1004, "PC");
        dialogo_->acao = [&](DialogoConversao& d) {
            d.DBEdit11->TypeText(c.unidade);
            d.DBEdit11Exit();
            EXPECT_EQ(d.DBText1->Text(), "QUILOGRAMA");
            d.DBEdit1->TypeText(c.fator);
            d.DBEdit1->UpdateRecord();
            if (c.padrao) d.DBCheckBox1->Toggle();
            Caixas();
            if (c.porNovo) d.Clica([&] { d.B_NovoClick(); });
            else d.Clica([&] { d.B_GravaClick(); });
            EXPECT_EQ(Caixas(), c.caixas);
        };
        dialogo_->NovoRegistro(dados_.Q_Conversao_Unidade);
        EXPECT_EQ(Linhas(), c.linhas);
    }
    // The box of the factor is a warning titled "Atenção".
    dados_.Abre(1004, "PC");
    dialogo_->acao = [&](DialogoConversao& d) {
        d.DBEdit11->TypeText("G");
        d.DBEdit1->TypeText("0");
        qk::ui::ClearShownMessages();
        d.Clica([&] { d.B_GravaClick(); });
        ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
        EXPECT_EQ(qk::ui::ShownMessages()[0].caption, "Atenção");
        EXPECT_EQ(qk::ui::ShownMessages()[0].type, qk::ui::TMsgDlgType::mtWarning);
    };
    dialogo_->NovoRegistro(dados_.Q_Conversao_Unidade);
}

TEST_F(ConversaoUnidadeTest, PadraoSoPassaQuandoOutroDeixaDeSer) {
    // Re-saving the current default is allowed (its own unit is not "another").
    ASSERT_TRUE(Localiza("CX"));
    dialogo_->acao = [&](DialogoConversao& d) {
        d.Clica([&] { d.B_GravaClick(); });
        EXPECT_TRUE(Caixas().empty());
    };
    dialogo_->AlteraRegistro(dados_.Q_Conversao_Unidade);
    // Ticking PC while CX is the default: refused.
    ASSERT_TRUE(Localiza("PC"));
    dialogo_->acao = [&](DialogoConversao& d) {
        d.DBCheckBox1->Toggle();
        d.Clica([&] { d.B_GravaClick(); });
        EXPECT_EQ(Caixas(), (std::vector<std::string>{kMsgOutraUnidadeDefault}));
    };
    dialogo_->AlteraRegistro(dados_.Q_Conversao_Unidade);
    EXPECT_EQ(Linhas(), "CX:100:1 PC:1:0 ");
    // Unticking CX, then ticking PC: both saved.
    ASSERT_TRUE(Localiza("CX"));
    dialogo_->acao = [&](DialogoConversao& d) {
        d.DBCheckBox1->Toggle();
        d.Clica([&] { d.B_GravaClick(); });
    };
    dialogo_->AlteraRegistro(dados_.Q_Conversao_Unidade);
    ASSERT_TRUE(Localiza("PC"));
    dialogo_->acao = [&](DialogoConversao& d) {
        d.DBCheckBox1->Toggle();
        d.Clica([&] { d.B_GravaClick(); });
        EXPECT_TRUE(Caixas().empty());
    };
    dialogo_->AlteraRegistro(dados_.Q_Conversao_Unidade);
    EXPECT_EQ(Linhas(), "CX:100:0 PC:1:1 ");
    EXPECT_EQ(dados_.Q_Conversao_Unidade.FieldByName("DESCRICAO_DEFAULT").AsString(), "Sim");
}

TEST_F(ConversaoUnidadeTest, LinhaDaUnidadePrincipalSoMudaOPadrao) {
    struct Caso {
        const char* unidade;
        bool editavel;
    };
    for (const Caso& c : {Caso{"PC", false}, Caso{"CX", true}}) {
        ASSERT_TRUE(Localiza(c.unidade));
        dialogo_->acao = [&](DialogoConversao& d) {
            EXPECT_EQ(d.DBEdit11->isEnabled(), c.editavel) << c.unidade;
            EXPECT_EQ(d.DBEdit1->isEnabled(), c.editavel) << c.unidade;
            EXPECT_EQ(d.b_unidade->isEnabled(), c.editavel) << c.unidade;
            EXPECT_TRUE(d.DBCheckBox1->isEnabled());
            d.Clica([&] { d.B_SairClick(); });
        };
        dialogo_->AlteraRegistro(dados_.Q_Conversao_Unidade);
    }
}

class UnidadeEquivalenteTest : public CatalogoTest {};

TEST_F(UnidadeEquivalenteTest, NovaComProporcaoGravada) {
    TUnidadesEquivalentes dados;
    dados.Abre(1002, "RL");
    auto* dialogo = app_->CreateForm<DialogoEquivalente>(app_.get(), dados);
    std::vector<std::string> proporcoes;
    dialogo->acao = [&](DialogoEquivalente& d) {
        proporcoes.push_back(d.lbResultado->text().toStdString());
        d.DBEdit11->TypeText("KG");
        d.DBEdit11Exit();
        proporcoes.push_back(d.lbResultado->text().toStdString());
        EXPECT_EQ(d.DBText1->Text(), "QUILOGRAMA");
        d.DBEdit1->TypeText("5");
        d.CalculaProporcao();
        proporcoes.push_back(d.lbResultado->text().toStdString());
        d.AdrockDBRadioGroup4->ClickItem(1);   // Unidade Maior
        proporcoes.push_back(d.lbResultado->text().toStdString());
        d.Clica([&] { d.B_GravaClick(); });
    };
    dialogo->NovoRegistro(dados.Q_Unidade_Equivalente);
    EXPECT_EQ(proporcoes, (std::vector<std::string>{"1 RL = 0 ", "1 RL = 0 KG", "1 RL = 5 KG", "1 KG = 5 RL"}));
    // A new key from the sequence; the demo's row 1 stays.
    EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.UNIDADE_EQUIVALENTE where CODIGO_MATERIAL = 1002 and "
                     "ID_UNIDADE_EQUIVALENTE >= 100 and CODIGO_UNIDADE_MEDIDA = 'KG' and FATOR_CONVERSAO = 5 and "
                     "METODO_CONVERSAO_UNIDADE = 'A'")
                  .AsInteger(),
              1);
    EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.UNIDADE_EQUIVALENTE where CODIGO_MATERIAL = 1002").AsInteger(), 2);
    app_->FreeForm(dialogo);
}

} // namespace
} // namespace qk::catalogue::testing
