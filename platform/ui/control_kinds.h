#pragma once
// What the form bases need to know about the focused control to apply their
// Enter rules: a data-bound grid (columns can be stepped through), the inner
// control of a DevExpress-like grid, a memo, or anything else.
#include <QWidget>

namespace qk::ui {

// Implemented by the data-bound grid widgets.
class TDataGridColumns {
public:
    virtual ~TDataGridColumns() = default;
    virtual int SelectedIndex() const = 0;       // selected column, 0-based
    virtual void SetSelectedIndex(int index) = 0;
    virtual int FieldCount() const = 0;          // columns bound to fields
};

enum class TControlKind { None, DataGrid, Memo, CxGridSite, Other };

// The property that marks the inner control of a DevExpress-like grid.
inline constexpr const char* kCxGridSiteProperty = "qk_cxGridSite";

TControlKind KindOfControl(QWidget* control);

} // namespace qk::ui
