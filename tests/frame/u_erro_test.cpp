// The error dialog as the application's exception handler, its copy command
// and the accounting-inconsistency path.
#include <QApplication>
#include <gtest/gtest.h>

#include <QTest>

#include "frame/u_erro.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "tests/frame/erro_test_support.h"

using namespace qk::frame;
using qk::testing::ErroDialogoTest;
using qk::testing::QuandoModal;

namespace {

class ErroTest : public ErroDialogoTest {
protected:
    void SetUp() override {
        ErroDialogoTest::SetUp();
        // A list that shows nothing: it counts its calls and the rows it was given.
        F_Erro->OnListaInconsistencias = [this](qk::ui::TApplication* app) {
            ++listas_;
            appDaLista_ = app;
            linhasNaLista_ = LinhasInconsistencia(*conn_);
        };
    }

    int listas_ = 0;
    qk::ui::TApplication* appDaLista_ = nullptr;
    int64_t linhasNaLista_ = -1;
};

TEST_F(ErroTest, ErroComumMostraTextoAmigavelEGuardaOTecnico) {
    const std::string msg = "UNIQUE constraint failed: TALVO_MAT__MATERIAL.CODIGO_MATERIAL";
    Visto v = Trata(qk::EDatabaseError(msg));
    EXPECT_TRUE(v.mostrou);
    // The demo message table maps "UNIQUE constraint failed" to this text.
    EXPECT_EQ(v.memo, "Registro já cadastrado! Já existe um registro com esta identificação.");
    EXPECT_EQ(F_Erro->MensagemTecnica(), msg);
    EXPECT_EQ(F_Erro->Caption(), "Mensagem");
}

// Each kind of database error reaches the dialog as the server's text, so
// the dialog shows its friendly text and keeps the server's for the copy.
TEST_F(ErroTest, ErrosDoBancoMostramOTextoAmigavelDeCadaTipo) {
    struct Caso {
        const char* instrucao;
        const char* amigavel;
        const char* codigo;
    } casos[] = {
        {"INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'X')",
         "Registro já cadastrado! Já existe um registro com esta identificação.",
         "ORA-00001: unique constraint (TALVO_MAT.PK_UNIDADE_MEDIDA) violated"},
        {"INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA) VALUES ('ZZ')", "Campo obrigatório não informado!",
         "ORA-01400: cannot insert NULL into (\"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"DESCRICAO\")"},
        {"INSERT INTO TALVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('DEMO', 99)",
         "Cadastro relacionado não encontrado! Verifique os códigos informados.",
         "ORA-02291: integrity constraint (TALVO.FK_USUARIO_EMPRESA_EMPRESA) violated - parent key not found"},
        {"DELETE FROM TALVO.USUARIO WHERE USUARIO = 'DEMO'",
         "O registro não pode ser excluído ou alterado, pois existem outros cadastros que dependem dele.",
         "ORA-02292: integrity constraint (TALVO.FK_USUARIO_EMPRESA_USUARIO) violated - child record found"},
        {"UPDATE TALVO_MAT.UNIDADE_MEDIDA SET CODIGO_UNIDADE_MEDIDA = 'ÇÇÇÇÇÇÇ' WHERE CODIGO_UNIDADE_MEDIDA = 'KG'",
         "Texto maior que o tamanho do campo! Reduza o texto informado.",
         "ORA-12899: value too large for column \"TALVO_MAT\".\"UNIDADE_MEDIDA\".\"CODIGO_UNIDADE_MEDIDA\" "
         "(actual: 7, maximum: 6)"},
        {"select * from TALVO.NAO_EXISTE", "Tabela não encontrada no banco de dados.",
         "ORA-00942: table or view does not exist"},
        {"select NAO_EXISTE from TALVO.USUARIO", "Campo ou rotina não encontrado no banco de dados.",
         "ORA-00904: \"NAO_EXISTE\": invalid identifier"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.instrucao);
        try {
            db_->Execute(k.instrucao);
            ADD_FAILURE() << "nenhum erro";
        } catch (const std::exception& e) {
            Visto v = Trata(e);
            EXPECT_TRUE(v.mostrou);
            EXPECT_EQ(v.memo, k.amigavel);
            EXPECT_EQ(F_Erro->MensagemTecnica(), k.codigo);
        }
    }
}

// A full disk, a damaged file, a statement that is not valid SQL: the dialog
// shows what happened and what to do in Portuguese, the database's own text
// after it, and keeps that text for the copy; it asks the database nothing (a
// damaged one may not answer).
TEST_F(ErroTest, ErrosSemTextoNaTabelaMostramOQueFazer) {
    struct Caso {
        const char* nome;
        const char* preparo;     // native SQL run before
        const char* instrucao;   // fails: SQLite's own text when there is a preparo, else the Oracle dialect
        const char* inicio;      // the memo's first words
        const char* tecnico;
        const char* tecnicoServidor;   // the server's technical text, when it differs from SQLite's
    } casos[] = {
        // No page more than the file has now.
        {"disco cheio", "PRAGMA max_page_count = 1",
         "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 5000) "
         "INSERT INTO TALVO_MAT__MOTIVO_BLOQUEIO_MATERIAL (ID_MOTIVO_BLOQUEIO_MATERIAL, DESCRICAO, TIPO) "
         "SELECT 100000 + I, 'MOTIVO ' || I, 'B' FROM N",
         "Não há espaço livre no disco do banco de dados: a operação não foi gravada. Libere espaço no disco e tente "
         "novamente.\nDetalhe técnico: ",
         "database or disk is full", ""},
        {"sintaxe", "", "select from dual",
         "A instrução SQL não está escrita corretamente e não foi executada.", "near \"from\": syntax error",
         "ORA-00936: missing expression"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A full disk is made with the embedded file's own page limit.
        qk::db::sqlite::SqliteConnection* arquivo = qk::db::sqlite::AsSqlite(*conn_);
        if (*k.preparo && !arquivo) continue;
        if (*k.preparo) arquivo->ExecNative(k.preparo);
        try {
            if (*k.preparo) arquivo->ExecNative(k.instrucao);
            else db_->Execute(k.instrucao);
            ADD_FAILURE() << "nenhum erro";
        } catch (const std::exception& e) {
            Visto v = Trata(e);
            EXPECT_TRUE(v.mostrou);
            EXPECT_EQ(v.memo.rfind(k.inicio, 0), 0u) << v.memo;
            const std::string tecnico = arquivo ? k.tecnico : k.tecnicoServidor;
            ASSERT_GE(v.memo.size(), tecnico.size()) << v.memo;
            EXPECT_EQ(v.memo.substr(v.memo.size() - tecnico.size()), tecnico) << v.memo;
            EXPECT_EQ(F_Erro->MensagemTecnica(), tecnico);
        }
        if (*k.preparo) arquivo->ExecNative("PRAGMA max_page_count = 1073741823");
    }
}

TEST_F(ErroTest, CopiaPoeAsCincoLinhasNaAreaDeTransferencia) {
    const std::string msg = "ORA-20001: Informe o código da unidade.";
    Visto v = Trata(qk::Exception(msg));
    ASSERT_TRUE(v.mostrou);
    // The server's application errors ("ORA-20nnn: text") translate to their own text.
    ASSERT_EQ(v.memo, "Informe o código da unidade.");
    qk::ui::SetClipboardText("antes");
    F_Erro->Copiarinformaestcnicas1->trigger();
    // Five lines, each followed by CR LF; the second is the memo's text with
    // its own line break, then the empty line.
    const std::string esperado =
        "****** Mensagem Exibida ******\r\n"
        "Informe o código da unidade.\r\n\r\n"
        "\r\n"
        "****** Mensagem Técnica ******\r\n"
        "ORA-20001: Informe o código da unidade.\r\n";
    EXPECT_EQ(qk::ui::ClipboardText(), esperado);
}

TEST_F(ErroTest, ErroQueSubstituiuOutroGuardaOTextoDoSubstituido) {
    // As ProximoSequencial does: a friendly message over the server's error.
    qk::Exception e("Sequence SEQ_X não existe!", "no such table: SEQ_X");
    Visto v = Trata(e);
    ASSERT_TRUE(v.mostrou);
    EXPECT_EQ(v.memo, "Sequence SEQ_X não existe!");   // not in the message table: shown as given
    EXPECT_EQ(F_Erro->MensagemTecnica(), "no such table: SEQ_X");
}

TEST_F(ErroTest, SemTextoAmigavelMostraOTextoTecnicoENaoLanca) {
    db_->Detach();
    db_.reset();   // "Data_Base" is gone: the friendly text cannot be read
    qk::Exception e("Falha ao gravar.", "ORA-03113: end-of-file on communication channel");
    Visto v;
    EXPECT_NO_THROW(v = Trata(e));
    EXPECT_TRUE(v.mostrou);
    EXPECT_EQ(v.memo, "ORA-03113: end-of-file on communication channel");
    EXPECT_EQ(F_Erro->MensagemTecnica(), "ORA-03113: end-of-file on communication channel");
}

TEST_F(ErroTest, GuardaLevaOErroDoEventoAoDialogo) {
    Visto v;
    QuandoModal([&](QWidget* w) {
        v.mostrou = w == F_Erro;
        v.memo = F_Erro->Memo1->toPlainText().toStdString();
        F_Erro->Fechar1->trigger();
    });
    qk::ui::Guard(app_.get(), [] { throw qk::EDatabaseError("NOT NULL constraint failed: X.Y"); });
    EXPECT_TRUE(v.mostrou);
    EXPECT_EQ(v.memo, "Campo obrigatório não informado!");
    EXPECT_FALSE(F_Erro->isVisible());
}

TEST_F(ErroTest, EnterFechaODialogo) {
    bool fechou = false;
    QuandoModal([&](QWidget*) {
        QApplication::setActiveWindow(F_Erro);
        F_Erro->Memo1->setFocus();
        qk::testing::ProcessaEventos();
        QTest::keyClick(F_Erro->Memo1, Qt::Key_Return);
        qk::testing::ProcessaEventos();
        fechou = !F_Erro->isVisible();
        if (!fechou) F_Erro->SpeedButton1->click();
    });
    F_Erro->Translate(qk::Exception("Falha qualquer"));
    EXPECT_TRUE(fechou);
    EXPECT_EQ(F_Erro->ModalResult(), qk::ui::mrOk);
}

TEST_F(ErroTest, ErroDuranteODialogoVaiParaUmaCaixaSimples) {
    std::string memo;
    QuandoModal([&](QWidget*) {
        // A second error while the dialog is up does not reopen it.
        F_Erro->Translate(qk::Exception("Segundo erro"));
        memo = F_Erro->Memo1->toPlainText().toStdString();
        F_Erro->SpeedButton1->click();
    });
    F_Erro->Translate(qk::Exception("Primeiro erro"));
    EXPECT_EQ(memo, "Primeiro erro");
    ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
    EXPECT_EQ(qk::ui::ShownMessages()[0].text, "Segundo erro");
    EXPECT_EQ(qk::ui::ShownMessages()[0].type, qk::ui::TMsgDlgType::mtError);
}

TEST_F(ErroTest, AbortoSilenciosoNaoMostraNada) {
    qk::ui::Guard(app_.get(), [] { qk::Abort(); });
    F_Erro->Translate(qk::EAbort());
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_TRUE(F_Erro->MensagemTecnica().empty());
    EXPECT_TRUE(qk::ui::ShownMessages().empty());
}

TEST_F(ErroTest, MarcaEmMinusculasSegueOCaminhoComum) {
    qk::embedded_db::RegistraInconsistencia(*conn_, Inc(1, "NF", "123", "Conta sem saldo", 46000));
    Visto v = Trata(qk::Exception("erro em ctb_online: conta"));
    EXPECT_TRUE(v.mostrou);
    EXPECT_EQ(F_Erro->MensagemTecnica(), "erro em ctb_online: conta");
    // The accounting was not recorded: the inconsistency is still pending.
    EXPECT_EQ(qk::embedded_db::InconsistenciasPendentes(*conn_), 1u);
    EXPECT_EQ(listas_, 0);
}

TEST_F(ErroTest, FalhaAoGravarInconsistenciasMostraOErroOriginal) {
    db_->Detach();
    db_.reset();
    Visto v = Trata(qk::Exception("CTB_ONLINE: falhou"));
    EXPECT_TRUE(v.mostrou);
    EXPECT_EQ(v.memo, "CTB_ONLINE: falhou");
    EXPECT_EQ(F_Erro->MensagemTecnica(), "CTB_ONLINE: falhou");
    EXPECT_EQ(listas_, 0);   // nothing was recorded, so nothing is listed
}

TEST_F(ErroTest, TraducaoNulaMostraODialogoComTextoVazio) {
    // An empty message travels as '' (NULL on the server): the translation is null.
    ASSERT_TRUE(Scalar("select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", qk::Variant(std::string())}})
                    .IsNull());
    F_Erro->Memo1->setPlainText("anterior");
    Visto v = Trata(qk::Exception(""));
    EXPECT_TRUE(v.mostrou);
    EXPECT_EQ(v.memo, "");
    EXPECT_EQ(F_Erro->MensagemTecnica(), "");
}

TEST_F(ErroTest, StatementsDaContabilizacaoSaoUmaLinhaCada) {
    EXPECT_EQ(SqlGravaInconsistencia(), "BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(SqlZeraInconsistencia(),
              "BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
              "  DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
}

// An accounting error with each kind of list: the inconsistencies are recorded
// only when there is a list to show them in, the list sees them, and they are
// cleared whatever the list did; a failing list reaches the user as an
// ordinary error.
enum class Lista { Nenhuma, Mostra, Falha, Aborta };
struct CasoLista {
    const char* nome;
    Lista lista;
    int chamadas;              // calls of the list
    bool dialogo;              // the error dialog showed
    const char* memo;          // its text
    size_t pendentes;          // session inconsistencies still waiting to be recorded
};

class ErroContabilTest : public ErroTest, public ::testing::WithParamInterface<CasoLista> {};

TEST_P(ErroContabilTest, GravaListaELimpa) {
    const CasoLista& caso = GetParam();
    qk::embedded_db::RegistraInconsistencia(*conn_, Inc(3, "NFE", "000003", "Conta sem saldo", 46000));
    switch (caso.lista) {
    case Lista::Nenhuma:
        F_Erro->OnListaInconsistencias = nullptr;
        break;
    case Lista::Mostra:
        break;
    case Lista::Falha:
        F_Erro->OnListaInconsistencias = [this](qk::ui::TApplication*) {
            ++listas_;
            linhasNaLista_ = LinhasInconsistencia(*conn_);
            throw qk::Exception("Falha ao abrir a lista");
        };
        break;
    case Lista::Aborta:
        F_Erro->OnListaInconsistencias = [this](qk::ui::TApplication*) {
            ++listas_;
            linhasNaLista_ = LinhasInconsistencia(*conn_);
            qk::Abort();
        };
        break;
    }
    bool dialogo = false;
    std::string memo;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == F_Erro) {
            dialogo = true;
            memo = F_Erro->Memo1->toPlainText().toStdString();
            F_Erro->SpeedButton1->click();
        }
    });
    vigia.start(5);
    F_Erro->Translate(qk::EDatabaseError("ORA-20999: CTB_ONLINE conta 1.1.01"));
    qk::testing::ProcessaEventos();
    vigia.stop();

    EXPECT_EQ(listas_, caso.chamadas);
    if (caso.chamadas > 0) {
        EXPECT_EQ(linhasNaLista_, 1);   // the list saw the recorded row
    }
    if (caso.lista == Lista::Mostra) {
        EXPECT_EQ(appDaLista_, app_.get());
    }
    EXPECT_EQ(dialogo, caso.dialogo);
    EXPECT_EQ(memo, caso.memo);
    EXPECT_EQ(qk::embedded_db::InconsistenciasPendentes(*conn_), caso.pendentes);
    EXPECT_EQ(LinhasInconsistencia(*conn_), 0);   // never left in the table
    EXPECT_TRUE(qk::ui::ShownMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Listas, ErroContabilTest,
    ::testing::Values(
        // Without a list the error is an ordinary one (the server's own text of
        // an application error) and nothing is recorded.
        CasoLista{"SemLista", Lista::Nenhuma, 0, true, "CTB_ONLINE conta 1.1.01", 1},
        CasoLista{"Lista", Lista::Mostra, 1, false, "", 0},
        CasoLista{"ListaFalha", Lista::Falha, 1, true, "Falha ao abrir a lista", 0},
        CasoLista{"ListaAbortada", Lista::Aborta, 1, false, "", 0}),
    [](const ::testing::TestParamInfo<CasoLista>& i) { return std::string(i.param.nome); });

} // namespace
