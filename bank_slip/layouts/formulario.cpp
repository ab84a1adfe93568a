/*
 * Turns a line-based text description into a live report and finds its parts again by name.
 * CriarFormulario picks the text compiled in for a form and hands it to MontarFormulario, which
 * reads it once from top to bottom, so a band line must come before the controls that belong to
 * it. The report owns the bands and controls; the form keeps plain pointers to the controls in a
 * name index, which the typed lookups search. A lookup that fails throws, as does a faulty
 * description line, so callers get no null pointer. DespejarControles walks the finished report
 * and writes it out as text.
 */
#include "bank_slip/layouts/formulario.h"

#include "bank_slip/layouts/logos.h"
#include "platform/core/errors.h"

namespace qk::bank_slip::layouts {

namespace formularios {
// Only declared here; the texts are defined in another translation unit and are read as UTF-8
// below.
extern const char* const k_boleto;
extern const char* const k_boleto_sem_registro;
extern const char* const k_boleto_104;
extern const char* const k_boleto_021;
} // namespace formularios

using namespace qk::report;

QString NomeFormulario(Formulario f)
{
    switch (f) {
    case Formulario::Boleto: return QStringLiteral("TBoleto");
    case Formulario::BoletoSemRegistro: return QStringLiteral("TBoletoSemRegistro");
    case Formulario::Boleto104: return QStringLiteral("TBoleto104");
    case Formulario::Boleto021: return QStringLiteral("TBoleto021");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new form lacks its case.
    return {};
}

QString DescricaoFormulario(Formulario f)
{
    switch (f) {
    case Formulario::Boleto: return QString::fromUtf8(formularios::k_boleto);
    case Formulario::BoletoSemRegistro: return QString::fromUtf8(formularios::k_boleto_sem_registro);
    case Formulario::Boleto104: return QString::fromUtf8(formularios::k_boleto_104);
    case Formulario::Boleto021: return QString::fromUtf8(formularios::k_boleto_021);
    }
    // An empty description makes MontarFormulario throw, since it has no form line.
    return {};
}

ReportControl* FormularioBoleto::Controle(const QString& n) const
{
    // value() gives a null pointer for an unknown name, which the next line turns into an
    // exception. The pointer returned belongs to the report and is valid only while relatorio
    // lives.
    ReportControl* c = indice.value(n);
    if (!c) throw qk::Exception("O formulário " + nome.toStdString() + " não tem o controle " + n.toStdString());
    return c;
}

template <class T>
static T* Como(const FormularioBoleto& f, const QString& n, const char* tipo)
{
    // Two different mistakes get two messages: Controle throws when the name is missing, and the
    // failed cast means that the name exists but is of another kind.
    auto* c = dynamic_cast<T*>(f.Controle(n));
    if (!c) throw qk::Exception("O controle " + n.toStdString() + " do formulário " + f.nome.toStdString() + " não é " + tipo);
    return c;
}

ReportLabel* FormularioBoleto::Rotulo(const QString& n) const { return Como<ReportLabel>(*this, n, "um rótulo"); }
ReportMemo* FormularioBoleto::Memo(const QString& n) const { return Como<ReportMemo>(*this, n, "um memo"); }
ReportImage* FormularioBoleto::Imagem(const QString& n) const { return Como<ReportImage>(*this, n, "uma imagem"); }

ReportBand* FormularioBoleto::Banda(const QString& n) const
{
    // Bands are not in indice, so they are looked up in the report itself; a band and a control
    // may therefore share a name.
    ReportBand* b = relatorio->FindBand(n);
    if (!b) throw qk::Exception("O formulário " + nome.toStdString() + " não tem a banda " + n.toStdString());
    return b;
}

namespace {

// Splits a description line into words; a quoted text is one word (without its quotes).
QStringList Palavras(const QString& linha, bool& ok)
{
    // A quoted word keeps its opening quote as a mark, so the caller can tell a text from a bare
    // option: 8b left "Valor do" gives the three words 8b, left and "Valor do with the quote in
    // front. A quote counts only at the start of a word, and there is no escape for a quote inside
    // a text.
    QStringList out;
    ok = true;
    qsizetype i = 0;
    const qsizetype n = linha.size();
    while (i < n) {
        while (i < n && linha[i].isSpace()) ++i;
        if (i >= n) break;
        if (linha[i] == QLatin1Char('"')) {
            const qsizetype fim = linha.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the words read so far are returned with ok false, so ok must
            // be checked before the list is used.
            if (fim < 0) {
                ok = false;
                return out;
            }
            out << QStringLiteral("\"") + linha.mid(i + 1, fim - i - 1);   // marked as quoted
            i = fim + 1;
        } else {
            qsizetype fim = i;
            while (fim < n && !linha[fim].isSpace()) ++fim;
            out << linha.mid(i, fim - i);
            i = fim;
        }
    }
    return out;
}

// Must not return: Alinhamento ends on this call without a return value, and MontarFormulario goes
// on to use values that were checked only by it.
[[noreturn]] void Erro(int numero, const QString& linha, const std::string& motivo)
{
    throw qk::Exception("Descrição de formulário, linha " + std::to_string(numero) + ": " + motivo + " (" +
                        linha.trimmed().toStdString() + ")");
}

Alignment Alinhamento(const QString& s, int numero, const QString& linha)
{
    if (s == QLatin1String("left")) return Alignment::Left;
    if (s == QLatin1String("right")) return Alignment::Right;
    if (s == QLatin1String("center")) return Alignment::Center;
    Erro(numero, linha, "alinhamento desconhecido " + s.toStdString());
}

} // namespace

FormularioBoleto MontarFormulario(const QString& descricao, Formulario tipo)
{
    FormularioBoleto f;
    f.tipo = tipo;
    f.relatorio = std::make_unique<Report>();
    Report& r = *f.relatorio;
    // A4 portrait; left and right 10 mm, top 5 mm, no bottom margin.
    r.SetMarginsMm(10, 5, 10, 0);
    r.SetDefaultFont(ArialFont(10));
    // Controls go into the band named last; null until the first band line, which is how a control
    // outside a band is noticed.
    ReportBand* banda = nullptr;
    // Names are unique across the whole form, not per band, because one index serves all bands.
    QSet<QString> nomes;
    QStringList reguas;
    int numero = 0;
    for (const QString& bruta : descricao.split(QLatin1Char('\n'))) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the text.
        ++numero;
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
        bool ok = true;
        const QStringList w = Palavras(linha, ok);
        if (!ok) Erro(numero, linha, "aspas sem fechamento");
        // The line is trimmed and not empty, so there is at least one word here.
        const QString& tipoLinha = w[0];
        if (tipoLinha == QLatin1String("form")) {
            if (w.size() != 2) Erro(numero, linha, "nome do formulário esperado");
            f.nome = w[1];
            continue;
        }
        if (tipoLinha == QLatin1String("band")) {
            if (w.size() != 5) Erro(numero, linha, "banda: nome, tipo, topo e altura esperados");
            bool a = false, b = false;
            const double topo = w[3].toDouble(&a), altura = w[4].toDouble(&b);
            if (!a || !b || altura <= 0) Erro(numero, linha, "topo ou altura inválidos");
            if (r.FindBand(w[1])) Erro(numero, linha, "banda repetida");
            if (w[2] == QLatin1String("titulo"))
                banda = r.AddBand(BandType::Title, w[1], altura);
            else if (w[2] == QLatin1String("subdetalhe"))
                banda = r.AddSubDetail(w[1], altura, nullptr);
            else if (w[2] == QLatin1String("sumario"))
                banda = r.AddBand(BandType::Summary, w[1], altura);
            else
                Erro(numero, linha, "tipo de banda desconhecido");
            // The designed top is only recorded for later use; the band itself is created with its
            // height alone.
            f.topoProjetado[w[1]] = topo;
            continue;
        }
        if (!banda) Erro(numero, linha, "controle fora de uma banda");
        // Six words are the least any control needs: kind, name, left, top, width and height.
        if (w.size() < 6) Erro(numero, linha, "nome, posição e tamanho esperados");
        const QString& nome = w[1];
        if (nomes.contains(nome)) Erro(numero, linha, "nome repetido");
        nomes.insert(nome);
        double v[4];
        for (int i = 0; i < 4; ++i) {
            bool a = false;
            v[i] = w[2 + i].toDouble(&a);
            if (!a) Erro(numero, linha, "número inválido " + w[2 + i].toStdString());
        }
        if (v[2] <= 0 || v[3] <= 0) Erro(numero, linha, "largura e altura devem ser positivas");
        const QRectF caixa(v[0], v[1], v[2], v[3]);
        // What follows the box depends on the kind, except for fill and disabled, which any
        // control may carry.
        QStringList opcoes = w.mid(6);
        // Both flags are taken out first, so the checks by position below see only the kind's own
        // options: 8b left "Valor" fill leaves three words. A quoted text "fill" still has its
        // mark and is not taken for the flag.
        bool preencher = opcoes.removeAll(QStringLiteral("fill")) > 0;
        bool desabilitado = opcoes.removeAll(QStringLiteral("disabled")) > 0;
        ReportControl* controle = nullptr;
        if (tipoLinha == QLatin1String("rule")) {
            if (opcoes.size() != 1) Erro(numero, linha, "borda da linha esperada (top ou right)");
            // A rule is an image without a picture, of which just one frame edge is drawn.
            ReportImage* im = banda->AddImage(nome, caixa);
            Frame fr;
            if (opcoes[0] == QLatin1String("top"))
                fr.top = true;
            else if (opcoes[0] == QLatin1String("right"))
                fr.right = true;
            else
                Erro(numero, linha, "borda desconhecida");
            im->SetFrame(fr);
            controle = im;
            reguas << nome;
        } else if (tipoLinha == QLatin1String("dotted")) {
            if (!opcoes.isEmpty()) Erro(numero, linha, "opções inesperadas");
            ReportShape* s = banda->AddShape(nome, caixa, ShapeKind::HorizontalLine);
            s->SetStyle(PenStyle::Dot);
            controle = s;
        } else if (tipoLinha == QLatin1String("image")) {
            ReportImage* im = banda->AddImage(nome, caixa);
            for (const QString& o : opcoes) {
                if (o == QLatin1String("stretch"))
                    im->SetStretch(true);
                else if (o == QLatin1String("keepaspect"))
                    im->SetKeepAspect(true);   // stretched to fit, proportions kept, centred
                else if (o == QLatin1String("autosize"))
                    ;   // the box already has the logo's size
                else if (o.startsWith(QLatin1String("logo=")))
                    f.logos[nome] = o.mid(5);
                else
                    Erro(numero, linha, "opção de imagem desconhecida " + o.toStdString());
            }
            // Looked up after all options are read, so logo= may stand before or after the others.
            // The box size is rounded to whole units for the drawing.
            auto logo = f.logos.find(nome);
            if (logo != f.logos.end()) {
                im->SetPicture(LogoBanco(logo->second.toStdString(), caixa.size().toSize()));
                im->SetStretch(true);   // drawn for this very box
            }
            controle = im;
        } else if (tipoLinha == QLatin1String("label") || tipoLinha == QLatin1String("memo")) {
            // The first three options go by position: font size, alignment, quoted text. The mark
            // left by Palavras proves that the third one is a text.
            if (opcoes.size() < 3 || !opcoes[2].startsWith(QLatin1Char('"')))
                Erro(numero, linha, "fonte, alinhamento e texto esperados");
            QString tamanho = opcoes[0];
            // A trailing b means bold: 8b is 8 points bold, 8 is 8 points regular.
            const bool negrito = tamanho.endsWith(QLatin1Char('b'));
            if (negrito) tamanho.chop(1);
            bool a = false;
            const double pontos = tamanho.toDouble(&a);
            if (!a || pontos <= 0) Erro(numero, linha, "tamanho de fonte inválido");
            Alignment al = Alinhamento(opcoes[1], numero, linha);
            const QString texto = opcoes[2].mid(1);
            TextControl* t = nullptr;
            if (tipoLinha == QLatin1String("label")) {
                t = banda->AddLabel(nome, caixa, texto);
            } else {
                // A bar separates memo lines, so "A|B" gives two lines; in a label the bar is kept
                // as a character.
                t = banda->AddMemo(nome, caixa, texto.split(QLatin1Char('|')));
            }
            t->SetFont(ArialFont(pontos, negrito));
            t->SetBackground(Qt::white);   // opaque, as the form's labels are
            for (const QString& o : opcoes.mid(3)) {
                if (o == QLatin1String("justify"))
                    // Each instruction is a paragraph of its own and mostly one line: spread over
                    // the whole width it reads as scattered words, so it is set flush left.
                    al = Alignment::Left;
                else if (o == QLatin1String("frame=lr"))
                    t->SetFrame(Frame::Edges(true, false, true, false));
                else if (o == QLatin1String("transparent"))
                    // A caption whose box reaches over a value below it lets the value show.
                    t->SetBackground(QColor());
                else
                    Erro(numero, linha, "opção de texto desconhecida " + o.toStdString());
            }
            // Set only after the loop, because justify replaces the alignment given by position.
            t->SetAlignment(al);
            controle = t;
        } else {
            Erro(numero, linha, "tipo de controle desconhecido " + tipoLinha.toStdString());
        }
        // Every branch above has either set controle or thrown, so it is not null here.
        if (desabilitado) controle->SetEnabled(false);
        f.indice.insert(nome, controle);
        if (preencher) f.preenchidos << nome;
    }
    // Checked at the end because the form line may stand anywhere in the text.
    if (f.nome.isEmpty()) throw qk::Exception("Descrição de formulário sem nome (linha form)");
    // The rules go over the boxes' texts: an opaque label that reaches over a rule never cuts it.
    for (const QString& regua : reguas) f.Controle(regua)->BringToFront();
    // Moving the form out moves only the owner of the report; the report stays where it is on the
    // heap, so the pointers in indice remain valid.
    return f;
}

QString DespejarControles(const FormularioBoleto& f)
{
    // A framed image counts as a rule and shows no text, even though its picture is empty; shapes
    // show none either.
    QString out;
    for (const auto& banda : f.relatorio->Bands())
        for (const auto& c : banda->Controls()) {
            QString texto;
            if (auto* l = dynamic_cast<const ReportLabel*>(c.get()))
                texto = l->Caption();
            else if (auto* m = dynamic_cast<const ReportMemo*>(c.get()))
                texto = m->Lines().join(QStringLiteral(" / "));
            else if (auto* im = dynamic_cast<const ReportImage*>(c.get()))
                texto = im->FrameEdges().Any() ? QString() : im->Picture().isNull() ? QStringLiteral("[vazia]") : QStringLiteral("[imagem]");
            // A control in a disabled band is reported as not printed even if it is enabled
            // itself.
            const bool imprime = banda->Enabled() && c->Enabled();
            out += banda->Name() + QStringLiteral(" | ") + c->Name() + QStringLiteral(" | ") + texto + QStringLiteral(" | ") +
                   (imprime ? QStringLiteral("sim") : QStringLiteral("não")) + QLatin1Char('\n');
        }
    return out;
}

FormularioBoleto CriarFormulario(Formulario tipo) { return MontarFormulario(DescricaoFormulario(tipo), tipo); }

} // namespace qk::bank_slip::layouts
