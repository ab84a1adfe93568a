#pragma once
// What the benchmark programs that time themselves share: the median of repeated
// samples, and the result lines that bench/run.sh reads.
//
//   std::vector<double> ms;              // one sample per round, the rounds interleaved
//   ...
//   qk::bench::Resultado("retorno_341", qk::bench::Mediana(ms), "ms");
//
// prints "RESULT retorno_341 12.345 ms". Programs built on Google Benchmark print
// nothing of the kind: run.sh reads their median times from --benchmark_out.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace qk::bench {

inline double Mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds that f takes.
template <class F>
double Milissegundos(F&& f) {
    const auto a = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

// "RESULT <key> <value> <unit> [note]": one figure for run.sh.
inline void Resultado(const std::string& chave, double valor, const char* unidade, const std::string& nota = "") {
    std::printf("RESULT %s %.6g %s%s%s\n", chave.c_str(), valor, unidade, nota.empty() ? "" : " ", nota.c_str());
    std::fflush(stdout);
}

} // namespace qk::bench
