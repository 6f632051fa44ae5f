#pragma once
// The catalogue of installed font families with their character sets, script names and, for
// bitmap fonts, their sizes. Character sets keep the Windows numbers (0 ANSI, 204 Russian, ...)
// because documents and settings store them; on this system they are derived from the
// writing systems Qt reports.
#include <QList>
#include <QString>
#include <QStringList>

namespace jorvane {

// Font-type bits of an enumerated font.
enum TFontTypeBits : int { RASTER_FONTTYPE = 1, DEVICE_FONTTYPE = 2, TRUETYPE_FONTTYPE = 4 };

class TMyFontList {
public:
    void AddFont(const QString &name, int kind, int charset, const QString &script, int fontType,
                 int size);
    // The first character set of the family; 1 (default) when absent.
    int GetFontCharset(const QString &name) const;
    bool IsTrueType(const QString &name) const;
    bool IsVectorFont(const QString &name) const;
    bool Contains(const QString &name) const;
    // Copies of the family's lists; left as they were when the name is absent.
    void GetSizes(const QString &name, QList<int> &sizes) const;
    void GetScripts(const QString &name, QStringList &scripts) const;
    void GetCharsets(const QString &name, QList<int> &charsets) const;
    // The character set beside the first occurrence of the script; 0 when none.
    int CharsetOfScript(const QString &script) const;

    int Count() const { return int(families_.size()); }
    QString Name(int index) const { return families_.at(index).Name; }
    int Kind(int index) const { return families_.at(index).Kind; }
    QStringList Names() const;
    void Clear() { families_.clear(); }

private:
    struct Family {
        QString Name;
        int Kind = 0;
        QList<int> Charsets;
        QStringList CharsetNames;
        QStringList Scripts;
        bool TrueType = false;
        bool Vector = false;
        QList<int> Sizes;
    };
    const Family *find(const QString &name) const;
    QList<Family> families_;
};

// The Windows identifier of a character set ("ANSI_CHARSET"); "" for an unknown number.
QString CharsetIdentifier(int charset);

// The installed family that draws a stored font name: the name itself when the catalogue has
// it, else the family fontconfig matches for it (through Qt's font matching), as
// "MS Sans Serif" draws in the installed sans-serif family. Records and documents keep the
// stored name; only the drawing uses this one.
QString DrawnFontFamily(const QString &storedName);

// The one catalogue, filled from the installed fonts on first use (FillSystemFontList).
TMyFontList &SystemFontList();
// Enumerates the installed families into the catalogue: scalable fonts as TrueType (kind 1,
// size 0), bitmap fonts once per available size (FillFontList of the installed families).
void FillSystemFontList(TMyFontList &list);
// The families given into the catalogue, as above; a family whose name is not all Windows-1252
// is left out (documents keep font names in that set).
void FillFontList(TMyFontList &list, const QStringList &families);

} // namespace jorvane
