/*
 * Gives other code the reply descriptions in two ways: by name, for reading one known reply, and
 * through Retornos(), for walking the whole set. The objects are only declared here and are
 * defined in retornos.cpp, where each paged reply points at its page. A new wrapper needs a
 * declaration here, a definition, and an entry in the table behind Retornos().
 */
#pragma once
// The reply and page wrappers of the cargo service: each operation answers
// with one RetornoOf… record (Status, CodigoMensagem, Mensagem, DataRetorno
// and the payload Objeto); a paged query's Objeto is a PaginacaoOf… record
// (the page's Itens and NumeroTotalDeRegistro). The names, suffixes included,
// are the contract's.
//
//   auto* page = reply->Child("Objeto");   // RetornoOfPaginacaoOfint51p1vPsU → PaginacaoOfint
//   page->IntValue("NumeroTotalDeRegistro");
#include <span>

#include "platform/soap/record.h"
#include "services/cargo/namespaces.h"

namespace qk::services::cargo {

// Page wrappers
extern const qk::soap::RecordType PaginacaoOfCarregamentoYCIsJlsP;
extern const qk::soap::RecordType PaginacaoOfModeloVeicularYCIsJlsP;
extern const qk::soap::RecordType PaginacaoOfProtocolosVQbIXuKl;
// Its items are also called Protocolos, but they come from Embarcador.Documentos and not from
// WebService.Carga as in the page above.
extern const qk::soap::RecordType PaginacaoOfProtocolosoGuvdyq5;
extern const qk::soap::RecordType PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H;
extern const qk::soap::RecordType PaginacaoOfTipoCargaEmbarcadorYCIsJlsP;
extern const qk::soap::RecordType PaginacaoOfTipoOperacaoYCIsJlsP;
extern const qk::soap::RecordType PaginacaoOfValePedagioVQbIXuKl;
// Itens is an array of plain ints here, so its elements have no record description to follow.
extern const qk::soap::RecordType PaginacaoOfint;

// Reply wrappers
extern const qk::soap::RecordType RetornoOfAgrupamentoCargaYCIsJlsP;
extern const qk::soap::RecordType RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl;
extern const qk::soap::RecordType RetornoOfArrayOfCargaCancelamentog6I2ue_Sm;
extern const qk::soap::RecordType RetornoOfArrayOfCargaIntegracaoVQbIXuKl;
extern const qk::soap::RecordType RetornoOfArrayOfCargaSituacaoVQbIXuKl;
extern const qk::soap::RecordType RetornoOfArrayOfCargaVQbIXuKl;
extern const qk::soap::RecordType RetornoOfArrayOfDocumentacaooGuvdyq5;
extern const qk::soap::RecordType RetornoOfArrayOfEDINotfisYCIsJlsP;
extern const qk::soap::RecordType RetornoOfArrayOfProtocolosVQbIXuKl;
extern const qk::soap::RecordType RetornoOfArrayOfRateioFreteProdutoknUzgH84;
// The payload is an array of strings directly under Objeto, with no page and no total count.
extern const qk::soap::RecordType RetornoOfArrayOfstringuHEDJ7Dj;
extern const qk::soap::RecordType RetornoOfCargaCancelamentoVQbIXuKl;
extern const qk::soap::RecordType RetornoOfCargaVQbIXuKl;
// Objeto is the Carga record of the Resumo namespace, not the fuller-named twin behind
// RetornoOfCargaVQbIXuKl.
extern const qk::soap::RecordType RetornoOfCargapqvO6z3K;
extern const qk::soap::RecordType RetornoOfCarregamentoPreCargaYCIsJlsP;
// Reading it takes two steps: Objeto gives the page, then the page gives Itens and the total.
// Objeto is optional and nillable, so a reply may arrive without a page.
extern const qk::soap::RecordType RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfTipoCargaEmbarcadorYCIsJlsP51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfint51p1vPsU;
extern const qk::soap::RecordType RetornoOfProtocolosVQbIXuKl;
// Objeto is an enumeration value here, so there is no child record to open.
extern const qk::soap::RecordType RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX;
extern const qk::soap::RecordType RetornoOfboolean;
extern const qk::soap::RecordType RetornoOfint;
extern const qk::soap::RecordType RetornoOfstring;

// The 38 wrappers, pages first.
std::span<const qk::soap::RecordType* const> Retornos();

} // namespace qk::services::cargo
