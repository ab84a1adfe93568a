#pragma once
// What a material's save does after its row is written, inside the save's
// transaction (the material detail form's commit hook calls these in this
// order): the suppliers of its family and group, the default unit
// conversion demand and the webhook post. Each reads the uncommitted row
// through "Data_Base"; a failure rolls the whole save back.
//
//   AdicionaFornecedoresFamiliaGrupo(Q_Material);           // only when it has none
//   if (!TemConversaoDefault(codigo)) { message; qk::Abort(); }
//   PublicaMaterial(codigo, sinais);                          // raises "Erro ao comunicar com o WebHooks …"
#include <string>

#include "catalogue/regras_material.h"
#include "platform/db/dataset.h"

namespace qk::catalogue {

inline constexpr const char* kMsgSemConversaoDefault = "É necessário ter uma unidade conversão marcada como default !";
inline constexpr const char* kMsgErroWebHooks = "Erro ao comunicar com o WebHooks ";

// The number of supplier rows of a material.
int ContaFornecedoresMaterial(double codigoMaterial);
// One supplier row for every supplier that TALVO_MAT.GRUPO_FORNECEDOR lists
// for the material's family and group and that it does not have yet, with
// the material's name, unit and code. Returns the rows written.
int64_t AdicionaFornecedoresFamiliaGrupo(qk::db::TDataSet& material);
// The material has a unit conversion marked as default.
bool TemConversaoDefault(double codigoMaterial);
// Posts the material when the resource "Produtos" is on, the operation is
// "I" or "U" and the flag says "S"; on success the flag becomes "N".
// Anything else than "OK" raises kMsgErroWebHooks followed by the failure.
void PublicaMaterial(double codigoMaterial, SinaisWebHooks& sinais);

} // namespace qk::catalogue
