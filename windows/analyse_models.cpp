// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_models.h"

#include <QStringList>
#include <array>
#include <cmath>

#include "core/german_numbers.h"
#include "toolkit/field_text.h"

namespace tessaplex {
namespace {

// A column's heading and the hint that explains it.
struct Heading {
  QString name;
  QString hint;
};

// The position of an entry is its column number. KasiskiModel::data() answers by the same numbers
// and columnCount() takes the size of the array, so a new or moved heading needs the switch there
// changed with it.
const std::array<Heading, 3> kKasiskiColumns = {{
    {QStringLiteral("Folge"), QStringLiteral("Eine Folge verschlüsselter Zeichen, die im Geheimtext mehrmals steht")},
    {QStringLiteral("Stellen"),
     QStringLiteral("Wo die Folge steht, gezählt ab 1 und nur in verschlüsselten Zeichen: Leerzeichen, "
                    "Satzzeichen und andere Zeichen, die das Alphabet nicht verschlüsselt, zählen nicht mit")},
    {QStringLiteral("Abstände"), QStringLiteral("Wie weit die Stellen auseinanderliegen, ebenso gezählt")},
}};
// Tied to the switch in RankedKeysModel::data() by position, in the same way as the columns above.
const std::array<Heading, 4> kKeyColumns = {{
    {QStringLiteral("Schlüssel"), QStringLiteral("Klicke auf eine Zeile, um ihren Schlüssel zu wählen")},
    {QStringLiteral("Länge"), QStringLiteral("Wie viele Zeichen der Schlüssel hat")},
    {QStringLiteral("Gewissheit"), QStringLiteral("Mit welcher Wahrscheinlichkeit der Schlüssel stimmt")},
    {QStringLiteral("Startzahl"), QStringLiteral("Die Startzahl der zufälligen Alphabete, die die Suche gefunden hat")},
}};

// Writes the numbers in German form, separated by commas, with `add` put on top of each. Offsets 0
// and 11 with an `add` of 1 give "1, 12"; an empty list gives an empty string.
QString Joined(const std::vector<std::size_t>& numbers, std::size_t add) {
  QStringList list;
  for (std::size_t n : numbers) list << german::Integer(n + add);
  return list.join(QStringLiteral(", "));
}

// Serves both models, with N taken from the array. Vertical headers, sections out of range and
// other roles get an empty QVariant, which a view takes as nothing to show.
template <std::size_t N>
QVariant Header(const std::array<Heading, N>& headings, int section, Qt::Orientation orientation, int role) {
  if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(N)) return {};
  const Heading& heading = headings[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return heading.name;
  if (role == Qt::ToolTipRole) return heading.hint;
  return {};
}

}  // namespace

QString ShownText(std::string_view text) {
  QString shown = FromCp1252(text);
  // The replacement comes after the conversion because the visible sign has no place in
  // Windows-1252; it can only be put into the QString.
  shown.replace(QLatin1Char(' '), QString::fromUtf8(analysis::kBlankSign));
  return shown;
}

QString ShortenedKey(std::string_view key) {
  QString shown = ShownText(key);
  constexpr auto kShown = static_cast<qsizetype>(analysis::kShownKeyLetters);
  // A key of exactly kShown characters stays whole; the mark is added only when something was cut
  // off.
  if (shown.size() > kShown) shown = shown.left(kShown) + QStringLiteral(" …");
  return shown;
}

// --- Kasiski ---

void KasiskiModel::SetRepeats(std::vector<analysis::Repeat> repeats) {
  // The vector must change between the two reset calls. They make attached views drop their
  // indexes and ask for the row count again, so that no view goes on with rows of the old result.
  beginResetModel();
  repeats_ = std::move(repeats);
  endResetModel();
}

int KasiskiModel::rowCount(const QModelIndex& parent) const {
  // The rows of a table have no children, so a valid parent has to answer 0.
  return parent.isValid() ? 0 : static_cast<int>(repeats_.size());
}

int KasiskiModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kKasiskiColumns.size());
}

QVariant KasiskiModel::data(const QModelIndex& index, int role) const {
  // checkIndex() also turns down rows and columns out of range. The vector access below has no
  // check of its own and relies on this, and so does the `default` branch, which can then only
  // mean the last column.
  if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const analysis::Repeat& repeat = repeats_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case 0:
      return ShownText(repeat.sequence);
    case 1:
      return Joined(repeat.offsets, 1);  // counted from 1, as people count
    default:
      // Distances are differences and don't shift with the counting: offsets 4 and 19 are shown as
      // 5 and 20, while their distance stays 15.
      return Joined(repeat.distances, 0);
  }
}

QVariant KasiskiModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return Header(kKasiskiColumns, section, orientation, role);
}

// --- ranked keys ---

void RankedKeysModel::SetKeys(std::vector<analysis::RankedKey> keys) {
  beginResetModel();
  keys_ = std::move(keys);
  endResetModel();
}

int RankedKeysModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(keys_.size());
}

int RankedKeysModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kKeyColumns.size());
}

QVariant RankedKeysModel::data(const QModelIndex& index, int role) const {
  // As in KasiskiModel, this check is what keeps the access to keys_ within its bounds.
  if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const analysis::RankedKey& key = keys_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case 0:
      return ShortenedKey(key.key);
    case 1:
      // Counts the whole key, not the shortened form in the first column. The key holds one byte
      // per character, so its size is its length.
      return german::Integer(key.key.size());
    case 2:
      return german::Percent(key.confidence, 0);
    default:
      // Plain digits without grouping, the form in which the status line shows it too; a key
      // without a start number leaves the cell empty.
      return key.start_number ? QString::number(*key.start_number) : QString();
  }
}

QVariant RankedKeysModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return Header(kKeyColumns, section, orientation, role);
}

}  // namespace tessaplex
