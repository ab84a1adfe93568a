#pragma once
// An invoice layout is a descriptor that the one print procedure
// (impressao.h) walks: page set-up, statements, the field table, the item
// area with its limit, the payables and the amount in words.
//
//   const Layout& l = LayoutPorNome("ImpressaoNotaEntradaFenduvia");
//   Imprime(l, owner, rdprint, 1001);
//
// The fields speak the forms' vocabulary of forma.h. Every position is
// checked before anything prints (ConfereLayout): a line outside the page, a
// column outside the form or a field whose known width (its form's, in its
// pitch) would run past the form's last column stops the print at once,
// naming the field, instead of printing a shifted form.
#include <string>
#include <vector>

#include "invoice_print/forma.h"
#include "platform/dotmatrix/rdprint.h"

namespace qk::invoice_print {

struct AreaItens {
    int primeiraLinha;
    std::vector<ColunaItem> colunas;
    int larguraObs, colunaObs;
    int linhasAntesObs = 0;   // blank lines between the last item and the observations
    int limite;               // more item and observation lines than this refuse the print
    // Observations at a fixed line instead of after the items: three pieces,
    // the last one trimmed, not counted against the limit (0: after the items).
    int linhaObs = 0;
    bool obsComoGravadas = false;   // the observations as stored, their line breaks kept
    bool imprimeZeros = false;      // value columns print also zero and negative values
    // The observations' stored lines, whole, right below the last item; only
    // the items count against the limit.
    bool obsPorLinha = false;
};

// Where a payable goes: its number, due date and value columns on a line.
struct PosicaoTitulo {
    int linha;                // with `aposExtenso`, counted from the amount in words' last line
    int colNumero, colVencimento, colValor;
};

enum class ModoTitulos { Nenhum, Posicoes, Fluxo, Texto };

struct Titulos {
    ModoTitulos modo = ModoTitulos::Nenhum;
    std::vector<PosicaoTitulo> posicoes;   // Posicoes: one per payable printed, in order
    bool aposExtenso = false;
    // Fluxo: one text per payable along the lines from (linha, coluna), the
    // next starting `intervalo` columns after the end of the one before, a new
    // line when column plus length would exceed `limiteColuna`.
    int linha = 0, coluna = 0, limiteColuna = 0, intervalo = 0;
    // Texto: every payable as "number - due date - value", one after the
    // other with `separador` between them, as one text at (linha, coluna).
    const char* separador = "";
};

struct Extenso {
    int linha = 0, coluna = 0;   // linha 0: not printed
    int pecas = 0;               // pieces of 80 characters
};

struct Repasse {
    int empresa;
    const char* layout;
};

// The statements' variants of the standard texts.
struct Consultas {
    int tagCabecalho = 7783, tagItens = 7783, tagMarcacao = 7783;
    int tagTitulos = 0;               // 0: the standard payables query has no tag
    bool parteCliente = false;        // the party is the invoice's client
    bool recuoPlanta = false;         // FROM and WHERE lines one blank further in
    bool horaEntrada = false;
    bool classificacao = false;       // the item query also reads CODIGO_CLASSIFICACAO
    bool consultaEmpresa = false;     // the company query runs (hand-over)
    bool tagEspacada = false;         // the tag written "/*PRG #n*/"
    bool cabecalhoUmaLinha = false;   // the header statement is one line of text
    bool contaItens = false;          // the item query also reads QTD_ITENS
    bool proximaNota = false;         // an invoice not yet marked prints its company's next note number
    bool valorUnitarioItem = true;    // false: the unit value is the item's VALOR_UNITARIO column
    // The party is the client that the host's invoice form names, and its
    // carrier stands in for an invoice without one (formulario_nota.h): the
    // form is the print's owner; no header row prints nothing, without a message.
    bool clienteDoFormulario = false;
};

struct SegundaLista {
    int primeiraLinha = 0;            // 0: none
    std::vector<ColunaItem> colunas;
};

// Continuous forms: the header repeats on every page and the items carry
// their running total across pages ("A TRANSPORTAR" / "DE TRANSPORTE");
// totals, carrier and footer (`campos`) print once, after the last item.
struct Continuo {
    int primeiraLinha = 0;            // 0: a one-page form; the first item prints one line below
    int itensPorPagina = 0;
    int larguraObs = 130, colunaObs = 0;
    std::vector<Campo> cabecalho;
    std::vector<Asteriscos> asteriscos;
};

// Two item areas, goods (materials of type P or M) above and services (S)
// below, each carrying its own total from page to page. The header
// (`continuo.cabecalho`) repeats on every page; the asterisk runs
// (`continuo.asteriscos`) cover the totals on a page that continues.
struct BensServicos {
    int linhaBens = 0;                 // 0: not this kind of form
    int linhaServicos = 0;
    int bensPorPagina = 0;             // goods lines that fill the goods area
    int servicosPorBloco = 0;          // service lines of one block
    std::vector<ColunaItem> bens, servicos;
    int colunaTransportar = 0, colunaTrazido = 0;
    int colunaObs = 0;
    int linhaTotalServicos = 0, linhaIss = 0, colunaServicos = 0, colunaAsteriscosServicos = 0;
    int linhaRodape = 0, colunaRodape = 0;   // the note number in plain form on a page that continues
};

struct Layout {
    const char* procedimento;         // the layout procedure's name
    int colunas, linhas;
    dotmatrix::TLpp lpp;
    dotmatrix::TPitch fonte;
    bool gerenciador;
    Consultas consultas;
    std::vector<Repasse> repasses;
    std::vector<Campo> campos;
    AreaItens itens;
    Titulos titulos;
    Extenso extenso;
    SegundaLista segunda;
    Continuo continuo = {};
    BensServicos bensServicos = {};
    bool preview = false;             // closing the report shows the component's preview
    bool saidaDoHost = false;         // print manager and preview stay as the host set them
    // The set-up dialog right after opening, on every print (its answer not
    // read), besides the set-up rule before closing.
    bool setupAoAbrir = false;
};

// Raises qk::Exception naming the layout and the field when a position lies
// outside the page or form, or a value of known width would cross the last column.
void ConfereLayout(const Layout& l);

// The layouts built so far, by procedure name.
const std::vector<const Layout*>& Layouts();
const Layout* LayoutPorNome(const std::string& procedimento);

} // namespace qk::invoice_print
