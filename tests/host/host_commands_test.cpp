// quirmak-host's commands: --help, init-db, sql and the main window, called
// in-process and, for the exit codes, as a process.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QFile>
#include <QMimeDatabase>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>
#include <QEventLoop>
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "embedded_db/talvo_database.h"
#include "frame/data_module.h"
#include "host/commands.h"
#include "platform/ui/dialogs.h"
#include "tests/host/host_test_support.h"
#include "host/main_window.h"
#include "platform/db/postgres/server_address.h"
#include "tests/support/test_server.h"
#include "platform/core/clock.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text_lines.h"

namespace qk::host {
namespace {

namespace fs = std::filesystem;

// ------------------------------------------------------------------ help and usage

TEST_F(HostTest, HelpListsTheCommandsAndTheSeparator) {
    Result r = RunHost({"--help"});
    EXPECT_EQ(r.code, kExitOk);
    EXPECT_TRUE(r.err.empty());
    for (const char* word : {"init-db", "sql", "gui", "\" | \"", "--server-clock-offset"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST_F(HostTest, UsageErrorsExitWithTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},                                  // no command
        {"voar"},                            // unknown command
        {"sql", "x.db"},                     // missing statement
        {"init-db"},                         // missing file
        {"--company", "abc", "sql", "x", "y"},   // bad option value
        {"--colour", "sql", "x", "y"},       // unknown option
        {"sql", "x.db", "select 1 from dual", "--user"},   // option without value
    };
    for (const auto& args : cases) {
        Result r = RunHost(args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(r.code, kExitError) << joined;
        EXPECT_EQ(Lines(r.err), 1u) << joined << ": " << r.err;
        EXPECT_EQ(r.err.rfind("Erro: ", 0), 0u) << r.err;
    }
}

// ------------------------------------------------------------------ init-db

TEST_F(HostTest, InitDbCreatesTheDemoDatabase) {
    QK_EMBEDDED_ONLY("os arquivos que o init-db cria (no servidor: InitDbOnTheServer…)");
    Result r = RunHost({"init-db", db_});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "Banco de dados de demonstração criado em \"" + db_ + "\".\n");
    EXPECT_TRUE(fs::exists(db_));
    EXPECT_TRUE(fs::exists(db_ + ".side"));
}

TEST_F(HostTest, InitDbRefusesToOverwrite) {
    QK_EMBEDDED_ONLY("um arquivo que já existe (no servidor: InitDbOnTheServer…)");
    InitDb();
    Result r = RunHost({"init-db", db_});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(Lines(r.err), 1u);
    EXPECT_NE(r.err.find("já existe"), std::string::npos) << r.err;
    // The first database still works.
    EXPECT_EQ(RunHost({"sql", db_, "select RAZAO_SOCIAL from TALVO_FIS.EMPRESA"}).out,
              "RAZAO_SOCIAL\nTALVO ALIMENTOS LTDA\nTALVO ALIMENTOS LTDA - FILIAL XANXERE\n");
}

// On a server, init-db installs only into a new database where the
// administrator created orafce; anything else is refused in Portuguese,
// saying what to do, and left as it was.
TEST_F(HostTest, InitDbOnTheServerRefusesWhatIsNotANewDatabaseWithOrafce) {
    if (!qk::testing::OnServer()) GTEST_SKIP() << "sem servidor de testes (QUIRMAK_TEST_PG)";
    struct Caso {
        const char* nome;
        std::string modelo;
        std::string preparo;   // server SQL run on the database first
        std::vector<std::string> trechos;
    };
    const Caso casos[] = {
        // The administrator is sent to the whole script (orafce, the role
        // talvo_user, the rights the program must not have), not to orafce alone.
        {"sem orafce", "template0", "",
         {"não tem a extensão orafce", "superusuário", "CREATE EXTENSION orafce;", "script do administrador",
          "admin_00_superuser.sql", "talvo_user"}},
        {"com uma tabela", qk::testing::kOrafceTemplate, "CREATE TABLE public.anotacoes (x int)",
         {"não está vazio (tem o objeto public.anotacoes)", "CREATE DATABASE", "CREATE EXTENSION orafce;",
          "admin_00_superuser.sql"}},
        {"com um esquema", qk::testing::kOrafceTemplate, "CREATE SCHEMA vendas",
         {"não está vazio (tem o esquema vendas)"}},
        {"com uma função", qk::testing::kOrafceTemplate,
         "CREATE FUNCTION public.f() RETURNS int LANGUAGE sql AS 'select 1'", {"não está vazio (tem a função public.f)"}},
        // Not empty is said before the missing orafce.
        {"com uma tabela e sem orafce", "template0", "CREATE TABLE public.anotacoes (x int)",
         {"não está vazio (tem o objeto public.anotacoes)"}},
        {"já instalado", qk::testing::kTalvoTemplate, "", {"já tem o Quirmak instalado"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        qk::testing::ServerDatabaseClone banco(c.modelo);
        if (!c.preparo.empty()) qk::testing::RunOnServerDatabase(banco.Address(), c.preparo);
        Result r = RunHost({"init-db", banco.Address()});
        EXPECT_EQ(r.code, kExitError);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find("Erro: O banco de dados \"" + db::postgres::RedactedServerAddress(banco.Address()) + "\""),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("nada foi alterado"), std::string::npos) << r.err;
        for (const std::string& t : c.trechos) EXPECT_NE(r.err.find(t), std::string::npos) << t << "\n" << r.err;
        // Nothing of the system was written.
        if (c.modelo != qk::testing::kTalvoTemplate)
            EXPECT_NO_THROW(qk::testing::RunOnServerDatabase(
                banco.Address(), "DO $$BEGIN IF EXISTS (SELECT 1 FROM pg_namespace WHERE nspname IN ('talvo', 'qk')) "
                                 "THEN RAISE EXCEPTION 'instalou'; END IF; END$$"));
    }
}

TEST_F(HostTest, InitDbOnTheServerInstallsTheDemoDatabase) {
    if (!qk::testing::OnServer()) GTEST_SKIP() << "sem servidor de testes (QUIRMAK_TEST_PG)";
    qk::testing::ServerDatabaseClone banco(qk::testing::kOrafceTemplate);
    Result r = RunHost({"init-db", banco.Address()});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "Banco de dados de demonstração instalado em \"" + db::postgres::RedactedServerAddress(banco.Address()) +
                         "\".\n");
    EXPECT_EQ(RunHost({"sql", banco.Address(), "select RAZAO_SOCIAL from TALVO_FIS.EMPRESA order by 1"}).out,
              "RAZAO_SOCIAL\nTALVO ALIMENTOS LTDA\nTALVO ALIMENTOS LTDA - FILIAL XANXERE\n");
}

// ------------------------------------------------------------------ sql

TEST_F(HostTest, SqlPrintsTheSessionCompany) {
    InitDb();
    Result r = RunHost({"sql", db_, "select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual"});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "EMPRESA\n1\n");
    EXPECT_EQ(RunHost({"--company", "7", "sql", db_, "select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual"}).out,
              "EMPRESA\n7\n");
}

TEST_F(HostTest, SqlPrintsColumnsSeparated) {
    InitDb();
    Result r = RunHost({"sql", db_, "select CODIGO_EMPRESA, RAZAO_SOCIAL from TALVO_FIS.EMPRESA order by 1"});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "CODIGO_EMPRESA | RAZAO_SOCIAL\n1 | TALVO ALIMENTOS LTDA\n5 | TALVO ALIMENTOS LTDA - FILIAL XANXERE\n");
    // No rows: only the header.
    r = RunHost({"sql", db_, "select CODIGO_EMPRESA from TALVO_FIS.EMPRESA where CODIGO_EMPRESA = 99"});
    EXPECT_EQ(r.out, "CODIGO_EMPRESA\n");
}

TEST_F(HostTest, SqlPrintsTheServerClock) {
    InitDb();
    // Ten days ahead: the printed date is the local date plus 10 (checked
    // against the clock read just before and just after, across midnight too).
    const double before = Now() + 10;
    Result r = RunHost({"--server-clock-offset", "10", "sql", db_, "select SYSDATE \"Data\" FROM DUAL"});
    const double after = Now() + 10;
    ASSERT_EQ(r.code, kExitOk) << r.err;
    ASSERT_EQ(r.out.rfind("Data\n", 0), 0u) << r.out;
    const std::string value = r.out.substr(5, 10);
    const std::string d1 = FormatDateTime("dd/mm/yyyy", before), d2 = FormatDateTime("dd/mm/yyyy", after);
    EXPECT_TRUE(value == d1 || value == d2) << r.out;
}

TEST_F(HostTest, SqlRunsOtherStatementsAndReportsTheRows) {
    InitDb();
    Result r = RunHost({"sql", db_, "UPDATE TALVO_FIS.EMPRESA SET NOME_FANTASIA = 'TALVO' WHERE CODIGO_EMPRESA = 1"});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "1 linha(s) afetada(s).\n");
    EXPECT_EQ(RunHost({"sql", db_, "select NOME_FANTASIA from TALVO_FIS.EMPRESA order by CODIGO_EMPRESA"}).out,
              "NOME_FANTASIA\nTALVO\nTALVO XANXERE\n");
    // After "--" a statement may begin with a comment.
    r = RunHost({"sql", "--", db_, "-- a empresa\nselect CODIGO_EMPRESA from TALVO_FIS.EMPRESA order by 1"});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "CODIGO_EMPRESA\n1\n5\n");
    r = RunHost({"sql", db_, "BEGIN TALVO.PKG_TALVO.SET_EMPRESA(3); END;"});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "Instrução executada.\n");
}

// Two workstations: quirmak-host sql in a process of its own (a connection of
// its own) sees a row as soon as another connection commits it, and never a
// row, a change or a removal of a transaction that is still open or that was
// undone.
TEST_F(HostTest, ExecutableSqlOnAnotherConnectionSeesCommittedRowsOnly) {
    InitDbAsProcess();
    const QString db = QString::fromStdString(db_);
    auto outro = [&](const std::string& sql) {
        Result r = RunProcess({"sql", db, QString::fromStdString(sql)});
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out;
    };
    const std::string motivos = "select ID_MOTIVO_BLOQUEIO_MATERIAL ID, DESCRICAO from TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL "
                                "where ID_MOTIVO_BLOQUEIO_MATERIAL in (1, 777) order by 1";
    const std::string antes = outro(motivos);
    ASSERT_EQ(antes.rfind("ID | DESCRICAO\n1 | ", 0), 0u) << antes;
    ASSERT_EQ(Lines(antes), 2u) << antes;

    auto estacao = embedded_db::OpenTalvoConnection(db_);
    estacao->StartTransaction();
    estacao->Execute("insert into TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL (ID_MOTIVO_BLOQUEIO_MATERIAL, DESCRICAO, TIPO) "
                     "values (777, 'EM ABERTO', 'B')",
                     {});
    estacao->Execute("update TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL set DESCRICAO = 'MUDADO' "
                     "where ID_MOTIVO_BLOQUEIO_MATERIAL = 1",
                     {});
    // Open: nothing of it, and the reader does not wait for it.
    EXPECT_EQ(outro(motivos), antes);
    estacao->Commit();
    // Committed: at once.
    EXPECT_EQ(outro(motivos), "ID | DESCRICAO\n1 | MUDADO\n777 | EM ABERTO\n");

    // Undone: never seen, before or after.
    estacao->StartTransaction();
    estacao->Execute("delete from TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL where ID_MOTIVO_BLOQUEIO_MATERIAL = 777", {});
    EXPECT_EQ(outro(motivos), "ID | DESCRICAO\n1 | MUDADO\n777 | EM ABERTO\n");
    estacao->Rollback();
    EXPECT_EQ(outro(motivos), "ID | DESCRICAO\n1 | MUDADO\n777 | EM ABERTO\n");

    // One sql process's change, seen by the next one.
    EXPECT_EQ(outro("delete from TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL where ID_MOTIVO_BLOQUEIO_MATERIAL = 777"),
              "1 linha(s) afetada(s).\n");
    EXPECT_EQ(Lines(outro(motivos)), 2u);
}

TEST_F(HostTest, SqlErrorsExitWithTwo) {
    InitDb();
    struct Case {
        std::vector<std::string> args;
        std::string expectedInError;
    } cases[] = {
        {{"sql", (dir_ / "nenhum.db").string(), "select 1 from dual"}, "Banco de dados não encontrado"},
        {{"sql", db_, "select * from TALVO.NAO_EXISTE"}, "A instrução SQL foi recusada"},
        {{"sql", db_, "INSERT INTO TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'OUTRA')"},
         "Registro já cadastrado!"},
        {{"sql", db_, "select (1 from dual"}, "A instrução SQL foi recusada"},
    };
    for (const auto& k : cases) {
        Result r = RunHost(k.args);
        EXPECT_EQ(r.code, kExitError) << k.args.back();
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find(k.expectedInError), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// A refused statement is one line: the error dialog's friendly text and the
// server's text that names the table and column.
TEST_F(HostTest, SqlErrorsShowTheFriendlyTextOfEachKind) {
    InitDb();
    struct Case {
        const char* statement;
        const char* line;
    } cases[] = {
        {"INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'X')",
         "Registro já cadastrado! Já existe um registro com esta identificação. "
         "(ORA-00001: unique constraint (TALVO_MAT.PK_UNIDADE_MEDIDA) violated)"},
        {"INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA) VALUES ('ZZ')",
         "Campo obrigatório não informado! "
         "(ORA-01400: cannot insert NULL into (\"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"DESCRICAO\"))"},
        {"INSERT INTO TALVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('DEMO', 99)",
         "Cadastro relacionado não encontrado! Verifique os códigos informados. "
         "(ORA-02291: integrity constraint (TALVO.FK_USUARIO_EMPRESA_EMPRESA) violated - parent key not found)"},
        {"DELETE FROM TALVO.USUARIO WHERE USUARIO = 'DEMO'",
         "O registro não pode ser excluído ou alterado, pois existem outros cadastros que dependem dele. "
         "(ORA-02292: integrity constraint (TALVO.FK_USUARIO_EMPRESA_USUARIO) violated - child record found)"},
        {"INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('ABCDEFGHIJK', 'X')",
         "Texto maior que o tamanho do campo! Reduza o texto informado. (ORA-12899: value too large for column "
         "\"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"CODIGO_UNIDADE_MEDIDA\" (actual: 11, maximum: 6))"},
        {"select * from TALVO.NAO_EXISTE",
         "Tabela não encontrada no banco de dados. (ORA-00942: table or view does not exist)"},
        {"select NAO_EXISTE from TALVO.USUARIO",
         "Campo ou rotina não encontrado no banco de dados. (ORA-00904: \"NAO_EXISTE\": invalid identifier)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.statement);
        Result r = RunHost({"sql", db_, k.statement});
        EXPECT_EQ(r.code, kExitError);
        EXPECT_EQ(r.err, std::string("Erro: A instrução SQL foi recusada: ") + k.line + "\n");
    }
}

// Files that are not a usable database are named in Portuguese.
TEST_F(HostTest, SqlNamesAFolderOrADamagedFileInPortuguese) {
    QK_EMBEDDED_ONLY("pastas e arquivos danificados no lugar do banco embutido");
    InitDb();
    const std::string folder = (dir_ / "pasta.db").string();
    fs::create_directories(folder);
    const std::string copy = (dir_ / "copia.db").string();
    fs::copy_file(db_, copy);
    fs::copy_file(db_ + ".seq", copy + ".seq");
    { std::ofstream(copy + ".side") << "isto nao e um banco de dados"; }
    const std::string junk = (dir_ / "lixo.db").string();
    { std::ofstream(junk) << "isto nao e um banco de dados"; }
    struct Case {
        std::string path;
        std::string line;
    } cases[] = {
        {folder, "Erro: O caminho \"" + folder + "\" é uma pasta, não um arquivo de banco de dados.\n"},
        {copy, "Erro: O arquivo auxiliar \"" + copy + ".side\" do banco de dados \"" + copy +
                   "\" está danificado ou não é um banco de dados (nada foi alterado).\n"},
        {junk, "Erro: O arquivo \"" + junk + "\" está danificado ou não é um banco de dados (nada foi alterado).\n"},
    };
    for (const Case& k : cases) {
        Result r = RunHost({"sql", k.path, "select 1 X from dual"});
        EXPECT_EQ(r.code, kExitError);
        EXPECT_EQ(r.err, k.line);
    }
}

TEST_F(HostTest, SqlRefusesAFileOfAnotherSchemaVersion) {
    InitDb();
    ASSERT_EQ(RunHost({"sql", db_, "UPDATE TALVO.QUIRMAK_SCHEMA SET VERSAO = 99"}).code, kExitOk);
    Result r = RunHost({"sql", db_, "select 1 X from dual"});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_NE(r.err.find("versão 99"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(Shown()), std::string::npos) << r.err;
}

TEST_F(HostTest, SessionUserComesFromTheOption) {
    InitDb();
    Result r = RunHost({"--user", "maria", "sql", db_, "select talvo.permissao_empresa(1) P from dual"});
    EXPECT_EQ(r.out, "P\n0\n");   // MARIA is not linked to the demo company
    r = RunHost({"sql", db_, "select talvo.permissao_empresa(1) P from dual"});
    EXPECT_EQ(r.out, "P\n1\n");   // DEMO is
}

// ------------------------------------------------------------------ hand-over rows and window

TEST_F(HostTest, HandOverRowsCarryTheConnectionParameters) {
    InitDb();
    HostOptions o;
    auto c = OpenHostConnection(db_, o);
    LeaveHandOverRows(*c, db_, o, 2);
    auto cur = c->Query("select * from talvo.talvo_session where name like '*BDE*%' order by n_value", {});
    std::vector<std::string> lines;
    while (cur->Next()) lines.push_back(cur->Value(0).AsString() + "=" + cur->Value(1).AsString());
    const std::vector<std::string> expected = {
        "*BDE*SERVER NAME=" + db_, "*BDE*USER NAME=DEMO", "*BDE*PASSWORD=", "*BDE*DEFAULT COMPANY=1",
        "*BDE*LANGUAGE=2"};
    EXPECT_EQ(lines, expected);
}

TEST_F(HostTest, MainWindowHasTheCadastrosMenu) {
    InitDb();
    MainWindow w(OpenHostConnection(db_, HostOptions{}));
    EXPECT_EQ(w.windowTitle().toStdString(), "Quirmak");
    ASSERT_NE(w.CadastrosMenu(), nullptr);
    EXPECT_EQ(w.CadastrosMenu()->title().toStdString(), "Cadastros");
    ASSERT_EQ(w.menuBar()->actions().size(), 5);
    EXPECT_EQ(w.menuBar()->actions()[0]->text().toStdString(), "Cadastros");
    EXPECT_EQ(w.menuBar()->actions()[4]->text().toStdString(), "Demonstração");
}

TEST_F(HostTest, GuiCommandShowsTheMainWindowUntilTheLoopEnds) {
    InitDb();
    std::string title;
    // Once the loop runs, note the window shown and end the loop.
    QTimer::singleShot(0, qApp, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) title = w->windowTitle().toStdString();
        QApplication::quit();
    });
    Result r = RunHost({"gui", db_});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(title, "Quirmak");
    // Let what the ended loop left behind run, so later tests start clean.
    QEventLoop rest;
    QTimer::singleShot(0, &rest, &QEventLoop::quit);
    rest.exec();
}

TEST_F(HostTest, GuiCommandOnAMissingFileFailsBeforeTheLoop) {
    Result r = RunHost({"gui", (dir_ / "nenhum.db").string()});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_NE(r.err.find("Banco de dados não encontrado"), std::string::npos) << r.err;
}

// The desktop entry runs "gui" without a terminal: a database that cannot be
// opened is said in an error box too, the same text as on the error output.
TEST_F(HostTest, GuiCommandSaysInABoxWhyTheDatabaseDoesNotOpen) {
    const std::string texto = (dir_ / "texto.db").string();
    WriteFileBytes(texto, "não é um banco de dados\n");
    std::vector<qk::ui::MessageBoxRequest> caixas;
    qk::ui::SetMessageBoxAnswerer([&](const qk::ui::MessageBoxRequest& r) {
        caixas.push_back(r);
        return int(qk::ui::mrOk);
    });
    struct Restaura {
        ~Restaura() { qk::ui::SetMessageBoxAnswerer({}); }
    } restaura;
    for (const std::string& banco : {(dir_ / "nenhum.db").string(), texto}) {
        SCOPED_TRACE(banco);
        caixas.clear();
        Result r = RunHost({"gui", banco});
        EXPECT_EQ(r.code, kExitError);
        ASSERT_EQ(caixas.size(), 1u) << r.err;
        EXPECT_EQ(caixas[0].type, qk::ui::TMsgDlgType::mtError);
        EXPECT_EQ(caixas[0].caption, "Erro");
        EXPECT_EQ("Erro: " + caixas[0].text + "\n", r.err);
    }
    EXPECT_EQ(ReadFileBytes(texto), "não é um banco de dados\n");
}

// The desktop entry runs "gui" without a file: the database of the setting
// database/server_name, else the user's demo database, made the first time
// with the generated materials.
TEST_F(HostTest, GuiWithoutAFileOpensTheConfiguredOrTheUsersDemoDatabase) {
    const fs::path dados = dir_ / "dados";
    const fs::path demo = dados / "quirmak" / "demo.db";
    struct Ambiente {
        ~Ambiente() {
            for (const char* v : {"XDG_DATA_HOME", "QUIRMAK_SETTINGS", "QUIRMAK_DATABASE_SERVER_NAME"}) unsetenv(v);
        }
    } restaura;
    setenv("XDG_DATA_HOME", dados.c_str(), 1);
    setenv("QUIRMAK_SETTINGS", (dir_ / "nenhuma.ini").c_str(), 1);
    unsetenv("QUIRMAK_DATABASE_SERVER_NAME");
    EXPECT_EQ(DemoDatabasePath(), demo.string());
    auto abriuAJanela = [] {
        std::string title;
        QTimer::singleShot(0, qApp, [&title] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) title = w->windowTitle().toStdString();
            QApplication::quit();
        });
        Result r = RunHost({"gui"});
        QEventLoop rest;
        QTimer::singleShot(0, &rest, &QEventLoop::quit);
        rest.exec();
        EXPECT_EQ(r.code, kExitOk) << r.err;
        return title == "Quirmak";
    };
    auto materiais = [](const std::string& banco) {
        Result r = RunHost({"sql", banco, "select count(*) N from TALVO_MAT.MATERIAL"});
        EXPECT_EQ(r.code, kExitOk) << r.err;
        return std::stoll(r.out.substr(r.out.find('\n') + 1));
    };

    // The setting names the database: that one opens, no demo is made.
    InitDb();
    setenv("QUIRMAK_DATABASE_SERVER_NAME", db_.c_str(), 1);
    EXPECT_TRUE(abriuAJanela());
    EXPECT_FALSE(fs::exists(demo));
    setenv("QUIRMAK_DATABASE_SERVER_NAME", (dir_ / "nenhum.db").c_str(), 1);
    Result r = RunHost({"gui"});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_NE(r.err.find("Banco de dados não encontrado"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(demo));

    // Without it: the demo database, made now with 350 more materials than a new one has.
    unsetenv("QUIRMAK_DATABASE_SERVER_NAME");
    const std::string novo = (dir_ / "novo.db").string();
    ASSERT_EQ(RunHost({"init-db", novo}).code, kExitOk);
    EXPECT_TRUE(abriuAJanela());
    ASSERT_TRUE(fs::exists(demo));
    EXPECT_EQ(materiais(demo.string()) - materiais(novo), 350);
    // The next time it is opened as it is.
    EXPECT_TRUE(abriuAJanela());
    EXPECT_EQ(materiais(demo.string()) - materiais(novo), 350);
}

// ------------------------------------------------------------------ as a process

// The host run from the build finds the grid controls' texts beside it, as an
// installed one finds them in share/quirmak: an empty grid of a Portuguese
// screen reads "<Não há dados para exibir>", not the controls' English.
TEST_F(HostTest, BuiltHostFindsTheGridTexts) {
    const std::string pasta = fs::path(QUIRMAK_HOST_EXE).parent_path().string();
    const std::string arquivo = frame::TDataModule_Library::TranslationFileFor(pasta);
    ASSERT_TRUE(fs::exists(arquivo)) << arquivo;
    EXPECT_NE(ReadFileBytes(arquivo).find("scxGridNoDataInfoText=<Não há dados para exibir>"), std::string::npos);
}

TEST_F(HostTest, ExecutableRunsTheCommands) {
    const QString db = QString::fromStdString(db_);
    EXPECT_EQ(RunProcess({"--help"}).code, 0);
    InitDbAsProcess();
    Result r = RunProcess({"sql", db, "select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "EMPRESA\n1\n");
    r = RunProcess({"init-db", db});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Lines(r.err), 1u);
    r = RunProcess({"sql", db, "delete from talvo.nao_existe"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Lines(r.err), 1u);
}

// print-invoice loads Quirmak_2, prints through the named entry point without
// a display and writes the capture, the ESC/P bytes and the PDF.
TEST_F(HostTest, ExecutablePrintsAnInvoiceToFiles) {
    const QString db = QString::fromStdString(db_);
    InitDbAsProcess();
    QProcessEnvironment semTela = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) semTela.remove(var);
    const std::string captura = (dir_ / "nota.txt").string(), porta = (dir_ / "lpt1").string(),
                      pdf = (dir_ / "nota.pdf").string();
    Result r = RunProcess({"print-invoice", db, "ex_ImpressaoNotaEntradaFenduvia", "1001", "--capture",
                           QString::fromStdString(captura), "--port", QString::fromStdString(porta), "--pdf",
                           QString::fromStdString(pdf)},
                          semTela);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(captura), ReadFileBytes(QK_NOTAS_GOLDEN "/ImpressaoNotaEntradaFenduvia_1001.txt"));
    // Reset, 1/6 inch lines, 66-line page.
    EXPECT_EQ(ReadFileBytes(porta).substr(0, 7), std::string("\x1b@\x1b" "2\x1b" "C\x42"));
    EXPECT_EQ(ReadFileBytes(pdf).substr(0, 5), "%PDF-");

    // The item limit: the message goes to the error output, nothing is written.
    r = RunProcess({"print-invoice", db, "ex_ImpressaoNotaEntradaFenduvia", "1009", "--capture",
                    QString::fromStdString((dir_ / "limite.txt").string())},
                   semTela);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("Mensagem: A nota possui mais itens que o permitido!"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "limite.txt"));

    r = RunProcess({"print-invoice", db, "ex_imprime_nota_entrada_outra", "1001", "--capture",
                    QString::fromStdString(captura)},
                   semTela);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("não exporta \"ex_imprime_nota_entrada_outra\""), std::string::npos) << r.err;
}

// Two workstations on one server: while one holds the numbering's table lock
// (a print that is numbering), the other's print waits no longer than the
// setting database/lock_timeout, says in Portuguese that the record is in use
// and leaves nothing half-done: the invoice unmarked, the company's number
// not taken, no capture. Once the lock is gone, the same print numbers it.
TEST_F(HostTest, AWorkstationWaitingOnALockGivesUpInPortugueseLeavingNothingHalfDone) {
    if (!qk::testing::OnServer()) GTEST_SKIP() << "sem servidor de testes (QUIRMAK_TEST_PG)";
    auto outra = embedded_db::OpenTalvoConnection(db_);
    auto valor = [&](const char* sql) {
        auto c = outra->Query(sql, {});
        EXPECT_TRUE(c->Next());
        return c->Value(0);
    };
    const char* nota = "SELECT NVL(USO_INTERNO, '-') || '|' || NOTA_ENTRADA FROM TALVO_MAT.NOTA_ENTRADA "
                       "WHERE SEQUENCIAL_NOTA_ENTRADA = 1001";
    const char* sequencia = "SELECT MAX(SEQUENCIA_NOTA) FROM TALVO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1";
    const std::string antes = valor(nota).AsString();
    ASSERT_EQ(valor(sequencia).AsInteger(), 1234);
    outra->StartTransaction();
    outra->Execute("LOCK TABLE TALVO_MAT.NOTA_SAIDA_SEQUENCIA IN EXCLUSIVE MODE", {});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUIRMAK_DATABASE_LOCK_TIMEOUT", "0.5");
    const std::string captura = (dir_ / "nota.txt").string();
    const QStringList imprime = {"print-invoice", QString::fromStdString(db_), "ex_imprime_nota_entrada_vaspurel",
                                 "1001", "--capture", QString::fromStdString(captura)};
    Result r = RunProcess(imprime, env);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("O registro está sendo usado por outro usuário. Tente novamente em instantes."),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(captura));
    outra->Rollback();
    EXPECT_EQ(valor(nota).AsString(), antes);
    EXPECT_EQ(valor(sequencia).AsInteger(), 1234);

    r = RunProcess(imprime, env);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(valor(nota).AsString(), "I|1235");
    EXPECT_EQ(valor(sequencia).AsInteger(), 1235);
}

// A print that shows a window headless (the item limit's message) says on the
// error output what the user must read and nothing of Qt's platform plugin.
TEST_F(HostTest, PrintInvoiceErrorOutputHasOnlyTheSystemsLines) {
    const QString db = QString::fromStdString(db_);
    InitDbAsProcess();
    QProcessEnvironment semTela = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) semTela.remove(var);
    const Result r = RunProcess({"print-invoice", db, "ex_ImpressaoNotaEntradaFenduvia", "1009", "--capture",
                                 QString::fromStdString((dir_ / "limite.txt").string())},
                                semTela);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.find("propagateSizeHints"), std::string::npos) << r.err;
    EXPECT_EQ(r.err, "Mensagem: A nota possui mais itens que o permitido!\nErro: Nada foi impresso.\n");
}

// Every print entry point of Quirmak_2 prints through print-invoice, the
// host's invoice form standing behind the layouts that read it.
TEST_F(HostTest, ExecutableReachesEveryPrintEntryPoint) {
    const QString db = QString::fromStdString(db_);
    InitDbAsProcess();
    const char* entradas[] = {
        "ex_imprime_nota_entrada_pelmarosa", "ex_imprime_nota_entrada_vintora", "ex_imprime_nota_entrada_dastrino",
        "ex_ImprimeNotaEntradaOlmera", "ex_imprime_nota_entrada_prenvola", "ex_imprime_nota_entrada_caldesomo",
        "ex_imprime_nota_entrada_tremosilCP", "ex_imprime_nota_entrada_nardevo_ostavela",
        "ex_imprime_nota_entrada_nardevo_muriqua", "ex_imprime_nota_entrada_nardevo_cordasse",
        "ex_imprime_nota_entrada_nardevo_lenvara", "ex_imprime_nota_entrada_nardevo_continuo",
        "ex_imprime_nota_entrada_nardevo", "ex_ImprimeNotaEntradaVaspurelNovo", "ex_imprime_nota_entrada_vaspurel",
        "ex_ImpressaoNotaEntradaQuelindeTorvessina", "ex_imprime_nota_entrada_zolmarda",
        "ex_ImpressaoNotaEntradaFenduvia"};
    for (const char* e : entradas) {
        SCOPED_TRACE(e);
        const fs::path captura = dir_ / (std::string(e) + ".txt");
        Result r = RunProcess({"print-invoice", db, e, "1003", "--capture", QString::fromStdString(captura.string())});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(fs::exists(captura));
        EXPECT_NE(r.out.find("Nota 1003 impressa"), std::string::npos) << r.out;
    }
}

// The Zolmarda, Prenvola and Dastrino layouts switch the preview on. Without
// an output option print-invoice opens no window, with or without a display:
// it refuses in one line naming the options, and the invoice is neither
// printed nor marked; with --pdf the report goes to the file.
TEST_F(HostTest, ExecutableNeverWaitsForThePreview) {
    const QString db = QString::fromStdString(db_);
    InitDbAsProcess();
    QProcessEnvironment semTela = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) semTela.remove(var);
    QProcessEnvironment offscreen = semTela;
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    auto usoInterno = [&](const char* nota) {
        return RunProcess({"sql", db, QString("select USO_INTERNO from TALVO_MAT.NOTA_ENTRADA where "
                                              "SEQUENCIAL_NOTA_ENTRADA = %1").arg(nota)})
            .out;
    };
    struct Caso {
        const char* entrada;
        const char* nota;   // an invoice the layout prints (Prenvola's item limit refuses 1008)
    };
    for (const Caso& c : {Caso{"ex_imprime_nota_entrada_zolmarda", "1008"}, Caso{"ex_imprime_nota_entrada_prenvola", "1003"},
                          Caso{"ex_imprime_nota_entrada_dastrino", "1008"}}) {
        ASSERT_EQ(usoInterno(c.nota), "USO_INTERNO\n\n") << c.entrada;
        for (const QProcessEnvironment* env : {&semTela, &offscreen}) {
            SCOPED_TRACE(std::string(c.entrada) + (env == &semTela ? " sem tela" : " offscreen"));
            Result r = RunProcess({"print-invoice", db, c.entrada, c.nota}, *env, 30000);
            EXPECT_EQ(r.code, kExitError) << r.out << r.err;
            EXPECT_EQ(r.err, std::string("Erro: ") + kMsgPreviewSemSaida + "\n");
            EXPECT_EQ(usoInterno(c.nota), "USO_INTERNO\n\n");
        }
        const std::string pdf = (dir_ / (std::string(c.entrada) + ".pdf")).string();
        Result r = RunProcess({"print-invoice", db, c.entrada, c.nota, "--pdf", QString::fromStdString(pdf)}, semTela, 30000);
        EXPECT_EQ(r.code, kExitOk) << r.err;
        EXPECT_TRUE(fs::exists(pdf)) << c.entrada;
        EXPECT_EQ(usoInterno(c.nota), "USO_INTERNO\nI\n") << c.entrada;
        ASSERT_EQ(RunProcess({"sql", db, "update TALVO_MAT.NOTA_ENTRADA set USO_INTERNO = NULL"}).code, 0);
    }
}

// A Vaspurel print numbers the invoice once: printed again through
// print-invoice it shows the same number and the company's sequence stays.
TEST_F(HostTest, ExecutableReprintKeepsTheNoteNumber) {
    const QString db = QString::fromStdString(db_);
    InitDbAsProcess();
    std::string capturas[2];
    for (int vez = 0; vez < 2; ++vez) {
        const std::string arquivo = (dir_ / ("vaspurel" + std::to_string(vez) + ".txt")).string();
        Result r = RunProcess({"print-invoice", db, "ex_imprime_nota_entrada_vaspurel", "1002", "--capture",
                               QString::fromStdString(arquivo), "--transportadora", "1"});
        ASSERT_EQ(r.code, 0) << r.err;
        capturas[vez] = ReadFileBytes(arquivo);
        r = RunProcess({"sql", db, "SELECT N.NOTA_ENTRADA, N.USO_INTERNO, S.SEQUENCIA_NOTA FROM TALVO_MAT.NOTA_ENTRADA N, "
                                   "TALVO_MAT.NOTA_SAIDA_SEQUENCIA S WHERE N.SEQUENCIAL_NOTA_ENTRADA = 1002 AND S.CODIGO_EMPRESA = 1"});
        EXPECT_EQ(r.out, "NOTA_ENTRADA | USO_INTERNO | SEQUENCIA_NOTA\n1235 | I | 1235\n");
    }
    EXPECT_EQ(capturas[0], capturas[1]);
    EXPECT_NE(capturas[0].find("p1 3,130 [0] 1235"), std::string::npos);
}

// A database on a read-only medium is read; a change is refused in Portuguese.
// The medium is a read-only bind mount in a mount namespace of its own.
TEST_F(HostTest, ExecutableReadsADatabaseOnAReadOnlyMedium) {
    QK_EMBEDDED_ONLY("os arquivos do banco embutido numa mídia somente leitura");
    if (QProcess::execute("unshare", {"-m", "true"}) != 0) GTEST_SKIP() << "no mount namespace here";
    const std::string folder = (dir_ / "ro").string();
    fs::create_directories(folder);
    const std::string db = folder + "/demo.db";
    ASSERT_EQ(RunHost({"init-db", db}).code, kExitOk);
    auto run = [&](const std::string& statement) {
        const std::string script = "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
                                   "touch \"$1/escrita\" 2>/dev/null && exit 99; exec \"$2\" sql \"$3\" \"$4\"";
        QProcess p;
        p.start("unshare", {"-m", "sh", "-c", QString::fromStdString(script), "sh", QString::fromStdString(folder),
                            QUIRMAK_HOST_EXE, QString::fromStdString(db), QString::fromStdString(statement)});
        p.waitForFinished(60000);
        return Result{p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    };
    Result r = run("select count(*) N from TALVO_MAT.UNIDADE_MEDIDA");
    if (r.code == 99) GTEST_SKIP() << "the bind mount stayed writable";
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "N\n10\n");
    r = run("UPDATE TALVO_MAT.UNIDADE_MEDIDA SET DESCRICAO = 'X'");
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.err, "Erro: A instrução SQL foi recusada: O banco de dados está aberto somente para leitura: nenhuma "
                     "alteração pode ser gravada. (ORA-16000: database open for read-only access)\n");
}

} // namespace
} // namespace qk::host

namespace qk::host {
namespace {

TEST_F(HostTest, ExecutableRefusesTheWindowWithoutADisplay) {
    InitDb();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(var);
    Result r = RunProcess({"gui", QString::fromStdString(db_)}, env);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find("Nenhuma tela gráfica"), std::string::npos) << r.err;
}

} // namespace
} // namespace qk::host

namespace qk::host {
namespace {

// ------------------------------------------------------------------ two processes on one database

// What a file dialog does to the files of the folder it shows: reads their
// type from their first bytes (QMimeDatabase) and closes them again.
void PeekAsAFileDialogDoes(const std::string& path) {
    if (!fs::exists(path)) return;
    QMimeDatabase().mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchContent);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path;
    f.read(512);
    f.close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    ::close(fd);
}

std::string Sql(const std::string& db, const std::string& statement) {
    Result r = RunProcess({"sql", QString::fromStdString(db), QString::fromStdString(statement)});
    EXPECT_EQ(r.code, 0) << statement << "\n" << r.err;
    return r.out;
}

TEST_F(HostTest, CommitsOfTwoProcessesSurviveFilesOpenedAndClosedInTheHost) {
    QK_EMBEDDED_ONLY("as travas dos arquivos do banco embutido quando o processo abre e fecha os mesmos arquivos");
    InitDb();
    const std::string units =
        "select CODIGO_UNIDADE_MEDIDA from talvo_mat.unidade_medida where CODIGO_UNIDADE_MEDIDA like 'QK%' order by 1";
    const std::string apis =
        "select ID_INTEGRACAO_API from talvo_mat.integracao_api where ID_INTEGRACAO_API >= 900 order by 1";
    const std::string expectedUnits = "CODIGO_UNIDADE_MEDIDA\nQKA1\nQKA2\nQKB1\n";
    const std::string expectedApis = "ID_INTEGRACAO_API\n901\n902\n903\n";

    // This process: the host's connection, with committed work in its logs.
    auto a = OpenHostConnection(db_, HostOptions{});
    a->Execute("insert into talvo_mat.unidade_medida (CODIGO_UNIDADE_MEDIDA, DESCRICAO) values ('QKA1', 'antes')", {});
    a->Execute("insert into talvo_mat.integracao_api (ID_INTEGRACAO_API, NOME) values (901, 'antes')", {});

    // The user browses the database's folder in a file dialog.
    for (const char* suffix : {"", "-wal", "-shm", ".side", ".side-wal", ".side-shm", ".seq", ".seq-wal"})
        PeekAsAFileDialogDoes(db_ + suffix);

    // Another process writes and ends.
    Sql(db_, "insert into talvo_mat.unidade_medida (CODIGO_UNIDADE_MEDIDA, DESCRICAO) values ('QKB1', 'outro')");
    Sql(db_, "insert into talvo_mat.integracao_api (ID_INTEGRACAO_API, NOME) values (902, 'outro')");

    // The host saves more, and everyone sees everything.
    a->StartTransaction();
    a->Execute("insert into talvo_mat.unidade_medida (CODIGO_UNIDADE_MEDIDA, DESCRICAO) values ('QKA2', 'depois')", {});
    a->Execute("insert into talvo_mat.integracao_api (ID_INTEGRACAO_API, NOME) values (903, 'depois')", {});
    a->Commit();
    EXPECT_EQ(Sql(db_, units), expectedUnits);
    EXPECT_EQ(Sql(db_, apis), expectedApis);

    // The host ends; nothing is lost.
    a.reset();
    EXPECT_EQ(Sql(db_, units), expectedUnits);
    EXPECT_EQ(Sql(db_, apis), expectedApis);
    auto after = OpenHostConnection(db_, HostOptions{});
    for (const char* schema : {"main", "side"}) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db::sqlite::AsSqlite(*after)->Handle(), (std::string("pragma ") + schema + ".integrity_check").c_str(),
                                     -1, &st, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") << schema;
        sqlite3_finalize(st);
    }
}

} // namespace
} // namespace qk::host
