/*
 * Gives pop-up tests a live window and a way to act on a pop-up whose opening call blocks. A test
 * queues its actions with whileOpen, then opens the pop-up; the event loop entered there runs
 * them, and a pop-up still visible is closed. The edit holds real Qt text but answers through the
 * rich editor interface, so text, caret and colours can be read back. Hooks and the info factory
 * are shared between tests, so they are reset before and after the test body.
 */
#pragma once
// What the pop-up tests share: an owner window with an edit, a pop-up run with actions queued
// for its loop, and a rich edit for the lists to complete.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "../platform/qtapp.h"
#include "controls/entries/infohover.h"
#include "controls/popups/popupwindow.h"
#include "language/hosts/analysishost.h"
#include "platform/qtcolor.h"

// A plain text edit seen as a rich editor; each character keeps its colour.
class TTestRichEdit : public QTextEdit, public jorvane::IRichEditor {
public:
    explicit TTestRichEdit(QWidget *parent = nullptr) : QTextEdit(parent) { setAcceptRichText(false); }

    // Swapping one character for one keeps the length, so an index into this text is also a
    // QTextCursor position.
    QString Text() const override { return toPlainText().replace(u'\n', u'\r'); }
    int CaretPosition() const override { return textCursor().position(); }
    void SetCaretPosition(int position) override
    {
        QTextCursor c = textCursor();
        // QTextCursor refuses a position outside the document and stays where it was; clamping
        // moves the caret to the nearest end instead.
        c.setPosition(clamp(position));
        setTextCursor(c);
    }
    jorvane::TColor BackColor() const override { return back_; }
    void SetBackColor(jorvane::TColor color) override { back_ = color; }
    void Clear() override { clear(); }
    void InsertText(int position, const QString &text, const jorvane::TRichCharFormat &format) override
    {
        QTextCursor c(document());
        c.setPosition(clamp(position));
        QTextCharFormat f;
        f.setForeground(jorvane::QColorOf(format.Color));
        c.insertText(text, f);
    }
    jorvane::TRichCharFormat CharFormatAt(int position) const override
    {
        if (position < 0 || position >= Text().size())
            return typing_;
        QTextCursor c(document());
        // charFormat() describes the character before the cursor, so the cursor goes one past the
        // wanted one: position 0 is read from cursor position 1.
        c.setPosition(position + 1);
        jorvane::TRichCharFormat f = typing_;
        const QColor q = c.charFormat().foreground().color();
        // Colour alone is read from the document; the other fields are those of the typing format.
        f.Color = jorvane::RGBColor(q.red(), q.green(), q.blue());
        return f;
    }
    void SetTextColor(int position, int count, jorvane::TColor color) override
    {
        QTextCursor c(document());
        c.setPosition(clamp(position));
        // Both ends are clamped, so a range running past the text is cut: position 2, count 5 in a
        // text of 4 colours characters 2 and 3.
        c.setPosition(clamp(position + count), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(jorvane::QColorOf(color));
        c.mergeCharFormat(f);
    }
    jorvane::TRichCharFormat TypingFormat() const override { return typing_; }
    void SetTypingFormat(const jorvane::TRichCharFormat &format) override { typing_ = format; }

private:
    // The upper bound is the length itself, because the place after the last character is a valid
    // caret position.
    int clamp(int p) const { return std::clamp(p, 0, int(Text().size())); }
    jorvane::TColor back_ = jorvane::clWhite;
    jorvane::TRichCharFormat typing_;
};

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
public:
    explicit KeyCounter(QWidget *w) { w->installEventFilter(this); }
    int Presses(int key) const { return int(std::count(keys.begin(), keys.end(), key)); }
    std::vector<int> keys;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent *>(e)->key());
        // False lets the event go on to the widget, so counting does not change what the key does.
        return false;
    }
};

class PopupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace jorvane;
        popupHooks().reset();
        LastOperatorInfoPosition() = QPoint(-1, -1);
        setOperatorInfoFactory(nullptr);
        owner = new QWidget;
        owner->setObjectName(QStringLiteral("owner"));
        owner->setGeometry(40, 40, 300, 200);
        auto *layout = new QVBoxLayout(owner);
        edit = new TTestRichEdit(owner);
        button = new QPushButton(QStringLiteral("Bouton"), owner);
        layout->addWidget(edit);
        layout->addWidget(button);
        owner->show();
        edit->setFocus();
    }
    void TearDown() override
    {
        // The edit and the button are children of owner and go with it; a test's own pop-up must
        // be deleted before this or be left to its parent.
        delete owner;
        jorvane::popupHooks().reset();
        jorvane::setOperatorInfoFactory(nullptr);
    }

    // Runs the actions one after the other inside the loop that run() enters; a pop-up still
    // open afterwards is closed, so that a failing test cannot hang.
    void whileOpen(std::vector<std::function<void()>> steps, QWidget *popup)
    {
        // Becomes null if a step deletes the pop-up, which the checks below rely on.
        QPointer<QWidget> guard(popup);
        // A zero timer waits for the next event loop, so this must be called before the call that
        // opens the pop-up; afterwards would be too late, as that call blocks.
        QTimer::singleShot(0, [steps, guard] {
            for (const auto &s : steps)
                s();
            if (guard && guard->isVisible())
                QTimer::singleShot(0, [guard] {
                    if (guard)
                        guard->close();
                });
        });
    }

    // A member, hence built before SetUp makes the first widget and destroyed after TearDown.
    TestApp app;
    QWidget *owner = nullptr;
    TTestRichEdit *edit = nullptr;
    QPushButton *button = nullptr;
};
