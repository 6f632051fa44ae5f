/*
 * Runs the operator memory commands (erase, rename, describe, open and write an operator file)
 * through their registered handlers and checks the error text each leaves. A fake host stands in
 * for the windows: it returns the answers a test has set and records what it was asked, so a test
 * can tell a refusal made before the host was reached from one the host caused. The fixture
 * installs that host after the base set-up and removes it before the base tear-down. The commands
 * also read shared busy flags, which tests set by hand to act as if a document or operator file
 * were being read.
 */
#include "storedoperatorfixture.h"

#include "../../support/childprocess.h"

#include "language/optable/operatormemory.h"
#include "operators/operatorcall.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

namespace jorvane {

namespace {

// The one error text shared by refused erasures, renamings and descriptions; the file commands
// have texts of their own.
const char *const CannotExecute = "impossible d'exécuter la commande";

// Records what the commands ask of the windows; answers as told.
struct FakeHost final : DefaultOperatorMemoryHost {
    int Answer = mrYes;
    QStringList Questions;
    bool QuestionForFunction = false;
    bool EraseSucceeds = true;
    // Each erasure asked for, as the list and the position within that list.
    std::vector<std::pair<TStoredOperatorList, int>> Erased;
    bool LoadSucceeds = true;
    QString Loaded, LoadedText;
    // Copied from the busy state during the load itself, since the flag is down again by the time
    // the command returns.
    bool LoadingFlagSeen = false;
    bool SaveSucceeds = true;
    QStringList Saved;
    QStringList Errors;

    bool EraseListedOperator(TStoredOperatorList list, int item) override
    {
        Erased.emplace_back(list, item);
        return EraseSucceeds;
    }
    int AskEraseQuestion(const QString &text, const QString &caption, bool function) override
    {
        // Caption and text are joined into one string, so a single comparison covers both.
        Questions << caption + u8(" / ") + text;
        QuestionForFunction = function;
        return Answer;
    }
    bool LoadOperatorsFile(QIODevice &file, const QString &fileName, bool) override
    {
        LoadingFlagSeen = busyState().OperatorFileLoading;
        Loaded = fileName;
        // Reading the content here shows that the handler passes on a file already open for
        // reading.
        LoadedText = QString::fromUtf8(file.readAll());
        return LoadSucceeds;
    }
    bool SaveOperatorsFile(const QString &fileName) override
    {
        Saved << fileName;
        return SaveSucceeds;
    }
    void ShowCannotOpenOperatorsFile(const QString &text, const QString &caption) override
    {
        Errors << caption + u8(" / ") + text;
    }
};

class OperatorMemoryTest : public StoredOperatorsTest {
protected:
    void SetUp() override
    {
        StoredOperatorsTest::SetUp();
        setOperatorMemoryHost(&host);
    }
    void TearDown() override
    {
        // A null host brings back the default one, so nothing points to the fake host once the
        // fixture is gone.
        setOperatorMemoryHost(nullptr);
        StoredOperatorsTest::TearDown();
    }
    // Runs a command through its registered handler; returns the error text it left.
    QString run(TOperatorHandlerId id, std::initializer_list<const char *> args)
    {
        std::vector<QString> texts;
        for (const char *a : args)
            texts.push_back(u8(a));
        // Cleared first so that the text returned belongs to this command and not to the one
        // before it.
        evalState().clearErrors();
        TOperatorCall call(id);
        // Starts from 5 + 5i so that the two zero checks below prove the handler set the result,
        // on refusals as well as on success.
        call.Result = TComplexData(5, 5);
        call.TextArgs = texts;
        InvokeOperatorHandler(id, call);
        EXPECT_EQ(call.Result.Real, 0.0);
        EXPECT_EQ(call.Result.Imaginary, 0.0);
        return evalState().ErrorText;
    }
    FakeHost host;
};

} // namespace

TEST_F(OperatorMemoryTest, EraseFindsTheOperatorWhateverItsCaseAndAsks)
{
    storeConstant("kk", "2");
    storeFunction("fa(x;y)", "x-y", 2);
    storeTable("t1", 2, 2);
    // The name is found in another case or with its parentheses, and the question shows it as
    // stored: FA and fa() both ask about fa.
    const struct {
        const char *name, *question;
        TStoredOperatorList list;
    } cases[] = {
        {"FA", "Etes-vous sûr de vouloir effacer la fonction fa de la mémoire ?",
         TStoredOperatorList::Fonctions},
        {"fa()", "Etes-vous sûr de vouloir effacer la fonction fa de la mémoire ?",
         TStoredOperatorList::Fonctions},
        {"Kk", "Etes-vous sûr de vouloir effacer la constante kk de la mémoire ?",
         TStoredOperatorList::Constantes},
        {"t1", "Etes-vous sûr de vouloir effacer le tableau t1 de la mémoire ?",
         TStoredOperatorList::Tableaux},
    };
    for (const auto &c : cases) {
        host.Questions.clear();
        host.Erased.clear();
        EXPECT_EQ(run(ohEffacerOp, {c.name}), QString()) << c.name;
        EXPECT_EQ(host.Questions,
                  QStringList{u8("Effacement d'un opérateur mémorisé... / ") + u8(c.question)});
        ASSERT_EQ(host.Erased.size(), 1u) << c.name;
        EXPECT_EQ(host.Erased[0].first, c.list) << c.name;
        // The position counts within the operator's own list. Three operators are stored but only
        // one of each kind, so it is 0 every time.
        EXPECT_EQ(host.Erased[0].second, 0) << c.name;
        EXPECT_EQ(host.QuestionForFunction, c.list == TStoredOperatorList::Fonctions);
    }
}

TEST_F(OperatorMemoryTest, EraseRefusals)
{
    storeFunction("fa(x)", "x", 1);
    // Unknown name: refused without a question.
    EXPECT_EQ(run(ohEffacerOp, {"zz"}), u8(CannotExecute));
    EXPECT_TRUE(host.Questions.isEmpty());
    // The answer No, or an erasure the window could not do.
    host.Answer = mrNo;
    // On a No the host is not asked to erase, whereas below, after a Yes, it is asked and reports
    // failure; both leave the same error text.
    EXPECT_EQ(run(ohEffacerOp, {"fa"}), u8(CannotExecute));
    EXPECT_TRUE(host.Erased.empty());
    host.Answer = mrYes;
    host.EraseSucceeds = false;
    EXPECT_EQ(run(ohEffacerOp, {"fa"}), u8(CannotExecute));
    // While a document or an operator file is read: nothing at all.
    host.Questions.clear();
    // One flag at a time, to show that either alone is enough. The host is still set to fail, so
    // the empty error text means the command stopped before reaching it.
    for (bool document : {true, false}) {
        busyState().DocumentLoading = document;
        busyState().OperatorFileLoading = !document;
        EXPECT_EQ(run(ohEffacerOp, {"fa"}), QString());
        EXPECT_TRUE(host.Questions.isEmpty());
    }
}

TEST_F(OperatorMemoryTest, EraseQuestionIsDialogTwoAndKeepsTheAnswerGiven)
{
    storeFunction("fa(x)", "x", 1);
    // A dialog the user silenced on No: later erasures stay refused, silently.
    struct Silenced final : IDialogs {
        int Id = -1, Buttons = 0, Shown = 0;
        // The remembered answer; mrNone means that the dialog has not been silenced yet.
        int Stored = mrNone;
        void ShowMessage(const QString &, const QString &) override {}
        int MessageDlgDSA(int id, const QString &, const QString &, TMsgDlgType,
                          int buttons) override
        {
            Id = id;
            Buttons = buttons;
            // A remembered answer is returned without counting as shown, which lets the test tell
            // a silent refusal from a second question.
            if (Stored != mrNone)
                return Stored;
            ++Shown;
            Stored = mrNo; // the user answers No and ticks the check box
            return mrNo;
        }
        void BusyChanged(bool) override {}
    } dialog;
    setDialogs(&dialog);
    setOperatorMemoryHost(nullptr); // the default host asks through the dialogs
    EXPECT_EQ(run(ohEffacerOp, {"fa"}), u8(CannotExecute));
    EXPECT_EQ(run(ohEffacerOp, {"fa"}), u8(CannotExecute));
    EXPECT_EQ(dialog.Id, EraseOperatorDialogId);
    EXPECT_EQ(dialog.Buttons, mbYes | mbNo);
    // Two commands were refused but the user saw the dialog once.
    EXPECT_EQ(dialog.Shown, 1);
    // The default host cannot erase: a Yes is still reported as not done.
    dialog.Stored = mrYes;
    EXPECT_EQ(run(ohEffacerOp, {"fa"}), u8(CannotExecute));
}

TEST_F(OperatorMemoryTest, RenameCommand)
{
    const int f = storeFunction("fa(x;y)", "x-y", 2);
    const int t = storeTable("ta", 2, 3);
    // The new name loses its quotes and is put in lower case: "GA" is stored as ga.
    EXPECT_EQ(run(ohRenommerOp, {"fa", "\"GA\""}), QString());
    EXPECT_EQ(head(f), u8("ga(x;y)"));
    // The rename has to reach every place that holds the name: the head, both help texts and the
    // completion list, from which the old name must also go.
    EXPECT_EQ(shortHelp("ga"), u8("ga(x;y)|=x-y"));
    EXPECT_TRUE(FieldAfterBars(argHelp("ga"), 2).endsWith(u8(" de ga")));
    EXPECT_TRUE(completes("ga"));
    EXPECT_FALSE(completes("fa"));
    // A table may be named with its brackets. Its head stays bare, while its short help shows
    // them.
    EXPECT_EQ(run(ohRenommerOp, {"ta[]", "ub"}), QString());
    EXPECT_EQ(head(t), u8("ub"));
    EXPECT_TRUE(shortHelp("ub").startsWith(u8("ub[]|=")));

    // Refused: names that would corrupt the table, names in use, empty or unknown names.
    const QString column = operatorTable().OpColumnTexts.Names;
    // Among these, sin is built in, a+b is not a name, ub belongs to the table renamed above and
    // zz is not stored. The last pair shows that the old name must match in case here, unlike in
    // the erase command, which finds fa from FA.
    for (auto names : {std::pair{"ga", "sin"}, {"ga", "a+b"}, {"ga", "ub"}, {"ga", "G"},
                       {"ga", "GA"}, {"ga", ""}, {"", "w"}, {"zz", "w"}, {"GA", "w"}}) {
        EXPECT_EQ(run(ohRenommerOp, {names.first, names.second}), u8(CannotExecute))
            << names.second;
        EXPECT_EQ(head(f), u8("ga(x;y)"));
        EXPECT_EQ(operatorTable().OpColumnTexts.Names, column);
    }
    // Refusals are reported through the error text alone, with no message shown to the user.
    EXPECT_TRUE(shownMessages().isEmpty());

    busyState().OperatorFileLoading = true;
    // While an operator file is read the command does nothing and reports nothing, so the head is
    // unchanged.
    EXPECT_EQ(run(ohRenommerOp, {"ga", "w"}), QString());
    EXPECT_EQ(head(f), u8("ga(x;y)"));
}

TEST_F(OperatorMemoryTest, DescribeCommand)
{
    storeFunction("fa(x)", "x^2", 1);
    EXPECT_EQ(run(ohDecrireOp, {"fa", "le carré"}), QString());
    // The description follows the formula after a carriage return. A second one replaces the first
    // instead of adding to it, and an empty one removes the separator too.
    EXPECT_EQ(shortHelp("fa"), u8("fa(x)|=x^2\rle carré"));
    EXPECT_EQ(run(ohDecrireOp, {"fa(x)", "autre"}), QString());
    EXPECT_EQ(shortHelp("fa"), u8("fa(x)|=x^2\rautre"));
    EXPECT_EQ(run(ohDecrireOp, {"fa", ""}), QString());
    EXPECT_EQ(shortHelp("fa"), u8("fa(x)|=x^2"));
    // Only stored operators can be described: an unknown name, an empty one and a built-in one are
    // refused alike.
    for (const char *name : {"zz", "", "sin"})
        EXPECT_EQ(run(ohDecrireOp, {name, "x"}), u8(CannotExecute)) << name;
}

TEST(OperatorFileNames, ExtensionsOfTheFilesRead)
{
    // The .txt extension is kept, other endings become .jop in lower case, and a missing one is
    // added. The dot in d.x belongs to the folder and is not taken for an extension.
    const struct {
        const char *given, *read;
    } cases[] = {
        {"ops.dat", "ops.jop"}, {"ops.txt", "ops.txt"},         {"ops.JOP", "ops.jop"},
        {"ops", "ops.jop"},     {"d.x/ops", "d.x/ops.jop"},     {"ops.jop", "ops.jop"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OperatorFileToOpen(u8(c.given)), u8(c.read)) << c.given;
    EXPECT_EQ(ChangeFileExt(u8("ops.txt"), u8(".jop")), u8("ops.jop"));
    EXPECT_EQ(FullFileName(u8("/w/a.jop")), u8("/w/a.jop"));
}

TEST_F(OperatorMemoryTest, OpenFileCommand)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The current folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QFile file(dir.filePath(u8("ops.jop")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("contenu");
    file.close();
    // Built from the current folder, as the command does with a bare name, rather than from the
    // path of the temporary folder, which may be spelled differently.
    const QString full = QDir::current().filePath(u8("ops.jop"));

    // A bare name is read in the current folder, its extension fixed.
    EXPECT_EQ(run(ohOpenfileOp, {"ops.dat"}), QString());
    EXPECT_EQ(host.Loaded, full);
    EXPECT_EQ(host.LoadedText, u8("contenu"));
    EXPECT_TRUE(host.LoadingFlagSeen);
    // The flag is up only during the load; left up, it would make the commands that follow refuse
    // or do nothing.
    EXPECT_FALSE(busyState().OperatorFileLoading);
    EXPECT_EQ(operatorTable().OpenFileOpName, full);

    // A file the loader rejects is a failure, not a success.
    host.LoadSucceeds = false;
    // The name ops becomes ops.jop, which exists, so this failure comes from the loader and not
    // from opening the file.
    EXPECT_EQ(run(ohOpenfileOp, {"ops"}), u8("échec de chargement"));
    // A failed load also empties the recorded name, so the file loaded before is no longer given
    // as the open one.
    EXPECT_EQ(operatorTable().OpenFileOpName, QString());

    // A missing file: the message, then the failure.
    host.Loaded.clear();
    EXPECT_EQ(run(ohOpenfileOp, {"absent.txt"}), u8("échec de chargement"));
    // The loader is not called for a file that cannot be opened.
    EXPECT_EQ(host.Loaded, QString());
    EXPECT_EQ(host.Errors,
              QStringList{u8("Impossible d'ouvrir le fichier d'opérateurs spécifié! / Le fichier "
                             "absent.txt\rne peut être ouvert ou n'a pas la structure des "
                             "fichiers d'opérateurs.")});

    // No name: the load dialog, which the default host does not have.
    EXPECT_EQ(run(ohOpenfileOp, {""}), u8("échec de chargement"));
    // An operator file may not load another one while it is read.
    busyState().OperatorFileLoading = true;
    host.Loaded.clear();
    EXPECT_EQ(run(ohOpenfileOp, {"ops"}), u8("échec de chargement"));
    EXPECT_EQ(host.Loaded, QString());
    QDir::setCurrent(previous);
}

TEST_F(OperatorMemoryTest, OpenFileCommandRefusesPipesAndDevicesAtOnce)
{
    QTemporaryDir dir;
    for (const QString &path : jorvane::testing::MakeFilesToRefuse(dir.path(), u8(".jop"))) {
        // In a child: an open that waited on the pipe would be stopped there.
        const QByteArray name = path.toUtf8();
        // The error count is 1 for every path because what a child records stays in the child; the
        // host of the parent is still empty when the next one starts.
        EXPECT_EQ(jorvane::testing::RunInChild([&] {
                      return run(ohOpenfileOp, {name.constData()}) == u8("échec de chargement")
                             && host.Loaded.isEmpty() && host.Errors.size() == 1;
                  }, jorvane::testing::NoFileLimit, 5),
                  1)
            << name.constData();
    }
}

TEST_F(OperatorMemoryTest, WriteFileCommand)
{
    // Nothing stored: nothing written.
    EXPECT_EQ(run(ohWritefileOp, {"ops"}), u8("aucun opérateur mémorisé à sauvegarder"));
    EXPECT_TRUE(host.Saved.isEmpty());
    EXPECT_EQ(operatorTable().WriteFileOpName, QString());

    storeFunction("fa(x)", "x", 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString full = QDir::current().filePath(u8("a.jop"));
    // Writing turns .txt into .jop, whereas reading keeps .txt, so the name saved and recorded is
    // a.jop in the current folder.
    EXPECT_EQ(run(ohWritefileOp, {"a.txt"}), QString());
    EXPECT_EQ(host.Saved, QStringList{full});
    EXPECT_EQ(operatorTable().WriteFileOpName, full);
    QDir::setCurrent(previous);

    host.SaveSucceeds = false;
    EXPECT_EQ(run(ohWritefileOp, {"/tmp/b"}), u8("échec de sauvegarde"));
    // As with loading, a failed save empties the recorded name instead of keeping the last good
    // one.
    EXPECT_EQ(operatorTable().WriteFileOpName, QString());
    EXPECT_EQ(run(ohWritefileOp, {""}), u8("échec de sauvegarde")); // no save dialog

    // While a document is read: only the name is recorded.
    host.Saved.clear();
    busyState().DocumentLoading = true;
    EXPECT_EQ(run(ohWritefileOp, {"c.txt"}), QString());
    EXPECT_TRUE(host.Saved.isEmpty());
    // The name is kept just as given, with neither the folder added nor the extension changed:
    // c.txt stays c.txt.
    EXPECT_EQ(operatorTable().WriteFileOpName, u8("c.txt"));
}

} // namespace jorvane
