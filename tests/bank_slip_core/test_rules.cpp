/*
 * Gives the engine tests bank rules with known results and known ways to fail. A rule passes the
 * BankRule constructor the operations it offers and overrides the ones it implements; in some
 * rules here the two differ. RegistrarRegrasDeTeste enters them in the registry under names such
 * as TBolBanco001, and a test has to call it before it uses one of these codes.
 */
#include "tests/bank_slip_core/test_rules.h"

#include "bank_slip/core/bank_rule.h"
#include "platform/core/format.h"

using namespace qk::bank_slip;

namespace {

// The rule where each operation succeeds. Its name is a constructor argument, so one class serves
// two codes, and two rules further down derive from it to spoil just the free field.
class RegraCompleta : public BankRule {
public:
    explicit RegraCompleta(std::string nome) : BankRule(kTodasOperacoes), nome_(std::move(nome)) {}
    std::string GetNomeBanco() override { return nome_; }
    // With false, a result above 9 becomes 0. For 12345678 the weights 2 to 9 from the right give
    // 156; 156 mod 11 = 2 and 11 - 2 = 9.
    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override { return CalcularDVModulo11(t.NossoNumero, 9, false); }
    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override { return PreencherZeros(t.NossoNumero, 25); }
    void FormatarBoleto(TBolTitulo& t, std::string& ag, std::string& nn, std::string& cart, std::string& esp,
                        std::string& uso) override {
        ag = t.Cedente->ContaBancaria->CodigoAgencia;
        nn = t.NossoNumero;
        cart = t.Carteira;
        esp = "DM";
        uso = "";
    }
    bool GerarRemessa(TBolCobranca& c, std::vector<std::string>& r) override {
        // The header reads the first title before the loop, so the collection must hold at least
        // one.
        r.push_back("H" + c.Titulos[0].Cedente->Nome);
        for (const auto& t : c.Titulos) r.push_back("D" + t->NossoNumero);
        r.push_back("T");
        return true;
    }
    bool LerRetorno(TBolCobranca& c, const LinhasRetorno& linhas) override {
        for (const auto& l : linhas) {
            // The empty test comes first, since l[0] needs a character to look at.
            if (l.empty() || l[0] != '1') continue;
            auto t = std::make_unique<TBolTitulo>();
            t->NossoNumero = l.substr(1, 8);
            // The size test keeps substr(9) from throwing on a shorter line, which gets an empty
            // SeuNumero. "112345678 AB " gives NossoNumero 12345678 and SeuNumero "AB".
            t->SeuNumero = qk::Trim(l.size() > 9 ? l.substr(9) : std::string_view());
            t->TipoOcorrencia = toRetornoLiquidado;
            c.Titulos.Add(std::move(t));
        }
        // Counts the whole collection, not the lines read.
        c.NumeroArquivo = c.Titulos.Count();
        return true;
    }

private:
    std::string nome_;
};

class RegraSoNome : public BankRule {
public:
    RegraSoNome() : BankRule({Operacao::GetNomeBanco}) {}
    std::string GetNomeBanco() override { return "BANCO SEM BOLETO"; }
    // Implemented but not offered: the engine must not call it.
    std::string GetCampoLivreCodigoBarra(TBolTitulo&) override { return std::string(25, '1'); }
};

class RegraArquivosFalhos : public BankRule {
public:
    RegraArquivosFalhos() : BankRule({Operacao::GerarRemessa, Operacao::LerRetorno}) {}
    bool GerarRemessa(TBolCobranca&, std::vector<std::string>& r) override {
        // The line is already in r when false is returned, so the caller is left holding partial
        // output.
        r.push_back("nada");
        return false;
    }
    bool LerRetorno(TBolCobranca& c, const LinhasRetorno&) override {
        // The collection has already changed when the exception leaves.
        c.Titulos.Add(TBolTitulo());
        throw qk::Exception("registro inválido no retorno");
    }
};

// Reads part of the file and then answers false, as a rule does when it gives up on a file.
class RegraRetornoFalso : public BankRule {
public:
    RegraRetornoFalso() : BankRule({Operacao::LerRetorno}) {}
    bool LerRetorno(TBolCobranca& c, const LinhasRetorno&) override {
        auto t = std::make_unique<TBolTitulo>();
        t->NossoNumero = "DO ARQUIVO";
        c.Titulos.Add(std::move(t));
        c.NumeroArquivo = 99;
        c.DataArquivo = qk::EncodeDate(2030, 1, 2);
        return false;
    }
};

class RegraVazia : public BankRule {
public:
    // Offers each operation without overriding one, so a call ends in BankRule's own version.
    RegraVazia() : BankRule(kTodasOperacoes) {}
};

class RegraCampoCurto : public RegraCompleta {
public:
    RegraCampoCurto() : RegraCompleta("CURTO") {}
    std::string GetCampoLivreCodigoBarra(TBolTitulo&) override { return std::string(24, '1'); }
};

class RegraCampoLetra : public RegraCompleta {
public:
    RegraCampoLetra() : RegraCompleta("LETRA") {}
    // "A" plus 24 digits has the right length of 25, so the letter alone is wrong.
    std::string GetCampoLivreCodigoBarra(TBolTitulo&) override { return "A" + std::string(24, '1'); }
};

} // namespace

// Writes its file title by title: "H" + the first title's beneficiary, "D" + each own number
// (an own number "X" is refused), "T" + the number of titles.
class RegraPorTitulo : public BankRule {
public:
    RegraPorTitulo() : BankRule({Operacao::GerarRemessa}) {}
    std::unique_ptr<EscritaRemessa> RemessaPorTitulo(const TBolCobranca&) override {
        // A new writer for each file, so its title count starts at zero.
        return std::make_unique<Escrita>();
    }
    bool GerarRemessa(TBolCobranca& c, std::vector<std::string>& r) override {
        // The temporary writer lives until the end of this statement, which covers the whole of
        // EscreverRemessa.
        return EscreverRemessa(RemessaPorTitulo(c).get(), c, r);
    }

private:
    struct Escrita : EscritaRemessa {
        int titulos = 0;
        void Titulo(TBolTitulo& t, std::vector<std::string>& r) override {
            // Counted before the own number is checked: a first title "X" leaves its header line
            // in r. Titles 1 and 2 give H, D1, D2 and then T2.
            if (titulos++ == 0) r.push_back("H" + t.Cedente->Nome);
            if (t.NossoNumero == "X") throw qk::Exception("Nosso número inválido: X");
            r.push_back("D" + t.NossoNumero);
        }
        bool Terminar(std::vector<std::string>& r) override {
            r.push_back("T" + std::to_string(titulos));
            return true;
        }
    };
};

void RegistrarRegrasDeTeste() {
    // RegraCompleta needs a name, so it is registered with a factory; the rules below have default
    // constructors and use the template form.
    RegisterBankRule("TBolBanco001", [] { return std::make_unique<RegraCompleta>("Banco do Brasil SA"); });
    RegisterBankRule("TBolBanco021", [] { return std::make_unique<RegraCompleta>("BANESTES"); });
    RegisterBankRule<RegraSoNome>("TBolBanco777");
    RegisterBankRule<RegraArquivosFalhos>("TBolBanco778");
    RegisterBankRule<RegraVazia>("TBolBanco779");
    RegisterBankRule<RegraCampoCurto>("TBolBanco780");
    RegisterBankRule<RegraCampoLetra>("TBolBanco781");
    RegisterBankRule<RegraRetornoFalso>("TBolBanco782");
    RegisterBankRule<RegraPorTitulo>("TBolBanco783");
}
