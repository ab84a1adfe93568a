#pragma once
// Registration of the bank rules, one function per group of banks that share
// a source file. RegistrarBancos() (bank_slip/banks/registrar.cpp) calls them all.
namespace qk::bol {

void RegistrarBancos341_653();
void RegistrarBancos237_399();
void RegistrarBanco104();
void RegistrarBancos001_004_033_275_356_707();
void RegistrarBancos347_409_422_453_479();
void RegistrarBancos745_748_756_021();
void RegistrarBancos246_212_643_224_604_594_329_457_094_274();

} // namespace qk::bol
