// What the writer must keep for a reader: carriage returns in text, and the
// namespace of an array element that stands inside another array's items.
#include <gtest/gtest.h>

#include "platform/soap/wire.h"

namespace qk::soap {
namespace {

const RecordType kFolha{"urn:folha", "Folha", {{"Nome", Kind::String, kOptional | kNillable}}};
const RecordType kGalho{"urn:galho", "Galho", {
    {"Folhas", Kind::RecordArray, kOptional | kNillable, &kFolha, nullptr, "Folha", "urn:folha"}}};
const RecordType kArvore{"urn:arvore", "Arvore", {
    {"Galhos", Kind::RecordArray, kOptional | kNillable, &kGalho, nullptr, "Galho", "urn:galho"},
    {"Nota", Kind::String, kOptional | kNillable}}};

RecordPtr IdaEVolta(const Record& r, std::string& xml) {
    xml = BuildResponse(r);
    SoapError erro;
    RecordPtr lido = ParseResponse(xml, r.Type(), Limits{}, erro);
    EXPECT_FALSE(erro) << erro.text << " " << erro.path;
    return lido;
}

TEST(WireTextAndPrefixes, CarriageReturnsComeBack) {
    const std::string textos[] = {"a\r\nb", "\r", "fim\r", "\r\r\n\n", "sem quebra"};
    for (const std::string& t : textos) {
        Record r(kArvore);
        r.Set("Nota", t);
        std::string xml;
        RecordPtr lido = IdaEVolta(r, xml);
        ASSERT_TRUE(lido);
        EXPECT_EQ(lido->Text("Nota"), t) << xml;
    }
}

TEST(WireTextAndPrefixes, ArrayInsideArrayItemsKeepsItsNamespace) {
    Record arvore(kArvore);
    std::vector<RecordPtr> galhos;
    for (int g = 0; g < 2; ++g) {
        auto galho = std::make_unique<Record>(kGalho);
        std::vector<RecordPtr> folhas;
        for (int f = 0; f <= g; ++f) {
            folhas.push_back(std::make_unique<Record>(kFolha));
            folhas.back()->Set("Nome", "folha " + std::to_string(g) + "." + std::to_string(f));
        }
        galho->Set("Folhas", std::move(folhas));
        galhos.push_back(std::move(galho));
    }
    arvore.Set("Galhos", std::move(galhos));

    std::string xml;
    RecordPtr lido = IdaEVolta(arvore, xml);
    ASSERT_TRUE(lido);
    EXPECT_TRUE(lido->Equals(arvore)) << xml;
    const auto& lidos = std::get<std::vector<RecordPtr>>(lido->Get("Galhos"));
    ASSERT_EQ(lidos.size(), 2u);
    EXPECT_EQ(std::get<std::vector<RecordPtr>>(lidos[1]->Get("Folhas")).size(), 2u) << xml;
}

} // namespace
} // namespace qk::soap
