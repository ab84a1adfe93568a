#pragma once
// The request lines entered in the request screen (Q_Solicitacao_Compra): a
// local list with cached updates that are never applied. It opens from a
// one-row template on DUAL whose row is deleted at once, so it starts empty;
// lines are appended and posted in memory. The stored requests are written by
// the line detail and deleted by the screen's Remove, never by the list.
//
//   ListaSolicitacao Linhas;
//   Linhas.Limpa();                       // open, empty
//   const size_t i = Linhas.Acrescenta(linha);
//   LinhaSolicitacao l = Linhas[i];  ...  Linhas.Regrava(i, l);
#include <cstddef>
#include <string>

#include "platform/db/query.h"
#include "purchase_request/linha_solicitacao.h"

namespace qk::purchase_request {

// A material's name as the list holds it: its first 44 characters.
inline constexpr int kTamanhoNome = 44;
std::string CortaNome(const std::string& nome);

class ListaSolicitacao {
public:
    ListaSolicitacao();

    qk::db::TQuery Q_Solicitacao_Compra;

    // Opens the list when closed and deletes every line (Limpa_Dados).
    void Limpa();
    // Discards the cached changes and empties the list.
    void Cancela();

    size_t size();
    bool empty() { return size() == 0; }
    // A copy of line i (0-based); the list's current line becomes line i.
    LinhaSolicitacao operator[](size_t i);
    // Appends and posts a line; returns its index.
    size_t Acrescenta(const LinhaSolicitacao& linha);
    // The same, for code that fills the list as a sequence of lines.
    void push_back(const LinhaSolicitacao& linha) { Acrescenta(linha); }
    // Writes `linha` over line i and posts it.
    void Regrava(size_t i, const LinhaSolicitacao& linha);
    // Deletes line i from the list; the list goes to its first line.
    void Remove(size_t i);

private:
    void Escreve(const LinhaSolicitacao& linha);
};

} // namespace qk::purchase_request
