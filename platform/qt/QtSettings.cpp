// Kept settings through QSettings. The file is opened for each read and write: choices are
// few and rare, and a file another run changed meanwhile is read as it is now.

#include "platform/qt/QtSettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include <utility>

QtSettingsStore::QtSettingsStore(std::string path) : m_path(std::move(path)) {}

std::string QtSettingsStore::FilePath() const
{
    if (!m_path.empty())
        return m_path;
    // Where QSettings puts an IniFormat, UserScope file of organisation and application
    // "trazel", spelled out so that it does not hang on the application's name.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder + QStringLiteral("/trazel/trazel.conf")).toStdString();
}

std::optional<std::string> QtSettingsStore::Value(const std::string& key) const
{
    const QSettings settings(QString::fromStdString(FilePath()), QSettings::IniFormat);
    // A file that cannot be read, or is no ini file, holds nothing we could trust.
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant value = settings.value(QString::fromStdString(key));
    // A list (a value with a comma) or a group is nothing we wrote.
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toStdString();
}

bool QtSettingsStore::SetValue(const std::string& key, const std::string& value)
{
    QSettings settings(QString::fromStdString(FilePath()), QSettings::IniFormat);
    settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}
