// SPDX-License-Identifier: GPL-3.0-or-later
// Schlüsselwort › knacken end to end: the analysis window breaks a cipher
// text made by Start, its key goes back into the main window, and Start
// then deciphers; the key can be changed letter by letter; a search can be
// stopped and the window's thread never waits for it; the key length box,
// the best-fit buttons and the key list choose keys; the window's texts
// and the empty-input box.

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

#include "analyse_sample.h"
#include "engine/random.h"
#include "engine/text_lines.h"
#include "engine/vigenere.h"
#include "main_window_fixture.h"
#include "toolkit/message_box.h"
#include "windows/Analyse.h"
#include "windows/analyse_models.h"
#include "windows/bar_chart.h"
#include "windows/column_page.h"
#include "windows/key_strip.h"

namespace tessaplex {
namespace {

const QString kCaption = QStringLiteral("Schlüssel knacken");

using testing::kEnglishKey;
using testing::kEnglishPlainText;
using testing::kSampleKey;
using testing::kSamplePlainText;

template <typename T>
T* Child(QWidget& window, const char* name) {
  auto* child = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

QString ShownKey(TAnalyse& window) { return Child<QLabel>(window, "SchluesselAnzeige")->text(); }
QString Preview(TAnalyse& window) { return Child<QPlainTextEdit>(window, "Vorschau")->toPlainText(); }

// Chooses the item of `box` that reads `text`, as the user does.
void Choose(QComboBox* box, const char* text) {
  const int index = box->findText(QString::fromUtf8(text));
  ASSERT_GE(index, 0) << text;
  box->setCurrentIndex(index);
}

// The key shown in row `row` of the key list.
QString ListedKey(TAnalyse& window, int row) {
  QAbstractItemModel* model = Child<QTableView>(window, "Schluesselliste")->model();
  return model->data(model->index(row, 0)).toString();
}

bool Settled(TAnalyse& window) {
  return testing::WaitUntil([&] { return !window.busy(); }, 60000);
}

class AnalyseWindowTest : public MainWindowTest {
 protected:
  // Runs Schlüsselwort › knacken and, once the window's first analysis is
  // done, `act` on it; closes the window afterwards if `act` left it open.
  // Returns whether the window appeared.
  bool Knacken(const std::function<void(TAnalyse&)>& act) {
    bool seen = false;
    testing::ModalAnswer answer(kCaption, [&](QDialog* dialog) {
      auto* window = qobject_cast<TAnalyse*>(dialog);
      if (!window) return false;
      seen = true;
      // Keyboard shortcuts go to the active window only.
      QApplication::setActiveWindow(window);
      EXPECT_TRUE(Settled(*window));
      act(*window);
      if (window->isVisible()) window->reject();
      return true;
    });
    Trigger("Knacken");
    return seen;
  }

  // Enciphers kSamplePlainText with kSampleKey by Start and loads the result into the
  // input field, as a receiver does; the key field then holds a wrong key.
  void LoadCipherText(std::string_view plain_text = kSamplePlainText, std::string_view key = kSampleKey) {
    SetText("Eingabe", plain_text);
    SetText("SchluesselWort", std::string(key) + "\r\n");
    Trigger("Start");
    SetText("Eingabe", Text("Ausgabe"));
    SetText("Ausgabe", "");
    SetText("SchluesselWort", "FALSCH\r\n");
  }

  // Chooses Alphabet › Standard zufällig with `start_number`; a number that
  // does not parse is refused and leaves the pair in force.
  void ChooseStandardZufall(const QString& start_number, bool parses) {
    testing::ModalAnswer prompt(QStringLiteral("Zufallsalfabet"), testing::ModalAnswer::Type(start_number, "OK"));
    testing::ModalAnswer shown(ApplicationTitle(), testing::ModalAnswer::Press("OK"));
    Trigger("StandardZufall");
    EXPECT_TRUE(prompt.answered());
    EXPECT_TRUE(shown.answered());
    if (!parses) {
      EXPECT_TRUE(shown.text().contains("kein gültiger Integerwert"));
    }
  }
};

// The first lines of a field text, without the rest.
std::string FirstLines(std::string_view text, std::size_t count) {
  std::vector<std::string> lines = SplitLines(text);
  lines.resize(std::min(lines.size(), count));
  return TextFromLines(lines);
}

// Both normal alphabets: with the extended one blanks and punctuation are
// enciphered too, and the columns have 104 letters.
struct ModeCase {
  const char* mode;
  std::string_view plain_text;
};
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.mode; }

class AnalyseWindowModeTest : public AnalyseWindowTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AnalyseWindowModeTest, FindsTheKeyAndUebernehmenLetsStartDecipher) {
  Trigger(GetParam().mode);
  LoadCipherText(GetParam().plain_text);
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    EXPECT_EQ(ShownKey(window), QString::fromLatin1(kSampleKey));
    EXPECT_TRUE(Preview(window).startsWith("A"));
    EXPECT_TRUE(Preview(window).mid(1).startsWith("M RANDE DES KLEINEN DORFES", Qt::CaseInsensitive));
    // Alt and the underlined letter, as the keyboard takes the key; a
    // button pressed by its shortcut clicks a moment later.
    QTest::keyClick(&window, Qt::Key_Udiaeresis, Qt::AltModifier);
    EXPECT_TRUE(testing::WaitUntil([&] { return !window.isVisible(); }));
  }));
  EXPECT_EQ(Text("SchluesselWort"), std::string(kSampleKey) + "\r\n");
  EXPECT_TRUE(Action("entschluesseln")->isChecked());
  EXPECT_EQ(window_->findChild<QLabel*>("LabelAnzeige")->text(), "entschlüsselte Datei");
  Trigger("Start");
  EXPECT_EQ(Text("Ausgabe"), GetParam().plain_text);
}

INSTANTIATE_TEST_SUITE_P(NormalAlphabets, AnalyseWindowModeTest,
                         ::testing::Values(ModeCase{"StandardNormal", kSamplePlainText},
                                           ModeCase{"ErweitertNormal", testing::kSampleWrittenText}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.mode); });

// What the window shows of numbers is German: a decimal comma, a real
// minus, a no-break space before "%", also in the charts' legends and axes.
TEST_F(AnalyseWindowTest, NumbersAreWrittenTheGermanWay) {
  LoadCipherText();
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    struct Shown {
      const char* what;
      QString text;
    };
    std::vector<Shown> shown = {{"the status line", Child<QLabel>(window, "LabelStand")->text()}};
    auto* friedman = Child<BarChart>(window, "FriedmanDiagramm");
    for (const QString& name : friedman->LegendNames()) shown.push_back({"a Friedman legend entry", name});
    for (const char* chart : {"FriedmanDiagramm", "KasiskiDiagramm", "SpaltenDiagramm"}) {
      for (const QString& label : Child<BarChart>(window, chart)->ValueLabels()) {
        shown.push_back({"a label of a chart's value axis", label});
      }
    }
    QAbstractItemModel* keys = Child<QTableView>(window, "Schluesselliste")->model();
    for (int column = 0; column < keys->columnCount(); ++column) {
      shown.push_back({"a cell of the key list", keys->data(keys->index(0, column)).toString()});
    }
    for (QPushButton* button : Child<QWidget>(window, "SeiteSpalten")->findChildren<QPushButton*>()) {
      if (!button->toolTip().isEmpty()) shown.push_back({"a best fit's hint", button->toolTip()});
    }
    static const QRegularExpression kPointOrHyphen(QStringLiteral(R"(\d\.\d|(^|[\s(])-\d|\d %)"));
    for (const Shown& s : shown) {
      EXPECT_FALSE(s.text.contains(kPointOrHyphen)) << s.what << ": " << s.text.toStdString();
    }
    EXPECT_TRUE(Child<QLabel>(window, "LabelStand")->text().contains(QStringLiteral("\u00A0%")))
        << "the confidence in the status line";
    EXPECT_TRUE(friedman->LegendNames().indexOf(QRegularExpression(QStringLiteral(R"(^Sprache 0,\d{3}$)"))) >= 0)
        << "the language's index in the legend";
    EXPECT_TRUE(friedman->ValueLabels().last().contains(QStringLiteral(",")))
        << "the Friedman chart labels its axis with a decimal comma: "
        << friedman->ValueLabels().join(QStringLiteral(" ")).toStdString();
  }));
}

TEST_F(AnalyseWindowTest, EnglischAnalysesWithTheEnglishLetterShares) {
  LoadCipherText(kEnglishPlainText, kEnglishKey);
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    auto* friedman = Child<BarChart>(window, "FriedmanDiagramm");
    auto language_line = [friedman] {
      return friedman->LegendNames().filter(QRegularExpression(QStringLiteral("^Sprache "))).value(0);
    };
    const QString german = language_line();
    Choose(Child<QComboBox>(window, "Sprache"), "Englisch");
    ASSERT_TRUE(Settled(window));
    EXPECT_NE(language_line(), german);
    EXPECT_EQ(ShownKey(window), QString::fromLatin1(kEnglishKey));
    EXPECT_TRUE(Preview(window).startsWith("THE OLD BRIDGE"));
  }));
}

TEST_F(AnalyseWindowTest, ShuffledAlphabetsOfAKnownStartNumber) {
  ChooseStandardZufall("4711", true);
  LoadCipherText();  // ends with the start number line
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    EXPECT_EQ(ShownKey(window), QString::fromLatin1(kSampleKey));
    Child<QPushButton>(window, "Uebernehmen")->click();
  }));
  EXPECT_EQ(Text("SchluesselWort"), std::string(kSampleKey) + "\r\n");
  EXPECT_EQ(window_->startZahl(), "4711");
  Trigger("Start");
  EXPECT_EQ(FirstLines(Text("Ausgabe"), SplitLines(kSamplePlainText).size()), kSamplePlainText);
}

TEST_F(AnalyseWindowTest, UnknownStartNumberIsSearchedAndItsPairTaken) {
  ChooseStandardZufall("4711", true);
  LoadCipherText();
  const AlphabetPair pair_4711 = window_->alphabetPair();
  // Without its start number line, and with a start number that failed
  // (so the pair in force is no longer known to belong to it).
  SetText("Eingabe", FirstLines(Text("Eingabe"), SplitLines(kSamplePlainText).size()));
  ChooseStandardZufall("47x11", false);
  // Another pair in force, so that taking the found one shows.
  window_->setAlphabetPair(StandardPair());
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    EXPECT_FALSE(Child<QPushButton>(window, "Uebernehmen")->isEnabled());
    Child<QLineEdit>(window, "StartVon")->setText("4700");
    Child<QLineEdit>(window, "StartBis")->setText("4720");
    Child<QPushButton>(window, "StartzahlSuchen")->click();
    ASSERT_TRUE(Settled(window));
    EXPECT_EQ(ShownKey(window), QString::fromLatin1(kSampleKey));
    Child<QPushButton>(window, "Uebernehmen")->click();
  }));
  EXPECT_EQ(window_->alphabetPair(), pair_4711);
  EXPECT_EQ(window_->startZahl(), "4711");
  Trigger("Start");
  EXPECT_EQ(FirstLines(Text("Ausgabe"), SplitLines(kSamplePlainText).size()), kSamplePlainText);
}

TEST_F(AnalyseWindowTest, GeneratedKeyIsFoundFromTheStartNumber) {
  struct Case {
    int copies;              // of the sample text
    const char* key_length;  // typed into the generieren prompt
  } cases[] = {
      {1, "1000"},    // the whole text analysed
      {40, "20000"},  // longer than the analysed start: the key taken must cover all of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    std::string plain_text;
    for (int i = 0; i < c.copies; ++i) plain_text += kSamplePlainText;
    ChooseStandardZufall("4711", true);
    testing::ModalAnswer length(QStringLiteral("Zufallsschlüssel"), testing::ModalAnswer::Type(c.key_length, "OK"));
    Trigger("generieren");
    ASSERT_TRUE(length.answered());
    Trigger("Verschluesseln");
    SetText("Eingabe", plain_text);
    Trigger("Start");
    SetText("Eingabe", Text("Ausgabe"));
    SetText("SchluesselWort", "FALSCH\r\n");
    ASSERT_TRUE(Knacken([](TAnalyse& window) {
      Choose(Child<QComboBox>(window, "Zustaende"), "nach den Alphabeten der Startzahl");
      Child<QPushButton>(window, "GeneriertSuchen")->click();
      ASSERT_TRUE(Settled(window));
      Child<QPushButton>(window, "Uebernehmen")->click();
    }));
    Trigger("Start");
    EXPECT_EQ(FirstLines(Text("Ausgabe"), SplitLines(plain_text).size()), plain_text);
  }
}

TEST_F(AnalyseWindowTest, AChangedKeyLetterChangesColumnChartAndPreview) {
  LoadCipherText();
  const std::string cipher_start = FirstLines(Text("Eingabe"), 1);
  ASSERT_TRUE(Knacken([&](TAnalyse& window) {
    auto* tabs = Child<QTabWidget>(window, "Abschnitte");
    tabs->setCurrentWidget(Child<QWidget>(window, "SeiteSpalten"));
    auto* strip = Child<KeyStrip>(window, "SchluesselLeiste");
    auto* chart = Child<BarChart>(window, "SpaltenDiagramm");
    const QString preview = Preview(window);
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_TRUE(chart->Title().startsWith("Stelle 2 von 11")) << chart->Title().toStdString();
    QTest::keyClick(strip, Qt::Key_Up);
    EXPECT_EQ(ShownKey(window), "WJNTERABEND");
    EXPECT_TRUE(chart->Title().contains("„J“")) << chart->Title().toStdString();
    Transformer decrypt(StandardPair(), "WJNTERABEND", Direction::kDecrypt);
    EXPECT_TRUE(Preview(window).startsWith(QString::fromLatin1(decrypt.Line(SplitLines(cipher_start).front()))));
    QTest::keyClick(strip, Qt::Key_Down);
    EXPECT_EQ(Preview(window), preview);
    // A click on a cell picks its position.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->minimumSizeHint().width() / 2, 10));
    EXPECT_EQ(strip->position(), 0);
    // Schließen from the keyboard: nothing is taken.
    QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(testing::WaitUntil([&] { return !window.isVisible(); }));
  }));
  EXPECT_EQ(Text("SchluesselWort"), "FALSCH\r\n");
  EXPECT_TRUE(Action("Verschluesseln")->isChecked());
}

TEST_F(AnalyseWindowTest, AbbrechenStopsASearchAtOnceAndLeavesEverythingAsItWas) {
  LoadCipherText();
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    auto* list = Child<QTableView>(window, "Schluesselliste");
    const QString key = ShownKey(window);
    const QString preview = Preview(window);
    const int rows = list->model()->rowCount();
    auto* abbrechen = Child<QPushButton>(window, "Abbrechen");
    auto* status = Child<QLabel>(window, "LabelStand");
    EXPECT_FALSE(abbrechen->isEnabled());

    Choose(Child<QComboBox>(window, "Zustaende"), "alle (4\u202F294\u202F967\u202F296)");
    Child<QPushButton>(window, "GeneriertSuchen")->click();
    EXPECT_TRUE(window.busy());
    EXPECT_TRUE(abbrechen->isEnabled());
    // The window answers while the search runs.
    EXPECT_TRUE(testing::WaitUntil([&] { return Child<QProgressBar>(window, "Fortschritt")->value() > 0; }, 20000));
    abbrechen->click();
    // Free at once; the search ends in the background.
    EXPECT_FALSE(window.busy());
    EXPECT_FALSE(abbrechen->isEnabled());
    EXPECT_TRUE(status->text().contains("abgebrochen"));
    // What it hands back later is dropped.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(20000));
    QApplication::processEvents();
    EXPECT_EQ(ShownKey(window), key);
    EXPECT_EQ(Preview(window), preview);
    EXPECT_EQ(list->model()->rowCount(), rows);
    EXPECT_TRUE(status->text().contains("abgebrochen"));

    // Closing with the title bar while a search runs stops it too.
    Child<QPushButton>(window, "GeneriertSuchen")->click();
    EXPECT_TRUE(window.busy());
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.busy());
  }));
  EXPECT_EQ(Text("SchluesselWort"), "FALSCH\r\n");
}

TEST_F(AnalyseWindowTest, UebernehmenDuringASearchTakesTheKeyShown) {
  LoadCipherText();
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    Choose(Child<QComboBox>(window, "Zustaende"), "alle (4\u202F294\u202F967\u202F296)");
    Child<QPushButton>(window, "GeneriertSuchen")->click();
    ASSERT_TRUE(window.busy());
    auto* uebernehmen = Child<QPushButton>(window, "Uebernehmen");
    EXPECT_TRUE(uebernehmen->isEnabled());
    uebernehmen->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.busy());
  }));
  EXPECT_EQ(Text("SchluesselWort"), std::string(kSampleKey) + "\r\n");
}

TEST_F(AnalyseWindowTest, KeyLengthBoxPutsTogetherEachColumnsBestLetter) {
  // Twice the sample, so that the columns of twice the key's length still
  // have some 45 letters each.
  LoadCipherText(std::string(kSamplePlainText) + std::string(kSamplePlainText));
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    auto* length = Child<QSpinBox>(window, "Schluessellaenge");
    auto* list = Child<QTableView>(window, "Schluesselliste");
    auto* strip = Child<KeyStrip>(window, "SchluesselLeiste");
    EXPECT_EQ(length->value(), 11);
    struct Case {
      int length;
      const char* key;
      const char* reason;
    } cases[] = {
        {22, "WINTERABENDWINTERABEND", "twice the length: every column is one of the key's, so the key comes twice"},
        {11, "WINTERABEND", "back to the length of the key"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.reason);
      length->setValue(c.length);
      EXPECT_EQ(ShownKey(window), c.key);
      EXPECT_FALSE(list->selectionModel()->hasSelection());  // no longer a key of the list
      strip->setFocus();
      QTest::keyClick(strip, Qt::Key_End);
      EXPECT_EQ(strip->position(), c.length - 1);
    }
  }));
}

TEST_F(AnalyseWindowTest, BestFitButtonsSetTheLetterOfTheChosenPosition) {
  LoadCipherText();
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    Child<QTabWidget>(window, "Abschnitte")->setCurrentWidget(Child<QWidget>(window, "SeiteSpalten"));
    auto* strip = Child<KeyStrip>(window, "SchluesselLeiste");
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Up);
    ASSERT_EQ(ShownKey(window), "WIOTERABEND");
    std::vector<QPushButton*> fits;
    for (QPushButton* button : Child<QWidget>(window, "SeiteSpalten")->findChildren<QPushButton*>()) {
      if (button->isVisible()) fits.push_back(button);
    }
    ASSERT_GE(fits.size(), 2u);
    // The best fit of the third column is its key letter; the button of the
    // letter in place shows pressed.
    EXPECT_EQ(fits[0]->text(), "N");
    EXPECT_FALSE(fits[0]->isDown());
    fits[0]->click();
    EXPECT_EQ(ShownKey(window), "WINTERABEND");
    EXPECT_TRUE(fits[0]->isDown());
    // Another fit goes to the same place, not elsewhere.
    const QString other = fits[1]->text();
    fits[1]->click();
    EXPECT_EQ(ShownKey(window), "WI" + other + "TERABEND");
    EXPECT_EQ(strip->position(), 2);
  }));
}

TEST_F(AnalyseWindowTest, AClickInTheKeyListTakesThatKey) {
  LoadCipherText();
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    auto* list = Child<QTableView>(window, "Schluesselliste");
    ASSERT_GE(list->model()->rowCount(), 2);
    EXPECT_EQ(ListedKey(window, 0), QString::fromLatin1(kSampleKey));
    Child<QTabWidget>(window, "Abschnitte")->setCurrentWidget(Child<QWidget>(window, "SeiteErgebnis"));
    const QString preview = Preview(window);
    for (int row : {1, 0}) {
      SCOPED_TRACE(row);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 1)).center());
      EXPECT_EQ(ShownKey(window), ListedKey(window, row));
    }
    EXPECT_EQ(Preview(window), preview);
  }));
}

TEST_F(AnalyseWindowTest, WindowTexts) {
  // The menu item's place and caption are part of the main window's menu tree test.
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(Child<QPushButton>(window, "Uebernehmen")->text(), "&Übernehmen");
    EXPECT_EQ(Child<QPushButton>(window, "Schliessen")->text(), "Schl&ießen");
    EXPECT_EQ(Child<QPushButton>(window, "Abbrechen")->text(), "&Abbrechen");
    auto* sprache = Child<QComboBox>(window, "Sprache");
    ASSERT_EQ(sprache->count(), 2);
    EXPECT_EQ(sprache->itemText(0), "Deutsch");
    EXPECT_EQ(sprache->itemText(1), "Englisch");
    QStringList tabs;
    auto* abschnitte = Child<QTabWidget>(window, "Abschnitte");
    for (int i = 0; i < abschnitte->count(); ++i) tabs << abschnitte->tabText(i);
    EXPECT_EQ(tabs.join('|'), "&Friedman|&Kasiski|&Spalten|E&rgebnis|Suc&he");
  }));
}

TEST_F(AnalyseWindowTest, EmptyInputIsRefusedBeforeTheWindowOpens) {
  SetText("Eingabe", "");
  // The same box as Start's: information, not a question with OK only.
  testing::ModalAnswer box(CaptionOf(BoxKind::kInformation), testing::ModalAnswer::Press("OK"));
  EXPECT_FALSE(Knacken([](TAnalyse&) {}));
  EXPECT_TRUE(box.answered());
  EXPECT_EQ(box.text(), "Es gibt nichts zu verarbeiten!");
}

TEST_F(AnalyseWindowTest, AnUnsureKeyIsSaidInWordsAndColourAndCanStillBeTaken) {
  // 24 letters under a random key of 14: too short for a key that long.
  LoadCipherText("EINBRIEFANMEINEFREUNDINAUS\r\n", "QXVDKRMBZTWLHP");
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    auto* status = Child<QLabel>(window, "LabelStand");
    EXPECT_TRUE(status->text().contains("Nicht sicher")) << status->text().toStdString();
    EXPECT_TRUE(status->text().contains("braucht in der Theorie etwa")) << status->text().toStdString();
    EXPECT_NE(status->palette().color(QPalette::WindowText), window.palette().color(QPalette::WindowText))
        << "an unsure key is marked in colour too";
    // No key is chosen for the learner, but a candidate can still be taken.
    auto* list = Child<QTableView>(window, "Schluesselliste");
    ASSERT_GE(list->model()->rowCount(), 1);
    Child<QTabWidget>(window, "Abschnitte")->setCurrentWidget(Child<QWidget>(window, "SeiteErgebnis"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
    EXPECT_EQ(ShownKey(window), ListedKey(window, 0));
    EXPECT_TRUE(Child<QPushButton>(window, "Uebernehmen")->isEnabled());
  }));
}

TEST_F(AnalyseWindowTest, TooFewLettersAreExplainedInTheWindow) {
  SetText("Eingabe", "ABC DEF\r\n");
  ASSERT_TRUE(Knacken([](TAnalyse& window) {
    EXPECT_TRUE(Child<QLabel>(window, "LabelStand")->text().contains("Zu wenige verschlüsselte Zeichen"));
    EXPECT_FALSE(Child<QPushButton>(window, "Uebernehmen")->isEnabled());
  }));
}

// The extended alphabet's blank shows as one visible sign wherever the
// window shows characters of a key or a text: in the ranked keys, the
// Kasiski repeats, the key shown above the columns and the key strip.
TEST(ShownBlank, IsTheSameSignInEveryList) {
  RankedKeysModel keys;
  keys.SetKeys({analysis::RankedKey{"DU BIST", -2.0, 0.9, std::nullopt, std::nullopt}});
  KasiskiModel repeats;
  repeats.SetRepeats({analysis::Repeat{"AB C", {1, 9}, {8}}});
  const struct {
    QString shown;
    const char* expected;
    const char* why;
  } cases[] = {
      {keys.data(keys.index(0, 0), Qt::DisplayRole).toString(), "DU␣BIST", "a ranked key"},
      {repeats.data(repeats.index(0, 0), Qt::DisplayRole).toString(), "AB␣C", "a Kasiski repeat"},
      {ShortenedKey("DU BIST"), "DU␣BIST", "the key above the columns"},
      {ShownCharacter(' '), "␣", "one character of the strip, a chart or a button"},
      {ShownCharacter('A'), "A", "a letter stays itself"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, QString::fromUtf8(c.expected)) << c.why;
}

}  // namespace
}  // namespace tessaplex
