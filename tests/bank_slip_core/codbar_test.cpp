// The bar code, the typeable line and the bar picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <QImage>
#include <QPainter>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "tests/bank_slip_core/test_rules.h"
#include "tests/support/test_dir.h"

using namespace qk::bank_slip;

namespace {

// The standard's example: bank 001, factor 3737 (2007-12-31), 1,00, free field 0500940144816060680935031.
const char kCodigo[] = "00193373700000001000500940144816060680935031";
// Field 1 is the bank, the currency digit 9 and free-field digits 1 to 5, closed by a check digit:
// 001 9 05009 5. Fields 2 and 3 carry free-field digits 6 to 15 and 16 to 25 in the same way
// (4014481606 9 and 0680935031 4). The general check digit 3 follows, then factor and amount as
// one block.
const char kLinha[] = "00190.50095 40144.816069 06809.350314 3 37370000000100";

// Fixture for the tests that need a bank rule to build the free field. Titulo gives a title that
// encodes without error under a well-behaved rule, so each test changes only the member it is
// about.
class CodigoBarraTest : public ::testing::Test {
protected:
    // Runs before each test, so the same names are registered repeatedly in one process; the
    // registry keeps the first rule under a name, which makes the repetition harmless.
    void SetUp() override { RegistrarRegrasDeTeste(); }

    static TBolTitulo Titulo(const std::string& banco, const std::string& nossoNumero) {
        TBolTitulo t;
        // Beneficiary and account are shared parts, so each level has to be opened with Editar
        // before the bank can be written.
        t.Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo(banco);
        t.NossoNumero = nossoNumero;
        // 31/12/2007 is 3737 days after 07/10/1997, which gives the factor in kCodigo.
        t.DataVencimento = qk::EncodeDate(2007, 12, 31);
        t.ValorDocumento = qk::Currency::FromCents(100);
        return t;
    }
};

// Bank "1" also exercises the normalisation to "001": without it neither the rule lookup nor the
// first three digits would match.
TEST_F(CodigoBarraTest, ExemploDoPadrao) {
    // The test rule's free field is NossoNumero zero-filled to 25.
    TBolTitulo t = Titulo("1", "500940144816060680935031");
    TBolCobCodBar cb = t.CodigoBarra();
    EXPECT_EQ(cb.Codigo, kCodigo);
    EXPECT_EQ(cb.Codigo.substr(4, 1), "3");
    EXPECT_EQ(cb.LinhaDigitavel(), kLinha);
    // 47 digits, 3 dots and 4 blanks make 54 characters.
    EXPECT_EQ(cb.LinhaDigitavel().size(), 54u);
    EXPECT_EQ(t.ChaveASBACE, "");
}

// Reading the line back drops the three field check digits and moves the free field behind factor
// and amount. Each field is verified modulo 10, weights 2 and 1 alternating from the right: for
// 001905009 the products give 9 + 5 + 9 + 2 = 25 (18 counts as 1 + 8), and 30 - 25 = 5.
TEST_F(CodigoBarraTest, LinhaDigitavelDeVolta) {
    EXPECT_EQ(CodigoBarraDaLinhaDigitavel(kLinha), kCodigo);
    // Without dots and blanks too.
    EXPECT_EQ(CodigoBarraDaLinhaDigitavel("00190500954014481606906809350314337370000000100"), kCodigo);
    // Round trip on a second code built by the engine.
    TBolTitulo t = Titulo("001", "123456789");
    t.ValorDocumento = qk::Currency::FromCents(987654);
    t.DataVencimento = qk::EncodeDate(2025, 3, 10);
    TBolCobCodBar cb = t.CodigoBarra();
    EXPECT_EQ(CodigoBarraDaLinhaDigitavel(cb.LinhaDigitavel()), cb.Codigo);
    // A wrong field check digit (last digit of field 1 changed from 5 to 6) is refused.
    EXPECT_THROW(CodigoBarraDaLinhaDigitavel("00190.50096 40144.816069 06809.350314 3 37370000000100"), qk::Exception);
    // Two fields alone lack the rest of the free field, the factor and the amount, so the line is
    // refused instead of being padded.
    EXPECT_THROW(CodigoBarraDaLinhaDigitavel("00190.50095 40144.816069"), qk::Exception);
}

TEST_F(CodigoBarraTest, SemVencimentoUsaFatorZero) {
    TBolTitulo t = Titulo("001", "0");
    // Zero stands for "no due date" and must not be taken for a real date before 1997, which would
    // be an error.
    t.DataVencimento = 0;
    t.ValorDocumento = qk::Currency();
    // code43 = 0019 0000 0000000000 + 25 zeros. Non-zero digits: "1" at position 3 (40th from the
    // right, weight 2 + 40 mod 8 = 2) and "9" at position 4 (39th, weight 2 + 7 = 9):
    // 1*2 + 9*9 = 83; 83 mod 11 = 6; 11 - 6 = 5.
    EXPECT_EQ(t.CodigoBarra().Codigo, "00195" "0000" "0000000000" + std::string(25, '0'));
}

// The factor has four digits. It reaches 9999 on 21/02/2025 and restarts at 1000 the next day, so
// the field never grows to five digits and shifts the amount.
TEST_F(CodigoBarraTest, FatorNaViradaDe2025) {
    TBolTitulo t = Titulo("001", "1");
    t.DataVencimento = qk::EncodeDate(2025, 2, 21);
    EXPECT_EQ(t.CodigoBarra().Codigo.substr(5, 4), "9999");
    t.DataVencimento = qk::EncodeDate(2025, 2, 22);
    EXPECT_EQ(t.CodigoBarra().Codigo.substr(5, 4), "1000");
}

// The second cycle also runs from 1000 to 9999, which is 9000 days: 22/02/2025 plus 8999 days is
// 13/10/2049. A plain remainder by 10000 would fail here.
TEST_F(CodigoBarraTest, FatorNaViradaDe2049) {
    TBolTitulo t = Titulo("001", "1");
    t.DataVencimento = qk::EncodeDate(2049, 10, 13);
    EXPECT_EQ(t.CodigoBarra().Codigo.substr(5, 4), "9999");
    t.DataVencimento = qk::EncodeDate(2049, 10, 14);   // not "0000"
    EXPECT_EQ(t.CodigoBarra().Codigo.substr(5, 4), "1000");
}

// The factor counts days from 07/10/1997 (factor 0); an earlier due date has none: its last four
// digits would put another day in the bar code (01/01/1800 is 72232 days before: "2232").
TEST_F(CodigoBarraTest, VencimentoAnteriorA1997Falha) {
    TBolTitulo t = Titulo("001", "42");
    // The base day itself is still accepted, though its factor equals the one for no due date.
    t.DataVencimento = qk::EncodeDate(1997, 10, 7);
    EXPECT_EQ(t.CodigoBarra().Codigo.substr(5, 4), "0000");
    for (TDateTime antes : {qk::EncodeDate(1997, 10, 6), qk::EncodeDate(1800, 1, 1)}) {
        t.DataVencimento = antes;
        EXPECT_EQ(Erro([&] { t.CodigoBarra(); }),
                  "Título com nosso número \"42\": a data de vencimento " + qk::FormatDateTime("dd/mm/yyyy", antes) +
                      " é anterior a 07/10/1997 e não tem fator de vencimento no código de barras");
    }
}

TEST_F(CodigoBarraTest, ValorArredondaParaCentavos) {
    TBolTitulo t = Titulo("001", "1");
    // Raw units are ten-thousandths, so 12345 is 123,45 cents and must lose its last two digits by
    // rounding, not by truncating the text.
    t.ValorDocumento = qk::Currency::FromRaw(12345);   // 1,2345 -> 123 cents
    EXPECT_EQ(t.CodigoBarra().Codigo.substr(9, 10), "0000000123");
    t.ValorDocumento = qk::Currency::FromRaw(12350);   // 1,2350 -> half a cent goes up -> 124
    EXPECT_EQ(t.CodigoBarra().Codigo.substr(9, 10), "0000000124");
    // Ten nines fill the ten-digit amount field exactly; one cent more is the failing case of the
    // next test.
    t.ValorDocumento = qk::Currency::FromCents(9999999999);   // the largest amount that fits
    EXPECT_EQ(t.CodigoBarra().Codigo.substr(9, 10), "9999999999");
}

TEST_F(CodigoBarraTest, ValorGrandeDemaisFalha) {
    TBolTitulo t = Titulo("001", "42");
    // Eleven digits do not fit the field. The call has to fail, since cutting or widening the
    // amount would produce a valid-looking code for another value.
    t.ValorDocumento = qk::Currency::FromCents(10000000000);   // 100 000 000,00
    try {
        t.CodigoBarra();
        // FAIL records the failure and returns from the test, so the handler below sees only the
        // engine's own exception.
        FAIL() << "esperava erro";
    } catch (const qk::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("\"42\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("100.000.000,00"), std::string::npos) << e.what();
    }
    // A negative amount has no ten-digit form either.
    t.ValorDocumento = qk::Currency::FromCents(-1);
    EXPECT_THROW(t.CodigoBarra(), qk::Exception);
}

TEST_F(CodigoBarraTest, CampoLivreForaDoPadraoFalha) {
    TBolTitulo t = Titulo("780", "77");
    try {
        t.CodigoBarra();
        FAIL() << "esperava erro";
    } catch (const qk::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("\"77\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("25 dígitos"), std::string::npos) << e.what();
    }
    // The same title is pointed at a second rule whose free field is also refused.
    t.Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo("781");
    EXPECT_THROW(t.CodigoBarra(), qk::Exception);
}

// For bank 021 CodigoBarra also writes the free field into the title; for bank 001 it empties that
// member. Both titles start with an old value, so a key left over from an earlier call would show
// up.
TEST_F(CodigoBarraTest, ChaveASBACEDoBanco021) {
    TBolTitulo t = Titulo("021", "5");
    t.ChaveASBACE = "antiga";
    TBolCobCodBar cb = t.CodigoBarra();
    EXPECT_EQ(t.ChaveASBACE, std::string(24, '0') + "5");
    EXPECT_EQ(cb.Codigo.substr(0, 3), "021");
    TBolTitulo u = Titulo("001", "5");
    u.ChaveASBACE = "antiga";
    u.CodigoBarra();
    EXPECT_EQ(u.ChaveASBACE, "");
}

// In each pair the first digit sets the five bars and the second the five spaces, with 1 for a
// wide element. Digits are coded two at a time, so an odd count needs the leading zero.
TEST(Barras, PadraoDosElementos) {
    // 123 is coded as 0123. Pairs (0,1): 00110 / 10001 interleaved -> 0100101001;
    // (2,3): 01001 / 11000 -> 0111000010. Start 0000, stop 100.
    EXPECT_EQ(TBolCobCodBar("123").ObterBarras(), "0000" "0100101001" "0111000010" "100");
    EXPECT_EQ(TBolCobCodBar("0123").ObterBarras(), TBolCobCodBar("123").ObterBarras());
    // A character that is not a digit gives this text instead of an exception, so callers must
    // compare against it.
    EXPECT_EQ(TBolCobCodBar("12a4").ObterBarras(), "Erro");
}

TEST(Barras, Imagem) {
    QImage img = TBolCobCodBar(kCodigo).Imagem();
    // 44 digits * (2 wide * 3 + 3 narrow) = 396; start 4 narrow; stop 3 + 1 + 1 = 5 -> 405.
    EXPECT_EQ(img.width(), 405);
    EXPECT_EQ(img.height(), 50);
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));      // first start bar, black
    // Sampling the bottom row shows that the elements run the full height.
    EXPECT_EQ(img.pixel(1, 49), qRgb(255, 255, 255)); // first start space, white
    EXPECT_EQ(img.pixel(404, 25), qRgb(0, 0, 0));     // last stop bar
    EXPECT_TRUE(TBolCobCodBar("12a4").Imagem().isNull());
}

// Renders the picture with a quiet zone and reads it back with zbarimg.
TEST(Barras, ZbarLeOCodigo) {
    // Without the external reader the test is skipped, not failed.
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_SKIP() << "zbarimg não instalado";
    QImage barras = TBolCobCodBar(kCodigo).Imagem();
    const int escala = 3, margem = 40;
    // 40 pixels on each side are about 13 narrow elements at this scale; readers need such a blank
    // margin to find the start pattern.
    QImage folha(barras.width() * escala + 2 * margem, barras.height() * escala + 2 * margem, QImage::Format_RGB32);
    folha.fill(Qt::white);
    {
        // The painter must be destroyed before the sheet is saved, hence the inner block.
        QPainter p(&folha);
        // A whole-number scale keeps the 1 to 3 ratio of narrow to wide elements exact.
        p.drawImage(QRect(margem, margem, barras.width() * escala, barras.height() * escala), barras);
    }
    const qk::testing::TestDir pasta;
    const std::filesystem::path png = pasta.Path() / "barras.png";
    ASSERT_TRUE(folha.save(QString::fromStdString(png.string()), "PNG"));
    const std::string cmd = "zbarimg --quiet --raw '" + png.string() + "' 2>/dev/null";
    std::string saida;
    // If the pipe cannot be opened, the output stays empty and the final comparison fails.
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, f)) saida += buf;
        ::pclose(f);
    }
    while (!saida.empty() && (saida.back() == '\n' || saida.back() == '\r')) saida.pop_back();
    EXPECT_EQ(saida, kCodigo);
}

} // namespace
