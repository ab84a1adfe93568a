#pragma once
// TF_Erro: the error dialog and the application's exception handler.
//
// Translate is what DBSync installs as the application object's exception
// handler. An ordinary error shows the server's friendly text of the message
// in this borderless dialog and keeps the technical text for the copy
// command. An error of the online accounting (its message holds
// "CTB_ONLINE") has the server record the session's accounting
// inconsistencies, lists them through OnListaInconsistencias and clears them
// again. The list is a form of the framework, a module above this one: the
// library's start-up hands it in, so this module never needs that one.
//
// Translate never throws: when the friendly text cannot be read (the
// connection is lost, the server routine fails) the dialog shows the
// technical text; when the dialog itself cannot be shown a plain error box
// carries the text.
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <exception>
#include <functional>
#include <string>

#include "platform/ui/forms.h"

class QLabel;

namespace qk::frame {

// The marker of an error of the online accounting (case-sensitive).
inline constexpr const char* kMarcaContabilizacao = "CTB_ONLINE";

class TF_Erro : public qk::ui::TForm {
public:
    explicit TF_Erro(qk::ui::TApplication* app, QWidget* parent = nullptr);

    QLabel* Image1;                      // the icon
    QPlainTextEdit* Memo1;               // the friendly text
    QToolButton* SpeedButton1;           // "&OK"
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;    // "Copiar informações técnicas"
    QAction* Fechar1;                    // "Fechar" (Enter)

    // The exception handler (never throws).
    void Translate(const std::exception& e) noexcept;
    // Copies the shown and the technical text to the clipboard.
    void Copiarinformaestcnicas1Click();
    // Closes the dialog with the result OK.
    void SpeedButton1Click();

    // The five lines that the copy command puts on the clipboard, each
    // followed by CR LF.
    std::string InformacoesTecnicas() const;
    const std::string& MensagemTecnica() const { return sMensagemTecnica; }

    // Installs Translate as the application's exception handler.
    void InstalaTratador();

    // Lists the accounting inconsistencies just recorded for the session
    // (shown when there are any); given the dialog's application object.
    // Unset, an accounting error is handled as an ordinary one: recording
    // the inconsistencies would only clear them unseen.
    std::function<void(qk::ui::TApplication* app)> OnListaInconsistencias;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void TrataErroComum(const std::exception& e);
    // As large as the message needs: a short message gets a small dialog, a
    // long one grows up to part of the screen and scrolls beyond it.
    void AjustaAoTexto();
    void TrataErroContabil(const std::exception& e);
    std::string sMensagemTecnica;
};

// The library's error dialog (created at start-up, freed by LibExit).
extern TF_Erro* F_Erro;

// The technical text of an error: for an error that replaced another, the
// other's text; otherwise the error's own message.
std::string TextoTecnico(const std::exception& e);

// The statement that reads the friendly text of a server message (:1).
inline constexpr const char* kSqlMensagemErro = "select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual";

// The text the user sees for an error, wherever it is shown (this dialog, the
// host's command line): for a database error that carries the user's text
// (platform/db/error_texts.h: EDatabaseError with a technical text of its
// own), that text; otherwise the server's friendly text for the error's message, read by `le`
// (which runs kSqlMensagemErro with :1 bound to the message it is given); the
// technical text when it cannot be read. Never throws.
std::string TextoParaOUsuario(const std::exception& e,
                              const std::function<std::string(const std::string& mensagem)>& le) noexcept;

// The statements of the accounting path, each one line.
std::string SqlGravaInconsistencia();
std::string SqlZeraInconsistencia();

} // namespace qk::frame
