#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/core/errors.h"
#include "platform/core/text_lines.h"
#include "platform/dotmatrix/rdprint.h"
#include "platform/dotmatrix/saidas.h"

using namespace qk::dotmatrix;

namespace {

struct Impressora {
    TRDprint rd;
    Captura cap;
    std::vector<std::string> erros;
    Impressora(int colunas, int linhas) {
        rd.TamanhoQteColunas = colunas;
        rd.TamanhoQteLinhas = linhas;
        rd.SaidaFixa = &cap;
        rd.OnErro = [this](const std::string& m) { erros.push_back(m); };
    }
};

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += char(c);
    return s;
}

} // namespace

TEST(RDprint, OpeningTwiceFailsAndPlacingNeedsAnOpenReport) {
    Impressora i(80, 66);
    EXPECT_THROW(i.rd.Imp(1, 1, "x"), qk::Exception);
    i.rd.Abrir();
    try {
        i.rd.Abrir();
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_EQ(e.Message(), "O relatório já está aberto.");
    }
    EXPECT_TRUE(i.rd.Aberto());
}

TEST(RDprint, PositionsOutsideThePageAreDroppedAndReported) {
    struct Caso { int linha, coluna; bool fica; };
    const Caso casos[] = {{1, 1, true}, {999, 10, true}, {0, 1, false}, {1000, 1, false},
                          {5, 0, false}, {5, 10, true}, {5, 11, false}};
    for (const Caso& c : casos) {
        Impressora i(10, 5);
        i.rd.Abrir();
        i.rd.Imp(c.linha, c.coluna, "Z");
        i.rd.Fechar();
        ASSERT_EQ(i.cap.relatorios.size(), 1u);
        EXPECT_EQ(i.cap.relatorios[0].paginas[0].textos.size(), c.fica ? 1u : 0u) << c.linha << "," << c.coluna;
        EXPECT_EQ(i.cap.relatorios[0].descartados.size(), c.fica ? 0u : 1u) << c.linha << "," << c.coluna;
        EXPECT_EQ(i.erros.size(), c.fica ? 0u : 1u);
    }
}

TEST(RDprint, ColumnsAreThoseOfTheReportWhenOpened) {
    Impressora i(10, 5);
    i.rd.Abrir();
    i.rd.TamanhoQteColunas = 100;
    i.rd.Imp(1, 50, "Z");
    i.rd.Fechar();
    EXPECT_EQ(i.cap.relatorios[0].descartados.size(), 1u);
}

TEST(RDprint, EmptyTextPlacesNothing) {
    Impressora i(10, 5);
    i.rd.Abrir();
    i.rd.Imp(1, 1, "");
    i.rd.Fechar();
    EXPECT_TRUE(i.cap.relatorios[0].paginas[0].textos.empty());
    EXPECT_TRUE(i.erros.empty());
}

TEST(RDprint, AbortDropsTheReportAndTheNextPrintWorks) {
    Impressora i(10, 5);
    i.rd.Abrir();
    i.rd.Imp(1, 1, "perdido");
    i.rd.Abortar();
    EXPECT_FALSE(i.rd.Aberto());
    EXPECT_TRUE(i.cap.relatorios.empty());
    i.rd.Abrir();
    i.rd.Imp(2, 1, "novo");
    i.rd.Fechar();
    ASSERT_EQ(i.cap.relatorios.size(), 1u);
    ASSERT_EQ(i.cap.relatorios[0].paginas[0].textos.size(), 1u);
    EXPECT_EQ(i.cap.relatorios[0].paginas[0].textos[0].texto, "novo");
}

TEST(RDprint, NewPageBeforeCloseLeavesNoEmptyLastPage) {
    Impressora i(10, 5);
    i.rd.Abrir();
    i.rd.Imp(1, 1, "a");
    i.rd.Novapagina();
    i.rd.Fechar();
    EXPECT_EQ(i.cap.relatorios[0].paginas.size(), 1u);
}

TEST(RDprint, CaptureIsTheGridOperationsAndDroppedTexts) {
    Impressora i(10, 3);
    i.rd.Abrir();
    i.rd.Imp(1, 1, "AB");
    i.rd.Imp(2, 9, "XYZ");
    i.rd.ImpF(3, 3, "ção", kExpandido);
    i.rd.Imp(3, 12, "fora");
    i.rd.Fechar();
    EXPECT_EQ(TextoCaptura(i.cap.relatorios[0]),
              "colunas=10 linhas=3 lpp=6 cpi=10 paginas=1\n"
              "--- pagina 1\n"
              "001|AB\n"
              "002|        XY\n"
              "003|  ção\n"
              "--- operacoes\n"
              "p1 1,1 [0] AB\n"
              "p1 2,9 [0] XYZ\n"
              "p1 3,3 [8] ção\n"
              "--- descartados\n"
              "p1 3,12 [0] fora (Coluna 12 fora da página)\n");
}

TEST(RDprint, SetupDialogIsTheComponentsAndReturnsTheUsersAnswer) {
    Impressora i(10, 3);
    bool resposta = false;
    i.rd.DialogoSetup = [&](TRDprint&) { return resposta; };
    EXPECT_FALSE(i.rd.Setup());
    resposta = true;
    EXPECT_TRUE(i.rd.Setup());
    EXPECT_EQ(i.rd.VezesSetup(), 2);
}

TEST(RDprint, PreviewTakesTheReportInsteadOfThePrinter) {
    TRDprint rd;
    rd.Preview = true;
    rd.UsaGerenciadorImpr = true;
    int vistos = 0;
    rd.JanelaPreview = [&](const Relatorio& r) { vistos += int(r.paginas.size()); };
    rd.Abrir();
    rd.Imp(1, 1, "x");
    rd.Fechar();
    EXPECT_EQ(vistos, 1);
}

// ESC/P: reset, line spacing, page length, code page 850, default pitch; texts
// at absolute positions (1/60 inch) with their attribute codes.
TEST(EscP, SmallPagesEncodeAsByHand) {
    struct Caso {
        const char* nome;
        TLpp lpp;
        TFonte fonte;
        int linhas;
        Texto texto;
        std::string esperado;
    };
    const std::string cp850 = Bytes({0x1B, '(', 't', 3, 0, 1, 3, 0, 0x1B, 't', 1});
    const Caso casos[] = {
        {"20 cpi, 8 lpi, expanded at column 3", TLpp::Oito, TFonte::S20cpp, 5, {1, 3, "A", kExpandido},
         Bytes({0x1B, '@', 0x1B, '0', 0x1B, 'C', 5}) + cp850 + Bytes({0x1B, 'M', 0x0F}) +
             Bytes({0x1B, '$', 6, 0, 0x1B, 'W', 1, 'A', 0x1B, 'W', 0, '\r', '\f'})},
        {"10 cpi, 6 lpi, 66 lines, 12 cpi bold at column 11 of line 2", TLpp::Seis, TFonte::S10cpp, 66,
         {2, 11, "C", kComp12 | kNegrito},
         Bytes({0x1B, '@', 0x1B, '2', 0x1B, 'C', 66}) + cp850 + Bytes({0x1B, 'P', 0x12}) +
             Bytes({'\r', '\n', 0x1B, '$', 60, 0, 0x1B, 'M', 0x12, 0x1B, 'E', 'C', 0x1B, 'P', 0x12, 0x1B, 'F', '\r',
                    '\f'})},
        {"17 cpi page, 20 cpi underlined italic", TLpp::Seis, TFonte::S17cpp, 10, {1, 18, "D", kComp20 | kSublinhado | kItalico},
         Bytes({0x1B, '@', 0x1B, '2', 0x1B, 'C', 10}) + cp850 + Bytes({0x1B, 'P', 0x0F}) +
             Bytes({0x1B, '$', 60, 0, 0x1B, 'M', 0x0F, 0x1B, '4', 0x1B, '-', 1, 'D', 0x1B, 'P', 0x0F, 0x1B, '5', 0x1B,
                    '-', 0, '\r', '\f'})},
        {"5 cpi page: 10 cpi (not condensed) twice as wide, column 3 at 2/5 inch", TLpp::Seis, TFonte::S05cpp, 10,
         {1, 3, "F", 0},
         Bytes({0x1B, '@', 0x1B, '2', 0x1B, 'C', 10}) + cp850 + Bytes({0x1B, 'P', 0x12, 0x1B, 'W', 1}) +
             Bytes({0x1B, '$', 24, 0, 'F', 0x1B, 'W', 1, '\r', '\f'})},
        {"12 cpi page, column 100", TLpp::Seis, TFonte::S12cpp, 10, {1, 100, "E", 0},
         Bytes({0x1B, '@', 0x1B, '2', 0x1B, 'C', 10}) + cp850 + Bytes({0x1B, 'M', 0x12}) +
             Bytes({0x1B, '$', 239, 1, 'E', '\r', '\f'})},
    };
    for (const Caso& c : casos) {
        Relatorio r;
        r.config = {160, c.linhas, c.lpp, c.fonte};
        r.paginas.emplace_back();
        r.paginas[0].textos.push_back(c.texto);
        EXPECT_EQ(CodificaEscP(r), c.esperado) << c.nome;
    }
}

TEST(EscP, PortuguesLettersGoInCodePage850) {
    EXPECT_EQ(TextoCp850("ção ÁÉÍÓÚ ãõ"), Bytes({0x87, 0xC6, 'o', ' ', 0xB5, 0x90, 0xD6, 0xE0, 0xE9, ' ', 0xC6, 0xE4}));
    EXPECT_EQ(TextoCp850("a\tb€"), "a b?");
}

TEST(EscP, APortPrintToAFileEqualsItsGoldenBytes) {
    QTemporaryDir dir;
    TRDprint rd;
    rd.TamanhoQteColunas = 40;
    rd.TamanhoQteLinhas = 5;
    rd.TamanhoQteLPP = TLpp::Oito;
    rd.FonteTamanhoPadrao = TFonte::S20cpp;
    rd.UsaGerenciadorImpr = false;
    rd.PortaComunicacao = dir.filePath("lpt1").toStdString();
    rd.Abrir();
    rd.Imp(1, 3, "A");
    rd.ImpF(2, 1, "B", kNegrito | kExpandido);
    rd.Novapagina();
    rd.Imp(4, 2, "ção");
    rd.Fechar();
    EXPECT_EQ(qk::ReadFileBytes(rd.PortaComunicacao), qk::ReadFileBytes(QK_DOTMATRIX_GOLDEN "/porta_pequena.bin"));
}

// A port that takes no bytes (a full device, a missing folder) is an error
// the caller sees, never a print reported done.
TEST(EscP, APortThatCannotBeWrittenIsAnError) {
    for (const char* porta : {"/dev/full", "/pasta/que/nao/existe/lpt1"}) {
        SCOPED_TRACE(porta);
        try {
            EnviaPorta(std::string(2000, 'x'), porta);   // a page's bytes, less than a write buffer
            ADD_FAILURE() << "no error";
        } catch (const qk::Exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind(std::string("Não foi possível escrever na porta da impressora ") + porta, 0), 0u)
                << e.what();
        }
    }
}

TEST(Pdf, EachPageBecomesAPdfPage) {
    QTemporaryDir dir;
    Relatorio r;
    r.config = {20, 4, TLpp::Seis, TFonte::S10cpp};
    r.paginas.resize(2);
    r.paginas[0].textos.push_back({1, 1, "Primeira", 0});
    r.paginas[1].textos.push_back({2, 3, "Segunda", 0});
    std::string caminho = dir.filePath("r.pdf").toStdString();
    EscrevePdf(r, caminho);
    std::string pdf = qk::ReadFileBytes(caminho);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
}
