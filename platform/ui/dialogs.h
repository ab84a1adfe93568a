#pragma once
// Message boxes and the input box. Every box goes through one function, so
// tests can answer it (SetMessageBoxAnswerer) and read what was shown.
#include <functional>
#include <string>
#include <vector>

namespace qk::ui {

// Modal results, with the values the forms and message boxes share.
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
    mrIgnore = 5, mrYes = 6, mrNo = 7, mrClose = 8, mrAll = 12,
};

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons, combined as flags.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3,
    mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6,
};
constexpr unsigned mbOKCancel = mbOK | mbCancel;
constexpr unsigned mbYesNo = mbYes | mbNo;
constexpr unsigned mbYesNoCancel = mbYes | mbNo | mbCancel;

// Windows MessageBox flags and results, for code written against them.
enum : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    TMsgDlgType type = TMsgDlgType::mtInformation;
    unsigned buttons = mbOK;
};

// Answers a box instead of showing it; returns a TModalResult.
using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);   // empty: show real boxes
bool HasMessageBoxAnswerer();
// Every box asked for since the last clear, in order (kept also for real boxes).
const std::vector<MessageBoxRequest>& ShownMessages();
void ClearShownMessages();

// Default caption of a box type ("Aviso", "Erro", "Informação", "Confirmação").
std::string DefaultCaption(TMsgDlgType type);

// Shows a modal box and returns the TModalResult of the button pressed.
// An empty caption takes the type's default caption.
int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons, const std::string& caption = {});
// Windows-style box: flags MB_*, result ID*.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
void ShowMessage(const std::string& text);

// Input box: returns false on cancel; value holds the default and the answer.
// With an empty prompt the caption also heads the box, not only its title bar.
using InputBoxAnswerer = std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)>;
void SetInputBoxAnswerer(InputBoxAnswerer answerer);
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue);

// Clipboard text (UTF-8).
void SetClipboardText(const std::string& text);
std::string ClipboardText();

} // namespace qk::ui
