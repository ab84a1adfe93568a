/*
 * Implements a bank rule for the test bank 900: check digits, the free field of the bar code, the
 * slip texts, a 400-column remittance and the reading of a return. The class holds no data of its
 * own; each method works from the title or the collection passed in. RegistrarRegraBenchmark has
 * to run before the rule can be found by its name. The reader takes its fields from the same
 * columns the remittance writer fills, so a layout change has to be made in both.
 */
#include "bench/bank_slip/bench_rule.h"

#include "bank_slip/core/bank_rule.h"
#include "platform/core/format.h"

using namespace qk::bol;

namespace {

std::string Seq(int n) { return PreencherZeros(std::to_string(n), 6); }

class RegraBenchmark final : public BankRule {
public:
    RegraBenchmark() : BankRule(kTodasOperacoes) {}

    std::string GetNomeBanco() override { return "BANCO DE TESTE"; }

    // The digit covers 20 positions in the order agency (4), account (5), carteira (3), own number
    // (8). The same number therefore gets its digit from the account too, and changing a width
    // here changes the digit.
    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        const TBolContaBancaria& c = t.Cedente->ContaBancaria;
        return CalcularDVModulo10(PreencherZeros(c.CodigoAgencia, 4) + PreencherZeros(c.NumeroConta, 5) +
                                  PreencherZeros(t.Carteira, 3) + PreencherZeros(t.NossoNumero, 8));
    }

    // The parts add up to the 25 positions a bar code reserves for the free field: 3 + 8 + 1 + 4 +
    // 5 + 1 + 3. Agency 0123, account 45678, carteira 109 and number 12345678 give "10912345678",
    // the digit, "012345678", the second digit and "000".
    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        const TBolContaBancaria& c = t.Cedente->ContaBancaria;
        std::string ag = PreencherZeros(c.CodigoAgencia, 4), conta = PreencherZeros(c.NumeroConta, 5);
        return PreencherZeros(t.Carteira, 3) + PreencherZeros(t.NossoNumero, 8) + CalcularDigitoNossoNumero(t) + ag +
               conta + CalcularDVModulo10(ag + conta) + "000";
    }

    void FormatarBoleto(TBolTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp,
                        std::string& uso) override {
        ag = PreencherZeros(t.Cedente->ContaBancaria->CodigoAgencia, 4);
        nn = PreencherZeros(t.NossoNumero, 8);
        cart = PreencherZeros(t.Carteira, 3);
        esp = "DM";
        uso = "";
    }

    bool GerarRemessa(TBolCobranca& cob, std::vector<std::string>& r) override {
        // The header takes its beneficiary and account from the first title, so the collection
        // must hold at least one, and the titles are expected to belong to the same account.
        const TBolTitulo& p = cob.Titulos[0];
        const TBolContaBancaria& c = p.Cedente->ContaBancaria;
        r.reserve(size_t(cob.Titulos.Count()) + 2);
        // The pieces before the filler take 100 columns; 294 blanks and the six-digit record
        // number bring the line to 400.
        r.push_back("01REMESSA01" + PreencherBrancos("COBRANCA", 15) + PreencherZeros(c.CodigoAgencia, 4) + "00" +
                    PreencherZeros(c.NumeroConta, 5) + PreencherBrancos(c.DigitoConta, 1) + std::string(8, ' ') +
                    PreencherBrancos(p.Cedente->Nome, 30) + PreencherZeros(c.Banco.Codigo(), 3) +
                    PreencherBrancos("BANCO DE TESTE", 15) + qk::FormatDateTime("ddmmyy", cob.DataArquivo) +
                    std::string(294, ' ') + "000001");
        int i = 0;
        for (const auto& pt : cob.Titulos) {
            const TBolTitulo& t = *pt;
            std::string l;
            l.reserve(400);
            l += "1";
            l += t.Cedente->TipoInscricao == tiPessoaJuridica ? "02" : "01";
            l += PreencherZeros(t.Cedente->NumeroCPFCGC, 14);
            l += PreencherZeros(t.Cedente->ContaBancaria->CodigoAgencia, 4);
            l += "00";
            l += PreencherZeros(t.Cedente->ContaBancaria->NumeroConta, 5);
            l += PreencherBrancos(t.Cedente->ContaBancaria->DigitoConta, 1);
            l += std::string(8, ' ');
            l += PreencherBrancos(t.SeuNumero, 25);                      // 38-62
            l += PreencherZeros(t.NossoNumero, 8);                       // 63-70
            l += std::string(13, '0');
            l += PreencherZeros(t.Carteira, 3);                          // 84-86
            l += std::string(21, ' ');
            l += "I01";                                                  // 108-110
            l += PreencherBrancos(t.NumeroDocumento, 10);                // 111-120
            l += qk::FormatDateTime("ddmmyy", t.DataVencimento);         // 121-126
            l += FormatarCentavos(t.ValorDocumento, 13);                 // 127-139
            l += PreencherBrancos(t.Sacado->Nome, 30);                    // 140-169
            l += PreencherZeros(t.Sacado->NumeroCPFCGC, 14);              // 170-183
            l += PreencherBrancos(t.Sacado->Endereco.Rua, 40);            // 184-223
            l += PreencherZeros(t.Sacado->Endereco.CEP(), 8);             // 224-231
            l += PreencherBrancos(t.Sacado->Endereco.Cidade, 15);         // 232-246
            l += PreencherBrancos(t.Sacado->Endereco.Estado(), 2);        // 247-248
            // The fields end at column 248, so 146 blanks are added and the record number lands in
            // 395-400. The subtraction is unsigned: a field added above must leave the line at 394
            // columns or fewer, or the count wraps to a huge value.
            l.append(394 - l.size(), ' ');
            l += Seq(i + 2);
            r.push_back(std::move(l));
            ++i;
        }
        // The header and the trailer count as records, so three titles give 000005.
        r.push_back("9" + std::string(393, ' ') + Seq(cob.Titulos.Count() + 2));
        return true;
    }

    bool LerRetorno(TBolCobranca& cob, const std::vector<std::string>& linhas) override {
        // Each detail names its beneficiary; titles that name the same one share it, as the
        // readers of the real banks do.
        Compartilhado<TBolCedente> anterior;
        for (const std::string& l : linhas) {
            // Header, trailer and short lines are passed over. The length test comes first, so the
            // fixed offsets below always lie inside the line; input without details still returns
            // true, with no titles added.
            if (l.size() < 400 || l[0] != '1') continue;
            auto t = std::make_unique<TBolTitulo>();
            TBolCedente cedente;
            cedente.TipoInscricao = l.compare(1, 2, "02") == 0 ? tiPessoaJuridica : tiPessoaFisica;
            cedente.NumeroCPFCGC = l.substr(3, 14);
            TBolContaBancaria& conta = cedente.ContaBancaria.Editar();
            conta.Banco.SetCodigo("900");
            conta.CodigoAgencia = l.substr(17, 4);
            conta.NumeroConta = l.substr(23, 5);
            t->Cedente.Reaproveitar(cedente, anterior);
            // Only the beneficiary of the detail just read is kept for reuse, so sharing is
            // offered from one detail to the next and not across the whole file.
            anterior = t->Cedente;
            t->SeuNumero = qk::TrimRight(l.substr(37, 25));
            t->NossoNumero = l.substr(62, 8);
            t->Carteira = l.substr(83, 3);
            t->NumeroDocumento = qk::TrimRight(l.substr(110, 10));
            // "150127" becomes 15, 1 and 2027, the century being fixed at 2000. A blank or
            // non-numeric date makes stoi throw, which ends the read instead of skipping the line.
            int d = std::stoi(l.substr(120, 2)), m = std::stoi(l.substr(122, 2)), a = 2000 + std::stoi(l.substr(124, 2));
            t->DataVencimento = qk::EncodeDate(a, m, d);
            // The amount is in cents without a separator: "0000000010000" is 100.00.
            t->ValorDocumento = qk::Currency::FromCents(std::stoll(l.substr(126, 13)));
            t->Sacado.Editar().Nome = qk::TrimRight(l.substr(139, 30));
            // Set for each detail whatever its columns 109-110 say.
            t->TipoOcorrencia = toRetornoLiquidado;
            cob.Titulos.Add(std::move(t));
        }
        // A constant, since the header that could carry a number is skipped above.
        cob.NumeroArquivo = 1;
        return true;
    }
};

} // namespace

void RegistrarRegraBenchmark() { RegisterBankRule<RegraBenchmark>("TBolBanco900"); }
