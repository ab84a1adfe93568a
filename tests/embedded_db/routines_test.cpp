// The server routines: company, rights, language parameters, friendly error
// texts, accounting inconsistencies and company permission.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <map>
#include <optional>

#include "embedded_test_support.h"
#include "platform/core/errors.h"

namespace qk::embedded_db::testing {
namespace {

using RoutinesTest = DemoDatabaseTest;

// Sets the company of the connection that runs it. A Null parameter clears the company, and text
// that is not a number is refused with ORA-06502.
const char* const kSetEmpresa = "BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;";
const char* const kGetEmpresa = "select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual";

// ------------------------------------------------------------------ company

TEST_F(RoutinesTest, CompanyIsPerConnection) {
    // Two connections to the same database, given companies 1 and 7 before either is read. A value
    // shared between them would make the first read give 7.
    auto a = Open();
    auto b = Open();
    EXPECT_TRUE(Scalar(*a, kGetEmpresa).IsNull());   // a new session has no company
    a->Execute(kSetEmpresa, {{"empresa", Variant(1.0)}});
    b->Execute(kSetEmpresa, {{"empresa", Variant(7.0)}});
    EXPECT_EQ(Scalar(*a, kGetEmpresa).AsInteger(), 1);
    EXPECT_EQ(Scalar(*b, kGetEmpresa).AsInteger(), 7);
    // The SQL routine and the C++ side share one value: what SET_EMPRESA stores can be read in the
    // session object without a query.
    EXPECT_EQ(a->Session().company, 1.0);
    auto cur = a->Query(kGetEmpresa, {});
    EXPECT_EQ(cur->Columns().at(0).name, "EMPRESA");
}

TEST_F(RoutinesTest, CompanyReadsInAWhereClauseWithoutParentheses) {
    auto c = Open();
    c->Execute(kSetEmpresa, {{"empresa", Variant(1.0)}});
    // Without parentheses the call looks like a column name, so it has to be recognised as a
    // routine. Count goes by rows and not by values, so the result is 1 even if the logo is Null.
    EXPECT_EQ(Count(*c, "SELECT LOGOTIPO FROM TALVO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA"),
              1);
}

TEST_F(RoutinesTest, NullCompanyClearsIt) {
    auto c = Open();
    c->Execute(kSetEmpresa, {{"empresa", Variant(1.0)}});
    // The company is set to 1 first, so the Null read afterwards comes from this call and not from
    // the state of a new session.
    c->Execute(kSetEmpresa, {{"empresa", Variant()}});
    EXPECT_TRUE(Scalar(*c, kGetEmpresa).IsNull());
}

TEST_F(RoutinesTest, NonNumericCompanyIsAValueError) {
    auto c = Open();
    try {
        c->Execute(kSetEmpresa, {{"empresa", Variant("abc")}});
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // Looks for the error code anywhere in the text, since the words around it are not part of
        // what is tested.
        EXPECT_NE(std::string(e.what()).find("ORA-06502"), std::string::npos) << e.what();
    }
}

// ------------------------------------------------------------------ rights

const char* const kRights =
    "SELECT NVL(talvo.pkg_talvo.get_NO_INSERT,0) NO_INSERT, NVL(talvo.pkg_talvo.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(talvo.pkg_talvo.get_NO_DELETE,0) NO_DELETE from DUAL";

// The three prohibitions of a user as stored: 1 forbids, 0 allows, and an empty optional stands
// for a Null column. The values are given by position, so the order insert, update, delete must
// stay as it is.
struct Rights {
    std::optional<int> ins, upd, del;
};

// Program 0 is the general row of a user; another number is the row of one screen.
void SetRights(db::Connection& c, const std::string& user, int programa, const Rights& r) {
    GravaDireitos(c, user, programa, r.ins, r.upd, r.del);
}

// The cases write the same row, user DEMO and program 0, one after the other, so each must fully
// replace the one before. In particular, a Null has to overwrite an earlier 1 or 0.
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
        // Pointers to the stored values in the order of the selected columns, so that one index
        // serves both sides of the comparison.
        const std::optional<int>* expected[] = {&k.stored.ins, &k.stored.upd, &k.stored.del};
        for (size_t i = 0; i < 3; ++i) {
            // A stored Null must come back as Null and not as 0. The difference is lost only in
            // the second query, whose NVL makes it 0.
            if (*expected[i])
                EXPECT_EQ(cur->Value(i).AsInteger(), **expected[i]) << i;
            else
                EXPECT_TRUE(cur->Value(i).IsNull()) << i;
        }
        // Releases the cursor before the next query and before the following case writes the row
        // again.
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
    // The row is written for DEMO through one connection; which row a connection reads depends on
    // its session user, so MARIA's finds none.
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
    // The screen row is taken as a whole. Its Null is not filled in with the 0 of the general row,
    // which would otherwise be the answer here.
    EXPECT_TRUE(Scalar(*c, "select talvo.pkg_talvo.get_NO_UPDATE from dual").IsNull());
    // A screen without a row of its own uses the general row.
    c->Execute("BEGIN TALVO.PKG_TALVO.SET_PROGRAMA(:p); END;", {{"p", Variant(2075.0)}});
    EXPECT_EQ(Scalar(*c, "select talvo.pkg_talvo.get_NO_INSERT from dual").AsInteger(), 0);
}

// ------------------------------------------------------------------ language parameters

TEST_F(RoutinesTest, SetNlsParametersSetsBrazilianPortuguese) {
    auto c = Open();
    c->Execute("BEGIN TALVO.SET_NLS_PARAMETERS; END;", {});
    // A reference to the live session map. Indexing a name that was not set adds an empty text, so
    // a parameter left out by the routine shows up as a failed comparison.
    auto& vars = c->Session().vars;
    EXPECT_EQ(vars["NLS_DATE_LANGUAGE"], "BRAZILIAN PORTUGUESE");
    EXPECT_EQ(vars["NLS_DATE_FORMAT"], "DD/MM/YYYY");
    // The first character is the decimal separator and the second the group separator, so one
    // thousand and a half reads 1.000,50.
    EXPECT_EQ(vars["NLS_NUMERIC_CHARACTERS"], ",.");
}

// ------------------------------------------------------------------ friendly error texts

const char* const kMensagem = "select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual";

TEST_F(RoutinesTest, MensagemErroTranslatesKnownErrors) {
    const std::string unique = "Registro já cadastrado! Já existe um registro com esta identificação.";
    // The messages cover SQLite's wording and the server's for the same kinds of error, and both
    // must lead to the same text. For ORA-20001 the code in front and the ORA-06512 line after it
    // are dropped, leaving just the sentence between them.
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
    // A Null message gives a Null text, not one of the known messages.
    EXPECT_TRUE(Scalar(*c, kMensagem, {{"1", Variant()}}).IsNull());
}

TEST_F(RoutinesTest, MensagemErroOfARealDuplicateKey) {
    auto c = Open();
    // Filled in only by the catch. The check that it is not empty therefore proves that the insert
    // was refused, before its text goes to the lookup.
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
        // Company 99 does not exist, while user DEMO does, so the key that fails is the one to the
        // company.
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
// Does two things in one block: the routine forgets what is pending in the session, and the DELETE
// clears what was already written. The DELETE has no condition, yet the rows of other sessions
// must stay, as ZeraClearsOnlyThisSessionsRows checks.
const char* const kZera =
    "BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
    "TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;";
// The columns of the table come first through i.*, and the tests read them by position, so a
// change in the table's column order moves those positions.
const char* const kLista =
    "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from talvo_fis.inconsistencia_contabilizacao i\n"
    "order by i.data,\n         i.especie\n ";

// Builds a record without a company, which the test expects grava to take from the session. The
// document is made from the key: 20 gives "NF 20", and a fraction in the key would be cut off.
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
    // Recorded after the later date on purpose: the list must return 46000 before 46001, so the
    // order of recording cannot pass for the order by date.
    RegistraInconsistencia(*c, Item(46000, 10, "NFS", "Centro de custo inválido"));
    EXPECT_EQ(Count(*c, kLista), 0);   // nothing in the table before grava
    c->Execute(kGrava, {});
    // Writing the records also empties the pending list, so a second grava would not write them
    // again.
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
        {{"d", Variant(46000.0), true}, {"c", Variant(5.0)}, {"e", Variant("NFE")}, {"doc", Variant("123")},
         {"t", Variant("Sem conta")}});
    // The record was made inside the transaction but is held by the session, so the rollback does
    // not reach it and the grava that follows still has one row to write.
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
    // Each session writes its own pending records and afterwards sees only those: two for the
    // first and one for the second, although the table has one name for both.
    a->Execute(kGrava, {});
    b->Execute(kGrava, {});
    EXPECT_EQ(Count(*a, kLista), 2);
    EXPECT_EQ(Count(*b, kLista), 1);

    // Left pending on purpose, so that kZera meets both kinds at once: rows already written and a
    // record still waiting.
    RegistraInconsistencia(*a, Item(46000, 4, "NFE", "a3 ainda não gravada"));
    a->Execute(kZera, {});
    EXPECT_EQ(Count(*a, kLista), 0);
    EXPECT_EQ(InconsistenciasPendentes(*a), 0u);   // the pending one is forgotten too
    EXPECT_EQ(Count(*b, kLista), 1);
    EXPECT_EQ(Scalar(*b, "select descricao_erro from talvo_fis.inconsistencia_contabilizacao").AsString(), "b1");
}

TEST_F(RoutinesTest, GravaWithNothingRecordedLeavesTheTableEmpty) {
    auto c = Open();
    // With nothing pending the routine must neither fail nor write an empty row.
    c->Execute(kGrava, {});
    EXPECT_EQ(Count(*c, kLista), 0);
}

// ------------------------------------------------------------------ company permission

TEST_F(RoutinesTest, PermissaoEmpresa) {
    // The company is a Variant so that a Null can be passed too; the answer to it is 0 and not
    // Null, which lets callers simply compare with 1.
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
        // The routine takes the user from the session at the time of the call, so one connection
        // can serve for the different users.
        c->Session().user = k.user;
        EXPECT_EQ(Scalar(*c, "select talvo.permissao_empresa(:e) from dual", {{"e", k.empresa}}).AsInteger(),
                  k.expected)
            << k.user;
    }
    // An inactive company is not usable.
    c->Session().user = "DEMO";
    // The same call gave 1 for DEMO in the first case, so the 0 that follows comes from this
    // change alone. The database belongs to this test, and nothing has to be put back.
    c->Execute("UPDATE TALVO_FIS.EMPRESA SET ATIVO = 0 WHERE CODIGO_EMPRESA = 1", {});
    EXPECT_EQ(Scalar(*c, "select talvo.permissao_empresa(1) from dual").AsInteger(), 0);
}

TEST_F(RoutinesTest, CompanyListOfTheRequestScreens) {
    auto c = Open();
    c->Session().user = "DEMO";
    // The routine is called for each company row, with its column qualified by the bare table
    // name. A single company is left for DEMO.
    EXPECT_EQ(Count(*c,
                    "select codigo_empresa, razao_social from talvo_fis.empresa  where "
                    "talvo.permissao_empresa(empresa.codigo_empresa) = 1 "),
              1);
}

TEST_F(RoutinesTest, EveryRoutineIsRegisteredWithTheTranslator) {
    auto c = Open();   // opening a database of either kind registers them
    // Reports each routine that is not registered by its name, instead of stopping at the first.
    for (const auto& name : ServerRoutineNames()) EXPECT_TRUE(db::translator::RoutineRegistry::IsRegistered(name)) << name;
}

// ------------------------------------------------------------------ read-only statements (a user's text)

// What the routines can change, read without changing it.
struct Estado {
    double empresa;
    std::map<std::string, std::string> vars;
    size_t pendentes;
    // Whether CURRVAL can be read. It fails until the session has drawn a number from the
    // sequence, so it reveals a NEXTVAL without drawing one itself.
    bool temCurrval;
    // Compares the four fields, so a field added to the struct enters the comparison by itself.
    // LeEstado fills them by position and must follow their order.
    bool operator==(const Estado&) const = default;
};

Estado LeEstado(db::Connection& c) {
    Estado e{c.Session().company, c.Session().vars, InconsistenciasPendentes(c), true};
    try {
        c.Query("select TALVO_MAT.SQ_INTEGRACAO_LOG.CURRVAL from dual", {})->Next();
    } catch (const EDatabaseError&) {
        e.temCurrval = false;
    }
    return e;
}

// True only for a refusal with ORA-14551. Another database error gives false with its text in
// erro, and an action that goes through gives false with "(aceito)", so the failed check can show
// what happened instead.
bool Recusado(const std::function<void()>& acao, std::string& erro) {
    try {
        acao();
    } catch (const EDatabaseError& e) {
        erro = e.what();
        return erro.find("ORA-14551") != std::string::npos;
    }
    erro = "(aceito)";
    return false;
}

TEST_F(RoutinesTest, ReadOnlyStatementRefusesEveryStateChange) {
    auto c = Open();
    c->Execute(kSetEmpresa, {{"empresa", Variant(1.0)}});
    // Gives the session something to lose. With company 1 and one pending record, a
    // SET_EMPRESA(5), a zera or a grava that slipped through would change the state compared
    // below.
    RegistraInconsistencia(*c, Inconsistencia{1, 45000, 7, "NF", "1", "sem conta"});
    const Estado antes = LeEstado(*c);
    // The comparison can reveal a drawn sequence number only if none was drawn in this session
    // before.
    ASSERT_FALSE(antes.temCurrval);
    // `chama`: the statement runs the call when its rows are read. Both
    // databases refuse a state-changing routine as soon as a statement names
    // it, also where the call would never be made (a condition found false or
    // true without it).
    struct Caso {
        const char* sql;
        bool chama;
    };
    const Caso casos[] = {
        {"select TALVO.PKG_TALVO.SET_EMPRESA(5) from dual", true},
        // The list filter's test run and result of the probe criterion.
        {"SELECT * FROM ( select * from dual\n) X where (TALVO.PKG_TALVO.SET_EMPRESA(5) IS NULL OR 1 = 1) and 1 = 0", false},
        {"SELECT * FROM ( select * from dual\n) X where (TALVO.PKG_TALVO.SET_EMPRESA(5) IS NULL OR 1 = 1)", false},
        {"select * from dual where exists (select pkg_talvo.set_empresa(5) from dual)", false},
        {"select talvo.pkg_talvo.set_programa(9) from dual", true},
        {"select talvo.set_nls_parameters from dual", true},
        {"select talvo_fis.pkg_inconsistencia_contabil.zera_inconsistencia from dual", true},
        {"select talvo_fis.pkg_inconsistencia_contabil.grava_inconsistencia from dual", true},
        {"select talvo_fis.pkg_inconsistencia_contabil.registra_inconsistencia(sysdate, 2, 'a', 'b', 'c') from dual", true},
        // A routine that writes rows, with its own statement.
        {"select talvo_ven.pkg_produto.setar_parametros_inciais(1002) from dual", true},
        {"select talvo_mat.sq_integracao_log.nextval from dual", true},
        {"delete from talvo.talvo_session", true},
        {"BEGIN TALVO.PKG_TALVO.SET_EMPRESA(5); END;", true},
        {"SET ROLE R_TALVO IDENTIFIED BY x", true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.sql);
        std::string erro;
        // Opening the cursor and reading its rows both belong to the attempt, because a refusal
        // may come when the statement is prepared or only when a row is computed.
        const bool recusado = Recusado(
            [&] {
                auto cur = c->QueryReadOnly(k.sql, {});
                while (cur->Next()) {
                }
            },
            erro);
        EXPECT_TRUE(recusado) << erro;
        EXPECT_TRUE(LeEstado(*c) == antes);
        // The read-only mark must be gone after a refusal too; if it stayed, the connection would
        // go on refusing ordinary statements.
        if (auto* arquivo = db::sqlite::AsSqlite(*c)) EXPECT_FALSE(arquivo->InReadOnlyStatement());
        EXPECT_EQ(c->Session().role, "");
    }
    // Ordinary statements keep working as before.
    auto cur = c->Query("select TALVO.PKG_TALVO.SET_EMPRESA(5) from dual", {});
    // The routine runs when the row is read, so without this step the company would still be 1.
    cur->Next();
    EXPECT_EQ(c->Session().company, 5.0);
}

TEST_F(RoutinesTest, ReadOnlyStatementReadsWithTheReadingRoutines) {
    auto c = Open();
    c->Execute(kSetEmpresa, {{"empresa", Variant(1.0)}});
    struct Caso {
        const char* sql;
        const char* esperado;
    };
    // The other side of the rule: routines that only read state must still work in a read-only
    // statement. Numbers are compared as text, so company 1 reads "1".
    const Caso casos[] = {
        {"select TALVO.PKG_TALVO.GET_EMPRESA from dual", "1"},
        {"select count(*) from talvo_fis.empresa where codigo_empresa = talvo.pkg_talvo.get_empresa", "1"},
        {"select nvl(talvo.pkg_talvo.get_no_insert, 0) from dual", "0"},
        {"select talvo.pkg_erro.mensagem_erro('ORA-20001: Texto da regra') from dual", "Texto da regra"},
        {"select 'a' || 'b' from dual", "ab"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.sql);
        auto cur = c->QueryReadOnly(k.sql, {});
        ASSERT_TRUE(cur->Next());
        EXPECT_EQ(cur->Value(0).AsString(), k.esperado);
        EXPECT_FALSE(cur->Next());
    }
}

// A function that runs, from inside the statement that calls it, a statement
// of its own (arg 1: Q query, E execute, N next value) and returns "ok" or
// the error.
void Aninhado(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Finds the connection that is running the calling statement, so the nested statement meets
    // the same session and the same read-only state. Both arguments must be non-null texts, since
    // strings are built directly from their pointers.
    auto* c = db::sqlite::SqliteConnection::FromHandle(sqlite3_context_db_handle(ctx));
    const std::string modo = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const std::string sql = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    std::string r = "ok";
    // An exception must not pass through SQLite's C code, which called this function, so the error
    // goes back as the value of the function and the test reads it there.
    try {
        if (modo == "Q") {
            auto cur = c->Query(sql, {});
            while (cur->Next()) {
            }
        } else if (modo == "E") {
            c->Execute(sql, {});
        } else {
            c->NextVal(sql);
        }
    } catch (const std::exception& e) {
        r = e.what();
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because r is gone when the
    // function returns.
    sqlite3_result_text(ctx, r.c_str(), -1, SQLITE_TRANSIENT);
}

TEST_F(RoutinesTest, ReadOnlyStateHoldsInNestedStatementsAndEndsWithTheStep) {
    QK_EMBEDDED_ONLY("uma função SQLite do teste roda instruções de dentro da instrução que a chama");
    auto conexao = Open();
    db::sqlite::SqliteConnection* c = db::sqlite::AsSqlite(*conexao);
    // The function is registered on this one connection, with two arguments: the mode and the
    // statement to run.
    ASSERT_EQ(sqlite3_create_function_v2(c->Handle(), "QK_TESTE_ANINHADO", 2, SQLITE_UTF8, nullptr, Aninhado, nullptr,
                                         nullptr, nullptr),
              SQLITE_OK);
    const std::string muda = "select TALVO.PKG_TALVO.SET_EMPRESA(5) from dual";
    // Prepared once outside, so that the nested run reuses it unchecked and
    // only the routine's own refusal stops it.
    c->Execute(kSetEmpresa, {{"empresa", Variant(1.0)}});
    // This run really changes the company to 5, which is why it is set to 1 again before the cases
    // check that it stayed 1.
    c->Query(muda, {})->Next();
    c->Execute(kSetEmpresa, {{"empresa", Variant(1.0)}});
    struct Caso {
        const char* modo;
        std::string sql;
    };
    const Caso casos[] = {
        {"Q", muda},
        {"Q", "select talvo.pkg_talvo.set_programa(9) from dual"},
        {"E", "BEGIN TALVO.PKG_TALVO.SET_EMPRESA(5); END;"},
        {"E", "insert into talvo.talvo_session (name, c_value) values ('X', 'Y')"},
        {"E", "COMMIT"},
        {"N", "TALVO_MAT.SQ_INTEGRACAO_LOG"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.sql);
        // Only the outer statement is opened as read-only; the function inside uses the ordinary
        // Query, Execute and NextVal. The refusal therefore has to come from the state of the
        // connection.
        auto cur = c->QueryReadOnly("select QK_TESTE_ANINHADO(:m, :s) from dual",
                                    {{"m", Variant(std::string(k.modo))}, {"s", Variant(k.sql)}});
        // The outer statement itself succeeds and gives one row, because the nested error arrives
        // as text in its column.
        ASSERT_TRUE(cur->Next());
        EXPECT_NE(cur->Value(0).AsString().find("ORA-14551"), std::string::npos) << cur->Value(0).AsString();
        EXPECT_EQ(c->Session().company, 1.0);
        // The session keeps the program under this name. A count is used because indexing the map
        // would create the entry.
        EXPECT_EQ(c->Session().vars.count("PKG_TALVO.PROGRAMA"), 0u);
        EXPECT_EQ(Count(*c, "select * from talvo.talvo_session where name = 'X'"), 0);
    }
    // Between two steps of a read-only statement the connection is free.
    auto cur = c->QueryReadOnly("select 1 from dual union all select 2 from dual", {});
    ASSERT_TRUE(cur->Next());
    // The cursor is still open with its second row unread. The read-only state covers the reading
    // of a row, not the life of the cursor, so the company can be changed here and the second row
    // is still delivered afterwards.
    EXPECT_FALSE(c->InReadOnlyStatement());
    c->Execute(kSetEmpresa, {{"empresa", Variant(3.0)}});
    EXPECT_EQ(c->Session().company, 3.0);
    EXPECT_TRUE(cur->Next());
    // The sequence that was refused in the nested case gives a number again outside the statement.
    EXPECT_EQ(c->NextVal("TALVO_MAT.SQ_INTEGRACAO_LOG") > 0, true);
}

} // namespace
} // namespace qk::embedded_db::testing
