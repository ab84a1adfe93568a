// quirmak-host: the demo host of the Quirmak libraries.
#include <QApplication>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/commands.h"
#include "platform/ui/application.h"

// RunCommand creates windows, so the QApplication has to exist before the call; `app` is released
// only after it returns. Commands that need no window run without one.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::unique_ptr<QApplication> app;
    if (qk::host::NeedsGui(args)) {
        qk::host::PrepareHeadless(args);
        if (!qk::host::GuiDisplayAvailable(std::cerr)) return qk::host::kExitError;
        qk::ui::PrepareQtProcess();
        app = std::make_unique<QApplication>(argc, argv);
    }
    return qk::host::RunCommand(args, std::cout, std::cerr);
}
