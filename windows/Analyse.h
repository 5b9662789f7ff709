// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window TAnalyse ("Schlüssel knacken"), opened by Schlüsselwort › knacken ….
#pragma once
// The analysis window: shows how a Vigenère cipher text falls (Friedman's
// index of coincidence, Kasiski's repeats, the key column by column, the
// best keys with their plain text) and lets the user take the key. Its
// controller runs every analysis and search off the window's thread; the
// window stays responsive, and stopping a search, closing the window or
// Übernehmen never wait for one. Schlüsselwort › knacken shows it
// modally.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analysis/analysis.h"
#include "engine/alphabet.h"
#include "windows/analyse_input.h"
#include "windows/chosen_key.h"

namespace Ui {
class TAnalyse;
}

namespace tessaplex {

class AnalyseController;
class FriedmanChart;
class KasiskiChart;
class KasiskiModel;
class RankedKeysModel;
struct AnalyseFound;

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
  // Drops a running analysis or search without waiting for it.
  ~TAnalyse() override;

  // The key shown when Übernehmen was pressed; only meaningful after the
  // window was accepted.
  const AnalyseChoice& choice() const { return choice_; }
  // Whether an analysis or search is running.
  bool busy() const;

  // Drops a running analysis or search before the window closes.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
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

  void JobProgress(double fraction);
  void JobFinished(std::shared_ptr<const AnalyseFound> found);
  void JobFailed(const QString& message);

  analysis::AnalysisOptions BaseOptions() const;
  // Runs the first analysis (again, after a change of language).
  void RunAnalysis();
  void RunJob(JobKind kind, analysis::AnalysisOptions options, const QString& what);
  void JobEnded();
  void UpdateControls();

  // Shows everything of found_ and its best key.
  void ShowFound();
  // Brings the key line, the charts and the preview up to chosen_.
  void ShowKey();
  void ShowPreview();
  // Shows `message` in the status line; `judged` colours it when it says
  // what the search made of its keys (unsure or none: a warning colour).
  void ShowStatus(const QString& message, std::optional<analysis::Verdict> judged = std::nullopt);

  std::unique_ptr<Ui::TAnalyse> ui;
  std::unique_ptr<FriedmanChart> friedman_chart_;
  std::unique_ptr<KasiskiChart> kasiski_chart_;
  KasiskiModel* kasiski_model_;    // child
  RankedKeysModel* keys_model_;    // child
  AnalyseController* controller_;  // child

  const AlphabetMode mode_;
  const AlphabetPair pair_in_force_;
  PreparedInput input_;
  std::shared_ptr<const AnalyseFound> found_;
  ChosenKey chosen_;
  JobKind job_kind_ = JobKind::kAnalysis;

  AnalyseChoice choice_;
  bool shown_before_ = false;
};

}  // namespace tessaplex
