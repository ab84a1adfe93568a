#pragma once
// Fonts of the report engine: the Liberation families stand in for the
// Windows fonts the layouts name, loaded from the system's font folder when
// the font database does not have them yet.
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>

#include "platform/report/report_types.h"

namespace qk::report {

// Registers the Liberation fonts with the application's font database (once).
// Needs a QGuiApplication. Returns false when none of them could be loaded.
bool EnsureReportFonts();

// A report font at its size in design units (a 9 pt font is 12 units high),
// for measuring and drawing text glyph by glyph. Texts are set with the
// font's own advance widths, without kerning (as the Windows reports were),
// so that the layout's measurements and every output agree exactly.
class TextFace {
public:
    explicit TextFace(const ReportFont& f);
    double Ascent() const { return ascent_; }
    double Descent() const { return descent_; }
    double LineHeight() const { return ascent_ + descent_; }
    double Width(const QString& text) const;
    // The glyphs of a text laid from x = 0 on the baseline y = 0; extraGap is
    // added after every blank (justified lines).
    // width receives the run's advance width.
    QGlyphRun Run(const QString& text, double extraGap = 0, double* width = nullptr) const;
    const QRawFont& Raw() const { return raw_; }

private:
    QRawFont raw_;
    bool underline_ = false;
    double ascent_ = 0, descent_ = 0;
};

// The face of a report font (cached per font).
const TextFace& Face(const ReportFont& f);

} // namespace qk::report
