/*
 * Supplies one sample account for each of thirty banks and turns any of them into a complete
 * title. The table holds what differs between banks; the function adds the same beneficiary,
 * payer, address and dates to each. The bar code benchmark makes one title per row, while the
 * remittance benchmark looks up the row of bank 341 and copies its title many times. Nothing here
 * computes check digits or bar codes: that is left to the bank rules.
 */
#include "bench/bank_slip/titulos_bancos.h"

#include "platform/core/datetime.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace qk::bank_slip::banks::amostra {

// Each row has to satisfy its bank's rule, because the benchmark asks for every bar code once
// before timing and a refusal ends the run. The row of 341 must stay, as the remittance phase
// searches for it by that code.
const std::vector<ContaDoTitulo>& ContasDosBancos() {
    // Built on the first call and kept until the program ends, so callers may hold references and
    // pointers to the rows. The values are text because leading zeros count: "001" and "0123"
    // would lose them as numbers. Designated initializers must follow the order in which the
    // struct declares its fields; a field left out of a row takes its default.
    static const std::vector<ContaDoTitulo> contas = {
        {.banco = "707", .nosso = "1234", .carteira = "121", .agencia = "19", .convenio = "7654321"},
        {.banco = "237", .nosso = "2", .carteira = "9", .agencia = "1234", .digitoAgencia = "5", .conta = "12345",
         .digitoConta = "6", .cedente = "123", .digitoCedente = "4"},
        {.banco = "001", .nosso = "12345678", .carteira = "18", .convenio = "1234567"},
        {.banco = "004", .nosso = "4321", .carteira = "21", .agencia = "12", .conta = "12345", .digitoConta = "6"},
        {.banco = "275", .nosso = "987", .carteira = "2", .agencia = "501", .conta = "1234567", .digitoConta = "8"},
        {.banco = "356", .nosso = "333", .carteira = "20", .agencia = "1111", .conta = "222"},
        {.banco = "033", .nosso = "12345678", .carteira = "101", .cedente = "7654321"},
        {.banco = "341", .nosso = "12345678", .carteira = "109", .agencia = "0123", .conta = "45678",
         .digitoConta = "9", .cedente = "45678", .digitoCedente = "9"},
        {.banco = "453", .nosso = "11", .agencia = "1234", .tipoContrato = "01", .numeroContrato = "123456",
         .digitoContrato = "7"},
        {.banco = "422", .nosso = "14", .agencia = "1234", .conta = "56789", .digitoCedente = "3"},
        {.banco = "399", .nosso = "12345", .agencia = "987", .conta = "12345", .digitoConta = "6",
         .cedente = "1234567"},
        {.banco = "479", .nosso = "12345678", .cedente = "123456789"},
        {.banco = "409", .nosso = "123456", .agencia = "1234", .digitoAgencia = "5"},
        {.banco = "347", .nosso = "999", .carteira = "1", .agencia = "123", .cedente = "45678"},
        {.banco = "653", .nosso = "345", .carteira = "1", .agencia = "0123", .conta = "45678", .digitoConta = "9",
         .cedente = "778899", .digitoCedente = "1", .empresa = "12345"},
        {.banco = "745", .nosso = "1234", .carteira = "100", .convenio = "123456789"},
        {.banco = "748", .nosso = "23000015", .carteira = "1", .agencia = "710", .posto = "5", .cedente = "12345"},
        {.banco = "756", .nosso = "2345", .carteira = "1", .agencia = "3069", .cedente = "000123456",
         .digitoCedente = "7", .parcela = "1"},
        {.banco = "104", .nosso = "14000000000000123", .agencia = "1234", .digitoAgencia = "5", .conta = "98766",
         .digitoConta = "4", .cedente = "123456", .digitoCedente = "7"},
        {.banco = "246", .nosso = "12345", .carteira = "110", .agencia = "1", .convenio = "1234567"},
        {.banco = "212", .nosso = "3", .carteira = "110", .agencia = "1", .convenio = "7654321"},
        {.banco = "643", .nosso = "999", .carteira = "112", .agencia = "3", .convenio = "1"},
        {.banco = "224", .nosso = "4455", .carteira = "9", .agencia = "224", .convenio = "22"},
        {.banco = "021", .nosso = "1234", .conta = "1234567890", .digitoConta = "1"},
        {.banco = "604", .nosso = "1000000001", .carteira = "121", .agencia = "6040", .convenio = "604"},
        {.banco = "329", .nosso = "105", .carteira = "11", .agencia = "1", .conta = "123"},
        {.banco = "457", .nosso = "113", .carteira = "11", .agencia = "2", .conta = "4567"},
        {.banco = "094", .nosso = "113", .carteira = "09", .cedente = "123456789012"},
        {.banco = "274", .nosso = "104", .carteira = "11", .agencia = "3", .conta = "7654321"},
        {.banco = "594", .nosso = "77", .carteira = "4", .agencia = "59", .convenio = "9999999"},
    };
    return contas;
}

// Returns an independent title by value, which the caller may alter: the benchmarks change the
// amount, and the remittance also the numbers, without touching the table. centavos is the amount
// in cents, so 100 gives 1.00.
TBolTitulo TituloDoBanco(const ContaDoTitulo& c, long long centavos) {
    TBolTitulo t;
    // Members reached with -> for reading are filled through the reference Editar returns; the
    // account below is nested in the beneficiary and needs its own call.
    TBolCedente& ced = t.Cedente.Editar();
    ced.Nome = "FRIGORÍFICO EXEMPLO LTDA";
    ced.TipoInscricao = tiPessoaJuridica;
    ced.NumeroCPFCGC = "12345678000195";
    ced.CodigoCedente = c.cedente;
    ced.DigitoCodigoCedente = c.digitoCedente;
    ced.CodigoConvenio = c.convenio;
    ced.CodigoEmpresaBanco = c.empresa;
    TBolContaBancaria& conta = ced.ContaBancaria.Editar();
    // The bank code set here is what ties the title to one bank; the remaining account fields
    // carry only what that bank's row provides.
    conta.Banco.SetCodigo(c.banco);
    conta.CodigoAgencia = c.agencia;
    conta.DigitoAgencia = c.digitoAgencia;
    conta.PostoAgencia = c.posto;
    conta.NumeroConta = c.conta;
    conta.DigitoConta = c.digitoConta;
    conta.TipoContrato = c.tipoContrato;
    conta.NumeroContrato = c.numeroContrato;
    conta.DigitoContrato = c.digitoContrato;
    TBolPessoa& sac = t.Sacado.Editar();
    // Accented, like the beneficiary and the city, so code that formats this title meets non-ASCII
    // text, unlike the readers of the generated return files.
    sac.Nome = "Açougue São João";
    sac.NumeroCPFCGC = "12345678901";
    sac.Endereco.Rua = "Rua das Flores";
    sac.Endereco.Numero = "123";
    sac.Endereco.Cidade = "Chapecó";
    sac.Endereco.SetEstado("SC");
    sac.Endereco.SetCEP("89801000");
    t.NossoNumero = c.nosso;
    t.Carteira = c.carteira;
    t.Parcela = c.parcela;
    t.NumeroDocumento = "NF-1001";
    // Fixed dates, 45 days apart, keep the resulting codes the same from run to run, which the
    // current date would not.
    t.DataDocumento = qk::EncodeDate(2026, 12, 1);
    t.DataVencimento = qk::EncodeDate(2027, 1, 15);
    t.ValorDocumento = qk::Currency::FromCents(centavos);
    return t;
}

} // namespace qk::bank_slip::banks::amostra
