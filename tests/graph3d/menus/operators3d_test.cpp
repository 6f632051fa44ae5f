// The operators of the 3D windows offscreen: the pads attached through the mode items, the
// operator menus and what their items insert, the typing aids of the entry, calculator buttons
// dropped on the entry, erasing every stored operator and the operator files.
#include "operators3dfixture.h"

namespace jorvane {
namespace {

TEST_F(Operators3DTest, TheMenusListTheOperatorsAndInsertTheirTemplates)
{
    Window3D w;
    w->show();
    w->cmdClone_Click();
    TFGraphiques3D *c = FGraphiques3DClone();
    ASSERT_NE(c, nullptr);
    emit w->OperatorsMenu->aboutToShow();
    for (TFGraphiques3D *win : {w.window, c})
        EXPECT_TRUE(storedCommandsOn(win, false)) << "nothing stored";
    // The commands' submenu is named after the window.
    EXPECT_NE(w->TBSubMenuItemStandOperators->findChild<QMenu *>(QStringLiteral("operateursCommandes")), nullptr);
    EXPECT_NE(c->TBSubMenuItemStandOperators->findChild<QMenu *>(QStringLiteral("operateurscommandes")), nullptr);

    memorise(w, QStringLiteral("gw(x)=sin(x)+x"));
    memorise(w, QStringLiteral("kq=3"));
    emit w->OperatorsMenu->aboutToShow();
    for (TFGraphiques3D *win : {w.window, c}) {
        EXPECT_TRUE(storedCommandsOn(win, true));
        // Functions, a separator, constants, a separator (no table).
        EXPECT_EQ(captions(win->TBSubMenuItemUserOperators),
                  (QStringList{QStringLiteral("gw(x) = sin(x)+x"), QStringLiteral("|"), QStringLiteral("kq = 3"),
                               QStringLiteral("|")}));
    }
    // The clone's item inserts into the clone.
    c->RichEditFonction->Clear();
    item(c->TBSubMenuItemUserOperators, QStringLiteral("gw(x) = sin(x)+x"))->trigger();
    EXPECT_EQ(c->RichEditFonction->Text(), QStringLiteral("gw()"));
    EXPECT_EQ(c->RichEditFonction->CaretPosition(), 3);

    // The standard operators: the built-ins by code, a separator, then the stored functions.
    QMenu *standard = w->TBSubMenuItemStandOperators->findChild<QMenu *>(QStringLiteral("operateursstandards"));
    ASSERT_NE(standard, nullptr);
    const QStringList listed = captions(standard);
    ASSERT_GE(listed.size(), 3);
    EXPECT_EQ(listed.back(), QStringLiteral("gw(x)"));
    EXPECT_EQ(listed[listed.size() - 2], QStringLiteral("|"));
    EXPECT_EQ(listed.count(QStringLiteral("gw(x)")), 1) << "never among the built-ins";
    EXPECT_TRUE(listed.contains(QStringLiteral("- "))) << "the minus sign shows with a blank";
    EXPECT_FALSE(listed.contains(QStringLiteral("-")));
    w->RichEditFonction->Clear();
    item(standard, QStringLiteral("sin"))->trigger();
    EXPECT_EQ(w->RichEditFonction->Text(), QStringLiteral("sin()"));
    QMenu *constants = w->TBSubMenuItemStandOperators->findChild<QMenu *>(QStringLiteral("constantes"));
    ASSERT_NE(constants, nullptr);
    EXPECT_EQ(captions(constants).back(), QStringLiteral("kq"));
    EXPECT_EQ(captions(w->TBSubmenuItemModifyCons), QStringList{QStringLiteral("kq")});
}

TEST_F(Operators3DTest, ACalculatorButtonDroppedOnTheEntryInsertsItsTemplate)
{
    Window3D w;
    QWidget calculatorWindow;
    calculatorWindow.setObjectName(QStringLiteral("Form1"));
    auto *button = new QPushButton(&calculatorWindow);
    const struct {
        const char *caption, *text;
        int caret;
    } cases[] = {{"div(x; y)", "div(;)", 4}, {"mod(x; y)", "mod(;)", 4}, {"x!", "!", 0},
                 {"1/x", "1/", 2},           {"sin(x)", "sin()", 4},      {"max(x; y; z)", "max(x; y; z)", 12}};
    for (const auto &k : cases) {
        w->RichEditFonction->Clear();
        w->LabelEntrezVotreFonction->setText(QStringLiteral("illustration"));
        button->setText(QString::fromUtf8(k.caption));
        w->Button1EndDrag(button, w->RichEditFonction);
        EXPECT_EQ(w->RichEditFonction->Text(), QString::fromUtf8(k.text)) << k.caption;
        EXPECT_EQ(w->RichEditFonction->CaretPosition(), k.caret) << k.caption;
        EXPECT_EQ(w->LabelEntrezVotreFonction->text(), QStringLiteral("entrez vos fonctions"));
    }
    // A button of no calculator inserts nothing.
    QWidget other;
    auto *stranger = new QPushButton(QStringLiteral("sin(x)"), &other);
    w->RichEditFonction->Clear();
    w->Button1EndDrag(stranger, w->RichEditFonction);
    EXPECT_EQ(w->RichEditFonction->Text(), QString());
}

TEST_F(Operators3DTest, ThePinButtonTogglesThePinnedStateAndShowsIt)
{
    Window3D w;
    const QImage open = w->SpeedButtonPunaise->icon().pixmap(14, 14).toImage();
    ASSERT_FALSE(w->FunctionNewsPinned);
    w->SpeedButtonPunaise->click();
    EXPECT_TRUE(w->FunctionNewsPinned);
    const QImage pinned = w->SpeedButtonPunaise->icon().pixmap(14, 14).toImage();
    EXPECT_NE(pinned, open);
    w->SpeedButtonPunaise->click();
    EXPECT_FALSE(w->FunctionNewsPinned);
    EXPECT_EQ(w->SpeedButtonPunaise->icon().pixmap(14, 14).toImage(), open);
}

TEST_F(Operators3DTest, ErasingEveryStoredOperatorAsksFirstAndForgetsTheirNames)
{
    Window3D w;
    memorise(w, QStringLiteral("gw(x)=sin(x)+x"));
    w.type(QStringLiteral("gw(x)*y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    ASSERT_FALSE(NameCompletionFor(QStringLiteral("gw")).Names.isEmpty());
    dialogs.Answer = mrNo;
    w->TBItemEraseAllOperators->trigger();
    EXPECT_EQ(dialogs.LastText,
              QStringLiteral("Etes-vous sûr de vouloir effacer tous les opérateurs actuellement mémorisés ?"));
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Effacement de tous les opérateurs mémorisés..."));
    EXPECT_EQ(dialogs.LastId, EraseAllOperatorsDialogId);
    EXPECT_TRUE(AnyStoredOperator()) << "No keeps them";
    dialogs.Answer = mrYes;
    w->TBItemEraseAllOperators->trigger();
    EXPECT_FALSE(AnyStoredOperator());
    EXPECT_LT(FirstUserRow(QStringLiteral("gw")), 0);
    EXPECT_TRUE(NameCompletionFor(QStringLiteral("gw")).Names.isEmpty());
    EXPECT_FALSE(ArgumentHintFor(QStringLiteral("gw("), QStringLiteral("gw(")).Shown);
    EXPECT_TRUE(storedCommandsOn(w.window, false));
    // The surface drawn with it goes: nothing it called is left.
    EXPECT_EQ(w->NbFComposite(), 0);
    EXPECT_EQ(w->Surfaces.TabHeightField.size(), 0u);
}

TEST_F(Operators3DTest, SavingWritesTheStoredOperatorsUnderTheNameChosen)
{
    Window3D w;
    // No operator file yet: the direct save asks for a name (cancelled here).
    ASSERT_TRUE(operatorFileState().CurrentOperatorFileName.isEmpty());
    answerDialog({});
    EXPECT_FALSE(w->ActionEnregistrerLesFonctionsDirectExecute());
    EXPECT_EQ(lastProposed, QStringLiteral("Opérateurs.jop"));
    EXPECT_TRUE(lastSave);
    lastProposed.clear();
    // Nothing stored: the header, its zero byte, a count of 0.
    answerDialog({path("vide")});
    EXPECT_TRUE(w->ActionEnregistrerLesFonctionsSousExecute());
    EXPECT_EQ(lastProposed, QStringLiteral("Opérateurs.jop"));
    EXPECT_TRUE(lastSave);
    QByteArray expected = QByteArray(OperatorsFileHeader) + '\0' + QByteArray(4, '\0');
    EXPECT_EQ(bytesOf(path("vide.jop")), expected) << "the extension is added";
    EXPECT_EQ(w->LastOperatorFileSaved, path("vide.jop"));
    // A name that is only the extension, or none, saves nothing and says so.
    for (const QString &name : {path(".jop"), QString()}) {
        answerDialog({name});
        EXPECT_FALSE(w->ActionEnregistrerLesFonctionsSousExecute()) << name.toStdString();
    }
    answerDialog({});
    EXPECT_FALSE(w->ActionEnregistrerLesFonctionsSousExecute()) << "cancelled";

    // An extension in capitals becomes ".jop"; the direct save then writes the same file.
    memorise(w, QStringLiteral("gw(x)=sin(x)+x"));
    answerDialog({path("ops.JOP")});
    ASSERT_TRUE(w->ActionEnregistrerLesFonctionsSousExecute());
    EXPECT_TRUE(QFile::exists(path("ops.jop")));
    EXPECT_EQ(operatorFileState().CurrentOperatorFileName, path("ops.jop"));
    QFile::remove(path("ops.jop"));
    answerDialog({});
    EXPECT_TRUE(w->ActionEnregistrerLesFonctionsDirectExecute());
    EXPECT_TRUE(QFile::exists(path("ops.jop")));

    // A folder that cannot be written: the message, nothing reported saved, the name kept.
    const int messages = dialogs.MessageCount;
    answerDialog({path("absent/x.jop")});
    EXPECT_FALSE(w->ActionEnregistrerLesFonctionsSousExecute());
    EXPECT_EQ(dialogs.MessageCount, messages + 1);
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Enregistrement impossible!"));
    EXPECT_EQ(operatorFileState().CurrentOperatorFileName, path("ops.jop"));
}

TEST_F(Operators3DTest, LoadingMergesTheFilesAndAsksAboutNamesAlreadyStored)
{
    Window3D w;
    memorise(w, QStringLiteral("gw(x)=sin(x)+x"));
    memorise(w, QStringLiteral("hq(x)=2*x"));
    // Written the way the calculator and the 2D windows write it.
    ASSERT_TRUE(SaveOperatorsFile(path("a.jop")));
    ViderToutesLesFonctions(true);

    // A stored gw of its own and a surface that calls it.
    memorise(w, QStringLiteral("gw(x)=x"));
    w.type(QStringLiteral("gw(x)+y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    w->Functions.Functions[0]->SetToRecompute(false);
    // No: gw stays, hq after it is still read in its place.
    dialogs.Answer = mrNo;
    answerDialog({path("a.jop")});
    ASSERT_TRUE(w->ActionChargerDesFonctionsExecute());
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Chargement d'opérateurs..."));
    EXPECT_TRUE(dialogs.LastText.contains(QStringLiteral("\"gw\"")));
    const TDefinitionStore &s = definitionStore();
    EXPECT_EQ(s.DefinitionTexts.value(FindStoredDefinition(QStringLiteral("gw(x)"))), QStringLiteral("x"));
    ASSERT_GE(FindStoredDefinition(QStringLiteral("hq(x)")), 0);
    EXPECT_EQ(w->LastOperatorFileOpened, path("a.jop"));
    // Orders renumbered from 0.
    std::vector<int> orders(s.DefinitionListOrder.begin(), s.DefinitionListOrder.begin() + s.DefinitionCount);
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (std::vector<int>{0, 1}));
    EXPECT_FALSE(w->Functions.Functions[0]->NeedsRecompute);

    // Yes: gw replaced, and the surface that calls it is computed again.
    dialogs.Answer = mrYes;
    ASSERT_TRUE(w->ActionChargerDesFonctionsExecute());
    EXPECT_EQ(s.DefinitionTexts.value(FindStoredDefinition(QStringLiteral("gw(x)"))), QStringLiteral("sin(x)+x"));
    EXPECT_TRUE(w->Functions.Functions[0]->NeedsRecompute);
    EXPECT_EQ(s.DefinitionCount, 2);
    EXPECT_TRUE(storedCommandsOn(w.window, true));

    // A file that is no operator file: its message, nothing loaded.
    QFile bad(path("b.jop"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("documentJorvane2.1.1", 21);
    bad.close();
    answerDialog({path("b.jop")});
    EXPECT_FALSE(w->ActionChargerDesFonctionsExecute());
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Abandon!"));
    EXPECT_EQ(dialogs.LastText,
              QStringLiteral("Le fichier %1 n'est pas un fichier d'opérateurs Jorvane valide.\r\rOuverture abandonnée...")
                  .arg(path("b.jop")));
    // A file cut in its records: refused whole.
    QByteArray cut = bytesOf(path("a.jop"));
    cut.chop(cut.size() / 2);
    QFile half(path("c.jop"));
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write(cut);
    half.close();
    ViderToutesLesFonctions(true);
    answerDialog({path("c.jop")});
    EXPECT_FALSE(w->ActionChargerDesFonctionsExecute());
    EXPECT_FALSE(AnyStoredOperator());
}

TEST_F(Operators3DTest, SeveralFilesAreReadFromTheLastSelected)
{
    Window3D w;
    memorise(w, QStringLiteral("gw(x)=x+1"));
    answerDialog({path("one.jop")});
    ASSERT_TRUE(w->ActionEnregistrerLesFonctionsSousExecute());
    ViderToutesLesFonctions(true);
    memorise(w, QStringLiteral("gw(x)=x+2"));
    answerDialog({path("two.jop")});
    ASSERT_TRUE(w->ActionEnregistrerLesFonctionsSousExecute());
    ViderToutesLesFonctions(true);
    // two.jop read first, one.jop then redefines gw (All answers every question).
    dialogs.Answer = mrAll;
    answerDialog({path("one.jop"), path("two.jop")});
    ASSERT_TRUE(w->ActionChargerDesFonctionsExecute());
    EXPECT_EQ(definitionStore().DefinitionTexts.value(FindStoredDefinition(QStringLiteral("gw(x)"))),
              QStringLiteral("x+1"));
    EXPECT_EQ(w->LastOperatorFileOpened, path("one.jop"));

    // The clash question quotes a long definition cut to the screen with "...".
    QString longText = QStringLiteral("x");
    for (int i = 0; i < 400; ++i)
        longText += QStringLiteral("+x");
    memorise(w, QStringLiteral("gw(x)=") + longText);
    answerDialog({path("long.jop")});
    ASSERT_TRUE(w->ActionEnregistrerLesFonctionsSousExecute());
    dialogs.Answer = mrNo;
    answerDialog({path("one.jop")});
    ASSERT_TRUE(w->ActionChargerDesFonctionsExecute());
    EXPECT_TRUE(dialogs.LastText.contains(QStringLiteral("...")));
    EXPECT_FALSE(dialogs.LastText.contains(longText));
    EXPECT_TRUE(dialogs.LastText.contains(QStringLiteral("gw(x)=x+1")));
}

// ---------------------------------------------------------------- typing aids

class TypingAids3DTest : public Operators3DTest {
protected:
    void SetUp() override
    {
        Operators3DTest::SetUp();
        textOptions().reset();
        HintOptions &o = hintOptions();
        o.BOPLISTHINT = o.BOPARGHINT = true;
    }
    PopupSteps typing(QWidget *w, const QString &text) const
    {
        PopupSteps s;
        for (QChar c : text) {
            s.push_back([w, c] { PressChar(w, c); });
            s.push_back([] {});
            s.push_back([w, c] { ReleaseChar(w, c); });
            s.push_back([] {});
        }
        return s;
    }
    static void add(PopupSteps &to, const PopupSteps &more) { to.insert(to.end(), more.begin(), more.end()); }
};

TEST_F(TypingAids3DTest, TheEntryCompletesNamesAndHintsArguments)
{
    Window3D w;
    w->show();
    TEntryRichEdit *edit = w->RichEditFonction;
    edit->setFocus();
    const TColor opColour = textOptions().COLTXT_ANAOPVAL;
    QPointer<TFGraphiques3D> window(w.window);
    const auto closeAll = [window] {
        if (window)
            ClosePopups(window->CompletionList, window->ArgumentHintWindow, window->OperatorHintWindow);
    };
    PopupSteps s = typing(edit, QStringLiteral("s"));
    s.push_back([&] { EXPECT_FALSE(CompletionListOpen(w->TypingAids)) << "one letter opens nothing"; });
    add(s, typing(edit, QStringLiteral("i")));
    s.push_back([&] {
        ASSERT_TRUE(CompletionListOpen(w->TypingAids));
        EXPECT_EQ(w->CompletionList->EditWidget(), edit);
        // No argument hint while the list is open.
        EXPECT_TRUE(!w->ArgumentHintWindow || !w->ArgumentHintWindow->isVisible());
    });
    add(s, typing(edit, QStringLiteral("n")));
    s.push_back([&] {
        ASSERT_TRUE(CompletionListOpen(w->TypingAids)) << "sinh begins with sin";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(edit->CharFormatAt(i).Color, opColour) << i;
    });
    RunPopupSteps(std::move(s), closeAll);
    EXPECT_EQ(edit->Text(), QStringLiteral("sin"));

    // Inside an odd count of quotes nothing is completed.
    edit->Clear();
    s = typing(edit, QStringLiteral("«a»+\"si"));
    s.push_back([&] { EXPECT_FALSE(CompletionListOpen(w->TypingAids)); });
    RunPopupSteps(std::move(s), closeAll);
    EXPECT_EQ(edit->Text(), QStringLiteral("«a»+\"si"));

    // "table[": one line between square brackets.
    edit->Clear();
    hintOptions().BOPLISTHINT = false;
    s = typing(edit, QStringLiteral("table["));
    s.push_back([] {});
    s.push_back([&] {
        ASSERT_NE(w->ArgumentHintWindow, nullptr);
        EXPECT_TRUE(w->ArgumentHintWindow->isVisible());
        EXPECT_EQ(w->ArgumentHintWindow->HintTextCount(), 1);
        EXPECT_EQ(w->TypingAids.LastArgumentHint.LeftPar, QLatin1Char('['));
        EXPECT_EQ(w->TypingAids.LastArgumentHint.RightPar, QLatin1Char(']'));
    });
    RunPopupSteps(std::move(s), closeAll);
}

} // namespace
} // namespace jorvane
