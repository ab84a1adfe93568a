// The layouts of the client firms' forms, one descriptor each.
#include <cstring>
#include <optional>

#include "invoice_print/layout.h"
#include "platform/core/errors.h"

namespace qk::invoice_print {

using dotmatrix::kComp12;
using dotmatrix::kComp17;
using dotmatrix::kComp20;
using dotmatrix::kBold;
using dotmatrix::kExpanded;
using dotmatrix::TPitch;
using dotmatrix::TLpp;

namespace {

// A field's place on one form: line, column and the attributes it prints
// with there, and its form where this form prints it otherwise (a place
// left out: the form does not print the field).
struct Posicao {
    int linha = 0, coluna = 0;
    // Campos ORs these with the attributes in the field's kConteudos row, so a place can add an
    // attribute but cannot take one away. A placaCaminhao of {63, 100} has none of its own and
    // still carries kComp12.
    unsigned atributos = 0;
    // Empty means that the form in kConteudos applies, through value_or in Campos. Two layouts
    // fill it: kTremosilCP for the carrier's name (Forma::SemAcentos) and kVintora for the entry
    // mark (Forma::MarcaEntrada). Both name the member, which lets them leave the attributes out.
    std::optional<Forma> forma = {};
};

// The invoice's fields that most forms print, each at its place on one form.
// The party's columns read ..._FORNECEDOR whether the party is the supplier
// or, as in the Nardevo and continuous forms, the client.
struct PosicoesNota {
    // Each member starts as an empty place, so a form names the ones it prints and the rest drop
    // out: kCaldesomo gives no marcaEntrada and gets no "XX". Designated initialisers must follow
    // the order of declaration, so moving a member here can force the layouts to be reordered too.
    // A new member also needs a row in kConteudos and a mention in Cabecalho, CabecalhoContinuo or
    // Totais; if either is missing it silently prints nothing.
    Posicao marcaEntrada = {};       // "XX"
    Posicao notaEntrada = {};        // "000000"
    // Totais and CabecalhoContinuo both read this member, Cabecalho does not. A one-page form
    // therefore gets its copy through Totais. A continuous form gets it with the page header, and
    // a second one if the places it gives to Totais hold the member too, as kNardevoOstavela does
    // with {69, 108} beside {83, 147}.
    Posicao notaEntradaCopia = {};   // the note number again, at the foot of the page or of the form
    // The description has the form Primeiros(40), so its distance to the code matters. On
    // kNardevoMuriqua it starts in column 5, where 40 characters end in column 44, and the code
    // stands in 47. kSufeno has the two the other way round, the code in column 1 and the
    // description in 6.
    Posicao descricaoNatureza = {}, codigoNatureza = {};
    // Not every form has a box for bairro: kNardevo, kSufeno and kCaldesomo, among others, leave
    // it out, and their address line goes from endereco straight to cep. Nothing else has to be
    // told of it, since Campos passes over the empty place.
    Posicao razaoSocial = {}, cgc = {}, dataEmissao = {}, endereco = {}, bairro = {}, cep = {}, dataEntrada = {};
    // The layouts that place horaEntrada are the same ones that set horaEntrada in their
    // consultas: kNardevo, its Lenvara and Muriqua variants and the four continuous forms that use
    // kConsultasContinuo or kConsultasContinuoNardevo. Keep the two together when adding the hour
    // to a form or taking it away.
    Posicao cidade = {}, fone = {}, uf = {}, ie = {}, horaEntrada = {};
    // The totals: ICMS base and value, the substitution tax's base and value
    // and the products; freight, insurance, other expenses, IPI and the
    // invoice. The boxes the firms have no value for print "0,00".
    Posicao baseCalculoIcms = {}, valorIcms = {}, baseIcmsSubstituicao = {}, valorIcmsSubstituicao = {};
    // The boxes stand in two rows of five, and totalProdutos closes the first row while valorTotal
    // closes the second: {56, 145} and {59, 145} on kNardevo. A form may leave out a single box,
    // as kZolmarda does with outrasDespesas, and the others keep their places because each one has
    // its own coordinates.
    Posicao totalProdutos = {}, frete = {}, valorSeguro = {}, outrasDespesas = {}, valorIpi = {}, valorTotal = {};
    Posicao transportadora = {}, tipoFrete = {}, placaCaminhao = {}, cgcTransportadora = {};
    Posicao enderecoTransportadora = {}, cidadeTransportadora = {}, ufTransportadora = {}, ieTransportadora = {};
    Posicao quantidadeVolumes = {}, especieVolumes = {}, pesoBruto = {}, pesoLiquido = {};
    Posicao clienteRodape = {}, valorTotalRodape = {};   // "Cliente: " and "Valor Total: " in the footer
};

using P = PosicoesNota;
using Membro = Posicao PosicoesNota::*;

// What each place prints.
struct Conteudo {
    // The key of the row. It points to the member of PosicoesNota, not to the place one form put
    // there, so kNardevo's {16, 1} and kSufeno's {15, 1} for razaoSocial both lead to the same
    // row. Campos compares it with each member of the order it was given.
    Membro posicao;
    // Either the name of the value to print or, when the form is Forma::Literal, the very text
    // that goes on paper, such as "XX" or "0,00". The rows point at string literals, which live as
    // long as the program, so nobody has to free them.
    const char* conteudo;
    // The form used when the place brings none. Changing it in a row changes the field on each
    // layout built through Campos, except where a place overrides it. kPrenvola and kDastrino
    // write their fields out in full and are not touched by it.
    Forma forma;
    unsigned atributos = 0;   // besides the place's own
};

// The one table that ties a member to what it prints; the layouts give coordinates alone. It holds
// one row for each member of PosicoesNota, and the order of the rows does not matter, because the
// order on paper comes from the lists in Cabecalho, CabecalhoContinuo and Totais. The layouts
// further down are built at program start by code that reads this table, so it has to be
// initialised before them; standing above them in the same file guarantees that.
const Conteudo kConteudos[] = {
    {&P::marcaEntrada, "XX", Forma::Literal},
    {&P::notaEntrada, "NOTA_ENTRADA", Forma::Nota},
    {&P::notaEntradaCopia, "NOTA_ENTRADA", Forma::Nota},
    {&P::descricaoNatureza, "DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros(40)},
    {&P::codigoNatureza, "CODIGO_NATUREZA_OPERACAO", Forma::Texto},
    {&P::razaoSocial, "RAZAO_SOCIAL_FORNECEDOR", Forma::Texto},
    {&P::cgc, "CGC_FORNECEDOR", Forma::CnpjCpf},
    {&P::dataEmissao, "DATA_EMISSAO", Forma::Texto},
    {&P::endereco, "ENDERECO_FORNECEDOR", Forma::Texto},
    {&P::bairro, "BAIRRO_FORNECEDOR", Forma::Texto},
    {&P::cep, "CEP_FORNECEDOR", Forma::Texto},
    {&P::dataEntrada, "DATA_ENTRADA", Forma::Texto},
    {&P::cidade, "CIDADE_FORNECEDOR", Forma::Texto},
    {&P::fone, "FONE_FORNECEDOR", Forma::Texto},
    {&P::uf, "UF_FORNECEDOR", Forma::Texto},
    {&P::ie, "IE_FORNECEDOR", Forma::Texto},
    {&P::horaEntrada, "HORA_ENTRADA", Forma::Texto},
    {&P::baseCalculoIcms, "BASE_CALCULO_ICMS", Forma::Valor},
    {&P::valorIcms, "VALOR_ICMS", Forma::Valor},
    {&P::baseIcmsSubstituicao, "0,00", Forma::Literal},
    {&P::valorIcmsSubstituicao, "0,00", Forma::Literal},
    {&P::totalProdutos, "TOTAL_PRODUTOS", Forma::Valor10},
    {&P::frete, "FRETE", Forma::Valor},
    {&P::valorSeguro, "0,00", Forma::Literal},
    {&P::outrasDespesas, "0,00", Forma::Literal},
    {&P::valorIpi, "VALOR_IPI", Forma::Valor},
    {&P::valorTotal, "VALOR_TOTAL", Forma::Valor10},
    {&P::transportadora, "RAZAO_SOCIAL_TRANSPORTADORA", Forma::Texto},
    {&P::tipoFrete, "TIPO_FRETE", Forma::Texto},
    {&P::placaCaminhao, "PLACA_CAMINHAO", Forma::Texto, kComp12},
    {&P::cgcTransportadora, "CGC_TRANSPORTADORA", Forma::CnpjCpf},
    {&P::enderecoTransportadora, "ENDERECO_TRANSPORTADORA", Forma::Texto},
    {&P::cidadeTransportadora, "CIDADE_TRANSPORTADORA", Forma::Texto},
    {&P::ufTransportadora, "UF_TRANSPORTADORA", Forma::Texto},
    {&P::ieTransportadora, "IE_TRANSPORTADORA", Forma::Texto},
    {&P::quantidadeVolumes, "QUANTIDADE_VOLUMES", Forma::Texto},
    {&P::especieVolumes, "ESPECIE_VOLUMES", Forma::Texto},
    {&P::pesoBruto, "PESO_BRUTO", Forma::Valor10},
    {&P::pesoLiquido, "PESO_LIQUIDO", Forma::Valor10},
    {&P::clienteRodape, "RAZAO_SOCIAL_FORNECEDOR", Forma::Primeiros(60).ComRotulo("Cliente: ")},
    {&P::valorTotalRodape, "VALOR_TOTAL", Forma::Valor.ComRotulo("Valor Total: ")},
};

// The fields a form prints, in the order given (the order they go on paper).
std::vector<Campo> Campos(const PosicoesNota& p, std::initializer_list<Membro> ordem) {
    std::vector<Campo> campos;
    for (Membro m : ordem) {
        // Applies the pointer to member to this form's set of places. The reference points into p,
        // which the caller keeps alive for the whole call, and the values are put into a new Campo
        // below.
        const Posicao& pos = p.*m;
        if (!pos.linha) continue;
        // A linear search is enough for a table of this size that is read while the layouts are
        // being built. The loop does not stop at the first match: it relies on kConteudos having
        // one row for each member, and a second row for the same member would add a second field
        // at the same place. A member with no row adds nothing and raises no error.
        for (const Conteudo& c : kConteudos)
            if (c.posicao == m)
                campos.push_back({c.conteudo, pos.forma.value_or(c.forma), pos.linha, pos.coluna,
                                  c.atributos | pos.atributos});
    }
    return campos;
}

// The supplier block, in the order of the one-page forms.
std::vector<Campo> Cabecalho(const PosicoesNota& p) {
    // Serves the one-page forms through CamposComuns and also kZolmarda, which uses it for the
    // header in its continuo part. notaEntradaCopia is not in this list, so a place given for it
    // here would be ignored; kZolmarda passes its copy, {84, 87}, to Totais instead.
    return Campos(p, {&P::marcaEntrada, &P::notaEntrada, &P::descricaoNatureza, &P::codigoNatureza, &P::razaoSocial,
                      &P::cgc, &P::dataEmissao, &P::endereco, &P::bairro, &P::cep, &P::dataEntrada, &P::cidade,
                      &P::fone, &P::uf, &P::ie, &P::horaEntrada});
}

// The header that the continuous forms repeat on every page, the note number's copy at its foot.
std::vector<Campo> CabecalhoContinuo(const PosicoesNota& p) {
    return Campos(p, {&P::marcaEntrada, &P::notaEntrada, &P::notaEntradaCopia, &P::descricaoNatureza,
                      &P::codigoNatureza, &P::razaoSocial, &P::cgc, &P::dataEmissao, &P::dataEntrada, &P::endereco,
                      &P::cep, &P::bairro, &P::cidade, &P::fone, &P::uf, &P::ie, &P::horaEntrada});
}

// Totals (two rows of five boxes), carrier (three lines), volumes and what follows them.
std::vector<Campo> Totais(const PosicoesNota& p) {
    // Between them, this list and the one in Cabecalho name each member of PosicoesNota once,
    // which is why CamposComuns can join them without printing a field twice. The continuous forms
    // call this alone for their campos and keep the header apart in continuo.cabecalho. The three
    // footer members come last, and a form that gives none of them ends with pesoLiquido.
    return Campos(p, {&P::baseCalculoIcms, &P::valorIcms, &P::baseIcmsSubstituicao, &P::valorIcmsSubstituicao,
                      &P::totalProdutos, &P::frete, &P::valorSeguro, &P::outrasDespesas, &P::valorIpi,
                      &P::valorTotal, &P::transportadora, &P::tipoFrete, &P::placaCaminhao, &P::cgcTransportadora,
                      &P::enderecoTransportadora, &P::cidadeTransportadora, &P::ufTransportadora,
                      &P::ieTransportadora, &P::quantidadeVolumes, &P::especieVolumes, &P::pesoBruto,
                      &P::pesoLiquido, &P::notaEntradaCopia, &P::clienteRodape, &P::valorTotalRodape});
}

// The one-page forms: the supplier block above the items, the rest below.
std::vector<Campo> CamposComuns(const PosicoesNota& p) {
    // Both halves read the same p, so one braced list of places describes the whole page.
    std::vector<Campo> c = Cabecalho(p);
    const std::vector<Campo> t = Totais(p);
    // Appending keeps the header's fields ahead of the totals. The result is a single list and the
    // border between the two halves is not recorded in it; the item lines are described
    // separately, in the layout's itens.
    c.insert(c.end(), t.begin(), t.end());
    return c;
}

// The item line's columns on one form (0: the form does not print the value).
struct ColunasNota {
    // Columns count from 1 on these forms, which leaves 0 free to mean absent. ColunasItens and
    // ColunasPrenvola both take this struct but give the same member different forms: descricao is
    // Primeiros(40) in the first and Primeiros(28) in the second. The column numbers chosen for a
    // form have to suit the function it goes through.
    int codigoMaterial = 0, descricao = 0, classificacao = 0, situacaoTributaria = 0, unidade = 0, quantidade = 0,
        valorUnitario = 0, valorTotal = 0, aliquotaIcms = 0;
};

// Shared by ColunasItens and ColunasPrenvola, which list each possible column and let this remove
// the ones the form lacks. Layouts that write their columns out directly, such as kVintora's items
// or kNardevoLenvara's segunda, do not pass through here, so a 0 in those lists would stay.
std::vector<ColunaItem> Colunas(std::initializer_list<ColunaItem> colunas) {
    std::vector<ColunaItem> c;
    // Keeps the order of the list while dropping the zeros. For kNardevo, classificacao and
    // situacaoTributaria are left at 0, so nine candidates become seven columns. Without the test,
    // a value the form has no room for would come out as a column at position 0.
    for (const ColunaItem& i : colunas)
        if (i.coluna) c.push_back(i);
    return c;
}

// The standard item line.
std::vector<ColunaItem> ColunasItens(const ColunasNota& c) {
    // The order here is fixed and is not always the order from left to right: kNardevoMuriqua has
    // the quantity in column 72 and the unit in 87, and kNardevoOstavela has them in 61 and 89,
    // yet the unit still comes first in the list. Of the layouts that use this function, kSufeno
    // alone fills classificacao and situacaoTributaria, and it is also the one that sets
    // classificacao in its consultas.
    return Colunas({{"CODIGO_MATERIAL", Forma::Texto, c.codigoMaterial},
                    {"DESCRICAO", Forma::Primeiros(40), c.descricao},
                    {"CODIGO_CLASSIFICACAO", Forma::Texto, c.classificacao},
                    {"CODIGO_SITUACAO_TRIBUTARIA", Forma::Texto, c.situacaoTributaria},
                    {"UNIDADE_ENTRADA", Forma::Texto, c.unidade},
                    {"QUANTIDADE_UND", Forma::Quantidade, c.quantidade},
                    {"VALOR_UNITARIO", Forma::Valor10, c.valorUnitario},
                    {"VALOR_TOTAL", Forma::Valor10, c.valorTotal},
                    {"ALIQUOTA_ICMS", Forma::Aliquota, c.aliquotaIcms}});
}

// ---------------------------------------------------------------- Nardevo

const Layout kNardevo = {
    .procedimento = "imprime_nota_entrada_nardevo",
    .colunas = 160, .linhas = 86, .lpp = TLpp::Eight, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = {.parteCliente = true, .horaEntrada = true, .consultaEmpresa = true},
    .repasses = {{4, "imprime_nota_entrada_nardevo_lenvara"}, {5, "imprime_nota_entrada_nardevo_muriqua"}},
    .campos = CamposComuns({.marcaEntrada = {6, 116},
                            .notaEntrada = {4, 117, kExpanded},
                            .descricaoNatureza = {12, 1}, .codigoNatureza = {12, 51},
                            .razaoSocial = {16, 1}, .cgc = {16, 96}, .dataEmissao = {16, 140},
                            .endereco = {19, 1}, .cep = {19, 112}, .dataEntrada = {19, 140},
                            .cidade = {21, 1}, .fone = {21, 61}, .uf = {21, 89}, .ie = {21, 96},
                            .horaEntrada = {21, 140},
                            .baseCalculoIcms = {56, 19}, .valorIcms = {56, 50}, .baseIcmsSubstituicao = {56, 85},
                            .valorIcmsSubstituicao = {56, 115}, .totalProdutos = {56, 145},
                            .frete = {59, 19}, .valorSeguro = {59, 50}, .outrasDespesas = {59, 85},
                            .valorIpi = {59, 115}, .valorTotal = {59, 145},
                            .transportadora = {63, 2}, .tipoFrete = {63, 95}, .placaCaminhao = {63, 100},
                            .cgcTransportadora = {63, 126},
                            .enderecoTransportadora = {65, 2}, .cidadeTransportadora = {65, 90},
                            .ufTransportadora = {65, 120}, .ieTransportadora = {65, 126},
                            .quantidadeVolumes = {68, 11}, .especieVolumes = {68, 20}, .pesoBruto = {68, 120},
                            .pesoLiquido = {68, 146}}),
    .itens = {.primeiraLinha = 33, .colunas = ColunasItens({.codigoMaterial = 1, .descricao = 11, .unidade = 84,
                                                            .quantidade = 97, .valorUnitario = 113, .valorTotal = 135,
                                                            .aliquotaIcms = 149}),
              .larguraObs = 80, .colunaObs = 11, .limite = 20},
    .titulos = {.modo = ModoTitulos::Posicoes,
                .posicoes = {{.linha = 0, .colNumero = 101, .colVencimento = 123, .colValor = 145},
                             {.linha = 1, .colNumero = 101, .colVencimento = 123, .colValor = 145},
                             {.linha = 2, .colNumero = 101, .colVencimento = 123, .colValor = 145}},
                .aposExtenso = true},
    .extenso = {.linha = 27, .coluna = 14, .pecas = 3},
    .segunda = {},
};

const Layout kNardevoLenvara = {
    .procedimento = "imprime_nota_entrada_nardevo_lenvara",
    .colunas = 150, .linhas = 96, .lpp = TLpp::Eight, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = {.parteCliente = true, .recuoPlanta = true, .horaEntrada = true},
    .repasses = {},
    .campos = CamposComuns({.marcaEntrada = {3, 100}, .notaEntrada = {3, 120, kExpanded},
                            .notaEntradaCopia = {66, 118, kExpanded},
                            .descricaoNatureza = {8, 5}, .codigoNatureza = {8, 48},
                            .razaoSocial = {11, 5}, .cgc = {11, 92}, .dataEmissao = {11, 123},
                            .endereco = {13, 5}, .cep = {13, 104}, .dataEntrada = {13, 123},
                            .cidade = {15, 5}, .fone = {15, 61}, .uf = {15, 83}, .ie = {15, 92},
                            .horaEntrada = {15, 123},
                            .baseCalculoIcms = {43, 21}, .valorIcms = {43, 46}, .baseIcmsSubstituicao = {43, 75},
                            .valorIcmsSubstituicao = {43, 101}, .totalProdutos = {43, 126},
                            .frete = {45, 21}, .valorSeguro = {45, 46}, .outrasDespesas = {45, 75},
                            .valorIpi = {45, 101}, .valorTotal = {45, 126},
                            .transportadora = {48, 5}, .tipoFrete = {48, 89}, .placaCaminhao = {48, 92},
                            .cgcTransportadora = {48, 120},
                            .enderecoTransportadora = {50, 5}, .cidadeTransportadora = {50, 74},
                            .ufTransportadora = {50, 102}, .ieTransportadora = {50, 120},
                            .quantidadeVolumes = {52, 11}, .especieVolumes = {52, 32}, .pesoBruto = {52, 100},
                            .pesoLiquido = {52, 120}}),
    .itens = {.primeiraLinha = 22, .colunas = ColunasItens({.codigoMaterial = 9, .descricao = 16, .unidade = 82,
                                                            .quantidade = 91, .valorUnitario = 104, .valorTotal = 122,
                                                            .aliquotaIcms = 134}),
              .larguraObs = 122, .colunaObs = 16, .limite = 20},
    .titulos = {.modo = ModoTitulos::Posicoes,
                .posicoes = {{.linha = 17, .colNumero = 12, .colVencimento = 38, .colValor = 57},
                             {.linha = 17, .colNumero = 79, .colVencimento = 104, .colValor = 123},
                             {.linha = 18, .colNumero = 12, .colVencimento = 38, .colValor = 57},
                             {.linha = 18, .colNumero = 79, .colVencimento = 104, .colValor = 123},
                             {.linha = 19, .colNumero = 79, .colVencimento = 104, .colValor = 123}}},
    .extenso = {},
    .segunda = {.primeiraLinha = 72,
                .colunas = {{"CODIGO_MATERIAL", Forma::Texto, 9}, {"DESCRICAO", Forma::Primeiros(40), 17},
                            {"QUANTIDADE_UND", Forma::Quantidade, 101}, {"VALOR_UNITARIO", Forma::Valor10, 108},
                            {"VALOR_TOTAL", Forma::Valor10, 122}}},
};

const Layout kNardevoMuriqua = {
    .procedimento = "imprime_nota_entrada_nardevo_muriqua",
    .colunas = 150, .linhas = 96, .lpp = TLpp::Eight, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = {.tagCabecalho = 7921, .tagItens = 7921, .tagMarcacao = 7921, .tagTitulos = 7921,
                  .parteCliente = true, .recuoPlanta = true, .horaEntrada = true},
    .repasses = {},
    .campos = CamposComuns({.marcaEntrada = {2, 85}, .notaEntrada = {2, 120, kExpanded},
                            .notaEntradaCopia = {64, 118, kExpanded},
                            .descricaoNatureza = {7, 5}, .codigoNatureza = {7, 47},
                            .razaoSocial = {10, 5},
                            .cgc = {11, 88}, .dataEmissao = {11, 123},
                            .endereco = {12, 5},
                            .bairro = {13, 81}, .cep = {13, 104}, .dataEntrada = {13, 123},
                            .cidade = {14, 5},
                            .fone = {15, 61}, .uf = {15, 81}, .ie = {15, 92}, .horaEntrada = {15, 123},
                            .baseCalculoIcms = {39, 21}, .valorIcms = {39, 46}, .baseIcmsSubstituicao = {39, 75},
                            .valorIcmsSubstituicao = {39, 101}, .totalProdutos = {39, 126},
                            .frete = {41, 21}, .valorSeguro = {41, 46}, .outrasDespesas = {41, 75},
                            .valorIpi = {41, 101}, .valorTotal = {41, 126},
                            .transportadora = {44, 5},
                            .tipoFrete = {45, 89}, .placaCaminhao = {45, 92}, .cgcTransportadora = {45, 118},
                            .enderecoTransportadora = {46, 5},
                            .cidadeTransportadora = {47, 74}, .ufTransportadora = {47, 102},
                            .ieTransportadora = {47, 120},
                            .quantidadeVolumes = {48, 11}, .especieVolumes = {48, 32},
                            .pesoBruto = {49, 100}, .pesoLiquido = {49, 120}}),
    .itens = {.primeiraLinha = 21, .colunas = ColunasItens({.codigoMaterial = 6, .descricao = 16, .unidade = 87,
                                                            .quantidade = 72, .valorUnitario = 100, .valorTotal = 118,
                                                            .aliquotaIcms = 133}),
              .larguraObs = 122, .colunaObs = 16, .limite = 20},
    .titulos = {.modo = ModoTitulos::Posicoes,
                .posicoes = {{.linha = 17, .colNumero = 12, .colVencimento = 38, .colValor = 57},
                             {.linha = 17, .colNumero = 79, .colVencimento = 104, .colValor = 123},
                             {.linha = 18, .colNumero = 12, .colVencimento = 38, .colValor = 57},
                             {.linha = 18, .colNumero = 79, .colVencimento = 104, .colValor = 123}}},
    .extenso = {},
    .segunda = {},
};

// ---------------------------------------------------------------- Sufeno, Caldesomo, Olmera

const Layout kSufeno = {
    .procedimento = "imprime_nota_entrada_sufeno",
    .colunas = 160, .linhas = 86, .lpp = TLpp::Eight, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = {.classificacao = true},
    .repasses = {},
    .campos = CamposComuns({.marcaEntrada = {7, 116},
                            .notaEntrada = {5, 116, kExpanded},
                            .descricaoNatureza = {12, 6}, .codigoNatureza = {12, 1},
                            .razaoSocial = {15, 1}, .cgc = {15, 96}, .dataEmissao = {15, 136},
                            .endereco = {17, 1}, .cep = {17, 112}, .dataEntrada = {17, 136},
                            .cidade = {19, 1}, .fone = {19, 63}, .uf = {19, 89}, .ie = {19, 96},
                            .baseCalculoIcms = {66, 19}, .valorIcms = {66, 48}, .baseIcmsSubstituicao = {66, 77},
                            .valorIcmsSubstituicao = {66, 104}, .totalProdutos = {66, 133},
                            .frete = {68, 19}, .valorSeguro = {68, 48}, .outrasDespesas = {68, 77},
                            .valorIpi = {68, 104}, .valorTotal = {68, 133},
                            .transportadora = {71, 2}, .tipoFrete = {71, 85}, .placaCaminhao = {71, 90},
                            .cgcTransportadora = {71, 126},
                            .enderecoTransportadora = {73, 2}, .cidadeTransportadora = {73, 90},
                            .ufTransportadora = {73, 105}, .ieTransportadora = {73, 126},
                            .quantidadeVolumes = {75, 11}, .especieVolumes = {75, 20}, .pesoBruto = {75, 106},
                            .pesoLiquido = {75, 133}}),
    .itens = {.primeiraLinha = 30, .colunas = ColunasItens({.codigoMaterial = 1, .descricao = 11, .classificacao = 65,
                                                            .situacaoTributaria = 70, .unidade = 77, .quantidade = 87,
                                                            .valorUnitario = 97, .valorTotal = 119,
                                                            .aliquotaIcms = 131}),
              .larguraObs = 80, .colunaObs = 11, .limite = 20},
    .titulos = {.modo = ModoTitulos::Posicoes,
                .posicoes = {{.linha = 22, .colNumero = 1, .colVencimento = 40, .colValor = 22},
                             {.linha = 23, .colNumero = 1, .colVencimento = 40, .colValor = 22}}},
    .extenso = {.linha = 22, .coluna = 58, .pecas = 1},
    .segunda = {},
};

const Layout kCaldesomo = {
    .procedimento = "imprime_nota_entrada_caldesomo",
    .colunas = 160, .linhas = 86, .lpp = TLpp::Eight, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = {.tagCabecalho = 7873, .tagMarcacao = 7873, .consultaEmpresa = true},
    .repasses = {{3, "imprime_nota_entrada_sufeno"}},
    .campos = CamposComuns({.notaEntrada = {6, 113, kExpanded},
                            .descricaoNatureza = {14, 12}, .codigoNatureza = {14, 56},
                            .razaoSocial = {18, 12}, .cgc = {18, 101}, .dataEmissao = {18, 140},
                            .endereco = {20, 12}, .cep = {20, 112}, .dataEntrada = {20, 140},
                            .cidade = {23, 12}, .fone = {23, 65}, .uf = {23, 91}, .ie = {23, 98},
                            .baseCalculoIcms = {57, 23}, .valorIcms = {57, 52}, .baseIcmsSubstituicao = {57, 83},
                            .valorIcmsSubstituicao = {57, 111}, .totalProdutos = {57, 141},
                            .frete = {59, 23}, .valorSeguro = {59, 52}, .outrasDespesas = {59, 83},
                            .valorIpi = {59, 111}, .valorTotal = {59, 141},
                            .transportadora = {63, 12}, .tipoFrete = {63, 93}, .placaCaminhao = {63, 100},
                            .cgcTransportadora = {63, 126},
                            .enderecoTransportadora = {65, 12}, .cidadeTransportadora = {65, 85},
                            .ufTransportadora = {65, 118}, .ieTransportadora = {65, 124},
                            .quantidadeVolumes = {68, 15}, .especieVolumes = {68, 38}, .pesoBruto = {68, 120},
                            .pesoLiquido = {68, 141}}),
    .itens = {.primeiraLinha = 29, .colunas = ColunasItens({.codigoMaterial = 12, .descricao = 22, .unidade = 91,
                                                            .quantidade = 96, .valorUnitario = 109, .valorTotal = 133,
                                                            .aliquotaIcms = 147}),
              .larguraObs = 133, .colunaObs = 22, .linhasAntesObs = 1, .limite = 20},
    .titulos = {},
    .extenso = {},
    .segunda = {},
};

// Uses the same consultas and the same repasse as kCaldesomo, written out a second time, so a
// change to one of the two does not reach the other. The coordinates and the length of the page
// are its own: 100 lines instead of 86. The rate starts in column 157 of 160, which leaves it four
// columns, so the item line has next to no room to move right.
const Layout kOlmera = {
    .procedimento = "ImprimeNotaEntradaOlmera",
    .colunas = 160, .linhas = 100, .lpp = TLpp::Eight, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = {.tagCabecalho = 7873, .tagMarcacao = 7873, .consultaEmpresa = true},
    .repasses = {{3, "imprime_nota_entrada_sufeno"}},
    .campos = CamposComuns({.notaEntrada = {1, 127, kExpanded},
                            .descricaoNatureza = {11, 12}, .codigoNatureza = {11, 59},
                            .razaoSocial = {15, 12}, .cgc = {15, 114}, .dataEmissao = {15, 149},
                            .endereco = {17, 12}, .bairro = {17, 89}, .cep = {17, 121}, .dataEntrada = {17, 149},
                            .cidade = {20, 12}, .fone = {20, 66}, .uf = {20, 98}, .ie = {20, 106},
                            .baseCalculoIcms = {58, 23}, .valorIcms = {58, 52}, .baseIcmsSubstituicao = {58, 83},
                            .valorIcmsSubstituicao = {58, 111}, .totalProdutos = {58, 141},
                            .frete = {61, 23}, .valorSeguro = {61, 52}, .outrasDespesas = {61, 83},
                            .valorIpi = {61, 111}, .valorTotal = {61, 141},
                            .transportadora = {65, 12}, .tipoFrete = {65, 102}, .placaCaminhao = {65, 107},
                            .cgcTransportadora = {65, 133},
                            .enderecoTransportadora = {67, 12}, .cidadeTransportadora = {67, 87},
                            .ufTransportadora = {67, 128}, .ieTransportadora = {67, 133},
                            .quantidadeVolumes = {70, 15}, .especieVolumes = {70, 28}, .pesoBruto = {70, 120},
                            .pesoLiquido = {70, 145}}),
    .itens = {.primeiraLinha = 26, .colunas = ColunasItens({.codigoMaterial = 11, .descricao = 21, .unidade = 99,
                                                            .quantidade = 109, .valorUnitario = 124,
                                                            .valorTotal = 145, .aliquotaIcms = 157}),
              .larguraObs = 133, .colunaObs = 22, .linhasAntesObs = 1, .limite = 20},
    .titulos = {},
    .extenso = {},
    .segunda = {},
};

// ---------------------------------------------------------------- Fenduvia

const Layout kFenduvia = {
    .procedimento = "ImpressaoNotaEntradaFenduvia",
    .colunas = 160, .linhas = 66, .lpp = TLpp::Six, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = {},
    .repasses = {},
    .campos = CamposComuns({.marcaEntrada = {4, 111}, .notaEntrada = {4, 128, kExpanded},
                            .descricaoNatureza = {9, 1}, .codigoNatureza = {9, 52},
                            .razaoSocial = {12, 1}, .cgc = {12, 96}, .dataEmissao = {12, 138},
                            .endereco = {14, 1}, .bairro = {14, 83}, .cep = {14, 111}, .dataEntrada = {14, 138},
                            .cidade = {16, 1}, .fone = {16, 68}, .uf = {16, 89},
                            .ie = {21, 96},
                            .baseCalculoIcms = {41, 19}, .valorIcms = {41, 50}, .baseIcmsSubstituicao = {41, 85},
                            .valorIcmsSubstituicao = {41, 115}, .totalProdutos = {41, 140},
                            .frete = {43, 19}, .valorSeguro = {43, 50}, .outrasDespesas = {43, 85},
                            .valorIpi = {43, 115}, .valorTotal = {43, 140},
                            .transportadora = {46, 2}, .tipoFrete = {46, 73}, .placaCaminhao = {46, 79},
                            .cgcTransportadora = {46, 105},
                            .enderecoTransportadora = {48, 2}, .cidadeTransportadora = {48, 70},
                            .ufTransportadora = {48, 97}, .ieTransportadora = {48, 105},
                            .quantidadeVolumes = {50, 11}, .especieVolumes = {50, 20}, .pesoBruto = {50, 105},
                            .pesoLiquido = {50, 138}}),
    .itens = {.primeiraLinha = 22, .colunas = ColunasItens({.codigoMaterial = 1, .descricao = 9, .unidade = 93,
                                                            .quantidade = 97, .valorUnitario = 108, .valorTotal = 127,
                                                            .aliquotaIcms = 145}),
              .larguraObs = 80, .colunaObs = 9, .limite = 13},
    .titulos = {.modo = ModoTitulos::Fluxo, .posicoes = {}, .aposExtenso = false, .linha = 18, .coluna = 1,
                .limiteColuna = 146, .intervalo = 9},
    .extenso = {},
    .segunda = {},
};

// ---------------------------------------------------------------- continuous forms (Quelinde and Torvessina, Nardevo)

constexpr Consultas kConsultasContinuo = {.tagCabecalho = 7955, .tagItens = 7955, .tagMarcacao = 7955,
                                          .parteCliente = true, .horaEntrada = true, .tagEspacada = true,
                                          .cabecalhoUmaLinha = true, .contaItens = true};
// Equal to kConsultasContinuo except that consultaEmpresa is set. In this file the layouts that
// set consultaEmpresa are exactly those with a non-empty repasses, here and in kNardevo,
// kCaldesomo and kOlmera, so the two should be added or removed together. Three layouts share this
// constant and a change here reaches all of them.
constexpr Consultas kConsultasContinuoNardevo = {.tagCabecalho = 7955, .tagItens = 7955, .tagMarcacao = 7955,
                                                 .parteCliente = true, .horaEntrada = true,
                                                 .consultaEmpresa = true, .tagEspacada = true,
                                                 .cabecalhoUmaLinha = true, .contaItens = true};
// The same two pairs that kNardevo writes out for itself, shared here by three continuous forms.
// The names are plain text that the compiler cannot check: each has to match the procedimento of a
// layout letter for letter, or LayoutPorNome will not find it.
const std::vector<Repasse> kRepassesNardevo = {{4, "imprime_nota_entrada_nardevo_lenvara"},
                                               {5, "imprime_nota_entrada_nardevo_muriqua"}};

// A continuous form splits its fields in two: campos holds what Totais builds, and
// continuo.cabecalho holds the header. In the four forms of this group continuo starts one line
// above itens and has one item fewer than limite: 23 and 32 here against 24 and 33. The asterisks
// have columns of their own, close to those of the boxes on the same lines but not always equal:
// valorIcms is in column 45 and its asterisks in 50. Moving a box does not move them.
const Layout kQuelindeTorvessina = {
    .procedimento = "ImpressaoNotaEntradaQuelindeTorvessina",
    .colunas = 165, .linhas = 88, .lpp = TLpp::Eight, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = kConsultasContinuo,
    .repasses = {},
    .campos = Totais({.baseCalculoIcms = {59, 17}, .valorIcms = {59, 45}, .baseIcmsSubstituicao = {59, 83},
                      .valorIcmsSubstituicao = {59, 115}, .totalProdutos = {59, 145},
                      .frete = {61, 17}, .valorSeguro = {61, 45}, .outrasDespesas = {61, 83}, .valorIpi = {61, 115},
                      .valorTotal = {61, 145},
                      .transportadora = {64, 3}, .tipoFrete = {64, 101}, .placaCaminhao = {64, 107},
                      .cgcTransportadora = {64, 135},
                      .enderecoTransportadora = {66, 3}, .cidadeTransportadora = {66, 76},
                      .ufTransportadora = {66, 129}, .ieTransportadora = {66, 135},
                      .quantidadeVolumes = {68, 11}, .especieVolumes = {68, 27}, .pesoBruto = {68, 123},
                      .pesoLiquido = {68, 149},
                      .clienteRodape = {83, 35}, .valorTotalRodape = {83, 100}}),
    .itens = {.primeiraLinha = 24, .colunas = ColunasItens({.codigoMaterial = 2, .descricao = 11, .unidade = 79,
                                                            .quantidade = 86, .valorUnitario = 105, .valorTotal = 137,
                                                            .aliquotaIcms = 149}),
              .larguraObs = 130, .colunaObs = 11, .limite = 33},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .continuo = {.primeiraLinha = 23, .itensPorPagina = 32, .larguraObs = 130, .colunaObs = 11,
                 .cabecalho = CabecalhoContinuo({.marcaEntrada = {3, 126},
                                                 .notaEntrada = {2, 147, kBold | kComp12},
                                                 .notaEntradaCopia = {83, 147, kComp12},
                                                 .descricaoNatureza = {9, 1, kComp17}, .codigoNatureza = {9, 61},
                                                 .razaoSocial = {12, 1}, .cgc = {12, 108}, .dataEmissao = {12, 142},
                                                 .endereco = {14, 1}, .bairro = {14, 84}, .cep = {14, 120},
                                                 .dataEntrada = {14, 142},
                                                 .cidade = {16, 1}, .fone = {16, 72}, .uf = {16, 101},
                                                 .ie = {16, 107}, .horaEntrada = {16, 142}}),
                 .asteriscos = AsteriscosPorLinha("********", {{59, {17, 50, 82, 115, 150}}, {61, {17, 50, 115, 150}},
                                                               {64, {3, {101, "*"}, 107, 135}},
                                                               {66, {3, 76, {129, "**"}, 135}},
                                                               {68, {5, 27, {55, "*****"}, {76, "*****"}, 125, 150}}})},
};

const Layout kNardevoContinuo = {
    .procedimento = "imprime_nota_entrada_nardevo_continuo",
    .colunas = 160, .linhas = 88, .lpp = TLpp::Eight, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = kConsultasContinuoNardevo,
    .repasses = kRepassesNardevo,
    .campos = Totais({.baseCalculoIcms = {57, 17}, .valorIcms = {57, 50}, .baseIcmsSubstituicao = {57, 85},
                      .valorIcmsSubstituicao = {57, 115}, .totalProdutos = {57, 145},
                      .frete = {59, 17}, .valorSeguro = {59, 50}, .outrasDespesas = {59, 85}, .valorIpi = {59, 115},
                      .valorTotal = {59, 145},
                      .transportadora = {63, 3}, .tipoFrete = {63, 99}, .placaCaminhao = {63, 107},
                      .cgcTransportadora = {63, 133},
                      .enderecoTransportadora = {65, 2}, .cidadeTransportadora = {65, 96},
                      .ufTransportadora = {65, 126}, .ieTransportadora = {65, 133},
                      .quantidadeVolumes = {67, 11}, .especieVolumes = {67, 23}, .pesoBruto = {67, 125},
                      .pesoLiquido = {67, 149}}),
    .itens = {.primeiraLinha = 28, .colunas = ColunasItens({.codigoMaterial = 2, .descricao = 14, .unidade = 89,
                                                            .quantidade = 100, .valorUnitario = 120,
                                                            .valorTotal = 140, .aliquotaIcms = 153}),
              .larguraObs = 130, .colunaObs = 11, .limite = 26},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .continuo = {.primeiraLinha = 27, .itensPorPagina = 25, .larguraObs = 130, .colunaObs = 11,
                 .cabecalho = CabecalhoContinuo({.marcaEntrada = {3, 122},
                                                 .notaEntrada = {4, 147, kExpanded},
                                                 .notaEntradaCopia = {84, 147, kExpanded},
                                                 .descricaoNatureza = {10, 2}, .codigoNatureza = {10, 55},
                                                 .razaoSocial = {13, 2}, .cgc = {13, 104}, .dataEmissao = {13, 150},
                                                 .endereco = {15, 2}, .cep = {15, 119}, .dataEntrada = {15, 150},
                                                 .cidade = {17, 2}, .fone = {17, 64}, .uf = {17, 93}, .ie = {17, 103},
                                                 .horaEntrada = {17, 150}}),
                 .asteriscos = AsteriscosPorLinha("********", {{57, {17, 50, 85, 115, 145}},
                                                               {59, {17, 50, 85, 115, 145}},
                                                               {63, {2, {99, "*"}, 107, 133}},
                                                               {65, {2, 96, {126, "**"}, 133}},
                                                               {67, {5, 23, 126, 151}}})},
};

const Layout kNardevoCordasse = {
    .procedimento = "imprime_nota_entrada_nardevo_cordasse",
    .colunas = 165, .linhas = 88, .lpp = TLpp::Eight, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = kConsultasContinuoNardevo,
    .repasses = kRepassesNardevo,
    .campos = Totais({.baseCalculoIcms = {53, 18}, .valorIcms = {53, 45}, .baseIcmsSubstituicao = {53, 80},
                      .valorIcmsSubstituicao = {53, 110}, .totalProdutos = {53, 145},
                      .frete = {56, 19}, .valorSeguro = {56, 45}, .outrasDespesas = {56, 80}, .valorIpi = {56, 110},
                      .valorTotal = {56, 145},
                      .transportadora = {60, 3}, .tipoFrete = {60, 92}, .placaCaminhao = {60, 98},
                      .cgcTransportadora = {60, 135},
                      .enderecoTransportadora = {62, 3}, .cidadeTransportadora = {62, 80},
                      .ufTransportadora = {62, 119}, .ieTransportadora = {62, 133},
                      .quantidadeVolumes = {65, 11}, .especieVolumes = {65, 23}, .pesoBruto = {65, 117},
                      .pesoLiquido = {65, 145}}),
    .itens = {.primeiraLinha = 28, .colunas = ColunasItens({.codigoMaterial = 1, .descricao = 10, .unidade = 75,
                                                            .quantidade = 79, .valorUnitario = 88, .valorTotal = 110,
                                                            .aliquotaIcms = 132}),
              .larguraObs = 130, .colunaObs = 10, .limite = 25},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .continuo = {.primeiraLinha = 27, .itensPorPagina = 24, .larguraObs = 130, .colunaObs = 10,
                 .cabecalho = CabecalhoContinuo({.marcaEntrada = {3, 122},
                                                 .notaEntrada = {1, 147, kExpanded},
                                                 .notaEntradaCopia = {81, 147, kExpanded},
                                                 .descricaoNatureza = {9, 2, kComp20}, .codigoNatureza = {9, 48},
                                                 .razaoSocial = {13, 3}, .cgc = {13, 104}, .dataEmissao = {13, 150},
                                                 .endereco = {16, 3}, .cep = {16, 119}, .dataEntrada = {16, 150},
                                                 .cidade = {19, 3}, .fone = {19, 66}, .uf = {19, 95}, .ie = {19, 103},
                                                 .horaEntrada = {19, 150}}),
                 .asteriscos = AsteriscosPorLinha("********", {{53, {18, 45, 80, 110, 145}},
                                                               {56, {19, 45, 80, 110, 145}},
                                                               {60, {2, {92, "*"}, 98, 133}},
                                                               {62, {3, 80, {119, "**"}, 133}},
                                                               {65, {5, 23, 117, 145}}})},
};

const Layout kNardevoOstavela = {
    .procedimento = "imprime_nota_entrada_nardevo_ostavela",
    .colunas = 165, .linhas = 88, .lpp = TLpp::Eight, .fonte = TPitch::S20cpp, .gerenciador = false,
    .consultas = kConsultasContinuoNardevo,
    .repasses = kRepassesNardevo,
    .campos = Totais({.notaEntradaCopia = {69, 108},
                      .baseCalculoIcms = {52, 19}, .valorIcms = {52, 50}, .baseIcmsSubstituicao = {52, 85},
                      .valorIcmsSubstituicao = {52, 115}, .totalProdutos = {52, 145},
                      .frete = {54, 19}, .valorSeguro = {54, 50}, .outrasDespesas = {54, 85}, .valorIpi = {54, 115},
                      .valorTotal = {54, 145},
                      .transportadora = {58, 3}, .tipoFrete = {58, 99}, .placaCaminhao = {58, 107},
                      .cgcTransportadora = {58, 133},
                      .enderecoTransportadora = {60, 2}, .cidadeTransportadora = {60, 100},
                      .ufTransportadora = {60, 132}, .ieTransportadora = {60, 138},
                      .quantidadeVolumes = {62, 11}, .especieVolumes = {62, 23}, .pesoBruto = {62, 125},
                      .pesoLiquido = {62, 149}}),
    .itens = {.primeiraLinha = 26, .colunas = ColunasItens({.codigoMaterial = 2, .descricao = 14, .unidade = 89,
                                                            .quantidade = 61, .valorUnitario = 120, .valorTotal = 140,
                                                            .aliquotaIcms = 153}),
              .larguraObs = 130, .colunaObs = 11, .limite = 26},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .continuo = {.primeiraLinha = 25, .itensPorPagina = 25, .larguraObs = 130, .colunaObs = 11,
                 .cabecalho = CabecalhoContinuo({.marcaEntrada = {2, 122},
                                                 .notaEntrada = {3, 147, kExpanded},
                                                 .notaEntradaCopia = {83, 147, kExpanded},
                                                 .descricaoNatureza = {9, 3}, .codigoNatureza = {9, 55},
                                                 .razaoSocial = {12, 3}, .cgc = {12, 108}, .dataEmissao = {12, 150},
                                                 .endereco = {14, 3}, .cep = {14, 119}, .dataEntrada = {14, 150},
                                                 .cidade = {16, 3}, .fone = {16, 64}, .uf = {16, 93}, .ie = {16, 103},
                                                 .horaEntrada = {16, 150}}),
                 .asteriscos = AsteriscosPorLinha("********", {{52, {19, 50, 85, 115, 145}},
                                                               {54, {19, 50, 85, 115, 145}},
                                                               {58, {2, {99, "*"}, 107, 133}},
                                                               {60, {2, 96, {126, "**"}, 133}},
                                                               {62, {5, 23, 125, 149}}})},
};

// ---------------------------------------------------------------- Tremosil CP

// 160 columns: the form's fields reach column 157 (the dates at 148).
const Layout kTremosilCP = {
    .procedimento = "imprime_nota_entrada_tremosilCP",
    .colunas = 160, .linhas = 66, .lpp = TLpp::Six, .fonte = TPitch::S20cpp, .gerenciador = false,
    .consultas = {.tagCabecalho = 7591, .tagItens = 7591, .tagMarcacao = 7591, .tagEspacada = true,
                  .proximaNota = true},
    .repasses = {},
    .campos = CamposComuns({.marcaEntrada = {4, 124}, .notaEntrada = {4, 144, kComp12},
                            .notaEntradaCopia = {62, 144, kComp12},
                            .descricaoNatureza = {9, 2}, .codigoNatureza = {9, 49},
                            .razaoSocial = {12, 2}, .cgc = {12, 104}, .dataEmissao = {12, 148},
                            .endereco = {14, 4}, .cep = {14, 124}, .dataEntrada = {14, 148},
                            .cidade = {16, 4}, .fone = {16, 66}, .uf = {16, 95}, .ie = {16, 106},
                            // The products box prints the products' total alone.
                            .baseCalculoIcms = {39, 12}, .valorIcms = {39, 44}, .baseIcmsSubstituicao = {39, 80},
                            .valorIcmsSubstituicao = {39, 110}, .totalProdutos = {39, 138},
                            .frete = {41, 12}, .valorSeguro = {41, 44}, .outrasDespesas = {41, 80},
                            .valorIpi = {41, 110}, .valorTotal = {41, 138},
                            .transportadora = {.linha = 44, .coluna = 2, .forma = Forma::SemAcentos},
                            .tipoFrete = {44, 99}, .placaCaminhao = {44, 102}, .cgcTransportadora = {44, 128},
                            .enderecoTransportadora = {46, 2}, .cidadeTransportadora = {46, 82},
                            .ufTransportadora = {46, 120}, .ieTransportadora = {46, 128},
                            .quantidadeVolumes = {48, 12}, .especieVolumes = {48, 20}, .pesoBruto = {48, 116},
                            .pesoLiquido = {48, 142}}),
    .itens = {.primeiraLinha = 19, .colunas = ColunasItens({.codigoMaterial = 2, .descricao = 12, .unidade = 81,
                                                            .quantidade = 87, .valorUnitario = 100, .valorTotal = 120,
                                                            .aliquotaIcms = 136}),
              .larguraObs = 80, .colunaObs = 7, .limite = 13, .linhaObs = 33},
    .titulos = {},
    .extenso = {},
    .segunda = {},
};

// ---------------------------------------------------------------- Vintora

// The payables print as one text, a separator between one and the next.
const Layout kVintora = {
    .procedimento = "imprime_nota_entrada_vintora",
    .colunas = 170, .linhas = 72, .lpp = TLpp::Six, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = {.tagCabecalho = 0, .tagItens = 0, .tagMarcacao = 0, .valorUnitarioItem = false},
    .repasses = {},
    .campos = CamposComuns({.marcaEntrada = {.linha = 8, .coluna = 119, .forma = Forma::MarcaEntrada},
                            .notaEntrada = {7, 150, kComp12},
                            .notaEntradaCopia = {68, 107, kComp12},
                            .descricaoNatureza = {14, 8}, .codigoNatureza = {14, 52},
                            .razaoSocial = {17, 9}, .cgc = {17, 115}, .dataEmissao = {17, 150},
                            .endereco = {19, 9}, .cep = {19, 128}, .dataEntrada = {19, 150},
                            .cidade = {21, 9}, .fone = {21, 70}, .uf = {21, 98}, .ie = {21, 120},
                            .baseCalculoIcms = {45, 26}, .valorIcms = {45, 60}, .baseIcmsSubstituicao = {45, 90},
                            .valorIcmsSubstituicao = {45, 120}, .totalProdutos = {45, 148},
                            .frete = {47, 26}, .valorSeguro = {47, 60}, .outrasDespesas = {47, 90},
                            .valorIpi = {47, 120}, .valorTotal = {47, 148},
                            .transportadora = {50, 9}, .tipoFrete = {50, 92}, .placaCaminhao = {50, 103},
                            .cgcTransportadora = {50, 138},
                            .enderecoTransportadora = {52, 9}, .cidadeTransportadora = {52, 79},
                            .ufTransportadora = {52, 122}, .ieTransportadora = {52, 138},
                            .quantidadeVolumes = {54, 20}, .especieVolumes = {54, 34}, .pesoBruto = {54, 130},
                            .pesoLiquido = {54, 152}}),
    .itens = {.primeiraLinha = 28,
              .colunas = {{"CODIGO_MATERIAL", Forma::Texto, 6}, {"DESCRICAO", Forma::Primeiros(40), 18},
                          {"CODIGO_SITUACAO_TRIBUTARIA", Forma::Texto, 91}, {"UNIDADE_ENTRADA", Forma::Texto, 99},
                          {"QUANTIDADE_UND", Forma::Quantidade, 110}, {"VALOR_UNITARIO", Forma::Valor10, 122},
                          {"VALOR_TOTAL", Forma::Valor10, 148}, {"ALIQUOTA_ICMS", Forma::Numero("##0.00"), 159}},
              .larguraObs = 80, .colunaObs = 7, .limite = 13, .linhaObs = 41, .obsComoGravadas = true,
              .imprimeZeros = true},
    .titulos = {.modo = ModoTitulos::Texto, .posicoes = {}, .aposExtenso = false, .linha = 24, .coluna = 9,
                .limiteColuna = 0, .intervalo = 0, .separador = " / "},
    .extenso = {},
    .segunda = {},
    .saidaDoHost = true,
    .setupAoAbrir = true,
};

// ---------------------------------------------------------------- Prenvola and Dastrino

// The client and the default carrier come from the host's invoice form.
const Consultas kConsultasPrenvola = {.tagCabecalho = 7653, .tagItens = 7653, .tagMarcacao = 7653,
                                      .tagEspacada = true, .clienteDoFormulario = true};

// Builds the item line of kPrenvola and kDastrino. Each column receives the same atributos, so the
// whole line prints alike: kComp12 for kPrenvola, 0 for kDastrino.
std::vector<ColunaItem> ColunasPrenvola(const ColunasNota& c, unsigned atributos) {
    // The widths fit kPrenvola's tight line, counting one column for each character: the
    // description from 8 takes 28 and ends in 35, before the classification in 36; that takes 4
    // and ends in 39, before 40; the unit price from 57 takes 7 and ends in 63, before 65; the
    // total from 65 takes 10 and ends in 74, before 76. Widening one of these forms means moving
    // the columns to its right.
    return Colunas({{"CODIGO_MATERIAL", Forma::Esquerda(5), c.codigoMaterial, atributos},
                    {"DESCRICAO", Forma::Primeiros(28), c.descricao, atributos},
                    {"CODIGO_CLASSIFICACAO", Forma::Primeiros(4), c.classificacao, atributos},
                    {"CODIGO_SITUACAO_TRIBUTARIA", Forma::Texto, c.situacaoTributaria, atributos},
                    {"UNIDADE_ENTRADA", Forma::Texto, c.unidade, atributos},
                    {"QUANTIDADE_UND", Forma::Esquerda("#,##0.00", 10), c.quantidade, atributos},
                    {"VALOR_UNITARIO", Forma::Esquerda(kMascaraValor, 7), c.valorUnitario, atributos},
                    {"VALOR_TOTAL", Forma::Esquerda(kMascaraValor, 10), c.valorTotal, atributos},
                    {"ALIQUOTA_ICMS", Forma::Numero("#0"), c.aliquotaIcms, atributos}});
}

const Layout kPrenvola = {
    .procedimento = "imprime_nota_entrada_prenvola",
    .colunas = 83, .linhas = 72, .lpp = TLpp::Six, .fonte = TPitch::S10cpp, .gerenciador = true,
    .consultas = kConsultasPrenvola,
    .repasses = {},
    .campos = {{"XX", Forma::Literal, 6, 61}, {"NOTA_ENTRADA", Forma::Nota, 6, 70, kExpanded},
               {"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros(40), 11, 2, kComp17},
               {"CODIGO_NATUREZA_OPERACAO", Forma::Texto, 11, 28, kComp20},
               {"RAZAO_SOCIAL_CLIENTE", Forma::Primeiros(94), 14, 2, kComp17}, {"CGC_CLIENTE", Forma::CnpjCpf, 14, 53},
               {"DATA_EMISSAO", Forma::Texto, 14, 73}, {"ENDERECO_CLIENTE", Forma::Primeiros(77), 16, 2, kComp17},
               {"CEP_CLIENTE", Forma::Texto, 16, 62}, {"DATA_ENTRADA", Forma::Texto, 16, 73},
               {"CIDADE_CLIENTE", Forma::Texto, 18, 2}, {"FONE_CLIENTE", Forma::Texto, 18, 38, kComp17},
               {"UF_CLIENTE", Forma::Texto, 18, 49}, {"IE_CLIENTE", Forma::Texto, 18, 53},
               {"BASE_ICMS", Forma::Valor, 47, 3}, {"VALOR_ICMS", Forma::Valor, 47, 20},
               {"TOTAL_PRODUTOS", Forma::Valor10, 47, 70}, {"FRETE", Forma::Valor, 49, 3},
               {"0,00", Forma::Literal, 49, 36}, {"VALOR_IPI", Forma::Valor, 49, 50},
               {"VALOR_TOTAL", Forma::Valor10, 49, 70},
               {"RAZAO_SOCIAL_TRANSPORTADORA", Forma::Texto, 52, 2}, {"TIPO_FRETE", Forma::Texto, 52, 50},
               {"CGC_TRANSPORTADORA", Forma::CnpjCpf, 52, 65}, {"ENDERECO_TRANSPORTADORA", Forma::Texto, 54, 2},
               {"CIDADE_TRANSPORTADORA", Forma::Texto, 54, 44}, {"UF_TRANSPORTADORA", Forma::Texto, 54, 62},
               {"IE_TRANSPORTADORA", Forma::Texto, 54, 66}, {"QUANTIDADE_VOLUMES", Forma::Texto, 56, 6},
               {"ESPECIE_VOLUMES", Forma::Texto, 56, 19}, {"PESO_BRUTO", Forma::Valor10, 56, 56},
               {"PESO_LIQUIDO", Forma::Valor10, 56, 70}, {"NOTA_ENTRADA", Forma::Nota, 69, 71, kExpanded}},
    .itens = {.primeiraLinha = 25, .colunas = ColunasPrenvola({.codigoMaterial = 2, .descricao = 8,
                                                               .classificacao = 36, .situacaoTributaria = 40,
                                                               .unidade = 44, .quantidade = 46, .valorUnitario = 57,
                                                               .valorTotal = 65, .aliquotaIcms = 76}, kComp12),
              .larguraObs = 0, .colunaObs = 8, .limite = 11, .obsPorLinha = true},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .preview = true,
};

// The unit and the padded quantity share column 100, as on the form.
const Layout kDastrino = {
    .procedimento = "imprime_nota_entrada_dastrino",
    .colunas = 175, .linhas = 96, .lpp = TLpp::Eight, .fonte = TPitch::S20cpp, .gerenciador = true,
    .consultas = kConsultasPrenvola,
    .repasses = {},
    .campos = {{"XX", Forma::Literal, 4, 125}, {"NOTA_ENTRADA", Forma::Nota, 4, 155},
               {"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros(40), 11, 2},
               {"CODIGO_NATUREZA_OPERACAO", Forma::Texto, 11, 62},
               {"RAZAO_SOCIAL_CLIENTE", Forma::Texto, 15, 2}, {"CGC_CLIENTE", Forma::CnpjCpf, 15, 110},
               {"DATA_EMISSAO", Forma::Texto, 15, 151}, {"ENDERECO_CLIENTE", Forma::Texto, 17, 2},
               {"BAIRRO_CLIENTE", Forma::Texto, 17, 90}, {"CEP_CLIENTE", Forma::Texto, 17, 130},
               {"DATA_ENTRADA", Forma::Texto, 17, 151}, {"CIDADE_CLIENTE", Forma::Texto, 20, 2},
               {"FONE_CLIENTE", Forma::Texto, 20, 75}, {"UF_CLIENTE", Forma::Texto, 20, 103},
               {"IE_CLIENTE", Forma::Texto, 20, 115},
               {"BASE_ICMS", Forma::Valor, 60, 3}, {"VALOR_ICMS", Forma::Valor, 60, 40},
               {"TOTAL_PRODUTOS", Forma::Valor10, 60, 145}, {"FRETE", Forma::Valor, 63, 3},
               {"VALOR_IPI", Forma::Valor, 63, 110}, {"VALOR_TOTAL", Forma::Valor10, 63, 145},
               {"RAZAO_SOCIAL_TRANSPORTADORA", Forma::Texto, 67, 2}, {"TIPO_FRETE", Forma::Texto, 67, 89},
               {"CGC_TRANSPORTADORA", Forma::CnpjCpf, 67, 135}, {"ENDERECO_TRANSPORTADORA", Forma::Texto, 69, 2},
               {"CIDADE_TRANSPORTADORA", Forma::Texto, 69, 75}, {"UF_TRANSPORTADORA", Forma::Texto, 69, 124},
               {"IE_TRANSPORTADORA", Forma::Texto, 69, 135}, {"QUANTIDADE_VOLUMES", Forma::Texto, 72, 6},
               {"ESPECIE_VOLUMES", Forma::Texto, 72, 30}, {"PESO_BRUTO", Forma::Valor10, 72, 128},
               {"PESO_LIQUIDO", Forma::Valor10, 72, 150}, {"NOTA_ENTRADA", Forma::Nota, 90, 151}},
    .itens = {.primeiraLinha = 32, .colunas = ColunasPrenvola({.codigoMaterial = 1, .descricao = 11,
                                                               .classificacao = 87, .situacaoTributaria = 93,
                                                               .unidade = 100, .quantidade = 100,
                                                               .valorUnitario = 122, .valorTotal = 145,
                                                               .aliquotaIcms = 160}, 0),
              .larguraObs = 0, .colunaObs = 2, .limite = 20, .obsPorLinha = true},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .preview = true,
};

// ---------------------------------------------------------------- Zolmarda

const Layout kZolmarda = {
    .procedimento = "imprime_nota_entrada_zolmarda",
    .colunas = 166, .linhas = 88, .lpp = TLpp::Eight, .fonte = TPitch::S12cpp, .gerenciador = true,
    .consultas = {.tagCabecalho = 8153, .tagItens = 8153, .tagMarcacao = 8153, .tagEspacada = true},
    .repasses = {},
    .campos = Totais({.notaEntradaCopia = {84, 87},
                      .baseCalculoIcms = {58, 8}, .valorIcms = {58, 24}, .baseIcmsSubstituicao = {58, 50},
                      .valorIcmsSubstituicao = {58, 70}, .totalProdutos = {58, 82},
                      .frete = {60, 8}, .valorSeguro = {60, 24}, .valorIpi = {60, 70}, .valorTotal = {60, 82},
                      .transportadora = {63, 4}, .tipoFrete = {63, 56}, .cgcTransportadora = {63, 75},
                      .enderecoTransportadora = {65, 4}, .cidadeTransportadora = {65, 48}, .ufTransportadora = {65, 70},
                      .ieTransportadora = {65, 75},
                      .quantidadeVolumes = {67, 10}, .especieVolumes = {67, 20}, .pesoBruto = {67, 72},
                      .pesoLiquido = {67, 85}}),
    .itens = {.primeiraLinha = 26, .colunas = {}, .larguraObs = 0, .colunaObs = 2, .limite = 1},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .continuo = {.primeiraLinha = 0, .itensPorPagina = 0, .larguraObs = 0, .colunaObs = 0,
                 .cabecalho = Cabecalho({.marcaEntrada = {4, 74},
                                         .notaEntrada = {3, 86},
                                         .descricaoNatureza = {11, 1}, .codigoNatureza = {11, 33},
                                         .razaoSocial = {14, 2}, .cgc = {14, 63}, .dataEmissao = {14, 86},
                                         .endereco = {16, 2}, .bairro = {16, 49}, .cep = {16, 73},
                                         .dataEntrada = {16, 86},
                                         .cidade = {18, 2}, .fone = {18, 45}, .uf = {18, 59}, .ie = {18, 63}}),
                 .asteriscos = AsteriscosPorLinha("******", {{58, {8, 24, 50, 70, 82}}, {60, {8, 24, 50, 70, 82}},
                                                             {63, {{4, "****************"}, {56, "*"},
                                                                   {60, "********"}, {75, "********"}}},
                                                             {65, {{4, "****************"}, {48, "****************"},
                                                                   {70, "**"}, {75, "*********"}}},
                                                             {67, {{10, "***"}, {20, "*****"}, {72, "*******"},
                                                                   {85, "*******"}}}})},
    .bensServicos = {.linhaBens = 26, .linhaServicos = 42, .bensPorPagina = 10, .servicosPorBloco = 13,
                     .bens = {{"CODIGO_MATERIAL", Forma::Esquerda(5), 1}, {"DESCRICAO", Forma::Primeiros(28), 11},
                              {"CODIGO_SITUACAO_TRIBUTARIA", Forma::Texto, 57}, {"UNIDADE_ENTRADA", Forma::Texto, 62},
                              {"QUANTIDADE_UND", Forma::Esquerda("#,##0.00", 7), 65},
                              {"VALOR_UNITARIO", Forma::Esquerda(kMascaraValor, 7), 74},
                              {"VALOR_TOTAL", Forma::Esquerda(kMascaraValor, 10), 84},
                              {"ALIQUOTA_ICMS", Forma::Numero("#0"), 95}},
                     .servicos = {{"DESCRICAO", Forma::Primeiros(28), 5},
                                  {"QUANTIDADE_UND", Forma::Esquerda("#,##0.00", 7), 50},
                                  {"VALOR_UNITARIO", Forma::Esquerda(kMascaraValor, 7), 65},
                                  {"VALOR_TOTAL", Forma::Esquerda(kMascaraValor, 10), 74}},
                     .colunaTransportar = 28, .colunaTrazido = 2, .colunaObs = 2,
                     .linhaTotalServicos = 53, .linhaIss = 48, .colunaServicos = 84, .colunaAsteriscosServicos = 86,
                     .linhaRodape = 84, .colunaRodape = 87},
    .preview = true,
};

} // namespace

// Checks a descriptor against its own page without needing an invoice: it hands places of the
// layout to a ConferePagina built from the layout's columns, lines, line spacing and pitch. For
// the parts that repeat down the page it tries the ends instead of every line, since the lines
// between them lie inside. It returns nothing and looks at no result, so what happens to a place
// that does not fit is up to ConferePagina. A new part of Layout that has coordinates needs its
// own check here.
void ConfereLayout(const Layout& l) {
    const ConferePagina pagina(l.procedimento, {l.colunas, l.linhas, l.lpp, l.fonte});
    for (const Campo& c : l.campos) pagina.Posicao(c);
    const AreaItens& a = l.itens;
    // The last line the item area can reach, with the first line counted as one of the limite
    // lines, hence the - 1. For kOlmera: 26 + 1 + 20 - 1 = 46. Without linhasAntesObs the result
    // would be 45, and the observations could reach one line further than was checked.
    const int ultimaItens = a.primeiraLinha + a.linhasAntesObs + a.limite - 1;
    // The columns are the same on each item line, so trying them on the first and on the last line
    // covers the whole area. kZolmarda has no columns here and skips the loop; its lists are in
    // bensServicos and are checked further down.
    for (const ColunaItem& c : a.colunas) {
        pagina.Posicao(c, a.primeiraLinha);
        pagina.Posicao(c, ultimaItens);
    }
    pagina.Posicao("OBSERVACOES", a.linhaObs ? a.linhaObs + 2 : ultimaItens, a.colunaObs, a.larguraObs);
    // Runs for the layouts that list fixed places for the payables. In the Fluxo and Texto modes
    // used here the list is empty, and the two tests after this loop take over.
    for (const PosicaoTitulo& p : l.titulos.posicoes) {
        const int linha = l.titulos.aposExtenso ? l.extenso.linha + l.extenso.pecas - 1 + p.linha : p.linha;
        pagina.Posicao("NUMERO_TITULO", linha, p.colNumero);
        // The due date and the value are checked with 10 characters each, so it is the end of the
        // text that has to fit and not just its start: a value in column 145 on kNardevo reaches
        // column 154 of 160.
        pagina.Posicao("DATA_VENCIMENTO", linha, p.colVencimento, 10);
        pagina.Posicao("VALOR", linha, p.colValor, 10);
    }
    if (l.titulos.modo == ModoTitulos::Texto) pagina.Posicao("titulos", l.titulos.linha, l.titulos.coluna);
    if (l.titulos.modo == ModoTitulos::Fluxo) pagina.Posicao("titulos", l.titulos.linha, l.titulos.limiteColuna);
    if (l.extenso.linha)
        pagina.Posicao("valor por extenso", l.extenso.linha + l.extenso.pecas - 1, l.extenso.coluna, 80);
    // Covers the page header of the continuous forms, which is kept outside campos and so was not
    // seen by the first loop. Neither this loop nor the next asks for continuo.primeiraLinha, and
    // that matters for kZolmarda: it has 0 there and still fills both lists. An empty list checks
    // nothing.
    for (const Campo& c : l.continuo.cabecalho) pagina.Posicao(c);
    // The length of the text is the width to check, since each run of asterisks may have its own:
    // "********" in column 150 reaches column 157, and "**" in 129 reaches 130. strlen returns an
    // unsigned size, hence the conversion to int. It also needs a real string, so texto must not
    // be null.
    for (const Asteriscos& r : l.continuo.asteriscos)
        pagina.Posicao("asteriscos", r.linha, r.coluna, int(std::strlen(r.texto)));
    // linhaBens tells whether the form has separate blocks for goods and services; at 0 the whole
    // part is skipped. Of the layouts here kZolmarda has it. z is a reference that exists only
    // within this if.
    if (const BensServicos& z = l.bensServicos; z.linhaBens) {
        for (const ColunaItem& c : z.bens) pagina.Posicao(c, z.linhaBens + z.bensPorPagina);
        for (const ColunaItem& c : z.servicos) pagina.Posicao(c, z.linhaServicos + z.servicosPorBloco + 1);
        // This value and the two after it have a line of their own and do not depend on the number
        // of items. Ten characters from column 84 end in column 93.
        pagina.Posicao("VALOR_ISS", z.linhaIss, z.colunaServicos, 10);
        // The column used is that of the asterisks, 86, which lies to the right of colunaServicos,
        // 84. With 6 characters it ends in column 91.
        pagina.Posicao("TOTAL_SERVICO", z.linhaTotalServicos, z.colunaAsteriscosServicos, 6);
        pagina.Posicao("rodapé", z.linhaRodape, z.colunaRodape, 6);
    }
    if (l.segunda.primeiraLinha)
        for (const ColunaItem& c : l.segunda.colunas) pagina.Posicao(c, l.segunda.primeiraLinha + a.limite - 1);
}

// The list of the layouts that can be found by name. A descriptor defined above but not added here
// is unknown to LayoutPorNome, even if the repasses of another layout name it.
const std::vector<const Layout*>& Layouts() {
    // Built on the first call and kept until the program ends; the language makes that first
    // construction safe across threads. The pointers refer to constants of this file, so none is
    // null and the caller must not delete them. The constants themselves are filled while the
    // program starts, so code that runs before that, such as another file's global initialiser,
    // could find them still empty.
    static const std::vector<const Layout*> todos = {&kNardevo, &kNardevoLenvara, &kNardevoMuriqua, &kSufeno,
                                                     &kCaldesomo, &kOlmera, &kFenduvia,
                                                     &kQuelindeTorvessina, &kNardevoContinuo, &kNardevoCordasse,
                                                     &kNardevoOstavela, &kZolmarda, &kTremosilCP, &kVintora,
                                                     &kPrenvola, &kDastrino};
    return todos;
}

// Compares the whole name, upper and lower case included: "imprime_nota_entrada_olmera" does not
// find kOlmera, whose procedimento is "ImprimeNotaEntradaOlmera". The first match wins, so each
// procedimento has to be unique for its layout to be reachable. The pointer returned stays valid
// for the life of the program and belongs to this file.
const Layout* LayoutPorNome(const std::string& procedimento) {
    for (const Layout* l : Layouts())
        if (procedimento == l->procedimento) return l;
    // An unknown or empty name ends here. It is reported by the null pointer alone, with no
    // exception, so the caller has to test the result before using it.
    return nullptr;
}

} // namespace qk::invoice_print
