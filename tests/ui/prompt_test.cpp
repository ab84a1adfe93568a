// The input box that the filter dialog's operator buttons show, as the user
// sees it: its picture carries the caption in readable text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/ui/dialogs.h"

using namespace qk::ui;

namespace {

struct Picture {
    QImage image;     // the whole box
    QRect label;      // where the label that shows the caption sits (empty: none)
    QColor text;      // the label's text colour
    QColor window;    // the box's background colour
    QFont font;       // the label's font
};

// Shows the real input box (no answerer), takes its picture once it is on
// screen and cancels it.
Picture PictureOfInputBox(const std::string& caption, const std::string& prompt) {
    Picture p;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible()) return;
        timer.stop();
        p.image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        p.window = box->palette().color(QPalette::Window);
        for (QLabel* l : box->findChildren<QLabel*>()) {
            if (l->text() != QString::fromStdString(prompt.empty() ? caption : prompt) || !l->isVisible()) continue;
            p.label = QRect(l->mapTo(box, QPoint(0, 0)), l->size());
            p.text = l->palette().color(QPalette::WindowText);
            p.font = l->font();
        }
        box->close();
    });
    timer.start();
    std::string value;
    EXPECT_FALSE(InputQuery(caption, prompt, value));   // closed: cancelled
    (void)value;
    return p;
}

int Distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Pixels of about the text colour in a part of a picture.
int TextPixels(const QImage& image, const QRect& r, QColor text) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += Distance(image.pixelColor(x, y), text) < 60;
    return n;
}

// The same text drawn alone by a label of the same font and size.
int TextPixelsAlone(const QString& text, const QFont& font, QSize size, QColor colour) {
    QLabel alone(text);
    alone.setFont(font);
    alone.resize(size);
    const QImage image = alone.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return TextPixels(image, image.rect(), colour);
}

TEST(InputBoxPicture, ShowsItsCaptionAsReadableText) {
    struct Case {
        const char* caption;
        const char* prompt;
    } cases[] = {
        {"Iniciado por", ""},
        {"Contendo", ""},
        {"Valor igual a", ""},
        {"Valor Inicial", ""},
        {"Senha", "Digite a senha do gerente"},   // a prompt of its own heads the box instead
    };
    SetInputBoxAnswerer({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const Picture p = PictureOfInputBox(c.caption, c.prompt);
        ASSERT_FALSE(p.image.isNull());
        ASSERT_FALSE(p.label.isEmpty()) << "no label shows the text";
        ASSERT_TRUE(p.image.rect().contains(p.label));
        // The box is painted: its background is the window colour, not black.
        EXPECT_GT(Distance(p.window, Qt::black), 200);
        int black = 0;
        for (int y = 0; y < p.image.height(); ++y)
            for (int x = 0; x < p.image.width(); ++x) black += Distance(p.image.pixelColor(x, y), Qt::black) < 30;
        EXPECT_LT(black * 10, p.image.width() * p.image.height()) << "mostly black";
        // Inside the label: the caption's glyphs on the window's background.
        const QString shown = QString::fromUtf8(*c.prompt ? c.prompt : c.caption);
        const int text = TextPixels(p.image, p.label, p.text);
        const int alone = TextPixelsAlone(shown, p.font, p.label.size(), p.text);
        ASSERT_GT(alone, 0);
        EXPECT_GE(text * 10, alone * 9) << text << " of " << alone;
        int background = 0;
        for (int y = p.label.top(); y <= p.label.bottom(); ++y)
            for (int x = p.label.left(); x <= p.label.right(); ++x)
                background += Distance(p.image.pixelColor(x, y), p.window) < 30;
        const int area = p.label.width() * p.label.height();
        EXPECT_GT(background * 2, area) << "the label's background is not the window's";
    }
}

} // namespace
