// Grid listings and their report bases, checked on the laid-out pages.
//
// Figures used below (design units, 96 per inch):
//   A4 portrait 793.70 x 1122.52 (210 mm and 297 mm * 96 / 25.4), margins
//   10 mm = 37.795; band width portrait 793.70 - 2 * 37.795 = 718.11,
//   landscape 1122.52 - 2 * 37.795 = 1046.93.
//   Bands: page header 48, column header 20, detail 16, page footer 24.
//   Footer items of the bases at 300 ("Emissão:"), 348 (date and time),
//   580 ("Página:"), 620 (page number).
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "embedded_db/demo_logo.h"
#include "embedded_db/talvo_database.h"
#include "framework/dataset_source.h"
#include "framework/listagem.h"
#include "framework/listagem5.h"
#include "framework/listagem_colunas.h"
#include "framework/relatorio_inconsistencias.h"
#include "framework/relatorio_padrao.h"
#include "platform/core/datetime.h"
#include "platform/db/database.h"
#include "platform/db/fields.h"
#include "platform/db/query.h"
#include "platform/report/preview.h"
#include "platform/report/render.h"
#include "platform/ui/cx_grid.h"
#include "platform/ui/db_grid.h"
#include "tests/embedded_db/embedded_test_support.h"
#include "tests/support/native_sql.h"

namespace {

using namespace qk::framework;
using qk::db::TFieldType;
using qk::report::Alignment;
using qk::report::ItemKind;
using qk::report::PageItem;
using qk::report::PageOrientation;
using qk::report::ReportPage;
using qk::report::ReportPages;

// These stay expressions instead of rounded numbers because the tests compare positions to within
// 1e-6. The portrait width is 793.70 - 75.59 = 718.11.
constexpr double kMargem = 10 * 96 / 25.4;                      // 37.795
constexpr double kLarguraRetrato = 210 * 96 / 25.4 - 2 * kMargem;  // 718.11
constexpr double kLarguraPaisagem = 297 * 96 / 25.4 - 2 * kMargem; // 1046.93
// This name is the link between the fixture's database object and its queries: SetUp registers it
// and Abre asks for it, so both must use the same constant.
constexpr const char* kBanco = "DB_Listagem_Teste";

// With QK_REPORT_OUT_DIR set, the pages are also written there as PDF, to be
// looked at.
void SalvaSePedido(const ReportPages& p, const char* nome)
{
    // Without the variable this does nothing, so tests can call it unconditionally and none of
    // their checks depend on it.
    if (!qEnvironmentVariableIsSet("QK_REPORT_OUT_DIR")) return;
    qk::report::SavePdf(p, QDir(qEnvironmentVariable("QK_REPORT_OUT_DIR")).filePath(QString::fromLatin1(nome)));
}

// Gives each test an open connection, an empty LISTAGEM_MATERIAL table and a logo provider that
// returns no picture. The connection is owned here and the database object gets a raw handle to
// it, while the query finds the database by name. Tests fill the table with Preenche and then open
// it with Abre.
class ListagemTest : public qk::embedded_db::testing::DemoDatabaseTest {
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        conn_ = Open();
        db_ = std::make_unique<qk::db::TDatabase>();
        db_->SetDatabaseName(kBanco);
        db_->SetHandle(conn_.get());
        // The same table is declared in two SQL dialects. A new or changed column has to go into
        // both, and in the second one also into the COMMENT that carries the declared type, such
        // as 'NUMBER(12,2)' for preco.
        qk::testing::RunNative(
            *conn_, path_,
            {"CREATE TABLE LISTAGEM_MATERIAL (CODIGO NUMBER(6), NOME VARCHAR2(40), UNIDADE VARCHAR2(3), "
             "PRECO NUMBER(12,2), CADASTRO DATE)",
             "CREATE TABLE talvo.listagem_material (codigo numeric(6), nome text, unidade text, preco numeric(12,2), "
             "cadastro timestamp(0));"
             "COMMENT ON COLUMN talvo.listagem_material.codigo IS 'NUMBER(6)';"
             "COMMENT ON COLUMN talvo.listagem_material.nome IS 'VARCHAR2(40)';"
             "COMMENT ON COLUMN talvo.listagem_material.unidade IS 'VARCHAR2(3)';"
             "COMMENT ON COLUMN talvo.listagem_material.preco IS 'NUMBER(12,2)';"
             "COMMENT ON COLUMN talvo.listagem_material.cadastro IS 'DATE'"});
        // With this provider a report does not look for the company's logo in the database. Tests
        // that need a picture, a count of calls or a failure put their own provider in its place.
        SetProvedorLogotipo([]() -> std::optional<QImage> { return std::nullopt; });
    }
    void TearDown() override
    {
        // The provider goes first because some tests install lambdas that hold references to their
        // own local variables, which no longer exist here. The rest is released against the order
        // of creation: the query uses the database, and the database holds the raw handle of the
        // connection.
        SetProvedorLogotipo(nullptr);
        q_.reset();
        db_.reset();
        conn_.reset();
        DemoDatabaseTest::TearDown();
    }
    // Rows "MATERIAL 001" … with code n, price n * 1.5 and date 2026-01-01 + n - 1.
    void Preenche(int linhas)
    {
        // One transaction covers the whole fill, which is up to 250 inserts in these tests, and
        // the rows are committed before a query is opened on them.
        db_->StartTransaction();
        for (int i = 1; i <= linhas; ++i) {
            // The longest int has ten digits, so "MATERIAL " plus the number and the end mark
            // still fit in 32 characters. Up to 999 the three-digit padding keeps the names
            // equally long and in the same order as the codes.
            char nome[32];
            std::snprintf(nome, sizeof nome, "MATERIAL %03d", i);
            // Dates are day counts, so adding i - 1 moves by whole days: row 1 is 2026-01-01, row
            // 31 is 2026-01-31 and row 32 is 2026-02-01.
            db_->Execute("INSERT INTO LISTAGEM_MATERIAL VALUES (:c, :n, 'KG', :p, :d)",
                         {{"c", qk::Variant(i)},
                          {"n", qk::Variant(std::string(nome))},
                          {"p", qk::Variant(i * 1.5)},
                          {"d", qk::Variant::FromDateTime(qk::EncodeDate(2026, 1, 1) + i - 1), true}});
        }
        db_->Commit();
    }
    // Opens the query over the whole table. The order by code makes the nth row the one with code
    // n, which the page checks rely on. A second call destroys the earlier query, so a report or
    // data source built on that one must not be used afterwards; tests with several reports call
    // this once and then pass q_.get().
    qk::db::TQuery& Abre()
    {
        q_ = std::make_unique<qk::db::TQuery>();
        q_->DatabaseName = kBanco;
        q_->SQL().Add("SELECT * FROM LISTAGEM_MATERIAL ORDER BY CODIGO");
        q_->Open();
        return *q_;
    }
    // Builds a column description with the alignments left at their defaults. Type and visibility
    // matter only to some tests, so they default to a visible text column.
    static ColunaListagem Col(const std::string& titulo, const std::string& campo, double largura,
                              bool visivel = true, TFieldType tipo = TFieldType::ftString)
    {
        ColunaListagem c;
        c.Titulo = titulo;
        c.Campo = campo;
        c.Largura = largura;
        c.Visivel = visivel;
        c.Tipo = tipo;
        return c;
    }
    // Collects the items of one name on a page, in page order. A detail control appears once for
    // each printed row, so index 0 is the first row on that page and the size is the row count.
    // The pointers refer into the page, which has to outlive them.
    static std::vector<const PageItem*> Detalhes(const ReportPage& p, const QString& nome)
    {
        std::vector<const PageItem*> out;
        for (const PageItem& it : p.items)
            if (it.name == nome) out.push_back(&it);
        return out;
    }

    // Declared in order of dependence, so that the implicit destruction, which runs backwards,
    // would also release the query before the database and the connection.
    std::unique_ptr<qk::db::Connection> conn_;
    std::unique_ptr<qk::db::TDatabase> db_;
    std::unique_ptr<qk::db::TQuery> q_;
};

// ---- report bases --------------------------------------------------------------

TEST_F(ListagemTest, BasesDiferemNoRodapeNoVazioENoTitulo)
{
    TF_Relatorio_Default d;
    TF_Relatorio_Default5 d5;
    EXPECT_EQ(d.QRLabel4->Caption(), QStringLiteral("TALVO - Sistemas Corporativos"));
    // The leading blank is part of the expected caption: the comparison is exact, and this blank
    // is what tells the two footers apart.
    EXPECT_EQ(d5.QRLabel4->Caption(), QStringLiteral(" TALVO - Sistemas Corporativos"));
    EXPECT_FALSE(d.QuickRep.PrintIfEmpty());
    EXPECT_TRUE(d5.QuickRep.PrintIfEmpty());
    EXPECT_EQ(d.QuickRep.Title(), QString());
    EXPECT_EQ(d5.QuickRep.Title(), QStringLiteral("Visualização"));
    // What follows holds for both bases, so it is checked through their common type; only the
    // footer text, the empty-report setting and the title differ above.
    for (TRelatorioPadrao* r : {static_cast<TRelatorioPadrao*>(&d), static_cast<TRelatorioPadrao*>(&d5)}) {
        EXPECT_EQ(r->QuickRep.Orientation(), PageOrientation::Portrait);
        EXPECT_NEAR(r->QuickRep.LeftMargin(), kMargem, 1e-6);
        EXPECT_NEAR(r->QuickRep.BandWidth(), kLarguraRetrato, 1e-6);
        EXPECT_EQ(r->QRLabel1->Caption(), QStringLiteral("Título do Relatório"));
        EXPECT_EQ(r->QRLabel1->GetAlignment(), Alignment::Right);
        EXPECT_DOUBLE_EQ(r->QRLabel1->Font().pointSize, 14);
        EXPECT_EQ(r->QRLabel5->Caption(), QStringLiteral("Emissão:"));
        EXPECT_EQ(r->QRLabel6->Caption(), QStringLiteral("Página:"));
    }
}

TEST_F(ListagemTest, RodapeComLeadingBlankNaPaginaDaBase5)
{
    // No dataset: the report prints its one page with header and footer.
    TF_Relatorio_Default5 d5;
    // A fixed print time makes the footer predictable. Day 4 and month 3 differ, so the check also
    // proves that the day is printed first.
    d5.QuickRep.SetPrintDateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    ReportPages p = d5.Prepara();
    ASSERT_EQ(p.Count(), 1);
    ASSERT_TRUE(p[0].Find("QRLabel4"));
    EXPECT_EQ(p[0].Find("QRLabel4")->text, QStringLiteral(" TALVO - Sistemas Corporativos"));
    EXPECT_EQ(p[0].Find("QRSysData1")->text, QStringLiteral("04/03/2026 05:06:07"));
    EXPECT_EQ(p[0].Find("QRSysData2")->text, QStringLiteral("1"));
}

TEST_F(ListagemTest, LogotipoCarregadoUmaVezPorRelatorio)
{
    // Counts how often a report asks for the logo. The provider below refers to this counter and
    // to the image by reference, so the count can be read after each Prepara.
    int chamadas = 0;
    QImage logo(96, 48, QImage::Format_RGB32);
    logo.fill(Qt::red);
    SetProvedorLogotipo([&]() -> std::optional<QImage> {
        ++chamadas;
        return logo;
    });
    TF_Relatorio_Default5 d5;   // the report and its header band both load it
    // The tag is 0 until the logo has been fetched and 1 afterwards. Creating the report does not
    // fetch it; the first Prepara does.
    EXPECT_EQ(d5.TagLogotipo(), 0);
    ReportPages p1 = d5.Prepara();
    ReportPages p2 = d5.Prepara();
    // Two runs, each with two places that load the logo, still make a single call. The second run
    // prints the picture kept from the first, as the size check on p2 shows.
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(d5.TagLogotipo(), 1);
    ASSERT_TRUE(p2[0].Find("QRImage1"));
    EXPECT_EQ(p2[0].Find("QRImage1")->image.size(), QSize(96, 48));

    TF_Relatorio_Default d;     // another instance loads it again
    ReportPages p3 = d.Prepara();
    // The mark belongs to the instance and is not shared, so a second report raises the count from
    // 1 to 2.
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(p3.Count(), 1);   // no dataset: the detail part runs once
    EXPECT_FALSE(p3[0].Find("QRImage1")->image.isNull());
}

TEST_F(ListagemTest, PorPadraoOLogotipoEODaEmpresaDaSessao)
{
    SetProvedorLogotipo(nullptr);   // the default: the company's logo from the database
    // A second database object under another name shares the fixture's connection, so the company
    // is set on that same session. It must be set before Prepara, which is when the logo is
    // fetched. The object is local and therefore gone before TearDown releases the connection.
    qk::db::TDatabase dataBase;
    dataBase.SetDatabaseName("Data_Base");
    dataBase.SetHandle(conn_.get());
    dataBase.Execute("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(1); END;");
    TF_Relatorio_Default d;
    ReportPages p = d.Prepara();
    ASSERT_EQ(p.Count(), 1);
    // The demo company's logo is a 96 x 48 picture.
    EXPECT_EQ(p[0].Find("QRImage1")->image.size(), QSize(96, 48));
}

TEST_F(ListagemTest, SemLogotipoOuComFalhaOCabecalhoSaiSemImagem)
{
    SetProvedorLogotipo([]() -> std::optional<QImage> { return std::nullopt; });
    TF_Relatorio_Default5 semLogo;
    // The 10 x 10 picture stands for one left in the control beforehand. When the provider has
    // none, the control must be emptied, or the old picture would be printed.
    semLogo.QRImage1->SetPicture(QImage(10, 10, QImage::Format_RGB32));   // a stored picture is replaced
    ReportPages p = semLogo.Prepara();
    ASSERT_TRUE(p[0].Find("QRImage1"));
    // The image item stays on the page with a null picture, and the title is still there: a
    // missing logo does not drop the header.
    EXPECT_TRUE(p[0].Find("QRImage1")->image.isNull());
    EXPECT_TRUE(p[0].Find("QRLabel1"));

    // A provider that throws has the same effect as one without a logo. The exception stays inside
    // Prepara and the report still gets its page.
    SetProvedorLogotipo([]() -> std::optional<QImage> { throw std::runtime_error("sem conexão"); });
    TF_Relatorio_Default5 falha;
    // Declared outside the macro so that the pages assigned inside it can be examined afterwards.
    ReportPages p2;
    EXPECT_NO_THROW(p2 = falha.Prepara());
    ASSERT_EQ(p2.Count(), 1);
    EXPECT_TRUE(p2[0].Find("QRImage1")->image.isNull());

    // A disabled logo image is left alone.
    int chamadas = 0;
    SetProvedorLogotipo([&]() -> std::optional<QImage> {
        ++chamadas;
        return QImage(4, 4, QImage::Format_RGB32);
    });
    TF_Relatorio_Default desligado;
    // Disabling the image must happen before Prepara. The provider is then not asked at all, and
    // the tag stays at 0.
    desligado.QRImage1->SetEnabled(false);
    desligado.Prepara();
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(desligado.TagLogotipo(), 0);
}

// ---- building the columns --------------------------------------------------------

TEST_F(ListagemTest, ColunasQueCabemEmRetratoFicamLadoALado)
{
    Preenche(3);
    TF_Listagem l;
    // The widths add up to 100 + 200 + 150 = 450, below the 718.11 of a portrait band, so the page
    // is not turned.
    l.CriaRelatorio(&Abre(), {Col("Código", "CODIGO", 100, true, TFieldType::ftFloat), Col("Nome", "NOME", 200),
                              Col("Un.", "UNIDADE", 150)});
    auto titulos = l.TitulosColunas();
    ASSERT_EQ(titulos.size(), 3u);
    // Each after the previous: 0, 0 + 100, 100 + 200.
    EXPECT_DOUBLE_EQ(titulos[0]->Left(), 0);
    EXPECT_DOUBLE_EQ(titulos[1]->Left(), 100);
    EXPECT_DOUBLE_EQ(titulos[2]->Left(), 300);
    EXPECT_DOUBLE_EQ(titulos[2]->Width(), 150);
    EXPECT_TRUE(titulos[0]->Font().bold);
    EXPECT_FALSE(titulos[0]->AutoSize());
    EXPECT_EQ(l.QuickRep.Orientation(), PageOrientation::Portrait);
    // In portrait the four footer items keep the positions given by the base; the landscape tests
    // below expect each of them 328 further right.
    EXPECT_DOUBLE_EQ(l.QRLabel5->Left(), 300);
    EXPECT_DOUBLE_EQ(l.QRSysData1->Left(), 348);
    EXPECT_DOUBLE_EQ(l.QRLabel6->Left(), 580);
    EXPECT_DOUBLE_EQ(l.QRSysData2->Left(), 620);

    ReportPages p = l.Prepara();
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(p[0].orientation, PageOrientation::Portrait);
    // Names of generated items count from 1, while the list of titles counts from 0:
    // QRDBTextColuna2 belongs to titulos[1], here the name column.
    const auto nomes = Detalhes(p[0], "QRDBTextColuna2");
    ASSERT_EQ(nomes.size(), 3u);
    EXPECT_EQ(nomes[0]->text, QStringLiteral("MATERIAL 001"));
    EXPECT_EQ(nomes[2]->text, QStringLiteral("MATERIAL 003"));
    // Item rectangles are in page coordinates, so the left margin is added to the position within
    // the band.
    EXPECT_NEAR(nomes[0]->rect.left(), kMargem + 100, 1e-6);
    EXPECT_NEAR(nomes[0]->rect.width(), 200, 1e-6);
    // First detail line right under header 48 and column header 20.
    EXPECT_NEAR(nomes[0]->rect.top(), kMargem + 48 + 20 + 1, 1e-6);
}

TEST_F(ListagemTest, UmaColunaLargaDemaisViraPaisagemUmaVezEDescartaAQueNaoCabe)
{
    Preenche(2);
    TF_Listagem5 l;
    // 300 + 300 = 600 fits in 718.11; 600 + 200 = 800 does not: landscape
    // (1046.93). 800 + 300 = 1100 does not fit even there: left out.
    // 800 + 200 = 1000 fits after it.
    l.CriaRelatorio(&Abre(),
                    {Col("A", "CODIGO", 300, true, TFieldType::ftFloat), Col("B", "NOME", 300),
                     Col("C", "UNIDADE", 200), Col("D", "NOME", 300), Col("E", "UNIDADE", 200)},
                    OrigemColunas::Grid);
    // The third column causes the turn. Columns already placed keep their positions, and the
    // remaining ones are measured against the wider band.
    EXPECT_EQ(l.QuickRep.Orientation(), PageOrientation::Landscape);
    EXPECT_NEAR(l.QuickRep.BandWidth(), kLarguraPaisagem, 1e-6);
    auto titulos = l.TitulosColunas();
    ASSERT_EQ(titulos.size(), 4u);
    EXPECT_EQ(titulos[0]->Caption(), QStringLiteral("A"));
    EXPECT_EQ(titulos[1]->Caption(), QStringLiteral("B"));
    EXPECT_EQ(titulos[2]->Caption(), QStringLiteral("C"));
    EXPECT_EQ(titulos[3]->Caption(), QStringLiteral("E"));
    // A at 0, B at 300 and C at 600 end at 800. D was left out without taking up space, so E
    // starts right there and ends at 1000.
    EXPECT_DOUBLE_EQ(titulos[3]->Left(), 800);
    // A column that is left out must be missing from the detail band as well, otherwise titles and
    // values would no longer match one to one.
    EXPECT_EQ(l.DetailBand1->Controls().size(), 4u);
    // The footer items moved once by 328: 300 + 328, 348 + 328, 580 + 328, 620 + 328.
    EXPECT_DOUBLE_EQ(l.QRLabel5->Left(), 628);
    EXPECT_DOUBLE_EQ(l.QRSysData1->Left(), 676);
    EXPECT_DOUBLE_EQ(l.QRLabel6->Left(), 908);
    EXPECT_DOUBLE_EQ(l.QRSysData2->Left(), 948);
    // The text at the left edge does not take part in the move; it stays at 0 in both
    // orientations.
    EXPECT_DOUBLE_EQ(l.QRLabel4->Left(), 0);

    ReportPages p = l.Prepara();
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(p[0].orientation, PageOrientation::Landscape);
    EXPECT_NEAR(p[0].size.width(), 297 * 96 / 25.4, 1e-6);
    // The shifted position reaches the laid-out page: 37.795 + 908 = 945.795.
    EXPECT_NEAR(p[0].Find("QRLabel6")->rect.left(), kMargem + 908, 1e-6);
    // The title stays right-aligned to the (now landscape) band.
    EXPECT_NEAR(p[0].Find("QRLabel1")->rect.right(), kMargem + kLarguraPaisagem, 1e-6);
}

TEST_F(ListagemTest, ColunaMaisLargaQuePaisagemDescartadaSemDeslocarORodapeDuasVezes)
{
    Preenche(1);
    TF_Listagem l;
    // 1100 > 718.11: landscape; 1100 > 1046.93: left out. 500 then fits at 0.
    l.CriaRelatorio(&Abre(), {Col("Larga", "NOME", 1100), Col("Nome", "NOME", 500), Col("Un.", "UNIDADE", 600)});
    auto titulos = l.TitulosColunas();
    // 500 + 600 = 1100 > 1046.93: the third is left out too, without a second move.
    ASSERT_EQ(titulos.size(), 1u);
    EXPECT_EQ(titulos[0]->Caption(), QStringLiteral("Nome"));
    // The dropped first column takes no room, so the next one begins at the left edge as if it
    // were the first.
    EXPECT_DOUBLE_EQ(titulos[0]->Left(), 0);
    // 300 + 328 = 628, a single shift, although two columns failed to fit. The page also stays
    // turned when the column that caused it is left out.
    EXPECT_DOUBLE_EQ(l.QRLabel5->Left(), 628);
    EXPECT_DOUBLE_EQ(l.QRSysData2->Left(), 948);
}

TEST_F(ListagemTest, ColunaOcultaSoNaListagem5DeGrid)
{
    Preenche(1);
    // One list serves the four reports below, so differences in the result come from the report
    // class and the origin, not from the input. The hidden column sits in the middle, where a gap
    // would show: 60 is the end of the first column, and 260 would mean that the hidden one had
    // kept its place.
    const std::vector<ColunaListagem> cols = {Col("Código", "CODIGO", 60, true, TFieldType::ftFloat),
                                              Col("Nome", "NOME", 200, false), Col("Un.", "UNIDADE", 40)};
    TF_Listagem l;
    l.CriaRelatorio(&Abre(), cols);
    auto t = l.TitulosColunas();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1]->Caption(), QStringLiteral("Un."));
    EXPECT_DOUBLE_EQ(t[1]->Left(), 60);

    TF_Listagem5 g;
    // The open query is reused here. Calling Abre again would destroy the dataset that the first
    // report was built on.
    g.CriaRelatorio(q_.get(), cols, OrigemColunas::Grid);
    EXPECT_EQ(g.TitulosColunas().size(), 3u);
    TF_Listagem5 tv;
    tv.CriaRelatorio(q_.get(), cols, OrigemColunas::TableView);
    EXPECT_EQ(tv.TitulosColunas().size(), 3u);
    TF_Listagem5 b;
    b.CriaRelatorio(q_.get(), cols, OrigemColunas::BandedTableView);
    // From a banded view the hidden column is left out, unlike the two origins above, so 2 of the
    // 3 remain.
    EXPECT_EQ(b.TitulosColunas().size(), 2u);
}

TEST_F(ListagemTest, AlinhamentoDaListagem5PorTipoEOrigem)
{
    // One case pairs an origin and a field type with the alignment expected from them.
    struct Caso {
        OrigemColunas origem;
        TFieldType tipo;
        Alignment esperado;
    };
    // In these rows the number types are right-aligned from a grid, and text and date-time depend
    // on the origin: left from a grid, right from a table view. Date, memo, boolean and unknown
    // types are left-aligned.
    const Caso casos[] = {
        {OrigemColunas::Grid, TFieldType::ftString, Alignment::Left},
        {OrigemColunas::TableView, TFieldType::ftString, Alignment::Right},
        {OrigemColunas::BandedTableView, TFieldType::ftString, Alignment::Right},
        {OrigemColunas::Grid, TFieldType::ftSmallint, Alignment::Right},
        {OrigemColunas::Grid, TFieldType::ftInteger, Alignment::Right},
        {OrigemColunas::Grid, TFieldType::ftFloat, Alignment::Right},
        {OrigemColunas::Grid, TFieldType::ftBCD, Alignment::Right},
        {OrigemColunas::TableView, TFieldType::ftBCD, Alignment::Right},
        {OrigemColunas::Grid, TFieldType::ftDateTime, Alignment::Left},
        {OrigemColunas::TableView, TFieldType::ftDateTime, Alignment::Right},
        {OrigemColunas::TableView, TFieldType::ftDate, Alignment::Left},
        {OrigemColunas::TableView, TFieldType::ftMemo, Alignment::Left},
        {OrigemColunas::TableView, TFieldType::ftBoolean, Alignment::Left},
        {OrigemColunas::Grid, TFieldType::ftUnknown, Alignment::Left},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AlinhamentoListagem5(c.origem, c.tipo), c.esperado) << int(c.origem) << " " << int(c.tipo);
}

TEST_F(ListagemTest, ListagemUsaOAlinhamentoDaColunaEListagem5OMesmoNosDois)
{
    Preenche(1);
    ColunaListagem c = Col("Nome", "NOME", 200);
    // Title and value get different alignments on purpose. With equal ones, a report that mixed up
    // the two would still pass.
    c.AlinhamentoTitulo = Alignment::Center;
    c.Alinhamento = Alignment::Right;
    TF_Listagem l;
    l.CriaRelatorio(&Abre(), {c});
    EXPECT_EQ(l.TitulosColunas()[0]->GetAlignment(), Alignment::Center);
    // The band stores its controls under a common type. The cast is unchecked and relies on the
    // detail controls of a listing being data texts.
    auto* texto = static_cast<qk::report::ReportDataText*>(l.DetailBand1->Controls()[0].get());
    EXPECT_EQ(texto->GetAlignment(), Alignment::Right);
    EXPECT_EQ(texto->Field(), QStringLiteral("NOME"));

    TF_Listagem5 tv;
    tv.CriaRelatorio(q_.get(), {c}, OrigemColunas::TableView);   // text from a table view: right
    // TF_Listagem5 does not use the alignments stored in the column. The title asks for Center,
    // but origin and type give Right for both the title and the value.
    EXPECT_EQ(tv.TitulosColunas()[0]->GetAlignment(), Alignment::Right);
    EXPECT_EQ(static_cast<qk::report::ReportDataText*>(tv.DetailBand1->Controls()[0].get())->GetAlignment(),
              Alignment::Right);
    TF_Listagem5 g;
    g.CriaRelatorio(q_.get(), {c}, OrigemColunas::Grid);         // the same column from a grid: left
    EXPECT_EQ(g.TitulosColunas()[0]->GetAlignment(), Alignment::Left);
}

TEST_F(ListagemTest, DataSetVazioListagemSemPaginaListagem5ComUma)
{
    // Preenche is not called, so the dataset is open but has no rows. This is a different case
    // from the missing dataset in the next test.
    TF_Listagem l;
    l.CriaRelatorio(&Abre(), {Col("Nome", "NOME", 200)});
    EXPECT_EQ(l.Prepara().Count(), 0);

    TF_Listagem5 l5;
    l5.CriaRelatorio(q_.get(), {Col("Nome", "NOME", 200)}, OrigemColunas::Grid);
    // With no rows the page still carries title, column header and footer; only the detail items
    // are absent.
    ReportPages p = l5.Prepara();
    ASSERT_EQ(p.Count(), 1);
    EXPECT_TRUE(p[0].Find("QRLabel1"));
    EXPECT_TRUE(p[0].Find("QRLabel4"));
    EXPECT_TRUE(p[0].Find("QRLabelColuna1"));
    EXPECT_TRUE(Detalhes(p[0], "QRDBTextColuna1").empty());
}

TEST_F(ListagemTest, SemDataSetNenhumaColuna)
{
    TF_Listagem l;
    // Columns are described, but there is no dataset to take the fields from. Both bands stay
    // empty, so no title is left standing without a value beneath it.
    l.CriaRelatorio(nullptr, {Col("Nome", "NOME", 200)});
    EXPECT_TRUE(l.TitulosColunas().empty());
    EXPECT_TRUE(l.DetailBand1->Controls().empty());
    TF_Listagem5 l5;
    l5.CriaRelatorio(nullptr, {Col("Nome", "NOME", 200)}, OrigemColunas::TableView);
    EXPECT_TRUE(l5.TitulosColunas().empty());
}

TEST_F(ListagemTest, LinhasDaListagemEQuebraDePagina)
{
    Preenche(250);
    TF_Listagem l;
    l.CriaRelatorio(&Abre(), {Col("Código", "CODIGO", 60, true, TFieldType::ftFloat), Col("Nome", "NOME", 300),
                              Col("Cadastro", "CADASTRO", 90, true, TFieldType::ftDateTime)});
    // Moves the dataset to row 17 before the report runs. This proves two things: the report
    // starts from the first row regardless, and it puts the position back when it is done.
    q_->Locate("CODIGO", qk::Variant(17));
    ReportPages p = l.Prepara();
    // Rows per page: (1122.52 - 37.795 - 24 - (37.795 + 48 + 20)) / 16 = 954.93 / 16 → 59;
    // 250 = 4 * 59 + 14 → 5 pages.
    ASSERT_EQ(p.Count(), 5);
    // 954.93 / 16 is 59.68, and a row that does not fit whole goes to the next page, so 59 remain.
    // Four full pages hold 236 rows, which leaves 14 for the fifth.
    EXPECT_EQ(Detalhes(p[0], "QRDBTextColuna2").size(), 59u);
    EXPECT_EQ(Detalhes(p[4], "QRDBTextColuna2").size(), 14u);
    // Page two continues with row 59 + 1 = 60, so no row is lost or repeated at the break.
    EXPECT_EQ(Detalhes(p[1], "QRDBTextColuna2").front()->text, QStringLiteral("MATERIAL 060"));
    EXPECT_EQ(Detalhes(p[4], "QRDBTextColuna2").back()->text, QStringLiteral("MATERIAL 250"));
    // The field's display text: a date without time as dd/mm/yyyy (row 1: 2026-01-01).
    EXPECT_EQ(Detalhes(p[0], "QRDBTextColuna3").front()->text, QStringLiteral("01/01/2026"));
    // The code column is described as a float type, yet its display text has no decimals.
    EXPECT_EQ(Detalhes(p[0], "QRDBTextColuna1").front()->text, QStringLiteral("1"));
    EXPECT_EQ(p[4].Find("QRSysData2")->text, QStringLiteral("5"));
    // Column headers on every page.
    EXPECT_TRUE(p[3].Find("QRLabelColuna1"));
    // The dataset is back on the row it was on.
    EXPECT_EQ(q_->FieldByName("CODIGO").AsInteger(), 17);
}

TEST_F(ListagemTest, ListagemEmPaisagemComMaisPaginas)
{
    Preenche(250);
    const std::string png = qk::embedded_db::DemoLogoPng();
    // The picture is binary and may contain zero bytes, so the length is passed explicitly instead
    // of letting the array stop at the first zero.
    const QImage logo = QImage::fromData(QByteArray(png.data(), qsizetype(png.size())));
    // The image is captured by value, so this provider does not depend on the life of the local
    // variable.
    SetProvedorLogotipo([logo]() -> std::optional<QImage> { return logo; });
    TF_Listagem l;
    // 600 alone fits in portrait, but 600 + 300 = 900 exceeds 718.11 and turns the page; 900 fits
    // within 1046.93, so both columns are kept.
    l.CriaRelatorio(&Abre(), {Col("Nome", "NOME", 600), Col("Un.", "UNIDADE", 300)});
    l.QRLabel1->SetCaption(QStringLiteral("Listagem Materiais"));
    ASSERT_EQ(l.QuickRep.Orientation(), PageOrientation::Landscape);
    // (793.70 - 37.795 - 24 - 105.795) / 16 = 626.11 / 16 → 39 rows; 250 = 6 * 39 + 16 → 7 pages.
    ReportPages p = l.Prepara();
    EXPECT_EQ(p.Count(), 7);
    // Six pages of 39 rows hold 234, which leaves 250 - 234 = 16 for the last one.
    EXPECT_EQ(Detalhes(p[6], "QRDBTextColuna1").size(), 16u);
    EXPECT_EQ(p[0].Find("QRImage1")->image.size(), QSize(96, 48));
    SalvaSePedido(p, "listagem_paisagem.pdf");
}

TEST_F(ListagemTest, PdfDe250LinhasEmA4)
{
    Preenche(250);
    TF_Listagem l;
    // 60 + 300 + 40 + 100 + 90 = 590 stays below 718.11, so all five columns fit in portrait and
    // the 59 rows a page worked out above apply here too.
    l.CriaRelatorio(&Abre(), {Col("Código", "CODIGO", 60, true, TFieldType::ftFloat), Col("Nome", "NOME", 300),
                              Col("Un.", "UNIDADE", 40), Col("Preço", "PRECO", 100, true, TFieldType::ftFloat),
                              Col("Cadastro", "CADASTRO", 90, true, TFieldType::ftDateTime)});
    l.QRLabel1->SetCaption(QStringLiteral("Listagem Materiais"));
    // The checked file lives in a directory that is removed at the end of the test. The copy for
    // viewing is written separately by SalvaSePedido.
    QTemporaryDir dir;
    const QString caminho = dir.filePath("listagem.pdf");
    const ReportPages paginas = l.Prepara();
    qk::report::SavePdf(paginas, caminho);
    SalvaSePedido(paginas, "listagem.pdf");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // Five pages (59 rows a page, see above), each A4: 595 x 842 points.
    const int nPaginas = int(pdf.count("/Type /Page\n")) + int(pdf.count("/Type /Page ")) +
                        int(pdf.count("/Type /Page>")) + int(pdf.count("/Type /Page/"));
    // The count accepts the page mark only when a line break, a blank, ">" or "/" follows. The
    // page tree's own "/Type /Pages" entry is thus not counted as a sixth page.
    EXPECT_EQ(nPaginas, 5);
    // 210 mm is 595.28 points. The writer may give the width whole or with decimals, so a box
    // starting with 594. or 595. is accepted as well as the rounded one.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595 842]") || pdf.contains("/MediaBox [0 0 595.") ||
                pdf.contains("/MediaBox [0 0 594."));
}

// ---- from grids ------------------------------------------------------------------

TEST_F(ListagemTest, ColunasDeUmGridDeDados)
{
    Preenche(2);
    // Declared before the grid, so it is destroyed after the grid that refers to it.
    qk::db::TDataSource ds(&Abre());
    qk::ui::TDBGrid grid;
    grid.SetDataSource(&ds);
    grid.AddColumn("CODIGO", "Código", 70);
    auto& nome = grid.AddColumn("NOME", "", 220);
    // Qt combines horizontal and vertical flags in one value. The report column takes over the
    // horizontal part, so this becomes Alignment::Center.
    nome.TitleAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    grid.AddColumn("UNIDADE", "Un.", 45).Visible = false;
    auto& preco = grid.AddColumn("PRECO", "Preço", 90);
    preco.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Alignments and visibility were set directly on the columns, so the grid is told once after
    // the last change.
    grid.ColumnsChanged();

    const auto cols = ColunasDoGrid(grid);
    // The hidden column is still in this list, marked as not visible. Leaving it out is up to the
    // report, which is why the two listings below can differ.
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[0].Titulo, "Código");
    EXPECT_EQ(cols[1].Titulo, "NOME");   // no title: the field's display label
    EXPECT_EQ(cols[1].AlinhamentoTitulo, Alignment::Center);
    EXPECT_FALSE(cols[2].Visivel);
    EXPECT_DOUBLE_EQ(cols[2].Largura, 45);
    EXPECT_DOUBLE_EQ(cols[3].Largura, 90);
    EXPECT_EQ(cols[3].Alinhamento, Alignment::Right);
    EXPECT_EQ(cols[1].Tipo, TFieldType::ftString);
    // The same object is returned, not a copy, so the report reads the dataset that the grid is
    // showing.
    EXPECT_EQ(DataSetDoGrid(grid), q_.get());

    TF_Listagem l;
    l.CriaRelatorio(grid);
    auto t = l.TitulosColunas();
    ASSERT_EQ(t.size(), 3u);   // the hidden "Un." is left out
    EXPECT_EQ(t[2]->Caption(), QStringLiteral("Preço"));
    // 70 + 220 = 290: the hidden column of 45 between them adds nothing to the position.
    EXPECT_DOUBLE_EQ(t[2]->Left(), 70 + 220);

    TF_Listagem5 l5;
    l5.CriaRelatorio(grid);
    // From the same grid TF_Listagem5 keeps the hidden column too, so there are four titles
    // instead of three.
    ASSERT_EQ(l5.TitulosColunas().size(), 4u);
    EXPECT_EQ(l5.TitulosColunas()[1]->GetAlignment(), Alignment::Left);   // text from a grid
}

TEST_F(ListagemTest, GridSemDataSourceDaListagemVazia)
{
    qk::ui::TDBGrid grid;
    // The grid has a column but no data source, so there is no dataset to be found. The listing
    // then ends up as with a null dataset: empty and without failure.
    grid.AddColumn("NOME", "Nome", 100);
    TF_Listagem l;
    l.CriaRelatorio(grid);
    EXPECT_TRUE(l.TitulosColunas().empty());
    EXPECT_EQ(l.DataSet(), nullptr);
}

TEST_F(ListagemTest, ColunasDeTableViewEBandedView)
{
    Preenche(2);
    qk::db::TDataSource ds(&Abre());
    qk::ui::TcxGrid grid;
    auto* tv = grid.CreateTableView();
    tv->AddColumn("Nome", "NOME", 200);
    tv->AddColumn("Código", "CODIGO", 70)->SetVisible(false);
    tv->DataController().SetDataSource(&ds);

    const auto cols = ColunasDaView(*tv);
    // The hidden column is listed with its width, as it is for a data grid.
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[0].Titulo, "Nome");
    EXPECT_DOUBLE_EQ(cols[0].Largura, 200);
    EXPECT_FALSE(cols[1].Visivel);
    EXPECT_DOUBLE_EQ(cols[1].Largura, 70);

    TF_Listagem5 l;
    l.CriaRelatorio(*tv);
    auto t = l.TitulosColunas();
    ASSERT_EQ(t.size(), 2u);                              // every column of a table view
    EXPECT_EQ(t[0]->GetAlignment(), Alignment::Right);    // a text column from a table view
    ReportPages p = l.Prepara();
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(Detalhes(p[0], "QRDBTextColuna1").front()->text, QStringLiteral("MATERIAL 001"));

    qk::ui::TcxGrid grid2;
    auto* bv = grid2.CreateBandedTableView();
    bv->AddBand("Material");
    bv->AddBand("Valores");
    // The price is added first but belongs to the second band, and the name is added second but
    // belongs to the first. The checks below can therefore tell band order from the order of
    // creation.
    auto* preco = bv->AddColumn("Preço", "PRECO", 90);
    preco->SetBandIndex(1);
    bv->AddColumn("Nome", "NOME", 200)->SetBandIndex(0);
    bv->AddColumn("Un.", "UNIDADE", 40)->SetVisible(false);
    bv->DataController().SetDataSource(&ds);
    TF_Listagem5 lb;
    lb.CriaRelatorio(*bv);
    auto tb = lb.TitulosColunas();
    ASSERT_EQ(tb.size(), 2u);   // visible only, band by band
    EXPECT_EQ(tb[0]->Caption(), QStringLiteral("Nome"));
    EXPECT_EQ(tb[1]->Caption(), QStringLiteral("Preço"));
    EXPECT_EQ(tb[1]->GetAlignment(), Alignment::Right);
}

TEST_F(ListagemTest, MontaListagemEscolheOGridNaOrdemEDaOTitulo)
{
    Preenche(1);
    qk::db::TDataSource ds(&Abre());
    qk::ui::TDBGrid grid;
    grid.SetDataSource(&ds);
    grid.AddColumn("NOME", "Nome", 100);
    qk::ui::TcxGrid cx;
    auto* tv = cx.CreateTableView();
    tv->AddColumn("Nome", "NOME", 100);
    tv->DataController().SetDataSource(&ds);
    qk::ui::TcxGrid cx2;
    auto* bv = cx2.CreateBandedTableView();
    bv->AddBand("B");
    bv->AddColumn("Nome", "NOME", 100);
    bv->DataController().SetDataSource(&ds);

    // The list form gives "Listagem " + its caption.
    const std::string titulo = std::string("Listagem ") + "Cadastro de Famílias";
    // All three sources are offered at once, so the result shows which comes first: the data grid,
    // then the table view, then the banded view.
    auto r1 = MontaListagem(titulo, &grid, tv, bv);
    ASSERT_TRUE(r1);
    // The function returns the common base type; the dynamic cast reveals which listing was built.
    // A data grid gives TF_Listagem, the two views give TF_Listagem5.
    EXPECT_TRUE(dynamic_cast<TF_Listagem*>(r1.get()));
    EXPECT_EQ(r1->QRLabel1->Caption(), QStringLiteral("Listagem Cadastro de Famílias"));
    ReportPages p = r1->Prepara();
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(p[0].Find("QRLabel1")->text, QStringLiteral("Listagem Cadastro de Famílias"));

    auto r2 = MontaListagem(titulo, nullptr, tv, bv);
    ASSERT_TRUE(dynamic_cast<TF_Listagem5*>(r2.get()));
    EXPECT_EQ(static_cast<TF_Listagem5*>(r2.get())->TitulosColunas().front()->GetAlignment(), Alignment::Right);
    auto r3 = MontaListagem(titulo, nullptr, nullptr, bv);
    ASSERT_TRUE(dynamic_cast<TF_Listagem5*>(r3.get()));
    EXPECT_EQ(static_cast<TF_Listagem5*>(r3.get())->TitulosColunas().size(), 1u);
    // With no source the result is a null pointer, so a caller has to test it before use.
    EXPECT_FALSE(MontaListagem(titulo, nullptr, nullptr, nullptr));
}

TEST_F(ListagemTest, VisualizaListagemMostraAPreviaComAsPaginas)
{
    Preenche(70);   // 59 rows on the first page, 11 on the second
    qk::db::TDataSource ds(&Abre());
    qk::ui::TDBGrid grid;
    grid.SetDataSource(&ds);
    grid.AddColumn("NOME", "Nome", 200);
    // Starts at -1 so that a preview that was not seen can be told from one with 0 pages.
    int paginas = -1;
    QString titulo;
    // The handler must be in place before VisualizaListagem, which waits for its window to close.
    // It closes whatever window appears, even one that is not the preview, so that the test ends
    // with a failed check instead of waiting.
    qk::testing::QuandoModal([&](QWidget* w) {
        auto* previa = qobject_cast<qk::report::ReportPreview*>(w);
        if (previa) {
            paginas = previa->PageCount();
            titulo = previa->windowTitle();
        }
        w->close();
    });
    VisualizaListagem("Listagem Materiais", &grid, nullptr, nullptr);
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(titulo, QStringLiteral("Visualização"));
    // Nothing to show without a grid: no window, no failure.
    VisualizaListagem("Listagem Materiais", nullptr, nullptr, nullptr);
}

// ---- the dataset adapter ---------------------------------------------------------

TEST(DataSetReportSourceTest, ValoresTipadosParaAsMascaras)
{
    using qk::Variant;
    // The field type is part of the input because the same value can convert differently: the day
    // number plus 0.75 becomes a date with time for ftDateTime but a bare date for ftDate.
    struct Caso {
        Variant valor;
        TFieldType tipo;
        QVariant esperado;
    };
    const double d = qk::EncodeDate(2026, 1, 31);   // 46053
    const Caso casos[] = {
        {Variant(), TFieldType::ftString, QVariant()},
        {Variant(int64_t(42)), TFieldType::ftInteger, QVariant(qlonglong(42))},
        {Variant(2.5), TFieldType::ftFloat, QVariant(2.5)},
        {Variant(std::string("Ração")), TFieldType::ftString, QVariant(QStringLiteral("Ração"))},
        {Variant(true), TFieldType::ftBoolean, QVariant(true)},
        {Variant::FromDateTime(d), TFieldType::ftDateTime, QVariant(QDate(2026, 1, 31))},
        // 0.75 of a day is 18:00.
        {Variant::FromDateTime(d + 0.75), TFieldType::ftDateTime,
         QVariant(QDateTime(QDate(2026, 1, 31), QTime(18, 0), Qt::UTC))},
        {Variant::FromDateTime(d + 0.75), TFieldType::ftDate, QVariant(QDate(2026, 1, 31))},
        // A date stored as a plain number in a date field.
        {Variant(d), TFieldType::ftDateTime, QVariant(QDate(2026, 1, 31))},
        {Variant::FromDateTime(0), TFieldType::ftDateTime, QVariant(QDate(1899, 12, 30))},
    };
    // The type is compared as well as the value, because QVariant can treat values of different
    // numeric types as equal, and a mask may depend on the exact type.
    for (const Caso& c : casos) {
        const QVariant v = DataSetReportSource::ToQVariant(c.valor, c.tipo);
        EXPECT_EQ(v, c.esperado) << v.toString().toStdString();
        EXPECT_EQ(v.typeId(), c.esperado.typeId());
    }
    // The report's date mask reads the value.
    EXPECT_EQ(qk::report::FormatMasked("dd/mm/yyyy", DataSetReportSource::ToQVariant(Variant::FromDateTime(d + 0.75),
                                                                                       TFieldType::ftDateTime)),
              QStringLiteral("31/01/2026"));
}

TEST_F(ListagemTest, FonteDeDadosLeCamposEFalhaEmCampoInexistente)
{
    Preenche(2);
    qk::db::TQuery& q = Abre();
    // The adapter is built on a closed dataset. It reports the end of data until First opens it.
    q.Close();
    DataSetReportSource s(q);
    EXPECT_TRUE(s.Eof());
    s.First();   // a closed dataset is opened, as the report components do
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(s.RecordCount(), 2);
    // The name is given in lower case here and in upper case below; both find the field.
    EXPECT_EQ(s.FieldText("nome"), QStringLiteral("MATERIAL 001"));
    EXPECT_EQ(s.FieldValue("CADASTRO"), QVariant(QDate(2026, 1, 1)));
    // An empty field name gives empty text, while an unknown name throws, so a misspelt field does
    // not pass unnoticed as a blank.
    EXPECT_EQ(s.FieldText(""), QString());
    EXPECT_ANY_THROW(s.FieldText("NAO_EXISTE"));
    s.Next();
    EXPECT_EQ(s.FieldText("NOME"), QStringLiteral("MATERIAL 002"));
    s.Next();
    EXPECT_TRUE(s.Eof());
    // Reopened: new fields, still read right.
    q.Close();
    // First opens the dataset a second time; the adapter must look up its fields anew and not keep
    // those of the earlier opening.
    s.First();
    EXPECT_EQ(s.FieldText("NOME"), QStringLiteral("MATERIAL 001"));
}

// ---- accounting inconsistencies --------------------------------------------------

TEST_F(ListagemTest, RelatorioDeInconsistencias)
{
    // As in SetUp, the table is declared in two dialects that have to be kept alike, including the
    // type comments.
    qk::testing::RunNative(
        *conn_, path_,
        {"CREATE TABLE TESTE_INCONSISTENCIA (CODIGO_EMPRESA NUMBER(5), DATA DATE, CHAVE NUMBER(15), "
         "ESPECIE VARCHAR2(10), DOCUMENTO VARCHAR2(30), DESCRICAO_ERRO VARCHAR2(4000))",
         "CREATE TABLE talvo.teste_inconsistencia (codigo_empresa numeric(5), data timestamp(0), chave numeric(15), "
         "especie text, documento text, descricao_erro text);"
         "COMMENT ON COLUMN talvo.teste_inconsistencia.codigo_empresa IS 'NUMBER(5)';"
         "COMMENT ON COLUMN talvo.teste_inconsistencia.data IS 'DATE';"
         "COMMENT ON COLUMN talvo.teste_inconsistencia.chave IS 'NUMBER(15)';"
         "COMMENT ON COLUMN talvo.teste_inconsistencia.especie IS 'VARCHAR2(10)';"
         "COMMENT ON COLUMN talvo.teste_inconsistencia.documento IS 'VARCHAR2(30)';"
         "COMMENT ON COLUMN talvo.teste_inconsistencia.descricao_erro IS 'VARCHAR2(4000)'"});
    std::string longo;
    // 40 times 29 characters gives 1160: well beyond the 250 of the cut column, so a shortened
    // text would be noticed, and within the 4000 of the field. The trailing blank is kept and is
    // part of the later comparison.
    for (int i = 0; i < 40; ++i) longo += "Conta contábil não informada ";
    db_->Execute("INSERT INTO TESTE_INCONSISTENCIA VALUES (1, :d, 123456, 'NFE', '000123', 'Erro curto')",
                 {{"d", qk::Variant::FromDateTime(qk::EncodeDate(2026, 2, 10)), true}});
    db_->Execute("INSERT INTO TESTE_INCONSISTENCIA VALUES (1, :d, 123457, 'NFS', '000124', :t)",
                 {{"d", qk::Variant::FromDateTime(qk::EncodeDate(2026, 2, 11)), true}, {"t", qk::Variant(longo)}});
    qk::db::TQuery q;
    q.DatabaseName = kBanco;
    // The query delivers both the full error text, through i.*, and a cut version as descricao.
    // The order by date fixes which row comes first in the checks.
    q.SQL().Add("select i.*, substr(i.descricao_erro, 1, 250) descricao from TESTE_INCONSISTENCIA i order by i.data");
    q.Open();

    // Company and period are passed as ready text and are only printed. The second row is dated
    // 11/02, outside the period given here, and still appears: choosing the rows is the query's
    // task.
    auto rel = RelatorioInconsistencias(q, "TALVO ALIMENTOS LTDA", "10/02/2026 a 10/02/2026");
    // Fixes the print date shown in the footer. This report prints the date without the time, so
    // 09:00 does not appear.
    rel->Relatorio.SetPrintDateTime(QDateTime(QDate(2026, 2, 12), QTime(9, 0)));
    ReportPages p = rel->Prepara();
    ASSERT_EQ(p.Count(), 1);
    SalvaSePedido(p, "inconsistencias.pdf");
    const ReportPage& pg = p[0];
    EXPECT_EQ(pg.size, QSizeF(210 * 96 / 25.4, 297 * 96 / 25.4));
    EXPECT_EQ(pg.Find("ppLabel1")->text, QStringLiteral("Relação Inconsistências Contabilização"));
    EXPECT_EQ(pg.Find("pplbEmpresa")->text, QStringLiteral("TALVO ALIMENTOS LTDA"));
    EXPECT_EQ(pg.Find("pplbPeriodo")->text, QStringLiteral("10/02/2026 a 10/02/2026"));
    QStringList titulos;
    for (int i = 1; i <= 6; ++i) titulos << pg.Find(QStringLiteral("ppLabelColuna%1").arg(i))->text;
    EXPECT_EQ(titulos, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    // Each detail item occurs once per row, so index 0 is the short error and index 1 the long one
    // in the checks below.
    const auto empresas = Detalhes(pg, "ppDBText1");
    ASSERT_EQ(empresas.size(), 2u);
    EXPECT_EQ(empresas[0]->text, QStringLiteral("1"));
    EXPECT_EQ(empresas[0]->alignment, Alignment::Right);
    EXPECT_EQ(Detalhes(pg, "ppDBText2")[1]->text, QStringLiteral("11/02/2026"));
    EXPECT_EQ(Detalhes(pg, "ppDBText3")[0]->text, QStringLiteral("123456"));
    EXPECT_EQ(Detalhes(pg, "ppDBText3")[0]->alignment, Alignment::Right);
    EXPECT_EQ(Detalhes(pg, "ppDBText4")[1]->text, QStringLiteral("NFS"));
    // The document number is a text column, so its leading zeros survive.
    EXPECT_EQ(Detalhes(pg, "ppDBText5")[0]->text, QStringLiteral("000123"));
    // The whole error text (not the 250-character cut), growing with it.
    const auto memos = Detalhes(pg, "ppDBMemo1");
    ASSERT_EQ(memos.size(), 2u);
    EXPECT_EQ(memos[0]->lines.size(), 1);
    EXPECT_EQ(memos[1]->text, QString::fromStdString(longo));
    EXPECT_GT(memos[1]->lines.size(), 5);
    // 14 * 5 = 70, far above the 16 of a one-line band, so the memo has really grown in height and
    // not just in its number of lines.
    EXPECT_GT(memos[1]->rect.height(), 14 * 5);
    // The second line starts after the first, whose band is 16 high.
    EXPECT_NEAR(empresas[1]->rect.top() - empresas[0]->rect.top(), 16, 1e-6);
    EXPECT_EQ(pg.Find("ppLabel20")->text, QStringLiteral("Talvo - Sistemas Corporativos - RB"));
    EXPECT_EQ(pg.Find("ppLabel21")->text, QStringLiteral("Emissão:"));
    EXPECT_EQ(pg.Find("ppSystemVariable1")->text, QStringLiteral("12/02/2026"));
    EXPECT_EQ(pg.Find("ppLabel22")->text, QStringLiteral("Pag.:"));
    EXPECT_EQ(pg.Find("ppSystemVariable2")->text, QStringLiteral("1"));
}

} // namespace
