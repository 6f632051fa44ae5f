#include "controls/pictures/screenanimations.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

constexpr int TickMs = 25;
constexpr int SaveOpenMs = 300;
constexpr int MemoMs = 400;

int roundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

// The layer above the screen the rectangle is drawn on; mouse and keys go through it.
class TAnimationLayer : public QWidget {
public:
    TAnimationLayer()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool
                               | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(QStringLiteral("AnimationLayer"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // Draws Rect (screen coordinates) on the layer covering Area; an empty rect draws nothing.
    void Show(const QRect &area, const QRect &rect)
    {
        rect_ = rect.translated(-area.topLeft());
        if (geometry() != area)
            setGeometry(area);
        if (!isVisible())
            show();
        update();
    }
    QRect Drawn() const { return rect_; }
    // What WINDOW shows in its part PART (its own coordinates) as the layer comes: drawn under
    // the rectangle, since a window system that composes no see-through windows shows the
    // layer's clear background black (the whole window went black while its file was saved).
    // The window's own picture, not the screen's: a dialog just closed over it may not have
    // left the screen yet.
    void TakeBackground(QWidget *window, const QRect &part) { background_ = window->grab(part); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (!background_.isNull())
            p.drawPixmap(0, 0, background_);
        if (rect_.isNull())
            return;
        // Seen on any background: a light line under a dark dotted one.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(rect_.normalized().adjusted(0, 0, -1, -1));
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(rect_.normalized().adjusted(0, 0, -1, -1));
    }

private:
    QRect rect_;
    QPixmap background_;
};

enum TKind { akSave, akOpen, akMemo, akCount };

struct TAnimation {
    QTimer *Timer = nullptr;
    QElapsedTimer Clock;
    bool FirstTick = false;
    QPointer<QWidget> Target;
    QWidget *Layer = nullptr;
    QRect From, To; // the memorise flight, screen coordinates
};

struct TAnimations {
    TAnimation Items[akCount];
    bool Closing = false;
};

TAnimations &animations()
{
    static TAnimations a;
    return a;
}

// The animation's layer, made over the part PART of WINDOW when the animation begins.
TAnimationLayer *layerOf(TAnimation &a, QWidget *window, const QRect &part)
{
    if (!a.Layer) {
        auto *layer = new TAnimationLayer;
        layer->TakeBackground(window, part);
        a.Layer = layer;
    }
    return static_cast<TAnimationLayer *>(a.Layer);
}

void finish(TAnimation &a)
{
    a.Timer->stop();
    a.FirstTick = false;
    // The layer is a window of its own, as large as the target: none stays once the
    // animation is over.
    if (a.Layer) {
        a.Layer->hide();
        a.Layer->deleteLater();
        a.Layer = nullptr;
    }
    // The window redraws what lay under the rectangle.
    if (a.Target)
        a.Target->update();
    a.Target = nullptr;
}

void tick(TKind kind)
{
    TAnimation &a = animations().Items[kind];
    if (!a.Target) {
        finish(a);
        return;
    }
    if (a.FirstTick) {
        a.Clock.start();
        a.FirstTick = false;
    }
    const int t = int(a.Clock.elapsed());
    if (t > (kind == akMemo ? MemoMs : SaveOpenMs)) {
        finish(a);
        return;
    }
    QWidget *w = a.Target;
    if (kind == akMemo) {
        const QRect area = a.From.united(a.To).adjusted(-1, -1, 1, 1);
        QWidget *window = w->window();
        layerOf(a, window, QRect(window->mapFromGlobal(area.topLeft()), area.size()))
            ->Show(area, MemoAnimationRect(a.From, a.To, t));
        return;
    }
    const QRect client(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QRect r = SaveOpenAnimationRect(kind == akSave, t, w->size());
    layerOf(a, w, w->rect())->Show(client, r.translated(client.topLeft()));
}

void start(TKind kind, QWidget *target)
{
    TAnimations &all = animations();
    TAnimation &a = all.Items[kind];
    // A window not shown has nothing for the rectangle to shrink into or grow out of: drawn
    // where it would be, it would cross whatever lies there.
    if (all.Closing || !target || !target->isVisible() || (a.Timer && a.Timer->isActive()))
        return;
    if (!a.Timer) {
        a.Timer = new QTimer;
        a.Timer->setInterval(TickMs);
        QObject::connect(a.Timer, &QTimer::timeout, [kind] { tick(kind); });
    }
    a.Target = target;
    a.FirstTick = true;
    a.Timer->start();
    tick(kind);
}

} // namespace

QRect SaveOpenAnimationRect(bool save, int t, QSize client)
{
    if (t > SaveOpenMs)
        return {};
    const double s = save ? t : SaveOpenMs - t;
    const double w = client.width(), h = client.height();
    const int left = roundHalfEven(s * w / SaveOpenMs * 0.7);
    const int top = roundHalfEven(s * h / SaveOpenMs * 0.7);
    const int right = roundHalfEven(w - s * w / SaveOpenMs * 0.3);
    const int bottom = roundHalfEven(h - s * h / SaveOpenMs * 0.3);
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

QRect MemoAnimationRect(const QRect &from, const QRect &to, int t)
{
    const double k = std::clamp(double(t) / MemoMs, 0.0, 1.0);
    const auto edge = [k](int a, int b) { return roundHalfEven(a + (b - a) * k); };
    // Edges as left, top, right and bottom lines (an empty target is a point).
    const int left = edge(from.left(), to.left());
    const int top = edge(from.top(), to.top());
    const int right = edge(from.left() + from.width(), to.left() + to.width());
    const int bottom = edge(from.top() + from.height(), to.top() + to.height());
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

void StartSaveAnimation(QWidget *target)
{
    start(akSave, target);
}

void StartOpenAnimation(QWidget *target)
{
    start(akOpen, target);
}

void StartMemoAnimation(QWidget *edit, QWidget *menuBar)
{
    if (!edit || !menuBar)
        return;
    TAnimation &a = animations().Items[akMemo];
    if (a.Timer && a.Timer->isActive())
        return;
    a.From = QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    a.To = QRect(menuBar->mapToGlobal(QPoint(110, 0)), QSize(0, 0));
    start(akMemo, edit);
}

bool AnimationRunning()
{
    for (const TAnimation &a : animations().Items)
        if (a.Timer && a.Timer->isActive())
            return true;
    return false;
}

QWidget *RunningAnimationWindow(bool save)
{
    const TAnimation &a = animations().Items[save ? akSave : akOpen];
    return a.Timer && a.Timer->isActive() ? a.Target.data() : nullptr;
}

void SetAnimationsClosing(bool closing)
{
    animations().Closing = closing;
}

} // namespace jorvane
