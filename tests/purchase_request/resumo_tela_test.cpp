// "&Imprime Resumo", "&Todas OBS" and the line detail's pending requests of
// the request screen.
#include <QApplication>
#include <QTimer>

#include "purchase_request/observacao_material.h"
#include "purchase_request/solicitacoes_pendentes.h"
#include "purchase_request/solicitacao_compra_direta.h"
#include "purchase_request/u_preview.h"
#include "tests/purchase_request/sessao_compras.h"
#include "tests/support/event_wait.h"

using namespace qk::purchase_request;

namespace {

class ResumoTela : public qk::testing::SessaoCompras {
protected:
    void SetUp() override {
        SessaoCompras::SetUp();
        form_ = app_->CreateForm<TF_Solicitacao_Compra_Direta>(app_.get());
        form_->FormShow();
        form_->FormActivate();
        SetSaidaRelatorio([this](const qk::report::ReportPages& p, bool) { paginas_ = p; });
    }
    void TearDown() override {
        SetSaidaRelatorio({});
        SessaoCompras::TearDown();
    }
    // A line of the list as "&Adiciona" leaves it, for a stored demo request.
    void Linha(double numero, double material, double estoque, double media, double sugestao) {
        LinhaSolicitacao l;
        l.ano = 2026;
        l.numero = numero;
        l.material = material;
        l.estoqueAtual = estoque;
        l.mediaConsumo = media;
        l.sugestaoCompra = sugestao;
        form_->Linhas.push_back(l);
        form_->Grid_Solicitacao->setRowCount(int(form_->Linhas.size()));
    }

    TF_Solicitacao_Compra_Direta* form_ = nullptr;
    qk::report::ReportPages paginas_;
};

// The summary's four figures of each request are its own line's and its own
// material's, whichever line is current.
TEST_F(ResumoTela, CadaSolicitacaoComSeusNumeros) {
    form_->b_executa->click();
    Linha(3, 1004, 100, 300, 2500);    // gloves: minimum 50 in warehouse 2
    Linha(11, 1003, 4, 0, 16);         // bearing: minimum 4 in warehouse 2
    form_->B_ImprimeResumo->setEnabled(true);
    form_->B_ImprimeResumo->click();
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"É necessário selecionar as solicitações !"}));
    EXPECT_EQ(paginas_.Count(), 0);

    form_->Grid_Solicitacao->setCurrentCell(1, 0);   // the bearing's line is the current one
    form_->Grid_Solicitacao->selectAll();
    form_->B_ImprimeResumo->click();
    ASSERT_EQ(paginas_.Count(), 1);
    QStringList figuras;
    for (const qk::report::PageItem* i : paginas_[0].FindAll("L_MediaConsumo")) figuras << i->text;   // média
    QStringList minimos, estoques, sugestoes;
    for (const qk::report::PageItem* i : paginas_[0].FindAll("L_EstoqueMinimo")) minimos << i->text;
    for (const qk::report::PageItem* i : paginas_[0].FindAll("L_EstoqueAtual")) estoques << i->text;
    for (const qk::report::PageItem* i : paginas_[0].FindAll("L_Sugestao")) sugestoes << i->text;
    // Sections in year and number order: 2026/3, then 2026/11.
    EXPECT_EQ(figuras, (QStringList{"300,00", "0,00"}));
    EXPECT_EQ(minimos, (QStringList{"50,00", "4,00"}));
    EXPECT_EQ(estoques, (QStringList{"100,00", "4,00"}));
    EXPECT_EQ(sugestoes, (QStringList{"2.500,00", "16,00"}));
    EXPECT_TRUE(form_->b_adiciona->isEnabled());
    EXPECT_TRUE(form_->b_remove->isEnabled());
}

TEST_F(ResumoTela, TodasObservacoesEImpressaoPelaVisualizacao) {
    form_->b_executa->click();
    int linha = -1;
    for (int r = 0; r < form_->Grid_Materiais->rowCount(); ++r)
        if (form_->Grid_Materiais->item(r, 0)->text() == "1001") linha = r;
    ASSERT_GE(linha, 0);
    form_->Grid_Materiais->setCurrentCell(linha, 0);
    int observacoes = -1, paginas = -1;
    QString status;
    // The observation window, then its preview, each closed once shown. The
    // watchers end with the test, so none fires in a later one.
    QObject doTeste;
    QTimer guarda;
    guarda.setSingleShot(true);
    qk::testing::WhenShown<TF_Solicitacao_Compra_Direta_Observacao>([&](TF_Solicitacao_Compra_Direta_Observacao* obs) {
        observacoes = obs->DBGrid1->rowCount();
        qk::testing::WhenShown<TF_Preview>([&](TF_Preview* p) {
            paginas = p->ppViewer1->PageCount();
            status = p->L_Status->text();
            p->B_Sair->click();
        }, &doTeste);
        obs->B_Imprimir->click();
        obs->B_Sair->click();
    }, &doTeste);
    QObject::connect(&guarda, &QTimer::timeout, [] {
        while (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    guarda.start(qk::testing::kHangGuardMs);
    form_->b_todasObs->click();
    EXPECT_EQ(observacoes, 2);
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(status.toStdString(), "Página 1 de 1");
}

// The button beside "Solicitações Pendentes" lists them for the line's
// material, company, warehouse (0: the filter's), date and number.
TEST_F(ResumoTela, DetalheListaAsSolicitacoesPendentes) {
    form_->b_executa->click();
    for (int r = 0; r < form_->Grid_Materiais->rowCount(); ++r)
        if (form_->Grid_Materiais->item(r, 0)->text() == "1004") form_->Grid_Materiais->setCurrentCell(r, 0);
    bool visivel = false;
    std::vector<std::string> linhas;
    std::string total;
    QObject doTeste;
    QTimer guarda;
    guarda.setSingleShot(true);
    qk::testing::WhenShown(form_->F_Detalhe_Solicitacao_Direta, [&] {
        auto* d = form_->F_Detalhe_Solicitacao_Direta;
        if (!d->isVisible()) return;
        visivel = d->B_SolicitacoesPendentes->isVisible();
        qk::testing::WhenShown<TF_SolicitacoesPendentes>([&](TF_SolicitacoesPendentes* p) {
            for (int r = 0; r < p->cxGrid1->rowCount(); ++r) {
                std::string l;
                for (int c = 0; c < 5; ++c) l += (c ? " " : "") + p->cxGrid1->item(r, c)->text().toStdString();
                linhas.push_back(l);
            }
            total = p->L_Total->text().toStdString();
            p->B_Sair->click();
        }, &doTeste);
        d->B_SolicitacoesPendentes->click();
        resposta_ = qk::ui::mrNo;
        d->B_Sair->click();
    }, &doTeste);
    QObject::connect(&guarda, &QTimer::timeout, [] {
        while (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    guarda.start(qk::testing::kHangGuardMs);
    form_->b_adiciona->click();
    EXPECT_TRUE(visivel);
    // Without write-off: the gloves' open request 2026/3 of 200.
    EXPECT_EQ(linhas, (std::vector<std::string>{"1 07/11/2026 2026 3 200,00"}));
    EXPECT_EQ(total, " 200,00");
}

} // namespace
