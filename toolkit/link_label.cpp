// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/link_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace tessaplex {
namespace {

// The dynamic property that marks the labels of PresentAsLink.
constexpr char kLinkProperty[] = "tessaplexLink";

// Runs the label's own mouse handling through both events before returning. For a label of 100 by
// 20 pixels the click lands at (50, 10). The release names the left button as its cause but lists
// no button as still held.
void Click(QLabel* label) {
  const QPointF centre = QRectF(label->rect()).center();
  const QPointF global = label->mapToGlobal(centre);
  QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(label, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(label, &release);
}

class LinkAccessible : public QAccessibleWidget {
 public:
  explicit LinkAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text kind) const override {
    QString text = QAccessibleWidget::text(kind);
    // The accessible name wins; the shown text stands in only when there is none.
    if (kind == QAccessible::Name && text.isEmpty()) text = static_cast<QLabel*>(widget())->text();
    return text;
  }
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action != pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    // The click is queued with the label as its context, so Qt drops it if the label is destroyed
    // before the event loop gets there.
    QPointer<QLabel> label = static_cast<QLabel*>(widget());
    QMetaObject::invokeMethod(
        label, [label] { Click(label); }, Qt::QueuedConnection);
  }
};

// Returning null for an object without the mark leaves it to Qt's other factories, so ordinary
// labels keep their usual interface.
QAccessibleInterface* LinkFactory(const QString& /*class_name*/, QObject* object) {
  auto* label = qobject_cast<QLabel*>(object);
  if (!label || !label->property(kLinkProperty).toBool()) return nullptr;
  return new LinkAccessible(label);
}

}  // namespace

void PresentAsLink(QLabel* label) {
  // The static's initialiser runs on the first call only, so the factory is installed once however
  // many labels are marked.
  static const bool installed = (QAccessible::installFactory(LinkFactory), true);
  (void)installed;
  // Set before the interface is queried below, because LinkFactory looks at this mark.
  label->setProperty(kLinkProperty, true);
  // An interface made before (when the label's text was set, say) would
  // stay in use: drop it, so that the next one asked for is the link.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
}

}  // namespace tessaplex
