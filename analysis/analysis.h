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

// Everything else in analysis/ is the library's own (namespace
// analysis::internal); the window, the command-line tool and the rest of
// the program include this header only (scripts/check_includes.sh).

namespace tessaplex::analysis {

enum class Language { kGerman, kEnglish };

// ---------------------------------------------------------------- limits
// The figures that the window, the command-line tool and their reports
// share with the library.

// The longest typed key the search tries unless told otherwise.
inline constexpr int kLongestKeyTried = 40;
// The largest key length a caller may ask for (max_length, key_length).
inline constexpr int kMostKeyLength = 1000;
// How many best fitting key characters a column lists.
inline constexpr std::size_t kBestFits = 5;
// How many characters of a key a list or a report shows before "…".
inline constexpr std::size_t kShownKeyLetters = 60;
// The sign that stands for the blank where a key or a column shows it
// (UTF-8: "␣").
inline constexpr std::string_view kBlankSign = "\u2423";
// The analysis reads the start of a long text only: this many characters
// break any key up to kLongestKeyTried, keep memory and time bounded at any
// text size, and a longer text adds nothing a learner would see.
inline constexpr std::size_t kAnalysedCharacters = 16000;

// The name of an alphabet mode as the window's menu shows it ("Standard
// zufällig") and as the command line writes it ("standard-random"); UTF-8.
[[nodiscard]] std::string_view ModeName(AlphabetMode mode) noexcept;
[[nodiscard]] std::string_view ModeOptionName(AlphabetMode mode) noexcept;

// The part of `text` that Analyse reads: its first kAnalysedCharacters
// characters (all of a shorter text).
[[nodiscard]] std::string_view AnalysedPart(std::string_view text) noexcept;

// A refusal of the analysis: a text with too few alphabet characters to
// say anything. The message is German, Windows-1252, without a closing ".".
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
struct [[nodiscard]] FriedmanTable {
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
struct [[nodiscard]] KasiskiTable {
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
  std::vector<KeyLetterFit> best;   // best first, at most kBestFits
};

// The steps work on any text: the enciphered characters are those of
// pair.plain, and a column with fewer than 2 of them counts 0 towards the
// mean. max_length >= 1. Analyse refuses texts too short to say anything.
// They read the whole `text` they are given; pass AnalysedPart(text) for
// the part Analyse reads.
[[nodiscard]] FriedmanTable Friedman(std::string_view text, const AlphabetPair& pair, Language language,
                                     int max_length);
[[nodiscard]] KasiskiTable Kasiski(std::string_view text, const AlphabetPair& pair, int max_length);
// Columns for key length `length` >= 1 (std::invalid_argument otherwise);
// the key character of each fit is the one that deciphers the column that
// way under `pair`.
[[nodiscard]] std::vector<ColumnTable> Columns(std::string_view text, const AlphabetPair& pair, Language language,
                                               int length);

// The share of each character of pair.plain in plain text of `language`,
// in the order of pair.plain (the standard models fold small letters into
// capitals). The pair must be a standard or an extended one (26 or 104
// characters, in any order).
[[nodiscard]] std::vector<double> LetterShares(const AlphabetPair& pair, Language language);

// The characters of `text` that `pair` enciphers (those of pair.plain).
[[nodiscard]] std::size_t CountEnciphered(std::string_view text, const AlphabetPair& pair);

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
  // Longest typed key tried, 1..kMostKeyLength (std::invalid_argument otherwise).
  int max_length = kLongestKeyTried;
  // A typed key of exactly this length (1..kMostKeyLength) instead of all
  // lengths up to max_length; the columns are shown for it.
  std::optional<int> key_length;
  // Random modes: the start number, when known. Without it and without
  // unknown_start the pair is unknown: Analyse runs the steps only.
  std::optional<std::int32_t> start_number;
  // Random modes: search these start numbers for the pair.
  std::optional<StartRange> unknown_start;
  KeySource key_source = KeySource::kAnyKey;
  GeneratorStates generator_states = GeneratorStates::kClockDay;
  int ranked_keys = 5;  // how many keys the result lists
};

// One key the search found, with its plain text's score.
struct RankedKey {
  // A typed key: its shortest period. A generated key: as drawn, as long
  // as its period when it repeats within the text, else as the text.
  std::string key;
  double score = 0;                          // log-likelihood of the plain text per scored symbol (nats, < 0)
  double confidence = 0;                     // 0..1: the probability that this key is right (typed keys: calibrated)
  std::optional<std::int32_t> start_number;  // the pair's start number, when it was searched
  std::optional<std::uint32_t> generator_state;  // for a generated key: the state before its first draw
};

// What the library makes of the keys it found; the window and the
// command-line tool show this judgement and decide nothing themselves.
enum class Verdict {
  kKeyFound,     // keys.front() is the key, sure: the command writes it, the window offers it
  kUnsure,       // keys.front() may be the key, but it is not sure (see doubt): keys are candidates
  kNoKey,        // nothing reads like the language, or the search was stopped: keys are candidates only
  kPairUnknown,  // a random mode without start number: the steps only, no keys
};

// A typed key counts as found when its confidence (the probability that
// it is right, calibrated on text of other kinds than the models') reaches
// this.
inline constexpr double kSureConfidence = 0.95;

// In theory a random key needs about this many alphabet characters of text
// per key character before it can be told from others (the unicity
// distance); below it several keys fit about equally well.
inline constexpr double kUnicityPerKeyCharacter = 1.5;

// Why the best typed key is not sure, as data; the reason says it in German.
enum class Doubt {
  kNone,
  kTooShort,    // the text is short for a key of this length: other keys fit about as well
  kNoLanguage,  // the best plain text reads like no language: no key fits
};

struct [[nodiscard]] AnalysisResult {
  // How much was analysed of how much (see AnalysedPart): characters of
  // the text, and alphabet characters among them.
  std::size_t analysed_characters = 0;
  std::size_t total_characters = 0;
  std::size_t enciphered = 0;  // alphabet characters in the analysed part
  std::size_t total_enciphered = 0;
  AlphabetPair pair;  // the pair of the best key; empty when the pair is unknown
  FriedmanTable friedman;
  KasiskiTable kasiski;
  int chosen_length = 0;             // the key length the search settled on
  std::vector<ColumnTable> columns;  // for chosen_length (shifts against `pair`)
  // Best first, in the order of their confidences, which add up to at
  // most 1; empty only when stopped early.
  std::vector<RankedKey> keys;
  std::string plain_text;  // the text deciphered with keys[0]
  // With a start number search: other start numbers found that make the
  // very same pair (neighbours in the generator's order often do).
  std::vector<std::int32_t> same_pair_start_numbers;
  bool stopped = false;  // the stop flag ended the search early
  Verdict verdict = Verdict::kNoKey;
  Doubt doubt = Doubt::kNone;
  // The unicity distance of the best key: the alphabet characters of text
  // a random key of its length needs in theory (a word key needs fewer,
  // as there are far fewer words); 0 without a key.
  std::size_t unicity_letters = 0;
  bool word_key = false;  // the best typed key was found among the words
  // How much better the best typed key fits than the next one, in nats
  // (penalised for their lengths): a small lead means rivals fit about as
  // well. 0 without a key; large without a runner-up.
  double lead_nats = 0;
  // How firmly the best typed key holds its weakest column, in nats: what
  // that column's likeliest other shift reads worse, the other columns
  // kept (negative when some column would read better under another
  // shift, as a word key's may). 0 without a key.
  double weakest_column_nats = 0;
  // Why there is no sure key, in German (UTF-8, without a closing "."), for the
  // window's status line and the command's message; empty with kKeyFound.
  std::string reason;

  [[nodiscard]] bool text_cut() const noexcept { return analysed_characters < total_characters; }
};

// Progress of a long search: fraction done in 0..1, called from the
// calling thread at most a few times per second. It may throw: the search
// then ends and Analyse passes the exception on.
using ProgressCallback = std::function<void(double fraction)>;

struct SearchControl {
  ProgressCallback progress;  // may be empty
  // When set, Analyse returns within a tenth of a second with what it had
  // (often nothing); result.stopped tells.
  const std::atomic<bool>* stop = nullptr;
};

// Runs the steps and the search on AnalysedPart(text) of the field text
// `text` and judges what it found (result.verdict). A random mode without
// start number and range gives the steps only (kPairUnknown). Throws
// InputError when the analysed part has no alphabet character or fewer
// than 12 (messages::kNoAlphabetCharacter, kTooFewAlphabetCharacters);
// std::invalid_argument for options that contradict each other or lie
// out of range; what the progress callback throws; std::bad_alloc and
// std::system_error when memory or threads run out. Start number and
// generator searches run on every core; the callback is called from the
// calling thread only, the stop flag is read from any of them. Time and memory are bounded by
// the analysed part, whatever the size of `text`.
[[nodiscard]] AnalysisResult Analyse(std::string_view text, const AnalysisOptions& options,
                                     const SearchControl& control = {});

// What follows the part of a long text that a caller holds: a caller that
// reads a text of any size in pieces (tessaplex-cli) keeps only its start
// and counts the rest. `enciphered` counts the alphabet characters of the
// mode (as CountEnciphered does).
struct UnreadRest {
  std::size_t characters = 0;
  std::size_t enciphered = 0;
};

// Analyse on the start of a longer text: the same result as Analyse on the
// whole text of which `text` is the start and `rest` the counted rest
// (total_characters and total_enciphered count both; what `text` holds
// beyond AnalysedPart counts as rest too). Throws as Analyse.
[[nodiscard]] AnalysisResult Analyse(std::string_view text, const UnreadRest& rest, const AnalysisOptions& options,
                                     const SearchControl& control = {});

// ---------------------------------------------------------------- helpers

// The field text deciphered with `key` under `pair` (the transform's
// decryption); `key` must not be empty.
[[nodiscard]] std::string Decipher(std::string_view text, const AlphabetPair& pair, std::string_view key);

// The key to use on the whole text for `key`, one of result.keys (or one
// the user made): a typed key as it is; a generated key that did not
// repeat within the analysed part is drawn on from its generator state
// to result.total_enciphered characters, because the generator made it
// as long as the text it was made for. Needs result.pair.
[[nodiscard]] std::string KeyForWholeText(const AnalysisResult& result, const RankedKey& key);

// The numbers of the unicity sentence (messages::kUnicityDistance and its
// kin) that follows the reason of a result whose best key the text was too
// short for.
struct UnicityNote {
  std::size_t key_characters = 0;  // of the best key
  std::size_t needed = 0;          // AnalysisResult::unicity_letters
  std::size_t present = 0;         // AnalysisResult::enciphered
  bool word_key = false;
};
// The note when the window and the command-line tool add the sentence:
// a best key whose doubt is Doubt::kTooShort; none otherwise.
[[nodiscard]] std::optional<UnicityNote> UnicityToShow(const AnalysisResult& result);

// The score of a plain text as the search rates it: log-likelihood per
// scored symbol in nats (higher is more like the language), for the
// alphabet of `mode`. A text with nothing to score gives -infinity.
[[nodiscard]] double ScorePlainText(std::string_view plain_text, AlphabetMode mode, Language language);

// A code file of mode "Standard zufällig" ends with its start number line
// (Start writes it there). ReadCodeText splits it off in that mode: `text`
// is the field text without that line when the line parses as an integer,
// else the whole field text; in the other modes always the whole text. The
// start number to use is the typed one when there is one, else the last
// line's (then from_last_line is set). No copy: `text` points into
// `field_text`.
struct [[nodiscard]] CodeText {
  std::string_view text;
  std::optional<std::int32_t> start_number;
  bool from_last_line = false;
  bool had_start_number_line = false;  // the last line was split off
};
[[nodiscard]] CodeText ReadCodeText(std::string_view field_text, AlphabetMode mode,
                                    std::optional<std::int32_t> typed_start_number);

}  // namespace tessaplex::analysis
