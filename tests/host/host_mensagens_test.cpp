// What the host's commands tell the user when the database fails them (a
// full disk, a disk error, a damaged file, a statement that is not valid SQL
// or exists only in SQLite, a text in a number column), and how init-db
// builds a database so that an interrupted run leaves nothing in the way.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "platform/core/format.h"
#include "platform/core/text_lines.h"
#include "tests/host/host_test_support.h"
#include "tests/support/faulty_vfs.h"

namespace qk::host {
namespace {

using qk::testing::FaultyDisk;

const std::string kRefused = "Erro: A instrução SQL foi recusada: ";
const std::string kSyntax =
    "A instrução SQL não está escrita corretamente e não foi executada. Corrija o critério ou a instrução "
    "(palavras, vírgulas, aspas e parênteses) e tente novamente.";
const std::string kTooComplex =
    "O critério ou a instrução é complexo demais para o banco de dados (condições ou parênteses aninhados em "
    "excesso) e não foi executado. Simplifique o critério, dividindo-o em partes menores, e tente novamente.";
const std::string kNotAllowed =
    "Esta instrução não existe no SQL do sistema e não é permitida (comandos próprios do banco de dados, como "
    "ATTACH e PRAGMA do SQLite ou VACUUM, COPY e SET do PostgreSQL).";
const std::string kDiskFull =
    "Não há espaço livre no disco do banco de dados: a operação não foi gravada. Libere espaço no disco e tente "
    "novamente.";
const std::string kIoError =
    "Erro de leitura ou gravação no disco do banco de dados: a operação não foi concluída. Verifique o disco (ou "
    "a rede, se o banco de dados estiver em outra máquina) e tente novamente; se o erro continuar, chame o "
    "suporte.";
const std::string kDamaged =
    "O banco de dados está danificado e não pôde ser lido. Não continue trabalhando nele: restaure a cópia de "
    "segurança mais recente e chame o suporte.";

const std::string kUnavailable =
    "A instrução usa um nome, um tipo ou um comando que o banco de dados não tem ou que não pode ser usado agora, "
    "e não foi executada. Confira a instrução e tente novamente; se o erro continuar, chame o suporte.";

std::string Repeat(const std::string& item, const std::string& sep, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? sep : "") + item;
    return out;
}

// ------------------------------------------------------------------ statements the database refuses

// Each refusal is one line: what happened and what to do, then the technical text.
TEST_F(HostTest, SqlSaysInPortugueseWhatIsWrongWithTheStatement) {
    InitDb();
    const std::string numero = "Número inválido! Um texto que não é número foi informado para um campo numérico. "
                               "(ORA-01722: invalid number)";
    struct Case {
        std::string statement;
        std::string line;         // after "Erro: A instrução SQL foi recusada: ", on the embedded file
        std::string serverLine;   // the same on the server (its technical text is its own); "" when it runs there
        std::string serverOut;    // what it prints then
    } cases[] = {
        {"select from dual", kSyntax + " Detalhe técnico: near \"from\": syntax error",
         kSyntax + " Detalhe técnico: ORA-00936: missing expression", ""},
        {"select 1 X from dual where", kSyntax + " Detalhe técnico: incomplete input",
         kSyntax + " Detalhe técnico: syntax error at end of input [42601]", ""},
        // The translator's own syntax errors say what is wrong more closely.
        {"select (1 from dual",
         "Falta fechar um parêntese. Confira os parênteses do comando: cada \"(\" precisa do seu \")\". Detalhe "
         "técnico: ORA-00907: missing right parenthesis",
         "Falta fechar um parêntese. Confira os parênteses do comando: cada \"(\" precisa do seu \")\". Detalhe "
         "técnico: ORA-00907: missing right parenthesis",
         ""},
        // The server takes deeper expressions and sub-selects than the embedded file.
        {"select " + Repeat("1", "+", 1001) + " X from dual",
         kTooComplex + " Detalhe técnico: Expression tree is too large (maximum depth 1000)", "", "X\n1001\n"},
        {"select " + Repeat("(select", " ", 40) + " 1" + Repeat(" from dual)", "", 40) + " X from dual",
         kTooComplex + " Detalhe técnico: parser stack overflow", "", "X\n1\n"},
        // Text in a number column, as the server refuses it.
        {"insert into TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL (ID_MOTIVO_BLOQUEIO_MATERIAL, DESCRICAO, TIPO) "
         "values ('abc','x','B')",
         numero, numero, ""},
        {"update TALVO_MAT.MATERIAL set ESTOQUE_MINIMO = '1,5x' where CODIGO_MATERIAL = 1001", numero, numero, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.statement.substr(0, 60));
        Result r = RunHost({"sql", db_, k.statement});
        if (server_ && k.serverLine.empty()) {
            EXPECT_EQ(r.code, kExitOk) << r.err;
            EXPECT_EQ(r.out, k.serverOut);
            continue;
        }
        EXPECT_EQ(r.code, kExitError);
        EXPECT_EQ(r.err, kRefused + (server_ ? k.serverLine : k.line) + "\n");
    }
    // A number given as text that reads as a number is kept as the number.
    Result r = RunHost({"sql", db_,
                        "insert into TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL (ID_MOTIVO_BLOQUEIO_MATERIAL, DESCRICAO, TIPO) "
                        "values ('123','x','B')"});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    r = RunHost({"sql", db_,
                 "select ID_MOTIVO_BLOQUEIO_MATERIAL + 1 N from TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL where DESCRICAO = 'x'"});
    EXPECT_EQ(r.out, "N\n124\n") << r.err;
    // Every screen still reads the table.
    r = RunHost({"sql", db_, "select count(*) N from TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL where ID_MOTIVO_BLOQUEIO_MATERIAL > 0"});
    EXPECT_EQ(r.code, kExitOk) << r.err;
}

// What the database has not, or cannot do now, reads as the system's
// sentence on either database, the database's own text after it.
TEST_F(HostTest, SqlSaysWhatTheDatabaseHasNotInPortuguese) {
    InitDb();
    for (const char* statement : {"rollback to s", "drop index TALVO_MAT.NAO_EXISTE"}) {
        SCOPED_TRACE(statement);
        Result r = RunHost({"sql", db_, statement});
        EXPECT_EQ(r.code, kExitError);
        EXPECT_EQ(r.err.rfind(kRefused + kUnavailable + " Detalhe técnico: ", 0), 0u) << r.err;
    }
}

// The errors that values meet while a statement runs read in Portuguese on
// either database: the friendly text, then the server's text.
TEST_F(HostTest, SqlSaysErrorsOfValuesInPortuguese) {
    InitDb();
    const std::string date = "Data ou hora inválida! Confira o dia, o mês, o ano e a hora informados e o formato da data.";
    struct Case {
        const char* statement;
        std::string sentence;
    } cases[] = {
        {"select 1 / 0 X from dual",
         "Divisão por zero! Um dos valores usados como divisor é zero. Confira os valores ou o critério informado."},
        {"select to_date('31/02/2026', 'dd/mm/yyyy') X from dual", date},
        {"select to_date('abc', 'dd/mm/yyyy') X from dual", date},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.statement);
        Result r = RunHost({"sql", db_, k.statement});
        EXPECT_EQ(r.code, kExitError);
        EXPECT_EQ(r.err.rfind(kRefused + k.sentence + " (ORA-", 0), 0u) << r.err;
    }
}

// What only SQLite has is refused, changes nothing and creates no file; the
// driver's own side file stays attached.
TEST_F(HostTest, SqlRefusesWhatOnlySqliteHas) {
    QK_EMBEDDED_ONLY("os comandos próprios do SQLite (ATTACH, PRAGMA, VACUUM, load_extension) e o arquivo auxiliar");
    InitDb();
    const std::string other = (dir_ / "outro.db").string();
    const std::string copy = (dir_ / "copia.db").string();
    struct Case {
        std::string statement;
        std::string detail;
    } cases[] = {
        {"ATTACH DATABASE '" + other + "' AS outro", "ORA-00900: invalid SQL statement (ATTACH DATABASE '" + other + "')"},
        {"DETACH DATABASE side", "ORA-00900: invalid SQL statement (DETACH DATABASE side)"},
        {"PRAGMA writable_schema=1", "ORA-00900: invalid SQL statement (PRAGMA writable_schema)"},
        {"PRAGMA journal_mode=DELETE", "ORA-00900: invalid SQL statement (PRAGMA journal_mode)"},
        {"select load_extension('/lib/x86_64-linux-gnu/libm.so.6') X from dual",
         "ORA-00904: \"LOAD_EXTENSION\": invalid identifier"},
        {"VACUUM INTO '" + copy + "'", "ORA-00900: invalid SQL statement (VACUUM)"},
        {"VACUUM", "ORA-00900: invalid SQL statement (VACUUM)"},
        {"ANALYZE", "ORA-00900: invalid SQL statement (ANALYZE)"},
        // SQLite's own tables, table functions and functions.
        {"select NAME from sqlite_master", "ORA-00942: table or view does not exist (SQLITE_MASTER)"},
        {"select count(*) N from side.sqlite_schema", "ORA-00942: table or view does not exist (SQLITE_SCHEMA)"},
        {"select NAME from pragma_table_info('TALVO_MAT__MATERIAL')",
         "ORA-00904: \"PRAGMA_TABLE_INFO\": invalid identifier"},
        {"select sqlite_version() V from dual", "ORA-00904: \"SQLITE_VERSION\": invalid identifier"},
        // SQLite's transaction commands and conflict clauses.
        {"savepoint s", "ORA-00900: invalid SQL statement (SAVEPOINT)"},
        {"release s", "ORA-00900: invalid SQL statement (RELEASE)"},
        {"end", "ORA-00900: invalid SQL statement (END)"},
        {"replace into TALVO_MAT.UNIDADE_MEDIDA select * from TALVO_MAT.UNIDADE_MEDIDA",
         "ORA-00900: invalid SQL statement (REPLACE)"},
        {"insert or replace into TALVO_MAT.UNIDADE_MEDIDA select * from TALVO_MAT.UNIDADE_MEDIDA",
         "ORA-00900: invalid SQL statement (INSERT OR)"},
    };
    const std::string before = ReadFileBytes(db_);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.statement);
        Result r = RunHost({"sql", db_, k.statement});
        EXPECT_EQ(r.code, kExitError);
        EXPECT_EQ(r.err, kRefused + kNotAllowed + " Detalhe técnico: " + k.detail + "\n");
    }
    EXPECT_FALSE(fs::exists(other));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(ReadFileBytes(db_), before);
    Result r = RunHost({"sql", db_, "select NOME from TALVO_MAT.INTEGRACAO_API"});
    EXPECT_EQ(r.out, "NOME\nVelmorinWebhooks\n") << r.err;
}

// What only the server has is refused as well, before the server sees it;
// the session (its settings, temporary tables, search path) stays as it was.
TEST_F(HostTest, SqlRefusesWhatOnlyTheServerHas) {
    if (!server_) GTEST_SKIP() << "sem servidor de testes (QUIRMAK_TEST_PG); no arquivo: SqlRefusesWhatOnlySqliteHas";
    for (const char* statement :
         {"VACUUM", "ANALYZE", "COPY TALVO_MAT.MATERIAL TO STDOUT", "DO $$BEGIN NULL; END$$", "SET search_path = public",
          "DISCARD ALL", "RESET ALL", "SHOW search_path", "LISTEN canal", "NOTIFY canal", "CHECKPOINT",
          "START TRANSACTION", "SAVEPOINT s"}) {
        SCOPED_TRACE(statement);
        const std::string first = std::string(statement).substr(0, std::string(statement).find(' '));
        Result r = RunHost({"sql", db_, statement});
        EXPECT_EQ(r.code, kExitError);
        EXPECT_EQ(r.err, kRefused + kNotAllowed + " Detalhe técnico: ORA-00900: invalid SQL statement (" +
                             qk::UpperCase(first) + ")\n");
    }
    Result r = RunHost({"sql", db_, "select NOME from TALVO_MAT.INTEGRACAO_API"});
    EXPECT_EQ(r.out, "NOME\nVelmorinWebhooks\n") << r.err;
}

// ------------------------------------------------------------------ a disk that fails

// Runs a shell script in a mount namespace of its own with a small memory
// file system at `folder`; 77 when this sandbox cannot.
Result InSmallDisk(const std::string& folder, const std::string& size, const std::string& script) {
    QProcess p;
    const std::string all = "mount -t tmpfs -o size=" + size + " tmpfs \"$1\" || exit 77; H=\"$2\"; D=\"$1\"; " + script;
    p.start("unshare", {"-m", "sh", "-c", QString::fromStdString(all), "sh", QString::fromStdString(folder),
                        QUIRMAK_HOST_EXE});
    p.waitForFinished(120000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

TEST_F(HostTest, ExecutableSaysAFullDiskInPortuguese) {
    if (QProcess::execute("unshare", {"-m", "true"}) != 0) GTEST_SKIP() << "no mount namespace here";
    const std::string folder = (dir_ / "disco").string();
    fs::create_directories(folder);
    // 3 MiB cannot hold the demo database and its log: init-db says so and leaves nothing.
    Result r = InSmallDisk(folder, "3m", "\"$H\" init-db \"$D/demo.db\" 2>&1 >/dev/null | tail -n 1; ls \"$D\"");
    if (r.code == 77) GTEST_SKIP() << "no memory file system here";
    EXPECT_EQ(r.out, "Erro: Não foi possível criar o banco de dados \"" + folder + "/demo.db\": " + kDiskFull +
                         " Detalhe técnico: database or disk is full\n");
    // A database whose disk fills up: a change that does not fit is refused.
    r = InSmallDisk(folder, "4m",
                    "\"$H\" init-db \"$D/demo.db\" >/dev/null 2>&1 || exit 1; "
                    "dd if=/dev/zero of=\"$D/enche\" bs=4k 2>/dev/null; truncate -s -128k \"$D/enche\"; "
                    "exec \"$H\" sql \"$D/demo.db\" \"insert into TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL "
                    "(ID_MOTIVO_BLOQUEIO_MATERIAL, DESCRICAO, TIPO) select 1000 + rownum, rpad(a.NOME, 60, 'x'), 'B' "
                    "from TALVO_MAT.MATERIAL a, TALVO_MAT.MATERIAL b, TALVO_MAT.MATERIAL c, TALVO_MAT.MATERIAL d\"");
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.err, kRefused + kDiskFull + " Detalhe técnico: database or disk is full\n");
}

// A disk that is already full when the database is opened: SQLite cannot
// make the log's index beside the file. The user reads that the disk is full,
// never that the file is not a database of this system, however often he tries.
TEST_F(HostTest, ExecutableOpeningOnAFullDiskSaysTheDiskIsFull) {
    if (QProcess::execute("unshare", {"-m", "true"}) != 0) GTEST_SKIP() << "no mount namespace here";
    const std::string folder = (dir_ / "cheio").string();
    fs::create_directories(folder);
    Result r = InSmallDisk(folder, "4m",
                           "\"$H\" init-db \"$D/demo.db\" >/dev/null 2>&1 || exit 1; "
                           "dd if=/dev/zero of=\"$D/enche\" bs=4k 2>/dev/null; "
                           "\"$H\" sql \"$D/demo.db\" \"select 1 X from dual\"; "
                           "\"$H\" sql \"$D/demo.db\" \"select 1 X from dual\"; "
                           "rm \"$D/enche\"; exec \"$H\" sql \"$D/demo.db\" \"select 1 X from dual\"");
    if (r.code == 77) GTEST_SKIP() << "no memory file system here";
    const std::vector<std::string> lines = SplitLines(r.err);
    ASSERT_EQ(lines.size(), 2u) << r.err;
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("o disco está cheio: libere espaço no disco e tente novamente"), std::string::npos) << line;
        EXPECT_EQ(line.find("não é um banco de dados"), std::string::npos) << line;
    }
    // With room again the database opens as it was.
    EXPECT_EQ(r.code, kExitOk);
    EXPECT_EQ(r.out, "X\n1\n");
}

TEST_F(HostTest, SqlAndInitDbSayADiskErrorInPortuguese) {
    QK_EMBEDDED_ONLY("um disco que falha debaixo do arquivo embutido (a camada de arquivos do SQLite)");
    InitDb();
    FaultyDisk disk;
    disk.Fail(db_ + "-wal", FaultyDisk::Fault::WriteError);
    Result r = RunHost({"sql", db_, "update TALVO_MAT.UNIDADE_MEDIDA set DESCRICAO = DESCRICAO || '.'"});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.err, kRefused + kIoError + " Detalhe técnico: disk I/O error\n");

    const std::string other = (dir_ / "novo.db").string();
    disk.Fail(other, FaultyDisk::Fault::WriteError);
    r = RunHost({"init-db", other});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_NE(r.err.find("Erro: Não foi possível criar o banco de dados \"" + other + "\": " + kIoError +
                         " Detalhe técnico: disk I/O error\n"),
              std::string::npos)
        << r.err;
    disk.Heal();
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().rfind("novo.db", 0), std::string::npos) << e.path();
}

// A copy whose table's first page was overwritten.
void DamageTheTable(const std::string& db, const std::string& table) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, ("select rootpage from sqlite_master where name = '" + table + "'").c_str(), -1, &st,
                       nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int page = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    std::string bytes = ReadFileBytes(db);
    const size_t pageSize = size_t((unsigned char)bytes[16]) << 8 | (unsigned char)bytes[17];
    ASSERT_GT(page, 1);
    bytes.replace(size_t(page - 1) * pageSize, pageSize, std::string(pageSize, '\xEE'));
    WriteFileBytes(db, bytes);
}

TEST_F(HostTest, SqlSaysADamagedDatabaseInPortuguese) {
    QK_EMBEDDED_ONLY("as páginas danificadas do arquivo embutido");
    InitDb();
    DamageTheTable(db_, "TALVO_MAT__MATERIAL");
    Result r = RunHost({"sql", db_, "select * from TALVO_MAT.MATERIAL"});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.err, kRefused + kDamaged + " Detalhe técnico: database disk image is malformed\n");
    // A server routine whose own statement meets the damage says it the same way.
    DamageTheTable(db_, "TALVO__DIREITO_USUARIO");
    r = RunHost({"sql", db_, "select TALVO.PKG_TALVO.GET_NO_INSERT X from dual"});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_EQ(r.err, kRefused + kDamaged + " Detalhe técnico: database disk image is malformed\n");
    // A database whose first page is damaged: the user is told to restore a copy.
    const std::string copy = (dir_ / "copia.db").string();
    for (const char* part : {"", ".side", ".seq"}) fs::copy_file(db_ + part, copy + part);
    std::string bytes = ReadFileBytes(copy);
    bytes.replace(100, 400, std::string(400, '\xEE'));
    WriteFileBytes(copy, bytes);
    r = RunHost({"sql", copy, "select 1 X from dual"});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_NE(r.err.find("restaure a cópia de segurança mais recente"), std::string::npos) << r.err;
    // What the damage does not reach is still read.
    r = RunHost({"sql", db_, "select count(*) N from TALVO_MAT.UNIDADE_MEDIDA"});
    EXPECT_EQ(r.out, "N\n10\n") << r.err;
}

// ------------------------------------------------------------------ print-invoice

// print-invoice tells a refusal as sql does.
TEST_F(HostTest, PrintInvoiceSaysErrorsAsSqlDoes) {
    QK_EMBEDDED_ONLY("um disco que falha debaixo do arquivo embutido (a camada de arquivos do SQLite)");
    InitDb();
    const std::string capture = (dir_ / "nota.txt").string();
    FaultyDisk disk;
    disk.Fail(db_ + "-wal", FaultyDisk::Fault::WriteError);
    Result r = RunHost({"print-invoice", db_, "ex_ImpressaoNotaEntradaFenduvia", "1001", "--capture", capture});
    disk.Heal();
    EXPECT_EQ(r.code, kExitError);
    EXPECT_NE(r.err.find("Erro: " + kIoError + " Detalhe técnico: disk I/O error\n"), std::string::npos) << r.err;
}

TEST_F(HostTest, ExecutablePrintInvoiceOnAReadOnlyMediumSaysItInPortuguese) {
    if (QProcess::execute("unshare", {"-m", "true"}) != 0) GTEST_SKIP() << "no mount namespace here";
    const std::string folder = (dir_ / "ro").string();
    fs::create_directories(folder);
    const std::string db = folder + "/demo.db";
    ASSERT_EQ(RunHost({"init-db", db}).code, kExitOk);
    const std::string script = "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
                               "touch \"$1/escrita\" 2>/dev/null && exit 99; \"$2\" demo-materiais \"$3\" 5; "
                               "exec \"$2\" print-invoice \"$3\" "
                               "ex_ImpressaoNotaEntradaFenduvia 1001 --capture \"$4\"";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start("unshare", {"-m", "sh", "-c", QString::fromStdString(script), "sh", QString::fromStdString(folder),
                        QUIRMAK_HOST_EXE, QString::fromStdString(db),
                        QString::fromStdString((dir_ / "nota.txt").string())});
    p.waitForFinished(60000);
    if (p.exitCode() == 99) GTEST_SKIP() << "the bind mount stayed writable";
    EXPECT_EQ(p.exitCode(), kExitError);
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_NE(err.find("Erro: O banco de dados está aberto somente para leitura: nenhuma alteração pode ser "
                       "gravada. (ORA-16000: database open for read-only access)\n"),
              std::string::npos)
        << err;
    // The demo materials say it in the same words.
    EXPECT_NE(err.find("Erro: Não foi possível gerar os materiais de demonstração: O banco de dados está aberto "
                       "somente para leitura: nenhuma alteração pode ser gravada. (ORA-16000: database open for "
                       "read-only access)\n"),
              std::string::npos)
        << err;
}

// ------------------------------------------------------------------ files that are not ours

struct FileState {
    std::string bytes;
    struct timespec mtime;
};
std::map<std::string, FileState> FolderState(const fs::path& folder) {
    std::map<std::string, FileState> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        struct stat st {};
        ::stat(e.path().c_str(), &st);
        out[e.path().filename().string()] = {ReadFileBytes(e.path().string()), st.st_mtim};
    }
    return out;
}
bool operator==(const FileState& a, const FileState& b) {
    return a.bytes == b.bytes && a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec;
}

// Another program's SQLite file, or an empty file, in the place of any of the
// three files: refused, and not a byte or a time of the folder changes.
TEST_F(HostTest, FilesNotOfThisSystemAreRefusedUntouched) {
    QK_EMBEDDED_ONLY("os três arquivos do banco embutido");
    InitDb();
    const fs::path work = dir_ / "caso";
    auto foreign = [&](const std::string& file) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "create table AGENDA(NOME text); insert into AGENDA values ('ana')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
    };
    auto empty = [](const std::string& file) { std::ofstream{file}; };
    struct Case {
        const char* name;
        const char* replaced;   // which of the three files
        bool foreignFile;       // another program's file, else an empty one
        const char* says;
    } cases[] = {
        {"another program's main file", "", true, "não é um banco de dados TALVO do Quirmak"},
        {"an empty main file", "", false, "está vazio"},
        {"another program's side file", ".side", true, "não é um banco de dados TALVO do Quirmak"},
        {"an empty side file", ".side", false, "está vazio"},
        {"another program's sequence store", ".seq", true, "não é o arquivo de sequências"},
        {"an empty sequence store", ".seq", false, "está vazio"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fs::remove_all(work);
        fs::create_directories(work);
        const std::string db = (work / "demo.db").string();
        for (const char* part : {"", ".side", ".seq"}) {
            if (std::string(part) == k.replaced) {
                if (k.foreignFile) foreign(db + part);
                else empty(db + part);
            } else {
                fs::copy_file(db_ + part, db + part);
            }
        }
        const auto before = FolderState(work);
        Result r = RunHost({"sql", db, "select 1 X from dual"});
        EXPECT_EQ(r.code, kExitError);
        EXPECT_NE(r.err.find(k.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nada foi alterado"), std::string::npos) << r.err;
        const auto after = FolderState(work);
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, state] : before) {
            ASSERT_TRUE(after.count(name)) << name;
            EXPECT_TRUE(after.at(name) == state) << name << " changed";
        }
    }
}

// ------------------------------------------------------------------ init-db

TEST_F(HostTest, InitDbTellsItsStepsOnTheErrorOutput) {
    // The steps of the embedded file's creation (on the server the clone is
    // a demo database already: init-db installs there in one transaction).
    if (!server_) {
        Result r = RunHost({"init-db", db_});
        ASSERT_EQ(r.code, kExitOk) << r.err;
        for (const char* step : {"Criando as tabelas...\n", "Aplicando a etapa 1 de ",
                                 "Gravando os dados de demonstração...\n", "Criando as sequências...\n",
                                 "Colocando os arquivos no lugar...\n"})
            EXPECT_NE(r.err.find(step), std::string::npos) << step << "\n" << r.err;
    }
    Result r = RunHost({"demo-materiais", db_, "25000"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    // 25 000 in batches of 10 000.
    EXPECT_EQ(r.err, "Materiais de demonstração incluídos: 10000 de 25000.\n"
                     "Materiais de demonstração incluídos: 20000 de 25000.\n"
                     "Materiais de demonstração incluídos: 25000 de 25000.\n");
}

// What an init-db killed half-way leaves: the next one removes it and makes
// the database; nothing of it ever stands at the database's own name.
TEST_F(HostTest, ExecutableInitDbKilledHalfWayLeavesNothingInTheWay) {
    QK_EMBEDDED_ONLY("os arquivos temporários da criação (no servidor, o init-db é uma transação só)");
    // The child's error output is a pipe that is already full: its first step
    // line, written after the temporary files exist and before anything moves
    // into place, blocks it until it is killed.
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const std::string filler(4096, 'x');
    while (::write(fds[1], filler.data(), filler.size()) > 0) {
    }
    ::fcntl(fds[1], F_SETFL, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(fds[1], 2);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::execl(QUIRMAK_HOST_EXE, QUIRMAK_HOST_EXE, "init-db", db_.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // Waits for the temporary main file, then kills the child where it stands.
    const std::string temp = db_ + embedded_db::kSufixoCriacao;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(temp) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(fs::exists(temp));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    for (const char* part : {"", ".side", ".seq"}) EXPECT_FALSE(fs::exists(db_ + part)) << part;

    Result r = RunHost({"init-db", db_});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_NE(r.err.find("Removendo o que uma criação interrompida deixou..."), std::string::npos) << r.err;
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".criando"), std::string::npos) << e.path();
    r = RunHost({"sql", db_, "select count(*) N from TALVO_MAT.UNIDADE_MEDIDA"});
    EXPECT_EQ(r.out, "N\n10\n") << r.err;
}

// Killed while moving the files into place: the side file and the sequence
// store stand at the database's name, the main file still at the temporary
// one. They are the interrupted run's, and go; a side file that no creation
// left stays, and init-db refuses to touch it.
TEST_F(HostTest, InitDbRemovesWhatAnInterruptedMoveLeftAndNothingElse) {
    QK_EMBEDDED_ONLY("os arquivos temporários da criação (no servidor, o init-db é uma transação só)");
    const std::string model = (dir_ / "modelo.db").string();
    ASSERT_EQ(RunHost({"init-db", model}).code, kExitOk);
    const std::string temp = db_ + embedded_db::kSufixoCriacao;
    fs::copy_file(model + ".side", db_ + ".side");
    fs::copy_file(model + ".seq", db_ + ".seq");
    fs::copy_file(model, temp);
    WriteFileBytes(temp + ".movendo", "");
    Result r = RunHost({"init-db", db_});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_FALSE(fs::exists(temp + ".movendo"));
    EXPECT_EQ(RunHost({"sql", db_, "select count(*) N from TALVO_MAT.UNIDADE_MEDIDA"}).out, "N\n10\n");

    const std::string other = (dir_ / "outro.db").string();
    WriteFileBytes(other + ".side", "dados de alguém");
    r = RunHost({"init-db", other});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_NE(r.err.find("já existe"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(other + ".side"), "dados de alguém");
}

} // namespace
} // namespace qk::host
