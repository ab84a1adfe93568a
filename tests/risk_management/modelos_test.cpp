// The request and reply models written and read back: every model empty and
// filled, and the cases the contract singles out (zero and empty values that
// are still written, inheritance, recursion, 64-bit and double precision,
// the namespaces of inherited members, the order of destruction).
#include <gtest/gtest.h>

#include <QXmlStreamWriter>

#include "services/risk_management/modelos.h"
#include "tests/support/soap_exemplos.h"

namespace qk::services::risk_management {
namespace {

using qk::soap::Record;
using qk::soap::RecordPtr;
using qk::soap::RecordType;
using qk::soap::SoapError;

// The members of a record as written inside its element.
std::string Membros(const Record& r) {
    QString out;
    QXmlStreamWriter w(&out);
    w.writeStartElement("W");
    w.writeDefaultNamespace(QString::fromStdString(r.Type().ns));
    w.writeStartElement(QString::fromStdString(r.Type().ns), "R");
    auto e = qk::soap::WriteMembers(w, r, r.Type().name);
    EXPECT_FALSE(e) << (e ? e->text : "");
    w.writeEndElement();
    w.writeEndElement();
    return out.toStdString();
}

RecordPtr Le(const std::string& corpo, const RecordType& tipo, SoapError& err) {
    std::string xml = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + corpo +
                      "</s:Body></s:Envelope>";
    return qk::soap::ParseResponse(xml, tipo, {}, err);
}

TEST(ModelosRisco, CadaModeloVazioEPreenchidoIdaEVolta) {
    for (const RecordType* t : Modelos()) {
        Record vazio(*t);
        qk::testing::VerificaIdaEVolta(vazio, t->name + " vazio");
        Record cheio(*t);
        qk::testing::Preenche(cheio, 2);
        qk::testing::VerificaIdaEVolta(cheio, t->name + " preenchido");
    }
}

TEST(ModelosRisco, ZeroEVazioAtribuidosSaoEscritos) {
    Record smp(SMPModeloIntegracao);
    const std::string w = "<W xmlns=\"" + smp.Type().ns + "\">";
    EXPECT_EQ(Membros(smp), w + "<R/></W>");
    smp.Set("AnoSMP", int16_t{0});
    EXPECT_EQ(Membros(smp), w + "<R><AnoSMP>0</AnoSMP></R></W>");
    smp.Set("Observacao", std::string());
    EXPECT_TRUE(smp.Present("Observacao"));
    EXPECT_EQ(Membros(smp), w + "<R><AnoSMP>0</AnoSMP><Observacao></Observacao></R></W>");
}

TEST(ModelosRisco, PontoReprogramadoEscreveOsDaBaseDepoisOProprio) {
    Record p(SMPPontoReprogramacaoModeloIntegracao);
    p.Set("StatusPonto", int32_t{3});
    p.Set("TempoPermanencia", int32_t{45});
    p.Set("Apelido", std::string("CD Sul"));
    std::string xml = Membros(p);
    size_t apelido = xml.find("<Apelido>CD Sul</Apelido>");
    size_t tempo = xml.find("<TempoPermanencia>45</TempoPermanencia>");
    size_t status = xml.find("<StatusPonto>3</StatusPonto>");
    ASSERT_NE(status, std::string::npos) << xml;
    EXPECT_LT(apelido, tempo);
    EXPECT_LT(tempo, status);
}

TEST(ModelosRisco, IdentificadorDe64BitsEDoublesInteiros) {
    struct Caso { int64_t id; double latitude; };
    for (const Caso& c : {Caso{9223372036854775807LL, -29.999999999999996}, Caso{-9223372036854775807LL - 1, 0.1 + 0.2},
                          Caso{4294967296LL, 1e-300}}) {
        Record smp(SMPModeloIntegracao);
        smp.Set("IdSMP", c.id);
        std::vector<RecordPtr> pontos;
        pontos.push_back(std::make_unique<Record>(SMPPontoModeloIntegracao));
        std::vector<RecordPtr> coordenadas;
        coordenadas.push_back(std::make_unique<Record>(Coordenada));
        coordenadas[0]->Set("Latitude", c.latitude);
        coordenadas[0]->Set("Longitude", -c.latitude);
        pontos[0]->Set("Coordenadas", std::move(coordenadas));
        smp.Set("Pontos", std::move(pontos));
        std::string xml;
        ASSERT_FALSE(qk::soap::BuildRequest(smp, xml));
        SoapError err;
        RecordPtr lido = qk::soap::ParseResponse(xml, SMPModeloIntegracao, {}, err);
        ASSERT_TRUE(lido) << err.text;
        EXPECT_EQ(std::get<int64_t>(lido->Get("IdSMP")), c.id);
        auto& ps = std::get<std::vector<RecordPtr>>(lido->Get("Pontos"));
        auto& cs = std::get<std::vector<RecordPtr>>(ps.at(0)->Get("Coordenadas"));
        EXPECT_EQ(std::get<double>(cs.at(0)->Get("Latitude")), c.latitude);
        EXPECT_EQ(std::get<double>(cs.at(0)->Get("Longitude")), -c.latitude);
    }
}

std::vector<std::string>* g_destruidos = nullptr;
void Anota(const Record& r) {
    if (!g_destruidos) return;
    std::string nome = r.Type().name;
    if (r.Type().Find("Documento") >= 0) nome += ":" + r.Text("Documento");
    g_destruidos->push_back(nome);
}

struct Observador {
    std::vector<std::string> ordem;
    Observador() { g_destruidos = &ordem; qk::soap::SetDestroyObserver(Anota); }
    ~Observador() { qk::soap::SetDestroyObserver(nullptr); g_destruidos = nullptr; }
};

RecordPtr Documento(const std::string& nome, std::vector<RecordPtr> filhos) {
    auto d = std::make_unique<Record>(SMPPontoDocumentoSMPModeloIntegracao);
    d->Set("Documento", nome);
    if (!filhos.empty()) d->Set("ListDocumentoSMP", std::move(filhos));
    return d;
}

TEST(ModelosRisco, ArvoreDeDocumentosEscritaLidaELiberadaEmProfundidade) {
    std::vector<RecordPtr> netos;
    netos.push_back(Documento("1.1.1", {}));
    std::vector<RecordPtr> filhos;
    filhos.push_back(Documento("1.1", std::move(netos)));
    filhos.push_back(Documento("1.2", {}));
    RecordPtr raiz = Documento("1", std::move(filhos));
    std::string xml;
    ASSERT_FALSE(qk::soap::BuildRequest(*raiz, xml));
    const std::string item = "SMPPontoDocumentoSMPModeloIntegracao";
    EXPECT_NE(xml.find("<Documento>1</Documento><ListDocumentoSMP><" + item + "><Documento>1.1</Documento><ListDocumentoSMP><" +
                       item + "><Documento>1.1.1</Documento></" + item + "></ListDocumentoSMP></" + item + "><" + item +
                       "><Documento>1.2</Documento></" + item + "></ListDocumentoSMP>"),
              std::string::npos) << xml;
    SoapError err;
    RecordPtr lido = qk::soap::ParseResponse(xml, SMPPontoDocumentoSMPModeloIntegracao, {}, err);
    ASSERT_TRUE(lido) << err.text;
    EXPECT_TRUE(lido->Equals(*raiz));
    Observador obs;
    raiz.reset();
    EXPECT_EQ(obs.ordem, (std::vector<std::string>{
                             "SMPPontoDocumentoSMPModeloIntegracao:1", "SMPPontoDocumentoSMPModeloIntegracao:1.1",
                             "SMPPontoDocumentoSMPModeloIntegracao:1.1.1", "SMPPontoDocumentoSMPModeloIntegracao:1.2"}));
}

TEST(ModelosRisco, LiberarUmaSMPLiberaTudoQueElaTem) {
    Record* smp = new Record(SMPModeloIntegracao);
    qk::testing::Preenche(*smp, 2);
    Observador obs;
    delete smp;
    // The request first, then array by array in declaration order (drivers,
    // stops with their cargo, coordinates and documents, trackers, vehicles
    // with their trackers); each item is freed before the next one.
    std::vector<std::string> esperado = {
        "SMPModeloIntegracao", "MotoristaModeloIntegracao", "MotoristaModeloIntegracao",
        "SMPPontoModeloIntegracao", "SMPPontoCargaModeloIntegracao", "SMPPontoCargaModeloIntegracao", "Coordenada",
        "Coordenada", "SMPPontoDocumentoSMPModeloIntegracao:Descri\xC3\xA7\xC3\xA3o & <fim> Documento",
        "SMPPontoDocumentoSMPModeloIntegracao:", "SMPPontoModeloIntegracao", "RastreadorModeloIntegracao",
        "RastreadorModeloIntegracao", "VeiculoModeloIntegracao", "RastreadorModeloIntegracao",
        "RastreadorModeloIntegracao", "VeiculoModeloIntegracao"};
    EXPECT_EQ(obs.ordem, esperado);
}

TEST(ModelosRisco, RespostaComMembrosHerdadosEmOutroNamespace) {
    const std::string retorno = DataContract("ApisulLog.Modelo.Retorno");
    const std::string proprio = DataContract("ApisulLog.Integracao.Modelo.Retorno");
    Record r(RetornoInsereSMP);
    r.Set("TransacaoOk", true);
    r.Set("IdSMP", int64_t{7});
    r.Set("MensagensAviso", std::vector<RecordPtr>{});
    std::string xml;
    ASSERT_FALSE(qk::soap::BuildRequest(r, xml));
    EXPECT_NE(xml.find("<RetornoInsereSMP xmlns:b1=\"" + retorno + "\"><b1:TransacaoOk>true</b1:TransacaoOk>"
                       "<b1:MensagensAviso/><IdSMP>7</IdSMP></RetornoInsereSMP>"),
              std::string::npos) << xml;
    // Read with the peers' prefixes; an own member in the base's namespace names no member.
    SoapError err;
    RecordPtr lido = Le("<RetornoInserePreSMP xmlns=\"" + DataContract("ApisulLog.Negocio.Integracao.Modelo.Retorno") +
                            "\" xmlns:a=\"" + retorno + "\"><a:MensagensErro><a:RetornoMensagem><a:Codigo>12</a:Codigo>"
                            "<a:Mensagem>Placa inv\xC3\xA1lida</a:Mensagem></a:RetornoMensagem></a:MensagensErro>"
                            "<a:TransacaoOk>false</a:TransacaoOk><AnoSMP>2026</AnoSMP><a:NumeroSMP>9</a:NumeroSMP>"
                            "</RetornoInserePreSMP>",
                        RetornoInserePreSMP, err);
    ASSERT_TRUE(lido) << err.text;
    EXPECT_TRUE(lido->Present("TransacaoOk"));
    EXPECT_FALSE(std::get<bool>(lido->Get("TransacaoOk")));
    EXPECT_TRUE(lido->Present("MensagensErro"));
    auto& erros = std::get<std::vector<RecordPtr>>(lido->Get("MensagensErro"));
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0]->IntValue("Codigo"), 12);
    EXPECT_EQ(erros[0]->Text("Mensagem"), "Placa inv\xC3\xA1lida");
    EXPECT_FALSE(lido->Present("MensagensAviso"));
    EXPECT_FALSE(lido->Present("MensagensSucesso"));
    EXPECT_EQ(std::get<int16_t>(lido->Get("AnoSMP")), 2026);
    EXPECT_FALSE(lido->Present("NumeroSMP"));
}

TEST(ModelosRisco, RespostaSemTransacaoOkESemSMP) {
    SoapError err;
    RecordPtr r = Le("<RetornoBuscaSMP xmlns=\"" + DataContract("ApisulLog.Integracao.Modelo.Retorno") + "\"/>",
                     RetornoBuscaSMP, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_FALSE(r->Present("TransacaoOk"));
    EXPECT_FALSE(std::get<bool>(r->Get("TransacaoOk")));
    EXPECT_FALSE(r->Present("SMP"));
    EXPECT_EQ(r->Child("SMP"), nullptr);
    // Cancel and finish replies carry no warning or success lists.
    EXPECT_LT(qk::soap::LayoutOf(RetornoCancelaSMP).Find("MensagensAviso"), 0);
    EXPECT_LT(qk::soap::LayoutOf(RetornoFinalizaSMP).Find("MensagensSucesso"), 0);
    EXPECT_GE(qk::soap::LayoutOf(RetornoInsereSMP).Find("MensagensSucesso"), 0);
}

} // namespace
} // namespace qk::services::risk_management
