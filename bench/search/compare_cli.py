#!/usr/bin/env python3
"""Result lists of two quillora-cli builds on the same archive, byte for byte.

usage: compare_cli.py OLD_CLI NEW_CLI BASE_DIR [--word W ...] [--title-word W]

Runs title and full-text searches in each mode, with and without similar
words, whole words and case, limited to marks and categories, searches in
a previous result list, and the filters, with both programs; each pair of
outputs (standard output, standard error and exit code) must be equal.
BASE_DIR needs a tree.info (quillora-cli --base DIR tree import-list).
Prints one line per case and exits 1 when any differs.
"""
import argparse, os, subprocess, sys, tempfile


def run(cli, base, args):
    done = subprocess.run([cli, "--base", base] + args, capture_output=True)
    return done.returncode, done.stdout, done.stderr


def first_category(cli, base):
    for line in subprocess.run([cli, "--base", base, "tree", "dump"], capture_output=True,
                               check=True, text=True).stdout.splitlines():
        if not line.startswith(" "):
            return line.rsplit(" (", 1)[0]  # the dump adds the child count
    sys.exit("no category in the archive")


def cases(words, title_word, category, found_file):
    common, rare = words[0], words[-1]
    two = " ".join(words[:2])
    # Titles hold few words of the text: one in most titles makes a long list.
    out = [("titles, many hits: " + title_word, ["search", title_word]),
           ("titles, any: глава aptitude", ["search", "--mode", "any", "глава aptitude"])]
    for text in ("", "--full-text"):
        flags = [text] if text else []
        kind = "full-text" if text else "titles"
        out += [
            (kind + ", similar: " + common, ["search"] + flags + [common]),
            (kind + ", as typed: " + common, ["search"] + flags + ["--no-similar", common]),
            (kind + ", whole words: " + rare,
             ["search"] + flags + ["--no-similar", "--whole-words", rare]),
            (kind + ", case: " + rare.capitalize(),
             ["search"] + flags + ["--no-similar", "--case-sensitive", rare.capitalize()]),
            (kind + ", all: " + two, ["search"] + flags + ["--mode", "all", two]),
            (kind + ", any: " + two, ["search"] + flags + ["--mode", "any", two]),
            (kind + ", exact: " + two, ["search"] + flags + ["--mode", "exact", two]),
            (kind + ", unread only: " + common, ["search"] + flags + ["--marks", "none", common]),
            (kind + ", one category: " + common,
             ["search"] + flags + ["--categories", category, common]),
            (kind + ", in found: " + rare, ["search"] + flags + ["--in-found", found_file, rare]),
        ]
    for option, values in (("--mark", ("1", "2", "3", "none", "all")), ("--note", ("yes", "no")),
                           ("--viewed", ("yes", "no"))):
        out += [("filter %s %s" % (option, v), ["filter", option, v]) for v in values]
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("base")
    parser.add_argument("--word", action="append",
                        help="query words, the most common first (default: для, если, ключ)")
    parser.add_argument("--title-word", default="1", help="a word most titles hold")
    args = parser.parse_args()
    base = os.path.abspath(args.base)
    words = args.word or ["для", "если", "ключ"]
    category = first_category(args.new, base)
    differ = 0
    with tempfile.TemporaryDirectory() as scratch:
        # The list searched in: a full-text result of the common word.
        found_file = os.path.join(scratch, "found.txt")
        code, listed, _ = run(args.new, base, ["search", "--full-text", words[0]])
        if code != 0:
            sys.exit("the first search failed")
        with open(found_file, "wb") as f:
            f.write(listed)
        for name, cmd in cases(words, args.title_word, category, found_file):
            old, new = run(args.old, base, cmd), run(args.new, base, cmd)
            lines = old[1].count(b"\n")
            if old == new:
                print("equal   %6d lines  %s" % (lines, name))
            else:
                differ += 1
                print("DIFFER  %6d / %d lines  %s" % (lines, new[1].count(b"\n"), name))
    print("%d cases differ" % differ if differ else "all equal")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
