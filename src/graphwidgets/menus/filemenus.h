#pragma once
// What the File menus of the graph windows (2D and 3D) do alike: the open dialog, the File and
// Show menus as they open with the calculator's three recent lists (documents, operators,
// pictures), and the items that show or hide those lists.
#include <QAction>
#include <QString>
#include <QStringList>

#include <array>

#include "common/program/options.h"
#include "controls/widgets/recentfilelist.h"
#include "graphwidgets/links/calculatorlinks.h"

class QWidget;

namespace jorvane {

// The calculator's recent-file lists, by kind.
enum TRecentKind { rkDocuments = 0, rkOperators = 1, rkPictures = 2 };
// The calculator's list of that kind; nullptr while there is none.
TRecentFileList *CalculatorRecentFiles(int kind);
// The window whose animation the calculator plays while a file is saved or opened.
void SetCalculatorAnimationWindow(QWidget *window, bool save);
// "Impossible d'ouvrir le fichier …!"
void ShowCannotOpenFile(const QString &fileName);

// The open dialog's filter, as description and patterns in pairs.
QStringList OpenDialogNameFilters();
// The file the user chose in the open dialog of a graph window, or an empty text.
QString ChooseFileToOpen(QWidget *parent);

// The File menu as it opens: the recent lists as the options show them, New enabled when
// there is something to clear, Close naming the document (shortName: its name as the window
// shows it).
void UpdateFileMenuItems(TRecentFileListItem *documents, TRecentFileListItem *operators,
                         TRecentFileListItem *pictures, QAction *newDocument, QAction *closeDocument,
                         const QString &shortName);

// The Show menu's items of the three lists: enabled when their list holds a file, marked as
// the options show the lists.
void UpdateRecentListShowItems(QAction *documents, QAction *operators, QAction *pictures);

// A recent list item shown as its menu opens, with or without the files' icons.
void ShowRecentListItem(TRecentFileListItem *list, bool textOnly);

// One of a graph window's items that show or hide a recent list has toggled its own mark:
// the option is stored, both windows of the kind (the main one and its clone) follow, and the
// calculator is told.
template <typename Window> void RecentListVisibleClicked(Window *self, Window *other, QAction *sender)
{
    ConfOptions &o = options();
    const std::array<QAction *, 3> own = {self->TBItemMRUListMainVisible, self->TBItemMRUListOprVisible,
                                          self->TBItemMRUListImagesVisible};
    const std::array<bool *, 3> stored = {&o.BRECENTDOCFILELISTVISIBLE, &o.BRECENTOPRFILELISTVISIBLE,
                                          &o.BRECENTPICFILELISTVISIBLE};
    int kind = -1;
    for (int k = 0; k < 3; ++k)
        if (sender && sender == own[size_t(k)])
            kind = k;
    if (kind < 0)
        return;
    const bool visible = sender->isChecked();
    *stored[size_t(kind)] = visible;
    const auto apply = [kind, visible](Window *w) {
        QAction *items[] = {w->TBItemMRUListMainVisible, w->TBItemMRUListOprVisible, w->TBItemMRUListImagesVisible};
        TRecentFileListItem *lists[] = {w->TBMRUListItemMain, w->TBMRUListItemOpr, w->TBMRUListItemImages};
        if (items[kind])
            items[kind]->setChecked(visible);
        if (lists[kind])
            lists[kind]->SetVisible(visible);
    };
    apply(self);
    if (other && other != self)
        apply(other);
    if (ICalculatorCommands *c = calculatorCommands())
        c->SetRecentFilesShown(kind, visible);
}

// What Open makes of a file: by its extension (in lower case), else by the header at its
// start ("Unknown": neither a document nor an operator file).
enum class TOpenFileKind { Document, Operators, Table, Picture, Video, Unknown };
TOpenFileKind OpenFileKind(const QString &fileName);
// The entry that draws a table file: point_hist(openfile_tab("<path>")<after>) as a curve, or
// point_hist3d(...) as a surface, with the operators' names of the table; empty when the path
// holds a double quote (it could not be written between the quotes) or an operator is missing.
QString OpenTableEntryText(const QString &fileName, bool surface, const QString &after = {});

// The web page of the program ("" hides its item).
QString MainWebSiteAddress();
// Opens the program's web page (a web address only), when it has one.
void OpenMainWebSite();

} // namespace jorvane
