// The four slip forms as their descriptions give them: bands, totals, the controls the filling
// sets, and the reader's refusals.
#include <gtest/gtest.h>

#include "apoio.h"
#include "platform/core/errors.h"

namespace qk::bank_slip::layouts::testing {
namespace {

using qk::report::ReportBand;

// One row of expected numbers for a form. Each group of four runs in band order: delivery stub,
// payer's receipt, registration slip, compensation slip. The test copies the groups into arrays
// and compares them by index, so this order must match the order of the bands in the form.
struct CasoTotais {
    Formulario f;
    const char* nome;
    int entrega, recibo, ficha, compensacao;          // controls per band, rules included
    // Tops are cumulative, so they depend on the heights of the bands above: 19 + 187 = 206, 206 +
    // 367 = 573 and 573 + 339 = 912 for the standard form. A receipt of 388 instead of 367 moves
    // the two slips to 594 and 933.
    double topoEntrega, topoRecibo, topoFicha, topoCompensacao;
    double hEntrega, hRecibo, hFicha, hCompensacao;
};

// Counted by hand from the layouts: the standard form's tables, and for the others the standard
// form less the controls they lack plus their own.
const CasoTotais kTotais[] = {
    {Formulario::Boleto, "TBoleto", 71, 106, 99, 101, 19, 206, 573, 912, 187, 367, 339, 378},
    {Formulario::BoletoSemRegistro, "TBoletoSemRegistro", 58, 93, 82, 84, 19, 206, 594, 933, 187, 388, 339, 378},
    {Formulario::Boleto104, "TBoleto104", 57, 87, 79, 81, 19, 206, 596, 935, 187, 390, 339, 380},
    {Formulario::Boleto021, "TBoleto021", 56, 89, 82, 85, 19, 206, 573, 912, 187, 367, 339, 378},
};

// Builds each form without a title and compares its bands with the hand-counted row. Adding or
// removing one control in a description changes a total, so the row has to change with it.
TEST(FormularioBoleto, BandasETotaisDeCadaFormulario)
{
    for (const CasoTotais& c : kTotais) {
        SCOPED_TRACE(c.nome);
        FormularioBoleto f = CriarFormulario(c.f);
        EXPECT_EQ(f.nome.toStdString(), c.nome);
        const char* bandas[] = {"QRBandComprovanteEntrega", "QRSubDetail1", "QRFichaRegistro", "bandDetalhe"};
        const int totais[] = {c.entrega, c.recibo, c.ficha, c.compensacao};
        const double topos[] = {c.topoEntrega, c.topoRecibo, c.topoFicha, c.topoCompensacao};
        const double alturas[] = {c.hEntrega, c.hRecibo, c.hFicha, c.hCompensacao};
        // A hard stop, because the loop below indexes four bands and would read past the end of a
        // shorter list.
        ASSERT_EQ(f.relatorio->Bands().size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const ReportBand& b = *f.relatorio->Bands()[size_t(i)];
            EXPECT_EQ(b.Name().toStdString(), bandas[i]);
            EXPECT_EQ(int(b.Controls().size()), totais[i]) << bandas[i];
            EXPECT_DOUBLE_EQ(b.Height(), alturas[i]);
            // The designed top is kept by band name beside the report, and at() throws for a name
            // that is not there, which also fails the test.
            EXPECT_DOUBLE_EQ(f.topoProjetado.at(b.Name()), topos[i]);
        }
        EXPECT_EQ(f.relatorio->Bands()[0]->Type(), qk::report::BandType::Title);
        EXPECT_EQ(f.relatorio->Bands()[1]->Type(), qk::report::BandType::SubDetail);
        EXPECT_EQ(f.relatorio->Bands()[2]->Type(), qk::report::BandType::SubDetail);
        EXPECT_EQ(f.relatorio->Bands()[3]->Type(), qk::report::BandType::Summary);
        // The bands follow one another as designed.
        EXPECT_DOUBLE_EQ(c.topoEntrega + c.hEntrega, c.topoRecibo);
        // These sums use the row's own numbers, which the loop has already matched against the
        // form; together they show that the bands neither overlap nor leave a gap.
        EXPECT_DOUBLE_EQ(c.topoRecibo + c.hRecibo, c.topoFicha);
        EXPECT_DOUBLE_EQ(c.topoFicha + c.hFicha, c.topoCompensacao);
    }
}

// The controls that the filling writes, per form (suffix "", "2", "3" by section).
TEST(FormularioBoleto, TemOsControlesQueOPreenchimentoEscreve)
{
    // Base names that occur in three sections: no suffix is the payer's receipt, 2 the
    // registration slip and 3 the compensation slip. txtAceite stands for txtAceite, txtAceite2
    // and txtAceite3, and a form must have all three.
    const char* comuns[] = {"txtCodigoBanco", "txtLocalPagamento", "txtDataVencimento", "txtNomeCedente",
                            "txtAgenciaCodigoCedente", "lblInstrucoes", "txtDataDocumento", "txtNumeroDocumento",
                            "txtEspecieDocumento", "txtAceite", "txtDataProcessamento", "txtNossoNumero", "txtUsoBanco",
                            "txtEspecieMoeda", "txtQuantidadeMoeda", "txtValorMoeda", "txtValorDocumento", "txtInstrucoes",
                            "txtCarteira", "txtValorDescontoAbatimento", "txtValorCobrado", "txtValorMoraMultaB",
                            "txtValorDescontoAbatimentoB", "txtValorMoraMulta", "txtSacadoNome", "txtSacadoCPFCGC",
                            "txtSacadoRuaNumeroComplemento", "txtSacadoCEPBairroCidadeEstado", "txtCodigoBaixa"};
    // Controls of the delivery stub end in Entrega, so they are listed whole and looked up without
    // a numeric suffix.
    const char* entrega[] = {"txtCodigoBancoEntrega", "lblLocalPagamentoEntrega", "txtLocalPagamentoEntrega",
                             "txtDataVencimentoEntrega", "txtNomeCedenteEntrega", "txtAgenciaCodigoCedenteEntrega",
                             "txtNumeroDocumentoEntrega", "txtDataProcessamentoEntrega", "txtNossoNumeroEntrega",
                             "txtEspecieMoedaEntrega", "txtValorDocumentoEntrega", "txtSacadoNomeEntrega"};
    struct Proprios {
        Formulario f;
        std::vector<const char*> nomes;
    };
    // Spelled out in full because numbering and capitals follow no single pattern, as txtCIP,
    // txtCip2 and txtCIP3 show. A name listed for one form is not claimed to be absent from the
    // others.
    const Proprios proprios[] = {
        {Formulario::Boleto, {"txtNomeBanco", "txtNomeBanco2", "txtNomeBanco3", "txtNomeBancoEntrega", "ImgQRCode", "ImgQRCode2",
                              "ImgQRCode3", "txtCIP", "txtCip2", "txtCIP3", "txtEnderecoCedente", "txtEnderecoCedente2",
                              "txtEnderecoCedente3", "txtLinhaDigitavel", "lblReciboSacado", "lblReciboPagador",
                              "lblOutrasDeducoes", "lblOutrosAcrescimos", "txtLinhaDigitavel3", "imgCodigoBarras3",
                              "txtSacadoAvalistaNome", "txtSacadoAvalistaCPFCGC3", "lblSacadoAvalista3"}},
        {Formulario::BoletoSemRegistro, {"txtParcela", "txtParcela2", "txtParcela3", "txtCedenteRuaNumeroComplementoBairro",
                                         "txtCedenteCEPEstado", "txtLinhaDigitavel3", "imgCodigoBarras3"}},
        {Formulario::Boleto104, {"txtLinhaDigitavel4", "txtLinhaDigitavel3", "QRMemo1", "imgNomeBanco3", "imgCodigoBarras3",
                                 "txtEnderecoCedente", "txtEnderecoCedente3"}},
        {Formulario::Boleto021, {"txtChaveASBACE1", "txtChaveASBACE2", "txtChaveASBACE3", "imgNomeBancoBanestes1",
                                 "imgNomeBancoEntregaBanestes", "txtCIP", "txtCip2", "txtCIP3", "txtLinhaDigitavel"}},
    };
    for (const Proprios& p : proprios) {
        FormularioBoleto f = CriarFormulario(p.f);
        SCOPED_TRACE(f.nome.toStdString());
        for (const char* n : comuns)
            for (const char* suf : {"", "2", "3"}) EXPECT_TRUE(f.Tem(QString::fromLatin1(n) + suf)) << n << suf;
        for (const char* n : entrega) EXPECT_TRUE(f.Tem(QString::fromLatin1(n))) << n;
        for (const char* n : p.nomes) EXPECT_TRUE(f.Tem(QString::fromLatin1(n))) << n;
    }
}

// Spot checks of what a form holds before a title is filled in: place, font, alignment, frame,
// memo lines, picture stretch, enabled flag and caption. This is the state the filling starts
// from.
TEST(FormularioBoleto, ControlesComoODesenhoOsDa)
{
    FormularioBoleto f = CriarFormulario(Formulario::Boleto);
    auto* linha = f.Rotulo("txtLinhaDigitavel3");
    EXPECT_EQ(linha->Geometry(), QRectF(225, 16, 481, 19));
    EXPECT_EQ(linha->Font().pointSize, 12);
    EXPECT_EQ(linha->GetAlignment(), qk::report::Alignment::Center);
    auto* codigo = f.Rotulo("txtCodigoBanco3");
    EXPECT_TRUE(codigo->Font().bold);
    EXPECT_EQ(codigo->Font().pointSize, 18);
    EXPECT_TRUE(codigo->FrameEdges().left && codigo->FrameEdges().right);
    EXPECT_EQ(f.Memo("txtInstrucoes")->Lines().size(), 9);
    EXPECT_TRUE(f.Imagem("imgCodigoBarras3")->Stretch());
    // Coordinates count from the band's own corner: the bar code ends at 316 + 49 = 365, inside
    // the compensation slip's height of 378, although that band starts at 912 on the form.
    EXPECT_EQ(f.Imagem("imgCodigoBarras3")->Geometry(), QRectF(0, 316, 415, 49));
    // A disabled rule never prints.
    EXPECT_FALSE(f.Controle("QRImage30")->Enabled());
    EXPECT_TRUE(f.Controle("QRImage32")->FrameEdges().right);
    EXPECT_EQ(f.Rotulo("lblRecebidoComChequeC")->Caption().toStdString(), "banco pagador.");
    FormularioBoleto sem = CriarFormulario(Formulario::BoletoSemRegistro);
    EXPECT_FALSE(sem.Controle("imgNomeBanco3")->Enabled());
    EXPECT_EQ(sem.Rotulo("QRLabel5")->Caption().toStdString(), "CNR - COBRANÇA NÃO REGISTRADA");
    // The same control name carries another text here than in the standard form above, so captions
    // cannot be carried over from one form to another.
    EXPECT_EQ(sem.Rotulo("lblRecebidoComChequeC")->Caption().toStdString(), "banco sacado.");
    FormularioBoleto c104 = CriarFormulario(Formulario::Boleto104);
    EXPECT_FALSE(c104.Controle("imgNomeBancox3")->Enabled());
    EXPECT_FALSE(c104.Tem("txtCIP"));
    EXPECT_EQ(c104.Memo("QRMemo1")->Lines().size(), 3);
    EXPECT_EQ(c104.Memo("QRMemo1")->Lines()[2].toStdString(), "Ouvidoria: 0800 725 7474    www.caixa.gov.br");
}

// The value captions of the bank 104 form read "Valor", not the draft "xValor".
TEST(FormularioBoleto, Formulario104TrazORotuloValor)
{
    FormularioBoleto f = CriarFormulario(Formulario::Boleto104);
    for (const char* n : {"lblValorMoeda", "lblValorMoeda2", "lblValorMoeda3"})
        EXPECT_EQ(f.Rotulo(QString::fromLatin1(n))->Caption().toStdString(), "Valor") << n;
}

// Feeds the description reader texts with one mistake each. Every case must end in an exception
// whose message names the line and the problem.
TEST(FormularioBoleto, DescricaoComErroParaNaLinha)
{
    struct Caso {
        const char* descricao;
        // A part of the message, not the whole: the check searches for it, so other text may stand
        // around it.
        const char* trecho;
    };
    const Caso casos[] = {
        {"form X\nlabel a 1 2 3 4 8 left \"t\"\n", "linha 2: controle fora de uma banda"},
        {"form X\nband B titulo 0 10\nlabel a 1 2 3 4 8 left \"t\"\nlabel a 1 2 3 4 8 left \"t\"\n", "linha 4: nome repetido"},
        {"form X\nband B titulo 0 10\nlabel a 1 x 3 4 8 left \"t\"\n", "linha 3: número inválido x"},
        {"form X\nband B titulo 0 10\nlabel a 1 2 3 4 8 middle \"t\"\n", "linha 3: alinhamento desconhecido middle"},
        {"form X\nband B titulo 0 10\nrule r 1 2 3 4 bottom\n", "linha 3: borda desconhecida"},
        {"form X\nband B titulo 0 10\nbox a 1 2 3 4\n", "linha 3: tipo de controle desconhecido box"},
        {"form X\nband B titulo 0 10\nlabel a 1 2 3 4 8 left \"t\n", "linha 3: aspas sem fechamento"},
        {"form X\nband B grupo 0 10\n", "linha 2: tipo de banda desconhecido"},
        {"form X\nband B titulo 0 10\nimage i 1 2 0 4\n", "linha 3: largura e altura devem ser positivas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        try {
            MontarFormulario(QString::fromUtf8(c.descricao));
            // Reached only when the reader took the broken text. Without it such a case would pass
            // in silence.
            ADD_FAILURE() << "aceitou";
        } catch (const qk::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.trecho), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace qk::bank_slip::layouts::testing
