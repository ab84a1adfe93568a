#pragma once
// Waiting in GUI tests for the event a step needs, never for a fixed time.
//
//   ASSERT_TRUE(qk::testing::WaitFor([&] { return form->isActiveWindow(); }));
//   qk::testing::RunPendingEvents();             // what the last step queued has run
//   qk::testing::WhenShown(dialog, [&] { ... }); // once the dialog shows, inside its own loop
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace qk::testing {

// How long a test waits for an event before it fails rather than hang. A bound,
// not a pause: a wait ends as soon as its event comes, so only a test whose
// event never comes waits this long (a loaded machine or a sanitizer build
// never comes near it).
inline constexpr int kHangGuardMs = 60000;

// Runs the event loop until `condition` holds (true), or until the guard
// expires (false).
inline bool WaitFor(const std::function<bool()>& condition, int guardMs = kHangGuardMs) {
    return QTest::qWaitFor(condition, guardMs);
}

// Runs the events queued now (posted events, timers already due, deferred
// deletions) and those they queue in turn. Timers not yet due stay pending:
// this waits for nothing.
inline void RunPendingEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

namespace detail {

// Watches for the Show event of the windows `accepts` takes and runs `fn` once, queued.
class ShowWatcher : public QObject {
public:
    ShowWatcher(QObject* watched, std::function<bool(QObject*)> accepts, std::function<void(QObject*)> fn,
                QObject* owner)
        : QObject(owner), watched_(watched), accepts_(std::move(accepts)), fn_(std::move(fn)) {
        watched_->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && fn_ && accepts_(o)) {
            watched_->removeEventFilter(this);
            QPointer<QObject> shown(o);
            QTimer::singleShot(0, this, [shown, fn = std::exchange(fn_, {})] {
                if (shown) fn(shown);
            });
        }
        return false;
    }

private:
    QObject* watched_;
    std::function<bool(QObject*)> accepts_;
    std::function<void(QObject*)> fn_;
};

} // namespace detail

// Runs `fn` once, from the event loop, right after `w` is next shown: a modal
// dialog's own loop has started by then, so `fn` may press its buttons. The
// watcher is a child of `owner` (default `w`) and goes with it; it is returned
// so that a test can see it gone.
inline QPointer<QObject> WhenShown(QWidget* w, std::function<void()> fn, QObject* owner = nullptr) {
    return new detail::ShowWatcher(
        w, [w](QObject* o) { return o == w; }, [fn = std::move(fn)](QObject*) { fn(); }, owner ? owner : w);
}

// The same for the next window of class W to show, wherever it is made (a
// dialog a button makes on demand). The watcher is a child of `owner`.
template <class W>
QPointer<QObject> WhenShown(std::function<void(W*)> fn, QObject* owner) {
    return new detail::ShowWatcher(
        qApp, [](QObject* o) { return o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && qobject_cast<W*>(o); },
        [fn = std::move(fn)](QObject* o) { fn(static_cast<W*>(o)); }, owner);
}

} // namespace qk::testing
