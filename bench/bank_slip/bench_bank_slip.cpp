// The bank-slip engine with the real bank rules:
//  1. memory of a CNAB 240 return of Caixa (104) read by the batch, per title, at
//     1 000 .. 30 000 titles: the growth of the process's peak resident set while the read
//     runs (file bytes, lines and titles together);
//  2. bar code + typeable line of each of the thirty bank rules, titles per second
//     (the rules in turn, round after round; the median round of each rule);
//  3. a CNAB 400 remittance of Itaú (341) written by the batch;
//  4. return files of Itaú (341, CNAB 400) and Caixa (104, CNAB 240) read by the batch,
//     against reading the same file and splitting it into lines; the rounds alternate the
//     two and the medians are compared. Each side is timed until its result is there.
//
//   bench_bank_slip [titles per rule and round] [titles per return file] [rounds] [phases]
//
// phases: any of "memoria,codigos,remessa,retornos" (default all), for a profiler's run.
//
// The figures end in "RESULT" lines for bench/run.sh.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "bench/bank_slip/arquivos_retorno.h"
#include "bench/bank_slip/titulos_bancos.h"
#include "bench/common/resultado.h"
#include "platform/core/datetime.h"
#include "platform/core/text_lines.h"

using namespace qk::bank_slip;

namespace {

// A "Vm...:  n kB" line of /proc/self/status, in bytes (0 when it cannot be read).
long long StatusBytes(const char* campo) {
    std::ifstream f("/proc/self/status");
    std::string linha;
    const std::string prefixo = std::string(campo) + ":";
    while (std::getline(f, linha))
        if (linha.compare(0, prefixo.size(), prefixo) == 0) return std::stoll(linha.substr(prefixo.size())) * 1024;
    return 0;
}

// Peak memory of one phase: the peak resident set is reset to the current one when the phase
// starts, so what the phase adds on top of what was already there is its own cost.
class PicoDeMemoria {
public:
    PicoDeMemoria() {
        malloc_trim(0);   // memory freed earlier is given back, so the phase cannot reuse it unseen
        std::ofstream("/proc/self/clear_refs") << "5";   // resets VmHWM to VmRSS
        inicio_ = StatusBytes("VmRSS");
    }
    double BytesPorTitulo(int titulos) const {
        return double(StatusBytes("VmHWM") - inicio_) / (titulos > 0 ? titulos : 1);
    }

private:
    long long inicio_;
};

// Stops the run (the folder of the run is removed on the way out).
[[noreturn]] void Falha(const std::string& texto) { throw std::runtime_error(texto); }

// A folder of this run, removed at the end.
class Pasta {
public:
    Pasta() {
        std::string modelo = (std::filesystem::temp_directory_path() / "bench_bank_slip_XXXXXX").string();
        if (!::mkdtemp(modelo.data())) Falha("mkdtemp: " + std::string(std::strerror(errno)));
        caminho_ = modelo;
    }
    ~Pasta() { std::filesystem::remove_all(caminho_); }
    std::string Arquivo(const std::string& nome) const { return (caminho_ / nome).string(); }

private:
    std::filesystem::path caminho_;
};

int LerRetorno(const std::string& arquivo) {
    TBolCobranca ret;
    ret.NomeArquivo = arquivo;
    if (!ret.LerRetorno()) Falha(arquivo + ": return refused");
    return ret.Titulos.Count();
}

void Memoria(const Pasta& pasta) {
    std::printf("memory of a 104 CNAB 240 return read, per title (peak resident set growth):\n");
    for (int n : {1000, 3000, 10000, 30000}) {
        const std::string arquivo = pasta.Arquivo("memoria_104_" + std::to_string(n) + ".ret");
        qk::WriteFileBytes(arquivo, banks::amostra::Retorno104Cnab240(n));
        std::vector<double> amostras;
        for (int r = 0; r < 3; ++r) {
            const PicoDeMemoria pico;
            const int lidos = LerRetorno(arquivo);
            amostras.push_back(pico.BytesPorTitulo(lidos));
            if (lidos != n) Falha("104: " + std::to_string(lidos) + " titles read of " + std::to_string(n));
        }
        const double b = qk::bench::Mediana(amostras);
        std::printf("  %6d titles: %.0f bytes per title\n", n, b);
        qk::bench::Resultado("mem_104_" + std::to_string(n), b, "B/title");
    }
}

void CodigosDeBarras(int porRodada, int rodadas) {
    const auto& contas = banks::amostra::ContasDosBancos();
    std::vector<TBolTitulo> titulos;
    for (const auto& c : contas) {
        titulos.push_back(banks::amostra::TituloDoBanco(c, 100));
        titulos.back().CodigoBarra();   // a rule that refuses its title stops here, before any timing
    }
    std::vector<std::vector<double>> porSegundo(contas.size());
    size_t soma = 0;
    for (int r = 0; r < rodadas; ++r)
        for (size_t b = 0; b < contas.size(); ++b) {
            TBolTitulo& t = titulos[b];
            const double ms = qk::bench::Milissegundos([&] {
                for (int i = 0; i < porRodada; ++i) {
                    t.ValorDocumento = qk::Currency::FromCents(100 + i);
                    const TBolCobCodBar cb = t.CodigoBarra();
                    const std::string linha = cb.LinhaDigitavel();
                    soma += size_t(cb.Codigo[4]) + size_t(linha[53]);
                }
            });
            porSegundo[b].push_back(porRodada / (ms / 1000));
        }
    std::printf("bar code + typeable line, titles per second (median of %d rounds of %d; check %zu):\n", rodadas,
                porRodada, soma);
    size_t pior = 0;
    for (size_t b = 0; b < contas.size(); ++b) {
        std::printf("  %s %9.0f%s", contas[b].banco, qk::bench::Mediana(porSegundo[b]), b % 5 == 4 ? "\n" : "  ");
        if (qk::bench::Mediana(porSegundo[b]) < qk::bench::Mediana(porSegundo[pior])) pior = b;
    }
    for (size_t b = 0; b < contas.size(); ++b)
        qk::bench::Resultado(std::string("codbar_") + contas[b].banco, qk::bench::Mediana(porSegundo[b]), "titles/s");
    qk::bench::Resultado("codbar_min", qk::bench::Mediana(porSegundo[pior]), "titles/s",
                     std::string("rule ") + contas[pior].banco);
}

void Remessa(const Pasta& pasta, int n) {
    const auto& contas = banks::amostra::ContasDosBancos();
    const banks::amostra::ContaDoTitulo* itau = nullptr;
    for (const auto& c : contas)
        if (std::string(c.banco) == "341") itau = &c;
    TBolTitulo modelo = banks::amostra::TituloDoBanco(*itau, 100);
    TBolCobranca cob;
    cob.NomeArquivo = pasta.Arquivo("remessa_341.txt");
    cob.DataArquivo = qk::EncodeDate(2026, 12, 18);
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<TBolTitulo>(modelo);
        p->NossoNumero = std::to_string(i % 100000000);
        p->SeuNumero = "S" + std::to_string(i);
        p->NumeroDocumento = "NF" + std::to_string(i);
        p->ValorDocumento = qk::Currency::FromCents(100 + i);
        cob.Titulos.Add(std::move(p));
    }
    const double ms = qk::bench::Milissegundos([&] {
        if (!cob.GerarRemessa()) Falha("remittance refused");
    });
    std::printf("341 CNAB 400 remittance: %d titles in %.1f ms = %.0f titles/s\n", n, ms, n / (ms / 1000));
    qk::bench::Resultado("remessa_341", n / (ms / 1000), "titles/s");
}

void Retornos(const Pasta& pasta, int n, int rodadas) {
    struct Arquivo {
        const char* chave;
        const char* nome;
        std::string caminho;
        std::vector<double> leitura, separacao;
    };
    Arquivo arquivos[] = {{"341", "341 CNAB 400", pasta.Arquivo("retorno_341.ret"), {}, {}},
                          {"104", "104 CNAB 240", pasta.Arquivo("retorno_104.ret"), {}, {}}};
    qk::WriteFileBytes(arquivos[0].caminho, banks::amostra::Retorno341(n));
    qk::WriteFileBytes(arquivos[1].caminho, banks::amostra::Retorno104Cnab240(n));
    for (int r = 0; r < rodadas; ++r)
        for (Arquivo& a : arquivos) {
            // Alternating which side goes first, so neither always finds the file in a warmer cache.
            // Each side is timed until its result is there (the titles, the lines); letting the
            // result go comes after, untimed, on both sides. Each starts with the memory freed
            // before given back, so neither finds pages that the other (or an earlier phase)
            // touched: both pay for their memory, as a file read once in a session does.
            auto ler = [&] {
                TBolCobranca ret;
                ret.NomeArquivo = a.caminho;
                bool lido = false;
                malloc_trim(0);
                a.leitura.push_back(qk::bench::Milissegundos([&] { lido = ret.LerRetorno(); }));
                if (!lido || ret.Titulos.Count() != n)
                    Falha(std::string(a.nome) + ": " + std::to_string(ret.Titulos.Count()) + " titles read of " +
                          std::to_string(n));
            };
            auto separar = [&] {
                std::vector<std::string> linhas;
                malloc_trim(0);
                a.separacao.push_back(
                    qk::bench::Milissegundos([&] { linhas = qk::SplitLines(qk::ReadFileBytes(a.caminho)); }));
                if (linhas.size() < size_t(n)) Falha(std::string(a.nome) + ": too few lines");
            };
            if (r % 2) { ler(); separar(); }
            else { separar(); ler(); }
        }
    for (Arquivo& a : arquivos) {
        const double l = qk::bench::Mediana(a.leitura), s = qk::bench::Mediana(a.separacao);
        std::printf("%s return, %d titles: read %.2f ms, read + split into lines %.2f ms, ratio %.2f "
                    "(median of %d rounds)\n",
                    a.nome, n, l, s, l / s, rodadas);
        qk::bench::Resultado(std::string("retorno_") + a.chave, l, "ms");
        qk::bench::Resultado(std::string("separacao_") + a.chave, s, "ms");
    }
}

int Executa(int argc, char** argv) {
    RegistrarBancos();
    const int porRodada = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int nArquivo = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int rodadas = argc > 3 ? std::atoi(argv[3]) : 7;
    const std::string fases = argc > 4 ? argv[4] : "memoria,codigos,remessa,retornos";
    auto fase = [&](const char* nome) { return fases.find(nome) != std::string::npos; };
    const Pasta pasta;
    if (fase("memoria")) Memoria(pasta);   // first, while the heap holds nothing of the other phases
    if (fase("codigos")) CodigosDeBarras(porRodada, rodadas);
    if (fase("remessa")) Remessa(pasta, nArquivo);
    if (fase("retornos")) Retornos(pasta, nArquivo, rodadas);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Executa(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_bank_slip: %s\n", e.what());
        return 1;
    }
}
