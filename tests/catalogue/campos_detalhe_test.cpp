// A form made from its table: each item becomes the control of its kind,
// named after its field, in the cell or box place the table gives it, in
// the table's order; a code's search button runs its search (also by F3)
// or stays disabled without one; an item of an unknown section or of no
// place (a caption and edit pair outside a grid), or a name the form does
// not have, is refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "catalogue/campos_detalhe.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/ui/db_grid.h"

using namespace qk::catalogue;

namespace {

class MontaTelaTest : public ::testing::Test {
protected:
    void SetUp() override {
        principal_.Name = "DS_Principal";
        outra_.Name = "DS_Outra";
    }
    Tela Monta(const std::vector<ItemTela>& itens) { return MontaTela(raiz_, itens, &principal_); }
    QWidget forma_;
    QVBoxLayout* raiz_ = new QVBoxLayout(&forma_);
    qk::db::TDataSource principal_, outra_;
};

void ExpectLugar(QWidget* w, Lugar esperado) {
    auto* g = qobject_cast<QGridLayout*>(w->parentWidget()->layout());
    ASSERT_NE(g, nullptr);
    int linha, coluna, linhas, colunas;
    g->getItemPosition(g->indexOf(w), &linha, &coluna, &linhas, &colunas);
    EXPECT_EQ(linha, esperado.linha) << w->objectName().toStdString();
    EXPECT_EQ(coluna, esperado.coluna) << w->objectName().toStdString();
    EXPECT_EQ(linhas, esperado.linhas) << w->objectName().toStdString();
    EXPECT_EQ(colunas, esperado.colunas) << w->objectName().toStdString();
}

TEST_F(MontaTelaTest, CadaCampoComONomeDoCampoNaCelulaDaTabela) {
    using enum TipoItem;
    const Tela t = Monta({
        {.tipo = Painel, .nome = "pnl"},
        {.tipo = Edit, .dentro = "pnl", .rotulo = "Descrição", .campo = "NOME", .em = {1, 0, 1, 3}},
        {.tipo = Codigo, .dentro = "pnl", .rotulo = "Família", .campo = "CODIGO_FAMILIA", .em = {2},
         .descricao = "FAMILIA"},
        {.tipo = Codigo, .dentro = "pnl", .rotulo = "Linha", .campo = "CODIGO_LINHA", .fonte = &outra_, .em = {3},
         .descricao = "DESCRICAO_LINHA"},
        {.tipo = Texto, .dentro = "pnl", .rotulo = "NCM", .campo = "CODIGO_NCM", .em = {0, 4}},
        {.tipo = Caixa, .dentro = "pnl", .rotulo = "Ativo", .campo = "ATIVO", .em = {4, 2, 1, 2}},
        {.tipo = Caixa, .dentro = "pnl", .rotulo = "Lote", .campo = "LOTE", .em = {5}, .opcoes = {{"", "S"}, {"", "N"}}},
        {.tipo = Opcoes, .dentro = "pnl", .rotulo = "Tipo", .campo = "TIPO", .em = {0, 6, 4, 1},
         .opcoes = {{"Material", "M"}, {"Serviço", "S"}}},
    });
    // Named after the field; another data source's fields after it too.
    const ControlesCampo& nome = t.Campo("NOME");
    EXPECT_EQ(nome.controle->objectName(), "NOME");
    EXPECT_EQ(nome.rotulo->objectName(), "lbl_NOME");
    EXPECT_EQ(nome.rotulo->buddy(), nome.controle);
    EXPECT_EQ(nome.edit->DataSource(), &principal_);
    EXPECT_EQ(nome.edit->DataField(), "NOME");
    const ControlesCampo& familia = t.Campo("CODIGO_FAMILIA");
    EXPECT_EQ(familia.botao->objectName(), "b_CODIGO_FAMILIA");
    EXPECT_EQ(familia.descricao->objectName(), "FAMILIA");
    EXPECT_EQ(familia.descricao->DataField(), "FAMILIA");
    const ControlesCampo& linha = t.Campo("DS_Outra.CODIGO_LINHA");
    EXPECT_EQ(linha.edit->DataSource(), &outra_);
    EXPECT_EQ(linha.botao->objectName(), "b_DS_Outra.CODIGO_LINHA");
    EXPECT_EQ(linha.descricao->objectName(), "DS_Outra.DESCRICAO_LINHA");
    EXPECT_EQ(t.AchaCampo("CODIGO_LINHA"), nullptr);
    // A caption in the cell, its control right of it; a code's button and description after the edit.
    ExpectLugar(nome.rotulo, {1, 0, 1, 1});
    ExpectLugar(nome.controle, {1, 1, 1, 3});
    ExpectLugar(familia.rotulo, {2, 0, 1, 1});
    ExpectLugar(familia.edit, {2, 1, 1, 1});
    ExpectLugar(familia.botao, {2, 2, 1, 1});
    ExpectLugar(familia.descricao, {2, 3, 1, 1});
    ExpectLugar(t.Campo("CODIGO_NCM").rotulo, {0, 4, 1, 1});
    ExpectLugar(t.Campo("CODIGO_NCM").controle, {0, 5, 1, 1});
    // Check boxes, option groups: the cell itself.
    ExpectLugar(t.Campo("ATIVO").controle, {4, 2, 1, 2});
    ExpectLugar(t.Campo("TIPO").controle, {0, 6, 4, 1});
    // A check box stores "1"/"0" unless the table says what.
    auto* ativo = t.Controle<qk::ui::TDBCheckBox>("ATIVO");
    EXPECT_EQ(ativo->ValueChecked + ativo->ValueUnchecked, "10");
    auto* lote = t.Controle<qk::ui::TDBCheckBox>("LOTE");
    EXPECT_EQ(lote->ValueChecked + lote->ValueUnchecked, "SN");
    auto* tipo = t.Controle<qk::ui::TcxDBRadioGroup>("TIPO");
    ASSERT_EQ(tipo->ItemCount(), 2);
    EXPECT_EQ(tipo->ItemCaption(1) + "=" + tipo->ItemValue(1), "Serviço=S");
    // Asked as another kind: refused.
    EXPECT_THROW(t.Controle<qk::ui::TDBCheckBox>("NOME"), qk::Exception);
}

TEST_F(MontaTelaTest, SecoesEmCaixasEAbasNaOrdemDaTabela) {
    using enum TipoItem;
    const Tela t = Monta({
        {.tipo = Painel, .nome = "Cabecalho", .margens = true},
        {.tipo = Abas, .nome = "Abas", .estica = 1},
        {.tipo = Aba, .dentro = "Abas", .rotulo = "Geral", .nome = "abaGeral", .arranjo = Arranjo::Horizontal},
        {.tipo = Painel, .dentro = "abaGeral", .nome = "esquerda", .estica = 2, .arranjo = Arranjo::Vertical},
        {.tipo = Grupo, .dentro = "esquerda", .rotulo = "&Notas", .nome = "gbNotas", .estica = 1,
         .arranjo = Arranjo::Vertical},
        {.tipo = Memo, .dentro = "gbNotas", .campo = "OBSERVACAO"},
        {.tipo = Painel, .dentro = "abaGeral", .nome = "direita", .estica = 3, .arranjo = Arranjo::Vertical},
        {.tipo = Espaco, .dentro = "direita"},
        {.tipo = Aba, .dentro = "Abas", .rotulo = "Histórico", .nome = "abaHistorico", .arranjo = Arranjo::Vertical},
        {.tipo = Grade, .dentro = "abaHistorico", .fonte = &outra_, .nome = "grdHistorico", .estica = 1,
         .colunasGrade = {{"Data", "DATA"}, {"Valores", "VALORES", 300}}, .botoes = true},
    });
    // The form's own layout: the header, then the tabs taking the room.
    ASSERT_EQ(raiz_->count(), 2);
    EXPECT_EQ(raiz_->itemAt(0)->widget(), t.Secao("Cabecalho"));
    EXPECT_EQ(raiz_->itemAt(1)->widget(), t.Abas());
    EXPECT_EQ(raiz_->stretch(1), 1);
    // A panel has no margins unless asked; the header keeps the style's.
    EXPECT_FALSE(t.Secao("Cabecalho")->layout()->contentsMargins().isNull());
    EXPECT_TRUE(t.Secao("esquerda")->layout()->contentsMargins().isNull());
    // Tabs in order, with their captions.
    ASSERT_EQ(t.Abas()->count(), 2);
    EXPECT_EQ(t.Abas()->tabText(0), "Geral");
    EXPECT_EQ(t.Abas()->widget(1), t.Secao("abaHistorico"));
    // Boxes: each item after the one before, with its share.
    auto* geral = qobject_cast<QBoxLayout*>(t.Secao("abaGeral")->layout());
    ASSERT_NE(geral, nullptr);
    EXPECT_EQ(geral->direction(), QBoxLayout::LeftToRight);
    EXPECT_EQ(geral->itemAt(0)->widget(), t.Secao("esquerda"));
    EXPECT_EQ(geral->stretch(0), 2);
    EXPECT_EQ(geral->stretch(1), 3);
    auto* direita = qobject_cast<QBoxLayout*>(t.Secao("direita")->layout());
    ASSERT_EQ(direita->count(), 1);
    EXPECT_NE(direita->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(qobject_cast<QGroupBox*>(t.Secao("gbNotas"))->title(), "&Notas");
    EXPECT_EQ(t.Campo("OBSERVACAO").controle->parentWidget(), t.Secao("gbNotas"));
    // A grid with its columns and its three buttons, named after it.
    qk::ui::TDBGrid* g = t.Grade("grdHistorico");
    EXPECT_EQ(g->DataSource(), &outra_);
    ASSERT_EQ(g->ColumnCount(), 2);
    EXPECT_EQ(g->Columns(1).Title, "Valores");
    EXPECT_EQ(g->Columns(1).Width, 300);
    EXPECT_EQ(g->Columns(0).Width, -1);
    for (const char* b : {"grdHistorico_Adiciona", "grdHistorico_Modifica", "grdHistorico_Exclui"})
        EXPECT_EQ(t.Botao(b)->objectName().toStdString(), b);
    EXPECT_EQ(t.Botao("grdHistorico_Exclui")->text(), "Exclui");
    // Names the form does not have.
    EXPECT_THROW(t.Secao("abaFiscal"), qk::Exception);
    EXPECT_THROW(t.Campo("CODIGO_NCM"), qk::Exception);
    EXPECT_THROW(t.Grade("grdBloqueio"), qk::Exception);
    EXPECT_THROW(t.Botao("b_executa"), qk::Exception);
}

TEST_F(MontaTelaTest, OFocoSegueAOrdemDaTabelaENaoACelula) {
    using enum TipoItem;
    // Cells given bottom-up: the focus still goes in the table's order, and skips the search buttons.
    const Tela t = Monta({
        {.tipo = Painel, .nome = "pnl"},
        {.tipo = Edit, .dentro = "pnl", .rotulo = "Peso", .campo = "PESO", .em = {3}},
        {.tipo = Codigo, .dentro = "pnl", .rotulo = "Marca", .campo = "CODIGO_MARCA", .em = {2},
         .descricao = "DESCRICAO_MARCA", .pesquisa = [](const ControlesCampo&) {}},
        {.tipo = Caixa, .dentro = "pnl", .rotulo = "Ativo", .campo = "ATIVO", .em = {1}},
        {.tipo = Edit, .dentro = "pnl", .rotulo = "Nome", .campo = "NOME", .em = {0}},
    });
    std::vector<std::string> ordem;
    QWidget* w = t.Campo("PESO").controle;
    for (int i = 0; i < 4; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
        ordem.push_back(w->objectName().toStdString());
    }
    EXPECT_EQ(ordem, (std::vector<std::string>{"PESO", "CODIGO_MARCA", "ATIVO", "NOME"}));
}

TEST_F(MontaTelaTest, PesquisaDoBotaoEF3ESaidaDoEdit) {
    using enum TipoItem;
    std::vector<std::string> pesquisados;
    int saidas = 0;
    const Tela t = Monta({
        {.tipo = Painel, .nome = "pnl"},
        {.tipo = Codigo, .dentro = "pnl", .rotulo = "Marca", .campo = "CODIGO_MARCA", .em = {0},
         .descricao = "DESCRICAO_MARCA", .saida = [&] { ++saidas; },
         .pesquisa = [&](const ControlesCampo& c) { pesquisados.push_back(c.edit->objectName().toStdString()); }},
        {.tipo = Codigo, .dentro = "pnl", .rotulo = "Etiqueta", .campo = "ID_LAYOUT", .em = {1},
         .descricao = "DESCRICAO_LAYOUT"},
    });
    const ControlesCampo& marca = t.Campo("CODIGO_MARCA");
    marca.botao->click();
    EXPECT_EQ(pesquisados, std::vector<std::string>{"CODIGO_MARCA"});
    // F3 in the edit presses the button, and the key goes no further.
    int tecla = Qt::Key_F3;
    marca.edit->OnKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(pesquisados.size(), 2u);
    ASSERT_TRUE(marca.edit->OnExit);
    marca.edit->OnExit();
    EXPECT_EQ(saidas, 1);
    // Without a search: the button stays disabled, and F3 does nothing.
    const ControlesCampo& etiqueta = t.Campo("ID_LAYOUT");
    EXPECT_FALSE(etiqueta.botao->isEnabled());
    tecla = Qt::Key_F3;
    etiqueta.edit->OnKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(pesquisados.size(), 2u);
    EXPECT_FALSE(etiqueta.edit->OnExit);
    // A failing search is the guard's: the click returns.
    const Tela falha = MontaTela(raiz_,
                                 {{.tipo = Painel, .nome = "outro"},
                                  {.tipo = Codigo, .dentro = "outro", .rotulo = "Grupo", .campo = "CODIGO_GRUPO",
                                   .descricao = "GRUPO", .pesquisa = [](const ControlesCampo&) { qk::Abort(); }}},
                                 &principal_);
    falha.Campo("CODIGO_GRUPO").botao->click();
}

TEST_F(MontaTelaTest, ItemDeSecaoDesconhecidaOuSemLugarERecusado) {
    using enum TipoItem;
    EXPECT_THROW(Monta({{.tipo = Edit, .dentro = "pnlQueNaoHa", .rotulo = "Nome", .campo = "NOME"}}), qk::Exception);
    // A caption and edit pair has no cell in a box, in the form's own layout or among the tabs.
    const std::vector<std::vector<ItemTela>> semCelula = {
        {{.tipo = Painel, .nome = "caixa", .arranjo = Arranjo::Vertical},
         {.tipo = Edit, .dentro = "caixa", .rotulo = "Nome", .campo = "NOME"}},
        {{.tipo = Codigo, .rotulo = "Marca", .campo = "CODIGO_MARCA", .descricao = "DESCRICAO_MARCA"}},
        {{.tipo = Abas, .nome = "Abas"}, {.tipo = Edit, .dentro = "Abas", .rotulo = "Nome", .campo = "NOME"}},
        {{.tipo = Abas, .nome = "Abas"}, {.tipo = Espaco, .dentro = "Abas"}},
    };
    for (const auto& itens : semCelula) EXPECT_THROW(Monta(itens), qk::Exception);
}

} // namespace
