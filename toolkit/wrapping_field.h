// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text field (of TextField's capacity) that wraps its lines at blanks
// and wraps a word too long for a line anywhere, also when such a word is
// pasted or dropped into it (SetFieldText sees to the texts the program
// sets). A very long line set by the program is held as soft rows
// (toolkit/soft_rows.h); the field edits it as one line: Backspace and
// Delete at a row edge remove the character beyond it, the arrow keys step
// over the edge as over no character, a break typed or pasted is a line
// break, and a copied selection has no break at an edge.

#include "toolkit/text_field.h"

namespace tessaplex {

class WrappingField : public TextField {
 public:
  using TextField::TextField;

 protected:
  // Switches the field to wrapping anywhere before it takes a text that
  // holds a word of more characters than the field is wide in pixels.
  void AboutToInsert(const QString& text) override;
  void Inserted(int from, int to) override;

  void keyPressEvent(QKeyEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // Handles a key that would treat a soft row edge at the cursor as a
  // character: Backspace, Delete and the single-character moves. False
  // when the key is not one of them or no edge is at the cursor.
  bool KeyAtSoftEdge(QKeyEvent* event);
};

}  // namespace tessaplex
