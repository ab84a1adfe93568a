// The standard statements of the layouts are, line for line, those of the
// statement corpus (tests/sqlite/data/statements.sql) that the database
// layer's tests translate and run; the marking block leaves out only its
// COMMIT line (the procedure commits only a transaction it started).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "invoice_print/consultas.h"
#include "invoice_print/consultas_cliente.h"
#include "invoice_print/numeracao.h"

namespace qk::invoice_print {

namespace {

std::vector<std::string> DoCorpus(const std::string& inicio) {
    std::ifstream in(QK_CORPUS);
    std::string linha;
    std::vector<std::string> atual;
    while (std::getline(in, linha)) {
        if (linha == "--;;") {
            if (!atual.empty() && atual[0] == inicio) return atual;
            atual.clear();
        } else {
            atual.push_back(linha);
        }
    }
    return !atual.empty() && atual[0] == inicio ? atual : std::vector<std::string>{};
}

// The statement whose first two lines are these.
std::vector<std::string> DoCorpus(const std::string& primeira, const std::string& segunda) {
    std::ifstream in(QK_CORPUS);
    std::string linha;
    std::vector<std::string> atual;
    auto confere = [&] { return atual.size() > 1 && atual[0] == primeira && atual[1] == segunda; };
    while (std::getline(in, linha)) {
        if (linha != "--;;") {
            atual.push_back(linha);
            continue;
        }
        if (confere()) return atual;
        atual.clear();
    }
    return confere() ? atual : std::vector<std::string>{};
}

// Whether the corpus holds this statement, line for line.
bool NoCorpus(const std::vector<std::string>& linhas) {
    std::ifstream in(QK_CORPUS);
    std::string linha;
    std::vector<std::string> atual;
    while (std::getline(in, linha)) {
        if (linha != "--;;") {
            atual.push_back(linha);
            continue;
        }
        if (atual == linhas) return true;
        atual.clear();
    }
    return atual == linhas;
}

} // namespace

TEST(Corpus, StandardStatementsAreTheCorpusOnes) {
    const Consultas padrao;
    for (const auto& linhas : {ConsultaEmpresa(), ConsultaCabecalho(padrao), ConsultaTitulos(padrao),
                               ConsultaItens(padrao)}) {
        EXPECT_EQ(linhas, DoCorpus(linhas[0])) << linhas[0];
    }
    std::vector<std::string> bloco = DoCorpus("BEGIN");
    std::vector<std::string> marcacao = BlocoMarcacao(padrao);
    ASSERT_FALSE(bloco.empty());
    EXPECT_EQ(bloco[1], marcacao[1]);
    bloco.erase(std::remove(bloco.begin(), bloco.end(), " COMMIT; "), bloco.end());
    EXPECT_EQ(bloco, marcacao);
}

// The continuous forms' item query (with the item count) and marking block.
TEST(Corpus, ContinuousFormStatementsAreTheCorpusOnes) {
    const Consultas c = LayoutPorNome("ImpressaoNotaEntradaQuelindeTorvessina")->consultas;
    EXPECT_EQ(ConsultaItens(c), DoCorpus(ConsultaItens(c)[0]));
    std::vector<std::string> bloco = DoCorpus("BEGIN");
    ASSERT_FALSE(bloco.empty());
    std::vector<std::string> marcacao = BlocoMarcacao(c);
    EXPECT_EQ(marcacao[1], " UPDATE /*PRG #7955*/ TALVO_MAT.NOTA_ENTRADA ");
    EXPECT_EQ(ConsultaEmpresa(7955)[0], " SELECT /*PRG #7955*/ codigo_empresa");
    EXPECT_EQ(ConsultaCabecalho(c).size(), 1u);
}

// The numbering's lock, next-number query and update block of both forms.
TEST(Corpus, NumberingStatementsAreTheCorpusOnes) {
    const std::vector<std::vector<std::string>> instrucoes = {
        BloqueioNumeracao(),
        ConsultaProximaNumeracao(Numeracao::Vaspurel),
        ConsultaProximaNumeracao(Numeracao::Pelmarosa),
        BlocoNumeracao(Numeracao::Vaspurel, "12"),
        BlocoNumeracao(Numeracao::Pelmarosa, ""),
    };
    for (const auto& linhas : instrucoes) EXPECT_EQ(linhas, DoCorpus(linhas[0], linhas[1])) << linhas[1];
}

// The statements of the layouts whose party is the host form's client.
TEST(Corpus, ClientFormStatementsAreTheCorpusOnes) {
    const std::vector<std::vector<std::string>> instrucoes = {
        ConsultaCabecalhoCliente(FormaCliente::Prenvola),
        ConsultaItensCliente(FormaCliente::Prenvola),
        ConsultaPropriedade(),
        ConsultaCabecalhoCliente(FormaCliente::Vaspurel, true),
        ConsultaCabecalhoCliente(FormaCliente::VaspurelNovo, false),
        ConsultaItensCliente(FormaCliente::Vaspurel),
        ConsultaItensCliente(FormaCliente::VaspurelNovo),
        ConsultaCabecalhoCliente(FormaCliente::Pelmarosa),
        ConsultaItensCliente(FormaCliente::Pelmarosa),
    };
    for (const auto& linhas : instrucoes) EXPECT_TRUE(NoCorpus(linhas)) << linhas[0] << linhas[1];
}

} // namespace qk::invoice_print
