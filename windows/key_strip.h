// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A row of cells, one per key character, with one chosen position. The
// user picks a position with a click or with Left and Right, and asks for
// the next or previous character with Up and Down or the mouse wheel; the
// strip only reports these wishes, its owner changes the key.

#include <QString>
#include <QWidget>

namespace tessaplex {

class KeyStrip : public QWidget {
  Q_OBJECT

 public:
  explicit KeyStrip(QWidget* parent = nullptr);

  // Shows `key`, one cell per character as given, with `position`
  // chosen; a position outside the key is moved into it.
  void setKey(const QString& key, int position);
  int position() const { return position_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The user chose another position (already shown as chosen).
  void positionChosen(int position);
  // The user asked for the character `step` places on (+1 or -1) at
  // `position`.
  void letterStepped(int position, int step);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int CellWidth() const;
  void Choose(int position);
  // Tells screen readers the chosen column and its character, and the keys.
  void Announce();

  QString key_;
  int position_ = 0;
};

}  // namespace tessaplex
