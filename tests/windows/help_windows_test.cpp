// SPDX-License-Identifier: GPL-3.0-or-later
// The instructions, about and author windows, driven as the user drives
// them: shown modally, typed at, hovered and clicked, under the offscreen
// platform. Links are caught by recording URL handlers, so no browser or
// mail program is ever started.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/alphabet.h"
#include "engine/defaults.h"
#include "engine/vigenere.h"
#include "modal_answer.h"
#include "toolkit/fonts.h"
#include "windows/About.h"
#include "windows/HilfeRegeln.h"
#include "windows/Info.h"
#include "windows/Morvel2.h"
#include "windows/author_settings.h"
#include "windows/help_window_frame.h"
#include "windows/program_icon.h"

using tessaplex::testing::ModalAnswer;
using tessaplex::testing::WaitUntil;

// Stands in for the desktop's browser and mail program: remembers every
// address the program hands over.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Takes over the three schemes for as long as the recorder lives, so a test has to create it
  // before the first click on a link. Qt finds the receiving method by the name given as text;
  // renaming Record without changing these strings still compiles but breaks the delivery.
  UrlRecorder() {
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Record");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Record");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "Record");
  }
  // Gives the schemes back, so that no handler outlasts the recorder and the next test starts
  // without one.
  ~UrlRecorder() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
  }
  // Q_INVOKABLE enters the method in the meta-object, where QDesktopServices looks it up by name.
  Q_INVOKABLE void Record(const QUrl& url) { urls.append(url); }

  // Addresses in the order they were handed over. Tests compare both the count and the position,
  // and clear the list when they use one recorder for several rounds.
  QList<QUrl> urls;
};

using tessaplex::TAutor;
using tessaplex::TInfoBox;
using tessaplex::TRegelnBox;

namespace {

// The control `name` of `window`; a failed expectation (and null) when the
// form lacks it.
template <typename T>
T* Child(QWidget* window, const char* name) {
  // The search covers nested children and matches type as well as name, so a control that has the
  // name but is of another class counts as missing too.
  T* child = window->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Sends a key press as the keyboard would: to the focused control, from
// where an unused key travels up to the window.
void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString()) {
  // With no focused control the window itself gets the key.
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  // sendEvent delivers before it returns, so both events can live on the stack.
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

// Moves the mouse through the window system, which tells the controls it
// enters and leaves, as a real pointer does.
void MoveMouseTo(QWidget* control, QPoint inside) {
  // The pointer is moved on the native window, so the position inside the control is first
  // translated to window coordinates. The window must have been shown before, since it has no
  // native handle until then.
  QWidget* window = control->window();
  QTest::mouseMove(window->windowHandle(), control->mapTo(window, inside));
  QApplication::processEvents();
}

// The lines of the instructions text as the window holds it.
QStringList MemoLines(TRegelnBox& box) {
  // An empty line at the end of the text would count as a line of its own, so the tests' count of
  // 45 also rules out a stray final line break.
  return Child<QPlainTextEdit>(&box, "MemoTip")->toPlainText().split(QLatin1Char('\n'));
}

// The program's stand-ins for the fonts the forms name, installed once
// for every test as the program installs them at start.
class ProgramFonts : public ::testing::Environment {
 public:
  // Called by the test runner before the first test, not while static objects are being set up.
  void SetUp() override { tessaplex::InstallFontSubstitutes(); }
};
// The constant exists only so that its initialiser registers the environment before main runs.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const auto* const kProgramFonts = ::testing::AddGlobalTestEnvironment(new ProgramFonts);

// One window of each kind, created as the program creates them.
struct HelpWindows {
  TInfoBox info;
  TRegelnBox regeln;
  TAutor autor;
  // All members exist by the time the body runs, so the address of autor is valid although it is
  // declared last. It is also destroyed first, so info briefly outlives its author window, a case
  // the last test covers.
  HelpWindows() { info.setAuthorWindow(&autor); }
};

// Describes a window without holding one: pick fetches it from whichever HelpWindows a test has
// built, so one list serves tests that each create their own windows.
struct WindowCase {
  const char* caption;
  QSize client;
  std::function<QDialog*(HelpWindows&)> pick;
};

// The three windows with their captions and client sizes.
const std::vector<WindowCase>& AllWindows() {
  // Built at the first call and kept to the end of the program, which works because the entries
  // hold no pointers to windows.
  static const std::vector<WindowCase> cases = {
      {"Anleitung", {574, 329}, [](HelpWindows& w) -> QDialog* { return &w.regeln; }},
      {"Über das Programm", {402, 226}, [](HelpWindows& w) -> QDialog* { return &w.info; }},
      {"Der Autor", {186, 189}, [](HelpWindows& w) -> QDialog* { return &w.autor; }},
  };
  return cases;
}

}  // namespace

// ---------------------------------------------------------------------------
// The instructions text.

TEST(InstructionsText, WorkedExampleIsTheEnginesCipherOfTheSampleText) {
  // The expected text is computed by the engine and not just written down, so the instructions
  // cannot drift away from what the program really does with the sample.
  const std::vector<std::string> cipher =
      tessaplex::Transform({std::string(tessaplex::kSamplePlainText)}, tessaplex::kSampleKeyWord,
                           tessaplex::StandardPair(), tessaplex::Direction::kEncrypt);
  // Ends the test here when the count is wrong, because cipher[0] is read next.
  ASSERT_EQ(cipher.size(), 1u);
  EXPECT_EQ(cipher[0], "UDUIGYVNAELWVOTPF");

  TRegelnBox box;
  const QStringList lines = MemoLines(box);
  ASSERT_EQ(lines.size(), 45);
  // Passing the size along means the conversion does not rely on a terminating zero.
  const QString plain =
      QString::fromLatin1(tessaplex::kSamplePlainText.data(), static_cast<int>(tessaplex::kSamplePlainText.size()));
  const QString key =
      QString::fromLatin1(tessaplex::kSampleKeyWord.data(), static_cast<int>(tessaplex::kSampleKeyWord.size()));
  // Indexes count from 0, so lines[32] is the thirty-third line. The assertion on 45 lines above
  // keeps these reads in range.
  EXPECT_TRUE(lines[32].contains(plain)) << lines[32].toStdString();
  EXPECT_TRUE(lines[33].contains(key)) << lines[33].toStdString();
  EXPECT_TRUE(lines[42].contains(plain)) << lines[42].toStdString();
  EXPECT_EQ(lines[43], QStringLiteral("Codetext ") + QString::fromStdString(cipher[0]) +
                           QStringLiteral("! Ist der Text länger als das Schlüsselwort,"));
}

TEST(InstructionsText, EachLineStandsOnOneLineOfTheField) {
  TRegelnBox box;
  box.show();
  // Wrapping depends on the width of the field and on the fonts in use, so the window is shown
  // before anything is measured.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  auto* memo = Child<QPlainTextEdit>(&box, "MemoTip");
  QTextDocument* document = memo->document();
  QStringList wrapped;
  int lines = 0;
  // A block is one paragraph of the text, and its layout may break it into several lines on
  // screen. The loop counts the blocks and separately collects those that were broken.
  for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next(), ++lines) {
    document->documentLayout()->blockBoundingRect(block);  // lays the block out
    // Keeping the text instead of a flag makes a failure name the lines that are too wide. Zero
    // lines, meaning no layout took place, would be caught here as well.
    if (block.layout()->lineCount() != 1) wrapped.append(block.text());
  }
  // Without this count an empty document would pass, as it has no wrapped lines to report.
  EXPECT_EQ(lines, 45);
  EXPECT_EQ(wrapped, QStringList());
}

TEST(InstructionsText, HoldsTheVigenereTableBetweenBlankLines) {
  TRegelnBox box;
  const QStringList lines = MemoLines(box);
  ASSERT_EQ(lines.size(), 45);
  const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(lines[5 + i], alphabet.mid(i) + alphabet.left(i)) << "row " << i + 1;
  }
  // Indexes 4 and 31 are the blank lines directly before and after the table.
  for (int blank : {4, 31, 37, 41}) EXPECT_TRUE(lines[blank].isEmpty()) << "line " << blank + 1;
  // Only the first two lines end with a blank; the window keeps it.
  for (int i = 0; i < lines.size(); ++i) {
    // Comparing with i < 2 checks both directions: the first two lines must end with a blank and
    // the other 43 must not.
    EXPECT_EQ(lines[i].endsWith(QLatin1Char(' ')), i < 2) << "line " << i + 1;
  }
  EXPECT_EQ(lines[0], QStringLiteral("Zur Verschlüsselung wird ein Schlüsselwort benötigt, das die Auswahl der 26 "));
  EXPECT_EQ(lines[3], QStringLiteral("Ersetzungssymbol zu finden, benutzt man die Vigenèretafel:"));
  EXPECT_EQ(lines[44], QStringLiteral("dann wird wieder von vorn begonnen."));
}

// ---------------------------------------------------------------------------
// The windows' frames and forms.

TEST(HelpWindowFrames, FixedSizeCloseButtonOnlyAndTheProgramIcon) {
  HelpWindows windows;
  // Icons have no comparison of their own, so both are rendered at the same size and compared as
  // images.
  const QImage icon = tessaplex::ProgramIcon().pixmap(32, 32).toImage();
  for (const WindowCase& c : AllWindows()) {
    SCOPED_TRACE(c.caption);
    QDialog* window = c.pick(windows);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(window->size(), c.client);
    // Minimum and maximum both equal to the client size are what keep the user from resizing the
    // window.
    EXPECT_EQ(window->minimumSize(), c.client);
    EXPECT_EQ(window->maximumSize(), c.client);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->windowIcon().pixmap(32, 32).toImage(), icon);
    // Creating the windows must not show them; that is left to the commands that open them.
    EXPECT_FALSE(window->isVisible());
  }
}

TEST(HelpWindowForms, ControlsStandWhereTheFormsPutThem) {
  HelpWindows windows;
  struct Place {
    QWidget* window;
    const char* name;
    QRect rect;  // an empty size: the control sizes itself, only its corner counts
    int pixel_height;
    bool bold;
  };
  // Positions are relative to each control's parent, so the labels inside Panel1 count from the
  // panel's corner and not from the window's.
  const std::vector<Place> places = {
      {&windows.regeln, "Label1", {181, 12, 0, 0}, 16, true},
      {&windows.regeln, "MemoTip", {13, 46, 548, 259}, 15, true},
      {&windows.info, "Panel1", {16, 16, 369, 193}, 10, false},
      {&windows.info, "ProductName", {40, 16, 0, 0}, 20, true},
      {&windows.info, "Version", {152, 48, 0, 0}, 10, true},
      {&windows.info, "Copyright", {144, 72, 0, 0}, 10, true},
      {&windows.info, "Hinweis", {40, 93, 297, 26}, 10, true},
      {&windows.info, "Internet", {96, 128, 0, 0}, 13, true},
      {&windows.info, "MailTo", {112, 160, 0, 0}, 13, true},
      {&windows.autor, "BriskoBild", {16, 16, 150, 156}, 11, false},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    QWidget* control = Child<QWidget>(p.window, p.name);
    ASSERT_NE(control, nullptr);
    // A QSize is empty when its width or height is zero or less, so the entries written with 0, 0
    // take this branch.
    if (p.rect.size().isEmpty()) {
      EXPECT_EQ(control->pos(), p.rect.topLeft());
      // The exact width depends on the fonts present, so it is enough that the control has given
      // itself some width.
      EXPECT_GT(control->width(), 0);
    } else {
      EXPECT_EQ(control->geometry(), p.rect);
    }
    EXPECT_EQ(control->font().pixelSize(), p.pixel_height);
    EXPECT_EQ(control->font().bold(), p.bold);
  }

  auto* memo = Child<QPlainTextEdit>(&windows.regeln, "MemoTip");
  EXPECT_TRUE(memo->isReadOnly());
  // Wrapping is on and there is no horizontal scroll bar, so a line that is too long would break
  // in two instead of running out of sight. That is why a separate test checks that no line does.
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(Qt::yellow));
  EXPECT_EQ(memo->palette().color(QPalette::Text), QColor(Qt::blue));
  EXPECT_EQ(Child<QLabel>(&windows.regeln, "Label1")->text(), QStringLiteral("Hinweise zum Verfahren"));

  EXPECT_EQ(Child<QFrame>(&windows.info, "Panel1")->palette().color(QPalette::Window), QColor(Qt::yellow));
  EXPECT_EQ(Child<QLabel>(&windows.info, "Hinweis")->text(),
            QStringLiteral("Dies Superprogramm wurde  Anno 2003 entwickelt."));
  EXPECT_EQ(Child<QLabel>(&windows.info, "Version")->text(), QStringLiteral("Version 2.1.4"));
  EXPECT_EQ(Child<QLabel>(&windows.info, "Copyright")->text(), QString::fromUtf8(tessaplex::author::kCredit));
  EXPECT_EQ(windows.autor.palette().color(QPalette::Window), QColor(0, 128, 0));
  // The hand cursor marks the three labels that react to a click.
  for (const char* name : {"Copyright", "Internet", "MailTo"}) {
    EXPECT_EQ(Child<QLabel>(&windows.info, name)->cursor().shape(), Qt::PointingHandCursor) << name;
  }
}

TEST(HelpWindowForms, ProgramIconAndAuthorPictureAreTheirOwnDrawings) {
  // Read from the resources built into the program. A missing resource gives a null image, which
  // the size check below stops before any pixel is read.
  const QImage icon(QStringLiteral(":/tessaplex/icon32.png"));
  ASSERT_EQ(icon.size(), QSize(32, 32));
  QSet<QRgb> colours;
  int grey = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb c = icon.pixel(x, y);
      colours.insert(c);
      // Grey means three equal channels between 65 and 239: (128, 128, 128) counts, while black,
      // white and the red ground do not.
      if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 64 && qRed(c) < 240) ++grey;
    }
  }
  // The set keeps each colour once, so its size is the number of different colours in the picture.
  EXPECT_LE(colours.size(), 16);
  EXPECT_GT(grey, 60) << "the key is grey";
  EXPECT_EQ(icon.pixel(4, 4), qRgb(255, 0, 0)) << "on a red ground";

  TAutor autor;
  auto* picture = Child<QLabel>(&autor, "BriskoBild");
  EXPECT_EQ(picture->pixmap().size(), QSize(150, 156));
  EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(picture->toolTip().isEmpty());
  EXPECT_FALSE(picture->toolTip().contains(QLatin1Char(' '))) << "a one-word hint";
}

// ---------------------------------------------------------------------------
// Showing and closing.

TEST(HelpWindowKeys, EscapeAndEnterLeaveEachWindowOpenAndTheCloseButtonCloses) {
  HelpWindows windows;
  for (const WindowCase& c : AllWindows()) {
    SCOPED_TRACE(c.caption);
    QDialog* window = c.pick(windows);
    std::vector<int> still_open_after;
    // exec() below blocks until the window closes, so the answer has to be in place first and does
    // its work while the window is open.
    ModalAnswer answer(QString::fromUtf8(c.caption), [&](QDialog* shown) {
      // An ordinary QDialog closes on Escape, and Enter presses its default button if it has one,
      // so these are the keys a window has to hold out against.
      for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        PressKey(shown, key);
        QApplication::processEvents();
        // Noting each key that left the window open shows in a failure which one closed it: had
        // Enter done so, the list would end after Escape and Return.
        if (shown->isVisible()) still_open_after.push_back(key);
      }
      shown->close();  // the title bar's close button
      return true;
    });
    window->exec();
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(still_open_after, (std::vector<int>{Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}));
    EXPECT_FALSE(window->isVisible());
  }
}

TEST(HelpWindowKeys, HelpMenuCommandsShowTheirWindowsWithTheSameTextsEachTime) {
  tessaplex::TMorvel morvel;
  HelpWindows windows;
  // The main window is given the very windows this test holds, so what the menu shows can be
  // examined here afterwards.
  morvel.setHelpWindows(&windows.info, &windows.regeln);
  struct Case {
    const char* action;
    const char* caption;
  };
  for (const Case& c : {Case{"Tips", "Anleitung"}, Case{"Info1", "Über das Programm"}}) {
    SCOPED_TRACE(c.action);
    auto* action = morvel.findChild<QAction*>(QString::fromLatin1(c.action));
    ASSERT_NE(action, nullptr);
    QStringList seen;
    // The second opening reuses the same window object, which would reveal text that was lost or
    // added during the first.
    for (int opening = 0; opening < 2; ++opening) {
      ModalAnswer answer(QString::fromUtf8(c.caption), ModalAnswer::CloseWindow());
      tessaplex::testing::TriggerAndRun(action);
      // An unanswered dialog has no text to collect, so the test stops here before seen is read by
      // index below.
      ASSERT_TRUE(answer.answered()) << "opening " << opening + 1;
      seen.append(answer.text());
    }
    // Two empty texts would also be equal, so the comparison below needs this check to mean
    // anything.
    EXPECT_FALSE(seen[0].isEmpty());
    EXPECT_EQ(seen[1], seen[0]);
  }
  EXPECT_EQ(MemoLines(windows.regeln).size(), 45);
}

TEST(HelpWindowKeys, InstructionsKeepTextAndScrollPositionAndRefuseTyping) {
  TRegelnBox box;
  auto* memo = Child<QPlainTextEdit>(&box, "MemoTip");
  const QString text = memo->toPlainText();
  int left_at = -1;
  {
    // The answer sits in its own block so that it is gone before the next one waits for a window
    // with the same caption.
    ModalAnswer first(QStringLiteral("Anleitung"), [&](QDialog* shown) {
      // In an editable field X would insert a letter, and Delete and Backspace would remove one,
      // so all three ways of changing the text are tried.
      PressKey(shown, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
      PressKey(shown, Qt::Key_Delete);
      PressKey(shown, Qt::Key_Backspace);
      memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum() / 2);
      // The value is read back and not assumed, because the scroll bar limits what it is set to.
      left_at = memo->verticalScrollBar()->value();
      shown->close();
      return true;
    });
    box.exec();
    ASSERT_TRUE(first.answered());
  }
  // A window that jumped back to the top would show 0, so only a position above 0 can prove that
  // the place was kept.
  ASSERT_GT(left_at, 0) << "the text is longer than the window";
  // The second round shows that reopening and closing, with no scrolling in between, leaves the
  // position alone too.
  for (int reopen = 0; reopen < 2; ++reopen) {
    int shown_at = -1;
    ModalAnswer again(QStringLiteral("Anleitung"), [&](QDialog* shown) {
      // Read while the window is open, because showing it again is the moment at which the
      // position could be reset.
      shown_at = memo->verticalScrollBar()->value();
      shown->close();
      return true;
    });
    box.exec();
    ASSERT_TRUE(again.answered());
    EXPECT_EQ(shown_at, left_at);
    EXPECT_EQ(memo->toPlainText(), text);
  }
}

TEST(HelpWindowKeys, AuthorLineOpensTheAuthorWindowAndBothCloseBackToTheCaller) {
  HelpWindows windows;
  bool author_was_visible = false;
  // Both answers are set up before info.exec(), since the author window opens from inside the
  // other answer, while the about window is still showing.
  ModalAnswer author(QStringLiteral("Der Autor"), [&](QDialog* shown) {
    // Comparing addresses proves that the window passed to setAuthorWindow was opened, not merely
    // one with the same caption.
    author_was_visible = shown == &windows.autor && shown->isVisible();
    shown->close();
    return true;
  });
  ModalAnswer about(QStringLiteral("Über das Programm"), [&](QDialog* shown) {
    // The click opens one dialog from within another; the about window is closed only after the
    // click has been handled.
    QTest::mouseClick(Child<QLabel>(shown, "Copyright"), Qt::LeftButton);
    shown->close();
    return true;
  });
  windows.info.exec();
  EXPECT_TRUE(about.answered());
  EXPECT_TRUE(author.answered());
  EXPECT_TRUE(author_was_visible);
  EXPECT_FALSE(windows.autor.isVisible());
  EXPECT_FALSE(windows.info.isVisible());
}

// ---------------------------------------------------------------------------
// The about window's links.

TEST(AboutLinks, PointsBecomePixelsAtTheScreensResolution) {
  struct Case {
    int points;
    double dpi;
    int pixels;
  };
  // A point is 1/72 inch, so pixels are points * dpi / 72, rounded to the nearest: 14 at 96 dpi is
  // 18.67 and gives 19, 10 at 96 is 13.33 and gives 13, and 9 at 96 is exactly 12.
  for (const Case& c :
       {Case{14, 96, 19}, Case{10, 96, 13}, Case{14, 120, 23}, Case{10, 144, 20}, Case{14, 72, 14}, Case{9, 96, 12}}) {
    EXPECT_EQ(tessaplex::help::PointsToPixels(c.points, c.dpi), c.pixels) << c.points << " pt at " << c.dpi;
  }
}

TEST(AboutLinks, HoverLightsALinkUpAndLeavingRestoresBoldBlackTenPoints) {
  struct Case {
    const char* name;
    QColor lit;
  };
  TInfoBox info;
  info.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
  // Parks the pointer in a corner away from the links, so that the move onto the first one really
  // is an entry.
  MoveMouseTo(&info, QPoint(2, 2));
  for (const Case& c : {Case{"Internet", QColor(0, 255, 0)}, Case{"MailTo", QColor(255, 0, 0)}}) {
    SCOPED_TRACE(c.name);
    auto* link = Child<QLabel>(&info, c.name);
    // Taken before the pointer arrives, as the measure for both the growth and the return.
    const QRect before = link->geometry();
    // The expected heights are worked out from the resolution the label itself reports, so the
    // test does not assume 96 dpi.
    const double dpi = link->logicalDpiY();

    MoveMouseTo(link, link->rect().center());
    // The underline is the sign that the lit look has been applied; the other properties are only
    // read once it is there.
    ASSERT_TRUE(WaitUntil([&] { return link->font().underline(); }));
    EXPECT_TRUE(link->font().bold());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), c.lit);
    EXPECT_EQ(link->font().pixelSize(), tessaplex::help::PointsToPixels(14, dpi));
    // The top left corner stays put, so the size may change only at the right and bottom edges.
    EXPECT_EQ(link->pos(), before.topLeft()) << "grows to the right and downward";
    EXPECT_GT(link->width(), before.width());
    EXPECT_GT(link->height(), before.height());
    EXPECT_TRUE(link->parentWidget()->contentsRect().contains(link->geometry())) << "stays on the panel";
    EXPECT_GE(link->width(), link->sizeHint().width()) << "shows its whole text";

    MoveMouseTo(&info, QPoint(2, 2));
    ASSERT_TRUE(WaitUntil([&] { return !link->font().underline(); }));
    EXPECT_TRUE(link->font().bold());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(link->font().pixelSize(), tessaplex::help::PointsToPixels(10, dpi));
    // Ten points are 13 pixels only at 96 dpi, which is the height the form gives the links. At
    // 144 dpi they are 20, so the restored link is rightly larger than it was at the start and
    // only the general checks below apply.
    if (dpi == 96) {
      EXPECT_EQ(link->geometry(), before) << "the look it started with";
    }
    EXPECT_TRUE(link->parentWidget()->contentsRect().contains(link->geometry()));
    EXPECT_GE(link->width(), link->sizeHint().width());
  }
}

TEST(AboutLinks, AuthorLineKeepsItsLookUnderTheMouse) {
  TInfoBox info;
  info.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
  MoveMouseTo(&info, QPoint(2, 2));
  auto* credit = Child<QLabel>(&info, "Copyright");
  // Font, colour and place are copied before the pointer moves, since the label would otherwise be
  // compared with itself.
  const QFont font = credit->font();
  const QColor colour = credit->palette().color(QPalette::WindowText);
  const QRect place = credit->geometry();
  // No wait is needed between the moves, because MoveMouseTo processes the pending events before
  // it returns.
  MoveMouseTo(credit, credit->rect().center());
  MoveMouseTo(&info, QPoint(2, 2));
  EXPECT_EQ(credit->font(), font);
  EXPECT_EQ(credit->palette().color(QPalette::WindowText), colour);
  EXPECT_EQ(credit->geometry(), place);
}

TEST(AboutLinks, ClicksHandTheAuthorsAddressesToTheDesktop) {
  // Must exist before the first click, or the addresses would go to the real desktop.
  UrlRecorder recorder;
  TInfoBox info;
  info.show();
  ASSERT_TRUE(WaitUntil([&] { return info.isVisible(); }));
  auto* web = Child<QLabel>(&info, "Internet");
  auto* mail = Child<QLabel>(&info, "MailTo");
  EXPECT_EQ(web->text(), QStringLiteral("http://www.example.org/"));
  EXPECT_EQ(mail->text(), QStringLiteral("autorin@example.org"));

  QTest::mouseClick(web, Qt::LeftButton);
  QTest::mouseClick(mail, Qt::LeftButton);
  // Stops the test unless both clicks arrived, as the two entries are read by index below.
  ASSERT_EQ(recorder.urls.size(), 2);
  EXPECT_EQ(recorder.urls[0].toString(), QStringLiteral("http://www.example.org/"));
  EXPECT_EQ(recorder.urls[1].toString(), QStringLiteral("mailto:autorin@example.org?subject=Probieren"));
  // Checking path and query apart shows that the subject is a parameter of the mail link and not
  // part of the recipient.
  EXPECT_EQ(recorder.urls[1].path(), QStringLiteral("autorin@example.org"));
  EXPECT_EQ(recorder.urls[1].query(), QStringLiteral("subject=Probieren"));

  // A right click or a press that ends outside the link is no click.
  QTest::mouseClick(web, Qt::RightButton);
  QTest::mousePress(mail, Qt::LeftButton);
  // (-5, -5) lies above and to the left of the label, so the button is pressed on the link but let
  // go outside it.
  QTest::mouseRelease(mail, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
  EXPECT_EQ(recorder.urls.size(), 2);
}

TEST(AboutLinks, ScreenReadersPressTheLinksAsTheMouseClicksThem) {
  UrlRecorder recorder;
  HelpWindows windows;
  windows.info.show();
  ASSERT_TRUE(WaitUntil([&] { return windows.info.isVisible(); }));
  struct Case {
    const char* label;
    const char* effect;  // the address handed over, or "Der Autor" for the window
  };
  for (const Case& c : {Case{"Copyright", "Der Autor"}, Case{"Internet", "http://www.example.org/"},
                        Case{"MailTo", "mailto:autorin@example.org?subject=Probieren"}}) {
    SCOPED_TRACE(c.label);
    auto* label = Child<QLabel>(&windows.info, c.label);
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    // What is read aloud must be the text that is seen.
    EXPECT_EQ(link->text(QAccessible::Name), label->text());
    ASSERT_NE(link->actionInterface(), nullptr);
    // The recorder serves all three rounds, so the address from the round before has to go first.
    recorder.urls.clear();
    // Waits for the author window in every round, so the rounds for the two addresses can also
    // show that it did not open.
    ModalAnswer autor(QStringLiteral("Der Autor"), ModalAnswer::CloseWindow());
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press answers at once; the click follows from the event loop.
    EXPECT_FALSE(autor.answered());
    // Checked before the event loop runs again: the press must have done nothing yet. If it opened
    // the dialog directly, the screen reader's call would hang until the window was closed.
    EXPECT_TRUE(recorder.urls.isEmpty());
    if (QString::fromUtf8(c.effect) == QStringLiteral("Der Autor")) {
      EXPECT_TRUE(WaitUntil([&] { return autor.answered(); }));
    } else {
      // front() needs an entry to read, so a missing address ends the test here.
      ASSERT_TRUE(WaitUntil([&] { return !recorder.urls.isEmpty(); }));
      EXPECT_EQ(recorder.urls.front().toString(), QString::fromUtf8(c.effect));
      EXPECT_FALSE(autor.answered());
    }
  }
  // The other labels stay plain texts.
  EXPECT_NE(QAccessible::queryAccessibleInterface(Child<QLabel>(&windows.info, "Version"))->role(), QAccessible::Link);
}

// Counts the mouse releases that reach a widget: proof that a click was
// delivered, so that "nothing happened" means something.
class ClicksArriving : public QObject {
 public:
  // The filter sees the widget's events before the widget does. Qt drops it when this object is
  // destroyed, so each one counts for a single label only.
  explicit ClicksArriving(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  // Returning false passes every event on to the widget; swallowing the release would keep the
  // click from having any effect and make the test prove nothing.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ++count;
    return false;
  }
};

// The program's windows that are shown now.
QList<QWidget*> ShownWindows() {
  QList<QWidget*> shown;
  // The application also lists top-level windows that are hidden, hence the check for visibility.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) shown.append(w);
  }
  return shown;
}

TEST(AboutLinks, PictureProductNameVersionAndNoteDoNothingWhenClicked) {
  UrlRecorder recorder;
  HelpWindows windows;
  windows.info.show();
  windows.autor.show();
  ASSERT_TRUE(WaitUntil([&] { return windows.info.isVisible() && windows.autor.isVisible(); }));
  // The reference is taken once both windows are up, so any window that a click opens or closes
  // shows as a difference.
  const QList<QWidget*> shown_before = ShownWindows();
  const struct {
    QWidget* window;
    const char* name;
  } labels[] = {
      {&windows.info, "ProductName"},
      {&windows.info, "Version"},
      {&windows.info, "Hinweis"},
      {&windows.autor, "BriskoBild"},
  };
  for (const auto& l : labels) {
    auto* label = Child<QLabel>(l.window, l.name);
    const QString text = label->text();
    // Copying a pixmap keeps its cache key, and changing or replacing the picture gives another,
    // so comparing keys is enough to notice a change without looking at pixels.
    const QPixmap picture = label->pixmap();
    ClicksArriving arrived(label);
    QTest::mouseClick(label, Qt::LeftButton);
    QApplication::processEvents();
    // Without this, a click that missed the label would pass every check that follows.
    EXPECT_EQ(arrived.count, 1) << l.name << ": the click reached it";
    EXPECT_EQ(label->text(), text) << l.name;
    EXPECT_EQ(label->pixmap().cacheKey(), picture.cacheKey()) << l.name;
    EXPECT_TRUE(recorder.urls.isEmpty()) << l.name;
    EXPECT_EQ(ShownWindows(), shown_before) << l.name << ": no window opened or closed";
  }

  // Without an author window, or after it has gone, the author line is inert.
  TInfoBox lonely;
  lonely.show();
  // No author window has been set at this point, so the line has nothing to open.
  QTest::mouseClick(Child<QLabel>(&lonely, "Copyright"), Qt::LeftButton);
  // Held by a pointer so that it can be destroyed while the about window, which was told about it,
  // lives on.
  auto gone = std::make_unique<TAutor>();
  lonely.setAuthorWindow(gone.get());
  gone.reset();
  // The author window is gone by now, so this click must not reach for the old address.
  QTest::mouseClick(Child<QLabel>(&lonely, "Copyright"), Qt::LeftButton);
  // Getting here at all is half the result; the other half is that neither click closed the about
  // window.
  EXPECT_TRUE(lonely.isVisible());
}

#include "help_windows_test.moc"
