#include "catalogue/campos_detalhe.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>

#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/ui/db_grid.h"

namespace qk::catalogue {

void ControlesCampo::SetVisible(bool visivel) const {
    for (QWidget* w : {static_cast<QWidget*>(rotulo), controle, static_cast<QWidget*>(botao),
                       static_cast<QWidget*>(descricao)})
        if (w) w->setVisible(visivel);
}

namespace {

void Poe(QGridLayout* grade, QWidget* w, Lugar l) { grade->addWidget(w, l.linha, l.coluna, l.linhas, l.colunas); }

// The cell right of a caption's.
Lugar AoLado(Lugar l) { return {l.linha, l.coluna + 1, l.linhas, l.colunas}; }

QToolButton* NovoBotaoPesquisa(QWidget* pai, const std::string& nome) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromStdString(nome));
    b->setText("...");
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

ControlesCampo NovoCampoCodigo(QGridLayout* grade, Lugar lugar, const DefCampoCodigo& def, qk::db::TDataSource* ds) {
    QWidget* pai = grade->parentWidget();
    grade->setColumnStretch(lugar.coluna + 3, 1);   // the description takes the room left
    ControlesCampo c;
    c.edit = NovoCampo(grade, lugar, def.rotulo, def.nomeEdit, def.campo, ds, &c.rotulo);
    c.controle = c.edit;
    c.edit->setMaximumWidth(110);
    if (!def.nomeBotao.empty()) {
        c.botao = NovoBotaoPesquisa(pai, def.nomeBotao);
        grade->addWidget(c.botao, lugar.linha, lugar.coluna + 2);
        QToolButton* b = c.botao;
        c.edit->OnKeyDown = [b](int& key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_F3) return;
            key = 0;
            if (b->isEnabled()) b->click();
        };
    }
    if (def.campoDescricao) {
        c.descricao = new qk::ui::TDBText(pai);
        c.descricao->setObjectName(
            QString::fromStdString(def.nomeDescricao.empty() ? std::string(def.campoDescricao) : def.nomeDescricao));
        c.descricao->SetDataSource(ds);
        c.descricao->SetDataField(def.campoDescricao);
        c.descricao->setFrameShape(QFrame::StyledPanel);
        c.descricao->setMinimumWidth(200);
        grade->addWidget(c.descricao, lugar.linha, lugar.coluna + 3);
    }
    return c;
}

qk::ui::TDBEdit* NovoCampo(QGridLayout* grade, Lugar lugar, const char* rotulo, const std::string& nomeEdit,
                           const char* campo, qk::db::TDataSource* ds, QLabel** rotuloCriado) {
    QWidget* pai = grade->parentWidget();
    auto* l = new QLabel(QString::fromUtf8(rotulo), pai);
    l->setObjectName(QString::fromStdString("lbl_" + nomeEdit));
    auto* e = new qk::ui::TDBEdit(pai);
    e->setObjectName(QString::fromStdString(nomeEdit));
    e->SetDataSource(ds);
    e->SetDataField(campo);
    l->setBuddy(e);
    grade->addWidget(l, lugar.linha, lugar.coluna);
    Poe(grade, e, AoLado(lugar));
    if (rotuloCriado) *rotuloCriado = l;
    return e;
}

void CorDeEdicao(QWidget* edit, bool editavel) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, editavel ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    edit->setPalette(p);
    edit->setAutoFillBackground(true);
}

Variant EscolheNaPesquisaGlobal(const std::string& sql, bool palavra,
                                const std::function<void(qk::db::TQuery&)>& parametros) {
    auto* p = qk::framework::F_PesquisaGlobal;
    if (!p) return Variant();
    p->Query.Close();
    p->Query.SQL().Clear();
    p->Query.SQL().SetText(sql);
    p->ResultField = 2;
    p->WordSearch = palavra;
    if (parametros) parametros(p->Query);
    return p->Open();
}

// ---------------------------------------------------------------- names

std::string NomeControle(const char* campo, const qk::db::TDataSource* fonte, const qk::db::TDataSource* principal) {
    if (!fonte || fonte == principal || fonte->Name.empty()) return campo;
    return fonte->Name + "." + campo;
}

std::string NomeBotaoGrade(const std::string& grade, int comando) { return grade + "_" + kComandosGrade[comando]; }

QWidget* Tela::Secao(const std::string& nome) const {
    auto it = secoes_.find(nome);
    if (it == secoes_.end()) throw qk::Exception("Seção desconhecida: " + nome);
    return it->second;
}

const ControlesCampo* Tela::AchaCampo(const std::string& nome) const {
    auto it = campos_.find(nome);
    return it == campos_.end() ? nullptr : &it->second;
}

const ControlesCampo& Tela::Campo(const std::string& nome) const {
    if (const ControlesCampo* c = AchaCampo(nome)) return *c;
    throw qk::Exception("Campo desconhecido: " + nome);
}

void Tela::Recusa(const std::string& nome) { throw qk::Exception("Controle de outro tipo: " + nome); }

qk::ui::TDBGrid* Tela::Grade(const std::string& nome) const {
    auto it = grades_.find(nome);
    if (it == grades_.end()) throw qk::Exception("Grade desconhecida: " + nome);
    return it->second;
}

QToolButton* Tela::Botao(const std::string& nome) const {
    auto it = botoes_.find(nome);
    if (it == botoes_.end()) throw qk::Exception("Botão desconhecido: " + nome);
    return it->second;
}

// ---------------------------------------------------------------- grids

namespace {

// A grid's context menu and its keys run the grid's buttons, and only while
// the button is enabled: the buttons carry the user's rights and the form's
// read-only state, so a key cannot do what the button may not. The grid takes
// its keys before the window's shortcuts, so Insert in a grid adds a row
// instead of running the form's own "Novo".
class MenuGrade : public QObject {
public:
    MenuGrade(qk::ui::TDBGrid* grade, QToolButton* const botoes[3], bool modificaComAlt) : QObject(grade) {
        menu_ = new QMenu(grade);
        menu_->setObjectName(grade->objectName() + "_Menu");
        const Qt::KeyboardModifiers alt = modificaComAlt ? Qt::AltModifier : Qt::NoModifier;
        const QList<QKeySequence> teclas[3] = {
            {QKeySequence(Qt::Key_Insert)},
            {QKeySequence(alt | Qt::Key_Return), QKeySequence(alt | Qt::Key_Enter)},
            {QKeySequence(Qt::CTRL | Qt::Key_Delete)}};
        for (int i = 0; i < 3; ++i) {
            QAction* a = menu_->addAction(QString::fromUtf8(kComandosGrade[i]));
            a->setObjectName(kComandosGrade[i]);
            a->setShortcuts(teclas[i]);
            QToolButton* botao = botoes[i];
            connect(a, &QAction::triggered, this, [botao] {
                if (botao->isEnabled()) botao->click();
            });
        }
        grade->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grade, &QWidget::customContextMenuRequested, menu_,
                [this, grade](const QPoint& p) { menu_->popup(grade->viewport()->mapToGlobal(p)); });
        grade->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence tecla(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())));
        for (QAction* a : menu_->actions()) {
            if (!a->shortcuts().contains(tecla)) continue;
            e->accept();
            if (e->type() == QEvent::KeyPress) a->trigger();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QMenu* menu_;
};

QToolButton* NovoBotao(QWidget* pai, const std::string& nome, const char* texto) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromStdString(nome));
    b->setText(QString::fromUtf8(texto));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

qk::ui::TDBGrid* NovaGrade(QWidget* pai, const ItemTela& item) {
    auto* g = new qk::ui::TDBGrid(pai);
    g->setObjectName(item.nome);
    g->SetDataSource(item.fonte);
    for (const ColunaGrade& c : item.colunasGrade) g->AddColumn(c.campo, c.titulo, c.largura);
    g->SetReadOnly(true);
    return g;
}

// A grid with its add, modify and delete buttons below it, and its context menu.
QWidget* GradeComBotoes(QWidget* pai, qk::ui::TDBGrid* grade, QToolButton* botoes[3], bool modificaComAlt) {
    auto* w = new QWidget(pai);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    grade->setParent(w);
    l->addWidget(grade, 1);
    auto* linha = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        botoes[i] = NovoBotao(w, NomeBotaoGrade(grade->objectName().toStdString(), i), kComandosGrade[i]);
        linha->addWidget(botoes[i]);
    }
    linha->addStretch();
    l->addLayout(linha);
    new MenuGrade(grade, botoes, modificaComAlt);
    return w;
}

// ---------------------------------------------------------------- fields

qk::ui::TDBCheckBox* NovaCaixa(QWidget* pai, const ItemTela& item, const std::string& nome) {
    auto* c = new qk::ui::TDBCheckBox(QString::fromUtf8(item.rotulo), pai);
    c->setObjectName(QString::fromStdString(nome));
    c->ValueChecked = item.opcoes.empty() ? "1" : item.opcoes[0].valor;
    c->ValueUnchecked = item.opcoes.empty() ? "0" : item.opcoes[1].valor;
    c->SetDataSource(item.fonte);
    c->SetDataField(item.campo);
    return c;
}

qk::ui::TcxDBRadioGroup* NovasOpcoes(QWidget* pai, const ItemTela& item, const std::string& nome) {
    auto* r = new qk::ui::TcxDBRadioGroup(QString::fromUtf8(item.rotulo), pai);
    r->setObjectName(QString::fromStdString(nome));
    for (const Opcao& o : item.opcoes) r->AddItem(o.texto, o.valor);
    r->SetColumns(item.colunasOpcoes);
    r->SetDataSource(item.fonte);
    r->SetDataField(item.campo);
    return r;
}

qk::ui::TDBText* NovoTexto(QWidget* pai, const ItemTela& item, const std::string& nome) {
    auto* t = new qk::ui::TDBText(pai);
    t->setObjectName(QString::fromStdString(nome));
    t->SetDataSource(item.fonte);
    t->SetDataField(item.campo);
    t->setFrameShape(QFrame::StyledPanel);
    if (item.larguraMinima) t->setMinimumWidth(item.larguraMinima);
    return t;
}

// A section as it is filled.
struct Secao {
    QWidget* widget = nullptr;
    Arranjo arranjo = Arranjo::Grade;
    QLayout* layout = nullptr;
    QTabWidget* abas = nullptr;
};

QLayout* NovoArranjo(QWidget* w, Arranjo a) {
    switch (a) {
    case Arranjo::Vertical: return new QVBoxLayout(w);
    case Arranjo::Horizontal: return new QHBoxLayout(w);
    case Arranjo::Grade: break;
    }
    return new QGridLayout(w);
}

} // namespace

Tela MontaTela(QBoxLayout* raiz, const std::vector<ItemTela>& itens, qk::db::TDataSource* principal) {
    Tela tela;
    std::map<std::string, Secao> secoes;
    const Secao forma{raiz->parentWidget(), Arranjo::Vertical, raiz, nullptr};

    for (const ItemTela& original : itens) {
        ItemTela item = original;
        if (!item.fonte) item.fonte = principal;
        const Secao* dentro = &forma;
        if (item.dentro) {
            auto it = secoes.find(item.dentro);
            if (it == secoes.end()) throw qk::Exception(std::string("Seção desconhecida: ") + item.dentro);
            dentro = &it->second;
        }
        QWidget* pai = dentro->widget;
        auto* grade = qobject_cast<QGridLayout*>(dentro->layout);
        auto* caixa = qobject_cast<QBoxLayout*>(dentro->layout);
        // Puts a made widget where the item goes.
        auto poe = [&](QWidget* w, Lugar lugar) {
            if (dentro->abas) dentro->abas->addTab(w, QString::fromUtf8(item.rotulo));
            else if (grade) Poe(grade, w, lugar);
            else caixa->addWidget(w, item.estica);
        };
        // A field's caption and its control: side by side in a grid, one after the other in a box.
        auto comRotulo = [&](QWidget* controle, const std::string& nome) {
            QLabel* l = nullptr;
            if (*item.rotulo) {
                l = new QLabel(QString::fromUtf8(item.rotulo), pai);
                l->setObjectName(QString::fromStdString("lbl_" + nome));
                poe(l, item.em);
            }
            poe(controle, AoLado(item.em));
            return l;
        };
        const std::string nome = item.campo ? NomeControle(item.campo, item.fonte, principal)
                                            : std::string(item.nome ? item.nome : "");
        // A caption with an edit beside it needs a grid's cells.
        if ((item.tipo == TipoItem::Edit || item.tipo == TipoItem::Codigo) && !grade)
            throw qk::Exception("O campo " + nome + " precisa de uma seção em grade");
        if (item.tipo == TipoItem::Espaco && !grade && !caixa)
            throw qk::Exception("Espaço fora de painel: " + std::string(item.dentro ? item.dentro : ""));
        ControlesCampo campo;
        switch (item.tipo) {
        case TipoItem::Abas: {
            auto* t = new QTabWidget(pai);
            t->setObjectName(item.nome);
            poe(t, item.em);
            secoes[item.nome] = {t, Arranjo::Grade, nullptr, t};
            tela.secoes_[item.nome] = t;
            tela.abas_ = t;
            break;
        }
        case TipoItem::Aba:
        case TipoItem::Painel:
        case TipoItem::Grupo: {
            QWidget* w = item.tipo == TipoItem::Grupo ? new QGroupBox(QString::fromUtf8(item.rotulo), pai)
                                                       : new QWidget(pai);
            w->setObjectName(item.nome);
            QLayout* l = NovoArranjo(w, item.arranjo);
            if (item.tipo == TipoItem::Painel && !item.margens) l->setContentsMargins(0, 0, 0, 0);
            if (item.colunaElastica >= 0) static_cast<QGridLayout*>(l)->setColumnStretch(item.colunaElastica, 1);
            poe(w, item.em);
            secoes[item.nome] = {w, item.arranjo, l, nullptr};
            tela.secoes_[item.nome] = w;
            break;
        }
        case TipoItem::Edit:
            campo.edit = NovoCampo(grade, item.em, item.rotulo, nome, item.campo, item.fonte, &campo.rotulo);
            campo.controle = campo.edit;
            break;
        case TipoItem::Codigo:
            campo = NovoCampoCodigo(grade, item.em,
                                    {item.rotulo, nome, item.campo, "b_" + nome, item.descricao,
                                     item.descricao ? NomeControle(item.descricao, item.fonte, principal) : ""},
                                    item.fonte);
            break;
        case TipoItem::Texto:
            campo.controle = NovoTexto(pai, item, nome);
            campo.rotulo = comRotulo(campo.controle, nome);
            break;
        case TipoItem::Caixa:
            campo.controle = NovaCaixa(pai, item, nome);
            poe(campo.controle, item.em);
            break;
        case TipoItem::Opcoes:
            campo.controle = NovasOpcoes(pai, item, nome);
            poe(campo.controle, item.em);
            break;
        case TipoItem::Memo: {
            auto* m = new qk::ui::TDBMemo(pai);
            m->setObjectName(QString::fromStdString(nome));
            m->SetDataSource(item.fonte);
            m->SetDataField(item.campo);
            campo.controle = m;
            poe(m, item.em);
            break;
        }
        case TipoItem::Data: {
            auto* d = new qk::ui::TcxDBDateEdit(pai);
            d->setObjectName(item.nome);
            campo.controle = d;
            campo.rotulo = comRotulo(d, nome);
            break;
        }
        case TipoItem::Legenda: {
            auto* l = new QLabel(QString::fromUtf8(item.rotulo), pai);
            if (item.nome) l->setObjectName(item.nome);
            l->setWordWrap(item.quebraLinha);
            poe(l, item.em);
            break;
        }
        case TipoItem::Botao: {
            QToolButton* b = NovoBotao(pai, item.nome, item.rotulo);
            tela.botoes_[item.nome] = b;
            poe(b, item.em);
            break;
        }
        case TipoItem::Grade: {
            qk::ui::TDBGrid* g = NovaGrade(pai, item);
            tela.grades_[item.nome] = g;
            if (item.botoes) {
                QToolButton* b[3];
                poe(GradeComBotoes(pai, g, b, item.modificaComAlt), item.em);
                for (QToolButton* x : b) tela.botoes_[x->objectName().toStdString()] = x;
            } else {
                poe(g, item.em);
            }
            break;
        }
        case TipoItem::Espaco:
            if (grade) grade->setRowStretch(item.em.linha, 1);
            else caixa->addStretch();
            break;
        }
        if (!campo.controle) continue;
        if (item.larguraMaxima) campo.controle->setMaximumWidth(item.larguraMaxima);
        if (campo.edit && item.maiusculas) campo.edit->SetCharCase(qk::ui::TEditCharCase::ecUpperCase);
        if (campo.edit && item.saida) campo.edit->OnExit = item.saida;
        if (campo.botao && item.pesquisa) {
            QObject::connect(campo.botao, &QToolButton::clicked, campo.botao,
                             [b = campo.botao, pesquisa = item.pesquisa, campo] {
                                 qk::ui::GuardFor(b, [&] { pesquisa(campo); });
                             });
        } else if (campo.botao) {
            campo.botao->setEnabled(false);
        }
        tela.campos_[nome] = campo;
    }
    return tela;
}

} // namespace qk::catalogue
