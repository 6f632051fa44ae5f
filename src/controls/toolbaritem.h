#pragma once
// Items of the pop-up lists of the tool bars (the pattern lists among them): an action with a
// tag, an image index and the two options that make it look like a tool-bar button.
#include <QAction>

class QMenu;

namespace jorvane {

enum TTBItemOption : int {
    tboToolbarStyle = 1, // drawn like a tool-bar button (image only) inside the list
    tboToolbarSize = 2   // sized like a tool-bar button
};

class TToolbarItem : public QAction {
public:
    explicit TToolbarItem(QObject *owner);
    int Tag = 0;
    int ImageIndex = -1;
    int Options = 0; // TTBItemOption bits
};

// Creates an item owned by submenu with the tag and image index and adds it at the end of
// the submenu. Mode 0 adds both options, 2 adds tboToolbarStyle and removes tboToolbarSize,
// 1 removes both; other modes leave the options as created.
TToolbarItem *AddToolbarItem(QMenu *submenu, int tag, int imageIndex, int mode);

} // namespace jorvane
