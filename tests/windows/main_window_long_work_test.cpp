// SPDX-License-Identifier: GPL-3.0-or-later
// Long work in the main window: Öffnen, Start, generieren and rekonstruieren
// of texts of megabytes fill their field in pieces behind a progress box;
// Abbrechen, or a close request, leaves every field as it was.

#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "engine/alphabet.h"
#include "engine/defaults.h"
#include "engine/text_lines.h"
#include "engine/vigenere.h"
#include "main_window_fixture.h"
#include "toolkit/file_dialog.h"
#include "toolkit/stepwise_fill.h"

namespace tessaplex {
namespace {

using testing::ModalAnswer;

// Lines of text, of more than `more_than` bytes (by default more than are
// filled in one step, in three pieces).
std::string LongText(std::size_t more_than = kOneStepFill + kFillPiece) {
  std::string text;
  for (int i = 0; text.size() <= more_than; ++i) {
    text += "ZEILE NUMMER " + std::to_string(i) + " MIT TEXT\r\n";
  }
  return text;
}

class LongWork : public MainWindowInFolderTest {
 protected:
  // When a fill acts on it: while the text is made on another thread, or
  // once the first of its pieces is in the field, or once the progress box
  // shows (after about a second).
  enum class When { kMaking, kFilling, kShown };

  // Acts on the window's progress box once it exists, whether or not it is
  // shown yet (for kShown, once it shows).
  class WhileFilling {
   public:
    WhileFilling(QWidget* window, const std::function<void(QProgressDialog*)>& act, When when = When::kMaking) {
      timer_.setInterval(0);
      QObject::connect(&timer_, &QTimer::timeout, [this, window, act, when] {
        auto* progress = window->findChild<QProgressDialog*>();
        const bool now = progress && (when == When::kMaking || (when == When::kFilling && progress->value() > 0) ||
                                      (when == When::kShown && progress->isVisible()));
        if (now) {
          timer_.stop();
          acted_ = true;
          act(progress);
        }
      });
      timer_.start();
    }
    bool acted() const { return acted_; }

   private:
    QTimer timer_;
    bool acted_ = false;
  };

  static void PressAbbrechen(QProgressDialog* progress) {
    for (auto* button : progress->findChildren<QPushButton*>()) {
      if (button->text() == "Abbrechen") button->click();
    }
  }

  QString Open(const QString& name) { return RunWithFile("Laden", FileDialog::OpenCaption(), name); }

  // The close request of the window system (the title bar's close button),
  // which Qt handles otherwise than close(): it is dropped for a window
  // that a modal box blocks.
  void CloseFromWindowSystem() {
    ASSERT_NE(window_->windowHandle(), nullptr);
    QWindowSystemInterface::handleCloseEvent(window_->windowHandle());
    QCoreApplication::processEvents();
  }
};

TEST_F(LongWork, AbbrechenLeavesEveryFieldAsItWas) {
  const std::string text = LongText();
  Write("lang.txt", text);
  const std::string cipher = StartOutput(text, "SPRACHBAUM", StandardPair(), Direction::kEncrypt, nullptr);
  const std::size_t letters = JoinLines(text).size();
  const struct {
    std::function<void()> set_up;
    std::function<void()> command;
    const char* field;
    std::function<bool(const std::string&)> filled;
    const char* label;  // the progress box's text
    const char* why;
  } cases[] = {
      {[] {}, [this] { EXPECT_EQ(Open("lang.txt"), "") << "no box after a cancel"; }, "Eingabe",
       [&](const std::string& t) { return t == text; }, "Die Datei wird geladen …", "Öffnen"},
      {[] {},
       [this] {
         EXPECT_EQ(RunWithFile("SWLaden", FileDialog::OpenCaption(), "lang.txt"), "") << "no box after a cancel";
       },
       "SchluesselWort", [&](const std::string& t) { return t == text; }, "Die Datei wird geladen …",
       "Schlüsselwort › Laden"},
      {[&] { SetText("Eingabe", text), SetText("Ausgabe", "ALT\r\n"), SetText("SchluesselWort", "SPRACHBAUM\r\n"); },
       [this] { Trigger("Start"); }, "Ausgabe", [&](const std::string& t) { return t == cipher; },
       "Das Ergebnis wird eingetragen …", "Start"},
      {[] {},
       [this] {
         ModalAnswer prompt("Zufallsschlüssel", ModalAnswer::Type("3000000", "OK"));
         Trigger("generieren");
       },
       "SchluesselWort", [](const std::string& t) { return t.size() == 3'000'002 && t.find('\r') == 3'000'000; },
       "Der Schlüssel wird eingetragen …", "generieren"},
      {[&] { SetText("Eingabe", text), SetText("Ausgabe", cipher); }, [this] { Trigger("SWB"); }, "SchluesselWort",
       [&](const std::string& t) { return t.size() == letters + 2 && t.starts_with("SPRAC"); },
       "Der Schlüssel wird eingetragen …", "rekonstruieren"},
  };
  for (const auto& c : cases) {
    c.set_up();
    const std::string before[] = {Text("Eingabe"), Text("Ausgabe"), Text("SchluesselWort")};
    for (const When when : {When::kMaking, When::kFilling}) {
      const std::string why = std::string(c.why) + (when == When::kMaking ? ", while made" : ", while filled");
      QString label;
      {
        WhileFilling cancel(
            window_.get(),
            [&label](QProgressDialog* progress) {
              label = progress->labelText();
              PressAbbrechen(progress);
            },
            when);
        c.command();
        ASSERT_TRUE(cancel.acted()) << why;
      }
      EXPECT_EQ(label, QString::fromUtf8(c.label)) << why;
      EXPECT_EQ(Text("Eingabe"), before[0]) << why;
      EXPECT_EQ(Text("Ausgabe"), before[1]) << why;
      EXPECT_EQ(Text("SchluesselWort"), before[2]) << why;
      EXPECT_EQ(window_->findChild<QProgressDialog*>(), nullptr) << why << ": the box is gone";
    }

    c.command();
    EXPECT_TRUE(c.filled(Text(c.field))) << c.why << ": a fill that runs to its end";
  }
}

TEST_F(LongWork, TheWindowSystemsCloseStopsTheWorkAndAsks) {
  const struct {
    When when;
    std::size_t bytes;  // of the input, more than
    const char* answer;
    const char* why;
  } cases[] = {
      {When::kMaking, kOneStepFill + kFillPiece, "Nein", "while the output is made: Nein keeps the window"},
      {When::kFilling, kOneStepFill + kFillPiece, "Nein", "once pieces are in: Nein keeps the window"},
      // Long enough for the box to show: Qt drops the window system's close
      // request for a window behind a modal box.
      {When::kShown, 40'000'000, "Nein", "while the progress box shows: Nein keeps the window"},
      {When::kFilling, kOneStepFill + kFillPiece, "Ja", "once pieces are in: Ja ends the program"},
  };
  for (const auto& c : cases) {
    window_->show();
    SetText("Eingabe", LongText(c.bytes));
    SetText("Ausgabe", "ALT\r\n");
    std::string output_when_asked;
    ModalAnswer question("Bestätigung", [&](QDialog* box) {
      output_when_asked = Text("Ausgabe");
      return ModalAnswer::Press(c.answer)(box);
    });
    ModalAnswer goodbye("Information", ModalAnswer::Press("OK"));
    {
      WhileFilling close(
          window_.get(), [this](QProgressDialog*) { CloseFromWindowSystem(); }, c.when);
      Trigger("Start");
      ASSERT_TRUE(close.acted()) << c.why;
    }
    EXPECT_TRUE(question.answered()) << c.why << ": asked while the work would still run";
    EXPECT_EQ(question.text(), "Willst du wirklich beenden?") << c.why;
    EXPECT_EQ(output_when_asked, "ALT\r\n") << c.why << ": asked once the output had its old text back";
    EXPECT_EQ(window_->isVisible(), std::string_view(c.answer) == "Nein") << c.why;
    EXPECT_EQ(goodbye.answered(), std::string_view(c.answer) == "Ja") << c.why;
    EXPECT_EQ(Text("Ausgabe"), "ALT\r\n") << c.why;
    EXPECT_FALSE(window_->busy()) << c.why;
  }
}

TEST_F(LongWork, AFailedFillShowsItsErrorAndLeavesTheWindowFree) {
  // Over the field's capacity: refused on the other thread, after the
  // fill began.
  Write("riesig.txt", std::string(kFieldCapacity + 1, 'A'));
  SetText("Eingabe", "ALT\r\n");
  EXPECT_EQ(Open("riesig.txt"), "Text überschreitet Memo-Kapazität.");
  EXPECT_EQ(Text("Eingabe"), "ALT\r\n");
  EXPECT_FALSE(window_->busy());
  EXPECT_EQ(window_->findChild<QProgressDialog*>(), nullptr) << "the box is gone";
  // The window is free again: a close request is asked at once.
  ModalAnswer question("Bestätigung", ModalAnswer::Press("Nein"));
  CloseFromWindowSystem();
  EXPECT_TRUE(question.answered());
  EXPECT_TRUE(window_->isVisible());
}

}  // namespace
}  // namespace tessaplex
