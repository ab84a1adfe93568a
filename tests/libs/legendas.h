#pragma once
// Every caption a window shows, in the order of its controls: its title, the
// labels, buttons, boxes, tabs and grid titles that are visible (on every tab
// of a page control), and the items of its menus. Data-aware labels and
// edits hold data, not captions, and are left out.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

#include <string>
#include <vector>

namespace qk::libs::testing {

struct Legenda {
    std::string onde;    // the kind of control, for messages
    std::string texto;
};

inline std::vector<Legenda> Legendas(QWidget* janela) {
    std::vector<Legenda> r;
    auto poe = [&](const char* onde, const QString& t) {
        if (!t.trimmed().isEmpty() && t != QLatin1String("...")) r.push_back({onde, t.toStdString()});
    };
    poe("título", janela->windowTitle());
    // Visible as on its tab: a control on a tab not shown counts when its tab page is the only thing hiding it.
    auto visivel = [janela](QWidget* w) {
        for (QWidget* p = w; p && p != janela; p = p->parentWidget()) {
            if (p->isHidden()) {
                auto* pai = p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr;   // stack → tab widget
                auto* tabs = qobject_cast<QTabWidget*>(pai);
                if (!tabs || tabs->indexOf(p) < 0 || !tabs->isTabVisible(tabs->indexOf(p))) return false;
            }
        }
        return true;
    };
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (!visivel(w)) continue;
        const std::string classe = w->metaObject()->className();
        if (classe == "qk::ui::TDBText") continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->pixmap().isNull()) poe("rótulo", l->text());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            poe("botão", b->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            poe("caixa", g->title());
        }
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i)) poe("aba", t->tabText(i));
        if (auto* g = qobject_cast<QTableView*>(w)) {
            if (!g->model()) continue;
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (!g->isColumnHidden(c)) poe("coluna", g->model()->headerData(c, Qt::Horizontal).toString());
        }
    }
    for (QMenu* m : janela->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->isVisible()) poe("menu", a->text());
    return r;
}

} // namespace qk::libs::testing
