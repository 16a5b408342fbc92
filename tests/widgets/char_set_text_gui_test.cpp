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

// The published tables of the two DOS pages, bytes 0x80 to 0xFF; 0x00 to 0x7F are
// themselves in both.
constexpr char16_t kPublished852[128] = {
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u016F', u'\u0107', u'\u00E7',  // 80 Ç ü é â ä ů ć ç
    u'\u0142', u'\u00EB', u'\u0150', u'\u0151', u'\u00EE', u'\u0179', u'\u00C4', u'\u0106',  // 88 ł ë Ő ő î Ź Ä Ć
    u'\u00C9', u'\u0139', u'\u013A', u'\u00F4', u'\u00F6', u'\u013D', u'\u013E', u'\u015A',  // 90 É Ĺ ĺ ô ö Ľ ľ Ś
    u'\u015B', u'\u00D6', u'\u00DC', u'\u0164', u'\u0165', u'\u0141', u'\u00D7', u'\u010D',  // 98 ś Ö Ü Ť ť Ł × č
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u0104', u'\u0105', u'\u017D', u'\u017E',  // A0 á í ó ú Ą ą Ž ž
    u'\u0118', u'\u0119', u'\u00AC', u'\u017A', u'\u010C', u'\u015F', u'\u00AB', u'\u00BB',  // A8 Ę ę ¬ ź Č ş « »
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u00C1', u'\u00C2', u'\u011A',  // B0 ░ ▒ ▓ │ ┤ Á Â Ě
    u'\u015E', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u017B', u'\u017C', u'\u2510',  // B8 Ş ╣ ║ ╗ ╝ Ż ż ┐
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u0102', u'\u0103',  // C0 └ ┴ ┬ ├ ─ ┼ Ă ă
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u00A4',  // C8 ╚ ╔ ╩ ╦ ╠ ═ ╬ ¤
    u'\u0111', u'\u0110', u'\u010E', u'\u00CB', u'\u010F', u'\u0147', u'\u00CD', u'\u00CE',  // D0 đ Đ Ď Ë ď Ň Í Î
    u'\u011B', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u0162', u'\u016E', u'\u2580',  // D8 ě ┘ ┌ █ ▄ Ţ Ů ▀
    u'\u00D3', u'\u00DF', u'\u00D4', u'\u0143', u'\u0144', u'\u0148', u'\u0160', u'\u0161',  // E0 Ó ß Ô Ń ń ň Š š
    u'\u0154', u'\u00DA', u'\u0155', u'\u0170', u'\u00FD', u'\u00DD', u'\u0163', u'\u00B4',  // E8 Ŕ Ú ŕ Ű ý Ý ţ ´
    u'\u00AD', u'\u02DD', u'\u02DB', u'\u02C7', u'\u02D8', u'\u00A7', u'\u00F7', u'\u00B8',  // F0 soft hyphen ˝ ˛ ˇ ˘ § ÷ ¸
    u'\u00B0', u'\u00A8', u'\u02D9', u'\u0171', u'\u0158', u'\u0159', u'\u25A0', u'\u00A0',  // F8 ° ¨ ˙ ű Ř ř ■ no-break space
};
constexpr char16_t kPublished866[128] = {
    u'\u0410', u'\u0411', u'\u0412', u'\u0413', u'\u0414', u'\u0415', u'\u0416', u'\u0417',  // 80 А Б В Г Д Е Ж З
    u'\u0418', u'\u0419', u'\u041A', u'\u041B', u'\u041C', u'\u041D', u'\u041E', u'\u041F',  // 88 И Й К Л М Н О П
    u'\u0420', u'\u0421', u'\u0422', u'\u0423', u'\u0424', u'\u0425', u'\u0426', u'\u0427',  // 90 Р С Т У Ф Х Ц Ч
    u'\u0428', u'\u0429', u'\u042A', u'\u042B', u'\u042C', u'\u042D', u'\u042E', u'\u042F',  // 98 Ш Щ Ъ Ы Ь Э Ю Я
    u'\u0430', u'\u0431', u'\u0432', u'\u0433', u'\u0434', u'\u0435', u'\u0436', u'\u0437',  // A0 а б в г д е ж з
    u'\u0438', u'\u0439', u'\u043A', u'\u043B', u'\u043C', u'\u043D', u'\u043E', u'\u043F',  // A8 и й к л м н о п
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',  // B0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',  // B8 ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',  // C0 └ ┴ ┬ ├ ─ ┼ ╞ ╟
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',  // C8 ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',  // D0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',  // D8 ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    u'\u0440', u'\u0441', u'\u0442', u'\u0443', u'\u0444', u'\u0445', u'\u0446', u'\u0447',  // E0 р с т у ф х ц ч
    u'\u0448', u'\u0449', u'\u044A', u'\u044B', u'\u044C', u'\u044D', u'\u044E', u'\u044F',  // E8 ш щ ъ ы ь э ю я
    u'\u0401', u'\u0451', u'\u0404', u'\u0454', u'\u0407', u'\u0457', u'\u040E', u'\u045E',  // F0 Ё ё Є є Ї ї Ў ў
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u2116', u'\u00A4', u'\u25A0', u'\u00A0',  // F8 ° ∙ · √ № ¤ ■ no-break space
};

// Every byte of each DOS page reads as its published character and that character writes
// it back, the control bytes 0x1A, 0x1C and 0x7F among them; a text of all 256 bytes
// makes the round trip whole.
TEST(CharSetText, DosPagesHoldAll256BytesAsPublished) {
  struct Page {
    int char_set;
    const char16_t* upper;
  } pages[] = {{0, kPublished852}, {1, kPublished866}};
  for (const Page& p : pages) {
    std::string all;
    QString letters;
    for (int b = 0; b < 256; ++b) {
      const QChar expected(b < 0x80 ? static_cast<char16_t>(b) : p.upper[b - 0x80]);
      const std::string byte(1, static_cast<char>(b));
      SCOPED_TRACE("set " + std::to_string(p.char_set) + ", byte " + std::to_string(b));
      EXPECT_EQ(CharSetToUnicode(p.char_set, byte), QString(expected));
      EXPECT_EQ(UnicodeToCharSet(p.char_set, QString(expected)), byte);
      all += byte;
      letters += expected;
    }
    EXPECT_EQ(CharSetToUnicode(p.char_set, all), letters);
    EXPECT_EQ(UnicodeToCharSet(p.char_set, letters), all);
  }
}

// Typed text is composed before it is written: a decomposed letter the page holds is
// taken; a character still without a byte, an invisible one included, is refused and named,
// never left out.
TEST(CharSetText, TypedTextIsComposedAndNothingIsLeftOut) {
  struct Case {
    int char_set;
    const char16_t* typed;
    std::optional<std::string> bytes;
    const char16_t* refused;  // the character the refusal names
  } cases[] = {
      {0, u"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148", "\xA6lu\x9Cou\x9Fk\xEC k\x85\xE5", u""},  // Žluťoučký kůň
      {1, u"\u041F\u0440\u0438\u0432\u0435\u0442", "\x8F\xE0\xA8\xA2\xA5\xE2", u""},                  // Привет
      {0, u"a\u00ACb", "a\xAA" "b", u""},                      // 852's not sign
      {1, u"a\u00ACb", std::nullopt, u"\u00AC"},
      {0, u"Z\u030Clu\u0165", "\xA6lu\x9C", u""},               // Z and a combining caron
      {1, u"\u0418\u0306\u0415\u0308", "\x89\xF0", u""},        // И and a breve, Е and a diaeresis
      {3, u"Z\u030C", "\x8E", u""},                              // 1250: Ž
      {1, u"Z\u030C", std::nullopt, u"\u017D"},                  // named as composed
      {0, u"q\u030C", std::nullopt, u"\u030C"},                  // a caron with no letter to join
      {0, u"Zlu\u200Bt", std::nullopt, u"\u200B"},               // zero width space
      {1, u"\u0416\u200B", std::nullopt, u"\u200B"},
      {2, u"a\u200Bb", std::nullopt, u"\u200B"},
      {0, u"a\uFEFF", std::nullopt, u"\uFEFF"},                  // zero width no-break space
      {0, u"a\u2060", std::nullopt, u"\u2060"},                  // word joiner
      {1, u"a\u034Fb", std::nullopt, u"\u034F"},                 // combining grapheme joiner
      {0, u"a\uFE0F", std::nullopt, u"\uFE0F"},                  // variation selector
      {1, u"a\u200Fb", std::nullopt, u"\u200F"},                 // right-to-left mark
      {1, u"a\u00ADb", std::nullopt, u"\u00AD"},                 // soft hyphen: not in 866
      {0, u"a\u00ADb", "a\xF0" "b", u""},                        // 852 has it
      {0, u"\x1A\x1C\x7F", "\x1A\x1C\x7F", u""},                 // controls pasted in pass as they are
  };
  for (const Case& c : cases) {
    const QString typed = QStringView(c.typed).toString();
    SCOPED_TRACE("set " + std::to_string(c.char_set) + ": " + typed.toStdString());
    QString refused = QStringLiteral("(untouched)");
    EXPECT_EQ(UnicodeToCharSet(c.char_set, typed, &refused), c.bytes);
    EXPECT_EQ(refused, QStringView(c.refused).toString());
  }
}

// A character that draws nothing is named by its number alone.
TEST(CharSetText, InvisibleCharactersAreNamedByTheirNumber) {
  struct Case {
    char16_t character;
    const char* name;
  } cases[] = {
      {u'\u200B', "U+200B"}, {u'\uFEFF', "U+FEFF"}, {u'\u2060', "U+2060"}, {u'\u034F', "U+034F"},
      {u'\uFE0F', "U+FE0F"}, {u'\u200E', "U+200E"}, {u'\u00AD', "U+00AD"},
      {u'\u030C', "\"\xCC\x8C\" (U+030C)"},  // a caron draws
      {u'\u00AC', "\"\xC2\xAC\" (U+00AC)"},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusedCharacterName(QString(QChar(c.character))), c.name);
}

}  // namespace
