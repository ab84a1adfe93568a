// The Oracle-dialect translator on hostile texts (a typed filter criterion can be anything):
// each construct of tests/sqlite/translator_chains.h repeated n and 4n times. Four times the
// operators (items, blocks) may take about four times as long; a pass that went back over the
// text or shifted the rest of it per operator would take sixteen times as long. The two
// lengths alternate, round after round; the medians are compared. Then the rewrites nested
// too deep to run, which are refused.
//
//   translator_bench [rounds]
//
// Ends with "RESULT" lines for bench/run.sh: the construct whose time grows the most (its
// times at 4n and at n), and the slowest refusal.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/resultado.h"
#include "platform/core/errors.h"
#include "platform/db/translator/oracle_translator.h"
#include "tests/sqlite/translator_chains.h"

using namespace qk::db;

using namespace qk::db::translator;
using sqlite::testing::Chain;

int main(int argc, char** argv) {
    const int rodadas = argc > 1 ? std::atoi(argv[1]) : 5;
    double piorRazao = 0, piorGrande = 0, piorPequeno = 0;
    std::string pior;
    std::printf("%-18s %12s %12s %7s\n", "construct", "n (ms)", "4n (ms)", "ratio");
    for (const auto& c : sqlite::testing::kChains) {
        const std::string pequeno = Chain(c.head, c.link, c.n, c.tail);
        const std::string grande = Chain(c.head, c.link, 4 * c.n, c.tail);
        std::vector<double> p, g;
        for (int r = 0; r < rodadas; ++r) {
            p.push_back(qk::bench::Milissegundos([&] { TranslateOracle(pequeno); }));
            g.push_back(qk::bench::Milissegundos([&] { TranslateOracle(grande); }));
        }
        const double mp = qk::bench::Mediana(p), mg = qk::bench::Mediana(g), razao = mg / std::max(mp, 1e-3);
        std::printf("%-18s %12.3f %12.3f %7.2f\n", c.name, mp, mg, razao);
        if (razao > piorRazao) {
            piorRazao = razao;
            piorGrande = mg;
            piorPequeno = mp;
            pior = c.name;
        }
    }
    double recusa = 0;
    for (int i = 0; i < sqlite::testing::kTooDeep; ++i) {
        const std::string texto = sqlite::testing::TooDeep(i);
        std::vector<double> t;
        for (int r = 0; r < rodadas; ++r)
            t.push_back(qk::bench::Milissegundos([&] {
                try {
                    TranslateOracle(texto);
                    std::fprintf(stderr, "a rewrite nested too deep was not refused\n");
                    std::exit(1);
                } catch (const qk::EDatabaseError&) {
                }
            }));
        recusa = std::max(recusa, qk::bench::Mediana(t));
    }
    std::printf("slowest refusal of a rewrite nested too deep: %.3f ms\n", recusa);
    qk::bench::Resultado("tradutor_4n", piorGrande, "ms", pior);
    qk::bench::Resultado("tradutor_n", piorPequeno, "ms", pior);
    qk::bench::Resultado("tradutor_recusa", recusa, "ms");
    return 0;
}
