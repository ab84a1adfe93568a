// quirmak-slip: see comando_boleto.h.
#include <QApplication>
#include <cstdlib>
#include <iostream>

#include "bank_slip/layouts/cli/comando_boleto.h"
#include "platform/core/runtime_dir.h"
#include "platform/ui/qt_messages.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool tela = false;
    for (const std::string& a : args) tela = tela || a == "--visualizar" || a == "--imprimir";
    // Files and pictures need no display.
    if (!tela && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Without a session's run-time folder (as root, from a service) Qt would warn on the terminal.
    qk::PrepareRuntimeDir();
    qk::ui::InstallQtMessageFilter();
    QApplication app(argc, argv);
    return qk::bank_slip::layouts::cli::ExecutarComandoBoleto(args, std::cout, std::cerr);
}
