#pragma once
// Copying a material or a service to a new code: the material row, its
// equivalent units, stock rows and observations and, when the source has a
// sales product, that product with every row that hangs off it, each under
// new keys; suppliers are not copied. The copy runs in one transaction of
// "Data_Base" (a savepoint inside one already open) and a copied material is
// published to the webhook service inside it, so a failed post leaves no
// copied row behind.
//
//   if (auto r = VerificaCopia(tipo, origem, novo)) { show(*r); return; }
//   CopiaMaterial(tipo, origem, novo);   // raises on failure, all rolled back
#include <optional>
#include <string>

#include "catalogue/regras_material.h"
#include "platform/core/variant.h"

namespace qk::catalogue {

inline constexpr const char* kMsgCodigoJaExiste = "Código digitado já existe.";
inline constexpr const char* kErroWebHooks = "Erro ao comunicar com o WebHooks ";

// "Material" or "Serviço", the screen name the dialog is opened with.
std::string NomeTela(TipoSuprimento tipo);

// The source's description (a material or service of the type, or a sales
// product for materials), Null when there is none.
Variant DescricaoOrigem(TipoSuprimento tipo, double codigo);

// With the ranges off: the next value of TALVO_MAT.SQ_CODIGO_MATERIAL that
// no material uses.
double ProximoCodigoLivre();

// TALVO_MAT.MATERIAL has a row with the code.
bool CodigoEmUso(double codigo);

// The materials with the source code plus those whose product has it.
bool OrigemValida(double origem);

// The checks before the copy, in order: the range (ranges on), a source, a
// free new code (raises kMsgCodigoJaExiste), a valid source. A refusal comes
// back with its box; nothing is written.
std::optional<Recusa> VerificaCopia(TipoSuprimento tipo, double origem, double novo);

// The copy statements, in the order they run (1 to 4: the material; 5 to
// 13: its product), each one anonymous block.
extern const char* const kSqlCopia[13];

// Runs the copy statements and, for a material, the product post ("I"), in
// one transaction; raises (after rolling all back) with the failure's text.
// A post that fails raises kErroWebHooks + "\r" + its text.
void CopiaMaterial(TipoSuprimento tipo, double origem, double novo);

} // namespace qk::catalogue
