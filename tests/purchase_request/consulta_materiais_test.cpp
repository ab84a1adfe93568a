// The request screen's material list on the demo data, worked out by hand for
// 17/12/2026 (day 46373), company 1, all warehouses, classes X, Y and Z.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "purchase_request/consulta_materiais.h"
#include "tests/support/talvo_fixture.h"

using namespace qk::purchase_request;
using qk::Variant;

namespace {

// Runs the material query on the demo database and compares its rows with figures worked out by
// hand. The fixture holds one query, q_, and a base filter; a test changes the filter where it
// needs to, hands both to PreparaConsultaMateriais, opens the query and reads the rows through
// Codigos or field by field. The quarter's dates and the coverage text come from plain functions,
// so their tests need no database and use no fixture.
class ConsultaMateriais : public qk::testing::TalvoDatabaseTest {
protected:
    void SetUp() override {
        TalvoDatabaseTest::SetUp();
        conn_->Session().user = "DEMO";
        q_.DatabaseName = "Data_Base";
    }
    // Base date and today are the same day here. The filter is returned by value, so a case can
    // change its own copy without affecting the next one.
    FiltroMateriais Filtro() {
        FiltroMateriais f;
        f.empresa = 1;
        f.dataBase = 46373;
        f.hoje = 46373;
        return f;
    }
    // Keeps the order of the result, so a comparison checks the sorting as well as the content.
    // The query is left at its end: a caller that reads rows afterwards has to call First again.
    std::vector<double> Codigos() {
        std::vector<double> out;
        for (q_.First(); !q_.Eof(); q_.Next()) out.push_back(q_.FieldByName("CODIGO_MATERIAL").AsFloat());
        return out;
    }
    qk::db::TQuery q_;
};

TEST_F(ConsultaMateriais, EstoqueSugestaoECoberturaDeTresMateriais) {
    PreparaConsultaMateriais(q_, Filtro());
    q_.Open();
    // Ordered by name: alcohol, boxes, film, gloves, bearing; services have no stock record.
    EXPECT_EQ(Codigos(), (std::vector<double>{1005, 1001, 1002, 1004, 1003}));
    // Filled by position in the map below, so the order of the fields matters. media covers the
    // quarter that includes the current month, consumoMedio the three months before it: 300
    // against 250 for the gloves.
    struct Esperado {
        double estoque, media, ressup, ocPendente, disponivel, sugestao, posicao, mesAtual, mesAnterior,
            consumoMedio, solicitado;
        const char* cobertura;
    };
    // Gloves, warehouse 2: stock 1000 - 900 = 100; quarter Oct..Dec issues 300 + 450 + 150 = 900 / 3 = 300;
    // lead time 7: 2100; no open order (cancelled); available 100 - 2100 = -2000 < 50: 500 + 2000 = 2500;
    // position 100 - 50; Dec 150, Nov 450; Sep..Nov 750 / 3 = 250; coverage 100 / 250; request 2026/3: 200.
    // Alcohol, warehouse 1: 150 - 130 = 20; Oct..Dec 90 / 3 = 30; lead 20: 600; order received:
    // -580 < 20: 200 + 580 = 780; position 20 - 20; Dec 10, Nov 45; Sep..Nov 120 / 3 = 40; 20 / 40;
    // its request is in a purchase process.
    // Boxes, warehouse 1: 450 + 100 = 550; no issues; order 200 - 50 = 150 open: 700, not below 100;
    // position 550 - 100; requests 100 + 40.
    const std::map<double, Esperado> esperado = {
        {1004, {100, 300, 2100, 0, -2000, 2500, 50, 150, 450, 250, 200, "0,4Semanas"}},
        {1005, {20, 30, 600, 0, -580, 780, 0, 10, 45, 40, 0, "0,5Semanas"}},
        {1001, {550, 0, 0, 150, 700, 0, 450, 0, 0, 0, 140, "0 Semanas"}},
    };
    for (q_.First(); !q_.Eof(); q_.Next()) {
        const double codigo = q_.FieldByName("CODIGO_MATERIAL").AsFloat();
        auto it = esperado.find(codigo);
        // Film and bearing have no figures here and are passed over. A material missing from the
        // result would go unnoticed in this loop; the list of codes compared above catches that.
        if (it == esperado.end()) continue;
        const Esperado& e = it->second;
        auto v = [&](const char* campo) { return q_.FieldByName(campo).AsFloat(); };
        EXPECT_NEAR(v("ESTOQUE_ATUAL"), e.estoque, 1e-9) << codigo;
        EXPECT_NEAR(v("MEDIA_CONSUMO"), e.media, 1e-9) << codigo;
        EXPECT_NEAR(v("CONSUMO_RESSUPRIMENTOS"), e.ressup, 1e-9) << codigo;
        EXPECT_NEAR(v("OC_PENDENTE"), e.ocPendente, 1e-9) << codigo;
        EXPECT_NEAR(v("DISPONIVEL"), e.disponivel, 1e-9) << codigo;
        EXPECT_NEAR(v("SUGESTAO_COMPRA"), e.sugestao, 1e-9) << codigo;
        EXPECT_NEAR(v("POSICAO"), e.posicao, 1e-9) << codigo;
        EXPECT_NEAR(v("CONSUMO_MES_ATUAL"), e.mesAtual, 1e-9) << codigo;
        EXPECT_NEAR(v("CONSUMO_MES_ANTERIOR"), e.mesAnterior, 1e-9) << codigo;
        EXPECT_NEAR(v("CONSUMO_MEDIO"), e.consumoMedio, 1e-9) << codigo;
        EXPECT_NEAR(v("QUANTIDADE_SOLICITACAO"), e.solicitado, 1e-9) << codigo;
        // Coverage is no column of the query: it is worked out from the stock and the mean of the
        // three previous months. The boxes have a mean of 0 and get the fixed text "0 Semanas".
        EXPECT_EQ(Cobertura(v("ESTOQUE_ATUAL"), v("CONSUMO_MEDIO")), e.cobertura) << codigo;
    }
}

TEST_F(ConsultaMateriais, FiltrosDoPainel) {
    struct Caso {
        const char* nome;
        std::function<void(FiltroMateriais&)> muda;
        std::vector<double> codigos;
    } casos[] = {
        {"estoque minimo atingido", [](auto& f) { f.estoqueMinimo = true; }, {1005, 1002, 1003}},
        {"periodo com movimentos", [](auto& f) { f.periodo = true; f.dataInicial = 46296; f.dataFinal = 46387; },
         {1005, 1001, 1004}},
        {"so classe Y", [](auto& f) { f.x = false; f.z = false; }, {1003}},
        {"familia de manutencao", [](auto& f) { f.familia = 20; }, {1004, 1003}},
        {"um material", [](auto& f) { f.material = 1002; }, {1002}},
        {"almoxarifado da filial: o alcool tem estoque la", [](auto& f) { f.almoxarifado = 4; }, {1005}},
    };
    // Each case starts again from the base filter, so the changes do not add up. From the second
    // case on, q_ is still open when it is prepared again. The period case runs from 46296,
    // 1/10/2026, to 46387, 31/12/2026.
    for (const auto& k : casos) {
        FiltroMateriais f = Filtro();
        k.muda(f);
        PreparaConsultaMateriais(q_, f);
        q_.Open();
        EXPECT_EQ(Codigos(), k.codigos) << k.nome;
    }
}

TEST(DatasTrimestre, VoltaDoisMesesComViradaDeAno) {
    struct Caso {
        int ano, mes, dia;
        int ano1, mes1, ano3, mes3;
    } casos[] = {{2026, 12, 17, 2026, 10, 2026, 12}, {2026, 2, 28, 2025, 12, 2026, 2}, {2026, 1, 1, 2025, 11, 2026, 1}};
    for (const auto& k : casos) {
        // Gives the first day of the month two before the date's and the first day of its own
        // month: 28/2/2026 gives 1/12/2025 and 1/2/2026.
        auto [primeira, terceira] = DatasTrimestre(qk::EncodeDate(k.ano, k.mes, k.dia));
        EXPECT_EQ(primeira, qk::EncodeDate(k.ano1, k.mes1, 1));
        EXPECT_EQ(terceira, qk::EncodeDate(k.ano3, k.mes3, 1));
    }
}

// The quotient and the word are joined without a space, then cut: 10 / 3 fills the ten places with
// digits and loses the word, 10 / 4 just fits. Only a zero mean gives the text with a space.
TEST(Cobertura, TextoCortadoEmDezCaracteres) {
    EXPECT_EQ(Cobertura(100, 0), "0 Semanas");
    EXPECT_EQ(Cobertura(10, 3), "3,33333333");
    EXPECT_EQ(Cobertura(10, 4), "2,5Semanas");
    EXPECT_EQ(Cobertura(20, 2), "10Semanas");
}

} // namespace
