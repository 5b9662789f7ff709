// SPDX-License-Identifier: GPL-3.0-or-later
// A field filled in pieces holds what the same text set in one step gives;
// a fill cancelled while its text is made or after pieces are in, or one
// whose text cannot be made, leaves the field as it was.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "modal_answer.h"
#include "toolkit/field_text.h"
#include "toolkit/stepwise_fill.h"
#include "toolkit/wrapping_field.h"

namespace tessaplex {
namespace {

std::string Line(std::size_t length, char first) {
  std::string line(length, first);
  for (std::size_t i = 0; i < length; ++i) line[i] = static_cast<char>(first + i % 7);
  return line;
}

std::string Lines(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "ZEILE " + std::to_string(i) + "\r\n";
  return text;
}

// How a fill ended.
struct Ended {
  bool ended = false;
  bool complete = false;
  std::exception_ptr error;
};

// Starts `fill` on `field` with `make` and runs the event loop until it
// ends; `during` runs on each turn meanwhile.
Ended RunToEnd(
    StepwiseFill& fill, QPlainTextEdit& field, std::function<std::string()> make,
    const std::function<void()>& during = [] {}) {
  Ended ended;
  QObject::connect(&fill, &StepwiseFill::finished,
                   [&](bool complete) { ended.ended = true, ended.complete = complete; });
  QObject::connect(&fill, &StepwiseFill::failed, [&](const std::exception_ptr& error) {
    ended.ended = true;
    ended.error = error;
  });
  fill.Start(field, std::move(make));
  EXPECT_TRUE(fill.running());
  EXPECT_TRUE(testing::WaitUntil(
      [&] {
        if (!ended.ended) during();
        return ended.ended;
      },
      120'000));
  EXPECT_FALSE(fill.running());
  return ended;
}

std::function<std::string()> Giving(std::string text) {
  return [text = std::move(text)]() mutable { return std::move(text); };
}

TEST(StepwiseFill, GivesTheTextAndParagraphsOfASetInOneStep) {
  const struct {
    bool wraps;
    std::string text;
    int paragraphs;  // as SetFieldText makes them
    const char* why;
  } cases[] = {
      {true, Line(3'000'000, 'A') + "\r\n", 3001, "a generated key: soft rows over many pieces, then its break"},
      {true, "AB\r\n" + Line(1'500'000, 'K') + "\r\n\r\n" + Line(1'500'000, 'a'), 3002,
       "long lines between short ones, without a final break"},
      {false, Lines(160'000), 160'001, "short lines in a field that does not wrap"},
  };
  for (const auto& c : cases) {
    WrappingField field;
    field.resize(593, 89);
    if (!c.wraps) field.setLineWrapMode(QPlainTextEdit::NoWrap);
    SetFieldText(field, std::string_view("OLD\r\nTEXT"));  // replaced, not added to
    ASSERT_GT(c.text.size(), kOneStepFill) << c.why;
    StepwiseFill fill(QStringLiteral("test"), &field);
    ASSERT_TRUE(RunToEnd(fill, field, Giving(c.text)).complete) << c.why;
    EXPECT_EQ(FieldText(field), c.text) << c.why;
    EXPECT_EQ(FieldTextSize(field), c.text.size()) << c.why;
    EXPECT_EQ(field.document()->blockCount(), c.paragraphs) << c.why;
    if (c.wraps) {
      EXPECT_EQ(field.wordWrapMode(), QTextOption::WrapAnywhere) << c.why;
    }
  }
}

// How often OnFirstPiece acted: each time, pieces were in.
int acted_after_pieces = 0;

// Runs `act` once, as soon as the first piece of `fill` is in: from the
// progress bar's own signal, so that no turn of the event loop can take in
// every piece first.
void OnFirstPiece(StepwiseFill& fill, std::function<void()> act) {
  QProgressBar* bar = fill.progressBox()->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  if (bar->property("tessaplex_test_hooked").toBool()) return;
  bar->setProperty("tessaplex_test_hooked", true);
  auto done = std::make_shared<bool>(false);
  QObject::connect(bar, &QProgressBar::valueChanged, bar, [act = std::move(act), done](int value) {
    if (value <= 0 || *done) return;
    *done = true;
    ++acted_after_pieces;
    act();
  });
}

TEST(StepwiseFill, ACancelledOrFailedFillLeavesTheOldText) {
  // Cancelled while the text is made: `make` waits until then.
  // Shared with the other thread, which may outlive the test.
  const auto cancelled = std::make_shared<std::atomic<bool>>(false);
  const auto made_after_cancel = [cancelled] {
    while (!*cancelled) QThread::msleep(1);
    return Line(3'000'000, 'A');
  };
  const struct {
    std::function<std::string()> make;
    // Acts on the running fill each turn of the event loop.
    std::function<void(StepwiseFill&)> act;
    bool failed;
    const char* why;
  } cases[] = {
      {made_after_cancel,
       [cancelled](StepwiseFill& fill) {
         fill.Cancel();
         *cancelled = true;
       },
       false, "cancelled while the text is made"},
      {Giving(Line(3'000'000, 'A')),
       [](StepwiseFill& fill) {
         // Once the first piece is in, and so before the last, however
         // busy the machine: from the piece's own progress.
         OnFirstPiece(fill, [&fill] { fill.Cancel(); });
       },
       false, "cancelled after pieces are in"},
      {Giving(Line(3'000'000, 'A')),
       [](StepwiseFill& fill) {
         OnFirstPiece(fill, [&fill] {
           for (auto* button : fill.progressBox()->findChildren<QPushButton*>()) {
             if (button->text() == "Abbrechen") button->click();
           }
         });
       },
       false, "Abbrechen in the progress box after pieces are in"},
      {[]() -> std::string { throw std::runtime_error("kaputt"); }, [](StepwiseFill&) {}, true,
       "the text cannot be made"},
  };
  for (const auto& c : cases) {
    WrappingField field;
    field.resize(593, 89);
    SetFieldText(field, std::string_view("OLD\r\nTEXT"));
    StepwiseFill fill(QStringLiteral("test"), &field);
    const int acted_before = acted_after_pieces;
    const Ended ended = RunToEnd(fill, field, c.make, [&] { c.act(fill); });
    EXPECT_FALSE(ended.complete) << c.why;
    EXPECT_EQ(ended.error != nullptr, c.failed) << c.why;
    EXPECT_EQ(FieldText(field), "OLD\r\nTEXT") << c.why;
    EXPECT_EQ(field.document()->blockCount(), 2) << c.why;
    EXPECT_EQ(field.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere) << c.why << ": the old wrap mode";
    EXPECT_TRUE(field.document()->isUndoRedoEnabled()) << c.why;
    if (std::string_view(c.why).find("pieces") != std::string_view::npos) {
      EXPECT_EQ(acted_after_pieces, acted_before + 1) << c.why << ": pieces were in when it was cancelled";
    }
  }
}

}  // namespace
}  // namespace tessaplex
