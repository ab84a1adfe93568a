// What a reply costs once read: within the size limit, a reply is read in
// memory proportional to its size, whatever the contract's records look
// like (a record of three hundred members with none present costs about as
// much as its empty element). Measured on glibc's heap; skipped where a
// sanitizer's allocator keeps its own books.
#include <gtest/gtest.h>

#include "platform/soap/encoded.h"
#include "platform/soap/wire.h"
#include "tests/soap/rpc_fixture.h"
#include "tests/support/heap_in_use.h"

namespace qk::soap {
namespace {

const std::string kNs = "http://schemas.datacontract.org/2004/07/Dominio.Teste";
const std::string kWs = "http://schemas.datacontract.org/2004/07/RUZ.WebService";

// A load of three hundred optional members, as wide as the cargo service's.
std::vector<Member> WideMembers() {
    std::vector<Member> m;
    for (int k = 0; k < 300; ++k) m.push_back({"Campo" + std::to_string(k), Kind::String, kOptional | kNillable});
    return m;
}
const RecordType kLarga{kNs, "CargaLarga", WideMembers()};
const RecordType kLiteralReply{kWs, "RetornoOfArrayOfCargaLarga", {
    {"Objeto", Kind::RecordArray, kOptional | kNillable, &kLarga, nullptr, "CargaLarga", kNs},
    {"Textos", Kind::StringArray, kOptional | kNillable, nullptr, nullptr, "string", kNs},
    {"Status", Kind::Boolean, kOptional},
}};
const RecordType kRpcReply{testing::kKvb, "ConsultaResponse", {
    {"return", Kind::RecordArray, kNillable, &kLarga, nullptr, "item"},
}};

std::string Literal(const std::string& objeto, const std::string& textos) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           "<RetornoOfArrayOfCargaLarga xmlns=\"" + kWs + "\" xmlns:b=\"" + kNs + "\"><Objeto>" + objeto +
           "</Objeto><Textos>" + textos + "</Textos><Status>true</Status></RetornoOfArrayOfCargaLarga></s:Body></s:Envelope>";
}

std::string Rpc(const std::string& items) {
    return testing::kEnvOpen + "<NS1:ConsultaResponse xmlns:NS1=\"" + testing::kKvb + "\"><return>" + items +
           "</return></NS1:ConsultaResponse>" + testing::kEnvClose;
}

std::string Times(const std::string& piece, int n) {
    std::string out;
    out.reserve(piece.size() * size_t(n));
    for (int k = 0; k < n; ++k) out += piece;
    return out;
}

TEST(SoapReplyMemory, AReplyIsReadInMemoryProportionalToItsSize) {
    if (!qk::testing::HeapInUse()) GTEST_SKIP() << "this allocator does not report the heap in use";
    struct Case {
        const char* name;
        std::string xml;
        bool rpc;
        size_t items;   // in the reply's first array
    };
    const Case cases[] = {
        // 20,000 × 20 bytes: before, 300 slots of 48 bytes each, about 14 KB an item.
        {"literal, empty wide records", Literal(Times("<b:CargaLarga/>", 20000), ""), false, 20000},
        {"literal, one member each", Literal(Times("<b:CargaLarga><b:Campo150>x</b:Campo150></b:CargaLarga>", 20000), ""),
         false, 20000},
        {"literal, empty texts", Literal("", Times("<b:string/>", 20000)), false, 0},
        {"rpc, empty wide structs", Rpc(Times("<item/>", 20000)), true, 20000},
        {"rpc, typed structs with one member", Rpc(Times("<item xsi:type=\"NS2:CargaLarga\" xmlns:NS2=\"" + kNs +
                                                         "\"><Campo7 xsi:type=\"xsd:string\">x</Campo7></item>", 20000)),
         true, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = *qk::testing::HeapInUse();
        SoapError err;
        RecordPtr r = c.rpc ? ParseRpcResponse(c.xml, kRpcReply, {}, err) : ParseResponse(c.xml, kLiteralReply, {}, err);
        const size_t after = *qk::testing::HeapInUse();
        ASSERT_TRUE(r) << err.text;
        EXPECT_EQ(std::get<std::vector<RecordPtr>>(r->Get(c.rpc ? "return" : "Objeto")).size(), c.items);
        // What stays is what was read. The smallest item, "<item/>" (7 bytes),
        // is a record (48 bytes on the heap) and its pointer (8): 56 / 7 = 8
        // times it; the bound leaves room for the reply's own records.
        EXPECT_LE(after - before, 10 * c.xml.size()) << (after - before) << " bytes for a reply of " << c.xml.size();
    }
}

} // namespace
} // namespace qk::soap
