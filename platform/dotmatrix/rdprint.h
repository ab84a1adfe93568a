#pragma once
// The report printer that the host lends to the invoice layouts: a text-mode
// page addressed by line and column, in the default pitch, with optional
// attributes per text. The report is kept as operations; closing it hands the
// whole report to one output (capture, ESC/P to a port or a raw queue, preview).
//
//   TRDprint rd;                       // settings as the host leaves them
//   rd.Columns = 160; rd.Lines = 66;
//   rd.Open(); rd.TextAt(4, 111, "XX"); rd.TextAtWith(4, 128, "000123", kExpanded);
//   rd.NewPage(); rd.Close();          // sent to rd.Output (or the preview)
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qk::dotmatrix {

enum class TLpp { Six = 6, Eight = 8 };
enum class TPitch { S05cpp = 5, S10cpp = 10, S12cpp = 12, S15cpp = 15, S17cpp = 17, S20cpp = 20 };

// Attribute bits of TextAtWith (the component's set, bit values as the layouts pass them).
enum Attribute : unsigned {
    kBold = 1, kItalic = 2, kUnderline = 4, kExpanded = 8,
    kComp10 = 16, kComp12 = 32, kComp17 = 64, kComp20 = 128, kComp15 = 256,
};

// The pitch (characters per inch) that an attribute set asks for, 0 when it
// names none; with several, the narrowest wins.
inline int PitchOfAttributes(unsigned a) {
    if (a & kComp20) return 20;
    if (a & kComp17) return 17;
    if (a & kComp15) return 15;
    if (a & kComp12) return 12;
    if (a & kComp10) return 10;
    return 0;
}

// Settings that travel with a report: a snapshot is taken when it opens.
struct PageSettings {
    int columns = 80;
    int lines = 66;
    TLpp lpp = TLpp::Six;
    TPitch pitch = TPitch::S10cpp;
};

struct Text {
    int line = 0;
    int column = 0;
    std::string text;       // UTF-8, as the program placed it
    unsigned attributes = 0;
    bool operator==(const Text&) const = default;
};

struct Dropped {
    int page = 0;     // 1-based
    Text text;
    std::string reason;
};

struct Page {
    std::vector<Text> texts;     // in the order placed
};

// A closed report: what every output receives.
struct Report {
    PageSettings config;
    std::vector<Page> pages;
    std::vector<Dropped> dropped;          // texts refused for their position
};

// Where a closed report goes.
class Output {
public:
    virtual ~Output() = default;
    virtual void Send(const Report& r) = 0;
};

class TRDprint {
public:
    // Published settings (the layouts write some of them before Open).
    int Columns = 80;
    int Lines = 66;
    TLpp LinesPerInch = TLpp::Six;
    TPitch DefaultPitch = TPitch::S10cpp;
    bool UsePrintManager = false;          // true: raw job to `Printer` (lp -o raw)
    std::string Port;                      // file or device when the print manager is off
    std::string Printer;                   // raw queue name; empty = the system default
    bool Preview = false;                  // OpcoesPreview.Preview
    int Tag = 0;
    // The component's error event: told about every text it drops.
    std::function<void(const std::string& message)> OnError;
    // The printer set-up dialog; returns whether the user confirmed. Tests
    // replace it; by default a modal dialog (dialogs.cpp).
    std::function<bool(TRDprint&)> SetupDialog;
    // Replaces the preview window on Close when Preview is on (tests, and a
    // host that opens no windows). By default the modal preview (preview.h),
    // whose Print goes to SendToPrinter.
    std::function<void(const Report&)> PreviewWindow;
    // Overrides the output chosen by the settings (the capture backend in tests
    // and in the host's --capture). Not owned.
    Output* FixedOutput = nullptr;

    TRDprint();
    ~TRDprint();

    void Open();
    void TextAt(int line, int column, const std::string& text);
    void TextAtWith(int line, int column, const std::string& text, unsigned attributes);
    void NewPage();
    bool Setup();
    void Close();
    // Drops the open report: nothing of it reaches any output. Harmless when none is open.
    void Abort();

    // Sends a report where the settings say, without preview: a raw job to the
    // print queue, or the port.
    void SendToPrinter(const Report& r);
    // Where SendToPrinter sends, in words ("porta /dev/lp0", …).
    std::string PrintDestination() const;

    bool IsOpen() const { return open_; }
    int CurrentPage() const { return int(report_.pages.size()); }
    int SetupCount() const { return setupCount_; }

private:
    void Place(int line, int column, const std::string& text, unsigned attributes);
    void Send(const Report& r);

    bool open_ = false;
    int setupCount_ = 0;
    Report report_;
};

// The component's own messages.
inline constexpr const char* kMsgAlreadyOpen = "O relatório já está aberto.";
inline constexpr const char* kMsgNotOpen = "Nenhum relatório aberto.";

} // namespace qk::dotmatrix
