#include "graphwidgets/entries/entrystatepanel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>

#include "common/text/fontstyles.h"
#include "controls/entries/entryrichedit.h"
#include "platform/qtcolor.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// The text of the bar is drawn plain (state 3 may underline it, which takes no width).
QFont entryStateFont(const QFont &font)
{
    QFont f = font;
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    return f;
}

} // namespace

int EntryStatePanelWidth(const QFont &font, const QString &text)
{
    if (text.size() <= 1)
        return 0;
    // The panel starts after the bar's one-pixel frame.
    return 1 + EntryStateFigureWidth + QFontMetrics(entryStateFont(font)).horizontalAdvance(text) + 6 + 2;
}

void DrawEntryStatePanel(QPainter &p, const QRect &r, int state, const QString &text)
{
    static constexpr int pictures[8] = {2, 1, 1, 1, 0, 3, 4, 1};
    const TextOptions &t = textOptions();
    const TColor colours[8] = {t.COLTXT_ANAERR,  t.COLTXT_ANAOPVAL, t.COLTXT_RAPPEL,    t.COLTXT_SUPERPO,
                               t.COLTXT_FRAPPE,  t.COLTXT_PAJOUT,   TColor(0x1DDD26), t.COLTXT_ANAOPVAL};
    state = std::clamp(state, 0, 7);
    QFont f = entryStateFont(p.font());
    f.setUnderline(state == 3 && (t.POLSTYLE_SUPERPO & fsUnderline));
    p.setFont(f);
    static const QList<QPixmap> figures = EntryStateFigures();
    const QPixmap &icon = figures[pictures[state]];
    p.drawPixmap(r.left() + 1, r.bottom() - icon.height() + 1, icon);
    p.setPen(QColorOf(colours[state]));
    p.drawText(QRect(r.left() + icon.width() + 2, r.top(), r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               text);
}

QString EntryStatusHint(const QString &panelText)
{
    static const char *const stateTexts[] = {"analysé", "analysé et tracé", "mémorisé", "texte ajouté...",
                                             "fonction actuellement tracée", "?"};
    for (const char *t : stateTexts)
        if (panelText == QString::fromUtf8(t))
            return QStringLiteral("Status de l'entrée en cours");
    return panelText;
}

TEntryStatusShown EntryStatusShown(int state, const QString &text, bool pictureIncomplete)
{
    // 7 "analysé et tracé", 3 "fonction actuellement tracée".
    if (pictureIncomplete && (state == 7 || state == 3))
        return {4, QStringLiteral("tracé incomplet")};
    return {state, text};
}

namespace {

class EntryStatusHintFilter final : public QObject {
public:
    explicit EntryStatusHintFilter(TEntryStatusBar *bar) : QObject(bar), bar_(bar) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != bar_)
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseMove || type == QEvent::Enter)
            bar_->setToolTip(EntryStatusHint(bar_->PanelText));
        // The hint is the one place where a long message reads whole: Qt asks for the hints of
        // the active window only, and a message box answered leaves no window of ours active
        // where no window manager gives the activation back. While the mouse is over the bar its
        // window shows hints whether active or not.
        if (type == QEvent::Enter && !window_) {
            window_ = bar_->window();
            if (window_->testAttribute(Qt::WA_AlwaysShowToolTips))
                window_ = nullptr; // the window's own choice, left as it is
            else
                window_->setAttribute(Qt::WA_AlwaysShowToolTips);
        } else if ((type == QEvent::Leave || type == QEvent::Hide) && window_) {
            window_->setAttribute(Qt::WA_AlwaysShowToolTips, false);
            window_ = nullptr;
        }
        return false;
    }

private:
    TEntryStatusBar *bar_;
    QPointer<QWidget> window_; // the window whose hints the bar switched on
};

} // namespace

void FollowEntryStatusHint(TEntryStatusBar *bar)
{
    if (!bar)
        return;
    bar->setMouseTracking(true);
    bar->installEventFilter(new EntryStatusHintFilter(bar));
}

} // namespace jorvane
