#pragma once
// What the screen tests of the libraries share: a window kept as a PNG (when
// QK_KEEP_SCREEN_DIR names a folder), a shown top-level window by name, and a
// driver of the modal windows that a call opens.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qk::libs::testing {

inline void Foto(QWidget* w, const std::string& nome) {
    const QString dir = qEnvironmentVariable("QK_KEEP_SCREEN_DIR");
    if (!dir.isEmpty() && w) w->grab().save(dir + "/" + QString::fromStdString(nome) + ".png");
}

inline QWidget* Janela(const char* nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible()) return w;
    return nullptr;
}

// Runs `acao`; each modal window that opens is kept as a PNG (named after
// its object name) and then handled: a window with a step of its own (by
// object name) gets the step, once per showing; any other message box is
// answered with `resposta` or its first button, any other form is closed.
// Returns the names of the windows seen.
using Passos = std::map<std::string, std::function<void(QWidget*)>>;
inline std::vector<std::string> Modais(const std::function<void()>& acao, const std::string& prefixo, Passos passos = {},
                                const std::string& resposta = {}) {
    std::vector<std::string> vistos;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w->property("qk_visto").toBool()) return;
        w->setProperty("qk_visto", true);
        const std::string nome = w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                                           : w->objectName().toStdString();
        vistos.push_back(nome);
        Foto(w, prefixo + "_" + nome);
        QPointer<QWidget> alvo(w);
        std::function<void(QWidget*)> passo;
        if (auto it = passos.find(nome); it != passos.end()) passo = it->second;
        QTimer::singleShot(0, [alvo, resposta, passo] {
            if (!alvo) return;
            if (passo) {
                passo(alvo);
            } else if (auto* box = qobject_cast<QMessageBox*>(alvo.data())) {
                QAbstractButton* b = box->buttons().first();
                for (QAbstractButton* e : box->buttons())
                    if (e->text().toStdString() == resposta) b = e;
                b->click();
            } else if (auto* d = qobject_cast<QDialog*>(alvo.data())) {
                d->done(QDialog::Rejected);
            }
            if (alvo) alvo->setProperty("qk_visto", false);
        });
    });
    timer.start();
    acao();
    timer.stop();
    return vistos;
}

} // namespace qk::libs::testing
