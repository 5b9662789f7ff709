// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands on large texts, each beside what the toolkit
// alone costs for the same text: putting it into a field
// (QPlainTextEdit::setPlainText) or writing its bytes (QFile). Two shapes of
// text, 1, 10, 50 and 60 MB each: lines of 100 bytes (98 characters and CR LF)
// and one single line. Every timed step ends with the window's pending
// events processed, so layout and painting that Qt defers are counted too.
//
// generieren and rekonstruieren put keys of 100 000, 1 million and 10
// million characters into the key field, beside the same key put into a
// bare field like it; generieren also the longest key the field holds
// (kMaxKeyLength characters, once: half a minute and gigabytes).
//
// The commands report "longest_pause_ms": the longest time the window's
// event loop stood still meanwhile (for generieren: from the input box's
// answer on). The CPU column counts the window's thread only: Öffnen and
// Start of more than 2 MB read and transform on another thread.
//
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise.
// "Sitzung" loads, starts and saves a 50 MB text once, for a peak memory
// measurement:  /usr/bin/time -v window_bench --benchmark_filter=Sitzung/lines
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "core/text_file.h"
#include "engine/alphabet.h"
#include "engine/defaults.h"
#include "engine/random.h"
#include "engine/vigenere.h"
#include "toolkit/field_text.h"
#include "toolkit/stepwise_fill.h"
#include "windows/Morvel2.h"

namespace tessaplex {
namespace {

enum class Shape { kLines, kSingleLine };

constexpr std::size_t kMegabyte = 1'000'000;
constexpr std::string_view kKey = "SPRACHBAUM";

// Capitals (the standard alphabet), small letters, digits, blanks and a
// few Windows-1252 letters beyond ASCII; CR LF after every 98 characters
// in the shape kLines. Fixed seed.
std::string MakeText(Shape shape, std::size_t size) {
  std::mt19937 random(20030815);
  std::uniform_int_distribution<int> kind(0, 19);
  std::uniform_int_distribution<int> letter(0, 25);
  static constexpr char kUmlauts[] = "\xC4\xD6\xDC\xE4\xF6\xFC\xDF";
  std::string text;
  text.reserve(size);
  while (text.size() < size) {
    if (shape == Shape::kLines && text.size() % 100 == 98) {
      text += "\r\n";
      continue;
    }
    const int k = kind(random);
    if (k < 9) {
      text += static_cast<char>('A' + letter(random));
    } else if (k < 14) {
      text += static_cast<char>('a' + letter(random));
    } else if (k < 16) {
      text += static_cast<char>('0' + letter(random) % 10);
    } else if (k < 19) {
      text += ' ';
    } else {
      text += kUmlauts[letter(random) % 7];
    }
  }
  return text;
}

// The Unicode text a field holds for `text`: one "\n" for each CR LF.
QString FieldUnicode(std::string_view text) {
  QString unicode = FromCp1252(text);
  unicode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return unicode;
}

// The one window of the benchmarks, shown as the user sees it.
TMorvel& Window() {
  static TMorvel* window = [] {
    auto* w = new TMorvel;
    w->show();
    QApplication::processEvents();
    return w;
  }();
  return *window;
}

QPlainTextEdit& Field(const char* name) { return *Window().findChild<QPlainTextEdit*>(QLatin1String(name)); }
QAction& Action(const char* name) { return *Window().findChild<QAction*>(QLatin1String(name)); }

void Settle() { QApplication::processEvents(); }

// Runs the command of `action` and the long work it starts: the command
// returns at once, and a fill behind the progress box goes on in the event
// loop until the window is no longer busy.
void RunCommand(QAction& action) {
  action.trigger();
  Settle();
  while (Window().busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Settle();
}

// Fills `field` with the text `make` returns as the window does: a
// StepwiseFill, waited for in the event loop. False when it did not
// complete.
bool FillAndWait(QPlainTextEdit& field, std::function<std::string()> make) {
  StepwiseFill fill(QStringLiteral("Öffnen"), &Window());
  bool ended = false;
  bool complete = false;
  QObject::connect(&fill, &StepwiseFill::finished, [&](bool c) { ended = true, complete = c; });
  QObject::connect(&fill, &StepwiseFill::failed, [&] { ended = true; });
  fill.Start(field, std::move(make));
  while (!ended) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return complete;
}

// Empties the fields, so that each step fills a field that was empty
// before, as the command and its bare counterpart alike.
void ClearFields() {
  for (const char* name : {"Eingabe", "Ausgabe"}) Field(name).setPlainText(QString());
  Settle();
}

QString TempPath(const char* name) {
  static QTemporaryDir dir;
  return QDir(dir.path()).filePath(QLatin1String(name));
}

void WriteFile(const QString& path, std::string_view bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    std::abort();
  }
}

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The longest time the event loop did not turn while an object of this
// class lived: how long the window stood still at most. Reported as the
// counter "longest_pause_ms", the most over all iterations.
class LongestPause {
 public:
  explicit LongestPause(benchmark::State& state) : state_(state) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Turn(); });
    timer_.start(0);
    since_.start();
  }
  ~LongestPause() {
    Turn();
    double& counter = state_.counters["longest_pause_ms"];
    counter = std::max(counter, static_cast<double>(longest_));
  }
  LongestPause(const LongestPause&) = delete;
  LongestPause& operator=(const LongestPause&) = delete;

 private:
  void Turn() { longest_ = std::max(longest_, since_.restart()); }

  benchmark::State& state_;
  QTimer timer_;
  QElapsedTimer since_;
  qint64 longest_ = 0;
};

// --- Datei › Öffnen: the handler's work after the dialog ---

void Oeffnen(benchmark::State& state, Shape shape, std::size_t size) {
  const QString path = TempPath("text.txt");
  WriteFile(path, MakeText(shape, size));
  QPlainTextEdit& eingabe = Field("Eingabe");
  for (auto _ : state) {
    state.PauseTiming();
    ClearFields();
    state.ResumeTiming();
    LongestPause pause(state);
    // As the handler does it: a file over kOneStepFill bytes is read on
    // another thread.
    if (size > kOneStepFill) {
      if (!FillAndWait(eingabe, [&path] { return LoadFieldText(path); })) state.SkipWithError("cancelled");
    } else {
      SetFieldText(eingabe, LoadFieldText(path));
    }
    Settle();
  }
  SetBytes(state, size);
  QFile::remove(path);
}

void OeffnenBare(benchmark::State& state, Shape shape, std::size_t size) {
  const QString unicode = FieldUnicode(MakeText(shape, size));
  QPlainTextEdit& eingabe = Field("Eingabe");
  for (auto _ : state) {
    state.PauseTiming();
    ClearFields();
    state.ResumeTiming();
    eingabe.setPlainText(unicode);
    Settle();
  }
  SetBytes(state, size);
}

// --- Start, both directions ---

void StartCommand(benchmark::State& state, Shape shape, std::size_t size, Direction direction) {
  std::string input = MakeText(shape, size);
  if (direction == Direction::kDecrypt) {
    input = StartOutput(input, kKey, StandardPair(), Direction::kEncrypt, nullptr);
  }
  Action(direction == Direction::kEncrypt ? "Verschluesseln" : "entschluesseln").trigger();
  SetFieldText(Field("SchluesselWort"), kKey);
  for (auto _ : state) {
    state.PauseTiming();
    ClearFields();
    SetFieldText(Field("Eingabe"), input);
    Settle();
    state.ResumeTiming();
    LongestPause pause(state);
    RunCommand(Action("Start"));
  }
  SetBytes(state, size);
  Action("Verschluesseln").trigger();
}

void StartBare(benchmark::State& state, Shape shape, std::size_t size, Direction direction) {
  std::string input = MakeText(shape, size);
  if (direction == Direction::kDecrypt) {
    input = StartOutput(input, kKey, StandardPair(), Direction::kEncrypt, nullptr);
  }
  const QString output = FieldUnicode(StartOutput(input, kKey, StandardPair(), direction, nullptr));
  input.clear();
  input.shrink_to_fit();
  QPlainTextEdit& ausgabe = Field("Ausgabe");
  for (auto _ : state) {
    state.PauseTiming();
    ClearFields();
    state.ResumeTiming();
    ausgabe.setPlainText(output);
    Settle();
  }
  SetBytes(state, size);
}

// --- Schlüsselwort › generieren and rekonstruieren: keys as long as texts ---
// Each puts one key line without a blank into the key field, which wraps
// it anywhere; the bare cost is the same key put into a bare field of the
// key field's kind, font, size and wrap mode.

// A key of `length` capitals, as generieren makes it. Fixed seed.
std::string MakeKey(std::size_t length) {
  Generator generator;
  generator.Seed(4711);
  return RandomKey(generator, kStandardSet, static_cast<std::int64_t>(length));
}

// Answers the next input box with `text` and OK, as soon as it is open.
class InputBoxAnswer {
 public:
  explicit InputBoxAnswer(const QString& text) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this, text] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box) return;
      box->findChild<QLineEdit*>()->setText(text);
      box->accept();
      timer_.stop();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

void ClearKey() {
  Field("SchluesselWort").setPlainText(QString());
  Settle();
}

void Generieren(benchmark::State& state, std::size_t length) {
  Action("StandardNormal").trigger();
  for (auto _ : state) {
    state.PauseTiming();
    ClearKey();
    state.ResumeTiming();
    InputBoxAnswer answer(QString::number(length));
    LongestPause pause(state);
    RunCommand(Action("generieren"));
  }
  if (FieldText(Field("SchluesselWort")).size() != length + 2) state.SkipWithError("no key of that length");
  SetBytes(state, length);
}

void Rekonstruieren(benchmark::State& state, std::size_t length) {
  // A one-time pad: capitals in lines of 98 and CR LF, encrypted with a
  // key as long as they are.
  const std::string key = MakeKey(length);
  const std::string letters = MakeKey(length + 1);
  std::string plain;
  for (std::size_t i = 0; i < length; i += 98)
    plain.append(letters, i + 1, std::min<std::size_t>(98, length - i)) += "\r\n";
  ClearFields();
  SetFieldText(Field("Eingabe"), plain);
  SetFieldText(Field("Ausgabe"), StartOutput(plain, key, StandardPair(), Direction::kEncrypt, nullptr));
  Settle();
  for (auto _ : state) {
    state.PauseTiming();
    ClearKey();
    state.ResumeTiming();
    LongestPause pause(state);
    RunCommand(Action("SWB"));
  }
  if (FieldText(Field("SchluesselWort")) != key + "\r\n") state.SkipWithError("not the key in the field");
  SetBytes(state, length);
}

// A bare field like the key field, in a window of its own, that wraps
// anywhere or (as Qt does by default) at blanks and only then anywhere.
QPlainTextEdit& BareKeyField(QTextOption::WrapMode mode) {
  static std::map<QTextOption::WrapMode, QPlainTextEdit*> fields;
  QPlainTextEdit*& field = fields[mode];
  if (!field) {
    QPlainTextEdit& key_field = Field("SchluesselWort");
    field = new QPlainTextEdit;
    field->setFont(key_field.font());
    field->setFrameShape(key_field.frameShape());
    field->setVerticalScrollBarPolicy(key_field.verticalScrollBarPolicy());
    field->setHorizontalScrollBarPolicy(key_field.horizontalScrollBarPolicy());
    field->setWordWrapMode(mode);
    field->resize(key_field.size());
    field->show();
    Settle();
  }
  return *field;
}

void KeyBare(benchmark::State& state, std::size_t length, QTextOption::WrapMode mode) {
  const QString key = FromCp1252(MakeKey(length));
  QPlainTextEdit& field = BareKeyField(mode);
  for (auto _ : state) {
    state.PauseTiming();
    field.setPlainText(QString());
    Settle();
    state.ResumeTiming();
    field.setPlainText(key);
    Settle();
  }
  SetBytes(state, length);
}

// --- Datei › Speichern: the handler's work after the dialog ---

void Speichern(benchmark::State& state, Shape shape, std::size_t size) {
  const QString path = TempPath("code.cod");
  ClearFields();
  SetFieldText(Field("Ausgabe"),
               StartOutput(MakeText(shape, size), kKey, StandardPair(), Direction::kEncrypt, nullptr));
  Settle();
  QPlainTextEdit& ausgabe = Field("Ausgabe");
  for (auto _ : state) {
    SaveFieldText(path, FieldText(ausgabe));
  }
  SetBytes(state, size);
  QFile::remove(path);
}

void SpeichernBare(benchmark::State& state, Shape shape, std::size_t size) {
  const QString path = TempPath("bare.cod");
  const std::string bytes = StartOutput(MakeText(shape, size), kKey, StandardPair(), Direction::kEncrypt, nullptr);
  for (auto _ : state) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
  }
  SetBytes(state, size);
  QFile::remove(path);
}

// The same bytes through QSaveFile, as the save layer writes them (a
// temporary file, flushed to the disk, then renamed): the share of the
// save that a safe replacement of the old file costs.
void SpeichernSaveFile(benchmark::State& state, Shape shape, std::size_t size) {
  const QString path = TempPath("safe.cod");
  const std::string bytes = StartOutput(MakeText(shape, size), kKey, StandardPair(), Direction::kEncrypt, nullptr);
  for (auto _ : state) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (!file.commit()) std::abort();
  }
  SetBytes(state, size);
  QFile::remove(path);
}

// --- a whole session: Öffnen, Start, Speichern once ---

void Sitzung(benchmark::State& state, Shape shape, std::size_t size) {
  const QString in = TempPath("sitzung.txt");
  const QString out = TempPath("sitzung.cod");
  WriteFile(in, MakeText(shape, size));
  SetFieldText(Field("SchluesselWort"), kKey);
  for (auto _ : state) {
    if (!FillAndWait(Field("Eingabe"), [text = LoadFieldText(in)]() mutable { return std::move(text); })) {
      state.SkipWithError("cancelled");
    }
    Settle();
    RunCommand(Action("Start"));
    SaveFieldText(out, FieldText(Field("Ausgabe")));
  }
  SetBytes(state, size);
  QFile::remove(in);
  QFile::remove(out);
}

void RegisterAll() {
  const struct {
    Shape shape;
    const char* name;
  } shapes[] = {{Shape::kLines, "lines"}, {Shape::kSingleLine, "single_line"}};
  using Fn = void (*)(benchmark::State&, Shape, std::size_t);
  const struct {
    const char* name;
    Fn fn;
  } steps[] = {
      {"Oeffnen", Oeffnen},
      {"Oeffnen_bare_setPlainText", OeffnenBare},
      {"Start_encrypt",
       [](benchmark::State& s, Shape sh, std::size_t n) { StartCommand(s, sh, n, Direction::kEncrypt); }},
      {"Start_encrypt_bare_setPlainText",
       [](benchmark::State& s, Shape sh, std::size_t n) { StartBare(s, sh, n, Direction::kEncrypt); }},
      {"Start_decrypt",
       [](benchmark::State& s, Shape sh, std::size_t n) { StartCommand(s, sh, n, Direction::kDecrypt); }},
      {"Start_decrypt_bare_setPlainText",
       [](benchmark::State& s, Shape sh, std::size_t n) { StartBare(s, sh, n, Direction::kDecrypt); }},
      {"Speichern", Speichern},
      {"Speichern_bare_QFile", SpeichernBare},
      {"Speichern_bare_QSaveFile", SpeichernSaveFile},
  };
  for (const auto& step : steps) {
    for (const auto& shape : shapes) {
      for (const std::size_t mb : {1, 10, 50, 60}) {
        const std::string name = std::string(step.name) + "/" + shape.name + "/" + std::to_string(mb) + "MB";
        benchmark::RegisterBenchmark(name.c_str(), step.fn, shape.shape, mb * kMegabyte)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
      }
    }
  }
  using KeyFn = void (*)(benchmark::State&, std::size_t);
  const struct {
    const char* name;
    KeyFn fn;
    std::size_t longest;
  } key_steps[] = {
      {"Generieren", Generieren, static_cast<std::size_t>(kMaxKeyLength)},
      {"Rekonstruieren", Rekonstruieren, 10 * kMegabyte},
      {"Schluessel_bare_setPlainText",
       [](benchmark::State& s, std::size_t n) { KeyBare(s, n, QTextOption::WrapAnywhere); }, 10 * kMegabyte},
      // Qt's default mode, for comparison: a million characters take half
      // a minute, ten million would take an hour.
      {"Schluessel_bare_setPlainText_wrap_at_blanks",
       [](benchmark::State& s, std::size_t n) { KeyBare(s, n, QTextOption::WrapAtWordBoundaryOrAnywhere); }, kMegabyte},
  };
  for (const auto& step : key_steps) {
    for (const auto& [length, label] : {std::pair<std::size_t, const char*>{100'000, "100000"},
                                        {kMegabyte, "1MB"},
                                        {10 * kMegabyte, "10MB"},
                                        {static_cast<std::size_t>(kMaxKeyLength), "longest"}}) {
      if (length > step.longest) continue;
      auto* b = benchmark::RegisterBenchmark((std::string(step.name) + "/" + label).c_str(), step.fn, length)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
      if (length >= 10 * kMegabyte || (length >= kMegabyte && step.longest == kMegabyte)) {
        b->Iterations(1);
      } else {
        b->MinTime(1.0);
      }
    }
  }
  for (const auto& shape : shapes) {
    benchmark::RegisterBenchmark((std::string("Sitzung/") + shape.name + "/50MB").c_str(), Sitzung, shape.shape,
                                 50 * kMegabyte)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
}

}  // namespace
}  // namespace tessaplex

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tessaplex::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
