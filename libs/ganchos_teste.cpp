// Inspection hooks of the test builds Quirmak_2_test and Quirmak_test (never
// part of Quirmak_2 or Quirmak): the tests drive the libraries through their
// real exports and read the library's own state through these.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "frame/data_module.h"
#include "frame/u_erro.h"
#include "frame/u_talvo.h"
#include "framework/entry_grid2.h"
#include "framework/pesquisa_global.h"
#include "framework/pesquisa_global5_report.h"
#include "libs/exportacao.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/format_settings.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"

namespace {

std::string g_estado;
std::unique_ptr<qk::FixedClock> g_relogio;

} // namespace

// The library's state as NAME=value lines:
// INICIALIZADA, JANELA, TRATADOR, LINGUA (or -), ADOTADO (0/1), HANDLE (the
// adopted connection's address in decimal, 0 when none), PROPRIA (own
// connection open), FORMATO_DATA, one line per global (1 exists, 0 null),
// LISTA_INCONSISTENCIAS (1 when the error dialog has its list of accounting
// inconsistencies), FORMS (how many forms the application owns), FORM=<name>|<caption>|<visible>
// per owned form, and PARAM=<line> per line of Database1's parameter list.
QK_EXPORT const char* QuirmakTest_Estado() {
    using namespace qk::frame;
    using namespace qk::libs;
    using namespace qk::framework;
    std::ostringstream o;
    qk::ui::TApplication* app = Application();
    o << "INICIALIZADA=" << (app ? 1 : 0) << "\n";
    o << "JANELA=" << (app && app->HandleCreated() ? 1 : 0) << "\n";
    o << "TRATADOR=" << (app && app->HasExceptionHandler() ? 1 : 0) << "\n";
    o << "FORMATO_DATA=" << qk::FormatSettings().ShortDateFormat << "\n";
    o << "F_PesquisaGlobal=" << (F_PesquisaGlobal ? 1 : 0) << "\n";
    o << "F_PesquisaGlobal2=" << (F_PesquisaGlobal2 ? 1 : 0) << "\n";
    o << "F_PesquisaGlobal5=" << (F_PesquisaGlobal5 ? 1 : 0) << "\n";
    o << "F_PesquisaGlobal5Report=" << (F_PesquisaGlobal5Report ? 1 : 0) << "\n";
    o << "F_Erro=" << (F_Erro ? 1 : 0) << "\n";
    o << "LISTA_INCONSISTENCIAS=" << (F_Erro && F_Erro->OnListaInconsistencias ? 1 : 0) << "\n";
    o << "DataModule_Library=" << (DataModule_Library ? 1 : 0) << "\n";
    if (DataModule_Library) {
        auto& db = DataModule_Library->Database1;
        o << "LINGUA=" << DataModule_Library->siLangDispatcher_Main.ActiveLanguage() << "\n";
        o << "ADOTADO=" << (db.Connected() && !db.OwnsConnection() ? 1 : 0) << "\n";
        o << "HANDLE=" << (db.OwnsConnection() ? 0 : reinterpret_cast<std::uintptr_t>(db.Handle())) << "\n";
        o << "PROPRIA=" << (db.OwnsConnection() ? 1 : 0) << "\n";
        for (int i = 0; i < db.Params().Count(); ++i) o << "PARAM=" << db.Params()[i] << "\n";
    } else {
        o << "LINGUA=-\n";
    }
    if (app) {
        const auto forms = app->Forms();
        o << "FORMS=" << forms.size() << "\n";
        for (auto* f : forms) o << "FORM=" << f->Name() << "|" << f->Caption() << "|" << (f->isVisible() ? 1 : 0) << "\n";
    } else {
        o << "FORMS=0\n";
    }
    g_estado = o.str();
    return g_estado.c_str();
}

// Fixes the library's local clock at a day count (0: the system clock again).
QK_EXPORT void QuirmakTest_FixaRelogio(double agora) {
    if (agora == 0) {
        qk::SetClock(nullptr);
        g_relogio.reset();
        return;
    }
    if (!g_relogio) g_relogio = std::make_unique<qk::FixedClock>(agora);
    g_relogio->Set(agora);
    qk::SetClock(g_relogio.get());
}

// Raises from inside the library: 0 the silent abort, 1 a database error,
// 2 an error with a technical text.
QK_EXPORT void QuirmakTest_Lanca(int tipo) {
    if (tipo == 0) qk::Abort();
    if (tipo == 1) throw qk::EDatabaseError("ORA-00942: table or view does not exist", 942);
    throw qk::Exception("Mensagem ao usuário", "texto técnico");
}

// A list form of the library over `sql` (through Data_Base), shown hidden,
// filtered with `condicao` as a caller's hidden filter does. Returns the
// list's statement afterwards, or "ABORT" when the filter stopped silently
// (after telling the user), or "ERRO: <text>".
QK_EXPORT const char* QuirmakTest_FiltraLista(const char* sql, const char* condicao) {
    static std::string resultado;
    qk::ui::TApplication* app = qk::libs::Application();
    qk::db::TQuery lista;
    lista.DatabaseName = qk::frame::kDataBase;
    lista.SQL().SetText(sql);
    auto* form = app->CreateForm<qk::framework::TF_EntryGrid2>(app);
    form->MainTable = &lista;
    try {
        form->FormShow();
        form->AplicaFiltro(condicao);
        resultado = lista.SQL().Text();
    } catch (const qk::EAbort&) {
        resultado = "ABORT";
    } catch (const std::exception& e) {
        resultado = std::string("ERRO: ") + e.what();
    }
    lista.Close();
    form->MainTable = nullptr;
    form->MainTableFiltro = nullptr;
    app->FreeForm(form);
    return resultado.c_str();
}
