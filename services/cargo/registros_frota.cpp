/*
 * Describes fleet data as SOAP contract tables, with Embarcador_Frota_Veiculo as the root. From
 * it, pointers lead to equipment, model, owner, segment and tracker tables, and the model leads on
 * to its brand. Brand, model, segment and tracker records are small lookups, while equipment and
 * owner carry data of their own. Company, person, driver and cost-centre records are linked by
 * address in the same way, so a change to one of those tables reaches each record here that points
 * to it.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// Marca, Modelo and Segmento are plain strings here and do not use the tables of similar names
// that serve vehicles. The spelling Renavan also differs from Renavam in the vehicle table; these
// names are the contract's element names, so making them uniform would change the message.
QK_CONTRATO const RecordType Equipamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "Equipamento", {
    {"AnoFabricacao", Kind::Int, kOptional},
    {"AnoModelo", Kind::Int, kOptional},
    {"Ativo", Kind::Boolean, kOptional},
    {"CapacidadeTanque", Kind::Decimal, kOptional},
    {"CentroResultado", Kind::Record, kOptional | kNillable, &Embarcador_Financeiro_CentroResultado},
    {"Chassi", Kind::String, kOptional | kNillable},
    {"Codigo", Kind::Int, kOptional},
    {"Cor", Kind::String, kOptional | kNillable},
    {"DataAquisicao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"Hodometro", Kind::Decimal, kOptional},
    {"Horimetro", Kind::Decimal, kOptional},
    {"Marca", Kind::String, kOptional | kNillable},
    {"Modelo", Kind::String, kOptional | kNillable},
    {"Numero", Kind::String, kOptional | kNillable},
    {"Renavan", Kind::String, kOptional | kNillable},
    {"Segmento", Kind::String, kOptional | kNillable}}};
// Shares the TipoVeiculo enumeration with the vehicle table, so both must accept the same set of
// values.
QK_CONTRATO const RecordType Marca{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "Marca", {
    {"Ativo", Kind::Boolean, kOptional},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"TipoVeiculo", Kind::Enum, kOptional, nullptr, &TipoVeiculo}}};
// The brand hangs from the model, not from the vehicle: a reader goes from vehicle to Modelo to
// Marca, and finds no brand record if Modelo is absent or nil. The &Marca in the row is the
// address of the table above, while the quoted "Marca" is the element name.
QK_CONTRATO const RecordType Modelo{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "Modelo", {
    {"Ativo", Kind::Boolean, kOptional},
    {"CodigoFIPE", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"Marca", Kind::Record, kOptional | kNillable, &Marca},
    {"NumeroEixos", Kind::Int, kOptional},
    {"PossuiArla32", Kind::Boolean, kOptional}}};
// FornecedorValePedagio and ResponsavelValePedagio both use Pessoa, but TransportadorTerceiro uses
// the company table, so the three cannot be filled by the same mapping. ValorValePedagio has no
// nil form; omitting it is the only way to say that no amount is known, since 0 is a real value.
QK_CONTRATO const RecordType Proprietario{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "Proprietario", {
    {"CIOT", Kind::String, kOptional | kNillable},
    {"FornecedorValePedagio", Kind::Record, kOptional | kNillable, &Pessoa},
    {"NumeroCompraValePedagio", Kind::String, kOptional | kNillable},
    {"ResponsavelValePedagio", Kind::Record, kOptional | kNillable, &Pessoa},
    {"TipoTACVeiculo", Kind::Enum, kOptional, nullptr, &TipoProprietarioVeiculo},
    {"TransportadorTerceiro", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"ValorValePedagio", Kind::Decimal, kOptional}}};
QK_CONTRATO const RecordType SegmentoVeiculo{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "SegmentoVeiculo", {
    {"Codigo", Kind::Int, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Has both a string CodigoIntegracao and an Int CodigoInterno, whereas TipoComunicacaoRastreador
// below has the string code alone.
QK_CONTRATO const RecordType TecnologiaRastreador{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "TecnologiaRastreador", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"CodigoInterno", Kind::Int, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType TipoComunicacaoRastreador{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "TipoComunicacaoRastreador", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Reboques points back to this table, so trailers carry the full set of vehicle fields and can
// nest; code that walks the types must guard against that cycle. Ordering is ordinal, with
// capitals before lower case, which is why RNTC comes before Reboques: N sorts ahead of e.
// PossuiTagValePedagio is nillable and so can be true, false or nil, while PossuiRastreador has no
// nil form. Dates are strings of no fixed format. Capacities and Tara are Int, so a fraction such
// as 27.5 does not fit in CapacidadeM3.
QK_CONTRATO const RecordType Embarcador_Frota_Veiculo{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "Veiculo", {
    {"Anexos", Kind::RecordArray, kOptional | kNillable, &Anexo, nullptr, "Anexo", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"AnoFabricacao", Kind::Int, kOptional},
    {"AnoModelo", Kind::Int, kOptional},
    {"Ativo", Kind::Boolean, kOptional},
    {"CapacidadeKG", Kind::Int, kOptional},
    {"CapacidadeM3", Kind::Int, kOptional},
    {"CapacidadeMaximaTanque", Kind::Decimal, kOptional},
    {"CentroResultado", Kind::Record, kOptional | kNillable, &Embarcador_Financeiro_CentroResultado},
    {"Codigo", Kind::Int, kOptional},
    {"Cor", Kind::String, kOptional | kNillable},
    {"DataAquisicao", Kind::String, kOptional | kNillable},
    {"DataRetiradaCtrn", Kind::String, kOptional | kNillable},
    {"DataSuspensaoFim", Kind::String, kOptional | kNillable},
    {"DataSuspensaoInicio", Kind::String, kOptional | kNillable},
    {"DataValidadeGR", Kind::String, kOptional | kNillable},
    {"DescricaoMarcaVeiculo", Kind::String, kOptional | kNillable},
    {"DescricaoModeloVeiculo", Kind::String, kOptional | kNillable},
    {"Equipamentos", Kind::RecordArray, kOptional | kNillable, &Equipamento, nullptr, "Equipamento", DataContract("Dominio.ObjetosDeValor.Embarcador.Frota")},
    {"GrupoPessoaSegmento", Kind::Record, kOptional | kNillable, &GrupoPessoa},
    {"KilometragemAtual", Kind::Int, kOptional},
    {"MaxGross", Kind::Int, kOptional},
    {"Modelo", Kind::Record, kOptional | kNillable, &Modelo},
    {"ModeloVeicular", Kind::Record, kOptional | kNillable, &ModeloVeicular},
    {"MotivoBloqueio", Kind::String, kOptional | kNillable},
    {"Motoristas", Kind::RecordArray, kOptional | kNillable, &Embarcador_Carga_Motorista, nullptr, "Motorista", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"NumeroCartaoValePedagio", Kind::String, kOptional | kNillable},
    {"NumeroChassi", Kind::String, kOptional | kNillable},
    {"NumeroContainer", Kind::String, kOptional | kNillable},
    {"NumeroEquipamentoRastreador", Kind::String, kOptional | kNillable},
    {"NumeroFrota", Kind::String, kOptional | kNillable},
    {"NumeroMotor", Kind::String, kOptional | kNillable},
    {"OrdemReboque", Kind::Int, kOptional},
    {"Placa", Kind::String, kOptional | kNillable},
    {"PossuiRastreador", Kind::Boolean, kOptional},
    {"PossuiTagValePedagio", Kind::Boolean, kOptional | kNillable},
    {"Proprietario", Kind::Record, kOptional | kNillable, &Proprietario},
    {"RNTC", Kind::String, kOptional | kNillable},
    {"Reboques", Kind::RecordArray, kOptional | kNillable, &Embarcador_Frota_Veiculo, nullptr, "Veiculo", DataContract("Dominio.ObjetosDeValor.Embarcador.Frota")},
    {"Renavam", Kind::String, kOptional | kNillable},
    {"SegmentoVeiculo", Kind::Record, kOptional | kNillable, &SegmentoVeiculo},
    {"Tara", Kind::Int, kOptional},
    {"TaraContainer", Kind::Int, kOptional},
    {"TecnologiaRastreador", Kind::Record, kOptional | kNillable, &TecnologiaRastreador},
    {"TipoCarroceria", Kind::Enum, kOptional, nullptr, &TipoCarroceria},
    {"TipoComunicacaoRastreador", Kind::Record, kOptional | kNillable, &TipoComunicacaoRastreador},
    {"TipoPropriedadeVeiculo", Kind::Enum, kOptional, nullptr, &TipoPropriedadeVeiculo},
    {"TipoRodado", Kind::Enum, kOptional, nullptr, &TipoRodado},
    {"TipoTagValePedagio", Kind::Enum, kOptional | kNillable, nullptr, &ModoCompraValePedagioTarget},
    {"TipoVeiculo", Kind::Enum, kOptional, nullptr, &TipoVeiculo},
    {"Transportador", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"UF", Kind::String, kOptional | kNillable},
    {"ValorContainerAverbacao", Kind::Decimal, kOptional},
    {"XCampo", Kind::String, kOptional | kNillable},
    {"XTexto", Kind::String, kOptional | kNillable}}};

} // namespace qk::services::cargo
