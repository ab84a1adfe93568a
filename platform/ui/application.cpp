/*
 * Owns the forms and helper objects of one application object, and gives event handlers one place
 * where their errors end. A form adopted here leaves the list before its destroy step runs,
 * whether through FreeForm or the destructor. ReleaseForm only hides the form and leaves the
 * freeing to a later turn of the event loop. Guard and HandleException together turn exceptions
 * into a handler call or an error box. EnsureQtApplication must come before any widget is made in
 * a process that has no QApplication yet.
 */
#include "platform/ui/application.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_messages.h"

namespace qk::ui {

TApplication::TApplication(std::string name) : name_(std::move(name)) {}

TApplication::~TApplication() {
    // Newest first: later forms may use earlier ones while they go.
    while (!forms_.empty()) {
        // Taking the form out of the list first means Owns and Forms no longer report it while
        // DoDestroy runs. The loop rereads the list on each pass, so a destroy handler may adopt
        // or free other forms.
        std::unique_ptr<TForm> f = std::move(forms_.back());
        forms_.pop_back();
        f->DoDestroy();
        f.reset();
    }
    // Helper objects go after the last form, so a form can still use them while it is destroyed.
    while (!objects_.empty()) {
        objects_.back().reset();
        objects_.pop_back();
    }
}

void TApplication::Adopt(std::unique_ptr<TForm> form) { forms_.push_back(std::move(form)); }

void TApplication::AdoptObject(std::unique_ptr<QObject> object) { objects_.push_back(std::move(object)); }

bool TApplication::Owns(const TForm* form) const {
    return std::any_of(forms_.begin(), forms_.end(), [form](const auto& f) { return f.get() == form; });
}

std::vector<TForm*> TApplication::Forms() const {
    std::vector<TForm*> r;
    for (const auto& f : forms_) r.push_back(f.get());
    return r;
}

void TApplication::FreeForm(TForm* form) {
    if (!form) return;
    auto it = std::find_if(forms_.begin(), forms_.end(), [form](const auto& f) { return f.get() == form; });
    if (it != forms_.end()) {
        std::unique_ptr<TForm> owned = std::move(*it);
        forms_.erase(it);
        owned->DoDestroy();
        owned.reset();
    } else {
        form->DoDestroy();
        delete form;
    }
}

void TApplication::ReleaseForm(TForm* form) {
    if (!form) return;
    form->hide();
    // The form may be freed by other means before the timer fires; the QPointer is then null and
    // nothing is freed twice.
    QPointer<TForm> guard(form);
    QTimer::singleShot(0, [this, guard]() {
        if (guard) FreeForm(guard.data());
    });
}

void TApplication::HandleException(const std::exception& e) noexcept {
    if (dynamic_cast<const qk::EAbort*>(&e)) return;
    try {
        if (onException_) {
            onException_(e);
            return;
        }
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    } catch (const qk::EAbort&) {
    } catch (...) {
        // The handler itself failed: show at least the error's own text.
        try {
            MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
        } catch (...) {
        }
    }
}

void TApplication::HandleUnknownException() noexcept {
    // Wrapped as a std::exception, so that the same handler and error box serve it.
    std::runtime_error e("Erro desconhecido.");
    HandleException(e);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::CreateHandle() { handleCreated_ = true; }

void Guard(TApplication* app, const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const qk::EAbort&) {
    } catch (const std::exception& e) {
        if (app) {
            app->HandleException(e);
        } else {
            try {
                MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
            } catch (...) {
            }
        }
    } catch (...) {
        if (app) app->HandleUnknownException();
    }
}

TWaitCursor::TWaitCursor() {
    // Qt keeps override cursors on a stack, so nested instances each undo only their own.
    if (QGuiApplication::instance()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TWaitCursor::~TWaitCursor() {
    if (QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
}

void PrepareQtProcess() {
    PrepareRuntimeDir();
    InstallQtMessageFilter();
}

void EnsureQtApplication() {
    if (QCoreApplication::instance()) return;
    PrepareQtProcess();
    const char* display = std::getenv("DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Offscreen is chosen only when both variables are unset or empty: DISPLAY=":0" or a preset
    // platform leaves Qt's choice alone.
    if ((!display || !*display) && (!platform || !*platform)) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv for its whole life, so they are static.
    static int argc = 1;
    static char name[] = "quirmak";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace qk::ui
