#pragma once
// The pieces the catalogue's detail forms are assembled from: a caption with
// a data-aware edit, a code edit with its search button and the looked-up
// description beside it, and the colours of an edit that can or cannot be
// typed into. F3 in a code edit presses its search button.
//
//   CampoCodigo c = NovoCampoCodigo(grade, linha, {"Família", "DBEdit4", "CODIGO_FAMILIA", "b_familia", "FAMILIA"}, ds);
//   c.botao->setEnabled(false);
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <functional>
#include <string>

#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"

namespace qk::catalogue {

struct DefCampoCodigo {
    const char* rotulo;
    const char* nomeEdit;
    const char* campo;
    const char* nomeBotao;        // nullptr: no search button
    const char* campoDescricao;   // nullptr: no description
};

struct CampoCodigo {
    QLabel* rotulo = nullptr;
    qk::ui::TDBEdit* edit = nullptr;
    QToolButton* botao = nullptr;
    qk::ui::TDBText* descricao = nullptr;
    // Hides or shows the caption, the edit, the button and the description together.
    void SetVisible(bool visivel) const;
};

// Puts the field into row `linha` of `grade`: caption, edit, button, description.
CampoCodigo NovoCampoCodigo(QGridLayout* grade, int linha, const DefCampoCodigo& def, qk::db::TDataSource* ds);
// A caption and an edit bound to `campo`, in row `linha`.
qk::ui::TDBEdit* NovoCampo(QGridLayout* grade, int linha, const char* rotulo, const char* nomeEdit, const char* campo,
                           qk::db::TDataSource* ds, QLabel** rotuloCriado = nullptr);

// Window colour (can be typed into) or button-face/menu colour (cannot).
void CorDeEdicao(QWidget* edit, bool editavel);

} // namespace qk::catalogue
