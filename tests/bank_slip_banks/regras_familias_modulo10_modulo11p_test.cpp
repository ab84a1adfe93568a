// Bank rules of the modulo-10 family (246, 212, 643, 224, 604, 594) and the modulo-11 family (329, 457, 094, 274).
// Expected values are worked out by hand from the banks' rules; each case shows its arithmetic.
#include <gtest/gtest.h>

#include "tests/bank_slip_banks/bancos_titulos.h"

namespace qk::bank_slip::banks::testing {
namespace {

class Bancos246a274 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegistrarBancosSemArquivos(); }
};

// Own-number check digit and free field, one row per branch of each bank's rule.
const std::vector<CasoDigito> kDigitos = {
    // 246 familia modulo 10:
    // mod10(00011100000012345): 1*1 + 1*2 + 1*1 + 1*2 + 2*1 + 3*2 + 4*1 + 5*2=10:1+0 = 19; 19%10=9 -> 1
    // campo livre: 0001 | 110 | 1234567 | 0000012345 | 1
    {"246 familia modulo 10", {.banco = "246", .nosso = "12345", .carteira = "110", .agencia = "1", .convenio = "1234567"},
     "1", "0001110123456700000123451"},
    // 212 familia modulo 10, soma multipla de 10 da 0:
    // mod10(00011100000000003): 1*1 + 1*2 + 1*1 + 3*2 = 10; 10%10=0 -> 0
    // campo livre: 0001 | 110 | 7654321 | 0000000003 | 0
    {"212 familia modulo 10, soma multipla de 10 da 0", {.banco = "212", .nosso = "3", .carteira = "110", .agencia = "1", .convenio = "7654321"},
     "0", "0001110765432100000000030"},
    // 643 familia modulo 10:
    // mod10(00031120000000999): 3*1 + 1*2 + 1*1 + 2*2 + 9*2=18:1+8 + 9*1 + 9*2=18:1+8 = 37; 37%10=7 -> 3
    // campo livre: 0003 | 112 | 0000001 | 0000000999 | 3
    {"643 familia modulo 10", {.banco = "643", .nosso = "999", .carteira = "112", .agencia = "3", .convenio = "1"},
     "3", "0003112000000100000009993"},
    // 224 familia modulo 10:
    // mod10(02240090000004455): 2*1 + 2*2 + 4*1 + 9*2=18:1+8 + 4*1 + 4*2 + 5*1 + 5*2=10:1+0 = 37; 37%10=7 -> 3
    // campo livre: 0224 | 009 | 0000022 | 0000004455 | 3
    {"224 familia modulo 10", {.banco = "224", .nosso = "4455", .carteira = "9", .agencia = "224", .convenio = "22"},
     "3", "0224009000002200000044553"},
    // 604 familia modulo 10:
    // mod10(60401211000000001): 6*2=12:1+2 + 4*2 + 1*2 + 2*1 + 1*2 + 1*1 + 1*2 = 20; 20%10=0 -> 0
    // campo livre: 6040 | 121 | 0000604 | 1000000001 | 0
    {"604 familia modulo 10", {.banco = "604", .nosso = "1000000001", .carteira = "121", .agencia = "6040", .convenio = "604"},
     "0", "6040121000060410000000010"},
    // 594 familia modulo 10:
    // mod10(00590040000000077): 5*2=10:1+0 + 9*1 + 4*2 + 7*1 + 7*2=14:1+4 = 30; 30%10=0 -> 0
    // campo livre: 0059 | 004 | 9999999 | 0000000077 | 0
    {"594 familia modulo 10", {.banco = "594", .nosso = "77", .carteira = "4", .agencia = "59", .convenio = "9999999"},
     "0", "0059004999999900000000770"},
    // 329 familia modulo 11: resto 1 da P:
    // mod11b7(1100000000105): 1*2+1*7+1*4+5*2 = 23; r = 23%11 = 1 -> P
    // campo livre: 0001 | 11 | 00000000105 | 0000123 | 0
    {"329 familia modulo 11: resto 1 da P", {.banco = "329", .nosso = "105", .carteira = "11", .agencia = "1", .conta = "123"},
     "P", "0001110000000010500001230"},
    // 457 familia modulo 11: resto 0 da 0:
    // mod11b7(1100000000113): 1*2+1*7+1*4+1*3+3*2 = 22; r = 22%11 = 0 -> 0
    // campo livre: 0002 | 11 | 00000000113 | 0004567 | 0
    {"457 familia modulo 11: resto 0 da 0", {.banco = "457", .nosso = "113", .carteira = "11", .agencia = "2", .conta = "4567"},
     "0", "0002110000000011300045670"},
    // 274 familia modulo 11: resto 10 da 1:
    // mod11b7(1100000000104): 1*2+1*7+1*4+4*2 = 21; r = 21%11 = 10 -> 11-10 = 1
    // campo livre: 0003 | 11 | 00000000104 | 7654321 | 0
    {"274 familia modulo 11: resto 10 da 1", {.banco = "274", .nosso = "104", .carteira = "11", .agencia = "3", .conta = "7654321"},
     "1", "0003110000000010476543210"},
    // 329 familia modulo 11: outros restos 11 - r:
    // mod11b7(1100000000012): 1*2+1*7+1*3+2*2 = 16; r = 16%11 = 5 -> 11-5 = 6
    // campo livre: 0001 | 11 | 00000000012 | 0000123 | 0
    {"329 familia modulo 11: outros restos 11 - r", {.banco = "329", .nosso = "12", .carteira = "11", .agencia = "1", .conta = "123"},
     "6", "0001110000000001200001230"},
    // 094 nosso numero de 10 no digito; resto 1 da P:
    // mod11b7(090000000113): 9*6+1*4+1*3+3*2 = 67; r = 67%11 = 1 -> P
    // campo livre: 123456789012 | 0000000113 | 09 | 3
    {"094 nosso numero de 10 no digito; resto 1 da P", {.banco = "094", .nosso = "113", .carteira = "09", .cedente = "123456789012"},
     "P", "1234567890120000000113093"},
    // 094 nosso numero de 10 no digito:
    // mod11b7(091234567890): 9*6+1*5+2*4+3*3+4*2+5*7+6*6+7*5+8*4+9*3 = 249; r = 249%11 = 7 -> 11-7 = 4
    // campo livre: 000000000055 | 1234567890 | 09 | 3
    {"094 nosso numero de 10 no digito", {.banco = "094", .nosso = "1234567890", .carteira = "09", .cedente = "55"},
     "4", "0000000000551234567890093"},
};

TEST_F(Bancos246a274, DigitoDoNossoNumeroECampoLivre) { VerificarDigitos(kDigitos); }

// The whole bar code (bank, "9", general digit, factor, amount, free field) and typeable line.
const std::vector<CasoCodigo> kCodigos = {
    // 246: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000100000
    // 43 digitos 2469100900001000000001110123456700000123451: pesos 2..9 da direita, soma 431; 431%11=2; 11-2=9 -> digito geral 9
    // linha: campos 1-3 com modulo 10:
    // mod10(246900011): 2*2 + 4*1 + 6*2=12:1+2 + 9*1 + 1*1 + 1*2 = 23; 23%10=3 -> 7
    // mod10(1012345670): 1*1 + 1*1 + 2*2 + 3*1 + 4*2 + 5*1 + 6*2=12:1+2 + 7*1 = 32; 32%10=2 -> 8
    // mod10(0000123451): 1*1 + 2*2 + 3*1 + 4*2 + 5*1 + 1*2 = 23; 23%10=3 -> 7
    {"246", {.banco = "246", .nosso = "12345", .carteira = "110", .agencia = "1", .convenio = "1234567", .centavos = 100000},
     "24699100900001000000001110123456700000123451",
     "24690.00117 10123.456708 00001.234517 9 10090000100000"},
    // 212: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000000555
    // 43 digitos 2129100900000005550001110765432100000000030: pesos 2..9 da direita, soma 384; 384%11=10; 11-10=1 -> digito geral 1
    // linha: campos 1-3 com modulo 10:
    // mod10(212900011): 2*2 + 1*1 + 2*2 + 9*1 + 1*1 + 1*2 = 21; 21%10=1 -> 9
    // mod10(1076543210): 1*1 + 7*1 + 6*2=12:1+2 + 5*1 + 4*2 + 3*1 + 2*2 + 1*1 = 32; 32%10=2 -> 8
    // mod10(0000000030): 3*1 = 3; 3%10=3 -> 7
    {"212", {.banco = "212", .nosso = "3", .carteira = "110", .agencia = "1", .convenio = "7654321", .centavos = 555},
     "21291100900000005550001110765432100000000030",
     "21290.00119 10765.432108 00000.000307 1 10090000000555"},
    // 643: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000070007
    // 43 digitos 6439100900000700070003112000000100000009993: pesos 2..9 da direita, soma 405; 405%11=9; 11-9=2 -> digito geral 2
    // linha: campos 1-3 com modulo 10:
    // mod10(643900031): 6*2=12:1+2 + 4*1 + 3*2 + 9*1 + 3*1 + 1*2 = 27; 27%10=7 -> 3
    // mod10(1200000010): 1*1 + 2*2 + 1*1 = 6; 6%10=6 -> 4
    // mod10(0000009993): 9*1 + 9*2=18:1+8 + 9*1 + 3*2 = 33; 33%10=3 -> 7
    {"643", {.banco = "643", .nosso = "999", .carteira = "112", .agencia = "3", .convenio = "1", .centavos = 70007},
     "64392100900000700070003112000000100000009993",
     "64390.00313 12000.000104 00000.099937 2 10090000070007"},
    // 224: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000008888
    // 43 digitos 2249100900000088880224009000002200000044553: pesos 2..9 da direita, soma 505; 505%11=10; 11-10=1 -> digito geral 1
    // linha: campos 1-3 com modulo 10:
    // mod10(224902240): 2*2 + 2*1 + 4*2 + 9*1 + 2*1 + 2*2 + 4*1 = 33; 33%10=3 -> 7
    // mod10(0900000220): 9*2=18:1+8 + 2*2 + 2*1 = 15; 15%10=5 -> 5
    // mod10(0000044553): 4*2 + 4*1 + 5*2=10:1+0 + 5*1 + 3*2 = 24; 24%10=4 -> 6
    {"224", {.banco = "224", .nosso = "4455", .carteira = "9", .agencia = "224", .convenio = "22", .centavos = 8888},
     "22491100900000088880224009000002200000044553",
     "22490.22407 09000.002205 00000.445536 1 10090000008888"},
    // 604: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0001234567
    // 43 digitos 6049100900012345676040121000060410000000010: pesos 2..9 da direita, soma 439; 439%11=10; 11-10=1 -> digito geral 1
    // linha: campos 1-3 com modulo 10:
    // mod10(604960401): 6*2=12:1+2 + 4*2 + 9*1 + 6*2=12:1+2 + 4*2 + 1*2 = 33; 33%10=3 -> 7
    // mod10(2100006041): 2*1 + 1*2 + 6*1 + 4*1 + 1*2 = 16; 16%10=6 -> 4
    // mod10(0000000010): 1*1 = 1; 1%10=1 -> 9
    {"604", {.banco = "604", .nosso = "1000000001", .carteira = "121", .agencia = "6040", .convenio = "604", .centavos = 1234567},
     "60491100900012345676040121000060410000000010",
     "60496.04017 21000.060414 00000.000109 1 10090001234567"},
    // 594: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000000042
    // 43 digitos 5949100900000000420059004999999900000000770: pesos 2..9 da direita, soma 739; 739%11=2; 11-2=9 -> digito geral 9
    // linha: campos 1-3 com modulo 10:
    // mod10(594900590): 5*2=10:1+0 + 9*1 + 4*2 + 9*1 + 5*2=10:1+0 + 9*1 = 37; 37%10=7 -> 3
    // mod10(0499999990): 4*2 + 9*1 + 9*2=18:1+8 + 9*1 + 9*2=18:1+8 + 9*1 + 9*2=18:1+8 + 9*1 = 71; 71%10=1 -> 9
    // mod10(0000000770): 7*2=14:1+4 + 7*1 = 12; 12%10=2 -> 8
    {"594", {.banco = "594", .nosso = "77", .carteira = "4", .agencia = "59", .convenio = "9999999", .centavos = 42},
     "59499100900000000420059004999999900000000770",
     "59490.05903 04999.999909 00000.007708 9 10090000000042"},
    // 329: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000006100
    // 43 digitos 3299100900000061000001110000000010500001230: pesos 2..9 da direita, soma 265; 265%11=1; 11-1=10 -> 0 -> 1 -> digito geral 1
    // linha: campos 1-3 com modulo 10:
    // mod10(329900011): 3*2 + 2*1 + 9*2=18:1+8 + 9*1 + 1*1 + 1*2 = 29; 29%10=9 -> 1
    // mod10(1000000001): 1*1 + 1*2 = 3; 3%10=3 -> 7
    // mod10(0500001230): 5*2=10:1+0 + 1*1 + 2*2 + 3*1 = 9; 9%10=9 -> 1
    {"329", {.banco = "329", .nosso = "105", .carteira = "11", .agencia = "1", .conta = "123", .centavos = 6100},
     "32991100900000061000001110000000010500001230",
     "32990.00111 10000.000017 05000.012301 1 10090000006100"},
    // 457: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000999999
    // 43 digitos 4579100900009999990002110000000011300045670: pesos 2..9 da direita, soma 608; 608%11=3; 11-3=8 -> digito geral 8
    // linha: campos 1-3 com modulo 10:
    // mod10(457900021): 4*2 + 5*1 + 7*2=14:1+4 + 9*1 + 2*1 + 1*2 = 31; 31%10=1 -> 9
    // mod10(1000000001): 1*1 + 1*2 = 3; 3%10=3 -> 7
    // mod10(1300045670): 1*1 + 3*2 + 4*2 + 5*1 + 6*2=12:1+2 + 7*1 = 30; 30%10=0 -> 0
    {"457", {.banco = "457", .nosso = "113", .carteira = "11", .agencia = "2", .conta = "4567", .centavos = 999999},
     "45798100900009999990002110000000011300045670",
     "45790.00219 10000.000017 13000.456700 8 10090000999999"},
    // 274: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000031415
    // 43 digitos 2749100900000314150003110000000010476543210: pesos 2..9 da direita, soma 477; 477%11=4; 11-4=7 -> digito geral 7
    // linha: campos 1-3 com modulo 10:
    // mod10(274900031): 2*2 + 7*1 + 4*2 + 9*1 + 3*1 + 1*2 = 33; 33%10=3 -> 7
    // mod10(1000000001): 1*1 + 1*2 = 3; 3%10=3 -> 7
    // mod10(0476543210): 4*2 + 7*1 + 6*2=12:1+2 + 5*1 + 4*2 + 3*1 + 2*2 + 1*1 = 39; 39%10=9 -> 1
    {"274", {.banco = "274", .nosso = "104", .carteira = "11", .agencia = "3", .conta = "7654321", .centavos = 31415},
     "27497100900000314150003110000000010476543210",
     "27490.00317 10000.000017 04765.432101 7 10090000031415"},
    // 094: vencimento 03/03/2025 -> fator 1009 (9 dias depois de 22/02/2025 + 1000); valor 0000020000
    // 43 digitos 0949100900000200001234567890120000000113093: pesos 2..9 da direita, soma 468; 468%11=6; 11-6=5 -> digito geral 5
    // linha: campos 1-3 com modulo 10:
    // mod10(094912345): 9*1 + 4*2 + 9*1 + 1*2 + 2*1 + 3*2 + 4*1 + 5*2=10:1+0 = 41; 41%10=1 -> 9
    // mod10(6789012000): 6*1 + 7*2=14:1+4 + 8*1 + 9*2=18:1+8 + 1*2 + 2*1 = 32; 32%10=2 -> 8
    // mod10(0000113093): 1*1 + 1*2 + 3*1 + 9*1 + 3*2 = 21; 21%10=1 -> 9
    {"094", {.banco = "094", .nosso = "113", .carteira = "09", .cedente = "123456789012", .centavos = 20000},
     "09495100900000200001234567890120000000113093",
     "09491.23459 67890.120008 00001.130939 5 10090000020000"},
};

TEST_F(Bancos246a274, CodigoDeBarrasELinhaDigitavel) { VerificarCodigos(kCodigos); }

// Printed fields; the own-number digits are those of kDigitos for the same inputs.
const std::vector<CasoImpresso> kImpressos = {
    // 246 agencia com 5 no cedente e 4 no nosso numero (digito do nosso numero 1, ver a tabela de digitos)
    {"246 agencia com 5 no cedente e 4 no nosso numero", {.banco = "246", .nosso = "12345", .carteira = "110", .agencia = "1", .digitoAgencia = "9", .cedente = "42", .digitoCedente = "7", .uso = " u "},
     "00001/000000427", "00019/110/0000012345-1", "110", "DM", "u"},
    // 212 mesmo modelo do 246 (digito do nosso numero 0, ver a tabela de digitos)
    {"212 mesmo modelo do 246", {.banco = "212", .nosso = "3", .carteira = "110", .agencia = "1", .digitoAgencia = "8", .cedente = "7", .digitoCedente = "0"},
     "00001/000000070", "00018/110/0000000003-0", "110", "DM", ""},
    // 643 digito colado ao nosso numero (digito do nosso numero 3, ver a tabela de digitos)
    {"643 digito colado ao nosso numero", {.banco = "643", .nosso = "999", .carteira = "112", .agencia = "3", .cedente = "1234567", .uso = " x "},
     "0003/1234567", "0003/112/00000009993", "112", "DM", " x "},
    // 224 cedente de 9 e uso do banco como esta (digito do nosso numero 3, ver a tabela de digitos)
    {"224 cedente de 9 e uso do banco como esta", {.banco = "224", .nosso = "4455", .carteira = "9", .agencia = "224", .cedente = "12", .digitoCedente = "3", .uso = " y "},
     "0224/0000000123", "0224/009/0000004455-3", "009", "DM", " y "},
    // 604 digitos da agencia e do cedente com 1 (digito do nosso numero 0, ver a tabela de digitos)
    {"604 digitos da agencia e do cedente com 1", {.banco = "604", .nosso = "1000000001", .carteira = "121", .agencia = "6040", .digitoAgencia = "2", .cedente = "604", .digitoCedente = "1"},
     "60402/000006041", "60402/121/1000000001-0", "121", "DM", ""},
    // 594 cedente de 9 impresso inteiro, uso do banco com 7 (digito do nosso numero 0, ver a tabela de digitos)
    {"594 cedente de 9 impresso inteiro, uso do banco com 7", {.banco = "594", .nosso = "77", .carteira = "4", .agencia = "59", .cedente = "123456789", .digitoCedente = "0", .uso = "5"},
     "0059/123456789-0", "00000000077-0", "004", "DM", "0000005"},
    // 594 sem uso do banco: fica o do chamador (digito do nosso numero 0, ver a tabela de digitos)
    {"594 sem uso do banco: fica o do chamador", {.banco = "594", .nosso = "77", .carteira = "4", .agencia = "59", .cedente = "12", .digitoCedente = "0"},
     "0059/0000012-0", "00000000077-0", "004", "DM", "uso?"},
    // 329 digito P (digito do nosso numero P, ver a tabela de digitos)
    {"329 digito P", {.banco = "329", .nosso = "105", .carteira = "11", .agencia = "1", .cedente = "12", .digitoCedente = "3", .uso = "  "},
     "0001/0000012-3", "00000000105-P", "011", "DM", "uso?"},
    // 457 carteira de 2 antes do nosso numero (digito do nosso numero 0, ver a tabela de digitos)
    {"457 carteira de 2 antes do nosso numero", {.banco = "457", .nosso = "113", .carteira = "11", .agencia = "2", .digitoAgencia = "X", .cedente = "123456789", .digitoCedente = "1", .uso = " z "},
     "0002-X/123456789-1", "11/00000000113-0", "11", "DM", " z "},
    // 274 resto 10 da 1 (digito do nosso numero 1, ver a tabela de digitos)
    {"274 resto 10 da 1", {.banco = "274", .nosso = "104", .carteira = "11", .agencia = "3", .digitoAgencia = "4", .cedente = "8", .digitoCedente = "2"},
     "0003-4/0000008-2", "11/00000000104-1", "11", "DM", ""},
    // 094 nosso numero de 10 e digito P (digito do nosso numero P, ver a tabela de digitos)
    {"094 nosso numero de 10 e digito P", {.banco = "094", .nosso = "113", .carteira = "9", .digitoAgencia = "4", .cedente = "55", .digitoCedente = "6", .uso = "7"},
     "0000-4/0000055-6", "0000000113-P", "09", "DM", "0000007"},
    // 094 uso do banco em branco: fica o do chamador (digito do nosso numero P, ver a tabela de digitos)
    {"094 uso do banco em branco: fica o do chamador", {.banco = "094", .nosso = "113", .carteira = "9", .digitoAgencia = "4", .cedente = "55", .digitoCedente = "6", .uso = "   "},
     "0000-4/0000055-6", "0000000113-P", "09", "DM", "uso?"},
};

TEST_F(Bancos246a274, CamposImpressos) { VerificarImpressos(kImpressos); }

// Names and the answers to remittance and return files.
const std::vector<CasoArquivos> kArquivos = {
    {"246", "ABC do Brasil",
     "Geração de arquivo remessa não está disponível para o banco 246 - ABC do Brasil",
     "Processamento de arquivo retorno não está disponível para o banco 246 - ABC do Brasil"},
    // 212's name begins with a blank, and so do its messages.
    {"212", " Banco Original S/A",
     "Geração de arquivo remessa não está disponível para o banco 212 -  Banco Original S/A",
     "Processamento de arquivo retorno não está disponível para o banco 212 -  Banco Original S/A"},
    {"643", "Banco Pine S/A",
     "Geração de arquivo remessa não está disponível para o banco 643 - Banco Pine S/A",
     "Processamento de arquivo retorno não está disponível para o banco 643 - Banco Pine S/A"},
    {"224", "BANCO FIBRA", nullptr, nullptr},
    // 604 says "retorno" in its return refusal like every other bank.
    {"604", "BANCO INDUSTRIAL DO BRASIL",
     "Geração de arquivo remessa não está disponível para o banco 604 - BANCO INDUSTRIAL DO BRASIL",
     "Processamento de arquivo retorno não está disponível para o banco 604 - BANCO INDUSTRIAL DO BRASIL"},
    {"594", "ASA SCD.",
     "Geração de arquivo remessa não está disponível para o banco 594 - ASA SCD.",
     "Processamento de arquivo retorno não está disponível para o banco 594 - ASA SCD."},
    {"329", "QI SCD", nullptr, nullptr},
    {"457", "UY3", nullptr, nullptr},
    {"094", "Banco FINAXIS", nullptr, nullptr},
    {"274", "Banco BMP", nullptr, nullptr},
};

TEST_F(Bancos246a274, NomeERecusaDeArquivos) { VerificarArquivos(kArquivos); }

// Values longer than their fields stop with the field's name; surplus zeros on the left do not.
const std::vector<CasoExcesso> kExcessos = {
    {"643 cedente de 9 impresso com 7", {.banco = "643", .nosso = "1", .cedente = "123456789"}, Operacao3::Impresso, "O valor do campo CodigoCedente (123456789) não cabe em 7 posições"},
    {"594 nosso numero de 15 caracteres: os 11 primeiros nao bastam", {.banco = "594", .nosso = "000000000000077"}, Operacao3::Impresso, "O valor do campo NossoNumero (000000000000077) não cabe em 11 posições"},
    {"094 cedente de 13", {.banco = "094", .nosso = "1", .cedente = "1234567890123"}, Operacao3::CampoLivre, "O valor do campo CodigoCedente (1234567890123) não cabe em 12 posições"},
    {"329 nosso numero de 12", {.banco = "329", .nosso = "123456789012"}, Operacao3::Digito, "O valor do campo NossoNumero (123456789012) não cabe em 11 posições"},
    {"094 nosso numero de 11", {.banco = "094", .nosso = "12345678901"}, Operacao3::Digito, "O valor do campo NossoNumero (12345678901) não cabe em 10 posições"},
    {"246 convenio de 8", {.banco = "246", .nosso = "1", .convenio = "12345678"}, Operacao3::CampoLivre, "O valor do campo CodigoConvenio (12345678) não cabe em 7 posições"},
};

TEST_F(Bancos246a274, ValorMaiorQueOCampo) { VerificarExcessos(kExcessos); }

// 246 and 212 differ only in their code and name.
TEST_F(Bancos246a274, Bancos246E212TemAMesmaRegra) {
    for (const CasoDigito& c : kDigitos) {
        if (c.e.banco != "246" && c.e.banco != "212") continue;
        SCOPED_TRACE(c.nome);
        Entrada e246 = c.e, e212 = c.e;
        e246.banco = "246";
        e212.banco = "212";
        TBolTitulo t246 = MontarTitulo(e246), t212 = MontarTitulo(e212);
        EXPECT_EQ(Regra("246")->CalcularDigitoNossoNumero(t246), Regra("212")->CalcularDigitoNossoNumero(t212));
        EXPECT_EQ(Regra("246")->GetCampoLivreCodigoBarra(t246), Regra("212")->GetCampoLivreCodigoBarra(t212));
        std::string a1, n1, c1, s1, u1, a2, n2, c2, s2, u2;
        Regra("246")->FormatarBoleto(t246, a1, n1, c1, s1, u1);
        Regra("212")->FormatarBoleto(t212, a2, n2, c2, s2, u2);
        EXPECT_EQ(a1 + n1 + c1 + s1 + u1, a2 + n2 + c2 + s2 + u2);
    }
}

} // namespace
} // namespace qk::bank_slip::banks::testing
