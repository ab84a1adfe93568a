#pragma once
// The request library's tests on the demo database as the demo user in
// company 1 on 17/12/2026; message boxes answered with OK (confirmations
// with `resposta_`) and recorded; PDF text through pdftotext.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "tests/support/talvo_fixture.h"

namespace qk::testing {

class SessaoCompras : public TalvoDatabaseTest {
protected:
    void SetUp() override {
        TalvoDatabaseTest::SetUp();
        conn_->Session().user = "DEMO";
        Exec("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(1.0)}});
        qk::SetClock(&relogio_);
        qk::ui::ClearShownMessages();
        qk::ui::SetMessageBoxAnswerer([this](const qk::ui::MessageBoxRequest& r) {
            return r.type == qk::ui::TMsgDlgType::mtConfirmation ? resposta_ : int(qk::ui::mrOk);
        });
        app_ = std::make_unique<qk::ui::TApplication>("Quirmak");
    }
    void TearDown() override {
        app_.reset();
        qk::ui::SetMessageBoxAnswerer({});
        qk::SetClock(nullptr);
        TalvoDatabaseTest::TearDown();
    }
    std::vector<std::string> Mensagens() {
        std::vector<std::string> out;
        for (const auto& m : qk::ui::ShownMessages()) out.push_back(m.text);
        qk::ui::ClearShownMessages();
        return out;
    }
    static QString Executa(const QString& programa, const QStringList& args) {
        QProcess p;
        p.start(programa, args);
        if (!p.waitForFinished(30000)) return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The text of a PDF, laid out as on the page.
    static QString TextoPdf(const QString& caminho) { return Executa("pdftotext", {"-layout", caminho, "-"}); }

    qk::FixedClock relogio_{46373.4};
    int resposta_ = qk::ui::mrYes;
    std::unique_ptr<qk::ui::TApplication> app_;
};

} // namespace qk::testing
