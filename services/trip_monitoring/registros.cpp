// The records of the trip-monitoring service, in the contract's order.
#include "services/trip_monitoring/registros.h"

#include "platform/soap/element_forms.h"

namespace qk::services::trip_monitoring {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::kReference;
using qk::soap::Kind;
using qk::soap::RecordType;

// Ns() runs while the library loads, so the namespace setting is read then and must be readable
// that early. In this file text and nested members are kOptional, while numbers, dates and
// booleans have either 0 or kNillable. ReturnDataset is built further down, so only its address
// may be used here.
QK_MONITORAMENTO const RecordType sgrAdicionarProgramacaoResult{Ns(), "sgrAdicionarProgramacaoResult", {
    {"ReturnID", Kind::Int, 0},
    {"ReturnDescription", Kind::String, kOptional},
    {"ReturnDataset", Kind::Record, kOptional, &ReturnDataset},
}};
// The same three members as the result above, kept as a type of its own because the XML type name
// differs. A change to one must be made in the other by hand.
QK_MONITORAMENTO const RecordType sgrEditarProgramacaoResult{Ns(), "sgrEditarProgramacaoResult", {
    {"ReturnID", Kind::Int, 0},
    {"ReturnDescription", Kind::String, kOptional},
    {"ReturnDataset", Kind::Record, kOptional, &ReturnDataset},
}};
// The member is carried as an XML document and not as typed members, so its content has to be read
// as XML. It is the only use of XmlDocument and kReference in these records.
QK_MONITORAMENTO const RecordType ReturnDataset{Ns(), "ReturnDataset", {
    {"schema", Kind::XmlDocument, kReference},
}};
// The code and text are named Codigo and Mensagem here, not ReturnID and ReturnDescription as in
// the add and edit results, so the three cannot be read by the same member names. ElementoGlobal
// accepts this type.
QK_MONITORAMENTO const RecordType sgrCancelaProgramacaoResult{Ns(), "sgrCancelaProgramacaoResult", {
    {"Codigo", Kind::Int, 0},
    {"Mensagem", Kind::String, kOptional},
}};
// The first of three levels: this result holds a record sgrRetornaReservasCliente, that holds a
// list Table, and the list holds the Table1 rows. Both the record and the list are optional, so a
// reader must expect either to be missing.
QK_MONITORAMENTO const RecordType sgrRetornaReservasClienteResult{Ns(), "sgrRetornaReservasClienteResult", {
    {"sgrRetornaReservasCliente", Kind::Record, kOptional, &sgrRetornaReservasCliente},
}};
// The member is Table but its items are named Table1, hence the item name as the last value. The
// nullptr only fills the place between the item type and that name; without it the string would
// land in the wrong field.
QK_MONITORAMENTO const RecordType sgrRetornaReservasCliente{Ns(), "sgrRetornaReservasCliente", {
    {"Table", Kind::RecordArray, kOptional, &Table1, nullptr, "Table1"},
}};
// The four dates are plain required members, neither optional nor nillable, while everything else
// is optional text, codes included. The numbered members go from 1 to 4 and then to 6, so do not
// build their names by counting.
QK_MONITORAMENTO const RecordType Table1{Ns(), "Table1", {
    {"CDMONIT", Kind::String, kOptional},
    {"CDPROGRAMACAO", Kind::String, kOptional},
    {"NRPLACA", Kind::String, kOptional},
    {"CARRETA1", Kind::String, kOptional},
    {"NRCPFMOT", Kind::String, kOptional},
    {"DSMOT", Kind::String, kOptional},
    {"FLSITUACAO", Kind::String, kOptional},
    {"DSFLSITUACAO", Kind::String, kOptional},
    {"CDCIDORIG", Kind::String, kOptional},
    {"DSNOMECIDORIG", Kind::String, kOptional},
    {"CDCIDDEST", Kind::String, kOptional},
    {"DSNOMECIDDEST", Kind::String, kOptional},
    {"NRCONTROLEPROGRAMACAO1", Kind::String, kOptional},
    {"NRCONTROLEPROGRAMACAO2", Kind::String, kOptional},
    {"NRCONTROLEPROGRAMACAO3", Kind::String, kOptional},
    {"NRCONTROLEPROGRAMACAO4", Kind::String, kOptional},
    {"NRCONTROLEPROGRAMACAO6", Kind::String, kOptional},
    {"DTINCL", Kind::DateTime, 0},
    {"CARACTERISTICAVEICULO", Kind::String, kOptional},
    {"DSNOMEDESTINATARIO", Kind::String, kOptional},
    {"DTPREVORIG", Kind::DateTime, 0},
    {"DTPREVCHEGADA", Kind::DateTime, 0},
    {"DTULTPOS", Kind::DateTime, 0},
    {"PROGRAMADORINCLUSAO", Kind::String, kOptional},
}};
// vlPeso may be nil, but the three dates may not, so a request has to give each of them a value.
// The destinatarios list names its items DestinatarioProgramacao.
QK_MONITORAMENTO const RecordType programacao{Ns(), "programacao", {
    {"nrProgramacao", Kind::String, kOptional},
    {"cdProduto", Kind::String, kOptional},
    {"vlPeso", Kind::Decimal, kNillable},
    {"cdTipoCarga", Kind::String, kOptional},
    {"nrCGCCPFLocalCarregamento", Kind::String, kOptional},
    {"dtPrevIniCarreg", Kind::DateTime, 0},
    {"dtPrevFimCarreg", Kind::DateTime, 0},
    {"dtConfirmacao", Kind::DateTime, 0},
    {"destinatarios", Kind::RecordArray, kOptional, &DestinatarioProgramacao, nullptr, "DestinatarioProgramacao"},
}};
// Observacao starts with a capital among members that start small; names are matched as XML names,
// so case counts. dtPrevChegada is required, while vlProdutoDestinatario can be nil.
QK_MONITORAMENTO const RecordType DestinatarioProgramacao{Ns(), "DestinatarioProgramacao", {
    {"nrCGCCPFLocalDescarga", Kind::String, kOptional},
    {"dsCliDestino", Kind::String, kOptional},
    {"cdCidDestino", Kind::String, kOptional},
    {"dtPrevChegada", Kind::DateTime, 0},
    {"cdProdutoDestinatario", Kind::String, kOptional},
    {"vlProdutoDestinatario", Kind::Decimal, kNillable},
    {"nrControleProgramacao1", Kind::String, kOptional},
    {"Observacao", Kind::String, kOptional},
    {"flTrocaNota", Kind::String, kOptional},
}};
// A general result: only Id is required, so Mensagem and Identificador may be missing even in a
// complete reply. It has nothing to do with the Retorno helper that builds the transport replies.
QK_MONITORAMENTO const RecordType Retorno{Ns(), "Retorno", {
    {"Id", Kind::Int, 0},
    {"Mensagem", Kind::String, kOptional},
    {"Identificador", Kind::String, kOptional},
}};
// CodigoStatus is the only required member, so it is the one to decide on; Placa and Status may be
// missing. The example in cliente.h reads it through IntValue.
QK_MONITORAMENTO const RecordType StatusVeiculo{Ns(), "StatusVeiculo", {
    {"Placa", Kind::String, kOptional},
    {"Status", Kind::String, kOptional},
    {"CodigoStatus", Kind::Int, 0},
}};
// The prefix belongs to the C++ name only; the XML type is Viagem. It is the root of a four-level
// tree: Viagem, Entregas, NotasFiscais, Itens. An identifier such as IdCliente that is not known
// is nil and not 0, while ViagemPrioritaria, QtdCaixas and PossuiOrdemEspecial must have a value.
// The estimated dates are required; the loading and InicioPreFrio dates may be nil.
QK_MONITORAMENTO const RecordType WSIntegracaoRavex_Viagem{Ns(), "Viagem", {
    {"Identificador", Kind::String, kOptional},
    {"EstimativaInicio", Kind::DateTime, 0},
    {"EstimativaFim", Kind::DateTime, 0},
    {"IdCliente", Kind::Int, kNillable},
    {"IdEmbarcador", Kind::Int, kNillable},
    {"IdUnidade", Kind::Int, kNillable},
    {"CNPJUnidade", Kind::String, kOptional},
    {"IdCooperativa", Kind::Int, kNillable},
    {"IdTransportadora", Kind::Int, kNillable},
    {"CodigoOrigem", Kind::String, kOptional},
    {"Origem", Kind::String, kOptional},
    {"CodigoDestino", Kind::String, kOptional},
    {"Destino", Kind::String, kOptional},
    {"TemperaturaMinima", Kind::Int, kNillable},
    {"TemperaturaMaxima", Kind::Int, kNillable},
    {"Produto", Kind::String, kOptional},
    {"Observacoes", Kind::String, kOptional},
    {"Motorista", Kind::String, kOptional},
    {"Placa", Kind::String, kOptional},
    {"FoneMotorista", Kind::String, kOptional},
    {"Tipo", Kind::String, kOptional},
    {"Peso", Kind::Decimal, kNillable},
    {"Valor", Kind::Decimal, kNillable},
    {"Cubagem", Kind::Decimal, kNillable},
    {"ViagemPrioritaria", Kind::Int, 0},
    {"Entregas", Kind::RecordArray, kOptional, &Entrega, nullptr, "Entrega"},
    {"NumeroOrdemCarregamento", Kind::String, kOptional},
    {"QtdCaixas", Kind::Int, 0},
    {"PossuiOrdemEspecial", Kind::Boolean, 0},
    {"InicioCarregamento", Kind::DateTime, kNillable},
    {"FimCarregamento", Kind::DateTime, kNillable},
    {"InicioPreFrio", Kind::DateTime, kNillable},
}};
// Sequencia is a Short, so it ends at 32767. The four receiving-hour members are text and not
// DateTime, so no time type checks their form. Latitude and Longitude can be nil here, unlike
// those of CoordenadaRoteiro and Cliente.
QK_MONITORAMENTO const RecordType Entrega{Ns(), "Entrega", {
    {"Sequencia", Kind::Short, 0},
    {"Codigo", Kind::String, kOptional},
    {"Referencia", Kind::String, kOptional},
    {"Latitude", Kind::Decimal, kNillable},
    {"Longitude", Kind::Decimal, kNillable},
    {"EstimativaInicio", Kind::DateTime, 0},
    {"EstimativaFim", Kind::DateTime, 0},
    {"Peso", Kind::Decimal, kNillable},
    {"Cubagem", Kind::Decimal, kNillable},
    {"Valor", Kind::Decimal, kNillable},
    {"Endereco", Kind::String, kOptional},
    {"Bairro", Kind::String, kOptional},
    {"Cidade", Kind::String, kOptional},
    {"TipoCliente", Kind::String, kOptional},
    {"NotasFiscais", Kind::RecordArray, kOptional, &WSIntegracaoRavex_NotaFiscal, nullptr, "NotaFiscal"},
    {"QtdCaixas", Kind::Int, 0},
    {"TempoEntrega", Kind::Int, kNillable},
    {"IniRecebManha", Kind::String, kOptional},
    {"FimRecebManha", Kind::String, kOptional},
    {"IniRecebTarde", Kind::String, kOptional},
    {"FimRecebTarde", Kind::String, kOptional},
}};
// Number types vary between members that look alike: Serie and NumeroPedido are nillable integers,
// while Numero and NumeroOrdem are text. The Id members of the seller, promoter and manager are
// text too, though the Id members of Viagem are integers. The list is Itens, but each element in
// it is an Item.
QK_MONITORAMENTO const RecordType WSIntegracaoRavex_NotaFiscal{Ns(), "NotaFiscal", {
    {"Sequencia", Kind::Short, 0},
    {"Numero", Kind::String, kOptional},
    {"Serie", Kind::Int, kNillable},
    {"TipoOperacao", Kind::String, kOptional},
    {"Referencia", Kind::String, kOptional},
    {"EstimativaInicio", Kind::DateTime, 0},
    {"EstimativaFim", Kind::DateTime, 0},
    {"Peso", Kind::Decimal, kNillable},
    {"PesoLiquido", Kind::Decimal, kNillable},
    {"Cubagem", Kind::Decimal, kNillable},
    {"Valor", Kind::Decimal, kNillable},
    {"Observacoes", Kind::String, kOptional},
    {"CodigoVendedor", Kind::String, kOptional},
    {"CodigoPromotor", Kind::String, kOptional},
    {"CodigoSupervisor", Kind::String, kOptional},
    {"CodigoGerente", Kind::String, kOptional},
    {"IdVendedor", Kind::String, kOptional},
    {"NomeVendedor", Kind::String, kOptional},
    {"FoneVendedor", Kind::String, kOptional},
    {"EmailVendedor", Kind::String, kOptional},
    {"NomeSupervisor", Kind::String, kOptional},
    {"FoneSupervisor", Kind::String, kOptional},
    {"EmailSupervisor", Kind::String, kOptional},
    {"IdPromotor", Kind::String, kOptional},
    {"NomePromotor", Kind::String, kOptional},
    {"FonePromotor", Kind::String, kOptional},
    {"EmailPromotor", Kind::String, kOptional},
    {"IdGerente", Kind::String, kOptional},
    {"NomeGerente", Kind::String, kOptional},
    {"FoneGerente", Kind::String, kOptional},
    {"EmailGerente", Kind::String, kOptional},
    {"Itens", Kind::RecordArray, kOptional, &Item, nullptr, "Item"},
    {"DivisaoEmpresarial", Kind::Int, kNillable},
    {"NumeroOrdem", Kind::String, kOptional},
    {"QtdCaixas", Kind::Int, 0},
    {"OrdemEspecial", Kind::Boolean, 0},
    {"NumeroPedido", Kind::Int, kNillable},
}};
// Sequencia is an unsigned byte, so it runs from 0 to 255 and a 256th item counted from 1 has no
// number. The weights, volumes and prices are required, while the NotaFiscal above lets its totals
// be nil. Of the dates, ValidoAte and FabricadoEm may be nil, but DiasValidade always needs a
// number.
QK_MONITORAMENTO const RecordType Item{Ns(), "Item", {
    {"Sequencia", Kind::UnsignedByte, 0},
    {"Codigo", Kind::String, kOptional},
    {"Descricao", Kind::String, kOptional},
    {"Unidade", Kind::String, kOptional},
    {"Quantidade", Kind::Decimal, 0},
    {"ValorUnitario", Kind::Decimal, 0},
    {"PesoUnitario", Kind::Decimal, 0},
    {"PesoTotalBruto", Kind::Decimal, 0},
    {"PesoTotalLiquido", Kind::Decimal, 0},
    {"PesoLiquidoUnitario", Kind::Decimal, 0},
    {"CubagemUnitaria", Kind::Decimal, 0},
    {"Lote", Kind::String, kOptional},
    {"ValidoAte", Kind::DateTime, kNillable},
    {"FabricadoEm", Kind::DateTime, kNillable},
    {"DiasValidade", Kind::Int, 0},
}};
// Not interchangeable with Viagem: its Entregas list has the same member name but holds
// EntregaPlanejada items, a different type with a different item name. The totals are required
// here, where Viagem has nillable Peso, Valor and Cubagem. DataConfirmacao is the only date that
// may be nil.
QK_MONITORAMENTO const RecordType ViagemPlanejada{Ns(), "ViagemPlanejada", {
    {"Id", Kind::Int, 0},
    {"Identificador", Kind::String, kOptional},
    {"DataCriacao", Kind::DateTime, 0},
    {"DataEstimada", Kind::DateTime, 0},
    {"CodigoRota", Kind::String, kOptional},
    {"IdVeiculo", Kind::Int, 0},
    {"PesoTotal", Kind::Decimal, 0},
    {"PesoLiquidoTotal", Kind::Decimal, 0},
    {"CubagemTotal", Kind::Decimal, 0},
    {"ValorTotal", Kind::Decimal, 0},
    {"QtdCaixas", Kind::Int, 0},
    {"QtdEntregas", Kind::Int, 0},
    {"DataConfirmacao", Kind::DateTime, kNillable},
    {"Observacoes", Kind::String, kOptional},
    {"IdEmbarcador", Kind::Int, kNillable},
    {"IdUnidade", Kind::Int, kNillable},
    {"IdCooperativa", Kind::Int, kNillable},
    {"IdTransportadora", Kind::Int, kNillable},
    {"Status", Kind::Int, 0},
    {"Placa", Kind::String, kOptional},
    {"CNPJUnidade", Kind::String, kOptional},
    {"OrdemEmbarque", Kind::String, kOptional},
    {"Doca", Kind::String, kOptional},
    {"Entregas", Kind::RecordArray, kOptional, &EntregaPlanejada, nullptr, "EntregaPlanejada"},
}};
// The leaf of the planned tree: it has no list of invoices, so nothing lies below it. Sequencia is
// an Int here and a Short in Entrega, so a large value that fits here may not fit there.
QK_MONITORAMENTO const RecordType EntregaPlanejada{Ns(), "EntregaPlanejada", {
    {"Id", Kind::Int, 0},
    {"DataCriacao", Kind::DateTime, 0},
    {"CodigoCliente", Kind::String, kOptional},
    {"IdReferencia", Kind::Int, 0},
    {"PesoTotal", Kind::Decimal, 0},
    {"PesoLiquidoTotal", Kind::Decimal, 0},
    {"CubagemTotal", Kind::Decimal, 0},
    {"ValorTotal", Kind::Decimal, 0},
    {"QtdCaixas", Kind::Int, 0},
    {"Sequencia", Kind::Int, 0},
    {"Observacoes", Kind::String, kOptional},
    {"Status", Kind::Int, 0},
    {"EstimativaInicio", Kind::DateTime, 0},
    {"EstimativaFim", Kind::DateTime, 0},
}};
// Only text and one list, all optional, so a record without Coordenadas still satisfies the
// contract and a reader must allow for that.
QK_MONITORAMENTO const RecordType RoteiroViagem{Ns(), "RoteiroViagem", {
    {"Identificador", Kind::String, kOptional},
    {"Placa", Kind::String, kOptional},
    {"Coordenadas", Kind::RecordArray, kOptional, &CoordenadaRoteiro, nullptr, "CoordenadaRoteiro"},
    {"Observacoes", Kind::String, kOptional},
}};
// All three members are required and none can be nil, so a point with an unknown coordinate cannot
// be expressed; in Entrega it can.
QK_MONITORAMENTO const RecordType CoordenadaRoteiro{Ns(), "CoordenadaRoteiro", {
    {"Latitude", Kind::Decimal, 0},
    {"Longitude", Kind::Decimal, 0},
    {"Orderm", Kind::Int, 0},
}};
// Every member is optional text, so nothing in the type itself forces a name or a code to be
// present.
QK_MONITORAMENTO const RecordType WSIntegracaoRavex_Pessoa{Ns(), "Pessoa", {
    {"Cargo", Kind::String, kOptional},
    {"Celular", Kind::String, kOptional},
    {"Codigo", Kind::String, kOptional},
    {"Email", Kind::String, kOptional},
    {"Fone", Kind::String, kOptional},
    {"Nome", Kind::String, kOptional},
}};
// Ativo and TempoServico are the only members that must have a value. All five dates are nillable,
// so DataDemissao can be nil instead of holding a made-up date.
QK_MONITORAMENTO const RecordType WSIntegracaoRavex_Motorista{Ns(), "Motorista", {
    {"Apelido", Kind::String, kOptional},
    {"Nome", Kind::String, kOptional},
    {"Endereco", Kind::String, kOptional},
    {"Complemento", Kind::String, kOptional},
    {"Cep", Kind::String, kOptional},
    {"Cidade", Kind::String, kOptional},
    {"Estado", Kind::String, kOptional},
    {"RG", Kind::String, kOptional},
    {"CPF", Kind::String, kOptional},
    {"CNH", Kind::String, kOptional},
    {"Categoria", Kind::String, kOptional},
    {"TelefoneCasa", Kind::String, kOptional},
    {"Celular", Kind::String, kOptional},
    {"Email", Kind::String, kOptional},
    {"DataAdmissao", Kind::DateTime, kNillable},
    {"DataDemissao", Kind::DateTime, kNillable},
    {"Ativo", Kind::Boolean, 0},
    {"LicencaMotoristaVencimento", Kind::DateTime, kNillable},
    {"DataLicenca", Kind::DateTime, kNillable},
    {"NomePai", Kind::String, kOptional},
    {"NomeMae", Kind::String, kOptional},
    {"TempoServico", Kind::Int, 0},
    {"DataValidadeCNH", Kind::DateTime, kNillable},
    {"TelefoneTrabalho", Kind::String, kOptional},
}};
// Latitude and Longitude are required and not nillable, yet every text, Nome and Codigo included,
// may be missing. A position of 0 and 0 therefore cannot be told from one that was never filled
// in.
QK_MONITORAMENTO const RecordType WSIntegracaoRavex_Cliente{Ns(), "Cliente", {
    {"Latitude", Kind::Decimal, 0},
    {"Longitude", Kind::Decimal, 0},
    {"Nome", Kind::String, kOptional},
    {"Cidade", Kind::String, kOptional},
    {"Codigo", Kind::String, kOptional},
    {"Endereco", Kind::String, kOptional},
    {"Email", Kind::String, kOptional},
    {"Telefone", Kind::String, kOptional},
    {"Cep", Kind::String, kOptional},
    {"Bairro", Kind::String, kOptional},
}};
// The postal code is CEP here but Cep in Motorista and Cliente, and the case counts. Unidade is a
// boolean, while the Unidade of Item and of Produto is text.
QK_MONITORAMENTO const RecordType Transportadora{Ns(), "Transportadora", {
    {"Nome", Kind::String, kOptional},
    {"NomeFantasia", Kind::String, kOptional},
    {"CNPJ", Kind::String, kOptional},
    {"Endereco", Kind::String, kOptional},
    {"Complemento", Kind::String, kOptional},
    {"CEP", Kind::String, kOptional},
    {"Cidade", Kind::String, kOptional},
    {"Estado", Kind::String, kOptional},
    {"Fone", Kind::String, kOptional},
    {"Fax", Kind::String, kOptional},
    {"Celular", Kind::String, kOptional},
    {"Fone2", Kind::String, kOptional},
    {"Email", Kind::String, kOptional},
    {"Skype", Kind::String, kOptional},
    {"Email2", Kind::String, kOptional},
    {"EmailsPanico", Kind::String, kOptional},
    {"Observacoes", Kind::String, kOptional},
    {"Website", Kind::String, kOptional},
    {"Unidade", Kind::Boolean, 0},
    {"Cooperativa", Kind::Boolean, 0},
}};
// Weight, volume and value are nillable, as in NotaFiscal and not as in Item, where the figures
// are required. Status is an integer that must always be given.
QK_MONITORAMENTO const RecordType WSIntegracaoRavex_Produto{Ns(), "Produto", {
    {"Codigo", Kind::String, kOptional},
    {"Descricao", Kind::String, kOptional},
    {"Peso", Kind::Decimal, kNillable},
    {"Cubagem", Kind::Decimal, kNillable},
    {"Valor", Kind::Decimal, kNillable},
    {"Unidade", Kind::String, kOptional},
    {"Status", Kind::Int, 0},
}};
// The trip appears twice, as the required integer IdViagem and as the optional text NumeroViagem,
// so a lookup by the latter must allow for its absence. The items are ItemDevolucao, although
// Anomalia has a list of the same name with other items.
QK_MONITORAMENTO const RecordType RetornoDevolucao{Ns(), "RetornoDevolucao", {
    {"TipoRetorno", Kind::Int, 0},
    {"SenhaControle", Kind::String, kOptional},
    {"CodigoMotivo", Kind::String, kOptional},
    {"Motivo", Kind::String, kOptional},
    {"NumeroViagem", Kind::String, kOptional},
    {"CNPJUnidade", Kind::String, kOptional},
    {"NumeroNF", Kind::String, kOptional},
    {"Placa", Kind::String, kOptional},
    {"IdViagem", Kind::Int, 0},
    {"ItensDevolvidos", Kind::RecordArray, kOptional, &ItemDevolucao, nullptr, "ItemDevolucao"},
}};
// Every figure is nillable and every text optional, so an item may come with no quantity at all;
// check for nil before adding figures up.
QK_MONITORAMENTO const RecordType ItemDevolucao{Ns(), "ItemDevolucao", {
    {"Codigo", Kind::String, kOptional},
    {"QtdeDevolvida", Kind::Decimal, kNillable},
    {"ValorDevolvido", Kind::Decimal, kNillable},
    {"PesoBrutoDevolvido", Kind::Decimal, kNillable},
    {"PesoLiquidoDevolvido", Kind::Decimal, kNillable},
    {"CubagemDevolida", Kind::Decimal, kNillable},
    {"NFDevolucao", Kind::String, kOptional},
    {"SerieNFDevolucao", Kind::String, kOptional},
}};
// Contains each member name of RetornoDevolucao and adds eleven, such as IdSetor, IdOperador,
// SerieNF and DevolucaoContabil. The list keeps the name ItensDevolvidos but holds ItemAnomalia,
// so code written for one record's items does not fit the other's.
QK_MONITORAMENTO const RecordType Anomalia{Ns(), "Anomalia", {
    {"TipoRetorno", Kind::Int, 0},
    {"SenhaControle", Kind::String, kOptional},
    {"CodigoMotivo", Kind::String, kOptional},
    {"Motivo", Kind::String, kOptional},
    {"IdSetor", Kind::Int, 0},
    {"Setor", Kind::String, kOptional},
    {"IdArea", Kind::Int, 0},
    {"Area", Kind::String, kOptional},
    {"Observacao", Kind::String, kOptional},
    {"IdUsuario", Kind::Int, 0},
    {"IdOperador", Kind::Int, 0},
    {"LoginUsuario", Kind::String, kOptional},
    {"Operador", Kind::String, kOptional},
    {"NumeroViagem", Kind::String, kOptional},
    {"CNPJUnidade", Kind::String, kOptional},
    {"NumeroNF", Kind::String, kOptional},
    {"SerieNF", Kind::String, kOptional},
    {"Placa", Kind::String, kOptional},
    {"IdViagem", Kind::Int, 0},
    {"DevolucaoContabil", Kind::Boolean, 0},
    {"ItensDevolvidos", Kind::RecordArray, kOptional, &ItemAnomalia, nullptr, "ItemAnomalia"},
}};
// Has a reason, sector and area of its own beside those of the enclosing Anomalia, so the two
// levels may differ. Unlike ItemDevolucao it has no returned value or volume.
QK_MONITORAMENTO const RecordType ItemAnomalia{Ns(), "ItemAnomalia", {
    {"Codigo", Kind::String, kOptional},
    {"QtdeDevolvida", Kind::Decimal, kNillable},
    {"PesoBrutoDevolvido", Kind::Decimal, kNillable},
    {"PesoLiquidoDevolvido", Kind::Decimal, kNillable},
    {"NFDevolucao", Kind::String, kOptional},
    {"SerieNFDevolucao", Kind::String, kOptional},
    {"CodigoMotivo", Kind::String, kOptional},
    {"Motivo", Kind::String, kOptional},
    {"IdSetor", Kind::Int, 0},
    {"Setor", Kind::String, kOptional},
    {"IdArea", Kind::Int, 0},
    {"Area", Kind::String, kOptional},
}};
// Serie is a required integer here, a nillable one in NotaFiscal, and the series in Anomalia is
// text, so matching a delivered note to the others needs a conversion and a nil check. Both
// delivery times are required.
QK_MONITORAMENTO const RecordType NotaEntregue{Ns(), "NotaEntregue", {
    {"Identificador", Kind::String, kOptional},
    {"IdViagem", Kind::Int, 0},
    {"Placa", Kind::String, kOptional},
    {"NotaFiscal", Kind::String, kOptional},
    {"Serie", Kind::Int, 0},
    {"InicioEntrega", Kind::DateTime, 0},
    {"ConclusaoEntrega", Kind::DateTime, 0},
    {"EntregaManual", Kind::Boolean, 0},
    {"IdOperador", Kind::Int, 0},
    {"Operador", Kind::String, kOptional},
}};
// The six figures are required decimals, so a missing measurement cannot be sent as nil; only
// Motivo may be left out.
QK_MONITORAMENTO const RecordType Indicadores{Ns(), "Indicadores", {
    {"TripId", Kind::Int, 0},
    {"EfetividadeNF", Kind::Decimal, 0},
    {"Devolucao", Kind::Decimal, 0},
    {"Reentrega", Kind::Decimal, 0},
    {"ViagensAprovadasFrio", Kind::Decimal, 0},
    {"Homologacao", Kind::Decimal, 0},
    {"Largada", Kind::Decimal, 0},
    {"Motivo", Kind::String, kOptional},
}};

namespace {

// Holds addresses, which are constants, so the table is ready before the records themselves are
// built. It lists all 30 records above in their order of definition, and nothing derives it from
// them: a new record has to be entered here by hand.
const RecordType* const kRegistros[] = {
    &sgrAdicionarProgramacaoResult, &sgrEditarProgramacaoResult, &ReturnDataset, &sgrCancelaProgramacaoResult,
    &sgrRetornaReservasClienteResult, &sgrRetornaReservasCliente, &Table1, &programacao, &DestinatarioProgramacao,
    &Retorno, &StatusVeiculo, &WSIntegracaoRavex_Viagem, &Entrega, &WSIntegracaoRavex_NotaFiscal, &Item,
    &ViagemPlanejada, &EntregaPlanejada, &RoteiroViagem, &CoordenadaRoteiro, &WSIntegracaoRavex_Pessoa,
    &WSIntegracaoRavex_Motorista, &WSIntegracaoRavex_Cliente, &Transportadora, &WSIntegracaoRavex_Produto,
    &RetornoDevolucao, &ItemDevolucao, &Anomalia, &ItemAnomalia, &NotaEntregue, &Indicadores,
};

// The first nine arrays are the types behind list members of the records above; the last four are
// the list of no record here. The names follow the XML type and not the C++ name, so
// WSIntegracaoRavex_NotaFiscal gives ArrayOfNotaFiscal. The flag is true for RetornoDevolucao,
// Anomalia and NotaEntregue but false for Indicadores, so it cannot be worked out from the
// position.
const ArrayRegistro kArrays[] = {
    {"ArrayOfTable1", &Table1, false},
    {"ArrayOfDestinatarioProgramacao", &DestinatarioProgramacao, false},
    {"ArrayOfEntrega", &Entrega, false},
    {"ArrayOfNotaFiscal", &WSIntegracaoRavex_NotaFiscal, false},
    {"ArrayOfItem", &Item, false},
    {"ArrayOfEntregaPlanejada", &EntregaPlanejada, false},
    {"ArrayOfCoordenadaRoteiro", &CoordenadaRoteiro, false},
    {"ArrayOfItemDevolucao", &ItemDevolucao, false},
    {"ArrayOfItemAnomalia", &ItemAnomalia, false},
    {"ArrayOfRetornoDevolucao", &RetornoDevolucao, true},
    {"ArrayOfAnomalia", &Anomalia, true},
    {"ArrayOfNotaEntregue", &NotaEntregue, true},
    {"ArrayOfIndicadores", &Indicadores, false},
};

// Entregas of Viagem, NotasFiscais of Entrega and Itens of NotaFiscal
// register no item name; their items go under the item type's name all the same.
const MembroComItem kComItem[] = {
    {&sgrRetornaReservasCliente, "Table"},
    {&programacao, "destinatarios"},
    {&ViagemPlanejada, "Entregas"},
    {&RoteiroViagem, "Coordenadas"},
    {&RetornoDevolucao, "ItensDevolvidos"},
    {&Anomalia, "ItensDevolvidos"},
};

// A static inside a function, so it is built at the first call and not at load, and its lifetime
// lets ElementoGlobal hand out addresses taken from it. All callers share this one object.
qk::soap::ElementForms& Globais() {
    static qk::soap::ElementForms formas(qk::soap::ElementForms::Shape::Derived);
    return formas;
}

} // namespace

// The spans here and below view static tables, so they stay valid while the library is loaded and
// the caller has nothing to free.
std::span<const RecordType* const> Registros() { return kRegistros; }
std::span<const ArrayRegistro> ArraysRegistros() { return kArrays; }
std::span<const MembroComItem> MembrosComNomeDeItem() { return kComItem; }

// Gives the global element form of a type, or null if it is not among the four listed. The
// comparison is by address and not by name, so the argument must be the contract's own object:
// Retorno finds its form, a copy of Retorno does not.
const RecordType* ElementoGlobal(const RecordType& tipo) {
    for (const RecordType* t :
         {&Retorno, &StatusVeiculo, &sgrCancelaProgramacaoResult, &sgrRetornaReservasClienteResult})
        if (t == &tipo) return &Globais().Of(tipo);
    // Reached for the other types too, such as Entrega or Indicadores, so the caller must test the
    // pointer before using it.
    return nullptr;
}

} // namespace qk::services::trip_monitoring
