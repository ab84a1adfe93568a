// The supplier, storage address and observation dialogs of a material: their
// defaults, checks, rights and delete guards.
#include <gtest/gtest.h>

#include "catalogue/u_suprimentos_detalhe_enderecamento.h"
#include "catalogue/u_suprimentos_detalhe_fornecimento.h"
#include "catalogue/u_suprimentos_detalhe_observacao.h"
#include "catalogo_fixture.h"
#include "framework/direitos.h"
#include "platform/db/fields.h"
#include "platform/ui/db_controls.h"
#include "roteiro_dialogo.h"

using namespace qk::catalogue;
using qk::Variant;

namespace qk::catalogue::testing {
namespace {

using DialogoFornecimento = Roteiro<TF_SuprimentosDetalheFornecimento>;
using DialogoEnderecamento = Roteiro<TF_SuprimentosDetalheEnderecamento>;
using DialogoObservacao = Roteiro<TF_SuprimentosDetalheObservacao>;

// Three fixtures exercise the dialogs a material opens for its suppliers, storage addresses and
// observations. In each, a data object opens the material's rows, and the dialog, wrapped in
// Roteiro, runs the script stored in acao once NovoRegistro or AlteraRegistro opens it. The script
// must therefore be set before that call. Inside it the test types, calls exit handlers and
// clicks; resposta_ supplies the answer to message boxes and Caixas() hands over the boxes shown
// since it was last read. The outcome is then checked in the tables and in the reopened grid.
class FornecimentoTest : public CatalogoTest {
protected:
    void SetUp() override {
        CatalogoTest::SetUp();
        dados_.Abre(1001);   // suppliers 1 (code "1001") and 2 (code "PO-4030")
        dialogo_ = app_->CreateForm<DialogoFornecimento>(app_.get(), dados_);
    }
    // The dialog was created through app_ and works on dados_, so it is freed while both still
    // exist, before the base class tears down.
    void TearDown() override {
        app_->FreeForm(dialogo_);
        CatalogoTest::TearDown();
    }
    // Gives the stored suppliers of material 1001 as one string of supplier:code pairs. They are
    // sorted by that joined text and each is followed by a space, so the expected strings end in
    // one: "1:1001 2:PO-4030 ".
    std::string Linhas() {
        auto c = conn_->Query("select CODIGO_FORNECEDOR || ':' || CODIGO_MATERIAL_FORNECEDOR from "
                              "TALVO_MAT.MATERIAL_FORNECEDOR where CODIGO_MATERIAL = 1001 order by 1",
                              {});
        std::string r;
        while (c->Next()) r += c->Value(0).AsString() + " ";
        return r;
    }
    TFornecimentos dados_;
    DialogoFornecimento* dialogo_ = nullptr;
};

// A duplicate means the same supplier with the same code; repeating only one of the two is
// allowed.
TEST_F(FornecimentoTest, NovoFornecedorPropoeOCodigoDoMaterialERecusaDuplicado) {
    struct Caso {
        const char* nome;
        const char* fornecedor;
        const char* codigoFabricante;   // empty: the proposed one
        std::vector<std::string> caixas;
        std::string linhas;
    };
    // The cases build on one another: CX-40, saved by the second, is still among the rows the
    // third expects.
    const Caso casos[] = {
        {"mesmo fornecedor e código", "1", "", {kMsgFornecedorDuplicado}, "1:1001 2:PO-4030 "},
        {"mesmo fornecedor, outro código", "1", "CX-40", {}, "1:1001 1:CX-40 2:PO-4030 "},
        {"outro fornecedor, mesmo código", "3", "", {}, "1:1001 1:CX-40 2:PO-4030 3:1001 "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogo_->acao = [&](DialogoFornecimento& d) {
            EXPECT_EQ(d.DBEdit3->Text(), "1001");   // the material's own code
            // The key is already in the row when the dialog opens, taken from a sequence that
            // starts at 100 in the test data.
            EXPECT_GE(dados_.Q_Fornecimento.FieldByName("SEQUENCIAL_MATERIAL_FORNECEDOR").AsFloat(), 100);
            d.DBEdit1->TypeText(c.fornecedor);
            d.DBEdit1Exit();
            // An empty entry leaves the proposed code alone, which is how the first case collides
            // with the stored pair 1 and 1001.
            if (*c.codigoFabricante) d.DBEdit3->TypeText(c.codigoFabricante);
            // Discards what was shown so far, so that the check below sees only the boxes of the
            // save.
            Caixas();
            d.Clica([&] { d.B_GravaClick(); });
            EXPECT_EQ(Caixas(), c.caixas);
        };
        dialogo_->NovoRegistro(dados_.Q_Fornecimento);
        EXPECT_EQ(Linhas(), c.linhas);
    }
    // The supplier's name beside the code.
    dados_.Abre(1001);
    dialogo_->acao = [&](DialogoFornecimento& d) {
        d.DBEdit1->TypeText("3");
        d.DBEdit1Exit();
        EXPECT_EQ(d.DBText1->Text(), "ROLAMENTOS CHAPECO LTDA");
        d.Clica([&] { d.B_SairClick(); });
    };
    // Set before the dialog opens, because the question comes when the script leaves it with a
    // supplier typed in.
    resposta_ = qk::ui::mrNo;   // do not save
    dialogo_->NovoRegistro(dados_.Q_Fornecimento);
}

TEST_F(FornecimentoTest, ExcluirRemoveSoALinhaEscolhida) {
    // A second row of supplier 1.
    Exec("insert into TALVO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, "
         "CODIGO_MATERIAL, CODIGO_MATERIAL_FORNECEDOR) values (50, 1, 1001, 'CX-40')");
    struct Caso {
        const char* nome;
        int resposta;
        bool semDireito;
        std::vector<std::string> caixas;
        std::string linhas;
    };
    // The case without the right would answer yes, so only the missing right can stop it, and it
    // is refused before the confirmation is asked. The confirmed case comes last because it
    // removes the row the others need.
    const Caso casos[] = {
        {"desistiu", qk::ui::mrNo, false, {kMsgExcluirFornecimento}, "1:1001 1:CX-40 2:PO-4030 "},
        {"sem direito", qk::ui::mrYes, true, {qk::framework::kMsgSemDireito}, "1:1001 1:CX-40 2:PO-4030 "},
        {"confirmado", qk::ui::mrYes, false, {kMsgExcluirFornecimento}, "1:CX-40 2:PO-4030 "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The last figure withholds the right to delete. It is written for each case, so the
        // refusal of the second does not carry over into the third.
        embedded_db::GravaDireitos(*conn_, "DEMO", 0, 0, 0, c.semDireito ? 1 : 0);
        dados_.Abre(1001);
        // Key 1 is supplier 1 with code 1001. Supplier 1 also has CX-40, which must survive, so
        // the delete has to go by the row's key and not by the supplier.
        ASSERT_TRUE(dados_.Q_Fornecimento.Locate("SEQUENCIAL_MATERIAL_FORNECEDOR", Variant(1.0)));
        resposta_ = c.resposta;
        Caixas();
        // A refusal may arrive as EAbort. It is let through because the boxes and the stored rows
        // below decide the case.
        try {
            dados_.ExcluiFornecimento();
        } catch (const qk::EAbort&) {
        }
        EXPECT_EQ(Caixas(), c.caixas);
        EXPECT_EQ(Linhas(), c.linhas);
        // The grid shows what is stored.
        EXPECT_EQ(dados_.Q_Fornecimento.RecordCount(), c.nome == std::string("confirmado") ? 2 : 3);
    }
}

TEST_F(FornecimentoTest, SemDireitoDeIncluirNadaEGravado) {
    // Here the second figure is set, which withholds the right to include.
    embedded_db::GravaDireitos(*conn_, "DEMO", 0, 1, 0, 0);
    dialogo_->acao = [&](DialogoFornecimento& d) {
        d.DBEdit1->TypeText("3");
        d.Clica([&] { d.B_GravaClick(); });
        EXPECT_EQ(Caixas(), (std::vector<std::string>{qk::framework::kMsgSemDireito}));
    };
    dialogo_->NovoRegistro(dados_.Q_Fornecimento);
    // The dialog opens and can be filled without the right; the refusal comes at the save, and the
    // stored rows stay as they were.
    EXPECT_EQ(Linhas(), "1:1001 2:PO-4030 ");
}

// Opens the material's stock rows with the values X and EMBALAGEM, which a new row and its dialog
// later show.
class EnderecamentoTest : public CatalogoTest {
protected:
    void SetUp() override {
        CatalogoTest::SetUp();
        dados_.Abre(1001, 1, "X", "EMBALAGEM");
        dialogo_ = app_->CreateForm<DialogoEnderecamento>(app_.get(), dados_);
    }
    void TearDown() override {
        app_->FreeForm(dialogo_);
        CatalogoTest::TearDown();
    }
    // Reads the address id straight from the stock table, past the grid. The result is null when
    // the row has no address.
    Variant Endereco(int material, int almoxarifado) {
        return Scalar("select ID_ENDERECO_ALMOXARIFADO from TALVO_MAT.ESTOQUE where CODIGO_MATERIAL = " +
                      std::to_string(material) + " and CODIGO_ALMOXARIFADO = " + std::to_string(almoxarifado));
    }
    TEnderecamentos dados_;
    DialogoEnderecamento* dialogo_ = nullptr;
};

// An address is matched by its description within the row's own warehouse. An unknown one is
// emptied and the row can still be saved, while an inactive one aborts and blocks the save.
TEST_F(EnderecamentoTest, EnderecoProcuradoSoNoAlmoxarifadoDaLinha) {
    struct Caso {
        const char* endereco;
        std::vector<std::string> caixas;
        bool aborta;
        std::string texto;   // the address field afterwards
        Variant id;          // stored after the save
    };
    const Caso casos[] = {
        {"RUA A - PRATELEIRA 02", {}, false, "RUA A - PRATELEIRA 02", Variant(2.0)},
        {"RUA B - PALETE 01 (DESATIVADO)", {MsgEnderecoInativo("RUA B - PALETE 01 (DESATIVADO)")}, true, "", Variant()},
        // An address of warehouse 2 is unknown in warehouse 1: emptied, the row saves without one.
        {"ARMARIO 01 - GAVETA 03", {kMsgEnderecoNaoCadastrado}, false, "", Variant()},
        {"RUA Z", {kMsgEnderecoNaoCadastrado}, false, "", Variant()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.endereco);
        dados_.Abre(1001, 1, "X", "EMBALAGEM");
        ASSERT_TRUE(dados_.Q_Enderecamento.Locate("CODIGO_ALMOXARIFADO", Variant(1.0)));
        // Cases share the stock row, so the value to preserve is read afresh: after the first case
        // it is address 2, and the refused inactive address must leave that 2 in place.
        const Variant antes = Endereco(1001, 1);
        dialogo_->acao = [&](DialogoEnderecamento& d) {
            EXPECT_FALSE(d.DBEdit1->isEnabled());   // the warehouse of a stored row stays
            d.DBEdit2->TypeText(c.endereco);
            Caixas();
            bool abortou = false;
            try {
                // Typing alone does not run the lookup here, so the exit handler is called as it
                // would be on leaving the field.
                d.DBEdit2Exit();
            } catch (const qk::EAbort&) {
                abortou = true;
            }
            EXPECT_EQ(abortou, c.aborta);
            EXPECT_EQ(Caixas(), c.caixas);
            if (!c.aborta) {
                EXPECT_EQ(d.DBEdit2->Text(), c.texto);
                d.Clica([&] { d.B_GravaClick(); });
                EXPECT_TRUE(Caixas().empty());
            } else {
                // Saving the inactive address is refused again before the post.
                d.Clica([&] { d.B_GravaClick(); });
                EXPECT_EQ(Caixas(), c.caixas);
                // The refused dialog is still open with unsaved text. Answering no lets it close
                // without saving, and the usual answer is restored for the next case.
                resposta_ = qk::ui::mrNo;
                d.Clica([&] { d.B_SairClick(); });
                resposta_ = qk::ui::mrOk;
            }
        };
        dialogo_->AlteraRegistro(dados_.Q_Enderecamento);
        // Null is mapped to -1 on both sides so that one comparison serves both outcomes: 2
        // against 2 when the address was stored, -1 against -1 when it was emptied.
        if (!c.aborta) EXPECT_EQ(Endereco(1001, 1).IsNull() ? -1.0 : Endereco(1001, 1).AsFloat(),
                                 c.id.IsNull() ? -1.0 : c.id.AsFloat());
        else EXPECT_EQ(Endereco(1001, 1).AsFloat(), antes.AsFloat());   // unchanged
    }
}

// An inactive warehouse, an unknown one and one whose company the user may not work for are all
// refused with the same message.
TEST_F(EnderecamentoTest, NovaLinhaAlmoxarifadoInativoOuSemPermissao) {
    struct Caso {
        const char* nome;
        const char* almoxarifado;
        bool tiraPermissao;   // DEMO no longer works for company 1
        std::vector<std::string> caixas;
        bool gravada;
    };
    // The last two cases both use warehouse 2, so the permission alone separates refusal from
    // success. The saving case comes last because its row would spoil the count of 0 expected
    // before it.
    const Caso casos[] = {
        {"inativo", "3", false, {kMsgAlmoxarifadoSemPermissao}, false},
        {"inexistente", "77", false, {kMsgAlmoxarifadoSemPermissao}, false},
        {"empresa sem permissão", "2", true, {kMsgAlmoxarifadoSemPermissao}, false},
        {"gravada", "2", false, {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removed before the rows are opened, so that both the opening and the save run without
        // the permission.
        if (c.tiraPermissao) Exec("delete from TALVO.USUARIO_EMPRESA where USUARIO = 'DEMO'");
        dados_.Abre(1001, 1, "X", "EMBALAGEM");
        dialogo_->acao = [&](DialogoEnderecamento& d) {
            EXPECT_TRUE(d.DBEdit1->isEnabled());
            // The material's values.
            EXPECT_EQ(dados_.Q_Enderecamento.FieldByName("ATIVO").AsInteger(), 1);
            EXPECT_EQ(dados_.Q_Enderecamento.FieldByName("ESTOQUE_MINIMO").AsFloat(), 0);
            EXPECT_EQ(dados_.Q_Enderecamento.FieldByName("XYZ").AsString(), "X");
            EXPECT_EQ(d.DBText3->Text(), "EMBALAGEM");
            d.DBEdit1->TypeText(c.almoxarifado);
            d.DBEdit1Exit();
            d.DBEdit11->TypeText("UN");
            // Drops whatever leaving the warehouse field may have shown; the case is about the
            // save refusing by itself.
            Caixas();
            d.Clica([&] { d.B_GravaClick(); });
            EXPECT_EQ(Caixas(), c.caixas);
            // A refused save keeps the dialog open, so the script has to leave it, answering no to
            // the question about saving.
            if (!c.caixas.empty()) {
                resposta_ = qk::ui::mrNo;
                d.Clica([&] { d.B_SairClick(); });
                resposta_ = qk::ui::mrOk;
            }
        };
        dialogo_->NovoRegistro(dados_.Q_Enderecamento);
        EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.ESTOQUE where CODIGO_MATERIAL = 1001 and CODIGO_ALMOXARIFADO = " +
                         std::string(c.almoxarifado))
                      .AsInteger(),
                  c.gravada ? 1 : 0);
        // Gives the permission back, without which the last case could not save.
        if (c.tiraPermissao) Exec("insert into TALVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) values ('DEMO', 1)");
    }
    // Saved without an address; the grid reopened shows it with its warehouse's name.
    EXPECT_TRUE(Endereco(1001, 2).IsNull());
    ASSERT_TRUE(dados_.Q_Enderecamento.Locate("CODIGO_ALMOXARIFADO", Variant(2.0)));
    EXPECT_EQ(dados_.Q_Enderecamento.FieldByName("NOME").AsString(), "ALMOXARIFADO MANUTENCAO");
}

// Covers two separate guards: the user's permission on the row's warehouse, and the movements that
// keep a stock row from being deleted.
TEST_F(EnderecamentoTest, PermissaoDaLinhaEExclusaoComMovimentacao) {
    ASSERT_TRUE(dados_.Q_Enderecamento.Locate("CODIGO_ALMOXARIFADO", Variant(1.0)));
    EXPECT_TRUE(dados_.PodeAlterar());
    Exec("delete from TALVO.USUARIO_EMPRESA where USUARIO = 'DEMO'");
    // The rows are opened again after the permission is gone, and the row can still be asked
    // about; only changing it is denied.
    dados_.Abre(1001, 1, "X", "EMBALAGEM");
    EXPECT_FALSE(dados_.PodeAlterar());   // seen, but neither modified nor deleted
    Exec("insert into TALVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) values ('DEMO', 1)");

    struct Caso {
        int material;
        std::vector<std::string> caixas;
        bool excluida;
    };
    const Caso casos[] = {
        {1001, {kMsgItemMovimentado}, false},                           // warehouse 1 has movements
        {1002, {qk::framework::kMsgExcluirRegistro}, true},            // none: confirmed and deleted
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.material);
        dados_.Abre(c.material, 1, "X", "");
        ASSERT_TRUE(dados_.Q_Enderecamento.Locate("CODIGO_ALMOXARIFADO", Variant(1.0)));
        // Both cases would confirm. For material 1001 the confirmation is not even asked: the only
        // box says that the item has movements.
        resposta_ = qk::ui::mrYes;
        Caixas();
        // The return value tells whether the row was deleted, and the count below confirms it in
        // the table.
        EXPECT_EQ(dados_.ExcluiEnderecamento(*dialogo_), c.excluida);
        EXPECT_EQ(Caixas(), c.caixas);
        EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.ESTOQUE where CODIGO_ALMOXARIFADO = 1 and CODIGO_MATERIAL = " +
                         std::to_string(c.material))
                      .AsInteger(),
                  c.excluida ? 0 : 1);
    }
}

class ObservacaoTest : public CatalogoTest {};

TEST_F(ObservacaoTest, DataEUsuarioVemDoBanco) {
    TObservacoes dados;
    dados.Abre(1002);
    auto* dialogo = app_->CreateForm<DialogoObservacao>(app_.get(), dados);
    // The script types only the text. The key is already in the row when the dialog opens, while
    // the user and the date are left for the database to fill.
    dialogo->acao = [&](DialogoObservacao& d) {
        EXPECT_GE(dados.Q_Observacao_Material.FieldByName("ID_OBSERVACAO_MATERIAL").AsFloat(), 100);
        d.DBMemo1->TypeText("CONFERIR O DIAMETRO DO TUBETE.");
        d.Clica([&] { d.B_GravaClick(); });
    };
    dialogo->NovoRegistro(dados.Q_Observacao_Material);
    // The program wrote neither; the grid, read again, shows what the database gave.
    ASSERT_EQ(dados.Q_Observacao_Material.RecordCount(), 1);
    EXPECT_EQ(dados.Q_Observacao_Material.FieldByName("OBSERVACAO").AsString(), "CONFERIR O DIAMETRO DO TUBETE.");
    // DEMO can be seen here only because the rows were read again after the save, the script
    // having set no user.
    EXPECT_EQ(dados.Q_Observacao_Material.FieldByName("USUARIO").AsString(), "DEMO");
    EXPECT_FALSE(dados.Q_Observacao_Material.FieldByName("DATA").IsNull());
    // Freed by hand, since this fixture has no TearDown of its own, and before dados, which the
    // dialog works on, goes out of scope.
    app_->FreeForm(dialogo);
}

} // namespace
} // namespace qk::catalogue::testing
