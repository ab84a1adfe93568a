/*
 * Keeps the billing product of one material: reads it, creates it with defaults taken from the
 * material, writes it and removes it. Abre binds the material dataset and must come first, since
 * the dataset events reach the material through the stored pointer. Changes are held as cached
 * updates and get to the table in two ways: GravaProduto applies them at once, while a delete
 * marked by DesmarcaFaturamento waits until AplicaNaGravacao runs in the material's save and
 * GravacaoTerminada clears the cache. Posting also passes values on to the material's other
 * products and back to the material itself.
 */
#include "catalogue/produto_faturamento.h"

#include "frame/u_talvo.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/database.h"
#include "platform/db/fields.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"

namespace qk::catalogue {

using qk::db::TDataSet;
using qk::db::TDataSetState;
using qk::db::TField;

// The (+) marks are Oracle outer joins: a product without inspection, label layout, chamber or
// address still comes back, with those descriptions null. With inner joins such a product would
// vanish and the form would take the material as having none.
const char* const kSqlProduto =
    "SELECT /*PRG# 1733*/ V.*,\n"
    "       I.CODIGO_INSPECAO,\n"
    "       I.DESCRICAO DESCRICAO_CERTIFICADO_INSPECAO,\n"
    "       LE.DESCRICAO Descricao_Layout_Etq_Interna ,\n"
    "       C.CODIGO_CAMARA ,\n"
    "       C.DESCRICAO DESCRICAO_CAMARA ,\n"
    "       E.DESCRICAO DESCRICAO_ENDERECO  ,\n"
    "       E.BUSCA CODIGO_ENDERECO \n"
    "  FROM TALVO_VEN.V_PRODUTO V,\n"
    "       TALVO_PEC.INSPECAO_FEDERAL I,\n"
    "       TALVO_VEN.LAYOUT_EXP LE   ,\n"
    "       TALVO_MAT.CAMARA C ,\n"
    "       TALVO_MAT.ENDERECO_ALMOXARIFADO E\n"
    " WHERE I.ID_INSPECAO_FEDERAL(+) = V.ID_INSPECAO_FEDERAL\n"
    "   AND V.CODIGO_MATERIAL        = :CODIGO_MATERIAL\n"
    "   AND V.ID_LAYOUT_ETQ_INTERNA = LE.ID_LAYOUT_EXP(+)\n"
    "   AND V.ID_CAMARA             = C.ID_CAMARA(+)\n"
    "   AND V.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO(+)";

// Parameters carry the names of the query's fields. SITUACAO and USUARIO_APROVACAO are no
// parameters but the constant 0, here and in the update, so each write of the row sets them back
// to 0 whatever the dataset holds. The NVL calls store 0 for a null ICMS rate, validity or
// incubation days.
const char* const kSqlInsereProduto =
    "insert /*PRG# 1733*/ into TALVO_VEN.PRODUTO\n"
    "      (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, SEQUENCIAL_LINHA, CLASSIFICACAO_FISCAL, CODIGO_UNIDADE_MEDIDA, CODIGO_IDENTIFICACAO,\n"
    "       ALIQUOTA_ICMS, PESO_BRUTO, PESO_LIQUIDO, ESPECIE_VOLUME, MARCA, DESCRICAO,\n"
    "       SEQUENCIAL_GRUPO_ICMS, DESCRICAO_FATURAMENTO, CODIGO_SITUACAO_TRIBUTARIA, TIPO, DESCRICAO_EXPORTACAO, SIF,\n"
    "       QUANTIDADE_CAIXA, QUANTIDADE_CAIXA_PALLET, SITUACAO, USUARIO_APROVACAO, DIAS_VALIDADE, DIAS_INCUBACAO,\n"
    "       CODIGO_ALMOXARIFADO, CODIGO_material, CODIGO_UNIDADE_PESO, ROMANEIO_COMPOSICAO, ID_TAMANHO, EMBALAGEM,\n"
    "       VOLUME, CODIGO_BARRA, PADRAO_CODIGO_BARRA, SUBSTITUICAO_PIS_COFINS, METODO_CONVERSAO_UNIDADE, ID_EMBALAGEM,\n"
    "       ID_CLASSIFICACAO_FISCAL, SUBSTITUICAO_RETENCAO, VALOR_UNITARIO_RETENCAO, ALIQUOTA_RETENCAO, DESCONTA_DIFERENCA_ICMS, EMBALAGEM_INDIVIDUAL,\n"
    "       EMBALAGEM_COLETIVA, REGISTRO_ROTULO, DESCRICAO_MINISTERIO, CONVERTE_CAIXA, QUANTIDADE_EMBALAGEM, TEMPO_INCUBACAO,\n"
    "       DESCRICAO_CERTIFICADO, NBM, tipo_frete, COMESTIVEL, CREDITO_PRESUMIDO, OBSERVACAO,\n"
    "       TIPO_CLASSIFICACAO, DESCRICAO_ETIQUETA, UTILIZA_PAGAMENTO_ICMS, ID_TIPO_CONSERVACAO, SEXO, PERMITE_CARREGAR_PRODUCAO_DIA,\n"
    "       REGISTRO_MINISTERIO, CODIGO_TIPO_EMBALAGEM, ID_GRUPO, TARA_PRODUCAO, PRINCIPAL, quantidade_minima_pecas,\n"
    "       quantidade_maxima_pecas, NATUREZA, CODIGO_INAC, RENDIMENTO_PADRAO, PERMITE_PESO_PADRAO, HAM,\n"
    "       EMITIR_ETIQUETA, UNIDADE_MEDIDA_INDEA, CODIGO_EMBALAGEM_INDEA, ID_FICHA_TECNICA, ID_INSPECAO_FEDERAL, DESTACA_IPI_BASE_CALCULO_ICMS,\n"
    "       PERMITE_PEDIDO_SEM_LEITOR, MOVIMENTACAO_PRODUCAO, TIPO_UNIDADE_EXPEDICAO, TARA_CARRETILHA, TARA_GANCHEIRA, APURACAO_QUANTIDADE_EXPEDIDA,\n"
    "       RENDIMENTO_COMPOSTO, FATOR_RASTREABILIDADE_DESOSSA, UTILIZA_GANCHEIRA, VALIDA_PRODUCAO_PESO_PADRAO, VARIACAO_PESO_PADRAO_MINIMO, VARIACAO_PESO_PADRAO_MAXIMO,\n"
    "       PERCENTUAL_LIMITE_PESO, TIPO_PESO_PADRAO, CPE, LIMITE_PESO_MINIMO, LIMITE_PESO_MAXIMO, PERTENCE_VARIAS_FAMILIAS,\n"
    "       FORMA_EXPEDICAO_PADRAO, EXIGE_EXPEDIR_TODAS_ETIQUETAS, MULTIPLAS_ETQ_EXPEDICAO, IMPRIMIR_ETIQUETA_PRODUCAO, EPDV_QUANTIDADE_SECUNDARIA, ID_LAYOUT_ETQ_INTERNA,\n"
    "       FORMA_MOVIMENTACAO, TIPO_PECA, INF_PESO_BRUTO_FECHA_ROMANEIO, ENDERECAR_AUTOMATICAMENTE, ID_CAMARA, ID_ENDERECO_ALMOXARIFADO,\n"
    "       TARA_VARA, VALIDAR_LIMITE_PESO, TIPO_LIMITE_PESO, PESO_EXPED_MINIMO, PESO_EXPED_MAXIMO, UTILIZA_RECIPIENTE_INDUSTRIAL,\n"
    "       INGREDIENTES, EXIGE_ETIQUETA_INTERNA, CODIGO_GRUPO, CODIGO_FAMILIA, CODIGO_MARCA, ID_TIPO_ITEM_EFD,\n"
    "       ID_GENERO_ITEM, ID_CLASSIFICACAO_ITEM_NFE, CODIGO_EX_IPI, CODIGO_LST, ALIQUOTA_ICMS_INTERNO, CODIGO_PRODUTO_ANP,\n"
    "       DESCRICAO_PRODUTO_ANP, ANP_PERCENTUAL_MIXGN, FORMA_COMPRA)\n"
    "values (:SEQUENCIAL_PRODUTO, :CODIGO_PRODUTO, :SEQUENCIAL_LINHA, :CLASSIFICACAO_FISCAL, :CODIGO_UNIDADE_MEDIDA, :CODIGO_IDENTIFICACAO,\n"
    "       NVL(:ALIQUOTA_ICMS, 0), :PESO_BRUTO, :PESO_LIQUIDO, :ESPECIE_VOLUME, :MARCA, :DESCRICAO,\n"
    "       :SEQUENCIAL_GRUPO_ICMS, :DESCRICAO_FATURAMENTO, :CODIGO_SITUACAO_TRIBUTARIA, :TIPO, :DESCRICAO_EXPORTACAO, :SIF,\n"
    "       :QUANTIDADE_CAIXA, :QUANTIDADE_CAIXA_PALLET, 0, 0, NVL(:DIAS_VALIDADE, 0), NVL(:DIAS_INCUBACAO, 0),\n"
    "       :CODIGO_ALMOXARIFADO, :CODIGO_material, :CODIGO_UNIDADE_PESO, :ROMANEIO_COMPOSICAO, :ID_TAMANHO, :EMBALAGEM,\n"
    "       :VOLUME, :CODIGO_BARRA, :PADRAO_CODIGO_BARRA, :SUBSTITUICAO_PIS_COFINS, :METODO_CONVERSAO_UNIDADE, :ID_EMBALAGEM,\n"
    "       :ID_CLASSIFICACAO_FISCAL, :SUBSTITUICAO_RETENCAO, :VALOR_UNITARIO_RETENCAO, :ALIQUOTA_RETENCAO, :DESCONTA_DIFERENCA_ICMS, :EMBALAGEM_INDIVIDUAL,\n"
    "       :EMBALAGEM_COLETIVA, :REGISTRO_ROTULO, :DESCRICAO_MINISTERIO, :CONVERTE_CAIXA, :QUANTIDADE_EMBALAGEM, :TEMPO_INCUBACAO,\n"
    "       :DESCRICAO_CERTIFICADO, :NBM, :tipo_frete, :COMESTIVEL, :CREDITO_PRESUMIDO, :OBSERVACAO,\n"
    "       :TIPO_CLASSIFICACAO, :DESCRICAO_ETIQUETA, :UTILIZA_PAGAMENTO_ICMS, :ID_TIPO_CONSERVACAO, :SEXO, :PERMITE_CARREGAR_PRODUCAO_DIA,\n"
    "       :REGISTRO_MINISTERIO, :CODIGO_TIPO_EMBALAGEM, :ID_GRUPO, :TARA_PRODUCAO, :PRINCIPAL, :quantidade_minima_pecas,\n"
    "       :quantidade_maxima_pecas, :NATUREZA, :CODIGO_INAC, :RENDIMENTO_PADRAO, :PERMITE_PESO_PADRAO, :HAM,\n"
    "       :EMITIR_ETIQUETA, :UNIDADE_MEDIDA_INDEA, :CODIGO_EMBALAGEM_INDEA, :ID_FICHA_TECNICA, :ID_INSPECAO_FEDERAL, :DESTACA_IPI_BASE_CALCULO_ICMS,\n"
    "       :PERMITE_PEDIDO_SEM_LEITOR, :MOVIMENTACAO_PRODUCAO, :TIPO_UNIDADE_EXPEDICAO, :TARA_CARRETILHA, :TARA_GANCHEIRA, :APURACAO_QUANTIDADE_EXPEDIDA,\n"
    "       :RENDIMENTO_COMPOSTO, :FATOR_RASTREABILIDADE_DESOSSA, :UTILIZA_GANCHEIRA, :VALIDA_PRODUCAO_PESO_PADRAO, :VARIACAO_PESO_PADRAO_MINIMO, :VARIACAO_PESO_PADRAO_MAXIMO,\n"
    "       :PERCENTUAL_LIMITE_PESO, :TIPO_PESO_PADRAO, :CPE, :LIMITE_PESO_MINIMO, :LIMITE_PESO_MAXIMO, :PERTENCE_VARIAS_FAMILIAS,\n"
    "       :FORMA_EXPEDICAO_PADRAO, :EXIGE_EXPEDIR_TODAS_ETIQUETAS, :MULTIPLAS_ETQ_EXPEDICAO, :IMPRIMIR_ETIQUETA_PRODUCAO, :EPDV_QUANTIDADE_SECUNDARIA, :ID_LAYOUT_ETQ_INTERNA,\n"
    "       :FORMA_MOVIMENTACAO, :TIPO_PECA, :INF_PESO_BRUTO_FECHA_ROMANEIO, :ENDERECAR_AUTOMATICAMENTE, :ID_CAMARA, :ID_ENDERECO_ALMOXARIFADO,\n"
    "       :TARA_VARA, :VALIDAR_LIMITE_PESO, :TIPO_LIMITE_PESO, :PESO_EXPED_MINIMO, :PESO_EXPED_MAXIMO, :UTILIZA_RECIPIENTE_INDUSTRIAL,\n"
    "       :INGREDIENTES, :EXIGE_ETIQUETA_INTERNA, :CODIGO_GRUPO, :CODIGO_FAMILIA, :CODIGO_MARCA, :ID_TIPO_ITEM_EFD,\n"
    "       :ID_GENERO_ITEM, :ID_CLASSIFICACAO_ITEM_NFE, :CODIGO_EX_IPI, :CODIGO_LST, :ALIQUOTA_ICMS_INTERNO, :CODIGO_PRODUTO_ANP,\n"
    "       :DESCRICAO_PRODUTO_ANP, :ANP_PERCENTUAL_MIXGN, :FORMA_COMPRA)\n";

// All the columns the insert writes: the material's fiscal columns too, so
// that an update keeps them in step with the material.
const char* const kSqlAlteraProduto =
    "update /*PRG# 1733*/ TALVO_VEN.PRODUTO\n"
    "   SET CODIGO_PRODUTO = :CODIGO_PRODUTO, SEQUENCIAL_LINHA = :SEQUENCIAL_LINHA, CLASSIFICACAO_FISCAL = :CLASSIFICACAO_FISCAL, CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,\n"
    "       CODIGO_IDENTIFICACAO = :CODIGO_IDENTIFICACAO, ALIQUOTA_ICMS = NVL(:ALIQUOTA_ICMS, 0), PESO_BRUTO = :PESO_BRUTO, PESO_LIQUIDO = :PESO_LIQUIDO,\n"
    "       ESPECIE_VOLUME = :ESPECIE_VOLUME, MARCA = :MARCA, DESCRICAO = :DESCRICAO, SEQUENCIAL_GRUPO_ICMS = :SEQUENCIAL_GRUPO_ICMS,\n"
    "       DESCRICAO_FATURAMENTO = :DESCRICAO_FATURAMENTO, CODIGO_SITUACAO_TRIBUTARIA = :CODIGO_SITUACAO_TRIBUTARIA, TIPO = :TIPO, DESCRICAO_EXPORTACAO = :DESCRICAO_EXPORTACAO,\n"
    "       SIF = :SIF, QUANTIDADE_CAIXA = :QUANTIDADE_CAIXA, QUANTIDADE_CAIXA_PALLET = :QUANTIDADE_CAIXA_PALLET, SITUACAO = 0,\n"
    "       USUARIO_APROVACAO = 0, DIAS_VALIDADE = NVL(:DIAS_VALIDADE, 0), DIAS_INCUBACAO = NVL(:DIAS_INCUBACAO, 0), CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,\n"
    "       CODIGO_material = :CODIGO_material, CODIGO_UNIDADE_PESO = :CODIGO_UNIDADE_PESO, ROMANEIO_COMPOSICAO = :ROMANEIO_COMPOSICAO, ID_TAMANHO = :ID_TAMANHO,\n"
    "       EMBALAGEM = :EMBALAGEM, VOLUME = :VOLUME, CODIGO_BARRA = :CODIGO_BARRA, PADRAO_CODIGO_BARRA = :PADRAO_CODIGO_BARRA,\n"
    "       SUBSTITUICAO_PIS_COFINS = :SUBSTITUICAO_PIS_COFINS, METODO_CONVERSAO_UNIDADE = :METODO_CONVERSAO_UNIDADE, ID_EMBALAGEM = :ID_EMBALAGEM, ID_CLASSIFICACAO_FISCAL = :ID_CLASSIFICACAO_FISCAL,\n"
    "       SUBSTITUICAO_RETENCAO = :SUBSTITUICAO_RETENCAO, VALOR_UNITARIO_RETENCAO = :VALOR_UNITARIO_RETENCAO, ALIQUOTA_RETENCAO = :ALIQUOTA_RETENCAO, DESCONTA_DIFERENCA_ICMS = :DESCONTA_DIFERENCA_ICMS,\n"
    "       EMBALAGEM_INDIVIDUAL = :EMBALAGEM_INDIVIDUAL, EMBALAGEM_COLETIVA = :EMBALAGEM_COLETIVA, REGISTRO_ROTULO = :REGISTRO_ROTULO, DESCRICAO_MINISTERIO = :DESCRICAO_MINISTERIO,\n"
    "       CONVERTE_CAIXA = :CONVERTE_CAIXA, QUANTIDADE_EMBALAGEM = :QUANTIDADE_EMBALAGEM, TEMPO_INCUBACAO = :TEMPO_INCUBACAO, DESCRICAO_CERTIFICADO = :DESCRICAO_CERTIFICADO,\n"
    "       NBM = :NBM, tipo_frete = :tipo_frete, COMESTIVEL = :COMESTIVEL, CREDITO_PRESUMIDO = :CREDITO_PRESUMIDO,\n"
    "       OBSERVACAO = :OBSERVACAO, TIPO_CLASSIFICACAO = :TIPO_CLASSIFICACAO, DESCRICAO_ETIQUETA = :DESCRICAO_ETIQUETA, UTILIZA_PAGAMENTO_ICMS = :UTILIZA_PAGAMENTO_ICMS,\n"
    "       ID_TIPO_CONSERVACAO = :ID_TIPO_CONSERVACAO, SEXO = :SEXO, PERMITE_CARREGAR_PRODUCAO_DIA = :PERMITE_CARREGAR_PRODUCAO_DIA, REGISTRO_MINISTERIO = :REGISTRO_MINISTERIO,\n"
    "       CODIGO_TIPO_EMBALAGEM = :CODIGO_TIPO_EMBALAGEM, ID_GRUPO = :ID_GRUPO, TARA_PRODUCAO = :TARA_PRODUCAO, PRINCIPAL = :PRINCIPAL,\n"
    "       quantidade_minima_pecas = :quantidade_minima_pecas, quantidade_maxima_pecas = :quantidade_maxima_pecas, NATUREZA = :NATUREZA, CODIGO_INAC = :CODIGO_INAC,\n"
    "       RENDIMENTO_PADRAO = :RENDIMENTO_PADRAO, PERMITE_PESO_PADRAO = :PERMITE_PESO_PADRAO, HAM = :HAM, EMITIR_ETIQUETA = :EMITIR_ETIQUETA,\n"
    "       UNIDADE_MEDIDA_INDEA = :UNIDADE_MEDIDA_INDEA, CODIGO_EMBALAGEM_INDEA = :CODIGO_EMBALAGEM_INDEA, ID_FICHA_TECNICA = :ID_FICHA_TECNICA, ID_INSPECAO_FEDERAL = :ID_INSPECAO_FEDERAL,\n"
    "       DESTACA_IPI_BASE_CALCULO_ICMS = :DESTACA_IPI_BASE_CALCULO_ICMS, PERMITE_PEDIDO_SEM_LEITOR = :PERMITE_PEDIDO_SEM_LEITOR, MOVIMENTACAO_PRODUCAO = :MOVIMENTACAO_PRODUCAO, TIPO_UNIDADE_EXPEDICAO = :TIPO_UNIDADE_EXPEDICAO,\n"
    "       TARA_CARRETILHA = :TARA_CARRETILHA, TARA_GANCHEIRA = :TARA_GANCHEIRA, APURACAO_QUANTIDADE_EXPEDIDA = :APURACAO_QUANTIDADE_EXPEDIDA, RENDIMENTO_COMPOSTO = :RENDIMENTO_COMPOSTO,\n"
    "       FATOR_RASTREABILIDADE_DESOSSA = :FATOR_RASTREABILIDADE_DESOSSA, UTILIZA_GANCHEIRA = :UTILIZA_GANCHEIRA, VALIDA_PRODUCAO_PESO_PADRAO = :VALIDA_PRODUCAO_PESO_PADRAO, VARIACAO_PESO_PADRAO_MINIMO = :VARIACAO_PESO_PADRAO_MINIMO,\n"
    "       VARIACAO_PESO_PADRAO_MAXIMO = :VARIACAO_PESO_PADRAO_MAXIMO, PERCENTUAL_LIMITE_PESO = :PERCENTUAL_LIMITE_PESO, TIPO_PESO_PADRAO = :TIPO_PESO_PADRAO, CPE = :CPE,\n"
    "       LIMITE_PESO_MINIMO = :LIMITE_PESO_MINIMO, LIMITE_PESO_MAXIMO = :LIMITE_PESO_MAXIMO, PERTENCE_VARIAS_FAMILIAS = :PERTENCE_VARIAS_FAMILIAS, FORMA_EXPEDICAO_PADRAO = :FORMA_EXPEDICAO_PADRAO,\n"
    "       EXIGE_EXPEDIR_TODAS_ETIQUETAS = :EXIGE_EXPEDIR_TODAS_ETIQUETAS, MULTIPLAS_ETQ_EXPEDICAO = :MULTIPLAS_ETQ_EXPEDICAO, IMPRIMIR_ETIQUETA_PRODUCAO = :IMPRIMIR_ETIQUETA_PRODUCAO, EPDV_QUANTIDADE_SECUNDARIA = :EPDV_QUANTIDADE_SECUNDARIA,\n"
    "       ID_LAYOUT_ETQ_INTERNA = :ID_LAYOUT_ETQ_INTERNA, FORMA_MOVIMENTACAO = :FORMA_MOVIMENTACAO, TIPO_PECA = :TIPO_PECA, INF_PESO_BRUTO_FECHA_ROMANEIO = :INF_PESO_BRUTO_FECHA_ROMANEIO,\n"
    "       ENDERECAR_AUTOMATICAMENTE = :ENDERECAR_AUTOMATICAMENTE, ID_CAMARA = :ID_CAMARA, ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO, TARA_VARA = :TARA_VARA,\n"
    "       VALIDAR_LIMITE_PESO = :VALIDAR_LIMITE_PESO, TIPO_LIMITE_PESO = :TIPO_LIMITE_PESO, PESO_EXPED_MINIMO = :PESO_EXPED_MINIMO, PESO_EXPED_MAXIMO = :PESO_EXPED_MAXIMO,\n"
    "       UTILIZA_RECIPIENTE_INDUSTRIAL = :UTILIZA_RECIPIENTE_INDUSTRIAL, INGREDIENTES = :INGREDIENTES, EXIGE_ETIQUETA_INTERNA = :EXIGE_ETIQUETA_INTERNA, CODIGO_GRUPO = :CODIGO_GRUPO,\n"
    "       CODIGO_FAMILIA = :CODIGO_FAMILIA, CODIGO_MARCA = :CODIGO_MARCA, ID_TIPO_ITEM_EFD = :ID_TIPO_ITEM_EFD, ID_GENERO_ITEM = :ID_GENERO_ITEM,\n"
    "       ID_CLASSIFICACAO_ITEM_NFE = :ID_CLASSIFICACAO_ITEM_NFE, CODIGO_EX_IPI = :CODIGO_EX_IPI, CODIGO_LST = :CODIGO_LST, ALIQUOTA_ICMS_INTERNO = :ALIQUOTA_ICMS_INTERNO,\n"
    "       CODIGO_PRODUTO_ANP = :CODIGO_PRODUTO_ANP, DESCRICAO_PRODUTO_ANP = :DESCRICAO_PRODUTO_ANP, ANP_PERCENTUAL_MIXGN = :ANP_PERCENTUAL_MIXGN, FORMA_COMPRA = :FORMA_COMPRA\n"
    " where SEQUENCIAL_PRODUTO = :OLD_SEQUENCIAL_PRODUTO\n";

// Finds the row by the key it had when it was read, as the update does, so edits of other columns
// don't matter.
const char* const kSqlExcluiProduto =
    "delete /*PRG# 1733*/ from TALVO_VEN.PRODUTO\n"
    " where SEQUENCIAL_PRODUTO = :OLD_SEQUENCIAL_PRODUTO";

namespace {

// Title of the warning that ProdutoBeforePost shows when the fiscal classification is missing.
constexpr const char* kAdvertencia = ".:: Advertência ::.";

// The material's fiscal columns that the product follows.
const char* const kColunasFiscais[] = {"ID_GENERO_ITEM", "ID_CLASSIFICACAO_ITEM_NFE", "CODIGO_EX_IPI", "CODIGO_LST",
                                       "ALIQUOTA_ICMS_INTERNO", "CODIGO_PRODUTO_ANP", "DESCRICAO_PRODUTO_ANP",
                                       "ANP_PERCENTUAL_MIXGN", "FORMA_COMPRA"};

// A field that the dataset lacks reads as null instead of failing, so the product can be filled
// from a material query that doesn't select every column. Together with Atribui this means that a
// missing source column clears the target.
Variant ValorDe(TDataSet& ds, const char* campo) {
    const TField* f = ds.FindField(campo);
    return f ? f->Value() : Variant();
}
// Null and "" count as empty, a single space doesn't.
bool Vazio(const Variant& v) { return v.IsNull() || v.AsString().empty(); }
// Null goes through Clear, so the field becomes null rather than receiving a converted value.
// Unlike ValorDe, this expects the target field to exist.
void Atribui(TDataSet& ds, const char* campo, const Variant& v) {
    TField& f = ds.FieldByName(campo);
    if (v.IsNull()) f.Clear();
    else f.SetValue(v);
}

} // namespace

// Ties query, update statements and data source together and installs the events. The event
// lambdas capture this, so the object has to stay at its address while the query can still fire
// them.
TProdutoFaturamento::TProdutoFaturamento() {
    Q_Produto.Name = "Q_Produto";
    Q_Produto.DatabaseName = "Data_Base";
    Q_Produto.SQL().SetText(kSqlProduto);
    Q_Produto.SetCachedUpdates(true);
    Upd_Produto.Name = "Upd_Produto";
    Upd_Produto.InsertSQL.SetText(kSqlInsereProduto);
    Upd_Produto.ModifySQL.SetText(kSqlAlteraProduto);
    Upd_Produto.DeleteSQL.SetText(kSqlExcluiProduto);
    Q_Produto.SetUpdateObject(&Upd_Produto);
    DS_Produto.SetDataSet(&Q_Produto);
    // Runs within Append, before NovoProduto sets its own values, and reads the material at once:
    // without an earlier Abre there is no material to read.
    Q_Produto.AfterInsert = [this](TDataSet& p) {
        TDataSet& m = *material_;
        // The key is drawn when the row is created, not when it is written, so the insert
        // statement finds it already in the row.
        p.FieldByName("sequencial_produto").SetAsFloat(qk::frame::ProximoSequencial("TALVO_VEN.SQ_PRODUTO"));
        // The product code is the material code as text. The cast drops the fraction part, so
        // 1250.0 becomes "1250" and not "1250.000000".
        p.FieldByName("codigo_produto").SetAsString(std::to_string(int64_t(m.FieldByName("CODIGO_MATERIAL").AsFloat())));
        // These columns have the same name in both datasets, so one name serves for source and
        // target.
        for (const char* c : {"codigo_material", "codigo_almoxarifado", "classificacao_fiscal", "codigo_unidade_medida",
                              "peso_bruto", "peso_liquido", "DESTACA_IPI_BASE_CALCULO_ICMS", "CODIGO_BARRA",
                              "PADRAO_CODIGO_BARRA"})
            Atribui(p, c, ValorDe(m, c));
        // From here the names differ: the material's NOME fills the product's description and, if
        // that is still empty, the billing description too.
        Atribui(p, "descricao", ValorDe(m, "NOME"));
        // The billing description takes at most 60 characters, counted from position 1: a name of
        // 75 letters keeps its first 60.
        if (Vazio(p.FieldByName("descricao_faturamento").Value()))
            p.FieldByName("descricao_faturamento").SetAsString(qk::Utf8Copy(ValorDe(m, "NOME").AsString(), 1, 60));
        // The family decides the product type and the product line. The second lookup joins family
        // and line through Sequencial_Linha to get the line's code; NovoProduto later replaces it
        // through LinhaExit, which also fills in description and key.
        const Variant familia = ValorDe(m, "codigo_familia");
        Atribui(p, "tipo", qk::frame::RetornaCampo("TALVO_MAT.Familia", "tipo_produto", "codigo_familia", "", familia));
        Atribui(p, "codigo_linha",
                qk::frame::RetornaCampo("TALVO_MAT.Familia F, TALVO_VEN.Linha L", "L.Codigo_Linha", "F.Codigo_Familia",
                                        "L.Sequencial_Linha = F.Sequencial_Linha", familia));
        // These start out equal to the material's. On later posts ProdutoBeforePost copies the
        // fiscal ones again each time, the classification ones only where the stored product has
        // none. SEQUENCIAL_GRUPO_ICMS is just a first value, since NovoProduto overwrites it when
        // the ICMS group table has a row.
        for (const char* c : {"CODIGO_IDENTIFICACAO", "CODIGO_GRUPO", "CODIGO_FAMILIA", "CODIGO_MARCA",
                              "ID_TIPO_ITEM_EFD", "ID_GENERO_ITEM", "ID_CLASSIFICACAO_ITEM_NFE", "CODIGO_EX_IPI",
                              "CODIGO_LST", "ALIQUOTA_ICMS_INTERNO", "CODIGO_PRODUTO_ANP", "DESCRICAO_PRODUTO_ANP",
                              "ANP_PERCENTUAL_MIXGN", "FORMA_COMPRA", "SEQUENCIAL_GRUPO_ICMS"})
            Atribui(p, c, ValorDe(m, c));
        // MARCA holds the brand's text, while CODIGO_MARCA above holds its code.
        Atribui(p, "MARCA", ValorDe(m, "DESCRICAO_MARCA"));
        // The box quantity of 1 has a consequence: with the unit copied from the material it meets
        // the condition in ProdutoAfterPost, so posting a new product also updates the material's
        // products in other units.
        for (const char* c : {"quantidade_caixa", "PRINCIPAL", "quantidade_minima_pecas", "PERMITE_PEDIDO_SEM_LEITOR",
                              "IMPRIMIR_ETIQUETA_PRODUCAO", "EPDV_QUANTIDADE_SECUNDARIA"})
            p.FieldByName(c).SetAsInteger(1);
        // Together with the minimum of 1 above, a new product starts with a range of 1 to 99
        // pieces.
        p.FieldByName("quantidade_maxima_pecas").SetAsInteger(99);
        // Start values of the columns that hold letter codes. FieldByName is used here, so the
        // product query has to deliver each of them.
        const std::pair<const char*, const char*> textos[] = {
            {"converte_caixa", "A"}, {"TIPO_PESO_PADRAO", "A"}, {"metodo_conversao_unidade", "E"},
            {"tipo_frete", "C"}, {"FORMA_MOVIMENTACAO", "C"}, {"tipo_classificacao", "CCO"}, {"natureza", "P"},
            {"SEXO", "S"}, {"MOVIMENTACAO_PRODUCAO", "M"}, {"TIPO_UNIDADE_EXPEDICAO", "U"},
            {"FORMA_EXPEDICAO_PADRAO", "L"}, {"TIPO_LIMITE_PESO", "L"}};
        for (const auto& [c, v] : textos) p.FieldByName(c).SetAsString(v);
        // Flags, tares and percentages start at 0 rather than null. FindField skips a name that
        // the query doesn't deliver, so this list may hold columns that are absent from the view.
        for (const char* c :
             {"tributa_ipi", "aliquota_ipi", "substituicao_pis_cofins", "substituicao_retencao", "volume",
              "romaneio_composicao", "desconta_diferenca_icms", "credito_presumido", "comestivel",
              "embalagem_individual", "embalagem_coletiva", "utiliza_pagamento_icms", "PERMITE_CARREGAR_PRODUCAO_DIA",
              "TARA_PRODUCAO", "RENDIMENTO_PADRAO", "PERMITE_PESO_PADRAO", "EMITIR_ETIQUETA", "TARA_GANCHEIRA",
              "TARA_CARRETILHA", "APURACAO_QUANTIDADE_EXPEDIDA", "RENDIMENTO_COMPOSTO", "FATOR_RASTREABILIDADE_DESOSSA",
              "UTILIZA_GANCHEIRA", "VALIDA_PRODUCAO_PESO_PADRAO", "VARIACAO_PESO_PADRAO_MINIMO",
              "VARIACAO_PESO_PADRAO_MAXIMO", "PERCENTUAL_LIMITE_PESO", "PERTENCE_VARIAS_FAMILIAS",
              "EXIGE_EXPEDIR_TODAS_ETIQUETAS", "MULTIPLAS_ETQ_EXPEDICAO", "ENDERECAR_AUTOMATICAMENTE", "TARA_VARA",
              "VALIDAR_LIMITE_PESO", "UTILIZA_RECIPIENTE_INDUSTRIAL", "MULTIPLAS_ETQ_EXPEDICAO_IMP",
              "EXIGE_ETIQUETA_INTERNA"})
            if (TField* f = p.FindField(c)) f->SetAsInteger(0);
    };
    // Both handlers run inside Post: an abort in the first keeps the row from being posted, and
    // the second works on the values just posted, before ApplyUpdates writes them.
    Q_Produto.BeforePost = [this](TDataSet& p) { ProdutoBeforePost(p); };
    Q_Produto.AfterPost = [this](TDataSet& p) { ProdutoAfterPost(p); };
}

// Takes the data source off the query before the members are destroyed, so that it no longer
// points to a query that is going away.
TProdutoFaturamento::~TProdutoFaturamento() { DS_Produto.SetDataSet(nullptr); }

// Keeps only a pointer to the material, which the caller owns and has to keep alive as long as
// this object uses it. The query is closed first because a new parameter value takes effect only
// on the next Open; call this again when the material changes.
void TProdutoFaturamento::Abre(TDataSet& material) {
    material_ = &material;
    Q_Produto.Close();
    Q_Produto.ParamByName("CODIGO_MATERIAL").SetAsFloat(material.FieldByName("CODIGO_MATERIAL").AsFloat());
    Q_Produto.Open();
}

// Answers from the loaded rows, including a new one not written yet. ProdutoGravado asks the table
// instead, so the two differ between a change in the cache and its writing: a product deleted only
// in the cache is still counted there.
bool TProdutoFaturamento::TemProduto() { return Q_Produto.Active() && !Q_Produto.IsEmpty(); }

// Looks past the cache at the table. COUNT(*) gives one row even when nothing matches, so the
// first field can be read without an IsEmpty test.
bool TProdutoFaturamento::ProdutoGravado() {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("SELECT COUNT(*) FROM TALVO_VEN.PRODUTO WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL");
    q->ParamByName("CODIGO_MATERIAL").SetAsFloat(material_->FieldByName("CODIGO_MATERIAL").AsFloat());
    q->Open();
    return q->Fields(0).AsFloat() > 0;
}

// The caption is more than display text: GravaProduto compares it with kGerarProduto to tell a
// first creation from an update. Each call runs a query.
std::string TProdutoFaturamento::CaptionBotao() { return ProdutoGravado() ? kAtualizarProduto : kGerarProduto; }

// Append comes first, because it fires AfterInsert with the general defaults; the steps after it
// then refine line, tax situation and ICMS group. The row stays in insert state until GravaProduto
// posts it.
void TProdutoFaturamento::NovoProduto() {
    Q_Produto.Append();
    // A single space, not "": Oracle stores an empty string as null.
    Q_Produto.FieldByName("especie_volume").SetAsString(" ");
    auto linha = qk::frame::NovaQuery();
    linha->SQL().Add("SELECT /*PRG# 1733*/ LINHA.CODIGO_LINHA");
    linha->SQL().Add("FROM TALVO_VEN.LINHA, TALVO_MAT.FAMILIA");
    linha->SQL().Add("WHERE FAMILIA.SEQUENCIAL_LINHA = LINHA.SEQUENCIAL_LINHA");
    linha->SQL().Add("AND FAMILIA.CODIGO_FAMILIA = :CODIGO_FAMILIA");
    linha->ParamByName("CODIGO_FAMILIA").SetValue(ValorDe(*material_, "CODIGO_FAMILIA"));
    linha->Open();
    // A family without a line, or a line without a code, takes the else branch, where the empty
    // text makes LinhaExit clear the three line fields, including the code that AfterInsert may
    // have set.
    if (!linha->IsEmpty() && !linha->Fields(0).IsNull()) {
        Q_Produto.FieldByName("CODIGO_LINHA").SetValue(linha->Fields(0).Value());
        LinhaExit(linha->Fields(0).AsString());
    } else {
        LinhaExit("");
    }
    // MIN without GROUP BY returns one row even from an empty table, with null in it. That is why
    // the null test below is enough here and for the ICMS group. The result is a proposal: of the
    // codes "10", "20" and "41" it takes "10".
    auto st = qk::frame::NovaQuery();
    st->SQL().Add("SELECT /*PRG# 1733*/ MIN(codigo_situacao_tributaria) CODIGO FROM TALVO_FIS.Situacao_Tributaria ");
    st->Open();
    if (!st->Fields(0).IsNull()) Q_Produto.FieldByName("codigo_situacao_tributaria").SetAsString(st->Fields(0).AsString());
    auto gi = qk::frame::NovaQuery();
    gi->SQL().Add("SELECT MIN(sequencial_grupo_icms) SEQUENCIAL FROM TALVO_VEN.Grupo_ICMS ");
    gi->Open();
    if (!gi->Fields(0).IsNull()) {
        Q_Produto.FieldByName("sequencial_grupo_icms").SetValue(gi->Fields(0).Value());
        // Only the key came from the query above; code and description are looked up from it so
        // that the form shows the same group as the one stored.
        const Variant codigo = qk::frame::RetornaCampo("TALVO_VEN.Grupo_Icms", "Codigo_Grupo_Icms",
                                                       "sequencial_grupo_icms", "", gi->Fields(0).Value());
        Atribui(Q_Produto, "codigo_grupo_icms", codigo);
        Atribui(Q_Produto, "descricao_grupo_icms",
                qk::frame::RetornaCampo("TALVO_VEN.Grupo_Icms", "Descricao", "sequencial_grupo_icms", "",
                                        gi->Fields(0).Value()));
    }
}

// Takes the line code typed by the user, or found by NovoProduto, and sets code, description and
// key together, so the three never describe different lines after it returns. Unlike GrupoIcmsExit
// it puts the product into edit state itself if need be.
void TProdutoFaturamento::LinhaExit(const std::string& texto) {
    if (!Q_Produto.Editing()) Q_Produto.Edit();
    // Blank text is a valid entry here and removes the line; GravaProduto is the one that insists
    // on it.
    if (qk::Trim(texto).empty()) {
        for (const char* c : {"descricao_linha", "Codigo_Linha", "sequencial_linha"}) Q_Produto.FieldByName(c).Clear();
        return;
    }
    // The description doubles as the existence test: null is taken as an unknown code. The abort
    // comes before any field is set, so after a wrong code the row still holds the previous line.
    const Variant d = qk::frame::RetornaCampo("TALVO_VEN.Linha", "Descricao", "Codigo_Linha", "", Variant(texto));
    if (d.IsNull()) {
        qk::ui::MessageDlg(kMsgLinhaIncorreta, qk::ui::TMsgDlgType::mtWarning, qk::ui::mbOK);
        qk::Abort();
    }
    Q_Produto.FieldByName("Codigo_Linha").SetAsString(texto);
    Q_Produto.FieldByName("descricao_linha").SetValue(d);
    // Of the three fields only this key is written to the table; code and description appear in
    // neither the insert nor the update statement.
    Q_Produto.FieldByName("sequencial_linha")
        .SetValue(qk::frame::RetornaCampo("TALVO_VEN.Linha", "sequencial_linha", "Codigo_Linha", "", Variant(texto)));
}

// The counterpart of LinhaExit for the ICMS group. Outside edit or insert state it does nothing,
// so leaving the input while merely browsing neither checks the text nor starts an edit.
void TProdutoFaturamento::GrupoIcmsExit(const std::string& texto) {
    if (!Q_Produto.Editing()) return;
    if (qk::Trim(texto).empty()) {
        for (const char* c : {"descricao_grupo_icms", "Codigo_Grupo_Icms", "sequencial_grupo_icms"})
            Q_Produto.FieldByName(c).Clear();
        return;
    }
    // As with the line, a null description means an unknown code, and the abort leaves the earlier
    // group in place.
    const Variant d = qk::frame::RetornaCampo("TALVO_VEN.Grupo_Icms", "Descricao", "Codigo_Grupo_Icms", "", Variant(texto));
    if (d.IsNull()) {
        qk::ui::MessageDlg(kMsgGrupoIcmsIncorreto, qk::ui::TMsgDlgType::mtWarning, qk::ui::mbOK);
        qk::Abort();
    }
    Q_Produto.FieldByName("Codigo_Grupo_Icms").SetAsString(texto);
    Q_Produto.FieldByName("descricao_grupo_icms").SetValue(d);
    // The key is what the insert and update statements store; the code typed by the user only
    // leads to it.
    Q_Produto.FieldByName("sequencial_grupo_icms")
        .SetValue(qk::frame::RetornaCampo("TALVO_VEN.Grupo_Icms", "sequencial_grupo_icms", "Codigo_Grupo_Icms", "",
                                          Variant(texto)));
}

// Checks and completes the row just before it is posted. The classification part applies to new
// and existing products, the part after the early return only to existing ones. An abort here
// travels out through Post, and in GravaProduto it leads to the rollback.
void TProdutoFaturamento::ProdutoBeforePost(TDataSet& p) {
    TDataSet& m = *material_;
    // Only materials of type "M" need a fiscal classification; for other types the check and the
    // lookup are skipped and the id stays as it is.
    if (ValorDe(m, "TIPO_MATERIAL").AsString() == "M") {
        const Variant codigo = ValorDe(m, "CODIGO_CLASSIFICACAO_FISCAL");
        if (Vazio(codigo)) {
            qk::ui::MessageDlg(kMsgClassificacaoFiscalProduto, qk::ui::TMsgDlgType::mtWarning, qk::ui::mbOK,
                               kAdvertencia);
            qk::Abort();
        }
        // Turns the classification code into the id that the product stores. A code that the table
        // doesn't know sets the id to null and the post goes on; ProdutoAfterPost then compares
        // that id with the material's.
        auto q = qk::frame::NovaQuery();
        q->SQL().Add("Select /*PRG# 1733*/ id_classificacao_fiscal ");
        q->SQL().Add("  from talvo_fis.classificacao_fiscal");
        q->SQL().Add(" where codigo_classificacao = :cod_classificacao");
        q->ParamByName("cod_classificacao").SetAsString(codigo.AsString());
        q->Open();
        Atribui(p, "id_classificacao_fiscal", q->IsEmpty() ? Variant() : q->Fields(0).Value());
    }
    // A new row got all of the following from the material in AfterInsert.
    if (p.State() == TDataSetState::dsInsert) return;
    // Reads the product as stored, because the choice below depends on the table and not on the
    // row being edited. If the stored brand code is null and the material's is 7, the product gets
    // 7; if the stored one is 5, the edited row's value is left alone.
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("select codigo_identificacao, codigo_grupo, codigo_familia, codigo_marca, id_tipo_item_efd ");
    q->SQL().Add("   from talvo_ven.produto p  ");
    q->SQL().Add(" where p.codigo_material  = :codigo_material ");
    q->ParamByName("codigo_material").SetAsFloat(m.FieldByName("CODIGO_MATERIAL").AsFloat());
    q->Open();
    if (!q->IsEmpty())
        for (const char* c : {"codigo_identificacao", "codigo_grupo", "codigo_familia", "codigo_marca", "id_tipo_item_efd"})
            if (Vazio(q->FieldByName(c).Value())) Atribui(p, c, ValorDe(m, c));
    // The fiscal columns follow the material's.
    for (const char* c : kColunasFiscais) Atribui(p, c, ValorDe(m, c));
}

// Carries a posted product's values to two places: to the material's products in other units, and
// its fiscal classification back to the material. The first part writes to the table at once,
// while the posted row itself still waits in the cache, so GravaProduto opens its transaction
// before Post and can undo both.
void TProdutoFaturamento::ProdutoAfterPost(TDataSet& p) {
    TDataSet& m = *material_;
    // Only the base product passes its values on: one per box and in the material's own unit. A
    // product with a box quantity of 12, or in another unit, changes no others.
    if (p.FieldByName("QUANTIDADE_CAIXA").AsFloat() == 1 &&
        p.FieldByName("CODIGO_UNIDADE_MEDIDA").AsString() == ValorDe(m, "CODIGO_UNIDADE_MEDIDA").AsString()) {
        // The condition on the unit keeps the product just posted, which has the material's unit,
        // out of the result. A row whose unit is null is left out too, since <> is not true for
        // null.
        auto outros = qk::frame::NovaQuery();
        outros->SQL().Add("SELECT  /*PRG# 1733*/ P.SEQUENCIAL_PRODUTO");
        outros->SQL().Add("   FROM TALVO_VEN.PRODUTO P,");
        outros->SQL().Add("        TALVO_MAT.MATERIAL M");
        outros->SQL().Add("  WHERE P.CODIGO_MATERIAL       = :MATERIAL");
        outros->SQL().Add("    AND P.CODIGO_MATERIAL       = M.CODIGO_MATERIAL");
        outros->SQL().Add("    AND P.CODIGO_UNIDADE_MEDIDA <> M.CODIGO_UNIDADE_MEDIDA");
        outros->ParamByName("MATERIAL").SetAsFloat(m.FieldByName("CODIGO_MATERIAL").AsFloat());
        outros->Open();
        // One list feeds both the text of the update and its parameters, so a column added here is
        // copied without further changes, provided that the product query delivers it.
        const char* const colunas[] = {"ALIQUOTA_IPI", "PESO_BRUTO", "PESO_LIQUIDO", "ESPECIE_VOLUME",
                                       "SEQUENCIAL_GRUPO_ICMS", "ROMANEIO_COMPOSICAO", "SUBSTITUICAO_RETENCAO",
                                       "VALOR_UNITARIO_RETENCAO", "ALIQUOTA_RETENCAO", "VOLUME", "TRIBUTA_IPI",
                                       "DESTACA_IPI_BASE_CALCULO_ICMS", "SUBSTITUICAO_PIS_COFINS",
                                       "DESCONTA_DIFERENCA_ICMS", "PERCENTUAL_LIMITE_PESO", "ID_CLASSIFICACAO_FISCAL"};
        for (; !outros->Eof(); outros->Next()) {
            auto u = qk::frame::NovaQuery();
            u->SQL().Add("update /*PRG# 1733*/ TALVO_VEN.PRODUTO");
            // Builds the SET list: the first line is "   set ALIQUOTA_IPI = :ALIQUOTA_IPI,", the
            // next ones are indented instead, and the last, ID_CLASSIFICACAO_FISCAL, has no comma,
            // which SQL would reject before the WHERE.
            for (size_t i = 0; i < std::size(colunas); ++i)
                u->SQL().Add(std::string(i == 0 ? "   set " : "       ") + colunas[i] + " = :" + colunas[i] +
                             (i + 1 < std::size(colunas) ? "," : ""));
            u->SQL().Add(" where SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
            for (const char* c : colunas) u->ParamByName(c).SetValue(p.FieldByName(c).Value());
            u->ParamByName("SEQUENCIAL_PRODUTO").SetValue(outros->Fields(0).Value());
            u->ExecSQL();
        }
    }
    // Null needs its own comparison: null and null count as equal, null and 8 as different, and
    // only two filled ids are compared as numbers. Without a difference the material isn't
    // touched.
    const Variant idProduto = p.FieldByName("ID_CLASSIFICACAO_FISCAL").Value();
    const Variant idMaterial = ValorDe(m, "ID_CLASSIFICACAO_FISCAL");
    if (idProduto.IsNull() != idMaterial.IsNull() || (!idProduto.IsNull() && idProduto.AsFloat() != idMaterial.AsFloat())) {
        if (!m.Editing()) m.Edit();
        Atribui(m, "ID_CLASSIFICACAO_FISCAL", idProduto);
        // Id and code are changed together where both datasets have the code field, so the
        // material doesn't show the code of another classification.
        if (m.FindField("codigo_classificacao_fiscal") && p.FindField("classificacao_fiscal"))
            Atribui(m, "codigo_classificacao_fiscal", ValorDe(p, "classificacao_fiscal"));
        m.Post();
        // Post ends the material's edit state; it is opened again so that the user can go on
        // editing and the material's save still follows.
        m.Edit();
    }
}

// Calls the package procedure in an anonymous PL/SQL block, with the material code as text without
// decimals. GravaProduto runs it after ApplyUpdates and before Commit: the product row is then in
// the table, and an error from the procedure takes the row back as well.
void TProdutoFaturamento::ExecutaBlocoServidor() {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add(" begin  ");
    q->SQL().Add("  begin ");
    q->SQL().Add("   talvo_ven.pkg_produto.setar_parametros_inciais(:p_codigo_material); ");
    q->SQL().Add("  end;  ");
    q->SQL().Add(" end;   ");
    q->ParamByName("p_codigo_material")
        .SetAsString(std::to_string(int64_t(material_->FieldByName("CODIGO_MATERIAL").AsFloat())));
    q->ExecSQL();
}

// Expects the product query open on the product to write, either a new row from NovoProduto or an
// existing one. The two texts are only tested for being filled; their codes were checked by
// LinhaExit and GrupoIcmsExit. It returns normally only after the commit and otherwise leaves by
// exception or abort.
void TProdutoFaturamento::GravaProduto(const std::string& linhaTexto, const std::string& grupoIcmsTexto) {
    // Happens before the checks, so the material is in edit state even when one of them aborts.
    if (!material_->Editing()) material_->Edit();
    if (qk::Trim(linhaTexto).empty() || qk::Trim(grupoIcmsTexto).empty()) {
        qk::ui::MessageDlg(kMsgLinhaGrupoIcms, qk::ui::TMsgDlgType::mtWarning, qk::ui::mbOK);
        qk::Abort();
    }
    // Has to be asked before anything is written: afterwards the product is in the table, and the
    // message would speak of an update even for a new one.
    const bool gerar = CaptionBotao() == kGerarProduto;
    if (!Q_Produto.Editing()) Q_Produto.Edit();
    // Covers existing rows and a volume kind that the user has cleared; NovoProduto sets the same
    // space for new ones.
    if (Q_Produto.FieldByName("especie_volume").IsNull()) Q_Produto.FieldByName("especie_volume").SetAsString(" ");
    // The work of "Gerar Produto": its own transaction, or a savepoint inside one open.
    qk::db::Transaction t(Q_Produto.Database(), "QK_PRODUTO");
    // The order matters: Post runs the two events and puts the row into the cache, ApplyUpdates
    // sends it to the table, and the server block then works with the row in place. Commit comes
    // last, so that a failure in any step undoes all of them.
    try {
        Q_Produto.Post();
        Q_Produto.ApplyUpdates();
        ExecutaBlocoServidor();
        t.Commit();
    } catch (...) {
        t.Rollback();
        // Drops the cached changes, so that a later save doesn't try to write them again. An error
        // in doing so is swallowed on purpose, since the rethrow below should report the first
        // failure.
        try {
            Q_Produto.CancelUpdates();
        } catch (...) {
        }
        throw;
    }
    // ApplyUpdates only sends the changes; this marks them as done. It comes after the commit
    // because a failed commit must still find them in the cache to cancel.
    Q_Produto.CommitUpdates();
    qk::ui::MessageDlg(gerar ? kMsgProdutoGerado : kMsgProdutoAtualizado, qk::ui::TMsgDlgType::mtInformation,
                       qk::ui::mbOK);
    // Puts the product back into edit state, so that the form's fields accept input right after
    // the message.
    if (TemProduto()) Q_Produto.Edit();
}

// Returns true when the switch may stay off, either because there is no product or because its
// delete is now in the cache. False means that the user kept the product; the material's flag is
// then back at "1", so that switch and product agree.
bool TProdutoFaturamento::DesmarcaFaturamento() {
    if (!TemProduto()) return true;
    if (qk::ui::MessageDlg(kMsgExcluirProdutoFaturamento, qk::ui::TMsgDlgType::mtConfirmation, qk::ui::mbYesNo) !=
        qk::ui::mrYes) {
        if (!material_->Editing()) material_->Edit();
        material_->FieldByName("HABILITA_FATURAMENTO").SetAsString("1");
        return false;
    }
    // Unposted input is dropped, since the row is about to go anyway.
    if (Q_Produto.Editing()) Q_Produto.Cancel();
    Q_Produto.Delete();   // waits in the cache for the material's save
    return true;
}

// Meant to run inside the material's transaction. It sends the changes but doesn't clear the
// cache, because the save can still fail afterwards; GravacaoTerminada does that once the outcome
// is known. Without a pending change it does nothing, so it can be called on each save.
void TProdutoFaturamento::AplicaNaGravacao() {
    if (!Q_Produto.Active() || !Q_Produto.UpdatesPending()) return;
    Q_Produto.ApplyUpdates();
}

void TProdutoFaturamento::GravacaoTerminada(bool confirmada) {
    // A save that rolled back leaves the delete pending for the next one.
    if (confirmada && Q_Produto.Active() && Q_Produto.UpdatesPending()) Q_Produto.CommitUpdates();
}

} // namespace qk::catalogue
