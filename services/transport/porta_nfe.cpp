// INFe: NF-e invoices linked to loads and orders, their XML files and
// delivery-receipt images, receipts and invoice summaries page by page.
#include "services/cargo/retornos.h"
#include "services/transport/parametros.h"
#include "services/transport/portas.h"
#include "services/transport/tipos.h"

namespace qk::services::transport {
namespace {

// Builds an array entry for OrdemNFe. The two leading nulls leave registro and enumeracao unset,
// so RegistraPorta takes only its array branch, where clr goes through DataContract and nome is
// used as it stands. Both pointers are stored without copying the text, so pass string literals or
// other text that outlives the table.
TipoProprio Array(const char* clr, const char* nome) { return {nullptr, nullptr, clr, nome}; }

} // namespace

// Describes INFe for registration, with operations and parameters in contract order. Each of the
// four Fluxo operations has the stream as its only parameter, as WCF requires of a streamed body,
// and answers with RetornoOfstring; further data cannot simply be added beside the stream. Related
// operations such as EnviarImagemCanhoto carry a tokenImagem text instead of the bytes, which
// leaves room for their other parameters.
const qk::soap::PortContract& PortaNFe() {
    using namespace qk::services::cargo;
    using namespace parametros;
    // Built once, on the first call. EnviarImagemCanhoto holds the only Timestamp of this port
    // type, dataEntregaNotaCliente at index 5, used as it comes, whereas PortaMDFe marks its date
    // parameter unregistered; the other dates here are Text. Parameter names keep their exact
    // case, for instance Averbacao and ValePedagio beside protocolo in one operation. A paged
    // reply does not imply paging parameters: BuscarNotasPorNumeroCarga answers with a page but
    // takes neither inicio nor limite.
    static const qk::soap::PortContract porta = Port(kINFe, NamespacesCarregados().servico, {
        Op("BuscarNotasFiscaisVinculadas", RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU,
           {Int("protocoloCarga"), Int("protocoloPedido"), Text("chaveCTe"), Int("inicio"), Int("limite")}),
        Op("EnviarStreamImagemCanhoto", RetornoOfstring, {Fluxo("imagem")}),
        Op("EnviarImagemCanhotoLeituraOCR", RetornoOfboolean, {Int("usuario"), Text("tokenImagem")}),
        Op("EnviarImagemCanhoto", RetornoOfboolean,
           {Text("latitude"), Text("longitude"), Int("usuario"), Int("canhoto"), Text("tokenImagem"),
            Timestamp("dataEntregaNotaCliente"), Text("chaveNFe"), Int("numeroNota"), Int("serieNota"), Text("cnpjCpfEmissor")}),
        Op("BuscarCargasAguardandoNotasFiscais", RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU,
           {Int("inicio"), Int("limite"), Text("codigoTipoOperacao")}),
        Op("ConfirmarRecebimentoCargaAguardandoNotasFiscais", RetornoOfboolean,
           {Rec("protocolo", WebService_Carga_Protocolos)}),
        Op("EnviarArquivoXMLNFe", RetornoOfstring, {Fluxo("arquivo")}),
        Op("IntegrarNotasFiscais", RetornoOfboolean,
           {Rec("protocolo", WebService_Carga_Protocolos), Recs("TokensXMLNotasFiscais", TokenNF)}),
        Op("IntegrarNotasFiscaisComAverbacaoeValePedagio", RetornoOfboolean,
           {Rec("protocolo", WebService_Carga_Protocolos), Recs("TokensXMLNotasFiscais", TokenNF),
            Rec("Averbacao", Averbacao), Rec("ValePedagio", MDFe_ValePedagio)}),
        Op("IntegrarNotaFiscal", RetornoOfint, {Rec("tokenXML", TokenNF)}),
        Op("InformarCancelamentoNotaFiscal", RetornoOfboolean, {Int("protocoloNFe")}),
        Op("IntegrarNotaFiscalPorPedido", RetornoOfboolean,
           {Rec("Pedido", WebService_Carga_Pedido), Rec("TokenXMLNotaFiscal", TokenNF)}),
        Op("SolicitarNotasFiscais", RetornoOfboolean, {Int("protocoloCarga")}),
        Op("BuscarCanhotosAvulsos", RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU,
           {Int("protocoloIntegracaoCarga"), Int("inicio"), Int("limite")}),
        Op("BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario", RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU,
           {Int("inicio"), Int("limite")}),
        Op("ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario", RetornoOfboolean, {Int("protocoloNFe")}),
        Op("ExcluirNotaFiscalPorChave", RetornoOfboolean, {Rec("protocolo", WebService_Carga_Protocolos), Text("chaveNFe")}),
        Op("ExcluirNotaFiscal", RetornoOfboolean,
           {Rec("protocolo", WebService_Carga_Protocolos), Int("protocoloNotaFiscal")}),
        Op("RemoverNotaFiscal", RetornoOfboolean, {Rec("notaFiscal", WebService_Carga_NotaFiscal)}),
        Op("InformarNotasFiscaisPorNumeroControle", RetornoOfboolean,
           {Recs("notasFiscais", Embarcador_NFe_NotaFiscal), Text("NumeroControle")}),
        Op("InformarDadosContabeisNotaFiscal", RetornoOfboolean, {Recs("notasFiscais", Embarcador_NFe_NotaFiscal)}),
        Op("IntegrarDadosNotasFiscais", RetornoOfboolean,
           {Rec("protocolo", WebService_Carga_Protocolos), Recs("notasFiscais", Embarcador_NFe_NotaFiscal)}),
        Op("EnviarStreamImagemOcorrencia", RetornoOfstring, {Fluxo("imagem")}),
        Op("EnviarDigitalizacaoCanhoto", RetornoOfboolean, {Rec("canhotoIntegracao", Canhoto)}),
        Op("EnviarImagemOcorrencia", RetornoOfboolean, {Int("usuario"), Int("ocorrencia"), Text("tokenImagem")}),
        Op("BuscarCanhotosNotasFiscaisDigitalizados", RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU,
           {Int("inicio"), Int("limite")}),
        Op("ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais", RetornoOfboolean, {Int("protocolo")}),
        Op("BuscarCanhoto", RetornoOfCanhotoNotaFiscal6G1AQy_Sx, {Int("protocolo")}),
        Op("BuscarCanhotoPorChaveNFe", RetornoOfCanhotoNotaFiscal6G1AQy_Sx, {Text("chaveNFe")}),
        Op("SolicitarCancelamentoDoPedido", RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX,
           {Int("protocoloIntegracaoPedido"), Text("motivoDoCancelamento")}),
        Op("EnvioNFeColeta", RetornoOfboolean,
           {Text("numeroOS"), Text("numeroContainer"), Dec("taraContainer"), Textos("listaLacres"), Textos("listaChaves")}),
        Op("BuscarNotasPorNumeroCarga", RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU,
           {Textos("numerosCarga"), Text("dataCriacaoCargaInicial"), Text("dataCriacaoCargaFinal"), Text("codigoIntegracaoFilial"),
            Text("destinatario"), Text("codigoTipoOperacao")}),
        Op("EnviarXMLNotaFiscal", RetornoOfstring, {Fluxo("arquivo")}),
        Op("VincularNotaFiscal", RetornoOfboolean,
           {Rec("protocolo", WebService_Carga_Protocolos), Recs("listaNotasFiscaisChaves", NotaFiscalChave)}),
    });
    // Every call returns this same object, so callers may hold the reference but must not expect a
    // fresh copy.
    return porta;
}

// Gives the types that RegistraPorta registers before it walks what the port type reaches. A type
// listed here keeps this earlier place, because the later walk skips what is already registered; a
// reached type left out is still registered, only later. An entry is registered even if no
// operation reaches it.
std::span<const TipoProprio> OrdemNFe() {
    using namespace qk::services::cargo;
    // Braces fill TipoProprio by position: {&TokenNF} sets registro, {nullptr, &StatusNfe} sets
    // enumeracao, and the fields left out stay null. Records and enumerations are told apart by
    // address, so an entry must point to the very object that the operations refer to. Arrays are
    // compared by namespace and name instead, so both texts must match what TypesReached reports
    // or the array would be registered twice.
    static const TipoProprio ordem[] = {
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
    };
    // The span only views the 21 entries and does not copy them; the table has to be static, or
    // the caller would be left with a dangling view.
    return ordem;
}

} // namespace qk::services::transport
