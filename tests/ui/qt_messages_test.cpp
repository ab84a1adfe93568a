// The filter of Qt's messages drops the offscreen platform's
// propagateSizeHints warning and hands every other message on unchanged.
#include <QtGlobal>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/qt_messages.h"

namespace {

std::vector<std::string>& Recebidas() {
    static std::vector<std::string> v;
    return v;
}

void Anota(QtMsgType, const QMessageLogContext&, const QString& msg) { Recebidas().push_back(msg.toStdString()); }

TEST(QtMessageFilter, DropsOnlyThePlatformsSizeHintWarning) {
    // The filter is installed once per program (the test runner's main did
    // it); the handler behind it here is the test's.
    qk::ui::InstallQtMessageFilter();
    QtMessageHandler antes = qk::ui::detail::PreviousQtMessageHandler();
    qk::ui::detail::PreviousQtMessageHandler() = Anota;
    Recebidas().clear();
    qWarning("This plugin does not support propagateSizeHints()");
    qWarning("Outro aviso");
    qDebug("Depuração");
    qInfo("This plugin does not support something else");
    qk::ui::InstallQtMessageFilter();   // a second call changes nothing
    qWarning("This plugin does not support propagateSizeHints()");
    qk::ui::detail::PreviousQtMessageHandler() = antes;
    EXPECT_EQ(Recebidas(), (std::vector<std::string>{"Outro aviso", "Depuração", "This plugin does not support something else"}));
}

} // namespace
