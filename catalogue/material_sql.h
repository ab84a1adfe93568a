#pragma once
// The statements of the supplies list's material query: the stored list
// statement and the update statements through which a material row is
// written (tagged with the list's screen number). The insert and the modify
// statement write the same columns, so nothing the user entered is dropped by
// either; LOTE_ECONOMICO is written by both.
//
//   query.SQL().Add(qk::catalogue::kSqlMaterial);
//   update.SQL(TUpdateKind::ukInsert).Add(qk::catalogue::kSqlInsereMaterial);
#include <string>

namespace qk::catalogue {

// Materials or services (:TIPO_MATERIAL "M" / "S") in a situation
// (:SITUACAO "T" all, "B" blocked, "D" unblocked) whose family and group the
// session user maintains. No ORDER BY: the rows come in the server's order.
extern const char* const kSqlMaterial;

// Update statements of the material query.
extern const char* const kSqlAlteraMaterial;
extern const char* const kSqlInsereMaterial;
extern const char* const kSqlExcluiMaterial;

// The columns both write, in the statements' order (CODIGO_MATERIAL, the key,
// only in the insert).
extern const char* const kColunasGravadasMaterial[];

} // namespace qk::catalogue
