/*
 * Builds and edits nested tables of numbers through two modal forms. TFTableTypeChoice makes a
 * regular table of one to four dimensions from sizes and one value; TFVisuTable shows a table as a
 * tree and edits, adds, deletes or swaps its elements. Each form works on its own copy, which its
 * dialog class copies in and back. In the viewer a node holds no pointer to its element:
 * ElementOfNode reads the index path from the label, so labels and table must stay in step, and
 * adding, deleting and emptying first close an open in-place edit.
 */
#include "catalogue/tableeditor.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "common/program/dialogs.h"
#include "platform/eventhook.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "values/tablesizeguard.h"

namespace jorvane {

namespace {

// Read afresh at each call, so a change of the unit in the evaluation state shows in the next
// label or parsed text.
QString unitString() { return evalState().ComplexNumberString; }

// The characters a number may be typed with; the first character of the unit too.
bool isNumberCharacter(QChar c)
{
    // This filters single keystrokes and does not check a whole number: "1e+,5" passes here and is
    // judged when the text is parsed. The unit is tested for emptiness before its first character
    // is read.
    const QString unit = unitString();
    return c.isDigit() || QStringLiteral(",.Ee+-").contains(c) || (!unit.isEmpty() && c == unit[0]);
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Whether a key event types a character (and which).
bool typedCharacter(const QKeyEvent *k, QChar &c)
{
    // Arrow keys give no text, and Backspace, Delete or Ctrl combinations give control characters;
    // none counts as typed, so the key filters let them through to the edit.
    const QString t = k->text();
    if (t.isEmpty() || t[0] < QLatin1Char(' ') || t[0] == QChar(0x7F))
        return false;
    c = t[0];
    return true;
}

// The label prefix of child I of a node whose prefix is Prefix (Top: the node is the root).
QString childPrefix(const QString &prefix, bool top, int i)
{
    // With the prefix "T" the root's child 2 becomes "T[2]", and that node's child 0 becomes
    // "T[2,0]": below the first level the closing bracket is taken off and the new index joins the
    // same pair.
    if (top)
        return prefix + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
    QString p = prefix;
    p.chop(1);
    return p + QLatin1Char(',') + QString::number(i) + QLatin1Char(']');
}

// The form of a leaf's label, for example "T[2,0]=5". labelPrefix and valueText take it apart
// again at the first "=", and ParseIndexPath reads the brackets.
QString leafLabel(const QString &prefix, const TComplexData &v)
{
    return prefix + QLatin1Char('=') + VariantToDisplayText(v, unitString());
}

// The text after "=" of a label (empty without "=").
QString valueText(const QString &label)
{
    const int eq = int(label.indexOf(QLatin1Char('=')));
    return eq < 0 ? QString() : label.mid(eq + 1);
}

// The part before the first "=", or the whole label of an inner node, which has no "=". It carries
// the element's path and must survive each rewrite of the value.
QString labelPrefix(const QString &label)
{
    const int eq = int(label.indexOf(QLatin1Char('=')));
    return eq < 0 ? label : label.left(eq);
}

// Strictly above: a node is not its own ancestor, and a null b has none. TreeView1DragOver relies
// on this to keep an element from being swapped with one it contains.
bool isAncestor(const QTreeWidgetItem *a, const QTreeWidgetItem *b)
{
    for (const QTreeWidgetItem *p = b ? b->parent() : nullptr; p; p = p->parent())
        if (p == a)
            return true;
    return false;
}

// A node picture: a 3 x 3 grid for an element with sub-elements, one cell for a leaf; the
// selected ones on a highlighted ground.
QImage nodePicture(bool inner, bool selected)
{
    // The ground stays transparent for a plain node, so the tree's background shows through around
    // the picture.
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor ink = selected ? QColor(0, 0, 128) : QColor(64, 64, 64);
    if (selected)
        p.fillRect(0, 0, 16, 16, QColor(255, 214, 64));
    if (inner) {
        p.fillRect(1, 2, 14, 12, selected ? QColor(200, 225, 255) : QColor(255, 255, 255));
        p.setPen(ink);
        p.drawRect(1, 2, 13, 11);
        // The integer divisions put the inner lines at x = 5 and 9 and at y = 5 and 9; the heading
        // row is filled afterwards and covers part of them.
        for (int k = 1; k < 3; ++k) {
            p.drawLine(1 + 13 * k / 3, 2, 1 + 13 * k / 3, 13);
            p.drawLine(1, 2 + 11 * k / 3, 14, 2 + 11 * k / 3);
        }
        p.fillRect(2, 3, 12, 3, selected ? QColor(64, 112, 224) : QColor(160, 176, 208)); // the heading row
    } else {
        p.fillRect(3, 4, 10, 8, selected ? QColor(200, 225, 255) : QColor(255, 255, 255));
        p.setPen(ink);
        p.drawRect(3, 4, 9, 7);
        p.fillRect(6, 7, 4, 2, selected ? QColor(192, 0, 0) : QColor(0, 96, 0)); // the value
    }
    return img;
}

// The node picture icon: its plain picture, and the highlighted one while the node is selected.
const QIcon &nodeIcon(bool inner)
{
    // Made at the first call and then shared by all nodes. Index 0 is the leaf and 1 the inner
    // node, whereas the picture list has inner, leaf, inner selected, leaf selected; hence the
    // pairs 1 and 3, then 0 and 2.
    static const QIcon icons[2] = {
        [] {
            QIcon i;
            i.addPixmap(QPixmap::fromImage(TBImageListVisuTable()[1]), QIcon::Normal);
            i.addPixmap(QPixmap::fromImage(TBImageListVisuTable()[3]), QIcon::Selected);
            return i;
        }(),
        [] {
            QIcon i;
            i.addPixmap(QPixmap::fromImage(TBImageListVisuTable()[0]), QIcon::Normal);
            i.addPixmap(QPixmap::fromImage(TBImageListVisuTable()[2]), QIcon::Selected);
            return i;
        }()};
    return icons[inner ? 1 : 0];
}

// A tree node whose picture follows what it stands for: the root and the nodes with
// sub-elements show the inner picture, the others the leaf picture, whatever was added,
// deleted or swapped since.
class TVisuTableNode : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The picture is decided each time the view asks for it, so no code has to update icons when
    // children come or go. An empty root still shows the inner picture because it has no parent.
    QVariant data(int column, int role) const override
    {
        if (role == Qt::DecorationRole && column == 0)
            return nodeIcon(!parent() || childCount() > 0);
        return QTreeWidgetItem::data(column, role);
    }
};

// One cell of a shape picture, at (x, y), w x h, with a border.
void shapeCell(QPainter &p, QPointF at, double w, double h, const QColor &fill)
{
    p.setBrush(fill);
    p.drawRect(QRectF(at.x(), at.y(), w, h));
}

// The front face grid and the two visible side faces of a cube of n x n x n cells, its
// front top-left corner at o, cells of c pixels, depth shown by a shift of (d, -d) per cell.
void drawCube(QPainter &p, QPointF o, int n, double c, double d, const QColor &front, const QColor &top,
              const QColor &side)
{
    // Each cell is a parallelogram drawn from its back left corner. With c = 12 and d = 6, the
    // first front cell has the corners (6, -6), (18, -6), (12, 0) and (0, 0) relative to o, so its
    // lower edge lies on the front face.
    for (int k = n - 1; k >= 0; --k) // the top face, from the back
        for (int i = 0; i < n; ++i) {
            const QPointF a = o + QPointF(i * c + (k + 1) * d, -(k + 1) * d);
            const QPointF poly[4] = {a, a + QPointF(c, 0), a + QPointF(c - d, d), a + QPointF(-d, d)};
            p.setBrush(top);
            p.drawPolygon(poly, 4);
        }
    // The same shift seen from the side: with n = 3 the first cell runs from (36, 0) to (42, -6),
    // (42, 6) and (36, 12), its left edge on the front face's right border.
    for (int k = n - 1; k >= 0; --k) // the right face
        for (int j = 0; j < n; ++j) {
            const QPointF a = o + QPointF(n * c + k * d, j * c - k * d);
            const QPointF poly[4] = {a, a + QPointF(d, -d), a + QPointF(d, c - d), a + QPointF(0, c)};
            p.setBrush(side);
            p.drawPolygon(poly, 4);
        }
    // The front is drawn last, so its borders lie over the edges shared with the top and the side.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            shapeCell(p, o + QPointF(i * c, j * c), c, c, front);
}

} // namespace

const std::array<QImage, 4> &TBImageListVisuTable()
{
    // The order is fixed: nodeIcon picks from it by number. Painted once, at the first call.
    static const std::array<QImage, 4> pictures = {nodePicture(true, false), nodePicture(false, false),
                                                   nodePicture(true, true), nodePicture(false, true)};
    return pictures;
}

QImage TableShapePicture(int page)
{
    // The shapes are placed at half pixels, such as 8.5: with antialiasing on, a one-pixel line
    // centred there fills one pixel column instead of blurring over two.
    QImage img(88, 72, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 96), 1));
    const QColor cell(176, 208, 255), top(214, 232, 255), side(128, 168, 232);
    // A page outside the range gets the nearest picture: below 0 the row of cells, above 3 the
    // hyper cube.
    switch (std::clamp(page, 0, 3)) {
    case 0: // a row of cells
        for (int i = 0; i < 6; ++i)
            shapeCell(p, QPointF(8.5 + 12 * i, 30.5), 12, 12, cell);
        break;
    case 1: // a grid of rows and columns
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                shapeCell(p, QPointF(20.5 + 12 * i, 12.5 + 12 * j), 12, 12, cell);
        break;
    case 2: // a cube of cells
        drawCube(p, QPointF(18.5, 26.5), 3, 12, 6, cell, top, side);
        break;
    default: { // two cubes joined at their corners: a cube of cubes
        // Drawn from back to front: the rear cube, the dashed links between the two front faces,
        // then the near cube over them. The corner offsets of 20 are two cells of 10 pixels.
        drawCube(p, QPointF(40.5, 14.5), 2, 10, 5, cell, top, side);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 96), 1, Qt::DashLine));
        for (const QPointF c : {QPointF(0, 0), QPointF(20, 0), QPointF(0, 20), QPointF(20, 20)})
            p.drawLine(QPointF(8.5, 38.5) + c, QPointF(40.5, 14.5) + c);
        // The solid pen is put back, otherwise the near cube would be drawn with the dashes of the
        // links.
        p.setPen(QPen(QColor(0, 0, 96), 1));
        drawCube(p, QPointF(8.5, 38.5), 2, 10, 5, cell, top, side);
        break;
    }
    }
    return img;
}

namespace {

// Opens a node and the inner nodes below it. Leaves are skipped, since opening them shows nothing.
// The nodes must already be in the tree, which keeps the open state.
void expandSubtree(QTreeWidgetItem *node)
{
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->childCount() > 0)
            expandSubtree(node->child(i));
}

} // namespace

// ================================================================ new table of a standard type

std::vector<int> TFTableTypeChoice::InitialSizes(int page)
{
    // The length of the list is the number of dimensions of the page, and the constructor makes
    // one size box for each entry. The totals are small: 16, 16, 27 and 16 elements.
    switch (page) {
    case 0: return {16};
    case 1: return {4, 4};
    case 2: return {3, 3, 3};
    default: return {2, 2, 2, 2};
    }
}

int64_t TFTableTypeChoice::ElementCount(const std::vector<int> &sizes)
{
    // A 4 x 4 table gives 16, and a zero or negative size gives 0. The loop stops once the limit
    // is passed, so a result above it may be the product of the first sizes only.
    int64_t n = 1;
    for (int s : sizes) {
        n *= std::max(s, 0);
        if (n > MaxTableElements)
            return n; // at most 50000 * 2^31: no overflow
    }
    return n;
}

// Returns true when the table must not be built. Up to 10000 elements it says nothing; from 10001
// up to the maximum it asks, and anything but yes counts as a refusal; above the maximum it only
// warns and refuses.
bool TFTableTypeChoice::IsBigTable(int64_t n)
{
    if (n <= 10000)
        return false;
    if (n <= MaxTableElements) {
        const QString text
            = QStringLiteral("Vous êtes sur le point de créer un tableau de grande taille (à %1 éléments)!\r\n"
                             "Ce tableau va consommer des ressources importantes.\r\n"
                             "En outre, les résultats relatifs à ce tableau ne seront que partiellement affichés.\r\r"
                             "Êtes-vous sûr de vouloir continuer?")
                  .arg(n);
        return dialogs().MessageDlgDSA(5, text, ApplicationTitle(), TMsgDlgType::mtConfirmation, mbYes | mbNo)
               != mrYes;
    }
    const QString text
        = QStringLiteral("Vous êtes sur le point de créer un tableau de trop grande taille (à %1 éléments, "
                         "maximum=%2)!\r\nCe tableau consommerait des ressources trop importantes (~%3 Mo).\r\r"
                         "Abandon!")
              .arg(n)
              .arg(MaxTableElements)
              .arg(TableMegabytes(n));
    dialogs().MessageDlgDSA(6, text, ApplicationTitle(), TMsgDlgType::mtWarning, mbOK);
    return true;
}

// Builds four pages from the same loop, one for each number of dimensions. The arrays of boxes,
// edits and pages are indexed by the page number, which is also what the handlers receive.
TFTableTypeChoice::TFTableTypeChoice(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FTableTypeChoice"));
    setWindowTitle(QStringLiteral("Nouveau tableau (type standard)"));
    auto *layout = new QHBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    static const char *const sheetNames[] = {"TabSheet1Dim", "TabSheet2Dim", "TabSheet3Dim", "TabSheet4Dim"};
    const QString captions[] = {QStringLiteral("Vecteur"), QStringLiteral("Matrice"),
                                QStringLiteral("Tableau cubique"), QStringLiteral("Hyper cube")};
    const QList<QStringList> sizeLabels = {
        {QStringLiteral("Nombre d'éléments:")},
        {QStringLiteral("Nombre de lignes:"), QStringLiteral("Nombre de colonnes:")},
        {QStringLiteral("Hauteur:"), QStringLiteral("Largeur:"), QStringLiteral("Profondeur:")},
        {QStringLiteral("Long. dim 1:"), QStringLiteral("Long. dim 2:"), QStringLiteral("Long. dim 3:"),
         QStringLiteral("Long. dim 4:")}};
    const int choices[] = {256, 64, 16, 8};
    for (int page = 0; page < 4; ++page) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QString::fromLatin1(sheetNames[page]));
        TabSheets[std::size_t(page)] = sheet;
        auto *grid = new QGridLayout(sheet);
        const std::vector<int> initial = InitialSizes(page);
        for (int b = 0; b < int(initial.size()); ++b) {
            grid->addWidget(new QLabel(sizeLabels[page][b], sheet), b, 0);
            auto *box = new QComboBox(sheet);
            box->setObjectName(QStringLiteral("ComboBox%1DimNB%2").arg(page + 1).arg(b + 1));
            box->setEditable(true);
            // A typed size is not added to the drop-down list. The list is only a help: a vector
            // may be typed as 5000 although its list ends at 256.
            box->setInsertPolicy(QComboBox::NoInsert);
            for (int k = 1; k <= choices[page]; ++k)
                box->addItem(QString::number(k));
            box->setCurrentText(QString::number(initial[std::size_t(b)]));
            // The last accepted size of the box, to which ComboBoxExit returns when the text is no
            // usable number. It must be set together with the text.
            box->setProperty("lastSize", QString::number(initial[std::size_t(b)]));
            // The filter sits on the box's inner line edit, because that is the widget that
            // receives the keystrokes.
            box->lineEdit()->installEventFilter(this);
            connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { ComboBoxExit(box); });
            connect(box, &QComboBox::textActivated, this, [this, box] { ComboBoxExit(box); });
            grid->addWidget(box, b, 1);
            SizeBoxes[std::size_t(page)].push_back(box);
        }
        // The value row follows the size rows, so its place depends on the page: row 1 for a
        // vector, row 4 for the hyper cube.
        const int row = int(initial.size());
        grid->addWidget(new QLabel(QStringLiteral("Valeur de chaque élément:"), sheet), row, 0);
        auto *edit = new QLineEdit(QStringLiteral("0"), sheet);
        edit->setObjectName(QStringLiteral("Edit%1Dim").arg(page + 1));
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::editingFinished, this, [this, page] { EditDimExit(page); });
        grid->addWidget(edit, row, 1);
        grid->setRowStretch(row + 1, 1);
        auto *shape = new QLabel(sheet);
        shape->setObjectName(QStringLiteral("ImageShape%1Dim").arg(page + 1));
        shape->setPixmap(QPixmap::fromImage(TableShapePicture(page)));
        shape->setAlignment(Qt::AlignCenter);
        grid->addWidget(shape, 0, 2, row + 1, 1);
        ShapeImages[std::size_t(page)] = shape;
        ValueEdits[std::size_t(page)] = edit;
        PageControl1->addTab(sheet, captions[page]);
    }
    // The matrix page is shown first.
    PageControl1->setCurrentIndex(1);
    auto *buttons = new QVBoxLayout;
    CreateOkCancelButtons(this, ButtonOk, ButtonCancel, buttons);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(ButtonOk, &QPushButton::clicked, this, &TFTableTypeChoice::ButtonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// Takes a copy, so the form never holds a pointer to the caller's table; null drops the copy. The
// root's own Value is set separately after Assign.
void TFTableTypeChoice::SetDynVarTab(const TDynVarArray *table)
{
    if (!table) {
        DynVarTab.reset();
        return;
    }
    if (!DynVarTab)
        DynVarTab = std::make_unique<TDynVarArray>();
    DynVarTab->Assign(table);
    DynVarTab->Value = table->Value;
}

// Reads the page's value edit. An empty or unreadable text leaves the stored value as it was, and
// the edit is then rewritten from that value, so edit and value agree on return.
void TFTableTypeChoice::EditDimExit(int page)
{
    if (page < 0 || page > 3)
        return;
    QLineEdit *edit = ValueEdits[std::size_t(page)];
    bool ok = false;
    const TComplexData v = StrToNumberVariant(edit->text(), unitString(), ok);
    if (ok && !edit->text().trimmed().isEmpty())
        PageValues[std::size_t(page)] = v;
    edit->setText(VariantToDisplayText(PageValues[std::size_t(page)], unitString()));
    edit->setCursorPosition(int(edit->text().size()));
}

// Brings a size box to an acceptable text. Empty or "0" becomes "1"; "12" is kept; "abc", "-3",
// "+5" or a number too long for an int gives way to the last accepted size.
void TFTableTypeChoice::ComboBoxExit(QComboBox *box)
{
    if (!box)
        return;
    const QString text = box->currentText().trimmed();
    // The length test keeps the conversion to a 64-bit number within its range: a longer digit
    // string could fail to convert and come back as 0.
    if (text.isEmpty() || (IsAllDigits(text) && text.toLongLong() == 0 && text.size() < 10)) {
        // No size counts as one element (the lists start at 1).
        box->setCurrentText(QStringLiteral("1"));
    } else {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < 0 || !IsAllDigits(text)) {
            // Returns before the property is written: the fallback is already the last accepted
            // size.
            box->setCurrentText(box->property("lastSize").toString());
            return;
        }
    }
    box->setProperty("lastSize", box->currentText().trimmed());
}

// Runs ComboBoxExit on each box first, because a text may still be unchecked when OK is pressed;
// after that the conversion to int works on digits alone. The sizes come in the order of the
// dimensions.
std::vector<int> TFTableTypeChoice::PageSizes(int page)
{
    std::vector<int> sizes;
    for (QComboBox *box : SizeBoxes[std::size_t(page)]) {
        ComboBoxExit(box);
        sizes.push_back(box->currentText().trimmed().toInt());
    }
    return sizes;
}

// Used after a refused size. The stored fallback is reset with the text, otherwise the next bad
// input would bring the refused size back.
void TFTableTypeChoice::ResetSizes(int page)
{
    const std::vector<int> initial = InitialSizes(page);
    for (std::size_t b = 0; b < initial.size(); ++b) {
        SizeBoxes[std::size_t(page)][b]->setCurrentText(QString::number(initial[b]));
        SizeBoxes[std::size_t(page)][b]->setProperty("lastSize", QString::number(initial[b]));
    }
}

void TFTableTypeChoice::ButtonOkClick()
{
    const int page = std::clamp(PageControl1->currentIndex(), 0, 3);
    // The value is read again here, so the table does not depend on the edit having lost the focus
    // before the click.
    EditDimExit(page);
    const std::vector<int> sizes = PageSizes(page);
    // On a refusal the form stays open with the page's starting sizes, and no table has been
    // allocated yet.
    if (IsBigTable(ElementCount(sizes))) {
        ResetSizes(page);
        return;
    }
    auto table = std::make_unique<TDynVarArray>();
    // Built from the innermost level out: each level is copies of the one inside it.
    TDynVarArray level(PageValues[std::size_t(page)]);
    // For sizes 2 and 3, the first turn makes a row of three values, the second an array of two
    // copies of that row. Going outwards, each turn needs only the level finished just before.
    for (int d = int(sizes.size()) - 1; d >= 0; --d) {
        TDynVarArray outer;
        outer.SetCount(sizes[std::size_t(d)]);
        // The innermost level holds the plain values; the outer ones are filled with copies of the
        // level already built.
        if (d == int(sizes.size()) - 1)
            outer.SetAllTo(PageValues[std::size_t(page)]);
        else
            outer.FillLevel(&level, 1);
        level = std::move(outer);
    }
    *table = std::move(level);
    // The root stands for the table as a whole and carries no value of its own, so it is set to
    // zero.
    table->Value = ComplexZero;
    DynVarTab = std::move(table);
    SetModalResult(mrOk);
}

// Returning true swallows the key. The value edits take number characters and the size boxes
// digits; keys that type nothing pass on to the widget.
bool TFTableTypeChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        for (int page = 0; page < 4; ++page) {
            if (watched == ValueEdits[std::size_t(page)]) {
                // Enter confirms the field and is swallowed, so it does not also press the
                // dialog's default button.
                if (isEnter(k->key())) {
                    EditDimExit(page);
                    return true;
                }
                QChar c;
                return typedCharacter(k, c) && !isNumberCharacter(c);
            }
            for (QComboBox *box : SizeBoxes[std::size_t(page)])
                if (watched == box->lineEdit()) {
                    if (isEnter(k->key())) {
                        ComboBoxExit(box);
                        return true;
                    }
                    QChar c;
                    return typedCharacter(k, c) && !c.isDigit();
                }
        }
    }
    return TModalForm::eventFilter(watched, event);
}

namespace {

// The dialogs' own copy of a table (none for none).
void CopyTableInto(std::unique_ptr<TDynVarArray> &copy, const TDynVarArray *table)
{
    // Null in gives null out. An existing copy is reused and overwritten, otherwise a new one is
    // made; the caller keeps its own table in both cases.
    if (!table) {
        copy.reset();
        return;
    }
    if (!copy)
        copy = std::make_unique<TDynVarArray>();
    copy->Assign(table);
    copy->Value = table->Value;
}

} // namespace

void TTableTypeChoiceDialog::SetDynVarTab(const TDynVarArray *table)
{
    CopyTableInto(DynVarTab, table);
}

// Gives the form a copy of the table and takes a copy back, so this object's table stays valid
// after the form is gone. The lambdas capture this and are used within the call.
bool TTableTypeChoiceDialog::execute()
{
    TExecuteSteps<TFTableTypeChoice> steps;
    steps.MakeForm = [this] { return std::make_unique<TFTableTypeChoice>(Owner); };
    steps.CopyIn = [this](TFTableTypeChoice &f) {
        f.SetDynVarTab(DynVarTab.get());
    };
    steps.CopyBack = [this](TFTableTypeChoice &f, int) { SetDynVarTab(f.DynVarTab.get()); };
    return ExecuteModalForm(steps);
}

// ================================================================ the viewer

void TVisuTableTree::CloseOpenEditor()
{
    // The open editor is the shown line edit on the viewport (closed ones wait, hidden, to be
    // deleted).
    for (QLineEdit *e : viewport()->findChildren<QLineEdit *>())
        if (!e->isHidden())
            closeEditor(e, QAbstractItemDelegate::NoHint);
}

// Reads the indexes between the first "[" and the next "]": "T[2,0]=5" gives {2, 0}, and the value
// after the bracket is ignored. A label without "[" gives an empty path; without "]" the rest of
// the label is read.
std::vector<int> TFVisuTable::ParseIndexPath(const QString &label)
{
    std::vector<int> path;
    const int open = int(label.indexOf(QLatin1Char('[')));
    if (open < 0)
        return path;
    int close = int(label.indexOf(QLatin1Char(']'), open));
    if (close < 0)
        close = int(label.size());
    int value = 0;
    bool inNumber = false;
    for (int i = open + 1; i < close; ++i) {
        const QChar c = label[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // Checked before the next digit is added, so the largest product is 100000000 * 10 +
            // 9, which still fits an int.
            if (value > 100000000) // no table is this long: the label is no path
                return {};
            value = value * 10 + (c.unicode() - '0');
            inNumber = true;
        } else if (inNumber) {
            // A character that is no digit ends the number in progress, so the comma needs no case
            // of its own, and several separators in a row add no empty index.
            path.push_back(value);
            value = 0;
            inNumber = false;
        }
    }
    // The last index has no separator after it inside the brackets, so it is added here.
    if (inNumber)
        path.push_back(value);
    return path;
}

// A table named "?" has labels such as "[0]" instead of "?[0]"; its root node and its caption
// still show the "?".
QString TFVisuTable::NamePrefix() const
{
    return TableName == QStringLiteral("?") ? QString() : TableName;
}

// Builds the window with an empty, hidden tree. The table and its name come later, through
// SetDynVarTab and SetDynVarTabName, and the nodes are made at the first show.
TFVisuTable::TFVisuTable(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FVisuTable"));
    setWindowTitle(QStringLiteral("Visualisation/modification d'un tableau"));
    setMinimumSize(200, 340);
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TreeView1 = new TVisuTableTree(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setUniformRowHeights(true);
    TreeView1->setIconSize(QSize(16, 16));
    // A value's label is shown whole: its column as wide as the widest label (Qt measures the
    // rows in view and a thousand around them), with a scroll bar when that is wider than the tree.
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TreeView1->setToolTip(QStringLiteral("sélectionner un élément pour pouvoir le modifier"));
    TreeView1->hide();
    // Mouse events of a tree arrive at its viewport and keys at the tree itself, so eventFilter
    // has to be installed on both.
    TreeView1->viewport()->installEventFilter(this);
    TreeView1->installEventFilter(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The edit opens only with a selection it can act on; TreeView1Change decides.
    Edit1->setEnabled(false);
    Edit1->installEventFilter(this);
    left->addWidget(Label1);
    left->addWidget(TreeView1, 1);
    left->addWidget(Edit1);
    layout->addLayout(left, 1);

    const auto action = [this](const char *name, const QString &caption, void (TFVisuTable::*slot)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The commands on elements exist twice, once for the right-click menu and once, with the
    // suffix 2, for the buttons. Each pair shares its handler, and UpdateTBItemStatus sets both
    // members alike.
    TBItemModifier = action("TBItemModifier", QStringLiteral("modifier"), &TFVisuTable::TBItemModifierClick);
    TBItemNouveau = new QAction(QStringLiteral("nouvel élément"), this);
    TBItemNouveau->setObjectName(QStringLiteral("TBItemNouveau"));
    TBItemNouveauSub = new QAction(QStringLiteral("nouveau sous-élément"), this);
    TBItemNouveauSub->setObjectName(QStringLiteral("TBItemNouveauSub"));
    TBItemSuppr = action("TBItemSuppr", QStringLiteral("supprimer"), &TFVisuTable::TBItemSupprClick);
    TBItemAllSelect = action("TBItemAllSelect", QStringLiteral("tout sélectionner"), &TFVisuTable::TBItemAllSelectClick);
    TBItemModifier2 = action("TBItemModifier2", QStringLiteral("modifier"), &TFVisuTable::TBItemModifierClick);
    TBItemNouveau2 = new QAction(QStringLiteral("nouveau"), this);
    TBItemNouveau2->setObjectName(QStringLiteral("TBItemNouveau2"));
    TBItemNouveauSub2 = new QAction(QStringLiteral("sous-élément"), this);
    TBItemNouveauSub2->setObjectName(QStringLiteral("TBItemNouveauSub2"));
    TBItemSuppr2 = action("TBItemSuppr2", QStringLiteral("supprimer"), &TFVisuTable::TBItemSupprClick);
    TBItemAllSelect2 = action("TBItemAllSelect2", QStringLiteral("tout sélectionner"), &TFVisuTable::TBItemAllSelectClick);
    for (QAction *a : {TBItemNouveau, TBItemNouveau2})
        connect(a, &QAction::triggered, this, [this] { TBItemNouveauClick(false); });
    for (QAction *a : {TBItemNouveauSub, TBItemNouveauSub2})
        connect(a, &QAction::triggered, this, [this] { TBItemNouveauClick(true); });
    TBItemTableTypeChoice = action("TBItemTableTypeChoice", QStringLiteral("Nouveau..."),
                                   &TFVisuTable::TBItemTableTypeChoiceClick);
    TBItemViderTableau = action("TBItemViderTableau", QStringLiteral("Vider"), &TFVisuTable::TBItemViderTableauClick);
    TBItemExpand = action("TBItemExpand", QStringLiteral("Tout développer"), &TFVisuTable::TBItemExpandClick);

    TBSubmenuItemPopup = new QMenu(this);
    TBSubmenuItemPopup->setObjectName(QStringLiteral("TBSubmenuItemPopup"));
    TBSubmenuItemPopup->addActions({TBItemModifier, TBItemNouveau, TBItemNouveauSub, TBItemSuppr, TBItemAllSelect});

    auto *right = new QVBoxLayout;
    const auto panel = [this, right](const QString &title, std::initializer_list<QAction *> items) {
        auto *box = new QGroupBox(title, this);
        auto *v = new QVBoxLayout(box);
        for (QAction *a : items) {
            auto *b = new QToolButton(box);
            // The button takes its text and its enabled state from the action, so the code only
            // ever changes the actions.
            b->setDefaultAction(a);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            v->addWidget(b);
        }
        right->addWidget(box);
    };
    panel(QStringLiteral("élément(s)"), {TBItemModifier2, TBItemNouveau2, TBItemNouveauSub2, TBItemSuppr2, TBItemAllSelect2});
    panel(QStringLiteral("tableau"), {TBItemTableTypeChoice, TBItemViderTableau, TBItemExpand});
    right->addStretch(1);
    CreateOkCancelButtons(this, ButtonOk, ButtonCancel, right);
    layout->addLayout(right);
    connect(ButtonOk, &QPushButton::clicked, this, &TFVisuTable::ButtonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, &TFVisuTable::TreeView1Change);
    // Any collapsed node makes "Tout développer" useful again, so the flag is set and the commands
    // are re-evaluated.
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *) {
        NotAllExpanded = true;
        UpdateTBItemStatus();
    });
    // A node opened by the user becomes the selection. While code opens nodes, expanding_ is set,
    // so the selection does not jump from branch to branch.
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        if (Active && !expanding_)
            selectOnly(node);
    });
    // A commit writes the typed text into the node and so arrives as itemChanged. It is only
    // recorded here; closeEditor, which follows, decides what to do with it.
    connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node, int) {
        if (Editing && node == EditedNode) {
            editCommitted_ = true;
            editedText_ = node->text(0);
        }
    });
    // Comes at the end of each edit, confirmed or not: a recorded text means it was confirmed,
    // none means it was given up. With Editing false the closing was caused by CloseInPlaceEdit,
    // which has already cleaned up.
    connect(TreeView1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        if (!Editing)
            return;
        if (editCommitted_)
            TreeView1Edited(EditedNode, editedText_);
        else
            TreeView1CancelEdit();
    });
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        if (Active)
            Edit1Exit();
    });
    resize(420, 420);
}

// Its edit loses the focus and its tree its items as the widgets go: none of it reaches the
// window's handlers.
TFVisuTable::~TFVisuTable() { EndLinksToWindow(this); }

// The window edits this copy, so leaving with Cancel does not touch the caller's table.
void TFVisuTable::SetDynVarTab(const TDynVarArray *table)
{
    if (!table) {
        EditedTable.reset();
        return;
    }
    if (!EditedTable)
        EditedTable = std::make_unique<TDynVarArray>();
    EditedTable->Assign(table);
    EditedTable->Value = table->Value;
}

// The name is also the start of the labels, so it should be set before the tree is built; only the
// caption is refreshed here.
void TFVisuTable::SetDynVarTabName(const QString &name)
{
    TableName = name;
    UpdateTableCaption();
}

// Counts the dimensions from the table's present depth, so it has to be called again when the
// structure is replaced.
void TFVisuTable::UpdateTableCaption()
{
    if (!EditedTable) {
        Label1->setText(QStringLiteral("Tableau \"%1\" (0 dimension)").arg(TableName));
        return;
    }
    const int depth = EditedTable->Depth();
    Label1->setText(QStringLiteral("Tableau %1 (%2 %3)")
                        .arg(TableName)
                        .arg(depth)
                        .arg(depth > 1 ? QStringLiteral("dimensions") : QStringLiteral("dimension")));
}

// The tree is built at the first show only: Active stays true afterwards, and a later show keeps
// the nodes and the edits made to them.
void TFVisuTable::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    if (!Active)
        FormActivate();
}

// Active is set after the build, so the selection signals sent during it are ignored;
// TreeView1Change then runs once to set the edit and the commands.
void TFVisuTable::FormActivate()
{
    BuildTree();
    TreeView1->show();
    TreeView1->setFocus();
    Active = true;
    TreeView1Change();
}

// Adds a node below the given one for each child, going down recursively, and returns how many
// were made. The counter of leaves may be null when no progress is to be shown.
int TFVisuTable::AddSubtree(QTreeWidgetItem *node, const TDynVarArray &element, const QString &prefix, int *leaves)
{
    // RootNode must be set before the call: this comparison decides whether the children open the
    // brackets, as "T[0]", or extend them, as "T[2,0]".
    const bool top = node == RootNode;
    int added = 0;
    const auto &children = element.Children();
    for (int i = 0; i < int(children.size()); ++i) {
        const TDynVarArray &child = *children[std::size_t(i)];
        const QString p = childPrefix(prefix, top, i);
        auto *item = new TVisuTableNode(node);
        ++added;
        // An element with children shows its path alone; one without shows its value too. The
        // presence of "=" is thus what marks a value in a label.
        if (child.Count() > 0) {
            item->setText(0, p);
            added += AddSubtree(item, child, p, leaves);
        } else {
            item->setText(0, leafLabel(p, child.Value));
            if (leaves && ++*leaves % 100 == 0)
                Label1->setText(QStringLiteral("%1 noeuds créés").arg(*leaves));
        }
    }
    return added;
}

// Throws the nodes away and makes them again from the table. Pointers to nodes kept from before
// are invalid afterwards.
void TFVisuTable::BuildTree()
{
    BusyGuard busy;
    // Read before the tree is hidden below: it is true when the tree was not on show yet, as at
    // the first build, and then the label reports the progress.
    const bool progress = TreeView1->isHidden();
    TreeView1->hide();
    TreeView1->clear();
    // The items were deleted by clear(), so the pointer is dropped at once.
    RootNode = nullptr;
    NodeCount = 0;
    LastLeafCount = 0;
    NotAllExpanded = false;
    int leaves = 0;
    if (EditedTable) {
        // The nodes are made before the tree gets them: one insertion into the view.
        auto *root = new TVisuTableNode(QStringList{TableName});
        // Set before AddSubtree, which recognises the root by this pointer.
        RootNode = root;
        NodeCount = 1 + AddSubtree(root, *EditedTable, NamePrefix(), progress ? &leaves : nullptr);
        TreeView1->addTopLevelItem(root);
        if (progress)
            Label1->setText(QStringLiteral("%1 noeuds créés").arg(leaves));
        else {
            // Without the progress counter the leaves are counted by walking the finished tree.
            // The root does not count as a leaf, even when the table is empty.
            QTreeWidgetItemIterator it(root);
            for (; *it; ++it)
                leaves += (*it)->childCount() == 0 && *it != root;
        }
        LastLeafCount = leaves;
        expanding_ = true;
        // Opening thousands of rows is slow, so above 1000 leaves only the root is opened. With a
        // depth of 1 that already shows everything, and nothing is left for "Tout développer".
        if (leaves > 1000) {
            Label1->setText(QStringLiteral("Développement des premiers noeuds..."));
            root->setExpanded(true);
            NotAllExpanded = EditedTable->Depth() > 1;
        } else {
            Label1->setText(QStringLiteral("Développement des noeuds..."));
            TreeView1->expandAll();
        }
        expanding_ = false;
        selectOnly(root);
    }
    TreeView1->show();
    UpdateTableCaption();
    UpdateTBItemStatus();
}

// Makes the node both the current and the only selected one. A null node changes nothing, so
// callers need not test RootNode.
void TFVisuTable::selectOnly(QTreeWidgetItem *node)
{
    if (!node)
        return;
    TreeView1->setCurrentItem(node, 0, QItemSelectionModel::ClearAndSelect);
}

// Recounts the nodes, the root included. The root is the only top-level item, so a walk that
// starts at it covers the whole tree.
void TFVisuTable::countNodes()
{
    NodeCount = 0;
    if (RootNode) {
        QTreeWidgetItemIterator it(RootNode);
        for (; *it; ++it)
            ++NodeCount;
    }
}

QList<QTreeWidgetItem *> TFVisuTable::SelectedNodes() const { return TreeView1->selectedItems(); }

// The root is never a leaf, not even when it has no children: its label holds the table's name and
// no value to edit.
bool TFVisuTable::IsLeafNode(const QTreeWidgetItem *node) const
{
    return node && node != RootNode && node->childCount() == 0;
}

// Finds the element by the path in the label: "T[2,0]=5" leads to child 2 and then to its child 0.
// The root is recognised by its pointer. An index the table does not have gives null.
TDynVarArray *TFVisuTable::ElementOfNode(const QTreeWidgetItem *node) const
{
    if (!node || !EditedTable)
        return nullptr;
    if (node == RootNode)
        return EditedTable.get();
    TDynVarArray *e = EditedTable.get();
    // While a node is edited in place its label is the bare value, without a path, so it would not
    // be found. For this reason commands close the edit before they use this method.
    const std::vector<int> path = ParseIndexPath(node->text(0));
    if (path.empty())
        return nullptr;
    for (int i : path) {
        e = e->GetChild(i);
        if (!e)
            return nullptr;
    }
    return e;
}

// Brings the edit line and the commands in line with the selection. One leaf puts its value in the
// edit, several nodes leave it empty but open for a common value, the root, an inner node or no
// selection disables it.
void TFVisuTable::TreeView1Change()
{
    if (!Active)
        return;
    const QList<QTreeWidgetItem *> selected = SelectedNodes();
    // While Edit1Exit writes a value to the nodes, the edit must keep its text, so only the
    // commands are updated.
    if (!Committing) {
        const auto disable = [this] {
            Edit1->setEnabled(false);
            Edit1->clear();
        };
        if (selected.size() == 1) {
            QTreeWidgetItem *n = selected.front();
            if (!IsLeafNode(n)) {
                disable();
                CurrentValue = ComplexZero;
            } else {
                Edit1->setEnabled(true);
                Edit1->setText(valueText(n->text(0)));
                // Kept as the value to show again if the user then types something unreadable.
                CurrentValue = StrToVariantValueIJ(Edit1->text());
            }
        } else if (selected.size() > 1) {
            Edit1->setEnabled(true);
            Edit1->clear();
        } else {
            disable();
        }
    }
    UpdateTBItemStatus();
}

// Derives the state of each command from the selection and the counts. It has to run after a
// change of the selection, of the number of nodes or of NotAllExpanded.
void TFVisuTable::UpdateTBItemStatus()
{
    const QList<QTreeWidgetItem *> selected = SelectedNodes();
    const int n = int(selected.size());
    const bool rootAlone = n == 1 && selected.front() == RootNode;
    const bool rootSelected = RootNode && RootNode->isSelected();
    const bool oneLeaf = n == 1 && IsLeafNode(selected.front());
    for (QAction *a : {TBItemModifier, TBItemModifier2})
        a->setEnabled(oneLeaf);
    // The root alone cannot be deleted; it is emptied by another command. A selection that has the
    // root among others is accepted, and TBItemSupprClick skips the root.
    for (QAction *a : {TBItemSuppr, TBItemSuppr2})
        a->setEnabled(n > 0 && !rootAlone);
    // A new sibling needs one node with a parent, so the root is excluded; a new child, just
    // below, may go under the root as well.
    for (QAction *a : {TBItemNouveau, TBItemNouveau2})
        a->setEnabled(n == 1 && !rootAlone);
    for (QAction *a : {TBItemNouveauSub, TBItemNouveauSub2})
        a->setEnabled(n == 1);
    TBItemTableTypeChoice->setEnabled(rootAlone);
    TBItemViderTableau->setEnabled(rootAlone);
    for (QAction *a : {TBItemAllSelect, TBItemAllSelect2})
        a->setEnabled(n < NodeCount);
    // Needs a table of more than one level, a branch that may still be closed, and the root in the
    // selection.
    TBItemExpand->setEnabled(EditedTable && EditedTable->Depth() > 1 && NotAllExpanded && rootSelected
                             && (n == 1 || NodeCount == n + 2));
}

// Applies the text of the edit to the selection. It runs on Enter and when the edit loses the
// focus, so it may run twice for the same text.
void TFVisuTable::Edit1Exit()
{
    const QString text = Edit1->text();
    bool ok = false;
    const TComplexData v = StrToNumberVariantIJ(text, ok);
    const QList<QTreeWidgetItem *> selected = SelectedNodes();
    // The edit shows a leaf's value rounded to the display's digits: left as it was shown, it
    // changes nothing, so the element keeps its exact value.
    if (!Edit1->isModified() && selected.size() == 1 && IsLeafNode(selected.front())
        && text == valueText(selected.front()->text(0)))
        return;
    // An empty text is no number here: leaving an empty edit must not set the selection to 0.
    if (ok && !text.trimmed().isEmpty() && !selected.isEmpty()) {
        // Set around the writes, so that TreeView1Change does not refill or clear the edit in
        // between.
        Committing = true;
        const QString shown = VariantToDisplayText(v, unitString());
        // One value goes to each selected leaf; inner nodes and the root in the selection are left
        // alone.
        for (QTreeWidgetItem *node : selected) {
            if (!IsLeafNode(node))
                continue;
            if (TDynVarArray *e = ElementOfNode(node)) {
                e->SetValue(v);
                node->setText(0, labelPrefix(node->text(0)) + QLatin1Char('=') + shown);
            }
        }
        // Setting the text also clears the modified flag, so with one leaf selected the focus loss
        // after an Enter takes the early return above and does not write the rounded text back.
        Edit1->setText(shown);
        Edit1->setCursorPosition(int(shown.size()));
        CurrentValue = v;
        Committing = false;
    } else if (selected.size() == 1) {
        // An unreadable text is replaced by the value last shown or set; with several nodes
        // selected there is no single value to return to, so the edit is cleared.
        if (Edit1->isEnabled())
            Edit1->setText(VariantToDisplayText(CurrentValue, unitString()));
    } else {
        Edit1->clear();
    }
}

// Starts the in-place edit of one selected leaf. The label is cut down to its value, so the user
// cannot alter the path; OldLabel keeps the whole for the end of the edit.
void TFVisuTable::TBItemModifierClick()
{
    const QList<QTreeWidgetItem *> selected = SelectedNodes();
    if (selected.size() != 1 || !IsLeafNode(selected.front()))
        return;
    QTreeWidgetItem *node = selected.front();
    OldLabel = node->text(0);
    EditedNode = node;
    editCommitted_ = false;
    node->setText(0, valueText(OldLabel));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    // Set only after the label and the flags were changed: both changes send itemChanged, which
    // would be taken for a confirmed text if Editing were already true.
    Editing = true;
    TreeView1->editItem(node, 0);
}

// Ends a confirmed edit. An unreadable, empty or unchanged text puts the old label back and leaves
// the table alone.
void TFVisuTable::TreeView1Edited(QTreeWidgetItem *node, const QString &text)
{
    // Cleared first, so that the label changes below are not recorded as another commit.
    Editing = false;
    editCommitted_ = false;
    if (!node)
        return;
    // Taken away again, so the node can be edited only after TBItemModifierClick has prepared its
    // label.
    node->setFlags(node->flags() & ~Qt::ItemIsEditable);
    bool ok = false;
    const TComplexData v = StrToNumberVariantIJ(text, ok);
    // Confirmed as it was shown (rounded to the display's digits): the element keeps its value.
    if (!ok || text.trimmed().isEmpty() || text == valueText(OldLabel)) {
        node->setText(0, OldLabel);
        return;
    }
    const QString shown = VariantToDisplayText(v, unitString());
    // The label must come before ElementOfNode: it brings back the path, which the node's text
    // lacked during the edit.
    node->setText(0, labelPrefix(OldLabel) + QLatin1Char('=') + shown);
    if (TDynVarArray *e = ElementOfNode(node))
        e->SetValue(v);
    // The edit line shows the same leaf when it alone is selected, so it has to follow the new
    // value.
    if (SelectedNodes().size() == 1 && SelectedNodes().front() == node) {
        Edit1->setText(shown);
        CurrentValue = v;
    }
}

// Puts back the whole label, path included, and leaves the table as it was.
void TFVisuTable::TreeView1CancelEdit()
{
    Editing = false;
    editCommitted_ = false;
    if (EditedNode) {
        EditedNode->setFlags(EditedNode->flags() & ~Qt::ItemIsEditable);
        EditedNode->setText(0, OldLabel);
    }
}

// Drops an edit in progress without applying its text; does nothing when there is none.
void TFVisuTable::CloseInPlaceEdit()
{
    if (!Editing)
        return;
    // Comes before the editor is closed: with Editing already false, the closeEditor handler
    // returns and does not cancel a second time.
    TreeView1CancelEdit();
    TreeView1->CloseOpenEditor();
    // Rewrites the labels from the table, whatever the closing editor left in its node, so that
    // paths can be read again.
    RelabelNodes();
}

// Appends an element with the value of the selected node, below it or beside it, and opens it for
// editing. A sibling goes to the end: with T[1] selected among three elements the new one is T[3].
void TFVisuTable::TBItemNouveauClick(bool subElement)
{
    CloseInPlaceEdit();
    const QList<QTreeWidgetItem *> selected = SelectedNodes();
    if (selected.size() != 1 || !EditedTable)
        return;
    QTreeWidgetItem *node = selected.front();
    if (!subElement && node == RootNode)
        return;
    bool ok = false;
    TComplexData value = StrToNumberVariantIJ(valueText(node->text(0)), ok);
    // A leaf's value is taken from the table, not from its label's rounded digits.
    if (IsLeafNode(node))
        if (const TDynVarArray *e = ElementOfNode(node))
            value = e->Value;
    // For a sibling the parent is the one to grow; both the parent's node and its element must be
    // found before anything changes.
    QTreeWidgetItem *parentNode = subElement ? node : node->parent();
    TDynVarArray *parent = ElementOfNode(parentNode);
    if (!parentNode || !parent)
        return;
    // Asked before the new node is added, since the parent stops being a leaf with its first child
    // and its label must then lose the "=" part.
    const bool wasLeaf = IsLeafNode(parentNode);
    parent->AppendChild(TDynVarArray(value));
    const QString prefix = parentNode == RootNode ? NamePrefix() : labelPrefix(parentNode->text(0));
    if (wasLeaf)
        parentNode->setText(0, prefix); // an inner node from now on; its value stays in the table
    auto *item = new TVisuTableNode(parentNode);
    // The element is already appended, so its index is the new count less one.
    item->setText(0, leafLabel(childPrefix(prefix, parentNode == RootNode, parent->Count() - 1), value));
    ++NodeCount;
    // The parent is opened so that the new node can be edited in view; expanding_ keeps the
    // itemExpanded handler from selecting the parent.
    if (!parentNode->isExpanded()) {
        expanding_ = true;
        parentNode->setExpanded(true);
        expanding_ = false;
    }
    selectOnly(item);
    TBItemModifierClick();
}

// Deletes the selected elements with all they contain, then rebuilds the labels. The selected
// nodes are first reduced to the topmost ones, because a deeper one goes with its ancestor.
void TFVisuTable::TBItemSupprClick()
{
    CloseInPlaceEdit();
    const QList<QTreeWidgetItem *> selected = SelectedNodes();
    if (selected.isEmpty() || !EditedTable || !RootNode)
        return;
    // The root may be part of the selection, but it is not deleted and must not count.
    int selectedBelowRoot = 0;
    for (QTreeWidgetItem *n : selected)
        selectedBelowRoot += n != RootNode;
    // Everything below the root selected: the table is emptied (a lone unselected element is
    // kept: it is not the user's choice to lose it).
    if (selectedBelowRoot > 0 && selectedBelowRoot == NodeCount - 1) {
        // Emptying the table replaces the tree in one go, without the work on each parent below.
        TBItemViderTableauClick();
        return;
    }
    // The topmost selected nodes, and the elements they stand for.
    std::unordered_set<const TDynVarArray *> doomed;
    std::unordered_set<QTreeWidgetItem *> doomedNodes;
    std::vector<QTreeWidgetItem *> parents;
    std::unordered_set<QTreeWidgetItem *> parentSeen;
    for (QTreeWidgetItem *n : selected) {
        if (n == RootNode)
            continue;
        bool ancestorSelected = false;
        // The walk stops below the root: a selected root does not cover the nodes under it, so
        // they are still handled one by one.
        for (QTreeWidgetItem *p = n->parent(); p && p != RootNode; p = p->parent())
            if (p->isSelected()) {
                ancestorSelected = true;
                break;
            }
        if (ancestorSelected)
            continue;
        if (const TDynVarArray *e = ElementOfNode(n)) {
            doomed.insert(e);
            doomedNodes.insert(n);
            // The set makes sure that a parent with several selected children is listed once. A
            // listed parent is itself not being deleted, since its selected children would have
            // been skipped.
            if (parentSeen.insert(n->parent()).second)
                parents.push_back(n->parent());
        }
    }
    // The selection is noted in the sets by now; it is dropped before the items are deleted.
    TreeView1->clearSelection();
    // One pass per parent, over the table's children and over the nodes.
    for (QTreeWidgetItem *parentNode : parents) {
        TDynVarArray *parent = ElementOfNode(parentNode);
        if (!parent)
            continue;
        auto &children = parent->Children();
        std::erase_if(children, [&](const std::unique_ptr<TDynVarArray> &c) { return doomed.count(c.get()) > 0; });
        // The nodes that stay are taken out and put back at once (one pass, where deleting
        // them one by one would shift the siblings each time); their open branches reopen.
        std::vector<QTreeWidgetItem *> open;
        // Taking nodes out of the tree loses their open state, so the open branches below the
        // staying nodes are noted first. The walk follows open nodes only; a branch open inside a
        // closed one is not noted.
        std::vector<QTreeWidgetItem *> stack;
        for (int i = 0; i < parentNode->childCount(); ++i)
            if (!doomedNodes.count(parentNode->child(i)))
                stack.push_back(parentNode->child(i));
        while (!stack.empty()) {
            QTreeWidgetItem *n = stack.back();
            stack.pop_back();
            if (n->childCount() > 0 && n->isExpanded()) {
                open.push_back(n);
                for (int i = 0; i < n->childCount(); ++i)
                    stack.push_back(n->child(i));
            }
        }
        QList<QTreeWidgetItem *> taken = parentNode->takeChildren();
        QList<QTreeWidgetItem *> keep;
        keep.reserve(taken.size());
        for (QTreeWidgetItem *c : taken) {
            // Deleting an item deletes the items below it too, which is why only the topmost nodes
            // were collected.
            if (doomedNodes.count(c))
                delete c;
            else
                keep.push_back(c);
        }
        parentNode->addChildren(keep);
        // Reopening branches must not select them, hence the flag around the loop.
        expanding_ = true;
        for (QTreeWidgetItem *n : open)
            n->setExpanded(true);
        expanding_ = false;
    }
    // Counted again from the tree, because each deleted node took an unknown number of nodes with
    // it.
    countNodes();
    // Indexes after a deleted element move down, as T[1] becomes T[0], and the paths in the labels
    // must follow. A parent left without children gets its stored value back in its label.
    RelabelNodes();
    selectOnly(RootNode);
    TreeView1Change();
}

// Rewrites the labels from the table without making or removing nodes, so the selection and the
// open branches stay. It needs nodes and elements in the same order.
void TFVisuTable::RelabelNodes()
{
    if (!RootNode || !EditedTable)
        return;
    // Walks the table and the tree together, depth first.
    struct Frame {
        QTreeWidgetItem *node;
        const TDynVarArray *element;
        QString prefix;
    };
    std::vector<Frame> stack{{RootNode, EditedTable.get(), NamePrefix()}};
    // The root shows the name as it is, even "?", while the labels below start from NamePrefix.
    RootNode->setText(0, TableName);
    while (!stack.empty()) {
        Frame f = std::move(stack.back());
        stack.pop_back();
        // Only the pairs both sides have are visited, so a difference in number cannot lead past
        // the end of either.
        const int n = std::min(f.node->childCount(), f.element->Count());
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem *c = f.node->child(i);
            const TDynVarArray *e = f.element->GetChild(i);
            const QString p = childPrefix(f.prefix, f.node == RootNode, i);
            // A node counts as inner if either the tree or the table gives it children; it is then
            // labelled with its path alone and pushed for its own turn.
            if (c->childCount() > 0 || e->Count() > 0) {
                c->setText(0, p);
                stack.push_back({c, e, p});
            } else {
                c->setText(0, leafLabel(p, e->Value));
            }
        }
    }
}

// Leaves the table itself in place with no elements, shown as a lone root. If it is still empty at
// OK, ButtonOkClick gives it one zero.
void TFVisuTable::TBItemViderTableauClick()
{
    CloseInPlaceEdit();
    if (EditedTable)
        EditedTable->SetCount(0);
    BuildTree();
    selectOnly(RootNode);
    TreeView1Change();
}

// Replaces the whole table by the one the dialog built; a cancelled dialog or one without a table
// leaves everything as it was. The new table is copied, as d and its table end with this method.
void TFVisuTable::TBItemTableTypeChoiceClick()
{
    TTableTypeChoiceDialog d(this);
    if (!d.execute() || !d.DynVarTab)
        return;
    SetDynVarTab(d.DynVarTab.get());
    BuildTree();
    TreeView1Change();
}

// Selects everything but the root, so that a following delete finds all of NodeCount - 1 nodes and
// empties the table. An empty table has only its root to select.
void TFVisuTable::TBItemAllSelectClick()
{
    if (!RootNode)
        return;
    TreeView1->clearSelection();
    if (RootNode->childCount() == 0) {
        RootNode->setSelected(true);
        return;
    }
    // One selection of every row but the root's.
    QItemSelection all;
    const QModelIndex first = TreeView1->indexFromItem(RootNode->child(0));
    const QModelIndex last = TreeView1->indexFromItem(RootNode->child(RootNode->childCount() - 1));
    // A selection range covers neighbouring rows of one parent, so each node with children
    // contributes a range of its own, from its first child to its last.
    all.select(first, last);
    QTreeWidgetItemIterator it(RootNode);
    for (++it; *it; ++it)
        if ((*it)->childCount() > 0) {
            const QModelIndex a = TreeView1->indexFromItem((*it)->child(0));
            const QModelIndex b = TreeView1->indexFromItem((*it)->child((*it)->childCount() - 1));
            all.select(a, b);
        }
    // Selecting the collected ranges in one call sends one selection change, instead of one for
    // each node.
    TreeView1->selectionModel()->select(all, QItemSelectionModel::Select);
}

// Opens every closed branch and reports the progress in the label. The tree is hidden meanwhile,
// so it does not lay out its rows after each step.
void TFVisuTable::TBItemExpandClick()
{
    if (!RootNode)
        return;
    BusyGuard busy;
    TreeView1->hide();
    expanding_ = true;
    int index = 0;
    int shown = -1;
    QTreeWidgetItemIterator it(RootNode);
    // The iterator visits closed branches as well, so nodes just opened need no second pass; index
    // runs along with it, the root being 0.
    for (++it, ++index; *it; ++it, ++index) {
        QTreeWidgetItem *n = *it;
        if (n->childCount() > 0 && !n->isExpanded()) {
            n->setExpanded(true);
            // The share of nodes visited, less one: node 50 of 200 gives 25 - 1 = 24. The label is
            // rewritten only when the number changes, not for each node.
            const int p = int(std::lround(double(index) * 100.0 / NodeCount - 1));
            if (p != shown) {
                shown = p;
                Label1->setText(QStringLiteral("Développement des noeuds (%1 %)").arg(p));
            }
        }
    }
    expanding_ = false;
    UpdateTableCaption();
    TreeView1->show();
    NotAllExpanded = false;
    // Nothing is left to open; the command comes back through the itemCollapsed handler.
    TBItemExpand->setEnabled(false);
}

// Tells whether a drop on the target would be allowed, for the cursor and for the drop. Neither
// node may contain the other, since a swap would put an element inside itself. The source itself
// passes here and is turned away by TreeView1EndDrag.
bool TFVisuTable::TreeView1DragOver(QTreeWidgetItem *target) const
{
    if (!target || !DragSource || target == RootNode)
        return false;
    return !isAncestor(DragSource, target) && !isAncestor(target, DragSource);
}

// Swaps the two elements: T[0]=1 dropped on T[2]=5 gives T[0]=5 and T[2]=1. The nodes keep their
// places and paths; what they hold is exchanged.
void TFVisuTable::TreeView1EndDrag(QTreeWidgetItem *target)
{
    QTreeWidgetItem *source = DragSource;
    DragSource = nullptr;
    if (!source || !target || target == source || target == RootNode)
        return;
    // TreeView1DragOver reads the source from the member, so it is set again for the test and
    // cleared right after, whatever the answer.
    DragSource = source;
    const bool allowed = TreeView1DragOver(target);
    DragSource = nullptr;
    if (!allowed)
        return;
    TDynVarArray *a = ElementOfNode(source);
    TDynVarArray *b = ElementOfNode(target);
    if (!a || !b)
        return;
    // With two leaves only two labels change; otherwise whole branches are rebuilt, and the tree
    // is hidden for that time.
    const bool hide = a->Count() > 0 || b->Count() > 0;
    if (hide)
        TreeView1->hide();
    // Three moves exchange the contents, children included, without copying them. The objects stay
    // where they are, so both paths still lead to valid elements.
    TDynVarArray moved = std::move(*a);
    *a = std::move(*b);
    *b = std::move(moved);
    expanding_ = true;
    // Each node is filled again from the element now at its place. The prefix is read before the
    // label is rewritten, and the old child nodes are deleted before new ones are added.
    for (QTreeWidgetItem *n : {source, target}) {
        const TDynVarArray *e = ElementOfNode(n);
        const QString prefix = labelPrefix(n->text(0));
        qDeleteAll(n->takeChildren());
        if (e->Count() > 0) {
            n->setText(0, prefix);
            AddSubtree(n, *e, prefix, nullptr);
            // The rebuilt branches are opened fully, whatever their state was before the swap.
            expandSubtree(n);
        } else {
            n->setText(0, leafLabel(prefix, e->Value));
        }
    }
    expanding_ = false;
    countNodes();
    if (hide)
        TreeView1->show();
    selectOnly(target);
    TreeView1Change();
    TreeView1->setFocus();
}

// Drops an in-place edit still open, then makes sure the result has at least one element: a
// missing or empty table gets a single zero. The dialog copies the table back afterwards.
void TFVisuTable::ButtonOkClick()
{
    CloseInPlaceEdit();
    if (!EditedTable) {
        EditedTable = std::make_unique<TDynVarArray>();
        EditedTable->AppendChild(TDynVarArray(ComplexZero));
    } else if (EditedTable->Count() == 0) {
        EditedTable->AppendChild(TDynVarArray(ComplexZero));
    }
    SetModalResult(mrOk);
}

// Handles the keys of the edit and the tree and the mouse on the tree's viewport. True keeps the
// event from the widget, false lets it through.
bool TFVisuTable::eventFilter(QObject *watched, QEvent *event)
{
    const int type = event->type();
    if (watched == Edit1 && type == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Applies the value and stays in the window; passed on, the key could press the default
        // button.
        if (isEnter(k->key())) {
            Edit1Exit();
            return true;
        }
        // Up goes from the edit to the tree, and Down on the tree's last visible row leads back,
        // so the two behave like one column.
        if (k->key() == Qt::Key_Up) {
            TreeView1->setFocus();
            return true;
        }
        QChar c;
        return typedCharacter(k, c) && !isNumberCharacter(c);
    }
    if (watched == TreeView1 && type == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Down && RootNode) {
            // The last node shown: the edit takes the focus.
            QTreeWidgetItem *cur = TreeView1->currentItem();
            if (cur && !TreeView1->itemBelow(cur)) {
                Edit1->setFocus();
                return true;
            }
        }
        return false;
    }
    if (watched == TreeView1->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(event);
            // A press anywhere in the tree ends an open in-place edit without applying it, and the
            // labels hold their paths again before the nodes are used.
            CloseInPlaceEdit();
            QTreeWidgetItem *node = TreeView1->itemAt(m->position().toPoint());
            if (!node) {
                // Beside the nodes: only the most recent one stays selected.
                if (QTreeWidgetItem *cur = TreeView1->currentItem())
                    selectOnly(cur);
                return true;
            }
            // A right click on a selected node keeps the whole selection, so the menu acts on all
            // of it; on another node it selects that one first. The commands are refreshed before
            // the menu opens.
            if (m->button() == Qt::RightButton) {
                if (!node->isSelected())
                    selectOnly(node);
                TreeView1Change();
                TBSubmenuItemPopup->popup(m->globalPosition().toPoint());
                return true;
            }
            if (m->button() == Qt::LeftButton) {
                // The tree selects first (Ctrl and Shift extend); then a drag may start here.
                QWidget *viewport = TreeView1->viewport();
                // The event is sent to the viewport by hand, so that the selection is up to date
                // below. Without taking the filter off, it would catch the same event again
                // without end; returning true then keeps the press from being handled twice.
                viewport->removeEventFilter(this);
                QCoreApplication::sendEvent(viewport, m);
                viewport->installEventFilter(this);
                const QList<QTreeWidgetItem *> selected = SelectedNodes();
                // A drag may start only from a single selected node other than the root; with
                // several selected the movement is left to the tree.
                DragArmed = node != RootNode && selected.size() == 1;
                Dragging = false;
                DragStart = m->position().toPoint();
                return true;
            }
        } else if (type == QEvent::MouseMove) {
            auto *m = static_cast<QMouseEvent *>(event);
            if (DragArmed && (m->buttons() & Qt::LeftButton)) {
                // The first move with the button held starts the drag and fixes its source; later
                // moves only update the cursor.
                if (!Dragging) {
                    Dragging = true;
                    const QList<QTreeWidgetItem *> selected = SelectedNodes();
                    DragSource = selected.size() == 1 ? selected.front() : nullptr;
                }
                QTreeWidgetItem *over = TreeView1->itemAt(m->position().toPoint());
                TreeView1->viewport()->setCursor(TreeView1DragOver(over) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
                return true;
            }
        } else if (type == QEvent::MouseButtonRelease) {
            auto *m = static_cast<QMouseEvent *>(event);
            // Kept in a local, since both flags are reset on any release, also when no drag took
            // place.
            const bool dragging = Dragging;
            DragArmed = false;
            Dragging = false;
            if (dragging) {
                TreeView1->viewport()->unsetCursor();
                QTreeWidgetItem *over = TreeView1->itemAt(m->position().toPoint());
                if (TreeView1DragOver(over))
                    TreeView1EndDrag(over);
                // Forgotten whether or not the drop was accepted, so no pointer to a node outlives
                // the drag.
                DragSource = nullptr;
                return true;
            }
        }
    }
    return TModalForm::eventFilter(watched, event);
}

void TVisuTableDialog::SetDynVarTab(const TDynVarArray *table)
{
    CopyTableInto(DynVarTab, table);
}

// Runs the viewer on a copy of the table and copies the result back. This object's table and name
// must be set before the call.
bool TVisuTableDialog::execute()
{
    TExecuteSteps<TFVisuTable> steps;
    steps.MakeForm = [this] {
        auto form = std::make_unique<TFVisuTable>(Owner);
        // Told before the form runs which window it opens over.
        form->OpenOver(OpenedOver);
        return form;
    };
    steps.CopyIn = [this](TFVisuTable &f) {
        // Busy while the copy is made; the dialog itself is used with the normal cursor.
        BusyGuard busy;
        // The table goes in before the name: setting the name refreshes the caption, which shows
        // the table's number of dimensions.
        f.SetDynVarTab(DynVarTab.get());
        f.SetDynVarTabName(DynVarTabName);
    };
    steps.CopyBack = [this](TFVisuTable &f, int) { SetDynVarTab(f.EditedTable.get()); };
    return ExecuteModalForm(steps);
}

} // namespace jorvane
