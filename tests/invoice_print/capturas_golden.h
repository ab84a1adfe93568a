#pragma once
// The whole pages kept as golden captures (golden/<layout>_<name>.txt): every
// layout printed for the demo invoices, and the layouts that read the host's
// invoice form printed through a test form. The cells worked out by hand
// (celulas_test.cpp and each layout's own tests) are the primary checks; a
// golden capture guards the rest of the page.
//
// A golden file changes only by a person's hand. scripts/propose-golden
// prints these captures with the program as it is now and writes each one
// that differs beside its golden file (<file>.proposed), never over it:
// check every changed cell against the layout's field table, then move it in.
#include <functional>
#include <string>
#include <vector>

#include "platform/dotmatrix/outputs.h"
#include "tests/invoice_print/formulario_fixture.h"

namespace qk::invoice_print::testing {

struct CapturaGolden {
    const char* layout;
    int nota;
    const char* nome = nullptr;     // the golden file's suffix (null: the invoice's number)
    double transportadora = -1;     // the host form's carrier (-1: the invoice's)
};

inline std::string ArquivoGolden(const CapturaGolden& c) {
    return std::string(QK_NOTAS_GOLDEN) + "/" + c.layout + "_" + (c.nome ? c.nome : std::to_string(c.nota)) + ".txt";
}

// Invoices: 1001 three items, six payables (and an advance), carrier, two
// observation lines; 1002 no item, CPF supplier, no carrier, no payable, total 0;
// 1003 one item of quantity 0 on a rural property, own carrier, total 1,00;
// 1007 a foreign supplier, long amount in words, three observation pieces;
// 1010 twenty items (the limit of the twenty-line forms); 1008 thirteen items.
inline const std::vector<CapturaGolden>& CapturasDosLayouts() {
    struct Layout {
        const char* nome;
        std::vector<int> notas;
    };
    static const Layout layouts[] = {
        {"imprime_nota_entrada_nardevo", {1001, 1002, 1003, 1010}},
        {"imprime_nota_entrada_nardevo_lenvara", {1001, 1002, 1003, 1010}},
        {"imprime_nota_entrada_nardevo_muriqua", {1001, 1002, 1003, 1010}},
        {"imprime_nota_entrada_sufeno", {1001, 1002, 1003, 1007, 1010}},
        {"imprime_nota_entrada_caldesomo", {1001, 1002, 1003, 1010}},
        {"ImprimeNotaEntradaOlmera", {1001, 1002, 1003, 1010}},
        {"ImpressaoNotaEntradaFenduvia", {1001, 1002, 1003, 1007, 1008}},
        {"ImpressaoNotaEntradaQuelindeTorvessina", {1001, 1002, 1003, 1010}},
        {"imprime_nota_entrada_nardevo_continuo", {1001, 1003, 1010}},
        {"imprime_nota_entrada_nardevo_cordasse", {1001, 1003, 1010}},
        {"imprime_nota_entrada_nardevo_ostavela", {1001, 1003, 1010}},
        {"imprime_nota_entrada_zolmarda", {1001, 1002, 1003, 1010}},
        {"imprime_nota_entrada_tremosilCP", {1001, 1002, 1003, 1008}},
        {"imprime_nota_entrada_vintora", {1001, 1002, 1003, 1008}},
    };
    static const std::vector<CapturaGolden> v = [] {
        std::vector<CapturaGolden> capturas;
        for (const Layout& l : layouts)
            for (int nota : l.notas) capturas.push_back({l.nome, nota});
        return capturas;
    }();
    return v;
}

// Invoices: 1001 three items, carrier, two observation lines, client 1;
// 1002 no item, no carrier: the host form's carrier 1 prints; 1003 one item
// on rural property 1, client 2 (a person); 1007 a foreign client; 1010 twenty
// items. 3xxx: copies of 1001 with xxx items, at the forms' capacity edges.
inline const std::vector<CapturaGolden>& CapturasComFormulario() {
    static const std::vector<CapturaGolden> v = {
        {"imprime_nota_entrada_prenvola", 1001}, {"imprime_nota_entrada_prenvola", 1002, nullptr, 1},
        {"imprime_nota_entrada_prenvola", 1003}, {"imprime_nota_entrada_prenvola", 3011, "itens11"},
        {"imprime_nota_entrada_dastrino", 1001}, {"imprime_nota_entrada_dastrino", 1002, nullptr, 1},
        {"imprime_nota_entrada_dastrino", 1003}, {"imprime_nota_entrada_dastrino", 1010},
        {"imprime_nota_entrada_vaspurel", 1001}, {"imprime_nota_entrada_vaspurel", 1003},
        {"imprime_nota_entrada_vaspurel", 1007}, {"imprime_nota_entrada_vaspurel", 3019, "itens19"},
        {"imprime_nota_entrada_vaspurel", 3020, "itens20"}, {"imprime_nota_entrada_vaspurel", 3021, "itens21"},
        {"imprime_nota_entrada_vaspurel", 3037, "itens37"},
        {"ImprimeNotaEntradaVaspurelNovo", 1001}, {"ImprimeNotaEntradaVaspurelNovo", 1003},
        {"ImprimeNotaEntradaVaspurelNovo", 1007}, {"ImprimeNotaEntradaVaspurelNovo", 3019, "itens19"},
        {"ImprimeNotaEntradaVaspurelNovo", 3020, "itens20"}, {"ImprimeNotaEntradaVaspurelNovo", 3021, "itens21"},
        {"ImprimeNotaEntradaVaspurelNovo", 3037, "itens37"},
        {"imprime_nota_entrada_pelmarosa", 1001}, {"imprime_nota_entrada_pelmarosa", 1002, nullptr, 1},
        {"imprime_nota_entrada_pelmarosa", 1003}, {"imprime_nota_entrada_pelmarosa", 3001, "itens1"},
        {"imprime_nota_entrada_pelmarosa", 3014, "itens14"}, {"imprime_nota_entrada_pelmarosa", 3015, "itens15"},
        {"imprime_nota_entrada_pelmarosa", 3030, "itens30"},
    };
    return v;
}

// Prints the captures of a list in order on one database, as they were
// checked, handing each one's text on.
class CapturasGoldenTest : public FormularioTest {
protected:
    using Visita = std::function<void(const CapturaGolden&, const std::string& texto)>;

    void ImprimeDosLayouts(const Visita& visita) {
        for (const CapturaGolden& c : CapturasDosLayouts()) {
            SCOPED_TRACE(ArquivoGolden(c));
            if (OrdemDoServidor(c.nota)) continue;
            captura_.reports.clear();
            Imprime(c.layout, c.nota);
            Entrega(c, visita);
        }
    }
    void ImprimeComFormularios(const Visita& visita) {
        for (int n : {1, 11, 14, 15, 19, 20, 21, 30, 37}) NotaComItens(3000 + n, n);
        for (const CapturaGolden& c : CapturasComFormulario()) {
            SCOPED_TRACE(ArquivoGolden(c));
            if (OrdemDoServidor(c.nota)) continue;
            Reinicia();
            captura_.reports.clear();
            FormularioDeTeste f(c.nota, -1, c.transportadora);
            ImprimeComFormulario(c.layout, c.nota, f);
            Entrega(c, visita);
        }
    }

private:
    void Entrega(const CapturaGolden& c, const Visita& visita) {
        EXPECT_EQ(captura_.reports.size(), 1u);
        if (captura_.reports.size() == 1) visita(c, dotmatrix::CaptureText(captura_.reports[0]));
    }
};

} // namespace qk::invoice_print::testing
