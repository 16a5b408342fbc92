// National letters in the report and display editors: each document's texts are bytes in
// the code page of its own character set (0: 852, 1: 866), shown and typed through it; a
// letter the page lacks is refused by name and nothing is stored; bytes that no edit
// touches keep their values. The bytes below are from the code page tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

#include "foundation/file_io.h"
#include "report/report_image.h"
#include "support/catalogue_lookup.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "tests/report/report_fixtures.h"
#include "tests/report/report_gui_support.h"
#include "widgets/char_set_text.h"

namespace {

const QString kZheYoEl = QString::fromUtf8("\u0416\u0451\u041B");  // 866: 86 F1 8B
const std::string kZheYoEl866 = "\x86\xF1\x8B";

// The item dialog of report or display as Enter opens it on the focused entry.
QString ItemDialogId(bool display) { return display ? QStringLiteral("2007") : QStringLiteral("174"); }

class Letters : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureLiterals();
    QApplication::clipboard()->clear();
  }
  // The one entry of a document, given the focus.
  ReportItem* AddFocused(ReportWindow& w, const std::string& text) {
    ReportItem* item = w.doc->NewTextItem(0, 0, text).release();
    w.doc->AddItem(item);
    w.view->PlaceItem(item, true);
    return item;
  }
  // Types `text` into the entry's text field with Enter's dialog and presses OK; whether
  // the dialog closed.
  bool TypeText(ReportWindow& w, bool display, const QString& text) {
    bool closed = false;
    WhenModal(ItemDialogId(display), [&](QDialog& d) {
      TypeInto(Control<QLineEdit>(d, 104), text);
      ClickButton(d, "OK");
      closed = !d.isVisible();
      if (!closed) {
        EXPECT_EQ(d.focusWidget(), Control<QLineEdit>(d, 104));
        QTest::keyClick(&d, Qt::Key_Escape);
      }
    });
    QTest::keyClick(w.view, Qt::Key_Return);
    return closed;
  }

  ScriptedMessages messages;
};

// A new report or display of one user text at (0,0) in a character set (1 unless given),
// as stored.
std::vector<uint8_t> OneTextFile(bool display, const std::string& title, const std::string& text, int char_set = 1) {
  if (display)
    return kDisplayHeader + I32(21) + I32(8) + I32(1) + I32(char_set) + I32(1) + Text(title, 43) + Bytes({1, 0}) +
           Bytes({0xFF, 0xFF, 0, 0, 11, 0}) + Text("DisplayItem", 11) + TextEntry(0, 0, text) + I32(0) + I32(3);
  return kReportHeader + I32(80) + I32(60) + I32(1) + I32(char_set) + I32(1) + Text(title, 43) + Bytes({1, 0}) +
         Bytes({0xFF, 0xFF, 0, 0, 10, 0}) + Text("ReportItem", 10) + TextEntry(0, 0, text);
}

TEST_F(Letters, TypedTextIsWrittenInTheDocumentsPageOrRefusedByName) {
  struct Case {
    bool display;
    int char_set;
    const char16_t* typed;
    const char* stored;       // nullptr: refused
    const char16_t* refused;  // the letter the message names
  };
  const Case cases[] = {
      {false, 1, u"\u0416\u0451\u00E4\u041B", nullptr, u"\u00E4"},  // 866 has no a-umlaut
      {false, 1, u"\u0416\u0451\u041B", "\x86\xF1\x8B", nullptr},
      {false, 0, u"\u00E4\u010D", "\x84\x9F", nullptr},             // 852: a-umlaut, c-caron
      {false, 0, u"A\u0416", nullptr, u"\u0416"},                    // 852 has no Zhe
      {true, 1, u"\u0416\u0451\u00E4\u041B", nullptr, u"\u00E4"},
      {true, 1, u"\u0416\u0451\u041B", "\x86\xF1\x8B", nullptr},
      {true, 0, u"\u00E4\u010D", "\x84\x9F", nullptr},
      {true, 0, u"A\u0416", nullptr, u"\u0416"},
      {false, 0, u"a\u00ACb", "a\xAA" "b", nullptr},                 // 852's not sign
      {true, 0, u"a\u00ACb", "a\xAA" "b", nullptr},
      {false, 1, u"a\u00ACb", nullptr, u"\u00AC"},
      {false, 0, u"Z\u030Clu\u0165", "\xA6lu\x9C", nullptr},         // Z and a combining caron
      {true, 1, u"\u0418\u0306\u0415\u0308", "\x89\xF0", nullptr},   // И and a breve, Е and a diaeresis
      {false, 1, u"Z\u030C", nullptr, u"\u017D"},                    // named as composed
      {false, 0, u"Zlu\u200Bt", nullptr, u"\u200B"},                 // zero width space
      {true, 1, u"\u0416\u2060\u041B", nullptr, u"\u2060"},          // word joiner
      {true, 0, u"a\uFE0F", nullptr, u"\uFE0F"},                     // variation selector
      {false, 1, u"a\u00ADb", nullptr, u"\u00AD"},                   // soft hyphen: not in 866
  };
  for (const Case& c : cases) {
    const QString typed = QString::fromUtf16(c.typed);
    SCOPED_TRACE((c.display ? "display, set " : "report, set ") + std::to_string(c.char_set) + ": " +
                 typed.toStdString());
    messages.Clear();
    ReportWindow w(c.display);
    ASSERT_NE(w.Open(), nullptr);
    w.doc->m_nCharSet = c.char_set;
    ReportItem* item = AddFocused(w, "x");
    w.doc->SetModifiedFlag(false);
    const bool closed = TypeText(w, c.display, typed);
    if (c.stored == nullptr) {
      EXPECT_FALSE(closed);
      EXPECT_EQ(messages.texts(),
                std::vector<std::string>{CharSetRefusalMessage(c.char_set, QString::fromUtf16(c.refused))});
      EXPECT_EQ(item->m_strText, "x");
      EXPECT_FALSE(w.doc->IsModified());
      continue;
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(item->m_strText, c.stored);
    EXPECT_EQ(w.view->ShownText(item->m_strText), typed.normalized(QString::NormalizationForm_C));
  }
}

// A refused letter also holds a change of the item's type: the text stays to be mended.
TEST_F(Letters, ARefusedLetterHoldsTheTypeChange) {
  ReportWindow w;
  ASSERT_NE(w.Open(), nullptr);
  ReportItem* item = AddFocused(w, "x");
  WhenModal("174", [&](QDialog& d) {
    TypeInto(Control<QLineEdit>(d, 104), QString::fromUtf8("\u0416"));
    QComboBox* type = Control<QComboBox>(d, 105);
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Up);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{CharSetRefusalMessage(0, QString::fromUtf8("\u0416"))});
    EXPECT_EQ(type->currentIndex(), kItemUserText);
    EXPECT_EQ(d.focusWidget(), Control<QLineEdit>(d, 104));
    EXPECT_EQ(Control<QLineEdit>(d, 104)->text(), QString::fromUtf8("\u0416"));
    TypeInto(Control<QLineEdit>(d, 104), QString::fromUtf8("\u00E4"));
    ClickButton(d, "OK");
  });
  QTest::keyClick(w.view, Qt::Key_Return);
  EXPECT_EQ(item->m_strText, "\x84");
  EXPECT_EQ(item->m_nType, kItemUserText);
}

TEST_F(Letters, CyrillicTextReachesTheFileAndTheImageAsItsBytes) {
  for (bool display : {false, true}) {
    SCOPED_TRACE(display ? "display" : "report");
    ReportWindow w(display);
    ASSERT_NE(w.Open(), nullptr);
    w.doc->m_nCharSet = 1;
    AddFocused(w, "x");
    ASSERT_TRUE(TypeText(w, display, kZheYoEl));
    EXPECT_EQ(w.doc->SaveToBytes(), OneTextFile(display, display ? "New Display" : "New Report", kZheYoEl866));

    std::vector<uint8_t> image;
    std::string error;
    if (display) {
      ASSERT_TRUE(BuildDisplayImage(*static_cast<CDisplay*>(w.doc), &image, &error)) << error;
      EXPECT_EQ(image, Sealed(Bytes({0, 1, 0, 0, 0, 8, 21}) + Zeros(43) + TextRecord({0, 8, 0, 0, 1, 3}, 0) +
                              Zeros(50) + Bytes({0x86, 0xF1, 0x8B, 0, 0})));
    } else {
      ASSERT_TRUE(BuildReportImage(*w.doc, &image, &error)) << error;
      EXPECT_EQ(image, Sealed(Bytes({0, 1, 0, 0, 0, 60, 80}) + Zeros(43) + TextRecord({0, 1, 0, 1, 0, 3}, 0) +
                              TextRecord({0, 1, 0, 80, 0, 3}, 1) + Zeros(50) +
                              Bytes({0x86, 0xF1, 0x8B, 0, 0x0C, 0, 0})));
    }
  }
}

// Texts typed in decomposed form reach the ".RPT" and ".DPT" as the bytes of their
// composed letters, the not sign among them, in either page.
TEST_F(Letters, ComposedLettersReachTheFileAsTheirBytes) {
  struct Case {
    int char_set;
    const char16_t* typed;
    std::vector<uint8_t> stored;
  } cases[] = {
      {0, u"Z\u030C\u00AC\u0165", Bytes({0xA6, 0xAA, 0x9C})},       // Ž ¬ ť
      {1, u"\u0418\u0306\u0451\u00A0", Bytes({0x89, 0xF1, 0xFF})},  // Й ё and a no-break space
  };
  for (bool display : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE((display ? "display, set " : "report, set ") + std::to_string(c.char_set));
      ReportWindow w(display);
      ASSERT_NE(w.Open(), nullptr);
      w.doc->m_nCharSet = c.char_set;
      AddFocused(w, "x");
      ASSERT_TRUE(TypeText(w, display, QString::fromUtf16(c.typed)));
      EXPECT_TRUE(messages.texts().empty());
      TempDir dir;
      const std::string path = dir.File(display ? "bay.DPT" : "bay.RPT");
      std::string error;
      ASSERT_TRUE(w.doc->OnSaveDocument(path, &error)) << error;
      std::vector<uint8_t> saved;
      ASSERT_TRUE(ReadWholeFile(path, &saved, &error)) << error;
      const std::string text(c.stored.begin(), c.stored.end());
      EXPECT_EQ(saved, OneTextFile(display, display ? "New Display" : "New Report", text, c.char_set));
    }
  }
}

// The title field of a report's and a display's options takes as many letters as the file
// keeps, 42: typed 50, the 42 stored are all that the field ever showed.
TEST_F(Letters, TitleTakesTheFortyTwoCharactersTheFileKeeps) {
  for (bool display : {false, true}) {
    SCOPED_TRACE(display ? "display" : "report");
    ReportWindow w(display);
    ASSERT_NE(w.Open(), nullptr);
    w.doc->m_nCharSet = 0;
    const int title_id = display ? 1031 : 110;
    WhenModal(display ? QStringLiteral("172") : QStringLiteral("154"), [&](QDialog& d) {
      TypeInto(Control<QLineEdit>(d, title_id), QString(50, QChar(0x017E)));  // ž
      EXPECT_EQ(Control<QLineEdit>(d, title_id)->text(), QString(42, QChar(0x017E)));
      ClickButton(d, "OK");
    });
    w.Command(report_cmd::kOptions);
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(w.doc->m_strTitle, std::string(42, '\xA7'));
  }
}

// Text pasted from another program is written in the page as it stands: control bytes keep
// their values, and a character with no byte is refused by name, not left out.
TEST_F(Letters, PastedTextKeepsItsControlsAndLeavesNothingOut) {
  struct Case {
    int char_set;
    const char16_t* pasted;
    const char* stored;       // nullptr: refused
    const char16_t* refused;  // the character the message names
  } cases[] = {
      {0, u"a\x1A" u"b\x1C\x7F", "a\x1A" "b\x1C\x7F", nullptr},
      {1, u"\x1A\x1C\x7F", "\x1A\x1C\x7F", nullptr},
      {0, u"Z\u030C\u00AC", "\xA6\xAA", nullptr},
      {1, u"\u0416\u200B", nullptr, u"\u200B"},
      {0, u"ab\uFEFFc", nullptr, u"\uFEFF"},
      // Cut to the entry's 23 characters after composing: the last letter keeps its caron.
      {0, u"aaaaaaaaaaaaaaaaaaaaaZ\u030Cxyz", "aaaaaaaaaaaaaaaaaaaaa\xA6x", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.char_set) + ": " + QStringView(c.pasted).toString().toStdString());
    messages.Clear();
    ReportWindow w;
    ASSERT_NE(w.Open(), nullptr);
    w.doc->m_nCharSet = c.char_set;
    w.view->setFocus();
    QApplication::clipboard()->setText(QStringView(c.pasted).toString());
    QTest::keyClick(w.view, Qt::Key_V, Qt::ControlModifier);
    if (c.stored == nullptr) {
      EXPECT_TRUE(w.doc->Items().empty());
      EXPECT_EQ(messages.texts(),
                std::vector<std::string>{CharSetRefusalMessage(c.char_set, QStringView(c.refused).toString())});
      continue;
    }
    ASSERT_EQ(w.doc->Items().size(), 1u);
    EXPECT_EQ(w.doc->Items()[0]->m_strText, c.stored);
    EXPECT_TRUE(messages.texts().empty());
  }
}

// A file made elsewhere in set 1 (title "Отчёт", text "ЖёЛ") shows its letters, survives
// dialogs left alone byte for byte, and keeps its bytes when its set changes.
TEST_F(Letters, ForeignCyrillicFilesShowTheirLettersAndKeepTheirBytes) {
  const std::string title866 = "\x8E\xE2\xE7\xF1\xE2";
  const QString title = QString::fromUtf8("\u041E\u0442\u0447\u0451\u0442");
  for (bool display : {false, true}) {
    SCOPED_TRACE(display ? "display" : "report");
    messages.Clear();
    TempDir dir;
    const std::vector<uint8_t> file = OneTextFile(display, title866, kZheYoEl866);
    const std::string path = dir.File(display ? "bay.DPT" : "bay.RPT");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, file, &error)) << error;
    ReportWindow w(display);
    ASSERT_NE(w.Open(path), nullptr);
    ASSERT_EQ(w.doc->Items().size(), 1u);
    ReportItem* item = w.doc->Items()[0];
    EXPECT_EQ(w.view->ShownText(item->m_strText), kZheYoEl);
    w.view->PlaceItem(item, true);

    // The item dialog and the options show the letters; OK without a change stores nothing new.
    bool shown = false;
    WhenModal(ItemDialogId(display), [&](QDialog& d) {
      EXPECT_EQ(Control<QLineEdit>(d, 104)->text(), kZheYoEl);
      shown = true;
      ClickButton(d, "OK");
    });
    QTest::keyClick(w.view, Qt::Key_Return);
    ASSERT_TRUE(shown);
    const int title_id = display ? 1031 : 110;
    const QString options_id = display ? QStringLiteral("172") : QStringLiteral("154");
    WhenModal(options_id, [&](QDialog& d) {
      EXPECT_EQ(Control<QLineEdit>(d, title_id)->text(), title);
      ClickButton(d, "OK");
    });
    w.Command(report_cmd::kOptions);
    const std::string again = dir.File("again");
    ASSERT_TRUE(w.doc->OnSaveDocument(again, &error)) << error;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(ReadWholeFile(again, &saved, &error)) << error;
    EXPECT_EQ(saved, file);

    // Back to the Latin set: the bytes stay and show as that page's letters; a letter
    // typed into the title now is refused there.
    WhenModal(options_id, [&](QDialog& d) {
      QComboBox* set = Control<QComboBox>(d, display ? 1032 : 113);
      set->setFocus();
      QTest::keyClick(set, Qt::Key_Up);
      TypeInto(Control<QLineEdit>(d, title_id), QString::fromUtf8("\u0416"));
      ClickButton(d, "OK");
      EXPECT_EQ(messages.texts(), std::vector<std::string>{CharSetRefusalMessage(0, QString::fromUtf8("\u0416"))});
      EXPECT_EQ(d.focusWidget(), Control<QLineEdit>(d, title_id));
      TypeInto(Control<QLineEdit>(d, title_id), title);  // as it stood
      ClickButton(d, "OK");
    });
    w.Command(report_cmd::kOptions);
    EXPECT_EQ(w.doc->m_nCharSet, 0);
    EXPECT_EQ(w.doc->m_strTitle, title866);
    EXPECT_EQ(item->m_strText, kZheYoEl866);
    EXPECT_EQ(w.view->ShownText(item->m_strText), QString::fromUtf8("\u0107\u02DD\u0151"));  // 852
  }
}

TEST_F(Letters, ClipboardCarriesTheLettersNotTheBytes) {
  ReportWindow w;
  ASSERT_NE(w.Open(), nullptr);
  w.doc->m_nCharSet = 1;
  ReportItem* item = AddFocused(w, "\xFD");  // 866: the currency sign
  item->m_nLine = 5;                          // the top-left cell stays free for pastes
  w.doc->AddItem(item);
  // Pastes at the top-left cell; the pasted entry, which has the focus, is then deleted.
  auto paste = [&] {
    QTest::keyClick(w.view, Qt::Key_V, Qt::ControlModifier);
    if (w.doc->Items().size() < 2) return std::string("(nothing)");
    const std::string text = w.doc->Items()[0]->m_strText;
    QTest::keyClick(w.view, Qt::Key_Period, Qt::AltModifier);
    return text;
  };

  // A letter both pages hold changes its byte on the way: the currency sign is CF in 852.
  QTest::keyClick(w.view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(paste(), "\xFD");
  w.doc->m_nCharSet = 0;
  EXPECT_EQ(paste(), "\xCF");
  // Zhe has no place in the Latin page: nothing is pasted there.
  w.doc->m_nCharSet = 1;
  item->m_strText = kZheYoEl866;
  w.view->PlaceItem(item, true);
  QTest::keyClick(w.view, Qt::Key_C, Qt::ControlModifier);
  w.doc->m_nCharSet = 0;
  EXPECT_EQ(paste(), "(nothing)");
  EXPECT_EQ(messages.texts(), std::vector<std::string>{CharSetRefusalMessage(0, QString::fromUtf8("\u0416"))});
  w.doc->m_nCharSet = 1;
  EXPECT_EQ(paste(), kZheYoEl866);

  // Plain text from other programs is written in the page, or refused.
  messages.Clear();
  QApplication::clipboard()->setText(kZheYoEl);
  EXPECT_EQ(paste(), kZheYoEl866);
  w.doc->m_nCharSet = 0;
  EXPECT_EQ(paste(), "(nothing)");
  EXPECT_EQ(messages.texts(), std::vector<std::string>{CharSetRefusalMessage(0, QString::fromUtf8("\u0416"))});
  QApplication::clipboard()->setText(QString::fromUtf8("\u00E4\u010D"));
  EXPECT_EQ(paste(), "\x84\x9F");
  EXPECT_EQ(w.doc->Items().size(), 1u);
}

}  // namespace
