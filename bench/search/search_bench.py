#!/usr/bin/env python3
"""Full-text search of quillora-cli against ripgrep on the same archive.

usage: search_bench.py BASE_DIR [--build DIR] [--runs N] [--threads N]
                       [--common W] [--rare W ...] [--no-cancel]

BASE_DIR is an archive folder with menu.list (or tree.info), best 50,000
real pages or more. The tree is imported once when tree.info is missing.
Each query runs N times for both programs as whole processes, in turns;
the medians give the ratio, our time over ripgrep's, beside its aim. The
hit lists (file names) are compared, with ripgrep given the stems our
search actually looks for.
"""
import argparse, os, statistics, subprocess, sys, time

HERE = os.path.dirname(os.path.abspath(__file__))
AIM_COMMON, AIM_RARE = 1.0, 0.6  # our time over ripgrep's


def timed(cmd, cwd, stdin=None):
    start = time.perf_counter()
    done = subprocess.run(cmd, cwd=cwd, input=stdin, capture_output=True)
    elapsed = time.perf_counter() - start
    if done.returncode not in (0, 1):
        sys.exit("failed: %s\n%s" % (" ".join(cmd), done.stderr.decode(errors="replace")))
    return elapsed, done.stdout.decode("utf-8")


def ours_files(out):
    return sorted(line.split("\t", 1)[1] for line in out.splitlines() if "\t" in line)


def rg_files(out):
    return sorted(line[2:] if line.startswith("./") else line for line in out.splitlines())


def rg(pattern, jobs, files=None):
    cmd = ["rg", "-i", "-l", "-F", "--encoding", "windows-1251", "-g", "*.html"]
    if jobs:
        cmd += ["-j", str(jobs)]
    return cmd + ["-e", pattern] + (files if files is not None else ["."])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("base")
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--threads", type=int, default=0, help="0: all cores, both programs")
    parser.add_argument("--common", default="если", help="a word most pages hold")
    parser.add_argument("--rare", action="append", help="words few pages hold (default: "
                        "дискет, шифрован)")
    parser.add_argument("--words", default="пакеты установки", help="two words, all of them")
    parser.add_argument("--phrase", default="менеджер пакетов")
    parser.add_argument("--no-cancel", action="store_true", help="skip the Esc timings")
    args = parser.parse_args()
    args.rare = args.rare or ["дискет", "шифрован"]
    base = os.path.abspath(args.base)
    build = os.path.abspath(args.build)
    cli = os.path.join(build, "src", "cli", "quillora-cli")
    cancel = os.path.join(build, "bench", "search", "search_cancel_bench")
    if not os.path.exists(os.path.join(base, "tree.info")):
        subprocess.run([cli, "--base", base, "tree", "import-list"], check=True)

    def reduce(text):
        return subprocess.run([cli, "reduce", text], capture_output=True, check=True,
                              text=True).stdout.strip()

    ours_base = [cli, "--base", base, "search", "--full-text", "--threads", str(args.threads)]
    stems = [reduce(w) for w in args.words.split()]
    cases = [("common word, as typed: " + args.common, ours_base + ["--no-similar", args.common],
              [args.common], AIM_COMMON),
             ("common word, similar", ours_base + [args.common], [reduce(args.common)],
              AIM_COMMON)]
    for rare in args.rare:
        cases.append(("rare word, as typed: " + rare, ours_base + ["--no-similar", rare], [rare],
                      AIM_RARE))
    cases += [
        ("two words, all, similar", ours_base + ["--mode", "all", args.words], stems, None),
        ("phrase, similar", ours_base + ["--mode", "exact", args.phrase], [reduce(args.phrase)],
         None),
    ]
    cores = len(os.sched_getaffinity(0))
    print("archive: %s html files; cores available: %d; threads: %s; %d runs each, in turns" % (
        sum(1 for _, _, fs in os.walk(base) for f in fs if f.endswith(".html")), cores,
        args.threads or cores, args.runs))
    print("%-32s %9s %9s %7s %6s  %s" % ("query", "ours ms", "rg ms", "ratio", "aim", "hits"))
    for name, ours_cmd, patterns, aim in cases:
        ours_times, rg_times = [], []
        for run in range(args.runs):
            # Turn about, so that neither always finds the other's files cached.
            order = ("ours", "rg") if run % 2 == 0 else ("rg", "ours")
            for side in order:
                if side == "ours":
                    t, out = timed(ours_cmd, base)
                    ours_times.append(t)
                    ours_hits = ours_files(out)
                    continue
                # All words: each later stem only over the files the earlier ones hit.
                total, files = 0.0, None
                for p in patterns:
                    t, out = timed(rg(p, args.threads, files), base)
                    total += t
                    files = rg_files(out)
                    if not files:
                        break
                rg_times.append(total)
                rg_hits = files or []
        o, r = statistics.median(ours_times), statistics.median(rg_times)
        same = "equal" if ours_hits == rg_hits else "DIFFER (%d ours only, %d rg only)" % (
            len(set(ours_hits) - set(rg_hits)), len(set(rg_hits) - set(ours_hits)))
        print("%-32s %9.1f %9.1f %7.2f %6s  %d, %s (best ours %.1f, rg %.1f)" % (
            name, o * 1000, r * 1000, o / r, "%.1f" % aim if aim else "-", len(ours_hits), same,
            min(ours_times) * 1000, min(rg_times) * 1000))
    print("ratio = our median time / ripgrep's (below 1: we are faster)")
    if args.no_cancel:
        return
    for threads in (1, args.threads):
        for after in (5, 20):
            subprocess.run([cancel, base, args.common, str(after), str(threads)], check=True)


if __name__ == "__main__":
    main()
