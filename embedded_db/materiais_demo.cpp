/*
 * Fills the material table with generated rows, numbered from one past the highest code below
 * 900000. Row i of the set, counted from 0, gets its varying values from i and that first code, so
 * the same call on the same data gives the same rows. One transaction covers the set, written in
 * batches: a recursive SELECT run natively when the connection is the embedded SQLite file, or
 * else one parameterised INSERT per row. The formulas stand twice, in SQL and in C++, so a change
 * to a column or value must be made in both.
 */
#include "embedded_db/materiais_demo.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/errors.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/transaction.h"

namespace qk::embedded_db {

namespace {

// Creation dates run over 300 days from 01/01/2025 (day 45658).
constexpr int64_t kPrimeiroDia = 45658;

// Rows i of [de, ate) of the whole set one by one through the connection, in the
// Oracle dialect, with the values of the native statement: for a database that
// is not the embedded file.
void InsereUmAUm(db::Connection& c, int64_t inicio, int64_t de, int64_t ate) {
    // Only seven columns vary and are bound by name; the others are literals that must match the
    // native statement's.
    static const char* const kInsert =
        "INSERT INTO TALVO_MAT.MATERIAL (CODIGO_MATERIAL, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_MARCA,"
        " CODIGO_IDENTIFICACAO, CODIGO_UNIDADE_MEDIDA, NOME, XYZ, PADRAO_CODIGO_BARRA, ESTOQUE_MINIMO, ESTOQUE_MAXIMO,"
        " PERIODO_UTILIZACAO, LEAD_TIME, APLICACAO_DIRETA, CODIGO_ALMOXARIFADO, TIPO_MATERIAL, FORMA_COMPRA,"
        " PERMITIR_ALTERACAO_COMPRA, MINIMO_PARTICIPANTE, PRECO_VISTA, PRECO_PRAZO, PRECO_ATACADO, CUSTO_MERCADO,"
        " PESO_LIQUIDO, PESO_BRUTO, UTILIZA_LOTE_VALIDADE, DURABILIDADE_EPI, TIPO_VALIDACAO_DURABILIDADE,"
        " LOTE_ECONOMICO, ID_CLASSIFICACAO_FISCAL, HABILITA_FATURAMENTO, ID_TIPO_ITEM_EFD,"
        " DESTACA_IPI_BASE_CALCULO_ICMS, PAPEL_IMUNE, SITUACAO, DATA_CRIACAO, USUARIO_CRIACAO)"
        " VALUES (:CODIGO, :FAMILIA, :GRUPO, 3, 1, 'UN', :NOME, 'X', 'UI', 0, 0, 'C', 0, 0, 1, 'M', 'PC',"
        " 'N', 3, 0, 0, 0, :CUSTO, 1, 1.1, 'N', 0, 'M', 1, 1, 0, 3, 0, 0, :SITUACAO, :DATA, 'DEMO')";
    for (int64_t i = de; i < ate; ++i) {
        // The text takes 25 characters and the number 7, since codes stay below 900000: 33 bytes
        // with the terminator, within the 48.
        char nome[48];
        std::snprintf(nome, sizeof nome, "MATERIAL DE DEMONSTRACAO %07lld", static_cast<long long>(inicio + i));
        // The day wraps every 300 rows: i = 299 gives 45957 and i = 300 is back at 45658.
        db::ParamValue data{"DATA", Variant(double(kPrimeiroDia + i % 300)), true};
        // Family and group run through their four pairs as i goes 0 to 3: 10/1, 10/2, 20/1, 20/2.
        // The blocked rows are i = 9, 19, 29 and so on, counted by position in the set, not by
        // code.
        c.Execute(kInsert, {{"CODIGO", Variant(inicio + i)},
                            {"FAMILIA", Variant(int64_t(i % 4 < 2 ? 10 : 20))},
                            {"GRUPO", Variant(int64_t(1 + i % 2))},
                            {"NOME", Variant(std::string(nome))},
                            {"CUSTO", Variant(int64_t(1 + i % 50))},
                            {"SITUACAO", Variant(std::string(i % 10 == 9 ? "B" : "D"))},
                            data});
    }
}

} // namespace

int64_t InsereMateriaisDemo(db::Connection& c, int64_t quantidade,
                            const std::function<void(const std::string&)>& progresso) {
    if (quantidade <= 0) return 0;
    // NVL makes an empty range start at code 1. Codes from 900000 up are ignored, so they don't
    // push the new ones upwards.
    auto cur = c.Query("SELECT NVL(MAX(CODIGO_MATERIAL), 0) + 1 FROM TALVO_MAT.MATERIAL WHERE CODIGO_MATERIAL < 900000", {});
    cur->Next();
    const int64_t inicio = int64_t(cur->Value(0).AsFloat());
    // The cursor is let go before the transaction starts, so this read isn't still open during the
    // inserts.
    cur.reset();
    // The last code used is inicio + quantidade - 1, so a sum of exactly 900000 still fits, ending
    // at 899999.
    if (inicio + quantidade > 900000) throw Exception("Quantidade de materiais de demonstração grande demais.");
    // The embedded file takes them in native statements of ten thousand rows
    // each (a hundred thousand rows in a moment).
    const std::string base = std::to_string(inicio);
    const std::string insere =
        "INSERT INTO TALVO_MAT__MATERIAL (CODIGO_MATERIAL, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_MARCA,\n"
        "  CODIGO_IDENTIFICACAO, CODIGO_UNIDADE_MEDIDA, NOME, XYZ, PADRAO_CODIGO_BARRA, ESTOQUE_MINIMO, ESTOQUE_MAXIMO,\n"
        "  PERIODO_UTILIZACAO, LEAD_TIME, APLICACAO_DIRETA, CODIGO_ALMOXARIFADO, TIPO_MATERIAL, FORMA_COMPRA,\n"
        "  PERMITIR_ALTERACAO_COMPRA, MINIMO_PARTICIPANTE, PRECO_VISTA, PRECO_PRAZO, PRECO_ATACADO, CUSTO_MERCADO,\n"
        "  PESO_LIQUIDO, PESO_BRUTO, UTILIZA_LOTE_VALIDADE, DURABILIDADE_EPI, TIPO_VALIDACAO_DURABILIDADE,\n"
        "  LOTE_ECONOMICO, ID_CLASSIFICACAO_FISCAL, HABILITA_FATURAMENTO, ID_TIPO_ITEM_EFD,\n"
        "  DESTACA_IPI_BASE_CALCULO_ICMS, PAPEL_IMUNE, SITUACAO, DATA_CRIACAO, USUARIO_CRIACAO)\n"
        "SELECT " + base + " + I, CASE WHEN I % 4 < 2 THEN 10 ELSE 20 END, 1 + I % 2, 3, 1, 'UN',\n"
        "  'MATERIAL DE DEMONSTRACAO ' || printf('%07d', " + base + " + I), 'X', 'UI', 0, 0, 'C', 0, 0, 1, 'M', 'PC',\n"
        "  'N', 3, 0, 0, 0, 1 + I % 50, 1, 1.1, 'N', 0, 'M', 1, 1, 0, 3, 0, 0,\n"
        "  CASE WHEN I % 10 = 9 THEN 'B' ELSE 'D' END, " + std::to_string(kPrimeiroDia) + " + I % 300, 'DEMO'\n"
        "  FROM N";
    // Rows I of [de, ate) of the whole set.
    auto lote = [&](int64_t de, int64_t ate) {
        return "WITH RECURSIVE N(I) AS (SELECT " + std::to_string(de) + " UNION ALL SELECT I + 1 FROM N WHERE I + 1 < " +
               std::to_string(ate) + ")\n" + insere;
    };
    db::sqlite::SqliteConnection* arquivo = db::sqlite::AsSqlite(c);
    db::Transaction t(c, "QK_MATERIAIS_DEMO");
    constexpr int64_t kLote = 10000;
    for (int64_t de = 0; de < quantidade; de += kLote) {
        // For 25000 rows the batches are [0, 10000), [10000, 20000) and [20000, 25000). Because i
        // keeps counting across batches, the patterns carry on unbroken.
        const int64_t ate = std::min(quantidade, de + kLote);
        if (arquivo) arquivo->ExecNative(lote(de, ate));
        else InsereUmAUm(c, inicio, de, ate);
        if (progresso)
            progresso("Materiais de demonstração incluídos: " + std::to_string(ate) + " de " +
                      std::to_string(quantidade) + ".");
    }
    // Progress messages come before this commit, so the counts they give aren't yet permanent.
    t.Commit();
    return inicio;
}

} // namespace qk::embedded_db
