#pragma once
// Kinds shared by fields, parameters and datasets.
#include <string>

namespace qk::db {

enum class TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftFloat, ftBCD, ftDate, ftDateTime,
    ftBoolean, ftBlob, ftMemo
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// Whether a dataset in this state is being edited: a record changed or
// inserted and not yet posted (Delphi's `State in dsEditModes`).
constexpr bool InEditModes(TDataSetState s) { return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert; }

enum class TUpdateKind { ukModify, ukInsert, ukDelete };

enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput };

// Messages of the database layer.
namespace msg {
std::string FieldNotFound(const std::string& name);       // "Campo 'X' não encontrado"
std::string ParamNotFound(const std::string& name);       // "Parâmetro 'X' não encontrado"
std::string DatabaseNotFound(const std::string& name);
inline const char* const NotEditing = "O conjunto de dados não está em modo de edição ou inserção";
inline const char* const DataSetClosed = "Não é possível executar esta operação em um conjunto de dados fechado";
inline const char* const DataSetOpen = "Não é possível executar esta operação em um conjunto de dados aberto";
inline const char* const DataSetEmpty = "Não é possível executar esta operação em um conjunto de dados vazio";
inline const char* const DatabaseOpen = "Não é possível executar esta operação em um banco de dados aberto";
inline const char* const UpdateFailed =
    "A atualização falhou: o registro foi alterado ou excluído por outro usuário.";
inline const char* const NoUpdateObject =
    "Não há instruções de atualização para aplicar as alterações pendentes";
inline const char* const NoCachedUpdates = "Atualizações em cache não estão habilitadas";
inline const char* const RecordNotFound = "Registro não encontrado";
inline const char* const NoConnectionFactory = "Nenhuma conexão de banco de dados disponível";
inline const char* const NoDatabaseName = "Nome do banco de dados não informado";
std::string FieldRequired(const std::string& name);       // "O campo 'X' deve ter um valor"
std::string FieldReadOnly(const std::string& name);       // "O campo 'X' não pode ser modificado"
} // namespace msg

} // namespace qk::db
