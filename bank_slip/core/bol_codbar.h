#pragma once
// The 44-digit bar code of a title, its 47-digit typeable line and its
// interleaved 2 of 5 picture.
//
// Bar code positions: 1-3 bank, 4 currency "9", 5 general check digit,
// 6-9 due-date factor, 10-19 amount in cents, 20-44 the bank's free field.
#include <string>
#include <string_view>
#include <QImage>

namespace qk::bank_slip {

class TBolCobCodBar {
public:
    TBolCobCodBar() = default;
    explicit TBolCobCodBar(std::string codigo) : Codigo(std::move(codigo)) {}

    std::string Codigo;               // the 44-digit bar code

    // "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE", computed from Codigo.
    std::string LinhaDigitavel() const;
    // Picture 50 pixels high, narrow elements 1 pixel, wide 3, first element black.
    // For an element pattern "Erro" (Codigo with a non-digit) an empty image.
    QImage Imagem() const;
    // Element pattern: "0000" + interleaved elements ("0" narrow, "1" wide) + "100", or "Erro".
    std::string ObterBarras() const;
};

// The typeable line of a 44-digit bar code (same as TBolCobCodBar{codigo}.LinhaDigitavel()).
std::string LinhaDigitavelDoCodigo(std::string_view codigo);
// Back from a typeable line (blanks and dots allowed) to the 44-digit bar code. Raises
// qk::Exception when the line has not 47 digits or a field's check digit is wrong.
std::string CodigoBarraDaLinhaDigitavel(std::string_view linha);
// General check digit (position 5) of the 43 other digits: modulo 11, base 9; 0 becomes 1.
std::string DigitoGeralCodigoBarra(std::string_view codigo43);

} // namespace qk::bank_slip
