// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/german_numbers.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "core/translations.h"
#include "engine/messages.h"

namespace tessaplex::german {
namespace {

// Grouping is ours (a narrow space, and only from five digits on), so the
// locale writes the digits without its own separator.
const QLocale& GermanLocale() {
  static const QLocale locale = [] {
    // The qualified name is needed: plain GermanLocale would mean this very function, whose static
    // is still being initialised.
    QLocale german = tessaplex::GermanLocale();
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    return german;
  }();
  return locale;
}

constexpr qsizetype kLeastGroupedDigits = 5;

// "1234567" -> "1 234 567"; fewer than five digits stay as they are.
QString Grouped(const QString& digits) {
  if (digits.size() < kLeastGroupedDigits) return digits;
  QString out;
  out.reserve(digits.size() + digits.size() / 3);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A space goes in wherever a multiple of three digits is still to come: 12345 has three left
    // at i = 2 and becomes "12 345". Leaving out i = 0 keeps 123456 from starting with a space.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += kGroupSpace;
    out += digits[i];
  }
  return out;
}

// Applied after Grouped, so that the minus never counts as a digit: -1000 keeps its four digits
// together.
QString WithSign(bool negative, const QString& text) { return negative ? kMinus + text : text; }

}  // namespace

namespace internal {

QString Integer(bool negative, std::uint64_t magnitude) {
  return WithSign(negative && magnitude != 0, Grouped(QString::number(magnitude)));
}

}  // namespace internal

QString Decimal(double value, int decimals) {
  if (!std::isfinite(value)) return QStringLiteral("\u2013");
  // The sign is left off here and decided below from the rounded digits.
  const QString text = GermanLocale().toString(std::fabs(value), 'f', std::clamp(decimals, 0, 9));
  // Only the digits before the comma may be grouped. 12345.67 with one decimal gives "12345,7",
  // split into "12345" and ",7"; with no decimals there is no comma and the whole text is grouped.
  const qsizetype comma = text.indexOf(GermanLocale().decimalPoint());
  const QString whole = comma < 0 ? text : text.left(comma);
  const QString fraction = comma < 0 ? QString() : text.mid(comma);
  // "-0,000" would claim a sign the shown digits do not have.
  const bool shows_nonzero = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
  return WithSign(value < 0 && shows_nonzero, Grouped(whole) + fraction);
}

QString Percent(double share, int decimals) { return Decimal(share * 100, decimals) + kNoBreakSpace + u'%'; }

QString Duration(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(seconds, 0);
  const auto two = [](std::int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  if (seconds < 3600) return QStringLiteral("%1:%2 min").arg(seconds / 60).arg(two(seconds % 60));
  // 3725 seconds give 1, 62 % 60 = 2 and 5, so "1:02:05 h". The first arg fills %1, the second
  // call the markers left, %2 and %3.
  return QStringLiteral("%1:%2:%3 h").arg(seconds / 3600).arg(two(seconds / 60 % 60), two(seconds % 60));
}

QString UnicitySentence(std::size_t key_length, std::size_t needed, std::size_t present, bool word_key) {
  // Passed on as UTF-8, which can hold the narrow space that Integer puts into large numbers.
  const auto number = [](std::size_t n) { return Integer(n).toStdString(); };
  std::string sentence =
      word_key ? messages::Utf8Of(messages::kUnicityDistanceOfWord, number(needed), number(present))
               : messages::Utf8Of(messages::kUnicityDistance, number(key_length), number(needed), number(present));
  // Equality is enough: with 30 needed and 30 present the second sentence follows and names 90.
  if (present >= needed) sentence += ". " + messages::Utf8Of(messages::kUnicityInPractice, number(3 * needed));
  return QString::fromStdString(sentence);
}

QString SamePairSentence(const std::vector<std::int32_t>& start_numbers) {
  if (start_numbers.empty()) return {};
  QString listed;
  for (std::size_t i = 0; i < start_numbers.size(); ++i) {
    // The last separator is "und", the earlier ones are commas; two numbers therefore have no
    // comma at all.
    if (i > 0) listed += i + 1 == start_numbers.size() ? QStringLiteral(" und ") : QStringLiteral(", ");
    listed += QString::number(start_numbers[i]);  // as typed: digits and a hyphen-minus, ungrouped
  }
  return start_numbers.size() == 1 ? QStringLiteral("Auch die Startzahl %1 ergibt dieselben Alphabete.").arg(listed)
                                   : QStringLiteral("Auch die Startzahlen %1 ergeben dieselben Alphabete.").arg(listed);
}

}  // namespace tessaplex::german
