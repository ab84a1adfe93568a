// The fixed-width record builder and the field helpers of the CNAB files.
#include <gtest/gtest.h>

#include "bank_slip/banks/cnab_record.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"

namespace qk::bank_slip::banks {
namespace {

TEST(CnabRecord, MontaUmRegistroCompleto) {
    CnabRecord r(240);
    r.Campo(1, 3, "104").Brancos(4, 10).Zeros(14, 7).Campo(21, 220, std::string(220, 'X'));
    const std::string linha = r.Linha();
    ASSERT_EQ(linha.size(), 240u);
    EXPECT_EQ(linha.substr(0, 3), "104");
    EXPECT_EQ(linha.substr(3, 10), std::string(10, ' '));
    EXPECT_EQ(linha.substr(13, 7), "0000000");
    EXPECT_EQ(linha.back(), 'X');
}

TEST(CnabRecord, RecusaErrosDeLayout) {
    // A field that does not start where the previous one ended.
    CnabRecord buraco(400);
    buraco.Campo(1, 2, "01");
    EXPECT_THROW(buraco.Campo(4, 1, "X"), qk::Exception);
    // A value of another width than its field.
    CnabRecord largura(400);
    EXPECT_THROW(largura.Campo(1, 3, "10"), qk::Exception);
    // A field beyond the end of the record.
    CnabRecord alem(240);
    alem.Brancos(1, 239);
    EXPECT_THROW(alem.Campo(240, 2, "XX"), qk::Exception);
    // A record that is not complete.
    CnabRecord curto(400);
    curto.Brancos(1, 399);
    EXPECT_THROW(curto.Linha(), qk::Exception);
    // Only the two CNAB widths exist.
    EXPECT_THROW(CnabRecord(300), qk::Exception);
}

TEST(CnabCampos, ZeroAEsquerdaSemPerderDigitos) {
    EXPECT_EQ(cnab::Z("123", 8, "Nosso número"), "00000123");
    EXPECT_EQ(cnab::Z("", 4, "Agência"), "0000");
    EXPECT_EQ(cnab::Z(" 0000123 ", 5, "Conta"), "00123");   // surplus leading zeros go
    EXPECT_EQ(cnab::Z("0000123", 5, "Conta"), "00123");     // digits alone: the same
    EXPECT_EQ(cnab::Z("00000000", 3, "Carteira"), "000");
    EXPECT_EQ(cnab::Z("12345678", 8, "Nosso número"), "12345678");
    try {
        cnab::Z("123456789", 8, "Nosso número");
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_STREQ(e.what(), "O valor do campo Nosso número (123456789) não cabe em 8 posições");
    }
    // Fields the layout cuts on purpose keep their last characters.
    EXPECT_EQ(cnab::ZCorte("123456789", 8), "23456789");
}

TEST(CnabCampos, TextosAjustados) {
    EXPECT_EQ(cnab::A("São João", 10), "SAO JOAO  ");
    EXPECT_EQ(cnab::A("Avenida muito comprida", 7), "AVENIDA");
    EXPECT_EQ(cnab::ZeroDireita("12345", 8), "12345000");
    EXPECT_EQ(cnab::BrancoEsquerda("R", 2), " R");
    EXPECT_EQ(cnab::Centavos(Currency::FromDouble(1234.565), 13, "Valor"), "0000000123457");   // half a cent up
    EXPECT_EQ(cnab::Centavos(Currency(), 5, "Valor"), "00000");
    EXPECT_THROW(cnab::Centavos(Currency::FromCents(100000), 5, "Valor"), qk::Exception);
    EXPECT_THROW(cnab::Centavos(Currency::FromCents(-1), 5, "Valor"), qk::Exception);
    EXPECT_EQ(cnab::Numero(7, 3, "Dias"), "007");
    EXPECT_THROW(cnab::Numero(1000, 3, "Dias"), qk::Exception);
}

TEST(CnabCampos, LeituraDeRetorno) {
    EXPECT_EQ(cnab::Pos("ABCDEFG", 2, 4), "BCD");
    EXPECT_EQ(cnab::Pos("Ação12", 2, 3), "çã");   // characters, not bytes
    EXPECT_EQ(cnab::Valor("0000000123456"), Currency::FromCents(123456));
    EXPECT_THROW(cnab::Valor("             "), qk::EConvertError);
    EXPECT_EQ(cnab::Inteiro("06"), 6);
    EXPECT_THROW(cnab::Inteiro("  "), qk::EConvertError);
}

// Numeric fields of return files hold digits only: what the system's number conversion would
// also take (a decimal comma, an exponent, a sign, hex, blanks around) is refused.
TEST(CnabCampos, CamposNumericosSoDeDigitos) {
    struct Caso {
        const char* texto;
        bool aceito;
        int64_t centavos;
    };
    const Caso valores[] = {
        {"000000000000000", true, 0},
        {"000000000012345", true, 12345},                  // 123,45
        {"999999999999999", true, 999999999999999},        // the widest amount field, 15 nines
        {"9,22337203E16", false, 0},
        {"922337203E16", false, 0},
        {"0000000001234,5", false, 0},
        {"00000000001234.5", false, 0},
        {"-00000000012345", false, 0},
        {"+00000000012345", false, 0},
        {" 00000000012345", false, 0},
        {"00000000012345 ", false, 0},
        {"0000000000$1F", false, 0},
        {"", false, 0},
        // More cents than the money type can hold (92 233 720 368 547 758 cents is its limit).
        {"92233720368547758", true, 92233720368547758},
        {"92233720368547759", false, 0},
        {"99999999999999999999", false, 0},
        {"9999999999999999999", false, 0},                 // 19 nines: beyond the limit, not beyond 64 bits
        {"18446744073709551617", false, 0},                // 2^64 + 1 does not wrap round to 1
        {"000000000000000000000000000012345", true, 12345},   // leading zeros, however many
    };
    for (const Caso& c : valores) {
        if (c.aceito)
            EXPECT_EQ(cnab::Valor(c.texto), Currency::FromCents(c.centavos)) << c.texto;
        else
            EXPECT_THROW(cnab::Valor(c.texto), qk::EConvertError) << c.texto;
    }
    try {
        cnab::Valor("9,22337203E16");
    } catch (const qk::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'9,22337203E16' não é um valor numérico válido");
    }

    const Caso inteiros[] = {
        {"00042", true, 42}, {"2147483647", true, 2147483647}, {"2147483648", false, 0},
        {"4,2", false, 0},   {"4E2", false, 0},                {"-1", false, 0},
        {"$1F", false, 0},   {" 7", false, 0},
    };
    for (const Caso& c : inteiros) {
        if (c.aceito)
            EXPECT_EQ(cnab::Inteiro(c.texto), c.centavos) << c.texto;
        else
            EXPECT_THROW(cnab::Inteiro(c.texto), qk::EConvertError) << c.texto;
    }
}

TEST(CnabCampos, DatasDeRetorno) {
    EXPECT_EQ(cnab::DataDDMMAAAA("15012027"), qk::EncodeDate(2027, 1, 15));
    EXPECT_EQ(cnab::DataDDMMAA("311269"), qk::EncodeDate(2069, 12, 31));
    EXPECT_EQ(cnab::DataDDMMAA("010170"), qk::EncodeDate(1970, 1, 1));
    // Zeros or blanks: no date.
    EXPECT_EQ(cnab::DataDDMMAAAA("00000000"), 0.0);
    EXPECT_EQ(cnab::DataDDMMAAAA("        "), 0.0);
    EXPECT_EQ(cnab::DataDDMMAA("000000"), 0.0);
    EXPECT_EQ(cnab::DataDDMMAA("      "), 0.0);
    // Anything else that is not a date stops the reading.
    EXPECT_THROW(cnab::DataDDMMAAAA("31022027"), qk::EConvertError);
    EXPECT_THROW(cnab::DataDDMMAA("00ab26"), qk::EConvertError);
}

} // namespace
} // namespace qk::bank_slip::banks

namespace qk::bank_slip::banks {
namespace {

// A record described as a field table: the writer gives the values, the table the rest; the
// reader cuts the same fields.
constexpr cnab::Layout kExemplo{240, {
    cnab::Fixo(1, 3, "Banco", "104"),
    cnab::Brancos(4, 10),
    cnab::Dado(14, 5, "Agência"),
    cnab::Zeros(19, 2),
    cnab::Dado(21, 8, "Nosso número"),
    cnab::Dado(29, 13, "Valor"),
    cnab::Brancos(42, 193),
    cnab::Dado(235, 6, "Número sequencial"),
}};

TEST(CnabLayout, EscritoPelaTabelaELidoPelosMesmosCampos) {
    static_assert(kExemplo["Nosso número"].inicio == 21 && kExemplo["Nosso número"].Fim() == 28);
    CnabRecord r(kExemplo);
    r.Z(kExemplo["Agência"], "123")
        .Z(kExemplo["Nosso número"], "4567")
        .Centavos(kExemplo["Valor"], Currency::FromCents(123456))
        .Numero(kExemplo["Número sequencial"], 2);
    const std::string linha = r.Linha();
    ASSERT_EQ(linha.size(), 240u);
    // 104 | 10 blanks | 00123 | 00 | 00004567 | 0000000123456 | 193 blanks | 000002
    EXPECT_EQ(linha.substr(0, 41), "104" + std::string(10, ' ') + "00123" + "00" + "00004567" + "0000000123456");
    EXPECT_EQ(linha.substr(41, 193), std::string(193, ' '));
    EXPECT_EQ(linha.substr(234), "000002");

    const cnab::LinhaRetorno l(linha);
    EXPECT_EQ(l.Pos(kExemplo["Banco"]), "104");
    EXPECT_EQ(l.Pos(kExemplo["Agência"]), "00123");
    EXPECT_EQ(l.Pos(kExemplo["Nosso número"]), "00004567");
    EXPECT_EQ(cnab::Valor(l.Pos(kExemplo["Valor"])), Currency::FromCents(123456));
    EXPECT_EQ(l.Pos(kExemplo["Agência"], kExemplo["Nosso número"]), "001230000004567");
}

// The messages name the field of the table and its width.
TEST(CnabLayout, ValorQueNaoCabeNomeiaOCampo) {
    CnabRecord r(kExemplo);
    try {
        r.Z(kExemplo["Agência"], "123456");
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_STREQ(e.what(), "O valor do campo Agência (123456) não cabe em 5 posições");
    }
}

// What the table does not fill by itself must be given, in the table's order.
TEST(CnabLayout, CampoSemValorOuForaDeOrdem) {
    // The record ends without the sequence number.
    CnabRecord semSequencia(kExemplo);
    semSequencia.Z(kExemplo["Agência"], "1").Z(kExemplo["Nosso número"], "2").Centavos(kExemplo["Valor"], Currency());
    EXPECT_THROW(semSequencia.Linha(), qk::Exception);
    // The own number skipped.
    CnabRecord pulado(kExemplo);
    pulado.Z(kExemplo["Agência"], "1");
    EXPECT_THROW(pulado.Centavos(kExemplo["Valor"], Currency()), qk::Exception);
    // A field written twice, or one of another layout.
    CnabRecord duasVezes(kExemplo);
    duasVezes.Z(kExemplo["Agência"], "1");
    EXPECT_THROW(duasVezes.Z(kExemplo["Agência"], "1"), qk::Exception);
    CnabRecord alheio(kExemplo);
    EXPECT_THROW(alheio.Campo(cnab::Dado(14, 4, "Agência"), "0001"), qk::Exception);
}

} // namespace
} // namespace qk::bank_slip::banks
