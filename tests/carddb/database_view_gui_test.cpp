// The card list and its edit, HID and find dialogs, driven by keys and clicks.
#include <gtest/gtest.h>

#include <cstring>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "carddb/card_data_image.h"
#include "carddb/card_database.h"
#include "carddb/card_entry.h"
#include "carddb/database_edit_dlg.h"
#include "carddb/hid_format_dlg.h"
#include "foundation/commands.h"
#include "foundation/file_io.h"
#include "foundation/local_time.h"
#include "foundation/profile.h"
#include "support/bytes.h"
#include "support/pdf_pages.h"
#include "support/pdf_text.h"
#include "support/scoped_profile.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "tests/carddb/card_gui_support.h"
#include "widgets/char_set_text.h"
#include "widgets/context_help.h"
#include "widgets/find_dialog.h"
#include "widgets/print_commands.h"
#include "widgets/search_box.h"

namespace {

using Records = std::vector<std::string>;

class CardView : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(window.Open(), nullptr); }

  std::string Cell(int row, int column) { return window.view->CellText(row, column).toStdString(); }
  std::string Pane(int id) { return window.frame->Pane(id)->text().toStdString(); }
  void Press(int key) { QTest::keyClick(window.view, static_cast<Qt::Key>(key)); }
  // Opens the edit dialog of the focused row with Enter and types a card: key, PIN and
  // the fields, then OK with Enter.
  // Returns whether OK left the dialog open.
  bool EnterCard(const char* key, const char* pin, const QString& f1 = {}, const QString& f2 = {},
                 const QString& f3 = {}) {
    bool refused = false;
    OnNextDialog([&](QDialog& d) {
      TypeInFocused(d, key);
      Tab(d, 2);  // past the HID button to the PIN
      TypeInFocused(d, pin);
      for (const QString& f : {f1, f2, f3}) {
        Tab(d);
        TypeInFocused(d, "");
        TypeLetters(d, f);
      }
      QTest::keyClick(Focused(d), Qt::Key_Return);
      refused = d.isVisible();
      if (refused) d.reject();  // the test reads the message
    });
    Press(Qt::Key_Return);
    return refused;
  }
  void FocusRow(int row) {
    QTest::mouseClick(window.view->viewport(), Qt::LeftButton, {},
                      window.view->CellRect(row, 0).center());
  }

  ScriptedMessages messages;
  CardWindow window;
};

}  // namespace

TEST_F(CardView, NewDocumentAddsACardTypedIntoTheEditDialog) {
  CDatabaseView& view = *window.view;
  EXPECT_EQ(view.rowCount(), 1);
  EXPECT_EQ(view.FocusedRow(), 0);
  EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), "HID #");
  EXPECT_EQ(GetContextHelpId(&view), 500);
  EXPECT_EQ(Pane(ID_INDICATOR_POSITION), "0 cards");
  EXPECT_EQ(Pane(ID_INDICATOR_PORT), "0 bytes");

  int opened = 0;
  OnNextDialog(
      [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Edit Database Record");
        EXPECT_EQ(GetContextHelpId(&d), 510);
        auto& edit = static_cast<CDatabaseEditDlg&>(d);
        EXPECT_EQ(Focused(d), edit.KeyBox());
        EXPECT_EQ(edit.KeyBox()->text(), "");
        EXPECT_EQ(edit.PinBox()->text(), "0");
        QTest::keyClicks(Focused(d), "ab12");
        Tab(d, 2);
        EXPECT_EQ(Focused(d), edit.PinBox());
        TypeInFocused(d, "7");
        QTest::keyClick(Focused(d), Qt::Key_Return);
      },
      &opened);
  Press(Qt::Key_Return);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(window.doc->Records(), Records{"AB12,,,,0007"});
  EXPECT_TRUE(window.doc->IsModified());
  ASSERT_EQ(view.rowCount(), 2);
  EXPECT_EQ(Cell(0, 0), "AB12");
  EXPECT_EQ(Cell(0, 1), "0");
  EXPECT_EQ(Cell(0, 2), "0007");
  EXPECT_EQ(Cell(1, 0), "");
  EXPECT_TRUE(messages.texts().empty());
  EXPECT_EQ(view.FocusedRow(), 0);  // the added card
  EXPECT_EQ(Pane(ID_INDICATOR_POSITION), "Card 1 of 1");
  EXPECT_EQ(Pane(ID_INDICATOR_PORT), "13 bytes");
}

TEST_F(CardView, RowsShowTheFieldsAndTheHidCardNumber) {
  FocusRow(0);
  EnterCard("002070007", "42", "Depot 1", "Smith", "Day shift");
  FocusRow(1);
  EnterCard("  00fe", "9999");
  EXPECT_EQ(window.doc->Records(), (Records{"002070007,Depot 1,Smith,Day shift,0042", "00FE,,,,9999"}));
  EXPECT_EQ(Cell(0, 0), "002070007");
  EXPECT_EQ(Cell(0, 1), "7");
  EXPECT_EQ(Cell(0, 2), "0042");
  EXPECT_EQ(Cell(0, 3), "Depot 1");
  EXPECT_EQ(Cell(0, 4), "Smith");
  EXPECT_EQ(Cell(0, 5), "Day shift");
  EXPECT_EQ(Cell(1, 0), "00FE");  // leading blanks go, upper case

  // A double click edits the card under the pointer; the card moves to its place.
  OnNextDialog([](QDialog& d) {
    auto& edit = static_cast<CDatabaseEditDlg&>(d);
    EXPECT_EQ(edit.KeyBox()->text(), "002070007");
    EXPECT_EQ(edit.PinBox()->text(), "42");
    EXPECT_EQ(edit.FieldBox(3)->text(), "Day shift");
    TypeInFocused(d, "FFF");
    QTest::mouseClick(edit.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  QTest::mouseDClick(window.view->viewport(), Qt::LeftButton, {},
                     window.view->CellRect(0, 3).center());
  EXPECT_EQ(window.doc->Records(), (Records{"00FE,,,,9999", "FFF,Depot 1,Smith,Day shift,0042"}));
  EXPECT_EQ(window.doc->ByteTotal(), 13u + 33u);
}

TEST_F(CardView, EditDialogRefusals) {
  struct Case {
    const char* key;
    const char* pin;
    const char* field1;
    const char* message;
  } cases[] = {
      {"", "1", "", kEmptyKeyMessage},
      {"   ", "1", "", kEmptyKeyMessage},
      {"12G4", "1", "", kBadKeyMessage},
      {"1234", "10000", "", "Enter an integer between 0 and 9999."},
      {"1234", "", "", "Please enter an integer."},
      {"1234", "1", "Smith, J", kCommaInFieldMessage},
  };
  for (const Case& c : cases) {
    messages.Clear();
    EnterCard(c.key, c.pin, c.field1);
    EXPECT_EQ(messages.texts(), Records{c.message}) << c.key << " " << c.pin << " " << c.field1;
    EXPECT_EQ(window.doc->GetCount(), 0);
    EXPECT_FALSE(window.doc->IsModified());
  }
}

// The fields are bytes in the code page of the general options, in the document, the
// ".DDT" and the card image alike; the list, the dialog and the find show the letters.
TEST_F(CardView, NationalLettersAreTheBytesOfTheOptionsCodePage) {
  ScopedProfile profile;
  TempDir dir;
  struct Case {
    int char_set;
    const char16_t* letters;
    const char* record;
    std::vector<uint8_t> crc;  // of the record, its zero byte and the end marker
  } cases[] = {
      {0, u"\u017Dlu\u0165", "A1,\xA6lu\x9C,,,0007", Bytes({0x82, 0x7E, 0x58, 0x4B})},           // 852: Zluť
      {1, u"\u0418\u0432\u0430\u043D", "A1,\x88\xA2\xA0\xAD,,,0007", Bytes({0x8B, 0x4A, 0xB9, 0xFF})},  // 866: Ivan
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.char_set);
    profile.WriteInt("ParamView", "TextCharSet", c.char_set);
    const QString letters = QString::fromUtf16(c.letters);
    FocusRow(0);
    EXPECT_FALSE(EnterCard("a1", "7", letters));
    EXPECT_TRUE(messages.texts().empty());
    ASSERT_EQ(window.doc->Records(), Records{c.record});
    EXPECT_EQ(window.view->CellText(0, 3), letters);

    std::string error;
    ASSERT_TRUE(window.doc->OnSaveDocument(dir.File("cards.DDT"), &error)) << error;
    EXPECT_EQ(ReadTextFile(dir.File("cards.DDT")), std::string(c.record) + "\r\n");
    std::vector<uint8_t> image(c.record, c.record + std::strlen(c.record));
    image.insert(image.end(), {0, 0});
    image.insert(image.end(), c.crc.begin(), c.crc.end());
    EXPECT_EQ(BuildCardDataImage(*window.doc), image);

    // The dialog shows the letters; an edit that leaves them keeps their bytes.
    OnNextDialog([&](QDialog& d) {
      auto& edit = static_cast<CDatabaseEditDlg&>(d);
      EXPECT_EQ(edit.FieldBox(1)->text(), letters);
      edit.PinBox()->setFocus();
      TypeInFocused(d, "8");
      QTest::keyClick(Focused(d), Qt::Key_Return);
    });
    Press(Qt::Key_Return);
    std::string record = c.record;
    record.back() = '8';
    EXPECT_EQ(window.doc->Records(), Records{record});
    window.doc->DeleteCardRecord(0);
    window.doc->UpdateAllViews(nullptr);
  }

  // A letter that the page cannot hold is refused by name and page, and nothing is stored.
  struct Refusal {
    int char_set;
    const char16_t* letters;
    const char* named;
  } refusals[] = {{0, u"\u0418\u0432\u0430\u043D", "U+0418"}, {1, u"\u017Dlu\u0165", "U+017D"}};
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.char_set);
    profile.WriteInt("ParamView", "TextCharSet", r.char_set);
    messages.Clear();
    FocusRow(0);
    EXPECT_TRUE(EnterCard("B2", "1", {}, QString::fromUtf16(r.letters)));
    EXPECT_EQ(messages.texts(), Records{CharSetRefusalMessage(r.char_set, QString::fromUtf16(r.letters).left(1))});
    EXPECT_NE(messages.texts().at(0).find(r.named), std::string::npos);
    EXPECT_EQ(window.doc->GetCount(), 0);
  }

  // The list and the find show the cards through the page the options choose now.
  window.doc->InsertCardRecord("C3,\x88\xA2\xA0\xAD,,,0001");
  window.doc->UpdateAllViews(nullptr);
  EXPECT_EQ(window.view->CellText(0, 3), QString::fromUtf16(u"\u0418\u0432\u0430\u043D"));
  window.frame->RouteCommand(cmd::kEditFind);
  CFindDialog* find = window.view->FindDialog();
  ASSERT_NE(find, nullptr);
  FocusRow(1);
  messages.Clear();
  TypeLetters(*find->SearchBox()->lineEdit(), QString::fromUtf16(u"\u0432\u0430"));
  QTest::mouseClick(find->FindButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.view->FocusedRow(), 0);
  EXPECT_TRUE(messages.texts().empty());
}

// A field typed in decomposed form is composed into the page's letter; a character with no
// byte, an invisible one included, is refused by name and the ".DDT" holds no byte that was
// not typed.
TEST_F(CardView, TypedFieldsAreComposedAndNothingIsLeftOut) {
  ScopedProfile profile;
  TempDir dir;
  struct Case {
    int char_set;
    const char16_t* typed;
    const char* ddt;       // the ".DDT" after the card is added; nullptr: refused
    const char* named;     // in the refusal
  } cases[] = {
      {0, u"a\u00ACb", "A1,a\xAA" "b,,,0007\r\n", nullptr},                // 852's not sign
      {0, u"Z\u030Clu\u0165", "A1,\xA6lu\x9C,,,0007\r\n", nullptr},        // Z and a combining caron
      {1, u"\u0410\u043D\u0434\u0440\u0435\u0438\u0306", "A1,\x80\xAD\xA4\xE0\xA5\xA9,,,0007\r\n", nullptr},  // Андрей, й decomposed
      {0, u"Zlu\u200Bt", nullptr, "U+200B"},
      {1, u"\u0418\u0432\u0430\u043D\u200B", nullptr, "U+200B"},
      {0, u"Zlu\uFE0Ft", nullptr, "U+FE0F"},
      {1, u"\u0418\u00AD\u0432", nullptr, "U+00AD"},                      // 866 has no soft hyphen
      {1, u"Z\u030C", nullptr, "\"\xC5\xBD\" (U+017D)"},                   // Ž, not in 866
  };
  for (const Case& c : cases) {
    const QString typed = QString::fromUtf16(c.typed);
    SCOPED_TRACE(std::to_string(c.char_set) + ": " + typed.toStdString());
    profile.WriteInt("ParamView", "TextCharSet", c.char_set);
    messages.Clear();
    FocusRow(0);
    EXPECT_EQ(EnterCard("a1", "7", typed), c.ddt == nullptr);
    std::string error;
    ASSERT_TRUE(window.doc->OnSaveDocument(dir.File("cards.DDT"), &error)) << error;
    if (c.ddt == nullptr) {
      ASSERT_EQ(messages.texts().size(), 1u);
      EXPECT_NE(messages.texts()[0].find(std::string("The character ") + c.named + " cannot be written in code page"),
                std::string::npos)
          << messages.texts()[0];
      EXPECT_EQ(window.doc->GetCount(), 0);
      EXPECT_EQ(ReadTextFile(dir.File("cards.DDT")), "");
      continue;
    }
    EXPECT_TRUE(messages.texts().empty());
    ASSERT_EQ(window.doc->GetCount(), 1);
    EXPECT_EQ(ReadTextFile(dir.File("cards.DDT")), c.ddt);
    EXPECT_EQ(window.view->CellText(0, 3), typed.normalized(QString::NormalizationForm_C));
    window.doc->DeleteCardRecord(0);
    window.doc->UpdateAllViews(nullptr);
  }
}

// A card read from a ".DDT" with 852's not sign (0xAA) shows it, and an edit of another
// field writes it back as it was.
TEST_F(CardView, AStoredNotSignShowsAndSurvivesAnEdit) {
  ScopedProfile profile;
  profile.WriteInt("ParamView", "TextCharSet", 0);
  TempDir dir;
  const std::string path = dir.File("stored.DDT");
  const std::string record = "A1,a\xAA" "b,,,0007";
  std::string error;
  const std::string file = record + "\r\n";
  ASSERT_TRUE(WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()), &error))
      << error;
  CardWindow stored;
  ASSERT_NE(stored.Open(path), nullptr);
  ASSERT_EQ(stored.doc->Records(), Records{record});
  EXPECT_EQ(stored.view->CellText(0, 3), QString::fromUtf16(u"a\u00ACb"));
  bool shown = false;
  OnNextDialog([&](QDialog& d) {
    auto& edit = static_cast<CDatabaseEditDlg&>(d);
    shown = edit.FieldBox(1)->text() == QString::fromUtf16(u"a\u00ACb");
    edit.PinBox()->setFocus();
    TypeInFocused(d, "8");
    QTest::keyClick(Focused(d), Qt::Key_Return);
    if (d.isVisible()) d.reject();
  });
  QTest::mouseClick(stored.view->viewport(), Qt::LeftButton, {}, stored.view->CellRect(0, 0).center());
  QTest::keyClick(stored.view, Qt::Key_Return);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(messages.texts().empty());
  EXPECT_EQ(stored.doc->Records(), Records{"A1,a\xAA" "b,,,0008"});
  ASSERT_TRUE(stored.doc->OnSaveDocument(path, &error)) << error;
  EXPECT_EQ(ReadTextFile(path), "A1,a\xAA" "b,,,0008\r\n");
}

TEST_F(CardView, OneHundredTwentySevenCharactersAndNoMore) {
  // Key 7 + PIN 4 + fields 40, 40, 36: 127 characters are taken.
  const std::string f1(40, 'x'), f2(40, 'y'), f3(36, 'z');
  EnterCard("ABCDEF0", "1234", f1.c_str(), f2.c_str(), f3.c_str());
  EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
  ASSERT_EQ(window.doc->GetCount(), 1);
  EXPECT_EQ(window.doc->Record(0), "ABCDEF0," + f1 + "," + f2 + "," + f3 + ",1234");
  EXPECT_TRUE(messages.texts().empty());

  // One more character is refused, and the dialog stays open until cancelled.
  FocusRow(1);
  bool stayed_open = false;
  OnNextDialog([&](QDialog& d) {
    auto& edit = static_cast<CDatabaseEditDlg&>(d);
    TypeInFocused(d, "ABCDEF01");
    QTest::mouseClick(edit.PinBox(), Qt::LeftButton);
    TypeInFocused(d, "1234");
    for (int n = 1; n <= 3; ++n) {
      QTest::mouseClick(edit.FieldBox(n), Qt::LeftButton);
      TypeInFocused(d, n == 1 ? f1.c_str() : n == 2 ? f2.c_str() : f3.c_str());
    }
    QTest::keyClick(Focused(d), Qt::Key_Return);
    stayed_open = d.isVisible();
    QTest::keyClick(Focused(d), Qt::Key_Escape);
  });
  Press(Qt::Key_Return);
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(messages.texts(), Records{kRecordTooLongMessage});
  EXPECT_EQ(window.doc->GetCount(), 1);
}

TEST_F(CardView, FullStopDeletesTheFocusedCardAndBeepsOnTheNewCardRow) {
  for (const char* key : {"A1", "B2", "C3"}) {
    FocusRow(window.view->rowCount() - 1);
    EnterCard(key, "1");
  }
  ASSERT_EQ(window.doc->GetCount(), 3);
  window.doc->SetModifiedFlag(false);

  FocusRow(3);  // the new-card row: nothing happens
  Press(Qt::Key_Period);
  EXPECT_EQ(window.doc->GetCount(), 3);
  EXPECT_FALSE(window.doc->IsModified());
  window.frame->UpdateCommands();
  EXPECT_FALSE(window.frame->Action(cmd::kEditCut)->isEnabled());

  FocusRow(1);
  window.frame->UpdateCommands();
  EXPECT_EQ(Pane(ID_INDICATOR_POSITION), "Card 2 of 3");
  EXPECT_TRUE(window.frame->Action(cmd::kEditCut)->isEnabled());
  Press(Qt::Key_Period);
  EXPECT_EQ(window.doc->Records(), (Records{"A1,,,,0001", "C3,,,,0001"}));
  EXPECT_TRUE(window.doc->IsModified());
  EXPECT_EQ(window.view->FocusedRow(), 1);  // the card that followed
  EXPECT_EQ(Pane(ID_INDICATOR_POSITION), "Card 2 of 2");
  EXPECT_EQ(Pane(ID_INDICATOR_PORT), "22 bytes");
  // The menu command does the same; no confirmation is asked.
  window.frame->RouteCommand(cmd::kEditCut);
  EXPECT_EQ(window.doc->Records(), Records{"A1,,,,0001"});
  EXPECT_EQ(window.view->FocusedRow(), 1);
  EXPECT_TRUE(messages.texts().empty());
}

// After an edit the focus is on the card as it now stands, so End and Enter add a card
// rather than open the first one, where typing would replace it.
TEST_F(CardView, TheFocusFollowsTheEditedCardAndEndReachesTheNewCardRow) {
  for (const char* key : {"C3", "A1"}) {
    Press(Qt::Key_End);
    EnterCard(key, "1");
    // The added card, in its sorted place.
    EXPECT_EQ(Cell(window.view->FocusedRow(), 0), key);
  }
  Press(Qt::Key_End);
  EnterCard("B2", "2");
  ASSERT_EQ(window.doc->Records(), (Records{"A1,,,,0001", "B2,,,,0002", "C3,,,,0001"}));
  EXPECT_EQ(window.view->FocusedRow(), 1);

  // An edit that moves the card to the end keeps the focus on it.
  Press(Qt::Key_Home);
  EnterCard("D4", "4");
  ASSERT_EQ(window.doc->Records(), (Records{"B2,,,,0002", "C3,,,,0001", "D4,,,,0004"}));
  EXPECT_EQ(window.view->FocusedRow(), 2);

  // Another view's change keeps the focus on a row too.
  window.doc->InsertCardRecord("0,,,,0000");
  window.doc->UpdateAllViews(nullptr);
  EXPECT_GE(window.view->FocusedRow(), 0);
  Press(Qt::Key_End);
  EXPECT_EQ(window.view->FocusedRow(), 4);
  EnterCard("E5", "5");
  EXPECT_EQ(window.doc->GetCount(), 5);
  EXPECT_EQ(window.doc->Records().back(), "E5,,,,0005");
}

TEST_F(CardView, LimitsAreReportedAndChangeNothing) {
  for (int i = 0; i < 1000; ++i) window.doc->InsertCardRecord(std::to_string(1000 + i) + ",,,,0000");
  window.doc->UpdateAllViews(nullptr);
  FocusRow(1000);
  int opened = 0;
  OnNextDialog([](QDialog& d) { d.reject(); }, &opened);
  Press(Qt::Key_Return);
  QCoreApplication::processEvents();  // the timer finds no dialog
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(messages.texts(), Records{kTooManyCardsMessage});

  // 500 cards of 130 characters and one of 34: 65535 bytes. A card that grows by one
  // character is refused.
  messages.Clear();
  CardDatabase& db = *window.doc;
  db.RemoveAllCardRecords();
  const std::string field(118, 'a');
  for (int i = 0; i < 500; ++i) db.InsertCardRecord(std::to_string(1000 + i) + "," + field + ",,,0000");
  db.InsertCardRecord("FFFF," + std::string(22, 'b') + ",,,0000");
  ASSERT_EQ(db.ByteTotal(), kMaxCardDatabaseBytes);
  window.doc->UpdateAllViews(nullptr);
  const std::string before = db.Record(0);
  FocusRow(0);
  EnterCard("1000", "0", (field + "a").c_str());
  EXPECT_EQ(db.Record(0), before);
}

TEST_F(CardView, HidButtonComposesTheKey) {
  // The HID dialog opens on the default card data when the key is empty; its extended
  // code is worked out again from the parity.
  OnNextDialog([](QDialog& d) {
    auto& edit = static_cast<CDatabaseEditDlg&>(d);
    OnNextDialog([](QDialog& h) {
      auto& hid = static_cast<CHIDFormatDlg&>(h);
      EXPECT_EQ(h.windowTitle(), "HID Card Data Encoding");
      EXPECT_EQ(GetContextHelpId(&h), 520);
      EXPECT_EQ(hid.ExtendedBox()->text(), "3");
      EXPECT_FALSE(hid.ExtendedBox()->isEnabled());
      EXPECT_EQ(hid.FacilityBox()->text(), "7");
      EXPECT_EQ(hid.CardBox()->text(), "0");
      EXPECT_TRUE(h.findChild<QRadioButton*>("104")->isChecked());
      EXPECT_FALSE(h.findChild<QRadioButton*>("105")->isEnabled());
      EXPECT_EQ(Focused(h), hid.FacilityBox());
      TypeInFocused(h, "0");
      QTest::keyClick(Focused(h), Qt::Key_Tab);
      TypeInFocused(h, "4096");
      QTest::keyClick(Focused(h), Qt::Key_Return);
    });
    QTest::mouseClick(edit.HidButton(), Qt::LeftButton);
    EXPECT_EQ(edit.KeyBox()->text(), "003001000");
    QTest::keyClick(edit.KeyBox(), Qt::Key_Return);
  });
  Press(Qt::Key_Return);
  EXPECT_EQ(window.doc->Records(), Records{"003001000,,,,0000"});
  EXPECT_EQ(Cell(0, 1), "4096");
}

TEST_F(CardView, HidDialogRefusesACardNumberPast65535) {
  CDatabaseEditDlg edit;
  edit.m_strKey = "0020712345";
  edit.OnInitDialog();
  edit.show();
  OnNextDialog([this](QDialog& h) {
    auto& hid = static_cast<CHIDFormatDlg&>(h);
    EXPECT_EQ(hid.CardBox()->text(), "74565");  // 0x12345
    QTest::keyClick(Focused(h), Qt::Key_Return);
    EXPECT_TRUE(h.isVisible());
    EXPECT_EQ(messages.texts(), Records{"Enter an integer between 0 and 65535."});
    EXPECT_EQ(Focused(h), hid.CardBox());
    TypeInFocused(h, "65535");
    QTest::keyClick(Focused(h), Qt::Key_Return);
  });
  QTest::mouseClick(edit.HidButton(), Qt::LeftButton);
  EXPECT_EQ(edit.KeyBox()->text(), "00307FFFF");  // 3 + 4 set bits
}

TEST_F(CardView, FindWalksTheCardsInEitherDirection) {
  for (const char* r : {"A1,North,,,0001", "B2,South,,,0002", "C3,North,,,0003"}) window.doc->InsertCardRecord(r);
  window.doc->UpdateAllViews(nullptr);
  window.frame->RouteCommand(cmd::kEditFind);
  CFindDialog* find = window.view->FindDialog();
  ASSERT_NE(find, nullptr);
  ASSERT_TRUE(find->isVisible());
  QTest::keyClicks(find->SearchBox()->lineEdit(), "North");

  // From the start backward begins at the last card.
  QTest::mouseClick(find->BackwardRadio(), Qt::LeftButton);
  QTest::mouseClick(find->FindButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.view->FocusedRow(), 2);
  QTest::mouseClick(find->FindNextButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.view->FocusedRow(), 0);
  EXPECT_TRUE(messages.texts().empty());

  // Forward: the next match, then past the last card nothing more is found.
  QTest::mouseClick(find->findChildren<QRadioButton*>().front(), Qt::LeftButton);  // Forward
  QTest::mouseClick(find->FindNextButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.view->FocusedRow(), 2);
  QTest::mouseClick(find->FindNextButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(messages.texts(), Records{"Text Not Found"});
  EXPECT_EQ(window.view->FocusedRow(), 2);

  // The whole record is searched: the PIN with its comma.
  messages.Clear();
  QTest::keyClick(find->SearchBox()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(find->SearchBox()->lineEdit(), ",0002");
  QTest::mouseClick(find->FindButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.view->FocusedRow(), 1);
  EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CardView, PrintsTheCardsOnPages) {
  for (int i = 0; i < 60; ++i) window.doc->InsertCardRecord(std::to_string(1000 + i) + ",Depot,Smith,Day,0001");
  window.frame->UpdateCommands();
  for (int id : {cmd::kFilePrint, cmd::kFilePrintDirect, cmd::kFilePrintPreview})
    EXPECT_TRUE(window.frame->RouteUpdate(id).enabled) << id;

  TempDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setOutputFileName(QString::fromStdString(dir.File("cards.pdf")));
  QPainter painter;
  ASSERT_TRUE(painter.begin(&printer));
  window.view->OnPrint(painter, printer);
  ASSERT_TRUE(painter.end());
  // 52 cards on the first page below the heading, 8 on the second.
  EXPECT_EQ(PdfPageCount(dir.File("cards.pdf")), 2);
}

// A page range chosen in the print dialog: the pages in it alone, with no page left blank
// for those before it, and the heading only where page 1 is printed.
TEST_F(CardView, PrintsTheChosenPagesOnly) {
  // 52 cards on page 1, 56 on page 2, 12 on page 3.
  for (int i = 0; i < 120; ++i) window.doc->InsertCardRecord(std::to_string(1000 + i) + ",Depot,Smith,Day,0001");
  struct Case {
    int from, to;
    int pages;
    const char* first_card;  // at the top of the first page printed
  };
  const QString year = QStringLiteral(", %1 ").arg(LocalNow().tm_year + 1900);
  TempDir dir;
  for (const Case& c : {Case{1, 1, 1, "1000"}, Case{2, 3, 2, "1052"}, Case{3, 9, 1, "1108"}}) {
    const std::string pdf = dir.File("cards" + std::to_string(c.from) + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(c.from, c.to);
    ASSERT_TRUE(PrintWithBody(printer, [this](QPainter& painter, QPrinter& target) { window.view->OnPrint(painter, target); }));
    EXPECT_EQ(PdfPageCount(pdf), c.pages) << c.from;
    const QString first = PdfPageText(pdf, 1);
    EXPECT_EQ(first.contains(year), c.from == 1) << c.from << ": " << first.left(80).toStdString();
    const QStringList lines = first.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString top = lines.value(c.from == 1 ? 1 : 0).trimmed();
    EXPECT_TRUE(top.startsWith(QLatin1String(c.first_card))) << c.from << ": " << top.toStdString();
  }
}
