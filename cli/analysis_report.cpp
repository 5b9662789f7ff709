// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analysis_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "engine/cp1252.h"
#include "engine/text_lines.h"

namespace tessaplex::cli {
namespace {

using analysis::AnalysisResult;

constexpr std::size_t kFriedmanRows = 40;
constexpr std::size_t kKasiskiRows = 12;
constexpr std::size_t kPlainLines = 8;
constexpr std::size_t kPlainWidth = 100;

std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string Utf8(std::string_view cp1252) { return cp1252::ToUtf8(cp1252); }

// A printable form of one alphabet character (the blank shows as "␣").
std::string Shown(char c) { return c == ' ' ? "\u2423" : Utf8(std::string(1, c)); }

std::string ShownKey(const std::string& key) {
  std::string out;
  for (char c : key) out += Shown(c);
  return out;
}

std::string Padded(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string Friedman(const AnalysisResult& result) {
  const auto& f = result.friedman;
  std::string out = "Friedman-Test: mittlerer Koinzidenzindex der Spalten je Schlüssellänge\n";
  out += "  Klartext der Sprache: " + Format("%.4f", f.language_index) +
         "   Zufallstext: " + Format("%.4f", f.random_index) + "\n";
  out += "  Länge  Index   \n";
  const double span = std::max(1e-9, f.language_index - f.random_index);
  for (std::size_t i = 0; i < f.lengths.size() && i < kFriedmanRows; ++i) {
    const auto& l = f.lengths[i];
    const double share = std::clamp((l.mean_index - f.random_index) / span, 0.0, 1.2);
    std::string bar(static_cast<std::size_t>(std::lround(share * 30)), '#');
    char line[64];
    std::snprintf(line, sizeof line, "  %5d  %.4f  ", l.length, l.mean_index);
    out += line + bar + (l.length == result.chosen_length ? "  <- gewählt" : "") + "\n";
  }
  return out;
}

std::string Kasiski(const AnalysisResult& result) {
  const auto& k = result.kasiski;
  std::string out = "Kasiski-Test: wiederholte Folgen aus 3 oder mehr Zeichen\n";
  if (k.repeats.empty()) return out + "  keine Wiederholungen\n";
  for (std::size_t i = 0; i < k.repeats.size() && i < kKasiskiRows; ++i) {
    const auto& r = k.repeats[i];
    std::string distances;
    for (std::size_t d : r.distances) distances += (distances.empty() ? "" : ", ") + std::to_string(d);
    out += "  " + Padded(ShownKey(r.sequence), 12) + " Abstände " + distances + "\n";
  }
  if (k.repeats.size() > kKasiskiRows) {
    out += "  ... und " + std::to_string(k.repeats.size() - kKasiskiRows) + " weitere\n";
  }
  // The lengths that divide the most distances.
  std::vector<int> lengths(k.divisor_counts.size());
  std::iota(lengths.begin(), lengths.end(), 0);
  std::stable_sort(lengths.begin(), lengths.end(),
                   [&](int a, int b) { return k.divisor_counts[a] > k.divisor_counts[b]; });
  out += "  Teiler der Abstände (Länge: Anzahl):";
  for (std::size_t i = 0; i < lengths.size() && i < 8 && k.divisor_counts[lengths[i]] > 0; ++i) {
    out += " " + std::to_string(lengths[i]) + ": " + std::to_string(k.divisor_counts[lengths[i]]);
  }
  return out + "\n";
}

std::string Columns(const AnalysisResult& result) {
  std::string out = "Spalten bei Schlüssellänge " + std::to_string(result.chosen_length) +
                    " (häufigste Zeichen; beste Schlüsselzeichen nach Chi-Quadrat)\n";
  const std::string& code = result.pair.code;
  for (std::size_t j = 0; j < result.columns.size() && j < 40; ++j) {
    const auto& c = result.columns[j];
    std::vector<std::size_t> order(c.counts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return c.counts[a] > c.counts[b]; });
    std::string top;
    for (std::size_t i = 0; i < order.size() && i < 5 && c.counts[order[i]] > 0; ++i) {
      top += Shown(code[order[i]]) + ":" + std::to_string(c.counts[order[i]]) + " ";
    }
    std::string fits;
    for (const auto& fit : c.best) fits += Shown(fit.key_char) + " (" + Format("%.1f", fit.chi_squared) + ") ";
    char head[32];
    std::snprintf(head, sizeof head, "  %3zu  %4zu Zeichen  ", j + 1, c.letters);
    out += head + Padded(top, 26) + " " + fits + "\n";
  }
  return out;
}

std::string Keys(const AnalysisResult& result) {
  std::string out = "Beste Schlüssel\n";
  for (std::size_t i = 0; i < result.keys.size(); ++i) {
    const auto& k = result.keys[i];
    std::string key = ShownKey(k.key);
    if (k.key.size() > 60) key = ShownKey(k.key.substr(0, 60)) + "...";
    out += "  " + std::to_string(i + 1) + ". " + key + "\n     Länge " + std::to_string(k.key.size()) + ", Bewertung " +
           Format("%.3f", k.score) + " je Zeichen, Sicherheit " + Format("%.0f", 100 * k.confidence) + " %";
    if (k.start_number) out += ", Startzahl " + std::to_string(*k.start_number);
    if (k.generator_state) out += ", Generatorzustand " + std::to_string(*k.generator_state);
    out += "\n";
  }
  return out;
}

std::string SamePair(const AnalysisResult& result) {
  if (result.same_pair_start_numbers.empty()) return {};
  std::string out = "  Dieselben Alphabete ergeben auch die Startzahl";
  out += result.same_pair_start_numbers.size() > 1 ? "en" : "";
  for (std::size_t i = 0; i < result.same_pair_start_numbers.size(); ++i) {
    out += (i ? ", " : " ") + std::to_string(result.same_pair_start_numbers[i]);
  }
  return out + ".\n";
}

std::string PlainText(const AnalysisResult& result) {
  std::string out = "Klartext mit dem besten Schlüssel (Anfang)\n";
  std::size_t lines = 0;
  ForEachLine(result.plain_text, [&](std::string_view line) {
    if (lines++ >= kPlainLines) return;
    std::string shown(line.substr(0, kPlainWidth));
    out += "  " + Utf8(shown) + (line.size() > kPlainWidth ? " ..." : "") + "\n";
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

}  // namespace

std::string ReportText(const AnalysisResult& result, const ReportContext& context) {
  std::string out = "Analyse von " + (context.input_name == "-" ? std::string("Standardeingabe") : context.input_name) +
                    ": " + std::to_string(result.enciphered) + " Zeichen des Alphabets " + context.mode_name +
                    ", Sprache " + (context.language == analysis::Language::kGerman ? "Deutsch" : "Englisch") + "\n\n";
  out += Friedman(result) + "\n" + Kasiski(result) + "\n";
  if (!result.keys.empty()) {
    out += Columns(result) + "\n" + Keys(result) + SamePair(result) + "\n" + PlainText(result);
  }
  if (result.stopped) out += "\nAbgebrochen: gezeigt ist das Beste bis dahin.\n";
  return out;
}

std::string ResultJson(const AnalysisResult& result, const ReportContext& context) {
  const QJsonObject json{
      {"input", QString::fromStdString(context.input_name)},
      {"alphabet", QString::fromStdString(context.mode_name)},
      {"language", context.language == analysis::Language::kGerman ? "de" : "en"},
      {"enciphered", static_cast<qint64>(result.enciphered)},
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
