/*
 * Decides whether a database name is a server address, shortens an address for display, and turns
 * one into keywords for a libpq connection. The three entry points trim the text first and rely on
 * the same two tests, a URI scheme or a leading libpq keyword, so they agree on what an address
 * is. libpq's own parser reads key=value strings for display and checks every address before
 * connecting, while a URI is cut by hand for display. No state is kept between calls.
 */
#include "platform/db/postgres/server_address.h"

#include <libpq-fe.h>

#include <cctype>
#include <cmath>
#include <map>
#include <memory>

#include "platform/core/errors.h"
#include "platform/db/postgres/server_names.h"

namespace qk::db::postgres {
namespace {

using postgres::Lower;

std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool IsUri(const std::string& s) {
    // The longer scheme has 13 characters, so this prefix is enough to test both, in any letter
    // case.
    const std::string l = Lower(s.substr(0, 13));
    return l.rfind("postgresql://", 0) == 0 || l.rfind("postgres://", 0) == 0;
}

struct OptionsDeleter {
    void operator()(PQconninfoOption* o) const { PQconninfoFree(o); }
};
using Options = std::unique_ptr<PQconninfoOption, OptionsDeleter>;

// The keywords that an address sets, or nothing when libpq cannot read it.
bool Parse(const std::string& address, std::map<std::string, std::string>& out) {
    char* err = nullptr;
    Options opts(PQconninfoParse(address.c_str(), &err));
    // The message may quote the address, password included: never shown.
    if (err) PQfreemem(err);
    if (!opts) return false;
    // The array ends at a null keyword. Empty values are left out, so "port=" counts as not set.
    for (PQconninfoOption* o = opts.get(); o->keyword; ++o)
        if (o->val && *o->val) out[o->keyword] = o->val;
    return true;
}

// A key=value string starts with one of libpq's keywords and "=".
bool LooksLikeKeywords(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    if (i == 0) return false;
    const std::string word = s.substr(0, i);
    while (i < s.size() && s[i] == ' ') ++i;
    // Blanks may stand before the sign, as in "host = db". A path such as "C:\data" stops here,
    // because ":" follows the word.
    if (i >= s.size() || s[i] != '=') return false;
    // The defaults serve only as the list of keywords this libpq knows; their values are not used.
    // "dados=1" has the right shape but is refused, as "dados" is no keyword.
    Options defaults(PQconndefaults());
    if (!defaults) return false;
    for (PQconninfoOption* o = defaults.get(); o->keyword; ++o)
        if (word == o->keyword) return true;
    return false;
}

} // namespace

// An empty value becomes '' and O'Neil becomes 'O\'Neil', while db.firma stays bare.
std::string QuotedValue(const std::string& v) {
    bool plain = !v.empty();
    for (char c : v)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '\'' || c == '\\') plain = false;
    if (plain) return v;
    std::string out = "'";
    for (char c : v) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

bool IsServerAddress(const std::string& serverName) {
    const std::string s = Trimmed(serverName);
    return IsUri(s) || LooksLikeKeywords(s);
}

std::string RedactedServerAddress(const std::string& serverName) {
    const std::string s = Trimmed(serverName);
    if (IsUri(s)) {
        const size_t schemeEnd = s.find("://") + 3;
        std::string rest = s.substr(schemeEnd);
        rest = rest.substr(0, rest.find('?'));
        const size_t slash = rest.find('/');
        std::string authority = rest.substr(0, slash);
        const std::string path = slash == std::string::npos ? std::string() : rest.substr(slash);
        // The last "@" separates the login from the host. With "ana:xyz@db:5432", the login
        // "ana:xyz" is cut at its first colon and the result is "ana@db:5432"; an empty user drops
        // the "@" too.
        const size_t at = authority.rfind('@');
        if (at != std::string::npos) {
            std::string user = authority.substr(0, at);
            user = user.substr(0, user.find(':'));
            authority = (user.empty() ? std::string() : user + "@") + authority.substr(at + 1);
        }
        return s.substr(0, schemeEnd) + authority + path;
    }
    if (LooksLikeKeywords(s)) {
        std::map<std::string, std::string> kw;
        if (!Parse(s, kw)) return "(endereço de servidor ilegível)";
        std::string out;
        // Only these keywords are copied, in this order, so "password=x port=5432 host=db" reads
        // "host=db port=5432".
        for (const char* key : {"host", "hostaddr", "port", "dbname", "user"}) {
            auto it = kw.find(key);
            if (it == kw.end()) continue;
            out += (out.empty() ? "" : " ") + std::string(key) + "=" + QuotedValue(it->second);
        }
        return out;
    }
    return s;
}

ServerConnectParams ConnectParamsFor(const std::string& serverName, const std::string& password,
                                     double connectTimeoutS) {
    const std::string address = Trimmed(serverName);
    std::map<std::string, std::string> given;
    if (!IsServerAddress(address) || !Parse(address, given))
        throw EDatabaseError("O endereço do servidor de banco de dados não pôde ser lido: escreva-o como "
                             "postgresql://usuário@servidor:porta/banco ou como host=… port=… dbname=… user=….");
    ServerConnectParams p;
    // Must come before the other keywords: libpq lets a later entry override what the expanded
    // address sets.
    p.keywords.emplace_back("dbname", address);   // expanded by libpq
    // The host's password wins over one written in the address.
    if (!password.empty()) p.keywords.emplace_back("password", password);
    // Rounded up to whole seconds and at least 2: 0.5 gives 2 and 7.2 gives 8. Zero or less adds
    // no limit.
    if (!given.count("connect_timeout") && connectTimeoutS > 0)
        p.keywords.emplace_back("connect_timeout", std::to_string(std::max<long>(2, std::lround(std::ceil(connectTimeoutS)))));
    // As a fallback, this name gives way to an application_name in the address.
    p.keywords.emplace_back("fallback_application_name", "quirmak");
    p.keywords.emplace_back("client_encoding", "UTF8");
    return p;
}

} // namespace qk::db::postgres
