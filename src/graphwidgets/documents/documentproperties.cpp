/*
 * Builds and fills the modal properties dialog, and writes its edits straight into the document.
 * The constructor makes empty widgets; the first show fills them from the document, the entry
 * lists, the operator table and the figure sources that each graph kind installs. After that, each
 * text change goes through EditChange to the document, then to the caption and the size area. The
 * size area shows either a byte count or the button that computes one. While the dialog runs, a
 * guarded pointer to it lets other code refresh its caption.
 */
#include "graphwidgets/documents/documentproperties.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <limits>

#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "controls/widgets/storedtext.h"
#include "documents/documentcommands.h"
#include "documents/documentobject.h"
#include "language/hosts/analysishost.h"
#include "language/optable/operatortable.h"
#include "platform/windowplacement.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// One source per graph kind, slot 0 for 2D and slot 1 for the other. Being local to the function,
// the array is built on first use, so a source can be installed whatever the order in which static
// objects are set up.
std::array<TWindowFiguresSource, 2> &windowFigures()
{
    static std::array<TWindowFiguresSource, 2> sources;
    return sources;
}

} // namespace

void SetDocumentWindowFigures(TGraphKind kind, TWindowFiguresSource source)
{
    // Installing again for the same kind replaces the earlier source. The slot order must match
    // the w / 2 used in FormShow.
    windowFigures()[kind == TGraphKind::Graph2D ? 0 : 1] = std::move(source);
}

namespace {

// A QPointer becomes null by itself when the form is destroyed, so a caption refresh cannot reach
// a form that is gone, even if ShowModal is left by an exception.
QPointer<TFProperties> &openForm()
{
    static QPointer<TFProperties> form;
    return form;
}

// The class of the stored constants in the operator table.
constexpr int ConstantClass = 8;

QString count(qint64 n) { return FormatInteger(n); }

// The object name is set from Latin-1, so names passed here must stay within that set. The parent
// owns the label, and nothing here needs to delete it.
QLabel *label(QWidget *parent, const char *name, const QString &text, bool right = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    if (right)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QString caption(const QString &resource) { return resource + QStringLiteral(": "); }

} // namespace

TStoredOperatorCounts CountStoredOperators()
{
    TStoredOperatorCounts c;
    const TDefinitionStore &store = definitionStore();
    // The stored count is capped by the real length of the list, which keeps the indexing below in
    // bounds: a count of 5 with 3 heads reads 3.
    const int heads = std::min(store.DefinitionCount, int(store.DefinitionHeads.size()));
    if (heads <= 0)
        return c;
    // The first row of each name, made once: a search of the table per head would cost the
    // table's length each time.
    const TOperatorTable &t = operatorTable();
    QHash<QString, int> firstRows;
    firstRows.reserve(t.rowCount());
    // Going from the last row to the first makes the lowest row win, because insert replaces the
    // value of a key already there. A name on rows 4 and 9 is first given 9, then 4.
    for (int row = t.rowCount() - 1; row >= 0; --row)
        firstRows.insert(t.OpStringNames[row], row);
    for (int i = 0; i < heads; ++i) {
        const QString &head = store.DefinitionHeads[i];
        // A closing parenthesis settles the matter, so functions never need the table lookup.
        if (head.contains(QLatin1Char(')'))) {
            ++c.Functions;
            continue;
        }
        // The lookup gives -1 for a name the table does not hold. Whatever has a class other than
        // ConstantClass is counted as a table, so the three counts add up to the number of heads
        // read.
        const int row = firstRows.value(head, -1);
        if (OperatorClassOfRow(row) == ConstantClass)
            ++c.Constants;
        else
            ++c.Tables;
    }
    return c;
}

QString DocumentSizeText(qint64 bytes)
{
    QString size;
    // 2147483647 bytes is the last size given to ByteSizeText. One byte more takes the other
    // branch, where 2147483648 / 1073741824 gives 2. The division drops the remainder, so a size
    // just under three of these units still reads 2.
    if (bytes <= std::numeric_limits<int32_t>::max()) {
        size = ByteSizeText(int32_t(bytes));
    } else {
        // Beyond what the 32-bit text knows: whole gigabytes.
        size = FormatInteger(bytes / (qint64(1) << 30)) + QStringLiteral(" Go");
    }
    return size + QStringLiteral(" (") + FormatInteger(bytes) + QStringLiteral(" octets)");
}

QImage PropertiesPicture(int which)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without this fill, the parts not drawn on would show
    // garbage.
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor ink(32, 32, 32), paper(255, 255, 255);
    switch (which) {
    case 0: // the title: a page with a blue heading band
        p.fillRect(3, 1, 10, 14, paper);
        p.setPen(ink);
        // With a one-pixel pen an outline covers one pixel more than its width and height, so 9 by
        // 13 frames exactly the 10 by 14 page filled above.
        p.drawRect(3, 1, 9, 13);
        p.fillRect(4, 2, 8, 3, QColor(0, 64, 192));
        for (int y : {7, 9, 11})
            p.drawLine(5, y, 10, y);
        break;
    case 1: // the author: head and shoulders
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(232, 176, 128));
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.setBrush(QColor(0, 128, 64));
        // Angles are in sixteenths of a degree: 180 * 16 is a half turn, which keeps the upper
        // half of the ellipse. It starts at y 8.5 and ends at 8.5 + 6.5 = 15, within the picture.
        p.drawChord(QRectF(1.5, 8.5, 13, 13), 0, 180 * 16);
        break;
    case 2: { // the comments: a speech bubble with lines of text
        p.setPen(ink);
        p.setBrush(QColor(255, 255, 192));
        p.drawRect(1, 2, 13, 9);
        // The two upper points lie on y 11, the lower edge of the bubble (2 + 9), so the tail
        // joins it without a gap.
        const QPoint tail[3] = {{4, 11}, {4, 14}, {7, 11}};
        p.drawPolygon(tail, 3);
        p.setPen(QColor(192, 128, 0));
        for (int y : {5, 8})
            p.drawLine(3, y, 12, y);
        break;
    }
    // Any number other than 0, 1 and 2 ends here, not just 3.
    default: // "évaluer": a ruler measuring a disk
        p.setPen(ink);
        p.setBrush(QColor(128, 128, 160));
        p.drawRect(2, 1, 11, 7);
        p.fillRect(5, 2, 6, 3, QColor(224, 224, 240));
        p.setBrush(QColor(240, 200, 64));
        p.drawRect(0, 10, 15, 5);
        // The marks fall on x 2, 5, 8, 11 and 14. The even ones go down to 13 and the odd ones to
        // 12, which gives alternating long and short marks.
        for (int x = 2; x < 15; x += 3)
            p.drawLine(x, 10, x, x % 2 ? 12 : 13);
        break;
    }
    return img;
}

// Creates the widgets and connections only; the value labels stay empty until FormShow. The
// widgets end up as children of the form or of its panels and toolbars, so Qt deletes them with it
// and the member pointers own nothing.
TFProperties::TFProperties(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FProperties"));
    resize(462, 599);
    PlaceOver(*this, nullptr); // centred on the desktop
    auto *root = new QVBoxLayout(this);

    auto *grid = new QGridLayout;
    LabelPath = label(this, "LabelPath", caption(QStringLiteral("Chemin d'accès")));
    LabelPathN = label(this, "LabelPathN", QString(), true);
    LabelSize = label(this, "LabelSize", caption(QStringLiteral("Taille")));
    LabelSizeN = label(this, "LabelSizeN", QString(), true);
    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    TBToolbar1->setIconSize(QSize(16, 16));
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBItemComputeSize = TBToolbar1->addAction(QIcon(QPixmap::fromImage(PropertiesPicture(3))), QStringLiteral("évaluer"));
    TBItemComputeSize->setObjectName(QStringLiteral("TBItemComputeSize"));
    // This action has no button. Adding it to the form itself is what makes its shortcut work
    // there.
    TBItemExit = new QAction(this);
    TBItemExit->setObjectName(QStringLiteral("TBItemExit"));
    TBItemExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    addAction(TBItemExit);
    grid->addWidget(LabelPath, 0, 0);
    grid->addWidget(LabelPathN, 0, 1);
    grid->addWidget(LabelSize, 1, 0);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addStretch(1);
    sizeRow->addWidget(LabelSizeN);
    sizeRow->addWidget(TBToolbar1);
    grid->addLayout(sizeRow, 1, 1);
    // The labels' accelerators take the keyboard to their edits.
    // Each field's label follows its picture.
    const auto withPicture = [this, grid](QLabel *text, int row, int which, Qt::Alignment align) {
        auto *picture = new QLabel(this);
        picture->setPixmap(QPixmap::fromImage(PropertiesPicture(which)));
        auto *cell = new QHBoxLayout;
        cell->setSpacing(4);
        cell->addWidget(picture);
        // The stretch gives the label all the spare width, so the picture stays next to it at its
        // own size.
        cell->addWidget(text, 1);
        grid->addLayout(cell, row, 0, align);
        return picture;
    };
    QLabel *titre = label(this, "LabelTitre", caption(QStringLiteral("&Titre")));
    ImageTitre = withPicture(titre, 2, 0, {});
    ImageTitre->setObjectName(QStringLiteral("ImageTitre"));
    EditTitre = new QLineEdit(this);
    EditTitre->setObjectName(QStringLiteral("EditTitre"));
    titre->setBuddy(EditTitre);
    grid->addWidget(EditTitre, 2, 1);
    QLabel *auteur = label(this, "LabelAuteur", caption(QStringLiteral("&Auteur")));
    ImageAuteur = withPicture(auteur, 3, 1, {});
    ImageAuteur->setObjectName(QStringLiteral("ImageAuteur"));
    EditAuteur = new QLineEdit(this);
    EditAuteur->setObjectName(QStringLiteral("EditAuteur"));
    auteur->setBuddy(EditAuteur);
    grid->addWidget(EditAuteur, 3, 1);
    QLabel *comments = label(this, "LabelComments", caption(QStringLiteral("&Commentaires")));
    ImageComments = withPicture(comments, 4, 2, Qt::AlignTop);
    ImageComments->setObjectName(QStringLiteral("ImageComments"));
    MemoComments = new QPlainTextEdit(this);
    MemoComments->setObjectName(QStringLiteral("MemoComments"));
    comments->setBuddy(MemoComments);
    // Tab is typed into the comments as a character instead of moving to the next field.
    MemoComments->setTabChangesFocus(false);
    MemoComments->setLineWrapMode(QPlainTextEdit::NoWrap);
    grid->addWidget(MemoComments, 4, 1);
    for (QLineEdit *edit : {EditTitre, EditAuteur})
        KeepStoredText(edit);
    KeepStoredText(MemoComments);
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);

    root->addWidget(label(this, "JvGroupHeader1", QStringLiteral("Contenu résumé")));
    root->addWidget(label(this, "LabelJorvane", caption(QStringLiteral("Jorvane"))));
    auto *panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameShape(QFrame::StyledPanel);
    panel1->setFrameShadow(QFrame::Sunken);
    auto *p1 = new QGridLayout(panel1);
    p1->addWidget(label(panel1, "LabelJorvaneEntrees", caption(QStringLiteral("Entrées"))), 0, 0);
    LabelJorvaneEntreesN = label(panel1, "LabelJorvaneEntreesN", QString(), true);
    p1->addWidget(LabelJorvaneEntreesN, 0, 1);
    p1->addWidget(label(panel1, "JvGroupHeaderOperateursMemorises", QStringLiteral("Opérateurs mémorisés")),
                  1, 0, 1, 2);
    p1->addWidget(label(panel1, "LabelFonctionsMemorisees", caption(QStringLiteral("Fonctions"))), 2, 0);
    LabelFonctionsMemoriseesN = label(panel1, "LabelFonctionsMemoriseesN", QString(), true);
    p1->addWidget(LabelFonctionsMemoriseesN, 2, 1);
    p1->addWidget(label(panel1, "LabelConstantesMemorisees", caption(QStringLiteral("Constantes"))), 3, 0);
    LabelConstantesMemoriseesN = label(panel1, "LabelConstantesMemoriseesN", QString(), true);
    p1->addWidget(LabelConstantesMemoriseesN, 3, 1);
    p1->addWidget(label(panel1, "LabelTableauxMemorises", caption(QStringLiteral("Tableaux"))), 4, 0);
    LabelTableauxMemorisesN = label(panel1, "LabelTableauxMemorisesN", QString(), true);
    p1->addWidget(LabelTableauxMemorisesN, 4, 1);
    root->addWidget(panel1);

    const char *const names[4] = {"Graphique2D1", "Graphique2D2", "Graphique3D1", "Graphique3D2"};
    const QString titles[4] = {QStringLiteral("Graphique 2D n°1"), QStringLiteral("Graphique 2D n°2"),
                               QStringLiteral("Graphique 3D n°1"), QStringLiteral("Graphique 3D n°2")};
    auto *panels = new QGridLayout;
    // The index w means the same here and in FormShow: w / 2 is the kind (2D, then 3D) and w % 2
    // the main window or its clone. It also places the panel, so each kind has a row and w = 3,
    // the second 3D window, sits at row 1, column 1.
    for (int w = 0; w < 4; ++w) {
        const QString base = QStringLiteral("Label") + QLatin1String(names[w]);
        auto *column = new QVBoxLayout;
        Titles[w] = new QLabel(caption(titles[w]), this);
        Titles[w]->setObjectName(base);
        column->addWidget(Titles[w]);
        auto *panel = new QFrame(this);
        // Panel1 is the summary panel above, so these are named Panel2 to Panel5.
        panel->setObjectName(QStringLiteral("Panel") + QString::number(w + 2));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        auto *g = new QGridLayout(panel);
        const QString captions[4] = {caption(QStringLiteral("Dimensions")), caption(QStringLiteral("Entrées")),
                                     caption(QStringLiteral("Fonctions tracées")),
                                     caption(QStringLiteral("Objets dessinés"))};
        const QString suffixes[4] = {QStringLiteral("Dim"), QStringLiteral("Entrees"),
                                     QStringLiteral("FonctionsTracees"), QStringLiteral("Objects")};
        // Addresses of the members that receive the value labels, in the same order as captions
        // and suffixes. The three arrays must be reordered together, or a figure would appear
        // under another caption.
        QLabel **values[4] = {&Dims[w], &Entries[w], &Functions[w], &Objects[w]};
        for (int k = 0; k < 4; ++k) {
            auto *l = new QLabel(captions[k], panel);
            l->setObjectName(base + suffixes[k]);
            g->addWidget(l, k, 0);
            auto *v = new QLabel(panel);
            v->setObjectName(base + suffixes[k] + QLatin1Char('N'));
            v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->addWidget(v, k, 1);
            *values[k] = v;
        }
        Panels[w] = panel;
        column->addWidget(panel);
        panels->addLayout(column, w / 2, w % 2);
    }
    root->addLayout(panels);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto *exitBar = new QToolBar(this);
    exitBar->setObjectName(QStringLiteral("ToolBarExit"));
    cmdExit = exitBar->addAction(QStringLiteral("Fermer"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    bottom->addWidget(exitBar);
    root->addLayout(bottom);

    // Both ways of closing give mrOk. There is nothing to confirm or cancel, since the edits reach
    // the document as they are typed.
    connect(cmdExit, &QAction::triggered, this, [this] { SetModalResult(mrOk); });
    connect(TBItemExit, &QAction::triggered, this, [this] { SetModalResult(mrOk); });
    connect(TBItemComputeSize, &QAction::triggered, this, [this] { TBItemComputeSizeClick(); });
    connect(EditTitre, &QLineEdit::textChanged, this, [this] { EditChange(EditTitre); });
    connect(EditAuteur, &QLineEdit::textChanged, this, [this] { EditChange(EditAuteur); });
    connect(MemoComments, &QPlainTextEdit::textChanged, this, [this] { EditChange(MemoComments); });
    UpdateCaption();
}

void TFProperties::UpdateCaption()
{
    setWindowTitle(GetDocumentCaptionPrefix() + QStringLiteral("Propriétés"));
}

void TFProperties::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    // FormShow sets shown_, so hiding and showing the form again does not refill it.
    if (!shown_)
        FormShow();
}

void TFProperties::resizeEvent(QResizeEvent *event)
{
    TModalForm::resizeEvent(event);
    // A resize can come before FormShow has read the file name, and a document without a file
    // shows a fixed word; in both cases there is no folder to shorten.
    if (hasFolder_)
        fitFolder();
}

// Always starts from the full folder_ and not from the label's text, so widening the form brings
// back what was cut.
void TFProperties::fitFolder()
{
    const QFontMetrics fm(LabelPathN->font());
    // The width left to the right of the caption, less a margin of 30. With the form 462 wide and
    // a caption 90 wide at x 10, 332 pixels remain.
    const int room = width() - LabelPath->x() - LabelPath->width() - 30;
    QString fittedText;
    int w = 0;
    FitTextToWidth(folder_, QString(), QStringLiteral("..."), room,
                   [&fm](const QString &s) { return fm.horizontalAdvance(s); }, fittedText, w);
    LabelPathN->setText(fittedText);
}

// Works as a pair with showComputeButton: each shows one of the two widgets and hides the other,
// so the size and the button are not offered together.
void TFProperties::showSize(qint64 bytes)
{
    LabelSizeN->setText(DocumentSizeText(bytes));
    LabelSizeN->setVisible(true);
    TBToolbar1->setVisible(false);
}

void TFProperties::showComputeButton()
{
    LabelSizeN->setVisible(false);
    TBToolbar1->setVisible(true);
}

// Fills every field from the current state of the program. The order matters for the flags:
// filling_ must be set before the edits receive their text and cleared after the last of them.
void TFProperties::FormShow()
{
    shown_ = true;
    // Setting a text from code also emits textChanged. Without this flag, EditChange would write
    // the values being loaded back into the document.
    filling_ = true;
    UpdateCaption();
    const TStoredOperatorCounts stored = CountStoredOperators();

    const QString &name = documentState().DocumentFileName;
    hasFolder_ = !name.isEmpty();
    if (hasFolder_) {
        folder_ = QFileInfo(name).absolutePath();
        fitFolder();
        LabelPathN->setEnabled(true);
    } else {
        folder_ = QStringLiteral("aucun");
        LabelPathN->setText(folder_);
        LabelPathN->setEnabled(false);
    }
    // The tooltip holds the whole folder, as the label may show a shortened one.
    LabelPathN->setToolTip(folder_);

    const TEntryLists &lists = entryLists();
    LabelJorvaneEntreesN->setText(count(lists.EntryTexts.size()));
    LabelFonctionsMemoriseesN->setText(count(stored.Functions));
    LabelConstantesMemoriseesN->setText(count(stored.Constants));
    LabelTableauxMemorisesN->setText(count(stored.Tables));

    // In the order of the panels: 2D, its clone, 3D, its clone.
    const QStringList *entryTexts[4] = {&lists.Graph2DEntryTexts, &lists.Graph2DCloneEntryTexts,
                                        &lists.Graph3DEntryTexts, &lists.Graph3DCloneEntryTexts};
    // A kind whose windows were never made gives no figures: 0 in its panels, greyed.
    for (int w = 0; w < 4; ++w) {
        // For w = 3 this takes source 1 and calls it with 1, the clone of the 3D window. An empty
        // source must be tested first, because calling an empty std::function throws.
        const TWindowFiguresSource &source = windowFigures()[size_t(w / 2)];
        const TWindowFigures g = source ? source(w % 2) : TWindowFigures();
        // Entry texts come from the document's lists and not from the source, so a window that
        // does not exist is given 0 here explicitly.
        const qint64 entries = g.Exists ? qint64(entryTexts[w]->size()) : 0;
        Dims[w]->setText(count(g.Width) + QStringLiteral("×") + count(g.Height) + QStringLiteral(" pixels ²"));
        Entries[w]->setText(count(entries));
        Functions[w]->setText(count(g.Functions));
        Objects[w]->setText(count(g.Objects));
        Titles[w]->setEnabled(g.Exists);
        Panels[w]->setEnabled(g.Exists);
    }

    const TDocumentObject &doc = documentObject();
    EditTitre->setText(doc.Titre);
    EditAuteur->setText(doc.Auteur);
    // The document keeps its comment lines ended by CR LF; the memo by LF alone.
    MemoComments->setPlainText(QString(doc.Commentaires).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    QFileInfo file(name);
    // The size on disk is that of the document only when it has a name, has no unsaved change and
    // its file is still there. Otherwise the user is offered the computation.
    if (!name.isEmpty() && !documentWindows().Modified() && file.isFile())
        showSize(file.size());
    else
        showComputeButton();
    filling_ = false;
}

void TFProperties::TBItemComputeSizeClick()
{
    // Starting at -1 means that a save which succeeds without giving a size fails the test below
    // and keeps the button.
    qint64 size = -1;
    // Measured by a save that writes nothing; a failure says so and leaves the button.
    if (SaveDocument(documentState().DocumentFileName, size, true, false) && size > 0)
        showSize(size);
    UpdateCaption();
}

void TFProperties::EditChange(QObject *sender)
{
    if (filling_)
        return;
    // Only the field that sent the change is written. The memo's LF become CR LF again, the
    // reverse of FormShow: two lines joined by LF in the memo are kept joined by CR LF.
    TDocumentObject &doc = documentObject();
    if (sender == EditTitre)
        doc.SetTitre(EditTitre->text());
    else if (sender == EditAuteur)
        doc.SetAuteur(EditAuteur->text());
    else if (sender == MemoComments)
        doc.SetCommentaires(MemoComments->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    // Comes after the setters, so that the caption is built from the state they leave.
    UpdateCaption();
    // The size shown no longer matches a modified document.
    if (documentWindows().Modified())
        showComputeButton();
}

void ShowDocumentProperties(QWidget *owner)
{
    std::unique_ptr<TFProperties> form;
    try {
        // Only the construction is covered by this catch; an exception from the running dialog
        // goes on to the caller.
        form = std::make_unique<TFProperties>(owner);
    } catch (const std::bad_alloc &) {
        dialogs().ShowMessage(QStringLiteral("Mémoire disponible insuffisante !"), QString());
        return;
    }
    // Published only for the time of the modal loop, while the unique_ptr remains the owner.
    openForm() = form.get();
    form->ShowModal();
    openForm() = nullptr;
}

void RefreshDocumentPropertiesCaption()
{
    // Null before the first dialog and after each one closes, which makes the call harmless at any
    // moment.
    if (TFProperties *f = openForm())
        f->UpdateCaption();
}

} // namespace jorvane
