// SPDX-License-Identifier: GPL-3.0-or-later
// tessaplex-cli as a script sees it: real files in a temporary folder, the
// bytes it writes and the exit status it ends with.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "cli_process.h"
#include "core/text_file.h"
#include "engine/cp1252.h"

namespace tessaplex {
namespace {

using namespace std::string_literals;
using testing::CliRun;
using testing::RunCli;

constexpr char kSampleCipher[] = "UDUIGYVNAELWVOTPF";  // CODIERUNGSTHEORIE under SPRACHBAUM

QByteArray Bytes(const std::string& s) { return QByteArray::fromStdString(s); }

class CliTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  void Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QByteArray Read(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  CliRun Run(const QStringList& arguments, const QByteArray& input = {}) const {
    return RunCli(arguments, dir_.path(), input);
  }

  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::System); }

  QTemporaryDir dir_;
};

// --- encrypt and decrypt ---

TEST_F(CliTest, EncryptWritesTheCodeFileOfStartAndDecryptRestoresTheText) {
  Write("plain.txt", "CODIERUNGSTHEORIE\r\n");
  const CliRun from_file = Run({"encrypt", "-k", "SPRACHBAUM", "plain.txt"});
  EXPECT_EQ(from_file.exit_code, 0) << from_file.err.toStdString();
  EXPECT_EQ(from_file.out, QByteArray(kSampleCipher) + "\r\n");

  // Standard input, named or not, reads the same; -o writes the same bytes.
  EXPECT_EQ(Run({"encrypt", "-k", "SPRACHBAUM"}, "CODIERUNGSTHEORIE").out, from_file.out);
  EXPECT_EQ(Run({"encrypt", "--key=SPRACHBAUM", "-o", "code.cod", "-"}, "CODIERUNGSTHEORIE").out, "");
  EXPECT_EQ(Read("code.cod"), from_file.out);

  const CliRun back = Run({"decrypt", "--key", "SPRACHBAUM", "code.cod"});
  EXPECT_EQ(back.exit_code, 0);
  EXPECT_EQ(back.out, "CODIERUNGSTHEORIE\r\n");
}

TEST_F(CliTest, InputIsReadAsTheWindowLoadsAFile) {
  // LF, lone CR and CR LF are each a line break, the text ends at the first
  // 00 byte, and the key cursor runs on across line ends (A shifts by 0, B by 1).
  Write("mixed.txt", Bytes("AB\nCD\rEF\r\nGH\0IJ"s));
  const CliRun run = Run({"encrypt", "-k", "AB", "mixed.txt"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "AC\r\nCE\r\nEG\r\nGI\r\n");

  // A text that is one line break is one empty line, not nothing.
  EXPECT_EQ(Run({"encrypt", "-k", "B"}, "\n").out, "\r\n");
}

TEST_F(CliTest, KeyFileLinesAreJoinedLikeTheKeyField) {
  Write("key.swd", "SPRA\nCHB\r\nAUM");
  const CliRun run = Run({"encrypt", "--key-file", "key.swd"}, "CODIERUNGSTHEORIE");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, QByteArray(kSampleCipher) + "\r\n");
}

TEST_F(CliTest, StandardRandomWritesTheStartNumberAsTypedUnderTheText) {
  // 0x2A and 42 are the same start number, so the same shuffled alphabets,
  // but the code file keeps the text as it was typed.
  const CliRun hex = Run({"encrypt", "-a", "standard-random", "--start=0x2A", "-k", "SPRACHBAUM"}, "CODIERUNGSTHEORIE");
  const CliRun decimal = Run({"encrypt", "-a", "standard-random", "-s", "42", "-k", "SPRACHBAUM"}, "CODIERUNGSTHEORIE");
  ASSERT_EQ(hex.exit_code, 0) << hex.err.toStdString();
  const QList<QByteArray> hex_lines = hex.out.split('\n');
  ASSERT_EQ(hex_lines.size(), 3);  // cipher, start number, and the empty rest after the last break
  EXPECT_EQ(hex_lines[1], "0x2A\r");
  EXPECT_EQ(decimal.out, hex_lines[0] + "\n42\r\n");
  EXPECT_NE(hex_lines[0], QByteArray(kSampleCipher) + "\r");

  // Decrypting the whole code file copies the start number line (no
  // letters in it) and adds it once more, as Start does in the window.
  Write("code.cod", decimal.out);
  const CliRun back = Run({"decrypt", "-a", "standard-random", "-s", "42", "-k", "SPRACHBAUM", "code.cod"});
  EXPECT_EQ(back.out, "CODIERUNGSTHEORIE\r\n42\r\n42\r\n");

  // Without -s the window's default start number is taken and written.
  EXPECT_TRUE(Run({"encrypt", "-a", "standard-random", "-k", "K"}, "A").out.endsWith("\r\n-815\r\n"));
  // Only "Standard zufällig" writes the start number; the extended one does not.
  EXPECT_EQ(Run({"encrypt", "-a", "extended-random", "-s", "42", "-k", "K"}, "A\n").out.count("\r\n"), 1);
}

TEST_F(CliTest, ExtendedAlphabetWorksOnWindows1252BytesAndOnUtf8Text) {
  const QByteArray plain_cp1252 = "Grüße aus Köln, 2003!\r\n";
  Write("plain.txt", QByteArray::fromStdString(*cp1252::FromUtf8(plain_cp1252.toStdString())));
  Write("key.swd", "\xC4pfel");  // "Äpfel" in Windows-1252

  const CliRun bytes = Run({"encrypt", "-a", "extended", "--key-file", "key.swd", "plain.txt"});
  ASSERT_EQ(bytes.exit_code, 0) << bytes.err.toStdString();
  // The same text and key as UTF-8 (-k is always terminal text) give the
  // UTF-8 form of the same code file.
  const CliRun utf8 = Run({"encrypt", "-a", "extended", "-k", "Äpfel", "--utf8"}, plain_cp1252);
  ASSERT_EQ(utf8.exit_code, 0) << utf8.err.toStdString();
  EXPECT_EQ(utf8.out.toStdString(), cp1252::ToUtf8(bytes.out.toStdString()));
  EXPECT_NE(bytes.out, Read("plain.txt"));

  Write("code.cod", bytes.out);
  EXPECT_EQ(Run({"decrypt", "-a", "extended", "--key-file", "key.swd", "code.cod"}).out, Read("plain.txt"));
  // A UTF-8 byte order mark is not part of the text.
  EXPECT_EQ(Run({"encrypt", "-a", "extended", "-k", "Äpfel", "--utf8"}, "\xEF\xBB\xBF" + plain_cp1252).out, utf8.out);
}

// --- reconstruct ---

TEST_F(CliTest, ReconstructRebuildsTheKeyWhateverTheLineBreaks) {
  Write("plain.txt", "CODIE\r\nRUNGSTHEORIE\r\n");
  Write("code.cod", QByteArray(kSampleCipher) + "\r\n");
  const CliRun run = Run({"reconstruct", "plain.txt", "code.cod"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "SPRACHBAUMSPRACHB\r\n");
  EXPECT_EQ(Run({"reconstruct", "-", "code.cod"}, "CODIERUNGSTHEORIE").out, run.out);
}

// --- key and alphabet ---

// The expected keys and alphabets below were worked out once by a model of
// the generator written apart from the engine (state * 08088405h + 1, the
// draw floor(state * m / 2^32), a shuffle that takes the drawn positions in
// order, skipping those taken) and agree with what the window shows.

TEST_F(CliTest, KeyDrawsFromThePlainAlphabetAsTheWindowDoes) {
  // A normal mode with --seed: the generator starts at that number.
  const CliRun normal = Run({"key", "-n", "40", "--seed", "4711"});
  EXPECT_EQ(normal.exit_code, 0);
  EXPECT_EQ(normal.out, "VPVOSWEOCLMEWYKXUPEFVJXWHMAAOJRIIHLEGDDX\r\n");

  // A random mode: the key continues the sequence of the shuffled pair (of
  // start number -815, the default), drawn from its plain alphabet.
  const std::string expected = "\"ÖLfüT\"üq9&mcu]€Sq)IÄßß14Kp<;ä 4ßDQ{A4\"*_q§?xwlR\r\n";
  EXPECT_EQ(Run({"key", "-a", "extended-random", "--length=$30"}).out.toStdString(), *cp1252::FromUtf8(expected));
  EXPECT_EQ(Run({"key", "-a", "extended-random", "-s", "-815", "-n", "48", "--utf8"}).out.toStdString(), expected);
}

TEST_F(CliTest, StartNumbersAtTheIntegerLimitsAreAccepted) {
  const struct {
    const char* typed;
    const char* alphabets;  // plain, code
  } numbers[] = {
      {"2147483647", "MSAQJNZLVHEUDIBYWOPKRTGXCF\r\nXFZGPNHSQMDJIROLKWVEUBYTAC\r\n"},
      {"-2147483648", "NJSUEVRWYPZOIKHFTQMACDBLGX\r\nBCJEPZXOKILUFGRSWQMNVAYHDT\r\n"},
      {"$FFFFFFFF", "ZFNDWAMYIURHQVOLJBCXEGTKPS\r\nKSMTCAUFDZQWVEBYXJIRHOLGNP\r\n"},  // 32 hex bits: -1
  };
  for (const auto& [typed, alphabets] : numbers) {
    SCOPED_TRACE(typed);
    const CliRun run = Run({"alphabet", "-a", "standard-random", "-s", typed});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, alphabets);
  }
}

TEST_F(CliTest, AlphabetWritesThePlainAndTheCodeAlphabet) {
  EXPECT_EQ(Run({"alphabet"}).out, "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n");
  EXPECT_EQ(Run({"alphabet", "-a", "standard-random", "-s", "9"}).out,
            "HMYVWXBIQAEZTRSOLCPJFKDGNU\r\nSBTAHOXMRLEWUPDGYZNQIKVCJF\r\n");
}

// --- output files ---

TEST_F(CliTest, OutputFileIsReplacedWholeOrNotAtAll) {
  Write("out.cod", "an old code file that is longer than the new one\r\n");
  ASSERT_EQ(Run({"encrypt", "-k", "B", "-o", "out.cod"}, "A").exit_code, 0);
  EXPECT_EQ(Read("out.cod"), "B\r\n");

  Write("out.cod", "OLD");
  const CliRun failed = Run({"encrypt", "-k", "", "-o", "out.cod"}, "A");
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(Read("out.cod"), "OLD");
  EXPECT_EQ(Files(), QStringList{"out.cod"}) << "no temporary file is left behind";

  const CliRun no_folder = Run({"alphabet", "-o", "missing/out.txt"});
  EXPECT_EQ(no_folder.exit_code, 1);
  // The name as the system writes it: "missing\out.txt" on Windows.
  EXPECT_TRUE(no_folder.err.contains(
      QStringLiteral("Datei %1 kann nicht erstellt werden.").arg(QDir::toNativeSeparators("missing/out.txt")).toUtf8()))
      << no_folder.err.toStdString();
}

#ifndef _WIN32  // named pipes and /dev/full
TEST_F(CliTest, SpecialFilesAreWrittenInPlaceNotReplaced) {
  // A named pipe stands for /dev/stdout and other devices: renaming a
  // file over it would replace the node itself.
  const QByteArray pipe = Path("pipe").toLocal8Bit();
  ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
  // A reader opened without blocking lets the program's open succeed.
  const int reader = open(pipe.constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const CliRun run = Run({"alphabet", "-o", "pipe"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  char buffer[128] = {};
  const ssize_t got = read(reader, buffer, sizeof buffer);
  close(reader);
  EXPECT_EQ(QByteArray(buffer, got > 0 ? got : 0), "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n");
  struct stat info {};
  ASSERT_EQ(stat(pipe.constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(CliTest, AFullStandardOutputIsAWriteError) {
  const CliRun run = RunCli({"alphabet"}, dir_.path(), {}, "/dev/full");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.err.contains("Stream-Schreibfehler.")) << run.err.toStdString();
}
#endif

// --- bad input ---

// The Vigenère table written out once more for the expected texts, apart
// from the engine: a character at index i of `plain`, under key character k,
// becomes code[(j + i) mod n], j being k's index in `code` (0 when k is not
// in it); other characters are copied and leave the key where it was.
std::string Enciphered(const std::string& text, const std::string& key, const std::string& plain,
                       const std::string& code) {
  std::string out;
  std::size_t turn = 0;
  for (const char c : text) {
    const std::size_t i = plain.find(c);
    if (i == std::string::npos) {
      out += c;
      continue;
    }
    const std::size_t k = code.find(key[turn++ % key.size()]);
    out += code[((k == std::string::npos ? 0 : k) + i) % code.size()];
  }
  return out;
}

TEST_F(CliTest, BinaryFileGivesTheWindowsCodeFileInEveryMode) {
  // Every byte value, 00 last, then every value again, which is not text.
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  bytes.push_back('\0');
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  Write("binary.bin", Bytes(bytes));
  // As the window loads it: the text ends at the 00 byte, and LF (0A) and
  // CR (0D) are each a line break, so three lines: 01–09, 0B 0C, 0E–FF.
  std::string text;
  for (int b = 1; b < 256; ++b) {
    if (b == 0x0A || b == 0x0D) {
      text += "\r\n";
    } else {
      text.push_back(static_cast<char>(b));
    }
  }
  text += "\r\n";
  const std::string key = *cp1252::FromUtf8("Schlüssel-ß");
  const std::string standard = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string extended = *cp1252::FromUtf8(
      "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜabcdefghijklmnopqrstuvwxyzäöüß0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~§€");
  // The pairs of start number -815, the default.
  const struct {
    const char* name;
    std::string plain, code, end;
  } modes[] = {
      {"standard", standard, standard, ""},
      {"standard-random", "LWNHIEQVZXMSTRYBGDJPAOUCKF", "HAZDSPKBUVNXOWRMITYQFJEGLC", "-815\r\n"},
      {"extended", extended, extended, ""},
      {"extended-random",
       *cp1252::FromUtf8("p=y@cgT8:}^at#(9>?§\"|!QGZFäPd7)kYe3`€r4BD2H*ß0;~ +h1N%zÄ6L{ü<\\Ü5bÖim[sS',AOn&$CxjUM/"
                         "öwo-Ev]_K.XIVfRJuWql"),
       *cp1252::FromUtf8("8TVwXUe^h[&Sä/j-<nE4Mx|z€dC9f~rIk\\ol;qßQ:s *Z=tv!yÄÖ@u)g0O_2}.L5c$FBü]W%\"6?JA>H1pabö`"
                         "GDPK{'+RN§(i,YÜ3#7m"),
       ""},
  };
  for (const auto& [name, plain, code, end] : modes) {
    SCOPED_TRACE(name);
    ASSERT_EQ(plain.size(), code.size());
    const CliRun run = Run({"encrypt", "-a", name, "-k", "Schlüssel-ß", "binary.bin"});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), Enciphered(text, key, plain, code) + end);
  }
}

TEST_F(CliTest, Utf16FileIsReadUpToItsFirstZeroByte) {
  // "HI" in UTF-16LE with its byte order mark: the text is FF FE 'H'.
  Write("utf16.txt", Bytes("\xFF\xFEH\0I\0\r\0\n\0"s));
  const CliRun run = Run({"encrypt", "-k", "B", "utf16.txt"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "\xFF\xFEI\r\n");
  // Read as UTF-8, FF FE is no text at all.
  const CliRun utf8 = Run({"encrypt", "-k", "B", "--utf8", "utf16.txt"});
  EXPECT_EQ(utf8.exit_code, 1);
  EXPECT_TRUE(utf8.err.contains("utf16.txt, Zeile 1: kein gültiger UTF-8-Text.")) << utf8.err.toStdString();
  EXPECT_EQ(utf8.out, "");
}

TEST_F(CliTest, FileOfLineBreaksOnlyGivesOneCrLfPerBreak) {
  // CR, CR LF, LF, LF, CR, CR LF: LF then CR and CR then CR are two breaks each.
  Write("breaks.txt", "\r\r\n\n\n\r\r\n");
  EXPECT_EQ(Run({"encrypt", "-k", "K", "breaks.txt"}).out, "\r\n\r\n\r\n\r\n\r\n\r\n");
  EXPECT_EQ(Run({"decrypt", "-a", "standard-random", "-k", "K", "breaks.txt"}).out, "\r\n\r\n\r\n\r\n\r\n\r\n-815\r\n");

  // Many blocks of them, each block ending inside a CR LF pair: "\n\n\n"
  // (3 breaks), then "\r\n", "\n", "\r" (3 breaks every 4 bytes, the last
  // CR lone before the next CR), so byte kFileBlockSize - 1 is a CR.
  const int copies = static_cast<int>(3 * kFileBlockSize / 4);
  Write("many.txt", "\n\n\n" + QByteArray("\r\n\n\r").repeated(copies));
  const CliRun run = Run({"encrypt", "-k", "K", "-o", "many.cod", "many.txt"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(Read("many.cod"), QByteArray("\r\n").repeated(3 + 3 * copies));
}

TEST_F(CliTest, BlockBoundariesSplitNoBreakAndNoCharacter) {
  // The first block read ends after byte kFileBlockSize - 1.
  const QByteArray head(static_cast<qsizetype>(kFileBlockSize) - 1, 'A');
  const QByteArray shifted(head.size(), 'B');  // A under key B
  struct Case {
    const char* why;
    QByteArray bytes;
    QStringList options;
    QByteArray out;
  } cases[] = {
      {"CR LF split between two blocks is one break", head + "\r\nA", {}, shifted + "\r\nB\r\n"},
      {"the text ends with that split pair: no break added", head + "\r\n", {}, shifted + "\r\n"},
      {"Ä split between two blocks stays one character", head + "Ä\n", {"--utf8"}, shifted + "Ä\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Write("split.txt", c.bytes);
    const CliRun run = Run(QStringList{"encrypt", "-k", "B", "split.txt"} + c.options);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out == c.out) << "got " << run.out.size() << " bytes, " << run.out.right(8).toHex(' ').toStdString()
                                  << " at the end";
  }
}

#ifndef _WIN32  // 200 MB of files; the POSIX build only, as before
TEST_F(CliTest, TwoHundredMegabytesAreEncryptedWhole) {
  // The command has no field capacity: 2 000 000 lines of 99 letters and LF.
  // Its memory, far below the text's size, is measured by bench/cli_vs_tr.sh.
  const QByteArray line = QByteArray(99, 'A') + "\n";
  {
    QFile file(Path("big.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray chunk = line.repeated(10000);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(file.write(chunk), chunk.size());
  }
  const CliRun run = Run({"encrypt", "-k", "B", "-o", "big.cod", "big.txt"});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(QFileInfo(Path("big.cod")).size(), qint64{2000000} * 101);
  QFile out(Path("big.cod"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.read(101), QByteArray(99, 'B') + "\r\n");
  out.seek(out.size() - 101);
  EXPECT_EQ(out.read(101), QByteArray(99, 'B') + "\r\n") << "the last line too";
}
#endif

// --- refusals ---

struct Refusal {
  const char* why;
  QStringList arguments;
  QByteArray input;
  int exit_code;
  const char* message;  // part of standard error
};

TEST_F(CliTest, RefusalsWriteNothingAndSayWhyInGerman) {
  Write("plain.txt", "CODIERUNGSTHEORIE\r\n");
  Write("short.txt", "CODIERUNG\r\n");
  Write("empty.txt", "");
  Write("blank.swd", "\r\n\n");
  const Refusal refusals[] = {
      {"empty input", {"encrypt", "-k", "K"}, "", 1, "Es gibt nichts zu verarbeiten!"},
      {"input ends at a 00 byte at once", {"encrypt", "-k", "K"}, Bytes("\0ABC"s), 1, "Es gibt nichts zu verarbeiten!"},
      {"empty key", {"encrypt", "-k", ""}, "A", 1, "Du hast kein Schlüsselwort eingegeben!"},
      {"key file of line breaks only",
       {"decrypt", "--key-file", "blank.swd"},
       "A",
       1,
       "Du hast kein Schlüsselwort eingegeben!"},
      {"key outside Windows-1252", {"encrypt", "-k", "Schlüssel☺"}, "A", 1, "U+263A"},
      {"a start range backwards would search almost every number",
       {"analyse", "-a", "standard-random", "--start-range", "5:1"},
       "A",
       1,
       "Der Bereich „5:1“ läuft rückwärts: VON muss kleiner als BIS sein oder gleich."},
      {"the same, as --unknown-start=VON:BIS",
       {"analyse", "-a", "standard-random", "--unknown-start=-5:-6"},
       "A",
       1,
       "Der Bereich „-5:-6“ läuft rückwärts"},
      {"texts of different lengths",
       {"reconstruct", "plain.txt", "short.txt"},
       "",
       1,
       "Ein- und Ausgabe sind verschieden lang!"},
      {"nothing to reconstruct", {"reconstruct", "empty.txt", "plain.txt"}, "", 1, "Es gibt nichts zu verarbeiten!"},
      {"start number with a decimal point",
       {"alphabet", "-a", "standard-random", "-s", "1.5"},
       "",
       1,
       "'1.5' ist kein gültiger Integerwert."},
      {"start number above the integer range",
       {"encrypt", "-a", "extended-random", "-s", "2147483648", "-k", "K"},
       "A",
       1,
       "'2147483648' ist kein gültiger Integerwert."},
      {"length with a trailing blank", {"key", "-n", "12 "}, "", 1, "'12 ' ist kein gültiger Integerwert."},
      {"seed that is no number", {"key", "-n", "5", "--seed", "x"}, "", 1, "'x' ist kein gültiger Integerwert."},
      {"key longer than the key field holds", {"key", "-n", "67108863"}, "", 1, "zu groß"},
      {"the largest integer as key length: refused before drawing",
       {"key", "-n", "2147483647"},
       "",
       1,
       "Die Länge 2\u202F147\u202F483\u202F647 ist zu groß: höchstens 67\u202F108\u202F862 Zeichen."},
      {"hex start number beyond 32 bits",
       {"alphabet", "-a", "extended-random", "-s", "$100000000"},
       "",
       1,
       "'$100000000' ist kein gültiger Integerwert."},
      {"empty start number",
       {"alphabet", "-a", "standard-random", "-s", ""},
       "",
       1,
       "'' ist kein gültiger Integerwert."},
      {"missing input file",
       {"encrypt", "-k", "K", "nowhere.txt"},
       "",
       1,
       "Datei nowhere.txt kann nicht geöffnet werden."},
      {"missing key file",
       {"encrypt", "--key-file", "nowhere.swd", "plain.txt"},
       "",
       1,
       "Datei nowhere.swd kann nicht geöffnet werden."},
      {"a folder as input", {"encrypt", "-k", "K", "."}, "", 1, "Datei . kann nicht geöffnet werden."},
      {"UTF-8 text with a character outside Windows-1252",
       {"encrypt", "-k", "K", "--utf8"},
       "AB\nCD\r\nE☺F\n",
       1,
       "Standardeingabe, Zeile 3: das Zeichen „☺“ (U+263A) gibt es in Windows-1252 nicht."},
      {"bytes that are not UTF-8",
       {"encrypt", "-k", "K", "--utf8"},
       "A\rB\xFF",
       1,
       "Standardeingabe, Zeile 2: kein gültiger UTF-8-Text."},
      {"no command", {}, "", 2, "Es fehlt der Befehl."},
      {"unknown command", {"encode"}, "", 2, "Unbekannter Befehl „encode“."},
      {"unknown option", {"encrypt", "-k", "K", "--shift", "3"}, "", 2, "tessaplex-cli encrypt --help"},
      {"option without its value", {"encrypt", "-k"}, "", 2, "tessaplex-cli encrypt --help"},
      {"unknown alphabet", {"alphabet", "-a", "klingon"}, "", 2, "Unbekanntes Alphabet „klingon“"},
      {"no key given", {"encrypt"}, "A", 2, "-k SCHLÜSSEL oder --key-file DATEI"},
      {"two keys given", {"encrypt", "-k", "K", "--key-file", "blank.swd"}, "A", 2, "entweder mit -k oder"},
      {"start number that a normal alphabet would ignore",
       {"encrypt", "-s", "5", "-k", "K"},
       "A",
       2,
       "-s/--start gilt nur"},
      {"seed that the start number would override",
       {"key", "-n", "5", "-a", "standard-random", "--seed", "1"},
       "",
       2,
       "--seed gilt nur"},
      {"key without a length", {"key"}, "", 2, "-n LÄNGE"},
      {"negative key length: no key at all",
       {"key", "-n", "-1"},
       "",
       2,
       "Die Länge des Schlüssels muss mindestens 1 sein, nicht \u22121."},
      {"key length 0: an empty key, which encrypt would refuse",
       {"key", "--length=0", "--seed", "1"},
       "",
       2,
       "mindestens 1"},
      {"reconstruct with one file", {"reconstruct", "plain.txt"}, "", 2, "KLARTEXT und GEHEIMTEXT"},
      {"standard input named twice", {"reconstruct", "-", "-"}, "A", 2, "Standardeingabe"},
      {"two input files", {"encrypt", "-k", "K", "plain.txt", "short.txt"}, "", 2, "Zu viele Dateien"},
      {"a file for a command that reads none", {"alphabet", "plain.txt"}, "", 2, "Unerwartetes Argument"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.why);
    Write("out.txt", "OLD");
    QStringList arguments = refusal.arguments;
    // -o goes right after the command, so no option before it takes it as its value.
    if (!arguments.isEmpty()) arguments = arguments.mid(0, 1) + QStringList{"-o", "out.txt"} + arguments.mid(1);
    const CliRun run = Run(arguments, refusal.input);
    EXPECT_EQ(run.exit_code, refusal.exit_code);
    EXPECT_TRUE(run.err.contains(refusal.message)) << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Read("out.txt"), "OLD");
  }
  EXPECT_EQ(Files().size(), 5) << Files().join(' ').toStdString();
}

#ifndef _WIN32
// Windows passes the arguments as UTF-16, so a key cannot come in another
// encoding there.
TEST_F(CliTest, KeyInAnotherEncodingThanTheTerminalsIsRefused) {
  // Typed in a Latin-1 terminal: "ü" is the one byte FC, no UTF-8. It would
  // become "?", and the receiver could not decrypt.
  const CliRun run =
      testing::RunShell(R"sh(printf 'ABC\r\n' | "$CLI" encrypt -k "$(printf 'Schl\374ssel')")sh", dir_.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(
      run.err,
      "tessaplex-cli: Schlüsselwort: kein gültiger UTF-8-Text (das Byte FC); stelle das Terminal auf UTF-8 um.\n");
  EXPECT_EQ(run.out, "");
}
#endif

// --- help ---

TEST_F(CliTest, HelpAndVersionAnswerInGerman) {
  const CliRun help = Run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.startsWith("Aufruf: tessaplex-cli BEFEHL"));
  for (const char* command : {"encrypt", "decrypt", "reconstruct", "key", "alphabet"}) {
    EXPECT_TRUE(help.out.contains(QByteArray("  ") + command)) << command;
    const CliRun command_help = Run({command, "--help"});
    EXPECT_EQ(command_help.exit_code, 0);
    EXPECT_TRUE(command_help.out.startsWith(QByteArray("Aufruf: tessaplex-cli ") + command)) << command;
    EXPECT_TRUE(command_help.out.contains("-a, --alphabet MODUS")) << command;
  }
  EXPECT_EQ(Run({"--version"}).out, "tessaplex-cli " TESSAPLEX_VERSION "\n");
}

}  // namespace
}  // namespace tessaplex
