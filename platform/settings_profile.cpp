#include "platform/settings_profile.h"

#include <QByteArray>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include "dictionary/literals.h"

namespace {
QString Key(const std::string& section, const std::string& key) {
  return QString::fromLatin1(section.c_str()) + QLatin1Char('/') + QString::fromLatin1(key.c_str());
}

// The texts kept here are ASCII or names as the file system spells them (recent files,
// serial devices): UTF-8 bytes, which the settings file holds as UTF-8 text. Bytes that
// are not UTF-8 are kept as bytes, so that no name changes on its way through the file.
QVariant StoredText(const std::string& value) {
  const QByteArray bytes(value.data(), static_cast<qsizetype>(value.size()));
  const QString text = QString::fromUtf8(bytes);
  if (text.toUtf8() != bytes) return bytes;
  return text;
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
  const QVariant v = settings_->value(Key(section, key));
  if (!v.isValid()) return fallback;
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().toStdString();
  // A value typed by hand with commas and no quotes ("9600,E,7,1") comes back as a list.
  const QString text = v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
  return text.toUtf8().toStdString();
}

void SettingsProfile::WriteInt(const std::string& section, const std::string& key, int value) {
  settings_->setValue(Key(section, key), value);
  Written();
}

void SettingsProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  settings_->setValue(Key(section, key), StoredText(value));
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
