#pragma once
// The demo host's incoming-invoice screen: the stand-in for the host's invoice form, from which the
// print entry points of Quirmak_2 are called. It lists the invoices of the database, lets the user
// change the client, carrier and rural property of the selected one (what the Prenvola, Dastrino,
// Pelmarosa and Vaspurel forms read of the invoice form) and prints it in any of the eighteen
// forms, this screen being the print's invoice form and owner: the form's set-up dialog and preview
// open over it, and the report goes where the form says, to the preview or to a PDF file.
//
//   TelaNotasEntrada tela(conexao, [&]() -> Biblioteca& { return janela.CarregaBiblioteca("Quirmak_2"); });
//   tela.show();
//   tela.Posiciona(1003);
//   tela.Imprime({"ex_imprime_nota_entrada_prenvola", DestinoNota::Pdf, "/tmp/nota.pdf"});
#include <QWidget>
#include <functional>
#include <string>

#include "host/biblioteca_host.h"
#include "host/escolha_impressao_nota.h"
#include "host/formulario_nota_demo.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/dotmatrix/rdprint.h"

class QLabel;
class QPushButton;

namespace qk::ui {
class TDBGrid;
class TDBLookupComboBox;
}

namespace qk::host {

class TelaNotasEntrada : public QWidget, public FormularioNotaDemo {
    Q_OBJECT
public:
    // `biblioteca` gives Quirmak_2 loaded and synchronised with the host's connection (raises when
    // it cannot); it is asked for at the first print.
    TelaNotasEntrada(db::Connection& conexao, std::function<Biblioteca&()> biblioteca, QWidget* parent = nullptr);
    ~TelaNotasEntrada() override;

    // Prints the selected invoice through the entry point, to the destination asked. Errors of the
    // library and of the output are raised; the silent abort of a form that handed the invoice
    // over to another one is no error. The list is read again afterwards (mark, number), the
    // changes not yet saved kept.
    void Imprime(const PedidoImpressao& pedido);
    // The print dialog, then the print (the "Imprimir" button).
    void B_ImprimirClick();
    // The preview of a report, over this screen; its Print goes where the report printer's
    // settings say.
    void MostraVisualizacao(const dotmatrix::Report& r);

    // The report printer lent to the forms: its settings (port, queue, preview option, Tag) stay
    // from one print to the next, as the host's component does.
    dotmatrix::TRDprint& RDprint() { return rdprint_; }
    QString Situacao() const;   // the status line

    db::TDataSource DS_Notas;
    db::TQuery Q_Clientes, Q_Transportadoras, Q_Propriedades;
    db::TDataSource DS_Clientes, DS_Transportadoras, DS_Propriedades;
    ui::TDBGrid* DBG_Notas = nullptr;
    ui::TDBLookupComboBox* LCB_Cliente = nullptr;
    ui::TDBLookupComboBox* LCB_Transportadora = nullptr;
    ui::TDBLookupComboBox* LCB_Propriedade = nullptr;
    QPushButton* B_Imprimir = nullptr;
    QPushButton* B_Grava = nullptr;
    QPushButton* B_Cancela = nullptr;
    QPushButton* B_Atualiza = nullptr;
    QPushButton* B_Fecha = nullptr;
    QLabel* L_Situacao = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AtualizaBotoes();
    void MostraSituacao(const QString& texto);
    void Guardado(const std::function<void()>& acao);

    std::function<Biblioteca&()> biblioteca_;
    dotmatrix::TRDprint rdprint_;
    PedidoImpressao ultimo_;
};

} // namespace qk::host
