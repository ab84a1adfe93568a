// The TALVO server routines that the system calls from SQL, as SQLite functions
// installed on every connection, and the per-session state they keep.
#include <sqlite3.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "embedded_db/embedded_scripts.h"
#include "embedded_db/talvo_database.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/sqlite/oracle_errors.h"
#include "platform/db/translator/oracle_translator.h"

namespace qk::embedded_db {
namespace {

using db::sqlite::SqliteConnection;

// ---------------------------------------------------------------- session state

// Session variables (SessionState::vars) kept by these routines.
constexpr const char* kVarSessionId = "SESSIONID";
constexpr const char* kVarPrograma = "PKG_TALVO.PROGRAMA";
constexpr const char* kVarInstalled = "QUIRMAK.ROTINAS";

std::atomic<int64_t> g_nextSessionId{1};

// Inconsistencies found by the online accounting, per session, until
// grava_inconsistencia writes them or zera_inconsistencia forgets them.
std::mutex g_pendingMutex;
std::map<int64_t, std::vector<Inconsistencia>> g_pending;

int64_t SessionIdOf(db::SessionState& s) {
    auto it = s.vars.find(kVarSessionId);
    if (it == s.vars.end()) {
        // A connection opened before the routines were installed: give it a number now.
        int64_t id = g_nextSessionId++;
        s.vars[kVarSessionId] = std::to_string(id);
        return id;
    }
    return std::stoll(it->second);
}

// ---------------------------------------------------------------- helpers

SqliteConnection* ConnectionOf(sqlite3_context* ctx) {
    return SqliteConnection::FromHandle(sqlite3_context_db_handle(ctx));
}

void ResultNumber(sqlite3_context* ctx, double v) {
    if (std::nearbyint(v) == v && std::fabs(v) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<int64_t>(v));
    else
        sqlite3_result_double(ctx, v);
}

// Reads a numeric argument; false (with the error set) when it is not a number.
bool NumberArg(sqlite3_context* ctx, sqlite3_value* v, double& out, bool& isNull) {
    isNull = sqlite3_value_type(v) == SQLITE_NULL;
    if (isNull) return true;
    int t = sqlite3_value_numeric_type(v);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        out = sqlite3_value_double(v);
        return true;
    }
    if (t == SQLITE_TEXT) {
        // '' is NULL on the server.
        const unsigned char* txt = sqlite3_value_text(v);
        if (txt == nullptr || *txt == 0) {
            isNull = true;
            return true;
        }
    }
    sqlite3_result_error(ctx, "ORA-06502: PL/SQL: erro numérico ou de valor", -1);
    return false;
}

std::string TextArg(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? reinterpret_cast<const char*>(t) : std::string();
}

// A prepared statement on the function's own connection.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) : db_(db) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* get() { return st_; }
    std::string error() const { return sqlite3_errmsg(db_); }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    int rc_;
};

bool Fail(sqlite3_context* ctx, const std::string& message) {
    sqlite3_result_error(ctx, message.c_str(), -1);
    return false;
}

std::string AsciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// ---------------------------------------------------------------- TALVO.PKG_TALVO

void SetEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    SqliteConnection* c = ConnectionOf(ctx);
    double v = 0;
    bool isNull = false;
    if (!NumberArg(ctx, argv[0], v, isNull)) return;
    c->Session().company = isNull ? 0 : v;
    sqlite3_result_null(ctx);
}

void GetEmpresa(sqlite3_context* ctx, int, sqlite3_value**) {
    SqliteConnection* c = ConnectionOf(ctx);
    double e = c->Session().company;
    if (e == 0)
        sqlite3_result_null(ctx);
    else
        ResultNumber(ctx, e);
}

// The screen whose rights get_NO_* answer for (0: the user's general rights).
void SetPrograma(sqlite3_context* ctx, int, sqlite3_value** argv) {
    SqliteConnection* c = ConnectionOf(ctx);
    double v = 0;
    bool isNull = false;
    if (!NumberArg(ctx, argv[0], v, isNull)) return;
    c->Session().vars[kVarPrograma] = std::to_string(isNull ? int64_t(0) : int64_t(v));
    sqlite3_result_null(ctx);
}

// get_NO_INSERT / get_NO_UPDATE / get_NO_DELETE: the user's row for the current
// screen, else the user's row of program 0; null without a row.
void Direito(sqlite3_context* ctx, const char* sql) {
    SqliteConnection* c = ConnectionOf(ctx);
    auto& s = c->Session();
    int64_t programa = 0;
    if (auto it = s.vars.find(kVarPrograma); it != s.vars.end()) programa = std::stoll(it->second);
    Stmt st(c->Handle(), sql);
    if (!st.ok()) {
        Fail(ctx, st.error());
        return;
    }
    sqlite3_bind_text(st.get(), 1, s.user.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st.get(), 2, programa);
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(st.get(), 0));
    else if (rc == SQLITE_DONE)
        sqlite3_result_null(ctx);
    else
        Fail(ctx, st.error());
}

#define QK_DIREITO_SQL(col)                                                        \
    "SELECT " col " FROM main.TALVO__DIREITO_USUARIO"                              \
    " WHERE USUARIO = upper(?1) AND CODIGO_PROGRAMA IN (?2, 0)"                    \
    " ORDER BY CODIGO_PROGRAMA DESC LIMIT 1"

void GetNoInsert(sqlite3_context* ctx, int, sqlite3_value**) { Direito(ctx, QK_DIREITO_SQL("NO_INSERT")); }
void GetNoUpdate(sqlite3_context* ctx, int, sqlite3_value**) { Direito(ctx, QK_DIREITO_SQL("NO_UPDATE")); }
void GetNoDelete(sqlite3_context* ctx, int, sqlite3_value**) { Direito(ctx, QK_DIREITO_SQL("NO_DELETE")); }

// ---------------------------------------------------------------- TALVO

// The session's language and number and date formats: Brazilian Portuguese.
void SetNlsParameters(sqlite3_context* ctx, int, sqlite3_value**) {
    auto& vars = ConnectionOf(ctx)->Session().vars;
    vars["NLS_LANGUAGE"] = "BRAZILIAN PORTUGUESE";
    vars["NLS_TERRITORY"] = "BRAZIL";
    vars["NLS_DATE_LANGUAGE"] = "BRAZILIAN PORTUGUESE";
    vars["NLS_DATE_FORMAT"] = "DD/MM/YYYY";
    vars["NLS_NUMERIC_CHARACTERS"] = ",.";
    sqlite3_result_null(ctx);
}

// 1 when the session user may work in the company (an active company linked to
// the user), else 0.
void PermissaoEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    SqliteConnection* c = ConnectionOf(ctx);
    double empresa = 0;
    bool isNull = false;
    if (!NumberArg(ctx, argv[0], empresa, isNull)) return;
    if (isNull) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    Stmt st(c->Handle(),
            "SELECT 1 FROM main.TALVO__USUARIO_EMPRESA UE, main.TALVO_FIS__EMPRESA E"
            " WHERE UE.USUARIO = upper(?1) AND UE.CODIGO_EMPRESA = ?2"
            "   AND E.CODIGO_EMPRESA = UE.CODIGO_EMPRESA AND E.ATIVO = 1");
    if (!st.ok()) {
        Fail(ctx, st.error());
        return;
    }
    sqlite3_bind_text(st.get(), 1, c->Session().user.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(st.get(), 2, empresa);
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW)
        sqlite3_result_int(ctx, 1);
    else if (rc == SQLITE_DONE)
        sqlite3_result_int(ctx, 0);
    else
        Fail(ctx, st.error());
}

// ---------------------------------------------------------------- TALVO.PKG_ERRO

// The user-friendly text of a server error message: the message table's text
// for the first pattern found in it; else, for an application error
// ("ORA-20nnn: text"), its own text; else the message as given.
void MensagemErro(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    SqliteConnection* c = ConnectionOf(ctx);
    const std::string message = TextArg(argv[0]);
    const std::string lower = AsciiLower(message);
    Stmt st(c->Handle(),
            "SELECT TEXTO_PROCURADO, MENSAGEM FROM main.TALVO__MENSAGEM_ERRO ORDER BY ID_MENSAGEM_ERRO");
    if (!st.ok()) {
        Fail(ctx, st.error());
        return;
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const unsigned char* pat = sqlite3_column_text(st.get(), 0);
        if (pat == nullptr || *pat == 0) continue;
        if (lower.find(AsciiLower(reinterpret_cast<const char*>(pat))) != std::string::npos) {
            sqlite3_result_value(ctx, sqlite3_column_value(st.get(), 1));
            return;
        }
    }
    if (rc != SQLITE_DONE) {
        Fail(ctx, st.error());
        return;
    }
    // "ORA-20001: Texto" (and a stack of further lines): the application's own text.
    if (message.size() > 11 && message.compare(0, 6, "ORA-20") == 0 && std::isdigit((unsigned char)message[6]) &&
        std::isdigit((unsigned char)message[7]) && std::isdigit((unsigned char)message[8]) && message[9] == ':') {
        std::string rest = message.substr(10);
        size_t nl = rest.find_first_of("\r\n");
        if (nl != std::string::npos) rest.resize(nl);
        size_t b = rest.find_first_not_of(' ');
        rest = b == std::string::npos ? std::string() : rest.substr(b);
        if (!rest.empty()) {
            sqlite3_result_text(ctx, rest.c_str(), -1, SQLITE_TRANSIENT);
            return;
        }
    }
    sqlite3_result_value(ctx, argv[0]);
}

// ---------------------------------------------------------------- TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL

void GravaInconsistencia(sqlite3_context* ctx, int, sqlite3_value**) {
    SqliteConnection* c = ConnectionOf(ctx);
    const int64_t sid = SessionIdOf(c->Session());
    std::vector<Inconsistencia> rows;
    {
        std::lock_guard lock(g_pendingMutex);
        auto it = g_pending.find(sid);
        if (it != g_pending.end()) rows = it->second;
    }
    Stmt st(c->Handle(),
            "INSERT INTO temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO"
            " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    if (!st.ok()) {
        Fail(ctx, st.error());
        return;
    }
    auto bindText = [&](int i, const std::string& s) {
        if (s.empty())
            sqlite3_bind_null(st.get(), i);
        else
            sqlite3_bind_text(st.get(), i, s.c_str(), -1, SQLITE_TRANSIENT);
    };
    for (const auto& r : rows) {
        sqlite3_reset(st.get());
        double empresa = r.codigoEmpresa != 0 ? r.codigoEmpresa : c->Session().company;
        if (empresa != 0)
            sqlite3_bind_double(st.get(), 1, empresa);
        else
            sqlite3_bind_null(st.get(), 1);
        if (r.data != 0)
            sqlite3_bind_double(st.get(), 2, r.data);
        else
            sqlite3_bind_null(st.get(), 2);
        sqlite3_bind_double(st.get(), 3, r.chave);
        bindText(4, r.especie);
        bindText(5, r.documento);
        bindText(6, r.descricaoErro);
        if (sqlite3_step(st.get()) != SQLITE_DONE) {
            Fail(ctx, st.error());
            return;
        }
    }
    {
        // Written: the accounting's list is now the table's.
        std::lock_guard lock(g_pendingMutex);
        g_pending.erase(sid);
    }
    sqlite3_result_null(ctx);
}

void ZeraInconsistencia(sqlite3_context* ctx, int, sqlite3_value**) {
    SqliteConnection* c = ConnectionOf(ctx);
    const int64_t sid = SessionIdOf(c->Session());
    {
        std::lock_guard lock(g_pendingMutex);
        g_pending.erase(sid);
    }
    // The table is the session's own (temporary), so only this session's rows go.
    char* err = nullptr;
    if (sqlite3_exec(c->Handle(), "DELETE FROM temp.TALVO_FIS__INCONSISTENCIA_CONTABILIZACAO", nullptr, nullptr,
                     &err) != SQLITE_OK) {
        std::string m = err ? err : "erro";
        sqlite3_free(err);
        Fail(ctx, m);
        return;
    }
    sqlite3_result_null(ctx);
}

// registra_inconsistencia(data, chave, especie, documento, descricao): the
// online accounting's record of one inconsistency of the session.
void RegistraInconsistenciaSql(sqlite3_context* ctx, int, sqlite3_value** argv) {
    SqliteConnection* c = ConnectionOf(ctx);
    Inconsistencia r;
    double v = 0;
    bool isNull = false;
    if (!NumberArg(ctx, argv[0], v, isNull)) return;
    r.data = isNull ? 0 : v;
    if (!NumberArg(ctx, argv[1], v, isNull)) return;
    r.chave = isNull ? 0 : v;
    r.especie = TextArg(argv[2]);
    r.documento = TextArg(argv[3]);
    r.descricaoErro = TextArg(argv[4]);
    RegistraInconsistencia(*c, r);
    sqlite3_result_null(ctx);
}

// ---------------------------------------------------------------- TALVO_MAT stock, TALVO_VEN.PKG_PRODUTO

// Routines that are one native statement over the catalogue's tables: the
// arguments bind as ?1..?n, the first column of the first row is the result
// (null without a row). Dates count whole days: a movement of any time of the
// given day is in.
struct SqlRoutine {
    const char* oracleName;
    int nArg;
    const char* sql;
    bool date;            // the result is a date
    bool changesData = false;
};

#define QK_SALDO "SUM(CASE C.TIPO_MOVIMENTO WHEN 'E' THEN C.QUANTIDADE ELSE -C.QUANTIDADE END)"
#define QK_ATE(d) " AND C.DATA_SALDO < CAST(COALESCE(" d ", 2958465) AS INTEGER) + 1"
#define QK_EMPRESA(e) " AND (" e " IS NULL OR A.CODIGO_EMPRESA = " e ")"
#define QK_ENTRE(i, f) " AND C.DATA_SALDO >= CAST(" i " AS INTEGER) AND C.DATA_SALDO < CAST(" f " AS INTEGER) + 1"
// The first day of the month of day count d, moved by `mod` (", '-1 month'" and so on).
#define QK_MES(d, mod) "(julianday(date(" d " + 2415018.5, 'start of month'" mod ")) - 2415018.5)"

const SqlRoutine kSqlRoutines[] = {
    // Stock of a material in one warehouse at a date.
    {"TALVO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", 3,
     "SELECT COALESCE(" QK_SALDO ", 0) FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " WHERE C.CODIGO_MATERIAL = ?1 AND C.CODIGO_ALMOXARIFADO = ?2" QK_ATE("?3"),
     false},
    // Stock of a material in the warehouses of a company (all companies: null) at a date.
    {"TALVO_MAT.ESTOQUE_ATUAL", 3,
     "SELECT COALESCE(" QK_SALDO ", 0) FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " JOIN main.TALVO_MAT__ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO"
     " WHERE C.CODIGO_MATERIAL = ?1" QK_ATE("?2") QK_EMPRESA("?3"),
     false},
    // Average cost: the value of the receipts up to the date over their quantity; 0 without receipts.
    {"TALVO_MAT.CUSTO_MEDIO", 3,
     "SELECT COALESCE(ROUND(SUM(C.VALOR_TOTAL) * 1.0 / NULLIF(SUM(C.QUANTIDADE), 0), 6), 0)"
     " FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " JOIN main.TALVO_MAT__ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO"
     " WHERE C.CODIGO_MATERIAL = ?1 AND C.TIPO_MOVIMENTO = 'E'" QK_ATE("?2") QK_EMPRESA("?3"),
     false},
    {"TALVO_MAT.DATA_ULTIMA_ENTRADA", 2,
     "SELECT MAX(C.DATA_SALDO) FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " WHERE C.CODIGO_MATERIAL = ?1 AND C.TIPO_MOVIMENTO = 'E'" QK_ATE("?2"),
     true},
    {"TALVO_MAT.DATA_ULTIMA_SAIDA", 1,
     "SELECT MAX(C.DATA_SALDO) FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " WHERE C.CODIGO_MATERIAL = ?1 AND C.TIPO_MOVIMENTO = 'S'",
     true},
    // Fiscal figures of an incoming invoice, from its items: the nature of the
    // operation (also the one whose name prints: a return would carry its own),
    // the ICMS base (items with a rate), the ICMS and IPI amounts, the highest rate.
    {"TALVO_MAT.F_NATUREZA_OPERACAO", 1,
     "SELECT CODIGO_NATUREZA_OPERACAO FROM main.TALVO_MAT__NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = ?1", false},
    {"TALVO_MAT.NATUREZA_DEVOLUCAO", 1,
     "SELECT CODIGO_NATUREZA_OPERACAO FROM main.TALVO_MAT__NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = ?1", false},
    {"TALVO_MAT.F_BASE_ICMS", 1,
     "SELECT COALESCE(SUM(CASE WHEN ICMS > 0 THEN VALOR_TOTAL ELSE 0 END), 0)"
     " FROM main.TALVO_MAT__ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = ?1",
     false},
    {"TALVO_MAT.F_VALOR_ICMS", 1,
     "SELECT COALESCE(ROUND(SUM(VALOR_TOTAL * ICMS / 100.0), 2), 0)"
     " FROM main.TALVO_MAT__ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = ?1",
     false},
    {"TALVO_MAT.F_VALOR_IPI", 1,
     "SELECT COALESCE(SUM(VALOR_IPI), 0) FROM main.TALVO_MAT__ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = ?1", false},
    {"TALVO_MAT.F_ALIQUOTA_ICMS", 1,
     "SELECT COALESCE(MAX(ICMS), 0) FROM main.TALVO_MAT__ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = ?1", false},
    // Receipts and issues of a material from day ?2 to day ?3 in the warehouses of company ?4 (null: all).
    {"TALVO_MAT.ENTRADAS", 4,
     "SELECT COALESCE(SUM(C.QUANTIDADE), 0) FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " JOIN main.TALVO_MAT__ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO"
     " WHERE C.CODIGO_MATERIAL = ?1 AND C.TIPO_MOVIMENTO = 'E'" QK_ENTRE("?2", "?3") QK_EMPRESA("?4"),
     false},
    {"TALVO_MAT.SAIDAS", 4,
     "SELECT COALESCE(SUM(C.QUANTIDADE), 0) FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " JOIN main.TALVO_MAT__ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO"
     " WHERE C.CODIGO_MATERIAL = ?1 AND C.TIPO_MOVIMENTO = 'S'" QK_ENTRE("?2", "?3") QK_EMPRESA("?4"),
     false},
    // Issues of material ?2 in warehouse ?1 in the month of ?3 ("AT") or in the month before ("AN").
    {"TALVO_MAT.CONSUMO_ACUMULADO", 4,
     "SELECT COALESCE(SUM(C.QUANTIDADE), 0) FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " WHERE C.CODIGO_MATERIAL = ?2 AND C.CODIGO_ALMOXARIFADO = ?1 AND C.TIPO_MOVIMENTO = 'S'"
     "   AND C.DATA_SALDO >= CASE ?4 WHEN 'AN' THEN " QK_MES("?3", ", '-1 month'") " ELSE " QK_MES("?3", "") " END"
     "   AND C.DATA_SALDO < CASE ?4 WHEN 'AN' THEN " QK_MES("?3", "") " ELSE " QK_MES("?3", ", '+1 month'") " END",
     false},
    // Average monthly issues of the three whole months before the month of ?2, all warehouses.
    {"TALVO_MAT.CONSUMO_MEDIO", 2,
     "SELECT COALESCE(SUM(C.QUANTIDADE), 0) / 3.0 FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " WHERE C.CODIGO_MATERIAL = ?1 AND C.TIPO_MOVIMENTO = 'S'"
     "   AND C.DATA_SALDO >= " QK_MES("?2", ", '-3 months'") " AND C.DATA_SALDO < " QK_MES("?2", ""),
     false},
    // Issues from day ?2 to day ?3 (all warehouses) divided by the ?4 months they span.
    {"TALVO_MAT.CONSUMO_MEDIO_PERIODO_MES", 4,
     "SELECT COALESCE(SUM(C.QUANTIDADE), 0) * 1.0 / COALESCE(NULLIF(?4, 0), 1)"
     " FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " WHERE C.CODIGO_MATERIAL = ?1 AND C.TIPO_MOVIMENTO = 'S'" QK_ENTRE("?2", "?3"),
     false},
    // Issues from day ?2 to day ?3 in the warehouses of company ?4, per 30 days of the period.
    {"TALVO_MAT.CONSUMO_MEDIO_PERIODO", 4,
     "SELECT COALESCE(SUM(C.QUANTIDADE), 0) * 30.0"
     "       / MAX(1, CAST(?3 AS INTEGER) - CAST(?2 AS INTEGER) + 1)"
     " FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " JOIN main.TALVO_MAT__ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO"
     " WHERE C.CODIGO_MATERIAL = ?1 AND C.TIPO_MOVIMENTO = 'S'" QK_ENTRE("?2", "?3") QK_EMPRESA("?4"),
     false},
    // Quantity still to be received on the open purchase orders of a material (of company ?2).
    {"TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE", 1,
     "SELECT COALESCE(SUM(MAX(I.QUANTIDADE - I.QUANTIDADE_RECEBIDA, 0)), 0)"
     " FROM main.TALVO_MAT__ITEM_ORDEM_COMPRA I"
     " JOIN main.TALVO_MAT__ORDEM_COMPRA O ON O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA"
     " WHERE I.CODIGO_MATERIAL = ?1 AND O.SITUACAO <> 'C'",
     false},
    {"TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE", 2,
     "SELECT COALESCE(SUM(MAX(I.QUANTIDADE - I.QUANTIDADE_RECEBIDA, 0)), 0)"
     " FROM main.TALVO_MAT__ITEM_ORDEM_COMPRA I"
     " JOIN main.TALVO_MAT__ORDEM_COMPRA O ON O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA"
     " WHERE I.CODIGO_MATERIAL = ?1 AND O.SITUACAO <> 'C' AND (COALESCE(?2, 0) = 0 OR O.CODIGO_EMPRESA = ?2)",
     false},
    // Open requested quantity of a material (warehouse ?2 and company ?3, 0 or null: all)
    // requested up to day ?4, leaving out request ?5/?6. A request is open until a
    // purchase process takes it.
    {"TALVO_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO", 6,
     "SELECT COALESCE(SUM(S.QUANTIDADE), 0) FROM main.TALVO_MAT__SOLICITACAO_COMPRA S"
     " WHERE S.CODIGO_MATERIAL = ?1 AND S.NUMERO_PROCESSO IS NULL"
     "   AND (COALESCE(?2, 0) = 0 OR S.CODIGO_ALMOXARIFADO = ?2)"
     "   AND (COALESCE(?3, 0) = 0 OR S.CODIGO_EMPRESA = ?3)"
     "   AND S.DATA < CAST(COALESCE(?4, 2958465) AS INTEGER) + 1"
     "   AND NOT (S.ANO_SOLICITACAO IS ?5 AND S.NUMERO_SOLICITACAO IS ?6)",
     false},
    // Average monthly issues of the three whole months before the month of ?2 in company ?3.
    {"TALVO_MAT.PKG_SOLICITACAO_COMPRA.CONSUMO_MEDIO_TRIMESTRE", 3,
     "SELECT COALESCE(SUM(C.QUANTIDADE), 0) / 3.0 FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " JOIN main.TALVO_MAT__ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO"
     " WHERE C.CODIGO_MATERIAL = ?1 AND C.TIPO_MOVIMENTO = 'S'"
     "   AND C.DATA_SALDO >= " QK_MES("?2", ", '-3 months'") " AND C.DATA_SALDO < " QK_MES("?2", "") QK_EMPRESA("?3"),
     false},
    // Unit price of the latest receipt up to day ?2 in company ?3.
    {"TALVO_MAT.PKG_SOLICITACAO_COMPRA.VALOR_ULTIMA_COMPRA", 3,
     "SELECT ROUND(C.VALOR_TOTAL * 1.0 / NULLIF(C.QUANTIDADE, 0), 6) FROM main.TALVO_MAT__CONTA_CORRENTE_ESTOQUE C"
     " JOIN main.TALVO_MAT__ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO"
     " WHERE C.CODIGO_MATERIAL = ?1 AND C.TIPO_MOVIMENTO = 'E'" QK_ATE("?2") QK_EMPRESA("?3")
     " ORDER BY C.DATA_SALDO DESC, C.ID_CONTA_CORRENTE_ESTOQUE DESC LIMIT 1",
     false},
    // 1 when the accounting account (CODIGO_CONTA_CONTABIL) has sub-accounts, else 0.
    {"TALVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", 1,
     "SELECT CASE WHEN EXISTS (SELECT 1 FROM main.TALVO_FIS__CONTA_CONTABIL F WHERE F.CODIGO_CONTA_PAI = ?1)"
     " THEN 1 ELSE 0 END",
     false},
    // The products of a material get the parameters a new product starts with
    // where they have none, and are marked as changed for the sales side.
    {"TALVO_VEN.PKG_PRODUTO.SETAR_PARAMETROS_INCIAIS", 1,
     "UPDATE main.TALVO_VEN__PRODUTO"
     "   SET QUANTIDADE_CAIXA = COALESCE(QUANTIDADE_CAIXA, 1), PRINCIPAL = COALESCE(PRINCIPAL, 1),"
     "       DIAS_VALIDADE = COALESCE(DIAS_VALIDADE, 0), DIAS_INCUBACAO = COALESCE(DIAS_INCUBACAO, 0),"
     "       METODO_CONVERSAO_UNIDADE = COALESCE(METODO_CONVERSAO_UNIDADE, 'E'), ALTERADO = 1"
     " WHERE CODIGO_MATERIAL = ?1",
     false, true},
};

#undef QK_SALDO
#undef QK_ATE
#undef QK_EMPRESA
#undef QK_ENTRE
#undef QK_MES

void RunSqlRoutine(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* r = static_cast<const SqlRoutine*>(sqlite3_user_data(ctx));
    SqliteConnection* c = ConnectionOf(ctx);
    if (r->changesData && (c == nullptr || c->InReadOnlyStatement())) {
        sqlite3_result_error(ctx, db::kReadOnlyRefusal, -1);
        return;
    }
    Stmt st(c->Handle(), r->sql);
    if (!st.ok()) {
        Fail(ctx, st.error());
        return;
    }
    for (int i = 0; i < argc; ++i) {
        // '' is NULL on the server.
        if (sqlite3_value_type(argv[i]) == SQLITE_TEXT && sqlite3_value_bytes(argv[i]) == 0)
            sqlite3_bind_null(st.get(), i + 1);
        else
            sqlite3_bind_value(st.get(), i + 1, argv[i]);
    }
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        sqlite3_value* v = sqlite3_column_value(st.get(), 0);
        const int t = sqlite3_value_type(v);
        if (r->date && (t == SQLITE_INTEGER || t == SQLITE_FLOAT)) {
            sqlite3_result_double(ctx, sqlite3_value_double(v));
            sqlite3_result_subtype(ctx, db::sqlite::QkDateSubtype);
        } else if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
            ResultNumber(ctx, sqlite3_value_double(v));
        } else {
            sqlite3_result_value(ctx, v);
        }
    } else if (rc == SQLITE_DONE) {
        sqlite3_result_null(ctx);
    } else {
        Fail(ctx, st.error());
    }
}

// ---------------------------------------------------------------- registration

struct Routine {
    const char* oracleName;
    int nArg;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool mudaEstado;   // changes the session or the data
};

const Routine kRoutines[] = {
    {"TALVO.PKG_TALVO.SET_EMPRESA", 1, SetEmpresa, true},
    {"TALVO.PKG_TALVO.GET_EMPRESA", 0, GetEmpresa, false},
    {"TALVO.PKG_TALVO.SET_PROGRAMA", 1, SetPrograma, true},
    {"TALVO.PKG_TALVO.GET_NO_INSERT", 0, GetNoInsert, false},
    {"TALVO.PKG_TALVO.GET_NO_UPDATE", 0, GetNoUpdate, false},
    {"TALVO.PKG_TALVO.GET_NO_DELETE", 0, GetNoDelete, false},
    {"TALVO.SET_NLS_PARAMETERS", 0, SetNlsParameters, true},
    {"TALVO.PERMISSAO_EMPRESA", 1, PermissaoEmpresa, false},
    {"TALVO.PKG_ERRO.MENSAGEM_ERRO", 1, MensagemErro, false},
    {"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, GravaInconsistencia, true},
    {"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, ZeraInconsistencia, true},
    {"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA", 5, RegistraInconsistenciaSql, true},
};

// A state-changing routine runs through here: inside a read-only statement
// (a user's filter criterion) it raises instead of acting.
void ForaDeLeitura(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    SqliteConnection* c = ConnectionOf(ctx);
    if (c == nullptr || c->InReadOnlyStatement()) {
        sqlite3_result_error(ctx, db::kReadOnlyRefusal, -1);
        return;
    }
    static_cast<const Routine*>(sqlite3_user_data(ctx))->fn(ctx, argc, argv);
}

} // namespace

void InstallServerRoutinesOn(db::sqlite::SqliteConnection& c) {
    // The session's number and its own session tables.
    c.Session().vars[kVarSessionId] = std::to_string(g_nextSessionId++);
    for (const std::string_view* s = scripts::k_session; !s->empty(); ++s) c.ExecNative(std::string(*s));

    for (const Routine& r : kRoutines) {
        const std::string fname = db::translator::RoutineRegistry::SqlFunctionName(r.oracleName);
        if (r.mudaEstado) SqliteConnection::DeclareStateChanging(fname);
        int rc = r.mudaEstado ? sqlite3_create_function_v2(c.Handle(), fname.c_str(), r.nArg, SQLITE_UTF8,
                                                           const_cast<Routine*>(&r), ForaDeLeitura, nullptr, nullptr,
                                                           nullptr)
                              : sqlite3_create_function_v2(c.Handle(), fname.c_str(), r.nArg, SQLITE_UTF8, nullptr,
                                                           r.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) c.ThrowError(rc);
    }
    for (const SqlRoutine& r : kSqlRoutines) {
        const std::string fname = db::translator::RoutineRegistry::SqlFunctionName(r.oracleName);
        if (r.changesData) SqliteConnection::DeclareStateChanging(fname);
        int rc = sqlite3_create_function_v2(c.Handle(), fname.c_str(), r.nArg, SQLITE_UTF8,
                                            const_cast<SqlRoutine*>(&r), RunSqlRoutine, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) c.ThrowError(rc);
    }
    c.Session().vars[kVarInstalled] = "1";
}

void InstallServerRoutines() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const Routine& r : kRoutines) db::translator::RoutineRegistry::Register(r.oracleName, r.mudaEstado);
        for (const SqlRoutine& r : kSqlRoutines) db::translator::RoutineRegistry::Register(r.oracleName, r.changesData);
        for (const std::string& t : SessionTableNames()) db::translator::SessionTableRegistry::Register(t);
        SqliteConnection::AddOpenHook([](SqliteConnection& c) { InstallServerRoutinesOn(c); });
    });
}

bool ServerRoutinesInstalledOn(db::Connection& connection) {
    return connection.Session().vars.count(kVarInstalled) > 0;
}

std::vector<std::string> ServerRoutineNames() {
    std::vector<std::string> out;
    for (const Routine& r : kRoutines) out.emplace_back(r.oracleName);
    for (const SqlRoutine& r : kSqlRoutines) out.emplace_back(r.oracleName);
    return out;
}

std::vector<std::string> SessionTableNames() {
    static const std::regex table(R"(CREATE\s+TEMP\s+TABLE\s+IF\s+NOT\s+EXISTS\s+(\w+))", std::regex::icase);
    std::vector<std::string> out;
    for (const std::string_view* s = scripts::k_session; !s->empty(); ++s) {
        const std::string text(*s);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), table); it != std::sregex_iterator(); ++it) {
            const db::sqlite::OracleTableName n = db::sqlite::OracleNameOf(UpperCase((*it)[1].str()));
            out.push_back(n.owner + "." + n.table);
        }
    }
    return out;
}

std::vector<ServerRoutine> ServerRoutineList() {
    std::vector<ServerRoutine> out;
    for (const Routine& r : kRoutines) out.push_back({r.oracleName, r.nArg, r.mudaEstado});
    for (const SqlRoutine& r : kSqlRoutines) out.push_back({r.oracleName, r.nArg, r.changesData});
    return out;
}

int64_t SessionId(db::Connection& connection) { return SessionIdOf(connection.Session()); }

// On the server the routine keeps the session's list (with the company, its
// sixth argument there); the embedded file keeps it here.
void RegistraInconsistencia(db::Connection& connection, const Inconsistencia& inconsistencia) {
    if (db::sqlite::AsSqlite(connection) == nullptr) {
        const Inconsistencia& r = inconsistencia;
        auto numero = [](double v) { return v != 0 ? Variant(v) : Variant(); };
        connection.Execute("BEGIN TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(:DATA, :CHAVE, "
                           ":ESPECIE, :DOCUMENTO, :DESCRICAO, :EMPRESA); END;",
                           {{"DATA", r.data != 0 ? Variant::FromDateTime(r.data) : Variant(), true},
                            {"CHAVE", Variant(r.chave)},
                            {"ESPECIE", Variant(r.especie)},
                            {"DOCUMENTO", Variant(r.documento)},
                            {"DESCRICAO", Variant(r.descricaoErro)},
                            {"EMPRESA", numero(r.codigoEmpresa)}});
        return;
    }
    const int64_t sid = SessionIdOf(connection.Session());
    std::lock_guard lock(g_pendingMutex);
    g_pending[sid].push_back(inconsistencia);
}

size_t InconsistenciasPendentes(db::Connection& connection) {
    if (db::sqlite::AsSqlite(connection) == nullptr) {
        // The server routines' list, a JSON array of objects.
        auto& vars = connection.Session().vars;
        auto it = vars.find("PKG_INCONSISTENCIA_CONTABIL.PENDENTES");
        if (it == vars.end() || it->second.empty()) return 0;
        const nlohmann::json lista = nlohmann::json::parse(it->second, nullptr, false);
        return lista.is_array() ? lista.size() : 0;
    }
    const int64_t sid = SessionIdOf(connection.Session());
    std::lock_guard lock(g_pendingMutex);
    auto it = g_pending.find(sid);
    return it == g_pending.end() ? 0 : it->second.size();
}

} // namespace qk::embedded_db
