// ICTe: CT-e transport documents page by page, single CT-e, complementary
// CT-e, correction letters, payments and titles, invoices, annulment,
// insurance endorsements, merchant-marine data and previous CT-e.
#include "services/cargo/enumeracoes.h"
#include "services/cargo/retornos.h"
#include "services/cargo/tipos.h"
#include "services/transport/portas.h"
#include "services/transport/tipos.h"

namespace qk::transporte {
namespace {

using P = Parametro;
using qk::soap::RecordType;

P Int(const char* n) { return {n, P::Inteiro}; }
P Txt(const char* n) { return {n, P::Texto}; }
P Num(const char* n) { return {n, P::Numero}; }
P Reg(const char* n, const RecordType& t) { return {n, P::Registro, &t}; }
P Regs(const char* n, const RecordType& t) { return {n, P::Registros, &t}; }
P Txts(const char* n) { return {n, P::Textos}; }
P Fluxo(const char* n) { return {n, P::Fluxo}; }
P TipoDoc() { return {"tipoDocumentoRetorno", P::Enumeracao, nullptr, &qk::cargo::TipoDocumentoRetorno}; }
P Protocolo() { return Reg("protocolo", qk::cargo::WebService_Carga_Protocolos); }

} // namespace

const Porta& PortaCTe() {
    using namespace qk::cargo;
    static const Porta porta(kICTe, "WSCTe", true, {
        {"BuscarAverbacaoCTes", &RetornoOfPaginacaoOfCTeAverbacaopIzbOyUQ51p1vPsU,
         {Protocolo(), TipoDoc(), Int("inicio"), Int("limite")}},
        {"BuscarCTes", &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU, {Protocolo(), TipoDoc(), Int("inicio"), Int("limite")}},
        {"BuscarCTesTk", &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
         {Protocolo(), TipoDoc(), Txt("token"), Int("inicio"), Int("limite")}},
        {"BuscarCTesPorCarga", &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
         {Int("protocoloIntegracaoCarga"), TipoDoc(), Int("inicio"), Int("limite")}},
        {"BuscarCTesPorOcorrencia", &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
         {Int("protocoloIntegracaoOcorrencia"), TipoDoc(), Int("inicio"), Int("limite")}},
        {"BuscarCTesPorBoleto", &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
         {Txt("nossoNumeroBoleto"), Txt("numeroBanco"), TipoDoc(), Int("inicio"), Int("limite")}},
        {"BuscarCTesPorPeriodo", &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
         {Txt("dataInicial"), Txt("dataFinal"), TipoDoc(), Int("inicio"), Int("limite"), Txt("codigoTipoOperacao"),
          Txt("situacao")}},
        {"BuscarCTesPorPeriodoTk", &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
         {Txt("dataInicial"), Txt("dataFinal"), TipoDoc(), Int("inicio"), Int("limite"), Txt("codigoTipoOperacao"),
          Txt("situacao"), Txt("token")}},
        {"BuscarCTesComplementaresAguardandoIntegracao", &RetornoOfPaginacaoOfCTeComplementarpIzbOyUQ51p1vPsU,
         {TipoDoc(), Txt("codificarUTF8"), Int("inicio"), Int("limite")}},
        {"ConfirmarIntegracaoCTeComplementar", &RetornoOfboolean, {Int("protocoloCTe")}},
        {"GerarCCe", &RetornoOfboolean, {Reg("camposCCe", CamposCCe), Int("protocoloCTe")}},
        {"EnviarCCe", &RetornoOfboolean, {Reg("cce", CCe)}},
        {"ConfirmarRecebimentoCancelamentoCTeComplementar", &RetornoOfboolean, {Int("protocoloCTe")}},
        {"BuscarCTePorProtocolo", &RetornoOfCTepIzbOyUQ, {Int("protocoloCTe"), TipoDoc()}},
        {"InformarPrevisaoPagamentoCTe", &RetornoOfboolean,
         {Int("protocoloCTe"), Txt("dataPrevisaoPagamento"), Txt("observacao")}},
        {"ConfirmarPagamentoCTe", &RetornoOfboolean, {Int("protocoloCTe"), Txt("dataPagamento"), Txt("observacao")}},
        {"BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta", &RetornoOfPaginacaoOfint51p1vPsU,
         {Int("inicio"), Int("limite")}},
        {"BuscarTitulosPorPeriodo", &RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU,
         {Int("inicio"), Int("limite"), Txt("dataInicial"), Txt("dataFinal")}},
        {"BuscarCTeCanceladoPorProtocolo", &RetornoOfCTepIzbOyUQ, {Int("protocoloCTe"), Txt("statusCTe")}},
        {"ConfirmarConsultaCTeCancelado", &RetornoOfboolean, {Int("protocoloCTe")}},
        {"BuscarOutrosDocsPorPeriodo", &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU,
         {Txt("dataInicial"), Txt("dataFinal"), TipoDoc(), Int("inicio"), Int("limite")}},
        {"BuscarFaturaCTes", &RetornoOfPaginacaoOfCTeFaturapIzbOyUQ51p1vPsU,
         {Protocolo(), TipoDoc(), Int("inicio"), Int("limite")}},
        {"QuitarTituloCTe", &RetornoOfboolean,
         {Int("codigoTitulo"), Txt("dataPagamento"), Txt("observacao"), Num("valorAcrescimo"), Num("valorDesconto")}},
        {"BuscarFaturasCTePorProtocolo", &RetornoOfFaturasCTepIzbOyUQ, {Int("protocoloCTe")}},
        {"BuscarNotaFiscal", &RetornoOfDocumentosCTepIzbOyUQ, {Txt("chaveNFe")}},
        {"BuscarCTesFaturadosPendenteDeIntegracao", &RetornoOfPaginacaoOfint51p1vPsU, {Int("inicio"), Int("limite")}},
        {"ConfirmarIntegracaoCTeFaturado", &RetornoOfboolean, {Int("protocoloCTe")}},
        {"VerificarSituacaoCTe", &RetornoOfArrayOfSituacaoCTepIzbOyUQ, {Txts("chavesCTe")}},
        {"EnviarArquivoXMLCTe", &RetornoOfstring, {Fluxo("arquivo")}},
        {"AnularCTe", &RetornoOfboolean,
         {Int("protocoloCTe"), Txt("dataEventoDesacordo"), Num("valorCTeSustituicao"), Txt("cnpjTomador"),
          Txt("observacaoCTeAnulacao"), Txt("observacaoCTeSustituicao")}},
        {"IntegrarDadosCTesAnteriores", &RetornoOfboolean, {Protocolo(), Regs("Ctes", Embarcador_CTe_CTe)}},
        {"IntegrarCTesAnteriores", &RetornoOfboolean, {Protocolo(), Regs("TokensXMLCtes", TokenCte)}},
        {"ReemitirCTesRejeitados", &RetornoOfboolean, {Int("protocoloCarga")}},
        {"RetornarIntegracaoPagamento", &RetornoOfboolean,
         {Reg("retornoIntegracaoPagamento", RetornoIntegracaoPagamento)}},
        {"BuscarCTePorChave", &RetornoOfCTe_S2VakUsz, {Txt("chaveCTe")}},
        {"EnviarCTeAnterior", &RetornoOfboolean,
         {Reg("cte", Embarcador_CTe_CTe), Txt("numeroCarga"), Txt("numeroBooking"), Txt("numeroOS")}},
        {"EnviarDadosAverbacao", &RetornoOfboolean,
         {Reg("dadosAverbacao", DadosAverbacao), Txt("numeroCarga"), Txt("numeroBooking"), Txt("numeroOS")}},
        {"BuscarDadosAverbacao", &RetornoOfArrayOfDadosAverbacao_S2VakUsz, {Txt("chaveCTe")}},
        {"SalvarDadosDoMercante", &RetornoOfboolean, {Reg("dadosDoMercante", DadosDoMercante)}},
        {"IntegrarDadosCTeAnteriores", &RetornoOfboolean, {Reg("dadosCtes", DadosCTes)}},
        {"RealizarAnulacaoGerencial", &RetornoOfboolean, {Reg("requestAnulacao", RequestAnulacaoGerencial)}},
        {"EnviarCTe", &RetornoOfboolean, {Reg("cte", Embarcador_CTe_CTe), Int("protocoloCarga")}},
    });
    return porta;
}

} // namespace qk::transporte
