// Every text field whose text a document or an operator file keeps, in the windows the program
// makes from its own start-up: a character Windows-1252 has not, typed or pasted, is kept out
// and the hint bubble under the field names it; "é", "€" and "œ" stay. And a text written in the
// text tool's panel as "racine réelle de p ≈ 2.0946" comes back from its saved document as the
// panel showed it (once the graph showed "≈" and the document gave back "?"), and so does an
// axis title pasted longer than the document's field (once cut to 99 characters at the save).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

#include "../../support/keptoutcharacters.h"
#include "../../support/typedkeys.h"
#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/startup/startingform.h"
#include "calculator/windows/configurationwindow.h"
#include "calculator/windows/historywindow.h"
#include "catalogue/describedialog.h"
#include "catalogue/myhint.h"
#include "catalogue/operatorpads.h"
#include "common/text/cp1252.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/storedtext.h"
#include "documents/documentcommands.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "graph2d/tools/axislabelpopups2d.h"
#include "graph2d/tools/labelsgraph2d.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/tools/axispopups3d.h"
#include "graph3d/tools/labelswindow3d.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graphwidgets/documents/documentproperties.h"
#include "graphwidgets/panels/shapepanel.h"
#include "graphwidgets/panels/shapepaneltext.h"
#include "graphwidgets/panels/textpanel.h"
#include "graphwidgets/tools/tooldock.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

// Reads a field through whichever class it really is. The program's own entry type is tried first,
// so its own Text() is what counts, whatever Qt class it builds on. Any other widget gives the
// placeholder of the last line, which matches no expected text, so a wrong widget shows up in the
// failure message instead of passing as empty.
QString textOf(QWidget *w)
{
    if (auto *entry = qobject_cast<TEntryRichEdit *>(w))
        return entry->Text();
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<QTextEdit *>(w))
        return rich->toPlainText();
    return QStringLiteral("<not a text field>");
}

// Tries the classes in the same order as textOf. A widget of another kind is left untouched, and
// the comparison with textOf that follows then fails.
void clearField(QWidget *w)
{
    if (auto *entry = qobject_cast<TEntryRichEdit *>(w))
        entry->Clear();
    else if (auto *line = qobject_cast<QLineEdit *>(w))
        line->clear();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->clear();
    else if (auto *rich = qobject_cast<QTextEdit *>(w))
        rich->clear();
}

// The word the program's bubble shows now (empty when none is up).
QString shownWord()
{
    // There may be no bubble at all yet, and a hidden one can still carry its last caption, so
    // both cases count as no word shown.
    TMyHint *hint = KeptOutWordHint();
    return hint && hint->isVisible() ? hint->Caption() : QString();
}

void hideWord()
{
    if (TMyHint *hint = KeptOutWordHint())
        hint->hide();
}

// Starts the whole program for each test, as a run that is not the first, and takes it down
// afterwards. The form is held here, while calc only points to the form's calculator and must not
// be used once the form is reset.
class StoredTextFields : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        SettingsStore s;
        // Must be stored before the form is built and run. Without it the start counts as a first
        // run and begins the tour, which disables the calculator while it shows its windows.
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
        form = std::make_unique<TFStartingForm>(QStringList(), nullptr);
        run(*form);
        calc = form->Calculator;
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so it has to cope
        // with a start that went only part of the way.
        ASSERT_NE(calc, nullptr);
    }
    void TearDown() override
    {
        form.reset();
        // Deleting a null pointer does nothing, so a test that never opened the 3D window or the
        // history needs no special case here.
        delete FGraphiques3D();
        DestroyPads();
        delete FHistoriqueRef();
        // FHistoriqueRef gives the program's pointer itself, so it is set back to null. Otherwise
        // the next start in this process would find the address of a deleted window.
        FHistoriqueRef() = nullptr;
        StartFixture::TearDown();
    }
    std::unique_ptr<TFStartingForm> form;
    TForm1 *calc = nullptr;
};

// Goes through a table of windows and field names and tries each character in each field twice,
// typed and then pasted, since the two reach the field by different ways. After each try both the
// field's text and the bubble are checked.
TEST_F(StoredTextFields, EveryFieldAFileKeepsKeepsOutWhatTheFileCannotHold)
{
    // A start that is not the first makes neither the 3D window nor the history, so their commands
    // have to run before the pointers are asked for.
    calc->cmdFGraphiques_Click();
    calc->cmdFGraphiques3D_Click();
    calc->cmdFHistoriqueClick();
    TFGraphiques *graph = FGraphiques();
    TFGraphiques3D *graph3d = FGraphiques3D();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(graph3d, nullptr);
    ASSERT_NE(FHistoriqueRef(), nullptr);
    // The windows that are made for a while, as their openers make them.
    TPopupTextObject textPanel(graph);
    // These panels are locals, so they are gone at the end of the test body, before TearDown
    // starts taking the program down.
    TPopupBitMapTextObject shapeTextPanel(graph);
    TPopupLabelAxeXY axisTitle(graph, pwsLabelAxeX);
    TPopupLabelAxeXYZ axisTitle3D(graph3d, TPopupWindowStyle(0));
    TFProperties properties;
    TFDecrire describe(calc);
    TFConfiguration configuration(calc);
    TFLabelsGraph *labels2D = LabelsToolWindow(*graph, true);
    TFLabelsGraph3D *labels3D = graph3d->LabelsToolWindow3D(true);
    ASSERT_NE(labels2D, nullptr);
    ASSERT_NE(labels3D, nullptr);
    // One row for each window: a label for failure messages, the widget to search under, and the
    // object names of its fields. The host is needed because names repeat: RichEditFonction is in
    // both the 2D and the 3D window. A new field whose text a file keeps needs its name added here
    // to be tried.
    const struct {
        const char *Window;
        QWidget *Host;
        QStringList Names;
    } hosts[] = {
        {"calculator", calc, {QStringLiteral("RichEditExpression"), QStringLiteral("Edit1"), QStringLiteral("Edit2")}},
        {"history", FHistoriqueRef(), {QStringLiteral("RichEditHistorique")}},
        {"2D window", graph, {QStringLiteral("RichEditFonction")}},
        {"2D labels", labels2D->TBToolWindowLabelsGraph, {QStringLiteral("EditLabelAxeXValue"), QStringLiteral("EditLabelAxeYValue")}},
        {"2D axis title", &axisTitle, {QStringLiteral("EditLabelAxeXYValue")}},
        {"text panel", &textPanel, {QStringLiteral("EditTextObjectValue")}},
        {"shape text panel", &shapeTextPanel, {QStringLiteral("EditTextObjectValue")}},
        {"3D window", graph3d, {QStringLiteral("RichEditFonction")}},
        {"3D labels", labels3D->TBToolWindowLabelsGraph,
         {QStringLiteral("EditLabelAxeXValue"), QStringLiteral("EditLabelAxeYValue"), QStringLiteral("EditLabelAxeZValue")}},
        {"3D axis title", &axisTitle3D, {QStringLiteral("EditLabelAxeXYValue")}},
        {"properties", &properties, {QStringLiteral("EditTitre"), QStringLiteral("EditAuteur"), QStringLiteral("MemoComments")}},
        {"operator description", &describe, {QStringLiteral("Memo1")}},
        {"name prefixes", &configuration,
         {QStringLiteral("EditFGenText0"), QStringLiteral("EditFGenText1"), QStringLiteral("EditFGenText2")}},
    };
    for (const auto &h : hosts) {
        ASSERT_NE(h.Host, nullptr) << h.Window;
        for (const QString &name : h.Names) {
            QWidget *field = h.Host->findChild<QWidget *>(name);
            const std::string where = std::string(h.Window) + " " + name.toStdString();
            // A missing field ends the whole test, as the steps below would use a null pointer.
            // The EXPECT checks let the remaining fields and characters go on.
            ASSERT_NE(field, nullptr) << where;
            EXPECT_TRUE(KeepsStoredText(field)) << where;
            for (const KeptOutCharacter &c : KeptOutCharacters()) {
                for (bool pasted : {false, true}) {
                    const std::string what = where + (pasted ? " pasted " : " typed ") + c.Character.toStdString();
                    clearField(field);
                    // A bubble left from the round before would make a kept character fail, or let
                    // a refused one pass without any word of its own.
                    hideWord();
                    if (pasted) {
                        QApplication::clipboard()->setText(QStringLiteral("a") + c.Character + QStringLiteral("b"));
                        PressPasteKey(field);
                    } else {
                        TypeCharacters(field, QStringLiteral("a") + c.Character + QStringLiteral("b"));
                    }
                    // The letters on both sides show that only the character itself is dropped and
                    // not the rest of the input: a kept "é" leaves "aéb", a refused "≈" leaves
                    // "ab".
                    EXPECT_EQ(textOf(field), QStringLiteral("a") + (c.Kept ? c.Character : QString()) + QStringLiteral("b"))
                        << what;
                    if (c.Kept)
                        EXPECT_EQ(shownWord(), QString()) << what;
                    else
                        EXPECT_TRUE(shownWord().contains(QStringLiteral("« ") + c.Character + QStringLiteral(" »")))
                            << what << ": " << shownWord().toStdString();
                }
            }
            clearField(field);
        }
    }
    hideWord();
}

// The panel of a new text object, as the text tool opens it: the text typed, "Appliquer".
TEST_F(StoredTextFields, ATextObjectIsSavedAndReadBackAsItsPanelShowedIt)
{
    panels.reset(); // this test works in the panel
    calc->cmdFGraphiques_Click();
    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    const QString typed = QStringLiteral("racine réelle de p \u2248 2.0946");
    // Only the "≈" goes. The spaces on both sides of it stay, hence the two in a row.
    const QString shownText = QStringLiteral("racine réelle de p  2.0946");
    QString panelText, word;
    // The panel is worked from a timer because it runs inside one of the insertion calls below,
    // which come back only when it is closed. The timer fires in the panel's own event loop.
    auto *player = new QTimer(graph);
    player->setInterval(0);
    QObject::connect(player, &QTimer::timeout, graph, [&] {
        for (auto *panel : graph->findChildren<TPopupTextObject *>())
            if (panel->Running() && panel->EditTextObjectValue) {
                // Stopped before anything is typed, so that events handled during the typing
                // cannot start this same step again.
                player->stop();
                panel->EditTextObjectValue->setFocus();
                TypeCharacters(panel->EditTextObjectValue, typed);
                word = shownWord();
                panelText = panel->EditTextObjectValue->toPlainText();
                panel->TBItemAppliquer->trigger();
                QTest::keyClick(panel, Qt::Key_Escape);
            }
    });
    player->start();
    graph->TBItemRectangleObjectToolBarClick(graph->findChild<QAction *>(QStringLiteral("TBItemTextObjectToolBar")));
    graph->GraphParam().TextStyle.Text = {};
    graph->InsertObject(120, 90);
    graph->EndInsertion(120, 90);
    // The timer's function writes to locals of this test, so it must not outlive them if no panel
    // ever came up to stop it.
    delete player;
    // Stays empty if the panel never ran, so this also proves that it was opened.
    EXPECT_EQ(panelText, shownText);
    EXPECT_TRUE(word.contains(QStringLiteral("« \u2248 »"))) << word.toStdString();
    ASSERT_EQ(graph->ObjectTables().TextObjects.size(), 1u);
    EXPECT_EQ(graph->ObjectTables().TextObjects[0]->Text, shownText);

    // A plain text pasted onto a graph becomes the next text as a document keeps it.
    QApplication::clipboard()->setText(QStringLiteral("p \u2248 2"));
    graph->ImageGraphique->setFocus();
    graph->CreateTextObject(graph->coller1);
    EXPECT_EQ(graph->PendingText, QStringLiteral("p  2"));
    EXPECT_TRUE(shownWord().contains(QStringLiteral("« \u2248 »")));
    graph->PendingText.clear();
    graph->UnCheckTBToolBarInsererItems();
    // The same in the 3D window.
    calc->cmdFGraphiques3D_Click();
    TFGraphiques3D *graph3d = FGraphiques3D();
    ASSERT_NE(graph3d, nullptr);
    // The clipboard still holds "p ≈ 2", but the bubble from the 2D window has to go, or the check
    // below could pass on it.
    hideWord();
    graph3d->CreateTextObject();
    EXPECT_EQ(graph3d->Overlay.InsertText, QStringLiteral("p  2"));
    EXPECT_TRUE(shownWord().contains(QStringLiteral("« \u2248 »")));
    graph3d->Overlay.InsertText.clear();
    graph3d->UnCheckTBToolBarInsererItems();

    // An axis title takes what the document's field holds, 99 characters, and says so.
    TFLabelsGraph *labels = LabelsToolWindow(*graph, true);
    ASSERT_NE(labels, nullptr);
    QString longTitle;
    // Ten pieces of 10 characters and two of 11 make 122. The first 99 end just after "abscisse9".
    for (int i = 0; i < 12; ++i)
        longTitle += QStringLiteral("abscisse%1 ").arg(i);
    ASSERT_GT(longTitle.size(), 99);
    labels->EditLabelAxeXValue->clear();
    QApplication::clipboard()->setText(longTitle);
    hideWord();
    PressPasteKey(labels->EditLabelAxeXValue);
    EXPECT_EQ(labels->EditLabelAxeXValue->text(), longTitle.left(99));
    EXPECT_EQ(shownWord(), TextLimitWord(99));
    // The graph already has the cut title after the paste alone, with no further step to apply it.
    EXPECT_EQ(graph->Core.Graph.LabelAxeXValue, longTitle.left(99));

    // Saved, the document holds the text's very bytes; opened again, the text is the same.
    const QString path = dir.filePath(QStringLiteral("racine.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The closing zero byte makes the match cover the end of the text, so a stored text that went
    // on after it would not be found.
    EXPECT_TRUE(bytes.contains(StringToCp1252(shownText) + '\0'));
    // Emptied so that the text object found after the opening can only have come from the file.
    graph->ObjectTables().TextObjects.clear();
    ASSERT_TRUE(OpenDocument(path));
    graph = FGraphiques();
    ASSERT_EQ(graph->ObjectTables().TextObjects.size(), 1u);
    EXPECT_EQ(graph->ObjectTables().TextObjects[0]->Text, shownText);
    EXPECT_EQ(graph->Core.Graph.LabelAxeXValue, longTitle.left(99));
}

} // namespace
