// The request library's report preview offscreen: zoom list, page buttons,
// the page edit's keys and the status line, over a three-page report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "purchase_request/u_preview.h"

using namespace qk::purchase_request;
using namespace qk::report;

namespace {

// 140 rows of 16 units: three A4 pages.
struct TresPaginas {
    Report rep;
    MemoryDataSource dados{{"CODIGO"}};
    TresPaginas() {
        for (int i = 1; i <= 140; ++i) dados.AddRow({i});
        rep.SetTitle("Três páginas");
        rep.SetDataSource(&dados);
        rep.AddBand(BandType::Detail, "DetailBand1", 16)->AddDataText("CODIGO", {0, 0, 80, 14}, "CODIGO");
    }
};

class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<qk::ui::TApplication>("Quirmak");
        preview_ = new TF_Preview(app_.get());
        preview_->Carrega([this] {
            ++producoes_;
            return relatorio_.rep.Prepare();
        });
        preview_->resize(900, 700);
        preview_->show();   // the showing produces the pages
        QApplication::processEvents();
    }
    void TearDown() override {
        delete preview_;
        app_.reset();
    }
    void Tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(preview_->NumEdit1, Qt::Key(key), mods);
    }
    int Pagina() const { return preview_->ppViewer1->CurrentPage(); }
    QScrollBar* V() const { return preview_->ppViewer1->verticalScrollBar(); }
    QScrollBar* H() const { return preview_->ppViewer1->horizontalScrollBar(); }
    void Zoom(const char* texto) {
        preview_->AdrockComboBox1->setCurrentIndex(preview_->AdrockComboBox1->findText(QString::fromUtf8(texto)));
        QApplication::processEvents();
    }

    TresPaginas relatorio_;
    int producoes_ = 0;
    std::unique_ptr<qk::ui::TApplication> app_;
    TF_Preview* preview_ = nullptr;
};

TEST_F(Preview, AbreNaLarguraDaPaginaEProduzUmaVez) {
    EXPECT_EQ(preview_->Caption(), "Visualização");
    EXPECT_EQ(preview_->AdrockComboBox1->currentText().toStdString(), "Largura da Página");
    EXPECT_TRUE(preview_->Executed());
    EXPECT_EQ(producoes_, 1);
    EXPECT_EQ(preview_->ppViewer1->PageCount(), 3);
    EXPECT_EQ(preview_->L_Status->text().toStdString(), "Página 1 de 3");
    EXPECT_EQ(preview_->NumEdit1->Value(), 1);
    EXPECT_EQ(preview_->ppViewer1->CurrentZoomMode(), ReportViewer::ZoomMode::PageWidth);
    if (qEnvironmentVariableIsSet("QK_KEEP_SCREEN_DIR"))
        preview_->grab().save(qEnvironmentVariable("QK_KEEP_SCREEN_DIR") + "/preview.png");
    Zoom("50%");
    EXPECT_EQ(producoes_, 1);
}

TEST_F(Preview, ModosDeZoom) {
    struct Caso {
        const char* texto;
        ReportViewer::ZoomMode modo;
        double fator;   // 0: follows the window
    } casos[] = {
        {"Página Inteira", ReportViewer::ZoomMode::WholePage, 0},
        {"Tamanho Normal", ReportViewer::ZoomMode::Percent, 1.0},
        {"10%", ReportViewer::ZoomMode::Percent, 0.10},
        {"25%", ReportViewer::ZoomMode::Percent, 0.25},
        {"50%", ReportViewer::ZoomMode::Percent, 0.50},
        {"75%", ReportViewer::ZoomMode::Percent, 0.75},
        {"100%", ReportViewer::ZoomMode::Percent, 1.0},
        {"150%", ReportViewer::ZoomMode::Percent, 1.5},
        {"Largura da Página", ReportViewer::ZoomMode::PageWidth, 0},
    };
    for (const Caso& k : casos) {
        Zoom(k.texto);
        EXPECT_EQ(preview_->ppViewer1->CurrentZoomMode(), k.modo) << k.texto;
        if (k.fator > 0) EXPECT_DOUBLE_EQ(preview_->ppViewer1->ZoomFactor(), k.fator) << k.texto;
        EXPECT_EQ(QApplication::focusWidget(), preview_->NumEdit1) << k.texto;
    }
    // The whole page fits the viewer in height; the page width fills its width.
    Zoom("Página Inteira");
    EXPECT_EQ(V()->maximum(), 0);
    const double inteira = preview_->ppViewer1->ZoomFactor();
    Zoom("Largura da Página");
    EXPECT_GT(preview_->ppViewer1->ZoomFactor(), inteira);
    EXPECT_GT(V()->maximum(), 0);
    EXPECT_EQ(H()->maximum(), 0);
}

TEST_F(Preview, TresPaginasParamNasPontas) {
    // Buttons.
    preview_->B_Anterior->click();
    EXPECT_EQ(Pagina(), 1);
    preview_->B_Proxima->click();
    preview_->B_Proxima->click();
    EXPECT_EQ(Pagina(), 3);
    preview_->B_Proxima->click();
    EXPECT_EQ(Pagina(), 3);
    EXPECT_EQ(preview_->L_Status->text().toStdString(), "Página 3 de 3");
    EXPECT_EQ(preview_->NumEdit1->Value(), 3);
    preview_->B_Primeira->click();
    EXPECT_EQ(Pagina(), 1);
    preview_->B_Ultima->click();
    EXPECT_EQ(Pagina(), 3);
    // Ctrl+Home and Ctrl+End.
    preview_->NumEdit1->setFocus();
    Tecla(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Pagina(), 1);
    Tecla(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Pagina(), 3);
    // A typed page, out of range, stops at the last.
    preview_->NumEdit1->setText("2");
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Pagina(), 2);
    preview_->NumEdit1->setText("9");
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Pagina(), 3);
    EXPECT_EQ(preview_->NumEdit1->Value(), 3);
}

TEST_F(Preview, TeclasDeRolagem) {
    preview_->NumEdit1->setFocus();
    Tecla(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_GT(V()->maximum(), 10 * V()->singleStep());
    const int passo = V()->singleStep();
    // Down and Up one step; End and Home (without Ctrl) the ends of the page.
    Tecla(Qt::Key_Down);
    EXPECT_EQ(V()->value(), passo);
    Tecla(Qt::Key_Up);
    EXPECT_EQ(V()->value(), 0);
    Tecla(Qt::Key_End);
    EXPECT_EQ(V()->value(), V()->maximum());
    EXPECT_EQ(Pagina(), 1);
    Tecla(Qt::Key_Home);
    EXPECT_EQ(V()->value(), 0);
    // Page Down: ten steps, then at the bottom the next page from its top.
    Tecla(Qt::Key_PageDown);
    EXPECT_EQ(V()->value(), 10 * passo);
    Tecla(Qt::Key_End);
    Tecla(Qt::Key_PageDown);
    EXPECT_EQ(Pagina(), 2);
    EXPECT_EQ(V()->value(), 0);
    // Page Up at the top: the previous page from its bottom; then ten steps up.
    Tecla(Qt::Key_PageUp);
    EXPECT_EQ(Pagina(), 1);
    EXPECT_EQ(V()->value(), V()->maximum());
    Tecla(Qt::Key_PageUp);
    EXPECT_EQ(V()->value(), V()->maximum() - 10 * passo);
    // Page Down at the bottom of the last page keeps it and scrolls to its top.
    Tecla(Qt::Key_End, Qt::ControlModifier);
    Tecla(Qt::Key_End);
    Tecla(Qt::Key_PageDown);
    EXPECT_EQ(Pagina(), 3);
    EXPECT_EQ(V()->value(), 0);
    // Page Up at the top of the first page keeps it and goes to its bottom.
    Tecla(Qt::Key_Home, Qt::ControlModifier);
    Tecla(Qt::Key_PageUp);
    EXPECT_EQ(Pagina(), 1);
    EXPECT_EQ(V()->value(), V()->maximum());
    // Left and Right move the horizontal bar when the page is wider than the view.
    Zoom("150%");
    preview_->NumEdit1->setFocus();
    ASSERT_GT(H()->maximum(), 0);
    H()->setValue(0);
    Tecla(Qt::Key_Right);
    EXPECT_EQ(H()->value(), H()->singleStep());
    Tecla(Qt::Key_Left);
    EXPECT_EQ(H()->value(), 0);
}

TEST_F(Preview, ImprimeEMenus) {
    int impressas = -1;
    TF_Preview::SetImpressora([&](const ReportPages& p, QWidget*) { impressas = p.Count(); });
    preview_->Imprime1->trigger();
    EXPECT_EQ(impressas, 3);
    TF_Preview::SetImpressora({});
    preview_->Zoom1->trigger();
    EXPECT_EQ(QApplication::focusWidget(), preview_->AdrockComboBox1);
    preview_->IrParaPagina1->trigger();
    EXPECT_EQ(QApplication::focusWidget(), preview_->NumEdit1);
    EXPECT_EQ(preview_->Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(preview_->IrParaPagina1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
}

} // namespace
