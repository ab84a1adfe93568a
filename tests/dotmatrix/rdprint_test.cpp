/*
 * Follows a report from the TRDprint calls that place texts, through the Report they build, to the
 * ESC/P bytes, the capture text or the PDF made from it. Most component tests use Printer, which
 * collects finished reports in a Capture and error messages in a list, so no device is needed. A
 * report reaches the Capture at Close(), so its contents are checked after that call. The encoder
 * tests start from hand-made reports, or print to an ordinary file named as the port.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/core/errors.h"
#include "platform/core/text_lines.h"
#include "platform/dotmatrix/rdprint.h"
#include "platform/dotmatrix/outputs.h"

using namespace qk::dotmatrix;

namespace {

// The component points at `cap` and its error handler holds `this`, so a Printer must stay where
// it was built: a copy would still deliver to the first one.
struct Printer {
    TRDprint rd;
    Capture cap;
    std::vector<std::string> erros;
    Printer(int columns, int lines) {
        rd.Columns = columns;
        rd.Lines = lines;
        rd.FixedOutput = &cap;
        rd.OnError = [this](const std::string& m) { erros.push_back(m); };
    }
};

// Takes numbers because the sequences contain zero bytes, which would end a C string literal
// early.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += char(c);
    return s;
}

} // namespace

// The refused second Open() must leave the first report open, not reset it.
TEST(RDprint, OpeningTwiceFailsAndPlacingNeedsAnOpenReport) {
    Printer i(80, 66);
    EXPECT_THROW(i.rd.TextAt(1, 1, "x"), qk::Exception);
    i.rd.Open();
    try {
        i.rd.Open();
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_EQ(e.Message(), "O relatório já está aberto.");
    }
    EXPECT_TRUE(i.rd.IsOpen());
}

// The column limit is the configured 10, but lines are accepted up to 999 although the form has 5.
// A bad position does not throw: it is listed in `dropped` and reported once through OnError.
TEST(RDprint, PositionsOutsideThePageAreDroppedAndReported) {
    struct Caso { int line, column; bool fica; };
    const Caso casos[] = {{1, 1, true}, {999, 10, true}, {0, 1, false}, {1000, 1, false},
                          {5, 0, false}, {5, 10, true}, {5, 11, false}};
    for (const Caso& c : casos) {
        Printer i(10, 5);
        i.rd.Open();
        i.rd.TextAt(c.line, c.column, "Z");
        i.rd.Close();
        ASSERT_EQ(i.cap.reports.size(), 1u);
        EXPECT_EQ(i.cap.reports[0].pages[0].texts.size(), c.fica ? 1u : 0u) << c.line << "," << c.column;
        EXPECT_EQ(i.cap.reports[0].dropped.size(), c.fica ? 0u : 1u) << c.line << "," << c.column;
        EXPECT_EQ(i.erros.size(), c.fica ? 0u : 1u);
    }
}

// The width is fixed at Open(): raising Columns to 100 afterwards does not help, and column 50 is
// still judged against 10.
TEST(RDprint, ColumnsAreThoseOfTheReportWhenOpened) {
    Printer i(10, 5);
    i.rd.Open();
    i.rd.Columns = 100;
    i.rd.TextAt(1, 50, "Z");
    i.rd.Close();
    EXPECT_EQ(i.cap.reports[0].dropped.size(), 1u);
}

TEST(RDprint, EmptyTextPlacesNothing) {
    Printer i(10, 5);
    i.rd.Open();
    i.rd.TextAt(1, 1, "");
    i.rd.Close();
    EXPECT_TRUE(i.cap.reports[0].pages[0].texts.empty());
    EXPECT_TRUE(i.erros.empty());
}

// After Abort() nothing is delivered, and the next report must not inherit the text "perdido".
TEST(RDprint, AbortDropsTheReportAndTheNextPrintWorks) {
    Printer i(10, 5);
    i.rd.Open();
    i.rd.TextAt(1, 1, "perdido");
    i.rd.Abort();
    EXPECT_FALSE(i.rd.IsOpen());
    EXPECT_TRUE(i.cap.reports.empty());
    i.rd.Open();
    i.rd.TextAt(2, 1, "novo");
    i.rd.Close();
    ASSERT_EQ(i.cap.reports.size(), 1u);
    ASSERT_EQ(i.cap.reports[0].pages[0].texts.size(), 1u);
    EXPECT_EQ(i.cap.reports[0].pages[0].texts[0].text, "novo");
}

// Close() removes the page that NewPage() started and nothing filled. A report without any text
// still keeps its first page, as the positions test relies on.
TEST(RDprint, NewPageBeforeCloseLeavesNoEmptyLastPage) {
    Printer i(10, 5);
    i.rd.Open();
    i.rd.TextAt(1, 1, "a");
    i.rd.NewPage();
    i.rd.Close();
    EXPECT_EQ(i.cap.reports[0].pages.size(), 1u);
}

TEST(RDprint, CaptureIsTheGridOperationsAndDroppedTexts) {
    Printer i(10, 3);
    i.rd.Open();
    i.rd.TextAt(1, 1, "AB");
    // Starts in column 9 of 10, so the grid shows only "XY" while the operations section keeps the
    // full "XYZ". The text at column 12 starts outside the page and appears only among the dropped
    // ones.
    i.rd.TextAt(2, 9, "XYZ");
    i.rd.TextAtWith(3, 3, "ção", kExpanded);
    i.rd.TextAt(3, 12, "fora");
    i.rd.Close();
    EXPECT_EQ(CaptureText(i.cap.reports[0]),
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

// The handler reads `resposta` by reference, so one handler gives both answers. SetupCount()
// includes the cancelled call.
TEST(RDprint, SetupDialogIsTheComponentsAndReturnsTheUsersAnswer) {
    Printer i(10, 3);
    bool resposta = false;
    i.rd.SetupDialog = [&](TRDprint&) { return resposta; };
    EXPECT_FALSE(i.rd.Setup());
    resposta = true;
    EXPECT_TRUE(i.rd.Setup());
    EXPECT_EQ(i.rd.SetupCount(), 2);
}

TEST(RDprint, PreviewTakesTheReportInsteadOfThePrinter) {
    TRDprint rd;
    rd.Preview = true;
    rd.UsePrintManager = true;
    int seen = 0;
    // Adding up the pages also catches a second call: showing this one-page report twice would
    // give 2.
    rd.PreviewWindow = [&](const Report& r) { seen += int(r.pages.size()); };
    rd.Open();
    rd.TextAt(1, 1, "x");
    rd.Close();
    EXPECT_EQ(seen, 1);
}

// ESC/P: reset, line spacing, page length, code page 850, default pitch; texts
// at absolute positions (1/60 inch) with their attribute codes.
TEST(EscP, SmallPagesEncodeAsByHand) {
    struct Caso {
        const char* nome;
        TLpp lpp;
        TPitch pitch;
        int lines;
        Text text;
        std::string esperado;
    };
    // Two commands: the first assigns code page 850 to character table 1, the second selects that
    // table.
    const std::string cp850 = Bytes({0x1B, '(', 't', 3, 0, 1, 3, 0, 0x1B, 't', 1});
    // Positions follow the page's pitch, not the text's: (column - 1) * 60 / cpi. Column 3 at 20
    // cpi gives 6, column 11 at 10 cpi gives 60, and column 18 at 17 cpi gives 60. Column 100 at
    // 12 cpi gives 495, sent low byte first as 239, 1 (1 * 256 + 239). After a text with
    // attributes, the page's pitch is restored and the attributes are switched off; on the 5 cpi
    // page the double width is switched on again instead.
    const Caso casos[] = {
        {"20 cpi, 8 lpi, expanded at column 3", TLpp::Eight, TPitch::S20cpp, 5, {1, 3, "A", kExpanded},
         Bytes({0x1B, '@', 0x1B, '0', 0x1B, 'C', 5}) + cp850 + Bytes({0x1B, 'M', 0x0F}) +
             Bytes({0x1B, '$', 6, 0, 0x1B, 'W', 1, 'A', 0x1B, 'W', 0, '\r', '\f'})},
        {"10 cpi, 6 lpi, 66 lines, 12 cpi bold at column 11 of line 2", TLpp::Six, TPitch::S10cpp, 66,
         {2, 11, "C", kComp12 | kBold},
         Bytes({0x1B, '@', 0x1B, '2', 0x1B, 'C', 66}) + cp850 + Bytes({0x1B, 'P', 0x12}) +
             Bytes({'\r', '\n', 0x1B, '$', 60, 0, 0x1B, 'M', 0x12, 0x1B, 'E', 'C', 0x1B, 'P', 0x12, 0x1B, 'F', '\r',
                    '\f'})},
        {"17 cpi page, 20 cpi underlined italic", TLpp::Six, TPitch::S17cpp, 10, {1, 18, "D", kComp20 | kUnderline | kItalic},
         Bytes({0x1B, '@', 0x1B, '2', 0x1B, 'C', 10}) + cp850 + Bytes({0x1B, 'P', 0x0F}) +
             Bytes({0x1B, '$', 60, 0, 0x1B, 'M', 0x0F, 0x1B, '4', 0x1B, '-', 1, 'D', 0x1B, 'P', 0x0F, 0x1B, '5', 0x1B,
                    '-', 0, '\r', '\f'})},
        {"5 cpi page: 10 cpi (not condensed) twice as wide, column 3 at 2/5 inch", TLpp::Six, TPitch::S05cpp, 10,
         {1, 3, "F", 0},
         Bytes({0x1B, '@', 0x1B, '2', 0x1B, 'C', 10}) + cp850 + Bytes({0x1B, 'P', 0x12, 0x1B, 'W', 1}) +
             Bytes({0x1B, '$', 24, 0, 'F', 0x1B, 'W', 1, '\r', '\f'})},
        {"12 cpi page, column 100", TLpp::Six, TPitch::S12cpp, 10, {1, 100, "E", 0},
         Bytes({0x1B, '@', 0x1B, '2', 0x1B, 'C', 10}) + cp850 + Bytes({0x1B, 'M', 0x12}) +
             Bytes({0x1B, '$', 239, 1, 'E', '\r', '\f'})},
    };
    for (const Caso& c : casos) {
        Report r;
        r.config = {160, c.lines, c.lpp, c.pitch};
        r.pages.emplace_back();
        r.pages[0].texts.push_back(c.text);
        EXPECT_EQ(EncodeEscP(r), c.esperado) << c.nome;
    }
}

TEST(EscP, PortuguesLettersGoInCodePage850) {
    EXPECT_EQ(Cp850Text("ção ÁÉÍÓÚ ãõ"), Bytes({0x87, 0xC6, 'o', ' ', 0xB5, 0x90, 0xD6, 0xE0, 0xE9, ' ', 0xC6, 0xE4}));
    // A tab becomes a space, and a character that the code page lacks becomes a single "?",
    // however many UTF-8 bytes it has.
    EXPECT_EQ(Cp850Text("a\tb€"), "a b?");
}

TEST(EscP, APortPrintToAFileEqualsItsGoldenBytes) {
    QTemporaryDir dir;
    TRDprint rd;
    rd.Columns = 40;
    rd.Lines = 5;
    rd.LinesPerInch = TLpp::Eight;
    rd.DefaultPitch = TPitch::S20cpp;
    rd.UsePrintManager = false;
    rd.Port = dir.filePath("lpt1").toStdString();
    rd.Open();
    rd.TextAt(1, 3, "A");
    rd.TextAtWith(2, 1, "B", kBold | kExpanded);
    rd.NewPage();
    rd.TextAt(4, 2, "ção");
    rd.Close();
    // The expected bytes come from a stored file, so a deliberate change to the encoding needs
    // that file renewed as well.
    EXPECT_EQ(qk::ReadFileBytes(rd.Port), qk::ReadFileBytes(QK_DOTMATRIX_GOLDEN "/porta_pequena.bin"));
}

// A port that takes no bytes (a full device, a missing folder) is an error
// the caller sees, never a print reported done.
TEST(EscP, APortThatCannotBeWrittenIsAnError) {
    // /dev/full can be opened but fails when bytes reach it; the other path cannot be opened at
    // all.
    for (const char* port : {"/dev/full", "/pasta/que/nao/existe/lpt1"}) {
        SCOPED_TRACE(port);
        try {
            // So few bytes can sit in the buffer, and the failure may show only when it is flushed
            // or closed.
            SendToPort(std::string(2000, 'x'), port);    // a page's bytes, less than a write buffer
            ADD_FAILURE() << "no error";
        } catch (const qk::Exception& e) {
            // rfind with position 0 tests for a prefix, leaving the rest of the message free.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("Não foi possível escrever na porta da impressora ") + port, 0), 0u)
                << e.what();
        }
    }
}

TEST(Pdf, EachPageBecomesAPdfPage) {
    QTemporaryDir dir;
    Report r;
    r.config = {20, 4, TLpp::Six, TPitch::S10cpp};
    r.pages.resize(2);
    r.pages[0].texts.push_back({1, 1, "Primeira", 0});
    r.pages[1].texts.push_back({2, 3, "Segunda", 0});
    std::string path = dir.filePath("r.pdf").toStdString();
    WritePdf(r, path);
    std::string pdf = qk::ReadFileBytes(path);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // The page tree of a PDF holds its number of pages under /Count; the search works on the raw
    // bytes, so that object must be written uncompressed.
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
}
