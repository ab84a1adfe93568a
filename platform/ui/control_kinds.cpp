/*
 * Sorts a focused widget into the kind that decides a form's Enter rules, with the first matching
 * test winning. A memo inside a marked grid therefore counts as a memo, not as the grid's site.
 */
#include "platform/ui/control_kinds.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace qk::ui {

TControlKind KindOfControl(QWidget* control) {
    if (!control) return TControlKind::None;
    if (dynamic_cast<TDataGridColumns*>(control)) return TControlKind::DataGrid;
    if (qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control)) return TControlKind::Memo;
    // Climbs through all ancestors, so an editor nested at any depth inside the marked table still
    // counts.
    for (QWidget* w = control; w; w = w->parentWidget())
        if (w->property(kCxGridSiteProperty).toBool()) return TControlKind::CxGridSite;
    // The viewport of a memo or grid takes the focus on some paths.
    if (QWidget* parent = control->parentWidget()) {
        if (qobject_cast<QPlainTextEdit*>(parent) || qobject_cast<QTextEdit*>(parent)) return TControlKind::Memo;
        if (dynamic_cast<TDataGridColumns*>(parent)) return TControlKind::DataGrid;
    }
    return TControlKind::Other;
}

} // namespace qk::ui
