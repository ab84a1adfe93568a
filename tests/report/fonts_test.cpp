// Font mapping and text measuring of the report engine.
#include <gtest/gtest.h>

#include "platform/report/fonts.h"
#include "tests/report/qt_print.h"

using namespace qk::report;

TEST(ReportFonts, WindowsFamiliesMapToLiberation)
{
    struct Case {
        const char* design;
        const char* used;
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans"},          {"arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},  {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"}, {"Arial Narrow", "Liberation Sans Narrow"},
        {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveFontFamily(c.design), c.used) << c.design;
}

TEST(ReportFonts, FacesMeasureInDesignUnits)
{
    ASSERT_TRUE(EnsureReportFonts());
    ReportFont arial;
    arial.pointSize = 9;
    const TextFace& a = Face(arial);
    EXPECT_EQ(a.Raw().familyName(), "Liberation Sans");
    // 9 pt = 12 units; Liberation Sans: ascent 0.905 em, descent 0.212 em →
    // 10.86 + 2.54 = 13.4 units of line height.
    EXPECT_NEAR(a.Raw().pixelSize(), 12.0, 1e-9);
    EXPECT_NEAR(a.Ascent(), 0.905 * 12, 0.05);
    EXPECT_NEAR(a.LineHeight(), (0.905 + 0.212) * 12, 0.05);
    // Proportional: "iiii" is narrower than "MMMM". 'M' is 0.833 em: 4 * 0.833 * 12 = 40.0.
    EXPECT_LT(a.Width("iiii"), a.Width("MMMM"));
    EXPECT_NEAR(a.Width("MMMM"), 40.0, 0.1);
    EXPECT_EQ(a.Width(""), 0.0);

    ReportFont courier;
    courier.family = "Courier New";
    courier.pointSize = 10;
    const TextFace& c = Face(courier);
    EXPECT_EQ(c.Raw().familyName(), "Liberation Mono");
    // Monospaced at 0.6 em: 10 pt = 13.333 units, 4 characters = 32 units
    // (advances come in 1/64 steps, so up to 4/64 less).
    EXPECT_NEAR(c.Width("iiii"), c.Width("MMMM"), 1e-9);
    EXPECT_NEAR(c.Width("MMMM"), 4 * 0.6 * 40.0 / 3.0, 0.07);

    ReportFont bold = arial;
    bold.bold = true;
    EXPECT_GT(Face(bold).Width("Código"), a.Width("Código"));
    EXPECT_EQ(&Face(arial), &a);   // cached
}

TEST(ReportFonts, JustifiedRunSpreadsBlanks)
{
    ReportFont f;
    const TextFace& face = Face(f);
    double plain = 0, spread = 0;
    face.Run("a b c", 0, &plain);
    QGlyphRun run = face.Run("a b c", 5, &spread);
    EXPECT_NEAR(spread - plain, 10.0, 1e-9);   // two blanks, 5 units each
    EXPECT_EQ(run.glyphIndexes().size(), 5);
    EXPECT_NEAR(plain, face.Width("a b c"), 1e-9);
}
