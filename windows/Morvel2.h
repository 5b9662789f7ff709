// SPDX-License-Identifier: GPL-3.0-or-later
// The main window TMorvel: the key word, input and output fields, the menus and their commands.
#pragma once
// The main window: the key field, the input and output fields, the menu of
// directions, alphabets and key commands, and Start. It owns all of the
// program's state: the three fields, the alphabet pair and the text of the
// last start number. The cipher work itself is done by the engine.

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/alphabet.h"
#include "engine/vigenere.h"
#include "toolkit/file_dialog.h"
#include "toolkit/stepwise_fill.h"

class QDialog;
class QPlainTextEdit;

namespace Ui {
class TMorvel;
}

namespace tessaplex {

class TMorvel : public QMainWindow {
 public:
  // Builds the window from its form, connects every menu item to its
  // handler and runs FormCreate. The window is hidden until shown.
  explicit TMorvel(QWidget* parent = nullptr);
  ~TMorvel() override;

  // The about and instructions windows that Hilfe › Info and Hilfe › Tips
  // show modally; either may be null, and then its command does nothing.
  // The window does not own them.
  void setHelpWindows(QDialog* infoBox, QDialog* regelnBox);

  // The alphabet pair in force (`KlartextAlphabet`, `CodierungsAlphabet`).
  AlphabetPair alphabetPair() const { return {KlartextAlphabet, CodierungsAlphabet}; }
  // Replaces the pair; both alphabets must hold the same distinct characters.
  void setAlphabetPair(const AlphabetPair& pair);
  // The text of the last start number (Windows-1252), "" before the first
  // random alphabet command.
  const std::string& startZahl() const { return StartZahl; }
  void setStartZahl(std::string text) { StartZahl = std::move(text); }
  // The alphabet mode of the checked item of the Alphabet menu.
  AlphabetMode CurrentMode() const;

  // Opens the file `name` that the program was started with (Windows opens
  // .cod and .swd files so): a key file (.swd) into Schlüsselwort as
  // Schlüsselwort › Laden does, any other into Original as Datei › Öffnen
  // does. A file that cannot be read shows the error box, and the fields
  // keep their texts.
  void OpenFile(const QString& name);

  // Asks the close question of the window (for the end of the desktop
  // session). Returns true when the user answered Ja; then the goodbye has
  // been shown and a later close of the window asks no more.
  bool ConfirmEnd();

  // Whether a long fill runs (behind its progress box, shown or not yet):
  // the command that started it has returned, and the window takes no
  // keys or clicks until it ends.
  [[nodiscard]] bool busy() const { return fill_ != nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Runs `handler` as a menu command from the event loop, after the item's
  // trigger() has returned: an error raised in it ends it and is shown in
  // the error box.
  auto Handler(void (TMorvel::*handler)());

  void FormCreate();
  void FormCloseQuery(bool& can_close);

  void LadenClick();
  void SpeichernClick();
  void EndeClick();
  void VerschluesselnClick();
  void EntschluesselnClick();
  void StandardNormalClick();
  void StandardZufallClick();
  void ErweitertNormalClick();
  void ErweitertZufallClick();
  void NeuClick();
  void GenerierenClick();
  void SWLadenClick();
  void SwSpeichernClick();
  void SWBClick();
  void KnackenClick();
  void StartClick();
  void TipsClick();
  void Info1Click();

  // Asks for a start number and builds the random pair from it (base set
  // by the checked random item), then shows the two alphabets.
  void Zufall();

  // Shows DateiLesen and loads the chosen file into `field`; a cancelled
  // dialog is reported and changes nothing.
  void LoadFieldFromFile(QPlainTextEdit& field);
  // Loads the file `name` into `field`; throws Error when it cannot.
  void LoadFieldFromName(QPlainTextEdit& field, const QString& name);
  // Saves `field` to a file chosen in DateiSpeichern with `filter` and
  // `default_extension`; a field without lines is refused first ("Keine
  // Daten!"), a cancelled dialog is reported.
  void SaveFieldToFile(const QPlainTextEdit& field, const QString& filter, const QString& default_extension);

  // The start number the pair in force was built from, when a random
  // item is checked and StartZahl parsed into this very pair.
  std::optional<std::int32_t> KnownStartNumber() const;

  // Replaces the text of `field` by `text`: at most kOneStepFill bytes at
  // once, a longer text through a StepwiseFill with the progress text
  // `label`, which returns at once and ends in FillEnded. Cancelled, the
  // field keeps its text; a close request meanwhile cancels it and is
  // asked at once.
  void Fill(QPlainTextEdit& field, std::string text, const QString& label);
  // The same for the text `make` returns, made on another thread (see
  // StepwiseFill::Start); what `make` throws is shown in the error box.
  void Fill(QPlainTextEdit& field, std::function<std::string()> make, const QString& label);
  // Ends the running fill (its signal has come): the window is free again.
  void FillEnded();

  Direction CurrentDirection() const;
  void SetAnzeige(const QString& caption, const QColor& colour);

  // The form: the three fields, the labels and the menu with its items.
  std::unique_ptr<Ui::TMorvel> ui;

  std::string KlartextAlphabet;
  std::string CodierungsAlphabet;
  std::string StartZahl;

  // The open and save dialogs, which keep the last name and file type
  // between uses, whichever command opens them.
  FileDialog DateiLesen{FileDialog::Kind::Open, QStringLiteral("DateiLesen")};
  FileDialog DateiSpeichern{FileDialog::Kind::Save, QStringLiteral("DateiSpeichern")};

  QPointer<QDialog> info_box_;
  QPointer<QDialog> regeln_box_;
  // The fill running now, null when none. Destroyed before the fields.
  std::unique_ptr<StepwiseFill> fill_;
  bool end_confirmed_ = false;
  bool shown_before_ = false;
};

}  // namespace tessaplex
