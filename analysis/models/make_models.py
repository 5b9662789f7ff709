#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the language models of the analysis and the held-out texts of its
benchmark from the German and English HTML of two Debian books.

Needs the Debian packages debian-handbook, debian-reference-de and
debian-reference-en, and python3 (standard library only). Run from the
repository's root:

    python3 analysis/models/make_models.py

Writes analysis/models/{de,en}_{standard,extended}.bin and
bench/data/{de,en}_heldout.txt. The chapters in HELD_OUT never train a
model: the benchmark measures on them only.

Model file: "TXLM", then little-endian u32 version (1), symbols S, order K,
scale Q; S float32 letter frequencies (the share of each alphabet symbol
among the alphabet symbols of the text, for the index of coincidence and
chi-squared); then S^K bytes, entry (s1..sK) at index
((s1*S + s2)*S + ...)*S + sK, holding round(-Q * ln P(sK | s1..sK-1)),
at most 255. P interpolates the orders K..1 with add-one smoothing below.

Symbols: standard, 27: A..Z (small letters folded to capitals) and one
word-boundary symbol for any run of other characters. Extended, 105: the
104 characters of the extended set in its order, and one symbol for any
run of other characters (line breaks among them).
"""

import glob
import html.parser
import math
import os
import random
import struct
import sys

HANDBOOK = "/usr/share/doc/debian-handbook/html/{}/"
REFERENCE = "/usr/share/debian-reference/"
LANGUAGES = {"de": ("de-DE", "de"), "en": ("en-US", "en")}
# Whole chapters kept out of training, in both languages.
HELD_OUT = ("ch04", "ch09")

CAPITALS = "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ"
SMALL = "abcdefghijklmnopqrstuvwxyzäöüß"
EXTENDED = CAPITALS + SMALL + "0123456789" + " " + "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~§€"
assert len(EXTENDED) == 104

SKIP_TAGS = {"pre", "code", "tt", "kbd", "samp", "script", "style", "screen"}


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
        if tag in SKIP_TAGS or (tag == "span" and any(
                w in cls for w in ("command", "filename", "literal", "userinput", "replaceable",
                                   "computeroutput", "option", "systemitem", "package"))):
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
            text = " ".join("".join(self.current).split())
            if len(text) >= 40:
                self.paragraphs.append(text)
            self.current = None

    def handle_data(self, data):
        if self.current is not None and self.skip == 0:
            self.current.append(data)


def prose(path):
    parser = Paragraphs()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    out = []
    for p in parser.paragraphs:
        letters = sum(c.isalpha() for c in p)
        # Mostly words: lists of options and paths teach the model nothing.
        if letters >= 0.6 * len(p):
            out.append(p)
    return out


def sources(lang):
    hb, ref = LANGUAGES[lang]
    files = sorted(glob.glob(HANDBOOK.format(hb) + "*.html"))
    files += sorted(glob.glob(REFERENCE + "*.{}.html".format(ref)))
    train, held = [], []
    for f in files:
        name = os.path.basename(f)
        (held if name.startswith(HELD_OUT) else train).append(f)
    return train, held


def standard_symbols(text):
    out = []
    for c in text:
        u = c.upper()
        if "A" <= u <= "Z" and len(u) == 1:
            out.append(ord(u) - 65)
        elif not out or out[-1] != 26:
            out.append(26)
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
    # context the more often it was seen.
    def prob_table(k):
        if k == 1:
            return [(counts[1].get((s,), 0) + 1) / (total + size) for s in range(size)]
        lower = prob_table(k - 1)
        table = [0.0] * (size ** k)
        ctx_counts = counts[k - 1]
        for idx in range(size ** k):
            ctx_idx, s = divmod(idx, size)
            table[idx] = lower[idx % (size ** (k - 1))]
        for t, n in counts[k].items():
            pass
        # Context totals and distinct followers (Witten-Bell weights).
        followers = {}
        for t in counts[k]:
            followers[t[:-1]] = followers.get(t[:-1], 0) + 1
        for ctx, n_ctx in ctx_counts.items():
            # The context's count as a prefix of a k-gram (close to n_ctx).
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


def held_out_text(paragraphs):
    # Whole paragraphs in the book's order, one a line, in Windows-1252.
    lines = []
    for p in paragraphs:
        try:
            p.encode("cp1252")
        except UnicodeEncodeError:
            continue
        lines.append(p)
    return "\r\n".join(lines) + "\r\n"


def main():
    root = os.getcwd()
    for lang in LANGUAGES:
        train, held = sources(lang)
        if not train:
            sys.exit("missing HTML: install debian-handbook debian-reference-{}".format(lang))
        train_par = [p for f in train for p in prose(f)]
        held_par = [p for f in held for p in prose(f)]
        print(lang, "training paragraphs", len(train_par), "held out", len(held_par))
        for kind, fn, size, order in (("standard", standard_symbols, 27, 4),
                                      ("extended", extended_symbols, 105, 3)):
            data, n = build(train_par, fn, size, order, 16)
            path = os.path.join(root, "analysis/models/{}_{}.bin".format(lang, kind))
            with open(path, "wb") as f:
                f.write(data)
            print(" ", path, len(data), "bytes from", n, "symbols")
        text = held_out_text(held_par)
        with open(os.path.join(root, "bench/data/{}_heldout.txt".format(lang)), "wb") as f:
            f.write(text.encode("cp1252"))


if __name__ == "__main__":
    main()
