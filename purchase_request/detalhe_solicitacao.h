#pragma once
// TF_Detalhe_Solicitacao_Direta: completes one request line and writes it at
// "&Grava". The main form shows it modally for a new line ("N") or a changed
// one ("A"); the line's values come in and go back through Edita.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include "purchase_request/form_base_compras.h"
#include "purchase_request/linha_solicitacao.h"
#include "purchase_request/regras_verba.h"

namespace qk::purchase_request {

class TF_Detalhe_Solicitacao_Direta : public qk::ui::TForm {
    Q_OBJECT
public:
    explicit TF_Detalhe_Solicitacao_Direta(qk::ui::TApplication* app, QWidget* parent = nullptr);

    enum class Desfecho { Gravada, Descartada, Fechada };
    // Shows the form modally on `linha`. `situacao` "N" or "A"; `almoxarifadoFiltro`
    // the main form's warehouse filter text. Gravada: the line was written and
    // holds the saved values; Descartada: a new line was closed without saving
    // (the caller removes it); Fechada: closed, the line as it was.
    Desfecho Edita(LinhaSolicitacao& linha, const MaterialDaLista& material, const std::string& situacao,
                   const std::string& almoxarifadoFiltro);

    // The observation memo holds what the request's column stores.
    static constexpr int kTamanhoObservacao = 237;
    static constexpr int kTamanhoUsoInterno = 200;

    QLineEdit* DBEdit_Data;
    QLineEdit *DBEdit_Numero, *DBEdit_Ano;
    QRadioButton *RB_Estoque, *RB_AplicacaoDireta;
    QLineEdit* DBEdit_Empresa;
    QToolButton* B_Empresa;
    QLabel* L_Empresa;
    QLabel* Label_Almoxarifado;
    QLineEdit* DBEdit_Almoxarifado;
    QToolButton* B_Almoxarifado;
    QLabel* L_Almoxarifado;
    QLineEdit *DBEdit_Material, *DBEdit_Nome, *DBEdit_Unidade, *DBEdit_Familia, *DBEdit_Grupo;
    QLineEdit* DBEdit_Quantidade;
    QLineEdit* DBEdit_PrevisaoEntrega;
    QLineEdit* DBEdit_Marca;
    QLineEdit* DBEdit_Solicitante;
    QLabel* L_Solicitante;
    QPlainTextEdit *DBMemo_Observacao, *DBMemo_UsoInterno;
    QCheckBox* CB_Prioridade;
    QLineEdit* DBEdit_OrdemServico;
    QToolButton* B_OrdemServico;
    QLabel* L_OrdemServico;
    QGroupBox* GB_Verba;
    QLineEdit* DBEdit_ObjetoCusto;
    QToolButton* B_ObjetoCusto;
    QLabel* L_ObjetoCusto;
    QLabel* Label_Empenho;
    QLineEdit* DBEdit_Empenho;
    QToolButton* B_Empenho;
    QLabel* L_Empenho;
    QLabel *L_Atual, *L_Minimo, *L_Maximo, *L_MesAtual, *L_MesAnterior, *L_ConsumoMedio, *L_SolicitacoesPendentes,
        *L_OrdensPendentes, *L_UltimaCompra;
    QToolButton *B_Sair, *B_Grava;
    // Beside "Solicitações Pendentes": lists them (shown while there are any).
    QToolButton* B_SolicitacoesPendentes;

    // Fields of the original form.
    bool verifica_empenho = false;
    int plano_contas_unificado = 0;

    // Fills the nine indicators.
    void CarregaIndicadores(double material, double empresa, qk::TDateTime data, double almoxarifado, double ano,
                            double numero);
    void Grava();
    void Sair();

private:
    void MostraForm();
    void LeLinha();            // controls → line
    void EscreveLinha();       // line → controls
    LinhaVerba Verba_() const;
    void DeVolta(const LinhaVerba& l);
    void MostraMensagens(const Resultado& r, QWidget* foco);
    void RegraCaixa();
    void RegraOrdemServico(bool limpa);
    void VerificaMaterial();
    void VerificaAlmoxarifado();
    void VerificaOrdemServico();
    void SaiObjeto();
    void SaiConta();
    void SaiQuantidade();
    void PesquisaObjeto();
    void PesquisaConta();
    void PesquisaEmpresa();
    void PesquisaAlmoxarifado();
    void PesquisaOrdemServico();
    // A lookup's chosen code into `edit`, then the edit's exit check.
    void Escolhe(QLineEdit* edit, const Variant& escolhido);
    TipoSolicitacao Tipo() const;

    LinhaSolicitacao* linha_ = nullptr;
    LinhaSolicitacao original_;
    MaterialDaLista material_;
    std::string situacao_;
    std::string almoxarifadoFiltro_;
    Verba verba_;
    int utilizaBaixa_ = 0;
    bool editando_ = false;
    Desfecho desfecho_ = Desfecho::Fechada;
};

} // namespace qk::purchase_request
