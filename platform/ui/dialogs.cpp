/*
 * Shows message boxes and text prompts, or hands them to an installed answerer that replies
 * without any window. MessageDlg and MessageBox both build a MessageBoxRequest, record it in the
 * shared list, then pass it to the answerer or to ShowReal. Input prompts have an answerer of
 * their own and are not recorded. The answerers and the list are process-wide state, so an
 * answerer stays in force until it is replaced, and the list grows until it is cleared.
 */
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace qk::ui {
namespace {

// A function-local static is built on first use, so an answerer can be set even while other static
// objects are still being initialised.
MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer a;
    return a;
}
InputBoxAnswerer& InputAnswerer() {
    static InputBoxAnswerer a;
    return a;
}
std::vector<MessageBoxRequest>& Shown() {
    static std::vector<MessageBoxRequest> v;
    return v;
}

// The length is passed explicitly, so a NUL inside the string does not cut the text short.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

int ShowReal(const MessageBoxRequest& r) {
    QMessageBox box;
    box.setWindowTitle(Q(r.caption));
    box.setText(Q(r.text));
    switch (r.type) {
    case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
    case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case TMsgDlgType::mtCustom: break;
    }
    // One row per button flag. The role lets Qt order the buttons as the platform expects; the
    // result is what the caller gets back.
    struct B { unsigned flag; const char* caption; int result; QMessageBox::ButtonRole role; };
    const B buttons[] = {
        {mbYes, "&Sim", mrYes, QMessageBox::YesRole},
        {mbNo, "&Não", mrNo, QMessageBox::NoRole},
        {mbOK, "OK", mrOk, QMessageBox::AcceptRole},
        {mbCancel, "Cancelar", mrCancel, QMessageBox::RejectRole},
        {mbAbort, "&Abortar", mrAbort, QMessageBox::RejectRole},
        {mbRetry, "&Repetir", mrRetry, QMessageBox::AcceptRole},
        {mbIgnore, "&Ignorar", mrIgnore, QMessageBox::AcceptRole},
    };
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (const auto& b : buttons) {
        if (r.buttons & b.flag) made.emplace_back(box.addButton(QString::fromUtf8(b.caption), b.role), b.result);
    }
    // A request without any known button flag still gets an OK button. This also guarantees that
    // made.front() below exists.
    if (made.empty()) made.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk);
    box.exec();
    for (auto& [button, result] : made)
        if (box.clickedButton() == button) return result;
    // Closed with Esc or the title bar.
    if (r.buttons & mbCancel) return mrCancel;
    // The least committing answer on offer is taken: Cancel, then No, then the first button made.
    // Closing a Yes/No box therefore gives mrNo, and closing an OK-only box gives mrOk.
    if (r.buttons & mbNo) return mrNo;
    return made.front().second;
}

} // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }
bool HasMessageBoxAnswerer() { return bool(Answerer()); }
const std::vector<MessageBoxRequest>& ShownMessages() { return Shown(); }
void ClearShownMessages() { Shown().clear(); }

std::string DefaultCaption(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning: return "Aviso";
    case TMsgDlgType::mtError: return "Erro";
    case TMsgDlgType::mtInformation: return "Informação";
    case TMsgDlgType::mtConfirmation: return "Confirmação";
    case TMsgDlgType::mtCustom: break;
    }
    return {};
}

int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons, const std::string& caption) {
    MessageBoxRequest r{text, caption.empty() ? DefaultCaption(type) : caption, type, buttons};
    // Recorded before it is answered, so an answerer that reads ShownMessages finds its own
    // request last.
    Shown().push_back(r);
    if (Answerer()) return Answerer()(r);
    return ShowReal(r);
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    unsigned buttons = mbOK;
    // The low four bits choose the buttons and the next four the icon. For MB_YESNO |
    // MB_ICONQUESTION, 0x24, the masks give 0x4 and 0x20, hence mbYesNo and mtConfirmation. Values
    // not listed give a plain OK box without an icon.
    switch (flags & 0xF) {
    case MB_OKCANCEL: buttons = mbOKCancel; break;
    case MB_YESNOCANCEL: buttons = mbYesNoCancel; break;
    case MB_YESNO: buttons = mbYesNo; break;
    default: break;
    }
    TMsgDlgType type = TMsgDlgType::mtCustom;
    switch (flags & 0xF0) {
    case MB_ICONERROR: type = TMsgDlgType::mtError; break;
    case MB_ICONQUESTION: type = TMsgDlgType::mtConfirmation; break;
    case MB_ICONWARNING: type = TMsgDlgType::mtWarning; break;
    case MB_ICONINFORMATION: type = TMsgDlgType::mtInformation; break;
    default: break;
    }
    // Unlike MessageDlg, an empty caption is kept as it is.
    MessageBoxRequest r{text, caption, type, buttons};
    Shown().push_back(r);
    int result = Answerer() ? Answerer()(r) : ShowReal(r);
    return result;   // mrOk/mrCancel/mrYes/mrNo equal IDOK/IDCANCEL/IDYES/IDNO
}

void ShowMessage(const std::string& text) {
    std::string caption = QApplication::applicationName().toStdString();
    // mtCustom has no default caption, so one is always supplied here.
    MessageDlg(text, TMsgDlgType::mtCustom, mbOK, caption.empty() ? std::string("Quirmak") : caption);
}

void SetInputBoxAnswerer(InputBoxAnswerer answerer) { InputAnswerer() = std::move(answerer); }

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    if (InputAnswerer()) return InputAnswerer()(caption, prompt, value);
    // The caption also heads the box when there is no prompt: a title bar may
    // be cut short or missing (no window manager), which left the user an
    // unlabelled field. Over the window that asked, centred on it.
    QPointer<QInputDialog> box = new QInputDialog(QApplication::activeWindow());
    // The dialog has to outlive exec, because its text is read afterwards.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowTitle(Q(caption));
    box->setLabelText(Q(prompt.empty() ? caption : prompt));
    box->setInputMode(QInputDialog::TextInput);
    box->setTextValue(Q(value));
    // The order matters: box is tested after exec has returned, so the text is never read from a
    // deleted dialog. On cancel, value is left alone, and deleting a null pointer is harmless.
    const bool ok = box->exec() == QDialog::Accepted && box;
    if (ok) value = box->textValue().toStdString();
    delete box.data();
    return ok;
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue) {
    std::string value = defaultValue;
    // On cancel the original default is returned, even if an answerer changed value before
    // returning false.
    return InputQuery(caption, prompt, value) ? value : defaultValue;
}

void SetClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(Q(text)); }
std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

} // namespace qk::ui
