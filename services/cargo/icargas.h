#pragma once
// The cargo port type ICargas: its 101 operations in the port type's order,
// each with its parameters in call order and the reply wrapper it answers
// with; and the request and reply element types that a call writes and reads
// (the operation's name, and its name + "Response" with the single member
// name + "Result"), in the service namespace.
//
//   qk::soap::Record req(*qk::cargo::Requisicao("AgruparCargas"));
//   req.Set("ProtocoloCargas", std::vector<int32_t>{11, 12});
//   qk::cargo::ClienteCargas(endpoint).Chama(req, err);   // RetornoOfint
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/record.h"

namespace qk::cargo {

inline constexpr const char* kICargas = "ICargas";
// The identifier of the ICargas interface, registered with the port type.
inline constexpr const char* kICargasId = "{84AE44A1-D31A-3469-0250-07F89224BC94}";

struct ParametroOperacao {
    // Int, Boolean and the plain Decimal are required, never nil and not
    // registered; every other parameter is registered (nillable, except the
    // enumeration).
    enum Tipo { Inteiro, Texto, Logico, LogicoNulo, Numero, NumeroNulo, Registro, Registros, Inteiros, Enumeracao };
    std::string nome;
    Tipo tipo = Inteiro;
    const qk::soap::RecordType* registro = nullptr;   // Registro, Registros (the item type)
    const qk::soap::EnumType* enumeracao = nullptr;   // Enumeracao

    bool Registrado() const { return tipo != Inteiro && tipo != Logico && tipo != Numero; }
    int Opcoes() const;                                // the registration's option bits
    std::string Namespace() const;                     // "" for simple types
    std::string NomeItem() const;                      // arrays
};

struct OperacaoCargas {
    std::string nome;
    const qk::soap::RecordType* retorno;               // the reply wrapper
    std::vector<ParametroOperacao> parametros;
};

std::span<const OperacaoCargas> OperacoesCargas();
const OperacaoCargas* OperacaoCargasPorNome(std::string_view nome);

// The request element of an operation (its parameters as members) and its
// reply element; nullptr for a name that is no operation of ICargas.
const qk::soap::RecordType* Requisicao(std::string_view operacao);
const qk::soap::RecordType* Resposta(std::string_view operacao);

} // namespace qk::cargo
