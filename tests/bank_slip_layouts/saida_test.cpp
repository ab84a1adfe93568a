// Slip output: PDF files read back (text and bar codes), the pictures, the PDF folder and the
// print and preview choices.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "apoio.h"
#include "bank_slip/core/bol_codbar.h"
#include "bank_slip/layouts/saida.h"
#include "platform/report/render.h"

namespace qk::bank_slip::layouts::testing {
namespace {

using qk::report::ReportPages;

class Saida : public AmbienteBoletos {
protected:
    void TearDown() override { RemoverPastaPdfBoletos(); }
    QTemporaryDir tmp_;
};

const std::string kPix = "00020101021226840014br.gov.bcb.pix2562qrpix.example.com/v2/cobv/abc1234567890123456789012345678905204000053039865802BR5913LOJA EXEMPLO6009SAO PAULO62070503***6304ABCD";

bool Contem(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

std::string LerIntercalado2de5(const QImage& img, int y);

// Every text the page prints, one after another (pdftotext finds them in the PDF).
std::string TextosDaPagina(const qk::report::ReportPage& p)
{
    std::string textos;
    for (const qk::report::PageItem& it : p.items) textos += it.text.toStdString() + "\n";
    return textos;
}

// Every bank: the bars its slip's page carries read back (by their widths) as the title's 44
// digits, and the page prints the typeable line, the amount and the due date. Which digits a rule
// computes is checked against hand-worked ones in CodigosCalculadosAMao and the bank rule tests;
// the way from the page through the PDF file, once per form, in PdfDeCadaFormularioLidoDeVolta.
TEST_F(Saida, CodigoDeBarrasETextosDeCadaBanco)
{
    for (const std::string& banco : TodosOsBancos()) {
        SCOPED_TRACE(banco);
        const TBolTitulo t = TituloExemplo(banco);
        const std::string codigo = TBolTitulo(t).CodigoBarra().Codigo;
        const ReportPages p = PaginasBoleto(t);
        ASSERT_EQ(p.Count(), 1);
        const qk::report::PageItem* barras = p[0].Find(QStringLiteral("imgCodigoBarras3"));
        ASSERT_TRUE(barras);
        EXPECT_EQ(LerIntercalado2de5(barras->image, barras->image.height() / 2), codigo);
        const std::string texto = TextosDaPagina(p[0]);
        EXPECT_NE(texto.find(LinhaDigitavelDoCodigo(codigo)), std::string::npos);
        EXPECT_NE(texto.find("1.234,56"), std::string::npos);
        EXPECT_NE(texto.find("20/12/2026"), std::string::npos);
    }
}

// One title per form, written to a PDF file and read back by outside programs: the bar code
// (rendered at 300 dpi, read by zbarimg) is the title's 44 digits, the text (pdftotext) has the
// typeable line, the amount and the due date.
struct PorFormulario {
    const char* nome;
    const char* banco;
    bool registrada;
    Formulario formulario;
};
void PrintTo(const PorFormulario& c, std::ostream* os) { *os << c.nome; }

class SaidaPorFormulario : public Saida, public ::testing::WithParamInterface<PorFormulario> {};

TEST_P(SaidaPorFormulario, PdfDeCadaFormularioLidoDeVolta)
{
    TBolTitulo t = TituloExemplo(GetParam().banco);
    t.CobrancaRegistrada = GetParam().registrada ? 1 : 0;
    ASSERT_EQ(FormularioDoTitulo(t), GetParam().formulario);
    const std::string codigo = TBolTitulo(t).CodigoBarra().Codigo;
    QStringList instrucoes;
    const QString pdf = GerarPDF(t, "", "", instrucoes);
    const std::vector<std::string> lidos = CodigosDoPdf(pdf, 1, tmp_.path());
    EXPECT_TRUE(Contem(lidos, "I2/5:" + codigo)) << ::testing::PrintToString(lidos);
    const std::string texto = TextoDoPdf(pdf);
    EXPECT_NE(texto.find(LinhaDigitavelDoCodigo(codigo)), std::string::npos);
    EXPECT_NE(texto.find("1.234,56"), std::string::npos);
    EXPECT_NE(texto.find("20/12/2026"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Formularios, SaidaPorFormulario,
                         ::testing::Values(PorFormulario{"padrao", "341", true, Formulario::Boleto},
                                           PorFormulario{"sem_registro", "399", false, Formulario::BoletoSemRegistro},
                                           PorFormulario{"caixa", "104", true, Formulario::Boleto104},
                                           PorFormulario{"banestes", "021", true, Formulario::Boleto021}),
                         [](const ::testing::TestParamInfo<PorFormulario>& i) { return std::string(i.param.nome); });

// Worked by hand from the bar-code rules: bank 341, agency 1234, account 12345, carteira 109, own
// number 12345678 (check digit 4 over 1234 12345 109 12345678, account check 1 over 1234 12345),
// due 20/12/2026 (factor 1000 + 666 days from 22/02/2025), R$ 1.234,56; and the bank 001 example of
// the standard (convention of 6 digits: own number 05009401448, agency 1606, account 06809350,
// carteira 31, factor 3737 = 31/12/2007, R$ 1,00).
TEST_F(Saida, CodigosCalculadosAMao)
{
    struct Caso {
        const char* nome;
        std::function<TBolTitulo()> titulo;
        const char* codigo;
        const char* linha;
        const char* valor;
    };
    const Caso casos[] = {
        {"341", [] { return TituloExemplo("341"); }, "34197166600001234561091234567841234123451000",
         "34191.09123 34567.841233 41234.510000 7 16660000123456", "1.234,56"},
        {"001", [] {
             TBolTitulo t = TituloExemplo("001");
             t.Cedente.Editar().CodigoConvenio = "123456";
             t.Cedente.Editar().CodigoCedente = "6809350";
             t.Cedente.Editar().ContaBancaria.Editar().CodigoAgencia = "1606";
             t.NossoNumero = "5009401448";
             t.Carteira = "31";
             t.DataVencimento = qk::EncodeDate(2007, 12, 31);
             t.ValorDocumento = Currency::FromCents(100);
             return t;
         },
         "00193373700000001000500940144816060680935031", "00190.50095 40144.816069 06809.350314 3 37370000000100", "1,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList instrucoes;
        const QString pdf = GerarPDF(c.titulo(), "", "", instrucoes);
        EXPECT_TRUE(Contem(CodigosDoPdf(pdf, 1, tmp_.path()), std::string("I2/5:") + c.codigo));
        const std::string texto = TextoDoPdf(pdf);
        EXPECT_NE(texto.find(c.linha), std::string::npos) << texto;
        EXPECT_NE(texto.find(c.valor), std::string::npos);
    }
}

TEST_F(Saida, QrCodeDoPixLidoDeVolta)
{
    for (const char* banco : {"341", "001", "756"}) {
        SCOPED_TRACE(banco);
        TBolTitulo t = TituloExemplo(banco);
        ComPix(t, kPix);
        QStringList instrucoes;
        const QString pdf = GerarPDF(t, "", "", instrucoes);
        const std::vector<std::string> lidos = CodigosDoPdf(pdf, 1, tmp_.path());
        EXPECT_TRUE(Contem(lidos, "QR-Code:" + kPix)) << ::testing::PrintToString(lidos);
        EXPECT_TRUE(Contem(lidos, "I2/5:" + TBolTitulo(t).CodigoBarra().Codigo));
    }
}

// The dark pixels of a picture inside a rectangle: their bounding box (empty when none) and count.
struct Manchas {
    QRect caixa;
    int pretos = 0;
};
Manchas Escuros(const QImage& img, const QRect& onde)
{
    Manchas m;
    for (int y = onde.top(); y <= onde.bottom(); ++y)
        for (int x = onde.left(); x <= onde.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                m.caixa |= QRect(x, y, 1, 1);
                ++m.pretos;
            }
    return m;
}

// The PIX QR code in its 123 x 97 box: scaled to fit with its proportions, centred. A QR code is
// as many modules across as down, so a square code on the page is one with square modules; a code
// stretched to the box would be 123/97 times wider than high. Read on the PDF at 300 dpi.
TEST_F(Saida, QrCodeComModulosQuadradosECentrado)
{
    TBolTitulo t = TituloExemplo("341");
    ComPix(t, kPix);
    const ReportPages p = PaginasBoleto(t);
    QStringList instrucoes;
    const QString pdf = GerarPDF(t, "", "", instrucoes);
    const QString base = tmp_.path() + QStringLiteral("/qr");
    Rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QStringLiteral("1"),
                                       QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                       QStringLiteral("-png"), pdf, base});
    const QImage pagina(base + QStringLiteral(".png"));
    ASSERT_FALSE(pagina.isNull());
    const double escala = 300.0 / 96;
    for (const char* nome : {"ImgQRCode", "ImgQRCode3"}) {
        SCOPED_TRACE(nome);
        const qk::report::PageItem* it = p[0].Find(QString::fromLatin1(nome));
        ASSERT_TRUE(it);
        const QRectF r = it->rect;
        const QRect caixa = QRectF(r.left() * escala, r.top() * escala, r.width() * escala, r.height() * escala).toAlignedRect();
        const Manchas m = Escuros(pagina, caixa.adjusted(2, 2, -2, -2));
        ASSERT_GT(m.pretos, 0);
        EXPECT_NEAR(m.caixa.width(), m.caixa.height(), 2) << m.caixa.width() << " x " << m.caixa.height();
        EXPECT_NEAR(m.caixa.center().x(), caixa.center().x(), 3);
        EXPECT_NEAR(m.caixa.center().y(), caixa.center().y(), 3);
        // It fills the box's height but for the quiet zone: about 97 units at 3.125 pixels a unit.
        EXPECT_GT(m.caixa.height(), caixa.height() * 3 / 4);
    }
    EXPECT_TRUE(Contem(CodigosDaImagem(base + QStringLiteral(".png")), "QR-Code:" + kPix));
}

// The registration slip of bank 399 without registration: the caption "Agência/Código Cedente"
// reaches 9 units down over the beneficiary code below it and must not hide the top of its digits.
TEST_F(Saida, CodigoDoCedenteLegivelNaFichaDeRegistroSemRegistro)
{
    TBolTitulo t = TituloExemplo("399");
    t.CobrancaRegistrada = 0;
    t.ImprimeFichaRegistro = tSim;
    t.Cedente.Editar().CodigoCedente = "7654321";
    const ReportPages p = PaginasBoleto(t);
    for (int i = 0; i < p.Count(); ++i) {
        const qk::report::PageItem* it = p[i].Find(QStringLiteral("txtAgenciaCodigoCedente2"));
        if (!it) continue;
        EXPECT_EQ(it->text.toStdString(), "7654321");
        const QImage img = qk::report::RenderPageImage(p, i, 2 * qk::report::kDesignDpi);
        // The digits stand at the right of the box (right-aligned), from its top: the box's upper
        // half, right third, holds their upper parts.
        const QRectF r = it->rect;
        const QRect metade(int((r.right() - r.width() / 3) * 2), int(r.top() * 2), int(r.width() / 3 * 2), int(r.height()));
        EXPECT_GT(Escuros(img, metade).pretos, 40);
        return;
    }
    FAIL() << "txtAgenciaCodigoCedente2 não foi impresso";
}

// Delivery receipt and registration slip together do not fit one page with the rest: the slip
// goes on to a second page, and the compensation picture is cut where its band was laid out.
TEST_F(Saida, SecoesOpcionaisEmDuasPaginas)
{
    TBolTitulo t = TituloExemplo("341");
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    const ReportPages p = PaginasBoleto(t);
    ASSERT_EQ(p.Count(), 2);
    EXPECT_TRUE(p[1].Find("txtLinhaDigitavel3"));
    EXPECT_FALSE(p[0].Find("txtLinhaDigitavel3"));
    QStringList instrucoes;
    const QString pdf = GerarPDF(t, "", "", instrucoes);
    const QByteArray info = Rodar(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(QString::fromUtf8(info).simplified().contains(QStringLiteral("Pages: 2"))) << info.toStdString();
    EXPECT_TRUE(Contem(CodigosDoPdf(pdf, 2, tmp_.path()), "I2/5:" + TBolTitulo(t).CodigoBarra().Codigo));
}

// Share of black pixels in a row of a one-bit picture.
double Preto(const QImage& img, int y)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
    return double(n) / img.width();
}

TEST_F(Saida, ImagensNoTamanhoENaProfundidadeCertos)
{
    struct Caso {
        const char* nome;
        bool entrega, ficha;
    };
    const Caso casos[] = {{"só recibo e compensação", false, false}, {"com comprovante", true, false},
                          {"com ficha de registro", false, true}, {"tudo, compensação na página 2", true, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TBolTitulo t = TituloExemplo("341");
        t.ImprimeComprovanteEntrega = c.entrega ? aSim : aNao;
        t.ImprimeFichaRegistro = c.ficha ? tSim : tNao;
        const QImage boleto = ImagemBoleto(t);
        EXPECT_EQ(boleto.size(), QSize(794, 1123));
        EXPECT_EQ(boleto.depth(), 1);
        const QImage ficha = ImagemFichaCompensacao(t);
        EXPECT_EQ(ficha.size(), QSize(794, 404));
        EXPECT_EQ(ficha.depth(), 1);
        // The band's top rule (row 36 of the band) runs across the picture: the cut is at the band.
        EXPECT_GT(Preto(ficha, 36), 0.9);
        const QString png = tmp_.path() + QStringLiteral("/ficha.png");
        ASSERT_TRUE(ficha.save(png));
        EXPECT_TRUE(Contem(CodigosDaImagem(png), "I2/5:" + TBolTitulo(t).CodigoBarra().Codigo));
    }
}

// Reads an interleaved 2 of 5 symbol from the run widths of one picture row: start (four narrow
// elements), digit pairs (the bars of five elements give the first digit, the spaces the second,
// two of five wide), stop. Returns the digits, or "" when the widths do not make a symbol.
std::string LerIntercalado2de5(const QImage& img, int y)
{
    std::vector<int> corridas;
    int x = 0;
    while (x < img.width() && qGray(img.pixel(x, y)) >= 128) ++x;   // quiet zone
    while (x < img.width()) {
        const bool preto = qGray(img.pixel(x, y)) < 128;
        int n = 0;
        while (x < img.width() && (qGray(img.pixel(x, y)) < 128) == preto) ++x, ++n;
        if (!preto && x >= img.width()) break;   // trailing white
        corridas.push_back(n);
    }
    if (corridas.size() < 7) return {};
    const int estreito = corridas[0];
    auto largo = [&](int w) { return w >= 2 * estreito; };
    static const char* const kPadroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                             "10100", "01100", "00011", "10010", "01010"};
    auto digito = [&](const std::string& p) -> int {
        for (int d = 0; d < 10; ++d)
            if (p == kPadroes[d]) return d;
        return -1;
    };
    std::string out;
    size_t i = 4;
    while (i + 10 <= corridas.size() - 3) {
        std::string barras, espacos;
        for (size_t k = 0; k < 5; ++k) {
            barras += largo(corridas[i + 2 * k]) ? '1' : '0';
            espacos += largo(corridas[i + 2 * k + 1]) ? '1' : '0';
        }
        const int a = digito(barras), b = digito(espacos);
        if (a < 0 || b < 0) return {};
        out += char('0' + a);
        out += char('0' + b);
        i += 10;
    }
    // Stop: wide bar, narrow space, narrow bar.
    if (i + 3 != corridas.size() || !largo(corridas[i]) || largo(corridas[i + 1]) || largo(corridas[i + 2])) return {};
    return out;
}

// The bars of the compensation picture, read back from their widths.
TEST_F(Saida, BarrasLidasPelasLargurasDaImagem)
{
    for (const char* banco : {"341", "001", "104", "237"}) {
        SCOPED_TRACE(banco);
        TBolTitulo t = TituloExemplo(banco);
        const QImage ficha = ImagemFichaCompensacao(t);
        // The bar code lies 316 to 365 below the band's top, where the picture starts.
        EXPECT_EQ(LerIntercalado2de5(ficha, 340), TBolTitulo(t).CodigoBarra().Codigo);
    }
    EXPECT_EQ(LerIntercalado2de5(ImagemFichaCompensacao(TituloExemplo("341")), 340),
              "34197166600001234561091234567841234123451000");
}

TEST_F(Saida, ImagemBoletoUsaSempreOFormularioPadrao)
{
    TBolTitulo t = TituloExemplo("104");
    EXPECT_EQ(FormularioDoTitulo(t), Formulario::Boleto104);
    const QString png = tmp_.path() + QStringLiteral("/b.png");
    ASSERT_TRUE(ImagemBoleto(t).save(png));
    EXPECT_TRUE(Contem(CodigosDaImagem(png), "I2/5:" + TBolTitulo(t).CodigoBarra().Codigo));
}

TEST_F(Saida, NomeDoArquivoPdf)
{
    struct Caso {
        const char* nosso;
        const char* documento;
        const char* nome;
    };
    // At 15/12/2026 01:28:35.
    const Caso casos[] = {{"123", "NF10", "Tit123NF1015122026012835.pdf"},
                          {"12/../3", "NF 1.0", "Tit123NF1015122026012835.pdf"},
                          {"12_3", "A-1\\x", "Tit12_3A-1x15122026012835.pdf"}};
    const TDateTime momento = qk::EncodeDate(2026, 12, 15) + (1 * 3600 + 28 * 60 + 35) / 86400.0;
    for (const Caso& c : casos) {
        TBolTitulo t = TituloExemplo("341");
        t.NossoNumero = c.nosso;
        t.NumeroDocumento = c.documento;
        EXPECT_EQ(NomeArquivoPdf(t, momento).toStdString(), c.nome);
    }
}

TEST_F(Saida, PastaPrivadaSemSobrescrever)
{
    hoje_.Relogio().Set(qk::EncodeDate(2026, 12, 15) + (1 * 3600 + 28 * 60 + 35) / 86400.0);
    TBolTitulo t = TituloExemplo("341");
    t.NossoNumero = "123";
    QStringList instrucoes;
    const QString a = GerarPDF(t, "", "", instrucoes);
    const QString b = GerarPDF(t, "", "", instrucoes);
    EXPECT_EQ(QFileInfo(a).fileName().toStdString(), "Tit123NF1015122026012835.pdf");
    EXPECT_EQ(QFileInfo(b).fileName().toStdString(), "Tit123NF1015122026012835_2.pdf");
    EXPECT_GT(QFileInfo(a).size(), 1000);
    EXPECT_GT(QFileInfo(b).size(), 1000);
    const QString pasta = QFileInfo(a).absolutePath();
    EXPECT_EQ(pasta, PastaPdfBoletos());
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(pasta).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    RemoverPastaPdfBoletos();
    EXPECT_FALSE(QFileInfo::exists(pasta));
    EXPECT_FALSE(QFileInfo::exists(a));
    // The next PDF gets a new folder.
    const QString c = GerarPDF(t, "", "", instrucoes);
    EXPECT_TRUE(QFileInfo::exists(c));
    EXPECT_NE(QFileInfo(c).absolutePath(), pasta);
}

// Only the first character of Operacao counts, and case matters; printing goes to the printer
// chosen for printing, which the PDF export never changes.
TEST_F(Saida, OperacaoDoGerarPdf)
{
    struct Caso {
        const char* operacao;
        int impressoes, visualizacoes;
    };
    const Caso casos[] = {{"", 0, 0}, {"i", 0, 0}, {"v", 0, 0}, {"X", 0, 0}, {"I", 1, 0}, {"Imprimir", 1, 0},
                          {"V", 0, 1}, {"Visualizar", 0, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operacao);
        int impressoes = 0, visualizacoes = 0;
        QString impressora;
        DestinoBoleto d;
        d.impressora = QStringLiteral("Laser do Financeiro");
        d.imprimir = [&](const ReportPages& p, const QString& imp) {
            ++impressoes;
            impressora = imp;
            EXPECT_EQ(p.Count(), 1);
        };
        d.visualizar = [&](const ReportPages&) { ++visualizacoes; };
        QStringList instrucoes{"antiga"};
        TBolTitulo t = TituloExemplo("341");
        t.Instrucoes = {"Não receber após 30 dias"};
        GerarPDF(t, c.operacao, "X", instrucoes, d);
        EXPECT_EQ(impressoes, c.impressoes);
        EXPECT_EQ(visualizacoes, c.visualizacoes);
        if (impressoes) {
            EXPECT_EQ(impressora.toStdString(), "Laser do Financeiro");
        }
        EXPECT_EQ(instrucoes, QStringList{"Não receber após 30 dias"});
    }
}

TEST_F(Saida, VisualizarEImprimirUsamOFormularioDoBanco)
{
    TBolTitulo t = TituloExemplo("399");
    t.CobrancaRegistrada = 0;
    DestinoBoleto d;
    std::string visto;
    d.visualizar = [&](const ReportPages& p) { visto = p[0].Find("QRLabel5") ? "sem registro" : "outro"; };
    Visualizar(t, d);
    EXPECT_EQ(visto, "sem registro");
    t.CobrancaRegistrada = 1;
    d.imprimir = [&](const ReportPages& p, const QString&) { visto = p[0].Find("QRLabel5") ? "sem registro" : "padrão"; };
    Imprimir(t, d);
    EXPECT_EQ(visto, "padrão");
}

TEST_F(Saida, FalhaNoPreenchimentoNaoDeixaArquivo)
{
    TBolTitulo t = TituloExemplo("341");
    t.NossoNumero = "0";
    QStringList instrucoes;
    EXPECT_THROW(GerarPDF(t, "", "", instrucoes), qk::Exception);
    EXPECT_TRUE(QDir(PastaPdfBoletos()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace qk::bank_slip::layouts::testing
