#pragma once
// A CNAB 400 style bank rule for the benchmark, registered as "TBolBanco900".
// Free field: carteira (3), own number (8), its modulo-10 digit, agency (4),
// account (5), modulo-10 digit of agency+account, "000".
// Remittance: header "01REMESSA01COBRANCA", one 400-column detail per title, trailer "9".
// Return: header "02RETORNO01COBRANCA" with the bank code at 77-79, details starting with "1".
void RegistrarRegraBenchmark();
