/*
 * Gathers the texts of one report and, on closing, hands it over whole. Opening snapshots the page
 * settings; after that the text calls and page breaks add to the last page of the same report
 * until it is closed or aborted. Closing picks the destination: a fixed output, the preview, or
 * the printer path, which encodes to ESC/P for a queue or a port.
 */
#include "platform/dotmatrix/rdprint.h"

#include "platform/core/errors.h"
#include "platform/core/quoting.h"
#include "platform/dotmatrix/outputs.h"

namespace qk::dotmatrix {

TRDprint::TRDprint() = default;
TRDprint::~TRDprint() = default;

void TRDprint::Open() {
    if (open_) throw Exception(kMsgAlreadyOpen);
    report_ = Report{};
    report_.config = {Columns, Lines, LinesPerInch, DefaultPitch};
    // The first page exists from the start, so Place can rely on pages.back().
    report_.pages.emplace_back();
    open_ = true;
}

void TRDprint::TextAt(int line, int column, const std::string& text) { Place(line, column, text, 0); }

void TRDprint::TextAtWith(int line, int column, const std::string& text, unsigned attributes) {
    Place(line, column, text, attributes);
}

void TRDprint::Place(int line, int column, const std::string& text, unsigned attributes) {
    if (!open_) throw Exception(kMsgNotOpen);
    if (text.empty()) return;
    std::string reason;
    if (line < 1 || line > 999) reason = "Linha " + std::to_string(line) + " fora da página";
    // The columns of the report opened, not a setting changed afterwards.
    else if (column < 1 || column > report_.config.columns)
        reason = "Coluna " + std::to_string(column) + " fora da página";
    Text t{line, column, text, attributes};
    if (!reason.empty()) {
        // CurrentPage() is the page count, which is the 1-based number of the page being filled.
        report_.dropped.push_back({CurrentPage(), t, reason});
        if (OnError) OnError(reason + ": " + text);
        return;
    }
    report_.pages.back().texts.push_back(std::move(t));
}

void TRDprint::NewPage() {
    if (!open_) throw Exception(kMsgNotOpen);
    report_.pages.emplace_back();
}

bool TRDprint::Setup() {
    ++setupCount_;
    if (SetupDialog) return SetupDialog(*this);
    return ShowSetupDialog(*this);
}

void TRDprint::Close() {
    if (!open_) throw Exception(kMsgNotOpen);
    // The report leaves the member before Send, so an output that throws still finds this object
    // closed and ready for another Open.
    Report r = std::move(report_);
    report_ = Report{};
    open_ = false;
    // A page that the last NewPage started and nothing filled is not printed.
    if (r.pages.size() > 1 && r.pages.back().texts.empty()) r.pages.pop_back();
    Send(r);
}

void TRDprint::Abort() {
    report_ = Report{};
    open_ = false;
}

// Order matters: FixedOutput wins even with Preview on, and the preview gets SendToPrinter as its
// Print action, not Send, which would open a preview again.
void TRDprint::Send(const Report& r) {
    if (FixedOutput) return FixedOutput->Send(r);
    if (Preview) {
        if (PreviewWindow) return PreviewWindow(r);
        return ShowPreview(r, [this](const Report& x) { SendToPrinter(x); }, PrintDestination());
    }
    SendToPrinter(r);
}

void TRDprint::SendToPrinter(const Report& r) {
    if (UsePrintManager) return SendRawJob(EncodeEscP(r), Printer);
    if (Port.empty()) throw Exception("Porta de comunicação da impressora não informada.");
    SendToPort(EncodeEscP(r), Port);
}

std::string TRDprint::PrintDestination() const {
    if (UsePrintManager)
        return Printer.empty() ? std::string("impressora padrão do sistema") : "impressora " + Quoted(Printer);
    return Port.empty() ? std::string("porta da impressora, que não foi informada")
                                    : "porta " + Port;
}

} // namespace qk::dotmatrix
