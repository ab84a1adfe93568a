// The purchase requests' part of the database: the consumption, pending and
// request routines over the demo movements, orders and requests, the
// sub-account test of the chart of accounts, and the request number sequence.
#include <gtest/gtest.h>

#include "embedded_test_support.h"

namespace qk::embedded_db::testing {
namespace {

using ComprasTest = DemoSessionTest;

// Dates as day counts (in braces: ComDatas): 46266 = 01/09/2026, 46296 = 01/10/2026, 46326 = 31/10/2026,
// 46327 = 01/11/2026, 46357 = 01/12/2026, 46373 = 17/12/2026.
// Gloves 1004 (warehouse 2, company 1): issues 300 on 02/10, 450 on 03/11, 150 on 01/12.
// Alcohol 1005 (warehouse 1): issues 40 on 05/09, 35 on 08/10, 45 on 14/11, 10 on 06/12.
// Boxes 1001: receipts 100 (260,00) on 03/12 in warehouse 1; earlier 500 (1150,00) and 300 (720,00).
TEST_F(ComprasTest, ConsumoPendenciasESolicitacoes) {
    // One routine call and the number it must give. For 1005 from {46235} to {46387}, which is
    // 01/08/2026 to 31/12/2026, the issues 40 + 35 + 45 + 10 make 130, and over 3 they give the
    // expected 130 / 3. The quarter before {46373} takes September to November, (40 + 35 + 45) / 3
    // = 40, and leaves out the 10 of December.
    struct Caso {
        const char* sql;
        double esperado;
    } casos[] = {
        {"select TALVO_MAT.CONSUMO_ACUMULADO(2, 1004, {46373}, 'AT') from dual", 150},
        {"select TALVO_MAT.CONSUMO_ACUMULADO(2, 1004, {46373}, 'AN') from dual", 450},
        {"select TALVO_MAT.CONSUMO_ACUMULADO(1, 1004, {46373}, 'AN') from dual", 0},        // another warehouse
        {"select TALVO_MAT.CONSUMO_MEDIO(1004, {46373}) from dual", 250},                  // (0 + 300 + 450) / 3
        {"select TALVO_MAT.CONSUMO_MEDIO(1004, {46326}) from dual", 0},                    // Jul to Sep
        {"select talvo_mat.saidas(1004, {46296}, {46326}, 1) from dual", 300},
        {"select talvo_mat.saidas(1004, {46297}, {46297}, 1) from dual", 300},               // the whole day
        {"select talvo_mat.saidas(1004, {46296}, {46326}, 5) from dual", 0},
        {"select TALVO_MAT.Entradas(1001, {46357}, {46373}, 1) from dual", 100},
        {"select TALVO_MAT.Entradas(1001, {46357}, {46373}, 5) from dual", 0},
        {"select TALVO_MAT.Consumo_Medio_Periodo_Mes(1005, {46235}, {46387}, 3) from dual", 130.0 / 3},
        {"select TALVO_MAT.CONSUMO_MEDIO_PERIODO(1005, {46296}, {46325}, 1) from dual", 35},   // 35 in 30 days
        {"select talvo_mat.pkg_solicitacao_compra.consumo_medio_trimestre(1005, {46373}, 1) from dual", 40},
        {"select talvo_mat.pkg_solicitacao_compra.consumo_medio_trimestre(1005, {46373}, 5) from dual", 0},
        // Orders: 1001 pends 150 (200 - 50) in company 1 and 60 in the branch; 1004's order is cancelled.
        {"select TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(1001) from dual", 210},
        {"select TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(1001, 1) from dual", 150},
        {"select TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(1001, 5) from dual", 60},
        {"select TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(1004) from dual", 0},
        {"select TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(1005, 1) from dual", 0},   // all received
        // Requests: 1001 has 100 (2026/1) and 40 (2025/1) open; 1005's request is in a process.
        {"select TALVO_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO(1001, 1, 1, {46373}, 0, 0) from dual", 140},
        {"select TALVO_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO(1001, 1, 1, {46373}, 2026, 1) from dual", 40},
        {"select TALVO_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO(1001, 0, 0, {46000}, 0, 0) from dual", 40},
        {"select TALVO_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO(1001, 2, 1, {46373}, 0, 0) from dual", 0},
        {"select TALVO_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO(1005, 0, 0, {46373}, 0, 0) from dual", 0},
        {"select TALVO_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO(1004, 2, 1, {46373}, 0, 0) from dual", 200},
        // Last price: 260 / 100 on 03/12; 720 / 300 before 45800.
        {"select talvo_mat.pkg_solicitacao_compra.valor_ultima_compra(1001, {46373}, 1) from dual", 2.6},
        {"select talvo_mat.pkg_solicitacao_compra.valor_ultima_compra(1001, {45800}, 1) from dual", 2.4},
        {"select talvo_mat.pkg_solicitacao_compra.valor_ultima_compra(1005, {46373}, 5) from dual", 10},
        {"select talvo_mat.pkg_solicitacao_compra.valor_ultima_compra(1004, {46373}, 1) from dual", 0.62},   // 620 / 1000
        {"select TALVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(4) from dual", 1},   // 3100 over 3101 to 3104
        {"select TALVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(1) from dual", 0},
    };
    // ComDatas rewrites {46373} as TO_DATE('17/12/2026', 'DD/MM/YYYY') before the call. The
    // tolerance is there for results such as 130 / 3 or 2.6, which have no exact binary form, and
    // a row that fails does not stop the rows after it.
    for (const auto& k : casos) EXPECT_NEAR(Valor(ComDatas(k.sql)).AsFloat(), k.esperado, 1e-9) << k.sql;
    // This case stands apart from the table because it expects Null, not a number. Dual gives one
    // row, so the Null comes from the routine and not from an empty result.
    EXPECT_TRUE(Valor(ComDatas("select talvo_mat.pkg_solicitacao_compra.valor_ultima_compra(1002, {46373}, 1) from dual"))
                    .IsNull());   // never received
}

// SetUp gives the test a database of its own, so the first number drawn does not depend on the
// other tests. The two draws must stay in this order, since each NEXTVAL uses up a number.
TEST_F(ComprasTest, NumeroDaSolicitacaoVemDaSequencia) {
    EXPECT_EQ(Valor("SELECT TALVO_MAT.SQ_SOLICITACAO_COMPRA.NEXTVAL \"NUMERO\" FROM DUAL").AsInteger(), 100);
    EXPECT_EQ(Valor("SELECT TALVO_MAT.SQ_SOLICITACAO_COMPRA.NEXTVAL \"NUMERO\" FROM DUAL").AsInteger(), 101);
}

TEST_F(ComprasTest, AlmoxarifadoAtivoComSeuObjetoDeCusto) {
    EXPECT_EQ(Valor("select codigo_objeto_custo from talvo_mat.v_almoxarifado where codigo_almoxarifado = 2").AsInteger(), 20);
    // Scalar answers Null for a query without rows as well as for a name that is Null, so this
    // line holds in both cases.
    EXPECT_TRUE(Valor("select nome from talvo_mat.v_almoxarifado where codigo_almoxarifado = 3").IsNull());
    EXPECT_EQ(Valor("select codigo_empresa from talvo_mat.v_almoxarifado where codigo_almoxarifado = 4").AsInteger(), 5);
}

// A database of the catalogue's version is brought up to date keeping its groups.
class ComprasVersaoAnterior : public DemoDatabaseTest {
protected:
    // The flag has to be set in the constructor because SetUp reads it. With false, SetUp on the
    // embedded file only chooses path_ and leaves the file for the test to make.
    ComprasVersaoAnterior() { createDemo_ = false; }
};

TEST_F(ComprasVersaoAnterior, PassoSeisMantemOsGruposEDaOsPedidos) {
    // From here on path_ is used as the name of a file, while on the server it holds the address
    // of a clone.
    QK_EMBEDDED_ONLY("monta os arquivos de um banco da versão do catálogo (no servidor, a atualização é comparada "
                     "com a do arquivo pelos testes do banco no servidor)");
    CreateDatabaseOfVersion(path_, 4);
    {
        // The rows go in through a plain SQLite connection, before Open() brings the schema up to
        // date. The block closes this connection before the file is opened again.
        auto c = db::sqlite::SqliteConnection::Open(path_);
        // Native statements use the names of the file, with SCHEMA__TABLE for SCHEMA.TABLE.
        // SOLICITA_COMPRA is not given here, so the 0 read further down is not a value this test
        // wrote.
        c->ExecNative("INSERT INTO TALVO_MAT__FAMILIA (CODIGO_FAMILIA, NOME) VALUES (10, 'EMBALAGENS');"
                      "INSERT INTO TALVO_MAT__GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME, ATIVO) VALUES (10, 1, 'CAIXAS', 1);"
                      "INSERT INTO TALVO_MAT__GRUPO_USUARIO (CODIGO_FAMILIA, CODIGO_GRUPO, USUARIO, MANUTENCAO) "
                      "VALUES (10, 1, 'DEMO', 1);");
    }
    auto c = Open();
    EXPECT_EQ(Scalar(*c, "select max(VERSAO) from TALVO.QUIRMAK_SCHEMA").AsInteger(), kSchemaVersion);
    // The join finds a row only if both the group and its user link survived the update. The 0
    // after the slash shows that the old link reads as a plain zero in SOLICITA_COMPRA and not as
    // Null.
    EXPECT_EQ(Scalar(*c, "select NOME || '/' || SOLICITA_COMPRA from TALVO_MAT.GRUPO G, TALVO_MAT.GRUPO_USUARIO U "
                         "where U.CODIGO_FAMILIA = G.CODIGO_FAMILIA and U.CODIGO_GRUPO = G.CODIGO_GRUPO").AsString(),
              "CAIXAS/0");
    // A table that does not exist would raise an error, so a count of 0 shows that the update
    // created it and left it empty.
    EXPECT_EQ(Count(*c, "select 1 from TALVO_MAT.SOLICITACAO_COMPRA"), 0);
    // An updated database starts its request numbers at 100, the same as a new demo database.
    EXPECT_EQ(Scalar(*c, "select TALVO_MAT.SQ_SOLICITACAO_COMPRA.NEXTVAL from dual").AsInteger(), 100);
}

} // namespace
} // namespace qk::embedded_db::testing
