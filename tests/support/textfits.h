#pragma once
// Whether the texts of a window are shown whole at the size it has: every button, box and
// one-line label is at least as wide as its text asks, and no two of them overlap.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <vector>

// The visible controls under w that show a text of their own.
inline std::vector<const QWidget *> TextControlsUnder(const QWidget *w)
{
    std::vector<const QWidget *> out;
    for (const QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(w) || c->isWindow())
            continue;
        if (const auto *b = qobject_cast<const QAbstractButton *>(c); b && !b->text().isEmpty())
            out.push_back(c);
        else if (const auto *l = qobject_cast<const QLabel *>(c); l && !l->text().isEmpty() && !l->wordWrap())
            out.push_back(c);
    }
    return out;
}

// The line of a control that its text takes: its whole width, the font's height in its middle
// (the frames of two rows of buttons may touch while their texts stand apart).
inline QRect TextBand(const QWidget *c)
{
    const int h = std::min(c->height(), c->fontMetrics().height());
    return QRect(c->x(), c->y() + (c->height() - h) / 2, c->width(), h);
}

// Each text control under w whole, and apart from the others of its parent.
inline void ExpectTextsWhole(const QWidget *w)
{
    const std::vector<const QWidget *> controls = TextControlsUnder(w);
    for (const QWidget *c : controls) {
        QString text;
        if (const auto *b = qobject_cast<const QAbstractButton *>(c)) {
            text = b->text();
            // A button asks in its size hint for its text, its picture and its frame.
            EXPECT_GE(c->width(), c->sizeHint().width()) << text.toStdString();
        } else {
            const auto *l = static_cast<const QLabel *>(c);
            text = l->text();
            const int room = l->contentsRect().width() - 2 * l->margin() - 2 * std::max(0, l->indent());
            EXPECT_GE(room, l->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        }
        EXPECT_LE(c->geometry().right(), c->parentWidget()->width() - 1) << text.toStdString();
        for (const QWidget *o : controls)
            if (o != c && o->parentWidget() == c->parentWidget()) {
                EXPECT_FALSE(TextBand(c).intersects(TextBand(o)))
                    << text.toStdString() << " over " << o->objectName().toStdString();
            }
    }
}

// A dock's caption is not shortened: it ends before the close button.
inline void ExpectDockCaptionWhole(const QDockWidget *dock)
{
    const auto *close = dock->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(close, nullptr);
    const int text = QFontMetrics(dock->font()).horizontalAdvance(dock->windowTitle());
    const int margin = dock->style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock);
    EXPECT_LE(margin + text + margin, close->geometry().left()) << dock->windowTitle().toStdString();
}

// Each page chosen in turn: its caption whole, in view beside the scroll buttons.
inline void ExpectPageCaptionsWhole(QTabWidget *pages)
{
    QTabBar *bar = pages->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const QRect tab = bar->tabRect(i);
        EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << i;
        int right = bar->width();
        for (const QToolButton *b : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            if (b->isVisible())
                right = std::min(right, b->geometry().left());
        EXPECT_GE(tab.left(), 0) << i;
        EXPECT_LE(tab.right(), right - 1) << i;
    }
}
