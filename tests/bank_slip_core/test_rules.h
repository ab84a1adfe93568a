#pragma once
// Bank rules used only by the engine-core tests. Registered under codes the
// tests pick; the real banks are not linked into this program. Also the
// tests' shorthand for the message of a refused call.
#include <functional>
#include <string>

#include "platform/core/errors.h"
//
//  001, 021: every operation. Free field = NossoNumero zero-filled to 25; own-number digit =
//            modulo 11 base 9 of NossoNumero; remittance: "H" header, one "D" + NossoNumero line per
//            title, "T" trailer; return: one title per line starting with "1" (NossoNumero =
//            characters 2-9, SeuNumero = the rest trimmed), NumeroArquivo = number of titles.
//  777: only GetNomeBanco ("BANCO SEM BOLETO").
//  778: GerarRemessa returns false; LerRetorno adds one title and then fails.
//  779: lists every operation but implements none.
//  780: free field of 24 digits.
//  781: free field with a letter.
//  782: LerRetorno adds a title, sets NumeroArquivo 99 and DataArquivo 2030-01-02, then returns false.
//  783: only GerarRemessa, written title by title: "H" + the first beneficiary, "D" + each own
//       number (the own number "X" is refused), "T" + the number of titles.
void RegistrarRegrasDeTeste();

// The message of the qk::Exception that f raises, "(sem erro)" when it raises none.
inline std::string Erro(const std::function<void()>& f) {
    try {
        f();
    } catch (const qk::Exception& e) {
        return e.what();
    }
    return "(sem erro)";
}
