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
