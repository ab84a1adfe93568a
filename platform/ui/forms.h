#pragma once
// The form base: a top-level window with the events and modal behaviour that
// the system's forms are written against.
#include <QDialog>
#include <functional>
#include <string>

#include "platform/ui/dialogs.h"

namespace qk::ui {

class TApplication;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(TApplication* app, QWidget* parent = nullptr);
    ~TForm() override;

    TApplication* Application() const { return app_; }
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    // Events. Every handler runs under the application's guard.
    std::function<void()> OnCreate;
    std::function<void()> OnShow;
    std::function<void(TCloseAction&)> OnClose;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void()> OnDestroy;
    // Key preview: the form sees keys before the focused control. key is a
    // Qt::Key; setting key to 0 consumes it. text holds the typed character.
    bool KeyPreview = false;
    std::function<void(int& key, Qt::KeyboardModifiers mods)> OnKeyDown;
    std::function<void(char32_t& ch)> OnKeyPress;

    // Runs the creation event (CreateForm calls it once).
    void DoCreate();
    // Runs the destruction event once; the owner calls it before deleting
    // the form, while the whole object is still alive.
    void DoDestroy();

    // Shows the form modally and returns its modal result. Closing it without
    // a result gives mrCancel.
    int ShowModal();
    void Show();
    // Asks the form to close: OnCloseQuery, then OnClose with its action.
    void Close();
    int ModalResult() const { return modalResult_; }
    // Setting a result while the form is shown modally closes it.
    void SetModalResult(int result);
    bool Modal() const { return modal_; }

    // Focus moves as a dialog's next-control request does.
    void SelectNext(bool forward = true);
    QWidget* ActiveControl() const;
    void SetActiveControl(QWidget* w);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;
    void reject() override;

    // Runs a handler under the application's guard.
    void Guarded(const std::function<void()>& fn);

private:
    bool HandlePreviewKey(QKeyEvent* event);

    TApplication* app_;
    std::string name_;
    int modalResult_ = mrNone;
    bool modal_ = false;
    bool closing_ = false;
    bool destroyed_ = false;
};

} // namespace qk::ui
