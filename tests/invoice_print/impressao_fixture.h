#pragma once
// A demo database as "Data_Base", a fixed clock, a report printer that
// captures, a scripted set-up dialog and answered message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invoice_print/impressao.h"
#include "invoice_print/layout.h"
#include "platform/core/clock.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/dotmatrix/outputs.h"
#include "platform/ui/dialogs.h"
#include "tests/support/talvo_fixture.h"

namespace qk::invoice_print::testing {

class ImpressaoTest : public qk::testing::TalvoDatabaseTest {
protected:
    void SetUp() override {
        TalvoDatabaseTest::SetUp();
        // The companies whose invoices other layouts print (the demo's branch
        // company 5 becomes the Muriqua unit).
        Exec("INSERT INTO TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, ATIVO) VALUES "
             "(3, 'TALVO ALIMENTOS LTDA - UNIDADE SUFENO', 1), (4, 'TALVO ALIMENTOS LTDA - UNIDADE LENVARA', 1)");
        Exec("UPDATE TALVO_FIS.EMPRESA SET RAZAO_SOCIAL = 'TALVO ALIMENTOS LTDA - UNIDADE MURIQUA', ATIVO = 1 "
             "WHERE CODIGO_EMPRESA = 5");
        SetClock(&relogio_);
        rd_.FixedOutput = &captura_;
        rd_.SetupDialog = [](dotmatrix::TRDprint&) { return true; };
        ui::SetMessageBoxAnswerer([](const ui::MessageBoxRequest&) { return int(ui::mrOk); });
        ui::ClearShownMessages();
    }
    void TearDown() override {
        ui::SetMessageBoxAnswerer({});
        ui::ClearShownMessages();
        SetClock(nullptr);
        TalvoDatabaseTest::TearDown();
    }

    const Layout& L(const char* nome) {
        const Layout* l = LayoutPorNome(nome);
        if (!l) throw Exception(std::string("sem layout ") + nome);
        return *l;
    }
    void Imprime(const char* layout, double seq) { qk::invoice_print::Imprime(L(layout), nullptr, rd_, seq); }
    std::string UsoInterno(double seq) {
        Variant v = Scalar("SELECT USO_INTERNO FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :S",
                           {{"S", Variant(seq)}});
        return v.IsNull() ? "" : v.AsString();
    }
    void Desmarca() { Exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET USO_INTERNO = NULL"); }
    // Whether the server may print the invoice's items in an order of its
    // own: the layouts' statements order the items by the material's name
    // alone (ORDER BY M.NOME), and two items of one name come in whatever
    // order the database reads them (the embedded file: as they were
    // written). A golden capture of such an invoice holds on the file only.
    bool OrdemDoServidor(double seq) {
        return qk::testing::OnServer() &&
               Scalar("SELECT COUNT(*) - COUNT(DISTINCT M.NOME) FROM TALVO_MAT.ITEM_ENTRADA I, TALVO_MAT.MATERIAL M "
                      "WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND I.SEQUENCIAL_NOTA_ENTRADA = :S",
                      {{"S", Variant(seq)}}).AsInteger() > 0;
    }

    // 05/11/2026 14:30:15 on the server.
    FixedClock relogio_{EncodeDate(2026, 11, 5) + EncodeTime(14, 30, 15)};
    dotmatrix::TRDprint rd_;
    dotmatrix::Capture captura_;
};

} // namespace qk::invoice_print::testing
