#!/usr/bin/env python3
"""Full-text search of quillora-cli against ripgrep on the same archive.

usage: search_bench.py BASE_DIR [--build DIR] [--runs N] [--threads N]

BASE_DIR is an archive folder with menu.list (or tree.info). The tree is
imported once when tree.info is missing. Each query runs N times for both
programs, interleaved; the best time counts. The hit lists (file names) are
compared, with ripgrep given the stems our search actually looks for.
"""
import argparse, os, statistics, subprocess, sys, time

HERE = os.path.dirname(os.path.abspath(__file__))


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
    args = parser.parse_args()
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
    word, words, phrase = "пакет", "пакеты установки", "менеджер пакетов"
    stems = [reduce(w) for w in words.split()]
    cases = [
        ("one word, as typed", ours_base + ["--no-similar", word], [word]),
        ("one word, similar words", ours_base + [word], [reduce(word)]),
        ("two words, all, similar", ours_base + ["--mode", "all", words], stems),
        ("phrase, similar", ours_base + ["--mode", "exact", phrase], [reduce(phrase)]),
    ]
    cores = len(os.sched_getaffinity(0))
    print("archive: %s html files; cores available: %d; threads: %s" % (
        sum(1 for _, _, fs in os.walk(base) for f in fs if f.endswith(".html")), cores,
        args.threads or cores))
    print("%-26s %9s %9s %7s  %s" % ("query", "ours ms", "rg ms", "ratio", "hits"))
    for name, ours_cmd, patterns in cases:
        ours_times, rg_times = [], []
        for _ in range(args.runs):
            t, out = timed(ours_cmd, base)
            ours_times.append(t)
            ours_hits = ours_files(out)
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
        o, r = min(ours_times), min(rg_times)
        same = "equal" if ours_hits == rg_hits else "DIFFER (%d ours only, %d rg only)" % (
            len(set(ours_hits) - set(rg_hits)), len(set(rg_hits) - set(ours_hits)))
        print("%-26s %9.1f %9.1f %7.2f  %d, %s (median ours %.1f, rg %.1f)" % (
            name, o * 1000, r * 1000, r / o, len(ours_hits), same,
            statistics.median(ours_times) * 1000, statistics.median(rg_times) * 1000))
    print("ratio = rg time / our time (above 1: we are faster)")
    for threads in (1, args.threads):
        for after in (5, 20):
            subprocess.run([cancel, base, word, str(after), str(threads)], check=True)


if __name__ == "__main__":
    main()
