// Note numbering: the company's next number under the table lock, the
// six-digit rule, the reprint, failures that undo only the numbering, the
// host's open transaction, and connections and processes numbering at once.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <set>
#include <thread>

#include "invoice_print/numeracao.h"
#include "tests/invoice_print/numera_em_conexao.h"
#include "platform/core/errors.h"
#include "tests/support/native_sql.h"
#include "tests/support/talvo_fixture.h"
#include "tests/support/test_server.h"

namespace qk::invoice_print {
namespace {

using db::TQuery;
using testing::NumeraEmOutraConexao;

class NumeracaoTest : public qk::testing::TalvoDatabaseTest {
protected:
    // The layout's header row and the host form's invoice dataset, both on `sessao`'s "Data_Base".
    struct Nota {
        TQuery cab, dono;
        Nota(double seq, db::TSession* sessao = nullptr) {
            cab.Session = dono.Session = sessao;
            cab.DatabaseName = dono.DatabaseName = "Data_Base";
            cab.SQL().Add("SELECT USO_INTERNO, NOTA_ENTRADA, CODIGO_EMPRESA, SEQUENCIAL_NOTA_ENTRADA "
                          "FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :S");
            cab.ParamByName("S").SetAsFloat(seq);
            cab.Open();
            dono.SQL().Add("SELECT SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA FROM TALVO_MAT.NOTA_ENTRADA "
                           "WHERE SEQUENCIAL_NOTA_ENTRADA = :S");
            dono.ParamByName("S").SetAsFloat(seq);
            dono.SetCachedUpdates(true);
            dono.Open();
        }
    };
    double Numera(double seq, Numeracao v = Numeracao::Vaspurel, const db::TDataSet* propriedade = nullptr) {
        Nota n(seq);
        return NumeraNota(v, n.cab, n.dono, propriedade);
    }
    Variant Coluna(const char* coluna, double seq) {
        return Scalar(std::string("SELECT ") + coluna + " FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :S",
                      {{"S", Variant(seq)}});
    }
    double Sequencia(int empresa) {
        return Scalar("SELECT MAX(SEQUENCIA_NOTA) FROM TALVO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = :E",
                      {{"E", Variant(int64_t(empresa))}}).AsFloat();
    }
    // Invoice 1001's items get materials of their own, whose stock-ledger rows 1 and 4 (movements of
    // this invoice) receive the number; row 2 is a movement of the same material as row 1 made by
    // invoice 1005, row 6 belongs to a material of no item of the invoice: both keep their document.
    void Materiais() {
        Exec("UPDATE TALVO_MAT.ITEM_ENTRADA SET SEQUENCIAL_MATERIAL = SEQUENCIAL_ITEM_ENTRADA "
             "WHERE SEQUENCIAL_NOTA_ENTRADA = 1001");
        const Variant m1 = Scalar("SELECT MIN(SEQUENCIAL_MATERIAL) FROM TALVO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1001");
        const Variant m2 = Scalar("SELECT MAX(SEQUENCIAL_MATERIAL) FROM TALVO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1001");
        ASSERT_NE(m1.AsInteger(), m2.AsInteger());
        Exec("UPDATE TALVO_MAT.CONTA_CORRENTE_ESTOQUE SET SEQUENCIAL_MATERIAL = :M, SEQUENCIAL_NOTA_ENTRADA = 1001 "
             "WHERE ID_CONTA_CORRENTE_ESTOQUE = 1", {{"M", m1}});
        Exec("UPDATE TALVO_MAT.CONTA_CORRENTE_ESTOQUE SET SEQUENCIAL_MATERIAL = :M, SEQUENCIAL_NOTA_ENTRADA = 1001 "
             "WHERE ID_CONTA_CORRENTE_ESTOQUE = 4", {{"M", m2}});
        Exec("UPDATE TALVO_MAT.CONTA_CORRENTE_ESTOQUE SET SEQUENCIAL_MATERIAL = :M, SEQUENCIAL_NOTA_ENTRADA = 1005, "
             "DOCUMENTO = 5001 WHERE ID_CONTA_CORRENTE_ESTOQUE = 2", {{"M", m1}});
        Exec("UPDATE TALVO_MAT.CONTA_CORRENTE_ESTOQUE SET SEQUENCIAL_MATERIAL = 99999, DOCUMENTO = 7 WHERE ID_CONTA_CORRENTE_ESTOQUE = 6");
    }
    Variant Documento(int id) {
        return Scalar("SELECT DOCUMENTO FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE WHERE ID_CONTA_CORRENTE_ESTOQUE = :I",
                      {{"I", Variant(int64_t(id))}});
    }
    // `n` unmarked invoices of company 1 from key `primeira` on.
    void NovasNotas(int primeira, int n) {
        for (int i = 0; i < n; ++i)
            Exec("INSERT INTO TALVO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA) VALUES (:S, 1)",
                 {{"S", Variant(int64_t(primeira + i))}});
    }
};

TEST(PulaSeisZeros, SkipsANumberEndingInSixZerosOnce) {
    struct Caso { double numero, esperado; };
    const Caso casos[] = {
        {1235, 1235}, {999999, 999999}, {1000000, 1000001}, {1000001, 1000001},
        {2000000, 2000001}, {10000000, 10000001}, {100000, 100000}, {1, 1},
    };
    for (const Caso& c : casos) EXPECT_EQ(PulaSeisZeros(c.numero), c.esperado) << c.numero;
}

// The company's highest number, the number the invoice receives, both forms'
// statements; every row of the company takes the new number.
TEST_F(NumeracaoTest, FirstPrintGivesTheNextNumberEverywhere) {
    struct Caso { double maior; Numeracao v; double esperado; };
    const Caso casos[] = {
        {1234, Numeracao::Vaspurel, 1235},
        {1234, Numeracao::Pelmarosa, 1235},
        {999999, Numeracao::Vaspurel, 1000001},
        {1999999, Numeracao::Pelmarosa, 2000001},
    };
    Materiais();
    Exec("INSERT INTO TALVO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) VALUES (1, 17), (4, 50)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.maior);
        Exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET USO_INTERNO = NULL, NOTA_ENTRADA = 4521 WHERE SEQUENCIAL_NOTA_ENTRADA = 1001");
        Exec("UPDATE TALVO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = :N WHERE CODIGO_EMPRESA = 1 AND SEQUENCIA_NOTA <> 17",
             {{"N", Variant(c.maior)}});
        Nota n(1001);
        EXPECT_EQ(NumeraNota(c.v, n.cab, n.dono), c.esperado);
        EXPECT_EQ(n.dono.FieldByName("NOTA_ENTRADA").AsFloat(), c.esperado);
        EXPECT_FALSE(n.dono.UpdatesPending());
        EXPECT_FALSE(db_->InTransaction());
        EXPECT_EQ(Coluna("NOTA_ENTRADA", 1001).AsFloat(), c.esperado);
        EXPECT_EQ(Coluna("USO_INTERNO", 1001).AsString(), "I");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TALVO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1 "
                         "AND SEQUENCIA_NOTA = :N", {{"N", Variant(c.esperado)}}).AsInteger(), 2);
        EXPECT_EQ(Sequencia(4), 50);
        EXPECT_EQ(Documento(1).AsFloat(), c.esperado);
        EXPECT_EQ(Documento(4).AsFloat(), c.esperado);
        EXPECT_EQ(Documento(2).AsFloat(), 5001);
        EXPECT_EQ(Documento(6).AsFloat(), 7);
    }
}

// A marked invoice keeps its number and nothing runs: not even the lock,
// which another connection holds.
TEST_F(NumeracaoTest, ReprintUsesTheStoredNumberAndWritesNothing) {
    EXPECT_EQ(Numera(1001), 1235);
    auto outra = Open();
    outra->StartTransaction();
    outra->Execute("LOCK TABLE TALVO_MAT.NOTA_SAIDA_SEQUENCIA IN EXCLUSIVE MODE", {});
    Nota n(1001);
    EXPECT_EQ(NumeraNota(Numeracao::Vaspurel, n.cab, n.dono), 1235);
    EXPECT_FALSE(n.dono.UpdatesPending());
    outra->Rollback();
    EXPECT_EQ(Sequencia(1), 1235);
}

// The Vaspurel forms put the rural property on the invoice; without a property row the column stays.
TEST_F(NumeracaoTest, VaspurelStoresTheRuralProperty) {
    Exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET ID_PROPRIEDADE_RURAL = NULL WHERE SEQUENCIAL_NOTA_ENTRADA IN (1002, 1003)");
    TQuery propriedade;
    propriedade.DatabaseName = "Data_Base";
    propriedade.SQL().Add("SELECT ID_PROPRIEDADE_RURAL FROM TALVO_PEC.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :P");
    propriedade.ParamByName("P").SetAsFloat(1);
    propriedade.Open();
    EXPECT_EQ(Numera(1002, Numeracao::Vaspurel, &propriedade), 1235);
    EXPECT_EQ(Coluna("ID_PROPRIEDADE_RURAL", 1002).AsInteger(), 1);
    propriedade.Close();
    propriedade.ParamByName("P").SetAsFloat(2);
    propriedade.Open();
    EXPECT_EQ(Numera(1003, Numeracao::Vaspurel, &propriedade), 1236);
    EXPECT_TRUE(Coluna("ID_PROPRIEDADE_RURAL", 1003).IsNull());
}

// Failures: a company without a numbering row, a failing update block. Each
// raises, leaves nothing of the numbering, cancels the form's cache, and
// inside the host's transaction keeps the host's pending work and its transaction.
TEST_F(NumeracaoTest, AFailureUndoesOnlyTheNumbering) {
    Materiais();
    const qk::testing::Trigger kFalha{"FALHA", "BEFORE UPDATE", "TALVO_MAT.CONTA_CORRENTE_ESTOQUE", ""};
    struct Caso { double seq; bool falhaBloco; bool doHost; const char* mensagem; };
    const Caso casos[] = {
        {1007, false, false, "A empresa 3 não possui sequência de notas cadastrada."},
        {1007, false, true, "A empresa 3 não possui sequência de notas cadastrada."},
        {1001, true, false, "falha no livro"},
        {1001, true, true, "falha no livro"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.seq) + (c.doHost ? " host" : ""));
        if (c.falhaBloco)
            qk::testing::FailingTrigger(*conn_, path_, kFalha, "falha no livro");
        const double antes = Coluna("NOTA_ENTRADA", c.seq).AsFloat();
        if (c.doHost) {
            db_->StartTransaction();
            Exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET OBSERVACOES = 'DO HOST' WHERE SEQUENCIAL_NOTA_ENTRADA = 1002");
        }
        Nota n(c.seq);
        try {
            NumeraNota(Numeracao::Pelmarosa, n.cab, n.dono);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
        }
        EXPECT_EQ(db_->InTransaction(), c.doHost);
        EXPECT_EQ(n.dono.FieldByName("NOTA_ENTRADA").AsFloat(), antes);
        EXPECT_FALSE(n.dono.UpdatesPending());
        EXPECT_TRUE(Coluna("USO_INTERNO", c.seq).IsNull());
        EXPECT_EQ(Coluna("NOTA_ENTRADA", c.seq).AsFloat(), antes);
        EXPECT_EQ(Sequencia(1), 1234);
        EXPECT_TRUE(Documento(1).IsNull());
        if (c.doHost) {
            EXPECT_EQ(Coluna("OBSERVACOES", 1002).AsString(), "DO HOST");
            db_->Rollback();
        }
        if (c.falhaBloco) qk::testing::DropTrigger(*conn_, path_, kFalha);
    }
}

// Inside the host's transaction the numbering commits nothing: another
// connection sees nothing until the host commits, and the host's rollback
// takes the number away with its own work.
TEST_F(NumeracaoTest, InsideTheHostsTransactionItCommitsNothing) {
    auto outra = Open();
    auto vistoDeFora = [&](const char* coluna) {
        return qk::embedded_db::testing::DemoDatabaseTest::Scalar(
            *outra, std::string("SELECT ") + coluna + " FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1002");
    };
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma);
        db_->StartTransaction();
        Exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET OBSERVACOES = 'DO HOST' WHERE SEQUENCIAL_NOTA_ENTRADA = 1002");
        EXPECT_EQ(Numera(1002), 1235);
        EXPECT_TRUE(db_->InTransaction());
        EXPECT_TRUE(vistoDeFora("USO_INTERNO").IsNull());
        EXPECT_TRUE(vistoDeFora("OBSERVACOES").IsNull());
        if (confirma) db_->Commit();
        else db_->Rollback();
        EXPECT_EQ(vistoDeFora("USO_INTERNO").AsString(), confirma ? "I" : "");
        EXPECT_EQ(vistoDeFora("NOTA_ENTRADA").AsFloat(), confirma ? 1235 : 88);
        EXPECT_EQ(vistoDeFora("OBSERVACOES").AsString(), confirma ? "DO HOST" : "");
        EXPECT_EQ(Sequencia(1), confirma ? 1235 : 1234);
    }
}

TEST_F(NumeracaoTest, TwoConnectionsNeverGiveTheSameNumber) {
    constexpr int kPorConexao = 100;
    NovasNotas(20000, 2 * kPorConexao);
    std::vector<double> a, b;
    std::string erroA, erroB;
    auto numera = [&](std::vector<double>& numeros, std::string& erro, int primeira) {
        try {
            numeros = NumeraEmOutraConexao(Open(), primeira, kPorConexao);
        } catch (const std::exception& e) {
            erro = e.what();
        }
    };
    std::thread ta([&] { numera(a, erroA, 20000); });
    std::thread tb([&] { numera(b, erroB, 20000 + kPorConexao); });
    ta.join();
    tb.join();
    EXPECT_EQ(erroA, "");
    EXPECT_EQ(erroB, "");
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    ASSERT_EQ(a.size(), size_t(2 * kPorConexao));
    for (int i = 0; i < 2 * kPorConexao; ++i) EXPECT_EQ(a[size_t(i)], 1235 + i);
    EXPECT_EQ(Sequencia(1), 1234 + 2 * kPorConexao);
    EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT NOTA_ENTRADA) FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA >= 20000 "
                     "AND USO_INTERNO = 'I'").AsInteger(), 2 * kPorConexao);
}

// Eight workstations, each its own process and connection, number 1,000
// invoices each against the server (125 each against one file): each number
// given once, none skipped. The file's lock is not a queue: a waiting process
// retries after sleeps of up to 100 ms and can lose every retry to processes
// that take the lock back at once, so 8,000 numbers in a row can keep one
// waiting past the 10-second limit on a loaded machine. The server queues its
// waiters.
TEST_F(NumeracaoTest, EightProcessesGiveConsecutiveNumbers) {
    const int kProcessos = 8, kPorProcesso = qk::testing::OnServer() ? 1000 : 125;
    NovasNotas(30000, kProcessos * kPorProcesso);
    std::vector<pid_t> filhos;
    for (int p = 0; p < kProcessos; ++p) {
        const std::string primeira = std::to_string(30000 + p * kPorProcesso), n = std::to_string(kPorProcesso);
        std::vector<char*> args = {const_cast<char*>(QK_NUMERA_NOTAS), path_.data(), const_cast<char*>(primeira.c_str()),
                                   const_cast<char*>(n.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, QK_NUMERA_NOTAS, nullptr, nullptr, args.data(), environ), 0);
        filhos.push_back(pid);
    }
    for (pid_t pid : filhos) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const int total = kProcessos * kPorProcesso;
    EXPECT_EQ(Sequencia(1), 1234 + total);
    EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT NOTA_ENTRADA) FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA >= 30000 "
                     "AND USO_INTERNO = 'I'").AsInteger(), total);
    EXPECT_EQ(Scalar("SELECT MIN(NOTA_ENTRADA) FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA >= 30000").AsFloat(), 1235);
    EXPECT_EQ(Scalar("SELECT MAX(NOTA_ENTRADA) FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA >= 30000").AsFloat(),
              1234 + total);
}

// Eight processes print 1,000 invoices in all against one database file,
// half through the Vaspurel form and half through Pelmarosa: the numbers
// the prints give are 1,235 to 2,234, each once.
TEST_F(NumeracaoTest, EightProcessesPrintingGiveConsecutiveNumbers) {
    constexpr int kProcessos = 8, kPorProcesso = 125;
    for (int i = 0; i < kProcessos * kPorProcesso; ++i)
        Exec("INSERT INTO TALVO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_CLIENTE, "
             "SEQUENCIAL_TRANSPORTADORA) VALUES (:S, 1, 1, 1)",
             {{"S", Variant(int64_t(40000 + i))}});
    std::vector<pid_t> filhos;
    for (int p = 0; p < kProcessos; ++p) {
        const std::string primeira = std::to_string(40000 + p * kPorProcesso), n = std::to_string(kPorProcesso);
        const char* entrada = p % 2 ? "ex_imprime_nota_entrada_pelmarosa" : "ex_imprime_nota_entrada_vaspurel";
        std::vector<char*> args = {const_cast<char*>(QK_NUMERA_NOTAS), path_.data(), const_cast<char*>(primeira.c_str()),
                                   const_cast<char*>(n.c_str()), const_cast<char*>(entrada), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, QK_NUMERA_NOTAS, nullptr, nullptr, args.data(), environ), 0);
        filhos.push_back(pid);
    }
    for (pid_t pid : filhos) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const int total = kProcessos * kPorProcesso;
    EXPECT_EQ(Sequencia(1), 1234 + total);
    const char* deste = " FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA >= 40000 AND USO_INTERNO = 'I'";
    EXPECT_EQ(Scalar(std::string("SELECT COUNT(DISTINCT NOTA_ENTRADA)") + deste).AsInteger(), total);
    EXPECT_EQ(Scalar(std::string("SELECT MIN(NOTA_ENTRADA)") + deste).AsFloat(), 1235);
    EXPECT_EQ(Scalar(std::string("SELECT MAX(NOTA_ENTRADA)") + deste).AsFloat(), 1234 + total);
}

} // namespace
} // namespace qk::invoice_print
