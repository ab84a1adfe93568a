// Database errors as the server reports them, their friendly texts, the
// column rules (declared sizes and precisions) and the schema steps applied to a
// database of an earlier version.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "embedded_test_support.h"
#include "platform/core/errors.h"

namespace qk::embedded_db {
namespace {

using testing::DemoDatabaseTest;
using OracleErrorTest = DemoDatabaseTest;

// Turns the text of a database error into the one shown to the user. The parameter is bound under
// the name "1", and the tests pass it the text they have just caught, so the two steps are checked
// together.
const char* const kMensagem = "select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual";

// Returns the text of the database error that the statement raises. Success gives "(no error)",
// which differs from each expected text and so shows up in the failed comparison. An exception of
// another type is not caught here and ends the test.
std::string ErrorOf(db::Connection& c, const std::string& sql) {
    try {
        c.Execute(sql, {});
    } catch (const EDatabaseError& e) {
        return e.what();
    }
    return "(no error)";
}

// The count is of repetitions, not of bytes: "Ã" repeated 40 times is 40 characters but 80 bytes
// in UTF-8, which is what the size tests rely on. Zero or a negative count gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A statement that must fail, the exact server text of its error, and the text that mensagem_erro
// must make of that error. Both texts are compared whole, so a change of wording in the database
// has to be made here too.
struct ErrorCase {
    const char* statement;
    const char* oracle;
    const char* friendly;
};

const char* const kJaCadastrado = "Registro já cadastrado! Já existe um registro com esta identificação.";
const char* const kObrigatorio = "Campo obrigatório não informado!";
const char* const kSemPai = "Cadastro relacionado não encontrado! Verifique os códigos informados.";
// Serves both ways of leaving children without a parent: deleting the parent row and changing its
// key.
const char* const kComFilhos =
    "O registro não pode ser excluído ou alterado, pois existem outros cadastros que dependem dele.";
const char* const kTexto = "Texto maior que o tamanho do campo! Reduza o texto informado.";

// Two rows are also used by their position: 7, the delete of user DEMO, and 10, the insert of the
// 11-character unit code. A row added or removed above them shifts those uses to another
// statement, so new cases are best put at the end.
const ErrorCase kErrorCases[] = {
    {"INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'OUTRO')",
     "ORA-00001: unique constraint (TALVO_MAT.PK_UNIDADE_MEDIDA) violated", kJaCadastrado},
    {"INSERT INTO TALVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('DEMO', 1)",
     "ORA-00001: unique constraint (TALVO.PK_USUARIO_EMPRESA) violated", kJaCadastrado},
    {"INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA) VALUES ('ZZ')",
     "ORA-01400: cannot insert NULL into (\"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"DESCRICAO\")", kObrigatorio},
    {"UPDATE TALVO_MAT.UNIDADE_MEDIDA SET DESCRICAO = NULL WHERE CODIGO_UNIDADE_MEDIDA = 'KG'",
     "ORA-01407: cannot update (\"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"DESCRICAO\") to NULL", kObrigatorio},
    {"INSERT INTO TALVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('DEMO', 99)",
     "ORA-02291: integrity constraint (TALVO.FK_USUARIO_EMPRESA_EMPRESA) violated - parent key not found", kSemPai},
    {"INSERT INTO TALVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('NINGUEM', 1)",
     "ORA-02291: integrity constraint (TALVO.FK_USUARIO_EMPRESA_USUARIO) violated - parent key not found", kSemPai},
    {"INSERT INTO TALVO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) "
     "VALUES (9, 99, 'X')",
     "ORA-02291: integrity constraint (TALVO_MAT.FK_INTEGRACAO_RECURSO_INTEGRACAO_API) violated - parent key not found",
     kSemPai},
    {"DELETE FROM TALVO.USUARIO WHERE USUARIO = 'DEMO'",
     "ORA-02292: integrity constraint (TALVO.FK_USUARIO_EMPRESA_USUARIO) violated - child record found", kComFilhos},
    // A key changed under its children (a parent with one kind of child: the
    // company's children are many, and the server names whichever it meets first).
    {"UPDATE TALVO_MAT.INTEGRACAO_API SET ID_INTEGRACAO_API = 2 WHERE ID_INTEGRACAO_API = 1",
     "ORA-02292: integrity constraint (TALVO_MAT.FK_INTEGRACAO_RECURSO_INTEGRACAO_API) violated - child record found",
     kComFilhos},
    {"UPDATE TALVO.USUARIO_EMPRESA SET CODIGO_EMPRESA = 2 WHERE USUARIO = 'DEMO'",
     "ORA-02291: integrity constraint (TALVO.FK_USUARIO_EMPRESA_EMPRESA) violated - parent key not found", kSemPai},
    {"INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('ABCDEFGHIJK', 'X')",
     "ORA-12899: value too large for column \"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"CODIGO_UNIDADE_MEDIDA\" "
     "(actual: 11, maximum: 6)",
     kTexto},
    {"UPDATE TALVO_FIS.EMPRESA SET UF = 'SCX' WHERE CODIGO_EMPRESA = 1",
     "ORA-12899: value too large for column \"TALVO_FIS\".\"EMPRESA\".\"UF\" (actual: 3, maximum: 2)", kTexto},
    {"UPDATE TALVO_FIS.EMPRESA SET CODIGO_EMPRESA_MATRIZ = 123456 WHERE CODIGO_EMPRESA = 1",
     "ORA-01438: value larger than specified precision allowed for this column",
     "Valor maior que o permitido para o campo! Verifique o número informado."},
    {"select * from TALVO.NAO_EXISTE", "ORA-00942: table or view does not exist",
     "Tabela não encontrada no banco de dados."},
    {"select NAO_EXISTE from TALVO_MAT.UNIDADE_MEDIDA", "ORA-00904: \"NAO_EXISTE\": invalid identifier",
     "Campo ou rotina não encontrado no banco de dados."},
    {"select U.NAO_EXISTE from TALVO_MAT.UNIDADE_MEDIDA U", "ORA-00904: \"U\".\"NAO_EXISTE\": invalid identifier",
     "Campo ou rotina não encontrado no banco de dados."},
};

// The cases share one connection and one database. This works because each statement is refused
// and leaves the data as it was for the next; a case that succeeded could change what the later
// ones meet.
TEST_F(OracleErrorTest, EachErrorReadsAsTheServersWithItsFriendlyText) {
    auto c = Open();
    for (const ErrorCase& k : kErrorCases) {
        SCOPED_TRACE(k.statement);
        const std::string oracle = ErrorOf(*c, k.statement);
        EXPECT_EQ(oracle, k.oracle);
        // The lookup receives the error actually raised, not the expected constant.
        EXPECT_EQ(Scalar(*c, kMensagem, {{"1", Variant(oracle)}}).AsString(), k.friendly);
    }
    // The probe that names a foreign key leaves nothing behind, inside a transaction too.
    c->StartTransaction();
    // Repeats the refused delete of DEMO, this time with a transaction open. The text must still
    // name the foreign key, and the counts that follow look for traces of the attempt.
    EXPECT_EQ(ErrorOf(*c, kErrorCases[7].statement), kErrorCases[7].oracle);
    EXPECT_EQ(Count(*c, "select 1 from TALVO.USUARIO where USUARIO = 'DEMO'"), 1);
    // The commit would make lasting anything the failed attempt had left in the transaction, so
    // that the next count could see it.
    c->Commit();
    EXPECT_EQ(Count(*c, "select 1 from TALVO.USUARIO_EMPRESA where CODIGO_EMPRESA = 99"), 0);
}

// ------------------------------------------------------------------ sizes in characters

struct SizeCase {
    // Takes the tested value through the single parameter :V, so the value reaches the column rule
    // without being written into the SQL text.
    const char* statement;
    std::string value;
    const char* error;   // "" when accepted
};

// Runs the cases in the order given on the same connection, and the accepted values stay in the
// table. A caller can therefore build on them: a refused update leaves its row for the next case,
// while an accepted one may change the key that a later case looks for. An empty error text stands
// for acceptance.
void CheckSizes(db::Connection& c, const std::vector<SizeCase>& cases) {
    for (const SizeCase& k : cases) {
        SCOPED_TRACE(std::string(k.statement) + " / " + k.value);
        std::string error;
        try {
            c.Execute(k.statement, {{"V", Variant(k.value)}});
        } catch (const EDatabaseError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, k.error);
    }
}

TEST_F(OracleErrorTest, BaseTableSizesCountCharactersOnInsertAndUpdate) {
    auto c = Open();
    const char* ins = "INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES (:V, 'X')";
    const char* upd = "UPDATE TALVO_MAT.UNIDADE_MEDIDA SET DESCRICAO = :V WHERE CODIGO_UNIDADE_MEDIDA = 'KG'";
    // The accepted update with 40 characters comes before the two that are refused, so the read
    // after the list can tell whether a refused value got through. The limits at work are 6
    // characters for the code and 40 for the description.
    CheckSizes(*c, {
        {ins, "ÇÃOÉÍÚ", ""},   // 6 characters, 12 bytes
        {ins, "ÇÃOÉÍÚA",
         "ORA-12899: value too large for column \"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"CODIGO_UNIDADE_MEDIDA\" "
         "(actual: 7, maximum: 6)"},
        {upd, Repeat("Ã", 40), ""},
        {upd, Repeat("Ã", 41),
         "ORA-12899: value too large for column \"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"DESCRICAO\" "
         "(actual: 41, maximum: 40)"},
        {upd, Repeat("X", 60000),
         "ORA-12899: value too large for column \"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"DESCRICAO\" "
         "(actual: 60000, maximum: 40)"},
    });
    // Still the value of the last accepted update: neither the 41 nor the 60000 characters
    // replaced it or were cut to fit.
    EXPECT_EQ(Scalar(*c, "select DESCRICAO from TALVO_MAT.UNIDADE_MEDIDA where CODIGO_UNIDADE_MEDIDA = 'KG'")
                  .AsString(),
              Repeat("Ã", 40));
}

TEST_F(OracleErrorTest, TableOfALaterStepGetsTheRulesToo) {
    QK_EMBEDDED_ONLY("as regras de coluna que o arquivo escreve para a tabela de um passo novo");
    auto conexao = Open();
    // The schema steps need the SQLite connection itself. The pointer is borrowed: conexao keeps
    // the ownership and must live as long as c is used.
    db::sqlite::SqliteConnection* c = db::sqlite::AsSqlite(*conexao);
    c->StartTransaction();
    // Applies one made-up step, numbered one above the present version. It declares the table with
    // server types such as VARCHAR2(3) under its file name TALVO_MAT__EMBALAGEM; the statements
    // below reach it as TALVO_MAT.EMBALAGEM. The higher version stays in this test's own file.
    ApplySchemaSteps(*c, kSchemaVersion,
                     {{kSchemaVersion + 1,
                       "CREATE TABLE TALVO_MAT__EMBALAGEM (CODIGO VARCHAR2(3) NOT NULL PRIMARY KEY, PESO NUMBER(5,2));"
                       "INSERT INTO TALVO_MAT__EMBALAGEM (CODIGO, PESO) VALUES ('CX', 1)"}});
    c->Commit();
    const char* ins = "INSERT INTO TALVO_MAT.EMBALAGEM (CODIGO) VALUES (:V)";
    const char* upd = "UPDATE TALVO_MAT.EMBALAGEM SET CODIGO = :V WHERE CODIGO = 'CX'";
    const char* big = "ORA-12899: value too large for column \"TALVO_MAT\".\"EMBALAGEM\".\"CODIGO\" (actual: 4, maximum: 3)";
    // The order matters. The refused update must leave the row 'CX' in place for the last one,
    // which renames it to 'ÉÉÉ', the key that the number cases use below. The three accented
    // letters take 6 bytes and still fit the 3 characters.
    CheckSizes(*c, {{ins, "ÇÃO", ""}, {ins, "ÇÃOS", big}, {upd, "ÉÉÉÉ", big}, {upd, "ÉÉÉ", ""}});

    // NUMBER(5,2): three integer digits once rounded to two decimals.
    const char* overflow = "ORA-01438: value larger than specified precision allowed for this column";
    // Worked through: -999.994 rounds to -999.99 and fits, while 999.995 rounds to 1000.00, which
    // has four integer digits and is refused just like 1000 itself.
    struct NumberCase {
        double value;
        const char* error;
    } numbers[] = {{999.99, ""}, {-999.994, ""}, {999.995, overflow}, {1000, overflow}, {-1000, overflow}};
    for (const auto& k : numbers) {
        SCOPED_TRACE(k.value);
        std::string error;
        try {
            c->Execute("UPDATE TALVO_MAT.EMBALAGEM SET PESO = :P WHERE CODIGO = 'ÉÉÉ'", {{"P", Variant(k.value)}});
        } catch (const EDatabaseError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, k.error);
    }
}

// ------------------------------------------------------------------ a database of the previous version

// Puts at `path` what the version-2 program made: no column rules, no friendly
// texts of step 3, no catalogue, and a value too long that it let in.
void MakePreviousVersion(const std::string& path) {
    // SetUp has already made a demo database of the present version at this path, so its three
    // files go first, together with the -wal and -shm files that SQLite keeps beside each. A
    // leftover log must not meet the new file. Removing a name that does not exist is no error.
    for (const char* base : {"", ".side", ".seq"})
        for (const char* extra : {"", "-wal", "-shm"}) std::filesystem::remove(path + base + extra);
    // The present program builds the old version, so the script below takes away what version 2
    // did not have: the column triggers and the later messages.
    CreateDatabaseOfVersion(path, 2);
    sqlite3* db = nullptr;
    // The plain SQLite interface is used from here, so no schema step runs on opening and the
    // statements go in as written. The ASSERT macros return from the function, which therefore has
    // to be void.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The script is handed from one pass to the next. The first pass runs this ATTACH, which must
    // come before side.sqlite_master can be read, and collects the drops for main; the second pass
    // runs those and collects the drops for side, which are run after the loop.
    std::string script = "ATTACH DATABASE '" + path + ".side' AS side;";
    for (const char* file : {"main", "side"}) {
        sqlite3_stmt* st = nullptr;
        const std::string list =
            std::string("SELECT name FROM ") + file + ".sqlite_master WHERE type = 'trigger' AND name LIKE 'QK_COLUMNS_%'";
        ASSERT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        script.clear();
        ASSERT_EQ(sqlite3_prepare_v2(db, list.c_str(), -1, &st, nullptr), SQLITE_OK);
        // The names are collected first and the drops run later, so that the triggers are not
        // removed while the list is still being read from the same schema table.
        while (sqlite3_step(st) == SQLITE_ROW)
            script += std::string("DROP TRIGGER ") + file + ".\"" +
                      reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + "\";";
        // An unfinished statement would make sqlite3_close refuse to close the database.
        sqlite3_finalize(st);
    }
    // These statements come after the last trigger drops, since the size rule would otherwise
    // refuse the 11-character code in a column of 6. The version is set back to 2 in both files,
    // as each keeps its own version table.
    script +=
        "DELETE FROM TALVO__MENSAGEM_ERRO WHERE ID_MENSAGEM_ERRO IN (32, 70, 71, 80, 81, 90);"
        "DELETE FROM TALVO__QUIRMAK_SCHEMA; INSERT INTO TALVO__QUIRMAK_SCHEMA (VERSAO) VALUES (2);"
        "DELETE FROM side.TALVO__QUIRMAK_SCHEMA_SIDE; INSERT INTO side.TALVO__QUIRMAK_SCHEMA_SIDE (VERSAO) VALUES (2);"
        "INSERT INTO TALVO_MAT__UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('ABCDEFGHIJK', "
        "'VELHA');";
    char* err = nullptr;
    int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &err);
    // The message is copied before SQLite's buffer is freed. The result is checked after the
    // close, because a failed ASSERT returns at once and would leave the file open.
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

TEST_F(OracleErrorTest, DatabaseOfThePreviousVersionIsBroughtUpToDateKeepingItsRows) {
    QK_EMBEDDED_ONLY("monta os arquivos de um banco da versão anterior");
    MakePreviousVersion(path_);
    auto c = Open();
    // The main file and the side file must both have reached the present version.
    EXPECT_EQ(Scalar(*c, "select max(VERSAO) from TALVO.QUIRMAK_SCHEMA").AsInteger(), kSchemaVersion);
    EXPECT_EQ(Scalar(*c, "select max(VERSAO) from TALVO.QUIRMAK_SCHEMA_SIDE").AsInteger(), kSchemaVersion);
    // Nothing thrown away: the row that the old version let in is there and can still be changed elsewhere.
    EXPECT_EQ(Count(*c, "select 1 from TALVO_MAT.UNIDADE_MEDIDA where CODIGO_UNIDADE_MEDIDA = 'ABCDEFGHIJK'"), 1);
    // Step 4 brought the catalogue, its sequences starting where the step says.
    EXPECT_EQ(Count(*c, "select 1 from TALVO_MAT.MATERIAL"), 0);
    EXPECT_EQ(Scalar(*c, "select TALVO_MAT.SQ_CODIGO_MATERIAL.NEXTVAL from dual").AsInteger(), 2000);
    // The row's code is still longer than its column allows. The update passes because it changes
    // another column, so the rule must not judge values that the statement leaves alone.
    EXPECT_NO_THROW(c->Execute(
        "UPDATE TALVO_MAT.UNIDADE_MEDIDA SET DESCRICAO = 'NOVA' WHERE CODIGO_UNIDADE_MEDIDA = 'ABCDEFGHIJK'", {}));
    // Position 10 inserts the very code that is already in the table. The expected text is about
    // the size, so the size rule has to speak before the unique key does.
    const std::string oracle = ErrorOf(*c, kErrorCases[10].statement);
    EXPECT_EQ(oracle, "ORA-12899: value too large for column \"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"CODIGO_UNIDADE_MEDIDA\" "
                      "(actual: 11, maximum: 6)");
    // The script had deleted messages from the table, so this also shows that the update put back
    // the text for this error.
    EXPECT_EQ(Scalar(*c, kMensagem, {{"1", Variant(oracle)}}).AsString(), kTexto);
    c.reset();
    // Opened again: already up to date, one version row more than before.
    c = Open();
    // One row is the version 2 written by the script and the other came with the first opening.
    // Opening again must not add a third.
    EXPECT_EQ(Count(*c, "select 1 from TALVO.QUIRMAK_SCHEMA"), 2);
}

} // namespace
} // namespace qk::embedded_db

namespace qk::embedded_db {
namespace {

// A database of version 14 (before number columns refused text): opening it
// brings the rule and the friendly texts of step 15.
TEST_F(OracleErrorTest, Version14GetsTheNumberRuleWhenOpened) {
    QK_EMBEDDED_ONLY("um arquivo da versão 14 aberto por este programa (no servidor, a atualização de cada versão "
                     "anterior é comparada com a do arquivo em CatalogoDoServidor)");
    // SetUp has already put a demo database of the present version here, so its files are cleared
    // before the old one is built, as in MakePreviousVersion.
    for (const char* base : {"", ".side", ".seq"})
        for (const char* extra : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + base + extra);
    CreateDatabaseOfVersion(path_, 14);
    auto c = Open();
    EXPECT_EQ(Scalar(*c, "select max(VERSAO) from TALVO.QUIRMAK_SCHEMA").AsInteger(), kSchemaVersion);
    try {
        c->Execute("insert into TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL (ID_MOTIVO_BLOQUEIO_MATERIAL, DESCRICAO, TIPO) "
                   "values ('abc', 'x', 'B')",
                   {});
        // Records the failure without leaving the test, so the friendly texts below are checked
        // even when the rule did not work.
        ADD_FAILURE() << "text accepted in a number column";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01722: invalid number");
    }
    EXPECT_EQ(Scalar(*c, "select talvo.pkg_erro.mensagem_erro('ORA-01722: invalid number') from dual").AsString(),
              "Número inválido! Um texto que não é número foi informado para um campo numérico.");
    // Finding the text at position 0 means that the message begins with it; what follows that
    // beginning is left open.
    EXPECT_EQ(Scalar(*c, "select talvo.pkg_erro.mensagem_erro('ORA-00933: SQL command not properly ended') from dual")
                  .AsString()
                  .rfind("A instrução SQL não está escrita corretamente", 0),
              0u);
}

} // namespace
} // namespace qk::embedded_db
