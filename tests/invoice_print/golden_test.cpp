// Every layout of the forms built so far, printed for the demo invoices and
// compared cell by cell with its golden capture (golden/<layout>_<invoice>.txt).
// QK_UPDATE_GOLDEN=1 writes the files instead; a new golden file is checked
// by hand against the layout's field table before it is committed.
#include "tests/invoice_print/impressao_fixture.h"

namespace qk::invoice_print::testing {

namespace {

struct Caso {
    const char* layout;
    int nota;
};

// Invoices: 1001 three items, six payables (and an advance), carrier, two
// observation lines; 1002 no item, CPF supplier, no carrier, no payable, total 0;
// 1003 one item of quantity 0 on a rural property, own carrier, total 1,00;
// 1007 a foreign supplier, long amount in words, three observation pieces;
// 1010 twenty items (the limit of the twenty-line forms); 1008 thirteen items.
const Caso kCasos[] = {
    {"imprime_nota_entrada_nardevo", 1001}, {"imprime_nota_entrada_nardevo", 1002},
    {"imprime_nota_entrada_nardevo", 1003}, {"imprime_nota_entrada_nardevo", 1010},
    {"imprime_nota_entrada_nardevo_lenvara", 1001}, {"imprime_nota_entrada_nardevo_lenvara", 1002},
    {"imprime_nota_entrada_nardevo_lenvara", 1003}, {"imprime_nota_entrada_nardevo_lenvara", 1010},
    {"imprime_nota_entrada_nardevo_muriqua", 1001}, {"imprime_nota_entrada_nardevo_muriqua", 1002},
    {"imprime_nota_entrada_nardevo_muriqua", 1003}, {"imprime_nota_entrada_nardevo_muriqua", 1010},
    {"imprime_nota_entrada_sufeno", 1001}, {"imprime_nota_entrada_sufeno", 1002},
    {"imprime_nota_entrada_sufeno", 1003}, {"imprime_nota_entrada_sufeno", 1007},
    {"imprime_nota_entrada_sufeno", 1010},
    {"imprime_nota_entrada_caldesomo", 1001}, {"imprime_nota_entrada_caldesomo", 1002},
    {"imprime_nota_entrada_caldesomo", 1003}, {"imprime_nota_entrada_caldesomo", 1010},
    {"ImprimeNotaEntradaOlmera", 1001}, {"ImprimeNotaEntradaOlmera", 1002},
    {"ImprimeNotaEntradaOlmera", 1003}, {"ImprimeNotaEntradaOlmera", 1010},
    {"ImpressaoNotaEntradaFenduvia", 1001}, {"ImpressaoNotaEntradaFenduvia", 1002},
    {"ImpressaoNotaEntradaFenduvia", 1003}, {"ImpressaoNotaEntradaFenduvia", 1007},
    {"ImpressaoNotaEntradaFenduvia", 1008},
    {"ImpressaoNotaEntradaQuelindeTorvessina", 1001}, {"ImpressaoNotaEntradaQuelindeTorvessina", 1002},
    {"ImpressaoNotaEntradaQuelindeTorvessina", 1003}, {"ImpressaoNotaEntradaQuelindeTorvessina", 1010},
    {"imprime_nota_entrada_nardevo_continuo", 1001}, {"imprime_nota_entrada_nardevo_continuo", 1003},
    {"imprime_nota_entrada_nardevo_continuo", 1010},
    {"imprime_nota_entrada_nardevo_cordasse", 1001}, {"imprime_nota_entrada_nardevo_cordasse", 1003},
    {"imprime_nota_entrada_nardevo_cordasse", 1010},
    {"imprime_nota_entrada_nardevo_ostavela", 1001}, {"imprime_nota_entrada_nardevo_ostavela", 1003},
    {"imprime_nota_entrada_nardevo_ostavela", 1010},
    {"imprime_nota_entrada_zolmarda", 1001}, {"imprime_nota_entrada_zolmarda", 1002},
    {"imprime_nota_entrada_zolmarda", 1003}, {"imprime_nota_entrada_zolmarda", 1010},
    {"imprime_nota_entrada_tremosilCP", 1001}, {"imprime_nota_entrada_tremosilCP", 1002},
    {"imprime_nota_entrada_tremosilCP", 1003}, {"imprime_nota_entrada_tremosilCP", 1008},
    {"imprime_nota_entrada_vintora", 1001}, {"imprime_nota_entrada_vintora", 1002},
    {"imprime_nota_entrada_vintora", 1003}, {"imprime_nota_entrada_vintora", 1008},
};

std::string Arquivo(const Caso& c) {
    return std::string(QK_NOTAS_GOLDEN) + "/" + c.layout + "_" + std::to_string(c.nota) + ".txt";
}

} // namespace

TEST_F(ImpressaoTest, EveryLayoutMatchesItsGoldenCapture) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(Arquivo(c));
        if (OrdemDoServidor(c.nota)) continue;
        captura_.relatorios.clear();
        Imprime(c.layout, c.nota);
        ASSERT_EQ(captura_.relatorios.size(), 1u);
        ComparaComGolden(dotmatrix::TextoCaptura(captura_.relatorios[0]), Arquivo(c));
    }
}

} // namespace qk::invoice_print::testing
