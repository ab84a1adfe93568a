#pragma once
// The banks' logo pictures on the slips: the bank's short name in white on its colour (the logo
// of the bank's slip data, bank_slip/core/impressao_boleto.h), drawn at the size of the box that
// shows it (four pixels per design unit, so that print and PDF are sharp).
#include <QImage>
#include <QSize>
#include <string>

namespace qk::bank_slip::layouts {

// Logo of the bank with that three-digit code ("341"); a plain box with the code for a bank
// without logo (or without a registered rule).
QImage LogoBanco(const std::string& codigo, QSize tamanhoCaixa);

} // namespace qk::bank_slip::layouts
