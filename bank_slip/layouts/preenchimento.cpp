/*
 * Fills the controls of one slip form from one title. FormularioDoTitulo picks the form from the
 * bank's print settings; PreencherFormulario then works out every shared text (agency code, own
 * number, instruction lines, bar code) into one Trabalho and hands it with the form to a
 * Preenchedor. That object writes delivery receipt, payer's receipt, registration copy and
 * clearing slip in turn, finding controls by a base name plus the section's suffix. The sections
 * only read Trabalho, so it must be complete before they start. LinhasInstrucao reads the
 * instruction lines back from a filled form.
 */
#include "bank_slip/layouts/preenchimento.h"

#include <algorithm>
#include <cstring>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "bank_slip/core/rotinas.h"
#include "bank_slip/pix/br_code.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"

namespace qk::bank_slip::layouts {

using namespace qk::report;

namespace {

// What the title's bank prints unlike the standard slip (the standard slip for a bank without rule).
ImpressaoBoleto ImpressaoDoBanco(const TBolTitulo& t)
{
    // The rule is looked up by a name made of a fixed prefix and the bank code, so bank 104 asks
    // for "TBolBanco104". A null result means no rule, and the default settings stand for the
    // standard slip.
    const auto regra = CreateBankRule("TBolBanco" + CodigoBancoTitulo(t));
    return regra ? regra->ImpressaoDoTitulo(t) : ImpressaoBoleto();
}

} // namespace

// The bank names its form as text, which is compared with the names of the three special forms. An
// empty or unmatched name falls through to the standard form, so a new special form has to be
// added to this list to be chosen.
Formulario FormularioDoTitulo(const TBolTitulo& t)
{
    const std::string_view nome = ImpressaoDoBanco(t).formulario;
    for (Formulario f : {Formulario::BoletoSemRegistro, Formulario::Boleto104, Formulario::Boleto021})
        if (NomeFormulario(f).toStdString() == nome) return f;
    return Formulario::Boleto;
}

// The memo without a suffix belongs to the payer's receipt, a section that is filled for every
// title. The registration copy would not do as the source, since it can be switched off and left
// unfilled.
QStringList LinhasInstrucao(const FormularioBoleto& f) { return f.Memo(QStringLiteral("txtInstrucoes"))->Lines(); }

namespace {

// Both overloads take the bytes as UTF-8, which the accented captions need.
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A zero date means "not set" and prints as nothing instead of the calendar's day zero.
std::string Data(TDateTime d) { return d == 0 ? std::string() : qk::FormatDateTime("dd/mm/yyyy", d); }
std::string Valor(Currency v) { return qk::FormatCurr("#,##0.00", v); }
std::string ValorInstrucao(Currency v) { return "R$ " + qk::FormatCurr("#,##0.00", v); }
std::string Maiusculas(const std::string& s) { return qk::AnsiUpperCase(s); }
// The mask adds the punctuation to bare digits: 12345678901 becomes "CPF: 123.456.789-01".
std::string Cpf(const std::string& n) { return "CPF: " + AplicarMascara("!000\\.000\\.000\\-00;0; ", n); }
std::string Cnpj(const std::string& n) { return "CNPJ: " + AplicarMascara("!00\\.000\\.000\\/0000\\-00;0; ", n); }
std::string Cep(const std::string& n) { return AplicarMascara("00000-000;0; ", n); }

// A party's document as its kind prints it.
std::string Documento(const TBolPessoa& p)
{
    // With tiOutro the switch is left and the number goes out as stored, with neither label nor
    // mask.
    switch (p.TipoInscricao) {
    case tiPessoaFisica: return Cpf(p.NumeroCPFCGC);
    case tiPessoaJuridica: return Cnpj(p.NumeroCPFCGC);
    case tiOutro: break;
    }
    return p.NumeroCPFCGC;
}

// One bit per pixel, black first in the colour table: a PDF keeps such a picture as a bitmap,
// exact and small, where any other picture would be stored as a JPEG with blurred bar edges.
QImage PretoEBranco(const QImage& img)
{
    // Threshold dithering turns each pixel plainly black or white by its brightness. A diffusing
    // dither could scatter dots along the edges.
    return img.convertToFormat(QImage::Format_Mono, QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}, Qt::ThresholdDither);
}

// The bar code's picture as TBolCobCodBar::Imagem draws it (narrow element one unit, wide three,
// 50 high), `escala` pixels to the unit and one bit per pixel: the stretched picture keeps sharp
// edges when printed.
QImage ImagemBarras(const std::string& barras, int escala)
{
    // Each character is one element, '1' wide and anything else narrow, and the elements alternate
    // between bar and space, starting with a bar. With escala 8, "0101" gives 8 + 24 + 8 + 24 = 64
    // pixels. The width is summed first because the image needs its size before drawing.
    int largura = 0;
    for (char e : barras) largura += (e == '1' ? 3 : 1) * escala;
    // "Erro" has to be caught by its text, since its four letters would otherwise be drawn as four
    // narrow elements. A null image is returned for it and for an empty string.
    if (barras == "Erro" || largura == 0) return QImage();
    QImage img(largura, 50, QImage::Format_Mono);
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // In a one-bit image pixels hold colour table indexes, so 1 is white and the 0 set below is
    // black.
    img.fill(1);
    int x = 0;
    bool preto = true;
    for (char e : barras) {
        const int w = (e == '1' ? 3 : 1) * escala;
        // Spaces need no drawing, as the background is already white; only x moves on.
        if (preto)
            for (int i = 0; i < w; ++i) img.setPixel(x + i, 0, 0);
        x += w;
        preto = !preto;
    }
    // Only row 0 was drawn pixel by pixel. The bars are vertical, so the other 49 rows are copies
    // of its bytes.
    for (int y = 1; y < img.height(); ++y) std::memcpy(img.scanLine(y), img.constScanLine(0), size_t(img.bytesPerLine()));
    return img;
}

// The values serve as indexes into the name tables, into topoNome and, less Recibo, into the
// position tables of RegraEndereco. Reordering them or inserting one means changing all of those.
enum Secao { Entrega, Recibo, Ficha, Compensacao };

// Working values of one filling.
struct Trabalho {
    // A copy of its own, because the caller's title is const while the bank's steps work on this
    // one before the sections read it.
    TBolTitulo t;
    // Code of the bank in the beneficiary's account, matched against the codes of the form's
    // logos.
    std::string banco;
    ImpressaoBoleto impressao;   // what the bank prints unlike the standard slip
    // Printed texts. They start from the title and account, or empty, and are passed through the
    // rule's FormatarBoleto before use.
    std::string agenciaCodigo, nossoNumero, carteira, especieDocumento, usoBanco, cip;
    std::string nomeBanco, hoje, processamento;
    // Worked out once per title and put unchanged into the memo of each section that has one.
    QStringList instrucoes;
    // Holds the result of CodigoBarra(), from which both the digitable line and the bars are
    // taken.
    TBolCobCodBar codigoBarra;
};

// Keeps references only, so the form and the Trabalho must outlive it. It writes one section at a
// time; the Regra methods each settle one group of controls whose look depends on the form, the
// bank or the title.
class Preenchedor {
public:
    Preenchedor(FormularioBoleto& f, Trabalho& w) : f_(f), w_(w) {}
    void Executar();

private:
    // The same field appears once per section under one base name: "txtNossoNumero" becomes
    // "txtNossoNumeroEntrega", "txtNossoNumero", "txtNossoNumero2" and "txtNossoNumero3". The
    // receipt is the one without a suffix.
    static QString Sufixo(Secao s)
    {
        switch (s) {
        case Entrega: return QStringLiteral("Entrega");
        case Recibo: return {};
        case Ficha: return QStringLiteral("2");
        case Compensacao: return QStringLiteral("3");
        }
        return {};
    }
    // Band names do not follow the suffix scheme, so they have a table of their own. Cabecalho
    // compares them to tell which logos are in the section.
    static QString Banda(Secao s)
    {
        switch (s) {
        case Entrega: return QStringLiteral("QRBandComprovanteEntrega");
        case Recibo: return QStringLiteral("QRSubDetail1");
        case Ficha: return QStringLiteral("QRFichaRegistro");
        case Compensacao: return QStringLiteral("bandDetalhe");
        }
        return {};
    }
    QString N(const char* base, Secao s) const { return QString::fromLatin1(base) + Sufixo(s); }
    ReportLabel* R(const QString& nome) const { return f_.Rotulo(nome); }
    void Def(const QString& nome, const std::string& texto) const { R(nome)->SetCaption(Q(texto)); }
    void Def(const char* base, Secao s, const std::string& texto) const { Def(N(base, s), texto); }
    void Mostrar(const QString& nome, bool sim) const { f_.Controle(nome)->SetEnabled(sim); }
    bool Eh(Formulario k) const { return f_.tipo == k; }

    void Cabecalho(Secao s);
    // Changes the size on a copy of the label's font and sets it back, so family and style stay as
    // designed.
    void FonteNome(ReportLabel* nome, double pontos) const
    {
        ReportFont fo = nome->Font();
        fo.pointSize = pontos;
        nome->SetFont(fo);
    }
    void PreencherEntrega();
    void PreencherSecao(Secao s);
    void RegraQr(Secao s);
    void RegraEndereco(Secao s, bool comEndereco);
    void RegraCabecalhoRecibo();
    void RegraBlocoValores(Secao s);
    void RegraAvalista(Secao s);
    std::string NomeCedente(Secao s) const;
    std::string Responsabilidade(Secao s) const;

    FormularioBoleto& f_;
    Trabalho& w_;
};

// Settles the logo, bank name, payment place caption and bank code of one section. The logo comes
// first, then the name, which may give way to it, and then the caption, which may quote the name.
void Preenchedor::Cabecalho(Secao s)
{
    const QString banda = Banda(s);
    const ImpressaoBoleto& imp = w_.impressao;
    // A section may have no bank name label, so nome can be null and each use below tests for it.
    ReportLabel* nome = f_.Tem(N("txtNomeBanco", s)) ? R(N("txtNomeBanco", s)) : nullptr;
    if (nome) nome->SetCaption(Q(w_.nomeBanco));
    // The section's logos: only the bank's own stays.
    const bool temLogo = !imp.logo.texto.empty();
    // The form lists logos of all its sections, each with a bank code. Those in other bands are
    // skipped here, since each section's own call deals with them.
    for (const auto& [imagem, codigo] : f_.logos) {
        ReportControl* c = f_.Controle(imagem);
        if (c->Band()->Name() != banda) continue;
        ReportImage* im = f_.Imagem(imagem);
        // Without a logo text in the settings, even a picture with the right code is cleared. A
        // bank that prints its name over the logo's place keeps the picture but has it disabled,
        // provided the label is in the same band.
        if (temLogo && codigo.toStdString() == w_.banco) {
            if (imp.logoNaFrente) im->BringToFront();
            if (imp.nomeSobreOLogo && nome && nome->Band() == c->Band()) im->SetEnabled(false);
        } else {
            im->ClearPicture();
        }
    }
    // The first matching case wins: the 104 form shows no name; a bank's own printed name brings
    // its size and position; a name over the logo stays as designed; a logo otherwise replaces the
    // name; and with no logo the name is printed in the bank's size.
    if (nome) {
        if (Eh(Formulario::Boleto104)) {
            nome->SetCaption({});
        } else if (!imp.nomeImpresso.empty()) {
            nome->SetCaption(Q(imp.nomeImpresso));
            FonteNome(nome, imp.pontosNome);
            // topoNome holds one height per section, indexed by the Secao value.
            nome->SetTop(imp.topoNome[size_t(s)]);
            nome->BringToFront();
        } else if (imp.nomeSobreOLogo) {
            // The name keeps its design font.
        } else if (temLogo) {
            nome->SetCaption({});
        } else {
            FonteNome(nome, imp.pontosNome);
        }
    }
    // Payment place caption, after the name label: the bank's text may show what that label shows.
    if (!Eh(Formulario::Boleto021)) {
        const std::string local = Eh(Formulario::Boleto104)
                                      ? std::string("Local de Pagamento")
                                      : Formatar(imp.localPagamento, {nome ? nome->Caption().toStdString() : std::string()});
        Def("lblLocalPagamento", s, local);
    }
    // Bank code.
    std::string codigo = w_.t.Cedente->ContaBancaria->Banco.Codigo() + "-" + w_.t.Cedente->ContaBancaria->Banco.Digito();
    // Only the standard form lets the bank replace the code; the others keep code, hyphen and
    // check digit.
    if (Eh(Formulario::Boleto) && !imp.codigoImpresso.empty()) codigo = imp.codigoImpresso;
    Def("txtCodigoBanco", s, codigo);
}

// Chooses what follows the beneficiary's name. A bank suffix wins over everything, then the form
// decides, and cnpjAposCedente comes last. An empty document number never leaves a bare "CNPJ:"
// behind.
std::string Preenchedor::NomeCedente(Secao s) const
{
    const TBolCedente& c = *w_.t.Cedente;
    const std::string nome = Maiusculas(c.Nome);
    if (!w_.impressao.sufixoCedente.empty()) return nome + std::string(w_.impressao.sufixoCedente);
    if (Eh(Formulario::BoletoSemRegistro))
        return c.NumeroCPFCGC.empty() ? nome : nome + "      CNPJ: " + c.NumeroCPFCGC;
    // On this form only the registration copy goes on to the CNPJ test below; the other sections
    // print the name alone.
    if (Eh(Formulario::Boleto021) && s != Ficha) return nome;
    if (w_.impressao.cnpjAposCedente && !c.NumeroCPFCGC.empty()) return nome + "      CNPJ: " + c.NumeroCPFCGC;
    return nome;
}

// The heading names who answers for the instructions: the guarantor when the account says exactly
// "S", the beneficiary for any other value. The 104 form has its own shorter wording.
std::string Preenchedor::Responsabilidade(Secao s) const
{
    const bool sacador = w_.t.Cedente->ContaBancaria->BoletoResponsabilidade == "S";
    if (Eh(Formulario::Boleto104)) {
        if (!sacador) return "Instruções (Texto de Responsabilidade do Beneficiário)";
        return s == Ficha ? "Instruções (Texto de Responsabilidade do Sacador/Avalista.)"
                          : "Instruções (Texto de Responsabilidade do Sacador/Avalista)";
    }
    return sacador ? "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do Sacador/Avalista.)"
                   : "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)";
}

void Preenchedor::PreencherEntrega()
{
    ReportBand* banda = f_.Banda(Banda(Entrega));
    const bool sim = w_.t.ImprimeComprovanteEntrega == aSim;
    // Set both ways, so a band disabled for an earlier title comes back when this one wants it.
    // When it is off, its controls are left untouched.
    banda->SetEnabled(sim);
    if (!sim) return;
    const TBolTitulo& t = w_.t;
    Cabecalho(Entrega);
    // Some banks want the payment place in the letter case it was stored in; this applies to the
    // standard form only.
    const bool comoGravado = w_.impressao.localPagamentoComoGravado && Eh(Formulario::Boleto);
    Def("txtLocalPagamento", Entrega, comoGravado ? t.LocalPagamento : Maiusculas(t.LocalPagamento));
    Def("txtDataVencimento", Entrega, Data(t.DataVencimento));
    std::string nome = Maiusculas(t.Cedente->Nome);
    // The receipt does not go through NomeCedente: it takes the bank's suffix, except on the 021
    // form, but never the CNPJ. An empty suffix adds nothing.
    if (!Eh(Formulario::Boleto021)) nome += w_.impressao.sufixoCedente;
    Def("txtNomeCedente", Entrega, nome);
    Def("txtAgenciaCodigoCedente", Entrega, w_.agenciaCodigo);
    Def("txtNumeroDocumento", Entrega, t.NumeroDocumento);
    Def("txtDataProcessamento", Entrega, w_.processamento);
    Def("txtNossoNumero", Entrega, w_.nossoNumero);
    Def("txtEspecieMoeda", Entrega, std::string(w_.impressao.moeda));
    Def("txtValorDocumento", Entrega, Valor(t.ValorDocumento));
    Def("txtSacadoNome", Entrega, Maiusculas(t.Sacado->Nome));
}

// Shows the Pix picture beside the instructions or gives them the full width. Both branches set
// visibility, width and font size, so neither depends on what the form held before.
void Preenchedor::RegraQr(Secao s)
{
    // The delivery receipt has no QR picture, so its entry is a blank that keeps the indexes in
    // step with Secao.
    static const char* const kImagem[] = {"", "ImgQRCode", "ImgQRCode2", "ImgQRCode3"};
    ReportImage* im = f_.Imagem(QString::fromLatin1(kImagem[s]));
    ReportMemo* memo = f_.Memo(N("txtInstrucoes", s));
    ReportFont fo = memo->Font();
    // Both are needed: the title must ask for the code, and there must be a text to encode.
    if (w_.t.EmissaoQrCode->Gerar == 1 && !w_.t.QRCodePix->QrCode.empty()) {
        // Eight pixels a module, so that the stretched picture keeps its edges sharp.
        im->SetPicture(PretoEBranco(qk::bank_slip::pix::ImagemQrCode(w_.t.QRCodePix->QrCode, 8)));
        im->SetEnabled(true);
        // The memo gives up 134 units of its 502 to the picture, and the smaller type makes up for
        // part of the narrower lines.
        memo->SetWidth(368);
        fo.pointSize = 6;
    } else {
        im->SetEnabled(false);
        memo->SetWidth(502);
        fo.pointSize = 7;
    }
    memo->SetFont(fo);
}

// Moves the beneficiary's name to make room for an address line below it, or back to the left when
// there is none. It takes Recibo, Ficha or Compensacao; Entrega would give index -1.
void Preenchedor::RegraEndereco(Secao s, bool comEndereco)
{
    // txtNomeCedente top / left, txtEnderecoCedente top, lblNomeCedente top.
    static const double kCom[3][4] = {{61, 48, 74, 63}, {59, 48, 72, 61}, {63, 48, 76, 65}};
    static const double kSem[3][4] = {{71, 8, 74, 61}, {68, 8, 72, 59}, {72, 8, 76, 61}};
    // For the receipt the row is 0: with an address the name goes to top 61, left 48, and the
    // address to top 74; without one the name goes to top 71, left 8.
    const double* v = comEndereco ? kCom[s - Recibo] : kSem[s - Recibo];
    ReportLabel* nome = R(N("txtNomeCedente", s));
    ReportLabel* endereco = R(N("txtEnderecoCedente", s));
    ReportLabel* rotulo = R(N("lblNomeCedente", s));
    if (comEndereco) {
        endereco->SetCaption(Q(w_.t.Cedente->EnderecoCedente));
        endereco->SetEnabled(true);
    } else {
        endereco->SetCaption({});
        endereco->SetEnabled(false);
        endereco->SendToBack();
    }
    nome->SetTop(v[0]);
    nome->SetLeft(v[1]);
    endereco->SetTop(v[2]);
    rotulo->SetTop(v[3]);
}

// The receipt's head shows either the digitable line with "Recibo Pagador" or the plain
// lblReciboSacado caption. The two sets are switched in opposite directions, so all three labels
// must be set in both branches.
void Preenchedor::RegraCabecalhoRecibo()
{
    ReportLabel* linha = R(QStringLiteral("txtLinhaDigitavel"));
    ReportLabel* sacado = R(QStringLiteral("lblReciboSacado"));
    ReportLabel* pagador = R(QStringLiteral("lblReciboPagador"));
    if (w_.t.Cedente->LinhaDigitavelRecibPagador == "1") {
        // Relies on the bar code having been worked out before the sections are written.
        linha->SetCaption(Q(w_.codigoBarra.LinhaDigitavel()));
        linha->SetEnabled(true);
        linha->BringToFront();
        sacado->SetEnabled(false);
        sacado->SendToBack();
        pagador->SetEnabled(true);
        pagador->SetCaption(QStringLiteral("Recibo Pagador"));
    } else {
        linha->SetCaption({});
        linha->SendToBack();
        linha->SetEnabled(false);
        sacado->SetEnabled(true);
        sacado->BringToFront();
        pagador->SetEnabled(false);
        pagador->SetCaption({});
    }
}

// Fills the wallet and amount boxes. On the standard form a bank can turn the whole block off,
// which also empties the two captions for other deductions and additions.
void Preenchedor::RegraBlocoValores(Secao s)
{
    const TBolTitulo& t = w_.t;
    const bool capturas = Eh(Formulario::Boleto);   // the other forms never empty their captions
    const ImpressaoBoleto& imp = w_.impressao;
    if (capturas && !imp.blocoValores) {
        for (const char* c : {"txtCarteira", "txtValorDescontoAbatimento", "txtValorCobrado", "txtValorMoraMultaB",
                              "lblOutrasDeducoes", "lblOutrosAcrescimos"})
            Def(c, s, "");
        return;
    }
    std::string carteira = w_.carteira;
    // The comparison uses the wallet as it stands after FormatarBoleto, not the one stored in the
    // title. Only the wallet the bank names is swapped for its printed form.
    if (capturas && !imp.carteira.empty() && carteira == imp.carteira) carteira = imp.carteiraImpressa;
    Def("txtCarteira", s, carteira);
    // Zero and negative amounts leave the box blank instead of printing 0,00.
    auto positivo = [](Currency v) { return v > Currency() ? Valor(v) : std::string(); };
    Def("txtValorDescontoAbatimento", s, positivo(t.DescontoAbatimento));
    Def("txtValorCobrado", s, positivo(t.ValorCobrado));
    Def("txtValorMoraMultaB", s, positivo(t.ValorOutrosCreditos));
}

void Preenchedor::RegraAvalista(Secao s)
{
    const TBolPessoa& a = *w_.t.SacadoAvalista;
    // The name decides: a document number without a name is not printed, and the caption is
    // emptied along with the two fields.
    if (!a.Nome.empty()) {
        Def("txtSacadoAvalistaNome", s, Maiusculas(a.Nome));
        // The guarantor's document through the mask of its kind.
        Def("txtSacadoAvalistaCPFCGC", s, Documento(a));
    } else {
        Def("lblSacadoAvalista", s, "");
        Def("txtSacadoAvalistaNome", s, "");
        Def("txtSacadoAvalistaCPFCGC", s, "");
    }
}

// Writes one of the three full sections. Bank settings mostly apply to the standard form, while
// the other forms have fixed behaviour, hence the repeated tests of the form's kind.
void Preenchedor::PreencherSecao(Secao s)
{
    const TBolTitulo& t = w_.t;
    // Only the registration copy is optional among these three; when it is off, nothing in it is
    // filled.
    if (s == Ficha) {
        ReportBand* banda = f_.Banda(Banda(Ficha));
        const bool sim = t.ImprimeFichaRegistro == tSim;
        banda->SetEnabled(sim);
        if (!sim) return;
    }
    const ImpressaoBoleto& imp = w_.impressao;
    const bool semRegistro = Eh(Formulario::BoletoSemRegistro);
    const bool padrao = Eh(Formulario::Boleto);
    Cabecalho(s);
    if (padrao) RegraQr(s);

    ReportLabel* local = R(N("txtLocalPagamento", s));
    if (padrao || Eh(Formulario::Boleto021)) {
        ReportFont fo = local->Font();
        fo.pointSize = padrao ? imp.pontosLocalPagamento : 8;
        local->SetFont(fo);
    }
    local->SetCaption(Q(padrao && imp.localPagamentoComoGravado ? t.LocalPagamento : Maiusculas(t.LocalPagamento)));
    Def("txtDataVencimento", s, Data(t.DataVencimento));
    Def("txtNomeCedente", s, NomeCedente(s));
    if (!semRegistro) {
        // The 021 form leaves the beneficiary's address out of the clearing slip even when the
        // title has one.
        const bool comEndereco = !t.Cedente->EnderecoCedente.empty() && !(Eh(Formulario::Boleto021) && s == Compensacao);
        RegraEndereco(s, comEndereco);
    }
    Def("txtAgenciaCodigoCedente", s, w_.agenciaCodigo);
    if (s == Recibo && (padrao || Eh(Formulario::Boleto021))) RegraCabecalhoRecibo();
    Def("lblInstrucoes", s, Responsabilidade(s));
    Def("txtDataDocumento", s, Data(t.DataDocumento));
    Def("txtNumeroDocumento", s, t.NumeroDocumento);
    if (padrao || Eh(Formulario::Boleto021)) {
        // These names are irregular ("txtCip2" among "txtCIP" and "txtCIP3"), so N() cannot build
        // them and they are spelled out per section.
        static const char* const kCip[] = {"", "txtCIP", "txtCip2", "txtCIP3"};
        Def(QString::fromLatin1(kCip[s]), w_.cip);
    }
    // The form without registration prints the instalment and blanks kind, acceptance and
    // processing date, instead of leaving the design's sample captions in them.
    if (semRegistro) {
        Def("txtParcela", s, t.Parcela);
        Def("txtEspecieDocumento", s, "");
        Def("txtAceite", s, "");
        Def("txtDataProcessamento", s, "");
    } else {
        Def("txtEspecieDocumento", s,
            padrao && !imp.especieDocumento.empty() ? std::string(imp.especieDocumento) : w_.especieDocumento);
        // Only adNao prints "N"; every other value counts as accepted.
        Def("txtAceite", s, t.AceiteDocumento == adNao ? "N" : "S");
        Def("txtDataProcessamento", s, w_.processamento);
    }
    Def("txtNossoNumero", s, w_.nossoNumero);
    Def("txtUsoBanco", s, w_.usoBanco);
    Def("txtEspecieMoeda", s, std::string(imp.moeda));
    Def("txtQuantidadeMoeda", s, "");
    Def("txtValorMoeda", s, "");
    Def("txtValorDocumento", s, Valor(t.ValorDocumento));
    f_.Memo(N("txtInstrucoes", s))->SetLines(w_.instrucoes);
    RegraBlocoValores(s);
    Def("txtValorDescontoAbatimentoB", s, "");
    Def("txtValorMoraMulta", s, "");
    Def("txtSacadoNome", s, Maiusculas(t.Sacado->Nome));
    Def("txtSacadoCPFCGC", s, Documento(*t.Sacado));
    const TBolEndereco& e = t.Sacado->Endereco;
    // The separators are written even when a part is empty, so "Rua A" and "10" without a
    // complement give "RUA A, 10" followed by three spaces.
    Def("txtSacadoRuaNumeroComplemento", s, Maiusculas(e.Rua + ", " + e.Numero + "   " + e.Complemento));
    Def("txtSacadoCEPBairroCidadeEstado", s,
        Maiusculas(Cep(e.CEP()) + "    " + e.Bairro + "    " + e.Cidade + "    " + e.Estado()));
    // Here the own number is repeated as the write-off code. The form without registration leaves
    // it blank, the standard one asks the bank's settings, and the 104 and 021 forms print it
    // regardless.
    if (semRegistro || (padrao && !imp.codigoBaixa))
        Def("txtCodigoBaixa", s, "");
    else
        Def("txtCodigoBaixa", s, w_.nossoNumero);
    // The registration copy is left out, so its guarantor controls, if it has them, keep their
    // design state.
    if (s != Ficha) RegraAvalista(s);
    if (Eh(Formulario::Boleto021)) {
        static const char* const kChave[] = {"", "txtChaveASBACE1", "txtChaveASBACE2", "txtChaveASBACE3"};
        Def(QString::fromLatin1(kChave[s]), "CHAVE ASBACE: " + t.ChaveASBACE);
    }
    if (semRegistro && s == Recibo) {
        // The beneficiary's street line and its post-code line.
        const TBolEndereco& c = t.Cedente->Endereco;
        // Unlike the payer's line, complement and district bring their separators only when they
        // are present.
        std::string rua = c.Rua + ", " + c.Numero;
        if (!c.Complemento.empty()) rua += "   " + c.Complemento;
        if (!c.Bairro.empty()) rua += "    " + c.Bairro;
        Def("txtCedenteRuaNumeroComplementoBairro", Maiusculas(rua));
        Def("txtCedenteCEPEstado", Maiusculas(Cep(c.CEP()) + "    " + c.Cidade + "    " + c.Estado()));
    }
    // The clearing slip alone carries the bars, drawn at 8 pixels to the unit: 8 for a narrow
    // element, 24 for a wide one. The 104 form shows the digitable line a second time.
    if (s == Compensacao) {
        const std::string linha = w_.codigoBarra.LinhaDigitavel();
        Def("txtLinhaDigitavel3", linha);
        if (Eh(Formulario::Boleto104)) Def("txtLinhaDigitavel4", linha);
        f_.Imagem(QStringLiteral("imgCodigoBarras3"))->SetPicture(ImagemBarras(w_.codigoBarra.ObterBarras(), 8));
    }
}

void Preenchedor::Executar()
{
    PreencherEntrega();
    PreencherSecao(Recibo);
    PreencherSecao(Ficha);
    PreencherSecao(Compensacao);
}

// Builds the standard sentences from the title's dates and amounts, in a fixed order: protest,
// rebate, discount, interest. A title whose flag is not 1 gets an empty list.
QStringList LinhasPadrao(const TBolTitulo& t)
{
    QStringList l;
    if (t.GeraObsevacaoPadraoVariaveis != 1) return l;
    const Currency zero;
    if (t.DataProtesto != 0) l << Q("Protestar em " + Data(t.DataProtesto));
    // Only amounts above zero give a line: a negative one is no discount, rebate or interest.
    if (t.ValorAbatimento > zero)
        l << Q("Conceder abatimento de " + ValorInstrucao(t.ValorAbatimento) + " para pagamento até " +
               Data(t.DataAbatimento != 0 ? t.DataAbatimento : t.DataVencimento));
    // Without a date the discount sentence simply omits the deadline, whereas the rebate above
    // falls back to the due date.
    if (t.ValorDesconto > zero) {
        if (t.DataDesconto != 0)
            l << Q("Conceder desconto de " + ValorInstrucao(t.ValorDesconto) + " para pagamento até " + Data(t.DataDesconto));
        else
            l << Q("Conceder desconto de " + ValorInstrucao(t.ValorDesconto));
    }
    if (t.ValorMoraJuros > zero) {
        if (t.DataMoraJuros != 0)
            l << Q("Cobrar juros de " + ValorInstrucao(t.ValorMoraJuros) +
                   " por dia de atraso para pagamento a partir de " + Data(t.DataMoraJuros));
        else
            l << Q("Cobrar juros de " + ValorInstrucao(t.ValorMoraJuros) + " por dia de atraso");
    }
    return l;
}

QStringList Instrucoes(const TBolTitulo& t)
{
    QStringList l;
    for (const std::string& s : t.Instrucoes) l << Q(s);
    return l;
}

// One-line address for the fiduciary assignment notes. It is plain joining: empty parts leave
// their separators, and the post code is not masked.
std::string EnderecoCedente320(const TBolCedente& c)
{
    const TBolEndereco& e = c.Endereco;
    return e.Rua + ", " + e.Numero + " - " + e.CEP() + " " + e.Bairro + " " + e.Cidade + " " + e.Estado();
}

} // namespace

// Raises before touching the form when the own number is unusable. Some changes are not undone
// here, such as cleared logo pictures, emptied guarantor captions and removed label backgrounds,
// so each title should get a form with its design values intact.
void PreencherFormulario(const TBolTitulo& titulo, FormularioBoleto& f)
{
    Trabalho w;
    w.t = titulo;
    TBolTitulo& t = w.t;
    const TBolCedente& ced = *t.Cedente;
    w.banco = ced.ContaBancaria->Banco.Codigo();
    // The rule is kept beyond reading its settings, because FormatarBoleto is called on it further
    // down.
    const auto regra = CreateBankRule("TBolBanco" + CodigoBancoTitulo(t));
    w.impressao = regra ? regra->ImpressaoDoTitulo(t) : ImpressaoBoleto();
    // Step 2: agency and beneficiary code.
    w.agenciaCodigo = w.impressao.agenciaSoCodigoCedente ? ced.CodigoCedente
                                                        : ced.ContaBancaria->CodigoAgencia + "/" + ced.CodigoCedente;
    // Step 3: the own number, checked before anything is written to the form.
    {
        const std::string n = qk::Trim(t.NossoNumero);
        const bool digitos = !n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
        // Digits are tested as text, so an own number too long for an integer still passes: "000"
        // is refused, while a 17-digit number with any other digit is accepted. Only text with
        // other characters goes to StrToInt.
        const bool zero = digitos ? n.find_first_not_of('0') == std::string::npos
                                  : !n.empty() && qk::StrToInt(n) == 0;   // not a number: the conversion error
        if (n.empty() || zero) throw qk::Exception("Nosso Número em branco ou Inválido (" + qk::Excerpt(t.NossoNumero) + ")!");
    }
    // Step 4.
    if (ced.ContaBancaria->ImprimirDigitoBoleto == 1 && f.tipo != Formulario::BoletoSemRegistro)
        w.nossoNumero = t.NossoNumero + "-" + t.DigitoNossoNumero();
    else
        w.nossoNumero = t.NossoNumero;
    // Starting values for FormatarBoleto. If no rule offers that operation, the wallet prints as
    // stored, and document kind and bank use stay empty.
    w.carteira = t.Carteira;
    w.cip = ced.ContaBancaria->CIP;
    // Step 5: the bank's printed fields.
    if (regra && regra->Oferece(Operacao::FormatarBoleto))
        regra->FormatarBoleto(t, w.agenciaCodigo, w.nossoNumero, w.carteira, w.especieDocumento, w.usoBanco);
    // The bar code once, before any section: what the rule works out with it shows everywhere.
    w.codigoBarra = t.CodigoBarra();
    w.nomeBanco = ced.ContaBancaria->Banco.Nome();
    w.hoje = Data(qk::Date());
    // A title without a processing date is shown as processed today.
    w.processamento = t.DataProcessamento != 0 ? Data(t.DataProcessamento) : w.hoje;

    // Step 6: instruction lines.
    switch (f.tipo) {
    case Formulario::Boleto:
        // The bank decides whether the title's own instructions come before or after the standard
        // sentences; exactly one of the two tests adds them. The other forms always put the
        // standard sentences first.
        if (w.impressao.instrucoesDoTituloAntes) w.instrucoes << Instrucoes(t);
        w.instrucoes << LinhasPadrao(t);
        if (!w.impressao.instrucoesDoTituloAntes) w.instrucoes << Instrucoes(t);
        if (w.impressao.cessaoFiduciaria) {
            w.instrucoes << Q("Titulo cedido fiduciariamente, não pagar diretamente a " + ced.RazaoSocial);
            w.instrucoes << Q(ced.RazaoSocial + " CNPJ: " + ced.NumeroCPFCGC);
            w.instrucoes << Q(EnderecoCedente320(ced));
        }
        break;
    case Formulario::BoletoSemRegistro:
        w.instrucoes << LinhasPadrao(t) << Instrucoes(t);
        // This form adds the company and its address but not the warning against paying it
        // directly, which the standard and 104 forms print.
        if (w.impressao.cessaoFiduciaria) {
            w.instrucoes << Q(ced.RazaoSocial + " CNPJ: " + ced.NumeroCPFCGC);
            w.instrucoes << Q(EnderecoCedente320(ced));
        }
        break;
    case Formulario::Boleto104:
        w.instrucoes << LinhasPadrao(t) << Instrucoes(t);
        if (w.impressao.cessaoFiduciaria) {
            w.instrucoes << Q("Titulo cedido fiduciariamente, não pagar diretamente a " + ced.RazaoSocial);
            w.instrucoes << Q(ced.RazaoSocial + " CNPJ: " + ced.NumeroCPFCGC);
            w.instrucoes << Q(EnderecoCedente320(ced));
        }
        break;
    // The assignment notes are not printed on this form, whatever the bank's settings say.
    case Formulario::Boleto021: w.instrucoes << LinhasPadrao(t) << Instrucoes(t); break;
    }
    // Step 7: the report's title.
    if (f.tipo == Formulario::BoletoSemRegistro)
        f.relatorio->SetTitle(Q("Cobrança - " + t.NumeroDocumento + " - " + w.nomeBanco + " - Sacado: " + t.Sacado->Nome));
    else
        f.relatorio->SetTitle(Q(" Cobrança - " + t.NumeroDocumento + "  " + w.nomeBanco + " - Sacado: " + t.Sacado->Nome));

    // Comes after every step above, since the sections read Trabalho as it is now, and before the
    // loop below, which needs the final captions.
    Preenchedor(f, w).Executar();
    // An empty caption prints nothing, not even its white box: an emptied bank-name label never
    // hides the logo that shares its place.
    for (const auto& banda : f.relatorio->Bands())
        for (const auto& c : banda->Controls())
            if (c->Kind() == ControlKind::Label && static_cast<ReportLabel&>(*c).Caption().isEmpty())
                c->SetBackground(QColor());
}

} // namespace qk::bank_slip::layouts
