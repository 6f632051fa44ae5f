#include "platform/settingsstore.h"

namespace jorvane {

namespace {
QString &testFile()
{
    static QString path;
    return path;
}

QString &lastFailure()
{
    static QString text;
    return text;
}
} // namespace

QString SettingsErrorText()
{
    return lastFailure();
}

void setSettingsFileForTests(const QString &iniPath)
{
    testFile() = iniPath;
}

bool ParseSettingsInteger(const QString &text, int &value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

SettingsStore::SettingsStore()
{
    if (!testFile().isEmpty())
        settings_ = std::make_unique<QSettings>(testFile(), QSettings::IniFormat);
    else
        settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QStringLiteral("Talvique"),
                                                QStringLiteral("Jorvane"));
}

SettingsStore::~SettingsStore()
{
    settings_->sync();
}

QString SettingsStore::key(const QString &section, const QString &name) const
{
    return section.isEmpty() ? name : section + u'/' + name;
}

int SettingsStore::ReadInteger(const QString &section, const QString &name, int def)
{
    const QVariant v = settings_->value(key(section, name));
    if (!v.isValid())
        return def;
    int result = def;
    return ParseSettingsInteger(v.toString(), result) ? result : def;
}

int SettingsStore::ReadIntegerInRange(const QString &section, const QString &name, int def, int low,
                                      int high)
{
    const int v = ReadInteger(section, name, def);
    return v >= low && v <= high ? v : def;
}

bool SettingsStore::ReadBool(const QString &section, const QString &name, bool def)
{
    const QVariant v = settings_->value(key(section, name));
    if (!v.isValid())
        return def;
    int result = 0;
    if (!ParseSettingsInteger(v.toString(), result))
        return def;
    return result != 0;
}

QString SettingsStore::ReadString(const QString &section, const QString &name, const QString &def)
{
    const QVariant v = settings_->value(key(section, name));
    if (!v.isValid())
        return def;
    return v.toString();
}

QByteArray SettingsStore::ReadBinary(const QString &section, const QString &name)
{
    const QVariant v = settings_->value(key(section, name));
    if (!v.isValid() || v.typeId() != QMetaType::QByteArray)
        return {};
    return v.toByteArray();
}

bool SettingsStore::ValueExists(const QString &section, const QString &name)
{
    return settings_->contains(key(section, name));
}

void SettingsStore::WriteInteger(const QString &section, const QString &name, int value)
{
    // QSettings keeps an int as its decimal text in the INI file.
    settings_->setValue(key(section, name), value);
}

void SettingsStore::WriteBool(const QString &section, const QString &name, bool value)
{
    settings_->setValue(key(section, name), value ? 1 : 0);
}

void SettingsStore::WriteString(const QString &section, const QString &name, const QString &value)
{
    settings_->setValue(key(section, name), value);
}

void SettingsStore::WriteBinary(const QString &section, const QString &name, const QByteArray &value)
{
    settings_->setValue(key(section, name), value);
}

void SettingsStore::DeleteValue(const QString &section, const QString &name)
{
    settings_->remove(key(section, name));
}

void SettingsStore::EraseSection(const QString &section)
{
    settings_->remove(section);
}

QStringList SettingsStore::ValueNames(const QString &section)
{
    settings_->beginGroup(section);
    const QStringList names = settings_->childKeys();
    settings_->endGroup();
    return names;
}

bool SettingsStore::Flush()
{
    settings_->sync();
    if (settings_->status() == QSettings::NoError)
        return true;
    error_ = QStringLiteral("Echec à la définition des données pour '%1'").arg(settings_->fileName());
    lastFailure() = error_;
    return false;
}

} // namespace jorvane
