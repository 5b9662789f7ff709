// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two tables of the analysis window as models for its table views:
// Kasiski's repeats and the ranked keys. Read only; a new result resets
// the model.

#include <QAbstractTableModel>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"

namespace tessaplex {

// Characters of the alphabets (Windows-1252) as the window shows them: the
// blank of the extended alphabet as the visible sign analysis::kBlankSign
// ("␣"), in keys, repeats, charts and the key strip alike.
[[nodiscard]] QString ShownText(std::string_view text);

// A key as the window writes it: its first analysis::kShownKeyLetters
// characters, then " …".
[[nodiscard]] QString ShortenedKey(std::string_view key);

// Kasiski's repeats: Folge, Stellen (counted from 1) and Abstände.
class KasiskiModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetRepeats(std::vector<analysis::Repeat> repeats);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<analysis::Repeat> repeats_;
};

// The ranked keys, best first: Schlüssel, Länge, Gewissheit, Startzahl.
class RankedKeysModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetKeys(std::vector<analysis::RankedKey> keys);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<analysis::RankedKey> keys_;
};

}  // namespace tessaplex
