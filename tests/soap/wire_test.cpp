// Writing and reading records on the wire: what a present member looks
// like, what refuses to go out, and every way a reply breaks the contract.
#include <gtest/gtest.h>

#include "platform/soap/wire.h"
#include "tests/soap/fixture.h"

namespace qk::soap {
namespace {
using namespace testing;

// The body's element as written, without the envelope around it.
std::string Body(const Record& r) {
    std::string xml;
    auto e = BuildRequest(r, xml);
    EXPECT_FALSE(e) << (e ? e->text : "");
    auto from = xml.find("<Carga");
    return xml.substr(from, xml.find("</s:Body>") - from);
}

const std::string kOpen = "<Carga";

TEST(SoapWire, NewRecordWritesNoChild) {
    EXPECT_EQ(Body(Record(kCarga)), kOpen + "/>");
}

TEST(SoapWire, PresentMembersWriteTheirLexicalForms) {
    struct Case { const char* member; Value value; std::string xml; };
    Case cases[] = {
        {"Codigo", int32_t{0}, "<Codigo>0</Codigo>"},
        {"Ativa", false, "<Ativa>false</Ativa>"},
        {"Situacao", int32_t{0}, "<Situacao>Todas</Situacao>"},
        {"Situacao", int32_t{2}, "<Situacao>LançamentoDeLinhas</Situacao>"},
        {"Protocolo", int64_t{-9007199254740993}, "<Protocolo>-9007199254740993</Protocolo>"},
        {"Distancia", 0.1, "<Distancia>0.1</Distancia>"},
        {"Valor", std::make_unique<Decimal>(*Decimal::Parse("-0001234567890123.4500")),
         "<Valor>-0001234567890123.4500</Valor>"},
        {"Valor", std::unique_ptr<Decimal>(), "<Valor i:nil=\"true\"/>"},
        {"Filial", RecordPtr(), "<Filial i:nil=\"true\"/>"},
        {"Filial", std::make_unique<Record>(kPedido), "<Filial/>"},
        {"Dias", std::vector<int32_t>{1, 0}, "<Dias><SituacaoCarga>EmTransporte</SituacaoCarga><SituacaoCarga>Todas</SituacaoCarga></Dias>"},
        {"Tags", std::vector<std::string>{}, "<Tags/>"},
        {"Numeros", std::vector<int32_t>{3, -4},
         "<Numeros xmlns:a=\"" + kArrays + "\"><a:int>3</a:int><a:int>-4</a:int></Numeros>"},
    };
    for (Case& c : cases) {
        Record r(kCarga);
        r.Set(c.member, std::move(c.value));
        EXPECT_EQ(Body(r), kOpen + ">" + c.xml + "</Carga>") << c.member;
    }
}

TEST(SoapWire, RecordArrayItemsAreNamedAndInIndexOrder) {
    Record r(kCarga);
    std::vector<RecordPtr> items;
    for (const char* n : {"A", "B"}) {
        items.push_back(std::make_unique<Record>(kPedido));
        items.back()->Set("Numero", std::string(n));
    }
    r.Set("Pedidos", std::move(items));
    EXPECT_EQ(Body(r), kOpen + "><Pedidos><Pedido><Numero>A</Numero></Pedido><Pedido><Numero>B</Numero></Pedido></Pedidos></Carga>");
}

TEST(SoapWire, RequiredMemberWithoutValueRefusesNamingIt) {
    Record b(kBooking);
    std::string xml = "unchanged";
    auto e = BuildRequest(b, xml);     // Data is required, not nillable, and has no value
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, SoapError::Kind::Serialise);
    EXPECT_EQ(e->path, "Booking/Data");
    EXPECT_NE(e->text.find("Booking/Data"), std::string::npos);
    EXPECT_EQ(xml, "unchanged");
    b.Set("Data", std::make_unique<DateTime>(*DateTime::Parse("2024-01-01T00:00:00")));
    ASSERT_FALSE(BuildRequest(b, xml));
    // Required and never set, still written: the int with its zero, the
    // nillable record as nil.
    EXPECT_NE(xml.find("<Booking><Quantidade>0</Quantidade><Data>2024-01-01T00:00:00</Data><Navio i:nil=\"true\"/></Booking>"),
              std::string::npos) << xml;
}

TEST(SoapWire, EnumerationPositionOutsideTheListRefuses) {
    Record r(kCarga);
    r.Set("Situacao", int32_t{3});
    std::string xml;
    auto e = BuildRequest(r, xml);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->path, "Carga/Situacao");
}

std::unique_ptr<Record> Full() {
    auto c = std::make_unique<Record>(kCarga);
    c->Set("Ativa", true);
    c->Set("Codigo", int32_t{-5});
    c->Set("DataCriacao", std::make_unique<DateTime>(*DateTime::Parse("2024-01-02T03:04:05.1234567-03:00")));
    c->Set("Dias", std::vector<int32_t>{2});
    c->Set("Distancia", 12.25);
    c->Set("Filial", RecordPtr());
    c->Set("Numeros", std::vector<int32_t>{1, 2, 3});
    std::vector<RecordPtr> items;
    items.push_back(std::make_unique<Record>(kPedido));
    items.back()->Set("Peso", std::make_unique<Decimal>(*Decimal::Parse("0.000")));
    items.push_back(std::make_unique<Record>(kPedido));
    c->Set("Pedidos", std::move(items));
    c->Set("Protocolo", int64_t{1} << 40);
    c->Set("Situacao", int32_t{1});
    c->Set("Tags", std::vector<std::string>{"", "x<y&z"});
    c->Set("Valor", std::make_unique<Decimal>(*Decimal::Parse("99999999999999999999.99")));
    return c;
}

TEST(SoapWire, WrittenRecordReadsBackEqual) {
    auto c = Full();
    std::string xml;
    ASSERT_FALSE(BuildRequest(*c, xml));
    SoapError err;
    auto back = ParseResponse(xml, kCarga, {}, err);
    ASSERT_TRUE(back) << err.text;
    EXPECT_TRUE(back->Equals(*c));
}

// A reply envelope around `inner`, the members of a RetornoOfPaginacaoOfCarga.
std::string Reply(const std::string& inner, const std::string& prolog = "") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + prolog +
           "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           "<RetornoOfPaginacaoOfCarga xmlns=\"" + kWs + "\" xmlns:c=\"" + kNs + "\" "
           "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + inner +
           "</RetornoOfPaginacaoOfCarga></s:Body></s:Envelope>";
}

TEST(SoapWire, ReplyReadsPresenceNilBooleanOneAndSkipsUnknown) {
    SoapError err;
    auto r = ParseResponse(Reply("<Novidade><x>1</x></Novidade><Status>1</Status><Mensagem i:nil=\"true\"/>"
                                 "<c:Status>lixo</c:Status>"
                                 "<Objeto><Itens><c:Carga><c:Codigo>7</c:Codigo><c:Valor i:nil=\"true\"/></c:Carga>"
                                 "<c:Carga i:nil=\"true\"/></Itens><NumeroTotalDeRegistro>2</NumeroTotalDeRegistro></Objeto>"),
                           kRetorno, {}, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_TRUE(std::get<bool>(r->Get("Status")));
    EXPECT_FALSE(r->Present("Mensagem"));        // nil text: absent, empty
    EXPECT_FALSE(r->Present("CodigoMensagem"));
    const Record* page = r->Child("Objeto");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->IntValue("NumeroTotalDeRegistro"), 2);
    auto& items = std::get<std::vector<RecordPtr>>(page->Get("Itens"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->IntValue("Codigo"), 7);
    EXPECT_TRUE(items[0]->Present("Valor"));      // nil object: present, no value
    EXPECT_EQ(std::get<std::unique_ptr<Decimal>>(items[0]->Get("Valor")), nullptr);
    EXPECT_EQ(items[1], nullptr);
}

TEST(SoapWire, ReplyOutsideTheContractIsAnErrorNamingThePath) {
    const std::string item = "Envelope/Body/RetornoOfPaginacaoOfCarga/Objeto/Itens/Carga[1]";
    struct Case { const char* name; std::string xml; std::string path; std::string textPart; };
    Case cases[] = {
        {"duplicated", Reply("<Status>true</Status><Status>false</Status>"),
         "Envelope/Body/RetornoOfPaginacaoOfCarga/Status", "elemento repetido"},
        {"unknown enumeration", Reply("<Objeto><Itens><c:Carga><c:Situacao>Outra</c:Situacao></c:Carga></Itens></Objeto>"),
         item + "/Situacao", "\"Outra\""},
        {"enumeration case", Reply("<Objeto><Itens><c:Carga><c:Situacao>todas</c:Situacao></c:Carga></Itens></Objeto>"),
         item + "/Situacao", "SituacaoCarga"},
        {"int too big", Reply("<CodigoMensagem>2147483648</CodigoMensagem>"),
         "Envelope/Body/RetornoOfPaginacaoOfCarga/CodigoMensagem", "int"},
        {"boolean", Reply("<Status>yes</Status>"), "Envelope/Body/RetornoOfPaginacaoOfCarga/Status", "boolean"},
        {"decimal", Reply("<Objeto><Itens><c:Carga><c:Valor>1,5</c:Valor></c:Carga></Itens></Objeto>"),
         item + "/Valor", "decimal"},
        {"dateTime", Reply("<Objeto><Itens><c:Carga><c:DataCriacao>2023-02-29T00:00:00</c:DataCriacao></c:Carga></Itens></Objeto>"),
         item + "/DataCriacao", "dateTime"},
        {"array item", Reply("<Objeto><Itens><c:Carga><c:Numeros><int xmlns=\"" + kArrays + "\">x</int></c:Numeros></c:Carga></Itens></Objeto>"),
         item + "/Numeros/int[1]", "int"},
        {"element in a value", Reply("<Mensagem><b>x</b></Mensagem>"),
         "Envelope/Body/RetornoOfPaginacaoOfCarga/Mensagem", "valor simples"},
        // A value where the contract holds a record or a list is no empty record or list.
        {"text for a record", Reply("<Objeto>abc</Objeto><Status>true</Status>"),
         "Envelope/Body/RetornoOfPaginacaoOfCarga/Objeto", "texto onde se esperava um registro: \"abc\""},
        {"text for a list of records", Reply("<Objeto><Itens>abc</Itens></Objeto><Status>true</Status>"),
         "Envelope/Body/RetornoOfPaginacaoOfCarga/Objeto/Itens", "texto onde se esperava uma lista: \"abc\""},
        {"text after the items", Reply("<Objeto><Itens><c:Carga/> abc </Itens></Objeto>"),
         "Envelope/Body/RetornoOfPaginacaoOfCarga/Objeto/Itens", "uma lista: \" abc \""},
        {"text for a list of numbers", Reply("<Objeto><Itens><c:Carga><c:Numeros>1 2</c:Numeros></c:Carga></Itens></Objeto>"),
         item + "/Numeros", "uma lista"},
        {"text beside members", Reply("<Objeto><Itens><c:Carga><c:Codigo>1</c:Codigo>x</c:Carga></Itens></Objeto>"),
         item, "um registro: \"x\""},
        // A nil element is empty: what it holds is no value to drop unread.
        {"nil list with records", Reply("<Objeto><Itens i:nil=\"true\"><c:Carga/></Itens></Objeto><Status>true</Status>"),
         "Envelope/Body/RetornoOfPaginacaoOfCarga/Objeto/Itens", "nil"},
        {"nil record with members", Reply("<Objeto i:nil=\"true\"><Itens/></Objeto>"),
         "Envelope/Body/RetornoOfPaginacaoOfCarga/Objeto", "elemento nulo (xsi:nil) com conteúdo"},
        {"nil text with text", Reply("<Mensagem i:nil=\"true\">abc</Mensagem>"),
         "Envelope/Body/RetornoOfPaginacaoOfCarga/Mensagem", "elemento nulo (xsi:nil) com conteúdo"},
        {"nil list item with members", Reply("<Objeto><Itens><c:Carga i:nil=\"true\"><c:Codigo>1</c:Codigo></c:Carga></Itens></Objeto>"),
         item, "elemento nulo (xsi:nil) com conteúdo"},
        {"doctype", Reply("", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]>"), "Envelope", "DOCTYPE"},
        {"truncated after the record", Reply("<Status>true</Status>").substr(0, Reply("<Status>true</Status>").size() - 15),
         "Envelope", "malformado"},
        {"truncated inside the record", Reply("<Status>true</Status>").substr(0, Reply("<Status>true</Status>").size() - 60),
         "Envelope/Body/RetornoOfPaginacaoOfCarga/Status", "malformado"},
        {"not an envelope", "<html><body>erro</body></html>", "Envelope", "envelope"},
        {"other body element", "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><Outra/></s:Body></s:Envelope>",
         "Envelope/Body", "Outra"},
    };
    for (Case& c : cases) {
        SoapError err;
        EXPECT_FALSE(ParseResponse(c.xml, kRetorno, {}, err)) << c.name;
        EXPECT_EQ(err.kind, SoapError::Kind::Contract) << c.name;
        EXPECT_EQ(err.path, c.path) << c.name;
        EXPECT_NE(err.text.find(c.textPart), std::string::npos) << c.name << ": " << err.text;
    }
}

// Between members and items: blanks (a blank CDATA section too), comments
// and instructions are layout, not a value where a record or list stands.
TEST(SoapWire, BlanksCommentsAndInstructionsBetweenElementsAreLayout) {
    SoapError err;
    RecordPtr r = ParseResponse(Reply("\n  <Objeto><!-- página --><Itens>\r\n\t<c:Carga/><![CDATA[ \n]]><?pi x?><c:Carga>"
                                      "<c:Codigo>3</c:Codigo> </c:Carga></Itens></Objeto>\n"),
                                kRetorno, {}, err);
    ASSERT_TRUE(r) << err.text;
    auto& items = std::get<std::vector<RecordPtr>>(r->Child("Objeto")->Get("Itens"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->IntValue("Codigo"), 3);
    // Not every space is layout: a no-break space is text.
    EXPECT_FALSE(ParseResponse(Reply("<Objeto>\xC2\xA0</Objeto>"), kRetorno, {}, err));
    EXPECT_NE(err.text.find("texto onde se esperava um registro"), std::string::npos) << err.text;
}

TEST(SoapWire, NestingAndSizeAreBounded) {
    static const RecordType node{kNs, "No", {{"Filho", Kind::Record, kOptional | kNillable, &node}}};
    std::string inner;
    for (int i = 0; i < 20; ++i) inner = "<Filho>" + inner + "</Filho>";
    std::string xml = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><No xmlns=\"" + kNs +
                      "\">" + inner + "</No></s:Body></s:Envelope>";
    SoapError err;
    EXPECT_TRUE(ParseResponse(xml, node, {.maxDepth = 30}, err)) << err.text;
    EXPECT_FALSE(ParseResponse(xml, node, {.maxDepth = 15}, err));
    EXPECT_EQ(err.kind, SoapError::Kind::Contract);
    EXPECT_NE(err.text.find("aninhamento"), std::string::npos);
    EXPECT_FALSE(ParseResponse(xml, node, {.maxDepth = 30, .maxBytes = int64_t(xml.size()) - 1}, err));
    EXPECT_NE(err.text.find("bytes"), std::string::npos);
}

TEST(SoapWire, FaultIsAFaultError) {
    SoapError err;
    EXPECT_FALSE(ParseResponse(BuildFault("s:Client", "Carga não encontrada"), kRetorno, {}, err));
    EXPECT_EQ(err.kind, SoapError::Kind::Fault);
    EXPECT_EQ(err.faultCode, "s:Client");
    EXPECT_EQ(err.faultString, "Carga não encontrada");
}

} // namespace
} // namespace qk::soap
