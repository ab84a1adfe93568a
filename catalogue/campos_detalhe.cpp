/*
 * Builds data-bound Qt forms from a table of items, and offers the same captioned edits and code
 * fields to forms laid out by hand. MontaTela walks the table once, in order: it finds the section
 * an item goes into, makes the widget, binds it to its data source, places it and records it by
 * name in the Tela it returns. Sections therefore have to stand in the table before their
 * contents. The form later reaches its controls through Tela's lookups, which throw on an unknown
 * name, except AchaCampo, which returns null. The widgets belong to their Qt parents, so Tela
 * holds plain pointers that are valid only while the form lives.
 */
#include "catalogue/campos_detalhe.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>

#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/ui/db_grid.h"

namespace qk::catalogue {

// A field may lack a caption, a button or a description; those pointers are null and are skipped.
// The casts give the list one element type.
void ControlesCampo::SetVisible(bool visivel) const {
    for (QWidget* w : {static_cast<QWidget*>(rotulo), controle, static_cast<QWidget*>(botao),
                       static_cast<QWidget*>(descricao)})
        if (w) w->setVisible(visivel);
}

namespace {

void Poe(QGridLayout* grade, QWidget* w, Lugar l) { grade->addWidget(w, l.linha, l.coluna, l.linhas, l.colunas); }

// The cell right of a caption's.
Lugar AoLado(Lugar l) { return {l.linha, l.coluna + 1, l.linhas, l.colunas}; }

// Without a focus policy the button takes no focus when clicked, so the cursor stays in the edit
// and the Tab order passes the button by.
QToolButton* NovoBotaoPesquisa(QWidget* pai, const std::string& nome) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromStdString(nome));
    b->setText("...");
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Takes four columns from lugar.coluna on: caption, edit, button, description. With coluna 0 they
// are 0, 1, 2 and 3. The edit follows the spans in lugar, so lugar.colunas has to be 1 or the edit
// would reach into the button's cell.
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
        // The handler outlives this function, so it keeps a copy of the pointer and not a
        // reference to the local c.
        QToolButton* b = c.botao;
        // F3 in the edit works as a click on the search button. The key is set to 0 even when the
        // button is disabled, so F3 goes no further in either case.
        c.edit->OnKeyDown = [b](int& key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_F3) return;
            key = 0;
            if (b->isEnabled()) b->click();
        };
    }
    // Without a description field c.descricao stays null. Without a name for it, the label takes
    // the field's own name.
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

// The caption takes one cell and the edit starts in the next, with the spans of lugar. The label
// is named after the edit, so "NOME" gives "lbl_NOME". Pass null for rotuloCriado if the label is
// not needed.
qk::ui::TDBEdit* NovoCampo(QGridLayout* grade, Lugar lugar, const char* rotulo, const std::string& nomeEdit,
                           const char* campo, qk::db::TDataSource* ds, QLabel** rotuloCriado) {
    QWidget* pai = grade->parentWidget();
    auto* l = new QLabel(QString::fromUtf8(rotulo), pai);
    l->setObjectName(QString::fromStdString("lbl_" + nomeEdit));
    auto* e = new qk::ui::TDBEdit(pai);
    e->setObjectName(QString::fromStdString(nomeEdit));
    e->SetDataSource(ds);
    e->SetDataField(campo);
    // With a buddy, a mnemonic in the caption moves the focus to the edit.
    l->setBuddy(e);
    grade->addWidget(l, lugar.linha, lugar.coluna);
    Poe(grade, e, AoLado(lugar));
    if (rotuloCriado) *rotuloCriado = l;
    return e;
}

// Changes the look alone; whether the edit accepts typing has to be set elsewhere.
void CorDeEdicao(QWidget* edit, bool editavel) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, editavel ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    edit->setPalette(p);
    edit->setAutoFillBackground(true);
}

Variant EscolheNaPesquisaGlobal(const std::string& sql, bool palavra,
                                const std::function<void(qk::db::TQuery&)>& parametros) {
    auto* p = qk::framework::F_PesquisaGlobal;
    // With no search form there is nothing to choose from, and the caller gets an empty Variant.
    if (!p) return Variant();
    // The query belongs to the shared search form and may still hold the previous search, so it is
    // closed and its text replaced before use.
    p->Query.Close();
    p->Query.SQL().Clear();
    p->Query.SQL().SetText(sql);
    p->ResultField = 2;
    p->WordSearch = palavra;
    // Runs after the new SQL is set, since the parameters to fill are those of this text.
    if (parametros) parametros(p->Query);
    return p->Open();
}

// ---------------------------------------------------------------- names

std::string NomeControle(const char* campo, const qk::db::TDataSource* fonte, const qk::db::TDataSource* principal) {
    // A field of the main source keeps its plain name; one of another source gets that source's
    // name in front, as in "DS_Itens.NOME". This keeps equal field names of two sources apart in
    // Tela. A source without a name adds no prefix, so its fields can clash with the main ones.
    if (!fonte || fonte == principal || fonte->Name.empty()) return campo;
    return fonte->Name + "." + campo;
}

// comando indexes kComandosGrade without a check and has to be 0 to 2, in the order add, modify,
// delete.
std::string NomeBotaoGrade(const std::string& grade, int comando) { return grade + "_" + kComandosGrade[comando]; }

QWidget* Tela::Secao(const std::string& nome) const {
    auto it = secoes_.find(nome);
    if (it == secoes_.end()) throw qk::Exception("Seção desconhecida: " + nome);
    return it->second;
}

// The lookup for names that may be absent. The pointer leads into campos_ and must not be used
// after that map is gone.
const ControlesCampo* Tela::AchaCampo(const std::string& nome) const {
    auto it = campos_.find(nome);
    return it == campos_.end() ? nullptr : &it->second;
}

const ControlesCampo& Tela::Campo(const std::string& nome) const {
    if (const ControlesCampo* c = AchaCampo(nome)) return *c;
    throw qk::Exception("Campo desconhecido: " + nome);
}

// Never returns; the message tells a control of the wrong type from an unknown name, which Campo
// reports.
void Tela::Recusa(const std::string& nome) { throw qk::Exception("Controle de outro tipo: " + nome); }

qk::ui::TDBGrid* Tela::Grade(const std::string& nome) const {
    auto it = grades_.find(nome);
    if (it == grades_.end()) throw qk::Exception("Grade desconhecida: " + nome);
    return it->second;
}

// Also finds the buttons below a grid, under the names NomeBotaoGrade gives them.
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
    // The grid is the parent, so this object goes away with it and nobody else has to keep it. The
    // array is read only during construction; the actions keep the button pointers, not the array.
    MenuGrade(qk::ui::TDBGrid* grade, QToolButton* const botoes[3], bool modificaComAlt) : QObject(grade) {
        menu_ = new QMenu(grade);
        menu_->setObjectName(grade->objectName() + "_Menu");
        const Qt::KeyboardModifiers alt = modificaComAlt ? Qt::AltModifier : Qt::NoModifier;
        // Position i ties together command, keys and button, so the three lists must keep one
        // order. Return and Enter are both listed because Qt tells the main key from the keypad's.
        // With modificaComAlt they need Alt, which leaves plain Enter to the grid.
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
        // For a scrolling view the point comes in viewport coordinates, so it is mapped from the
        // viewport; mapping from the grid would shift the menu by the headers.
        connect(grade, &QWidget::customContextMenuRequested, menu_,
                [this, grade](const QPoint& p) { menu_->popup(grade->viewport()->mapToGlobal(p)); });
        grade->installEventFilter(this);
    }

protected:
    // Qt first offers a key as ShortcutOverride. Accepting that keeps the window's shortcut from
    // firing and brings the same key back as a KeyPress, which runs the action.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        // Keys of the numeric pad carry KeypadModifier; left in, the pad's Enter would not match
        // the sequences listed above.
        const QKeySequence tecla(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())));
        for (QAction* a : menu_->actions()) {
            if (!a->shortcuts().contains(tecla)) continue;
            e->accept();
            // Triggering on the ShortcutOverride as well would run the command twice for one
            // keystroke.
            if (e->type() == QEvent::KeyPress) a->trigger();
            // The key is consumed even when the button is disabled, so Insert in a read-only grid
            // does not fall through to the form's "Novo".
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
    // Rows are changed through the grid's buttons, not by typing in the cells.
    g->SetReadOnly(true);
    return g;
}

// A grid with its add, modify and delete buttons below it, and its context menu.
QWidget* GradeComBotoes(QWidget* pai, qk::ui::TDBGrid* grade, QToolButton* botoes[3], bool modificaComAlt) {
    auto* w = new QWidget(pai);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // NovaGrade made the grid under the section's widget; here it moves into the wrapper, which is
    // what the caller places.
    grade->setParent(w);
    l->addWidget(grade, 1);
    auto* linha = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        botoes[i] = NovoBotao(w, NomeBotaoGrade(grade->objectName().toStdString(), i), kComandosGrade[i]);
        linha->addWidget(botoes[i]);
    }
    linha->addStretch();
    l->addLayout(linha);
    // Comes last because it reads the buttons just made. The grid owns it, so the pointer is not
    // kept.
    new MenuGrade(grade, botoes, modificaComAlt);
    return w;
}

// ---------------------------------------------------------------- fields

qk::ui::TDBCheckBox* NovaCaixa(QWidget* pai, const ItemTela& item, const std::string& nome) {
    auto* c = new qk::ui::TDBCheckBox(QString::fromUtf8(item.rotulo), pai);
    c->setObjectName(QString::fromStdString(nome));
    // Without options the field holds "1" or "0". A table that gives options has to give two: the
    // value for checked first, then the one for unchecked.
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
    // A tab control has abas set and no layout; other sections have a layout and no abas. Grade()
    // and Caixa() give null when the layout is of the other kind or absent, and callers choose by
    // that.
    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    QTabWidget* abas = nullptr;
    QGridLayout* Grade() const { return qobject_cast<QGridLayout*>(layout); }
    QBoxLayout* Caixa() const { return qobject_cast<QBoxLayout*>(layout); }
};

QLayout* NovoArranjo(QWidget* w, Arranjo a) {
    switch (a) {
    case Arranjo::Vertical: return new QVBoxLayout(w);
    case Arranjo::Horizontal: return new QHBoxLayout(w);
    case Arranjo::Grade: break;
    }
    return new QGridLayout(w);
}

// Puts a made widget where the item goes: a page of the tab control, its cell of a grid, or next in a box.
void Poe(const Secao& s, QWidget* w, const ItemTela& item, Lugar lugar) {
    // Tabs are tested first because they have no layout. After that the layout is a grid or a box,
    // so the last branch can use Caixa() unchecked. Each target uses its own part of the item: the
    // caption as page title, lugar in a grid, estica in a box.
    if (s.abas) s.abas->addTab(w, QString::fromUtf8(item.rotulo));
    else if (QGridLayout* g = s.Grade()) Poe(g, w, lugar);
    else s.Caixa()->addWidget(w, item.estica);
}

void Poe(const Secao& s, QWidget* w, const ItemTela& item) { Poe(s, w, item, item.em); }

// The tab control, a tab page, a panel or a group box, put into `dentro`.
Secao NovaSecao(const Secao& dentro, const ItemTela& item) {
    if (item.tipo == TipoItem::Abas) {
        auto* t = new QTabWidget(dentro.widget);
        t->setObjectName(item.nome);
        Poe(dentro, t, item);
        // No layout is returned: whatever is put into this section becomes a page.
        return {t, nullptr, t};
    }
    QWidget* w = item.tipo == TipoItem::Grupo ? new QGroupBox(QString::fromUtf8(item.rotulo), dentro.widget)
                                               : new QWidget(dentro.widget);
    w->setObjectName(item.nome);
    QLayout* l = NovoArranjo(w, item.arranjo);
    // A panel only groups controls, so by default its contents line up with those around it. Pages
    // and group boxes keep the style's margins.
    if (item.tipo == TipoItem::Painel && !item.margens) l->setContentsMargins(0, 0, 0, 0);
    // A negative column means none. The cast is unchecked, so a table may name an elastic column
    // only together with a grid arrangement.
    if (item.colunaElastica >= 0) static_cast<QGridLayout*>(l)->setColumnStretch(item.colunaElastica, 1);
    Poe(dentro, w, item);
    return {w, l, nullptr};
}

// The controls of a field item (or of a date edit) named `nome`; `descricao` names a code's description.
ControlesCampo NovoControle(const Secao& dentro, const ItemTela& item, const std::string& nome,
                            const std::string& descricao) {
    QWidget* pai = dentro.widget;
    ControlesCampo c;
    // A caption and its control: side by side in a grid, one after the other in a box.
    auto comRotulo = [&](QWidget* controle) {
        // An empty caption makes no label, yet the control still goes one column to the right, in
        // line with captioned fields above and below. The caption may be empty but not null.
        if (*item.rotulo) {
            c.rotulo = new QLabel(QString::fromUtf8(item.rotulo), pai);
            c.rotulo->setObjectName(QString::fromStdString("lbl_" + nome));
            Poe(dentro, c.rotulo, item);
        }
        Poe(dentro, controle, item, AoLado(item.em));
        c.controle = controle;
    };
    // For controls that show their caption themselves, such as the check box and the radio group,
    // and for the memo; they start in the item's own cell.
    auto soControle = [&](QWidget* controle) {
        Poe(dentro, controle, item);
        c.controle = controle;
    };
    switch (item.tipo) {
    case TipoItem::Edit:
        // Grade() is not null here, since MontaTela refuses an Edit or Codigo outside a grid.
        c.edit = NovoCampo(dentro.Grade(), item.em, item.rotulo, nome, item.campo, item.fonte, &c.rotulo);
        c.controle = c.edit;
        break;
    case TipoItem::Codigo:
        // The button name is never empty, so a code field from the table always has a button:
        // "COD" gets "b_COD". Completa decides whether it can be used.
        c = NovoCampoCodigo(dentro.Grade(), item.em,
                            {item.rotulo, nome, item.campo, "b_" + nome, item.descricao, descricao}, item.fonte);
        break;
    case TipoItem::Texto: comRotulo(NovoTexto(pai, item, nome)); break;
    case TipoItem::Caixa: soControle(NovaCaixa(pai, item, nome)); break;
    case TipoItem::Opcoes: soControle(NovasOpcoes(pai, item, nome)); break;
    case TipoItem::Memo: {
        auto* m = new qk::ui::TDBMemo(pai);
        m->setObjectName(QString::fromStdString(nome));
        m->SetDataSource(item.fonte);
        m->SetDataField(item.campo);
        soControle(m);
        break;
    }
    case TipoItem::Data: {
        auto* d = new qk::ui::TcxDBDateEdit(pai);
        d->setObjectName(QString::fromStdString(nome));
        comRotulo(d);
        break;
    }
    default: break;
    }
    return c;
}

// What the table says of a field beyond its kind: width, case, exit and search.
void Completa(const ControlesCampo& c, const ItemTela& item) {
    // Runs after the control is made, so a width given here replaces the 110 that NovoCampoCodigo
    // sets; 0 leaves that one in place.
    if (item.larguraMaxima) c.controle->setMaximumWidth(item.larguraMaxima);
    if (c.edit && item.maiusculas) c.edit->SetCharCase(qk::ui::TEditCharCase::ecUpperCase);
    if (c.edit && item.saida) c.edit->OnExit = item.saida;
    if (!c.botao) return;
    // Without a search the button stays visible but disabled, and F3 in the edit does nothing.
    if (!item.pesquisa) {
        c.botao->setEnabled(false);
        return;
    }
    // The search and the controls are captured by value, because the item is a copy local to one
    // turn of MontaTela's loop and is gone when the user clicks.
    QObject::connect(c.botao, &QToolButton::clicked, c.botao, [b = c.botao, pesquisa = item.pesquisa, c] {
        qk::ui::GuardFor(b, [&] { pesquisa(c); });
    });
}

bool EhSecao(TipoItem t) {
    return t == TipoItem::Abas || t == TipoItem::Aba || t == TipoItem::Painel || t == TipoItem::Grupo;
}
// The kinds NovoControle can make. A new field kind has to be added here and in its switch;
// missing here, it would end in MontaTela's last branches and be laid out as a blank space.
bool EhCampo(TipoItem t) {
    return t == TipoItem::Edit || t == TipoItem::Codigo || t == TipoItem::Texto || t == TipoItem::Caixa ||
           t == TipoItem::Opcoes || t == TipoItem::Memo || t == TipoItem::Data;
}

} // namespace

// An item that breaks a rule throws and stops the build at that point; widgets made before it stay
// with their parents.
Tela MontaTela(QBoxLayout* raiz, const std::vector<ItemTela>& itens, qk::db::TDataSource* principal) {
    Tela tela;
    std::map<std::string, Secao> secoes;
    // The form itself acts as the outermost section. raiz must already be set on a widget, which
    // becomes the parent. As raiz is a box, an Edit or Codigo cannot stand directly in it and
    // needs a grid section.
    const Secao forma{raiz->parentWidget(), raiz, nullptr};

    for (const ItemTela& original : itens) {
        // Works on a copy so that the default source can be filled in without changing the
        // caller's table.
        ItemTela item = original;
        if (!item.fonte) item.fonte = principal;
        const Secao* dentro = &forma;
        if (item.dentro) {
            auto it = secoes.find(item.dentro);
            if (it == secoes.end()) throw qk::Exception(std::string("Seção desconhecida: ") + item.dentro);
            // The pointer stays valid when sections are added below, because std::map does not
            // move its elements.
            dentro = &it->second;
        }
        const std::string nome = item.campo ? NomeControle(item.campo, item.fonte, principal)
                                            : std::string(item.nome ? item.nome : "");
        // A caption with an edit beside it needs a grid's cells.
        if ((item.tipo == TipoItem::Edit || item.tipo == TipoItem::Codigo) && !dentro->Grade())
            throw qk::Exception("O campo " + nome + " precisa de uma seção em grade");
        // A tab control has neither grid nor box, so a space in it would reach the last branch
        // with a null layout.
        if (item.tipo == TipoItem::Espaco && dentro->abas)
            throw qk::Exception("Espaço fora de painel: " + std::string(item.dentro ? item.dentro : ""));

        if (EhSecao(item.tipo)) {
            const Secao s = NovaSecao(*dentro, item);
            // Keeps the layout for the items still to come, while Tela gets just the widget.
            // Sections, buttons and grids must have a name, as it is their key here.
            secoes[item.nome] = s;
            tela.secoes_[item.nome] = s.widget;
            // With several tab controls the last one in the table is kept.
            if (s.abas) tela.abas_ = s.abas;
        } else if (EhCampo(item.tipo)) {
            const ControlesCampo c =
                NovoControle(*dentro, item, nome, item.descricao ? NomeControle(item.descricao, item.fonte, principal) : "");
            Completa(c, item);
            // Two items with the same name leave the later one in the map; the earlier stays on
            // the screen but can no longer be found by name.
            tela.campos_[nome] = c;
        } else if (item.tipo == TipoItem::Legenda) {
            auto* l = new QLabel(QString::fromUtf8(item.rotulo), dentro->widget);
            if (item.nome) l->setObjectName(item.nome);
            l->setWordWrap(item.quebraLinha);
            Poe(*dentro, l, item);
        } else if (item.tipo == TipoItem::Botao) {
            QToolButton* b = NovoBotao(dentro->widget, item.nome, item.rotulo);
            tela.botoes_[item.nome] = b;
            Poe(*dentro, b, item);
        } else if (item.tipo == TipoItem::Grade) {
            qk::ui::TDBGrid* g = NovaGrade(dentro->widget, item);
            tela.grades_[item.nome] = g;
            // A grid without buttons gets no MenuGrade either, since the menu and its keys work
            // through the buttons.
            if (!item.botoes) {
                Poe(*dentro, g, item);
                continue;
            }
            QToolButton* b[3];
            // GradeComBotoes fills b while the argument is worked out, so the loop below can read
            // it. The wrapper goes into the section, while grades_ keeps the grid itself.
            Poe(*dentro, GradeComBotoes(dentro->widget, g, b, item.modificaComAlt), item);
            for (QToolButton* x : b) tela.botoes_[x->objectName().toStdString()] = x;
        } else if (QGridLayout* g = dentro->Grade()) {   // Espaco
            // Only the row of item.em counts: it takes the height left over and pushes the other
            // rows together.
            g->setRowStretch(item.em.linha, 1);
        } else {
            dentro->Caixa()->addStretch();
        }
    }
    return tela;
}

} // namespace qk::catalogue
