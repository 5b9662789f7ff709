// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/hint_timing.h"

#include <QApplication>
#include <QProxyStyle>

namespace tessaplex {
namespace {

// The platform's style with our hint delay; Qt's own is 700 ms.
class HintTimingStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* result) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, result);
  }
};

}  // namespace

void InstallHintTiming(QApplication& app) {
  // The application owns the style and deletes it at the end.
  app.setStyle(new HintTimingStyle);
}

}  // namespace tessaplex
