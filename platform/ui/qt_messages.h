#pragma once
// Qt's messages on the error output, less one: the offscreen and minimal
// platforms print "This plugin does not support propagateSizeHints()" for
// every window that a headless run shows (a print's message box, a test's
// form), which buries the lines the user must read. The filter drops that
// message and hands every other one on, unchanged, to the handler that was
// there before (Qt's own by default). Header-only, so that a program's main
// (the host, the test runner) installs it before anything else is linked in.
//
//   qk::ui::InstallQtMessageFilter();   // once, before the QApplication
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace qk::ui {

namespace detail {

inline QtMessageHandler& PreviousQtMessageHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

inline bool QtMessageDropped(const QString& message) {
    return message.startsWith(QLatin1String("This plugin does not support propagateSizeHints()"));
}

inline void QtMessageFilter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg && QtMessageDropped(message)) return;
    if (QtMessageHandler previous = PreviousQtMessageHandler()) {
        previous(type, context, message);
        return;
    }
    const QString line = qFormatLogMessage(type, context, message);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace detail

// Installs the filter; a second call in the same program does nothing.
inline void InstallQtMessageFilter() {
    static const bool installed = [] {
        detail::PreviousQtMessageHandler() = qInstallMessageHandler(detail::QtMessageFilter);
        return true;
    }();
    (void)installed;
}

} // namespace qk::ui
