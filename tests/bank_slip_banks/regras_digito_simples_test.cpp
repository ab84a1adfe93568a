// Bank rules with a plain own-number check digit: banks 001, 004, 033, 275, 356 and 707.
// Expected values are worked out by hand from the banks' rules; each case shows its arithmetic.
#include <gtest/gtest.h>

#include "tests/bank_slip_banks/bancos_titulos.h"

namespace qk::bank_slip::banks::testing {
namespace {

class Bancos001a707 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegistrarBancosSemArquivos(); }
};

// Own-number check digit and free field, one row per branch of each bank's rule.
const std::vector<CasoDigito> kDigitos = {
    // 001 convenio de 7: nosso numero de 17 e seis zeros:
    // mod11b9(00000000012345678): 1*9+2*8+3*7+4*6+5*5+6*4+7*3+8*2 = 156; 156%11=2 -> 9
    // campo livre: 000000 | 00000000012345678 | 18
    {"001 convenio de 7: nosso numero de 17 e seis zeros", {.banco = "001", .nosso = "12345678", .carteira = "18", .convenio = "1234567"},
     "9", "0000000000000001234567818"},
    // 001 convenio de 6: nosso numero de 11, agencia e cedente:
    // mod11b9(00000000123): 1*4+2*3+3*2 = 16; 16%11=5 -> 6
    // campo livre: 00000000123 | 0452 | 00001234 | 17
    {"001 convenio de 6: nosso numero de 11, agencia e cedente", {.banco = "001", .nosso = "123", .carteira = "17", .agencia = "452", .cedente = "1234", .convenio = "123456"},
     "6", "0000000012304520000123417"},
    // 001 zeros a mais a esquerda sao descartados:
    // mod11b9(00000000123): 1*4+2*3+3*2 = 16; 16%11=5 -> 6
    // campo livre: 00000000123 | 0452 | 00001234 | 17
    {"001 zeros a mais a esquerda sao descartados", {.banco = "001", .nosso = "000000000000123", .carteira = "17", .agencia = "452", .cedente = "1234", .convenio = "123456"},
     "6", "0000000012304520000123417"},
    // 001 resto 1 da o digito 0:
    // mod11b9(00000000006): 6*2 = 12; 12%11=1 -> 0
    // campo livre: 00000000006 | 0001 | 00000002 | 18
    {"001 resto 1 da o digito 0", {.banco = "001", .nosso = "6", .carteira = "18", .agencia = "1", .cedente = "2", .convenio = "123456"},
     "0", "0000000000600010000000218"},
    // 004 agencia, conta, digito da conta, nosso numero e digito:
    // mod11b9(0004321): 4*5+3*4+2*3+1*2 = 40; 40%11=7 -> 4
    // campo livre: 0012 | 0012345 | 6 | 0004321 | 4 | 21 | 000
    {"004 agencia, conta, digito da conta, nosso numero e digito", {.banco = "004", .nosso = "4321", .carteira = "21", .agencia = "12", .conta = "12345", .digitoConta = "6"},
     "4", "0012001234560004321421000"},
    // 033 nosso numero de 8: forma de 12 digitos:
    // mod11b9(000012345678): 1*9+2*8+3*7+4*6+5*5+6*4+7*3+8*2 = 156; 156%11=2 -> 9
    // campo livre: 9 | 7654321 | 000012345678 | 9 | 0 | 101
    {"033 nosso numero de 8: forma de 12 digitos", {.banco = "033", .nosso = "12345678", .carteira = "101", .cedente = "7654321"},
     "9", "9765432100001234567890101"},
    // 033 nosso numero de 7: cinco zeros antes dele:
    // mod11b9(1234567): 1*8+2*7+3*6+4*5+5*4+6*3+7*2 = 112; 112%11=2 -> 9
    // campo livre: 9 | 0000123 | 00000 | 1234567 | 9 | 0 | 102
    {"033 nosso numero de 7: cinco zeros antes dele", {.banco = "033", .nosso = "1234567", .carteira = "102", .cedente = "123"},
     "9", "9000012300000123456790102"},
    // 275 modulo 10 sobre nosso numero, agencia e conta:
    // mod10(00000000000098705011234567): 9*1 + 8*2=16:1+6 + 7*1 + 5*1 + 1*1 + 1*2 + 2*1 + 3*2 + 4*1 + 5*2=10:1+0 + 6*1 + 7*2=14:1+4 = 55; 55%10=5 -> 5
    // campo livre: 0501 | 1234567 | 8 | 0000000000987
    {"275 modulo 10 sobre nosso numero, agencia e conta", {.banco = "275", .nosso = "987", .carteira = "2", .agencia = "501", .conta = "1234567", .digitoConta = "8"},
     "5", "0501123456780000000000987"},
    // 356 digito do campo livre sobre nosso numero de 13:
    // mod10(00000000000033311110000222): 3*1 + 3*2 + 3*1 + 1*2 + 1*1 + 1*2 + 1*1 + 2*2 + 2*1 + 2*2 = 28; 28%10=8 -> 2
    // mod10(000000000033311110000222): 3*1 + 3*2 + 3*1 + 1*2 + 1*1 + 1*2 + 1*1 + 2*2 + 2*1 + 2*2 = 28; 28%10=8 -> 2
    // campo livre: 1111 | 0000222 | 2 | 0000000000333
    {"356 digito do campo livre sobre nosso numero de 13", {.banco = "356", .nosso = "333", .carteira = "20", .agencia = "1111", .conta = "222"},
     "2", "1111000022220000000000333"},
    // 707 agencia, carteira, convenio, nosso numero e digito:
    // mod10(00191210000001234): 1*2 + 9*1 + 1*2 + 2*1 + 1*2 + 1*1 + 2*2 + 3*1 + 4*2 = 33; 33%10=3 -> 7
    // campo livre: 0019 | 121 | 7654321 | 0000001234 | 7
    {"707 agencia, carteira, convenio, nosso numero e digito", {.banco = "707", .nosso = "1234", .carteira = "121", .agencia = "19", .convenio = "7654321"},
     "7", "0019121765432100000012347"},
};

TEST_F(Bancos001a707, DigitoDoNossoNumeroECampoLivre) { VerificarDigitos(kDigitos); }

// The whole bar code (bank, "9", general digit, factor, amount, free field) and typeable line.
const std::vector<CasoCodigo> kCodigos = {
    // 001: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000012345
    // 43 digitos 0019100900000123450000000000000001234567818: pesos 2..9 da direita, soma 424; 424%11=6; 11-6=5 -> digito geral 5
    // linha: campos 1-3 com modulo 10:
    // mod10(001900000): 1*2 + 9*1 = 11; 11%10=1 -> 9
    // mod10(0000000000):  = 0; 0%10=0 -> 0
    // mod10(1234567818): 1*1 + 2*2 + 3*1 + 4*2 + 5*1 + 6*2=12:1+2 + 7*1 + 8*2=16:1+6 + 1*1 + 8*2=16:1+6 = 46; 46%10=6 -> 4
    {"001", {.banco = "001", .nosso = "12345678", .carteira = "18", .convenio = "1234567", .centavos = 12345},
     "00195100900000123450000000000000001234567818",
     "00190.00009 00000.000000 12345.678184 5 10090000012345"},
    // 004: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000000100
    // 43 digitos 0049100900000001000012001234560004321421000: pesos 2..9 da direita, soma 392; 392%11=7; 11-7=4 -> digito geral 4
    // linha: campos 1-3 com modulo 10:
    // mod10(004900120): 4*2 + 9*1 + 1*2 + 2*1 = 21; 21%10=1 -> 9
    // mod10(0123456000): 1*2 + 2*1 + 3*2 + 4*1 + 5*2=10:1+0 + 6*1 = 21; 21%10=1 -> 9
    // mod10(4321421000): 4*1 + 3*2 + 2*1 + 1*2 + 4*1 + 2*2 + 1*1 = 23; 23%10=3 -> 7
    {"004", {.banco = "004", .nosso = "4321", .carteira = "21", .agencia = "12", .conta = "12345", .digitoConta = "6", .centavos = 100},
     "00494100900000001000012001234560004321421000",
     "00490.01209 01234.560009 43214.210007 4 10090000000100"},
    // 033: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000099999
    // 43 digitos 0339100900000999999765432100001234567890101: pesos 2..9 da direita, soma 864; 864%11=6; 11-6=5 -> digito geral 5
    // linha: campos 1-3 com modulo 10:
    // mod10(033997654): 3*1 + 3*2 + 9*1 + 9*2=18:1+8 + 7*1 + 6*2=12:1+2 + 5*1 + 4*2 = 50; 50%10=0 -> 0
    // mod10(3210000123): 3*1 + 2*2 + 1*1 + 1*2 + 2*1 + 3*2 = 18; 18%10=8 -> 2
    // mod10(4567890101): 4*1 + 5*2=10:1+0 + 6*1 + 7*2=14:1+4 + 8*1 + 9*2=18:1+8 + 1*2 + 1*2 = 37; 37%10=7 -> 3
    {"033", {.banco = "033", .nosso = "12345678", .carteira = "101", .cedente = "7654321", .centavos = 99999},
     "03395100900000999999765432100001234567890101",
     "03399.76540 32100.001232 45678.901013 5 10090000099999"},
    // 275: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000000001
    // 43 digitos 2759100900000000010501123456780000000000987: pesos 2..9 da direita, soma 518; 518%11=1; 11-1=10 -> 0 -> 1 -> digito geral 1
    // linha: campos 1-3 com modulo 10:
    // mod10(275905011): 2*2 + 7*1 + 5*2=10:1+0 + 9*1 + 5*1 + 1*1 + 1*2 = 29; 29%10=9 -> 1
    // mod10(2345678000): 2*1 + 3*2 + 4*1 + 5*2=10:1+0 + 6*1 + 7*2=14:1+4 + 8*1 = 32; 32%10=2 -> 8
    // mod10(0000000987): 9*2=18:1+8 + 8*1 + 7*2=14:1+4 = 22; 22%10=2 -> 8
    {"275", {.banco = "275", .nosso = "987", .carteira = "2", .agencia = "501", .conta = "1234567", .digitoConta = "8", .centavos = 1},
     "27591100900000000010501123456780000000000987",
     "27590.50111 23456.780008 00000.009878 1 10090000000001"},
    // 356: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000250000
    // 43 digitos 3569100900002500001111000022220000000000333: pesos 2..9 da direita, soma 329; 329%11=10; 11-10=1 -> digito geral 1
    // linha: campos 1-3 com modulo 10:
    // mod10(356911110): 3*2 + 5*1 + 6*2=12:1+2 + 9*1 + 1*2 + 1*1 + 1*2 + 1*1 = 29; 29%10=9 -> 1
    // mod10(0002222000): 2*2 + 2*1 + 2*2 + 2*1 = 12; 12%10=2 -> 8
    // mod10(0000000333): 3*2 + 3*1 + 3*2 = 15; 15%10=5 -> 5
    {"356", {.banco = "356", .nosso = "333", .carteira = "20", .agencia = "1111", .conta = "222", .centavos = 250000},
     "35691100900002500001111000022220000000000333",
     "35691.11101 00022.220008 00000.003335 1 10090000250000"},
    // 707: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000004321
    // 43 digitos 7079100900000043210019121765432100000012347: pesos 2..9 da direita, soma 519; 519%11=2; 11-2=9 -> digito geral 9
    // linha: campos 1-3 com modulo 10:
    // mod10(707900191): 7*2=14:1+4 + 7*2=14:1+4 + 9*1 + 1*2 + 9*1 + 1*2 = 32; 32%10=2 -> 8
    // mod10(2176543210): 2*1 + 1*2 + 7*1 + 6*2=12:1+2 + 5*1 + 4*2 + 3*1 + 2*2 + 1*1 = 35; 35%10=5 -> 5
    // mod10(0000012347): 1*2 + 2*1 + 3*2 + 4*1 + 7*2=14:1+4 = 19; 19%10=9 -> 1
    {"707", {.banco = "707", .nosso = "1234", .carteira = "121", .agencia = "19", .convenio = "7654321", .centavos = 4321},
     "70799100900000043210019121765432100000012347",
     "70790.01918 21765.432105 00000.123471 9 10090000004321"},
};

TEST_F(Bancos001a707, CodigoDeBarrasELinhaDigitavel) { VerificarCodigos(kCodigos); }

// Printed fields; the own-number digits are those of kDigitos for the same inputs.
const std::vector<CasoImpresso> kImpressos = {
    // 001 convenio de 6, digito impresso (digito do nosso numero 6, ver a tabela de digitos)
    {"001 convenio de 6, digito impresso", {.banco = "001", .nosso = "123", .carteira = "17", .agencia = "452", .digitoAgencia = "X", .cedente = "1234", .digitoCedente = "5", .convenio = "123456", .uso = " USO ", .imprimir = 1},
     "0452-X/00001234-5", "00000000123-6", "17", "DM", "USO"},
    // 001 sem ImprimirDigitoBoleto: sem traco nem digito (digito do nosso numero 6, ver a tabela de digitos)
    {"001 sem ImprimirDigitoBoleto: sem traco nem digito", {.banco = "001", .nosso = "123", .carteira = "17", .agencia = "452", .digitoAgencia = "X", .cedente = "1234", .digitoCedente = "5", .convenio = "123456"},
     "0452-X/00001234-5", "00000000123", "17", "DM", ""},
    // 001 convenio de 7: nosso numero de 17 (digito do nosso numero 9, ver a tabela de digitos)
    {"001 convenio de 7: nosso numero de 17", {.banco = "001", .nosso = "12345678", .carteira = "18", .agencia = "1", .digitoAgencia = "0", .cedente = "2", .digitoCedente = "1", .convenio = "1234567", .imprimir = 1},
     "0001-0/00000002-1", "00000000012345678-9", "18", "DM", ""},
    // 004 agencia e cedente com digitos (digito do nosso numero 4, ver a tabela de digitos)
    {"004 agencia e cedente com digitos", {.banco = "004", .nosso = "4321", .carteira = "21", .agencia = "12", .digitoAgencia = "3", .cedente = "98765", .digitoCedente = "0", .uso = "  X "},
     "0012-3/0098765-0", "0004321-4", "21", "DM", "X"},
    // 033 nosso numero de 8 e cedente de 9 (digito do nosso numero 9, ver a tabela de digitos)
    {"033 nosso numero de 8 e cedente de 9", {.banco = "033", .nosso = "12345678", .carteira = "101", .agencia = "33", .cedente = "123456789"},
     "0033/123456789", "000012345678-9", "101", "DM", ""},
    // 033 nosso numero de 7 e cedente curto (digito do nosso numero 9, ver a tabela de digitos)
    {"033 nosso numero de 7 e cedente curto", {.banco = "033", .nosso = "1234567", .carteira = "102", .agencia = "33", .cedente = "123"},
     "0033/0000123", "1234567-9", "102", "DM", ""},
    // 275 especie vazia e carteira de 1 (digito do nosso numero 5, ver a tabela de digitos)
    {"275 especie vazia e carteira de 1", {.banco = "275", .nosso = "987", .carteira = "2", .agencia = "501", .conta = "1234567", .digitoConta = "8", .uso = " R "},
     "0501/1234567-8", "000000000000987-5", "2", "", "R"},
    // 356 digito de nosso numero de 7, agencia e conta (digito do nosso numero 2, ver a tabela de digitos)
    {"356 digito de nosso numero de 7, agencia e conta", {.banco = "356", .nosso = "333", .carteira = "20", .agencia = "1111", .conta = "222"},
     "1111/0000222-2", "0000333", "20", "DM", ""},
    // 707 uso do banco como esta (digito do nosso numero 7, ver a tabela de digitos)
    {"707 uso do banco como esta", {.banco = "707", .nosso = "1234", .carteira = "121", .agencia = "19", .digitoAgencia = "7", .cedente = "55", .digitoCedente = "1", .uso = "  A  "},
     "0019-7/0000055-1", "00197/121/0000001234-7", "121", "DM", "  A  "},
};

TEST_F(Bancos001a707, CamposImpressos) { VerificarImpressos(kImpressos); }

// Names and the answers to remittance and return files.
const std::vector<CasoArquivos> kArquivos = {
    {"001", "Banco do Brasil SA",
     "Geração de arquivo remessa não está disponível para o banco 001 - Banco do Brasil SA",
     "Processamento de arquivo retorno não está disponível para o banco 001 - Banco do Brasil SA"},
    {"004", "BANCO DO NORDESTE",
     "Geração de arquivo remessa não está disponível para o banco 004 - BANCO DO NORDESTE",
     "Processamento de arquivo retorno não está disponível para o banco 004 - BANCO DO NORDESTE"},
    {"033", "Santander",
     "Geração de arquivo remessa não está disponível para o banco 033 - Santander",
     "Processamento de arquivo retorno não está disponível para o banco 033 - Santander"},
    // 275 names itself in its refusals.
    {"275", "Banco Real S.A.",
     "Geração de arquivo remessa não está disponível para o banco 275 - Banco Real S.A.",
     "Processamento de arquivo retorno não está disponível para o banco 275 - Banco Real S.A."},
    {"356", "Banco Real ABN AMRO",
     "Geração de arquivo remessa não está disponível para o banco 356 - Banco Real ABN AMRO",
     "Processamento de arquivo retorno não está disponível para o banco 356 - Banco Real ABN AMRO"},
    // 707 builds and reads nothing, without a message.
    {"707", "DAYCOVAL", nullptr, nullptr},
};

TEST_F(Bancos001a707, NomeERecusaDeArquivos) { VerificarArquivos(kArquivos); }

// Values longer than their fields stop with the field's name; surplus zeros on the left do not.
const std::vector<CasoExcesso> kExcessos = {
    {"001 nosso numero de 12 com convenio de 6", {.banco = "001", .nosso = "123456789012", .convenio = "123456"}, Operacao3::Digito, "O valor do campo NossoNumero (123456789012) não cabe em 11 posições"},
    {"001 agencia de 5", {.banco = "001", .nosso = "1", .agencia = "12345", .convenio = "123456"}, Operacao3::CampoLivre, "O valor do campo CodigoAgencia (12345) não cabe em 4 posições"},
    {"033 cedente de 8 no campo livre de 7", {.banco = "033", .nosso = "1", .cedente = "12345678"}, Operacao3::CampoLivre, "O valor do campo CodigoCedente (12345678) não cabe em 7 posições"},
    {"033 cedente de 8 impresso com 9", {.banco = "033", .nosso = "1", .cedente = "12345678"}, Operacao3::Impresso, nullptr},
    {"275 conta de 8", {.banco = "275", .nosso = "1", .conta = "12345678"}, Operacao3::CampoLivre, "O valor do campo NumeroConta (12345678) não cabe em 7 posições"},
    {"356 nosso numero de 8 cabe no campo livre (13)", {.banco = "356", .nosso = "12345678"}, Operacao3::CampoLivre, nullptr},
    {"356 nosso numero de 8 nao cabe no impresso (7)", {.banco = "356", .nosso = "12345678"}, Operacao3::Impresso, "O valor do campo NossoNumero (12345678) não cabe em 7 posições"},
    {"707 convenio de 8", {.banco = "707", .nosso = "1", .convenio = "12345678"}, Operacao3::CampoLivre, "O valor do campo CodigoConvenio (12345678) não cabe em 7 posições"},
};

TEST_F(Bancos001a707, ValorMaiorQueOCampo) { VerificarExcessos(kExcessos); }

// A letter in a digit field reaches the check-digit routine, which refuses it.
TEST_F(Bancos001a707, LetraNoNossoNumero) {
    TBolTitulo t = MontarTitulo({.banco = "001", .nosso = "12A"});
    EXPECT_THROW(t.CalcularDigitoNossoNumero(), qk::EConvertError);
}

// A published slip of bank 001 (6-digit agreement): due 31/12/2007 (factor 3737, the old
// count from 07/10/1997), R$ 1,00, own number 5009401448, agency 1606, beneficiary 6809350,
// portfolio 31.
TEST_F(Bancos001a707, BoletoPublicadoDoBanco001) {
    VerificarCodigos({{"001 publicado",
                       {.banco = "001", .nosso = "5009401448", .carteira = "31", .agencia = "1606", .cedente = "6809350",
                        .convenio = "123456", .ano = 2007, .mes = 12, .dia = 31, .centavos = 100},
                       "00193373700000001000500940144816060680935031",
                       "00190.50095 40144.816069 06809.350314 3 37370000000100"}});
}

} // namespace
} // namespace qk::bank_slip::banks::testing
