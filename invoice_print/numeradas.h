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

#include "invoice_print/layout.h"
#include "invoice_print/numeracao.h"
#include "platform/dotmatrix/rdprint.h"

namespace qk::notas {

enum class FormaN {
    Texto,        // as read
    Literal,      // the descriptor's text
    Primeiros,    // its first `largura` characters
    Direita,      // `mascara` (none: the text) right-aligned to `largura` columns
    Taxa,         // a rate: rounded, followed by "%", right-aligned to `largura`
    NotaSeis,     // the note number as plain text, its last six characters
    Trecho,       // characters `largura` to `ate`
    SemNulo,      // as read, not placed when it reads "null"
    CepComHifen,  // characters 1-5, "-", characters 6-8 (a code with a hyphen as stored)
    ClienteRazao, // codigo_cliente, "- " and razao_social_cliente
    Documento,    // CNPJ_PROPRIEDADE when there is one, else cgc_cliente
};

struct CampoN {
    const char* conteudo;
    FormaN forma;
    int linha, coluna;
    int largura = 0;
    const char* mascara = nullptr;
    int ate = 0;
    int paginas = 0;   // 0 every page, 1 the first only, 2 the continued ones only
};

struct FormaNumerada {
    const char* procedimento;
    Numeracao numeracao;
    int colunas, linhas;
    dotmatrix::TLpp lpp;
    dotmatrix::TFonte fonte;
    bool gerenciador;          // sets the print manager; false: as the host set it
    bool setupACadaImpressao;  // the set-up dialog after the open; refused: silent abort
    bool propriedade;          // the party's address from the host form's rural property
    bool versaoNova;           // the item statement with the IPI rate and value
    bool taxaNulaZero;         // a NULL rate prints "0%" (else "%")
    std::vector<CampoN> cabecalho;
    std::vector<CampoN> itens;
    int primeiraLinha, ultimaLinha;   // the item area, on every page
    int colunaTransportar, colunaTrazido;
    bool obsEmPecas;                  // three pieces of 80 (else the stored lines, whole)
    int colunaObs;
    std::vector<CampoN> ultimaPagina; // after the last item
    std::vector<CampoN> rodape;       // at the foot of every page (a continued page's with the asterisks)
    std::vector<Asteriscos> asteriscos;
};

const std::vector<const FormaNumerada*>& FormasNumeradas();
const FormaNumerada* NumeradaPorNome(const std::string& procedimento);

// Raises qk::Exception naming the form and field when a position lies outside the page.
void ConfereNumerada(const FormaNumerada& f);

void ImprimeNumerada(const FormaNumerada& f, void* owner, dotmatrix::TRDprint& rdprint, double sequencialNotaEntrada);

// How many items each page takes, for `n` items and `linhasObs` observation
// lines, on a form whose item area holds `area` lines: a page that continues
// keeps a line for "A TRANSPORTAR", a continued page starts with "DE TRANSPORTE".
std::vector<int> ItensPorPagina(int n, int linhasObs, int area);

} // namespace qk::notas
