// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/field_text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <vector>

#include "engine/cp1252.h"
#include "toolkit/soft_rows.h"

namespace tessaplex {
namespace {

// The Unicode form of every byte, built once.
const std::array<char16_t, 256>& UnicodeOfByte() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<char16_t>(cp1252::ToUnicode(static_cast<unsigned char>(b)));
    return t;
  }();
  return table;
}

char ByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  const auto b = cp1252::FromUnicode(c);
  return b ? static_cast<char>(*b) : '?';
}

bool IsBreak(char16_t c) { return c == u'\n' || c == 0x2029 || c == 0x2028; }
}  // namespace

QString FromCp1252(std::string_view bytes) {
  const auto& table = UnicodeOfByte();
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (char b : bytes) *out++ = table[static_cast<unsigned char>(b)];
  return text;
}

std::string ToCp1252(QStringView text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  const char16_t* p = text.utf16();
  const char16_t* end = p + text.size();
  while (p != end) {
    const char16_t c = *p++;
    if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p)) {
      ++p;  // a character beyond the basic plane: never in the code page
      bytes.push_back('?');
    } else {
      bytes.push_back(ByteOf(c));
    }
  }
  return bytes;
}

namespace {

// Appends the bytes of one paragraph's characters to `bytes`.
void AppendParagraph(std::string& bytes, const char16_t* p, const char16_t* end) {
  // Sized once and written through a pointer: growing the string byte by
  // byte cost more than reading the field.
  std::size_t size = static_cast<std::size_t>(end - p);
  for (const char16_t* q = p; q != end; ++q) size += IsBreak(*q) || *q == u'\r';
  const std::size_t old = bytes.size();
  bytes.resize(old + size);
  char* out = bytes.data() + old;
  while (p != end) {
    const char16_t c = *p++;
    if (c < 0x80 && c != u'\n' && c != u'\r') {
      *out++ = static_cast<char>(c);
    } else if (IsBreak(c)) {
      *out++ = '\r';
      *out++ = '\n';
    } else if (c == u'\r') {
      // A field cannot hold a lone CR; a CR LF pair is one break.
      if (p != end && *p == u'\n') ++p;
      *out++ = '\r';
      *out++ = '\n';
    } else if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p)) {
      ++p;
      *out++ = '?';
    } else {
      *out++ = ByteOf(c);
    }
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

}  // namespace

std::string FieldText(const QPlainTextEdit& field) {
  // Paragraph by paragraph rather than through toRawText(): that copies a
  // large document into a fresh string of twice its size first, which cost
  // more than all the rest of saving it.
  const QTextDocument& document = *field.document();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(document.characterCount()) + static_cast<std::size_t>(document.blockCount()));
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin() && !StartsSoftRow(block)) bytes += "\r\n";
    const QString text = block.text();
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    AppendParagraph(bytes, p, p + text.size());
  }
  return bytes;
}

namespace {

// The field's Unicode text of `text`: each CR LF, lone CR or lone LF one
// paragraph break. `longest_word` gets the length of the longest run of
// characters without a blank or a break. With `soft_blocks`, a line longer
// than kLongestWholeLine is cut into soft rows, and the numbers of the
// paragraphs that start a soft row are added to `soft_blocks`.
QString FieldUnicode(std::string_view text, std::size_t& longest_word, std::vector<int>* soft_blocks) {
  const auto& table = UnicodeOfByte();
  const std::size_t room = soft_blocks ? text.size() / kSoftRowLength + 1 : 0;
  QString unicode(static_cast<qsizetype>(text.size() + room), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(unicode.data());
  const char16_t* start = out;
  std::size_t word = 0;
  longest_word = 0;
  int paragraph = 0;
  std::size_t line_left = 0;  // characters of the line still to come
  std::size_t column = 0;     // characters of the line so far
  bool long_line = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (soft_blocks && line_left == 0) {
      const std::size_t end = text.find_first_of("\r\n", i);
      line_left = (end == std::string_view::npos ? text.size() : end) - i;
      long_line = line_left > kLongestWholeLine;
      column = 0;
    }
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == '\r' || b == '\n' || b == ' ' || b == '\t') {
      longest_word = std::max(longest_word, word);
      word = 0;
    } else {
      ++word;
    }
    if (b == '\r' || b == '\n') {
      if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      *out++ = u'\n';
      ++paragraph;
      continue;
    }
    if (long_line && column != 0 && column % kSoftRowLength == 0) {
      *out++ = u'\n';
      soft_blocks->push_back(++paragraph);
    }
    *out++ = table[b];
    ++column;
    if (line_left) --line_left;
  }
  longest_word = std::max(longest_word, word);
  unicode.truncate(out - start);
  return unicode;
}

bool Wraps(const QPlainTextEdit& field) { return field.lineWrapMode() != QPlainTextEdit::NoWrap; }

// Gives the field the wrap mode of `content`.
void ChooseWrap(QPlainTextEdit& field, const FieldContent& content) {
  if (field.wordWrapMode() == content.wrap) return;
  // Emptied first, so that the text it holds is not laid out again in the
  // new mode just before it is replaced.
  field.clear();
  field.setWordWrapMode(content.wrap);
}

}  // namespace

FieldShape ShapeOf(const QPlainTextEdit& field) { return {Wraps(field), field.width(), field.wordWrapMode()}; }

FieldContent FieldContentFor(const FieldShape& shape, std::string_view text) {
  FieldContent content;
  std::size_t longest_word = 0;
  content.unicode = FieldUnicode(text, longest_word, shape.wraps ? &content.soft_rows : nullptr);
  content.wrap = shape.wraps ? WrapModeFor(longest_word, shape.width) : shape.wrap;
  return content;
}

FieldContent FieldContentFor(const QPlainTextEdit& field, std::string_view text) {
  return FieldContentFor(ShapeOf(field), text);
}

std::size_t LongestWord(QStringView text) {
  std::size_t longest = 0;
  std::size_t word = 0;
  for (const QChar c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ||
        c == QChar::LineSeparator) {
      longest = std::max(longest, word);
      word = 0;
    } else {
      ++word;
    }
  }
  return std::max(longest, word);
}

QTextOption::WrapMode WrapModeFor(std::size_t longest_word, int width) {
  return longest_word > static_cast<std::size_t>(std::max(width, 1)) ? QTextOption::WrapAnywhere
                                                                     : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void SetFieldText(QPlainTextEdit& field, std::string_view text) {
  const FieldContent content = FieldContentFor(field, text);
  ChooseWrap(field, content);
  field.setPlainText(content.unicode);
  MarkSoftRows(*field.document(), content.soft_rows);
}

void SetFieldText(QPlainTextEdit& field, std::string&& text) {
  FieldContent content = FieldContentFor(field, text);
  std::string().swap(text);  // frees the bytes before the field copies the text
  ChooseWrap(field, content);
  field.setPlainText(content.unicode);
  content.unicode = QString();
  MarkSoftRows(*field.document(), content.soft_rows);
}

std::size_t FieldTextSize(QStringView text) {
  std::size_t size = 0;
  const char16_t* p = text.utf16();
  const char16_t* end = p + text.size();
  while (p != end) {
    const char16_t c = *p++;
    if (IsBreak(c)) {
      size += 2;
    } else if (c == u'\r') {
      if (p != end && *p == u'\n') ++p;
      size += 2;
    } else {
      if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p)) ++p;
      size += 1;
    }
  }
  return size;
}

std::size_t FieldTextSize(const QPlainTextEdit& field) {
  const QTextDocument& document = *field.document();
  std::size_t size = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin() && !StartsSoftRow(block)) size += 2;
    size += FieldTextSize(block.text());
  }
  return size;
}

std::size_t FieldCharacters(const QPlainTextEdit& field) {
  // The document counts one more: the paragraph separator after the last.
  return static_cast<std::size_t>(std::max(field.document()->characterCount() - 1, 0));
}

bool FieldHasLines(const QPlainTextEdit& field) { return !field.document()->isEmpty(); }

}  // namespace tessaplex
