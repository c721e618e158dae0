/*
 * Checks the conversion between Unicode text and Windows-1252 bytes in both directions, with known
 * characters, with characters the code page lacks, and with every byte value.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, TableCharactersAndUnmappable) {
    const struct {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"Año", QByteArray("A\xF1o")},
        {"€ŒŸ‘’“”–—…", QByteArray("\x80\x8C\x9F\x91\x92\x93\x94\x96\x97\x85")},
        {"ÁÉÍÓÚÜÑçº", QByteArray("\xC1\xC9\xCD\xD3\xDA\xDC\xD1\xE7\xBA")},
    };
    // Each pair is checked both ways. The second case holds characters from 0x80 to 0x9F, where
    // Windows-1252 differs from Latin-1.
    for (const auto& c : cases) {
        EXPECT_EQ(cp1252::encode(QString::fromUtf8(c.text)), c.bytes) << c.text;
        EXPECT_EQ(cp1252::decode(c.bytes), QString::fromUtf8(c.text)) << c.text;
        EXPECT_TRUE(cp1252::canEncode(QString::fromUtf8(c.text)));
    }
    // One "?" per character the code page lacks, a pair of surrogates included.
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("a中b😀c")), QByteArray("a?b?c"));
    EXPECT_FALSE(cp1252::canEncode(QString::fromUtf8("a中b")));
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    // Includes the zero byte and the five values to which Windows-1252 gives no character; these
    // too must decode to one distinct character each, or stored data would change on being
    // rewritten.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = cp1252::decode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(cp1252::encode(text), all);
}

}  // namespace
