// Creating and opening TALVO databases: files, schema version, demo data,
// declared types, session tables, side file and the connection factory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QImage>
#include <fstream>

#include "embedded_test_support.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/db/sqlite/oracle_errors.h"

namespace qk::embedded_db::testing {
namespace {

namespace fs = std::filesystem;

// Turns the outcome of a call into text that tests can search. A normal return gives "(no error)",
// so a missing failure shows up as a mismatch with readable output. Something thrown that does not
// derive from std::exception passes through.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// Runs a native statement on a database file, outside the program's layer.
void Native(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // SQLite creates a database file that does not exist yet, and MissingVersionTable relies on
    // this to build its three files. The ASSERT macros leave only this function when they fail;
    // the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Writing a table with column rules needs the rules' functions.
    qk::db::sqlite::RegisterColumnRuleFunctions(db);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied before sqlite3_free because SQLite owns that memory. On success err
    // stays null, and a std::string cannot be built from a null pointer, hence the check.
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    // Checked last, so a failing statement still has its message freed and its connection closed
    // before the assertion returns.
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// ------------------------------------------------------------------ creation

// What creating writes is the embedded file's (on the server, init-db builds the database).
class CreateTest : public DemoDatabaseTest {
protected:
    void SetUp() override {
        QK_EMBEDDED_ONLY("os três arquivos que a criação do banco embutido escreve");
        DemoDatabaseTest::SetUp();
    }
};

TEST_F(CreateTest, WritesTheThreeFilesAndTheVersion) {
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_TRUE(fs::exists(path_ + ".side"));
    EXPECT_TRUE(fs::exists(path_ + ".seq"));
    auto c = Open();
    // One connection reads both version rows, though they are stored in different files:
    // QUIRMAK_SCHEMA in the main one and QUIRMAK_SCHEMA_SIDE in the side file. OpenErrorTest
    // changes each of them separately.
    EXPECT_EQ(Scalar(*c, "SELECT VERSAO FROM TALVO.QUIRMAK_SCHEMA").AsInteger(), kSchemaVersion);
    EXPECT_EQ(Scalar(*c, "SELECT VERSAO FROM TALVO.QUIRMAK_SCHEMA_SIDE").AsInteger(), kSchemaVersion);
}

TEST_F(CreateTest, RefusesAnExistingFileAndLeavesItAlone) {
    {
        // The inner scope closes this connection before creation is tried. The marker is later
        // read through a new connection, so it must have reached the file and survived the refused
        // creation.
        auto c = Open();
        c->Execute("UPDATE TALVO_FIS.EMPRESA SET NOME_FANTASIA = 'MARCADO' WHERE CODIGO_EMPRESA = 1", {});
    }
    std::string err = ErrorOf([&] { CreateDemoDatabase(path_); });
    EXPECT_NE(err.find("já existe"), std::string::npos) << err;
    EXPECT_NE(err.find(path_), std::string::npos) << err;
    auto c = Open();
    EXPECT_EQ(Scalar(*c, "SELECT NOME_FANTASIA FROM TALVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").AsString(), "MARCADO");
}

TEST_F(CreateTest, RefusesWhenOnlyALeftoverSideFileExists) {
    // Only the side file is made, and the braces around the stream flush and close it first. The
    // check for existing files therefore has to look beyond the main path, and do so before the
    // main file is created.
    const std::string other = (dir_ / "outro.db").string();
    { std::ofstream(other + ".side") << "x"; }
    std::string err = ErrorOf([&] { CreateDemoDatabase(other); });
    EXPECT_NE(err.find("já existe"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(other));
}

TEST_F(CreateTest, FailureInAMissingFolderLeavesNoFiles) {
    // The parent folder is never created, so SQLite has nowhere to put the file and creation fails
    // at the file system, not at the check for existing files.
    const std::string bad = (dir_ / "nao_existe" / "x.db").string();
    std::string err = ErrorOf([&] { CreateDemoDatabase(bad); });
    EXPECT_NE(err.find("Não foi possível criar o banco de dados"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(bad));
}

// ------------------------------------------------------------------ version check

class OpenErrorTest : public DemoDatabaseTest {
protected:
    void SetUp() override {
        QK_EMBEDDED_ONLY("os arquivos do banco embutido que faltam, estão danificados ou têm outra versão");
        // The base SetUp leaves a complete database at path_. Tests then remove or alter one piece
        // of it, so the error they read comes from that piece alone.
        DemoDatabaseTest::SetUp();
    }
};

TEST_F(OpenErrorTest, MissingFileNamesTheFile) {
    const std::string missing = (dir_ / "nenhum.db").string();
    std::string err = ErrorOf([&] { OpenTalvoDatabase(missing); });
    // Compared whole, unlike most messages here, which are searched for fragments; a change of
    // wording or punctuation fails this test.
    EXPECT_EQ(err, "Banco de dados não encontrado: \"" + missing + "\".");
    EXPECT_FALSE(fs::exists(missing)) << "opening must not create the file";
}

TEST_F(OpenErrorTest, MissingSideFile) {
    // The main file stays intact, so the message has to name the companion file that is really
    // absent.
    fs::remove(path_ + ".side");
    std::string err = ErrorOf([&] { OpenTalvoDatabase(path_); });
    EXPECT_NE(err.find(path_ + ".side"), std::string::npos) << err;
    EXPECT_NE(err.find("não foi encontrado"), std::string::npos) << err;
}

TEST_F(OpenErrorTest, MissingSequenceStore) {
    // A plain SQLite open would create the missing file. An empty store would have lost the
    // positions of the sequences, so opening has to stop instead.
    fs::remove(path_ + ".seq");
    std::string err = ErrorOf([&] { OpenTalvoDatabase(path_); });
    EXPECT_NE(err.find(path_ + ".seq"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(path_ + ".seq")) << "opening must not create an empty store";
}

TEST_F(OpenErrorTest, WrongVersionNamesFileAndBothVersions) {
    // A version from a later program.
    const std::string futura = std::to_string(kSchemaVersion + 3);
    // Native SQL bypasses the program's name handling, so the table appears under its stored name:
    // TALVO.QUIRMAK_SCHEMA is TALVO__QUIRMAK_SCHEMA in the file. Adding 3 to kSchemaVersion
    // guarantees a mismatch whatever the current version is.
    Native(path_, "UPDATE TALVO__QUIRMAK_SCHEMA SET VERSAO = " + futura);
    std::string err = ErrorOf([&] { OpenTalvoDatabase(path_); });
    EXPECT_NE(err.find("\"" + path_ + "\""), std::string::npos) << err;
    EXPECT_NE(err.find("versão " + futura + " do esquema"), std::string::npos) << err;
    EXPECT_NE(err.find("usa a versão " + std::to_string(kSchemaVersion)), std::string::npos) << err;
    // ErrorOf keeps only the text, so a second open checks the exception's type.
    EXPECT_THROW(OpenTalvoDatabase(path_), EDatabaseError);
}

TEST_F(OpenErrorTest, WrongSideVersionNamesTheSideFile) {
    Native(path_ + ".side", "UPDATE TALVO__QUIRMAK_SCHEMA_SIDE SET VERSAO = 0");
    std::string err = ErrorOf([&] { OpenTalvoDatabase(path_); });
    // The main file still has the right version. The closing quote right after .side makes sure
    // the message names the side file and not just path_, which is a prefix of it.
    EXPECT_NE(err.find("\"" + path_ + ".side\""), std::string::npos) << err;
    EXPECT_NE(err.find("versão 0 do esquema"), std::string::npos) << err;
}

TEST_F(OpenErrorTest, MissingVersionTable) {
    const std::string other = (dir_ / "vazio.db").string();
    // All three files must exist, or opening would stop at a missing file and never reach the
    // version check. Each is a valid SQLite database holding just an unrelated table.
    Native(other, "CREATE TABLE QUALQUER (X NUMBER)");
    Native(other + ".side", "CREATE TABLE OUTRA (X NUMBER)");
    Native(other + ".seq", "CREATE TABLE OUTRA (X NUMBER)");
    std::string err = ErrorOf([&] { OpenTalvoDatabase(other); });
    EXPECT_NE(err.find("\"" + other + "\""), std::string::npos) << err;
    EXPECT_NE(err.find("versão do esquema do arquivo: nenhuma"), std::string::npos) << err;
    EXPECT_NE(err.find("versão esperada: " + std::to_string(kSchemaVersion)), std::string::npos) << err;
}

TEST_F(OpenErrorTest, NotADatabaseFile) {
    const std::string other = (dir_ / "texto.db").string();
    { std::ofstream(other) << std::string(4096, 'x'); }
    { std::ofstream(other + ".side") << std::string(4096, 'y'); }
    { std::ofstream(other + ".seq") << std::string(4096, 'z'); }
    std::string err = ErrorOf([&] { OpenTalvoDatabase(other); });
    // The search text has an opening quote but no closing one, so the message may name the main
    // file or either companion; all three hold plain text.
    EXPECT_NE(err.find("\"" + other), std::string::npos) << err;
    EXPECT_THROW(OpenTalvoDatabase(other), EDatabaseError);
}

// ------------------------------------------------------------------ demo data

using DemoDataTest = DemoDatabaseTest;

TEST_F(DemoDataTest, Company) {
    auto c = Open();
    // Mixes letter case in keywords and column names and gives the alias without AS. The parameter
    // is bound by its name without the colon.
    EXPECT_EQ(Scalar(*c, "select RAZAO_SOCIAL NOME from TALVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
                     {{"empresa", Variant(1.0)}})
                  .AsString(),
              "TALVO ALIMENTOS LTDA");
}

TEST_F(DemoDataTest, LogoIsA96By48Png) {
    auto c = Open();
    Variant v = Scalar(*c, "SELECT LOGOTIPO FROM TALVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
    ASSERT_NE(v.AsBlob(), nullptr);
    // This reference points into the blob held by v, so v must stay alive while bytes is used.
    const std::string& bytes = v.AsBlob()->bytes;
    // The PNG signature is 8 bytes long: 0x89, the letters PNG, then four control bytes. That is
    // why the letters are read from position 1. The size check also keeps substr from throwing on
    // an empty blob.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    QImage img;
    // Decoding the whole image shows that the stored bytes are complete, which the signature alone
    // cannot.
    ASSERT_TRUE(img.loadFromData(QByteArray(bytes.data(), qsizetype(bytes.size())), "PNG"));
    EXPECT_EQ(img.width(), 96);
    EXPECT_EQ(img.height(), 48);
}

TEST_F(DemoDataTest, ConfigurationEnablesTheSuppliesCatalogue) {
    auto c = Open();
    EXPECT_EQ(Count(*c, "SELECT * FROM TALVO.CONFIG_TALVO"), 1);
    EXPECT_EQ(Scalar(*c, "SELECT ATIVA_CAD_PRODUTO_SUPRIMENTO FROM TALVO.CONFIG_TALVO").AsInteger(), 1);
}

// The enabled-resource test of the utility routines, as the screens run it.
const char* const kRecursoHabilitado =
    "select 1\n"
    " from talvo_mat.integracao_api     ia\n"
    " ,    talvo_mat.integracao_recurso ir\n"
    "where upper(ir.nome_recurso) = upper(:NomeRecurso)\n"
    "  and ir.id_integracao_api   = ia.id_integracao_api\n"
    "  and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')\n"
    "  and ia.url                 is not null";

TEST_F(DemoDataTest, WebhookApiAndResources) {
    auto c = Open();
    // A new demo database has the API without an address: nothing is published.
    EXPECT_TRUE(Scalar(*c, "SELECT URL FROM TALVO_MAT.INTEGRACAO_API WHERE UPPER(NOME) = :nome_api",
                       {{"nome_api", Variant("VELMORINWEBHOOKS")}})
                    .IsNull());
    // The name and resource match, but the query also requires a non-null url, so the count is 0.
    // The first case below repeats the same pair after the address is set and expects 1.
    EXPECT_EQ(Count(*c, kRecursoHabilitado,
                    {{"nomeApi", Variant("VelmorinWebhooks")}, {"NomeRecurso", Variant("Produtos")}}),
              0);
    c->Execute("UPDATE TALVO_MAT.INTEGRACAO_API SET URL = 'http://127.0.0.1:8089'", {});
    struct Case {
        const char* api;
        const char* recurso;
        int64_t rows;
    } cases[] = {
        {"VelmorinWebhooks", "Produtos", 1},
        {"velmorinwebhooks", "FAMILIA", 1},
        {"Velmorin", "produtos", 1},   // the API's name need only contain the text
        {"VelmorinWebhooks", "Clientes", 0},
        {"OutraApi", "Produtos", 0},
    };
    // The API name is matched as a fragment, the resource as a whole word, both in upper case.
    // "Velmorin" becomes %VELMORIN% and finds VELMORINWEBHOOKS; "Clientes" equals no resource
    // name, so the join gives no row. The streamed text names the failing pair.
    for (const auto& k : cases)
        EXPECT_EQ(Count(*c, kRecursoHabilitado, {{"nomeApi", Variant(k.api)}, {"NomeRecurso", Variant(k.recurso)}}),
                  k.rows)
            << k.api << " / " << k.recurso;
    // Without an address the API counts as not configured.
    c->Execute("UPDATE TALVO_MAT.INTEGRACAO_API SET URL = NULL", {});
    EXPECT_EQ(Count(*c, kRecursoHabilitado,
                    {{"nomeApi", Variant("VelmorinWebhooks")}, {"NomeRecurso", Variant("Produtos")}}),
              0);
}

TEST_F(DemoDataTest, ExportLayouts) {
    auto c = Open();
    const char* sql = "SELECT ativo FROM talvo_ven.layout_exp WHERE id_layout_exp = :id_layout_exp";
    EXPECT_EQ(Scalar(*c, sql, {{"id_layout_exp", Variant(1.0)}}).AsFloat(), 1.0);
    EXPECT_EQ(Scalar(*c, sql, {{"id_layout_exp", Variant(3.0)}}).AsFloat(), 0.0);
    // No layout has id 99. Scalar gives a null value when the query returns no row, so callers can
    // tell this from an inactive layout's 0.
    EXPECT_TRUE(Scalar(*c, sql, {{"id_layout_exp", Variant(99.0)}}).IsNull());
}

TEST_F(DemoDataTest, IntegrationLogSequenceStartsAtOne) {
    auto c = Open();
    // Expecting exactly 1 needs a newly created database from which nothing has drawn a number
    // yet. The second call gives 2, so each NEXTVAL uses up a value.
    EXPECT_EQ(Scalar(*c, "SELECT TALVO_MAT.SQ_INTEGRACAO_LOG.NEXTVAL SEQUENCIAL FROM DUAL").AsInteger(), 1);
    EXPECT_EQ(Scalar(*c, "SELECT TALVO_MAT.SQ_INTEGRACAO_LOG.NEXTVAL SEQUENCIAL FROM DUAL").AsInteger(), 2);
}

// ------------------------------------------------------------------ declared types

TEST_F(DemoDataTest, ColumnsCarryTheirOracleTypes) {
    auto c = Open();
    auto cur = c->Query("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO FROM TALVO_FIS.EMPRESA", {});
    ASSERT_EQ(cur->Columns().size(), 3u);
    EXPECT_EQ(cur->Columns()[0].declType, "NUMBER(5)");
    EXPECT_EQ(cur->Columns()[1].declType, "VARCHAR2(60)");
    EXPECT_EQ(cur->Columns()[2].declType, "BLOB");
    // The log table is empty in a new database and neither cursor is advanced. The types must
    // therefore come from the column declarations and not from values in a row.
    auto log = c->Query("SELECT TIMESTAMP_LOG, JSON_ENVIO FROM TALVO_MAT.INTEGRACAO_LOG", {});
    EXPECT_EQ(log->Columns()[0].declType, "DATE");
    EXPECT_EQ(log->Columns()[1].declType, "CLOB");
}

// ------------------------------------------------------------------ DUAL and the server clock

TEST_F(DemoDataTest, DualHasOneRowThatUpdatesInPlace) {
    auto c = Open();
    EXPECT_EQ(Scalar(*c, "SELECT DUMMY FROM DUAL").AsString(), "X");
    EXPECT_EQ(c->Execute("UPDATE DUAL SET DUMMY = DUMMY", {}), 1);
    // Queries use DUAL to get exactly one result row. A second row would double their results and
    // an empty table would give none, so both changes must be refused while the update above still
    // reports one row.
    EXPECT_THROW(c->Execute("INSERT INTO DUAL (DUMMY) VALUES ('Y')", {}), EDatabaseError);
    EXPECT_THROW(c->Execute("DELETE FROM DUAL", {}), EDatabaseError);
    EXPECT_EQ(Count(*c, "SELECT * FROM DUAL"), 1);
}

TEST_F(DemoDataTest, ServerClockFollowsTheDefaultOffset) {
    const double local = Now();
    // The offset counts days and is set before Open, so the new connection picks it up. With a
    // local clock of 45000.25, SYSDATE should read about 45000.75.
    SetDefaultServerClockOffset(0.5);   // 12 hours ahead
    auto c = Open();
    double server = Scalar(*c, "SELECT SYSDATE \"Data\" FROM DUAL").AsFloat();
    // 0.5 day ahead of the local clock, give or take a minute (1/1440 day) for the run.
    EXPECT_NEAR(server - local, 0.5, 1.0 / 1440);
    // The default outlives the connections, so it is put back to 0 both for the check on d and for
    // tests that run later in the same process.
    SetDefaultServerClockOffset(0);
    auto d = Open();
    EXPECT_NEAR(Scalar(*d, "SELECT SYSDATE \"Data\" FROM DUAL").AsFloat() - Now(), 0.0, 1.0 / 1440);
}

// ------------------------------------------------------------------ session table

TEST_F(DemoDataTest, SessionTableRowsBelongToTheirConnection) {
    auto a = Open();
    auto b = Open();
    const char* ins = "insert into talvo.talvo_session (name, c_value, n_value) values (:name, :c_value, :n_value)";
    // The row with n_value 2 goes in before the one with 1, so reading SERVER NAME first below
    // proves the sort and not the insertion order.
    a->Execute(ins, {{"name", Variant("*BDE*USER NAME")}, {"c_value", Variant("DEMO")}, {"n_value", Variant(2.0)}});
    a->Execute(ins, {{"name", Variant("*BDE*SERVER NAME")}, {"c_value", Variant(path_)}, {"n_value", Variant(1.0)}});
    b->Execute(ins, {{"name", Variant("*BDE*LANGUAGE")}, {"c_value", Variant("2")}, {"n_value", Variant(1.0)}});

    auto cur = a->Query("select * from talvo.talvo_session where name like '*BDE*%' order by n_value", {});
    ASSERT_TRUE(cur->Next());
    EXPECT_EQ(cur->Value(0).AsString(), "*BDE*SERVER NAME");
    ASSERT_TRUE(cur->Next());
    EXPECT_EQ(cur->Value(0).AsString(), "*BDE*USER NAME");
    EXPECT_FALSE(cur->Next());
    // Releases the finished query before the delete, so no read of the same table is still open on
    // this connection.
    cur.reset();

    // Uses Oracle's DELETE without FROM. In LIKE the asterisks are literal and only % is a
    // wildcard. b's row also matches the pattern, yet the count is 2 because a reaches only its
    // own rows.
    EXPECT_EQ(a->Execute("delete talvo.talvo_session where name like '*BDE*%'", {}), 2);
    EXPECT_EQ(Count(*a, "select * from talvo.talvo_session"), 0);
    EXPECT_EQ(Count(*b, "select * from talvo.talvo_session"), 1);   // b's row is b's
}

TEST_F(DemoDataTest, SessionRowsDoNotOutliveTheConnection) {
    {
        // The scope closes the connection before the next one opens, so a row found by b would
        // have had to survive that close.
        auto a = Open();
        a->Execute("insert into talvo.talvo_session (name, c_value) values ('X', 'Y')", {});
    }
    auto b = Open();
    EXPECT_EQ(Count(*b, "select * from talvo.talvo_session"), 0);
}

TEST_F(DemoDataTest, SessionIdsDiffer) {
    auto a = Open();
    auto b = Open();
    EXPECT_NE(SessionId(*a), SessionId(*b));
}

// ------------------------------------------------------------------ side file

TEST_F(DemoDataTest, SideTablesAreWritableWhileAnotherConnectionHoldsTheMainWriteLock) {
    auto save = Open();
    auto client = Open();
    // The order matters: the update takes the main file's write lock, and the client inserts
    // before the rollback releases it. SQLite allows one writer per database file, so the insert
    // can only succeed because the log is kept in another file.
    save->StartTransaction();
    save->Execute("UPDATE TALVO_FIS.EMPRESA SET NOME_FANTASIA = 'EM GRAVACAO' WHERE CODIGO_EMPRESA = 1", {});
    // The webhook client's own connection writes the log at once.
    client->Execute(
        "insert into talvo_mat.integracao_log (id_integracao_log, id_integracao_recurso, identificador, chave, "
        "situacao, resolve_integracao) values (1, 1, 'INCLUSÃO', '10', 'Integração Concluida', 0)",
        {});
    save->Rollback();
    // The rollback covers only what save changed. The client's insert was finished on its own
    // connection, so the log row remains while the company name returns to its earlier value.
    EXPECT_EQ(Count(*save, "select * from talvo_mat.integracao_log"), 1);   // the log row stays
    EXPECT_EQ(Scalar(*save, "SELECT NOME_FANTASIA FROM TALVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").AsString(),
              "TALVO ALIMENTOS");
}

// ------------------------------------------------------------------ connection factory

TEST_F(DemoDataTest, FactoryOpensServerNameAsUserName) {
    InstallConnectionFactory();
    // Parameters are NAME=value strings, and SERVER NAME carries the path of the database file.
    // The user name is turned to upper case, so "maria" becomes MARIA both in the session and in
    // the SQL USER function.
    auto c = db::OpenConnection({"SERVER NAME=" + path_, "USER NAME=maria", "LANGUAGE=1"}, "");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Session().user, "MARIA");
    EXPECT_EQ(Scalar(*c, "SELECT USER FROM DUAL").AsString(), "MARIA");
    EXPECT_EQ(Scalar(*c, "SELECT RAZAO_SOCIAL FROM TALVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").AsString(),
              kDemoCompanyName);
}

TEST_F(DemoDataTest, FactoryNeedsAServerName) {
    InstallConnectionFactory();
    std::string err = ErrorOf([&] { db::OpenConnection({"USER NAME=DEMO"}, ""); });
    EXPECT_NE(err.find("SERVER NAME"), std::string::npos) << err;
    // This time the server name is given, so the call gets past the parameter check and fails on
    // the file, which does not exist.
    err = ErrorOf([&] { db::OpenConnection({"SERVER NAME=" + (dir_ / "x.db").string()}, ""); });
    EXPECT_NE(err.find("não encontrado"), std::string::npos) << err;
}

} // namespace
} // namespace qk::embedded_db::testing

namespace qk::embedded_db::testing {
namespace {

TEST(InMemoryDemoTest, HasTheSchemaTheDemoDataAndTheRoutines) {
    auto c = OpenDemoDatabaseInMemory();
    // There is no fixture and no file on disk here, so the query helpers are called as static
    // members of DemoDatabaseTest.
    EXPECT_EQ(DemoDatabaseTest::Scalar(*c, "SELECT RAZAO_SOCIAL FROM TALVO_FIS.EMPRESA").AsString(), kDemoCompanyName);
    EXPECT_EQ(DemoDatabaseTest::Scalar(*c, "SELECT NOME FROM TALVO_MAT.INTEGRACAO_API").AsString(), "VelmorinWebhooks");
    // The company is set and read back on the same connection, through a PL/SQL block and then a
    // function call inside a query.
    c->Execute("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(1.0)}});
    EXPECT_EQ(DemoDatabaseTest::Scalar(*c, "select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual").AsInteger(), 1);
    EXPECT_EQ(DemoDatabaseTest::Scalar(*c, "SELECT TALVO_MAT.SQ_INTEGRACAO_LOG.NEXTVAL FROM DUAL").AsInteger(), 1);
    // Two in-memory databases are separate.
    auto d = OpenDemoDatabaseInMemory();
    // Both databases are open at this point, so shared storage would show up as missing rows in d.
    // Its 3 layouts must remain after c deletes its own.
    c->Execute("DELETE FROM TALVO_VEN.LAYOUT_EXP", {});
    EXPECT_EQ(DemoDatabaseTest::Count(*d, "SELECT * FROM TALVO_VEN.LAYOUT_EXP"), 3);
}

} // namespace
} // namespace qk::embedded_db::testing
