// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Soft rows: how a field that wraps its lines holds one very long line. Qt
// lays out a paragraph as a whole, at about 42 bytes and half a microsecond
// a character, and does so on the window's thread: a key of 67 million
// characters in one paragraph froze the window for half a minute and took
// gigabytes. A line longer than kLongestWholeLine characters is therefore
// held as paragraphs of kSoftRowLength characters ("soft rows"), each after
// the first marked in its block format; Qt lays out only the rows it shows.
//
// A soft row edge is no line break: the field's text (FieldText), its size
// and a copied selection join the rows with nothing between them. The
// field's own edits that would treat an edge as a break (Backspace, Delete,
// the arrow keys, a break typed or pasted inside a row) are handled by
// WrappingField. Fields that hold no line that long have no soft rows and
// behave exactly as plain QPlainTextEdits.

#include <QString>
#include <QTextFormat>
#include <cstddef>
#include <vector>

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace tessaplex {

// The longest line a wrapping field holds as one paragraph.
inline constexpr std::size_t kLongestWholeLine = 100'000;
// The characters of one soft row.
inline constexpr std::size_t kSoftRowLength = 1'000;

// Whether the paragraph break before `block` is a soft row edge rather than
// a line break. False for the first block.
[[nodiscard]] bool StartsSoftRow(const QTextBlock& block);

// Marks the blocks with the numbers `blocks` (ascending, none of them 0) as
// soft rows, without adding to the document's undo history.
void MarkSoftRows(QTextDocument& document, const std::vector<int>& blocks);

// Turns every paragraph break among the characters from position `from` to
// `to` - 1 into a line break: a break typed or pasted inside a soft row
// starts a line, although Qt gives the new paragraph the format of the one
// it was split from. Joins the caller's last edit in the undo history, so
// that one undo takes back both.
void HardenBreaks(QTextDocument& document, int from, int to);

// The selected text of `cursor` as the field's Unicode text: soft row
// edges left out, line breaks as "\n". `crosses_soft_edge`, when given, is
// set to whether an edge was left out.
[[nodiscard]] QString SelectedFieldUnicode(const QTextCursor& cursor, bool* crosses_soft_edge = nullptr);

}  // namespace tessaplex
