#pragma once
// What the catalogue's save and family tests share: the demo database as
// "Data_Base" with the parameters DBSync leaves (so the webhook client can
// open its own connection), company 1, scripted message boxes and a loopback
// webhook service that the integration API points at.
#include "embedded_db/talvo_database.h"
#include "platform/http/testing/loopback_server.h"
#include "tests/framework/dialog_test_support.h"

namespace qk::testing {

class CatalogoTest : public DialogDbTest {
protected:
    void SetUp() override {
        DialogDbTest::SetUp();
        qk::embedded_db::InstallConnectionFactory();
        db_->Detach();
        db_->Params().Add("SERVER NAME=" + path_);
        db_->Params().Add("USER NAME=DEMO");
        db_->Params().Add("DEFAULT COMPANY=1");
        db_->SetHandle(conn_.get());
        Exec("update TALVO_MAT.INTEGRACAO_API set URL = :u, USUARIO = 'erp', SENHA = 'x'",
             {{"u", Variant(server_.Url("/webhooks/"))}});
    }
    int64_t LinhasLog() { return Scalar("select count(*) from talvo_mat.integracao_log").AsInteger(); }
    // Texts of the message boxes shown since the last call.
    std::vector<std::string> Mensagens() {
        std::vector<std::string> r;
        for (const auto& m : qk::ui::ShownMessages()) r.push_back(m.text);
        qk::ui::ClearShownMessages();
        return r;
    }

    qk::http::testing::LoopbackServer server_;
    const std::string kOk = R"({"status":"OK","message":"recebido"})";
};

} // namespace qk::testing
