// IMDFe: electronic manifests (MDF-e) page by page or by protocol, their
// issue for given loads, closing, status, XML upload and waterway manifests.
#include "services/cargo/enumeracoes.h"
#include "services/cargo/retornos.h"
#include "services/transport/portas.h"
#include "services/transport/tipos.h"

namespace qk::transporte {
namespace {

using P = Parametro;

P Int(const char* n) { return {n, P::Inteiro}; }
P Txt(const char* n) { return {n, P::Texto}; }
P TipoDoc() { return {"tipoDocumentoRetorno", P::Enumeracao, nullptr, &qk::cargo::TipoDocumentoRetorno}; }

} // namespace

const Porta& PortaMDFe() {
    using qk::cargo::RetornoOfboolean;
    using qk::cargo::RetornoOfstring;
    // IMDFe registers no date-time parameter: dataEvento goes without an entry.
    static const Porta porta(kIMDFe, "WSMDFe", false, {
        {"BuscarMDFes", &RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU,
         {Int("protocoloIntegracaoCarga"), TipoDoc(), Int("inicio"), Int("limite")}},
        {"BuscarMDFesPorCarga", &RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU,
         {Int("protocoloIntegracaoCarga"), TipoDoc(), Int("inicio"), Int("limite")}},
        {"BuscarMDFesPorPeriodo", &RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU,
         {Txt("dataInicial"), Txt("dataFinal"), TipoDoc(), Int("inicio"), Int("limite")}},
        {"BuscarMDFePorProtocolo", &RetornoOfMDFeUBGeyIFJ, {Int("protocoloMDFe"), TipoDoc()}},
        {"SolicitarEncerramentoMDFePorChaveCTe", &RetornoOfboolean, {Txt("chaveCTe")}},
        {"EnviarArquivoXMLMDFe", &RetornoOfstring, {{"arquivo", P::Fluxo}}},
        {"ConsultaStatusMDFePorChaveCTe", &RetornoOfStatusMDFeCgwIm_SdB, {Txt("chaveCTe")}},
        {"SolicitarEmissaoMDFe", &RetornoOfProtocoloMDFeManualUBGeyIFJ, {{"mdfeManual", P::Registro, &MDFeManual}}},
        {"BuscarMDFesPorMDFeManual", &RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU,
         {Int("protocoloIntegracaoMDFeManual"), TipoDoc(), Int("inicio"), Int("limite")}},
        {"EnviarMDFeAquaviario", &RetornoOfboolean, {{"mdfeAquaviario", P::Registro, &MDFeAquaviario}}},
        {"AtualizarSituacaoMDFeAquaviario", &RetornoOfboolean,
         {Txt("chaveMDFe"), {"statusMDFe", P::Enumeracao, nullptr, &qk::cargo::StatusMDFe}, Txt("protocolo"),
          {"dataEvento", P::DataHora}, Txt("mensagemRetornoSefaz"), Txt("motivo")}},
    }, {
        // The records with array members in the contract's order (that of their item names).
        {&PaginacaoOfMDFeUBGeyIFJ}, {&MDFe}, {&MDFeAquaviario}, {&MDFeManual},
    });
    return porta;
}

} // namespace qk::transporte
