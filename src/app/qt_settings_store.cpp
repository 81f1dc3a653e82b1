/*
 * Stores the program's settings through QSettings under the organisation "Zumaro" and the
 * application "Trackferry". Each call opens its own QSettings. A key path plus a name becomes one
 * slash-separated QSettings key.
 */
#include "app/qt_settings_store.h"

#include <QSettings>

namespace {

QString settings_group(std::string_view key_path) {
    QString key = QString::fromUtf8(key_path.data(), static_cast<qsizetype>(key_path.size()));
    // QSettings nests groups with "/", so "Player\Recent" and "Player/Recent" name the same group.
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return key;
}

QString settings_key(std::string_view key_path, std::string_view name) {
    // For example, key path "Player\Recent" with name "File1" becomes "Player/Recent/File1".
    return settings_group(key_path) + QLatin1Char('/') + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// A QSettings built on each call always reads the stored file as it is now, with no object kept
// between calls.
QSettings program_settings() { return QSettings(QStringLiteral("Zumaro"), QStringLiteral("Trackferry")); }

}  // namespace

std::optional<std::string> QtSettingsStore::value(std::string_view key_path, std::string_view name) const {
    const QVariant stored = program_settings().value(settings_key(key_path, name));
    // A missing key gives an invalid QVariant, which becomes "nothing"; a key that is present but
    // empty is returned as "".
    if (!stored.isValid()) return std::nullopt;
    return stored.toString().toStdString();
}

void QtSettingsStore::set_value(std::string_view key_path, std::string_view name, std::string_view value) {
    program_settings().setValue(settings_key(key_path, name),
                                QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

void QtSettingsStore::remove(std::string_view key_path, std::string_view name) {
    program_settings().remove(settings_key(key_path, name));
}

// Removing a group removes every name and subgroup under it.
void QtSettingsStore::remove_key(std::string_view key_path) { program_settings().remove(settings_group(key_path)); }
