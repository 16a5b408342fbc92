/*
 * Tests the ConfigDocument record catalogue and the conversion of values between text and the
 * little-endian value image. The 406 records form one chain through m_pNext. m_pFolderHead points
 * at the first record of each folder slot. The twelve recipe slots (14 onward) share one folder
 * and differ by instance. The tests also cover security levels stored in the image, command
 * prefixes, NewDocument's reset and the connection check it triggers, and ReplyPayload.
 */
#include "config/config_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "config/reply_text.h"
#include "config_test_util.h"
#include "support/comma_locale.h"

namespace {

TEST(ConfigDocument, RecordsByFolder) {
  ConfigDocument doc;
  EXPECT_EQ(doc.m_nParamCount, 406);
  EXPECT_EQ(doc.RecordCount(), 406u);
  // 4+3+6+5+31+30+40+18+19+51+57+22 = 286 plain records plus 12 recipe slots of 10 each = 406.
  // Slots 0 and 13 are empty.
  const int counts[kFolderCount] = {0, 4, 3, 6, 5, 31, 30, 40, 18, 19, 51, 57, 22, 0,
                                    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  for (int slot = 0; slot < kFolderCount; ++slot) {
    const DBParam* head = doc.m_pFolderHead[slot];
    if (counts[slot] == 0) {
      EXPECT_EQ(head, nullptr) << slot;
      continue;
    }
    ASSERT_NE(head, nullptr) << slot;
    EXPECT_EQ(head->m_nCount, counts[slot]) << slot;
    // The slot's records follow its head in the chain, in code order.
    const DBParam* r = head;
    for (int i = 0; i < counts[slot]; ++i, r = r->m_pNext) {
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->m_nIndex, i);
      EXPECT_EQ(r->m_nCount, counts[slot]);
      // Recipe slots all report the first recipe folder and use the instance to tell the recipes
      // apart.
      EXPECT_EQ(r->m_nFolder, slot < kFirstRecipeFolder ? slot : kFirstRecipeFolder);
      EXPECT_EQ(r->m_nInstance, slot < kFirstRecipeFolder ? 0 : slot - kFirstRecipeFolder);
      if (i > 0) {
        EXPECT_LE(doc.Record(doc.RecordIndex(*r) - 1).m_nCode, r->m_nCode);
      }
    }
    // ... and the next slot with records starts right after them.
    int next = slot + 1;
    while (next < kFolderCount && counts[next] == 0) ++next;
    // After the loop, r is the record after the slot's last one. It must be the next non-empty
    // slot's head, or null after the final slot, so the chain has no gaps or extra records.
    EXPECT_EQ(r, next < kFolderCount ? doc.m_pFolderHead[next] : nullptr) << slot;
  }
  // The slot after the last folder is a null sentinel.
  EXPECT_EQ(doc.m_pFolderHead[kFolderCount], nullptr);
  EXPECT_EQ(doc.FirstRecord(), &doc.Record(0));

  EXPECT_STREQ(doc.m_pFolderHead[1]->m_pDef->long_name, "101 Pulse Output Function");
  EXPECT_STREQ(doc.m_pFolderHead[5]->m_pDef->long_name, "101 Date{O}");
  for (int slot = 14; slot < kFolderCount; ++slot)
    EXPECT_STREQ(doc.m_pFolderHead[slot]->m_pDef->long_name, "001 Recipe Used") << slot;
}

TEST(ConfigDocument, LevelAccessCodesHaveNoRecord) {
  ConfigDocument doc;
  EXPECT_EQ(FindRecord(doc, "161 Level 1 Access Code"), nullptr);
  EXPECT_EQ(FindRecord(doc, "162 Level 2 Access Code"), nullptr);
  EXPECT_EQ(FindRecord(doc, "163 Level 3 Access Code"), nullptr);
  EXPECT_NE(FindRecord(doc, "164 Level for Security Input"), nullptr);
  EXPECT_NE(FindRecord(doc, "165 Level for Diagnostics Dir."), nullptr);
}

TEST(ConfigDocument, ReadOnlyMarkAndInitialState) {
  ConfigDocument doc;
  EXPECT_EQ(FindRecord(doc, "101 Date{O}")->m_nFlags, DBParam::kFlagReadOnly);
  EXPECT_EQ(FindRecord(doc, "232 Start after Stop Delay")->m_nFlags, 0u);
  EXPECT_EQ(doc.ConnectionState, -1);
  EXPECT_EQ(doc.m_nSelectedFolder, -1);
  EXPECT_EQ(doc.m_fDeviceRevision, -1.0f);
  EXPECT_EQ(doc.m_nReserved, 0);
  for (uint8_t b : doc.m_Image) ASSERT_EQ(b, 0);
  for (std::size_t i = 0; i < doc.RecordCount(); ++i) ASSERT_EQ(doc.Record(i).m_bValid, 0);
}

TEST(ConfigDocument, CommandPrefixAndCategory) {
  ConfigDocument doc;
  struct Case {
    int slot;
    const char* prefix;
    int category;
  };
  const Case cases[] = {{1, "CF", 0}, {3, "CF", 0}, {4, "CF", 0}, {5, "SY", 1}, {7, "SY", 1},
                        {12, "SY", 1}, {14, "01", 5}, {16, "03", 5}, {25, "12", 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetCommandPrefix(*doc.m_pFolderHead[c.slot]), c.prefix) << c.slot;
    // Category 0 goes with CF, 1 with SY and 5 with the recipe prefixes.
    EXPECT_EQ(ConfigDocument::GetFolderCategory(*doc.m_pFolderHead[c.slot]), c.category) << c.slot;
  }
  // The instance number takes at least two digits, and a sign when negative.
  DBParam recipe = *doc.m_pFolderHead[14];
  // The recipe prefix is the instance plus one. 99 therefore grows to three digits, and -2 gives a
  // negative number.
  for (const auto& [instance, prefix] : {std::pair{8, "09"}, {98, "99"}, {99, "100"}, {-2, "-01"}}) {
    recipe.m_nInstance = instance;
    EXPECT_EQ(GetCommandPrefix(recipe), prefix) << instance;
  }
}

// A value as the image holds it, little-endian.
uint64_t Stored(const ConfigDocument& doc, const DBParam& r) {
  // Reads the type's size in bytes from the highest address down, shifting left, so that the 300
  // stored as 2C 01 becomes 0x012C.
  const std::size_t at = *r.ValueOffset();
  uint64_t v = 0;
  for (std::size_t i = DataTypeSize(r.m_pDef->type); i-- > 0;) v = (v << 8) | doc.m_Image[at + i];
  return v;
}

TEST(ConfigDocument, SetValueFromTextByType) {
  struct Case {
    const char* item;
    const char* text;
    uint64_t stored;
  };
  // Float bit patterns: 12.5f 0x41480000, 1.0f 0x3F800000, -0.5f 0xBF000000; 2.5 as a double 0x4004000000000000.
  const Case cases[] = {
      {"232 Start after Stop Delay", "300", 300},     // 16-bit
      {"232 Start after Stop Delay", "70000", 4464},  // low 16 bits
      {"232 Start after Stop Delay", "  +42xyz", 42},
      {"232 Start after Stop Delay", "", 0},
      {"232 Start after Stop Delay", "abc", 0},
      {"101 Pulse Output Function", "300", 44},       // 8-bit: low 8 bits
      {"101 Pulse Output Function", "-1", 255},
      {"101 Pulse Output Function", "", 0},
      {"721 IP Address", "-1", 0xFFFFFFFFu},           // 32-bit
      {"721 IP Address", "4294967295", 0xFFFFFFFFu},
      {"721 IP Address", "99999999999", 0xFFFFFFFFu},
      {"721 IP Address", "167772421", 0x0A000105u},
      {"721 IP Address", "", 0},
      {"102 Pulse Out 1 Pulses/Amount", "12,5", 0x41480000u},
      {"102 Pulse Out 1 Pulses/Amount", "12.5", 0x41480000u},
      {"102 Pulse Out 1 Pulses/Amount", "1,234,5", 0x3F800000u},
      {"102 Pulse Out 1 Pulses/Amount", " -0.5", 0xBF000000u},
      {"102 Pulse Out 1 Pulses/Amount", "", 0},
      {"102 Pulse Out 1 Pulses/Amount", "1e300", 0x7F800000u},  // past the float range
  };
  for (const Case& c : cases) {
    ConfigDocument doc;
    DBParam* r = FindRecord(doc, c.item);
    ASSERT_NE(r, nullptr) << c.item;
    EXPECT_TRUE(doc.SetValueFromText(*r, c.text));
    EXPECT_EQ(Stored(doc, *r), c.stored) << c.item << " <- \"" << c.text << "\"";
  }
}

TEST(ConfigDocument, SetValueFromTextOfADoubleAndInTheCommaLocale) {
  CommaLocale comma;
  // The test needs a real comma-decimal locale, so it is skipped where the locale cannot be built.
  if (!comma.active()) GTEST_SKIP() << "localedef could not build a locale";
  ConfigDocument doc;
  DataItemDef total{};
  total.value_location = RunDataLocation(1320);
  total.type = kTypeDouble;
  const DBParam r(total);
  // A double with a decimal comma still parses under the comma locale.
  EXPECT_TRUE(doc.SetValueFromText(r, "2,5"));
  EXPECT_EQ(Stored(doc, r), 0x4004000000000000u);
  DBParam* amount = FindRecord(doc, "102 Pulse Out 1 Pulses/Amount");
  EXPECT_TRUE(doc.SetValueFromText(*amount, "12.5"));
  EXPECT_EQ(Stored(doc, *amount), 0x41480000u);
  // Formatting still uses a point, whatever the process locale.
  EXPECT_EQ(doc.FormatValue(*amount), "012.50");
}

TEST(ConfigDocument, TextValuesStayInsideTheirRoomAndTheImage) {
  ConfigDocument doc;
  // A recipe name holds at most 9 characters; recipe 4's lies 3 strides in.
  DBParam* name = FindRecord(doc, "002 Recipe Name", 3);
  ASSERT_NE(name, nullptr);
  doc.m_Image.fill(0xEE);
  EXPECT_TRUE(doc.SetValueFromText(*name, "ABCDEFGHIJKLMNOP"));
  // Recipe names start at 832 with a 54-byte stride, so instance 3 is at 832 + 162 = 994.
  const std::size_t at = 832 + 3 * 54;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&doc.m_Image[at])), "ABCDEFGHI");
  // Only 9 characters and a terminator are written. The byte after them keeps its 0xEE.
  EXPECT_EQ(doc.m_Image[at + 10], 0xEE);
  EXPECT_EQ(doc.FormatValue(*name), "ABCDEFGHI");
  EXPECT_TRUE(doc.SetValueFromText(*name, "AB"));
  EXPECT_EQ(doc.FormatValue(*name), "AB       ");

  // An item whose maximum reaches past the image keeps its terminator inside it.
  DataItemDef tail{};
  tail.value_location = RunDataLocation(24320);
  tail.type = kTypeText;
  tail.maximum = 25;
  const DBParam end(tail);
  const int port = doc.m_nCommPort;
  EXPECT_TRUE(doc.SetValueFromText(end, std::string(30, 'Z')));
  // The item starts 6 bytes before the image end, so of the 30 characters only 5 are stored, and
  // the last byte holds the terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&doc.m_Image[kValueImageSize - 6]), 5), "ZZZZZ");
  EXPECT_EQ(doc.m_Image[kValueImageSize - 1], 0);
  // Writing near the image end does not spill into the document's other fields.
  EXPECT_EQ(doc.m_nCommPort, port);
}

TEST(ConfigDocument, SetValueFromTextRefusesWhatItCannotStore) {
  ConfigDocument doc;
  DataItemDef odd{};
  odd.value_location = ConfigLocation(10);
  odd.type = 10;
  // An unknown type and a location that maps nowhere are both refused, and neither writes
  // anything.
  EXPECT_FALSE(doc.SetValueFromText(DBParam(odd), "1"));
  DataItemDef nowhere{};
  nowhere.value_location = 0x00600000u;
  nowhere.type = kTypeByte;
  EXPECT_FALSE(doc.SetValueFromText(DBParam(nowhere), "1"));
  for (uint8_t b : doc.m_Image) ASSERT_EQ(b, 0);
}

TEST(ConfigDocument, SecurityLevelAndByteValue) {
  ConfigDocument doc;
  DBParam* delay = FindRecord(doc, "232 Start after Stop Delay");
  EXPECT_EQ(doc.GetSecurityLevel(*delay), 0);
  doc.SetSecurityLevel(*delay, 3);
  EXPECT_EQ(doc.GetSecurityLevel(*delay), 3);
  // The delay's level is held in image byte 1587.
  EXPECT_EQ(doc.m_Image[1587], 3);

  // Shared by every instance of an item.
  doc.SetSecurityLevel(*FindRecord(doc, "002 Recipe Name", 0), 2);
  EXPECT_EQ(doc.GetSecurityLevel(*FindRecord(doc, "002 Recipe Name", 11)), 2);

  DBParam* level = FindRecord(doc, "164 Level for Security Input");
  const ValueImage before = doc.m_Image;
  doc.SetSecurityLevel(*level, 2);
  // Item 164 has no level byte: setting its level changes nothing, and reading it gives 0.
  EXPECT_EQ(doc.GetSecurityLevel(*level), 0);
  EXPECT_EQ(doc.m_Image, before);

  DBParam* used = FindRecord(doc, "001 Recipe Used", 5);
  doc.SetValueFromText(*used, "1");
  EXPECT_EQ(doc.GetByteValue(*used), 1);
  // Byte values are per instance, so recipe 4's flag stays 0.
  EXPECT_EQ(doc.GetByteValue(*FindRecord(doc, "001 Recipe Used", 4)), 0);
}

// A document whose session steps are counted.
class CountingDoc : public ConfigDocument {
 public:
  // Logs each connection check's skip flag, so the test can see how often NewDocument checked the
  // link and how.
  int CheckConnection(bool skip) override {
    checks.push_back(skip);
    return ConnectionState;
  }
  void OnValuesChanged() override { ++updates; }
  std::vector<bool> checks;
  int updates = 0;
};

TEST(ConfigDocument, NewDocumentClearsValuesSetsCom1AndChecksTheLink) {
  CountingDoc doc;
  DBParam* delay = FindRecord(doc, "232 Start after Stop Delay");
  doc.SetValueFromText(*delay, "300");
  delay->m_bValid = 1;
  doc.m_nSelectedFolder = 6;
  doc.m_nCommPort = 0;
  doc.m_dwAddress = 0x0A000105u;
  doc.NewDocument();
  EXPECT_EQ(doc.m_nCommPort, 1);
  EXPECT_EQ(doc.m_dwAddress, 1u);
  EXPECT_EQ(doc.m_nSelectedFolder, -1);
  EXPECT_EQ(delay->m_bValid, 0);
  EXPECT_EQ(doc.FormatValue(*delay), "000");
  // NewDocument reports its value changes once, and checks the link once without skipping the
  // program-mode test.
  EXPECT_EQ(doc.updates, 1);
  EXPECT_EQ(doc.checks, std::vector<bool>{false});
}

TEST(ReplyText, PayloadOfShortRepliesIsEmpty) {
  // The payload starts at kValueReplyOffset. A reply that ends at that offset or before it yields
  // an empty string rather than an error.
  EXPECT_EQ(ReplyPayload("PV SY 232 300", kValueReplyOffset), "300");
  EXPECT_EQ(ReplyPayload("PV SY 232 ", kValueReplyOffset), "");
  EXPECT_EQ(ReplyPayload("PV SY 23", kValueReplyOffset), "");
  EXPECT_EQ(ReplyPayload("", kValueReplyOffset), "");
  EXPECT_EQ(ReplyPayload("ES 0042", 3), "0042");
}

}  // namespace
