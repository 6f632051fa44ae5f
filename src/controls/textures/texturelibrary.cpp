/*
 * Fills and keeps the run's list of texture pictures. LoadTexturesConfig rebuilds it from saved
 * entries and falls back to LoadTextures, which reads the stock folder, then the user folder, and
 * asks the user what to do when one is missing. ListPictureFiles supplies the files in natural
 * order, which decides the Index they get. The list, the folder overrides and the loaded flag are
 * statics shared by these functions, so SetTextureFolders must run before a load to affect it.
 * TexturesSettings turns the list back into entries for the next run.
 */
#include "controls/textures/texturelibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include "common/program/dialogs.h"
#include "common/files/pictures.h"
#include "language/engine/commondecl.h"
#include "platform/apphints.h"

namespace jorvane {

namespace {

struct LibraryState {
    QString Stock, User, Other; // overrides (tests); empty: the defaults
    bool Loaded = false;
};

LibraryState &state()
{
    static LibraryState s;
    return s;
}

// An empty folder stays empty: adding a slash would turn it into the root directory.
QString withSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString userDataFolder()
{
    // writableLocation only names a folder and may name one that does not exist; LoadTextures
    // creates the user folder under it when needed.
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.jorvane");
    return withSlash(base);
}

// QChar::isDigit would also accept digits of other scripts, which compareNumbers could not rank by
// plain character comparison.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Compares the digit run of a at i with that of b at j by value (leading zeros aside, any
// length); moves both past their runs.
int compareNumbers(const QString &a, qsizetype &i, const QString &b, qsizetype &j)
{
    // Skips leading zeros, then the digits, leaving k after the run; returns where the significant
    // digits start.
    auto run = [](const QString &s, qsizetype &k) {
        while (k < s.size() && s[k] == QLatin1Char('0'))
            ++k;
        const qsizetype start = k;
        while (k < s.size() && isAsciiDigit(s[k]))
            ++k;
        return start;
    };
    const qsizetype sa = run(a, i), sb = run(b, j);
    const qsizetype la = i - sa, lb = j - sb;
    // Without leading zeros the longer run is the larger number, so nothing is converted and
    // nothing can overflow. "007" against "12" has lengths 1 and 2 and gives -1; "000" has length
    // 0 and equals "0".
    if (la != lb)
        return la < lb ? -1 : 1;
    for (qsizetype k = 0; k < la; ++k)
        if (a[sa + k] != b[sb + k])
            return a[sa + k] < b[sb + k] ? -1 : 1;
    return 0;
}

// Appends the pictures of folder to textures (stock or user ones), up to MaxTextures.
void loadFolder(const QString &folder, bool stock, TArrayTTexture &textures)
{
    for (const QString &path : ListPictureFiles(folder)) {
        // The limit counts the whole list, so user pictures get only the room that stock ones
        // left.
        if (static_cast<int>(textures.size()) >= MaxTextures)
            return;
        QImage picture;
        const bool read = LoadPictureFile(path, picture);
        if (!read || picture.isNull()) {
            dialogs().ShowMessage(CannotLoadPictureText(path), CannotLoadPictureCaption());
            continue;
        }
        if (picture.width() < 1 && picture.height() < 1)
            continue;
        TTexture t;
        t.Bitmap = picture;
        // The full path is kept, so that the list saved at exit can be read back and the
        // manager can find the files again.
        t.FileName = path;
        t.Name = QFileInfo(path).fileName();
        t.Stock = stock;
        t.IsUser = !stock;
        // Read before push_back, so Index equals the position in the list, starting at 0.
        t.Index = static_cast<int32_t>(textures.size());
        textures.push_back(std::move(t));
    }
}

} // namespace

TArrayTTexture &TextureLibrary()
{
    static TArrayTTexture textures;
    return textures;
}

QString StockTexturesFolder()
{
    const QString &o = state().Stock;
    return o.isEmpty() ? withSlash(DataFolder() + QStringLiteral("/textures")) : withSlash(o);
}

QString UserTexturesFolder()
{
    const QString &o = state().User;
    return o.isEmpty() ? userDataFolder() + QStringLiteral("textures/user/") : withSlash(o);
}

QString OtherTexturesFolder()
{
    const QString &o = state().Other;
    return o.isEmpty() ? userDataFolder() + QStringLiteral("textures/othertextures/") : withSlash(o);
}

// An empty argument restores that folder's default. Pictures already loaded stay until the next
// load.
void SetTextureFolders(const QString &stock, const QString &user, const QString &other)
{
    state().Stock = stock;
    state().User = user;
    state().Other = other;
}

QStringList PictureNameFilters()
{
    QStringList filters;
    for (const char *mask : PictureFileExtensions)
        filters << QString::fromUtf8(mask);
    return filters;
}

QStringList PictureExtensions()
{
    QStringList extensions;
    // Relies on masks being one star followed by the extension in lower case, since
    // HasPictureExtension lowers only the file's side.
    for (const char *mask : PictureFileExtensions)
        extensions << QString::fromUtf8(mask).mid(1); // "*.bmp" -> ".bmp"
    return extensions;
}

bool HasPictureExtension(const QString &fileName)
{
    // The folder part goes first, so that a dot in it does not count: "/a.b/c" has no extension,
    // while "x.tar.PNG" is tested as ".png".
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return PictureExtensions().contains(name.mid(dot).toLower());
}

// Orders names without regard to case and with digit runs by value. For "wood2.png" and
// "Wood10.png" the letters match, then 2 is below 10, so the first comes first.
bool TextureFileNameLess(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            if (const int c = compareNumbers(a, i, b, j); c != 0)
                return c < 0;
            // compareNumbers has already moved i and j past both runs; the increments below would
            // skip a character.
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    // One name is used up here, so the one with nothing left comes first: "pic" before "pic1".
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // Reached by names that differ only in case or leading zeros, such as "A1" and "a01". The
    // plain comparison settles them, so distinct names do not tie and std::sort gives a repeatable
    // order.
    return a < b;
}

QStringList ListPictureFiles(const QString &folder)
{
    QDir dir(folder);
    // An empty path must be refused by itself, because QDir takes it as the current directory.
    if (folder.isEmpty() || !dir.exists())
        return {};
    const QFileInfoList infos =
        dir.entryInfoList(PictureNameFilters(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList names;
    names.reserve(infos.size());
    for (const QFileInfo &info : infos)
        if (info.isFile() && HasPictureExtension(info.fileName()))
            names << info.fileName();
    std::sort(names.begin(), names.end(), TextureFileNameLess);
    const QString base = withSlash(folder);
    for (QString &name : names)
        name.prepend(base);
    return names;
}

QString CannotLoadPictureText(const QString &path)
{
    return QStringLiteral("Le fichier") + QLatin1Char(' ') + path + QLatin1Char('\n')
           + QStringLiteral("ne peut être ouvert.") + QStringLiteral("\n\n")
           + QStringLiteral("Le fichier est endommagé ou n'a pas un format d'image reconnu.");
}

QString CannotLoadPictureCaption()
{
    return QStringLiteral("Chargement de l'image impossible!");
}

QString MissingStockFolderText(const QString &relativeFolder)
{
    return QStringLiteral("Le répertoire contenant les textures de Jorvane est introuvable!")
           + QStringLiteral("\n\n")
           + MissingFolderAdvice(relativeFolder, QStringLiteral("contenant %1").arg(QStringLiteral("jorvane ")));
}

QString MissingFolderAdvice(const QString &folder, const QString &where)
{
    // Each arg() works on its own piece of text, so a "%1" inside folder is not replaced by where.
    return QStringLiteral("Veuillez placer le répertoire \"%1\"").arg(folder)
           + QStringLiteral(" dans le répertoire %1 ou").arg(where) + QLatin1Char('\n')
           + QStringLiteral("réinstaller/réparer l'application à l'aide du programme d'installation.");
}

QString MissingUserFolderText()
{
    // The user's textures lie in his own data folder, not beside the program.
    const QString clean = QDir::cleanPath(UserTexturesFolder());
    const QString tail = QStringLiteral("/textures/user");
    QString folder = QStringLiteral("textures/user"), base;
    // "/d/textures/user" loses the 14 characters of tail and leaves base "/d". An override such as
    // "/tmp/mine/" gives folder "mine" and base "/tmp"; cleanPath has removed the final slash,
    // without which fileName() would be empty.
    if (clean.endsWith(tail)) {
        base = clean.chopped(tail.size());
    } else {
        folder = QFileInfo(clean).fileName();
        base = QFileInfo(clean).path();
    }
    return QStringLiteral("Le répertoire contenant les textures utilisateur est introuvable!")
           + QStringLiteral("\n\n") + MissingFolderAdvice(folder, QLatin1Char('"') + base + QLatin1Char('"'));
}

void LoadTextures()
{
    TArrayTTexture &textures = TextureLibrary();
    textures.clear();
    // Set before the folders are looked at, so a load the user abandons counts as done too.
    state().Loaded = true;
    const QString stock = StockTexturesFolder();
    bool ignoreStock = false;
    // A new QFileInfo on each pass reads the disk again, so a retry sees a folder put back in the
    // meantime.
    while (!QFileInfo(stock).isDir()) {
        const int answer = dialogs().MessageDlgDSA(
            -1, MissingStockFolderText(QStringLiteral("data/textures")), ApplicationTitle(),
            TMsgDlgType::mtWarning, mbAbort | mbRetry | mbIgnore);
        if (answer == mrRetry)
            continue;
        if (answer == mrIgnore) {
            ignoreStock = true;
            break;
        }
        return; // Abandonner: no user textures either
    }
    if (!ignoreStock)
        loadFolder(stock, true, textures);

    const QString user = UserTexturesFolder();
    // mkpath also creates missing parent folders; the question appears only when that fails. Any
    // answer but retry ends here and keeps the stock pictures already loaded.
    while (!QFileInfo(user).isDir() && !QDir().mkpath(user)) {
        const int answer = dialogs().MessageDlgDSA(
            -1,
            MissingUserFolderText(), ApplicationTitle(), TMsgDlgType::mtWarning, mbRetry | mbIgnore);
        if (answer != mrRetry)
            return;
    }
    loadFolder(user, false, textures);
}

void LoadTexturesConfig(const std::vector<TTextureSetting> &entries)
{
    TArrayTTexture &textures = TextureLibrary();
    textures.clear();
    state().Loaded = true;
    // Limits the entries looked at, not the pictures loaded: skipped entries count towards
    // MaxTextures.
    const size_t count = std::min(entries.size(), static_cast<size_t>(MaxTextures));
    for (size_t i = 0; i < count; ++i) {
        const TTextureSetting &entry = entries[i];
        // Missing or unreadable files are passed over without a message, unlike in loadFolder.
        if (entry.File.isEmpty() || !QFileInfo(entry.File).isFile())
            continue;
        QImage picture;
        if (!LoadPictureFile(entry.File, picture) || picture.isNull())
            continue;
        TTexture t;
        t.Bitmap = picture;
        t.FileName = entry.File;
        t.Name = QFileInfo(entry.File).fileName();
        t.IsUser = entry.IsUser;
        t.Stock = !entry.IsUser;
        // Taken from the list, not from i, so skipped entries leave no gap: if the second of three
        // is missing, the others get 0 and 1.
        t.Index = static_cast<int32_t>(textures.size());
        textures.push_back(std::move(t));
    }
    // With no picture restored the folders are read instead, which may ask the user questions.
    if (textures.empty())
        LoadTextures();
}

// Keeps the list's order and stores only path and origin; the pictures are read from disk again at
// the next load.
std::vector<TTextureSetting> TexturesSettings()
{
    std::vector<TTextureSetting> list;
    list.reserve(TextureLibrary().size());
    for (const TTexture &t : TextureLibrary())
        list.push_back(TTextureSetting{t.FileName, t.IsUser});
    return list;
}

// True once either loader has started, even if it found no picture. SetTextures does not change
// it.
bool TextureLibraryLoaded()
{
    return state().Loaded;
}

// Returned by reference so that callers can store the name through it; empty until one does.
QString &LastPictureFileName()
{
    static QString name;
    return name;
}

void SetTextures(const TArrayTTexture &textures)
{
    // Built aside and moved in at the end, so textures may be the library itself. References to
    // the library's old elements are invalid afterwards.
    TArrayTTexture copy;
    copy.reserve(textures.size());
    for (const TTexture &t : textures) {
        TTexture c = t;
        // Copying a QImage shares its pixels until one side is written to; copy() separates them
        // at once.
        c.Bitmap = t.Bitmap.copy(); // a picture of its own
        copy.push_back(std::move(c));
    }
    TextureLibrary() = std::move(copy);
}

} // namespace jorvane
