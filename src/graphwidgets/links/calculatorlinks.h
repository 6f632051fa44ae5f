#pragma once
// What the graph windows reach of the calculator: its window, its commands and the operator
// pads. The calculator installs them; while none is installed the items that need one are
// present and disabled (the pads are kept in memory), and tests install fakes.
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>

class QObject;
class QWidget;

namespace jorvane {

class TRecentFileList;

// The six operator panels: 0 the calculator's standard functions, 1 .. 5 the palettes.
enum TOperatorMode : int { omStandard, omEtendues, omElliptiques, omConstantes, omTableaux, omCommandes };
inline constexpr int OperatorModeCount = 6;

// The operator panels as the graph windows drive them: the calculator window installs its
// standard functions and its five palettes (SetOperatorPads); without a calculator window
// panels kept in memory stand in.
class IOperatorPads {
public:
    virtual ~IOperatorPads() = default;
    virtual bool Exists(int mode) const = 0;
    virtual void Create(int mode) = 0;
    virtual QRect Geometry(int mode) const = 0;
    virtual void Move(int mode, QPoint topLeft) = 0;
    virtual bool Minimised(int mode) const = 0;
    // Restored when minimised, shown and brought to the front.
    virtual void ShowAndRaise(int mode) = 0;
    virtual void Close(int mode) = 0;
    virtual void SetCaption(int mode, const QString &caption) = 0;
    virtual QString Caption(int mode) const = 0;
    // The calculator's item of the palette (modes 1 .. 5).
    virtual void SetCalculatorItemChecked(int mode, bool checked) = 0;
    virtual bool CalculatorItemChecked(int mode) const = 0;
};

// Panels kept in memory, used while no calculator window has installed its own (tools, tests).
class TFakeOperatorPads final : public IOperatorPads {
public:
    struct Pad {
        bool Exists = false, Visible = false, Minimised = false, CalculatorItem = false;
        QRect Geometry{0, 0, 200, 300};
        QString Caption;
    };
    std::array<Pad, OperatorModeCount> Pads;
    bool Exists(int mode) const override { return Pads[size_t(mode)].Exists; }
    void Create(int mode) override { Pads[size_t(mode)].Exists = true; }
    QRect Geometry(int mode) const override { return Pads[size_t(mode)].Geometry; }
    void Move(int mode, QPoint p) override { Pads[size_t(mode)].Geometry.moveTopLeft(p); }
    bool Minimised(int mode) const override { return Pads[size_t(mode)].Minimised; }
    void ShowAndRaise(int mode) override
    {
        Pads[size_t(mode)].Minimised = false;
        Pads[size_t(mode)].Visible = true;
    }
    void Close(int mode) override { Pads[size_t(mode)].Visible = false; }
    void SetCaption(int mode, const QString &c) override { Pads[size_t(mode)].Caption = c; }
    QString Caption(int mode) const override { return Pads[size_t(mode)].Caption; }
    void SetCalculatorItemChecked(int mode, bool c) override { Pads[size_t(mode)].CalculatorItem = c; }
    bool CalculatorItemChecked(int mode) const override { return Pads[size_t(mode)].CalculatorItem; }
};

// The calculator window as the graph windows reach it.
class ICalculatorLink {
public:
    virtual ~ICalculatorLink() = default;
    // Its "Graphique 2D" items (OcmdFGraphiques, Fentregraphique1).
    virtual void SetGraph2DItemsChecked(bool checked) = 0;
    // Its caption after the standard mode went back to it.
    virtual void UpdateCaption() = 0;
    // The document part of the window captions (name, modified mark and separator).
    virtual QString DocumentCaptionPrefix() const { return {}; }
    // Its page set-up and printer set-up, opened over the window that asks.
    virtual void ConfigurePage(QWidget &from) { (void)from; }
    virtual void ConfigurePrinter(QWidget &from) { (void)from; }
};

// The calculator's commands as the graph windows run them; installed by the calculator.
class ICalculatorCommands {
public:
    virtual ~ICalculatorCommands() = default;
    virtual void ShowHistory() = 0;
    // The text options dialog opened from a graph window.
    virtual void RunTextOptions(QWidget &from) = 0;
    // The calculator's share of the entry font in force (text options): its own editors, the
    // examples window's, every view of all entries and its own font bar (Sender, the control
    // that made the change, is left as it is). The graph windows follow it themselves
    // (ApplyEntryFontToAll).
    virtual void ApplyEditFonts(QObject *sender) = 0;
    // Every window's menus with icons and text (false: text only).
    virtual void ChangeMenusDisplayMode(bool textOnly) = 0;
    // The stored operators written to the current operator file, or under a name asked for,
    // for the window the user is in: the save animation starts from it and the save dialog
    // opens over it.
    virtual void SaveOperatorsFile(bool askName, QWidget *from) = 0;
    // The calculator's commands of these names, run whatever its own items show (an item
    // enabled or disabled by the calculator's menus is no matter of the window that asks):
    // "Effacer certains des opérateurs mémorisés..." (the erase window, shown modally over the
    // window that asks), the description browser, the precision parameters window, the about
    // box, and the end of the program.
    virtual void EraseSomeOperators() = 0;
    // The browser opened by the item `sender`: the list it opens on depends on the window that
    // owns the item (a 3D window's only opens it).
    virtual void ShowOperatorsDescription(QObject *sender) { (void)sender; }
    virtual void ShowAlgoParameters() {}
    virtual void ShowAbout() {}
    virtual void QuitAll() {}
    // The texture manager; false when the program has none.
    virtual bool HasTexturesManager() const { return false; }
    virtual void TexturesManager() {}
    // The pictures of the font kinds of the font-name lists.
    virtual QList<QPixmap> FontKindImages() const { return {}; }

    // ---- Files of the graph windows' File menus (kind: 0 documents, 1 operator files, 2 pictures)
    // The calculator's recent-file list of that kind; nullptr when there is none.
    virtual TRecentFileList *RecentFiles(int /*kind*/) const { return nullptr; }
    // The calculator's visibility item and File-menu list of that kind shown or hidden.
    virtual void SetRecentFilesShown(int /*kind*/, bool /*shown*/) {}
    // The window from which the save animation (save) or the open animation starts.
    virtual void SetAnimationWindow(QWidget * /*window*/, bool /*save*/) {}
    // The recent-files button of a window's standard tool bar (nullptr: the calculator's)
    // takes the place of its Open.
    virtual void EnableMRUToolBarButton(QWidget * /*window*/) {}
    // A table file read into the calculator: openfile_tab("<path>") entered in its editor.
    virtual void OpenTableInCalculator(const QString & /*fileName*/) {}
    // The settings dialog "Autres options" owned by a graph window.
    virtual void RunConfiguration(QWidget * /*owner*/) {}
};
void SetCalculatorCommands(ICalculatorCommands *commands);
ICalculatorCommands *calculatorCommands();
// The menus' icons on or off in every window, kept in the options (the item "Icônes des
// &menus" of the graph windows).
void SetMenuIconsShown(bool icons);

// What the graph windows reach beyond themselves; nullptr: none (the defaults are used).
void SetOperatorPads(IOperatorPads *pads);
IOperatorPads &operatorPads();
void SetCalculatorLink(ICalculatorLink *link);
ICalculatorLink *calculatorLink();
// The screen the pads are kept on (tests set it; the primary screen otherwise).
void SetPadScreenSize(QSize size);

} // namespace jorvane
