#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fits how sure the analysis may be of a key, from solves on text of the
held-out kinds HELD_OUT that the benchmark's samples leave out (so the
benchmark then measures the confidence on other texts than those it was
fitted on, and on the stories, a kind that fits nothing).

Python 3, standard library only. Run from the repository's root after
make_models.py and a build of the bench preset:

    python3 analysis/models/fit_confidence.py [--work /work/corpora] [--solves 5000] [--cell-solves 0] [--sweep-solves 0]
        [--textbook-solves 0] [--temper pooled|cautious] [--tempered capitals] [--seed 21] [--jobs 2] [--rows-dir DIR]

The confidence of analysis/confidence.cpp comes from

    python3 analysis/models/fit_confidence.py --solves 18000 --cell-solves 9000 --sweep-solves 9000 \
        --textbook-solves 1200 --temper cautious --tempered capitals,letters --seed 61 --jobs 6

Writes DIR/calib/{de,en}_KIND.txt (each kind of HELD_OUT less the
benchmark's samples; DIR/calib/{de,en}.txt all of them, for
analysis_calibration_data --textbook), runs build-bench/bench/analysis_calibration_data on
them (DIR/calib/rows.csv, each row with its kind; --jobs N splits the
solves among N runs, N / 3 for each kind, with the seeds seed, seed + 1,
…; --rows FILE reads rows made before) and prints the constants for
analysis/confidence.cpp:

  - the typical score of a right key for each model and case (nats per
    symbol), from which the excess of a key's score is measured;
  - for each kind of text (capitals, mixed case, extended alphabet) a
    logistic model of P(key right) over the features the analysis sees
    (the mixed-case model leaves the score excess out, LEFT_OUT):
    score excess, lead over the runner-up (nats, capped at 8),
    how firmly the key holds its weakest column (nats, within -2..30),
    ln(letters / unicity distance of the key found), ln(the key's length
    or a word key's worth), the language, the alphabet, ln(scored symbols
    / letters) (small letters and blanks that pass through give context),
    whether the key is a word, how firmly the key holds its weakest column
    (once more below WEAKEST_KNEE), and a few products of them;
  - the verdicts and the reliability band by band, each half of the rows
    judged by a fit on the other half;
  - each kind's reliability judged by a fit on the other kinds alone
    (whole kinds held out: does the confidence carry over to another kind
    of text?).

With --cell-solves N, N more solves are drawn as the benchmark draws the
solves of its cells (analysis_calibration_data --cells, on these texts,
DIR/calib/cell_rows.csv; --cell-rows FILE reads them made before), and
each counts CELL_WEIGHT times: the users' mix below holds few texts of the
cells' hardest situations (long keys near the unicity distance in mixed
case or the extended alphabet). They are judged apart too: by a fit on
the other solves alone, and by the halves and kinds as the others.

With --sweep-solves N, N more solves are drawn as the benchmark's sweep
draws its own (analysis_calibration_data --sweep: capitals, random keys of
12, 20 and 30, the sweep's ratios of letters per key character;
DIR/calib/sweep_rows.csv, or --sweep-rows FILE), each counting
--sweep-weight times (0: only judged). --temper rescales a model's logit
from each kind judged by a fit on the other kinds (see temper_of; the
held-out checks then fit the rescaling on the other kinds too).
--textbook-solves N solves N more texts in the textbook form
(analysis_calibration_data --textbook on DIR/calib/LANG.txt, all the fitted
kinds' texts together; or --textbook-rows FILE), which the textbook form's
model ("letters") is fitted on beside the textbook solves of the other
designs. --rows-dir DIR writes the texts and rows there instead.

Most solves are of texts around the unicity distance of their key, where
a key is hard to judge, and a third of the solves of text are drawn as the
benchmark's sweep draws its own (capitals, random keys of 12, 20 and 30
characters): how often a key of middling confidence is right depends on
the mix of situations, so the fit sees the mix that the reliability is
measured on, on other texts (see bench/analysis_calibration_data.cpp).
"""

import argparse
import csv
import math
import os
import subprocess
import sys

# The kinds whose texts the fit solves: two technical ones, less the
# benchmark's samples, and an everyday one (a game's missions) that no
# benchmark measures on; the benchmark's stories kind stays out of the fit,
# to check that the confidence holds on a kind it never saw.
HELD_OUT = ("help", "messages", "missions")
# The share of the solves each kind's texts get: alike, so that the
# everyday register (the missions, about a third of the size of each of the
# others) weighs as much as each technical kind.
KIND_SHARE = {"help": 1, "messages": 1, "missions": 1}
# In DIR/calib/LANG.txt, all kinds in one (the textbook form's own solves
# draw from it), the missions' text counts three times, to the same end.
KIND_WEIGHT = {"missions": 3}
LEAD_CAP = 30.0
# How firmly the key holds its weakest column (nats), within these bounds:
# beyond them it tells no more.
WEAKEST_CAP = 30.0
WEAKEST_FLOOR = 2.0
# Below this a column barely holds: each nat less there counts again
# (a wrong key of a long key in a short text mostly has such a column; the
# line through all of them would call the firm ones too unsure).
WEAKEST_KNEE = 2.0
# Below this excess a key's plain text reads like no language, however
# long the key: the judgement says "no key" whatever the logistic model.
NO_LANGUAGE = -1.2
# And below this one when the model also gives less than an even chance.
POOR_LANGUAGE = -0.8
# Both only for texts of at least this many scored symbols: in shorter
# ones a right key's plain text can score that low by chance.
NO_LANGUAGE_SYMBOLS = 60
NO_LANGUAGE_PROBABILITY = 0.01
# The kinds of text with a model of their own: the same evidence means
# more in some than in others (a lead in a text of capitals is worth more
# than in one whose small letters pass through).
KINDS = ("capitals", "mixed", "extended", "letters")
CAPITALS_CONTEXT = 1.6
BANDS = [(0, .5), (.5, .8), (.8, .9), (.9, .95), (.95, .99), (.99, 1.01)]


def calibration_texts(work, out_dir):
    """OUT_DIR/LANG_KIND.txt for each kind of HELD_OUT, less the benchmark's samples, and OUT_DIR/LANG.txt of them
    all; {kind: {lang: path}}."""
    os.makedirs(out_dir, exist_ok=True)
    paths = {}
    for lang in ("de", "en"):
        sample = set()
        for kind in HELD_OUT:
            path = f"bench/data/{lang}_{kind}.txt"
            if os.path.exists(path):  # a kind that only the fit reads has no sample
                with open(path, "rb") as f:
                    sample |= set(f.read().decode("cp1252").split("\r\n"))
        together = []
        for kind in HELD_OUT:
            with open(os.path.join(work, "text", f"{lang}_{kind}.txt"), encoding="utf-8") as f:
                kept = []
                for p in f.read().split("\n"):
                    if not p or p in sample:
                        continue
                    try:
                        p.encode("cp1252")
                    except UnicodeEncodeError:
                        continue
                    kept.append(p)
            path = os.path.join(out_dir, f"{lang}_{kind}.txt")
            paths.setdefault(kind, {})[lang] = path
            with open(path, "wb") as f:
                f.write(("\r\n".join(kept) + "\r\n").encode("cp1252"))
            together += kept * KIND_WEIGHT.get(kind, 1)
        with open(os.path.join(out_dir, f"{lang}.txt"), "wb") as f:
            f.write(("\r\n".join(together) + "\r\n").encode("cp1252"))
    return paths


def group(row):
    """The model that scored the row: the textbook form has a letters' model of its own."""
    return (row["language"], "letters" if row["case"] == "letters" else row["mode"])


def features(row, typical):
    """What the analysis sees of its best key, in the order of kWeights in analysis/confidence.cpp."""
    letters = float(row["letters"])
    length = float(row["length"])
    excess = float(row["score"]) - typical[group(row)]
    lead = min(LEAD_CAP, float(row["lead"]))
    unicity = math.log(letters / (1.5 * length))
    context = math.log(float(row["symbols"]) / letters)
    english = 1.0 if row["language"] == "en" else 0.0
    extended = 1.0 if row["mode"] == "extended" else 0.0
    capped = min(lead, 8.0)
    word = 1.0 if int(row["found_size"]) > int(row["length"]) else 0.0
    key = math.log(length)
    weakest = min(WEAKEST_CAP, max(-WEAKEST_FLOOR, float(row["weakest"])))
    return [1.0, excess, capped, unicity, min(0.0, excess) * unicity, english, extended, context, context * unicity,
            min(unicity, 0.5), excess * capped / 8.0, word, key, key * unicity, weakest, min(weakest, WEAKEST_KNEE)]


def kind_of_text(row):
    """Which of the separately fitted models judges the row: texts of the
    extended alphabet, standard texts of capitals (scored symbols less than
    CAPITALS_CONTEXT per letter: word breaks only) and standard texts in
    mixed case, whose small letters pass through."""
    if row["case"] == "letters":
        return "letters"
    if row["mode"] == "extended":
        return "extended"
    return "capitals" if float(row["symbols"]) < CAPITALS_CONTEXT * float(row["letters"]) else "mixed"


# Features a kind of text's model leaves out (their weights come out 0):
# in mixed case most scored symbols pass through unenciphered, so that the
# score excess tells more about the kind of text (its names, its register)
# than about the key, and a fit on some kinds would misjudge another
# (fitted on help and messages alone, keys of the missions' mixed-case
# texts were right more often than reported).
EXCESS_FEATURES = (1, 4, 10)
LEFT_OUT = {"mixed": EXCESS_FEATURES}


def row_weight(row):
    """How often a row counts in the fit: a solve drawn as the cells or the sweep draw theirs counts CELL_WEIGHT or
    SWEEP_WEIGHT times."""
    return DESIGN_WEIGHT.get(row.get("design"), 1)


def fit_models(rows, typical, temper=None):
    """One weight vector per kind of text; a row counts row_weight(row) times. With temper ({kind: (slope,
    shift)}), each model's logit is then rescaled so (the weights times the slope, the shift added to the first)."""
    models = {}
    for kind in KINDS:
        sel = [r for r in rows if kind_of_text(r) == kind]
        xs = [features(r, typical) for r in sel]
        for x in xs:
            for i in LEFT_OUT.get(kind, ()):
                x[i] = 0.0
        models[kind] = fit_logistic(xs, [int(r["right"]) for r in sel], [row_weight(r) for r in sel])
        if temper and kind in temper:
            a, b = temper[kind]
            models[kind] = [a * w for w in models[kind]]
            models[kind][0] += b
    return models


def assess(models, row, typical):
    """The probability the analysis reports and its verdict, as analysis/confidence.cpp and judgement.cpp draw them."""
    x = features(row, typical)
    p = sigmoid(sum(a * b for a, b in zip(models[kind_of_text(row)], x)))
    if int(row["symbols"]) >= NO_LANGUAGE_SYMBOLS and (x[1] < NO_LANGUAGE or (p < 0.5 and x[1] < POOR_LANGUAGE)):
        return min(p, NO_LANGUAGE_PROBABILITY), "no key"
    return p, "sure" if p >= 0.95 else "unsure"


def print_bands(judged):
    """judged: (probability, right) pairs."""
    print("| band | keys | mean reported | share right |")
    for lo, hi in BANDS:
        sel = [(p, y) for p, y in judged if lo <= p < hi]
        if sel:
            print(f"| {lo:.2f}-{min(hi, 1):.2f} | {len(sel)} | {sum(p for p, _ in sel) / len(sel):.3f} | "
                  f"{sum(y for _, y in sel) / len(sel):.3f} |")


def sigmoid(z):
    if z < -40:
        return 0.0
    if z > 40:
        return 1.0
    return 1 / (1 + math.exp(-z))


def fit_logistic(xs, ys, counts=None, ridge=0.1, rounds=50):
    """Newton's method with a small ridge, row i counted counts[i] times (1 without counts); returns the weights."""
    n = len(xs[0])
    w = [0.0] * n
    counts = counts or [1] * len(xs)
    for _ in range(rounds):
        grad = [0.0] * n
        hess = [[0.0] * n for _ in range(n)]
        for x, y, c in zip(xs, ys, counts):
            p = sigmoid(sum(a * b for a, b in zip(w, x)))
            g = c * (p - y)
            h = c * p * (1 - p)
            for i in range(n):
                grad[i] += g * x[i]
                hi = h * x[i]
                row = hess[i]
                for j in range(i, n):
                    row[j] += hi * x[j]
        for i in range(n):
            for j in range(i):
                hess[i][j] = hess[j][i]
        for i in range(n):
            grad[i] += ridge * w[i]
            hess[i][i] += ridge
        step = solve(hess, grad)
        w = [a - b for a, b in zip(w, step)]
        if max(abs(s) for s in step) < 1e-9:
            break
    return w


def solve(a, b):
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                for k in range(c, n + 1):
                    m[r][k] -= f * m[c][k]
    return [m[i][n] / m[i][i] for i in range(n)]


# The cells' solves (analysis_calibration_data --cells) take seeds from
# seed + CELL_SEEDS on, apart from those of the other solves, and each
# counts CELL_WEIGHT times in the fit: the users' mix draws few texts of
# long keys near the unicity distance in mixed case or the extended
# alphabet, where a middling confidence was reported too high (fitted on
# the mix alone, the cells' solves reported 80-90 %, 86 % on average,
# were right 77 % of the time; with them counted three times, each half
# judged by the other half's fit, 86 %).
CELL_SEEDS = 100
CELL_WEIGHT = 3
# The sweep's solves (analysis_calibration_data --sweep, --sweep-solves)
# take seeds from seed + SWEEP_SEEDS on and each counts SWEEP_WEIGHT times.
SWEEP_SEEDS = 200
SWEEP_WEIGHT = 1
DESIGN_WEIGHT = {"cells": CELL_WEIGHT, "sweep": SWEEP_WEIGHT}


def make_rows(paths, rows_path, solves, seed, jobs, extra):
    """Solves each kind's texts apart, the solves shared among the kinds by
    their weight, so that each row knows its kind and the fit can be
    checked on a kind it did not see; writes rows_path."""
    weight = sum(KIND_SHARE[k] for k in HELD_OUT)
    runs = []
    job = 0
    for kind in HELD_OUT:
        kind_solves = round(solves * KIND_SHARE[kind] / weight)
        kind_jobs = max(1, jobs // len(HELD_OUT))
        for part_of in range(kind_jobs):
            part_solves = kind_solves // kind_jobs + (1 if part_of < kind_solves % kind_jobs else 0)
            part = open(f"{rows_path}.{job}", "w")
            runs.append((kind, part, subprocess.Popen(
                ["build-bench/bench/analysis_calibration_data", "--text", "de:" + paths[kind]["de"], "--text",
                 "en:" + paths[kind]["en"], "--words", "de:analysis/models/de_words.txt", "--words",
                 "en:analysis/models/en_words.txt", "--solves", str(part_solves), "--seed", str(seed + job)] + extra,
                stdout=part)))
            job += 1
    with open(rows_path, "w") as out:
        for job, (kind, part, run) in enumerate(runs):
            if run.wait() != 0:
                sys.exit("analysis_calibration_data failed")
            part.close()
            with open(f"{rows_path}.{job}") as f:
                lines = f.read().splitlines()
            if job == 0:
                out.write(lines[0] + ",kind\n")
            out.writelines(line + "," + kind + "\n" for line in lines[1:])
            os.remove(f"{rows_path}.{job}")


def band_gaps(judged, least=30):
    """The band of at least `least` keys whose mean reported lies furthest above its share right, and the one
    furthest below: ((points, band), (points, band)), points positive when reported too high."""
    gaps = []
    for lo, hi in BANDS:
        sel = [(p, y) for p, y in judged if lo <= p < hi]
        if len(sel) >= least:
            gaps.append((100 * (sum(p for p, _ in sel) - sum(y for _, y in sel)) / len(sel), f"{lo:.2f}-{min(hi, 1):.2f}"))
    if not gaps:
        return (0.0, "-"), (0.0, "-")
    return max(gaps), min(gaps)


def platt(data):
    """Slope and shift of a logit (Platt scaling) from (logit, right[, count]) triples; a small damping keeps
    them near 1 and 0 when the data say little."""
    a, b = 1.0, 0.0
    for _ in range(100):
        ga = gb = haa = hab = hbb = 0.0
        for item in data:
            z, y = item[0], item[1]
            c = item[2] if len(item) > 2 else 1
            p = sigmoid(a * z + b)
            ga += c * (p - y) * z
            gb += c * (p - y)
            w = c * p * (1 - p)
            haa += w * z * z
            hab += w * z
            hbb += w
        haa += 1.0
        hbb += 1.0
        det = haa * hbb - hab * hab
        da = (hbb * ga - hab * gb) / det
        db = (haa * gb - hab * ga) / det
        m = max(abs(da), abs(db))
        if m > 1:
            da, db = da / m, db / m
        a, b = a - da, b - db
        if abs(da) + abs(db) < 1e-10:
            break
    return a, b


def temper_of(rows):
    """A slope and shift of the logit of each model of TEMPERED, from each kind of rows judged by a fit on the other
    kinds alone: how far the confidence carries over to a kind it did not see. With TEMPER "pooled" the kinds are
    judged together; with "cautious" each kind apart, and the model takes the rescaling of the kind whose held-out
    keys of middling confidence (reported 65 %) are right least often, so that on a kind it never saw the
    confidence errs on the safe side unless that kind is harder still. {model: (slope, shift)}; empty with fewer
    than two kinds."""
    kinds = sorted({r["kind"] for r in rows if r["kind"]})
    if len(kinds) < 2:
        return {}
    logits = {(m, k): [] for m in TEMPERED for k in kinds}
    for left_out in kinds:
        fit_rows = [r for r in rows if r["kind"] != left_out]
        seen_typical = typical_scores([r for r in fit_rows if r["design"] == "mix"])
        wh = fit_models(fit_rows, seen_typical)
        for r in rows:
            model = kind_of_text(r)
            if r["kind"] == left_out and model in TEMPERED:
                z = sum(a * b for a, b in zip(wh[model], features(r, seen_typical)))
                logits[(model, left_out)].append((max(-40.0, min(40.0, z)), int(r["right"]), row_weight(r)))
    temper = {}
    for model in TEMPERED:
        if TEMPER == "pooled":
            temper[model] = platt([x for k in kinds for x in logits[(model, k)]])
        else:
            middle = math.log(0.65 / 0.35)
            temper[model] = min((platt(logits[(model, k)]) for k in kinds if logits[(model, k)]),
                                key=lambda ab: ab[0] * middle + ab[1])
    return temper


# How the held-out kinds rescale a model's logit (--temper), and which
# models they rescale (--tempered).
TEMPER = None
TEMPERED = KINDS


# The textbook form's solves (analysis_calibration_data --textbook on all
# the fitted kinds' texts together, --textbook-solves) take seeds from
# seed + TEXTBOOK_SEEDS on.
TEXTBOOK_SEEDS = 10


def make_textbook_rows(text_dir, rows_path, solves, seed, jobs):
    """Solves of capitals in the textbook form on TEXT_DIR/LANG.txt, shared among `jobs` runs; writes rows_path."""
    runs = []
    for job in range(jobs):
        part = open(f"{rows_path}.{job}", "w")
        runs.append((part, subprocess.Popen(
            ["build-bench/bench/analysis_calibration_data", "--textbook", "--text",
             "de:" + os.path.join(text_dir, "de.txt"), "--text", "en:" + os.path.join(text_dir, "en.txt"), "--words",
             "de:analysis/models/de_words.txt", "--words", "en:analysis/models/en_words.txt", "--solves",
             str(solves // jobs + (1 if job < solves % jobs else 0)), "--seed", str(seed + job)], stdout=part)))
    with open(rows_path, "w") as out:
        for job, (part, run) in enumerate(runs):
            if run.wait() != 0:
                sys.exit("analysis_calibration_data failed")
            part.close()
            with open(f"{rows_path}.{job}") as f:
                lines = f.read().splitlines()
            out.writelines(line + "\n" for line in (lines if job == 0 else lines[1:]))
            os.remove(f"{rows_path}.{job}")


def read_rows(path, design):
    """The rows of a CSV file of analysis_calibration_data, each marked with the design its solves were drawn by."""
    with open(path) as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        r["design"] = design
    return rows


def typical_scores(rows):
    """The typical score of a right key, per model: the median, so that the few very short texts do not pull it."""
    typical = {}
    for g in sorted({group(r) for r in rows}):
        scores = sorted(float(r["score"]) for r in rows if group(r) == g and r["right"] == "1")
        typical[g] = scores[len(scores) // 2] if scores else -2.0
    return typical


def main():
    args = argparse.ArgumentParser()
    args.add_argument("--work", default="/work/corpora")
    args.add_argument("--solves", type=int, default=5000)
    args.add_argument("--seed", type=int, default=21)
    args.add_argument("--jobs", type=int, default=1)
    args.add_argument("--rows")
    args.add_argument("--cell-solves", type=int, default=0,
                      help="solves drawn as the benchmark's cells (analysis_calibration_data --cells) beside the others")
    args.add_argument("--cell-rows", help="the cells' solves made before")
    args.add_argument("--sweep-solves", type=int, default=0,
                      help="solves drawn as the benchmark's sweep (analysis_calibration_data --sweep) beside the others")
    args.add_argument("--sweep-rows", help="the sweep's solves made before")
    args.add_argument("--rows-dir", help="where new rows are written (DIR/calib unless given)")
    args.add_argument("--sweep-weight", type=float, default=SWEEP_WEIGHT,
                      help="how often a solve of the sweep counts in the fit (0: only judged)")
    args.add_argument("--no-excess", help="more models (capitals, extended) that leave the score excess out")
    args.add_argument("--temper", choices=("pooled", "cautious"),
                      help="rescale each model's logit so that a kind judged by the other kinds' fit is calibrated")
    args.add_argument("--tempered", default=",".join(KINDS), help="the models --temper rescales")
    args.add_argument("--textbook-solves", type=int, default=0,
                      help="more solves in the textbook form (analysis_calibration_data --textbook) for its model")
    args.add_argument("--textbook-rows", help="the textbook form's solves made before")
    args = args.parse_args()
    paths = None
    rows_dir = args.rows_dir or os.path.join(args.work, "calib")
    os.makedirs(rows_dir, exist_ok=True)
    rows_path = args.rows
    if not rows_path:
        paths = calibration_texts(args.work, rows_dir)
        rows_path = os.path.join(rows_dir, "rows.csv")
        make_rows(paths, rows_path, args.solves, args.seed, args.jobs, [])
    cell_rows_path = args.cell_rows
    if not cell_rows_path and args.cell_solves:
        paths = paths or calibration_texts(args.work, rows_dir)
        cell_rows_path = os.path.join(rows_dir, "cell_rows.csv")
        make_rows(paths, cell_rows_path, args.cell_solves, args.seed + CELL_SEEDS, args.jobs, ["--cells"])
    sweep_rows_path = args.sweep_rows
    if not sweep_rows_path and args.sweep_solves:
        paths = paths or calibration_texts(args.work, rows_dir)
        sweep_rows_path = os.path.join(rows_dir, "sweep_rows.csv")
        make_rows(paths, sweep_rows_path, args.sweep_solves, args.seed + SWEEP_SEEDS, args.jobs, ["--sweep"])
    rows = read_rows(rows_path, "mix")
    # The fit before the cells' and the sweep's solves judges them: how far
    # off it was in the benchmark's situations, on texts of the fitted kinds.
    for path, design, title in ((cell_rows_path, "cells", "The cells' solves"),
                                (sweep_rows_path, "sweep", "The sweep's solves")):
        if path:
            more = read_rows(path, design)
            typical_before = typical_scores(rows)
            before = fit_models(rows, typical_before)
            print(f"{title} judged by a fit on the other solves alone:")
            print_bands([(assess(before, r, typical_before)[0], int(r["right"])) for r in more])
            rows += more
    if args.textbook_rows or args.textbook_solves:
        textbook_path = args.textbook_rows
        if not textbook_path:
            paths = paths or calibration_texts(args.work, rows_dir)
            textbook_path = os.path.join(rows_dir, "textbook_rows.csv")
            make_textbook_rows(rows_dir, textbook_path, args.textbook_solves, args.seed + TEXTBOOK_SEEDS, args.jobs)
        with open(textbook_path) as f:
            textbook_rows = [r for r in csv.DictReader(f) if r["case"] == "letters" and r["source"] == "text"]
        for r in textbook_rows:
            # Drawn from all the fitted kinds' texts together: in every
            # fit, never a kind held out.
            r["design"] = "textbook"
            r["kind"] = ""
        rows += textbook_rows
    if not rows:
        sys.exit("no rows")
    DESIGN_WEIGHT["sweep"] = args.sweep_weight
    global TEMPER, TEMPERED
    TEMPER = args.temper
    TEMPERED = tuple(args.tempered.split(","))
    for kind in args.no_excess.split(",") if args.no_excess else []:
        LEFT_OUT[kind] = EXCESS_FEATURES
    fitted = [r for r in rows if row_weight(r) > 0]
    # Rows that count nothing in the fit (--sweep-weight 0) are only judged.

    # Typical score of a right key, per model, from the solves of the
    # users' mix (not the cells'), so that the excess is measured from
    # where it was.
    typical = typical_scores([r for r in rows if r["design"] == "mix"])
    print("typical", typical)

    temper = temper_of(fitted) if args.temper else None
    if temper:
        print("temper (slope, shift) of each model, from each kind judged by a fit on the others:",
              {k: (round(a, 4), round(b, 4)) for k, (a, b) in temper.items()})
    models = fit_models(fitted, typical, temper)

    xs = [features(r, typical) for r in rows]
    ys = [int(r["right"]) for r in rows]

    # Reads like no language: the excess below which no right key fell.
    right_excess = sorted(x[1] for x, y in zip(xs, ys) if y)
    wrong_nonsense = sorted(features(r, typical)[1] for r in rows if r["source"] != "text")
    print("right keys' excess: 0.1 % quantile", round(right_excess[len(right_excess) // 1000], 3), "min",
          round(right_excess[0], 3))
    print("no-language texts' excess: max", round(wrong_nonsense[-1], 3) if wrong_nonsense else None)

    # The verdicts and bands as the analysis draws them, each half judged
    # by a fit on the other half, so that no row judges its own fit.
    judged = []
    for name, fit_rows, count_rows in (("even->odd", rows[0::2], rows[1::2]), ("odd->even", rows[1::2], rows[0::2])):
        fit_rows = [r for r in fit_rows if row_weight(r) > 0]
        wh = fit_models(fit_rows, typical, temper_of(fit_rows) if args.temper else None)
        verdicts = {}
        for r in count_rows:
            p, v = assess(wh, r, typical)
            if r["source"] == "text":
                judged.append((p, int(r["right"]), kind_of_text(r), r["design"]))
            k = (r["source"] if r["source"] != "text" else "text", v, "right" if r["right"] == "1" else "wrong")
            verdicts[k] = verdicts.get(k, 0) + 1
        print(name, sorted(verdicts.items()))
    print("Reliability on the texts (no nonsense), each half judged by the other half's fit:")
    print_bands([(p, y) for p, y, _, _ in judged])
    for kind in KINDS:
        print(kind)
        print_bands([(p, y) for p, y, k, _ in judged if k == kind])
    for design in ("cells", "sweep", "textbook"):
        if any(d == design for _, _, _, d in judged):
            print({"cells": "the cells' solves", "sweep": "the sweep's solves", "textbook": "the textbook form's solves"}[design])
            print_bands([(p, y) for p, y, _, d in judged if d == design])
    sure = [y for p, y, _, _ in judged if p >= 0.95]
    print(f"reported with at least 95 %: {len(sure)}, wrong {len(sure) - sum(sure)}")

    # Each kind judged by a fit on the other kinds alone (the typical scores
    # and the temper too): does the confidence hold on a kind of text it
    # never saw?
    kinds = sorted({r.get("kind") for r in rows if r.get("kind")})
    worst = []
    for left_out in kinds if len(kinds) > 1 else []:
        fit_rows = [r for r in fitted if r["kind"] != left_out]
        seen_typical = typical_scores([r for r in fit_rows if r["design"] == "mix"])
        wh = fit_models(fit_rows, seen_typical, temper_of(fit_rows) if args.temper else None)
        left = [(assess(wh, r, seen_typical)[0], int(r["right"]), r["design"], kind_of_text(r)) for r in rows
                if r["kind"] == left_out and r["source"] == "text"]
        for design in ("all", "mix", "cells", "sweep"):
            sel = [(p, y) for p, y, d, _ in left if design in ("all", d)]
            if not sel:
                continue
            print(f"{left_out}, judged by a fit on the other kinds, {design}:")
            print_bands(sel)
            worst.append((left_out, design) + band_gaps(sel))
        sel = [(p, y) for p, y, d, k in left if k == "capitals" and d != "sweep"]
        worst.append((left_out, "capitals") + band_gaps(sel))
        sure = [y for p, y, _, _ in left if p >= 0.95]
        print(f"reported with at least 95 %: {len(sure)}, wrong {len(sure) - sum(sure)}")
    if worst:
        print("Each kind judged by a fit on the others: the band (of at least 30 keys) reported furthest above its "
              "share right, and furthest below (points):")
        for left_out, design, over, under in worst:
            print(f"  {left_out:9} {design:8} above {over[0]:+5.1f} ({over[1]})  below {under[0]:+5.1f} ({under[1]})")

    print("C++: typical scores", {g: round(v, 4) for g, v in typical.items()})
    for kind in KINDS:
        print(f"C++: weights {kind} {{" + ", ".join(f"{v:.4f}" for v in models[kind]) + "}")


if __name__ == "__main__":
    main()
