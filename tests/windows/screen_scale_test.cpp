// SPDX-License-Identifier: GPL-3.0-or-later
// The windows at a screen scale above 1 (ctest runs this with
// QT_SCALE_FACTOR 1.5 and 2, rounding PassThrough, on a screen of 1600 x
// 1200 pixels): every window and box lies inside the screen's available
// area, every caption fits its label, every control lies inside its window
// (or inside the scrolled contents of one), and the pictures come in their
// high-density versions. Under the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <memory>

#include "analyse_sample.h"
#include "engine/alphabet.h"
#include "modal_answer.h"
#include "toolkit/fonts.h"
#include "toolkit/input_box.h"
#include "toolkit/message_box.h"
#include "windows/About.h"
#include "windows/Analyse.h"
#include "windows/HilfeRegeln.h"
#include "windows/Info.h"
#include "windows/Morvel2.h"
#include "windows/program_icon.h"

namespace tessaplex {
namespace {

qreal Scale() { return qApp->devicePixelRatio(); }

// The widget whose area holds `control`: the scrolled contents of a
// scroll area it lies in, else its window; null for the scrolled contents
// themselves, which may be larger than the window they scroll in.
QWidget* HoldingArea(QWidget* control) {
  for (QWidget* up = control; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
    QWidget* viewport = up->parentWidget();
    auto* scroll = viewport != nullptr ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    if (scroll != nullptr && scroll->widget() == up) return up == control ? nullptr : up;
  }
  return control->window();
}

// Every shown control lies inside the window (or inside the scrolled
// contents that hold it), and every one-line caption is as wide as its
// text at the scaled font, so nothing is cut off.
void ExpectNothingClipped(QWidget* window) {
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (!control->isVisible() || control->isWindow()) continue;
    QWidget* holder = HoldingArea(control);
    if (holder == nullptr) continue;
    const QRect place(control->mapTo(holder, QPoint()), control->size());
    EXPECT_TRUE(holder->rect().contains(place)) << control->objectName().toStdString() << " leaves the window";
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

TEST(ScreenScale, OnAScreenOf1600x1200) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // (At 1.5 the logical size is rounded: 1067 x 800.)
  EXPECT_NEAR(screen->geometry().width() * Scale(), 1600, 1) << "run with the offscreen configfile";
  EXPECT_NEAR(screen->geometry().height() * Scale(), 1200, 1) << "run with the offscreen configfile";
}

// Each window and box, in the frame the window system draws around it,
// lies inside the screen's available area: none reaches beyond an edge.
void ExpectOnScreen(const QWidget* window) {
  const QRect area = window->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(window->frameGeometry()))
      << window->windowTitle().toStdString() << " at " << window->frameGeometry().x() << ","
      << window->frameGeometry().y() << " " << window->frameGeometry().width() << "x"
      << window->frameGeometry().height() << " beyond " << area.width() << "x" << area.height();
}

TEST(ScreenScale, EveryWindowAndBoxFitsTheScreen) {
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
    SCOPED_TRACE(window->windowTitle().toStdString());
    ExpectOnScreen(window.get());
    if (auto* analysis = qobject_cast<TAnalyse*>(window.get())) {
      ASSERT_TRUE(testing::WaitUntil([&] { return !analysis->busy(); }, 60000));
      // Its buttons are inside the window's contents, which scroll.
      for (const char* name : {"Uebernehmen", "Schliessen"}) {
        auto* button = analysis->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        auto* scroll = analysis->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        scroll->ensureWidgetVisible(button);
        QApplication::processEvents();
        const QRect shown(button->mapTo(scroll->viewport(), QPoint()), button->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << name << " can be scrolled to";
      }
    }
  }
  // The boxes: a long message, wrapped at half the screen; the input box.
  const QString long_text = QString(40, u'W') + QStringLiteral(" ") + QString(400, u'x');
  bool checked = false;
  testing::ModalAnswer message(QStringLiteral("Information"), [&](QDialog* box) {
    ExpectOnScreen(box);
    checked = true;
    return testing::ModalAnswer::Press("OK")(box);
  });
  ShowMessageBox(nullptr, BoxKind::kInformation, long_text, kButtonOk);
  EXPECT_TRUE(checked);
  checked = false;
  testing::ModalAnswer input(QStringLiteral("Zufallsschlüssel"), [&](QDialog* box) {
    ExpectOnScreen(box);
    checked = true;
    return testing::ModalAnswer::Press("OK")(box);
  });
  QString typed = QStringLiteral("40");
  InputQuery(nullptr, QStringLiteral("Zufallsschlüssel"), QStringLiteral("Gib die Länge ein"), typed);
  EXPECT_TRUE(checked);
}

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
