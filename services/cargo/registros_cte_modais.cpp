/*
 * Builds the constant tables that describe the CTe transport-mode records for SOAP data contracts.
 * A RecordType gives a contract namespace, an element name and field rows; a row holds a name, a
 * Kind and presence flags. Record arrays add a pointer to the item table plus the item name and
 * namespace, while enum rows leave the record slot null and point to an enumeration in the next
 * one. These pointers link parent to child, for example container to document. Only addresses are
 * taken, so a table may refer to one defined further down.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// Rows follow the ordinal spelling of their names, the default member order of data contracts, so
// the passage ports run Cinco, Dois, Quatro, Tres, Um. A new PortoPassagemSeis would go between
// Quatro and Tres. Each port appears twice, as an Int and as a CodigoDocumentacao string. The
// strings may be absent or explicitly nil; the Int, Boolean and Enum rows carry only kOptional, so
// they may be left out but have no nil form.
QK_CONTRATO const RecordType InformacaoModal{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "InformacaoModal", {
    {"CodigoDocumentacaoPortoDestino", Kind::String, kOptional | kNillable},
    {"CodigoDocumentacaoPortoOrigem", Kind::String, kOptional | kNillable},
    {"CodigoDocumentacaoPortoPassagemCinco", Kind::String, kOptional | kNillable},
    {"CodigoDocumentacaoPortoPassagemDois", Kind::String, kOptional | kNillable},
    {"CodigoDocumentacaoPortoPassagemQuatro", Kind::String, kOptional | kNillable},
    {"CodigoDocumentacaoPortoPassagemTres", Kind::String, kOptional | kNillable},
    {"CodigoDocumentacaoPortoPassagemUm", Kind::String, kOptional | kNillable},
    {"CodigoDocumentacaoTerminalDestino", Kind::String, kOptional | kNillable},
    {"CodigoDocumentacaoTerminalOrigem", Kind::String, kOptional | kNillable},
    {"DescricaoCarrier", Kind::String, kOptional | kNillable},
    {"DescricaoViagem", Kind::String, kOptional | kNillable},
    {"NumeroBooking", Kind::String, kOptional | kNillable},
    {"NumeroControle", Kind::String, kOptional | kNillable},
    {"OcorreuSinistroAvaria", Kind::Boolean, kOptional},
    {"PortoDestino", Kind::Int, kOptional},
    {"PortoOrigem", Kind::Int, kOptional},
    {"PortoPassagemCinco", Kind::Int, kOptional},
    {"PortoPassagemDois", Kind::Int, kOptional},
    {"PortoPassagemQuatro", Kind::Int, kOptional},
    {"PortoPassagemTres", Kind::Int, kOptional},
    {"PortoPassagemUm", Kind::Int, kOptional},
    {"TerminalDestino", Kind::Int, kOptional},
    {"TerminalOrigem", Kind::Int, kOptional},
    {"TipoPropostaFeeder", Kind::Enum, kOptional, nullptr, &TipoPropostaFeeder},
    {"Viagem", Kind::Int, kOptional}}};
// DataPrevistaEntrega lacks kNillable, so an unknown delivery date has to be expressed by omitting
// the element, whereas the two Long numbers and ValorTarifa can also be sent as nil.
QK_CONTRATO const RecordType ModalAereo{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAereo", {
    {"ClasseTarifa", Kind::String, kOptional | kNillable},
    {"CodigoTarifa", Kind::String, kOptional | kNillable},
    {"DataPrevistaEntrega", Kind::DateTime, kOptional},
    {"Dimensao", Kind::String, kOptional | kNillable},
    {"Manuseios", Kind::RecordArray, kOptional | kNillable, &ModalAereoManuseio, nullptr, "ModalAereoManuseio", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"NumeroMinuta", Kind::Long, kOptional | kNillable},
    {"NumeroOperacionalConhecimentoAereo", Kind::Long, kOptional | kNillable},
    {"ValorTarifa", Kind::Decimal, kOptional | kNillable}}};
// Wraps a single enum value, so Manuseios is a list of records and not a bare list of enum values:
// three handling codes take three ModalAereoManuseio items.
QK_CONTRATO const RecordType ModalAereoManuseio{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAereoManuseio", {
    {"InformacaoManuseio", Kind::Enum, kOptional, nullptr, &InformacaoManuseio}}};
// Navio has no nil form, unlike the two Afrmm amounts, so an unknown ship is shown by leaving the
// element out.
QK_CONTRATO const RecordType ModalAquaviario{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAquaviario", {
    {"Balsas", Kind::RecordArray, kOptional | kNillable, &ModalAquaviarioBalsa, nullptr, "ModalAquaviarioBalsa", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"Direcao", Kind::String, kOptional | kNillable},
    {"Navio", Kind::Int, kOptional},
    {"NumeroViagem", Kind::String, kOptional | kNillable},
    {"ValorAdicionalAfrmm", Kind::Decimal, kOptional | kNillable},
    {"ValorPrestacaoAfrmm", Kind::Decimal, kOptional | kNillable}}};
// An item of Balsas is a ModalAquaviarioBalsa element with a Balsa child inside it; the text does
// not sit directly in the list.
QK_CONTRATO const RecordType ModalAquaviarioBalsa{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAquaviarioBalsa", {
    {"Balsa", Kind::String, kOptional | kNillable}}};
// ModalAquaviario does not point here, since its only array is Balsas. The NumeroContainer row is
// what sets this table apart from ModalMultimodalContainer, so the two cannot stand in for each
// other.
QK_CONTRATO const RecordType ModalAquaviarioContainer{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAquaviarioContainer", {
    {"Container", Kind::Int, kOptional},
    {"Documentos", Kind::RecordArray, kOptional | kNillable, &ModalAquaviarioContainerDocumento, nullptr, "ModalAquaviarioContainerDocumento", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"Lacre1", Kind::String, kOptional | kNillable},
    {"Lacre2", Kind::String, kOptional | kNillable},
    {"Lacre3", Kind::String, kOptional | kNillable},
    {"NumeroContainer", Kind::String, kOptional | kNillable}}};
// Carries the same five rows as ModalMultimodalContainerDocumento under a different element name,
// so a field change meant for both has to be made in both tables.
QK_CONTRATO const RecordType ModalAquaviarioContainerDocumento{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalAquaviarioContainerDocumento", {
    {"Chave", Kind::String, kOptional | kNillable},
    {"Numero", Kind::String, kOptional | kNillable},
    {"Serie", Kind::String, kOptional | kNillable},
    {"TipoDocumento", Kind::Enum, kOptional, nullptr, &TipoDocumentoCTe},
    {"UnidadeMedidaRateada", Kind::Decimal, kOptional}}};
QK_CONTRATO const RecordType ModalDutoviario{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalDutoviario", {
    {"DataFimPrestacaoServico", Kind::DateTime, kOptional | kNillable},
    {"DataInicioPrestacaoServico", Kind::DateTime, kOptional | kNillable},
    {"ValorTarifa", Kind::Decimal, kOptional | kNillable}}};
// FerroviaEmitente and ResponsavelFaturamento share the FerroviaResponsavel enumeration, so a
// change to its values affects both. These two can be nil, while TipoTrafego and ValorFrete can
// only be omitted.
QK_CONTRATO const RecordType ModalFerroviario{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalFerroviario", {
    {"ChaveCTeFerroviaOrigem", Kind::String, kOptional | kNillable},
    {"FerroviaEmitente", Kind::Enum, kOptional | kNillable, nullptr, &FerroviaResponsavel},
    {"Ferrovias", Kind::RecordArray, kOptional | kNillable, &ModalFerroviarioFerrovia, nullptr, "ModalFerroviarioFerrovia", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"NumeroFluxoFerroviario", Kind::String, kOptional | kNillable},
    {"ResponsavelFaturamento", Kind::Enum, kOptional | kNillable, nullptr, &FerroviaResponsavel},
    {"TipoTrafego", Kind::Enum, kOptional, nullptr, &TipoTrafego},
    {"ValorFrete", Kind::Decimal, kOptional}}};
// A double holds whole numbers exactly up to 2^53 (9,007,199,254,740,992), so a 14-digit Ferrovia
// keeps all its digits while a 17-digit one may not.
QK_CONTRATO const RecordType ModalFerroviarioFerrovia{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalFerroviarioFerrovia", {
    {"Ferrovia", Kind::Double, kOptional}}};
// IndicadorNegociavel uses the OpcaoSimNao enumeration instead of Boolean, and being nillable it
// can also carry an explicit "no value".
QK_CONTRATO const RecordType ModalMultimodal{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalMultimodal", {
    {"Containers", Kind::RecordArray, kOptional | kNillable, &ModalMultimodalContainer, nullptr, "ModalMultimodalContainer", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"IndicadorNegociavel", Kind::Enum, kOptional | kNillable, nullptr, &OpcaoSimNao},
    {"NumeroCOTM", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType ModalMultimodalContainer{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalMultimodalContainer", {
    {"Container", Kind::Int, kOptional},
    {"Documentos", Kind::RecordArray, kOptional | kNillable, &ModalMultimodalContainerDocumento, nullptr, "ModalMultimodalContainerDocumento", DataContract("Dominio.ObjetosDeValor.Embarcador.CTe")},
    {"Lacre1", Kind::String, kOptional | kNillable},
    {"Lacre2", Kind::String, kOptional | kNillable},
    {"Lacre3", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType ModalMultimodalContainerDocumento{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalMultimodalContainerDocumento", {
    {"Chave", Kind::String, kOptional | kNillable},
    {"Numero", Kind::String, kOptional | kNillable},
    {"Serie", Kind::String, kOptional | kNillable},
    {"TipoDocumento", Kind::Enum, kOptional, nullptr, &TipoDocumentoCTe},
    {"UnidadeMedidaRateada", Kind::Decimal, kOptional}}};
// DataEntrega is a String, unlike the DateTime rows of ModalAereo and ModalDutoviario, so the
// table fixes no date format. Motoristas and Veiculos take their items from two other contract
// namespaces; the item name and namespace must agree with the table pointed to, because the bare
// names Motorista and Veiculo are used by more than one contract.
QK_CONTRATO const RecordType ModalRodoviario{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ModalRodoviario", {
    {"CIOT", Kind::String, kOptional | kNillable},
    {"DataEntrega", Kind::String, kOptional | kNillable},
    {"Lotacao", Kind::Boolean, kOptional},
    {"Motoristas", Kind::RecordArray, kOptional | kNillable, &ObjetosDeValor_Motorista, nullptr, "Motorista", DataContract("Dominio.ObjetosDeValor")},
    {"RNTRC", Kind::String, kOptional | kNillable},
    {"Veiculos", Kind::RecordArray, kOptional | kNillable, &Embarcador_Frota_Veiculo, nullptr, "Veiculo", DataContract("Dominio.ObjetosDeValor.Embarcador.Frota")}}};

} // namespace qk::services::cargo
