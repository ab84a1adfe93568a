// The demo host's own screens, driven as a user does, offscreen, through the real libraries: the
// start page and the menus, the incoming-invoice screen that calls the eighteen print entry
// points of Quirmak_2 with itself as the invoice form, and the slip screen.
//
// With QK_CAPTURAS set to a folder, each screen is also saved there as a PNG (QWidget::grab), to
// be looked at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "host/biblioteca_host.h"
#include "host/escolha_impressao_nota.h"
#include "host/main_window.h"
#include "host/tela_boletos.h"
#include "host/tela_notas_entrada.h"
#include "platform/dotmatrix/outputs.h"
#include "platform/dotmatrix/preview.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/dialogs.h"
#include "tests/libs/libs_test_support.h"

namespace qk::host {
namespace {

using libs::testing::BancoDemo;
namespace fs = std::filesystem;

// Saves what the widget shows when QK_CAPTURAS names a folder: under X (xvfb-run with
// QT_QPA_PLATFORM=xcb) the screen's pixels where the window is, as a screenshot has them;
// elsewhere what the widget paints.
void Capture(QWidget* w, const char* nome) {
    const char* pasta = std::getenv("QK_CAPTURAS");
    if (!pasta || !*pasta) return;
    QDir().mkpath(pasta);
    QApplication::processEvents();
    QPixmap imagem;
    if (QGuiApplication::platformName() == "xcb") {
        QWidget* janela = w->window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela));
        QApplication::processEvents();
        const QRect r = janela->frameGeometry();
        imagem = janela->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    } else {
        imagem = w->grab();
    }
    imagem.save(QDir(pasta).filePath(QString(nome) + ".png"));
}

// Runs `acao`; every modal window that opens meanwhile goes once to `responde`, which closes it.
// A window answered is marked on itself: a form may open the same dialog twice in a row, and the
// second one can sit at the first one's address.
void ComModais(const std::function<void()>& acao, const std::function<void(QWidget*)>& responde) {
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w->property("qk_respondido").toBool()) return;
        w->setProperty("qk_respondido", true);
        responde(w);
    });
    timer.start();
    acao();
    timer.stop();
}

std::string Ler(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TextoPdf(const fs::path& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

class TelasDoHost : public BancoDemo {
protected:
    void SetUp() override {
        BancoDemo::SetUp();
        qk::ui::SetMessageBoxAnswerer([this](const qk::ui::MessageBoxRequest& r) {
            caixas_.push_back(r);
            return int(r.buttons & qk::ui::mbYes ? qk::ui::mrYes : qk::ui::mrOk);
        });
        janela_ = std::make_unique<MainWindow>(OpenHostConnection(path_, options_), path_, options_);
    }
    void TearDown() override {
        janela_.reset();
        qk::ui::SetMessageBoxAnswerer({});
        qk::ui::ClearShownMessages();
        BancoDemo::TearDown();
    }
    // A value of the invoice in the database, as text.
    std::string NaBase(double sequencial, const std::string& coluna) {
        auto c = conn_->Query("select " + coluna + " from talvo_mat.nota_entrada where sequencial_nota_entrada = :s",
                              {{"s", Variant(sequencial)}});
        return c->Next() ? c->Value(0).AsString() : "?";
    }
    TelaNotasEntrada* Notas() {
        TelaNotasEntrada* t = janela_->AbreNotasEntrada();
        EXPECT_NE(t, nullptr);
        return t;
    }
    // The print dialog answered with this entry point and destination; the printer set-up
    // dialog confirmed as it stands; the library's message boxes answered with their default
    // button (their texts kept); the preview handed to `preview`, then closed.
    void ImprimePeloDialogo(TelaNotasEntrada* t, const std::string& exportacao, DestinoNota destino,
                            const std::string& pdf,
                            const std::function<void(dotmatrix::PrintPreview&)>& preview = {}) {
        ComModais([&] { t->B_Imprimir->click(); },
                  [&](QWidget* w) {
                      if (auto* e = dynamic_cast<EscolhaImpressaoNota*>(w)) {
                          ++dialogos_;
                          if (!e->Escolhe(exportacao)) ADD_FAILURE() << "sem a entrada " << exportacao;
                          e->DefineDestino(destino, pdf);
                          Capture(e, "escolha_impressao_nota");
                          e->accept();
                      } else if (auto* v = dynamic_cast<dotmatrix::PrintPreview*>(w)) {
                          ++previews_;
                          if (preview) preview(*v);
                          v->reject();
                      } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                          mensagensBiblioteca_.push_back(box->text().toStdString());
                          if (QPushButton* b = box->defaultButton()) b->click();
                          else box->accept();
                      } else if (auto* d = qobject_cast<QDialog*>(w)) {
                          if (w->windowTitle().toStdString() == "Configuração da impressora") ++setups_;
                          d->accept();
                      }
                  });
    }

    std::unique_ptr<MainWindow> janela_;
    std::vector<qk::ui::MessageBoxRequest> caixas_;
    std::vector<std::string> mensagensBiblioteca_;
    int dialogos_ = 0, previews_ = 0, setups_ = 0;
};

// ------------------------------------------------------------------ the main window

TEST_F(TelasDoHost, PaginaInicialDizOQueEAbreCadaArea) {
    janela_->show();
    auto* texto = janela_->findChild<QLabel*>("L_Apresentacao");
    ASSERT_NE(texto, nullptr);
    for (const char* s : {"Quirmak_2", "Quirmak", "conexão com o banco de dados", "formulário de notas"})
        EXPECT_NE(texto->text().toStdString().find(s), std::string::npos) << s;
    auto* banco = janela_->findChild<QLabel*>("L_Banco");
    ASSERT_NE(banco, nullptr);
    EXPECT_EQ(banco->text().toStdString(), "Banco de dados: " + janela_->Connection().Describe());
    // One button per screen, each doing what its menu item does.
    for (const char* item : {"Suprimentos", "Solicitação de Compra Direta", "Notas de Entrada", "Boletos e Remessa",
                             "Unidades de Medida (formulários base)"}) {
        SCOPED_TRACE(item);
        EXPECT_NE(janela_->Atalho(item), nullptr);
        EXPECT_NE(janela_->Acao(item), nullptr);
    }
    Capture(janela_.get(), "janela_principal");
    janela_->Atalho("Notas de Entrada")->click();
    ASSERT_NE(janela_->NotasEntrada(), nullptr);
    EXPECT_TRUE(janela_->NotasEntrada()->isVisible());
    janela_->Acao("Boletos e Remessa")->trigger();
    ASSERT_NE(janela_->Boletos(), nullptr);
    EXPECT_TRUE(janela_->Boletos()->isVisible());
    // The same screen again, not a second one.
    TelaNotasEntrada* primeira = janela_->NotasEntrada();
    janela_->Acao("Notas de Entrada")->trigger();
    EXPECT_EQ(janela_->NotasEntrada(), primeira);
    EXPECT_TRUE(caixas_.empty());
}

TEST_F(TelasDoHost, AtalhosDasTelasDasBibliotecas) {
    std::vector<libs::testing::Modal> vistos =
        libs::testing::RespondeModais([&] { janela_->Atalho("Solicitação de Compra Direta")->click(); });
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].titulo, "Solicitação de Compra por Consumo e Período");
    vistos = libs::testing::RespondeModais([&] { janela_->Atalho("Suprimentos")->click(); });
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].titulo, "Cadastro de Suprimentos");
}

// The host's list of print entry points is the library's: every one is exported by Quirmak_2.
TEST_F(TelasDoHost, AsDezoitoEntradasDeImpressaoEstaoNaBiblioteca) {
    ASSERT_EQ(EntradasImpressao().size(), 18u);
    Biblioteca& b = janela_->CarregaBiblioteca(kBibliotecaSuprimentos);
    for (const EntradaImpressao& e : EntradasImpressao()) EXPECT_NE(b.Simbolo(e.exportacao), nullptr) << e.exportacao;
}

// ------------------------------------------------------------------ the invoice screen

// The demo invoices 1001 to 1010 in the list; 1001 and 1003 as the demo data has them:
// 1001 number 4521 of supplier 1 (EMBALAGENS DO SUL LTDA), company 1, issued on day 46329 =
// 03/11/2026 (46023 is 01/01/2026; 306 days on: 31+28+31+30+31+30+31+31+30+31 = 304 is the end
// of October, so day 307 of the year is 3 November), total 3716.74; 1003 number 77 of supplier 10
// (JOAO DA SILVA), total 1.00, client 2, carrier 2, rural property 1.
TEST_F(TelasDoHost, ListaAsNotasDeEntradaDaBase) {
    TelaNotasEntrada* t = Notas();
    ui::TDBGrid* g = t->DBG_Notas;
    ASSERT_EQ(g->RowCount(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g->CellText(i, 0), std::to_string(1001 + i));
    std::vector<std::string> titulos;
    for (int c = 0; c < g->ShownColumnCount(); ++c) titulos.push_back(g->TitleText(c));
    EXPECT_EQ(titulos, (std::vector<std::string>{"Sequencial", "Número", "Empresa", "Fornecedor", "Emissão", "Total",
                                                 "Impressa"}));
    auto linha = [&](int r) {
        std::vector<std::string> v;
        for (int c = 0; c < g->ShownColumnCount(); ++c) v.push_back(g->CellText(r, c));
        return v;
    };
    EXPECT_EQ(linha(0), (std::vector<std::string>{"1001", "4521", "1 - TALVO ALIMENTOS", "EMBALAGENS DO SUL LTDA",
                                                  "03/11/2026", "3.716,74", "Não"}));
    EXPECT_EQ(linha(2), (std::vector<std::string>{"1003", "77", "1 - TALVO ALIMENTOS", "JOAO DA SILVA", "03/11/2026",
                                                  "1,00", "Não"}));
    // The form's fields follow the selected invoice.
    g->SelectRow(2);
    EXPECT_EQ(t->SequencialAtual(), 1003);
    EXPECT_EQ(t->LCB_Cliente->DisplayText(), "JOÃO DA SILVA (2)");
    EXPECT_EQ(t->LCB_Transportadora->DisplayText(), "PROPRIO (2)");
    EXPECT_EQ(t->LCB_Propriedade->DisplayText(), "SITIO BOA VISTA (1)");
    EXPECT_EQ(t->IdPropriedadeRural(), 1);
    g->SelectRow(1);   // 1002: no carrier, no property
    EXPECT_EQ(t->LCB_Transportadora->DisplayText(), "(nenhuma)");
    EXPECT_EQ(t->LCB_Propriedade->DisplayText(), "(nenhuma)");
    EXPECT_EQ(t->IdPropriedadeRural(), 0);
    EXPECT_FALSE(t->B_Grava->isEnabled());
    t->resize(900, 600);
    g->SelectRow(2);
    Capture(t, "tela_notas_entrada");
}

// Changes stay in the form until saved; a save writes the three columns of that invoice and
// nothing else; a cancel brings the database's values back.
TEST_F(TelasDoHost, ClienteTransportadoraEPropriedadeAlteraveisEGravados) {
    TelaNotasEntrada* t = Notas();
    ASSERT_TRUE(t->Posiciona(1002));
    ASSERT_TRUE(t->LCB_Cliente->SelectKey(Variant(1.0)));
    ASSERT_TRUE(t->LCB_Transportadora->SelectKey(Variant(1.0)));
    ASSERT_TRUE(t->LCB_Propriedade->SelectKey(Variant(1.0)));
    EXPECT_TRUE(t->B_Grava->isEnabled());
    EXPECT_EQ(NaBase(1002, "codigo_cliente"), "2");
    // Read again (as after a print): the changes stay, on the same invoice.
    t->B_Atualiza->click();
    EXPECT_EQ(t->SequencialAtual(), 1002);
    EXPECT_EQ(t->LCB_Cliente->DisplayText(), "AGROPECUARIA GUARANI S.A. (1)");
    EXPECT_TRUE(t->AlteracoesPendentes());
    t->B_Grava->click();
    EXPECT_FALSE(t->AlteracoesPendentes());
    EXPECT_EQ(NaBase(1002, "codigo_cliente"), "1");
    EXPECT_EQ(NaBase(1002, "sequencial_transportadora"), "1");
    EXPECT_EQ(NaBase(1002, "id_propriedade_rural"), "1");
    EXPECT_EQ(NaBase(1001, "codigo_cliente"), "1");   // untouched
    EXPECT_EQ(NaBase(1003, "codigo_cliente"), "2");
    // None again, then cancelled.
    ASSERT_TRUE(t->LCB_Propriedade->SelectKey(Variant()));
    EXPECT_TRUE(t->B_Cancela->isEnabled());
    t->B_Cancela->click();
    EXPECT_EQ(t->LCB_Propriedade->DisplayText(), "SITIO BOA VISTA (1)");
    EXPECT_EQ(NaBase(1002, "id_propriedade_rural"), "1");
    EXPECT_TRUE(caixas_.empty()) << caixas_.front().text;
}

// Closing the screen with changes not saved asks; "Sim" saves them.
TEST_F(TelasDoHost, FecharComAlteracoesPerguntaEGrava) {
    TelaNotasEntrada* t = Notas();
    ASSERT_TRUE(t->Posiciona(1004));
    ASSERT_TRUE(t->LCB_Cliente->SelectKey(Variant(3.0)));
    t->B_Fecha->click();
    ASSERT_EQ(caixas_.size(), 1u);
    EXPECT_EQ(caixas_[0].text, "As alterações das notas de entrada não foram gravadas. Gravar antes de fechar?");
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(NaBase(1004, "codigo_cliente"), "3");
}

// The Prenvola form prints the client of the invoice form as it stands, not saved: the screen
// is the print's invoice form. Its preview opens over the screen (set-up dialog first, as the
// form asks), its PDF has the client's name, the invoice is marked, and the change is still
// there to save.
TEST_F(TelasDoHost, PrenvolaImprimeOClienteAlteradoNaTela) {
    TelaNotasEntrada* t = Notas();
    ASSERT_TRUE(t->Posiciona(1003));
    ASSERT_TRUE(t->LCB_Cliente->SelectKey(Variant(1.0)));   // AGROPECUARIA GUARANI S.A. instead of JOÃO DA SILVA
    const fs::path pdf = dir_ / "prenvola.pdf";
    std::string texto;
    QWidget* dono = nullptr;
    ImprimePeloDialogo(t, "ex_imprime_nota_entrada_prenvola", DestinoNota::DoFormulario, "",
                       [&](dotmatrix::PrintPreview& v) {
                           texto = dotmatrix::CaptureText(v.Contents());
                           dono = v.parentWidget();
                           Capture(&v, "visualizacao_prenvola");
                           EXPECT_TRUE(v.SavePdf(QString::fromStdString(pdf.string())));
                       });
    EXPECT_EQ(dialogos_, 1);
    EXPECT_EQ(setups_, 1);
    ASSERT_EQ(previews_, 1);
    EXPECT_EQ(dono, t);
    EXPECT_NE(texto.find("AGROPECUARIA GUARANI"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("JOÃO DA SILVA"), std::string::npos) << texto;
    EXPECT_NE(TextoPdf(pdf).find("AGROPECUARIA GUARANI"), std::string::npos);
    EXPECT_EQ(NaBase(1003, "uso_interno"), "I");
    EXPECT_EQ(NaBase(1003, "codigo_cliente"), "2");   // the form's change is the form's
    EXPECT_TRUE(t->AlteracoesPendentes());
    EXPECT_EQ(t->LCB_Cliente->DisplayText(), "AGROPECUARIA GUARANI S.A. (1)");
    EXPECT_EQ(t->DBG_Notas->CellText(2, 6), "Sim");   // the list read again
    EXPECT_TRUE(mensagensBiblioteca_.empty()) << mensagensBiblioteca_.front();
    EXPECT_TRUE(caixas_.empty()) << caixas_.front().text;
}

// The Dastrino form to a PDF, with a carrier chosen for an invoice without one: the client and
// the carrier of the form.
TEST_F(TelasDoHost, DastrinoEmPdfComClienteETransportadoraDaTela) {
    TelaNotasEntrada* t = Notas();
    ASSERT_TRUE(t->Posiciona(1008));
    ASSERT_TRUE(t->LCB_Cliente->SelectKey(Variant(2.0)));
    const fs::path pdf = dir_ / "dastrino.pdf";
    ImprimePeloDialogo(t, "ex_imprime_nota_entrada_dastrino", DestinoNota::Pdf, pdf.string());
    EXPECT_EQ(previews_, 0);
    ASSERT_TRUE(fs::exists(pdf)) << t->Situacao().toStdString();
    EXPECT_NE(t->Situacao().toStdString().find("Nota 1008 (formulário Dastrino)"), std::string::npos)
        << t->Situacao().toStdString();
    const std::string texto = TextoPdf(pdf);
    EXPECT_NE(texto.find("JOÃO DA SILVA"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("AGROPECUARIA GUARANI"), std::string::npos);
    EXPECT_EQ(NaBase(1008, "uso_interno"), "I");
}

// The Vaspurel form numbers an unprinted invoice and clears the invoice form's cache as applied;
// the changes the user has not saved stay pending all the same (the screen reads the list again
// and puts them back), and the form printed the rural property chosen on the screen. Company 1's
// highest note number in the demo data is 1234: the invoice gets 1235.
TEST_F(TelasDoHost, VaspurelNumeraSemPerderAsAlteracoesNaoGravadas) {
    TelaNotasEntrada* t = Notas();
    ASSERT_TRUE(t->Posiciona(1002));
    ASSERT_TRUE(t->LCB_Cliente->SelectKey(Variant(1.0)));
    ASSERT_TRUE(t->LCB_Propriedade->SelectKey(Variant(1.0)));
    const fs::path pdf = dir_ / "vaspurel.pdf";
    ImprimePeloDialogo(t, "ex_imprime_nota_entrada_vaspurel", DestinoNota::Pdf, pdf.string());
    ASSERT_TRUE(fs::exists(pdf)) << t->Situacao().toStdString();
    EXPECT_EQ(NaBase(1002, "nota_entrada"), "1235");
    EXPECT_EQ(NaBase(1002, "uso_interno"), "I");
    EXPECT_EQ(NaBase(1002, "id_propriedade_rural"), "1");   // the numbering's update block
    EXPECT_NE(TextoPdf(pdf).find("LINHA SAO ROQUE"), std::string::npos);   // the property's address
    EXPECT_EQ(NaBase(1002, "codigo_cliente"), "2");
    EXPECT_EQ(t->SequencialAtual(), 1002);
    EXPECT_EQ(t->DBG_Notas->CellText(1, 1), "1235");
    EXPECT_EQ(t->LCB_Cliente->DisplayText(), "AGROPECUARIA GUARANI S.A. (1)");
    ASSERT_TRUE(t->AlteracoesPendentes());
    t->B_Grava->click();
    EXPECT_EQ(NaBase(1002, "codigo_cliente"), "1");
    EXPECT_EQ(NaBase(1002, "nota_entrada"), "1235");
    EXPECT_TRUE(caixas_.empty()) << caixas_.front().text;
}

// print-invoice stands in for the same invoice form: --cliente changes the form's client as the
// screen does, and the database keeps its own.
TEST_F(TelasDoHost, PrintInvoiceComOClienteDoFormulario) {
    const fs::path captura = dir_ / "prenvola.txt";
    std::ostringstream out, err;
    ASSERT_EQ(RunCommand({"print-invoice", path_, "ex_imprime_nota_entrada_prenvola", "1003", "--cliente", "1",
                          "--capture", captura.string()},
                         out, err),
              kExitOk)
        << err.str();
    const std::string texto = Ler(captura);
    EXPECT_NE(texto.find("AGROPECUARIA GUARANI"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("JOÃO DA SILVA"), std::string::npos);
    EXPECT_EQ(NaBase(1003, "codigo_cliente"), "2");
    // An invoice the database does not have prints nothing, a client given or not, and the form
    // adds none.
    std::ostringstream out2, err2;
    EXPECT_EQ(RunCommand({"print-invoice", path_, "ex_imprime_nota_entrada_prenvola", "999", "--cliente", "1",
                          "--capture", (dir_ / "nada.txt").string()},
                         out2, err2),
              kExitError);
    EXPECT_EQ(err2.str(), "Erro: Nada foi impresso.\n");
    EXPECT_EQ(NaBase(999, "codigo_cliente"), "?");
}

// Every one of the eighteen forms is chosen in the print dialog and prints invoice 1003 to a
// PDF, the screen standing as the invoice form of those that read it.
TEST_F(TelasDoHost, CadaUmaDasDezoitoEntradasImprimeEmPdf) {
    TelaNotasEntrada* t = Notas();
    ASSERT_TRUE(t->Posiciona(1003));
    for (const EntradaImpressao& e : EntradasImpressao()) {
        SCOPED_TRACE(e.exportacao);
        const fs::path pdf = dir_ / (std::string(e.exportacao) + ".pdf");
        ImprimePeloDialogo(t, e.exportacao, DestinoNota::Pdf, pdf.string());
        const std::string situacao = t->Situacao().toStdString();
        EXPECT_NE(situacao.find("Nota 1003 (formulário " + std::string(e.formulario) + "):"), std::string::npos)
            << situacao;
        ASSERT_TRUE(fs::exists(pdf)) << situacao;
        EXPECT_EQ(Ler(pdf).substr(0, 5), "%PDF-");
        EXPECT_EQ(t->SequencialAtual(), 1003);
    }
    EXPECT_EQ(dialogos_, 18);
    EXPECT_EQ(previews_, 0);
    EXPECT_EQ(NaBase(1003, "uso_interno"), "I");
    EXPECT_TRUE(caixas_.empty()) << caixas_.front().text;
}

// To the preview on the screen: the pages as the printer makes them, over the invoice screen.
TEST_F(TelasDoHost, VisualizacaoNaTelaDeUmFormularioSemPreview) {
    TelaNotasEntrada* t = Notas();
    ASSERT_TRUE(t->Posiciona(1001));
    std::string texto;
    ImprimePeloDialogo(t, "ex_ImpressaoNotaEntradaFenduvia", DestinoNota::Visualizacao, "",
                       [&](dotmatrix::PrintPreview& v) { texto = dotmatrix::CaptureText(v.Contents()); });
    EXPECT_EQ(previews_, 1);
    // The same report as print-invoice's.
    EXPECT_EQ(texto, Ler(fs::path(QK_SOURCE_DIR) / "tests/invoice_print/golden/ImpressaoNotaEntradaFenduvia_1001.txt"));
    EXPECT_EQ(NaBase(1001, "uso_interno"), "I");
}

// An error of the library reaches the user in an error box; the screen stays usable.
TEST_F(TelasDoHost, ErroDaImpressaoNumaCaixaDeErro) {
    setenv("QUIRMAK_LIBRARY_DIR", (dir_ / "sem_bibliotecas").c_str(), 1);
    TelaNotasEntrada* t = Notas();
    ASSERT_TRUE(t->Posiciona(1001));
    ImprimePeloDialogo(t, "ex_ImpressaoNotaEntradaFenduvia", DestinoNota::Pdf, (dir_ / "x.pdf").string());
    unsetenv("QUIRMAK_LIBRARY_DIR");
    ASSERT_EQ(caixas_.size(), 1u);
    EXPECT_EQ(caixas_[0].type, qk::ui::TMsgDlgType::mtError);
    EXPECT_NE(caixas_[0].text.find("Não foi possível carregar a biblioteca"), std::string::npos) << caixas_[0].text;
    EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
    EXPECT_EQ(NaBase(1001, "uso_interno"), "");
}

// A PDF that cannot be written is said before the form runs: the invoice is neither marked nor
// numbered (Vaspurel numbers an unprinted one), on the screen as in print-invoice.
TEST_F(TelasDoHost, PdfQueNaoPodeSerGravadoNaoMarcaNemNumeraANota) {
    const std::string semPasta = (dir_ / "nao" / "existe" / "nota.pdf").string();
    const std::string esperado = "Não foi possível criar o arquivo PDF \"" + semPasta + "\": a pasta não existe.";
    TelaNotasEntrada* t = Notas();
    ASSERT_TRUE(t->Posiciona(1001));
    ImprimePeloDialogo(t, "ex_ImpressaoNotaEntradaFenduvia", DestinoNota::Visualizacao, "");
    ASSERT_TRUE(t->Posiciona(1002));
    ImprimePeloDialogo(t, "ex_imprime_nota_entrada_vaspurel", DestinoNota::Pdf, semPasta);
    // The earlier print's outcome is not left on the screen.
    EXPECT_EQ(t->Situacao().toStdString(), "Nota 1002 (formulário Vaspurel): a impressão não terminou.");
    ASSERT_EQ(caixas_.size(), 1u);
    EXPECT_EQ(caixas_[0].type, qk::ui::TMsgDlgType::mtError);
    EXPECT_EQ(caixas_[0].text, esperado);
    EXPECT_EQ(NaBase(1002, "uso_interno"), "");
    EXPECT_EQ(NaBase(1002, "nota_entrada"), "88");
    EXPECT_EQ(t->DBG_Notas->CellText(1, 6), "Não");

    std::ostringstream out, err;
    EXPECT_EQ(RunCommand({"print-invoice", path_, "ex_ImpressaoNotaEntradaFenduvia", "1008", "--pdf", semPasta}, out,
                         err),
              kExitError);
    EXPECT_EQ(err.str(), "Erro: " + esperado + "\n");
    EXPECT_EQ(NaBase(1008, "uso_interno"), "");
}

// ------------------------------------------------------------------ the slip screen

// The example file's two titles, their typeable lines worked out by hand:
//
// Title 1, bank 341, portfolio 109, own number 12345678, agency 1234, account 12345, due
// 20/12/2026 (26 days before 15/01/2027, whose factor is 1692: factor 1666), R$ 1.234,56.
//   own-number digit: modulo 10 of "1234" "12345" "109" "12345678", weights 2,1,... from the
//   right: 7+7+3+5+8+3+4+1+9+0+2+5+8+3+4+1+8+3+4+1 = 86 -> 10 - 6 = 4;
//   agency/account digit: modulo 10 of "123412345": 1+4+6+2+2+4+6+2+2 = 29 -> 1;
//   free field 109 12345678 4 1234 12345 1 000;
//   general digit: modulo 11 (weights 2..9) of "3419" "1666" "0000123456" + free field:
//   453 + 98 + 116 + 107 = 774, 774 mod 11 = 4 -> 11 - 4 = 7;
//   fields "341910912" (+3), "3456784123" (+3), "4123451000" (+0).
// Title 2, bank 104, own number 1005 (z17 00000000000001005), beneficiary 12345 digit 7, same
// due date, R$ 105,05.
//   free field "0123457" + "000" "0" "000" "0" "000001005" + digit: modulo 11 base 9 of the 24
//   characters: 10+5+21+20+20+18+14+8 = 116, 116 mod 11 = 6 -> 5;
//   general digit of "1049" "1666" "0000010505" + free field: 154 + 47 + 116 + 93 = 410,
//   410 mod 11 = 3 -> 8;
//   fields "104901234" (+5), "5700000000" (+0), "0000010055" (+2).
const char* const kLinha341 = "34191.09123 34567.841233 41234.510000 7 16660000123456";
const char* const kLinha104 = "10490.12345 57000.000000 00000.100552 8 16660000010505";

TEST_F(TelasDoHost, BoletosDoArquivoDeExemplo) {
    TelaBoletos* t = janela_->AbreBoletos();
    EXPECT_FALSE(t->B_Pdf->isEnabled());
    t->B_Exemplo->click();
    ASSERT_EQ(t->T_Titulos->rowCount(), 2) << t->Situacao().toStdString();
    auto linha = [&](int r) {
        std::vector<std::string> v;
        for (int c = 0; c < t->T_Titulos->columnCount(); ++c) v.push_back(t->T_Titulos->item(r, c)->text().toStdString());
        return v;
    };
    EXPECT_EQ(linha(0), (std::vector<std::string>{"341", "12345678", "NF10", "20/12/2026", "1.234,56", "José da Silva",
                                                  kLinha341}));
    EXPECT_EQ(linha(1),
              (std::vector<std::string>{"104", "1005", "NF5", "20/12/2026", "105,05", "Maria Souza", kLinha104}));
    EXPECT_EQ(t->Selecionados().size(), 2u);
    EXPECT_TRUE(t->B_Pdf->isEnabled());
    Capture(t, "tela_boletos");

    // The slips to a PDF: one page per slip, the typeable lines in its text.
    const fs::path pdf = dir_ / "boletos.pdf";
    t->EscolheArquivo = [&](const QString&, const QString&, const QString&, bool abrir) {
        EXPECT_FALSE(abrir);
        return QString::fromStdString(pdf.string());
    };
    t->B_Pdf->click();
    ASSERT_TRUE(fs::exists(pdf)) << t->Situacao().toStdString();
    const std::string texto = TextoPdf(pdf);
    EXPECT_NE(texto.find(kLinha341), std::string::npos) << texto;
    EXPECT_NE(texto.find(kLinha104), std::string::npos) << texto;
    EXPECT_NE(t->Situacao().toStdString().find("2 boleto(s), 2 página(s)"), std::string::npos);

    // Preview and print go through the engine's output, one slip per title selected.
    std::vector<int> vistos, impressos;
    t->Destino.visualizar = [&](const report::ReportPages& p) { vistos.push_back(p.Count()); };
    t->Destino.imprimir = [&](const report::ReportPages& p, const QString&) { impressos.push_back(p.Count()); };
    t->B_Visualiza->click();
    EXPECT_EQ(vistos, (std::vector<int>{1, 1}));
    t->EscolheImpressora = [] { return QStringLiteral("Laser"); };
    t->T_Titulos->selectRow(1);
    t->B_Imprime->click();
    EXPECT_EQ(impressos, (std::vector<int>{1}));
    EXPECT_TRUE(caixas_.empty()) << caixas_.front().text;
}

// Printing asks for the printer once for all the titles selected, then sends each slip to it (the
// per-title path of quirmak-slip --imprimir IMPRESSORA); giving up prints nothing.
TEST_F(TelasDoHost, ImprimirPerguntaAImpressoraUmaVezParaOLote) {
    TelaBoletos* t = janela_->AbreBoletos();
    t->AbreArquivo(ArquivoExemploTitulos());
    ASSERT_EQ(t->Selecionados().size(), 2u);
    int perguntas = 0;
    QString resposta = QStringLiteral("Laser-Financeiro");
    t->EscolheImpressora = [&] {
        ++perguntas;
        return resposta;
    };
    std::vector<std::pair<int, QString>> impressos;
    t->Destino.imprimir = [&](const report::ReportPages& p, const QString& impressora) {
        impressos.emplace_back(p.Count(), impressora);
    };
    t->B_Imprime->click();
    EXPECT_TRUE(caixas_.empty()) << caixas_.front().text;
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(impressos, (std::vector<std::pair<int, QString>>{{1, "Laser-Financeiro"}, {1, "Laser-Financeiro"}}));
    EXPECT_EQ(t->Situacao().toStdString(), "2 boleto(s) enviado(s) à impressora Laser-Financeiro.");

    // The user gives up: no slip printed, and the screen says so.
    impressos.clear();
    resposta.clear();
    t->B_Imprime->click();
    EXPECT_EQ(perguntas, 2);
    EXPECT_TRUE(impressos.empty());
    EXPECT_EQ(t->Situacao().toStdString(), "Impressão cancelada: nenhum boleto foi impresso.");

    // A printer already chosen for the screen is used without asking.
    t->Destino.impressora = QStringLiteral("Matricial-Caixa");
    t->B_Imprime->click();
    EXPECT_EQ(perguntas, 2);
    EXPECT_EQ(impressos, (std::vector<std::pair<int, QString>>{{1, "Matricial-Caixa"}, {1, "Matricial-Caixa"}}));
}

// The remittance asks for the file number first, before the file is chosen; then one file per
// bank of the titles, numbered and dated as the screen says; the collection report of the same
// titles.
TEST_F(TelasDoHost, RemessaPorBancoERelatorio) {
    TelaBoletos* t = janela_->AbreBoletos();
    t->AbreArquivo(ArquivoExemploTitulos());
    const fs::path remessa = dir_ / "remessa.txt";
    int pedidos = 0;
    t->EscolheArquivo = [&](const QString&, const QString&, const QString&, bool) {
        ++pedidos;
        return QString::fromStdString(remessa.string());
    };
    t->B_Remessa->click();
    ASSERT_EQ(caixas_.size(), 1u);
    EXPECT_EQ(caixas_[0].type, qk::ui::TMsgDlgType::mtError);
    EXPECT_NE(caixas_[0].text.find("Informe o número do arquivo remessa"), std::string::npos);
    EXPECT_EQ(pedidos, 0);   // no file chosen for nothing
    EXPECT_FALSE(fs::exists(dir_ / "remessa-341.txt"));
    caixas_.clear();

    t->SE_NumeroArquivo->setValue(7);
    t->DE_DataArquivo->setDate(QDate(2026, 12, 18));
    t->B_Remessa->click();
    ASSERT_EQ(caixas_.size(), 1u);
    const std::string feito = caixas_[0].text;
    EXPECT_EQ(caixas_[0].type, qk::ui::TMsgDlgType::mtInformation);
    EXPECT_NE(feito.find("remessa-104.txt: remessa do banco 104, 1 título(s), arquivo número 7"), std::string::npos)
        << feito;
    EXPECT_NE(feito.find("remessa-341.txt: remessa do banco 341, 1 título(s), arquivo número 7"), std::string::npos)
        << feito;
    const std::string r341 = Ler(dir_ / "remessa-341.txt"), r104 = Ler(dir_ / "remessa-104.txt");
    EXPECT_EQ(r341.substr(0, 19), "01REMESSA01COBRANCA");
    EXPECT_NE(r341.find("12345678"), std::string::npos);
    EXPECT_NE(r341.find("181226"), std::string::npos);   // the file's date, ddmmyy
    EXPECT_EQ(r104.substr(0, 9), "01REMESSA");
    EXPECT_FALSE(fs::exists(remessa));   // two banks: one file each, none under the plain name

    const fs::path relatorio = dir_ / "relatorio.txt";
    t->EscolheArquivo = [&](const QString&, const QString&, const QString&, bool) {
        return QString::fromStdString(relatorio.string());
    };
    t->B_Relatorio->click();
    const std::string rel = Ler(relatorio);
    for (const char* s : {"Número do arquivo: 7", "Data do arquivo  : 18/12/2026", "NF10", "NF5", "1.234,56", "105,05"})
        EXPECT_NE(rel.find(s), std::string::npos) << s << "\n" << rel;
}

// A titles file the reader refuses: the error in a box, the titles shown before kept.
TEST_F(TelasDoHost, ArquivoDeTitulosRecusado) {
    TelaBoletos* t = janela_->AbreBoletos();
    t->AbreArquivo(ArquivoExemploTitulos());
    const fs::path ruim = dir_ / "ruim.json";
    std::ofstream(ruim) << R"({"titulos": [{"NossoNumro": "1"}]})";
    t->EscolheArquivo = [&](const QString&, const QString&, const QString&, bool abrir) {
        EXPECT_TRUE(abrir);
        return QString::fromStdString(ruim.string());
    };
    t->B_Abre->click();
    ASSERT_EQ(caixas_.size(), 1u);
    EXPECT_NE(caixas_[0].text.find("NossoNumro"), std::string::npos) << caixas_[0].text;
    EXPECT_EQ(t->T_Titulos->rowCount(), 2);
    EXPECT_EQ(t->Arquivo(), ArquivoExemploTitulos());
}

} // namespace
} // namespace qk::host
