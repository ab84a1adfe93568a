/*
 * Describes employees, drivers and drivers' contact people as constant SOAP data contract tables.
 * A record pairs a contract namespace and name with its field rows, and a row can point to another
 * record or to an enum. Those links are plain addresses, so Motorista can refer to
 * MotoristaContato before its definition. Rows stay in ordinal name order, the default member
 * order of data contracts, in which capitals sort before lowercase letters.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// A row's fourth slot takes a record and its fifth an enum, so TipoComercial needs nullptr before
// the enum address. That row also lacks kNillable: the element may be left out, but not sent as
// nil.
QK_CONTRATO const RecordType Funcionario{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Funcionario", {
    {"CNPJ", Kind::String, kOptional | kNillable},
    {"CPF", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Email", Kind::String, kOptional | kNillable},
    {"Login", Kind::String, kOptional | kNillable},
    {"Nome", Kind::String, kOptional | kNillable},
    {"PerfilAcesso", Kind::Record, kOptional | kNillable, &PerfilAcesso},
    {"RG", Kind::String, kOptional | kNillable},
    {"Telefone", Kind::String, kOptional | kNillable},
    {"TipoComercial", Kind::Enum, kOptional, nullptr, &TipoComercial}}};
// The C++ name carries a prefix, while the contract name stays plain Motorista. tipoMotorista
// comes last because a lowercase t sorts after the capital T of Transportador. The Data... fields
// are strings, so this table enforces no date format. ListaDadosBancarios takes its item namespace
// from Pessoas, where DadosBancarios is defined, not from the Carga namespace of this record.
QK_CONTRATO const RecordType Embarcador_Carga_Motorista{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Motorista", {
    {"Ativo", Kind::Boolean, kOptional | kNillable},
    {"CPF", Kind::String, kOptional | kNillable},
    {"CategoriaCNH", Kind::String, kOptional | kNillable},
    {"Codigo", Kind::Int, kOptional},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"DadosBancarios", Kind::Record, kOptional | kNillable, &DadosBancarios},
    {"DataAdmissao", Kind::String, kOptional | kNillable},
    {"DataEmissaoRG", Kind::String, kOptional | kNillable},
    {"DataHabilitacao", Kind::String, kOptional | kNillable},
    {"DataNascimento", Kind::String, kOptional | kNillable},
    {"DataSuspensaoFim", Kind::String, kOptional | kNillable},
    {"DataSuspensaoInicio", Kind::String, kOptional | kNillable},
    {"DataValidadeGR", Kind::String, kOptional | kNillable},
    {"DataVencimentoHabilitacao", Kind::String, kOptional | kNillable},
    {"Email", Kind::String, kOptional | kNillable},
    {"Endereco", Kind::Record, kOptional | kNillable, &Endereco},
    {"Escolaridade", Kind::Enum, kOptional | kNillable, nullptr, &Escolaridade},
    {"EstadoCivil", Kind::Enum, kOptional | kNillable, nullptr, &EstadoCivil},
    {"EstadoRG", Kind::String, kOptional | kNillable},
    {"ListaContatos", Kind::RecordArray, kOptional | kNillable, &MotoristaContato, nullptr, "MotoristaContato", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"ListaDadosBancarios", Kind::RecordArray, kOptional | kNillable, &DadosBancarios, nullptr, "DadosBancarios", DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas")},
    {"MotivoBloqueio", Kind::String, kOptional | kNillable},
    {"Nome", Kind::String, kOptional | kNillable},
    {"NumeroCartao", Kind::String, kOptional | kNillable},
    {"NumeroHabilitacao", Kind::String, kOptional | kNillable},
    {"NumeroPISPASEP", Kind::String, kOptional | kNillable},
    {"OrgaoEmissorRG", Kind::Enum, kOptional | kNillable, nullptr, &OrgaoEmissorRG},
    {"RG", Kind::String, kOptional | kNillable},
    {"Transportador", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"tipoMotorista", Kind::Enum, kOptional, nullptr, &TipoMotorista}}};
// Item record of ListaContatos in Motorista. That row repeats this contract name and namespace as
// literals, so a rename here has to be made there too.
QK_CONTRATO const RecordType MotoristaContato{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "MotoristaContato", {
    {"CPF", Kind::String, kOptional | kNillable},
    {"DataNascimento", Kind::String, kOptional | kNillable},
    {"Email", Kind::String, kOptional | kNillable},
    {"Nome", Kind::String, kOptional | kNillable},
    {"Telefone", Kind::String, kOptional | kNillable},
    {"TipoParentesco", Kind::Enum, kOptional, nullptr, &TipoParentesco}}};

} // namespace qk::services::cargo
