// Draws the programs' built-in pictures (the login program's in "static/")
// and the success sound. The results are committed; run this again only to
// change them:
//   kora_make_images <images folder> <sound file>
// The desktop's application icons are drawn by the build instead:
//   kora_make_images --icons <icon theme folder>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// These two colours are shared by the icon's gradient, the colour logo's gradient and the start
// picture's ring.
const QColor kAccent(0x89, 0x59, 0xf4);
const QColor kAccentDeep(0x5b, 0x34, 0xc8);

// A new QImage's memory is uninitialised, so every picture starts from a transparent fill before
// anything is painted.
QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The mark: a bold "K" made of two strokes and a spark, in a unit square.
QPainterPath markPath()
{
    QPainterPath p;
    // Coordinates lie in a unit square so that callers can scale the painter to any box; the bar
    // spans 0.26 to 0.38 across and 0.22 to 0.78 down.
    p.addRoundedRect(QRectF(0.26, 0.22, 0.12, 0.56), 0.03, 0.03);
    QPainterPath upper;
    upper.moveTo(0.38, 0.52);
    upper.lineTo(0.62, 0.22);
    upper.lineTo(0.77, 0.22);
    upper.lineTo(0.46, 0.60);
    upper.closeSubpath();
    QPainterPath lower;
    lower.moveTo(0.47, 0.47);
    lower.lineTo(0.78, 0.78);
    lower.lineTo(0.63, 0.78);
    lower.lineTo(0.40, 0.55);
    lower.closeSubpath();
    QPainterPath spark;
    const QPointF c(0.78, 0.40);
    const double r = 0.075, w = 0.022;
    // The spark's four tips lie r = 0.075 from its centre, while each curve's control point sits
    // only w = 0.022 off the centre, which pinches the sides inward.
    spark.moveTo(c.x(), c.y() - r);
    spark.quadTo(c.x() + w, c.y() - w, c.x() + r, c.y());
    spark.quadTo(c.x() + w, c.y() + w, c.x(), c.y() + r);
    spark.quadTo(c.x() - w, c.y() + w, c.x() - r, c.y());
    spark.quadTo(c.x() - w, c.y() - w, c.x(), c.y() - r);
    // The pieces overlap, and a QPainterPath fills with the odd-even rule by default, so uniting
    // them keeps the overlaps filled rather than leaving holes; it also gives subtracted() a
    // single outline to cut.
    return p.united(upper).united(lower).united(spark);
}

QImage appIcon(int size)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Icons of 32 px and below use the whole square, while larger ones keep a 4% margin: 128 gives
    // m = 5.12 and a box of 117.76 px.
    const double m = size <= 32 ? 0.0 : size * 0.04;
    const QRectF box(m, m, size - 2 * m, size - 2 * m);
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, kAccent.lighter(115));
    g.setColorAt(1, kAccentDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(box, box.width() * 0.22, box.height() * 0.22);
    // After this translate and scale, markPath's unit square maps exactly onto the rounded box.
    p.translate(box.topLeft());
    p.scale(box.width(), box.height());
    p.setBrush(Qt::white);
    p.drawPath(markPath());
    return img;
}

QByteArray pngBytes(const QImage &img)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

// Icon, bitmap and WAV headers are little-endian, so each value is converted before its bytes are
// appended.
void put16(QByteArray &b, quint16 v) { v = qToLittleEndian(v); b.append(reinterpret_cast<const char *>(&v), 2); }
void put32(QByteArray &b, quint32 v) { v = qToLittleEndian(v); b.append(reinterpret_cast<const char *>(&v), 4); }

// 32-bit bitmap entry of an icon file: header, colour rows bottom-up, mask rows.
QByteArray bmpEntry(const QImage &source)
{
    // Converting to unpremultiplied ARGB32 makes the colour bytes straight values and lets each
    // scanline be read as QRgb.
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    // Mask rows hold one bit per pixel, padded to four bytes: 16 or 32 px give 4 bytes, 64 gives 8
    // and 128 gives 16.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray b;
    // This is the 40-byte bitmap info header. Its height is doubled because the icon image stacks
    // the colour rows and the mask.
    put32(b, 40);
    put32(b, quint32(w));
    put32(b, quint32(2 * h));
    // One plane, 32 bits per pixel, no compression.
    put16(b, 1);
    put16(b, 32);
    put32(b, 0);
    // The image size, for 32 px, is 32 × 32 × 4 + 4 × 32 = 4224 bytes.
    put32(b, quint32(w * h * 4 + maskStride * h));
    // The resolution and palette fields are left at zero.
    put32(b, 0); put32(b, 0); put32(b, 0); put32(b, 0);
    // Rows go bottom-up, with each pixel written as blue, green, red, alpha.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            b.append(char(qBlue(line[x])));
            b.append(char(qGreen(line[x])));
            b.append(char(qRed(line[x])));
            b.append(char(qAlpha(line[x])));
        }
    }
    // The AND mask marks fully transparent pixels. Bits run from the high bit, so x = 9 sets 0x40
    // in byte 1.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        b.append(row);
    }
    return b;
}

QByteArray iconFile()
{
    // Sizes run largest first; only 256 is stored as PNG, and the smaller ones as bitmaps.
    const int sizes[] = {256, 128, 64, 32, 16};
    std::vector<QByteArray> data;
    for (int s : sizes)
        data.push_back(s == 256 ? pngBytes(appIcon(s)) : bmpEntry(appIcon(s)));
    QByteArray out;
    // The icon directory header is reserved 0, type 1 for an icon, and then the image count.
    put16(out, 0);
    put16(out, 1);
    put16(out, quint16(data.size()));
    // The image data follows the 6-byte header and one 16-byte entry per image, so with five
    // images the first one begins at byte 86.
    quint32 offset = 6 + 16 * quint32(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        const int s = sizes[i];
        // Width and height are single bytes, so 256 is written as 0, which the format reads as
        // 256.
        out.append(char(s >= 256 ? 0 : s));
        out.append(char(s >= 256 ? 0 : s));
        // Colour count 0 and a reserved byte, followed by planes 1, bit depth 32, the data's byte
        // size and its offset.
        out.append(char(0));
        out.append(char(0));
        put16(out, 1);
        put16(out, 32);
        put32(out, quint32(data[i].size()));
        put32(out, offset);
        // Each offset moves past the previous image, so the images must be appended below in the
        // same order as their entries.
        offset += quint32(data[i].size());
    }
    for (const QByteArray &d : data)
        out.append(d);
    return out;
}

QFont wordFont(int pixels)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    // A pixel size rather than a point size keeps the drawn text independent of the screen's DPI.
    f.setPixelSize(pixels);
    f.setWeight(QFont::Bold);
    return f;
}

QImage loadingMark()
{
    QImage img = blank(460, 156);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey(0xc8, 0xc8, 0xc8);
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    // save and restore confine the 100 px scale to the mark, so the text that follows is not
    // scaled.
    p.save();
    p.translate(20, 28);
    p.scale(100, 100);
    QPainterPath box;
    box.addRoundedRect(QRectF(0, 0, 1, 1), 0.22, 0.22);
    // The box minus the mark leaves the K as a transparent cut-out in a grey square at (20, 28).
    p.drawPath(box.subtracted(markPath()));
    p.restore();
    QPainterPath text;
    // addText puts the baseline at y = 0. The bounding rect then places the text's left edge at x
    // = 140 and its vertical centre at y = 78, half the 156 px height.
    text.addText(0, 0, wordFont(92), QStringLiteral("柯拉AI"));
    const QRectF r = text.boundingRect();
    p.translate(140 - r.left(), 78 - r.center().y());
    p.drawPath(text);
    return img;
}

QImage imageLoad()
{
    // The picture is opaque RGB32 because it is saved as JPEG, which keeps no alpha.
    QImage img(150, 100, QImage::Format_RGB32);
    img.fill(QColor(0xee, 0xee, 0xee));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc4, 0xc4, 0xc4));
    // The 50 px mark is centred: (150 − 50) / 2 = 50 across and (100 − 50) / 2 = 25 down.
    p.translate(50, 25);
    p.scale(50, 50);
    QPainterPath box;
    box.addRoundedRect(QRectF(0, 0, 1, 1), 0.22, 0.22);
    p.drawPath(box.subtracted(markPath()));
    return img;
}

QImage recommendBadge()
{
    QImage img = blank(200, 200);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A band across the top-right corner, at 45 degrees.
    QPainterPath band;
    // The band is 56 px wide along each edge it crosses: x 70 to 126 on the top edge and y 74 to
    // 130 on the right edge.
    band.moveTo(70, 0);
    band.lineTo(126, 0);
    band.lineTo(200, 74);
    band.lineTo(200, 130);
    band.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe5, 0x39, 0x35));
    p.drawPath(band);
    p.setBrush(QColor(0xb7, 0x1c, 0x1c));
    // A small darker triangle sits at the band's top-left end.
    QPainterPath fold;
    fold.moveTo(70, 0);
    fold.lineTo(62, 0);
    fold.lineTo(70, 6);
    fold.closeSubpath();
    p.drawPath(fold);
    // (149, 51) lies midway between the band's midpoint on the top edge, (98, 0), and its midpoint
    // on the right edge, (200, 102), so the text lands in the middle of the band.
    p.translate(149, 51);
    p.rotate(45);
    QPainterPath text;
    text.addText(0, 0, wordFont(30), QStringLiteral("推荐"));
    const QRectF r = text.boundingRect();
    // Shifting by the text's bounding centre centres it on that point, along the rotated band.
    p.translate(-r.center());
    p.setBrush(Qt::white);
    p.drawPath(text);
    return img;
}

QImage emptyBox()
{
    QImage img = blank(200, 308);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line(0xc8, 0xc8, 0xc8);
    const QColor fill(0xee, 0xee, 0xee);
    QPen pen(line, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Round caps and joins keep the 4 px outlines smooth where the faces and flaps meet.
    p.setPen(pen);
    // Inside of the box, seen through its open top.
    p.setBrush(fill.darker(104));
    p.drawPolygon(QPolygonF({QPointF(40, 90), QPointF(100, 66), QPointF(160, 90), QPointF(100, 114)}));
    // Front faces.
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({QPointF(40, 90), QPointF(100, 114), QPointF(100, 190), QPointF(40, 166)}));
    p.drawPolygon(QPolygonF({QPointF(160, 90), QPointF(100, 114), QPointF(100, 190), QPointF(160, 166)}));
    // Open flaps.
    p.drawPolygon(QPolygonF({QPointF(40, 90), QPointF(100, 114), QPointF(78, 140), QPointF(18, 116)}));
    p.drawPolygon(QPolygonF({QPointF(160, 90), QPointF(100, 114), QPointF(122, 140), QPointF(182, 116)}));
    p.drawPolygon(QPolygonF({QPointF(40, 90), QPointF(100, 66), QPointF(82, 44), QPointF(22, 68)}));
    p.drawPolygon(QPolygonF({QPointF(160, 90), QPointF(100, 66), QPointF(118, 44), QPointF(178, 68)}));
    // Ground shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0xc8, 0xc8, 90));
    // The shadow lies just under the front faces' bottom corner at y = 190, spanning y 196 to 210.
    p.drawEllipse(QRectF(44, 196, 112, 14));
    return img;
}

// The login window's pictures: they sit on its dark panel (32, 32, 32).

// Mark and name side by side, in colour, 404 x 89.
QImage colourLogo()
{
    QImage img = blank(404, 89);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    // A 77 px box at (6, 6) leaves 6 px above and below in the 89 px height: 6 + 77 + 6 = 89.
    p.translate(6, 6);
    p.scale(77, 77);
    // The gradient is given in unit coordinates because the painter is scaled, so it runs corner
    // to corner of the box.
    QLinearGradient g(0, 0, 1, 1);
    g.setColorAt(0, kAccent.lighter(115));
    g.setColorAt(1, kAccentDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    QPainterPath box;
    box.addRoundedRect(QRectF(0, 0, 1, 1), 0.22, 0.22);
    p.drawPath(box.subtracted(markPath()));
    p.restore();
    QPainterPath text;
    text.addText(0, 0, wordFont(68), QStringLiteral("柯拉AI"));
    const QRectF r = text.boundingRect();
    // The text's left edge goes to x = 104 and its vertical centre to 44.5, half of 89.
    p.translate(104 - r.left(), 44.5 - r.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(text);
    return img;
}

// Shown in place of the QR code while the main program starts: the app icon
// in a soft ring, 200 x 200.
QImage startPicture()
{
    QImage img = blank(200, 200);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The ring uses the accent colour at alpha 90 of 255. A 6 px pen on the 184 px circle covers 5
    // to 195 px.
    p.setPen(QPen(QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 90), 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(8, 8, 184, 184));
    // The 120 px icon at (40, 40) is centred: 40 + 120 + 40 = 200.
    p.drawImage(QPointF(40, 40), appIcon(120));
    return img;
}

// The QR square while a code is on its way: grey corner marks and dots, 150 x 150.
QImage qrLoading()
{
    QImage img = blank(150, 150);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey(0x9a, 0x9a, 0x9a);
    p.setPen(QPen(grey, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The three 32 px squares stand 22 px from the edges (96 + 32 + 22 = 150), and the
    // bottom-right corner is left for the dots.
    for (const QPointF &corner : {QPointF(22, 22), QPointF(96, 22), QPointF(22, 96)})
        p.drawRoundedRect(QRectF(corner, QSizeF(32, 32)), 6, 6);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // The dots at x 100, 114 and 128 fade through alpha 255, 185 and 115.
        p.setBrush(QColor(grey.red(), grey.green(), grey.blue(), 255 - i * 70));
        p.drawEllipse(QPointF(100 + i * 14, 112), 5, 5);
    }
    return img;
}

// Title-row buttons, white strokes, 50 x 50.
QImage titleButton(bool close)
{
    QImage img = blank(50, 50);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xe5, 0xe5, 0xe5), 4, Qt::SolidLine, Qt::RoundCap));
    if (close) {
        // The close button is two diagonals from 13 to 37, crossing at the centre (25, 25).
        p.drawLine(QPointF(13, 13), QPointF(37, 37));
        p.drawLine(QPointF(37, 13), QPointF(13, 37));
    } else {
        // The minimise button is a single stroke at mid-height.
        p.drawLine(QPointF(12, 25), QPointF(38, 25));
    }
    return img;
}

// The launcher's splash beside the login program ("static/res/logo.png"): the
// logo on a dark rounded card, 460 x 160, transparent around it.
QImage splashLogo()
{
    QImage img = blank(460, 160);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(32, 32, 32, 240));
    // The card is inset 4 px on each side and nearly opaque, at alpha 240.
    p.drawRoundedRect(QRectF(4, 4, 452, 152), 22, 22);
    // Centred by what the logo draws, not by its picture's margins.
    const QImage logo = colourLogo();
    // right ends one past the last column holding any non-transparent pixel, so it is the drawn
    // width measured from x = 0.
    int right = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            if (qAlpha(logo.pixel(x, y)) > 0)
                right = std::max(right, x + 1);
    // Integer division centres that width: a right of 400 gives x = 30. The y of 35 is (160 − 89)
    // / 2 rounded down.
    p.drawImage(QPointF((460 - right) / 2, 35), logo);
    return img;
}

// A short two-note chime, 16-bit mono PCM.
QByteArray chime()
{
    const int rate = 22050;
    const double notes[] = {880.0, 1318.5};
    const double noteSeconds = 0.16;
    QByteArray pcm;
    for (double f : notes) {
        // Each note has 22050 × 0.16 = 3528 samples, so both notes give 7056 samples, or 14112
        // bytes.
        const int n = int(rate * noteSeconds);
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / rate;
            // The envelope is a linear fade-in over the first 200 samples, about 9 ms, then an
            // exponential decay: exp(−14 × 0.16) ≈ 0.11 at the end of each note.
            const double env = std::exp(-t * 14.0) * std::min(1.0, i / 200.0);
            // A peak of 12000 stays well inside the 16-bit limit of 32767.
            const qint16 s = qint16(std::lround(12000.0 * env * std::sin(2 * M_PI * f * t)));
            // The cast to quint16 keeps the two's-complement bits of negative samples.
            put16(pcm, quint16(s));
        }
    }
    QByteArray wav("RIFF");
    // The RIFF size counts everything after this field: 36 header bytes plus the data, here 36 +
    // 14112 = 14148.
    put32(wav, quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    // The fmt chunk is 16 bytes long: format 1 (PCM), one channel, then the sample rate.
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, 1);
    put32(wav, rate);
    // The byte rate is rate × 2 for mono 16-bit, followed by a block align of 2 and 16 bits per
    // sample.
    put32(wav, rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav.append("data");
    put32(wav, quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // A short write counts as a failure too; either case names the path on stderr.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool writeImage(const QString &path, const QImage &img, const char *format)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    // JPEG keeps no alpha, so JPEG pictures are flattened to RGB32, while the others are stored as
    // straight ARGB32.
    const QImage stored = qstrcmp(format, "JPEG") == 0 ? img.convertToFormat(QImage::Format_RGB32)
                                                      : img.convertToFormat(QImage::Format_ARGB32);
    // JPEG is saved at quality 92 and the others with -1, Qt's default. An encoding failure
    // returns false without printing anything.
    if (!stored.save(&buf, format, qstrcmp(format, "JPEG") == 0 ? 92 : -1))
        return false;
    return writeFile(path, out);
}

}  // namespace

// The application icon in the sizes of a desktop icon theme, as
// <folder>/<n>x<n>/apps/kora-ai.png.
bool writeThemeIcons(const QString &folder)
{
    bool ok = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        // Placing ok last means a failed size does not skip the remaining ones; for example, 22
        // writes <folder>/22x22/apps/kora-ai.png.
        ok = QDir().mkpath(dir) && writeImage(dir + QStringLiteral("/kora-ai.png"), appIcon(size), "PNG") && ok;
    }
    return ok;
}

int main(int argc, char **argv)
{
    // An application object has to exist before fonts and text outlines can be used.
    QApplication app(argc, argv);
    // --icons is checked first, so its two arguments are not read as a folder and sound file pair.
    if (argc == 3 && qstrcmp(argv[1], "--icons") == 0)
        return writeThemeIcons(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <images folder> <sound file>\n       %s --icons <icon theme folder>\n",
                     argv[0], argv[0]);
        // Exit codes are 2 for wrong usage, 1 when any write failed and 0 when everything was
        // written.
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // mkpath's result is not checked here; if the folder cannot be made, the writes below fail and
    // report it.
    QDir().mkpath(dir);
    bool ok = writeFile(dir + "/ico.ico", iconFile());
    // Every write still runs after an earlier failure, because ok is evaluated after each write.
    ok = writeImage(dir + "/logo.png", appIcon(128), "PNG") && ok;
    ok = writeImage(dir + "/loading.png", loadingMark(), "PNG") && ok;
    ok = writeImage(dir + "/image_load.jpg", imageLoad(), "JPEG") && ok;
    ok = writeImage(dir + "/tuijian.png", recommendBadge(), "PNG") && ok;
    ok = writeImage(dir + "/empty_data.png", emptyBox(), "PNG") && ok;
    // The login program's pictures go under static/ within the images folder.
    const QString login = dir + "/static";
    QDir().mkpath(login);
    ok = writeImage(login + "/color_logo.png", colourLogo(), "PNG") && ok;
    ok = writeImage(login + "/login_logo.png", startPicture(), "PNG") && ok;
    ok = writeImage(login + "/qr_load.png", qrLoading(), "PNG") && ok;
    ok = writeImage(login + "/min.png", titleButton(false), "PNG") && ok;
    ok = writeImage(login + "/close.png", titleButton(true), "PNG") && ok;
    ok = writeImage(login + "/splash_logo.png", splashLogo(), "PNG") && ok;
    ok = writeFile(QString::fromLocal8Bit(argv[2]), chime()) && ok;
    return ok ? 0 : 1;
}
