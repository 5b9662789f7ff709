// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Analyse.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidgetItem>
#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "engine/text_lines.h"
#include "toolkit/field_text.h"
#include "toolkit/fonts.h"
#include "toolkit/window_placement.h"
#include "ui_Analyse.h"
#include "windows/ProgramIcon.h"
#include "windows/analyse_charts.h"
#include "windows/analyse_job.h"
#include "windows/key_columns.h"

namespace tessaplex {
namespace {

// The longest key the window tries, and the key lengths its charts show.
constexpr int kLongestKey = analysis::kLongestKeyTried;
// The preview shows the first lines of the plain text.
constexpr int kPreviewLines = 12;
constexpr std::size_t kPreviewBytes = 4000;
// A column chart of more letters than this shows only the language's most
// frequent ones: 104 bars would leave no room for their labels.
constexpr std::size_t kMostChartLetters = 40;
constexpr std::size_t kFrequentLetters = 32;
// How many letters of a generated key the key line shows.
constexpr auto kShownKeyLetters = static_cast<qsizetype>(analysis::kShownKeyLetters);
// The progress bar counts in thousandths.
constexpr int kProgressSteps = 1000;

QString ModeName(AlphabetMode mode) { return QString::fromUtf8(analysis::ModeName(mode)); }

// A character as a chart or the key strip shows it: the blank as a sign.
QString Shown(char c) {
  return c == ' ' ? QString::fromUtf8(analysis::kBlankSign) : FromCp1252(std::string_view(&c, 1));
}

QString Thousands(std::size_t n) { return QLocale(QLocale::German).toString(static_cast<qulonglong>(n)); }

QString TimeLeft(qint64 elapsed_ms, double fraction) {
  if (fraction <= 1e-4) return QStringLiteral("noch …");
  const auto seconds =
      static_cast<qint64>(std::llround(static_cast<double>(elapsed_ms) / 1000.0 * (1 - fraction) / fraction));
  if (seconds >= 3600) {
    return QStringLiteral("noch %1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  }
  return QStringLiteral("noch %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A typed start number for the search range; nullopt when it is none.
std::optional<std::int32_t> TypedNumber(const QString& text) {
  try {
    return ParseInteger(ToCp1252(text));
  } catch (const NotAnInteger&) {
    return std::nullopt;
  }
}

}  // namespace

TAnalyse::TAnalyse(AnalyseInput input, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TAnalyse>()), input_(std::move(input)) {
  ui->setupUi(this);
  ApplyCharacterHeights(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowIcon(ProgramIcon());
  setSizeGripEnabled(true);

  friedman_chart_ = std::make_unique<FriedmanChart>(ui->FriedmanDiagramm);
  kasiski_chart_ = std::make_unique<KasiskiChart>(ui->KasiskiDiagramm);
  column_chart_ = std::make_unique<ColumnChart>(ui->SpaltenDiagramm);
  ui->KasiskiTabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  ui->KasiskiTabelle->verticalHeader()->hide();
  ui->KasiskiTeilung->setSizes({360, 500});
  ui->Schluesselliste->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  ui->Schluesselliste->verticalHeader()->hide();
  ui->Fortschritt->setRange(0, kProgressSteps);
  ui->Fortschritt->setTextVisible(false);
  ui->SchluesselLeiste->setMinimumHeight(ui->SchluesselLeiste->minimumSizeHint().height());
  for (int i = 0; i < static_cast<int>(analysis::kBestFits); ++i) {
    auto* button = new QPushButton(ui->SeiteSpalten);
    button->setAutoDefault(false);
    button->hide();
    ui->VorschlagZeile->insertWidget(1 + i, button);
    connect(button, &QPushButton::clicked, this, [this, i] { VorschlagClick(i); });
    vorschlaege_.push_back(button);
  }

  connect(ui->Uebernehmen, &QPushButton::clicked, this, &TAnalyse::UebernehmenClick);
  connect(ui->Schliessen, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->Abbrechen, &QPushButton::clicked, this, &TAnalyse::AbbrechenClick);
  connect(ui->Sprache, &QComboBox::currentIndexChanged, this, &TAnalyse::SpracheChange);
  connect(ui->Schluessellaenge, &QSpinBox::valueChanged, this, &TAnalyse::SchluessellaengeChange);
  connect(ui->Schluesselliste, &QTableWidget::itemSelectionChanged, this, &TAnalyse::SchluessellisteClick);
  connect(ui->StartzahlSuchen, &QPushButton::clicked, this, &TAnalyse::StartzahlSuchenClick);
  connect(ui->GeneriertSuchen, &QPushButton::clicked, this, &TAnalyse::GeneriertSuchenClick);
  connect(ui->SchluesselLeiste, &KeyStrip::letterStepped, this, &TAnalyse::SchluesselLeisteStep);
  connect(ui->SchluesselLeiste, &KeyStrip::positionChosen, this, &TAnalyse::SchluesselLeistePosition);

  // The library reads the start of a long text only (and says so in its
  // result); the key for the whole text is made when it is taken. A code
  // text of "Standard zufällig" ends with its start number line.
  const analysis::CodeText code = analysis::ReadCodeText(input_.text, input_.mode, input_.start_number);
  known_start_ = code.start_number;
  start_from_last_line_ = code.from_last_line;
  text_ = std::make_shared<const std::string>(code.text);
  input_.text = std::string();

  ui->Abschnitte->setCurrentWidget(ui->SeiteErgebnis);
  RunAnalysis();
}

TAnalyse::~TAnalyse() { job_.reset(); }

void TAnalyse::done(int result) {
  job_.reset();
  QDialog::done(result);
}

void TAnalyse::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_before_) return;
  shown_before_ = true;
  CentreOnScreen(this);
}

// --- running analyses and searches ---

analysis::Language TAnalyse::ChosenLanguage() const {
  return ui->Sprache->currentIndex() == 1 ? analysis::Language::kEnglish : analysis::Language::kGerman;
}

analysis::AnalysisOptions TAnalyse::BaseOptions() const {
  analysis::AnalysisOptions options;
  options.mode = input_.mode;
  options.language = ChosenLanguage();
  options.max_length = kLongestKey;
  return options;
}

void TAnalyse::RunAnalysis() {
  analysis::AnalysisOptions options = BaseOptions();
  if (IsRandomMode(input_.mode) && known_start_) options.start_number = known_start_;
  RunJob(JobKind::kAnalysis, options, QStringLiteral("Analyse läuft …"));
}

void TAnalyse::RunSearch(analysis::AnalysisOptions options, const QString& what) {
  RunJob(JobKind::kSearch, options, what);
}

void TAnalyse::RunJob(JobKind kind, analysis::AnalysisOptions options, const QString& what) {
  job_.reset();
  const int id = ++job_id_;
  job_kind_ = kind;
  job_clock_.start();
  auto work = [text = text_, options](const analysis::SearchControl& control) {
    auto found = std::make_shared<Found>();
    found->language = options.language;
    found->result = analysis::Analyse(*text, options, control);
    found->pair_known = found->result.verdict != analysis::Verdict::kPairUnknown;
    if (found->pair_known && !found->result.keys.empty() && !found->result.stopped) {
      found->start_number = found->result.keys.front().start_number;
      const std::string_view analysed = analysis::AnalysedPart(*text);
      for (int length = 1; length <= options.max_length && !control.stop->load(); ++length) {
        found->columns.push_back(analysis::Columns(analysed, found->result.pair, options.language, length));
      }
    }
    return std::static_pointer_cast<void>(found);
  };
  job_ = std::make_unique<AnalyseJob>(
      this, std::move(work), [this, id](double fraction) { JobProgress(id, fraction); },
      [this, id](const std::shared_ptr<void>& outcome, const std::string& error) { JobDone(id, outcome, error); });
  // The first analysis reports no progress: the bar only shows it is busy.
  if (kind == JobKind::kAnalysis)
    ui->Fortschritt->setRange(0, 0);
  else
    ui->Fortschritt->setRange(0, kProgressSteps);
  ui->Fortschritt->setValue(0);
  ui->Restzeit->setText(kind == JobKind::kSearch ? QStringLiteral("noch …") : QString());
  ShowStatus(what);
  UpdateControls();
}

void TAnalyse::JobProgress(int id, double fraction) {
  if (id != job_id_ || !job_) return;
  ui->Fortschritt->setValue(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * kProgressSteps)));
  ui->Restzeit->setText(TimeLeft(job_clock_.elapsed(), fraction));
}

void TAnalyse::JobDone(int id, const std::shared_ptr<void>& outcome, const std::string& error) {
  if (id != job_id_ || !job_) return;
  const bool stopped_by_user = job_->stopRequested();
  job_.reset();
  ui->Fortschritt->setRange(0, kProgressSteps);
  ui->Fortschritt->setValue(0);
  ui->Restzeit->clear();
  auto found = std::static_pointer_cast<Found>(outcome);
  if (!error.empty()) {
    ShowStatus(FromCp1252(error) + QLatin1Char('.'));
  } else if (stopped_by_user || (found && found->result.stopped)) {
    // What a stopped search found so far is not shown: the window stays as
    // it was before the search.
    ShowStatus(job_kind_ == JobKind::kSearch ? QStringLiteral("Suche abgebrochen; alles bleibt, wie es war.")
                                             : QStringLiteral("Analyse abgebrochen."));
  } else if (found && job_kind_ == JobKind::kSearch && found->result.keys.empty()) {
    ShowStatus(QStringLiteral("Die Suche hat keinen Schlüssel gefunden; alles bleibt, wie es war."));
  } else if (found) {
    found_ = std::move(found);
    if (found_->start_number) known_start_ = found_->start_number;
    ShowFound();
  }
  UpdateControls();
}

void TAnalyse::AbbrechenClick() {
  if (job_) job_->Stop();
}

void TAnalyse::UpdateControls() {
  const bool running = job_ != nullptr;
  const bool random = IsRandomMode(input_.mode);
  const bool pair_known = found_ && found_->pair_known;
  ui->Abbrechen->setEnabled(running);
  ui->Fortschritt->setVisible(running);
  ui->Restzeit->setVisible(running);
  ui->Sprache->setEnabled(!running);
  ui->StartzahlGruppe->setEnabled(!running && random);
  ui->GeneriertGruppe->setEnabled(!running && (!random || known_start_.has_value()));
  if (auto* model = qobject_cast<QStandardItemModel*>(ui->Zustaende->model())) {
    const bool after_start = random && known_start_.has_value();
    model->item(1)->setEnabled(after_start);
    if (!after_start && ui->Zustaende->currentIndex() == 1) ui->Zustaende->setCurrentIndex(0);
  }
  ui->Uebernehmen->setEnabled(pair_known && !key_.empty());
  ui->Schluessellaenge->setEnabled(KeyHasColumns() || (pair_known && !generator_state_));
}

void TAnalyse::SpracheChange() { RunAnalysis(); }

void TAnalyse::StartzahlSuchenClick() {
  const std::optional<std::int32_t> first = TypedNumber(ui->StartVon->text());
  const std::optional<std::int32_t> last = TypedNumber(ui->StartBis->text());
  if (!first || !last) {
    ShowStatus(
        QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(first ? ui->StartBis->text() : ui->StartVon->text()));
    return;
  }
  analysis::AnalysisOptions options = BaseOptions();
  options.unknown_start = analysis::StartRange{static_cast<std::uint32_t>(*first), static_cast<std::uint32_t>(*last)};
  RunSearch(options, QStringLiteral("Suche die Startzahl von %1 bis %2 …").arg(*first).arg(*last));
}

void TAnalyse::GeneriertSuchenClick() {
  analysis::AnalysisOptions options = BaseOptions();
  options.key_source = analysis::KeySource::kGeneratedKey;
  if (IsRandomMode(input_.mode)) options.start_number = known_start_;
  switch (ui->Zustaende->currentIndex()) {
    case 1:
      options.generator_states = analysis::GeneratorStates::kAfterStart;
      break;
    case 2:
      options.generator_states = analysis::GeneratorStates::kAll;
      break;
    default:
      options.generator_states = analysis::GeneratorStates::kClockDay;
      break;
  }
  RunSearch(options, QStringLiteral("Suche einen generierten Schlüssel …"));
}

// --- showing what was found ---

void TAnalyse::ShowStatus(const QString& message) {
  QString status;
  if (found_) {
    status =
        QStringLiteral("%1 Zeichen des Alphabets, %2").arg(Thousands(found_->result.enciphered), ModeName(input_.mode));
    if (found_->start_number)
      status += QStringLiteral(", Startzahl %1").arg(*found_->start_number);
    else if (IsRandomMode(input_.mode) && known_start_)
      status += QStringLiteral(", Startzahl %1").arg(*known_start_);
    if (start_from_last_line_) status += QStringLiteral(" (aus der letzten Zeile)");
    status += QStringLiteral(". ");
  }
  if (found_ && found_->result.text_cut()) {
    status += QStringLiteral("Analysiert wird der Anfang des Textes (%1 von %2 Zeichen). ")
                  .arg(Thousands(found_->result.analysed_characters), Thousands(found_->result.total_characters));
  }
  ui->LabelStand->setText(status + message);
}

void TAnalyse::ShowFound() {
  const analysis::AnalysisResult& result = found_->result;
  language_shares_ =
      result.pair.plain.empty() ? std::vector<double>() : analysis::LetterShares(result.pair, found_->language);
  chart_places_.clear();
  for (std::size_t place = 0; place < language_shares_.size(); ++place) chart_places_.push_back(place);
  if (chart_places_.size() > kMostChartLetters) {
    std::stable_sort(chart_places_.begin(), chart_places_.end(),
                     [&](std::size_t a, std::size_t b) { return language_shares_[a] > language_shares_[b]; });
    chart_places_.resize(kFrequentLetters);
    std::sort(chart_places_.begin(), chart_places_.end());
  }
  letters_.clear();
  for (std::size_t place : chart_places_) letters_ << Shown(result.pair.plain[place]);
  friedman_chart_->Show(result.friedman, 0);
  kasiski_chart_->Show(result.kasiski, 0);
  ShowKasiskiTable();
  ShowKeyList();
  if (!found_->pair_known) {
    ShowStatus(QString::fromUtf8(result.reason) + QStringLiteral(": suche sie unter „Suche“."));
    ui->Abschnitte->setCurrentWidget(ui->SeiteSuche);
    SetKey(std::string(), 0);
    return;
  }
  if (result.verdict != analysis::Verdict::kKeyFound) {
    // The list shows the candidates; the user may still choose one.
    ShowStatus(QString::fromUtf8(result.reason) + QLatin1Char('.'));
    SetKey(std::string(), 0);
    return;
  }
  const analysis::RankedKey& best = result.keys.front();
  generator_state_ = best.generator_state;
  QString status = QStringLiteral("Bester Schlüssel mit %1 % Sicherheit.").arg(std::lround(best.confidence * 100));
  if (!result.same_pair_start_numbers.empty()) {
    QStringList others;
    for (std::int32_t number : result.same_pair_start_numbers) others << QString::number(number);
    status +=
        QStringLiteral(" Dieselben Alphabete ergeben auch die Startzahlen %1.").arg(others.join(QStringLiteral(", ")));
  }
  ShowStatus(status);
  ui->Schluesselliste->blockSignals(true);
  ui->Schluesselliste->selectRow(0);
  ui->Schluesselliste->blockSignals(false);
  SetKey(best.key, 0);
}

void TAnalyse::ShowKasiskiTable() {
  const std::vector<analysis::Repeat>& repeats = found_->result.kasiski.repeats;
  auto join = [](const std::vector<std::size_t>& numbers) {
    QStringList list;
    for (std::size_t n : numbers) list << QString::number(n);
    return list.join(QStringLiteral(", "));
  };
  ui->KasiskiTabelle->setRowCount(static_cast<int>(repeats.size()));
  for (int row = 0; row < static_cast<int>(repeats.size()); ++row) {
    const analysis::Repeat& repeat = repeats[row];
    std::vector<std::size_t> places;
    for (std::size_t offset : repeat.offsets) places.push_back(offset + 1);  // counted from 1, as people count
    ui->KasiskiTabelle->setItem(row, 0, new QTableWidgetItem(FromCp1252(repeat.sequence)));
    ui->KasiskiTabelle->setItem(row, 1, new QTableWidgetItem(join(places)));
    ui->KasiskiTabelle->setItem(row, 2, new QTableWidgetItem(join(repeat.distances)));
  }
}

void TAnalyse::ShowKeyList() {
  const std::vector<analysis::RankedKey>& keys = found_->result.keys;
  ui->Schluesselliste->blockSignals(true);
  ui->Schluesselliste->clearContents();
  ui->Schluesselliste->setRowCount(static_cast<int>(keys.size()));
  for (int row = 0; row < static_cast<int>(keys.size()); ++row) {
    const analysis::RankedKey& key = keys[row];
    QString shown = FromCp1252(key.key);
    if (shown.size() > kShownKeyLetters) shown = shown.left(kShownKeyLetters) + QStringLiteral(" …");
    ui->Schluesselliste->setItem(row, 0, new QTableWidgetItem(shown));
    ui->Schluesselliste->setItem(row, 1, new QTableWidgetItem(QString::number(key.key.size())));
    ui->Schluesselliste->setItem(row, 2,
                                 new QTableWidgetItem(QStringLiteral("%1 %").arg(std::lround(key.confidence * 100))));
    ui->Schluesselliste->setItem(
        row, 3, new QTableWidgetItem(key.start_number ? QString::number(*key.start_number) : QString()));
  }
  ui->Schluesselliste->blockSignals(false);
}

void TAnalyse::SchluessellisteClick() {
  if (!found_) return;
  const QList<QTableWidgetItem*> selected = ui->Schluesselliste->selectedItems();
  if (selected.isEmpty()) return;
  const int row = selected.front()->row();
  if (row < 0 || row >= static_cast<int>(found_->result.keys.size())) return;
  generator_state_ = found_->result.keys[row].generator_state;
  SetKey(found_->result.keys[row].key, 0);
}

bool TAnalyse::KeyHasColumns() const {
  return found_ && !key_.empty() && !generator_state_ && static_cast<int>(key_.size()) <= kLongestKey &&
         key_.size() <= found_->columns.size();
}

void TAnalyse::SetKey(std::string key, int position) {
  key_ = std::move(key);
  position_ = key_.empty() ? 0 : std::clamp(position, 0, static_cast<int>(key_.size()) - 1);
  QString shown = FromCp1252(key_);
  if (shown.size() > kShownKeyLetters) shown = shown.left(kShownKeyLetters) + QStringLiteral(" …");
  ui->SchluesselAnzeige->setText(shown);
  const int length = KeyHasColumns() ? static_cast<int>(key_.size()) : 0;
  if (length > 0) {
    ui->Schluessellaenge->blockSignals(true);
    ui->Schluessellaenge->setValue(length);
    ui->Schluessellaenge->blockSignals(false);
  }
  QString strip;
  if (length > 0) {
    for (char c : key_) strip += Shown(c);
  }
  ui->SchluesselLeiste->setKey(strip, position_);
  friedman_chart_->Choose(length);
  kasiski_chart_->Choose(length);
  ShowColumn();
  ShowPreview();
  UpdateControls();
}

void TAnalyse::ShowColumn() {
  if (!KeyHasColumns()) {
    column_chart_->SetTitle(generator_state_ ? QStringLiteral("Ein generierter Schlüssel hat keine Spalten.")
                                             : QString());
    column_chart_->Show(letters_, {}, ChartShares(language_shares_));
    ui->SpalteInfo->clear();
    for (QPushButton* button : vorschlaege_) button->hide();
    return;
  }
  const analysis::ColumnTable& column = found_->columns[key_.size() - 1][static_cast<std::size_t>(position_)];
  const AlphabetPair& pair = found_->result.pair;
  const char key_char = key_[static_cast<std::size_t>(position_)];
  QString title = QStringLiteral("Stelle %1 von %2: %3 Zeichen, entschlüsselt mit „%4“")
                      .arg(position_ + 1)
                      .arg(key_.size())
                      .arg(column.letters)
                      .arg(Shown(key_char));
  if (chart_places_.size() < pair.plain.size()) {
    title += QStringLiteral(" (die %1 häufigsten Zeichen der Sprache)").arg(chart_places_.size());
  }
  column_chart_->SetTitle(title);
  column_chart_->Show(letters_, ChartShares(DecipheredShares(column, pair, key_char)), ChartShares(language_shares_));
  ui->SpalteInfo->setText(QStringLiteral("Am besten passen:"));
  for (std::size_t i = 0; i < vorschlaege_.size(); ++i) {
    QPushButton* button = vorschlaege_[i];
    if (i >= column.best.size()) {
      button->hide();
      continue;
    }
    button->setText(Shown(column.best[i].key_char));
    button->setToolTip(
        QStringLiteral("Chi-Quadrat %1 (kleiner passt besser)").arg(column.best[i].chi_squared, 0, 'f', 1));
    button->setDown(column.best[i].key_char == key_char);
    button->show();
  }
}

std::vector<double> TAnalyse::ChartShares(const std::vector<double>& shares) const {
  std::vector<double> shown;
  for (std::size_t place : chart_places_) shown.push_back(place < shares.size() ? shares[place] : 0.0);
  return shown;
}

void TAnalyse::ShowPreview() {
  if (!found_ || key_.empty()) {
    ui->Vorschau->clear();
    return;
  }
  const std::string_view start = TextStart(*text_, kPreviewLines, kPreviewBytes);
  ui->Vorschau->setPlainText(FromCp1252(analysis::Decipher(start, found_->result.pair, key_)));
}

// --- the user changes the key ---

void TAnalyse::SchluessellaengeChange(int length) {
  if (!found_ || !found_->pair_known || length < 1 || length > static_cast<int>(found_->columns.size())) return;
  generator_state_.reset();
  ui->Schluesselliste->blockSignals(true);
  ui->Schluesselliste->clearSelection();
  ui->Schluesselliste->blockSignals(false);
  SetKey(BestLettersKey(found_->columns[static_cast<std::size_t>(length) - 1]), 0);
}

void TAnalyse::SchluesselLeisteStep(int position, int step) {
  if (!KeyHasColumns() || position < 0 || position >= static_cast<int>(key_.size())) return;
  std::string key = key_;
  key[static_cast<std::size_t>(position)] =
      StepInAlphabet(found_->result.pair.code, key[static_cast<std::size_t>(position)], step);
  SetKey(std::move(key), position);
}

void TAnalyse::SchluesselLeistePosition(int position) {
  position_ = position;
  ShowColumn();
}

void TAnalyse::VorschlagClick(int index) {
  if (!KeyHasColumns()) return;
  const analysis::ColumnTable& column = found_->columns[key_.size() - 1][static_cast<std::size_t>(position_)];
  if (index < 0 || index >= static_cast<int>(column.best.size())) return;
  std::string key = key_;
  key[static_cast<std::size_t>(position_)] = column.best[static_cast<std::size_t>(index)].key_char;
  SetKey(std::move(key), position_);
}

// --- taking the key ---

void TAnalyse::UebernehmenClick() {
  if (!found_ || !found_->pair_known || key_.empty()) return;
  job_.reset();
  choice_ = {};
  choice_.pair = found_->result.pair;
  analysis::RankedKey taken;
  taken.key = key_;
  taken.generator_state = generator_state_;
  choice_.key = analysis::KeyForWholeText(found_->result, taken);
  if (choice_.pair != input_.pair) choice_.start_number = known_start_;
  accept();
}

}  // namespace tessaplex
