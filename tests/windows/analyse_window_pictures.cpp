// SPDX-License-Identifier: GPL-3.0-or-later
// Saves pictures of the analysis window for the README, one per section,
// rendered on the offscreen platform with the program's font substitutes:
//   analyse_window_pictures <folder>
// breaks the sample cipher text and writes analyse-friedman.png,
// analyse-kasiski.png, analyse-spalten.png, analyse-ergebnis.png and
// analyse-suche.png into <folder>, and analyse-spalten-erweitert.png for
// the written sample text under the extended alphabet.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <memory>

#include "analyse_sample.h"
#include "engine/vigenere.h"
#include "toolkit/fonts.h"
#include "windows/Analyse.h"
#include "windows/key_strip.h"

using namespace tessaplex;

namespace {

// Shows a window on the sample text enciphered under `mode`, once its
// first analysis is done.
std::unique_ptr<TAnalyse> AnalysedWindow(AlphabetMode mode, std::string_view plain_text) {
  AnalyseInput input;
  input.mode = mode;
  input.pair = mode == AlphabetMode::kExtendedNormal ? ExtendedPair() : StandardPair();
  Transformer(input.pair, testing::kSampleKey, Direction::kEncrypt).Append(plain_text, input.text);
  auto window = std::make_unique<TAnalyse>(std::move(input));
  window->show();
  QElapsedTimer clock;
  clock.start();
  while (window->busy() && clock.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return window;
}

// The third key letter, one step off, to show a column that does not fit.
void ShowColumnsPage(TAnalyse& window) {
  window.findChild<QTabWidget*>(QStringLiteral("Abschnitte"))
      ->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("SeiteSpalten")));
  auto* strip = window.findChild<KeyStrip*>(QStringLiteral("SchluesselLeiste"));
  strip->setFocus();
  QTest::keyClick(strip, Qt::Key_Right);
  QTest::keyClick(strip, Qt::Key_Right);
  QTest::keyClick(strip, Qt::Key_Up);
}

bool Save(TAnalyse& window, const QString& path) {
  QApplication::processEvents();
  if (window.grab().save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  InstallFontSubstitutes();
  const QString folder = QString::fromLocal8Bit(argv[1]);

  std::unique_ptr<TAnalyse> window = AnalysedWindow(AlphabetMode::kStandardNormal, testing::kSamplePlainText);
  auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("Abschnitte"));
  bool ok = true;
  for (const char* page : {"SeiteErgebnis", "SeiteFriedman", "SeiteKasiski"}) {
    tabs->setCurrentWidget(window->findChild<QWidget*>(QString::fromLatin1(page)));
    const QString name = QString::fromLatin1(page).mid(5).toLower();
    ok = Save(*window, folder + "/analyse-" + name + ".png") && ok;
  }
  ShowColumnsPage(*window);
  ok = Save(*window, folder + "/analyse-spalten.png") && ok;

  // A search under way, with its progress and the time left.
  tabs->setCurrentWidget(window->findChild<QWidget*>(QStringLiteral("SeiteSuche")));
  window->findChild<QComboBox*>(QStringLiteral("Zustaende"))->setCurrentIndex(2);
  window->findChild<QPushButton*>(QStringLiteral("GeneriertSuchen"))->click();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  ok = Save(*window, folder + "/analyse-suche.png") && ok;
  window->done(QDialog::Rejected);  // stops the search

  std::unique_ptr<TAnalyse> extended = AnalysedWindow(AlphabetMode::kExtendedNormal, testing::kSampleWrittenText);
  ShowColumnsPage(*extended);
  ok = Save(*extended, folder + "/analyse-spalten-erweitert.png") && ok;
  return ok ? 0 : 1;
}
