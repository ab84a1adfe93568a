/*
 * Prepares the purchase screen's material query and works out two values that go with it.
 * PreparaConsultaMateriais loads the text from SqlMateriais, puts the period filter at its marker
 * when asked, and binds the values of FiltroMateriais; opening the query is left to the caller.
 * DatasTrimestre supplies the dates for the quarter's average, and Cobertura turns stock and
 * consumption into a short text. The parameter names in the statement and in the binding code must
 * stay in step, because they meet only at run time.
 */
#include "purchase_request/consulta_materiais.h"

#include "platform/core/format.h"
#include "purchase_request/utilitarios.h"

namespace qk::purchase_request {

namespace {
// The stock warehouse of a row: the filter's, or the stock record's (else the material's).
constexpr const char* kW = "DECODE(:CODIGO_ALMOXARIFADO, 0, NVL(E.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO), :CODIGO_ALMOXARIFADO)";
// Quantity available: stock plus what is on order, less the consumption expected over the lead
// time. With stock 50, 20 on order, an average of 10 and a lead time of 3, it is 50 + 20 - 30 =
// 40. The NVLs keep one missing figure from making the whole sum null.
constexpr const char* kDisponivel =
    "NVL(SUM(ESTOQUE_ATUAL),0) + NVL(OC_PENDENTE,0) - NVL(MEDIA_CONSUMO,0) * NVL(LEAD_TIME,0)";
} // namespace

std::vector<std::string> SqlMateriais() {
    const std::string w = kW, disp = kDisponivel;
    // The inner select works out the figures and the outer one sums them by material.
    // SUGESTAO_COMPRA fills up to the maximum only when the available quantity is below the
    // minimum: available 40, minimum 60 and maximum 200 suggest 160, while available 60 suggests
    // 0. A plain column added to the outer select must join the GROUP BY too.
    return {
        "SELECT /*PRG# 2075*/  /*+RULE*/ CODIGO_MATERIAL,",
        "       NOME, CODIGO_UNIDADE_MEDIDA, XYZ, SUM(ESTOQUE_ATUAL) ESTOQUE_ATUAL, ESTOQUE_MINIMO, ESTOQUE_MAXIMO,",
        "       CODIGO_ALMOXARIFADO, CODIGO_FAMILIA, FAMILIA, CODIGO_GRUPO, GRUPO, APLICACAO_DIRETA, LEAD_TIME,",
        "       CONSUMO_MEDIO, SUM(CONSUMO_MES_ATUAL) CONSUMO_MES_ATUAL, SUM(CONSUMO_MES_ANTERIOR) CONSUMO_MES_ANTERIOR,",
        "       ENTRADA_MES, QUANTIDADE_PENDENTE, QUANTIDADE_SOLICITACAO, CUSTO_MEDIO, POSICAO, MEDIA_CONSUMO,",
        "       CONSUMO_PERIODO, OC_PENDENTE,",
        "       NVL(MEDIA_CONSUMO,0) * NVL(LEAD_TIME,0) CONSUMO_RESSUPRIMENTOS,",
        "       " + disp + " DISPONIVEL,",
        "       CASE WHEN " + disp + " < ESTOQUE_MINIMO THEN ESTOQUE_MAXIMO - (" + disp + ") ELSE 0 END SUGESTAO_COMPRA",
        "  FROM (SELECT DISTINCT M.CODIGO_MATERIAL, M.NOME, M.CODIGO_UNIDADE_MEDIDA,",
        "               DECODE(:CODIGO_ALMOXARIFADO, 0, M.XYZ, E.XYZ) XYZ,",
        "               TALVO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M.CODIGO_MATERIAL, " + w + ", :PARAMETRO_DATA) ESTOQUE_ATUAL,",
        "               E.ESTOQUE_MINIMO, E.ESTOQUE_MAXIMO, A.CODIGO_ALMOXARIFADO,",
        "               M.CODIGO_FAMILIA, F.NOME FAMILIA, M.CODIGO_GRUPO, G.NOME GRUPO, M.APLICACAO_DIRETA, M.LEAD_TIME,",
        "               TALVO_MAT.CONSUMO_MEDIO(M.CODIGO_MATERIAL, :PARAMETRO_DATA) CONSUMO_MEDIO,",
        "               TALVO_MAT.CONSUMO_ACUMULADO(" + w + ", M.CODIGO_MATERIAL, :PARAMETRO_DATA, 'AT') CONSUMO_MES_ATUAL,",
        "               TALVO_MAT.CONSUMO_ACUMULADO(" + w + ", M.CODIGO_MATERIAL, :PARAMETRO_DATA, 'AN') CONSUMO_MES_ANTERIOR,",
        "               TALVO_MAT.Entradas(M.CODIGO_MATERIAL, :PARAMETRO_ENT_DATA, LAST_DAY(:PARAMETRO_ENT_DATA),",
        "                                  A.CODIGO_EMPRESA) ENTRADA_MES,",
        "               TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(M.CODIGO_MATERIAL) QUANTIDADE_PENDENTE,",
        "               TALVO_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO(M.CODIGO_MATERIAL, " + w + ",",
        "                  :CODIGO_EMPRESA, :PARAMETRO_DATA, :ANO_SOLICITACAO, :NUMERO_SOLICITACAO) QUANTIDADE_SOLICITACAO,",
        "               TALVO_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, :PARAMETRO_DATA, A.CODIGO_EMPRESA) CUSTO_MEDIO,",
        "               TALVO_MAT.ESTOQUE_ATUAL(M.CODIGO_MATERIAL, :PARAMETRO_DATA, A.CODIGO_EMPRESA)",
        "                  - E.ESTOQUE_MINIMO POSICAO,",
        "               TALVO_MAT.Consumo_Medio_Periodo_Mes(M.CODIGO_MATERIAL, :primeira_data, LAST_DAY(:TERCEIRA_DATA), 3)",
        "                  MEDIA_CONSUMO,",
        "               TALVO_MAT.CONSUMO_MEDIO_PERIODO(M.CODIGO_MATERIAL, :DATA_INICIAL, :DATA_FINAL, A.CODIGO_EMPRESA)",
        "                  CONSUMO_PERIODO,",
        "               TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(M.CODIGO_MATERIAL, :CODIGO_EMPRESA) OC_PENDENTE",
        "          FROM TALVO_MAT.ESTOQUE E, TALVO_MAT.MATERIAL M, TALVO_MAT.FAMILIA F, TALVO_MAT.GRUPO G,",
        "               TALVO_MAT.ALMOXARIFADO A",
        "         WHERE E.CODIGO_MATERIAL(+) = M.CODIGO_MATERIAL",
        "           AND F.CODIGO_FAMILIA = M.CODIGO_FAMILIA",
        "           AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO AND G.ATIVO = 1",
        "           AND A.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO",
        "           AND (M.CODIGO_MATERIAL = :CODIGO_MATERIAL OR :CODIGO_MATERIAL = 0)",
        "           AND (M.CODIGO_IDENTIFICACAO = :CODIGO_IDENTIFICACAO OR :CODIGO_IDENTIFICACAO = 0)",
        "           AND (M.CODIGO_FAMILIA = :CODIGO_FAMILIA OR :CODIGO_FAMILIA = 0)",
        "           AND (M.CODIGO_GRUPO = :CODIGO_GRUPO OR :CODIGO_GRUPO = 0)",
        "           AND NVL(E.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO) =",
        "               DECODE(:CODIGO_ALMOXARIFADO, 0, M.CODIGO_ALMOXARIFADO, :CODIGO_ALMOXARIFADO)",
        "           AND DECODE(:CODIGO_ALMOXARIFADO, 0, M.XYZ, E.XYZ) IN (:X, :Y, :Z)",
        "           AND E.ATIVO = 1",
        "           /*FILTRO*/",
        "       )",
        " GROUP BY CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, XYZ, ESTOQUE_MINIMO, ESTOQUE_MAXIMO,",
        "          CODIGO_ALMOXARIFADO, CODIGO_FAMILIA, FAMILIA, CODIGO_GRUPO, GRUPO, APLICACAO_DIRETA, LEAD_TIME,",
        "          CONSUMO_MEDIO, ENTRADA_MES, QUANTIDADE_PENDENTE, QUANTIDADE_SOLICITACAO, CUSTO_MEDIO, POSICAO,",
        "          MEDIA_CONSUMO, CONSUMO_PERIODO, OC_PENDENTE",
        "HAVING :ESTOQUE = 0 OR (NVL(SUM(ESTOQUE_ATUAL),0) <= ESTOQUE_MINIMO AND ESTOQUE_MAXIMO > 0)",
        " ORDER BY NOME",
    };
}

std::pair<qk::TDateTime, qk::TDateTime> DatasTrimestre(qk::TDateTime hoje) {
    int y = 0, m = 0, d = 0;
    qk::DecodeDate(hoje, y, m, d);
    int m1 = m - 2, y1 = y;
    // January and February reach back into the year before: in January m1 is -1 and becomes 11, so
    // the pair is 1 November and 1 January. In March m1 is 1 and the year stays.
    if (m1 < 1) {
        m1 += 12;
        y1 -= 1;
    }
    return {qk::EncodeDate(y1, m1, 1), qk::EncodeDate(y, m, 1)};
}

void PreparaConsultaMateriais(qk::db::TQuery& q, const FiltroMateriais& f) {
    q.Close();
    q.SQL().Clear();
    for (const std::string& l : SqlMateriais()) q.SQL().Add(l);
    if (f.periodo) {
        // The filter text uses :DATA_INICIAL and :DATA_FINAL, and so does the CONSUMO_PERIODO
        // column, which is there without the filter too; hence both branches bind the two dates.
        SubstituiNoSQL(q, kMarcadorFiltro, kFiltroPeriodo);
        q.ParamByName("DATA_INICIAL").SetAsDateTime(f.dataInicial);
        q.ParamByName("DATA_FINAL").SetAsDateTime(f.dataFinal);
    } else {
        q.ParamByName("DATA_INICIAL").SetAsDateTime(f.hoje);
        q.ParamByName("DATA_FINAL").SetAsDateTime(f.hoje);
    }
    const auto [primeira, terceira] = DatasTrimestre(f.hoje);
    int y = 0, m = 0, d = 0;
    qk::DecodeDate(f.dataBase, y, m, d);
    // With 1 the HAVING clause keeps only materials at or below their minimum that also have a
    // maximum above 0.
    q.ParamByName("estoque").SetAsInteger(f.estoqueMinimo ? 1 : 0);
    // "All" must go in as 0, not as null: the statement tests each of these codes against 0, and a
    // null would match no row.
    q.ParamByName("codigo_material").SetAsFloat(f.material);
    q.ParamByName("codigo_identificacao").SetAsFloat(f.identificacao);
    q.ParamByName("codigo_familia").SetAsFloat(f.familia);
    q.ParamByName("codigo_grupo").SetAsFloat(f.grupo);
    q.ParamByName("codigo_almoxarifado").SetAsFloat(f.almoxarifado);
    q.ParamByName("codigo_empresa").SetAsFloat(f.empresa);
    q.ParamByName("primeira_data").SetAsDateTime(primeira);
    // The statement takes LAST_DAY of this date, so the three months run to the end of the current
    // one.
    q.ParamByName("TERCEIRA_DATA").SetAsDateTime(terceira);
    q.ParamByName("PARAMETRO_DATA").SetAsDateTime(f.dataBase);
    q.ParamByName("ANO_SOLICITACAO").SetAsFloat(0);
    q.ParamByName("NUMERO_SOLICITACAO").SetAsFloat(0);
    q.ParamByName("X").SetAsString(f.x ? "X" : "");
    q.ParamByName("Y").SetAsString(f.y ? "Y" : "");
    q.ParamByName("Z").SetAsString(f.z ? "Z" : "");
    // First day of the base date's month; the statement counts entries from here to that month's
    // LAST_DAY.
    q.ParamByName("PARAMETRO_ENT_DATA").SetAsDateTime(qk::EncodeDate(y, m, 1));
}

std::string Cobertura(double estoqueAtual, double consumoMedio) {
    if (consumoMedio == 0) return "0 Semanas";
    // The cut can take the unit away: 10 / 4 gives 2.5, which fits exactly with its word, while a
    // quotient with many decimals fills all 10 characters.
    return (qk::FloatToStr(estoqueAtual / consumoMedio) + "Semanas").substr(0, 10);
}

} // namespace qk::purchase_request
