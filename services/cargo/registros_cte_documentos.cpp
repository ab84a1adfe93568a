/*
 * Describes the CT-e transport document and the records nested in it as constant field tables.
 * Embarcador_CTe_CTe is the root: it links parties, cargo, transport modes, freight and several
 * document lists through descriptor pointers, and most records below it exist to be one of those
 * links. Fields with the same name can have different kinds from record to record, so the kind
 * must be read from the table in question. Rows follow ordinal name order, and reference-like
 * kinds are nillable while numbers, dates and enums mostly are not.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// Case decides the order in several places: CTeSubstituicao precedes Chave because 'T' (0x54)
// sorts before 'h' (0x68), and ChaveCTEReferenciado precedes ChaveCTeComplementado because 'E'
// (0x45) sorts before 'e' (0x65). DataCancelamento may be nil but DataEmissao may not, and
// IndicadorIETomador is the one enum here that accepts nil. Each transport mode has its own
// optional record next to TipoModal, and the table does not force the filled record to agree with
// that enum. ValorFrete is a whole FreteValor record, not a decimal as in CargaDocumentos.
QK_CONTRATO const RecordType Embarcador_CTe_CTe{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "CTe", {
    {"CFOP", Kind::Int, kOptional},
    {"CTeAnulacao", Kind::Record, kOptional | kNillable, &CTeAnulacao},
    {"CTeComplementar", Kind::Record, kOptional | kNillable, &Embarcador_CTe_CTeComplementar},
    {"CTeSubstituicao", Kind::Record, kOptional | kNillable, &CTeSubstituicao},
    {"Chave", Kind::String, kOptional | kNillable},
    {"ChaveCTEReferenciado", Kind::String, kOptional | kNillable},
    {"ChaveCTeComplementado", Kind::String, kOptional | kNillable},
    {"Codigo", Kind::Int, kOptional},
    {"CodigoDuplicado", Kind::Int, kOptional},
    {"Containers", Kind::RecordArray, kOptional | kNillable, &ModalAquaviarioContainer, nullptr, "ModalAquaviarioContainer", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"DataCancelamento", Kind::DateTime, kOptional | kNillable},
    {"DataEmissao", Kind::DateTime, kOptional},
    {"Destinatario", Kind::Record, kOptional | kNillable, &Pessoa},
    {"DetalhesRetira", Kind::String, kOptional | kNillable},
    {"DocumentosAnteriores", Kind::RecordArray, kOptional | kNillable, &DocumentoAnterior, nullptr, "DocumentoAnterior", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"DocumentosAnterioresDePapel", Kind::RecordArray, kOptional | kNillable, &DocumentoAnteriorPapel, nullptr, "DocumentoAnteriorPapel", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"Duplicata", Kind::Record, kOptional | kNillable, &Duplicata},
    {"Emitente", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"Expedidor", Kind::Record, kOptional | kNillable, &Pessoa},
    {"IndicadorGlobalizado", Kind::Enum, kOptional, nullptr, &OpcaoSimNao},
    {"IndicadorIETomador", Kind::Enum, kOptional | kNillable, nullptr, &IndicadorIE},
    {"InformacaoAdicionalContribuinte", Kind::String, kOptional | kNillable},
    {"InformacaoAdicionalFisco", Kind::String, kOptional | kNillable},
    {"InformacaoCarga", Kind::Record, kOptional | kNillable, &InformacaoCarga},
    {"InformacaoModal", Kind::Record, kOptional | kNillable, &InformacaoModal},
    {"LocalidadeFimPrestacao", Kind::Record, kOptional | kNillable, &Localidade},
    {"LocalidadeInicioPrestacao", Kind::Record, kOptional | kNillable, &Localidade},
    {"MensagemRetornoSefaz", Kind::String, kOptional | kNillable},
    {"ModalAereo", Kind::Record, kOptional | kNillable, &ModalAereo},
    {"ModalAquaviario", Kind::Record, kOptional | kNillable, &ModalAquaviario},
    {"ModalDutoviario", Kind::Record, kOptional | kNillable, &ModalDutoviario},
    {"ModalFerroviario", Kind::Record, kOptional | kNillable, &ModalFerroviario},
    {"ModalMultimodal", Kind::Record, kOptional | kNillable, &ModalMultimodal},
    {"ModalRodoviario", Kind::Record, kOptional | kNillable, &ModalRodoviario},
    {"NFEs", Kind::RecordArray, kOptional | kNillable, &NFe, nullptr, "NFe", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"NaturezaOP", Kind::String, kOptional | kNillable},
    {"NotasFiscais", Kind::RecordArray, kOptional | kNillable, &Embarcador_CTe_NotaFiscal, nullptr, "NotaFiscal", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"Numero", Kind::Int, kOptional},
    {"NumeroPedido", Kind::String, kOptional | kNillable},
    {"NumeroRomaneio", Kind::String, kOptional | kNillable},
    {"NumeroViagem", Kind::String, kOptional | kNillable},
    {"ObservacoesContribuinte", Kind::RecordArray, kOptional | kNillable, &Embarcador_CTe_Observacao, nullptr, "Observacao", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"ObservacoesFisco", Kind::RecordArray, kOptional | kNillable, &Embarcador_CTe_Observacao, nullptr, "Observacao", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"ObservacoesGeral", Kind::Record, kOptional | kNillable, &Embarcador_CTe_Observacao},
    {"OutrosDocumentos", Kind::RecordArray, kOptional | kNillable, &OutroDocumento, nullptr, "OutroDocumento", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"PesoTotal", Kind::Decimal, kOptional},
    {"ProdutosPerigosos", Kind::RecordArray, kOptional | kNillable, &ProdutoPerigoso, nullptr, "ProdutoPerigoso", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"Protocolo", Kind::String, kOptional | kNillable},
    {"ProtocoloCancelamentoInutilizacao", Kind::String, kOptional | kNillable},
    {"QuantidadesCarga", Kind::RecordArray, kOptional | kNillable, &QuantidadeCarga, nullptr, "QuantidadeCarga", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"Recebedor", Kind::Record, kOptional | kNillable, &Pessoa},
    {"Remetente", Kind::Record, kOptional | kNillable, &Pessoa},
    {"Retira", Kind::Boolean, kOptional},
    {"Seguros", Kind::RecordArray, kOptional | kNillable, &Seguro, nullptr, "Seguro", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"Serie", Kind::String, kOptional | kNillable},
    {"SituacaoCTeSefaz", Kind::Enum, kOptional, nullptr, &SituacaoCTeSefaz},
    {"TipoAmbiente", Kind::Enum, kOptional, nullptr, &TipoAmbiente},
    {"TipoCTE", Kind::Enum, kOptional, nullptr, &TipoCTE},
    {"TipoImpressao", Kind::Enum, kOptional, nullptr, &TipoImpressao},
    {"TipoModal", Kind::Enum, kOptional, nullptr, &TipoModal},
    {"TipoPagamento", Kind::Enum, kOptional, nullptr, &TipoPagamento},
    {"TipoServico", Kind::Enum, kOptional, nullptr, &TipoServico},
    {"TipoTomador", Kind::Enum, kOptional, nullptr, &TipoTomador},
    {"Tomador", Kind::Record, kOptional | kNillable, &Pessoa},
    {"ValorFrete", Kind::Record, kOptional | kNillable, &FreteValor},
    {"Versao", Kind::String, kOptional | kNillable},
    {"Xml", Kind::String, kOptional | kNillable}}};
// DataAnulacao can be omitted but not nil, whereas the field of that name in EnvioCancelamentoCTe
// accepts nil; a nil date taken from there must be dropped here.
QK_CONTRATO const RecordType CTeAnulacao{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "CTeAnulacao", {
    {"ChaveCTeAnulado", Kind::String, kOptional | kNillable},
    {"DataAnulacao", Kind::DateTime, kOptional}}};
// Wraps a single key. The parent document also has its own ChaveCTeComplementado, and nothing in
// the tables keeps the two values equal.
QK_CONTRATO const RecordType Embarcador_CTe_CTeComplementar{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "CTeComplementar", {
    {"ChaveCTeComplementado", Kind::String, kOptional | kNillable}}};
// Emitente is a Double here, while the other records in this file that have this field link a full
// record. A number carries no leading zeros, so 00123 would arrive as 123, and a 64-bit double
// holds whole numbers exactly only up to 2^53, about 9.007e15. Numero is text, unlike the Int in
// the parent document. ContribuinteICMS shares its OpcaoSimNao values with the parent's
// IndicadorGlobalizado.
QK_CONTRATO const RecordType CTeSubstituicao{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "CTeSubstituicao", {
    {"Chave", Kind::String, kOptional | kNillable},
    {"ChaveCTeSubstituido", Kind::String, kOptional | kNillable},
    {"ContribuinteICMS", Kind::Enum, kOptional, nullptr, &OpcaoSimNao},
    {"DataEmissao", Kind::DateTime, kOptional},
    {"Emitente", Kind::Double, kOptional},
    {"ModeloDocumentoFiscal", Kind::Int, kOptional},
    {"Numero", Kind::String, kOptional | kNillable},
    {"Serie", Kind::String, kOptional | kNillable},
    {"Subserie", Kind::String, kOptional | kNillable},
    {"Tipo", Kind::Enum, kOptional, nullptr, &TipoDocumentoAnulacao},
    {"Valor", Kind::Decimal, kOptional}}};
// Refers to an earlier document by access key and issuer; compare the next record, which has no
// key field.
QK_CONTRATO const RecordType DocumentoAnterior{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "DocumentoAnterior", {
    {"ChaveAcesso", Kind::String, kOptional | kNillable},
    {"Emitente", Kind::Record, kOptional | kNillable, &Pessoa}}};
// Without an access key, the document is described by number, series, date and issuer. Its type is
// a string, so unlike the Tipo of OutroDocumento it isn't bound to an enum table.
QK_CONTRATO const RecordType DocumentoAnteriorPapel{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "DocumentoAnteriorPapel", {
    {"DataEmissao", Kind::DateTime, kOptional},
    {"Emitente", Kind::Record, kOptional | kNillable, &Pessoa},
    {"Numero", Kind::String, kOptional | kNillable},
    {"Serie", Kind::String, kOptional | kNillable},
    {"TipoDocumentoTransportaAnteriorPapel", Kind::String, kOptional | kNillable}}};
// The parent links this as a single Record, not an array, so a document carries at most one
// instalment despite the Parcela number.
QK_CONTRATO const RecordType Duplicata{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "Duplicata", {
    {"DataDuplicata", Kind::DateTime, kOptional},
    {"Parcela", Kind::Int, kOptional},
    {"ValorDuplicata", Kind::Decimal, kOptional}}};
// Container is one text value here, separate from the parent's Containers list of
// ModalAquaviarioContainer items. DataEntregaContainer lacks kNillable, so cargo without such a
// date must omit the element instead of sending nil. ValorCargaAverbacao and ValorTotalCarga are
// independent decimals, and no rule here derives one from the other.
QK_CONTRATO const RecordType InformacaoCarga{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "InformacaoCarga", {
    {"CaracteristicaServico", Kind::String, kOptional | kNillable},
    {"CaracteristicaTransporte", Kind::String, kOptional | kNillable},
    {"Container", Kind::String, kOptional | kNillable},
    {"DataEntregaContainer", Kind::DateTime, kOptional},
    {"NumeroLacreContainer", Kind::String, kOptional | kNillable},
    {"OutrasCaracteristicas", Kind::String, kOptional | kNillable},
    {"ProdutoPredominante", Kind::String, kOptional | kNillable},
    {"ValorCargaAverbacao", Kind::Decimal, kOptional},
    {"ValorTotalCarga", Kind::Decimal, kOptional}}};
// CFOP is a string although the parent document declares it as an Int, and Numero is an Int
// although Embarcador_CTe_NotaFiscal and OutroDocumento declare it as a string. Copying between
// these records therefore needs conversion, and text such as 0012 becomes 12 as a number.
// PINSuframa comes before Peso because 'I' (0x49) sorts before 'e' (0x65).
QK_CONTRATO const RecordType NFe{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "NFe", {
    {"CFOP", Kind::String, kOptional | kNillable},
    {"Chave", Kind::String, kOptional | kNillable},
    {"DataEmissao", Kind::DateTime, kOptional},
    {"NCMPredominante", Kind::String, kOptional | kNillable},
    {"Numero", Kind::Int, kOptional},
    {"NumeroControleCliente", Kind::String, kOptional | kNillable},
    {"NumeroPedido", Kind::String, kOptional | kNillable},
    {"NumeroReferenciaEDI", Kind::String, kOptional | kNillable},
    {"NumeroRomaneio", Kind::String, kOptional | kNillable},
    {"PINSuframa", Kind::String, kOptional | kNillable},
    {"Peso", Kind::Decimal, kOptional},
    {"PesoCubado", Kind::Decimal, kOptional},
    {"Protocolo", Kind::String, kOptional | kNillable},
    {"Transportador", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"Valor", Kind::Decimal, kOptional},
    {"Volumes", Kind::Decimal, kOptional}}};
// Has no access key field, unlike NFe, and carries tax bases, tax amounts and an invoice model
// instead. The long identifier separates it from Embarcador_NFe_NotaFiscal, which uses the same
// wire name in another namespace. BaseCalculoICMS precedes BaseCalculoICMSST because a name that
// is a prefix of another sorts first.
QK_CONTRATO const RecordType Embarcador_CTe_NotaFiscal{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "NotaFiscal", {
    {"BaseCalculoICMS", Kind::Decimal, kOptional},
    {"BaseCalculoICMSST", Kind::Decimal, kOptional},
    {"CFOP", Kind::String, kOptional | kNillable},
    {"DataEmissao", Kind::DateTime, kOptional},
    {"ModeloNotaFiscal", Kind::Enum, kOptional, nullptr, &ModeloNotaFiscal},
    {"NCMPredominante", Kind::String, kOptional | kNillable},
    {"Numero", Kind::String, kOptional | kNillable},
    {"NumeroControleCliente", Kind::String, kOptional | kNillable},
    {"NumeroReferenciaEDI", Kind::String, kOptional | kNillable},
    {"PIN", Kind::String, kOptional | kNillable},
    {"PINSuframa", Kind::String, kOptional | kNillable},
    {"Peso", Kind::Decimal, kOptional},
    {"Serie", Kind::String, kOptional | kNillable},
    {"Valor", Kind::Decimal, kOptional},
    {"ValorICMS", Kind::Decimal, kOptional},
    {"ValorICMSST", Kind::Decimal, kOptional},
    {"ValorProdutos", Kind::Decimal, kOptional}}};
// Used in two shapes by the parent: as the item of the ObservacoesContribuinte and
// ObservacoesFisco arrays, and as one record in ObservacoesGeral, which is not a list despite its
// plural name.
QK_CONTRATO const RecordType Embarcador_CTe_Observacao{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "Observacao", {
    {"Campo", Kind::String, kOptional | kNillable},
    {"Texto", Kind::String, kOptional | kNillable}}};
// Covers documents that fit neither NFe nor NotaFiscal, with the kind given by the Tipo enum and a
// free-text Descricao beside it. Like NotaFiscal, it keeps Numero as text.
QK_CONTRATO const RecordType OutroDocumento{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "OutroDocumento", {
    {"CFOP", Kind::String, kOptional | kNillable},
    {"DataEmissao", Kind::DateTime, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"NCMPredominante", Kind::String, kOptional | kNillable},
    {"Numero", Kind::String, kOptional | kNillable},
    {"NumeroControleCliente", Kind::String, kOptional | kNillable},
    {"NumeroReferenciaEDI", Kind::String, kOptional | kNillable},
    {"PINSuframa", Kind::String, kOptional | kNillable},
    {"Peso", Kind::Decimal, kOptional},
    {"Tipo", Kind::Enum, kOptional, nullptr, &TipoOutroDocumento},
    {"Valor", Kind::Decimal, kOptional}}};
// QuantidadeTotal and UnidadeDeMedida accept nil, which decimals and enums elsewhere in this file
// do not, apart from the parent's IndicadorIETomador. Readers must therefore tell nil from zero
// for the total. Quantidade and Volumes are strings, so arithmetic on them needs parsing first,
// whereas the Volumes of NFe is a decimal.
QK_CONTRATO const RecordType ProdutoPerigoso{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ProdutoPerigoso", {
    {"ClasseRisco", Kind::String, kOptional | kNillable},
    {"Grupo", Kind::String, kOptional | kNillable},
    {"NomeApropriado", Kind::String, kOptional | kNillable},
    {"NumeroONU", Kind::Int, kOptional},
    {"PontoFulgor", Kind::String, kOptional | kNillable},
    {"Quantidade", Kind::String, kOptional | kNillable},
    {"QuantidadeTotal", Kind::Decimal, kOptional | kNillable},
    {"UnidadeDeMedida", Kind::Enum, kOptional | kNillable, nullptr, &UnidadeDeMedidaCTeAereo},
    {"Volumes", Kind::String, kOptional | kNillable}}};
// The unit can be given twice, as the enum Unidade and as the record UnidadeMedida, besides the
// free text in Medida. No rule here makes them agree, so code that sets one should not assume the
// others follow.
QK_CONTRATO const RecordType QuantidadeCarga{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "QuantidadeCarga", {
    {"Medida", Kind::String, kOptional | kNillable},
    {"Quantidade", Kind::Decimal, kOptional},
    {"Unidade", Kind::Enum, kOptional, nullptr, &Dominio_Enumeradores_UnidadeMedida},
    {"UnidadeMedida", Kind::Record, kOptional | kNillable, &Embarcador_CTe_UnidadeMedida}}};
// ResponsavelSeguro takes its values from the TipoSeguro descriptor, whose name differs from the
// field's. The parent holds these records in an array, so one document can list several policies.
QK_CONTRATO const RecordType Seguro{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "Seguro", {
    {"Apolice", Kind::String, kOptional | kNillable},
    {"Averbacao", Kind::String, kOptional | kNillable},
    {"CNPJSeguradora", Kind::String, kOptional | kNillable},
    {"ResponsavelSeguro", Kind::Enum, kOptional, nullptr, &TipoSeguro},
    {"Seguradora", Kind::String, kOptional | kNillable},
    {"Valor", Kind::Decimal, kOptional}}};
// The prefix keeps this code-and-description record apart from the enum descriptor
// Dominio_Enumeradores_UnidadeMedida; QuantidadeCarga links both, one in the record slot and one
// in the enum slot.
QK_CONTRATO const RecordType Embarcador_CTe_UnidadeMedida{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "UnidadeMedida", {
    {"Codigo", Kind::Int, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable}}};

} // namespace qk::services::cargo
