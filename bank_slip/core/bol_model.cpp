/*
 * Carries out the rules of the slip model: it normalises address and bank codes, builds a title's
 * bar code and keeps the list that owns the titles. What depends on the bank is asked of a rule
 * found through LocalizarRegra at each call. CodigoBarra joins bank, currency, due-date factor,
 * amount and the rule's free field, then has DigitoGeralCodigoBarra supply the check digit. The
 * list holds its titles by unique_ptr, and its methods that take a position test it in CheckIndex
 * first.
 */
#include "bank_slip/core/bol_model.h"

#include <cmath>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace qk::bank_slip {

namespace {

// The first n characters (code points) of UTF-8 text.
std::string FirstChars(const std::string& v, size_t n) {
    size_t i = 0, count = 0;
    while (i < v.size() && count < n) {
        unsigned char c = static_cast<unsigned char>(v[i]);
        // The lead byte tells the length of the character, so the cut never splits a whole one:
        // two characters of "São" are three bytes. A stray continuation byte counts as one
        // character.
        size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        i += len;
        ++count;
    }
    // A character cut short at the end of the text can carry i past the size.
    return v.substr(0, std::min(i, v.size()));
}

} // namespace

void TBolEndereco::SetEstado(const std::string& v) { estado_ = FirstChars(v, 2); }
void TBolEndereco::SetCEP(const std::string& v) { cep_ = FirstChars(v, 8); }

void TBolBanco::SetCodigo(const std::string& v) {
    std::string c = AjustarTexto(v, 3, false, '0');
    // Zero means no bank, so it is stored as empty and Digito then answers empty too.
    if (c == "000") c.clear();
    if (c != codigo_) codigo_ = std::move(c);
}

std::string TBolBanco::Digito() const {
    if (codigo_.empty()) return {};
    return CalcularDVModulo11(codigo_, 9, false);
}

std::string TBolBanco::Nome() const {
    std::string codigo = PreencherZeros(codigo_, 3);
    auto regra = LocalizarRegra(codigo, Operacao::GetNomeBanco, "O banco %s não está disponível",
                                "O nome do banco %s não está disponível");
    return regra->GetNomeBanco();
}

// ---------------------------------------------------------------------------
// Title operations
// ---------------------------------------------------------------------------

TBolCobCodBar TBolTitulo::CodigoBarra() {
    // Three forms of the code are in use: the stored one decides ChaveASBACE, the padded one finds
    // the rule, and the one from CodigoBancoExibicao goes into the bar code and the messages.
    const std::string armazenado = Cedente->ContaBancaria->Banco.Codigo();
    const std::string chave = PreencherZeros(armazenado, 3);
    const std::string banco = CodigoBancoExibicao(chave);
    const std::string moeda = "9";
    // A title without a due date carries the factor 0000, as the standard has it. The factor counts
    // days from 07/10/1997: an earlier date has none, and its last four digits would name another
    // day in the bar code.
    if (DataVencimento != 0 && std::trunc(DataVencimento) < qk::EncodeDate(1997, 10, 7))
        throw qk::Exception(Formatar("Título com nosso número \"%s\": a data de vencimento %s é anterior a "
                                     "07/10/1997 e não tem fator de vencimento no código de barras",
                                     {qk::Excerpt(NossoNumero), qk::FormatDateTime("dd/mm/yyyy", DataVencimento)}));
    const std::string fator = DataVencimento == 0 ? std::string("0000")
                                                  : PreencherZeros(ObterFatorVencimento(DataVencimento), 4);
    const int64_t centavos = ValorDocumento.RoundedCents();
    // Ten positions of cents hold at most 99,999,999.99; a longer amount would push the free field
    // out of place.
    if (centavos < 0 || centavos > 9999999999LL)
        throw qk::Exception(Formatar("Título com nosso número \"%s\": o valor %s não cabe nas dez posições do código de barras",
                                     {qk::Excerpt(NossoNumero), FormatarValor(ValorDocumento)}));
    const std::string valor = FormatarCentavos(ValorDocumento, 10);

    // The rule is looked up only after date and amount have passed, so their errors come before
    // that of an unavailable bank.
    auto regra = LocalizarRegra(chave, Operacao::GetCampoLivreCodigoBarra,
                                "Os boletos para o banco %s não estão disponíveis",
                                "A geração de código de barras para títulos do banco %s não está disponível", banco);
    std::string livre = regra->GetCampoLivreCodigoBarra(*this);
    // The rule's answer is checked here because the positions add up only with 25 digits: 3 + 1 +
    // 4 + 10 + 25 = 43.
    bool digitos = livre.size() == 25;
    for (char c : livre)
        if (c < '0' || c > '9') digitos = false;
    if (!digitos)
        throw qk::Exception(Formatar("Título com nosso número \"%s\": o campo livre \"%s\" do banco %s não tem 25 dígitos",
                                     {qk::Excerpt(NossoNumero), qk::Excerpt(livre), banco}));

    std::string code43;
    code43.reserve(44);
    code43 += banco;
    code43 += moeda;
    code43 += fator;
    code43 += valor;
    code43 += livre;
    // This changes the title itself, which is why the method is not const. An error raised above
    // leaves the former value.
    ChaveASBACE = armazenado == "021" ? livre : std::string();
    std::string dv = DigitoGeralCodigoBarra(code43);
    // The check digit goes in as position 5, between the currency and the factor, which brings the
    // code to 44.
    std::string codigo = code43.substr(0, 4);
    codigo += dv;
    codigo.append(code43, 4, std::string::npos);
    return TBolCobCodBar(std::move(codigo));
}

std::string TBolTitulo::CalcularDigitoNossoNumero() {
    // The digit is not kept on the title; each call finds the rule and asks it again.
    const std::string chave = CodigoBancoTitulo(*this);
    auto regra = LocalizarRegra(chave, Operacao::CalcularDigitoNossoNumero,
                                "Os boletos para o banco %s não estão disponíveis",
                                "O cálculo do dígito do nosso número para o banco %s não está disponível",
                                CodigoBancoExibicao(chave));
    return regra->CalcularDigitoNossoNumero(*this);
}

std::string TBolTitulo::ModuloHsbc(const std::string& Valor1, const std::string& Valor2,
                                   const std::string& Valor3) const {
    const qk::TFormatSettings& fs = qk::FormatSettings();
    double soma = qk::StrToFloat(Valor1, fs) + qk::StrToFloat(Valor2, fs) + qk::StrToFloat(Valor3, fs);
    return qk::FloatToStr(soma, fs);
}

// ---------------------------------------------------------------------------
// TBolTituloList
// ---------------------------------------------------------------------------

TBolTituloList::TBolTituloList(const TBolTituloList& o) {
    items_.reserve(o.items_.size());
    // Each title gets an object of its own, so pointers into the source list are not found by
    // IndexOf in the copy.
    for (const auto& t : o.items_) items_.push_back(std::make_unique<TBolTitulo>(*t));
}

TBolTituloList& TBolTituloList::operator=(const TBolTituloList& o) {
    if (this != &o) {
        // The copy is completed before the old titles go, so an error while copying leaves this
        // list as it was.
        TBolTituloList copia(o);
        *this = std::move(copia);
    }
    return *this;
}

void TBolTituloList::CheckIndex(int Index, bool allowEnd) const {
    // With three titles the valid positions are 0 to 2, or 0 to 3 for Insert, which may append. In
    // an empty list only Insert at 0 passes.
    int limite = allowEnd ? Count() : Count() - 1;
    if (Index < 0 || Index > limite)
        throw qk::Exception("List index out of bounds (" + std::to_string(Index) + ")");
}

int TBolTituloList::Add(const TBolTitulo& ATitulo) {
    items_.push_back(std::make_unique<TBolTitulo>(ATitulo));
    return Count() - 1;
}

int TBolTituloList::Add(std::unique_ptr<TBolTitulo> ATitulo) {
    // The pointer must hold a title: Items and the copy constructor dereference entries without a
    // test.
    items_.push_back(std::move(ATitulo));
    return Count() - 1;
}

void TBolTituloList::Insert(int Index, std::unique_ptr<TBolTitulo> ATitulo) {
    // ATitulo already belongs to this call, so a refused Index destroys the title.
    CheckIndex(Index, true);
    items_.insert(items_.begin() + Index, std::move(ATitulo));
}

int TBolTituloList::IndexOf(const TBolTitulo* ATitulo) const {
    // Titles are compared by address; another title with equal contents does not match.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == ATitulo) return int(i);
    return -1;
}

int TBolTituloList::Remove(const TBolTitulo* ATitulo) {
    int i = IndexOf(ATitulo);
    // Erasing destroys the title, so the caller's ATitulo must not be dereferenced afterwards.
    if (i >= 0) items_.erase(items_.begin() + i);
    return i;
}

TBolTitulo& TBolTituloList::Items(int Index) {
    CheckIndex(Index, false);
    // The vector moves only pointers, so this reference survives additions and removals of other
    // titles, until its own title is replaced or removed.
    return *items_[size_t(Index)];
}

const TBolTitulo& TBolTituloList::Items(int Index) const {
    CheckIndex(Index, false);
    return *items_[size_t(Index)];
}

void TBolTituloList::SetItems(int Index, std::unique_ptr<TBolTitulo> ATitulo) {
    CheckIndex(Index, false);
    items_[size_t(Index)] = std::move(ATitulo);
}

void TBolTituloList::Delete(int Index) {
    CheckIndex(Index, false);
    // Later titles move down by one, so a loop that deletes by position should run from the end.
    items_.erase(items_.begin() + Index);
}

} // namespace qk::bank_slip
