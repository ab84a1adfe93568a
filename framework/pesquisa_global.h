#pragma once
// The search dialogs (lookups): a form that needs a code opens one of them
// over a SELECT, the user finds and picks a row and the dialog returns one
// column of it.
//
//  - TF_PesquisaGlobal: the caller puts its SELECT into the dialog's Query;
//    word search through the statement's own parameter :WordSearch.
//  - TF_PesquisaGlobal2: Open gets the SELECT; the user searches by field,
//    operator and value; a title click orders by the column.
//  - TF_PesquisaGlobal5: as TF_PesquisaGlobal2, with ROWID hidden, an order
//    field, and a search that finds exactly one row accepts it at once.
//
// One instance of each per library, created at start-up and reused: what the
// user typed and chose stays from one lookup to the next. The statement work
// (PrepararConsulta, B_PesquisaClick / B_LocalizaClick, title clicks) runs
// also while the dialog is not shown, so it can be checked on its own.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <string>
#include <vector>

#include "framework/form_bases.h"
#include "framework/pesquisa_sql.h"
#include "platform/core/variant.h"
#include "platform/db/query.h"
#include "platform/ui/forms.h"

namespace qk::ui {
class TDBGrid;
struct TColumn;
}

namespace qk::framework {

inline constexpr const char* kDataBasePesquisa = "Data_Base";

class TF_PesquisaGlobal : public qk::ui::TForm, public TToolBarStrip {
public:
    explicit TF_PesquisaGlobal(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // Inputs: 1-based column of the value to return; word-search mode.
    int ResultField = 1;
    bool WordSearch = false;

    qk::db::TQuery Query;
    qk::db::TDataSource DataSource1;
    qk::ui::TDBGrid* DBGrid1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QFrame* Panel1;
    QRadioButton* RadioButton1;   // "Conteúdo"
    QRadioButton* RadioButton2;   // "Iniciado por"
    QRadioButton* RadioButton3;   // "Finalizado por"
    QLineEdit* Word_Search;
    QPushButton* B_Pesquisa;
    QAction* Localizar1;          // search panel's menu: "&Localizar" (Enter)
    QAction* Pesquisar1;          // grid's menu: "&Pesquisar" (F3)
    QAction* Cancela1;            // grid's menu: cancel (Esc)

    // Shows the dialog over the statement in Query; column ResultField of the
    // accepted row, or Null.
    Variant Open();
    // Column `index` (1-based) of the row accepted by the last Open that ended with OK.
    Variant GetResults(int index) const;
    int ResultCount() const { return int(Results.size()); }

    void FormShow();
    void B_PesquisaClick();
    void B_OKClick();
    void B_CancelaClick();
    // Title click: orders by the column, alternating ascending and descending.
    void DBGrid1TitleClick(const std::string& fieldName);

private:
    void Teclas(int& key, Qt::KeyboardModifiers mods);
    std::vector<Variant> Results;
};

// What TF_PesquisaGlobal2 and TF_PesquisaGlobal5 share.
class TF_PesquisaCondicao : public qk::ui::TForm, public TToolBarStrip {
public:
    TF_PesquisaCondicao(qk::ui::TApplication* app, bool variante5, QWidget* parent = nullptr);
    ~TF_PesquisaCondicao() override;

    qk::db::TQuery Query;
    qk::db::TDataSource DataSource1;
    qk::ui::TDBGrid* DBGrid1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza = nullptr;   // TF_PesquisaGlobal5 only
    QFrame* Panel1;
    QComboBox* ComboBox1;                // field
    QComboBox* ComboBox2;                // operator
    QLineEdit* Word_Search;
    QPushButton* B_Pesquisa;             // TF_PesquisaGlobal2's search button
    QRadioButton* RadioMaiuscula;        // "&Maiúsculas"
    QRadioButton* RadioMinuscula;        // "Mi&núsculas"
    QRadioButton* RadioIdentico;         // "&Idêntico"
    QAction* Pesquisar1;                 // F3: search
    QAction* Cancela1;                   // Esc: cancel

    // Builds the operator part of the condition (see pesquisa_sql.h).
    std::string Predicado(const std::string& operador, const std::string& valor) const {
        return qk::framework::Predicado(operador, valor);
    }

    // Steps of Open before the dialog shows: the statement is built and
    // opened, the field and operator lists are set.
    void PrepararConsulta(const std::string& sql, int defaultField, int defaultOperator, pgStyle style,
                          const std::string& orderField = {});
    // Shows the prepared dialog; column resultField of the accepted row, or Null.
    Variant Mostrar(int resultField);

    // The search: writes the condition at the markers and opens the query.
    void Pesquisa();
    // Title click: orders by the column, the condition kept.
    void DBGrid1TitleClick(const std::string& fieldName);
    void B_OKClick();
    void B_CancelaClick();
    bool ModoPesquisa() const { return style_ == pgWordSearch; }
    TCaixaPesquisa Caixa() const;

protected:
    virtual void AposPesquisa() {}
    void FormShow();
    void Teclas(int& key, Qt::KeyboardModifiers mods);
    const bool variante5_;
    pgStyle style_ = pgSingle;
};

class TF_PesquisaGlobal2 : public TF_PesquisaCondicao {
public:
    explicit TF_PesquisaGlobal2(qk::ui::TApplication* app, QWidget* parent = nullptr);
    Variant Open(const std::string& sql, int resultField, int defaultField, int defaultOperator, pgStyle style);
    void B_PesquisaClick() { Pesquisa(); }
};

class TF_PesquisaGlobal5 : public TF_PesquisaCondicao {
public:
    explicit TF_PesquisaGlobal5(qk::ui::TApplication* app, QWidget* parent = nullptr);
    Variant Open(const std::string& sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                 const std::string& orderField);
    void B_LocalizaClick() { Pesquisa(); }
    // Hides the ROWID column after every opening.
    void QueryAfterOpen();

protected:
    // Exactly one row: accepted at once; two or more: back to the first row
    // and a silent abort.
    void AposPesquisa() override;
};

// The library's instances (created at start-up, freed by LibExit).
extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

} // namespace qk::framework
