// The version-information file of the update check, read from bytes.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include "documents/versioninfo.h"

using namespace jorvane;

namespace {

// Each string gets the line break after it, the last one included, so an empty string stands for
// an empty line of the file.
QByteArray lines(std::initializer_list<const char *> list, const char *end = "\r\n")
{
    QByteArray b;
    for (const char *l : list)
        b += QByteArray(l) + end;
    return b;
}

// Builds one expected entry of a release list: the title first, made of the version and its date,
// then one string for each change line.
QStringList record(std::initializer_list<const char *> list)
{
    QStringList r;
    for (const char *l : list)
        r << QString::fromUtf8(l);
    return r;
}

} // namespace

TEST(VersionInfoText, TitlesAndFileNames)
{
    // The numbers are passed as year, month, day and come out reversed, padded to two digits for
    // day and month and four for the year: 7, 12, 31 gives 31/12/0007. An empty version still
    // leaves the blank before "du".
    EXPECT_EQ(FormatVersionDate(QStringLiteral("2.2"), 2008, 3, 5), QStringLiteral("2.2 du 05/03/2008"));
    EXPECT_EQ(FormatVersionDate(QStringLiteral("x"), 7, 12, 31), QStringLiteral("x du 31/12/0007"));
    EXPECT_EQ(FormatVersionDate(QString(), 2010, 10, 10), QStringLiteral(" du 10/10/2010"));
    const struct {
        const char *address, *name;
    } names[] = {
        {"http://www.example.org/jorvane/Jorvane2.2.zip", "Jorvane2.2.zip"},
        {"setup.exe", "setup.exe"},
        {"", ""},
        {"http://host/folder/", ""},
        {"a/b/c", "c"},
    };
    // The name is what follows the last slash: the whole text when it has none, nothing when it
    // ends with one.
    for (const auto &c : names)
        EXPECT_EQ(UrlFileName(QString::fromUtf8(c.address)), QString::fromUtf8(c.name)) << c.address;
    // The tests below depend on this date, since a release counts as newer by comparison with it.
    EXPECT_EQ(AppBuildDate, 20071030);
    EXPECT_EQ(AppVersionText(), QStringLiteral("2.1"));
    EXPECT_EQ(AppBuildDateText(), QStringLiteral("30/10/2007"));
}

TEST(VersionInfoRead, HeaderLinesAndDates)
{
    // Three lines only: no release file, no list; a line break at the end or not, LF, CR LF or CR.
    for (const char *end : {"\n", "\r\n", "\r"}) {
        const QByteArray three = lines({"2.2", "20080305", "http://www.example.org/page"}, end);
        // The second form loses the final break, two bytes for CR LF and one for the others, so
        // the page address then ends with the data itself.
        for (const QByteArray &bytes : {three, three.chopped(qstrlen(end))}) {
            const TVersionInfo v = ReadVersionInfo(bytes);
            ASSERT_TRUE(v.Ok);
            EXPECT_EQ(v.Version, QStringLiteral("2.2"));
            EXPECT_EQ(v.Date, 20080305);
            EXPECT_EQ(v.DateText, QStringLiteral("05/03/2008"));
            EXPECT_EQ(v.DownloadPage, QStringLiteral("http://www.example.org/page"));
            EXPECT_TRUE(v.ReleaseFileAddress.isEmpty());
            EXPECT_TRUE(v.AllReleases.isEmpty());
            EXPECT_TRUE(v.NewerReleases.isEmpty());
        }
    }
    // A date that is not a whole number, or too short to give a day, makes the file unreadable.
    const struct {
        // Blanks before the date are accepted, but a blank after it is not. Seven digits are too
        // few, and 99999999999 doesn't fit a 32-bit integer.
        QByteArray bytes;
        bool ok;
        int date;
    } cases[] = {
        {lines({"2.1", "20071030", "p"}), true, 20071030},
        {lines({"2.1", "  20071031", "p"}), true, 20071031},
        {lines({"2.1", "2007-10-30", "p"}), false, 0},
        {lines({"2.1", "20071030 ", "p"}), false, 0},
        {lines({"2.1", "2007103", "p"}), false, 0},
        {lines({"2.1", "99999999999", "p"}), false, 0},
        {lines({"2.1"}), false, 0},
        {QByteArray(), false, 0},
    };
    for (const auto &c : cases) {
        const TVersionInfo v = ReadVersionInfo(c.bytes);
        EXPECT_EQ(v.Ok, c.ok) << c.bytes.constData();
        // The date is compared only for a readable file; the 0 in the refused rows is not checked.
        if (c.ok) {
            EXPECT_EQ(v.Date, c.date);
        }
    }
}

TEST(VersionInfoRead, RecordsNewerAndAll)
{
    // After the page and the release file comes the count of records, then for each its version,
    // date, number of changes and the changes, with nothing between records. "3 records" and " 1"
    // show that a count may have text after it or a blank before it.
    const QByteArray file = lines({"2.3", "20090101", "http://www.example.org/page",
                                   "http://www.example.org/files/Jorvane2.3.zip", "3 records",
                                   "2.3", "20090101", "2", "plus rapide", "nouveaux opérateurs",
                                   "2.1", "20071030", " 1", "première version", "2.2", "20071031",
                                   "0"});
    const TVersionInfo v = ReadVersionInfo(file);
    ASSERT_TRUE(v.Ok);
    EXPECT_EQ(v.ReleaseFileAddress, QStringLiteral("http://www.example.org/files/Jorvane2.3.zip"));
    const QList<QStringList> all = {
        record({"2.3 du 01/01/2009", "plus rapide", "nouveaux opérateurs"}),
        record({"2.1 du 30/10/2007", "première version"}),
        record({"2.2 du 31/10/2007"}),
    };
    // The date decides, and it must be later than the build's: 20071030 equals it and is left out,
    // 20071031 is one day later and is kept. The file's order is preserved.
    const QList<QStringList> newer = {all[0], all[2]};
    EXPECT_EQ(v.AllReleases, all);
    EXPECT_EQ(v.NewerReleases, newer);

    // Only old records: nothing newer, the complete history is there.
    const TVersionInfo old = ReadVersionInfo(lines(
        {"2.1", "20071030", "p", "", "1", "2.0", "20070101", "1", "corrections"}));
    // The empty fourth line gives no address but still holds its place, so the count is found on
    // the fifth.
    EXPECT_TRUE(old.ReleaseFileAddress.isEmpty());
    EXPECT_TRUE(old.NewerReleases.isEmpty());
    EXPECT_EQ(old.AllReleases, QList<QStringList>{record({"2.0 du 01/01/2007", "corrections"})});
}

TEST(VersionInfoRead, DamagedListsKeepWhatCameBefore)
{
    const char *head[] = {"2.2", "20080101", "p", "http://h/f.zip"};
    // Puts the four good header lines first, so that the strings given start at the count of
    // records.
    auto file = [&](std::initializer_list<const char *> rest) {
        QByteArray b;
        for (const char *l : head)
            b += QByteArray(l) + "\n";
        for (const char *l : rest)
            b += QByteArray(l) + "\n";
        return b;
    };
    const struct {
        const char *name;
        QByteArray bytes;
        // A record needs its version and a good date to be kept. With a bad change count it keeps
        // its title alone and reading stops there, so "b" is lost. Counts that are too large, even
        // 99999999999, just take the lines that remain.
        QList<QStringList> all;
    } cases[] = {
        {"count not a number", file({"deux", "2.2", "20080101", "0"}), {}},
        {"empty count line", file({"", "2.2", "20080101", "0"}), {}},
        {"second change count bad",
         file({"2", "2.2", "20080101", "1", "a", "2.3", "20080202", "x", "b"}),
         {record({"2.2 du 01/01/2008", "a"}), record({"2.3 du 02/02/2008"})}},
        {"bad date of the second record",
         file({"2", "2.2", "20080101", "1", "a", "2.1", "2007-10", "0"}),
         {record({"2.2 du 01/01/2008", "a"})}},
        {"count larger than the records",
         file({"2000000000", "2.2", "20080101", "1", "a"}), {record({"2.2 du 01/01/2008", "a"})}},
        {"change count beyond the end", file({"1", "2.2", "20080101", "99999999999", "a", "b"}),
         {record({"2.2 du 01/01/2008", "a", "b"})}},
        {"record cut after its version", file({"2", "2.2", "20080101", "0", "2.3"}),
         {record({"2.2 du 01/01/2008"})}},
        {"negative count", file({"-3", "2.2", "20080101", "0"}), {}},
    };
    for (const auto &c : cases) {
        const TVersionInfo v = ReadVersionInfo(c.bytes);
        // Damage in the list doesn't make the file unreadable, as the header lines before it are
        // good.
        EXPECT_TRUE(v.Ok) << c.name;
        EXPECT_EQ(v.AllReleases, c.all) << c.name;
        EXPECT_EQ(v.NewerReleases, c.all) << c.name; // every record here is newer than the build
    }
}

TEST(VersionInfoRead, TextEncodingAndSizeLimit)
{
    // Windows-1252 bytes (é = 0xE9) and the same text in UTF-8 read alike.
    const QByteArray ansi = QByteArray("2.2 b\xE9ta\n20080101\np\n");
    // The hexadecimal escape ends at the "t" because that is no hexadecimal digit; a digit or a
    // letter from a to f there would be taken into it.
    const QByteArray utf8 = QByteArray("2.2 b\xC3\xA9ta\n20080101\np\n");
    EXPECT_EQ(ReadVersionInfo(ansi).Version, QStringLiteral("2.2 bêta").replace(u'ê', u'é'));
    EXPECT_EQ(ReadVersionInfo(utf8).Version, ReadVersionInfo(ansi).Version);

    // Only the first 64 KiB count: change lines beyond them are not read.
    QByteArray big = lines({"2.2", "20080101", "p", "", "1", "2.2", "20080101", "100000"}, "\n");
    // The header, the count and the record's first three lines take 38 bytes here; the change
    // lines start after them.
    const qsizetype headSize = big.size();
    const QByteArray change("0123456789abcde\n"); // 16 bytes a line
    // Twice the limit gives 8190 change lines, and the record announces 100000, so neither the end
    // of the data nor the count can stop the reading before the limit does.
    while (big.size() < 2 * MaxVersionInfoBytes)
        big += change;
    const TVersionInfo v = ReadVersionInfo(big);
    ASSERT_EQ(v.AllReleases.size(), 1);
    // Whole lines that fit, plus the cut one at the limit.
    const qsizetype expected = (MaxVersionInfoBytes - headSize + change.size() - 1) / change.size();
    // The title is the entry's first string and is not counted. With 65536 bytes, 65498 are left
    // after the 38, which is 4093 whole lines and 10 bytes of another: rounded up, 4094.
    EXPECT_EQ(v.AllReleases[0].size() - 1, expected);
}
