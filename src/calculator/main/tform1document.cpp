// The calculator window's share of a document: its history, its quick operation and result,
// its x and y, and the entries being typed in it and in the graph windows.
#include "calculator/main/tform1.h"
#include "calculator/windows/historywindow.h"
#include "controls/entries/entryview.h"
#include "calculator/windows/tformdata.h"
#include "controls/entries/entryrichedit.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "platform/shareditems.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

namespace jorvane {

// A text cut at its line ends as the history window cuts it into paragraphs.
static QStringList historyLinesOf(QString text)
{
    if (text.isEmpty())
        return {};
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

QStringList TForm1::HistoryLines() const
{
    // The window's lines (its paragraphs) when it exists.
    if (const TFHistorique *h = FHistoriqueRef()) {
        const QTextDocument &doc = *h->RichEditHistorique->document();
        return doc.isEmpty() ? QStringList() : doc.toPlainText().split(QLatin1Char('\n'));
    }
    // Else the records waiting for it, one after the other, as it will show them.
    return data_ ? historyLinesOf(data_->PendingHistory().join(QString())) : QStringList();
}

void TForm1::SetHistoryLines(const QStringList &lines)
{
    const QStringList shown = historyLinesOf(lines.join(QLatin1Char('\n')));
    if (TFHistorique *h = FHistoriqueRef()) {
        // Plain text, without the history font.
        h->RichEditHistorique->setPlainText(shown.join(QLatin1Char('\n')));
        if (data_)
            data_->SetPendingHistory({});
        return;
    }
    // One record of the lines, which the window shows as lines when it is made.
    if (data_)
        data_->SetPendingHistory(shown.isEmpty() ? QStringList() : QStringList{shown.join(QLatin1Char('\r'))});
}

QString TForm1::LastOperation() const { return LabelOperation->text(); }

QString TForm1::LastResultText() const { return Edit4_->Text(); }

void TForm1::ShowLastResult(const QString &operation, const QString &resultText,
                            const QString &errorText)
{
    LabelOperation->setText(operation);
    LastQuickOperation = operation;
    CurrentQuickOperation = operation;
    QuickResultText = errorText;
    Edit4_->Clear();
    if (!resultText.isEmpty()) {
        const TextOptions &t = textOptions();
        if (!errorText.isEmpty())
            WriteTextInRichEdit(*Edit4_, EntryLook(), resultText, t.COLTXT_ANAERR, t.COLBKG_ANA);
        else
            showResult(Edit4_, StrToVariantValue(resultText, evalState().ComplexNumberString));
    }
    Edit4_->setToolTip(Edit4_->Text());
}

QString TForm1::XText() const { return Edit1_->Text(); }

QString TForm1::YText() const { return Edit2_->Text(); }

void TForm1::EnterXY(const QString &x, const QString &y)
{
    // The values are taken as Enter takes them, without computing the last operation again.
    CurrentQuickOperation.clear();
    const TRichCharFormat typing = EntryLook().Format(textOptions().COLTXT_FRAPPE);
    Edit1_->SetAllText(x, typing);
    Edit_OnOk(Edit1_);
    Edit2_->SetAllText(y, typing);
    Edit_OnOk(Edit2_);
    LastQuickX = QuickXValue;
    LastQuickY = QuickYValue;
}

IRichEditor *TForm1::UnfinishedEntryEditor(int slot)
{
    switch (slot) {
    case ueExpression: return RichEditExpression_;
    case ueEdit3: return Edit3_;
    case ueGraph2D:
        return FGraphiques() ? FGraphiques()->RichEditFonction : nullptr;
    case ueGraph2DClone:
        return FGraphiquesClone() ? FGraphiquesClone()->RichEditFonction : nullptr;
    case ueGraph3D:
        return FGraphiques3D() ? FGraphiques3D()->RichEditFonction : nullptr;
    case ueGraph3DClone:
        return FGraphiques3DClone() ? FGraphiques3DClone()->RichEditFonction : nullptr;
    default: return nullptr;
    }
}

void TForm1::ResetEntries()
{
    for (TEntryRichEdit *e : {RichEditExpression_, Edit1_, Edit2_, Edit3_, Edit4_})
        e->Clear();
    LabelOperation->clear();
    QuickXValue = QuickYValue = TComplexData();
    QuickXSet = QuickYSet = false;
    LastQuickX = LastQuickY = TComplexData();
    LastQuickOperation.clear();
    CurrentQuickOperation.clear();
    QuickResultText.clear();
    WithdrawMemoriseOffer();
    haut->setEnabled(false);
    bas->setEnabled(false);
    effacerentrees->setEnabled(false);
    TBItemEffacerEntreeCours->setEnabled(false);
    TBItemPrintEntries->setEnabled(false);
    SetStatusState(4);
    LabelErreurHasNewText(QStringLiteral("?"));
    UpdateCursorAndBlockPos(true);
}

void TForm1::CalculatorStateRestored()
{
    const TEntryLists &l = entryLists();
    const int count = int(l.EntryTexts.size());
    if (l.CurrentEntryIndex < count)
        UpdateEntrees(true);
    else if (count > 0)
        haut->setEnabled(true);
    effacerentrees->setEnabled(count > 0);
    TBItemEffacerEntreeCours->setEnabled(l.CurrentEntryIndex <= count - 1);
    TBItemPrintEntries->setEnabled(count > 0);
    SpeedButtonOpenRichEditView->setEnabled(count > 0);
    TBItemOpenRichEditView->setEnabled(count > 0);
    UpdateCursorAndBlockPos(true);
    // The history commands of every window say whether the work's history holds a line.
    SetHistoryCommandsEnabled(!HistoryLines().isEmpty());
    RefreshEntryView(evCalculator, true);
    // The graph windows: their erase-entries button follows whether their list holds an entry,
    // whatever entry the document left current, and the print items follow it.
    const auto entryCommands = [](auto *w) {
        if (!w)
            return;
        w->UpdateCursorAndBlockPos(true);
        w->EntryCommandsAfterStore();
        const QStringList *texts = w->EntryTexts();
        const int *index = w->CurrentEntry();
        if (!texts || !index)
            return;
        const int n = int(texts->size());
        w->effacerentrees->setEnabled(n > 0);
        w->TBItemEffacerEntreeCours->setEnabled(*index <= n - 1);
        w->TBItemPrintEntries->setEnabled(n > 0);
        w->TBItemPrintEntriesToolBar->setEnabled(n > 0);
    };
    entryCommands(FGraphiques());
    entryCommands(FGraphiquesClone());
    entryCommands(FGraphiques3D());
    entryCommands(FGraphiques3DClone());
}

} // namespace jorvane
