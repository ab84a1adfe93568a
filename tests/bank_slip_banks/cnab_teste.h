#pragma once
// Helpers of the tests of the bank rules with files: the beneficiaries and payers
// used by the remittance examples, reading the files kept beside the tests, and
// checking a file's lines.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "bank_slip/core/bank_rule.h"
#include "platform/core/datetime.h"
#include "platform/core/text_lines.h"
#include "tests/support/test_dir.h"

namespace qk::bank_slip::banks::testing {

inline Currency Reais(int64_t centavos) { return Currency::FromCents(centavos); }
inline TDateTime Dia(int ano, int mes, int dia) { return qk::EncodeDate(ano, mes, dia); }

// The folder of these tests (tests/bank_slip_banks) in the source tree the tests were
// built from, or under QUIRMAK_SOURCE_DIR when the sources were moved after the build.
inline std::string DiretorioDosTestes() {
    const std::filesystem::path aqui = std::filesystem::path(QK_SOURCE_DIR) / "tests/bank_slip_banks";
    if (std::filesystem::exists(aqui / "golden")) return aqui.string();
    const char* raiz = std::getenv("QUIRMAK_SOURCE_DIR");
    return std::string(raiz ? raiz : ".") + "/tests/bank_slip_banks";
}

// A file kept under tests/bank_slip_banks/.
inline std::string CaminhoDeTeste(const std::string& relativo) { return DiretorioDosTestes() + "/" + relativo; }
inline std::string ArquivoDeTeste(const std::string& relativo) { return qk::ReadFileBytes(CaminhoDeTeste(relativo)); }

// Every line of a file's bytes has exactly `largura` characters and ends with CR LF.
inline void ConferirLinhasCRLF(const std::string& bytes, size_t largura, size_t linhasEsperadas) {
    size_t inicio = 0, linhas = 0;
    while (inicio < bytes.size()) {
        const size_t fim = bytes.find("\r\n", inicio);
        ASSERT_NE(fim, std::string::npos) << "linha " << linhas + 1 << " sem CR LF";
        EXPECT_EQ(fim - inicio, largura) << "linha " << linhas + 1;
        EXPECT_EQ(bytes.substr(inicio, fim - inicio).find_first_of("\r\n"), std::string::npos);
        inicio = fim + 2;
        ++linhas;
    }
    EXPECT_EQ(linhas, linhasEsperadas);
}

// Compares two files line by line (so that a difference names its line and column).
inline void CompararLinhas(const std::vector<std::string>& obtidas, const std::vector<std::string>& esperadas) {
    ASSERT_EQ(obtidas.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        if (obtidas[i] == esperadas[i]) continue;
        size_t col = 0;
        while (col < obtidas[i].size() && col < esperadas[i].size() && obtidas[i][col] == esperadas[i][col]) ++col;
        ADD_FAILURE() << "linha " << i + 1 << " difere a partir da posição " << col + 1 << "\n obtida:   ["
                      << obtidas[i].substr(col, 40) << "]\n esperada: [" << esperadas[i].substr(col, 40) << "]";
    }
}

// Lines held by the test, as a rule's reader receives them.
inline LinhasRetorno Vistas(const std::vector<std::string>& linhas) { return {linhas.begin(), linhas.end()}; }

// Characters p..q (1-based) of a line.
inline std::string Pos(const std::string& linha, size_t p, size_t q) { return linha.substr(p - 1, q - p + 1); }

// The beneficiary of the examples, a meat packer with accounts at Itaú and at Caixa.
inline void PreencherCedente(TBolCedente& c) {
    c.TipoInscricao = tiPessoaJuridica;
    c.NumeroCPFCGC = "12345678000195";
    c.Nome = "Frigorífico Boa Carne Ltda";
}

inline void PreencherSacadoJose(TBolPessoa& s) {
    s.TipoInscricao = tiPessoaFisica;
    s.NumeroCPFCGC = "12345678909";
    s.Nome = "José da Silva";
    s.Endereco.Rua = "Rua das Flores";
    s.Endereco.Numero = "100";
    s.Endereco.Complemento = "Apto 12";
    s.Endereco.Bairro = "Centro";
    s.Endereco.SetCEP("01310");
    s.Endereco.Cidade = "São Paulo";
    s.Endereco.SetEstado("SP");
}

inline void PreencherSacadoAcougue(TBolPessoa& s) {
    s.TipoInscricao = tiPessoaJuridica;
    s.NumeroCPFCGC = "11222333000181";
    s.Nome = "Açougue Irmãos Ribeiro Comércio de Carnes";
    s.Endereco.Rua = "Avenida Presidente Juscelino Kubitschek";
    s.Endereco.Numero = "1909";
    s.Endereco.Complemento = "Torre Norte";
    s.Endereco.Bairro = "Vila Nova Conceição";
    s.Endereco.SetCEP("04543011");
    s.Endereco.Cidade = "São Paulo";
    s.Endereco.SetEstado("SP");
}

inline void PreencherSacadoMercado(TBolPessoa& s) {
    s.TipoInscricao = tiOutro;
    s.NumeroCPFCGC = "987654";
    s.Nome = "Mercado Central";
    s.Endereco.Rua = "Praça da Sé";
    s.Endereco.Bairro = "Sé";
    s.Endereco.SetCEP("01001000");
    s.Endereco.Cidade = "São Paulo";
    s.Endereco.SetEstado("SP");
}

// What RemessaEmFluxo makes of the titles of `lote` given one at a time (the batch's settings
// kept), in a folder of its own: the file's bytes ("" when none) or the refusal, and what else the
// folder holds afterwards (nothing, whatever happened).
struct RemessaFeitaEmFluxo {
    bool gerada = false;
    std::string arquivo;
    std::string erro;
    std::vector<std::string> sobras;
};
inline RemessaFeitaEmFluxo RemessaEmFluxoDe(const TBolCobranca& lote) {
    RegistrarBancos();
    const qk::testing::TestDir dir("qk_remessa");
    const std::filesystem::path& pasta = dir.Path();
    TBolCobranca config;
    config.NomeArquivo = (pasta / "remessa.txt").string();
    config.NumeroArquivo = lote.NumeroArquivo;
    config.DataArquivo = lote.DataArquivo;
    config.LayoutArquivo = lote.LayoutArquivo;
    config.TipoMovimento = lote.TipoMovimento;
    RemessaFeitaEmFluxo r;
    try {
        RemessaEmFluxo remessa(config);
        for (int i = 0; i < lote.Titulos.Count(); ++i) {
            TBolTitulo t = lote.Titulos[i];   // one title at a time, gone after it is written
            remessa.Titulo(t);
        }
        r.gerada = remessa.Terminar();
    } catch (const std::exception& e) {
        r.erro = e.what();
    }
    if (std::filesystem::exists(config.NomeArquivo)) r.arquivo = qk::ReadFileBytes(config.NomeArquivo);
    for (const auto& f : std::filesystem::directory_iterator(pasta))
        if (f.path() != config.NomeArquivo) r.sobras.push_back(f.path().filename().string());
    return r;
}

// RemessaEmFluxo of `lote` wrote `arquivo` (a file kept under tests/bank_slip_banks/) and
// nothing else; or, with `erro`, refused with that message and left nothing.
inline void ConferirRemessaEmFluxo(const TBolCobranca& lote, const std::string& arquivo, const std::string& erro = "") {
    const RemessaFeitaEmFluxo r = RemessaEmFluxoDe(lote);
    EXPECT_EQ(r.erro, erro);
    EXPECT_EQ(r.gerada, erro.empty());
    EXPECT_EQ(r.arquivo, erro.empty() ? ArquivoDeTeste(arquivo) : "");
    EXPECT_TRUE(r.sobras.empty());
}

} // namespace qk::bank_slip::banks::testing
