#pragma once
// The calculator's commands as the graph windows' tests fake them: every command doing nothing
// (a fake overrides the ones it watches), and the three recent lists of the File menu.
#include "controls/widgets/recentfilelist.h"
#include "graphwidgets/links/calculatorlinks.h"

#include <QStringList>

#include <array>
#include <memory>

namespace jorvane {

class NoCalculatorCommands : public ICalculatorCommands {
public:
    void ShowHistory() override {}
    void RunTextOptions(QWidget &) override {}
    void ApplyEditFonts(QObject *) override {}
    void ChangeMenusDisplayMode(bool) override {}
    void SaveOperatorsFile(bool, QWidget *) override {}
    void EraseSomeOperators() override {}
};

// Its three recent lists (documents, operator files, pictures) kept in memory, each list shown
// or hidden recorded as "kind:shown".
class FakeCalculatorCommands : public NoCalculatorCommands {
public:
    struct List {
        const char *Name;
        int Length;
    };
    explicit FakeCalculatorCommands(const std::array<List, 3> &made)
    {
        const TRecentFileList::Storage none{[](int) { return QStringList(); }, [](const QStringList &) { return true; }};
        for (int k = 0; k < 3; ++k)
            lists[k] = std::make_unique<TRecentFileList>(QString::fromLatin1(made[size_t(k)].Name),
                                                         made[size_t(k)].Length, none);
    }
    TRecentFileList *RecentFiles(int kind) const override { return kind >= 0 && kind < 3 ? lists[kind].get() : nullptr; }
    void SetRecentFilesShown(int kind, bool shown) override { shownCalls << QStringLiteral("%1:%2").arg(kind).arg(shown); }

    std::unique_ptr<TRecentFileList> lists[3];
    QStringList shownCalls;
};

} // namespace jorvane
