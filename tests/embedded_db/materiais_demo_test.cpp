// The generated demo materials: the embedded file writes them in one native
// statement, any other database one by one; both give the same rows.
#include <gtest/gtest.h>

#include <cstdio>

#include "embedded_db/materiais_demo.h"
#include "embedded_test_support.h"
#include "tests/support/forwarding_connection.h"

namespace qk::embedded_db::testing {
namespace {

using MateriaisDemoTest = DemoSessionTest;

std::vector<std::vector<std::string>> Linhas(db::Connection& c, int64_t de, int64_t ate) {
    auto cur = c.Query("select * from TALVO_MAT.MATERIAL where CODIGO_MATERIAL between :de and :ate "
                       "order by CODIGO_MATERIAL",
                       {{"de", Variant(de)}, {"ate", Variant(ate)}});
    std::vector<std::vector<std::string>> out;
    while (cur->Next()) {
        std::vector<std::string> linha;
        for (size_t i = 0; i < cur->Columns().size(); ++i)
            linha.push_back(cur->Columns()[i].name + "=" + (cur->Value(i).IsNull() ? "<null>" : cur->Value(i).AsString()));
        out.push_back(std::move(linha));
    }
    return out;
}

TEST_F(MateriaisDemoTest, UmAUmComoNoArquivo) {
    // 20 rows: every family (I % 4), group (I % 2) and situation (I % 10) twice.
    const int64_t nativo = InsereMateriaisDemo(*c_, 20);
    qk::testing::ForwardingConnection outra(*c_);
    ASSERT_EQ(db::sqlite::AsSqlite(outra), nullptr);
    const int64_t umAUm = InsereMateriaisDemo(outra, 20);
    EXPECT_EQ(umAUm, nativo + 20);

    auto a = Linhas(*c_, nativo, nativo + 19), b = Linhas(*c_, umAUm, umAUm + 19);
    ASSERT_EQ(a.size(), 20u);
    ASSERT_EQ(b.size(), 20u);
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].size(), b[i].size());
        for (size_t k = 0; k < a[i].size(); ++k) {
            if (a[i][k].rfind("CODIGO_MATERIAL=", 0) == 0 || a[i][k].rfind("NOME=", 0) == 0) continue;
            EXPECT_EQ(a[i][k], b[i][k]) << "linha " << i;
        }
    }
    // Row 9 of the second batch, by the rule: family 10 (9 % 4 = 1 < 2), group 2
    // (1 + 9 % 2), blocked (9 % 10 = 9), cost 10 (1 + 9 % 50), created on
    // 10/01/2025 (45658 + 9 = 45667).
    char nome[48];
    std::snprintf(nome, sizeof nome, "MATERIAL DE DEMONSTRACAO %07lld", static_cast<long long>(umAUm + 9));
    const db::ParamValues chave = {{"c", Variant(umAUm + 9)}};
    auto cur = c_->Query("select CODIGO_FAMILIA, CODIGO_GRUPO, SITUACAO, CUSTO_MERCADO, DATA_CRIACAO, NOME "
                         "from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = :c",
                         chave);
    ASSERT_TRUE(cur->Next());
    EXPECT_EQ(cur->Value(0).AsFloat(), 10);
    EXPECT_EQ(cur->Value(1).AsFloat(), 2);
    EXPECT_EQ(cur->Value(2).AsString(), "B");
    EXPECT_EQ(cur->Value(3).AsFloat(), 10);
    EXPECT_EQ(cur->Value(4).AsFloat(), 45667);
    EXPECT_EQ(cur->Value(5).AsString(), nome);
}

} // namespace
} // namespace qk::embedded_db::testing
