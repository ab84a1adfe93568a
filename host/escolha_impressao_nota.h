#pragma once
// The invoice screen's print dialog: which of the eighteen forms of Quirmak_2 (by the form's
// name, with its entry point) and where the report goes: where the form sends it (its preview,
// the print queue or the port of the report printer's settings), the preview on the screen, or a
// PDF file.
//
//   EscolhaImpressaoNota d("Nota 1001", anterior, tela);
//   if (d.exec() == QDialog::Accepted) tela->Imprime(d.Pedido());
#include <QDialog>
#include <string>

class QDialogButtonBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QTreeWidget;

namespace qk::host {

enum class DestinoNota {
    DoFormulario,   // as the form says: its preview, the print queue or the port
    Visualizacao,   // the report printer's preview on the screen
    Pdf,            // the pages as the printer makes them, in a PDF file
};

struct PedidoImpressao {
    std::string exportacao;   // the print entry point, e.g. "ex_imprime_nota_entrada_prenvola"
    DestinoNota destino = DestinoNota::DoFormulario;
    std::string pdf;          // with DestinoNota::Pdf
};

class EscolhaImpressaoNota : public QDialog {
    Q_OBJECT
public:
    // `nota` heads the dialog ("Nota 1001, número 4521"); `inicial` is what it shows chosen.
    EscolhaImpressaoNota(const QString& nota, const PedidoImpressao& inicial, QWidget* parent = nullptr);

    PedidoImpressao Pedido() const;
    // Chooses a form by its entry point as a click does; false when there is none.
    bool Escolhe(const std::string& exportacao);
    void DefineDestino(DestinoNota destino, const std::string& pdf = {});

    QTreeWidget* L_Formularios;   // one row per entry point: form's name, entry point
    QRadioButton* RB_DoFormulario;
    QRadioButton* RB_Visualizacao;
    QRadioButton* RB_Pdf;
    QLineEdit* E_Pdf;
    QToolButton* B_EscolhePdf;
    QDialogButtonBox* Botoes;

    void accept() override;

private:
    void AtualizaBotoes();
};

} // namespace qk::host
