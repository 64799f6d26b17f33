#!/usr/bin/env python3
"""The authors scan of quillora-cli against ripgrep on the same archive.

usage: authors_bench.py BASE_DIR [--build DIR] [--runs N]

Times `quillora-cli authors` (tree load, the scan of every article file,
the page written) against `rg -l "Автор: " --encoding windows-1251` over the
archive's pages, interleaved; the best time of each counts. The archive
needs its _template_.html (the demo archive's will do).
"""
import argparse, os, subprocess, sys, time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(cmd, cwd, ok=(0, 1)):
    start = time.perf_counter()
    done = subprocess.run(cmd, cwd=cwd, capture_output=True)
    elapsed = time.perf_counter() - start
    if done.returncode not in ok:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), done.stderr.decode(errors="replace")))
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("base")
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    base = os.path.abspath(args.base)
    cli = os.path.join(os.path.abspath(args.build), "src", "cli", "quillora-cli")
    if not os.path.exists(os.path.join(base, "tree.info")):
        subprocess.run([cli, "--base", base, "tree", "import-list"], check=True,
                       capture_output=True)
    ours = [cli, "--base", base, "authors"]
    rg = ["rg", "-l", "Автор: ", "--encoding", "windows-1251", "-g", "*.html", "."]
    best_ours = best_rg = float("inf")
    for _ in range(args.runs):
        best_ours = min(best_ours, timed(ours, base, ok=(0,)))
        best_rg = min(best_rg, timed(rg, base))
    print("authors scan of %s" % base)
    print("  quillora-cli authors: %8.1f ms" % (best_ours * 1000))
    print("  rg -l:                %8.1f ms   ratio %.2f" % (best_rg * 1000, best_ours / best_rg))


if __name__ == "__main__":
    main()
