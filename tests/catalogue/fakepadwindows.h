/*
 * Stands in for the real windows by answering IPadWindows from plain arrays indexed by window
 * number. A test first sets those arrays, directly or through Show, then runs the code under test,
 * whose queries read them. Commands coming back are appended to vectors or counted, and the test
 * compares these afterwards, in call order. ModeCommand is the one command that also changes what
 * a query answers. Window and kind numbers index the arrays unchecked, so they must lie below
 * Count and PadKindCount.
 */
#pragma once
// The calculator and the four graph windows in memory, each with an entry edit, recording what
// the pads and example mode ask of them. A test sets which windows exist, show and hold a pad.
#include <QWidget>

#include <array>
#include <utility>
#include <vector>

#include "../platform/qtapp.h"
#include "catalogue/padwindows.h"
#include "controls/entries/entryrichedit.h"

class FakePadWindows final : public jorvane::IPadWindows {
public:
    static constexpr int Count = jorvane::PadWindowCount;
    // Stands before the widgets because members are built in declaration order and destroyed in
    // reverse, and Qt needs its application object before the first QWidget.
    TestApp app;
    QWidget calculator;
    std::array<jorvane::TEntryRichEdit, Count> edits{
        jorvane::TEntryRichEdit(QStringLiteral("RichEditExpression")),
        jorvane::TEntryRichEdit(QStringLiteral("RichEditFonction")),
        jorvane::TEntryRichEdit(QStringLiteral("RichEditFonction")),
        jorvane::TEntryRichEdit(QStringLiteral("RichEditFonction")),
        jorvane::TEntryRichEdit(QStringLiteral("RichEditFonction"))};
    // Index 0 alone starts as existing and visible, and no window holds a pad yet.
    std::array<bool, Count> exists{{true, false, false, false, false}};
    std::array<bool, Count> visible{{true, false, false, false, false}};
    std::array<std::array<bool, jorvane::PadKindCount>, Count> attached{};
    std::array<int, Count> memoriseHidden{};
    int expressionChanges = 0;
    std::vector<std::pair<int, int>> modeCommands;     // window, kind
    std::vector<std::pair<int, bool>> menuChecks;       // window, checked
    std::vector<std::pair<int, bool>> calculatorChecks; // kind, checked
    struct Shown {
        int Window;
        QString Text, Name, Phrase;
    };
    std::vector<Shown> graphExamples;
    std::vector<int> resets, opened;

    // A graph window that shows and holds a pad of that kind.
    void Show(int window, int kind)
    {
        exists[size_t(window)] = visible[size_t(window)] = true;
        attached[size_t(window)][size_t(kind)] = true;
    }

    bool Exists(int w) const override { return exists[size_t(w)]; }
    bool Visible(int w) const override { return visible[size_t(w)]; }
    bool Minimised(int) const override { return false; }
    QWidget *Window(int w) const override
    {
        // Other windows yield null here, so only the calculator can serve as a widget.
        return w == jorvane::pwCalculator ? const_cast<QWidget *>(&calculator) : nullptr;
    }
    bool Attached(int w, int k) const override { return attached[size_t(w)][size_t(k)]; }
    jorvane::TEntryRichEdit *FunctionEdit(int w) const override
    {
        return const_cast<jorvane::TEntryRichEdit *>(&edits[size_t(w)]);
    }
    int OwnerOf(const QWidget *e) const override
    {
        // Compares addresses, so a child widget inside an edit is not found and gives -1, as null
        // does.
        for (int w = 0; w < Count; ++w)
            if (e == &edits[size_t(w)])
                return w;
        return -1;
    }
    void HideMemorise(int w) override { ++memoriseHidden[size_t(w)]; }
    void CalculatorExpressionChange() override { ++expressionChanges; }
    jorvane::TEntryLook EntryLook(int) const override { return {}; }
    // The window's mode command takes the pad off it.
    void ModeCommand(int w, int kind) override
    {
        modeCommands.push_back({w, kind});
        // After Show(2, 1), ModeCommand(2, 1) records {2, 1} and makes Attached(2, 1) false, while
        // the window stays visible.
        attached[size_t(w)][size_t(kind)] = false;
    }
    void SetPadMenuItemChecked(int w, int, bool checked) override { menuChecks.push_back({w, checked}); }
    void SetCalculatorPadItemChecked(int kind, bool checked) override { calculatorChecks.push_back({kind, checked}); }
    // Does not read back calculatorChecks: the answer stays false even after an item was checked.
    bool CalculatorPadItemChecked(int) const override { return false; }
    void ShowGraphExample(int w, const jorvane::TOperatorExample &e, const QString &name,
                          const QString &phrase) override
    {
        graphExamples.push_back({w, e.Text, name, phrase});
    }
    bool ResetPrompt(int w) override
    {
        resets.push_back(w);
        // Each prompt is answered with true, so the path after a false answer cannot be driven
        // from here.
        return true;
    }
    void OpenGraphWindow(int w) override { opened.push_back(w); }
};
