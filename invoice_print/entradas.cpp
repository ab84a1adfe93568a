/*
 * Turns the name of an exported print entry point into a printed invoice. A call scans a fixed
 * table for the name, takes the procedure name of that row and looks it up first among the layouts
 * a company numbers itself, then among the ordinary ones. The layout found is run with the
 * caller's owner, print component and note number. The table is built on first use and only read
 * afterwards, and a request that cannot be met ends in an exception.
 */
#include "invoice_print/entradas.h"

#include "invoice_print/impressao.h"
#include "invoice_print/layout.h"
#include "invoice_print/numeradas.h"
#include "platform/core/errors.h"

namespace qk::invoice_print {

const std::vector<Entrada>& Entradas() {
    static const std::vector<Entrada> e = {
        {"ex_imprime_nota_entrada_pelmarosa", 5, "imprime_nota_entrada_pelmarosa"},
        {"ex_imprime_nota_entrada_vintora", 6, "imprime_nota_entrada_vintora"},
        {"ex_imprime_nota_entrada_dastrino", 7, "imprime_nota_entrada_dastrino"},
        {"ex_ImprimeNotaEntradaOlmera", 8, "ImprimeNotaEntradaOlmera"},
        {"ex_imprime_nota_entrada_prenvola", 9, "imprime_nota_entrada_prenvola"},
        {"ex_imprime_nota_entrada_caldesomo", 10, "imprime_nota_entrada_caldesomo"},
        {"ex_imprime_nota_entrada_tremosilCP", 11, "imprime_nota_entrada_tremosilCP"},
        {"ex_imprime_nota_entrada_nardevo_ostavela", 12, "imprime_nota_entrada_nardevo_ostavela"},
        {"ex_imprime_nota_entrada_nardevo_muriqua", 13, "imprime_nota_entrada_nardevo_muriqua"},
        {"ex_imprime_nota_entrada_nardevo_cordasse", 14, "imprime_nota_entrada_nardevo_cordasse"},
        {"ex_imprime_nota_entrada_nardevo_lenvara", 15, "imprime_nota_entrada_nardevo_lenvara"},
        {"ex_imprime_nota_entrada_nardevo_continuo", 16, "imprime_nota_entrada_nardevo_continuo"},
        {"ex_imprime_nota_entrada_nardevo", 17, "imprime_nota_entrada_nardevo"},
        {"ex_ImprimeNotaEntradaVaspurelNovo", 18, "ImprimeNotaEntradaVaspurelNovo"},
        {"ex_imprime_nota_entrada_vaspurel", 19, "imprime_nota_entrada_vaspurel"},
        {"ex_ImpressaoNotaEntradaQuelindeTorvessina", 20, "ImpressaoNotaEntradaQuelindeTorvessina"},
        {"ex_imprime_nota_entrada_zolmarda", 21, "imprime_nota_entrada_zolmarda"},
        {"ex_ImpressaoNotaEntradaFenduvia", 22, "ImpressaoNotaEntradaFenduvia"},
    };
    return e;
}

// The match is exact, upper and lower case included. For example
// "ex_imprime_nota_entrada_pelmarosa" leads to "imprime_nota_entrada_pelmarosa", which
// NumeradaPorNome knows, so ImprimeNumerada runs and LayoutPorNome is not asked.
void ImprimePorExportacao(const std::string& exportacao, void* owner, dotmatrix::TRDprint* rdprint, double seq) {
    for (const Entrada& e : Entradas()) {
        if (exportacao != e.exportacao) continue;
        // A null here is no error: it only means the procedure is not a numbered layout, and the
        // search goes on below.
        if (const LayoutNumerado* f = NumeradaPorNome(e.procedimento)) {
            if (!rdprint) throw Exception("Componente de impressão não informado.");
            ImprimeNumerada(*f, owner, *rdprint, seq);
            return;
        }
        const Layout* l = LayoutPorNome(e.procedimento);
        // Tested before the print component, so an ordinary layout that does not exist is reported
        // as such even when rdprint is null too.
        if (!l)
            throw Exception("O layout de impressão " + std::string(e.procedimento) +
                            " ainda não está disponível nesta versão da biblioteca.");
        if (!rdprint) throw Exception("Componente de impressão não informado.");
        Imprime(*l, owner, *rdprint, seq);
        return;
    }
    // Reached only when no row matched, since a matching row returns or throws.
    throw Exception("Ponto de entrada de impressão desconhecido: " + exportacao);
}

} // namespace qk::invoice_print
