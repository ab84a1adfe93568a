#include "embedded_db/materiais_demo.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "platform/core/errors.h"
#include "platform/db/connection.h"

namespace qk::embedded {

namespace {

void Executa(sqlite3* h, const std::string& sql) {
    char* erro = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &erro) != SQLITE_OK) {
        const std::string texto = erro ? erro : "erro desconhecido";
        sqlite3_free(erro);
        throw EDatabaseError("Não foi possível gerar os materiais de demonstração: " + texto);
    }
}

} // namespace

int64_t InsereMateriaisDemo(db::Connection& c, int64_t quantidade,
                            const std::function<void(const std::string&)>& progresso) {
    if (quantidade <= 0) return 0;
    auto cur = c.Query("SELECT NVL(MAX(CODIGO_MATERIAL), 0) + 1 FROM TALVO_MAT.MATERIAL WHERE CODIGO_MATERIAL < 900000", {});
    cur->Next();
    const int64_t inicio = int64_t(cur->Value(0).AsFloat());
    if (inicio + quantidade > 900000) throw Exception("Quantidade de materiais de demonstração grande demais.");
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
        "  CASE WHEN I % 10 = 9 THEN 'B' ELSE 'D' END, 45658 + I % 300, 'DEMO'\n"
        "  FROM N";
    // Rows I of [de, ate) of the whole set.
    auto lote = [&](int64_t de, int64_t ate) {
        return "WITH RECURSIVE N(I) AS (SELECT " + std::to_string(de) + " UNION ALL SELECT I + 1 FROM N WHERE I + 1 < " +
               std::to_string(ate) + ")\n" + insere;
    };
    sqlite3* h = c.Handle();
    const bool propria = !c.InTransaction();
    if (propria) c.StartTransaction();
    try {
        constexpr int64_t kLote = 10000;
        for (int64_t de = 0; de < quantidade; de += kLote) {
            const int64_t ate = std::min(quantidade, de + kLote);
            Executa(h, lote(de, ate));
            if (progresso)
                progresso("Materiais de demonstração incluídos: " + std::to_string(ate) + " de " +
                          std::to_string(quantidade) + ".");
        }
        if (propria) c.Commit();
    } catch (...) {
        if (propria) c.Rollback();
        throw;
    }
    return inicio;
}

} // namespace qk::embedded
