#pragma once
// Listings of a grid's columns, built at run time on the report bases: one
// bold column title in the column header band and one data text in the
// detail band per column taken, laid left to right with the column's width
// on the screen. A column whose text would end beyond the band's width turns
// the page landscape (once; the footer items "Emissão:", date, "Página:" and
// page number move 328 units to the right); a column that does not fit even
// then is left out, and later, narrower columns are still tried.
//
// TF_Listagem (on TF_Relatorio_Default) lists the visible columns of a
// data-aware grid with the columns' own alignments; TF_Listagem5 (on
// TF_Relatorio_Default5) is in listagem5.h.
//
// The caller creates the listing, calls CriaRelatorio, sets QRLabel1's
// caption and previews it (VisualizaListagem in listagem_colunas.h does all).
#include <string>
#include <vector>

#include "framework/relatorio_padrao.h"
#include "platform/db/db_types.h"

namespace qk::ui {
class TDBGrid;
}

namespace qk::framework {

// A grid column as a listing sees it.
struct ColunaListagem {
    std::string Titulo;                 // the column's title or caption
    std::string Campo;                  // field name (empty: no field feeds it)
    double Largura = 64;                // width on the screen, pixels
    bool Visivel = true;
    qk::report::Alignment AlinhamentoTitulo = qk::report::Alignment::Left;
    qk::report::Alignment Alinhamento = qk::report::Alignment::Left;
    qk::db::TFieldType Tipo = qk::db::TFieldType::ftUnknown;   // of the field in the dataset
};

// How far the footer items move when a listing turns landscape.
inline constexpr double kDeslocamentoPaisagem = 328;

// Heights of the listing bands, in design units.
inline constexpr double kAlturaCabecalhoColunas = 20;
inline constexpr double kAlturaDetalhe = 16;

// Adds one column to a listing (steps of the column loop shared by both
// listings): the title label after the printables already in the column
// header band, the data text under it, the turn to landscape, the leaving
// out. Returns false when the column was left out.
bool AdicionaColunaListagem(TRelatorioPadrao& relatorio, qk::report::ReportBand& cabecalho,
                            qk::report::ReportBand& detalhe, const ColunaListagem& coluna,
                            qk::report::Alignment alinhamentoTitulo, qk::report::Alignment alinhamentoTexto);

// The footer items that move when a listing turns landscape.
inline constexpr const char* kItensRodapeMoveis[] = {"QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"};

class TF_Listagem : public TF_Relatorio_Default {
public:
    TF_Listagem();

    qk::report::ReportBand* ColumnHeaderBand1 = nullptr;   // silver
    qk::report::ReportBand* DetailBand1 = nullptr;         // white, Arial 9 pt

    // Builds the listing from a data-aware grid: its dataset and columns.
    void CriaRelatorio(qk::ui::TDBGrid& Grid);
    // The same from a plain description of the grid: the visible columns,
    // header aligned as the column's title, text as the column. Without a
    // dataset nothing happens.
    void CriaRelatorio(qk::db::TDataSet* dataSet, const std::vector<ColunaListagem>& colunas);

    // The columns that made it into the listing (title labels, in order).
    std::vector<qk::report::ReportLabel*> TitulosColunas() const;
};

} // namespace qk::framework
