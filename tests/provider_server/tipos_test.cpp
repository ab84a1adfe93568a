// NFeStruct and CepStruct written as a server writes them (SOAP-encoded
// arrays of structs) and read back: empty and filled, every member always
// written, each record type in its own namespace.
#include <gtest/gtest.h>

#include "platform/soap/encoded.h"
#include "services/provider_server/contrato.h"

namespace qk::services::provider_server {
namespace {

using qk::soap::Record;
using qk::soap::RecordPtr;

size_t Conta(const std::string& texto, const std::string& trecho) {
    size_t n = 0;
    for (size_t at = texto.find(trecho); at != std::string::npos; at = texto.find(trecho, at + 1)) ++n;
    return n;
}

RecordPtr NotaPreenchida() {
    auto r = std::make_unique<Record>(NFeStruct());
    const char* textos[] = {"chave", "situacao", "serie", "dtautorizacao", "dtemissao", "dtcancelamento",
                            "docdestinatario", "nomedestinatario", "cnpj", "xmldestinatario", "email"};
    for (const char* m : textos) r->Set(m, std::string(m) + " ção <&>");
    r->Set("nnf", int32_t{2147483647});
    r->Set("codnf", int32_t{-2147483647 - 1});
    r->Set("eventos", int32_t{3});
    return r;
}

RecordPtr EnderecoPreenchido() {
    auto r = std::make_unique<Record>(CepStruct());
    r->Set("cod_munic", std::string("3550308"));
    r->Set("cep", std::string("01001-000"));
    r->Set("endereco", std::string("Praça da Sé"));
    r->Set("uf", std::string("SP"));
    r->Set("nome_munic", std::string("São Paulo"));
    r->Set("bairro", std::string("Sé"));
    return r;
}

struct Caso {
    const char* nome;
    const qk::soap::PortContract* contrato;
    const char* operacao;
    std::function<RecordPtr()> item;
    size_t membros;
    const char* nsDoTipo;
};

TEST(TiposProvedor, IdaEVoltaVaziosEPreenchidos) {
    const Caso casos[] = {
        {"NFeStruct vazio", &ContratoIKVB(), "ConsultaNotasDestinadas",
         [] { return std::make_unique<Record>(NFeStruct()); }, 14, "urn:U_KVB"},
        {"NFeStruct preenchido", &ContratoIKVB(), "ConsultaNotasDestinadas", NotaPreenchida, 14, "urn:U_KVB"},
        {"CepStruct vazio", &ContratoIKVBCep(), "ConsultaCep", [] { return std::make_unique<Record>(CepStruct()); }, 6,
         "urn:ActionWebService"},
        {"CepStruct preenchido", &ContratoIKVBCep(), "ConsultaCep", EnderecoPreenchido, 6, "urn:ActionWebService"},
    };
    for (const Caso& c : casos) {
        Record resposta(*c.contrato->Response(c.operacao));
        std::vector<RecordPtr> itens;
        itens.push_back(c.item());
        resposta.Set("return", std::move(itens));
        std::string xml;
        ASSERT_FALSE(qk::soap::BuildRpcMessage(resposta, xml)) << c.nome;
        // Every member written, each with its type; the struct in its own namespace, not the port type's.
        EXPECT_EQ(Conta(xml, "xsi:type=\"xsd:"), c.membros) << c.nome << "\n" << xml;
        EXPECT_NE(xml.find("=\"" + std::string(c.nsDoTipo) + "\""), std::string::npos) << xml;
        qk::soap::SoapError err;
        RecordPtr lido = qk::soap::ParseRpcResponse(xml, resposta.Type(), {}, err);
        ASSERT_TRUE(lido) << c.nome << ": " << err.text;
        EXPECT_TRUE(lido->Equals(resposta)) << c.nome << "\n" << xml;
    }
    // No items at all: an empty array, read back empty.
    Record vazia(*ContratoIKVBCep().Response("ConsultaEndereco"));
    std::string xml;
    ASSERT_FALSE(qk::soap::BuildRpcMessage(vazia, xml));
    EXPECT_NE(xml.find("[0]"), std::string::npos) << xml;
    qk::soap::SoapError err;
    RecordPtr lido = qk::soap::ParseRpcResponse(xml, vazia.Type(), {}, err);
    ASSERT_TRUE(lido) << err.text;
    EXPECT_TRUE(lido->Equals(vazia));
}

// The provider calls' dynamically typed values, in both directions.
TEST(TiposProvedor, ValoresDinamicosIdaEVolta) {
    using qk::soap::Variant;
    Record resposta(*ContratoIKVB().Response("AS_GetRecords"));
    resposta.Set("return", Variant::Of(Variant::Items{Variant::Of(std::string("a")), Variant::Of(int32_t{-3}),
                                                      Variant(), Variant::Of(Variant::Items{})}));
    resposta.Set("Params", Variant());
    resposta.Set("OwnerData", Variant::Of(qk::soap::Bytes{0, 1, 254}));
    resposta.Set("RecsOut", int32_t{-1});
    std::string xml;
    ASSERT_FALSE(qk::soap::BuildRpcMessage(resposta, xml));
    qk::soap::SoapError err;
    RecordPtr lido = qk::soap::ParseRpcResponse(xml, resposta.Type(), {}, err);
    ASSERT_TRUE(lido) << err.text;
    EXPECT_TRUE(lido->Equals(resposta)) << xml;
}

} // namespace
} // namespace qk::services::provider_server
