// The supplies catalogue's part of the database: the rules the database keeps
// (situation from the blocking history, observation date and user, change
// log, no delete of a material with stock movements), the stock routines, the
// product package call and the catalogue's statements on the demo schema.
#include <cstdlib>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "embedded_test_support.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"

namespace qk::embedded_db::testing {
namespace {

using CatalogoTest = DemoSessionTest;

TEST_F(CatalogoTest, HistoricoDeBloqueioDaASituacao) {
    struct Caso {
        double material;
        const char* tipo;
        const char* situacao;
    } casos[] = {{1001, "B", "B"}, {1001, "D", "D"}, {1003, "D", "D"}, {900001, "B", "B"}};
    double id = 500;
    for (const auto& k : casos) {
        // Only the history table is written here; the material's SITUACAO must follow from the
        // database's own rule. Material 1001 gets B and then D, which shows that the later entry
        // wins.
        c_->Execute("INSERT INTO TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, "
                    "CODIGO_MATERIAL, DATA, MOTIVO, TIPO, USUARIO) VALUES (:id, :m, SYSDATE, 'X', :t, USER)",
                    {{"id", Variant(id++)}, {"m", Variant(k.material)}, {"t", Variant(k.tipo)}});
        EXPECT_EQ(Valor("select SITUACAO from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = :m",
                        {{"m", Variant(k.material)}}).AsString(), k.situacao);
    }
    // The demo data: blocked and unblocked materials and services.
    EXPECT_EQ(Valor("select count(*) from TALVO_MAT.MATERIAL where SITUACAO is null").AsInteger(), 0);
}

TEST_F(CatalogoTest, ObservacaoRecebeDataEUsuarioDoBanco) {
    c_->SetServerClockOffset(0);
    // The INSERT names neither DATA nor USUARIO, so the values read back below were filled in by
    // the database.
    c_->Execute("INSERT INTO TALVO_MAT.OBSERVACAO_MATERIAL (ID_OBSERVACAO_MATERIAL, CODIGO_MATERIAL, OBSERVACAO) "
                "VALUES (TALVO_MAT.SQ_OBSERVACAO_MATERIAL.NEXTVAL, 1002, 'NOVA')", {});
    auto cur = c_->Query("select DATA, USUARIO from TALVO_MAT.OBSERVACAO_MATERIAL where OBSERVACAO = 'NOVA'", {});
    ASSERT_TRUE(cur->Next());
    EXPECT_EQ(cur->Value(1).AsString(), "DEMO");
    // Day 45000 is just a floor that tells a real date from an empty or zero one.
    EXPECT_GT(cur->Value(0).AsDateTime(), 45000.0);
    EXPECT_TRUE(cur->Value(0).type() == Variant::Type::DateTime);
}

TEST_F(CatalogoTest, AlteracaoDoMaterialEscreveOLogDeAlteracoes) {
    // The trigger stamps each changed column with SYSDATE as it logs it: with the
    // clock standing still both rows share one second and list by field name (a
    // second turning between the two rows, on a slow or loaded machine, would
    // list NOME first).
    struct RelogioParado {
        // Dates are day counts with the time as a fraction, so 10.0 / 24 adds ten hours.
        FixedClock relogio{EncodeDate(2026, 12, 18) + 10.0 / 24};
        RelogioParado() { SetClock(&relogio); }
        // Runs however the test ends, before relogio is destroyed, so the global clock is never
        // left pointing at a dead object.
        ~RelogioParado() { SetClock(nullptr); }
    } parado;
    // OBSERVACAO is assigned its own value and so does not change; the two rows expected below
    // show that such a column is not logged.
    c_->Execute("UPDATE TALVO_MAT.MATERIAL SET NOME = 'CAIXA NOVA', CODIGO_UNIDADE_MEDIDA = 'CX', "
                "OBSERVACAO = OBSERVACAO WHERE CODIGO_MATERIAL = 1001", {});
    // The change history of the material detail form reads it.
    auto cur = c_->Query(
        "SELECT LOG.CHAVE_TABELA CODIGO_MATERIAL, LOG.DATA_ALTERACAO, LOG.USUARIO, 'MATERIAL' NOME_TABELA,"
        " TO_CLOB('Campo: ' || LOG.NOME_CAMPO || ' Valor Anterior: ' || TO_CHAR(LOG.VALOR_ANTERIOR) ||"
        " ' Valor Atual: ' || TO_CHAR(LOG.VALOR_ATUAL)) VALORES, '' OPERACAO,"
        " LOG.CHAVE_TABELA, LOG.NOME_CAMPO, LOG.VALOR_ANTERIOR, LOG.VALOR_ATUAL"
        " FROM TALVO.PARAMETRO_LOG LOG"
        " WHERE LOG.NOME_TABELA = 'TALVO_MAT.MATERIAL'"
        " AND LOG.DATA_ALTERACAO BETWEEN :DATA_ALTERACAO_INICIAL AND :DATA_ALTERACAO_FINAL + 0.99999"
        " AND LOG.CHAVE_TABELA = :CODIGO_MATERIAL"
        " AND LOG.NOME_CAMPO NOT IN ('USUARIO_ALTERACAO', 'DATA_ALTERACAO')"
        " ORDER BY LOG.DATA_ALTERACAO DESC, LOG.NOME_CAMPO",
        {{"DATA_ALTERACAO_INICIAL", Variant::FromDateTime(40000)},
         {"DATA_ALTERACAO_FINAL", Variant::FromDateTime(80000)},
         {"CODIGO_MATERIAL", Variant("1001")}});
    // Column 4 is VALORES and column 2 is USUARIO, counted from zero in the SELECT list.
    std::vector<std::string> valores;
    while (cur->Next()) {
        valores.push_back(cur->Value(4).AsString());
        EXPECT_EQ(cur->Value(2).AsString(), "DEMO");
    }
    EXPECT_EQ(valores, (std::vector<std::string>{
                           "Campo: CODIGO_UNIDADE_MEDIDA Valor Anterior: UN Valor Atual: CX",
                           "Campo: NOME Valor Anterior: CAIXA PAPELAO ONDULADO 40X30X20 Valor Atual: CAIXA NOVA"}));
    EXPECT_EQ(Valor("select USUARIO_ALTERACAO from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1001").AsString(),
              "DEMO");
}

TEST_F(CatalogoTest, MaterialComMovimentacaoNaoSaiNoBanco) {
    std::string erro;
    // Either DELETE may be the one that raises, and the first to do so skips the other. If neither
    // raises, erro stays empty and has no refusal to turn into the message expected below.
    try {
        c_->Execute("DELETE FROM TALVO_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 1001", {});
        c_->Execute("DELETE FROM TALVO_MAT.MATERIAL WHERE CODIGO_MATERIAL = 1001", {});
    } catch (const EDatabaseError& e) {
        erro = e.what();
    }
    // The raw database error goes through the database's own function, which gives the sentence
    // meant for the user.
    EXPECT_EQ(Valor("select talvo.pkg_erro.mensagem_erro(:1) from dual", {{"1", Variant(erro)}}).AsString(),
              "Este material não pode ser excluído! O estoque dele tem movimentações.");
}

TEST_F(CatalogoTest, RotinasDeEstoqueECusto) {
    // Material 1001, warehouse 1: receipts 500 (1150,00) and 300 (720,00) on days 45670 and 45690, issue 350 on 45700
    // (day counts; in braces the dates of the arguments, see ComDatas).
    struct Caso {
        const char* sql;
        // Stock is receipts less issues up to the date: 500 + 300 - 350 = 450 on day 45800, 800 on
        // day 45690 and 0 before the first receipt. Average cost divides the value received by the
        // quantity received: 1870 / 800 = 2.3375, or 1150 / 500 = 2.3 before the second receipt.
        // The issue does not alter it.
        double esperado;
    } casos[] = {
        {"select talvo_mat.estoque_atual_almoxarifado(1001, 1, {45800}) from dual", 450},
        {"select talvo_mat.estoque_atual_almoxarifado(1001, 1, {45690}) from dual", 800},   // the whole day
        {"select talvo_mat.estoque_atual_almoxarifado(1001, 1, {45669}) from dual", 0},
        {"select talvo_mat.estoque_atual_almoxarifado(1001, 2, {45800}) from dual", 0},
        {"select TALVO_MAT.ESTOQUE_ATUAL(1001, {45800}, 1) from dual", 450},
        {"select TALVO_MAT.ESTOQUE_ATUAL(1003, {45800}, 1) from dual", 4},
        {"select TALVO_MAT.ESTOQUE_ATUAL(1001, {45800}, 7) from dual", 0},
        {"select talvo_mat.custo_medio(1001, {45800}, 1) from dual", 2.3375},
        {"select talvo_mat.custo_medio(1001, {45680}, 1) from dual", 2.3},
        {"select talvo_mat.custo_medio(1002, {45800}, 1) from dual", 0},
        {"select talvo_mat.data_ultima_entrada(1001, {45800}) from dual", 45690.4},
        {"select talvo_mat.data_ultima_entrada(1001, {45680}) from dual", 45670.4},
        {"select talvo_mat.data_ultima_saida(1001) from dual", 45700.6},
    };
    // The tolerance absorbs floating-point error in costs and in times of day, such as 45690.4,
    // which is 09:36 on day 45690.
    for (const auto& k : casos) EXPECT_NEAR(Valor(ComDatas(k.sql)).AsFloat(), k.esperado, 1e-9) << k.sql;
    // A material with no issue gives null, not a zero date.
    EXPECT_TRUE(Valor("select talvo_mat.data_ultima_saida(1002) from dual").IsNull());
    EXPECT_TRUE(Valor("select talvo_mat.data_ultima_saida(1001) from dual").type() == Variant::Type::DateTime);
}

TEST_F(CatalogoTest, PermissaoEPacoteDeProduto) {
    EXPECT_EQ(Valor("select TALVO.permissao_empresa(A.CODIGO_EMPRESA) from TALVO_MAT.ALMOXARIFADO A "
                    "where A.CODIGO_ALMOXARIFADO = 1").AsInteger(), 1);
    // Both columns are first moved away from their expected values, so the 1/1 below can come only
    // from the package call.
    c_->Execute("UPDATE TALVO_VEN.PRODUTO SET QUANTIDADE_CAIXA = NULL, ALTERADO = 0 WHERE CODIGO_MATERIAL = 1002", {});
    // The nested blocks, uneven blanks and line breaks are part of the test: the call must be
    // recognised through them. The code is bound as text, not as a number.
    c_->Execute(" begin  \n  begin \n   talvo_ven.pkg_produto.setar_parametros_inciais(:p_codigo_material); \n"
                "  end;  \n end;   ",
                {{"p_codigo_material", Variant("1002")}});
    // Had the call done nothing, the row would read "/0", since in Oracle a null adds nothing to a
    // concatenation.
    EXPECT_EQ(Valor("select QUANTIDADE_CAIXA || '/' || ALTERADO from TALVO_VEN.PRODUTO where CODIGO_MATERIAL = 1002")
                  .AsString(), "1/1");
}

// Every statement of the catalogue's screens in the system's corpus prepares
// on this schema: no table or column that one names is missing.
TEST_F(CatalogoTest, ComandosDoSistemaPreparamNoEsquema) {
    QK_EMBEDDED_ONLY("prepara a tradução do SQLite no arquivo; a do servidor, o teste do corpus de instruções a prepara");
    db::sqlite::SqliteConnection* arquivo = db::sqlite::AsSqlite(*c_);
    // The environment variable, when set, takes precedence over the source folder compiled in.
    const char* raiz = std::getenv("QUIRMAK_SOURCE_DIR");
    std::filesystem::path file = raiz ? std::filesystem::path(raiz) / "tests"
                                      : std::filesystem::path(QK_SOURCE_DIR) / "tests";
    file = file / "sqlite" / "data" / "statements.sql";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::vector<std::string> statements;
    std::string line, cur;
    while (std::getline(in, line)) {
        // A line holding exactly this mark ends a statement; only then is the gathered text
        // stored.
        if (line == "--;;") {
            statements.push_back(cur);
            cur.clear();
        } else {
            cur += line + "\n";
        }
    }
    int preparados = 0;
    for (const std::string& oracle : statements) {
        // Statements that carry neither mark are left out.
        if (oracle.find("PRG# 1731") == std::string::npos && oracle.find("PRG# 1733") == std::string::npos) continue;
        db::translator::Translation tr;
        try {
            tr = db::translator::TranslateOracle(oracle);
        } catch (const std::exception&) {
            continue;   // the corpus test reports those
        }
        for (size_t k = 0; k < tr.statements.size(); ++k) {
            // One Oracle statement can become several SQLite ones. When stepKinds is filled, it
            // matches statements by index and only queries and DML are prepared; when it is empty,
            // every statement is.
            if (!tr.stepKinds.empty() && tr.stepKinds[k] != db::translator::StatementKind::Query &&
                tr.stepKinds[k] != db::translator::StatementKind::Dml)
                continue;
            sqlite3_stmt* st = nullptr;
            // Preparing compiles the SQL without running it, which is enough to resolve each table
            // and column name and leaves the data alone.
            int rc = sqlite3_prepare_v2(arquivo->Handle(), tr.statements[k].c_str(), -1, &st, nullptr);
            // The message is copied at once because its text belongs to the connection and later
            // calls may overwrite it.
            std::string msg = rc == SQLITE_OK ? "" : sqlite3_errmsg(arquivo->Handle());
            // After a failed prepare st is null, and finalizing null does nothing.
            sqlite3_finalize(st);
            if (rc == SQLITE_OK) {
                ++preparados;
                continue;
            }
            // Does not stop the loop, so one run lists every statement that fails, each with its
            // Oracle text.
            ADD_FAILURE() << msg << "\n" << oracle;
        }
    }
    // Guards against an empty pass, as when the filter matches nothing or translations are
    // skipped. It counts prepared SQLite steps, not Oracle statements.
    EXPECT_GE(preparados, 20);
}

} // namespace
} // namespace qk::embedded_db::testing
