#pragma once
// The index of the transport-management data contract: every record type,
// enumeration and array type with its name, CLR namespace, the family file
// that gives its members and the port types whose contracts declare it.
// Registration walks these lists; a client looks types up in them.
//
//   const auto* e = qk::services::cargo::TipoPorNome("Embarcador.Frota.Veiculo");
//   e->tipo->ns;   // the data-contract namespace of Dominio.ObjetosDeValor.Embarcador.Frota
//   e->familia;    // "frota": registros_frota.cpp
#include <span>
#include <string>
#include <string_view>

#include "platform/soap/record.h"

namespace qk::services::cargo {

// Port types of the transport-management service whose contracts declare a type.
enum Contrato { kCargas = 1, kINFe = 2, kICTe = 4, kIMDFe = 8 };

struct EntradaTipo {
    const qk::soap::RecordType* tipo;
    const char* nome;       // "Embarcador.Frota.Veiculo", "Cliente"
    const char* clr;        // "Dominio.ObjetosDeValor.Embarcador.Frota"
    const char* familia;    // registros_<familia>.cpp
    int contratos;
};

struct EntradaEnumeracao {
    const qk::soap::EnumType* tipo;
    const char* clr;
    int contratos;
};

struct EntradaArray {
    const char* clr;        // nullptr: the arrays namespace
    const char* nome;       // "ArrayOfPedido"
    const char* item;       // "Pedido"
    std::string Namespace() const;
};

std::span<const EntradaTipo> Tipos();             // the record types, wrappers apart
std::span<const EntradaEnumeracao> Enumeracoes();
std::span<const EntradaArray> Arrays();           // those of the cargo contract

const EntradaTipo* TipoPorNome(std::string_view nome);
const EntradaTipo* TipoDe(const qk::soap::RecordType& tipo);

} // namespace qk::services::cargo
