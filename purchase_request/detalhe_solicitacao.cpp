/*
 * Edits one line of a purchase request in a modal form and stores it. Edita keeps a pointer to the
 * caller's line and a copy of it, MostraForm writes the line into the edits and sets what the
 * configuration allows, and the line itself changes only when Grava has passed its checks or Sair
 * puts the copy back. The budget rules work on a LinhaVerba that Verba_ builds from the edits;
 * DeVolta writes their result back, and MostraMensagens then shows their messages and may abort.
 * verba_, verifica_empenho and plano_contas_unificado carry the state of these rules from one step
 * to the next.
 */
#include "purchase_request/detalhe_solicitacao.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "frame/u_talvo.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/ui/dialogs.h"
#include "purchase_request/confere_codigo.h"
#include "purchase_request/gravacao.h"
#include "purchase_request/solicitacoes_pendentes.h"

namespace qk::purchase_request {

using qk::ui::MessageDlg;
using qk::ui::TMsgDlgType;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// An edit's number: empty is null; a text that is not a number raises the conversion error.
Variant Numero(const QLineEdit* e) {
    // Trimmed first, so an edit holding only spaces counts as empty instead of failing the
    // conversion.
    const std::string t = S(e->text().trimmed());
    if (t.empty()) return Variant();
    return Variant(qk::StrToFloat(t));
}
// The reverse of Numero: null becomes an empty edit and 0 becomes "0", so an absent code and a
// code of 0 stay apart on the way to the screen and back.
std::string Texto(const Variant& v) {
    if (v.IsNull()) return "";
    return qk::FloatToStr(v.AsFloat());
}
// Two decimals even for zero. CarregaIndicadores and Grava recognise "nothing pending" by
// comparing a label with "0,00" and "0.00", so another format here would break both tests.
std::string Indicador(double v) { return qk::FormatFloat("###,##0.00", v); }

QLineEdit* Edit(QWidget* pai, const char* nome, bool somenteLeitura = false) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    return e;
}
QLabel* Rotulo(QWidget* pai, const char* nome, const std::string& texto = "") {
    auto* l = new QLabel(Q(texto), pai);
    l->setObjectName(nome);
    return l;
}
QToolButton* Botao(QWidget* pai, const char* nome) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText("...");
    // Without focus of its own, the button leaves the cursor in the edit when clicked, so the
    // click alone does not set off the edit's editingFinished and its check.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
QWidget* Linha(QWidget* pai, std::initializer_list<QWidget*> ws) {
    auto* w = new QWidget(pai);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    // The layout makes the new widget the parent of what it holds, so the form owns these controls
    // through the row and not directly.
    for (QWidget* x : ws) h->addWidget(x);
    h->addStretch(1);
    return w;
}

// Any box other than error or warning shows as information.
TMsgDlgType TipoDe(Caixa c) {
    return c == Caixa::Erro ? TMsgDlgType::mtError
                            : c == Caixa::Advertencia ? TMsgDlgType::mtWarning : TMsgDlgType::mtInformation;
}

} // namespace

TF_Detalhe_Solicitacao_Direta::TF_Detalhe_Solicitacao_Direta(qk::ui::TApplication* app, QWidget* parent)
    : qk::ui::TForm(app, parent) {
    SetName("F_Detalhe_Solicitacao_Direta");
    setObjectName("F_Detalhe_Solicitacao_Direta");
    SetCaption("Detalhe Solicitacao Compra");
    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    raiz->addLayout(form);

    DBEdit_Data = Edit(this, "DBEdit_Data");
    form->addRow("Data", DBEdit_Data);
    DBEdit_Numero = Edit(this, "DBEdit_Numero", true);
    DBEdit_Ano = Edit(this, "DBEdit_Ano", true);
    form->addRow(Q("Solicitação"), Linha(this, {DBEdit_Numero, DBEdit_Ano}));
    auto* tipo = new QGroupBox(Q("Tipo Solicitação"), this);
    tipo->setObjectName("RG_Tipo");
    auto* th = new QHBoxLayout(tipo);
    RB_Estoque = new QRadioButton("Estoque", tipo);
    RB_Estoque->setObjectName("RB_Estoque");
    RB_AplicacaoDireta = new QRadioButton(Q("Aplicação Direta"), tipo);
    RB_AplicacaoDireta->setObjectName("RB_AplicacaoDireta");
    th->addWidget(RB_Estoque);
    th->addWidget(RB_AplicacaoDireta);
    form->addRow(tipo);
    DBEdit_Empresa = Edit(this, "DBEdit_Empresa");
    B_Empresa = Botao(this, "B_Empresa");
    L_Empresa = Rotulo(this, "L_Empresa");
    form->addRow("Empresa", Linha(this, {DBEdit_Empresa, B_Empresa, L_Empresa}));
    DBEdit_Almoxarifado = Edit(this, "DBEdit_Almoxarifado");
    B_Almoxarifado = Botao(this, "B_Almoxarifado");
    L_Almoxarifado = Rotulo(this, "L_Almoxarifado");
    Label_Almoxarifado = Rotulo(this, "Label_Almoxarifado", "Almoxarifado");
    auto* linhaAlmoxarifado = Linha(this, {DBEdit_Almoxarifado, B_Almoxarifado, L_Almoxarifado});
    form->addRow(Label_Almoxarifado, linhaAlmoxarifado);
    DBEdit_Material = Edit(this, "DBEdit_Material", true);
    DBEdit_Material->setEnabled(false);
    DBEdit_Nome = Edit(this, "DBEdit_Nome", true);
    DBEdit_Nome->setMinimumWidth(320);
    DBEdit_Unidade = Edit(this, "DBEdit_Unidade", true);
    form->addRow("Material", Linha(this, {DBEdit_Material, DBEdit_Nome, DBEdit_Unidade}));
    DBEdit_Familia = Edit(this, "DBEdit_Familia", true);
    DBEdit_Grupo = Edit(this, "DBEdit_Grupo", true);
    form->addRow("Familia", DBEdit_Familia);
    form->addRow("Grupo", DBEdit_Grupo);
    DBEdit_Quantidade = Edit(this, "DBEdit_Quantidade");
    form->addRow("Qtde", DBEdit_Quantidade);
    DBEdit_PrevisaoEntrega = Edit(this, "DBEdit_PrevisaoEntrega");
    DBEdit_PrevisaoEntrega->setInputMask(kMascaraData);
    form->addRow("Prev. Entrega", DBEdit_PrevisaoEntrega);
    DBEdit_Marca = Edit(this, "DBEdit_Marca");
    DBEdit_Marca->setMaxLength(18);
    form->addRow("Marca", DBEdit_Marca);
    DBEdit_Solicitante = Edit(this, "DBEdit_Solicitante", true);
    DBEdit_Solicitante->setEnabled(false);
    L_Solicitante = Rotulo(this, "L_Solicitante");
    form->addRow("Solicitante", Linha(this, {DBEdit_Solicitante, L_Solicitante}));
    DBMemo_Observacao = new QPlainTextEdit(this);
    DBMemo_Observacao->setObjectName("DBMemo_Observacao");
    DBMemo_Observacao->setMaximumHeight(60);
    form->addRow(Q("Observação"), DBMemo_Observacao);
    DBMemo_UsoInterno = new QPlainTextEdit(this);
    DBMemo_UsoInterno->setObjectName("DBMemo_UsoInterno");
    DBMemo_UsoInterno->setMaximumHeight(45);
    form->addRow("Uso Interno", DBMemo_UsoInterno);
    CB_Prioridade = new QCheckBox("Prioridade de Compra?", this);
    CB_Prioridade->setObjectName("CB_Prioridade");
    form->addRow(CB_Prioridade);
    DBEdit_OrdemServico = Edit(this, "DBEdit_OrdemServico");
    B_OrdemServico = Botao(this, "B_OrdemServico");
    L_OrdemServico = Rotulo(this, "L_OrdemServico");
    form->addRow(Q("Ordem Serviço"), Linha(this, {DBEdit_OrdemServico, B_OrdemServico, L_OrdemServico}));

    GB_Verba = new QGroupBox(Q("Verba Orçamentária"), this);
    GB_Verba->setObjectName("GB_Verba");
    auto* vf = new QFormLayout(GB_Verba);
    DBEdit_ObjetoCusto = Edit(GB_Verba, "DBEdit_ObjetoCusto");
    B_ObjetoCusto = Botao(GB_Verba, "B_ObjetoCusto");
    L_ObjetoCusto = Rotulo(GB_Verba, "L_ObjetoCusto");
    vf->addRow("Objeto Custo", Linha(GB_Verba, {DBEdit_ObjetoCusto, B_ObjetoCusto, L_ObjetoCusto}));
    DBEdit_Empenho = Edit(GB_Verba, "DBEdit_Empenho");
    B_Empenho = Botao(GB_Verba, "B_Empenho");
    L_Empenho = Rotulo(GB_Verba, "L_Empenho");
    Label_Empenho = Rotulo(GB_Verba, "Label_Empenho", "Empenho");
    vf->addRow(Label_Empenho, Linha(GB_Verba, {DBEdit_Empenho, B_Empenho, L_Empenho}));
    raiz->addWidget(GB_Verba);

    auto* ind = new QGroupBox(this);
    ind->setObjectName("GB_Indicadores");
    auto* g = new QGridLayout(ind);
    // Each logical column takes two grid columns, title and value: column 2 puts its title in grid
    // column 4 and its figure in 5. That is why the button for the pending requests goes in column
    // 6, just after its figure.
    auto indicador = [&](const char* nome, const char* titulo, int linha, int coluna) {
        g->addWidget(new QLabel(Q(titulo), ind), linha, coluna * 2);
        QLabel* l = Rotulo(ind, nome, "0.00");
        g->addWidget(l, linha, coluna * 2 + 1);
        return l;
    };
    g->addWidget(new QLabel("Estoque", ind), 0, 0);
    L_Atual = indicador("L_Atual", "Atual", 1, 0);
    L_Minimo = indicador("L_Minimo", "Mínimo", 2, 0);
    L_Maximo = indicador("L_Maximo", "Máximo", 3, 0);
    g->addWidget(new QLabel("Consumo", ind), 0, 2);
    L_MesAtual = indicador("L_MesAtual", "Mês atual", 1, 1);
    L_MesAnterior = indicador("L_MesAnterior", "Mês anterior", 2, 1);
    L_ConsumoMedio = indicador("L_ConsumoMedio", "Consumo Médio", 3, 1);
    L_SolicitacoesPendentes = indicador("L_SolicitacoesPendentes", "Solicitações Pendentes", 1, 2);
    B_SolicitacoesPendentes = new QToolButton(ind);
    B_SolicitacoesPendentes->setObjectName("B_SolicitacoesPendentes");
    B_SolicitacoesPendentes->setText("...");
    B_SolicitacoesPendentes->setVisible(false);
    g->addWidget(B_SolicitacoesPendentes, 1, 6);
    connect(B_SolicitacoesPendentes, &QToolButton::clicked, this, [this] {
        Guarded([this] {
            // linha_ is set only while Edita runs. The list is opened with the values of the line,
            // not with what has been typed since, because the edits reach the line only in Grava.
            if (linha_)
                MostraSolicitacoesPendentes(Application(), this, linha_->material, linha_->empresa,
                                            linha_->almoxarifado, linha_->data, linha_->ano, linha_->numero);
        });
    });
    L_OrdensPendentes = indicador("L_OrdensPendentes", "Ordens Pendentes", 2, 2);
    L_UltimaCompra = indicador("L_UltimaCompra", "Preço da última compra", 3, 2);
    raiz->addWidget(ind);

    auto* barra = new QHBoxLayout();
    B_Sair = new QToolButton(this);
    B_Sair->setObjectName("B_Sair");
    B_Sair->setText("&Sair");
    B_Sair->setToolTip("Fechar esta tela");
    B_Grava = new QToolButton(this);
    B_Grava->setObjectName("B_Grava");
    B_Grava->setText("&Grava");
    barra->addStretch(1);
    barra->addWidget(B_Grava);
    barra->addWidget(B_Sair);
    raiz->addLayout(barra);

    KeyPreview = true;
    OnKeyPress = [this](char32_t& key) {
        // Enter moves on, except inside a memo.
        if (key != 13) return;
        if (qobject_cast<QPlainTextEdit*>(ActiveControl())) return;
        key = 0;
        SelectNext();
    };
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        // F3 presses the button beside the focused edit, so key and mouse share one path. A
        // disabled button ignores click(), and for the service order and the cost object the key
        // is then left unhandled as well.
        if (key != Qt::Key_F3) return;
        // Not in the company edit: its lookup is the button only.
        if (ActiveControl() == DBEdit_Almoxarifado) {
            key = 0;
            B_Almoxarifado->click();
        } else if (ActiveControl() == DBEdit_OrdemServico && B_OrdemServico->isEnabled()) {
            key = 0;
            B_OrdemServico->click();
        } else if (ActiveControl() == DBEdit_ObjetoCusto && B_ObjetoCusto->isEnabled()) {
            key = 0;
            B_ObjetoCusto->click();
        } else if (ActiveControl() == DBEdit_Empenho) {
            key = 0;
            B_Empenho->click();
        }
    };
    // The slots run inside Guarded because the methods they call can throw, from a number that
    // does not convert to the abort of a refused check, and Qt does not support an exception
    // leaving a slot.
    connect(B_ObjetoCusto, &QToolButton::clicked, this, [this] { Guarded([this] { PesquisaObjeto(); }); });
    connect(B_Empenho, &QToolButton::clicked, this, [this] { Guarded([this] { PesquisaConta(); }); });
    connect(B_Empresa, &QToolButton::clicked, this, [this] { Guarded([this] { PesquisaEmpresa(); }); });
    connect(B_Almoxarifado, &QToolButton::clicked, this, [this] { Guarded([this] { PesquisaAlmoxarifado(); }); });
    connect(B_OrdemServico, &QToolButton::clicked, this, [this] { Guarded([this] { PesquisaOrdemServico(); }); });
    connect(B_Grava, &QToolButton::clicked, this, [this] { Guarded([this] { Grava(); }); });
    connect(B_Sair, &QToolButton::clicked, this, [this] { Guarded([this] { Sair(); }); });
    // clicked comes from the user's action and not from setChecked, so EscreveLinha does not set
    // off these rules; MostraForm calls them itself once the line has been written.
    connect(RB_Estoque, &QRadioButton::clicked, this, [this] { Guarded([this] { RegraCaixa(); RegraOrdemServico(true); }); });
    connect(RB_AplicacaoDireta, &QRadioButton::clicked, this,
            [this] { Guarded([this] { RegraCaixa(); RegraOrdemServico(true); }); });
    connect(DBEdit_Data, &QLineEdit::editingFinished, this, [this] {
        Guarded([this] {
            // A visit to the date edit withdraws the mark that SaiObjeto may have left. SaiConta
            // and Grava hand the flag on to the budget rules, so they start from false after this.
            verifica_empenho = false;
            VerificaMaterial();
        });
    });
    connect(DBEdit_Empresa, &QLineEdit::editingFinished, this, [this] {
        Guarded([this] {
            const Variant e = Numero(DBEdit_Empresa);
            // Emptying the company also empties the name beside it; no look-up is made.
            L_Empresa->setText(Q(e.IsNull() ? "" : qk::frame::RetornaNomeEmpresa(e.AsFloat())));
        });
    });
    connect(DBEdit_Almoxarifado, &QLineEdit::editingFinished, this, [this] { Guarded([this] { VerificaAlmoxarifado(); }); });
    connect(DBEdit_OrdemServico, &QLineEdit::editingFinished, this, [this] { Guarded([this] { VerificaOrdemServico(); }); });
    connect(DBEdit_ObjetoCusto, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SaiObjeto(); }); });
    connect(DBEdit_Empenho, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SaiConta(); }); });
    connect(DBEdit_Quantidade, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SaiQuantidade(); }); });
    OnCloseQuery = [this](bool& pode) {
        // The window's close box asks as "&Sair" does.
        if (editando_ && isVisible()) {
            Sair();
            // editando_ turns false when the line was stored or its edits were discarded. After
            // Cancel it is still true, and the window stays open.
            pode = !editando_;
        }
    };
    resize(760, 660);
}

TipoSolicitacao TF_Detalhe_Solicitacao_Direta::Tipo() const {
    return RB_AplicacaoDireta->isChecked() ? TipoSolicitacao::AplicacaoDireta : TipoSolicitacao::Estoque;
}

// Fills the edits from the line. setText and setChecked emit neither editingFinished nor clicked,
// so no exit check or type rule runs meanwhile; MostraForm does those steps afterwards in its own
// order.
void TF_Detalhe_Solicitacao_Direta::EscreveLinha() {
    const LinhaSolicitacao& l = *linha_;
    DBEdit_Data->setText(Q(qk::DateToStr(l.data)));
    DBEdit_Numero->setText(Q(qk::FloatToStr(l.numero)));
    DBEdit_Ano->setText(Q(qk::FloatToStr(l.ano)));
    // Type 2 is direct application and any other value shows as stock; LeLinha writes stock back
    // as 1.
    RB_Estoque->setChecked(l.tipo != 2);
    RB_AplicacaoDireta->setChecked(l.tipo == 2);
    DBEdit_Empresa->setText(Q(qk::FloatToStr(l.empresa)));
    DBEdit_Almoxarifado->setText(Q(qk::FloatToStr(l.almoxarifado)));
    DBEdit_Material->setText(Q(qk::FloatToStr(l.material)));
    DBEdit_Nome->setText(Q(l.nome));
    DBEdit_Unidade->setText(Q(l.unidade));
    // Family and group names are not in the line; they come from the material that Edita received,
    // so material_ must be set before this runs.
    DBEdit_Familia->setText(Q(material_.nomeFamilia));
    DBEdit_Grupo->setText(Q(material_.nomeGrupo));
    DBEdit_Quantidade->setText(Q(qk::FloatToStr(l.quantidade)));
    DBEdit_PrevisaoEntrega->setText(l.previsaoEntrega.IsNull() ? QString() : Q(qk::DateToStr(l.previsaoEntrega.AsDateTime())));
    DBEdit_Marca->setText(Q(l.marca));
    DBEdit_Solicitante->setText(Q(qk::FloatToStr(l.funcionario)));
    DBMemo_Observacao->setPlainText(Q(l.observacao));
    DBMemo_UsoInterno->setPlainText(Q(l.usoInterno));
    CB_Prioridade->setChecked(l.prioridade == 1);
    DBEdit_OrdemServico->setText(Q(Texto(l.ordemServico)));
    DBEdit_ObjetoCusto->setText(Q(Texto(l.objetoCusto)));
    DBEdit_Empenho->setText(Q(Texto(l.empenho)));
}

// Writes the edits straight into the caller's line, one field after the other. A date or number
// that fails to convert throws and leaves the fields before it already changed; original_ still
// holds the old values, and answering No in Sair brings them back.
void TF_Detalhe_Solicitacao_Direta::LeLinha() {
    LinhaSolicitacao& l = *linha_;
    l.data = qk::StrToDate(S(DBEdit_Data->text().trimmed()));
    l.tipo = Tipo() == TipoSolicitacao::AplicacaoDireta ? 2 : 1;
    // Company, warehouse and quantity are plain numbers in the line, so an empty edit becomes 0.
    // The service order, cost object and account further down are Variants and keep null for an
    // empty edit.
    l.empresa = Numero(DBEdit_Empresa).IsNull() ? 0 : Numero(DBEdit_Empresa).AsFloat();
    l.almoxarifado = Numero(DBEdit_Almoxarifado).IsNull() ? 0 : Numero(DBEdit_Almoxarifado).AsFloat();
    l.quantidade = Numero(DBEdit_Quantidade).IsNull() ? 0 : Numero(DBEdit_Quantidade).AsFloat();
    // The input mask leaves its own characters in the text, so an untouched date is not an empty
    // string. Having no digit at all is what counts as empty; a partly typed date goes to
    // StrToDate.
    const std::string prev = S(DBEdit_PrevisaoEntrega->text());
    l.previsaoEntrega = prev.find_first_of("0123456789") == std::string::npos
                            ? Variant()
                            : Variant::FromDateTime(qk::StrToDate(prev));
    l.marca = S(DBEdit_Marca->text());
    l.observacao = S(DBMemo_Observacao->toPlainText());
    l.usoInterno = S(DBMemo_UsoInterno->toPlainText());
    l.prioridade = CB_Prioridade->isChecked() ? 1 : 0;
    l.ordemServico = Numero(DBEdit_OrdemServico);
    l.objetoCusto = Numero(DBEdit_ObjetoCusto);
    l.empenho = Numero(DBEdit_Empenho);
}

// Takes the values as they stand on the screen, because the line still holds the old ones until
// Grava. Material and name cannot be edited here and come from the line. A number that does not
// convert throws, so the callers do this before they change anything by rule.
LinhaVerba TF_Detalhe_Solicitacao_Direta::Verba_() const {
    LinhaVerba v;
    v.empresa = Numero(DBEdit_Empresa).IsNull() ? 0 : Numero(DBEdit_Empresa).AsFloat();
    v.material = linha_->material;
    v.nome = linha_->nome;
    v.tipo = Tipo();
    v.almoxarifado = Numero(DBEdit_Almoxarifado).IsNull() ? 0 : Numero(DBEdit_Almoxarifado).AsFloat();
    v.empenho = Numero(DBEdit_Empenho);
    v.objetoCusto = Numero(DBEdit_ObjetoCusto);
    return v;
}

// The budget rules may change both the codes in l and the state in verba_; this brings the screen
// in line with both. A cost object that is not released becomes read-only and loses its search
// button. The two names come from verba_, which must therefore be up to date before the call.
void TF_Detalhe_Solicitacao_Direta::DeVolta(const LinhaVerba& l) {
    DBEdit_Empenho->setText(Q(Texto(l.empenho)));
    DBEdit_ObjetoCusto->setText(Q(Texto(l.objetoCusto)));
    DBEdit_ObjetoCusto->setReadOnly(!verba_.objetoCustoLiberado);
    B_ObjetoCusto->setEnabled(verba_.objetoCustoLiberado);
    L_ObjetoCusto->setText(Q(verba_.descricaoObjeto));
    L_Empenho->setText(Q(verba_.descricaoEmpenho));
}

// Shows all messages before it decides to stop. When the result interrupts, the focus goes to the
// edit to correct and the abort ends the caller too, so anything the caller must still do, such as
// DeVolta, has to come before this call.
void TF_Detalhe_Solicitacao_Direta::MostraMensagens(const Resultado& r, QWidget* foco) {
    for (const Mensagem& m : r.mensagens) MessageDlg(m.texto, TipoDe(m.caixa), qk::ui::mbOK);
    if (r.interrompe) {
        if (foco) foco->setFocus();
        qk::Abort();
    }
}

// Depends on the chart setting and on the request type, so it is called again after either of them
// changes.
void TF_Detalhe_Solicitacao_Direta::RegraCaixa() {
    const bool visivel = CaixaVerbaVisivel(plano_contas_unificado, Tipo());
    GB_Verba->setVisible(visivel);
    Label_Empenho->setText(Q(RotuloEmpenho(plano_contas_unificado)));
}

// A service order belongs to direct application only. With limpa, switching to stock also empties
// the edit, so that an order typed earlier is not left behind in a disabled field.
void TF_Detalhe_Solicitacao_Direta::RegraOrdemServico(bool limpa) {
    const bool direta = Tipo() == TipoSolicitacao::AplicacaoDireta;
    DBEdit_OrdemServico->setEnabled(direta);
    B_OrdemServico->setEnabled(direta);
    if (!direta && limpa) {
        DBEdit_OrdemServico->clear();
        L_OrdemServico->clear();
    }
}

// Makes two checks of different weight. A material that does not suit the request type, such as
// one with aplicacaoDireta 1 on a stock request, is only reported and the method goes on; a
// material not released for purchase is reported and aborts.
void TF_Detalhe_Solicitacao_Direta::VerificaMaterial() {
    const bool estoque = Tipo() == TipoSolicitacao::Estoque;
    if ((estoque && material_.aplicacaoDireta == 1) || (!estoque && material_.aplicacaoDireta == 0))
        MessageDlg("Material imcompatível com o tipo de solicitação\rPara o tipo de soliticação:\r"
                   "1) ESTOQUE: somente serão aceitos materiais de estoque\r"
                   "2) APLICAÇÃO DIRETA: somente materiais \"marcados\" no cadastro como aplicação direta",
                   TMsgDlgType::mtError, qk::ui::mbOK);
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("SELECT /*PRG# 1599*/ M.CODIGO_MATERIAL, NVL(I.COMPRA, 0) EFETUA_COMPRA");
    // The outer join keeps the material's row when it has no identification; NVL then makes its
    // purchase flag 0, and the test below refuses the material.
    q->SQL().Add("  FROM TALVO_MAT.MATERIAL M, TALVO_MAT.IDENTIFICACAO I");
    q->SQL().Add(" WHERE I.CODIGO_IDENTIFICACAO(+) = M.CODIGO_IDENTIFICACAO AND M.CODIGO_MATERIAL = :material");
    q->ParamByName("material").SetAsFloat(linha_->material);
    q->Open();
    if (q->FieldByName("EFETUA_COMPRA").AsFloat() == 0) {
        MessageDlg("ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! ",
                   TMsgDlgType::mtError, qk::ui::mbOK);
        qk::Abort();
    }
}

namespace {

// A warehouse of the company.
Achado AlmoxarifadoDaEmpresa(const Variant& empresa, const Variant& almoxarifado) {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("SELECT /*PRG# 1599*/ CODIGO_ALMOXARIFADO, NOME FROM TALVO_MAT.V_ALMOXARIFADO");
    q->SQL().Add(" WHERE CODIGO_EMPRESA = :empresa AND CODIGO_ALMOXARIFADO = :almoxarifado");
    q->ParamByName("empresa").SetValue(empresa);
    q->ParamByName("almoxarifado").SetValue(almoxarifado);
    q->Open();
    // An empty Achado has a null name, which ConfereCodigo takes for an unknown code and answers
    // with naoExiste.
    if (q->IsEmpty()) return {};
    return {q->FieldByName("NOME").Value(), {}};
}

} // namespace

// Looks the warehouse up within the company now in its edit, so the same code can pass for one
// company and fail for another. A refusal throws the abort, which stops Grava and is caught in
// MostraForm; an empty edit passes and clears the name.
void TF_Detalhe_Solicitacao_Direta::VerificaAlmoxarifado() {
    ConfereCodigo({.edit = DBEdit_Almoxarifado, .nome = L_Almoxarifado, .codigo = Numero(DBEdit_Almoxarifado),
                   .busca = [this](const Variant& a) { return AlmoxarifadoDaEmpresa(Numero(DBEdit_Empresa), a); },
                   .naoExiste = "Almoxarifado não pertence a empresa selecionada!", .aviso = Aviso::Mensagem});
}

// A closed or unknown order is reported and gets the focus back, but nothing is aborted here.
// Grava asks DescricaoOrdemServico again and does abort, so leaving the edit as it is cannot carry
// such an order into a stored direct application.
void TF_Detalhe_Solicitacao_Direta::VerificaOrdemServico() {
    const Variant os = Numero(DBEdit_OrdemServico);
    if (os.IsNull()) {
        L_OrdemServico->clear();
        return;
    }
    if (auto d = DescricaoOrdemServico(os)) {
        L_OrdemServico->setText(Q(*d));
        return;
    }
    L_OrdemServico->clear();
    MessageDlg(kOrdemServicoEncerrada, TMsgDlgType::mtError, qk::ui::mbOK);
    DBEdit_OrdemServico->setFocus();
}

// The rule runs on a copy built from the edits. Its flag is then kept in the form for SaiConta and
// Grava, and the copy goes back to the screen before the messages, since these may abort.
void TF_Detalhe_Solicitacao_Direta::SaiObjeto() {
    LinhaVerba l = Verba_();
    Resultado r = SaiObjetoCusto(l, verba_);
    verifica_empenho = verba_.verificaEmpenho;
    DeVolta(l);
    MostraMensagens(r, DBEdit_ObjetoCusto);
}

void TF_Detalhe_Solicitacao_Direta::SaiConta() {
    LinhaVerba l = Verba_();
    // Here the flag goes the other way than in SaiObjeto, from the form into verba_, so that a
    // reset made by the date edit reaches the account rule.
    verba_.verificaEmpenho = verifica_empenho;
    MaterialAtual m{material_.familia, material_.grupo, material_.nomeGrupo};
    Resultado r = SaiEmpenho(l, verba_, m);
    DeVolta(l);
    MostraMensagens(r, DBEdit_Empenho);
}

void TF_Detalhe_Solicitacao_Direta::PesquisaObjeto() {
    auto* p = qk::framework::F_PesquisaGlobal;
    DBEdit_ObjetoCusto->setFocus();
    LinhaVerba l = Verba_();
    // With the unified chart the accounting check runs first, so that the search below is prepared
    // from the codes and the state that this check leaves.
    if (plano_contas_unificado == 1) {
        VerificaContaContabil(l, verba_);
        DeVolta(l);
    }
    if (!p) return;
    // The search form is shared by the whole program, so its options are set before each opening
    // instead of relying on what the last user left.
    p->ResultField = 2;
    p->WordSearch = true;
    PreparaPesquisaObjetoCusto(p->Query, l, verba_);
    const Variant escolhido = p->Open();
    if (escolhido.IsNull()) return;
    DBEdit_ObjetoCusto->setText(Q(Texto(escolhido)));
    // setText does not emit editingFinished, so the exit rule is called by hand; without it a
    // chosen code would skip the check that a typed one gets.
    SaiObjeto();
}

// Works like PesquisaObjeto, but prepares the account search from the edits, verba_ and the
// material's family and group, and finishes with the account's own exit rule. A null choice leaves
// the edit as it was.
void TF_Detalhe_Solicitacao_Direta::PesquisaConta() {
    auto* p = qk::framework::F_PesquisaGlobal;
    DBEdit_Empenho->setFocus();
    if (!p) return;
    p->ResultField = 2;
    p->WordSearch = true;
    PreparaPesquisaEmpenho(p->Query, Verba_(), verba_, MaterialAtual{material_.familia, material_.grupo, material_.nomeGrupo});
    const Variant escolhido = p->Open();
    if (escolhido.IsNull()) return;
    DBEdit_Empenho->setText(Q(Texto(escolhido)));
    SaiConta();
}

void TF_Detalhe_Solicitacao_Direta::Escolhe(QLineEdit* edit, const Variant& escolhido) {
    if (escolhido.IsNull()) return;
    edit->setText(Q(Texto(escolhido)));
    // Emitted by hand, so the check connected to the edit runs for a chosen code just as for a
    // typed one, and also refreshes the name beside it.
    Q_EMIT edit->editingFinished();
}

void TF_Detalhe_Solicitacao_Direta::PesquisaEmpresa() {
    DBEdit_Empresa->setFocus();
    auto* p = qk::framework::F_PesquisaGlobal2;
    if (!p) return;
    Escolhe(DBEdit_Empresa,
            p->Open("select /*PRG# 1599*/ codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" from "
                    "talvo_fis.empresa  where talvo.permissao_empresa(empresa.codigo_empresa) = 1",
                    1, 2, 1, qk::framework::pgWordSearch));
}

void TF_Detalhe_Solicitacao_Direta::PesquisaAlmoxarifado() {
    DBEdit_Almoxarifado->setFocus();
    auto* p = qk::framework::F_PesquisaGlobal2;
    if (!p) return;
    // The line's company goes in as a number (read from its edit as one).
    const Variant e = Numero(DBEdit_Empresa);
    // Written as a whole number, the code brings no decimal separator into the SQL text. An empty
    // company gives 0.
    const std::string empresa = std::to_string(int64_t(e.IsNull() ? 0 : e.AsFloat()));
    Escolhe(DBEdit_Almoxarifado,
            p->Open("SELECT /*PRG# 1599*/ CODIGO_ALMOXARIFADO \"Código\", NOME \"Descrição\" FROM "
                    "TALVO_MAT.V_ALMOXARIFADO WHERE CODIGO_EMPRESA = " + empresa,
                    1, 2, 1, qk::framework::pgWordSearch));
}

void TF_Detalhe_Solicitacao_Direta::PesquisaOrdemServico() {
    DBEdit_OrdemServico->setFocus();
    auto* p = qk::framework::F_PesquisaGlobal2;
    if (!p) return;
    Escolhe(DBEdit_OrdemServico,
            p->Open("Select /*PRG #1597*/os.sequencial_ordem_servico \"Código\", os.data_abertura \"Data Abertura\",  "
                    "os.descricao_ordem_servico \"Descrição\" from talvo_man.ordem_servico os WHERE "
                    "os.data_pre_encerramento IS NULL AND os.data_encerramento IS NULL order by os.data_abertura desc",
                    1, 3, 3, qk::framework::pgWordSearch));
}

// Only a typed 0 is reported. An empty quantity passes, and the focus goes back to the edit
// without an abort.
void TF_Detalhe_Solicitacao_Direta::SaiQuantidade() {
    const Variant q = Numero(DBEdit_Quantidade);
    if (!q.IsNull() && q.AsFloat() == 0) {
        MessageDlg("É necessario digitar a quantidade !", TMsgDlgType::mtInformation, qk::ui::mbOK);
        DBEdit_Quantidade->setFocus();
    }
}

void TF_Detalhe_Solicitacao_Direta::CarregaIndicadores(double material, double empresa, qk::TDateTime data,
                                                       double almoxarifado, double ano, double numero) {
    // Runs in parallel with colunas below: the label at each index gets the column at the same
    // index, for example index 3 joins L_Minimo and "minimo". An indicator added to one list must
    // go in the same place in the other, and the loop's limit of 9 must grow with them.
    QLabel* todos[] = {L_Atual, L_MesAtual, L_MesAnterior, L_Minimo, L_Maximo, L_ConsumoMedio,
                       L_SolicitacoesPendentes, L_OrdensPendentes, L_UltimaCompra};
    // Without a material there is nothing to query; the figures return to zero and the list button
    // goes away, so nothing of an earlier material stays on the screen.
    if (material <= 0) {
        for (QLabel* l : todos) l->setText("0.00");
        B_SolicitacoesPendentes->setVisible(false);
        return;
    }
    const std::string w = "DECODE(:almoxarifado, 0, NVL(e.codigo_almoxarifado, m.codigo_almoxarifado), :almoxarifado)";
    auto q = qk::frame::NovaQuery();
    q->SQL().Add(" select /*prg #1597*/ talvo_mat.estoque_atual_almoxarifado(m.codigo_material, " + w + ", sysdate) atual,");
    q->SQL().Add("        nvl(e.estoque_minimo, m.estoque_minimo) minimo, nvl(e.estoque_maximo, m.estoque_maximo) maximo,");
    // Both monthly figures follow the database's clock, while the average and the pending requests
    // use the line's date in :dia. On 15 March this month runs from 1 March to now, and the
    // previous one from 1 February to the last day of February.
    q->SQL().Add("        talvo_mat.saidas(m.codigo_material, trunc(sysdate, 'MM'), sysdate, a.codigo_empresa) mes_atual,");
    q->SQL().Add("        talvo_mat.saidas(m.codigo_material, add_months(trunc(sysdate, 'MM'), -1),");
    q->SQL().Add("                         trunc(sysdate, 'MM') - 1, a.codigo_empresa) mes_anterior,");
    q->SQL().Add("        nvl(talvo_mat.pkg_solicitacao_compra.consumo_medio_trimestre(m.codigo_material, :dia,");
    q->SQL().Add("            a.codigo_empresa), 0) consumo_medio,");
    q->SQL().Add("        nvl(talvo_mat.pkg_solicitacao_compra.quantidade_solicitacao(m.codigo_material, " + w + ",");
    q->SQL().Add("            :empresa, :dia, :ano, :numero), 0) solicitacoes,");
    q->SQL().Add("        nvl(talvo_mat.pkg_ordem_compra.quantidade_pendente(m.codigo_material, :empresa), 0) ordens,");
    q->SQL().Add("        nvl(talvo_mat.pkg_solicitacao_compra.valor_ultima_compra(m.codigo_material, :dia, :empresa), 0)");
    q->SQL().Add("            ultima_compra");
    q->SQL().Add("   from talvo_mat.estoque e, talvo_mat.material m, talvo_mat.almoxarifado a");
    q->SQL().Add("  where e.codigo_material(+) = m.codigo_material and a.codigo_almoxarifado = m.codigo_almoxarifado");
    q->SQL().Add("    and m.codigo_material = :material");
    q->SQL().Add("    and nvl(e.codigo_almoxarifado, m.codigo_almoxarifado) =");
    q->SQL().Add("        decode(:almoxarifado, 0, m.codigo_almoxarifado, :almoxarifado)");
    q->SQL().Add("    and e.ativo = 1");
    q->ParamByName("material").SetAsFloat(material);
    q->ParamByName("almoxarifado").SetAsFloat(almoxarifado);
    q->ParamByName("empresa").SetAsFloat(empresa);
    // Drops the time of day: 45000.75 goes in as 45000.
    q->ParamByName("dia").SetAsDateTime(double(int64_t(data)));
    q->ParamByName("ano").SetAsFloat(ano);
    q->ParamByName("numero").SetAsFloat(numero);
    q->Open();
    const char* colunas[] = {"atual", "mes_atual", "mes_anterior", "minimo", "maximo", "consumo_medio",
                             "solicitacoes", "ordens", "ultima_compra"};
    for (int i = 0; i < 9; ++i)
        todos[i]->setText(Q(Indicador(q->IsEmpty() ? 0 : q->FieldByName(colunas[i]).AsFloat())));
    const QString pendentes = L_SolicitacoesPendentes->text();
    // The button appears only when the figure shown is not zero, so the decision follows the
    // rounded text: 0.004 shows as zero and keeps the button hidden. Both decimal separators are
    // tested because the text depends on the one in use.
    B_SolicitacoesPendentes->setVisible(pendentes != "0,00" && pendentes != "0.00");
}

// Runs one editing session and returns how it ended. The line is changed in place through the
// pointer, so it must stay alive and in its place until the modal form closes. The outcome starts
// as Fechada, which is what the caller gets unless Grava or Sair sets another.
TF_Detalhe_Solicitacao_Direta::Desfecho TF_Detalhe_Solicitacao_Direta::Edita(LinhaSolicitacao& linha,
                                                                              const MaterialDaLista& material,
                                                                              const std::string& situacao,
                                                                              const std::string& almoxarifadoFiltro) {
    linha_ = &linha;
    // Copied before MostraForm, so that No in Sair can bring back the line just as the caller
    // handed it over.
    original_ = linha;
    material_ = material;
    situacao_ = situacao;
    almoxarifadoFiltro_ = almoxarifadoFiltro;
    desfecho_ = Desfecho::Fechada;
    MostraForm();
    ShowModal();
    // The pointer is dropped once the form has closed, and the tests of linha_ in the handlers
    // then keep them away from a line that the caller may have removed.
    linha_ = nullptr;
    return desfecho_;
}

void TF_Detalhe_Solicitacao_Direta::MostraForm() {
    // 1. The line is being edited.
    editando_ = true;
    verifica_empenho = false;
    // Must come before the budget steps, because Verba_ reads the edits and not the line.
    EscreveLinha();
    // 2. The automatic account (with the chart value of the previous showing).
    verba_ = Verba{};
    verba_.planoContasUnificado = plano_contas_unificado;
    {
        LinhaVerba l = Verba_();
        MaterialAtual m{material_.familia, material_.grupo, material_.nomeGrupo};
        Resultado r = PreSelecionaEmpenho(l, verba_, m);
        DeVolta(l);
        // Shown here without MostraMensagens on purpose of flow: a result that interrupts must not
        // abort the opening of the form.
        for (const Mensagem& msg : r.mensagens) MessageDlg(msg.texto, TipoDe(msg.caixa), qk::ui::mbOK);
    }
    // 3. Labels.
    const Variant empresa = Numero(DBEdit_Empresa);
    L_Empresa->setText(Q(!empresa.IsNull() && empresa.AsFloat() != 0 ? qk::frame::RetornaNomeEmpresa(empresa.AsFloat()) : ""));
    auto campo = [](const char* tabela, const char* coluna, const char* chave, const Variant& v) {
        // Null and 0 both mean that there is no code, and the label stays empty without a query.
        if (v.IsNull() || v.AsFloat() == 0) return std::string();
        return qk::frame::RetornaCampo(tabela, coluna, chave, "", Variant(v.AsInteger())).AsString();
    };
    L_ObjetoCusto->setText(Q(campo("TALVO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", Numero(DBEdit_ObjetoCusto))));
    L_Empenho->setText(Q(campo("TALVO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", Numero(DBEdit_Empenho))));
    L_Solicitante->setText(Q(campo("TALVO_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO", Variant(linha_->funcionario))));
    // DeVolta writes both labels from verba_, so the names just found are copied there; otherwise
    // the next rule to run could put back an older description.
    verba_.descricaoObjeto = S(L_ObjetoCusto->text());
    verba_.descricaoEmpenho = S(L_Empenho->text());
    if (!linha_->ordemServico.IsNull() && linha_->ordemServico.AsFloat() != 0) {
        const auto d = DescricaoOrdemServico(linha_->ordemServico);
        // An order without a description, such as one closed since, shows an empty label; no
        // message appears while the form is opening.
        L_OrdemServico->setText(Q(d.value_or("")));
    } else {
        L_OrdemServico->clear();
    }
    // 4. Indicators.
    CarregaIndicadores(linha_->material, linha_->empresa, linha_->data, linha_->almoxarifado, linha_->ano,
                       linha_->numero);
    // 6. Warehouse hand-over.
    utilizaBaixa_ = int(qk::frame::RetornaConfiguracao("UTILIZA_BAIXA_SOLICIT_COMPRA").AsFloat());
    Label_Almoxarifado->setVisible(utilizaBaixa_ == 1);
    DBEdit_Almoxarifado->setVisible(utilizaBaixa_ == 1);
    DBEdit_Almoxarifado->setEnabled(utilizaBaixa_ == 1);
    B_Almoxarifado->setVisible(utilizaBaixa_ == 1);
    B_Almoxarifado->setEnabled(utilizaBaixa_ == 1);
    L_Almoxarifado->setVisible(utilizaBaixa_ == 1);
    L_Almoxarifado->clear();
    if (utilizaBaixa_ == 1) {
        // A filter that names one warehouse replaces the line's own in the edit and is checked at
        // once. "0" or an empty filter names none, and the line's warehouse stays.
        if (almoxarifadoFiltro_ != "0" && !almoxarifadoFiltro_.empty()) {
            DBEdit_Almoxarifado->setText(Q(almoxarifadoFiltro_));
            // A refused warehouse has been told; the form still shows, the edit focused.
            try {
                VerificaAlmoxarifado();
            } catch (const qk::EAbort&) {
            }
        }
        DBEdit_Almoxarifado->setFocus();
    }
    // 7. Lead time.
    if (int(qk::frame::RetornaConfiguracao("UTILIZA_LEAD_TIME").AsFloat()) == 1) {
        auto q = qk::frame::NovaQuery();
        q->SQL().Add("SELECT /*PRG# 1599*/ NVL(LEAD_TIME,0) LEAD_TIME FROM TALVO_MAT.MATERIAL");
        q->SQL().Add(" WHERE CODIGO_MATERIAL = :material");
        q->ParamByName("material").SetAsFloat(linha_->material);
        q->Open();
        const double lt = q->IsEmpty() ? 0 : q->FieldByName("LEAD_TIME").AsFloat();
        // The forecast is the request's date plus the lead time in days, so 10 March and a lead
        // time of 5 give 15 March. It replaces the line's stored forecast, and the edit is
        // disabled because the date is derived.
        DBEdit_PrevisaoEntrega->setText(Q(qk::DateToStr(double(int64_t(linha_->data)) + lt)));
        DBEdit_PrevisaoEntrega->setEnabled(false);
    } else {
        DBEdit_PrevisaoEntrega->setEnabled(true);
    }
    // 8. Who may change the account.
    const bool altera = PodeAlterarEmpenho();
    DBEdit_Empenho->setEnabled(altera);
    B_Empenho->setEnabled(altera);
    Label_Empenho->setEnabled(altera);
    // 9. Company edit.
    const bool replicacao = int(qk::frame::RetornaConfiguracao("UTILIZA_REPLICACAO_DADOS").AsFloat()) == 1;
    // The company is locked only when data replication is on and the situation is "A"; in any
    // other case it may be changed. The button follows the edit.
    DBEdit_Empresa->setEnabled(!replicacao || situacao_ != "A");
    B_Empresa->setEnabled(DBEdit_Empresa->isEnabled());
    if (replicacao && situacao_ != "A") DBEdit_Empresa->setFocus();
    // 10. The chart of accounts and the box.
    plano_contas_unificado = int(qk::frame::RetornaConfiguracao("PLANO_CONTAS_UNIFICADO").AsFloat());
    // The setting has only now been read again, so verba_ gets the new value before any rule that
    // depends on it runs.
    verba_.planoContasUnificado = plano_contas_unificado;
    if (plano_contas_unificado == 1) {
        LinhaVerba l = Verba_();
        VerificaContaContabil(l, verba_);
        DeVolta(l);
    }
    // Has to follow the reading of the chart setting, which decides both whether the box is
    // visible and what the account's label says.
    RegraCaixa();
    // 11. Service order.
    RegraOrdemServico(true);
    // The last call to setFocus in this method, so the editing starts on the request type and not
    // on the warehouse or company focused in the earlier steps.
    RB_Estoque->isChecked() ? RB_Estoque->setFocus() : RB_AplicacaoDireta->setFocus();
}

// Makes all the checks first, and each refusal aborts before LeLinha, so a save that is turned
// down leaves the caller's line untouched. Only then are the edits read, copied into the record to
// store and saved.
void TF_Detalhe_Solicitacao_Direta::Grava() {
    if (!linha_) return;
    // The observation is never cut: what its column cannot store is refused.
    if (DBMemo_Observacao->toPlainText().size() > kTamanhoObservacao) {
        MessageDlg("A observação tem mais de " + std::to_string(kTamanhoObservacao) + " caracteres.",
                   TMsgDlgType::mtError, qk::ui::mbOK);
        DBMemo_Observacao->setFocus();
        qk::Abort();
    }
    // A text of exactly the limit is accepted. The focus goes to the memo before the abort, so
    // that the user lands on the text to shorten.
    if (DBMemo_UsoInterno->toPlainText().size() > kTamanhoUsoInterno) {
        MessageDlg("O uso interno tem mais de " + std::to_string(kTamanhoUsoInterno) + " caracteres.",
                   TMsgDlgType::mtError, qk::ui::mbOK);
        DBMemo_UsoInterno->setFocus();
        qk::Abort();
    }
    // 1.-3. The account and cost object.
    {
        LinhaVerba l = Verba_();
        // Hands the flag over as SaiConta does, because the rule reads it from verba_.
        verba_.verificaEmpenho = verifica_empenho;
        MaterialAtual m{material_.familia, material_.grupo, material_.nomeGrupo};
        // isVisibleTo asks whether the box would show within this form, so the answer follows
        // RegraCaixa and not whether the form itself is on the screen at this moment.
        Resultado r = VerificaGravacao(l, verba_, m, GB_Verba->isVisibleTo(this));
        DeVolta(l);
        MostraMensagens(r, DBEdit_Empenho);
    }
    // A direct application names an open service order or none.
    if (Tipo() == TipoSolicitacao::AplicacaoDireta && !Numero(DBEdit_OrdemServico).IsNull() &&
        !DescricaoOrdemServico(Numero(DBEdit_OrdemServico))) {
        MessageDlg(kOrdemServicoEncerrada, TMsgDlgType::mtError, qk::ui::mbOK);
        DBEdit_OrdemServico->setFocus();
        qk::Abort();
    }
    // 4. Pending requests or orders.
    auto zero = [](QLabel* l) { return l->text() == "0,00" || l->text() == "0.00"; };
    // Uses the figures already shown in the labels and makes no new query. Either one above zero
    // is enough for the question, and any answer other than Yes aborts.
    if (!zero(L_SolicitacoesPendentes) || !zero(L_OrdensPendentes)) {
        if (MessageDlg("Já existem Solicitações de Compra/Ordens de Compra pendentes deste material. Realmente deseja "
                       "continuar? ",
                       TMsgDlgType::mtConfirmation, qk::ui::mbYesNo) != qk::ui::mrYes)
            qk::Abort();
    }
    // Checked again because the company may have been changed after the warehouse edit was left,
    // and the warehouse must belong to the company being stored.
    if (utilizaBaixa_ == 1) VerificaAlmoxarifado();
    // 5.-8. The line, then the stored request, in one transaction.
    LeLinha();
    const LinhaSolicitacao& l = *linha_;
    SolicitacaoGravada s;
    s.ano = l.ano;
    s.numero = l.numero;
    // The record holds plain numbers for the account and the cost object, so a missing one is
    // stored as 0; the service order below stays a Variant and can be null.
    s.empenho = l.empenho.IsNull() ? 0 : l.empenho.AsFloat();
    s.objetoCustoOrcamento = l.objetoCusto.IsNull() ? 0 : l.objetoCusto.AsFloat();
    s.material = l.material;
    s.aprovado = l.aprovado;
    s.data = l.data;
    s.quantidade = l.quantidade;
    s.previsaoEntrega = l.previsaoEntrega;
    s.observacao = l.observacao;
    s.funcionario = l.funcionario;
    s.unidade = l.unidade;
    s.empresa = l.empresa;
    s.usoInterno = l.usoInterno;
    s.marca = l.marca;
    s.tipo = l.tipo;
    s.forma = l.forma;
    s.prioridade = l.prioridade == 1;
    s.almoxarifado = l.almoxarifado;
    // Only a direct application takes its service order along; a stock request passes null
    // whatever the line holds.
    s.ordemServico = l.tipo == 2 ? l.ordemServico : Variant();
    // If this throws, the lines below do not run: the form stays in editing, and original_ still
    // holds the values from before the save.
    GravaSolicitacao(s, utilizaBaixa_ == 1);
    // 9. Posted.
    original_ = l;
    // Cleared before the form is told to close, because OnCloseQuery asks about unsaved data for
    // as long as it is true.
    editando_ = false;
    desfecho_ = Desfecho::Gravada;
    SetModalResult(qk::ui::mrOk);
}

// MostraForm turns editando_ on at every showing, so the question appears even if nothing was
// typed. Yes stores through Grava, whose abort keeps the form open; No restores the line; Cancel
// returns to the form with the edits as they are.
void TF_Detalhe_Solicitacao_Direta::Sair() {
    if (!editando_) {
        SetModalResult(qk::ui::mrOk);
        return;
    }
    const int r = MessageDlg("Dados alterados. Deseja gravar o registro?", TMsgDlgType::mtConfirmation,
                             qk::ui::mbYesNoCancel);
    if (r == qk::ui::mrYes) {
        Grava();
        return;
    }
    if (r != qk::ui::mrNo) return;
    // No discards the edits: a new line goes, a changed one is as it was.
    *linha_ = original_;
    editando_ = false;
    // A line opened in situation "N" is reported as Descartada, so that the caller can tell a new
    // line given up from an existing one left unchanged.
    desfecho_ = situacao_ == "N" ? Desfecho::Descartada : Desfecho::Fechada;
    SetModalResult(qk::ui::mrOk);
}

} // namespace qk::purchase_request
