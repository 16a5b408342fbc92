// The program's settings: integers and texts by section and key. The platform keeps
// them in the user's settings file; tests use the in-memory one.
#pragma once

#include <map>
#include <string>
#include <utility>

class Profile {
 public:
  virtual ~Profile() = default;
  virtual int GetInt(const std::string& section, const std::string& key, int fallback) = 0;
  virtual std::string GetString(const std::string& section, const std::string& key,
                                const std::string& fallback) = 0;
  virtual void WriteInt(const std::string& section, const std::string& key, int value) = 0;
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;

  // Writes between BeginBatch and its EndBatch reach the store together at the outermost
  // EndBatch (a settings file is written and synced once, not once a key). ProfileBatch
  // pairs the two.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

// One batch of writes for the life of the object.
class ProfileBatch {
 public:
  explicit ProfileBatch(Profile& profile) : profile_(profile) { profile_.BeginBatch(); }
  ~ProfileBatch() { profile_.EndBatch(); }
  ProfileBatch(const ProfileBatch&) = delete;
  ProfileBatch& operator=(const ProfileBatch&) = delete;

 private:
  Profile& profile_;
};

class MemoryProfile : public Profile {
 public:
  int GetInt(const std::string& section, const std::string& key, int fallback) override;
  std::string GetString(const std::string& section, const std::string& key, const std::string& fallback) override;
  void WriteInt(const std::string& section, const std::string& key, int value) override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

// The profile the whole program reads; an in-memory one until the application sets its own.
Profile& GetProfile();
void SetProfile(Profile* profile);
