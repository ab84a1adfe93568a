// Bank-slip engine throughput: bar codes and typeable lines for 1 000 000 titles,
// then a 100 000-title remittance written and a return file of the same size read
// through a CNAB 400 style rule, compared with merely splitting that file into lines.
// The memory of the two file phases is reported per title: the growth of the process's
// peak resident set while a phase runs (batch, file lines and bytes together).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "bench/bank_slip/bench_rule.h"
#include "platform/core/datetime.h"
#include "platform/core/text_lines.h"

using namespace qk::bol;
using Clock = std::chrono::steady_clock;

namespace {

double Segundos(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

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

TBolTitulo Modelo() {
    TBolTitulo t;
    t.Cedente.Editar().Nome = "FRIGORÍFICO EXEMPLO LTDA";
    t.Cedente.Editar().TipoInscricao = tiPessoaJuridica;
    t.Cedente.Editar().NumeroCPFCGC = "12345678000195";
    t.Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo("900");
    t.Cedente.Editar().ContaBancaria.Editar().CodigoAgencia = "0057";
    t.Cedente.Editar().ContaBancaria.Editar().NumeroConta = "12345";
    t.Cedente.Editar().ContaBancaria.Editar().DigitoConta = "7";
    t.Carteira = "109";
    t.Sacado.Editar().Nome = "AÇOUGUE SÃO JOÃO";
    t.Sacado.Editar().NumeroCPFCGC = "12345678901";
    t.Sacado.Editar().Endereco.Rua = "RUA DAS FLORES";
    t.Sacado.Editar().Endereco.Cidade = "CHAPECÓ";
    t.Sacado.Editar().Endereco.SetEstado("SC");
    t.Sacado.Editar().Endereco.SetCEP("89801000");
    t.DataVencimento = qk::EncodeDate(2026, 3, 15);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    RegistrarRegraBenchmark();
    const int nCodigos = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int nArquivo = argc > 2 ? std::atoi(argv[2]) : 100000;

    // 1. Bar codes and typeable lines.
    TBolTitulo t = Modelo();
    size_t soma = 0;
    auto a = Clock::now();
    for (int i = 0; i < nCodigos; ++i) {
        t.NossoNumero = std::to_string(i);
        t.ValorDocumento = qk::Currency::FromCents(100 + i);
        TBolCobCodBar cb = t.CodigoBarra();
        std::string linha = cb.LinhaDigitavel();
        soma += size_t(cb.Codigo[4]) + size_t(linha[53]);
    }
    auto b = Clock::now();
    const double sCodigos = Segundos(a, b);
    std::printf("bar code + typeable line: %d titles in %.3f s = %.0f titles/s (check %zu)\n", nCodigos, sCodigos,
                nCodigos / sCodigos, soma);

    // 2. Remittance of nArquivo titles.
    const std::string dir = (std::filesystem::temp_directory_path() / ("bench_bank_slip_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    const PicoDeMemoria memoriaRemessa;
    TBolCobranca cob;
    cob.NomeArquivo = dir + "/remessa.txt";
    cob.DataArquivo = qk::EncodeDate(2026, 3, 1);
    for (int i = 0; i < nArquivo; ++i) {
        auto p = std::make_unique<TBolTitulo>(t);
        p->NossoNumero = std::to_string(i);
        p->SeuNumero = "S" + std::to_string(i);
        p->NumeroDocumento = "D" + std::to_string(i);
        p->ValorDocumento = qk::Currency::FromCents(100 + i);
        cob.Titulos.Add(std::move(p));
    }
    a = Clock::now();
    if (!cob.GerarRemessa()) { std::fprintf(stderr, "remittance refused\n"); return 1; }
    b = Clock::now();
    const double sRemessa = Segundos(a, b);
    std::printf("remittance: %d titles in %.3f s = %.0f titles/s\n", nArquivo, sRemessa, nArquivo / sRemessa);
    const double bytesRemessa = memoriaRemessa.BytesPorTitulo(nArquivo);

    // The same records as a return file (a return header in place of the remittance header).
    std::vector<std::string> linhas = qk::SplitLines(qk::ReadFileBytes(cob.NomeArquivo));
    std::string cab = "02RETORNO01COBRANCA";
    cab.resize(76, ' ');
    cab += "900";
    cab.resize(400, ' ');
    linhas[0] = cab;
    const std::string retorno = dir + "/retorno.ret";
    qk::WriteFileBytes(retorno, qk::JoinLinesCRLF(linhas));
    linhas.clear();

    // 3. Reading it back, against merely reading and splitting the same file.
    double sSplit = 1e9, sLeitura = 1e9;
    size_t nLinhas = 0;
    int lidos = 0;
    for (int rodada = 0; rodada < 5; ++rodada) {   // best of five, each side cold after the other
        a = Clock::now();
        std::vector<std::string> so = qk::SplitLines(qk::ReadFileBytes(retorno));
        b = Clock::now();
        nLinhas = so.size();
        sSplit = std::min(sSplit, Segundos(a, b));

        TBolCobranca ret;
        ret.NomeArquivo = retorno;
        a = Clock::now();
        if (!ret.LerRetorno()) { std::fprintf(stderr, "return refused\n"); return 1; }
        b = Clock::now();
        sLeitura = std::min(sLeitura, Segundos(a, b));
        lidos = ret.Titulos.Count();
    }
    double bytesRetorno = 0;
    {
        const PicoDeMemoria memoriaRetorno;
        TBolCobranca ret;
        ret.NomeArquivo = retorno;
        if (!ret.LerRetorno()) { std::fprintf(stderr, "return refused\n"); return 1; }
        bytesRetorno = memoriaRetorno.BytesPorTitulo(ret.Titulos.Count());
    }
    std::printf("return: %d titles in %.3f s = %.0f titles/s\n", lidos, sLeitura, lidos / sLeitura);
    std::printf("read + split only: %zu lines in %.3f s\n", nLinhas, sSplit);
    const double razao = sLeitura / sSplit;
    std::printf("ratio reading / splitting: %.2f (target < 5: %s)\n", razao, razao < 5 ? "met" : "NOT met");
    // Batch, remittance lines and file bytes (remittance); file bytes, lines and titles (return).
    const double pico = std::max(bytesRemessa, bytesRetorno);
    std::printf("peak memory per title: remittance %.0f bytes, return %.0f bytes (target < 2048: %s)\n",
                bytesRemessa, bytesRetorno, pico < 2048 ? "met" : "NOT met");
    std::filesystem::remove_all(dir);
    return lidos == nArquivo ? 0 : 1;
}
