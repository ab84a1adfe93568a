// rpc/encoded messages: what a call looks like, replies read by position
// with SOAP-encoded arrays and multi-ref accessors, every kind written, read
// back equal and written again to the same bytes, and the replies refused.
#include <gtest/gtest.h>

#include "platform/soap/encoded.h"
#include "tests/soap/fixture.h"
#include "tests/soap/rpc_fixture.h"

namespace qk::soap {
namespace {
using namespace testing;

TEST(SoapEncoded, CallWritesTypedUnqualifiedAccessorsInDeclaredOrder) {
    Record call(kApply);
    call.Set("ProviderName", std::string("dspNFe"));
    // A list of mixed values is declared as xsd:anyType[2]. The array type cannot tell what the
    // items are, so each item states its own xsi:type.
    call.Set("Delta", Variant::Of(Variant::Items{Variant::Of(int32_t{1}), Variant::Of(std::string("a"))}));
    call.Set("MaxErrors", int32_t{-1});
    std::string xml;
    // BuildRpcMessage returns its error, so a false result means success, and the text arrives in
    // the second argument.
    ASSERT_FALSE(BuildRpcMessage(call, xml));
    // The operation element carries the namespace and the accessors have none. OwnerData was not
    // set and is still written as nil, because replies and calls of this style are matched by
    // position and a gap would shift what follows.
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kEnvOpen +
                       "<NS1:AS_ApplyUpdates xmlns:NS1=\"urn:U_KVB-IKVB\">"
                       "<ProviderName xsi:type=\"xsd:string\">dspNFe</ProviderName>"
                       "<Delta xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:anyType[2]\">"
                       "<item xsi:type=\"xsd:int\">1</item><item xsi:type=\"xsd:string\">a</item></Delta>"
                       "<MaxErrors xsi:type=\"xsd:int\">-1</MaxErrors>"
                       "<OwnerData xsi:nil=\"true\"/>"
                       "</NS1:AS_ApplyUpdates>" + kEnvClose);
}

TEST(SoapEncoded, RecordsAndEmptyArraysAsSoapEncodedArrays) {
    Record reply(kConsultaReply);
    std::vector<RecordPtr> items;
    items.push_back(std::make_unique<Record>(kNFeStruct));   // every member written, although empty
    // The other members, chave and situacao, stay unset and are expected as empty strings with
    // their types.
    items.back()->Set("nnf", int32_t{12});
    reply.Set("return", std::move(items));
    std::string xml;
    ASSERT_FALSE(BuildRpcMessage(reply, xml));
    // The prefix NS2 is declared on the array and again on the item. Both need it, because the
    // type names inside arrayType and xsi:type are resolved through the declarations in scope.
    EXPECT_NE(xml.find("<return xsi:type=\"SOAP-ENC:Array\" xmlns:NS2=\"urn:U_KVB\" SOAP-ENC:arrayType=\"NS2:NFeStruct[1]\">"
                       "<item xmlns:NS2=\"urn:U_KVB\" xsi:type=\"NS2:NFeStruct\"><chave xsi:type=\"xsd:string\"></chave>"
                       "<situacao xsi:type=\"xsd:string\"></situacao><nnf xsi:type=\"xsd:int\">12</nnf></item></return>"),
              std::string::npos) << xml;
    // A list that was not set is written as an array of size 0, not as nil, so it reads back as an
    // empty list.
    Record none(kConsultaReply);
    ASSERT_FALSE(BuildRpcMessage(none, xml));
    EXPECT_NE(xml.find("<return xsi:type=\"SOAP-ENC:Array\" xmlns:NS2=\"urn:U_KVB\" SOAP-ENC:arrayType=\"NS2:NFeStruct[0]\"/>"),
              std::string::npos) << xml;
    SoapError err;
    RecordPtr back = ParseRpcResponse(xml, kConsultaReply, {}, err);
    ASSERT_TRUE(back) << err.text;
    EXPECT_TRUE(std::get<std::vector<RecordPtr>>(back->Get("return")).empty());
}

TEST(SoapEncoded, ReplyIsReadByPositionAndFollowsMultiRefs) {
    // The names in this reply differ from the declared ones on purpose: Resultado fills return and
    // x fills ErrorCount, since the position decides. The element with id 2 is the target of two
    // references, one from inside the array and one from the third accessor.
    const std::string xml = kEnvOpen +
        "<NS1:AS_ApplyUpdatesResponse xmlns:NS1=\"urn:U_KVB-IKVB\">"
        "<Resultado href=\"#1\"/><OwnerData xsi:type=\"xsd:string\">dono</OwnerData>"
        "<x href=\"#2\"/></NS1:AS_ApplyUpdatesResponse>"
        "<multiRef id=\"1\" xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:anyType[2]\">"
        "<item xsi:type=\"xsd:long\">5000000000</item><item href=\"#2\"/></multiRef>"
        "<multiRef id=\"2\" xsi:type=\"xsd:int\">3</multiRef>" + kEnvClose;
    SoapError err;
    RecordPtr r = ParseRpcResponse(xml, kApplyReply, {}, err);
    ASSERT_TRUE(r) << err.text;
    // 5000000000 does not fit in 32 bits, so it has to arrive as the 64-bit value that xsd:long
    // announces. The second item is reached through its reference and takes the int type from the
    // target.
    EXPECT_TRUE(std::get<Variant>(r->Get("return")) ==
                Variant::Of(Variant::Items{Variant::Of(int64_t{5000000000}), Variant::Of(int32_t{3})}));
    EXPECT_TRUE(std::get<Variant>(r->Get("OwnerData")) == Variant::Of(std::string("dono")));
    EXPECT_EQ(r->IntValue("ErrorCount"), 3);
}

// Values are held as positions in this list: 0 is Autorizada and 1 is Cancelada.
const EnumType kSituacao{"urn:U_KVB", "Situacao", {"Autorizada", "Cancelada"}};
// Numbers, flags, bytes and the enumeration may be required here because an unset one still has a
// value to write. The decimal, the date-time and the object members are nillable, so a record with
// nothing set can be written too, which the first case relies on.
const RecordType kTodos{"urn:U_KVB", "TodosResponse", {
    {"texto", Kind::String, kNillable},
    {"numero", Kind::Int, kNillable},
    {"grande", Kind::Long, 0},
    {"curto", Kind::Short, 0},
    {"byte", Kind::UnsignedByte, 0},
    {"flag", Kind::Boolean, 0},
    {"real", Kind::Double, 0},
    {"valor", Kind::Decimal, kNillable},
    {"data", Kind::DateTime, kNillable},
    {"arquivo", Kind::Bytes, 0},
    {"qualquer", Kind::AnyType, kNillable},
    {"situacao", Kind::Enum, 0, nullptr, &kSituacao},
    {"nota", Kind::Record, kNillable, &kNFeStruct},
    {"notas", Kind::RecordArray, kNillable, &kNFeStruct, nullptr, "NFeStruct"},
    {"textos", Kind::StringArray, kNillable, nullptr, nullptr, "string"},
    {"numeros", Kind::IntArray, kNillable, nullptr, nullptr, "int"},
    {"situacoes", Kind::EnumArray, kNillable, nullptr, &kSituacao, "Situacao"},
    {"valores", Kind::AnyTypeArray, kNillable, nullptr, nullptr, "anyType"},
}};

TEST(SoapEncoded, EveryKindRoundTripsInBothEncodings) {
    // Each fill starts from an empty record, so what it does not set keeps the unset form and goes
    // through the round trip as well.
    struct Case { const char* name; std::function<void(Record&)> fill; };
    Case cases[] = {
        {"zeros and no objects", [](Record&) {}},
        {"values", [](Record& r) {
             // The text combines characters that need escaping in XML with the euro sign, which
             // ISO-8859-1 lacks, so the two encodings take different routes to the same value.
             r.Set("texto", std::string("Ação € \"x\" <y>"));
             // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit
             // in an int before the minus sign is applied.
             r.Set("numero", int32_t{-2147483647 - 1});
             r.Set("grande", int64_t{9223372036854775807});
             r.Set("curto", int16_t{-300});
             r.Set("byte", uint8_t{255});
             r.Set("flag", true);
             r.Set("real", 1e-300);
             // The sign, the leading zeros and the trailing zeros all have to survive the trip
             // through text.
             r.Set("valor", std::make_unique<Decimal>(*Decimal::Parse("-0.000100")));
             // The first day of year 1 with a single unit in the seventh decimal place checks the
             // lower end of the range and the finest fraction at once.
             r.Set("data", std::make_unique<DateTime>(*DateTime::Parse("0001-01-01T00:00:00.0000001Z")));
             // Bytes 0 and 255 show that the content is treated as binary and not as text.
             r.Set("arquivo", Bytes{0, 1, 254, 255});
             r.Set("situacao", int32_t{1});
         }},
        {"nil numbers and text", [](Record& r) { r.SetNil("numero"); r.SetNil("texto"); }},
        {"anyType array in array", [](Record& r) {
             // The three items are an empty array, an empty value and a double. An empty array
             // must not come back as an empty value, nor the other way round.
             r.Set("qualquer", Variant::Of(Variant::Items{Variant::Of(Variant::Items{}), Variant(), Variant::Of(2.5)}));
         }},
        {"records and arrays", [](Record& r) {
             auto n = std::make_unique<Record>(kNFeStruct);
             n->Set("chave", std::string("3524"));
             r.Set("nota", std::move(n));
             std::vector<RecordPtr> items;
             // A record with nothing set and, after it, a null entry: the list must come back with
             // two positions, in the same order.
             items.push_back(std::make_unique<Record>(kNFeStruct));
             items.push_back(nullptr);
             r.Set("notas", std::move(items));
             // The empty string is an item of its own. Dropping it would leave a list of one.
             r.Set("textos", std::vector<std::string>{"", "b"});
             r.Set("numeros", std::vector<int32_t>{7});
             r.Set("situacoes", std::vector<int32_t>{1, 0});
             // The items differ in type, so reading them back depends on the xsi:type written for
             // each one.
             r.Set("valores", std::vector<Variant>{Variant::Of(uint8_t{9}), Variant::Of(*Decimal::Parse("1"))});
         }},
    };
    // The five cases run once per encoding, which makes ten round trips.
    for (const char* encoding : {"utf-8", "ISO-8859-1"})
        for (Case& c : cases) {
            Record r(kTodos);
            c.fill(r);
            std::string first, second;
            auto e = BuildRpcMessage(r, first, {.encoding = encoding});
            ASSERT_FALSE(e) << c.name << ": " << e->text;
            SoapError err;
            // The parser is not told the encoding. It has to learn it from the XML declaration at
            // the head of the message, so a declaration that disagreed with the bytes would show
            // up here.
            RecordPtr back = ParseRpcResponse(first, kTodos, {}, err);
            ASSERT_TRUE(back) << c.name << " " << encoding << ": " << err.text << "\n" << first;
            EXPECT_TRUE(back->Equals(r)) << c.name << " " << encoding << "\n" << first;
            // The record that was read is written again and compared byte by byte. This also
            // covers details of the text that a comparison of two records does not look at.
            ASSERT_FALSE(BuildRpcMessage(*back, second, {.encoding = encoding}));
            EXPECT_EQ(first, second) << c.name << " " << encoding;
        }
}

TEST(SoapEncoded, Iso88591BodyUsesCharacterReferencesOutsideLatin1) {
    Record call(kAverba);
    call.Set("usuario", std::string("joão"));
    // The four bytes at the end are one character in UTF-8, U+1F600. It must become the single
    // reference 128512, not one reference per byte, and the euro sign becomes 8364. The ã in
    // usuario exists in Latin-1 and is written as the one byte E3.
    call.Set("senha", std::string("s€nha\xF0\x9F\x98\x80"));
    call.Set("codatm", std::string("1"));
    call.Set("xmlCTe", std::string("<CTe/>"));
    std::string xml;
    ASSERT_FALSE(BuildRpcMessage(call, xml, {.encoding = "ISO-8859-1"}));
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kEnvOpen +
                       "<NS1:averbaCTe xmlns:NS1=\"urn:ATMWebSvr\">"
                       "<usuario xsi:type=\"xsd:string\">jo\xE3o</usuario>"
                       "<senha xsi:type=\"xsd:string\">s&#8364;nha&#128512;</senha>"
                       "<codatm xsi:type=\"xsd:string\">1</codatm>"
                       "<xmlCTe xsi:type=\"xsd:string\">&lt;CTe/&gt;</xmlCTe>"
                       "</NS1:averbaCTe>" + kEnvClose);
    // The control character 0B is not allowed in XML 1.0, not even as a character reference, so
    // there is no way to escape it and the message has to be refused.
    call.Set("xmlCTe", std::string("a\x0B"));
    // The output starts with known text so that the check below can tell that a failed build
    // leaves the caller's string as it was.
    std::string refused = "unchanged";
    auto e = BuildRpcMessage(call, refused, {.encoding = "ISO-8859-1"});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, SoapError::Kind::Serialise);
    EXPECT_EQ(e->path, "averbaCTe/xmlCTe");
    EXPECT_EQ(refused, "unchanged");
    EXPECT_TRUE(BuildRpcMessage(call, refused, {.encoding = "windows-1252"}));
}

// The first argument becomes the content of the response element. The second goes behind it, still
// inside the envelope's body, which is where the targets of references are placed.
std::string Apply(const std::string& accessors, const std::string& after = "") {
    return kEnvOpen + "<NS1:AS_ApplyUpdatesResponse xmlns:NS1=\"urn:U_KVB-IKVB\">" + accessors +
           "</NS1:AS_ApplyUpdatesResponse>" + after + kEnvClose;
}

TEST(SoapEncoded, RepliesOutsideTheContractAreRefused) {
    // These are valid first and second accessors. Used alone they leave the third one missing;
    // followed by a c element they make the third accessor the one thing under test.
    const std::string ok2 = "<a xsi:type=\"xsd:string\">x</a><b xsi:nil=\"true\"/>";
    std::string laughs;   // ten items, each pointing at ten more, six levels deep
    // The message holds sixty items, but following the references from l0 would yield ten to the
    // sixth power, or one million, integers. A limit on the size of the text would not notice
    // this, so the reader has to count what it expands.
    for (int level = 0; level < 6; ++level) {
        laughs += "<multiRef id=\"l" + std::to_string(level) + "\" xsi:type=\"SOAP-ENC:Array\">";
        for (int k = 0; k < 10; ++k)
            laughs += level == 5 ? "<item xsi:type=\"xsd:int\">1</item>" : "<item href=\"#l" + std::to_string(level + 1) + "\"/>";
        laughs += "</multiRef>";
    }
    // The expected paths begin with the elements of the message as it was sent.
    const std::string path = "Envelope/Body/AS_ApplyUpdatesResponse";
    struct Case { const char* name; std::string xml; std::string path; std::string textPart; };
    // In most rows the path ends in the declared name, such as ErrorCount for the element c,
    // because the accessor is already matched by position. The two rows of a nil element with
    // content end in the element's own name, a. In the "count in arrayType" row the declared size
    // is 3 and one item is present. The truncated row cuts the text at 200 characters, which
    // leaves elements open.
    Case cases[] = {
        {"missing accessor", Apply(ok2), path, "3 acessores"},
        {"out parameter of another type", Apply(ok2 + "<c xsi:type=\"xsd:string\">1</c>"), path + "/ErrorCount", "xsi:type"},
        {"nil where required", Apply(ok2 + "<c xsi:nil=\"true\"/>"), path + "/ErrorCount", "nil"},
        {"not an int", Apply(ok2 + "<c>1.0</c>"), path + "/ErrorCount", "int"},
        {"href without target", Apply("<a href=\"#9\"/><b/><c>1</c>"), path + "/return", "sem destino"},
        {"href loop", Apply("<a href=\"#1\"/><b/><c>1</c>", "<m id=\"1\" href=\"#1\"/>"), path + "/return", "inválida"},
        {"count in arrayType", Apply("<a xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:anyType[3]\"><i>1</i></a><b/><c>1</c>"),
         path + "/return", "arrayType"},
        {"two-dimensional array", Apply("<a xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:anyType[1,1]\"><i>1</i></a><b/><c>1</c>"),
         path + "/return", "arrayType"},
        {"unknown anyType type", Apply("<a xmlns:t=\"urn:t\" xsi:type=\"t:Coisa\">1</a><b/><c>1</c>"), path + "/return", "Coisa"},
        {"references without end", Apply("<a href=\"#l0\"/><b/><c>1</c>", laughs), "", "referências demais"},
        // A nil accessor is empty: what it holds is no value to drop unread.
        {"nil with a value", Apply("<a xsi:nil=\"true\">5</a><b/><c>1</c>"), path + "/a", "elemento nulo (xsi:nil) com conteúdo"},
        {"nil array with items", Apply("<a xsi:nil=\"true\"><i>1</i></a><b/><c>1</c>"), path + "/a",
         "elemento nulo (xsi:nil) com conteúdo"},
        {"doctype", "<!DOCTYPE x [<!ENTITY a \"a\">]>" + Apply(ok2 + "<c>1</c>"), "Envelope", "DOCTYPE"},
        {"truncated", Apply(ok2 + "<c>1</c>").substr(0, 200), "Envelope", "malformado"},
        {"empty body", kEnvOpen + kEnvClose, "Envelope/Body", "vazio"},
    };
    for (Case& c : cases) {
        SoapError err;
        EXPECT_FALSE(ParseRpcResponse(c.xml, kApplyReply, {}, err)) << c.name;
        EXPECT_EQ(err.kind, SoapError::Kind::Contract) << c.name;
        if (!c.path.empty()) {   // where the budget runs out depends on the walk; the text says why
            EXPECT_EQ(err.path, c.path) << c.name;
        }
        EXPECT_NE(err.text.find(c.textPart), std::string::npos) << c.name << ": " << err.text;
    }
}

// NS2 is declared on the response element, so the types inside ret can use it. An element passed
// in after lies outside that element and would have to declare the prefix itself.
std::string Notas(const std::string& ret, const std::string& after = "") {
    return kEnvOpen + "<NS1:ConsultaNotasDestinadasResponse xmlns:NS1=\"urn:U_KVB-IKVB\" xmlns:NS2=\"urn:U_KVB\">" +
           ret + "</NS1:ConsultaNotasDestinadasResponse>" + after + kEnvClose;
}

TEST(SoapEncoded, AValueWhereARecordOrAListIsExpectedIsAContractError) {
    const std::string path = "Envelope/Body/ConsultaNotasDestinadasResponse/return";
    struct Case { const char* name; std::string xml; std::string path; std::string textPart; };
    // The stated type is judged before the content: an empty element typed as string is refused as
    // a list, and a CepStruct is refused although its member chave also exists in NFeStruct.
    // Elements without a type are judged by their content, where text beside or instead of child
    // elements is an error. Items are counted from 1 in the path, and an item behind a reference
    // is reported where the reference stands, not at its target.
    Case cases[] = {
        {"a text typed as such for the list", Notas("<return xsi:type=\"xsd:string\">abc</return>"), path,
         "xsi:type \"string\" onde se esperava uma lista"},
        {"an empty text for the list", Notas("<return xsi:type=\"xsd:string\"/>"), path, "onde se esperava uma lista"},
        {"untyped text for the list", Notas("<return>abc</return>"), path, "texto onde se esperava uma lista: \"abc\""},
        {"the item's struct for the list", Notas("<return xsi:type=\"NS2:NFeStruct\"><chave>1</chave></return>"), path,
         "xsi:type \"NFeStruct\" onde se esperava uma lista"},
        {"another encoding type for the list", Notas("<return xsi:type=\"SOAP-ENC:string\">abc</return>"), path,
         "onde se esperava uma lista"},
        {"an int item", Notas("<return xsi:type=\"SOAP-ENC:Array\"><item xsi:type=\"xsd:int\">5</item></return>"),
         path + "/item[1]", "xsi:type \"int\" onde se esperava NFeStruct"},
        {"an item of another struct",
         Notas("<return xsi:type=\"SOAP-ENC:Array\"><item xsi:type=\"NS2:CepStruct\"><chave>1</chave></item></return>"),
         path + "/item[1]", "xsi:type \"CepStruct\" onde se esperava NFeStruct"},
        {"an untyped text item", Notas("<return><item>5</item></return>"), path + "/item[1]",
         "texto onde se esperava um registro: \"5\""},
        {"text beside the members", Notas("<return><item><chave>1</chave>x</item></return>"), path + "/item[1]",
         "texto onde se esperava um registro"},
        {"an item behind a reference, typed int",
         Notas("<return><item href=\"#1\"/></return>", "<multiRef id=\"1\" xsi:type=\"xsd:int\">5</multiRef>"),
         path + "/item[1]", "onde se esperava NFeStruct"},
    };
    for (Case& c : cases) {
        SoapError err;
        EXPECT_FALSE(ParseRpcResponse(c.xml, kConsultaReply, {}, err)) << c.name;
        EXPECT_EQ(err.kind, SoapError::Kind::Contract) << c.name;
        EXPECT_EQ(err.path, c.path) << c.name;
        EXPECT_NE(err.text.find(c.textPart), std::string::npos) << c.name << ": " << err.text;
    }
    // What peers do send still reads: an encoded array or an array type of
    // their own, items typed as the struct or not typed at all, blanks
    // between the elements.
    for (const std::string& ret : {
             std::string("<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:NFeStruct[2]\">\n"
                         "  <item xsi:type=\"NS2:NFeStruct\"><nnf xsi:type=\"xsd:int\">7</nnf></item>\n  <item/>\n</return>"),
             std::string("<return xsi:type=\"NS2:NFeStructArray\"><item><nnf>7</nnf></item><item> </item></return>")}) {
        SoapError err;
        RecordPtr r = ParseRpcResponse(Notas(ret), kConsultaReply, {}, err);
        ASSERT_TRUE(r) << err.text << "\n" << ret;
        auto& items = std::get<std::vector<RecordPtr>>(r->Get("return"));
        // The second item is empty in one reply and holds a blank in the other. Both still count
        // as records, so the list has two entries and no text error arises from the blank.
        ASSERT_EQ(items.size(), 2u) << ret;
        EXPECT_EQ(items[0]->IntValue("nnf"), 7) << ret;
    }
}

TEST(SoapEncoded, FaultIsAFaultError) {
    const std::string xml = kEnvOpen +
        "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>Provedor não encontrado</faultstring>"
        "</SOAP-ENV:Fault>" + kEnvClose;
    SoapError err;
    // The expected response type is passed as usual, but the fault is recognised first. Otherwise
    // the body would be reported as a contract error for not matching kApplyReply.
    EXPECT_FALSE(ParseRpcResponse(xml, kApplyReply, {}, err));
    EXPECT_EQ(err.kind, SoapError::Kind::Fault);
    // The text is kept in UTF-8, accents included.
    EXPECT_EQ(err.faultString, "Provedor não encontrado");
}

} // namespace
} // namespace qk::soap
