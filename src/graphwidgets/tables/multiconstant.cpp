/*
 * Lets the user change the constants of one function and the numbers held in its tables, row by
 * row, in a modal form, with the graph redrawn as values move. The dialog component copies names,
 * values and token indices into the form before it is shown, and copies the values back at the
 * end. On first show the form builds its rows from those arrays, which must be filled by then; the
 * edits and step buttons change the arrays. A step or the Return key then writes the arrays into
 * the function's tokens and marks a redraw as pending. A short timer does the drawing, so that a
 * slow redraw is not run from inside a key or button handler.
 */
#include "graphwidgets/tables/multiconstant.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>

#include "catalogue/tableeditor.h"
#include "common/program/dialogs.h"
#include "common/maths/numberutils.h"
#include "language/hosts/graphhost.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatortable.h"
#include "platform/windowplacement.h"
#include "platform/eventhook.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// Matches the geometry in addRow: the edit starts 24 pixels below the row's top and is 21 high, so
// it ends exactly at 45.
constexpr int RowHeight = 45;
constexpr int EditWidth = 170;
// Room for four constant rows without a scroll bar: 4 * 45 plus the 6 pixels FormShow adds makes
// 186.
constexpr int MaxScrollHeight = 186;

QString unitString() { return evalState().ComplexNumberString; }

// The dialog being shown, for the busy filter.
TModifyMultiConstanteDialog *&runningDialog()
{
    // Returned by reference, so callers both read and assign this one pointer. It is null while no
    // dialog runs.
    static TModifyMultiConstanteDialog *d = nullptr;
    return d;
}

// The value cell of a stored constant's definition (its first token), or nullptr.
TComplexData *constantCell(CFcomposite *definition)
{
    if (!definition || definition->TokenCount < 1 || definition->TokenPointers.empty())
        return nullptr;
    // Read through const access; the non-const token list is what ApplyValuesToFunction goes
    // through when the function has to be compiled again.
    return std::as_const(*definition).TokenPointers[0].AsValue();
}

// Climbs the parent chain from target; w counts as inside itself, and a null target gives false.
bool inside(const QObject *target, const QObject *w)
{
    for (const QObject *o = target; o; o = o->parent())
        if (o == w)
            return true;
    return false;
}

} // namespace

// Each part gets a step one decimal place below its DecimalExponent: where that gives 2, the step
// is 10. A part within 1e-12 of zero gets none, so a real value does not drift into the imaginary
// when stepped.
TComplexData StepIncrement(TComplexData v)
{
    TComplexData inc = ComplexZero;
    if (std::fabs(v.Real) > 1e-12)
        inc.Real += std::pow(10.0, DecimalExponent(v.Real) - 1);
    if (std::fabs(v.Imaginary) > 1e-12)
        inc.Imaginary += std::pow(10.0, DecimalExponent(v.Imaginary) - 1);
    // Zero has no leading digit to derive a step from; without this fallback its buttons would do
    // nothing.
    if (inc == ComplexZero)
        inc.Real = 0.1;
    return inc;
}

// ---------------------------------------------------------------- the up-down buttons

TStepButtons::TStepButtons(QWidget *parent) : QWidget(parent)
{
    UpButton = new QToolButton(this);
    UpButton->setObjectName(QStringLiteral("UpButton"));
    UpButton->setArrowType(Qt::UpArrow);
    DownButton = new QToolButton(this);
    DownButton->setObjectName(QStringLiteral("DownButton"));
    DownButton->setArrowType(Qt::DownArrow);
    // Auto-repeat makes a held button emit clicked, and so changing, again and again. Without
    // focus of their own the buttons leave the caret in the edit, so a click does not trigger its
    // editingFinished.
    for (QToolButton *b : {UpButton, DownButton}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
    }
    connect(UpButton, &QToolButton::clicked, this, [this] { emit changing(true); });
    connect(DownButton, &QToolButton::clicked, this, [this] { emit changing(false); });
}

void TStepButtons::resizeEvent(QResizeEvent *)
{
    // The lower button takes the odd pixel: a height of 21 is split into 10 and 11.
    const int half = height() / 2;
    UpButton->setGeometry(0, 0, width(), half);
    DownButton->setGeometry(0, half, width(), height() - half);
}

void TStepButtons::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        emit rightPressed(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

// Catches right presses on the two buttons, which cover the whole widget. A button ignores a right
// press, which would then travel to this widget and emit rightPressed a second time through
// mousePressEvent; returning true stops that.
bool TStepButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == UpButton || watched == DownButton)) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::RightButton) {
            emit rightPressed(m->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the form

QImage ImageDelta()
{
    // Drawn on a plain ground; the colour of the bottom-left pixel is then made transparent.
    QImage img(12, 12, QImage::Format_ARGB32);
    // This colour serves as the key for transparency. The painter runs without antialiasing, so no
    // blended edge pixels arise that would miss the exact comparison below.
    const QColor ground(255, 0, 255);
    img.fill(ground);
    {
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0));
        const QPointF outer[3] = {{6, 0.5}, {11.5, 11}, {0.5, 11}};
        p.drawPolygon(outer, 3);
        // Painting the inner triangle in the ground colour turns it into a hole once that colour
        // is made transparent.
        p.setBrush(ground);
        const QPointF inner[3] = {{6, 4}, {8.8, 9}, {3.2, 9}};
        p.drawPolygon(inner, 3);
    }
    // The outer triangle's lower left corner lies at (0.5, 11), so the pixel at (0, 11) still
    // shows the ground.
    const QRgb transparent = img.pixel(0, img.height() - 1);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return img;
}

// Creates the fixed controls and connections; the rows wait for FormShow, because their names and
// values are assigned after construction.
TFModifyMultiConstanteBox::TFModifyMultiConstanteBox(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FModifyMultiConstanteBox"));
    setWindowTitle(QStringLiteral("Modifier une ou des constantes associées à"));
    // No minimise button: the form is modal, and minimised it would leave the program waiting
    // with no window to answer.
    setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Null when the owner does not implement the interface. The title, the writing into the
    // function and the redraw are then skipped, while the values can still be edited.
    Graph = dynamic_cast<IMultiConstantOwner *>(owner);
    LabelFunc = new QLabel(this);
    LabelFunc->setObjectName(QStringLiteral("LabelFunc"));
    QFont bold = LabelFunc->font();
    bold.setBold(true);
    LabelFunc->setFont(bold);
    CreateOkCancelButtons(this, ButtonOk, ButtonCancel);
    for (QPushButton *b : {ButtonOk, ButtonCancel})
        b->resize(75, 25);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ScrollBox1->setWidget(Panel1);
    // The scroll area must not size the panel itself: FormShow and layoutRows compute its width
    // and height.
    ScrollBox1->setWidgetResizable(false);

    TBSubmenuItemInc = new QMenu(QStringLiteral("incrément"), this);
    TBSubmenuItemInc->setObjectName(QStringLiteral("TBSubmenuItemInc"));
    auto *incAction = new QWidgetAction(TBSubmenuItemInc);
    auto *incItem = new QWidget;
    auto *incLayout = new QHBoxLayout(incItem);
    incLayout->setContentsMargins(4, 2, 4, 2);
    incLayout->setSpacing(4);
    TBImageItemInc = new QLabel(incItem);
    TBImageItemInc->setObjectName(QStringLiteral("TBImageItemInc"));
    TBImageItemInc->setPixmap(QPixmap::fromImage(ImageDelta()));
    TBEditItemInc = new QLineEdit(incItem);
    TBEditItemInc->setObjectName(QStringLiteral("TBEditItemInc"));
    incLayout->addWidget(TBImageItemInc);
    incLayout->addWidget(TBEditItemInc, 1);
    incAction->setDefaultWidget(incItem);
    TBSubmenuItemInc->addAction(incAction);
    // The menu stays open when the text is refused, so that the user can correct it.
    connect(TBEditItemInc, &QLineEdit::returnPressed, this, [this] {
        if (TBEditItemIncAcceptText(TBEditItemInc->text()))
            TBSubmenuItemInc->close();
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A tick costs little when nothing is pending, as Timer1Timer returns at once; the short
    // interval keeps the curve close behind the steps.
    Timer1->setInterval(5);
    connect(Timer1, &QTimer::timeout, this, &TFModifyMultiConstanteBox::Timer1Timer);
    connect(ButtonOk, &QPushButton::clicked, this, &TFModifyMultiConstanteBox::ButtonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFModifyMultiConstanteBox::ButtonCancelClick);
    // Once the dialog has finished, no further tick may start a redraw.
    connect(this, &QDialog::finished, Timer1, &QTimer::stop);
}

TFModifyMultiConstanteBox::~TFModifyMultiConstanteBox()
{
    EndLinksToWindow(this);
    Timer1->stop();
}

// An Element below zero marks a constant, with Row its index; otherwise Row is the table and
// Element the position in it. The indices are not checked, so rows may be made only after FormShow
// has sized the arrays.
TComplexData &TFModifyMultiConstanteBox::RowValue(const TRow &r)
{
    if (r.Element < 0)
        return ConstantValues[std::size_t(r.Row)];
    return TableValues[std::size_t(r.Row)][std::size_t(r.Element)];
}

// Uses the same addressing as RowValue, but takes the indices directly, so that the increment menu
// can refer to a row without holding it.
TComplexData &TFModifyMultiConstanteBox::RowIncrement(int row, int element)
{
    if (element < 0)
        return ConstantIncrements[std::size_t(row)];
    return TableIncrements[std::size_t(row)][std::size_t(element)];
}

// Matches the edit itself or a widget within the step buttons; null or a foreign widget gives -1.
int TFModifyMultiConstanteBox::RowOfWidget(const QObject *w) const
{
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (w && (w == Rows[i].Edit || inside(w, Rows[i].UpDown)))
            return int(i);
    return -1;
}

// Builds the label, edit and step buttons of one row with its top at y. A row that is not enabled
// shows neither value nor hint and is greyed; FormShow uses this for table elements that have no
// token to write to.
void TFModifyMultiConstanteBox::addRow(int y, int row, int element, const QString &text, const QString &hint,
                                       bool enabled)
{
    TRow r;
    r.Row = row;
    r.Element = element;
    const QFontMetrics fm(LabelFunc->font());
    const auto measure = [&fm](const QString &t) { return fm.horizontalAdvance(t); };
    r.Label = new QLabel(Panel1);
    r.Label->setFont(LabelFunc->font());
    QString fitted;
    int width = 0;
    // The ending is passed separately, so a name too long for the width is cut before \" =\" or
    // \")\" and the ending remains visible.
    if (element < 0)
        FitTextToWidth(text, QStringLiteral(" ="), QStringLiteral("... ="), EditWidth, measure, fitted, width);
    else
        FitTextToWidth(text, QStringLiteral(")"), QStringLiteral("...)"), EditWidth, measure, fitted, width);
    r.Label->setText(fitted);
    r.Label->move(4, y + 6);
    r.Label->adjustSize();
    r.Edit = new QLineEdit(Panel1);
    r.Edit->setGeometry(4, y + 24, EditWidth, 21);
    r.UpDown = new TStepButtons(Panel1);
    r.UpDown->setGeometry(175, y + 24, 17, 21);
    if (enabled) {
        r.Label->setToolTip(hint);
        const QString shown = VariantToDisplayText(RowValue(r), unitString());
        r.Edit->setText(shown);
        r.Edit->setCursorPosition(int(shown.size()));
        r.UpDown->setToolTip(QStringLiteral("click droit pour modifier l'incrément"));
    } else {
        r.Label->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));
        r.Edit->setEnabled(false);
        r.UpDown->setEnabled(false);
    }
    r.Edit->installEventFilter(this);
    // The handlers keep the row's index rather than a reference, since push_back may move the rows
    // in memory. It is taken before the push and holds as long as rows are only appended.
    const int index = int(Rows.size());
    connect(r.Edit, &QLineEdit::editingFinished, this, [this, index] { EditExit(index); });
    connect(r.UpDown, &TStepButtons::changing, this, [this, index](bool up) { Step(index, up); });
    connect(r.UpDown, &TStepButtons::rightPressed, this,
            [this, index](QPoint at) { UpDownMouseDown(index, at); });
    Rows.push_back(r);
}

// Callers first add a gap of 20 pixels to y, so the line falls in its middle: after two rows y
// goes from 90 to 110 and the line lies at 100.
void TFModifyMultiConstanteBox::addBevel(int y)
{
    auto *bevel = new QFrame(Panel1);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(4, y - 10, 190, 2);
    Bevels.push_back(bevel);
}

void TFModifyMultiConstanteBox::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    // A later show, for instance after hiding, must not build the rows a second time.
    if (!Ready)
        FormShow();
}

// Completes the arrays, builds the rows, sizes and places the window, sets the title and starts
// the timer, in that order. Ready is set near the end, so handlers fired by the setup itself
// return without acting.
void TFModifyMultiConstanteBox::FormShow()
{
    if (Ready)
        return;
    // The values and indices line up with the names: missing ones are zero, or not editable.
    ConstantValues.resize(std::size_t(ConstantNames.size()), ComplexZero);
    TableValues.resize(std::size_t(TableNames.size()));
    TableIndices.resize(TableValues.size());
    // The number of values decides how many rows a table gets; an element without an index
    // receives -1 and its row is disabled.
    for (std::size_t i = 0; i < TableValues.size(); ++i)
        TableIndices[i].resize(TableValues[i].size(), -1);

    int y = 0;
    ConstantIncrements.clear();
    for (int i = 0; i < ConstantNames.size(); ++i) {
        ConstantIncrements.push_back(StepIncrement(ConstantValues[std::size_t(i)]));
        addRow(y, i, -1, ConstantNames[i], ConstantNames[i] + QStringLiteral(" ="), true);
        y += RowHeight;
    }
    if (!ConstantNames.isEmpty() && !TableNames.isEmpty()) {
        y += 20;
        addBevel(y);
    }
    const TOperatorTable &t = operatorTable();
    TableIncrements.assign(TableValues.size(), {});
    for (int c = 0; c < TableNames.size(); ++c) {
        const std::vector<TComplexData> &values = TableValues[std::size_t(c)];
        const int row = SearchOperatorIndex(TableNames[c]);
        // The number of places drawn in the label is at least the operator's minimum argument
        // count, even where fewer values are stored.
        int m = int(values.size());
        if (t.validRow(row) && std::size_t(row) < t.OpMinArgs.size())
            m = std::max(m, int(t.OpMinArgs[std::size_t(row)]));
        for (int k = 0; k < int(values.size()); ++k) {
            TableIncrements[std::size_t(c)].push_back(StepIncrement(values[std::size_t(k)]));
            // Separators show the place of the element among the arguments. With m = 3 and k = 1
            // the text reads: name, \"( ; paramètre n°2= ; \", and the hint closes it with a
            // bracket.
            QString text = TableNames[c] + QLatin1Char('(');
            for (int j = 0; j < k; ++j)
                text += QStringLiteral(" ;");
            text += QStringLiteral(" paramètre n°%1= ").arg(k + 1);
            for (int j = 0; j < m - k - 1; ++j)
                text += QStringLiteral("; ");
            addRow(y, c, k, text, text + QLatin1Char(')'), TableIndices[std::size_t(c)][std::size_t(k)] >= 0);
            y += RowHeight;
        }
        if (c + 1 < TableNames.size()) {
            y += 20;
            addBevel(y);
        }
    }

    // Sizes: the panel holds every row; the scroll box shows at most 186 pixels of it.
    const int panelWidth = 175 + 17 + 5;
    const int panelHeight = y + 6;
    Panel1->setGeometry(0, 0, panelWidth, panelHeight);
    const bool scroll = panelHeight > MaxScrollHeight;
    ScrollBox1->setVerticalScrollBarPolicy(scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // With a scroll bar 21 pixels are reserved beside the panel, otherwise 2. layoutRows subtracts
    // the same amounts, so both must change together.
    ScrollBox1->setGeometry(2, 18, panelWidth + (scroll ? 21 : 2), std::min(panelHeight, MaxScrollHeight));
    LabelFunc->setGeometry(ScrollBox1->x(), 2, ScrollBox1->width(), 16);
    const int clientHeight = ScrollBox1->y() + ScrollBox1->height() + 4;
    const int clientWidth = ScrollBox1->x() + ScrollBox1->width() + ButtonOk->width() + 4;
    resize(clientWidth, clientHeight);
    setMinimumSize(clientWidth, clientHeight);
    // The window can grow just until every row is visible. When no scroll bar is needed this
    // equals the minimum height, so the height is fixed.
    setMaximumHeight(ScrollBox1->y() + panelHeight + 4);
    // Called directly because the resize above came before Ready was set, and resizeEvent ignores
    // sizes until then.
    layoutRows();
    placeOnScreen();

    // The title: the function's number and its text.
    LabelFunc->clear();
    // The index counts from zero and the title from one: index 0 reads \"F1 [ \". With no owner,
    // or an index that has no function, the title stays empty.
    if (Graph && FunctionIndex >= 0 && FunctionIndex < Graph->ConstantOwnerFunctions().FunctionCount()
        && Graph->ConstantOwnerFunctions().Functions[std::size_t(FunctionIndex)]) {
        const QString expression =
            Graph->ConstantOwnerFunctions().Functions[std::size_t(FunctionIndex)]->GetExpressionText();
        const QString head = QStringLiteral("F%1 [ ").arg(FunctionIndex + 1);
        const QFontMetrics fm(LabelFunc->font());
        QString fitted;
        int width = 0;
        FitTextToWidth(head + expression, QStringLiteral(" ]"), QStringLiteral("... ]"), LabelFunc->width(),
                       [&fm](const QString &s) { return fm.horizontalAdvance(s); }, fitted, width);
        LabelFunc->setText(fitted);
        LabelFunc->setToolTip(head + expression + QStringLiteral(" ]"));
    }
    Ready = true;
    Timer1->start();
}

// Derives the geometry from the window's present size, and at the initial size reproduces what
// FormShow set: without a scroll bar the window is 280 wide with buttons of 75, and 280 - 2 - 79
// gives back 199. The lower limits keep sizes positive in a tiny window.
void TFModifyMultiConstanteBox::layoutRows()
{
    const int right = ButtonOk->width() + 4;
    ScrollBox1->resize(std::max(width() - ScrollBox1->x() - right, 10), std::max(height() - ScrollBox1->y() - 4, 10));
    LabelFunc->resize(ScrollBox1->width(), LabelFunc->height());
    ButtonOk->move(ScrollBox1->x() + ScrollBox1->width() + 2, ScrollBox1->y());
    ButtonCancel->move(ButtonOk->x(), ButtonOk->y() + 29);
    // The panel follows the scroll box's width; the up-downs keep to its right side.
    const int bar = ScrollBox1->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? 21 : 2;
    const int panelWidth = std::max(ScrollBox1->width() - bar, 197);
    Panel1->resize(panelWidth, Panel1->height());
    for (TRow &r : Rows) {
        // At the minimum width of 197 this gives 175 for the buttons and 170 for the edit, the
        // positions used in addRow.
        r.UpDown->move(panelWidth - 22, r.UpDown->y());
        r.Edit->resize(panelWidth - 27, r.Edit->height());
    }
    for (QFrame *b : Bevels)
        b->resize(panelWidth - 7, b->height());
}

void TFModifyMultiConstanteBox::resizeEvent(QResizeEvent *event)
{
    TModalForm::resizeEvent(event);
    if (Ready)
        layoutRows();
}

void TFModifyMultiConstanteBox::placeOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame may not be known yet, in which case frameGeometry can be too small; the larger
    // size is used in each direction.
    const QSize size = frameGeometry().size().expandedTo(this->size());
    if (DialogLeft == MultiConstantDefaultPosition && DialogTop == MultiConstantDefaultPosition) {
        // Centred on the screen from its frame once the window system has drawn it: centred
        // from the size it has now, it stayed off centre when its size came later.
        PlaceOver(*this, nullptr);
        return;
    }
    // Moves a remembered position back into the available area. QRect's right() is the last pixel
    // inside, hence the + 1: on an area 1024 wide starting at 0, a form of 280 at 900 is moved to
    // 744. A form larger than the area keeps its left and top edges visible.
    int left = std::max(DialogLeft, area.left());
    int top = std::max(DialogTop, area.top());
    if (left + size.width() > area.right() + 1)
        left = std::max(area.right() + 1 - size.width(), area.left());
    if (top + size.height() > area.bottom() + 1)
        top = std::max(area.bottom() + 1 - size.height(), area.top());
    move(left, top);
}

// Takes the text of a row into its value, without touching the function: leaving an edit stores
// the number, and the next ApplyValuesToFunction writes it along with the others.
void TFModifyMultiConstanteBox::EditExit(int rowIndex)
{
    if (!Ready || rowIndex < 0 || rowIndex >= int(Rows.size()))
        return;
    const TRow &r = Rows[std::size_t(rowIndex)];
    if (!r.Edit->isEnabled())
        return;
    // The edit shows the value rounded to the display's digits: a text left as it was shown is
    // no new value, and the row keeps its exact one.
    const QString shown = VariantToDisplayText(RowValue(r), unitString());
    if (!r.Edit->isModified() && r.Edit->text() == shown)
        return;
    bool ok = false;
    const TComplexData v = StrToNumberVariant(r.Edit->text(), unitString(), ok);
    // Blank or unreadable text leaves the value alone, and the line below puts the stored value
    // back on show. setText also clears the modified flag, so the next exit sees an untouched
    // edit.
    if (ok && !r.Edit->text().trimmed().isEmpty())
        RowValue(r) = v;
    r.Edit->setText(VariantToDisplayText(RowValue(r), unitString()));
}

// Adds or subtracts the row's increment, shows the result and passes it on to the function. Both
// parts move together: 3+2i with an increment of 0.1+0.1i steps up to 3.1+2.1i.
void TFModifyMultiConstanteBox::Step(int rowIndex, bool up)
{
    if (!Ready || rowIndex < 0 || rowIndex >= int(Rows.size()))
        return;
    const TRow &r = Rows[std::size_t(rowIndex)];
    if (!r.Edit->isEnabled())
        return;
    // A step starts from what the user typed, else from the row's exact value.
    const bool typed =
        r.Edit->isModified() || r.Edit->text() != VariantToDisplayText(RowValue(r), unitString());
    bool ok = false;
    TComplexData v = StrToNumberVariant(r.Edit->text(), unitString(), ok);
    // Reading back an untouched text would replace the exact value by its rounded display, and the
    // error would grow with each step.
    if (!typed || !ok || r.Edit->text().trimmed().isEmpty())
        v = RowValue(r);
    const TComplexData inc = RowIncrement(r.Row, r.Element);
    const double sign = up ? 1.0 : -1.0;
    v = TComplexData(v.Real + sign * inc.Real, v.Imaginary + sign * inc.Imaginary);
    RowValue(r) = v;
    const QString shown = VariantToDisplayText(v, unitString());
    r.Edit->setText(shown);
    r.Edit->setCursorPosition(int(shown.size()));
    // Painted at once, so the number keeps up with a held button even if the event loop is busy.
    r.Edit->repaint();
    ApplyValuesToFunction();
}

// Remembers which increment is being edited before the menu opens, as TBEditItemIncAcceptText has
// no other way to know. popup returns immediately, so the focus can be set with the menu already
// up.
void TFModifyMultiConstanteBox::UpDownMouseDown(int rowIndex, QPoint globalPosition)
{
    if (!Ready || rowIndex < 0 || rowIndex >= int(Rows.size()))
        return;
    const TRow &r = Rows[std::size_t(rowIndex)];
    IncRow = r.Row;
    IncElement = r.Element;
    TBEditItemInc->setText(VariantToDisplayText(RowIncrement(r.Row, r.Element), unitString()));
    TBSubmenuItemInc->popup(globalPosition);
    TBEditItemInc->setFocus();
}

// Returns true if the increment was taken. With no row chosen or an index out of range it does
// nothing; with unreadable text it shows the old increment again.
bool TFModifyMultiConstanteBox::TBEditItemIncAcceptText(const QString &text)
{
    if (IncRow < 0)
        return false;
    if (IncElement < 0 ? IncRow >= int(ConstantIncrements.size())
                       : IncRow >= int(TableIncrements.size())
                             || IncElement >= int(TableIncrements[std::size_t(IncRow)].size()))
        return false;
    TComplexData &inc = RowIncrement(IncRow, IncElement);
    bool ok = false;
    const TComplexData v = StrToNumberVariant(text, unitString(), ok);
    if (!ok || text.trimmed().isEmpty()) {
        TBEditItemInc->setText(VariantToDisplayText(inc, unitString()));
        return false;
    }
    // The sign is dropped so that the up button never lowers a value: -0.5 becomes 0.5. The
    // direction comes from Step alone.
    inc = TComplexData(std::fabs(v.Real), std::fabs(v.Imaginary));
    TBEditItemInc->setText(VariantToDisplayText(inc, unitString()));
    return true;
}

// Writes the arrays into the function's tokens wherever they differ, and requests a redraw if
// something changed. The drawing itself is left to Timer1Timer.
void TFModifyMultiConstanteBox::ApplyValuesToFunction()
{
    if (OkRunning || !Graph)
        return;
    TGraphFunctionList &list = Graph->ConstantOwnerFunctions();
    if (FunctionIndex < 0 || FunctionIndex >= list.FunctionCount() || !list.Functions[std::size_t(FunctionIndex)])
        return;
    CFcomposite &f = *list.Functions[std::size_t(FunctionIndex)];
    bool changed = false;
    TTokenPointerArray used;
    f.GetUsedConstants(used);
    // Values are paired with the used constants by position, so ConstantNames and ConstantValues
    // must follow the order GetUsedConstants gives.
    for (std::size_t i = 0; i < used.size() && i < ConstantValues.size(); ++i) {
        TComplexData *cell = constantCell(f.ReferredFunction(used[i]));
        if (cell && *cell != ConstantValues[i]) {
            *cell = ConstantValues[i];
            changed = true;
        }
    }
    for (std::size_t c = 0; c < TableIndices.size() && c < TableValues.size(); ++c)
        for (std::size_t k = 0; k < TableIndices[c].size() && k < TableValues[c].size(); ++k) {
            const int index = TableIndices[c][k];
            // Skips elements without a token (-1) and indices beyond the function's present token
            // list.
            if (index < 0 || index >= f.TokenCount || std::size_t(index) >= f.TokenPointers.size())
                continue;
            // Compared through const access first, so that an equal value does not cause a
            // needless compilation.
            const TComplexData *current = std::as_const(f).TokenPointers[std::size_t(index)].AsValue();
            if (!current || *current == TableValues[c][k])
                continue;
            // Written through the token list, so that the function is compiled again.
            if (TComplexData *cell = f.TokenPointers[std::size_t(index)].AsValue()) {
                *cell = TableValues[c][k];
                changed = true;
            }
        }
    if (changed) {
        // Lets Timer1Timer notice a change that arrives while it is drawing.
        ++changeSerial_;
        PendingRedraw = true;
        // A redraw running now draws the old values: it is asked to give way.
        Graph->ConstantOwnerDrawing();
    }
}

// Draws at most one pending change per tick. A redraw may process events, and so let this timer
// fire again; redrawing_ makes such a nested tick return.
void TFModifyMultiConstanteBox::Timer1Timer()
{
    if (!PendingRedraw || !Graph || redrawing_)
        return;
    TGraphFunctionList &list = Graph->ConstantOwnerFunctions();
    // The function may have gone since the change was made; the request is dropped, as there is
    // nothing left to draw.
    if (FunctionIndex < 0 || FunctionIndex >= list.FunctionCount() || !list.Functions[std::size_t(FunctionIndex)]) {
        PendingRedraw = false;
        return;
    }
    // Another redraw runs (this tick came through its message pump): it is asked to restart
    // where it can, and the change is drawn on a later tick.
    if (Graph->ConstantOwnerDrawing())
        return;
    if (busyState().DocumentLoading)
        return; // nothing would be drawn: later
    // If the serial is 4 here and a step during the drawing makes it 5, the picture is already out
    // of date and PendingRedraw stays set.
    const int serial = changeSerial_;
    redrawing_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Graph->ConstantOwnerRedraw(FunctionIndex);
    QApplication::restoreOverrideCursor();
    redrawing_ = false;
    // A change made while drawing keeps the redraw pending for the next tick.
    if (changeSerial_ == serial)
        PendingRedraw = false;
}

// Takes in the text of every row, including one still being typed, then closes. The pending redraw
// is cleared because the final values leave through CopyBack, not through the form's own drawing.
void TFModifyMultiConstanteBox::ButtonOkClick()
{
    OkRunning = true;
    PendingRedraw = false;
    for (std::size_t i = 0; i < Rows.size(); ++i)
        EditExit(int(i));
    OkRunning = false;
    SetModalResult(mrOk);
}

// Restores nothing itself: steps already taken remain in the arrays and in the function's tokens.
void TFModifyMultiConstanteBox::ButtonCancelClick() { SetModalResult(mrCancel); }

// Answers the busy filter through OwnsHandle. The form itself and the enabled edits and step
// buttons count as its own; the OK and Cancel buttons, the scroll bar and disabled rows do not.
bool TFModifyMultiConstanteBox::OwnsWidget(const QObject *target) const
{
    if (!target)
        return false;
    if (target == this)
        return true;
    for (const TRow &r : Rows) {
        if (r.Edit->isEnabled() && target == r.Edit)
            return true;
        if (r.UpDown->isEnabled() && inside(target, r.UpDown))
            return true;
    }
    return false;
}

// Handles the key presses of the row edits, on which addRow installed it. Returning true swallows
// a key, returning false lets the edit have it; other events go to the base class.
bool TFModifyMultiConstanteBox::eventFilter(QObject *watched, QEvent *event)
{
    const int row = event->type() == QEvent::KeyPress ? RowOfWidget(watched) : -1;
    if (row >= 0) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (!Ready)
            return true;
        const int key = k->key();
        // Swallowed after use, since Return would otherwise travel on to the dialog and could
        // press its default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditExit(row);
            ApplyValuesToFunction();
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(row, key == Qt::Key_Up);
            return true;
        }
        QLineEdit *edit = Rows[std::size_t(row)].Edit;
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Backspace) {
            TEditKeyState state;
            state.CaretPosition = edit->cursorPosition();
            state.TextLength = int(edit->text().size());
            // FilterEditKey decides from the caret position and text length; a result of 0
            // swallows the key.
            return FilterEditKey(state, key) == 0;
        }
        const QString text = k->text();
        // Keys without printable text, such as Tab or Ctrl+C, pass through. Pasted text is
        // therefore not filtered here, and EditExit decides whether it can be read.
        if (text.isEmpty() || text[0] < QLatin1Char(' ') || text[0] == QChar(0x7F))
            return false;
        const QChar c = text[0];
        const QString unit = unitString();
        // Lets through the characters a number may contain, plus the first character of the
        // imaginary unit. The order is not checked, so \"+-\" can be typed and is left to the
        // parser.
        const bool accepted = c.isDigit() || QStringLiteral(",.Ee+-").contains(c) || (!unit.isEmpty() && c == unit[0]);
        return !accepted;
    }
    return TModalForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the component

TModifyMultiConstanteDialog::~TModifyMultiConstanteDialog()
{
    // Without this the busy filter could follow a pointer to a destroyed dialog.
    if (runningDialog() == this)
        runningDialog() = nullptr;
}

// Runs the form through the common modal steps and returns their result. Form and runningDialog
// are set in CopyIn, so that the busy filter recognises the form's widgets while it is up.
bool TModifyMultiConstanteDialog::execute()
{
    TExecuteSteps<TFModifyMultiConstanteBox> steps;
    steps.MakeForm = [this] { return std::make_unique<TFModifyMultiConstanteBox>(Owner); };
    steps.CopyIn = [this](TFModifyMultiConstanteBox &f) {
        if (!QApplication::windowIcon().isNull())
            f.setWindowIcon(QApplication::windowIcon());
        f.ConstantNames = ConstantNames;
        f.ConstantValues = ConstantValues;
        f.TableNames = TableNames;
        f.TableValues = TableValues;
        f.TableIndices = TableIndices;
        f.DialogLeft = Position.x();
        f.DialogTop = Position.y();
        f.FunctionIndex = FunctionIndex;
        Form = &f;
        Shown = true;
        runningDialog() = this;
    };
    // Names and token indices are not copied back, as the form does not edit them, and increments
    // last only as long as the form.
    steps.CopyBack = [this](TFModifyMultiConstanteBox &f, int) {
        ConstantValues = f.ConstantValues;
        TableValues = f.TableValues;
    };
    steps.AlwaysCopyBack = true;
    // Its destructor clears the marks on every way out of execute, exceptions included. The form
    // does not outlive the call, so Form must not stay set.
    struct Unmark {
        TModifyMultiConstanteDialog &d;
        ~Unmark()
        {
            d.Shown = false;
            d.Form = nullptr;
            if (runningDialog() == &d)
                runningDialog() = nullptr;
        }
    } unmark{*this};
    return ExecuteModalForm(steps);
}

bool TModifyMultiConstanteDialog::OwnsHandle(const QObject *target) const
{
    return Shown && Form && Form->OwnsWidget(target);
}

// False when no dialog is running, so callers need not check first.
bool MultiConstantDialogOwns(const QObject *target)
{
    const TModifyMultiConstanteDialog *d = runningDialog();
    return d && d->OwnsHandle(target);
}

// ---------------------------------------------------------------- installation

namespace {

// The table viewer, as the 2D window drives it.
class TTableViewer2D : public ITableViewerDialog {
public:
    explicit TTableViewer2D(QWidget *owner) : owner_(owner) {}
    // Hands the table to the full viewer and takes the result only if it was accepted and a table
    // exists; otherwise DynVarTab is not assigned. The copy is made before d, a local, is
    // destroyed.
    bool execute() override
    {
        TVisuTableDialog d(owner_);
        d.OpenedOver = OpenedOver;
        d.SetDynVarTab(&DynVarTab);
        d.DynVarTabName = DynVarTabName;
        if (!d.execute() || !d.DynVarTab)
            return false;
        DynVarTab = *d.DynVarTab;
        return true;
    }

private:
    QWidget *owner_;
};

} // namespace

// Registers how the two dialogs are made, so that code using the interfaces needs no knowledge of
// these classes. Each request creates a new dialog, which belongs to the caller.
void InstallTableDialogs()
{
    SetMultiConstantDialogFactory([](QWidget *owner) -> std::unique_ptr<IModifyMultiConstanteDialog> {
        return std::make_unique<TModifyMultiConstanteDialog>(owner);
    });
    SetTableViewerDialogFactory([](QWidget *owner) -> std::unique_ptr<ITableViewerDialog> {
        return std::make_unique<TTableViewer2D>(owner);
    });
}

} // namespace jorvane
