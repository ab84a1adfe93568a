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

    // Loads the translation file (TranslationFilePath) when there is one.
    void DataModuleCreate();
    // Loads a translation file into cxLocalizer, language index 1, and gives
    // it to the library's grids; a missing file is no error, one that cannot
    // be read goes to the application's exception handling.
    void LoadTranslationFile(const std::string& path);
    // Session set-up of a connection the data module opened by itself.
    void Database1AfterConnect(qk::db::TDatabase& sender);
    void SetEmpresa(double codigo_empresa);

    // The parameter list stored in the data module (used until DBSync
    // replaces it with the host's hand-over).
    static qk::db::TStringList StoredParams();
    // Where the translation file is looked for: beside the host's executable,
    // else in the installation's data folder (share/quirmak beside its bin)
    // when it is there. TranslationFileFor: the same for a given folder.
    static constexpr const char* kTranslationFile = "traducaodevexpress.ini";
    static std::string TranslationFilePath();
    static std::string TranslationFileFor(const std::string& executableDir);

private:
    qk::ui::TApplication* app_;
};

// The library's data module (created at start-up, freed by LibExit).
extern TDataModule_Library* DataModule_Library;

} // namespace qk::frame
