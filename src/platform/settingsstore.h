#pragma once
// The settings store: sections and values of the program's settings over QSettings
// (INI format, organisation "Talvique", application "Jorvane"). Integers and Booleans are
// kept as decimal text, strings as text, binary values as byte arrays. Reads never fail:
// a missing or unreadable value gives the caller's default.
#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace jorvane {

class SettingsStore {
public:
    // Opens the program's settings, or the file set by setSettingsFileForTests().
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // section may hold sub-keys separated by "/" ("ToolBars/TBToolWindowListeOperateurs").
    int ReadInteger(const QString &section, const QString &name, int def);
    // An integer outside low..high reads as the default too.
    int ReadIntegerInRange(const QString &section, const QString &name, int def, int low, int high);
    bool ReadBool(const QString &section, const QString &name, bool def);
    QString ReadString(const QString &section, const QString &name, const QString &def);
    // Empty when missing.
    QByteArray ReadBinary(const QString &section, const QString &name);
    bool ValueExists(const QString &section, const QString &name);

    void WriteInteger(const QString &section, const QString &name, int value);
    void WriteBool(const QString &section, const QString &name, bool value);
    void WriteString(const QString &section, const QString &name, const QString &value);
    void WriteBinary(const QString &section, const QString &name, const QByteArray &value);

    void DeleteValue(const QString &section, const QString &name);
    // Removes a section with every value and sub-section in it.
    void EraseSection(const QString &section);
    // The value names of a section (not its sub-sections).
    QStringList ValueNames(const QString &section);

    // Writes pending changes; false (with the French message in lastError() and
    // SettingsErrorText()) when the store could not be written, and then the file keeps what
    // it held before. A store left with changes writes them when it is destroyed.
    bool Flush();
    QString lastError() const { return error_; }

private:
    QString key(const QString &section, const QString &name) const;
    bool fail();
    std::unique_ptr<QSettings> settings_;
    QString error_;
    bool changed_ = false;
};

// Reads a whole decimal integer ("-3", " 12 "); false for anything else ("abc", "1.5", "").
bool ParseSettingsInteger(const QString &text, int &value);

// The message of the last write that failed.
QString SettingsErrorText();

// Directs every store to this INI file (tests); an empty path goes back to the user's settings.
void setSettingsFileForTests(const QString &iniPath);

} // namespace jorvane
