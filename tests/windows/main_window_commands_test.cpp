// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: Start, the alphabet items with their start
// number, the key commands, with their boxes answered as the user would.

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "engine/alphabet.h"
#include "engine/defaults.h"
#include "engine/random.h"
#include "engine/text_lines.h"
#include "engine/vigenere.h"
#include "main_window_fixture.h"
#include "toolkit/app_title.h"

namespace tessaplex {
namespace {

using testing::ModalAnswer;

// Triggers the main window's actions by name and checks the text fields, the checked items, the
// alphabet pair and the start number that result. A command that opens a box would wait for the
// user, so each test sets up its ModalAnswer objects before the Trigger call and reads the box's
// text afterwards. Expected values are literals or come straight from the engine functions. Many
// tests rely on the window starting with CODIERUNGSTHEORIE as input, SPRACHBAUM as key and the
// standard pair, and later steps in a test often build on the fields and mode left by earlier
// ones.
constexpr char kCipher[] = "UDUIGYVNAELWVOTPF";

// The plain message that shows a random pair.
QString PairMessage(const AlphabetPair& pair) { return FromCp1252(pair.plain) + "\n" + FromCp1252(pair.code); }

// Draws from a generator of its own, not from ProcessGenerator(). Comparing the window's pair with
// this one therefore also checks that the set and the number alone decide the pair, whatever was
// drawn before.
AlphabetPair PairFor(std::string_view base, std::int32_t number) {
  Generator generator;
  return RandomPair(generator, base, number);
}

class Commands : public MainWindowTest {
 protected:
  // Chooses a random alphabet item and answers its start number prompt
  // with `act`, then its plain message (or error box) with OK. Returns
  // the text of that second box.
  QString ChooseRandom(const char* item, std::function<bool(QDialog*)> act, QString* prompt_text = nullptr) {
    // Both answers must stand ready before Trigger, because the prompt and the box after it open
    // within that one call. They are told apart by their titles.
    ModalAnswer prompt("Zufallsalfabet", [act, prompt_text](QDialog* d) {
      // The text is read before `act` runs, since `act` may type over it and closes the prompt.
      if (prompt_text) *prompt_text = d->findChild<QLineEdit*>()->text();
      return act(d);
    });
    ModalAnswer shown(ApplicationTitle(), ModalAnswer::Press("OK"));
    Trigger(item);
    EXPECT_TRUE(prompt.answered()) << item;
    EXPECT_TRUE(shown.answered()) << item;
    return shown.text();
  }
};

TEST_F(Commands, StartAtOnceEncryptsTheSampleAndRekonstruierenGivesTheKeyBack) {
  Trigger("Start");
  // Letters count from A = 0 and add up modulo 26: C (2) + S (18) = 20 is U, O (14) + P (15) = 29
  // wraps to 3, D.
  EXPECT_EQ(Text("Ausgabe"), std::string(kCipher) + "\r\n");
  Trigger("SWB");
  // One key letter comes back per text letter, so the ten letters of SPRACHBAUM repeat up to the
  // text's 17.
  EXPECT_EQ(Text("SchluesselWort"), "SPRACHBAUMSPRACHB\r\n");
}

TEST_F(Commands, StartDecryptsWithTheSameKey) {
  SetText("Eingabe", std::string(kCipher) + "\r\n");
  Trigger("entschluesseln");
  Trigger("Start");
  EXPECT_EQ(Text("Ausgabe"), "CODIERUNGSTHEORIE\r\n");
}

TEST_F(Commands, StartWithoutKeyShowsTheUnownedBoxAndKeepsTheOutput) {
  for (const char* key : {"", "\r\n\r\n"}) {  // no key, or line breaks only
    SetText("SchluesselWort", key);
    SetText("Ausgabe", "alt\r\n");
    bool window_usable = false;
    ModalAnswer box("Eingabefehler", [&](QDialog* d) {
      // Taken while the box is open: the window is enabled, no modal widget is active and the box
      // has no parent, so the user can go on working beside it.
      window_usable = window_->isEnabled() && !QApplication::activeModalWidget() && d->parentWidget() == nullptr;
      // Other commands run while the box is open.
      Action("entschluesseln")->trigger();
      return ModalAnswer::Press("OK")(d);
    });
    Trigger("Start");
    // The box does not block, so Trigger may return before it is answered; the checks below need
    // the answer to have come.
    ASSERT_TRUE(testing::WaitUntil([&] { return box.answered(); }));
    EXPECT_EQ(box.text(), "Du hast kein Schlüsselwort eingegeben!");
    EXPECT_EQ(box.buttons(), QStringList({"OK"}));
    EXPECT_TRUE(window_usable);
    EXPECT_TRUE(Action("entschluesseln")->isChecked());
    EXPECT_EQ(Text("Ausgabe"), "alt\r\n");
  }
}

TEST_F(Commands, NothingToProcessChangesNoField) {
  SetText("Eingabe", "");
  // A marker text: if Start wrote anything, even an empty result, it would be gone.
  SetText("Ausgabe", "alt\r\n");
  {
    ModalAnswer box("Information", ModalAnswer::Press("OK"));
    Trigger("Start");
    EXPECT_EQ(box.text(), "Es gibt nichts zu verarbeiten!");
  }
  {
    ModalAnswer box("Information", ModalAnswer::Press("OK"));
    Trigger("SWB");
    EXPECT_EQ(box.text(), "Es gibt nichts zu verarbeiten!");
  }
  // Now the reverse: there is an input but no output, which leaves the reconstruction just as
  // little to compare.
  SetText("Eingabe", "ABC\r\n");
  SetText("Ausgabe", "");
  {
    ModalAnswer box("Information", ModalAnswer::Press("OK"));
    Trigger("SWB");
    EXPECT_EQ(box.text(), "Es gibt nichts zu verarbeiten!");
  }
  EXPECT_EQ(Text("SchluesselWort"), "SPRACHBAUM\r\n");
  EXPECT_EQ(Text("Ausgabe"), "");
}

TEST_F(Commands, OneLineBreakGivesOneEmptyLine) {
  // A lone break counts as one empty line and is processed, unlike an empty field, which is
  // refused with a box.
  SetText("Eingabe", "\r\n");
  Trigger("Start");
  EXPECT_EQ(Text("Ausgabe"), "\r\n");
}

TEST_F(Commands, StartNumberLineOnlyInStandardZufall) {
  QString prompt_text;
  EXPECT_EQ(ChooseRandom("StandardZufall", ModalAnswer::Press("OK"), &prompt_text),
            PairMessage(PairFor(kStandardSet, -815)));
  EXPECT_EQ(prompt_text, "-815");
  EXPECT_TRUE(Action("StandardZufall")->isChecked());
  Trigger("Start");
  const std::string output = Text("Ausgabe");
  const auto lines = SplitLines(output);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "-815");
  // StartOutput ends its line with CR LF; cutting to the 17 letters of the text makes it
  // comparable with a split line.
  EXPECT_EQ(lines[0],
            StartOutput("CODIERUNGSTHEORIE", "SPRACHBAUM", PairFor(kStandardSet, -815), Direction::kEncrypt, nullptr)
                .substr(0, 17));

  // The whole output decrypted in the same mode: the text comes back, the
  // start number line is copied and added once more.
  SetText("Eingabe", output);
  // The sign and digits of -815 are not in the standard alphabet, so decrypting leaves that line
  // as it is.
  Trigger("entschluesseln");
  Trigger("Start");
  EXPECT_EQ(Text("Ausgabe"), "CODIERUNGSTHEORIE\r\n-815\r\n-815\r\n");

  SetText("Eingabe", "\r\n");
  Trigger("Start");
  EXPECT_EQ(Text("Ausgabe"), "\r\n-815\r\n");

  // The same number on the extended set gives a different pair, and in this mode Start writes no
  // number line: the empty input line yields a bare CR LF.
  ChooseRandom("ErweitertZufall", ModalAnswer::Press("OK"));
  EXPECT_EQ(window_->alphabetPair(), PairFor(ExtendedSet(), -815));
  Trigger("Start");
  EXPECT_EQ(Text("Ausgabe"), "\r\n");

  Trigger("StandardNormal");  // StartZahl stays, but is not written
  EXPECT_EQ(window_->startZahl(), "-815");
  Trigger("Start");
  EXPECT_EQ(Text("Ausgabe"), "\r\n");
}

TEST_F(Commands, CancelledPromptTakesTheFallbackAndThePromptAlwaysOpensWithTheDefault) {
  // Leaves 7 as the last number used, so the loop can show that cancelling neither reuses it nor
  // offers it again: the prompt still opens with -815 and the fallback is 2003.
  EXPECT_EQ(ChooseRandom("StandardZufall", ModalAnswer::Type("7", "OK")), PairMessage(PairFor(kStandardSet, 7)));
  EXPECT_EQ(window_->startZahl(), "7");
  for (auto cancel : {ModalAnswer::Press("Abbrechen"), ModalAnswer::CloseWindow()}) {
    QString prompt_text;
    EXPECT_EQ(ChooseRandom("StandardZufall", cancel, &prompt_text), PairMessage(PairFor(kStandardSet, 2003)));
    EXPECT_EQ(prompt_text, "-815");
    EXPECT_EQ(window_->startZahl(), "2003");
    EXPECT_EQ(window_->alphabetPair(), PairFor(kStandardSet, 2003));
  }
}

// (The refusal itself, which keeps the pair, the generator and the typed
// text, is in BadInput's table of start numbers.)
TEST_F(Commands, StartNumberThatFailsKeepsThePairInForceAndIsWritten) {
  ChooseRandom("StandardZufall", ModalAnswer::Type("42", "OK"));
  // Puts a pair in force that differs from the one of 42, so the check below can tell which of the
  // two a failed number keeps.
  Trigger("ErweitertNormal");
  EXPECT_EQ(ChooseRandom("StandardZufall", ModalAnswer::Type("12a", "OK")), "'12a' ist kein gültiger Integerwert.");
  EXPECT_TRUE(Action("StandardZufall")->isChecked());
  EXPECT_EQ(window_->alphabetPair(), ExtendedPair()) << "the pair in force, not the last random one";
  Trigger("Start");
  const auto lines = SplitLines(Text("Ausgabe"));
  ASSERT_EQ(lines.size(), 2u);
  // The typed text is stored even though it is no number, and the checked item is StandardZufall,
  // so Start writes it as the start number line.
  EXPECT_EQ(lines[1], "12a");
}

TEST_F(Commands, TypedCharacterWithoutCodePageFormIsReadAsQuestionMark) {
  // The conversion to the code page comes before the number is parsed, so the message quotes the
  // question mark and not the character typed.
  EXPECT_EQ(ChooseRandom("StandardZufall", ModalAnswer::Type("✓", "OK")), "'?' ist kein gültiger Integerwert.");
  EXPECT_EQ(window_->startZahl(), "?");
}

TEST_F(Commands, NormalItemsSetTheirPairs) {
  // Going to the extended pair first makes the return to the standard pair a real change.
  Trigger("ErweitertNormal");
  EXPECT_EQ(window_->alphabetPair(), ExtendedPair());
  Trigger("StandardNormal");
  EXPECT_EQ(window_->alphabetPair(), StandardPair());
}

TEST_F(Commands, NeuClearsTheKeyField) {
  Trigger("Neu");
  // Wholly empty, without the CR LF that ends a generated or reconstructed key.
  EXPECT_EQ(Text("SchluesselWort"), "");
}

TEST_F(Commands, GenerierenMakesAKeyOfTheLengthAskedFor) {
  const struct {
    std::function<bool(QDialog*)> act;
    std::size_t length;
    const char* why;
  } cases[] = {
      {ModalAnswer::Press("OK"), 100, "the prompt's own 100"},
      {ModalAnswer::Press("Abbrechen"), 4711, "cancelled"},
      {ModalAnswer::Type("$10", "OK"), 16, "hexadecimal"},
      {ModalAnswer::Type("0", "OK"), 0, "an empty line"},
      {ModalAnswer::Type("-5", "OK"), 0, "negative: an empty line"},
      {ModalAnswer::Type("1000000", "OK"), 1000000, "a one-time pad for a long text"},
  };
  Trigger("ErweitertNormal");
  for (const auto& c : cases) {
    QString prompt_text;
    ModalAnswer prompt("Zufallsschlüssel", [&](QDialog* d) {
      prompt_text = d->findChild<QLineEdit*>()->text();
      return c.act(d);
    });
    Trigger("generieren");
    ASSERT_TRUE(prompt.answered()) << c.why;
    EXPECT_EQ(prompt.text(), "Gib die Länge ein");
    EXPECT_EQ(prompt_text, "100") << c.why;
    const std::string text = Text("SchluesselWort");
    // The key is followed by one CR LF: $10 is 16 characters and gives 18 bytes, while 0 and -5
    // give just the 2 bytes of the break.
    ASSERT_EQ(text.size(), c.length + 2) << c.why;
    EXPECT_EQ(text.substr(c.length), "\r\n") << c.why;
    // No character lies outside the extended set; for an empty key this holds by itself.
    EXPECT_EQ(text.substr(0, c.length).find_first_not_of(ExtendedSet()), std::string::npos) << c.why;
  }
}

TEST_F(Commands, GenerierenRefusesBadLengthsBeforeAnyDraw) {
  const struct {
    const char* typed;
    QString message;
    const char* why;
  } cases[] = {
      {"abc", "'abc' ist kein gültiger Integerwert.", "not an integer"},
      {"100 ", "'100 ' ist kein gültiger Integerwert.", "trailing blank"},
      {"", "'' ist kein gültiger Integerwert.", "nothing typed"},
      {" ", "' ' ist kein gültiger Integerwert.", "a blank only"},
      {"2147483648", "'2147483648' ist kein gültiger Integerwert.", "one above the largest integer"},
      {"-2147483649", "'-2147483649' ist kein gültiger Integerwert.", "one below the smallest integer"},
      {"$100000000", "'$100000000' ist kein gültiger Integerwert.", "nine hex digits"},
      {"67108863", "Text überschreitet Memo-Kapazität.", "with its line break one byte over the capacity"},
      {"2147483647", "Text überschreitet Memo-Kapazität.", "the largest integer"},
  };
  // The length is checked with its line break: 67108863 + 2 = 67108865 is one byte more than the
  // field's 67108864, so 67108862 is the longest key that fits.
  for (const auto& c : cases) {
    const std::uint32_t state = ProcessGenerator().state();
    ModalAnswer prompt("Zufallsschlüssel", ModalAnswer::Type(c.typed, "OK"));
    ModalAnswer error(ApplicationTitle(), ModalAnswer::Press("OK"));
    Trigger("generieren");
    EXPECT_EQ(error.text(), c.message) << c.why;
    EXPECT_EQ(Text("SchluesselWort"), "SPRACHBAUM\r\n") << c.why;
    // An unchanged state shows that the refusal came before the generator was used, so a bad
    // length does not alter later random results.
    EXPECT_EQ(ProcessGenerator().state(), state) << c.why;
  }
}

TEST_F(Commands, RekonstruierenReportsDifferentLengthsAndKeepsTheKey) {
  ChooseRandom("StandardZufall", ModalAnswer::Press("OK"));
  Trigger("Start");  // the start number line makes the output longer
  ModalAnswer box("Information", ModalAnswer::Press("OK"));
  Trigger("SWB");
  // Without line breaks the input has 17 characters, the output 17 + 4 for -815.
  EXPECT_EQ(box.text(), "Ein- und Ausgabe sind verschieden lang!");
  EXPECT_EQ(Text("SchluesselWort"), "SPRACHBAUM\r\n");
}

TEST_F(Commands, RekonstruierenIgnoresTheDirectionAndLineBreaks) {
  // The input is split into 5 + 12 letters and the output is one line of 17; they match only
  // because breaks are left out of the comparison.
  SetText("Eingabe", "CODIE\r\nRUNGSTHEORIE\r\n");
  SetText("Ausgabe", std::string(kCipher) + "\r\n");
  Trigger("entschluesseln");
  Trigger("SWB");
  EXPECT_EQ(Text("SchluesselWort"), "SPRACHBAUMSPRACHB\r\n");
}

TEST_F(Commands, RekonstruierenPutsAKeyAsLongAsTheTextIntoTheKeyFieldWrappedAtItsWidth) {
  // A one-time pad: a million characters of key for a million of text.
  Generator generator;
  generator.Seed(7);
  const std::string key = RandomKey(generator, kStandardSet, 1'000'000);
  std::string plain;
  // 10,000 lines of 100 letters, so the text needs exactly the million key letters.
  for (std::size_t i = 0; i < key.size(); i += 100) plain += std::string(100, 'E') + "\r\n";
  SetText("Eingabe", plain);
  SetText("SchluesselWort", key);
  Trigger("Start");
  // Empties the key field, so that the key found below can only have come from the reconstruction.
  Trigger("Neu");
  Trigger("SWB");
  EXPECT_EQ(Text("SchluesselWort"), key + "\r\n");

  // Laid out in lines that each stay within the field.
  QPlainTextEdit* field = Field("SchluesselWort");
  const QTextBlock block = field->document()->firstBlock();
  field->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
  QTextLayout* layout = block.layout();
  ASSERT_NE(layout, nullptr);
  // The key is a single paragraph without blanks, so more than one layout line means that it was
  // broken inside the run of letters.
  ASSERT_GT(layout->lineCount(), 1);
  for (int i = 0; i < layout->lineCount(); ++i) {
    ASSERT_LE(layout->lineAt(i).naturalTextWidth(), field->viewport()->width()) << "line " << i;
  }
}

TEST_F(Commands, APastedKeyWithoutBlanksIsWrappedAnywhere) {
  Generator generator;
  generator.Seed(11);
  const std::string key = RandomKey(generator, kStandardSet, 1'000'000);
  QApplication::clipboard()->setText(FromCp1252(key));
  QPlainTextEdit* field = Field("SchluesselWort");
  // The paste replaces the sample key instead of adding to it; the pasted text has no line break,
  // and none is added.
  field->selectAll();
  field->paste();
  EXPECT_EQ(Text("SchluesselWort"), key);
  EXPECT_EQ(field->wordWrapMode(), QTextOption::WrapAnywhere);
  // Neu empties the field, which then wraps at blanks again.
  Trigger("Neu");
  EXPECT_EQ(field->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST_F(Commands, StartFillsALargeOutputInOneStep) {
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "ZEILE NUMMER " + std::to_string(i) + " MIT TEXT\r\n";
  SetText("Eingabe", input);
  int changes = 0;
  QObject::connect(Field("Ausgabe")->document(), &QTextDocument::contentsChanged, [&changes] { ++changes; });
  Trigger("Start");
  EXPECT_EQ(Text("Ausgabe"), StartOutput(input, "SPRACHBAUM", StandardPair(), Direction::kEncrypt, nullptr));
  // Writing line by line would signal at least 20,000 changes; the small allowance leaves room for
  // a few signals from one replacement of the whole text.
  EXPECT_LE(changes, 3);  // not once per line
}

}  // namespace
}  // namespace tessaplex
