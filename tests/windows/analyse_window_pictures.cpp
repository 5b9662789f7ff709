// SPDX-License-Identifier: GPL-3.0-or-later
// Saves pictures of the analysis window for the README, one per section,
// rendered on the offscreen platform with the program's font substitutes:
//   analyse_window_pictures <folder>
// breaks the sample cipher text and writes analyse-friedman.png,
// analyse-kasiski.png, analyse-spalten.png, analyse-ergebnis.png and
// analyse-suche.png into <folder>.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "analyse_sample.h"
#include "engine/vigenere.h"
#include "toolkit/fonts.h"
#include "windows/Analyse.h"
#include "windows/key_strip.h"

using namespace tessaplex;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  InstallFontSubstitutes();
  const QString folder = QString::fromLocal8Bit(argv[1]);

  AnalyseInput input;
  Transformer encrypt(StandardPair(), testing::kSampleKey, Direction::kEncrypt);
  encrypt.Append(testing::kSamplePlainText, input.text);
  input.pair = StandardPair();
  TAnalyse window(std::move(input));
  window.show();
  QElapsedTimer clock;
  clock.start();
  while (window.busy() && clock.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 50);

  auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("Abschnitte"));
  auto* strip = window.findChild<KeyStrip*>(QStringLiteral("SchluesselLeiste"));
  struct Section {
    const char* page;
    const char* file;
  };
  const Section sections[] = {{"SeiteErgebnis", "analyse-ergebnis.png"}, {"SeiteFriedman", "analyse-friedman.png"},
                              {"SeiteKasiski", "analyse-kasiski.png"},   {"SeiteSpalten", "analyse-spalten.png"},
                              {"SeiteSuche", "analyse-suche.png"}};
  bool ok = true;
  for (const Section& section : sections) {
    tabs->setCurrentWidget(window.findChild<QWidget*>(QString::fromLatin1(section.page)));
    if (QString::fromLatin1(section.page) == QStringLiteral("SeiteSpalten")) {
      // The third key letter, one step off, to show a column that does not fit.
      strip->setFocus();
      QTest::keyClick(strip, Qt::Key_Right);
      QTest::keyClick(strip, Qt::Key_Right);
      QTest::keyClick(strip, Qt::Key_Up);
    }
    if (QString::fromLatin1(section.page) == QStringLiteral("SeiteSuche")) {
      // A search under way, with its progress and the time left.
      window.findChild<QComboBox*>(QStringLiteral("Zustaende"))->setCurrentIndex(2);
      window.findChild<QPushButton*>(QStringLiteral("GeneriertSuchen"))->click();
      clock.restart();
      while (clock.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QApplication::processEvents();
    const QString path = folder + "/" + section.file;
    if (!window.grab().save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      ok = false;
    }
  }
  window.done(QDialog::Rejected);  // stops the search
  return ok ? 0 : 1;
}
