// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/soft_rows.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tessaplex {
namespace {

constexpr int kSoftRowProperty = QTextFormat::UserProperty + 1;

}  // namespace

bool StartsSoftRow(const QTextBlock& block) { return block.blockFormat().boolProperty(kSoftRowProperty); }

void MarkSoftRows(QTextDocument& document, const std::vector<int>& blocks) {
  if (blocks.empty()) return;
  // Switching the undo history off empties it, as filling the field did.
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  QTextBlockFormat soft;
  soft.setProperty(kSoftRowProperty, true);
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (const int number : blocks) {
    cursor.setPosition(document.findBlockByNumber(number).position());
    cursor.setBlockFormat(soft);
  }
  cursor.endEditBlock();
  document.setUndoRedoEnabled(undo);
}

void HardenBreaks(QTextDocument& document, int from, int to) {
  QTextCursor cursor(&document);
  bool joined = false;
  for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
    if (block.position() <= from || !StartsSoftRow(block)) continue;
    if (!joined) {
      cursor.joinPreviousEditBlock();
      joined = true;
    }
    cursor.setPosition(block.position());
    QTextBlockFormat format = block.blockFormat();
    format.clearProperty(kSoftRowProperty);
    cursor.setBlockFormat(format);
  }
  if (joined) cursor.endEditBlock();
}

QString SelectedFieldUnicode(const QTextCursor& cursor, bool* crosses_soft_edge) {
  const QString selected = cursor.selectedText();
  const QTextDocument& document = *cursor.document();
  const int start = cursor.selectionStart();
  QString text;
  text.reserve(selected.size());
  bool crossed = false;
  for (qsizetype i = 0; i < selected.size(); ++i) {
    const QChar c = selected[i];
    if (c != QChar::ParagraphSeparator) {
      text += c;
    } else if (StartsSoftRow(document.findBlock(start + static_cast<int>(i) + 1))) {
      crossed = true;
    } else {
      text += u'\n';
    }
  }
  if (crosses_soft_edge) *crosses_soft_edge = crossed;
  return text;
}

}  // namespace tessaplex
