// Creating and opening TALVO databases, and the connection factory.
#include "embedded_db/talvo_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <optional>
#include <regex>
#include <system_error>

#include "embedded_db/demo_logo.h"
#include "embedded_db/embedded_scripts.h"
#include "embedded_db/talvo_server.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/quoting.h"
#include "platform/core/text_lines.h"
#include "platform/db/postgres/server_address.h"
#include "platform/db/sqlite/oracle_errors.h"
#include "platform/db/transaction.h"

namespace qk::embedded_db {
namespace {

namespace fs = std::filesystem;

double g_defaultClockOffset = 0;

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

void RemoveIfExists(const std::string& path) {
    std::error_code ec;
    fs::remove(fs::path(path), ec);
}

// Every file that SQLite may leave for a database at `path`.
void RemoveDatabaseFiles(const std::string& path) {
    for (const char* base : {"", ".side", ".seq"})
        for (const char* extra : {"", "-wal", "-shm", "-journal"}) RemoveIfExists(path + base + extra);
}

// Why SQLite could not use a file, in the user's words (SQLite's own text when
// the code tells nothing more).
std::string Motivo(int code, const std::string& texto) {
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return "o arquivo está danificado ou não é um banco de dados";
    case SQLITE_CANTOPEN:
        return "o arquivo não pôde ser aberto";
    case SQLITE_READONLY:
        return "o arquivo é somente leitura";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "sem permissão de acesso ao arquivo";
    case SQLITE_IOERR:
        return "erro de leitura ou gravação no disco";
    case SQLITE_FULL:
        return "o disco está cheio: libere espaço no disco e tente novamente";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "o arquivo está em uso por outro programa";
    default:
        return texto;
    }
}
std::string Motivo(const std::exception& e) {
    if (auto* d = dynamic_cast<const EDatabaseError*>(&e)) return Motivo(d->ErrorCode(), d->what());
    return e.what();
}

// A file that SQLite could not read (`code`, `texto` its error), refused
// before anything was written. Only what SQLite found in the file says what
// the file is; a full or failing disk, or a file in use, says nothing of it.
EDatabaseError NaoLido(const std::string& file, int code, const std::string& texto) {
    const std::string motivo = Motivo(code, texto);
    if ((code & 0xFF) == SQLITE_NOTADB || (code & 0xFF) == SQLITE_CORRUPT)
        return EDatabaseError("O arquivo " + Quoted(file) + " não é um banco de dados TALVO do Quirmak (" + motivo +
                                  "; nada foi alterado). Se é o banco de dados do sistema, restaure a cópia de "
                                  "segurança mais recente e chame o suporte.",
                              code);
    return EDatabaseError("O arquivo " + Quoted(file) + " do banco de dados não pôde ser lido: " + motivo +
                              " (nada foi alterado).",
                          code);
}

// Refuses, naming it, a file that is a folder, is empty or whose first bytes
// are not an SQLite database's.
void CheckFile(const std::string& file, const std::string& database) {
    std::error_code ec;
    if (fs::is_directory(fs::path(file), ec)) {
        if (file == database)
            throw EDatabaseError("O caminho " + Quoted(file) + " é uma pasta, não um arquivo de banco de dados.");
        throw EDatabaseError("O arquivo auxiliar " + Quoted(file) + " do banco de dados " + Quoted(database) +
                             " é uma pasta, não um arquivo.");
    }
    std::ifstream in(file, std::ios::binary);
    char head[16] = {};
    in.read(head, sizeof head);
    const std::streamsize n = in.gcount();
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    if (!in.is_open() && !in.eof())
        throw EDatabaseError("O arquivo " + Quoted(file) + " do banco de dados não pôde ser lido.");
    if (n == 0) {
        // SQLite would take it for a new database and write one into it.
        if (file == database)
            throw EDatabaseError("O arquivo " + Quoted(file) +
                                 " está vazio: não é um banco de dados TALVO do Quirmak (nada foi alterado).");
        throw EDatabaseError("O arquivo auxiliar " + Quoted(file) + " do banco de dados " + Quoted(database) +
                             " está vazio (nada foi alterado).");
    }
    if (n < 16 || std::memcmp(head, kMagic, 16) != 0) {
        if (file == database)
            throw EDatabaseError("O arquivo " + Quoted(file) +
                                 " está danificado ou não é um banco de dados (nada foi alterado).");
        throw EDatabaseError("O arquivo auxiliar " + Quoted(file) + " do banco de dados " + Quoted(database) +
                             " está danificado ou não é um banco de dados (nada foi alterado).");
    }
}

// Whether the database's files or their folder cannot be written.
bool ReadOnlyPlace(const std::string& path) {
    std::error_code ec;
    fs::path folder = fs::absolute(fs::path(path), ec).parent_path();
    for (const std::string& f : {path, path + ".side", path + ".seq", folder.string()})
        if (::access(f.c_str(), W_OK) != 0) return true;
    return false;
}

// The schema version recorded in `table` of the attached database `schema`;
// nullopt when the table is missing or empty.
std::optional<int64_t> ReadVersion(sqlite3* db, const std::string& schema, const std::string& table) {
    auto fail = [&](const std::string& what) -> std::optional<int64_t> {
        throw EDatabaseError(what + ": " + sqlite3_errmsg(db), db::sqlite::SqliteErrorCode(db));
    };
    const std::string probe = "SELECT count(*) FROM " + schema + ".sqlite_master WHERE type = 'table' AND name = ?1";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, probe.c_str(), -1, &st, nullptr) != SQLITE_OK) return fail("schema");
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    bool present = rc == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return fail("schema");
    if (!present) return std::nullopt;

    const std::string read = "SELECT max(VERSAO) FROM " + schema + "." + table;
    if (sqlite3_prepare_v2(db, read.c_str(), -1, &st, nullptr) != SQLITE_OK) return fail("versão");
    rc = sqlite3_step(st);
    std::optional<int64_t> v;
    if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return fail("versão");
    return v;
}

// The file's schema version, when this program can use it (kSchemaVersion,
// or an earlier one that the steps bring up to date).
int64_t CheckVersion(sqlite3* db, const std::string& file, const std::string& schema, const std::string& table) {
    std::optional<int64_t> v;
    try {
        v = ReadVersion(db, schema, table);
    } catch (const EDatabaseError& e) {
        throw NaoLido(file, e.ErrorCode(), e.what());
    }
    if (!v)
        throw EDatabaseError("O arquivo " + Quoted(file) +
                             " não é um banco de dados TALVO do Quirmak: versão do esquema do arquivo: nenhuma; "
                             "versão esperada: " +
                             std::to_string(kSchemaVersion) + ".");
    if (*v > kSchemaVersion || *v < kBaseSchemaVersion)
        throw EDatabaseError("O banco de dados " + Quoted(file) + " está na versão " + std::to_string(*v) +
                             " do esquema, mas este programa usa a versão " + std::to_string(kSchemaVersion) +
                             ". Crie um banco novo ou use a versão do programa que corresponde ao arquivo.");
    return *v;
}

// A connection that reads `file` and cannot change it: no journal mode
// switched, no table created, no header written. A file in WAL mode without
// its log is read as unchanging, so that no log or index is made beside
// another program's file; so is a file on a read-only medium.
struct ReadingHandle {
    sqlite3* db = nullptr;
    ~ReadingHandle() { sqlite3_close_v2(db); }
};
void OpenForReading(const std::string& file, ReadingHandle& h) {
    std::ifstream in(file, std::ios::binary);
    char head[20] = {};
    in.read(head, sizeof head);
    const bool wal = in.gcount() == sizeof head && head[18] == 2;
    auto open = [&](bool immutable) {
        sqlite3_close_v2(h.db);
        h.db = nullptr;
        const std::string name = immutable ? db::sqlite::ImmutableFileUri(file) : file;
        int rc = sqlite3_open_v2(name.c_str(), &h.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(h.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        return rc;
    };
    int rc = open(wal && !Exists(file + "-wal"));
    const int code = rc & 0xFF;
    if (code == SQLITE_CANTOPEN || code == SQLITE_READONLY) rc = open(true);
    if (rc != SQLITE_OK) {
        const int extended = h.db ? db::sqlite::SqliteErrorCode(h.db) : rc;
        throw NaoLido(file, extended, h.db ? sqlite3_errmsg(h.db) : sqlite3_errstr(rc));
    }
}

// Refuses, before anything can write to them, files that are not the three
// parts of a TALVO database.
void CheckPartsUnchanged(const std::string& path) {
    auto check = [](const std::string& file, const char* table) {
        ReadingHandle h;
        OpenForReading(file, h);
        try {
            CheckVersion(h.db, file, "main", table);
        } catch (const EDatabaseError& e) {
            std::string text = e.what();
            if (text.find("nada foi alterado") != std::string::npos) throw;
            if (!text.empty() && text.back() == '.') text.pop_back();
            throw EDatabaseError(text + " (nada foi alterado).", e.ErrorCode());
        }
    };
    check(path, "TALVO__QUIRMAK_SCHEMA");
    check(path + ".side", "TALVO__QUIRMAK_SCHEMA_SIDE");
    ReadingHandle h;
    OpenForReading(path + ".seq", h);
    sqlite3_stmt* st = nullptr;
    const bool ok = sqlite3_prepare_v2(h.db, "SELECT NAME, LAST_VALUE, INCREMENT_BY FROM SEQUENCES LIMIT 1", -1, &st,
                                       nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    if (!ok)
        throw EDatabaseError("O arquivo auxiliar " + Quoted(path + ".seq") + " do banco de dados " + Quoted(path) +
                             " não é o arquivo de sequências de um banco de dados TALVO do Quirmak (nada foi "
                             "alterado).");
}

void RecordVersion(db::sqlite::SqliteConnection& c, int version = kSchemaVersion) {
    c.Execute("INSERT INTO TALVO.QUIRMAK_SCHEMA (VERSAO, CRIADO_EM) VALUES (:VERSAO, SYSDATE)",
              {{"VERSAO", Variant(int64_t(version))}});
    c.ExecNative("INSERT INTO side.TALVO__QUIRMAK_SCHEMA_SIDE (VERSAO) VALUES (" + std::to_string(version) + ")");
}

std::vector<std::string> SplitStatements(std::string_view script);

// The steps up to `version`.
std::vector<SchemaStep> StepsUpTo(int version) {
    std::vector<SchemaStep> steps = SchemaSteps();
    std::erase_if(steps, [&](const SchemaStep& s) { return s.version > version; });
    return steps;
}

// Creates the sequences of the steps up to `version` that the sequence store
// lacks. The store commits at once and apart from the schema, so this runs
// after the schema's transaction, and again at every opening: a sequence that
// an interrupted upgrade did not create is created the next time.
void CreateMissingSequences(db::sqlite::SqliteConnection& c, int version) {
    static const std::regex name(R"(^\s*CREATE\s+SEQUENCE\s+([A-Za-z0-9_.$#]+))", std::regex::icase);
    for (size_t i = 0; !scripts::k_sequences[i].empty(); ++i) {
        if (scripts::k_sequences_versions[i] > version) continue;
        for (const std::string& stmt : SplitStatements(scripts::k_sequences[i])) {
            std::smatch m;
            if (!std::regex_search(stmt, m, name))
                throw EDatabaseError("Instrução de sequência inválida no esquema: " + stmt);
            if (!c.SequenceExists(m[1].str())) c.Execute(stmt, {});
        }
    }
}

// Brings a database of version `from` up to date, all or nothing.
void Upgrade(db::sqlite::SqliteConnection& c, const std::string& path, int64_t from) {
    auto falha = [&](const std::string& motivo) {
        return EDatabaseError("Não foi possível atualizar o banco de dados " + Quoted(path) + " da versão " +
                              std::to_string(from) + " para a versão " + std::to_string(kSchemaVersion) +
                              " do esquema: " + motivo + " (nada foi alterado).");
    };
    if (sqlite3_db_readonly(c.Handle(), "main") == 1 || sqlite3_db_readonly(c.Handle(), "side") == 1)
        throw falha("o arquivo é somente leitura");
    try {
        db::Transaction t(c, "QK_ESQUEMA");
        ApplySchemaSteps(c, int(from), SchemaSteps());
        RecordVersion(c);
        t.Commit();
    } catch (const std::exception& e) {
        throw falha(Motivo(e));
    }
}

// Splits a script of plain Oracle statements (no PL/SQL bodies) at ";" and drops
// comment lines.
std::vector<std::string> SplitStatements(std::string_view script) {
    std::vector<std::string> out;
    std::string cur;
    size_t pos = 0;
    while (pos < script.size()) {
        size_t nl = script.find('\n', pos);
        std::string_view line = script.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? script.size() : nl + 1;
        std::string t = Trim(line);
        if (t.rfind("--", 0) == 0) continue;
        cur += std::string(line) + "\n";
        size_t semi;
        while ((semi = cur.find(';')) != std::string::npos) {
            std::string stmt = Trim(cur.substr(0, semi));
            if (!stmt.empty()) out.push_back(stmt);
            cur.erase(0, semi + 1);
        }
    }
    if (!Trim(cur).empty()) out.push_back(Trim(cur));
    return out;
}

// Reads the "NAME=value" list of BDE connection parameters.
std::optional<std::string> Param(const std::vector<std::string>& params, const std::string& name) {
    for (const auto& line : params) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (SameText(Trim(line.substr(0, eq)), name)) return line.substr(eq + 1);
    }
    return std::nullopt;
}

// Writes the schema up to `version`, the version rows and the sequences; the
// demo data (written for the whole schema) only on a database of the current version.
void Populate(db::sqlite::SqliteConnection& c, int version = kSchemaVersion, const Progress& progress = {}) {
    auto tell = [&](const std::string& step) {
        if (progress) progress(step);
    };
    if (!ServerRoutinesInstalledOn(c)) InstallServerRoutinesOn(c);
    {
        db::Transaction t(c, "QK_ESQUEMA");
        // A new database takes the same steps as one brought up to date.
        tell("Criando as tabelas...");
        for (const std::string_view* s = scripts::k_main; !s->empty(); ++s) c.ExecNative(std::string(*s));
        for (const std::string_view* s = scripts::k_side; !s->empty(); ++s) c.ExecNative(std::string(*s));
        const std::vector<SchemaStep> steps = StepsUpTo(version);
        for (size_t i = 0; i < steps.size(); ++i) {
            tell("Aplicando a etapa " + std::to_string(i + 1) + " de " + std::to_string(steps.size()) +
                 " do esquema...");
            c.ExecNative(std::string(steps[i].script));
        }
        tell("Gravando as regras das colunas...");
        db::sqlite::InstallColumnRules(c);
        if (version == kSchemaVersion) {
            tell("Gravando os dados de demonstração...");
            for (const std::string_view* s = scripts::k_demo; !s->empty(); ++s) c.ExecNative(std::string(*s));
            Blob logo{DemoLogoPng()};
            c.Execute("UPDATE TALVO_FIS.EMPRESA SET LOGOTIPO = :LOGO WHERE CODIGO_EMPRESA = :EMPRESA",
                      {{"LOGO", Variant(std::move(logo))}, {"EMPRESA", Variant(int64_t(kDemoCompany))}});
        }
        RecordVersion(c, version);
        t.Commit();
    }
    tell("Criando as sequências...");
    CreateMissingSequences(c, version);
}

} // namespace

std::vector<SchemaStep> SchemaSteps() {
    std::vector<SchemaStep> steps;
    for (size_t i = 0; !scripts::k_step[i].empty(); ++i) steps.push_back({scripts::k_step_versions[i], scripts::k_step[i]});
    return steps;
}

void ApplySchemaSteps(db::sqlite::SqliteConnection& connection, int from, const std::vector<SchemaStep>& steps) {
    for (const SchemaStep& step : steps)
        if (step.version > from) connection.ExecNative(std::string(step.script));
    db::sqlite::InstallColumnRules(connection);
}

void SetDefaultServerClockOffset(double days) { g_defaultClockOffset = days; }
double DefaultServerClockOffset() { return g_defaultClockOffset; }

namespace {

// The lock of a creation of `path`: held while it runs, let go by the system
// when the process ends however it ends.
class CreationLock {
public:
    CreationLock(const std::string& path, const std::string& file) : file_(file) {
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            throw Exception("Não foi possível criar o banco de dados " + Quoted(path) +
                            ": a pasta não existe ou não pode ser gravada (nada foi alterado).");
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
            throw Exception("Outro programa está criando o banco de dados " + Quoted(path) +
                            "; aguarde que termine (nada foi alterado).");
        }
    }
    ~CreationLock() {
        if (fd_ < 0) return;
        ::unlink(file_.c_str());
        ::close(fd_);
    }
    CreationLock(const CreationLock&) = delete;
    CreationLock& operator=(const CreationLock&) = delete;

private:
    std::string file_;
    int fd_ = -1;
};

// Moves `from` to `to`, never over a file that exists there.
void MoveInto(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST)
        throw Exception("O arquivo " + Quoted(to) + " já existe; o banco de dados de demonstração não foi criado.");
    // A file system that cannot refuse to replace: a hard link does.
    if ((errno == EINVAL || errno == ENOSYS) && ::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return;
    }
    throw Exception("Não foi possível mover " + Quoted(from) + " para " + Quoted(to) + ": " + std::strerror(errno) + ".");
}

// Makes the renames in `folder` last through a power failure.
void SyncFolder(const std::string& path) {
    std::error_code ec;
    fs::path folder = fs::absolute(fs::path(path), ec).parent_path();
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void CreateDatabase(const std::string& path, int version, const Progress& progress) {
    if (path.empty()) throw Exception("Informe o arquivo do banco de dados a criar.");
    auto tell = [&](const std::string& step) {
        if (progress) progress(step);
    };
    const std::string temp = path + kSufixoCriacao;
    // Stands while the files move into place: the side file and sequence
    // store at `path` beside no main file are then this creation's.
    const std::string moving = temp + ".movendo";
    CreationLock lock(path, temp + ".lock");

    // What an interrupted creation left.
    auto removeOurs = [&] {
        if (Exists(moving) && !Exists(path))
            for (const char* part : {".side", ".seq"})
                for (const char* extra : {"", "-wal", "-shm", "-journal"}) RemoveIfExists(path + part + extra);
        RemoveDatabaseFiles(temp);
        RemoveIfExists(moving);
    };
    if (Exists(temp) || Exists(temp + ".side") || Exists(temp + ".seq") || Exists(moving)) {
        tell("Removendo o que uma criação interrompida deixou...");
        removeOurs();
    }
    for (const std::string& f : {path, path + ".side", path + ".seq"})
        if (Exists(f))
            throw Exception("O arquivo " + Quoted(f) +
                            " já existe; o banco de dados de demonstração não foi criado (nada foi alterado).");

    InstallServerRoutines();
    try {
        {
            auto c = db::sqlite::SqliteConnection::Open(temp);
            Populate(*c, version, progress);
            // The logs folded into the files now, where a full disk can still say so.
            c->ExecNative("PRAGMA main.wal_checkpoint(TRUNCATE); PRAGMA side.wal_checkpoint(TRUNCATE)");
        }
        // Closed: the logs are folded into the files and gone.
        for (const std::string& f : {temp, temp + ".side", temp + ".seq"}) {
            if (Exists(f + "-wal")) throw Exception("o registro de transações " + Quoted(f + "-wal") + " ficou aberto");
            RemoveIfExists(f + "-shm");
        }
        tell("Colocando os arquivos no lugar...");
        for (const std::string& f : {path, path + ".side", path + ".seq"})
            if (Exists(f)) throw Exception("o arquivo " + Quoted(f) + " apareceu enquanto o banco de dados era criado");
        WriteFileBytes(moving, "");
        SyncFolder(path);
        MoveInto(temp + ".side", path + ".side");
        MoveInto(temp + ".seq", path + ".seq");
        MoveInto(temp, path);
        SyncFolder(path);
        RemoveIfExists(moving);
    } catch (const std::exception& e) {
        removeOurs();
        throw Exception("Não foi possível criar o banco de dados " + Quoted(path) + ": " + e.what());
    }
}
} // namespace

void CreateDemoDatabase(const std::string& path, const Progress& progress) {
    CreateDatabase(path, kSchemaVersion, progress);
}

void CreateDatabaseOfVersion(const std::string& path, int version) {
    if (version < kBaseSchemaVersion || version > kSchemaVersion)
        throw Exception("Versão do esquema fora da faixa: " + std::to_string(version) + ".");
    CreateDatabase(path, version, {});
}

std::unique_ptr<db::sqlite::SqliteConnection> OpenDemoDatabaseInMemory() {
    InstallServerRoutines();
    auto c = db::sqlite::SqliteConnection::Open(":memory:");
    Populate(*c);
    c->SetServerClockOffset(g_defaultClockOffset);
    return c;
}

std::unique_ptr<db::sqlite::SqliteConnection> OpenTalvoDatabase(const std::string& path) {
    if (path.empty()) throw EDatabaseError("Arquivo do banco de dados não informado.");
    if (!Exists(path)) throw EDatabaseError("Banco de dados não encontrado: " + Quoted(path) + ".");
    CheckFile(path, path);
    const std::string side = path + ".side";
    if (!Exists(side))
        throw EDatabaseError("O arquivo auxiliar " + Quoted(side) + " do banco de dados " + Quoted(path) +
                             " não foi encontrado.");
    CheckFile(side, path);

    // Without its sequence store a database would number from 1 again.
    const std::string seq = path + ".seq";
    if (!Exists(seq))
        throw EDatabaseError("O arquivo auxiliar " + Quoted(seq) + " do banco de dados " + Quoted(path) +
                             " não foi encontrado.");
    CheckFile(seq, path);

    CheckPartsUnchanged(path);

    InstallServerRoutines();
    std::unique_ptr<db::sqlite::SqliteConnection> c;
    try {
        try {
            c = db::sqlite::SqliteConnection::Open(path);
        } catch (const EDatabaseError& e) {
            // A database that cannot be written (a read-only medium or folder)
            // is still read: opened as unchanging, every write is refused.
            const int code = e.ErrorCode() & 0xFF;
            if ((code != SQLITE_CANTOPEN && code != SQLITE_READONLY) || !ReadOnlyPlace(path)) throw;
            db::sqlite::SqliteOpenOptions options;
            options.immutable = true;
            c = db::sqlite::SqliteConnection::Open(path, options);
        }
    } catch (const std::exception& e) {
        throw EDatabaseError("Não foi possível abrir o banco de dados " + Quoted(path) + ": " + Motivo(e) + ".");
    }
    const int64_t version = CheckVersion(c->Handle(), path, "main", "TALVO__QUIRMAK_SCHEMA");
    const int64_t sideVersion = CheckVersion(c->Handle(), side, "side", "TALVO__QUIRMAK_SCHEMA_SIDE");
    if (sideVersion != version)
        throw EDatabaseError("O arquivo auxiliar " + Quoted(side) + " está na versão " + std::to_string(sideVersion) +
                             " do esquema, mas o banco de dados " + Quoted(path) + " está na versão " +
                             std::to_string(version) + ".");
    if (version < kSchemaVersion) Upgrade(*c, path, version);
    if (sqlite3_db_readonly(c->Handle(), "main") != 1) CreateMissingSequences(*c, kSchemaVersion);
    if (!ServerRoutinesInstalledOn(*c)) InstallServerRoutinesOn(*c);
    c->SetServerClockOffset(g_defaultClockOffset);
    return c;
}

void GravaDireitos(db::Connection& connection, const std::string& usuario, int programa,
                   std::optional<int> noInsert, std::optional<int> noUpdate, std::optional<int> noDelete) {
    auto v = [](const std::optional<int>& x) { return x ? Variant(int64_t(*x)) : Variant(); };
    const db::ParamValues key = {{"USUARIO", Variant(UpperCase(usuario))}, {"PROGRAMA", Variant(int64_t(programa))}};
    connection.Execute("DELETE FROM TALVO.DIREITO_USUARIO WHERE USUARIO = :USUARIO AND CODIGO_PROGRAMA = :PROGRAMA",
                       key);
    db::ParamValues row = key;
    row.push_back({"NO_INSERT", v(noInsert)});
    row.push_back({"NO_UPDATE", v(noUpdate)});
    row.push_back({"NO_DELETE", v(noDelete)});
    connection.Execute(
        "INSERT INTO TALVO.DIREITO_USUARIO (USUARIO, CODIGO_PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) "
        "VALUES (:USUARIO, :PROGRAMA, :NO_INSERT, :NO_UPDATE, :NO_DELETE)",
        row);
}

namespace {
SettingReader g_setting;
} // namespace

std::unique_ptr<db::Connection> OpenTalvoConnection(const std::string& serverName, const std::string& password) {
    const std::string nome = Trim(serverName);
    if (db::postgres::IsServerAddress(nome)) return OpenTalvoServerDatabase(nome, password, g_setting);
    return OpenTalvoDatabase(nome);
}

void InstallConnectionFactory(SettingReader setting) {
    if (setting) g_setting = std::move(setting);
    db::SetConnectionFactory([](const std::vector<std::string>& params,
                                const std::string& password) -> std::unique_ptr<db::Connection> {
        auto server = Param(params, "SERVER NAME");
        if (!server || Trim(*server).empty())
            throw EDatabaseError("Parâmetro \"SERVER NAME\" não informado: não há banco de dados para abrir.");
        auto c = OpenTalvoConnection(Trim(*server), password);
        if (auto user = Param(params, "USER NAME"); user && !Trim(*user).empty())
            c->Session().user = UpperCase(Trim(*user));
        return c;
    });
}

} // namespace qk::embedded_db
