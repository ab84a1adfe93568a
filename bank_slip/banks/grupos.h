#pragma once
// Registration of the bank rules, one function per source file: a bank of its own
// (104), a pair that shares files (341/653, 237/399) or a family of rules.
// RegistrarBancos() (bank_slip/banks/registrar.cpp) calls them all.
namespace qk::bank_slip::banks {

void RegistrarBancos341_653();
void RegistrarBancos237_399();
void RegistrarBanco104();
void RegistrarRegrasDigitoSimples();
void RegistrarRegrasSegundoDigito();
void RegistrarRegrasDigitoProprio();
void RegistrarRegrasFamiliasModulo10Modulo11P();

} // namespace qk::bank_slip::banks
