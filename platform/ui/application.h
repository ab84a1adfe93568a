#pragma once
// The per-library application object: owns the library's forms and global
// dialogs, holds the exception handler, releases forms later on request and
// shows the wait cursor. Each shared library has its own instance (its own
// globals), as each Windows library had its own.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/runtime_dir.h"

class QObject;
class QWidget;

namespace qk::ui {

class TForm;

class TApplication {
public:
    explicit TApplication(std::string name);
    ~TApplication();   // frees every form and object it still owns, newest first
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const std::string& Name() const { return name_; }

    // Creates a form owned by the application (Application.CreateForm).
    template <class F, class... Args>
    F* CreateForm(Args&&... args) {
        auto form = std::make_unique<F>(std::forward<Args>(args)...);
        F* raw = form.get();
        Adopt(std::move(form));
        raw->DoCreate();
        return raw;
    }
    // Takes ownership of a form or any QObject.
    void Adopt(std::unique_ptr<TForm> form);
    void AdoptObject(std::unique_ptr<QObject> object);
    // Frees an owned form now (Free). Unknown forms are deleted all the same.
    void FreeForm(TForm* form);
    // Frees an owned form once the current event has been handled (Release).
    void ReleaseForm(TForm* form);
    bool Owns(const TForm* form) const;
    std::vector<TForm*> Forms() const;

    // The exception handler (OnException). HandleException never throws: the
    // silent abort is dropped; with no handler, or when the handler itself
    // fails, the error's own text is shown in an error box.
    using ExceptionHandler = std::function<void(const std::exception&)>;
    void SetOnException(ExceptionHandler handler) { onException_ = std::move(handler); }
    bool HasExceptionHandler() const { return bool(onException_); }
    void HandleException(const std::exception& e) noexcept;
    void HandleUnknownException() noexcept;

    // Lets Qt process the events waiting in its queue (ProcessMessages).
    void ProcessMessages();
    // The main window that the library's forms centre on ("application window").
    void CreateHandle();
    bool HandleCreated() const { return handleCreated_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<std::unique_ptr<QObject>> objects_;
    ExceptionHandler onException_;
    bool handleCreated_ = false;
};

// Runs an event handler under the guard: the silent abort is dropped and any
// other exception goes to the application's exception handler. Nothing
// crosses into the Qt event loop.
void Guard(TApplication* app, const std::function<void()>& handler) noexcept;

// Shows the hourglass while alive (Screen.Cursor := crHourGlass … crDefault).
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The private run-time folder, made before the QApplication (runtime_dir.h).
using qk::PrepareRuntimeDir;

// The set-up of a process before it builds its QApplication: the run-time
// folder above and the filter of Qt's messages (qt_messages.h).
void PrepareQtProcess();

// Makes sure a QApplication exists (the host normally owns it; command-line
// tools and tests create one offscreen).
void EnsureQtApplication();

} // namespace qk::ui
