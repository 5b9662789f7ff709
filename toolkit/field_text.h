// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of the program's text fields. Every text the program handles is
// Windows-1252 bytes with CR LF line breaks; a QPlainTextEdit holds Unicode
// paragraphs. These functions are the only way the windows read and fill
// their fields, so that the two forms never mix.

#include <QString>
#include <QStringView>
#include <QTextOption>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;

namespace tessaplex {

// Unicode text of Windows-1252 bytes; line breaks are copied as they are.
// Never fails: every byte has a Unicode form.
QString FromCp1252(std::string_view bytes);

// Windows-1252 bytes of Unicode text. A character without a Windows-1252
// form (a surrogate pair counts as one character) becomes "?". Line
// breaks are copied as they are.
std::string ToCp1252(QStringView text);

// The field's text: its paragraphs joined by CR LF, a no-break space kept
// as byte A0, a typed character without a Windows-1252 form read as "?".
// A line separator (Shift+Enter) also counts as CR LF; a soft row edge
// (toolkit/soft_rows.h) adds nothing.
[[nodiscard]] std::string FieldText(const QPlainTextEdit& field);

// The number of bytes FieldText gives for the field, without copying its
// text out: each paragraph break and line separator 2, every other
// character (a surrogate pair counts as one) 1.
[[nodiscard]] std::size_t FieldTextSize(const QPlainTextEdit& field);
// The number of bytes the field's text grows by when `text` is inserted
// (pasted): CR LF, a lone CR or LF, a paragraph or line separator each
// become a break of 2 bytes; every other character 1.
[[nodiscard]] std::size_t FieldTextSize(QStringView text);

// A measure of FieldTextSize known at once, without reading the text: the
// field's UTF-16 code units, a break counted once (so between half and
// twice FieldTextSize).
[[nodiscard]] std::size_t FieldCharacters(const QPlainTextEdit& field);

// Whether the field has lines (its text is not empty), without copying
// the text out first.
[[nodiscard]] bool FieldHasLines(const QPlainTextEdit& field);

// Replaces the field's whole text in one step. CR LF, and a lone CR or LF,
// each start a new paragraph; since a field cannot hold a lone CR or LF,
// those are read back as CR LF. A field that wraps its lines wraps them
// at blanks, or anywhere when the text holds a word (a run without blank
// or line break) of more characters than the field is wide in pixels, so
// that a long key is laid out in time that grows with its length. A line
// of more than kLongestWholeLine characters in a field that wraps is held
// as soft rows, so that only the rows shown are laid out.
void SetFieldText(QPlainTextEdit& field, std::string_view text);
// The same for a text the caller gives up: its bytes are freed before the
// field lays out its copy, so a large text is never held three times over.
// `text` is left empty.
void SetFieldText(QPlainTextEdit& field, std::string&& text);

// What SetFieldText puts into `field` for `text`: the Unicode text, each
// CR LF, lone CR or lone LF one "\n" (and one between soft rows); the
// numbers of the paragraphs that start a soft row (ascending); the wrap
// mode the field gets.
struct FieldContent {
  QString unicode;
  std::vector<int> soft_rows;
  QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
};
[[nodiscard]] FieldContent FieldContentFor(const QPlainTextEdit& field, std::string_view text);
// What FieldContentFor needs to know of the field, read on the window's
// thread, so that the content can be made on another.
struct FieldShape {
  bool wraps = false;
  int width = 0;
  QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
};
[[nodiscard]] FieldShape ShapeOf(const QPlainTextEdit& field);
// The same as FieldContentFor for a field of `shape`; touches no widget.
[[nodiscard]] FieldContent FieldContentFor(const FieldShape& shape, std::string_view text);

// The number of characters of the longest word of `text`: a run without a
// blank, tab or line break.
std::size_t LongestWord(QStringView text);

// How a field `width` pixels wide that wraps its lines wraps a text whose
// longest word has `longest_word` characters: at blanks, or anywhere when
// the word has more characters than the field has pixels. No glyph is
// narrower than a pixel, so such a word never fits on a line, and Qt,
// looking for a blank in it on every line, would take time that grows
// with the square of its length (a million characters: minutes, not a
// second).
QTextOption::WrapMode WrapModeFor(std::size_t longest_word, int width);

}  // namespace tessaplex
