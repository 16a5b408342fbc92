// The user's settings file: QSettings under the maker's company name and "Tolvane".
#pragma once

#include <memory>

#include "foundation/profile.h"

class QSettings;

class SettingsProfile : public Profile {
 public:
  // The user's own settings.
  SettingsProfile();
  // A settings file at `path` (tests keep theirs in a temporary folder).
  explicit SettingsProfile(const std::string& path);
  ~SettingsProfile() override;

  int GetInt(const std::string& section, const std::string& key, int fallback) override;
  std::string GetString(const std::string& section, const std::string& key, const std::string& fallback) override;
  void WriteInt(const std::string& section, const std::string& key, int value) override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
  void BeginBatch() override;
  void EndBatch() override;

 private:
  // Outside a batch a write reaches the file at once; inside, at the batch's end.
  void Written();

  std::unique_ptr<QSettings> settings_;
  int batch_depth_ = 0;
  bool unsynced_ = false;
};
