#pragma once
// The BR Code: the EMV merchant-presented payload that a PIX QR code carries,
// closed by its CRC16, and its picture.
//
//   std::string p = qk::bank_slip::pix::BrCodeDinamico({"Loja", "Sao Paulo", "01310100"}, "pix.psp.com/v2/cobv/abc");
//   QImage qr = qk::bank_slip::pix::ImagemQrCode(p, 6);
#include <QImage>
#include <cstdint>
#include <string>

namespace qk::bank_slip::pix {

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial 0xFFFF, no reflection, no final xor.
uint16_t Crc16Ccitt(const std::string& bytes);

// One TLV field: two-digit id, two-digit byte length, value. Throws when the
// value is longer than 99 bytes.
std::string CampoEmv(const std::string& id, const std::string& valor);

struct RecebedorBrCode {
    std::string nome;     // up to 25 bytes are kept
    std::string cidade;   // up to 15 bytes are kept
    std::string cep;      // left out when empty
};

// Static payload: the PIX key in the account template, an optional amount
// (left out when zero) and the transaction id ("***" when empty).
std::string BrCodeEstatico(const RecebedorBrCode& recebedor, const std::string& chave,
                           double valor = 0, const std::string& txid = "");

// Dynamic payload: the charge's location (URL without scheme) in the account
// template; the amount lives at the provider, so none is written unless
// given; transaction id "***" when empty, as dynamic codes carry it in the location.
std::string BrCodeDinamico(const RecebedorBrCode& recebedor, const std::string& location,
                           const std::string& txid = "", double valor = 0);

// The QR picture of the payload bytes as given: black square modules of
// `pixelsPorModulo` pixels on white, with a quiet zone of four modules.
// Error correction level M. Throws when the payload does not fit a QR code.
QImage ImagemQrCode(const std::string& payload, int pixelsPorModulo = 4);

} // namespace qk::bank_slip::pix
