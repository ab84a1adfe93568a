// The CT-e document records that only the CT-e port type ICTe declares:
// correction letters, complementary CT-e, annulment, merchant-marine data,
// previous CT-e and insurance endorsements.
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"
#include "services/transport/construcao.h"
#include "services/transport/tipos.h"

namespace qk::services::transport {

using namespace construcao;
using qk::services::cargo::DataContract;
using qk::soap::EnumType;

// Values travel by name, as the data contract format writes enumerations, so each string must keep
// the contract's exact spelling. Enumerations stand above the records here that use them; this one
// types CampoCCe's TipoCampo.
QK_CONTRATO const EnumType TipoCampoCCe{DataContract("Dominio.Enumeradores"), "TipoCampoCCe",
    {"Texto", "Inteiro", "Decimal", "Selecao", "Data"}};
QK_CONTRATO const EnumType StatusCCe{DataContract("Dominio.Enumeradores"), "StatusCCe",
    {"EmDigitacao", "Pendente", "Enviado", "Autorizado", "Rejeicao"}};
// Close to SeguradoraAverbacao below but not interchangeable: the CLR namespaces differ, and the
// third value is Quorum here and Bradesco there. DadosAverbacao uses this one for its member named
// SeguradoraAverbacao, while ApoliceSeguro uses the other for a member of the same name.
QK_CONTRATO const EnumType IntegradoraAverbacao{DataContract("Dominio.Enumeradores"), "IntegradoraAverbacao",
    {"NaoDefinido", "ATM", "Quorum", "PortoSeguro", "ELT", "Senig"}};
QK_CONTRATO const EnumType SeguradoraAverbacao{DataContract("Dominio.ObjetosDeValor.Embarcador.Enumeradores"),
    "SeguradoraAverbacao", {"NaoDefinido", "ATM", "Bradesco", "PortoSeguro", "ELT", "Senig"}};
QK_CONTRATO const EnumType SituacaoAverbacaoFechamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Enumeradores"),
    "SituacaoAverbacaoFechamento", {"Todas", "EmAberto", "EmFechamento", "Finalizada"}};
QK_CONTRATO const EnumType ResponsavelSeguro{DataContract("Dominio.ObjetosDeValor.Embarcador.Enumeradores"),
    "ResponsavelSeguro", {"Transportador", "Embarcador"}};

// CampoCCe is defined after this record, and objects in one file are initialised from top to
// bottom, so only its address may be used here; reading its members at this point would find them
// not yet built. The same holds for Ocorrencia, WebService_Ocorrencia_Pedido, ApoliceSeguro and
// Seguradora where they are used above their definitions.
QK_CONTRATO const RecordType CamposCCe{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "CamposCCe", {
    Registros("CampoCCe", CampoCCe, "CampoCCe", "Dominio.ObjetosDeValor.WebService.CTe")}};
// Members follow the data contract serializer's default order, alphabetical by character code,
// which a reader on the other side relies on. A new member goes in its sorted place, not at the
// end.
QK_CONTRATO const RecordType CampoCCe{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "CampoCCe", {
    Texto("Descricao"), Texto("GrupoCampo"), Logico("IndicadorRepeticao"), Texto("NomeCampo"),
    Inteiro("NumeroItemAlterado"), Inteiro("QuantidadeCaracteres"), Inteiro("QuantidadeDecimais"),
    Inteiro("QuantidadeInteiros"), Enumeracao("TipoCampo", TipoCampoCCe), Texto("ValorAlterado")}};
QK_CONTRATO const RecordType CCe{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "CCe", {
    Registros("CampoCCe", CampoCCe, "CampoCCe", "Dominio.ObjetosDeValor.WebService.CTe"), Texto("ChaveCTe"),
    Inteiro("CodigoErroSefaz"), Inteiro("CodigoIntegrador"), DataHora("DataEmissao"), DataHora("DataRetornoSefaz"),
    Texto("Log"), Texto("MensagemRetornoSefaz"), Inteiro("NumeroSequencialEvento"), Texto("Protocolo"),
    Enumeracao("Status", StatusCCe)}};
// The C++ name carries a prefix to keep it distinct, but the XML name is the string
// CTeComplementar; renaming the variable leaves the message unchanged, editing the string does
// not.
QK_CONTRATO const RecordType WebService_CTe_CTeComplementar{DataContract("Dominio.ObjetosDeValor.WebService.CTe"),
    "CTeComplementar", {
    Registro("CTe", qk::services::cargo::WebService_CTe_CTe), Registro("Ocorrencia", Ocorrencia),
    Inteiro("ProtocoloCTeComplementado")}};
// Capitals sort before small letters, so CPFResponsavel precedes CodigoIntegracao: P comes before
// o.
QK_CONTRATO const RecordType Ocorrencia{DataContract("Dominio.ObjetosDeValor.WebService.Ocorrencia"), "Ocorrencia", {
    Texto("CPFResponsavel"), Texto("CodigoIntegracao"), Texto("Descricao"), Texto("NomeResponsavel"),
    Texto("NumeroCargaEmbarcador"), Inteiro("NumeroOcorrencia"),
    Registros("Pedidos", WebService_Ocorrencia_Pedido, "Pedido", "Dominio.ObjetosDeValor.WebService.Ocorrencia"),
    Inteiro("Protocolo"), Inteiro("ProtocoloCarga")}};
QK_CONTRATO const RecordType WebService_Ocorrencia_Pedido{DataContract("Dominio.ObjetosDeValor.WebService.Ocorrencia"),
    "Pedido", {Texto("NumeroEmbarcador"), Inteiro("Protocolo")}};
QK_CONTRATO const RecordType RequestAnulacaoGerencial{DataContract("Dominio.ObjetosDeValor.WebService.CTe"),
    "RequestAnulacaoGerencial", {Texto("ChaveCte"), Texto("Motivo"), Inteiro("ProtocoloCarga")}};
QK_CONTRATO const RecordType DadosDoMercante{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "DadosDoMercante", {
    Texto("ChaveCte"), Texto("NumeroCe"), Texto("NumeroManifesto"), Texto("NumeroManifestoTransbordo")}};
// The last two arguments of Registros describe the items, not this record: they are CTe elements
// from the Embarcador.CTe namespace, although DadosCTes itself belongs to WebService.CTe.
QK_CONTRATO const RecordType DadosCTes{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "DadosCTes", {
    Registros("ListaCte", qk::services::cargo::Embarcador_CTe_CTe, "CTe", "Dominio.ObjetosDeValor.Embarcador.CTe"),
    Inteiro("ProtocoloDaCarga")}};
QK_CONTRATO const RecordType TokenCte{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "TokenCte", {Texto("Token")}};
// Both XML documents are plain text members, so their markup travels escaped inside the string
// rather than as child elements.
QK_CONTRATO const RecordType CTeAverbacao{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "CTeAverbacao", {
    Texto("Chave"), Inteiro("Numero"), Texto("NumeroControle"), Inteiro("Protocolo"), Texto("XMLAverbacaoDefinitiva"),
    Texto("XMLAverbacaoProvisoria")}};
// Sorting by character code puts CTe before ChaveCTe, NummeroBooking after NumeroOS, and
// tentativasIntegracao last because of its small initial; correcting a spelling would change both
// the element name and possibly its place. Percentual alone among the Numero members passes
// kOpcNil, so it does not share the options of Adicional, Desconto and IOF.
QK_CONTRATO const RecordType DadosAverbacao{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "DadosAverbacao", {
    Numero("Adicional"), Registro("ApoliceSeguroAverbacao", ApoliceSeguro), Texto("Averbacao"),
    Registro("CTe", qk::services::cargo::Embarcador_CTe_CTe), Texto("ChaveCTe"), Texto("ChaveNFe"), Inteiro("CodigoIntegracao"),
    Texto("CodigoRetorno"), DataHora("DataRetorno"), Numero("Desconto"),
    Enumeracao("Forma", qk::services::cargo::FormaAverbacaoCTE), Numero("IOF"), Texto("MensagemRetorno"), Texto("NumeroCarga"),
    Texto("NumeroOS"), Texto("NummeroBooking"), Numero("Percentual", kOpcNil), Texto("Protocolo"),
    Enumeracao("SeguradoraAverbacao", IntegradoraAverbacao),
    Enumeracao("SituacaoFechamento", SituacaoAverbacaoFechamento),
    Enumeracao("Status", qk::services::cargo::StatusAverbacaoCTe), Enumeracao("Tipo", qk::services::cargo::TipoAverbacaoCTe),
    Inteiro("tentativasIntegracao")}};
// FimVigencia and InicioVigencia pass kOpc explicitly, while DataUltimoAlerta takes the helper's
// default, so the three dates should not be made uniform without checking the contract.
QK_CONTRATO const RecordType ApoliceSeguro{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "ApoliceSeguro", {
    DataHora("DataUltimoAlerta"), Registro("Empresa", qk::services::cargo::Embarcador_Pessoas_Empresa),
    DataHora("FimVigencia", kOpc), Registro("GrupoPessoa", qk::services::cargo::GrupoPessoa), DataHora("InicioVigencia", kOpc),
    Texto("NumeroApolice"), Texto("NumeroAverbacao"), Texto("Observacao"), Registro("Pessoa", qk::services::cargo::Pessoa),
    Enumeracao("Responsavel", ResponsavelSeguro), Registro("Seguradora", Seguradora),
    Enumeracao("SeguradoraAverbacao", SeguradoraAverbacao), Numero("ValorLimiteApolice")}};
// ClienteSeguradora reuses the cargo contract's Pessoa, as ApoliceSeguro does for its own Pessoa
// member, so a change to that record reaches both.
QK_CONTRATO const RecordType Seguradora{DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"), "Seguradora", {
    Registro("ClienteSeguradora", qk::services::cargo::Pessoa), Texto("Nome"), Texto("Observacao")}};

} // namespace qk::services::transport
