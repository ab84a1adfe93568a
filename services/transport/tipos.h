#pragma once
// The record types, enumerations and reply wrappers that only the NF-e, CT-e
// and MDF-e port types of the transport-management service declare. The
// types they share with the cargo contract are the cargo contract's own
// (qk::services::cargo): one record type per XML type, whichever port type uses it.
// Names follow the cargo contract: the XML name, or, where one XML name lives
// in several namespaces, the namespace tail and the name with "_" for ".".
//
//   qk::soap::Record cce(qk::services::transport::CCe);
//   cce.Set("Status", int32_t{0});   // "EmDigitacao", written although the first value
#include "platform/soap/record.h"
#include "services/cargo/namespaces.h"

namespace qk::services::transport {

// NF-e: Dominio.ObjetosDeValor.Embarcador.Enumeradores
extern const qk::soap::EnumType StatusNfe;
extern const qk::soap::EnumType TipoNotaFiscalIntegrada;
// NF-e records
extern const qk::soap::RecordType DadosNotaFiscal;     // WebService.NFe
extern const qk::soap::RecordType NotaFiscalChave;     // Embarcador.NFe
extern const qk::soap::RecordType TokenNF;
extern const qk::soap::RecordType CanhotoNotaFiscal;
extern const qk::soap::RecordType CanhotoAvulso;
// NF-e pages and replies (RUZ.WebService)
extern const qk::soap::RecordType PaginacaoOfNotaFiscal6G1AQy_Sx;
extern const qk::soap::RecordType PaginacaoOfCanhoto6G1AQy_Sx;
extern const qk::soap::RecordType PaginacaoOfCanhotoAvulso6G1AQy_Sx;
extern const qk::soap::RecordType PaginacaoOfDadosNotaFiscalgj5B5PAD;
extern const qk::soap::RecordType RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU;
extern const qk::soap::RecordType RetornoOfCanhotoNotaFiscal6G1AQy_Sx;
extern const qk::soap::RecordType RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU;

// CT-e enumerations
extern const qk::soap::EnumType TipoCampoCCe;                 // Dominio.Enumeradores
extern const qk::soap::EnumType StatusCCe;
extern const qk::soap::EnumType IntegradoraAverbacao;
extern const qk::soap::EnumType SeguradoraAverbacao;          // Embarcador.Enumeradores
extern const qk::soap::EnumType SituacaoAverbacaoFechamento;
extern const qk::soap::EnumType ResponsavelSeguro;
extern const qk::soap::EnumType SituacaoFatura;
extern const qk::soap::EnumType StatusTitulo;
extern const qk::soap::EnumType SituacaoDocumento;
// CT-e document records
extern const qk::soap::RecordType CamposCCe;                  // WebService.CTe
extern const qk::soap::RecordType CampoCCe;
extern const qk::soap::RecordType CCe;
extern const qk::soap::RecordType WebService_CTe_CTeComplementar;
extern const qk::soap::RecordType Ocorrencia;                 // WebService.Ocorrencia
extern const qk::soap::RecordType WebService_Ocorrencia_Pedido;
extern const qk::soap::RecordType RequestAnulacaoGerencial;   // WebService.CTe
extern const qk::soap::RecordType DadosDoMercante;
extern const qk::soap::RecordType DadosCTes;
extern const qk::soap::RecordType TokenCte;                   // Embarcador.CTe
extern const qk::soap::RecordType CTeAverbacao;               // WebService.CTe
extern const qk::soap::RecordType DadosAverbacao;             // Embarcador.CTe
extern const qk::soap::RecordType ApoliceSeguro;
extern const qk::soap::RecordType Seguradora;
// CT-e billing records
extern const qk::soap::RecordType Faturas;                    // WebService.CTe
extern const qk::soap::RecordType FaturasCTe;
extern const qk::soap::RecordType CTeFatura;
extern const qk::soap::RecordType Titulo;
extern const qk::soap::RecordType RetornoIntegracaoPagamento; // Embarcador.Escrituracao
extern const qk::soap::RecordType SituacaoCTe;                // WebService.CTe
// CT-e replies and pages (RUZ.WebService)
extern const qk::soap::RecordType RetornoOfCTepIzbOyUQ;
extern const qk::soap::RecordType RetornoOfCTe_S2VakUsz;
extern const qk::soap::RecordType RetornoOfDocumentosCTepIzbOyUQ;
extern const qk::soap::RecordType RetornoOfFaturasCTepIzbOyUQ;
extern const qk::soap::RecordType RetornoOfArrayOfSituacaoCTepIzbOyUQ;
extern const qk::soap::RecordType RetornoOfArrayOfDadosAverbacao_S2VakUsz;
extern const qk::soap::RecordType RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfCTeComplementarpIzbOyUQ51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfCTeAverbacaopIzbOyUQ51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfCTeFaturapIzbOyUQ51p1vPsU;
extern const qk::soap::RecordType RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU;
extern const qk::soap::RecordType PaginacaoOfCTepIzbOyUQ;
extern const qk::soap::RecordType PaginacaoOfCTeComplementarpIzbOyUQ;
extern const qk::soap::RecordType PaginacaoOfCTeAverbacaopIzbOyUQ;
extern const qk::soap::RecordType PaginacaoOfCTeFaturapIzbOyUQ;
extern const qk::soap::RecordType PaginacaoOfTitulopIzbOyUQ;

// MDF-e
extern const qk::soap::EnumType TipoModalMDFe;                // Embarcador.Enumeradores
extern const qk::soap::RecordType CIOT;                       // MDFe
extern const qk::soap::RecordType MDFe;                       // WebService.MDFe
extern const qk::soap::RecordType MDFeManual;
extern const qk::soap::RecordType MDFeAquaviario;
extern const qk::soap::RecordType ProtocoloMDFeManual;
extern const qk::soap::RecordType PaginacaoOfMDFeUBGeyIFJ;    // RUZ.WebService
extern const qk::soap::RecordType RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU;
extern const qk::soap::RecordType RetornoOfMDFeUBGeyIFJ;
extern const qk::soap::RecordType RetornoOfProtocoloMDFeManualUBGeyIFJ;
extern const qk::soap::RecordType RetornoOfStatusMDFeCgwIm_SdB;

} // namespace qk::services::transport
