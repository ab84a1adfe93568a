/*
 * Looks a typed code up through the caller's search function and either shows its name, returning
 * true, or reports the refusal and throws the silent abort.
 */
#include "purchase_request/confere_codigo.h"

#include "frame/u_talvo.h"
#include "platform/core/errors.h"
#include "platform/ui/dialogs.h"

namespace qk::purchase_request {

Busca NaTabela(const char* tabela, const char* coluna, const char* chave) {
    // Only the pointers are captured, so the three texts must outlive the search, as string
    // literals do.
    return [tabela, coluna, chave](const Variant& codigo) {
        return Achado{qk::frame::RetornaCampo(tabela, coluna, chave, "", codigo), {}};
    };
}

bool ConfereCodigo(const CodigoDigitado& c) {
    if (c.codigo.IsNull()) {
        c.nome->setText(QString::fromUtf8(c.vazio));
        return false;
    }
    const Achado a = c.busca(c.codigo);
    // The look-up's own refusal wins over naoExiste.
    const std::string recusa = !a.recusa.empty() ? a.recusa : a.nome.IsNull() && c.naoExiste ? c.naoExiste : "";
    if (recusa.empty()) {
        c.nome->setText(a.nome.IsNull() ? QString() : QString::fromStdString(a.nome.AsString()));
        return true;
    }
    if (c.aviso == Aviso::Mensagem) qk::ui::ShowMessage(recusa);
    else qk::ui::MessageDlg(recusa, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
    if (c.esvazia) c.edit->clear();
    else c.edit->setFocus();
    qk::Abort();
}

} // namespace qk::purchase_request
