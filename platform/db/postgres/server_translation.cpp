#include "platform/db/postgres/server_translation.h"

#include <cctype>
#include <map>

#include "platform/core/errors.h"

// Until the translator has its server back end, statements pass as they are
// written (the system's statements are run on the server only through it):
// the kind is read from the first words, Oracle's :NAME parameters become
// $n, SET ROLE drops its password, and an anonymous block is cut into its
// statements.

namespace qk::db {
namespace {

std::string Upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string Lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (std::isspace(static_cast<unsigned char>(s[b])))) ++b;
    while (e > b && (std::isspace(static_cast<unsigned char>(s[e - 1])) || s[e - 1] == ';')) --e;
    return s.substr(b, e - b);
}
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#'; }

// Skips a literal, quoted name or comment starting at i; returns its end, or i.
size_t SkipOpaque(const std::string& s, size_t i, std::set<std::string>* quoted = nullptr) {
    if (s[i] == '\'') {
        for (size_t j = i + 1; j < s.size(); ++j)
            if (s[j] == '\'') {
                if (j + 1 < s.size() && s[j + 1] == '\'') ++j;
                else return j + 1;
            }
        throw EDatabaseError("ORA-01756: quoted string not properly terminated");
    }
    if (s[i] == '"') {
        size_t e = s.find('"', i + 1);
        if (e == std::string::npos) throw EDatabaseError("ORA-01740: missing double quote in identifier");
        if (quoted) quoted->insert(s.substr(i + 1, e - i - 1));
        return e + 1;
    }
    if (s.compare(i, 2, "--") == 0) {
        size_t e = s.find('\n', i);
        return e == std::string::npos ? s.size() : e + 1;
    }
    if (s.compare(i, 2, "/*") == 0) {
        size_t e = s.find("*/", i + 2);
        return e == std::string::npos ? s.size() : e + 2;
    }
    return i;
}

// :NAME → $k (one k per name, any case).
std::string NumberParameters(const std::string& s, std::vector<std::string>& names, std::set<std::string>& quoted) {
    std::string out;
    std::map<std::string, size_t> index;
    for (size_t i = 0; i < s.size();) {
        size_t e = SkipOpaque(s, i, &quoted);
        if (e != i) {
            out += s.substr(i, e - i);
            i = e;
            continue;
        }
        if (s[i] == ':' && i + 1 < s.size() && IsWordChar(s[i + 1]) && (i == 0 || s[i - 1] != ':')) {
            size_t j = i + 1;
            while (j < s.size() && IsWordChar(s[j])) ++j;
            const std::string name = Upper(s.substr(i + 1, j - i - 1));
            auto [it, added] = index.emplace(name, names.size() + 1);
            if (added) names.push_back(name);
            out += "$" + std::to_string(it->second);
            i = j;
            continue;
        }
        out += s[i++];
    }
    return out;
}

std::vector<std::string> Words(const std::string& s, size_t count) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < s.size() && w.size() < count) {
        size_t e = SkipOpaque(s, i);
        if (e != i && s[i] != '"') {
            i = e;
            continue;
        }
        if (s[i] == '"') {
            w.push_back(s.substr(i, e - i));
            i = e;
            continue;
        }
        if (IsWordChar(s[i])) {
            size_t j = i;
            while (j < s.size() && IsWordChar(s[j])) ++j;
            w.push_back(s.substr(i, j - i));
            i = j;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(s[i]))) w.push_back(std::string(1, s[i]));
        ++i;
    }
    return w;
}

StatementKind KindOf(const std::string& first) {
    const std::string w = Upper(first);
    if (w == "SELECT" || w == "WITH" || w == "(" || w == "VALUES") return StatementKind::Query;
    if (w == "INSERT" || w == "UPDATE" || w == "DELETE" || w == "MERGE") return StatementKind::Dml;
    return StatementKind::Other;
}

void AddStatement(ServerTranslation& st, const std::string& text, StatementKind step, bool call) {
    std::vector<std::string> names;
    st.tr.statements.push_back(NumberParameters(text, names, st.tr.quotedNames));
    st.paramNames.push_back(std::move(names));
    st.tr.stepKinds.push_back(step);
    st.tr.statementIsCall.push_back(call);
}

// BEGIN a; b; END; → its statements (no nesting, no handlers).
void CutBlock(const std::string& text, ServerTranslation& st) {
    std::string body = Trim(text);
    const std::string upper = Upper(body);
    if (upper.rfind("BEGIN", 0) != 0 || upper.size() < 8 || upper.substr(upper.size() - 3) != "END")
        throw EDatabaseError("ORA-06550: line 1, column 1: PLS-00103: block not understood");
    body = body.substr(5, body.size() - 8);
    std::vector<std::string> pieces;
    std::string cur;
    int depth = 0;
    for (size_t i = 0; i < body.size();) {
        size_t e = SkipOpaque(body, i);
        if (e != i) {
            cur += body.substr(i, e - i);
            i = e;
            continue;
        }
        char c = body[i++];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ';' && depth == 0) {
            pieces.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!Trim(cur).empty()) pieces.push_back(Trim(cur));
    for (const std::string& p : pieces) {
        if (p.empty()) continue;
        const auto w = Words(p, 2);
        const std::string w0 = w.empty() ? "" : Upper(w[0]);
        if (w0 == "NULL") continue;
        if (w0 == "COMMIT" || w0 == "ROLLBACK") {
            st.tr.statements.emplace_back();
            st.paramNames.emplace_back();
            st.tr.stepKinds.push_back(w0 == "COMMIT" ? StatementKind::Commit : StatementKind::Rollback);
            st.tr.statementIsCall.push_back(false);
        } else if (w0 == "LOCK") {
            AddStatement(st, p, StatementKind::LockTable, false);
        } else if (KindOf(w0) != StatementKind::Other) {
            AddStatement(st, p, KindOf(w0), false);
        } else {
            AddStatement(st, "SELECT " + p + (p.find('(') == std::string::npos ? "()" : ""), StatementKind::Other, true);
        }
    }
}

} // namespace

ServerTranslation TranslateForServer(const std::string& oracleSql, bool userText) {
    (void)userText;
    ServerTranslation st;
    const std::string text = Trim(oracleSql);
    const auto w = Words(text, 3);
    if (w.empty()) throw EDatabaseError("ORA-00900: invalid SQL statement");
    const std::string w0 = Upper(w[0]);
    const std::string w1 = w.size() > 1 ? Upper(w[1]) : "";
    if (w0 == "BEGIN") {
        st.tr.kind = StatementKind::Block;
        CutBlock(text, st);
        return st;
    }
    if (w0 == "SET" && w1 == "ROLE") {
        if (w.size() < 3) throw EDatabaseError("ORA-00900: invalid SQL statement");
        st.tr.kind = StatementKind::SetRole;
        const std::string& r = w[2];
        const bool quotedRole = r.front() == '"';
        st.tr.role = quotedRole ? r.substr(1, r.size() - 2) : Upper(r);
        st.tr.statements.push_back("SET ROLE " + (quotedRole ? r : Lower(r)));
        st.paramNames.emplace_back();
        return st;
    }
    if ((w0 == "COMMIT" || w0 == "ROLLBACK") && w1 != "TO") {
        st.tr.kind = w0 == "COMMIT" ? StatementKind::Commit : StatementKind::Rollback;
        return st;
    }
    if (w0 == "LOCK" && w1 == "TABLE") {
        st.tr.kind = StatementKind::LockTable;
        st.tr.lockTable = w.size() > 2 ? Lower(w[2]) : "";
        AddStatement(st, text, StatementKind::LockTable, false);
        return st;
    }
    st.tr.kind = KindOf(w0);
    AddStatement(st, text, st.tr.kind, false);
    return st;
}

} // namespace qk::db
