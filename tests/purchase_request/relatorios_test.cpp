// The report filter's checks and variants, the report of requests by
// requester with its group sums and grand total, and the summary of chosen
// requests, each rendered to PDF and read back with pdftotext. The values are
// the requests' quantities times the materials' average costs worked out from
// the demo receipts: bearing 1003 38,50 (385 / 10), boxes 1001 2,366667
// (2130 / 900), gloves 1004 0,62, alcohol 1005 9,80 (company 1).
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>
#include <QTemporaryDir>

#include "platform/report/render.h"
#include "framework/pesquisa_global.h"
#include "purchase_request/relatorio_resumo.h"
#include "purchase_request/relatorio_solicitacoes.h"
#include "purchase_request/u_preview.h"
#include "tests/purchase_request/sessao_compras.h"
#include "tests/support/event_wait.h"

using namespace qk::purchase_request;
using qk::Variant;

namespace {

// Puts a recording function in the place of the report output, so a click on a print button leaves
// its pages, its preview flag and a count in the members. A test then checks the count and reads
// the pages back as text through Pdf.
class Relatorios : public qk::testing::SessaoCompras {
protected:
    void SetUp() override {
        SessaoCompras::SetUp();
        // The function holds this, so it must be taken out before the fixture goes, which TearDown
        // does. The pages are copied into a member because the tests render them after the click
        // has returned.
        SetSaidaRelatorio([this](const qk::report::ReportPages& p, bool visualiza) {
            paginas_ = p;
            visualizou_ = visualiza;
            ++saidas_;
        });
        form_ = std::make_unique<TF_Rel_Solicitacao_Material_Compra>(app_.get());
    }
    // Takes things down in the reverse order of SetUp: the form first, as it was built on app_,
    // then the output function that points to this fixture, and the base last.
    void TearDown() override {
        form_.reset();
        SetSaidaRelatorio({});
        SessaoCompras::TearDown();
    }
    // In Qt, setText does not emit editingFinished. The signal is sent by hand, which runs the
    // exit check of the edit without needing focus or a visible window.
    void Sai(QLineEdit* e, const char* texto) {
        e->setText(texto);
        Q_EMIT e->editingFinished();
    }
    void Periodo(const char* de, const char* ate) {
        form_->DataInicial->setText(de);
        form_->DataFinal->setText(ate);
    }
    // The pages written to a PDF and read back as text.
    QString Pdf(const char* nome) {
        const QString caminho = dir_.filePath(nome);
        qk::report::SavePdf(paginas_, caminho);
        // Keeps a copy for looking at when the variable names a directory. QFile::copy does not
        // overwrite, so of several reports saved under one name the first stays there.
        if (qEnvironmentVariableIsSet("QK_KEEP_REPORT_PDF_DIR"))
            QFile::copy(caminho, qEnvironmentVariable("QK_KEEP_REPORT_PDF_DIR") + "/" + nome);
        return TextoPdf(caminho);
    }
    // The amount printed at the end of the line that starts with `rotulo`
    // after the heading `depois` (the group's "Total" follows its rows).
    static QStringList Totais(const QString& texto, const QString& rotulo) {
        QStringList out;
        // Anchored at both ends of a line and case-sensitive: a line "Total 329,00" gives 329,00,
        // while "TOTAL GERAL 791,00" does not count as a "Total". The label is escaped so that it
        // is matched literally.
        const QRegularExpression re("^\\s*" + QRegularExpression::escape(rotulo) + "\\s+([0-9.,]+)\\s*$",
                                    QRegularExpression::MultilineOption);
        // Collects the amounts in the order of the text, which is why expected totals are listed
        // in the order of the requesters.
        for (auto it = re.globalMatch(texto); it.hasNext();) out << it.next().captured(1);
        return out;
    }

    QTemporaryDir dir_;
    std::unique_ptr<TF_Rel_Solicitacao_Material_Compra> form_;
    qk::report::ReportPages paginas_;
    // True from the preview button, false from the print button. It keeps its last value, so it
    // tells something only after a click that reached the output.
    bool visualizou_ = false;
    // Set to 0 before the click under test; still 0 afterwards means that a check stopped the
    // report.
    int saidas_ = 0;
};

TEST_F(Relatorios, DatasDoPeriodo) {
    struct Caso {
        const char *de, *ate;
        std::vector<std::string> mensagens;
    } casos[] = {
        {"", "31/12/2026", {"Data(s) Inválidas !"}},
        {"01/10/2026", "", {"Data(s) Inválidas !"}},
        {"31/12/2026", "01/10/2026", {"Data Inicial não pode ser maior que Data Final !"}},
        {"04/12/2026", "04/12/2026", {}},   // equal dates are accepted
    };
    for (const Caso& k : casos) {
        Periodo(k.de, k.ate);
        saidas_ = 0;
        form_->B_Visualiza->click();
        // One form serves all the rows and each row expects only its own message, so Mensagens()
        // must not hand out those of an earlier row again.
        EXPECT_EQ(Mensagens(), k.mensagens) << k.de << " a " << k.ate;
        // A refused period must not reach the output at all, and an accepted one must reach it
        // once.
        EXPECT_EQ(saidas_, k.mensagens.empty() ? 1 : 0) << k.de << " a " << k.ate;
    }
}

TEST_F(Relatorios, CodigosRecusados) {
    struct Caso {
        // A pointer to member, so the table can name a label before a form is involved; the loop
        // resolves it on form_.
        QLabel* TF_Rel_Solicitacao_Material_Compra::*rotulo;
        const char* texto;
        std::string mensagem, nome;
    } casos[] = {
        {&TF_Rel_Solicitacao_Material_Compra::L_Solicitante, "77", "Solicitante Inválido !", ""},
        {&TF_Rel_Solicitacao_Material_Compra::L_Solicitante, "", "", "<TODOS>"},
        {&TF_Rel_Solicitacao_Material_Compra::L_Solicitante, "2", "", "MARIA SOUZA"},
        {&TF_Rel_Solicitacao_Material_Compra::L_Material, "5", "Material Inválido !", ""},
        {&TF_Rel_Solicitacao_Material_Compra::L_Material, "1003", "", "ROLAMENTO 6205 ZZ"},
        {&TF_Rel_Solicitacao_Material_Compra::L_Familia, "100", "Família Inválida !", ""},
        {&TF_Rel_Solicitacao_Material_Compra::L_Familia, "0", "", "<TODAS>"},
        {&TF_Rel_Solicitacao_Material_Compra::L_Familia, "10", "", "EMBALAGENS"},
        {&TF_Rel_Solicitacao_Material_Compra::L_Grupo, "100", "Grupo Inválido !", ""},
        {&TF_Rel_Solicitacao_Material_Compra::L_Grupo, "0", "", "<TODOS>"},
        {&TF_Rel_Solicitacao_Material_Compra::L_Almoxarifado, "99", "Almoxarifado Inválido !", ""},
        {&TF_Rel_Solicitacao_Material_Compra::L_Almoxarifado, "2", "", "ALMOXARIFADO MANUTENCAO"},
        {&TF_Rel_Solicitacao_Material_Compra::L_Empresa, "9", "Empresa Inválida !", ""},
        {&TF_Rel_Solicitacao_Material_Compra::L_Empresa, "", "", "<TODOS>"},
    };
    for (const Caso& k : casos) {
        QLabel* rotulo = (*form_).*k.rotulo;
        // Finds the edit whose check fills the label. A label without a branch of its own falls
        // through to Edit3, the company, so a new one has to be added to this chain.
        QLineEdit* edit = rotulo == form_->L_Solicitante ? form_->Edit1
                          : rotulo == form_->L_Material  ? form_->Edit2
                          : rotulo == form_->L_Familia   ? form_->Edit5
                          : rotulo == form_->L_Grupo     ? form_->Edit6
                          : rotulo == form_->L_Almoxarifado ? form_->Edit4
                                                            : form_->Edit3;
        // Emptied so that a name found afterwards was written by this row's check and not by an
        // earlier one.
        rotulo->clear();
        Sai(edit, k.texto);
        std::vector<std::string> esperado;
        if (!k.mensagem.empty()) esperado.push_back(k.mensagem);
        EXPECT_EQ(Mensagens(), esperado) << k.texto;
        // For refused codes the label is not compared, so the empty nome in those rows is only a
        // filler.
        if (k.mensagem.empty()) {
            EXPECT_EQ(rotulo->text().toStdString(), k.nome) << k.texto;
        }
    }
    // A family opens the group; family 0 closes it again.
    Sai(form_->Edit5, "20");
    EXPECT_TRUE(form_->Edit6->isEnabled());
    // A group number counts only within its family: 2 is EPI in family 20, but the plastic films
    // in family 10.
    Sai(form_->Edit6, "2");
    EXPECT_EQ(form_->L_Grupo->text().toStdString(), "EPI");
    if (qEnvironmentVariableIsSet("QK_KEEP_SCREEN_DIR")) {
        form_->show();
        form_->grab().save(qEnvironmentVariable("QK_KEEP_SCREEN_DIR") + "/filtro.png");
    }
    Sai(form_->Edit5, "0");
    EXPECT_FALSE(form_->Edit6->isEnabled());
    EXPECT_FALSE(form_->B_Grupo->isEnabled());
}

TEST_F(Relatorios, UmaVariantePorEscolha) {
    EXPECT_TRUE(form_->RB_ProcessoCompra->isChecked());
    EXPECT_TRUE(form_->RB_Atendidos->isChecked());
    EXPECT_FALSE(form_->RG_Baixadas->isEnabled());
    EXPECT_EQ(form_->Variante(), VarianteRelatorio::Atendidas);
    form_->RB_NaoAtendidos->setChecked(true);
    EXPECT_EQ(form_->Variante(), VarianteRelatorio::NaoAtendidas);
    // Changing the main choice has to move the inner one along: the group left behind is disabled
    // with both its buttons cleared, and the other one starts at RB_Baixadas. A button left
    // checked there would keep a choice that no longer applies.
    form_->RB_Situacao->setChecked(true);
    EXPECT_EQ(form_->Variante(), VarianteRelatorio::Virtual);
    EXPECT_FALSE(form_->RG_Atendidos->isEnabled());
    EXPECT_FALSE(form_->RB_Atendidos->isChecked());
    EXPECT_FALSE(form_->RB_NaoAtendidos->isChecked());
    EXPECT_TRUE(form_->RG_Baixadas->isEnabled());
    EXPECT_TRUE(form_->RB_Baixadas->isChecked());
    Periodo("01/10/2026", "31/12/2026");
    form_->AbreSolicitacoes();
    // The first line of the SQL tells which text was loaded: that of the Virtual variant starts
    // with this SQL comment.
    EXPECT_EQ(form_->Q_Solicitacao->SQL().Strings(0), "--virtual");
    // Going back starts at RB_Atendidos again, although RB_NaoAtendidos was the last one chosen in
    // that group.
    form_->RB_ProcessoCompra->setChecked(true);
    EXPECT_TRUE(form_->RB_Atendidos->isChecked());
    EXPECT_FALSE(form_->RB_Baixadas->isChecked());
    EXPECT_FALSE(form_->RG_Baixadas->isEnabled());
    form_->AbreSolicitacoes();
    EXPECT_NE(form_->Q_Solicitacao->SQL().Strings(0), "--virtual");
}

TEST_F(Relatorios, SomasPorSolicitanteETotalGeral) {
    struct Caso {
        const char* nome;
        // The situation rows check RB_Situacao first and the inner button second. In the other
        // order the switch would put the inner choice back to RB_Baixadas, and the row for
        // RB_NaoBaixadas would print the wrong requests.
        std::function<void(TF_Rel_Solicitacao_Material_Compra&)> escolhe;
        QStringList solicitantes;   // in the order printed
        QStringList totais;         // each group's "Total"
        QString geral;
    } casos[] = {
        // In a purchase process: 2026/2 alcohol 10 x 9,80 = 98,00 and 2026/15 bearing
        // 6 x 38,50 = 231,00 (JOAO: 329,00); 2026/14 bearing 12 x 38,50 = 462,00 (MARIA).
        {"atendidos", [](auto& f) { f.RB_Atendidos->setChecked(true); },
         {"JOAO DA SILVA", "MARIA SOUZA"}, {"329,00", "462,00"}, "791,00"},
        // In none: JOAO 2026/1 boxes 100 x 2,366667 = 236,6667, 2026/3 gloves 200 x
        // 0,62 = 124,00, bearing 2026/11 5, 2026/12 8, 2026/18 9 (22 x 38,50 =
        // 847,00): 1.207,6667; MARIA bearing 2026/13 3, 2026/16 50, 2026/17 70 (123 x
        // 38,50): 4.735,50. The request without a requester (2026/20) and the
        // branch's (2026/19, a company the demo user may not see) are left out.
        {"não atendidos", [](auto& f) { f.RB_NaoAtendidos->setChecked(true); },
         {"JOAO DA SILVA", "MARIA SOUZA"}, {"1.207,67", "4.735,50"}, "5.943,17"},
        // Written off: 2026/12 JOAO 8 x 38,50 = 308,00; 2026/13 MARIA 3 x 38,50 = 115,50.
        {"baixadas", [](auto& f) { f.RB_Situacao->setChecked(true); f.RB_Baixadas->setChecked(true); },
         {"JOAO DA SILVA", "MARIA SOUZA"}, {"308,00", "115,50"}, "423,50"},
        // Not written off, in a purchase process or not, requester 0 included: JOAO
        // 1.207,6667 - 308,00 + 98,00 + 231,00 = 1.228,6667; MARIA 4.735,50 - 115,50
        // + 462,00 = 5.082,00; 2026/20 2 x 38,50 = 77,00.
        {"não baixadas", [](auto& f) { f.RB_Situacao->setChecked(true); f.RB_NaoBaixadas->setChecked(true); },
         {"JOAO DA SILVA", "MARIA SOUZA", "SOLICITANTE NAO INFORMADO"}, {"1.228,67", "5.082,00", "77,00"},
         "6.387,67"},
    };
    for (const Caso& k : casos) {
        // A new form for each row, so that no radio button of the row before has a say in the
        // variant.
        form_ = std::make_unique<TF_Rel_Solicitacao_Material_Compra>(app_.get());
        Periodo("01/10/2026", "31/12/2026");
        k.escolhe(*form_);
        saidas_ = 0;
        form_->B_Visualiza->click();
        // Ends the test here, because paginas_ would otherwise still hold the report of the row
        // before.
        ASSERT_EQ(saidas_, 1) << k.nome;
        EXPECT_TRUE(visualizou_);
        ASSERT_EQ(paginas_.Count(), 1) << k.nome;
        const QString texto = Pdf("solicitacoes.pdf");
        int depois = 0;
        for (const QString& s : k.solicitantes) {
            const int i = texto.indexOf(QRegularExpression("Solicitante:\\s+" + s));
            // One comparison covers presence and order: a name that is not found gives -1 and
            // fails, and one that is found must lie behind the name before it.
            EXPECT_GT(i, depois) << k.nome << " " << s.toStdString() << "\n" << texto.toStdString();
            depois = i;
        }
        // Amounts are summed unrounded and rounded for printing. The 100 boxes give 236,6667, and
        // with 124,00 and 847,00 the group prints 1.207,67; an average price rounded to 2,37
        // beforehand would make it 1.208,00.
        EXPECT_EQ(Totais(texto, "Total"), k.totais) << k.nome << "\n" << texto.toStdString();
        // A list with a single entry, so the grand total has to be printed exactly once.
        EXPECT_EQ(Totais(texto, "TOTAL GERAL"), QStringList{k.geral}) << k.nome;
        EXPECT_TRUE(texto.contains("Solicitações de Compra")) << k.nome;
    }
    // "&Imprime" sends the same report to the printer.
    form_->B_Imprime->click();
    EXPECT_FALSE(visualizou_);
}

// A period of one day lists that day's requests, whatever their time of day
// (the demo's were made at 09:36).
TEST_F(Relatorios, OUltimoDiaDoPeriodoContaInteiro) {
    struct Caso {
        const char *de, *ate;
        QStringList totais;   // each requester's "Total"
    } casos[] = {
        // 2026/11, 24/11/2026, JOAO, bearing 5 x 38,50 = 192,50.
        {"24/11/2026", "24/11/2026", {"192,50"}},
        // 2026/13, 02/12/2026, MARIA, bearing 3 x 38,50 = 115,50.
        {"02/12/2026", "02/12/2026", {"115,50"}},
        // Both, and 2026/12 of 29/11/2026, JOAO, 8 x 38,50: 192,50 + 308,00 = 500,50.
        {"24/11/2026", "02/12/2026", {"500,50", "115,50"}},
    };
    for (const Caso& k : casos) {
        form_ = std::make_unique<TF_Rel_Solicitacao_Material_Compra>(app_.get());
        // The request of 02/12/2026 lies on the last day of the period in two of the rows. An end
        // date taken as midnight would lose it, and its 115,50 with it, since it was made at
        // 09:36.
        Periodo(k.de, k.ate);
        form_->RB_NaoAtendidos->setChecked(true);
        saidas_ = 0;
        form_->B_Visualiza->click();
        ASSERT_EQ(saidas_, 1) << k.de << " a " << k.ate;
        ASSERT_EQ(paginas_.Count(), 1) << k.de << " a " << k.ate;
        const QString texto = Pdf("um_dia.pdf");
        EXPECT_EQ(Totais(texto, "Total"), k.totais) << k.de << " a " << k.ate << "\n" << texto.toStdString();
    }
}

TEST_F(Relatorios, PaginaEmPaisagemVistaComoImagem) {
    Periodo("01/10/2026", "31/12/2026");
    form_->B_Visualiza->click();
    ASSERT_EQ(paginas_.Count(), 1);
    const QString caminho = dir_.filePath("paisagem.pdf");
    qk::report::SavePdf(paginas_, caminho);
    // A4 lying on its side measures 842 by 595 points; an upright page would have the two numbers
    // swapped.
    EXPECT_TRUE(Executa("pdfinfo", {caminho}).contains(QRegularExpression("Page size:\\s+842 x 595 pts")));
    // With -singlefile the page number is left out of the name, so the result is the pagina.png
    // read next. At 50 dots per inch the page is about 585 by 413 pixels, enough to compare width
    // with height.
    Executa("pdftoppm", {"-r", "50", "-png", "-singlefile", caminho, dir_.filePath("pagina")});
    QImage img(dir_.filePath("pagina.png"));
    // Also catches a failed conversion, as a file that is not there loads as a null image.
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(img.width(), img.height());
    if (qEnvironmentVariableIsSet("QK_KEEP_REPORT_PNG")) img.save(qEnvironmentVariable("QK_KEEP_REPORT_PNG"));
}

// Each section of the summary shows the figures of its own request's line.
TEST_F(Relatorios, ResumoComOsNumerosDeCadaSolicitacao) {
    TF_Relatorio_Solicitacao_Compra resumo;
    // An entry is year, number and the four figures in the order they are printed: average
    // consumption, minimum stock, quantity in stock, suggestion. The demo has a 2026/12, so a
    // match on the number alone would bring a third record for 2025/12.
    resumo.Abre({{2026, 11, {40.5, 10, 12, 68}}, {2026, 13, {7.25, 20, 3, 0}}, {2025, 12, {1, 1, 1, 1}}});
    // 2025/12 does not exist: the year and number go together.
    ASSERT_EQ(resumo.Q_Relatorio->RecordCount(), 2);
    // A second choice replaces the first.
    resumo.Abre({{2026, 13, {}}});
    EXPECT_EQ(resumo.Q_Relatorio->RecordCount(), 1);
    resumo.Abre({{2026, 11, {40.5, 10, 12, 68}}, {2026, 13, {7.25, 20, 3, 0}}, {2025, 12, {1, 1, 1, 1}}});
    // A fixed print time keeps the rendered page independent of the clock.
    resumo.QuickRep.SetPrintDateTime(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    // Prepara returns the pages instead of sending them to the output function, so they are stored
    // by hand where Pdf looks for them.
    paginas_ = resumo.Prepara();
    const QString texto = Pdf("resumo.pdf");
    // The four labels must follow one another with only white space around the numbers, so one
    // match holds the figures of one section. For 2026/11 the values 40.5, 10, 12 and 68 come back
    // as "40,50 10,00 12,00 68,00".
    const QRegularExpression figuras("Média de Consumo:\\s+([0-9.,]+)\\s+Est. Mínimo:\\s+([0-9.,]+)\\s+"
                                     "Qtd Estoque:\\s+([0-9.,]+)\\s+Sugestão:\\s+([0-9.,]+)");
    QStringList achadas;
    for (auto it = figuras.globalMatch(texto); it.hasNext();) {
        auto m = it.next();
        achadas << m.captured(1) + " " + m.captured(2) + " " + m.captured(3) + " " + m.captured(4);
    }
    // Comparing the whole list in order catches figures swapped between the two sections, which a
    // search for the single numbers would let through.
    EXPECT_EQ(achadas, (QStringList{"40,50 10,00 12,00 68,00", "7,25 20,00 3,00 0,00"})) << texto.toStdString();
    for (const char* esperado : {"Solicitação de Compras", "(01) TALVO ALIMENTOS LTDA", "ROLAMENTO 6205 ZZ", "MARIA SOUZA", "Consumo nos últimos 3 meses",
                                 "REPOSICAO DOS ROLAMENTOS DA SERRA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("2026\\s*/\\s*11"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("2026\\s*/\\s*13"))) << texto.toStdString();
}

} // namespace

namespace {

// The print buttons leave the focused edit first: its failing check stops
// the print; a press while a print runs does nothing.
TEST_F(Relatorios, BotoesGuardadosPelaSaidaDoCampo) {
    // Focus takes effect only in a shown window, and this test is about the edit that has it.
    form_->show();
    Periodo("01/10/2026", "31/12/2026");
    form_->Edit1->setFocus();
    // Setting the text runs no exit check, so 77 is still unchecked when the button is pressed and
    // the message must come from that press.
    form_->Edit1->setText("77");
    saidas_ = 0;
    form_->B_Visualiza->click();
    // Exactly one message: the check must not run once for leaving the edit and again for the
    // button.
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"Solicitante Inválido !"}));
    EXPECT_EQ(saidas_, 0);
    form_->Edit1->setText("1");
    int dentro = 0;
    // Replaces the recording function of SetUp, so saidas_ no longer counts from here on. It
    // refers to the local dentro, which is fine because no report runs between the end of the test
    // and TearDown, where the function is removed.
    SetSaidaRelatorio([&](const qk::report::ReportPages&, bool) {
        ++dentro;
        // If this press were let through, the output would be called again from inside itself and
        // dentro would go beyond 1.
        form_->B_Visualiza->click();   // again, while the first still runs
    });
    form_->B_Visualiza->click();
    EXPECT_EQ(dentro, 1);
    // Nothing but the button press could have run the check of code 1, so the name shows that it
    // took place before printing.
    EXPECT_EQ(form_->L_Solicitante->text().toStdString(), "JOAO DA SILVA");
}

} // namespace

namespace {

// The lookups put the chosen code into the edit and run its check.
TEST_F(Relatorios, PesquisasPoemOCodigoEConferem) {
    auto* pesquisa2 = app_->CreateForm<qk::framework::TF_PesquisaGlobal2>(app_.get());
    auto* pesquisa = app_->CreateForm<qk::framework::TF_PesquisaGlobal>(app_.get());
    // The filter form is not handed the lookup windows; it reaches them through these globals, so
    // both are set before Pesquisa is called.
    qk::framework::F_PesquisaGlobal2 = pesquisa2;
    qk::framework::F_PesquisaGlobal = pesquisa;
    std::string nome, codigo;
    // The answer has to be registered before Pesquisa opens the window, as it is given when the
    // window is shown.
    qk::testing::WhenShown(pesquisa2, [pesquisa2] {
        pesquisa2->Query.First();   // by name: EMBALAGENS
        pesquisa2->B_OK->click();
    });
    form_->Pesquisa(form_->Edit5);
    // Name and code are noted from the chosen row itself, so the test does not depend on which
    // requester comes first. Field 0 is the name and field 1 the code.
    qk::testing::WhenShown(pesquisa, [&, pesquisa] {
        pesquisa->Query.First();
        nome = pesquisa->Query.Fields(0).AsString();
        codigo = pesquisa->Query.Fields(1).AsString();
        pesquisa->B_OK->click();
    });
    form_->Pesquisa(form_->Edit1);
    // Cleared ahead of the ASSERT below, which may leave the test early and would then keep
    // pointers to this test's windows in the globals.
    qk::framework::F_PesquisaGlobal2 = nullptr;
    qk::framework::F_PesquisaGlobal = nullptr;
    EXPECT_EQ(form_->Edit5->text().toStdString(), "10");
    EXPECT_EQ(form_->L_Familia->text().toStdString(), "EMBALAGENS");
    // The group edit opens with the family's exit check, so this shows that the lookup ran the
    // check and did not merely write the 10.
    EXPECT_TRUE(form_->Edit6->isEnabled());
    // With an empty code the comparison with Edit1 would hold even if nothing had been chosen.
    ASSERT_FALSE(codigo.empty());
    EXPECT_EQ(form_->Edit1->text().toStdString(), codigo);
    EXPECT_EQ(form_->L_Solicitante->text().toStdString(), nome);
    EXPECT_TRUE(Mensagens().empty());
}

} // namespace
