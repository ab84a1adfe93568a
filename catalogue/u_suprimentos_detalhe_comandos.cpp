// The material detail form's grid commands and billing tab. Each grid's add,
// modify and delete buttons run the grid's dialog on what the form owns for
// it (unit conversions, equivalent units, suppliers, storage rows,
// observations) and then read the grid again, keeping the row worked on
// current. The billing switch asks before a product goes and leaves its
// delete to the material's save; the rights of the user and of the storage
// row's company disable the buttons they forbid.
#include <QCheckBox>
#include <functional>
#include <set>
#include <string>

#include "catalogue/u_suprimentos_detalhe.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/ui/application.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/dialogs.h"

namespace qk::catalogue {

namespace {

using qk::db::TDataSet;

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

// What a grid's buttons run: the form's command, the implicit save an add
// needs first (with its tag), and the parameter of the form's query that the
// command sets (on every command, or on an add only).
struct ComandosDeGrade {
    const char* grade;
    void (TF_SuprimentosDetalhe::*comando)(ComandoGrade);
    bool gravaAoAdicionar;
    int tagGravacao;
    qk::db::TQuery TF_SuprimentosDetalhe::*consulta;
    const char* parametro;
    bool parametroSoAoAdicionar;
};

const ComandosDeGrade kComandos[] = {
    {"grdUnidadeEquivalente", &TF_SuprimentosDetalhe::UnidadeEquivalente, true, 0,
     &TF_SuprimentosDetalhe::Q_Unidade_Equivalente, "CODIGO_MATERIAL", true},
    {"grdConversao", &TF_SuprimentosDetalhe::ConversaoUnidade, true, 1, &TF_SuprimentosDetalhe::Q_Conversao_Unidade,
     "CODIGO_MATERIAL", false},
    {"grdFornecedores", &TF_SuprimentosDetalhe::Fornecedor, true, 0, &TF_SuprimentosDetalhe::Q_Fornecimento,
     "codigo_material", false},
    {"grdEnderecamento", &TF_SuprimentosDetalhe::Enderecamento, true, 0, &TF_SuprimentosDetalhe::Q_Enderecamento,
     "MATERIAL", true},
    {"grdObservacao", &TF_SuprimentosDetalhe::Observacao, false, 0, &TF_SuprimentosDetalhe::Q_Observacao_Material,
     "CODIGO_MATERIAL", true},
};

constexpr ComandoGrade kComandoDoBotao[3] = {ComandoGrade::Adiciona, ComandoGrade::Modifica, ComandoGrade::Exclui};

} // namespace

// ---------------------------------------------------------------- the grids' dialogs

void TF_SuprimentosDetalhe::UnidadeEquivalente(ComandoGrade c) {
    Equivalentes.Abre(CodigoMaterial(*this), Material().FieldByName("CODIGO_UNIDADE_MEDIDA").AsString());
    NaGrade(*this, c,
            {Q_Unidade_Equivalente, "CODIGO_MATERIAL", Equivalentes.Q_Unidade_Equivalente, "ID_UNIDADE_EQUIVALENTE"},
            [&] {
                Dialogo<TF_SuprimentosDetalheUnidadeEquivalente, TUnidadesEquivalentes> d(*this, Equivalentes);
                Entrada(*d, Equivalentes.Q_Unidade_Equivalente, c);
            });
}

void TF_SuprimentosDetalhe::ConversaoUnidade(ComandoGrade c) {
    Conversoes.Abre(CodigoMaterial(*this), Material().FieldByName("CODIGO_UNIDADE_MEDIDA").AsString());
    NaGrade(*this, c,
            {Q_Conversao_Unidade, "CODIGO_MATERIAL", Conversoes.Q_Conversao_Unidade, "UNIDADE_MEDIDA_CONVERSAO"}, [&] {
                Dialogo<TF_SuprimentosDetalheConversaoUnidade, TConversoesUnidade> d(*this, Conversoes);
                Entrada(*d, Conversoes.Q_Conversao_Unidade, c);
            });
}

void TF_SuprimentosDetalhe::Fornecedor(ComandoGrade c) {
    Fornecimentos.Abre(CodigoMaterial(*this));
    NaGrade(*this, c,
            {Q_Fornecimento, "codigo_material", Fornecimentos.Q_Fornecimento, "SEQUENCIAL_MATERIAL_FORNECEDOR"}, [&] {
                if (c == ComandoGrade::Exclui) {
                    Fornecimentos.ExcluiFornecimento();
                    return;
                }
                Dialogo<TF_SuprimentosDetalheFornecimento, TFornecimentos> d(*this, Fornecimentos);
                Entrada(*d, Fornecimentos.Q_Fornecimento, c);
            });
}

void TF_SuprimentosDetalhe::Enderecamento(ComandoGrade c) {
    TDataSet& m = Material();
    Enderecamentos.Abre(CodigoMaterial(*this), m.FieldByName("CODIGO_IDENTIFICACAO").AsFloat(),
                        m.FieldByName("XYZ").AsString(), m.FieldByName("DESCRICAO_IDENTIFICACAO").AsString());
    NaGrade(*this, c, {Q_Enderecamento, "MATERIAL", Enderecamentos.Q_Enderecamento, "CODIGO_ALMOXARIFADO"}, [&] {
        // A row of a company the user may not work for is only looked at.
        if (c != ComandoGrade::Adiciona && !Enderecamentos.PodeAlterar()) return;
        Dialogo<TF_SuprimentosDetalheEnderecamento, TEnderecamentos> d(*this, Enderecamentos);
        if (c == ComandoGrade::Exclui) Enderecamentos.ExcluiEnderecamento(*d);
        else Entrada(*d, Enderecamentos.Q_Enderecamento, c);
    });
}

void TF_SuprimentosDetalhe::Observacao(ComandoGrade c) {
    Observacoes.Abre(CodigoMaterial(*this));
    NaGrade(*this, c,
            {Q_Observacao_Material, "CODIGO_MATERIAL", Observacoes.Q_Observacao_Material, "ID_OBSERVACAO_MATERIAL"},
            [&] {
                Dialogo<TF_SuprimentosDetalheObservacao, TObservacoes> d(*this, Observacoes);
                Entrada(*d, Observacoes.Q_Observacao_Material, c);
            });
}

// ---------------------------------------------------------------- the buttons

void TF_SuprimentosDetalhe::LigaComandos() {
    for (const ComandosDeGrade& g : kComandos) {
        for (int i = 0; i < 3; ++i) {
            const ComandoGrade c = kComandoDoBotao[i];
            const bool adiciona = c == ComandoGrade::Adiciona;
            connect(Botao(NomeBotaoGrade(g.grade, i)), &QToolButton::clicked, this, [this, &g, c, adiciona] {
                Guarded([&] {
                    if (g.gravaAoAdicionar && adiciona) GravaImplicita(g.tagGravacao);
                    if (adiciona || !g.parametroSoAoAdicionar)
                        (this->*g.consulta).ParamByName(g.parametro).SetAsFloat(CodigoMaterial(*this));
                    (this->*g.comando)(c);
                });
            });
        }
        // A double click on a grid changes its row, as its modify button does while it is enabled.
        QToolButton* modifica = Botao(NomeBotaoGrade(g.grade, 1));
        Grade(g.grade)->OnDblClick = [modifica] {
            if (modifica->isEnabled()) modifica->click();
        };
    }
    // The stock of a warehouse without a storage row is where a user looks for it.
    QToolButton* adicionaEndereco = Botao(NomeBotaoGrade("grdEnderecamento", 0));
    Grade("grdEstoque")->OnDblClick = [adicionaEndereco] {
        if (adicionaEndereco->isEnabled()) adicionaEndereco->click();
    };
    // The product command checks the line and group before it saves the material.
    connect(Botao("b_gerar_produto"), &QToolButton::clicked, this, [this] { Guarded([this] { GeraProduto(); }); });
    connect(Botao("b_executa"), &QToolButton::clicked, this, [this] { Guarded([this] { b_executaClick(); }); });

    Controle<qk::ui::TcxDBRadioGroup>("TIPO_MATERIAL")->OnClick = [this] { TipoMaterialLayout(); };
    Controle<qk::ui::TDBCheckBox>("PAPEL_IMUNE")->OnChange = [this] {
        if (isVisible()) RegraPapelImune();
    };
    auto* faturamento = Controle<qk::ui::TDBCheckBox>("HABILITA_FATURAMENTO");
    faturamento->OnChange = [this, faturamento] { Botao("b_gerar_produto")->setEnabled(faturamento->isChecked()); };
    connect(faturamento, &QCheckBox::clicked, this, [this] { Guarded([this] { TrocaFaturamento(); }); });
    DS_Enderecamento.OnDataChange = [this](qk::db::TDataSource&, qk::db::TField*) { AplicaDireitos(); };
}

// Adding a row needs the insert right, changing it the update right and
// removing it the delete right, besides the update right on the material;
// a storage row of a company the user may not work for can be neither
// changed nor removed.
void TF_SuprimentosDetalhe::AplicaDireitos() {
    const bool altera = !NO_Update;
    for (const ComandosDeGrade& g : kComandos) {
        bool linhaPermitida = true;
        if (std::string(g.grade) == "grdEnderecamento" && Q_Enderecamento.Active()) {
            const qk::db::TField* p = Q_Enderecamento.FindField("PERMISSAO");
            linhaPermitida = !Q_Enderecamento.IsEmpty() && p && !p->IsNull() && p->AsFloat() == 1;
        }
        Botao(NomeBotaoGrade(g.grade, 0))->setEnabled(altera && !NO_Insert);
        Botao(NomeBotaoGrade(g.grade, 1))->setEnabled(altera && linhaPermitida);
        Botao(NomeBotaoGrade(g.grade, 2))->setEnabled(altera && !NO_Delete && linhaPermitida);
    }
}

void TF_SuprimentosDetalhe::MostraComandos() {
    Faturamento.Abre(Material());
    RegraFaturamento(true);
    AplicaDireitos();
}

// ---------------------------------------------------------------- billing

// With billing ticked the product's line and ICMS group, their searches and
// the product button can be used; the button says what it will do.
void TF_SuprimentosDetalhe::RegraFaturamento(bool comCaption) {
    const bool sim = Controle<qk::ui::TDBCheckBox>("HABILITA_FATURAMENTO")->isChecked();
    const bool pode = sim && !NO_Update;
    for (const char* nome : {"DS_Produto.CODIGO_LINHA", "DS_Produto.CODIGO_GRUPO_ICMS"}) {
        const ControlesCampo& c = Campo(nome);
        c.edit->setEnabled(pode);
        CorDeEdicao(c.edit, pode);
        c.botao->setEnabled(pode);
    }
    QToolButton* produto = Botao("b_gerar_produto");
    produto->setEnabled(pode);
    if (comCaption) produto->setText(QString::fromUtf8(sim ? Faturamento.CaptionBotao().c_str() : kGerarProduto));
}

// The click of "Habilita para o Faturamento" (the user's, on the billing tab, while the row is edited).
void TF_SuprimentosDetalhe::TrocaFaturamento() {
    if (!isVisible() || Abas()->currentWidget() != Secao("abaFaturamento")) return;
    TDataSet& m = Material();
    if (!m.Editing()) return;
    const bool marcado = Controle<qk::ui::TDBCheckBox>("HABILITA_FATURAMENTO")->isChecked();
    m.FieldByName("HABILITA_FATURAMENTO").SetAsString(marcado ? "1" : "0");
    if (marcado && Faturamento.Q_Produto.Active() && Faturamento.Q_Produto.UpdatesPending()) {
        // Ticked again before the save that would have removed the product: it stays.
        Faturamento.Q_Produto.CancelUpdates();
    } else if (!marcado && Faturamento.TemProduto()) {
        // Asked first; on Yes the delete waits for the save below, which
        // applies it inside its own transaction.
        if (!Faturamento.DesmarcaFaturamento()) {
            RegraFaturamento(true);
            return;
        }
    }
    GravaImplicita(0);
    if (!Faturamento.Q_Produto.UpdatesPending()) Faturamento.Abre(m);
    RegraFaturamento(false);
    if (marcado && !Faturamento.TemProduto()) {
        Botao("b_gerar_produto")->setText(QString::fromUtf8(kGerarProduto));
        Faturamento.NovoProduto();
    }
}

void TF_SuprimentosDetalhe::GeraProduto() {
    TDataSet& m = Material();
    if (!m.Editing()) m.Edit();
    const std::string linha = Campo("DS_Produto.CODIGO_LINHA").edit->Text();
    const std::string grupo = Campo("DS_Produto.CODIGO_GRUPO_ICMS").edit->Text();
    if (qk::Trim(linha).empty() || qk::Trim(grupo).empty()) {
        qk::ui::MessageDlg(kMsgLinhaGrupoIcms, qk::ui::TMsgDlgType::mtWarning, qk::ui::mbOK);
        qk::Abort();
    }
    GravaImplicita(0);
    Faturamento.GravaProduto(linha, grupo);
    RegraFaturamento(true);
}

void TF_SuprimentosDetalhe::LinhaProdutoExit() {
    if (Faturamento.Q_Produto.Active()) Faturamento.LinhaExit(Campo("DS_Produto.CODIGO_LINHA").edit->Text());
}

void TF_SuprimentosDetalhe::GrupoIcmsProdutoExit() {
    if (Faturamento.Q_Produto.Active())
        Faturamento.GrupoIcmsExit(Campo("DS_Produto.CODIGO_GRUPO_ICMS").edit->Text());
}

} // namespace qk::catalogue
