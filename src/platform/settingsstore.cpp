#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>

#include <stdio.h>
#include <unistd.h>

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

// A name beside path that no other file and no earlier QSettings has used: QSettings keeps
// what it read of each file name, and a check must read the disk.
QString sideName(const QString &path, const char *what)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1.%2-%3-%4")
        .arg(path, QLatin1String(what))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

// A second name for the file at path, which keeps its bytes whatever becomes of path. Taking
// it writes nothing, so it works on a full disk.
QString linkTo(const QString &path, const char *what)
{
    const QString name = sideName(path, what);
    return ::link(QFile::encodeName(path).constData(), QFile::encodeName(name).constData()) == 0
               ? name
               : QString();
}

// A value as the INI file gives it back: bytes stay bytes, everything else reads as text.
QVariant asStored(const QVariant &v)
{
    return v.typeId() == QMetaType::QByteArray ? QVariant(v.toByteArray()) : QVariant(v.toString());
}

// True when the file at path holds every key of settings with its value, and nothing else.
// A folder that takes no second name for a file cannot be checked this way; there the status
// QSettings gave is all we know.
bool fileHolds(const QString &path, QSettings &settings)
{
    const QString check = linkTo(path, "check");
    if (check.isEmpty())
        return QFileInfo(path).isFile();
    bool same = false;
    {
        QSettings written(check, QSettings::IniFormat);
        QStringList keys = settings.allKeys();
        QStringList found = written.allKeys();
        keys.sort();
        found.sort();
        same = written.status() == QSettings::NoError && keys == found;
        for (qsizetype i = 0; same && i < keys.size(); ++i)
            same = asStored(written.value(keys[i])) == asStored(settings.value(keys[i]));
    }
    QFile::remove(check);
    return same;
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
    if (changed_)
        Flush();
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
    changed_ = true;
    // QSettings keeps an int as its decimal text in the INI file.
    settings_->setValue(key(section, name), value);
}

void SettingsStore::WriteBool(const QString &section, const QString &name, bool value)
{
    changed_ = true;
    settings_->setValue(key(section, name), value ? 1 : 0);
}

void SettingsStore::WriteString(const QString &section, const QString &name, const QString &value)
{
    changed_ = true;
    settings_->setValue(key(section, name), value);
}

void SettingsStore::WriteBinary(const QString &section, const QString &name, const QByteArray &value)
{
    changed_ = true;
    settings_->setValue(key(section, name), value);
}

void SettingsStore::DeleteValue(const QString &section, const QString &name)
{
    changed_ = true;
    settings_->remove(key(section, name));
}

void SettingsStore::EraseSection(const QString &section)
{
    changed_ = true;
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
    if (!changed_) {
        settings_->sync();
        return settings_->status() == QSettings::NoError || fail();
    }
    changed_ = false;
    // QSettings puts a new file in place even when the disk refused its last bytes, and says
    // nothing. So the old file is kept under a second name while it writes, the new one is
    // read back, and the old one goes back in place unless the new one holds every value.
    const QString path = settings_->fileName();
    const bool existed = QFileInfo(path).isFile();
    const QString kept = existed ? linkTo(path, "old") : QString();
    settings_->sync();
    const bool ok = settings_->status() == QSettings::NoError && fileHolds(path, *settings_);
    if (!kept.isEmpty()) {
        if (!ok)
            ::rename(QFile::encodeName(kept).constData(), QFile::encodeName(path).constData());
        // Still there when the new file was never put in place: both names were one file.
        QFile::remove(kept);
    } else if (!ok && !existed) {
        QFile::remove(path);
    }
    return ok || fail();
}

bool SettingsStore::fail()
{
    error_ = QStringLiteral("Echec à la définition des données pour '%1'").arg(settings_->fileName());
    lastFailure() = error_;
    return false;
}

} // namespace jorvane
