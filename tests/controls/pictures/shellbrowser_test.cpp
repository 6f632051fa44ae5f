#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <unistd.h>

#include "../../platform/qtapp.h"
#include "common/program/dialogs.h"
#include "controls/pictures/shellbrowser.h"
#include "language/engine/commondecl.h"

using namespace jorvane;

QT_BEGIN_NAMESPACE
// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }
QT_END_NAMESPACE

namespace {

QStringList Names(const TExtShellListView &list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Folders(i)->DisplayName();
    return names;
}

// A folder with a.BMP, b.txt, c.zip, noext, the sub-folders d and k.zip.
struct ShellFolderFixture : ::testing::Test {
    TestApp app;
    QTemporaryDir dir;
    QString root;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = QDir::cleanPath(dir.path());
        for (const char *name : {"a.BMP", "b.txt", "c.zip", "noext", "d/inner.jpg"}) {
            QDir().mkpath(QFileInfo(root + QLatin1Char('/') + QLatin1String(name)).path());
            QFile f(root + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        QDir(root).mkdir(QStringLiteral("k.zip"));
    }
    QString Sub(const QString &name) const { return root + QLatin1Char('/') + name; }
};

} // namespace

TEST(ShellMask, CleaningAndExtensions)
{
    TestApp app;
    InitSharedDeclarations();
    TExtShellListView list;
    EXPECT_EQ(list.Mask(), QStringLiteral("*.*"));
    EXPECT_TRUE(list.AllFiles());
    struct Case {
        QString mask, cleaned;
        QStringList extensions;
        bool all;
    };
    const QString nbsp(QChar(160));
    const Case cases[] = {
        {QStringLiteral(" *.BMP; *.jpg ;*.* "), QStringLiteral("*.bmp;*.jpg;*.*"), {}, true},
        {sharedDeclarations().PictureFileMask, sharedDeclarations().PictureFileMask,
         {".bmp", ".ico", ".jpeg", ".jpg", ".gif", ".emf", ".wmf"}, false},
        {QStringLiteral("*.*"), QStringLiteral("*.*"), {}, true},
        {QStringLiteral("*"), QStringLiteral("*"), {}, true},
        {QStringLiteral(";"), QStringLiteral(";"), {}, true},
        {QStringLiteral("*.Png;") + nbsp + QStringLiteral("\r\n*.gz"), QStringLiteral("*.png;*.gz"),
         {".png", ".gz"}, false},
        {QStringLiteral("*.bmp;"), QStringLiteral("*.bmp;"), {".bmp", ""}, false},
        {QStringLiteral("archive.tar.gz;x;;"), QStringLiteral("archive.tar.gz;x;;"), {".gz", "", "", ""}, false},
        {QString(), QString(), {}, true},
    };
    for (const Case &c : cases) {
        list.SetMask(c.mask);
        EXPECT_EQ(list.Mask(), c.cleaned) << c.mask.toStdString();
        EXPECT_EQ(list.AllFiles(), c.all) << c.mask.toStdString();
        if (!c.all) {
            EXPECT_EQ(list.MaskExtensions(), c.extensions) << c.mask.toStdString();
        }
    }
}

TEST_F(ShellFolderFixture, MasksChooseTheListedEntries)
{
    InitSharedDeclarations();
    TExtShellListView list;
    list.SetPath(root);
    EXPECT_EQ(list.Path(), root);
    struct Case {
        QString mask;
        QStringList names;
    };
    const Case cases[] = {
        {sharedDeclarations().PictureFileMask, {"d", "a.BMP"}},
        {QStringLiteral(" *.BMP; *.jpg ;*.* "), {"d", "k.zip", "a.BMP", "b.txt", "c.zip", "noext"}},
        {QStringLiteral("*"), {"d", "k.zip", "a.BMP", "b.txt", "c.zip", "noext"}},
        {QStringLiteral("*.bmp;"), {"d", "a.BMP", "noext"}},
        {QStringLiteral("*.ZIP"), {"d", "k.zip", "c.zip"}}, // compressed folders only with .zip
        {QStringLiteral("*.txt"), {"d", "b.txt"}},
    };
    int changes = 0;
    list.OnChange = [&](TExtShellListView *) { ++changes; };
    for (const Case &c : cases) {
        list.SetMask(c.mask);
        EXPECT_EQ(Names(list), c.names) << c.mask.toStdString();
    }
    EXPECT_EQ(changes, int(std::size(cases))); // each new reading tells the owner
    // An empty mask lists everything from the next reading on.
    list.SetMask(QStringLiteral("*.txt"));
    list.SetMask(QString());
    EXPECT_EQ(list.Count(), 2);
    list.Refresh();
    EXPECT_EQ(list.Count(), 6);

    // The owner may leave entries out before the mask; hidden entries need otHidden.
    list.OnAddFolder = [](TExtShellListView *, TMyShellFolder *f) { return f->DisplayName() != QLatin1String("d"); };
    QFile hidden(Sub(QStringLiteral(".hidden.bmp")));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    list.SetMask(sharedDeclarations().PictureFileMask);
    EXPECT_EQ(Names(list), QStringList{"a.BMP"});
    list.ObjectTypes = otFolders | otNonFolders | otHidden;
    list.Refresh();
    EXPECT_EQ(Names(list), QStringList({".hidden.bmp", "a.BMP"}));
    list.ObjectTypes = otFolders;
    list.Refresh();
    EXPECT_EQ(Names(list), QStringList());
}

TEST_F(ShellFolderFixture, EntriesSortFoldersFirstThenNamesWithoutCase)
{
    for (const char *name : {"B.bmp", "a2.bmp", "C.BMP", "Zed"}) {
        if (QLatin1String(name) == QLatin1String("Zed")) {
            QDir(root).mkdir(QLatin1String(name));
            continue;
        }
        QFile f(Sub(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TExtShellListView list;
    list.SetPath(root);
    list.SetMask(QStringLiteral("*.bmp"));
    EXPECT_EQ(Names(list), QStringList({"d", "Zed", "a.BMP", "a2.bmp", "B.bmp", "C.BMP"}));
    list.Sorted = false;
    list.Refresh();
    EXPECT_EQ(list.Count(), 6);
    // Entries know their path, name and kind.
    list.Sorted = true;
    list.Refresh();
    EXPECT_EQ(list.Folders(0)->PathName(), Sub(QStringLiteral("d")));
    EXPECT_TRUE(list.Folders(0)->IsFolder());
    EXPECT_FALSE(list.Folders(2)->IsFolder());
    EXPECT_EQ(list.Folders(99), nullptr);
}

TEST_F(ShellFolderFixture, PathsThatNameNoFolderAreRefused)
{
    TExtShellListView list;
    TMyShellComboBox combo;
    list.SetPath(root);
    const QString bad[] = {Sub(QStringLiteral("missing")), Sub(QStringLiteral("b.txt")), QString()};
    for (const QString &path : bad) {
        try {
            list.SetPath(path);
            ADD_FAILURE() << "list accepted " << path.toStdString();
        } catch (const EInvalidPath &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Erreur de définition du chemin : \"%1\"").arg(path));
        }
        EXPECT_THROW(combo.SetPath(path), EInvalidPath);
    }
    EXPECT_EQ(list.Path(), root); // unchanged
    list.SetPath(root + QStringLiteral("/d/../d/"));
    EXPECT_EQ(list.Path(), Sub(QStringLiteral("d")));
}

TEST_F(ShellFolderFixture, FolderThatCannotBeReadShowsEmpty)
{
    // A folder removed while shown.
    TExtShellListView list;
    list.SetPath(Sub(QStringLiteral("d")));
    EXPECT_EQ(list.Count(), 1);
    ASSERT_TRUE(QDir(Sub(QStringLiteral("d"))).removeRecursively());
    list.Refresh();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.SelectedFolder(), nullptr);
    if (geteuid() == 0)
        return; // root reads every folder
    // A folder without the right to read it.
    const QString locked = Sub(QStringLiteral("k.zip"));
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    list.SetPath(locked);
    EXPECT_EQ(list.Count(), 0);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ShellFolderFixture, ComboAndListFollowEachOther)
{
    QWidget window;
    auto *combo = new TMyShellComboBox(&window);
    auto *list = new TExtShellListView(&window);
    EXPECT_EQ(combo->Path(), QDir::cleanPath(QDir::homePath())); // home at first
    combo->SetShellListView(list);
    EXPECT_EQ(list->ShellComboBox(), combo);
    int listChanges = 0;
    list->OnChange = [&](TExtShellListView *) { ++listChanges; };

    combo->SetPath(root);
    EXPECT_EQ(list->Path(), root);
    // The chain from "/" down to the folder, the folder selected.
    QStringList chain;
    for (QString p = root; p != QLatin1String("/"); p = QFileInfo(p).path())
        chain.prepend(p);
    chain.prepend(QStringLiteral("/"));
    EXPECT_EQ(combo->ItemPaths(), chain);
    EXPECT_EQ(combo->currentIndex(), combo->count() - 1);

    // Opening a folder of the list (Return) moves the combo box down the chain.
    window.show();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    ASSERT_EQ(list->SelectedFolder()->DisplayName(), QStringLiteral("d"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->Path(), Sub(QStringLiteral("d")));
    EXPECT_EQ(combo->Path(), Sub(QStringLiteral("d")));
    EXPECT_EQ(combo->ItemPaths(), chain + QStringList{Sub(QStringLiteral("d"))});
    EXPECT_EQ(Names(*list), QStringList{"inner.jpg"});

    // Back (or Backspace) goes to the parent in both.
    list->Back();
    EXPECT_EQ(list->Path(), root);
    EXPECT_EQ(combo->Path(), root);
    list->SetPath(Sub(QStringLiteral("d")));
    EXPECT_EQ(combo->Path(), Sub(QStringLiteral("d")));
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(list->Path(), root);
    EXPECT_EQ(combo->Path(), root);
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return); // into d again
    ASSERT_EQ(combo->Path(), Sub(QStringLiteral("d")));

    // An arrow key on the closed box navigates at once, without rebuilding the chain.
    const QStringList items = combo->ItemPaths();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->Path(), root);
    EXPECT_EQ(list->Path(), root);
    EXPECT_EQ(combo->ItemPaths(), items);
    EXPECT_GE(listChanges, 4);

    // Return on the box runs its double-click handler.
    int doubleClicks = 0;
    combo->OnDblClick = [&](TMyShellComboBox *) { ++doubleClicks; };
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(ShellFolderFixture, BrowsingTheOpenComboListNavigatesOnlyOnClosing)
{
    QWidget window;
    auto *combo = new TMyShellComboBox(&window);
    auto *list = new TExtShellListView(&window);
    combo->SetShellListView(list);
    combo->SetPath(Sub(QStringLiteral("d")));
    window.show();
    QApplication::processEvents();
    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView *popup = combo->view();
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Up);
    QTest::keyClick(popup, Qt::Key_Up);
    EXPECT_EQ(list->Path(), Sub(QStringLiteral("d")));
    EXPECT_EQ(combo->Path(), Sub(QStringLiteral("d")));
    const QString chosen = popup->currentIndex().data(Qt::UserRole + 1).toString();
    ASSERT_NE(chosen, Sub(QStringLiteral("d")));
    QTest::keyClick(popup, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(list->Path(), chosen);
    EXPECT_EQ(combo->Path(), chosen);
}

TEST_F(ShellFolderFixture, RenamingInPlace)
{
    SilentDialogs silent;
    setDialogs(&silent);
    TExtShellListView list;
    list.SetPath(root);
    list.SetReadOnly(false);
    const int b = int(Names(list).indexOf(QStringLiteral("b.txt")));
    ASSERT_GE(b, 0);
    // Through the view's editor path (the model), as the user does it.
    EXPECT_TRUE(list.model()->setData(list.model()->index(b, 0), QStringLiteral("z.txt")));
    EXPECT_TRUE(QFileInfo::exists(Sub(QStringLiteral("z.txt"))));
    EXPECT_FALSE(QFileInfo::exists(Sub(QStringLiteral("b.txt"))));
    EXPECT_EQ(list.Folders(b)->PathName(), Sub(QStringLiteral("z.txt")));
    // A name that is taken or leaves the folder fails, nothing is lost.
    for (const QString &name : {QStringLiteral("a.BMP"), QStringLiteral("../out.txt"), QString()}) {
        EXPECT_FALSE(list.model()->setData(list.model()->index(b, 0), name));
        EXPECT_EQ(silent.LastText, QStringLiteral("Le changement de nom en %1 a échoué").arg(name));
    }
    EXPECT_TRUE(QFileInfo::exists(Sub(QStringLiteral("z.txt"))));
    QFile a(Sub(QStringLiteral("a.BMP")));
    EXPECT_EQ(a.size(), 1);
    setDialogs(nullptr);
}

TEST_F(ShellFolderFixture, SelectionQueries)
{
    TExtShellListView list;
    list.SetPath(root);
    EXPECT_EQ(list.SelectedFolder(), nullptr);
    EXPECT_EQ(list.SelCount(), 0);
    list.SetSelected(2, true);
    EXPECT_TRUE(list.Selected(2));
    EXPECT_EQ(list.SelectedFolder(), list.Folders(2));
    list.SelectAll();
    EXPECT_EQ(list.SelCount(), list.Count());
    EXPECT_EQ(list.RootFolder()->PathName(), root);
}

TEST(MyListView, InfoTipSitsOnTheHoveredLabel)
{
    TestApp app;
    TMyListView view;
    view.resize(300, 200);
    view.SetViewStyle(vsIcon);
    QPixmap icon(32, 32);
    icon.fill(Qt::blue);
    for (const char *name : {"bois", "briques", "marbre"})
        view.addItem(new QListWidgetItem(QIcon(icon), QLatin1String(name)));
    view.show();
    QApplication::processEvents();
    view.OnInfoTip = [](TMyListView *, QListWidgetItem *item, QString &text) {
        text = item->text() + QStringLiteral(" (64 x 64)");
    };
    QListWidgetItem *item = view.item(1);
    const QRect bounds = view.visualItemRect(item);
    QString text;
    QPoint pos;
    int width = 0;
    QRect screen;
    ASSERT_TRUE(view.InfoTipAt(bounds.center(), text, pos, width, screen));
    EXPECT_EQ(text, QStringLiteral("briques (64 x 64)"));
    const QRect label = view.LabelRect(item);
    EXPECT_TRUE(bounds.contains(label));
    EXPECT_GE(label.top(), bounds.top() + 32); // under the icon
    EXPECT_EQ(pos, view.viewport()->mapToGlobal(label.topLeft()));
    EXPECT_EQ(width, label.width());
    EXPECT_EQ(screen, QRect(view.viewport()->mapToGlobal(bounds.topLeft()), bounds.size()));
    EXPECT_FALSE(view.InfoTipAt(QPoint(295, 195), text, pos, width, screen));

    // The hint request shows that text.
    QHelpEvent help(QEvent::ToolTip, bounds.center(), view.viewport()->mapToGlobal(bounds.center()));
    QApplication::sendEvent(view.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("briques (64 x 64)"));
    QWidget *tip = VisibleToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->pos(), pos);
    QToolTip::hideText();
}

TEST(MyScrollBox, EveryKeyReachesItsOwnHandlers)
{
    TestApp app;
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *edit = new QLineEdit(&dialog);
    auto *box = new TMyScrollBox(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(edit);
    layout->addWidget(box);
    layout->addWidget(ok);
    int shortcuts = 0, okClicks = 0;
    auto *action = new QAction(&dialog);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    dialog.addAction(action);
    QObject::connect(action, &QAction::triggered, [&] { ++shortcuts; });
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    QList<int> downs, ups;
    QString chars;
    box->OnKeyDown = [&](TMyScrollBox *, int &key, Qt::KeyboardModifiers) { downs << key; };
    box->OnKeyUp = [&](TMyScrollBox *, int &key, Qt::KeyboardModifiers) { ups << key; };
    box->OnKeyPress = [&](TMyScrollBox *, QChar &c) { chars += c; };
    dialog.show();
    QApplication::processEvents();
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());

    const int keys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Down, Qt::Key_Return,
                        Qt::Key_Escape};
    for (int key : keys)
        QTest::keyClick(box, Qt::Key(key));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_B);
    downs.removeAll(Qt::Key_Control); // the modifier's own press
    ups.removeAll(Qt::Key_Control);
    EXPECT_EQ(downs, QList<int>({Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Down,
                                 Qt::Key_Return, Qt::Key_Escape, Qt::Key_A, Qt::Key_B}));
    EXPECT_EQ(ups.size(), downs.size());
    EXPECT_TRUE(chars.endsWith(QLatin1Char('b')));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(shortcuts, 0);

    // Elsewhere in the dialog the same keys keep their usual meaning.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(shortcuts, 1);
}

TEST_F(ShellFolderFixture, DetailsViewShowsSizesAndDates)
{
    QFile big(Sub(QStringLiteral("a.BMP")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(2049, 'x')); // 3 Ko, rounded up
    big.close();
    TExtShellListView list;
    list.resize(520, 200);
    list.SetPath(root);
    list.SetMask(QStringLiteral("*.bmp;*.txt"));
    ASSERT_EQ(Names(list), QStringList({"d", "a.BMP", "b.txt"}));
    const QModelIndex a = list.model()->index(1, 0);
    EXPECT_EQ(a.data(Qt::UserRole + 3).toString(), QStringLiteral("3 Ko"));
    EXPECT_EQ(list.model()->index(2, 0).data(Qt::UserRole + 3).toString(), QStringLiteral("1 Ko"));
    EXPECT_EQ(list.model()->index(0, 0).data(Qt::UserRole + 3).toString(), QString()); // folder
    EXPECT_EQ(a.data(Qt::UserRole + 4).toString(),
              QFileInfo(Sub(QStringLiteral("a.BMP"))).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm")));

    // Painted: something in the size column of the file's row in the details view, nothing
    // there in the icon view.
    auto inkRight = [&](int row) {
        list.show();
        QApplication::processEvents();
        const QImage image = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r = list.visualRect(list.model()->index(row, 0));
        const QRgb base = list.viewport()->palette().color(QPalette::Base).rgb();
        int ink = 0;
        for (int y = r.top(); y <= r.bottom() && y < image.height(); ++y)
            for (int x = 250; x < 330 && x < image.width(); ++x)
                ink += image.pixel(x, y) != base;
        return ink;
    };
    list.SetViewStyle(vsReport);
    EXPECT_GT(inkRight(1), 0);
    EXPECT_EQ(inkRight(0), 0); // a folder has no size
    list.SetViewStyle(vsList);
    EXPECT_EQ(inkRight(1), 0);
}
