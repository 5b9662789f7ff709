// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/letter_words.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "analysis/key_climber.h"

namespace tessaplex::analysis {
namespace models {
extern const unsigned char de_letter_words[];
extern const std::size_t de_letter_words_size;
extern const unsigned char en_letter_words[];
extern const std::size_t en_letter_words_size;
}  // namespace models

namespace internal {

// The list as a trie: each node's children lie side by side, in letter
// order, so that a node needs only where they begin and how many there
// are.
struct Node {
  std::uint32_t first_child = 0;
  std::uint8_t children = 0;
  std::uint8_t letter = 0;
  float nats = std::numeric_limits<float>::infinity();  // -ln share of the word ending here; infinity: none
};

struct WordTrie {
  std::vector<Node> nodes;  // nodes[0]: the root
  std::size_t longest = 0;
  // The node of each first letter (0: none), looked up at every letter of
  // a text.
  std::array<std::uint32_t, 26> first{};
  // The node of each first two letters (0: none), [first * 26 + second].
  std::array<std::uint32_t, std::size_t{26} * 26> second{};
};

namespace {

constexpr int kLetters = 26;

struct ListedWord {
  std::string_view word;
  double count = 0;
};

// Lays out the children of `node`, the words [lo, hi) that share its
// first `depth` letters, then theirs.
void Lay(WordTrie& trie, std::size_t node, const std::vector<ListedWord>& words, std::size_t lo, std::size_t hi,
         std::size_t depth, double total) {
  if (lo < hi && words[lo].word.size() == depth) {
    trie.nodes[node].nats = static_cast<float>(-std::log(words[lo].count / total));
    ++lo;
  }
  std::vector<std::size_t> starts;
  for (std::size_t i = lo; i < hi; ++i) {
    if (i == lo || words[i].word[depth] != words[i - 1].word[depth]) starts.push_back(i);
  }
  const std::size_t first = trie.nodes.size();
  trie.nodes[node].first_child = static_cast<std::uint32_t>(first);
  trie.nodes[node].children = static_cast<std::uint8_t>(starts.size());
  for (std::size_t k = 0; k < starts.size(); ++k) {
    Node child;
    child.letter = static_cast<std::uint8_t>(words[starts[k]].word[depth] - 'A');
    trie.nodes.push_back(child);
  }
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : hi;
    Lay(trie, first + k, words, starts[k], end, depth + 1, total);
  }
}

// The embedded list: a first line "<TAB>TOTAL", then WORD<TAB>COUNT in
// byte order, each word of capitals A-Z.
WordTrie Parse(const unsigned char* data, std::size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<ListedWord> words;
  double total = 0;
  while (!all.empty()) {
    const std::size_t end = all.find('\n');
    const std::string_view line = all.substr(0, end);
    const std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos) {
      const double count = std::strtod(std::string(line.substr(tab + 1)).c_str(), nullptr);
      const std::string_view word = line.substr(0, tab);
      const bool capitals =
          std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) && count > 0;
      if (word.empty()) {
        total = count;
      } else if (capitals) {
        words.push_back({word, count});
      }
    }
    if (end == std::string_view::npos) break;
    all.remove_prefix(end + 1);
  }
  WordTrie trie;
  trie.nodes.emplace_back();
  if (words.empty() || total <= 0) return trie;
  for (const ListedWord& w : words) trie.longest = std::max(trie.longest, w.word.size());
  Lay(trie, 0, words, 0, words.size(), 0, total);
  const Node& root = trie.nodes[0];
  for (std::uint32_t c = root.first_child; c < root.first_child + root.children; ++c) {
    trie.first[trie.nodes[c].letter] = c;
    const Node& one = trie.nodes[c];
    for (std::uint32_t d = one.first_child; d < one.first_child + one.children; ++d)
      trie.second[one.letter * 26u + trie.nodes[d].letter] = d;
  }
  return trie;
}

const WordTrie& Trie(Language language) {
  if (language == Language::kGerman) {
    static const WordTrie de = Parse(models::de_letter_words, models::de_letter_words_size);
    return de;
  }
  static const WordTrie en = Parse(models::en_letter_words, models::en_letter_words_size);
  return en;
}

// The child of `node` for `letter`, or 0 (the root is no one's child).
std::uint32_t Child(const WordTrie& trie, std::uint32_t node, std::uint8_t letter) noexcept {
  const Node& n = trie.nodes[node];
  for (std::uint32_t c = n.first_child; c < n.first_child + n.children; ++c) {
    if (trie.nodes[c].letter == letter) return c;
    if (trie.nodes[c].letter > letter) break;
  }
  return 0;
}

// The split's dynamic programme: `word[i]`, the cheapest split of the
// first i letters that ends with a word (or nothing), `stretch[i]` one
// that ends inside an unlisted stretch; `from[i]` where the last piece of
// the cheaper one begins (for SplitWords).
struct Split {
  double cost = 0;
  std::vector<std::size_t> cuts;  // where the pieces begin, ascending, and the end
};

template <bool kCuts>
Split Cheapest(std::span<const std::uint8_t> letters, const WordTrie& trie) {
  const std::size_t n = letters.size();
  constexpr double kNone = std::numeric_limits<double>::infinity();
  thread_local std::vector<double> word, stretch;
  word.assign(n + 1, kNone);
  stretch.assign(n + 1, kNone);
  std::vector<std::size_t> word_from(kCuts ? n + 1 : 0), stretch_from(kCuts ? n + 1 : 0);
  word[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double here = std::min(word[i], stretch[i]);
    if (here == kNone) continue;
    // An unlisted letter: it begins a stretch or goes on with one.
    const double begin = word[i] + kStretchNats + kUnlistedLetterNats;
    const double go_on = stretch[i] + kUnlistedLetterNats;
    const double unlisted = std::min(begin, go_on);
    if (unlisted < stretch[i + 1]) {
      stretch[i + 1] = unlisted;
      if constexpr (kCuts) stretch_from[i + 1] = begin <= go_on ? i : stretch_from[i];
    }
    // Every listed word that begins here.
    if (letters[i] >= kLetters) continue;
    std::uint32_t node = trie.first[letters[i]];
    for (std::size_t j = i; node != 0 && j < n && j - i < trie.longest; ++j) {
      if (j > i) {
        if (letters[j] >= kLetters) break;
        node = Child(trie, node, letters[j]);
        if (node == 0) break;
      }
      const double cost = here + trie.nodes[node].nats;
      if (cost < word[j + 1]) {
        word[j + 1] = cost;
        if constexpr (kCuts) word_from[j + 1] = i;
      }
    }
  }
  Split split;
  split.cost = std::min(word[n], stretch[n]);
  if constexpr (kCuts) {
    // Back from the end: each piece's start, and whether the piece before
    // it ended as a word or a stretch.
    std::size_t at = n;
    bool in_word = word[n] <= stretch[n];
    split.cuts.push_back(n);
    while (at > 0) {
      const std::size_t from = in_word ? word_from[at] : stretch_from[at];
      split.cuts.push_back(from);
      // A stretch begins after a word (or at the start); a word after the
      // cheaper of the two.
      in_word = !in_word || word[from] <= stretch[from];
      at = from;
    }
    std::reverse(split.cuts.begin(), split.cuts.end());
  }
  return split;
}

std::vector<std::uint8_t> LettersOf(std::string_view capitals) {
  std::vector<std::uint8_t> letters;
  letters.reserve(capitals.size());
  for (char c : capitals) letters.push_back(c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c - 'A') : kLetters);
  return letters;
}

// The keys refined under the sum, best first by it, and the passes over
// their columns at most (more keys, or the best of each of the best
// lengths, found no more on help and messages).
constexpr std::size_t kRefined = 3;
constexpr int kRefinePasses = 6;
// The shifts of each column that the pairs of columns try.
constexpr std::size_t kPairShifts = 4;
// How often the best keys are kicked: two or three columns thrown, each
// to one of its kPairShifts likeliest shifts or (as often) to any, and
// climbed back. Chosen on help and messages (seeds 3 and 4): 16 such
// kicks found 7 keys more of 1 200 than 8 kicks to any shift, 24 kicks to
// any shift 6 more at 1.4 times the CPU; on seed 3 every kick to the
// likeliest shifts with up to four columns thrown, kicking on from a key
// up to 3 or 6 nats worse than the best, or the best 6 keys refined found
// no more.
constexpr int kKicks = 16;
// The key length penalty grows by this share where the words are read:
// with a key character to every two letters nearly any plain text splits
// into short words. Chosen on help and messages: 0, 0.25, 0.5 and 1 found
// about as many keys, 1 a few more of 12 in 50 German letters, quicker.
constexpr double kWordsLengthPenalty = 1.0;

// The plain symbols of `text` under `shifts`: its fixed symbols (letters
// of umlauts written out) with each enciphered character's plain letter.
void PlainSymbols(const PreparedText& text, const std::vector<int>& shifts, std::vector<std::uint8_t>& out) {
  out = text.fixed;
  const std::size_t length = shifts.size();
  for (std::size_t i = 0; i < text.slots.size(); ++i) {
    const int place =
        (static_cast<int>(text.code_index[i]) - shifts[i % length] + text.alphabet_size * 2) % text.alphabet_size;
    out[text.slots[i]] = text.plain_symbol[static_cast<std::size_t>(place)];
  }
}

// The n-gram cost of plain symbols, as the climb of the textbook form sums
// it (the letters model alone, every window of its order).
std::int64_t NgramCost(const LanguageModel& model, const std::vector<std::uint8_t>& symbols) {
  std::int64_t cost = 0;
  const std::size_t order = static_cast<std::size_t>(model.order);
  for (std::size_t end = order - 1; end < symbols.size(); ++end)
    cost += model.WindowCost(symbols.data() + end + 1 - order);
  return cost;
}

}  // namespace

WordsSum::WordsSum(const PreparedText& text, const LanguageModel& model, Language language, double weight,
                   std::int64_t per_character)
    : text_(text),
      model_(model),
      trie_(Trie(language)),
      language_(language),
      weight_(weight),
      per_character_(per_character) {}

std::uint8_t WordsSum::PlainOf(std::size_t slot, int shift) const noexcept {
  const int place = (static_cast<int>(text_.code_index[slot]) - shift + text_.alphabet_size * 2) % text_.alphabet_size;
  return text_.plain_symbol[static_cast<std::size_t>(place)];
}

// As Cheapest reads the words from letter i: the same trie walk, each word
// found noted with the letter after it.
std::size_t WordsSum::Walk(std::size_t i, std::vector<Edge>& out) const {
  const std::size_t n = plain_.size();
  if (plain_[i] >= kLetters) return i;
  std::uint32_t node = trie_.first[plain_[i]];
  std::size_t last = i;
  for (std::size_t j = i; node != 0 && j < n && j - i < trie_.longest; ++j) {
    if (j > i) {
      last = j;
      if (plain_[j] >= kLetters) break;
      node = j == i + 1 ? trie_.second[plain_[i] * 26u + plain_[j]] : Child(trie_, node, plain_[j]);
      if (node == 0) break;
    }
    const float nats = trie_.nodes[node].nats;
    if (nats != std::numeric_limits<float>::infinity()) out.push_back({static_cast<std::uint32_t>(j + 1), nats});
  }
  return last;
}

namespace {

// The split's programme over words already read (Cheapest's, from letter
// `from` on): `word` and `stretch` hold their final values from `from` up
// to some letter and infinity after it, and no word of a letter before
// `from` ends after that letter. The same sums and minima as Cheapest, so
// the same cost to the bit.
template <typename EdgesOf>
void Programme(std::size_t from, std::size_t n, std::vector<double>& word, std::vector<double>& stretch,
               const EdgesOf& edges_of) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  for (std::size_t i = from; i < n; ++i) {
    const double here = std::min(word[i], stretch[i]);
    if (here == kNone) continue;
    const double begin = word[i] + kStretchNats + kUnlistedLetterNats;
    const double go_on = stretch[i] + kUnlistedLetterNats;
    const double unlisted = std::min(begin, go_on);
    if (unlisted < stretch[i + 1]) stretch[i + 1] = unlisted;
    const auto [first, last] = edges_of(i);
    for (auto e = first; e != last; ++e) {
      const double cost = here + e->nats;
      if (cost < word[e->end]) word[e->end] = cost;
    }
  }
}

}  // namespace

std::int64_t WordsSum::Set(const std::vector<int>& shifts) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  shifts_ = shifts;
  const std::size_t length = shifts.size();
  plain_ = text_.fixed;
  if (columns_.size() != length) {
    columns_.assign(length, {});
    for (std::size_t i = 0; i < text_.slots.size(); ++i) columns_[i % length].push_back(static_cast<std::uint32_t>(i));
  }
  for (std::size_t i = 0; i < text_.slots.size(); ++i) plain_[text_.slots[i]] = PlainOf(i, shifts[i % length]);
  const std::size_t n = plain_.size();
  const std::size_t order = static_cast<std::size_t>(model_.order);
  windows_.assign(n >= order ? n - order + 1 : 0, 0);
  ngram_ = 0;
  for (std::size_t w = 0; w < windows_.size(); ++w) {
    windows_[w] = model_.WindowCost(plain_.data() + w);
    ngram_ += windows_[w];
  }
  edge_begin_.assign(n + 1, 0);
  edges_.clear();
  read_to_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    edge_begin_[i] = static_cast<std::uint32_t>(edges_.size());
    read_to_[i] = static_cast<std::uint32_t>(Walk(i, edges_));
  }
  edge_begin_[n] = static_cast<std::uint32_t>(edges_.size());
  word_.assign(n + 1, kNone);
  stretch_.assign(n + 1, kNone);
  split_ = 0;
  if (n > 0) {
    word_[0] = 0;
    Programme(0, n, word_, stretch_, [&](std::size_t i) {
      return std::pair(edges_.data() + edge_begin_[i], edges_.data() + edge_begin_[i + 1]);
    });
    split_ = std::min(word_[n], stretch_[n]);
  }
  trial_index_.assign(n, -1);
  return ngram_ + per_character_ * static_cast<std::int64_t>(length) +
         static_cast<std::int64_t>(std::llround(weight_ * split_));
}

std::int64_t WordsSum::Try(int a, int shift_a, int b, int shift_b) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  const std::size_t n = plain_.size();
  const std::int64_t key = per_character_ * static_cast<std::int64_t>(shifts_.size());
  // The changed slots, ascending, and their letters under the trial.
  changed_.clear();
  const std::vector<std::uint32_t>& in_a = columns_[static_cast<std::size_t>(a)];
  if (b < 0 || b == a) {
    changed_ = in_a;
  } else {
    const std::vector<std::uint32_t>& in_b = columns_[static_cast<std::size_t>(b)];
    changed_.resize(in_a.size() + in_b.size());
    std::merge(in_a.begin(), in_a.end(), in_b.begin(), in_b.end(), changed_.begin());
  }
  if (changed_.empty()) return ngram_ + key + static_cast<std::int64_t>(std::llround(weight_ * split_));
  const std::size_t length = shifts_.size();
  saved_.resize(changed_.size());
  for (std::size_t k = 0; k < changed_.size(); ++k) {
    const std::uint32_t slot = changed_[k];
    const std::uint32_t at = text_.slots[slot];
    saved_[k] = plain_[at];
    const bool in_b = b >= 0 && b != a && static_cast<int>(slot % length) == b;
    plain_[at] = PlainOf(slot, in_b ? shift_b : shift_a);
  }
  // The windows over the changed letters, each once.
  std::int64_t ngram = ngram_;
  const std::size_t order = static_cast<std::size_t>(model_.order);
  std::size_t next_window = 0;
  for (const std::uint32_t slot : changed_) {
    const std::size_t at = text_.slots[slot];
    for (std::size_t w = std::max(next_window, at + 1 >= order ? at + 1 - order : 0); w <= at && w < windows_.size();
         ++w) {
      ngram += static_cast<std::int64_t>(model_.WindowCost(plain_.data() + w)) - windows_[w];
      next_window = w + 1;
    }
  }
  // The letters whose reading reached a changed letter are read again.
  trial_starts_.clear();
  trial_begin_.clear();
  trial_edges_.clear();
  std::size_t next_start = 0;
  for (const std::uint32_t slot : changed_) {
    const std::size_t at = text_.slots[slot];
    const std::size_t lowest = at + 1 >= trie_.longest ? at + 1 - trie_.longest : 0;
    for (std::size_t i = std::max(next_start, lowest); i <= at; ++i) {
      if (read_to_[i] < at) continue;
      trial_index_[i] = static_cast<std::int32_t>(trial_starts_.size());
      trial_starts_.push_back(static_cast<std::uint32_t>(i));
      trial_begin_.push_back(static_cast<std::uint32_t>(trial_edges_.size()));
      Walk(i, trial_edges_);
    }
    next_start = std::max(next_start, at + 1);
  }
  trial_begin_.push_back(static_cast<std::uint32_t>(trial_edges_.size()));
  // The split: up to the first changed letter as Set read it (the pieces
  // that end there read none); after it, from the words of the first
  // letter read again on (a word of a letter before that, read whole, ends
  // before the changed letter: its pieces are Set's).
  const std::size_t from = trial_starts_.front();
  const auto kept = static_cast<std::ptrdiff_t>(text_.slots[changed_.front()]) + 1;
  trial_word_.resize(n + 1);
  trial_stretch_.resize(n + 1);
  const auto start = static_cast<std::ptrdiff_t>(from);
  std::copy(word_.begin() + start, word_.begin() + kept, trial_word_.begin() + start);
  std::copy(stretch_.begin() + start, stretch_.begin() + kept, trial_stretch_.begin() + start);
  std::fill(trial_word_.begin() + kept, trial_word_.end(), kNone);
  std::fill(trial_stretch_.begin() + kept, trial_stretch_.end(), kNone);
  Programme(from, n, trial_word_, trial_stretch_, [&](std::size_t i) {
    const std::int32_t t = trial_index_[i];
    if (t < 0) return std::pair(edges_.data() + edge_begin_[i], edges_.data() + edge_begin_[i + 1]);
    return std::pair(trial_edges_.data() + trial_begin_[static_cast<std::size_t>(t)],
                     trial_edges_.data() + trial_begin_[static_cast<std::size_t>(t) + 1]);
  });
  const double split = std::min(trial_word_[n], trial_stretch_[n]);
  for (const std::uint32_t i : trial_starts_) trial_index_[i] = -1;
  for (std::size_t k = 0; k < changed_.size(); ++k) plain_[text_.slots[changed_[k]]] = saved_[k];
  return ngram + key + static_cast<std::int64_t>(std::llround(weight_ * split));
}

std::int64_t WordsSum::Full(const std::vector<int>& shifts) const {
  std::vector<std::uint8_t> plain;
  PlainSymbols(text_, shifts, plain);
  return NgramCost(model_, plain) + per_character_ * static_cast<std::int64_t>(shifts.size()) +
         static_cast<std::int64_t>(std::llround(weight_ * SplitCost(plain, language_)));
}

double SplitCost(std::span<const std::uint8_t> letters, Language language) {
  if (letters.empty()) return 0;
  return Cheapest<false>(letters, Trie(language)).cost;
}

double SplitCost(std::string_view capitals, Language language) {
  const std::vector<std::uint8_t> letters = LettersOf(capitals);
  return SplitCost(letters, language);
}

std::string SplitWords(std::string_view capitals, Language language) {
  const std::vector<std::uint8_t> letters = LettersOf(capitals);
  if (letters.empty()) return {};
  const Split split = Cheapest<true>(letters, Trie(language));
  std::string out;
  for (std::size_t k = 0; k + 1 < split.cuts.size(); ++k) {
    if (!out.empty()) out.push_back(' ');
    out.append(capitals.substr(split.cuts[k], split.cuts[k + 1] - split.cuts[k]));
  }
  return out;
}

double LetterWordWeight(Language) noexcept { return 1.0; }

void RerankByWords(const PreparedText& text, const Scoring& scoring, Language language, std::vector<RankedFit>& fits) {
  if (fits.empty() || text.slots.empty()) return;
  const LanguageModel& model = scoring.model();
  const double weight = LetterWordWeight(language) * model.scale;
  const std::int64_t climbed_per_character = LengthPenalty(text, scoring);
  const std::int64_t extra_per_character =
      static_cast<std::int64_t>(std::llround(kWordsLengthPenalty * static_cast<double>(climbed_per_character)));
  const std::int64_t per_character = climbed_per_character + extra_per_character;
  KeyClimber climber(text, scoring);
  std::vector<std::uint8_t> plain;
  const auto words_cost = [&](const std::vector<int>& shifts) {
    PlainSymbols(text, shifts, plain);
    return static_cast<std::int64_t>(std::llround(weight * SplitCost(plain, language)));
  };
  // Keys too long for the text's letters, unless none other is left.
  const double letters = static_cast<double>(text.slots.size());
  const auto too_long = [&](const RankedFit& fit) {
    return !fit.word && static_cast<double>(fit.fit.length) * kLeastLettersPerKeyCharacter > letters;
  };
  if (!std::all_of(fits.begin(), fits.end(), too_long)) {
    fits.erase(std::remove_if(fits.begin(), fits.end(), too_long), fits.end());
  }
  for (RankedFit& fit : fits) {
    // A word key keeps its word's penalty.
    fit.words = words_cost(fit.fit.shifts) + (fit.word ? 0 : extra_per_character * fit.fit.length);
    fit.penalised += fit.words;
  }
  std::stable_sort(fits.begin(), fits.end(), RanksBefore);
  // The best few, refined: each column takes the shift that makes the sum
  // least, the others kept, until no column changes.
  const std::size_t refined = std::min(kRefined, fits.size());
  std::vector<std::vector<std::pair<std::int64_t, int>>> tried;
  WordsSum sums(text, model, language, weight, per_character);
  for (std::size_t k = 0; k < refined; ++k) {
    std::vector<int> shifts = fits[k].fit.shifts;
    std::int64_t best = fits[k].penalised;
    const auto climb = [&](std::vector<int>& shifts, std::int64_t& best, bool pairs) {
      bool changed = false;
      sums.Set(shifts);
      for (int pass = 0; pass < kRefinePasses; ++pass) {
        // Each column alone, the others kept: its likeliest shifts are
        // noted for the pairs below.
        bool moved = false;
        tried.assign(shifts.size(), {});
        for (std::size_t j = 0; j < shifts.size(); ++j) {
          const int own = shifts[j];
          int chosen = own;
          for (int s = 0; s < text.alphabet_size; ++s) {
            if (s == own) continue;
            const std::int64_t cost = sums.Try(static_cast<int>(j), s);
            tried[j].emplace_back(cost, s);
            if (cost < best) {
              best = cost;
              chosen = s;
            }
          }
          if (chosen != own) {
            shifts[j] = chosen;
            sums.Set(shifts);
            moved = true;
          }
        }
        if (!moved && pairs) {
          // Two columns at once: a word that two wrong columns break reads
          // no better with one of them mended.
          for (auto& t : tried) {
            const std::size_t keep = std::min<std::size_t>(kPairShifts, t.size());
            std::partial_sort(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(keep), t.end());
            t.resize(keep);
          }
          for (std::size_t j = 0; j < shifts.size() && !moved; ++j) {
            for (std::size_t i = j + 1; i < shifts.size() && !moved; ++i) {
              for (const auto& [cost_j, a] : tried[j]) {
                int chosen = -1;
                for (const auto& [cost_i, b] : tried[i]) {
                  const std::int64_t cost = sums.Try(static_cast<int>(j), a, static_cast<int>(i), b);
                  if (cost < best) {
                    best = cost;
                    chosen = b;
                  }
                }
                if (chosen >= 0) {
                  shifts[j] = a;
                  shifts[i] = chosen;
                  sums.Set(shifts);
                  moved = true;
                  break;
                }
              }
            }
          }
        }
        changed = changed || moved;
        if (!moved) break;
      }
      return changed;
    };
    bool changed = climb(shifts, best, true);
    // Each column's likeliest other shifts under the best key so far (by
    // its last pass of single columns), where half the kicks throw it.
    std::vector<std::vector<int>> likely(shifts.size());
    const auto note_likely = [&] {
      for (std::size_t j = 0; j < shifts.size() && j < tried.size(); ++j) {
        auto t = tried[j];
        const std::size_t keep = std::min<std::size_t>(kPairShifts, t.size());
        std::partial_sort(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(keep), t.end());
        likely[j].clear();
        for (std::size_t r = 0; r < keep; ++r) likely[j].push_back(t[r].second);
      }
    };
    note_likely();
    // Kicks: a few columns thrown, climbed back, kept when better.
    std::uint64_t state = 0x9E3779B97F4A7C15ull * (k + 1);
    const auto draw = [&](int below) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      return static_cast<int>(state % static_cast<std::uint64_t>(below));
    };
    const int width = static_cast<int>(shifts.size());
    for (int kick = 0; kick < kKicks && width > 1; ++kick) {
      std::vector<int> trial = shifts;
      const int thrown = 2 + draw(2);
      for (int t = 0; t < thrown; ++t) {
        const auto j = static_cast<std::size_t>(draw(width));
        if (draw(100) < 50 && !likely[j].empty()) {
          trial[j] = likely[j][static_cast<std::size_t>(draw(static_cast<int>(likely[j].size())))];
        } else {
          trial[j] = draw(text.alphabet_size);
        }
      }
      std::int64_t cost = sums.Set(trial);
      climb(trial, cost, false);
      if (cost < best) {
        climb(trial, cost, true);
        shifts = std::move(trial);
        best = cost;
        changed = true;
        note_likely();
      }
    }
    if (!changed) continue;
    KeyFit fit;
    fit.length = static_cast<int>(shifts.size());
    fit.cost = climber.Cost(shifts);
    fit.shifts = shifts;
    RankedFit better = Ranked(std::move(fit), climbed_per_character);
    better.words = words_cost(better.fit.shifts) + extra_per_character * better.fit.length;
    better.penalised += better.words;
    fits.push_back(std::move(better));
  }
  std::stable_sort(fits.begin(), fits.end(), RanksBefore);
  std::vector<RankedFit> distinct;
  distinct.reserve(fits.size());
  for (RankedFit& r : fits) {
    const bool seen =
        std::any_of(distinct.begin(), distinct.end(), [&](const RankedFit& d) { return d.fit.shifts == r.fit.shifts; });
    if (!seen) distinct.push_back(std::move(r));
  }
  fits = std::move(distinct);
}

}  // namespace internal
}  // namespace tessaplex::analysis
