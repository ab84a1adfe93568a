#pragma once
// The main form of an entry point whose screen this version does not carry
// yet: a single form with the screen's caption and a line saying so. It goes
// through MostraFormulario like any main form.
#include <QLabel>
#include <string>

#include "framework/form_bases.h"

namespace qk::frame {

inline constexpr const char* kTextoTelaIndisponivel = "Esta tela ainda não está disponível nesta versão.";

class TF_TelaIndisponivel : public qk::framework::TF_Single_Form5 {
public:
    TF_TelaIndisponivel(qk::ui::TApplication* app, const std::string& nome, const std::string& titulo);

    QLabel* Label_Aviso;
};

} // namespace qk::frame
