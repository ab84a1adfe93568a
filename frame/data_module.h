#pragma once
// TDataModule_Library: what every form and routine of a library shares — the
// database "Data_Base", the interface-language dispatcher and the grid
// localizer. One instance per library, created at start-up.
#include <string>

#include "platform/db/database.h"
#include "platform/ui/translation.h"

namespace qk::ui {
class TApplication;
}

namespace qk::frame {

class TDataModule_Library {
public:
    explicit TDataModule_Library(qk::ui::TApplication* app, qk::db::TSession* session = nullptr);
    ~TDataModule_Library();

    qk::db::TDatabase Database1;
    qk::ui::TsiLangDispatcher siLangDispatcher_Main;
    qk::ui::TcxLocalizer cxLocalizer;

    // Loads "traducaodevexpress.ini" from the host executable's folder.
    void DataModuleCreate();
    // Session set-up of a connection the data module opened by itself.
    void Database1AfterConnect(qk::db::TDatabase& sender);
    void SetEmpresa(double codigo_empresa);

    // The parameter list stored in the data module (used until DBSync
    // replaces it with the host's hand-over).
    static qk::db::TStringList StoredParams();
    // Where the translation file is looked for.
    static std::string TranslationFilePath();

private:
    qk::ui::TApplication* app_;
};

// The library's data module (created at start-up, freed by LibExit).
extern TDataModule_Library* DataModule_Library;

} // namespace qk::frame
