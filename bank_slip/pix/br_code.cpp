/*
 * Builds the text of a PIX code as nested id-length-value fields and paints such text as a QR
 * picture. The static and dynamic builders differ in the account field they hand to Montar, which
 * writes the other fields in ascending id order and closes with a checksum over the whole text.
 * ImagemQrCode does not depend on them: it encodes whatever bytes it is given.
 */
#include "bank_slip/pix/br_code.h"

#include <qrencode.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/core/utf8.h"

namespace qk::bank_slip::pix {

// A byte enters at the high end of the register: '0' (0x30) turns the initial 0xFFFF into 0xCFFF
// before its eight shifts. Empty input returns 0xFFFF.
uint16_t Crc16Ccitt(const std::string& bytes) {
    uint16_t crc = 0xFFFF;
    for (unsigned char c : bytes) {
        crc ^= static_cast<uint16_t>(c) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

std::string CampoEmv(const std::string& id, const std::string& valor) {
    if (id.size() != 2 || valor.size() > 99)
        throw std::invalid_argument("campo EMV " + id + " com tamanho inválido");
    char len[3];
    std::snprintf(len, sizeof len, "%02zu", valor.size());
    return id + len + valor;
}

namespace {

// Never cuts a UTF-8 sequence in half.
std::string Cortar(const std::string& s, size_t max) { return std::string(qk::utf8::Prefix(s, max)); }

std::string Valor(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100) / 100);   // "." whatever the locale: C locale printf
    return buf;
}

std::string Montar(const RecebedorBrCode& r, const std::string& contaPix, double valor, const std::string& txid) {
    std::string p = CampoEmv("00", "01");
    // The account field must fit two nested fields in 99 bytes. The "br.gov.bcb.pix" one takes 18
    // and the header of the other 4, so a key or location above 77 bytes makes CampoEmv throw.
    p += CampoEmv("26", CampoEmv("00", "br.gov.bcb.pix") + contaPix);
    p += CampoEmv("52", "0000");
    p += CampoEmv("53", "986");
    if (valor > 0) p += CampoEmv("54", Valor(valor));
    p += CampoEmv("58", "BR");
    p += CampoEmv("59", Cortar(r.nome, 25));
    p += CampoEmv("60", Cortar(r.cidade, 15));
    if (!r.cep.empty()) p += CampoEmv("61", r.cep);
    p += CampoEmv("62", CampoEmv("05", txid.empty() ? "***" : Cortar(txid, 25)));
    // The checksum covers its own id and length, so these four characters must be in place before
    // Crc16Ccitt runs.
    p += "6304";
    char crc[5];
    std::snprintf(crc, sizeof crc, "%04X", Crc16Ccitt(p));
    return p + crc;
}

} // namespace

std::string BrCodeEstatico(const RecebedorBrCode& recebedor, const std::string& chave, double valor,
                           const std::string& txid) {
    return Montar(recebedor, CampoEmv("01", chave), valor, txid);
}

std::string BrCodeDinamico(const RecebedorBrCode& recebedor, const std::string& location, const std::string& txid,
                           double valor) {
    std::string loc = location;
    for (const char* scheme : {"https://", "http://"})
        if (loc.rfind(scheme, 0) == 0) loc = loc.substr(std::string(scheme).size());
    return Montar(recebedor, CampoEmv("25", loc), valor, txid);
}

QImage ImagemQrCode(const std::string& payload, int pixelsPorModulo) {
    if (pixelsPorModulo < 1) pixelsPorModulo = 1;
    std::unique_ptr<QRcode, void (*)(QRcode*)> qr(
        QRcode_encodeData(static_cast<int>(payload.size()), reinterpret_cast<const unsigned char*>(payload.data()), 0,
                          QR_ECLEVEL_M),
        QRcode_free);
    if (!qr) throw std::runtime_error("Não foi possível gerar o QR Code do PIX");
    const int margem = 4;
    // A code 21 modules wide at 4 pixels each gives (21 + 8) * 4 = 116 pixels a side.
    const int lado = (qr->width + 2 * margem) * pixelsPorModulo;
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x) {
            // libqrencode keeps the colour in the lowest bit of a module's byte; the other bits
            // describe its role and must be masked off.
            if (!(qr->data[y * qr->width + x] & 1)) continue;
            for (int dy = 0; dy < pixelsPorModulo; ++dy)
                for (int dx = 0; dx < pixelsPorModulo; ++dx)
                    img.setPixel((x + margem) * pixelsPorModulo + dx, (y + margem) * pixelsPorModulo + dy, 0xFF000000u);
        }
    return img;
}

} // namespace qk::bank_slip::pix
