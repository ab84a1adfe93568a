// The records that only the NF-e port type INFe declares.
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"
#include "services/transport/construcao.h"
#include "services/transport/tipos.h"

namespace qk::services::transport {

using namespace construcao;
using qk::services::cargo::DataContract;

// Neither enumeration of this file starts with a neutral name: 0 is Autorizado here, so a status
// left at zero states an authorised document.
QK_CONTRATO const qk::soap::EnumType StatusNfe{DataContract("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), "StatusNfe",
    {"Autorizado", "Cancelado"}};
// 0 is Faturamento and 1 is RemessaPallet. NotaFiscalChave and TokenNF both carry it under its own
// name.
QK_CONTRATO const qk::soap::EnumType TipoNotaFiscalIntegrada{DataContract("Dominio.ObjetosDeValor.Embarcador.Enumeradores"),
    "TipoNotaFiscalIntegrada", {"Faturamento", "RemessaPallet"}};

// Serie is text here, while the MDFe record has an integer Serie; the two need converting before
// they are compared.
QK_CONTRATO const RecordType DadosNotaFiscal{DataContract("Dominio.ObjetosDeValor.WebService.NFe"), "DadosNotaFiscal", {
    Texto("Chave"), Texto("CodigoIntegracaoDestinatario"), Texto("CodigoIntegracaoEmitente"), Inteiro("Numero"),
    Texto("NumeroCarga"), Texto("Serie")}};
// The enumeration StatusNfe goes under the shorter member name Status, and callers use the member
// name.
QK_CONTRATO const RecordType NotaFiscalChave{DataContract("Dominio.ObjetosDeValor.Embarcador.NFe"), "NotaFiscalChave", {
    Texto("ChaveNFe"), Texto("NumeroFatura"), Enumeracao("Status", StatusNfe),
    Enumeracao("TipoNotaFiscalIntegrada", TipoNotaFiscalIntegrada)}};
// Token is plain text beside a nested Averbacao record, which is the cargo contract's own type and
// not a copy.
QK_CONTRATO const RecordType TokenNF{DataContract("Dominio.ObjetosDeValor.Embarcador.NFe"), "TokenNF", {
    Registro("AverbacaoNF", qk::services::cargo::Averbacao), Enumeracao("TipoNotaFiscalIntegrada", TipoNotaFiscalIntegrada),
    Texto("Token")}};
// The file's content and its extension are separate texts, so Arquivo alone does not tell the
// format.
QK_CONTRATO const RecordType CanhotoNotaFiscal{DataContract("Dominio.ObjetosDeValor.Embarcador.NFe"), "CanhotoNotaFiscal", {
    Texto("Arquivo"), Texto("Extensao")}};
// Holds its document in a PDF member, with no extension beside it as CanhotoNotaFiscal has.
QK_CONTRATO const RecordType CanhotoAvulso{DataContract("Dominio.ObjetosDeValor.Embarcador.NFe"), "CanhotoAvulso", {
    Texto("DataEmissao"), Registro("Destinatario", qk::services::cargo::Pessoa), Inteiro("Numero"), Texto("PDF"),
    Enumeracao("SituacaoCanhoto", qk::services::cargo::SituacaoCanhoto)}};

// Pages come before replies in this file, so each page is already built when the reply that wraps
// it is constructed.
QK_CONTRATO const RecordType PaginacaoOfNotaFiscal6G1AQy_Sx{Ruz(), "PaginacaoOfNotaFiscal6G1AQy_Sx",
    Paginacao(Registros("Itens", qk::services::cargo::Embarcador_NFe_NotaFiscal, "NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe"))};
QK_CONTRATO const RecordType PaginacaoOfCanhoto6G1AQy_Sx{Ruz(), "PaginacaoOfCanhoto6G1AQy_Sx",
    Paginacao(Registros("Itens", qk::services::cargo::Canhoto, "Canhoto", "Dominio.ObjetosDeValor.Embarcador.NFe"))};
// The items are this file's CanhotoAvulso; the page above has the cargo contract's Canhoto, so the
// two are not interchangeable.
QK_CONTRATO const RecordType PaginacaoOfCanhotoAvulso6G1AQy_Sx{Ruz(), "PaginacaoOfCanhotoAvulso6G1AQy_Sx",
    Paginacao(Registros("Itens", CanhotoAvulso, "CanhotoAvulso", "Dominio.ObjetosDeValor.Embarcador.NFe"))};
// The one page here whose items come from WebService.NFe; the others name Embarcador.NFe. The
// namespace must stay that of DadosNotaFiscal's own declaration.
QK_CONTRATO const RecordType PaginacaoOfDadosNotaFiscalgj5B5PAD{Ruz(), "PaginacaoOfDadosNotaFiscalgj5B5PAD",
    Paginacao(Registros("Itens", DadosNotaFiscal, "DadosNotaFiscal", "Dominio.ObjetosDeValor.WebService.NFe"))};

// Read from the outside in: reply, Objeto, page, Itens, then one NotaFiscal.
QK_CONTRATO const RecordType RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU{Ruz(),
    "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU", Retorno(Registro("Objeto", PaginacaoOfNotaFiscal6G1AQy_Sx))};
// The only reply here without a page: Objeto is a single CanhotoNotaFiscal.
QK_CONTRATO const RecordType RetornoOfCanhotoNotaFiscal6G1AQy_Sx{Ruz(), "RetornoOfCanhotoNotaFiscal6G1AQy_Sx",
    Retorno(Registro("Objeto", CanhotoNotaFiscal))};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU{Ruz(),
    "RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU", Retorno(Registro("Objeto", PaginacaoOfCanhotoAvulso6G1AQy_Sx))};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU{Ruz(),
    "RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU", Retorno(Registro("Objeto", PaginacaoOfCanhoto6G1AQy_Sx))};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU{Ruz(),
    "RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU", Retorno(Registro("Objeto", PaginacaoOfDadosNotaFiscalgj5B5PAD))};

} // namespace qk::services::transport
