// IMDFe: electronic manifests (MDF-e) page by page or by protocol, their
// issue for given loads, closing, status, XML upload and waterway manifests.
#include "services/cargo/retornos.h"
#include "services/transport/parametros.h"
#include "services/transport/portas.h"
#include "services/transport/tipos.h"

namespace qk::services::transport {
namespace {

// IMDFe registers no date-time parameter: dataEvento goes without an entry.
qk::soap::Parameter DataSemRegistro(std::string nome) {
    qk::soap::Parameter p = qk::soap::wcf::Timestamp(std::move(nome));
    p.unregistered = true;
    return p;
}

} // namespace

const qk::soap::PortContract& PortaMDFe() {
    using qk::services::cargo::RetornoOfboolean;
    using qk::services::cargo::RetornoOfstring;
    using namespace parametros;
    static const qk::soap::PortContract porta = Port(kIMDFe, qk::services::cargo::NamespacesCarregados().servico, {
        Op("BuscarMDFes", RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU,
           {Int("protocoloIntegracaoCarga"), TipoDocumento(), Int("inicio"), Int("limite")}),
        Op("BuscarMDFesPorCarga", RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU,
           {Int("protocoloIntegracaoCarga"), TipoDocumento(), Int("inicio"), Int("limite")}),
        Op("BuscarMDFesPorPeriodo", RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU,
           {Text("dataInicial"), Text("dataFinal"), TipoDocumento(), Int("inicio"), Int("limite")}),
        Op("BuscarMDFePorProtocolo", RetornoOfMDFeUBGeyIFJ, {Int("protocoloMDFe"), TipoDocumento()}),
        Op("SolicitarEncerramentoMDFePorChaveCTe", RetornoOfboolean, {Text("chaveCTe")}),
        Op("EnviarArquivoXMLMDFe", RetornoOfstring, {Fluxo("arquivo")}),
        Op("ConsultaStatusMDFePorChaveCTe", RetornoOfStatusMDFeCgwIm_SdB, {Text("chaveCTe")}),
        Op("SolicitarEmissaoMDFe", RetornoOfProtocoloMDFeManualUBGeyIFJ, {Rec("mdfeManual", MDFeManual)}),
        Op("BuscarMDFesPorMDFeManual", RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU,
           {Int("protocoloIntegracaoMDFeManual"), TipoDocumento(), Int("inicio"), Int("limite")}),
        Op("EnviarMDFeAquaviario", RetornoOfboolean, {Rec("mdfeAquaviario", MDFeAquaviario)}),
        Op("AtualizarSituacaoMDFeAquaviario", RetornoOfboolean,
           {Text("chaveMDFe"), Enum("statusMDFe", qk::services::cargo::StatusMDFe), Text("protocolo"),
            DataSemRegistro("dataEvento"), Text("mensagemRetornoSefaz"), Text("motivo")}),
    });
    return porta;
}

std::span<const TipoProprio> OrdemMDFe() {
    // The records with array members in the contract's order (that of their item names).
    static const TipoProprio ordem[] = {{&PaginacaoOfMDFeUBGeyIFJ}, {&MDFe}, {&MDFeAquaviario}, {&MDFeManual}};
    return ordem;
}

} // namespace qk::services::transport
