// ICTe: CT-e transport documents page by page, single CT-e, complementary
// CT-e, correction letters, payments and titles, invoices, annulment,
// insurance endorsements, merchant-marine data and previous CT-e.
#include "services/cargo/retornos.h"
#include "services/transport/parametros.h"
#include "services/transport/portas.h"
#include "services/transport/tipos.h"

namespace qk::services::transport {

// Describes ICTe as data from which the module's registration is made. Operations stand in the
// port type's order and parameters in call order, so positions count: BuscarCTesTk has Protocolo()
// at 0, TipoDocumento() at 1 and token at 2, while BuscarCTes has inicio at 2. Since OrdemCTe is
// empty, types are registered purely in the order TypesReached returns them, and moving an
// operation can move its types too. The cargo using-directive treats those names as if they stood
// in qk::services, so a name declared in qk::services::transport hides a cargo name of the same
// spelling without an ambiguity error.
const qk::soap::PortContract& PortaCTe() {
    using namespace qk::services::cargo;
    using namespace parametros;
    // Built once, by the first call; concurrent first calls wait for it. Parameter names become
    // element names and XML is case-sensitive, so Ctes, TokensXMLCtes and protocoloCTe keep their
    // mixed spelling. The paging pair is not always last: BuscarCTesPorPeriodo has inicio and
    // limite at 3 and 4, before codigoTipoOperacao, and BuscarTitulosPorPeriodo has them first.
    // Dates are passed with Text in this port type, never with Timestamp. RetornoOfCTepIzbOyUQ and
    // RetornoOfCTe_S2VakUsz are separate reply types: BuscarCTePorProtocolo answers with the
    // first, BuscarCTePorChave with the second. The one Fluxo is its operation's only parameter,
    // as WCF requires of a streamed body.
    static const qk::soap::PortContract porta = Port(kICTe, NamespacesCarregados().servico, {
        Op("BuscarAverbacaoCTes", RetornoOfPaginacaoOfCTeAverbacaopIzbOyUQ51p1vPsU,
           {Protocolo(), TipoDocumento(), Int("inicio"), Int("limite")}),
        Op("BuscarCTes", RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU, {Protocolo(), TipoDocumento(), Int("inicio"), Int("limite")}),
        Op("BuscarCTesTk", RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
           {Protocolo(), TipoDocumento(), Text("token"), Int("inicio"), Int("limite")}),
        Op("BuscarCTesPorCarga", RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
           {Int("protocoloIntegracaoCarga"), TipoDocumento(), Int("inicio"), Int("limite")}),
        Op("BuscarCTesPorOcorrencia", RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
           {Int("protocoloIntegracaoOcorrencia"), TipoDocumento(), Int("inicio"), Int("limite")}),
        Op("BuscarCTesPorBoleto", RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
           {Text("nossoNumeroBoleto"), Text("numeroBanco"), TipoDocumento(), Int("inicio"), Int("limite")}),
        Op("BuscarCTesPorPeriodo", RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
           {Text("dataInicial"), Text("dataFinal"), TipoDocumento(), Int("inicio"), Int("limite"), Text("codigoTipoOperacao"),
            Text("situacao")}),
        Op("BuscarCTesPorPeriodoTk", RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
           {Text("dataInicial"), Text("dataFinal"), TipoDocumento(), Int("inicio"), Int("limite"), Text("codigoTipoOperacao"),
            Text("situacao"), Text("token")}),
        Op("BuscarCTesComplementaresAguardandoIntegracao", RetornoOfPaginacaoOfCTeComplementarpIzbOyUQ51p1vPsU,
           {TipoDocumento(), Text("codificarUTF8"), Int("inicio"), Int("limite")}),
        Op("ConfirmarIntegracaoCTeComplementar", RetornoOfboolean, {Int("protocoloCTe")}),
        Op("GerarCCe", RetornoOfboolean, {Rec("camposCCe", CamposCCe), Int("protocoloCTe")}),
        Op("EnviarCCe", RetornoOfboolean, {Rec("cce", CCe)}),
        Op("ConfirmarRecebimentoCancelamentoCTeComplementar", RetornoOfboolean, {Int("protocoloCTe")}),
        Op("BuscarCTePorProtocolo", RetornoOfCTepIzbOyUQ, {Int("protocoloCTe"), TipoDocumento()}),
        Op("InformarPrevisaoPagamentoCTe", RetornoOfboolean,
           {Int("protocoloCTe"), Text("dataPrevisaoPagamento"), Text("observacao")}),
        Op("ConfirmarPagamentoCTe", RetornoOfboolean, {Int("protocoloCTe"), Text("dataPagamento"), Text("observacao")}),
        Op("BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta", RetornoOfPaginacaoOfint51p1vPsU,
           {Int("inicio"), Int("limite")}),
        Op("BuscarTitulosPorPeriodo", RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU,
           {Int("inicio"), Int("limite"), Text("dataInicial"), Text("dataFinal")}),
        Op("BuscarCTeCanceladoPorProtocolo", RetornoOfCTepIzbOyUQ, {Int("protocoloCTe"), Text("statusCTe")}),
        Op("ConfirmarConsultaCTeCancelado", RetornoOfboolean, {Int("protocoloCTe")}),
        Op("BuscarOutrosDocsPorPeriodo", RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
           {Text("dataInicial"), Text("dataFinal"), TipoDocumento(), Int("inicio"), Int("limite")}),
        Op("BuscarFaturaCTes", RetornoOfPaginacaoOfCTeFaturapIzbOyUQ51p1vPsU,
           {Protocolo(), TipoDocumento(), Int("inicio"), Int("limite")}),
        Op("QuitarTituloCTe", RetornoOfboolean,
           {Int("codigoTitulo"), Text("dataPagamento"), Text("observacao"), Dec("valorAcrescimo"), Dec("valorDesconto")}),
        Op("BuscarFaturasCTePorProtocolo", RetornoOfFaturasCTepIzbOyUQ, {Int("protocoloCTe")}),
        Op("BuscarNotaFiscal", RetornoOfDocumentosCTepIzbOyUQ, {Text("chaveNFe")}),
        Op("BuscarCTesFaturadosPendenteDeIntegracao", RetornoOfPaginacaoOfint51p1vPsU, {Int("inicio"), Int("limite")}),
        Op("ConfirmarIntegracaoCTeFaturado", RetornoOfboolean, {Int("protocoloCTe")}),
        Op("VerificarSituacaoCTe", RetornoOfArrayOfSituacaoCTepIzbOyUQ, {Textos("chavesCTe")}),
        Op("EnviarArquivoXMLCTe", RetornoOfstring, {Fluxo("arquivo")}),
        Op("AnularCTe", RetornoOfboolean,
           {Int("protocoloCTe"), Text("dataEventoDesacordo"), Dec("valorCTeSustituicao"), Text("cnpjTomador"),
            Text("observacaoCTeAnulacao"), Text("observacaoCTeSustituicao")}),
        Op("IntegrarDadosCTesAnteriores", RetornoOfboolean, {Protocolo(), Recs("Ctes", Embarcador_CTe_CTe)}),
        Op("IntegrarCTesAnteriores", RetornoOfboolean, {Protocolo(), Recs("TokensXMLCtes", TokenCte)}),
        Op("ReemitirCTesRejeitados", RetornoOfboolean, {Int("protocoloCarga")}),
        Op("RetornarIntegracaoPagamento", RetornoOfboolean,
           {Rec("retornoIntegracaoPagamento", RetornoIntegracaoPagamento)}),
        Op("BuscarCTePorChave", RetornoOfCTe_S2VakUsz, {Text("chaveCTe")}),
        Op("EnviarCTeAnterior", RetornoOfboolean,
           {Rec("cte", Embarcador_CTe_CTe), Text("numeroCarga"), Text("numeroBooking"), Text("numeroOS")}),
        Op("EnviarDadosAverbacao", RetornoOfboolean,
           {Rec("dadosAverbacao", DadosAverbacao), Text("numeroCarga"), Text("numeroBooking"), Text("numeroOS")}),
        Op("BuscarDadosAverbacao", RetornoOfArrayOfDadosAverbacao_S2VakUsz, {Text("chaveCTe")}),
        Op("SalvarDadosDoMercante", RetornoOfboolean, {Rec("dadosDoMercante", DadosDoMercante)}),
        Op("IntegrarDadosCTeAnteriores", RetornoOfboolean, {Rec("dadosCtes", DadosCTes)}),
        Op("RealizarAnulacaoGerencial", RetornoOfboolean, {Rec("requestAnulacao", RequestAnulacaoGerencial)}),
        Op("EnviarCTe", RetornoOfboolean, {Rec("cte", Embarcador_CTe_CTe), Int("protocoloCarga")}),
    });
    // The reference names the one static object, so repeated calls give the same address and no
    // caller owns or frees it. It stays valid until static objects are destroyed at program exit,
    // which lets callers keep it instead of copying the whole operation list. RegistraTransporte
    // passes it to RegistraPorta together with the span from OrdemCTe; nothing there checks that
    // the two belong to the same port type, so they have to be paired by hand at that call.
    return porta;
}

// ICTe registers its types in the order it reaches them.
std::span<const TipoProprio> OrdemCTe() { return {}; }

} // namespace qk::services::transport
