#include "embedded_db/demo_logo.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace qk::embedded_db {

// Drawn pixel by pixel (no fonts, no painter), so it needs no running
// application object: a dark-red plate with a white disc and a white bar.
std::string DemoLogoPng() {
    constexpr int w = 96, h = 48;
    QImage img(w, h, QImage::Format_ARGB32);
    const QRgb red = qRgb(0x9b, 0x1b, 0x1f);
    const QRgb white = qRgb(0xff, 0xff, 0xff);
    const QRgb gold = qRgb(0xe0, 0xa8, 0x2e);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            QRgb c = red;
            const int dx = x - 24, dy = y - 24;
            if (dx * dx + dy * dy <= 16 * 16) c = white;
            if (dx * dx + dy * dy <= 8 * 8) c = gold;
            if (x >= 46 && x <= 88 && y >= 20 && y <= 27) c = white;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c = gold;
            img.setPixel(x, y, c);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace qk::embedded_db
