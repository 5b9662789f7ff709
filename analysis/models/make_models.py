#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the language models of the analysis from several kinds of German
and English text that Debian packages, and writes small samples of the
kinds held out, on which the benchmark measures.

Python 3, standard library only; apt-get and dpkg-deb for the packages.
Run from the repository's root:

    python3 analysis/models/make_models.py [--work DIR] [--held-out help,messages,stories,missions]

It downloads the packages of PACKAGES into DIR/debs (apt-get download),
unpacks them into DIR/x (dpkg-deb -x), writes the cleaned prose of each
kind and language to DIR/text/LANG_KIND.txt (one paragraph a line), then
analysis/models/{de,en}_{standard,letters,extended,capitals}.bin from the training kinds,
analysis/models/{de,en}_capital_words.txt (the capitalised words of the training kinds alone, with
their counts: capital_words_file),
analysis/models/{de,en}_words.txt (words tried as keys: every word of the
word lists, with the German dictionary's inflected forms and first names,
most common in the everyday training kinds first), bench/data/LANG_everyday_keywords.txt
(the benchmark's everyday key words, from the held-out everyday kinds)
and bench/data/LANG_KIND.txt, a sample of each held-out kind
the benchmark measures on (not of CALIBRATION_ONLY, which only the confidence's fit reads). A held-out
kind trains no model and orders no word tried as a key. The versions used are printed; SOURCES.md lists them.
DIR defaults to /work/corpora (never inside the repository).

Kinds (each a different way of writing):
  docs      Debian's books: handbook, reference, developers' reference,
            new maintainers' guide, installation guide, FAQ (English only)
  manpages  manual pages (manpages-de; manpages)
  dict      the German-English dictionary of ding: phrases and example
            sentences of both sides
  help      the GNOME user help (desktop help pages)
  messages  message texts of programs (German .mo translations and their
            English originals)
  stories   the story texts of a game (Wesnoth): descriptions of its
            figures, dialogue and narration of its tutorial and scenarios
            (German translations and their English originals)
  games     the dialogue and quest texts of three other games (FreedroidRPG,
            Flare, Widelands; German translations and their English originals)
  lessons   the practice texts of a typing tutor (Klavaro)
  strategy  the texts of three more games: the legends of Freeciv's nations,
            the briefings and dialogue of
            Warzone 2100's campaigns, Pingus' level stories (German
            translations and their English originals)
  missions  the mission and campaign texts of a third game (Hedgewars;
            German translations and their English originals)

Model file: "TXLM", then little-endian u32 version (1), symbols S, order K,
scale Q; S - 1 float32 letter frequencies (the share of each alphabet symbol
among the alphabet symbols of the text, for the index of coincidence and
chi-squared); then S^K bytes, entry (s1..sK) at index
((s1*S + s2)*S + ...)*S + sK, holding round(-Q * ln P(sK | s1..sK-1)),
at most 255. P interpolates the orders K..1 (Witten-Bell) with add-one
smoothing below.

Symbols: standard, 27: A..Z (small letters folded to capitals; umlauts
and ß written out as AE, OE, UE, SS, as the analysis reads them where they
pass through the standard alphabet) and one word-boundary symbol for any
run of other characters. Letters, 27: the
same letters with nothing between them (umlauts as AE, OE, UE, ß as SS,
everything else left out), as text is written in the textbook form; the
27th symbol ends a paragraph only. Extended, 105: the
104 characters of the extended set in its order, and one symbol for any
run of other characters (line breaks among them). Capitals, 27: the
standard symbols; an entry is the cost of its last symbol given the ones
before and that it is a capital A-Z of the text (in mixed case only those
are enciphered), counted at the capitals of the training text alone.
"""

import argparse
import glob
import gzip
import html.parser
import math
import os
import random
import re
import struct
import subprocess
import sys

PACKAGES = [
    "debian-handbook", "debian-reference-de", "debian-reference-en", "developers-reference",
    "developers-reference-de", "maint-guide", "maint-guide-de", "installation-guide-amd64", "debian-faq",
    "manpages", "manpages-de", "trans-de-en", "gnome-user-docs",
    "apt", "coreutils", "dpkg", "gnupg-l10n", "libc-l10n", "tar", "wget", "wngerman", "wamerican",
    "wesnoth-1.16-data", "freedroidrpg-data", "flare-game", "klavaro", "hedgewars-data",
    "widelands-data", "hunspell-de-de", "hunspell-tools", "libtext-names-perl", "freeciv-data", "warzone2100-data",
    "pingus-data",
]
MO_PACKAGES = ["apt", "coreutils", "dpkg", "gnupg-l10n", "libc-l10n", "tar", "wget"]
KINDS = ["docs", "manpages", "dict", "games", "lessons", "strategy", "help", "messages", "stories", "missions"]
# The story texts of a game: descriptions of its figures, its tutorial's
# and its scenarios' dialogue and narration (English and their German
# translations), an everyday register beside the technical kinds.
STORY_DOMAINS = ["wesnoth-units", "wesnoth-tutorial", "wesnoth-multiplayer", "wesnoth-anl", "wesnoth-wc"]
# Kinds that choose no key words, so that the benchmark's key words stay
# those of the technical kinds.
NO_KEYWORDS = {"stories", "games", "lessons", "strategy", "missions"}
# Held-out kinds that only the confidence's fit reads: no benchmark sample,
# so that the fit has all of their text.
CALIBRATION_ONLY = {"missions"}
# The everyday kinds are far smaller than the technical ones, yet learners
# write in that register: their text counts this many times.
KIND_WEIGHT = {"games": 3, "lessons": 3, "strategy": 3}
# Each training kind adds at most this many characters, so that no kind
# outweighs the others.
KIND_CAP = 3_000_000
SAMPLE_BYTES = 60_000
# The capitalised words of mixed case kept for the analysis: those that
# occur at least this many times in the training kinds (counted as they
# weigh).
CAPITAL_WORD_USES = 2
# The words of the textbook form kept for the analysis (letters only,
# capitals, umlauts written out): those of at most LETTER_WORD_LONGEST
# letters that occur at least LETTER_WORD_USES times in the training kinds
# (counted as they weigh).
LETTER_WORD_USES = 3
LETTER_WORD_LONGEST = 20
THRICE = re.compile(r"(.)\1\1")
# Key words of the benchmark: words of these lengths from the word lists
# that occur at least KEYWORD_USES times in the language's text (common
# words, as learners choose them).
KEYWORD_LENGTHS = (7, 9, 12)
KEYWORD_USES = 5
# Words the analysis tries as keys: words of the word list of these
# lengths that occur at least PRIOR_USES times in the training kinds.
PRIOR_LENGTHS = range(4, 17)
PRIOR_USES = 2
WORD_LISTS = {"de": "wngerman/usr/share/dict/ngerman", "en": "wamerican/usr/share/dict/american-english"}
# wngerman lacks many everyday words (Schule, Katze): the hunspell
# dictionary of the same source, expanded by its affix rules, has them.
HUNSPELL = {"de": "hunspell-de-de/usr/share/hunspell/de_DE"}
# Common first names (1990 US census, most common first), which learners
# take as keys too.
FIRST_NAMES = "libtext-names-perl/usr/share/perl5/Text/Names.pm"
# Kinds whose text orders the words tried as keys: the everyday ones
# first, then the technical ones.
EVERYDAY_KINDS = ("games", "lessons", "strategy")
# Held-out everyday kinds whose words make the benchmark's everyday key
# words.
EVERYDAY_KEYWORDS = ("stories", "missions")

CAPITALS = "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ"
SMALL = "abcdefghijklmnopqrstuvwxyzäöüß"
EXTENDED = CAPITALS + SMALL + "0123456789" + " " + "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~§€"
assert len(EXTENDED) == 104

SKIP_TAGS = {"pre", "code", "tt", "kbd", "samp", "script", "style", "screen", "cmd", "input", "output", "file",
             "sys", "var", "synopsis"}
SKIP_CLASSES = ("command", "filename", "literal", "userinput", "replaceable", "computeroutput", "option",
                "systemitem", "package")

GERMAN_WORDS = set("der die das und ist nicht ein eine zu den mit sie ich es auf für von dem sich des im wird "
                   "auch werden wenn oder kann sind wir er aus bei nach wie noch nur".split())
ENGLISH_WORDS = set("the and is to of a in that it not for you with on be are this as or can by if from "
                    "will your an was he we they at have".split())


# ------------------------------------------------------------ packages

def fetch(work):
    debs = os.path.join(work, "debs")
    os.makedirs(debs, exist_ok=True)
    missing = [p for p in PACKAGES if not glob.glob(os.path.join(debs, p + "_*.deb"))]
    if missing:
        subprocess.run(["apt-get", "download"] + missing, cwd=debs, check=True)
    versions = {}
    for p in PACKAGES:
        deb = sorted(glob.glob(os.path.join(debs, p + "_*.deb")))[-1]
        versions[p] = os.path.basename(deb).split("_")[1]
        target = os.path.join(work, "x", p)
        if not os.path.isdir(target):
            os.makedirs(os.path.dirname(target), exist_ok=True)
            subprocess.run(["dpkg-deb", "-x", deb, target], check=True)
    return versions


# ------------------------------------------------------------ cleaning

def words_like(text, lang):
    """True when the text's common words are rather of `lang` than of the other language."""
    tokens = re.findall(r"[a-zäöüß]+", text.lower())
    de = sum(t in GERMAN_WORDS for t in tokens)
    en = sum(t in ENGLISH_WORDS for t in tokens)
    return de > en if lang == "de" else en > de


def keep(text, lang, min_len=40):
    text = " ".join(text.split())
    if len(text) < min_len:
        return None
    letters = sum(c.isalpha() for c in text)
    # Mostly words: lists of options and paths teach the model nothing.
    if letters < 0.7 * len(text) or not words_like(text, lang):
        return None
    return text


class Paragraphs(html.parser.HTMLParser):
    """Collects the prose of paragraphs (<p>, <div class="para">), without code and commands."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.paragraphs = []
        self.current = None
        self.skip = 0
        self.end_tag = None
        self.div_depth = 0

    def handle_starttag(self, tag, attrs):
        cls = dict(attrs).get("class", "") or ""
        if tag in SKIP_TAGS or (tag == "span" and any(w in cls for w in SKIP_CLASSES)):
            self.skip += 1
            if self.current is not None:
                self.current.append(" ")
            return
        if tag == "span" and self.skip:
            self.skip += 1
            return
        if tag == "div" and self.current is not None:
            self.div_depth += 1
        elif self.skip == 0 and (tag == "p" or (tag == "div" and "para" in cls.split())):
            self.current = []
            self.end_tag = tag
            self.div_depth = 0

    def handle_endtag(self, tag):
        if self.skip and (tag in SKIP_TAGS or tag == "span"):
            self.skip -= 1
            return
        if tag == "div" and self.current is not None and self.div_depth > 0:
            self.div_depth -= 1
            return
        if self.current is not None and tag == self.end_tag:
            self.paragraphs.append("".join(self.current))
            self.current = None

    def handle_data(self, data):
        if self.current is not None and self.skip == 0:
            self.current.append(data)


def markup_paragraphs(path):
    parser = Paragraphs()
    with open(path, encoding="utf-8", errors="replace") as f:
        parser.feed(f.read())
    return parser.paragraphs


ROFF_ESCAPES = [
    (re.compile(r"\\f(\[[^\]]*\]|\(..|.)"), ""),
    (re.compile(r"\\\((lq|rq|dq)"), '"'),
    (re.compile(r"\\\((aq|cq|oq)"), "'"),
    (re.compile(r"\\\((em|en|hy)"), "-"),
    (re.compile(r"\\\(.."), ""),
    (re.compile(r"\\\*(\[[^\]]*\]|\(..|.)"), ""),
    (re.compile(r"\\[-]"), "-"),
    (re.compile(r"\\e"), "\\\\"),
    (re.compile(r"\\[&,/:|^0%]"), ""),
    (re.compile(r"\\ "), " "),
]
ROFF_BREAKS = {"PP", "P", "LP", "TP", "IP", "HP", "SH", "SS", "br", "sp", "RS", "RE", "TQ", "in", "ti"}
ROFF_TEXT = {"B", "I", "BR", "IR", "RB", "RI", "BI", "IB", "SM", "SB"}
# Sections of lists, examples and names rather than prose.
ROFF_SKIP_SECTIONS = re.compile(r"^(SYNOPSIS|ÜBERSICHT|SEE ALSO|SIEHE AUCH|AUTHORS?|AUTOR(EN)?|COPYRIGHT|"
                                r"ÜBERSETZUNG|COLOPHON|KOLOPHON|FILES|DATEIEN|EXAMPLES?|BEISPIELE?|"
                                r"REPORTING BUGS|FEHLER MELDEN|VERSIONS?|STANDARDS)")


def roff_text(s):
    for pattern, replacement in ROFF_ESCAPES:
        s = pattern.sub(replacement, s)
    return s


def manpage_paragraphs(path):
    with gzip.open(path, "rt", encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    out, current = [], []
    skip_section = False
    no_fill = False
    skip_next = False
    for line in lines:
        if line.startswith((".\\\"", "'\\\"", '.so ')):
            continue
        if line.startswith((".", "'")):
            parts = line[1:].split(None, 1)
            macro = parts[0] if parts else ""
            args = parts[1] if len(parts) > 1 else ""
            if macro in ("nf", "EX"):
                no_fill = True
            elif macro in ("fi", "EE"):
                no_fill = False
            if macro in ROFF_BREAKS or macro in ("nf", "EX"):
                if current:
                    out.append(" ".join(current))
                    current = []
                if macro == "SH":
                    skip_section = bool(ROFF_SKIP_SECTIONS.match(args.strip('"').upper()))
                skip_next = macro == "TP"
            elif macro in ROFF_TEXT and not skip_section and not no_fill:
                current.append(roff_text(args.replace('"', "")))
            continue
        if skip_next:
            skip_next = False
            continue
        if skip_section or no_fill:
            continue
        if not line.strip():
            if current:
                out.append(" ".join(current))
                current = []
            continue
        current.append(roff_text(line))
    if current:
        out.append(" ".join(current))
    return out


FORMAT = re.compile(r"%(\d+\$)?[-#0 +'I]*(\d+|\*)?(\.(\d+|\*))?(hh|h|ll|l|L|q|j|z|t)?[a-zA-Z%]|\$\{?\w+\}?")


def mo_messages(path):
    """(original, translation) of each message of a GNU .mo file, the first plural form of each."""
    with open(path, "rb") as f:
        data = f.read()
    magic = struct.unpack("<I", data[:4])[0]
    end = "<" if magic == 0x950412de else ">"
    n, orig_at, trans_at = struct.unpack(end + "III", data[8:20])
    out = []
    for i in range(n):
        ol, oo = struct.unpack(end + "II", data[orig_at + 8 * i:orig_at + 8 * i + 8])
        tl, to = struct.unpack(end + "II", data[trans_at + 8 * i:trans_at + 8 * i + 8])
        orig = data[oo:oo + ol].split(b"\0")[0].decode("utf-8", "replace")
        trans = data[to:to + tl].split(b"\0")[0].decode("utf-8", "replace")
        if orig and "\x04" not in orig:
            out.append((orig, trans))
    return out


def message_text(s):
    s = FORMAT.sub(" ", s)
    s = re.sub(r"--?[\w-]+|\S*[/_=<>@]\S*", " ", s)
    return " ".join(s.split())


def po_messages(path):
    """(original, translation) of each translated message of a gettext .po file."""
    out, entry, field = [], {}, None

    def unquote(s):
        return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": " "}.get(m.group(1), m.group(1)), s.strip()[1:-1])

    with open(path, encoding="utf-8", errors="replace") as f:
        for line in list(f) + [""]:
            line = line.strip()
            if line.startswith(("msgid ", "msgstr ", "msgctxt ")) or not line:
                if field == "msgstr" and (line.startswith(("msgid ", "msgctxt ")) or not line):
                    if entry.get("msgid") and entry.get("msgstr") and "fuzzy" not in entry.get("flags", ""):
                        out.append((entry["msgid"], entry["msgstr"]))
                    entry, field = {}, None
                if line:
                    field, rest = line.split(" ", 1)
                    entry[field] = unquote(rest)
            elif line.startswith("#,"):
                entry["flags"] = line
            elif line.startswith('"') and field:
                entry[field] += unquote(line)
    return out


LUA_PAIR = re.compile(r'^\s*\["((?:[^"\\]|\\.)*)"\]\s*=\s*"((?:[^"\\]|\\.)*)"')


LUA_STRING = re.compile(r'_"((?:[^"\\]|\\.)*)"')


def lua_messages(path):
    """(original, translation) of each entry of a Lua translation table, ["English"] = "German"."""
    out = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = LUA_PAIR.match(line)
            if m:
                out.append(tuple(re.sub(r"\\(.)", r"\1", g) for g in m.groups()))
    return out


def game_text(s):
    """A game's message as prose: markup, placeholders and line-break marks left out."""
    s = re.sub(r"<[^>]*>|\{[^}]*\}|\$\w+(\|)?|\[[^\]]*\]|%(\d+\$)?[sdiuf]|\|", " ", s)
    return " ".join(s.split())


def runs(lines, n=5):
    """Short lines run together as paragraphs, so that they count and the text reads on across them."""
    return [" ".join(lines[i:i + n]) for i in range(0, len(lines), n)]


DICT_NOTES = re.compile(r"\{[^}]*\}|\[[^\]]*\]|\([^)]*\)|<[^>]*>")
DICT_ABBREVIATIONS = re.compile(r"\b(jdm|jdn|jds|jd|etw|sb|sth|so|od|usw)\.(?=\s|$|/)|/")


def dict_phrases(path, lang):
    """The phrases and example sentences of one side of the ding dictionary, several words each."""
    out = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("#") or " :: " not in line:
                continue
            side = line.rstrip("\n").split(" :: ")[0 if lang == "de" else 1]
            for part in side.split(" | "):
                for phrase in part.split("; "):
                    phrase = DICT_ABBREVIATIONS.sub(" ", DICT_NOTES.sub(" ", phrase))
                    phrase = " ".join(phrase.split())
                    if len(phrase.split()) >= 3:
                        out.append(phrase if phrase[-1] in ".!?" else phrase + ".")
    # Runs of phrases as paragraphs, so that the text reads on across them.
    return [" ".join(out[i:i + 6]) for i in range(0, len(out), 6)]


def kind_paragraphs(work, kind, lang):
    x = os.path.join(work, "x")
    raw = []
    if kind == "docs":
        hb = "de-DE" if lang == "de" else "en-US"
        files = glob.glob(f"{x}/debian-handbook/usr/share/doc/debian-handbook/html/{hb}/*.html")
        files += glob.glob(f"{x}/debian-reference-{lang}/usr/share/debian-reference/*.{lang}.html")
        dr = "developers-reference-de" if lang == "de" else "developers-reference"
        files += glob.glob(f"{x}/{dr}/usr/share/doc/{dr}/docs/*.html")
        mg = "maint-guide-de" if lang == "de" else "maint-guide"
        files += glob.glob(f"{x}/{mg}/usr/share/doc/{mg}/html/*.{lang}.html")
        files += glob.glob(f"{x}/installation-guide-amd64/usr/share/doc/installation-guide-amd64/{lang}/*.html")
        if lang == "en":
            files += glob.glob(f"{x}/debian-faq/usr/share/doc/debian/FAQ/*.en.html")
        for f in sorted(files):
            raw += markup_paragraphs(f)
    elif kind == "manpages":
        root = f"{x}/manpages-de/usr/share/man/de" if lang == "de" else f"{x}/manpages/usr/share/man"
        for f in sorted(glob.glob(root + "/man*/*.gz")):
            raw += manpage_paragraphs(f)
    elif kind == "dict":
        raw = dict_phrases(f"{x}/trans-de-en/usr/share/trans/de-en", lang)
    elif kind == "help":
        d = "de" if lang == "de" else "C"
        for f in sorted(glob.glob(f"{x}/gnome-user-docs/usr/share/help/{d}/*/*.page")):
            raw += markup_paragraphs(f)
    elif kind == "stories":
        locale = f"{x}/wesnoth-1.16-data/usr/share/games/wesnoth/1.16/locale/de/LC_MESSAGES"
        seen = set()
        for domain in STORY_DOMAINS:
            for orig, trans in mo_messages(f"{locale}/{domain}.mo"):
                text = trans if lang == "de" else orig
                text = re.sub(r"<[^>]*>|\{[^}]*\}|\$\w+(\|)?|\[[^\]]*\]", " ", text)
                text = " ".join(text.split())
                if len(text) >= 60 and text not in seen:
                    seen.add(text)
                    raw.append(text)
    elif kind == "games":
        fd = f"{x}/freedroidrpg-data/usr/share"
        german = dict(mo_messages(f"{fd}/locale/de/LC_MESSAGES/freedroidrpg-dialogs.mo"))
        # The dialogue in the order it is spoken: the lines of each
        # conversation as its script says them, translated through the
        # message catalogue.
        seen = set()
        for script in sorted(glob.glob(f"{fd}/freedroidrpg/data/**/dialogs/*.lua", recursive=True)):
            with open(script, encoding="utf-8", errors="replace") as f:
                lines = []
                for orig in LUA_STRING.findall(f.read()):
                    orig = re.sub(r"\\(.)", r"\1", orig)
                    text = game_text(german.get(orig, "") if lang == "de" else orig)
                    if text and german.get(orig) and text not in seen:
                        seen.add(text)
                        lines.append(text)
                raw += runs(lines)
        pairs = mo_messages(f"{fd}/locale/de/LC_MESSAGES/freedroidrpg-data.mo")
        # Widelands: its campaigns' and tutorials' dialogue and narration and
        # its tribes' encyclopedia.
        wl = f"{x}/widelands-data/usr/share/games/widelands/data/locale/de/LC_MESSAGES"
        for f in sorted(glob.glob(f"{wl}/scenario_*.mo")) + [f"{wl}/tribes_encyclopedia.mo", f"{wl}/texts.mo"]:
            pairs += mo_messages(f)
        for mod in ("fantasycore", "empyrean_campaign"):
            pairs += po_messages(f"{x}/flare-game/usr/share/games/flare/mods/{mod}/languages/data.de.po")
        lines = []
        for orig, trans in pairs:
            text = game_text(trans if lang == "de" else orig)
            if text and trans and text not in seen:
                seen.add(text)
                lines.append(text)
        raw += runs(lines)
    elif kind == "strategy":
        # Freeciv's legends of its nations (its help on the game reads
        # like a manual and stays out).
        pairs = mo_messages(f"{x}/freeciv-data/usr/share/locale/de/LC_MESSAGES/freeciv-nations.mo")
        pairs += mo_messages(f"{x}/warzone2100-data/usr/share/locale/de/LC_MESSAGES/warzone2100.mo")
        pairs += po_messages(f"{x}/pingus-data/usr/share/games/pingus/data/po/de.po")
        seen = set()
        lines = []
        for orig, trans in pairs:
            text = game_text(trans if lang == "de" else orig)
            # Names, buttons and short messages say little of how the
            # games' prose runs: whole sentences only, run together.
            if len(text) >= 60 and trans and text not in seen:
                seen.add(text)
                lines.append(text)
        raw += runs(lines, 3)
    elif kind == "lessons":
        names = ["de"] if lang == "de" else ["C", "en_GB"]
        for name in names:
            with open(f"{x}/klavaro/usr/share/klavaro/{name}.paragraphs", encoding="utf-8", errors="replace") as f:
                raw += [" ".join(p.split()) for p in f.read().split("\n\n")]
    elif kind == "missions":
        locale = f"{x}/hedgewars-data/usr/share/games/hedgewars/Data/Locale"
        seen = set()
        for orig, trans in lua_messages(f"{locale}/de.lua"):
            text = game_text(trans if lang == "de" else orig)
            if text and trans and text not in seen:
                seen.add(text)
                raw.append(text)
        for name in ("missions", "campaigns"):
            with open(f"{locale}/{name}_{lang}.txt", encoding="utf-8", errors="replace") as f:
                for line in f:
                    if ".desc=" in line:
                        text = game_text(line.split("=", 1)[1].strip().strip('"'))
                        if text not in seen:
                            seen.add(text)
                            raw.append(text)
        raw = runs(raw)
    elif kind == "messages":
        seen = set()
        for p in MO_PACKAGES:
            for f in sorted(glob.glob(f"{x}/{p}/usr/share/locale/de/LC_MESSAGES/*.mo")):
                for orig, trans in mo_messages(f):
                    text = message_text(trans if lang == "de" else orig)
                    if text and text not in seen:
                        seen.add(text)
                        raw.append(text)
        # Short messages, run together as paragraphs.
        raw = [" ".join(raw[i:i + 5]) for i in range(0, len(raw), 5)]
    out = []
    seen = set()
    for p in raw:
        p = keep(p, lang)
        if p and p not in seen:
            seen.add(p)
            out.append(p)
    return out


def keywords(work, lang, paragraphs, words=None):
    """Common words of the word list (or of `words`), of the key lengths of the benchmark, as typed (capitals)."""
    uses = {}
    for p in paragraphs:
        for w in re.findall(r"[^\W\d_]+", p.lower()):
            uses[w] = uses.get(w, 0) + 1
    out = []
    if words is None:
        with open(os.path.join(work, "x", WORD_LISTS[lang]), encoding="utf-8") as f:
            words = list(f)
    for w in words:
        w = w.strip()
        # English: no names; both: letters only, no abbreviations.
        if len(w) not in KEYWORD_LENGTHS or not w.isalpha() or (lang == "en" and not w.islower()):
            continue
        if uses.get(w.lower(), 0) >= KEYWORD_USES:
            # ß has no capital in Windows-1252: it stays as typed.
            out.append("".join(c if c == "ß" else c.upper() for c in w))
    return sorted(set(out), key=lambda w: (len(w), w))


def list_words(work, lang):
    """The words of the language's word lists, as they write them, in their order."""
    x = os.path.join(work, "x")
    with open(os.path.join(x, WORD_LISTS[lang]), encoding="utf-8") as f:
        words = [w.strip() for w in f]
    if lang in HUNSPELL:
        base = os.path.join(x, HUNSPELL[lang])
        unmunch = os.path.join(x, "hunspell-tools/usr/bin/unmunch")
        out = subprocess.run([unmunch, base + ".dic", base + ".aff"], check=True, capture_output=True).stdout
        words += out.decode("utf-8").split("\n")
    return words


def first_names(work):
    """The census's first names, most common first, as names are written (James)."""
    with open(os.path.join(work, "x", FIRST_NAMES), encoding="utf-8") as f:
        text = f.read()
    share = {}
    for part in ("MALE", "FEMALE"):
        block = re.search(r"\$COMMON_" + part + r"_FIRSTNAMES = <<ENDNAMES;\n(.*?)\nENDNAMES", text, re.S).group(1)
        for line in block.split("\n"):
            fields = line.split()
            if len(fields) >= 2:
                share[fields[0]] = share.get(fields[0], 0.0) + float(fields[1])
    return [n.capitalize() for n in sorted(share, key=lambda n: (-share[n], n))]


def word_uses(paragraphs):
    uses = {}
    for p in paragraphs:
        for w in re.findall(r"[^\W\d_]+", p):
            uses[w] = uses.get(w, 0) + 1
    return uses


def prior_words(work, lang, everyday, technical):
    """Words learners may take as keys, as the word lists write them, most common first.

    Ordered by their uses in the everyday training kinds, then in the
    technical ones; then the first names and the words no text uses."""
    fits = set()
    candidates = list_words(work, lang) + (first_names(work) if lang == "en" else [])
    for w in candidates:
        # English: names only from the name list.
        if len(w) in PRIOR_LENGTHS and w.isalpha() and (lang == "de" or w.islower() or w.istitle()):
            try:
                w.encode("cp1252")
            except UnicodeEncodeError:
                continue
            fits.add(w)
    names = set(first_names(work)) if lang == "en" else set()
    # Capitalised English words of the word list are mostly surnames and
    # places: only the names of the name list stay.
    fits = {w for w in fits if lang == "de" or w.islower() or w in names}
    daily = word_uses(everyday)
    techn = word_uses(technical)
    name_rank = {n: i for i, n in enumerate(first_names(work))} if lang == "en" else {}

    def order(w):
        seen = daily.get(w, 0) + techn.get(w, 0) > 0
        return (not seen, -daily.get(w, 0), -techn.get(w, 0), name_rank.get(w, len(name_rank)), w)

    # Words that differ only in case (Schule, schule) are one word: its
    # forms are tried anyway. The commoner stays.
    groups = []
    last = None
    spelled = set()
    for w in sorted(fits, key=order):
        if w.lower() in spelled:
            continue
        spelled.add(w.lower())
        # Words of equal uses are equally likely: they share one group.
        key = order(w)[:4]
        if key != last:
            groups.append([])
            last = key
        groups[-1].append(w)
    return groups


# ------------------------------------------------------------ models

TRANSLITERATION = {"Ä": "AE", "Ö": "OE", "Ü": "UE", "ä": "AE", "ö": "OE", "ü": "UE", "ß": "SS"}


def standard_symbols(text):
    out = []
    for c in text:
        for u in TRANSLITERATION.get(c, c.upper()):
            if "A" <= u <= "Z" and len(u) == 1:
                out.append(ord(u) - 65)
            elif not out or out[-1] != 26:
                out.append(26)
    return out


def letters_symbols(text):
    """The letters of the text without anything between them, as text is written in the textbook form:
    capitals only, umlauts as AE, OE, UE and ß as SS, no blanks, no punctuation."""
    out = []
    for c in text:
        for u in TRANSLITERATION.get(c, c.upper()):
            if "A" <= u <= "Z" and len(u) == 1:
                out.append(ord(u) - 65)
    return out


def extended_symbols(text):
    index = {c: i for i, c in enumerate(EXTENDED)}
    out = []
    for c in text:
        i = index.get(c)
        if i is not None:
            out.append(i)
        elif not out or out[-1] != 104:
            out.append(104)
    return out


def build(paragraphs, to_symbols, size, order, scale):
    seq = []
    for p in paragraphs:
        seq.extend(to_symbols(p))
        seq.append(size - 1)
    counts = [dict() for _ in range(order + 1)]  # counts[k][tuple of k symbols]
    for k in range(1, order + 1):
        c = counts[k]
        for i in range(len(seq) - k + 1):
            t = tuple(seq[i:i + k])
            c[t] = c.get(t, 0) + 1
    total = len(seq)
    alphabet = size - 1
    letters = sum(counts[1].get((s,), 0) for s in range(alphabet))
    freq = [counts[1].get((s,), 0) / letters for s in range(alphabet)]

    # Interpolated probabilities, order by order; weights favour the longer
    # context the more often it was seen (Witten-Bell).
    def prob_table(k):
        if k == 1:
            return [(counts[1].get((s,), 0) + 1) / (total + size) for s in range(size)]
        lower = prob_table(k - 1)
        table = [0.0] * (size ** k)
        ctx_counts = counts[k - 1]
        for idx in range(size ** k):
            table[idx] = lower[idx % (size ** (k - 1))]
        followers = {}
        for t in counts[k]:
            followers[t[:-1]] = followers.get(t[:-1], 0) + 1
        for ctx, n_ctx in ctx_counts.items():
            d = followers.get(ctx, 0)
            if d == 0:
                continue
            lam = n_ctx / (n_ctx + d)
            base = 0
            for s_i in ctx:
                base = base * size + s_i
            base *= size
            for s in range(size):
                n = counts[k].get(ctx + (s,), 0)
                table[base + s] = lam * n / n_ctx + (1 - lam) * table[base + s]
        return table

    table = prob_table(order)
    data = bytearray(len(table))
    for i, p in enumerate(table):
        data[i] = min(255, int(round(-scale * math.log(p))))
    header = b"TXLM" + struct.pack("<IIII", 1, size, order, scale)
    header += struct.pack("<{}f".format(alphabet), *freq)
    return header + bytes(data), total


def capital_symbols(text):
    """standard_symbols(text) and, for each symbol, whether it is a capital A-Z of the text: in mixed case
    those alone are enciphered (an umlaut passes through, written out)."""
    out, capital = [], []
    for c in text:
        for u in TRANSLITERATION.get(c, c.upper()):
            if "A" <= u <= "Z" and len(u) == 1:
                out.append(ord(u) - 65)
                capital.append("A" <= c <= "Z")
            elif not out or out[-1] != 26:
                out.append(26)
                capital.append(False)
    return out, capital


def build_capitals(paragraphs, order, scale):
    """The capitals model of mixed case: P(s_K | s_1..s_K-1) where s_K is a capital of the text, over the
    standard symbols, interpolated as build() does, the capitals alone counted at each order (a capital mostly
    starts a word: in German a noun, a sentence or a name, in English a sentence or a name); the letter
    shares are those of the capitals."""
    size = 27
    counts = [dict() for _ in range(order + 1)]  # counts[k][k symbols ending in a capital]
    for p in paragraphs:
        seq, capital = capital_symbols(p)
        for i, is_capital in enumerate(capital):
            if not is_capital:
                continue
            for k in range(1, min(order, i + 1) + 1):
                t = tuple(seq[i - k + 1:i + 1])
                counts[k][t] = counts[k].get(t, 0) + 1
    total = sum(counts[1].values())
    freq = [counts[1].get((s,), 0) / total for s in range(size - 1)]

    def prob_table(k):
        if k == 1:
            return [(counts[1].get((s,), 0) + 1) / (total + size) for s in range(size)]
        lower = prob_table(k - 1)
        table = [lower[idx % (size ** (k - 1))] for idx in range(size ** k)]
        seen, followers = {}, {}
        for t, n in counts[k].items():
            seen[t[:-1]] = seen.get(t[:-1], 0) + n
            followers[t[:-1]] = followers.get(t[:-1], 0) + 1
        for ctx, n_ctx in seen.items():
            d = followers[ctx]
            lam = n_ctx / (n_ctx + d)
            base = 0
            for s_i in ctx:
                base = base * size + s_i
            base *= size
            for s in range(size):
                table[base + s] = lam * counts[k].get(ctx + (s,), 0) / n_ctx + (1 - lam) * table[base + s]
        return table

    table = prob_table(order)
    data = bytes(min(255, int(round(-scale * math.log(p)))) for p in table)
    header = b"TXLM" + struct.pack("<IIII", 1, size, order, scale)
    header += struct.pack("<{}f".format(size - 1), *freq)
    return header + data, total


def capital_words(paragraphs):
    """How often each capitalised word of the text occurs, as the analysis reads a capital of mixed case and
    what follows it: the capital A-Z and the letters after it up to the next capital or non-letter, written as
    standard symbols (umlauts as AE, OE, UE, ß as SS), with "." after them where a non-letter ends the word
    (else the word goes on with another capital, as in "McKay")."""
    counts = {}
    for p in paragraphs:
        i, n = 0, len(p)
        while i < n:
            c = p[i]
            if not "A" <= c <= "Z":
                i += 1
                continue
            j = i + 1
            while j < n and p[j].isalpha() and not "A" <= p[j] <= "Z" and p[j] in SMALL + "ÄÖÜ":
                j += 1
            word = c + "".join(TRANSLITERATION.get(x, x.upper()) for x in p[i + 1:j])
            if j >= n or not ("A" <= p[j] <= "Z"):
                if j < n and p[j].isalpha():  # another letter the analysis reads as no word (é, ñ): left out
                    i = j
                    continue
                word += "."
            counts[word] = counts.get(word, 0) + 1
            i = j
    return counts


def capital_words_file(paragraphs, least):
    """The capitalised words that occur at least `least` times, one a line as WORD<TAB>COUNT, in byte order
    (the analysis looks them up by binary search), and the total count of capitals they stand for."""
    counts = capital_words(paragraphs)
    kept = sorted(w for w, n in counts.items() if n >= least)
    return "".join(f"{w}\t{counts[w]}\n" for w in kept).encode("ascii"), sum(counts.values()), len(kept)


def letter_words_file(paragraphs, least, longest):
    """The words of the text as the textbook form writes them (capitals A-Z, umlauts as AE, OE, UE, ß as SS):
    each run of letters between non-letters, a letter the form cannot write (é, ñ) ending it. Those of at most
    `longest` letters that occur at least `least` times, one a line as WORD<TAB>COUNT in byte order, after a first
    line "<TAB>TOTAL" with the count of all words of the text (the share of a word is its count over it); the
    count of words kept. A word with one letter three times in a row is left out: the manual pages' placeholders
    (AAAAAAAAAAAA, XXXXXX) would otherwise let a key as long as the text read a run of one letter as a word."""
    counts = {}
    total = 0
    for p in paragraphs:
        for run in re.split(r"[^A-Za-zÄÖÜäöüß]+", p):
            if not run:
                continue
            word = "".join(TRANSLITERATION.get(c, c.upper()) for c in run)
            total += 1
            counts[word] = counts.get(word, 0) + 1
    kept = sorted(w for w, n in counts.items() if n >= least and len(w) <= longest and not THRICE.search(w))
    return (f"\t{total}\n" + "".join(f"{w}\t{counts[w]}\n" for w in kept)).encode("ascii"), total, len(kept)


def capped(paragraphs, cap, seed):
    """At most `cap` characters of whole paragraphs, drawn evenly from the kind."""
    if sum(len(p) for p in paragraphs) <= cap:
        return paragraphs
    order = list(range(len(paragraphs)))
    random.Random(seed).shuffle(order)
    out, size = [], 0
    for i in order:
        if size >= cap:
            break
        out.append(i)
        size += len(paragraphs[i])
    return [paragraphs[i] for i in sorted(out)]


def sample(paragraphs, seed):
    """About SAMPLE_BYTES of whole paragraphs in Windows-1252, one a line, CR LF."""
    order = list(range(len(paragraphs)))
    random.Random(seed).shuffle(order)
    lines, size = [], 0
    for i in order:
        p = paragraphs[i]
        try:
            p.encode("cp1252")
        except UnicodeEncodeError:
            continue
        if size + len(p) > SAMPLE_BYTES:
            continue
        lines.append(p)
        size += len(p) + 2
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def main():
    args = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    args.add_argument("--work", default="/work/corpora")
    args.add_argument("--held-out", default="help,messages,stories,missions")
    args.add_argument("--samples-only", action="store_true", help="write the samples and key words, no model")
    args.add_argument("--words-only", action="store_true", help="write only the words tried as keys")
    args.add_argument("--letter-words-only", action="store_true", help="write only the textbook form's words")
    args = args.parse_args()
    held_out = [k for k in args.held_out.split(",") if k]
    for k in held_out:
        if k not in KINDS:
            sys.exit("unknown kind " + k)
    root = os.getcwd()
    if not os.path.isdir(os.path.join(root, "analysis/models")):
        sys.exit("run from the repository's root")
    versions = fetch(args.work)
    for p in PACKAGES:
        print("package", p, versions[p])
    os.makedirs(os.path.join(args.work, "text"), exist_ok=True)
    for lang in ("de", "en"):
        training = []
        everyday = []  # the training kinds' paragraphs once each, however they weigh
        technical = []
        everything = []
        everyday_held = []
        for kind in KINDS:
            paragraphs = kind_paragraphs(args.work, kind, lang)
            size = sum(len(p) for p in paragraphs)
            with open(os.path.join(args.work, "text", f"{lang}_{kind}.txt"), "w", encoding="utf-8") as f:
                f.write("\n".join(paragraphs) + "\n")
            if kind not in NO_KEYWORDS:
                everything += paragraphs
            if kind in EVERYDAY_KEYWORDS:
                everyday_held += paragraphs
            role = "held out" if kind in held_out else "training"
            print(f"{lang} {kind}: {len(paragraphs)} paragraphs, {size} characters, {role}")
            if kind in held_out:
                # A held-out kind trains nothing; one the benchmark measures
                # leaves a sample, one that only fits the confidence none.
                if kind not in CALIBRATION_ONLY and not args.words_only and not args.letter_words_only:
                    with open(os.path.join(root, f"bench/data/{lang}_{kind}.txt"), "wb") as f:
                        f.write(sample(paragraphs, 1))
                continue
            kept = capped(paragraphs, KIND_CAP, 1)
            training += kept * KIND_WEIGHT.get(kind, 1)
            (everyday if kind in EVERYDAY_KINDS else technical).extend(kept)
        if args.letter_words_only:
            write_letter_words(root, lang, training)
            continue
        if not args.words_only:
            words = keywords(args.work, lang, everything)
            with open(os.path.join(root, f"bench/data/{lang}_keywords.txt"), "wb") as f:
                f.write(("\r\n".join(words) + "\r\n").encode("cp1252"))
            print(f"{lang} key words: {len(words)}")
        if args.samples_only:
            continue
        prior = prior_words(args.work, lang, everyday, technical)
        # One word a line, most common first; an empty line ends each group
        # of equally common words.
        with open(os.path.join(root, f"analysis/models/{lang}_words.txt"), "wb") as f:
            f.write("".join("\n".join(g) + "\n\n" for g in prior).encode("cp1252"))
        print(f"{lang} words tried as keys: {sum(len(g) for g in prior)} in {len(prior)} groups")
        # Key words for the benchmark's everyday cells, as learners may
        # take them from everyday text: from the held-out everyday kinds,
        # which neither order the words nor train a model.
        words = keywords(args.work, lang, everyday_held, list_words(args.work, lang))
        with open(os.path.join(root, f"bench/data/{lang}_everyday_keywords.txt"), "wb") as f:
            f.write(("\r\n".join(words) + "\r\n").encode("cp1252"))
        print(f"{lang} everyday key words: {len(words)}")
        if args.words_only:
            continue
        for kind, fn, size, order in (("standard", standard_symbols, 27, 4), ("letters", letters_symbols, 27, 4),
                                      ("extended", extended_symbols, 105, 3)):
            data, n = build(training, fn, size, order, 16)
            path = os.path.join(root, f"analysis/models/{lang}_{kind}.bin")
            with open(path, "wb") as f:
                f.write(data)
            print(" ", path, len(data), "bytes from", n, "symbols")
        data, n = build_capitals(training, 4, 16)
        path = os.path.join(root, f"analysis/models/{lang}_capitals.bin")
        with open(path, "wb") as f:
            f.write(data)
        print(" ", path, len(data), "bytes from", n, "capitals")
        data, n, kept = capital_words_file(training, CAPITAL_WORD_USES)
        path = os.path.join(root, f"analysis/models/{lang}_capital_words.txt")
        with open(path, "wb") as f:
            f.write(data)
        print(" ", path, len(data), "bytes,", kept, "capitalised words of", n, "capitals")
        write_letter_words(root, lang, training)


def write_letter_words(root, lang, training):
    data, n, kept = letter_words_file(training, LETTER_WORD_USES, LETTER_WORD_LONGEST)
    path = os.path.join(root, f"analysis/models/{lang}_letter_words.txt")
    with open(path, "wb") as f:
        f.write(data)
    print(" ", path, len(data), "bytes,", kept, "words of", n)


if __name__ == "__main__":
    main()
