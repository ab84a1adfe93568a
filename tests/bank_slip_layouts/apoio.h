/*
 * Makes a complete title in memory, turns it into a filled form, and reads forms, PDFs and
 * pictures back as plain strings that a test can compare. Tests derived from AmbienteBoletos get
 * the bank rules registered once per suite and a frozen clock around each test. The outside
 * programs all run through Rodar, which answers with empty output when one cannot run, so a
 * missing tool shows up as text or codes not found.
 */
#pragma once
// Titles and tools shared by the slip tests: a fixture title per bank, the fixed "today", and the
// outside programs that read a slip back (pdftotext, pdftoppm, zbarimg).
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/layouts/formulario.h"
#include "bank_slip/layouts/preenchimento.h"
#include "platform/core/clock.h"
#include "platform/core/datetime.h"

namespace qk::bank_slip::layouts::testing {

// The thirty banks that have rules.
inline const std::vector<std::string>& TodosOsBancos()
{
    static const std::vector<std::string> b = {"001", "004", "021", "033", "094", "104", "212", "224", "237", "246",
                                               "274", "275", "329", "341", "347", "356", "399", "409", "422", "453",
                                               "457", "479", "594", "604", "643", "653", "707", "745", "748", "756"};
    return b;
}

// A title every bank rule accepts: due 20/12/2026, R$ 1.234,56, own number 12345678 (1234567 for
// the banks whose own number has seven digits).
inline TBolTitulo TituloExemplo(const std::string& banco)
{
    TBolTitulo t;
    // A beneficiary can be shared between titles; Editar is how a title gets one it may write to,
    // while reading goes through ->.
    TBolCedente& c = t.Cedente.Editar();
    c.Nome = "Loja Exemplo Ltda";
    c.TipoInscricao = tiPessoaJuridica;
    c.NumeroCPFCGC = "12345678000195";
    c.CodigoCedente = "12345";
    c.DigitoCodigoCedente = "7";
    c.CodigoConvenio = "1234567";
    TBolContaBancaria& conta = c.ContaBancaria.Editar();
    conta.Banco.SetCodigo(banco);
    conta.CodigoAgencia = "1234";
    conta.DigitoAgencia = "5";
    conta.PostoAgencia = "5";
    conta.NumeroConta = "12345";
    conta.DigitoConta = "6";
    t.NossoNumero = "12345678";
    // These four are the banks with the seven-digit own number.
    for (const char* sete : {"004", "356", "453", "756"})
        if (banco == sete) t.NossoNumero = "1234567";
    t.Carteira = banco == "341" ? "109" : "1";
    t.NumeroDocumento = "NF10";
    t.DataDocumento = qk::EncodeDate(2026, 12, 1);
    t.DataVencimento = qk::EncodeDate(2026, 12, 20);
    t.ValorDocumento = Currency::FromCents(123456);
    TBolPessoa& s = t.Sacado.Editar();
    s.Nome = "José da Silva";
    s.TipoInscricao = tiPessoaFisica;
    s.NumeroCPFCGC = "12345678909";
    s.Endereco.Rua = "Av. Paulista";
    s.Endereco.Numero = "1000";
    s.Endereco.Complemento = "ap 12";
    s.Endereco.Bairro = "Bela Vista";
    s.Endereco.Cidade = "São Paulo";
    s.Endereco.SetEstado("SP");
    s.Endereco.SetCEP("01310100");
    return t;
}

inline void ComPix(TBolTitulo& t, const std::string& payload)
{
    // Sets the request for a QR code as well as its payload.
    t.EmissaoQrCode.Editar().Gerar = 1;
    t.QRCodePix.Editar().QrCode = payload;
}

// 18/12/2026 10:00 as "now" while the test runs.
class HojeFixo {
public:
    // A date-time counts in days, so 10.0 / 24 is ten o'clock. The clock set here is a member of
    // this object, so the destructor takes it out again before it is gone. It resets to nullptr,
    // not to an earlier clock, so two of these must not be nested.
    HojeFixo() : relogio_(qk::EncodeDate(2026, 12, 18) + 10.0 / 24) { qk::SetClock(&relogio_); }
    ~HojeFixo() { qk::SetClock(nullptr); }
    qk::FixedClock& Relogio() { return relogio_; }

private:
    qk::FixedClock relogio_;
};

inline FormularioBoleto Preenchido(const TBolTitulo& t, Formulario f)
{
    // The caller picks the form here, whatever the title would choose; the overload below lets
    // FormularioDoTitulo decide.
    FormularioBoleto form = CriarFormulario(f);
    PreencherFormulario(t, form);
    return form;
}
inline FormularioBoleto Preenchido(const TBolTitulo& t) { return Preenchido(t, FormularioDoTitulo(t)); }

inline std::string Texto(const FormularioBoleto& f, const char* nome)
{
    // The name must be that of a label on this form.
    return f.Rotulo(QString::fromLatin1(nome))->Caption().toStdString();
}
inline bool Visivel(const FormularioBoleto& f, const char* nome)
{
    // Visible here means that the control is enabled.
    return f.Controle(QString::fromLatin1(nome))->Enabled();
}

// Runs an outside program; its standard output (empty when it could not run).
inline QByteArray Rodar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    // False when the program did not start and also after two minutes without an end; output read
    // so far is then dropped, and p's destructor kills a process still running. The exit code is
    // not looked at.
    if (!p.waitForFinished(120000)) return {};
    return p.readAllStandardOutput();
}

inline std::string TextoDoPdf(const QString& pdf)
{
    // -layout keeps the columns of the page side by side, and the final "-" sends the text to
    // standard output instead of a file.
    return Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).toStdString();
}

// What zbarimg reads on page `pagina` (1-based) of the PDF rendered at 300 dpi, one symbol a line.
inline std::vector<std::string> CodigosDoPdf(const QString& pdf, int pagina, const QString& pasta)
{
    const QString base = pasta + QStringLiteral("/pg");
    // The same number for -f and -l renders one page, and -singlefile names it exactly pg.png,
    // without a page number added, which is the name read next.
    Rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QString::number(pagina),
                                       QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"),
                                       QStringLiteral("-png"), pdf, base});
    const QByteArray saida = Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), base + QStringLiteral(".png")});
    std::vector<std::string> out;
    // Without --raw each line keeps zbarimg's type prefix, as in "QR-Code:...". The blank piece
    // after the last line break is left out.
    for (const QByteArray& l : saida.split('\n'))
        if (!l.trimmed().isEmpty()) out.push_back(l.trimmed().toStdString());
    return out;
}

inline std::vector<std::string> CodigosDaImagem(const QString& png)
{
    // Reads the picture as it is, with no rendering step; lines come out in the same form as in
    // CodigosDoPdf.
    const QByteArray saida = Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    std::vector<std::string> out;
    for (const QByteArray& l : saida.split('\n'))
        if (!l.trimmed().isEmpty()) out.push_back(l.trimmed().toStdString());
    return out;
}

class AmbienteBoletos : public ::testing::Test {
protected:
    // Registration runs once for the suite, while hoje_ is built and destroyed with the fixture of
    // each test, so no test sees a clock left by another.
    static void SetUpTestSuite() { RegistrarBancos(); }
    HojeFixo hoje_;
};

} // namespace qk::bank_slip::layouts::testing
