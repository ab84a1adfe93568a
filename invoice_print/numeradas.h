#pragma once
// The forms that a company numbers itself (Vaspurel, its new version, and
// Pelmarosa): the header repeats on every page, the items carry their
// running total from page to page, and the first print gives the invoice its
// note number (numeracao.h). The party is the client that the host's
// invoice form names (formulario_nota.h); `owner` must be that form.
//
//   ImprimeNumerada(*NumeradaPorNome("imprime_nota_entrada_pelmarosa"), formulario, rdprint, 1001);
//
// Pages break at the form's real item capacity: a page that continues holds
// its items and the "A TRANSPORTAR" line within the item area; the last page
// holds its items and, right below them, the observations. Nothing prints
// over the totals and carrier blocks.
#include <string>
#include <vector>

#include "invoice_print/forma.h"
#include "invoice_print/numeracao.h"
#include "platform/dotmatrix/rdprint.h"

namespace qk::invoice_print {

struct LayoutNumerado {
    const char* procedimento;
    Numeracao numeracao;
    int colunas, linhas;
    dotmatrix::TLpp lpp;
    dotmatrix::TPitch fonte;
    bool gerenciador;          // sets the print manager; false: as the host set it
    bool setupACadaImpressao;  // the set-up dialog after the open; refused: silent abort
    bool propriedade;          // the party's address from the host form's rural property
    bool versaoNova;           // the item statement with the IPI rate and value
    std::vector<Campo> cabecalho;
    std::vector<ColunaItem> itens;
    int primeiraLinha, ultimaLinha;   // the item area, on every page
    int colunaTransportar, colunaTrazido;
    bool obsEmPecas;                  // three pieces of 80 (else the stored lines, whole)
    int colunaObs;
    std::vector<Campo> ultimaPagina;  // after the last item
    std::vector<Campo> rodape;        // at the foot of every page (a continued page's with the asterisks)
    std::vector<Asteriscos> asteriscos;
};

const std::vector<const LayoutNumerado*>& LayoutsNumerados();
const LayoutNumerado* NumeradaPorNome(const std::string& procedimento);

// Raises qk::Exception naming the layout and the field when a position lies
// outside the page or a value of known width would cross the last column (as
// ConfereLayout of layout.h), or a field of the last page lies in the item area.
void ConfereLayout(const LayoutNumerado& f);

void ImprimeNumerada(const LayoutNumerado& f, void* owner, dotmatrix::TRDprint& rdprint, double sequencialNotaEntrada);

// How many items each page takes, for `n` items and `linhasObs` observation
// lines, on a form whose item area holds `area` lines: a page that continues
// keeps a line for "A TRANSPORTAR", a continued page starts with "DE TRANSPORTE".
std::vector<int> ItensPorPagina(int n, int linhasObs, int area);

} // namespace qk::invoice_print
