/*
 * Builds the three-language caption tables that the detail form and its dialogs hand to their
 * translation component. Comuns holds the rows that several forms share, and the public functions
 * use Com to put those shared rows in front of the rows of one form. A table is built on the first
 * call of its function and then stays in memory, so callers get a reference to the same constant
 * vector. Nothing is read from disk or from the database: a new caption or a corrected translation
 * is an edit of the literals here.
 */
#include "catalogue/traducoes_detalhe.h"

namespace qk::catalogue {
namespace {

// Portuguese, Spanish, English.
TabelaTraducao Com(std::initializer_list<TabelaTraducao> partes) {
    // The parts are joined in the order given and nothing is sorted or merged. A caption present
    // in two parts therefore stays twice in the result: "Unidade Medida" comes once from the
    // shared rows and once from the rows of the supplies form, with the same three texts. A
    // translation changed in one place has to be changed in the other as well.
    TabelaTraducao r;
    // Elements of an initializer_list are constant, so the rows are copied, not moved. The shared
    // table stays intact for the next form that asks for it.
    for (const TabelaTraducao& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// What the grids' buttons and menus and most forms share.
const TabelaTraducao& Comuns() {
    // A static inside the function is built on first use. That matters because Comuns is called
    // while the static table of another function is being initialised: the shared rows are sure to
    // exist by then, which two namespace-level tables in different source files could not promise.
    // A row added here reaches the seven public tables at once.
    static const TabelaTraducao t = {
        {"Adiciona", "Agrega", "Add"},
        {"Modifica", "Modifica", "Modify"},
        {"Exclui", "Borra", "Delete"},
        {"Código", "Código", "Code"},
        {"Descrição", "Descripción", "Description"},
        {"Família", "Familia", "Family"},
        {"Grupo", "Grupo", "Group"},
        {"Material", "Material", "Material"},
        {"Serviço", "Servicio", "Service"},
        {"Tipo", "Tipo", "Type"},
        {"Data", "Fecha", "Date"},
        {"Usuário", "Usuario", "User"},
        {"Observação", "Observación", "Note"},
        {"Almoxarifado", "Almacén", "Warehouse"},
        {"Empresa", "Empresa", "Company"},
        {"Ativo", "Activo", "Active"},
        {"Identificação", "Identificación", "Identification"},
        {"Marca", "Marca", "Brand"},
        {"Unidade Medida", "Unidad de Medida", "Unit of Measure"},
        {"Fator Conversão", "Factor de Conversión", "Conversion Factor"},
        {"Classificação", "Clasificación", "Classification"},
        {"Endereçamento", "Ubicación", "Location"},
        {"Estoque Mínimo", "Existencia Mínima", "Minimum Stock"},
        {"Estoque Máximo", "Existencia Máxima", "Maximum Stock"},
        {"Lead Time", "Plazo de Entrega", "Lead Time"},
        {"Linha", "Línea", "Line"},
        {"Grupo ICMS", "Grupo ICMS", "ICMS Group"},
        {"Aplicação Direta", "Aplicación Directa", "Direct Use"},
        {"Processo de Compra", "Proceso de Compra", "Purchase Process"},
        {"Compra Direta", "Compra Directa", "Direct Purchase"},
        {"Ambos", "Ambos", "Both"},
        {"Geral", "General", "General"},
        {"Unidade Compra", "Unidad de Compra", "Purchase Unit"},
        {"Padrão", "Estándar", "Default"},
        {"Und", "Und", "Unit"},
    };
    return t;
}

} // namespace

// The largest table, for the supplies detail form. An ampersand marks the shortcut letter of a
// caption: "Un&idades Equivalentes" and "Equ&ivalent Units" keep the I, while "&Observações"
// becomes "&Notes" and moves from O to N. Blanks at the end of some Portuguese texts, such as
// "Histórico de Bloqueio " and "Estoque Atual ", belong to the string, so trimming one changes the
// row's first column.
const TabelaTraducao& TraducaoSuprimentosDetalhe() {
    static const TabelaTraducao t = Com({Comuns(), {
        {"Detalhes Suprimento", "Detalles Suministro", "Supply Details"},
        {"Estoque", "Existencias", "Stock"},
        {"Compra", "Compra", "Purchase"},
        {"Faturamento", "Facturación", "Billing"},
        {"Fiscal", "Fiscal", "Tax"},
        {"Etiqueta", "Etiqueta", "Label"},
        {"Histórico Alteração", "Historial de Cambios", "Change History"},
        {"Histórico de Bloqueio ", "Historial de Bloqueos", "Block History"},
        {"Motivo", "Motivo", "Reason"},
        {"Ação", "Acción", "Action"},
        {"Pesquisar", "Buscar", "Search"},
        {"Data Inicial", "Fecha Inicial", "Start Date"},
        {"Data Final", "Fecha Final", "End Date"},
        {"Tabela", "Tabla", "Table"},
        {"Valores", "Valores", "Values"},
        {"Combustível", "Combustible", "Fuel"},
        {"Código ANP", "Código ANP", "ANP Code"},
        {"Descrição ANP", "Descripción ANP", "ANP Description"},
        {"Percentual de Gás Natural p/ GLP", "Porcentaje de Gas Natural p/ GLP", "Natural Gas Share in LPG"},
        {"EFD", "EFD", "EFD (tax file)"},
        {"Gênero", "Género", "Genre"},
        {"Código EX", "Código EX", "EX Code"},
        {"Código do Serviço", "Código del Servicio", "Service Code"},
        {"Alíquota ICMS", "Alícuota ICMS", "ICMS Rate"},
        {"Número RECOPI", "Número RECOPI", "RECOPI Number"},
        {"Papel Imune", "Papel Inmune", "Tax-Exempt Paper"},
        {"Habilita para o Faturamento", "Habilita para la Facturación", "Enable for Billing"},
        {"Gerar Produto", "Generar Producto", "Create Product"},
        {"Atualizar Produto", "Actualizar Producto", "Update Product"},
        {"Lote Econômico", "Lote Económico", "Economic Lot"},
        {"Forma Compra ", "Forma de Compra", "Purchase Method"},
        {"Conversão de Unidades", "Conversión de Unidades", "Unit Conversions"},
        {"Fornecedores", "Proveedores", "Suppliers"},
        {"Fornecedor", "Proveedor", "Supplier"},
        {"Razão Social", "Razón Social", "Company Name"},
        {"Cod. Fabricante", "Cód. Fabricante", "Maker Code"},
        {"Descrição Material Fornecedor", "Descripción Material Proveedor", "Supplier's Material Description"},
        {"Durabilidade EPI", "Durabilidad EPI", "PPE Durability"},
        {"Validação Durabilidade", "Validación Durabilidad", "Durability Check"},
        {"Tipo de Devolução", "Tipo de Devolución", "Return Type"},
        {"Almoxarifado Padrão", "Almacén Estándar", "Default Warehouse"},
        {"Transferência", "Transferencia", "Transfer"},
        {"Almoxarifados", "Almacenes", "Warehouses"},
        {"Estoque por Almoxarifado", "Existencias por Almacén", "Stock by Warehouse"},
        {"Custo Médio", "Costo Medio", "Average Cost"},
        {"Saldo", "Saldo", "Balance"},
        {"Última Entrada", "Última Entrada", "Last Receipt"},
        {"Ultima Saída", "Última Salida", "Last Issue"},
        {"Estoque Atual ", "Existencia Actual", "Current Stock"},
        {"Valor Última Compra", "Valor Última Compra", "Last Purchase Price"},
        {"Valor inicial a ser considerado quando ainda não se tem movimentação de compra registrada no sistema",
         "Valor inicial a considerar mientras no haya compras registradas en el sistema",
         "Starting value used while the system has no purchase recorded"},
        {"Un&idades Equivalentes", "Un&idades Equivalentes", "Equ&ivalent Units"},
        {"&Observações", "&Observaciones", "&Notes"},
        {"Unidade Principal", "Unidad Principal", "Main Unit"},
        {"Peso Bruto", "Peso Bruto", "Gross Weight"},
        {"Peso Líquido", "Peso Neto", "Net Weight"},
        {"Classificação Fiscal", "Clasificación Fiscal", "Tax Classification"},
        {"Código NCM", "Código NCM", "NCM Code"},
        {"Destaca IPI Base de Cálculo Imposto", "Destaca IPI en la Base del Impuesto", "Show IPI in the Tax Base"},
        {"Código Barra", "Código de Barras", "Barcode"},
        {"Uso Interno", "Uso Interno", "Internal Use"},
        {"Tipo Etiqueta", "Tipo de Etiqueta", "Label Type"},
        {"Razão Social Fabricante", "Razón Social Fabricante", "Maker's Company Name"},
        {"CNPJ Fabricante", "CNPJ Fabricante", "Maker's CNPJ"},
        {"País Origem", "País de Origen", "Country of Origin"},
        {"Largura", "Ancho", "Width"},
        {"Composição 1", "Composición 1", "Composition 1"},
        {"Composição 2", "Composición 2", "Composition 2"},
        {"Composição 3", "Composición 3", "Composition 3"},
        {"Unidade Medida", "Unidad de Medida", "Unit of Measure"},
    }});
    return t;
}

// One row of its own, the dialog's title. With the 35 shared rows the table holds 36, so the field
// labels of this dialog have to come from Comuns.
const TabelaTraducao& TraducaoConversaoUnidade() {
    static const TabelaTraducao t = Com({Comuns(), {
        {"Detalhes Conversão Unidade Medida", "Detalles Conversión Unidad de Medida", "Unit Conversion Details"},
    }});
    return t;
}

// The third column is not unique here: "Unidade" and the shared "Und" both read "Unit" in English.
// An English text therefore does not lead back to a single Portuguese one, and the Portuguese
// column is the one to identify a row by.
const TabelaTraducao& TraducaoUnidadeEquivalente() {
    static const TabelaTraducao t = Com({Comuns(), {
        {"Detalhes Unidade Equivalente", "Detalles Unidad Equivalente", "Equivalent Unit Details"},
        {"Método", "Método", "Method"},
        {"Unidade Menor", "Unidad Menor", "Smaller Unit"},
        {"Unidade Maior", "Unidad Mayor", "Larger Unit"},
        {"Unidade", "Unidad", "Unit"},
        {"Proporção", "Proporción", "Ratio"},
    }});
    return t;
}

// "Fornecedor" stands here and in the supplies table, not in Comuns, because the other dialogs do
// not carry it. The two rows are separate copies and need the same edit.
const TabelaTraducao& TraducaoFornecimento() {
    static const TabelaTraducao t = Com({Comuns(), {
        {"Detalhes Fornecimento", "Detalles Suministro", "Supply Details"},
        {"Fornecedor", "Proveedor", "Supplier"},
        {"Descrição Material ", "Descripción Material", "Material Description"},
        {"Código do Fabricante", "Código del Fabricante", "Maker's Code"},
        {"Categoria", "Categoría", "Category"},
        {"SubCategoría", "Subcategoría", "Subcategory"},
        {"SubGrupo", "Subgrupo", "Subgroup"},
    }});
    return t;
}

// Only the title is added. A label placed on this dialog needs a row here, unless Comuns already
// has its exact text.
const TabelaTraducao& TraducaoEnderecamento() {
    static const TabelaTraducao t = Com({Comuns(), {
        {"Detalhes Endereçamento", "Detalles Ubicación", "Location Details"},
    }});
    return t;
}

const TabelaTraducao& TraducaoObservacao() {
    static const TabelaTraducao t = Com({Comuns(), {
        {"Material Detalhe Observação", "Material Detalle Observación", "Material Note Details"},
    }});
    return t;
}

// Serves the family detail form, whose constructor passes it to AddCaptions. The Portuguese column
// repeats the literals that constructor gives to its tabs, groups, check boxes and labels; the
// rest of them, such as "Geral", "Marca" and "Lead Time", come from Comuns. "Forma Compra" has no
// blank at its end here, unlike the row of the supplies table, and matches the text of the form's
// radio group. Nine rows of its own make 44 in total.
const TabelaTraducao& TraducaoFamiliaDetalhe() {
    static const TabelaTraducao t = Com({Comuns(), {
        {"Detalhes Família", "Detalles Familia", "Family Details"},
        {"Imprimir Registro Inventário", "Imprimir Registro de Inventario", "Print Inventory Record"},
        {"Informa Lote Validade na Compra", "Informa Lote y Validez en la Compra", "Lot and Expiry on Purchase"},
        {"Informações Iniciais", "Informaciones Iniciales", "Initial Information"},
        {"Dados Básicos", "Datos Básicos", "Basic Data"},
        {"Forma Compra", "Forma de Compra", "Purchase Method"},
        {"Tipo EFD", "Tipo EFD", "EFD Type"},
        {"Dados Básicos para Produto", "Datos Básicos para Producto", "Basic Product Data"},
        {"Espécie Volume", "Especie de Volumen", "Package Kind"},
    }});
    return t;
}

} // namespace qk::catalogue
