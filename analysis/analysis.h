// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Breaking a cipher text without its key. The classical steps (Friedman's
// index of coincidence, Kasiski's repeats, letter counts per column) as
// data a learner can read, and a key search that scores plain texts with
// n-gram language models and climbs over the key letters.
//
// No global state: every function works on its arguments only, so any of
// them may run on a worker thread while another thread reads an earlier
// result. Long searches report progress through a callback and stop soon
// after a stop flag is set. Texts are Windows-1252 bytes; a text is a
// field's text (CR LF breaks) whose characters outside the plain alphabet
// pass through unenciphered, as the transform leaves them.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/alphabet.h"
#include "engine/error.h"

namespace tessaplex::analysis {

enum class Language { kGerman, kEnglish };

// A refusal of the analysis: too few alphabet characters to say anything,
// or a start number line that does not parse. The message is German,
// Windows-1252, without a closing ".".
class InputError : public Error {
 public:
  using Error::Error;
};

// ---------------------------------------------------------------- steps

// Friedman: the mean index of coincidence of the columns for each key
// length, beside the value of the language and of random text.
struct LengthCoincidence {
  int length = 0;
  double mean_index = 0;  // mean over the columns of sum f(f-1) / (m(m-1))
};
struct FriedmanTable {
  double language_index = 0;               // expected for plain text in this alphabet
  double random_index = 0;                 // 1 / alphabet size
  std::vector<LengthCoincidence> lengths;  // 1..max_length, in order
};

// Kasiski: a sequence of 3 or more enciphered characters that occurs
// again, where it occurs (offsets among the enciphered characters) and the
// distances from its first occurrence.
struct Repeat {
  std::string sequence;
  std::vector<std::size_t> offsets;
  std::vector<std::size_t> distances;
};
struct KasiskiTable {
  std::vector<Repeat> repeats;  // longest first, at most a few hundred
  // divisor_counts[L] = how many distances L divides, for L in 2..max_length
  // (entries 0 and 1 are 0).
  std::vector<std::size_t> divisor_counts;
};

// One column of a chosen key length: its counts and its best key
// characters by chi-squared against the language's letter frequencies.
struct KeyLetterFit {
  char key_char = 0;       // the key character this shift stands for
  double chi_squared = 0;  // of the column deciphered with it; lower fits better
};
struct ColumnTable {
  std::size_t letters = 0;          // enciphered characters in the column
  std::vector<std::size_t> counts;  // per character of the code alphabet, in its order
  std::vector<KeyLetterFit> best;   // best first, at most 5
};

// The steps work on any text: the enciphered characters are those of
// pair.plain, and a column with fewer than 2 of them counts 0 towards the
// mean. max_length >= 1. Analyse refuses texts too short to say anything.
FriedmanTable Friedman(std::string_view text, const AlphabetPair& pair, Language language, int max_length);
KasiskiTable Kasiski(std::string_view text, const AlphabetPair& pair, int max_length);
// Columns for key length `length` >= 1; the key character of each fit is
// the one that deciphers the column that way under `pair`.
std::vector<ColumnTable> Columns(std::string_view text, const AlphabetPair& pair, Language language, int length);

// ---------------------------------------------------------------- search

// How the key may have been made.
enum class KeySource {
  kAnyKey,        // a typed key of 1..max_length characters
  kGeneratedKey,  // a random key continuing the generator (Schlüsselwort › generieren)
};

// Which generator states a generated key may start from.
enum class GeneratorStates {
  kClockDay,    // the clock seeds 0..86399999 (milliseconds since midnight UTC)
  kAfterStart,  // the state after the pair of the known start number and the
                // 2^20 states that follow it (keys drawn after other keys)
  kAll,         // all 2^32 states
};

struct StartRange {
  // Start numbers as 32-bit patterns, first to last inclusive, counting
  // upwards and wrapping from FFFFFFFF to 0 when first > last.
  std::uint32_t first = 0;
  std::uint32_t last = 0xFFFFFFFFu;
};

struct AnalysisOptions {
  AlphabetMode mode = AlphabetMode::kStandardNormal;
  Language language = Language::kGerman;
  int max_length = 40;  // longest typed key tried, 1..1000 (std::invalid_argument otherwise)
  // A typed key of exactly this length (1..1000) instead of all lengths up
  // to max_length; the columns are shown for it.
  std::optional<int> key_length;
  // Random modes: the start number, when known. Without it (and without
  // unknown_start) a random mode is refused with std::invalid_argument.
  std::optional<std::int32_t> start_number;
  // Random modes: search these start numbers for the pair.
  std::optional<StartRange> unknown_start;
  KeySource key_source = KeySource::kAnyKey;
  GeneratorStates generator_states = GeneratorStates::kClockDay;
  unsigned threads = 0;  // 0: every core
  int ranked_keys = 5;   // how many keys the result lists
};

// One key the search found, with its plain text's score.
struct RankedKey {
  // A typed key: its shortest period. A generated key: as drawn, as long
  // as its period when it repeats within the text, else as the text.
  std::string key;
  double score = 0;                              // log-likelihood of the plain text per scored symbol (nats, < 0)
  double confidence = 0;                         // 0..1: how sure the search is that this key is right
  std::optional<std::int32_t> start_number;      // the pair's start number, when it was searched
  std::optional<std::uint32_t> generator_state;  // for a generated key: the state before its first draw
};

struct AnalysisResult {
  std::size_t enciphered = 0;  // alphabet characters in the text
  AlphabetPair pair;           // the pair of the best key
  FriedmanTable friedman;
  KasiskiTable kasiski;
  int chosen_length = 0;             // the key length the search settled on
  std::vector<ColumnTable> columns;  // for chosen_length (shifts against `pair`)
  std::vector<RankedKey> keys;       // best first; empty only when stopped early
  std::string plain_text;            // the text deciphered with keys[0]
  // With a start number search: other start numbers found that make the
  // very same pair (neighbours in the generator's order often do).
  std::vector<std::int32_t> same_pair_start_numbers;
  bool stopped = false;  // the stop flag ended the search early
};

// Progress of a long search: fraction done in 0..1, called from the
// calling thread at most a few times per second.
using ProgressCallback = std::function<void(double fraction)>;

struct SearchControl {
  ProgressCallback progress;                // may be empty
  const std::atomic<bool>* stop = nullptr;  // when set, the search ends soon with the best so far
};

// Runs the steps and the search on the field text `text`. Throws
// InputError when the text has no alphabet character ("Der Text enthält
// kein Zeichen des Alphabets") or fewer than 12 ("Zu wenige Zeichen des
// Alphabets: ..."); std::invalid_argument
// for options that contradict each other (a random mode without a start
// number or range). Uses `options.threads` threads for start number and
// generator searches; the callback and the stop flag are used from the
// calling thread only.
AnalysisResult Analyse(std::string_view text, const AnalysisOptions& options, const SearchControl& control = {});

// ---------------------------------------------------------------- helpers

// The field text deciphered with `key` under `pair` (the transform's
// decryption); `key` must not be empty.
std::string Decipher(std::string_view text, const AlphabetPair& pair, std::string_view key);

// The score of a plain text as the search rates it: log-likelihood per
// scored symbol in nats (higher is more like the language), for the
// alphabet of `mode`. A text with nothing to score gives -infinity.
double ScorePlainText(std::string_view plain_text, AlphabetMode mode, Language language);

// A code file of mode "Standard zufällig" ends with its start number line.
// Splits it off: the text without its last line, and the number when that
// line parses as an integer (nullopt otherwise, the text then unchanged).
struct SplitCodeText {
  std::string text;
  std::optional<std::int32_t> start_number;
};
SplitCodeText SplitStartNumberLine(std::string_view field_text);

}  // namespace tessaplex::analysis
