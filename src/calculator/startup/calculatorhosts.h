#pragma once
// The program's own hosts of what the table commands and the numerical routines ask of the
// windows: table files read and written through the document readers and writers, with the
// open and save dialogs for the nameless forms; the table viewer; the user's stored tables;
// the open and save animations; the integration advice boxes and the wait window.
#include <QImage>
#include <QString>

class QWidget;

#include "documents/documenthosts.h"
#include "numerics/numericshost.h"

namespace jorvane {

class CalculatorTableHost final : public FileTableHost {
public:
    // create_visualtab opens the viewer over the calculator, voir_tab over the main 2D window.
    bool EditTable(TDynVarArray &table, const QString &name, TTableViewerOwner owner) override;
    bool IsStoredTable(const QString &name) override;
    bool ReplaceStoredTable(const QString &name, const TDynVarArray &table) override;
    void DocumentModified() override;
    void ChooseSaveAnimationWindow() override;
    void StartOpenAnimation() override;
    void StartSaveAnimation() override;
    void ClearOpenAnimationWindow() override;
    void ClearSaveAnimationWindow() override;
};
CalculatorTableHost &calculatorTableHost();

// The window a table-file or operator-file command being run was typed in (the calculator or
// a graph window); nullptr outside such a command. Its dialogs open over it.
QWidget *TypedFileCommandWindow();

// "Chargement d'un tableau...": the table file the user picks, empty when cancelled.
QString AskTableFileToOpen();
// "Enregistrement d'un tableau..." proposing Proposed; ExcelAllowed offers the Excel kind.
QString AskTableFileToSave(const QString &proposed, bool excelAllowed);
// Both dialogs become the table commands' dialogs (documents/tablefiles.h).
void InstallTableFileDialogs();
// True while the dialogs installed are these.
bool TableFileDialogsInstalled();

class CalculatorNumericsHost final : public INumericsHost {
public:
    void ShowAdvice(int DialogId, TAdvicePicture Picture, const QString &Text) override;
    bool WaitWindowShown() const override;
};
CalculatorNumericsHost &calculatorNumericsHost();

// The picture beside an integration advice: the operator that failed, an arrow, the one to try.
QImage AdvicePicture(TAdvicePicture picture);

} // namespace jorvane
