// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdio>
#include <numeric>
#include <optional>
#include <vector>

#include "core/german_numbers.h"
#include "engine/cp1252.h"
#include "engine/messages.h"
#include "engine/text_lines.h"

namespace tessaplex::cli {
namespace {

using analysis::AnalysisResult;

constexpr auto kFriedmanRows = static_cast<std::size_t>(analysis::kLongestKeyTried);
constexpr auto kColumnRows = static_cast<std::size_t>(analysis::kLongestKeyTried);
constexpr std::size_t kKasiskiRows = 12;
constexpr std::size_t kPlainLines = 8;
constexpr std::size_t kPlainWidth = 100;
// The report's own lines fit a terminal of 80 columns.
constexpr std::size_t kReportWidth = 79;

std::string Utf8(std::string_view cp1252) { return cp1252::ToUtf8(cp1252); }

// A printable form of one alphabet character (the blank shows as "␣").
std::string Shown(char c) { return c == ' ' ? std::string(analysis::kBlankSign) : Utf8(std::string(1, c)); }

std::string ShownKey(const std::string& key) {
  std::string out;
  for (char c : key) out += Shown(c);
  return out;
}

// The width of UTF-8 text in characters: a terminal shows "ä", "␣" and a
// narrow space as one column each.
std::size_t Width(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(std::string s, std::size_t width) {
  const std::size_t shown = Width(s);
  if (shown < width) s.append(width - shown, ' ');
  return s;
}

std::string RightAligned(const std::string& s, std::size_t width) {
  const std::size_t shown = Width(s);
  return shown < width ? std::string(width - shown, ' ') + s : s;
}

// Numbers as the German report writes them (core/german_numbers.h).
template <std::integral T>
std::string Integer(T value) {
  return german::Integer(value).toStdString();
}
std::string Decimal(double value, int places) { return german::Decimal(value, places).toStdString(); }

// "1 Abstand", "2 Abstände", with a no-break space: a line is never broken
// between a number and what it counts.
std::string Counted(std::size_t n, const char* one, const char* many) {
  return Integer(n) + "\u00A0" + (n == 1 ? one : many);
}

// "a", "a und b", "a, b und c".
std::string Listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " und " : ", ";
    out += items[i];
  }
  return out;
}

std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : separator) + item;
  return out;
}

// `text` broken at blanks into lines of at most kReportWidth characters,
// each indented by `indent` blanks and ended by a line break.
std::string Wrapped(const std::string& text, std::size_t indent) {
  std::string out;
  std::string line(indent, ' ');
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t to = text.find(' ', from);
    if (to == std::string::npos) to = text.size();
    const std::string word = text.substr(from, to - from);
    if (Width(line) > indent && Width(line) + 1 + Width(word) > kReportWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
    }
    line += (Width(line) > indent ? " " : "") + word;
    from = to + 1;
  }
  return out + line + "\n";
}

// A start number as the user types it back: digits and "-", no grouping.
std::string StartNumber(std::int32_t n) { return std::to_string(n); }

std::string Friedman(const AnalysisResult& result) {
  const auto& f = result.friedman;
  std::string out =
      "Friedman-Test: mittlerer Koinzidenzindex der Spalten je Schlüssellänge\n"
      "  Der Text wird in so viele Spalten geteilt, wie der Schlüssel lang ist. Der\n"
      "  Koinzidenzindex sagt, wie wahrscheinlich zwei zufällig gezogene Zeichen einer\n"
      "  Spalte gleich sind. Bei der richtigen Länge (und ihren Vielfachen) liegt er\n"
      "  meist nahe am Wert der Sprache, sonst näher am Wert von Zufallstext.\n";
  out += "  Sprache: " + Decimal(f.language_index, 4) + "   Zufallstext: " + Decimal(f.random_index, 4) + "\n";
  out += "  Länge  Index\n";
  const double span = std::max(1e-9, f.language_index - f.random_index);
  for (std::size_t i = 0; i < f.lengths.size() && i < kFriedmanRows; ++i) {
    const auto& l = f.lengths[i];
    const double share = std::clamp((l.mean_index - f.random_index) / span, 0.0, 1.2);
    const std::string bar(static_cast<std::size_t>(std::lround(share * 30)), '#');
    std::string line = "  " + RightAligned(Integer(l.length), 5) + "  " + Decimal(l.mean_index, 4);
    if (!bar.empty()) line += "  " + bar;
    if (l.length == result.chosen_length) line += "  \u2190 gewählt";
    out += line + "\n";
  }
  return out;
}

std::string Kasiski(const AnalysisResult& result) {
  const auto& k = result.kasiski;
  std::string out =
      "Kasiski-Test: wiederholte Folgen aus 3 oder mehr verschlüsselten Zeichen\n"
      "  Gleiche Folgen im Geheimtext entstehen oft, wenn dasselbe Wort an derselben\n"
      "  Stelle des Schlüssels steht. Ihr Abstand ist dann ein Vielfaches der\n"
      "  Schlüssellänge: Die richtige Länge teilt viele Abstände.\n";
  if (k.repeats.empty()) return out + "  keine wiederholten Folgen\n";
  const std::size_t shown = std::min(k.repeats.size(), kKasiskiRows);
  std::size_t width = 0;
  for (std::size_t i = 0; i < shown; ++i) width = std::max(width, Width(ShownKey(k.repeats[i].sequence)));
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& r = k.repeats[i];
    std::vector<std::string> distances;
    for (std::size_t d : r.distances) distances.push_back(Integer(d));
    out += "  " + Padded(ShownKey(r.sequence), width) + "  " + (distances.size() == 1 ? "Abstand " : "Abstände ") +
           Joined(distances, ", ") + "\n";
  }
  if (k.repeats.size() > shown) out += "  \u2026 und " + Integer(k.repeats.size() - shown) + " weitere\n";
  // The lengths that divide the most distances.
  std::vector<int> lengths(k.divisor_counts.size());
  std::iota(lengths.begin(), lengths.end(), 0);
  std::stable_sort(lengths.begin(), lengths.end(),
                   [&](int a, int b) { return k.divisor_counts[a] > k.divisor_counts[b]; });
  std::vector<std::string> most;
  for (std::size_t i = 0; i < lengths.size() && i < 8 && k.divisor_counts[lengths[i]] > 0; ++i) {
    most.push_back(Integer(lengths[i]) + "\u00A0(" + Counted(k.divisor_counts[lengths[i]], "Abstand", "Abstände") +
                   ")");
  }
  if (most.empty()) return out;
  return out + "  Längen, durch die die meisten Abstände teilbar sind:\n" + Wrapped(Listed(most), 4);
}

std::string Columns(const AnalysisResult& result) {
  std::string out = "Spalten bei Schlüssellänge " + Integer(result.chosen_length) +
                    "\n"
                    "  Jede Spalte ist mit einem Zeichen des Schlüssels verschlüsselt. Zu jeder\n"
                    "  Spalte: ihre häufigsten Zeichen mit ihrer Anzahl, dann die Schlüsselzeichen,\n"
                    "  mit denen sie entschlüsselt am besten zur Sprache passt, mit der Abweichung\n"
                    "  Chi-Quadrat (je kleiner, desto besser).\n"
                    "  Stelle  Zeichen  häufigste Zeichen          beste Schlüsselzeichen\n";
  const std::string& code = result.pair.code;
  for (std::size_t j = 0; j < result.columns.size() && j < kColumnRows; ++j) {
    const auto& c = result.columns[j];
    std::vector<std::size_t> order(c.counts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return c.counts[a] > c.counts[b]; });
    std::string top;
    for (std::size_t i = 0; i < order.size() && i < 5 && c.counts[order[i]] > 0; ++i) {
      top += Shown(code[order[i]]) + ":" + Integer(c.counts[order[i]]) + " ";
    }
    std::string fits;
    for (const auto& fit : c.best) fits += Shown(fit.key_char) + " (" + Decimal(fit.chi_squared, 1) + ")  ";
    while (!fits.empty() && fits.back() == ' ') fits.pop_back();
    out += "  " + RightAligned(Integer(j + 1), 6) + "  " + RightAligned(Integer(c.letters), 7) + "  " +
           Padded(top, 26) + " " + fits + "\n";
  }
  return out;
}

std::string Keys(const AnalysisResult& result) {
  std::string out =
      "Beste Schlüssel, nach ihrer Gewissheit geordnet\n"
      "  Gewissheit: mit welcher Wahrscheinlichkeit der Schlüssel stimmt; je höher,\n"
      "  desto besser. Bewertung: wie gut der Klartext zur Sprache passt, je Zeichen;\n"
      "  je höher (näher an 0), desto besser. Ein längerer Schlüssel passt leichter\n"
      "  und braucht für dieselbe Gewissheit eine bessere Bewertung, ein häufiges\n"
      "  Wort als Schlüssel eine etwas schlechtere.\n";
  for (std::size_t i = 0; i < result.keys.size(); ++i) {
    const auto& k = result.keys[i];
    std::string key = ShownKey(k.key);
    if (k.key.size() > analysis::kShownKeyLetters) {
      key = ShownKey(k.key.substr(0, analysis::kShownKeyLetters)) + " \u2026";
    }
    out += "  " + Integer(i + 1) + ". " + key + "\n     Gewissheit " + german::Percent(k.confidence, 0).toStdString() +
           ", Länge " + Integer(k.key.size()) + ", Bewertung " + Decimal(k.score, 3) + " je Zeichen";
    if (k.start_number) out += ", Startzahl " + StartNumber(*k.start_number);
    if (k.generator_state) out += ", Zustand des Zufallsgenerators " + std::to_string(*k.generator_state);
    out += "\n";
  }
  return out;
}

// "Auch die Startzahl 5 ergibt dieselben Alphabete.", indented.
std::string SamePair(const AnalysisResult& result) {
  if (result.same_pair_start_numbers.empty()) return {};
  return "  " + german::SamePairSentence(result.same_pair_start_numbers).toStdString() + "\n";
}

std::string PlainText(const AnalysisResult& result) {
  std::string out = "Klartext mit dem besten Schlüssel (Anfang)\n";
  std::size_t lines = 0;
  ForEachLine(result.plain_text, [&](std::string_view line) {
    if (lines++ >= kPlainLines) return;
    std::string shown(line.substr(0, kPlainWidth));
    out += "  " + Utf8(shown) + (line.size() > kPlainWidth ? " \u2026" : "") + "\n";
  });
  return out;
}

QString JsonText(std::string_view cp1252_text) { return QString::fromStdString(Utf8(cp1252_text)); }

template <typename T>
QJsonArray JsonNumbers(const std::vector<T>& values) {
  QJsonArray array;
  for (const T value : values) array.append(static_cast<qint64>(value));
  return array;
}

QJsonObject FriedmanJson(const analysis::FriedmanTable& friedman) {
  QJsonArray lengths;
  for (const analysis::LengthCoincidence& l : friedman.lengths) {
    lengths.append(QJsonObject{{"length", l.length}, {"mean_index", l.mean_index}});
  }
  return {{"language_index", friedman.language_index}, {"random_index", friedman.random_index}, {"lengths", lengths}};
}

QJsonObject KasiskiJson(const analysis::KasiskiTable& kasiski) {
  QJsonArray repeats;
  for (const analysis::Repeat& r : kasiski.repeats) {
    repeats.append(QJsonObject{{"sequence", JsonText(r.sequence)},
                               {"offsets", JsonNumbers(r.offsets)},
                               {"distances", JsonNumbers(r.distances)}});
  }
  return {{"repeats", repeats}, {"divisor_counts", JsonNumbers(kasiski.divisor_counts)}};
}

QJsonArray ColumnsJson(const std::vector<analysis::ColumnTable>& columns) {
  QJsonArray array;
  for (const analysis::ColumnTable& c : columns) {
    QJsonArray best;
    for (const analysis::KeyLetterFit& f : c.best) {
      best.append(QJsonObject{{"key_char", JsonText(std::string(1, f.key_char))}, {"chi_squared", f.chi_squared}});
    }
    array.append(
        QJsonObject{{"letters", static_cast<qint64>(c.letters)}, {"counts", JsonNumbers(c.counts)}, {"best", best}});
  }
  return array;
}

QJsonArray KeysJson(const std::vector<analysis::RankedKey>& keys) {
  QJsonArray array;
  for (const analysis::RankedKey& k : keys) {
    QJsonObject key{{"key", JsonText(k.key)},
                    {"length", static_cast<qint64>(k.key.size())},
                    {"score", k.score},
                    {"confidence", k.confidence}};
    if (k.start_number) key.insert("start_number", *k.start_number);
    if (k.generator_state) key.insert("generator_state", static_cast<qint64>(*k.generator_state));
    array.append(key);
  }
  return array;
}

const char* VerdictName(analysis::Verdict verdict) {
  switch (verdict) {
    case analysis::Verdict::kKeyFound:
      return "key_found";
    case analysis::Verdict::kUnsure:
      return "unsure";
    case analysis::Verdict::kNoKey:
      return "no_key";
    case analysis::Verdict::kPairUnknown:
      return "pair_unknown";
  }
  return "";
}

const char* DoubtName(analysis::Doubt doubt) {
  switch (doubt) {
    case analysis::Doubt::kNone:
      return "none";
    case analysis::Doubt::kTooShort:
      return "too_short";
    case analysis::Doubt::kNoLanguage:
      return "no_language";
  }
  return "";
}

// The numbers of the unicity sentence, or null when none is shown.
QJsonValue UnicityJson(const AnalysisResult& result) {
  const std::optional<analysis::UnicityNote> note = analysis::UnicityToShow(result);
  if (!note) return QJsonValue::Null;
  return QJsonObject{{"key_characters", static_cast<qint64>(note->key_characters)},
                     {"needed", static_cast<qint64>(note->needed)},
                     {"present", static_cast<qint64>(note->present)},
                     {"word_key", note->word_key}};
}

}  // namespace

std::string ReportText(const AnalysisResult& result, const ReportContext& context) {
  std::string out = (context.input_name == "-" ? std::string("Analyse der Standardeingabe: ")
                                               : "Analyse von " + context.input_name + ": ") +
                    Integer(result.enciphered) + " verschlüsselte Zeichen im Alphabet \u201E" +
                    std::string(analysis::ModeName(context.mode)) + "\u201C, Sprache " +
                    (context.language == analysis::Language::kGerman ? "Deutsch" : "Englisch") + "\n";
  if (result.text_cut()) {
    out += "Analysiert wurden die ersten " + Integer(result.analysed_characters) + " von " +
           Integer(result.total_characters) + " Zeichen des Textes.\n";
  }
  out += "\n";
  out += Friedman(result) + "\n" + Kasiski(result) + "\n";
  if (!result.keys.empty()) {
    out += Columns(result) + "\n" + Keys(result) + SamePair(result) + "\n" + PlainText(result);
  }
  if (result.stopped) out += "\n" + std::string(messages::kStoppedBestSoFar) + ".\n";
  return out;
}

std::string ResultJson(const AnalysisResult& result, const ReportContext& context) {
  const QJsonObject json{
      {"input", QString::fromStdString(context.input_name)},
      {"alphabet", QString::fromStdString(context.mode_name)},
      {"language", context.language == analysis::Language::kGerman ? "de" : "en"},
      {"enciphered", static_cast<qint64>(result.enciphered)},
      {"total_enciphered", static_cast<qint64>(result.total_enciphered)},
      {"analysed_characters", static_cast<qint64>(result.analysed_characters)},
      {"total_characters", static_cast<qint64>(result.total_characters)},
      {"key_found", result.verdict == analysis::Verdict::kKeyFound},
      {"verdict", VerdictName(result.verdict)},
      {"doubt", DoubtName(result.doubt)},
      {"reason", QString::fromStdString(result.reason)},
      {"unicity", UnicityJson(result)},
      {"stopped", result.stopped},
      {"plain_alphabet", JsonText(result.pair.plain)},
      {"code_alphabet", JsonText(result.pair.code)},
      {"friedman", FriedmanJson(result.friedman)},
      {"kasiski", KasiskiJson(result.kasiski)},
      {"chosen_length", result.chosen_length},
      {"columns", ColumnsJson(result.columns)},
      {"keys", KeysJson(result.keys)},
      {"same_pair_start_numbers", JsonNumbers(result.same_pair_start_numbers)},
      {"plain_text", JsonText(result.plain_text)},
  };
  return QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

}  // namespace tessaplex::cli
