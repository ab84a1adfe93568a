/*
 * Tests how the application, its forms and the message boxes work together: which errors Guard
 * passes to the exception handler, what a modal form returns, and when a form is freed. A form
 * test builds a TApplication and has it create the form, so a form still alive at the end goes
 * with the application. ShowModal blocks, so input for a modal form is queued with WhenModal
 * before that call.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

using namespace qk::ui;

namespace {

// Answers message boxes while it is in scope. The constructor empties the list of shown messages,
// so counts and indexes start at zero; the destructor installs an empty answerer, so no later test
// inherits this one's answer.
struct AnswerAll {
    explicit AnswerAll(int answer) {
        ClearShownMessages();
        SetMessageBoxAnswerer([answer](const MessageBoxRequest&) { return answer; });
    }
    ~AnswerAll() { SetMessageBoxAnswerer({}); }
};

// Runs fn once the modal loop that is about to start is running.
void WhenModal(std::function<void()> fn) { QTimer::singleShot(0, std::move(fn)); }

} // namespace

TEST(Guard, DropsSilentAbortAndHandsOtherErrorsOn) {
    TApplication app("test");
    std::vector<std::string> handled;
    app.SetOnException([&](const std::exception& e) { handled.push_back(e.what()); });
    Guard(&app, [] { qk::Abort(); });
    Guard(&app, [] { throw qk::Exception("Falhou"); });
    Guard(&app, [] { throw qk::EDatabaseError("ORA-00001: unique constraint violated", 1); });
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[0], "Falhou");
    EXPECT_EQ(handled[1], "ORA-00001: unique constraint violated");
}

TEST(Guard, HandlerThatFailsStillShowsTheErrorText) {
    AnswerAll ok(mrOk);
    TApplication app("test");
    // The handler itself throws, so Guard has to fall back on a message box, and that box must
    // carry the first error's text, not "dialog broke".
    app.SetOnException([](const std::exception&) { throw std::runtime_error("dialog broke"); });
    Guard(&app, [] { throw qk::Exception("Erro original"); });
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text, "Erro original");
    EXPECT_EQ(ShownMessages()[0].type, TMsgDlgType::mtError);
}

TEST(MessageBoxes, AnswererSeesTextCaptionAndButtons) {
    AnswerAll no(mrNo);
    EXPECT_EQ(MessageDlg("Deseja excluir registro?", TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(MessageBox("Nota Fiscal não encontrada para impressão.", ".:: Advertência ::.", MB_OK | MB_ICONWARNING), IDNO);
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[0].caption, "Confirmação");
    EXPECT_EQ(ShownMessages()[0].buttons, unsigned(mbYes | mbNo));
    EXPECT_EQ(ShownMessages()[1].caption, ".:: Advertência ::.");
    EXPECT_EQ(ShownMessages()[1].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(ShownMessages()[1].buttons, unsigned(mbOK));
}

TEST(Forms, ModalResultSetLaterInTheSameHandlerStands) {
    TApplication app("test");
    auto* f = app.CreateForm<TForm>(&app);
    WhenModal([f] {
        f->Close();                 // the base's step: asks for Cancel
        f->SetModalResult(mrOk);    // the descendant's OK handler, afterwards
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
}

TEST(Forms, ClosingAModalFormWithoutResultGivesCancel) {
    TApplication app("test");
    auto* f = app.CreateForm<TForm>(&app);
    WhenModal([f] { f->Close(); });
    EXPECT_EQ(f->ShowModal(), mrCancel);
}

TEST(Forms, CloseQueryCanRefuseAndCloseActionFreeReleasesTheForm) {
    TApplication app("test");
    auto* f = app.CreateForm<TForm>(&app);
    int asked = 0;
    // The first Close gives 1 > 1, false, and the form stays; the second gives 2 > 1, true, and
    // OnClose then picks caFree.
    f->OnCloseQuery = [&](bool& canClose) { canClose = ++asked > 1; };
    f->OnClose = [](TCloseAction& a) { a = TCloseAction::caFree; };
    bool destroyed = false;
    f->OnDestroy = [&] { destroyed = true; };
    f->Show();
    f->Close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(app.Owns(f));
    f->Close();
    // Events are run before ownership is checked, so that a release left to the event loop has
    // taken place by then.
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.Owns(f));
    EXPECT_TRUE(destroyed);
}

TEST(Forms, KeyPreviewSeesKeysFirstAndCanConsumeThem) {
    TApplication app("test");
    auto* f = app.CreateForm<TForm>(&app);
    auto* layout = new QVBoxLayout(f);
    auto* a = new QLineEdit(f);
    auto* b = new QLineEdit(f);
    layout->addWidget(a);
    layout->addWidget(b);
    f->KeyPreview = true;
    f->OnKeyPress = [f](char32_t& ch) {
        // 13 is the carriage return that the Return key produces. Zeroing the character consumes
        // it, while "1" and "2" pass unchanged into the line edit.
        if (ch == 13) {
            ch = 0;
            f->SelectNext();
        }
    };
    f->Show();
    QApplication::setActiveWindow(f);
    a->setFocus();
    QTest::keyClicks(a, "12");
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(a->text(), "12");
    EXPECT_EQ(f->ActiveControl(), b);
}

TEST(Forms, ShortcutOfAMenuItemClosesTheForm) {
    TApplication app("test");
    auto* f = app.CreateForm<TForm>(&app);
    auto* sair = new QAction(QStringLiteral("&Sair"), f);
    sair->setShortcut(Qt::Key_Escape);
    f->addAction(sair);
    QObject::connect(sair, &QAction::triggered, f, [f] { f->Close(); });
    WhenModal([f] {
        QApplication::setActiveWindow(f);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
}

TEST(Application, FreesOwnedFormsWhenDestroyed) {
    // Declared outside the block because OnDestroy writes to it while app is being destroyed at
    // the closing brace.
    bool destroyed = false;
    {
        TApplication app("test");
        auto* f = app.CreateForm<TForm>(&app);
        f->OnDestroy = [&] { destroyed = true; };
    }
    EXPECT_TRUE(destroyed);
}
