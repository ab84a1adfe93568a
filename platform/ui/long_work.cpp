/*
 * Runs a blocking database job on a worker thread while the screens' thread turns a local event
 * loop. A one-shot timer brings up the progress dialog if the job lasts, and a repeating one
 * renews a cancel request. The worker leaves its exception in a shared variable, sets a flag and
 * asks the loop to quit; the caller then joins it and raises the exception on its own thread.
 */
#include "platform/ui/long_work.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <thread>

namespace qk::ui {

void RunLongWork(db::Connection& connection, const std::string& text, const std::function<void()>& work) {
    QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Restores the cursor when the failure is rethrown as well.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restoreCursor;

    QEventLoop loop;
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    // The range 0 to 0 makes the bar show activity without a percentage.
    QProgressDialog dialog(QString::fromStdString(text), QStringLiteral("Cancelar"), 0, 0, QApplication::activeWindow());
    dialog.setObjectName("ProgressoTrabalhoLongo");
    dialog.setWindowTitle(QStringLiteral("Aguarde"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    dialog.hide();

    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &dialog, [&] {
        if (done) return;
        dialog.show();
        // The dialog takes clicks: the arrow with the busy sign.
        QApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
    });
    // A cancel that came between two statements of the work stops nothing:
    // it is asked again until the work ends.
    QTimer cancelAgain;
    cancelAgain.setInterval(100);
    QObject::connect(&cancelAgain, &QTimer::timeout, [&connection] { connection.Cancel(); });
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        dialog.setLabelText(QStringLiteral("Cancelando..."));
        connection.Cancel();
        cancelAgain.start();
    });

    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // The flag is set before the quit is posted. Work that ends before the check below skips
        // the loop; work that ends just after it leaves a queued quit, which the loop handles as
        // soon as it starts.
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    show.start(kLongWorkDialogDelayMs);
    if (!done) loop.exec();
    // The worker uses this function's locals by reference, so it must end before they are read or
    // destroyed.
    worker.join();
    cancelAgain.stop();
    dialog.hide();
    if (failure) std::rethrow_exception(failure);
}

} // namespace qk::ui
