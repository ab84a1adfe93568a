#pragma once
// What the error-dialog tests share: the library's error dialog over the demo
// database, handling an error while recording what the dialog showed, and the
// session's accounting inconsistencies.
#include <gtest/gtest.h>

#include <string>

#include "frame/u_erro.h"
#include "tests/framework/dialog_test_support.h"

namespace qk::testing {

class ErroDialogoTest : public DialogDbTest {
protected:
    void SetUp() override {
        DialogDbTest::SetUp();
        qk::frame::F_Erro = app_->CreateForm<qk::frame::TF_Erro>(app_.get());
        qk::frame::F_Erro->InstalaTratador();
    }
    void TearDown() override {
        qk::frame::F_Erro = nullptr;
        DialogDbTest::TearDown();
    }

    // Handles `e` and records what the error dialog showed (closing it with OK).
    struct Visto {
        bool mostrou = false;
        std::string memo;
    };
    Visto Trata(const std::exception& e) {
        using qk::frame::F_Erro;
        Visto v;
        QuandoModal([&](QWidget* w) {
            v.mostrou = w == F_Erro;
            v.memo = F_Erro->Memo1->toPlainText().toStdString();
            F_Erro->SpeedButton1->click();
        });
        F_Erro->Translate(e);
        return v;
    }

    // Rows of the session's inconsistency table on `c`.
    static int64_t LinhasInconsistencia(qk::db::Connection& c) {
        auto cur = c.Query("select count(*) from talvo_fis.inconsistencia_contabilizacao", {});
        cur->Next();
        return cur->Value(0).AsInteger();
    }

    static qk::embedded_db::Inconsistencia Inc(double chave, const std::string& especie, const std::string& doc,
                                            const std::string& erro, qk::TDateTime data) {
        qk::embedded_db::Inconsistencia i;
        i.chave = chave;
        i.especie = especie;
        i.documento = doc;
        i.descricaoErro = erro;
        i.data = data;
        return i;
    }
};

} // namespace qk::testing
