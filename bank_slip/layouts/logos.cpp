/*
 * Draws a bank's logo as a coloured rounded box with white text and keeps the result for reuse.
 * LogoBanco takes text and colour from the bank's rule, or falls back to the code on grey, and
 * calls Desenhar only when the cache has no such picture.
 */
#include "bank_slip/layouts/logos.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "bank_slip/core/bank_rule.h"
#include "platform/report/fonts.h"

namespace qk::bank_slip::layouts {

namespace {

QImage Desenhar(const QString& texto, QColor cor, QSize caixa);

} // namespace

QImage LogoBanco(const std::string& codigo, QSize caixa)
{
    // The logo is the bank's own data; a bank without one gets a grey box with its code.
    const auto regra = CreateBankRule("TBolBanco" + codigo);
    // An unknown bank gets a default logo; its empty text then selects the fallback below.
    const LogoBoleto logo = regra ? regra->Impressao().logo : LogoBoleto();
    const bool temLogo = !logo.texto.empty();
    const QString texto = temLogo ? QString::fromUtf8(logo.texto.data(), qsizetype(logo.texto.size()))
                                  : QString::fromStdString(codigo);
    const QColor cor = temLogo ? QColor::fromRgb(logo.cor) : QColor(Qt::darkGray);
    // Drawn once per picture and box: every slip shares the pictures (and a PDF of many slips holds
    // each picture once).
    static std::mutex trava;
    static std::map<std::tuple<QString, QRgb, int, int>, QImage> cache;
    // Held while drawing too, so two threads cannot draw the same picture twice or change the map
    // together.
    std::lock_guard<std::mutex> guarda(trava);
    const auto chave = std::make_tuple(texto, cor.rgba(), caixa.width(), caixa.height());
    if (auto it = cache.find(chave); it != cache.end()) return it->second;
    QImage& img = cache[chave];
    img = Desenhar(texto, cor, caixa);
    return img;
}

namespace {

QImage Desenhar(const QString& texto, QColor cor, QSize caixa)
{
    qk::report::EnsureReportFonts();
    const int escala = 4;
    // At least one unit each way, so an empty box still yields a valid 4 by 4 pixel image to paint
    // on.
    const QSize tamanho(std::max(1, caixa.width()) * escala, std::max(1, caixa.height()) * escala);
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(tamanho)).adjusted(escala, escala, -escala, -escala);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawRoundedRect(area, 3.0 * escala, 3.0 * escala);
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setBold(true);
    // Starts at 60 % of the height and shrinks by 2 until the text fits 90 % of the width or 6
    // pixels are reached. A 100 by 20 box gives an area of 392 by 72 pixels, hence a start at 43
    // and a limit of 352.8.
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

} // namespace qk::bank_slip::layouts
