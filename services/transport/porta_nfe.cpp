// INFe: NF-e invoices linked to loads and orders, their XML files and
// delivery-receipt images, receipts and invoice summaries page by page.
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
P Data(const char* n) { return {n, P::DataHora}; }
P Reg(const char* n, const RecordType& t) { return {n, P::Registro, &t}; }
P Regs(const char* n, const RecordType& t) { return {n, P::Registros, &t}; }
P Txts(const char* n) { return {n, P::Textos}; }
P Fluxo(const char* n) { return {n, P::Fluxo}; }
TipoProprio Array(const char* clr, const char* nome) { return {nullptr, nullptr, clr, nome}; }

} // namespace

const Porta& PortaNFe() {
    using namespace qk::cargo;
    static const Porta porta(kINFe, "WSNFe", true, {
        {"BuscarNotasFiscaisVinculadas", &RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU,
         {Int("protocoloCarga"), Int("protocoloPedido"), Txt("chaveCTe"), Int("inicio"), Int("limite")}},
        {"EnviarStreamImagemCanhoto", &RetornoOfstring, {Fluxo("imagem")}},
        {"EnviarImagemCanhotoLeituraOCR", &RetornoOfboolean, {Int("usuario"), Txt("tokenImagem")}},
        {"EnviarImagemCanhoto", &RetornoOfboolean,
         {Txt("latitude"), Txt("longitude"), Int("usuario"), Int("canhoto"), Txt("tokenImagem"),
          Data("dataEntregaNotaCliente"), Txt("chaveNFe"), Int("numeroNota"), Int("serieNota"), Txt("cnpjCpfEmissor")}},
        {"BuscarCargasAguardandoNotasFiscais", &RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU,
         {Int("inicio"), Int("limite"), Txt("codigoTipoOperacao")}},
        {"ConfirmarRecebimentoCargaAguardandoNotasFiscais", &RetornoOfboolean,
         {Reg("protocolo", WebService_Carga_Protocolos)}},
        {"EnviarArquivoXMLNFe", &RetornoOfstring, {Fluxo("arquivo")}},
        {"IntegrarNotasFiscais", &RetornoOfboolean,
         {Reg("protocolo", WebService_Carga_Protocolos), Regs("TokensXMLNotasFiscais", TokenNF)}},
        {"IntegrarNotasFiscaisComAverbacaoeValePedagio", &RetornoOfboolean,
         {Reg("protocolo", WebService_Carga_Protocolos), Regs("TokensXMLNotasFiscais", TokenNF),
          Reg("Averbacao", Averbacao), Reg("ValePedagio", MDFe_ValePedagio)}},
        {"IntegrarNotaFiscal", &RetornoOfint, {Reg("tokenXML", TokenNF)}},
        {"InformarCancelamentoNotaFiscal", &RetornoOfboolean, {Int("protocoloNFe")}},
        {"IntegrarNotaFiscalPorPedido", &RetornoOfboolean,
         {Reg("Pedido", WebService_Carga_Pedido), Reg("TokenXMLNotaFiscal", TokenNF)}},
        {"SolicitarNotasFiscais", &RetornoOfboolean, {Int("protocoloCarga")}},
        {"BuscarCanhotosAvulsos", &RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU,
         {Int("protocoloIntegracaoCarga"), Int("inicio"), Int("limite")}},
        {"BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario", &RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU,
         {Int("inicio"), Int("limite")}},
        {"ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario", &RetornoOfboolean, {Int("protocoloNFe")}},
        {"ExcluirNotaFiscalPorChave", &RetornoOfboolean, {Reg("protocolo", WebService_Carga_Protocolos), Txt("chaveNFe")}},
        {"ExcluirNotaFiscal", &RetornoOfboolean,
         {Reg("protocolo", WebService_Carga_Protocolos), Int("protocoloNotaFiscal")}},
        {"RemoverNotaFiscal", &RetornoOfboolean, {Reg("notaFiscal", WebService_Carga_NotaFiscal)}},
        {"InformarNotasFiscaisPorNumeroControle", &RetornoOfboolean,
         {Regs("notasFiscais", Embarcador_NFe_NotaFiscal), Txt("NumeroControle")}},
        {"InformarDadosContabeisNotaFiscal", &RetornoOfboolean, {Regs("notasFiscais", Embarcador_NFe_NotaFiscal)}},
        {"IntegrarDadosNotasFiscais", &RetornoOfboolean,
         {Reg("protocolo", WebService_Carga_Protocolos), Regs("notasFiscais", Embarcador_NFe_NotaFiscal)}},
        {"EnviarStreamImagemOcorrencia", &RetornoOfstring, {Fluxo("imagem")}},
        {"EnviarDigitalizacaoCanhoto", &RetornoOfboolean, {Reg("canhotoIntegracao", Canhoto)}},
        {"EnviarImagemOcorrencia", &RetornoOfboolean, {Int("usuario"), Int("ocorrencia"), Txt("tokenImagem")}},
        {"BuscarCanhotosNotasFiscaisDigitalizados", &RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU,
         {Int("inicio"), Int("limite")}},
        {"ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais", &RetornoOfboolean, {Int("protocolo")}},
        {"BuscarCanhoto", &RetornoOfCanhotoNotaFiscal6G1AQy_Sx, {Int("protocolo")}},
        {"BuscarCanhotoPorChaveNFe", &RetornoOfCanhotoNotaFiscal6G1AQy_Sx, {Txt("chaveNFe")}},
        {"SolicitarCancelamentoDoPedido", &RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX,
         {Int("protocoloIntegracaoPedido"), Txt("motivoDoCancelamento")}},
        {"EnvioNFeColeta", &RetornoOfboolean,
         {Txt("numeroOS"), Txt("numeroContainer"), Num("taraContainer"), Txts("listaLacres"), Txts("listaChaves")}},
        {"BuscarNotasPorNumeroCarga", &RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU,
         {Txts("numerosCarga"), Txt("dataCriacaoCargaInicial"), Txt("dataCriacaoCargaFinal"), Txt("codigoIntegracaoFilial"),
          Txt("destinatario"), Txt("codigoTipoOperacao")}},
        {"EnviarXMLNotaFiscal", &RetornoOfstring, {Fluxo("arquivo")}},
        {"VincularNotaFiscal", &RetornoOfboolean,
         {Reg("protocolo", WebService_Carga_Protocolos), Regs("listaNotasFiscaisChaves", NotaFiscalChave)}},
    }, {
        // The own types in the contract's order; the shared ones follow.
        Array("Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfNotaFiscalChave"),
        Array("Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfCanhoto"),
        Array("Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfCanhotoAvulso"),
        Array("Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfTokenNF"),
        Array("Dominio.ObjetosDeValor.WebService.NFe", "ArrayOfDadosNotaFiscal"),
        {nullptr, &StatusNfe},
        {&PaginacaoOfNotaFiscal6G1AQy_Sx}, {&PaginacaoOfCanhoto6G1AQy_Sx}, {&PaginacaoOfCanhotoAvulso6G1AQy_Sx},
        {&PaginacaoOfDadosNotaFiscalgj5B5PAD},
        {&DadosNotaFiscal},
        {&RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU}, {&RetornoOfCanhotoNotaFiscal6G1AQy_Sx},
        {&RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU}, {&RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU},
        {&RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU},
        {&CanhotoNotaFiscal}, {&CanhotoAvulso},
        {nullptr, &TipoNotaFiscalIntegrada},
        {&TokenNF}, {&NotaFiscalChave},
    });
    return porta;
}

} // namespace qk::transporte
