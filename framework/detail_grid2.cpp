/*
 * Base form for editing one record of a dataset that the caller owns. An opening method stores the
 * dataset as the main table, usually reads the user's rights and starts an insert or edit, then
 * shows the form modally and drops whatever was left unposted. Saving and deleting each run in a
 * transaction with a snapshot of the update cache, so that database and cache go back together on
 * failure. When the update right is missing, the opening sets a flag that makes the activation
 * step save the state of the controls and disable them; a later opening gives them back.
 */
#include "framework/detail_grid2.h"

#include <QShowEvent>

#include "frame/data_module.h"
#include "frame/u_talvo.h"
#include "framework/direitos.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/translation.h"

namespace qk::framework {

using qk::db::TDataSetState;
using qk::db::TUpdateStatus;

namespace {

// Enter moves to the next control except in a data-aware grid (next column,
// the key goes on to the grid) and in a memo (left to it).
const TEnterRule kEnterRuleDetailGrid2{TEnterAction::NextColumn, TEnterAction::LeaveToControl,
                                       TEnterAction::NextControl, TEnterAction::NextControl,
                                       TEnterAction::NextControl};

} // namespace

TF_DetailGrid2::TF_DetailGrid2(qk::ui::TApplication* app, QWidget* parent) : qk::ui::TForm(app, parent) {
    BuildToolBarStrip(this, *this);
    B_Novo = AddToolButton(ToolBar1, "B_Novo", "&Novo", "Grava e insere um novo registro");
    B_Grava = AddToolButton(ToolBar1, "B_Grava", "&Grava", "Grava e fecha a tela");
    B_Sair = AddToolButton(ToolBar1, "B_Sair", "&Sair", "Fechar a tela");

    auto item = [this](QMenu* menu, const char* nome, const char* texto, QKeySequence atalho) {
        QAction* a = menu->addAction(QString::fromUtf8(texto));
        a->setObjectName(nome);
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Novo1 = item(PopupMenu1, "Novo1", "&Novo", QKeySequence(Qt::Key_Insert));
    Grava1 = item(PopupMenu1, "Grava1", "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S));
    Sair1 = item(PopupMenu1, "Sair1", "&Sair", QKeySequence(Qt::Key_Escape));
    // A shortcut works only through a widget that holds its action, so the form itself gets these
    // three; the popup menu alone would offer them only while open.
    addAction(Novo1);
    addAction(Grava1);
    addAction(Sair1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    Adiciona1 = item(PopupMenu2, "Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert));
    Modifica1 = item(PopupMenu2, "Modifica1", "&Modifica", QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = item(PopupMenu2, "Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Insert is also the key of Novo1. Two window-wide shortcuts on one key are ambiguous in Qt
    // and trigger neither action, so these three are limited to the widget that holds them and its
    // children.
    Adiciona1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Modifica1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Exclui1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });

    connect(B_Novo, &QToolButton::clicked, this, [this] { Guarded([this] { B_NovoClick(); }); });
    connect(B_Grava, &QToolButton::clicked, this, [this] { Guarded([this] { B_GravaClick(); }); });
    connect(B_Sair, &QToolButton::clicked, this, [this] { Guarded([this] { B_SairClick(); }); });
    connect(Novo1, &QAction::triggered, this, [this] { Guarded([this] { B_NovoClick(); }); });
    connect(Grava1, &QAction::triggered, this, [this] { Guarded([this] { B_GravaClick(); }); });
    connect(Sair1, &QAction::triggered, this, [this] { Guarded([this] { B_SairClick(); }); });

    siLang_F_DetailGrid2 = std::make_unique<qk::ui::TsiLang>(this);
    // The texts stand in the order Portuguese, Spanish, English, and each key is an object name
    // followed by the property it fills.
    siLang_F_DetailGrid2->Add("B_Novo.Caption", {"&Novo", "&Nuevo", "&New"});
    siLang_F_DetailGrid2->Add("B_Novo.Hint", {"Grava e insere um novo registro", "Graba e inserta un nuevo registro",
                                              "Saves and inserts a new record"});
    siLang_F_DetailGrid2->Add("B_Grava.Caption", {"&Grava", "&Graba", "&Save"});
    siLang_F_DetailGrid2->Add("B_Grava.Hint",
                              {"Grava e fecha a tela", "Graba y cierra la pantalla", "Saves and closes the screen"});
    siLang_F_DetailGrid2->Add("B_Sair.Caption", {"&Sair", "&Salir", "E&xit"});
    siLang_F_DetailGrid2->Add("B_Sair.Hint", {"Fechar a tela", "Cerrar la pantalla", "Close the screen"});
    siLang_F_DetailGrid2->Add("Novo1.Caption", {"&Novo", "&Nuevo", "&New"});
    siLang_F_DetailGrid2->Add("Grava1.Caption", {"&Grava", "&Graba", "&Save"});
    siLang_F_DetailGrid2->Add("Sair1.Caption", {"&Sair", "&Salir", "E&xit"});
    siLang_F_DetailGrid2->Add("Adiciona1.Caption", {"&Adiciona", "&Agrega", "&Add"});
    siLang_F_DetailGrid2->Add("Modifica1.Caption", {"&Modifica", "&Modifica", "&Modify"});
    siLang_F_DetailGrid2->Add("Exclui1.Caption", {"&Exclui", "&Borra", "&Delete"});
    if (qk::frame::DataModule_Library)
        siLang_F_DetailGrid2->SetDispatcher(&qk::frame::DataModule_Library->siLangDispatcher_Main);

    KeyPreview = true;
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    OnClose = [this](qk::ui::TCloseAction& action) { FormClose(action); };
    OnKeyPress = [this](char32_t& key) { FormKeyPress(key); };
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::showEvent(QShowEvent* event) {
    qk::ui::TForm::showEvent(event);   // the show handler
    // The base call has already run the show handler, so a read-only activation can take that
    // handler away afterwards. Spontaneous events come from the window system, for instance when a
    // minimized window is restored, and are not a new opening.
    if (!event->spontaneous()) Guarded([this] { FormActivate(); });
}

// ---------------------------------------------------------------- handlers

void TF_DetailGrid2::FormCreate() {
    // The default does nothing. Grava calls it with false and ExcluiRegistro with true, in both
    // cases before the transaction commits.
    OnCommit = [](bool) {};
    SavedObjects.clear();
}

void TF_DetailGrid2::FormShow() {
    try {
        if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible() &&
            FirstTabField->focusPolicy() != Qt::NoFocus)
            FirstTabField->setFocus(Qt::OtherFocusReason);
    } catch (...) {
    }
}

void TF_DetailGrid2::FormActivate() {
    // Only AlteraRegistro raises this flag, and only when the user lacks the update right.
    if (!SaveObjectsNow) return;
    // A read-only opening after another one saves the controls' own states,
    // not the states the last one left.
    RestauraObjetos();
    // Entry 0 is reserved for the show handler and has no control; RestauraObjetos relies on that
    // position. While the handler is parked here, B_NovoClick finds OnShow empty and skips it.
    TSavedObject zero;
    zero.OnShow = std::move(OnShow);
    OnShow = nullptr;
    SavedObjects.push_back(std::move(zero));
    // The table holds the show handler and at most kMaxSavedControls controls.
    // A control beyond them is left as it is: disabling it without a saved
    // state would leave it disabled for good, and a save through it is still
    // refused by the rights check of Grava.
    auto cabe = [this] { return SavedObjects.size() < size_t(kMaxSavedControls) + 1; };
    for (QToolButton* b : findChildren<QToolButton*>()) {
        // Speed buttons only: not B_Sair, not subclasses, not the buttons
        // that Qt puts inside its own widgets (tab scrollers and the like).
        if (b == B_Sair || std::string(b->metaObject()->className()) != "QToolButton") continue;
        if (b->objectName().isEmpty() || b->objectName().startsWith("qt_")) continue;
        if (!cabe()) break;
        SavedObjects.push_back({b, "TSpeedButton", b->isEnabled(), false, {}});
        b->setEnabled(false);
    }
    for (QMenu* m : findChildren<QMenu*>()) {
        for (QAction* a : m->actions()) {
            // The exit item stays usable so that a read-only form can still be closed by its
            // shortcut. Separators and submenu entries have no state worth saving.
            if (a == Sair1 || a->isSeparator() || a->menu()) continue;
            if (!cabe()) break;
            SavedObjects.push_back({a, "TMenuItem", a->isEnabled(), false, {}});
            a->setEnabled(false);
        }
    }
    for (qk::ui::TDBGrid* g : findChildren<qk::ui::TDBGrid*>()) {
        // The class name must match exactly, so grids of a derived class keep their own read-only
        // setting.
        if (std::string(g->metaObject()->className()) != std::string(qk::ui::TDBGrid::staticMetaObject.className()))
            continue;
        if (!cabe()) break;
        SavedObjects.push_back({g, "TDBGrid", true, g->ReadOnly(), {}});
        g->SetReadOnly(true);
    }
    SaveObjectsNow = false;
}

void TF_DetailGrid2::RestauraObjetos() {
    for (size_t i = 0; i < SavedObjects.size(); ++i) {
        TSavedObject& s = SavedObjects[i];
        if (i == 0) {
            // An empty saved handler must not overwrite one that is set now.
            if (s.OnShow) OnShow = std::move(s.OnShow);
            continue;
        }
        if (s.SavedClass == "TSpeedButton") {
            if (auto* b = qobject_cast<QToolButton*>(s.SavedObject)) b->setEnabled(s.Enabled);
        } else if (s.SavedClass == "TMenuItem") {
            if (auto* a = qobject_cast<QAction*>(s.SavedObject)) a->setEnabled(s.Enabled);
        } else if (s.SavedClass == "TDBGrid") {
            if (auto* g = qobject_cast<qk::ui::TDBGrid*>(s.SavedObject)) g->SetReadOnly(s.ReadOnly);
        }
    }
    // Emptying the table makes a second call harmless: with no entries the loop does nothing, so
    // the opening methods may call this without checking.
    SavedObjects.clear();
}

void TF_DetailGrid2::FormClose(qk::ui::TCloseAction& Action) {
    // The question makes sense only for an open dataset with cached updates and a user who may
    // update; otherwise the form closes at once.
    if (!MainTable || NO_Update || !MainTable->Active() || !MainTable->CachedUpdates()) return;
    // What a control still holds belongs to the record being closed.
    if (MainTable && MainTable->Editing()) MainTable->UpdateRecord();
    // Two kinds of change count: rows already posted to the cache, and edits in the current record
    // that are not posted yet.
    if (!MainTable->UpdatesPending() && !qk::frame::RegistroAlterado(MainTable)) return;
    const int r = qk::ui::MessageDlg(kMsgGravarAlteracoes, qk::ui::TMsgDlgType::mtConfirmation,
                                     qk::ui::mbYesNoCancel);
    if (r == qk::ui::mrYes) {
        Action = qk::ui::TCloseAction::caNone;   // a failed save keeps the form open
        Grava();
        Action = qk::ui::TCloseAction::caHide;
    } else if (r == qk::ui::mrNo) {
        // This discards everything pending in the cache, not just the record on screen.
        Cancela();
    } else {
        // Cancelling the question keeps the form open with the edits untouched.
        Action = qk::ui::TCloseAction::caNone;
    }
}

void TF_DetailGrid2::FormKeyPress(char32_t& key) { ApplyEnterRule(this, kEnterRuleDetailGrid2, key); }

void TF_DetailGrid2::B_NovoClick() {
    // When the save raises, no new record is started and the user stays on the one that failed.
    Grava();
    Novo();
    // The form's own show handler puts the focus back on the first field for the next record.
    if (OnShow) OnShow();
}

void TF_DetailGrid2::B_GravaClick() {
    Grava();
    // Reached only after a successful save, which leaves nothing pending, so the close handler has
    // no reason to ask.
    Close();
}

void TF_DetailGrid2::B_SairClick() { Close(); }

// ---------------------------------------------------------------- operations

void TF_DetailGrid2::Novo() {
    if (MainTable) MainTable->Insert();
}

void TF_DetailGrid2::Altera() {
    if (MainTable) MainTable->Edit();
}

void TF_DetailGrid2::Cancela() {
    if (MainTable && MainTable->Active()) MainTable->CancelUpdates();
}

// Saving by shortcut does not move the focus, so the active edit's exit handler would not have
// run. This runs it by hand, once, and then gives the focus back. Controls other than TDBEdit are
// left alone.
void TF_DetailGrid2::ExecutaOnExit() {
    auto* edit = dynamic_cast<qk::ui::TDBEdit*>(ActiveControl());
    if (!edit) return;
    std::function<void()> handler = std::move(edit->OnExit);
    // With the handler still attached, clearing the active control below could run it a second
    // time.
    edit->OnExit = nullptr;
    // Puts handler and focus back also when the exit handler raises, as a failed validation may
    // do. It refers to the local handler, which must therefore be declared before it.
    struct Religa {
        qk::ui::TDBEdit* edit;
        std::function<void()>& handler;
        ~Religa() {
            edit->OnExit = handler;
            if (edit->isEnabled() && edit->isVisible() && edit->focusPolicy() != Qt::NoFocus)
                edit->setFocus(Qt::OtherFocusReason);
        }
    } religa{edit, handler};
    SetActiveControl(nullptr);
    edit->UpdateRecord();   // the typed text reaches the field even without a focus change
    if (handler) handler();
}

void TF_DetailGrid2::LeDireitosUsuario() { LeDireitosUsuario(MainTable ? MainTable->Session : nullptr); }

void TF_DetailGrid2::LeDireitosUsuario(qk::db::TSession* session) {
    const TDireitos d = LeDireitos(session);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

// Decides which right the save needs and stops it when that right is missing. The caller must have
// made sure that MainTable is set.
void TF_DetailGrid2::ChecaDireitoGravacao() {
    const TDataSetState estado = MainTable->State();
    bool insercao = false;
    if (estado == TDataSetState::dsInsert) {
        insercao = true;
    } else if (estado == TDataSetState::dsEdit || MainTable->UpdatesPending()) {
        // The dataset state alone is not enough: a new row posted to the cache and opened again is
        // in dsEdit, yet its status is usInserted, so the insert right decides. The IsEmpty test
        // comes first because an empty dataset has no current row to ask about.
        insercao = !MainTable->IsEmpty() && MainTable->UpdateStatus() == TUpdateStatus::usInserted;
    } else {
        return;   // nothing to write
    }
    // The rights are read again at every save, so a right withdrawn while the form was open
    // already counts.
    LeDireitosUsuario();
    if (insercao ? NO_Insert : NO_Update) {
        qk::ui::MessageDlg(kMsgSemDireito, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        qk::Abort();
    }
}

void TF_DetailGrid2::Grava() {
    // Must come before the snapshot and the post, so that the text still in the active edit
    // belongs to the record that is saved and, on failure, restored.
    ExecutaOnExit();
    if (!MainTable) return;
    ChecaDireitoGravacao();
    qk::db::TDatabase& db = MainTable->Database();
    // Taken before Post, so a failure brings back the cache as it was before this save touched it.
    const qk::db::TUpdatesState antes = MainTable->SaveUpdatesState();
    // The save's own transaction, or a savepoint inside the host's: a failure
    // undoes only the save, and the cache is put back after the database.
    qk::db::Transaction t(db, "QK_GRAVA");
    try {
        if (MainTable && MainTable->Editing()) MainTable->Post();
        MainTable->ApplyUpdates();
        // Runs inside the transaction: an error raised by the hook also undoes the rows just
        // applied.
        if (OnCommit) OnCommit(false);
        t.Commit();
    } catch (...) {
        t.Rollback();
        try {
            MainTable->RestoreUpdatesState(antes);
            // After a failure the record goes back into edit mode, so the user can correct it and
            // save again. Errors in this recovery are swallowed so that the original one reaches
            // the caller.
            if (!(MainTable && MainTable->Editing())) Altera();
        } catch (...) {
        }
        throw;
    }
    // The cache forgets the changes only after the database has committed; done earlier, a failing
    // commit would leave nothing to restore.
    MainTable->CommitUpdates();
}

void TF_DetailGrid2::CancelaPendente() {
    // Drops only the unposted edit of the current record; rows already posted to the cache stay
    // there.
    if (MainTable && MainTable->Editing()) MainTable->Cancel();
}

// Leaves the caller's dataset out of insert or edit mode however the dialog ends. If the user
// opens a new record, types nothing and exits, the close handler asks nothing and the blank row is
// removed here.
void TF_DetailGrid2::MostraModalCancelandoPendente() {
    try {
        MostraModal();
    } catch (...) {
        CancelaPendente();
        throw;
    }
    CancelaPendente();
}

void TF_DetailGrid2::NovoRegistro(qk::db::TDataSet& MTable) {
    MainTable = &MTable;
    // A missing insert right does not stop the opening; ChecaDireitoGravacao refuses it at the
    // save.
    LeDireitosUsuario();
    // An earlier read-only opening may have left the buttons disabled and the show handler parked.
    RestauraObjetos();
    SaveObjectsNow = false;
    Novo();
    MostraModalCancelandoPendente();
}

void TF_DetailGrid2::AlteraRegistro(qk::db::TDataSet& MTable) {
    MainTable = &MTable;
    LeDireitosUsuario();
    // With the update right the controls of an earlier read-only opening come
    // back; without it the next activation saves and disables them again.
    if (!NO_Update) RestauraObjetos();
    else if (!OnShow && !SavedObjects.empty() && SavedObjects[0].OnShow) OnShow = SavedObjects[0].OnShow;
    SaveObjectsNow = NO_Update;
    Altera();
    MostraModalCancelandoPendente();
}

void TF_DetailGrid2::ExcluiRegistro(qk::db::TDataSet& MTable) {
    // The delete right is checked before asking; the caller's query becomes
    // the form's table only once the user confirmed.
    LeDireitosUsuario(MTable.Session);
    if (NO_Delete) {
        qk::ui::MessageDlg(kMsgSemDireito, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        qk::Abort();
    }
    if (qk::ui::MessageDlg(kMsgExcluirRegistro, qk::ui::TMsgDlgType::mtConfirmation, qk::ui::mbYesNo) !=
        qk::ui::mrYes)
        return;
    MainTable = &MTable;
    qk::db::TDatabase& db = MainTable->Database();
    // No form is shown for a delete: the row is removed, applied and committed here, with the same
    // snapshot and rollback order as in Grava.
    const qk::db::TUpdatesState antes = MainTable->SaveUpdatesState();
    qk::db::Transaction t(db, "QK_EXCLUI");
    try {
        MainTable->Delete();
        MainTable->ApplyUpdates();
        if (OnCommit) OnCommit(true);
        t.Commit();
    } catch (...) {
        t.Rollback();
        try {
            MainTable->RestoreUpdatesState(antes);   // the deleted row comes back
        } catch (...) {
        }
        throw;
    }
    MainTable->CommitUpdates();
}

void TF_DetailGrid2::ConsultaRegistro(qk::db::TDataSet& MTable) {
    MainTable = &MTable;
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    // Turns the save and insert controls on again when the dialog ends, also by an exception.
    struct Reabilita {
        TF_DetailGrid2* f;
        ~Reabilita() {
            f->B_Grava->setEnabled(true);
            f->B_Novo->setEnabled(true);
            f->Grava1->setEnabled(true);
            f->Novo1->setEnabled(true);
        }
    } reabilita{this};
    // The dataset was not put into insert or edit mode here, so the plain modal call is enough and
    // there is no pending edit to cancel.
    MostraModal();
}

} // namespace qk::framework
