// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text field (of TextField's capacity) that wraps its lines at blanks
// and wraps a word too long for a line anywhere, also when such a word is
// pasted or dropped into it (SetFieldText sees to the texts the program
// sets).

#include "toolkit/text_field.h"

namespace tessaplex {

class WrappingField : public TextField {
 public:
  using TextField::TextField;

 protected:
  // Switches the field to wrapping anywhere before it takes a text that
  // holds a word of more characters than the field is wide in pixels.
  void AboutToInsert(const QString& text) override;
};

}  // namespace tessaplex
