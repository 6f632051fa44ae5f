#pragma once
// The shared texture library: the pictures that fills and surfaces may use, loaded at start-up
// from the settings or the texture folders and kept at exit. The calculator's data holder owns
// it; every window reaches it here.
#include <QString>
#include <QStringList>

#include <vector>

#include "drawing/objects/texturetable.h"

namespace jorvane {

// The library for the run.
TArrayTTexture &TextureLibrary();

// The most textures the library holds.
inline constexpr int MaxTextures = 150;

// The folders, each with a trailing '/': the stock textures shipped with the program
// (data/textures/ beside the binary, read-only), the pictures the user added (textures/user
// under the per-user data folder) and the folder the manager browses first.
QString StockTexturesFolder();
QString UserTexturesFolder();
QString OtherTexturesFolder();
// Tests point the folders elsewhere; an empty text gives the default back.
void SetTextureFolders(const QString &stock, const QString &user, const QString &other);

// The picture mask "*.bmp;*.ico;*.jpeg;*.jpg;*.gif;*.emf;*.wmf" as name filters, and the
// lower-case extensions with their dot.
QStringList PictureNameFilters();
QStringList PictureExtensions();
// True when the file name's lower-case extension is one of the picture extensions.
bool HasPictureExtension(const QString &fileName);

// The file-name order of the texture folders: runs of digits compare by their value and the
// rest case-insensitively (tex2 before tex10, a before B). A strict order: names equal that
// way compare as plain texts.
bool TextureFileNameLess(const QString &a, const QString &b);
// The regular picture files lying directly in folder (hidden ones too), full paths, in that
// order. Empty when the folder cannot be read.
QStringList ListPictureFiles(const QString &folder);

// The text of the box shown when a picture file cannot be loaded, and its caption.
QString CannotLoadPictureText(const QString &path);
QString CannotLoadPictureCaption();
// The text of the box shown when the stock folder is missing (relative: "data/textures", beside
// the program jorvane).
QString MissingStockFolderText(const QString &relativeFolder);
// The text of the box shown when the user folder can be neither found nor made: it names the
// folder and where the program looks for it.
QString MissingUserFolderText();
// The last lines of both: the folder to put where (where: "contenant jorvane " or a quoted
// folder), or reinstall.
QString MissingFolderAdvice(const QString &folder, const QString &where);

// Fills the library from the two folders: the stock pictures, then the user's (the user folder
// is made when missing). A missing stock folder asks Abandonner / Réessayer / Ignorer; a
// picture that cannot be loaded is reported and skipped. At most MaxTextures are kept.
void LoadTextures();

// One texture as the settings keep it.
struct TTextureSetting {
    QString File;
    bool IsUser = false;
};
// Fills the library from the settings' list (its first MaxTextures entries only); entries
// whose file is missing or does not load are skipped silently. When none loads, LoadTextures.
void LoadTexturesConfig(const std::vector<TTextureSetting> &entries);
// The library as the settings keep it.
std::vector<TTextureSetting> TexturesSettings();
// True once the library was loaded this run (the exit writes it back only then).
bool TextureLibraryLoaded();

// The last picture file the user added to the library (empty at start); its folder is where
// the manager browses first.
QString &LastPictureFileName();

// A deep copy of textures becomes the library (pictures copied; the old ones dropped).
void SetTextures(const TArrayTTexture &textures);

} // namespace jorvane
