#pragma once
// The rules every material save, delete and block obeys: the defaults of a new
// material, the checks and completions before the post, the work right after
// it, the stock rows before a delete, the numeric code ranges and the
// block/unblock command. They work on the supplies list's material query and
// on "Data_Base"; they never show anything. A check that fails comes back as
// a Recusa (the message, its box, the tab to make active and the field whose
// edit takes the focus); the form shows it and ends the action silently.
//
//   if (auto r = VerificaMaterial(Q_Material, sinais, F_SuprimentosDetalhe->Showing())) {
//       MostraRecusa(*r);   // message box, tab, focus
//       qk::Abort();
//   }
#include <optional>
#include <string>

#include "platform/db/dataset.h"

namespace qk::catalogue {

// What the screen lists: materials ("Materiais") or services ("Serviços").
enum class TipoSuprimento { Material, Servico };
// "M" or "S".
std::string LetraTipo(TipoSuprimento tipo);

// Tabs of the material detail form that a rule may make active.
enum class Aba { Nenhuma, Geral, Estoque, Fiscal };
enum class Caixa { Erro, Advertencia, Mensagem };

struct Recusa {
    std::string mensagem;
    Caixa caixa = Caixa::Erro;
    std::string titulo;    // caption of a warning box (".:: Advertência ::."); empty: the standard one
    Aba aba = Aba::Nenhuma;
    std::string campo;     // field whose edit takes the focus; empty: none
    bool operator==(const Recusa&) const = default;
};

// The detail form's two webhook flags ("I"/"U"/"N" and "S"/"N").
struct SinaisWebHooks {
    std::string tipoOperacao = "N";
    std::string enviaWebHooks = "N";
};

// ---------------------------------------------------------------- code ranges

struct FaixasNumericas {
    int64_t suprimentoIni = 0, suprimentoFim = 0;
    int64_t servicoIni = 0, servicoFim = 0;
};
// FAIXA_NUMERICA_ATIVAR is 1.
bool FaixaNumericaAtiva();
FaixasNumericas LeFaixasNumericas();

// The code a new material or service is proposed: with the ranges on, the
// highest code in the type's range plus 1, or the range's first code when
// the range holds none; with the ranges off, the next value of
// TALVO_MAT.SQ_CODIGO_MATERIAL. Two sessions may propose the same code; the
// key of TALVO_MAT.MATERIAL refuses the second that stores it.
double ProximoCodigoMaterial(TipoSuprimento tipo);

// The range check of a save (tipoMaterial "M" or "S"); nothing for other
// types or with the ranges off.
std::optional<Recusa> VerificaFaixaGravacao(double codigo, const std::string& tipoMaterial);
// The range check of an unblock.
std::optional<Recusa> VerificaFaixaDesbloqueio(double codigo, const std::string& tipoMaterial);

// ---------------------------------------------------------------- the record rules

// After an insert into the material query: the proposed code and the
// defaults of the type; EnviaWebHooks := "N".
void NovoMaterial(qk::db::TDataSet& material, TipoSuprimento tipo, SinaisWebHooks& sinais);

// Before the post: the checks and completions in order, the webhook flags
// last. `detalheVisivel`: the detail form is showing (only then do the
// warehouse and weight refusals name a tab).
std::optional<Recusa> VerificaMaterial(qk::db::TDataSet& material, SinaisWebHooks& sinais, bool detalheVisivel);

// Right after the post, in the save's transaction: the EFD type demand.
std::optional<Recusa> VerificaTipoEfd(qk::db::TDataSet& material);
// The name of a billed material reached its products.
void SincronizaProdutos(qk::db::TDataSet& material);
// The stock row of the default warehouse; true when it was created.
bool GaranteEstoqueAlmoxarifadoPadrao(qk::db::TDataSet& material);

// Before a delete, in the delete's transaction: a material whose stock has
// movements is refused (nothing removed); otherwise all its stock rows go.
std::optional<Recusa> ExcluiEstoqueMaterial(double codigoMaterial);

// ---------------------------------------------------------------- blocking

// The reason type the command asks for: "B" for a row that is not blocked, "D" for a blocked one.
std::string TipoMotivo(const std::string& situacao);
// The description of an active reason of the type, or a refusal. 0 is no reason (empty description).
std::optional<Recusa> ValidaMotivo(double idMotivo, const std::string& tipoMotivo, std::string& descricao);
// Blocks (the row is not blocked) or unblocks a material with the reason:
// an unblock outside the type's range is refused; otherwise one history row
// is written, from which the database sets the material's situation.
std::optional<Recusa> BloqueiaMaterial(double codigoMaterial, const std::string& tipoMaterial,
                                       const std::string& situacao, double idMotivo);

} // namespace qk::catalogue
