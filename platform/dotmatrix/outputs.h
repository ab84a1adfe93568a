#pragma once
// The outputs of a closed report.
//
//   Capture cap; rd.FixedOutput = &cap; ... rd.Close();
//   EXPECT_EQ(CaptureText(cap.reports[0]), golden);
#include <functional>
#include <string>
#include <vector>
#include "platform/dotmatrix/rdprint.h"

namespace qk::dotmatrix {

// Keeps every report it receives (the golden-file form of the tests).
class Capture : public Output {
public:
    void Send(const Report& r) override { reports.push_back(r); }
    std::vector<Report> reports;
};

// Page `page` (0-based) as a grid of its lines (at least the page length,
// more when text lies below it), each `columns` characters wide, one
// character per cell whatever the pitch; characters past the last column are
// cut (the printer would wrap or lose them: the operations keep the whole text).
std::vector<std::u32string> Grid(const Report& r, size_t page);

// The text form of a report: settings, each page's grid (right-trimmed lines
// numbered from 1), the operations and the dropped texts. Golden files hold it.
std::string CaptureText(const Report& r);

// ESC/P bytes of a report: reset, line spacing (ESC 0 / ESC 2), page length in
// lines (ESC C n), code page 850, default pitch; each text at its column by
// absolute position (ESC $, 1/60 inch in the default pitch) wrapped in its
// attributes' on and off codes; CR LF between lines, CR FF after each page.
std::string EncodeEscP(const Report& r);
// Unicode text → code page 850 bytes; characters without a code become '?'.
std::string Cp850Text(const std::string& utf8);

// Writes the bytes to a port (a file or device), replacing a file's contents.
void SendToPort(const std::string& bytes, const std::string& port);
// Sends the bytes as a raw job (`lp -o raw [-d fila]`); raises when lp fails.
void SendRawJob(const std::string& bytes, const std::string& queue);

// Each page as a PDF page the size of the paper, painted as the printer lays it out (sheet.h).
void WritePdf(const Report& r, const std::string& path);
// Raises what WritePdf would say when `path` plainly cannot take the PDF (no folder, a folder,
// no permission), without creating it: checked before a print that marks or numbers the invoice.
void CheckPdfPath(const std::string& path);

// The modal windows of the component (dialogs.cpp). The preview
// (preview.h): `print` is its Print, `destination` says where that goes.
void ShowPreview(const Report& r, std::function<void(const Report&)> print, const std::string& destination);
bool ShowSetupDialog(TRDprint& rd);

} // namespace qk::dotmatrix
