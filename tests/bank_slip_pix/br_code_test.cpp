/*
 * Checks the BR Code payload builders field by field, and the QR image drawn from a payload. The
 * expected strings are written out without their CRC, which ComCrc appends from a local
 * table-driven version; published values tie both CRCs to outside numbers. The image test goes
 * full circle: payload to pixels to PNG, then through the zbarimg program back to text.
 */
#include "bank_slip/pix/br_code.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <string>

using namespace qk::bank_slip::pix;

namespace {

// A table-driven CRC written apart from the engine's bitwise one, so the two
// check each other.
uint16_t CrcPorTabela(const std::string& s) {
    // Built once, on the first call. Entry i is what byte i leaves in the register after eight
    // shifts: for i = 1 it starts at 0x0100, reaches 0x8000 after seven, and the eighth drops that
    // bit and folds in the polynomial, giving 0x1021.
    static const std::array<uint16_t, 256> tabela = [] {
        std::array<uint16_t, 256> t{};
        for (int i = 0; i < 256; ++i) {
            uint16_t r = static_cast<uint16_t>(i << 8);
            for (int b = 0; b < 8; ++b) r = (r & 0x8000) ? static_cast<uint16_t>((r << 1) ^ 0x1021) : static_cast<uint16_t>(r << 1);
            t[i] = r;
        }
        return t;
    }();
    uint16_t crc = 0xFFFF;
    for (unsigned char c : s) crc = static_cast<uint16_t>((crc << 8) ^ tabela[((crc >> 8) ^ c) & 0xFF]);
    return crc;
}

// The argument must already end in "6304", the id and length of the CRC field, because the
// checksum covers them too.
std::string ComCrc(const std::string& semCrc) {
    char buf[5];
    std::snprintf(buf, sizeof buf, "%04X", CrcPorTabela(semCrc));
    return semCrc + buf;
}

} // namespace

TEST(BrCodeCrc, PublishedCheckValues) {
    // CRC-16/CCITT-FALSE of "123456789" is 0x29B1; of nothing, the initial value.
    EXPECT_EQ(Crc16Ccitt("123456789"), 0x29B1);
    EXPECT_EQ(Crc16Ccitt(""), 0xFFFF);
    EXPECT_EQ(Crc16Ccitt("A"), CrcPorTabela("A"));
}

TEST(BrCodeCampo, LengthIsTwoDigitsOfBytes) {
    EXPECT_EQ(CampoEmv("58", "BR"), "5802BR");
    EXPECT_EQ(CampoEmv("59", "São"), "5904São");   // "ã" is two bytes
    // Two digits can state at most 99 bytes; a three-digit length would shift the fields that
    // follow.
    EXPECT_THROW(CampoEmv("05", std::string(100, 'x')), std::invalid_argument);
}

// obtido is computed while the table is built, so a builder that throws ends the test before any
// comparison.
struct CasoBrCode {
    const char* nome;
    std::string obtido;
    std::string esperadoSemCrc;   // assembled by hand, field by field
};

TEST(BrCode, PayloadsAssembledByHand) {
    const RecebedorBrCode fulano{"Fulano de Tal", "BRASILIA", ""};
    const RecebedorBrCode comCep{"Fulano de Tal", "BRASILIA", "70074900"};
    const CasoBrCode casos[] = {
        {"estático sem valor", BrCodeEstatico(fulano, "123e4567-e12b-12d1-a456-426655440000"),
         "000201" "2658" "0014br.gov.bcb.pix" "0136123e4567-e12b-12d1-a456-426655440000"
         "52040000" "5303986" "5802BR" "5913Fulano de Tal" "6008BRASILIA" "6207" "0503***" "6304"},
        {"estático com valor e txid", BrCodeEstatico(fulano, "fulano@example.com", 10.5, "PEDIDO42"),
         "000201" "2640" "0014br.gov.bcb.pix" "0118fulano@example.com"
         "52040000" "5303986" "540510.50" "5802BR" "5913Fulano de Tal" "6008BRASILIA" "6212" "0508PEDIDO42" "6304"},
        {"dinâmico com CEP", BrCodeDinamico(comCep, "https://pix.example.com/qr/v2/cobv/9d36b84f"),
         "000201" "2657" "0014br.gov.bcb.pix" "2535pix.example.com/qr/v2/cobv/9d36b84f"
         "52040000" "5303986" "5802BR" "5913Fulano de Tal" "6008BRASILIA" "610870074900" "6207" "0503***" "6304"},
        {"nome e cidade cortados", BrCodeEstatico({"Comercio de Pecas Sao Joao Ltda", "Sao Jose dos Campos", ""}, "k"),
         "000201" "2623" "0014br.gov.bcb.pix" "0101k"
         "52040000" "5303986" "5802BR" "5925Comercio de Pecas Sao Joa" "6015Sao Jose dos Ca" "6207" "0503***" "6304"},
    };
    for (const auto& c : casos) EXPECT_EQ(c.obtido, ComCrc(c.esperadoSemCrc)) << c.nome;
}

TEST(BrCode, ExampleOfTheCentralBankManual) {
    // The static example the Banco Central publishes with its CRC.
    EXPECT_EQ(BrCodeEstatico({"Fulano de Tal", "BRASILIA", ""}, "123e4567-e12b-12d1-a456-426655440000"),
              "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR"
              "5913Fulano de Tal6008BRASILIA62070503***63041D3D");
}

TEST(BrCodeImagem, SquareModulesQuietZoneAndDecodesBack) {
    const std::string payload = BrCodeDinamico({"Fulano de Tal", "BRASILIA", "70074900"},
                                               "pix.example.com/qr/v2/cobv/9d36b84f");
    // Five pixels per module, so the width is a multiple of 5 and the quiet zone is 4 * 5 = 20
    // pixels.
    const QImage img = ImagemQrCode(payload, 5);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), img.height());
    EXPECT_EQ(img.width() % 5, 0);
    // The quiet zone: the first and last four modules of every side are white.
    for (int i = 0; i < img.width(); ++i)
        for (int m = 0; m < 20; ++m) {
            ASSERT_EQ(QColor(img.pixel(i, m)), QColor(Qt::white));
            ASSERT_EQ(QColor(img.pixel(m, i)), QColor(Qt::white));
            ASSERT_EQ(QColor(img.pixel(i, img.height() - 1 - m)), QColor(Qt::white));
            ASSERT_EQ(QColor(img.pixel(img.width() - 1 - m, i)), QColor(Qt::white));
        }
    // The finder pattern starts right after it.
    EXPECT_EQ(QColor(img.pixel(20, 20)), QColor(Qt::black));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath("qr.png");
    ASSERT_TRUE(img.save(arquivo));
    // --raw leaves out the symbology prefix, so the output is the decoded text and a newline.
    // zbarimg must be on the PATH.
    const std::string cmd = "zbarimg --raw -q '" + arquivo.toStdString() + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string lido;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) lido.append(buf, n);
    ASSERT_EQ(pclose(p), 0) << "zbarimg";
    if (!lido.empty() && lido.back() == '\n') lido.pop_back();
    EXPECT_EQ(lido, payload);   // no byte-order mark, bytes as given
}
