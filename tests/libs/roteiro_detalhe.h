#pragma once
// Scripts for the library's modal windows, as the material detail form's
// tests drive them: each step runs on the first modal window it accepts,
// message boxes are answered by their text, error dialogs are read and
// closed, and edits are typed into and left as a user does.
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/event_wait.h"

namespace qk::libs::testing::roteiro {

// One step of a script: runs once on the first modal window that `quer` accepts.
struct Passo {
    std::function<bool(QWidget*)> quer;
    std::function<void(QWidget*)> faz;
};

inline bool EDetalhe(QWidget* w) { return w->findChild<QWidget*>("CODIGO_MATERIAL") && w->findChild<QWidget*>("Abas"); }
inline bool EFamilia(QWidget* w) { return w->findChild<QWidget*>("DBEditEspecie") != nullptr; }
inline bool EPesquisa(QWidget* w) { return w->findChild<QWidget*>("DBGrid1") && w->findChild<QWidget*>("B_OK"); }
inline bool EErro(QWidget* w) { return w->findChild<QPlainTextEdit*>("Memo1") && w->findChild<QWidget*>("SpeedButton1"); }

// Windows whose step or queued click is still running: no further step
// goes to them meanwhile (a save waiting for the webhook service lets timers
// run, and a click's handler may open boxes of its own).
inline std::vector<QWidget*>& Ocupadas() {
    static std::vector<QWidget*> v;
    return v;
}
inline void Libera(QWidget* w) {
    auto& o = Ocupadas();
    if (auto it = std::find(o.begin(), o.end(), w); it != o.end()) o.erase(it);
}

// Every message box text the scripts answered, in order.
inline std::vector<std::string>& CaixasRespondidas() {
    static std::vector<std::string> v;
    return v;
}

// What showed while a script ran: message boxes and error dialogs, in order.
struct Visto {
    std::vector<std::string> caixas;
    std::vector<std::string> erros;
    std::vector<std::string> todos() const {
        std::vector<std::string> r = caixas;
        r.insert(r.end(), erros.begin(), erros.end());
        return r;
    }
};

// Runs `acao`; each step runs (queued) on the first matching modal window;
// message boxes get `resposta` (by their text) or their first button, error
// dialogs are read and closed. A window left open after the steps is closed
// after a while, failing the test.
// An error dialog is answered again only once it has closed: while its
// click is still being handled it stays visible and must not be read twice.
inline void DesmarcaAoFechar(QPointer<QWidget> dialogo) {
    if (!dialogo) return;
    if (dialogo->isVisible()) {
        QTimer::singleShot(5, [dialogo] { DesmarcaAoFechar(dialogo); });
        return;
    }
    dialogo->setProperty("qk_respondida", false);
}

inline Visto Roteiro(const std::function<void()>& acao, std::vector<Passo> passos,
              std::function<std::string(const std::string&)> resposta = {}) {
    Visto visto;
    size_t proximo = 0;
    QElapsedTimer relogio;
    relogio.start();
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        // Marked on the window itself: a box made on the stack may come back at the same address.
        if (w->property("qk_respondida").toBool()) return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            w->setProperty("qk_respondida", true);
            const std::string texto = box->text().toStdString();
            visto.caixas.push_back(texto);
            CaixasRespondidas().push_back(texto);
            if (getenv("QK_DEBUG_ROTEIRO")) fprintf(stderr, "caixa: %s\n", texto.c_str());
            QAbstractButton* b = box->buttons().first();
            if (resposta) {
                const QString quer = QString::fromStdString(resposta(texto));
                for (QAbstractButton* e : box->buttons())
                    if (e->text() == quer) b = e;
            }
            QTimer::singleShot(0, b, &QAbstractButton::click);
            return;
        }
        if (EErro(w)) {
            w->setProperty("qk_respondida", true);
            visto.erros.push_back(w->findChild<QPlainTextEdit*>("Memo1")->toPlainText().toStdString());
            if (getenv("QK_DEBUG_ROTEIRO")) fprintf(stderr, "erro: %s\n", visto.erros.back().c_str());
            QPointer<QWidget> dialogo(w);
            QTimer::singleShot(0, w, [dialogo] {
                dialogo->findChild<QToolButton*>("SpeedButton1")->click();
                DesmarcaAoFechar(dialogo);   // the dialog may be shown again
            });
            return;
        }
        if (std::find(Ocupadas().begin(), Ocupadas().end(), w) != Ocupadas().end()) return;
        if (proximo < passos.size() && passos[proximo].quer(w)) {
            relogio.restart();
            auto faz = passos[proximo++].faz;
            QPointer<QWidget> alvo(w);
            Ocupadas().push_back(w);
            QTimer::singleShot(0, w, [faz, alvo, w] {
                if (alvo) faz(alvo);
                Libera(w);
            });
            return;
        }
        if (relogio.elapsed() > qk::testing::kHangGuardMs) {
            ADD_FAILURE() << "janela modal esquecida: " << w->windowTitle().toStdString();
            relogio.restart();
            if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
        }
    });
    timer.start();
    acao();
    timer.stop();
    EXPECT_EQ(proximo, passos.size()) << "passos que não rodaram";
    return visto;
}

template <class W>
W* Em(QWidget* w, const char* nome) {
    W* c = w->findChild<W*>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// The control a form binds to a field, by the field's name as the form names
// it: "CODIGO_NCM", or "DS_Produto.CODIGO_LINHA" for a field of the product.
inline QWidget* Campo(QWidget* f, const char* campo) { return Em<QWidget>(f, campo); }

// Types into an edit (by its name: the detail form's are named after their
// fields) and leaves it, as the user does (the exit handler runs).
inline void Digita(QWidget* f, const char* edit, const std::string& texto) {
    auto* e = Em<QLineEdit>(f, edit);
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(e, &entra);
    e->selectAll();
    e->del();
    e->insert(QString::fromStdString(texto));
    QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &sai);
}

// Fills a new material of family 10, group 1 in the detail form as the user would.
inline void PreencheNovoMaterial(QWidget* f) {
    Digita(f, "NOME", "CAIXA DE TESTE");
    Digita(f, "CODIGO_FAMILIA", "10");
    Digita(f, "CODIGO_GRUPO", "1");
    Digita(f, "PESO_BRUTO", "1,5");
    Digita(f, "PESO_LIQUIDO", "1,2");
    Digita(f, "CODIGO_CLASSIFICACAO_FISCAL", "101");
}

inline std::string Texto(QWidget* f, const char* nome) {
    if (auto* l = f->findChild<QLabel*>(nome)) return l->text().toStdString();
    if (auto* e = f->findChild<QLineEdit*>(nome)) return e->text().toStdString();
    ADD_FAILURE() << nome;
    return {};
}

// Presses a tool button once the current event is over (so that a modal window it opens does not block the step).
inline void Clica(QWidget* f, const char* nome) {
    auto* b = Em<QToolButton>(f, nome);
    if (!b) return;
    QWidget* janela = b->window();
    Ocupadas().push_back(janela);
    QPointer<QToolButton> botao(b);
    QTimer::singleShot(0, [botao, janela] {
        if (botao) botao->click();
        Libera(janela);
    });
}

inline void Aba(QWidget* f, const char* nome) {
    auto* p = Em<QTabWidget>(f, "Abas");
    p->setCurrentWidget(f->findChild<QWidget*>(nome));
}


} // namespace qk::libs::testing::roteiro
