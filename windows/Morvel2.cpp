// SPDX-License-Identifier: GPL-3.0-or-later
// The main window TMorvel: the key word, input and output fields, the menus and their commands.
#include "windows/Morvel2.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>

#include "core/text_file.h"
#include "engine/defaults.h"
#include "engine/error.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "engine/reconstruct.h"
#include "engine/text_lines.h"
#include "toolkit/busy_cursor.h"
#include "toolkit/error_box.h"
#include "toolkit/field_text.h"
#include "toolkit/fonts.h"
#include "toolkit/input_box.h"
#include "toolkit/message_box.h"
#include "toolkit/window_placement.h"
#include "ui_Morvel2.h"
#include "windows/Analyse.h"

namespace tessaplex {
namespace {

const QString kNichtsZuVerarbeiten = QString::fromUtf8(messages::kNothingToProcess);

// The texts of the progress box of a long fill.
const QString kDateiLaden = QStringLiteral("Die Datei wird geladen …");
const QString kErgebnisEintragen = QStringLiteral("Das Ergebnis wird eingetragen …");
const QString kSchluesselEintragen = QStringLiteral("Der Schlüssel wird eingetragen …");

// The file types of the file commands, "description|pattern|...", each
// exactly as the dialogs show them.
const QString kOeffnenFilter = QStringLiteral(
    "TextDateien (*.txt)|*.txt|SchlüsselDateien (*.swd)|*.swd |Code-Dateien (*.cod)|*.cod|Alle (*.*)|*.*");
const QString kCodeSpeichernFilter = QStringLiteral("Code-Dateien (*.cod)|*.cod");
const QString kSchluesselLadenFilter = QStringLiteral("SchlüsselDateien (*.swd) | *.swd");
const QString kSchluesselSpeichernFilter = QStringLiteral("SchlüsselDateien (*.swd)|*.swd");

void NameSeparators(QMenu* menu, const QString& name) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) action->setObjectName(name);
  }
}

// A text of lines, as Clear followed by one Add line.
std::string OneLine(std::string_view line) {
  std::string text;
  AddLine(text, line);
  return text;
}

}  // namespace

auto TMorvel::Handler(void (TMorvel::*handler)()) {
  // Queued, so that trigger() returns at once: a command that opens a modal
  // box would otherwise keep whoever triggered the item waiting until the
  // box closes (a screen reader pressing it through the accessibility bus
  // gets no answer meanwhile). A person sees no difference.
  return [this, handler] {
    QMetaObject::invokeMethod(
        this, [this, handler] { RunWithErrorBox([this, handler] { (this->*handler)(); }); }, Qt::QueuedConnection);
  };
}

TMorvel::TMorvel(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TMorvel>()) {
  ui->setupUi(this);
  ApplyCharacterHeights(this);
  // The client area is fixed; the menu bar comes on top of it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  NameSeparators(ui->Datei, QStringLiteral("N1"));
  NameSeparators(ui->Hilfe, QStringLiteral("N2"));
  NameSeparators(ui->Schluessel, QStringLiteral("N3"));
  QPalette highlight = ui->LabelUeberschrift->palette();
  highlight.setColor(QPalette::WindowText, highlight.color(QPalette::Highlight));
  ui->LabelUeberschrift->setPalette(highlight);
  for (QLabel* label : {ui->LabelAnzeige, ui->LabelUeberschrift, ui->LabelOriginal}) label->adjustSize();
  ui->Eingabe->setFocus();

  connect(ui->Laden, &QAction::triggered, this, Handler(&TMorvel::LadenClick));
  connect(ui->Speichern, &QAction::triggered, this, Handler(&TMorvel::SpeichernClick));
  connect(ui->Ende, &QAction::triggered, this, Handler(&TMorvel::EndeClick));
  connect(ui->Verschluesseln, &QAction::triggered, this, Handler(&TMorvel::VerschluesselnClick));
  connect(ui->entschluesseln, &QAction::triggered, this, Handler(&TMorvel::EntschluesselnClick));
  connect(ui->StandardNormal, &QAction::triggered, this, Handler(&TMorvel::StandardNormalClick));
  connect(ui->StandardZufall, &QAction::triggered, this, Handler(&TMorvel::StandardZufallClick));
  connect(ui->ErweitertNormal, &QAction::triggered, this, Handler(&TMorvel::ErweitertNormalClick));
  connect(ui->ErweitertZufall, &QAction::triggered, this, Handler(&TMorvel::ErweitertZufallClick));
  connect(ui->Neu, &QAction::triggered, this, Handler(&TMorvel::NeuClick));
  connect(ui->generieren, &QAction::triggered, this, Handler(&TMorvel::GenerierenClick));
  connect(ui->SWLaden, &QAction::triggered, this, Handler(&TMorvel::SWLadenClick));
  connect(ui->SwSpeichern, &QAction::triggered, this, Handler(&TMorvel::SwSpeichernClick));
  connect(ui->SWB, &QAction::triggered, this, Handler(&TMorvel::SWBClick));
  connect(ui->Knacken, &QAction::triggered, this, Handler(&TMorvel::KnackenClick));
  connect(ui->Start, &QAction::triggered, this, Handler(&TMorvel::StartClick));
  connect(ui->Tips, &QAction::triggered, this, Handler(&TMorvel::TipsClick));
  connect(ui->Info1, &QAction::triggered, this, Handler(&TMorvel::Info1Click));

  FormCreate();
}

TMorvel::~TMorvel() = default;

void TMorvel::setHelpWindows(QDialog* infoBox, QDialog* regelnBox) {
  info_box_ = infoBox;
  regeln_box_ = regelnBox;
}

void TMorvel::setAlphabetPair(const AlphabetPair& pair) {
  KlartextAlphabet = pair.plain;
  CodierungsAlphabet = pair.code;
}

// --- window events ---

void TMorvel::FormCreate() {
  ProcessGenerator().SeedFromClock();
  ui->StandardNormal->setChecked(true);
  setAlphabetPair(StandardPair());
}

void TMorvel::FormCloseQuery(bool& can_close) {
  if (ShowMessageBox(this, BoxKind::kConfirmation, QStringLiteral("Willst du wirklich beenden?"),
                     kButtonJa | kButtonNein) != BoxResult::kJa) {
    can_close = false;
    return;
  }
  ShowMessageBox(this, BoxKind::kInformation, QStringLiteral("Herr Vigenére verabschiedet sich."), kButtonOk);
}

bool TMorvel::ConfirmEnd() {
  if (end_confirmed_) return true;
  bool can_close = true;
  FormCloseQuery(can_close);
  end_confirmed_ = can_close;
  return can_close;
}

void TMorvel::closeEvent(QCloseEvent* event) {
  // A close request stops the work at once: the field has its old text
  // back before the question.
  if (fill_) fill_->Cancel();
  if (ConfirmEnd()) {
    // Start may still wait for its unowned box; the program ends anyway.
    CloseUnownedBoxes();
    // So may a help or analysis window that the end of the session (or an
    // assistive tool pressing Beenden) found open: it closes as if cancelled.
    for (QDialog* window : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
      if (window->isVisible()) window->reject();
    }
    event->accept();
  } else {
    event->ignore();
  }
}

void TMorvel::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_before_) return;
  shown_before_ = true;
  CentreOnScreen(this);
}

// --- Datei ---

void TMorvel::Fill(QPlainTextEdit& field, std::string text, const QString& label) {
  if (text.size() <= kOneStepFill) {
    BusyCursor busy;
    SetFieldText(field, std::move(text));
    return;
  }
  // Converted on another thread, while the window answers.
  Fill(field, std::function<std::string()>([text = std::move(text)]() mutable { return std::move(text); }), label);
}

void TMorvel::Fill(QPlainTextEdit& field, std::function<std::string()> make, const QString& label) {
  // The window takes no commands while a fill runs; a second one would be
  // a fault of the window.
  Q_ASSERT(!fill_);
  if (fill_) fill_->Cancel();
  fill_ = std::make_unique<StepwiseFill>(label, this);
  connect(fill_.get(), &StepwiseFill::finished, this, &TMorvel::FillEnded);
  connect(fill_.get(), &StepwiseFill::failed, this, [this](const std::exception_ptr& error) {
    FillEnded();
    ShowErrorBox(FailureMessage(error));
  });
  try {
    fill_->Start(field, std::move(make));
  } catch (...) {
    // Out of memory before the work began: no signal will end this fill,
    // so it goes now and the window takes input again.
    fill_.reset();
    throw;
  }
}

void TMorvel::FillEnded() {
  // Called from the fill's own signal: deleted once that has returned.
  if (fill_) fill_.release()->deleteLater();
}

void TMorvel::LoadFieldFromFile(QPlainTextEdit& field) {
  const std::optional<QString> name = DateiLesen.execute(this);
  if (!name) {
    ShowMessageBox(this, BoxKind::kError, QStringLiteral("Es wurde keine Datei gewählt!"), kButtonOk);
    return;
  }
  LoadFieldFromName(field, *name);
}

void TMorvel::OpenFile(const QString& name) {
  QPlainTextEdit& field =
      name.endsWith(QStringLiteral(".swd"), Qt::CaseInsensitive) ? *ui->SchluesselWort : *ui->Eingabe;
  RunWithErrorBox([this, &field, &name] { LoadFieldFromName(field, name); });
}

void TMorvel::LoadFieldFromName(QPlainTextEdit& field, const QString& name) {
  // A file that cannot be read, or is too long, throws before the field
  // changes, so the field keeps its text.
  // A pipe without a writer would hang the window: only regular files and
  // devices are read.
  auto load = [name] { return LoadFieldText(name, kFieldCapacity, ReadableFiles::kRegularOrDevice); };
  if (QFileInfo(name).size() > static_cast<qint64>(kOneStepFill)) {
    // Read and converted on another thread while the window answers.
    Fill(field, std::function<std::string()>(load), kDateiLaden);
    return;
  }
  std::string text;
  {
    BusyCursor busy;
    text = load();
  }
  Fill(field, std::move(text), kDateiLaden);
}

void TMorvel::SaveFieldToFile(const QPlainTextEdit& field, const QString& filter, const QString& default_extension) {
  if (!FieldHasLines(field)) {
    ShowMessageBox(this, BoxKind::kConfirmation, QStringLiteral("Keine Daten!"), kButtonOk);
    return;
  }
  DateiSpeichern.setFilter(filter);
  DateiSpeichern.setOverwritePrompt(true);
  DateiSpeichern.setDefaultSuffix(default_extension);
  const std::optional<QString> name = DateiSpeichern.execute(this);
  if (!name) {
    ShowMessageBox(this, BoxKind::kWarning, QStringLiteral("Die Datei wurde nicht gespeichert!"), kButtonOk);
    return;
  }
  BusyCursor busy;
  // Read only now: no copy of a large text is held while the dialog waits.
  SaveFieldText(*name, FieldText(field));
}

void TMorvel::LadenClick() {
  DateiLesen.setFilter(kOeffnenFilter);
  DateiLesen.setDefaultSuffix(QStringLiteral("pas"));
  LoadFieldFromFile(*ui->Eingabe);
}

void TMorvel::SpeichernClick() { SaveFieldToFile(*ui->Ausgabe, kCodeSpeichernFilter, QStringLiteral("cod")); }

void TMorvel::EndeClick() { close(); }

// --- Codierungsart ---

Direction TMorvel::CurrentDirection() const {
  return ui->Verschluesseln->isChecked() ? Direction::kEncrypt : Direction::kDecrypt;
}

AlphabetMode TMorvel::CurrentMode() const {
  if (ui->StandardZufall->isChecked()) return AlphabetMode::kStandardRandom;
  if (ui->ErweitertNormal->isChecked()) return AlphabetMode::kExtendedNormal;
  if (ui->ErweitertZufall->isChecked()) return AlphabetMode::kExtendedRandom;
  return AlphabetMode::kStandardNormal;
}

void TMorvel::SetAnzeige(const QString& caption, const QColor& colour) {
  ui->LabelAnzeige->setText(caption);
  QPalette palette = ui->LabelAnzeige->palette();
  palette.setColor(QPalette::WindowText, colour);
  ui->LabelAnzeige->setPalette(palette);
  ui->LabelAnzeige->adjustSize();
}

void TMorvel::VerschluesselnClick() {
  ui->Verschluesseln->setChecked(true);
  SetAnzeige(QStringLiteral("verschlüsselte Datei"), QColor(255, 0, 0));
}

void TMorvel::EntschluesselnClick() {
  ui->entschluesseln->setChecked(true);
  SetAnzeige(QStringLiteral("entschlüsselte Datei"), QColor(0, 255, 0));
}

// --- Alphabet ---

void TMorvel::StandardNormalClick() {
  ui->StandardNormal->setChecked(true);
  setAlphabetPair(StandardPair());
}

void TMorvel::StandardZufallClick() {
  ui->StandardZufall->setChecked(true);
  Zufall();
}

void TMorvel::ErweitertNormalClick() {
  ui->ErweitertNormal->setChecked(true);
  setAlphabetPair(ExtendedPair());
}

void TMorvel::ErweitertZufallClick() {
  ui->ErweitertZufall->setChecked(true);
  Zufall();
}

void TMorvel::Zufall() {
  StartZahl = std::string(kDefaultStartNumberText);
  QString text = FromCp1252(StartZahl);
  if (InputQuery(this, QStringLiteral("Zufallsalfabet"), QStringLiteral("Gib die Startzahl ein"), text)) {
    StartZahl = ToCp1252(text);
  } else {
    StartZahl = std::string(kFallbackStartNumberText);
  }
  // A text that is no integer ends the command here: the item stays
  // checked, StartZahl keeps the text, the pair and generator stay.
  const std::int32_t number = ParseInteger(StartZahl);
  setAlphabetPair(PairForMode(CurrentMode(), ProcessGenerator(), number));
  ShowPlainMessage(this, FromCp1252(KlartextAlphabet + '\r' + CodierungsAlphabet));
}

// --- Schlüsselwort ---

void TMorvel::NeuClick() { SetFieldText(*ui->SchluesselWort, std::string_view()); }

void TMorvel::GenerierenClick() {
  QString text = FromCp1252(kDefaultKeyLengthText);
  if (!InputQuery(this, QStringLiteral("Zufallsschlüssel"), QStringLiteral("Gib die Länge ein"), text)) {
    text = FromCp1252(kCancelledKeyLengthText);
  }
  const std::int32_t length = ParseInteger(ToCp1252(text));
  // Refused before any draw, so the key field and the generator stay.
  if (length > kMaxKeyLength) throw Error(messages::Windows1252Of(messages::kTextTooLong));
  std::string key;
  {
    BusyCursor busy;
    key = OneLine(RandomKey(ProcessGenerator(), KlartextAlphabet, length));
  }
  Fill(*ui->SchluesselWort, std::move(key), kSchluesselEintragen);
}

void TMorvel::SWLadenClick() {
  DateiLesen.setFilter(kSchluesselLadenFilter);
  DateiLesen.setDefaultSuffix(QStringLiteral("swd"));
  LoadFieldFromFile(*ui->SchluesselWort);
}

void TMorvel::SwSpeichernClick() {
  SaveFieldToFile(*ui->SchluesselWort, kSchluesselSpeichernFilter, QStringLiteral("swd"));
}

void TMorvel::SWBClick() {
  if (!FieldHasLines(*ui->Eingabe) || !FieldHasLines(*ui->Ausgabe)) {
    ShowMessageBox(this, BoxKind::kInformation, kNichtsZuVerarbeiten, kButtonOk);
    return;
  }
  std::optional<std::string> key;
  {
    BusyCursor busy;
    key = ReconstructKey(JoinLines(FieldText(*ui->Eingabe)), JoinLines(FieldText(*ui->Ausgabe)), alphabetPair());
  }
  if (!key) {
    ShowMessageBox(this, BoxKind::kInformation, QString::fromUtf8(messages::kLengthsDiffer), kButtonOk);
    return;
  }
  // Refused before the key field changes.
  if (key->size() > static_cast<std::size_t>(kMaxKeyLength))
    throw Error(messages::Windows1252Of(messages::kTextTooLong));
  std::string line = OneLine(*key);
  key.reset();
  Fill(*ui->SchluesselWort, std::move(line), kSchluesselEintragen);
}

std::optional<std::int32_t> TMorvel::KnownStartNumber() const {
  const AlphabetMode mode = CurrentMode();
  if (!IsRandomMode(mode)) return std::nullopt;
  std::int32_t number = 0;
  try {
    number = ParseInteger(StartZahl);
  } catch (const NotAnInteger&) {
    return std::nullopt;
  }
  // A number that failed to parse left an older pair in force.
  Generator generator;
  if (PairForMode(mode, generator, number) != alphabetPair()) return std::nullopt;
  return number;
}

void TMorvel::KnackenClick() {
  if (!FieldHasLines(*ui->Eingabe)) {
    ShowMessageBox(this, BoxKind::kInformation, kNichtsZuVerarbeiten, kButtonOk);
    return;
  }
  AnalyseInput input;
  {
    BusyCursor busy;
    input.text = FieldText(*ui->Eingabe);
  }
  input.mode = CurrentMode();
  input.pair = alphabetPair();
  input.start_number = KnownStartNumber();
  TAnalyse analyse(std::move(input), this);
  if (analyse.exec() != QDialog::Accepted) return;
  const AnalyseChoice& choice = analyse.choice();
  // A key longer than the key field holds is refused before anything changes.
  if (choice.key.size() > static_cast<std::size_t>(kMaxKeyLength)) {
    throw Error(messages::Windows1252Of(messages::kTextTooLong));
  }
  if (choice.start_number && choice.pair != alphabetPair()) {
    setAlphabetPair(choice.pair);
    StartZahl = std::to_string(*choice.start_number);
  }
  SetFieldText(*ui->SchluesselWort, OneLine(choice.key));
  EntschluesselnClick();
}

// --- Start ---

void TMorvel::StartClick() {
  if (!FieldHasLines(*ui->Eingabe)) {
    ShowMessageBox(this, BoxKind::kInformation, kNichtsZuVerarbeiten, kButtonOk);
    return;
  }
  const std::string key = JoinLines(FieldText(*ui->SchluesselWort));
  if (key.empty()) {
    // Unowned, so the window stays usable while it is open.
    ShowUnownedErrorBox(QStringLiteral("Eingabefehler"), QString::fromUtf8(messages::kNoKeyWord));
    return;
  }
  const std::string* start_number_line = CurrentMode() == AlphabetMode::kStandardRandom ? &StartZahl : nullptr;
  if (FieldCharacters(*ui->Eingabe) > kOneStepFill) {
    // Transformed and converted on another thread, from copies of its own.
    std::string input;
    {
      BusyCursor busy;
      input = FieldText(*ui->Eingabe);
    }
    auto transform = [input = std::move(input), key, pair = alphabetPair(), direction = CurrentDirection(),
                      line = start_number_line ? std::optional<std::string>(*start_number_line) : std::nullopt] {
      std::string output = StartOutput(input, key, pair, direction, line ? &*line : nullptr);
      // A full input field and the start number line would make a code
      // file that Öffnen refuses: refused here instead, before the field
      // changes.
      if (output.size() > kFieldCapacity) throw Error(messages::Windows1252Of(messages::kTextTooLong));
      return output;
    };
    Fill(*ui->Ausgabe, std::function<std::string()>(std::move(transform)), kErgebnisEintragen);
    return;
  }
  std::string output;
  {
    BusyCursor busy;
    // The whole output is made first and then set: a failure leaves the
    // output field as it was, and a large text is laid out only once.
    // Two statements, so that the input's copy is gone before the output is
    // laid out, and the output's bytes go before the field copies them.
    output = StartOutput(FieldText(*ui->Eingabe), key, alphabetPair(), CurrentDirection(), start_number_line);
  }
  // A full input field and the start number line would make a code file
  // that Öffnen refuses: refused here instead, before the field changes.
  if (output.size() > kFieldCapacity) throw Error(messages::Windows1252Of(messages::kTextTooLong));
  Fill(*ui->Ausgabe, std::move(output), kErgebnisEintragen);
}

// --- Hilfe ---

void TMorvel::TipsClick() {
  if (regeln_box_) regeln_box_->exec();
}

void TMorvel::Info1Click() {
  if (info_box_) info_box_->exec();
}

}  // namespace tessaplex
