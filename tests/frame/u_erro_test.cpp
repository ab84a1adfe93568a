// The error dialog as the application's exception handler, its copy command
// and the accounting-inconsistency path.
#include <QApplication>
#include <gtest/gtest.h>

#include <QTest>

#include "frame/u_erro.h"
#include "framework/processar_contabilizacao_inconsistencia.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/report/report.h"
#include "platform/ui/cx_grid.h"
#include "tests/framework/dialog_test_support.h"

using namespace qk::frame;
using qk::testing::DialogDbTest;
using qk::testing::QuandoModal;

namespace {

class ErroTest : public DialogDbTest {
protected:
    void SetUp() override {
        DialogDbTest::SetUp();
        F_Erro = app_->CreateForm<TF_Erro>(app_.get());
        F_Erro->InstalaTratador();
    }
    void TearDown() override {
        F_Erro = nullptr;
        DialogDbTest::TearDown();
    }

    // Handles `e` and records what the error dialog showed (closing it with OK).
    struct Visto {
        bool mostrou = false;
        std::string memo;
    };
    Visto Trata(const std::exception& e) {
        Visto v;
        QuandoModal([&](QWidget* w) {
            v.mostrou = w == F_Erro;
            v.memo = F_Erro->Memo1->toPlainText().toStdString();
            F_Erro->SpeedButton1->click();
        }, 1500);
        F_Erro->Translate(e);
        return v;
    }

    int64_t LinhasInconsistencia(qk::db::Connection& c) {
        auto cur = c.Query("select count(*) from talvo_fis.inconsistencia_contabilizacao", {});
        cur->Next();
        return cur->Value(0).AsInteger();
    }

    static qk::embedded::Inconsistencia Inc(double chave, const std::string& especie, const std::string& doc,
                                            const std::string& erro, qk::TDateTime data) {
        qk::embedded::Inconsistencia i;
        i.chave = chave;
        i.especie = especie;
        i.documento = doc;
        i.descricaoErro = erro;
        i.data = data;
        return i;
    }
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
    }, 1500);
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
    }, 1500);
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
    }, 1500);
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
    qk::embedded::RegistraInconsistencia(*conn_, Inc(1, "NF", "123", "Conta sem saldo", 46000));
    Visto v = Trata(qk::Exception("erro em ctb_online: conta"));
    EXPECT_TRUE(v.mostrou);
    EXPECT_EQ(F_Erro->MensagemTecnica(), "erro em ctb_online: conta");
    // The accounting was not recorded: the inconsistency is still pending.
    EXPECT_EQ(qk::embedded::InconsistenciasPendentes(*conn_), 1u);
}

TEST_F(ErroTest, ErroContabilListaAsInconsistenciasDaSessaoELimpa) {
    const qk::TDateTime d1 = 46000, d2 = 46001;   // 09/12/2025 and 10/12/2025
    qk::embedded::RegistraInconsistencia(*conn_, Inc(77, "NFE", "000123", "Conta contábil não encontrada", d2));
    qk::embedded::RegistraInconsistencia(*conn_, Inc(55, "CTE", "000045", "Centro de custo inativo", d1));

    // Another session with its own failed accounting, already written to its table.
    auto outra = qk::embedded::OpenTalvoDatabase(path_);
    qk::embedded::RegistraInconsistencia(*outra, Inc(9, "NF", "999", "Outra sessão", d1));
    outra->Execute(SqlGravaInconsistencia(), {});
    ASSERT_EQ(LinhasInconsistencia(*outra), 1);

    F_Erro->Memo1->setPlainText("anterior");
    bool mostrou = false, erroMostrou = false;
    int linhas = -1;
    std::string primeiraChave, primeiraEspecie, total, empresa, periodo, titulo;
    std::vector<std::string> titulos;
    QuandoModal([&](QWidget* w) {
        auto* f = F_ProcessarContabilizacaoInconsistencia;
        mostrou = f != nullptr && w == f;
        if (f) {
            titulo = f->Caption();
            auto* v = f->cxGrid1DBTableView1;
            linhas = v->RowCount();
            primeiraChave = v->CellText(0, 2);
            primeiraEspecie = v->CellText(0, 3);
            for (int c = 0; c < v->ShownColumnCount(); ++c) titulos.push_back(v->HeaderText(c));
            total = v->FooterSummaryText(v->Columns(0));
            empresa = f->sEmpresaContabil;
            periodo = f->sPeriodoContabil;
            f->B_Sair->click();
        }
    });
    F_Erro->Translate(qk::EDatabaseError("ORA-20999: Erro na contabilizacao CTB_ONLINE do documento"));
    erroMostrou = F_Erro->isVisible();
    qk::testing::ProcessaEventos();

    EXPECT_TRUE(mostrou);
    EXPECT_FALSE(erroMostrou);
    EXPECT_EQ(titulo, "Inconsistências Contábeis");
    EXPECT_EQ(linhas, 2);
    // Ordered by date: the CTE of the earlier day comes first.
    EXPECT_EQ(primeiraChave, "55");
    EXPECT_EQ(primeiraEspecie, "CTE");
    EXPECT_EQ(titulos, (std::vector<std::string>{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(total, "Total:2");
    EXPECT_EQ(empresa, "TALVO ALIMENTOS LTDA");
    const std::string hoje = qk::DateToStr(conn_->ServerNow());
    EXPECT_EQ(periodo, hoje + " a " + hoje);
    // The dialog's own state is untouched on this path.
    EXPECT_TRUE(F_Erro->MensagemTecnica().empty());
    EXPECT_EQ(F_Erro->Memo1->toPlainText().toStdString(), "anterior");
    // Cleared: this session's table and pending list are empty ...
    EXPECT_EQ(LinhasInconsistencia(*conn_), 0);
    EXPECT_EQ(qk::embedded::InconsistenciasPendentes(*conn_), 0u);
    // ... and the other session keeps its rows.
    EXPECT_EQ(LinhasInconsistencia(*outra), 1);
    // The form was released.
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    for (auto* f : app_->Forms()) EXPECT_EQ(dynamic_cast<TF_ProcessarContabilizacaoInconsistencia*>(f), nullptr);
}

TEST_F(ErroTest, ErroContabilSemInconsistenciasNaoMostraNada) {
    int modais = 0;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* m = QApplication::activeModalWidget()) {
            ++modais;
            m->close();
        }
    });
    vigia.start(5);
    F_Erro->Translate(qk::Exception("CTB_ONLINE: nada a contabilizar"));
    qk::testing::ProcessaEventos();
    vigia.stop();
    EXPECT_EQ(modais, 0);
    EXPECT_EQ(LinhasInconsistencia(*conn_), 0);
    EXPECT_TRUE(qk::ui::ShownMessages().empty());
}

TEST_F(ErroTest, FalhaAoGravarInconsistenciasMostraOErroOriginal) {
    db_->Detach();
    db_.reset();
    Visto v = Trata(qk::Exception("CTB_ONLINE: falhou"));
    EXPECT_TRUE(v.mostrou);
    EXPECT_EQ(v.memo, "CTB_ONLINE: falhou");
    EXPECT_EQ(F_Erro->MensagemTecnica(), "CTB_ONLINE: falhou");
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

TEST_F(ErroTest, ListaDeInconsistenciasTemOStatementDoLayout) {
    auto* f = app_->CreateForm<TF_ProcessarContabilizacaoInconsistencia>(app_.get());
    // Six lines, the last one a single blank.
    EXPECT_EQ(f->Q_Inconsistencia.SQL().Lines(),
              (std::vector<std::string>{"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                                        "  from talvo_fis.inconsistencia_contabilizacao i", "order by i.data,",
                                        "         i.especie", " "}));
    EXPECT_TRUE(f->Q_Inconsistencia.Active());   // opened with the form
    app_->FreeForm(f);
}

TEST_F(ErroTest, StatementsDaContabilizacaoSaoUmaLinhaCada) {
    EXPECT_EQ(SqlGravaInconsistencia(), "BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(SqlZeraInconsistencia(),
              "BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
              "  DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
}

TEST_F(ErroTest, RelatorioTemCabecalhoEmpresaPeriodoELinhas) {
    qk::embedded::RegistraInconsistencia(*conn_, Inc(10, "NFE", "000010", "Histórico padrão inexistente", 46000));
    db_->Execute(SqlGravaInconsistencia());
    auto* f = app_->CreateForm<TF_ProcessarContabilizacaoInconsistencia>(app_.get());
    auto paginas = f->PreparaRelatorio();
    ASSERT_EQ(paginas.Count(), 1);
    const auto& p = paginas[0];
    ASSERT_NE(p.Find("pplbEmpresa"), nullptr);
    EXPECT_EQ(p.Find("pplbEmpresa")->text.toStdString(), "TALVO ALIMENTOS LTDA");
    EXPECT_EQ(p.Find("pplbPeriodo")->text.toStdString(), f->sPeriodoContabil);
    EXPECT_EQ(p.Find("ppLabel1")->text.toStdString(), "Relação Inconsistências Contabilização");
    EXPECT_EQ(p.Find("ppDBText3")->text.toStdString(), "10");
    EXPECT_EQ(p.Find("ppDBText4")->text.toStdString(), "NFE");
    EXPECT_EQ(p.Find("ppDBMemo1")->text.toStdString(), "Histórico padrão inexistente");
    EXPECT_EQ(p.Find("ppLabel20")->text.toStdString(), "Talvo - Sistemas Corporativos - RB");
    app_->FreeForm(f);
}

} // namespace
