// Saving, opening and closing the work: the question about unsaved changes, the caption
// prefix, the size-only save, and opens that fail without touching the work.
#include "../language/entryvaluefixture.h"

#include "../platform/qtapp.h"
#include "../support/failingsection.h"
#include "scripteddialogs.h"
#include "common/program/options.h"
#include "documents/documentcommands.h"
#include "documents/headlesscalculatorstate.h"
#include "graph2d/window/headlessworkspace.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"
#include "values/evalstate.h"

#include <functional>
#include <QFile>
#include <QTemporaryDir>

using namespace jorvane;

namespace {

// The windows as the commands see them: a modified mark, a recent list and a scripted save
// dialog.
struct FakeWindows final : DefaultDocumentWindows {
    QStringList Recent;
    QStringList SaveNames; // answers of the save dialog, in turn (empty: cancelled)
    int SaveDialogs = 0;
    bool Pictures = false;
    bool DocumentHasPictures() const override { return Pictures; }
    void AddRecentDocument(const QString &name) override
    {
        Recent.removeAll(name);
        Recent.prepend(name);
    }
    void RemoveRecentDocument(const QString &name) override { Recent.removeAll(name); }
    QString AskSaveName(const QString &) override
    {
        ++SaveDialogs;
        return SaveNames.isEmpty() ? QString() : SaveNames.takeFirst();
    }
};

// The calculator section of the next document opened fails once put in place.
struct FailingWorkspace final : THeadlessDocumentWorkspace {
    int FailNext = 0;
    PendingSectionPtr ReadCalculatorState(BinaryReader &f, const QString &version) override
    {
        PendingSectionPtr read = THeadlessDocumentWorkspace::ReadCalculatorState(f, version);
        if (!read || FailNext == 0)
            return read;
        --FailNext;
        return FailingAfterApply(std::move(read));
    }
};

class DocumentCommandsTest : public CalculatorLineTest {
protected:
    void SetUp() override
    {
        testApplication();
        CalculatorLineTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        documentState().reset();
        setDialogs(&script);
        setDocumentWindows(&windows);
        setDocumentWorkspace(&workspace);
        host = std::make_unique<THeadlessCalculatorState>(*calc);
    }
    void TearDown() override
    {
        host.reset();
        setDocumentWindows(nullptr);
        setDocumentWorkspace(nullptr);
        documentState().reset();
        CalculatorLineTest::TearDown();
    }
    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    void define(const char *line)
    {
        calc->Enter(QString::fromLatin1(line));
        if (calc->NamedDefinitionOffered())
            calc->PressMemorise();
    }
    static QByteArray bytesOf(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    bool save(const QString &file)
    {
        qint64 size = 0;
        return SaveDocument(file, size, false, false);
    }

    ScriptedDialogs script;
    FakeWindows windows;
    FailingWorkspace workspace;
    QTemporaryDir folder;
    std::unique_ptr<THeadlessCalculatorState> host;
};

} // namespace

TEST_F(DocumentCommandsTest, TheCaptionPrefixNamesTheDocumentBeforeItsFirstDot)
{
    EXPECT_EQ(GetDocumentCaptionPrefix(), QStringLiteral("Document - "));
    windows.SetModified(true);
    EXPECT_EQ(GetDocumentCaptionPrefix(), QStringLiteral("Document (modifié) - "));
    documentState().DocumentFileName = QStringLiteral("/tmp/a.b/notes.v2.jdf");
    windows.SetModified(false);
    EXPECT_EQ(GetDocumentCaptionPrefix(), QStringLiteral("notes - "));
    const struct {
        const char *name, *want;
    } cases[] = {{"a.jdf", "a"}, {"plain", "plain"}, {".jdf", ""}, {"x.y.z", "x"}};
    for (const auto &c : cases)
        EXPECT_EQ(FileNameWithoutExtension(QString::fromLatin1(c.name)), QString::fromLatin1(c.want));
}

TEST_F(DocumentCommandsTest, ASizeOnlySaveOfAnUntitledWorkAsksNothingAndChangesNothing)
{
    define("fq(x)=x^2");
    windows.SetModified(true);
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(QString(), size, true, false));
    ASSERT_TRUE(save(path("w.jdf")));
    EXPECT_EQ(size, bytesOf(path("w.jdf")).size());
    documentState().reset();
    windows.Recent.clear();
    windows.SetModified(true);
    script.Texts.clear();
    ASSERT_TRUE(SaveDocument(QString(), size, true, false));
    EXPECT_TRUE(script.Texts.isEmpty());
    EXPECT_TRUE(documentState().DocumentFileName.isEmpty());
    EXPECT_TRUE(windows.Modified());
    EXPECT_TRUE(windows.Recent.isEmpty());
}

TEST_F(DocumentCommandsTest, ASaveThatDoesNotHappenCancelsTheCommandAndNamesNothing)
{
    define("fq(x)=x^2");
    windows.SetModified(true);
    // Untitled, Yes, then the Save As dialog cancelled.
    script.Answers = {mrYes};
    TAskSaveResult r = AskSaveChanges();
    EXPECT_TRUE(r.Cancelled);
    EXPECT_TRUE(documentState().DocumentFileName.isEmpty());
    EXPECT_EQ(script.Texts.last(), QStringLiteral("Enregistrer les modifications dans Document.jdf ?"));
    // Untitled, Yes, a name that cannot be written.
    windows.SaveNames = {path("no/such/folder/w.jdf")};
    script.Answers = {mrYes};
    r = AskSaveChanges();
    EXPECT_TRUE(r.Cancelled);
    EXPECT_TRUE(documentState().DocumentFileName.isEmpty());
    EXPECT_EQ(script.Captions.last(), QStringLiteral("Enregistrement impossible!"));
    // Untitled, Yes, a good name: saved, named, no longer modified.
    windows.SaveNames = {path("w.jdf")};
    script.Answers = {mrYes};
    r = AskSaveChanges();
    EXPECT_FALSE(r.Cancelled);
    EXPECT_FALSE(r.NoSaveAs);
    EXPECT_EQ(documentState().DocumentFileName, path("w.jdf"));
    EXPECT_FALSE(windows.Modified());
    // Cancel, and No.
    windows.SetModified(true);
    script.Answers = {mrCancel};
    EXPECT_TRUE(AskSaveChanges().Cancelled);
    script.Answers = {mrNo};
    EXPECT_FALSE(AskSaveChanges().Cancelled);
    EXPECT_TRUE(windows.Modified());
}

TEST_F(DocumentCommandsTest, AnOpenThatFailsLeavesTheWorkItsNameMarkAndRecentListAlone)
{
    define("fq(x)=x^2");
    ASSERT_TRUE(save(path("w.jdf")));
    const QByteArray whole = bytesOf(path("w.jdf"));
    define("gq(x)=x+1");
    windows.SetModified(true);
    ASSERT_TRUE(writeBytes(path("cut.jdf"), whole.left(whole.size() - 3)));
    ASSERT_TRUE(writeBytes(path("other.jdf"), QByteArray("hello")));
    const QStringList recent = windows.Recent;
    const struct {
        const char *file, *caption;
    } cases[] = {{"cut.jdf", "Ouverture impossible!"},
                 {"other.jdf", "Abandon!"},
                 {"missing.jdf", "Ouverture impossible!"}};
    for (const auto &c : cases) {
        script.Answers.clear();
        EXPECT_FALSE(OpenDocument(path(c.file))) << c.file;
        EXPECT_EQ(script.Captions.last(), QString::fromUtf8(c.caption)) << c.file;
        EXPECT_EQ(definitionStore().DefinitionCount, 2) << c.file;
        EXPECT_EQ(documentState().DocumentFileName, path("w.jdf")) << c.file;
        EXPECT_TRUE(windows.Modified()) << c.file;
        EXPECT_EQ(windows.Recent, recent) << c.file;
    }
    // A good one replaces the work after the question (No); the backup of the modified work
    // goes once the document is in.
    script.Answers = {mrNo};
    ASSERT_TRUE(OpenDocument(path("w.jdf")));
    EXPECT_EQ(definitionStore().DefinitionCount, 1);
    EXPECT_FALSE(windows.Modified());
    EXPECT_FALSE(QFile::exists(BackupDocumentPath()));
    EXPECT_EQ(enter(QStringLiteral("fq(3)")), QStringLiteral("9"));
}

TEST_F(DocumentCommandsTest, ADocumentThatFailsToGoInGivesTheWorkBackAsItWas)
{
    // The document to open: one operator, an entry, the real mode, pictures not compressed.
    define("hq(x)=x-1");
    evalState().BNumberModeReal = true;
    options().BCOMPRESSBITMAPS = false;
    ASSERT_TRUE(save(path("other.jdf")));
    struct Case {
        const char *what;
        bool named, modified, backup;
        int answer; // to the question about unsaved changes
    };
    const Case cases[] = {{"named, unchanged", true, false, false, mrNone},
                          {"named, changed, not saved", true, true, false, mrNo},
                          {"named, changed, not saved, a backup made", true, true, true, mrNo},
                          {"untitled, changed, not saved", false, true, false, mrNo},
                          {"named, changed, saved first", true, true, false, mrYes}};
    for (const Case &c : cases) {
        ViderToutesLesFonctions(true);
        entryLists().reset();
        documentState().reset();
        define("fq(x)=x^2");
        calc->Enter(QStringLiteral("fq(4)"));
        evalState().BNumberModeReal = false;
        options().BCOMPRESSBITMAPS = true;
        options().BUSETEMPDOCFILEOPENING = c.backup;
        if (c.named) {
            ASSERT_TRUE(save(path("w.jdf"))) << c.what;
        }
        windows.SetModified(c.modified);
        if (c.modified)
            define("gq(x)=x+1");
        const QStringList entries = entryLists().EntryTexts;
        const int definitions = definitionStore().DefinitionCount;
        const QStringList recent = windows.Recent;
        const QString name = documentState().DocumentFileName;
        script.Answers.clear();
        if (c.answer != mrNone)
            script.Answers = {c.answer};
        script.Captions.clear();
        workspace.FailNext = 1;
        EXPECT_FALSE(OpenDocument(path("other.jdf"))) << c.what;
        EXPECT_EQ(script.Captions.value(script.Captions.size() - 1), QStringLiteral("Ouverture impossible!"))
            << c.what;
        EXPECT_EQ(definitionStore().DefinitionCount, definitions) << c.what;
        EXPECT_EQ(FindStoredDefinition(QStringLiteral("hq(x)")), -1) << c.what;
        EXPECT_EQ(entryLists().EntryTexts, entries) << c.what;
        EXPECT_EQ(enter(QStringLiteral("fq(3)")), QStringLiteral("9")) << c.what;
        EXPECT_EQ(documentState().DocumentFileName, name) << c.what;
        EXPECT_EQ(windows.Modified(), c.modified && c.answer != mrYes) << c.what;
        EXPECT_EQ(windows.Recent, recent) << c.what;
        EXPECT_FALSE(evalState().BNumberModeReal) << c.what;
        EXPECT_TRUE(options().BCOMPRESSBITMAPS) << c.what;
        EXPECT_FALSE(QFile::exists(BackupDocumentPath())) << c.what;
    }
    options().BUSETEMPDOCFILEOPENING = true;
}

TEST_F(DocumentCommandsTest, AnUntitledWorkWhoseSaveAsIsCancelledIsNotReplaced)
{
    define("fq(x)=x^2");
    ASSERT_TRUE(save(path("w.jdf")));
    documentState().reset();
    define("gq(x)=x+1");
    windows.SetModified(true);
    script.Answers = {mrYes}; // save the changes, then the dialog is cancelled
    EXPECT_FALSE(OpenDocument(path("w.jdf")));
    EXPECT_EQ(windows.SaveDialogs, 1);
    EXPECT_EQ(definitionStore().DefinitionCount, 2);
    EXPECT_TRUE(documentState().DocumentFileName.isEmpty());
    EXPECT_TRUE(windows.Modified());
}

TEST_F(DocumentCommandsTest, AnOlderDocumentOpensModifiedAndItsQuestionRecommendsConverting)
{
    define("fq(x)=x^2");
    ASSERT_TRUE(save(path("w.jdf")));
    QByteArray older = bytesOf(path("w.jdf"));
    // "documentJorvane2.1.1" -> "documentJorvane2.1": the same sections follow.
    older.remove(18, 2);
    ASSERT_TRUE(writeBytes(path("old.jdf"), older));
    ASSERT_TRUE(OpenDocument(path("old.jdf")));
    EXPECT_TRUE(windows.Modified());
    EXPECT_EQ(GetDocumentCaptionPrefix(), QStringLiteral("old (modifié) - "));
    script.Answers = {mrCancel};
    EXPECT_TRUE(AskSaveChanges().Cancelled);
    EXPECT_EQ(script.Texts.last(),
              QStringLiteral("Enregistrer les modifications apportées à old.jdf ?\r\n(recommandé: "
                             "le document ouvert correspond à une ancienne version de Jorvane et "
                             "doit être converti)"));
}

TEST_F(DocumentCommandsTest, PicturesAskOnceWhetherToCompressThemAndCancelSavesNothing)
{
    windows.Pictures = true;
    options().BCOMPRESSBITMAPS = true;
    script.Answers = {mrCancel};
    EXPECT_FALSE(save(path("p.jdf")));
    EXPECT_FALSE(QFile::exists(path("p.jdf")));
    EXPECT_EQ(script.Ids.back(), CompressPicturesYesDialogId);
    // No: remembered for the rest of the run, pictures no longer compressed.
    script.Answers = {mrNo};
    EXPECT_TRUE(save(path("p.jdf")));
    EXPECT_FALSE(options().BCOMPRESSBITMAPS);
    const std::size_t asked = script.Ids.size();
    EXPECT_TRUE(save(path("p.jdf")));
    EXPECT_EQ(script.Ids.size(), asked);
    // Without pictures nothing is asked.
    documentState().reset();
    windows.Pictures = false;
    EXPECT_TRUE(save(path("p.jdf")));
    EXPECT_EQ(script.Ids.size(), asked);
}

// Work whose stored table nests deeper than a document's reader takes cannot be saved, nor
// copied to come back should another document fail to go in: the save and the open are refused
// saying why, and the work stays whole; one level less saves and opens again.
TEST_F(DocumentCommandsTest, WorkHoldingATableTooDeepForItsReaderIsNeitherSavedNorReplaced)
{
    ASSERT_TRUE(save(path("other.jdf")));
    define((QStringLiteral("kt1=table") + QString(998, QLatin1Char('[')) + QStringLiteral("2.5")
            + QString(998, QLatin1Char(']')))
               .toUtf8()
               .constData());
    define("kt2=table[kt1]");
    ASSERT_TRUE(save(path("held.jdf")));
    define("kt3=table[kt2]");
    windows.SetModified(true);
    const QString reason = QStringLiteral("tableau de trop grande taille (plus de 999 niveaux imbriqués)");
    const struct {
        const char *what, *caption;
        std::function<bool()> command;
    } cases[] = {{"save", "Enregistrement impossible!", [&] { return save(path("deep.jdf")); }},
                 {"open", "Ouverture impossible!", [&] { return OpenDocument(path("other.jdf")); }}};
    for (const auto &c : cases) {
        script.Answers = {mrNo};
        EXPECT_FALSE(c.command()) << c.what;
        ASSERT_FALSE(script.Captions.isEmpty()) << c.what;
        EXPECT_EQ(script.Captions.last(), QString::fromUtf8(c.caption)) << c.what;
        EXPECT_TRUE(script.Texts.last().contains(reason)) << c.what << script.Texts.last().toStdString();
        EXPECT_FALSE(QFile::exists(path("deep.jdf"))) << c.what;
        EXPECT_EQ(definitionStore().DefinitionCount, 3) << c.what;
        EXPECT_TRUE(windows.Modified()) << c.what;
    }
    // kt3 made a number, the work goes and the one saved with 999 levels comes in.
    define("kt3=1");
    script.Answers = {mrNo};
    ASSERT_TRUE(OpenDocument(path("held.jdf")));
    EXPECT_EQ(definitionStore().DefinitionCount, 2);
    EXPECT_EQ(enter(QStringLiteral("kt2[0;0;0]")).left(1), QStringLiteral("["));
}
