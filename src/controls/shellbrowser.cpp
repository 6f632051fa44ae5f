/*
 * Defines the path combo, the entry list with its model, a list view and a scroll box, together
 * with the folder entries and path errors they use. Setters store what they are given and start no
 * further work. Queries on the combo, model and entry list answer as for an empty browser: empty
 * paths, counts of zero, null entries. The overridden event handlers hand their event to the Qt
 * base class, so standard behaviour applies.
 */
#include "controls/shellbrowser.h"

namespace jorvane {

// toStdString() encodes as UTF-8, so what() must be read back as UTF-8 to keep accented letters.
EInvalidPath::EInvalidPath(const QString &message) : std::runtime_error(message.toStdString()) {}
QString InvalidPathMessage(const QString &path) { return path; }
QString RenameFailedMessage(const QString &name) { return name; }

// Records path and parent only: the path is not checked on disk, and the parent is not told of its
// new child.
TMyShellFolder::TMyShellFolder(const QString &absolutePath, TMyShellFolder *parent)
    : m_path(absolutePath), m_parent(parent) {}
// Gives the whole stored path, not its last segment: "/a/b" stays "/a/b".
QString TMyShellFolder::DisplayName() const { return m_path; }
bool TMyShellFolder::IsFolder() const { return false; }
int TMyShellFolder::Level() const { return 0; }
qint64 TMyShellFolder::Size() const { return 0; }
QIcon TMyShellFolder::Icon() const { return {}; }

TMyShellComboBox::TMyShellComboBox(QWidget *parent) : QComboBox(parent) {}
TMyShellComboBox::~TMyShellComboBox() = default;
void TMyShellComboBox::SetRoot(const QString &root) { m_root = root; }
QString TMyShellComboBox::Path() const { return {}; }
void TMyShellComboBox::SetPath(const QString &) {}
// Links one way only; the list learns of the combo through its own SetShellComboBox.
void TMyShellComboBox::SetShellListView(TExtShellListView *list) { m_list = list; }
QStringList TMyShellComboBox::ItemPaths() const { return {}; }
void TMyShellComboBox::keyPressEvent(QKeyEvent *event) { QComboBox::keyPressEvent(event); }
void TMyShellComboBox::mouseDoubleClickEvent(QMouseEvent *event) { QComboBox::mouseDoubleClickEvent(event); }
void TMyShellComboBox::Change() {}
void TMyShellComboBox::FollowList(const QString &) {}
void TMyShellComboBox::Rebuild(const QString &) {}

TShellEntriesModel::TShellEntriesModel(QObject *parent) : QAbstractListModel(parent) {}
// Zero rows agrees with data() and Entry(), which have nothing to give for any row.
int TShellEntriesModel::rowCount(const QModelIndex &) const { return 0; }
QVariant TShellEntriesModel::data(const QModelIndex &, int) const { return {}; }
Qt::ItemFlags TShellEntriesModel::flags(const QModelIndex &index) const { return QAbstractListModel::flags(index); }
// False tells the view that the edit was refused.
bool TShellEntriesModel::setData(const QModelIndex &, const QVariant &, int) { return false; }
// Takes over the entries. The previous ones are released by the assignment, so a pointer to one of
// them must not be kept across this call.
void TShellEntriesModel::Reset(std::vector<std::unique_ptr<TMyShellFolder>> entries) { m_entries = std::move(entries); }
TMyShellFolder *TShellEntriesModel::Entry(int) const { return nullptr; }

TExtShellListView::TExtShellListView(QWidget *parent) : QListView(parent) {}
TExtShellListView::~TExtShellListView() = default;
QString TExtShellListView::Path() const { return {}; }
void TExtShellListView::SetPath(const QString &) {}
void TExtShellListView::SetRoot(const QString &root) { m_root = root; }
void TExtShellListView::SetMask(const QString &mask) { m_mask = mask; }
// Accepts whatever it is asked about; the stored mask plays no part.
bool TExtShellListView::AcceptEntry(const QString &, const QString &, bool) const { return true; }
void TExtShellListView::Populate() {}
void TExtShellListView::SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
void TExtShellListView::SetViewStyle(TViewStyle style) { m_viewStyle = style; }
void TExtShellListView::SetShellComboBox(TMyShellComboBox *combo) { m_combo = combo; }
int TExtShellListView::Count() const { return 0; }
// Null for any index, in step with a Count() of 0, so callers must test the pointer before using
// it.
TMyShellFolder *TExtShellListView::Folders(int) const { return nullptr; }
TMyShellFolder *TExtShellListView::SelectedFolder() const { return nullptr; }
void TExtShellListView::Back() {}
void TExtShellListView::Refresh() {}
void TExtShellListView::SelectAll() {}
int TExtShellListView::SelCount() const { return 0; }
bool TExtShellListView::Selected(int) const { return false; }
void TExtShellListView::SetSelected(int, bool) {}
// Reports failure without writing through the QString pointer; a caller must not expect a message
// there.
bool TExtShellListView::RenameEntry(int, const QString &, QString *) { return false; }
void TExtShellListView::mousePressEvent(QMouseEvent *event) { QListView::mousePressEvent(event); }
void TExtShellListView::mouseMoveEvent(QMouseEvent *event) { QListView::mouseMoveEvent(event); }
void TExtShellListView::mouseReleaseEvent(QMouseEvent *event) { QListView::mouseReleaseEvent(event); }
void TExtShellListView::mouseDoubleClickEvent(QMouseEvent *event) { QListView::mouseDoubleClickEvent(event); }
void TExtShellListView::keyPressEvent(QKeyEvent *event) { QListView::keyPressEvent(event); }
void TExtShellListView::keyReleaseEvent(QKeyEvent *event) { QListView::keyReleaseEvent(event); }
void TExtShellListView::Open(int) {}
void TExtShellListView::GoTo(const QString &, bool) {}

TMyListView::TMyListView(QWidget *parent) : QListWidget(parent) {}
void TMyListView::SetViewStyle(TViewStyle style) { m_viewStyle = style; }
// False means no tip at this point, and the reference arguments keep the values the caller passed.
bool TMyListView::InfoTipAt(const QPoint &, QString &, QPoint &, int &, QRect &) { return false; }
// A default QRect is invalid and contains no point, so a hit test against it fails.
QRect TMyListView::LabelRect(QListWidgetItem *) const { return {}; }
// The result tells Qt whether the event was dealt with, so the base class's answer must be passed
// back.
bool TMyListView::viewportEvent(QEvent *event) { return QListWidget::viewportEvent(event); }

TMyScrollBox::TMyScrollBox(QWidget *parent) : QScrollArea(parent) {}
bool TMyScrollBox::event(QEvent *event) { return QScrollArea::event(event); }
// The base class moves the focus and scrolls the newly focused child into view; both depend on
// this call.
bool TMyScrollBox::focusNextPrevChild(bool next) { return QScrollArea::focusNextPrevChild(next); }
void TMyScrollBox::keyPressEvent(QKeyEvent *event) { QScrollArea::keyPressEvent(event); }
void TMyScrollBox::keyReleaseEvent(QKeyEvent *event) { QScrollArea::keyReleaseEvent(event); }

} // namespace jorvane
