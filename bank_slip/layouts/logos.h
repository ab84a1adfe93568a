#pragma once
// The banks' logo pictures on the slips: the bank's short name in white on its colour, drawn at
// the size of the box that shows it (four pixels per design unit, so that print and PDF are sharp).
#include <QImage>
#include <QSize>
#include <string>

namespace qk::bol {

// Logo of the bank with that three-digit code ("341"); a plain box with the code for banks
// without a name of their own here.
QImage LogoBanco(const std::string& codigo, QSize tamanhoCaixa);

} // namespace qk::bol
