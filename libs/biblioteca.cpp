#include "libs/biblioteca.h"

#include <QApplication>
#include <cstdint>
#include <functional>
#include <memory>

#include "embedded_db/talvo_database.h"
#include "frame/settings.h"
#include "frame/data_module.h"
#include "frame/u_talvo.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/format_settings.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/translation.h"

// The search dialogs and the error dialog.
#include "frame/u_erro.h"
#include "framework/pesquisa_global.h"
#include "framework/pesquisa_global5_report.h"
#include "framework/processar_contabilizacao_inconsistencia.h"

namespace qk::libs {
namespace {

qk::ui::TApplication* g_application = nullptr;
std::string g_nomeBiblioteca = "Quirmak";
bool g_inicializacaoPendente = false;

// Frees an owned form and sets its global to null first.
template <class F>
void LiberaGlobal(F*& global) {
    F* form = global;
    global = nullptr;
    if (form && g_application) g_application->FreeForm(form);
}

} // namespace

qk::ui::TApplication* Application() { return g_application; }

bool BibliotecaInicializada() { return g_application != nullptr; }

void InicializaBiblioteca(const std::string& nomeBiblioteca) {
    if (g_application) return;
    g_inicializacaoPendente = false;
    g_nomeBiblioteca = nomeBiblioteca;
    // The database registry must outlive whatever the start-up registers in it.
    qk::db::TSession::Default();
    // A data module without an adopted handle opens the TALVO database itself.
    qk::embedded_db::InstallConnectionFactory([](const std::string& key) { return qk::frame::Setting(key); });

    auto app = std::make_unique<qk::ui::TApplication>(nomeBiblioteca);
    g_application = app.release();
    using namespace qk::framework;
    F_PesquisaGlobal = g_application->CreateForm<TF_PesquisaGlobal>(g_application);
    F_PesquisaGlobal2 = g_application->CreateForm<TF_PesquisaGlobal2>(g_application);
    F_PesquisaGlobal5 = g_application->CreateForm<TF_PesquisaGlobal5>(g_application);
    F_PesquisaGlobal5Report = g_application->CreateForm<TF_PesquisaGlobal5Report>(g_application);
    frame::F_Erro = g_application->CreateForm<frame::TF_Erro>(g_application);
    frame::F_Erro->OnListaInconsistencias = MostraInconsistenciasContabeis;
    frame::DataModule_Library = new frame::TDataModule_Library(g_application);
    qk::FormatSettings().ShortDateFormat = "dd/mm/yyyy";
}

void AoCarregar(const std::string& nomeBiblioteca) {
    g_nomeBiblioteca = nomeBiblioteca;
    // Constructed before anything registers in it, so it goes after them.
    qk::db::TSession::Default();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        InicializaBiblioteca(nomeBiblioteca);
    else
        g_inicializacaoPendente = true;
}

void GaranteInicializacao() {
    if (g_application) return;
    if (!g_inicializacaoPendente) return;   // unloaded, or never loaded as a library
    qk::ui::EnsureQtApplication();
    InicializaBiblioteca(g_nomeBiblioteca);
}

void AoDescarregar() {
    g_inicializacaoPendente = false;
    if (!g_application) return;
    // Widgets cannot be freed once the host's QApplication is gone (a host
    // that unloads at process exit): the process frees everything anyway.
    if (!QCoreApplication::instance()) {
        g_application = nullptr;
        return;
    }
    // A host that unloads without LibExit still gets everything freed.
    using namespace qk::framework;
    LiberaGlobal(F_PesquisaGlobal);
    LiberaGlobal(F_PesquisaGlobal2);
    LiberaGlobal(F_PesquisaGlobal5);
    LiberaGlobal(frame::F_Erro);
    if (frame::TDataModule_Library* dm = frame::DataModule_Library) {
        frame::DataModule_Library = nullptr;
        delete dm;
    }
    // Frees F_PesquisaGlobal5Report and any modeless form still open.
    qk::ui::TApplication* app = g_application;
    g_application = nullptr;
    F_PesquisaGlobal5Report = nullptr;
    delete app;
    // Events that the library's code posted (deferred releases, queued
    // calls) must run or go while that code is still loaded.
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int LinguagemDoParametro(const std::string& valor) {
    int64_t n = 0;
    if (!qk::TryStrToInt(valor, n)) return 1;
    if (n < INT32_MIN || n > INT32_MAX) return 1;
    return int(n);
}

void DBSync(qk::db::Connection* handle) {
    qk::ui::TApplication* app = Application();
    if (!app || !frame::DataModule_Library || !frame::F_Erro)
        throw qk::Exception("A biblioteca já foi finalizada (LibExit).");
    // 1. The application window.
    app->CreateHandle();
    // 2. Every exception that escapes a form's event handler goes to the error dialog.
    app->SetOnException([](const std::exception& e) {
        if (frame::F_Erro)
            frame::F_Erro->Translate(e);
        else
            qk::ui::MessageDlg(e.what(), qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
    });
    // 3. Close what runs on the database, then the database.
    qk::db::TDatabase& db = frame::DataModule_Library->Database1;
    db.CloseDataSets();
    db.Close();
    // 4. Adopt the host's connection (no connect event runs).
    db.SetHandle(handle);
    // 5. The hand-over rows, read once.
    const std::string parametros = frame::ParametrosSessaoBDE();
    // 6.-8. The parameter list may change only while detached.
    db.Detach();
    db.Params().SetText(parametros);
    db.SetHandle(handle);
    // 9. The interface language.
    const int linguagem = db.Params().IndexOfName("LANGUAGE") < 0 ? 1 : LinguagemDoParametro(db.Params().Values("LANGUAGE"));
    frame::DataModule_Library->siLangDispatcher_Main.SetActiveLanguage(linguagem);
    // Qt's own dialogs (file, print) speak the same language.
    qk::ui::InstallQtTranslations(linguagem);
}

void LibExit() {
    using namespace qk::framework;
    LiberaGlobal(F_PesquisaGlobal);
    LiberaGlobal(F_PesquisaGlobal2);
    LiberaGlobal(F_PesquisaGlobal5);
    LiberaGlobal(frame::F_Erro);  // the exception handler falls back to a plain error box
    if (frame::TDataModule_Library* dm = frame::DataModule_Library) {
        frame::DataModule_Library = nullptr;
        delete dm;   // detaches Database1 without closing the host's connection
    }
}

void MostraFormulario(qk::ui::TForm* form, bool modal) {
    if (!form) return;
    qk::ui::TApplication* app = form->Application() ? form->Application() : Application();
    auto destroi = [&] {
        if (app)
            app->FreeForm(form);
        else
            delete form;
    };
    if (!modal) {
        // Read on this path too: an unreadable clock fails the call.
        frame::DataHoraServidor();
        qk::Now();
        form->Show();
        return;
    }
    // The modal form is ours from here on: destroyed also when the clock
    // cannot be read or showing it fails.
    struct Destroi {
        std::function<void()> fn;
        ~Destroi() { fn(); }
    } guarda{destroi};
    const TDateTime servidor = frame::DataHoraServidor();
    const TDateTime local = qk::Now();
    if (servidor - ToleranciaRelogioServidor > local || servidor + ToleranciaRelogioServidor < local) {
        qk::ui::MessageDlg(kMensagemRelogio, qk::ui::TMsgDlgType::mtWarning, qk::ui::mbOK);
        return;
    }
    form->ShowModal();
}

} // namespace qk::libs
