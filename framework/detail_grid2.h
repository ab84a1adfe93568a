#pragma once
// The detail form base: edits one row of someone else's cached-updates query
// (a list form's query or a detail query of a parent form) in place, and
// saves it inside a transaction: post, apply the cached updates, run the
// commit hook, commit. The entry operations NovoRegistro, AlteraRegistro,
// ExcluiRegistro and ConsultaRegistro take the caller's query.
//
// A save or delete:
//  - checks the user's insert, update or delete right itself (a message,
//    then the silent abort), so implicit saves cannot get around the buttons;
//  - commits or rolls back only what it started: with no transaction open it
//    starts one; inside the host's open transaction it works under a
//    savepoint and leaves the host's transaction (and the host's own pending
//    work) to the host;
//  - on failure puts the query's rows and cache back as they were before it
//    (the record being edited keeps the user's values, in edit state again).
//
// Without the update right the form opens read-only: every speed button but
// B_Sair and every menu item but Sair1 is disabled and the data-aware grids
// are read-only, and closing asks nothing.
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/form_bases.h"
#include "platform/db/dataset.h"
#include "platform/ui/forms.h"

namespace qk::ui {
class TsiLang;
}

namespace qk::framework {

inline constexpr const char* kMsgGravarAlteracoes = "Dados alterados. Deseja gravar o registro?";
inline constexpr const char* kMsgExcluirRegistro = "Deseja excluir registro?";

class TF_DetailGrid2 : public qk::ui::TForm, public TToolBarStrip {
    Q_OBJECT
public:
    explicit TF_DetailGrid2(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_DetailGrid2() override;

    qk::db::TDataSet* MainTable = nullptr;
    QWidget* FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Commit hook: runs inside the save's (false) or the delete's (true)
    // transaction after the cached updates are applied and before the
    // commit; an exception from it rolls the work back.
    std::function<void(bool exclusao)> OnCommit;

    QToolButton* B_Novo;
    QToolButton* B_Grava;
    QToolButton* B_Sair;
    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Grava1;
    QAction* Sair1;
    QMenu* PopupMenu2;   // for the descendants' detail grids
    QAction* Adiciona1;
    QAction* Modifica1;
    QAction* Exclui1;
    std::unique_ptr<qk::ui::TsiLang> siLang_F_DetailGrid2;

    // Entry operations.
    void NovoRegistro(qk::db::TDataSet& MTable);
    void AlteraRegistro(qk::db::TDataSet& MTable);
    void ExcluiRegistro(qk::db::TDataSet& MTable);
    void ConsultaRegistro(qk::db::TDataSet& MTable);

    virtual void Novo();
    virtual void Grava();
    void Altera();
    void Cancela();
    void ExecutaOnExit();

    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormClose(qk::ui::TCloseAction& Action);
    virtual void FormKeyPress(char32_t& key);

    // The read-only mode's saved table: entries in use, entry 0 (the show
    // handler) included; 0 when nothing is saved. It holds at most
    // kMaxSavedControls controls besides entry 0.
    static constexpr int kMaxSavedControls = 512;
    int SavedObjectsCount() const { return int(SavedObjects.size()); }

protected:
    void showEvent(QShowEvent* event) override;
    // Shows the form modally (tests may replace what happens while it is shown).
    virtual int MostraModal() { return ShowModal(); }

private:
    struct TSavedObject {
        QObject* SavedObject = nullptr;
        std::string SavedClass;
        bool Enabled = true;
        bool ReadOnly = false;
        std::function<void()> OnShow;
    };
    void LeDireitosUsuario();
    void LeDireitosUsuario(qk::db::TSession* session);
    void RestauraObjetos();
    void ChecaDireitoGravacao();
    void CancelaPendente();
    // Shows the form modally; an edit still pending when it closes (or when
    // showing it fails) is cancelled.
    void MostraModalCancelandoPendente();

    std::vector<TSavedObject> SavedObjects;
    bool SaveObjectsNow = false;
};

} // namespace qk::framework
