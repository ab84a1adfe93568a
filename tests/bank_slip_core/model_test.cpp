// The title model: defaults, normalised members, copying and the owning list.
#include <gtest/gtest.h>

#include "bank_slip/core/bank_rule.h"
#include "platform/core/errors.h"
#include "tests/bank_slip_core/test_rules.h"

using namespace qk::bank_slip;

namespace {

// Exercises the title model from its smallest parts up to the list that owns titles. Bank codes
// and address texts are normalised when set, and a bank's name comes from its registered rule. A
// title holds its beneficiary, payers and PIX data as shared parts: reading goes through the
// arrow, writing through Editar, which first separates a part that others still hold. The list
// either copies a title or takes over the object it is given.
TEST(Banco, CodigoNormalizado) {
    struct { const char* entrada; const char* esperado; } casos[] = {
        {"", ""}, {"0", ""}, {"000", ""}, {"1", "001"}, {" 341 ", "341"}, {"abc", "ABC"}, {"12345", "345"},
    };
    for (const auto& c : casos) {
        TBolBanco b;
        b.SetCodigo(c.entrada);
        EXPECT_EQ(b.Codigo(), c.esperado) << c.entrada;
    }
}

// Weights run 2, 3, 4 from the right. For 341: 1*2 + 4*3 + 3*4 = 26, 26 mod 11 = 4, 11 - 4 = 7.
// For 104 the sum is 12, the remainder 1 and the result 10, which is written as 0.
TEST(Banco, Digito) {
    TBolBanco b;
    EXPECT_EQ(b.Digito(), "");
    // 341 -> 7, 001 -> 9, 237 -> 2, 104 -> 0 (modulo 11, base 9; see the routine tests).
    for (auto [cod, dv] : {std::pair{"341", "7"}, {"001", "9"}, {"237", "2"}, {"104", "0"}}) {
        b.SetCodigo(cod);
        EXPECT_EQ(b.Digito(), dv) << cod;
    }
    // Letters are accepted by SetCodigo and fail only when the digit is calculated.
    b.SetCodigo("abc");
    EXPECT_THROW(b.Digito(), qk::EConvertError);
}

// The name is looked up through the rule registered for the normalised code. A missing rule and a
// rule that does not offer the name give different messages, and an empty code is shown as 000.
TEST(Banco, NomePelaRegra) {
    RegistrarRegrasDeTeste();
    TBolBanco b;
    b.SetCodigo("1");
    EXPECT_EQ(b.Nome(), "Banco do Brasil SA");
    b.SetCodigo("777");
    EXPECT_EQ(b.Nome(), "BANCO SEM BOLETO");
    b.SetCodigo("");
    try {
        b.Nome();
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_STREQ(e.what(), "O banco 000 não está disponível");
    }
    b.SetCodigo("778");
    try {
        b.Nome();
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_STREQ(e.what(), "O nome do banco 778 não está disponível");
    }
}

// Texts that are too long are cut on the right without an error: two characters for the state,
// eight for the postal code, so "013101009" loses its last 9.
TEST(Endereco, TextosCurtos) {
    TBolEndereco e;
    e.SetEstado("SPX");
    e.SetCEP("013101009");
    EXPECT_EQ(e.Estado(), "SP");
    EXPECT_EQ(e.CEP(), "01310100");
    // In UTF-8 this letter takes two bytes; a cut by bytes or a length rule based on them would
    // treat it as a full state code.
    e.SetEstado("É");   // one character
    EXPECT_EQ(e.Estado(), "É");
}

// These defaults are what a caller gets for each member it leaves alone, so changing one changes
// the slips of callers that never set it.
TEST(Titulo, ValoresIniciais) {
    TBolTitulo t;
    EXPECT_EQ(t.LocalPagamento, "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    EXPECT_EQ(t.EspecieDocumento, edRecibo);
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(t.CobrancaRegistrada, 1);
    EXPECT_EQ(t.TipoIdentificadorBoleto, 4);
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.ImprimeComprovanteEntrega, aNao);
    EXPECT_EQ(t.ImprimeFichaRegistro, tNao);
    EXPECT_EQ(t.DataVencimento, 0);
    EXPECT_EQ(t.ValorDocumento, qk::Currency());
    // The numeric values are pinned because an enumerator inserted earlier in the list would
    // silently shift those after it.
    EXPECT_EQ(int(toRetornoOutrasOcorrencias), 70);
    EXPECT_EQ(int(edWarrant), 30);
    TBolCobranca c;
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.TipoMovimento, tmRetorno);
    EXPECT_EQ(c.Titulos.Count(), 0);
}

// Sets members at each nesting level to values that differ from the defaults, so a member
// forgotten by a copy shows up as its default. Extend it, and the checks in CopiaTudo, when the
// title gains members.
TBolTitulo TituloCheio() {
    TBolTitulo t;
    t.NossoNumero = "123";
    t.DataJuliana = "1234";
    t.ChaveASBACE = "999";
    t.EmissaoQrCode.Editar().ChavePIX = "chave@pix";
    t.EmissaoQrCode.Editar().Gerar = 1;
    t.QRCodePix.Editar().QrCode = "000201";
    t.Cedente.Editar().IdentificacaoEmpresa = "EMP";
    t.Cedente.Editar().CodigoEmpresaBanco = "55";
    t.Cedente.Editar().ContaBancaria.Editar().CIP = "CIP1";
    t.Cedente.Editar().ContaBancaria.Editar().BancoCorrespondente = "237";
    t.Cedente.Editar().ContaBancaria.Editar().ImprimirDigitoBoleto = 1;
    t.Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo("341");
    t.Sacado.Editar().Endereco.SetCEP("01310100");
    t.SacadoAvalista.Editar().ContaBancaria.Editar().BoletoResponsabilidade = "resp";
    t.Instrucoes = {"linha 1", "linha 2"};
    t.ValorDocumento = qk::Currency::FromCents(1234);
    return t;
}

// Copying a title copies every member, the PIX data, the Julian date and the
// correspondent-bank members included.
TEST(Titulo, CopiaTudo) {
    TBolTitulo origem = TituloCheio();
    TBolTitulo destino;
    destino.Assign(origem);
    EXPECT_EQ(destino.NossoNumero, "123");
    EXPECT_EQ(destino.DataJuliana, "1234");
    EXPECT_EQ(destino.ChaveASBACE, "999");
    EXPECT_EQ(destino.EmissaoQrCode->ChavePIX, "chave@pix");
    EXPECT_EQ(destino.EmissaoQrCode->Gerar, 1);
    EXPECT_EQ(destino.QRCodePix->QrCode, "000201");
    EXPECT_EQ(destino.Cedente->IdentificacaoEmpresa, "EMP");
    EXPECT_EQ(destino.Cedente->CodigoEmpresaBanco, "55");
    EXPECT_EQ(destino.Cedente->ContaBancaria->CIP, "CIP1");
    EXPECT_EQ(destino.Cedente->ContaBancaria->BancoCorrespondente, "237");
    EXPECT_EQ(destino.Cedente->ContaBancaria->ImprimirDigitoBoleto, 1);
    EXPECT_EQ(destino.Cedente->ContaBancaria->Banco.Codigo(), "341");
    EXPECT_EQ(destino.Sacado->Endereco.CEP(), "01310100");
    EXPECT_EQ(destino.SacadoAvalista->ContaBancaria->BoletoResponsabilidade, "resp");
    EXPECT_EQ(destino.Instrucoes, (std::vector<std::string>{"linha 1", "linha 2"}));
    EXPECT_EQ(destino.ValorDocumento, qk::Currency::FromCents(1234));
    // Independent copies.
    origem.Instrucoes.push_back("linha 3");
    // The beneficiary is still shared with the copy at this point; Editar has to separate it
    // before the name is written.
    origem.Cedente.Editar().Nome = "outro";
    EXPECT_EQ(destino.Instrucoes.size(), 2u);
    EXPECT_EQ(destino.Cedente->Nome, "");
}

// Titles made from one model share its beneficiary, payers and PIX parts until one of them is
// edited; the edit stays in that title, and the model's later edits reach none of them.
TEST(Titulo, PartesCompartilhadasAteAEdicao) {
    TBolTitulo modelo = TituloCheio();
    TBolTituloList lote;
    // Add copies the title, but its parts are only referenced again, which keeps a large batch
    // from repeating the same beneficiary.
    for (int i = 0; i < 3; ++i) lote.Add(modelo);
    for (int i = 0; i < 3; ++i) {
        const TBolTitulo& t = lote[i];
        EXPECT_TRUE(t.Cedente.CompartilhadoCom(modelo.Cedente)) << i;
        EXPECT_TRUE(t.Sacado.CompartilhadoCom(modelo.Sacado)) << i;
        EXPECT_TRUE(t.SacadoAvalista.CompartilhadoCom(modelo.SacadoAvalista)) << i;
        EXPECT_TRUE(t.EmissaoQrCode.CompartilhadoCom(modelo.EmissaoQrCode)) << i;
        EXPECT_TRUE(t.QRCodePix.CompartilhadoCom(modelo.QRCodePix)) << i;
        // Comparing addresses, not contents, proves that no copy was made.
        EXPECT_EQ(&*t.Cedente, &*modelo.Cedente) << i;   // one beneficiary in memory
    }

    lote[1].Cedente.Editar().Nome = "SÓ DO SEGUNDO";
    // The account is a shared part inside the beneficiary. Separating the beneficiary alone leaves
    // the account common to both, so this level needs its own Editar.
    lote[1].Cedente.Editar().ContaBancaria.Editar().NumeroConta = "999";
    EXPECT_EQ(lote[1].Cedente->Nome, "SÓ DO SEGUNDO");
    EXPECT_EQ(lote[1].Cedente->ContaBancaria->NumeroConta, "999");
    EXPECT_EQ(lote[1].Cedente->ContaBancaria->CIP, "CIP1");   // the rest of its copy as it was
    EXPECT_EQ(lote[1].Cedente->IdentificacaoEmpresa, "EMP");
    for (int i : {0, 2}) {
        EXPECT_EQ(lote[i].Cedente->Nome, "") << i;
        EXPECT_EQ(lote[i].Cedente->ContaBancaria->NumeroConta, "") << i;
        EXPECT_TRUE(lote[i].Cedente.CompartilhadoCom(modelo.Cedente)) << i;
    }
    EXPECT_EQ(modelo.Cedente->Nome, "");
    EXPECT_FALSE(lote[1].Cedente.CompartilhadoCom(lote[0].Cedente));
    EXPECT_TRUE(lote[1].Sacado.CompartilhadoCom(lote[0].Sacado));   // only the edited part is copied

    // The same rule seen from the other side: the model separates itself, and the titles keep the
    // part as it was when they were added.
    modelo.Sacado.Editar().Nome = "NOVO";
    modelo.EmissaoQrCode.Editar().ChavePIX = "outra";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lote[i].Sacado->Nome, "") << i;
        EXPECT_EQ(lote[i].EmissaoQrCode->ChavePIX, "chave@pix") << i;
    }

    // A title that alone holds its part edits it in place.
    const TBolCedente* proprio = &*lote[1].Cedente;
    lote[1].Cedente.Editar().Nome = "DE NOVO";
    EXPECT_EQ(&*lote[1].Cedente, proprio);

    // Assigning a value gives the title its own copy of it; the part it replaces goes with its
    // last holder.
    TBolCedente outro;
    outro.Nome = "OUTRO";
    lote[1].Cedente = outro;
    outro.Nome = "MUDOU";
    EXPECT_EQ(lote[1].Cedente->Nome, "OUTRO");

    // Parts never set read as the defaults and hold nothing.
    const TBolTitulo vazio;
    // Reading a part that was never set is valid and needs no check by the caller.
    EXPECT_EQ(vazio.Sacado->Nome, "");
    EXPECT_EQ(vazio.Cedente->ContaBancaria->Banco.Codigo(), "");
    EXPECT_EQ(vazio.EmissaoQrCode->Gerar, 0);
    EXPECT_TRUE(vazio.Cedente.CompartilhadoCom(TBolTitulo().Cedente));
}

TEST(Titulo, ModuloHsbc) {
    TBolTitulo t;
    // 1,5 + 2 + 0,25 = 3,75 under a comma decimal separator.
    EXPECT_EQ(t.ModuloHsbc("1,5", "2", "0,25"), "3,75");
    // A whole sum comes back without a decimal separator.
    EXPECT_EQ(t.ModuloHsbc("10", "20", "30"), "60");
}

// Adds nothing to the title; it exists only to give the list an element of another dynamic type.
class TituloEspecial : public TBolTitulo {};

// Add returns the position of the new element. The list holds a copy, so later changes to the
// caller's title do not reach it, and IndexOf, which looks for the object itself, does not find
// the original.
TEST(ListaTitulos, AddGuardaCopia) {
    TBolTituloList l;
    TBolTitulo t = TituloCheio();
    EXPECT_EQ(l.Add(t), 0);
    t.NossoNumero = "mudou";
    EXPECT_EQ(l[0].NossoNumero, "123");
    EXPECT_EQ(l[0].QRCodePix->QrCode, "000201");   // a batch keeps the whole title
    EXPECT_EQ(l.IndexOf(&t), -1);
}

TEST(ListaTitulos, InsertGuardaOProprio) {
    TBolTituloList l;
    l.Add(TBolTitulo());
    auto p = std::make_unique<TBolTitulo>();
    // The plain pointer is taken before the move empties p, and serves only to recognise the
    // object afterwards.
    TBolTitulo* bruto = p.get();
    l.Insert(0, std::move(p));
    EXPECT_EQ(l.Count(), 2);
    // Insert stores the very object it was given, unlike Add with a title by reference.
    EXPECT_EQ(&l[0], bruto);
    EXPECT_EQ(l.IndexOf(bruto), 0);
    // Remove returns the position the title had; bruto must not be dereferenced from here on.
    EXPECT_EQ(l.Remove(bruto), 0);
    EXPECT_EQ(l.Count(), 1);
    TBolTitulo fora;
    // A title that is not in the list is no error for Remove, while a position out of range is one
    // for Insert and Items.
    EXPECT_EQ(l.Remove(&fora), -1);
    EXPECT_THROW(l.Insert(5, std::make_unique<TBolTitulo>()), qk::Exception);
    EXPECT_THROW(l.Items(1), qk::Exception);
}

// The first argument of FindInstanceOf asks for the exact class, the second is the position where
// the search starts, itself included. The list is plain, special, plain, so the special title at 1
// separates the two modes.
TEST(ListaTitulos, SubstituiEProcuraClasse) {
    TBolTituloList l;
    l.Add(TBolTitulo());
    l.Add(std::make_unique<TituloEspecial>());
    l.Add(TBolTitulo());
    EXPECT_EQ(l.FindInstanceOf<TituloEspecial>(true, 0), 1);
    EXPECT_EQ(l.FindInstanceOf<TituloEspecial>(true, 2), -1);
    EXPECT_EQ(l.FindInstanceOf<TBolTitulo>(true, 1), 2);    // exact: the derived one does not match
    EXPECT_EQ(l.FindInstanceOf<TBolTitulo>(false, 1), 1);   // derived matches
    // Starting at Count is allowed and finds nothing, so a loop can continue from the last hit
    // plus one.
    EXPECT_EQ(l.FindInstanceOf<TBolTitulo>(false, l.Count()), -1);
    auto novo = std::make_unique<TBolTitulo>();
    novo->NossoNumero = "novo";
    // The new title replaces the one at this position and the list takes ownership of it; the
    // count stays at three.
    l.SetItems(1, std::move(novo));
    EXPECT_EQ(l[1].NossoNumero, "novo");
    EXPECT_EQ(l.FindInstanceOf<TituloEspecial>(true, 0), -1);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}

} // namespace
