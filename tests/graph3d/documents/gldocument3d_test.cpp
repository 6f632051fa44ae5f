// The 3D window in documents and its File menu (under xvfb-run, as the surfaces are sampled by
// the render): a document written, read and written again byte for byte without evaluating
// its surfaces, a damaged one giving the work back, opening by file type, New, Close, the
// recent lists, and the headless driver's --open and --save.
#include "../driver3dfixture.h"
#include "gldocument3dfixture.h"

namespace jorvane {
namespace {

// The evaluation counters carry the proof. Surfaces are typed, saved and replaced by other work,
// then the document is opened: a count of 0 means the picture was drawn from the grids in the
// file. The second half marks one function and expects that one alone to be computed.
TEST_F(GLDocument3DTest, ADocumentComesBackWithoutEvaluatingItsSurfacesButTheFlaggedOne)
{
    Window3D w;
    w.size(241, 181);
    w->cmdModeSuperpo_OnClick(); // the three surfaces together
    w.type(QStringLiteral("sin(x)*cos(y)"));
    w.type(QStringLiteral("param3d(u;v;u*v;0;1;4;0;1;4;u;v)"));
    w.type(QStringLiteral("point_hist3d(table[[0;0;1;0.5];[1;0;2;0.5];[2;1;3;0.5]])"));
    ASSERT_EQ(w->NbFComposite(), 3);
    w.rectangle(-0.9, 0.9, -0.7, 0.7, clRed, 1);
    // Redrawn from the cache before the copy, so the reference is made from stored grids like the
    // picture it is compared with after opening. copy() gives it pixels of its own, which later
    // drawing in the window cannot change.
    w->RedrawFromCacheNow();
    const QImage before = w->GraphBitmapImage.copy();
    ASSERT_TRUE(save(path(QStringLiteral("trois.jdf"))));

    // Another work in the window, superposition off.
    w->ClearBmpDrawingMemArrays();
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("x*y"));
    ASSERT_TRUE(OpenDocument(path(QStringLiteral("trois.jdf"))));
    ASSERT_EQ(w->NbFComposite(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(evaluations(w, i), 0) << i;
    EXPECT_EQ(w->Functions.Functions[1]->GetNature(), fnParam3D);
    EXPECT_EQ(w->Functions.Functions[2]->GetNature(), fnDiscret3D);
    // The second click above had turned the mode off, so a true value here can only have come from
    // the document.
    EXPECT_TRUE(w->Functions.AddFunctions) << "superposition restored";
    EXPECT_EQ(w->Objects.Tables.BitMapObjects.size(), 1u);
    EXPECT_TRUE(w->SceneRendered);
    EXPECT_EQ(w->GraphBitmapImage, before) << "the same picture from the grids";
    // Saving what was just read must give the same bytes, which catches a field that is read but
    // dropped, or altered while the window is set up.
    ASSERT_TRUE(save(path(QStringLiteral("encore.jdf"))));
    EXPECT_EQ(bytesOf(path(QStringLiteral("encore.jdf"))), bytesOf(path(QStringLiteral("trois.jdf"))));

    // A function marked to be computed again is evaluated by the first picture, it alone.
    w->Functions.Functions[0]->SetToRecompute(true);
    // The mark is set before the save, so it has to travel in the file. Functions 1 and 2 must
    // stay at 0 evaluations while function 0 counts some, and the recomputed surface must give the
    // same picture as its stored grid did.
    ASSERT_TRUE(save(path(QStringLiteral("marque.jdf"))));
    ASSERT_TRUE(OpenDocument(path(QStringLiteral("marque.jdf"))));
    ASSERT_EQ(w->NbFComposite(), 3);
    EXPECT_GT(evaluations(w, 0), 0);
    EXPECT_EQ(evaluations(w, 1), 0);
    EXPECT_EQ(evaluations(w, 2), 0);
    EXPECT_EQ(w->GraphBitmapImage, before);
}

// The sizes are altered in the saved file itself, as the window could not be given such sizes on a
// real screen. Opening must then bring the window and its picture within the available area rather
// than refuse the document.
TEST_F(GLDocument3DTest, StoredSizesBeyondTheScreenAreBroughtWithinIt)
{
    Window3D w;
    w.size(161, 121);
    w.type(QStringLiteral("x*y"));
    ASSERT_TRUE(save(path(QStringLiteral("grand.jdf"))));
    QByteArray bytes = bytesOf(path(QStringLiteral("grand.jdf")));
    // The window's layout ends its share, before the fixed-domain item (5 bytes): the list
    // flag (not docked), then the window's, the picture's and the graph panel's sizes.
    const qsizetype layout = bytes.size() - 5 - 51;
    // Checks that the offset counted back from the end really lands on the flag byte. If the
    // layout's length changes, the test should stop here rather than overwrite some other field.
    ASSERT_EQ(bytes[layout], '\0');
    // Six 32-bit sizes follow the one-byte flag: k = 0 writes at layout + 1 and k = 5 at layout +
    // 21, so the bytes changed are 1 to 24 of the 51.
    for (int k = 0; k < 6; ++k)
        qToLittleEndian<int32_t>(100000, bytes.data() + layout + 1 + 4 * k);
    {
        // The block closes the file at its end, which flushes the bytes before the document is
        // opened.
        QFile f(path(QStringLiteral("grand.jdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ASSERT_TRUE(OpenDocument(path(QStringLiteral("grand.jdf"))));
    const QRect area = AvailableScreenArea();
    EXPECT_LE(w->width(), area.width());
    EXPECT_LE(w->height(), area.height());
    EXPECT_LE(w->PictureSize().width(), area.width());
    EXPECT_LE(w->PictureSize().height(), area.height());
    // The picture was 161 wide when saved. A larger width shows that the stored size was used and
    // then limited, not simply ignored.
    EXPECT_GT(w->PictureSize().width(), 161);
}

// The damage sits inside one object's record, so the opening fails after it has begun reading. The
// user must see a single message and keep the functions and the text object that were in the
// window.
TEST_F(GLDocument3DTest, ADamagedTextObjectGivesOneMessageAndTheWorkBack)
{
    Window3D w;
    w.size(161, 121);
    auto text = std::make_unique<TTextObject>(w.window, &w->GraphBitmapImage, QStringLiteral("bonjour"));
    const TGraph3DState &p = w->Params;
    text->SetWorldWindow(p.XMin, p.XMax, p.YMin, p.YMax);
    text->IZProf = 1;
    w->Objects.Tables.TextObjects.push_back(std::move(text));
    w->UpdateTabBaseGraphObject();
    w.type(QStringLiteral("x*y"));
    ASSERT_TRUE(save(path(QStringLiteral("texte.jdf"))));
    QByteArray bytes = bytesOf(path(QStringLiteral("texte.jdf")));
    // The text's own header follows its tag: damaged, the text refuses its record.
    const qsizetype tag = bytes.indexOf(QByteArray("gotTextObject\0", 14));
    ASSERT_GT(tag, 0);
    // The tag takes 14 bytes, the 13 letters and the closing zero, so tag + 14 is the first byte
    // of the text's own header. The tag itself stays intact: the reader recognises a text object
    // and the failure comes from the text's record.
    bytes[tag + 14] = '#';
    {
        QFile f(path(QStringLiteral("abime.jdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    w.type(QStringLiteral("x+y"));
    // Read from the window rather than assumed, since whether a new entry joins the earlier
    // surface or replaces it depends on the superposition mode.
    const int functions = w->NbFComposite();
    const QByteArray work = bytesOf(path(QStringLiteral("texte.jdf")));
    // Reset so that the count below covers this opening alone: two messages for one failure would
    // be as wrong as none.
    dialogs.MessageCount = 0;
    EXPECT_FALSE(OpenDocument(path(QStringLiteral("abime.jdf"))));
    EXPECT_EQ(dialogs.MessageCount, 1) << dialogs.LastText.toStdString();
    EXPECT_EQ(w->NbFComposite(), functions);
    EXPECT_EQ(w->Objects.Tables.TextObjects.size(), 1u);
}

// The 3D window's share of the next document opened fails once put in place.
struct FailingWorkspace3D final : TGraph3DDocumentWorkspace {
    FailingWorkspace3D() : TGraph3DDocumentWorkspace(ProgramDocumentWorkspace().Inner()) {}
    // How many shares of the 3D window are still to fail. Set to 1, the next one fails and brings
    // it to 0, after which openings succeed again without changing the workspace.
    int FailNext = 0;
    PendingSectionPtr ReadWindowShare(TDocumentWindow window, BinaryReader &f, const QString &fileName,
                                      const QString &version) override
    {
        // The real reading comes first, so a share that is itself damaged still fails in the
        // ordinary way. Only a share read with success is wrapped, and its failure then comes
        // late, when it is applied to the window.
        PendingSectionPtr read = TGraph3DDocumentWorkspace::ReadWindowShare(window, f, fileName, version);
        // A null result, another window's share or a spent counter passes through unchanged and
        // does not use up the failure.
        if (!read || window != TDocumentWindow::Graph3D || FailNext == 0)
            return read;
        --FailNext;
        return FailingAfterApply(std::move(read));
    }
};

// When the failure strikes, the new document is already going in, so the former work has to be
// rebuilt. Each pass takes away its simplest source: in the first the file no longer exists under
// its name, in the second the file lacks the last entry typed.
TEST_F(GLDocument3DTest, ADocumentThatFailsToGoInLeavesTheWindowItsEntriesNameAndMark)
{
    FailingWorkspace3D failing;
    setDocumentWorkspace(&failing);
    Window3D w;
    w.size(121, 91);
    w.type(QStringLiteral("x*y+3"));
    ASSERT_TRUE(save(path(QStringLiteral("autre.jdf"))));
    // The work: three entries typed, two surfaces superposed, saved under its name; then its
    // file moved away, or one more entry left unsaved with no backup made.
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed, not saved" : "as saved");
        // Both passes begin from this document, saved with superposition off. The click that
        // follows therefore turns the mode on each time, even though the first pass left it on.
        ASSERT_TRUE(OpenDocument(path(QStringLiteral("autre.jdf"))));
        w->cmdModeSuperpo_OnClick();
        w.type(QStringLiteral("sin(x)*cos(y)"));
        w.type(QStringLiteral("x-y"));
        w.type(QStringLiteral("x*x-y"));
        ASSERT_TRUE(save(path(QStringLiteral("travail.jdf"))));
        if (changed) {
            w.type(QStringLiteral("x+y*y"));
            documentWindows().SetModified(true); // the mark the program's notifier sets
            options().BUSETEMPDOCFILEOPENING = false;
        } else {
            // Renamed rather than removed: the work still carries the name travail.jdf, but
            // nothing can be read back from there. The second pass can save under that name again
            // because it does not rename.
            ASSERT_TRUE(QFile::rename(path(QStringLiteral("travail.jdf")), path(QStringLiteral("ailleurs.jdf"))));
        }
        // Confirms the starting point of the pass, so that the same comparison after the failure
        // shows that the mark was kept, and not merely that it has some value.
        ASSERT_EQ(documentWindows().Modified(), changed);
        // The entries, the current one and the function count are copied by value here, before the
        // failure can touch the window.
        const QStringList entries = *w->EntryTexts();
        const int current = *w->CurrentEntry();
        const int functions = w->NbFComposite();
        // The same redraw is done before this copy and after the failed opening, so a difference
        // between the two pictures can only come from the surfaces or the view, not from how they
        // were drawn.
        w->RedrawFromCacheNow();
        const QImage drawn = w->GraphBitmapImage.copy();
        ASSERT_GE(entries.size(), 3);

        // In the changed pass the opening first asks about the unsaved work. Answering No lets it
        // go on without writing the last entry to travail.jdf, so the file cannot supply it
        // afterwards. The answer is reset after the call so that it does not serve later dialogs.
        dialogs.Answer = mrNo; // the changes are not saved
        dialogs.MessageCount = 0;
        failing.FailNext = 1;
        EXPECT_FALSE(OpenDocument(path(QStringLiteral("autre.jdf"))));
        dialogs.Answer = mrNone;
        EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Ouverture impossible!"));
        EXPECT_EQ(*w->EntryTexts(), entries);
        EXPECT_EQ(*w->CurrentEntry(), current);
        EXPECT_EQ(w->NbFComposite(), functions);
        EXPECT_TRUE(w->Functions.AddFunctions);
        EXPECT_EQ(documentState().DocumentFileName, path(QStringLiteral("travail.jdf")));
        EXPECT_EQ(documentWindows().Modified(), changed);
        w->RedrawFromCacheNow();
        EXPECT_EQ(w->GraphBitmapImage, drawn);
    }
    // The option and the workspace belong to the whole program, so both are put back for the tests
    // that follow. The workspace in particular points at a local of this test and must be replaced
    // before that local is destroyed.
    options().BUSETEMPDOCFILEOPENING = true;
    setDocumentWorkspace(&workspace);
}

// Four routes through Open are followed in turn: a document known by its extension or its header,
// a table turned into an entry, a table whose name cannot be quoted, and a file that nothing
// identifies.
TEST_F(GLDocument3DTest, FilesOpenByExtensionInAnyCaseElseByTheirHeaderAndTablesAreDrawnHere)
{
    Window3D w;
    w.size(161, 121);
    w.type(QStringLiteral("x*y"));
    ASSERT_TRUE(save(path(QStringLiteral("base.jdf"))));
    // ESSAI.JDF tests the extension in capitals. The extension of travail.dat says nothing, so
    // that copy can be recognised only by the header it shares with base.jdf.
    for (const char *name : {"ESSAI.JDF", "travail.dat"}) {
        const QString file = path(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(path(QStringLiteral("base.jdf")), file));
        // Cleared on each turn, so the name checked below must have been set by this opening and
        // not left by an earlier save or opening.
        documentState().DocumentFileName.clear();
        w->Open(file, w->TBItemOpen);
        EXPECT_EQ(documentState().DocumentFileName, file) << name;
    }
    // A table file is always a table, drawn in this window, whatever it holds.
    const QString table = path(QStringLiteral("valeurs.txt"));
    {
        QFile f(table);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0 0 1\n1 0 2\n2 1 3\n");
    }
    // The call goes at the caret of the entry, here empty.
    w->RichEditFonction->Clear();
    // Installed just for this opening, as evaluating openfile_tab needs a host to read the file.
    // It is a local, hence withdrawn right after the call.
    FileTableHost tables;
    setTableHost(&tables);
    w->Open(table, w->TBItemOpen);
    setTableHost(nullptr);
    // The texts come as an optional value, so their presence is asserted before they are
    // dereferenced.
    ASSERT_TRUE(w->EntryTexts());
    EXPECT_EQ(w->EntryTexts()->last(), QStringLiteral("point_hist3d(openfile_tab(\"%1\"))").arg(table));
    ASSERT_EQ(w->NbFComposite(), 1);
    EXPECT_EQ(w->Functions.Functions[0]->GetNature(), fnDiscret3D);
    // The rows of the file end in 1, 2 and 3. A maximum of 3 shows that the table was really read
    // down to its last row, beyond the call being typed correctly.
    EXPECT_FLOAT_EQ(w->Functions.Functions[0]->ZMax, 3.0f);
    // A name holding a double quote cannot be written between the quotes: refused.
    const QString quoted = path(QStringLiteral("a\"b.txt"));
    QFile::copy(table, quoted);
    // Taken before the refused opening: the message must come without a broken call being left
    // among the entries.
    const int entries = int(w->EntryTexts()->size());
    w->Open(quoted, w->TBItemOpen);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Impossible d'ouvrir le fichier %1!").arg(quoted));
    EXPECT_EQ(int(w->EntryTexts()->size()), entries);
    // Neither header: the message of a file that is no document.
    const QString other = path(QStringLiteral("notes.dat"));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("rien de connu");
    }
    w->Open(other, nullptr);
    // Only the start of the message is compared, so any text after it is free to change.
    EXPECT_TRUE(dialogs.LastText.startsWith(QStringLiteral("Le fichier %1 n'est pas un fichier Jorvane valide!").arg(other)));
}

// Opening a picture does not place it in the scene. It is held in Overlay.InsertBitmap while the
// mouse tool goes from 0 to 9, and the toolbar item for bitmap objects becomes the current one.
TEST_F(GLDocument3DTest, APictureOpenedArmsThePictureTool)
{
    Window3D w;
    w.size(81, 61);
    EXPECT_EQ(w->MouseToolMode, 0);
    const QString picture = path(QStringLiteral("image.bmp"));
    // The sides differ, 5 by 4, so that a swap of width and height would show in the size checked
    // below.
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture, "BMP"));
    w->Open(picture, w->TBItemOpen);
    EXPECT_EQ(w->MouseToolMode, 9);
    ASSERT_TRUE(w->Overlay.InsertBitmap.has_value());
    EXPECT_EQ(w->Overlay.InsertBitmap->size(), QSize(5, 4));
    ASSERT_NE(w->MouseToolItem, nullptr);
    EXPECT_EQ(w->MouseToolItem->objectName(), QStringLiteral("TBSubmenuItemBitMapObjectToolBar"));
}

TEST_F(GLDocument3DTest, NewAndCloseAndTheFileMenuCaption)
{
    Window3D w;
    w.size(161, 121);
    // A separate holder of the modified mark, so the test can set and read it directly. It is a
    // local and is withdrawn before the test ends.
    DefaultDocumentWindows windows;
    setDocumentWindows(&windows);
    // The lower x bound serves as the probe of this test. It is moved 3 below its starting value,
    // and after each command it tells whether the parameters were kept (xMin - 3) or set back to
    // the default.
    const double xMin = w->Params.XMin;
    // Untitled and unmodified: New does nothing.
    w->Params.SetXMin(xMin - 3);
    windows.SetModified(false);
    w->TBItemNewDocumentClick();
    EXPECT_EQ(w->Params.XMin, xMin - 3);
    // Close: the work becomes untitled and modified, the 3D parameters stay.
    w.type(QStringLiteral("x*y"));
    documentState().DocumentFileName = path(QStringLiteral("essai.v2.jdf"));
    // The popup handler is called before each look at the Close item, because that is where its
    // caption and enabled state are brought up to date.
    w->TBSubMenuItemFilePopup();
    // The caption keeps the file name up to its first dot, not its last: essai.v2.jdf gives essai.
    // The first ampersand marks the shortcut letter.
    EXPECT_EQ(w->TBItemCloseDocument->text(), QStringLiteral("Fe&rmer essai"));
    EXPECT_TRUE(w->TBItemCloseDocument->isEnabled());
    // Cleared so that the mark found after Close is one that Close itself set, not one left by the
    // entry typed above.
    windows.SetModified(false);
    w->TBItemCloseDocumentClick();
    EXPECT_TRUE(documentState().DocumentFileName.isEmpty());
    EXPECT_TRUE(windows.Modified());
    EXPECT_EQ(w->NbFComposite(), 0);
    EXPECT_EQ(w->Params.XMin, xMin - 3);
    w->TBSubMenuItemFilePopup();
    EXPECT_FALSE(w->TBItemCloseDocument->isEnabled());
    // New on a titled work: the default parameters.
    documentState().DocumentFileName = path(QStringLiteral("essai.jdf"));
    windows.SetModified(false);
    // The same command that did nothing on untitled, unmodified work now resets the view: having a
    // file name is enough, although the mark is clear in both cases.
    w->TBItemNewDocumentClick();
    EXPECT_EQ(w->Params.XMin, graphParams().GraphParam3DDefault.XMin);
    EXPECT_FALSE(windows.Modified());
    setDocumentWindows(nullptr);
    // "&?" offers the search for a newer version, and the program's web page only when the
    // program has one (it has none).
    ASSERT_NE(w->TBSubMenuItemHelp, nullptr);
    EXPECT_EQ(w->TBSubMenuItemHelp->title(), QStringLiteral("&?"));
    // The visibility of the items is settled when the menu is about to open. Emitting the signal
    // runs that step without showing a menu.
    emit w->TBSubMenuItemHelp->aboutToShow();
    EXPECT_FALSE(w->TBItemMainWebSite->isVisible());
    ASSERT_NE(w->TBItemUpdateAppInfo, nullptr);
    EXPECT_TRUE(w->TBItemUpdateAppInfo->isVisible());
    EXPECT_EQ(w->TBItemUpdateAppInfo->toolTip(), QStringLiteral("Recommandé"));
    EXPECT_TRUE(w->TBSubMenuItemHelp->actions().contains(w->TBItemUpdateAppInfo));
    QStringList shown;
    for (QAction *a : w->menuBar()->actions())
        if (a->isVisible())
            shown << a->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("&?")));
    EXPECT_TRUE(shown.contains(QStringLiteral("&Fichier")));
}

// The setting is shared, so a change made in one window must reach three places: the clone's list,
// the main window's list with its tick, and the calculator through its link.
TEST_F(GLDocument3DTest, UntickingARecentListInTheCloneHidesItInBothWindowsAndTheCalculator)
{
    Window3D w;
    TFGraphiques3D *clone = CreateFGraphiques3DClone();
    ASSERT_NE(clone, nullptr);
    ASSERT_TRUE(clone->TBItemMRUListImagesVisible && clone->TBMRUListItemImages && w->TBMRUListItemImages);
    // Gives the list of pictures an entry before its visibility is tested.
    calculator.lists[2]->Add(path(QStringLiteral("image.bmp")));
    clone->TBSubMenuItemShowPopup();
    ASSERT_TRUE(clone->TBItemMRUListImagesVisible->isChecked());
    // trigger() flips the tick and runs the handlers as a click by the user would, so the state
    // must be ticked beforehand for this to hide the list.
    clone->TBItemMRUListImagesVisible->trigger();
    EXPECT_FALSE(clone->TBMRUListItemImages->IsVisible());
    EXPECT_FALSE(w->TBMRUListItemImages->IsVisible());
    EXPECT_FALSE(w->TBItemMRUListImagesVisible->isChecked());
    EXPECT_TRUE(w->TBMRUListItemMain->IsVisible());
    // The record pairs the list's index with its new state, 0 for hidden. Comparing with a list of
    // one element also shows that the calculator was told once, not once for each window.
    EXPECT_EQ(calculator.shownCalls, QStringList{QStringLiteral("2:0")});
    // The option is program-wide, so it is put back for the tests that follow. The clone is then
    // deleted while the main window still exists.
    options().BRECENTPICFILELISTVISIBLE = true;
    delete clone;
}

TEST_F(GLDocument3DTest, ATexturedSurfaceMarksTheTexturesOfItsNameAndSize)
{
    Window3D w;
    w.size(81, 61);
    w.type(QStringLiteral("x*y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    CFcomposite &f = *w->Functions.Functions[0];
    f.TextureModeFComposite3D = tmfTexture;
    f.TextureBitMap = QImage(8, 8, QImage::Format_RGB32);
    f.TextureName = QStringLiteral("bois.bmp");
    // Builds a new array on each call, so no Used flag survives from the call before. Of its three
    // textures the first matches fully, the second has the right name but is 4 wide instead of 8,
    // and the third differs only by a capital letter.
    const auto marks = [&] {
        TArrayTTexture textures(3);
        textures[0].Name = QStringLiteral("bois.bmp");
        textures[0].Bitmap = QImage(8, 8, QImage::Format_RGB32);
        textures[1].Name = QStringLiteral("bois.bmp");
        textures[1].Bitmap = QImage(4, 8, QImage::Format_RGB32);
        textures[2].Name = QStringLiteral("Bois.bmp");
        textures[2].Bitmap = QImage(8, 8, QImage::Format_RGB32);
        w->UpdateObjectsTextures(textures);
        return std::array<bool, 3>{textures[0].Used, textures[1].Used, textures[2].Used};
    };
    f.ShowMode = 1;
    EXPECT_EQ(marks(), (std::array<bool, 3>{true, false, false}));
    // Not shown filled: its texture is not in use.
    f.ShowMode = 2;
    EXPECT_EQ(marks(), (std::array<bool, 3>{false, false, false}));
}

// Covers the whole way through the command line: one run draws and saves, a second opens the file
// with no input, draws it and saves again. The report, the bytes and the pixels are then checked
// separately, as each can fail while the others hold.
TEST_F(GLDocument3DTest, TheDriverOpensAndSavesDocumentsAndDrawsWhatItOpened)
{
    const QString made = path(QStringLiteral("surface.jdf"));
    Driver3DRun r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("200x150"), QStringLiteral("--save"), made},
                                "sin(x)*cos(y)\nrectangle_graph(0;1;1;0)\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    const QString png = path(QStringLiteral("vue.png")), again = path(QStringLiteral("encore.jdf"));
    r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("200x150"), QStringLiteral("--open"), made,
                     QStringLiteral("--png"), png, QStringLiteral("--save"), again},
                    "");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    ASSERT_EQ(r.Lines.size(), 1);
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("open")).toString(), made);
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("functions")).toInt(), 1);
    // The grid came with the file, so drawing the picture must cost no evaluation.
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("evaluations")).toInt(), 0);
    // The rectangle a graph command drew comes back with the document.
    const QJsonArray objects = r.Lines[0].value(QStringLiteral("objects")).toArray();
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects[0].toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("botRectangle"));
    EXPECT_EQ(bytesOf(again), bytesOf(made));
    // The surface is there: many pixels away from the white background and the axes' colours.
    QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // White, black and grey have a saturation of 0, so the threshold of 60 leaves out the
            // background and dark lines and counts clearly coloured pixels.
            const QColor c = picture.pixelColor(x, y);
            coloured += c.saturation() > 60 && c != Qt::white ? 1 : 0;
        }
    // A tenth of the picture, 3000 of its 30000 pixels: far more than lines alone would colour,
    // yet loose enough not to depend on the exact shading.
    EXPECT_GT(coloured, 200 * 150 / 10);
    // Failures: on standard error, exit code 1.
    for (const QStringList &args : {QStringList{QStringLiteral("--open"), path(QStringLiteral("absent.jdf"))},
                                    QStringList{QStringLiteral("--save"), path(QStringLiteral("nul/part.jdf"))}}) {
        // One run has a file to open that does not exist, the other a directory to save in that
        // does not exist. Both must end with code 1 and say something on standard error.
        r = RunDriver3D(args, "");
        EXPECT_EQ(r.ExitCode, 1) << args.join(' ').toStdString();
        EXPECT_FALSE(r.Errors.trimmed().isEmpty()) << args.join(' ').toStdString();
    }
}

// A document the driver saved after drawing its surface, opened and saved again, gives back its
// bytes, whatever the surface's kind: the window's defaults that came with it are not replaced
// by the style and value range of a surface set up or redrawn on opening.
TEST_F(GLDocument3DTest, ASurfaceOfEveryKindSavedOpenedAndSavedAgainGivesBackItsBytes)
{
    // In the param3d texts the six values after the third expression give each variable its bounds
    // and a count. With 0;1;4;0;0;4 the second variable goes from 0 to 0, which leaves a wire;
    // with 1;1;4;0;0;4 neither has any extent, which leaves a point.
    const struct {
        const char *Entry;
        const char *What;
    } cases[] = {
        {"param3d(u;v;u+v;0;1;4;0;2;4;u;v)", "parametric"},
        {"param3d(u;v;cos(u)*sin(v)+2;0;2*pi;12;0;pi;12;u;v)", "parametric, a domain bound computed"},
        {"param3d(u;v;u*v+2;0;1;4;0;0;4;u;v)", "parametric, one direction without extent (a wire)"},
        {"param3d(u;v;u+v+2;1;1;4;0;0;4;u;v)", "parametric, a domain of one node (a point)"},
        {"point_hist3d(table[[0;0;1;0.5];[1;0;2;0.5];[2;1;3;0.5]])", "data"},
        {"x*y+5", "explicit"},
    };
    for (const auto &c : cases) {
        const QString first = path(QStringLiteral("premier.jdf")), again = path(QStringLiteral("encore.jdf"));
        Driver3DRun r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("200x150"), QStringLiteral("--save"), first},
                                    QByteArray(c.Entry) + '\n');
        ASSERT_EQ(r.ExitCode, 0) << c.What << r.Errors.toStdString();
        ASSERT_EQ(r.Lines.size(), 1) << c.What;
        // Without a picture the surface would never have been sampled, and the comparison of bytes
        // would then say nothing about the grid and style set by drawing.
        ASSERT_TRUE(r.Lines[0].value(QStringLiteral("rendered")).toBool()) << c.What;
        r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("200x150"), QStringLiteral("--open"), first,
                         QStringLiteral("--save"), again},
                        "");
        ASSERT_EQ(r.ExitCode, 0) << c.What << r.Errors.toStdString();
        const QByteArray written = bytesOf(first);
        // Two empty arrays would compare equal, so the first file must be known to have content
        // before the second is compared with it.
        ASSERT_FALSE(written.isEmpty()) << c.What;
        EXPECT_EQ(bytesOf(again), written) << c.What;
    }
}

// A document of the 3D run opens in the runs that drive no 3D window: its 3D share is read and
// checked, and left out of what they print; the 3D run finds it whole again.
TEST_F(GLDocument3DTest, TheCalculatorAnd2DRunsOpenADocumentOfThe3DRun)
{
    const QString made = path(QStringLiteral("d3.jdf"));
    Driver3DRun r = RunDriver3D({QStringLiteral("--save"), made}, "x*y\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    r = RunDriver({QStringLiteral("--open"), made}, "2+3\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    // A single line, the one for the typed expression, shows that the opened 3D share adds nothing
    // to the calculator's output.
    ASSERT_EQ(r.Lines.size(), 1);
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("result")).toString(), QStringLiteral("5"));
    // Saved under a second name, which leaves d3.jdf as the 3D run wrote it for the opening
    // further down.
    const QString again = path(QStringLiteral("d2.jdf"));
    r = RunDriver({QStringLiteral("--window"), QStringLiteral("graph2d"), QStringLiteral("--open"), made,
                   QStringLiteral("--save"), again},
                  "sin(x)\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    ASSERT_EQ(r.Lines.size(), 1);
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("functions")).toInt(), 1) << "the typed function alone";
    r = RunDriver3D({QStringLiteral("--open"), made}, "");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    ASSERT_EQ(r.Lines.size(), 1);
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("functions")).toInt(), 1);
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("evaluations")).toInt(), 0);
    // The 2D run's document opens in the 3D run: the 2D share checked and left out.
    r = RunDriver3D({QStringLiteral("--open"), again}, "");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    // The 2D run did not carry the surface x*y over into its own document, and its sin(x) is not a
    // function of the 3D window, so none is counted.
    EXPECT_EQ(r.Lines[0].value(QStringLiteral("functions")).toInt(), 0);
    // Cut short inside the 3D share (after the surface's text), the document is refused by
    // every run.
    const QByteArray whole = bytesOf(made);
    // The last occurrence is the one wanted, as the text may also stand earlier in the document.
    // Keeping text + 3 bytes retains x*y and drops whatever follows it.
    const qsizetype text = whole.lastIndexOf("x*y");
    ASSERT_GT(text, 0);
    const QString cut = path(QStringLiteral("coupe.jdf"));
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.left(text + 3));
    }
    for (const QStringList &run : {QStringList{}, QStringList{QStringLiteral("--window"), QStringLiteral("graph2d")},
                                   QStringList{QStringLiteral("--window"), QStringLiteral("graph3d")}}) {
        r = RunDriver(run + QStringList{QStringLiteral("--open"), cut}, "");
        EXPECT_EQ(r.ExitCode, 1) << run.join(' ').toStdString();
        // The refusal must come before anything is printed, so a caller never receives part of a
        // result along with exit code 1.
        EXPECT_TRUE(r.Lines.isEmpty()) << run.join(' ').toStdString();
    }
}

TEST_F(GLDocument3DTest, TheDriverGivesSurfacesTheirLooksAndTheyComeBackFromTheDocument)
{
    QImage photo(30, 20, QImage::Format_RGB32);
    // Each pixel has a colour of its own, so a shifted, mirrored or turned picture would be
    // noticed. Red reaches 29 * 8 = 232 and green 19 * 12 = 228, both within a byte, and blue
    // alternates between 0 and 255 in squares of 3 pixels.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            photo.setPixel(x, y, qRgb(x * 8, y * 12, (x / 3 + y / 3) % 2 * 255));
    const QString file = path(QStringLiteral("photo.bmp"));
    ASSERT_TRUE(photo.save(file, "BMP"));
    // The clipboard is the offscreen platform's own: a driver that owned the display's would
    // leave the tests' process unable to take it.
    const struct {
        QStringList look;
        const char *mode;
        const char *platform = "";
    } cases[] = {
        {{QStringLiteral("gradient:ellipse")}, "gradient"},
        {{QStringLiteral("gradient:z"), QStringLiteral("--transparent"), QStringLiteral("40")}, "gradient"},
        {{QStringLiteral("texture:1")}, "texture"},
        {{QStringLiteral("texture:0"), QStringLiteral("--transparent"), QStringLiteral("25")}, "texture"},
        {{QStringLiteral("picture:") + file}, "picture"},
        {{QStringLiteral("clipboard:") + file, QStringLiteral("--transparent"), QStringLiteral("60")},
         "picture",
         "offscreen"},
        {{QStringLiteral("graph")}, "picture"},
        {{QStringLiteral("pattern:12")}, "pattern"},
        {{QStringLiteral("pattern:30"), QStringLiteral("--transparent"), QStringLiteral("10")}, "pattern"},
    };
    const QString made = path(QStringLiteral("aspect.jdf"));
    const QString first = path(QStringLiteral("premier.png")), again = path(QStringLiteral("relu.png"));
    for (const auto &c : cases) {
        const std::string what = c.look.join(' ').toStdString();
        // Compression is turned off because the reopened picture is compared pixel for pixel with
        // this one, and a compressed texture comes back only nearly the same.
        Driver3DRun r = RunDriver3D(QStringList{QStringLiteral("--size"), QStringLiteral("160x120"),
                                                QStringLiteral("--compress"), QStringLiteral("no"),
                                                QStringLiteral("--look")}
                                        + c.look + QStringList{QStringLiteral("--save"), made,
                                                               QStringLiteral("--png"), first},
                                    "sin(x)*cos(y)\n", QString::fromLatin1(c.platform));
        ASSERT_EQ(r.ExitCode, 0) << what << ": " << r.Errors.toStdString();
        // The typed entry gives the first line and the look the second, which is why the look is
        // read from index 1.
        ASSERT_EQ(r.Lines.size(), 2) << what;
        EXPECT_EQ(r.Lines[1].value(QStringLiteral("look")).toString(), c.look.first()) << what;
        const QJsonArray looks = r.Lines[1].value(QStringLiteral("looks")).toArray();
        ASSERT_EQ(looks.size(), 1) << what;
        const QJsonObject look = looks[0].toObject();
        EXPECT_EQ(look.value(QStringLiteral("mode")).toString(), QString::fromLatin1(c.mode)) << what;
        // A row of the table holds either the look alone or the look, the option and its value.
        // More than one element therefore means a transparent surface, with the value at index 2:
        // 40 for gradient:z.
        EXPECT_EQ(look.value(QStringLiteral("transparent")).toBool(), c.look.size() > 1) << what;
        if (c.look.size() > 1) {
            EXPECT_EQ(look.value(QStringLiteral("transparency")).toInt(), c.look[2].toInt()) << what;
        }
        // The gradient is the one mode here without a picture, and its key must be present with a
        // null value: an absent key would read as undefined, for which isNull() is false.
        EXPECT_EQ(look.value(QStringLiteral("picture")).isNull(), QByteArray(c.mode) == "gradient") << what;

        // No look is given this time, so what the run reports and draws has to come from the
        // document.
        r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("160x120"), QStringLiteral("--open"), made,
                         QStringLiteral("--png"), again},
                        "", QString::fromLatin1(c.platform));
        ASSERT_EQ(r.ExitCode, 0) << what << ": " << r.Errors.toStdString();
        ASSERT_EQ(r.Lines.size(), 1) << what;
        EXPECT_EQ(r.Lines[0].value(QStringLiteral("looks")).toArray(), looks) << what;
        EXPECT_EQ(QImage(again), QImage(first)) << what;
    }
    // The picture of a file, compressed: its size and look come back, its pixels nearly.
    Driver3DRun r = RunDriver3D({QStringLiteral("--compress"), QStringLiteral("yes"), QStringLiteral("--look"),
                                 QStringLiteral("picture:") + file, QStringLiteral("--save"), made},
                                "x*y\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    r = RunDriver3D({QStringLiteral("--open"), made}, "");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    const QJsonObject look = r.Lines[0].value(QStringLiteral("looks")).toArray()[0].toObject();
    EXPECT_EQ(look.value(QStringLiteral("mode")).toString(), QStringLiteral("picture"));
    // Width and height are compared, not pixels, since this picture went through compression.
    EXPECT_EQ(look.value(QStringLiteral("picture")).toArray(), (QJsonArray{30, 20}));
    // Looks that cannot be given.
    for (const QStringList &args :
         {QStringList{QStringLiteral("--look"), QStringLiteral("gradient:w")},
          QStringList{QStringLiteral("--look"), QStringLiteral("texture:500")},
          QStringList{QStringLiteral("--look"), QStringLiteral("picture:") + path(QStringLiteral("absente.bmp"))}}) {
        r = RunDriver3D(args, "x*y\n");
        EXPECT_EQ(r.ExitCode, 1) << args.join(' ').toStdString();
        EXPECT_FALSE(r.Errors.trimmed().isEmpty()) << args.join(' ').toStdString();
    }
    // Transparency without a look is a mistake in the command line itself and gives code 2,
    // whereas the looks above, well formed but impossible to apply, give code 1.
    r = RunDriver3D({QStringLiteral("--transparent"), QStringLiteral("20")}, "x*y\n");
    EXPECT_EQ(r.ExitCode, 2);
}

// The count in the file is lowered from 1 to 0 while the operator still needs its argument. The
// document must be turned away on opening, before such a call can be evaluated, and by the runs
// that merely check the 3D share too.
TEST_F(GLDocument3DTest, ADocumentWhoseCallClaimsFewerArgumentsThanItsOperatorIsRefused)
{
    // A data surface drawn by point_hist3d; its call token (the first of the function) made to
    // claim no argument.
    const QString good = path(QStringLiteral("histo.jdf")), bad = path(QStringLiteral("abime.jdf"));
    Driver3DRun r = RunDriver3D({QStringLiteral("--save"), good},
                                "point_hist3d(table[[0;0;1;0.5];[1;0;2;0.5];[2;1;3;0.5]])\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    QByteArray bytes = bytesOf(good);
    qsizetype name = -1;
    // The name can occur elsewhere, for example in plain text, so an occurrence counts only if the
    // byte 24 before it holds the operator kind. A token starts 28 bytes before its name: with the
    // name at 1000 it starts at 972, its kind is at 976 and its argument count at 980. The bound
    // on at keeps the index from going negative, and the last match is kept.
    for (qsizetype at = bytes.indexOf("point_hist3d\0"); at >= 0; at = bytes.indexOf("point_hist3d\0", at + 1))
        if (at >= 28 && bytes[at - 28 + 4] == char(ot_OpUnaire))
            name = at;
    ASSERT_GT(name, 0);
    // Confirms that the byte found is the argument count, by its known value of 1, before it is
    // changed.
    ASSERT_EQ(bytes[name - 28 + 8], char(1));
    bytes[name - 28 + 8] = char(0);
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Run three times, as a result that depended on what happened to be in memory could look right
    // once. The message is checked along with the code, to tell a refusal from another failure
    // that ends with 1.
    for (int run = 0; run < 3; ++run) {
        r = RunDriver3D({QStringLiteral("--open"), bad}, "");
        EXPECT_EQ(r.ExitCode, 1) << run;
        EXPECT_TRUE(r.Errors.contains("Impossible d'ouvrir le fichier")) << r.Errors.toStdString();
    }
    // The untouched file still opens, so the refusal is due to the one byte changed.
    r = RunDriver3D({QStringLiteral("--open"), good}, "");
    EXPECT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
    // The runs that drive no 3D window check its share all the same.
    for (const QStringList &run : {QStringList{}, QStringList{QStringLiteral("--window"), QStringLiteral("graph2d")}}) {
        r = RunDriver(run + QStringList{QStringLiteral("--open"), bad}, "");
        EXPECT_EQ(r.ExitCode, 1) << run.join(' ').toStdString();
        EXPECT_TRUE(r.Errors.contains("Impossible d'ouvrir le fichier")) << r.Errors.toStdString();
        r = RunDriver(run + QStringList{QStringLiteral("--open"), good}, "");
        EXPECT_EQ(r.ExitCode, 0) << run.join(' ').toStdString() << ": " << r.Errors.toStdString();
    }
}

} // namespace
} // namespace jorvane
