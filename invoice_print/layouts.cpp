// The layouts of the client firms' forms, one descriptor each.
#include <cstring>

#include "invoice_print/layout.h"
#include "platform/core/errors.h"

namespace qk::notas {

using dotmatrix::kComp12;
using dotmatrix::kComp17;
using dotmatrix::kComp20;
using dotmatrix::kNegrito;
using dotmatrix::kExpandido;
using dotmatrix::TFonte;
using dotmatrix::TLpp;

namespace {

// The supplier block, totals, carrier and volumes that every layout of this
// family prints, at the positions of one form (a line and column pair per field, in this order).
struct PosicoesComuns {
    int xx[2], nota[2], descNatureza[2], codNatureza[2], razao[2], cgc[2], emissao[2], endereco[2], bairro[2], cep[2],
        entrada[2], cidade[2], fone[2], uf[2], ie[2], hora[2], base[2], icms[2], zero1[2], zero2[2], produtos[2],
        frete[2], zero3[2], zero4[2], ipi[2], total[2], transp[2], tipoFrete[2], placa[2], cgcTransp[2],
        endTransp[2], cidTransp[2], ufTransp[2], ieTransp[2], volumes[2], especie[2], bruto[2], liquido[2];
};

// A position {0, 0} means the form does not print the field.
std::vector<Campo> CamposComuns(const PosicoesComuns& p) {
    std::vector<Campo> c;
    auto add = [&](const int* pos, const char* conteudo, Forma forma, unsigned atributos = 0) {
        if (pos[0]) c.push_back({conteudo, forma, pos[0], pos[1], atributos});
    };
    add(p.xx, "XX", Forma::Literal);
    add(p.nota, "NOTA_ENTRADA", Forma::Nota, kExpandido);
    add(p.descNatureza, "DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros40);
    add(p.codNatureza, "CODIGO_NATUREZA_OPERACAO", Forma::Texto);
    add(p.razao, "RAZAO_SOCIAL_FORNECEDOR", Forma::Texto);
    add(p.cgc, "CGC_FORNECEDOR", Forma::CnpjCpf);
    add(p.emissao, "DATA_EMISSAO", Forma::Texto);
    add(p.endereco, "ENDERECO_FORNECEDOR", Forma::Texto);
    add(p.bairro, "BAIRRO_FORNECEDOR", Forma::Texto);
    add(p.cep, "CEP_FORNECEDOR", Forma::Texto);
    add(p.entrada, "DATA_ENTRADA", Forma::Texto);
    add(p.cidade, "CIDADE_FORNECEDOR", Forma::Texto);
    add(p.fone, "FONE_FORNECEDOR", Forma::Texto);
    add(p.uf, "UF_FORNECEDOR", Forma::Texto);
    add(p.ie, "IE_FORNECEDOR", Forma::Texto);
    add(p.hora, "HORA_ENTRADA", Forma::Texto);
    add(p.base, "BASE_CALCULO_ICMS", Forma::Valor);
    add(p.icms, "VALOR_ICMS", Forma::Valor);
    add(p.zero1, "0,00", Forma::Literal);
    add(p.zero2, "0,00", Forma::Literal);
    add(p.produtos, "TOTAL_PRODUTOS", Forma::Valor10);
    add(p.frete, "FRETE", Forma::Valor);
    add(p.zero3, "0,00", Forma::Literal);
    add(p.zero4, "0,00", Forma::Literal);
    add(p.ipi, "VALOR_IPI", Forma::Valor);
    add(p.total, "VALOR_TOTAL", Forma::Valor10);
    add(p.transp, "RAZAO_SOCIAL_TRANSPORTADORA", Forma::Texto);
    add(p.tipoFrete, "TIPO_FRETE", Forma::Texto);
    add(p.placa, "PLACA_CAMINHAO", Forma::Texto, kComp12);
    add(p.cgcTransp, "CGC_TRANSPORTADORA", Forma::CnpjCpf);
    add(p.endTransp, "ENDERECO_TRANSPORTADORA", Forma::Texto);
    add(p.cidTransp, "CIDADE_TRANSPORTADORA", Forma::Texto);
    add(p.ufTransp, "UF_TRANSPORTADORA", Forma::Texto);
    add(p.ieTransp, "IE_TRANSPORTADORA", Forma::Texto);
    add(p.volumes, "QUANTIDADE_VOLUMES", Forma::Texto);
    add(p.especie, "ESPECIE_VOLUMES", Forma::Texto);
    add(p.bruto, "PESO_BRUTO", Forma::Valor10);
    add(p.liquido, "PESO_LIQUIDO", Forma::Valor10);
    return c;
}

// Item columns: code, description, [classification, tax situation,] unit, quantity, unit value, total, rate.
std::vector<ColunaItem> ColunasItens(int codigo, int descricao, int unidade, int quantidade, int unitario, int total,
                                     int aliquota, int classificacao = 0, int situacao = 0) {
    std::vector<ColunaItem> c = {{"CODIGO_MATERIAL", Forma::Texto, codigo}, {"DESCRICAO", Forma::Primeiros40, descricao}};
    if (classificacao) c.push_back({"CODIGO_CLASSIFICACAO", Forma::Texto, classificacao});
    if (situacao) c.push_back({"CODIGO_SITUACAO_TRIBUTARIA", Forma::Texto, situacao});
    c.push_back({"UNIDADE_ENTRADA", Forma::Texto, unidade});
    c.push_back({"QUANTIDADE_UND", Forma::Quantidade, quantidade});
    c.push_back({"VALOR_UNITARIO", Forma::Valor10, unitario});
    c.push_back({"VALOR_TOTAL", Forma::Valor10, total});
    c.push_back({"ALIQUOTA_ICMS", Forma::Aliquota, aliquota});
    return c;
}

std::vector<Campo> Mais(std::vector<Campo> c, std::initializer_list<Campo> outros) {
    c.insert(c.end(), outros);
    return c;
}

// ---------------------------------------------------------------- Nardevo

const Layout kNardevo = {
    .procedimento = "imprime_nota_entrada_nardevo",
    .colunas = 160, .linhas = 86, .lpp = TLpp::Oito, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = {.parteCliente = true, .horaEntrada = true, .consultaEmpresa = true},
    .repasses = {{4, "imprime_nota_entrada_nardevo_lenvara"}, {5, "imprime_nota_entrada_nardevo_muriqua"}},
    .campos = CamposComuns({{6, 116}, {4, 117}, {12, 1}, {12, 51}, {16, 1}, {16, 96}, {16, 140}, {19, 1}, {0, 0},
                            {19, 112}, {19, 140}, {21, 1}, {21, 61}, {21, 89}, {21, 96}, {21, 140}, {56, 19},
                            {56, 50}, {56, 85}, {56, 115}, {56, 145}, {59, 19}, {59, 50}, {59, 85}, {59, 115},
                            {59, 145}, {63, 2}, {63, 95}, {63, 100}, {63, 126}, {65, 2}, {65, 90}, {65, 120},
                            {65, 126}, {68, 11}, {68, 20}, {68, 120}, {68, 146}}),
    .itens = {.primeiraLinha = 33, .colunas = ColunasItens(1, 11, 84, 97, 113, 135, 149),
              .larguraObs = 80, .colunaObs = 11, .limite = 20},
    .titulos = {.modo = ModoTitulos::Posicoes,
                .posicoes = {{0, 101, 123, 145}, {1, 101, 123, 145}, {2, 101, 123, 145}},
                .aposExtenso = true},
    .extenso = {.linha = 27, .coluna = 14, .pecas = 3},
    .segunda = {},
};

const Layout kNardevoLenvara = {
    .procedimento = "imprime_nota_entrada_nardevo_lenvara",
    .colunas = 150, .linhas = 96, .lpp = TLpp::Oito, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = {.parteCliente = true, .recuoPlanta = true, .horaEntrada = true},
    .repasses = {},
    .campos = Mais(CamposComuns({{3, 100}, {3, 120}, {8, 5}, {8, 48}, {11, 5}, {11, 92}, {11, 123}, {13, 5}, {0, 0},
                                 {13, 104}, {13, 123}, {15, 5}, {15, 61}, {15, 83}, {15, 92}, {15, 123}, {43, 21},
                                 {43, 46}, {43, 75}, {43, 101}, {43, 126}, {45, 21}, {45, 46}, {45, 75}, {45, 101},
                                 {45, 126}, {48, 5}, {48, 89}, {48, 92}, {48, 120}, {50, 5}, {50, 74}, {50, 102},
                                 {50, 120}, {52, 11}, {52, 32}, {52, 100}, {52, 120}}),
                   {{"NOTA_ENTRADA", Forma::Nota, 66, 118, kExpandido}}),
    .itens = {.primeiraLinha = 22, .colunas = ColunasItens(9, 16, 82, 91, 104, 122, 134),
              .larguraObs = 122, .colunaObs = 16, .limite = 20},
    .titulos = {.modo = ModoTitulos::Posicoes,
                .posicoes = {{17, 12, 38, 57}, {17, 79, 104, 123}, {18, 12, 38, 57}, {18, 79, 104, 123},
                             {19, 79, 104, 123}}},
    .extenso = {},
    .segunda = {.primeiraLinha = 72,
                .colunas = {{"CODIGO_MATERIAL", Forma::Texto, 9}, {"DESCRICAO", Forma::Primeiros40, 17},
                            {"QUANTIDADE_UND", Forma::Quantidade, 101}, {"VALOR_UNITARIO", Forma::Valor10, 108},
                            {"VALOR_TOTAL", Forma::Valor10, 122}}},
};

const Layout kNardevoMuriqua = {
    .procedimento = "imprime_nota_entrada_nardevo_muriqua",
    .colunas = 150, .linhas = 96, .lpp = TLpp::Oito, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = {.tagCabecalho = 7921, .tagItens = 7921, .tagMarcacao = 7921, .tagTitulos = 7921,
                  .parteCliente = true, .recuoPlanta = true, .horaEntrada = true},
    .repasses = {},
    .campos = Mais(CamposComuns({{2, 85}, {2, 120}, {7, 5}, {7, 47}, {10, 5}, {11, 88}, {11, 123}, {12, 5}, {13, 81},
                                 {13, 104}, {13, 123}, {14, 5}, {15, 61}, {15, 81}, {15, 92}, {15, 123}, {39, 21},
                                 {39, 46}, {39, 75}, {39, 101}, {39, 126}, {41, 21}, {41, 46}, {41, 75}, {41, 101},
                                 {41, 126}, {44, 5}, {45, 89}, {45, 92}, {45, 118}, {46, 5}, {47, 74}, {47, 102},
                                 {47, 120}, {48, 11}, {48, 32}, {49, 100}, {49, 120}}),
                   {{"NOTA_ENTRADA", Forma::Nota, 64, 118, kExpandido}}),
    .itens = {.primeiraLinha = 21, .colunas = ColunasItens(6, 16, 87, 72, 100, 118, 133),
              .larguraObs = 122, .colunaObs = 16, .limite = 20},
    .titulos = {.modo = ModoTitulos::Posicoes,
                .posicoes = {{17, 12, 38, 57}, {17, 79, 104, 123}, {18, 12, 38, 57}, {18, 79, 104, 123}}},
    .extenso = {},
    .segunda = {},
};

// ---------------------------------------------------------------- Sufeno, Caldesomo, Olmera

const Layout kSufeno = {
    .procedimento = "imprime_nota_entrada_sufeno",
    .colunas = 160, .linhas = 86, .lpp = TLpp::Oito, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = {.classificacao = true},
    .repasses = {},
    .campos = CamposComuns({{7, 116}, {5, 116}, {12, 6}, {12, 1}, {15, 1}, {15, 96}, {15, 136}, {17, 1}, {0, 0},
                            {17, 112}, {17, 136}, {19, 1}, {19, 63}, {19, 89}, {19, 96}, {0, 0}, {66, 19},
                            {66, 48}, {66, 77}, {66, 104}, {66, 133}, {68, 19}, {68, 48}, {68, 77}, {68, 104},
                            {68, 133}, {71, 2}, {71, 85}, {71, 90}, {71, 126}, {73, 2}, {73, 90}, {73, 105},
                            {73, 126}, {75, 11}, {75, 20}, {75, 106}, {75, 133}}),
    .itens = {.primeiraLinha = 30, .colunas = ColunasItens(1, 11, 77, 87, 97, 119, 131, 65, 70),
              .larguraObs = 80, .colunaObs = 11, .limite = 20},
    .titulos = {.modo = ModoTitulos::Posicoes, .posicoes = {{22, 1, 40, 22}, {23, 1, 40, 22}}},
    .extenso = {.linha = 22, .coluna = 58, .pecas = 1},
    .segunda = {},
};

const Layout kCaldesomo = {
    .procedimento = "imprime_nota_entrada_caldesomo",
    .colunas = 160, .linhas = 86, .lpp = TLpp::Oito, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = {.tagCabecalho = 7873, .tagMarcacao = 7873, .consultaEmpresa = true},
    .repasses = {{3, "imprime_nota_entrada_sufeno"}},
    .campos = CamposComuns({{0, 0}, {6, 113}, {14, 12}, {14, 56}, {18, 12}, {18, 101}, {18, 140}, {20, 12}, {0, 0},
                            {20, 112}, {20, 140}, {23, 12}, {23, 65}, {23, 91}, {23, 98}, {0, 0}, {57, 23},
                            {57, 52}, {57, 83}, {57, 111}, {57, 141}, {59, 23}, {59, 52}, {59, 83}, {59, 111},
                            {59, 141}, {63, 12}, {63, 93}, {63, 100}, {63, 126}, {65, 12}, {65, 85}, {65, 118},
                            {65, 124}, {68, 15}, {68, 38}, {68, 120}, {68, 141}}),
    .itens = {.primeiraLinha = 29, .colunas = ColunasItens(12, 22, 91, 96, 109, 133, 147),
              .larguraObs = 133, .colunaObs = 22, .linhasAntesObs = 1, .limite = 20},
    .titulos = {},
    .extenso = {},
    .segunda = {},
};

const Layout kOlmera = {
    .procedimento = "ImprimeNotaEntradaOlmera",
    .colunas = 160, .linhas = 100, .lpp = TLpp::Oito, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = {.tagCabecalho = 7873, .tagMarcacao = 7873, .consultaEmpresa = true},
    .repasses = {{3, "imprime_nota_entrada_sufeno"}},
    .campos = CamposComuns({{0, 0}, {1, 127}, {11, 12}, {11, 59}, {15, 12}, {15, 114}, {15, 149}, {17, 12}, {17, 89},
                            {17, 121}, {17, 149}, {20, 12}, {20, 66}, {20, 98}, {20, 106}, {0, 0}, {58, 23},
                            {58, 52}, {58, 83}, {58, 111}, {58, 141}, {61, 23}, {61, 52}, {61, 83}, {61, 111},
                            {61, 141}, {65, 12}, {65, 102}, {65, 107}, {65, 133}, {67, 12}, {67, 87}, {67, 128},
                            {67, 133}, {70, 15}, {70, 28}, {70, 120}, {70, 145}}),
    .itens = {.primeiraLinha = 26, .colunas = ColunasItens(11, 21, 99, 109, 124, 145, 157),
              .larguraObs = 133, .colunaObs = 22, .linhasAntesObs = 1, .limite = 20},
    .titulos = {},
    .extenso = {},
    .segunda = {},
};

// ---------------------------------------------------------------- Fenduvia

const Layout kFenduvia = {
    .procedimento = "ImpressaoNotaEntradaFenduvia",
    .colunas = 160, .linhas = 66, .lpp = TLpp::Seis, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = {},
    .repasses = {},
    .campos = CamposComuns({{4, 111}, {4, 128}, {9, 1}, {9, 52}, {12, 1}, {12, 96}, {12, 138}, {14, 1}, {14, 83},
                            {14, 111}, {14, 138}, {16, 1}, {16, 68}, {16, 89}, {21, 96}, {0, 0}, {41, 19},
                            {41, 50}, {41, 85}, {41, 115}, {41, 140}, {43, 19}, {43, 50}, {43, 85}, {43, 115},
                            {43, 140}, {46, 2}, {46, 73}, {46, 79}, {46, 105}, {48, 2}, {48, 70}, {48, 97},
                            {48, 105}, {50, 11}, {50, 20}, {50, 105}, {50, 138}}),
    .itens = {.primeiraLinha = 22, .colunas = ColunasItens(1, 9, 93, 97, 108, 127, 145),
              .larguraObs = 80, .colunaObs = 9, .limite = 13},
    .titulos = {.modo = ModoTitulos::Fluxo, .posicoes = {}, .aposExtenso = false, .linha = 18, .coluna = 1, .limiteColuna = 146, .intervalo = 9},
    .extenso = {},
    .segunda = {},
};

// ---------------------------------------------------------------- continuous forms (Quelinde and Torvessina, Nardevo)

// Header block of the continuous forms, a line and column pair per field ({0, 0}: not printed).
struct PosicoesContinuo {
    int xx[2], nota[2]; unsigned aNota; int nota2[2]; unsigned aNota2; int descNatureza[2]; unsigned aNatureza;
    int codNatureza[2], razao[2], cgc[2], emissao[2], entrada[2], endereco[2], cep[2], bairro[2], cidade[2], fone[2],
        uf[2], ie[2], hora[2];
};

std::vector<Campo> CabecalhoContinuo(const PosicoesContinuo& p) {
    std::vector<Campo> c;
    auto add = [&](const int* pos, const char* conteudo, Forma forma, unsigned atributos = 0) {
        if (pos[0]) c.push_back({conteudo, forma, pos[0], pos[1], atributos});
    };
    add(p.xx, "XX", Forma::Literal);
    add(p.nota, "NOTA_ENTRADA", Forma::Nota, p.aNota);
    add(p.nota2, "NOTA_ENTRADA", Forma::Nota, p.aNota2);
    add(p.descNatureza, "DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros40, p.aNatureza);
    add(p.codNatureza, "CODIGO_NATUREZA_OPERACAO", Forma::Texto);
    add(p.razao, "RAZAO_SOCIAL_FORNECEDOR", Forma::Texto);
    add(p.cgc, "CGC_FORNECEDOR", Forma::CnpjCpf);
    add(p.emissao, "DATA_EMISSAO", Forma::Texto);
    add(p.entrada, "DATA_ENTRADA", Forma::Texto);
    add(p.endereco, "ENDERECO_FORNECEDOR", Forma::Texto);
    add(p.cep, "CEP_FORNECEDOR", Forma::Texto);
    add(p.bairro, "BAIRRO_FORNECEDOR", Forma::Texto);
    add(p.cidade, "CIDADE_FORNECEDOR", Forma::Texto);
    add(p.fone, "FONE_FORNECEDOR", Forma::Texto);
    add(p.uf, "UF_FORNECEDOR", Forma::Texto);
    add(p.ie, "IE_FORNECEDOR", Forma::Texto);
    add(p.hora, "HORA_ENTRADA", Forma::Texto);
    return c;
}

// Totals (two rows of five columns) and carrier (three lines) of the continuous forms.
std::vector<Campo> FinalContinuo(int l1, int l2, const int (&r1)[5], const int (&r2)[5], int la, int lb, int lc,
                                 const int (&a)[4], const int (&b)[4], const int (&cc)[4]) {
    return {
        {"BASE_CALCULO_ICMS", Forma::Valor, l1, r1[0]}, {"VALOR_ICMS", Forma::Valor, l1, r1[1]},
        {"0,00", Forma::Literal, l1, r1[2]}, {"0,00", Forma::Literal, l1, r1[3]},
        {"TOTAL_PRODUTOS", Forma::Valor10, l1, r1[4]},
        {"FRETE", Forma::Valor, l2, r2[0]}, {"0,00", Forma::Literal, l2, r2[1]}, {"0,00", Forma::Literal, l2, r2[2]},
        {"VALOR_IPI", Forma::Valor, l2, r2[3]}, {"VALOR_TOTAL", Forma::Valor10, l2, r2[4]},
        {"RAZAO_SOCIAL_TRANSPORTADORA", Forma::Texto, la, a[0]}, {"TIPO_FRETE", Forma::Texto, la, a[1]},
        {"PLACA_CAMINHAO", Forma::Texto, la, a[2], kComp12}, {"CGC_TRANSPORTADORA", Forma::CnpjCpf, la, a[3]},
        {"ENDERECO_TRANSPORTADORA", Forma::Texto, lb, b[0]}, {"CIDADE_TRANSPORTADORA", Forma::Texto, lb, b[1]},
        {"UF_TRANSPORTADORA", Forma::Texto, lb, b[2]}, {"IE_TRANSPORTADORA", Forma::Texto, lb, b[3]},
        {"QUANTIDADE_VOLUMES", Forma::Texto, lc, cc[0]}, {"ESPECIE_VOLUMES", Forma::Texto, lc, cc[1]},
        {"PESO_BRUTO", Forma::Valor10, lc, cc[2]}, {"PESO_LIQUIDO", Forma::Valor10, lc, cc[3]},
    };
}

constexpr Consultas kConsultasContinuo = {.tagCabecalho = 7955, .tagItens = 7955, .tagMarcacao = 7955,
                                          .parteCliente = true, .horaEntrada = true, .tagEspacada = true,
                                          .cabecalhoUmaLinha = true, .contaItens = true};
constexpr Consultas kConsultasContinuoNardevo = {.tagCabecalho = 7955, .tagItens = 7955, .tagMarcacao = 7955,
                                                 .parteCliente = true, .horaEntrada = true,
                                                 .consultaEmpresa = true, .tagEspacada = true,
                                                 .cabecalhoUmaLinha = true, .contaItens = true};
const std::vector<Repasse> kRepassesNardevo = {{4, "imprime_nota_entrada_nardevo_lenvara"},
                                               {5, "imprime_nota_entrada_nardevo_muriqua"}};

const Layout kQuelindeTorvessina = {
    .procedimento = "ImpressaoNotaEntradaQuelindeTorvessina",
    .colunas = 165, .linhas = 88, .lpp = TLpp::Oito, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = kConsultasContinuo,
    .repasses = {},
    .campos = Mais(FinalContinuo(59, 61, {17, 45, 83, 115, 145}, {17, 45, 83, 115, 145}, 64, 66, 68,
                                 {3, 101, 107, 135}, {3, 76, 129, 135}, {11, 27, 123, 149}),
                   {{"RAZAO_SOCIAL_FORNECEDOR", Forma::Cliente60, 83, 35}, {"VALOR_TOTAL", Forma::ValorTotal, 83, 100}}),
    .itens = {.primeiraLinha = 24, .colunas = ColunasItens(2, 11, 79, 86, 105, 137, 149),
              .larguraObs = 130, .colunaObs = 11, .limite = 33},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .continuo = {.primeiraLinha = 23, .itensPorPagina = 32, .larguraObs = 130, .colunaObs = 11,
                 .cabecalho = CabecalhoContinuo({{3, 126}, {2, 147}, kNegrito | kComp12, {83, 147}, kComp12, {9, 1},
                                                 kComp17, {9, 61}, {12, 1}, {12, 108}, {12, 142}, {14, 142},
                                                 {14, 1}, {14, 120}, {14, 84}, {16, 1}, {16, 72}, {16, 101},
                                                 {16, 107}, {16, 142}}),
                 .asteriscos = {{59, 17}, {59, 50}, {59, 82}, {59, 115}, {59, 150}, {61, 17}, {61, 50}, {61, 115},
                                {61, 150}, {64, 3}, {64, 101, "*"}, {64, 107}, {64, 135}, {66, 3}, {66, 76},
                                {66, 129, "**"}, {66, 135}, {68, 5}, {68, 27}, {68, 55, "*****"}, {68, 76, "*****"},
                                {68, 125}, {68, 150}}},
};

const Layout kNardevoContinuo = {
    .procedimento = "imprime_nota_entrada_nardevo_continuo",
    .colunas = 160, .linhas = 88, .lpp = TLpp::Oito, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = kConsultasContinuoNardevo,
    .repasses = kRepassesNardevo,
    .campos = FinalContinuo(57, 59, {17, 50, 85, 115, 145}, {17, 50, 85, 115, 145}, 63, 65, 67, {3, 99, 107, 133},
                            {2, 96, 126, 133}, {11, 23, 125, 149}),
    .itens = {.primeiraLinha = 28, .colunas = ColunasItens(2, 14, 89, 100, 120, 140, 153),
              .larguraObs = 130, .colunaObs = 11, .limite = 26},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .continuo = {.primeiraLinha = 27, .itensPorPagina = 25, .larguraObs = 130, .colunaObs = 11,
                 .cabecalho = CabecalhoContinuo({{3, 122}, {4, 147}, kExpandido, {84, 147}, kExpandido, {10, 2}, 0,
                                                 {10, 55}, {13, 2}, {13, 104}, {13, 150}, {15, 150}, {15, 2},
                                                 {15, 119}, {0, 0}, {17, 2}, {17, 64}, {17, 93}, {17, 103},
                                                 {17, 150}}),
                 .asteriscos = {{57, 17}, {57, 50}, {57, 85}, {57, 115}, {57, 145}, {59, 17}, {59, 50}, {59, 85},
                                {59, 115}, {59, 145}, {63, 2}, {63, 99, "*"}, {63, 107}, {63, 133}, {65, 2},
                                {65, 96}, {65, 126, "**"}, {65, 133}, {67, 5}, {67, 23}, {67, 126}, {67, 151}}},
};

const Layout kNardevoCordasse = {
    .procedimento = "imprime_nota_entrada_nardevo_cordasse",
    .colunas = 165, .linhas = 88, .lpp = TLpp::Oito, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = kConsultasContinuoNardevo,
    .repasses = kRepassesNardevo,
    .campos = FinalContinuo(53, 56, {18, 45, 80, 110, 145}, {19, 45, 80, 110, 145}, 60, 62, 65, {3, 92, 98, 135},
                            {3, 80, 119, 133}, {11, 23, 117, 145}),
    .itens = {.primeiraLinha = 28, .colunas = ColunasItens(1, 10, 75, 79, 88, 110, 132),
              .larguraObs = 130, .colunaObs = 10, .limite = 25},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .continuo = {.primeiraLinha = 27, .itensPorPagina = 24, .larguraObs = 130, .colunaObs = 10,
                 .cabecalho = CabecalhoContinuo({{3, 122}, {1, 147}, kExpandido, {81, 147}, kExpandido, {9, 2},
                                                 kComp20, {9, 48}, {13, 3}, {13, 104}, {13, 150}, {16, 150},
                                                 {16, 3}, {16, 119}, {0, 0}, {19, 3}, {19, 66}, {19, 95}, {19, 103},
                                                 {19, 150}}),
                 .asteriscos = {{53, 18}, {53, 45}, {53, 80}, {53, 110}, {53, 145}, {56, 19}, {56, 45}, {56, 80},
                                {56, 110}, {56, 145}, {60, 2}, {60, 92, "*"}, {60, 98}, {60, 133}, {62, 3},
                                {62, 80}, {62, 119, "**"}, {62, 133}, {65, 5}, {65, 23}, {65, 117}, {65, 145}}},
};

const Layout kNardevoOstavela = {
    .procedimento = "imprime_nota_entrada_nardevo_ostavela",
    .colunas = 165, .linhas = 88, .lpp = TLpp::Oito, .fonte = TFonte::S20cpp, .gerenciador = false,
    .consultas = kConsultasContinuoNardevo,
    .repasses = kRepassesNardevo,
    .campos = Mais(FinalContinuo(52, 54, {19, 50, 85, 115, 145}, {19, 50, 85, 115, 145}, 58, 60, 62,
                                 {3, 99, 107, 133}, {2, 100, 132, 138}, {11, 23, 125, 149}),
                   {{"NOTA_ENTRADA", Forma::Nota, 69, 108}}),
    .itens = {.primeiraLinha = 26, .colunas = ColunasItens(2, 14, 89, 61, 120, 140, 153),
              .larguraObs = 130, .colunaObs = 11, .limite = 26},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .continuo = {.primeiraLinha = 25, .itensPorPagina = 25, .larguraObs = 130, .colunaObs = 11,
                 .cabecalho = CabecalhoContinuo({{2, 122}, {3, 147}, kExpandido, {83, 147}, kExpandido, {9, 3}, 0,
                                                 {9, 55}, {12, 3}, {12, 108}, {12, 150}, {14, 150}, {14, 3},
                                                 {14, 119}, {0, 0}, {16, 3}, {16, 64}, {16, 93}, {16, 103},
                                                 {16, 150}}),
                 .asteriscos = {{52, 19}, {52, 50}, {52, 85}, {52, 115}, {52, 145}, {54, 19}, {54, 50}, {54, 85},
                                {54, 115}, {54, 145}, {58, 2}, {58, 99, "*"}, {58, 107}, {58, 133}, {60, 2},
                                {60, 96}, {60, 126, "**"}, {60, 133}, {62, 5}, {62, 23}, {62, 125}, {62, 149}}},
};

// ---------------------------------------------------------------- Tremosil CP

// 160 columns: the form's fields reach column 157 (the dates at 148).
const Layout kTremosilCP = {
    .procedimento = "imprime_nota_entrada_tremosilCP",
    .colunas = 160, .linhas = 66, .lpp = TLpp::Seis, .fonte = TFonte::S20cpp, .gerenciador = false,
    .consultas = {.tagCabecalho = 7591, .tagItens = 7591, .tagMarcacao = 7591, .tagEspacada = true,
                  .proximaNota = true},
    .repasses = {},
    .campos = {{"XX", Forma::Literal, 4, 124}, {"NOTA_ENTRADA", Forma::Nota, 4, 144, kComp12},
               {"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros40, 9, 2}, {"CODIGO_NATUREZA_OPERACAO", Forma::Texto, 9, 49},
               {"RAZAO_SOCIAL_FORNECEDOR", Forma::Texto, 12, 2}, {"CGC_FORNECEDOR", Forma::CnpjCpf, 12, 104},
               {"DATA_EMISSAO", Forma::Texto, 12, 148}, {"ENDERECO_FORNECEDOR", Forma::Texto, 14, 4},
               {"CEP_FORNECEDOR", Forma::Texto, 14, 124}, {"DATA_ENTRADA", Forma::Texto, 14, 148},
               {"CIDADE_FORNECEDOR", Forma::Texto, 16, 4}, {"FONE_FORNECEDOR", Forma::Texto, 16, 66},
               {"UF_FORNECEDOR", Forma::Texto, 16, 95}, {"IE_FORNECEDOR", Forma::Texto, 16, 106},
               // The products box prints the products' total alone.
               {"BASE_CALCULO_ICMS", Forma::Valor, 39, 12}, {"VALOR_ICMS", Forma::Valor, 39, 44},
               {"0,00", Forma::Literal, 39, 80}, {"0,00", Forma::Literal, 39, 110},
               {"TOTAL_PRODUTOS", Forma::Valor10, 39, 138}, {"FRETE", Forma::Valor, 41, 12},
               {"0,00", Forma::Literal, 41, 44}, {"0,00", Forma::Literal, 41, 80}, {"VALOR_IPI", Forma::Valor, 41, 110},
               {"VALOR_TOTAL", Forma::Valor10, 41, 138},
               {"RAZAO_SOCIAL_TRANSPORTADORA", Forma::SemAcentos, 44, 2}, {"TIPO_FRETE", Forma::Texto, 44, 99},
               {"PLACA_CAMINHAO", Forma::Texto, 44, 102, kComp12}, {"CGC_TRANSPORTADORA", Forma::CnpjCpf, 44, 128},
               {"ENDERECO_TRANSPORTADORA", Forma::Texto, 46, 2}, {"CIDADE_TRANSPORTADORA", Forma::Texto, 46, 82},
               {"UF_TRANSPORTADORA", Forma::Texto, 46, 120}, {"IE_TRANSPORTADORA", Forma::Texto, 46, 128},
               {"QUANTIDADE_VOLUMES", Forma::Texto, 48, 12}, {"ESPECIE_VOLUMES", Forma::Texto, 48, 20},
               {"PESO_BRUTO", Forma::Valor10, 48, 116}, {"PESO_LIQUIDO", Forma::Valor10, 48, 142},
               {"NOTA_ENTRADA", Forma::Nota, 62, 144, kComp12}},
    .itens = {.primeiraLinha = 19, .colunas = ColunasItens(2, 12, 81, 87, 100, 120, 136),
              .larguraObs = 80, .colunaObs = 7, .limite = 13, .linhaObs = 33},
    .titulos = {},
    .extenso = {},
    .segunda = {},
};

// ---------------------------------------------------------------- Vintora

// The payables print as one text, a separator between one and the next.
const Layout kVintora = {
    .procedimento = "imprime_nota_entrada_vintora",
    .colunas = 170, .linhas = 72, .lpp = TLpp::Seis, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = {.tagCabecalho = 0, .tagItens = 0, .tagMarcacao = 0, .valorUnitarioItem = false},
    .repasses = {},
    .campos = {{"XX", Forma::MarcaEntrada, 8, 119}, {"NOTA_ENTRADA", Forma::Nota, 7, 150, kComp12},
               {"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros40, 14, 8}, {"CODIGO_NATUREZA_OPERACAO", Forma::Texto, 14, 52},
               {"RAZAO_SOCIAL_FORNECEDOR", Forma::Texto, 17, 9}, {"CGC_FORNECEDOR", Forma::CnpjCpf, 17, 115},
               {"DATA_EMISSAO", Forma::Texto, 17, 150}, {"ENDERECO_FORNECEDOR", Forma::Texto, 19, 9},
               {"CEP_FORNECEDOR", Forma::Texto, 19, 128}, {"DATA_ENTRADA", Forma::Texto, 19, 150},
               {"CIDADE_FORNECEDOR", Forma::Texto, 21, 9}, {"FONE_FORNECEDOR", Forma::Texto, 21, 70},
               {"UF_FORNECEDOR", Forma::Texto, 21, 98}, {"IE_FORNECEDOR", Forma::Texto, 21, 120},
               {"BASE_CALCULO_ICMS", Forma::Valor, 45, 26}, {"VALOR_ICMS", Forma::Valor, 45, 60},
               {"0,00", Forma::Literal, 45, 90}, {"0,00", Forma::Literal, 45, 120},
               {"TOTAL_PRODUTOS", Forma::Valor10, 45, 148}, {"FRETE", Forma::Valor, 47, 26},
               {"0,00", Forma::Literal, 47, 60}, {"0,00", Forma::Literal, 47, 90}, {"VALOR_IPI", Forma::Valor, 47, 120},
               {"VALOR_TOTAL", Forma::Valor10, 47, 148},
               {"RAZAO_SOCIAL_TRANSPORTADORA", Forma::Texto, 50, 9}, {"TIPO_FRETE", Forma::Texto, 50, 92},
               {"PLACA_CAMINHAO", Forma::Texto, 50, 103, kComp12}, {"CGC_TRANSPORTADORA", Forma::CnpjCpf, 50, 138},
               {"ENDERECO_TRANSPORTADORA", Forma::Texto, 52, 9}, {"CIDADE_TRANSPORTADORA", Forma::Texto, 52, 79},
               {"UF_TRANSPORTADORA", Forma::Texto, 52, 122}, {"IE_TRANSPORTADORA", Forma::Texto, 52, 138},
               {"QUANTIDADE_VOLUMES", Forma::Texto, 54, 20}, {"ESPECIE_VOLUMES", Forma::Texto, 54, 34},
               {"PESO_BRUTO", Forma::Valor10, 54, 130}, {"PESO_LIQUIDO", Forma::Valor10, 54, 152},
               {"NOTA_ENTRADA", Forma::Nota, 68, 107, kComp12}},
    .itens = {.primeiraLinha = 28,
              .colunas = {{"CODIGO_MATERIAL", Forma::Texto, 6}, {"DESCRICAO", Forma::Primeiros40, 18},
                          {"CODIGO_SITUACAO_TRIBUTARIA", Forma::Texto, 91}, {"UNIDADE_ENTRADA", Forma::Texto, 99},
                          {"QUANTIDADE_UND", Forma::Quantidade, 110}, {"VALOR_UNITARIO", Forma::Valor10, 122},
                          {"VALOR_TOTAL", Forma::Valor10, 148}, {"ALIQUOTA_ICMS", Forma::Aliquota2, 159}},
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

std::vector<ColunaItem> ColunasPrenvola(const int (&c)[9], unsigned atributos) {
    return {{"CODIGO_MATERIAL", Forma::Esquerda5, c[0], atributos},     {"DESCRICAO", Forma::Primeiros28, c[1], atributos},
            {"CODIGO_CLASSIFICACAO", Forma::Primeiros4, c[2], atributos}, {"CODIGO_SITUACAO_TRIBUTARIA", Forma::Texto, c[3], atributos},
            {"UNIDADE_ENTRADA", Forma::Texto, c[4], atributos},       {"QUANTIDADE_UND", Forma::Quantidade10, c[5], atributos},
            {"VALOR_UNITARIO", Forma::Valor7, c[6], atributos},       {"VALOR_TOTAL", Forma::ValorE10, c[7], atributos},
            {"ALIQUOTA_ICMS", Forma::Aliquota0, c[8], atributos}};
}

const Layout kPrenvola = {
    .procedimento = "imprime_nota_entrada_prenvola",
    .colunas = 83, .linhas = 72, .lpp = TLpp::Seis, .fonte = TFonte::S10cpp, .gerenciador = true,
    .consultas = kConsultasPrenvola,
    .repasses = {},
    .campos = {{"XX", Forma::Literal, 6, 61}, {"NOTA_ENTRADA", Forma::Nota, 6, 70, kExpandido},
               {"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros40, 11, 2, kComp17},
               {"CODIGO_NATUREZA_OPERACAO", Forma::Texto, 11, 28, kComp20},
               {"RAZAO_SOCIAL_CLIENTE", Forma::Primeiros94, 14, 2, kComp17}, {"CGC_CLIENTE", Forma::CnpjCpf, 14, 53},
               {"DATA_EMISSAO", Forma::Texto, 14, 73}, {"ENDERECO_CLIENTE", Forma::Primeiros77, 16, 2, kComp17},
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
               {"PESO_LIQUIDO", Forma::Valor10, 56, 70}, {"NOTA_ENTRADA", Forma::Nota, 69, 71, kExpandido}},
    .itens = {.primeiraLinha = 25, .colunas = ColunasPrenvola({2, 8, 36, 40, 44, 46, 57, 65, 76}, kComp12),
              .larguraObs = 0, .colunaObs = 8, .limite = 11, .obsPorLinha = true},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .preview = true,
};

// The unit and the padded quantity share column 100, as on the form.
const Layout kDastrino = {
    .procedimento = "imprime_nota_entrada_dastrino",
    .colunas = 175, .linhas = 96, .lpp = TLpp::Oito, .fonte = TFonte::S20cpp, .gerenciador = true,
    .consultas = kConsultasPrenvola,
    .repasses = {},
    .campos = {{"XX", Forma::Literal, 4, 125}, {"NOTA_ENTRADA", Forma::Nota, 4, 155},
               {"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros40, 11, 2}, {"CODIGO_NATUREZA_OPERACAO", Forma::Texto, 11, 62},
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
    .itens = {.primeiraLinha = 32, .colunas = ColunasPrenvola({1, 11, 87, 93, 100, 100, 122, 145, 160}, 0),
              .larguraObs = 0, .colunaObs = 2, .limite = 20, .obsPorLinha = true},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .preview = true,
};

// ---------------------------------------------------------------- Zolmarda

const Layout kZolmarda = {
    .procedimento = "imprime_nota_entrada_zolmarda",
    .colunas = 166, .linhas = 88, .lpp = TLpp::Oito, .fonte = TFonte::S12cpp, .gerenciador = true,
    .consultas = {.tagCabecalho = 8153, .tagItens = 8153, .tagMarcacao = 8153, .tagEspacada = true},
    .repasses = {},
    .campos = {{"BASE_CALCULO_ICMS", Forma::Valor, 58, 8}, {"VALOR_ICMS", Forma::Valor, 58, 24},
               {"0,00", Forma::Literal, 58, 50}, {"0,00", Forma::Literal, 58, 70},
               {"TOTAL_PRODUTOS", Forma::Valor10, 58, 82}, {"FRETE", Forma::Valor, 60, 8},
               {"0,00", Forma::Literal, 60, 24}, {"VALOR_IPI", Forma::Valor, 60, 70},
               {"VALOR_TOTAL", Forma::Valor10, 60, 82},
               {"RAZAO_SOCIAL_TRANSPORTADORA", Forma::Texto, 63, 4}, {"TIPO_FRETE", Forma::Texto, 63, 56},
               {"CGC_TRANSPORTADORA", Forma::CnpjCpf, 63, 75}, {"ENDERECO_TRANSPORTADORA", Forma::Texto, 65, 4},
               {"CIDADE_TRANSPORTADORA", Forma::Texto, 65, 48}, {"UF_TRANSPORTADORA", Forma::Texto, 65, 70},
               {"IE_TRANSPORTADORA", Forma::Texto, 65, 75}, {"QUANTIDADE_VOLUMES", Forma::Texto, 67, 10},
               {"ESPECIE_VOLUMES", Forma::Texto, 67, 20}, {"PESO_BRUTO", Forma::Valor10, 67, 72},
               {"PESO_LIQUIDO", Forma::Valor10, 67, 85}, {"NOTA_ENTRADA", Forma::Nota, 84, 87}},
    .itens = {.primeiraLinha = 26, .colunas = {}, .larguraObs = 0, .colunaObs = 2, .limite = 1},
    .titulos = {},
    .extenso = {},
    .segunda = {},
    .continuo = {.primeiraLinha = 0, .itensPorPagina = 0, .larguraObs = 0, .colunaObs = 0,
                 .cabecalho = {{"XX", Forma::Literal, 4, 74}, {"NOTA_ENTRADA", Forma::Nota, 3, 86},
                               {"DESCRICAO_NATUREZA_OPERACAO", Forma::Primeiros40, 11, 1},
                               {"CODIGO_NATUREZA_OPERACAO", Forma::Texto, 11, 33},
                               {"RAZAO_SOCIAL_FORNECEDOR", Forma::Texto, 14, 2}, {"CGC_FORNECEDOR", Forma::CnpjCpf, 14, 63},
                               {"DATA_EMISSAO", Forma::Texto, 14, 86}, {"ENDERECO_FORNECEDOR", Forma::Texto, 16, 2},
                               {"BAIRRO_FORNECEDOR", Forma::Texto, 16, 49}, {"CEP_FORNECEDOR", Forma::Texto, 16, 73},
                               {"DATA_ENTRADA", Forma::Texto, 16, 86}, {"CIDADE_FORNECEDOR", Forma::Texto, 18, 2},
                               {"FONE_FORNECEDOR", Forma::Texto, 18, 45}, {"UF_FORNECEDOR", Forma::Texto, 18, 59},
                               {"IE_FORNECEDOR", Forma::Texto, 18, 63}},
                 .asteriscos = {{58, 8, "******"}, {58, 24, "******"}, {58, 50, "******"}, {58, 70, "******"},
                                {58, 82, "******"}, {60, 8, "******"}, {60, 24, "******"}, {60, 50, "******"},
                                {60, 70, "******"}, {60, 82, "******"}, {63, 4, "****************"},
                                {63, 56, "*"}, {63, 60, "********"}, {63, 75, "********"},
                                {65, 4, "****************"}, {65, 48, "****************"}, {65, 70, "**"},
                                {65, 75, "*********"}, {67, 10, "***"}, {67, 20, "*****"}, {67, 72, "*******"},
                                {67, 85, "*******"}}},
    .bensServicos = {.linhaBens = 26, .linhaServicos = 42, .bensPorPagina = 10, .servicosPorBloco = 13,
                     .bens = {{"CODIGO_MATERIAL", Forma::Esquerda5, 1}, {"DESCRICAO", Forma::Primeiros28, 11},
                              {"CODIGO_SITUACAO_TRIBUTARIA", Forma::Texto, 57}, {"UNIDADE_ENTRADA", Forma::Texto, 62},
                              {"QUANTIDADE_UND", Forma::Quantidade7, 65}, {"VALOR_UNITARIO", Forma::Valor7, 74},
                              {"VALOR_TOTAL", Forma::ValorE10, 84}, {"ALIQUOTA_ICMS", Forma::Aliquota0, 95}},
                     .servicos = {{"DESCRICAO", Forma::Primeiros28, 5}, {"QUANTIDADE_UND", Forma::Quantidade7, 50},
                                  {"VALOR_UNITARIO", Forma::Valor7, 65}, {"VALOR_TOTAL", Forma::ValorE10, 74}},
                     .colunaTransportar = 28, .colunaTrazido = 2, .colunaObs = 2,
                     .linhaTotalServicos = 53, .linhaIss = 48, .colunaServicos = 84, .colunaAsteriscosServicos = 86,
                     .linhaRodape = 84, .colunaRodape = 87},
    .preview = true,
};

// Columns a fixed-width value takes in the default pitch (0: as long as the value).
int Largura(Forma f, const char* conteudo, unsigned atributos) {
    int n = 0;
    switch (f) {
    case Forma::Nota: n = 6; break;
    case Forma::Valor10: n = 10; break;
    case Forma::Aliquota: n = 4; break;
    case Forma::Quantidade10: n = 10; break;
    case Forma::Literal: n = int(std::strlen(conteudo)); break;
    default: return 0;
    }
    return atributos & kExpandido ? 2 * n : n;
}

[[noreturn]] void Erro(const Layout& l, const std::string& oque, int linha, int coluna) {
    throw Exception("Layout " + std::string(l.procedimento) + ": " + oque + " em " + std::to_string(linha) + "," +
                    std::to_string(coluna) + " fora do formulário de " + std::to_string(l.linhas) + " linhas e " +
                    std::to_string(l.colunas) + " colunas.");
}

void Confere(const Layout& l, const std::string& oque, int linha, int coluna, int largura) {
    if (linha < 1 || linha > l.linhas || coluna < 1 || coluna > l.colunas ||
        (largura > 0 && coluna + largura - 1 > l.colunas))
        Erro(l, oque, linha, coluna);
}

} // namespace

void ConfereLayout(const Layout& l) {
    for (const Campo& c : l.campos) Confere(l, c.conteudo, c.linha, c.coluna, Largura(c.forma, c.conteudo, c.atributos));
    const AreaItens& a = l.itens;
    const int ultimaItens = a.primeiraLinha + a.linhasAntesObs + a.limite - 1;
    for (const ColunaItem& c : a.colunas) {
        Confere(l, c.campo, a.primeiraLinha, c.coluna, Largura(c.forma, c.campo, 0));
        Confere(l, c.campo, ultimaItens, c.coluna, Largura(c.forma, c.campo, 0));
    }
    Confere(l, "OBSERVACOES", a.linhaObs ? a.linhaObs + 2 : ultimaItens, a.colunaObs, a.larguraObs);
    for (const PosicaoTitulo& p : l.titulos.posicoes) {
        const int linha = l.titulos.aposExtenso ? l.extenso.linha + l.extenso.pecas - 1 + p.linha : p.linha;
        Confere(l, "NUMERO_TITULO", linha, p.colNumero, 0);
        Confere(l, "DATA_VENCIMENTO", linha, p.colVencimento, 10);
        Confere(l, "VALOR", linha, p.colValor, 10);
    }
    if (l.titulos.modo == ModoTitulos::Texto) Confere(l, "titulos", l.titulos.linha, l.titulos.coluna, 0);
    if (l.titulos.modo == ModoTitulos::Fluxo) Confere(l, "titulos", l.titulos.linha, l.titulos.limiteColuna, 0);
    if (l.extenso.linha) Confere(l, "valor por extenso", l.extenso.linha + l.extenso.pecas - 1, l.extenso.coluna, 80);
    for (const Campo& c : l.continuo.cabecalho)
        Confere(l, c.conteudo, c.linha, c.coluna, Largura(c.forma, c.conteudo, c.atributos));
    for (const Asteriscos& a2 : l.continuo.asteriscos) Confere(l, "asteriscos", a2.linha, a2.coluna, int(std::strlen(a2.texto)));
    if (const BensServicos& z = l.bensServicos; z.linhaBens) {
        for (const ColunaItem& c : z.bens) Confere(l, c.campo, z.linhaBens + z.bensPorPagina, c.coluna, 0);
        for (const ColunaItem& c : z.servicos) Confere(l, c.campo, z.linhaServicos + z.servicosPorBloco + 1, c.coluna, 0);
        Confere(l, "VALOR_ISS", z.linhaIss, z.colunaServicos, 10);
        Confere(l, "TOTAL_SERVICO", z.linhaTotalServicos, z.colunaAsteriscosServicos, 6);
        Confere(l, "rodapé", z.linhaRodape, z.colunaRodape, 6);
    }
    if (l.segunda.primeiraLinha)
        for (const ColunaItem& c : l.segunda.colunas)
            Confere(l, c.campo, l.segunda.primeiraLinha + a.limite - 1, c.coluna, Largura(c.forma, c.campo, 0));
}

const std::vector<const Layout*>& Layouts() {
    static const std::vector<const Layout*> todos = {&kNardevo, &kNardevoLenvara, &kNardevoMuriqua, &kSufeno,
                                                     &kCaldesomo, &kOlmera, &kFenduvia,
                                                     &kQuelindeTorvessina, &kNardevoContinuo, &kNardevoCordasse,
                                                     &kNardevoOstavela, &kZolmarda, &kTremosilCP, &kVintora,
                                                     &kPrenvola, &kDastrino};
    return todos;
}

const Layout* LayoutPorNome(const std::string& procedimento) {
    for (const Layout* l : Layouts())
        if (procedimento == l->procedimento) return l;
    return nullptr;
}

} // namespace qk::notas
