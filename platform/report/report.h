#pragma once
// The banded report: page set-up, bands and the controls printed in them.
//
//   Report rep;                                   // A4 portrait, margins 10 mm
//   rep.SetTitle("Relação de Materiais");
//   rep.SetDataSource(&table);
//   auto* hdr = rep.AddBand(BandType::PageHeader, "QRBand2", 40);
//   hdr->AddLabel("QRLabel1", {0, 0, 300, 20}, "Título do Relatório");
//   auto* det = rep.AddBand(BandType::Detail, "DetailBand1", 16);
//   det->AddDataText("QRDBText1", {0, 0, 80, 14}, "CODIGO");
//   ReportPages pages = rep.Prepare();
//
// Printing order of the bands: on every page the page header (on the first page
// too unless FirstPageHeader is off), on the first page the title, on every page
// the column header; for each record of the data source: the headers of the
// groups whose value changed, the detail band, its sub-detail bands (each over
// its own data source, or once when it has none), the footers of the groups that
// end with this record; after the last record the summary; the page footer at
// the bottom of every page (of the last page too unless LastPageFooter is off).
// A report without a data source runs its detail part once. A band that does
// not fit in what is left above the page footer goes to a new page; a band
// higher than a whole page is placed at the top of a fresh page all the same
// (it runs over the footer's place) rather than moving on for ever.
// Disabled bands and bands whose before-print hook says no take no space.
#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report_types.h"

namespace qk::report {

class Report;
class ReportBand;

enum class ControlKind { Label, DataText, Memo, Image, Shape, SysData, Aggregate };

// Common part of every printable control. Position and size are in design
// units relative to the band's top-left corner.
class ReportControl {
public:
    virtual ~ReportControl() = default;
    ControlKind Kind() const { return kind_; }
    const QString& Name() const { return name_; }
    ReportBand* Band() const { return band_; }

    QRectF Geometry() const { return rect_; }
    void SetGeometry(const QRectF& r) { rect_ = r; }
    double Left() const { return rect_.left(); }
    double Top() const { return rect_.top(); }
    double Width() const { return rect_.width(); }
    double Height() const { return rect_.height(); }
    void SetLeft(double v) { rect_.moveLeft(v); }
    void SetTop(double v) { rect_.moveTop(v); }
    void SetWidth(double v) { rect_.setWidth(v); }
    void SetHeight(double v) { rect_.setHeight(v); }

    // A control that is not enabled is not printed.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    ReportFont& Font() { return font_; }
    const ReportFont& Font() const { return font_; }
    void SetFont(const ReportFont& f) { font_ = f; }
    Frame& FrameEdges() { return frame_; }
    const Frame& FrameEdges() const { return frame_; }
    void SetFrame(const Frame& f) { frame_ = f; }
    // Background colour; an invalid colour (the default) is transparent.
    QColor Background() const { return background_; }
    void SetBackground(const QColor& c) { background_ = c; }

    // Drawing order within the band: definition order, changed by these two.
    void BringToFront();
    void SendToBack();

protected:
    ReportControl(ControlKind kind, QString name, const QRectF& rect)
        : kind_(kind), name_(std::move(name)), rect_(rect) {}

private:
    friend class ReportBand;
    ControlKind kind_;
    QString name_;
    ReportBand* band_ = nullptr;
    QRectF rect_;
    bool enabled_ = true;
    ReportFont font_;
    Frame frame_;
    QColor background_;
};

// Options shared by the text controls.
class TextControl : public ReportControl {
public:
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }
    // AutoSize: the box's width follows the text (anchored at the left edge
    // for left alignment, at the right edge for right, at the centre for
    // centre); the text is then never clipped.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on) { autoSize_ = on; }
    // WordWrap breaks the text at blanks to fit the box's width; AutoStretch
    // lets the box (and its band) grow to hold all lines.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on) { wordWrap_ = on; }
    bool AutoStretch() const { return autoStretch_; }
    void SetAutoStretch(bool on) { autoStretch_ = on; }
    // Clipping of the text to its box (on by default).
    bool Clip() const { return clip_; }
    void SetClip(bool on) { clip_ = on; }

protected:
    using ReportControl::ReportControl;

private:
    Alignment alignment_ = Alignment::Left;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool autoStretch_ = false;
    bool clip_ = true;
};

class ReportLabel final : public TextControl {
public:
    ReportLabel(QString name, const QRectF& r, QString caption)
        : TextControl(ControlKind::Label, std::move(name), r), caption_(std::move(caption)) {}
    const QString& Caption() const { return caption_; }
    void SetCaption(QString c) { caption_ = std::move(c); }

private:
    QString caption_;
};

// A field of a data source. Without a mask the text is the field's display
// text; with one, numbers are formatted with the number mask (",0.00",
// "###,##0.00", "#,###,###,##0.00;;0") and dates with the date mask
// ("dd/mm/yyyy"). The data source is the control's own when set, else the one
// its band walks (the report's for every band but a sub-detail).
class ReportDataText final : public TextControl {
public:
    ReportDataText(QString name, const QRectF& r, QString field)
        : TextControl(ControlKind::DataText, std::move(name), r), field_(std::move(field)) {}
    const QString& Field() const { return field_; }
    void SetField(QString f) { field_ = std::move(f); }
    const QString& Mask() const { return mask_; }
    void SetMask(QString m) { mask_ = std::move(m); }
    ReportDataSource* DataSource() const { return source_; }
    void SetDataSource(ReportDataSource* s) { source_ = s; }

private:
    QString field_;
    QString mask_;
    ReportDataSource* source_ = nullptr;
};

// Several lines of text, word-wrapped by default. The lines are the memo's own,
// or the text of a field when Field is set (a growing text block with
// AutoStretch).
class ReportMemo final : public TextControl {
public:
    ReportMemo(QString name, const QRectF& r, QStringList lines)
        : TextControl(ControlKind::Memo, std::move(name), r), lines_(std::move(lines)) { SetWordWrap(true); }
    const QStringList& Lines() const { return lines_; }
    QStringList& Lines() { return lines_; }
    void SetLines(QStringList l) { lines_ = std::move(l); }
    const QString& Field() const { return field_; }
    void SetField(QString f) { field_ = std::move(f); }
    ReportDataSource* DataSource() const { return source_; }
    void SetDataSource(ReportDataSource* s) { source_ = s; }

private:
    QStringList lines_;
    QString field_;
    ReportDataSource* source_ = nullptr;
};

// A picture. Stretch scales it into the box (KeepAspect keeps its proportions
// inside the box); otherwise it is drawn at its natural size (one image pixel
// per design unit) at the box's top-left corner, or centred with Center, and
// clipped to the box. AutoSize gives the box the picture's size.
class ReportImage final : public ReportControl {
public:
    ReportImage(QString name, const QRectF& r) : ReportControl(ControlKind::Image, std::move(name), r) {}
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& img);
    void ClearPicture() { picture_ = QImage(); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on) { stretch_ = on; }
    bool Center() const { return center_; }
    void SetCenter(bool on) { center_ = on; }
    bool KeepAspect() const { return keepAspect_; }
    void SetKeepAspect(bool on) { keepAspect_ = on; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);

private:
    QImage picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool keepAspect_ = false;
    bool autoSize_ = false;
};

// Lines and figures. A horizontal line runs across the box's width through its
// vertical middle, a vertical one down its height through its horizontal middle.
class ReportShape final : public ReportControl {
public:
    ReportShape(QString name, const QRectF& r, ShapeKind shape)
        : ReportControl(ControlKind::Shape, std::move(name), r), shape_(shape) {}
    ShapeKind Shape() const { return shape_; }
    void SetShape(ShapeKind s) { shape_ = s; }
    double PenWidth() const { return penWidth_; }
    void SetPenWidth(double w) { penWidth_ = w; }
    PenStyle Style() const { return style_; }
    void SetStyle(PenStyle s) { style_ = s; }
    QColor PenColor() const { return penColor_; }
    void SetPenColor(const QColor& c) { penColor_ = c; }
    QColor Brush() const { return brush_; }
    void SetBrush(const QColor& c) { brush_ = c; }

private:
    ShapeKind shape_;
    double penWidth_ = 1.0;
    PenStyle style_ = PenStyle::Solid;
    QColor penColor_ = Qt::black;
    QColor brush_;
};

// What the system prints by itself. The text is the control's Text followed by
// the value: Date "dd/mm/yyyy", Time "hh:mm:ss", DateTime "dd/mm/yyyy hh:mm:ss"
// (the moment the report was prepared), PageNumber "2", PageCount "3",
// PageOfPages "2 de 3", ReportTitle, DetailCount (records of the report's data
// source), DetailNumber (number of the current detail record, from 1).
enum class SysDataKind { Date, Time, DateTime, PageNumber, PageCount, PageOfPages, ReportTitle, DetailCount, DetailNumber };

class ReportSysData final : public TextControl {
public:
    ReportSysData(QString name, const QRectF& r, SysDataKind what)
        : TextControl(ControlKind::SysData, std::move(name), r), what_(what) {}
    SysDataKind Data() const { return what_; }
    void SetData(SysDataKind k) { what_ = k; }
    const QString& Text() const { return text_; }
    void SetText(QString t) { text_ = std::move(t); }

private:
    SysDataKind what_;
    QString text_;
};

// A running total of a field over the detail records: Sum, Count (records),
// Average, Min or Max; formatted with the number mask when one is set.
// Every record of the data source counts, whether or not its detail band
// printed. With ResetAfterPrint (the default for group footers) the total
// starts again after each print of the control, so a group footer shows the
// group's total and a summary the report's.
enum class AggregateKind { Sum, Count, Average, Min, Max };

class ReportAggregate final : public TextControl {
public:
    ReportAggregate(QString name, const QRectF& r, AggregateKind fn, QString field)
        : TextControl(ControlKind::Aggregate, std::move(name), r), fn_(fn), field_(std::move(field)) {}
    AggregateKind Function() const { return fn_; }
    const QString& Field() const { return field_; }
    const QString& Mask() const { return mask_; }
    void SetMask(QString m) { mask_ = std::move(m); }
    bool ResetAfterPrint() const { return resetAfterPrint_; }
    void SetResetAfterPrint(bool on) { resetAfterPrint_ = on; }
    // Records are counted from this source (default: the report's).
    ReportDataSource* DataSource() const { return source_; }
    void SetDataSource(ReportDataSource* s) { source_ = s; }

    // Running state (the layout drives it).
    void Reset() { sum_ = 0; count_ = 0; min_ = max_ = 0; any_ = false; }
    void Accumulate(const QVariant& v);
    double Value() const;

private:
    AggregateKind fn_;
    QString field_;
    QString mask_;
    bool resetAfterPrint_ = false;
    ReportDataSource* source_ = nullptr;
    double sum_ = 0, min_ = 0, max_ = 0;
    long long count_ = 0;
    bool any_ = false;
};

enum class BandType { Title, PageHeader, ColumnHeader, Detail, SubDetail, GroupHeader, GroupFooter, Summary, PageFooter };

class ReportBand {
public:
    ReportBand(Report* report, BandType type, QString name, double height)
        : report_(report), type_(type), name_(std::move(name)), height_(height) {}
    ReportBand(const ReportBand&) = delete;
    ReportBand& operator=(const ReportBand&) = delete;

    Report* Owner() const { return report_; }
    BandType Type() const { return type_; }
    const QString& Name() const { return name_; }
    double Height() const { return height_; }
    void SetHeight(double h) { height_ = h; }
    // Disabled bands are not printed and take no space.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    QColor Background() const { return background_; }
    void SetBackground(const QColor& c) { background_ = c; }
    Frame& FrameEdges() { return frame_; }
    void SetFrame(const Frame& f) { frame_ = f; }
    const Frame& FrameEdges() const { return frame_; }
    // Start a new page before this band (unless the page holds nothing yet
    // but its page header and column header).
    bool ForceNewPage() const { return forceNewPage_; }
    void SetForceNewPage(bool on) { forceNewPage_ = on; }
    // Summary band: print it at the bottom of the last page, just above the
    // page footer, rather than right after the last detail.
    bool AlignToBottom() const { return alignToBottom_; }
    void SetAlignToBottom(bool on) { alignToBottom_ = on; }

    // Called before each print of the band; setting print to false skips this
    // print (the band then takes no space). The hook may change the band's
    // controls (captions, pictures, visibility, positions) for this print.
    using BeforePrintHook = std::function<void(ReportBand& band, bool& print)>;
    void SetBeforePrint(BeforePrintHook hook) { beforePrint_ = std::move(hook); }
    const BeforePrintHook& BeforePrint() const { return beforePrint_; }
    // Called after each print of the band.
    using AfterPrintHook = std::function<void(ReportBand& band)>;
    void SetAfterPrint(AfterPrintHook hook) { afterPrint_ = std::move(hook); }
    const AfterPrintHook& AfterPrint() const { return afterPrint_; }

    // Group header: the field whose change starts a new group (or a key
    // function, which wins when set), and the footer band that closes it.
    const QString& GroupField() const { return groupField_; }
    void SetGroupField(QString f) { groupField_ = std::move(f); }
    void SetGroupKey(std::function<QString()> key) { groupKey_ = std::move(key); }
    const std::function<QString()>& GroupKey() const { return groupKey_; }
    ReportBand* FooterBand() const { return footer_; }
    void SetFooterBand(ReportBand* f) { footer_ = f; }
    // Group header: print it again at the top of each page its group goes on.
    bool ReprintOnNewPage() const { return reprintOnNewPage_; }
    void SetReprintOnNewPage(bool on) { reprintOnNewPage_ = on; }

    // Sub-detail: its own data source (none: printed once per master record).
    ReportDataSource* DataSource() const { return source_; }
    void SetDataSource(ReportDataSource* s) { source_ = s; }

    // Controls, in drawing order (later ones over earlier ones).
    ReportLabel* AddLabel(const QString& name, const QRectF& r, const QString& caption);
    ReportDataText* AddDataText(const QString& name, const QRectF& r, const QString& field);
    ReportMemo* AddMemo(const QString& name, const QRectF& r, const QStringList& lines = {});
    ReportImage* AddImage(const QString& name, const QRectF& r);
    ReportShape* AddShape(const QString& name, const QRectF& r, ShapeKind shape);
    ReportSysData* AddSysData(const QString& name, const QRectF& r, SysDataKind what);
    ReportAggregate* AddAggregate(const QString& name, const QRectF& r, AggregateKind fn, const QString& field);
    // Removes and frees the control (nothing when it is not in this band).
    void RemoveControl(ReportControl* c);

    const std::vector<std::unique_ptr<ReportControl>>& Controls() const { return controls_; }
    ReportControl* FindControl(const QString& name) const;
    // The right edge of the rightmost enabled control (0 for an empty band):
    // where a control added "after the printables already in the band" starts.
    double RightmostEdge() const;

private:
    friend class ReportControl;
    template <class T, class... A> T* Add(A&&... args);
    void Restack(ReportControl* c, bool front);

    Report* report_;
    BandType type_;
    QString name_;
    double height_;
    bool enabled_ = true;
    QColor background_;
    Frame frame_;
    bool forceNewPage_ = false;
    bool alignToBottom_ = false;
    BeforePrintHook beforePrint_;
    AfterPrintHook afterPrint_;
    QString groupField_;
    std::function<QString()> groupKey_;
    ReportBand* footer_ = nullptr;
    bool reprintOnNewPage_ = false;
    ReportDataSource* source_ = nullptr;
    std::vector<std::unique_ptr<ReportControl>> controls_;
};

// Formats a value with a number or date mask (see ReportDataText).
QString FormatMasked(const QString& mask, const QVariant& value);

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Page: A4; orientation can be switched at run time, before Prepare.
    PageOrientation Orientation() const { return orientation_; }
    void SetOrientation(PageOrientation o) { orientation_ = o; }
    QSizeF PageSize() const;                     // design units, per orientation
    void SetPaperSizeMm(double widthMm, double heightMm);  // portrait sizes; A4 is 210 x 297
    // Margins in millimetres (10 on each side by default).
    void SetMarginsMm(double left, double top, double right, double bottom);
    double LeftMargin() const { return MmToUnits(marginMm_[0]); }
    double TopMargin() const { return MmToUnits(marginMm_[1]); }
    double RightMargin() const { return MmToUnits(marginMm_[2]); }
    double BottomMargin() const { return MmToUnits(marginMm_[3]); }
    // Width of the bands: the page width inside the margins.
    double BandWidth() const;

    // The default font of the controls added from now on (Arial 10 pt).
    const ReportFont& DefaultFont() const { return defaultFont_; }
    void SetDefaultFont(const ReportFont& f) { defaultFont_ = f; }

    // Title: the preview's caption, the print job's name, the PDF's title.
    const QString& Title() const { return title_; }
    void SetTitle(QString t) { title_ = std::move(t); }

    // With an empty data source: print one page (headers, footers, summary)
    // or none at all.
    bool PrintIfEmpty() const { return printIfEmpty_; }
    void SetPrintIfEmpty(bool on) { printIfEmpty_ = on; }
    bool FirstPageHeader() const { return firstPageHeader_; }
    void SetFirstPageHeader(bool on) { firstPageHeader_ = on; }
    bool LastPageFooter() const { return lastPageFooter_; }
    void SetLastPageFooter(bool on) { lastPageFooter_ = on; }

    ReportDataSource* DataSource() const { return source_; }
    void SetDataSource(ReportDataSource* s) { source_ = s; }

    // The moment printed by the date and time system data (default: when
    // Prepare starts).
    void SetPrintDateTime(const QDateTime& dt) { printDateTime_ = dt; }

    // Called once when preparing starts; print false prepares no page.
    using BeforePrintHook = std::function<void(Report& report, bool& print)>;
    void SetBeforePrint(BeforePrintHook hook) { beforePrint_ = std::move(hook); }

    // Bands, in definition order.
    ReportBand* AddBand(BandType type, const QString& name, double height);
    // A group: header band over a field, with its footer band (footerHeight
    // 0 → no footer). Returns the header.
    ReportBand* AddGroup(const QString& headerName, double headerHeight, const QString& field,
                         const QString& footerName = {}, double footerHeight = 0);
    // A sub-detail band over its own data source, printed after each detail record.
    ReportBand* AddSubDetail(const QString& name, double height, ReportDataSource* source);
    const std::vector<std::unique_ptr<ReportBand>>& Bands() const { return bands_; }
    ReportBand* FindBand(const QString& name) const;

    // Looks a control up by name in every band (nullptr when there is none).
    ReportControl* FindControl(const QString& name) const;
    template <class T> T* Find(const QString& name) const { return dynamic_cast<T*>(FindControl(name)); }

    // Lays the report out: runs the before-print hooks and walks the data.
    ReportPages Prepare();

private:
    friend class LayoutEngine;
    PageOrientation orientation_ = PageOrientation::Portrait;
    double paperMm_[2] = {210.0, 297.0};
    double marginMm_[4] = {10.0, 10.0, 10.0, 10.0};
    ReportFont defaultFont_;
    QString title_;
    bool printIfEmpty_ = true;
    bool firstPageHeader_ = true;
    bool lastPageFooter_ = true;
    ReportDataSource* source_ = nullptr;
    QDateTime printDateTime_;
    BeforePrintHook beforePrint_;
    std::vector<std::unique_ptr<ReportBand>> bands_;
};

} // namespace qk::report
