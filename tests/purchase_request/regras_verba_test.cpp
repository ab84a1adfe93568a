// The budget account and cost object rules of a request line on the demo
// database, company 1, as the demo user sees it.
//
// Demo accounts (budget account = accounting account number): 3100 synthetic
// over 3101..3104; 3101 one cost object (10 EXPEDICAO); 3102 two (20, 90);
// 3103 no cost centre; 3104 inactive; 3105 not financial; 3201 of the branch
// (company 5, headed by 1) with one cost object (30 ABATE). Cost object 90 is
// inactive. Groups: boxes (10,1) configure 3101 with cost object 10; film
// (10,2) has its own 3101; bearings (20,1) configure 3102; gloves (20,2) none.
#include <gtest/gtest.h>

#include "purchase_request/regras_verba.h"
#include "tests/support/talvo_fixture.h"

using namespace qk::purchase_request;
using qk::Variant;

namespace qk::purchase_request {
// GoogleTest finds this function by argument-dependent lookup, so it has to stand in the namespace
// of Mensagem. A failed comparison of message lists then shows the text and the box as a number
// instead of raw bytes.
void PrintTo(const Mensagem& m, std::ostream* os) { *os << "[" << m.texto << "] caixa " << int(m.caixa); }
} // namespace qk::purchase_request

namespace {

// Family, group and group name. The first two are the key of the configuration rows: the inserts
// below with CODIGO_FAMILIA 20 and CODIGO_GRUPO 2 apply to kEpi. The name goes into the refusal
// text.
const MaterialAtual kCaixas{10, 1, "CAIXAS DE PAPELAO"};
const MaterialAtual kFilme{10, 2, "FILMES PLASTICOS"};
const MaterialAtual kRolamentos{20, 1, "ROLAMENTOS"};
const MaterialAtual kEpi{20, 2, "EPI"};

// Compared as a whole, so the carriage return, the spacing and both names count. The material name
// comes from the line and the group name from the MaterialAtual, so a row that expects this text
// has to pass this material together with kRolamentos.
const std::string kInvalidaRolamento =
    "Conta contábil inválida para o material informado (Material: ROLAMENTO 6205 ZZ).\r"
    "Só serão permitidas o uso das contas contábeis configuradas na aba \"Consumo\" do cadastro do grupo deste "
    "material(Grupo: ROLAMENTOS).";

// The tests build a LinhaVerba and a Verba in memory and hand both to a rule, which may change
// them. Its effect is read from the messages and the interrupt flag it returns, from the account
// and cost object left in the line, and from the descriptions and flags left in the Verba.
class RegrasVerba : public qk::testing::TalvoDatabaseTest {
protected:
    // The base set-up comes first because conn_ is used right after it. User and company must be
    // in place before a rule runs, since rights and the cost object search depend on who is logged
    // in.
    void SetUp() override {
        TalvoDatabaseTest::SetUp();
        conn_->Session().user = "DEMO";
        Exec("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(1.0)}});
    }
    // Account and cost object are Variants because null and 0 are different starting points: the
    // preselection starts from a null account, the stock rows of the save from 0. Company and
    // warehouse fall back to 1, so a branch case has to name its own.
    static LinhaVerba Linha(double material, const char* nome, TipoSolicitacao tipo, Variant empenho,
                            Variant objeto = Variant(), double empresa = 1, double almoxarifado = 1) {
        LinhaVerba l;
        l.empresa = empresa;
        l.material = material;
        l.nome = nome;
        l.tipo = tipo;
        l.almoxarifado = almoxarifado;
        l.empenho = empenho;
        l.objetoCusto = objeto;
        return l;
    }
    // Lets the tables state expected codes as plain doubles, which works as long as no real code
    // is negative. A 0 stays apart from null; the stock row without a group account relies on that
    // when it expects 0.
    static double Num(const Variant& v) { return v.IsNull() ? -1 : v.AsFloat(); }   // -1: null
};

TEST_F(RegrasVerba, ObjetoDeCustoDaConta) {
    // The rows all start from cost object 20, so a 10 or 30 afterwards must come from the account.
    // Account 3201 shows the part the company plays: under company 1 it clears the cost object,
    // under company 5 it puts in 30.
    struct Caso {
        const char* nome;
        double empenho;
        double empresa;
        double objetoAntes;
        double objetoDepois;     // -1: cleared
        const char* descricao;
        bool liberado;
    } casos[] = {
        {"um objeto preenche e trava", 3101, 1, 20, 10, "EXPEDICAO", false},
        {"varios objetos liberam", 3102, 1, 20, 20, "ANTES", true},
        {"sem centro de custo limpa e trava", 3103, 1, 20, -1, "", false},
        {"conta inexistente limpa e trava", 9999, 1, 20, -1, "", false},
        {"conta da filial fora da empresa 1", 3201, 1, 20, -1, "", false},
        {"conta da filial na filial", 3201, 5, 20, 30, "ABATE", false},
        {"conta da matriz vale na filial", 3101, 5, 20, 10, "EXPEDICAO", false},
    };
    for (const auto& k : casos) {
        LinhaVerba l = Linha(1003, "ROLAMENTO 6205 ZZ", TipoSolicitacao::AplicacaoDireta, Variant(k.empenho),
                             Variant(k.objetoAntes), k.empresa);
        Verba v;
        // A marker that tells "left alone" from "emptied": account 3102 has to keep ANTES, while
        // 3103 and 9999 have to leave an empty text.
        v.descricaoObjeto = "ANTES";
        // Starts as the opposite of the expected value, so a rule that does not write the flag
        // fails in the locking rows as well as in the freeing one.
        v.objetoCustoLiberado = !k.liberado;
        VerificaContaContabil(l, v);
        EXPECT_EQ(Num(l.objetoCusto), k.objetoDepois) << k.nome;
        EXPECT_EQ(v.descricaoObjeto, k.descricao) << k.nome;
        EXPECT_EQ(v.objetoCustoLiberado, k.liberado) << k.nome;
    }
}

// Code 77 fails two checks and so yields two messages. The lists are compared in order, so the
// missing row must be reported before the inactive one.
TEST_F(RegrasVerba, SaidaDoObjetoDeCusto) {
    const Mensagem inexistente{"Objeto de Custo Inexistente !", Caixa::Erro};
    const Mensagem inativo{"Objeto de Custo não esta Ativo!!", Caixa::Advertencia};
    // Null and unknown are kept apart: null passes without a message and leaves the description at
    // ANTES, while the unknown 77 empties it. The inactive 90 still gets its description although
    // it interrupts.
    struct Caso {
        Variant objeto;
        std::vector<Mensagem> mensagens;
        bool interrompe;
        const char* descricao;
    } casos[] = {
        {Variant(20.0), {}, false, "MANUTENCAO INDUSTRIAL"},
        {Variant(90.0), {inativo}, true, "SETOR DESATIVADO"},
        {Variant(77.0), {inexistente, inativo}, true, ""},
        {Variant(), {}, false, "ANTES"},
    };
    for (const auto& k : casos) {
        LinhaVerba l = Linha(1003, "ROLAMENTO 6205 ZZ", TipoSolicitacao::AplicacaoDireta, Variant(3102.0), k.objeto);
        Verba v;
        v.descricaoObjeto = "ANTES";
        Resultado r = SaiObjetoCusto(l, v);
        EXPECT_EQ(r.mensagens, k.mensagens) << k.objeto.AsString();
        EXPECT_EQ(r.interrompe, k.interrompe) << k.objeto.AsString();
        EXPECT_EQ(v.descricaoObjeto, k.descricao) << k.objeto.AsString();
        // Checked after refused codes too: the flag has to be true whatever SaiObjetoCusto
        // returned.
        EXPECT_TRUE(v.verificaEmpenho);
    }
}

TEST_F(RegrasVerba, SaidaDoEmpenho) {
    struct Caso {
        const char* nome;
        // Picks the wording of the refusal: the same missing account 9999 is an "Empenho" under 0
        // and a "Conta contábil" under 1.
        int plano;
        double material;
        const char* nomeMaterial;
        MaterialAtual grupo;
        // Decides whether the group's accounts are binding. The bearings' group is configured with
        // 3102, so 3101 is refused for AplicacaoDireta and accepted for Estoque.
        TipoSolicitacao tipo;
        double empenho;
        double empresa;
        std::vector<Mensagem> mensagens;
        bool interrompe;
        // The line starts without a cost object, so a 10 here was filled in by the rule. The row
        // with an account outside the group expects 10 as well: the filled value stays although
        // the exit is interrupted.
        double objetoDepois;   // -1: null
    } casos[] = {
        {"inexistente, empenho", 0, 1004, "LUVA", kEpi, TipoSolicitacao::AplicacaoDireta, 9999, 1,
         {{"Empenho Inexistente !", Caixa::Erro}}, true, -1},
        {"inexistente, conta contabil", 1, 1004, "LUVA", kEpi, TipoSolicitacao::AplicacaoDireta, 9999, 1,
         {{"Conta contábil inexistente !", Caixa::Erro}}, true, -1},
        {"desativado", 0, 1004, "LUVA", kEpi, TipoSolicitacao::AplicacaoDireta, 3104, 1,
         {{"Empenho Desativado!!", Caixa::Advertencia}}, true, -1},
        {"objeto do grupo", 0, 1001, "CAIXA", kCaixas, TipoSolicitacao::Estoque, 3101, 1, {}, false, 10},
        {"fora das contas do grupo", 1, 1003, "ROLAMENTO 6205 ZZ", kRolamentos, TipoSolicitacao::AplicacaoDireta,
         3101, 1, {{kInvalidaRolamento, Caixa::Advertencia}}, true, 10},
        {"invalida para a empresa", 1, 1004, "LUVA", kEpi, TipoSolicitacao::AplicacaoDireta, 3201, 1,
         {{"Conta contábil inválida para esta empresa", Caixa::Advertencia}}, true, -1},
        {"nenhuma conta na empresa", 1, 1004, "LUVA", kEpi, TipoSolicitacao::AplicacaoDireta, 3101, 9,
         {{"Código conta contábil informado não existe", Caixa::Advertencia}}, true, -1},
        {"valida sem contas no grupo", 1, 1004, "LUVA", kEpi, TipoSolicitacao::AplicacaoDireta, 3101, 1, {}, false,
         10},
        {"estoque nao confere o grupo", 1, 1003, "ROLAMENTO 6205 ZZ", kRolamentos, TipoSolicitacao::Estoque, 3101,
         1, {}, false, 10},
    };
    for (const auto& k : casos) {
        LinhaVerba l = Linha(k.material, k.nomeMaterial, k.tipo, Variant(k.empenho), Variant(), k.empresa);
        Verba v;
        v.planoContasUnificado = k.plano;
        // Set by hand so that the rows do not depend on the value a new Verba starts with.
        v.verificaEmpenho = true;
        v.descricaoEmpenho = "ANTES";
        Resultado r = SaiEmpenho(l, v, k.grupo);
        EXPECT_EQ(r.mensagens, k.mensagens) << k.nome;
        EXPECT_EQ(r.interrompe, k.interrompe) << k.nome;
        EXPECT_EQ(Num(l.objetoCusto), k.objetoDepois) << k.nome;
        // The description is only required to be empty after an error box; for the warning rows
        // nothing is asserted about it. The flag is tested first because front() on an empty list
        // is undefined, and the rows that interrupt all carry a message.
        if (k.interrompe && k.mensagens.front().caixa != Caixa::Advertencia) EXPECT_EQ(v.descricaoEmpenho, "") << k.nome;
    }
}

TEST_F(RegrasVerba, ContasDoGrupoValemParaAEmpresaDaLinha) {
    // The gloves' group gets the branch's account: in the branch only that
    // account is allowed, also where the head company's accounts would be.
    Exec("INSERT INTO TALVO_MAT.GRUPO_OBJETO_EMPENHO (CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_EMPENHO) VALUES (20, 2, 3201)");
    Verba v;
    v.planoContasUnificado = 1;
    LinhaVerba l = Linha(1004, "LUVA", TipoSolicitacao::AplicacaoDireta, Variant(3201.0), Variant(), 5, 4);
    EXPECT_FALSE(SaiEmpenho(l, v, kEpi).interrompe);
    // As far as the company goes, 3101 is good in the branch: ObjetoDeCustoDaConta accepts it
    // there and gets cost object 10. The refusal expected here therefore stems from the group's
    // list. The Verba is carried over from the accepted call.
    l = Linha(1004, "LUVA NITRILICA DESCARTAVEL", TipoSolicitacao::AplicacaoDireta, Variant(3101.0), Variant(), 5, 4);
    Resultado r = SaiEmpenho(l, v, kEpi);
    // Ends the test on a wrong count, because the next check reads element 0.
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_NE(r.mensagens[0].texto.find("(Grupo: EPI)"), std::string::npos) << r.mensagens[0].texto;
    EXPECT_TRUE(r.interrompe);
}

TEST_F(RegrasVerba, PreSelecao) {
    // For direct application an account is chosen only when the group leaves one plain choice:
    // film gets its single 3101, while gloves without configured accounts and boxes with
    // configured cost objects stay null. Stock takes the group's first account, 3102 for the
    // bearings.
    struct Caso {
        const char* nome;
        double material;
        MaterialAtual grupo;
        TipoSolicitacao tipo;
        double empenhoDepois;
    } casos[] = {
        {"varias contas: nenhuma escolhida", 1004, kEpi, TipoSolicitacao::AplicacaoDireta, -1},
        {"estoque: a primeira do grupo", 1003, kRolamentos, TipoSolicitacao::Estoque, 3102},
        {"grupo com objetos configurados", 1001, kCaixas, TipoSolicitacao::AplicacaoDireta, -1},
        {"a unica conta do grupo", 1002, kFilme, TipoSolicitacao::AplicacaoDireta, 3101},
    };
    for (const auto& k : casos) {
        // Starts from a null account, so a code found afterwards was chosen by the rule.
        LinhaVerba l = Linha(k.material, "X", k.tipo, Variant());
        Verba v;
        Resultado r = PreSelecionaEmpenho(l, v, k.grupo);
        EXPECT_TRUE(r.mensagens.empty()) << k.nome;
        EXPECT_EQ(Num(l.empenho), k.empenhoDepois) << k.nome;
    }
}

TEST_F(RegrasVerba, ChecagensDaGravacao) {
    // Makes 3105 an account of the gloves' group, so that its row is refused for the account not
    // being financial and not for lying outside the group.
    Exec("INSERT INTO TALVO_MAT.GRUPO_OBJETO_EMPENHO (CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_EMPENHO) VALUES (20, 2, 3105)");
    // Both texts end in a blank, which the exact comparison needs.
    const Mensagem naoPermitido{"Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
                                Caixa::Erro};
    const Mensagem contaInvalida{"Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                                 "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ",
                                 Caixa::Erro};
    struct Caso {
        const char* nome;
        int plano;
        double material;
        MaterialAtual grupo;
        TipoSolicitacao tipo;
        // Variants, because the stock rows pass account 0 and not null. For the boxes the 0
        // becomes 1131; the reagents' group names no account and the 0 stays.
        Variant empenho, objeto;
        std::vector<Mensagem> mensagens;
        // A refusal does not treat the line alike in all rows: cost objects 90 and 30 stay in
        // place when they are not permitted, whereas 20 is cleared together with the refusal of
        // account 3105.
        double empenhoDepois, objetoDepois;
    } casos[] = {
        {"objeto inativo do rateio", 1, 1003, kRolamentos, TipoSolicitacao::AplicacaoDireta, Variant(3102.0),
         Variant(90.0), {naoPermitido}, 3102, 90},
        {"objeto fora do rateio", 1, 1003, kRolamentos, TipoSolicitacao::AplicacaoDireta, Variant(3102.0),
         Variant(30.0), {naoPermitido}, 3102, 30},
        {"objeto do rateio", 1, 1003, kRolamentos, TipoSolicitacao::AplicacaoDireta, Variant(3102.0), Variant(20.0),
         {}, 3102, 20},
        {"conta nao financeira do grupo", 1, 1004, kEpi, TipoSolicitacao::AplicacaoDireta, Variant(3105.0),
         Variant(20.0), {contaInvalida}, 3105, -1},
        // The account's existence is checked at every save.
        {"empenho inexistente", 0, 1004, kEpi, TipoSolicitacao::AplicacaoDireta, Variant(9999.0), Variant(),
         {{"Empenho Inexistente !", Caixa::Erro}}, 9999, -1},
        {"estoque: conta do grupo e objeto do almoxarifado", 0, 1001, kCaixas, TipoSolicitacao::Estoque,
         Variant(0.0), Variant(), {}, 1131, 10},
        {"estoque sem conta no grupo", 0, 1005, MaterialAtual{40, 1, "REAGENTES"}, TipoSolicitacao::Estoque,
         Variant(0.0), Variant(), {}, 0, 10},
    };
    for (const auto& k : casos) {
        LinhaVerba l = Linha(k.material, "X", k.tipo, k.empenho, k.objeto);
        Verba v;
        v.planoContasUnificado = k.plano;
        // Visibility is worked out from the row as a real save would need it, and not fixed in the
        // table. Plan 1 with direct application and plan 0 with stock both give true.
        Resultado r = VerificaGravacao(l, v, k.grupo, CaixaVerbaVisivel(k.plano, k.tipo));
        EXPECT_EQ(r.mensagens, k.mensagens) << k.nome;
        // Message and interruption go together: an accepted save returns neither.
        EXPECT_EQ(r.interrompe, !k.mensagens.empty()) << k.nome;
        EXPECT_EQ(Num(l.empenho), k.empenhoDepois) << k.nome;
        EXPECT_EQ(Num(l.objetoCusto), k.objetoDepois) << k.nome;
    }
}

// A stock request gets its group's stock account and its warehouse's cost
// object at Grava; the labels beside the two edits then name those, not the
// account or cost object the line had before (the form stays open when the
// pending warning is answered No).
TEST_F(RegrasVerba, GravacaoDeEstoqueRotulaAContaEOObjetoQueGrava) {
    struct Caso {
        const char* nome;
        double material;
        MaterialAtual grupo;
        double almoxarifado;
        double empenhoDepois, objetoDepois;
        const char *rotuloEmpenho, *rotuloObjeto;
    } casos[] = {
        // Boxes: group account 6 is 1131; warehouse 1's cost object is 10.
        {"caixas no almoxarifado central", 1001, kCaixas, 1, 1131, 10, "ESTOQUE DE EMBALAGENS", "EXPEDICAO"},
        // Gloves: group account 7 is 1132; warehouse 2's cost object is 20.
        {"luvas no almoxarifado de manutencao", 1004, kEpi, 2, 1132, 20, "ESTOQUE DE MANUTENCAO",
         "MANUTENCAO INDUSTRIAL"},
        // The reagents' group names no account: the account and its label stay.
        {"alcool sem conta no grupo", 1005, MaterialAtual{40, 1, "REAGENTES"}, 1, 3101, 10,
         "DESPESAS COM EMBALAGENS", "EXPEDICAO"},
    };
    for (const auto& k : casos) {
        // Starts with account 3101, cost object 30 and the labels that belong to them, so a label
        // that is not renewed shows up. The cost object is replaced in the reagents' row too, from
        // 30 to 10, although the account there stays.
        LinhaVerba l = Linha(k.material, "X", TipoSolicitacao::Estoque, Variant(3101.0), Variant(30.0), 1,
                             k.almoxarifado);
        Verba v;
        v.descricaoEmpenho = "DESPESAS COM EMBALAGENS";
        v.descricaoObjeto = "ABATE";
        Resultado r = VerificaGravacao(l, v, k.grupo, true);
        EXPECT_TRUE(r.mensagens.empty()) << k.nome;
        EXPECT_EQ(Num(l.empenho), k.empenhoDepois) << k.nome;
        EXPECT_EQ(Num(l.objetoCusto), k.objetoDepois) << k.nome;
        EXPECT_EQ(v.descricaoEmpenho, k.rotuloEmpenho) << k.nome;
        EXPECT_EQ(v.descricaoObjeto, k.rotuloObjeto) << k.nome;
    }
}

TEST_F(RegrasVerba, ContaDeEstoquePorEmpresaDoGrupo) {
    // The switch must be on before the rule runs. With it, company 5 ends up with 1131, the
    // account that company 1 gets for the same boxes.
    Exec("UPDATE TALVO.CONFIG_TALVO SET UTILIZA_GRUPO_CONTAS = 1");
    // The branch takes the head company's group account.
    LinhaVerba l = Linha(1001, "X", TipoSolicitacao::Estoque, Variant(0.0), Variant(), 5, 4);
    Verba v;
    EXPECT_TRUE(VerificaGravacao(l, v, kCaixas, true).mensagens.empty());
    EXPECT_EQ(Num(l.empenho), 1131);
    EXPECT_EQ(Num(l.objetoCusto), 10);
}

TEST_F(RegrasVerba, RotuloCaixaEDireitoDeAlterar) {
    EXPECT_EQ(RotuloEmpenho(1), "Conta Contábil");
    EXPECT_EQ(RotuloEmpenho(0), "Empenho");
    EXPECT_FALSE(CaixaVerbaVisivel(1, TipoSolicitacao::Estoque));
    EXPECT_TRUE(CaixaVerbaVisivel(1, TipoSolicitacao::AplicacaoDireta));
    // Of the combinations tried, only plan 1 with stock hides the box; changing either of the two
    // shows it again.
    EXPECT_TRUE(CaixaVerbaVisivel(0, TipoSolicitacao::Estoque));
    EXPECT_TRUE(PodeAlterarEmpenho());
    // PodeAlterarEmpenho takes no argument and goes by the session user at the time of the call,
    // so changing the name between two calls is enough. DEMO, set in SetUp, has the right.
    conn_->Session().user = "TALVO";
    EXPECT_FALSE(PodeAlterarEmpenho());
    conn_->Session().user = "MARIA";   // no employee row
    EXPECT_FALSE(PodeAlterarEmpenho());
}

} // namespace

namespace {

// Inherits the logged-in user and company, which matter here because the cost object search lists
// what that user may use.
class PesquisasVerba : public RegrasVerba {
protected:
    // Needs a query that a Prepara function has already filled, since it sets only the search
    // word. Closing first lets the same query run again with another word. The codes are read from
    // field 1 in row order, so expected lists are ordered too, and no rows give an empty list.
    std::vector<double> Codigos(qk::db::TQuery& q, const char* palavra) {
        q.DatabaseName = "Data_Base";
        q.Close();
        q.ParamByName("WordSearch").SetAsString(palavra);
        q.Open();
        std::vector<double> out;
        for (q.First(); !q.Eof(); q.Next()) out.push_back(q.Fields(1).AsFloat());
        return out;
    }
};

TEST_F(PesquisasVerba, ObjetosDeCustoDoUsuarioEDaConta) {
    qk::db::TQuery q;
    Verba v;
    LinhaVerba l = Linha(1003, "X", TipoSolicitacao::AplicacaoDireta, Variant(3102.0));
    // The demo user's own 10 and his linked 20 (90 is inactive).
    PreparaPesquisaObjetoCusto(q, l, v);
    EXPECT_EQ(Codigos(q, "%"), (std::vector<double>{10, 20}));
    // The word is a LIKE pattern: % alone lets every name through, while %MANUT% leaves MANUTENCAO
    // INDUSTRIAL, cost object 20.
    EXPECT_EQ(Codigos(q, "%MANUT%"), (std::vector<double>{20}));
    // Unified chart, account 3102 with two cost objects: only its apportionment's.
    v.planoContasUnificado = 1;
    // Prepared again because Codigos never sees the Verba: a changed plan reaches the query only
    // through this call. Of the two cost objects of 3102, the inactive 90 drops out and 20
    // remains.
    PreparaPesquisaObjetoCusto(q, l, v);
    EXPECT_EQ(Codigos(q, "%"), (std::vector<double>{20}));
}

TEST_F(PesquisasVerba, ContasDoGrupoOuFinanceiras) {
    qk::db::TQuery q;
    Verba v;
    LinhaVerba l = Linha(1003, "X", TipoSolicitacao::AplicacaoDireta, Variant());
    PreparaPesquisaEmpenho(q, l, v, kRolamentos);
    // Under plan 0 the group does not limit the list: stock account 1132 appears although the
    // bearings are configured with 3102 alone.
    EXPECT_EQ(Codigos(q, "%MANUTENCAO%"), (std::vector<double>{1132, 3102}));
    v.planoContasUnificado = 1;
    // The bearings' configured account is listed whatever the word.
    PreparaPesquisaEmpenho(q, l, v, kRolamentos);
    EXPECT_EQ(Codigos(q, "%NADA%"), (std::vector<double>{3102}));
    // The gloves have none: the open list, limited by the word.
    PreparaPesquisaEmpenho(q, l, v, kEpi);
    EXPECT_EQ(Codigos(q, "%SEGURANCA%"), (std::vector<double>{3103}));
}

} // namespace
