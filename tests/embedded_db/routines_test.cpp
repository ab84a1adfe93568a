// The server routines: company, rights, language parameters, friendly error
// texts, accounting inconsistencies and company permission.
#include <gtest/gtest.h>

#include <optional>

#include "embedded_test_support.h"
#include "platform/core/errors.h"

namespace qk::embedded::testing {
namespace {

using RoutinesTest = DemoDatabaseTest;

const char* const kSetEmpresa = "BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;";
const char* const kGetEmpresa = "select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual";

// ------------------------------------------------------------------ company

TEST_F(RoutinesTest, CompanyIsPerConnection) {
    auto a = Open();
    auto b = Open();
    EXPECT_TRUE(Scalar(*a, kGetEmpresa).IsNull());   // a new session has no company
    a->Execute(kSetEmpresa, {{"empresa", Variant(1.0)}});
    b->Execute(kSetEmpresa, {{"empresa", Variant(7.0)}});
    EXPECT_EQ(Scalar(*a, kGetEmpresa).AsInteger(), 1);
    EXPECT_EQ(Scalar(*b, kGetEmpresa).AsInteger(), 7);
    EXPECT_EQ(a->Session().empresa, 1.0);
    auto cur = a->Query(kGetEmpresa, {});
    EXPECT_EQ(cur->Columns().at(0).name, "EMPRESA");
}

TEST_F(RoutinesTest, CompanyReadsInAWhereClauseWithoutParentheses) {
    auto c = Open();
    c->Execute(kSetEmpresa, {{"empresa", Variant(1.0)}});
    EXPECT_EQ(Count(*c, "SELECT LOGOTIPO FROM TALVO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA"),
              1);
}

TEST_F(RoutinesTest, NullCompanyClearsIt) {
    auto c = Open();
    c->Execute(kSetEmpresa, {{"empresa", Variant(1.0)}});
    c->Execute(kSetEmpresa, {{"empresa", Variant()}});
    EXPECT_TRUE(Scalar(*c, kGetEmpresa).IsNull());
}

TEST_F(RoutinesTest, NonNumericCompanyIsAValueError) {
    auto c = Open();
    try {
        c->Execute(kSetEmpresa, {{"empresa", Variant("abc")}});
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-06502"), std::string::npos) << e.what();
    }
}

// ------------------------------------------------------------------ rights

const char* const kRights =
    "SELECT NVL(talvo.pkg_talvo.get_NO_INSERT,0) NO_INSERT, NVL(talvo.pkg_talvo.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(talvo.pkg_talvo.get_NO_DELETE,0) NO_DELETE from DUAL";

struct Rights {
    std::optional<int> ins, upd, del;
};

void SetRights(db::Connection& c, const std::string& user, int programa, const Rights& r) {
    GravaDireitos(c, user, programa, r.ins, r.upd, r.del);
}

TEST_F(RoutinesTest, RightsAreOneZeroOrNullAsStored) {
    struct Case {
        Rights stored;
    } cases[] = {
        {{1, 1, 1}},
        {{0, 0, 0}},
        {{std::nullopt, std::nullopt, std::nullopt}},
        {{1, std::nullopt, 0}},
        {{std::nullopt, 1, std::nullopt}},
    };
    auto c = Open();
    c->Session().user = "DEMO";
    for (const auto& k : cases) {
        SetRights(*c, "DEMO", 0, k.stored);
        auto cur = c->Query(
            "select talvo.pkg_talvo.get_NO_INSERT I, talvo.pkg_talvo.get_NO_UPDATE U, talvo.pkg_talvo.get_NO_DELETE D "
            "from dual",
            {});
        ASSERT_TRUE(cur->Next());
        const std::optional<int>* expected[] = {&k.stored.ins, &k.stored.upd, &k.stored.del};
        for (size_t i = 0; i < 3; ++i) {
            if (*expected[i])
                EXPECT_EQ(cur->Value(i).AsInteger(), **expected[i]) << i;
            else
                EXPECT_TRUE(cur->Value(i).IsNull()) << i;
        }
        cur.reset();
        // The list forms' statement turns null into 0 (allowed).
        auto nv = c->Query(kRights, {});
        ASSERT_TRUE(nv->Next());
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(nv->Value(i).AsInteger(), expected[i]->value_or(0)) << i;
    }
}

TEST_F(RoutinesTest, RightsFollowTheSessionUser) {
    auto a = Open();
    auto b = Open();
    a->Session().user = "DEMO";
    b->Session().user = "MARIA";
    SetRights(*a, "DEMO", 0, {1, 0, 0});
    EXPECT_EQ(Scalar(*a, "select talvo.pkg_talvo.get_NO_INSERT from dual").AsInteger(), 1);
    // A user without any row: null, which the forms read as allowed.
    EXPECT_TRUE(Scalar(*b, "select talvo.pkg_talvo.get_NO_INSERT from dual").IsNull());
}

TEST_F(RoutinesTest, ScreenRowWinsOverTheGeneralRow) {
    auto c = Open();
    c->Session().user = "DEMO";
    SetRights(*c, "DEMO", 0, {0, 0, 0});
    SetRights(*c, "DEMO", 1599, {1, std::nullopt, 1});
    c->Execute("BEGIN TALVO.PKG_TALVO.SET_PROGRAMA(:p); END;", {{"p", Variant(1599.0)}});
    EXPECT_EQ(Scalar(*c, "select talvo.pkg_talvo.get_NO_INSERT from dual").AsInteger(), 1);
    EXPECT_TRUE(Scalar(*c, "select talvo.pkg_talvo.get_NO_UPDATE from dual").IsNull());
    // A screen without a row of its own uses the general row.
    c->Execute("BEGIN TALVO.PKG_TALVO.SET_PROGRAMA(:p); END;", {{"p", Variant(2075.0)}});
    EXPECT_EQ(Scalar(*c, "select talvo.pkg_talvo.get_NO_INSERT from dual").AsInteger(), 0);
}

// ------------------------------------------------------------------ language parameters

TEST_F(RoutinesTest, SetNlsParametersSetsBrazilianPortuguese) {
    auto c = Open();
    c->Execute("BEGIN TALVO.SET_NLS_PARAMETERS; END;", {});
    auto& vars = c->Session().vars;
    EXPECT_EQ(vars["NLS_DATE_LANGUAGE"], "BRAZILIAN PORTUGUESE");
    EXPECT_EQ(vars["NLS_DATE_FORMAT"], "DD/MM/YYYY");
    EXPECT_EQ(vars["NLS_NUMERIC_CHARACTERS"], ",.");
}

// ------------------------------------------------------------------ friendly error texts

const char* const kMensagem = "select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual";

TEST_F(RoutinesTest, MensagemErroTranslatesKnownErrors) {
    const std::string unique = "Registro já cadastrado! Já existe um registro com esta identificação.";
    struct Case {
        const char* message;
        std::string expected;
    } cases[] = {
        {"UNIQUE constraint failed: TALVO_FIS__EMPRESA.CODIGO_EMPRESA", unique},
        {"unique CONSTRAINT failed: X", unique},   // letter case of the pattern does not matter
        {"ORA-00001: unique constraint (TALVO_FIS.PK_EMPRESA) violated", unique},
        {"FOREIGN KEY constraint failed",
         "Operação não permitida! O registro faz referência a um cadastro inexistente ou é usado por outros "
         "cadastros."},
        {"NOT NULL constraint failed: TALVO_FIS__EMPRESA.RAZAO_SOCIAL", "Campo obrigatório não informado!"},
        // An application error carries its own text for the user.
        {"ORA-20001: Material bloqueado para compra.\nORA-06512: at line 1", "Material bloqueado para compra."},
        // Unknown: the text as given.
        {"Erro qualquer do servidor", "Erro qualquer do servidor"},
    };
    auto c = Open();
    for (const auto& k : cases)
        EXPECT_EQ(Scalar(*c, kMensagem, {{"1", Variant(k.message)}}).AsString(), k.expected) << k.message;
    EXPECT_TRUE(Scalar(*c, kMensagem, {{"1", Variant()}}).IsNull());
}

TEST_F(RoutinesTest, MensagemErroOfARealDuplicateKey) {
    auto c = Open();
    std::string server;
    try {
        c->Execute("INSERT INTO TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'DUPLICADA')", {});
    } catch (const EDatabaseError& e) {
        server = e.what();
    }
    ASSERT_FALSE(server.empty());
    EXPECT_EQ(Scalar(*c, kMensagem, {{"1", Variant(server)}}).AsString(),
              "Registro já cadastrado! Já existe um registro com esta identificação.");
}

TEST_F(RoutinesTest, MensagemErroOfARealForeignKeyFailure) {
    auto c = Open();
    std::string server;
    try {
        c->Execute("INSERT INTO TALVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('DEMO', 99)", {});
    } catch (const EDatabaseError& e) {
        server = e.what();
    }
    ASSERT_FALSE(server.empty());
    // The server's ORA-02291, so the text of a missing parent.
    EXPECT_EQ(Scalar(*c, kMensagem, {{"1", Variant(server)}}).AsString(),
              "Cadastro relacionado não encontrado! Verifique os códigos informados.");
}

// ------------------------------------------------------------------ accounting inconsistencies

const char* const kGrava = "BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;";
const char* const kZera =
    "BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
    "TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;";
const char* const kLista =
    "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from talvo_fis.inconsistencia_contabilizacao i\n"
    "order by i.data,\n         i.especie\n ";

Inconsistencia Item(double data, double chave, const char* especie, const char* descricao) {
    Inconsistencia r;
    r.data = data;
    r.chave = chave;
    r.especie = especie;
    r.documento = "NF " + std::to_string(int(chave));
    r.descricaoErro = descricao;
    return r;
}

TEST_F(RoutinesTest, GravaWritesTheSessionsInconsistenciesWithItsCompany) {
    auto c = Open();
    c->Execute(kSetEmpresa, {{"empresa", Variant(1.0)}});
    // 46000 = 2025-12-09, 46001 = 2025-12-10 (day counts since 1899-12-30).
    RegistraInconsistencia(*c, Item(46001, 20, "NFE", "Conta contábil não informada"));
    RegistraInconsistencia(*c, Item(46000, 10, "NFS", "Centro de custo inválido"));
    EXPECT_EQ(Count(*c, kLista), 0);   // nothing in the table before grava
    c->Execute(kGrava, {});
    EXPECT_EQ(InconsistenciasPendentes(*c), 0u);
    auto cur = c->Query(kLista, {});
    ASSERT_TRUE(cur->Next());   // ordered by date: the 46000 row first
    EXPECT_EQ(cur->Value(0).AsInteger(), 1);     // CODIGO_EMPRESA: the session's company
    EXPECT_EQ(cur->Value(2).AsInteger(), 10);    // CHAVE
    EXPECT_EQ(cur->Value(3).AsString(), "NFS");  // ESPECIE
    EXPECT_EQ(cur->Value(6).AsString(), "Centro de custo inválido");   // DESCRICAO
    ASSERT_TRUE(cur->Next());
    EXPECT_EQ(cur->Value(2).AsInteger(), 20);
    EXPECT_FALSE(cur->Next());
}

TEST_F(RoutinesTest, RegistraThroughSqlSurvivesTheRollbackOfTheAccounting) {
    auto c = Open();
    c->StartTransaction();
    c->Execute(
        "BEGIN TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(:d, :c, :e, :doc, :t); END;",
        {{"d", Variant(46000.0)}, {"c", Variant(5.0)}, {"e", Variant("NFE")}, {"doc", Variant("123")},
         {"t", Variant("Sem conta")}});
    c->Rollback();
    c->Execute(kGrava, {});
    EXPECT_EQ(Count(*c, kLista), 1);
}

TEST_F(RoutinesTest, ZeraClearsOnlyThisSessionsRows) {
    auto a = Open();
    auto b = Open();
    RegistraInconsistencia(*a, Item(46000, 1, "NFE", "a1"));
    RegistraInconsistencia(*a, Item(46000, 2, "NFE", "a2"));
    RegistraInconsistencia(*b, Item(46000, 3, "NFE", "b1"));
    a->Execute(kGrava, {});
    b->Execute(kGrava, {});
    EXPECT_EQ(Count(*a, kLista), 2);
    EXPECT_EQ(Count(*b, kLista), 1);

    RegistraInconsistencia(*a, Item(46000, 4, "NFE", "a3 ainda não gravada"));
    a->Execute(kZera, {});
    EXPECT_EQ(Count(*a, kLista), 0);
    EXPECT_EQ(InconsistenciasPendentes(*a), 0u);   // the pending one is forgotten too
    EXPECT_EQ(Count(*b, kLista), 1);
    EXPECT_EQ(Scalar(*b, "select descricao_erro from talvo_fis.inconsistencia_contabilizacao").AsString(), "b1");
}

TEST_F(RoutinesTest, GravaWithNothingRecordedLeavesTheTableEmpty) {
    auto c = Open();
    c->Execute(kGrava, {});
    EXPECT_EQ(Count(*c, kLista), 0);
}

// ------------------------------------------------------------------ company permission

TEST_F(RoutinesTest, PermissaoEmpresa) {
    struct Case {
        const char* user;
        Variant empresa;
        int64_t expected;
    } cases[] = {
        {"DEMO", Variant(1.0), 1},
        {"demo", Variant(1.0), 1},    // user names compare in upper case
        {"DEMO", Variant(2.0), 0},    // no such company
        {"MARIA", Variant(1.0), 0},   // not linked to the company
        {"DEMO", Variant(), 0},
    };
    auto c = Open();
    for (const auto& k : cases) {
        c->Session().user = k.user;
        EXPECT_EQ(Scalar(*c, "select talvo.permissao_empresa(:e) from dual", {{"e", k.empresa}}).AsInteger(),
                  k.expected)
            << k.user;
    }
    // An inactive company is not usable.
    c->Session().user = "DEMO";
    c->Execute("UPDATE TALVO_FIS.EMPRESA SET ATIVO = 0 WHERE CODIGO_EMPRESA = 1", {});
    EXPECT_EQ(Scalar(*c, "select talvo.permissao_empresa(1) from dual").AsInteger(), 0);
}

TEST_F(RoutinesTest, CompanyListOfTheRequestScreens) {
    auto c = Open();
    c->Session().user = "DEMO";
    EXPECT_EQ(Count(*c,
                    "select codigo_empresa, razao_social from talvo_fis.empresa  where "
                    "talvo.permissao_empresa(empresa.codigo_empresa) = 1 "),
              1);
}

TEST_F(RoutinesTest, EveryRoutineIsRegisteredWithTheTranslator) {
    for (const auto& name : ServerRoutineNames()) EXPECT_TRUE(db::RoutineRegistry::IsRegistered(name)) << name;
}

} // namespace
} // namespace qk::embedded::testing
