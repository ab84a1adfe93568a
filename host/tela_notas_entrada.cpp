/*
 * Lists the incoming invoices in a grid, lets the selected one be edited through lookups, and
 * prints it through the library's entry points, handing itself over as the invoice form. Grid and
 * lookups share DS_Notas over notas_, so the current row is the one edited, saved and printed. A
 * print finishes the open edit, notes the unsaved changes, redirects the report printer when a
 * preview or PDF is wanted, calls the library and reads the list again with those changes. The
 * constructor ties queries, sources and controls together, and the destructor has to untie them
 * before they are destroyed.
 */
#include "host/tela_notas_entrada.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/dotmatrix/outputs.h"
#include "platform/dotmatrix/preview.h"
#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/dialogs.h"

namespace qk::host {
namespace {

// The lookup lists: the key, and the name with the code that the invoice stores. Carrier and
// rural property may be none.
const char* const kSqlClientes[] = {
    "SELECT C.CODIGO_CLIENTE, E.NOME || ' (' || C.CODIGO_CLIENTE || ')' NOME",
    "  FROM TALVO_FIN.CLIENTE C, TALVO_VEN.ENTIDADE E",
    " WHERE E.ID_ENTIDADE = C.ID_ENTIDADE",
    " ORDER BY 2",
};
// The first branch supplies the "(nenhuma)" row. TO_NUMBER gives its null key the numeric type
// that the second branch's key has, and ORDER BY 2 sorts both branches together by the text shown.
const char* const kSqlTransportadoras[] = {
    "SELECT TO_NUMBER(NULL) SEQUENCIAL_TRANSPORTADORA, '(nenhuma)' NOME FROM DUAL",
    "UNION ALL",
    "SELECT T.SEQUENCIAL_TRANSPORTADORA, T.RAZAO_SOCIAL || ' (' || T.SEQUENCIAL_TRANSPORTADORA || ')'",
    "  FROM TALVO_VEN.TRANSPORTADORA T",
    " ORDER BY 2",
};
// The code in the text tells apart properties with the same description, such as "Sede (12)" and
// "Sede (15)".
const char* const kSqlPropriedades[] = {
    "SELECT TO_NUMBER(NULL) ID_PROPRIEDADE_RURAL, '(nenhuma)' NOME FROM DUAL",
    "UNION ALL",
    "SELECT P.ID_PROPRIEDADE_RURAL, P.DESCRICAO || ' (' || P.ID_PROPRIEDADE_RURAL || ')'",
    "  FROM TALVO_PEC.PROPRIEDADE_RURAL P",
    " ORDER BY 2",
};

// N is deduced from the array, so each statement can have its own number of lines. The session is
// set before Open, which puts the lookups on the form's own session.
template <size_t N>
void AbreLista(db::TQuery& q, db::TSession& sessao, const char* const (&sql)[N]) {
    q.Session = &sessao;
    q.DatabaseName = "Data_Base";
    for (const char* linha : sql) q.SQL().Add(linha);
    q.Open();
}

// An unknown name gives nullptr, which Imprime turns into an error before the library is asked
// for.
const EntradaImpressao* ProcuraImpressao(const std::string& exportacao) {
    for (const EntradaImpressao& e : EntradasImpressao())
        if (exportacao == e.exportacao) return &e;
    return nullptr;
}

// A whole number comes out without decimals (1234 gives "1234"), which also suits the PDF's file
// name.
QString Numero(double v) { return QString::fromStdString(FloatToStr(v)); }

} // namespace

// The library is kept as a function and called only in Imprime, so opening this screen does not
// ask for it.
TelaNotasEntrada::TelaNotasEntrada(db::Connection& conexao, std::function<Biblioteca&()> biblioteca, QWidget* parent)
    : QWidget(parent), FormularioNotaDemo(conexao), biblioteca_(std::move(biblioteca)) {
    setObjectName("TelaNotasEntrada");
    setWindowTitle(QString::fromUtf8("Notas de Entrada"));
    setWindowFlag(Qt::Window);
    // Amounts and dates as the users read them, also after the list is read again.
    auto formata = [](db::TDataSet& d) {
        d.FieldByName("VALOR_TOTAL").DisplayFormat = ",0.00";
        d.FieldByName("DATA_EMISSAO").DisplayFormat = "dd/mm/yyyy";
    };
    notas_.AfterOpen = formata;
    // notas_ must already be open here with its fields in place, so AfterOpen covers only later
    // openings and the first formatting is done directly.
    formata(notas_);
    DS_Notas.SetDataSet(&notas_);
    AbreLista(Q_Clientes, sessao_, kSqlClientes);
    AbreLista(Q_Transportadoras, sessao_, kSqlTransportadoras);
    AbreLista(Q_Propriedades, sessao_, kSqlPropriedades);
    DS_Clientes.SetDataSet(&Q_Clientes);
    DS_Transportadoras.SetDataSet(&Q_Transportadoras);
    DS_Propriedades.SetDataSet(&Q_Propriedades);

    auto* layout = new QVBoxLayout(this);
    auto* explica = new QLabel(
        QString::fromUtf8("Notas de entrada do banco de dados. Esta tela é o formulário de notas que o sistema passa às "
                          "entradas de impressão da biblioteca Quirmak_2: os formulários Prenvola, Dastrino, Pelmarosa "
                          "e Vaspurel imprimem o cliente, a transportadora e a propriedade rural da nota como estão aqui, "
                          "gravados ou não."),
        this);
    explica->setWordWrap(true);
    layout->addWidget(explica);

    DBG_Notas = new ui::TDBGrid(this);
    DBG_Notas->setObjectName("DBG_Notas");
    DBG_Notas->SetDataSource(&DS_Notas);
    DBG_Notas->AddColumn("SEQUENCIAL_NOTA_ENTRADA", "Sequencial", 78);
    DBG_Notas->AddColumn("NOTA_ENTRADA", "Número", 66);
    DBG_Notas->AddColumn("EMPRESA", "Empresa", 160);
    DBG_Notas->AddColumn("FORNECEDOR", "Fornecedor", 240);
    DBG_Notas->AddColumn("DATA_EMISSAO", "Emissão", 82);
    ui::TColumn& total = DBG_Notas->AddColumn("VALOR_TOTAL", "Total", 100);
    total.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    total.TitleAlignment = Qt::AlignRight | Qt::AlignVCenter;
    DBG_Notas->AddColumn("IMPRESSA", "Impressa", 66);
    DBG_Notas->ColumnsChanged();
    DBG_Notas->horizontalHeader()->setStretchLastSection(true);
    // Goes through Guardado like the button, so errors and the refresh of the buttons work the
    // same way.
    DBG_Notas->OnDblClick = [this] { Guardado([this] { B_ImprimirClick(); }); };
    layout->addWidget(DBG_Notas, 1);

    auto* selecionada = new QGroupBox(QString::fromUtf8("Nota selecionada: o que os formulários leem"), this);
    auto* campos = new QFormLayout(selecionada);
    // The key has the same name in the lookup list and in the invoice, so `chave` serves for both:
    // choosing an entry puts its key into the current row of notas_.
    auto cria = [&](const char* nome, db::TDataSource& lista, const char* chave, const char* rotulo) {
        auto* c = new ui::TDBLookupComboBox(selecionada);
        c->setObjectName(nome);
        c->KeyField = chave;
        c->ListField = "NOME";
        c->SetListSource(&lista);
        c->SetDataSource(&DS_Notas);
        c->SetDataField(chave);
        c->setMinimumWidth(360);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        campos->addRow(QString::fromUtf8(rotulo), c);
        return c;
    };
    LCB_Cliente = cria("LCB_Cliente", DS_Clientes, "CODIGO_CLIENTE", "Cliente:");
    LCB_Transportadora = cria("LCB_Transportadora", DS_Transportadoras, "SEQUENCIAL_TRANSPORTADORA", "Transportadora:");
    LCB_Propriedade = cria("LCB_Propriedade", DS_Propriedades, "ID_PROPRIEDADE_RURAL", "Propriedade rural:");
    layout->addWidget(selecionada);

    auto* botoes = new QHBoxLayout();
    auto botao = [&](const char* nome, const char* texto, std::function<void()> acao) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, [this, acao] { Guardado(acao); });
        botoes->addWidget(b);
        return b;
    };
    B_Imprimir = botao("B_Imprimir", "Imprimir…", [this] { B_ImprimirClick(); });
    // The message is reached only when Grava returns; if it throws, the status keeps its earlier
    // text.
    B_Grava = botao("B_Grava", "Gravar", [this] {
        Grava();
        MostraSituacao(QString::fromUtf8("Alterações gravadas."));
    });
    B_Cancela = botao("B_Cancela", "Cancelar alterações", [this] {
        Cancela();
        MostraSituacao(QString::fromUtf8("Alterações canceladas."));
    });
    B_Atualiza = botao("B_Atualiza", "Atualizar", [this] { Atualiza(); });
    botoes->addStretch();
    B_Fecha = botao("B_Fecha", "Fechar", [this] { close(); });
    layout->addLayout(botoes);
    L_Situacao = new QLabel(this);
    L_Situacao->setObjectName("L_Situacao");
    L_Situacao->setWordWrap(true);
    L_Situacao->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(L_Situacao);

    // Moving to another row or editing a field changes what can be saved or printed, so both
    // events refresh the buttons.
    DS_Notas.OnDataChange = [this](db::TDataSource&, db::TField*) { AtualizaBotoes(); };
    DS_Notas.OnStateChange = [this](db::TDataSource&) { AtualizaBotoes(); };
    // The form's own preview opens over this screen too.
    rdprint_.PreviewWindow = [this](const dotmatrix::Report& r) { MostraVisualizacao(r); };
    AtualizaBotoes();
    resize(900, 600);
}

// The child controls are deleted by QWidget's destructor, after this body and after this class's
// own members are gone, so by then they must no longer point to any source.
TelaNotasEntrada::~TelaNotasEntrada() {
    // The controls let go of the datasets before the datasets go.
    DBG_Notas->SetDataSource(nullptr);
    for (ui::TDBLookupComboBox* c : {LCB_Cliente, LCB_Transportadora, LCB_Propriedade}) {
        c->SetDataSource(nullptr);
        c->SetListSource(nullptr);
    }
    // The handlers go before the datasets are detached, since detaching can fire them and
    // AtualizaBotoes would run on a screen being destroyed.
    DS_Notas.OnDataChange = nullptr;
    DS_Notas.OnStateChange = nullptr;
    for (db::TDataSource* d : {&DS_Notas, &DS_Clientes, &DS_Transportadoras, &DS_Propriedades}) d->SetDataSet(nullptr);
    notas_.AfterOpen = nullptr;
}

QString TelaNotasEntrada::Situacao() const { return L_Situacao->text(); }

void TelaNotasEntrada::MostraSituacao(const QString& texto) { L_Situacao->setText(texto); }

void TelaNotasEntrada::Guardado(const std::function<void()>& acao) {
    qk::ui::Guard(nullptr, acao);
    AtualizaBotoes();
}

void TelaNotasEntrada::AtualizaBotoes() {
    if (!B_Grava) return;   // still being built
    const bool pendentes = AlteracoesPendentes();
    B_Grava->setEnabled(pendentes);
    B_Cancela->setEnabled(pendentes);
    // A sequence of 0 means there is no current invoice.
    B_Imprimir->setEnabled(SequencialAtual() != 0);
}

void TelaNotasEntrada::B_ImprimirClick() {
    // Finishes an edit still open, so that the row is settled before its number is read and the
    // dialog opens.
    notas_.CheckBrowseMode();
    const double seq = SequencialAtual();
    if (seq == 0) return;
    PedidoImpressao inicial = ultimo_;
    // A PDF per invoice, in the folder of the last one.
    const QString pasta = inicial.pdf.empty() ? QDir::homePath()
                                              : QFileInfo(QString::fromStdString(inicial.pdf)).absolutePath();
    // If the last PDF was /tmp/a/nota-12.pdf, invoice 15 is offered /tmp/a/nota-15.pdf; without an
    // earlier one the home folder is used.
    inicial.pdf = QDir(pasta).filePath("nota-" + Numero(seq) + ".pdf").toStdString();
    const QString nota = QString::fromUtf8("Nota %1, número %2")
                             .arg(Numero(seq), QString::fromStdString(notas_.FieldByName("NOTA_ENTRADA").DisplayText()));
    EscolhaImpressaoNota escolha(nota, inicial, this);
    if (escolha.exec() != QDialog::Accepted) return;
    // Kept only when the dialog is accepted, but before printing, so after a failed print the next
    // dialog starts from the same choices.
    ultimo_ = escolha.Pedido();
    Imprime(ultimo_);
}

void TelaNotasEntrada::Imprime(const PedidoImpressao& pedido) {
    notas_.CheckBrowseMode();
    const double seq = SequencialAtual();
    if (seq == 0) throw Exception("Nenhuma nota de entrada selecionada.");
    const EntradaImpressao* entrada = ProcuraImpressao(pedido.exportacao);
    if (!entrada) throw Exception("Formulário de impressão desconhecido: " + pedido.exportacao);
    const QString nota = QString::fromUtf8("Nota %1 (formulário %2)").arg(Numero(seq), QString::fromUtf8(entrada->formulario));
    // Until the print says otherwise: an error leaves no earlier print's outcome on the screen.
    MostraSituacao(nota + QString::fromUtf8(": a impressão não terminou."));
    // A PDF that cannot be written is said before the form marks or numbers the invoice.
    if (pedido.destino == DestinoNota::Pdf) dotmatrix::CheckPdfPath(pedido.pdf);
    // Asked for after the checks above, so an unknown form or a bad PDF path fails without loading
    // anything.
    Biblioteca& biblioteca = biblioteca_();
    // Taken before the call because the list is read again afterwards, and Atualiza needs these
    // changes handed to it to keep them.
    const std::vector<AlteracaoPendente> naoGravadas = AlteracoesNaoGravadas();
    // The preview and the PDF take the report as the form closes it; the form's own destination
    // is the report printer's.
    dotmatrix::Capture captura;
    // FixedOutput points to a local, so it must be reset on each way out of the call, errors
    // included, before `captura` is destroyed.
    rdprint_.FixedOutput = pedido.destino == DestinoNota::DoFormulario ? nullptr : &captura;
    // An abort is remembered instead of passed on. It changes only the wording for the form's own
    // destination; a preview or PDF goes by what was captured.
    bool aborto = false;
    try {
        biblioteca.ImprimeNota(pedido.exportacao, Ponteiro(), &rdprint_, seq);
    } catch (const EAbort&) {
        // A form that handed the invoice over to another one, or a cancelled set-up dialog.
        aborto = true;
    } catch (...) {
        rdprint_.FixedOutput = nullptr;
        try {
            // Read again even after a failure, because the form can have marked or numbered the
            // invoice before the error.
            Atualiza(naoGravadas);
        } catch (...) {
            // The print's error is the one to show.
        }
        // The inner handler has finished by now, so this passes on the print's error and not one
        // raised by Atualiza.
        throw;
    }
    rdprint_.FixedOutput = nullptr;
    // The mark and the number the print wrote.
    Atualiza(naoGravadas);
    if (pedido.destino == DestinoNota::DoFormulario) {
        MostraSituacao(aborto ? nota + QString::fromUtf8(": a impressão terminou no formulário (cancelada, ou a nota "
                                                         "passou a outro formulário).")
                              : nota + QString::fromUtf8(": impressa."));
        return;
    }
    if (captura.reports.empty()) {
        MostraSituacao(nota + QString::fromUtf8(": nada foi impresso."));
        return;
    }
    // When the call closed more than one report, only the last is previewed or saved.
    const dotmatrix::Report& r = captura.reports.back();
    if (pedido.destino == DestinoNota::Pdf) {
        dotmatrix::WritePdf(r, pedido.pdf);
        MostraSituacao(nota + QString::fromUtf8(": %1 página(s) gravada(s) em %2")
                                  .arg(r.pages.size())
                                  .arg(QString::fromStdString(pedido.pdf)));
    } else {
        // Set before the preview, which returns only when closed; until then the status would
        // still say that the print had not finished.
        MostraSituacao(nota + QString::fromUtf8(": %1 página(s) na visualização.").arg(r.pages.size()));
        MostraVisualizacao(r);
    }
}

void TelaNotasEntrada::MostraVisualizacao(const dotmatrix::Report& r) {
    // The preview prints through rdprint_ and works on `r`; both stay alive because exec() blocks
    // until the window is closed.
    dotmatrix::PrintPreview v(
        r, [this](const dotmatrix::Report& x) { rdprint_.SendToPrinter(x); }, rdprint_.PrintDestination(), this);
    v.exec();
}

void TelaNotasEntrada::closeEvent(QCloseEvent* event) {
    // Starts true, so the window closes when nothing is pending. The lambda's decision comes out
    // through this variable: if Grava throws, the line that sets it back to true is skipped.
    bool fecha = true;
    Guardado([&] {
        if (!AlteracoesPendentes()) return;
        const int r = ui::MessageDlg("As alterações das notas de entrada não foram gravadas. Gravar antes de fechar?",
                                     ui::TMsgDlgType::mtConfirmation, ui::mbYesNoCancel);
        if (r == ui::mrCancel) {
            fecha = false;
        } else if (r == ui::mrYes) {
            fecha = false;   // stays open when the save fails
            Grava();
            fecha = true;
        } else {
            // Answering No drops the changes explicitly, because a closed window is only hidden
            // and would show them again when reopened.
            Cancela();
        }
    });
    if (fecha) event->accept();
    else event->ignore();
}

} // namespace qk::host
