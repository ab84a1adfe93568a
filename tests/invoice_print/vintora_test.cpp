// The Vintora form: the entry mark by the company's sales parameters, the
// payables as one text with a separator, values printed also when zero and
// the set-up dialog on every print (twice on a component's first).
#include <ostream>

#include "platform/core/format.h"
#include "tests/invoice_print/impressao_fixture.h"

namespace qk::invoice_print::testing {

using dotmatrix::Report;

namespace {

std::string Em(const Report& r, int linha, int coluna) {
    for (const dotmatrix::Text& t : r.pages.at(0).texts)
        if (t.line == linha && t.column == coluna) return t.text;
    return {};
}

constexpr const char* kVintora = "imprime_nota_entrada_vintora";

// A set-up dialog shown: pages of the open report then (2: after the page break) and the component's Tag.
struct Visto {
    int pagina, tag;
    bool operator==(const Visto&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Visto& v) {
        return o << "{pagina " << v.pagina << ", Tag " << v.tag << "}";
    }
};

} // namespace

// "XX" at (8, 119) only when the company's IMPRIME_TIPO_NOTA is 2 or 3;
// company 3 has no parameters row (counts as 0).
TEST_F(ImpressaoTest, VintoraEntryMarkFollowsTheSalesParameters) {
    struct Caso { int tipo; int nota; const char* esperado; };
    const Caso casos[] = {{0, 1002, ""}, {1, 1002, ""}, {2, 1002, "XX"}, {3, 1002, "XX"}, {4, 1002, ""}, {3, 1007, ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + " " + std::to_string(c.nota));
        Exec("UPDATE TALVO_VEN.PARAMETROS SET IMPRIME_TIPO_NOTA = " + std::to_string(c.tipo) + " WHERE CODIGO_EMPRESA = 1");
        captura_.reports.clear();
        Imprime(kVintora, c.nota);
        EXPECT_EQ(Em(captura_.reports.at(0), 8, 119), c.esperado);
    }
}

// Invoice 1001's six payables of 619,46 (due every 30 days from 01/12/2026)
// print as one text, " / " between them; an invoice without payables places
// nothing on line 24.
TEST_F(ImpressaoTest, VintoraSeparatesItsPayables) {
    Imprime(kVintora, 1001);
    const std::string texto = Em(captura_.reports.at(0), 24, 9);
    EXPECT_EQ(texto.rfind("1001-1 - 01/12/2026 - 619,46 / 1001-2 - 31/12/2026 - 619,46 / ", 0), 0u) << texto;
    Imprime(kVintora, 1002);
    EXPECT_EQ(Em(captura_.reports.at(1), 24, 9), "");
}

// The set-up dialog right after opening on every print, and again before
// closing while the component's Tag is 0: the first print through a
// component shows it twice, every later print once. Its answer is not read
// (cancelled here), and an invoice that is not found still shows the first.
TEST_F(ImpressaoTest, VintoraShowsTheSetUpOnEveryPrintAndTwiceOnTheFirst) {
    std::vector<Visto> vistos;
    rd_.SetupDialog = [&](dotmatrix::TRDprint& rd) {
        EXPECT_TRUE(rd.IsOpen());
        vistos.push_back({rd.CurrentPage(), rd.Tag});
        return false;
    };
    Imprime(kVintora, 1001);
    EXPECT_EQ(vistos, (std::vector<Visto>{{1, 0}, {2, 0}}));
    EXPECT_EQ(rd_.Tag, 1);
    Imprime(kVintora, 1002);
    EXPECT_EQ(vistos, (std::vector<Visto>{{1, 0}, {2, 0}, {1, 1}}));
    Imprime(kVintora, 999999);   // no such invoice: nothing printed
    EXPECT_EQ(vistos.size(), 4u);
    EXPECT_EQ(rd_.SetupCount(), 4);
    EXPECT_EQ(captura_.reports.size(), 2u);
    EXPECT_EQ(UsoInterno(1001), "I");
    EXPECT_EQ(UsoInterno(1002), "I");
}

// Six payables do not fit the 162 columns from column 9 to the form's edge:
// the text breaks between payables and goes on at column 9 of line 25, so
// every payable prints whole on the page.
TEST_F(ImpressaoTest, VintoraPayablesThatPassTheEdgeGoOnTheNextLine) {
    Imprime(kVintora, 1001);
    const Report& r = captura_.reports.at(0);
    EXPECT_TRUE(r.dropped.empty());
    EXPECT_EQ(Em(r, 24, 9), "1001-1 - 01/12/2026 - 619,46 / 1001-2 - 31/12/2026 - 619,46 / 1001-3 - 30/01/2027 - 619,46 / "
                            "1001-4 - 01/03/2027 - 619,46 / 1001-5 - 31/03/2027 - 619,46 /");
    EXPECT_EQ(Em(r, 25, 9), "1001-6 - 30/04/2027 - 619,46");
    for (const dotmatrix::Text& t : r.pages.at(0).texts)
        EXPECT_LE(t.column + int(Utf8Length(t.text)) - 1, r.config.columns) << t.line << "," << t.column << " " << t.text;
}

} // namespace qk::invoice_print::testing
