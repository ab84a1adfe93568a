// What needs no server: values to and from the server's text, server
// addresses and their redaction, and the error texts of failures that a test
// server cannot be made to produce (disk full, damaged data, lost connection).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/core/errors.h"
#include "platform/db/error_texts.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/postgres/server_address.h"
#include "platform/db/postgres/server_errors.h"
#include "platform/db/postgres/server_values.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::postgres;

namespace {

TEST(ServerValues, ParametersTravelAsText) {
    struct Case {
        Variant value;
        bool isDate;
        Oid type;
        std::optional<std::string> text;
        const char* why;
    } cases[] = {
        {Variant(), false, kUnknown, std::nullopt, "NULL"},
        {Variant(""), false, kUnknown, std::nullopt, "'' is NULL"},
        {Variant("abc"), false, kUnknown, "abc", "text as it is"},
        {Variant(42), false, kNumeric, "42", "integer"},
        {Variant(123.0), false, kNumeric, "123", "a whole float without .0"},
        {Variant(-1.5), false, kNumeric, "-1.5", "shortest decimal"},
        {Variant(1e20), false, kNumeric, "100000000000000000000", "no exponent"},
        {Variant(0.000001), false, kNumeric, "0.000001", "no exponent"},
        {Variant(true), false, kNumeric, "1", "a boolean as the embedded driver binds it"},
        // 45000.75 = 15/03/2023 18:00
        {Variant::FromDateTime(45000.75), false, kTimestamp, "2023-03-15 18:00:00", "a date"},
        {Variant(45000.75), true, kTimestamp, "2023-03-15 18:00:00", "a number bound as a date"},
        {Variant(), true, kTimestamp, std::nullopt, "a NULL date keeps its type"},
        {Variant(Blob{}), false, kUnknown, std::nullopt, "an empty blob is NULL"},
    };
    for (const auto& c : cases) {
        const BoundValue b = BindValue(c.value, c.isDate);
        EXPECT_EQ(b.type, c.type) << c.why;
        EXPECT_EQ(b.data, c.text) << c.why;
        EXPECT_EQ(b.format, 0) << c.why;
    }
    // A NULL that the caller says is a number keeps the type (DECODE(:p, NULL, 0, :p) needs one).
    EXPECT_EQ(BindValue(Variant(), false, true).type, kNumeric);
    EXPECT_FALSE(BindValue(Variant(), false, true).data);
    const BoundValue blob = BindValue(Variant(Blob{std::string("a\0b", 3)}), false);
    EXPECT_EQ(blob.type, kBytea);
    EXPECT_EQ(blob.format, 1);   // bytes as they are
    EXPECT_EQ(*blob.data, std::string("a\0b", 3));
    // The server keeps no character 0 in text: said in Portuguese, not cut short in silence.
    try {
        BindValue(Variant(std::string("a\0b", 3)), false);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("caractere de código 0"), std::string::npos);
    }
    // A date that rounds past 31/12/9999 23:59:59.
    EXPECT_THROW(TimestampText(EncodeDate(9999, 12, 31) + 86399.6 / 86400), EConvertError);
}

TEST(ServerValues, ResultsReadAsTheEmbeddedDriverReadsThem) {
    struct Case {
        const char* text;
        Oid type;
        Variant expected;
    } cases[] = {
        {"12.50", kNumeric, Variant(12.5)},
        {"42", kInt4, Variant(42.0)},
        {"-7", kInt8, Variant(-7.0)},
        {"1.5", kFloat8, Variant(1.5)},
        {"t", kBool, Variant(1.0)},
        {"2023-03-15 18:00:00", kTimestamp, Variant::FromDateTime(45000.75)},
        {"2023-03-15", kDate, Variant::FromDateTime(45000)},
        {"2023-03-15 18:00:00-03", kTimestampTz, Variant::FromDateTime(45000.75)},   // the session's local time
        {"1899-12-29 06:00:00", kTimestamp, Variant::FromDateTime(-1.25)},
        {"abc", kText, Variant("abc")},
        {"", kText, Variant()},
        {"\\x00ff", kBytea, Variant(Blob{std::string("\0\xff", 2)})},
        {"\\x", kBytea, Variant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadValue(c.text, int(std::strlen(c.text)), c.type), c.expected) << c.text;
    EXPECT_DOUBLE_EQ(ReadValue("2023-03-15 18:00:00.5", 21, kTimestamp).AsDateTime(), 45000.75 + 0.5 / 86400);
    EXPECT_TRUE(std::isnan(ReadValue("NaN", 3, kNumeric).AsFloat()));
}

TEST(ServerValues, OracleTypesOfColumnsWithoutComment) {
    // numeric(10,2): typmod = (10 << 16 | 2) + 4; varchar(60): 60 + 4.
    EXPECT_EQ(OracleTypeOf(kNumeric, (10 << 16 | 2) + 4), "NUMBER(10,2)");
    EXPECT_EQ(OracleTypeOf(kNumeric, (5 << 16) + 4), "NUMBER(5)");
    EXPECT_EQ(OracleTypeOf(kNumeric, -1), "NUMBER");
    EXPECT_EQ(OracleTypeOf(kVarchar, 64), "VARCHAR2(60)");
    EXPECT_EQ(OracleTypeOf(kTimestamp, 0), "DATE");
    EXPECT_EQ(OracleTypeOf(kBytea, -1), "BLOB");
    EXPECT_EQ(OracleTypeOf(kText, -1), "");
}

TEST(ServerAddress, WhatIsAServerAndWhatAMessageMayShow) {
    struct Case {
        const char* serverName;
        bool server;
        const char* shown;
    } cases[] = {
        {"/dados/talvo.db", false, "/dados/talvo.db"},
        {"talvo.db", false, "talvo.db"},
        {"C:\\dados\\x=1.db", false, "C:\\dados\\x=1.db"},
        {"postgresql://talvo:segredo@db.firma:5432/talvo?sslmode=verify-full&password=x", true,
         "postgresql://talvo@db.firma:5432/talvo"},
        {"postgres://db.firma/talvo", true, "postgres://db.firma/talvo"},
        {"postgresql://:segredo@db.firma/talvo", true, "postgresql://db.firma/talvo"},
        {"host=db.firma port=5432 dbname=talvo user=talvo password=segredo sslmode=verify-full", true,
         "host=db.firma port=5432 dbname=talvo user=talvo"},
        {"  dbname = 'meu banco'  password='se gredo'", true, "dbname='meu banco'"},
        {"host=db.firma password='nao fecha", true, "(endereço de servidor ilegível)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsServerAddress(c.serverName), c.server) << c.serverName;
        EXPECT_EQ(RedactedServerAddress(c.serverName), c.shown) << c.serverName;
    }
}

TEST(ServerAddress, AnUnreadableAddressIsRefusedWithoutEchoingIt) {
    try {
        ConnectParamsFor("host=db.firma password='se cret", "", 10);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(std::string(e.what()).find("cret"), std::string::npos) << e.what();
    }
    // The host's password wins; the address's connect_timeout wins over the setting.
    auto p = ConnectParamsFor("postgresql://u:velha@h/db?connect_timeout=3", "nova", 10);
    bool password = false, timeout = false;
    for (const auto& [k, v] : p.keywords) {
        if (k == "password") password = v == "nova";
        if (k == "connect_timeout") timeout = true;
    }
    EXPECT_TRUE(password);
    EXPECT_FALSE(timeout);
}

TEST(ServerSettings, OptionsFromTheSettings) {
    auto o = PostgresOptionsFromSettings([](const std::string& key) -> std::string {
        if (key == "database/lock_timeout") return "2.5";
        if (key == "database/user_text_timeout") return "x";   // unreadable: the default stays
        return "";
    });
    EXPECT_DOUBLE_EQ(o.lockTimeoutS, 2.5);
    EXPECT_DOUBLE_EQ(o.userTextTimeoutS, PostgresOptions{}.userTextTimeoutS);
    EXPECT_DOUBLE_EQ(o.connectTimeoutS, 10);
}

TEST(ServerErrors, ClassesThatReachTheUserInPortuguese) {
    // The system's sentence for the kind, the server's text (and SQLSTATE) as the detail.
    struct Case {
        const char* sqlstate;
        const char* message;
        DatabaseErrorKind kind;
    } cases[] = {
        {"53100", "could not extend file \"base/1/2\": No space left on device", DatabaseErrorKind::DiskFull},
        {"53200", "out of memory", DatabaseErrorKind::OutOfMemory},
        {"54001", "stack depth limit exceeded", DatabaseErrorKind::TooComplex},
        {"58030", "could not read block 3 in file \"base/1/2\": Input/output error", DatabaseErrorKind::IoError},
        {"XX001", "invalid page in block 7 of relation base/1/2", DatabaseErrorKind::Damaged},
        {"XX002", "index \"pk_x\" contains unexpected zero page", DatabaseErrorKind::Damaged},
        {"42601", "syntax error at or near \"FROM\"", DatabaseErrorKind::Syntax},
        {"08006", "server closed the connection unexpectedly", DatabaseErrorKind::Connection},
        {"57P01", "terminating connection due to administrator command", DatabaseErrorKind::Connection},
    };
    ErrorContext ctx;
    ctx.address = "host=db.firma dbname=talvo";
    for (const auto& c : cases) {
        ServerError e;
        e.sqlstate = c.sqlstate;
        e.message = c.message;
        e.connectionLost = c.kind == DatabaseErrorKind::Connection;
        const OracleError o = OracleErrorOf(e, ctx);
        const std::string technical = std::string(c.kind == DatabaseErrorKind::Connection ? ctx.address + ": " : "") +
                                      c.message + " [" + c.sqlstate + "]";
        EXPECT_EQ(o.text, UserErrorText(c.kind, technical)) << c.sqlstate;
        EXPECT_EQ(o.technical, technical) << c.sqlstate;
        EXPECT_EQ(o.code, 0);
    }
    // A session table reads by its system name.
    ServerError e;
    e.sqlstate = "23502";
    e.schema = "pg_temp_3";
    e.table = "talvo__talvo_session";
    e.column = "name";
    EXPECT_EQ(OracleErrorOf(e, ctx).text, "ORA-01400: cannot insert NULL into (\"TALVO\".\"TALVO_SESSION\".\"NAME\")");
    EXPECT_EQ(OracleErrorOf(e, ctx).code, 1400);
    // The time limit of user text, and a cancel asked for.
    e = ServerError{};
    e.sqlstate = "57014";
    ctx.timeLimitS = 30;
    e.message = "canceling statement due to statement timeout";
    EXPECT_EQ(OracleErrorOf(e, ctx).text,
              "A consulta passou do tempo limite de 30 s e foi interrompida: simplifique o critério ou restrinja-o a "
              "menos registros.\nDetalhe técnico: canceling statement due to statement timeout [57014]");
    EXPECT_EQ(OracleErrorOf(e, ctx).technical.rfind("ORA-01013", 0), std::string::npos);   // not a cancel the user asked for
    ctx.cancelRequested = true;
    EXPECT_EQ(OracleErrorOf(e, ctx).technical, "ORA-01013: user requested cancel of current operation");
    EXPECT_EQ(OracleErrorOf(e, ctx).text, UserErrorText(DatabaseErrorKind::Cancelled, kCancelledText));
}

} // namespace

namespace qk::db {
namespace {

// A server that cannot be reached: the user's sentence, then libpq's line as
// the technical detail, as every database error reads.
TEST(ServerErrors, AnUnreachableServerReadsAsEveryDatabaseError) {
    try {
        PostgresConnection::Open("host=/nonexistent-qk-socket-dir dbname=talvo user=talvo", PostgresOptions{});
        ADD_FAILURE() << "connected";
    } catch (const EDatabaseError& e) {
        const std::string text = e.what();
        const std::string sentence = "Não foi possível ligar ao servidor de banco de dados "
                                     "host=/nonexistent-qk-socket-dir dbname=talvo user=talvo. Confira o endereço, se "
                                     "o servidor está no ar e se a rede o alcança.\nDetalhe técnico: ";
        EXPECT_EQ(text.substr(0, sentence.size()), sentence);
        EXPECT_GT(text.size(), sentence.size());
        EXPECT_EQ(text.find('\n', sentence.size()), std::string::npos) << text;
    }
}

} // namespace
} // namespace qk::db
