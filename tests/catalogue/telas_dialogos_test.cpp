// Each dialog of the material detail form shown over demo data at its own
// size: every control lies wholly inside it. With QK_TELAS_DIR set, the
// pictures are written there (to look at them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <functional>

#include "catalogue/u_suprimentos_detalhe_enderecamento.h"
#include "catalogue/u_suprimentos_detalhe_fornecimento.h"
#include "catalogue/u_suprimentos_detalhe_observacao.h"
#include "catalogue/u_suprimentos_detalhe_unidades.h"
#include "catalogo_fixture.h"
#include "roteiro_dialogo.h"

using namespace qk::catalogue;
using qk::Variant;

namespace qk::catalogue::testing {
namespace {

class TelasDialogosTest : public CatalogoTest {
protected:
    template <class D>
    void Olha(D& d, const char* nome) {
        d.show();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        int vistos = 0;
        for (QWidget* w : d.template findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != &d) continue;
            const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
            EXPECT_TRUE(d.rect().contains(r)) << nome << " " << w->objectName().toStdString();
            ++vistos;
        }
        EXPECT_GT(vistos, 5) << nome;
        if (const char* dir = std::getenv("QK_TELAS_DIR")) d.grab().save(QString(dir) + "/" + nome + ".png");
        resposta_ = qk::ui::mrNo;
        d.Clica([&] { d.B_SairClick(); });
        d.hide();
    }
};

TEST_F(TelasDialogosTest, ControlesDentroDoDialogo) {
    TConversoesUnidade conv;
    conv.Abre(1004, "PC");
    conv.Q_Conversao_Unidade.Locate("UNIDADE_MEDIDA_CONVERSAO", Variant(std::string("CX")));
    auto* dc = app_->CreateForm<Roteiro<TF_SuprimentosDetalheConversaoUnidade>>(app_.get(), conv);
    dc->acao = [&](auto& d) { Olha(d, "conversao_unidade"); };
    dc->AlteraRegistro(conv.Q_Conversao_Unidade);

    TUnidadesEquivalentes eq;
    eq.Abre(1002, "RL");
    auto* de = app_->CreateForm<Roteiro<TF_SuprimentosDetalheUnidadeEquivalente>>(app_.get(), eq);
    de->acao = [&](auto& d) { Olha(d, "unidade_equivalente"); };
    de->AlteraRegistro(eq.Q_Unidade_Equivalente);

    TFornecimentos forn;
    forn.Abre(1001);
    auto* df = app_->CreateForm<Roteiro<TF_SuprimentosDetalheFornecimento>>(app_.get(), forn);
    df->acao = [&](auto& d) { Olha(d, "fornecimento"); };
    df->AlteraRegistro(forn.Q_Fornecimento);

    TEnderecamentos end;
    end.Abre(1001, 1, "X", "EMBALAGEM");
    auto* dn = app_->CreateForm<Roteiro<TF_SuprimentosDetalheEnderecamento>>(app_.get(), end);
    dn->acao = [&](auto& d) { Olha(d, "enderecamento"); };
    dn->AlteraRegistro(end.Q_Enderecamento);

    TObservacoes obs;
    obs.Abre(1001);
    auto* dob = app_->CreateForm<Roteiro<TF_SuprimentosDetalheObservacao>>(app_.get(), obs);
    dob->acao = [&](auto& d) { Olha(d, "observacao"); };
    dob->AlteraRegistro(obs.Q_Observacao_Material);

    for (qk::ui::TForm* f : std::initializer_list<qk::ui::TForm*>{dc, de, df, dn, dob}) app_->FreeForm(f);
}

} // namespace
} // namespace qk::catalogue::testing
