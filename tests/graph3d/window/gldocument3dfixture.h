#pragma once
// The documents' fixture of the 3D window: a calculator faked as far as the File menu reaches it,
// a folder of its own, and the program's document workspace (every document holds the main 2D
// window's share: while that window does not exist it is written empty, and checked and
// dropped when read).
#include "../../support/failingsection.h"
#include "../../support/picturedifference.h"
#include "../gl3dfixture.h"
#include "../window3dfixture.h"

#include "app/programstartup.h"
#include "common/options.h"
#include "controls/recentfilelist.h"
#include "documents/documentcommands.h"
#include "documents/documenthosts.h"
#include "drawing/objecttables.h"
#include "drawing/textobject.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "controls/modalform.h"
#include "controls/texturelibrary.h"
#include "graph3d/documents/documentworkspace3d.h"
#include "graph3d/tools/texture3ddialog.h"
#include "graphwidgets/fills/texturebox.h"
#include "language/optable/operatormemory.h"
#include "platform/systemhelpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QJsonArray>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtEndian>

namespace jorvane {
namespace {

// The calculator as far as the File menu reaches it: its three recent lists, in memory.
class FakeCalculator3D final : public ICalculatorCommands {
public:
    FakeCalculator3D()
    {
        const TRecentFileList::Storage none{[](int) { return QStringList(); }, [](const QStringList &) { return true; }};
        for (int k = 0; k < 3; ++k)
            lists[k] = std::make_unique<TRecentFileList>(QStringLiteral("list%1").arg(k), 4, none);
    }
    void ShowHistory() override {}
    void RunTextOptions(QWidget &) override {}
    void ApplyEditFonts() override {}
    void ChangeMenusDisplayMode(bool) override {}
    void SaveOperatorsFile(bool) override {}
    void EraseSomeOperators() override {}
    TRecentFileList *RecentFiles(int kind) const override { return kind >= 0 && kind < 3 ? lists[kind].get() : nullptr; }
    void SetRecentFilesShown(int kind, bool shown) override { shownCalls << QStringLiteral("%1:%2").arg(kind).arg(shown); }
    std::unique_ptr<TRecentFileList> lists[3];
    QStringList shownCalls;
};

class GLDocument3DTest : public GL3DTest {
protected:
    void SetUp() override
    {
        GL3DTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(dir.isValid());
        entryLists().reset();
        documentState().reset();
        SetCalculatorCommands(&calculator);
        setDocumentWorkspace(&workspace);
    }
    void TearDown() override
    {
        setDocumentWorkspace(nullptr);
        SetCalculatorCommands(nullptr);
        documentState().reset();
        entryLists().reset();
        GL3DTest::TearDown();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    static QByteArray bytesOf(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static std::int64_t evaluations(const Window3D &w, int index)
    {
        return w->Functions.Functions[size_t(index)]->SurfaceEvaluations;
    }
    bool save(const QString &file)
    {
        qint64 size = 0;
        return SaveDocument(file, size, false, false);
    }
    QTemporaryDir dir;
    FakeCalculator3D calculator;
    TGraph3DDocumentWorkspace &workspace = ProgramDocumentWorkspace();
};

} // namespace
} // namespace jorvane
