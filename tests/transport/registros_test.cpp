// The records of the NF-e, CT-e and MDF-e port types: what a record writes
// after which assignment, what it frees on destruction and in what order,
// the enumeration payload of the MDF-e status reply, nil read into nillable
// value members, and a write-read round trip of every own record type.
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <limits>

#include "platform/soap/wcf.h"
#include "platform/soap/wire.h"
#include "services/cargo/catalogo.h"
#include "services/cargo/enumeracoes.h"
#include "services/cargo/namespaces.h"
#include "services/cargo/tipos.h"
#include "services/transport/portas.h"
#include "services/transport/registro.h"
#include "services/transport/tipos.h"

namespace qk::services::transport {
namespace {

using qk::services::cargo::DataContract;
using qk::soap::Kind;
using qk::soap::Record;
using qk::soap::RecordPtr;
using qk::soap::RecordType;
using qk::soap::Value;

// Le binds this namespace to the prefix i and Elementos looks the nil attribute up by it, so
// writer and reader agree whatever prefix the serialiser picks.
const std::string kXsi = "http://www.w3.org/2001/XMLSchema-instance";

// The record's elements on the wire, as "Name=text" (or "Name=nil"), in order.
std::vector<std::string> Elementos(const Record& r) {
    // BuildResponse returns a whole envelope, so members sit at a fixed depth and are found by
    // counting open elements rather than by name.
    const std::string xml = qk::soap::BuildResponse(r);
    QXmlStreamReader x(QString::fromStdString(xml));
    std::vector<std::string> out;
    int nivel = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++nivel;
            // Envelope, Body, the record, then its members.
            if (nivel == 4) {
                std::string nome = x.name().toString().toStdString();
                // Nil is tested before the text is read, because readElementText would give "" for
                // a nil element and the result could not be told from an empty string. The
                // comparison is with the literal "true".
                if (x.attributes().value(QString::fromStdString(kXsi), QStringLiteral("nil")) == QLatin1String("true")) {
                    out.push_back(nome + "=nil");
                    x.skipCurrentElement();
                    // skipCurrentElement also consumes the end tag, so the end branch below never
                    // sees it. Without this decrement the next sibling would count as level 5 and
                    // drop out of the list.
                    --nivel;
                    continue;
                }
                // Child text is joined instead of raising an error, so a nested record or an array
                // shows up as one entry. An array without items gives "Name=". This call consumes
                // the end tag too, hence the decrement after it.
                QString texto = x.readElementText(QXmlStreamReader::IncludeChildElements);
                --nivel;
                out.push_back(nome + "=" + texto.toStdString());
            }
        } else if (x.isEndElement()) {
            --nivel;
        }
    }
    // atEnd also turns true on a parse error, so a broken document ends the loop quietly. This
    // check reports it, and the entries read so far are still returned.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return out;
}

// Parses a hand-written body as a record of the given type. corpo goes in as raw markup, so it
// must already be escaped; its unprefixed elements fall into the type's own namespace through the
// default xmlns. A refusal gives a null pointer with the reason in erro.
RecordPtr Le(const std::string& corpo, const RecordType& tipo, qk::soap::SoapError& erro) {
    const std::string xml = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + tipo.name +
                            " xmlns=\"" + tipo.ns + "\" xmlns:i=\"" + kXsi + "\">" + corpo + "</" + tipo.name +
                            "></s:Body></s:Envelope>";
    return qk::soap::ParseResponse(xml, tipo, qk::soap::Limits{}, erro);
}

// Date-time and decimal members own their value through a unique_ptr, so these two helpers return
// heap objects ready for Set. The text has to be valid, since the parse result is dereferenced at
// once.
std::unique_ptr<qk::soap::DateTime> Data(const char* t) { return std::make_unique<qk::soap::DateTime>(*qk::soap::DateTime::Parse(t)); }
std::unique_ptr<qk::soap::Decimal> Dec(const char* t) { return std::make_unique<qk::soap::Decimal>(*qk::soap::Decimal::Parse(t)); }

// ---------------------------------------------------------------- member tables

// Members and nillable members of each own record type, counted from the
// contract's tables; every member is optional, none carries another bit.
TEST(RegistrosTransporte, MembrosDeCadaTipoProprio) {
    // The type is held by reference, so each row looks at the live member table and not at a copy
    // of it. clr is the dotted namespace from which the expected XML namespace is derived.
    struct Linha {
        const RecordType& tipo;
        const char* clr;
        size_t membros, anulaveis;
    };
    // The counts are written by hand and serve as a second source: adding, removing or changing
    // the nillability of a member in a contract table has to be matched here in the same change.
    const Linha linhas[] = {
        {DadosNotaFiscal, "Dominio.ObjetosDeValor.WebService.NFe", 6, 5},
        {NotaFiscalChave, "Dominio.ObjetosDeValor.Embarcador.NFe", 4, 2},
        {TokenNF, "Dominio.ObjetosDeValor.Embarcador.NFe", 3, 2},
        {CanhotoNotaFiscal, "Dominio.ObjetosDeValor.Embarcador.NFe", 2, 2},
        {CanhotoAvulso, "Dominio.ObjetosDeValor.Embarcador.NFe", 5, 3},
        {CamposCCe, "Dominio.ObjetosDeValor.WebService.CTe", 1, 1},
        {CampoCCe, "Dominio.ObjetosDeValor.WebService.CTe", 10, 4},
        {CCe, "Dominio.ObjetosDeValor.WebService.CTe", 11, 7},
        {WebService_CTe_CTeComplementar, "Dominio.ObjetosDeValor.WebService.CTe", 3, 2},
        {Ocorrencia, "Dominio.ObjetosDeValor.WebService.Ocorrencia", 9, 6},
        {WebService_Ocorrencia_Pedido, "Dominio.ObjetosDeValor.WebService.Ocorrencia", 2, 1},
        {RequestAnulacaoGerencial, "Dominio.ObjetosDeValor.WebService.CTe", 3, 2},
        {DadosDoMercante, "Dominio.ObjetosDeValor.WebService.CTe", 4, 4},
        {DadosCTes, "Dominio.ObjetosDeValor.WebService.CTe", 2, 1},
        {TokenCte, "Dominio.ObjetosDeValor.Embarcador.CTe", 1, 1},
        {CTeAverbacao, "Dominio.ObjetosDeValor.WebService.CTe", 6, 4},
        {DadosAverbacao, "Dominio.ObjetosDeValor.Embarcador.CTe", 23, 13},
        {ApoliceSeguro, "Dominio.ObjetosDeValor.Embarcador.CTe", 13, 8},
        {Seguradora, "Dominio.ObjetosDeValor.Embarcador.CTe", 3, 3},
        {Faturas, "Dominio.ObjetosDeValor.WebService.CTe", 6, 4},
        {FaturasCTe, "Dominio.ObjetosDeValor.WebService.CTe", 20, 14},
        {CTeFatura, "Dominio.ObjetosDeValor.WebService.CTe", 25, 17},
        {Titulo, "Dominio.ObjetosDeValor.WebService.CTe", 5, 3},
        {RetornoIntegracaoPagamento, "Dominio.ObjetosDeValor.Embarcador.Escrituracao", 3, 1},
        {SituacaoCTe, "Dominio.ObjetosDeValor.WebService.CTe", 3, 1},
        {CIOT, "Dominio.ObjetosDeValor.MDFe", 2, 2},
        {MDFe, "Dominio.ObjetosDeValor.WebService.MDFe", 16, 11},
        {MDFeManual, "Dominio.ObjetosDeValor.WebService.MDFe", 5, 5},
        {MDFeAquaviario, "Dominio.ObjetosDeValor.WebService.MDFe", 12, 9},
        {ProtocoloMDFeManual, "Dominio.ObjetosDeValor.WebService.MDFe", 1, 0},
        {RetornoOfStatusMDFeCgwIm_SdB, "RUZ.WebService", 5, 2},
        {RetornoOfMDFeUBGeyIFJ, "RUZ.WebService", 5, 3},
        {PaginacaoOfTitulopIzbOyUQ, "RUZ.WebService", 2, 1},
    };
    for (const Linha& l : linhas) {
        EXPECT_EQ(l.tipo.ns, DataContract(l.clr)) << l.tipo.name;
        EXPECT_EQ(l.tipo.members.size(), l.membros) << l.tipo.name;
        size_t anulaveis = 0;
        for (const auto& m : l.tipo.members) {
            // 5 is 1 plus 4, so both accepted values have the lowest bit set. A member with 0, 2
            // or 4 would fail, as would one with a further bit such as 8.
            EXPECT_TRUE(m.options == 1 || m.options == 5) << l.tipo.name << "." << m.name << " " << m.options;
            // Nillable() counts as 0 or 1, so the sum is the number of nillable members, compared
            // below with the last column of the row.
            anulaveis += m.Nillable();
        }
        EXPECT_EQ(anulaveis, l.anulaveis) << l.tipo.name;
    }
}

// ---------------------------------------------------------------- flags on empty values

TEST(RegistrosTransporte, FlagMesmoComValorVazio) {
    using V = std::vector<std::string>;
    // The values are stored as functions because Value can hold a unique_ptr and so cannot be
    // copied, while the braces of an initialiser list need copies. Each call makes a fresh value.
    struct Caso {
        const char* nome;
        const RecordType& tipo;
        std::vector<std::pair<const char*, std::function<Value()>>> atribuicoes;
        V esperado;
    };
    // The expected lists follow the member order of the type, not the order of assignment: one CCe
    // row sets NumeroSequencialEvento first and still expects ChaveCTe ahead of it. Two rows
    // assign 2 to a member called SeguradoraAverbacao and expect Quorum in one type and Bradesco
    // in the other, since each member has its own enumeration.
    const Caso casos[] = {
        {"NotaFiscalChave nova", NotaFiscalChave, {}, {}},
        {"NotaFiscalChave com o primeiro status", NotaFiscalChave, {{"Status", [] { return Value(int32_t{0}); }}},
         {"Status=Autorizado"}},
        {"DadosNotaFiscal com chave vazia", DadosNotaFiscal, {{"Chave", [] { return Value(std::string()); }}}, {"Chave="}},
        {"CCe nova", CCe, {}, {}},
        {"CCe em digitação", CCe, {{"Status", [] { return Value(int32_t{0}); }}}, {"Status=EmDigitacao"}},
        {"CCe com chave vazia e evento 0", CCe,
         {{"NumeroSequencialEvento", [] { return Value(int32_t{0}); }}, {"ChaveCTe", [] { return Value(std::string()); }}},
         {"ChaveCTe=", "NumeroSequencialEvento=0"}},
        {"RetornoIntegracaoPagamento sem ProcessadoSucesso", RetornoIntegracaoPagamento, {}, {}},
        {"RetornoIntegracaoPagamento não processado", RetornoIntegracaoPagamento,
         {{"ProcessadoSucesso", [] { return Value(false); }}}, {"ProcessadoSucesso=false"}},
        {"MDFe número 0 e chaves vazias", MDFe,
         {{"Numero", [] { return Value(int32_t{0}); }}, {"ChavesDeCTe", [] { return Value(std::vector<std::string>{}); }}},
         {"ChavesDeCTe=", "Numero=0"}},
        {"ProtocoloMDFeManual", ProtocoloMDFeManual, {{"protocoloMDFeManual", [] { return Value(int32_t{12}); }}},
         {"protocoloMDFeManual=12"}},
        {"DadosAverbacao, nomes como o serviço os escreve", DadosAverbacao,
         {{"NummeroBooking", [] { return Value(std::string("B")); }},
          {"tentativasIntegracao", [] { return Value(int32_t{3}); }},
          {"SeguradoraAverbacao", [] { return Value(int32_t{2}); }}},
         {"NummeroBooking=B", "SeguradoraAverbacao=Quorum", "tentativasIntegracao=3"}},
        {"ApoliceSeguro, a outra enumeração do mesmo nome", ApoliceSeguro,
         {{"SeguradoraAverbacao", [] { return Value(int32_t{2}); }}}, {"SeguradoraAverbacao=Bradesco"}},
        {"RetornoIntegracaoPagamento, ProtolocoIntegracao", RetornoIntegracaoPagamento,
         {{"ProtolocoIntegracao", [] { return Value(int32_t{5}); }}}, {"ProtolocoIntegracao=5"}},
    };
    for (const Caso& c : casos) {
        Record r(c.tipo);
        for (const auto& [membro, valor] : c.atribuicoes) r.Set(membro, valor());
        // A record with no assignments must give an empty list, which is what separates "never
        // set" from "set to 0, false or empty" in the other rows.
        EXPECT_EQ(Elementos(r), c.esperado) << c.nome;
    }
    // The flag is set by the assignment, not by the value: reading changes nothing.
    Record chave(NotaFiscalChave);
    // An unset enumeration reads as 0, the same number as the first value (Autorizado here). A
    // caller that needs to know whether it was assigned has to ask Present.
    EXPECT_EQ(chave.IntValue("Status"), 0);
    EXPECT_FALSE(chave.Present("Status"));
}

// ---------------------------------------------------------------- destruction trees

std::vector<std::string>* g_destruidos = nullptr;
// The observer is a plain function without captures, so it reaches the running test's list through
// the global pointer. With the pointer null it does nothing. The record's type is still readable
// at the time of the call.
void Observa(const Record& r) {
    if (g_destruidos) g_destruidos->push_back(r.Type().name);
}

// Collects the type names of destroyed records in the order the observer reports them. A test
// builds its records in an inner block and compares the list after the block closes, when the
// destructors have run.
class Destruicao : public ::testing::Test {
protected:
    void SetUp() override {
        g_destruidos = &destruidos_;
        qk::soap::SetDestroyObserver(Observa);
    }
    void TearDown() override {
        // The observer is removed before the pointer is cleared and before the fixture's list
        // dies, so records destroyed later by other tests cannot write into a list that no longer
        // exists.
        qk::soap::SetDestroyObserver(nullptr);
        g_destruidos = nullptr;
    }
    std::vector<std::string> destruidos_;
};

// Filled one by one because a vector of unique_ptr cannot be built from copies of one element.
std::vector<RecordPtr> Varios(const RecordType& t, int n) {
    std::vector<RecordPtr> v;
    for (int i = 0; i < n; ++i) v.push_back(std::make_unique<Record>(t));
    return v;
}

TEST_F(Destruicao, DadosAverbacaoLiberaAApoliceComTudoQueElaTem) {
    {
        // The owner lives in this inner block so that its whole tree is gone when the list is
        // compared below.
        Record d(DadosAverbacao);
        auto apolice = std::make_unique<Record>(ApoliceSeguro);
        apolice->Set("DataUltimoAlerta", Data("2024-01-02T03:04:05"));
        apolice->Set("Empresa", std::make_unique<Record>(qk::services::cargo::Embarcador_Pessoas_Empresa));
        apolice->Set("GrupoPessoa", std::make_unique<Record>(qk::services::cargo::GrupoPessoa));
        apolice->Set("Pessoa", std::make_unique<Record>(qk::services::cargo::Pessoa));
        auto seguradora = std::make_unique<Record>(Seguradora);
        seguradora->Set("ClienteSeguradora", std::make_unique<Record>(qk::services::cargo::Pessoa));
        apolice->Set("Seguradora", std::move(seguradora));
        apolice->Set("ValorLimiteApolice", Dec("1000.00"));
        d.Set("Adicional", Dec("1.5"));
        // The policy is filled first and moved in last; after the move the local pointer is null
        // and d owns the whole subtree.
        d.Set("ApoliceSeguroAverbacao", std::move(apolice));
        d.Set("CTe", std::make_unique<Record>(qk::services::cargo::Embarcador_CTe_CTe));
        d.Set("Percentual", Dec("2"));
    }
    // The order is depth first, with a record named before what it holds. The second Pessoa is the
    // ClienteSeguradora inside Seguradora, and CTe comes only after the policy's subtree is
    // finished. Decimals and date-times are not records, so they leave no name here.
    EXPECT_EQ(destruidos_, (std::vector<std::string>{"DadosAverbacao", "ApoliceSeguro", "Empresa", "GrupoPessoa", "Pessoa",
                                                     "Seguradora", "Pessoa", "CTe"}));
}

TEST_F(Destruicao, FaturasCTeLiberaAsFaturasAntesDosObjetos) {
    {
        Record f(FaturasCTe);
        // Viagem is assigned first and Faturas last, the reverse of how they are released, so the
        // test would fail if release followed the order of assignment.
        f.Set("Viagem", std::make_unique<Record>(qk::services::cargo::Viagem));
        f.Set("Empresa", std::make_unique<Record>(qk::services::cargo::Embarcador_Pessoas_Empresa));
        f.Set("Favorecido", std::make_unique<Record>(qk::services::cargo::Pessoa));
        auto faturas = Varios(Faturas, 2);
        faturas[0]->Set("DataEmissaoFatura", Data("2024-05-06T07:08:09"));
        faturas[1]->Set("ValorAgrupado", Dec("10"));
        f.Set("Faturas", std::move(faturas));
    }
    // Both Faturas items come straight after their owner, ahead of Empresa. The Pessoa entry is
    // the record held in Favorecido: the list shows type names, not member names.
    EXPECT_EQ(destruidos_, (std::vector<std::string>{"FaturasCTe", "Faturas", "Faturas", "Empresa", "Pessoa", "Viagem"}));
}

TEST_F(Destruicao, MDFeManualLiberaSeteRegistros) {
    {
        Record m(MDFeManual);
        m.Set("Veiculo", std::make_unique<Record>(qk::services::cargo::Embarcador_Frota_Veiculo));
        m.Set("Motoristas", Varios(qk::services::cargo::Embarcador_Carga_Motorista, 3));
        m.Set("ListaValePedagio", Varios(qk::services::cargo::MDFe_ValePedagio, 1));
        m.Set("ListaCIOT", Varios(CIOT, 2));
        // An array of integers holds no records, so it adds nothing to the expected list.
        m.Set("ProtocolosDasCargas", std::vector<int32_t>{1, 2, 3});
    }
    // Eight names: the owner plus 2 CIOT, 1 ValePedagio, 3 Motorista and 1 Veiculo. The members
    // were assigned in another order than they are released in.
    EXPECT_EQ(destruidos_, (std::vector<std::string>{"MDFeManual", "CIOT", "CIOT", "ValePedagio", "Motorista", "Motorista",
                                                     "Motorista", "Veiculo"}));
}

TEST_F(Destruicao, RespostasLiberamOQueCarregam) {
    {
        Record status(RetornoOfStatusMDFeCgwIm_SdB);
        // Objeto is an enumeration in this reply and holds just a number, so the reply itself is
        // the sole record destroyed.
        status.Set("Objeto", int32_t{6});
    }
    EXPECT_EQ(destruidos_, (std::vector<std::string>{"RetornoOfStatusMDFeCgwIm_SdB"}));
    // The list keeps growing over the whole test, so it is emptied between blocks to let each
    // comparison start from nothing.
    destruidos_.clear();
    {
        Record r(RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU);
        auto pagina = std::make_unique<Record>(PaginacaoOfMDFeUBGeyIFJ);
        auto itens = Varios(MDFe, 2);
        // Only the second manifest gets a carrier, so Empresa must come after both the first MDFe
        // and its own MDFe in the list.
        itens[1]->Set("TransportadoraEmitente", std::make_unique<Record>(qk::services::cargo::Embarcador_Pessoas_Empresa));
        itens[1]->Set("DataAutorizacao", Data("2024-01-01T00:00:00"));
        pagina->Set("Itens", std::move(itens));
        r.Set("Objeto", std::move(pagina));
    }
    EXPECT_EQ(destruidos_, (std::vector<std::string>{"RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU", "PaginacaoOfMDFeUBGeyIFJ",
                                                     "MDFe", "MDFe", "Empresa"}));
    destruidos_.clear();
    {
        Record r(RetornoOfArrayOfSituacaoCTepIzbOyUQ);
        r.Set("Objeto", Varios(SituacaoCTe, 2));
        // Locals are destroyed in reverse order of declaration, so this empty reply is reported
        // before r, and with no page inside it adds a single name.
        Record vazio(RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU);
    }
    EXPECT_EQ(destruidos_, (std::vector<std::string>{"RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU",
                                                     "RetornoOfArrayOfSituacaoCTepIzbOyUQ", "SituacaoCTe", "SituacaoCTe"}));
}

TEST_F(Destruicao, OSegundoValorAtribuidoEOUnicoLiberado) {
    // Declared outside the block so that the replaced record outlives the CanhotoAvulso it was
    // taken from.
    RecordPtr primeiro;
    {
        Record c(CanhotoAvulso);
        c.Set("Destinatario", std::make_unique<Record>(qk::services::cargo::Pessoa));
        // Set hands the previous value back instead of destroying it, so ownership of the first
        // Pessoa passes to the caller here.
        Value antes = c.Set("Destinatario", std::make_unique<Record>(qk::services::cargo::Pessoa));
        primeiro = std::move(std::get<RecordPtr>(antes));
        ASSERT_TRUE(primeiro);
    }
    // The one Pessoa listed is the second, still owned by c. The first has been moved out, and
    // antes is left with a null pointer, which reports nothing when it goes.
    EXPECT_EQ(destruidos_, (std::vector<std::string>{"CanhotoAvulso", "Pessoa"}));
    primeiro.reset();
    // Releasing the first Pessoa brings the count from 2 to 3, which shows that it was still alive
    // until now and was not destroyed twice.
    EXPECT_EQ(destruidos_.size(), 3u);
    // The same for a date-time object: the first one goes back to the caller.
    Record cce(CCe);
    cce.Set("DataEmissao", Data("2024-01-01T00:00:00"));
    Value antes = cce.Set("DataEmissao", Data("2024-02-02T00:00:00"));
    ASSERT_TRUE(std::get<std::unique_ptr<qk::soap::DateTime>>(antes));
    // Day 1 identifies the January date that was assigned first; the February one, still in the
    // record, would give 2.
    EXPECT_EQ(std::get<std::unique_ptr<qk::soap::DateTime>>(antes)->day, 1);
}

// ---------------------------------------------------------------- reading

// The MDF-e status reply carries an enumeration, not a record, in Objeto.
TEST(LeituraTransporte, StatusDoMDFePeloNome) {
    // posicao is the index expected in the enumeration. It has no effect in the rows with ok
    // false, because the loop moves on before comparing it.
    struct Caso {
        const char* texto;
        bool ok;
        int posicao;
    };
    // Names are matched exactly: "Encerrado" gives 6, while "encerrado" in lower case and the bare
    // number "6" are both refused as contract errors.
    for (const Caso& c : {Caso{"Todos", true, 0}, Caso{"Encerrado", true, 6}, Caso{"EventoInclusaoMotoristaEnviado", true, 12},
                          Caso{"encerrado", false, 0}, Caso{"6", false, 0}}) {
        qk::soap::SoapError erro;
        RecordPtr r = Le(std::string("<Objeto>") + c.texto + "</Objeto><Status>true</Status>", RetornoOfStatusMDFeCgwIm_SdB,
                         erro);
        // Past this point a null record can only belong to a row that expects the refusal, so the
        // branch below needs to check just the kind of error.
        ASSERT_EQ(bool(r), c.ok) << c.texto << " " << erro.text;
        if (!r) {
            EXPECT_EQ(erro.kind, qk::soap::SoapError::Kind::Contract) << c.texto;
            continue;
        }
        EXPECT_EQ(r->IntValue("Objeto"), c.posicao);
        // Writing the record back must give the name again, not the number it is stored as.
        EXPECT_EQ(Elementos(*r), (std::vector<std::string>{std::string("Objeto=") + c.texto, "Status=true"}));
    }
}

// A nil read into a nillable enumeration member stays nil (and goes back as
// nil), never the first value; where the member is not nillable, the nil is
// not taken for the first value either: the member stays unset.
TEST(LeituraTransporte, NilEmMembroDeValorAnulavel) {
    struct Caso {
        const RecordType& tipo;
        const char* membro;
        bool nil;
    };
    // The first three members are nillable and keep the nil; the last two are not. A nil in those
    // two is not an error either: the record is still returned, with the member unset and nothing
    // written back.
    for (const Caso& c : {Caso{Faturas, "SituacaoFatura", true}, Caso{CTeFatura, "SituacaoFatura", true},
                          Caso{qk::services::cargo::MDFe_ValePedagio, "TipoCompra", true}, Caso{Titulo, "StatusPagamento", false},
                          Caso{SituacaoCTe, "SituacaoDocumento", false}}) {
        qk::soap::SoapError erro;
        RecordPtr r = Le(std::string("<") + c.membro + " i:nil=\"true\"/>", c.tipo, erro);
        ASSERT_TRUE(r) << erro.text;
        EXPECT_EQ(r->IsNil(c.membro), c.nil) << c.tipo.name;
        // Present and IsNil agree in both directions here: a stored nil counts as present, and an
        // ignored one leaves neither flag set.
        EXPECT_EQ(r->Present(c.membro), c.nil) << c.tipo.name;
        EXPECT_EQ(Elementos(*r), c.nil ? std::vector<std::string>{std::string(c.membro) + "=nil"} : std::vector<std::string>{})
            << c.tipo.name;
    }
    // A nillable decimal or date-time read as nil holds no object and goes back as nil.
    for (const auto& [tipo, membro] : {std::pair<const RecordType*, const char*>{&DadosAverbacao, "Percentual"},
                                       {&CCe, "DataEmissao"}, {&ApoliceSeguro, "DataUltimoAlerta"}}) {
        qk::soap::SoapError e;
        RecordPtr lido = Le(std::string("<") + membro + " i:nil=\"true\"/>", *tipo, e);
        ASSERT_TRUE(lido) << e.text;
        // Present is true although there is no decimal or date-time behind the member, so code
        // that means to use the object has to check the pointer as well.
        EXPECT_TRUE(lido->Present(membro)) << membro;
        EXPECT_EQ(Elementos(*lido), std::vector<std::string>{std::string(membro) + "=nil"}) << membro;
    }
    // Read from a value, the same member is that value, not nil.
    qk::soap::SoapError erro;
    RecordPtr r = Le("<SituacaoFatura>EmAntamento</SituacaoFatura>", Faturas, erro);
    ASSERT_TRUE(r) << erro.text;
    EXPECT_FALSE(r->IsNil("SituacaoFatura"));
    EXPECT_TRUE(r->Present("SituacaoFatura"));
}

// A value of type TokenNF is read as the record type, never as its element form.
TEST(LeituraTransporte, TokenNFLidoComoOTipoDeRegistro) {
    // The lookup below goes through the global registry, so the transport types are registered
    // first.
    RegistraTransporte();
    const RecordType* t = qk::soap::TypeRegistry::Global().FindClass(TokenNF.ns, "TokenNF");
    // Compares addresses, not contents: the registry has to return the very TokenNF object that
    // the rest of the code refers to.
    ASSERT_EQ(t, &TokenNF);
    qk::soap::SoapError erro;
    RecordPtr r = Le("<Token>abc</Token><TipoNotaFiscalIntegrada>RemessaPallet</TipoNotaFiscalIntegrada>", *t, erro);
    ASSERT_TRUE(r) << erro.text;
    EXPECT_EQ(&r->Type(), &TokenNF);
    EXPECT_EQ(r->IntValue("TipoNotaFiscalIntegrada"), 1);
}

// ---------------------------------------------------------------- round trips

// Every member given a value; nested records filled one level down, arrays of two items.
void Preenche(Record& r, int nivel) {
    const auto& layout = r.Members();
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        const auto& m = *layout.entries[i].member;
        // The parity of n picks one of two extreme values, and adding the level swaps them one
        // step down. An integer at index 0, for example, gets the largest value in the outer
        // record and the smallest in a nested one.
        const int n = int(i) + nivel;
        switch (m.kind) {
        // The odd case mixes accented letters, markup characters and a line break. An XML reader
        // turns a raw CR LF into a single LF, so the pair survives the trip only if the writer
        // escapes the carriage return. The even case checks that an empty string stays set.
        case Kind::String: r.Set(i, std::string(n % 2 ? "Açougue São João\r\n<&>" : "")); break;
        case Kind::Int: r.Set(i, n % 2 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max()); break;
        case Kind::Boolean: r.Set(i, n % 2 == 0); break;
        // The first text is the lowest value a 96-bit decimal can hold, -(2^96 - 1); the second is
        // a small one whose four decimal places have to be kept.
        case Kind::Decimal: r.Set(i, Dec(n % 2 ? "-79228162514264337593543950335" : "0.0001")); break;
        // One end has seven fractional digits and a negative offset, the other is the first
        // instant of year 1 in UTC, so fraction, offset and the Z form are all exercised.
        case Kind::DateTime: r.Set(i, Data(n % 2 ? "9999-12-31T23:59:59.9999999-03:00" : "0001-01-01T00:00:00Z")); break;
        // Takes the last value of the enumeration or the first, so a list that is cut short on one
        // side shows up.
        case Kind::Enum: r.Set(i, int32_t(n % 2 ? m.enumeration->values.size() - 1 : 0)); break;
        case Kind::Record: {
            auto filho = std::make_unique<Record>(*m.record);
            // Only children of the outer record are filled. At level 1 the grandchildren are still
            // created but left empty, which ends the recursion even for types that refer to
            // themselves.
            if (nivel < 1) Preenche(*filho, nivel + 1);
            r.Set(i, std::move(filho));
            break;
        }
        case Kind::RecordArray: {
            std::vector<RecordPtr> v;
            for (int k = 0; k < 2; ++k) {
                v.push_back(std::make_unique<Record>(*m.record));
                if (nivel < 1) Preenche(*v.back(), nivel + 1);
            }
            r.Set(i, std::move(v));
            break;
        }
        // The empty second item must come back as an item and not be dropped; the integer array
        // does the same with 0 and a negative number.
        case Kind::StringArray: r.Set(i, std::vector<std::string>{"a", ""}); break;
        case Kind::IntArray: r.Set(i, std::vector<int32_t>{0, -1}); break;
        // A member of a kind not handled above fails the test, so a new kind cannot slip through
        // the round trip unfilled.
        default: ADD_FAILURE() << "tipo de membro inesperado em " << r.Type().name << "." << m.name;
        }
    }
}

// Writes a record, reads it back and compares twice: by value through Equals, and by writing the
// copy again and requiring identical text, which also covers member order and which members are
// present.
void IdaEVolta(const Record& r) {
    const std::string xml = qk::soap::BuildResponse(r);
    qk::soap::SoapError erro;
    RecordPtr lido = qk::soap::ParseResponse(xml, r.Type(), qk::soap::Limits{64, 64 * 1024 * 1024}, erro);
    // A fatal assertion in a helper returns from the helper alone, so the caller's loop still goes
    // on to the next type.
    ASSERT_TRUE(lido) << r.Type().name << ": " << erro.text << " " << erro.path;
    EXPECT_TRUE(lido->Equals(r)) << r.Type().name;
    EXPECT_EQ(qk::soap::BuildResponse(*lido), xml) << r.Type().name;
}

TEST(IdaEVoltaTransporte, CadaTipoProprioVazioECheio) {
    size_t proprios = 0;
    for (const qk::soap::PortContract* p : {&PortaNFe(), &PortaCTe(), &PortaMDFe()}) {
        for (const RecordType* t : qk::soap::wcf::TypesReached(*p).records) {
            // Keeps the types whose namespace has the path used by data contracts. Reached records
            // from other namespaces are passed over and do not count towards the total.
            if (t->ns.find("/2004/07/") == std::string::npos) continue;
            // A null result means that the cargo catalogue does not list the type, so it is taken
            // as belonging to these three ports.
            const bool proprio = qk::services::cargo::TipoDe(*t) == nullptr;
            if (!proprio) continue;
            SCOPED_TRACE(t->name);
            ++proprios;
            // The empty record comes first: with nothing assigned, the trip must not make any
            // member appear.
            Record vazio(*t);
            IdaEVolta(vazio);
            Record cheio(*t);
            Preenche(cheio, 0);
            IdaEVolta(cheio);
        }
    }
    // 14 + 36 + 10 own types, with the cargo contract's reply wrappers that they reach.
    EXPECT_GE(proprios, 60u);
}

// A paged MDF-e reply goes out and comes back whole: page, manifests, their
// key and protocol lists, the authorization date and the issuing carrier.
TEST(IdaEVoltaTransporte, RespostaPaginadaDoMDFe) {
    Record r(RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU);
    auto pagina = std::make_unique<Record>(PaginacaoOfMDFeUBGeyIFJ);
    auto itens = Varios(MDFe, 2);
    itens[0]->Set("Chave", std::string("35240112345678000190580010000000011000000010"));
    itens[0]->Set("ChavesDeCTe", std::vector<std::string>{"3524A", "3524B"});
    itens[0]->Set("ProtocolosDeCTe", std::vector<int32_t>{7, 8, 9});
    itens[0]->Set("DataAutorizacao", Data("2024-01-31T12:00:00-03:00"));
    itens[0]->Set("StatusMDFe", int32_t{4});
    auto empresa = std::make_unique<Record>(qk::services::cargo::Embarcador_Pessoas_Empresa);
    empresa->Set("CNPJ", std::string("12345678000190"));
    itens[0]->Set("TransportadoraEmitente", std::move(empresa));
    // Number 0 is assigned on purpose, while the rest of this manifest stays unset, to see that
    // both states survive in a nested array item.
    itens[1]->Set("Numero", int32_t{0});
    pagina->Set("Itens", std::move(itens));
    pagina->Set("NumeroTotalDeRegistro", int32_t{2});
    r.Set("Objeto", std::move(pagina));
    r.Set("Status", true);
    r.Set("DataRetorno", std::string("31/01/2024 12:00:00"));
    IdaEVolta(r);
    // IdaEVolta compares records and texts only with each other, so the document is built again
    // here to look at names and namespaces in it.
    const std::string xml = qk::soap::BuildResponse(r);
    // Items named after their type, in the array type's namespace; integers and texts in the arrays namespace.
    EXPECT_NE(xml.find("MDFe>"), std::string::npos);
    EXPECT_NE(xml.find(DataContract("Dominio.ObjetosDeValor.WebService.MDFe")), std::string::npos);
    EXPECT_NE(xml.find(qk::services::cargo::NamespacesCarregados().arrays), std::string::npos);
    // Position 4, assigned to StatusMDFe above, has to appear as its name.
    EXPECT_NE(xml.find(">Autorizado<"), std::string::npos);
    qk::soap::SoapError erro;
    RecordPtr lido = qk::soap::ParseResponse(xml, r.Type(), qk::soap::Limits{}, erro);
    ASSERT_TRUE(lido) << erro.text;
    const Record* p = lido->Child("Objeto");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->IntValue("NumeroTotalDeRegistro"), 2);
    // A reference into the record owned by lido, valid while lido lives; nothing is copied.
    const auto& mdfes = std::get<std::vector<RecordPtr>>(p->Get("Itens"));
    ASSERT_EQ(mdfes.size(), 2u);
    EXPECT_EQ(&mdfes[0]->Type(), &MDFe);
    EXPECT_EQ(std::get<std::vector<int32_t>>(mdfes[0]->Get("ProtocolosDeCTe")), (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(mdfes[0]->Child("TransportadoraEmitente")->Text("CNPJ"), "12345678000190");
    // The assigned 0 comes back as present and the never assigned key does not, so the reader
    // invents neither.
    EXPECT_TRUE(mdfes[1]->Present("Numero"));
    EXPECT_FALSE(mdfes[1]->Present("Chave"));
}

} // namespace
} // namespace qk::services::transport
