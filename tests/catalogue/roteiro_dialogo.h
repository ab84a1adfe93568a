#pragma once
// A one-row dialog of the material detail form run by a script instead of
// being shown: NovoRegistro, AlteraRegistro and the rest call the script where
// the user would work in the dialog. A silent abort of a command (what a
// guarded button click drops) leaves the dialog "open" for the next step.
#include <functional>

#include "platform/core/errors.h"

namespace qk::catalogue::testing {

template <class Dialogo>
class Roteiro : public Dialogo {
public:
    using Dialogo::Dialogo;
    std::function<void(Roteiro&)> acao;
    // Runs a command as a button click does: a silent abort ends only the command.
    template <class F>
    void Clica(F&& f) {
        try {
            f();
        } catch (const qk::EAbort&) {
        }
    }

protected:
    int MostraModal() override {
        this->FormShow();
        if (acao) acao(*this);
        return this->ModalResult();
    }
};

} // namespace qk::catalogue::testing
