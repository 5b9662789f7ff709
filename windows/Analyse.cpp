// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window TAnalyse ("Schlüssel knacken"), opened by Schlüsselwort › knacken ….
#include "windows/Analyse.h"

#include <QColor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/german_numbers.h"
#include "engine/error.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "toolkit/field_text.h"
#include "toolkit/fonts.h"
#include "toolkit/window_placement.h"
#include "ui_Analyse.h"
#include "windows/analyse_charts.h"
#include "windows/analyse_controller.h"
#include "windows/analyse_models.h"
#include "windows/analyse_status.h"
#include "windows/column_page.h"
#include "windows/key_columns.h"
#include "windows/program_icon.h"

namespace tessaplex {
namespace {

// The status line's colours for a key that is not sure, and for none; dark
// enough to read on the window's grey.
const QColor kUnsureColour(0x8a, 0x4b, 0x00);
const QColor kNoKeyColour(0xa0, 0x00, 0x00);

// The preview shows the first lines of the plain text.
constexpr int kPreviewLines = 12;
constexpr std::size_t kPreviewBytes = 4000;

// The choices of the two combo boxes, each with the value it stands for.
struct LanguageItem {
  const char* text;
  analysis::Language value;
};
constexpr LanguageItem kLanguages[] = {
    {"Deutsch", analysis::Language::kGerman},
    {"Englisch", analysis::Language::kEnglish},
};
struct StatesItem {
  const char* text;
  analysis::GeneratorStates value;
};
constexpr StatesItem kStates[] = {
    {"Uhrzeit beim Programmstart (86\u202F400\u202F000)", analysis::GeneratorStates::kClockDay},
    {"nach den Alphabeten der Startzahl", analysis::GeneratorStates::kAfterStart},
    {"alle (4\u202F294\u202F967\u202F296)", analysis::GeneratorStates::kAll},
};

template <typename Enum>
Enum ChosenValue(const QComboBox& box) {
  return static_cast<Enum>(box.currentData().toInt());
}

}  // namespace

TAnalyse::TAnalyse(AnalyseInput input, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TAnalyse>()),
      kasiski_model_(new KasiskiModel(this)),
      keys_model_(new RankedKeysModel(this)),
      controller_(new AnalyseController(this)),
      mode_(input.mode),
      pair_in_force_(input.pair),
      input_(PrepareInput(std::move(input))) {
  ui->setupUi(this);
  ApplyCharacterHeights(this);
  // On a small screen, or at a large scale, the window is made to fit it
  // and its contents scroll.
  ScrollContents(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowIcon(ProgramIcon());
  setSizeGripEnabled(true);

  for (const LanguageItem& item : kLanguages) {
    ui->Sprache->addItem(QString::fromUtf8(item.text), static_cast<int>(item.value));
  }
  for (const StatesItem& item : kStates) {
    ui->Zustaende->addItem(QString::fromUtf8(item.text), static_cast<int>(item.value));
  }
  friedman_chart_ = std::make_unique<FriedmanChart>(ui->FriedmanDiagramm);
  kasiski_chart_ = std::make_unique<KasiskiChart>(ui->KasiskiDiagramm);
  ui->KasiskiTabelle->setModel(kasiski_model_);
  ui->KasiskiTabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  ui->KasiskiTabelle->verticalHeader()->hide();
  ui->KasiskiTeilung->setSizes({360, 500});
  ui->Schluesselliste->setModel(keys_model_);
  ui->Schluesselliste->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  ui->Schluesselliste->verticalHeader()->hide();
  ui->Fortschritt->setRange(0, AnalyseController::kProgressSteps);
  ui->Fortschritt->setTextVisible(false);
  ui->Schluessellaenge->setMaximum(kLongestKey);

  connect(ui->Uebernehmen, &QPushButton::clicked, this, &TAnalyse::UebernehmenClick);
  connect(ui->Schliessen, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->Abbrechen, &QPushButton::clicked, this, &TAnalyse::AbbrechenClick);
  connect(ui->Sprache, &QComboBox::currentIndexChanged, this, &TAnalyse::SpracheChange);
  connect(ui->Schluessellaenge, &QSpinBox::valueChanged, this, &TAnalyse::SchluessellaengeChange);
  connect(ui->Schluesselliste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TAnalyse::SchluessellisteClick);
  connect(ui->StartzahlSuchen, &QPushButton::clicked, this, &TAnalyse::StartzahlSuchenClick);
  connect(ui->GeneriertSuchen, &QPushButton::clicked, this, &TAnalyse::GeneriertSuchenClick);
  connect(ui->SeiteSpalten, &ColumnPage::letterStepped, this, &TAnalyse::SchluesselLeisteStep);
  connect(ui->SeiteSpalten, &ColumnPage::positionChosen, this, &TAnalyse::SchluesselLeistePosition);
  connect(ui->SeiteSpalten, &ColumnPage::bestFitChosen, this, &TAnalyse::VorschlagClick);
  connect(controller_, &AnalyseController::progress, this, &TAnalyse::JobProgress);
  connect(controller_, &AnalyseController::finished, this, &TAnalyse::JobFinished);
  connect(controller_, &AnalyseController::failed, this, &TAnalyse::JobFailed);

  ui->Abschnitte->setCurrentWidget(ui->SeiteErgebnis);
  RunAnalysis();
}

TAnalyse::~TAnalyse() = default;

bool TAnalyse::busy() const { return controller_->busy(); }

void TAnalyse::done(int result) {
  controller_->Stop();
  QDialog::done(result);
}

void TAnalyse::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_before_) return;
  shown_before_ = true;
  CentreOnScreen(this);
}

// --- running analyses and searches ---

analysis::AnalysisOptions TAnalyse::BaseOptions() const {
  analysis::AnalysisOptions options;
  options.mode = mode_;
  options.language = ChosenValue<analysis::Language>(*ui->Sprache);
  options.max_length = kLongestKey;
  return options;
}

void TAnalyse::RunAnalysis() {
  analysis::AnalysisOptions options = BaseOptions();
  // A random mode without start number: the library runs the steps only.
  if (IsRandomMode(mode_) && input_.known_start) options.start_number = input_.known_start;
  RunJob(JobKind::kAnalysis, options, QStringLiteral("Analyse läuft …"));
}

void TAnalyse::RunJob(JobKind kind, analysis::AnalysisOptions options, const QString& what) {
  job_kind_ = kind;
  controller_->Start([request = AnalyseRequest{input_.text, options}](const analysis::SearchControl& control) {
    return RunAnalyseRequest(request, control);
  });
  // The first analysis reports no progress: the bar only shows it is busy.
  ui->Fortschritt->setRange(0, kind == JobKind::kAnalysis ? 0 : AnalyseController::kProgressSteps);
  ui->Fortschritt->setValue(0);
  ui->Restzeit->setText(kind == JobKind::kSearch ? TimeLeft(0, 0) : QString());
  ShowStatus(what);
  UpdateControls();
}

void TAnalyse::JobProgress(double fraction) {
  ui->Fortschritt->setValue(static_cast<int>(std::lround(fraction * AnalyseController::kProgressSteps)));
  ui->Restzeit->setText(TimeLeft(controller_->elapsedMs(), fraction));
}

void TAnalyse::JobEnded() {
  ui->Fortschritt->setRange(0, AnalyseController::kProgressSteps);
  ui->Fortschritt->setValue(0);
  ui->Restzeit->clear();
}

void TAnalyse::JobFinished(std::shared_ptr<const AnalyseFound> found) {
  JobEnded();
  if (job_kind_ == JobKind::kSearch && found->result.keys.empty()) {
    ShowStatus(QStringLiteral("Die Suche hat keinen Schlüssel gefunden; alles bleibt, wie es war."));
  } else {
    found_ = std::move(found);
    if (found_->start_number) input_.known_start = found_->start_number;
    ShowFound();
  }
  UpdateControls();
}

void TAnalyse::JobFailed(const QString& message) {
  JobEnded();
  ShowStatus(message);
  UpdateControls();
}

void TAnalyse::AbbrechenClick() {
  if (!controller_->busy()) return;
  controller_->Stop();
  JobEnded();
  // What a stopped search found so far is not shown: the window stays as it
  // was before the search.
  ShowStatus(job_kind_ == JobKind::kSearch ? QStringLiteral("Suche abgebrochen; alles bleibt, wie es war.")
                                           : QStringLiteral("Analyse abgebrochen."));
  UpdateControls();
}

void TAnalyse::UpdateControls() {
  const bool running = controller_->busy();
  const bool random = IsRandomMode(mode_);
  const bool pair_known = found_ && found_->pair_known;
  ui->Abbrechen->setEnabled(running);
  ui->Fortschritt->setVisible(running);
  ui->Restzeit->setVisible(running);
  ui->Sprache->setEnabled(!running);
  ui->StartzahlGruppe->setEnabled(!running && random);
  ui->GeneriertGruppe->setEnabled(!running && (!random || input_.known_start.has_value()));
  if (auto* model = qobject_cast<QStandardItemModel*>(ui->Zustaende->model())) {
    const bool after_start = random && input_.known_start.has_value();
    const int index = ui->Zustaende->findData(static_cast<int>(analysis::GeneratorStates::kAfterStart));
    model->item(index)->setEnabled(after_start);
    if (!after_start && ui->Zustaende->currentIndex() == index) {
      ui->Zustaende->setCurrentIndex(ui->Zustaende->findData(static_cast<int>(analysis::GeneratorStates::kClockDay)));
    }
  }
  ui->Uebernehmen->setEnabled(pair_known && !chosen_.key().empty());
  ui->Schluessellaenge->setEnabled(chosen_.HasColumns() || (pair_known && !chosen_.generated()));
}

void TAnalyse::SpracheChange() { RunAnalysis(); }

void TAnalyse::StartzahlSuchenClick() {
  std::int32_t first = 0;
  std::int32_t last = 0;
  try {
    first = ParseInteger(ToCp1252(ui->StartVon->text()));
    last = ParseInteger(ToCp1252(ui->StartBis->text()));
  } catch (const NotAnInteger& refusal) {
    ShowStatus(FromCp1252(messages::WithClosingPeriod(refusal.message())));
    return;
  }
  analysis::AnalysisOptions options = BaseOptions();
  options.unknown_start = analysis::StartRange{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)};
  RunJob(JobKind::kSearch, options,
         QStringLiteral("Startzahlen von %1 bis %2 werden durchsucht …").arg(first).arg(last));
}

void TAnalyse::GeneriertSuchenClick() {
  analysis::AnalysisOptions options = BaseOptions();
  options.key_source = analysis::KeySource::kGeneratedKey;
  if (IsRandomMode(mode_)) options.start_number = input_.known_start;
  options.generator_states = ChosenValue<analysis::GeneratorStates>(*ui->Zustaende);
  RunJob(JobKind::kSearch, options, QStringLiteral("Ein generierter Schlüssel wird gesucht …"));
}

// --- showing what was found ---

void TAnalyse::ShowStatus(const QString& message, std::optional<analysis::Verdict> judged) {
  // The words say it all; the colour lets a glance tell a sure key from
  // one the learner should not trust yet.
  QPalette palette;
  if (judged == analysis::Verdict::kUnsure) palette.setColor(QPalette::WindowText, kUnsureColour);
  if (judged == analysis::Verdict::kNoKey) palette.setColor(QPalette::WindowText, kNoKeyColour);
  ui->LabelStand->setPalette(palette);
  StatusFacts facts;
  facts.mode = mode_;
  if (found_) {
    facts.result = &found_->result;
    if (found_->start_number) {
      facts.start_number = found_->start_number;
    } else if (IsRandomMode(mode_)) {
      facts.start_number = input_.known_start;
    }
    facts.start_from_last_line = input_.start_from_last_line;
  }
  ui->LabelStand->setText(StatusLine(facts, message));
}

void TAnalyse::ShowFound() {
  const analysis::AnalysisResult& result = found_->result;
  ui->SeiteSpalten->SetAlphabet(result.pair, found_->language);
  friedman_chart_->Show(result.friedman, 0);
  kasiski_chart_->Show(result.kasiski, 0);
  kasiski_model_->SetRepeats(result.kasiski.repeats);
  {
    const QSignalBlocker quiet(ui->Schluesselliste->selectionModel());
    keys_model_->SetKeys(result.keys);
  }
  chosen_.Reset(found_);
  if (!found_->pair_known) {
    ShowStatus(QString::fromUtf8(result.reason) + QStringLiteral(". Auf der Seite „Suche“ kannst du sie suchen."));
    ui->Abschnitte->setCurrentWidget(ui->SeiteSuche);
    ShowKey();
    return;
  }
  if (result.verdict != analysis::Verdict::kKeyFound) {
    // The list shows the candidates; the user may still choose one.
    QString status = QString::fromUtf8(result.reason) + QLatin1Char('.');
    if (const auto note = analysis::UnicityToShow(result)) {
      status += QLatin1Char(' ') +
                german::UnicitySentence(note->key_characters, note->needed, note->present, note->word_key) +
                QLatin1Char('.');
    }
    ShowStatus(status, result.verdict);
    ShowKey();
    return;
  }
  const analysis::RankedKey& best = result.keys.front();
  QString status = QStringLiteral("Bester Schlüssel mit %1 Gewissheit.").arg(german::Percent(best.confidence, 0));
  if (!result.same_pair_start_numbers.empty())
    status += QLatin1Char(' ') + german::SamePairSentence(result.same_pair_start_numbers);
  ShowStatus(status);
  {
    const QSignalBlocker quiet(ui->Schluesselliste->selectionModel());
    ui->Schluesselliste->selectRow(0);
  }
  chosen_.TakeRanked(0);
  ShowKey();
}

void TAnalyse::ShowKey() {
  ui->SchluesselAnzeige->setText(ShortenedKey(chosen_.key()));
  const analysis::ColumnTable* column = chosen_.Column();
  const int length = column != nullptr ? static_cast<int>(chosen_.key().size()) : 0;
  if (length > 0) {
    const QSignalBlocker quiet(ui->Schluessellaenge);
    ui->Schluessellaenge->setValue(length);
  }
  ui->SeiteSpalten->ShowKey(chosen_.key(), chosen_.position(), column, chosen_.generated());
  friedman_chart_->Choose(length);
  kasiski_chart_->Choose(length);
  ShowPreview();
  UpdateControls();
}

void TAnalyse::ShowPreview() {
  if (!found_ || chosen_.key().empty()) {
    ui->Vorschau->clear();
    return;
  }
  const std::string_view start = TextStart(*input_.text, kPreviewLines, kPreviewBytes);
  ui->Vorschau->setPlainText(FromCp1252(analysis::Decipher(start, found_->result.pair, chosen_.key())));
}

// --- the user changes the key ---

void TAnalyse::SchluessellisteClick() {
  const QModelIndexList rows = ui->Schluesselliste->selectionModel()->selectedRows();
  if (rows.isEmpty() || !chosen_.TakeRanked(static_cast<std::size_t>(rows.front().row()))) return;
  ShowKey();
}

void TAnalyse::SchluessellaengeChange(int length) {
  if (!chosen_.TakeLength(length)) return;
  {
    const QSignalBlocker quiet(ui->Schluesselliste->selectionModel());
    ui->Schluesselliste->clearSelection();
  }
  ShowKey();
}

void TAnalyse::SchluesselLeisteStep(int position, int step) {
  if (chosen_.Step(position, step)) ShowKey();
}

void TAnalyse::SchluesselLeistePosition(int position) {
  chosen_.Choose(position);
  ui->SeiteSpalten->ShowKey(chosen_.key(), chosen_.position(), chosen_.Column(), chosen_.generated());
}

void TAnalyse::VorschlagClick(int index) {
  if (index >= 0 && chosen_.TakeBestFit(static_cast<std::size_t>(index))) ShowKey();
}

// --- taking the key ---

void TAnalyse::UebernehmenClick() {
  if (!found_ || !found_->pair_known || chosen_.key().empty()) return;
  // A search still running is dropped: the key shown is the one taken.
  controller_->Stop();
  choice_ = {};
  choice_.pair = found_->result.pair;
  choice_.key = chosen_.KeyForWholeText();
  if (choice_.pair != pair_in_force_) choice_.start_number = input_.known_start;
  accept();
}

}  // namespace tessaplex
