#pragma once
// What the tests of the plug-in libraries share: a demo database per test,
// the host's connection to it, the libraries' files, their inspection hook,
// and an answerer for the modal windows that a library opens (found through
// Qt, which the host and the libraries share).
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "embedded_db/talvo_database.h"
#include "host/biblioteca_host.h"
#include "host/commands.h"
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "tests/support/test_dir.h"
#include "tests/support/test_server.h"

namespace qk::libs::testing {

namespace fs = std::filesystem;

// The state that the test builds report (QuirmakTest_Estado).
struct Estado {
    std::map<std::string, std::string> valores;
    std::vector<std::string> params;   // Database1's parameter list, in order
    std::vector<std::string> forms;    // name|caption|visible of each owned form
    std::string operator[](const std::string& k) const {
        auto it = valores.find(k);
        return it == valores.end() ? std::string("?") : it->second;
    }
};

inline Estado LeEstado(const host::Biblioteca& b) {
    auto fn = reinterpret_cast<const char* (*)()>(b.Simbolo("QuirmakTest_Estado"));
    Estado e;
    if (!fn) {
        ADD_FAILURE() << "sem QuirmakTest_Estado em " << b.Caminho();
        return e;
    }
    std::istringstream in(fn());
    std::string linha;
    while (std::getline(in, linha)) {
        const size_t eq = linha.find('=');
        const std::string k = linha.substr(0, eq), v = linha.substr(eq + 1);
        if (k == "PARAM")
            e.params.push_back(v);
        else if (k == "FORM")
            e.forms.push_back(v);
        else
            e.valores[k] = v;
    }
    return e;
}

inline void FixaRelogioBiblioteca(const host::Biblioteca& b, double agora) {
    auto fn = reinterpret_cast<void (*)(double)>(b.Simbolo("QuirmakTest_FixaRelogio"));
    ASSERT_NE(fn, nullptr);
    fn(agora);
}

// What appeared modally while a call ran.
struct Modal {
    std::string titulo;
    std::string texto;        // a message box's text
    int botoes = 0;           // a message box's button count
    bool caixa = false;       // a message box (else a form)
};

// Answers every modal window that opens while `acao` runs: a message box is
// answered with its first button, a form is closed (Cancel).
inline std::vector<Modal> RespondeModais(const std::function<void()>& acao) {
    std::vector<Modal> vistos;
    std::vector<QWidget*> respondidos;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (std::find(respondidos.begin(), respondidos.end(), w) != respondidos.end()) return;
        respondidos.push_back(w);
        Modal m;
        m.titulo = w->windowTitle().toStdString();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            m.caixa = true;
            m.texto = box->text().toStdString();
            m.botoes = int(box->buttons().size());
            vistos.push_back(m);
            box->buttons().first()->click();
        } else if (auto* d = qobject_cast<QDialog*>(w)) {
            vistos.push_back(m);
            d->done(QDialog::Rejected);   // a form closes through its modal result
        }
    });
    timer.start();
    acao();
    timer.stop();
    return vistos;
}

// A demo database per test, the host's connection to it, and the
// settings isolated from the machine's own.
class BancoDemo : public ::testing::Test {
protected:
    void SetUp() override {
        testDir_ = std::make_unique<qk::testing::TestDir>("qk_libs");
        dir_ = testDir_->Path();
        path_ = (dir_ / "demo.db").string();
        setenv("QUIRMAK_SETTINGS", (dir_ / "sem_configuracao.ini").c_str(), 1);
        unsetenv("QUIRMAK_DATABASE_SERVER_NAME");
        if (qk::testing::OnServer()) {
            server_ = std::make_unique<qk::testing::ServerDatabaseClone>();
            path_ = server_->Address();
        } else {
            embedded_db::CreateDemoDatabase(path_);
        }
        conn_ = host::OpenHostConnection(path_, options_);
    }
    void TearDown() override {
        conn_.reset();
        server_.reset();
        testDir_.reset();
    }

    void GravaLinha(const std::string& nome, const std::string& valor, double ordem) {
        conn_->Execute("insert into talvo.talvo_session (name, c_value, n_value) values (:name, :c_value, :n_value)",
                       {{"name", Variant(nome)}, {"c_value", Variant(valor)}, {"n_value", Variant(ordem)}});
    }
    int64_t ContaLinhas(const std::string& filtro) {
        auto c = conn_->Query("select count(*) from talvo.talvo_session where " + filtro, {});
        c->Next();
        return int64_t(c->Value(0).AsFloat());
    }

    // The test's own folder, made anew by each SetUp and removed by TearDown.
    std::unique_ptr<qk::testing::TestDir> testDir_;
    fs::path dir_;
    // The test's database as "SERVER NAME" names it: the file, or a clone on the test server.
    std::string path_;
    std::unique_ptr<qk::testing::ServerDatabaseClone> server_;
    host::HostOptions options_;
    std::unique_ptr<db::Connection> conn_;
};

// The supplies library loaded on the test's database and synchronised as the
// host leaves it; after each test its list screen is closed and the library
// unloaded.
class SuprimentosCarregada : public BancoDemo {
protected:
    void SetUp() override {
        BancoDemo::SetUp();
        lib_ = std::make_unique<host::Biblioteca>(host::CaminhoBiblioteca(host::kBibliotecaSuprimentos));
        host::LeaveHandOverRows(*conn_, path_, options_);
        lib_->DBSync(conn_.get());
    }
    void TearDown() override {
        if (QWidget* t = Lista()) t->close();
        QCoreApplication::processEvents();
        lib_.reset();
        BancoDemo::TearDown();
    }
    // The supplies list screen, when shown.
    static QWidget* Lista() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "F_Suprimentos" && w->isVisible()) return w;
        return nullptr;
    }

    std::unique_ptr<host::Biblioteca> lib_;
};

} // namespace qk::libs::testing
