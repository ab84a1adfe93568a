// The trip-monitoring records written and read back: every record with only
// what it cannot go without and filled, and the cases the contract singles
// out (required members always written, optional ones only once assigned,
// the order of destruction, ownership of nested records and documents).
#include <gtest/gtest.h>

#include "services/trip_monitoring/registros.h"
#include "tests/support/soap_exemplos.h"

namespace qk::services::trip_monitoring {
namespace {

using qk::soap::Record;
using qk::soap::RecordPtr;
using qk::soap::RecordType;
using qk::soap::SoapError;

// The members of a record as written inside its element in a request.
std::string Membros(const Record& r) {
    // Writes a whole request and cuts out what lies between the record's first opening tag and its
    // last closing tag, so a nested element of the same name can't end the cut early. A failed
    // write gives the path of the member at fault, and "vazio" means one of the two tags was not
    // found in plain form.
    std::string xml;
    auto e = qk::soap::BuildRequest(r, xml);
    if (e) return "erro: " + e->path;
    const std::string abre = "<" + r.Type().name + ">";
    size_t de = xml.find(abre), ate = xml.rfind("</" + r.Type().name + ">");
    if (de == std::string::npos || ate == std::string::npos) return "vazio";
    return xml.substr(de + abre.size(), ate - de - abre.size());
}

// The parsed date is read without a check, so the text must be a valid date and time. The result
// is a unique_ptr because the record takes ownership of its dates.
std::unique_ptr<qk::soap::DateTime> Data(const char* texto) {
    return std::make_unique<qk::soap::DateTime>(*qk::soap::DateTime::Parse(texto));
}

TEST(RegistrosSivira, CadaRegistroMinimoEPreenchidoIdaEVolta) {
    // Going through the registered list means a new record type is covered without a change here.
    // The record's name goes into the message to tell which one failed.
    for (const RecordType* t : Registros()) {
        Record minimo(*t);
        qk::testing::PreencheObrigatorios(minimo);
        qk::testing::VerificaIdaEVolta(minimo, t->name + " mínimo");
        Record cheio(*t);
        qk::testing::Preenche(cheio, 2);
        qk::testing::VerificaIdaEVolta(cheio, t->name + " preenchido");
    }
}

// Id is required and is written as 0 even though nobody set it. Mensagem is optional: an empty
// string that was assigned counts as present and is written as an empty element, which differs
// from leaving it out.
TEST(RegistrosSivira, RetornoNovoLevaSoOId) {
    Record r(Retorno);
    EXPECT_EQ(Membros(r), "<Id>0</Id>");
    r.Set("Mensagem", std::string());
    EXPECT_TRUE(r.Present("Mensagem"));
    EXPECT_FALSE(r.Present("Identificador"));
    EXPECT_EQ(Membros(r), "<Id>0</Id><Mensagem></Mensagem>");
}

TEST(RegistrosSivira, ViagemNovaLevaSoOsObrigatorios) {
    Record v(WSIntegracaoRavex_Viagem);
    // A required date without a value stops the writing: nothing half-made is sent.
    EXPECT_EQ(Membros(v), "erro: Viagem/EstimativaInicio");
    v.Set("EstimativaInicio", Data("2026-01-02T08:00:00"));
    v.Set("EstimativaFim", Data("2026-01-02T18:00:00"));
    // With both dates set, the other required members are written with what they hold by default:
    // numbers as 0, booleans as false, and nillable decimals and dates as nil. The optional texts
    // and lists do not appear at all.
    EXPECT_EQ(Membros(v),
              "<EstimativaInicio>2026-01-02T08:00:00</EstimativaInicio><EstimativaFim>2026-01-02T18:00:00</EstimativaFim>"
              "<IdCliente>0</IdCliente><IdEmbarcador>0</IdEmbarcador><IdUnidade>0</IdUnidade>"
              "<IdCooperativa>0</IdCooperativa><IdTransportadora>0</IdTransportadora>"
              "<TemperaturaMinima>0</TemperaturaMinima><TemperaturaMaxima>0</TemperaturaMaxima>"
              "<Peso i:nil=\"true\"/><Valor i:nil=\"true\"/><Cubagem i:nil=\"true\"/>"
              "<ViagemPrioritaria>0</ViagemPrioritaria><QtdCaixas>0</QtdCaixas>"
              "<PossuiOrdemEspecial>false</PossuiOrdemEspecial><InicioCarregamento i:nil=\"true\"/>"
              "<FimCarregamento i:nil=\"true\"/><InicioPreFrio i:nil=\"true\"/>");
    v.Set("Placa", std::string("IXX1A23"));
    // An empty list that was assigned is still present, so it is written as an empty element.
    // Before this assignment the member was missing from the output.
    v.Set("Entregas", std::vector<RecordPtr>{});
    std::string xml = Membros(v);
    EXPECT_NE(xml.find("<Placa>IXX1A23</Placa>"), std::string::npos);
    EXPECT_NE(xml.find("<Entregas/>"), std::string::npos) << xml;
}

// The observer receives just the record, so the list to fill is reached through this pointer.
// While it is null, Anota records nothing.
std::vector<std::string>* g_destruidos = nullptr;
void Anota(const Record& r) {
    if (g_destruidos) g_destruidos->push_back(r.Type().name);
}

TEST(RegistrosSivira, ViagemLiberaAArvoreInteira) {
    auto item = [] { return std::make_unique<Record>(Item); };
    // Builds an invoice with the given number of items. The decimal is owned as well but is not a
    // record, so it does not show up in the list of destroyed names.
    auto nota = [&](int itens) {
        auto n = std::make_unique<Record>(WSIntegracaoRavex_NotaFiscal);
        std::vector<RecordPtr> v;
        for (int i = 0; i < itens; ++i) v.push_back(item());
        n->Set("Itens", std::move(v));
        n->Set("Peso", std::make_unique<qk::soap::Decimal>(*qk::soap::Decimal::Parse("1.5")));
        return n;
    };
    auto entrega = std::make_unique<Record>(Entrega);
    std::vector<RecordPtr> notas;
    notas.push_back(nota(2));
    notas.push_back(nota(1));
    entrega->Set("NotasFiscais", std::move(notas));
    entrega->Set("EstimativaInicio", Data("2026-01-02T08:00:00"));
    auto viagem = std::make_unique<Record>(WSIntegracaoRavex_Viagem);
    std::vector<RecordPtr> entregas;
    entregas.push_back(std::move(entrega));
    entregas.push_back(std::make_unique<Record>(Entrega));
    viagem->Set("Entregas", std::move(entregas));
    std::vector<std::string> ordem;
    // The observer is set only around the reset, after the tree is complete, so nothing from
    // building it gets into the list. Both are cleared afterwards because ordem is a local
    // variable.
    g_destruidos = &ordem;
    qk::soap::SetDestroyObserver(Anota);
    viagem.reset();
    qk::soap::SetDestroyObserver(nullptr);
    g_destruidos = nullptr;
    // A parent is reported before its children, and siblings follow their order in the list. The
    // eight names are the trip, its first delivery with one invoice of two items and one of a
    // single item, and then the empty second delivery.
    EXPECT_EQ(ordem, (std::vector<std::string>{"Viagem", "Entrega", "NotaFiscal", "Item", "Item", "NotaFiscal", "Item",
                                               "Entrega"}));
}

TEST(RegistrosSivira, TrocarOReturnDatasetDeixaOPrimeiroComQuemTrocou) {
    Record resultado(sgrAdicionarProgramacaoResult);
    auto schema = std::make_shared<const std::string>(qk::testing::kSchemaExemplo);
    auto primeiro = std::make_unique<Record>(ReturnDataset);
    primeiro->Set("schema", schema);
    // The address is kept before the move, so the record handed back can be recognised as the same
    // object and not a copy.
    Record* enderecoPrimeiro = primeiro.get();
    resultado.Set("ReturnDataset", std::move(primeiro));
    auto segundo = std::make_unique<Record>(ReturnDataset);
    segundo->Set("schema", schema);
    // Set returns the value it replaces, and ownership passes to the caller with it. Dropping that
    // value would destroy the first record at once.
    qk::soap::Value antes = resultado.Set("ReturnDataset", std::move(segundo));
    RecordPtr devolvido = std::move(std::get<RecordPtr>(antes));
    ASSERT_EQ(devolvido.get(), enderecoPrimeiro);   // alive, now the caller's
    EXPECT_TRUE(resultado.Present("ReturnDataset"));
    // The three holders are the local variable, the replaced record and the one now in place.
    // Destroying the replaced record brings the count down to 2.
    EXPECT_EQ(schema.use_count(), 3);
    devolvido.reset();
    // The schema document is shared: freeing a holder leaves it usable.
    EXPECT_EQ(schema.use_count(), 2);
    EXPECT_EQ(*schema, qk::testing::kSchemaExemplo);
}

// A schema's text with line breaks, as a data set's documentation holds
// them: written and read back, CR LF stays CR LF and a lone CR stays.
TEST(RegistrosSivira, SchemaGuardaOsRetornosDeCarroNaIdaEVolta) {
    // XML parsers turn a literal carriage return into a line feed, so the return has to be written
    // as a character reference to survive reading. The text holds one before a line feed and one
    // on its own.
    const std::string comCr =
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"NewDataSet\"><xs:annotation>"
        "<xs:documentation>linha 1&#13;\nlinha 2&#13;fim</xs:documentation></xs:annotation></xs:schema>";
    Record ds(ReturnDataset);
    ds.Set("schema", std::make_shared<const std::string>(comCr));
    std::string xml;
    // BuildRequest returns an error when it fails, so a false result means success.
    ASSERT_FALSE(qk::soap::BuildRequest(ds, xml));
    EXPECT_NE(xml.find("linha 1&#13;\nlinha 2&#13;fim"), std::string::npos) << xml;
    SoapError err;
    // The request just written is read as if it were a response, which closes the round trip
    // without a service.
    RecordPtr lido = qk::soap::ParseResponse(xml, ReturnDataset, {}, err);
    ASSERT_TRUE(lido) << err.text;
    auto& doc = std::get<qk::soap::XmlText>(lido->Get("schema"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(*doc, comCr);
    EXPECT_TRUE(lido->Equals(ds));
}

TEST(RegistrosSivira, ResultadoDeProgramacaoLidoComSeuSchema) {
    const std::string ns = Ns();
    // The accented letters are given as UTF-8 bytes. The literal is split before "da" because d
    // and a are hexadecimal digits and would otherwise be taken as part of the escape.
    std::string xml = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                      "<sgrAdicionarProgramacaoResult xmlns=\"" + ns + "\"><ReturnID>17</ReturnID>"
                      "<ReturnDescription>Programa\xC3\xA7\xC3\xA3o inclu\xC3\xAD" "da</ReturnDescription><ReturnDataset>"
                      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"NewDataSet\"><xs:element name=\"Table\"/>"
                      "</xs:schema></ReturnDataset></sgrAdicionarProgramacaoResult></s:Body></s:Envelope>";
    SoapError err;
    RecordPtr r = qk::soap::ParseResponse(xml, sgrAdicionarProgramacaoResult, {}, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->IntValue("ReturnID"), 17);
    EXPECT_EQ(r->Text("ReturnDescription"), "Programa\xC3\xA7\xC3\xA3o inclu\xC3\xAD" "da");
    // The schema sits one level down, inside the nested record, so that record must be there
    // before its document is read.
    const Record* ds = r->Child("ReturnDataset");
    ASSERT_TRUE(ds);
    auto& doc = std::get<qk::soap::XmlText>(ds->Get("schema"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(*doc, qk::testing::kSchemaExemplo);
}

} // namespace
} // namespace qk::services::trip_monitoring
