#pragma once
// Shorthands for the member tables of this module's records (registros_*.cpp):
// the member kinds with the option bits that every member of these records
// carries, and the two wrapper families of the service.
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/record.h"
#include "services/cargo/namespaces.h"

namespace qk::services::transport::construcao {

using qk::soap::Kind;
using qk::soap::Member;
using qk::soap::RecordType;
inline constexpr int kOpc = qk::soap::kOptional;
inline constexpr int kOpcNil = qk::soap::kOptional | qk::soap::kNillable;

inline Member Texto(std::string n) { return {std::move(n), Kind::String, kOpcNil}; }
inline Member Inteiro(std::string n) { return {std::move(n), Kind::Int, kOpc}; }
inline Member Logico(std::string n) { return {std::move(n), Kind::Boolean, kOpc}; }
inline Member Numero(std::string n, int opcoes = kOpc) { return {std::move(n), Kind::Decimal, opcoes}; }
inline Member DataHora(std::string n, int opcoes = kOpcNil) { return {std::move(n), Kind::DateTime, opcoes}; }
inline Member Enumeracao(std::string n, const qk::soap::EnumType& e, int opcoes = kOpc) {
    return {std::move(n), Kind::Enum, opcoes, nullptr, &e};
}
inline Member Registro(std::string n, const RecordType& t) { return {std::move(n), Kind::Record, kOpcNil, &t}; }
// An array of records: each item an element named after the item's type (`nomeItem`, given as text: the
// item's type may be made after this table), in the array type's namespace.
inline Member Registros(std::string n, const RecordType& item, std::string nomeItem, std::string_view clrArray) {
    return {std::move(n), Kind::RecordArray, kOpcNil, &item, nullptr, std::move(nomeItem), qk::services::cargo::DataContract(clrArray)};
}
inline Member Textos(std::string n) {
    return {std::move(n), Kind::StringArray, kOpcNil, nullptr, nullptr, "string", qk::services::cargo::NamespacesCarregados().arrays};
}
inline Member Inteiros(std::string n) {
    return {std::move(n), Kind::IntArray, kOpcNil, nullptr, nullptr, "int", qk::services::cargo::NamespacesCarregados().arrays};
}

inline std::string Ruz() { return qk::services::cargo::DataContract("RUZ.WebService"); }

// RetornoOf<T>: the outcome of a call around its payload Objeto.
inline std::vector<Member> Retorno(Member objeto) {
    return {Member{"CodigoMensagem", Kind::Int, kOpc}, Texto("DataRetorno"), Texto("Mensagem"), std::move(objeto),
            Member{"Status", Kind::Boolean, kOpc}};
}
// PaginacaoOf<T>: one page of items and the total of matching records.
inline std::vector<Member> Paginacao(Member itens) {
    return {std::move(itens), Member{"NumeroTotalDeRegistro", Kind::Int, kOpc}};
}

} // namespace qk::services::transport::construcao
