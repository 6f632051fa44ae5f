/*
 * Checks the calculator's entries view while it is docked: its text, the highlight of the recalled
 * entry, and its height under the splitter, the toggle and a maximised window. The tests store
 * three entries, tell the form that its state was restored, then work the controls and read the
 * view through EntryViewRef. Entry lists and remembered height are global, so they are reset
 * around the tests. Events are processed before window sizes are measured, because layouts settle
 * through the event queue.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include "windowfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/windows/tformdata.h"
#include "controls/entries/entryview.h"
#include "controls/widgets/mysplitter.h"
#include "language/hosts/analysishost.h"

using namespace jorvane;

namespace {

class CalculatorView : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Done before the form is built, so that it starts without entries and with the view's
        // button disabled.
        entryLists().reset();
        data = std::make_unique<TFormData>();
        form = std::make_unique<TForm1>(data.get());
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        data.reset();
        entryLists().reset();
        WindowFixture::TearDown();
    }
    // Three stored entries, the new entry current, as a document leaves them.
    void threeEntries()
    {
        TEntryLists &l = entryLists();
        l.EntryTexts = {QStringLiteral("1+1"), QStringLiteral("2+2"), QStringLiteral("ln(0)")};
        l.EntryResults = {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("@ln: argument non valide")};
        // One past the last stored index, 2, which stands for the new entry.
        l.CurrentEntryIndex = 3;
        // The lists were filled without the form knowing; this call makes it catch up and enable
        // the view's button.
        form->CalculatorStateRestored();
    }
    QString viewText() const
    {
        TFRichEditViewNew *v = EntryViewRef(evCalculator);
        return v ? v->RichEditView->toPlainText() : QString();
    }
    std::unique_ptr<TFormData> data;
    std::unique_ptr<TForm1> form;
};

TEST_F(CalculatorView, TheToggleDocksTheViewAboveTheEntriesAndFollowsThem)
{
    EXPECT_FALSE(form->SpeedButtonOpenRichEditView->isEnabled());
    threeEntries();
    ASSERT_TRUE(form->SpeedButtonOpenRichEditView->isEnabled());
    form->SpeedButtonOpenRichEditView->click();
    TFRichEditViewNew *v = EntryViewRef(evCalculator);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->Docked());
    EXPECT_EQ(v->TBToolWindow1->parentWidget(), form->TBDockView);
    EXPECT_TRUE(form->MySplitterView->isVisible());
    EXPECT_TRUE(form->TBItemOpenRichEditView->isChecked());
    // An entry takes two blocks, its numbered text and its result, so entry n starts at block 2(n
    // - 1): entry 2 at block 2, entry 3 at block 4. The "@" that leads the stored error is not
    // shown.
    EXPECT_EQ(viewText(), QStringLiteral("1>> 1+1\n2\n2>> 2+2\n4\n3>> ln(0)\nln: argument non valide\n"));
    // The middle panel keeps its 105 pixels.
    QApplication::processEvents();
    EXPECT_GE(form->findChild<QWidget *>(QStringLiteral("PanelMilieu"))->height(), 105);

    // Walking up moves the highlight; erasing everything empties the view.
    const QRgb recall = EntryViewLook().RecallColor.rgb();
    auto colorAt = [v](int block) {
        return v->RichEditView->document()->findBlockByNumber(block).begin().fragment().charFormat()
            .foreground().color().rgb();
    };
    // With the new entry current, the highlight is on the last stored one, which is why the first
    // step up below changes nothing.
    EXPECT_EQ(colorAt(4), recall);
    form->hautClick(); // entry 3: nothing changes
    form->hautClick(); // entry 2
    EXPECT_EQ(colorAt(2), recall);
    EXPECT_NE(colorAt(4), recall);

    // The splitter under the view: 30 pixels up shortens the view by 30.
    const int before = v->ToolWindowHeight();
    TMySplitter *s = form->MySplitterView;
    const QPoint at(20, 3);
    auto send = [s](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), s->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QApplication::sendEvent(s, &e);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseMove, at + QPoint(0, -30), Qt::LeftButton);
    // The last argument is the state after the event, hence no button on release.
    send(QEvent::MouseButtonRelease, at + QPoint(0, -30), Qt::NoButton);
    EXPECT_EQ(s->NewSplit(), -30);
    EXPECT_EQ(v->ToolWindowHeight(), before - 30);

    form->TBItemEffacerEntreesToutesClick();
    EXPECT_EQ(viewText(), QString());
    EXPECT_FALSE(form->SpeedButtonOpenRichEditView->isEnabled());

    // Hiding by the toggle unticks the item and remembers the height.
    form->SpeedButtonOpenRichEditViewClick();
    EXPECT_FALSE(v->ToolWindowVisible());
    EXPECT_FALSE(form->TBItemOpenRichEditView->isChecked());
    EXPECT_EQ(EntryViewRememberedHeight(evCalculator), before - 30);
    // This height outlives the view and would otherwise carry over to the next test.
    EntryViewRememberedHeight(evCalculator) = 0;
}

TEST_F(CalculatorView, MaximisingGivesTheHeightToTheDockedView)
{
    threeEntries();
    form->SpeedButtonOpenRichEditViewClick();
    TFRichEditViewNew *v = EntryViewRef(evCalculator);
    ASSERT_TRUE(v && v->ToolWindowVisible());
    QApplication::processEvents();
    const int normal = form->height(), viewHeight = v->ToolWindowHeight();
    form->showMaximized();
    QApplication::processEvents();
    // If the window grows from 600 to 900 pixels, a view of 200 must reach 500: the whole gain
    // goes to it and none to the entry panel.
    const int gained = form->height() - normal;
    if (gained <= 0)
        GTEST_SKIP() << "this platform does not maximise";
    EXPECT_EQ(v->ToolWindowHeight(), viewHeight + gained);
    form->showNormal();
    QApplication::processEvents();
    // Going back to normal size must take away exactly what was given.
    EXPECT_EQ(v->ToolWindowHeight(), viewHeight);
}

} // namespace
