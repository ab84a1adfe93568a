// The CT-e billing records that only the CT-e port type ICTe declares, and
// its reply and page wrappers.
#include "services/cargo/retornos.h"
#include "services/cargo/tipos.h"
#include "services/transport/construcao.h"
#include "services/transport/tipos.h"

namespace qk::services::transport {

using namespace construcao;
using qk::services::cargo::DataContract;
using qk::soap::EnumType;

// The extern declaration in tipos.h gives this const external linkage; without that include it
// would be private to this file and other files could not link to it. The list holds names without
// numbers, so a value's number is its place, counted from 0 as in the example in tipos.h:
// Liquidado is 3. A name inserted in the middle would renumber those after it.
QK_CONTRATO const EnumType SituacaoFatura{DataContract("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), "SituacaoFatura",
    {"EmAntamento", "Fechado", "Cancelado", "Liquidado", "EmFechamento", "EmCancelamento", "SemRegraAprovacao",
     "AguardandoAprovacao", "AprovacaoRejeitada"}};
QK_CONTRATO const EnumType StatusTitulo{DataContract("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), "StatusTitulo",
    {"Todos", "EmAberto", "Atrazada", "Quitada", "Cancelado", "EmNegociacao", "Bloqueado"}};
// Place 0 is a status in its own right, NaoLocalizado, so a zero must not be read as "no value".
QK_CONTRATO const EnumType SituacaoDocumento{DataContract("Dominio.ObjetosDeValor.Embarcador.Enumeradores"),
    "SituacaoDocumento", {"NaoLocalizado", "Aprovado", "Rejeitado", "Inconsistente"}};

// Members stand in alphabetical order, the default order of data contract members, so a new one
// goes in at its sorted place and not at the end. The same holds for the other data contract
// records below.
QK_CONTRATO const RecordType Faturas{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "Faturas", {
    DataHora("DataEmissaoFatura"), Texto("DataEmissaoFaturaFormatado"), Inteiro("NumeroFaturaAgrupado"),
    Texto("PDFFatura"), Enumeracao("SituacaoFatura", SituacaoFatura, kOpcNil), Numero("ValorAgrupado")}};
// The list member and its items are both named Faturas, so a reader goes down two levels of the
// same name: FaturasCTe, its Faturas list, then one Faturas item with NumeroFaturaAgrupado and
// ValorAgrupado.
QK_CONTRATO const RecordType FaturasCTe{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "FaturasCTe", {
    Texto("Banco"), Texto("Chave"), Texto("DataEmissao"), Texto("DataEmissaoFormatado"), Texto("DataVencimento"),
    Texto("DataVencimentoFormatado"), Numero("Desconto"), Registro("Empresa", qk::services::cargo::Embarcador_Pessoas_Empresa),
    Registros("Faturas", Faturas, "Faturas", "Dominio.ObjetosDeValor.WebService.CTe"),
    Registro("Favorecido", qk::services::cargo::Pessoa), Inteiro("Numero"), Texto("NumeroBoleto"), Texto("NumeroControle"),
    Inteiro("NumeroFaturaIndividual"), Texto("PDFBoleto"), Texto("PDFCTe"), Inteiro("Protocolo"),
    Numero("ValorIndividual"), Numero("ValorTotal"), Registro("Viagem", qk::services::cargo::Viagem)}};
// The flat form of the two records above: the 19 members of FaturasCTe other than its list, plus
// the 6 of Faturas, make these 25. A member added to either of those is not picked up here, since
// nothing is shared between the lists.
QK_CONTRATO const RecordType CTeFatura{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "CTeFatura", {
    Texto("Banco"), Texto("Chave"), Texto("DataEmissao"), DataHora("DataEmissaoFatura"),
    Texto("DataEmissaoFaturaFormatado"), Texto("DataEmissaoFormatado"), Texto("DataVencimento"),
    Texto("DataVencimentoFormatado"), Numero("Desconto"), Registro("Empresa", qk::services::cargo::Embarcador_Pessoas_Empresa),
    Registro("Favorecido", qk::services::cargo::Pessoa), Inteiro("Numero"), Texto("NumeroBoleto"), Texto("NumeroControle"),
    Inteiro("NumeroFaturaAgrupado"), Inteiro("NumeroFaturaIndividual"), Texto("PDFBoleto"), Texto("PDFCTe"),
    Texto("PDFFatura"), Inteiro("Protocolo"), Enumeracao("SituacaoFatura", SituacaoFatura, kOpcNil),
    Numero("ValorAgrupado"), Numero("ValorIndividual"), Numero("ValorTotal"), Registro("Viagem", qk::services::cargo::Viagem)}};
// Both dates are text members, unlike DataEmissaoFatura above, so a caller gets a string and must
// convert it itself.
QK_CONTRATO const RecordType Titulo{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "Titulo", {
    Registro("CTe", qk::services::cargo::WebService_CTe_CTe), Texto("DataPagamento"), Texto("DataVencimento"),
    Enumeracao("StatusPagamento", StatusTitulo), Numero("ValorTitulo")}};
// Despite its name this is no reply wrapper: it is built without Retorno, lies outside the Ruz
// namespace and reports its outcome in members of its own.
QK_CONTRATO const RecordType RetornoIntegracaoPagamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Escrituracao"),
    "RetornoIntegracaoPagamento", {Texto("MensagemRetorno"), Logico("ProcessadoSucesso"), Inteiro("ProtolocoIntegracao")}};
QK_CONTRATO const RecordType SituacaoCTe{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "SituacaoCTe", {
    Texto("ChaveCTe"), Inteiro("ProtocoloCTe"), Enumeracao("SituacaoDocumento", SituacaoDocumento)}};

// Retorno builds the member list of a reply around the one Objeto member it is given, so the
// wrappers below differ only in their name and in the type of Objeto.
QK_CONTRATO const RecordType RetornoOfCTepIzbOyUQ{Ruz(), "RetornoOfCTepIzbOyUQ",
    Retorno(Registro("Objeto", qk::services::cargo::WebService_CTe_CTe))};
// Easily confused with the wrapper above: Objeto is the Embarcador CTe here and the WebService CTe
// there. They are two record types with one XML name, and only the suffix tells the replies apart.
QK_CONTRATO const RecordType RetornoOfCTe_S2VakUsz{Ruz(), "RetornoOfCTe_S2VakUsz",
    Retorno(Registro("Objeto", qk::services::cargo::Embarcador_CTe_CTe))};
QK_CONTRATO const RecordType RetornoOfDocumentosCTepIzbOyUQ{Ruz(), "RetornoOfDocumentosCTepIzbOyUQ",
    Retorno(Registro("Objeto", qk::services::cargo::DocumentosCTe))};
QK_CONTRATO const RecordType RetornoOfFaturasCTepIzbOyUQ{Ruz(), "RetornoOfFaturasCTepIzbOyUQ",
    Retorno(Registro("Objeto", FaturasCTe))};
// Objeto is itself the list here, with no page and no Itens level between: the reply's Objeto
// holds the SituacaoCTe items directly.
QK_CONTRATO const RecordType RetornoOfArrayOfSituacaoCTepIzbOyUQ{Ruz(), "RetornoOfArrayOfSituacaoCTepIzbOyUQ",
    Retorno(Registros("Objeto", SituacaoCTe, "SituacaoCTe", "Dominio.ObjetosDeValor.WebService.CTe"))};
// The item namespace is Embarcador.CTe, where DadosAverbacao is declared, and not the
// WebService.CTe of the other lists in this file.
QK_CONTRATO const RecordType RetornoOfArrayOfDadosAverbacao_S2VakUsz{Ruz(), "RetornoOfArrayOfDadosAverbacao_S2VakUsz",
    Retorno(Registros("Objeto", DadosAverbacao, "DadosAverbacao", "Dominio.ObjetosDeValor.Embarcador.CTe"))};
// The page type is constructed further down in this file, and objects of one file are built in
// order of definition. Only its address may be used here; reading its members at this point would
// find an object not yet built.
QK_CONTRATO const RecordType RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU{Ruz(), "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU",
    Retorno(Registro("Objeto", PaginacaoOfCTepIzbOyUQ))};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfCTeComplementarpIzbOyUQ51p1vPsU{Ruz(),
    "RetornoOfPaginacaoOfCTeComplementarpIzbOyUQ51p1vPsU", Retorno(Registro("Objeto", PaginacaoOfCTeComplementarpIzbOyUQ))};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfCTeAverbacaopIzbOyUQ51p1vPsU{Ruz(),
    "RetornoOfPaginacaoOfCTeAverbacaopIzbOyUQ51p1vPsU", Retorno(Registro("Objeto", PaginacaoOfCTeAverbacaopIzbOyUQ))};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfCTeFaturapIzbOyUQ51p1vPsU{Ruz(),
    "RetornoOfPaginacaoOfCTeFaturapIzbOyUQ51p1vPsU", Retorno(Registro("Objeto", PaginacaoOfCTeFaturapIzbOyUQ))};
QK_CONTRATO const RecordType RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU{Ruz(),
    "RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU", Retorno(Registro("Objeto", PaginacaoOfTitulopIzbOyUQ))};
// Paginacao does for a page what Retorno does for a reply, around a list named Itens. A paged
// answer is read as reply, Objeto, Itens, then one CTe.
QK_CONTRATO const RecordType PaginacaoOfCTepIzbOyUQ{Ruz(), "PaginacaoOfCTepIzbOyUQ",
    Paginacao(Registros("Itens", qk::services::cargo::WebService_CTe_CTe, "CTe", "Dominio.ObjetosDeValor.WebService.CTe"))};
// The C++ name carries the namespace tail, while the item name string is the plain XML name,
// CTeComplementar.
QK_CONTRATO const RecordType PaginacaoOfCTeComplementarpIzbOyUQ{Ruz(), "PaginacaoOfCTeComplementarpIzbOyUQ",
    Paginacao(Registros("Itens", WebService_CTe_CTeComplementar, "CTeComplementar", "Dominio.ObjetosDeValor.WebService.CTe"))};
QK_CONTRATO const RecordType PaginacaoOfCTeAverbacaopIzbOyUQ{Ruz(), "PaginacaoOfCTeAverbacaopIzbOyUQ",
    Paginacao(Registros("Itens", CTeAverbacao, "CTeAverbacao", "Dominio.ObjetosDeValor.WebService.CTe"))};
// The items are the flat CTeFatura, so each one repeats the grouped values that FaturasCTe keeps
// in a nested list.
QK_CONTRATO const RecordType PaginacaoOfCTeFaturapIzbOyUQ{Ruz(), "PaginacaoOfCTeFaturapIzbOyUQ",
    Paginacao(Registros("Itens", CTeFatura, "CTeFatura", "Dominio.ObjetosDeValor.WebService.CTe"))};
QK_CONTRATO const RecordType PaginacaoOfTitulopIzbOyUQ{Ruz(), "PaginacaoOfTitulopIzbOyUQ",
    Paginacao(Registros("Itens", Titulo, "Titulo", "Dominio.ObjetosDeValor.WebService.CTe"))};

} // namespace qk::services::transport
