// Filling the slip forms from a title: what each named control shows and whether it prints.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "apoio.h"
#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "bank_slip/layouts/saida.h"
#include "platform/core/errors.h"

namespace qk::bank_slip::layouts::testing {
namespace {

using Preenchimento = AmbienteBoletos;

// A dump of named controls: caption (or "<memo lines joined by |>") and whether it prints.
struct Esperado {
    const char* controle;
    // An empty string is still compared and demands an empty caption; only nullptr skips the
    // comparison, as the rows for the QR images do.
    const char* texto;     // nullptr: not checked
    // Independent of the text: a label may count as printing while its caption is empty, as
    // txtNomeBanco does for bank 341.
    bool visivel;
};

// One title with the form it must choose and the controls to look at after filling. A row lists
// only the controls that matter to its case; the others go unchecked.
struct CasoDespejo {
    const char* nome;
    // A builder instead of a finished title, so that a row can take the example title of a bank
    // and alter it before it is filled in.
    std::function<TBolTitulo()> titulo;
    Formulario formulario;
    std::vector<Esperado> esperado;
};

// Reads a control by its kind: the caption of a label, or the lines of a memo joined by a bar. Any
// other kind, an image for instance, gives an empty string, so an expected empty text proves
// nothing about an image.
std::string TextoDe(const FormularioBoleto& f, const char* nome)
{
    auto* c = f.Controle(QString::fromLatin1(nome));
    if (auto* l = dynamic_cast<qk::report::ReportLabel*>(c)) return l->Caption().toStdString();
    if (auto* m = dynamic_cast<qk::report::ReportMemo*>(c)) return m->Lines().join(QLatin1Char('|')).toStdString();
    return {};
}

// The tests look at whether the QR image prints and has a picture, never at what the picture
// encodes, so the content of this payload is not compared anywhere.
const std::string kPix = "00020101021226840014br.gov.bcb.pix2562qrpix.example.com/v2/cobv/abc1234567890123456789012345678905204000053039865802BR5913LOJA EXEMPLO6009SAO PAULO62070503***6304ABCD";

// Fills one form per row and compares the listed controls. The rows start from the same example
// title for a bank code and change only the fields their case is about, so a difference between
// two rows can be traced to those fields.
TEST_F(Preenchimento, ControlesPorTitulo)
{
    // The digit after the bank code cannot come from one formula alone. With weights 2, 3 and 4
    // from the right, 104 sums to 12 and 748 to 56; both leave 1 modulo 11 and so give 10, yet 104
    // prints 0 and 748 prints X.
    const std::vector<CasoDespejo> casos = {
        {"341 registrado, sem QR", [] { return TituloExemplo("341"); }, Formulario::Boleto,
         {{"txtCodigoBanco", "341-7", true}, {"txtCodigoBanco3", "341-7", true},
          {"txtNomeBanco", "", true},
          {"lblLocalPagamento3", "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)", true},
          {"txtLinhaDigitavel3", "34191.09123 34567.841233 41234.510000 7 16660000123456", true},
          {"txtValorDocumento3", "1.234,56", true}, {"txtDataVencimento3", "20/12/2026", true},
          {"txtNossoNumero3", "109/12345678-4", true}, {"txtAgenciaCodigoCedente3", "1234/12345-7", true},
          {"txtNomeCedente3", "LOJA EXEMPLO LTDA", true}, {"txtSacadoNome3", "JOSÉ DA SILVA", true},
          {"txtSacadoCPFCGC3", "CPF: 123.456.789-09", true},
          {"txtSacadoRuaNumeroComplemento3", "AV. PAULISTA, 1000   AP 12", true},
          {"txtSacadoCEPBairroCidadeEstado3", "01310-100    BELA VISTA    SÃO PAULO    SP", true},
          {"txtDataDocumento", "01/12/2026", true}, {"txtAceite", "N", true}, {"txtEspecieMoeda", "R$", true},
          {"txtDataProcessamento", "18/12/2026", true}, {"txtCodigoBaixa3", "109/12345678-4", true},
          {"ImgQRCode", nullptr, false}, {"ImgQRCode3", nullptr, false},
          {"txtLinhaDigitavel", "", false}, {"lblReciboSacado", "Recibo do Pagador", true}, {"lblReciboPagador", "", false},
          {"txtEnderecoCedente3", "", false}, {"lblSacadoAvalista3", "", true}, {"txtSacadoAvalistaNome3", "", true},
          {"lblInstrucoes3", "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)", true}}},
        {"341 com PIX, linha no recibo, endereço do beneficiário e avalista",
         [] {
             TBolTitulo t = TituloExemplo("341");
             ComPix(t, kPix);
             // With this set the case expects the typeable line in the payer's receipt as well,
             // and lblReciboPagador prints in place of lblReciboSacado. The row above shows the
             // opposite state of the three controls.
             t.Cedente.Editar().LinhaDigitavelRecibPagador = "1";
             t.Cedente.Editar().EnderecoCedente = "Rua das Flores, 100";
             // Changes who is named as responsible in the instructions caption: Sacador/Avalista
             // here, the beneficiary in the row above.
             t.Cedente.Editar().ContaBancaria.Editar().BoletoResponsabilidade = "S";
             // Typed in mixed case and expected as FIADOR LTDA, because names are printed in
             // capitals. Having a guarantor also gives lblSacadoAvalista3 its caption, which is
             // empty without one.
             t.SacadoAvalista.Editar().Nome = "Fiador Ltda";
             t.SacadoAvalista.Editar().TipoInscricao = tiPessoaJuridica;
             t.SacadoAvalista.Editar().NumeroCPFCGC = "11222333000181";
             return t;
         },
         Formulario::Boleto,
         {{"ImgQRCode", nullptr, true}, {"ImgQRCode2", nullptr, true}, {"ImgQRCode3", nullptr, true},
          {"txtLinhaDigitavel", "34191.09123 34567.841233 41234.510000 7 16660000123456", true},
          {"lblReciboSacado", nullptr, false}, {"lblReciboPagador", "Recibo Pagador", true},
          {"txtEnderecoCedente", "Rua das Flores, 100", true}, {"txtEnderecoCedente3", "Rua das Flores, 100", true},
          {"txtSacadoAvalistaNome3", "FIADOR LTDA", true}, {"txtSacadoAvalistaCPFCGC3", "CNPJ: 11.222.333/0001-81", true},
          {"lblSacadoAvalista3", "Sacador / Avalista ", true},
          {"lblInstrucoes", "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do Sacador/Avalista.)", true}}},
        {"399 sem registro", [] {
             TBolTitulo t = TituloExemplo("399");
             // Takes bank 399 to the form without registration. There the acceptance, document
             // kind, processing date and write-off fields are expected empty, though their labels
             // still print.
             t.CobrancaRegistrada = 0;
             t.Parcela = "1/3";
             // Even with this set, the expected beneficiary code is the plain 12345, not the
             // agency, account and digit pattern 1234/12345-7 of the 341 row.
             t.Cedente.Editar().ContaBancaria.Editar().ImprimirDigitoBoleto = 1;
             return t;
         },
         Formulario::BoletoSemRegistro,
         {{"txtCodigoBanco", "399-9", true}, {"txtNomeBanco", "HSBC", true},
          {"lblLocalPagamento", "Local de Pagamento (Pagar preferencialmente em agência do HSBC)", true},
          {"txtParcela", "1/3", true}, {"txtParcela3", "1/3", true}, {"txtAceite", "", true}, {"txtEspecieDocumento3", "", true},
          {"txtDataProcessamento", "", true}, {"txtCodigoBaixa3", "", true}, {"txtEspecieMoeda3", "REAL", true},
          {"txtAgenciaCodigoCedente", "12345", true},
          {"txtNomeCedente", "LOJA EXEMPLO LTDA      CNPJ: 12345678000195", true},
          {"txtNomeCedente3", "LOJA EXEMPLO LTDA      CNPJ: 12345678000195", true}}},
        {"104", [] { return TituloExemplo("104"); }, Formulario::Boleto104,
         {{"txtCodigoBanco", "104-0", true}, {"txtNomeBanco", "", true}, {"txtNomeBanco3", "", true},
          {"lblLocalPagamento", "Local de Pagamento", true}, {"lblLocalPagamento3", "Local de Pagamento", true},
          {"lblInstrucoes", "Instruções (Texto de Responsabilidade do Beneficiário)", true}, {"txtEspecieMoeda3", "R$", true}}},
        {"021 com endereço do beneficiário", [] {
             TBolTitulo t = TituloExemplo("021");
             t.NossoNumero = "1234";
             t.Cedente.Editar().ContaBancaria.Editar().NumeroConta = "1234567890";
             t.Cedente.Editar().ContaBancaria.Editar().DigitoConta = "1";
             // The address shows in the receipt and the registration slip but not in the
             // compensation slip of this form, while the standard form of the 341 row prints it
             // there too.
             t.Cedente.Editar().EnderecoCedente = "Rua das Flores, 100";
             // Needed for txtEnderecoCedente2: the registration slip is off in the example title,
             // and a section that is off is not filled.
             t.ImprimeFichaRegistro = tSim;
             return t;
         },
         Formulario::Boleto021,
         {{"txtCodigoBanco3", "021-3", true},
          {"lblLocalPagamento", "Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)", true},
          {"txtEnderecoCedente", "Rua das Flores, 100", true}, {"txtEnderecoCedente2", "Rua das Flores, 100", true},
          {"txtEnderecoCedente3", "", false}, {"txtNomeCedente3", "LOJA EXEMPLO LTDA", true}}},
        {"237 correspondente 229", [] {
             TBolTitulo t = TituloExemplo("237");
             // With this correspondent the title keeps its own code, 237-2, but the place of
             // payment loses the text in parentheses.
             t.Cedente.Editar().ContaBancaria.Editar().BancoCorrespondente = "229";
             return t;
         },
         Formulario::Boleto, {{"txtCodigoBanco", "237-2", true}, {"lblLocalPagamento", "Local de Pagamento", true}}},
        {"707 como correspondente", [] {
             TBolTitulo t = TituloExemplo("237");
             // This correspondent changes two things at once: the digit after 237 becomes 4
             // instead of 2, and the correspondent's name is appended to the beneficiary's.
             t.Cedente.Editar().ContaBancaria.Editar().BancoCorrespondente = "707";
             return t;
         },
         Formulario::Boleto,
         {{"txtCodigoBanco", "237-4", true}, {"txtNomeCedente", "LOJA EXEMPLO LTDA / BANCO DAYCOVAL S.A", true}}},
        {"748 sem nome do banco", [] { return TituloExemplo("748"); }, Formulario::Boleto,
         {{"txtCodigoBanco", "748-X", true}, {"txtNomeBanco", "", true},
          {"lblLocalPagamento", "Local de Pagamento (Pagável preferencialmente em qualquer Agência )", true}}},
        {"594 ASA", [] { return TituloExemplo("594"); }, Formulario::Boleto,
         {{"txtNomeBanco", "ASA", true},
          {"lblLocalPagamento", "Local de Pagamento (Pagável preferencialmente em qualquer Agência ASA)", true}}},
        {"033 carteira 101", [] {
             TBolTitulo t = TituloExemplo("033");
             // The wallet field does not echo the number for this bank: 101 is expected to print
             // as RCR.
             t.Carteira = "101";
             return t;
         },
         Formulario::Boleto, {{"txtCarteira3", "RCR", true}}},
        {"pagador tiOutro", [] {
             TBolTitulo t = TituloExemplo("001");
             t.Sacado.Editar().TipoInscricao = tiOutro;
             // For the kind tiOutro the document goes out as typed, with no CPF or CNPJ prefix and
             // no mask, so text that is not numeric is accepted.
             t.Sacado.Editar().NumeroCPFCGC = "X-99";
             return t;
         },
         Formulario::Boleto, {{"txtSacadoCPFCGC", "X-99", true}, {"lblLocalPagamento", "Local de Pagamento", true}}},
    };
    for (const CasoDespejo& c : casos) {
        SCOPED_TRACE(c.nome);
        const TBolTitulo t = c.titulo();
        // The form is chosen from the title alone. In these rows 104, 021 and the unregistered 399
        // get forms of their own, and the rest get the standard form.
        EXPECT_EQ(FormularioDoTitulo(t), c.formulario);
        FormularioBoleto f = Preenchido(t);
        for (const Esperado& e : c.esperado) {
            SCOPED_TRACE(e.controle);
            if (e.texto) {
                // The match is exact, spaces included. In the typeable line of the 341 title the
                // last block, 16660000123456, agrees with two other rows: 0000123456 is 1.234,56
                // in cents, and factor 1666 is 20/12/2026, 666 days after 22/02/2025, which has
                // factor 1000.
                EXPECT_EQ(TextoDe(f, e.controle), e.texto);
            }
            EXPECT_EQ(Visivel(f, e.controle), e.visivel);
        }
    }
}

// Fills the same title without and then with a PIX payload. The instructions memo of the
// compensation slip becomes 502 − 368 = 134 narrower and one point smaller, so long instructions
// have less room once a QR code prints.
TEST_F(Preenchimento, QrMudaALarguraEAFonteDasInstrucoes)
{
    TBolTitulo t = TituloExemplo("341");
    FormularioBoleto sem = Preenchido(t);
    EXPECT_EQ(sem.Memo("txtInstrucoes3")->Width(), 502);
    EXPECT_EQ(sem.Memo("txtInstrucoes3")->Font().pointSize, 7);
    ComPix(t, kPix);
    FormularioBoleto com = Preenchido(t);
    EXPECT_EQ(com.Memo("txtInstrucoes3")->Width(), 368);
    EXPECT_EQ(com.Memo("txtInstrucoes3")->Font().pointSize, 6);
    EXPECT_FALSE(com.Imagem("ImgQRCode3")->Picture().isNull());
    // Gerar off: no QR even with a payload.
    t.EmissaoQrCode.Editar().Gerar = 0;
    EXPECT_FALSE(Preenchido(t).Controle("ImgQRCode3")->Enabled());
}

// A number that is blank or all zeros must be refused before anything is written. A half-filled
// form could otherwise be printed with the fields of the title mixed with captions of the design.
TEST_F(Preenchimento, NossoNumeroEmBrancoOuZero)
{
    struct Caso {
        const char* nosso;
        // Compared in full. The refused value is repeated between the parentheses exactly as
        // given, so two blanks show as two blanks.
        const char* mensagem;
    };
    const Caso casos[] = {{"", "Nosso Número em branco ou Inválido ()!"},
                          {"0000", "Nosso Número em branco ou Inválido (0000)!"},
                          {"  ", "Nosso Número em branco ou Inválido (  )!"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        TBolTitulo t = TituloExemplo("341");
        t.NossoNumero = c.nosso;
        // Created here and filled by a direct call, so that the form can still be inspected after
        // the exception.
        FormularioBoleto f = CriarFormulario(Formulario::Boleto);
        try {
            PreencherFormulario(t, f);
            ADD_FAILURE() << "preencheu";
        } catch (const qk::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
        // The form is untouched.
        EXPECT_EQ(Texto(f, "txtNossoNumero"), "Nosso Número");
    }
    TBolTitulo t = TituloExemplo("341");
    // Neither blank nor zero, so it passes that refusal and fails later, when the text is
    // converted to a number; hence the other exception type.
    t.NossoNumero = "12A";
    FormularioBoleto f = CriarFormulario(Formulario::Boleto);
    EXPECT_THROW(PreencherFormulario(t, f), qk::EConvertError);
}

// The bar code is built before the sections, so the ASBACE key it works out shows in the payer's
// receipt and the registration slip of a title that never had its bar code read.
TEST_F(Preenchimento, ChaveAsbaceEmTodasAsSecoesDeUmTituloNovo)
{
    TBolTitulo t = TituloExemplo("021");
    t.NossoNumero = "1234";
    t.Cedente.Editar().ContaBancaria.Editar().NumeroConta = "1234567890";
    t.Cedente.Editar().ContaBancaria.Editar().DigitoConta = "1";
    // txtChaveASBACE2 lies in the registration slip, which would be left unfilled without this.
    t.ImprimeFichaRegistro = tSim;
    // A precondition of the whole test: if the example title already carried a key, the labels
    // could show it without the bar code having been built first.
    ASSERT_TRUE(t.ChaveASBACE.empty());
    FormularioBoleto f = Preenchido(t);
    // The key can be followed from the values above: 1234 padded to eight digits gives 00001234,
    // then come account and digit as 12345678901, and the bank code 021 stands before the last two
    // digits. In the 44-digit bar code the free field starts after 19 digits, which is why the
    // next check cuts there.
    for (const char* n : {"txtChaveASBACE1", "txtChaveASBACE2", "txtChaveASBACE3"})
        EXPECT_EQ(Texto(f, n), "CHAVE ASBACE: 0000123412345678901402132") << n;
    // The key is the bar code's free field, as the typeable line gives it back.
    EXPECT_EQ(CodigoBarraDaLinhaDigitavel(Texto(f, "txtLinhaDigitavel3")).substr(19), "0000123412345678901402132");
    EXPECT_TRUE(t.ChaveASBACE.empty());   // the caller's title is not changed
}

// A guarantor prints through the mask of its own kind.
TEST_F(Preenchimento, AvalistaComAMascaraDoSeuTipo)
{
    struct Caso {
        TTipoInscricao tipo;
        const char* numero;
        const char* esperado;
    };
    // The kind decides the mask, not the length of the number: eleven digits become 123.456.789-09
    // for a person, fourteen become 11.222.333/0001-81 for a company, and the third kind is
    // printed untouched.
    const Caso casos[] = {{tiPessoaFisica, "12345678909", "CPF: 123.456.789-09"},
                          {tiPessoaJuridica, "11222333000181", "CNPJ: 11.222.333/0001-81"},
                          {tiOutro, "RG 123", "RG 123"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        TBolTitulo t = TituloExemplo("001");
        t.SacadoAvalista.Editar().Nome = "Avalista";
        t.SacadoAvalista.Editar().TipoInscricao = c.tipo;
        t.SacadoAvalista.Editar().NumeroCPFCGC = c.numero;
        FormularioBoleto f = Preenchido(t);
        EXPECT_EQ(Texto(f, "txtSacadoAvalistaCPFCGC"), c.esperado);
        EXPECT_EQ(Texto(f, "txtSacadoAvalistaCPFCGC3"), c.esperado);
    }
}

// Discount, rebate and interest lines only for amounts above zero.
TEST_F(Preenchimento, LinhasPadraoSoParaValoresPositivos)
{
    struct Caso {
        const char* nome;
        int64_t abatimento, desconto, juros;   // cents
        // When false the three dates are left as the example title has them, which shows the
        // wording without a date of their own.
        bool datas;
        // The standard lines only; the title's own instruction is added to the expectation in the
        // loop.
        std::vector<std::string> linhas;
    };
    // Without dates the lines behave differently: the rebate falls back to the due date,
    // 20/12/2026, while discount and interest drop the date from the sentence. Amounts are in
    // cents, so 123456 reads R$ 1.234,56.
    const Caso casos[] = {
        {"negativos não dão linha", -500, -100, -41, true, {"Protestar em 05/01/2027"}},
        {"zeros não dão linha", 0, 0, 0, false, {"Protestar em 05/01/2027"}},
        {"positivos com datas", 500, 1000, 41, true,
         {"Protestar em 05/01/2027", "Conceder abatimento de R$ 5,00 para pagamento até 10/12/2026",
          "Conceder desconto de R$ 10,00 para pagamento até 15/12/2026",
          "Cobrar juros de R$ 0,41 por dia de atraso para pagamento a partir de 21/12/2026"}},
        {"positivos sem datas", 500, 123456, 41, false,
         {"Protestar em 05/01/2027", "Conceder abatimento de R$ 5,00 para pagamento até 20/12/2026",
          "Conceder desconto de R$ 1.234,56", "Cobrar juros de R$ 0,41 por dia de atraso"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TBolTitulo t = TituloExemplo("001");
        t.GeraObsevacaoPadraoVariaveis = 1;
        // The protest line depends on this date and not on an amount, so it comes first in all
        // four cases, even where the amounts are zero or negative.
        t.DataProtesto = qk::EncodeDate(2027, 1, 5);
        t.ValorAbatimento = Currency::FromCents(c.abatimento);
        t.ValorDesconto = Currency::FromCents(c.desconto);
        t.ValorMoraJuros = Currency::FromCents(c.juros);
        if (c.datas) {
            t.DataAbatimento = qk::EncodeDate(2026, 12, 10);
            t.DataDesconto = qk::EncodeDate(2026, 12, 15);
            t.DataMoraJuros = qk::EncodeDate(2026, 12, 21);
        }
        t.Instrucoes = {"Não receber após 30 dias"};
        std::vector<std::string> esperado = c.linhas;
        // The title's own instruction follows the standard lines for this bank; bank 329 in the
        // next test has the reverse order.
        esperado.push_back("Não receber após 30 dias");
        FormularioBoleto f = Preenchido(t);
        std::vector<std::string> linhas;
        for (const QString& l : LinhasInstrucao(f)) linhas.push_back(l.toStdString());
        // Comparing the complete lists catches an extra line or a changed order as well as a wrong
        // text.
        EXPECT_EQ(linhas, esperado);
    }
}

TEST_F(Preenchimento, OrdemDasInstrucoesDo329EDoCorrespondente320)
{
    // Bank 329 puts the title's own instruction before the standard lines.
    TBolTitulo t = TituloExemplo("329");
    t.GeraObsevacaoPadraoVariaveis = 1;
    t.DataProtesto = qk::EncodeDate(2027, 1, 5);
    t.Instrucoes = {"Própria"};
    QStringList l = LinhasInstrucao(Preenchido(t));
    EXPECT_EQ(l, QStringList({"Própria", "Protestar em 05/01/2027"}));
    TBolTitulo u = TituloExemplo("001");
    // This title has neither standard lines switched on nor instructions set here, so the three
    // expected lines come from the correspondent alone: the notice of assignment, the company with
    // its CNPJ, and its address.
    u.Cedente.Editar().ContaBancaria.Editar().BancoCorrespondente = "320";
    u.Cedente.Editar().RazaoSocial = "LOJA SA";
    u.Cedente.Editar().Endereco.Rua = "Rua A";
    u.Cedente.Editar().Endereco.Numero = "1";
    // Printed here as the bare digits 01000000, and the CNPJ is bare as well, unlike the masked
    // 01310-100 of the payer's block.
    u.Cedente.Editar().Endereco.SetCEP("01000000");
    u.Cedente.Editar().Endereco.Bairro = "Centro";
    u.Cedente.Editar().Endereco.Cidade = "Cidade";
    u.Cedente.Editar().Endereco.SetEstado("SP");
    EXPECT_EQ(LinhasInstrucao(Preenchido(u)),
              QStringList({"Titulo cedido fiduciariamente, não pagar diretamente a LOJA SA",
                           "LOJA SA CNPJ: 12345678000195", "Rua A, 1 - 01000000 Centro Cidade SP"}));
}

// The processing date is the title's when it has one, today otherwise.
TEST_F(Preenchimento, DataDeProcessamentoDoTitulo)
{
    TBolTitulo t = TituloExemplo("341");
    // Both optional sections are switched on here, because a section that is off keeps the
    // captions of the design and its date could not be checked.
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    // The expected 18/12/2026 is a literal, so this half holds only while the fixture's today is
    // that date.
    FormularioBoleto hoje = Preenchido(t);
    for (const char* n : {"txtDataProcessamentoEntrega", "txtDataProcessamento", "txtDataProcessamento2", "txtDataProcessamento3"})
        EXPECT_EQ(Texto(hoje, n), "18/12/2026") << n;
    t.DataProcessamento = qk::EncodeDate(2026, 11, 30);
    FormularioBoleto dele = Preenchido(t);
    for (const char* n : {"txtDataProcessamentoEntrega", "txtDataProcessamento", "txtDataProcessamento2", "txtDataProcessamento3"})
        EXPECT_EQ(Texto(dele, n), "30/11/2026") << n;
}

// Bank 094 prints the one check digit of its code (094: 4×2 + 9×3 + 0×4 = 35, 11 − 35 mod 11 = 9)
// in every section.
TEST_F(Preenchimento, Banco094ComUmSoDigito)
{
    TBolTitulo t = TituloExemplo("094");
    // The stub and the registration slip are off by default; turning them on is what lets all four
    // sections be compared.
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    FormularioBoleto f = Preenchido(t);
    for (const char* n : {"txtCodigoBancoEntrega", "txtCodigoBanco", "txtCodigoBanco2", "txtCodigoBanco3"})
        EXPECT_EQ(Texto(f, n), "094-9") << n;
}

// The form without registration shows the beneficiary's street line and post-code line.
TEST_F(Preenchimento, SemRegistroComOEnderecoDoCedente)
{
    TBolTitulo t = TituloExemplo("399");
    t.CobrancaRegistrada = 0;
    // The reference writes into the beneficiary held by the title, so the fields must be set
    // before the title is filled in.
    TBolEndereco& e = t.Cedente.Editar().Endereco;
    e.Rua = "Rua das Flores";
    e.Numero = "100";
    e.Complemento = "sala 2";
    e.Bairro = "Centro";
    e.Cidade = "Vitória";
    e.SetEstado("ES");
    e.SetCEP("29010000");
    FormularioBoleto f = Preenchido(t);
    // Street and number are joined by a comma, the complement follows after three spaces and the
    // district after four, all in capitals.
    EXPECT_EQ(Texto(f, "txtCedenteRuaNumeroComplementoBairro"), "RUA DAS FLORES, 100   SALA 2    CENTRO");
    // The post code gets its hyphen here, and the capitals cover accented letters: Vitória becomes
    // VITÓRIA.
    EXPECT_EQ(Texto(f, "txtCedenteCEPEstado"), "29010-000    VITÓRIA    ES");
}

TEST_F(Preenchimento, SecoesOpcionaisDesligadas)
{
    TBolTitulo t = TituloExemplo("341");
    FormularioBoleto f = Preenchido(t);
    EXPECT_FALSE(f.Banda("QRBandComprovanteEntrega")->Enabled());
    EXPECT_FALSE(f.Banda("QRFichaRegistro")->Enabled());
    // Nothing of theirs was set.
    EXPECT_EQ(Texto(f, "txtNossoNumero2"), "Nosso Número");
    // The caption of the form description is still there, which shows that the filling passed over
    // the section instead of writing and then hiding it.
    EXPECT_EQ(Texto(f, "txtNossoNumeroEntrega"), "Nosso Número");
}

TEST_F(Preenchimento, TituloDoRelatorio)
{
    TBolTitulo t = TituloExemplo("341");
    // The report title keeps its leading space and the payer's name as typed, while the slip
    // prints that name in capitals.
    EXPECT_EQ(Preenchido(t).relatorio->Title().toStdString(), " Cobrança - NF10  Banco Itaú S.A. - Sacado: José da Silva");
}

} // namespace
} // namespace qk::bank_slip::layouts::testing

namespace qk::bank_slip::layouts::testing {
namespace {

// The dump lists every control of the form once, with what it prints.
TEST_F(Preenchimento, DespejoDeTodosOsControles)
{
    TBolTitulo t = TituloExemplo("341");
    const QStringList linhas = DespejarControles(Preenchido(t)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The same totals as the standard form's row in the form tests, 377 in all. As each control
    // takes one line, a line break inside a printed text would also upset this count.
    EXPECT_EQ(linhas.size(), 71 + 106 + 99 + 101);
    // A line holds band, control, text and whether it prints. An image shows as [imagem] or
    // [vazia], and an empty one may still say sim. Controls in a section that is off say não and
    // keep the captions of the design.
    for (const char* l : {"bandDetalhe | txtLinhaDigitavel3 | 34191.09123 34567.841233 41234.510000 7 16660000123456 | sim",
                          "bandDetalhe | ImgQRCode3 | [vazia] | não", "bandDetalhe | imgCodigoBarras3 | [imagem] | sim",
                          "bandDetalhe | imgNomeBancoItau3 | [imagem] | sim", "bandDetalhe | imgNomeBancoSantander3 | [vazia] | sim",
                          "QRSubDetail1 | txtValorDocumento | 1.234,56 | sim", "QRFichaRegistro | txtValorDocumento2 | Valor Documento | não",
                          "QRBandComprovanteEntrega | QRLabel7 | Comprovante de Entrega | não", "bandDetalhe | QRImage35 |  | sim"})
        EXPECT_TRUE(linhas.contains(QString::fromUtf8(l))) << l;
}

} // namespace
} // namespace qk::bank_slip::layouts::testing

namespace qk::bank_slip::layouts::testing {
namespace {

TEST_F(Preenchimento, FontesEPosicoesQueOPreenchimentoMuda)
{
    EXPECT_EQ(Preenchido(TituloExemplo("001")).Rotulo("txtLocalPagamento3")->Font().pointSize, 7);
    EXPECT_EQ(Preenchido(TituloExemplo("341")).Rotulo("txtLocalPagamento3")->Font().pointSize, 8);
    // For this bank the name sits at a different top in the two sections, 4 in the receipt and 5
    // in the compensation slip, so the position is set per section.
    FormularioBoleto asa = Preenchido(TituloExemplo("594"));
    EXPECT_EQ(asa.Rotulo("txtNomeBanco")->Font().pointSize, 19);
    EXPECT_EQ(asa.Rotulo("txtNomeBanco")->Top(), 4);
    EXPECT_EQ(asa.Rotulo("txtNomeBanco3")->Top(), 5);
    EXPECT_EQ(Preenchido(TituloExemplo("004")).Rotulo("txtNomeBanco")->Font().pointSize, 8);
    // Beneficiary block: with an address the name moves right of its caption; bank 021's
    // compensation slip always keeps the place without address.
    TBolTitulo t = TituloExemplo("021");
    t.Cedente.Editar().EnderecoCedente = "Rua das Flores, 100";
    FormularioBoleto f = Preenchido(t);
    // 61 is also the top of the caption in the compensation slip; a name at 72 stands 11 below
    // that caption.
    EXPECT_EQ(f.Rotulo("txtNomeCedente")->Geometry().topLeft(), QPointF(48, 61));
    EXPECT_EQ(f.Rotulo("txtNomeCedente3")->Geometry().topLeft(), QPointF(8, 72));
    EXPECT_EQ(f.Rotulo("lblNomeCedente3")->Top(), 61);
    // No address is set on this title, so both names take the place under their captions: 71 in
    // the receipt, 72 in the compensation slip.
    TBolTitulo u = TituloExemplo("341");
    FormularioBoleto g = Preenchido(u);
    EXPECT_EQ(g.Rotulo("txtNomeCedente")->Geometry().topLeft(), QPointF(8, 71));
    EXPECT_EQ(g.Rotulo("txtNomeCedente3")->Geometry().topLeft(), QPointF(8, 72));
}

} // namespace
} // namespace qk::bank_slip::layouts::testing

namespace qk::bank_slip::layouts::testing {
namespace {

// Banks 399 and 356 keep their bank name in the name label, which lies over
// their logo: no edge of the logo shows around the label (the logo does not
// print, or its picture is white wherever the label leaves its box uncovered).
TEST_F(Preenchimento, LogoSobONomeNaoApareceEmVolta)
{
    for (const char* banco : {"399", "356"}) {
        SCOPED_TRACE(banco);
        TBolTitulo t = TituloExemplo(banco);
        t.ImprimeComprovanteEntrega = aSim;
        t.ImprimeFichaRegistro = tSim;
        const FormularioBoleto f = FormularioPreenchido(t);
        // Counts the logos that really had a picture. Without the final check on it, a lookup that
        // matched nothing would let the test pass with no pixel examined.
        int conferidos = 0;
        for (const auto& [imagem, codigo] : f.logos) {
            const qk::report::ReportImage* im = f.Imagem(imagem);
            if (codigo != QString::fromLatin1(banco) || im->Picture().isNull()) continue;
            // Counted before the enabled check, so a logo that is switched off still counts
            // towards the four.
            ++conferidos;
            if (!im->Enabled()) continue;   // not printed: nothing of it shows
            // The section is what remains of the image name after its prefix and the word Real:
            // imgNomeBancoRealEntrega would give Entrega, and a bare imgNomeBanco gives an empty
            // text for the receipt.
            const QString secao = imagem.mid(QStringLiteral("imgNomeBanco").size()).remove(QStringLiteral("Real"));
            // The ending 03 has no label of its own and is matched with txtNomeBanco3.
            const QString nomeLabel = QStringLiteral("txtNomeBanco") + (secao == QStringLiteral("03") ? QStringLiteral("3") : secao);
            const qk::report::ReportControl* label = f.Controle(nomeLabel);
            // Positions count from the band, so comparing the two boxes makes sense only inside
            // one band. It also stops the test if the label name was derived wrongly.
            ASSERT_EQ(label->Band(), im->Band()) << imagem.toStdString();
            // In this format pixels are read back fully opaque, as qRgb builds them, so the
            // comparison with white depends on colour alone.
            const QImage p = im->Picture().convertToFormat(QImage::Format_RGB32);
            // Picture pixels per report unit, for a picture spread over its whole box: 200 pixels
            // across a width of 100 give 2.
            const double ex = p.width() / im->Width(), ey = p.height() / im->Height();
            int coloridos = 0;
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x) {
                    // The centre of the pixel in band coordinates. With 2 pixels per unit and a
                    // left edge at 10, pixel 0 lies at 10 + 0.5 / 2 = 10.25.
                    const double bx = im->Left() + (x + 0.5) / ex, by = im->Top() + (y + 0.5) / ey;
                    const bool sob = bx >= label->Left() && bx <= label->Left() + label->Width() && by >= label->Top() &&
                                     by <= label->Top() + label->Height();
                    // Only pure white passes outside the label; a slightly grey edge pixel already
                    // counts as coloured.
                    if (!sob && p.pixel(x, y) != qRgb(255, 255, 255)) ++coloridos;
                }
            EXPECT_EQ(coloridos, 0) << imagem.toStdString();
        }
        EXPECT_EQ(conferidos, 4);   // one logo in each of the four sections
    }
}

} // namespace
} // namespace qk::bank_slip::layouts::testing

namespace qk::bank_slip::layouts::testing {
namespace {

// Every bank's slip data names a form that exists (a misspelt name would print the bank on the
// standard form without a word), and a bank with a logo finds its picture in each section of that
// form that always prints: the payer's receipt, the registration slip and the compensation slip.
TEST_F(Preenchimento, CadaBancoImprimeNumFormularioQueTemOSeuLogo)
{
    const std::vector<std::string> regras = RegisteredBankRules();
    // Registering or dropping a bank rule changes this number, so it must be updated with it. It
    // also keeps the loop from passing over an empty list.
    ASSERT_EQ(regras.size(), 30u);
    for (const std::string& classe : regras) {
        SCOPED_TRACE(classe);
        // The bank code is the rest of the class name after its prefix: TBolBanco341 gives 341.
        // The logos of a form are looked up by this code.
        const std::string codigo = classe.substr(std::string("TBolBanco").size());
        const ImpressaoBoleto& impressao = CreateBankRule(classe)->Impressao();
        std::optional<Formulario> formulario;
        // An empty form name in the bank's data means the standard form; any other name must equal
        // that of one of the four forms, or the optional stays empty.
        for (Formulario f : {Formulario::Boleto, Formulario::BoletoSemRegistro, Formulario::Boleto104, Formulario::Boleto021})
            if (impressao.formulario.empty() ? f == Formulario::Boleto
                                             : NomeFormulario(f).toStdString() == impressao.formulario)
                formulario = f;
        // Must stop here, since the value is read below to create the form.
        ASSERT_TRUE(formulario.has_value()) << impressao.formulario;
        // Comes after the form check, so a bank without a logo still has its form name verified.
        if (impressao.logo.texto.empty()) continue;
        const FormularioBoleto f = CriarFormulario(*formulario);
        // A set, because two logos of one bank may share a band; what matters is that each
        // required band has at least one.
        std::set<QString> bandas;
        for (const auto& [imagem, banco] : f.logos)
            if (banco.toStdString() == codigo) bandas.insert(f.Controle(imagem)->Band()->Name());
        for (const char* banda : {"QRSubDetail1", "QRFichaRegistro", "bandDetalhe"})
            EXPECT_TRUE(bandas.count(QString::fromLatin1(banda))) << banda;
    }
}

} // namespace
} // namespace qk::bank_slip::layouts::testing
