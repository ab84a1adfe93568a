// Building and upgrading the TALVO database on a PostgreSQL server.
#include "embedded_db/server_database.h"

#include "embedded_db/demo_logo.h"
#include "embedded_db/server_scripts.h"
#include "embedded_db/talvo_database.h"
#include "platform/core/errors.h"

namespace qk::embedded_db {
namespace {

namespace s = server_scripts;

// Each script list ends with an empty view instead of carrying a length, so an empty script in the
// middle would hide those after it.
void RunAll(const ServerSqlRunner& run, const std::string_view* scripts) {
    for (const std::string_view* p = scripts; !p->empty(); ++p) run(std::string(*p));
}

// The sequences that the steps after `from` up to `to` bring.
void RunSequences(const ServerSqlRunner& run, int from, int to) {
    // Entry i of the version list belongs to entry i of the sequences, so the two must stay
    // aligned. The range leaves out `from` and includes `to`.
    for (size_t i = 0; !s::k_sequences[i].empty(); ++i)
        if (s::k_sequences_versions[i] > from && s::k_sequences_versions[i] <= to) run(std::string(s::k_sequences[i]));
}

// The steps after `from` up to `to`, each followed by its sequences.
void RunSteps(const ServerSqlRunner& run, int from, int to) {
    for (const ServerStep& step : ServerSchemaSteps()) {
        if (step.version <= from || step.version > to) continue;
        run(std::string(step.script));
        // The range (version - 1, version] picks just this step's sequences, so they exist before
        // the next step runs. Two steps with one version would run them twice.
        RunSequences(run, step.version - 1, step.version);
    }
}

// Writes the version to both the main and the side table. QK.SYSDATE has to exist by then.
void RecordVersion(const ServerSqlRunner& run, int version = kSchemaVersion) {
    const std::string v = std::to_string(version);
    run("INSERT INTO TALVO.QUIRMAK_SCHEMA (VERSAO, CRIADO_EM) VALUES (" + v + ", QK.SYSDATE());\n"
        "INSERT INTO TALVO.QUIRMAK_SCHEMA_SIDE (VERSAO) VALUES (" + v + ");");
}

// Two lowercase digits per byte: 0x9b becomes "9b". Reading the bytes as unsigned keeps the index
// c >> 4 within 0 to 15 for bytes above 0x7f.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The order matters: the compatibility script comes before the SQL that uses it, tables before
// routines and demo rows, and the grants last, when the objects they may name exist.
void Build(const ServerSqlRunner& run, std::string_view compatibilityScript, int version, bool demo) {
    if (compatibilityScript.empty())
        throw Exception("O script de compatibilidade (esquema qk) não foi informado; o banco não foi criado.");
    run(std::string(compatibilityScript));
    RunAll(run, s::k_admin);
    // The base schema (the embedded file's main and side files), then the steps.
    RunAll(run, s::k_main);
    RunAll(run, s::k_side);
    // The lower bound -1 takes in sequences marked version 0, which a bound of 0 would leave out.
    RunSequences(run, -1, kBaseSchemaVersion);
    RunSteps(run, kBaseSchemaVersion, version);
    // The routines may use anything the steps made.
    if (version == kSchemaVersion) RunAll(run, s::k_routines);
    if (demo) {
        // The demo data is stamped (creation, changes, change log) by the user
        // TALVO, as on a new embedded file, whoever installs it (until the
        // transaction ends).
        run("SET LOCAL \"talvo.user\" = 'TALVO'");
        RunAll(run, s::k_demo);
        // The runner takes no parameters, so the image travels as hex text that decode turns back
        // into bytes.
        run("UPDATE TALVO_FIS.EMPRESA SET LOGOTIPO = decode('" + Hex(DemoLogoPng()) + "', 'hex') WHERE CODIGO_EMPRESA = " +
            std::to_string(kDemoCompany));
    }
    RecordVersion(run, version);
    RunAll(run, s::k_grants);
}

} // namespace

// Nothing sorts the steps: they run in list order, so the list must be in ascending version order.
std::vector<ServerStep> ServerSchemaSteps() {
    std::vector<ServerStep> steps;
    for (size_t i = 0; !s::k_step[i].empty(); ++i) steps.push_back({s::k_step_versions[i], s::k_step[i]});
    return steps;
}

void InstallServerDatabase(const ServerSqlRunner& run, std::string_view compatibilityScript, bool demo) {
    Build(run, compatibilityScript, kSchemaVersion, demo);
}

void InstallServerDatabaseOfVersion(const ServerSqlRunner& run, std::string_view compatibilityScript, int version) {
    if (version < kBaseSchemaVersion || version > kSchemaVersion)
        throw Exception("Versão do esquema fora da faixa: " + std::to_string(version) + ".");
    Build(run, compatibilityScript, version, false);
}

void UpgradeServerDatabase(const ServerSqlRunner& run, int from) {
    // Both ends are allowed. At kSchemaVersion no step runs and no version row is added, but the
    // administrator's script, routines and grants are run again.
    if (from < kBaseSchemaVersion || from > kSchemaVersion)
        throw Exception("O banco de dados está na versão " + std::to_string(from) +
                        " do esquema, que este programa não sabe atualizar para a versão " +
                        std::to_string(kSchemaVersion) + ".");
    RunAll(run, s::k_admin);
    RunSteps(run, from, kSchemaVersion);
    RunAll(run, s::k_routines);
    // Rows are added, not replaced, and only for the final version: going from 3 to 6 would record
    // 6, not 4 or 5.
    if (from < kSchemaVersion) RecordVersion(run);
    RunAll(run, s::k_grants);
}

// Only the first entry is handed out, so the session script must remain one text.
std::string_view ServerSessionScript() { return s::k_session[0]; }

std::vector<std::string> ServerSessionSettings() {
    return {"talvo.user",
            "talvo.role",
            "talvo.empresa",
            "talvo.pkg_talvo.programa",
            "talvo.nls_language",
            "talvo.nls_territory",
            "talvo.nls_date_language",
            "talvo.nls_date_format",
            "talvo.nls_numeric_characters",
            "talvo.pkg_inconsistencia_contabil.pendentes"};
}

std::string ServerAdministratorScript() {
    std::string out;
    // The line break keeps a script that ends in a line comment from swallowing the start of the
    // next.
    for (const std::string_view* p = s::k_admin; !p->empty(); ++p) out += std::string(*p) + "\n";
    return out;
}

} // namespace qk::embedded_db
