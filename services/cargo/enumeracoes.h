/*
 * Declares the enumeration descriptors as shared constants, so that operation parameters and the
 * registration code refer to one object per enumeration. icargas.cpp hands FormaAverbacaoCTE to an
 * Enum parameter, and registro.cpp registers enumerations by pointer, together with the namespace
 * and name each descriptor carries. The groups below follow those namespaces. Because a value is a
 * position, the order of names inside a descriptor is part of its meaning, and a position taken
 * from one enumeration says nothing in another.
 */
#pragma once
// The enumerations of the transport-management data contract. A record holds
// a value as its position in the list; the wire text is the value's name,
// exactly as the contract spells it (accents, odd capitals and misspellings
// included: "Poupança", "TAkePayCabotagem", "PendeciaDocumentos").
//
//   qk::services::cargo::TipoContaBanco.values[2]            // "Poupança"
//   qk::services::cargo::SituacaoCarga.Find("EmTransporte")  // 8
#include "platform/soap/record.h"
#include "services/cargo/namespaces.h"

namespace qk::services::cargo {

// Dominio.Enumeradores
extern const qk::soap::EnumType FormaAverbacaoCTE;
// extern matters here: a const object at namespace scope otherwise has internal linkage. The
// source file that defines a descriptor needs this declaration in sight, or an extern of its own;
// without either the definition stays private to that file and its users fail to link.
extern const qk::soap::EnumType OpcaoSimNao;
extern const qk::soap::EnumType StatusAverbacaoCTe;
extern const qk::soap::EnumType StatusMDFe;
extern const qk::soap::EnumType TipoAmbiente;
extern const qk::soap::EnumType TipoAverbacaoCTe;
// Capitals vary between identifiers and C++ tells them apart: CTE here and in FormaAverbacaoCTE,
// CTe in TipoAverbacaoCTe and TipoDocumentoCTe.
extern const qk::soap::EnumType TipoCTE;
extern const qk::soap::EnumType TipoCompraValePedagio;
extern const qk::soap::EnumType TipoDocumentoAnulacao;
extern const qk::soap::EnumType TipoDocumentoAverbacao;
extern const qk::soap::EnumType TipoDocumentoCTe;
extern const qk::soap::EnumType TipoImpressao;
extern const qk::soap::EnumType TipoPagamento;
extern const qk::soap::EnumType TipoPessoa;
extern const qk::soap::EnumType TipoPropostaFeeder;
extern const qk::soap::EnumType TipoProprietarioVeiculo;
extern const qk::soap::EnumType TipoRateioProdutos;
extern const qk::soap::EnumType TipoSeguro;
extern const qk::soap::EnumType TipoServico;
extern const qk::soap::EnumType TipoTomador;
// The identifier spells out its group's namespace, with underscores for the dots, where its
// neighbours use the bare name.
extern const qk::soap::EnumType Dominio_Enumeradores_UnidadeMedida;

// Dominio.ObjetosDeValor.Enumerador
extern const qk::soap::EnumType OrgaoEmissorRG;

// Dominio.ObjetosDeValor.Embarcador.Enumeradores
extern const qk::soap::EnumType AcondicionamentoCarga;
extern const qk::soap::EnumType ClassificacaoNFe;
extern const qk::soap::EnumType DiaSemana;
extern const qk::soap::EnumType DirecaoViagemMultimodal;
extern const qk::soap::EnumType Escolaridade;
extern const qk::soap::EnumType EstadoCivil;
extern const qk::soap::EnumType FerroviaResponsavel;
extern const qk::soap::EnumType FretePrepaid;
extern const qk::soap::EnumType IndicadorIE;
extern const qk::soap::EnumType IndicativoColetaEntrega;
extern const qk::soap::EnumType InformacaoManuseio;
extern const qk::soap::EnumType ModalPropostaMultimodal;
extern const qk::soap::EnumType ModalidadePagamentoFrete;
extern const qk::soap::EnumType ModeloNotaFiscal;
extern const qk::soap::EnumType ModoCompraValePedagioTarget;
extern const qk::soap::EnumType PagamentoMaritimo;
extern const qk::soap::EnumType ParametroRateioFormula;
extern const qk::soap::EnumType RegimeTributario;
extern const qk::soap::EnumType RetornoSolicitacaoCancelamento;
extern const qk::soap::EnumType SituacaoAlteracaoPedido;
extern const qk::soap::EnumType SituacaoCTeSefaz;
extern const qk::soap::EnumType SituacaoCancelamentoCarga;
extern const qk::soap::EnumType SituacaoCanhoto;
// EmTransporte is at position 8, so eight names precede it. Inserting one more ahead of it would
// move it to 9, and code that kept the number 8 would then select a different name; look positions
// up by name instead of writing them as numbers.
extern const qk::soap::EnumType SituacaoCarga;
extern const qk::soap::EnumType SituacaoDigitalizacaoCanhoto;
extern const qk::soap::EnumType SituacaoFilial;
extern const qk::soap::EnumType SituacaoNFeSefaz;
extern const qk::soap::EnumType SituacaoRetornoFreteRota;
extern const qk::soap::EnumType SituacaoTrackingDocumentacao;
extern const qk::soap::EnumType StatusEXP;
extern const qk::soap::EnumType StatusPedidoEmbarcador;
extern const qk::soap::EnumType TipoArea;
extern const qk::soap::EnumType TipoCalculoCargaFracionada;
extern const qk::soap::EnumType TipoCancelamentoCarga;
extern const qk::soap::EnumType TipoCanhoto;
extern const qk::soap::EnumType TipoCarroceria;
extern const qk::soap::EnumType TipoCobrancaMultimodal;
extern const qk::soap::EnumType TipoComercial;
extern const qk::soap::EnumType TipoComponenteFrete;
// Positions count from zero: values[2] is the third name. Its wire text keeps the cedilla, so the
// source encoding of the definition must preserve those bytes.
extern const qk::soap::EnumType TipoContaBanco;
extern const qk::soap::EnumType TipoDocumentoRetorno;
extern const qk::soap::EnumType TipoEmbarcacao;
extern const qk::soap::EnumType TipoEmissaoCTeDocumentos;
extern const qk::soap::EnumType TipoFavorecidoCIOT;
extern const qk::soap::EnumType TipoFilial;
extern const qk::soap::EnumType TipoIMO;
extern const qk::soap::EnumType TipoInclusaoPedagioBaseCalculoICMS;
extern const qk::soap::EnumType TipoIntegracao;
extern const qk::soap::EnumType TipoModal;
extern const qk::soap::EnumType TipoModeloVeicularCarga;
extern const qk::soap::EnumType TipoMotorista;
extern const qk::soap::EnumType TipoOperacaoNotaFiscal;
extern const qk::soap::EnumType TipoOutroDocumento;
extern const qk::soap::EnumType TipoPagamentoCIOT;
extern const qk::soap::EnumType TipoParentesco;
extern const qk::soap::EnumType TipoPedido;
extern const qk::soap::EnumType TipoProbe;
extern const qk::soap::EnumType TipoPropostaMultimodal;
extern const qk::soap::EnumType TipoPropriedadeContainer;
extern const qk::soap::EnumType TipoPropriedadeVeiculo;
extern const qk::soap::EnumType TipoRodado;
// Distinct from TipoServico above and TipoServicoMultimodal below; all three have the same C++
// type, so the compiler does not notice when one is passed for another.
extern const qk::soap::EnumType TipoServicoCarga;
extern const qk::soap::EnumType TipoServicoMultimodal;
extern const qk::soap::EnumType TipoTipoSubareaCliente;
extern const qk::soap::EnumType TipoTrackingDocumentacao;
extern const qk::soap::EnumType TipoTrafego;
extern const qk::soap::EnumType TipoUltimoPontoRoteirizacao;
extern const qk::soap::EnumType TipoVeiculo;
extern const qk::soap::EnumType UnidadeDeMedidaCTeAereo;
extern const qk::soap::EnumType UsoMaterial;
extern const qk::soap::EnumType Vazio;

} // namespace qk::services::cargo
