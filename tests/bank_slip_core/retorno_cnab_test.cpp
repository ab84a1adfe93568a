// Recognising a return file by its first line: layout, return mark and bank.
#include <gtest/gtest.h>

#include <string>
#include "bank_slip/core/retorno_cnab.h"

using namespace qk::bank_slip;

namespace {

// A line of `n` characters: `preenchimento` everywhere, with `texto` placed at position `p` (1-based).
std::string Linha(size_t n, size_t p, const std::string& texto, char preenchimento = ' ') {
    std::string l(n, preenchimento);
    l.replace(p - 1, texto.size(), texto);
    return l;
}

TEST(ReconhecerRetorno, PeloTamanhoPelaMarcaEPeloBanco) {
    std::string cnab240 = Linha(240, 143, "2");
    cnab240.replace(0, 3, "104");
    std::string cnab400 = Linha(400, 1, "02RETORNO01COBRANCA");
    cnab400.replace(76, 3, "341");
    // A remittance header: "1" at 143, "01REMESSA01..." at 1.
    std::string remessa240 = Linha(240, 143, "1");
    remessa240.replace(0, 3, "104");
    std::string remessa400 = Linha(400, 1, "01REMESSA01COBRANCA");
    remessa400.replace(76, 3, "104");
    // "Ç" is one character of two bytes: the line still has 240 characters, the mark stays at 143.
    std::string acentuada = "Ç" + Linha(239, 142, "2");
    acentuada.replace(2, 2, "04");   // "Ç04"

    struct Caso {
        const char* porque;
        std::string linha;
        TLayoutArquivo layout;
        size_t tamanho;
        bool marca;
        const char* banco;
    };
    const Caso casos[] = {
        {"CNAB 240 return header: bank at 1-3", cnab240, laCNAB240, 240, true, "104"},
        {"CNAB 400 return header: bank at 77-79", cnab400, laCNAB400, 400, true, "341"},
        {"CNAB 240 remittance header: no return mark", remessa240, laCNAB240, 240, false, "104"},
        {"CNAB 400 remittance header: no return mark", remessa400, laCNAB400, 400, false, "104"},
        {"characters, not bytes, are counted", acentuada, laCNAB240, 240, true, "Ç04"},
        {"a character short of 240", Linha(239, 143, "2"), laOutro, 239, false, ""},
        {"a character beyond 400", Linha(401, 1, "02RETORNO01COBRANCA"), laOutro, 401, false, ""},
        {"an empty line", "", laOutro, 0, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porque);
        const CabecalhoRetorno r = ReconhecerRetorno(c.linha);
        EXPECT_EQ(r.layout, c.layout);
        EXPECT_EQ(r.tamanho, c.tamanho);
        EXPECT_EQ(r.marca, c.marca);
        EXPECT_EQ(r.banco, c.banco);
    }
}

// The marks alone look at their positions whatever the line's length.
TEST(ReconhecerRetorno, MarcasEmLinhasDeQualquerTamanho) {
    EXPECT_TRUE(MarcaRetorno400("02RETORNO01COBRANCA"));
    EXPECT_TRUE(MarcaRetorno400(Linha(240, 1, "02RETORNO01COBRANCA")));
    EXPECT_FALSE(MarcaRetorno400("02RETORNO01COBRANC"));
    EXPECT_FALSE(MarcaRetorno400(Linha(400, 1, "01REMESSA01COBRANCA")));
    EXPECT_TRUE(MarcaRetorno240(Linha(143, 143, "2")));
    EXPECT_TRUE(MarcaRetorno240(Linha(400, 143, "2")));
    EXPECT_FALSE(MarcaRetorno240(Linha(142, 142, "2")));
    EXPECT_FALSE(MarcaRetorno240(Linha(240, 143, "1")));
}

} // namespace
