// The request screen's reports and observations: "&Relatório", "&Imprime
// Resumo" and "&Todas OBS".
#include <set>

#include "platform/core/errors.h"
#include "platform/ui/dialogs.h"
#include "purchase_request/observacao_material.h"
#include "purchase_request/relatorio_resumo.h"
#include "purchase_request/relatorio_solicitacoes.h"
#include "purchase_request/solicitacao_compra_direta.h"
#include "purchase_request/u_preview.h"

namespace qk::purchase_request {

// Opens the request report list with this form as its parent.
void TF_Solicitacao_Compra_Direta::B_RelatorioClick() { MostraRelatorioSolicitacoes(Application(), this); }

void TF_Solicitacao_Compra_Direta::b_todasObsClick() {
    // Needs an open material query and a current grid row; without a current row currentRow() is
    // -1 and the click does nothing.
    if (!Q_Material || !Q_Material->Active() || Grid_Materiais->currentRow() < 0) return;
    MostraDetalhes();   // positions the material list on the grid's row
    // The code is read after MostraDetalhes has moved the cursor; read earlier, it could belong to
    // another row's material.
    MostraTodasObservacoes(Application(), this, Q_Material->FieldByName("CODIGO_MATERIAL").AsFloat());
}

void TF_Solicitacao_Compra_Direta::B_ImprimeResumoClick() {
    // The set sorts the rows and drops repeats, so rows picked as 5 and then 2 are reported as 2,
    // 5, in grid order.
    std::set<int> marcadas;
    for (const QModelIndex& i : Grid_Solicitacao->selectionModel()->selectedRows()) marcadas.insert(i.row());
    if (marcadas.empty()) {
        qk::ui::MessageDlg("É necessário selecionar as solicitações !", qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        Grid_Solicitacao->setFocus();
        qk::Abort();
    }
    // Its destructor runs on each way out from here on, exceptions included, so the four buttons
    // end up enabled even when the report fails.
    struct Habilita {
        TF_Solicitacao_Compra_Direta* f;
        ~Habilita() {
            for (QWidget* w : std::initializer_list<QWidget*>{f->b_adiciona, f->b_altera, f->B_Cancela, f->b_remove})
                w->setEnabled(true);
        }
    } habilita{this};
    // Each request's figures are its own line's, and its material's minimum.
    std::vector<SolicitacaoResumo> escolhidas;
    for (int r : marcadas) {
        // A grid row without an entry in Linhas is skipped, which keeps the index in range.
        if (r >= int(Linhas.size())) continue;
        const LinhaSolicitacao& l = Linhas[size_t(r)];
        SolicitacaoResumo s{l.ano, l.numero, {l.mediaConsumo, 0, l.estoqueAtual, l.sugestaoCompra}};
        // This search moves the cursor of the form's own Q_Material; estoqueMinimo stays 0 when
        // the query is closed or lacks the material.
        if (Q_Material && Q_Material->Active())
            for (Q_Material->First(); !Q_Material->Eof(); Q_Material->Next())
                if (Q_Material->FieldByName("CODIGO_MATERIAL").AsFloat() == l.material) {
                    s.figuras.estoqueMinimo = Q_Material->FieldByName("ESTOQUE_MINIMO").AsFloat();
                    break;
                }
        escolhidas.push_back(s);
    }
    MostraDetalhes();   // the material list back on the grid's row
    TF_Relatorio_Solicitacao_Compra relatorio;
    relatorio.Abre(escolhidas);
    EnviaRelatorio(relatorio, true, this);
}

} // namespace qk::purchase_request
