#include "platform/settings_profile.h"

#include <QSettings>

#include "dictionary/literals.h"

namespace {
QString Key(const std::string& section, const std::string& key) {
  return QString::fromLatin1(section.c_str()) + QLatin1Char('/') + QString::fromLatin1(key.c_str());
}
}  // namespace

SettingsProfile::SettingsProfile()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QString::fromLatin1(kCompanyName), QStringLiteral("Tolvane"))) {}

SettingsProfile::SettingsProfile(const std::string& path)
    : settings_(std::make_unique<QSettings>(QString::fromLocal8Bit(path.c_str()), QSettings::IniFormat)) {}

SettingsProfile::~SettingsProfile() = default;

int SettingsProfile::GetInt(const std::string& section, const std::string& key, int fallback) {
  bool ok = false;
  int v = settings_->value(Key(section, key)).toInt(&ok);
  return ok ? v : fallback;
}

std::string SettingsProfile::GetString(const std::string& section, const std::string& key,
                                       const std::string& fallback) {
  QVariant v = settings_->value(Key(section, key));
  if (!v.isValid()) return fallback;
  return v.toString().toLatin1().toStdString();
}

void SettingsProfile::WriteInt(const std::string& section, const std::string& key, int value) {
  settings_->setValue(Key(section, key), value);
  Written();
}

void SettingsProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  settings_->setValue(Key(section, key), QString::fromLatin1(value.c_str()));
  Written();
}

void SettingsProfile::Written() {
  if (batch_depth_ > 0) unsynced_ = true;
  else settings_->sync();
}

void SettingsProfile::BeginBatch() { ++batch_depth_; }

void SettingsProfile::EndBatch() {
  if (batch_depth_ == 0 || --batch_depth_ > 0 || !unsynced_) return;
  unsynced_ = false;
  settings_->sync();
}
