// The records that only the MDF-e port type IMDFe declares.
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"
#include "services/transport/construcao.h"
#include "services/transport/tipos.h"

namespace qk::services::transport {

using namespace construcao;
using qk::services::cargo::DataContract;

QK_CONTRATO const qk::soap::EnumType TipoModalMDFe{DataContract("Dominio.ObjetosDeValor.Embarcador.Enumeradores"),
    "TipoModalMDFe", {"Todos", "Rodoviario", "Aquaviario"}};

// The two texts are the whole record; it is used as the item of ListaCIOT in MDFeManual, so it
// must keep the namespace that is named there.
QK_CONTRATO const RecordType CIOT{DataContract("Dominio.ObjetosDeValor.MDFe"), "CIOT", {
    Texto("CNPJCPFResponsavel"), Texto("Numero")}};
// DataAutorizacao is the one member here given kOpc, and it is a date and time while DataEmissao
// is text. ChavesDeCTe and ProtocolosDeCTe are two separate lists, one of texts and one of
// integers, and nothing in the record ties their entries together.
QK_CONTRATO const RecordType MDFe{DataContract("Dominio.ObjetosDeValor.WebService.MDFe"), "MDFe", {
    Texto("Chave"), Textos("ChavesDeCTe"), DataHora("DataAutorizacao", kOpc), Texto("DataEmissao"), Inteiro("Numero"),
    Texto("PDF"), Inteiro("Protocolo"), Texto("ProtocoloAutorizacao"), Inteiros("ProtocolosDeCTe"), Inteiro("Serie"),
    Enumeracao("StatusMDFe", qk::services::cargo::StatusMDFe), Registro("TransportadoraEmitente", qk::services::cargo::Embarcador_Pessoas_Empresa),
    Texto("UFDestino"), Texto("UFOrigem"), Texto("XML"), Texto("XMLAutorizacao")}};
// Loads are named only by number, in ProtocolosDasCargas, while drivers and the vehicle travel as
// full records. Each list gives its items' XML name and namespace, which differ from member to
// member: Motorista comes from Embarcador.Carga, the other two from MDFe.
QK_CONTRATO const RecordType MDFeManual{DataContract("Dominio.ObjetosDeValor.WebService.MDFe"), "MDFeManual", {
    Registros("ListaCIOT", CIOT, "CIOT", "Dominio.ObjetosDeValor.MDFe"),
    Registros("ListaValePedagio", qk::services::cargo::MDFe_ValePedagio, "ValePedagio", "Dominio.ObjetosDeValor.MDFe"),
    Registros("Motoristas", qk::services::cargo::Embarcador_Carga_Motorista, "Motorista", "Dominio.ObjetosDeValor.Embarcador.Carga"),
    Inteiros("ProtocolosDasCargas"), Registro("Veiculo", qk::services::cargo::Embarcador_Frota_Veiculo)}};
// TransportadoraEmitente is an ObjetosDeValor_Empresa here, but the member of the same name in the
// nested MDFe is an Embarcador_Pessoas_Empresa, so a record made for one does not fit the other.
QK_CONTRATO const RecordType MDFeAquaviario{DataContract("Dominio.ObjetosDeValor.WebService.MDFe"), "MDFeAquaviario", {
    Registro("Destino", qk::services::cargo::Localidade), Registro("MDFe", MDFe), Registro("Origem", qk::services::cargo::Localidade),
    Registro("PortoDesembarque", qk::services::cargo::Porto), Registro("PortoEmbarque", qk::services::cargo::Porto),
    Registros("TerminaisDestino", qk::services::cargo::TerminalPorto, "TerminalPorto", "Dominio.ObjetosDeValor.Embarcador.Carga"),
    Registros("TerminaisOrigem", qk::services::cargo::TerminalPorto, "TerminalPorto", "Dominio.ObjetosDeValor.Embarcador.Carga"),
    Enumeracao("TipoModalMDFe", TipoModalMDFe), Registro("TransportadoraEmitente", qk::services::cargo::ObjetosDeValor_Empresa),
    Logico("UsarDadosCTe"), Logico("UsarSeguroCTe"), Registro("Viagem", qk::services::cargo::Viagem)}};
// The member starts with a small p and the type with a capital one. XML names are case-sensitive,
// so the member must be addressed exactly as written.
QK_CONTRATO const RecordType ProtocoloMDFeManual{DataContract("Dominio.ObjetosDeValor.WebService.MDFe"),
    "ProtocoloMDFeManual", {Inteiro("protocoloMDFeManual")}};

// Defined before the reply that wraps it; the reply below nests this page as Objeto, and the page
// nests MDFe under Itens.
QK_CONTRATO const RecordType PaginacaoOfMDFeUBGeyIFJ{Ruz(), "PaginacaoOfMDFeUBGeyIFJ",
    Paginacao(Registros("Itens", MDFe, "MDFe", "Dominio.ObjetosDeValor.WebService.MDFe"))};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU{Ruz(), "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU",
    Retorno(Registro("Objeto", PaginacaoOfMDFeUBGeyIFJ))};
// The same MDFe as the page's items, but alone: Objeto is the document itself, with no Itens
// level.
QK_CONTRATO const RecordType RetornoOfMDFeUBGeyIFJ{Ruz(), "RetornoOfMDFeUBGeyIFJ", Retorno(Registro("Objeto", MDFe))};
QK_CONTRATO const RecordType RetornoOfProtocoloMDFeManualUBGeyIFJ{Ruz(), "RetornoOfProtocoloMDFeManualUBGeyIFJ",
    Retorno(Registro("Objeto", ProtocoloMDFeManual))};
// Objeto is an enumeration value here and not a record, so it is read as a value and has no child
// members.
QK_CONTRATO const RecordType RetornoOfStatusMDFeCgwIm_SdB{Ruz(), "RetornoOfStatusMDFeCgwIm_SdB",
    Retorno(Enumeracao("Objeto", qk::services::cargo::StatusMDFe))};

} // namespace qk::services::transport
