// The precision parameters window, offscreen, driven by keys and clicks: what a first run
// shows, which typed values are taken, what is kept in the settings and when.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <memory>

#include "../platform/qtapp.h"
#include "common/program/dialogs.h"
#include "documents/documentblocks.h"
#include "numerics/precision.h"
#include "platform/settingsstore.h"
#include "settings/parameterswindow.h"
#include "settings/registrystore.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

// Used by both put() and stored(), so the values planted before a window opens and those read back
// afterwards lie in the same settings group.
const QString Section = QStringLiteral("ComputingParameters");

class ParametersWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without its own
        // directory for the settings file.
        ASSERT_TRUE(dir.isValid());
        setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
        setDialogs(&dialogs);
        evalState().reset();
        precisionParams().reset();
    }
    void TearDown() override
    {
        // The window goes first, while its dialogs and settings file are still the test's own. The
        // resets come last because the parameters are global and would carry over into the next
        // test.
        window.reset();
        setDialogs(nullptr);
        setSettingsFileForTests(QString());
        evalState().reset();
        precisionParams().reset();
    }
    // Call it before open(): the window takes stored values when it is created, so a later write
    // shows only in the next window.
    void put(const QString &name, const QString &text)
    {
        SettingsStore s;
        s.WriteString(Section, name, text);
    }
    QString stored(const QString &name)
    {
        SettingsStore s;
        // The fallback text tells a value that was never written from one stored as an empty
        // string.
        return s.ReadString(Section, name, QStringLiteral("<missing>"));
    }
    // A new window, as at start-up, shown and active so that keys and focus work.
    TFparametres &open()
    {
        // Destroys the old window before the new one is built. Assigning make_unique directly
        // would construct the second window while the first still existed.
        window.reset();
        window = std::make_unique<TFparametres>();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    template <class T> T *child(const QString &name)
    {
        // findChild matches both object name and widget type, and gives null when either differs.
        // The expectation prints the name that was looked for but does not stop the test.
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Object names are the widget kind followed by the parameter name, so "PREC_INTEG" finds
    // EditPREC_INTEG here and GroupBoxPREC_INTEG in group().
    QLineEdit *edit(const char *name) { return child<QLineEdit>(QStringLiteral("Edit") + name); }
    QGroupBox *group(const char *name)
    {
        return child<QGroupBox>(QStringLiteral("GroupBox") + name);
    }
    // The kind is "reinitialiser" for the button that returns to the design value, or "defaut" for
    // the one that keeps the current value in the settings.
    QToolButton *button(const char *kind, const char *name)
    {
        return child<QToolButton>(QString::fromLatin1(kind) + QString::fromLatin1(name));
    }
    // Shows the parameter's tab, clicks in its edit, replaces the text and presses Enter.
    void type(const char *name, const QString &text, bool enter = true)
    {
        QLineEdit *e = edit(name);
        // The edit sits in a group box and the group box in a tab page, so two steps up give the
        // page. It must be current before the click, since widgets on other pages are not visible.
        window->PageControl1->setCurrentWidget(e->parentWidget()->parentWidget());
        QTest::mouseClick(e, Qt::LeftButton);
        // Done after the click, which would otherwise clear the selection. Deleting separately
        // from typing also lets an empty text leave the edit really empty.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        // With enter false the text stays in the edit without being submitted, which is how a test
        // separates what is shown from what is in force.
        if (enter)
            QTest::keyClick(e, Qt::Key_Return);
    }
    double inForce(const char *name)
    {
        return ComputingParameterValue(precisionParams(),
                                       ComputingParameterIndex(QString::fromLatin1(name)));
    }

    // Members are destroyed in reverse order, so the application object, declared first, outlives
    // the window and the dialogs.
    TestApp app;
    QTemporaryDir dir;
    SilentDialogs dialogs;
    std::unique_ptr<TFparametres> window;
};

} // namespace

TEST_F(ParametersWindowTest, FirstRunShowsTheDesignValues)
{
    // Values in force from elsewhere must not survive the window's creation on empty settings.
    precisionParams().PREC_INTEG = 0.5;
    TFparametres &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Paramètres des algorithmes"));
    const QStringList tabs = {
        "deriv, tangentef", "integ, integpro, integexpert", "integminf", "integpinf",
        "integinfinf", "convol", "finverse, solZero", "igamma, erf, pchi2, cPoisson",
        "ibeta, dpbc, pStudent, pFdistrib", "Si, Ci", "Ei, PPEi, En", "SFresnel, CFresnel",
        "Jnu, Ynu, Inu, Knu, sJn, sYn, Ai, Bi", "somme, produit",
        "Intégrales et fonctions élliptiques", "hypergeom11, hypergeom21"};
    ASSERT_EQ(w.PageControl1->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(w.PageControl1->tabText(i), tabs[i]);
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);

    // The texts fix the number format too: a capital E and no padding of the exponent, so 1e-9
    // reads "1E-9". The group title repeats the same text after the name and an equals sign.
    const struct {
        const char *name, *text;
    } shown[] = {{"STEP_DERIV", "0.1"},        {"PREC_INTEG", "1E-9"},
                 {"PREC_INTEG_GRAPH", "1E-6"}, {"PREC_CONVOL_PINF", "1E-6"},
                 {"PREC_FINVERSE", "1E-12"},   {"PREC_IGAMMA", "3E-7"},
                 {"PREC_SCFRESNEL", "6E-8"},   {"PREC_SOMME", "0"},
                 {"PREC_BESSEL", "1E-10"},     {"PREC_HYPERGEOM", "1E-6"}};
    for (const auto &s : shown) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(edit(s.name)->text(), QString::fromLatin1(s.text));
        EXPECT_EQ(group(s.name)->title(), QString::fromLatin1(s.name) + '=' + s.text);
        EXPECT_TRUE(group(s.name)->font().bold());
        // The single reset buttons start enabled even though the values are the design ones, while
        // the reset-all button checked below starts disabled.
        EXPECT_TRUE(button("reinitialiser", s.name)->isEnabled());
        EXPECT_FALSE(button("defaut", s.name)->isEnabled());
    }
    EXPECT_EQ(group("METHOD_DERIV")->title(), QStringLiteral("METHOD_DERIV=0"));
    EXPECT_EQ(group("NCHEB_DERIV")->title(), QStringLiteral("NCHEB_DERIV=9"));
    EXPECT_EQ(w.ComboBoxMETHOD_DERIV->currentText(), QStringLiteral("Chebychev"));
    // The list runs from degree 5 to degree 30, so an item's index is its degree minus 5 and the
    // design degree 9 is item 4.
    ASSERT_EQ(w.ComboBoxNCHEB_DERIV->count(), 26);
    EXPECT_EQ(w.ComboBoxNCHEB_DERIV->itemText(0), QStringLiteral("degré 5"));
    EXPECT_EQ(w.ComboBoxNCHEB_DERIV->itemText(25), QStringLiteral("degré 30"));
    EXPECT_EQ(w.ComboBoxNCHEB_DERIV->currentText(), QStringLiteral("degré 9"));
    // isHidden() reports only explicit hiding, whereas isVisible() would also be false for a
    // widget on a tab that is not current.
    EXPECT_TRUE(group("PREC_DERIV")->isHidden());
    EXPECT_TRUE(child<QTextEdit>(QStringLiteral("RichEditSTEP_DERIVRidder"))->isHidden());
    EXPECT_FALSE(child<QTextEdit>(QStringLiteral("RichEditSTEP_DERIVChebychev"))->isHidden());
    EXPECT_EQ(child<QTextEdit>(QStringLiteral("RichEditPREC_INTEG"))->palette().color(QPalette::Base),
              QColor(224, 224, 224));
    EXPECT_FALSE(w.reinitialisertous->isEnabled());
    EXPECT_FALSE(w.tousparametresdefaut->isEnabled());
    EXPECT_EQ(precisionParams().PREC_INTEG, 1e-9);
}

TEST_F(ParametersWindowTest, TypedValuesAreTakenOnlyInsideTheirRange)
{
    TFparametres &w = open();
    // The rows share one window and depend on their order: a refused entry must leave the value of
    // the last accepted row for that parameter. Typing "1" expects 0.001 because the row before
    // put it there. Both comma and point serve as decimal separator, and the shown text always
    // uses the point.
    const struct {
        const char *name;
        const char *typed;
        double inForce;
        const char *shown;
    } cases[] = {
        {"PREC_INTEG", "0,001", 0.001, "0.001"},
        {"PREC_INTEG", "1", 0.001, "0.001"},        // above 0.1: reverts
        {"PREC_INTEG", "9E-12", 0.001, "0.001"},    // below 1E-11
        {"PREC_INTEG", "1e-11", 1e-11, "1E-11"},    // the lowest bound is taken
        {"PREC_INTEG", "abc", 1e-11, "1E-11"},      // not a number: reverts
        {"PREC_INTEG", "", 1e-11, "1E-11"},
        {"PREC_IGAMMA", "0", 3e-7, "3E-7"},
        {"PREC_IGAMMA", "1E-12", 1e-12, "1E-12"},
        {"PREC_BESSEL", "0.1", 0.1, "0.1"},
        {"PREC_BESSEL", "0.11", 0.1, "0.1"},
        {"PREC_SOMME", "0,01", 0.01, "0.01"},
        {"PREC_SOMME", "0", 0.0, "0"},
        {"PREC_SOMME", "-1E-5", 0.0, "0"},
        {"STEP_DERIV", "0.25+3i", 0.25, "0.25"},   // the real part of a complex number
        {"STEP_DERIV", "1E30", 1e30, "1E30"},
        {"STEP_DERIV", "1E31", 1e30, "1E30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " <- " + c.typed);
        type(c.name, QString::fromUtf8(c.typed));
        EXPECT_EQ(inForce(c.name), c.inForce);
        EXPECT_EQ(edit(c.name)->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(group(c.name)->title(), QString::fromLatin1(c.name) + '=' + c.shown);
        EXPECT_TRUE(w.tousparametresdefaut->isEnabled());
    }
    // The last accepted PREC_INTEG is 1E-11, not the 1E-9 the window started with, so the title
    // loses its bold and the value can be kept.
    EXPECT_FALSE(group("PREC_INTEG")->font().bold());
    EXPECT_TRUE(button("defaut", "PREC_INTEG")->isEnabled());
    EXPECT_TRUE(w.reinitialisertous->isEnabled());
    // Back to its design value by typing: nothing differs any more except what was typed.
    type("PREC_SOMME", QStringLiteral("0"));
    EXPECT_FALSE(button("reinitialiser", "PREC_SOMME")->isEnabled());
    // Nothing was written to the settings.
    EXPECT_EQ(stored(QStringLiteral("PREC_INTEG")), QStringLiteral("<missing>"));
}

TEST_F(ParametersWindowTest, TheMethodSwitchesTheTextsAndTheDegreeList)
{
    TFparametres &w = open();
    // The key moves the selection one item, from Chebychev at 0 to the method at 1, and signals it
    // as a user's choice, which setting the index from code would not fully do.
    QTest::keyClick(w.ComboBoxMETHOD_DERIV, Qt::Key_Down);
    EXPECT_EQ(precisionParams().METHOD_DERIV, 1);
    EXPECT_EQ(group("METHOD_DERIV")->title(), QStringLiteral("METHOD_DERIV=1"));
    EXPECT_FALSE(group("METHOD_DERIV")->font().bold());
    EXPECT_TRUE(group("NCHEB_DERIV")->isHidden());
    EXPECT_FALSE(child<QTextEdit>(QStringLiteral("RichEditMETHOD_DERIVRidder"))->isHidden());
    EXPECT_TRUE(child<QTextEdit>(QStringLiteral("RichEditMETHOD_DERIVChebychev"))->isHidden());
    EXPECT_TRUE(w.reinitialisertous->isEnabled());
    // Resetting one parameter must bring back everything that depends on it: the combo box, the
    // degree group and the explanatory texts, not just the number.
    QTest::mouseClick(button("reinitialiser", "METHOD_DERIV"), Qt::LeftButton);
    EXPECT_EQ(precisionParams().METHOD_DERIV, 0);
    EXPECT_EQ(w.ComboBoxMETHOD_DERIV->currentIndex(), 0);
    EXPECT_FALSE(group("NCHEB_DERIV")->isHidden());
    EXPECT_FALSE(child<QTextEdit>(QStringLiteral("RichEditSTEP_DERIVChebychev"))->isHidden());
    EXPECT_TRUE(child<QTextEdit>(QStringLiteral("RichEditMETHOD_DERIVRidder"))->isHidden());
    EXPECT_FALSE(w.reinitialisertous->isEnabled());

    // From degree 9 at index 4 to index 5, which is degree 10.
    QTest::keyClick(w.ComboBoxNCHEB_DERIV, Qt::Key_Down);
    EXPECT_EQ(precisionParams().NCHEB_DERIV, 10);
    EXPECT_EQ(group("NCHEB_DERIV")->title(), QStringLiteral("NCHEB_DERIV=10"));
    EXPECT_TRUE(button("defaut", "NCHEB_DERIV")->isEnabled());
    QTest::mouseClick(button("defaut", "NCHEB_DERIV"), Qt::LeftButton);
    // What is stored is the degree itself, neither the list index 5 nor the item text.
    EXPECT_EQ(stored(QStringLiteral("NCHEB_DERIV")), QStringLiteral("10"));
    EXPECT_TRUE(group("NCHEB_DERIV")->font().bold());
}

TEST_F(ParametersWindowTest, StoredValuesAreUsedWhenValid)
{
    // Below the lowest degree in the list, so no item can be selected and the index is -1, yet 3
    // is still in force and in the title.
    put(QStringLiteral("NCHEB_DERIV"), QStringLiteral("3"));
    put(QStringLiteral("PREC_INTEG"), QStringLiteral("0"));       // invalid: design value
    put(QStringLiteral("PREC_IBETA"), QStringLiteral("abc"));     // unreadable: design value
    // Typing accepts at most 1E30 here, but a stored value is not held to that limit: 5E40 is both
    // in force and shown.
    put(QStringLiteral("STEP_DERIV"), QStringLiteral("5E40"));    // beyond the edit's range
    put(QStringLiteral("PREC_PRODUIT"), QStringLiteral("0,5"));   // likewise
    TFparametres &w = open();
    const PrecisionParams &p = precisionParams();
    EXPECT_EQ(p.NCHEB_DERIV, 3);
    EXPECT_EQ(w.ComboBoxNCHEB_DERIV->currentIndex(), -1);
    EXPECT_EQ(group("NCHEB_DERIV")->title(), QStringLiteral("NCHEB_DERIV=3"));
    EXPECT_EQ(p.PREC_INTEG, 1e-9);
    EXPECT_EQ(p.PREC_IBETA, 3e-7);
    EXPECT_EQ(p.STEP_DERIV, 5e40);
    EXPECT_EQ(edit("STEP_DERIV")->text(), QStringLiteral("5E40"));
    EXPECT_EQ(p.PREC_PRODUIT, 0.5);
    // Enabled without any typing, because the values loaded from the settings already differ from
    // the design ones.
    EXPECT_TRUE(w.reinitialisertous->isEnabled());

    // "Valeur par défaut ?" of the degree keeps the degree in force, not a missing selection.
    w.defaut_Click(QStringLiteral("NCHEB_DERIV"));
    EXPECT_EQ(stored(QStringLiteral("NCHEB_DERIV")), QStringLiteral("3"));
}

TEST_F(ParametersWindowTest, KeepingAValueStoresWhatTheEditShows)
{
    open();
    // Above the range: kept as it is, but not put in force.
    type("PREC_IGAMMA", QStringLiteral("5"), false);
    QToolButton *keep = button("defaut", "PREC_IGAMMA");
    ASSERT_TRUE(keep->isEnabled()); // the click in the edit enabled it
    QTest::mouseClick(keep, Qt::LeftButton);
    // Keeping goes by the text in the edit, so the three states now differ: 5 is stored and shown,
    // while 3E-7 remains in force. Bold title and disabled button follow the stored value.
    EXPECT_EQ(stored(QStringLiteral("PREC_IGAMMA")), QStringLiteral("5"));
    EXPECT_EQ(precisionParams().PREC_IGAMMA, 3e-7);
    EXPECT_TRUE(group("PREC_IGAMMA")->font().bold());
    EXPECT_FALSE(keep->isEnabled());

    // Text that is not a number keeps nothing.
    type("PREC_EI", QStringLiteral("1E-5x"), false);
    QTest::mouseClick(button("defaut", "PREC_EI"), Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("PREC_EI")), QStringLiteral("<missing>"));
    // Since nothing was stored, the button stays enabled and the text can be corrected and kept.
    EXPECT_TRUE(button("defaut", "PREC_EI")->isEnabled());

    // The kept value is in force at the next start.
    open();
    EXPECT_EQ(precisionParams().PREC_IGAMMA, 5.0);
    EXPECT_EQ(edit("PREC_IGAMMA")->text(), QStringLiteral("5"));
}

TEST_F(ParametersWindowTest, ResettingAllLeavesTheSettingsUntilAllAreKept)
{
    // Two values and the method come from the settings and one more is typed below, so the reset
    // has to undo both kinds of change.
    put(QStringLiteral("PREC_INTEG"), QStringLiteral("1E-5"));
    put(QStringLiteral("METHOD_DERIV"), QStringLiteral("1"));
    put(QStringLiteral("PREC_HYPERGEOM"), QStringLiteral("0.01"));
    TFparametres &w = open();
    type("PREC_SOMME", QStringLiteral("0.001"));
    ASSERT_TRUE(w.reinitialisertous->isEnabled());
    QTest::mouseClick(w.reinitialisertous, Qt::LeftButton);
    // A default-constructed object holds the design values, which spares the test a second list of
    // them.
    const PrecisionParams design;
    for (int i = 0; i < ComputingParameterCount; ++i)
        EXPECT_EQ(ComputingParameterValue(precisionParams(), i),
                  ComputingParameterValue(design, i))
            << ComputingParameterNames()[i].toStdString();
    for (QToolButton *b : w.findChildren<QToolButton *>()) {
        if (b->objectName().startsWith(QStringLiteral("reinitialiser"))) {
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        }
    }
    EXPECT_FALSE(w.reinitialisertous->isEnabled());
    EXPECT_EQ(edit("PREC_INTEG")->text(), QStringLiteral("1E-9"));
    EXPECT_EQ(w.ComboBoxMETHOD_DERIV->currentIndex(), 0);
    // Resetting changes only the values in force and the widgets; the file keeps its old contents
    // until the keep-all click below.
    EXPECT_EQ(stored(QStringLiteral("PREC_INTEG")), QStringLiteral("1E-5"));
    EXPECT_EQ(stored(QStringLiteral("METHOD_DERIV")), QStringLiteral("1"));

    ASSERT_TRUE(w.tousparametresdefaut->isEnabled());
    QTest::mouseClick(w.tousparametresdefaut, Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("PREC_INTEG")), QStringLiteral("1E-9"));
    EXPECT_EQ(stored(QStringLiteral("METHOD_DERIV")), QStringLiteral("0"));
    // Never stored before this click: keep-all writes unchanged parameters too, even PREC_DERIV,
    // whose group is hidden while the Chebychev method is selected.
    EXPECT_EQ(stored(QStringLiteral("NCHEB_DERIV")), QStringLiteral("9"));
    EXPECT_EQ(stored(QStringLiteral("PREC_HYPERGEOM")), QStringLiteral("1E-6"));
    EXPECT_EQ(stored(QStringLiteral("PREC_DERIV")), QStringLiteral("1E-12"));
    EXPECT_TRUE(group("PREC_INTEG")->font().bold());
    EXPECT_FALSE(w.tousparametresdefaut->isEnabled());
}

TEST_F(ParametersWindowTest, ADocumentsParametersAreShownAndCtrlFHides)
{
    TFparametres &w = open();
    precisionParams().PREC_INTEG = 2e-8;
    precisionParams().METHOD_DERIV = 1;
    const QByteArray block = ComputingParametersBlock();
    // Wipes the values the block was made from, so whatever appears after the restore can only
    // have come from the block.
    precisionParams().reset();
    RestoreComputingParametersBlock(block);
    // The window was already open, so restoring a block has to refresh its widgets as well as the
    // global parameters.
    EXPECT_EQ(edit("PREC_INTEG")->text(), QStringLiteral("2E-8"));
    EXPECT_EQ(w.ComboBoxMETHOD_DERIV->currentIndex(), 1);
    EXPECT_TRUE(group("NCHEB_DERIV")->isHidden());
    EXPECT_TRUE(w.reinitialisertous->isEnabled());

    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
    // open() destroys the window that w refers to, so from here on the new one is reached through
    // the window member.
    open().show();
    QTest::mouseClick(window->cmdExit, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}
