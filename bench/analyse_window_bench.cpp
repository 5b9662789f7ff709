// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window on texts of growing length: how long until the key
// shows, and the longest time the window's thread went without handling
// its events meanwhile (a stall the user would feel); then the same stall
// while a long search runs, and what one key letter step costs. The text
// is the German held-out chapter in capitals, enciphered with a 13-letter
// key. Prints Markdown tables:
//   analyse_window_bench
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/vigenere.h"
#include "toolkit/fonts.h"
#include "windows/Analyse.h"
#include "windows/key_strip.h"

using namespace tessaplex;

namespace {

constexpr std::string_view kKey = "ZUKUNFTSMUSIK";

std::string CipherText(std::size_t bytes) {
  QFile file(QStringLiteral(TESSAPLEX_BENCH_DATA "/de_heldout.txt"));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
    std::exit(1);
  }
  std::string plain;
  const QByteArray all = file.readAll();
  while (plain.size() < bytes) plain.append(all.constData(), static_cast<std::size_t>(all.size()));
  plain.resize(bytes);
  for (char& c : plain) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '\n') c = ' ';  // the file's LF breaks would not be the field's CR LF
  }
  std::string cipher;
  Transformer(StandardPair(), kKey, Direction::kEncrypt).Append(plain, cipher);
  return cipher;
}

// Measures the longest gap between the window thread's turns at its event
// loop while `running` is true, in milliseconds.
struct StallWatch {
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longest = 0;
  QTimer timer;
  StallWatch() {
    clock.start();
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      const qint64 now = clock.elapsed();
      longest = std::max(longest, now - last);
      last = now;
    });
    timer.start();
  }
};

QString KeyShown(TAnalyse& window) { return window.findChild<QLabel*>(QStringLiteral("SchluesselAnzeige"))->text(); }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallFontSubstitutes();

  std::printf("| Text (bytes) | until the key shows (ms) | longest stall of the window (ms) | key found |\n");
  std::printf("|---:|---:|---:|:---:|\n");
  for (std::size_t bytes : {1000u, 4000u, 16000u, 1000000u}) {
    AnalyseInput input;
    input.text = CipherText(bytes);
    input.pair = StandardPair();
    QElapsedTimer clock;
    clock.start();
    StallWatch watch;
    TAnalyse window(std::move(input));
    window.show();
    while (window.busy()) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 until_key = clock.elapsed();
    std::printf("| %zu | %lld | %lld | %s |\n", bytes, static_cast<long long>(until_key),
                static_cast<long long>(watch.longest), KeyShown(window) == QString::fromLatin1(kKey) ? "yes" : "no");
  }

  AnalyseInput input;
  input.text = CipherText(4000);
  input.pair = StandardPair();
  TAnalyse window(std::move(input));
  window.show();
  while (window.busy()) QApplication::processEvents(QEventLoop::AllEvents, 5);

  // One key letter up, as the arrow key does: charts and preview follow.
  auto* strip = window.findChild<KeyStrip*>(QStringLiteral("SchluesselLeiste"));
  constexpr int kSteps = 200;
  QElapsedTimer steps;
  steps.start();
  for (int i = 0; i < kSteps; ++i) {
    QTest::keyClick(strip, Qt::Key_Up);
    QApplication::processEvents();
  }
  const double per_step = static_cast<double>(steps.elapsed()) / kSteps;

  // Five seconds of the search over all generator states.
  window.findChild<QComboBox*>(QStringLiteral("Zustaende"))->setCurrentIndex(2);
  StallWatch watch;
  window.findChild<QPushButton*>(QStringLiteral("GeneriertSuchen"))->click();
  QElapsedTimer search;
  search.start();
  while (search.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
  const qint64 search_stall = watch.longest;
  // Abbrechen frees the window at once; the search ends in the background.
  QElapsedTimer stopping;
  stopping.start();
  window.findChild<QPushButton*>(QStringLiteral("Abbrechen"))->click();
  const double free_ms = static_cast<double>(stopping.nsecsElapsed()) / 1e6;
  QThreadPool::globalInstance()->waitForDone();
  const qint64 stop_ms = stopping.elapsed();

  std::printf("\n| Step (4 000 bytes) | ms |\n|---|---:|\n");
  std::printf("| one key letter step, charts and preview | %.1f |\n", per_step);
  std::printf("| longest stall during 5 s of a search | %lld |\n", static_cast<long long>(search_stall));
  std::printf("| Abbrechen until the window is free again | %.2f |\n", free_ms);
  std::printf("| Abbrechen until the search has ended in the background | %lld |\n", static_cast<long long>(stop_ms));
  return 0;
}
