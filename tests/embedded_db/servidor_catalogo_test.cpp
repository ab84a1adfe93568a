// The server database against the embedded file, object by object: schemas,
// tables, columns (Oracle declared type, nullability, default), constraints by
// name, indexes, views and their columns' types, triggers by purpose, column
// rules, sequences, version rows, routines, session tables; then the demo data
// row by row.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>

#include "platform/core/datetime.h"
#include "platform/db/sqlite/oracle_errors.h"
#include "servidor_teste.h"

namespace qk::embedded_db::testing {
namespace {

using Fatos = std::set<std::string>;

// The separator goes in only once out holds text, so {"A", "B"} gives "A, B", an empty vector
// gives "", and empty strings at the front leave no separator behind them. The failure messages
// use it with a line break as the separator.
std::string Junta(const std::vector<std::string>& v, const char* sep = ", ") {
    std::string out;
    for (const auto& x : v) out += (out.empty() ? "" : sep) + x;
    return out;
}

// Runs one query and returns its rows as text. A NULL becomes "", so a caller cannot tell it from
// an empty text; for a column's default that suits Coluna, which then writes no DEFAULT. SQL that
// cannot be prepared is recorded as a test failure and gives no rows, so the callers' loops do
// nothing and the test goes on.
std::vector<std::vector<std::string>> Linhas(sqlite3* db, const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " em: " << sql;
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> linha;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            // SQLite keeps this text only until the next step or the finalize, so it is copied
            // into the row at once. Numbers and flags come as text too, which is why the callers
            // compare with "1".
            const unsigned char* t = sqlite3_column_text(st, i);
            linha.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        out.push_back(std::move(linha));
    }
    sqlite3_finalize(st);
    return out;
}

// "TALVO_MAT__ITEM_ENTRADA_NOTA" → "ITEM_ENTRADA_NOTA".
std::string SemDono(const std::string& nome) {
    // Only the first "__" cuts, so "A__B__C" gives "B__C". A name without one, or one that begins
    // with it, comes back as it was.
    size_t sep = nome.find("__");
    return sep == std::string::npos || sep == 0 ? nome : nome.substr(sep + 2);
}

// The name is put in upper case before it is split, so the letter case in which a table was
// created cannot turn one table into two different facts.
std::string Tabela(const std::string& sqlite) {
    db::sqlite::OracleTableName n = db::sqlite::OracleNameOf(Maiusculas(sqlite));
    return n.owner + "." + n.table;
}

// Both sides write their columns through this one format, so a difference in position, type,
// nullability or default shows up as two unequal texts. Coluna("X.T", 2, "NOME", "VARCHAR2(60)",
// true, "") gives "coluna X.T #2 NOME VARCHAR2(60) NOT NULL". A column without a declared type
// says "(sem tipo)" and does not vanish.
std::string Coluna(const std::string& tabela, int posicao, const std::string& nome, const std::string& tipo,
                   bool naoNulo, const std::string& padrao) {
    return "coluna " + tabela + " #" + std::to_string(posicao) + " " + nome + " " + (tipo.empty() ? "(sem tipo)" : tipo) +
           (naoNulo ? " NOT NULL" : "") + (padrao.empty() ? "" : " DEFAULT " + padrao);
}

// ------------------------------------------------------------------ the embedded file

void ColunasEmbutidas(sqlite3* db, const std::string& arquivo, const std::string& nome, const std::string& tabela,
                      Fatos& f) {
    for (const auto& c : Linhas(db, "PRAGMA " + arquivo + ".table_info(\"" + nome + "\")"))
        f.insert(Coluna(tabela, std::stoi(c[0]) + 1, Maiusculas(c[1]), Maiusculas(c[2]), c[3] == "1", c[4]));
}

// Turns the embedded database into a set of sentences that FatosDoServidor must reproduce word for
// word. Changing the wording of a fact here means changing it there as well. Since the result is a
// set, a schema reported once for each of its tables still counts once. The arquivo parameter is
// used only to find the sequence store beside the main file.
Fatos FatosEmbutidos(db::sqlite::SqliteConnection& c, const std::string& arquivo) {
    sqlite3* db = c.Handle();
    Fatos f;
    for (const char* a : {"main", "side"}) {
        const std::string file = a;
        for (const auto& t : Linhas(db, "SELECT name FROM " + file + ".sqlite_master WHERE type = 'table' AND name NOT "
                                                                    "LIKE 'sqlite%' ORDER BY name")) {
            const std::string tabela = Tabela(t[0]);
            f.insert("esquema " + db::sqlite::OracleNameOf(Maiusculas(t[0])).owner);
            f.insert("tabela " + tabela);
            ColunasEmbutidas(db, file, t[0], tabela, f);
            for (const db::sqlite::OracleConstraint& k : db::sqlite::OracleConstraintsOf(db, t[0])) {
                const std::string dono = db::sqlite::OracleNameOf(Maiusculas(t[0])).owner + ".";
                // Constraint names carry the owner of their table, as the server's carry their own
                // schema. Key columns stay in the order that OracleConstraintsOf gives, so the
                // same key with its columns in another order is a difference. A kind outside these
                // four adds no fact.
                switch (k.kind) {
                case 'P': f.insert("chave primária " + dono + k.name + " de " + tabela + " (" + Junta(k.columns) + ")"); break;
                case 'U': f.insert("chave única " + dono + k.name + " de " + tabela + " (" + Junta(k.columns) + ")"); break;
                case 'C': f.insert("regra " + dono + k.name + " de " + tabela); break;
                case 'F':
                    f.insert("chave estrangeira " + dono + k.name + " de " + tabela + " (" + Junta(k.columns) + ") -> " +
                             Tabela(k.parent) + " (" + Junta(k.parentColumns) + ") ON DELETE " + k.onDelete);
                    break;
                }
            }
            for (const auto& i : Linhas(db, "PRAGMA " + file + ".index_list(\"" + t[0] + "\")")) {
                // Origin "c" marks an index made by CREATE INDEX. The indexes that SQLite makes
                // for primary and unique keys are left out, because those keys are already facts
                // of their own; the server's query leaves them out with its NOT EXISTS on
                // pg_constraint.
                if (i[3] != "c") continue;
                std::vector<std::string> cols;
                for (const auto& ic : Linhas(db, "PRAGMA " + file + ".index_info(\"" + i[1] + "\")"))
                    cols.push_back(Maiusculas(ic[2]));
                f.insert(std::string(i[2] == "1" ? "índice único " : "índice ") + SemDono(Maiusculas(i[1])) + " de " + tabela +
                         " (" + Junta(cols) + ")");
            }
        }
        for (const auto& v : Linhas(db, "SELECT name FROM " + file + ".sqlite_master WHERE type = 'view'")) {
            const std::string visao = Tabela(v[0]);
            f.insert("esquema " + db::sqlite::OracleNameOf(Maiusculas(v[0])).owner);
            f.insert("visão " + visao);
            // The statement is prepared only to ask for its columns and is not stepped, so no row
            // of the view is read. A column computed by an expression has no declared type: the
            // pointer is null and the fact says "(sem tipo)". Views get no NOT NULL and no default
            // here, so the server side drops NOT NULL for them too.
            sqlite3_stmt* st = nullptr;
            const std::string sql = "SELECT * FROM " + file + ".\"" + v[0] + "\"";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                ADD_FAILURE() << sqlite3_errmsg(db);
                continue;
            }
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const char* tipo = sqlite3_column_decltype(st, i);
                f.insert(Coluna(visao, i + 1, Maiusculas(sqlite3_column_name(st, i)), tipo ? Maiusculas(tipo) : "", false, ""));
            }
            sqlite3_finalize(st);
        }
        // The limits are read back from the text of the checking triggers.
        // QK_CHECK_SIZE('"TALVO"."USUARIO"."NOME"', NEW."NOME", 60) on that table gives "tamanho
        // TALVO.USUARIO.NOME 60", from groups 3 and 4. A change in how those triggers are written
        // must be followed in this pattern, or their facts disappear from the embedded side.
        static const std::regex tamanho(R"re(QK_CHECK_SIZE\('"(\w+)"\."(\w+)"\."(\w+)"', NEW\."\w+", (\d+)\))re");
        // QK_CHECK_NUMBER(NEW."PESO_LIQUIDO", 12, 3) on the material table gives "precisão
        // TALVO_MAT.MATERIAL.PESO_LIQUIDO 12,3". The two numbers are joined without a space
        // because the server's trigger arguments are compared in that form.
        static const std::regex numero(R"re(QK_CHECK_NUMBER\(NEW\."(\w+)", (\d+), (\d+)\))re");
        static const std::regex evento(R"((BEFORE|AFTER)\s+(INSERT|UPDATE|DELETE))", std::regex::icase);
        // Temporary triggers belong to the connection and not to either file. The last condition
        // compares the file's name with 'main', so they are read in the first pass only.
        for (const auto& g : Linhas(db, "SELECT name, tbl_name, sql FROM " + file +
                                            ".sqlite_master WHERE type = 'trigger' UNION ALL SELECT name, tbl_name, sql "
                                            "FROM temp.sqlite_master WHERE type = 'trigger' AND '" +
                                            file + "' = 'main'")) {
            const std::string tabela = Tabela(g[1]);
            // One such trigger holds the rules of a whole table. It becomes one fact for each
            // rule, not a "gatilho" fact, and the server's qk_columns trigger is opened up in the
            // same way.
            if (g[0].rfind("QK_COLUMNS_INSERT__", 0) == 0) {
                for (auto it = std::sregex_iterator(g[2].begin(), g[2].end(), tamanho); it != std::sregex_iterator(); ++it)
                    f.insert("tamanho " + tabela + "." + (*it)[3].str() + " " + (*it)[4].str());
                for (auto it = std::sregex_iterator(g[2].begin(), g[2].end(), numero); it != std::sregex_iterator(); ++it)
                    f.insert("precisão " + tabela + "." + Maiusculas((*it)[1].str()) + " " + (*it)[2].str() + "," + (*it)[3].str());
                continue;
            }
            if (g[0].rfind("QK_COLUMNS_UPDATE__", 0) == 0) continue;   // the same rules, on update
            std::smatch m;
            // Takes the first event that follows BEFORE or AFTER in the trigger's text. Only the
            // event goes into the fact; the server side likewise leaves out whether a trigger runs
            // before or after.
            std::regex_search(g[2], m, evento);
            f.insert("gatilho " + tabela + " " + SemDono(Maiusculas(g[0])) + " " + Maiusculas(m[2].str()));
        }
    }
    // DUAL and the session tables are the connection's temporary tables.
    for (const auto& t : Linhas(db, "SELECT name FROM temp.sqlite_master WHERE type = 'table'")) {
        const std::string tabela = Tabela(t[0]);
        // DUAL is temporary here but is reported as an ordinary table, so it must be matched by a
        // real table in one of the server's schemas. The other temporary tables are marked as
        // session tables and are matched by the server connection's own temporary ones.
        if (Maiusculas(t[0]) == "DUAL") {
            f.insert("tabela " + tabela);
            ColunasEmbutidas(db, "temp", t[0], tabela, f);
        } else {
            f.insert("tabela de sessão " + tabela);
            ColunasEmbutidas(db, "temp", t[0], "sessão " + tabela, f);
        }
    }
    // The sequence store: a new file's sequences start at LAST_VALUE + INCREMENT_BY.
    sqlite3* seq = nullptr;
    // Opened read-only and without the create flag, so a missing store is reported as a failure
    // and is not replaced by a new, empty file.
    EXPECT_EQ(sqlite3_open_v2((arquivo + ".seq").c_str(), &seq, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const auto& s : Linhas(seq, "SELECT NAME, LAST_VALUE + INCREMENT_BY, INCREMENT_BY FROM SEQUENCES"))
        f.insert("sequência " + Maiusculas(s[0]) + " começa em " + s[1] + ", de " + s[2] + " em " + s[2]);
    sqlite3_close(seq);
    for (const auto& v : Linhas(db, "SELECT VERSAO FROM TALVO__QUIRMAK_SCHEMA")) f.insert("versão " + v[0]);
    for (const auto& v : Linhas(db, "SELECT VERSAO FROM side.TALVO__QUIRMAK_SCHEMA_SIDE")) f.insert("versão lateral " + v[0]);
    // These come from the declared list and not from the file. Comparing them with pg_proc
    // therefore checks that each declared routine exists on the server with that number of
    // arguments, and that the server has no undeclared one.
    for (const ServerRoutine& r : ServerRoutineList())
        f.insert("rotina " + r.oracleName + "/" + std::to_string(r.arguments));
    return f;
}

// ------------------------------------------------------------------ the server

// A default as the embedded file writes it: 'D'::text → 'D'.
std::string Padrao(std::string p) {
    // The cast has to go first, since it hides the closing parenthesis: (0)::numeric becomes (0),
    // and the next step makes that 0. A cast to a type that is not in this list stays in the text
    // and shows up as a difference.
    static const std::regex cast(R"(::(text|numeric|integer|timestamp\(0\) without time zone))");
    p = std::regex_replace(p, cast, "");
    if (p.size() > 2 && p.front() == '(' && p.back() == ')') p = p.substr(1, p.size() - 2);
    return p;
}

std::string Oracle(const std::string& esquema, const std::string& nome) { return Maiusculas(esquema) + "." + Maiusculas(nome); }

// Reads PostgreSQL's own catalogs and writes the same sentences as FatosEmbutidos. It must run on
// the connection that holds the session tables, because the last query looks only at that
// connection's temporary schema.
Fatos FatosDoServidor(Servidor& pg) {
    Fatos f;
    // A NULL becomes "", as in Linhas, so that missing values look alike on both sides. A query
    // that fails is recorded, and its facts are then missing from the comparison.
    auto linhas = [&](const std::string& sql) {
        Servidor::Resultado r = pg.Consulta(sql);
        EXPECT_EQ(r.erro, "") << sql;
        std::vector<std::vector<std::string>> out;
        for (auto& l : r.linhas) {
            std::vector<std::string> linha;
            for (auto& v : l) linha.push_back(v.value_or(""));
            out.push_back(std::move(linha));
        }
        return out;
    };
    // Matches talvo and names such as talvo_fis, and nothing that merely begins with them. The
    // text refers to the alias n, so a query that appends it must call pg_namespace n.
    const std::string talvo = "n.nspname ~ '^talvo(_[a-z]+)?$'";
    for (const auto& s : linhas("SELECT n.nspname FROM pg_namespace n WHERE " + talvo)) f.insert("esquema " + Maiusculas(s[0]));
    for (const auto& t : linhas("SELECT n.nspname, c.relname, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                "c.relnamespace WHERE c.relkind IN ('r', 'v') AND " + talvo)) {
        f.insert((t[2] == "r" ? "tabela " : "visão ") + Oracle(t[0], t[1]));
    }
    // The Oracle type is kept in the column's comment, so a column created without that comment is
    // reported as "(sem tipo)". Dropped columns are skipped but the others keep their attnum, so
    // the gap they leave shows as a difference of position. Columns with a negative attnum are
    // PostgreSQL's own.
    for (const auto& c : linhas(
             "SELECT n.nspname, c.relname, c.relkind, a.attnum, a.attname, COALESCE(col_description(c.oid, a.attnum), ''), "
             "a.attnotnull, COALESCE(pg_get_expr(d.adbin, d.adrelid), '') FROM pg_attribute a "
             "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
             "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
             "WHERE a.attnum > 0 AND NOT a.attisdropped AND c.relkind IN ('r', 'v') AND " + talvo)) {
        f.insert(Coluna(Oracle(c[0], c[1]), std::stoi(c[3]), Maiusculas(c[4]), c[5], c[2] == "r" && c[6] == "t",
                        Padrao(c[7])));
    }
    const char* const tipos[] = {"", "chave primária ", "chave única ", "regra ", "chave estrangeira "};
    // WITH ORDINALITY keeps the columns of a key in their declared order; without it string_agg
    // could join them in any order. The referenced table is joined with LEFT JOIN because only
    // foreign keys have one. Types of constraint other than p, u, c and f add no fact below.
    for (const auto& k : linhas(
             "SELECT n.nspname, k.conname, k.contype, tn.nspname, t.relname, "
             "  (SELECT string_agg(upper(a.attname), ', ' ORDER BY x.i) FROM unnest(k.conkey) WITH ORDINALITY x(n, i) "
             "     JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = x.n), "
             "  COALESCE(pn.nspname, ''), COALESCE(p.relname, ''), "
             "  COALESCE((SELECT string_agg(upper(a.attname), ', ' ORDER BY x.i) FROM unnest(k.confkey) WITH ORDINALITY "
             "     x(n, i) JOIN pg_attribute a ON a.attrelid = k.confrelid AND a.attnum = x.n), ''), k.confdeltype "
             "FROM pg_constraint k JOIN pg_namespace n ON n.oid = k.connamespace "
             "JOIN pg_class t ON t.oid = k.conrelid JOIN pg_namespace tn ON tn.oid = t.relnamespace "
             "LEFT JOIN pg_class p ON p.oid = k.confrelid LEFT JOIN pg_namespace pn ON pn.oid = p.relnamespace "
             "WHERE " + talvo)) {
        const std::string nome = Oracle(k[0], k[1]), tabela = Oracle(k[3], k[4]);
        if (k[2] == "p") f.insert(tipos[1] + nome + " de " + tabela + " (" + k[5] + ")");
        if (k[2] == "u") f.insert(tipos[2] + nome + " de " + tabela + " (" + k[5] + ")");
        if (k[2] == "c") f.insert(tipos[3] + nome + " de " + tabela);
        if (k[2] == "f") {
            // PostgreSQL stores the delete rule as one letter; the words must be those of the
            // embedded side's onDelete. A letter outside the map makes at() throw, which fails the
            // test.
            const std::map<std::string, std::string> regras = {
                {"a", "NO ACTION"}, {"r", "RESTRICT"}, {"c", "CASCADE"}, {"n", "SET NULL"}, {"d", "SET DEFAULT"}};
            f.insert(tipos[4] + nome + " de " + tabela + " (" + k[5] + ") -> " + Oracle(k[6], k[7]) + " (" + k[8] +
                     ") ON DELETE " + regras.at(k[9]));
        }
    }
    for (const auto& i : linhas(
             "SELECT n.nspname, t.relname, ic.relname, x.indisunique, "
             "  (SELECT string_agg(upper(a.attname), ', ' ORDER BY k.i) FROM unnest(x.indkey) WITH ORDINALITY k(n, i) "
             "     JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.n) "
             "FROM pg_index x JOIN pg_class ic ON ic.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
             "JOIN pg_namespace n ON n.oid = t.relnamespace WHERE " + talvo +
             " AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid)")) {
        f.insert(std::string(i[3] == "t" ? "índice único " : "índice ") + Maiusculas(i[2]) + " de " + Oracle(i[0], i[1]) +
                 " (" + i[4] + ")");
    }
    // Trigger arguments are stored as bytes, each argument ended by a zero byte. Escaped, that
    // byte reads \000; it is turned into a bar and the last bar is trimmed, so the arguments
    // NOME:60 and PESO_LIQUIDO:12,3 arrive as "NOME:60|PESO_LIQUIDO:12,3".
    for (const auto& g : linhas(
             "SELECT n.nspname, t.relname, g.tgname, g.tgtype, "
             "  rtrim(replace(encode(g.tgargs, 'escape'), '\\000', '|'), '|') "
             "FROM pg_trigger g JOIN pg_class t ON t.oid = g.tgrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
             "WHERE NOT g.tgisinternal AND " + talvo)) {
        const std::string tabela = Oracle(g[0], g[1]);
        if (g[2] == "qk_columns") {
            size_t at = 0;
            const std::string& args = g[4];
            // Cuts the list at the bars and each rule at its colon. A limit with a comma is a
            // precision ("12,3"), one without is a size ("60"). Column names are used as they
            // stand, so the trigger must have been given them in upper case.
            while (at <= args.size()) {
                size_t fim = args.find('|', at);
                const std::string regra = args.substr(at, fim == std::string::npos ? std::string::npos : fim - at);
                const size_t dois = regra.find(':');
                const std::string limite = regra.substr(dois + 1);
                f.insert((limite.find(',') == std::string::npos ? "tamanho " : "precisão ") + tabela + "." +
                         regra.substr(0, dois) + " " + limite);
                if (fim == std::string::npos) break;
                at = fim + 1;
            }
            continue;
        }
        // tgtype is a sum of bits, and one server trigger may serve several events, where the
        // embedded side counts one event for each trigger. A value of 23 (16 + 4 + 2 + 1) gives
        // two facts, INSERT and UPDATE; the bits 1 and 2 are not looked at.
        const int tipo = std::stoi(g[3]);
        for (const auto& [bit, nome] : std::map<int, const char*>{{4, "INSERT"}, {8, "DELETE"}, {16, "UPDATE"}})
            if (tipo & bit) f.insert("gatilho " + tabela + " " + Maiusculas(g[2]) + " " + nome);
    }
    for (const auto& s : linhas("SELECT n.nspname, c.relname, s.seqstart, s.seqincrement FROM pg_sequence s "
                                "JOIN pg_class c ON c.oid = s.seqrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                "WHERE " + talvo))
        f.insert("sequência " + Oracle(s[0], s[1]) + " começa em " + s[2] + ", de " + s[3] + " em " + s[3]);
    for (const auto& v : linhas("SELECT versao FROM talvo.quirmak_schema")) f.insert("versão " + v[0]);
    for (const auto& v : linhas("SELECT versao FROM talvo.quirmak_schema_side")) f.insert("versão lateral " + v[0]);
    // Routines: A.B__C is the Oracle A.B.C; a routine's fewest arguments are
    // what its callers pass (REGISTRA_INCONSISTENCIA's sixth is the program's own).
    for (const auto& r : linhas("SELECT n.nspname, p.proname, p.pronargs - p.pronargdefaults FROM pg_proc p "
                                "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE " + talvo +
                                " AND p.prorettype <> 'trigger'::regtype AND p.proname NOT LIKE 'qk\\_%'")) {
        std::string nome = Oracle(r[0], r[1]);
        // Only the first "__" becomes a point: TALVO.PKG_TALVO__GET_EMPRESA gives
        // TALVO.PKG_TALVO.GET_EMPRESA. A routine outside a package has no "__" and keeps its name.
        if (size_t sep = nome.find("__"); sep != std::string::npos) nome.replace(sep, 2, ".");
        f.insert("rotina " + nome + "/" + r[2]);
    }
    // Session tables: the driver's temporary tables of this connection.
    for (const auto& t : linhas("SELECT c.relname FROM pg_class c WHERE c.relnamespace = pg_my_temp_schema() AND "
                                "c.relkind = 'r'")) {
        const std::string tabela = Tabela(t[0]);
        f.insert("tabela de sessão " + tabela);
        for (const auto& c : linhas("SELECT a.attnum, a.attname, COALESCE(col_description(a.attrelid, a.attnum), ''), "
                                    "a.attnotnull FROM pg_attribute a WHERE a.attrelid = 'pg_temp." + t[0] +
                                    "'::regclass AND a.attnum > 0 AND NOT a.attisdropped"))
            f.insert(Coluna("sessão " + tabela, std::stoi(c[0]), Maiusculas(c[1]), c[2], c[3] == "t", ""));
    }
    return f;
}

// ------------------------------------------------------------------ the comparison

using CatalogoDoServidor = ServidorTalvoTest;

// What differs between the two by nature, each with its reason.
struct Diferenca {
    // The whole sentence, exactly as the two collecting functions write it; a part of it matches
    // nothing.
    const char* fato;
    bool soNoServidor;
    const char* motivo;
};
const std::vector<Diferenca> kDiferencasInerentes = {
};

TEST_F(CatalogoDoServidor, TemOsMesmosObjetosQueOArquivoEmbutido) {
    auto c = Embutido();
    const Fatos embutido = FatosEmbutidos(*c, arquivo_);
    const Fatos servidor = FatosDoServidor(Pg());
    // Two empty sets would be equal, so this stops a run in which the collecting itself found
    // nothing.
    ASSERT_GT(embutido.size(), 500u);
    std::set<std::string> esperadoSoNoServidor, esperadoSoNoEmbutido;
    for (const Diferenca& d : kDiferencasInerentes)
        (d.soNoServidor ? esperadoSoNoServidor : esperadoSoNoEmbutido).insert(d.fato);
    std::vector<std::string> soEmbutido, soServidor;
    // set_difference needs both ranges sorted in the same order, which std::set guarantees.
    std::set_difference(embutido.begin(), embutido.end(), servidor.begin(), servidor.end(), std::back_inserter(soEmbutido));
    std::set_difference(servidor.begin(), servidor.end(), embutido.begin(), embutido.end(), std::back_inserter(soServidor));
    // An expected difference is dropped from the result and also struck off its own list. What
    // remains on those lists at the end no longer occurs, and the last check fails until the entry
    // is removed.
    std::erase_if(soEmbutido, [&](const std::string& x) { return esperadoSoNoEmbutido.erase(x) > 0; });
    std::erase_if(soServidor, [&](const std::string& x) { return esperadoSoNoServidor.erase(x) > 0; });
    EXPECT_TRUE(soEmbutido.empty()) << "só no arquivo embutido:\n  " << Junta(soEmbutido, "\n  ");
    EXPECT_TRUE(soServidor.empty()) << "só no servidor:\n  " << Junta(soServidor, "\n  ");
    EXPECT_TRUE(esperadoSoNoEmbutido.empty() && esperadoSoNoServidor.empty())
        << "diferenças esperadas que não aparecem mais:\n  " << Junta({esperadoSoNoEmbutido.begin(), esperadoSoNoEmbutido.end()}, "\n  ")
        << "\n  " << Junta({esperadoSoNoServidor.begin(), esperadoSoNoServidor.end()}, "\n  ");
}

// A database made by an earlier program, brought up to date, has what a new
// one has; on both sides.
TEST_F(CatalogoDoServidor, AtualizadoDeUmaVersaoAnteriorTemOsMesmosObjetos) {
    // Starts from the base version, two versions in between and the one just before the current,
    // so both long and short upgrades are run.
    for (int versao : {kBaseSchemaVersion, 6, 13, kSchemaVersion - 1}) {
        SCOPED_TRACE("versão " + std::to_string(versao));
        const std::string arquivo = pasta_->File("v" + std::to_string(versao) + ".db");
        CreateDatabaseOfVersion(arquivo, versao);
        auto c = OpenTalvoDatabase(arquivo);   // brought up to date
        const Fatos embutido = FatosEmbutidos(*c, arquivo);

        // The schemas are removed and rebuilt inside a savepoint, so the rollback gives the next
        // version the same starting point. A savepoint needs an open transaction on this
        // connection.
        Pg().Exec("SAVEPOINT versao");
        Pg().Exec(kApagaTalvo);
        const auto run = [&](const std::string& sql) { Pg().Exec(sql); };
        InstallServerDatabaseOfVersion(run, ScriptDeCompatibilidade(), versao);
        // Checked before the upgrade. If the installer had already gone on to the current version,
        // the comparison below would pass without testing any step.
        EXPECT_EQ(Pg().Valor("SELECT max(versao) FROM talvo.quirmak_schema"), std::to_string(versao));
        UpgradeServerDatabase(run, versao);
        Pg().Exec(std::string(ServerSessionScript()));
        const Fatos servidor = FatosDoServidor(Pg());
        // The facts are already in memory, so the server can be put back before they are compared.
        Pg().Exec("ROLLBACK TO SAVEPOINT versao");

        std::vector<std::string> soEmbutido, soServidor;
        std::set_difference(embutido.begin(), embutido.end(), servidor.begin(), servidor.end(),
                            std::back_inserter(soEmbutido));
        std::set_difference(servidor.begin(), servidor.end(), embutido.begin(), embutido.end(),
                            std::back_inserter(soServidor));
        EXPECT_TRUE(soEmbutido.empty()) << "só no arquivo embutido:\n  " << Junta(soEmbutido, "\n  ");
        EXPECT_TRUE(soServidor.empty()) << "só no servidor:\n  " << Junta(soServidor, "\n  ");
        // An upgraded database keeps the row of the version it was made with and gains the current
        // one. Together with the two empty differences, this holds for the server as well.
        EXPECT_TRUE(embutido.count("versão " + std::to_string(versao)) && embutido.count("versão " + std::to_string(kSchemaVersion)));
    }
}

// ------------------------------------------------------------------ the demo data

// A blob by its size and a hash of its bytes.
std::string Bytes(const std::string& b) {
    // The arithmetic is on unsigned 64 bits and simply wraps. The loop reads unsigned char, so a
    // byte of 0x80 or more is not extended with its sign. Both sides use this function, so only
    // equality of the results matters.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
    return "blob de " + std::to_string(b.size()) + " bytes, " + std::to_string(h);
}

// Columns that the clock writes while the demo data goes in.
const std::set<std::string> kDoRelogio = {"TALVO.QUIRMAK_SCHEMA.CRIADO_EM", "TALVO_MAT.MATERIAL.DATA_ALTERACAO",
                                          "TALVO.PARAMETRO_LOG.DATA_ALTERACAO"};

// Rows have no order here and may repeat, so they go into a multiset: a row that occurs twice on
// one side and once on the other leaves one behind in the comparison.
std::multiset<std::string> LinhasEmbutidas(sqlite3* db, const std::string& arquivo, const std::string& nome) {
    std::multiset<std::string> out;
    const std::string tabela = Tabela(nome);
    std::vector<std::string> tipos;
    // The declared types are in the same order as the columns of SELECT *, so tipos[i] belongs to
    // column i below.
    for (const auto& c : Linhas(db, "PRAGMA " + arquivo + ".table_info(\"" + nome + "\")")) tipos.push_back(Maiusculas(c[2]));
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT * FROM " + arquivo + ".\"" + nome + "\"";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string linha;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const std::string coluna = Maiusculas(sqlite3_column_name(st, i));
            std::string v;
            const int t = sqlite3_column_type(st, i);
            // The order of these tests matters. The clock columns come first because their values
            // cannot agree. DATE comes before the test for numbers, since the embedded file stores
            // a date as a number and it would otherwise be written as one.
            if (kDoRelogio.count(tabela + "." + coluna) && t != SQLITE_NULL) v = "(relógio)";
            else if (t == SQLITE_NULL) v = "nulo";
            else if (tipos[i] == "DATE") v = Data(sqlite3_column_double(st, i));
            else if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) v = Numero(sqlite3_column_double(st, i));
            else if (t == SQLITE_BLOB)
                v = Bytes(std::string(static_cast<const char*>(sqlite3_column_blob(st, i)), size_t(sqlite3_column_bytes(st, i))));
            else v = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            linha += coluna + "=" + v + "; ";
        }
        out.insert(linha);
    }
    sqlite3_finalize(st);
    return out;
}

// The name comes in upper case and is not quoted, so PostgreSQL folds it to its own lower case.
// Dates take the last branch and are used as the server writes them, so Data must give the same
// text on the embedded side.
std::multiset<std::string> LinhasDoServidor(Servidor& pg, const std::string& tabela) {
    std::multiset<std::string> out;
    Servidor::Resultado r = pg.Consulta("SELECT * FROM " + tabela);
    EXPECT_EQ(r.erro, "") << tabela;
    for (const auto& l : r.linhas) {
        std::string linha;
        for (size_t i = 0; i < l.size(); ++i) {
            const std::string coluna = Maiusculas(r.colunas[i]);
            std::string v;
            if (kDoRelogio.count(tabela + "." + coluna) && l[i]) v = "(relógio)";
            else if (!l[i]) v = "nulo";
            else if (r.tipos[i] == kOidNumeric) v = Numero(std::stod(*l[i]));
            else if (r.tipos[i] == 17) {   // bytea, written as \x<hex>
                std::string bytes;
                // Starts at 2 to pass over the \x and reads two digits for each byte: \x4142 gives
                // "AB".
                for (size_t k = 2; k + 1 < l[i]->size(); k += 2) bytes += char(std::stoi(l[i]->substr(k, 2), nullptr, 16));
                v = Bytes(bytes);
            } else v = *l[i];
            linha += coluna + "=" + v + "; ";
        }
        out.insert(linha);
    }
    return out;
}

// The embedded file's own list of tables drives the comparison, so a table that it has and the
// server lacks fails when it is read. Temporary tables are not in that list.
TEST_F(CatalogoDoServidor, TemOsMesmosDadosDeDemonstracao) {
    auto c = Embutido();
    int tabelas = 0;
    for (const char* arquivo : {"main", "side"}) {
        for (const auto& t : Linhas(c->Handle(), std::string("SELECT name FROM ") + arquivo +
                                                     ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")) {
            const std::string tabela = Tabela(t[0]);
            const std::multiset<std::string> embutido = LinhasEmbutidas(c->Handle(), arquivo, t[0]);
            const std::multiset<std::string> servidor = LinhasDoServidor(Pg(), tabela);
            std::vector<std::string> soEmbutido, soServidor;
            std::set_difference(embutido.begin(), embutido.end(), servidor.begin(), servidor.end(),
                                std::back_inserter(soEmbutido));
            std::set_difference(servidor.begin(), servidor.end(), embutido.begin(), embutido.end(),
                                std::back_inserter(soServidor));
            EXPECT_TRUE(soEmbutido.empty() && soServidor.empty())
                << tabela << "\n  só no arquivo embutido:\n    " << Junta(soEmbutido, "\n    ")
                << "\n  só no servidor:\n    " << Junta(soServidor, "\n    ");
            ++tabelas;
        }
    }
    // Keeps the test from passing when the list of tables comes back empty or much too short.
    EXPECT_GT(tabelas, 80);
}

// The lists are compared in order, so each embedded step needs a server step of the same version
// at the same place, and the last must be the current version.
TEST(PassosDoServidor, CadaPassoDoArquivoEmbutidoTemSeuGemeo) {
    std::vector<int> embutidos, servidor;
    for (const SchemaStep& s : SchemaSteps()) embutidos.push_back(s.version);
    for (const ServerStep& s : ServerSchemaSteps()) servidor.push_back(s.version);
    EXPECT_EQ(embutidos, servidor);
    EXPECT_EQ(servidor.back(), kSchemaVersion);
}

} // namespace
} // namespace qk::embedded_db::testing
