// Document/literal features beyond the plain record: anyType values with
// their xsi:type, short, unsignedByte and base64 members, nil numbers,
// record ancestors, unqualified and unbounded members. Each case is written,
// read back equal and written again to the same bytes.
#include <gtest/gtest.h>

#include "platform/soap/wire.h"

namespace qk::soap {
namespace {

const std::string kA = "urn:base";
const std::string kB = "urn:derived";
const std::string kF = "urn:pagamento";
const std::string kXsd = "http://www.w3.org/2001/XMLSchema";

// The tests depend on the flags here: Rota and Pronto can be nil, while Ano, Tipo and Arquivo can
// only be absent or hold a value.
const RecordType kAny{kA, "Pacote", {
    {"Valor", Kind::AnyType, kOptional | kNillable},
    {"Lista", Kind::AnyTypeArray, kOptional | kNillable, nullptr, nullptr, "anyType"},
    {"Ano", Kind::Short, kOptional},
    {"Tipo", Kind::UnsignedByte, kOptional},
    {"Rota", Kind::Int, kOptional | kNillable},
    {"Pronto", Kind::Boolean, kOptional | kNillable},
    {"Arquivo", Kind::Bytes, kOptional},
}};

// A base in one namespace, a type that extends it in another, and a third
// level back in the first namespace.
const RecordType kBase{kA, "BaseModelo", {
    {"Id", Kind::Long, kOptional},
    {"Nome", Kind::String, kOptional | kNillable},
}};
// kBase appears twice, as the type of the member Filho and as the ancestor in the last place. Its
// members are thus written once as part of this record and once inside a child.
const RecordType kDerived{kB, "Ponto", {
    {"Ordem", Kind::Int, kOptional},
    {"Filho", Kind::Record, kOptional | kNillable, &kBase},
}, &kBase};
// Goes back to kA although its parent is in kB, so the namespace has to be tracked for each level
// and cannot be taken from the outermost type.
const RecordType kThird{kA, "PontoReprogramado", {{"Status", Kind::String, kOptional | kNillable}}, &kDerived};

const RecordType kField{kF, "fieldTO", {
    {"key", Kind::String, kOptional | kUnqualified},
    {"value", Kind::String, kOptional | kUnqualified},
}};
// The unbounded fields member repeats its own element for each item; there is no wrapper element
// around the list as there is for Lista above.
const RecordType kRequestTO{kF, "requestTO", {
    {"context", Kind::String, kOptional | kUnqualified},
    {"fields", Kind::RecordArray, kOptional | kUnbounded | kNillable | kUnqualified, &kField, nullptr, "fields"},
}};
const RecordType kExecute{kF, "execute", {{"arg0", Kind::Record, kUnqualified, &kRequestTO}}};

// The body's element as written, without the envelope around it.
std::string Body(const std::string& xml, const std::string& element) {
    // Takes the text from the element's opening tag up to the end of the body. If either mark is
    // missing the whole document comes back, so the caller's comparison fails and shows what was
    // written.
    auto from = xml.find("<" + element);
    auto to = xml.find("</s:Body>");
    if (from == std::string::npos || to == std::string::npos) return xml;
    return xml.substr(from, to - from);
}

// The body declares the element's namespace as default; the element itself
// carries only what else it needs.
// Written, read back equal, written again to the same bytes; hands back the body element.
std::string RoundTrip(const Record& r) {
    std::string first;
    // BuildRequest reports through its return value: empty means success, otherwise it holds the
    // error, and the text is in the second argument.
    auto e = BuildRequest(r, first);
    EXPECT_FALSE(e) << (e ? e->text : "");
    SoapError err;
    // The request is read as though it were a reply. Both sides work from the same descriptor, so
    // what was written must be acceptable as input.
    RecordPtr back = ParseResponse(first, r.Type(), {}, err);
    EXPECT_TRUE(back) << err.text << "\n" << first;
    // Without a record there is nothing more to compare; the empty string makes the caller's own
    // check fail too, instead of a null being dereferenced.
    if (!back) return std::string();
    EXPECT_TRUE(back->Equals(r)) << first;
    std::string second;
    EXPECT_FALSE(BuildRequest(*back, second));
    // Comparing bytes as well as records catches a difference in markup that Equals would not see.
    EXPECT_EQ(first, second);
    return Body(first, r.Type().name);
}

// Sets a single member and leaves the others absent, so the expected body needs just one child
// element.
std::unique_ptr<Record> Pacote(const char* member, Value v) {
    auto r = std::make_unique<Record>(kAny);
    r->Set(member, std::move(v));
    return r;
}

// The prefix d is declared on the element that carries the i:type and not on an ancestor, so each
// typed value in an expected text repeats this declaration.
const std::string kD = " xmlns:d=\"" + kXsd + "\"";

TEST(SoapLiteral, AnyTypeAndNewSimpleMembersRoundTrip) {
    struct Case { const char* name; std::unique_ptr<Record> record; std::string xml; };
    // Filled by push_back because Case holds a unique_ptr: a braced list for the vector would have
    // to copy its elements.
    std::vector<Case> cases;
    cases.push_back({"anyType int", Pacote("Valor", Variant::Of(int32_t{-7})),
                     "<Valor" + kD + " i:type=\"d:int\">-7</Valor>"});
    cases.push_back({"anyType string", Pacote("Valor", Variant::Of(std::string("Ação <1>"))),
                     "<Valor" + kD + " i:type=\"d:string\">Ação &lt;1&gt;</Valor>"});
    // This is 2^53 + 1, the first whole number that a double cannot hold. A conversion through
    // double would give a final 2 instead of 3.
    cases.push_back({"anyType long", Pacote("Valor", Variant::Of(int64_t{9007199254740993})),
                     "<Valor" + kD + " i:type=\"d:long\">9007199254740993</Valor>"});
    cases.push_back({"anyType boolean", Pacote("Valor", Variant::Of(false)),
                     "<Valor" + kD + " i:type=\"d:boolean\">false</Valor>"});
    cases.push_back({"anyType double", Pacote("Valor", Variant::Of(0.5)),
                     "<Valor" + kD + " i:type=\"d:double\">0.5</Valor>"});
    // The leading and the trailing zero have to survive: a decimal goes out with the digits it was
    // parsed from, not as -10.5.
    cases.push_back({"anyType decimal", Pacote("Valor", Variant::Of(*Decimal::Parse("-010.50"))),
                     "<Valor" + kD + " i:type=\"d:decimal\">-010.50</Valor>"});
    // A leap day, a fraction of a second and an offset in one value; the offset must be kept and
    // not converted to UTC.
    cases.push_back({"anyType dateTime", Pacote("Valor", Variant::Of(*DateTime::Parse("2024-02-29T23:59:59.5-03:00"))),
                     "<Valor" + kD + " i:type=\"d:dateTime\">2024-02-29T23:59:59.5-03:00</Valor>"});
    // The bytes 00 FF split into the six-bit groups 0, 15 and 60, which are A, P and 8, with one
    // padding sign for the missing third byte.
    cases.push_back({"anyType bytes", Pacote("Valor", Variant::Of(Bytes{0x00, 0xFF})),
                     "<Valor" + kD + " i:type=\"d:base64Binary\">AP8=</Valor>"});
    // An empty variant has no type to announce, so it is written as nil with neither i:type nor
    // the declaration of d.
    cases.push_back({"anyType empty", Pacote("Valor", Variant()), "<Valor i:nil=\"true\"/>"});
    // The outer element has no i:type of its own; its items do, each as an anyType element, and
    // the empty item stays in place as nil so that positions hold.
    cases.push_back({"anyType array", Pacote("Valor", Variant::Of(Variant::Items{Variant::Of(int32_t{1}), Variant()})),
                     "<Valor><anyType" + kD + " i:type=\"d:int\">1</anyType><anyType i:nil=\"true\"/></Valor>"});
    // An empty string is not an empty variant: it keeps its type and has an opening and a closing
    // tag, where a nil item would be one closed element.
    cases.push_back({"array of anyType", Pacote("Lista", std::vector<Variant>{Variant::Of(std::string("")), Variant::Of(true)}),
                     "<Lista><anyType" + kD + " i:type=\"d:string\"></anyType><anyType" + kD +
                         " i:type=\"d:boolean\">true</anyType></Lista>"});
    // The lowest short here and the highest unsignedByte below would be the first to fail if
    // either went through a type of the wrong width or sign.
    cases.push_back({"short", Pacote("Ano", int16_t{-32768}), "<Ano>-32768</Ano>"});
    cases.push_back({"unsignedByte", Pacote("Tipo", uint8_t{255}), "<Tipo>255</Tipo>"});
    cases.push_back({"base64 stream", Pacote("Arquivo", Bytes{'M', 'a', 'n'}), "<Arquivo>TWFu</Arquivo>"});
    // Bytes of length zero still produce the element; leaving it out would read back as an absent
    // member and lose the difference.
    cases.push_back({"empty stream", Pacote("Arquivo", Bytes{}), "<Arquivo></Arquivo>"});
    for (Case& c : cases) {
        std::string body = RoundTrip(*c.record);
        EXPECT_EQ(body, "<Pacote>" + c.xml + "</Pacote>") << c.name;
    }
}

TEST(SoapLiteral, NilNullableNumberStaysNilNotZero) {
    Record r(kAny);
    r.SetNil("Rota");
    r.SetNil("Pronto");
    // Nil counts as present. If it did not, the writer would drop the element and the peer would
    // see no value sent instead of a null one.
    EXPECT_TRUE(r.Present("Rota"));
    EXPECT_EQ(RoundTrip(r), "<Pacote><Rota i:nil=\"true\"/><Pronto i:nil=\"true\"/></Pacote>");
    // Read from a peer's reply: nil, not the zero that a "0" would give.
    const std::string reply =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><Pacote xmlns=\"" + kA +
        "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><Rota i:nil=\"true\"/><Tipo>0</Tipo></Pacote></s:Body></s:Envelope>";
    SoapError err;
    RecordPtr back = ParseResponse(reply, kAny, {}, err);
    ASSERT_TRUE(back) << err.text;
    EXPECT_TRUE(back->IsNil("Rota"));
    EXPECT_TRUE(back->Present("Rota"));
    // Tipo came as a written 0, so it holds a value; this is the contrast to Rota, which came as
    // nil.
    EXPECT_FALSE(back->IsNil("Tipo"));
    // Setting a value clears the mark; a member that is not nillable cannot be nil.
    back->Set("Rota", int32_t{0});
    EXPECT_FALSE(back->IsNil("Rota"));
    // Ano lacks kNillable, and asking for nil is a mistake in the calling code, so it throws
    // instead of filling in a SoapError.
    EXPECT_THROW(back->SetNil("Ano"), std::logic_error);
}

// A record with ancestors is one flat list of slots, and each slot keeps the namespace of the type
// that declared it. The slots fix the order on the wire.
TEST(SoapLiteral, AncestorMembersComeFirstInTheirOwnNamespace) {
    Record p(kThird);
    // Slots in wire order: the base's, the parent's, then its own.
    ASSERT_EQ(p.Size(), 5u);
    // Two members of kBase, two of kDerived and one of kThird make the five slots, so Id is at 0
    // and Status at 4.
    EXPECT_EQ(p.Members().entries[0].member->name, "Id");
    EXPECT_EQ(p.Members().entries[4].member->name, "Status");
    // Set in an order unlike that of the wire, to show that the output follows the slots and not
    // the calls.
    p.Set("Status", std::string("ok"));
    p.Set("Nome", std::string("n"));
    // This is 2^32, one more than 32 bits can hold, so a long cut to an int would come out as 0.
    p.Set("Id", int64_t{4294967296});
    auto child = std::make_unique<Record>(kBase);
    child->Set("Id", int64_t{1});
    p.Set("Filho", std::move(child));
    p.Set("Ordem", int32_t{2});
    // The element is in kA, the default namespace here. Ordem and Filho come from the kB level and
    // need the prefix b1, while the Id inside Filho belongs to kBase and is back in the default.
    EXPECT_EQ(RoundTrip(p),
              "<PontoReprogramado xmlns:b1=\"" + kB + "\">"
              "<Id>4294967296</Id><Nome>n</Nome><b1:Ordem>2</b1:Ordem><b1:Filho><Id>1</Id></b1:Filho>"
              "<Status>ok</Status></PontoReprogramado>");
    Record d(kDerived);
    d.Set("Ordem", int32_t{0});
    d.Set("Id", int64_t{-1});
    // The reverse of the case above: now kB is the default namespace and the inherited Id is the
    // one that needs the prefix.
    EXPECT_EQ(RoundTrip(d), "<Ponto xmlns:b1=\"" + kA + "\"><b1:Id>-1</b1:Id><Ordem>0</Ordem></Ponto>");
}

TEST(SoapLiteral, DerivedRecordDestroysOwnMembersBeforeTheAncestors) {
    // Static, so the observer's lambda can use it without capturing. It is cleared first because
    // it outlives one run of the test when tests are repeated in the same process.
    static std::vector<std::string> order;
    order.clear();
    // The observer reads Ordem from the record it is told about, so it has to be called while the
    // record's values are still there.
    SetDestroyObserver([](const Record& r) { order.push_back(r.Type().name + ":" + std::to_string(r.IntValue("Ordem"))); });
    {
        static const RecordType kLeaf{kB, "Folha", {{"Ordem", Kind::Int, kOptional}}};
        static const RecordType kTop{kA, "Topo", {{"Antes", Kind::Record, kOptional | kNillable, &kLeaf},
                                                  {"Ordem", Kind::Int, kOptional}}};
        // On the wire Antes, the ancestor's member, comes before Depois. Destruction has to go the
        // other way, which is why the two leaves are told apart by their numbers 1 and 2.
        static const RecordType kSub{kB, "Sub", {{"Depois", Kind::Record, kOptional | kNillable, &kLeaf}}, &kTop};
        Record s(kSub);
        auto a = std::make_unique<Record>(kLeaf);
        a->Set("Ordem", int32_t{1});
        auto b = std::make_unique<Record>(kLeaf);
        b->Set("Ordem", int32_t{2});
        s.Set("Antes", std::move(a));
        s.Set("Depois", std::move(b));
        s.Set("Ordem", int32_t{0});
    }
    // Taken off before the check so that records destroyed later, in this test or another, are no
    // longer reported.
    SetDestroyObserver(nullptr);
    // The outer record is reported first, then its own Depois with 2, then the ancestor's Antes
    // with 1: the order in which C++ destroys a derived class before its base.
    EXPECT_EQ(order, (std::vector<std::string>{"Sub:0", "Folha:2", "Folha:1"}));
}

TEST(SoapLiteral, UnqualifiedAndUnboundedMembers) {
    Record call(kExecute);
    auto req = std::make_unique<Record>(kRequestTO);
    // Even with no content arg0 resets the default namespace with an empty xmlns, since the
    // element itself is in no namespace while execute is in one. Its children inherit that reset
    // and need none of their own.
    EXPECT_EQ([&] { Record c(kExecute); c.Set("arg0", std::make_unique<Record>(kRequestTO)); return RoundTrip(c); }(),
              "<execute><arg0 xmlns=\"\"/></execute>");
    // Set to an empty string, which is written as an empty element; a member that was not set,
    // such as value in the second and third field, leaves no element at all.
    req->Set("context", std::string());
    std::vector<RecordPtr> fields;
    for (const char* k : {"a", "b", "c"}) {
        fields.push_back(std::make_unique<Record>(kField));
        fields.back()->Set("key", std::string(k));
    }
    // Has to come before the list is moved into req, after which the local vector must not be
    // relied on.
    fields[0]->Set("value", std::string("1"));
    req->Set("fields", std::move(fields));
    call.Set("arg0", std::move(req));
    EXPECT_EQ(RoundTrip(call),
              "<execute><arg0 xmlns=\"\"><context></context>"
              "<fields><key>a</key><value>1</value></fields><fields><key>b</key></fields><fields><key>c</key></fields>"
              "</arg0></execute>");
}

const std::string kTrip = "http://monitor.example/sivirafull/Service.asmx";
// The element for this member is in the XML Schema namespace, not in that of the record, and its
// content is kept as markup instead of being mapped to members.
const RecordType kReturnDataset{kTrip, "ReturnDataset", {{"schema", Kind::XmlDocument, kReference}}};
const RecordType kProgramacao{kTrip, "sgrAdicionarProgramacaoResult", {
    {"ReturnID", Kind::Int, 0},
    {"ReturnDescription", Kind::String, kOptional},
    {"ReturnDataset", Kind::Record, kOptional, &kReturnDataset},
}};

TEST(SoapLiteral, DataSetSchemaIsKeptAsItsOwnElement) {
    // As a data set comes: the schema (prefixes declared far above it), then
    // the rows, which name no member of the record.
    const std::string reply =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:xs=\"" + kXsd + "\" "
        "xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\"><s:Body>"
        "<sgrAdicionarProgramacaoResult xmlns=\"" + kTrip + "\"><ReturnID>7</ReturnID><ReturnDataset>"
        "<xs:schema id=\"NewDataSet\"><xs:element name=\"NewDataSet\" msdata:IsDataSet=\"true\"><!-- c -->"
        "<xs:complexType/></xs:element><Nota>a &lt; b</Nota></xs:schema>"
        "<diffgr:diffgram xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\"><NewDataSet/></diffgr:diffgram>"
        "</ReturnDataset></sgrAdicionarProgramacaoResult></s:Body></s:Envelope>";
    SoapError err;
    RecordPtr r = ParseResponse(reply, kProgramacao, {}, err);
    ASSERT_TRUE(r) << err.text;
    const Record* ds = r->Child("ReturnDataset");
    ASSERT_TRUE(ds);
    // A reference into the record, good only as long as r lives and the member is not set again.
    const XmlText& doc = std::get<XmlText>(ds->Get("schema"));
    ASSERT_TRUE(doc);
    // The kept markup has to stand alone, so each namespace is declared on the element that first
    // uses it: xs on the root, msdata on the inner element, and the reply's default one on Nota.
    // The comment inside the schema is dropped, and the escaped less-than sign stays escaped.
    EXPECT_EQ(*doc, "<xs:schema xmlns:xs=\"" + kXsd + "\" id=\"NewDataSet\">"
                    "<xs:element xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\" name=\"NewDataSet\" "
                    "msdata:IsDataSet=\"true\"><xs:complexType/></xs:element>"
                    "<Nota xmlns=\"" + kTrip + "\">a &lt; b</Nota></xs:schema>");
    // Shared, not copied, by a clone; written back as the same element.
    RecordPtr copy = r->Clone();
    // Compares the pointers, not the texts: a schema may be large, and since the stored string is
    // const both records can share it.
    EXPECT_EQ(std::get<XmlText>(copy->Child("ReturnDataset")->Get("schema")).get(), doc.get());
    // Inside the envelope the rows' namespace is already the default one, so
    // it is not declared again.
    std::string body = RoundTrip(*r);
    // The dataset's element closes right after the schema: the diffgram rows were passed over on
    // reading and do not come back on writing.
    EXPECT_NE(body.find("<ReturnDataset><xs:schema xmlns:xs=\"" + kXsd + "\" id=\"NewDataSet\">"
                        "<xs:element xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\" name=\"NewDataSet\" "
                        "msdata:IsDataSet=\"true\"><xs:complexType/></xs:element>"
                        "<Nota>a &lt; b</Nota></xs:schema></ReturnDataset>"),
              std::string::npos) << body;
    // A stored document that is not one well-formed element is refused on writing.
    for (const char* bad : {"<a>", "<a/><b/>", "texto", "<!DOCTYPE a><a/>"}) {
        // The four texts are an element left open, two roots, plain text and a DOCTYPE. Written as
        // they are, each would spoil the envelope around it.
        Record d(kReturnDataset);
        d.Set("schema", std::make_shared<const std::string>(bad));
        std::string xml;
        auto e = BuildRequest(d, xml);
        ASSERT_TRUE(e) << bad;
        EXPECT_EQ(e->path, "ReturnDataset/schema") << bad;
    }
}

// A document whose elements take their namespaces from far above (the
// reply's default one, a prefix of the envelope) is kept standing alone;
// written and read again, it is the same markup, byte for byte.
TEST(SoapLiteral, ADocumentReadAgainIsTheSameMarkup) {
    const std::string reply =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body>"
        "<sgrAdicionarProgramacaoResult xmlns=\"" + kTrip + "\"><ReturnID>7</ReturnID><ReturnDataset>"
        "<xs:schema xmlns:xs=\"" + kXsd + "\"><Linha i:nil=\"true\"/><xs:element xmlns:m=\"urn:m\" m:a=\"1\"/>"
        "</xs:schema></ReturnDataset></sgrAdicionarProgramacaoResult></s:Body></s:Envelope>";
    SoapError err;
    RecordPtr first = ParseResponse(reply, kProgramacao, {}, err);
    ASSERT_TRUE(first) << err.text;
    // A copy, so the comparison further down does not depend on the first record.
    const std::string markup = *std::get<XmlText>(first->Child("ReturnDataset")->Get("schema"));
    // Linha uses two namespaces declared far above it, the default one and i, so it gains both
    // declarations. The element after it already declares m itself and is left as it was.
    EXPECT_EQ(markup, "<xs:schema xmlns:xs=\"" + kXsd + "\"><Linha xmlns=\"" + kTrip +
                          "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\"/>"
                          "<xs:element xmlns:m=\"urn:m\" m:a=\"1\"/></xs:schema>");
    std::string written;
    ASSERT_FALSE(BuildRequest(*first, written));
    RecordPtr second = ParseResponse(written, kProgramacao, {}, err);
    ASSERT_TRUE(second) << err.text;
    // Declarations added on reading must not pile up: after a second pass through writer and
    // reader the text is the same as after the first.
    EXPECT_EQ(*std::get<XmlText>(second->Child("ReturnDataset")->Get("schema")), markup) << written;
    EXPECT_TRUE(second->Equals(*first));
}

TEST(SoapLiteral, MalformedValuesAreRefusedNamingThePath) {
    // Binds x to XML Schema and i to the instance namespace, so that a type such as x:int in a
    // case resolves and the failure comes from the value.
    auto reply = [](const std::string& inner) {
        return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><Pacote xmlns=\"" + kA +
               "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:x=\"" + kXsd + "\">" + inner +
               "</Pacote></s:Body></s:Envelope>";
    };
    struct Case { const char* name; std::string xml; std::string path; std::string textPart; };
    // The numbers lie one step outside their range: a short ends at 32767 and an unsignedByte
    // covers 0 to 255. In the padding case a single base64 letter carries six bits, too few for a
    // byte. The type gYear exists in XML Schema but is not one the reader accepts for an anyType.
    Case cases[] = {
        {"short too big", reply("<Ano>32768</Ano>"), "Envelope/Body/Pacote/Ano", "short"},
        {"unsignedByte negative", reply("<Tipo>-1</Tipo>"), "Envelope/Body/Pacote/Tipo", "unsignedByte"},
        {"unsignedByte 256", reply("<Tipo>256</Tipo>"), "Envelope/Body/Pacote/Tipo", "unsignedByte"},
        {"base64 bad letter", reply("<Arquivo>TW*u</Arquivo>"), "Envelope/Body/Pacote/Arquivo", "base64Binary"},
        {"base64 bad padding", reply("<Arquivo>T===</Arquivo>"), "Envelope/Body/Pacote/Arquivo", "base64Binary"},
        {"anyType bad int", reply("<Valor i:type=\"x:int\">1.5</Valor>"), "Envelope/Body/Pacote/Valor", "x:int"},
        {"anyType unknown type", reply("<Valor i:type=\"x:gYear\">2024</Valor>"), "Envelope/Body/Pacote/Valor", "gYear"},
        {"nullable int text", reply("<Rota>um</Rota>"), "Envelope/Body/Pacote/Rota", "int"},
    };
    for (Case& c : cases) {
        SoapError err;
        EXPECT_FALSE(ParseResponse(c.xml, kAny, {}, err)) << c.name;
        EXPECT_EQ(err.kind, SoapError::Kind::Contract) << c.name;
        // The path starts at the envelope and ends at the member at fault, so a log entry is
        // enough to find the value in the reply.
        EXPECT_EQ(err.path, c.path) << c.name;
        EXPECT_NE(err.text.find(c.textPart), std::string::npos) << c.name << ": " << err.text;
    }
}

TEST(SoapLiteral, TextThatXmlCannotCarryIsRefusedAndNothingWritten) {
    struct Case { const char* name; Value value; const char* member; };
    // The first literal is split in two because a hexadecimal escape takes as many digits as
    // follow, and the letter b would become part of it. The second ends in the lead byte of a
    // two-byte sequence; the third is well-formed UTF-8 for a code point that XML 1.0 excludes.
    Case cases[] = {
        {"control character", std::string("a\x01" "b"), "Valor"},
        {"invalid UTF-8", std::string("a\xC3"), "Valor"},
        {"U+FFFF", std::string("\xEF\xBF\xBF"), "Valor"},
    };
    for (Case& c : cases) {
        Record r(kAny);
        r.Set("Valor", Variant::Of(std::get<std::string>(c.value)));
        // A known content before the call shows whether a failed build touches its output: the
        // caller must never be left with half a document.
        std::string xml = "unchanged";
        auto e = BuildRequest(r, xml);
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->kind, SoapError::Kind::Serialise) << c.name;
        // On writing, the path starts at the record; Envelope and Body appear just in the paths of
        // replies.
        EXPECT_EQ(e->path, "Pacote/Valor") << c.name;
        EXPECT_EQ(xml, "unchanged") << c.name;
    }
}

} // namespace
} // namespace qk::soap
