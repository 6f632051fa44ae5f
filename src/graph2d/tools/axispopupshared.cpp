/*
 * Filters the keys of the panels' whole-number edits, turns their text into numbers and colours
 * the caption strip. AxisPopupEditKey takes a key press before the edit does and asks
 * AxisPopupKeyAllowed about printable characters only. A paste does not pass that filter, so
 * AxisPopupEditValue checks the whole text again.
 */
#include "graph2d/tools/axispopupshared.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

#include "common/numberformat.h"
#include "controls/gradientshape.h"
#include "controls/updown.h"
#include "common/colors.h"
#include "platform/qtcolor.h"

namespace jorvane {

bool AxisPopupKeyAllowed(const QLineEdit *edit, QChar key)
{
    if (key.isDigit() && key.unicode() < 128)
        return true;
    if (key == QChar(8))
        return true;
    if (key == QLatin1Char('-') && edit) {
        // A typed key replaces the selection, so its start counts: with "12" wholly selected, "-"
        // is accepted wherever the caret is.
        const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        return caret == 0;
    }
    // Enter passes the filter and is then dropped; everything else is refused.
    return false;
}

int32_t AxisPopupEditValue(QLineEdit *edit, int32_t current, int32_t emptyValue, bool isSize, bool &live)
{
    const QString text = edit->text();
    int32_t value = current;
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+")) {
        value = emptyValue;
    } else {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok, 10);
        // 3000000000 parses as 64 bits but fails this range test, so current goes back into the
        // edit.
        if (ok && n >= INT32_MIN && n <= INT32_MAX) {
            value = int32_t(n);
        } else {
            live = false;
            edit->setText(FormatInteger(current));
            live = true;
        }
    }
    // The floor also covers emptyValue: a size edit left empty with emptyValue 0 gives 1.
    if (isSize)
        value = std::max<int32_t>(1, value);
    return value;
}

bool AxisPopupEditKey(QObject *watched, QEvent *event, std::initializer_list<std::pair<QLineEdit *, TUpDown *>> edits,
                      bool &handled)
{
    handled = false;
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    TUpDown *updown = nullptr;
    for (const auto &[e, u] : edits)
        if (edit && e == edit)
            updown = u;
    if (!updown)
        return false;
    handled = true;
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
        updown->Click(k->key() == Qt::Key_Up);
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        return true;
    if (k->key() == Qt::Key_Backspace)
        return false;
    const QString text = k->text();
    // The result is inverted: an allowed character returns false, so the event goes on to the
    // edit, which inserts it.
    if (!text.isEmpty() && text.at(0).isPrint())
        return !AxisPopupKeyAllowed(edit, text.at(0));
    return false;
}

void AxisPopupStripColours(TGradientShape *shape)
{
    shape->SetStyle(TGradientShape::grHorizontal);
    shape->SetSteps(100);
    const TColor start = ColorToRGBValue(clActiveCaption);
    TColor end = ColorToRGBValue(clGradientActiveCaption);
    // A start of brightness 100 counts as 140: an end of 130 is replaced, one of 150 is kept.
    if (std::lround(1.4 * ColorBrightness(start)) > ColorBrightness(end))
        end = LightenColor(start, 40);
    shape->SetStartColor(QColorOf(start));
    shape->SetEndColor(QColorOf(end));
    shape->setCursor(Qt::SizeAllCursor);
}

} // namespace jorvane
