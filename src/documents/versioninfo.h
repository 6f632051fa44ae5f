#pragma once
// The version-information file the update check downloads: the newest release, its date, the
// download page, the optional address of the release file, and the list of releases with their
// changes. Read from bytes, with nothing trusted: the file comes from the network.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace jorvane {

// The running build: its version text, its date as shown and as the integer YYYYMMDD that the
// dates of the version-information file are compared with.
inline constexpr int AppBuildDate = 20071030;
QString AppVersionText();  // "2.1"
QString AppBuildDateText(); // "30/10/2007"

// At most this much of the version-information file is read.
inline constexpr qsizetype MaxVersionInfoBytes = 64 * 1024;

// One release: element 0 is its title (FormatVersionDate), the others its change lines.
using TReleaseRecord = QStringList;

struct TVersionInfo {
    // False when the file could not be read up to its download page (a missing or malformed
    // date of the newest release): nothing below is to be used then.
    bool Ok = false;
    QString Version;       // line 1, as written
    int Date = 0;          // line 2 as an integer (YYYYMMDD)
    QString DateText;      // line 2 as DD/MM/YYYY
    QString DownloadPage;  // line 3
    QString ReleaseFileAddress; // line 4, empty when absent
    QList<TReleaseRecord> NewerReleases; // records dated after the build, in file order
    QList<TReleaseRecord> AllReleases;   // every record, in file order
};

// Reads the file's bytes (only the first MaxVersionInfoBytes are looked at). Lines end with
// LF, CR LF or CR. Text is UTF-8 when it is valid UTF-8, else Windows-1252. A damaged list of
// records only ends the list early; the records read before the damage are kept.
TVersionInfo ReadVersionInfo(const QByteArray &bytes);

// "<version> du DD/MM/YYYY" (day and month on at least two digits, the year on four).
QString FormatVersionDate(const QString &version, int year, int month, int day);

// The part of an address after its last "/"; the whole address when it has none.
QString UrlFileName(const QString &address);

// Parses a date line YYYYMMDD: the whole line must be an integer, and characters 1-4, 5-6 and
// 7-8 give year, month and day. False when any of these is not a number.
bool ParseVersionDate(const QString &line, int &date, int &year, int &month, int &day);

} // namespace jorvane
