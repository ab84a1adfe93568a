/*
 * Lists recorded accounting inconsistencies in a grid and prints them on the default printer. The
 * constructor builds the screen and opens the query, and FormCreate reads the company and period
 * texts. Printing passes that same query and those texts to the report, then sends the finished
 * pages to the device. MostraInconsistenciasContabeis controls the form's lifetime: it creates the
 * form, reads the rows again, shows them if there are any, and releases the form before passing on
 * a failure.
 */
#include "framework/processar_contabilizacao_inconsistencia.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <exception>

#include "frame/u_talvo.h"
#include "framework/relatorio_inconsistencias.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/report/render.h"
#include "platform/ui/application.h"
#include "platform/ui/cx_grid.h"

namespace qk::framework {

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(qk::ui::TApplication* app,
                                                                                   QWidget* parent)
    : TF_Single_Form5(app, parent) {
    SetName("F_ProcessarContabilizacaoInconsistencia");
    SetCaption("Inconsistências Contábeis");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(860, 420);

    B_Imprime = AddToolButton(ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório");
    // The print button comes before the close button.
    if (const auto acts = ToolBar1->actions(); acts.size() >= 2) {
        QAction* last = acts.back();
        ToolBar1->removeAction(last);
        ToolBar1->insertAction(acts.at(acts.size() - 2), last);
    }
    connect(B_Imprime, &QToolButton::clicked, this, [this] { Guarded([this] { B_ImprimeClick(); }); });

    Q_Inconsistencia.Name = "Q_Inconsistencia";
    Q_Inconsistencia.DatabaseName = qk::frame::kDataBase;
    Q_Inconsistencia.SQL().Add("select i.*,");
    // The grid's Descrição column reads this alias, limited to 250 characters, while the report
    // prints the full descricao_erro that comes through i.*. Both must stay in the SELECT.
    Q_Inconsistencia.SQL().Add("       substr(i.descricao_erro, 1, 250) descricao");
    Q_Inconsistencia.SQL().Add("  from talvo_fis.inconsistencia_contabilizacao i");
    Q_Inconsistencia.SQL().Add("order by i.data,");
    Q_Inconsistencia.SQL().Add("         i.especie");
    Q_Inconsistencia.SQL().Add(" ");
    DS_Inconsistencia.Name = "DS_Inconsistencia";
    DS_Inconsistencia.SetDataSet(&Q_Inconsistencia);

    cxGrid1 = new qk::ui::TcxGrid(this);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1DBTableView1 = cxGrid1->CreateTableView();
    cxGrid1DBTableView1->Name = "cxGrid1DBTableView1";
    const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignVCenter;
    auto col = [&](const char* campo, const char* titulo, int largura) {
        auto* c = cxGrid1DBTableView1->AddColumn(titulo, campo, largura);
        c->SetHeaderAlignmentHorz(centro);
        return c;
    };
    col("CODIGO_EMPRESA", "Empresa", 70)->SetFooterSummary(qk::ui::TcxSummaryKind::skCount, "Total:,0");
    col("DATA", "Data", 80);
    col("CHAVE", "Chave", 80);
    col("ESPECIE", "Espécie", 70);
    col("DOCUMENTO", "Documento", 110);
    col("DESCRICAO", "Descrição", 420);
    cxGrid1DBTableView1->SetFooter(true);
    cxGrid1DBTableView1->SetEditing(false);
    cxGrid1DBTableView1->DataController().SetDataSource(&DS_Inconsistencia);
    Client->addWidget(cxGrid1, 1);

    // The list is active in the stored layout: it opens with the form.
    Q_Inconsistencia.Open();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    // The query and data source are members and are destroyed before the base class deletes its
    // child widgets, the grid among them. The links are therefore cut first, from the grid
    // inwards, and the query is closed last.
    cxGrid1DBTableView1->DataController().SetDataSource(nullptr);
    DS_Inconsistencia.SetDataSet(nullptr);
    Q_Inconsistencia.Close();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    // Both texts are read once, here, and reused by each print. They come from the session's
    // company and the server's date, not from the rows.
    sEmpresaContabil = qk::frame::RetornaNomeEmpresa(qk::frame::RetornaEmpresa().AsFloat());
    sPeriodoContabil = qk::DateToStr(qk::frame::DataHoraServidor()) + " a " + qk::DateToStr(qk::frame::DataHoraServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() { TF_Single_Form5::FormShow(); }

qk::report::ReportPages TF_ProcessarContabilizacaoInconsistencia::PreparaRelatorio() {
    // The report's header shows the company and period read at creation.
    auto relatorio = RelatorioInconsistencias(Q_Inconsistencia, sEmpresaContabil, sPeriodoContabil);
    // The report object lasts only for this call and just the laid-out pages leave it. It reads
    // the grid's own query, so no second statement is run.
    return relatorio->Prepara();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    // Device "Printer": straight to the default printer, no preview.
    qk::report::ReportPages paginas = PreparaRelatorio();
    // Without a default printer Qt returns a null printer info, so this stops before a QPrinter is
    // built on it. Pages are laid out earlier, so a layout failure is raised first.
    if (QPrinterInfo::defaultPrinter().isNull()) throw qk::Exception("Nenhuma impressora disponível.");
    QPrinter impressora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    qk::report::PrintPages(paginas, impressora);
}

void MostraInconsistenciasContabeis(qk::ui::TApplication* app) {
    // Stays null if construction throws, and the release step below is then skipped.
    TF_ProcessarContabilizacaoInconsistencia* form = nullptr;
    std::exception_ptr falha;
    try {
        form = app ? app->CreateForm<TF_ProcessarContabilizacaoInconsistencia>(app)
                   : new TF_ProcessarContabilizacaoInconsistencia(nullptr);
        // A form made with plain new has to be taken through its creation step here; the other
        // branch leaves that to CreateForm.
        if (!app) form->DoCreate();
        F_ProcessarContabilizacaoInconsistencia = form;
        // The constructor has already opened the query, so it must be closed first for Open to
        // read the current rows.
        form->Q_Inconsistencia.Close();
        form->Q_Inconsistencia.Open();
        if (!form->Q_Inconsistencia.IsEmpty()) form->ShowModal();
    } catch (...) {
        // Held back instead of leaving the function, so that the release below runs after success
        // and failure alike.
        falha = std::current_exception();
    }
    if (form) {
        // Cleared before the release so that the global never points to a form being destroyed.
        F_ProcessarContabilizacaoInconsistencia = nullptr;
        try {
            if (app)
                app->ReleaseForm(form);
            else
                delete form;
        } catch (...) {
            // The failure of the list, when there was one, is what the user sees.
            if (!falha) falha = std::current_exception();
        }
    }
    if (falha) std::rethrow_exception(falha);
}

} // namespace qk::framework
