// Equation sets through every path that carries them: typed lines to the file and back,
// to the controller's image, and the image read back and sent again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "equation/equation_text.h"
#include "equation_generator.h"
#include "equation_round_trip.h"
#include "equation_test_support.h"
#include "support/bytes.h"
#include "support/catalogue_lookup.h"
#include "support/scripted_messages.h"

namespace {

// The set as a user builds it: each line typed into the line editor, normalised and
// checked where it stands in the set. Empty, or why a legal line was refused.
std::string BuildDoc(const GenSet& set, CEquationDoc& doc) {
  doc.m_strName = set.name;
  doc.m_bDisableAll = set.disable_all ? 1 : 0;
  for (const GenLine& g : set.lines) {
    auto line = std::make_unique<CEquation>();
    line->m_nType = g.type;
    line->m_nNumber = static_cast<int16_t>(g.number);
    line->m_bDisabled = g.disabled ? 1 : 0;
    doc.m_lines.push_back(std::move(line));
  }
  for (std::size_t i = 0; i < set.lines.size(); ++i) {
    CEquation& line = *doc.m_lines[i];
    std::string text = ExpressionOf(set.lines[i]);
    NormaliseEquationText(line, text);
    const EquationCheck check = CheckEquationLine(line, text, doc.Finder());
    if (!check.valid) return "the check refuses line " + std::to_string(i + 1) + " \"" + text + "\": " + check.result;
    if (!line.IsComment()) line.m_strText = check.result;
  }
  return {};
}

std::vector<uint8_t> Saved(CEquationDoc& doc) {
  Archive ar;
  doc.Serialize(ar);
  return ar.Buffer();
}

bool Load(const std::vector<uint8_t>& file, CEquationDoc& doc) {
  try {
    Archive ar(file);
    doc.Serialize(ar);
    return true;
  } catch (const ArchiveException&) {
    return false;
  }
}

// Empty when the set survives every path, else what went wrong first.
std::string RoundTripFailure(const GenSet& set) {
  CEquationDoc doc;
  if (std::string refused = BuildDoc(set, doc); !refused.empty()) return refused;
  if (std::string failure = ListFailure(doc, "typed"); !failure.empty()) return failure;
  const EquationImageBuild sent = BuildEquationImage(doc);
  if (!sent.error.empty()) return "dump refused: " + sent.error;

  // File to file, and file to image.
  const std::vector<uint8_t> file = Saved(doc);
  CEquationDoc loaded;
  if (!Load(file, loaded)) return "the saved file does not load";
  if (Saved(loaded) != file) return "file saved again differs";
  for (std::size_t i = 0; i < doc.m_lines.size(); ++i) {
    CEquation a(*doc.m_lines[i]);
    const CEquation& b = *loaded.m_lines[i];
    // A comment is kept as its text alone; other lines without the list's text.
    if (a.IsComment()) {
      a.m_nNumber = b.m_nNumber;
      a.m_bDisabled = b.m_bDisabled;
    } else {
      a.m_strText = b.m_strText;
    }
    if (!(a == b)) return "line " + std::to_string(i + 1) + " loads otherwise";
  }
  if (std::string failure = ListFailure(loaded, "loaded"); !failure.empty()) return failure;
  if (BuildEquationImage(loaded).image != sent.image) return "the loaded file dumps other bytes";

  // Image to set to image, directly and through a file saved from the read.
  ScriptedMessages messages;
  if (std::string failure = ImageRoundTripFailure(sent.image); !failure.empty()) return failure;
  if (!messages.texts().empty()) return "reading the image says " + messages.texts().front();
  return {};
}

TEST(EquationRoundTrip, RandomLegalSetsKeepTheirBytes) {
  EnsureLiterals();
  constexpr uint32_t kSeed = 0x5EED0037;
  constexpr int kSets = 400;
  int failures = 0;
  for (int i = 0; i < kSets && failures < 3; ++i) {
    // A seed of its own for each set, so that one that fails can be run alone.
    SeededRandom rnd(kSeed + static_cast<uint32_t>(i));
    const GenSet set = EquationSetGenerator(rnd).Set();
    const std::string failure = RoundTripFailure(set);
    if (failure.empty()) continue;
    ++failures;
    const GenSet smallest =
        ShrinkWhileFailing(set, SmallerSets, [](const GenSet& s) { return !RoundTripFailure(s).empty(); });
    ADD_FAILURE() << "seed " << kSeed + static_cast<uint32_t>(i) << ": " << failure << "\nsmallest: "
                  << RoundTripFailure(smallest)
                  << "\nsmallest set:\n"
                  << DescribeGenSet(smallest);
  }
}

// Sets whose images were worked out by hand from the record layout: each is dumped as
// these bytes, read back as the lines it was typed as (the list accepts them), and dumped
// again as the same bytes.
TEST(EquationRoundTrip, HandWorkedImagesGoAndComeBack) {
  struct Line {
    int type;
    int number;
    const char* expression;
    const char* listed;
  };
  struct Case {
    const char* what;
    std::vector<Line> lines;
    std::vector<uint8_t> image;
  };
  // Header: "EQUATIONS" padded to 20, enabled, 5, size, line count, 01 F4 00 00.
  const std::string kZeroRecord(100, '0');
  const std::vector<Case> cases = {
      // All four operator slots in use: nothing is free for the IF form to be moved into.
      {"IF form in all four slots",
       {{kTypeTempBool, 1, "5 IF NOT USERBOOL1 AND USERBOOL2 OR USERBOOL3",
         "TEMPBOOL1 = 5 IF NOT USERBOOL1 AND USERBOOL2 OR USERBOOL3"},
        {kTypeUserBool, 2, "TEMPBOOL1", "USERBOOL2 = TEMPBOOL1"}},
       FourSlotIfImage()},
      // NOT after IF into a register: the value's copy gives way to the target, the value
      // stays in slot 1 (byte pool 0) behind the condition's first operand (byte pool 1).
      {"NOT after IF into a register",
       {{kTypeUserBool, 2, "5 IF NOT 6 OR USERBOOL1", "USERBOOL2 = 5 IF NOT 6 OR USERBOOL1"}},
       HexBytes(kEquationSignatureHex + "01 05 008d 0001 01f40000" +
                "0001 0001 01 | 19 19 fd fd 00 | 00000001 00000000 061f0000 061f0001 00000000 |"
                "0000010b 00000116 0000010c 00000102 | 00000000" +
                kZeroRecord + "0019 0002 05 06 | 00000000 00 | 44e53914")},
      // A unary operator after a comparison takes no operand slot; the IF form's value
      // follows the condition's operands, and the target follows the value.
      {"unary after a comparison",
       {{kTypeUserBool, 1, "USERFLOAT1 > NOT USERBOOL1", "USERBOOL1 = USERFLOAT1 > NOT USERBOOL1"},
        {kTypeUserFloat, 3, "5 IF USERFLOAT1 > ABS USERFLOAT2", "USERFLOAT3 = 5 IF USERFLOAT1 > ABS USERFLOAT2"}},
       HexBytes(kEquationSignatureHex + "01 05 00bf 0002 01f40000" +
                "0001 0001 01 | fd fd fd 00 00 | 041f0000 061f0000 061f0000 00000000 00000000 |"
                "0000012b 0000010b 00000102 00000100 | 00000000"
                "0002 0002 01 | fd fd 19 fd 00 | 041f0000 041f0001 00000000 041f0002 00000000 |"
                "0000012b 00000151 0000010c 00000102 | 00000000" +
                kZeroRecord + "0019 0002 05 00 | 00000000 00 | f06a1c64")},
      // A user alarm line led by a real of seven digits, which "%G" would cut to six: its
      // whole value names the alarm, here 1. 1.234567 as a single is 3F9E064B.
      {"alarm line led by a real of seven digits",
       {{kTypeUserAlarm, 0, "1.234567 >= USERFLOAT1 < 25", "Set User Alarm 1.234567 >= USERFLOAT1 < 25"}},
       HexBytes(kEquationSignatureHex + "01 05 0095 0001 01f40000" +
                "0001 0001 01 | 14 fd 19 fd 00 | 00000000 041f0000 00000000 061d0000 00000000 |"
                "0000012e 0000012c 00000102 00000100 | 00000000" +
                kZeroRecord + "0014 0001 3f9e064b | 0019 0002 19 00 | 00000000 00 | ad2d0f09")},
  };
  for (const Case& c : cases) {
    CEquationDoc doc;
    for (const Line& l : c.lines) EXPECT_EQ(AddLine(doc, l.type, l.number, l.expression).m_strText, l.listed) << c.what;
    const EquationImageBuild sent = BuildEquationImage(doc);
    ASSERT_EQ(sent.error, "") << c.what;
    EXPECT_EQ(sent.image, c.image) << c.what;

    ScriptedMessages messages;
    CEquationDoc read;
    ASSERT_TRUE(ProcessEquationImage(c.image, read)) << c.what;
    EXPECT_TRUE(messages.texts().empty()) << c.what;
    ASSERT_EQ(read.m_lines.size(), c.lines.size()) << c.what;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      CEquation copy(*read.m_lines[i]);
      EXPECT_EQ(CheckStoredEquationLine(copy, read.Finder()).result, c.lines[i].listed) << c.what;
    }
    EXPECT_EQ(BuildEquationImage(read).image, c.image) << c.what;
  }
}

}  // namespace
