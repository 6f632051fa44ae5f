/*
 * Keeps one entry per family name, built up by repeated AddFont calls and looked up by exact,
 * case-sensitive name. FillFontList turns what Qt reports into those calls: writing systems become
 * character sets, and scalability becomes the font-type bit. SystemFontList fills the shared
 * catalogue on first use, and DrawnFontFamily consults it before asking Qt for a match.
 */
#include "platform/fontlist.h"

#include "common/text/cp1252.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

namespace jorvane {

// The pointer goes into families_, so it holds only until the list next changes.
const TMyFontList::Family *TMyFontList::find(const QString &name) const
{
    for (const Family &f : families_)
        if (f.Name == name)
            return &f;
    return nullptr;
}

void TMyFontList::AddFont(const QString &name, int kind, int charset, const QString &script,
                          int fontType, int size)
{
    const bool tt = fontType & TRUETYPE_FONTTYPE;
    // Vector means neither the raster nor the TrueType bit is set: 2 gives a vector font, 1 a
    // bitmap font, 4 a TrueType font.
    const bool vector = !(fontType & (RASTER_FONTTYPE | TRUETYPE_FONTTYPE));
    Family *fam = nullptr;
    for (Family &f : families_)
        if (f.Name == name)
            fam = &f;
    // The first call for a name settles Kind, TrueType and Vector; later calls add only sizes and
    // character sets.
    if (!fam) {
        Family f;
        f.Name = name;
        f.Kind = kind;
        f.TrueType = tt;
        f.Vector = vector;
        if (!tt)
            f.Sizes.append(size);
        families_.append(f);
        // Taken after the append, which may move the entries in memory.
        fam = &families_.last();
    } else if (!tt && !fam->Sizes.contains(size)) {
        fam->Sizes.append(size);
    }
    // Charsets, CharsetNames and Scripts grow together, so one index serves all three;
    // CharsetOfScript relies on it. A character set already present drops the script that came
    // with it.
    if (!fam->Charsets.contains(charset)) {
        fam->Charsets.append(charset);
        fam->CharsetNames.append(CharsetIdentifier(charset));
        fam->Scripts.append(script);
    }
}

int TMyFontList::GetFontCharset(const QString &name) const
{
    const Family *f = find(name);
    return f && !f->Charsets.isEmpty() ? f->Charsets.front() : 1;
}

bool TMyFontList::IsTrueType(const QString &name) const
{
    const Family *f = find(name);
    return f && f->TrueType;
}

bool TMyFontList::IsVectorFont(const QString &name) const
{
    const Family *f = find(name);
    return f && f->Vector;
}

bool TMyFontList::Contains(const QString &name) const
{
    return find(name) != nullptr;
}

void TMyFontList::GetSizes(const QString &name, QList<int> &sizes) const
{
    if (const Family *f = find(name))
        sizes = f->Sizes;
}

void TMyFontList::GetScripts(const QString &name, QStringList &scripts) const
{
    if (const Family *f = find(name))
        scripts = f->Scripts;
}

void TMyFontList::GetCharsets(const QString &name, QList<int> &charsets) const
{
    if (const Family *f = find(name))
        charsets = f->Charsets;
}

// Families are searched in the order they were added, so the first one carrying the script decides
// the number.
int TMyFontList::CharsetOfScript(const QString &script) const
{
    for (const Family &f : families_)
        for (qsizetype i = 0; i < f.Scripts.size(); ++i)
            if (f.Scripts.at(i) == script)
                return f.Charsets.at(i);
    return 0;
}

QStringList TMyFontList::Names() const
{
    QStringList names;
    for (const Family &f : families_)
        names.append(f.Name);
    return names;
}

QString CharsetIdentifier(int charset)
{
    switch (charset) {
    case 0: return QStringLiteral("ANSI_CHARSET");
    case 1: return QStringLiteral("DEFAULT_CHARSET");
    case 2: return QStringLiteral("SYMBOL_CHARSET");
    case 77: return QStringLiteral("MAC_CHARSET");
    case 128: return QStringLiteral("SHIFTJIS_CHARSET");
    case 129: return QStringLiteral("HANGEUL_CHARSET");
    case 134: return QStringLiteral("GB2312_CHARSET");
    case 136: return QStringLiteral("CHINESEBIG5_CHARSET");
    case 161: return QStringLiteral("GREEK_CHARSET");
    case 162: return QStringLiteral("TURKISH_CHARSET");
    case 163: return QStringLiteral("VIETNAMESE_CHARSET");
    case 177: return QStringLiteral("HEBREW_CHARSET");
    case 178: return QStringLiteral("ARABIC_CHARSET");
    case 186: return QStringLiteral("BALTIC_CHARSET");
    case 204: return QStringLiteral("RUSSIAN_CHARSET");
    case 222: return QStringLiteral("THAI_CHARSET");
    case 238: return QStringLiteral("EASTEUROPE_CHARSET");
    case 255: return QStringLiteral("OEM_CHARSET");
    default: return QString();
    }
}

namespace {

struct ScriptCharset {
    QFontDatabase::WritingSystem System;
    int Charset;
    const char *Script; // UTF-8
};

// Writing systems that have a Windows character set, with the script names the choosers show.
const ScriptCharset scriptCharsets[] = {
    {QFontDatabase::Latin, 0, "Occidental"},
    {QFontDatabase::Greek, 161, "Grec"},
    {QFontDatabase::Cyrillic, 204, "Cyrillique"},
    {QFontDatabase::Hebrew, 177, "Hébreu"},
    {QFontDatabase::Arabic, 178, "Arabe"},
    {QFontDatabase::Thai, 222, "Thaï"},
    {QFontDatabase::Vietnamese, 163, "Vietnamien"},
    {QFontDatabase::SimplifiedChinese, 134, "Chinois simplifié"},
    {QFontDatabase::TraditionalChinese, 136, "Chinois traditionnel"},
    {QFontDatabase::Japanese, 128, "Japonais"},
    {QFontDatabase::Korean, 129, "Coréen"},
    {QFontDatabase::Symbol, 2, "Symbole"},
};

} // namespace

void FillSystemFontList(TMyFontList &list)
{
    FillFontList(list, QFontDatabase::families());
}

void FillFontList(TMyFontList &list, const QStringList &families)
{
    for (const QString &family : families) {
        // Chosen, a name the files cannot hold would come back as question marks.
        if (!Cp1252HoldsAll(family))
            continue;
        const bool scalable = QFontDatabase::isSmoothlyScalable(family) ||
                              QFontDatabase::isScalable(family);
        // The order in which Qt reports the writing systems is kept, and the first set added is
        // what GetFontCharset later answers.
        QList<std::pair<int, QString>> sets;
        for (QFontDatabase::WritingSystem ws : QFontDatabase::writingSystems(family))
            for (const ScriptCharset &sc : scriptCharsets)
                if (sc.System == ws)
                    sets.append({sc.Charset, QString::fromUtf8(sc.Script)});
        // A family with no writing system in the table still gets one set; otherwise the loops
        // below would add nothing and the family would be missing.
        if (sets.isEmpty())
            sets.append({1, QStringLiteral("Occidental")});
        if (scalable) {
            for (const auto &s : sets)
                list.AddFont(family, 1, s.first, s.second, TRUETYPE_FONTTYPE, 0);
        } else {
            QList<int> sizes = QFontDatabase::pointSizes(family);
            // One size of 0 lets the loop run once, so the family is listed even when Qt names no
            // sizes.
            if (sizes.isEmpty())
                sizes.append(0);
            // AddFont drops the repeats: 2 sizes and 3 sets make 6 calls but leave one family with
            // 2 sizes and 3 sets.
            for (int size : sizes)
                for (const auto &s : sets)
                    list.AddFont(family, 0, s.first, s.second, RASTER_FONTTYPE, size);
        }
    }
}

QString DrawnFontFamily(const QString &storedName)
{
    // A family that FillFontList left out for its name is not found here and goes through the
    // match below.
    if (SystemFontList().Contains(storedName))
        return storedName;
    // Asked once per name: the match does not change while the program runs.
    static QHash<QString, QString> matched;
    auto it = matched.constFind(storedName);
    if (it == matched.constEnd())
        it = matched.insert(storedName, QFontInfo(QFont(storedName)).family());
    return *it;
}

TMyFontList &SystemFontList()
{
    // Filled once, at the first call, and never deleted, so the reference stays usable until the
    // program ends.
    static TMyFontList *list = [] {
        auto *l = new TMyFontList;
        FillSystemFontList(*l);
        return l;
    }();
    return *list;
}

} // namespace jorvane
