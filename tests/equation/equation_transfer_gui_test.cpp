// An equation set sent to the controller and read from it over FTP: the image dumped,
// a read that fills a new set, and a set written by hand through save, dump and read.
#include <gtest/gtest.h>

#include <QStatusBar>

#include "equation/equation_compiler.h"
#include "equation_view_fixture.h"
#include "foundation/commands.h"
#include "foundation/crc32.h"
#include "foundation/file_io.h"
#include "support/ftp_server.h"
#include "support/scripted_transfer_host.h"
#include "support/temp_dir.h"

namespace {

// Adds an FTP server to the equation window fixture; each test stores or fetches
// CONFIG/EQUATION.CFG on it, and a ScriptedTransferHost made with the server's password lets the
// menu commands reach it.
class EquationTransfer : public EquationView {
 protected:
  void SetUp() override {
    EquationView::SetUp();
    // A server that failed to start stops the test here with its error, instead of every later
    // transfer wait failing.
    ASSERT_TRUE(ftp.Running()) << ftp.Error();
  }
  FtpServer ftp;
};

TEST_F(EquationTransfer, DumpSendsTheImage) {
  ScriptedTransferHost host(ftp.password());
  // With no lines at all the dump stops before any controller is asked for, so controller_asked
  // stays 0.
  Menu(cmd::kDumpAll);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"No Entries Defined. Nothing to download."});
  EXPECT_EQ(host.controller_asked, 0);

  AddComment(*w.doc, "only a comment");
  messages.Clear();
  Menu(cmd::kDumpAll);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"All lines contain comments. Nothing to download."});
  // Counted over both dumps so far: the comment-only set gets as far as asking the access code
  // once before it is refused.
  EXPECT_EQ(host.access_code_asked, 1);

  AddLine(*w.doc, kTypeTempFloat, 1, "USERFLOAT1 * 2.5");
  AddLine(*w.doc, kTypeUserBool, 3, "TEMPFLOAT1 > 100");
  messages.Clear();
  Menu(cmd::kDumpAll);
  // The dump finishes after Menu returns, so the message, the stored file and the status bar are
  // checked only once the wait succeeds.
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Equation set transfer to Corrant.net complete."});
  // What reaches the server must be byte for byte the image BuildEquationImage makes of the same
  // document.
  EXPECT_EQ(ftp.Get("CONFIG/EQUATION.CFG"), BuildEquationImage(*w.doc).image);
  EXPECT_EQ(w.frame->statusBar()->currentMessage(), "equation file transfer status: Finished");
}

TEST_F(EquationTransfer, ReadFillsANewSet) {
  CEquationDoc sent;
  AddLine(sent, kTypeTempFloat, 1, "USERFLOAT1 * 2.5");
  AddLine(sent, kTypeUserBool, 3, "TEMPFLOAT1 > 100");
  // The image on the server is built from two typed lines, so a correct read must list those same
  // two rows.
  ftp.Put("CONFIG/EQUATION.CFG", BuildEquationImage(sent).image);
  ScriptedTransferHost host(ftp.password());
  const std::size_t before = windows.doc_template_.Documents().size();
  Menu(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_TRUE(messages.texts().empty());
  // A read opens exactly one new document; it is marked modified and has no path name, as the last
  // two checks require.
  ASSERT_EQ(windows.doc_template_.Documents().size(), before + 1);
  EquationWindows::Window read = EquationWindows::WindowOf(windows.doc_template_.Documents().back());
  EXPECT_EQ(Rows(read), (std::vector<std::string>{"TEMPFLOAT1 = USERFLOAT1 * 2.5", "USERBOOL3 = TEMPFLOAT1 > 100"}));
  EXPECT_TRUE(read.doc->IsModified());
  EXPECT_TRUE(read.doc->GetPathName().empty());
}

// A set whose first line holds IF in all four operator slots, read from the controller and
// dumped back at once: the list shows the lines as written, and the same bytes go out.
TEST_F(EquationTransfer, ReadThenDumpSendsWhatWasRead) {
  const std::vector<uint8_t> image = FourSlotIfImage();
  ftp.Put("CONFIG/EQUATION.CFG", image);
  ScriptedTransferHost host(ftp.password());
  Menu(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EquationWindows::Window read = EquationWindows::WindowOf(windows.doc_template_.Documents().back());
  // The read must land in a new document, not in the fixture's window.
  ASSERT_NE(read.doc, w.doc);
  EXPECT_EQ(Rows(read), (std::vector<std::string>{"TEMPBOOL1 = 5 IF NOT USERBOOL1 AND USERBOOL2 OR USERBOOL3",
                                                  "USERBOOL2 = TEMPBOOL1"}));
  // Emptying the server's file means the final comparison can only pass on what this dump wrote.
  ftp.Put("CONFIG/EQUATION.CFG", {});
  // The dump is taken from the read set's frame, so it sends the read lines rather than the empty
  // fixture set.
  Menu(cmd::kDumpAll, read);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Equation set transfer to Corrant.net complete."});
  EXPECT_EQ(ftp.Get("CONFIG/EQUATION.CFG"), image);
}

TEST_F(EquationTransfer, FailedReadsCloseTheNewSet) {
  ScriptedTransferHost host(ftp.password());
  const std::size_t before = windows.doc_template_.Documents().size();
  // Nothing on the controller.
  Menu(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(messages.shown().back().caption, "Error retrieving equation set");
  // Deferred deletions are delivered before the document count is compared with the count taken at
  // the start.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.doc_template_.Documents().size(), before);

  // An image with a wrong CRC.
  CEquationDoc one;
  AddLine(one, kTypeUserFloat, 1, "2");
  std::vector<uint8_t> image = BuildEquationImage(one).image;
  // Flipping every bit of the last byte spoils the big-endian CRC that ends the image, while the
  // layout stays sound.
  image.back() ^= 0xFF;
  ftp.Put("CONFIG/EQUATION.CFG", image);
  messages.Clear();
  Menu(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"CRC of returned equation set does not match expected value."});
  EXPECT_EQ(windows.doc_template_.Documents().size(), before);

  // A sound CRC over a damaged layout: an operand code no record uses.
  image.back() ^= 0xFF;
  image[35] = 7;
  // The CRC is taken over everything but the last 4 bytes and written most significant byte first
  // (shifts 24, 16, 8, 0), so only the layout check can reject this image.
  const uint32_t crc = Crc32(image.data(), image.size() - 4);
  for (int i = 0; i < 4; ++i) image[image.size() - 4 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  ftp.Put("CONFIG/EQUATION.CFG", image);
  messages.Clear();
  Menu(cmd::kReadAll);
  ASSERT_TRUE(WaitForDesignerTransfers());
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text,
            "The equation set read from Corrant.net is damaged (the layout of line 1 is wrong). Nothing was loaded.");
  EXPECT_EQ(messages.shown()[0].caption, "Error retrieving equation set");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.doc_template_.Documents().size(), before);

  // A serial link: the message, and the new set stays open and empty.
  host.choice.result = ControllerChoice::Result::kNotNetwork;
  messages.Clear();
  Menu(cmd::kReadAll);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Either an Ethernet or a SLIP connection is required for this function"});
  ASSERT_EQ(windows.doc_template_.Documents().size(), before + 1);
  EXPECT_TRUE(static_cast<CEquationDoc*>(windows.doc_template_.Documents().back())->m_lines.empty());
}

// A set written outside the program: opened and saved it keeps its bytes, dumped it sends
// the image worked out below, and read back and dumped again it sends that image again.
TEST_F(EquationTransfer, HandWrittenSetKeepsItsBytesThroughSaveDumpAndRead) {
  // Joins the byte vectors in order into one.
  auto cat = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // Pads with zeros, or cuts, to exactly `size` bytes, as the fixed-width text fields need.
  auto text = [](const std::string& t, std::size_t size) {
    std::vector<uint8_t> out(t.begin(), t.end());
    out.resize(size, 0);
    return out;
  };
  const std::vector<uint8_t> none(16, 0);  // an unused slot: value 0.0, kind 0, operator 0
  // TEMPBOOL1 = USERBOOL1; USERFLOAT1 = USERFLOAT2 * 3.14159265359; TEMPBOOL2 = USERBOOL1 IFF USERBOOL2
  const std::vector<uint8_t> file = cat({
      Bytes({0x68, 0x77, 0x00, 0x00, 0x8F, 0xC2, 0x75, 0x3E}),
      text("TOLVANE EquationSet(.EQT)", 43),
      text("Copyright Corrant Controls", 43),
      text("Shape", 43),
      Bytes({0, 0, 0, 0, 3, 0}),
      Bytes({0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00, 'C', 'E', 'q', 'u', 'a', 't', 'i', 'o', 'n'}),
      Bytes({0, 0, 0, 0, 1, 0}),
      Bytes({0, 0, 0, 0, 0, 0x10, 0x70, 0x40, 5, 0, 0, 0, 0, 0, 0, 0}),  // USERBOOL1 (257.0)
      none, none, none, none, Bytes({0, 0, 0, 0}),
      Bytes({0x01, 0x80, 3, 0, 0, 0, 1, 0}),
      Bytes({0, 0, 0, 0, 0, 0x10, 0x88, 0x40, 5, 0, 0, 0, 17, 0, 0, 0}),          // USERFLOAT2 (770.0) *
      Bytes({0xEA, 0x2E, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40, 3, 0, 0, 0, 0, 0, 0, 0}),  // 3.14159265359
      none, none, none, Bytes({0, 0, 0, 0}),
      Bytes({0x01, 0x80, 0, 0, 0, 0, 2, 0}),
      Bytes({0, 0, 0, 0, 0, 0x10, 0x70, 0x40, 5, 0, 0, 0, 7, 0, 0, 0}),  // USERBOOL1 IFF
      Bytes({0, 0, 0, 0, 0, 0x20, 0x70, 0x40, 5, 0, 0, 0, 0, 0, 0, 0}),  // USERBOOL2 (258.0)
      none, none, none, Bytes({0, 0, 0, 0}),
  });
  // One image record of 50 bytes: the sequence number twice as 16-bit big-endian values, a 1, 25
  // bytes of five operand codes and five 4-byte values, four operators each as 00 00 01 op, and
  // four zero bytes.
  auto record = [](int seq, std::vector<uint8_t> codes_values, std::vector<uint8_t> ops) {
    std::vector<uint8_t> r = Bytes({0, seq, 0, seq, 1});
    r.insert(r.end(), codes_values.begin(), codes_values.end());
    for (uint8_t op : ops) r.insert(r.end(), {0, 0, 1, op});
    r.insert(r.end(), 4, 0);
    return r;
  };
  // The header gives the image size 0x00F3 and line count 3; three records and the 50 zero bytes
  // follow, then a closing 13-byte block.
  std::vector<uint8_t> image = cat({
      text("EQUATIONS", 20),
      Bytes({1, 5, 0x00, 0xF3, 0x00, 0x03, 0x01, 0xF4, 0x00, 0x00}),
      record(1, Bytes({0xFD, 0, 0, 0, 0, 0x06, 0x1F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
             {0x0C, 0x00, 0x00, 0x00}),
      record(2, Bytes({0xFD, 0x14, 0xFD, 0, 0, 0x04, 0x1F, 0, 1, 0, 0, 0, 0, 0x04, 0x1F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
             {0x3F, 0x02, 0x00, 0x00}),
      record(3, Bytes({0xFD, 0xFD, 0, 0, 0, 0x06, 0x1F, 0, 0, 0x06, 0x1F, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
             {0x0C, 0x00, 0x00, 0x00}),
      std::vector<uint8_t>(50, 0),
      Bytes({0x00, 0x14, 0x00, 0x01, 0x40, 0x49, 0x0F, 0xDB, 0, 0, 0, 0, 0}),
  });
  // 0xF3 = 243 = 30 header bytes + 3 × 50 record bytes + 50 + 13; the size counts everything but
  // the CRC.
  ASSERT_EQ(image.size(), 0xF3u);
  const uint32_t crc = Crc32(image.data(), image.size());
  // The CRC over those 243 bytes is appended big-endian, making the image sent 247 bytes long.
  for (int shift = 24; shift >= 0; shift -= 8) image.push_back(static_cast<uint8_t>(crc >> shift));

  TempDir dir;
  const std::string path = dir.File("SHAPE.EQT");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, file, &error)) << error;
  EquationWindows::Window opened = windows.Open(path);
  ASSERT_NE(opened.view, nullptr);
  // The opened file's third line keeps its IFF operator, and the list adds the note that the
  // controller runs it as IF.
  EXPECT_EQ(Rows(opened), (std::vector<std::string>{"TEMPBOOL1 = USERBOOL1", "USERFLOAT1 = USERFLOAT2 * 3.1415927",
                                                    "TEMPBOOL2 = USERBOOL1 IFF USERBOOL2 (controller runs IFF as IF)"}));
  const std::string saved = dir.File("SAVED.EQT");
  ASSERT_TRUE(opened.doc->OnSaveDocument(saved, &error)) << error;
  std::vector<uint8_t> saved_bytes;
  ASSERT_TRUE(ReadWholeFile(saved, &saved_bytes, &error)) << error;
  // Saving the set opened from the hand-written file must reproduce that file byte for byte.
  EXPECT_EQ(saved_bytes, file);

  ScriptedTransferHost host(ftp.password());
  Menu(cmd::kDumpAll, opened);
  ASSERT_TRUE(WaitForDesignerTransfers());
  // The dump of the opened set must equal the image assembled by hand above.
  EXPECT_EQ(ftp.Get("CONFIG/EQUATION.CFG"), image);

  Menu(cmd::kReadAll, opened);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EquationWindows::Window read = EquationWindows::WindowOf(windows.doc_template_.Documents().back());
  ASSERT_NE(read.doc, opened.doc);
  // Read back, the third line shows <NOT USED> as its target, yet the next dump must still send
  // the same image.
  EXPECT_EQ(Rows(read), (std::vector<std::string>{"TEMPBOOL1 = USERBOOL1", "USERFLOAT1 = USERFLOAT2 * 3.1415927",
                                                  "<NOT USED> = USERBOOL1 IFF USERBOOL2 (controller runs IFF as IF)"}));
  ftp.Put("CONFIG/EQUATION.CFG", {});
  Menu(cmd::kDumpAll, read);
  ASSERT_TRUE(WaitForDesignerTransfers());
  EXPECT_EQ(ftp.Get("CONFIG/EQUATION.CFG"), image);
  // One completion message for each of the two dumps; the read between them adds none.
  EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Equation set transfer to Corrant.net complete.",
                                                        "Equation set transfer to Corrant.net complete."}));
}

}  // namespace
