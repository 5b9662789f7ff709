// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/message_dialog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "toolkit/window_placement.h"

namespace tessaplex {
namespace {

constexpr int kIconSize = 32;
constexpr int kMinimumButtonWidth = 75;

// The kind an icon shows, as a screen reader names the picture.
QString IconName(QStyle::StandardPixmap icon) {
  switch (icon) {
    case QStyle::SP_MessageBoxWarning:
      return QStringLiteral("Warnung");
    case QStyle::SP_MessageBoxCritical:
      return QStringLiteral("Fehler");
    case QStyle::SP_MessageBoxQuestion:
      return QStringLiteral("Frage");
    default:
      return QStringLiteral("Information");
  }
}

// The box's text: wrapped at blanks, and inside a word only where the word
// is wider than the label (QLabel would cut such a word off, and a long
// file name or number would be lost past the box's edge). Its text() is
// the message as given.
class MessageText : public QLabel {
 public:
  MessageText(const QString& text, QWidget* parent) : QLabel(text, parent) { setTextFormat(Qt::PlainText); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    QTextDocument document;
    LayOut(document, width);
    return static_cast<int>(std::ceil(document.size().height()));
  }
  // The minimum width the box gives it, with the height of the text
  // wrapped at that width.
  QSize sizeHint() const override {
    const int width = std::max(minimumWidth(), 1);
    return {width, heightForWidth(width)};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QTextDocument document;
    LayOut(document, width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    QPainter painter(this);
    document.documentLayout()->draw(&painter, context);
  }

 private:
  void LayOut(QTextDocument& document, int width) const {
    document.setDocumentMargin(0);
    document.setDefaultFont(font());
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text());
    document.setTextWidth(width);
  }
};

}  // namespace

MessageDialog::MessageDialog(QWidget* owner, const QString& caption, std::optional<QStyle::StandardPixmap> icon,
                             const QString& text, unsigned buttons)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  setWindowTitle(caption);
  // A screen reader announces the caption, then this: the message itself.
  setAccessibleDescription(text);

  auto* message_row = new QHBoxLayout;
  message_row->setSpacing(16);
  if (icon) {
    auto* icon_label = new QLabel(this);
    icon_label->setObjectName(QStringLiteral("icon"));
    icon_label->setAccessibleName(IconName(*icon));
    icon_label->setPixmap(style()->standardIcon(*icon, nullptr, this).pixmap(kIconSize, kIconSize));
    icon_label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    message_row->addWidget(icon_label, 0, Qt::AlignTop);
  }
  auto* text_label = new MessageText(text, this);
  text_label->setObjectName(QStringLiteral("text"));
  if (QScreen* screen = owner ? ScreenOf(owner->window()) : QGuiApplication::primaryScreen()) {
    // Wrapped only where it is wider than half the screen.
    const int limit = screen->availableGeometry().width() / 2;
    int widest = 0;
    const QFontMetrics metrics(text_label->font());
    for (const QString& line : text.split(QLatin1Char('\n')))
      widest = std::max(widest, metrics.horizontalAdvance(line));
    text_label->setMinimumWidth(std::min(widest + 2, limit));
    text_label->setMaximumWidth(limit);
  }
  message_row->addWidget(text_label, 1);

  auto* button_row = new QHBoxLayout;
  button_row->addStretch();
  QList<QPushButton*> all;
  QPushButton* ja = nullptr;
  QPushButton* nein = nullptr;
  QPushButton* ok = nullptr;
  if (buttons & kButtonJa) all.append(ja = AddButton(QStringLiteral("&Ja"), BoxResult::kJa));
  if (buttons & kButtonNein) all.append(nein = AddButton(QStringLiteral("&Nein"), BoxResult::kNein));
  if (buttons & kButtonOk) all.append(ok = AddButton(QStringLiteral("OK"), BoxResult::kOk));
  buttons_ = all;
  int width = kMinimumButtonWidth;
  for (auto* b : all) width = std::max(width, b->sizeHint().width());
  for (auto* b : all) {
    b->setFixedWidth(width);
    button_row->addWidget(b);
  }
  button_row->addStretch();

  if (QPushButton* default_button = ok ? ok : ja) default_button->setDefault(true);
  escape_button_ = nein ? nein : ok;
  if (!all.isEmpty()) all.front()->setFocus();

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(message_row);
  layout->addSpacing(8);
  layout->addLayout(button_row);
}

QPushButton* MessageDialog::AddButton(const QString& text, BoxResult result) {
  auto* button = new QPushButton(text, this);
  connect(button, &QPushButton::clicked, this, [this, result] {
    answer_ = result;
    accept();
  });
  return button;
}

void MessageDialog::CentreOnScreen() {
  adjustSize();
  tessaplex::CentreOnScreen(this);
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
  // Escape answers with a button, unlike closing the box, which answers
  // with none.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (escape_button_) escape_button_->click();
    return;
  }
  // The underlined letter alone presses its button, as Alt with it does.
  if (event->modifiers() == Qt::NoModifier) {
    for (QPushButton* button : buttons_) {
      const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
      if (!mnemonic.isEmpty() && mnemonic[0].key() == event->key()) {
        button->click();
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

}  // namespace tessaplex
