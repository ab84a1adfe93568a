#pragma once
// Printing a list form's grid as a listing: the data-aware grid through the
// plain listing, a table view or a banded table view through the second
// listing.
#include <string>

namespace qk::ui {
class TApplication;
class TDBGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
}

namespace qk::framework {

// What a list form prints; exactly one of the three is used, in this order.
struct TOrigemListagem {
    qk::ui::TDBGrid* Grid = nullptr;                            // TF_Listagem
    qk::ui::TcxGridDBTableView* cxGridTV = nullptr;             // TF_Listagem5
    qk::ui::TcxGridDBBandedTableView* cxGridBandTV = nullptr;   // TF_Listagem5, banded
};

// Builds the listing of the grid, titles it `titulo`, previews it and frees
// it when the preview closes (the listing is owned by `app`).
void ImprimeListagem(qk::ui::TApplication* app, const TOrigemListagem& origem, const std::string& titulo);

} // namespace qk::framework
