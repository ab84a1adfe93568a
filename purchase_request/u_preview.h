#pragma once
// TF_Preview, the request library's report preview: a viewer over the whole
// window, the page edit with its navigation keys, the four page buttons, the
// zoom list and a status line. The pages are produced the first time the page
// edit takes the focus in a showing (the zoom list hands it the focus at once).
//
//   TF_Preview p(app, this);
//   p.Execute([&] { return relatorio.Prepara(); });   // modal
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <functional>

#include "framework/form_bases.h"
#include "framework/num_edit.h"
#include "framework/relatorio_padrao.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/ui/forms.h"

namespace qk::purchase_request {

class TF_Preview : public qk::ui::TForm, public qk::framework::TToolBarStrip {
    Q_OBJECT
public:
    explicit TF_Preview(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_Preview() override;

    using Preparador = std::function<qk::report::ReportPages()>;

    // Gives the report to the viewer and shows the preview modally.
    int Execute(Preparador prepara);
    int Execute(qk::report::Report& report);
    // The same without the modal loop (the caller shows the form).
    void Carrega(Preparador prepara);

    qk::report::ReportViewer* ppViewer1;
    QLabel* L_Status;
    QToolButton *B_Sair, *B_Imprime;
    QToolButton *B_Primeira, *B_Anterior, *B_Proxima, *B_Ultima;
    qk::framework::TNumEdit* NumEdit1;
    QComboBox* AdrockComboBox1;
    QMenu* PopupMenu1;
    QAction *Imprime1, *IrParaPagina1, *Zoom1, *Sair1;

    // The zoom list, in its order.
    static QStringList Zooms();

    void FormShow();
    void AdrockComboBox1Change();
    void NumEdit1Enter();
    void NumEdit1Exit();
    // The page edit's navigation keys; true when the key was taken.
    bool NumEdit1KeyDown(int key, Qt::KeyboardModifiers mods);
    void B_ImprimeClick();

    bool Executed() const { return executed_; }

    // Where "&Imprime" sends the pages (default: the print dialog, then the
    // chosen printer); tests put their own.
    static void SetImpressora(std::function<void(const qk::report::ReportPages&, QWidget*)> impressora);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void IrParaPaginaDigitada();
    void AtualizaPagina(int pagina, int total);

    Preparador prepara_;
    bool executed_ = false;
};

// Prints pages through the print dialog (nothing when the user cancels), or
// through the printer set with TF_Preview::SetImpressora.
void ImprimePaginas(const qk::report::ReportPages& paginas, QWidget* parent);

// Where the request reports go: the report preview (visualiza) or the
// printer. Tests put their own destination (an empty one brings the default back).
using SaidaRelatorio = std::function<void(const qk::report::ReportPages& paginas, bool visualiza)>;
void SetSaidaRelatorio(SaidaRelatorio saida);
void EnviaRelatorio(qk::framework::TRelatorioPadrao& relatorio, bool visualiza, QWidget* parent);

} // namespace qk::purchase_request
