// Opening and installing the TALVO database on a PostgreSQL server.
#include "embedded_db/talvo_server.h"

#include "embedded_db/server_database.h"
#include "embedded_db/talvo_database.h"
#include "platform/core/errors.h"
#include "platform/core/install_layout.h"
#include "platform/core/quoting.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/translator/qk_compat.h"
#include "platform/db/translator/oracle_translator.h"
#include "platform/db/transaction.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace qk::embedded_db {
namespace {

db::postgres::PostgresOptions Opcoes(const std::string& password, const SettingReader& setting) {
    db::postgres::PostgresOptions o = setting ? db::postgres::PostgresOptionsFromSettings(setting) : db::postgres::PostgresOptions{};
    o.password = password;
    return o;
}

// What the check below raises: a mark the server cannot write by accident,
// then the object that makes the database not new.
constexpr const char* kSemOrafce = "QK_INIT_SEM_ORAFCE";
constexpr const char* kComTalvo = "QK_INIT_COM_TALVO";
constexpr const char* kNaoVazio = "QK_INIT_NAO_VAZIO:";

// Schemas other than the system's and public, and relations, routines and
// types in public, that no extension brought. The first one found is named.
const char* const kVerifica = R"SQL(
DO $qk$
DECLARE
  objeto text;
BEGIN
  IF EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = 'talvo') THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-20001: QK_INIT_COM_TALVO';
  END IF;
  SELECT o INTO objeto FROM (
    SELECT 'o esquema ' || n.nspname AS o FROM pg_namespace n
     WHERE n.nspname NOT IN ('public', 'information_schema') AND n.nspname !~ '^pg_'
       AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_namespace'::regclass
                          AND d.objid = n.oid AND d.deptype = 'e')
    UNION ALL
    SELECT 'o objeto public.' || c.relname FROM pg_class c
     WHERE c.relnamespace = 'public'::regnamespace
       AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass
                          AND d.objid = c.oid AND d.deptype = 'e')
    UNION ALL
    SELECT 'a função public.' || p.proname FROM pg_proc p
     WHERE p.pronamespace = 'public'::regnamespace
       AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass
                          AND d.objid = p.oid AND d.deptype = 'e')
    UNION ALL
    SELECT 'o tipo public.' || t.typname FROM pg_type t
     WHERE t.typnamespace = 'public'::regnamespace AND t.typrelid = 0 AND t.typelem = 0
       AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_type'::regclass
                          AND d.objid = t.oid AND d.deptype = 'e')
  ) x ORDER BY o LIMIT 1;
  IF objeto IS NOT NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-20001: QK_INIT_NAO_VAZIO:' || objeto;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'orafce') THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-20001: QK_INIT_SEM_ORAFCE';
  END IF;
END
$qk$
)SQL";

// The administrator's script, where an installation keeps it; a program run
// from its build has it only in the sources.
std::string ScriptDoAdministrador() {
    constexpr const char* kScript = "admin_00_superuser.sql";
    const std::filesystem::path instalado = InstalledDataDir(ExecutableDir()) / kScript;
    std::error_code erro;
    if (std::filesystem::is_regular_file(instalado, erro)) return instalado.string();
    return std::string(kScript) + ", da pasta share/quirmak da instalação do Quirmak ou de embedded_db/sql/postgres "
                                  "no código-fonte";
}

// What the administrator runs in the database, as a superuser: the whole
// script, not orafce alone (the script also makes the role TALVO_USER that the
// libraries enable, and takes from the program's role the rights it must not have).
std::string OQueOAdministradorExecuta() {
    return "execute, como superusuário conectado a esse banco (psql -d BANCO -f …), o script do administrador " +
           ScriptDoAdministrador() + ", que cria a extensão orafce (CREATE EXTENSION orafce; pacote "
           "postgresql-15-orafce) e o papel talvo_user";
}

std::string Administrador() {
    return "Peça ao administrador do servidor que crie um banco de dados vazio (CREATE DATABASE …) e nele " +
           OQueOAdministradorExecuta() + "; depois rode o init-db nesse banco.";
}

// Once per process: every server connection gets the session tables (which
// InstallServerRoutines names to the translator) and keeps the session's
// settings across rollbacks.
void InstalaSessaoDoServidor() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const std::string& nome : ServerSessionSettings()) db::postgres::PostgresConnection::DeclareSessionSetting(nome);
        db::postgres::PostgresConnection::AddOpenHook(
            [](db::postgres::PostgresConnection& c) { c.ExecNative(std::string(ServerSessionScript())); });
    });
}

// Runs `trabalho` in one transaction of `c`: all of it or nothing.
void NumaTransacao(db::postgres::PostgresConnection& c, const std::function<void(const ServerSqlRunner&)>& trabalho) {
    db::Transaction t(c, "QK_ESQUEMA");
    trabalho([&c](const std::string& sql) { c.ExecNative(sql); });
    t.Commit();
}

} // namespace

void CheckNewServerDatabase(db::postgres::PostgresConnection& c) {
    try {
        c.ExecNative(kVerifica);
    } catch (const EDatabaseError& e) {
        const std::string texto = e.what();
        const std::string banco = "O banco de dados " + Quoted(c.Describe());
        if (texto.find(kComTalvo) != std::string::npos)
            throw Exception(banco + " já tem o Quirmak instalado; o init-db instala o Quirmak somente em um banco "
                                    "novo (nada foi alterado). Para usá-lo, abra-o com os outros comandos.");
        if (size_t at = texto.find(kNaoVazio); at != std::string::npos)
            throw Exception(banco + " não está vazio (tem " + texto.substr(at + std::string(kNaoVazio).size()) +
                            "); o init-db instala o Quirmak somente em um banco novo (nada foi alterado). " +
                            Administrador());
        if (texto.find(kSemOrafce) != std::string::npos)
            throw Exception(banco + " não tem a extensão orafce, de que o Quirmak precisa no servidor (nada foi "
                                    "alterado). Peça ao administrador do servidor que " + OQueOAdministradorExecuta() +
                            ". Depois rode o init-db de novo.");
        throw;
    }
}

void InstallTalvoServerDatabase(const std::string& address, const std::string& password, const SettingReader& setting) {
    InstallServerRoutines();
    InstalaSessaoDoServidor();
    auto c = db::postgres::PostgresConnection::Open(address, Opcoes(password, setting));
    CheckNewServerDatabase(*c);
    try {
        NumaTransacao(*c, [](const ServerSqlRunner& run) { InstallServerDatabase(run, db::translator::QkCompatSql(), true); });
    } catch (const std::exception& e) {
        throw Exception("Não foi possível instalar o Quirmak no banco de dados " + Quoted(c->Describe()) + ": " +
                        e.what() + " (nada foi alterado).");
    }
}

std::unique_ptr<db::Connection> OpenTalvoServerDatabase(const std::string& address, const std::string& password,
                                                        const SettingReader& setting) {
    InstallServerRoutines();
    InstalaSessaoDoServidor();
    auto c = db::postgres::PostgresConnection::Open(address, Opcoes(password, setting));
    const std::string banco = "O banco de dados " + Quoted(c->Describe());
    std::optional<int64_t> versao;
    try {
        auto cur = c->Query("SELECT MAX(VERSAO) FROM TALVO.QUIRMAK_SCHEMA", {});
        if (cur->Next() && !cur->Value(0).IsNull()) versao = int64_t(cur->Value(0).AsFloat());
    } catch (const EDatabaseError& e) {
        if (std::string(e.what()).find("ORA-00942") == std::string::npos) throw;
    }
    if (!versao)
        throw EDatabaseError(banco + " não tem o Quirmak instalado. Instale-o com: quirmak-host init-db " +
                             c->Describe() + " (num banco novo, onde o administrador criou a extensão orafce).");
    if (*versao > kSchemaVersion || *versao < kBaseSchemaVersion)
        throw EDatabaseError(banco + " está na versão " + std::to_string(*versao) +
                             " do esquema, mas este programa usa a versão " + std::to_string(kSchemaVersion) +
                             ". Use a versão do programa que corresponde ao banco.");
    // A database of an earlier version is brought up to date, all or nothing,
    // as the embedded file is.
    if (*versao < kSchemaVersion) {
        const int de = int(*versao);
        try {
            NumaTransacao(*c, [de](const ServerSqlRunner& run) { UpgradeServerDatabase(run, de); });
        } catch (const std::exception& e) {
            throw EDatabaseError("Não foi possível atualizar o banco de dados " + Quoted(c->Describe()) +
                                 " da versão " + std::to_string(de) + " para a versão " +
                                 std::to_string(kSchemaVersion) + " do esquema: " + e.what() + " (nada foi alterado).");
        }
    }
    c->SetServerClockOffset(DefaultServerClockOffset());
    return c;
}

} // namespace qk::embedded_db
