// The grid, frame, axis and tool commands of the 3D window's menus: grid positions typed in their
// edits, the frame of the status row, the axis switches, the constants' dialogs and where they
// open, the per-function export items and the descriptive hints of the 3D objects.
#include "displaycommands3dfixture.h"

namespace jorvane {
namespace {

TEST_F(DisplayCommands3DTest, AGridPositionTypedMovesTheGridAndTheEditShowsThePositionInForce)
{
    Window3D w;
    w.size(120, 90);
    w.type(QStringLiteral("x*y"));
    const std::int64_t evaluated = w.evaluations();
    struct Case {
        int Axis;
        const char *Typed;
        float Stored; // the position after the text
        const char *Shown;
        bool Redraws;
    };
    // Axis 2 is the grid XY (along Z), 0 the grid YZ (along X), 1 the grid ZX (along Y).
    const Case cases[] = {
        {2, "2,5", 2.5f, "2.5", true},
        {2, "abc", 2.5f, "2.5", false},         // not a number: the position shown again
        {2, "2.5", 2.5f, "2.5", false},         // the stored value again: nothing drawn
        {0, "1.234567891", 1.2345679f, "1.235", true}, // 8 significant digits kept
        {1, "-3e2", -300.0f, "-300", true},
        {1, "1e60", -300.0f, "-300", false},    // no single holds it: refused
        {0, "2+3i", 2.0f, "2", true},           // a complex value gives its real part
    };
    for (const Case &c : cases) {
        QLineEdit *edit = w->TBEditItemGrillePosition[std::size_t(c.Axis)];
        ASSERT_NE(edit, nullptr);
        EXPECT_FALSE(edit->isReadOnly());
        const std::int64_t before = w->RedrawsStarted;
        edit->setText(QString::fromUtf8(c.Typed));
        emit edit->editingFinished();
        EXPECT_EQ(w->Params.Grids[std::size_t(c.Axis)].PositionAlongPerpAxe, c.Stored) << c.Typed;
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.Shown)) << c.Typed;
        EXPECT_EQ(w->RedrawsStarted > before, c.Redraws) << c.Typed;
    }
    EXPECT_EQ(w.evaluations(), evaluated) << "drawn from the cached surfaces";
}

TEST_F(DisplayCommands3DTest, TheFrameAndAxisSwitchesTurnOverTheirValuesAndTickTheirItems)
{
    Window3D w;
    w.size(120, 90);
    TGraph3DState &p = w->Params;
    // "Tracer le repère" in the status row follows the frame both ways.
    ASSERT_NE(w->TBItemStatusShowRepere, nullptr);
    EXPECT_EQ(w->TBItemStatusShowRepere->text(), QStringLiteral("Tracer le repère"));
    EXPECT_TRUE(w->TBItemStatusShowRepere->isChecked());
    int before = modified.Count;
    w->TBItemStatusShowRepere->trigger();
    EXPECT_FALSE(p.BShowRepere);
    EXPECT_FALSE(w->TBItemStatusShowRepere->isChecked());
    EXPECT_TRUE(w->TBItemNotShowRepere->isChecked());
    EXPECT_GT(modified.Count, before);
    w->TBItemShowRepere->trigger();
    EXPECT_TRUE(w->TBItemStatusShowRepere->isChecked());

    // The scene menu, made by a right click on the picture.
    QMenu *shown = nullptr;
    w->PopupHooks.Exec = [&shown](QMenu *menu, QPoint) { shown = menu; };
    w->FGraphiques_OnMouseDown(Qt::RightButton, 50, 60);
    ASSERT_NE(shown, nullptr);
    for (int a = 0; a < 3; ++a) {
        const QString letter = QString(QChar(u'X' + a));
        QAction *marks = nullptr, *line = nullptr;
        for (QAction *item : w->TBSubmenuItemPopup->actions()) {
            if (item->objectName() == QStringLiteral("TBSubmenuItemReperesAxe") + letter)
                marks = item;
            if (item->objectName() == QStringLiteral("TBSubmenuItemPopupAxe") + letter)
                line = item;
        }
        ASSERT_TRUE(marks && line) << a;
        const bool grads = p.GradAxes[std::size_t(a)].Visible, axis = p.Axes[std::size_t(a)].Visible;
        marks->trigger();
        EXPECT_EQ(p.GradAxes[std::size_t(a)].Visible, !grads);
        EXPECT_EQ(marks->isChecked(), !grads);
        line->trigger();
        EXPECT_EQ(p.Axes[std::size_t(a)].Visible, !axis);
        EXPECT_EQ(line->isChecked(), !axis);
        // The tools bar's "Axe X" turns the same line back.
        w->TBSubmenuItemAxeColThick[std::size_t(a)]->menuAction()->trigger();
        EXPECT_EQ(p.Axes[std::size_t(a)].Visible, axis);
        // The two-sided graduations, in the axis's graduation submenu, ticked as the scene menu opens.
        QAction *both = w->TBItemReperesAxeBothSide[std::size_t(a)];
        ASSERT_NE(both, nullptr);
        EXPECT_EQ(both->objectName(), QStringLiteral("TBItemReperesAxe%1BothSide").arg(letter));
        EXPECT_TRUE(marks->menu()->actions().contains(both));
        const bool two = p.GradAxes[std::size_t(a)].BothSide;
        both->trigger();
        EXPECT_EQ(p.GradAxes[std::size_t(a)].BothSide, !two);
        p.SetGradAxeBothSide(a, two);
        emit w->TBSubmenuItemPopup->aboutToShow();
        EXPECT_EQ(both->isChecked(), two);
    }
}

TEST_F(DisplayCommands3DTest, TheExportSubmenusListEveryFunctionWithItsTextFittedAndTheWholeTextAsHint)
{
    Window3D w;
    w.size(120, 90);
    w->cmdModeSuperpo_OnClick();
    const QString longText = QStringLiteral("x*y+sin(x)*cos(y)+sin(x*y)*cos(x*y)+x*x*y*y+sin(x+y)*cos(x-y)+x-y");
    for (const QString &t : {QStringLiteral("x*y"), QStringLiteral("x+y"), QStringLiteral("x-y"), longText})
        w.type(t);
    ASSERT_EQ(w->NbFComposite(), 4);
    for (QMenu *m : {w->TBSubmenuItemSaveBinaryTab, w->TBSubmenuItem8}) {
        emit m->aboutToShow();
        const QList<QAction *> items = m->actions();
        ASSERT_EQ(items.size(), 4);
        EXPECT_EQ(items[0]->text(), QStringLiteral("F1 [ x*y ]"));
        EXPECT_EQ(items[2]->text(), QStringLiteral("F3 [ x-y ]"));
        EXPECT_TRUE(items[0]->toolTip().isEmpty() || items[0]->toolTip() == items[0]->text());
        EXPECT_TRUE(items[3]->text().startsWith(QStringLiteral("F4 [ x*y+")));
        EXPECT_TRUE(items[3]->text().endsWith(QStringLiteral("... ]")));
        EXPECT_EQ(items[3]->toolTip(), QStringLiteral("F4[") + longText + QStringLiteral("]"));
        EXPECT_TRUE(m->toolTipsVisible());
    }
}

TEST_F(DisplayCommands3DTest, TheObjectHintsOptionIsSharedByBothWindowsAndOfferedWhileHintsAreOn)
{
    Window3D w;
    TFGraphiques3D *clone = CreateFGraphiques3DClone();
    ASSERT_NE(clone, nullptr);
    hintOptions().BHINT = true;
    hintOptions().BHINTGRAPH3D = true;
    QMenu *show = w->TBItemGraphHint ? qobject_cast<QMenu *>(w->TBItemGraphHint->parent()) : nullptr;
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(w->TBItemGraphHint->text(), QStringLiteral("&Bulles descriptive des objets du ou des graphiques 3D"));
    emit show->aboutToShow();
    EXPECT_TRUE(w->TBItemGraphHint->isChecked());
    w->TBItemGraphHint->trigger();
    EXPECT_FALSE(hintOptions().BHINTGRAPH3D);
    EXPECT_FALSE(w->TBItemGraphHint->isChecked());
    EXPECT_FALSE(clone->TBItemGraphHint->isChecked());
    w->TBItemGraphHint->trigger();
    EXPECT_TRUE(hintOptions().BHINTGRAPH3D);
    EXPECT_TRUE(clone->TBItemGraphHint->isChecked());
    // The hints off: the option is neither offered nor ticked.
    hintOptions().BHINT = false;
    emit show->aboutToShow();
    EXPECT_FALSE(w->TBItemGraphHint->isEnabled());
    EXPECT_FALSE(w->TBItemGraphHint->isChecked());
    // The tools menu holds the commands handed to the other windows.
    QStringList names;
    for (QAction *a : w->TBSubMenuItemOutils->actions())
        names << a->objectName();
    for (const char *n : {"TBItemHintOptions", "TBItemConfiguration", "TBItemTexturesManager",
                          "TBVisibilityToggleItemVirtualKeyBoard"})
        EXPECT_TRUE(names.contains(QLatin1String(n))) << n;
    // The page and printer set-up sit in the File menu, with the preview and the printout.
    QStringList file;
    for (QAction *a : w->TBSubMenuItemFile->actions())
        file << a->objectName();
    for (const char *n : {"TBSubmenuItemSaveTab", "TBItemSaveGraphAsPicture", "TBItemConfigurePage",
                          "TBItemConfigurePrint", "TBItemShowBeforePrint", "TBItemPrintGraph"})
        EXPECT_TRUE(file.contains(QLatin1String(n))) << n;
    EXPECT_EQ(w->TBVisibilityToggleItemVirtualKeyBoard->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    delete clone;
}

} // namespace
} // namespace jorvane
