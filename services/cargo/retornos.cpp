/*
 * Builds the constant descriptions of what the cargo service's operations reply with, then offers
 * them as one list. Each reply description is put together by Retorno, which takes just the
 * payload's Member and sets it among the four outcome members, while the page descriptions spell
 * out their two members directly. A paged reply is therefore linked by address, from the reply to
 * its page and, for record pages, from the page to the item's description in tipos.h. The reply
 * descriptions are filled by function calls at start-up, so another global's initialiser that
 * reads them depends on initialisation order.
 */
#include "services/cargo/retornos.h"

#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {
namespace {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::Member;
using qk::soap::RecordType;

// Every reply wrapper: the outcome of the call around its payload.
std::vector<Member> Retorno(Member objeto) {
    // The members stand in alphabetical order, the default order of .NET data contracts, which
    // puts Objeto between Mensagem and Status. RetornoOfint, for example, gets CodigoMensagem,
    // DataRetorno, Mensagem, Objeto, Status. The move fills an element of the braced list, and the
    // vector then copies its elements from that list, because an initializer_list is read-only.
    return {
        {"CodigoMensagem", Kind::Int, kOptional},
        {"DataRetorno", Kind::String, kOptional | kNillable},
        {"Mensagem", Kind::String, kOptional | kNillable},
        std::move(objeto),
        {"Status", Kind::Boolean, kOptional},
    };
}

} // namespace

// A const object at namespace scope is private to its file unless it was declared extern first, so
// the declaration in retornos.h is what lets other files link to this one. In Itens the pointer
// describes the members of an item, while the last two values give the item's element name and
// namespace. The element is plain Carregamento although the C++ object has a longer name.
QK_CONTRATO const RecordType PaginacaoOfCarregamentoYCIsJlsP{DataContract("RUZ.WebService"), "PaginacaoOfCarregamentoYCIsJlsP", {
    {"Itens", Kind::RecordArray, kOptional | kNillable, &Embarcador_Carga_Carregamento, nullptr, "Carregamento", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"NumeroTotalDeRegistro", Kind::Int, kOptional},
}};
// A further paged type takes four matching edits: a definition like this one, its extern in
// retornos.h, an entry in kRetornos, and a RetornoOfPaginacaoOf… whose Objeto points at the page.
QK_CONTRATO const RecordType PaginacaoOfModeloVeicularYCIsJlsP{DataContract("RUZ.WebService"), "PaginacaoOfModeloVeicularYCIsJlsP", {
    {"Itens", Kind::RecordArray, kOptional | kNillable, &ModeloVeicular, nullptr, "ModeloVeicular", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"NumeroTotalDeRegistro", Kind::Int, kOptional},
}};
// This page and the next both call their items Protocolos, so the element name can't tell them
// apart. The description pointer and the item namespace have to agree, here both from
// WebService.Carga.
QK_CONTRATO const RecordType PaginacaoOfProtocolosVQbIXuKl{DataContract("RUZ.WebService"), "PaginacaoOfProtocolosVQbIXuKl", {
    {"Itens", Kind::RecordArray, kOptional | kNillable, &WebService_Carga_Protocolos, nullptr, "Protocolos", DataContract("Dominio.ObjetosDeValor.WebService.Carga")},
    {"NumeroTotalDeRegistro", Kind::Int, kOptional},
}};
// Here the Protocolos items come from Embarcador.Documentos. Exchanging the pointer with the page
// above would still compile, since both objects have the same C++ type, but the items would be
// described by the wrong record.
QK_CONTRATO const RecordType PaginacaoOfProtocolosoGuvdyq5{DataContract("RUZ.WebService"), "PaginacaoOfProtocolosoGuvdyq5", {
    {"Itens", Kind::RecordArray, kOptional | kNillable, &Embarcador_Documentos_Protocolos, nullptr, "Protocolos", DataContract("Dominio.ObjetosDeValor.Embarcador.Documentos")},
    {"NumeroTotalDeRegistro", Kind::Int, kOptional},
}};
// Despite the Retorno in its name, the item is a record declared in tipos.h, not a reply wrapper
// made by Retorno().
QK_CONTRATO const RecordType PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H{DataContract("RUZ.WebService"), "PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H", {
    {"Itens", Kind::RecordArray, kOptional | kNillable, &RetornoAlteracaoPedido, nullptr, "RetornoAlteracaoPedido", DataContract("Dominio.ObjetosDeValor.WebService.Pedido")},
    {"NumeroTotalDeRegistro", Kind::Int, kOptional},
}};
QK_CONTRATO const RecordType PaginacaoOfTipoCargaEmbarcadorYCIsJlsP{DataContract("RUZ.WebService"), "PaginacaoOfTipoCargaEmbarcadorYCIsJlsP", {
    {"Itens", Kind::RecordArray, kOptional | kNillable, &TipoCargaEmbarcador, nullptr, "TipoCargaEmbarcador", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"NumeroTotalDeRegistro", Kind::Int, kOptional},
}};
QK_CONTRATO const RecordType PaginacaoOfTipoOperacaoYCIsJlsP{DataContract("RUZ.WebService"), "PaginacaoOfTipoOperacaoYCIsJlsP", {
    {"Itens", Kind::RecordArray, kOptional | kNillable, &TipoOperacao, nullptr, "TipoOperacao", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"NumeroTotalDeRegistro", Kind::Int, kOptional},
}};
// MDFe_ValePedagio has the same local name in another namespace; the item namespace given here
// belongs to the WebService.Carga record.
QK_CONTRATO const RecordType PaginacaoOfValePedagioVQbIXuKl{DataContract("RUZ.WebService"), "PaginacaoOfValePedagioVQbIXuKl", {
    {"Itens", Kind::RecordArray, kOptional | kNillable, &WebService_Carga_ValePedagio, nullptr, "ValePedagio", DataContract("Dominio.ObjetosDeValor.WebService.Carga")},
    {"NumeroTotalDeRegistro", Kind::Int, kOptional},
}};
// Plain ints have no record or enumeration to describe them, so both pointers are null and the
// item name is the simple type's own. The item namespace comes from NamespacesCarregados() instead
// of DataContract(), as it also does for the string array below.
QK_CONTRATO const RecordType PaginacaoOfint{DataContract("RUZ.WebService"), "PaginacaoOfint", {
    {"Itens", Kind::IntArray, kOptional | kNillable, nullptr, nullptr, "int", NamespacesCarregados().arrays},
    {"NumeroTotalDeRegistro", Kind::Int, kOptional},
}};
// A single record needs no item name or namespace, so the Member ends at the description pointer
// and the remaining fields are left to their defaults.
QK_CONTRATO const RecordType RetornoOfAgrupamentoCargaYCIsJlsP{DataContract("RUZ.WebService"), "RetornoOfAgrupamentoCargaYCIsJlsP", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &AgrupamentoCarga})};
// Here the array is the payload itself, with no page around it, so this reply has no
// NumeroTotalDeRegistro.
QK_CONTRATO const RecordType RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl{DataContract("RUZ.WebService"), "RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl", Retorno({"Objeto", Kind::RecordArray, kOptional | kNillable, &CargaAgrupadaAguardandoIntegracao, nullptr, "CargaAgrupadaAguardandoIntegracao", DataContract("Dominio.ObjetosDeValor.WebService.Carga")})};
// The items are the CargaCancelamento of the WebService.CargaCancelamento namespace.
// RetornoOfCargaCancelamentoVQbIXuKl answers with the one from WebService.Carga, so the two
// descriptions are not interchangeable.
QK_CONTRATO const RecordType RetornoOfArrayOfCargaCancelamentog6I2ue_Sm{DataContract("RUZ.WebService"), "RetornoOfArrayOfCargaCancelamentog6I2ue_Sm", Retorno({"Objeto", Kind::RecordArray, kOptional | kNillable, &WebService_CargaCancelamento_CargaCancelamento, nullptr, "CargaCancelamento", DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento")})};
QK_CONTRATO const RecordType RetornoOfArrayOfCargaIntegracaoVQbIXuKl{DataContract("RUZ.WebService"), "RetornoOfArrayOfCargaIntegracaoVQbIXuKl", Retorno({"Objeto", Kind::RecordArray, kOptional | kNillable, &CargaIntegracao, nullptr, "CargaIntegracao", DataContract("Dominio.ObjetosDeValor.WebService.Carga")})};
QK_CONTRATO const RecordType RetornoOfArrayOfCargaSituacaoVQbIXuKl{DataContract("RUZ.WebService"), "RetornoOfArrayOfCargaSituacaoVQbIXuKl", Retorno({"Objeto", Kind::RecordArray, kOptional | kNillable, &CargaSituacao, nullptr, "CargaSituacao", DataContract("Dominio.ObjetosDeValor.WebService.Carga")})};
QK_CONTRATO const RecordType RetornoOfArrayOfCargaVQbIXuKl{DataContract("RUZ.WebService"), "RetornoOfArrayOfCargaVQbIXuKl", Retorno({"Objeto", Kind::RecordArray, kOptional | kNillable, &WebService_Carga_Carga, nullptr, "Carga", DataContract("Dominio.ObjetosDeValor.WebService.Carga")})};
QK_CONTRATO const RecordType RetornoOfArrayOfDocumentacaooGuvdyq5{DataContract("RUZ.WebService"), "RetornoOfArrayOfDocumentacaooGuvdyq5", Retorno({"Objeto", Kind::RecordArray, kOptional | kNillable, &Documentacao, nullptr, "Documentacao", DataContract("Dominio.ObjetosDeValor.Embarcador.Documentos")})};
QK_CONTRATO const RecordType RetornoOfArrayOfEDINotfisYCIsJlsP{DataContract("RUZ.WebService"), "RetornoOfArrayOfEDINotfisYCIsJlsP", Retorno({"Objeto", Kind::RecordArray, kOptional | kNillable, &EDINotfis, nullptr, "EDINotfis", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")})};
QK_CONTRATO const RecordType RetornoOfArrayOfProtocolosVQbIXuKl{DataContract("RUZ.WebService"), "RetornoOfArrayOfProtocolosVQbIXuKl", Retorno({"Objeto", Kind::RecordArray, kOptional | kNillable, &WebService_Carga_Protocolos, nullptr, "Protocolos", DataContract("Dominio.ObjetosDeValor.WebService.Carga")})};
QK_CONTRATO const RecordType RetornoOfArrayOfRateioFreteProdutoknUzgH84{DataContract("RUZ.WebService"), "RetornoOfArrayOfRateioFreteProdutoknUzgH84", Retorno({"Objeto", Kind::RecordArray, kOptional | kNillable, &RateioFreteProduto, nullptr, "RateioFreteProduto", DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido")})};
// Strings follow the pattern of PaginacaoOfint: null description pointers, the simple type as item
// name and the shared arrays namespace.
QK_CONTRATO const RecordType RetornoOfArrayOfstringuHEDJ7Dj{DataContract("RUZ.WebService"), "RetornoOfArrayOfstringuHEDJ7Dj", Retorno({"Objeto", Kind::StringArray, kOptional | kNillable, nullptr, nullptr, "string", NamespacesCarregados().arrays})};
QK_CONTRATO const RecordType RetornoOfCargaCancelamentoVQbIXuKl{DataContract("RUZ.WebService"), "RetornoOfCargaCancelamentoVQbIXuKl", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &WebService_Carga_CargaCancelamento})};
QK_CONTRATO const RecordType RetornoOfCargaVQbIXuKl{DataContract("RUZ.WebService"), "RetornoOfCargaVQbIXuKl", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &WebService_Carga_Carga})};
// This wrapper and the one above both carry a record with the local name Carga, but this one
// points at the Resumo variant. Just the suffix in the contract name separates them.
QK_CONTRATO const RecordType RetornoOfCargapqvO6z3K{DataContract("RUZ.WebService"), "RetornoOfCargapqvO6z3K", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &WebService_Carga_Resumo_Carga})};
QK_CONTRATO const RecordType RetornoOfCarregamentoPreCargaYCIsJlsP{DataContract("RUZ.WebService"), "RetornoOfCarregamentoPreCargaYCIsJlsP", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &CarregamentoPreCarga})};
// The kind is Record and not RecordArray, because the payload is one page and the array lies
// inside it: Objeto leads to the page, its Itens to the Carregamento records.
QK_CONTRATO const RecordType RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU{DataContract("RUZ.WebService"), "RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &PaginacaoOfCarregamentoYCIsJlsP})};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU{DataContract("RUZ.WebService"), "RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &PaginacaoOfModeloVeicularYCIsJlsP})};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU{DataContract("RUZ.WebService"), "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &PaginacaoOfProtocolosVQbIXuKl})};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU{DataContract("RUZ.WebService"), "RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &PaginacaoOfProtocolosoGuvdyq5})};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU{DataContract("RUZ.WebService"), "RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H})};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfTipoCargaEmbarcadorYCIsJlsP51p1vPsU{DataContract("RUZ.WebService"), "RetornoOfPaginacaoOfTipoCargaEmbarcadorYCIsJlsP51p1vPsU", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &PaginacaoOfTipoCargaEmbarcadorYCIsJlsP})};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU{DataContract("RUZ.WebService"), "RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &PaginacaoOfTipoOperacaoYCIsJlsP})};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU{DataContract("RUZ.WebService"), "RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &PaginacaoOfValePedagioVQbIXuKl})};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfint51p1vPsU{DataContract("RUZ.WebService"), "RetornoOfPaginacaoOfint51p1vPsU", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &PaginacaoOfint})};
QK_CONTRATO const RecordType RetornoOfProtocolosVQbIXuKl{DataContract("RUZ.WebService"), "RetornoOfProtocolosVQbIXuKl", Retorno({"Objeto", Kind::Record, kOptional | kNillable, &WebService_Carga_Protocolos})};
QK_CONTRATO const RecordType RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX{DataContract("RUZ.WebService"), "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX", Retorno({"Objeto", Kind::Enum, kOptional, nullptr, &RetornoSolicitacaoCancelamento})};
QK_CONTRATO const RecordType RetornoOfboolean{DataContract("RUZ.WebService"), "RetornoOfboolean", Retorno({"Objeto", Kind::Boolean, kOptional})};
QK_CONTRATO const RecordType RetornoOfint{DataContract("RUZ.WebService"), "RetornoOfint", Retorno({"Objeto", Kind::Int, kOptional})};
// A string is a reference type in .NET and can be null, which is why this simple payload is
// nillable while the boolean and int above are not.
QK_CONTRATO const RecordType RetornoOfstring{DataContract("RUZ.WebService"), "RetornoOfstring", Retorno({"Objeto", Kind::String, kOptional | kNillable})};

namespace {

// A definition that is not added here still links and can be used by name, but is missing from
// what Retornos() returns. The table holds addresses only, so it stays small and doesn't copy any
// member lists.
const RecordType* const kRetornos[] = {
    &PaginacaoOfCarregamentoYCIsJlsP, &PaginacaoOfModeloVeicularYCIsJlsP, &PaginacaoOfProtocolosVQbIXuKl,
    &PaginacaoOfProtocolosoGuvdyq5, &PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H, &PaginacaoOfTipoCargaEmbarcadorYCIsJlsP,
    &PaginacaoOfTipoOperacaoYCIsJlsP, &PaginacaoOfValePedagioVQbIXuKl, &PaginacaoOfint,
    &RetornoOfAgrupamentoCargaYCIsJlsP, &RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl,
    &RetornoOfArrayOfCargaCancelamentog6I2ue_Sm, &RetornoOfArrayOfCargaIntegracaoVQbIXuKl,
    &RetornoOfArrayOfCargaSituacaoVQbIXuKl, &RetornoOfArrayOfCargaVQbIXuKl, &RetornoOfArrayOfDocumentacaooGuvdyq5,
    &RetornoOfArrayOfEDINotfisYCIsJlsP, &RetornoOfArrayOfProtocolosVQbIXuKl, &RetornoOfArrayOfRateioFreteProdutoknUzgH84,
    &RetornoOfArrayOfstringuHEDJ7Dj, &RetornoOfCargaCancelamentoVQbIXuKl, &RetornoOfCargaVQbIXuKl,
    &RetornoOfCargapqvO6z3K, &RetornoOfCarregamentoPreCargaYCIsJlsP, &RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU,
    &RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU, &RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU,
    &RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU, &RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU,
    &RetornoOfPaginacaoOfTipoCargaEmbarcadorYCIsJlsP51p1vPsU, &RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU,
    &RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU, &RetornoOfPaginacaoOfint51p1vPsU, &RetornoOfProtocolosVQbIXuKl,
    &RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX, &RetornoOfboolean, &RetornoOfint, &RetornoOfstring,
};

} // namespace

// The span views the static table above, so it stays valid for the life of the program and the
// caller has nothing to free.
std::span<const RecordType* const> Retornos() { return kRetornos; }

} // namespace qk::services::cargo
