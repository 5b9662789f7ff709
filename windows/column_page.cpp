// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/column_page.h"

#include <QPushButton>

#include "core/german_numbers.h"
#include "toolkit/field_text.h"
#include "ui_column_page.h"
#include "windows/analyse_charts.h"
#include "windows/analyse_models.h"
#include "windows/key_columns.h"

namespace tessaplex {

// Shows one column of a key through three linked parts: the strip, the chart and a row of
// suggestion buttons. SetAlphabet works out which alphabet places the chart has and their labels;
// ShowKey then picks both the deciphered and the language shares at those same places, so that
// bars and labels agree by index. SetAlphabet therefore has to come before ShowKey for the same
// pair. Clicks and key steps leave as signals, and the display follows only when ShowKey is called
// again.
QString ShownCharacter(char c) { return ShownText(std::string_view(&c, 1)); }

ColumnPage::ColumnPage(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::ColumnPage>()) {
  ui->setupUi(this);
  chart_ = std::make_unique<ColumnChart>(ui->SpaltenDiagramm);
  // As many buttons as the analysis lists best fits per column.
  for (int i = 0; i < static_cast<int>(analysis::kBestFits); ++i) {
    auto* button = new QPushButton(this);
    // In a QDialog an auto-default button could be pressed by Enter, which would change the key
    // unasked.
    button->setAutoDefault(false);
    button->hide();
    // Index 0 of the row stays with the item already there; the buttons follow it in order of fit.
    ui->VorschlagZeile->insertWidget(1 + i, button);
    connect(button, &QPushButton::clicked, this, [this, i] { emit bestFitChosen(i); });
    best_fits_.push_back(button);
  }
  connect(ui->SchluesselLeiste, &KeyStrip::positionChosen, this, &ColumnPage::positionChosen);
  connect(ui->SchluesselLeiste, &KeyStrip::letterStepped, this, &ColumnPage::letterStepped);
}

// Defined here because the header only declares Ui::ColumnPage and ColumnChart, and unique_ptr
// needs the complete types to delete them.
ColumnPage::~ColumnPage() = default;

void ColumnPage::SetAlphabet(const AlphabetPair& pair, analysis::Language language) {
  pair_ = pair;
  language_shares_ = pair.plain.empty() ? std::vector<double>() : analysis::LetterShares(pair, language);
  places_ = ChartPlaces(language_shares_);
  letters_.clear();
  for (std::size_t place : places_) letters_ << ShownCharacter(pair.plain[place]);
}

void ColumnPage::ShowKey(std::string_view key, int position, const analysis::ColumnTable* column, bool generated) {
  const std::vector<double> language = SharesAt(language_shares_, places_);
  if (column == nullptr) {
    ui->SchluesselLeiste->setKey(QString(), 0);
    chart_->SetTitle(generated ? QStringLiteral("Ein generierter Schlüssel hat keine Spalten.") : QString());
    chart_->Show(letters_, {}, language);
    ui->SpalteInfo->clear();
    for (QPushButton* button : best_fits_) button->hide();
    return;
  }
  QString strip;
  // The strip counts QChars, so `position` meets the right cell as long as each key character is
  // shown as exactly one.
  for (char c : key) strip += ShownCharacter(c);
  ui->SchluesselLeiste->setKey(strip, position);
  const char key_char = key[static_cast<std::size_t>(position)];
  QString title = QStringLiteral("Stelle %1 von %2: Spalte aus %3 Zeichen, entschlüsselt mit „%4“")
                      .arg(german::Integer(position + 1), german::Integer(key.size()), german::Integer(column->letters),
                           ShownCharacter(key_char));
  // True only when ChartPlaces has shortened the alphabet, for example from 104 characters to 32.
  if (places_.size() < pair_.plain.size()) {
    title += QStringLiteral(" (die %1 häufigsten Zeichen der Sprache)").arg(places_.size());
  }
  chart_->SetTitle(title);
  // The shares are taken over the whole alphabet before the places are picked, so in a shortened
  // chart they may add up to less than 1.
  chart_->Show(letters_, SharesAt(DecipheredShares(*column, pair_, key_char), places_), language);
  ui->SpalteInfo->setText(QStringLiteral("Am besten passen:"));
  for (std::size_t i = 0; i < best_fits_.size(); ++i) {
    QPushButton* button = best_fits_[i];
    if (i >= column->best.size()) {
      button->hide();
      continue;
    }
    button->setText(ShownCharacter(column->best[i].key_char));
    button->setToolTip(QStringLiteral("Abweichung Chi-Quadrat %1 – je kleiner, desto besser")
                           .arg(german::Decimal(column->best[i].chi_squared, 1)));
    button->setDown(column->best[i].key_char == key_char);
    button->show();
  }
}

}  // namespace tessaplex
