#include "catalogue/dialogos_registrados.h"

#include <QCheckBox>
#include <functional>
#include <set>
#include <string>

#include "catalogue/campos_detalhe.h"
#include "catalogue/dialogos_detalhe_material.h"
#include "catalogue/produto_faturamento.h"
#include "catalogue/u_suprimentos_detalhe.h"
#include "catalogue/u_suprimentos_detalhe_enderecamento.h"
#include "catalogue/u_suprimentos_detalhe_fornecimento.h"
#include "catalogue/u_suprimentos_detalhe_observacao.h"
#include "catalogue/u_suprimentos_detalhe_unidades.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/ui/application.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/dialogs.h"

namespace qk::catalogue {

namespace {

using qk::db::TDataSet;

constexpr const char* kNomeLigacao = "qk_dialogos_registrados";

// What one detail form's dialogs edit; a child of the form, so it lives as long as the form.
class TLigacao : public QObject {
public:
    explicit TLigacao(TF_SuprimentosDetalhe& f) : QObject(&f) { setObjectName(kNomeLigacao); }

    TConversoesUnidade conversoes;
    TUnidadesEquivalentes equivalentes;
    TFornecimentos fornecimentos;
    TEnderecamentos enderecamentos;
    TObservacoes observacoes;
    TProdutoFaturamento faturamento;
    bool sinaisLigados = false;
};

TLigacao& Ligacao(TF_SuprimentosDetalhe& f) {
    if (QObject* l = f.findChild<QObject*>(kNomeLigacao, Qt::FindDirectChildrenOnly)) return *static_cast<TLigacao*>(l);
    return *new TLigacao(f);
}

double CodigoMaterial(TF_SuprimentosDetalhe& f) { return f.Material().FieldByName("CODIGO_MATERIAL").AsFloat(); }

// A dialog made for one command and freed after it.
template <class D, class Dados>
class Dialogo {
public:
    Dialogo(TF_SuprimentosDetalhe& f, Dados& dados) : app_(f.Application()), d_(app_->CreateForm<D>(app_, dados)) {}
    ~Dialogo() { app_->FreeForm(d_); }
    Dialogo(const Dialogo&) = delete;
    Dialogo& operator=(const Dialogo&) = delete;
    D& operator*() const { return *d_; }
    D* operator->() const { return d_; }

private:
    qk::ui::TApplication* app_;
    D* d_;
};

// One grid of the form: its own query (what the grid shows) and the query its dialog edits.
struct Grade {
    qk::db::TQuery& daForma;
    const char* parametro;   // the material parameter of the form's query
    TDataSet& doDialogo;
    const char* chave;       // the row's key, in both queries
};

// The keys of a query's rows, as texts.
std::set<std::string> Chaves(TDataSet& q, const char* chave) {
    std::set<std::string> r;
    if (!q.Active()) return r;
    const qk::db::TBookmark volta = q.GetBookmark();
    for (q.First(); !q.Eof(); q.Next()) r.insert(q.FieldByName(chave).AsString());
    if (volta) q.GotoBookmark(volta);
    return r;
}

// Runs `comando` on the dialog's query with the grid's row current (modify
// and delete; nothing when the grid is empty), then reads the grid again with
// the row worked on current (the new one after an add), also when the
// command failed.
void NaGrade(TF_SuprimentosDetalhe& f, ComandoGrade c, const Grade& g, const std::function<void()>& comando) {
    Variant atual;
    std::set<std::string> antes;
    if (c == ComandoGrade::Adiciona) {
        antes = Chaves(g.doDialogo, g.chave);
    } else {
        if (!g.daForma.Active() || g.daForma.IsEmpty()) return;
        atual = g.daForma.FieldByName(g.chave).Value();
        if (!g.doDialogo.Locate(g.chave, atual)) return;
    }
    struct Releitura {
        TF_SuprimentosDetalhe& f;
        const Grade& g;
        ComandoGrade c;
        const std::set<std::string>& antes;
        Variant atual;
        ~Releitura() {
            try {
                g.daForma.Close();
                g.daForma.ParamByName(g.parametro).SetAsFloat(CodigoMaterial(f));
                g.daForma.Open();
                if (c == ComandoGrade::Adiciona) {
                    for (g.daForma.First(); !g.daForma.Eof(); g.daForma.Next())
                        if (!antes.count(g.daForma.FieldByName(g.chave).AsString())) return;
                    g.daForma.First();
                } else if (!atual.IsNull()) {
                    g.daForma.Locate(g.chave, atual);
                }
            } catch (...) {
            }
        }
    } releitura{f, g, c, antes, atual};
    comando();
}

// The base's entry operation of a command.
template <class D>
void Entrada(D& d, TDataSet& q, ComandoGrade c) {
    switch (c) {
    case ComandoGrade::Adiciona: d.NovoRegistro(q); break;
    case ComandoGrade::Modifica: d.AlteraRegistro(q); break;
    case ComandoGrade::Exclui: d.ExcluiRegistro(q); break;
    }
}

void UnidadeEquivalente(TF_SuprimentosDetalhe& f, ComandoGrade c) {
    TUnidadesEquivalentes& e = Ligacao(f).equivalentes;
    e.Abre(CodigoMaterial(f), f.Material().FieldByName("CODIGO_UNIDADE_MEDIDA").AsString());
    NaGrade(f, c, {f.Q_Unidade_Equivalente, "CODIGO_MATERIAL", e.Q_Unidade_Equivalente, "ID_UNIDADE_EQUIVALENTE"}, [&] {
        Dialogo<TF_SuprimentosDetalheUnidadeEquivalente, TUnidadesEquivalentes> d(f, e);
        Entrada(*d, e.Q_Unidade_Equivalente, c);
    });
}

void ConversaoUnidade(TF_SuprimentosDetalhe& f, ComandoGrade c) {
    TConversoesUnidade& conv = Ligacao(f).conversoes;
    conv.Abre(CodigoMaterial(f), f.Material().FieldByName("CODIGO_UNIDADE_MEDIDA").AsString());
    NaGrade(f, c, {f.Q_Conversao_Unidade, "CODIGO_MATERIAL", conv.Q_Conversao_Unidade, "UNIDADE_MEDIDA_CONVERSAO"}, [&] {
        Dialogo<TF_SuprimentosDetalheConversaoUnidade, TConversoesUnidade> d(f, conv);
        Entrada(*d, conv.Q_Conversao_Unidade, c);
    });
}

void Fornecedor(TF_SuprimentosDetalhe& f, ComandoGrade c) {
    TFornecimentos& forn = Ligacao(f).fornecimentos;
    forn.Abre(CodigoMaterial(f));
    NaGrade(f, c, {f.Q_Fornecimento, "codigo_material", forn.Q_Fornecimento, "SEQUENCIAL_MATERIAL_FORNECEDOR"}, [&] {
        if (c == ComandoGrade::Exclui) {
            forn.ExcluiFornecimento();
            return;
        }
        Dialogo<TF_SuprimentosDetalheFornecimento, TFornecimentos> d(f, forn);
        Entrada(*d, forn.Q_Fornecimento, c);
    });
}

void Enderecamento(TF_SuprimentosDetalhe& f, ComandoGrade c) {
    TEnderecamentos& end = Ligacao(f).enderecamentos;
    TDataSet& m = f.Material();
    end.Abre(CodigoMaterial(f), m.FieldByName("CODIGO_IDENTIFICACAO").AsFloat(), m.FieldByName("XYZ").AsString(),
             m.FieldByName("DESCRICAO_IDENTIFICACAO").AsString());
    NaGrade(f, c, {f.Q_Enderecamento, "MATERIAL", end.Q_Enderecamento, "CODIGO_ALMOXARIFADO"}, [&] {
        // A row of a company the user may not work for is only looked at.
        if (c != ComandoGrade::Adiciona && !end.PodeAlterar()) return;
        Dialogo<TF_SuprimentosDetalheEnderecamento, TEnderecamentos> d(f, end);
        if (c == ComandoGrade::Exclui) end.ExcluiEnderecamento(*d);
        else Entrada(*d, end.Q_Enderecamento, c);
    });
}

void Observacao(TF_SuprimentosDetalhe& f, ComandoGrade c) {
    TObservacoes& obs = Ligacao(f).observacoes;
    obs.Abre(CodigoMaterial(f));
    NaGrade(f, c, {f.Q_Observacao_Material, "CODIGO_MATERIAL", obs.Q_Observacao_Material, "ID_OBSERVACAO_MATERIAL"}, [&] {
        Dialogo<TF_SuprimentosDetalheObservacao, TObservacoes> d(f, obs);
        Entrada(*d, obs.Q_Observacao_Material, c);
    });
}

// ---------------------------------------------------------------- rights

struct BotoesGrade {
    const char* grade;
    const char* adiciona;
    const char* modifica;
    const char* exclui;
};
constexpr BotoesGrade kBotoes[] = {
    {"grdUnidadeEquivalente", "b_add_equivalente", "b_upd_equivalente", "b_del_equivalente"},
    {"grdConversao", "b_adiciona", "b_modifica", "b_exclui"},
    {"grdFornecedores", "btnAddMaterialFornecedor", "btnAlterarMaterialFornecedor", "btnExcluirMaterialFornecedor"},
    {"grdEnderecamento", "b_Adiciona1", "b_Modifica1", "b_Exclui1"},
    {"grdObservacao", "b_AdicionaObservacao", "b_ModificaObservacao", "b_ExcluiObservacao"},
};

QToolButton* Botao(TF_SuprimentosDetalhe& f, const char* nome) { return f.findChild<QToolButton*>(nome); }

// Adding a row needs the insert right, changing it the update right and
// removing it the delete right, besides the update right on the material;
// a storage row of a company the user may not work for can be neither
// changed nor removed.
void AplicaDireitos(TF_SuprimentosDetalhe& f) {
    const bool altera = !f.NO_Update;
    for (const BotoesGrade& b : kBotoes) {
        const bool enderecos = std::string(b.grade) == "grdEnderecamento";
        bool linhaPermitida = true;
        if (enderecos && f.Q_Enderecamento.Active()) {
            const qk::db::TField* p = f.Q_Enderecamento.FindField("PERMISSAO");
            linhaPermitida = !f.Q_Enderecamento.IsEmpty() && p && !p->IsNull() && p->AsFloat() == 1;
        }
        if (QToolButton* x = Botao(f, b.adiciona)) x->setEnabled(altera && !f.NO_Insert);
        if (QToolButton* x = Botao(f, b.modifica)) x->setEnabled(altera && linhaPermitida);
        if (QToolButton* x = Botao(f, b.exclui)) x->setEnabled(altera && !f.NO_Delete && linhaPermitida);
    }
}

// ---------------------------------------------------------------- billing

std::string TextoDe(TF_SuprimentosDetalhe& f, const char* edit) {
    auto* e = f.findChild<qk::ui::TDBEdit*>(edit);
    return e ? e->Text() : std::string();
}

// With billing ticked the product's line and ICMS group, their searches and
// the product button can be used; the button says what it will do.
void RegraFaturamento(TF_SuprimentosDetalhe& f, bool comCaption) {
    const bool sim = f.cbHabilitaFaturamento->isChecked();
    const bool pode = sim && !f.NO_Update;
    for (const char* nome : {"DBEdit35", "DBEdit39"})
        if (QWidget* e = f.findChild<QWidget*>(nome)) {
            e->setEnabled(pode);
            CorDeEdicao(e, pode);
        }
    for (const char* nome : {"b_linha", "SpeedButton8"})
        if (QToolButton* b = Botao(f, nome)) b->setEnabled(pode);
    f.b_gerar_produto->setEnabled(pode);
    if (comCaption)
        f.b_gerar_produto->setText(
            QString::fromUtf8(sim ? Ligacao(f).faturamento.CaptionBotao().c_str() : kGerarProduto));
}

// The click of "Habilita para o Faturamento" (the user's, on the billing tab, while the row is edited).
void TrocaFaturamento(TF_SuprimentosDetalhe& f) {
    if (!f.isVisible() || f.PageControl1->currentWidget() != f.TabSheet7) return;
    TDataSet& m = f.Material();
    if (!m.Editing()) return;
    TProdutoFaturamento& fat = Ligacao(f).faturamento;
    const bool marcado = f.cbHabilitaFaturamento->isChecked();
    m.FieldByName("HABILITA_FATURAMENTO").SetAsString(marcado ? "1" : "0");
    if (marcado && fat.Q_Produto.Active() && fat.Q_Produto.UpdatesPending()) {
        // Ticked again before the save that would have removed the product: it stays.
        fat.Q_Produto.CancelUpdates();
    } else if (!marcado && fat.TemProduto()) {
        // Asked first; on Yes the delete waits for the save below, which
        // applies it inside its own transaction.
        if (!fat.DesmarcaFaturamento()) {
            RegraFaturamento(f, true);
            return;
        }
    }
    f.GravaImplicita(0);
    if (!fat.Q_Produto.UpdatesPending()) fat.Abre(m);
    RegraFaturamento(f, false);
    if (marcado && !fat.TemProduto()) {
        f.b_gerar_produto->setText(QString::fromUtf8(kGerarProduto));
        fat.NovoProduto();
    }
}

// "Gerar Produto" / "Atualizar Produto".
void ProdutoFaturamento(TF_SuprimentosDetalhe& f, ComandoGrade) {
    TDataSet& m = f.Material();
    if (!m.Editing()) m.Edit();
    const std::string linha = TextoDe(f, "DBEdit35"), grupo = TextoDe(f, "DBEdit39");
    if (qk::Trim(linha).empty() || qk::Trim(grupo).empty()) {
        qk::ui::MessageDlg(kMsgLinhaGrupoIcms, qk::ui::TMsgDlgType::mtWarning, qk::ui::mbOK);
        qk::Abort();
    }
    f.GravaImplicita(0);
    Ligacao(f).faturamento.GravaProduto(linha, grupo);
    RegraFaturamento(f, true);
}

// The product's line and ICMS group searches and exits.
void LigaFaturamento(TF_SuprimentosDetalhe& f) {
    TProdutoFaturamento& fat = Ligacao(f).faturamento;
    auto* linha = f.findChild<qk::ui::TDBEdit*>("DBEdit35");
    auto* grupo = f.findChild<qk::ui::TDBEdit*>("DBEdit39");
    if (linha) linha->OnExit = [&fat, linha] {
        if (fat.Q_Produto.Active()) fat.LinhaExit(linha->Text());
    };
    if (grupo) grupo->OnExit = [&fat, grupo] {
        if (fat.Q_Produto.Active()) fat.GrupoIcmsExit(grupo->Text());
    };
    struct Pesquisa {
        const char* botao;
        qk::ui::TDBEdit* edit;
        const char* sql;
        bool numero;
    };
    const Pesquisa pesquisas[] = {
        {"b_linha", linha,
         "SELECT /*PRG# 1733*/ descricao \"Descrição\", Codigo_Linha \"Código\" \nFROM TALVO_VEN.Linha", false},
        {"SpeedButton8", grupo,
         "SELECT /*PRG# 1733*/ descricao \"Descrição\", Codigo_Grupo_Icms \"Código\" \nFROM TALVO_VEN.Grupo_Icms", true},
    };
    for (const Pesquisa& p : pesquisas) {
        QToolButton* b = Botao(f, p.botao);
        if (!b || !p.edit) continue;
        qk::ui::TDBEdit* edit = p.edit;
        const std::string sql = p.sql;
        const bool numero = p.numero;
        QObject::connect(b, &QToolButton::clicked, &Ligacao(f), [&f, &fat, edit, sql, numero] {
            qk::ui::Guard(f.Application(), [&] {
                qk::db::TDataSet& q = fat.Q_Produto;
                if (!q.Active()) return;
                if (!q.Editing()) q.Edit();
                edit->setFocus(Qt::OtherFocusReason);
                auto* pg = qk::framework::F_PesquisaGlobal;
                if (!pg) return;
                pg->Query.Close();
                pg->Query.SQL().Clear();
                pg->Query.SQL().SetText(sql);
                pg->ResultField = 2;
                pg->WordSearch = false;
                const Variant v = pg->Open();
                if (v.IsNull()) return;
                qk::db::TField& campo = q.FieldByName(edit->DataField());
                if (numero) campo.SetAsFloat(v.AsFloat());
                else campo.SetAsString(v.AsString());
                if (edit->OnExit) edit->OnExit();
            });
        });
    }
}

// ---------------------------------------------------------------- the form's events

void LigaSinais(TF_SuprimentosDetalhe& f) {
    TLigacao& l = Ligacao(f);
    if (l.sinaisLigados) return;
    l.sinaisLigados = true;
    QObject::connect(f.cbHabilitaFaturamento, &QCheckBox::clicked, &l,
                     [&f] { qk::ui::Guard(f.Application(), [&f] { TrocaFaturamento(f); }); });
    LigaFaturamento(f);
    f.DS_Enderecamento.OnDataChange = [&f](qk::db::TDataSource&, qk::db::TField*) { AplicaDireitos(f); };
    // A double click on a grid changes its row, as its modify button does while it is enabled.
    for (const BotoesGrade& b : kBotoes) {
        auto* grade = f.findChild<qk::ui::TDBGrid*>(b.grade);
        QToolButton* modifica = Botao(f, b.modifica);
        if (grade && modifica)
            grade->OnDblClick = [modifica] {
                if (modifica->isEnabled()) modifica->click();
            };
    }
}

void AoMostrar(TF_SuprimentosDetalhe& f) {
    LigaSinais(f);
    TProdutoFaturamento& fat = Ligacao(f).faturamento;
    f.DS_Produto.SetDataSet(&fat.Q_Produto);
    fat.Abre(f.Material());
    RegraFaturamento(f, true);
    AplicaDireitos(f);
}

} // namespace

void RegistraDialogosDetalhe() {
    DialogosDetalheMaterial& d = DialogosDetalhe();
    d.unidadeEquivalente = UnidadeEquivalente;
    d.conversaoUnidade = ConversaoUnidade;
    d.fornecedor = Fornecedor;
    d.enderecamento = Enderecamento;
    d.observacao = Observacao;
    d.produtoFaturamento = ProdutoFaturamento;
    d.aoMostrar = AoMostrar;
    d.naGravacao = [](TF_SuprimentosDetalhe& f) { Ligacao(f).faturamento.AplicaNaGravacao(); };
    d.aposGravacao = [](TF_SuprimentosDetalhe& f, bool confirmada) {
        Ligacao(f).faturamento.GravacaoTerminada(confirmada);
    };
}

} // namespace qk::catalogue
