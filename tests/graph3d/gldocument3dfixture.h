#pragma once
// The documents' fixture of the 3D window: a calculator faked as far as the File menu reaches it,
// a folder of its own, and the program's document workspace (every document holds the main 2D
// window's share: while that window does not exist it is written empty, and checked and
// dropped when read).
#include "../support/failingsection.h"
#include "../support/fakecalculatorcommands.h"
#include "../support/picturedifference.h"
#include "gl3dfixture.h"
#include "window3dfixture.h"

#include "app/programstartup.h"
#include "common/program/options.h"
#include "controls/widgets/recentfilelist.h"
#include "documents/documentcommands.h"
#include "documents/documenthosts.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "controls/widgets/modalform.h"
#include "controls/textures/texturelibrary.h"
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
class FakeCalculator3D final : public FakeCalculatorCommands {
public:
    FakeCalculator3D() : FakeCalculatorCommands({{{"list0", 4}, {"list1", 4}, {"list2", 4}}}) {}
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
