/*
 * Describes places as SOAP contract tables: addresses, cities, countries, regions, border
 * crossings and client subareas. Localidade is the shared centre, reached from Endereco through
 * Cidade and from Fronteira, and it leads on to Pais and Regiao. A change to it therefore shows in
 * both addresses and border crossings.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// Belongs to the Dominio.ObjetosDeValor namespace, while the Pais and Regiao it points to sit in
// Embarcador.Localidade, so one message mixes both.
QK_CONTRATO const RecordType Localidade{DataContract("Dominio.ObjetosDeValor"), "Localidade", {
    {"Atualizar", Kind::Boolean, kOptional},
    {"Codigo", Kind::Int, kOptional},
    {"CodigoDocumento", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"IBGE", Kind::Int, kOptional},
    {"Pais", Kind::Record, kOptional | kNillable, &Pais},
    {"Regiao", Kind::Record, kOptional | kNillable, &Regiao},
    {"SiglaUF", Kind::String, kOptional | kNillable}}};
// The state can appear twice, as UF here and as SiglaUF inside Cidade, and nothing in the table
// keeps them equal. Latitude and Longitude are strings, so the decimal separator is not fixed by
// the contract and a reader must parse them with care.
QK_CONTRATO const RecordType Endereco{DataContract("Dominio.ObjetosDeValor.Embarcador.Localidade"), "Endereco", {
    {"Bairro", Kind::String, kOptional | kNillable},
    {"CEP", Kind::String, kOptional | kNillable},
    {"CEPSemFormato", Kind::String, kOptional | kNillable},
    {"Cidade", Kind::Record, kOptional | kNillable, &Localidade},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"CodigoTelefonicoPais", Kind::String, kOptional | kNillable},
    {"Complemento", Kind::String, kOptional | kNillable},
    {"DDDTelefone", Kind::String, kOptional | kNillable},
    {"DadosComplementares", Kind::Record, kOptional | kNillable, &EnderecoDadosComplementares},
    {"EnderecoConcatenado", Kind::String, kOptional | kNillable},
    {"InscricaoEstadual", Kind::String, kOptional | kNillable},
    {"Latitude", Kind::String, kOptional | kNillable},
    {"Logradouro", Kind::String, kOptional | kNillable},
    {"Longitude", Kind::String, kOptional | kNillable},
    {"Numero", Kind::String, kOptional | kNillable},
    {"Telefone", Kind::String, kOptional | kNillable},
    {"Telefone2", Kind::String, kOptional | kNillable},
    {"UF", Kind::String, kOptional | kNillable}}};
// Every field is nillable text; Bairro and Complemento repeat names from Endereco, so the level
// they come from matters.
QK_CONTRATO const RecordType EnderecoDadosComplementares{DataContract("Dominio.ObjetosDeValor.Embarcador.Localidade"), "EnderecoDadosComplementares", {
    {"Bairro", Kind::String, kOptional | kNillable},
    {"Complemento", Kind::String, kOptional | kNillable},
    {"Endereco", Kind::String, kOptional | kNillable},
    {"NumeroLote", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType Pais{DataContract("Dominio.ObjetosDeValor.Embarcador.Localidade"), "Pais", {
    {"CodigoPais", Kind::Int, kOptional},
    {"NomePais", Kind::String, kOptional | kNillable},
    {"SiglaPais", Kind::String, kOptional | kNillable}}};
// The region names its main city by code and IBGE number instead of pointing to Localidade, which
// avoids a cycle, as Localidade already points here.
QK_CONTRATO const RecordType Regiao{DataContract("Dominio.ObjetosDeValor.Embarcador.Localidade"), "Regiao", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"CodigoIntegracaoLocalidadePolo", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"IBGELocalidadePolo", Kind::Int, kOptional}}};
// FronteiraOutroLado points to this same table. If two crossings A and B refer to each other as
// objects, following the link gives A, B, A and so on, so stop after one step.
QK_CONTRATO const RecordType Fronteira{DataContract("Dominio.ObjetosDeValor.Embarcador.Logistica"), "Fronteira", {
    {"CodigoFronteiraEmbarcador", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"FronteiraOutroLado", Kind::Record, kOptional | kNillable, &Fronteira},
    {"Localidade", Kind::Record, kOptional | kNillable, &Localidade}}};
// CodigoCliente is a Double while Codigo is an Int: a 14-digit client code exceeds the 32-bit
// limit of 2,147,483,647 but is still exact as a double.
QK_CONTRATO const RecordType SubareaCliente{DataContract("Dominio.ObjetosDeValor.Embarcador.Logistica"), "SubareaCliente", {
    {"Area", Kind::String, kOptional | kNillable},
    {"Codigo", Kind::Int, kOptional},
    {"CodigoCliente", Kind::Double, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"TipoSubarea", Kind::Enum, kOptional, nullptr, &TipoTipoSubareaCliente}}};

} // namespace qk::services::cargo
