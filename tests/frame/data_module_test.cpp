// The data module: the parameter list it stores, the session set-up of a
// connection it opens by itself, and the translation file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "embedded_db/talvo_database.h"
#include "frame/data_module.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/cx_grid.h"
#include "tests/embedded_db/embedded_test_support.h"

using namespace qk::frame;

namespace {

class DataModuleTest : public qk::embedded_db::testing::DemoDatabaseTest {
protected:
    void SetUp() override {
        DemoDatabaseTest::SetUp();
        // The machine's own settings stay out of the test.
        setenv("QUIRMAK_SETTINGS", (dir_ / "sem_configuracao.ini").c_str(), 1);
        for (const char* v : {"QUIRMAK_DATABASE_SERVER_NAME", "QUIRMAK_DATABASE_USER_NAME", "QUIRMAK_DATABASE_PASSWORD",
                              "QUIRMAK_DATABASE_ROLE_PASSWORD"})
            unsetenv(v);
        qk::embedded_db::InstallConnectionFactory();
    }

    // The company of the session that the data module's own connection set up.
    double EmpresaDaSessao(qk::db::TSession& sessao) {
        qk::db::TQuery q;
        q.Session = &sessao;
        q.DatabaseName = "Data_Base";
        q.SQL().Add("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual");
        q.Open();
        return q.FieldByName("EMPRESA").AsFloat();
    }
};

TEST_F(DataModuleTest, StoredParametersUntilDBSyncReplacesThem) {
    qk::db::TSession sessao;
    TDataModule_Library dm(nullptr, &sessao);
    EXPECT_EQ(dm.Database1.DatabaseName(), "Data_Base");
    // The stored list in its order; the server name, login and password are
    // settings (none in this test).
    EXPECT_EQ(dm.Database1.Params().Lines(),
              (std::vector<std::string>{"SERVER NAME=", "NET PROTOCOL=TNS", "OPEN MODE=READ/WRITE",
                                        "SCHEMA CACHE SIZE=8", "LANGDRIVER=BLLT1PT0", "SQLQRYMODE=SERVER",
                                        "SQLPASSTHRU MODE=SHARED AUTOCOMMIT", "SCHEMA CACHE TIME=-1", "MAX ROWS=-1",
                                        "BATCH COUNT=200", "ENABLE SCHEMA CACHE=FALSE", "SCHEMA CACHE DIR=",
                                        "ENABLE BCD=FALSE", "ENABLE INTEGERS=FALSE", "LIST SYNONYMS=NONE",
                                        "ROWSET SIZE=20", "BLOBS TO CACHE=6144", "BLOB SIZE=8192", "USER NAME=",
                                        "PASSWORD=", "DEFAULT COMPANY=1"}));
    EXPECT_FALSE(dm.Database1.Connected());   // created closed
    EXPECT_EQ(dm.siLangDispatcher_Main.ActiveLanguage(), 1);
}

TEST_F(DataModuleTest, OwnConnectionSetsUpRoleAndDefaultCompany) {
    struct Caso {
        std::optional<std::string> valor;   // nullopt: no "DEFAULT COMPANY" line
        double empresa;
    };
    const Caso casos[] = {
        {std::string("7"), 7},
        {std::string("12"), 12},
        {std::string("abc"), 1},   // not a number
        {std::string(""), 1},
        {std::nullopt, 1},
    };
    for (const Caso& c : casos) {
        const std::string rotulo = c.valor ? *c.valor : "(ausente)";
        qk::db::TSession sessao;
        TDataModule_Library dm(nullptr, &sessao);
        auto& p = dm.Database1.Params();
        p.SetValues("SERVER NAME", path_);
        const int i = p.IndexOfName("DEFAULT COMPANY");
        ASSERT_GE(i, 0);
        if (c.valor)
            p.SetStrings(i, "DEFAULT COMPANY=" + *c.valor);
        else
            p.Delete(i);
        EXPECT_EQ(EmpresaDaSessao(sessao), c.empresa) << rotulo;
        ASSERT_TRUE(dm.Database1.OwnsConnection()) << rotulo;
        EXPECT_EQ(dm.Database1.Handle()->Session().role, "TALVO_USER") << rotulo;
    }
}

TEST_F(DataModuleTest, AdoptedConnectionKeepsTheHostsSession) {
    auto host = Open();
    host->Execute("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {{"empresa", qk::Variant(3.0)}});
    qk::db::TSession sessao;
    TDataModule_Library dm(nullptr, &sessao);
    dm.Database1.SetHandle(host.get());
    // No set-up ran: the company is the host's, no role was enabled.
    EXPECT_EQ(EmpresaDaSessao(sessao), 3);
    EXPECT_EQ(host->Session().role, "");
    EXPECT_FALSE(dm.Database1.OwnsConnection());
    dm.Database1.Detach();
}

TEST_F(DataModuleTest, SetEmpresaChangesTheSessionsCompany) {
    auto host = Open();
    qk::db::TSession sessao;
    TDataModule_Library dm(nullptr, &sessao);
    dm.Database1.SetHandle(host.get());
    dm.SetEmpresa(5);
    EXPECT_EQ(EmpresaDaSessao(sessao), 5);
    dm.Database1.Detach();
}

// Beside the host's executable, as the system always looked for it; an
// installed host has it in share/quirmak beside its bin.
TEST_F(DataModuleTest, TranslationFileBesideTheExecutableElseInTheInstalledDataFolder) {
    const auto bin = dir_ / "prefixo" / "bin";
    const auto aoLado = bin / "traducaodevexpress.ini";
    const auto instalado = dir_ / "prefixo" / "share" / "quirmak" / "traducaodevexpress.ini";
    std::filesystem::create_directories(instalado.parent_path());
    struct Caso {
        bool arquivoAoLado, arquivoInstalado;
        std::filesystem::path esperado;
        const char* porque;
    } casos[] = {
        {false, false, aoLado, "none: the place beside the executable (missing: no translation)"},
        {false, true, instalado, "an installed host"},
        {true, true, aoLado, "a file beside the executable comes first"},
        {true, false, aoLado, "a host of the build with the file beside it"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porque);
        std::filesystem::remove(aoLado);
        std::filesystem::remove(instalado);
        std::filesystem::create_directories(bin);
        if (c.arquivoAoLado) std::ofstream(aoLado) << "[English]\n";
        if (c.arquivoInstalado) std::ofstream(instalado) << "[English]\n";
        EXPECT_EQ(TDataModule_Library::TranslationFileFor(bin.string()), c.esperado.string());
    }
}

// The file that the installation brings: the grids of the library say in
// Portuguese that there is nothing to show, while its data module lives.
TEST_F(DataModuleTest, TheInstalledTranslationFileReachesTheGrids) {
    ASSERT_EQ(qk::ui::GridNoDataText(), "<No data to display>");
    {
        qk::db::TSession sessao;
        TDataModule_Library dm(nullptr, &sessao);
        dm.LoadTranslationFile(QK_SOURCE_DIR "/frame/traducaodevexpress.ini");
        EXPECT_TRUE(dm.cxLocalizer.Active());
        EXPECT_EQ(dm.cxLocalizer.LanguageNames(), (std::vector<std::string>{"English", "Português"}));
        EXPECT_EQ(qk::ui::GridNoDataText(), "<Não há dados para exibir>");
    }
    EXPECT_EQ(qk::ui::GridNoDataText(), "<No data to display>");
}

TEST_F(DataModuleTest, WithoutTheTranslationFileTheLocalizerStaysInactive) {
    ASSERT_FALSE(std::filesystem::exists(TDataModule_Library::TranslationFilePath()));
    EXPECT_EQ(std::filesystem::path(TDataModule_Library::TranslationFilePath()).filename(), "traducaodevexpress.ini");
    qk::db::TSession sessao;
    TDataModule_Library dm(nullptr, &sessao);
    EXPECT_FALSE(dm.cxLocalizer.Active());
}

} // namespace
