// The map from dataset columns to the fields of the bank-slip registration API.
#include <gtest/gtest.h>

#include "bank_slip/api_field_map/de_dados_para_json.h"

using namespace qk::bank_slip;

using namespace qk::bank_slip::api_field_map;

namespace {

// Pins the fixed tables that pair dataset columns with API field names and JSON types. The tables
// are reached through accessor functions and searched by key or by position. The title and print
// tables fill in both names, while the beneficiary, account and agreement tables carry only a key
// and a type. Counts, positions and sample entries are checked, so adding, removing or reordering
// an entry means updating these numbers.
TEST(MapaCampos, Contagens) {
    EXPECT_EQ(CamposTituloJSON().Count(), 59);
    EXPECT_EQ(CamposImpressaoJSON().Count(), 1);
    EXPECT_EQ(CamposCedenteJSON().Count(), 11);
    EXPECT_EQ(CamposContaJSON().Count(), 10);
    EXPECT_EQ(CamposConvenioJSON().Count(), 15);
}

TEST(MapaCampos, TituloChavesVaziasETipos) {
    const TListaCamposJSON& l = CamposTituloJSON();
    int vazias = 0, naoTexto = 0;
    for (int i = 0; i < l.Count(); ++i) {
        // In this table the key is the dataset column itself, so the two must stay equal, also
        // where both are empty.
        EXPECT_EQ(l.Key(i), l.Item(i).NomeColunaDataSet) << i;
        if (l.Key(i).empty()) ++vazias;
        if (l.Item(i).TipoDoCampoJSON != tpString) ++naoTexto;
    }
    EXPECT_EQ(vazias, 26);      // duplicates of the empty key are all kept
    // The two entries that are not text are VALOR and hibrido, both checked below.
    EXPECT_EQ(naoTexto, 2);
    // ASSERT stops the test here, so the lookups that follow do not dereference null.
    ASSERT_NE(l.Find("VALOR"), nullptr);
    EXPECT_EQ(l.Find("VALOR")->NomeColunaAPI, "TituloValor");
    EXPECT_EQ(l.Find("VALOR")->TipoDoCampoJSON, tpMoney);
    ASSERT_NE(l.Find("hibrido"), nullptr);
    EXPECT_EQ(l.Find("hibrido")->TipoDoCampoJSON, tpBoolean);
    EXPECT_EQ(l.Find("CODIGO_PROTESTO")->NomeColunaAPI, "titulocodprotesto");
    // Order: first, an empty-key one, last.
    EXPECT_EQ(l.Item(0).NomeColunaAPI, "TituloLocalPagamento");
    EXPECT_EQ(l.Item(25).NomeColunaAPI, "TituloCodDesconto");
    // Among duplicates of a key, IndexOf gives the first position; entries 0 to 24 therefore all
    // have a column name.
    EXPECT_EQ(l.IndexOf(""), 25);
    EXPECT_EQ(l.Item(57).NomeColunaAPI, "TituloTipoCobranca");
    EXPECT_EQ(l.Item(58).NomeColunaAPI, "hibrido");
}

TEST(MapaCampos, Impressao) {
    const TDeDadosParaJSON& e = CamposImpressaoJSON().Item(0);
    EXPECT_EQ(CamposImpressaoJSON().Key(0), "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(e.NomeColunaDataSet, "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(e.NomeColunaAPI, "TipoImpressao");
    EXPECT_EQ(e.TipoDoCampoJSON, tpInteger);
}

// Here the API name is the key and both name members stay empty, so code that reads NomeColunaAPI
// from these lists gets nothing.
TEST(MapaCampos, ListasSoComChave) {
    for (const TListaCamposJSON* l : {&CamposCedenteJSON(), &CamposContaJSON(), &CamposConvenioJSON()})
        for (int i = 0; i < l->Count(); ++i) {
            EXPECT_EQ(l->Item(i).NomeColunaDataSet, "");
            EXPECT_EQ(l->Item(i).NomeColunaAPI, "");
            EXPECT_FALSE(l->Key(i).empty());
        }
    EXPECT_EQ(CamposCedenteJSON().Key(0), "CedenteRazaoSocial");
    EXPECT_EQ(CamposCedenteJSON().Key(10), "CedenteEmail");
    EXPECT_EQ(CamposContaJSON().Find("ContaValidacaoAtiva")->TipoDoCampoJSON, tpBoolean);
    EXPECT_EQ(CamposContaJSON().Key(9), "ContaImpressaoAtualizada");
    EXPECT_EQ(CamposConvenioJSON().Find("Conta")->TipoDoCampoJSON, tpInteger);
    EXPECT_EQ(CamposConvenioJSON().Find("ConvenioDensidaDeRemessa")->TipoDoCampoJSON, tpInteger);
    EXPECT_EQ(CamposConvenioJSON().Key(14), "ConvenioNossoNumeroBanco");
    EXPECT_EQ(CamposConvenioJSON().Find("ConvenioNossoNumeroBanco")->TipoDoCampoJSON, tpBoolean);
}

} // namespace
