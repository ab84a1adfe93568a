/*
 * Builds the description of the ICargas port type as one table and answers lookups by operation
 * name from it. Each row joins an operation's name, its reply wrapper and its parameters, using
 * the helpers of qk::soap::wcf and the record types of the contract. The table is made at the
 * first call of ICargas(), whether that comes from registration or from a lookup, and is shared
 * from then on. Requisicao and Resposta give callers the two message types of an operation;
 * registro.cpp hands the whole contract to the SOAP run time.
 */
#include "services/cargo/icargas.h"

#include "platform/soap/wcf.h"
#include "services/cargo/enumeracoes.h"
#include "services/cargo/namespaces.h"
#include "services/cargo/retornos.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {
namespace {

using namespace qk::soap::wcf;

// An integer-list parameter whose namespace is the one configured for arrays, not the service
// namespace that Port receives. .NET data contracts keep arrays of primitive types in a namespace
// of their own, so a peer expecting that form would not recognise items placed in the service
// namespace. Going through this helper keeps the choice the same for ProtocoloCargas,
// ListaProtocoloCarga and protocolosIntegracaoPedido; a new integer list should use it too. The
// name is taken by value and moved on, which lets a literal in the table become the parameter's
// name without a second string copy here.
qk::soap::Parameter Inteiros(std::string nome) { return Ints(std::move(nome), NamespacesCarregados().arrays); }

} // namespace

// The contract is a function-local static, so it is built once, at the first call, and concurrent
// first callers wait for that one construction. Every call returns a reference to the same object,
// and the operations found through it come from the same table. If building throws, the static
// stays unbuilt and the next call tries again. Nothing that runs while the table is being built
// may call ICargas(), Requisicao or Resposta, since re-entering the initializer of a static is
// undefined behaviour. The settings must be readable by the first call, because the namespaces go
// into the table then.
const qk::soap::PortContract& ICargas() {
    // A row reads name, reply wrapper, parameters in call order; empty braces mean no parameters.
    // The strings are wire names, so keep spellings such as numeroOrgemServico and the capital in
    // ObservacaoEncerramento. Order differs between similar operations: AtualizarCarga takes
    // cargaIntegracao before protocolo, AdicionarPedido the reverse. Optional values need the
    // Nullable helpers: CriarFaixaTemperatura uses Dec for its two limits,
    // AtualizarFaixaTemperatura NullableDec. Dates such as dataHora travel as Text, so this table
    // sets no format for them. The C++ record names carry a prefix where needed: protocolo is
    // WebService_Carga_Protocolos in BuscarCarga but Embarcador_Documentos_Protocolos in
    // BuscarDocumentacao.
    static const qk::soap::PortContract porta = Port(kICargas, NamespacesCarregados().servico, {
        Op("GerarEncaixeRetira", RetornoOfArrayOfProtocolosVQbIXuKl, {Rec("carregamentoIntegracao", WebService_Carregamento_EncaixeRetira_Carregamento)}),
        Op("AtualizarPLPeObejtoPostalCorreios", RetornoOfboolean, {Recs("postagensCorreios", PostagemCorreios)}),
        Op("RecebimentoBooking", RetornoOfboolean, {Rec("booking", Booking)}),
        Op("SolicitarPreCalculoCarga", RetornoOfboolean, {Rec("cargaIntegracaoPreCalculo", CargaPreCalculoFrete)}),
        Op("InformarRotaCarga", RetornoOfboolean, {Rec("rotaFrete", CargaRotaFrete)}),
        Op("IntegrarValePedagioCarga", RetornoOfboolean, {Rec("integracaoValePedagio", WebService_Carga_ValePedagio)}),
        Op("InformarDadosTransporteCarga", RetornoOfboolean, {Rec("dadosTransporte", DadosTransporte)}),
        Op("InformarEmbarqueContainer", RetornoOfboolean, {Rec("embarqueContainer", EmbarqueContainer)}),
        Op("GerarCarregamento", RetornoOfint, {Rec("carregamento", Embarcador_Carga_Carregamento)}),
        Op("AjustarDatasPedido", RetornoOfboolean, {Rec("ajusteDatasPedido", AjusteDatasPedido)}),
        Op("CallbackIntegracaoBooking", RetornoOfboolean, {Rec("retornoBooking", RetornoBooking)}),
        Op("SalvarDocumentoTransporte", RetornoOfint, {Rec("documentoTransporte", DocumentoTransporte)}),
        Op("AdicionarCargaCompleta", RetornoOfint, {Rec("cargaIntegracaoCompleta", CargaIntegracaoCompleta)}),
        Op("EnviarCancelamentoCarga", RetornoOfboolean, {Rec("envioCancelamentoCarga", EnvioCancelamentoCarga)}),
        Op("EnviarCargaDocumentos", RetornoOfboolean, {Rec("cargaDocumentos", CargaDocumentos)}),
        Op("ConfirmarFrete", RetornoOfboolean, {Rec("protocolo", WebService_Carga_Protocolos)}),
        Op("InformarSeparacaoMercadoria", RetornoOfboolean, {Int("protocolo"), Int("percentualSeparacao"), Bool("separacaoMercadoriaConfirmada")}),
        Op("SalvarNavioViagemDirecao", RetornoOfboolean, {Rec("viagem", Viagem)}),
        Op("AlterarQuantidadeContainerBooking", RetornoOfboolean, {Int("novaQuantidade"), Text("numeroBooking")}),
        Op("BuscarCargasPorTransportador", RetornoOfArrayOfCargaVQbIXuKl, {}),
        Op("BuscarCargasPorTransportadorV2", RetornoOfArrayOfCargaVQbIXuKl, {NullableBool("naoRetornarCargasComplementares")}),
        Op("ConfirmarIntegracaoCargaTransportador", RetornoOfstring, {Int("protocolo")}),
        Op("EncerrarCarga", RetornoOfboolean, {Int("protocoloIntegracaoCarga"), Text("ObservacaoEncerramento")}),
        Op("BuscaTiposDeOperacao", RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU, {Int("inicio"), Int("limite")}),
        Op("BuscarModelosVeiculares", RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU, {Int("inicio"), Int("limite")}),
        Op("BuscarTiposDeCargaEmbarcador", RetornoOfPaginacaoOfTipoCargaEmbarcadorYCIsJlsP51p1vPsU, {Int("inicio"), Int("limite")}),
        Op("ConsultarCargaAtivaPorNumero", RetornoOfProtocolosVQbIXuKl, {Text("numeroCarga")}),
        Op("AtualizarPedido", RetornoOfboolean, {Rec("dadosIntegracao", CargaIntegracao), Int("protocoloCarga"), Int("protocoloPedido")}),
        Op("AdicionarCarga", RetornoOfProtocolosVQbIXuKl, {Rec("cargaIntegracao", CargaIntegracao)}),
        Op("AdicionarAgrupamentoDeCargas", RetornoOfint, {Rec("Agrupador", Agrupador)}),
        Op("AgruparCargas", RetornoOfint, {Inteiros("ProtocoloCargas")}),
        Op("AtualizarCarga", RetornoOfboolean, {Rec("cargaIntegracao", CargaIntegracao), Rec("protocolo", WebService_Carga_Protocolos)}),
        Op("AtualizarValorFrete", RetornoOfboolean, {Rec("protocolo", WebService_Carga_Protocolos), Rec("valorFrete", FreteValor)}),
        Op("AtualizarStatusPreCarga", RetornoOfboolean, {Rec("protocolo", WebService_Carga_Protocolos), Recs("etapas", AtualizacaoStatusEtapa)}),
        Op("AtualizarRolagemCarga", RetornoOfboolean, {Rec("cargaAtualizacaoRolagem", CargaAtualizacaoRolagem), Rec("protocolo", WebService_Carga_Protocolos)}),
        Op("BuscarCarga", RetornoOfArrayOfCargaIntegracaoVQbIXuKl, {Rec("protocolo", WebService_Carga_Protocolos)}),
        Op("BuscarCargasAgrupadasAguardandoIntegracao", RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl, {}),
        Op("ConfirmarIntegracaoCargasAgrupadas", RetornoOfboolean, {Inteiros("ListaProtocoloCarga")}),
        Op("BuscarSituacaoCarga", RetornoOfArrayOfCargaSituacaoVQbIXuKl, {Rec("protocolo", WebService_Carga_Protocolos)}),
        Op("BuscarDocumentacao", RetornoOfArrayOfDocumentacaooGuvdyq5, {Rec("protocolo", Embarcador_Documentos_Protocolos)}),
        Op("BuscarDocumentacoesPendentesIntegracao", RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU, {Int("inicio"), Int("limite")}),
        Op("BuscarCargasPendentesIntegracao", RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU, {Int("inicio"), Int("limite"), Text("codigoIntegracaoTipoOperacao"), Text("codigoIntegracaoFilial")}),
        Op("BuscarCargasRedespachoPendenteIntegracao", RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU, {Int("inicio"), Int("limite")}),
        Op("AdicionarPedido", RetornoOfProtocolosVQbIXuKl, {Rec("protocolo", WebService_Carga_Protocolos), Rec("cargaIntegracao", CargaIntegracao)}),
        Op("TransferirPedidoEntreCargas", RetornoOfboolean, {Rec("protocoloOriginal", WebService_Carga_Protocolos), Rec("protocoloFinal", WebService_Carga_Protocolos)}),
        Op("RemoverPedido", RetornoOfboolean, {Rec("protocolo", WebService_Carga_Protocolos)}),
        Op("ConfirmarIntegracaoCarga", RetornoOfboolean, {Rec("protocolo", WebService_Carga_Protocolos)}),
        Op("FecharCarga", RetornoOfboolean, {Int("protocoloIntegracaoCarga")}),
        Op("AverbarCarga", RetornoOfboolean, {Int("protocoloIntegracaoCarga"), Int("codigoBooking"), Text("numeroBooking"), Int("codigoOrdemServico"), Text("numeroOrgemServico"), Enum("forma", FormaAverbacaoCTE), Dec("novoValorMercadoria")}),
        Op("BloquearCancelamentoCarga", RetornoOfboolean, {Int("protocoloIntegracaoCarga"), Int("codigoBooking"), Text("numeroBooking"), Int("codigoOrdemServico"), Text("numeroOrgemServico")}),
        Op("InformarSinitroAvariaCarga", RetornoOfboolean, {Int("protocoloIntegracaoCarga"), Int("codigoBooking"), Text("numeroBooking"), Int("codigoOrdemServico"), Text("numeroOrgemServico"), Text("chaveCTe")}),
        Op("BuscarCargasAguardandoConfirmacaoCancelamento", RetornoOfPaginacaoOfint51p1vPsU, {Int("inicio"), Int("limite")}),
        Op("ConfirmarRecebimentoCancelamentoCarga", RetornoOfboolean, {Int("protocoloIntegracaoCarga")}),
        Op("SolicitarCancelamentoDaCarga", RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX, {Int("protocoloIntegracaoCarga"), Text("motivoDoCancelamento"), Text("usuarioERPSolicitouCancelamento")}),
        Op("SolicitarCancelamentoDosDocumentosDaCarga", RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX, {Int("protocoloIntegracaoCarga"), Text("motivoDoCancelamento"), Text("usuarioERPSolicitouCancelamento")}),
        Op("SolicitarCancelamentoDoPedido", RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX, {Int("protocoloIntegracaoPedido"), Text("motivoDoCancelamento")}),
        Op("ConsultarDetalhesCancelamentoDaCarga", RetornoOfCargaCancelamentoVQbIXuKl, {Int("protocoloIntegracaoCarga")}),
        Op("ConsultarDetalhesCancelamentoDocumentosDaCarga", RetornoOfCargaCancelamentoVQbIXuKl, {Int("protocoloIntegracaoCarga")}),
        Op("ConsultarRateioFreteProdutos", RetornoOfArrayOfRateioFreteProdutoknUzgH84, {Rec("protocolo", WebService_Carga_Protocolos)}),
        Op("BuscarCargaPorCodigosIntegracao", RetornoOfArrayOfCargaIntegracaoVQbIXuKl, {Rec("codigosIntegracao", CodigosIntegracao)}),
        Op("BuscarResumoCargaPorCodigosIntegracao", RetornoOfCargapqvO6z3K, {Rec("codigosIntegracao", CodigosIntegracao)}),
        Op("BuscarCarregamentoEmMontagemPendenteIntegracao", RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU, {Int("inicio"), Int("limite")}),
        Op("BuscarCarregamentosPendentesIntegracao", RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU, {Int("inicio"), Int("limite")}),
        Op("BuscarPreCarga", RetornoOfCarregamentoPreCargaYCIsJlsP, {Int("protocoloPreCarga")}),
        Op("ConfirmarIntegracaoCarregamento", RetornoOfboolean, {Int("protocolo")}),
        Op("ConfirmarIntegracaoCarregamentoEmMontagem", RetornoOfboolean, {Int("protocolo")}),
        Op("VincularCargas", RetornoOfboolean, {Recs("protocolos", WebService_Carga_Protocolos)}),
        Op("BloquearCargaFilaCarregamento", RetornoOfboolean, {Int("protocolo")}),
        Op("LiberarCargaFilaCarregamento", RetornoOfboolean, {Int("protocolo")}),
        Op("LiberarEmissaoSemNFe", RetornoOfboolean, {Int("protocoloIntegracaoCarga")}),
        Op("SolicitarEnvioEmailDocumentosDaCarga", RetornoOfboolean, {Int("protocoloIntegracaoCarga"), Text("emails")}),
        Op("ConfirmarImpressaoCarga", RetornoOfboolean, {Int("protocolo")}),
        Op("ConfirmarIntegracaoCargaComCanhotosDigitalizados", RetornoOfboolean, {Int("protocolo")}),
        Op("AlterarNumeroCarga", RetornoOfboolean, {Int("protocoloCarga"), Text("numeroCarga")}),
        Op("RemoverOutrosNumerosCarga", RetornoOfboolean, {Int("protocoloCarga"), Text("numeroCarga")}),
        Op("ConsultarCargaPedido", RetornoOfboolean, {Int("protocoloPedido")}),
        Op("InformarInicioViagemCarga", RetornoOfboolean, {Int("protocoloCarga"), Text("dataHora")}),
        Op("BuscarCargasCanceladasPorTransportador", RetornoOfArrayOfCargaCancelamentog6I2ue_Sm, {}),
        Op("ConfirmarIntegracaoCancelamentoTransportador", RetornoOfstring, {Int("protocolo")}),
        Op("BuscarDiarioBordo", RetornoOfstring, {Int("protocoloCarga")}),
        Op("AlterarPedido", RetornoOfboolean, {Rec("alteracaoPedido", AlteracaoPedido)}),
        Op("AtualizarModeloVeicularCarga", RetornoOfboolean, {Rec("modeloVeicular", ModeloVeicular), Rec("protocolo", WebService_Carga_Protocolos)}),
        Op("BuscarReciboValePedagio", RetornoOfstring, {Int("protocoloCarga")}),
        Op("BuscarListaReciboValePedagio", RetornoOfArrayOfstringuHEDJ7Dj, {Int("protocoloCarga")}),
        Op("BuscarDocumentoCIOT", RetornoOfstring, {Int("protocoloCarga")}),
        Op("ConsultarAlteracoesPedidosFinalizadas", RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU, {Int("inicio"), Int("limite")}),
        Op("BuscarCargasComCanhotosDigitalizados", RetornoOfPaginacaoOfint51p1vPsU, {Int("inicio"), Int("limite")}),
        Op("CriarFaixaTemperatura", RetornoOfboolean, {Text("codigoIntegracao"), Text("descricao"), Dec("faixaInicial"), Dec("faixaFinal")}),
        Op("AtualizarFaixaTemperatura", RetornoOfboolean, {Text("codigoIntegracao"), Text("descricao"), NullableDec("faixaInicial"), NullableDec("faixaFinal")}),
        Op("BuscarEDINotfisCargas", RetornoOfArrayOfEDINotfisYCIsJlsP, {Text("dataHoraInicio")}),
        Op("BuscarAgrupamentoCarga", RetornoOfAgrupamentoCargaYCIsJlsP, {Int("protocoloCarga")}),
        Op("ConfirmarConsultaAlteracoesPedidosFinalizadas", RetornoOfboolean, {Inteiros("protocolosIntegracaoPedido")}),
        Op("BuscarCargaPedidoDestinado", RetornoOfArrayOfCargaVQbIXuKl, {}),
        Op("BuscarDetalhesValePedagio", RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU, {Int("protocoloCarga")}),
        Op("ConfirmarIntegracaoCargaPedidoDestinado", RetornoOfboolean, {Int("protocolo")}),
        Op("DisponibilizarCargaPedidosDestinadoParaSeparacao", RetornoOfboolean, {Recs("pedidos", WebService_Carga_Pedido)}),
        Op("BuscarCargaPorTransportador", RetornoOfCargaVQbIXuKl, {Int("protocoloCarga")}),
        Op("SalvarProduto", RetornoOfboolean, {Rec("produto", Embarcador_Pedido_Produto)}),
        Op("IniciarViagem", RetornoOfboolean, {Text("chaveCTe"), Text("dataInicioViagem"), Text("nomeEmpurrador")}),
        Op("FinalizarViagem", RetornoOfboolean, {Text("chaveCTe"), Text("dataFinalViagem")}),
        Op("AtualizarPrevisaoEntrega", RetornoOfboolean, {Text("chaveCTe"), Text("dataPrevisaoEntrega")}),
    }, kICargasId);
    // Later changes to the settings do not reach this object: the service and array namespaces
    // were fixed while it was built. A process that needs other namespaces has to set them before
    // the first use. Callers get a const reference and own nothing; it stays valid until static
    // objects are destroyed at exit, so code running in later destructors should not rely on it.
    return porta;
}

// Looks the name up in the contract and builds the table first if this is the first use. For
// "AgruparCargas" the result is a request type with the single member ProtocoloCargas; for
// "BuscarCargasPorTransportador" it has no members, which is still a valid type and not the null
// result. The example in the header dereferences the pointer at once because its name is a literal
// from the table; with a name that comes from outside, test for nullptr before making a Record.
// The type found this way is what ClienteCargas::Chama expects its record to have.
const qk::soap::RecordType* Requisicao(std::string_view operacao) { return ICargas().Request(operacao); }
// The counterpart of Requisicao, asked with the same operation name and not with the name of the
// response element. The type it finds is the outer reply element, one level above the wrapper in
// the table: for "AgruparCargas" that is AgruparCargasResponse, whose member AgruparCargasResult
// holds a RetornoOfint. Chama already returns the inner wrapper, so a caller of the client reads
// its reply as RetornoOfint and does not unwrap it again. An unknown name gives nullptr here as
// well.
const qk::soap::RecordType* Resposta(std::string_view operacao) { return ICargas().Response(operacao); }

} // namespace qk::services::cargo
