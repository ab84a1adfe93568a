#pragma once
// The filter and sort dialog of the list forms. The user writes a selection
// criterion (condition text, helped by operator buttons that append fragments
// built from a field and a typed value) and picks a sort list; OK wraps the
// list's initial statement in a new SELECT with them, test-runs it without
// fetching rows and hands it back.
//
// The criterion is free condition text, so it must stay a condition of that
// one SELECT: the OK step refuses a criterion that could end the statement or
// swallow the rest of it (a ";", a comment, an unclosed quote, a parenthesis
// closed beyond its own), and the test run happens under a savepoint that is
// always rolled back. Typed values have their single quotes doubled and a
// number field only takes a number.
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "framework/form_bases.h"
#include "platform/core/variant.h"
#include "platform/db/query.h"
#include "platform/ui/forms.h"

namespace qk::framework {

// The ORDER BY text of a sort list's comma text: descending items ("NOME desc")
// come out as "NOME" desc, ascending items stay as they are.
std::string FormataClassificacao(const std::string& commaText);

// Raises qk::Exception when a condition text could end its statement or take
// more of it than its own place: a ";" or a comment opener ("--", "/*") or
// closer outside quotes, an unclosed quote, or a ")" without its "(" (or a
// "(" left open).
void ChecaCondicaoFiltro(const std::string& condicao);

// The message that a failed test shows.
std::string MensagemErroFiltro(const std::string& erro);

class TF_FiltroGlobal : public qk::ui::TForm, public TToolBarStrip {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_FiltroGlobal() override;

    // Inputs.
    std::string SQL_MAINTABLE;   // the list's initial statement (lines joined, each ending in a line break)
    std::string CONDICAO_EXTRA;  // joined to the criterion with AND
    // The captions the user sees for the fields (the list's grid columns),
    // by field name in any letter case. The field lists show these captions
    // (a field without one shows its display label); the criterion and the
    // sort list still carry the field names.
    std::map<std::string, std::string> LegendasCampos;

    // Results.
    std::string ResultCommand;
    std::string TestCommand;     // the test statement of the last OK step
    int ParametersCount = 0;
    // Per parameter of the filtered query: [0] value, [1] name, [2] data type (as an integer).
    std::vector<std::array<Variant, 3>> ParametersValues;

    // Controls.
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QTabWidget* PageControl1;
    QListWidget* ListFieldWhere;
    QPlainTextEdit* MemoWhere;
    QPushButton* B_Limpar;
    QPushButton* B_Restaurar;
    QPushButton* B_Igual;
    QPushButton* B_Diferente;
    QPushButton* B_Menor;
    QPushButton* B_Maior;
    QPushButton* B_MenorIgual;
    QPushButton* B_MaiorIgual;
    QPushButton* B_E;
    QPushButton* B_OU;
    QPushButton* B_AbreParenteses;
    QPushButton* B_FechaParenteses;
    QPushButton* B_IniciadoPor;
    QPushButton* B_Contendo;
    QPushButton* B_FinalizadoPor;
    QPushButton* B_Periodo;
    QListWidget* ListFieldOrder;
    QListWidget* ListFieldOrderSelect;
    QPushButton* B_adiciona;
    QPushButton* B_Remove;
    QCheckBox* CheckBoxDecrescente;
    qk::db::TQuery Query1;

    // The criterion memo's text, and the sort list as comma text.
    std::string Criterio() const;
    void SetCriterio(const std::string& texto);
    std::string Classificacao() const;
    void SetClassificacao(const std::string& commaText);

    // Prepares the dialog for the query, runs it (or, hidden, only the OK
    // step) and returns the new statement; a cancelled dialog returns the
    // query's current statement.
    std::string Filtro(qk::db::TQuery& MainTable, bool Oculto);

    // Fragments of the operator buttons (appended to the memo).
    std::string Expressao(const std::string& titulo, const std::string& operador);
    std::string ExpressaoLike(int opcao);
    void Periodo();

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    void B_adicionaClick();
    void B_RemoveClick();
    void B_LimparClick();
    void B_RestaurarClick();

    // Builds TestCommand and ResultCommand from the memo, CONDICAO_EXTRA and
    // the sort list (no test run).
    void MontaComandos();

private:
    std::string Legenda(const std::string& campo) const;
    // An item of a field list: shows the caption (and " desc"), carries the
    // field name (with " desc") as its data.
    void AcrescentaItem(QListWidget* lista, const std::string& valor);
    static std::string ValorItem(const QListWidgetItem* item);
    std::string FormataValor(const std::string& valor);
    std::string CampoSelecionado() const;
    void Acrescenta(const std::string& fragmento);
    void TestaComando();

    qk::db::TQuery* MTable = nullptr;
    std::string StrWhere;
};

} // namespace qk::framework
