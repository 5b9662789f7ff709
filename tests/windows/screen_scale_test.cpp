// SPDX-License-Identifier: GPL-3.0-or-later
// The windows at a screen scale above 1 (ctest runs this with
// QT_SCALE_FACTOR 1.5 and 2, rounding PassThrough): every caption fits its
// label, every control lies inside its window, and the pictures come in
// their high-density versions. Under the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

#include "analyse_sample.h"
#include "engine/alphabet.h"
#include "modal_answer.h"
#include "toolkit/fonts.h"
#include "windows/About.h"
#include "windows/Analyse.h"
#include "windows/HilfeRegeln.h"
#include "windows/Info.h"
#include "windows/Morvel2.h"
#include "windows/program_icon.h"

namespace tessaplex {
namespace {

qreal Scale() { return qApp->devicePixelRatio(); }

// Every shown control lies inside the window, and every one-line caption
// is as wide as its text at the scaled font, so nothing is cut off.
void ExpectNothingClipped(QWidget* window) {
  const QRect area = window->rect();
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (!control->isVisible() || control->isWindow()) continue;
    const QRect place(control->mapTo(window, QPoint()), control->size());
    EXPECT_TRUE(area.contains(place)) << control->objectName().toStdString() << " leaves the window";
    auto* label = qobject_cast<QLabel*>(control);
    if (!label || label->wordWrap() || label->text().isEmpty()) continue;
    // A label with a buddy shows its text without the access key's "&".
    QString shown = label->text();
    if (label->buddy()) shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width())
        << label->objectName().toStdString() << " cuts its text";
  }
}

TEST(ScreenScale, RunsAboveOne) { EXPECT_GT(Scale(), 1.0) << "run with QT_SCALE_FACTOR 1.5 or 2"; }

TEST(ScreenScale, NoWindowClipsAControlOrCutsACaption) {
  // The fonts the program draws with.
  InstallFontSubstitutes();
  const std::function<std::unique_ptr<QWidget>()> makers[] = {
      [] { return std::make_unique<TMorvel>(); },
      [] { return std::make_unique<TRegelnBox>(); },
      [] { return std::make_unique<TInfoBox>(); },
      [] { return std::make_unique<TAutor>(); },
      [] {
        AnalyseInput input;
        input.text = std::string(testing::kSamplePlainText);
        input.pair = StandardPair();
        return std::make_unique<TAnalyse>(std::move(input));
      },
  };
  for (const auto& make : makers) {
    std::unique_ptr<QWidget> window = make();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    if (auto* analysis = qobject_cast<TAnalyse*>(window.get())) {
      ASSERT_TRUE(testing::WaitUntil([&] { return !analysis->busy(); }, 60000));
    }
    SCOPED_TRACE(window->windowTitle().toStdString());
    ExpectNothingClipped(window.get());
  }
}

TEST(ScreenScale, PicturesAreDrawnForTheDensity) {
  TAutor autor;
  const QPixmap picture = autor.findChild<QLabel*>(QStringLiteral("BriskoBild"))->pixmap();
  // Same place and size on screen as at scale 1, from twice the pixels.
  EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(150, 156));
  EXPECT_EQ(picture.devicePixelRatio(), 2.0);
  // The icon has a picture of at least 32 device pixels per 16 at this scale.
  const QPixmap icon = ProgramIcon().pixmap(QSize(32, 32), Scale());
  EXPECT_GE(icon.width(), 32 * Scale() - 0.5);
}

}  // namespace
}  // namespace tessaplex
