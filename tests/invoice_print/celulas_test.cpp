// Cells of the printed forms worked out by hand from the layouts' field
// tables and the demo invoices, independent of the golden files.
#include "tests/invoice_print/impressao_fixture.h"

namespace qk::invoice_print::testing {

namespace {

struct Celula {
    const char* layout;
    int nota;
    int linha, coluna;
    const char* texto;   // "": nothing placed there
};

const char* const kExtenso1 = "UM MILHAO, DUZENTOS E TRINTA E QUATRO MIL, QUINHENTOS E SESSENTA E SETE REAIS E ";

const Celula kCelulas[] = {
    // The amount in words over two lines pushes the firm layout's payables down: 28, 29, 30.
    {"imprime_nota_entrada_nardevo", 1007, 27, 14, kExtenso1},
    {"imprime_nota_entrada_nardevo", 1007, 28, 14, "OITENTA E NOVE CENTAVOS"},
    {"imprime_nota_entrada_nardevo", 1007, 27, 101, ""},
    {"imprime_nota_entrada_nardevo", 1007, 28, 101, "1007-1"},
    {"imprime_nota_entrada_nardevo", 1007, 30, 101, "1007-3"},
    {"imprime_nota_entrada_nardevo", 1007, 28, 123, "01/12/2026"},
    {"imprime_nota_entrada_nardevo", 1007, 28, 145, "411.522,63"},
    {"imprime_nota_entrada_nardevo", 1007, 16, 96, "..-"},
    // Rural property, own carrier, an item of quantity 0 and total 0, amount 1,00.
    {"imprime_nota_entrada_nardevo", 1003, 16, 1, " 00000345 - JOÃO DA SILVA"},
    {"imprime_nota_entrada_nardevo", 1003, 16, 96, "123.456.789-09"},
    {"imprime_nota_entrada_nardevo", 1003, 19, 1, "SITIO BOA VISTA"},
    {"imprime_nota_entrada_nardevo", 1003, 19, 112, "89825-000"},
    {"imprime_nota_entrada_nardevo", 1003, 21, 1, "XAXIM"},
    {"imprime_nota_entrada_nardevo", 1003, 21, 96, "254/0012345"},
    {"imprime_nota_entrada_nardevo", 1003, 21, 140, "14:30:15"},
    {"imprime_nota_entrada_nardevo", 1003, 27, 14, "UM REAL"},
    {"imprime_nota_entrada_nardevo", 1003, 63, 95, "1"},
    {"imprime_nota_entrada_nardevo", 1003, 63, 100, "ABC1234"},
    {"imprime_nota_entrada_nardevo", 1003, 33, 1, "1004"},
    {"imprime_nota_entrada_nardevo", 1003, 33, 84, "PC"},
    {"imprime_nota_entrada_nardevo", 1003, 33, 97, ""},
    {"imprime_nota_entrada_nardevo", 1003, 33, 113, "      0,62"},
    {"imprime_nota_entrada_nardevo", 1003, 33, 135, ""},
    {"imprime_nota_entrada_nardevo", 1003, 33, 149, ""},
    // Six payables: Lenvara five (the fifth alone on line 19, right block), Muriqua four.
    {"imprime_nota_entrada_nardevo_lenvara", 1001, 17, 12, "1001-1"},
    {"imprime_nota_entrada_nardevo_lenvara", 1001, 17, 79, "1001-2"},
    {"imprime_nota_entrada_nardevo_lenvara", 1001, 18, 12, "1001-3"},
    {"imprime_nota_entrada_nardevo_lenvara", 1001, 18, 79, "1001-4"},
    {"imprime_nota_entrada_nardevo_lenvara", 1001, 19, 12, ""},
    {"imprime_nota_entrada_nardevo_lenvara", 1001, 19, 79, "1001-5"},
    {"imprime_nota_entrada_nardevo_lenvara", 1001, 17, 57, "    619,46"},
    {"imprime_nota_entrada_nardevo_lenvara", 1001, 66, 118, "004521"},
    {"imprime_nota_entrada_nardevo_lenvara", 1001, 72, 9, "1005"},
    {"imprime_nota_entrada_nardevo_muriqua", 1001, 18, 79, "1001-4"},
    {"imprime_nota_entrada_nardevo_muriqua", 1001, 19, 79, ""},
    {"imprime_nota_entrada_nardevo_muriqua", 1001, 13, 81, "CENTRO"},   // the client's district
    // Sufeno: the amount's first 80 characters only, two payables.
    {"imprime_nota_entrada_sufeno", 1007, 22, 58, kExtenso1},
    {"imprime_nota_entrada_sufeno", 1007, 23, 58, ""},
    {"imprime_nota_entrada_sufeno", 1007, 22, 1, "1007-1"},
    {"imprime_nota_entrada_sufeno", 1007, 22, 22, "411.522,63"},
    {"imprime_nota_entrada_sufeno", 1007, 22, 40, "01/12/2026"},
    {"imprime_nota_entrada_sufeno", 1007, 23, 1, "1007-2"},
    {"imprime_nota_entrada_sufeno", 1007, 24, 1, ""},
    {"imprime_nota_entrada_sufeno", 1007, 7, 116, "XX"},
    // Caldesomo and Olmera: one blank line between the items and the observations.
    {"imprime_nota_entrada_caldesomo", 1001, 32, 22, ""},
    {"imprime_nota_entrada_caldesomo", 1001, 33, 22, "MERCADORIA CONFERIDA NO RECEBIMENTO. PEDIDO DE COMPRA 8812."},
    {"imprime_nota_entrada_caldesomo", 1001, 6, 113, "004521"},
    {"ImprimeNotaEntradaOlmera", 1001, 30, 22, "MERCADORIA CONFERIDA NO RECEBIMENTO. PEDIDO DE COMPRA 8812."},
    {"ImprimeNotaEntradaOlmera", 1001, 1, 127, "004521"},
    // Fenduvia: CPF supplier, no carrier, no item, total 0.
    {"ImpressaoNotaEntradaFenduvia", 1002, 4, 128, "000088"},
    {"ImpressaoNotaEntradaFenduvia", 1002, 12, 96, "123.456.789-09"},
    {"ImpressaoNotaEntradaFenduvia", 1002, 46, 2, "O Mesmo"},
    {"ImpressaoNotaEntradaFenduvia", 1002, 46, 73, "2"},
    {"ImpressaoNotaEntradaFenduvia", 1002, 46, 79, "DVS"},
    {"ImpressaoNotaEntradaFenduvia", 1002, 46, 105, "..-"},
    {"ImpressaoNotaEntradaFenduvia", 1002, 43, 140, "      0,00"},
    {"ImpressaoNotaEntradaFenduvia", 1002, 22, 1, ""},
    // Payables flow along line 18 nine columns apart; the fifth would pass column 145.
    {"ImpressaoNotaEntradaFenduvia", 1001, 18, 1, "1001-1  01/12/2026  619,46"},
    {"ImpressaoNotaEntradaFenduvia", 1001, 18, 36, "1001-2  31/12/2026  619,46"},
    {"ImpressaoNotaEntradaFenduvia", 1001, 18, 106, "1001-4  01/03/2027  619,46"},
    {"ImpressaoNotaEntradaFenduvia", 1001, 19, 1, "1001-5  31/03/2027  619,46"},
    {"ImpressaoNotaEntradaFenduvia", 1001, 21, 96, "255.123.456"},
};

std::string Em(const dotmatrix::Report& r, int linha, int coluna) {
    for (const dotmatrix::Text& t : r.pages.at(0).texts)
        if (t.line == linha && t.column == coluna) return t.text;
    return {};
}

} // namespace

TEST_F(ImpressaoTest, CellsWorkedOutByHand) {
    for (const Celula& c : kCelulas) {
        captura_.reports.clear();
        Imprime(c.layout, c.nota);
        ASSERT_EQ(captura_.reports.size(), 1u);
        const std::string obtido = Em(captura_.reports[0], c.linha, c.coluna);
        // The time of day printed is SYSDATE's: on the server, its running clock's.
        static const std::regex hora(R"(\d\d:\d\d:\d\d)");
        if (qk::testing::OnServer() && std::regex_match(c.texto, hora))
            EXPECT_TRUE(std::regex_match(obtido, hora)) << obtido;
        else
            EXPECT_EQ(obtido, c.texto) << c.layout << " " << c.nota << " em " << c.linha << "," << c.coluna;
    }
}

} // namespace qk::invoice_print::testing
