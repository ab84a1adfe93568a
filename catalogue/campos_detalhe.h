#pragma once
// The pieces the catalogue's detail forms are assembled from, and the walker
// that assembles a form from a table of them. Each kind of item has one
// maker: a caption with a data-aware edit, a code edit with its search
// button and the looked-up description beside it, a data-aware text, check
// box, option group or memo, a grid with its add, modify and delete buttons,
// and the panels, group boxes and tabs that hold them. A control bound to a
// field is named after the field ("CODIGO_NCM"; "DS_Produto.CODIGO_LINHA"
// for a field of another data source than the form's own); its caption is
// "lbl_" and its search button "b_" followed by that name. F3 in a code edit
// presses its search button.
//
//   const std::vector<ItemTela> itens = {
//       {.tipo = TipoItem::Painel, .nome = "Cabecalho"},
//       {.tipo = TipoItem::Codigo, .dentro = "Cabecalho", .rotulo = "Família", .campo = "CODIGO_FAMILIA",
//        .em = {2}, .descricao = "FAMILIA"},
//   };
//   Tela tela = MontaTela(Client, itens, &DS_Material);
//   tela.Campo("CODIGO_FAMILIA").botao->setEnabled(false);
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/db_controls.h"

namespace qk::ui {
class TDBGrid;
}

namespace qk::catalogue {

// A cell of a section's grid. A field's caption takes the cell and its
// control the next column(s); any other item takes the cell itself.
struct Lugar {
    int linha = 0;
    int coluna = 0;
    int linhas = 1;
    int colunas = 1;
};

// The controls of one field: its caption, the control bound to it and, for
// a code, the search button and the looked-up description.
struct ControlesCampo {
    QLabel* rotulo = nullptr;
    QWidget* controle = nullptr;
    qk::ui::TDBEdit* edit = nullptr;   // the control, when it is an edit
    QToolButton* botao = nullptr;
    qk::ui::TDBText* descricao = nullptr;
    // Hides or shows the caption, the control, the button and the description together.
    void SetVisible(bool visivel) const;
};

struct DefCampoCodigo {
    const char* rotulo;
    std::string nomeEdit;
    const char* campo;
    std::string nomeBotao;                   // empty: no search button
    const char* campoDescricao;              // nullptr: no description
    std::string nomeDescricao = {};          // empty: the description's field
};

// Puts a code field at `lugar` of `grade`: caption, edit, button, description.
ControlesCampo NovoCampoCodigo(QGridLayout* grade, Lugar lugar, const DefCampoCodigo& def, qk::db::TDataSource* ds);
// A caption and an edit bound to `campo`: the caption at `lugar`, the edit in the next column(s).
qk::ui::TDBEdit* NovoCampo(QGridLayout* grade, Lugar lugar, const char* rotulo, const std::string& nomeEdit,
                           const char* campo, qk::db::TDataSource* ds, QLabel** rotuloCriado = nullptr);

// Window colour (can be typed into) or button-face/menu colour (cannot).
void CorDeEdicao(QWidget* edit, bool editavel);

// The code the user chooses in F_PesquisaGlobal over `sql` (its second
// column), searched by words when `palavra`; Null when nothing is chosen or
// the library has no search window.
Variant EscolheNaPesquisaGlobal(const std::string& sql, bool palavra,
                                const std::function<void(qk::db::TQuery&)>& parametros = {});

// ---------------------------------------------------------------- forms as tables

enum class TipoItem {
    // Sections: what the other items go into.
    Abas,      // the tab control
    Aba,       // one of its tab pages (the caption is the tab's)
    Painel,    // a plain panel, without margins unless asked
    Grupo,     // a titled group box
    // Fields, each bound to `campo`.
    Edit,      // caption and edit
    Codigo,    // caption, edit, search button and the looked-up `descricao`
    Texto,     // caption and data-aware text (framed)
    Caixa,     // check box storing opcoes[0] ticked and opcoes[1] clear ("1"/"0" when none)
    Opcoes,    // option group storing the chosen item's value
    Memo,      // memo
    // Neither sections nor fields.
    Data,      // caption and a date edit of the form's own
    Legenda,   // a caption standing alone
    Botao,     // a command button
    Grade,     // a read-only grid, with add, modify and delete buttons below it when `botoes`
    Espaco,    // a box's stretch at its end, or a grid section's stretching row `em.linha`
};

// How a section lays out what goes into it.
enum class Arranjo { Grade, Vertical, Horizontal };

struct Opcao {
    const char* texto;
    const char* valor;
};

struct ColunaGrade {
    const char* titulo;
    const char* campo;
    int largura = -1;   // pixels; -1: from the field
};

// One row of a form's table. Sections come before what goes into them; the
// rows are made in their order (which is also the order the focus follows).
struct ItemTela {
    TipoItem tipo;
    const char* dentro = nullptr;      // the section it goes into; nullptr: the form's own layout
    const char* rotulo = "";           // caption, group or tab title
    const char* campo = nullptr;       // the field a field item is bound to
    qk::db::TDataSource* fonte = nullptr;   // nullptr: the form's own data source
    const char* nome = nullptr;        // sections and items without a field
    Lugar em = {};                     // in a grid section
    int estica = 0;                    // in a box section: its share of the room left
    // Sections.
    Arranjo arranjo = Arranjo::Grade;
    bool margens = false;              // a panel with the layout's margins
    int colunaElastica = -1;           // a grid section's column that takes the width left
    // Fields.
    const char* descricao = nullptr;   // Codigo: the field of the looked-up description
    std::vector<Opcao> opcoes = {};
    int colunasOpcoes = 1;
    bool maiusculas = false;
    int larguraMaxima = 0;
    int larguraMinima = 0;
    bool quebraLinha = false;          // Legenda: wraps its text
    std::function<void()> saida = {};  // Edit and Codigo: run as the edit is left
    // Codigo: the search its button (and F3) runs; without one the button stays disabled.
    std::function<void(const ControlesCampo&)> pesquisa = {};
    // Grade.
    std::vector<ColunaGrade> colunasGrade = {};
    bool botoes = false;
    bool modificaComAlt = false;       // modify is Alt+Enter (Enter is the form's)
};

// A form made from its table: every section, field, grid and button by name.
class Tela {
public:
    QWidget* Secao(const std::string& nome) const;
    // The field's controls by the field's name (as the control is named); an unknown name raises.
    const ControlesCampo& Campo(const std::string& nome) const;
    const ControlesCampo* AchaCampo(const std::string& nome) const;
    // The field's control as the kind it is made of; another kind raises.
    template <class T>
    T* Controle(const std::string& nome) const {
        T* c = qobject_cast<T*>(Campo(nome).controle);
        if (!c) Recusa(nome);
        return c;
    }
    qk::ui::TDBGrid* Grade(const std::string& nome) const;
    // A grid's buttons (adiciona, modifica, exclui) or a command button by name.
    QToolButton* Botao(const std::string& nome) const;
    QTabWidget* Abas() const { return abas_; }
    // Every field, by name.
    const std::map<std::string, ControlesCampo>& Campos() const { return campos_; }

private:
    [[noreturn]] static void Recusa(const std::string& nome);
    friend Tela MontaTela(QBoxLayout*, const std::vector<ItemTela>&, qk::db::TDataSource*);
    std::map<std::string, QWidget*> secoes_;
    std::map<std::string, ControlesCampo> campos_;
    std::map<std::string, qk::ui::TDBGrid*> grades_;
    std::map<std::string, QToolButton*> botoes_;
    QTabWidget* abas_ = nullptr;
};

// The name of the control bound to `campo` of `fonte` (`principal`: the form's own).
std::string NomeControle(const char* campo, const qk::db::TDataSource* fonte, const qk::db::TDataSource* principal);

// The grid buttons' names: the grid's followed by "_Adiciona", "_Modifica", "_Exclui".
inline constexpr const char* kComandosGrade[3] = {"Adiciona", "Modifica", "Exclui"};
std::string NomeBotaoGrade(const std::string& grade, int comando);

// Makes the items of `itens` in their order; items outside every section go
// into `raiz` (whose parent widget is the form).
Tela MontaTela(QBoxLayout* raiz, const std::vector<ItemTela>& itens, qk::db::TDataSource* principal);

} // namespace qk::catalogue
