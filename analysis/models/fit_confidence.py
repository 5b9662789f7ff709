#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fits how sure the analysis may be of a key, from solves on text of the
held-out kinds HELD_OUT that the benchmark's samples leave out (so the
benchmark then measures the confidence on other texts than those it was
fitted on, and on the stories, a kind that fits nothing).

Python 3, standard library only. Run from the repository's root after
make_models.py and a build of the bench preset:

    python3 analysis/models/fit_confidence.py [--work /work/corpora] [--solves 5000] [--cell-solves 0] [--seed 21] [--jobs 2]
    python3 analysis/models/fit_confidence.py --letters-rows ROWS [--made-slope A --made-shift B]   # the textbook form's scaling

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
# In DIR/calib/LANG.txt, all kinds in one (the textbook form's rescaling
# solves it), the missions' text counts three times, to the same end.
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
KINDS = ("capitals", "mixed", "extended")
CAPITALS_CONTEXT = 1.6
BANDS = [(0, .5), (.5, .8), (.8, .9), (.9, .95), (.95, .99), (.99, 1.01)]


def calibration_texts(work):
    """DIR/calib/LANG_KIND.txt for each kind of HELD_OUT, less the benchmark's samples; {kind: {lang: path}}."""
    os.makedirs(os.path.join(work, "calib"), exist_ok=True)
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
            path = os.path.join(work, "calib", f"{lang}_{kind}.txt")
            paths.setdefault(kind, {})[lang] = path
            with open(path, "wb") as f:
                f.write(("\r\n".join(kept) + "\r\n").encode("cp1252"))
            together += kept * KIND_WEIGHT.get(kind, 1)
        with open(os.path.join(work, "calib", f"{lang}.txt"), "wb") as f:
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
    if row["mode"] == "extended":
        return "extended"
    return "capitals" if float(row["symbols"]) < CAPITALS_CONTEXT * float(row["letters"]) else "mixed"


# Features a kind of text's model leaves out (their weights come out 0):
# in mixed case most scored symbols pass through unenciphered, so that the
# score excess tells more about the kind of text (its names, its register)
# than about the key, and a fit on some kinds would misjudge another
# (fitted on help and messages alone, keys of the missions' mixed-case
# texts were right more often than reported).
LEFT_OUT = {"mixed": (1, 4, 10)}


def fit_models(rows, typical):
    """One weight vector per kind of text; a row of the cells' solves counts CELL_WEIGHT times."""
    rows = rows + [r for r in rows if r.get("design") == "cells"] * (CELL_WEIGHT - 1)
    models = {}
    for kind in KINDS:
        sel = [r for r in rows if kind_of_text(r) == kind]
        xs = [features(r, typical) for r in sel]
        for x in xs:
            for i in LEFT_OUT.get(kind, ()):
                x[i] = 0.0
        models[kind] = fit_logistic(xs, [int(r["right"]) for r in sel])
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


def fit_logistic(xs, ys, ridge=0.1, rounds=50):
    """Newton's method with a small ridge; returns the weights."""
    n = len(xs[0])
    w = [0.0] * n
    for _ in range(rounds):
        grad = [0.0] * n
        hess = [[0.0] * n for _ in range(n)]
        for x, y in zip(xs, ys):
            p = sigmoid(sum(a * b for a, b in zip(w, x)))
            for i in range(n):
                grad[i] += (p - y) * x[i]
                for j in range(n):
                    hess[i][j] += p * (1 - p) * x[i] * x[j]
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


def fit_letters(rows_path, made_slope, made_shift):
    """Platt scaling of the textbook form: rows of analysis_calibration_data --textbook, whose reported confidence
    came from the capitals' model rescaled by kLettersSlope = made_slope and kLettersShift = made_shift (undone
    here, so that the rows may come from a build with any scaling); prints the slope and shift of the logit (a
    small ridge keeps them near 1 and 0 when the rows say little)."""
    with open(rows_path) as f:
        rows = [r for r in csv.DictReader(f) if r["case"] == "letters" and r["source"] == "text"]

    def logit(p):
        p = min(max(p, 1e-6), 1 - 1e-6)
        return math.log(p / (1 - p))

    data = [((logit(float(r["confidence"])) - made_shift) / made_slope, int(r["right"])) for r in rows]
    a, b = 1.0, 0.0
    for _ in range(100):
        ga = gb = haa = hab = hbb = 0.0
        for z, y in data:
            p = sigmoid(a * z + b)
            ga += (p - y) * z
            gb += p - y
            w = p * (1 - p)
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
    print(f"{len(data)} rows; C++: kLettersSlope = {a:.4f}; kLettersShift = {b:.4f};")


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
    args.add_argument("--letters-rows", help="fit the textbook form's scaling from these rows and stop")
    args.add_argument("--made-slope", type=float, default=1.0, help="kLettersSlope of the build that made the rows")
    args.add_argument("--made-shift", type=float, default=0.0, help="kLettersShift of the build that made the rows")
    args = args.parse_args()
    if args.letters_rows:
        fit_letters(args.letters_rows, args.made_slope, args.made_shift)
        return
    paths = None
    rows_path = args.rows
    if not rows_path:
        paths = calibration_texts(args.work)
        rows_path = os.path.join(args.work, "calib", "rows.csv")
        make_rows(paths, rows_path, args.solves, args.seed, args.jobs, [])
    cell_rows_path = args.cell_rows
    if not cell_rows_path and args.cell_solves:
        paths = paths or calibration_texts(args.work)
        cell_rows_path = os.path.join(args.work, "calib", "cell_rows.csv")
        make_rows(paths, cell_rows_path, args.cell_solves, args.seed + CELL_SEEDS, args.jobs, ["--cells"])
    with open(rows_path) as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        r["design"] = "mix"
    if cell_rows_path:
        with open(cell_rows_path) as f:
            cell_rows = list(csv.DictReader(f))
        for r in cell_rows:
            r["design"] = "cells"
        # The fit before the cells' solves judges them: how far off it was
        # in the benchmark's situations, on texts of the fitted kinds.
        typical_before = typical_scores(rows)
        before = fit_models(rows, typical_before)
        print("The cells' solves judged by a fit on the other solves alone:")
        print_bands([(assess(before, r, typical_before)[0], int(r["right"])) for r in cell_rows])
        rows += cell_rows
    if not rows:
        sys.exit("no rows")

    # Typical score of a right key, per model, from the solves of the
    # users' mix (not the cells'), so that the excess is measured from
    # where it was.
    typical = typical_scores([r for r in rows if r["design"] == "mix"])
    print("typical", typical)

    xs = [features(r, typical) for r in rows]
    ys = [int(r["right"]) for r in rows]
    models = fit_models(rows, typical)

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
        wh = fit_models(fit_rows, typical)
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
    if cell_rows_path:
        print("the cells' solves")
        print_bands([(p, y) for p, y, _, d in judged if d == "cells"])
    sure = [y for p, y, _, _ in judged if p >= 0.95]
    print(f"reported with at least 95 %: {len(sure)}, wrong {len(sure) - sum(sure)}")

    # Each kind judged by a fit on the other kinds alone (the typical scores
    # too): does the confidence hold on a kind of text it never saw?
    kinds = sorted({r.get("kind") for r in rows if r.get("kind")})
    for left_out in kinds if len(kinds) > 1 else []:
        fit_rows = [r for r in rows if r["kind"] != left_out]
        seen_typical = typical_scores([r for r in fit_rows if r["design"] == "mix"])
        wh = fit_models(fit_rows, seen_typical)
        left = [(assess(wh, r, seen_typical)[0], int(r["right"]), r["design"]) for r in rows
                if r["kind"] == left_out and r["source"] == "text"]
        print(f"{left_out}, judged by a fit on the other kinds:")
        print_bands([(p, y) for p, y, _ in left])
        if cell_rows_path:
            print(f"{left_out}, the cells' solves alone:")
            print_bands([(p, y) for p, y, d in left if d == "cells"])
        sure = [y for p, y, _ in left if p >= 0.95]
        print(f"reported with at least 95 %: {len(sure)}, wrong {len(sure) - sum(sure)}")

    print("C++: typical scores", {g: round(v, 4) for g, v in typical.items()})
    for kind in KINDS:
        print(f"C++: weights {kind} {{" + ", ".join(f"{v:.4f}" for v in models[kind]) + "}")


if __name__ == "__main__":
    main()
