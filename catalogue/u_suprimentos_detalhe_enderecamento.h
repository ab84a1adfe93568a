#pragma once
// The material's storage rows (TALVO_MAT.ESTOQUE): one per warehouse, with
// its storage address, units, limits and classification. The child query
// that the material detail form's grid shows (defaults, address lookup,
// before-post checks, the delete guard, the row's permission) and the one-row
// dialog that edits it.
//
//   TEnderecamentos end;   end.Abre(1001, 1, "X", "EMBALAGEM");
//   auto* d = app->CreateForm<TF_SuprimentosDetalheEnderecamento>(app, end);
//   d->NovoRegistro(end.Q_Enderecamento);   // AlteraRegistro
//   end.ExcluiEnderecamento(*d);            // the grid's delete button
#include <QToolButton>
#include <string>

#include "framework/detail_grid2.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace qk::ui {
class TDBCheckBox;
class TDBEdit;
class TDBText;
class TcxDBRadioGroup;
class TApplication;
}

namespace qk::catalogue {

inline constexpr const char* kMsgAlmoxarifadoSemPermissao =
    "ATENÇÃO: Almoxarifado inexistente ou a empresa não tem permissão !";
inline constexpr const char* kMsgEnderecoNaoCadastrado = "Endereçamento não cadastrado no Sistema!";
inline constexpr const char* kMsgItemMovimentado = "Este item não pode ser excluido! ";
// "ATENÇÃO: Endereçamento <address>, não está ativo no Sistema. Por favor verifique!"
std::string MsgEnderecoInativo(const std::string& endereco);

class TEnderecamentos {
public:
    TEnderecamentos();
    ~TEnderecamentos();
    // The material and the values a new row takes from it.
    void Abre(double codigoMaterial, double codigoIdentificacao, const std::string& xyz,
              const std::string& descricaoIdentificacao);
    // The row's warehouse belongs to a company the user may work for: only
    // then may the row be modified or deleted.
    bool PodeAlterar();
    // The grid's delete: a row with stock movements is refused; otherwise the
    // dialog's ExcluiRegistro (confirmation, own transaction). False when
    // nothing was deleted.
    bool ExcluiEnderecamento(qk::framework::TF_DetailGrid2& dialogo);

    double codigoMaterial = 0;
    double codigoIdentificacao = 0;
    std::string xyz, descricaoIdentificacao;
    qk::db::TQuery Q_Enderecamento;
    qk::db::TUpdateSQL Upd_Enderecamento;
    qk::db::TDataSource DS_Enderecamento;
};

class TF_SuprimentosDetalheEnderecamento : public qk::framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_SuprimentosDetalheEnderecamento(qk::ui::TApplication* app, TEnderecamentos& dados, QWidget* parent = nullptr);
    ~TF_SuprimentosDetalheEnderecamento() override;

    qk::ui::TDBEdit* DBEdit1;    // "Almoxarifado"
    QToolButton* b_almoxarifado;
    qk::ui::TDBText* DBText1;    // the warehouse's name
    qk::ui::TDBEdit* DBEdit2;    // "Endereçamento"
    QToolButton* b_enderecamento;
    qk::ui::TDBEdit* DBEdit11;   // "Unidade Medida"
    QToolButton* b_unidade;
    qk::ui::TDBText* DBText2;
    qk::ui::TDBEdit* DBEdit4;    // "Estoque Mínimo"
    qk::ui::TDBEdit* DBEdit5;    // "Estoque Máximo"
    qk::ui::TDBCheckBox* DBCheckBox1;   // "Ativo"
    qk::ui::TDBEdit* DBEdit3;    // "Identificação"
    QToolButton* b_identificacao;
    qk::ui::TDBText* DBText3;
    qk::ui::TcxDBRadioGroup* RadioGroupXYZ;   // "Classificação"

    void FormShow() override;
    void B_GravaClick() override;
    void DBEdit1Exit();
    void DBEdit2Exit();
    void DBEdit11Exit();
    void DBEdit3Exit();
    void b_almoxarifadoClick();
    void b_enderecamentoClick();
    void b_unidadeClick();
    void b_identificacaoClick();

private:
    TEnderecamentos& dados_;
};

} // namespace qk::catalogue
