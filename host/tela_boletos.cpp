/*
 * Builds the slip window and carries a titles file through it: the file is read into titulos_,
 * listed one row per title, and the selected rows are copied out as the batch for a preview,
 * print, PDF, remittance or report. Row i of the table stands for titulos_[i], and that match is
 * the only link between a selection and its titles. Button clicks pass through Guardado, while
 * code calling the public actions directly gets their exceptions itself. Questions for a file or
 * printer go to the replaceable hooks first, so the same paths also run without dialogs. Actions
 * other than the preview leave their outcome in the status label.
 */
#include "host/tela_boletos.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <set>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "bank_slip/layouts/lote_boletos.h"
#include "platform/core/clock.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/install_layout.h"
#include "platform/report/render.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

#ifndef QUIRMAK_EXEMPLO_TITULOS
#define QUIRMAK_EXEMPLO_TITULOS ""
#endif

namespace qk::host {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The typeable line as the slip prints it, or why there is none.
QString LinhaDigitavel(const bank_slip::TBolTitulo& t) {
    // A title whose bar code cannot be built still gets its row: the reason goes into the cell, so
    // one bad title does not keep the rest of the list from being shown.
    try {
        bank_slip::TBolTitulo copia = t;  // the bar code is built on a copy: the title stays as read
        return Q(copia.CodigoBarra().LinhaDigitavel());
    } catch (const std::exception& e) {
        return QString::fromUtf8("(sem linha digitável: %1)").arg(Q(e.what()));
    }
}

} // namespace

// The installed file wins when it exists. The compiled-in path is returned unchecked, so a missing
// file shows up only when AbreArquivo tries to read it.
std::string ArquivoExemploTitulos() {
    // Installed, among the package's examples (share/doc/quirmak/examples, beside the data
    // folder share/quirmak); run from the build, in the source tree.
    const std::filesystem::path instalado =
        InstalledDataDir(ExecutableDir()) / "../doc/quirmak/examples/exemplo_titulos.json";
    // With an error_code, exists() reports a failed lookup as false instead of throwing, and the
    // source tree's path is used.
    std::error_code ec;
    // The ".." is resolved in the text alone: with the data folder /usr/share/quirmak the result
    // is /usr/share/doc/quirmak/examples/exemplo_titulos.json.
    if (std::filesystem::exists(instalado, ec)) return instalado.lexically_normal().string();
    return QUIRMAK_EXEMPLO_TITULOS;
}

TelaBoletos::TelaBoletos(QWidget* parent) : QWidget(parent) {
    setObjectName("TelaBoletos");
    setWindowTitle(QString::fromUtf8("Boletos e Remessa"));
    setWindowFlag(Qt::Window);
    // Comes before any title can be opened from this screen or have its bar code built.
    bank_slip::RegistrarBancos();
    auto* layout = new QVBoxLayout(this);

    auto* explica = new QLabel(
        QString::fromUtf8("Títulos de cobrança de um arquivo JSON (o mesmo que o comando quirmak-slip lê). Os boletos, "
                          "o PDF, a remessa e o relatório valem para os títulos selecionados na lista."),
        this);
    explica->setWordWrap(true);
    layout->addWidget(explica);
    auto* arquivo = new QHBoxLayout();
    L_Arquivo = new QLabel(QString::fromUtf8("Nenhum arquivo aberto."), this);
    L_Arquivo->setObjectName("L_Arquivo");
    L_Arquivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    arquivo->addWidget(L_Arquivo, 1);
    // The click handler outlives this constructor, so it holds its own copy of `acao`; the [&]
    // captures are used only while the constructor runs.
    auto botao = [&](QBoxLayout* onde, const char* nome, const char* texto, std::function<void()> acao) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, [this, acao] { Guardado(acao); });
        onde->addWidget(b);
        return b;
    };
    B_Abre = botao(arquivo, "B_Abre", "Abrir arquivo de títulos…", [this] {
        const QString f = Pede(QString::fromUtf8("Abrir arquivo de títulos"), QDir::homePath(),
                               QString::fromUtf8("Títulos (*.json)"), true);
        if (!f.isEmpty()) AbreArquivo(f.toStdString());
    });
    B_Exemplo = botao(arquivo, "B_Exemplo", "Abrir o exemplo", [this] { AbreArquivo(ArquivoExemploTitulos()); });
    layout->addLayout(arquivo);

    T_Titulos = new QTableWidget(0, 7, this);
    T_Titulos->setObjectName("T_Titulos");
    T_Titulos->setHorizontalHeaderLabels({QString::fromUtf8("Banco"), QString::fromUtf8("Nosso número"),
                                          QString::fromUtf8("Documento"), QString::fromUtf8("Vencimento"),
                                          QString::fromUtf8("Valor"), QString::fromUtf8("Pagador"),
                                          QString::fromUtf8("Linha digitável")});
    T_Titulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    T_Titulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    T_Titulos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    T_Titulos->verticalHeader()->setVisible(false);
    T_Titulos->verticalHeader()->setDefaultSectionSize(T_Titulos->fontMetrics().height() + 10);
    T_Titulos->horizontalHeader()->setStretchLastSection(true);
    // Connected while the action buttons are still null. AtualizaBotoes returns early until
    // B_Relatorio exists, so that button has to stay the last one created.
    connect(T_Titulos->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { AtualizaBotoes(); });
    layout->addWidget(T_Titulos, 1);

    auto* boletos = new QGroupBox(QString::fromUtf8("Boletos dos títulos selecionados"), this);
    auto* b = new QHBoxLayout(boletos);
    B_Visualiza = botao(b, "B_Visualiza", "Visualizar", [this] { Visualiza(); });
    B_Imprime = botao(b, "B_Imprime", "Imprimir…", [this] { Imprime(); });
    B_Pdf = botao(b, "B_Pdf", "Gravar PDF…", [this] {
        const QString f = Pede(QString::fromUtf8("Gravar os boletos em PDF"), QDir::home().filePath("boletos.pdf"),
                               QString::fromUtf8("PDF (*.pdf)"), false);
        if (!f.isEmpty()) GravaPdf(f.toStdString());
    });
    b->addStretch();
    layout->addWidget(boletos);

    auto* remessa = new QGroupBox(QString::fromUtf8("Remessa e relatório de cobrança dos títulos selecionados"), this);
    auto* r = new QHBoxLayout(remessa);
    r->addWidget(new QLabel(QString::fromUtf8("Layout:"), remessa));
    CB_Layout = new QComboBox(remessa);
    CB_Layout->setObjectName("CB_Layout");
    // The item data is the TLayoutArquivo value that GravaRemessa casts back, so captions and
    // order can change without touching the remittance.
    CB_Layout->addItem("CNAB 400", int(bank_slip::laCNAB400));
    CB_Layout->addItem("CNAB 240", int(bank_slip::laCNAB240));
    r->addWidget(CB_Layout);
    r->addWidget(new QLabel(QString::fromUtf8("Número do arquivo:"), remessa));
    SE_NumeroArquivo = new QSpinBox(remessa);
    SE_NumeroArquivo->setObjectName("SE_NumeroArquivo");
    // The range starts at 0 only so that the minimum can be displayed as "(informe)", the state of
    // a number not yet given; ExigeNumeroArquivo refuses it.
    SE_NumeroArquivo->setRange(0, 9999999);
    SE_NumeroArquivo->setSpecialValueText(QString::fromUtf8("(informe)"));
    SE_NumeroArquivo->setToolTip(QString::fromUtf8(
        "O próximo número da sequência que o banco espera: o banco recusa um número repetido ou fora de ordem."));
    r->addWidget(SE_NumeroArquivo);
    r->addWidget(new QLabel(QString::fromUtf8("Data do arquivo:"), remessa));
    DE_DataArquivo = new QDateEdit(QDate::currentDate(), remessa);
    DE_DataArquivo->setObjectName("DE_DataArquivo");
    DE_DataArquivo->setDisplayFormat("dd/MM/yyyy");
    DE_DataArquivo->setCalendarPopup(true);
    r->addWidget(DE_DataArquivo);
    r->addStretch();
    B_Remessa = botao(r, "B_Remessa", "Gerar remessa…", [this] {
        ExigeNumeroArquivo();   // said before the file is asked for
        const QString f = Pede(QString::fromUtf8("Gravar o arquivo remessa"), QDir::home().filePath("remessa.txt"),
                               QString::fromUtf8("Remessa (*.txt *.rem);;Todos (*)"), false);
        if (f.isEmpty()) return;
        const QString feito = GravaRemessa(f.toStdString());
        // Shown in a box as well as in the status label, because the text can hold one bank's
        // refusal next to another bank's success.
        ui::MessageDlg(feito.toStdString(), ui::TMsgDlgType::mtInformation, ui::mbOK);
    });
    B_Relatorio = botao(r, "B_Relatorio", "Relatório de cobrança…", [this] {
        const QString f = Pede(QString::fromUtf8("Gravar o relatório de cobrança"),
                               QDir::home().filePath("relatorio-cobranca.txt"), QString::fromUtf8("Texto (*.txt)"),
                               false);
        if (!f.isEmpty()) GravaRelatorio(f.toStdString());
    });
    layout->addWidget(remessa);

    L_Situacao = new QLabel(this);
    L_Situacao->setObjectName("L_Situacao");
    L_Situacao->setWordWrap(true);
    L_Situacao->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(L_Situacao);
    // No title is listed yet, so the five action buttons start disabled and only the two that open
    // a file can be used.
    AtualizaBotoes();
    resize(1000, 560);
}

QString TelaBoletos::Situacao() const { return L_Situacao->text(); }

void TelaBoletos::MostraSituacao(const QString& texto) { L_Situacao->setText(texto); }

// The refresh runs after ui::Guard returns, so the buttons follow whatever the action did to the
// list or the selection.
void TelaBoletos::Guardado(const std::function<void()>& acao) {
    ui::Guard(nullptr, acao);
    AtualizaBotoes();
}

QString TelaBoletos::Pede(const QString& titulo, const QString& sugestao, const QString& filtro, bool abrir) {
    // A hook that is set replaces the dialog completely, and its empty answer means the same as a
    // cancelled dialog.
    if (EscolheArquivo) return EscolheArquivo(titulo, sugestao, filtro, abrir);
    return abrir ? QFileDialog::getOpenFileName(this, titulo, sugestao, filtro)
                 : QFileDialog::getSaveFileName(this, titulo, sugestao, filtro);
}

void TelaBoletos::AbreArquivo(const std::string& caminho) {
    // Read into a local first: if the reader throws, titulos_, arquivo_ and the table still agree
    // on the previous file.
    std::vector<bank_slip::TBolTitulo> lidos = bank_slip::layouts::LerArquivoTitulos(caminho);
    titulos_ = std::move(lidos);
    arquivo_ = caminho;
    L_Arquivo->setText(QString::fromUtf8("Arquivo: %1 (%2 título(s))").arg(Q(caminho)).arg(titulos_.size()));
    Mostra();
    // Clears the outcome of an action on the previous file, which would otherwise appear to speak
    // of the new titles.
    MostraSituacao(QString());
}

// Rows are written in the order of titulos_ because Selecionados uses the row number as the index;
// sorting the table by itself would make the actions work on the wrong titles.
void TelaBoletos::Mostra() {
    T_Titulos->clearContents();
    T_Titulos->setRowCount(int(titulos_.size()));
    for (size_t i = 0; i < titulos_.size(); ++i) {
        const bank_slip::TBolTitulo& t = titulos_[i];
        // Same order as the seven header labels, so column 4 is the amount that gets right-aligned
        // below. A due date of 0 means none and leaves the cell empty. The amount becomes a double
        // for display only.
        const QString celulas[] = {
            Q(bank_slip::CodigoBancoTitulo(t)),
            Q(t.NossoNumero),
            Q(t.NumeroDocumento),
            t.DataVencimento == 0 ? QString() : Q(FormatDateTime("dd/mm/yyyy", t.DataVencimento)),
            Q(FormatFloat("#,##0.00", t.ValorDocumento.ToDouble())),
            Q(t.Sacado->Nome),
            LinhaDigitavel(t),
        };
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            if (c == 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            T_Titulos->setItem(int(i), c, item);
        }
    }
    // Room around each value; the typeable line takes what is left.
    T_Titulos->resizeColumnsToContents();
    // With seven columns c runs from 0 to 5, adding 16 pixels to each width just fitted to the
    // contents; column 6 is left to the stretch mode set next.
    for (int c = 0; c + 1 < T_Titulos->columnCount(); ++c)
        T_Titulos->setColumnWidth(c, T_Titulos->columnWidth(c) + 16);
    T_Titulos->horizontalHeader()->setSectionResizeMode(T_Titulos->columnCount() - 1, QHeaderView::Stretch);
    T_Titulos->selectAll();
    // Called directly because with an empty file selectAll has nothing to select and need not send
    // the signal.
    AtualizaBotoes();
}

std::vector<bank_slip::TBolTitulo> TelaBoletos::Selecionados() const {
    // The set puts the rows in ascending order whatever the order of the clicks: rows picked as 4,
    // 0, 2 give titles 0, 2, 4.
    std::set<int> linhas;
    for (const QModelIndex& i : T_Titulos->selectionModel()->selectedRows()) linhas.insert(i.row());
    std::vector<bank_slip::TBolTitulo> s;
    // A row without a matching title is dropped rather than read past the end of titulos_.
    for (int l : linhas)
        if (l >= 0 && size_t(l) < titulos_.size()) s.push_back(titulos_[size_t(l)]);
    return s;
}

std::vector<bank_slip::TBolTitulo> TelaBoletos::ExigeSelecionados() const {
    std::vector<bank_slip::TBolTitulo> s = Selecionados();
    // An empty titulos_ leaves nothing to select from, so the message asks for a file; otherwise
    // only the selection is missing.
    if (s.empty())
        throw Exception(titulos_.empty() ? "Abra um arquivo de títulos primeiro." : "Selecione ao menos um título na lista.");
    return s;
}

void TelaBoletos::AtualizaBotoes() {
    if (!B_Relatorio) return;   // still being built
    // One condition serves all five buttons. The actions still check through ExigeSelecionados,
    // since they can be called without a button.
    const bool algum = !T_Titulos->selectionModel()->selectedRows().isEmpty();
    for (QPushButton* b : {B_Visualiza, B_Imprime, B_Pdf, B_Remessa, B_Relatorio}) b->setEnabled(algum);
}

void TelaBoletos::Visualiza() {
    // Previews follow one another in list order, and an error in one ends the loop, leaving the
    // later titles without a preview.
    for (const bank_slip::TBolTitulo& t : ExigeSelecionados()) bank_slip::layouts::Visualizar(t, Destino);
}

QString TelaBoletos::PedeImpressora() {
    if (EscolheImpressora) return EscolheImpressora();
    // Checked before the dialog, where there would be nothing to choose. The hook comes earlier
    // still, so it does not depend on the printers installed.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        throw Exception("Nenhuma impressora está instalada. Para guardar os boletos num arquivo, use Gravar PDF…");
    QPrinter impressora(QPrinter::HighResolution);
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QString::fromUtf8("Imprimir os boletos"));
    dialogo.setOptions({});   // one printer for every slip: no file, pages or copies to choose
    if (dialogo.exec() != QDialog::Accepted) return QString();
    // Only the name leaves this method; the local QPrinter serves the dialog, and Imprime passes
    // the name on with each slip.
    return impressora.printerName();
}

void TelaBoletos::Imprime() {
    const std::vector<bank_slip::TBolTitulo> s = ExigeSelecionados();
    // One question for the whole batch, then every slip to that printer.
    bank_slip::layouts::DestinoBoleto destino = Destino;
    // The answer goes into the local copy, so it holds for this batch only: while Destino names no
    // printer, the next call asks again.
    if (destino.impressora.isEmpty()) destino.impressora = PedeImpressora();
    if (destino.impressora.isEmpty()) {
        MostraSituacao(QString::fromUtf8("Impressão cancelada: nenhum boleto foi impresso."));
        return;
    }
    // Counts the slips whose Imprimir returned. If the third of five throws, feitos is 2, the
    // status says 2 of 5, and the error goes on to the caller.
    size_t feitos = 0;
    try {
        for (const bank_slip::TBolTitulo& t : s) {
            bank_slip::layouts::Imprimir(t, destino);
            ++feitos;
        }
    } catch (...) {
        MostraSituacao(QString::fromUtf8("%1 de %2 boleto(s) enviado(s) à impressora %3.")
                           .arg(feitos)
                           .arg(s.size())
                           .arg(destino.impressora));
        throw;
    }
    MostraSituacao(
        QString::fromUtf8("%1 boleto(s) enviado(s) à impressora %2.").arg(s.size()).arg(destino.impressora));
}

void TelaBoletos::GravaPdf(const std::string& arquivo) {
    // Checked before the PDF object is given the path, so an empty selection raises first.
    const std::vector<bank_slip::TBolTitulo> s = ExigeSelecionados();
    bank_slip::layouts::PdfDosBoletos pdf(arquivo);
    for (const bank_slip::TBolTitulo& t : s) pdf.Titulo(t);
    // Ends the document before the status reports its pages; if a title or this call throws, the
    // status keeps its earlier text.
    pdf.Terminar();
    MostraSituacao(QString::fromUtf8("%1: %2 boleto(s), %3 página(s).").arg(Q(arquivo)).arg(s.size()).arg(pdf.Paginas()));
}

void TelaBoletos::ExigeNumeroArquivo() const {
    // A remittance numbered 0, or with a number the bank already had, is refused by the bank:
    // only the user knows where the agreement's sequence stands.
    if (SE_NumeroArquivo->value() < 1)
        throw Exception("Informe o número do arquivo remessa: o próximo da sequência que o banco espera (o banco "
                        "recusa um número repetido ou fora de ordem). Nenhuma remessa foi gerada.");
}

TDateTime TelaBoletos::DataArquivo() const {
    // The day chosen; the time is always the moment, as the command writes it.
    const QDate d = DE_DataArquivo->date();
    // A TDateTime holds the day in its whole part and the time in its fraction, so the two are
    // added: at 18:00 the result is the chosen day plus 0.75.
    return EncodeDate(d.year(), d.month(), d.day()) + Time();
}

QString TelaBoletos::GravaRemessa(const std::string& arquivo) {
    std::vector<bank_slip::TBolTitulo> s = ExigeSelecionados();
    // Repeats the button's check for callers that come here directly, before any file is
    // generated.
    ExigeNumeroArquivo();
    bank_slip::layouts::ParametrosRemessa p;
    p.arquivo = arquivo;
    p.layout = bank_slip::TLayoutArquivo(CB_Layout->currentData().toInt());
    p.numero = SE_NumeroArquivo->value();
    p.data = DataArquivo();
    QStringList linhas;
    // The batch is moved in and not used again. An entry's error text is tested before its
    // `gerada` flag, so a bank with both is reported by its error; a bank with neither gets the
    // "nenhuma remessa gerada" line.
    for (const bank_slip::layouts::RemessaDoBanco& r : bank_slip::layouts::GerarRemessas(std::move(s), p)) {
        if (!r.erro.empty())
            linhas << QString::fromUtf8("Banco %1: %2").arg(Q(r.banco), Q(r.erro));
        else if (r.gerada)
            linhas << QString::fromUtf8("%1: remessa do banco %2, %3 título(s), arquivo número %4")
                          .arg(Q(r.arquivo), Q(r.banco))
                          .arg(r.titulos)
                          .arg(p.numero);
        else
            linhas << QString::fromUtf8("Banco %1: nenhuma remessa gerada").arg(Q(r.banco));
    }
    const QString texto = linhas.join("\n");
    MostraSituacao(texto);
    return texto;
}

void TelaBoletos::GravaRelatorio(const std::string& arquivo) {
    std::vector<bank_slip::TBolTitulo> s = ExigeSelecionados();
    // The number is passed as it stands, even 0: unlike the remittance, the report does not insist
    // on one.
    bank_slip::layouts::RelatorioDoLote relatorio(arquivo, arquivo_, SE_NumeroArquivo->value(), DataArquivo());
    for (bank_slip::TBolTitulo& t : s) relatorio.Titulo(t);
    // Terminar writes its closing text into this stream, and the status shows it without the
    // surrounding white space.
    std::ostringstream feito;
    relatorio.Terminar(feito, s.size());
    MostraSituacao(Q(feito.str()).trimmed());
}

} // namespace qk::host
