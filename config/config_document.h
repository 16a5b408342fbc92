// The configuration document of one controller, as a model without any user interface:
// a value record for every configuration item in every folder and instance, the value
// image that holds their raw values in the controller's own layout, and the link
// settings and state. The program's CTolvaneDoc is this model joined with the
// document/view layer's Document; the device session fills in the steps that need the
// controller (see "Device session steps" below). No name here is one of Document's, so a
// class can derive from both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/db_param.h"

class Archive;

// The folder code of a record in controller commands: "CF" for folders 0 to 4, "SY" for
// 5 to 12, else the recipe number "01" to "12" (instance + 1).
std::string GetCommandPrefix(const DBParam& param);

class ConfigDocument {
 public:
  // A folder list never holds more definitions than this.
  static constexpr int kMaxFolderItems = 100;

  // Builds every record from the catalogue; the image is zero and no record holds a value.
  ConfigDocument();
  virtual ~ConfigDocument();
  ConfigDocument(const ConfigDocument&) = delete;
  ConfigDocument& operator=(const ConfigDocument&) = delete;

  // The model's part of a new document: clears every value, selects no folder, sets COM1
  // and address 1, tells the views and checks the connection.
  void NewDocument();
  // All of that but the connection check, which the caller runs later.
  void ResetToNew();

  // The ".cr" data file, written and read by config_data_file.cpp. Loading reads the whole file first and
  // takes its values over only when all of it was read; a bad file throws
  // ArchiveException and leaves the document as it was.
  void Serialize(Archive& ar);
  // Reads or writes the file at `path` (saving through a temporary file renamed over the
  // old one), then runs the session step that follows: a new link after a load, the end
  // of program mode after a save in state 4. On failure returns false with the text to
  // show in *error, and nothing changed.
  bool LoadDataFile(const std::string& path, std::string* error);
  bool SaveDataFile(const std::string& path, std::string* error);

  // The security byte of the record's item, shared by its instances; 0 without one.
  uint8_t GetSecurityLevel(const DBParam& param) const;
  // Does nothing for an item without a security byte.
  void SetSecurityLevel(const DBParam& param, uint8_t level);
  // The one byte at the record's value; 0 when it has none.
  uint8_t GetByteValue(const DBParam& param) const;
  // Converts `text` by the item's data type and stores it at the record's value. False for
  // an unknown data type or a record without a value.
  bool SetValueFromText(const DBParam& param, std::string_view text);
  std::string FormatValue(const DBParam& param) const { return param.FormatValue(m_Image); }
  // The bytes from the record's value to the next value or security byte of any item in
  // the image (or the image's end): a text never runs into the code after it.
  std::size_t ValueRoom(const DBParam& param) const;

  // 0 for the "CF" folders, 1 for "SY", 5 for recipes: part of a code's help context.
  static int GetFolderCategory(const DBParam& param);

  // The chain of every record in construction order, and the records by position in it.
  DBParam* FirstRecord() { return m_pFolderHead[1]; }
  const DBParam* FirstRecord() const { return m_pFolderHead[1]; }
  std::size_t RecordCount() const { return records_.size(); }
  DBParam& Record(std::size_t i) { return records_.at(i); }
  const DBParam& Record(std::size_t i) const { return records_.at(i); }
  std::size_t RecordIndex(const DBParam& param) const { return static_cast<std::size_t>(&param - records_.data()); }

  // Device session steps. A bare model has no link: the session overrides these, and the
  // document overrides OnValuesChanged to update its views.
  // The connection check; returns the new connection state. Here: the state stays.
  virtual int CheckConnection(bool skipProgramModeTest);
  // Ends program mode ("LO"); true when the controller accepted it. Here: false.
  virtual bool SendLoCommand();
  // Drops the protocol object so the next check builds the link from the port and address.
  virtual void DeleteProtocol() {}
  // After a data file was loaded: a new link from the loaded settings, and its check.
  virtual void OnDataFileLoaded();
  // The check of a loaded file's link; a document may put it off until it is shown.
  virtual void CheckLoadedLink() { CheckConnection(false); }
  virtual void OnValuesChanged() {}

  int m_nSelectedFolder = -1;                // folder slot selected in the tree, -1 for none
  DBParam* m_pFolderHead[kFolderCount + 1];  // first record of each slot; null without records
  ValueImage m_Image{};                      // configuration area, then run-data area
  int m_nCommPort = 0;                       // COM port 1 to 99; 0 for TCP/IP
  uint32_t m_dwAddress = 0;                  // IP address, or the unit address in its low byte
  int ConnectionState = -1;                  // -1 undetermined, 0 no link, 1 offline, 2 answers, 4 program mode
  int32_t m_nReserved = 0;                   // carried through the data file
  int m_nParamCount = 0;
  float m_fDeviceRevision = -1.0f;           // firmware revision of the controller, -1 unknown

 private:
  void BuildRecords();
  void BuildValueStarts();

  std::vector<std::size_t> value_starts_;  // every item's value and security offsets, sorted

  std::vector<DBParam> records_;  // the chain, in order; never resized after construction
};
