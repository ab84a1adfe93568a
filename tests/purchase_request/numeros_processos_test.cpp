// Several workstations, each its own process and connection to one database
// (the file, or the server), draw purchase-request numbers at once, half of
// them in saves that are rolled back: no number is ever given twice, and
// none is skipped (a rolled-back save keeps the number it drew).
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <memory>
#include <set>
#include <vector>

#include "tests/support/talvo_fixture.h"

namespace qk::testing {
namespace {

class NumerosSolicitacao : public TalvoDatabaseTest {};

TEST_F(NumerosSolicitacao, OitoEstacoesNuncaRepetemUmNumero) {
    constexpr int kProcessos = 8, kPorProcesso = 250;
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int p = 0; p < kProcessos; ++p) {
        estacoes.push_back(std::make_unique<QProcess>());
        estacoes.back()->start(QK_NUMERA_SOLICITACOES,
                               {QString::fromStdString(path_), QString::number(kPorProcesso)});
    }
    std::multiset<int64_t> numeros;
    for (auto& e : estacoes) {
        ASSERT_TRUE(e->waitForFinished(120000));
        EXPECT_EQ(e->exitCode(), 0) << e->readAllStandardError().toStdString();
        for (const QByteArray& linha : e->readAllStandardOutput().split('\n'))
            if (!linha.isEmpty()) numeros.insert(linha.toLongLong());
    }
    ASSERT_EQ(numeros.size(), size_t(kProcessos * kPorProcesso));
    EXPECT_EQ(std::set<int64_t>(numeros.begin(), numeros.end()).size(), numeros.size());
    // The demo's sequence starts at 100: 100 to 2,099, each once.
    EXPECT_EQ(*numeros.begin(), 100);
    EXPECT_EQ(*numeros.rbegin(), 100 + kProcessos * kPorProcesso - 1);
}

} // namespace
} // namespace qk::testing
