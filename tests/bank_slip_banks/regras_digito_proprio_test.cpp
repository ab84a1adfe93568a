// Bank rules each with a check-digit scheme of its own: banks 745, 748, 756 and 021.
// Expected values are worked out by hand from the banks' rules; each case shows its arithmetic.
#include <gtest/gtest.h>

#include "tests/bank_slip_banks/bancos_titulos.h"

namespace qk::bank_slip::banks::testing {
namespace {

class Bancos745a021 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegistrarBancosSemArquivos(); }
};

// Own-number check digit and free field, one row per branch of each bank's rule.
const std::vector<CasoDigito> kDigitos = {
    // 745 carteira, convenio de 9, nosso numero de 11:
    // mod11b9(00000001234): 1*5+2*4+3*3+4*2 = 30; 30%11=8 -> 3
    // campo livre: 3 | 100 | 123456789 | 00000001234 | 3
    {"745 carteira, convenio de 9, nosso numero de 11", {.banco = "745", .nosso = "1234", .carteira = "100", .convenio = "123456789"},
     "3", "3100123456789000000012343"},
    // 748 cobranca registrada com codigo do cedente:
    // mod11b9(0710051234523000015): 7*3+1*2+5*7+1*6+2*5+3*4+4*3+5*2+2*9+3*8+1*3+5*2 = 163; 163%11=9 -> 2
    // mod11b9(112300001520710051234510): 1*9+1*8+2*7+3*6+1*9+5*8+2*7+7*5+1*4+5*9+1*8+2*7+3*6+4*5+5*4+1*3 = 279; 279%11=4 -> 7
    // campo livre: 1 | 1 | 230000152 | 0710 | 05 | 12345 | 10 | 7
    {"748 cobranca registrada com codigo do cedente", {.banco = "748", .nosso = "23000015", .carteira = "1", .agencia = "710", .posto = "5", .cedente = "12345"},
     "2", "1123000015207100512345107"},
    // 748 sem registro e sem cedente: a conta no lugar dele:
    // mod11b9(0710059876523000016): 7*3+1*2+5*7+9*6+8*5+7*4+6*3+5*2+2*9+3*8+1*3+6*2 = 265; 265%11=1 -> 0
    // mod11b9(332300001600710059876510): 3*9+3*8+2*7+3*6+1*9+6*8+7*5+1*4+5*9+9*8+8*7+7*6+6*5+5*4+1*3 = 447; 447%11=7 -> 4
    // campo livre: 3 | 3 | 230000160 | 0710 | 05 | 98765 | 10 | 4
    {"748 sem registro e sem cedente: a conta no lugar dele", {.banco = "748", .nosso = "23000016", .carteira = "3", .agencia = "710", .posto = "5", .conta = "98765", .registrada = 0},
     "0", "3323000016007100598765104"},
    // 748 cedente so de zeros: a conta no lugar dele:
    // mod11b9(0710059876523000016): 7*3+1*2+5*7+9*6+8*5+7*4+6*3+5*2+2*9+3*8+1*3+6*2 = 265; 265%11=1 -> 0
    // mod11b9(112300001600710059876510): 1*9+1*8+2*7+3*6+1*9+6*8+7*5+1*4+5*9+9*8+8*7+7*6+6*5+5*4+1*3 = 413; 413%11=6 -> 5
    // campo livre: 1 | 1 | 230000160 | 0710 | 05 | 98765 | 10 | 5
    {"748 cedente so de zeros: a conta no lugar dele", {.banco = "748", .nosso = "23000016", .carteira = "1", .agencia = "710", .posto = "5", .conta = "98765", .cedente = "0000000"},
     "0", "1123000016007100598765105"},
    // 756 parcela 1 vira 100:
    // pesos 3197 (306900012345670002345): 3*3+6*9+9*7+1*7+2*3+3*1+4*9+5*7+6*3+7*1+2*1+3*9+4*7+5*3 = 310; 310%11=2 -> 9
    // campo livre: 1 | 3069 | 01 | 123456 | 7 | 0002345 | 9 | 100
    {"756 parcela 1 vira 100", {.banco = "756", .nosso = "2345", .carteira = "1", .agencia = "3069", .cedente = "000123456", .digitoCedente = "7", .parcela = "1"},
     "9", "1306901123456700023459100"},
    // 756 sem parcela: 000:
    // pesos 3197 (306900009876540000008): 3*3+6*9+9*7+9*3+8*1+7*9+6*7+5*3+4*1+8*3 = 309; 309%11=1 -> 0
    // campo livre: 1 | 3069 | 01 | 098765 | 4 | 0000008 | 0 | 000
    {"756 sem parcela: 000", {.banco = "756", .nosso = "8", .carteira = "1", .agencia = "3069", .cedente = "98765", .digitoCedente = "4"},
     "0", "1306901098765400000080000"},
    // 021 digitos da chave sem repeticao:
    // mod11b9(00001234): 1*5+2*4+3*3+4*2 = 30; 30%11=8 -> 3
    // mod11b10(000012343): 1*6+2*5+3*4+4*3+3*2 = 46; 46%11=2 -> 9
    // mod10(00001234123456789014021): 1*2 + 2*1 + 3*2 + 4*1 + 1*2 + 2*1 + 3*2 + 4*1 + 5*2=10:1+0 + 6*1 + 7*2=14:1+4 + 8*1 + 9*2=18:1+8 + 1*2 + 4*1 + 2*1 + 1*2 = 67; 67%10=7 -> 3
    // mod11b7(000012341234567890140213): 1*3+2*2+3*7+4*6+1*5+2*4+3*3+4*2+5*7+6*6+7*5+8*4+9*3+1*7+4*6+2*4+1*3+3*2 = 295; 295%11=9 -> 9
    // chave: primeiro digito 3, resto 9 -> segundo digito 2
    // campo livre: 00001234 | 12345678901 | 4 | 021 | 32
    {"021 digitos da chave sem repeticao", {.banco = "021", .nosso = "1234", .conta = "1234567890", .digitoConta = "1"},
     "39", "0000123412345678901402132"},
    // 021 resto 1: o primeiro digito da chave sobe:
    // mod11b9(00000010): 1*3 = 3; 3%11=3 -> 8
    // mod11b10(000000108): 1*4+8*2 = 20; 20%11=9 -> 2
    // mod10(00000010123456789014021): 1*2 + 1*2 + 2*1 + 3*2 + 4*1 + 5*2=10:1+0 + 6*1 + 7*2=14:1+4 + 8*1 + 9*2=18:1+8 + 1*2 + 4*1 + 2*1 + 1*2 = 55; 55%10=5 -> 5
    // mod11b7(000000101234567890140215): 1*7+1*5+2*4+3*3+4*2+5*7+6*6+7*5+8*4+9*3+1*7+4*6+2*4+1*3+5*2 = 254; 254%11=1 -> 1
    // mod11b7(000000101234567890140216): 1*7+1*5+2*4+3*3+4*2+5*7+6*6+7*5+8*4+9*3+1*7+4*6+2*4+1*3+6*2 = 256; 256%11=3 -> 3
    // chave: primeiro digito 6, resto 3 -> segundo digito 8
    // campo livre: 00000010 | 12345678901 | 4 | 021 | 68
    {"021 resto 1: o primeiro digito da chave sobe", {.banco = "021", .nosso = "10", .conta = "1234567890", .digitoConta = "1"},
     "82", "0000001012345678901402168"},
    // 021 resto 1 com primeiro digito 9: vira 0:
    // mod11b9(00000016): 1*3+6*2 = 15; 15%11=4 -> 7
    // mod11b10(000000167): 1*4+6*3+7*2 = 36; 36%11=3 -> 8
    // mod10(00000016123456789014021): 1*2 + 6*1 + 1*2 + 2*1 + 3*2 + 4*1 + 5*2=10:1+0 + 6*1 + 7*2=14:1+4 + 8*1 + 9*2=18:1+8 + 1*2 + 4*1 + 2*1 + 1*2 = 61; 61%10=1 -> 9
    // mod11b7(000000161234567890140219): 1*7+6*6+1*5+2*4+3*3+4*2+5*7+6*6+7*5+8*4+9*3+1*7+4*6+2*4+1*3+9*2 = 298; 298%11=1 -> 1
    // mod11b7(000000161234567890140210): 1*7+6*6+1*5+2*4+3*3+4*2+5*7+6*6+7*5+8*4+9*3+1*7+4*6+2*4+1*3 = 280; 280%11=5 -> 5
    // chave: primeiro digito 0, resto 5 -> segundo digito 6
    // campo livre: 00000016 | 12345678901 | 4 | 021 | 06
    {"021 resto 1 com primeiro digito 9: vira 0", {.banco = "021", .nosso = "16", .conta = "1234567890", .digitoConta = "1"},
     "78", "0000001612345678901402106"},
    // 021 restos 0 e 1 dao 0 nos digitos e na chave:
    // mod11b9(00000037): 3*3+7*2 = 23; 23%11=1 -> 0
    // mod11b10(000000370): 3*4+7*3 = 33; 33%11=0 -> 0
    // mod10(00000037123456789014021): 3*2 + 7*1 + 1*2 + 2*1 + 3*2 + 4*1 + 5*2=10:1+0 + 6*1 + 7*2=14:1+4 + 8*1 + 9*2=18:1+8 + 1*2 + 4*1 + 2*1 + 1*2 = 66; 66%10=6 -> 4
    // mod11b7(000000371234567890140214): 3*7+7*6+1*5+2*4+3*3+4*2+5*7+6*6+7*5+8*4+9*3+1*7+4*6+2*4+1*3+4*2 = 308; 308%11=0 -> 0
    // chave: primeiro digito 4, resto 0 -> segundo digito 0
    // campo livre: 00000037 | 12345678901 | 4 | 021 | 40
    {"021 restos 0 e 1 dao 0 nos digitos e na chave", {.banco = "021", .nosso = "37", .conta = "1234567890", .digitoConta = "1"},
     "00", "0000003712345678901402140"},
};

TEST_F(Bancos745a021, DigitoDoNossoNumeroECampoLivre) { VerificarDigitos(kDigitos); }

// The whole bar code (bank, "9", general digit, factor, amount, free field) and typeable line.
const std::vector<CasoCodigo> kCodigos = {
    // 745: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000003333
    // 43 digitos 7459100900000033333100123456789000000012343: pesos 2..9 da direita, soma 569; 569%11=8; 11-8=3 -> digito geral 3
    // linha: campos 1-3 com modulo 10:
    // mod10(745931001): 7*2=14:1+4 + 4*1 + 5*2=10:1+0 + 9*1 + 3*2 + 1*1 + 1*2 = 28; 28%10=8 -> 2
    // mod10(2345678900): 2*1 + 3*2 + 4*1 + 5*2=10:1+0 + 6*1 + 7*2=14:1+4 + 8*1 + 9*2=18:1+8 = 41; 41%10=1 -> 9
    // mod10(0000012343): 1*2 + 2*1 + 3*2 + 4*1 + 3*2 = 20; 20%10=0 -> 0
    {"745", {.banco = "745", .nosso = "1234", .carteira = "100", .convenio = "123456789", .centavos = 3333},
     "74593100900000033333100123456789000000012343",
     "74593.10012 23456.789009 00000.123430 3 10090000003333"},
    // 748: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000015000
    // 43 digitos 7489100900000150001123000015207100512345107: pesos 2..9 da direita, soma 508; 508%11=2; 11-2=9 -> digito geral 9
    // linha: campos 1-3 com modulo 10:
    // mod10(748911230): 7*2=14:1+4 + 4*1 + 8*2=16:1+6 + 9*1 + 1*2 + 1*1 + 2*2 + 3*1 = 35; 35%10=5 -> 5
    // mod10(0001520710): 1*2 + 5*1 + 2*2 + 7*2=14:1+4 + 1*1 = 17; 17%10=7 -> 3
    // mod10(0512345107): 5*2=10:1+0 + 1*1 + 2*2 + 3*1 + 4*2 + 5*1 + 1*2 + 7*2=14:1+4 = 29; 29%10=9 -> 1
    {"748", {.banco = "748", .nosso = "23000015", .carteira = "1", .agencia = "710", .posto = "5", .cedente = "12345", .centavos = 15000},
     "74899100900000150001123000015207100512345107",
     "74891.12305 00015.207103 05123.451071 9 10090000015000"},
    // 756: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000002000
    // 43 digitos 7569100900000020001306901123456700023459100: pesos 2..9 da direita, soma 651; 651%11=2; 11-2=9 -> digito geral 9
    // linha: campos 1-3 com modulo 10:
    // mod10(756913069): 7*2=14:1+4 + 5*1 + 6*2=12:1+2 + 9*1 + 1*2 + 3*1 + 6*1 + 9*2=18:1+8 = 42; 42%10=2 -> 8
    // mod10(0112345670): 1*2 + 1*1 + 2*2 + 3*1 + 4*2 + 5*1 + 6*2=12:1+2 + 7*1 = 33; 33%10=3 -> 7
    // mod10(0023459100): 2*1 + 3*2 + 4*1 + 5*2=10:1+0 + 9*1 + 1*2 = 24; 24%10=4 -> 6
    {"756", {.banco = "756", .nosso = "2345", .carteira = "1", .agencia = "3069", .cedente = "000123456", .digitoCedente = "7", .parcela = "1", .centavos = 2000},
     "75699100900000020001306901123456700023459100",
     "75691.30698 01123.456707 00234.591006 9 10090000002000"},
    // 021: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000045678
    // 43 digitos 0219100900000456780000123412345678901402132: pesos 2..9 da direita, soma 587; 587%11=4; 11-4=7 -> digito geral 7
    // linha: campos 1-3 com modulo 10:
    // mod10(021900001): 2*1 + 1*2 + 9*1 + 1*2 = 15; 15%10=5 -> 5
    // mod10(2341234567): 2*1 + 3*2 + 4*1 + 1*2 + 2*1 + 3*2 + 4*1 + 5*2=10:1+0 + 6*1 + 7*2=14:1+4 = 38; 38%10=8 -> 2
    // mod10(8901402132): 8*1 + 9*2=18:1+8 + 1*2 + 4*1 + 2*1 + 1*2 + 3*1 + 2*2 = 34; 34%10=4 -> 6
    {"021", {.banco = "021", .nosso = "1234", .conta = "1234567890", .digitoConta = "1", .centavos = 45678},
     "02197100900000456780000123412345678901402132",
     "02190.00015 23412.345672 89014.021326 7 10090000045678"},
};

TEST_F(Bancos745a021, CodigoDeBarrasELinhaDigitavel) { VerificarCodigos(kCodigos); }

// Printed fields; the own-number digits are those of kDigitos for the same inputs.
const std::vector<CasoImpresso> kImpressos = {
    // 745 duplicata mercantil: DM; carteira fica (digito do nosso numero 3, ver a tabela de digitos)
    {"745 duplicata mercantil: DM; carteira fica", {.banco = "745", .nosso = "1234", .agencia = "1", .convenio = "123456789", .especie = edDuplicataMercantil},
     "0001/123456789", "0000001234-3", "car?", "DM", ""},
    // 745 duplicata por indicacao: DMI (digito do nosso numero 3, ver a tabela de digitos)
    {"745 duplicata por indicacao: DMI", {.banco = "745", .nosso = "1234", .agencia = "1", .convenio = "123456789", .especie = edDuplicataMercantialIndicacao},
     "0001/123456789", "0000001234-3", "car?", "DMI", ""},
    // 745 outra especie fica como estava (digito do nosso numero 3, ver a tabela de digitos)
    {"745 outra especie fica como estava", {.banco = "745", .nosso = "1234", .agencia = "1", .convenio = "123456789", .especie = edFatura},
     "0001/123456789", "0000001234-3", "car?", "esp?", ""},
    // 748 nosso numero partido em 2 e 6, uso do banco com 7 (digito do nosso numero 2, ver a tabela de digitos)
    {"748 nosso numero partido em 2 e 6, uso do banco com 7", {.banco = "748", .nosso = "23000015", .carteira = "1", .agencia = "710", .posto = "5", .cedente = "12345", .uso = "12"},
     "0710.5.12345", "23/000015-2", "001", "DM", "0000012"},
    // 748 sem cedente e sem uso do banco (digito do nosso numero 0, ver a tabela de digitos)
    {"748 sem cedente e sem uso do banco", {.banco = "748", .nosso = "23000016", .carteira = "3", .agencia = "710", .posto = "5", .conta = "98765", .uso = "  "},
     "0710.5.00000", "23/000016-0", "003", "DM", "uso?"},
    // 756 com digito impresso (digito do nosso numero 9, ver a tabela de digitos)
    {"756 com digito impresso", {.banco = "756", .nosso = "2345", .carteira = "1", .agencia = "3069", .cedente = "000123456", .digitoCedente = "7", .imprimir = 1},
     "3069/1234567", "0002345-9", "1", "DM", ""},
    // 756 sem digito impresso (digito do nosso numero 9, ver a tabela de digitos)
    {"756 sem digito impresso", {.banco = "756", .nosso = "2345", .carteira = "1", .agencia = "3069", .cedente = "000123456", .digitoCedente = "7"},
     "3069/1234567", "0002345", "1", "DM", ""},
    // 021 digito de dois caracteres (digito do nosso numero 39, ver a tabela de digitos)
    {"021 digito de dois caracteres", {.banco = "021", .nosso = "1234", .carteira = "1", .agencia = "21", .conta = "1234567890", .digitoConta = "1", .cedente = "1234", .digitoCedente = "5"},
     "0021/00000001234-5", "00001234-39", "01", "DM", ""},
};

TEST_F(Bancos745a021, CamposImpressos) { VerificarImpressos(kImpressos); }

// Names and the answers to remittance and return files.
const std::vector<CasoArquivos> kArquivos = {
    {"745", "CITIBANK",
     "Geração de arquivo remessa não está disponível para o banco 745 - CITIBANK",
     "Processamento de arquivo retorno não está disponível para o banco 745 - CITIBANK"},
    {"748", "SICREDI", nullptr, nullptr},
    {"756", "SICOOB", nullptr, nullptr},
    {"021", "BANESTES",
     "Geração de arquivo remessa não está disponível para o banco 021 - BANESTES",
     "Processamento de arquivo retorno não está disponível para o banco 021 - BANESTES"},
};

TEST_F(Bancos745a021, NomeERecusaDeArquivos) { VerificarArquivos(kArquivos); }

// Values longer than their fields stop with the field's name; surplus zeros on the left do not.
const std::vector<CasoExcesso> kExcessos = {
    {"756 cedente 0001234567 sem zeros tem 7", {.banco = "756", .nosso = "1", .cedente = "0001234567"}, Operacao3::CampoLivre, "O valor do campo CodigoCedente (1234567) não cabe em 6 posições"},
    {"756 cedente 0001234567 sem zeros tem 7, tambem no impresso", {.banco = "756", .nosso = "1", .cedente = "0001234567"}, Operacao3::Impresso, "O valor do campo CodigoCedente (1234567) não cabe em 6 posições"},
    {"756 cedente 0001234567 cabe no digito (9)", {.banco = "756", .nosso = "1", .cedente = "0001234567"}, Operacao3::Digito, nullptr},
    {"756 parcela de 4", {.banco = "756", .nosso = "1", .parcela = "1234"}, Operacao3::CampoLivre, "O valor do campo Parcela (1234) não cabe em 3 posições"},
    {"748 nosso numero de 9 no impresso partido em 2 e 6", {.banco = "748", .nosso = "012345678"}, Operacao3::Impresso, "O valor do campo NossoNumero (012345678) não cabe em 8 posições"},
    {"748 nosso numero 012345678 cabe no digito (8)", {.banco = "748", .nosso = "012345678"}, Operacao3::Digito, nullptr},
    {"021 conta de 12", {.banco = "021", .nosso = "1", .conta = "123456789012"}, Operacao3::CampoLivre, "O valor do campo NumeroConta (123456789012) não cabe em 11 posições"},
    {"021 conta de 11 e digito: 12", {.banco = "021", .nosso = "1", .conta = "12345678901", .digitoConta = "2"}, Operacao3::CampoLivre, "O valor do campo NumeroConta (123456789012) não cabe em 11 posições"},
    {"745 nosso numero de 11 impresso com 10", {.banco = "745", .nosso = "12345678901"}, Operacao3::Impresso, "O valor do campo NossoNumero (12345678901) não cabe em 10 posições"},
    {"745 nosso numero de 11 cabe no digito", {.banco = "745", .nosso = "12345678901"}, Operacao3::Digito, nullptr},
};

TEST_F(Bancos745a021, ValorMaiorQueOCampo) { VerificarExcessos(kExcessos); }

// Through the batch: 748 builds and reads nothing; no file is written and no title is read.
TEST_F(Bancos745a021, LoteDoBanco748NaoGeraNemLe) {
    ArquivoTemporario arq("remessa_748.txt");
    TBolCobranca lote;
    lote.NomeArquivo = arq.caminho;
    lote.Titulos.Add(MontarTitulo({.banco = "748", .nosso = "1"}));
    EXPECT_FALSE(lote.GerarRemessa());
    EXPECT_FALSE(std::filesystem::exists(arq.caminho));

    EscreverRetorno400(arq.caminho, "748");
    EXPECT_FALSE(lote.LerRetorno());
    EXPECT_EQ(lote.Titulos.Count(), 1);   // a return the rule does not read leaves the batch as it was
}

// 756 weighs the digits itself: a letter in the own number is a conversion error.
TEST_F(Bancos745a021, LetraNoNossoNumeroDo756) {
    TBolTitulo t = MontarTitulo({.banco = "756", .nosso = "12A"});
    EXPECT_THROW(t.CalcularDigitoNossoNumero(), qk::EConvertError);
}

// The bar code keeps bank 021's free field in the title as its ASBACE key; other banks clear it.
TEST_F(Bancos745a021, ChaveAsbaceDoBanco021) {
    TBolTitulo t = MontarTitulo({.banco = "021", .nosso = "1234", .conta = "1234567890", .digitoConta = "1"});
    t.ChaveASBACE = "antiga";
    t.CodigoBarra();
    EXPECT_EQ(t.ChaveASBACE, "0000123412345678901402132");   // free field of the first 021 row above

    TBolTitulo o = MontarTitulo({.banco = "756", .nosso = "8", .carteira = "1", .agencia = "3069", .cedente = "98765"});
    o.ChaveASBACE = "antiga";
    o.CodigoBarra();
    EXPECT_EQ(o.ChaveASBACE, "");
}

} // namespace
} // namespace qk::bank_slip::banks::testing
