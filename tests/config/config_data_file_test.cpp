/*
 * Tests how a ConfigDocument is written to and read back from a config data file, and how opening
 * and saving a file work with the device session. As the tests build it, the stream is a 94-byte
 * header, 16 bytes of link fields, zero or more records and a 4-byte end marker. The record layout
 * (folder, code, instance, count, type, level, value) comes from the helpers in config_test_util.
 * Loading looks up each record by folder, code and instance, and it reads and drops any record
 * that does not match. A failed open must leave the document exactly as it was. SessionDoc records
 * the steps the document takes with the device, so the tests can check that order.
 */
#include "config/config_data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/archive.h"
#include "foundation/file_io.h"
#include "config/config_document.h"
#include "config_test_util.h"
#include "support/comma_locale.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

namespace {

// A document whose device session steps are recorded.
class SessionDoc : public ConfigDocument {
 public:
  // Returns whatever ConnectionState the test set, so a test decides which connection state Save
  // and Open see.
  int CheckConnection(bool skip) override {
    steps.push_back(skip ? "check, no program-mode test" : "check");
    return ConnectionState;
  }
  bool SendLoCommand() override {
    steps.push_back("LO");
    return true;
  }
  void DeleteProtocol() override { steps.push_back("delete protocol"); }
  std::vector<std::string> steps;
};

// Serialises the document through the same StoreConfigData that SaveDataFile relies on, without
// touching the file system.
std::vector<uint8_t> Store(const ConfigDocument& doc) {
  Archive ar;
  StoreConfigData(doc, ar);
  return ar.Buffer();
}

// Feeds raw bytes to LoadConfigData, so malformed streams can be tested without a file on disk.
void Load(ConfigDocument& doc, const std::vector<uint8_t>& bytes) {
  Archive ar(bytes);
  LoadConfigData(doc, ar);
}

// Header fields for an older signature and for revisions older and newer than the current one.
// They drive the loader's compatibility messages and its position-based naming.
const std::vector<uint8_t> kSig30520 = Bytes({0x38, 0x77, 0x00, 0x00});
const std::vector<uint8_t> kRev023 = Bytes({0x1F, 0x85, 0x6B, 0x3E});
const std::vector<uint8_t> kRev025 = Bytes({0x00, 0x00, 0x80, 0x3E});
const std::vector<uint8_t> kRev007 = Bytes({0x29, 0x5C, 0x8F, 0x3D});

// Port 7, address 10.0.1.5, the float (ignored), reserved 0x55.
const std::vector<uint8_t> kLinkFields = Bytes({0x07, 0, 0, 0, 0x05, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x80, 0x3F, 0x55, 0, 0, 0});

std::vector<uint8_t> File(const std::vector<uint8_t>& header, std::initializer_list<std::vector<uint8_t>> records) {
  std::vector<uint8_t> out = header;
  Append(out, kLinkFields);
  for (const auto& r : records) Append(out, r);
  Append(out, kEndMarker);
  return out;
}

// 114 = 94 header + 16 link fields + 4 end marker. A new document holds no valid record, so
// nothing lies between the link fields and the marker.
TEST(ConfigDataFile, NewDocumentIs114Bytes) {
  SessionDoc doc;
  doc.NewDocument();
  std::vector<uint8_t> expected = Header(kSig30521, kRev024);
  // Port 1 and address 1, which NewDocument sets. The float and reserved fields are zero.
  Append(expected, Bytes({0x01, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  Append(expected, kEndMarker);
  ASSERT_EQ(expected.size(), 114u);
  EXPECT_EQ(Store(doc), expected);
}

TEST(ConfigDataFile, OneSixteenBitCodeAddsTwentyBytes) {
  ConfigDocument doc;
  doc.m_nCommPort = 7;
  doc.m_dwAddress = 0x0A000105u;
  doc.m_nReserved = 0x55;
  // Only records with m_bValid set are written, so this one record is the only one between the
  // link fields and the end marker.
  DBParam* delay = FindRecord(doc, "232 Start after Stop Delay");
  ASSERT_TRUE(doc.SetValueFromText(*delay, "300"));
  doc.SetSecurityLevel(*delay, 2);
  delay->m_bValid = 1;
  std::vector<uint8_t> expected = Header(kSig30521, kRev024);
  // The float is always written as 0.0.
  Append(expected, Bytes({0x07, 0, 0, 0, 0x05, 0x01, 0x00, 0x0A, 0, 0, 0, 0, 0x55, 0, 0, 0}));
  Append(expected, kDelayRecord);
  Append(expected, kEndMarker);
  EXPECT_EQ(Store(doc), expected);

  // Loading it back sets that code and no other, and the link fields.
  ConfigDocument loaded;
  Load(loaded, expected);
  EXPECT_EQ(loaded.m_nCommPort, 7);
  EXPECT_EQ(loaded.m_dwAddress, 0x0A000105u);
  EXPECT_EQ(loaded.m_nReserved, 0x55);
  EXPECT_EQ(loaded.m_Image, doc.m_Image);
  for (std::size_t i = 0; i < loaded.RecordCount(); ++i)
    EXPECT_EQ(loaded.Record(i).m_bValid, &loaded.Record(i) == FindRecord(loaded, "232 Start after Stop Delay")) << i;
}

TEST(ConfigDataFile, RecipeRecordCarriesFolder14AndItsInstance) {
  ConfigDocument doc;
  // Instance 2 is the third recipe. Recipe records carry their instance in the record, unlike the
  // other folders, where it stays 0.
  DBParam* name = FindRecord(doc, "002 Recipe Name", 2);
  doc.SetValueFromText(*name, "Diesel");
  doc.SetSecurityLevel(*name, 1);
  name->m_bValid = 1;
  const std::vector<uint8_t> bytes = Store(doc);
  // Folder 14, code 2, instance 2, count 10, type 0, level 1, then the text in a 25-byte field.
  std::vector<uint8_t> record = Bytes({0x0E, 0, 0, 0, 0x02, 0, 0, 0, 0x02, 0, 0, 0, 0x0A, 0, 0, 0, 0x00, 0x01});
  AppendText(record, "Diesel", 25);
  // The record is 18 + 25 = 43 bytes, so the file is 94 + 16 + 43 + 4 = 157 bytes. Offset 110 is
  // where the first record begins.
  ASSERT_EQ(bytes.size(), 94u + 16u + record.size() + 4u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 110, bytes.end() - 4), record);

  ConfigDocument loaded;
  Load(loaded, bytes);
  // Recipe names are formatted to their 9-character room, so "Diesel" comes back with three
  // trailing spaces.
  EXPECT_EQ(loaded.FormatValue(*FindRecord(loaded, "002 Recipe Name", 2)), "Diesel   ");
  EXPECT_EQ(FindRecord(loaded, "002 Recipe Name", 2)->m_bValid, 1);
  EXPECT_EQ(FindRecord(loaded, "002 Recipe Name", 1)->m_bValid, 0);
  EXPECT_EQ(FindRecord(loaded, "002 Recipe Name", 3)->m_bValid, 0);
}

// Every record holds a value: numbers from its position, texts of its own, levels 1-3.
void FillEveryRecord(ConfigDocument& doc) {
  // Numbers are written with a decimal comma, which SetValueFromText accepts as well as a point.
  // Each type is thus given a value with a fraction to round-trip.
  for (std::size_t i = 0; i < doc.RecordCount(); ++i) {
    DBParam& r = doc.Record(i);
    const std::string text = r.m_pDef->type == kTypeText ? "T" + std::to_string(i) + "-" + std::to_string(r.m_nInstance)
                                                          : std::to_string(i % 200) + ",25";
    ASSERT_TRUE(doc.SetValueFromText(r, text)) << r.m_pDef->long_name;
    doc.SetSecurityLevel(r, static_cast<uint8_t>(1 + i % 3));
    r.m_bValid = 1;
  }
  doc.m_nCommPort = 0;
  doc.m_dwAddress = 0xC0A80001u;
  // Non-default link fields, so a failed load that overwrote them would show in
  // ExpectUnchangedByFailedOpen.
  doc.m_nReserved = -2;
}

TEST(ConfigDataFile, SaveLoadSaveOfAFullDocumentIsIdentical) {
  ConfigDocument doc;
  FillEveryRecord(doc);
  const std::vector<uint8_t> first = Store(doc);
  ConfigDocument loaded;
  Load(loaded, first);
  EXPECT_EQ(loaded.m_Image, doc.m_Image);
  for (std::size_t i = 0; i < loaded.RecordCount(); ++i) {
    ASSERT_EQ(loaded.Record(i).m_bValid, 1) << i;
    ASSERT_EQ(loaded.FormatValue(loaded.Record(i)), doc.FormatValue(doc.Record(i))) << i;
  }
  // The second save must be byte-identical. Any field the loader skipped or rewrote would break
  // the equality.
  EXPECT_EQ(Store(loaded), first);
  // Record 397 is recipe 11's name, and its text "T397-11" is padded to 9 characters.
  EXPECT_EQ(loaded.FormatValue(*FindRecord(loaded, "002 Recipe Name", 11)), "T397-11  ");
}

TEST(ConfigDataFile, TextAtTheImageEndIsPaddedOnSaveAndCutOnLoad) {
  ConfigDocument doc;
  DBParam* mac = FindRecord(doc, "103 Unit MAC Address{O}");
  ASSERT_NE(mac, nullptr);
  // The MAC value sits 22 bytes from the image end, so its 25-byte file field would reach 3 bytes
  // past the image.
  ASSERT_EQ(*mac->ValueOffset(), kValueImageSize - 22);
  // The 0xAB fill shows what the saver copies from the image past the text's terminator.
  std::fill(doc.m_Image.end() - 22, doc.m_Image.end(), 0xAB);
  doc.SetValueFromText(*mac, "00:11:22:33:44:55");
  mac->m_bValid = 1;
  // Folder 5, code 103, 31 records, text, level 0; 17 characters, the terminator, the
  // four bytes left in the image, three zeros.
  std::vector<uint8_t> record = Bytes({0x05, 0, 0, 0, 0x67, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0, 0, 0, 0x00, 0x00});
  AppendText(record, "00:11:22:33:44:55", 18);
  // 18 text bytes plus the 4 remaining image bytes make 22. The 3 zeros stand in for the bytes
  // past the image, giving the full 25.
  Append(record, Bytes({0xAB, 0xAB, 0xAB, 0xAB, 0x00, 0x00, 0x00}));
  const std::vector<uint8_t> bytes = Store(doc);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 110, bytes.end() - 4), record);

  // 25 bytes of text from a file: the 22 that fit are kept, the stream stays in step.
  std::vector<uint8_t> crafted = Bytes({0x05, 0, 0, 0, 0x67, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0, 0, 0, 0x00, 0x00});
  // The loader must keep the first 22 bytes and skip the other 3. If it did not, kDelayRecord
  // would be read from the wrong place and the delay and port checks below would fail.
  Append(crafted, std::vector<uint8_t>(25, 'M'));
  ConfigDocument loaded;
  Load(loaded, File(Header(kSig30521, kRev024), {crafted, kDelayRecord}));
  EXPECT_EQ(std::vector<uint8_t>(loaded.m_Image.end() - 22, loaded.m_Image.end()), std::vector<uint8_t>(22, 'M'));
  EXPECT_EQ(loaded.FormatValue(*FindRecord(loaded, "232 Start after Stop Delay")), "300");
  EXPECT_EQ(loaded.m_nCommPort, 7);
}

TEST(ConfigDataFile, RecordOfAnotherTypeIsReadAndDropped) {
  // 232 with type 8 and four value bytes, then 101 of the pulse outputs (type 6) = 1.
  const auto wide = Bytes({0x06, 0, 0, 0, 0xE8, 0, 0, 0, 0, 0, 0, 0, 0x1E, 0, 0, 0, 0x08, 0x02, 0x2C, 0x01, 0, 0});
  const auto pulse = Bytes({0x01, 0, 0, 0, 0x65, 0, 0, 0, 0, 0, 0, 0, 0x04, 0, 0, 0, 0x06, 0x01, 0x01});
  ConfigDocument doc;
  Load(doc, File(Header(kSig30521, kRev024), {wide, pulse}));
  DBParam* delay = FindRecord(doc, "232 Start after Stop Delay");
  EXPECT_EQ(delay->m_bValid, 0);
  // The wrong-typed record leaves the delay's value and level untouched.
  EXPECT_EQ(doc.FormatValue(*delay), "000");
  EXPECT_EQ(doc.GetSecurityLevel(*delay), 0);
  DBParam* function = FindRecord(doc, "101 Pulse Output Function");
  EXPECT_EQ(function->m_bValid, 1);
  EXPECT_EQ(doc.GetByteValue(*function), 1);
}

TEST(ConfigDataFile, RecordsAreFoundByFolderCodeCodeNumberAndInstance) {
  // Code 101 is "101 Pulse Output Function" in the CF folders and "101 Date{O}" in SY.
  // A CF record filed under another CF folder still finds the CF code; a CF folder never
  // reaches into SY, where 232 lives.
  const auto cf101 = Bytes({0x04, 0, 0, 0, 0x65, 0, 0, 0, 0, 0, 0, 0, 0x05, 0, 0, 0, 0x06, 0x03, 0x01});
  // Filed under folder 3, this record is still looked up among CF codes, where no 232 exists. It
  // is dropped, and the SY 232 stays unset.
  const auto cf232 = Bytes({0x03, 0, 0, 0, 0xE8, 0, 0, 0, 0, 0, 0, 0, 0x06, 0, 0, 0, 0x07, 0x02, 0x2C, 0x01});
  // A recipe code of recipe 3: folder 14, instance 2, "001 Recipe Used" = 1.
  const auto recipe3 = Bytes({0x0E, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x0A, 0, 0, 0, 0x06, 0x01, 0x01});
  ConfigDocument doc;
  Load(doc, File(Header(kSig30521, kRev024), {cf101, cf232, recipe3}));
  EXPECT_EQ(FindRecord(doc, "101 Pulse Output Function")->m_bValid, 1);
  EXPECT_EQ(doc.GetByteValue(*FindRecord(doc, "101 Pulse Output Function")), 1);
  EXPECT_EQ(FindRecord(doc, "101 Date{O}")->m_bValid, 0);
  EXPECT_EQ(FindRecord(doc, "232 Start after Stop Delay")->m_bValid, 0);
  for (int i = 0; i < kRecipeFolderCount; ++i) {
    const DBParam* used = FindRecord(doc, "001 Recipe Used", i);
    // Only recipe index 2 (the third recipe) takes the value. The other eleven instances of the
    // same code keep 0.
    EXPECT_EQ(used->m_bValid, i == 2) << i;
    EXPECT_EQ(doc.GetByteValue(*used), i == 2 ? 1 : 0) << i;
  }
}

TEST(ConfigDataFile, OutOfRangeRecordsAreDropped) {
  // Builds a code-1, type-6 record with folder, instance and count written as little-endian 32-bit
  // fields. Negative and large values reach the loader unchanged.
  auto record = [](int folder, int instance, int count) {
    // Code 1, type 6, level 1, value 1.
    return Bytes({folder & 0xFF, (folder >> 8) & 0xFF, (folder >> 16) & 0xFF, (folder >> 24) & 0xFF, 0x01, 0, 0, 0,
                  instance & 0xFF, (instance >> 8) & 0xFF, (instance >> 16) & 0xFF, (instance >> 24) & 0xFF,
                  count & 0xFF, 0, 0, 0, 0x06, 0x01, 0x01});
  };
  ConfigDocument doc;
  // Empty folders 0 and 13; folders 15 and 26 and -1; recipe instances 12, -1 and a huge one;
  // counts 0 and 101; and a non-recipe folder with instance 1. The test expects every one of them
  // dropped and only the delay loaded.
  Load(doc, File(Header(kSig30521, kRev024),
                 {record(0, 0, 10), record(13, 0, 10), record(15, 0, 10), record(26, 0, 10), record(-1, 0, 10),
                  record(14, 12, 10), record(14, -1, 10), record(14, 0x7FFFFFFF, 10), record(14, 0, 0),
                  record(14, 0, 101), record(6, 1, 30), kDelayRecord}));
  for (std::size_t i = 0; i < doc.RecordCount(); ++i)
    EXPECT_EQ(doc.Record(i).m_bValid, &doc.Record(i) == FindRecord(doc, "232 Start after Stop Delay")) << i;
}

TEST(ConfigDataFile, OlderFilesNameRecordsByPosition) {
  // Folder 6, position 1 of 30: "202 Low Flow Start Rate" (a float, 2.5); a count that
  // differs from the folder's own says the positions came from another catalogue.
  const auto second = Bytes({0x06, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x1E, 0, 0, 0, 0x04, 0x01, 0, 0, 0x20, 0x40});
  // Position 0 with count 29 against folder 6's 30 is dropped because the counts differ. Position
  // 30 of 30 is past the folder's last index. Together they make the "2 values" in the message.
  const auto other = Bytes({0x06, 0, 0, 0, 0x00, 0, 0, 0, 0, 0, 0, 0, 0x1D, 0, 0, 0, 0x06, 0x01, 0x01});
  const auto past = Bytes({0x06, 0, 0, 0, 0x1E, 0, 0, 0, 0, 0, 0, 0, 0x1E, 0, 0, 0, 0x06, 0x01, 0x01});
  ScriptedMessages messages;
  ConfigDocument doc;
  Load(doc, File(Header(kSig30520, kRev007), {second, other, past}));
  EXPECT_EQ(doc.FormatValue(*FindRecord(doc, "202 Low Flow Start Rate")), "00002.5");
  for (std::size_t i = 0; i < doc.RecordCount(); ++i)
    EXPECT_EQ(doc.Record(i).m_bValid, &doc.Record(i) == FindRecord(doc, "202 Low Flow Start Rate")) << i;
  // The revision warning and the count of dropped values come as one message, not two.
  ASSERT_EQ(messages.texts().size(), 1u);
  EXPECT_EQ(messages.texts()[0],
            "This file was last saved with a previous version of Tolvane (0.07) that is not compatible with the "
            "current version.\nThe data loaded from the file may become corrupted when used with newer versions of "
            "Tolvane (revision 0.08 and above). \nIt is recommended that you either regenerate this data file by "
            "reading the data from the Corrant again or \ninstall the matching Tolvane revision (0.07) to work with "
            "this file.\n\n2 values in this file match no program code of this revision and were not loaded.");
}

TEST(ConfigDataFile, AValueDroppedAloneIsSaidSo) {
  const auto unknown = Bytes({0x06, 0, 0, 0, 0x63, 0, 0, 0, 0, 0, 0, 0, 0x1E, 0, 0, 0, 0x06, 0x01, 0x01});
  ScriptedMessages messages;
  ConfigDocument doc;
  Load(doc, File(Header(kSig30521, kRev024), {unknown, kDelayRecord}));
  ASSERT_EQ(messages.texts().size(), 1u);
  // With one dropped value, the message uses the singular wording.
  EXPECT_EQ(messages.texts()[0], "1 value in this file matches no program code of this revision and was not loaded.");
}

TEST(ConfigDataFile, OnlyARegularFileOfAPlausibleSizeIsLoaded) {
  TempDir dir;
  const std::string fifo = dir.File("pipe.cr");
  // A FIFO is not a regular file. /dev/zero is not either, and it never ends. The oversized file
  // is one byte past kMaxConfigDataFileSize. All three must be refused with the same error.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<uint8_t> huge = File(Header(kSig30521, kRev024), {kDelayRecord});
  huge.resize(kMaxConfigDataFileSize + 1);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir.File("huge.cr"), huge, &error)) << error;
  for (const std::string& path : {std::string("/dev/zero"), fifo, dir.File("huge.cr")}) {
    ConfigDocument doc;
    error.clear();
    EXPECT_FALSE(doc.LoadDataFile(path, &error)) << path;
    EXPECT_EQ(error, "Unexpected file format.") << path;
  }
}

TEST(ConfigDataFile, APortOutsideZeroTo99KeepsTheValuesInReach) {
  // The port names no link, but the values are the file's all the same; saved again, the
  // file keeps its port until the user chooses one.
  for (int32_t port : {-1, 100, 0x7FFFFFFF}) {
    std::vector<uint8_t> bytes = File(Header(kSig30521, kRev024), {kDelayRecord});
    // Overwrites the port, which is stored as a 32-bit little-endian value right after the 94-byte
    // header.
    std::memcpy(bytes.data() + 94, &port, 4);  // the port follows the 94-byte header
    SessionDoc doc;
    // A port of 5 set beforehand shows that the file's port replaces it, even when out of range.
    doc.m_nCommPort = 5;
    Load(doc, bytes);
    EXPECT_EQ(doc.m_nCommPort, port);
    EXPECT_EQ(doc.m_dwAddress, 0x0A000105u);
    EXPECT_EQ(doc.FormatValue(*FindRecord(doc, "232 Start after Stop Delay")), "300");
    const std::vector<uint8_t> saved = Store(doc);
    ASSERT_GE(saved.size(), 98u);
    // The out-of-range port is written back exactly as read.
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 94, saved.begin() + 98),
              std::vector<uint8_t>(bytes.begin() + 94, bytes.begin() + 98));
  }
}

TEST(ConfigDataFile, ATextStopsAtTheNextCodesValue) {
  // "101 Date{O}" allows 15 characters, but "102 Time{O}" starts 9 bytes after it.
  ConfigDocument doc;
  DBParam& date = *FindRecord(doc, "101 Date{O}");
  DBParam& time = *FindRecord(doc, "102 Time{O}");
  // The stored date text is limited by the distance to the next value, not by the date's
  // 15-character maximum.
  ASSERT_EQ(*time.ValueOffset() - *date.ValueOffset(), 9u);
  ASSERT_TRUE(doc.SetValueFromText(time, "12:34"));
  ASSERT_TRUE(doc.SetValueFromText(date, "2026-12-12 long"));
  EXPECT_EQ(doc.FormatValue(time).substr(0, 5), "12:34");
  // Only 8 characters plus the terminator fit in those 9 bytes, so the time value is not
  // overwritten.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(doc.m_Image.data() + *date.ValueOffset())), "2026-12-");

  // A file's 25 bytes of a text reach over the next value: only the text's own room is taken.
  date.m_bValid = time.m_bValid = 1;
  const std::vector<uint8_t> saved = Store(doc);
  ConfigDocument loaded;
  // The date's saved field covers the time's bytes, but loading copies only the date's own 9
  // bytes, so the time survives.
  Load(loaded, saved);
  EXPECT_EQ(loaded.FormatValue(*FindRecord(loaded, "102 Time{O}")).substr(0, 5), "12:34");
}

TEST(ConfigDataFile, RevisionMessagesAndTheLoadGoesOn) {
  CommaLocale comma;  // the numbers keep their point whatever the process locale
  struct Case {
    std::vector<uint8_t> version;
    const char* message;
  };
  const Case cases[] = {
      {kRev023,
       "This file was last saved with Tolvane Revision 0.23\nProgram codes added after Revision 0.23 will not yet "
       "have values programmed."},
      {kRev025,
       "This file was created with a newer revision Tolvane (Rev0.25). Not all data will be loaded.\nWarning: "
       "Saving the file from this Tolvane (rev 0.24) may result in data loss."},
      {kRev024, nullptr},
  };
  for (const Case& c : cases) {
    ScriptedMessages messages;
    ConfigDocument doc;
    // The revision message does not stop the load: the delay still reads 300 in every case.
    Load(doc, File(Header(kSig30521, c.version), {kDelayRecord}));
    EXPECT_EQ(doc.FormatValue(*FindRecord(doc, "232 Start after Stop Delay")), "300");
    // The current revision shows no message at all.
    if (!c.message) {
      EXPECT_TRUE(messages.shown().empty());
      continue;
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, c.message);
    EXPECT_EQ(messages.shown()[0].caption, "Tolvane");
    EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::Ok);
  }
}

// A document with values of its own, to show that a failed load changes none of them.
void ExpectUnchangedByFailedOpen(const std::vector<uint8_t>& bytes) {
  TempDir dir;
  const std::string path = dir.File("bad.cr");
  ASSERT_TRUE(WriteFileAtomically(path, bytes, nullptr));
  SessionDoc doc;
  // Every record is valid except the delay, which the file would set. A partial load would
  // therefore show up either in the image or in the valid flags.
  FillEveryRecord(doc);
  FindRecord(doc, "232 Start after Stop Delay")->m_bValid = 0;
  const ValueImage image = doc.m_Image;
  std::string error;
  EXPECT_FALSE(doc.LoadDataFile(path, &error));
  EXPECT_EQ(error, "Unexpected file format.");
  EXPECT_EQ(doc.m_Image, image);
  EXPECT_EQ(doc.m_nCommPort, 0);
  EXPECT_EQ(doc.m_dwAddress, 0xC0A80001u);
  EXPECT_EQ(doc.m_nReserved, -2);
  for (std::size_t i = 0; i < doc.RecordCount(); ++i)
    ASSERT_EQ(doc.Record(i).m_bValid, &doc.Record(i) != FindRecord(doc, "232 Start after Stop Delay")) << i;
  // No protocol delete and no connection check may happen before the file has been accepted.
  EXPECT_TRUE(doc.steps.empty());
}

TEST(ConfigDataFile, TruncatedFileFailsAndChangesNothing) {
  const std::vector<uint8_t> good = File(Header(kSig30521, kRev024), {kDelayRecord});
  // Every prefix of a good file, from empty up to one byte short, must fail.
  for (std::size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    ExpectUnchangedByFailedOpen(std::vector<uint8_t>(good.begin(), good.begin() + n));
  }
}

TEST(ConfigDataFile, ForeignSignatureFailsAndChangesNothing) {
  ScriptedMessages messages;
  // 30552, a report file's signature; and an older revision that would have a message.
  ExpectUnchangedByFailedOpen(File(Header(Bytes({0x58, 0x77, 0, 0}), kRev023), {kDelayRecord}));
  EXPECT_TRUE(messages.shown().empty());
}

TEST(ConfigDataFile, OpenTakesTheFileAndChecksTheNewLink) {
  TempDir dir;
  const std::string path = dir.File("site.cr");
  ASSERT_TRUE(WriteFileAtomically(path, File(Header(kSig30521, kRev024), {kDelayRecord}), nullptr));
  SessionDoc doc;
  FillEveryRecord(doc);
  std::string error;
  ASSERT_TRUE(doc.LoadDataFile(path, &error)) << error;
  // Opening drops the protocol before checking the new link, and checks it without skipping the
  // program-mode test.
  EXPECT_EQ(doc.steps, (std::vector<std::string>{"delete protocol", "check"}));
  EXPECT_EQ(doc.m_nCommPort, 7);
  EXPECT_EQ(doc.m_dwAddress, 0x0A000105u);
  // Values the file does not hold are gone, as in a new document.
  for (std::size_t i = 0; i < doc.RecordCount(); ++i)
    ASSERT_EQ(doc.Record(i).m_bValid, &doc.Record(i) == FindRecord(doc, "232 Start after Stop Delay")) << i;
  // Recipe 0's name was cleared by the load, so it formats as 9 spaces.
  EXPECT_EQ(doc.FormatValue(*FindRecord(doc, "002 Recipe Name", 0)), "         ");

  EXPECT_FALSE(doc.LoadDataFile(dir.File("missing.cr"), &error));
  EXPECT_FALSE(error.empty());
}

TEST(ConfigDataFile, SaveEndsProgramModeOnlyInState4) {
  TempDir dir;
  for (int state : {-1, 0, 1, 2, 4}) {
    SessionDoc doc;
    doc.ConnectionState = state;
      std::string error;
    ASSERT_TRUE(doc.SaveDataFile(dir.File("site.cr"), &error)) << error;
      // The LO command goes out only when the connection state is 4. States -1 to 2 save without
      // sending anything.
      EXPECT_EQ(doc.steps, state == 4 ? std::vector<std::string>{"LO"} : std::vector<std::string>{}) << state;
  }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(dir.File("site.cr"), &bytes, nullptr));
  // An unfilled document saves to the 114-byte minimum.
  EXPECT_EQ(bytes.size(), 114u);

  // A save that cannot write sends nothing.
  SessionDoc doc;
  doc.ConnectionState = 4;
  std::string error;
  // The write fails because the folder does not exist, and the LO command is not sent either.
  EXPECT_FALSE(doc.SaveDataFile(dir.File("no-such-folder/site.cr"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(doc.steps.empty());
}

}  // namespace

