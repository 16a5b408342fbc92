#include "widgets/char_set_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One letter of each character set's code page, from the code pages' published tables.
TEST(CharSetText, EachSetReadsItsOwnCodePage) {
  struct Case {
    int char_set;
    std::string bytes;
    char16_t unicode;
  } cases[] = {
      {0, "\xA5", u'\u0105'},   // 852: a ogonek
      {0, "\x9F", u'\u010D'},   // 852: c caron
      {1, "\x80", u'\u0410'},   // 866: capital A
      {1, "\xE0", u'\u0440'},   // 866: small er
      {2, "\xC0", u'\u0410'},   // 1251: capital A
      {3, "\xA5", u'\u0104'},   // 1250: capital A ogonek
      {4, "\xC1", u'\u0391'},   // 1253: capital alpha
      {9, "\xA5", u'\u0105'},   // an unknown set reads as the default
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharSetToUnicode(c.char_set, c.bytes), QString(QChar(c.unicode))) << c.char_set;
    EXPECT_EQ(UnicodeToCharSet(c.char_set, QString(QChar(c.unicode))), c.bytes) << c.char_set;
  }
}

// A character the set cannot hold is refused and named, never stored as "?".
TEST(CharSetText, AsciiPassesAndWhatASetCannotHoldIsRefused) {
  EXPECT_EQ(CharSetToUnicode(1, "Press SET key"), "Press SET key");
  EXPECT_EQ(UnicodeToCharSet(1, "Press SET key?"), "Press SET key?");
  // The message (UTF-8) shows the letter as well as its code point.
  EXPECT_EQ(CharSetRefusalMessage(1, QString::fromUtf8("\u0391")),
            "The character \"\xCE\x91\" (U+0391) cannot be written in code page 866, which the controller uses for "
            "this text. Nothing was changed.");
  EXPECT_EQ(CharSetRefusalMessage(1, QString::fromUtf8("\u00E4")),
            "The character \"\xC3\xA4\" (U+00E4) cannot be written in code page 866, which the controller uses for "
            "this text. Nothing was changed.");
  // One that draws nothing is named by its code point alone.
  EXPECT_EQ(RefusedCharacterName(QString(QChar(0x2028))), "U+2028");
  EXPECT_EQ(CharSetToUnicode(4, "\xFF"), QString(QChar(0xFFFD)));  // not a letter of 1253
  EXPECT_EQ(CharSetToUnicode(0, ""), "");
  EXPECT_EQ(UnicodeToCharSet(0, QString()), "");
}

// One converter serves many texts in turn, as a list's refill uses it.
TEST(CharSetText, OneConverterConvertsManyTexts) {
  CharSetConverter cyrillic(1);
  EXPECT_EQ(cyrillic.ToUnicode("\x80"), QString::fromUtf8("\u0410"));
  EXPECT_EQ(cyrillic.FromUnicode(QString::fromUtf8("\u0391")), std::nullopt);
  EXPECT_EQ(cyrillic.FromUnicode(QString::fromUtf8("\u0440A")), "\xE0" "A");
  EXPECT_EQ(cyrillic.ToUnicode("\xE0\x80"), QString::fromUtf8("\u0440\u0410"));
}

TEST(CharSetText, ExactConversionRefusesWhatThePageCannotHold) {
  struct Case {
    int char_set;
    QString text;
    std::optional<std::string> bytes;
    QString refused;
  } cases[] = {
      {0, QString::fromUtf8("\u00E4\u00F6"), std::string("\x84\x94"), {}},            // 852: a and o umlaut
      {0, QString::fromUtf8("Z\u017C\u0107"), std::string("Z\xBE\x86"), {}},           // 852: z dot, c acute
      {1, QString::fromUtf8("\u0410\u0411\u044F"), std::string("\x80\x81\xEF"), {}},  // 866: A, Be, ya
      {1, QStringLiteral("Bay 4 ~"), std::string("Bay 4 ~"), {}},                      // ASCII as it is
      {0, QString::fromUtf8("ab\u0416c\u0417"), std::nullopt, QString::fromUtf8("\u0416")},  // no Cyrillic in 852
      {1, QString::fromUtf8("A\u00E4"), std::nullopt, QString::fromUtf8("\u00E4")},
      {0, QString::fromUtf8("x\U0001F600"), std::nullopt, QString::fromUtf8("\U0001F600")},  // a surrogate pair
      {0, QString(), std::string(), {}},
  };
  for (const Case& c : cases) {
    QString refused;
    EXPECT_EQ(UnicodeToCharSet(c.char_set, c.text, &refused), c.bytes) << c.text.toStdString();
    EXPECT_EQ(refused, c.refused) << c.text.toStdString();
  }
  EXPECT_EQ(CharSetCodePageNumber(0), 852);
  EXPECT_EQ(CharSetCodePageNumber(1), 866);
  EXPECT_EQ(CharSetCodePageNumber(7), 852);
}

}  // namespace
