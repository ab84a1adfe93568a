#pragma once
// The request library's first-generation stand-alone form TF_Single_Form:
// the white tool bar with "&Sair", Esc presses it, and Enter moves to the
// next control everywhere but in a data grid (next column there), memos included.
#include "framework/form_bases.h"

namespace qk::purchase_request {

class TF_Single_Form : public qk::ui::TForm, public qk::framework::TToolBarStrip {
    Q_OBJECT
public:
    explicit TF_Single_Form(qk::ui::TApplication* app, QWidget* parent = nullptr);

    QToolButton* B_Sair;
    QAction* Sair1;

protected:
    void Executa(const std::function<void()>& fn) { Guarded(fn); }
};

extern const qk::framework::TEnterRule kEnterRuleSingleForm;

// The one mask of the library's date edits: an empty edit reads "  /  /    ".
inline constexpr const char* kMascaraData = "99/99/9999; ";

} // namespace qk::purchase_request
