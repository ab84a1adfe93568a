// Bank rules with a second digit or a weighting of their own: banks 347, 409, 422, 453 and 479.
// Expected values are worked out by hand from the banks' rules; each case shows its arithmetic.
#include <gtest/gtest.h>

#include "tests/bank_slip_banks/bancos_titulos.h"

namespace qk::bank_slip::banks::testing {
namespace {

class Bancos347a479 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegistrarBancosSemArquivos(); }
};

// Own-number check digit and free field, one row per branch of each bank's rule.
const std::vector<CasoDigito> kDigitos = {
    // 347 carteira e nosso numero de 6 no digito; modulo 10 no campo livre:
    // mod11b9(01000999): 1*8+9*4+9*3+9*2 = 89; 89%11=1 -> 0
    // mod10(000000000099901230045678): 9*1 + 9*2=18:1+8 + 9*1 + 1*1 + 2*2 + 3*1 + 4*2 + 5*1 + 6*2=12:1+2 + 7*1 + 8*2=16:1+6 = 65; 65%10=5 -> 5
    // campo livre: 0123 | 0045678 | 5 | 0000000000999
    {"347 carteira e nosso numero de 6 no digito; modulo 10 no campo livre", {.banco = "347", .nosso = "999", .carteira = "1", .agencia = "123", .cedente = "45678"},
     "0", "0123004567850000000000999"},
    // 409 vencimento 03/03/2025:
    // mod11b9(0000123456): 1*7+2*6+3*5+4*4+5*3+6*2 = 77; 77%11=0 -> 0
    // mod11b9(100001234560): 1*5+1*8+2*7+3*6+4*5+5*4+6*3 = 103; 103%11=4 -> 7
    // campo livre: 04 | 250303 | 1234 | 5 | 0000123456 | 0 | 7
    {"409 vencimento 03/03/2025", {.banco = "409", .nosso = "123456", .agencia = "1234", .digitoAgencia = "5"},
     "0", "0425030312345000012345607"},
    // 409 vencimento 04/03/2025:
    // mod11b9(0000123456): 1*7+2*6+3*5+4*4+5*3+6*2 = 77; 77%11=0 -> 0
    // mod11b9(100001234560): 1*5+1*8+2*7+3*6+4*5+5*4+6*3 = 103; 103%11=4 -> 7
    // campo livre: 04 | 250304 | 1234 | 5 | 0000123456 | 0 | 7
    {"409 vencimento 04/03/2025", {.banco = "409", .nosso = "123456", .agencia = "1234", .digitoAgencia = "5", .ano = 2025, .mes = 3, .dia = 4},
     "0", "0425030412345000012345607"},
    // 422 resto 0 da o digito 1:
    // mod11var(00000014): 1*3+4*2 = 11; r=0 -> 1
    // campo livre: 7 | 01234 | 00056789 | 3 | 00000014 | 1 | 2
    {"422 resto 0 da o digito 1", {.banco = "422", .nosso = "14", .agencia = "1234", .conta = "56789", .digitoCedente = "3"},
     "1", "7012340005678930000001412"},
    // 422 resto 1 da o digito 0:
    // mod11var(00000006): 6*2 = 12; r=1 -> 0
    // campo livre: 7 | 01234 | 00056789 | 3 | 00000006 | 0 | 2
    {"422 resto 1 da o digito 0", {.banco = "422", .nosso = "6", .agencia = "1234", .conta = "56789", .digitoCedente = "3"},
     "0", "7012340005678930000000602"},
    // 422 outros restos: 11 - r:
    // mod11var(12345678): 1*9+2*8+3*7+4*6+5*5+6*4+7*3+8*2 = 156; r=2 -> 9
    // campo livre: 7 | 01234 | 00056789 | 3 | 12345678 | 9 | 2
    {"422 outros restos: 11 - r", {.banco = "422", .nosso = "12345678", .agencia = "1234", .conta = "56789", .digitoCedente = "3"},
     "9", "7012340005678931234567892"},
    // 453 soma ponderada terminada em 0 da 0:
    // pesos 0197.. (123401012345670000011): 2*1+3*9+4*7+1*1+1*7+2*3+3*1+4*9+5*7+6*3+7*1+1*7+1*3 = 180; 180%10=0
    // digito: 10-0 (0 quando o resto e 0) -> 0
    // campo livre: 0 | 234 | 01 | 0123456 | 7 | 0000011 | 0 | 000
    {"453 soma ponderada terminada em 0 da 0", {.banco = "453", .nosso = "11", .agencia = "1234", .tipoContrato = "01", .numeroContrato = "123456", .digitoContrato = "7"},
     "0", "0234010123456700000110000"},
    // 453 soma ponderada terminada em 3 da 7:
    // pesos 0197.. (123401012345670000001): 2*1+3*9+4*7+1*1+1*7+2*3+3*1+4*9+5*7+6*3+7*1+1*3 = 173; 173%10=3
    // digito: 10-3 (0 quando o resto e 0) -> 7
    // campo livre: 0 | 234 | 01 | 0123456 | 7 | 0000001 | 7 | 000
    {"453 soma ponderada terminada em 3 da 7", {.banco = "453", .nosso = "1", .agencia = "1234", .tipoContrato = "01", .numeroContrato = "123456", .digitoContrato = "7"},
     "7", "0234010123456700000017000"},
    // 479 digito sobre 8 digitos, campo livre com 14:
    // mod11b9(12345678): 1*9+2*8+3*7+4*6+5*5+6*4+7*3+8*2 = 156; 156%11=2 -> 9
    // campo livre: 123456789 | 00000012345678 | 9 | 8
    {"479 digito sobre 8 digitos, campo livre com 14", {.banco = "479", .nosso = "12345678", .cedente = "123456789"},
     "9", "1234567890000001234567898"},
};

TEST_F(Bancos347a479, DigitoDoNossoNumeroECampoLivre) { VerificarDigitos(kDigitos); }

// The whole bar code (bank, "9", general digit, factor, amount, free field) and typeable line.
const std::vector<CasoCodigo> kCodigos = {
    // 347: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000005000
    // 43 digitos 3479100900000050000123004567850000000000999: pesos 2..9 da direita, soma 534; 534%11=6; 11-6=5 -> digito geral 5
    // linha: campos 1-3 com modulo 10:
    // mod10(347901230): 3*2 + 4*1 + 7*2=14:1+4 + 9*1 + 1*1 + 2*2 + 3*1 = 32; 32%10=2 -> 8
    // mod10(0456785000): 4*2 + 5*1 + 6*2=12:1+2 + 7*1 + 8*2=16:1+6 + 5*1 = 35; 35%10=5 -> 5
    // mod10(0000000999): 9*2=18:1+8 + 9*1 + 9*2=18:1+8 = 27; 27%10=7 -> 3
    {"347", {.banco = "347", .nosso = "999", .carteira = "1", .agencia = "123", .cedente = "45678", .centavos = 5000},
     "34795100900000050000123004567850000000000999",
     "34790.12308 04567.850005 00000.009993 5 10090000005000"},
    // 409: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000123456
    // 43 digitos 4099100900001234560425030312345000012345607: pesos 2..9 da direita, soma 612; 612%11=7; 11-7=4 -> digito geral 4
    // linha: campos 1-3 com modulo 10:
    // mod10(409904250): 4*2 + 9*2=18:1+8 + 9*1 + 4*1 + 2*2 + 5*1 = 39; 39%10=9 -> 1
    // mod10(3031234500): 3*1 + 3*1 + 1*2 + 2*1 + 3*2 + 4*1 + 5*2=10:1+0 = 21; 21%10=1 -> 9
    // mod10(0012345607): 1*1 + 2*2 + 3*1 + 4*2 + 5*1 + 6*2=12:1+2 + 7*2=14:1+4 = 29; 29%10=9 -> 1
    {"409", {.banco = "409", .nosso = "123456", .agencia = "1234", .digitoAgencia = "5", .centavos = 123456},
     "40994100900001234560425030312345000012345607",
     "40990.42501 30312.345009 00123.456071 4 10090000123456"},
    // 422: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000077700
    // 43 digitos 4229100900000777007012340005678930000001412: pesos 2..9 da direita, soma 635; 635%11=8; 11-8=3 -> digito geral 3
    // linha: campos 1-3 com modulo 10:
    // mod10(422970123): 4*2 + 2*1 + 2*2 + 9*1 + 7*2=14:1+4 + 1*2 + 2*1 + 3*2 = 38; 38%10=8 -> 2
    // mod10(4000567893): 4*1 + 5*1 + 6*2=12:1+2 + 7*1 + 8*2=16:1+6 + 9*1 + 3*2 = 41; 41%10=1 -> 9
    // mod10(0000001412): 1*1 + 4*2 + 1*1 + 2*2 = 14; 14%10=4 -> 6
    {"422", {.banco = "422", .nosso = "14", .agencia = "1234", .conta = "56789", .digitoCedente = "3", .centavos = 77700},
     "42293100900000777007012340005678930000001412",
     "42297.01232 40005.678939 00000.014126 3 10090000077700"},
    // 453: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000000010
    // 43 digitos 4539100900000000100234010123456700000110000: pesos 2..9 da direita, soma 435; 435%11=6; 11-6=5 -> digito geral 5
    // linha: campos 1-3 com modulo 10:
    // mod10(453902340): 4*2 + 5*1 + 3*2 + 9*1 + 2*1 + 3*2 + 4*1 = 40; 40%10=0 -> 0
    // mod10(1012345670): 1*1 + 1*1 + 2*2 + 3*1 + 4*2 + 5*1 + 6*2=12:1+2 + 7*1 = 32; 32%10=2 -> 8
    // mod10(0000110000): 1*1 + 1*2 = 3; 3%10=3 -> 7
    {"453", {.banco = "453", .nosso = "11", .agencia = "1234", .tipoContrato = "01", .numeroContrato = "123456", .digitoContrato = "7", .centavos = 10},
     "45395100900000000100234010123456700000110000",
     "45390.23400 10123.456708 00001.100007 5 10090000000010"},
    // 479: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000098765
    // 43 digitos 4799100900000987651234567890000001234567898: pesos 2..9 da direita, soma 823; 823%11=9; 11-9=2 -> digito geral 2
    // linha: campos 1-3 com modulo 10:
    // mod10(479912345): 4*2 + 7*1 + 9*2=18:1+8 + 9*1 + 1*2 + 2*1 + 3*2 + 4*1 + 5*2=10:1+0 = 48; 48%10=8 -> 2
    // mod10(6789000000): 6*1 + 7*2=14:1+4 + 8*1 + 9*2=18:1+8 = 28; 28%10=8 -> 2
    // mod10(1234567898): 1*1 + 2*2 + 3*1 + 4*2 + 5*1 + 6*2=12:1+2 + 7*1 + 8*2=16:1+6 + 9*1 + 8*2=16:1+6 = 54; 54%10=4 -> 6
    {"479", {.banco = "479", .nosso = "12345678", .cedente = "123456789", .centavos = 98765},
     "47992100900000987651234567890000001234567898",
     "47991.23452 67890.000002 12345.678986 2 10090000098765"},
};

TEST_F(Bancos347a479, CodigoDeBarrasELinhaDigitavel) { VerificarCodigos(kCodigos); }

// Printed fields; the own-number digits are those of kDigitos for the same inputs.
const std::vector<CasoImpresso> kImpressos = {
    // 347 sem digito no nosso numero (digito do nosso numero 0, ver a tabela de digitos)
    {"347 sem digito no nosso numero", {.banco = "347", .nosso = "999", .carteira = "1", .agencia = "123", .cedente = "45678"},
     "0123.0045678.5", "0000000000999", "1 ", "05", ""},
    // 409 agencia com brancos a esquerda, dois digitos (digito do nosso numero 0, ver a tabela de digitos)
    {"409 agencia com brancos a esquerda, dois digitos", {.banco = "409", .nosso = "123456", .carteira = "ab", .agencia = "12", .digitoAgencia = "5", .cedente = "1234", .digitoCedente = "9"},
     "  12-5/001234-9", "1/00001234560/7", "AB ", "DM", ""},
    // 422 agencia de 5 e cedente de 8 (digito do nosso numero 1, ver a tabela de digitos)
    {"422 agencia de 5 e cedente de 8", {.banco = "422", .nosso = "14", .carteira = "5", .agencia = "1234", .cedente = "77", .digitoCedente = "3"},
     "01234/00000077-3", "00000014-1", "05", "DM", ""},
    // 453 tipo de conta, carteira CV e uso do banco com 10 (digito do nosso numero 7, ver a tabela de digitos)
    {"453 tipo de conta, carteira CV e uso do banco com 10", {.banco = "453", .nosso = "1", .agencia = "1234", .conta = "5678", .digitoConta = "X", .tipoConta = "1", .tipoContrato = "01", .numeroContrato = "123456", .digitoContrato = "7", .uso = "42"},
     "1234 01.0005678-X", "0000001-7", "CV", "DM", "0000000042"},
    // 479 nosso numero com brancos a esquerda (digito do nosso numero 9, ver a tabela de digitos)
    {"479 nosso numero com brancos a esquerda", {.banco = "479", .nosso = "12345678", .carteira = "7", .agencia = "12", .cedente = "555"},
     "12/555", "      12345678-9", "7  ", "DM", ""},
};

TEST_F(Bancos347a479, CamposImpressos) { VerificarImpressos(kImpressos); }

// Names and the answers to remittance and return files.
const std::vector<CasoArquivos> kArquivos = {
    // 347 says "retorno" in its return refusal like every other bank.
    {"347", "SUDAMERIS",
     "Geração de arquivo remessa não está disponível para o banco 347 - SUDAMERIS",
     "Processamento de arquivo retorno não está disponível para o banco 347 - SUDAMERIS"},
    {"409", "UNIBANCO",
     "Geração de arquivo remessa não está disponível para o banco 409 - UNIBANCO",
     "Processamento de arquivo retorno não está disponível para o banco 409 - UNIBANCO"},
    {"422", "Banco Safra",
     "Geração de arquivo remessa não está disponível para o banco 422 - Banco Safra",
     "Processamento de arquivo retorno não está disponível para o banco 422 - Banco Safra"},
    {"453", "BANCO RURAL",
     "Geração de arquivo remessa não está disponível para o banco 453 - BANCO RURAL",
     "Processamento de arquivo retorno não está disponível para o banco 453 - BANCO RURAL"},
    {"479", "Bank Boston",
     "Geração de arquivo remessa não está disponível para o banco 479 - Bank Boston",
     "Processamento de arquivo retorno não está disponível para o banco 479 - Bank Boston"},
};

TEST_F(Bancos347a479, NomeERecusaDeArquivos) { VerificarArquivos(kArquivos); }

// Values longer than their fields stop with the field's name; surplus zeros on the left do not.
const std::vector<CasoExcesso> kExcessos = {
    {"479 nosso numero de 10 no digito de 8", {.banco = "479", .nosso = "1234567890"}, Operacao3::Digito, "O valor do campo NossoNumero (1234567890) não cabe em 8 posições"},
    {"479 zeros a mais no nosso numero impresso com 14", {.banco = "479", .nosso = "000000000000001234"}, Operacao3::Impresso, nullptr},
    {"409 carteira de 4 impressa com 3", {.banco = "409", .nosso = "1", .carteira = "ABCD"}, Operacao3::Impresso, "O valor do campo Carteira (ABCD) não cabe em 3 posições"},
    {"347 carteira de 3 impressa com 2", {.banco = "347", .nosso = "1", .carteira = "123"}, Operacao3::Impresso, "O valor do campo Carteira (123) não cabe em 2 posições"},
    {"453 agencia de 5", {.banco = "453", .nosso = "1", .agencia = "12345"}, Operacao3::CampoLivre, "O valor do campo CodigoAgencia (12345) não cabe em 4 posições"},
    {"422 digito do cedente com 2", {.banco = "422", .nosso = "1", .digitoCedente = "12"}, Operacao3::CampoLivre, "O valor do campo DigitoCodigoCedente (12) não cabe em 1 posições"},
};

TEST_F(Bancos347a479, ValorMaiorQueOCampo) { VerificarExcessos(kExcessos); }

// Through the batch: 347 refuses both files naming itself, and no file is written.
TEST_F(Bancos347a479, LoteDoBanco347RecusaArquivos) {
    ArquivoTemporario arq("remessa_347.txt");
    TBolCobranca lote;
    lote.NomeArquivo = arq.caminho;
    lote.Titulos.Add(MontarTitulo({.banco = "347", .nosso = "1"}));
    EXPECT_EQ(MensagemDe([&] { lote.GerarRemessa(); }),
              "Geração de arquivo remessa não está disponível para o banco 347 - SUDAMERIS");
    EXPECT_FALSE(std::filesystem::exists(arq.caminho));

    EscreverRetorno400(arq.caminho, "347");
    EXPECT_EQ(MensagemDe([&] { lote.LerRetorno(); }),
              "Processamento de arquivo retorno não está disponível para o banco 347 - SUDAMERIS");
}

// Bank 347 prints the document kind as its own code.
TEST_F(Bancos347a479, EspecieDoDocumentoNoBanco347) {
    const struct {
        TEspecieDocumento especie;
        const char* codigo;
    } casos[] = {
        {edDuplicataMercantil, "01"}, {edDuplicataMercantialIndicacao, "01"}, {edDuplicataServico, "08"},
        {edDuplicataServicoIndicacao, "08"}, {edNotaSeguro, "03"}, {edRecibo, "05"},
        {edFatura, ""}, {edCheque, ""}, {edWarrant, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.especie));
        Entrada e{.banco = "347", .nosso = "999", .carteira = "1", .agencia = "123", .cedente = "45678"};
        e.especie = c.especie;
        TBolTitulo t = MontarTitulo(e);
        std::string ag, nn, car, esp = "esp?", uso;
        Regra("347")->FormatarBoleto(t, ag, nn, car, esp, uso);
        EXPECT_EQ(esp, c.codigo);
    }
}

} // namespace
} // namespace qk::bank_slip::banks::testing
