/*
 * Describes a small SOAP contract as constant data, for tests to build and parse records against.
 * The descriptors refer to one another by address, so each stands after those it points at:
 * kRetorno holds kPagina, which holds kCarga, which uses kPedido and kSituacao. Being inline, they
 * are one object per program, and those addresses agree in each translation unit that includes
 * them.
 */
#pragma once
// A small contract shaped like the cargo service's: a reply wrapper with a
// page of records, an enumeration, arrays of each kind, a booking-like type
// with required members.
#include "platform/soap/record.h"

namespace qk::soap::testing {

inline const std::string kNs = "http://schemas.datacontract.org/2004/07/Dominio.Teste";
inline const std::string kWs = "http://schemas.datacontract.org/2004/07/RUZ.WebService";
inline const std::string kArrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

inline const EnumType kSituacao{kNs, "SituacaoCarga", {"Todas", "EmTransporte", "LançamentoDeLinhas"}};

inline const RecordType kPedido{kNs, "Pedido", {
    {"Numero", Kind::String},
    {"Peso", Kind::Decimal},
    {"Sequencia", Kind::Int, kOptional},
}};

// After the flags come the record type, the enumeration, the item element's name and the item's
// namespace. A nullptr just fills an earlier place, as in Numeros, which needs neither type but
// names its items int in kArrays.
inline const RecordType kCarga{kNs, "Carga", {
    {"Ativa", Kind::Boolean, kOptional},
    {"Codigo", Kind::Int, kOptional},
    {"DataCriacao", Kind::DateTime},
    {"Dias", Kind::EnumArray, kOptional | kNillable, nullptr, &kSituacao, "SituacaoCarga"},
    {"Distancia", Kind::Double, kOptional},
    {"Filial", Kind::Record, kOptional | kNillable, &kPedido},
    {"Numeros", Kind::IntArray, kOptional | kNillable, nullptr, nullptr, "int", kArrays},
    {"Pedidos", Kind::RecordArray, kOptional | kNillable, &kPedido, nullptr, "Pedido"},
    {"Protocolo", Kind::Long, kOptional},
    {"Situacao", Kind::Enum, kOptional, nullptr, &kSituacao},
    {"Tags", Kind::StringArray, kOptional | kNillable, nullptr, nullptr, "string", kArrays},
    {"Valor", Kind::Decimal, kOptional | kNillable},
}};

// Navio is nillable but not optional: the element has to be there, though it may be nil.
inline const RecordType kBooking{kNs, "Booking", {
    {"Quantidade", Kind::Int, 0},
    {"Data", Kind::DateTime, 0},
    {"Navio", Kind::Record, kNillable, &kPedido},
    {"Obs", Kind::String, kOptional | kNillable},
}};

// The page is in kWs and its items in kNs, so Itens has to name the item namespace itself.
inline const RecordType kPagina{kWs, "PaginacaoOfCarga", {
    {"Itens", Kind::RecordArray, kOptional | kNillable, &kCarga, nullptr, "Carga", kNs},
    {"NumeroTotalDeRegistro", Kind::Int, kOptional},
}};

inline const RecordType kRetorno{kWs, "RetornoOfPaginacaoOfCarga", {
    {"CodigoMensagem", Kind::Int, kOptional},
    {"DataRetorno", Kind::String, kOptional | kNillable},
    {"Mensagem", Kind::String, kOptional | kNillable},
    {"Objeto", Kind::Record, kOptional | kNillable, &kPagina},
    {"Status", Kind::Boolean, kOptional},
}};

} // namespace qk::soap::testing
