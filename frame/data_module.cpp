/*
 * Prepares a library's database connection and translated grid texts. The constructor fills
 * Database1 with its parameters and hooks AfterConnect before it loads the translation file, so a
 * later connection finds both in place. Database1AfterConnect then sets up the new session, and
 * SetEmpresa can change its company later. The grids reach the localizer through a global
 * registration, which the destructor withdraws.
 */
#include "frame/data_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <filesystem>

#include "frame/settings.h"
#include "frame/u_talvo.h"
#include "platform/core/format.h"
#include "platform/core/install_layout.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/cx_grid.h"

namespace qk::frame {

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(qk::ui::TApplication* app, qk::db::TSession* session)
    : Database1(session), app_(app) {
    Database1.SetDatabaseName(kDataBase);
    Database1.Params() = StoredParams();
    Database1.AfterConnect = [this](qk::db::TDatabase& sender) { Database1AfterConnect(sender); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // The registration points to a member of this object, so it must go before that member dies;
    // the comparison leaves another owner's localizer in place.
    if (qk::ui::GridLocalizer() == &cxLocalizer) qk::ui::SetGridLocalizer(nullptr);
    // Detaches an adopted connection without closing it.
    Database1.Close();
}

qk::db::TStringList TDataModule_Library::StoredParams() {
    qk::db::TStringList p;
    p.Add("SERVER NAME=" + Setting("database/server_name"));
    p.Add("NET PROTOCOL=TNS");
    p.Add("OPEN MODE=READ/WRITE");
    p.Add("SCHEMA CACHE SIZE=8");
    p.Add("LANGDRIVER=BLLT1PT0");
    p.Add("SQLQRYMODE=SERVER");
    p.Add("SQLPASSTHRU MODE=SHARED AUTOCOMMIT");
    p.Add("SCHEMA CACHE TIME=-1");
    p.Add("MAX ROWS=-1");
    p.Add("BATCH COUNT=200");
    p.Add("ENABLE SCHEMA CACHE=FALSE");
    p.Add("SCHEMA CACHE DIR=");
    p.Add("ENABLE BCD=FALSE");
    p.Add("ENABLE INTEGERS=FALSE");
    p.Add("LIST SYNONYMS=NONE");
    p.Add("ROWSET SIZE=20");
    p.Add("BLOBS TO CACHE=6144");
    p.Add("BLOB SIZE=8192");
    p.Add("USER NAME=" + Setting("database/user_name"));
    p.Add("PASSWORD=" + Setting("database/password"));
    // Database1AfterConnect reads this entry back to choose the company of a new session.
    p.Add("DEFAULT COMPANY=1");
    return p;
}

std::string TDataModule_Library::TranslationFilePath() {
    // applicationDirPath needs an application object; without one the current directory is
    // searched.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString(".");
    return TranslationFileFor(dir.toStdString());
}

std::string TDataModule_Library::TranslationFileFor(const std::string& executableDir) {
    const std::filesystem::path exe(executableDir);
    const auto aoLado = exe / kTranslationFile;
    const auto instalado = qk::InstalledDataDir(exe) / kTranslationFile;
    std::error_code ec;
    // With neither file present the path beside the executable is returned, and
    // LoadTranslationFile then skips it. The error_code overloads make a failed check count as
    // missing instead of throwing.
    if (!std::filesystem::exists(aoLado, ec) && std::filesystem::exists(instalado, ec)) return instalado.string();
    return aoLado.string();
}

void TDataModule_Library::DataModuleCreate() { LoadTranslationFile(TranslationFilePath()); }

void TDataModule_Library::LoadTranslationFile(const std::string& path) {
    if (!QFileInfo::exists(QString::fromStdString(path))) return;
    try {
        cxLocalizer.LoadFromFile(path);
        cxLocalizer.SetLanguageIndex(1);
        cxLocalizer.SetActive(true);
        // The library's grids take their own texts from here on.
        qk::ui::SetGridLocalizer(&cxLocalizer);
    } catch (const std::exception& e) {
        // A failed load has skipped the registration above; without an application object the
        // error ends here.
        cxLocalizer.SetActive(false);
        if (app_) app_->HandleException(e);
    }
}

void TDataModule_Library::Database1AfterConnect(qk::db::TDatabase& sender) {
    auto q = NovaQuery();
    // The query must run on the session that has just connected. The role comes first so that its
    // rights are in force for the package calls below.
    q->Session = &sender.Session();
    // The role password comes from the settings; the statement is never logged.
    q->SQL().Add("SET ROLE TALVO_USER IDENTIFIED BY " + Setting("database/role_password"));
    q->ExecSQL();
    q->SQL().Clear();
    q->SQL().Add("BEGIN TALVO.SET_NLS_PARAMETERS; END;");
    q->ExecSQL();
    q->SQL().Clear();
    q->SQL().Add("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;");
    double empresa = 1;
    const std::string valor = sender.Params().Values("DEFAULT COMPANY");
    // A missing or non-numeric entry means company 1; the reset discards anything a failed parse
    // left behind.
    if (!qk::TryStrToFloat(valor, empresa)) empresa = 1;
    q->ParamByName("empresa").SetAsFloat(empresa);
    q->ExecSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    auto q = NovaQuery();
    q->Session = &Database1.Session();
    q->SQL().Add("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;");
    q->ParamByName("empresa").SetAsFloat(codigo_empresa);
    q->ExecSQL();
}

} // namespace qk::frame
