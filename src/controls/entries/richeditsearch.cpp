/*
 * Provides text search for a rich edit: a find dialog, a plain string search, and the routine that
 * joins them. The dialog only collects the needle, options and direction and emits Find.
 * SearchRichEditFind copies the document's text, searches from the current selection in the chosen
 * direction and selects the hit. Since each hit becomes the selection, the next call continues
 * from there without any stored position. When nothing is found it offers to search the other way.
 */
#include "controls/entries/richeditsearch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/messagedialog.h"

namespace jorvane {

// Builds the window in code, with this or the direction box as parent of the widgets, so Qt
// deletes them with the dialog. Object names are set for lookup, apart from the visible French
// captions.
TModalFindDialog::TModalFindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("Rechercher"));
    setModal(false);
    auto *whole = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Rechercher :"), this));
    EditFindText = new QLineEdit(this);
    EditFindText->setObjectName(QStringLiteral("EditFindText"));
    row->addWidget(EditFindText, 1);
    left->addLayout(row);
    auto *options = new QHBoxLayout;
    auto *checks = new QVBoxLayout;
    CheckBoxWholeWord = new QCheckBox(QStringLiteral("Mot entier"), this);
    CheckBoxWholeWord->setObjectName(QStringLiteral("CheckBoxWholeWord"));
    CheckBoxMatchCase = new QCheckBox(QStringLiteral("Respecter la casse"), this);
    CheckBoxMatchCase->setObjectName(QStringLiteral("CheckBoxMatchCase"));
    checks->addWidget(CheckBoxWholeWord);
    checks->addWidget(CheckBoxMatchCase);
    options->addLayout(checks);
    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto *dl = new QHBoxLayout(direction);
    // Both radio buttons share the group box as parent, which makes them exclusive: checking one
    // unchecks the other. SetDown relies on this and only ever checks.
    RadioButtonUp = new QRadioButton(QStringLiteral("Haut"), direction);
    RadioButtonUp->setObjectName(QStringLiteral("RadioButtonUp"));
    RadioButtonDown = new QRadioButton(QStringLiteral("Bas"), direction);
    RadioButtonDown->setObjectName(QStringLiteral("RadioButtonDown"));
    RadioButtonDown->setChecked(true);
    dl->addWidget(RadioButtonUp);
    dl->addWidget(RadioButtonDown);
    options->addWidget(direction);
    left->addLayout(options);
    whole->addLayout(left, 1);
    auto *buttons = new QVBoxLayout;
    ButtonFindNext = new QPushButton(QStringLiteral("Suivant"), this);
    ButtonFindNext->setObjectName(QStringLiteral("ButtonFindNext"));
    ButtonFindNext->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Annuler"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(ButtonFindNext);
    buttons->addWidget(ButtonCancel);
    buttons->addStretch();
    whole->addLayout(buttons);
    // The field starts empty and textChanged has not fired yet, so the initial state is set by
    // hand.
    ButtonFindNext->setEnabled(false);
    connect(EditFindText, &QLineEdit::textChanged, this,
            [this](const QString &t) { ButtonFindNext->setEnabled(!t.isEmpty()); });
    connect(ButtonFindNext, &QPushButton::clicked, this, [this] {
        // Tests the text again, so Find is not emitted with an empty needle whatever the button's
        // state.
        if (!FindText().isEmpty())
            emit Find();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::close);
}

QString TModalFindDialog::FindText() const
{
    return EditFindText->text();
}
void TModalFindDialog::SetFindText(const QString &text)
{
    EditFindText->setText(text);
}
bool TModalFindDialog::MatchCase() const
{
    return CheckBoxMatchCase->isChecked();
}
void TModalFindDialog::SetMatchCase(bool on)
{
    CheckBoxMatchCase->setChecked(on);
}
bool TModalFindDialog::WholeWord() const
{
    return CheckBoxWholeWord->isChecked();
}
void TModalFindDialog::SetWholeWord(bool on)
{
    CheckBoxWholeWord->setChecked(on);
}
bool TModalFindDialog::Down() const
{
    return RadioButtonDown->isChecked();
}
void TModalFindDialog::SetDown(bool down)
{
    (down ? RadioButtonDown : RadioButtonUp)->setChecked(true);
}

namespace {

// Letters, digits and the underscore count as parts of a word; anything else is a boundary for the
// whole-word option.
bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

// Returns the first hit lying entirely within from (included) to to (excluded), or -1. The limits
// are clamped to the text, and an empty needle gives -1 instead of matching everywhere.
int FindOccurrence(const QString &text, const QString &needle, int from, int to, bool matchCase,
                   bool wholeWord)
{
    const int len = int(needle.size());
    if (len == 0)
        return -1;
    from = qMax(0, from);
    to = qMin(to, int(text.size()));
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // For the whole word "an" in "banana an", the hits at 1 and 3 are refused because a letter
    // precedes them, and 7 is returned.
    for (int p = from; p + len <= to;) {
        p = int(text.indexOf(needle, p, cs));
        if (p < 0 || p + len > to)
            return -1;
        // Neighbours are read from the whole text, even outside from and to, so a range limit does
        // not count as a word boundary. The tests for 0 and the text's size come first to keep the
        // indexing in range.
        if (!wholeWord || ((p == 0 || !wordChar(text[p - 1])) &&
                           (p + len == text.size() || !wordChar(text[p + len]))))
            return p;
        // Advances by one rather than by the needle's length, so a hit overlapping the refused one
        // is still tried.
        ++p;
    }
    return -1;
}

QPixmap SearchArrowPicture(bool up, const QColor &background)
{
    // Drawn on white, then the white of the corner becomes the window's colour.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        // Without antialiasing the pixels are either pure white or pure blue. Blended edge pixels
        // would differ from the corner and stay as a pale fringe.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 160));
        QPainterPath arrow;
        // The down arrow mirrors the up arrow about y = 16, so the base is the same for both.
        const double tip = up ? 4 : 28, base = up ? 16 : 16, end = up ? 28 : 4;
        arrow.moveTo(16, tip);
        arrow.lineTo(26, base);
        arrow.lineTo(20, base);
        arrow.lineTo(20, end);
        arrow.lineTo(12, end);
        arrow.lineTo(12, base);
        arrow.lineTo(6, base);
        arrow.closeSubpath();
        p.drawPath(arrow);
    }
    // The arrow covers x from 6 to 26 and y from 4 to 28, so the corner pixel still has the
    // untouched fill.
    const QRgb corner = image.pixel(0, 0);
    const QRgb back = background.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == corner)
                line[x] = back;
    }
    return QPixmap::fromImage(image);
}

namespace {

// The inputs of one search. Text is a copy taken at the start, while Edit is a reference read for
// the current selection, so a context must not outlive its edit or be kept after the text changes.
struct SearchContext {
    QTextEdit &Edit;
    QString Text;
    QString Needle;
    bool MatchCase;
    bool WholeWord;
};

void showHit(QTextEdit &edit, int p, int length)
{
    edit.setFocus();
    QTextCursor c = edit.textCursor();
    // Anchors at the hit's start and moves the caret to its end, which makes the hit the selection
    // that the next search starts from.
    c.setPosition(p);
    c.setPosition(p + length, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    edit.setFocus();
    edit.ensureCursorVisible();
}

// The occurrence after the selection, or -1.
int findDown(const SearchContext &s)
{
    return FindOccurrence(s.Text, s.Needle, s.Edit.textCursor().selectionEnd(), int(s.Text.size()),
                          s.MatchCase, s.WholeWord);
}

// The last occurrence that ends before the selection starts, hits taken one after the other.
int findUp(const SearchContext &s)
{
    // Hits must end at or before this limit, so the current hit is not found again.
    const int limit = s.Edit.textCursor().selectionStart();
    int best = -1;
    // Scans forward from the text's start and keeps the last hit, each step skipping a whole
    // needle. For "aa" in "aaaaa" with the limit at 5, the hits are 0 and 2, and 2 is returned.
    for (int p = FindOccurrence(s.Text, s.Needle, 0, limit, s.MatchCase, s.WholeWord); p >= 0;
         p = FindOccurrence(s.Text, s.Needle, p + int(s.Needle.size()), limit, s.MatchCase, s.WholeWord))
        best = p;
    return best;
}

// Ends with a carriage return so that the caller can append its question as a new line.
QString notFoundText(const QString &needle, bool down)
{
    return QStringLiteral("Texte ") + u'\'' + needle + u'\'' +
           (down ? QStringLiteral(" non trouvé vers le bas.") : QStringLiteral(" non trouvé vers le haut.")) +
           u'\r';
}

QString directionCaption(bool down)
{
    return down ? QStringLiteral("Recherche vers le bas...") : QStringLiteral("Recherche vers le haut...");
}

} // namespace

// Returns true when a hit has been selected. With optionsFrom given, only match case and whole
// word come from it; the needle and the direction are still those of dialog.
bool SearchRichEditFind(QTextEdit &edit, TModalFindDialog &dialog, const QColor &background,
                        const TModalFindDialog *optionsFrom)
{
    const TModalFindDialog &options = optionsFrom ? *optionsFrom : dialog;
    // The plain text has one character for each document position, with line ends as newlines, so
    // an index in it serves directly as a cursor position.
    const SearchContext s{edit, edit.document()->toPlainText(), dialog.FindText(), options.MatchCase(),
                          options.WholeWord()};
    if (s.Needle.isEmpty())
        return false;
    const int length = int(s.Needle.size());
    const bool down = dialog.Down();
    int p = down ? findDown(s) : findUp(s);
    if (p >= 0) {
        showHit(edit, p, length);
        return true;
    }
    const QString question = notFoundText(s.Needle, down) +
                             (down ? QStringLiteral("Continuer vers le haut ?") : QStringLiteral("Continuer vers le bas ?"));
    // Passing down as the picture's up flag makes the arrow point the way the question proposes:
    // after a failed downward search it points up. Any answer but yes leaves the dialog's
    // direction as it was.
    if (ShowPictureMessage(question, directionCaption(down), TMsgDlgType::mtConfirmation, mbYes | mbNo,
                           SearchArrowPicture(down, background)) != mrYes)
        return false;
    // Switches the dialog's direction before searching, so later searches go on the new way. The
    // local down keeps the old direction, which is why the two finders are swapped in the next
    // line.
    dialog.SetDown(!down);
    // Starts from the same selection as the first search, which moved nothing, so it covers the
    // other side of the text.
    p = down ? findUp(s) : findDown(s);
    if (p >= 0) {
        showHit(edit, p, length);
        return true;
    }
    // Both directions have failed: the dialog closes before the final message, which names the
    // second direction.
    dialog.close();
    ShowPictureMessage(notFoundText(s.Needle, !down), directionCaption(!down), TMsgDlgType::mtInformation,
                       mbOK, QPixmap());
    return false;
}

} // namespace jorvane
