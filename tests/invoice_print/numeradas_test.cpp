// The layouts that read the host's invoice form: Prenvola and Dastrino, the
// two Vaspurel forms and Pelmarosa, which number the invoice at its first
// print: the page breaks at the forms' capacity, cells worked out by hand,
// the numbering through the layouts and the host form's role. (Their golden
// captures are checked in golden_test.cpp.)
#include <cstring>
#include <map>
#include <set>

#include "invoice_print/numeradas.h"
#include "platform/dotmatrix/outputs.h"
#include "tests/invoice_print/formulario_fixture.h"

namespace qk::invoice_print::testing {

namespace {

// The texts of a page on a line.
std::vector<dotmatrix::Text> NaLinha(const dotmatrix::Page& p, int linha) {
    std::vector<dotmatrix::Text> t;
    for (const dotmatrix::Text& x : p.texts)
        if (x.line == linha) t.push_back(x);
    return t;
}

} // namespace

// Items per page for n items and k observation lines: the Vaspurel item area
// holds 20 lines (19 to 38), the Pelmarosa one 15 (22 to 36). A page that
// continues keeps its last line for "A TRANSPORTAR"; a continued page begins
// with "DE TRANSPORTE".
TEST(ItensPorPagina, BreaksAtTheAreasCapacity) {
    struct Caso { int n, obs, area; std::vector<int> esperado; };
    const Caso casos[] = {
        {0, 0, 20, {0}},         {19, 1, 20, {19}},        {20, 0, 20, {20}},      {20, 1, 20, {19, 1}},
        {21, 1, 20, {19, 2}},    {37, 1, 20, {19, 18}},    {37, 3, 20, {19, 17, 1}}, {19, 3, 20, {18, 1}},
        {1, 2, 15, {1}},         {14, 2, 15, {13, 1}},     {14, 1, 15, {14}},      {15, 2, 15, {14, 1}},
        {30, 2, 15, {14, 13, 3}}, {1, 40, 15, {1}},
    };
    for (const Caso& c : casos) EXPECT_EQ(ItensPorPagina(c.n, c.obs, c.area), c.esperado) << c.n << " " << c.obs;
}

// No line of the Vaspurel and Pelmarosa forms prints over another: items
// stay above the totals, the observations follow the last item on lines of
// their own, and a page that continues ends with "A TRANSPORTAR".
TEST_F(FormularioTest, PagesBreakAtTheFormsCapacity) {
    struct Caso { const char* layout; int itens; int paginas; int ultimaLinhaItens; int colunaObs; int linhaTotais; };
    const Caso casos[] = {
        {"imprime_nota_entrada_vaspurel", 20, 2, 38, 33, 41},
        {"ImprimeNotaEntradaVaspurelNovo", 37, 2, 38, 33, 41},
        {"imprime_nota_entrada_pelmarosa", 14, 2, 36, 20, 42},
        {"imprime_nota_entrada_pelmarosa", 30, 3, 36, 20, 42},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.itens));
        const int seq = 4000 + c.itens + (c.layout[0] == 'I' ? 100 : 0);
        NotaComItens(seq, c.itens);
        captura_.reports.clear();
        FormularioDeTeste f(seq);
        ImprimeComFormulario(c.layout, seq, f);
        ASSERT_EQ(captura_.reports.size(), 1u);
        const dotmatrix::Report& r = captura_.reports[0];
        ASSERT_EQ(int(r.pages.size()), c.paginas);
        EXPECT_TRUE(r.dropped.empty());
        int itens = 0;
        for (size_t p = 0; p < r.pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const bool ultima = p + 1 == r.pages.size();
            int ultimaItem = 0, transportar = 0;
            std::set<int> linhasObs;
            for (const dotmatrix::Text& t : r.pages[p].texts) {
                // Every item of these invoices is in unit UN, placed as a text of its own.
                if (t.text == "UN") ultimaItem = std::max(ultimaItem, t.line), ++itens;
                if (t.text.rfind("A TRANSPORTAR", 0) == 0) transportar = t.line;
                if (t.column == c.colunaObs && t.text.find("MERCADORIA") != std::string::npos) linhasObs.insert(t.line);
                if (t.column == c.colunaObs && t.text.find("PEDIDO") != std::string::npos) linhasObs.insert(t.line);
            }
            EXPECT_LE(ultimaItem, c.ultimaLinhaItens);
            if (!ultima) {
                EXPECT_EQ(transportar, ultimaItem + 1);
                EXPECT_TRUE(linhasObs.empty());
            } else {
                EXPECT_EQ(transportar, 0);
                ASSERT_FALSE(linhasObs.empty());
                EXPECT_EQ(*linhasObs.begin(), ultimaItem + 1);
                EXPECT_LE(*linhasObs.rbegin(), c.ultimaLinhaItens);
                for (int l : linhasObs) EXPECT_EQ(NaLinha(r.pages[p], l).size(), 1u) << "linha " << l;
            }
            for (const dotmatrix::Text& t : r.pages[p].texts)
                if (t.line >= c.linhaTotais) EXPECT_NE(t.text, "UN") << "linha " << t.line;
        }
        EXPECT_EQ(itens, c.itens);
    }
}

// Vaspurel is set to 137 columns: the rates at column 133 and the note
// number at column 130 print (on the declared 80 columns they would be dropped).
TEST_F(FormularioTest, VaspurelPrintsEveryFieldOfItsWidth) {
    FormularioDeTeste f(1001);
    ImprimeComFormulario("imprime_nota_entrada_vaspurel", 1001, f);
    ASSERT_EQ(captura_.reports.size(), 1u);
    const dotmatrix::Report& r = captura_.reports[0];
    EXPECT_GE(r.config.columns, 137);
    EXPECT_TRUE(r.dropped.empty());
    std::set<std::pair<int, int>> posicoes;
    for (const dotmatrix::Text& t : r.pages[0].texts) posicoes.insert({t.line, t.column});
    EXPECT_TRUE(posicoes.count({3, 130}));
    EXPECT_TRUE(posicoes.count({19, 133}));
    EXPECT_TRUE(posicoes.count({64, 124}));
}

// Values of an item line stay readable where the form's boxes meet: the new
// Vaspurel version places the quantity (right 10) from column 89, one column
// after the unit and into the unit value's box at 96; Dastrino places the unit
// and the padded quantity in column 100.
TEST_F(FormularioTest, ItemValuesWhereTheBoxesMeetStayReadable) {
    Exec("UPDATE TALVO_MAT.ITEM_ENTRADA SET UNIDADE_ENTRADA = 'PC', QUANTIDADE_UND = 12, VALOR_UNITARIO_ITEM = 1234.56, "
         "VALOR_TOTAL = 14814.72 WHERE SEQUENCIAL_NOTA_ENTRADA = 1003");
    struct Caso { const char* layout; int linha, coluna; const char* esperado; };
    const Caso casos[] = {
        {"ImprimeNotaEntradaVaspurelNovo", 19, 88, "PC 12,000 1.234,56"},
        {"imprime_nota_entrada_vaspurel", 19, 93, "PC    12,000    1.234,56"},
        {"imprime_nota_entrada_dastrino", 32, 100, "PC   12,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        Desmarca();
        captura_.reports.clear();
        FormularioDeTeste f(1003);
        ImprimeComFormulario(c.layout, 1003, f);
        ASSERT_EQ(captura_.reports.size(), 1u);
        const std::vector<std::u32string> g = dotmatrix::Grid(captura_.reports[0], 0);
        const std::u32string linha = g.at(size_t(c.linha - 1));
        const std::u32string esperado(c.esperado, c.esperado + std::strlen(c.esperado));
        EXPECT_EQ(linha.substr(size_t(c.coluna - 1), esperado.size()), esperado);
    }
}

// A continued page prints the postal code with its hyphen: a code stored
// without one gets it after the fifth digit, a code stored with one prints as stored.
TEST_F(FormularioTest, ContinuedPagesPostalCode) {
    NotaComItens(3021, 21);
    struct Caso { const char* guardado; const char* primeira; const char* continuada; };
    const Caso casos[] = {{"89700-000", "89700-000", "89700-000"}, {"89700000", "89700000", "89700-000"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        Reinicia();
        Exec("UPDATE TALVO_VEN.ENTIDADE SET CEP = :C WHERE ID_ENTIDADE = (SELECT C.ID_ENTIDADE FROM TALVO_FIN.CLIENTE C, "
             "TALVO_MAT.NOTA_ENTRADA N WHERE C.CODIGO_CLIENTE = N.CODIGO_CLIENTE AND N.SEQUENCIAL_NOTA_ENTRADA = 3021)", {{"C", Variant(std::string(c.guardado))}});
        captura_.reports.clear();
        FormularioDeTeste f(3021);
        ImprimeComFormulario("ImprimeNotaEntradaVaspurelNovo", 3021, f);
        ASSERT_EQ(captura_.reports.size(), 1u);
        const dotmatrix::Report& r = captura_.reports[0];
        ASSERT_EQ(r.pages.size(), 2u);
        for (size_t p = 0; p < 2; ++p) {
            std::string visto;
            for (const dotmatrix::Text& t : r.pages[p].texts)
                if (t.line == 13 && t.column == 109) visto = t.text;
            EXPECT_EQ(visto, p == 0 ? c.primeira : c.continuada) << "pagina " << p + 1;
        }
    }
}

// The first print numbers the invoice and prints the number; a reprint
// prints the stored number and writes nothing (not even the lock runs,
// which another connection holds meanwhile).
TEST_F(FormularioTest, FirstPrintNumbersAndAReprintWritesNothing) {
    struct Caso { const char* layout; bool imprimeNumero; };
    const Caso casos[] = {{"imprime_nota_entrada_vaspurel", true}, {"ImprimeNotaEntradaVaspurelNovo", true},
                          {"imprime_nota_entrada_pelmarosa", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        Reinicia();
        for (int vez = 0; vez < 2; ++vez) {
            captura_.reports.clear();
            std::unique_ptr<db::Connection> outra;
            if (vez == 1) {
                outra = Open();
                outra->StartTransaction();
                outra->Execute("LOCK TABLE TALVO_MAT.NOTA_SAIDA_SEQUENCIA IN EXCLUSIVE MODE", {});
            }
            FormularioDeTeste f(1001);
            ImprimeComFormulario(c.layout, 1001, f);
            if (outra) outra->Rollback();
            EXPECT_EQ(NotaDe(1001).AsFloat(), 1235);
            EXPECT_EQ(UsoInterno(1001), "I");
            EXPECT_EQ(Sequencia(), 1235);
            EXPECT_EQ(f.notas_.FieldByName("NOTA_ENTRADA").AsFloat(), 1235);
            EXPECT_FALSE(f.notas_.UpdatesPending());
            ASSERT_EQ(captura_.reports.size(), 1u);
            bool numero = false;
            for (const dotmatrix::Text& t : captura_.reports[0].pages[0].texts) numero |= t.text == "1235";
            EXPECT_EQ(numero, c.imprimeNumero);
        }
    }
}

// Pelmarosa asks for the printer set-up on every print; refused, nothing is
// numbered or printed. Vaspurel never asks and leaves Tag alone.
TEST_F(FormularioTest, SetUpDialogOfTheNumberedForms) {
    int vezes = 0;
    bool aceita = false;
    rd_.SetupDialog = [&](dotmatrix::TRDprint&) { ++vezes; return aceita; };
    FormularioDeTeste f(1001);
    EXPECT_THROW(ImprimeComFormulario("imprime_nota_entrada_pelmarosa", 1001, f), EAbort);
    EXPECT_EQ(vezes, 1);
    EXPECT_TRUE(captura_.reports.empty());
    EXPECT_EQ(NotaDe(1001).AsFloat(), 4521);
    EXPECT_EQ(Sequencia(), 1234);
    aceita = true;
    ImprimeComFormulario("imprime_nota_entrada_pelmarosa", 1001, f);
    ImprimeComFormulario("imprime_nota_entrada_pelmarosa", 1001, f);
    EXPECT_EQ(vezes, 3);
    EXPECT_EQ(captura_.reports.size(), 2u);
    ImprimeComFormulario("imprime_nota_entrada_vaspurel", 1001, f);
    EXPECT_EQ(vezes, 3);
    EXPECT_EQ(rd_.Tag, 0);
}

// An error after the numbering keeps the number; a company without a
// numbering row stops the print before anything is placed, with the invoice unnumbered.
TEST_F(FormularioTest, ACompanyWithoutNumberingStopsThePrint) {
    Exec("DELETE FROM TALVO_MAT.NOTA_SAIDA_SEQUENCIA WHERE CODIGO_EMPRESA = 1");
    FormularioDeTeste f(1001);
    try {
        ImprimeComFormulario("imprime_nota_entrada_vaspurel", 1001, f);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), std::string("A empresa 1") + kMsgSemSequenciaNota);
    }
    EXPECT_TRUE(captura_.reports.empty());
    EXPECT_EQ(UsoInterno(1001), "");
    EXPECT_EQ(NotaDe(1001).AsFloat(), 4521);
    EXPECT_FALSE(f.notas_.UpdatesPending());
    // The next print works on the same component.
    Exec("INSERT INTO TALVO_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) VALUES (1, 50)");
    ImprimeComFormulario("imprime_nota_entrada_vaspurel", 1001, f);
    EXPECT_EQ(NotaDe(1001).AsFloat(), 51);
    EXPECT_EQ(captura_.reports.size(), 1u);
}

// The layouts that read the host's form refuse to print without one.
TEST_F(FormularioTest, WithoutTheHostsFormNothingPrints) {
    for (const char* exportacao : {"ex_imprime_nota_entrada_prenvola", "ex_imprime_nota_entrada_dastrino",
                                   "ex_imprime_nota_entrada_vaspurel", "ex_ImprimeNotaEntradaVaspurelNovo",
                                   "ex_imprime_nota_entrada_pelmarosa"}) {
        SCOPED_TRACE(exportacao);
        try {
            ImprimePorExportacao(exportacao, nullptr, &rd_, 1001);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), kMsgSemFormulario);
        }
    }
    EXPECT_TRUE(captura_.reports.empty());
    EXPECT_EQ(UsoInterno(1001), "");
}

// Prenvola and Dastrino: the item limit counts the items only, the message
// comes after the items were placed and nothing is printed or marked; the
// preview is switched on; an invoice without carrier and a form without one
// prints nothing and marks nothing.
TEST_F(FormularioTest, PrenvolaAndDastrinoLimitsAndCarrier) {
    NotaComItens(3012, 12);
    NotaComItens(3021, 21);
    struct Caso { const char* layout; int nota; double transportadora; bool imprime; const char* mensagem; };
    const Caso casos[] = {
        {"imprime_nota_entrada_prenvola", 3012, -1, false, kMsgLimiteItens},
        {"imprime_nota_entrada_dastrino", 3021, -1, false, kMsgLimiteItens},
        {"imprime_nota_entrada_dastrino", 1010, -1, true, nullptr},
        {"imprime_nota_entrada_prenvola", 1002, -1, false, nullptr},
        {"imprime_nota_entrada_prenvola", 1002, 2, true, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.nota));
        Desmarca();
        captura_.reports.clear();
        ui::ClearShownMessages();
        rd_.Preview = false;
        FormularioDeTeste f(c.nota, -1, c.transportadora);
        if (c.mensagem) EXPECT_THROW(ImprimeComFormulario(c.layout, c.nota, f), EAbort);
        else ImprimeComFormulario(c.layout, c.nota, f);
        EXPECT_EQ(captura_.reports.size(), c.imprime ? 1u : 0u);
        EXPECT_EQ(UsoInterno(c.nota), c.imprime ? "I" : "");
        const auto& mostradas = ui::ShownMessages();
        EXPECT_EQ(mostradas.size(), c.mensagem ? 1u : 0u);
        if (c.mensagem && !mostradas.empty()) EXPECT_EQ(mostradas[0].text, c.mensagem);
        if (c.imprime) EXPECT_TRUE(rd_.Preview);
    }
}

// The Vaspurel party's address from the host form's rural property: the
// property's CNPJ when it has one, else the client's document; a district,
// city or state that the property lacks is left blank.
TEST_F(FormularioTest, VaspurelPartyFromTheRuralProperty) {
    struct Caso { const char* cnpj; const char* bairro; const char* cep; const char* documento; const char* bairroVisto;
                  const char* cidade; const char* uf; };
    const Caso casos[] = {
        {nullptr, "LINHA SAO ROQUE", "89825-000", "123.456.789-09", "LINHA SAO ROQUE", "XAXIM", "SC"},
        {"11.222.333/0001-81", "LINHA SAO ROQUE", "89825-000", "11.222.333/0001-81", "LINHA SAO ROQUE", "XAXIM", "SC"},
        {nullptr, nullptr, "99999-000", "123.456.789-09", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        Exec("UPDATE TALVO_PEC.PROPRIEDADE_RURAL SET CNPJ = :C, BAIRRO = :B, CEP = :P WHERE ID_PROPRIEDADE_RURAL = 1",
             {{"C", c.cnpj ? Variant(std::string(c.cnpj)) : Variant()}, {"B", c.bairro ? Variant(std::string(c.bairro)) : Variant()},
              {"P", Variant(std::string(c.cep))}});
        captura_.reports.clear();
        FormularioDeTeste f(1003);
        ImprimeComFormulario("imprime_nota_entrada_vaspurel", 1003, f);
        ASSERT_EQ(captura_.reports.size(), 1u);
        std::map<std::pair<int, int>, std::string> em;
        for (const dotmatrix::Text& t : captura_.reports[0].pages[0].texts) em[{t.line, t.column}] = t.text;
        EXPECT_EQ(em[std::make_pair(11, 101)], c.documento);
        EXPECT_EQ(em[std::make_pair(13, 24)], "SITIO BOA VISTA");
        EXPECT_EQ(em[std::make_pair(13, 81)], c.bairroVisto);
        EXPECT_EQ(em[std::make_pair(13, 109)], c.cep);
        EXPECT_EQ(em[std::make_pair(15, 24)], c.cidade);
        EXPECT_EQ(em[std::make_pair(15, 92)], c.uf);
        EXPECT_EQ(em[std::make_pair(15, 102)], "254/0012345");
    }
}

// Rates: a whole number and "%", right-aligned; a NULL rate prints "%"
// alone on the Vaspurel forms and "0%" on Pelmarosa.
TEST_F(FormularioTest, ItemRates) {
    struct Caso { const char* layout; Variant icms; int linha, coluna; const char* esperado; };
    const Caso casos[] = {
        {"imprime_nota_entrada_vaspurel", Variant(12.4), 19, 133, "  12%"},
        {"imprime_nota_entrada_vaspurel", Variant(), 19, 133, "    %"},
        {"ImprimeNotaEntradaVaspurelNovo", Variant(), 19, 123, "  %"},
        {"imprime_nota_entrada_pelmarosa", Variant(7.5), 22, 91, "    8%"},
        {"imprime_nota_entrada_pelmarosa", Variant(), 22, 91, "    0%"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.esperado);
        Exec("UPDATE TALVO_MAT.ITEM_ENTRADA SET ICMS = :I WHERE SEQUENCIAL_NOTA_ENTRADA = 1003", {{"I", c.icms}});
        captura_.reports.clear();
        FormularioDeTeste f(1003);
        ImprimeComFormulario(c.layout, 1003, f);
        ASSERT_EQ(captura_.reports.size(), 1u);
        std::string visto;
        for (const dotmatrix::Text& t : captura_.reports[0].pages[0].texts)
            if (t.line == c.linha && t.column == c.coluna) visto = t.text;
        EXPECT_EQ(visto, c.esperado);
    }
}

} // namespace qk::invoice_print::testing
