#pragma once
// A demo database adopted as "Data_Base" as DBSync leaves it (the session
// user DEMO, company 1), the application object of a library, the message
// boxes answered and recorded, and the webhook service on loopback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "embedded_db/talvo_database.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "tests/support/talvo_fixture.h"

namespace qk::catalogue::testing {

inline const std::string kWebhookOk = R"({"status":"OK","message":"recebido"})";

class CatalogoTest : public qk::testing::TalvoDatabaseTest {
protected:
    void SetUp() override {
        TalvoDatabaseTest::SetUp();
        qk::embedded_db::InstallConnectionFactory();
        db_->Detach();
        db_->Params().Add("SERVER NAME=" + path_);
        db_->Params().Add("USER NAME=DEMO");
        db_->Params().Add("DEFAULT COMPANY=1");
        db_->SetHandle(conn_.get());
        conn_->Session().user = "DEMO";
        db_->Execute("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(1); END;");
        Exec("update TALVO_MAT.INTEGRACAO_API set URL = :u, USUARIO = 'erp', SENHA = 'x'",
             {{"u", Variant(server_.Url("/webhooks/"))}});
        app_ = std::make_unique<qk::ui::TApplication>("teste");
        qk::ui::ClearShownMessages();
        qk::ui::SetMessageBoxAnswerer([this](const qk::ui::MessageBoxRequest&) { return resposta_; });
    }
    void TearDown() override {
        app_.reset();
        qk::ui::SetMessageBoxAnswerer({});
        TalvoDatabaseTest::TearDown();
    }
    // The texts of the boxes shown since the last call.
    std::vector<std::string> Caixas() {
        std::vector<std::string> r;
        for (const auto& m : qk::ui::ShownMessages()) r.push_back(m.text);
        qk::ui::ClearShownMessages();
        return r;
    }
    int64_t Conta(const std::string& sql) { return Scalar(sql).AsInteger(); }

    int resposta_ = qk::ui::mrOk;
    qk::http::testing::LoopbackServer server_;
    std::unique_ptr<qk::ui::TApplication> app_;
};

} // namespace qk::catalogue::testing
