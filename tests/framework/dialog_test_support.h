#pragma once
// What the dialog tests share: a demo TALVO database registered as
// "Data_Base" in the default session (TalvoDatabaseTest), the company set
// to 1, an application object, scripted message-box answers and a way to
// act on a modal dialog once it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "embedded_db/talvo_database.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "tests/support/event_wait.h"
#include "tests/support/talvo_fixture.h"

namespace qk::testing {

// Watchers not yet fired; the fixture drops them at the end of each test.
inline std::vector<QPointer<QTimer>>& VigiasPendentes() {
    static std::vector<QPointer<QTimer>> v;
    return v;
}

inline void DescartaVigias() {
    for (auto& t : VigiasPendentes())
        if (t) {
            t->stop();
            delete t.data();
        }
    VigiasPendentes().clear();
}

// Closes any modal dialog still open after `ms` (a dialog that should have
// closed by itself), failing the test; alive until the end of the scope. A
// bound against hanging: a dialog that closes as it should never meets it.
class VigiaModal {
public:
    explicit VigiaModal(int ms = kHangGuardMs) {
        relogio_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this, ms] {
            if (relogio_.elapsed() < ms) return;
            if (QWidget* m = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "diálogo modal ficou aberto";
                m->close();
            }
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
    QElapsedTimer relogio_;
};

// Runs `fn` on the next modal dialog to show (one other than the modal
// dialog active now). When none shows before the guard, the test fails and
// the newest modal dialog is closed so that the test does not hang.
inline void QuandoModal(std::function<void(QWidget*)> fn, int timeoutMs = kHangGuardMs) {
    QWidget* antes = QApplication::activeModalWidget();
    auto* timer = new QTimer();
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, antes, fn, relogio, timeoutMs]() {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m != antes && m->isVisible()) {
            timer->stop();
            timer->deleteLater();
            fn(m);
            return;
        }
        if (relogio->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "nenhum diálogo modal apareceu";
            if (m && m != antes) m->close();
        }
    });
    timer->start();
    VigiasPendentes().push_back(timer);
}

// Lets queued events run (releases, single-shot timers).
inline void ProcessaEventos() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class DialogDbTest : public TalvoDatabaseTest {
protected:
    void SetUp() override {
        TalvoDatabaseTest::SetUp();
        // The session works as TALVO (the user the rights rows below name),
        // on the server too, whose connection would otherwise be its login role.
        conn_->Session().user = "TALVO";
        db_->Execute("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(1); END;");
        app_ = std::make_unique<qk::ui::TApplication>("teste");
        qk::ui::ClearShownMessages();
        qk::ui::SetMessageBoxAnswerer([](const qk::ui::MessageBoxRequest&) { return int(qk::ui::mrOk); });
    }
    void TearDown() override {
        ProcessaEventos();
        DescartaVigias();
        app_.reset();
        qk::ui::SetMessageBoxAnswerer({});
        TalvoDatabaseTest::TearDown();
    }

    std::unique_ptr<qk::ui::TApplication> app_;
};

} // namespace qk::testing
