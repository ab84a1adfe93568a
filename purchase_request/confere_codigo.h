#pragma once
// The exit check of a code edit on the purchase screens: the code is looked
// up in its table and its name shown beside the edit. An empty code shows
// what the screen shows for "every code"; a code that is not there (or that
// the look-up refuses) shows the screen's message, puts the focus back in the
// edit (or empties it) and stops the exit with the silent abort; the name
// beside it stays as it was.
//
//   ConfereCodigo({.edit = Edit4, .nome = L_Almoxarifado, .codigo = CodigoDe(Edit4), .vazio = "<Todos>",
//                  .busca = NaTabela("TALVO_MAT.V_ALMOXARIFADO", "NOME", "CODIGO_ALMOXARIFADO"),
//                  .naoExiste = "Almoxarifado não cadastrado ou inativo no Sistema!", .esvazia = true});
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>

#include "platform/core/variant.h"

namespace qk::purchase_request {

// What a look-up found: the code's name (Null: no such code), or the message
// that refuses a code that is there but may not be used.
struct Achado {
    Variant nome;
    std::string recusa;
};
using Busca = std::function<Achado(const Variant& codigo)>;

// The name of a code in its table: column `coluna` of the row whose `chave` is the code (RetornaCampo).
Busca NaTabela(const char* tabela, const char* coluna, const char* chave);

// How the screen says that a code is not accepted.
enum class Aviso { Erro, Mensagem };

struct CodigoDigitado {
    QLineEdit* edit;
    QLabel* nome;
    Variant codigo;                     // Null: no code
    const char* vazio = "";             // beside an empty code
    Busca busca;
    const char* naoExiste = nullptr;    // nullptr: an unknown code leaves the name empty and the exit goes on
    Aviso aviso = Aviso::Erro;          // an error box, or the plain message box
    bool esvazia = false;               // a code not accepted is emptied (the focus goes where the user sent it)
};

// True when there was a code and it was accepted; false for an empty code.
bool ConfereCodigo(const CodigoDigitado& c);

} // namespace qk::purchase_request
