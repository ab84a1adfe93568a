// The forms that a company numbers itself, one descriptor each.
#include <cstring>

#include "invoice_print/numeradas.h"
#include "platform/core/errors.h"

namespace qk::invoice_print {

using dotmatrix::TPitch;
using dotmatrix::TLpp;

namespace {

std::vector<Campo> CabecalhoVaspurel() {
    return {
        {"NOTA_ENTRADA", Forma::NotaSeis, 3, 130}, {"X", Forma::Literal, 3, 112},
        {"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros(25), 8, 24}, {"CODIGO_NATUREZA_OPERACAO", Forma::Texto, 8, 50},
        {"RAZAO_SOCIAL_CLIENTE", Forma::ClienteRazao, 11, 24}, {"CGC_CLIENTE", Forma::Documento, 11, 101},
        {"DATA_EMISSAO", Forma::Texto, 11, 126}, {"ENDERECO_CLIENTE", Forma::Texto, 13, 24},
        {"BAIRRO_CLIENTE", Forma::SemNulo, 13, 81},
        {.conteudo = "CEP_CLIENTE", .forma = Forma::Texto, .linha = 13, .coluna = 109, .paginas = Paginas::Primeira},
        {.conteudo = "CEP_CLIENTE", .forma = Forma::CepComHifen, .linha = 13, .coluna = 109,
         .paginas = Paginas::Seguintes},
        {"DATA_ENTRADA", Forma::Data, 13, 126}, {"CIDADE_CLIENTE", Forma::SemNulo, 15, 24},
        {"FONE_CLIENTE", Forma::Texto, 15, 75}, {"UF_CLIENTE", Forma::SemNulo, 15, 92},
        {"INSCRICAO_ESTADUAL_CLIENTE", Forma::Texto, 15, 102}, {"DATA_ENTRADA", Forma::Hora, 15, 126},
    };
}

std::vector<Campo> UltimaPaginaVaspurel() {
    return {
        {"BASE_ICMS", Forma::Direita(kMascaraValor, 15), 41, 24},
        {"IMPOSTO_ICMS", Forma::Direita(kMascaraValor, 15), 41, 41},
        {"0,00", Forma::Literal, 41, 72}, {"0,00", Forma::Literal, 41, 94},
        {"TOTAL_PRODUTOS", Forma::Direita(kMascaraValor, 21), 41, 105},
        {"FRETE", Forma::Direita(kMascaraValor, 15), 43, 24},
        {"0,00", Forma::Literal, 43, 52}, {"0,00", Forma::Literal, 43, 94},
        {"VALOR_TOTAL", Forma::Direita(kMascaraValor, 21), 43, 105},
        {"RAZAO_SOCIAL_TRANSPORTADORA", Forma::Texto, 46, 24}, {"TIPO_FRETE", Forma::Texto, 46, 91},
        {"UF_TRANSPORTADORA", Forma::Texto, 46, 109}, {"CGC_TRANSPORTADORA", Forma::Texto, 46, 114},
        {"ENDERECO_TRANSPORTADORA", Forma::Texto, 48, 24}, {"CIDADE_TRANSPORTADORA", Forma::Texto, 48, 81},
        {"QUANTIDADE_VOLUMES", Forma::Texto, 50, 30}, {"ESPECIE_VOLUMES", Forma::Texto, 50, 46},
        {"PESO_BRUTO", Forma::Direita("#,##0.000", 9), 50, 102},
        {"PESO_LIQUIDO", Forma::Direita("#,##0.000", 9), 50, 119},
    };
}

// 137 columns: the form's fields end at column 137 (the declared 80 would drop every field beyond it).
LayoutNumerado Vaspurel(const char* procedimento, bool nova) {
    // Everything but the item columns is common to both versions, so itens starts empty and is
    // filled below according to nova. The named initialisers must follow the order in which
    // LayoutNumerado declares its members, or the code does not compile. In the asterisk table a
    // bare column takes "******", while a pair brings its own text, as with "***" at 46,109, where
    // the state is printed.
    LayoutNumerado f = {
        .procedimento = procedimento, .numeracao = Numeracao::Vaspurel,
        .colunas = 137, .linhas = 68, .lpp = TLpp::Eight, .fonte = TPitch::S17cpp,
        .gerenciador = false, .setupACadaImpressao = false, .propriedade = true, .versaoNova = nova,
        .cabecalho = CabecalhoVaspurel(), .itens = {},
        .primeiraLinha = 19, .ultimaLinha = 38, .colunaTransportar = 32, .colunaTrazido = 32,
        .obsEmPecas = true, .colunaObs = 33, .ultimaPagina = UltimaPaginaVaspurel(),
        .rodape = {{"CODIGO DO POSTO FISCAL: 521-6", Forma::Literal, 53, 78},
                   {"NOTA_ENTRADA", Forma::NotaSeis, 64, 124}},
        .asteriscos = AsteriscosPorLinha("******",
                                         {{41, {24, 52, 72, 94, 114}},
                                          {43, {24, 52, 94, 114}},
                                          {46, {{24, "****************"}, {109, "***"}, {114, "********"}}},
                                          {48, {{24, "****************"}, {81, "*******"}, {114, "*********"}}},
                                          {50, {{30, "***"}, {46, "*****"}, {64, "DIVERSAS"}, {102, "*******"},
                                                {119, "*******"}}}}),
    };
    // Eight columns. The last one sets the width of the form: the rate starts at 133 and takes 5,
    // ending exactly at column 137, so moving it right by one makes ConfereLayout throw. The name
    // is cut to 34 characters and ends at column 66. A NULL rate prints as a lone "%".
    if (!nova) {
        f.itens = {{"CODIGO_MATERIAL", Forma::Direita("######", 7), 24}, {"NOME", Forma::Primeiros(34), 33},
                   {"CODIGO_SITUACAO_TRIBUTARIA", Forma::Texto, 89}, {"UNIDADE_ENTRADA", Forma::Texto, 93},
                   {"QUANTIDADE_UND", Forma::Direita("##0.000#", 10), 95},
                   {"VALOR_UNITARIO", Forma::Direita(kMascaraValor, 10), 107},
                   {"VALOR_TOTAL", Forma::Direita(kMascaraValor, 11), 122}, {"ALIQUOTA_ICMS", Forma::Taxa(5), 133}};
    } else {
        // Ten columns: the IPI rate and amount are added at the right, and to make room the total
        // moves from 122 to 111 and the ICMS rate from 133 to 123. VALOR_IPI now touches the edge,
        // 9 columns from 129 ending at 137. Taxa(3) is just wide enough for two digits and the
        // sign, such as "18%".
        f.itens = {{"CODIGO_MATERIAL", Forma::Direita("######", 7), 24}, {"NOME", Forma::Primeiros(34), 33},
                   {"CODIGO_SITUACAO_TRIBUTARIA", Forma::Texto, 80}, {"UNIDADE_ENTRADA", Forma::Texto, 88},
                   {"QUANTIDADE_UND", Forma::Direita("##0.000#", 10), 89},
                   {"VALOR_UNITARIO", Forma::Direita(kMascaraValor, 10), 96},
                   {"VALOR_TOTAL", Forma::Direita(kMascaraValor, 11), 111}, {"ALIQUOTA_ICMS", Forma::Taxa(3), 123},
                   {"ALIQUOTA_IPI", Forma::Taxa(3), 127}, {"VALOR_IPI", Forma::Direita("###,##0.00", 9), 129}};
    }
    return f;
}

// The name given here is the key by which NumeradaPorNome finds the layout, and it must match the
// procedure name in the table of entry points letter for letter. If only one of them changes, the
// entry point no longer reaches this layout. The descriptor keeps the pointer, so the name must be
// a literal or live as long.
const LayoutNumerado kVaspurel = Vaspurel("imprime_nota_entrada_vaspurel", false);
// Same numbering and page as the layout above; only the name, the version flag and the item
// columns differ.
const LayoutNumerado kVaspurelNovo = Vaspurel("ImprimeNotaEntradaVaspurelNovo", true);

// The item area ends on line 36, five lines above the totals: a page that
// continues holds 14 items and "A TRANSPORTAR", as the form was laid out for.
// A NULL rate reads as 0 on this form.
const LayoutNumerado kPelmarosa = {
    .procedimento = "imprime_nota_entrada_pelmarosa", .numeracao = Numeracao::Pelmarosa,
    .colunas = 166, .linhas = 66, .lpp = TLpp::Six, .fonte = TPitch::S12cpp,
    .gerenciador = true, .setupACadaImpressao = true, .propriedade = false, .versaoNova = false,
    .cabecalho = {{"XX", Forma::Literal, 2, 75}, {"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros(25), 7, 1},
                  {"CODIGO_NATUREZA_OPERACAO", Forma::Texto, 7, 33}, {"RAZAO_SOCIAL_CLIENTE", Forma::Texto, 10, 2},
                  {"CGC_CLIENTE", Forma::Texto, 10, 63}, {"DATA_EMISSAO", Forma::Texto, 10, 86},
                  {"ENDERECO_CLIENTE", Forma::Texto, 12, 2}, {"BAIRRO_CLIENTE", Forma::Texto, 12, 48},
                  {"CEP_CLIENTE", Forma::Texto, 12, 73}, {"DATA_ENTRADA", Forma::Data, 12, 86},
                  {"CIDADE_CLIENTE", Forma::Texto, 14, 2}, {"FONE_CLIENTE", Forma::Texto, 14, 45},
                  {"UF_CLIENTE", Forma::Texto, 14, 59}, {"INSCRICAO_ESTADUAL_CLIENTE", Forma::Texto, 14, 63}},
    .itens = {{"CODIGO_MATERIAL", Forma::Direita(5), 1}, {"NOME", Forma::Primeiros(35), 7},
              {"CODIGO_SITUACAO_TRIBUTARIA", Forma::Texto, 48}, {"UNIDADE_ENTRADA", Forma::Texto, 52},
              {"QUANTIDADE_UND", Forma::Direita("00#.###", 6), 55},
              {"VALOR_UNITARIO", Forma::Direita(",##0.0000", 10), 65},
              {"VALOR_TOTAL", Forma::Direita(",##0.00", 11), 79}, {"ALIQUOTA_ICMS", Forma::TaxaNulaZero(6), 91}},
    .primeiraLinha = 22, .ultimaLinha = 36, .colunaTransportar = 28, .colunaTrazido = 1,
    .obsEmPecas = false, .colunaObs = 20,
    .ultimaPagina = {{"BASE_ICMS", Forma::Direita(kMascaraValor, 12), 42, 8},
                     {"IMPOSTO_ICMS", Forma::Direita(kMascaraValor, 11), 42, 24},
                     {"0,00", Forma::Literal, 42, 50}, {"0,00", Forma::Literal, 42, 70},
                     {"TOTAL_PRODUTOS", Forma::Direita(kMascaraValor, 16), 42, 80},
                     {"FRETE", Forma::Direita(kMascaraValor, 12), 44, 8},
                     {"0,00", Forma::Literal, 44, 24}, {"0,00", Forma::Literal, 44, 50},
                     {"0,00", Forma::Literal, 44, 70},
                     {"VALOR_TOTAL", Forma::Direita(kMascaraValor, 16), 44, 80},
                     {"RAZAO_SOCIAL_TRANSPORTADORA", Forma::Texto, 47, 4}, {"TIPO_FRETE", Forma::Texto, 47, 58},
                     {"CGC_TRANSPORTADORA", Forma::Texto, 47, 75}, {"ENDERECO_TRANSPORTADORA", Forma::Texto, 49, 4},
                     {"CIDADE_TRANSPORTADORA", Forma::Texto, 49, 48}, {"UF_TRANSPORTADORA", Forma::Texto, 49, 71},
                     {"INSCRICAO_ESTADUAL_TRANSP", Forma::Texto, 49, 75}, {"QUANTIDADE_VOLUMES", Forma::Texto, 51, 10},
                     {"ESPECIE_VOLUMES", Forma::Texto, 51, 20},
                     {"PESO_BRUTO", Forma::Direita("#,##0.000", 11), 51, 72},
                     {"PESO_LIQUIDO", Forma::Direita("#,##0.000", 11), 51, 85}},
    .rodape = {},
    .asteriscos = AsteriscosPorLinha("******",
                                     {{42, {8, 24, 50, 70, 82}},
                                      {44, {8, 24, 50, 70, 82}},
                                      {47, {{4, "****************"}, {58, "***"}, {60, "********"}, {75, "***"}}},
                                      {49, {{4, "****************"}, {48, "****************"}, {71, "***"},
                                            {75, "*********"}}},
                                      {51, {{10, "***"}, {20, "*****"}, {72, "*******"}, {85, "*******"}}}}),
};

} // namespace

// The register of the numbered layouts: one that is not listed here cannot be found by name. The
// pointers refer to constants of this file that live until the program ends, so callers must not
// free them. Those constants are filled while the program starts, so this should not be used from
// the initialiser of a global in another file.
const std::vector<const LayoutNumerado*>& LayoutsNumerados() {
    static const std::vector<const LayoutNumerado*> todos = {&kVaspurel, &kVaspurelNovo, &kPelmarosa};
    return todos;
}

// Compares the text, not the pointers, and case counts. Null is the ordinary answer for a
// procedure that is not numbered; ImprimePorExportacao relies on it to go on to the other layouts.
const LayoutNumerado* NumeradaPorNome(const std::string& procedimento) {
    for (const LayoutNumerado* f : LayoutsNumerados())
        if (procedimento == f->procedimento) return f;
    return nullptr;
}

void ConfereLayout(const LayoutNumerado& f) {
    const ConferePagina pagina(f.procedimento, {f.colunas, f.linhas, f.lpp, f.fonte});
    // Fields limited to the first or the following pages are checked like the rest, since the page
    // rule is not looked at here.
    for (const auto* lista : {&f.cabecalho, &f.ultimaPagina, &f.rodape})
        for (const Campo& c : *lista) pagina.Posicao(c);
    for (const ColunaItem& c : f.itens) {
        // The column is the same on every item line, so the first and last lines stand for all
        // those between them.
        pagina.Posicao(c, f.primeiraLinha);
        pagina.Posicao(c, f.ultimaLinha);
    }
    // Measured in bytes, which equals characters as long as the runs are plain ASCII, and without
    // attributes, so in the form's default pitch.
    for (const Asteriscos& a : f.asteriscos) pagina.Posicao("asteriscos", a.linha, a.coluna, int(std::strlen(a.texto)));
    // The carry-over lines are not fields of any list, so their places are checked here with
    // widths given by hand. From column 32, 34 characters reach column 65. The text passed is only
    // the name shown in the error and does not set the width; if the printed line grows, the
    // number has to grow with it.
    pagina.Posicao("A TRANSPORTAR", f.ultimaLinha, f.colunaTransportar, 34);
    pagina.Posicao("DE TRANSPORTE", f.primeiraLinha, f.colunaTrazido, 35);
    // The item area lies above every block of the last page.
    for (const Campo& c : f.ultimaPagina)
        if (c.linha <= f.ultimaLinha)
            throw Exception(std::string("Layout ") + f.procedimento + ": o campo " + c.conteudo +
                            " fica dentro da área dos itens.");
}

} // namespace qk::invoice_print
