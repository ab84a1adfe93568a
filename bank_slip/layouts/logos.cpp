#include "bank_slip/layouts/logos.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/report/fonts.h"

namespace qk::bol {

namespace {

struct Marca {
    const char* codigo;
    const char* nome;
    QRgb cor;
};

constexpr Marca kMarcas[] = {
    {"399", "HSBC", 0xffdb0011}, {"356", "Real", 0xff00529b},      {"748", "Sicredi", 0xff3fa110},
    {"341", "Itaú", 0xffec7000}, {"653", "Voiter", 0xff1d1d5c},    {"033", "Santander", 0xffec0000},
    {"246", "ABC Brasil", 0xff00335f}, {"756", "Sicoob", 0xff003641}, {"707", "Daycoval", 0xff0b2b5b},
    {"224", "Fibra", 0xff005a9c}, {"212", "Original", 0xff00a651}, {"643", "Pine", 0xff00416a},
    {"329", "QI SCD", 0xff5b2c83}, {"604", "Industrial", 0xff00467f}, {"457", "UY3", 0xff222222},
    {"094", "Finaxis", 0xff0e4c92}, {"274", "BMP", 0xff0d2c54},    {"104", "CAIXA", 0xff005ca9},
    {"021", "Banestes", 0xff004b8d},
};

QImage Desenhar(const std::string& codigo, QSize caixa);

} // namespace

QImage LogoBanco(const std::string& codigo, QSize caixa)
{
    // Drawn once per bank and box: every slip shares the pictures (and a PDF of many slips holds
    // each picture once).
    static std::mutex trava;
    static std::map<std::tuple<std::string, int, int>, QImage> cache;
    std::lock_guard<std::mutex> guarda(trava);
    const auto chave = std::make_tuple(codigo, caixa.width(), caixa.height());
    if (auto it = cache.find(chave); it != cache.end()) return it->second;
    QImage& img = cache[chave];
    img = Desenhar(codigo, caixa);
    return img;
}

namespace {

QImage Desenhar(const std::string& codigo, QSize caixa)
{
    qk::report::EnsureReportFonts();
    const Marca* marca = nullptr;
    for (const Marca& m : kMarcas)
        if (codigo == m.codigo) marca = &m;
    const int escala = 4;
    const QSize tamanho(std::max(1, caixa.width()) * escala, std::max(1, caixa.height()) * escala);
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor cor = marca ? QColor::fromRgb(marca->cor) : QColor(Qt::darkGray);
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(tamanho)).adjusted(escala, escala, -escala, -escala);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawRoundedRect(area, 3.0 * escala, 3.0 * escala);
    const QString texto = marca ? QString::fromUtf8(marca->nome) : QString::fromStdString(codigo);
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setBold(true);
    int px = int(area.height() * 0.6);
    fonte.setPixelSize(px);
    while (px > 6 && QFontMetricsF(fonte).horizontalAdvance(texto) > area.width() * 0.9) {
        px -= 2;
        fonte.setPixelSize(px);
    }
    p.setFont(fonte);
    p.setPen(Qt::white);
    p.drawText(area, Qt::AlignCenter, texto);
    return img;
}

} // namespace

} // namespace qk::bol
