/*
 * Describes people, companies, their groups, bank details, certificates and access profiles as
 * data contract tables. Pessoa is the hub: it links to bank details, an address, a group and a
 * region, and the bank details link back to Pessoa through the account holder. The cycle works
 * because rows store addresses and not nested copies, which also frees the definitions from any
 * order. The tables are constant, so nothing changes once they have been initialised.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// The bank code is text, so a code such as 001 keeps its leading zeros, which an Int would reduce
// to 1.
QK_CONTRATO const RecordType Banco{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "Banco", {
    {"CodigoBanco", Kind::String, kOptional | kNillable},
    {"NomeBanco", Kind::String, kOptional | kNillable}}};
// The two dates use Kind::DateTime, unlike the dates and times held as strings in the driver and
// access profile records. They lack kNillable, so a certificate without an end date has to omit
// DataFim and not send it as nil.
QK_CONTRATO const RecordType Certificado{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "Certificado", {
    {"CertificadoAtivo", Kind::Boolean, kOptional},
    {"DataFim", Kind::DateTime, kOptional},
    {"DataInicio", Kind::DateTime, kOptional}}};
// PortadorConta closes the loop Pessoa, DadosBancarios, Pessoa. A writer stops only where a
// message leaves the holder or that person's bank details empty, so data in which a person is the
// holder of their own account must not be linked back to itself.
QK_CONTRATO const RecordType DadosBancarios{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "DadosBancarios", {
    {"Agencia", Kind::String, kOptional | kNillable},
    {"Banco", Kind::Record, kOptional | kNillable, &Banco},
    {"DigitoAgencia", Kind::String, kOptional | kNillable},
    {"NumeroConta", Kind::String, kOptional | kNillable},
    {"PortadorConta", Kind::Record, kOptional | kNillable, &Pessoa},
    {"TipoContaBanco", Kind::Enum, kOptional, nullptr, &TipoContaBanco}}};
// Ativo may be nil, which gives it an unknown state besides true and false; the other Boolean rows
// can only be present or absent. Emails is a single String and not a StringArray, so several
// addresses would have to share one text value. Registration numbers are strings to keep their
// leading zeros.
QK_CONTRATO const RecordType Embarcador_Pessoas_Empresa{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "Empresa", {
    {"Atividade", Kind::Int, kOptional},
    {"Ativo", Kind::Boolean, kOptional | kNillable},
    {"CNPJ", Kind::String, kOptional | kNillable},
    {"Certificado", Kind::Record, kOptional | kNillable, &Certificado},
    {"CodigoDocumento", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"DadosBancarios", Kind::Record, kOptional | kNillable, &DadosBancarios},
    {"Emails", Kind::String, kOptional | kNillable},
    {"EmissaoDocumentosForaDoSistema", Kind::Boolean, kOptional},
    {"Endereco", Kind::Record, kOptional | kNillable, &Endereco},
    {"IE", Kind::String, kOptional | kNillable},
    {"InscricaoMunicipal", Kind::String, kOptional | kNillable},
    {"InscricaoST", Kind::String, kOptional | kNillable},
    {"LiberacaoParaPagamentoAutomatico", Kind::Boolean, kOptional},
    {"NomeFantasia", Kind::String, kOptional | kNillable},
    {"RNTRC", Kind::String, kOptional | kNillable},
    {"RazaoSocial", Kind::String, kOptional | kNillable},
    {"RegimeTributario", Kind::Enum, kOptional, nullptr, &RegimeTributario},
    {"SimplesNacional", Kind::Boolean, kOptional}}};
// The group belongs to the Pessoas namespace, but both arrays hold records from Carga, so their
// item namespace must be given as Carga. Using this record's own namespace would produce item
// elements that do not match the contract.
QK_CONTRATO const RecordType GrupoPessoa{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "GrupoPessoa", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"ModelosVeiculares", Kind::RecordArray, kOptional | kNillable, &ModeloVeicular, nullptr, "ModeloVeicular", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"TiposOperacaoes", Kind::RecordArray, kOptional | kNillable, &TipoOperacao, nullptr, "TipoOperacao", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")}}};
// Codigo is a String here, unlike the Int of that name in ports, ships and terminals. Nillability
// varies row by row within one kind: ExigeAgendamento and GerarCIOT may be nil, while Cliente and
// Fornecedor may not, and IndicadorIE may be nil while TipoPessoa may not. Copy the flags of the
// exact field and not those of a neighbour. The two rows ending in Exclusivo reuse the general
// enums ParametroRateioFormula and TipoEmissaoCTeDocumentos.
QK_CONTRATO const RecordType Pessoa{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "Pessoa", {
    {"AdicionarComoOutroEndereco", Kind::Boolean, kOptional},
    {"AtualizarEnderecoPessoa", Kind::Boolean, kOptional},
    {"CNAE", Kind::String, kOptional | kNillable},
    {"CPFCNPJ", Kind::String, kOptional | kNillable},
    {"Cliente", Kind::Boolean, kOptional},
    {"ClienteExterior", Kind::Boolean, kOptional},
    {"Codigo", Kind::String, kOptional | kNillable},
    {"CodigoAtividade", Kind::Int, kOptional},
    {"CodigoCategoria", Kind::String, kOptional | kNillable},
    {"CodigoDocumento", Kind::String, kOptional | kNillable},
    {"CodigoDocumentoFornecedor", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"DadosBancarios", Kind::Record, kOptional | kNillable, &DadosBancarios},
    {"Email", Kind::String, kOptional | kNillable},
    {"EmailFatura", Kind::String, kOptional | kNillable},
    {"Endereco", Kind::Record, kOptional | kNillable, &Endereco},
    {"ExigeAgendamento", Kind::Boolean, kOptional | kNillable},
    {"ExigirNumeroControleCliente", Kind::Boolean, kOptional},
    {"ExigirNumeroNumeroReferenciaCliente", Kind::Boolean, kOptional},
    {"Fornecedor", Kind::Boolean, kOptional},
    {"GerarCIOT", Kind::Boolean, kOptional | kNillable},
    {"GrupoPessoa", Kind::Record, kOptional | kNillable, &GrupoPessoa},
    {"IM", Kind::String, kOptional | kNillable},
    {"InativarCliente", Kind::Boolean, kOptional},
    {"IndicadorIE", Kind::Enum, kOptional | kNillable, nullptr, &IndicadorIE},
    {"MesoRegiao", Kind::Record, kOptional | kNillable, &MesoRegiao},
    {"NaoEObrigatorioInformarNfeNaColeta", Kind::Boolean, kOptional | kNillable},
    {"NaoEnviarParaDocsys", Kind::Boolean, kOptional},
    {"NaoExigePreenchimentoDeChecklistEntrega", Kind::Boolean, kOptional | kNillable},
    {"NomeFantasia", Kind::String, kOptional | kNillable},
    {"NumeroCUITRUIT", Kind::String, kOptional | kNillable},
    {"NumeroCartaoCIOT", Kind::String, kOptional | kNillable},
    {"Observacao", Kind::String, kOptional | kNillable},
    {"ParametroRateioFormulaExclusivo", Kind::Enum, kOptional, nullptr, &ParametroRateioFormula},
    {"RGIE", Kind::String, kOptional | kNillable},
    {"RNTRC", Kind::String, kOptional | kNillable},
    {"RaioEmMetros", Kind::Int, kOptional},
    {"RazaoSocial", Kind::String, kOptional | kNillable},
    {"RegimeTributario", Kind::Enum, kOptional, nullptr, &RegimeTributario},
    {"TipoEmissaoCTeDocumentosExclusivo", Kind::Enum, kOptional, nullptr, &TipoEmissaoCTeDocumentos},
    {"TipoFavorecidoCIOT", Kind::Enum, kOptional | kNillable, nullptr, &TipoFavorecidoCIOT},
    {"TipoPagamentoCIOT", Kind::Enum, kOptional | kNillable, nullptr, &TipoPagamentoCIOT},
    {"TipoPessoa", Kind::Enum, kOptional, nullptr, &TipoPessoa}}};
// Lives in the Usuarios namespace, unlike the other records defined beside it, and is used by
// Funcionario.PerfilAcesso. The start and end of the access period are plain strings, so the table
// sets no time format.
QK_CONTRATO const RecordType PerfilAcesso{DataContract("Dominio.ObjetosDeValor.Embarcador.Usuarios"), "PerfilAcesso", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"HorarioFinalAcesso", Kind::String, kOptional | kNillable},
    {"HorarioInicioAcesso", Kind::String, kOptional | kNillable},
    {"Protocolo", Kind::Int, kOptional},
    {"Situacao", Kind::String, kOptional | kNillable}}};

} // namespace qk::services::cargo
