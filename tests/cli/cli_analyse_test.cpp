// SPDX-License-Identifier: GPL-3.0-or-later
// tessaplex-cli analyse end to end: code files in, report, key file and
// JSON out, and the refusals with their exit statuses.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "cli_process.h"
#include "core/german_numbers.h"
#include "engine/alphabet.h"
#include "engine/cp1252.h"
#include "engine/random.h"
#include "engine/vigenere.h"

namespace tessaplex {
namespace {

using testing::CliRun;
using testing::RunCli;
using testing::RunCliInterrupted;

// Held-out German text (no model was trained on it) in capitals, from the
// first line start after `from`.
std::string HeldOutCapitals(std::size_t from, std::size_t letters) {
  std::ifstream in(TESSAPLEX_HELD_OUT "/de_heldout.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out;
  from = text.find('\n', from) + 1;
  for (std::size_t i = from; i < text.size() && letters > 0; ++i) {
    char c = text[i];
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || b == 0xE4 || b == 0xF6 || b == 0xFC) c = static_cast<char>(b - 32);
    out.push_back(c);
    if (c >= 'A' && c <= 'Z') --letters;
  }
  return out;
}

class CliAnalyseTest : public ::testing::Test {
 protected:
  void SetUp() override { plain_ = HeldOutCapitals(2000, 250) + "\r\n"; }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  void Write(const QString& name, const std::string& bytes) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
  }

  QByteArray Read(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  CliRun Run(const QStringList& arguments, const QByteArray& input = {}) const {
    return RunCli(arguments, dir_.path(), input);
  }

  std::string plain_;
  QTemporaryDir dir_;
};

TEST_F(CliAnalyseTest, ReportAndKeyFileForACodeFileOfEncrypt) {
  Write("plain.txt", plain_);
  ASSERT_EQ(Run({"encrypt", "-k", "TAFEL", "-o", "brief.cod", "plain.txt"}).exit_code, 0);
  const CliRun run = Run({"analyse", "-o", "key.swd", "brief.cod"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(Read("key.swd"), "TAFEL\r\n");
  for (const char* part : {"Friedman-Test", "Kasiski-Test", "Spalten bei Schlüssellänge 5", "1. TAFEL",
                           "Klartext mit dem besten Schlüssel"}) {
    EXPECT_TRUE(run.out.contains(part)) << part;
  }
  EXPECT_TRUE(run.out.contains(QByteArray::fromStdString(cp1252::ToUtf8(plain_.substr(0, 40)))))
      << "the plain text's first line, in UTF-8";

  // A length of the learner's choice: its columns, and the key it holds.
  const CliRun chosen = Run({"analyse", "--key-length", "10", "brief.cod"});
  EXPECT_EQ(chosen.exit_code, 0);
  EXPECT_TRUE(chosen.out.contains("Spalten bei Schlüssellänge 10"));
  EXPECT_TRUE(chosen.out.contains("1. TAFEL"));
}

// The report is for people and writes numbers the German way; the JSON is
// for programs and keeps decimal points.
TEST_F(CliAnalyseTest, ReportWritesNumbersTheGermanWay) {
  Write("plain.txt", plain_);
  ASSERT_EQ(Run({"encrypt", "-k", "TAFEL", "-o", "brief.cod", "plain.txt"}).exit_code, 0);
  const CliRun run = Run({"analyse", "brief.cod"});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  // The plain text at the end is the user's own and is quoted as it is.
  const QString report = QString::fromUtf8(run.out).section(QStringLiteral("Klartext mit dem besten Schlüssel"), 0, 0);
  ASSERT_TRUE(report.contains(QStringLiteral("Beste Schlüssel"))) << run.out.toStdString();
  struct Form {
    const char* why;
    const char* pattern;
    bool wanted;
  };
  const Form forms[] = {
      {"a decimal point between digits, as in 0.0742", R"(\d\.\d)", false},
      {"a hyphen for the minus of a number, as in -1.385", R"((^|[\s(])-\d)", false},
      {"three points for the ellipsis", R"(\.\.\.)", false},
      {"straight quotes instead of „…“", R"(")", false},
      {"an ordinary blank before %, where a line may break", R"(\d %)", false},
      {"the decimal comma of the indices and scores", R"(\d,\d)", true},
      {"the real minus of a score", "Bewertung \u2212\\d", true},
      {"a no-break space before %", "\\d\u00A0%", true},
  };
  for (const Form& form : forms) {
    EXPECT_EQ(report.contains(QRegularExpression(QString::fromUtf8(form.pattern))), form.wanted) << form.why;
  }

  const CliRun json = Run({"analyse", "--json", "brief.cod"});
  ASSERT_EQ(json.exit_code, 0);
  const QJsonObject result = QJsonDocument::fromJson(json.out).object();
  EXPECT_LT(result["keys"].toArray()[0].toObject()["score"].toDouble(), 0) << "a JSON number, read back";
  EXPECT_TRUE(json.out.contains("\"language_index\":0.")) << "a decimal point in the JSON";
}

TEST_F(CliAnalyseTest, StandardRandomReadsTheStartNumberFromTheCodeFilesLastLine) {
  Write("plain.txt", plain_);
  ASSERT_EQ(Run({"encrypt", "-a", "standard-random", "-s", "$1F40", "-k", "KREIDE", "-o", "brief.cod", "plain.txt"})
                .exit_code,
            0);
  const CliRun run = Run({"analyse", "-a", "standard-random", "--json", "brief.cod"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  // One JSON object on one line.
  EXPECT_TRUE(run.out.endsWith("}\n"));
  EXPECT_EQ(run.out.count('\n'), 1);
  QJsonParseError error;
  const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  EXPECT_EQ(json["input"].toString(), "brief.cod");
  EXPECT_EQ(json["alphabet"].toString(), "standard-random");
  const QJsonObject best = json["keys"][0].toObject();
  EXPECT_EQ(best["key"].toString(), "KREIDE");
  EXPECT_EQ(best["length"].toInteger(), 6);
  EXPECT_GT(best["confidence"].toDouble(), 0.5);
  // The start number line is no part of the cipher text: the plain text
  // ends where the cipher text does.
  const QString plain = json["plain_text"].toString();
  EXPECT_TRUE(plain.endsWith("\r\n")) << plain.right(40).toStdString();
  EXPECT_FALSE(plain.contains("$1F40"));
}

TEST_F(CliAnalyseTest, ALongTextIsAnalysedFromItsStartAndTheReportSaysSo) {
  std::string plain;
  while (plain.size() < 40000) plain += plain_;
  Write("plain.txt", plain);
  ASSERT_EQ(Run({"encrypt", "-k", "TAFEL", "-o", "long.cod", "plain.txt"}).exit_code, 0);
  // Counts of five or more digits are grouped by a narrow no-break space.
  const std::string total = german::Integer(plain.size()).toStdString();

  const CliRun run = Run({"analyse", "-o", "key.swd", "long.cod"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(
      QByteArray::fromStdString("Analysiert wurden die ersten 16\u202F000 von " + total + " Zeichen des Textes.")))
      << run.out.left(300).toStdString();
  EXPECT_EQ(Read("key.swd"), "TAFEL\r\n");

  const QJsonObject json = QJsonDocument::fromJson(Run({"analyse", "--json", "long.cod"}).out).object();
  EXPECT_EQ(json["analysed_characters"].toInteger(), 16000);
  EXPECT_EQ(json["total_characters"].toInteger(), static_cast<qint64>(plain.size()));
  EXPECT_TRUE(json["key_found"].toBool());
}

TEST_F(CliAnalyseTest, UnknownStartNumberIsFoundInItsRange) {
  Generator generator;
  const AlphabetPair pair = RandomPair(generator, kStandardSet, 777);
  std::string cipher;
  Transformer(pair, "BLEISTIFT", Direction::kEncrypt).Append(plain_, cipher);
  Write("brief.cod", cipher);
  const CliRun run = Run({"analyse", "-a", "standard-random", "--unknown-start=700:800", "-o", "key.swd", "brief.cod"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("Startzahl 777")) << run.out.toStdString();
  EXPECT_EQ(Read("key.swd"), "BLEISTIFT\r\n");
  EXPECT_FALSE(run.err.contains('\r')) << "into a pipe, progress comes as whole lines";
}

#ifndef _WIN32  // signals
TEST_F(CliAnalyseTest, CtrlCEndsTheSearchAndLeavesTheKeyFileAsItWas) {
  Write("plain.txt", plain_);
  ASSERT_EQ(
      Run({"encrypt", "-a", "standard-random", "-s", "4711", "-k", "TAFEL", "-o", "sr.cod", "plain.txt"}).exit_code, 0);
  Write("key.swd", "OLDKEY\r\n");
  // All 2^32 start numbers take minutes; the first progress line comes
  // once the search has run a second, with Ctrl+C already caught. The wait
  // after Ctrl+C is generous for a loaded machine: it tells "ends" from
  // "hangs", the stop time itself is measured in the benchmarks.
  const CliRun run =
      RunCliInterrupted({"analyse", "-a", "standard-random", "--unknown-start", "-o", "key.swd", "sr.cod"}, dir_.path(),
                        "%  noch ", 10000);
  EXPECT_EQ(run.exit_code, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("tessaplex-cli: Abgebrochen")) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains('\r')) << "into a pipe, progress comes as whole lines";
  EXPECT_EQ(Read("key.swd"), "OLDKEY\r\n") << "an interrupted search must not replace the key file";
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no temporary file is left";
}
#endif

TEST_F(CliAnalyseTest, AKeyFileThatCannotBeWrittenIsFoundBeforeTheSearch) {
  Write("plain.txt", HeldOutCapitals(0, 600) + "\r\n");
  ASSERT_EQ(
      Run({"encrypt", "-a", "standard-random", "-s", "4711", "-k", "TAFEL", "-o", "sr.cod", "plain.txt"}).exit_code, 0);
  // A search of every start number takes hours: refused at once instead.
  const CliRun missing = Run({"analyse", "-a", "standard-random", "--unknown-start", "-o", "fehlt/key.swd", "sr.cod"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "tessaplex-cli: Datei " + QDir::toNativeSeparators("fehlt/key.swd").toUtf8() +
                             " kann nicht erstellt werden.\n");
  EXPECT_EQ(missing.out, "");
}

#ifndef _WIN32
TEST_F(CliAnalyseTest, AKeyFileThatFailsAtTheEndLeavesTheReport) {
  Write("plain.txt", HeldOutCapitals(0, 600) + "\r\n");
  ASSERT_EQ(Run({"encrypt", "-k", "TAFEL", "-o", "brief.cod", "plain.txt"}).exit_code, 0);
  Write("key.swd", "OLDKEY\r\n");
  const CliRun run =
      testing::RunShell(R"("$CLI" analyse -o key.swd brief.cod)", dir_.path(),
                        {"LD_PRELOAD=" TESSAPLEX_FAULT_LIBRARY,
                         "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0",
                         "TESSAPLEX_FAULT=rename", "TESSAPLEX_FAULT_DIR=" + dir_.path(), "TESSAPLEX_FAULT_ERRNO=EIO"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "tessaplex-cli: Stream-Schreibfehler.\n");
  EXPECT_TRUE(run.out.contains("TAFEL")) << "the report is printed all the same";
  EXPECT_EQ(Read("key.swd"), "OLDKEY\r\n");
}

TEST_F(CliAnalyseTest, CtrlCWhileReadingSaysTheKeyFileStays) {
  // The text comes through a pipe whose writer pauses: Ctrl+C comes while
  // it is still read.
  Write("key.swd", "OLDKEY\r\n");
  const CliRun run = testing::RunShell(R"(mkfifo rohr
      { printf 'ABCDEFGHIJKLMNOP\r\n'; sleep 2; } > rohr &
      "$CLI" analyse -o key.swd rohr &
      cli=$!
      sleep 0.5; kill -INT $cli; wait $cli; echo $?; rm rohr)",
                                       dir_.path());
  EXPECT_EQ(run.out, "1\n");
  EXPECT_EQ(run.err,
            "tessaplex-cli: Abgebrochen, bevor ein Schlüssel gefunden war. Die Datei key.swd bleibt, wie sie war.\n");
  EXPECT_EQ(Read("key.swd"), "OLDKEY\r\n");
}

TEST_F(CliAnalyseTest, ControlCharactersOfTheTextAreShownEscaped) {
  Write("plain.txt", "\x1B[2J\x07" + HeldOutCapitals(0, 600) + "\r\n");
  ASSERT_EQ(Run({"encrypt", "-k", "TAFEL", "-o", "brief.cod", "plain.txt"}).exit_code, 0);
  const CliRun run = Run({"analyse", "brief.cod"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_FALSE(run.out.contains('\x1B')) << "no escape sequence reaches the terminal";
  EXPECT_FALSE(run.out.contains('\x07'));
  EXPECT_TRUE(run.out.contains("\\x1B[2J\\x07")) << run.out.toStdString();
}
#endif

TEST_F(CliAnalyseTest, AnUnsureKeyIsShownWithItsRivalsButNotWritten) {
  // 24 letters under a random key of 14: below what such a key needs, so
  // several keys fit about as well. The learner sees the candidates and
  // why none is sure; the key file stays as it was.
  Write("short.txt", HeldOutCapitals(6000, 24) + "\r\n");
  ASSERT_EQ(Run({"encrypt", "-k", "QXVDKRMBZTWLHP", "-o", "short.cod", "short.txt"}).exit_code, 0);
  Write("key.swd", "OLDKEY\r\n");
  const CliRun run = Run({"analyse", "-o", "key.swd", "short.cod"});
  EXPECT_EQ(run.exit_code, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("Nicht sicher")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("braucht in der Theorie etwa")) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("Beste Schlüssel")) << "the competing keys are listed: " << run.out.toStdString();
  EXPECT_EQ(Read("key.swd"), "OLDKEY\r\n");
}

// The JSON's contract: every field, with its type, for each kind of
// result a script meets; the verdict, the doubt and the reason say what
// the report and the window say.
TEST_F(CliAnalyseTest, TheJsonHasEveryFieldWithItsTypeForEachKindOfResult) {
  const std::map<QString, QJsonValue::Type> fields = {
      {"input", QJsonValue::String},
      {"alphabet", QJsonValue::String},
      {"language", QJsonValue::String},
      {"enciphered", QJsonValue::Double},
      {"total_enciphered", QJsonValue::Double},
      {"analysed_characters", QJsonValue::Double},
      {"total_characters", QJsonValue::Double},
      {"key_found", QJsonValue::Bool},
      {"verdict", QJsonValue::String},
      {"doubt", QJsonValue::String},
      {"reason", QJsonValue::String},
      {"unicity", QJsonValue::Null},  // an object where the reason has the unicity sentence
      {"stopped", QJsonValue::Bool},
      {"plain_alphabet", QJsonValue::String},
      {"code_alphabet", QJsonValue::String},
      {"friedman", QJsonValue::Object},
      {"kasiski", QJsonValue::Object},
      {"chosen_length", QJsonValue::Double},
      {"columns", QJsonValue::Array},
      {"keys", QJsonValue::Array},
      {"same_pair_start_numbers", QJsonValue::Array},
      {"plain_text", QJsonValue::String},
  };
  // Every field and no other, each of its type.
  const auto CheckFields = [&fields](const QJsonObject& json, const char* why, bool unicity) {
    EXPECT_EQ(json.size(), static_cast<qsizetype>(fields.size())) << why << ": no field more or less";
    for (const auto& [name, type] : fields) {
      ASSERT_TRUE(json.contains(name)) << why << ": " << name.toStdString();
      const QJsonValue::Type expected = name == "unicity" && unicity ? QJsonValue::Object : type;
      EXPECT_EQ(json[name].type(), expected) << why << ": " << name.toStdString();
    }
  };
  Generator generator;
  const AlphabetPair pair777 = RandomPair(generator, kStandardSet, 777);
  std::string start_cipher;
  Transformer(pair777, "BLEISTIFT", Direction::kEncrypt).Append(plain_, start_cipher);
  Write("start.cod", start_cipher);
  Generator after42;
  const AlphabetPair pair42 = RandomPair(after42, kStandardSet, 42);
  const std::string generated_plain = HeldOutCapitals(0, 600);
  std::string generated_cipher;
  Transformer(pair42, RandomKey(after42, pair42.plain, 600), Direction::kEncrypt)
      .Append(generated_plain, generated_cipher);
  Write("generated.cod", generated_cipher + "\r\n42\r\n");
  Write("plain.txt", plain_);
  ASSERT_EQ(Run({"encrypt", "-k", "BLEISTIFT", "-o", "found.cod", "plain.txt"}).exit_code, 0);
  Write("short.txt", HeldOutCapitals(6000, 24) + "\r\n");
  ASSERT_EQ(Run({"encrypt", "-k", "QXVDKRMBZTWLHP", "-o", "short.cod", "short.txt"}).exit_code, 0);

  struct Case {
    const char* reason;
    QStringList arguments;
    int exit_code;
    const char* verdict;
    const char* doubt;
    bool reason_empty, unicity, start_number, generator_state;
  };
  for (const Case& c : {
           Case{"a key found", {"found.cod"}, 0, "key_found", "none", true, false, false, false},
           Case{"an unsure key: the reason and the unicity numbers the report shows",
                {"short.cod"},
                1,
                "unsure",
                "too_short",
                false,
                true,
                false,
                false},
           Case{"a key found with its start number",
                {"-a", "standard-random", "--unknown-start=700:800", "start.cod"},
                0,
                "key_found",
                "none",
                true,
                false,
                true,
                false},
           Case{"a generated key with its generator state",
                {"-a", "standard-random", "--generated-key", "generated.cod"},
                0,
                "key_found",
                "none",
                true,
                false,
                true,
                true},
       }) {
    const CliRun run = Run(QStringList{"analyse", "--json"} + c.arguments);
    ASSERT_EQ(run.exit_code, c.exit_code) << c.reason << ": " << run.err.toStdString();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << c.reason;
    CheckFields(json, c.reason, c.unicity);
    EXPECT_EQ(json["verdict"].toString(), c.verdict) << c.reason;
    EXPECT_EQ(json["doubt"].toString(), c.doubt) << c.reason;
    EXPECT_EQ(json["key_found"].toBool(), QString(c.verdict) == "key_found") << c.reason;
    EXPECT_EQ(json["reason"].toString().isEmpty(), c.reason_empty) << c.reason;
    EXPECT_FALSE(json["stopped"].toBool()) << c.reason;
    if (c.unicity) {
      const QJsonObject unicity = json["unicity"].toObject();
      EXPECT_TRUE(json["reason"].toString().startsWith("Nicht sicher")) << c.reason;
      EXPECT_EQ(unicity["present"].toInteger(), json["enciphered"].toInteger()) << c.reason;
      EXPECT_GT(unicity["needed"].toInteger(), 0) << c.reason;
      EXPECT_EQ(unicity["key_characters"].toInteger(), json["keys"][0].toObject()["key"].toString().size()) << c.reason;
      EXPECT_TRUE(unicity["word_key"].isBool()) << c.reason;
    }
    ASSERT_FALSE(json["keys"].toArray().isEmpty()) << c.reason;
    for (const QJsonValue& entry : json["keys"].toArray()) {
      const QJsonObject key = entry.toObject();
      EXPECT_TRUE(key["key"].isString() && key["length"].isDouble() && key["score"].isDouble() &&
                  key["confidence"].isDouble())
          << c.reason;
      EXPECT_EQ(key.contains("start_number"), c.start_number) << c.reason;
      EXPECT_EQ(key.contains("generator_state"), c.generator_state) << c.reason;
      EXPECT_TRUE(!c.start_number || key["start_number"].isDouble()) << c.reason;
      EXPECT_TRUE(!c.generator_state || key["generator_state"].isDouble()) << c.reason;
    }
  }
  const QJsonObject start =
      QJsonDocument::fromJson(
          Run({"analyse", "--json", "-a", "standard-random", "--unknown-start=700:800", "start.cod"}).out)
          .object();
  EXPECT_EQ(start["keys"][0].toObject()["start_number"].toInteger(), 777) << "the start number the search found";

#ifndef _WIN32  // signals
  // A stopped search: Ctrl+C on the search of all 2^32 start numbers (minutes
  // long) once its first progress line shows. The JSON still comes, whole,
  // with "stopped" and no key counted as found, and the exit status says so.
  const CliRun stopped = RunCliInterrupted(
      {"analyse", "--json", "-a", "standard-random", "--unknown-start", "start.cod"}, dir_.path(), "%  noch ", 10000);
  EXPECT_EQ(stopped.exit_code, 1) << stopped.err.toStdString();
  QJsonParseError error;
  const QJsonObject json = QJsonDocument::fromJson(stopped.out, &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << "a stopped search: " << stopped.out.toStdString();
  CheckFields(json, "a stopped search", false);
  EXPECT_TRUE(json["stopped"].toBool());
  EXPECT_EQ(json["verdict"].toString(), "no_key");
  EXPECT_FALSE(json["key_found"].toBool());
  // Before any key the reason says so; with keys they are the best so far.
  const bool keys = !json["keys"].toArray().isEmpty();
  EXPECT_EQ(json["reason"].toString(),
            keys ? "Abgebrochen: Gezeigt ist das Beste bis dahin" : "Abgebrochen, bevor ein Schlüssel gefunden war");
  EXPECT_TRUE(stopped.err.contains(json["reason"].toString().toUtf8())) << stopped.err.toStdString();
  for (const QJsonValue& entry : json["keys"].toArray()) EXPECT_TRUE(entry.toObject()["start_number"].isDouble());
#endif
}

TEST_F(CliAnalyseTest, ALongTextIsReadFromItsStartAndItsGeneratedKeyCoversItAll) {
  // generieren right after the pair of start number 42, on a text longer
  // than the part the analysis reads: the key file holds the key for all
  // of it, drawn on from the state found in the start.
  Generator generator;
  const AlphabetPair pair = RandomPair(generator, kStandardSet, 42);
  const std::string plain = HeldOutCapitals(0, 20000);
  const std::string key = RandomKey(generator, pair.plain, 20000);
  std::string cipher;
  Transformer(pair, key, Direction::kEncrypt).Append(plain, cipher);
  Write("brief.cod", cipher + "\r\n42\r\n");
  const CliRun run = Run({"analyse", "-a", "standard-random", "--generated-key", "-o", "key.swd", "brief.cod"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("Analysiert wurden die ersten 16\u202F000 von")) << run.out.left(400).toStdString();
  EXPECT_EQ(Read("key.swd").toStdString(), key + "\r\n");

  // A run that finds no key leaves the key file as it was.
  Write("plain.txt", plain_);
  ASSERT_EQ(
      Run({"encrypt", "-a", "standard-random", "-s", "5", "-k", "TAFEL", "-o", "typed.cod", "plain.txt"}).exit_code, 0);
  Write("key.swd", "OLDKEY\r\n");
  const CliRun none = Run({"analyse", "-a", "standard-random", "--generated-key", "-o", "key.swd", "typed.cod"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_TRUE(none.err.contains("Kein generierter Schlüssel gefunden")) << none.err.toStdString();
  EXPECT_EQ(Read("key.swd"), "OLDKEY\r\n");
}

TEST_F(CliAnalyseTest, AFileOfManyBlocksIsReadInPiecesAndCountedWhole) {
  // Longer than the analysed part, the end kept beside it and a read
  // block: the start number comes from the last line, the counts from
  // every piece, and the last line is no part of the cipher text.
  std::string plain;
  while (plain.size() < 300000) plain += plain_;
  Write("plain.txt", plain);
  ASSERT_EQ(
      Run({"encrypt", "-a", "standard-random", "-s", "4711", "-k", "KREIDE", "-o", "long.cod", "plain.txt"}).exit_code,
      0);
  ASSERT_TRUE(Read("long.cod").endsWith("\r\n4711\r\n"));
  const CliRun run = Run({"analyse", "-a", "standard-random", "--json", "long.cod"});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(run.out).object();
  EXPECT_EQ(json["keys"][0].toObject()["key"].toString(), "KREIDE");
  EXPECT_EQ(json["total_characters"].toInteger(), static_cast<qint64>(plain.size()));
  EXPECT_EQ(json["total_enciphered"].toInteger(),
            std::count_if(plain.begin(), plain.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));

  // A code file whose last line is no start number, however long the text.
  Write("nostart.cod", plain + "KEINE ZAHL\r\n");
  const CliRun refused = Run({"analyse", "-a", "standard-random", "nostart.cod"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_TRUE(refused.err.contains("Die letzte Zeile der Code-Datei ist keine Startzahl."))
      << refused.err.toStdString();
}

TEST_F(CliAnalyseTest, Utf8TextIsReadInPiecesWithoutSplittingACharacter) {
  // A two-byte character across the boundary of the first read block, and
  // a character Windows-1252 lacks far behind it: the first decodes whole,
  // the second is named with its line counted over every piece.
  std::ifstream in(TESSAPLEX_HELD_OUT "/de_heldout.txt", std::ios::binary);
  std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  plain.resize(17000);  // more than the analysed part: the rest is counted only
  const std::string key = *cp1252::FromUtf8("Äpfel und Birnen");
  std::string cipher;
  Transformer(ExtendedPair(), key, Direction::kEncrypt).Append(plain, cipher);
  std::string utf8 = cp1252::ToUtf8(cipher);
  const std::size_t block = std::size_t{1} << 18;
  utf8 += std::string(block - 1 - utf8.size() % block, 'X') + "\xC3\xA4\r\n";
  for (int line = 0; line < 100; ++line) utf8 += "\xC3\xB6 und \xC3\x9F\r\n";
  Write("brief.cod", utf8);
  const CliRun run = Run({"analyse", "-a", "extended", "--utf8", "--json", "brief.cod"});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(run.out).object();
  EXPECT_EQ(json["keys"][0].toObject()["key"].toString().toStdString(), cp1252::ToUtf8(key));
  EXPECT_EQ(json["total_characters"].toInteger(), static_cast<qint64>(cp1252::FromUtf8(utf8)->size()));

  const std::size_t lines = static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '\n'));
  Write("bad.cod", utf8 + "\xE2\x82\xAC ok, \xE2\x86\x92 nicht\r\n");
  const CliRun bad = Run({"analyse", "-a", "extended", "--utf8", "bad.cod"});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_TRUE(bad.err.contains(
      QByteArray::fromStdString("bad.cod, Zeile " + german::Integer(lines + 1).toStdString() + ": das Zeichen")))
      << bad.err.toStdString();
}

// Whatever the library judges, the steps are the lesson and a script needs
// its JSON: the report and the JSON come with every verdict, the refusal
// on standard error, and the key file only with a key found.
TEST_F(CliAnalyseTest, EveryVerdictWritesTheReportAndTheJson) {
  std::string random_capitals;
  Generator generator(7);
  for (int i = 0; i < 300; ++i) random_capitals.push_back(static_cast<char>('A' + generator.Draw(26)));
  Write("random.cod", random_capitals + "\r\n");
  Write("plain.txt", plain_);
  ASSERT_EQ(
      Run({"encrypt", "-a", "standard-random", "-s", "5", "-k", "TAFEL", "-o", "typed.cod", "plain.txt"}).exit_code, 0);
  struct Case {
    const char* why;
    QStringList arguments;
    const char* reason;  // part of standard error and of the JSON's reason
    const char* verdict;
  };
  const Case cases[] = {
      {"a text that reads like no language", {"random.cod"}, "Kein Schlüssel gefunden", "no_key"},
      {"a typed key is no generated one",
       {"-a", "standard-random", "--generated-key", "typed.cod"},
       "Kein generierter Schlüssel gefunden",
       "no_key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Write("key.swd", "OLD\r\n");
    const CliRun run = Run(QStringList{"analyse", "-o", "key.swd"} + c.arguments);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
    for (const char* part : {"Friedman-Test", "Kasiski-Test"}) EXPECT_TRUE(run.out.contains(part)) << part;
    EXPECT_EQ(Read("key.swd"), "OLD\r\n");
    const CliRun json = Run(QStringList{"analyse", "--json"} + c.arguments);
    EXPECT_EQ(json.exit_code, 1);
    const QJsonObject result = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(result["verdict"].toString(), QString::fromUtf8(c.verdict)) << json.out.toStdString();
    EXPECT_TRUE(result["reason"].toString().contains(QString::fromUtf8(c.reason)));
    EXPECT_FALSE(result["key_found"].toBool());
    EXPECT_FALSE(result["friedman"].toObject()["lengths"].toArray().isEmpty());
  }
}

struct Refusal {
  const char* why;
  QStringList arguments;
  int exit_code;
  const char* message;  // part of standard error
};

TEST_F(CliAnalyseTest, RefusalsSayWhyInGermanWithTheirExitStatus) {
  Write("short.cod", "QWERTZ\r\n");
  Write("digits.cod", "1234 5678 !?\r\n");
  Write("nostart.cod", plain_ + "KEINE ZAHL\r\n");
  Write("brief.cod", plain_);
  const Refusal refusals[] = {
      {"too few alphabet characters", {"analyse", "short.cod"}, 1, "Zu wenige verschlüsselte Zeichen"},
      {"no alphabet characters", {"analyse", "digits.cod"}, 1, "Der Text enthält kein verschlüsseltes Zeichen."},
      {"last line is no start number",
       {"analyse", "-a", "standard-random", "nostart.cod"},
       1,
       "Die letzte Zeile der Code-Datei ist keine Startzahl."},
      {"range that is no range",
       {"analyse", "-a", "standard-random", "--unknown-start=5", "brief.cod"},
       1,
       "hat nicht die Form VON:BIS"},
      {"longest key length out of range", {"analyse", "--max-length", "0", "brief.cod"}, 1, "zwischen 1 und 1000"},
      {"key length out of range", {"analyse", "--key-length", "1001", "brief.cod"}, 1, "zwischen 1 und 1000"},
      {"unknown language", {"analyse", "--language", "fr", "brief.cod"}, 2, "Unbekannte Sprache „fr“"},
      {"start search in a normal alphabet", {"analyse", "--unknown-start", "brief.cod"}, 2, "--unknown-start gilt nur"},
      {"start number and its search",
       {"analyse", "-a", "standard-random", "-s", "1", "--unknown-start", "brief.cod"},
       2,
       "nicht beides"},
      {"all states without a generated key", {"analyse", "--all-states", "brief.cod"}, 2, "--all-states gilt nur"},
      {"extended-random without a start number",
       {"analyse", "-a", "extended-random", "brief.cod"},
       2,
       "Bei extended-random"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.why);
    // A refused or unsure run leaves the key file as it was.
    Write("key.swd", "OLD\r\n");
    const CliRun run = Run(refusal.arguments.mid(0, 1) + QStringList{"-o", "key.swd"} + refusal.arguments.mid(1));
    EXPECT_EQ(run.exit_code, refusal.exit_code);
    EXPECT_TRUE(run.err.contains(refusal.message)) << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Read("key.swd"), "OLD\r\n");
  }
}

}  // namespace
}  // namespace tessaplex
