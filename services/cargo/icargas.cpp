#include "services/cargo/icargas.h"

#include <deque>
#include <map>

#include "services/cargo/enumeracoes.h"
#include "services/cargo/namespaces.h"
#include "services/cargo/retornos.h"
#include "services/cargo/tipos.h"

namespace qk::cargo {
namespace {

using P = ParametroOperacao;
using qk::soap::Kind;
using qk::soap::RecordType;

P Inteiro(const char* n) { return {n, P::Inteiro}; }
P Texto(const char* n) { return {n, P::Texto}; }
P Logico(const char* n) { return {n, P::Logico}; }
P LogicoNulo(const char* n) { return {n, P::LogicoNulo}; }
P Numero(const char* n) { return {n, P::Numero}; }
P NumeroNulo(const char* n) { return {n, P::NumeroNulo}; }
P Inteiros(const char* n) { return {n, P::Inteiros}; }
P Registro(const char* n, const RecordType& t) { return {n, P::Registro, &t}; }
P Registros(const char* n, const RecordType& t) { return {n, P::Registros, &t}; }
P Enumeracao(const char* n, const qk::soap::EnumType& e) { return {n, P::Enumeracao, nullptr, &e}; }

const std::vector<OperacaoCargas>& Tabela() {
    static const std::vector<OperacaoCargas> operacoes{
        {"GerarEncaixeRetira", &RetornoOfArrayOfProtocolosVQbIXuKl, {Registro("carregamentoIntegracao", WebService_Carregamento_EncaixeRetira_Carregamento)}},
        {"AtualizarPLPeObejtoPostalCorreios", &RetornoOfboolean, {Registros("postagensCorreios", PostagemCorreios)}},
        {"RecebimentoBooking", &RetornoOfboolean, {Registro("booking", Booking)}},
        {"SolicitarPreCalculoCarga", &RetornoOfboolean, {Registro("cargaIntegracaoPreCalculo", CargaPreCalculoFrete)}},
        {"InformarRotaCarga", &RetornoOfboolean, {Registro("rotaFrete", CargaRotaFrete)}},
        {"IntegrarValePedagioCarga", &RetornoOfboolean, {Registro("integracaoValePedagio", WebService_Carga_ValePedagio)}},
        {"InformarDadosTransporteCarga", &RetornoOfboolean, {Registro("dadosTransporte", DadosTransporte)}},
        {"InformarEmbarqueContainer", &RetornoOfboolean, {Registro("embarqueContainer", EmbarqueContainer)}},
        {"GerarCarregamento", &RetornoOfint, {Registro("carregamento", Embarcador_Carga_Carregamento)}},
        {"AjustarDatasPedido", &RetornoOfboolean, {Registro("ajusteDatasPedido", AjusteDatasPedido)}},
        {"CallbackIntegracaoBooking", &RetornoOfboolean, {Registro("retornoBooking", RetornoBooking)}},
        {"SalvarDocumentoTransporte", &RetornoOfint, {Registro("documentoTransporte", DocumentoTransporte)}},
        {"AdicionarCargaCompleta", &RetornoOfint, {Registro("cargaIntegracaoCompleta", CargaIntegracaoCompleta)}},
        {"EnviarCancelamentoCarga", &RetornoOfboolean, {Registro("envioCancelamentoCarga", EnvioCancelamentoCarga)}},
        {"EnviarCargaDocumentos", &RetornoOfboolean, {Registro("cargaDocumentos", CargaDocumentos)}},
        {"ConfirmarFrete", &RetornoOfboolean, {Registro("protocolo", WebService_Carga_Protocolos)}},
        {"InformarSeparacaoMercadoria", &RetornoOfboolean, {Inteiro("protocolo"), Inteiro("percentualSeparacao"), Logico("separacaoMercadoriaConfirmada")}},
        {"SalvarNavioViagemDirecao", &RetornoOfboolean, {Registro("viagem", Viagem)}},
        {"AlterarQuantidadeContainerBooking", &RetornoOfboolean, {Inteiro("novaQuantidade"), Texto("numeroBooking")}},
        {"BuscarCargasPorTransportador", &RetornoOfArrayOfCargaVQbIXuKl, {}},
        {"BuscarCargasPorTransportadorV2", &RetornoOfArrayOfCargaVQbIXuKl, {LogicoNulo("naoRetornarCargasComplementares")}},
        {"ConfirmarIntegracaoCargaTransportador", &RetornoOfstring, {Inteiro("protocolo")}},
        {"EncerrarCarga", &RetornoOfboolean, {Inteiro("protocoloIntegracaoCarga"), Texto("ObservacaoEncerramento")}},
        {"BuscaTiposDeOperacao", &RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU, {Inteiro("inicio"), Inteiro("limite")}},
        {"BuscarModelosVeiculares", &RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU, {Inteiro("inicio"), Inteiro("limite")}},
        {"BuscarTiposDeCargaEmbarcador", &RetornoOfPaginacaoOfTipoCargaEmbarcadorYCIsJlsP51p1vPsU, {Inteiro("inicio"), Inteiro("limite")}},
        {"ConsultarCargaAtivaPorNumero", &RetornoOfProtocolosVQbIXuKl, {Texto("numeroCarga")}},
        {"AtualizarPedido", &RetornoOfboolean, {Registro("dadosIntegracao", CargaIntegracao), Inteiro("protocoloCarga"), Inteiro("protocoloPedido")}},
        {"AdicionarCarga", &RetornoOfProtocolosVQbIXuKl, {Registro("cargaIntegracao", CargaIntegracao)}},
        {"AdicionarAgrupamentoDeCargas", &RetornoOfint, {Registro("Agrupador", Agrupador)}},
        {"AgruparCargas", &RetornoOfint, {Inteiros("ProtocoloCargas")}},
        {"AtualizarCarga", &RetornoOfboolean, {Registro("cargaIntegracao", CargaIntegracao), Registro("protocolo", WebService_Carga_Protocolos)}},
        {"AtualizarValorFrete", &RetornoOfboolean, {Registro("protocolo", WebService_Carga_Protocolos), Registro("valorFrete", FreteValor)}},
        {"AtualizarStatusPreCarga", &RetornoOfboolean, {Registro("protocolo", WebService_Carga_Protocolos), Registros("etapas", AtualizacaoStatusEtapa)}},
        {"AtualizarRolagemCarga", &RetornoOfboolean, {Registro("cargaAtualizacaoRolagem", CargaAtualizacaoRolagem), Registro("protocolo", WebService_Carga_Protocolos)}},
        {"BuscarCarga", &RetornoOfArrayOfCargaIntegracaoVQbIXuKl, {Registro("protocolo", WebService_Carga_Protocolos)}},
        {"BuscarCargasAgrupadasAguardandoIntegracao", &RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl, {}},
        {"ConfirmarIntegracaoCargasAgrupadas", &RetornoOfboolean, {Inteiros("ListaProtocoloCarga")}},
        {"BuscarSituacaoCarga", &RetornoOfArrayOfCargaSituacaoVQbIXuKl, {Registro("protocolo", WebService_Carga_Protocolos)}},
        {"BuscarDocumentacao", &RetornoOfArrayOfDocumentacaooGuvdyq5, {Registro("protocolo", Embarcador_Documentos_Protocolos)}},
        {"BuscarDocumentacoesPendentesIntegracao", &RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU, {Inteiro("inicio"), Inteiro("limite")}},
        {"BuscarCargasPendentesIntegracao", &RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU, {Inteiro("inicio"), Inteiro("limite"), Texto("codigoIntegracaoTipoOperacao"), Texto("codigoIntegracaoFilial")}},
        {"BuscarCargasRedespachoPendenteIntegracao", &RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU, {Inteiro("inicio"), Inteiro("limite")}},
        {"AdicionarPedido", &RetornoOfProtocolosVQbIXuKl, {Registro("protocolo", WebService_Carga_Protocolos), Registro("cargaIntegracao", CargaIntegracao)}},
        {"TransferirPedidoEntreCargas", &RetornoOfboolean, {Registro("protocoloOriginal", WebService_Carga_Protocolos), Registro("protocoloFinal", WebService_Carga_Protocolos)}},
        {"RemoverPedido", &RetornoOfboolean, {Registro("protocolo", WebService_Carga_Protocolos)}},
        {"ConfirmarIntegracaoCarga", &RetornoOfboolean, {Registro("protocolo", WebService_Carga_Protocolos)}},
        {"FecharCarga", &RetornoOfboolean, {Inteiro("protocoloIntegracaoCarga")}},
        {"AverbarCarga", &RetornoOfboolean, {Inteiro("protocoloIntegracaoCarga"), Inteiro("codigoBooking"), Texto("numeroBooking"), Inteiro("codigoOrdemServico"), Texto("numeroOrgemServico"), Enumeracao("forma", FormaAverbacaoCTE), Numero("novoValorMercadoria")}},
        {"BloquearCancelamentoCarga", &RetornoOfboolean, {Inteiro("protocoloIntegracaoCarga"), Inteiro("codigoBooking"), Texto("numeroBooking"), Inteiro("codigoOrdemServico"), Texto("numeroOrgemServico")}},
        {"InformarSinitroAvariaCarga", &RetornoOfboolean, {Inteiro("protocoloIntegracaoCarga"), Inteiro("codigoBooking"), Texto("numeroBooking"), Inteiro("codigoOrdemServico"), Texto("numeroOrgemServico"), Texto("chaveCTe")}},
        {"BuscarCargasAguardandoConfirmacaoCancelamento", &RetornoOfPaginacaoOfint51p1vPsU, {Inteiro("inicio"), Inteiro("limite")}},
        {"ConfirmarRecebimentoCancelamentoCarga", &RetornoOfboolean, {Inteiro("protocoloIntegracaoCarga")}},
        {"SolicitarCancelamentoDaCarga", &RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX, {Inteiro("protocoloIntegracaoCarga"), Texto("motivoDoCancelamento"), Texto("usuarioERPSolicitouCancelamento")}},
        {"SolicitarCancelamentoDosDocumentosDaCarga", &RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX, {Inteiro("protocoloIntegracaoCarga"), Texto("motivoDoCancelamento"), Texto("usuarioERPSolicitouCancelamento")}},
        {"SolicitarCancelamentoDoPedido", &RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX, {Inteiro("protocoloIntegracaoPedido"), Texto("motivoDoCancelamento")}},
        {"ConsultarDetalhesCancelamentoDaCarga", &RetornoOfCargaCancelamentoVQbIXuKl, {Inteiro("protocoloIntegracaoCarga")}},
        {"ConsultarDetalhesCancelamentoDocumentosDaCarga", &RetornoOfCargaCancelamentoVQbIXuKl, {Inteiro("protocoloIntegracaoCarga")}},
        {"ConsultarRateioFreteProdutos", &RetornoOfArrayOfRateioFreteProdutoknUzgH84, {Registro("protocolo", WebService_Carga_Protocolos)}},
        {"BuscarCargaPorCodigosIntegracao", &RetornoOfArrayOfCargaIntegracaoVQbIXuKl, {Registro("codigosIntegracao", CodigosIntegracao)}},
        {"BuscarResumoCargaPorCodigosIntegracao", &RetornoOfCargapqvO6z3K, {Registro("codigosIntegracao", CodigosIntegracao)}},
        {"BuscarCarregamentoEmMontagemPendenteIntegracao", &RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU, {Inteiro("inicio"), Inteiro("limite")}},
        {"BuscarCarregamentosPendentesIntegracao", &RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU, {Inteiro("inicio"), Inteiro("limite")}},
        {"BuscarPreCarga", &RetornoOfCarregamentoPreCargaYCIsJlsP, {Inteiro("protocoloPreCarga")}},
        {"ConfirmarIntegracaoCarregamento", &RetornoOfboolean, {Inteiro("protocolo")}},
        {"ConfirmarIntegracaoCarregamentoEmMontagem", &RetornoOfboolean, {Inteiro("protocolo")}},
        {"VincularCargas", &RetornoOfboolean, {Registros("protocolos", WebService_Carga_Protocolos)}},
        {"BloquearCargaFilaCarregamento", &RetornoOfboolean, {Inteiro("protocolo")}},
        {"LiberarCargaFilaCarregamento", &RetornoOfboolean, {Inteiro("protocolo")}},
        {"LiberarEmissaoSemNFe", &RetornoOfboolean, {Inteiro("protocoloIntegracaoCarga")}},
        {"SolicitarEnvioEmailDocumentosDaCarga", &RetornoOfboolean, {Inteiro("protocoloIntegracaoCarga"), Texto("emails")}},
        {"ConfirmarImpressaoCarga", &RetornoOfboolean, {Inteiro("protocolo")}},
        {"ConfirmarIntegracaoCargaComCanhotosDigitalizados", &RetornoOfboolean, {Inteiro("protocolo")}},
        {"AlterarNumeroCarga", &RetornoOfboolean, {Inteiro("protocoloCarga"), Texto("numeroCarga")}},
        {"RemoverOutrosNumerosCarga", &RetornoOfboolean, {Inteiro("protocoloCarga"), Texto("numeroCarga")}},
        {"ConsultarCargaPedido", &RetornoOfboolean, {Inteiro("protocoloPedido")}},
        {"InformarInicioViagemCarga", &RetornoOfboolean, {Inteiro("protocoloCarga"), Texto("dataHora")}},
        {"BuscarCargasCanceladasPorTransportador", &RetornoOfArrayOfCargaCancelamentog6I2ue_Sm, {}},
        {"ConfirmarIntegracaoCancelamentoTransportador", &RetornoOfstring, {Inteiro("protocolo")}},
        {"BuscarDiarioBordo", &RetornoOfstring, {Inteiro("protocoloCarga")}},
        {"AlterarPedido", &RetornoOfboolean, {Registro("alteracaoPedido", AlteracaoPedido)}},
        {"AtualizarModeloVeicularCarga", &RetornoOfboolean, {Registro("modeloVeicular", ModeloVeicular), Registro("protocolo", WebService_Carga_Protocolos)}},
        {"BuscarReciboValePedagio", &RetornoOfstring, {Inteiro("protocoloCarga")}},
        {"BuscarListaReciboValePedagio", &RetornoOfArrayOfstringuHEDJ7Dj, {Inteiro("protocoloCarga")}},
        {"BuscarDocumentoCIOT", &RetornoOfstring, {Inteiro("protocoloCarga")}},
        {"ConsultarAlteracoesPedidosFinalizadas", &RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU, {Inteiro("inicio"), Inteiro("limite")}},
        {"BuscarCargasComCanhotosDigitalizados", &RetornoOfPaginacaoOfint51p1vPsU, {Inteiro("inicio"), Inteiro("limite")}},
        {"CriarFaixaTemperatura", &RetornoOfboolean, {Texto("codigoIntegracao"), Texto("descricao"), Numero("faixaInicial"), Numero("faixaFinal")}},
        {"AtualizarFaixaTemperatura", &RetornoOfboolean, {Texto("codigoIntegracao"), Texto("descricao"), NumeroNulo("faixaInicial"), NumeroNulo("faixaFinal")}},
        {"BuscarEDINotfisCargas", &RetornoOfArrayOfEDINotfisYCIsJlsP, {Texto("dataHoraInicio")}},
        {"BuscarAgrupamentoCarga", &RetornoOfAgrupamentoCargaYCIsJlsP, {Inteiro("protocoloCarga")}},
        {"ConfirmarConsultaAlteracoesPedidosFinalizadas", &RetornoOfboolean, {Inteiros("protocolosIntegracaoPedido")}},
        {"BuscarCargaPedidoDestinado", &RetornoOfArrayOfCargaVQbIXuKl, {}},
        {"BuscarDetalhesValePedagio", &RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU, {Inteiro("protocoloCarga")}},
        {"ConfirmarIntegracaoCargaPedidoDestinado", &RetornoOfboolean, {Inteiro("protocolo")}},
        {"DisponibilizarCargaPedidosDestinadoParaSeparacao", &RetornoOfboolean, {Registros("pedidos", WebService_Carga_Pedido)}},
        {"BuscarCargaPorTransportador", &RetornoOfCargaVQbIXuKl, {Inteiro("protocoloCarga")}},
        {"SalvarProduto", &RetornoOfboolean, {Registro("produto", Embarcador_Pedido_Produto)}},
        {"IniciarViagem", &RetornoOfboolean, {Texto("chaveCTe"), Texto("dataInicioViagem"), Texto("nomeEmpurrador")}},
        {"FinalizarViagem", &RetornoOfboolean, {Texto("chaveCTe"), Texto("dataFinalViagem")}},
        {"AtualizarPrevisaoEntrega", &RetornoOfboolean, {Texto("chaveCTe"), Texto("dataPrevisaoEntrega")}},
    };
    return operacoes;
}

qk::soap::Member Membro(const P& p) {
    using qk::soap::kNillable;
    switch (p.tipo) {
    case P::Inteiro: return {p.nome, Kind::Int, 0};
    case P::Texto: return {p.nome, Kind::String, kNillable};
    case P::Logico: return {p.nome, Kind::Boolean, 0};
    case P::LogicoNulo: return {p.nome, Kind::Boolean, kNillable};
    case P::Numero: return {p.nome, Kind::Decimal, 0};
    case P::NumeroNulo: return {p.nome, Kind::Decimal, kNillable};
    case P::Registro: return {p.nome, Kind::Record, kNillable, p.registro};
    case P::Registros: return {p.nome, Kind::RecordArray, kNillable, p.registro, nullptr, p.NomeItem(), p.Namespace()};
    case P::Inteiros: return {p.nome, Kind::IntArray, kNillable, nullptr, nullptr, p.NomeItem(), p.Namespace()};
    case P::Enumeracao: return {p.nome, Kind::Enum, 0, nullptr, p.enumeracao};
    }
    return {};
}

struct Elementos {
    std::deque<RecordType> tipos;   // stable addresses
    std::map<std::string, std::pair<const RecordType*, const RecordType*>, std::less<>> porOperacao;
};

// Parameters are members of the request element, so they are written in
// the service namespace, as the request element itself.
const Elementos& ElementosDasOperacoes() {
    static const Elementos e = [] {
        Elementos out;
        const std::string& ns = NamespacesCarregados().servico;
        for (const OperacaoCargas& op : Tabela()) {
            RecordType& req = out.tipos.emplace_back(RecordType{ns, op.nome, {}});
            for (const P& p : op.parametros) req.members.push_back(Membro(p));
            RecordType& resp = out.tipos.emplace_back(RecordType{ns, op.nome + "Response",
                {{op.nome + "Result", Kind::Record, qk::soap::kOptional | qk::soap::kNillable, op.retorno}}});
            out.porOperacao[op.nome] = {&req, &resp};
        }
        return out;
    }();
    return e;
}

} // namespace

int ParametroOperacao::Opcoes() const {
    if (tipo == Enumeracao) return 0;
    return Registrado() ? qk::soap::kNillable : 0;
}

std::string ParametroOperacao::Namespace() const {
    switch (tipo) {
    case Registro: case Registros: return registro->ns;
    case Enumeracao: return enumeracao->ns;
    case Inteiros: return NamespacesCarregados().arrays;
    default: return {};
    }
}

std::string ParametroOperacao::NomeItem() const {
    if (tipo == Registros) return registro->name;
    if (tipo == Inteiros) return "int";
    return {};
}

std::span<const OperacaoCargas> OperacoesCargas() { return Tabela(); }

const OperacaoCargas* OperacaoCargasPorNome(std::string_view nome) {
    for (const OperacaoCargas& op : Tabela())
        if (op.nome == nome) return &op;
    return nullptr;
}

const RecordType* Requisicao(std::string_view operacao) {
    auto& m = ElementosDasOperacoes().porOperacao;
    auto it = m.find(operacao);
    return it == m.end() ? nullptr : it->second.first;
}

const RecordType* Resposta(std::string_view operacao) {
    auto& m = ElementosDasOperacoes().porOperacao;
    auto it = m.find(operacao);
    return it == m.end() ? nullptr : it->second.second;
}

} // namespace qk::cargo
