// The document properties: caption, folder, size, summary and the counts of the work.
#include "graph2dfixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSet>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolBar>

#include "controls/widgets/modalform.h"
#include "documents/documentcommands.h"
#include "documents/documentobject.h"
#include "graphwidgets/documents/documentproperties.h"
#include "graph2d/window/windowworkspace2d.h"

using namespace jorvane;

namespace {

// Checks what the properties form shows for a document, and what editing in it does to the
// document. A test first puts the shared state (file name, title, modified flag, workspace, typed
// functions) into a known condition, then calls form(), and reads the labels of the form it gets
// back. Most of that state is global, so SetUp empties it and hooks it to this fixture, and
// TearDown unhooks it again. Edits travel from the form through the modified notifier to windows,
// which is where the tests look for the modified flag.
class DocumentPropertiesTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        documentState().reset();
        documentObject().reset();
        setDocumentWindows(&windows);
        // The lambda holds this, so it has to be taken out again before the fixture is destroyed;
        // TearDown does that.
        SetDocumentModifiedNotifier([this] { windows.SetModified(true); });
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        // The hooks go before the base fixture is torn down, because a runner or notifier left
        // behind would refer to locals or members that are gone.
        setModalFormRunner({});
        SetDocumentModifiedNotifier({});
        setDocumentWindows(nullptr);
        // An ASSERT that leaves the measuring test early skips that test's own reset, and the
        // global pointer would still name its local workspace.
        setDocumentWorkspace(nullptr);
        documentState().reset();
        documentObject().reset();
        Graph2DWindowFixture::TearDown();
    }
    // FormShow() is called directly, so the fields are filled without the form being on the
    // screen; tests that need focus, geometry or a picture call show() themselves. The caller owns
    // the form and drops it before the window that is its parent.
    std::unique_ptr<TFProperties> form()
    {
        auto f = std::make_unique<TFProperties>(window);
        f->FormShow();
        return f;
    }
    // Makes a file of exactly the given length. The content is no document, since the tests using
    // it look at the size alone. The file closes as the function returns, so all bytes are on disk
    // when the caller uses the path.
    QString file(const QString &name, int bytes)
    {
        const QString path = folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'a'));
        return path;
    }
    DefaultDocumentWindows windows;
    QTemporaryDir folder;
};

} // namespace

TEST_F(DocumentPropertiesTest, AnUntitledWorkHasNoFolderAndOffersToMeasure)
{
    auto f = form();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Document - Propriétés"));
    EXPECT_EQ(f->LabelPathN->text(), QStringLiteral("aucun"));
    EXPECT_FALSE(f->LabelPathN->isEnabled());
    // isVisibleTo asks whether the widget would show if the form did. isVisible would be false for
    // every widget here, as the form itself has not been shown.
    EXPECT_FALSE(f->LabelSizeN->isVisibleTo(f.get()));
    EXPECT_TRUE(f->TBToolbar1->isVisibleTo(f.get()));
    EXPECT_EQ(f->TBItemComputeSize->text(), QStringLiteral("évaluer"));
}

TEST_F(DocumentPropertiesTest, PicturesBesideTheFieldsAndOnTheMeasureItem)
{
    // Four distinct 16 x 16 pictures, none blank.
    QImage pics[4];
    for (int i = 0; i < 4; ++i) {
        pics[i] = PropertiesPicture(i);
        ASSERT_EQ(pics[i].size(), QSize(16, 16)) << i;
        // Only fully opaque pixels count, so a single flat shape on a transparent ground gives one
        // colour and fails the limit of three.
        QSet<QRgb> colours;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(pics[i].pixel(x, y)) == 255)
                    colours.insert(pics[i].pixel(x, y));
        EXPECT_GE(colours.size(), 3) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_NE(pics[i], pics[j]) << i << " " << j;
    }
    auto f = form();
    // The positions read below are meaningful once the form has been laid out, which takes a show
    // and the events it posts.
    f->show();
    QCoreApplication::processEvents();
    // Each picture stands left of its label, on the label's line, and the form shows it.
    const QImage shot = f->grab().toImage();
    const struct {
        QLabel *picture;
        const char *label;
        int which;
        QPoint ink; // a pixel well inside one of the picture's filled parts
    } fields[] = {{f->ImageTitre, "LabelTitre", 0, {8, 3}},
                  {f->ImageAuteur, "LabelAuteur", 1, {8, 12}},
                  {f->ImageComments, "LabelComments", 2, {8, 8}}};
    for (const auto &c : fields) {
        ASSERT_NE(c.picture, nullptr) << c.label;
        auto *text = f->findChild<QLabel *>(QString::fromLatin1(c.label));
        ASSERT_NE(text, nullptr) << c.label;
        // Comparing two images also compares their formats, and a pixmap may hand back another one
        // than it was given, hence the conversion.
        EXPECT_EQ(c.picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), pics[c.which]) << c.label;
        const QRect pr = c.picture->geometry(), tr = text->geometry();
        EXPECT_LT(pr.right(), tr.left()) << c.label;
        // Two vertical ranges share a line exactly when each starts no lower than the other ends.
        EXPECT_TRUE(pr.top() <= tr.bottom() && tr.top() <= pr.bottom()) << c.label;
        // A pixel of the picture's own ink is on the form where the picture stands.
        const QRect at(c.picture->mapTo(f.get(), QPoint(0, 0)), c.picture->size());
        // The whole rectangle is searched for the ink colour rather than one fixed point, so a
        // margin or an alignment inside the label does not matter.
        bool seen = false;
        for (int y = at.top(); y <= at.bottom() && !seen; ++y)
            for (int x = at.left(); x <= at.right() && !seen; ++x)
                seen = shot.pixel(x, y) == pics[c.which].pixel(c.ink);
        EXPECT_TRUE(seen) << c.label;
    }
    // "évaluer" shows its picture beside its caption.
    EXPECT_EQ(f->TBItemComputeSize->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), pics[3]);
    // The toolbar makes the button for the action itself, so the button has to be asked for; the
    // cast gives null if the widget is of another class.
    auto *button = qobject_cast<QToolButton *>(f->TBToolbar1->widgetForAction(f->TBItemComputeSize));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

TEST_F(DocumentPropertiesTest, SizeOfASavedDocumentAndWhatATitleChanges)
{
    // The name is set before form() because the form reads the document while it is being filled.
    documentState().DocumentFileName = file(QStringLiteral("courbe.jdf"), 12345);
    documentObject().Titre = QStringLiteral("ancien");
    auto f = form();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("courbe - Propriétés"));
    EXPECT_TRUE(f->LabelSizeN->isVisibleTo(f.get()));
    EXPECT_FALSE(f->TBToolbar1->isVisibleTo(f.get()));
    EXPECT_EQ(f->LabelSizeN->text(), QStringLiteral("12 ko (12345 octets)"));
    EXPECT_TRUE(f->LabelPathN->isEnabled());
    EXPECT_EQ(f->LabelPathN->toolTip(), QDir(folder.path()).absolutePath());
    EXPECT_EQ(f->EditTitre->text(), QStringLiteral("ancien"));
    // Filling the title field must not count as an edit.
    EXPECT_FALSE(windows.Modified());

    // Typing a title stores it, marks the work modified and brings back the button.
    f->show();
    f->EditTitre->setFocus();
    // Setting a line edit's text leaves the caret at the end, so the X follows "ancien".
    QTest::keyClicks(f->EditTitre, QStringLiteral("X"));
    EXPECT_EQ(documentObject().Titre, QStringLiteral("ancienX"));
    EXPECT_TRUE(windows.Modified());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("courbe (modifié) - Propriétés"));
    // Once the work differs from the file, the length on disk no longer describes it, so the size
    // gives way to the button.
    EXPECT_FALSE(f->LabelSizeN->isVisibleTo(f.get()));
    EXPECT_TRUE(f->TBToolbar1->isVisibleTo(f.get()));
    // Comment lines are kept with CR LF ends, as documents hold them.
    f->MemoComments->setPlainText(QStringLiteral("deux\nlignes"));
    EXPECT_EQ(documentObject().Commentaires, QStringLiteral("deux\r\nlignes"));
    // A second form reads the stored comment back. Showing it with plain line ends must not write
    // it back that way, which the last check covers.
    auto g = form();
    EXPECT_EQ(g->MemoComments->toPlainText(), QStringLiteral("deux\nlignes"));
    EXPECT_EQ(documentObject().Commentaires, QStringLiteral("deux\r\nlignes"));
}

TEST_F(DocumentPropertiesTest, SizeTexts)
{
    // The unit changes at 1024: 1023 stays in octets. 12345 / 1024 is about 12.06 and shows as 12,
    // while the brackets keep the exact count. The last case, 5 x 2^30, does not fit in 32 bits.
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "0 octets (0 octets)"},
        {1023, "1023 octets (1023 octets)"},
        {1024, "1 ko (1024 octets)"},
        {12345, "12 ko (12345 octets)"},
        {3 * 1048576 + 5, "3 Mo (3145733 octets)"},
        {qint64(5) << 30, "5 Go (5368709120 octets)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentSizeText(c.bytes), QLatin1String(c.text)) << c.bytes;
}

TEST_F(DocumentPropertiesTest, MeasuringGivesTheSizeASaveWouldWrite)
{
    // Declared before the form, so it outlives the form that measures through it.
    TGraph2DDocumentWorkspace workspace;
    setDocumentWorkspace(&workspace);
    type(window, QStringLiteral("x^2"));
    auto f = form();
    f->TBItemComputeSize->trigger();
    ASSERT_TRUE(f->LabelSizeN->isVisibleTo(f.get()));
    // The same work saved for real.
    const QString path = folder.filePath(QStringLiteral("mesure.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));
    // The expected text comes from the length of the file on disk, not from the size SaveDocument
    // reports, so the two cannot be wrong together.
    EXPECT_EQ(f->LabelSizeN->text(), DocumentSizeText(QFileInfo(path).size()));

    // Without a workspace the measure fails, says so and the button stays.
    setDocumentWorkspace(nullptr);
    // Marked modified so that the new form offers the button whatever state the save left.
    windows.SetModified(true);
    auto g = form();
    g->TBItemComputeSize->trigger();
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Impossible d'évaluer la taille du fichier sur le disque!"));
    EXPECT_TRUE(g->TBToolbar1->isVisibleTo(g.get()));
}

TEST_F(DocumentPropertiesTest, CountsOfTheWork)
{
    for (const char *line : {"fq(x)=x^2", "gq(x;y)=x*y", "ka=3"}) {
        type(window, QLatin1String(line));
        // A typed definition stays a candidate until it is memorised. The three lines should leave
        // two functions (fq, gq) and one constant (ka).
        if (pendingDefinition(1).PendingDefinition)
            MemoriseCandidate(1);
    }
    const TStoredOperatorCounts c = CountStoredOperators();
    EXPECT_EQ(c.Functions, 2);
    EXPECT_EQ(c.Constants, 1);
    EXPECT_EQ(c.Tables, 0);

    // With superposition on, the second function joins the first instead of replacing it.
    window->cmdModeSuperpo_OnClick();
    type(window, QStringLiteral("x"));
    type(window, QStringLiteral("2*x"));
    // The list is replaced outright, so its count is 1 whatever the typing above recorded.
    entryLists().EntryTexts = QStringList{QStringLiteral("1+1")};
    auto f = form();
    EXPECT_EQ(f->LabelFonctionsMemoriseesN->text(), QStringLiteral("2"));
    EXPECT_EQ(f->LabelConstantesMemoriseesN->text(), QStringLiteral("1"));
    EXPECT_EQ(f->LabelTableauxMemorisesN->text(), QStringLiteral("0"));
    EXPECT_EQ(f->LabelJorvaneEntreesN->text(), QStringLiteral("1"));
    ASSERT_GE(window->FunctionList().FunctionCount(), 2);
    EXPECT_EQ(f->Functions[0]->text(), QString::number(window->FunctionList().FunctionCount()));
    EXPECT_EQ(f->Entries[0]->text(), QString::number(entryLists().Graph2DEntryTexts.size()));
    EXPECT_EQ(f->Dims[0]->text(), QStringLiteral("%1×%2 pixels ²")
                                      .arg(window->ImageGraphique->width())
                                      .arg(window->ImageGraphique->height()));
    EXPECT_TRUE(f->Panels[0]->isEnabled());
    // No clone and no 3D window: zeros, greyed.
    for (int w = 1; w < 4; ++w) {
        EXPECT_EQ(f->Dims[w]->text(), QStringLiteral("0×0 pixels ²"));
        EXPECT_EQ(f->Functions[w]->text(), QStringLiteral("0"));
        EXPECT_EQ(f->Objects[w]->text(), QStringLiteral("0"));
        EXPECT_FALSE(f->Panels[w]->isEnabled());
        EXPECT_FALSE(f->Titles[w]->isEnabled());
    }
}

TEST_F(DocumentPropertiesTest, ALongFolderIsCutAndShownWholeAsAHint)
{
    QString deep = folder.path();
    // Each level adds 31 characters, 248 in all on top of the temporary folder, far more than the
    // label can hold at the narrow width.
    for (int i = 0; i < 8; ++i)
        deep += QStringLiteral("/un_dossier_au_nom_assez_long_%1").arg(i);
    ASSERT_TRUE(QDir().mkpath(deep));
    documentState().DocumentFileName = deep + QStringLiteral("/doc.jdf");
    QFile(documentState().DocumentFileName).open(QIODevice::WriteOnly);
    auto f = form();
    // A hidden widget gets its resize event when it is shown, so the form must be visible for
    // resize to cut the text anew.
    f->show();
    f->resize(462, 599);
    const QString narrow = f->LabelPathN->text();
    EXPECT_TRUE(narrow.endsWith(QStringLiteral("...")));
    EXPECT_LT(narrow.size(), deep.size());
    EXPECT_EQ(f->LabelPathN->toolTip(), deep);
    f->resize(1200, 599);
    // Compared with the narrow text and not with the whole path, since 1200 pixels may still be
    // too few for it.
    EXPECT_GT(f->LabelPathN->text().size(), narrow.size());
}

TEST_F(DocumentPropertiesTest, TheCommandShowsTheFormModally)
{
    int runs = 0;
    QString caption;
    // Stands in for the modal loop and answers at once; a real one would wait for a user. The
    // caption is copied inside, while the form surely exists.
    setModalFormRunner([&](TModalForm &form) {
        ++runs;
        caption = form.windowTitle();
        return int(mrOk);
    });
    ShowDocumentProperties(window);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(caption, QStringLiteral("Document - Propriétés"));
}
