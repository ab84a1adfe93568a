/*
 * Keeps a process-wide table of bank rules, creates them by class name and supplies the default
 * behaviour of their base class. A lookup turns a bank code into a name such as "TBolBanco246",
 * calls the registered factory and checks that the new rule offers the wanted operation, throwing
 * a worded exception otherwise. Operations a rule does not override also end in an exception.
 * Remittance writing passes the titles one by one to a writer and then closes it; the default
 * writer gathers them and calls the rule once. Registration has to come before lookup.
 */
#include "bank_slip/core/bank_rule.h"

#include <algorithm>
#include <unordered_map>

namespace qk::bank_slip {

namespace {

// The map finds a factory by name and the vector remembers the order, which an unordered map does
// not. Each name in one is also in the other, exactly once.
struct Registry {
    std::unordered_map<std::string, BankRuleFactory> fabricas;
    std::vector<std::string> ordem;
};

Registry& TheRegistry() {
    // Built on the first call, so registration works even during static initialization of other
    // sources. Later changes take no lock, so registering and sorting belong before lookups from
    // several threads.
    static Registry r;
    return r;
}

// Being [[noreturn]], it lets the non-void defaults below consist of this call without a return
// statement.
[[noreturn]] void OperacaoAusente(Operacao op) {
    // Reached only when a rule lists an operation it does not implement.
    throw qk::Exception(std::string("A operação ") + NomeOperacao(op) + " não está implementada na regra do banco");
}

// The writer of a rule that writes only from the whole batch: the titles are kept and handed to
// the rule's GerarRemessa with the batch's settings at the end.
class RemessaDoLoteInteiro final : public EscritaRemessa {
public:
    // The rule is held by reference and must outlive the writer.
    RemessaDoLoteInteiro(BankRule& regra, const TBolCobranca& c) : regra_(regra)
    {
        // The rule's GerarRemessa sees these five settings and the titles, not the caller's batch;
        // a further setting it needs has to be copied here as well.
        lote_.NomeArquivo = c.NomeArquivo;
        lote_.NumeroArquivo = c.NumeroArquivo;
        lote_.DataArquivo = c.DataArquivo;
        lote_.LayoutArquivo = c.LayoutArquivo;
        lote_.TipoMovimento = c.TipoMovimento;
    }
    // Writes no line; the output vector is first used in Terminar.
    void Titulo(TBolTitulo& t, std::vector<std::string>&) override { lote_.Titulos.Add(t); }
    bool Terminar(std::vector<std::string>& Remessa) override { return regra_.GerarRemessa(lote_, Remessa); }

private:
    BankRule& regra_;
    TBolCobranca lote_;
};

} // namespace

const char* NomeOperacao(Operacao op) {
    switch (op) {
    case Operacao::GetNomeBanco: return "GetNomeBanco";
    case Operacao::CalcularDigitoNossoNumero: return "CalcularDigitoNossoNumero";
    case Operacao::GetCampoLivreCodigoBarra: return "GetCampoLivreCodigoBarra";
    case Operacao::FormatarBoleto: return "FormatarBoleto";
    case Operacao::GerarRemessa: return "GerarRemessa";
    case Operacao::LerRetorno: return "LerRetorno";
    }
    // Reached for a value that is no single operation, for example two flags combined.
    return "";
}

BankRule::BankRule(std::initializer_list<Operacao> operacoes) : operacoes_(0) {
    // The operations are bit flags, so each enumerator needs a bit of its own; listing one twice
    // changes nothing.
    for (Operacao op : operacoes) operacoes_ |= unsigned(op);
}

std::string BankRule::GetNomeBanco() { OperacaoAusente(Operacao::GetNomeBanco); }
std::string BankRule::CalcularDigitoNossoNumero(TBolTitulo&) { OperacaoAusente(Operacao::CalcularDigitoNossoNumero); }
std::string BankRule::GetCampoLivreCodigoBarra(TBolTitulo&) { OperacaoAusente(Operacao::GetCampoLivreCodigoBarra); }
void BankRule::FormatarBoleto(TBolTitulo&, std::string&, std::string&, std::string&, std::string&, std::string&) {
    OperacaoAusente(Operacao::FormatarBoleto);
}
bool BankRule::GerarRemessa(TBolCobranca&, std::vector<std::string>&) { OperacaoAusente(Operacao::GerarRemessa); }
bool BankRule::LerRetorno(TBolCobranca&, const LinhasRetorno&) { OperacaoAusente(Operacao::LerRetorno); }
// A rule that can write title by title overrides this. The default suits a rule with its own
// GerarRemessa, which Terminar calls.
std::unique_ptr<EscritaRemessa> BankRule::RemessaPorTitulo(const TBolCobranca& ACobranca) {
    return std::make_unique<RemessaDoLoteInteiro>(*this, ACobranca);
}

bool EscreverRemessa(EscritaRemessa* escrita, TBolCobranca& ACobranca, std::vector<std::string>& Remessa) {
    // A null writer reports failure and leaves Remessa as it was, since the clearing comes later.
    if (!escrita) return false;
    // A rule that answers GerarRemessa through its writer but has none of its own would call
    // itself for ever.
    if (dynamic_cast<RemessaDoLoteInteiro*>(escrita)) OperacaoAusente(Operacao::GerarRemessa);
    Remessa.clear();
    // Titles are handed over in batch order, and Terminar follows even when there are none.
    for (int i = 0; i < ACobranca.Titulos.Count(); ++i) escrita->Titulo(ACobranca.Titulos[i], Remessa);
    return escrita->Terminar(Remessa);
}

const ImpressaoBoleto& BankRule::Impressao() const {
    // One default object shared by the rules that do not override this; the reference stays valid
    // after the rule is gone.
    static const ImpressaoBoleto padrao;
    return padrao;
}

ImpressaoBoleto BankRule::ImpressaoDoTitulo(const TBolTitulo&) const { return Impressao(); }

void RegisterBankRule(const std::string& nomeClasse, BankRuleFactory fabrica) {
    Registry& r = TheRegistry();
    // The first registration of a name wins; a repeat changes neither factory nor order, so the
    // registration functions can run twice.
    if (r.fabricas.count(nomeClasse)) return;
    r.fabricas.emplace(nomeClasse, std::move(fabrica));
    r.ordem.push_back(nomeClasse);
}

bool BankRuleRegistered(const std::string& nomeClasse) { return TheRegistry().fabricas.count(nomeClasse) != 0; }

std::vector<std::string> RegisteredBankRules() { return TheRegistry().ordem; }

// Moves the listed names to the front and keeps the rest in their former order. With A, B, C
// registered, the list C, X, C, A gives C, A, B: unknown X and the second C are skipped, and B is
// appended.
void OrdenarRegistro(const std::vector<std::string>& nomesClasse) {
    Registry& r = TheRegistry();
    std::vector<std::string> ordem;
    for (const std::string& n : nomesClasse)
        if (r.fabricas.count(n) && std::find(ordem.begin(), ordem.end(), n) == ordem.end()) ordem.push_back(n);
    for (const std::string& n : r.ordem)
        if (std::find(ordem.begin(), ordem.end(), n) == ordem.end()) ordem.push_back(n);
    r.ordem = std::move(ordem);
}

std::unique_ptr<BankRule> CreateBankRule(const std::string& nomeClasse) {
    const Registry& r = TheRegistry();
    auto it = r.fabricas.find(nomeClasse);
    // An unknown name gives null, which LocalizarRegra turns into an exception; other callers must
    // test for it.
    if (it == r.fabricas.end()) return nullptr;
    return it->second();
}

std::string Formatar(std::string_view msg, std::initializer_list<std::string_view> args) {
    std::string r;
    r.reserve(msg.size() + 16);
    auto arg = args.begin();
    for (size_t i = 0; i < msg.size(); ++i) {
        // Replaces each "%s" from left to right. When the arguments run out, further "%s" stay as
        // text: "%s - %s" with only "246" gives "246 - %s". Surplus arguments are ignored, and
        // inserted text is not scanned again.
        if (msg[i] == '%' && i + 1 < msg.size() && msg[i + 1] == 's' && arg != args.end()) {
            r.append(*arg++);
            ++i;
        } else {
            r.push_back(msg[i]);
        }
    }
    return r;
}

std::unique_ptr<BankRule> LocalizarRegra(const std::string& codigo, Operacao op, std::string_view msgSemRegra,
                                         std::string_view msgSemOperacao, const std::string& codigoMensagem) {
    // Affects the messages only; the lookup uses codigo. With codigo "229" and codigoMensagem
    // "237", the rule sought is "TBolBanco229" while an error names 237.
    const std::string& cod = codigoMensagem.empty() ? codigo : codigoMensagem;
    std::unique_ptr<BankRule> regra = CreateBankRule("TBolBanco" + codigo);
    // Must precede the Oferece test, which dereferences the rule. A caller therefore never
    // receives null.
    if (!regra) throw qk::Exception(Formatar(msgSemRegra, {cod}));
    if (!regra->Oferece(op)) throw qk::Exception(Formatar(msgSemOperacao, {cod}));
    return regra;
}

std::string CodigoBancoTitulo(const TBolTitulo& ATitulo) {
    // Three digits are needed because the class names carry them: code 33 becomes "033".
    return PreencherZeros(ATitulo.Cedente->ContaBancaria->Banco.Codigo(), 3);
}

// For display only; using the result for a lookup would select the rule of 237 instead of 229.
std::string CodigoBancoExibicao(const std::string& codigo3) { return codigo3 == "229" ? "237" : codigo3; }

void RemessaIndisponivel(const std::string& codigo, const std::string& nome) {
    throw qk::Exception(Formatar("Geração de arquivo remessa não está disponível para o banco %s - %s", {codigo, nome}));
}

void RetornoIndisponivel(const std::string& codigo, const std::string& nome) {
    throw qk::Exception(
        Formatar("Processamento de arquivo retorno não está disponível para o banco %s - %s", {codigo, nome}));
}

} // namespace qk::bank_slip
