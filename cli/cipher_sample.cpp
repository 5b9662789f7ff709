// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cipher_sample.h"

#include <algorithm>

#include "engine/alphabet.h"
#include "engine/text_lines.h"

namespace tessaplex::cli {

CipherTextSample ReadCipherTextSample(const QString& name, TextEncoding encoding, AlphabetMode mode,
                                      const std::function<void(double)>& progress,
                                      const std::function<void()>& throw_if_stopped) {
  // Only the set of characters counts, not its order.
  const AlphabetPair counted{std::string(BaseSet(mode)), std::string(BaseSet(mode))};
  FieldTextStream stream(name, encoding);
  const double size = static_cast<double>(stream.FileSize());
  CipherTextSample sample;
  std::string piece;
  while (stream.ReadPiece(piece)) {
    throw_if_stopped();
    if (size > 0) progress(std::min(0.99, static_cast<double>(stream.BytesRead()) / size));
    const std::size_t to_start = std::min(piece.size(), analysis::kAnalysedCharacters - sample.start.size());
    sample.start.append(piece, 0, to_start);
    const std::string_view beyond = std::string_view(piece).substr(to_start);
    sample.rest.characters += beyond.size();
    sample.rest.enciphered += analysis::CountEnciphered(beyond, counted);
    sample.end += beyond;
    if (sample.end.size() > 2 * kKeptEnd) sample.end.erase(0, sample.end.size() - kKeptEnd);
    piece.clear();
  }
  // A rest that the end holds whole joins the start: the text is short.
  if (sample.rest.characters == sample.end.size()) {
    sample.start += sample.end;
    sample.end.clear();
    sample.rest = {};
  }
  return sample;
}

std::string_view EndFromLineStart(const CipherTextSample& sample) {
  const std::string_view end = sample.end;
  const std::size_t brk = end.find(kLineBreak);
  return brk == std::string_view::npos ? std::string_view() : end.substr(brk + kLineBreak.size());
}

}  // namespace tessaplex::cli
