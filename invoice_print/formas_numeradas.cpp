// The forms that a company numbers itself, one descriptor each.
#include <cstring>

#include "invoice_print/numeradas.h"
#include "platform/core/errors.h"

namespace qk::notas {

using dotmatrix::TFonte;
using dotmatrix::TLpp;

namespace {

constexpr const char* kValor = "###,###,##0.00";

std::vector<CampoN> CabecalhoVaspurel() {
    return {
        {"NOTA_ENTRADA", FormaN::NotaSeis, 3, 130}, {"X", FormaN::Literal, 3, 112},
        {"DESCRICAO_NATUREZA_OPERACAO", FormaN::Primeiros, 8, 24, 25}, {"CODIGO_NATUREZA_OPERACAO", FormaN::Texto, 8, 50},
        {"RAZAO_SOCIAL_CLIENTE", FormaN::ClienteRazao, 11, 24}, {"CGC_CLIENTE", FormaN::Documento, 11, 101},
        {"DATA_EMISSAO", FormaN::Texto, 11, 126}, {"ENDERECO_CLIENTE", FormaN::Texto, 13, 24},
        {"BAIRRO_CLIENTE", FormaN::SemNulo, 13, 81},
        {"CEP_CLIENTE", FormaN::Texto, 13, 109, 0, nullptr, 0, 1},
        {"CEP_CLIENTE", FormaN::CepComHifen, 13, 109, 0, nullptr, 0, 2},
        {"DATA_ENTRADA", FormaN::Trecho, 13, 126, 1, nullptr, 10}, {"CIDADE_CLIENTE", FormaN::SemNulo, 15, 24},
        {"FONE_CLIENTE", FormaN::Texto, 15, 75}, {"UF_CLIENTE", FormaN::SemNulo, 15, 92},
        {"INSCRICAO_ESTADUAL_CLIENTE", FormaN::Texto, 15, 102}, {"DATA_ENTRADA", FormaN::Trecho, 15, 126, 11, nullptr, 30},
    };
}

std::vector<CampoN> UltimaPaginaVaspurel() {
    return {
        {"BASE_ICMS", FormaN::Direita, 41, 24, 15, kValor}, {"IMPOSTO_ICMS", FormaN::Direita, 41, 41, 15, kValor},
        {"0,00", FormaN::Literal, 41, 72}, {"0,00", FormaN::Literal, 41, 94},
        {"TOTAL_PRODUTOS", FormaN::Direita, 41, 105, 21, kValor}, {"FRETE", FormaN::Direita, 43, 24, 15, kValor},
        {"0,00", FormaN::Literal, 43, 52}, {"0,00", FormaN::Literal, 43, 94},
        {"VALOR_TOTAL", FormaN::Direita, 43, 105, 21, kValor},
        {"RAZAO_SOCIAL_TRANSPORTADORA", FormaN::Texto, 46, 24}, {"TIPO_FRETE", FormaN::Texto, 46, 91},
        {"UF_TRANSPORTADORA", FormaN::Texto, 46, 109}, {"CGC_TRANSPORTADORA", FormaN::Texto, 46, 114},
        {"ENDERECO_TRANSPORTADORA", FormaN::Texto, 48, 24}, {"CIDADE_TRANSPORTADORA", FormaN::Texto, 48, 81},
        {"QUANTIDADE_VOLUMES", FormaN::Texto, 50, 30}, {"ESPECIE_VOLUMES", FormaN::Texto, 50, 46},
        {"PESO_BRUTO", FormaN::Direita, 50, 102, 9, "#,##0.000"}, {"PESO_LIQUIDO", FormaN::Direita, 50, 119, 9, "#,##0.000"},
    };
}

std::vector<Asteriscos> AsteriscosVaspurel() {
    std::vector<Asteriscos> a;
    for (int c : {24, 52, 72, 94, 114}) a.push_back({41, c, "******"});
    for (int c : {24, 52, 94, 114}) a.push_back({43, c, "******"});
    a.insert(a.end(), {{46, 24, "****************"}, {46, 109, "***"}, {46, 114, "********"},
                       {48, 24, "****************"}, {48, 81, "*******"}, {48, 114, "*********"},
                       {50, 30, "***"}, {50, 46, "*****"}, {50, 64, "DIVERSAS"}, {50, 102, "*******"},
                       {50, 119, "*******"}});
    return a;
}

// 137 columns: the form's fields end at column 137 (the declared 80 would drop every field beyond it).
FormaNumerada Vaspurel(const char* procedimento, bool nova) {
    FormaNumerada f = {
        .procedimento = procedimento, .numeracao = Numeracao::Vaspurel,
        .colunas = 137, .linhas = 68, .lpp = TLpp::Oito, .fonte = TFonte::S17cpp,
        .gerenciador = false, .setupACadaImpressao = false, .propriedade = true, .versaoNova = nova,
        .taxaNulaZero = false, .cabecalho = CabecalhoVaspurel(), .itens = {},
        .primeiraLinha = 19, .ultimaLinha = 38, .colunaTransportar = 32, .colunaTrazido = 32,
        .obsEmPecas = true, .colunaObs = 33, .ultimaPagina = UltimaPaginaVaspurel(),
        .rodape = {{"CODIGO DO POSTO FISCAL: 521-6", FormaN::Literal, 53, 78}, {"NOTA_ENTRADA", FormaN::NotaSeis, 64, 124}},
        .asteriscos = AsteriscosVaspurel(),
    };
    if (!nova) {
        f.itens = {{"CODIGO_MATERIAL", FormaN::Direita, 0, 24, 7, "######"}, {"NOME", FormaN::Primeiros, 0, 33, 34},
                   {"CODIGO_SITUACAO_TRIBUTARIA", FormaN::Texto, 0, 89}, {"UNIDADE_ENTRADA", FormaN::Texto, 0, 93},
                   {"QUANTIDADE_UND", FormaN::Direita, 0, 95, 10, "##0.000#"},
                   {"VALOR_UNITARIO", FormaN::Direita, 0, 107, 10, kValor}, {"VALOR_TOTAL", FormaN::Direita, 0, 122, 11, kValor},
                   {"ALIQUOTA_ICMS", FormaN::Taxa, 0, 133, 5}};
    } else {
        f.itens = {{"CODIGO_MATERIAL", FormaN::Direita, 0, 24, 7, "######"}, {"NOME", FormaN::Primeiros, 0, 33, 34},
                   {"CODIGO_SITUACAO_TRIBUTARIA", FormaN::Texto, 0, 80}, {"UNIDADE_ENTRADA", FormaN::Texto, 0, 88},
                   {"QUANTIDADE_UND", FormaN::Direita, 0, 89, 10, "##0.000#"},
                   {"VALOR_UNITARIO", FormaN::Direita, 0, 96, 10, kValor}, {"VALOR_TOTAL", FormaN::Direita, 0, 111, 11, kValor},
                   {"ALIQUOTA_ICMS", FormaN::Taxa, 0, 123, 3}, {"ALIQUOTA_IPI", FormaN::Taxa, 0, 127, 3},
                   {"VALOR_IPI", FormaN::Direita, 0, 129, 9, "###,##0.00"}};
    }
    return f;
}

const FormaNumerada kVaspurel = Vaspurel("imprime_nota_entrada_vaspurel", false);
const FormaNumerada kVaspurelNovo = Vaspurel("ImprimeNotaEntradaVaspurelNovo", true);

std::vector<Asteriscos> AsteriscosPelmarosa() {
    std::vector<Asteriscos> a;
    for (int l : {42, 44})
        for (int c : {8, 24, 50, 70, 82}) a.push_back({l, c, "******"});
    a.insert(a.end(), {{47, 4, "****************"}, {47, 58, "***"}, {47, 60, "********"}, {47, 75, "***"},
                       {49, 4, "****************"}, {49, 48, "****************"}, {49, 71, "***"}, {49, 75, "*********"},
                       {51, 10, "***"}, {51, 20, "*****"}, {51, 72, "*******"}, {51, 85, "*******"}});
    return a;
}

// The item area ends on line 36, five lines above the totals: a page that
// continues holds 14 items and "A TRANSPORTAR", as the form was laid out for.
const FormaNumerada kPelmarosa = {
    .procedimento = "imprime_nota_entrada_pelmarosa", .numeracao = Numeracao::Pelmarosa,
    .colunas = 166, .linhas = 66, .lpp = TLpp::Seis, .fonte = TFonte::S12cpp,
    .gerenciador = true, .setupACadaImpressao = true, .propriedade = false, .versaoNova = false, .taxaNulaZero = true,
    .cabecalho = {{"XX", FormaN::Literal, 2, 75}, {"DESCRICAO_NATUREZA_OPERACAO", FormaN::Primeiros, 7, 1, 25},
                  {"CODIGO_NATUREZA_OPERACAO", FormaN::Texto, 7, 33}, {"RAZAO_SOCIAL_CLIENTE", FormaN::Texto, 10, 2},
                  {"CGC_CLIENTE", FormaN::Texto, 10, 63}, {"DATA_EMISSAO", FormaN::Texto, 10, 86},
                  {"ENDERECO_CLIENTE", FormaN::Texto, 12, 2}, {"BAIRRO_CLIENTE", FormaN::Texto, 12, 48},
                  {"CEP_CLIENTE", FormaN::Texto, 12, 73}, {"DATA_ENTRADA", FormaN::Trecho, 12, 86, 1, nullptr, 10},
                  {"CIDADE_CLIENTE", FormaN::Texto, 14, 2}, {"FONE_CLIENTE", FormaN::Texto, 14, 45},
                  {"UF_CLIENTE", FormaN::Texto, 14, 59}, {"INSCRICAO_ESTADUAL_CLIENTE", FormaN::Texto, 14, 63}},
    .itens = {{"CODIGO_MATERIAL", FormaN::Direita, 0, 1, 5}, {"NOME", FormaN::Primeiros, 0, 7, 35},
              {"CODIGO_SITUACAO_TRIBUTARIA", FormaN::Texto, 0, 48}, {"UNIDADE_ENTRADA", FormaN::Texto, 0, 52},
              {"QUANTIDADE_UND", FormaN::Direita, 0, 55, 6, "00#.###"},
              {"VALOR_UNITARIO", FormaN::Direita, 0, 65, 10, ",##0.0000"},
              {"VALOR_TOTAL", FormaN::Direita, 0, 79, 11, ",##0.00"}, {"ALIQUOTA_ICMS", FormaN::Taxa, 0, 91, 6}},
    .primeiraLinha = 22, .ultimaLinha = 36, .colunaTransportar = 28, .colunaTrazido = 1,
    .obsEmPecas = false, .colunaObs = 20,
    .ultimaPagina = {{"BASE_ICMS", FormaN::Direita, 42, 8, 12, kValor}, {"IMPOSTO_ICMS", FormaN::Direita, 42, 24, 11, kValor},
                     {"0,00", FormaN::Literal, 42, 50}, {"0,00", FormaN::Literal, 42, 70},
                     {"TOTAL_PRODUTOS", FormaN::Direita, 42, 80, 16, kValor}, {"FRETE", FormaN::Direita, 44, 8, 12, kValor},
                     {"0,00", FormaN::Literal, 44, 24}, {"0,00", FormaN::Literal, 44, 50}, {"0,00", FormaN::Literal, 44, 70},
                     {"VALOR_TOTAL", FormaN::Direita, 44, 80, 16, kValor},
                     {"RAZAO_SOCIAL_TRANSPORTADORA", FormaN::Texto, 47, 4}, {"TIPO_FRETE", FormaN::Texto, 47, 58},
                     {"CGC_TRANSPORTADORA", FormaN::Texto, 47, 75}, {"ENDERECO_TRANSPORTADORA", FormaN::Texto, 49, 4},
                     {"CIDADE_TRANSPORTADORA", FormaN::Texto, 49, 48}, {"UF_TRANSPORTADORA", FormaN::Texto, 49, 71},
                     {"INSCRICAO_ESTADUAL_TRANSP", FormaN::Texto, 49, 75}, {"QUANTIDADE_VOLUMES", FormaN::Texto, 51, 10},
                     {"ESPECIE_VOLUMES", FormaN::Texto, 51, 20},
                     {"PESO_BRUTO", FormaN::Direita, 51, 72, 11, "#,##0.000"},
                     {"PESO_LIQUIDO", FormaN::Direita, 51, 85, 11, "#,##0.000"}},
    .rodape = {},
    .asteriscos = AsteriscosPelmarosa(),
};

// Fixed widths of a field, as far as they are known before printing.
int Largura(const CampoN& c) {
    switch (c.forma) {
    case FormaN::Literal: return int(std::strlen(c.conteudo));
    case FormaN::Direita:
    case FormaN::Taxa: return c.largura;
    case FormaN::NotaSeis: return 6;
    case FormaN::Trecho: return c.ate - c.largura + 1 > 10 ? 9 : c.ate - c.largura + 1;   // a blank and hh:mm:ss
    default: return 0;
    }
}

} // namespace

const std::vector<const FormaNumerada*>& FormasNumeradas() {
    static const std::vector<const FormaNumerada*> todas = {&kVaspurel, &kVaspurelNovo, &kPelmarosa};
    return todas;
}

const FormaNumerada* NumeradaPorNome(const std::string& procedimento) {
    for (const FormaNumerada* f : FormasNumeradas())
        if (procedimento == f->procedimento) return f;
    return nullptr;
}

void ConfereNumerada(const FormaNumerada& f) {
    auto confere = [&](const char* campo, int linha, int coluna, int largura) {
        if (linha < 1 || linha > f.linhas || coluna < 1 || coluna + std::max(largura, 1) - 1 > f.colunas)
            throw Exception(std::string("Layout ") + f.procedimento + ": o campo " + campo + " (linha " +
                            std::to_string(linha) + ", coluna " + std::to_string(coluna) + ") fica fora do formulário.");
    };
    for (const auto* lista : {&f.cabecalho, &f.ultimaPagina, &f.rodape})
        for (const CampoN& c : *lista) confere(c.conteudo, c.linha, c.coluna, Largura(c));
    for (const CampoN& c : f.itens) {
        confere(c.conteudo, f.primeiraLinha, c.coluna, Largura(c));
        confere(c.conteudo, f.ultimaLinha, c.coluna, Largura(c));
    }
    for (const Asteriscos& a : f.asteriscos) confere("asteriscos", a.linha, a.coluna, int(std::strlen(a.texto)));
    confere("A TRANSPORTAR", f.ultimaLinha, f.colunaTransportar, 34);
    confere("DE TRANSPORTE", f.primeiraLinha, f.colunaTrazido, 35);
    // The item area lies above every block of the last page.
    for (const CampoN& c : f.ultimaPagina)
        if (c.linha <= f.ultimaLinha)
            throw Exception(std::string("Layout ") + f.procedimento + ": o campo " + c.conteudo +
                            " fica dentro da área dos itens.");
}

} // namespace qk::notas
