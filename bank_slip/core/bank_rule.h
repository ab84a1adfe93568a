#pragma once
// ============================================================================
// Bank rule contract and bank registry
// ============================================================================
//
// Everything that differs from bank to bank lives in one bank rule per bank:
// a class named "TBolBanco" + three-digit code ("TBolBanco341"), derived from
// qk::bol::BankRule. The engine never names a rule: at each use it builds the
// name from the bank code, creates a fresh rule object through the registry,
// checks that the rule offers the wanted operation and calls it. A rule keeps no
// state between calls (a new object is made for every call and destroyed after).
//
// Writing a rule:
//
//   #include "bank_slip/core/bank_rule.h"      // also brings the model, routines, batch
//
//   class TBolBanco341 final : public qk::bol::BankRule {
//   public:
//       TBolBanco341() : BankRule(kTodasOperacoes) {}   // or {Operacao::GetNomeBanco, ...}
//       std::string GetNomeBanco() override { return "Banco Itaú S.A."; }
//       std::string CalcularDigitoNossoNumero(TBolTitulo& t) override;
//       std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override;
//       void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
//                           std::string& ACarteira, std::string& AEspecieDocumento,
//                           std::string& AUsoBanco) override;
//       bool GerarRemessa(TBolCobranca& ACobranca, std::vector<std::string>& Remessa) override;
//       bool LerRetorno(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) override;
//   };
//
// An operation the rule does not list in its constructor is "missing": the
// engine reports the caller's message for a missing operation and never calls
// it, even when the class overrides it. Listing an operation without
// overriding it reaches the base version, which raises "missing" too (a bug
// to fix in the rule).
//
// Registering: bank_slip/banks defines qk::bank_slip::RegistrarBancos(), which calls
//   RegisterBankRule<TBolBanco707>("TBolBanco707");  ... in the order of the
// banks' modules. Registering a name a second time is ignored (the first stays),
// so RegistrarBancos() may be reached more than once. The library's load calls
// RegistrarBancos() once before anything else uses the engine; tests call it
// themselves (or register their own rule directly).
//
// Texts are UTF-8 std::string; remittance lines are written to the file in
// Windows-1252 by the batch, return lines reach LerRetorno already decoded to
// UTF-8 (so a line of 400 characters may hold more than 400 bytes when it has
// accented letters: cut fields with cnab::LinhaRetorno, qk::Utf8Length/Utf8Copy or
// AjustarTexto). The lines are views into the file's text, which the batch holds
// while the rule reads them: a rule copies what it keeps.
//
// The model (TBolTitulo, TBolCedente, ...) is described at the top of
// bol_model.h: plain values are public members, TBolBanco::Codigo() and the
// address's Estado()/CEP() are methods. The shared routines (AjustarTexto,
// PreencherZeros/PreencherBrancos, check digits, ObterFatorVencimento,
// AplicarMascara, FormatarCentavos, FormatarValor) are in rotinas.h; the bar
// code and typeable line in bol_codbar.h.
//
// The slip filling, which skips a missing rule or operation silently, uses
//   auto r = CreateBankRule("TBolBanco" + CodigoBancoTitulo(t));
//   if (r && r->Oferece(Operacao::FormatarBoleto)) r->FormatarBoleto(t, ...);
// and prints what r->ImpressaoDoTitulo(t) says of the bank's logo, name, code and payment place.
//
// Errors: raise qk::Exception with the bank's Portuguese message. A rule
// without files raises RemessaIndisponivel()/RetornoIndisponivel() below, or
// returns false, as its bank says.
//
// Remittance files of any size: a file is a header from the first title, the
// records of each title and closing lines that count them, so a rule writes
// it title by title (RemessaPorTitulo, an EscritaRemessa that keeps only its
// counts) and answers GerarRemessa with EscreverRemessa over the batch:
//
//   std::unique_ptr<EscritaRemessa> RemessaPorTitulo(const TBolCobranca& c) override {
//       return std::make_unique<Remessa341>(c);      // nullptr: no file; or raise
//   }
//   bool GerarRemessa(TBolCobranca& c, std::vector<std::string>& r) override {
//       return EscreverRemessa(RemessaPorTitulo(c).get(), c, r);
//   }
//
// RemessaEmFluxo (bol_cobranca.h) then writes a file of a hundred thousand
// titles holding one. A rule that only overrides GerarRemessa still works
// there: its titles are gathered and handed to it at the end.
// ============================================================================
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "bank_slip/core/bol_model.h"
#include "bank_slip/core/bol_cobranca.h"
#include "bank_slip/core/impressao_boleto.h"
#include "bank_slip/core/rotinas.h"
#include "platform/core/errors.h"

namespace qk::bank_slip {

// The lines of a return file, as LerRetorno receives them.
using LinhasRetorno = std::vector<std::string_view>;

// The six operations a rule may offer, under their names.
enum class Operacao : unsigned {
    GetNomeBanco = 1u << 0,
    CalcularDigitoNossoNumero = 1u << 1,
    GetCampoLivreCodigoBarra = 1u << 2,
    FormatarBoleto = 1u << 3,
    GerarRemessa = 1u << 4,
    LerRetorno = 1u << 5,
};
const char* NomeOperacao(Operacao op);   // "GetNomeBanco", ...

// One remittance file written as its titles come: each title's records as it comes (before the
// first title's, the file's header from it), the closing lines after the last. Made by
// BankRule::RemessaPorTitulo for one file; it keeps what its closing lines count, and reads the
// file's settings from the batch it was made for (which outlives it).
class EscritaRemessa {
public:
    virtual ~EscritaRemessa() = default;
    // Appends the records of the next title (for the first, the header before them).
    virtual void Titulo(TBolTitulo& ATitulo, std::vector<std::string>& Remessa) = 0;
    // Appends the closing records; true: the lines are the file (GerarRemessa's true). Raises the
    // rule's message for a file without titles.
    virtual bool Terminar(std::vector<std::string>& Remessa) = 0;
};

class BankRule {
public:
    static constexpr unsigned kTodasOperacoes = 0x3Fu;

    explicit BankRule(unsigned operacoes) : operacoes_(operacoes) {}
    BankRule(std::initializer_list<Operacao> operacoes);
    virtual ~BankRule() = default;

    bool Oferece(Operacao op) const { return (operacoes_ & unsigned(op)) != 0; }

    // The bank's display name.
    virtual std::string GetNomeBanco();
    // Check digit of ATitulo.NossoNumero.
    virtual std::string CalcularDigitoNossoNumero(TBolTitulo& ATitulo);
    // The 25-digit free field, positions 20-44 of the bar code.
    virtual std::string GetCampoLivreCodigoBarra(TBolTitulo& ATitulo);
    // Texts of the slip's bank-specific boxes; the slip filling sets defaults before the call
    // and prints what the rule leaves in them.
    virtual void FormatarBoleto(TBolTitulo& ATitulo, std::string& AAgenciaCodigoCedente,
                                std::string& ANossoNumero, std::string& ACarteira,
                                std::string& AEspecieDocumento, std::string& AUsoBanco);
    // Appends the remittance records of all ACobranca.Titulos to Remessa, one line per record.
    // true: the batch writes the lines to ACobranca.NomeArquivo.
    virtual bool GerarRemessa(TBolCobranca& ACobranca, std::vector<std::string>& Remessa);
    // The remittance of a batch with ACobranca's settings (NumeroArquivo, DataArquivo,
    // LayoutArquivo, TipoMovimento; its Titulos are not read), written title by title. nullptr:
    // the rule writes no file for such a batch (GerarRemessa answers false); a rule without files
    // raises here what GerarRemessa raises. The default gathers the titles and hands them to
    // GerarRemessa at the end, for a rule that writes only from the whole batch. The rule and
    // ACobranca outlive the writer.
    virtual std::unique_ptr<EscritaRemessa> RemessaPorTitulo(const TBolCobranca& ACobranca);
    // Reads the lines of a return file and adds one title per reported title to
    // ACobranca.Titulos (emptied by the batch); may set NumeroArquivo and DataArquivo.
    virtual bool LerRetorno(TBolCobranca& ACobranca, const LinhasRetorno& Retorno);

    // How the bank's slips print (impressao_boleto.h): the standard slip unless the rule says
    // otherwise. Not one of the six operations: every rule answers it, and the slip filling asks.
    virtual const ImpressaoBoleto& Impressao() const;
    // What prints for one title: Impressao() with what the title's registration or the
    // correspondent bank through which it is issued changes.
    virtual ImpressaoBoleto ImpressaoDoTitulo(const TBolTitulo& ATitulo) const;

private:
    unsigned operacoes_;
};

using BankRuleFactory = std::function<std::unique_ptr<BankRule>()>;

// Registers a rule under its class name ("TBolBanco" + code). A name already registered is
// left as it is. Only while the library loads (no lock is taken).
void RegisterBankRule(const std::string& nomeClasse, BankRuleFactory fabrica);
template <class T>
void RegisterBankRule(const std::string& nomeClasse) {
    RegisterBankRule(nomeClasse, [] { return std::unique_ptr<BankRule>(new T()); });
}
// Registers every bank rule of bank_slip/banks, in the banks' order. Defined by bank_slip/banks.
void RegistrarBancos();

bool BankRuleRegistered(const std::string& nomeClasse);
std::vector<std::string> RegisteredBankRules();              // class names, in registration order
// Puts the named rules first, in the given order (names not registered are
// skipped); the others follow in the order they were registered.
void OrdenarRegistro(const std::vector<std::string>& nomesClasse);
// A fresh rule object for the class name, or nullptr when none is registered.
std::unique_ptr<BankRule> CreateBankRule(const std::string& nomeClasse);

// The lookup every caller of the engine makes: key "TBolBanco" + codigo, a fresh rule, the
// operation checked. Raises qk::Exception(msgSemRegra) or qk::Exception(msgSemOperacao) with
// "%s" replaced by codigoMensagem (codigo when empty). Returns the rule; the caller calls the
// operation on it. The rule object is freed when the returned pointer goes.
std::unique_ptr<BankRule> LocalizarRegra(const std::string& codigo, Operacao op,
                                         std::string_view msgSemRegra, std::string_view msgSemOperacao,
                                         const std::string& codigoMensagem = std::string());
// The bank code of a title as the engine uses it for the rule key: the beneficiary account's
// code zero-filled to three ("" -> "000").
std::string CodigoBancoTitulo(const TBolTitulo& ATitulo);
// The code reported in messages and written in the bar code: "229" -> "237", others unchanged.
std::string CodigoBancoExibicao(const std::string& codigo3);

// Replaces each "%s" of msg by the next argument, in order.
std::string Formatar(std::string_view msg, std::initializer_list<std::string_view> args);

// GerarRemessa through a rule's writer: the titles of ACobranca one after the other, Remessa
// emptied first. A null writer answers false and writes nothing. The writer must be the rule's
// own: the default one (which calls GerarRemessa) raises "missing" here instead of looping.
bool EscreverRemessa(EscritaRemessa* escrita, TBolCobranca& ACobranca, std::vector<std::string>& Remessa);

// The errors a rule without files raises (bank code and bank name go into the message):
// "Geração de arquivo remessa não está disponível para o banco %s - %s"
[[noreturn]] void RemessaIndisponivel(const std::string& codigo, const std::string& nome);
// "Processamento de arquivo retorno não está disponível para o banco %s - %s"
[[noreturn]] void RetornoIndisponivel(const std::string& codigo, const std::string& nome);

} // namespace qk::bank_slip
