// The material detail form as a table: the header, the tab control and its
// tabs, each section followed by what goes into it, in the order the focus
// follows. A field's row says where it goes, its caption, its field, its
// kind and, for a code, the description looked up and the search of its
// button; the exit runs as the user leaves the edit.
#include "catalogue/u_suprimentos_detalhe.h"

#include "frame/u_talvo.h"
#include "framework/pesquisa_global.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"

namespace qk::catalogue {

namespace {

// Whole-number text that can be joined to the end of a statement: company 3 gives "3", with no
// decimals or separators that would break the SQL.
std::string Empresa() { return qk::FormatFloat("0", qk::frame::RetornaEmpresa().AsFloat()); }

// The searches' statements; the warehouse's and the return type's are followed by the current company's code;
// the ICMS group's serves the material's and the product's.
constexpr const char* kPesquisaFamilia =
    "select /*PRG# 1733*/ nome \"Nome\", codigo_familia \"Código\" "
    "from talvo_mat.familia ";
// Offers the active groups of a single family. The :familia parameter has no value here; the
// group's row in ItensTela passes a function that fills it from the material when the search
// opens, so this text cannot be used by a row without such a function.
constexpr const char* kPesquisaGrupo =
    "select /*PRG# 1733*/ nome \"Nome\", codigo_grupo \"Código\" from talvo_mat.grupo \n"
    " where codigo_familia = :familia \n"
    "   and ativo          = 1 ";
// The description is the first column and the code the second, as in the other statements that go
// through EscolheNaPesquisaGlobal. Keep that order in a new one, because what the search returns
// is written to the field as the code.
constexpr const char* kPesquisaIdentificacao =
    "select /*PRG# 1733*/ descricao \"Descrição\", codigo_identificacao \"Código\" "
    "from talvo_mat.identificacao ";
// The :wordsearch parameter stays in the text for the search to fill with what the user types.
// Only this statement and the warehouse's have it, and only their rows pass palavra as true; the
// flag and the text must change together.
constexpr const char* kPesquisaMarca =
    "select /*PRG# 1733*/ descricao \"Nome\", codigo_marca \"Código\" from talvo_mat.marca \n"
    " WHERE Descricao like :wordsearch ";
// The unit's code is not turned into a number on its way to the material: its row leaves numero at
// false, and its edit works in capitals.
constexpr const char* kPesquisaUnidade =
    "select /*PRG# 1733*/ descricao \"Descrição\", codigo_unidade_medida \"Código\" "
    "from talvo_mat.unidade_medida ";
// The code comes first and the description third, after the NCM code, which is why its row passes
// 3 to PesquisaGlobal2 where the others pass 2. A column added before the description would need a
// new number there.
constexpr const char* kPesquisaClassificacaoFiscal =
    "Select /*PRG# 1733*/ CODIGO_CLASSIFICACAO \"Código\", codigo_ncm \"Código NCM\", "
    "substr(DESCRICAO,1,255) \"Descrição\" From Talvo_Fis.CLASSIFICACAO_FISCAL";
// Must end at the equals sign, as the company's code is added straight after it: for company 3 the
// text finishes with "CODIGO_EMPRESA= 3". A further condition or an order clause would have to go
// before this one or after the joined code.
constexpr const char* kPesquisaTipoDevolucao =
    "Select /*PRG# 1733*/ codigo_tipo_devolucao \"Código\", DESCRICAO \"Descrição\", "
    "CODIGO_EMPRESA \"Empresa\" From Talvo_mat.tipo_devolucao Where CODIGO_EMPRESA= ";
// The name filter stands before the company's condition because the company's code is joined to
// the very end: for company 3 the statement closes with "CODIGO_EMPRESA=3".
constexpr const char* kPesquisaAlmoxarifado =
    "select /*PRG# 1733*/ Nome \"Nome\", codigo_almoxarifado \"Código\" from talvo_mat.v_almoxarifado \n"
    " WHERE Nome like :wordsearch  AND CODIGO_EMPRESA=";
// Both rows that use it pass numero as true, so the chosen code is stored through AsFloat, whether
// it goes to the material or to its product.
constexpr const char* kPesquisaGrupoIcms =
    "SELECT /*PRG# 1733*/ descricao \"Descrição\", Codigo_Grupo_Icms \"Código\" \n"
    "FROM TALVO_VEN.Grupo_Icms";
// Used for the product only. Its row passes numero as false, so PesquisaProduto stores the line's
// code as text.
constexpr const char* kPesquisaLinha =
    "SELECT /*PRG# 1733*/ descricao \"Descrição\", Codigo_Linha \"Código\" \n"
    "FROM TALVO_VEN.Linha";
// Code first, description second: the description's position is the 2 that the row hands to
// PesquisaGlobal2.
constexpr const char* kPesquisaTipoEfd =
    "Select /*PRG# 1733*/ codigo_tipo_efd \"Código\", descricao \"Descrição\" "
    "From talvo_fis.tipo_item_efd";
// The cut to 150 characters affects only the list that the user chooses from; the material
// receives the code, and the description beside the edit is a field of its own.
constexpr const char* kPesquisaGenero =
    "Select /*PRG# 1733*/ codigo \"Código\", substr(descricao,1,150) \"Descrição\" "
    "From talvo_fis.Genero_Item";
// Same shape as the genus statement, with the code in the first column and the shortened
// description in the second, so the two searches take the same arguments.
constexpr const char* kPesquisaClassificacaoItem =
    "Select /*PRG# 1733*/ codigo \"Código\", substr(descricao,1,150) \"Descrição\" "
    "From talvo_fis.Classificacao_Item_Nfe";

// A statement that does not change.
std::function<std::string()> Sql(const char* sql) {
    // Gives fixed text the same form as the statements that are put together with the company's
    // code at the time of the search. Only the pointer is captured, so the text must live as long
    // as the form's handlers; the constants above do, a temporary string's buffer would not.
    return [sql] { return std::string(sql); };
}

} // namespace

// Describes the whole form as data and creates no control itself. A container's row stands before
// the rows that name it in .dentro, and the two names must match letter by letter: "geralEsquerda"
// is declared inside "abaGeral" before the groups that go into it. The exits and searches capture
// this, so the returned rows must not be used after the form is gone. A new code needs its field,
// its description's field, an exit that looks the description up and a search that writes to the
// same dataset as the edit.
std::vector<ItemTela> TF_SuprimentosDetalhe::ItensTela() {
    using enum TipoItem;
    using A = Arranjo;
    // Marks the rows that edit the product and not the material. The field CODIGO_GRUPO_ICMS
    // appears twice, under Estoque for the material and under Faturamento with this source, so the
    // source is what tells them apart. A row with this source takes its search from
    // PesquisaProduto, which writes to the product's query; the other two searches write to the
    // material.
    auto* produto = &DS_Produto;
    // The members of each row are named in the order the struct declares them, as C++ requires;
    // one out of order does not compile, and one left out keeps its default. In .opcoes each pair
    // is the caption and then the value for the field: "Serviço" is shown where "S" is stored.
    return {
        // ------------------------------------------------------------ header
        {.tipo = Painel, .nome = "Cabecalho", .margens = true},
        {.tipo = Edit, .dentro = "Cabecalho", .rotulo = "Código", .campo = "CODIGO_MATERIAL", .em = {0},
         .saida = [this] { CodigoMaterialExit(); }},
        {.tipo = Edit, .dentro = "Cabecalho", .rotulo = "Descrição", .campo = "NOME", .em = {1, 0, 1, 3},
         .maiusculas = true},
        {.tipo = Codigo, .dentro = "Cabecalho", .rotulo = "Família", .campo = "CODIGO_FAMILIA", .em = {2},
         .descricao = "FAMILIA", .saida = [this] { FamiliaExit(); },
         .pesquisa = PesquisaGlobal(Sql(kPesquisaFamilia), false)},
        {.tipo = Codigo, .dentro = "Cabecalho", .rotulo = "Grupo", .campo = "CODIGO_GRUPO", .em = {3},
         .descricao = "GRUPO", .saida = [this] { GrupoExit(); },
         .pesquisa = PesquisaGlobal(Sql(kPesquisaGrupo), false, false,
                                    [this](qk::db::TQuery& q) {
                                        // Runs when the search opens and not when the table is
                                        // built, so the list follows the family that the material
                                        // has at that moment, even if it was changed after the
                                        // form was shown.
                                        q.ParamByName("familia").SetAsFloat(
                                            Material().FieldByName("CODIGO_FAMILIA").AsFloat());
                                    })},
        {.tipo = Opcoes, .dentro = "Cabecalho", .rotulo = "Tipo", .campo = "TIPO_MATERIAL", .em = {0, 4, 4, 1},
         .opcoes = {{"Material", "M"}, {"Serviço", "S"}}},
        {.tipo = Abas, .nome = "Abas", .estica = 1},

        // ------------------------------------------------------------ Geral
        {.tipo = Aba, .dentro = "Abas", .rotulo = "Geral", .nome = "abaGeral", .arranjo = A::Horizontal},
        {.tipo = Painel, .dentro = "abaGeral", .nome = "geralEsquerda", .estica = 2, .arranjo = A::Vertical},
        {.tipo = Grupo, .dentro = "geralEsquerda", .rotulo = "Un&idades Equivalentes",
         .nome = "GroupBoxUnidadesEquivalentes", .estica = 1, .arranjo = A::Vertical},
        // Both columns within the group's width (the description's own width would push the factor out of sight).
        {.tipo = Grade, .dentro = "GroupBoxUnidadesEquivalentes", .fonte = &DS_Unidade_Equivalente,
         .nome = "grdUnidadeEquivalente",
         .colunasGrade = {{"Unidade Medida", "DESCRICAO_UNIDADE_MEDIDA", 150}, {"Fator Conversão", "FATOR_CONVERSAO"}},
         .botoes = true},
        {.tipo = Grupo, .dentro = "geralEsquerda", .rotulo = "&Observações", .nome = "GroupBoxObservacoes",
         .estica = 1, .arranjo = A::Vertical},
        {.tipo = Memo, .dentro = "GroupBoxObservacoes", .campo = "OBSERVACAO"},
        {.tipo = Painel, .dentro = "abaGeral", .nome = "geralDireita", .estica = 3, .arranjo = A::Vertical},
        {.tipo = Opcoes, .dentro = "geralDireita", .rotulo = "Classificação", .campo = "XYZ",
         .opcoes = {{"X", "X"}, {"Y", "Y"}, {"Z", "Z"}}, .colunasOpcoes = 3},
        // Its height follows the type (TipoMaterialLayout).
        {.tipo = Painel, .dentro = "geralDireita", .nome = "pnlIdentificacao", .colunaElastica = 3},
        {.tipo = Codigo, .dentro = "pnlIdentificacao", .rotulo = "Identificação", .campo = "CODIGO_IDENTIFICACAO",
         .em = {1}, .descricao = "DESCRICAO_IDENTIFICACAO", .saida = [this] { IdentificacaoExit(); },
         .pesquisa = PesquisaGlobal(Sql(kPesquisaIdentificacao), false)},
        {.tipo = Codigo, .dentro = "pnlIdentificacao", .rotulo = "Marca", .campo = "CODIGO_MARCA", .em = {2},
         .descricao = "DESCRICAO_MARCA", .saida = [this] { MarcaExit(); },
         .pesquisa = PesquisaGlobal(Sql(kPesquisaMarca), true)},
        {.tipo = Codigo, .dentro = "pnlIdentificacao", .rotulo = "Unidade Principal", .campo = "CODIGO_UNIDADE_MEDIDA",
         .em = {3}, .descricao = "UNIDADE_MEDIDA", .maiusculas = true, .saida = [this] { UnidadeExit(); },
         .pesquisa = PesquisaGlobal(Sql(kPesquisaUnidade), false)},
        {.tipo = Edit, .dentro = "pnlIdentificacao", .rotulo = "Peso Bruto", .campo = "PESO_BRUTO", .em = {4}},
        {.tipo = Edit, .dentro = "pnlIdentificacao", .rotulo = "Peso Líquido", .campo = "PESO_LIQUIDO", .em = {5}},
        {.tipo = Caixa, .dentro = "pnlIdentificacao", .rotulo = "Aplicação Direta", .campo = "APLICACAO_DIRETA",
         .em = {4, 2, 1, 2}},
        {.tipo = Painel, .dentro = "geralDireita", .nome = "pnlClassificacaoFiscal", .colunaElastica = 3},
        {.tipo = Codigo, .dentro = "pnlClassificacaoFiscal", .rotulo = "Classificação Fiscal",
         .campo = "CODIGO_CLASSIFICACAO_FISCAL", .em = {0}, .descricao = "DESCRICAO_CLASSIFICACAO_FISCAL",
         .saida = [this] { ClassificacaoFiscalExit(); },
         .pesquisa = PesquisaGlobal2(Sql(kPesquisaClassificacaoFiscal), 3)},
        {.tipo = Texto, .dentro = "pnlClassificacaoFiscal", .rotulo = "Código NCM", .campo = "CODIGO_NCM", .em = {1}},
        // Hidden for both types.
        {.tipo = Painel, .dentro = "geralDireita", .nome = "pnlEtiqueta", .colunaElastica = 3},
        {.tipo = Codigo, .dentro = "pnlEtiqueta", .rotulo = "Tipo Etiqueta", .campo = "ID_LAYOUT_EXP", .em = {0},
         .descricao = "DESCRICAO_LAYOUT_EXP"},
        {.tipo = Caixa, .dentro = "pnlEtiqueta", .rotulo = "Utiliza Controle de Lote de Validade",
         .campo = "UTILIZA_LOTE_VALIDADE", .em = {1, 0, 1, 4}, .opcoes = {{"", "S"}, {"", "N"}}},
        {.tipo = Painel, .dentro = "geralDireita", .nome = "Pnl_DestacaIpiBaseImposto", .arranjo = A::Vertical},
        {.tipo = Caixa, .dentro = "Pnl_DestacaIpiBaseImposto", .rotulo = "Destaca IPI Base de Cálculo Imposto",
         .campo = "DESTACA_IPI_BASE_CALCULO_ICMS"},
        {.tipo = Painel, .dentro = "geralDireita", .nome = "pnlCodigoBarra"},
        {.tipo = Edit, .dentro = "pnlCodigoBarra", .rotulo = "Código Barra", .campo = "CODIGO_BARRA", .em = {0},
         .larguraMaxima = 180, .saida = [this] { CodigoBarraExit(); }},
        {.tipo = Opcoes, .dentro = "pnlCodigoBarra", .campo = "PADRAO_CODIGO_BARRA", .em = {1, 0, 1, 4},
         .opcoes = {{"Uso Interno", "UI"}, {"GTIN-8", "8"}, {"GTIN-12", "12"}, {"GTIN-13", "13"}, {"GTIN-14", "14"}},
         .colunasOpcoes = 5},
        {.tipo = Espaco, .dentro = "geralDireita"},

        // ------------------------------------------------------------ Estoque
        {.tipo = Aba, .dentro = "Abas", .rotulo = "Estoque", .nome = "abaEstoque", .arranjo = A::Vertical},
        {.tipo = Painel, .dentro = "abaEstoque", .nome = "estoqueTopo", .arranjo = A::Horizontal},
        // Shown for a material only.
        {.tipo = Painel, .dentro = "estoqueTopo", .nome = "pnlDurabilidade", .estica = 1},
        {.tipo = Edit, .dentro = "pnlDurabilidade", .rotulo = "Durabilidade EPI", .campo = "DURABILIDADE_EPI",
         .em = {0}},
        {.tipo = Opcoes, .dentro = "pnlDurabilidade", .rotulo = "Validação Durabilidade",
         .campo = "TIPO_VALIDACAO_DURABILIDADE", .em = {1, 0, 1, 4}, .opcoes = {{"Material", "M"}, {"Grupo", "G"}},
         .colunasOpcoes = 2},
        {.tipo = Codigo, .dentro = "pnlDurabilidade", .rotulo = "Tipo de Devolução", .campo = "CODIGO_TIPO_DEVOLUCAO",
         .em = {2}, .descricao = "DESCRICAO_TIPO_DEVOLUCAO", .saida = [this] { TipoDevolucaoExit(); },
         .pesquisa = PesquisaGlobal2([] { return kPesquisaTipoDevolucao + Empresa(); }, 2)},
        {.tipo = Painel, .dentro = "estoqueTopo", .nome = "pnlAlmoxarifadoPadrao", .estica = 1},
        {.tipo = Codigo, .dentro = "pnlAlmoxarifadoPadrao", .rotulo = "Almoxarifado Padrão",
         .campo = "CODIGO_ALMOXARIFADO", .em = {0}, .descricao = "NOME_ALMOXARIFADO",
         .saida = [this] { AlmoxarifadoExit(); },
         .pesquisa = PesquisaGlobal([] { return kPesquisaAlmoxarifado + Empresa(); }, true)},
        {.tipo = Grupo, .dentro = "pnlAlmoxarifadoPadrao", .rotulo = "Transferência", .nome = "gbTransferencia",
         .em = {1, 0, 1, 4}},
        {.tipo = Codigo, .dentro = "gbTransferencia", .rotulo = "Grupo ICMS", .campo = "CODIGO_GRUPO_ICMS", .em = {0},
         .descricao = "DESCRICAO", .saida = [this] { GrupoIcmsExit(); },
         .pesquisa = PesquisaGlobal(Sql(kPesquisaGrupoIcms), false, true)},
        {.tipo = Grupo, .dentro = "abaEstoque", .rotulo = "Almoxarifados", .nome = "gbAlmoxarifados", .estica = 1,
         .arranjo = A::Vertical},
        // Every column within the tab's width.
        {.tipo = Grade, .dentro = "gbAlmoxarifados", .fonte = &DS_Enderecamento, .nome = "grdEnderecamento",
         .colunasGrade = {{"Almoxarifado", "CODIGO_ALMOXARIFADO"}, {"Descrição", "NOME", 200}, {"Ativo", "ATIVADO"},
                          {"Empresa", "CODIGO_EMPRESA"}, {"Endereçamento", "ENDERECAMENTO", 180},
                          {"Und", "CODIGO_UNIDADE_MEDIDA"}, {"Estoque Mínimo", "ESTOQUE_MINIMO"},
                          {"Estoque Máximo", "ESTOQUE_MAXIMO"}},
         .botoes = true},
        {.tipo = Grupo, .dentro = "abaEstoque", .rotulo = "Estoque por Almoxarifado", .nome = "gbEstoqueAlmoxarifado",
         .estica = 1, .arranjo = A::Vertical},
        {.tipo = Grade, .dentro = "gbEstoqueAlmoxarifado", .fonte = &DS_Estoque, .nome = "grdEstoque",
         .colunasGrade = {{"Almoxarifado", "CODIGO_ALMOXARIFADO"}, {"Descrição", "NOME_ALMOXARIFADO"},
                          {"Empresa", "CODIGO_EMPRESA"}, {"Custo Médio", "CUSTO_MEDIO"},
                          {"Saldo", "QUANTIDADE_ATUAL"}}},
        {.tipo = Painel, .dentro = "abaEstoque", .nome = "pnlMovimentos"},
        {.tipo = Texto, .dentro = "pnlMovimentos", .rotulo = "Última Entrada", .campo = "ULTIMA_ENTRADA",
         .fonte = &DS_Informativo, .em = {0, 0}, .larguraMinima = 110},
        {.tipo = Texto, .dentro = "pnlMovimentos", .rotulo = "Ultima Saída", .campo = "ULTIMA_SAIDA",
         .fonte = &DS_Informativo, .em = {0, 2}, .larguraMinima = 110},
        {.tipo = Texto, .dentro = "pnlMovimentos", .rotulo = "Estoque Atual ", .campo = "ESTOQUE_TOTAL",
         .fonte = &DS_Estoque, .em = {0, 4}, .larguraMinima = 110},
        {.tipo = Edit, .dentro = "pnlMovimentos", .rotulo = "Valor Última Compra", .campo = "CUSTO_MERCADO",
         .em = {1}, .larguraMaxima = 140},
        {.tipo = Legenda, .dentro = "pnlMovimentos",
         .rotulo = "Valor inicial a ser considerado quando ainda não se tem movimentação de compra registrada "
                   "no sistema",
         .em = {1, 2, 1, 4}, .quebraLinha = true},

        // ------------------------------------------------------------ Compra
        {.tipo = Aba, .dentro = "Abas", .rotulo = "Compra", .nome = "abaCompra", .arranjo = A::Vertical},
        {.tipo = Painel, .dentro = "abaCompra", .nome = "pnlCompra", .colunaElastica = 3},
        {.tipo = Edit, .dentro = "pnlCompra", .rotulo = "Lead Time", .campo = "LEAD_TIME", .em = {0},
         .larguraMaxima = 80},
        {.tipo = Edit, .dentro = "pnlCompra", .rotulo = "Lote Econômico", .campo = "LOTE_ECONOMICO", .em = {1},
         .larguraMaxima = 120},
        {.tipo = Opcoes, .dentro = "pnlCompra", .rotulo = "Forma Compra ", .campo = "FORMA_COMPRA", .em = {0, 2, 2, 1},
         .opcoes = {{"Processo de Compra", "PC"}, {"Compra Direta", "DI"}, {"Ambos", "AM"}}, .colunasOpcoes = 3},
        {.tipo = Grupo, .dentro = "abaCompra", .rotulo = "Conversão de Unidades", .nome = "gbConversaoUnidades",
         .estica = 1, .arranjo = A::Vertical},
        {.tipo = Grade, .dentro = "gbConversaoUnidades", .fonte = &DS_Conversao_Unidade, .nome = "grdConversao",
         .colunasGrade = {{"Unidade Compra", "UNIDADE_MEDIDA"}, {"Fator Conversão", "FATOR_CONVERSAO"},
                          {"Padrão", "DESCRICAO_DEFAULT"}},
         .botoes = true, .modificaComAlt = true},
        {.tipo = Grupo, .dentro = "abaCompra", .rotulo = "Fornecedores", .nome = "gbFornecedores", .estica = 1,
         .arranjo = A::Vertical},
        {.tipo = Grade, .dentro = "gbFornecedores", .fonte = &DS_Fornecimento, .nome = "grdFornecedores",
         .colunasGrade = {{"Fornecedor", "CODIGO_FORNECEDOR"}, {"Razão Social", "RAZAO_SOCIAL_FORNECEDOR"},
                          {"Cod. Fabricante", "CODIGO_MATERIAL_FORNECEDOR"},
                          {"Descrição Material Fornecedor", "DESCRICAO"}, {"Und", "CODIGO_UNIDADE_MEDIDA"}},
         .botoes = true},

        // ------------------------------------------------------------ Etiqueta: kept for the stored row, never reached
        {.tipo = Aba, .dentro = "Abas", .rotulo = "Etiqueta", .nome = "abaEtiqueta"},
        {.tipo = Edit, .dentro = "abaEtiqueta", .rotulo = "Razão Social Fabricante",
         .campo = "RAZAO_SOCIAL_FABRICANTE", .em = {0}},
        {.tipo = Edit, .dentro = "abaEtiqueta", .rotulo = "CNPJ Fabricante", .campo = "CGC_FABRICANTE", .em = {1}},
        {.tipo = Edit, .dentro = "abaEtiqueta", .rotulo = "País Origem", .campo = "PAIS_ORIGEM", .em = {2}},
        {.tipo = Edit, .dentro = "abaEtiqueta", .rotulo = "Largura", .campo = "LARGURA", .em = {3}},
        {.tipo = Edit, .dentro = "abaEtiqueta", .rotulo = "Composição 1", .campo = "COMPOSICAO1", .em = {4}},
        {.tipo = Edit, .dentro = "abaEtiqueta", .rotulo = "Composição 2", .campo = "COMPOSICAO2", .em = {5}},
        {.tipo = Edit, .dentro = "abaEtiqueta", .rotulo = "Composição 3", .campo = "COMPOSICAO3", .em = {6}},
        {.tipo = Espaco, .dentro = "abaEtiqueta", .em = {7}},

        // ------------------------------------------------------------ Observação
        {.tipo = Aba, .dentro = "Abas", .rotulo = "Observação", .nome = "abaObservacao", .arranjo = A::Vertical},
        {.tipo = Grade, .dentro = "abaObservacao", .fonte = &DS_Observacao_Material, .nome = "grdObservacao",
         .colunasGrade = {{"Código", "ID_OBSERVACAO_MATERIAL"}, {"Data", "DATA"}, {"Usuário", "USUARIO"},
                          {"Observação", "OBSERVACAO"}},
         .botoes = true},

        // ------------------------------------------------------------ Faturamento: the material's product
        {.tipo = Aba, .dentro = "Abas", .rotulo = "Faturamento", .nome = "abaFaturamento", .colunaElastica = 3},
        {.tipo = Caixa, .dentro = "abaFaturamento", .rotulo = "Habilita para o Faturamento",
         .campo = "HABILITA_FATURAMENTO", .em = {0, 0, 1, 4}},
        {.tipo = Codigo, .dentro = "abaFaturamento", .rotulo = "Linha", .campo = "CODIGO_LINHA", .fonte = produto,
         .em = {1}, .descricao = "DESCRICAO_LINHA", .saida = [this] { LinhaProdutoExit(); },
         .pesquisa = PesquisaProduto(kPesquisaLinha, false)},
        {.tipo = Codigo, .dentro = "abaFaturamento", .rotulo = "Grupo ICMS", .campo = "CODIGO_GRUPO_ICMS",
         .fonte = produto, .em = {2}, .descricao = "DESCRICAO_GRUPO_ICMS", .saida = [this] { GrupoIcmsProdutoExit(); },
         .pesquisa = PesquisaProduto(kPesquisaGrupoIcms, true)},
        {.tipo = Botao, .dentro = "abaFaturamento", .rotulo = kGerarProduto, .nome = "b_gerar_produto", .em = {3, 1}},
        {.tipo = Espaco, .dentro = "abaFaturamento", .em = {4}},

        // ------------------------------------------------------------ Fiscal
        {.tipo = Aba, .dentro = "Abas", .rotulo = "Fiscal", .nome = "abaFiscal", .arranjo = A::Vertical},
        {.tipo = Grupo, .dentro = "abaFiscal", .rotulo = "Combustível", .nome = "gbCombustivel", .colunaElastica = 3},
        {.tipo = Edit, .dentro = "gbCombustivel", .rotulo = "Código ANP", .campo = "CODIGO_PRODUTO_ANP", .em = {0},
         .saida = [this] { RegraAnp(true); }},
        {.tipo = Edit, .dentro = "gbCombustivel", .rotulo = "Descrição ANP", .campo = "DESCRICAO_PRODUTO_ANP",
         .em = {1, 0, 1, 3}},
        {.tipo = Edit, .dentro = "gbCombustivel", .rotulo = "Percentual de Gás Natural p/ GLP",
         .campo = "ANP_PERCENTUAL_MIXGN", .em = {2}},
        {.tipo = Grupo, .dentro = "abaFiscal", .rotulo = "EFD", .nome = "gbEfd", .colunaElastica = 3},
        {.tipo = Codigo, .dentro = "gbEfd", .rotulo = "Tipo", .campo = "CODIGO_TIPO_EFD", .em = {0},
         .descricao = "DESC_TIPO_EFD", .saida = [this] { TipoEfdExit(); },
         .pesquisa = PesquisaGlobal2(Sql(kPesquisaTipoEfd), 2)},
        {.tipo = Codigo, .dentro = "gbEfd", .rotulo = "Gênero", .campo = "CODIGO_GENERO", .em = {1},
         .descricao = "DESC_GENERO", .saida = [this] { GeneroExit(); },
         .pesquisa = PesquisaGlobal2(Sql(kPesquisaGenero), 2)},
        {.tipo = Codigo, .dentro = "gbEfd", .rotulo = "Classificação", .campo = "CODIGO_CLASSIFICACAO", .em = {2},
         .descricao = "DESC_CLASSIFICACAO", .saida = [this] { ClassificacaoItemExit(); },
         .pesquisa = PesquisaGlobal2(Sql(kPesquisaClassificacaoItem), 2)},
        {.tipo = Edit, .dentro = "gbEfd", .rotulo = "Código EX", .campo = "CODIGO_EX_IPI", .em = {3}},
        {.tipo = Edit, .dentro = "gbEfd", .rotulo = "Código do Serviço", .campo = "CODIGO_LST", .em = {4}},
        {.tipo = Edit, .dentro = "gbEfd", .rotulo = "Alíquota ICMS", .campo = "ALIQUOTA_ICMS_INTERNO", .em = {5}},
        {.tipo = Legenda, .dentro = "gbEfd", .rotulo = "%", .em = {5, 2}},
        {.tipo = Painel, .dentro = "abaFiscal", .nome = "pnlPapelImune", .colunaElastica = 3},
        {.tipo = Edit, .dentro = "pnlPapelImune", .rotulo = "Número RECOPI", .campo = "NUMERO_RECOPI", .em = {0}},
        {.tipo = Caixa, .dentro = "pnlPapelImune", .rotulo = "Papel Imune", .campo = "PAPEL_IMUNE", .em = {0, 2}},
        {.tipo = Espaco, .dentro = "abaFiscal"},

        // ------------------------------------------------------------ the two histories
        {.tipo = Aba, .dentro = "Abas", .rotulo = "Histórico Alteração", .nome = "abaHistorico",
         .arranjo = A::Vertical},
        {.tipo = Painel, .dentro = "abaHistorico", .nome = "pnlPeriodoHistorico", .arranjo = A::Horizontal},
        {.tipo = Data, .dentro = "pnlPeriodoHistorico", .rotulo = "Data Inicial", .nome = "dedtDataInicial"},
        {.tipo = Data, .dentro = "pnlPeriodoHistorico", .rotulo = "Data Final", .nome = "dedtDataFinal"},
        {.tipo = Botao, .dentro = "pnlPeriodoHistorico", .rotulo = "Pesquisar", .nome = "b_executa"},
        {.tipo = Espaco, .dentro = "pnlPeriodoHistorico"},
        {.tipo = Grade, .dentro = "abaHistorico", .fonte = &DS_Historico, .nome = "grdHistorico", .estica = 1,
         .colunasGrade = {{"Data", "DATA_ALTERACAO"}, {"Usuário", "USUARIO"}, {"Tabela", "NOME_TABELA"},
                          {"Valores", "VALORES"}}},
        {.tipo = Aba, .dentro = "Abas", .rotulo = "Histórico de Bloqueio ", .nome = "abaBloqueio",
         .arranjo = A::Vertical},
        {.tipo = Grade, .dentro = "abaBloqueio", .fonte = &DS_Bloqueio, .nome = "grdBloqueio",
         .colunasGrade = {{"Data", "DATA"}, {"Motivo", "MOTIVO"}, {"Ação", "TIPO"}, {"Usuário", "USUARIO"}}},
    };
}

// ---------------------------------------------------------------- searches

TF_SuprimentosDetalhe::Busca TF_SuprimentosDetalhe::PesquisaGlobal(std::function<std::string()> sql, bool palavra,
                                                                 bool numero,
                                                                 std::function<void(qk::db::TQuery&)> parametros) {
    // The handler runs on a later click, long after ItensTela has returned, so the statement's
    // function, the flags and the parameters' function are copied into it. The field to write is
    // taken from the edit that comes with the click, which lets one handler serve any code of the
    // material.
    return [this, sql, palavra, numero, parametros](const ControlesCampo& c) {
        // The focus moves first, so the control the user was in is left before the statement and
        // its parameters are read, and the user is back at this code once the search closes.
        c.edit->setFocus(Qt::OtherFocusReason);
        // The statement is built anew at each click, so a search limited by company uses the
        // company that is current at that time.
        const Variant v = EscolheNaPesquisaGlobal(sql(), palavra, parametros);
        if (v.IsNull()) return;
        qk::db::TDataSet& m = Material();
        // Reached only after a choice, so a cancelled search does not put the material into edit.
        // A row already being inserted or edited goes on as it is.
        if (!m.Editing()) m.Edit();
        // With numero the choice is stored as a number, whatever type the search returned;
        // otherwise the value goes in as it came. Among the callers here, only the material's ICMS
        // group asks for the number.
        if (numero) m.FieldByName(c.edit->DataField()).SetAsFloat(v.AsFloat());
        else m.FieldByName(c.edit->DataField()).SetValue(v);
        // A value written by code does not make the user leave the edit, so the exit is run by
        // hand; it is what brings the description for the new code. The test covers an edit that
        // has no exit.
        if (c.edit->OnExit) c.edit->OnExit();
    };
}

TF_SuprimentosDetalhe::Busca TF_SuprimentosDetalhe::PesquisaGlobal2(std::function<std::string()> sql, int coluna) {
    // Follows the same path as PesquisaGlobal, but with the shared search form, for the statements
    // that put the code in the first column. It has no place to bind parameters, so a value such
    // as the company's code must already be in the text that sql returns.
    return [this, sql, coluna](const ControlesCampo& c) {
        c.edit->setFocus(Qt::OtherFocusReason);
        auto* p = qk::framework::F_PesquisaGlobal2;
        // Without the shared form the click only moves the focus to the edit; the material is not
        // changed.
        if (!p) return;
        // The choice comes back as the code, the first column of these statements, while coluna is
        // the description's position: 3 for the fiscal classification, 2 for the return type and
        // the three EFD codes.
        const Variant v = p->Open(sql(), 1, coluna, 1, qk::framework::pgWordSearch);
        if (v.IsNull()) return;
        qk::db::TDataSet& m = Material();
        // Comes after the test for a cancelled search, so that merely opening and closing the
        // search leaves the material out of edit.
        if (!m.Editing()) m.Edit();
        m.FieldByName(c.edit->DataField()).SetValue(v);
        // Run by hand for the same reason as in PesquisaGlobal: the field already has the new
        // code, but the description still belongs to the old one.
        if (c.edit->OnExit) c.edit->OnExit();
    };
}

// The product's counterpart of the two searches above. It takes plain text and not a function,
// since the line's and the ICMS group's statements have neither a company nor parameters; the
// pointer is kept in the handler, so it must point to a constant.
TF_SuprimentosDetalhe::Busca TF_SuprimentosDetalhe::PesquisaProduto(const char* sql, bool numero) {
    return [this, sql, numero](const ControlesCampo& c) {
        qk::db::TDataSet& q = Faturamento.Q_Produto;
        // With the product's query closed there is no row to receive a code, so the click ends
        // before the focus moves or the search opens.
        if (!q.Active()) return;
        // Here the row enters edit before the search, unlike the material's searches, which wait
        // for a choice.
        if (!q.Editing()) q.Edit();
        c.edit->setFocus(Qt::OtherFocusReason);
        const Variant v = EscolheNaPesquisaGlobal(sql, false);
        if (v.IsNull()) return;
        // Looked up by the edit's own field name, so the same code writes CODIGO_LINHA or
        // CODIGO_GRUPO_ICMS depending on which button was clicked.
        qk::db::TField& campo = q.FieldByName(c.edit->DataField());
        // The flag chooses the stored type: the ICMS group goes in as a number, the line as text.
        // Unlike PesquisaGlobal, the second branch converts to a string and does not pass the
        // variant on.
        if (numero) campo.SetAsFloat(v.AsFloat());
        else campo.SetAsString(v.AsString());
        // Must follow the write, since the exit looks up the description from the code that is now
        // in the product's row.
        if (c.edit->OnExit) c.edit->OnExit();
    };
}

} // namespace qk::catalogue
