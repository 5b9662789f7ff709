// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures: the icon (a grey key on a red ground,
// 32 x 32 in the 16 colours of the classic Windows palette, plus a 128 x 128
// enlargement for desktops that want a bigger one, and a 64 x 64 one for
// screens of double density) and the author picture (150 x 156, a friendly
// drawn face, and the same drawing at 300 x 312). Run it after changing a
// drawing:
//   tessaplex_draw_resources <folder>
// writes icon32.png, icon64.png, icon128.png, author.png and author@2x.png
// into <folder>.
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QVector>
#include <cmath>
#include <cstdio>

namespace {

// The 16 colours of the classic Windows palette; the icon uses only these.
enum Colour : int {
  kBlack,
  kMaroon,
  kGreen,
  kOlive,
  kNavy,
  kPurple,
  kTeal,
  kSilver,
  kGrey,
  kRed,
  kLime,
  kYellow,
  kBlue,
  kFuchsia,
  kAqua,
  kWhite
};

QVector<QRgb> ClassicPalette() {
  return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// True when the point (u, v) of the key's own coordinates lies on the key:
// u runs along the key from the bow (negative) to the bit (positive), v
// across it, the teeth hanging on the positive side.
bool OnKey(double u, double v) {
  const double bow = std::hypot(u + 7.5, v);
  if (bow <= 6.5 && bow >= 2.6) return true;                      // the ring of the bow
  if (u >= -1.5 && u <= 12.5 && std::abs(v) <= 1.6) return true;  // the shaft
  if (u >= 5.0 && u <= 7.2 && v >= 0 && v <= 5.2) return true;    // first tooth
  if (u >= 9.2 && u <= 12.5 && v >= 0 && v <= 4.6) return true;   // second tooth
  return false;
}

// The key lies diagonally, bow at the lower left, bit at the upper right.
bool KeyPixel(int x, int y) {
  const double dx = x + 0.5 - 15.5;
  const double dy = y + 0.5 - 16.5;
  const double u = (dx - dy) / std::sqrt(2.0);
  const double v = (dx + dy) / std::sqrt(2.0);
  return OnKey(u, v);
}

QImage DrawIcon() {
  QImage icon(32, 32, QImage::Format_Indexed8);
  icon.setColorTable(ClassicPalette());
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool edge = x == 0 || y == 0 || x == 31 || y == 31;
      int colour = edge ? kMaroon : kRed;
      if (KeyPixel(x, y)) {
        // Light from the upper left: silver where the key meets the ground
        // above or to the left, grey elsewhere.
        const bool lit = !KeyPixel(x - 1, y) || !KeyPixel(x, y - 1);
        colour = lit ? kSilver : kGrey;
      } else if (KeyPixel(x + 1, y) || KeyPixel(x - 1, y) || KeyPixel(x, y + 1) || KeyPixel(x, y - 1)) {
        colour = kBlack;  // outline, so the key stands out from the red
      }
      icon.setPixel(x, y, colour);
    }
  }
  return icon;
}

// A drawn, friendly face in the program's colours: no likeness of anybody.
// `scale` device pixels per pixel of the 150 x 156 drawing: 2 gives the
// picture for screens of double density, drawn anew rather than enlarged.
QImage DrawAuthor(int scale) {
  QImage picture(150 * scale, 156 * scale, QImage::Format_RGB32);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);

  QLinearGradient sky(0, 0, 0, 156);
  sky.setColorAt(0, QColor(250, 236, 150));
  sky.setColorAt(1, QColor(240, 190, 80));
  p.fillRect(QRect(0, 0, 150, 156), sky);

  // A faint Vigenère table in the background: rows of small squares.
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 13; ++row) {
    for (int col = 0; col < 13; ++col) {
      const int shade = ((row + col) % 26) * 4;
      p.setBrush(QColor(255, 220 - shade, 120, 70));
      p.drawRect(col * 12 + 2, row * 12 + 2, 9, 9);
    }
  }

  // Shoulders and jumper.
  QPainterPath body;
  body.moveTo(12, 156);
  body.cubicTo(14, 122, 40, 112, 75, 112);
  body.cubicTo(110, 112, 136, 122, 138, 156);
  body.closeSubpath();
  p.setBrush(QColor(0, 110, 0));
  p.setPen(QPen(QColor(0, 70, 0), 2));
  p.drawPath(body);
  // Collar.
  p.setBrush(QColor(245, 245, 245));
  p.setPen(QPen(QColor(150, 150, 150), 1.5));
  QPainterPath collar;
  collar.moveTo(58, 114);
  collar.lineTo(75, 134);
  collar.lineTo(92, 114);
  collar.closeSubpath();
  p.drawPath(collar);

  // Neck.
  const QColor skin(241, 194, 150);
  const QColor skin_line(190, 130, 90);
  p.setBrush(skin);
  p.setPen(QPen(skin_line, 1.5));
  p.drawRoundedRect(QRectF(64, 92, 22, 26), 6, 6);

  // Ears and head.
  p.drawEllipse(QRectF(35, 58, 14, 22));
  p.drawEllipse(QRectF(101, 58, 14, 22));
  p.drawEllipse(QRectF(42, 24, 66, 80));

  // Hair: a dark cap with a side parting.
  QPainterPath hair;
  hair.moveTo(42, 62);
  hair.cubicTo(36, 26, 64, 12, 82, 16);
  hair.cubicTo(104, 18, 116, 36, 108, 62);
  hair.cubicTo(102, 44, 92, 36, 70, 38);
  hair.cubicTo(58, 40, 50, 46, 42, 62);
  p.setBrush(QColor(90, 55, 30));
  p.setPen(QPen(QColor(60, 35, 15), 1.5));
  p.drawPath(hair);

  // Round glasses.
  p.setBrush(QColor(255, 255, 255, 90));
  p.setPen(QPen(QColor(40, 40, 40), 2.2));
  p.drawEllipse(QRectF(50, 56, 21, 17));
  p.drawEllipse(QRectF(79, 56, 21, 17));
  p.drawLine(QPointF(71, 63), QPointF(79, 63));

  // Eyes.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 60, 120));
  p.drawEllipse(QRectF(57, 61, 7, 7));
  p.drawEllipse(QRectF(86, 61, 7, 7));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(59, 62, 2.5, 2.5));
  p.drawEllipse(QRectF(88, 62, 2.5, 2.5));

  // Eyebrows, nose, smile and cheeks.
  p.setPen(QPen(QColor(70, 40, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(52, 48, 18, 10), 30 * 16, 120 * 16);
  p.drawArc(QRectF(80, 48, 18, 10), 30 * 16, 120 * 16);
  p.setPen(QPen(skin_line, 1.8, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(QRectF(70, 66, 10, 14), 200 * 16, 140 * 16);
  p.setPen(QPen(QColor(170, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(QRectF(60, 72, 30, 16), 200 * 16, 140 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 120, 110, 90));
  p.drawEllipse(QRectF(49, 74, 12, 8));
  p.drawEllipse(QRectF(89, 74, 12, 8));

  // A small key badge on the jumper, like the program icon.
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(QColor(192, 192, 192));
  p.drawEllipse(QRectF(100, 128, 10, 10));
  p.drawRect(QRectF(109, 131.5, 14, 3));
  p.drawRect(QRectF(117, 134.5, 2.5, 4));
  p.drawRect(QRectF(121, 134.5, 2.5, 3));
  p.end();
  return picture;
}

bool Save(const QImage& image, const QString& path) {
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QImage icon = DrawIcon();
  // The enlargement keeps the square pixels: it is the same 16-colour icon.
  // So does the icon for screens of double density.
  const QImage big = icon.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const QImage dense = icon.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const bool ok = Save(icon, folder + "/icon32.png") && Save(dense, folder + "/icon64.png") &&
                  Save(big, folder + "/icon128.png") && Save(DrawAuthor(1), folder + "/author.png") &&
                  Save(DrawAuthor(2), folder + "/author@2x.png");
  return ok ? 0 : 1;
}
