/*
 * Declares the shared record descriptions against which cargo messages are built and read. Each
 * message type is a constant object of one C++ type, not a class of its own, so the compiler can't
 * tell one description from another when they are mixed up. Code uses them by name: a Record is
 * constructed from one, and the reply and page wrappers in retornos.cpp keep the address of the
 * one that describes their payload or items. They all share a single C++ namespace, so identifiers
 * must be unique here even where the XML names are not.
 */
#pragma once
// The record types of the transport-management data contract, one per XML
// complex type, named as the contract's peers name them: the XML local name,
// or, where one local name lives in several namespaces, the namespace tail and
// the name with "_" for "." (Embarcador_Frota_Veiculo, WebService_Rest_Veiculo).
// Each family file (registros_<theme>.cpp) defines its types; catalogo.cpp
// lists them all with their namespace, and registro.cpp registers them.
//
//   qk::soap::Record pedido(qk::services::cargo::WebService_Carga_Pedido);
//   qk::services::cargo::WebService_Carga_Pedido.ns  // the data-contract namespace of Dominio.ObjetosDeValor.WebService.Carga
#include "platform/soap/record.h"
#include "services/cargo/namespaces.h"

namespace qk::services::cargo {

// Dominio.ObjetosDeValor
extern const qk::soap::RecordType Cliente;
// The prefix keeps this Empresa apart from Embarcador_Pessoas_Empresa. Localidade below has no
// twin in this header and goes without one.
extern const qk::soap::RecordType ObjetosDeValor_Empresa;
extern const qk::soap::RecordType ObjetosDeValor_Filial;
extern const qk::soap::RecordType Localidade;
// Motorista exists three times here: this one, Embarcador_Carga_Motorista and
// WebService_Rest_Motorista. Choose by the namespace the message uses, as the local name is the
// same in each.
extern const qk::soap::RecordType ObjetosDeValor_Motorista;

// Dominio.ObjetosDeValor.CTe
extern const qk::soap::RecordType CTe_Observacao;

// Dominio.ObjetosDeValor.Embarcador.CTe
extern const qk::soap::RecordType Embarcador_CTe_CTe;
extern const qk::soap::RecordType CTeAnulacao;
extern const qk::soap::RecordType Embarcador_CTe_CTeComplementar;
extern const qk::soap::RecordType CTeSubstituicao;
extern const qk::soap::RecordType DocumentoAnterior;
extern const qk::soap::RecordType DocumentoAnteriorPapel;
extern const qk::soap::RecordType Duplicata;
extern const qk::soap::RecordType InformacaoCarga;
extern const qk::soap::RecordType InformacaoModal;
extern const qk::soap::RecordType ModalAereo;
extern const qk::soap::RecordType ModalAereoManuseio;
extern const qk::soap::RecordType ModalAquaviario;
extern const qk::soap::RecordType ModalAquaviarioBalsa;
extern const qk::soap::RecordType ModalAquaviarioContainer;
extern const qk::soap::RecordType ModalAquaviarioContainerDocumento;
extern const qk::soap::RecordType ModalDutoviario;
extern const qk::soap::RecordType ModalFerroviario;
extern const qk::soap::RecordType ModalFerroviarioFerrovia;
extern const qk::soap::RecordType ModalMultimodal;
extern const qk::soap::RecordType ModalMultimodalContainer;
extern const qk::soap::RecordType ModalMultimodalContainerDocumento;
extern const qk::soap::RecordType ModalRodoviario;
extern const qk::soap::RecordType NFe;
// One of three NotaFiscal records, beside those of Embarcador.NFe and WebService.Carga.
extern const qk::soap::RecordType Embarcador_CTe_NotaFiscal;
// Shares its local name with CTe_Observacao, whose namespace is Dominio.ObjetosDeValor.CTe without
// the Embarcador step.
extern const qk::soap::RecordType Embarcador_CTe_Observacao;
extern const qk::soap::RecordType OutroDocumento;
extern const qk::soap::RecordType ProdutoPerigoso;
extern const qk::soap::RecordType QuantidadeCarga;
extern const qk::soap::RecordType Seguro;
extern const qk::soap::RecordType Embarcador_CTe_UnidadeMedida;

// Dominio.ObjetosDeValor.Embarcador.Carga
extern const qk::soap::RecordType AgrupamentoCarga;
extern const qk::soap::RecordType Anexo;
extern const qk::soap::RecordType Averbacao;
// A second BlocoCarregamento lives one namespace deeper, in MontagemCarga, so its identifier
// carries the longer tail.
extern const qk::soap::RecordType Embarcador_Carga_BlocoCarregamento;
extern const qk::soap::RecordType CargaPedidoProduto;
// Describes the items of PaginacaoOfCarregamentoYCIsJlsP. The EncaixeRetira namespace has its own
// Carregamento, which that page doesn't use.
extern const qk::soap::RecordType Embarcador_Carga_Carregamento;
// Reaches callers as the single-record payload of RetornoOfCarregamentoPreCargaYCIsJlsP.
extern const qk::soap::RecordType CarregamentoPreCarga;
extern const qk::soap::RecordType CentroCusto;
extern const qk::soap::RecordType Container;
extern const qk::soap::RecordType Distribuicao;
extern const qk::soap::RecordType DivisaoCapacidadeModeloVeicular;
extern const qk::soap::RecordType Doca;
// Returned as a bare array by RetornoOfArrayOfEDINotfisYCIsJlsP, without a page around it.
extern const qk::soap::RecordType EDINotfis;
extern const qk::soap::RecordType EmpresaResponsavel;
extern const qk::soap::RecordType FaixaTemperatura;
extern const qk::soap::RecordType FreteNegociado;
extern const qk::soap::RecordType FreteNegociadoAprovador;
extern const qk::soap::RecordType Funcionario;
// Paged replies list these through PaginacaoOfModeloVeicularYCIsJlsP. That wrapper repeats the
// local name and namespace as text, so a change of either has to be made in both places.
extern const qk::soap::RecordType ModeloVeicular;
extern const qk::soap::RecordType Embarcador_Carga_Motorista;
extern const qk::soap::RecordType MotoristaContato;
extern const qk::soap::RecordType Navio;
extern const qk::soap::RecordType Porto;
extern const qk::soap::RecordType PropostaComercial;
extern const qk::soap::RecordType Schedule;
extern const qk::soap::RecordType TerminalPorto;
// The item type of PaginacaoOfTipoCargaEmbarcadorYCIsJlsP, whose Itens points at this object.
extern const qk::soap::RecordType TipoCargaEmbarcador;
extern const qk::soap::RecordType TipoContainer;
extern const qk::soap::RecordType TipoDetalhe;
extern const qk::soap::RecordType TipoOperacao;
extern const qk::soap::RecordType Transbordo;
// The extra "De" makes this a different local name from that of Embarcador_CTe_UnidadeMedida, so
// the two don't clash and this one needs no prefix.
extern const qk::soap::RecordType UnidadeDeMedida;
extern const qk::soap::RecordType Viagem;

// Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga
extern const qk::soap::RecordType Embarcador_Carga_MontagemCarga_BlocoCarregamento;

// Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil
extern const qk::soap::RecordType Embarcador_ConfiguracaoContabil_CentroResultado;
extern const qk::soap::RecordType ContaContabil;

// Dominio.ObjetosDeValor.Embarcador.Documentos
extern const qk::soap::RecordType Documentacao;
// Not the same record as WebService_Carga_Protocolos. Each has its own page wrapper in
// retornos.cpp, and the item namespace there must match the record chosen.
extern const qk::soap::RecordType Embarcador_Documentos_Protocolos;

// Dominio.ObjetosDeValor.Embarcador.Filial
extern const qk::soap::RecordType Embarcador_Filial_Filial;

// Dominio.ObjetosDeValor.Embarcador.Financeiro
extern const qk::soap::RecordType Embarcador_Financeiro_CentroResultado;
extern const qk::soap::RecordType Justificativa;
extern const qk::soap::RecordType PlanoDeConta;

// Dominio.ObjetosDeValor.Embarcador.Frete
extern const qk::soap::RecordType Componente;
extern const qk::soap::RecordType ComponenteAdicional;
extern const qk::soap::RecordType FreteRota;
extern const qk::soap::RecordType FreteValor;

// Dominio.ObjetosDeValor.Embarcador.Frota
extern const qk::soap::RecordType Equipamento;
extern const qk::soap::RecordType Marca;
extern const qk::soap::RecordType Modelo;
extern const qk::soap::RecordType Proprietario;
extern const qk::soap::RecordType SegmentoVeiculo;
extern const qk::soap::RecordType TecnologiaRastreador;
extern const qk::soap::RecordType TipoComunicacaoRastreador;
// WebService_Rest_Veiculo is the other Veiculo. The middle part of each identifier, Frota or Rest,
// shows which namespace it belongs to.
extern const qk::soap::RecordType Embarcador_Frota_Veiculo;

// Dominio.ObjetosDeValor.Embarcador.ICMS
extern const qk::soap::RecordType ICMS;

// Dominio.ObjetosDeValor.Embarcador.ISS
extern const qk::soap::RecordType ISS;

// Dominio.ObjetosDeValor.Embarcador.Localidade
extern const qk::soap::RecordType Endereco;
extern const qk::soap::RecordType EnderecoDadosComplementares;
extern const qk::soap::RecordType Pais;
extern const qk::soap::RecordType Regiao;

// Dominio.ObjetosDeValor.Embarcador.Logistica
extern const qk::soap::RecordType Fronteira;
extern const qk::soap::RecordType SubareaCliente;

// Dominio.ObjetosDeValor.Embarcador.NFe
extern const qk::soap::RecordType Canhoto;
extern const qk::soap::RecordType Lote;
// Differs from Embarcador_CTe_NotaFiscal just in the namespace part, which makes the two easy to
// mix up, and passing the wrong one still compiles.
extern const qk::soap::RecordType Embarcador_NFe_NotaFiscal;
extern const qk::soap::RecordType NotaFiscalContabilizacao;
extern const qk::soap::RecordType Volume;

// Dominio.ObjetosDeValor.Embarcador.Pedido
extern const qk::soap::RecordType BlocosPedidosCarregamento;
extern const qk::soap::RecordType CanalEntrega;
extern const qk::soap::RecordType CanalVenda;
extern const qk::soap::RecordType Deposito;
extern const qk::soap::RecordType FinalidadeProduto;
extern const qk::soap::RecordType LinhaSeparacao;
extern const qk::soap::RecordType MarcaProduto;
// The prefix separates it from the Produto of the EncaixeRetira namespace.
extern const qk::soap::RecordType Embarcador_Pedido_Produto;
extern const qk::soap::RecordType ProdutoDivisaoCapacidade;
// Comes back as an array straight under Objeto in RetornoOfArrayOfRateioFreteProdutoknUzgH84.
extern const qk::soap::RecordType RateioFreteProduto;
extern const qk::soap::RecordType RateioFreteProdutoComponentes;
extern const qk::soap::RecordType TipoEmbalagem;

// Dominio.ObjetosDeValor.Embarcador.Pessoas
extern const qk::soap::RecordType Banco;
extern const qk::soap::RecordType Certificado;
extern const qk::soap::RecordType DadosBancarios;
extern const qk::soap::RecordType Embarcador_Pessoas_Empresa;
extern const qk::soap::RecordType GrupoPessoa;
extern const qk::soap::RecordType Pessoa;

// Dominio.ObjetosDeValor.Embarcador.Produtos
extern const qk::soap::RecordType EnderecoProduto;

// Dominio.ObjetosDeValor.Embarcador.Usuarios
extern const qk::soap::RecordType PerfilAcesso;

// Dominio.ObjetosDeValor.MDFe
extern const qk::soap::RecordType MDFe_ValePedagio;

// Dominio.ObjetosDeValor.WebService
extern const qk::soap::RecordType InformacoesAdicionais;
extern const qk::soap::RecordType MesoRegiao;
extern const qk::soap::RecordType TipoDT;
extern const qk::soap::RecordType TipoPercurso;
extern const qk::soap::RecordType UnidadeNegocio;

// Dominio.ObjetosDeValor.WebService.CTe
extern const qk::soap::RecordType WebService_CTe_CTe;
extern const qk::soap::RecordType CTeAnterior;
extern const qk::soap::RecordType CTeAnteriorNota;
extern const qk::soap::RecordType DocumentosCTe;

// Dominio.ObjetosDeValor.WebService.Carga
extern const qk::soap::RecordType AjusteDatasPedido;
extern const qk::soap::RecordType Booking;
extern const qk::soap::RecordType BookingContainer;
extern const qk::soap::RecordType BookingContainerDetails;
extern const qk::soap::RecordType BookingPortage;
extern const qk::soap::RecordType BookingPortageCargoDetails;
extern const qk::soap::RecordType BookingPortageFreight;
extern const qk::soap::RecordType BookingPortageRoutingInformation;
extern const qk::soap::RecordType BookingStatus;
extern const qk::soap::RecordType BookingStatusAir;
extern const qk::soap::RecordType BookingStatusMaritme;
// Used by two replies: as a single record in RetornoOfCargaVQbIXuKl and as the array item in
// RetornoOfArrayOfCargaVQbIXuKl. A change to its members therefore alters both.
extern const qk::soap::RecordType WebService_Carga_Carga;
extern const qk::soap::RecordType CargaAgrupadaAguardandoIntegracao;
extern const qk::soap::RecordType CargaAtualizacaoRolagem;
// The payload of RetornoOfCargaCancelamentoVQbIXuKl. The array reply for cancellations takes the
// record of the WebService.CargaCancelamento namespace instead.
extern const qk::soap::RecordType WebService_Carga_CargaCancelamento;
extern const qk::soap::RecordType CargaDocumentos;
extern const qk::soap::RecordType CargaFilhaAguardandoIntegracao;
// CargaIntegracaoCompleta is a separate record; the array reply
// RetornoOfArrayOfCargaIntegracaoVQbIXuKl points at this one.
extern const qk::soap::RecordType CargaIntegracao;
extern const qk::soap::RecordType CargaIntegracaoCompleta;
extern const qk::soap::RecordType CargaPreCalculoFrete;
extern const qk::soap::RecordType CargaPreCalculoFreteDadosPedido;
extern const qk::soap::RecordType CargaRotaFrete;
extern const qk::soap::RecordType CargaSituacao;
extern const qk::soap::RecordType CodigosIntegracao;
extern const qk::soap::RecordType DadosTransporte;
extern const qk::soap::RecordType DadosTransporteMaritimo;
extern const qk::soap::RecordType Despachante;
extern const qk::soap::RecordType EmbarqueContainer;
extern const qk::soap::RecordType Especie;
extern const qk::soap::RecordType InLand;
extern const qk::soap::RecordType NavioViagem;
extern const qk::soap::RecordType WebService_Carga_NotaFiscal;
// Four Pedido records are declared in this header: this one and those of Resumo, EncaixeRetira and
// Dezozuze. Each identifier takes as much of the namespace tail as it needs to stay distinct.
extern const qk::soap::RecordType WebService_Carga_Pedido;
extern const qk::soap::RecordType PortoViagem;
extern const qk::soap::RecordType PostagemCorreios;
extern const qk::soap::RecordType PracaValePedagio;
// Serves three replies: alone in RetornoOfProtocolosVQbIXuKl, as a plain array, and as the items
// of a page. The description is shared by address, so an edit to it shows up in all three.
extern const qk::soap::RecordType WebService_Carga_Protocolos;
extern const qk::soap::RecordType RetornoBooking;
// Used as the item of PaginacaoOfValePedagioVQbIXuKl; MDFe_ValePedagio is a separate record with
// the same local name.
extern const qk::soap::RecordType WebService_Carga_ValePedagio;
extern const qk::soap::RecordType ViaTransporte;

// Dominio.ObjetosDeValor.WebService.Carga.Agrupamento
extern const qk::soap::RecordType Agrupador;
extern const qk::soap::RecordType PedidoAgrupamento;
extern const qk::soap::RecordType Roteirizacao;

// Dominio.ObjetosDeValor.WebService.Carga.Resumo
extern const qk::soap::RecordType WebService_Carga_Resumo_Carga;
extern const qk::soap::RecordType Documento;
// Belongs with the Carga of the same Resumo namespace, and is not interchangeable with
// WebService_Carga_Pedido.
extern const qk::soap::RecordType WebService_Carga_Resumo_Pedido;

// Dominio.ObjetosDeValor.WebService.CargaCancelamento
extern const qk::soap::RecordType WebService_CargaCancelamento_CargaCancelamento;
extern const qk::soap::RecordType EnvioCancelamentoAverbacaoCTe;
extern const qk::soap::RecordType EnvioCancelamentoCTe;
extern const qk::soap::RecordType EnvioCancelamentoCarga;
extern const qk::soap::RecordType JustificativaCancelamento;

// Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira
extern const qk::soap::RecordType WebService_Carregamento_EncaixeRetira_Carregamento;
extern const qk::soap::RecordType WebService_Carregamento_EncaixeRetira_Pedido;
extern const qk::soap::RecordType WebService_Carregamento_EncaixeRetira_Produto;

// Dominio.ObjetosDeValor.WebService.GestaoPatio
extern const qk::soap::RecordType AtualizacaoStatusEtapa;

// Dominio.ObjetosDeValor.WebService.Pedido
extern const qk::soap::RecordType AlteracaoPedido;
extern const qk::soap::RecordType Filiais;
extern const qk::soap::RecordType Organizacao;
// Named like a reply but used as an item:
// RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU leads to the page, and the page's
// Itens to this record.
extern const qk::soap::RecordType RetornoAlteracaoPedido;

// Dominio.ObjetosDeValor.WebService.Rest
extern const qk::soap::RecordType DocumentoTransporte;
extern const qk::soap::RecordType WebService_Rest_Motorista;
extern const qk::soap::RecordType WebService_Rest_Veiculo;

// Dominio.ObjetosDeValor.WebService.Rest.Dezozuze
extern const qk::soap::RecordType WebService_Rest_Dezozuze_Pedido;
// A deep namespace alone doesn't bring a prefix. Stage has no namesake in this header and stays
// bare, while Pedido from the same namespace needs its full tail.
extern const qk::soap::RecordType Stage;

} // namespace qk::services::cargo
