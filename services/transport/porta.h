#pragma once
// A port type of the transport-management service as data: its operations in
// the port type's order, each with its parameters in call order and the reply
// wrapper it answers with. From this one description come the registration
// (RegistraPorta), the types the port type reaches (Alcance) and the request
// and reply elements that a call writes and reads (Requisicao, Resposta).
//
//   const qk::transporte::Porta& nfe = qk::transporte::PortaNFe();
//   qk::soap::Record req(*nfe.Requisicao("BuscarCanhoto"));
//   req.Set("protocolo", int32_t{42});
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/module_registration.h"
#include "platform/soap/record.h"

namespace qk::transporte {

struct Parametro {
    enum Tipo {
        Inteiro,      // xs:int: required, never registered
        Numero,       // xs:decimal value object: required, never registered
        Texto,        // xs:string: nillable, no namespace
        DataHora,     // xs:dateTime value object: nillable; registered where the port type says so
        Registro,     // a record of the contract: nillable, its type's namespace
        Registros,    // an array of records: nillable, its type's namespace and item name
        Textos,       // ArrayOfstring: nillable, the arrays namespace, items "string"
        Enumeracao,   // by value name: its type's namespace, flags 0
        Fluxo,        // StreamBody, the bytes of a file: the message namespace, flags 0
    };
    std::string nome;
    Tipo tipo = Inteiro;
    const qk::soap::RecordType* registro = nullptr;   // Registro; Registros: the item's type
    const qk::soap::EnumType* enumeracao = nullptr;   // Enumeracao
};

struct Operacao {
    std::string nome;
    const qk::soap::RecordType* retorno;               // the RetornoOf… wrapper
    std::vector<Parametro> parametros;
};

// What a parameter's registration carries; `registrado` false: no entry at all.
struct RegistroParametro {
    bool registrado = false;
    std::string ns;
    std::string nomeItem;
    int opcoes = 0;
};

// The types a port type reaches through its parameters, results, members and
// array items, each once, in the order first met.
struct Alcance {
    struct Array {
        std::string ns, nome;
        auto operator<=>(const Array&) const = default;
    };
    std::vector<const qk::soap::RecordType*> registros;
    std::vector<Array> arrays;
    std::vector<const qk::soap::EnumType*> enumeracoes;
    int nomesItens = 0;   // array members of those records: one item-name registration each
};

// One of a port type's own types, where the contract fixes the order in
// which they are registered: a record type, an enumeration or an array type
// (its CLR namespace and XML name).
struct TipoProprio {
    const qk::soap::RecordType* registro = nullptr;
    const qk::soap::EnumType* enumeracao = nullptr;
    const char* clrArray = nullptr;
    const char* array = nullptr;
};

class Porta {
public:
    // `registraDataHora`: whether a date-time parameter gets a registration.
    // `ordem`: own types registered first, in this order; the other types
    // follow in the order they are reached.
    Porta(std::string nome, std::string modulo, bool registraDataHora, std::vector<Operacao> operacoes,
          std::vector<TipoProprio> ordem = {});

    const std::string& Nome() const { return nome_; }
    const std::string& Modulo() const { return modulo_; }
    std::span<const Operacao> Operacoes() const { return operacoes_; }
    const Operacao* OperacaoPorNome(std::string_view nome) const;
    RegistroParametro RegistroDe(const Parametro& p) const;

    // The request element of an operation (its name, the service namespace,
    // the parameters as members) and its reply element (name + "Response",
    // one member name + "Result"); nullptr for a name that is no operation.
    const qk::soap::RecordType* Requisicao(std::string_view operacao) const;
    const qk::soap::RecordType* Resposta(std::string_view operacao) const;

    Alcance Tipos() const;
    std::span<const TipoProprio> Ordem() const { return ordem_; }

private:
    std::string nome_, modulo_;
    bool registraDataHora_;
    std::vector<Operacao> operacoes_;
    std::vector<TipoProprio> ordem_;
    struct Elementos;
    std::shared_ptr<const Elementos> elementos_;
};

// Registers the port type and then every type it reaches: the own types in
// the port type's order, then each other record type followed by the item
// names of its array members and its element form, the array types, the
// enumerations. Shared types of the cargo contract are
// registered with the cargo contract's own classes.
void RegistraPorta(const Porta& porta, qk::soap::ModuleRegistration& r);

// The element form of one of this module's own record types (same name,
// namespace and members, derived from it); nullptr for any other type.
const qk::soap::RecordType* ElementoProprio(const qk::soap::RecordType& tipo);

} // namespace qk::transporte
