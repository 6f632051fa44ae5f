#include "graphwidgets/entries/entrystatepanel.h"

#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

#include "common/fontstyles.h"
#include "controls/entryrichedit.h"
#include "platform/qtcolor.h"
#include "settings/textoptions.h"

namespace jorvane {

int DrawEntryStatePanel(QPainter &p, const QRect &r, int state, const QString &text)
{
    static constexpr int pictures[8] = {2, 1, 1, 1, 0, 3, 4, 1};
    const TextOptions &t = textOptions();
    const TColor colours[8] = {t.COLTXT_ANAERR,  t.COLTXT_ANAOPVAL, t.COLTXT_RAPPEL,    t.COLTXT_SUPERPO,
                               t.COLTXT_FRAPPE,  t.COLTXT_PAJOUT,   TColor(0x1DDD26), t.COLTXT_ANAOPVAL};
    state = std::clamp(state, 0, 7);
    QFont f = p.font();
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(state == 3 && (t.POLSTYLE_SUPERPO & fsUnderline));
    f.setStrikeOut(false);
    p.setFont(f);
    static const QList<QPixmap> figures = EntryStateFigures();
    const QPixmap &icon = figures[pictures[state]];
    p.drawPixmap(r.left() + 1, r.bottom() - icon.height() + 1, icon);
    p.setPen(QColorOf(colours[state]));
    p.drawText(QRect(r.left() + icon.width() + 2, r.top(), r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               text);
    if (text.size() <= 1)
        return 0;
    return r.left() + icon.width() + QFontMetrics(f).horizontalAdvance(text) + 6 + 2;
}

} // namespace jorvane
