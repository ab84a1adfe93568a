#include <gtest/gtest.h>

#include "frame/rotinas.h"

using namespace qk::frame;

TEST(AlinhaDireita, PadsFromTheLengthAsGiven) {
    EXPECT_EQ(AlinhaDireita("12,50", 10), "     12,50");
    EXPECT_EQ(AlinhaDireita("12,50", 3), "12,50");       // longer: trimmed, not cut
    EXPECT_EQ(AlinhaDireita("12,50", 5), "12,50");
    // Two leading blanks count in the length, then go: 10 - 7 = 3 blanks + 5 chars.
    EXPECT_EQ(AlinhaDireita("  12,50", 10), "   12,50");
    // Accented characters count as one each: "Ação" is 4 long, 6 blanks in front.
    EXPECT_EQ(AlinhaDireita("Ação", 10), "      Ação");
    EXPECT_EQ(AlinhaDireita("", 2), "  ");
}

TEST(RemoveEspacos, OnlyBlanksAtTheEnds) {
    EXPECT_EQ(RemoveEspacosEsquerda("   abc "), "abc ");
    EXPECT_EQ(RemoveEspacosEsquerda("    "), "");
    EXPECT_EQ(RemoveEspacosDireita(" abc   "), " abc");
    EXPECT_EQ(RemoveEspacos("  a  b  "), "a  b");
    EXPECT_EQ(RemoveEspacos("\tab\t"), "\tab\t");        // tabs are not blanks
}

TEST(Replica, RepeatsOrGivesEmpty) {
    EXPECT_EQ(Replica("-", 3), "---");
    EXPECT_EQ(Replica("-", 0), "");
    EXPECT_EQ(Replica("-", -1), "");
    EXPECT_EQ(Replica("ç", 2), "çç");
}

TEST(RemoveAcentos, MapsCharacterForCharacter) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"Ação São João", "Acao Sao Joao"},
        {"nº", "no"},
        {"ü Ü ð × \u00A0", "ü Ü ð × \u00A0"},          // not in the table: unchanged
        {"\"x'", " x "},                                 // both quotation marks become blanks
        {"ÀÁÂÃÄÅÆ", "AAAAAAA"},
        {"Œœ Š Ÿ Ž ž ƒ", "RS S Y Z z f"},                // the odd mappings stay as they are
        {"¡¦ª§°ºµ¥¢ß²³", "Iaaooouycb23"},
        {"£¤©¬±¶¼½¾¿Þ÷þ”†‡", "                "},
        {"ÇçÑñÐÝýÿ", "CcNnDYyy"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveAcentos(c.in), c.out) << c.in;
    // One character for one: the UTF-16 length never changes.
    EXPECT_EQ(ComprimentoUtf16(RemoveAcentos("Ação ½ ü")), ComprimentoUtf16("Ação ½ ü"));
}
