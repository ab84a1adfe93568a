#include "platform/report/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qk::report {

QString ResolveFontFamily(const QString& designFamily)
{
    const QString f = designFamily.trimmed().toLower();
    if (f == u"arial" || f == u"helvetica" || f == u"ms sans serif" || f == u"tahoma" || f == u"verdana")
        return QStringLiteral("Liberation Sans");
    if (f == u"arial narrow")
        return QStringLiteral("Liberation Sans Narrow");
    if (f == u"courier new" || f == u"courier")
        return QStringLiteral("Liberation Mono");
    if (f == u"times new roman" || f == u"times")
        return QStringLiteral("Liberation Serif");
    return designFamily;
}

namespace {

const char* const kLiberationFiles[] = {
    "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
    "LiberationSans-BoldItalic.ttf", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf",
    "LiberationMono-Italic.ttf", "LiberationMono-BoldItalic.ttf", "LiberationSerif-Regular.ttf",
    "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf",
    "LiberationSansNarrow-Regular.ttf", "LiberationSansNarrow-Bold.ttf",
};

QFont BaseFont(const ReportFont& f)
{
    QFont q(ResolveFontFamily(f.family));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

} // namespace

namespace {

// Per-application state: fonts registered and faces made. It is dropped when
// the application object goes, since faces belong to its font database.
struct FontState {
    bool loaded = false;
    bool ok = false;
    std::vector<std::pair<ReportFont, std::unique_ptr<TextFace>>> faces;
    size_t last = 0;
};

FontState*& State()
{
    static FontState* state = nullptr;
    return state;
}

void DropState()
{
    delete State();
    State() = nullptr;
}

// A library that carries this engine may be unloaded before the application
// object goes: its post routine must not stay behind pointing into unmapped
// code, so unloading drops the state and takes the routine back. In a program
// that keeps the engine to the end this runs after the application object
// went, when the routine already dropped the state.
struct DropOnUnload {
    ~DropOnUnload()
    {
        qRemovePostRoutine(DropState);
        if (QCoreApplication::instance()) DropState();
    }
} dropOnUnload;

FontState& CurrentState()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::logic_error("the report engine needs a QGuiApplication");
    if (!State()) {
        State() = new FontState;
        qAddPostRoutine(DropState);
    }
    return *State();
}

} // namespace

bool EnsureReportFonts()
{
    FontState& st = CurrentState();
    if (st.loaded) return st.ok;
    st.loaded = true;
    const QStringList have = QFontDatabase::families();
    const char* const families[] = {"Liberation Sans", "Liberation Mono", "Liberation Serif", "Liberation Sans Narrow"};
    st.ok = true;
    for (const char* fam : families) {
        if (have.contains(QLatin1String(fam))) continue;
        // Not known to the font database (no fontconfig entry): load the files.
        const QString prefix = QString::fromLatin1(fam).remove(QLatin1Char(' '));
        bool any = false;
        for (const char* file : kLiberationFiles)
            if (QLatin1String(file).startsWith(prefix + QLatin1Char('-')))
                any = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/liberation/") +
                                                        QLatin1String(file)) >= 0 || any;
        if (!any && prefix == u"LiberationSans") st.ok = false;
    }
    return st.ok;
}

TextFace::TextFace(const ReportFont& f)
{
    EnsureReportFonts();
    QFont q = BaseFont(f);
    q.setPixelSize(100);   // any size: the raw font is resized below
    raw_ = QRawFont::fromFont(q);
    raw_.setPixelSize(PointsToUnits(f.pointSize));
    underline_ = f.underline;
    ascent_ = raw_.ascent();
    descent_ = raw_.descent();
}

double TextFace::Width(const QString& text) const
{
    if (text.isEmpty()) return 0;
    const QList<quint32> glyphs = raw_.glyphIndexesForString(text);
    const QList<QPointF> adv = raw_.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    double w = 0;
    for (const QPointF& a : adv) w += a.x();
    return w;
}

QGlyphRun TextFace::Run(const QString& text, double extraGap, double* width) const
{
    QGlyphRun run;
    run.setRawFont(raw_);
    const QList<quint32> glyphs = raw_.glyphIndexesForString(text);
    const QList<QPointF> adv = raw_.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    QList<QPointF> pos;
    pos.reserve(glyphs.size());
    double x = 0;
    // One glyph per UTF-16 unit, except surrogate pairs (one glyph for two units).
    int ci = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        pos.append(QPointF(x, 0));
        x += adv[i].x();
        if (ci < text.size()) {
            if (text.at(ci) == QLatin1Char(' ')) x += extraGap;
            ci += text.at(ci).isHighSurrogate() ? 2 : 1;
        }
    }
    if (width) *width = x;
    run.setGlyphIndexes(glyphs);
    run.setPositions(pos);
    run.setUnderline(underline_);
    return run;
}

const TextFace& Face(const ReportFont& f)
{
    // A report uses a handful of fonts: a short list searched from the most
    // recent hit beats hashing a key on every text.
    FontState& st = CurrentState();
    if (st.last < st.faces.size() && st.faces[st.last].first == f) return *st.faces[st.last].second;
    for (size_t i = 0; i < st.faces.size(); ++i)
        if (st.faces[i].first == f) {
            st.last = i;
            return *st.faces[i].second;
        }
    st.faces.emplace_back(f, std::make_unique<TextFace>(f));
    st.last = st.faces.size() - 1;
    return *st.faces.back().second;
}

} // namespace qk::report
