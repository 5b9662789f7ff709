// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input through the main window, end to end: binary and 16-bit files,
// files of line breaks only, a file far beyond the field's capacity,
// integers at and beyond the limits of their syntax, typed characters
// outside the code page. Each gives its clear message or a faithful text;
// nothing crashes and no field loses its text.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <random>

#include "engine/alphabet.h"
#include "engine/defaults.h"
#include "engine/random.h"
#include "engine/text_lines.h"
#include "engine/vigenere.h"
#include "main_window_fixture.h"
#include "toolkit/app_title.h"
#include "toolkit/file_dialog.h"

namespace tessaplex {
namespace {

using testing::ModalAnswer;

constexpr std::string_view kKey = "SPRACHBAUM";

class BadInput : public MainWindowInFolderTest {
 protected:
  QString Open(const QString& name) { return RunWithFile("Laden", FileDialog::OpenCaption(), name); }
  QString Save(const QString& name) { return RunWithFile("Speichern", FileDialog::SaveCaption(), name); }

  // Chooses Standard zufällig and types `number` into its prompt; returns
  // the text of the box that follows (the pair, or the error box).
  QString ChooseStartNumber(const QString& number) {
    ModalAnswer prompt("Zufallsalfabet", ModalAnswer::Type(number, "OK"));
    ModalAnswer shown(ApplicationTitle(), ModalAnswer::Press("OK"));
    Trigger("StandardZufall");
    EXPECT_TRUE(prompt.answered()) << number.toStdString();
    return shown.text();
  }
};

std::string RandomBytes(std::size_t size, bool with_zero) {
  std::mt19937 random(4711);
  std::uniform_int_distribution<int> byte(with_zero ? 0 : 1, 255);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(byte(random));
  return bytes;
}

std::string EveryByteValueZeroLast() {
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  bytes.push_back('\0');
  return bytes;
}

// `bytes` without its CRs and LFs.
std::string WithoutBreaks(std::string bytes) {
  std::erase_if(bytes, [](char b) { return b == '\r' || b == '\n'; });
  return bytes;
}

// Whether every CR of `text` starts a CR LF and every LF ends one.
bool OnlyCrLfBreaks(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

// The lines of a text, each with its CR LF: what Start gives back after
// encrypting and decrypting the text.
std::string EachLineEnded(std::string_view text) { return TextFromLines(SplitLines(text)); }

TEST_F(BadInput, BinaryFilesLoadByTheReadingRulesAndComeBackThroughStartAndSave) {
  std::string every_byte_text;
  for (int b = 1; b < 256; ++b) {
    if (b == '\n' || b == '\r') {
      every_byte_text += "\r\n";
    } else {
      every_byte_text.push_back(static_cast<char>(b));
    }
  }
  const std::string random_bytes = RandomBytes(1 << 16, false);
  const std::string random_with_zeros = RandomBytes(1 << 16, true);
  const struct {
    std::string bytes, text;  // `text` empty: judged by its breaks (below)
    const char* why;
  } cases[] = {
      {EveryByteValueZeroLast(), every_byte_text,
       "all 256 byte values: control bytes and the five the code page leaves open are kept, LF and CR become CR LF, "
       "the text ends at 00"},
      {random_bytes, "", "random bytes without 00: lone CRs, lone LFs, LF CR pairs"},
      {random_with_zeros, "", "random bytes: up to the first 00"},
  };
  Trigger("ErweitertNormal");  // the extended set holds bytes beyond ASCII too
  int n = 0;
  for (const auto& c : cases) {
    // A new name each time: saving over a file would ask first.
    const QString code = QStringLiteral("binaer%1.cod").arg(++n);
    Trigger("Verschluesseln");
    Write("binaer.txt", c.bytes);
    ASSERT_EQ(Open("binaer.txt"), "") << c.why;
    const std::string text = Text("Eingabe");
    if (!c.text.empty()) {
      ASSERT_EQ(text, c.text) << c.why;
    } else {
      // Every byte but CR, LF and 00 is kept in its order, up to the
      // first 00; every break became one CR LF.
      const std::string read = c.bytes.substr(0, c.bytes.find('\0'));
      ASSERT_EQ(WithoutBreaks(text), WithoutBreaks(read)) << c.why;
      ASSERT_TRUE(OnlyCrLfBreaks(text)) << c.why;
    }

    Trigger("Start");
    const std::string cipher = Text("Ausgabe");
    ASSERT_EQ(cipher.size(), EachLineEnded(text).size()) << c.why;
    ASSERT_NE(cipher, text) << c.why;
    ASSERT_EQ(Save(code), "") << c.why;
    ASSERT_EQ(Read(code), cipher) << c.why;

    ASSERT_EQ(Open(code), "") << c.why;
    Trigger("entschluesseln");
    Trigger("Start");
    EXPECT_EQ(Text("Ausgabe"), EachLineEnded(text)) << c.why;
  }
}

TEST_F(BadInput, SixteenBitFilesLoadTheBytesBeforeTheirFirst00) {
  const struct {
    std::string bytes, text, cipher;  // the cipher with SPRACHBAUM: the H becomes Z
    const char* why;
  } cases[] = {
      {std::string("\xFF\xFEH\0a\0l\0l\0o\0\r\0\n\0", 16), "\xFF\xFEH", "\xFF\xFEZ\r\n",
       "UTF-16LE with BOM: BOM and first letter"},
      {std::string("\xFE\xFF\0H\0a\0l\0l\0o", 12), "\xFE\xFF", "\xFE\xFF\r\n", "UTF-16BE with BOM: the BOM only"},
      {std::string("H\0a\0l\0l\0o\0", 10), "H", "Z\r\n", "UTF-16LE without BOM: the first letter"},
  };
  for (const auto& c : cases) {
    Write("breit.txt", c.bytes);
    ASSERT_EQ(Open("breit.txt"), "") << c.why;
    EXPECT_EQ(Text("Eingabe"), c.text) << c.why;
    Trigger("Start");
    EXPECT_EQ(Text("Ausgabe"), c.cipher) << c.why;
  }
}

TEST_F(BadInput, FileOfLineBreaksOnlyGivesThatManyEmptyLines) {
  // CR LF, LF, CR, CR, CR LF, LF, LF, CR: eight breaks (a CR before a CR is
  // lone, LF then CR is two).
  const std::string mixed = "\r\n\n\r\r\r\n\n\n\r";
  std::string many;
  for (int i = 0; i < 1000; ++i) many += mixed;
  const struct {
    std::string bytes;
    int breaks;
    const char* why;
  } cases[] = {
      {mixed, 8, "mixed CR, LF and CR LF"},
      {many, 8000, "the same a thousand times"},
      {"\n", 1, "one LF"},
  };
  for (const auto& c : cases) {
    Write("leer.txt", c.bytes);
    ASSERT_EQ(Open("leer.txt"), "") << c.why;
    std::string empty_lines;
    for (int i = 0; i < c.breaks; ++i) empty_lines += "\r\n";
    EXPECT_EQ(Text("Eingabe"), empty_lines) << c.why;
    EXPECT_EQ(Field("Eingabe")->document()->blockCount(), c.breaks + 1) << c.why;
    Trigger("Start");
    EXPECT_EQ(Text("Ausgabe"), empty_lines) << c.why;
  }
}

TEST_F(BadInput, FilesBeyondTheFieldCapacityAreRefusedAndNothingChanges) {
  const struct {
    std::size_t size;  // bytes of "A", written in blocks
    const char* why;
  } cases[] = {
      {kFieldCapacity + 1, "one byte over the capacity"},
      {std::size_t{200} << 20, "200 MB, far beyond it"},
  };
  Trigger("Start");
  const std::string eingabe = Text("Eingabe");
  const std::string ausgabe = Text("Ausgabe");
  const QString name = QStringLiteral("riesig.txt");
  for (const auto& c : cases) {
    {
      QFile file(Path(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      const std::string block(1 << 20, 'A');
      for (std::size_t written = 0; written < c.size;) {
        const std::size_t n = std::min(block.size(), c.size - written);
        ASSERT_EQ(file.write(block.data(), static_cast<qint64>(n)), static_cast<qint64>(n));
        written += n;
      }
    }
    EXPECT_EQ(Open(name), QStringLiteral("Text überschreitet Memo-Kapazität.")) << c.why;
    EXPECT_EQ(Text("Eingabe"), eingabe) << c.why;
    EXPECT_EQ(Text("Ausgabe"), ausgabe) << c.why;
    EXPECT_EQ(Text("SchluesselWort"), std::string(kKey) + "\r\n") << c.why;
  }
  EXPECT_TRUE(QFile::remove(Path(name)));
}

TEST_F(BadInput, PasteOrDropBeyondTheFieldCapacityIsRefusedAndNothingChanges) {
  // "ALT" and a break are 5 bytes; the text leaves room for all but one
  // more, and its leading LF becomes a CR LF: one byte too many.
  QString beyond(static_cast<qsizetype>(kFieldCapacity) - 5 - 1, QChar('A'));
  beyond.prepend(QChar('\n'));
  QMimeData data;
  data.setText(beyond);
  for (const char* name : {"Eingabe", "Ausgabe", "SchluesselWort"}) {
    QPlainTextEdit* field = Field(name);
    SetText(name, "ALT\r\n");
    field->moveCursor(QTextCursor::End);
    {
      ModalAnswer box(ApplicationTitle(), ModalAnswer::Press("OK"));
      QApplication::clipboard()->setText(beyond);
      field->paste();
      EXPECT_TRUE(box.answered()) << name << ": paste";
      EXPECT_EQ(box.text(), QStringLiteral("Text überschreitet Memo-Kapazität.")) << name;
    }
    {
      ModalAnswer box(ApplicationTitle(), ModalAnswer::Press("OK"));
      QWidget* target = field->viewport();
      const QPointF at(5, 5);
      QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &drop);
      EXPECT_TRUE(box.answered()) << name << ": drop";
    }
    EXPECT_EQ(Text(name), "ALT\r\n") << name;
    // A text that fits is pasted as before (at the end again: the drop
    // moved the cursor).
    field->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("NEU"));
    field->paste();
    EXPECT_EQ(Text(name), "ALT\r\nNEU") << name;
  }
}

TEST_F(BadInput, StartNumbersAtTheLimitsBuildAPairAndBeyondThemKeepThePrevious) {
  // The pairs as the program has always built them from these numbers.
  const struct {
    const char* typed;
    AlphabetPair pair;
    const char* why;
  } good[] = {
      {"2147483647", {"MSAQJNZLVHEUDIBYWOPKRTGXCF", "XFZGPNHSQMDJIROLKWVEUBYTAC"}, "the largest integer"},
      {"-2147483648", {"NJSUEVRWYPZOIKHFTQMACDBLGX", "BCJEPZXOKILUFGRSWQMNVAYHDT"}, "the smallest integer"},
      {"$FFFFFFFF", {"ZFNDWAMYIURHQVOLJBCXEGTKPS", "KSMTCAUFDZQWVEBYXJIRHOLGNP"}, "eight hex digits: the bits of -1"},
  };
  for (const auto& c : good) {
    const AlphabetPair& pair = c.pair;
    EXPECT_EQ(ChooseStartNumber(c.typed), FromCp1252(pair.plain) + "\n" + FromCp1252(pair.code)) << c.why;
    EXPECT_EQ(window_->alphabetPair(), pair) << c.why;
    Trigger("Start");
    EXPECT_EQ(SplitLines(Text("Ausgabe")).back(), c.typed) << c.why;
  }

  const struct {
    QString typed;
    const char* why;
  } bad[] = {
      {"2147483648", "one above the largest integer"},
      {"-2147483649", "one below the smallest integer"},
      {"$100000000", "nine hex digits"},
      {"", "nothing typed"},
      {"   ", "blanks only"},
      {"12a", "not an integer"},
  };
  ChooseStartNumber("42");
  const AlphabetPair previous{"IWFEASQZPMKNVLOGBURCYDJHXT", "OYMPENVDZJUWQBLHFAXGCKTRIS"};  // of 42
  for (const auto& c : bad) {
    const std::uint32_t state = ProcessGenerator().state();
    EXPECT_EQ(ChooseStartNumber(c.typed), "'" + c.typed + "' ist kein gültiger Integerwert.") << c.why;
    EXPECT_EQ(window_->alphabetPair(), previous) << c.why;
    EXPECT_EQ(ProcessGenerator().state(), state) << c.why;
    EXPECT_EQ(window_->startZahl(), c.typed.toStdString()) << c.why;
  }
}

TEST_F(BadInput, TypedCharactersWithoutCodePageFormReadAsQuestionMarks) {
  SetText("Eingabe", "");
  QPlainTextEdit* eingabe = Field("Eingabe");
  eingabe->setFocus();
  // A character of the basic plane, and one beyond it (a surrogate pair).
  for (const QString& typed : {QStringLiteral("A"), QStringLiteral("中"), QStringLiteral("B"), QStringLiteral("😀")}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
    QApplication::sendEvent(eingabe, &press);
  }
  EXPECT_EQ(Text("Eingabe"), "A?B?");
  Trigger("Start");
  const std::string output = Text("Ausgabe");
  // A and B take the key's S and P; the question marks, not in the
  // alphabet, are kept.
  EXPECT_EQ(output, "S?Q?\r\n");
}

// Large texts: the commands that take a while show the busy cursor while
// they fill a field, and never while a box waits for the user.
TEST_F(BadInput, LongCommandsShowTheBusyCursorWhileTheyFillAField) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "ZEILE " + std::to_string(i) + "\r\n";
  Write("lang.txt", text);
  const auto busy = [] {
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
  };
  const struct {
    const char* field;
    std::function<void()> command;
    const char* why;
  } cases[] = {
      {"Eingabe", [this] { EXPECT_EQ(Open("lang.txt"), ""); }, "Öffnen"},
      {"Ausgabe", [this] { Trigger("Start"); }, "Start"},
      {"SchluesselWort", [this] { Trigger("SWB"); }, "rekonstruieren"},
      {"SchluesselWort",
       [this] {
         ModalAnswer prompt("Zufallsschlüssel", ModalAnswer::Type("50000", "OK"));
         Trigger("generieren");
       },
       "generieren"},
  };
  for (const auto& c : cases) {
    int changes = 0;
    bool always_busy = true;
    const auto connection = QObject::connect(Field(c.field)->document(), &QTextDocument::contentsChanged, [&] {
      ++changes;
      always_busy = always_busy && busy();
    });
    c.command();
    QObject::disconnect(connection);
    EXPECT_GT(changes, 0) << c.why;
    EXPECT_TRUE(always_busy) << c.why;
    EXPECT_FALSE(busy()) << c.why;
  }
}

}  // namespace
}  // namespace tessaplex
