// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis window: shows how a Vigenère cipher text falls (Friedman's
// index of coincidence, Kasiski's repeats, the key column by column, the
// best keys with their plain text) and lets the user take the key. Every
// analysis and search runs off the window's thread; the window stays
// responsive and can stop a search. Schlüsselwort › knacken shows it
// modally.

#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "engine/alphabet.h"

class QPushButton;

namespace Ui {
class TAnalyse;
}

namespace tessaplex {

class AnalyseJob;
class ColumnChart;
class FriedmanChart;
class KasiskiChart;

// What the window analyses, as the main window holds it.
struct AnalyseInput {
  std::string text;  // the input field's text (Windows-1252, CR LF breaks)
  AlphabetMode mode = AlphabetMode::kStandardNormal;
  AlphabetPair pair;  // the pair in force
  // Random modes: the start number the pair in force was built from, when
  // there is one.
  std::optional<std::int32_t> start_number;
};

// The key the user took and the pair it deciphers with.
struct AnalyseChoice {
  std::string key;  // for the whole text, characters of pair.code
  AlphabetPair pair;
  // The pair's start number when the pair differs from the one in force
  // (a search found it, or the code text's last line gave it).
  std::optional<std::int32_t> start_number;
};

class TAnalyse : public QDialog {
  Q_OBJECT

 public:
  // Builds the window and starts analysing `input` in the background.
  explicit TAnalyse(AnalyseInput input, QWidget* parent = nullptr);
  // Stops a running analysis or search and waits for it.
  ~TAnalyse() override;

  // The key shown when Übernehmen was pressed; only meaningful after the
  // window was accepted.
  const AnalyseChoice& choice() const { return choice_; }
  // Whether an analysis or search is running.
  bool busy() const { return job_ != nullptr; }

  // Stops a running analysis or search before the window closes.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // What one analysis or search found, with the columns of every length.
  struct Found {
    analysis::AnalysisResult result;
    std::vector<std::vector<analysis::ColumnTable>> columns;  // [length - 1]
    analysis::Language language = analysis::Language::kGerman;
    bool pair_known = false;
    std::optional<std::int32_t> start_number;
  };
  enum class JobKind { kAnalysis, kSearch };

  void UebernehmenClick();
  void AbbrechenClick();
  void SpracheChange();
  void SchluessellaengeChange(int length);
  void SchluessellisteClick();
  void StartzahlSuchenClick();
  void GeneriertSuchenClick();
  void SchluesselLeisteStep(int position, int step);
  void SchluesselLeistePosition(int position);
  void VorschlagClick(int index);

  analysis::Language ChosenLanguage() const;
  analysis::AnalysisOptions BaseOptions() const;
  // Runs the first analysis (again, after a change of language).
  void RunAnalysis();
  void RunSearch(analysis::AnalysisOptions options, const QString& what);
  void RunJob(JobKind kind, analysis::AnalysisOptions options, const QString& what);
  void JobProgress(int id, double fraction);
  void JobDone(int id, const std::shared_ptr<void>& outcome, const std::string& error);
  void UpdateControls();

  // Shows everything of `found` and its best key.
  void ShowFound();
  void ShowKasiskiTable();
  void ShowKeyList();
  // Makes `key` the chosen key with `position` chosen and brings the key
  // line, the charts and the preview up to date.
  void SetKey(std::string key, int position);
  void ShowColumn();
  // The shares of the places in chart_places_, from shares of the whole
  // plain alphabet.
  std::vector<double> ChartShares(const std::vector<double>& shares) const;
  void ShowPreview();
  void ShowStatus(const QString& message);
  bool KeyHasColumns() const;

  std::unique_ptr<Ui::TAnalyse> ui;
  std::unique_ptr<FriedmanChart> friedman_chart_;
  std::unique_ptr<KasiskiChart> kasiski_chart_;
  std::unique_ptr<ColumnChart> column_chart_;
  std::vector<QPushButton*> vorschlaege_;

  AnalyseInput input_;
  std::shared_ptr<const std::string> text_;  // the cipher text, without a start number line
  std::optional<std::int32_t> known_start_;
  bool start_from_last_line_ = false;

  std::shared_ptr<const Found> found_;
  // The places of the plain alphabet that the column chart shows (all of
  // a short alphabet, the language's most frequent of a long one), and
  // their labels.
  std::vector<std::size_t> chart_places_;
  QStringList letters_;
  std::vector<double> language_shares_;  // of the whole plain alphabet
  std::string key_;
  int position_ = 0;
  std::optional<std::uint32_t> generator_state_;  // of key_, when it is a generated key

  std::unique_ptr<AnalyseJob> job_;
  JobKind job_kind_ = JobKind::kAnalysis;
  int job_id_ = 0;
  QElapsedTimer job_clock_;

  AnalyseChoice choice_;
  bool shown_before_ = false;
};

}  // namespace tessaplex
