/*
 * Gives a QDialog form-style events, modal results and close actions. Closing goes through
 * OnCloseQuery, which may refuse, and then OnClose, which picks the action; modal forms do this in
 * SetModalResult's deferred step, modeless ones directly in Close. Qt's own close and done calls
 * are turned into these paths, and closing_ marks the moment when the form really closes, so that
 * they pass through. An application-wide event filter lets the form see keys before its controls
 * do.
 */
#include "platform/ui/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include "platform/ui/application.h"

namespace qk::ui {

TForm::TForm(TApplication* app, QWidget* parent) : QDialog(parent), app_(app) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    qApp->installEventFilter(this);
}

TForm::~TForm() {
    // qApp is null once the application object is gone, which a form may outlive.
    if (qApp) qApp->removeEventFilter(this);
}

void TForm::DoDestroy() {
    if (destroyed_) return;
    // Set before the handler runs, so a nested call from OnDestroy does not run it again. The
    // destructor does not call DoDestroy, so OnDestroy runs only if this is called beforehand.
    destroyed_ = true;
    Guarded(OnDestroy);
}

std::string TForm::Caption() const { return windowTitle().toStdString(); }

void TForm::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void TForm::Guarded(const std::function<void()>& fn) {
    if (fn) Guard(app_, fn);
}

void TForm::DoCreate() { Guarded(OnCreate); }

void TForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and do not count as a new OnShow.
    if (!event->spontaneous()) Guarded(OnShow);
}

int TForm::ShowModal() {
    // Both members are set before exec because OnShow runs inside it and may already set a result.
    modal_ = true;
    modalResult_ = mrNone;
    setModal(true);
    exec();
    modal_ = false;
    int r = modalResult_ == mrNone ? int(mrCancel) : modalResult_;
    modalResult_ = r;
    return r;
}

void TForm::Show() {
    setModal(false);
    show();
    raise();
    activateWindow();
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    if (!modal_ || result == mrNone) return;
    // As in a modal loop, the result is looked at once the current event is
    // handled, so a result set later in the same handler stands.
    QTimer::singleShot(0, this, [this]() {
        if (!modal_ || modalResult_ == mrNone || closing_) return;
        bool canClose = true;
        if (OnCloseQuery) Guard(app_, [&] { OnCloseQuery(canClose); });
        TCloseAction action = TCloseAction::caHide;
        if (canClose && OnClose) Guard(app_, [&] { OnClose(action); });
        if (!canClose || action == TCloseAction::caNone) {
            // A refused close clears the result, so the modal loop goes on and a later result
            // starts afresh.
            modalResult_ = mrNone;
            return;
        }
        closing_ = true;
        // Calls the base version by name; the override would only route back to SetModalResult
        // while closing_ is down.
        QDialog::done(modalResult_);
        closing_ = false;
        // Comes last because the form may not be used once it has been released.
        if (action == TCloseAction::caFree && app_) app_->ReleaseForm(this);
    });
}

void TForm::Close() {
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    bool canClose = true;
    if (OnCloseQuery) Guard(app_, [&] { OnCloseQuery(canClose); });
    if (!canClose) return;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) Guard(app_, [&] { OnClose(action); });
    switch (action) {
    case TCloseAction::caNone: return;
    case TCloseAction::caMinimize: showMinimized(); return;
    case TCloseAction::caFree:
        if (app_) {
            app_->ReleaseForm(this);
            return;
        }
        // Without an application to release it, the form is only hidden.
        [[fallthrough]];
    case TCloseAction::caHide:
        closing_ = true;
        hide();
        closing_ = false;
        return;
    }
}

void TForm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // Qt must not close the window by itself; Close asks the handlers and hides the form if they
    // agree.
    event->ignore();
    Close();
}

void TForm::done(int r) {
    // Qt's own accept/reject paths come here; route them through the modal result.
    if (closing_) {
        QDialog::done(r);
        return;
    }
    SetModalResult(r == QDialog::Accepted ? mrOk : mrCancel);
}

void TForm::reject() {
    // Esc does not close a form by itself; a menu item's shortcut does that.
}

void TForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm::HandlePreviewKey(QKeyEvent* event) {
    int key = event->key();
    if (OnKeyDown) {
        Guard(app_, [&] { OnKeyDown(key, event->modifiers()); });
        if (key == 0) return true;
    }
    if (OnKeyPress) {
        // Keys without text, such as F5 or the arrows, leave ch at 0 and skip OnKeyPress. Handlers
        // swallow a key by setting their argument to 0.
        char32_t ch = 0;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            ch = 13;
        else if (event->key() == Qt::Key_Escape)
            ch = 27;
        else if (event->key() == Qt::Key_Backspace)
            ch = 8;
        else if (!event->text().isEmpty())
            ch = event->text().toUcs4().value(0);
        if (ch != 0) {
            Guard(app_, [&] { OnKeyPress(ch); });
            if (ch == 0) return true;
        }
    }
    return false;
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && KeyPreview) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Every form filters the whole application, so keys for other windows are passed over
        // here. Receivers that are not widgets fail the cast.
        if (w && w->window() == this) {
            if (HandlePreviewKey(static_cast<QKeyEvent*>(event))) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm::SelectNext(bool forward) { focusNextPrevChild(forward); }

QWidget* TForm::ActiveControl() const {
    QWidget* w = QApplication::focusWidget();
    if (w && w->window() == this && w != this) return w;
    // When focus is elsewhere, falls back to the child this form remembers as its last focus.
    w = focusWidget();
    return w == this ? nullptr : w;
}

void TForm::SetActiveControl(QWidget* w) {
    if (w) {
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* current = ActiveControl()) current->clearFocus();
}

} // namespace qk::ui
