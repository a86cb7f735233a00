#!/usr/bin/env python3
"""Checks that every repository path the documentation names exists.

Reads README.md, CONTRIBUTING.md, docs/*.md and the README.md files of
bench/ and fuzz/. A path is a word in `backticks` whose first folder is one at
the top of the checkout (src/..., ./scripts/..., .ci/run), or a link's target.
Build outputs (build*/), addresses, home and system paths and placeholders
(<build>/..., fuzz/*_fuzzer.cpp) are not repository paths and are skipped.
Usage: named_paths.py REPOSITORY_ROOT
"""
import glob
import os
import re
import sys


def documents(root):
    names = ["README.md", "CONTRIBUTING.md", "bench/README.md", "fuzz/README.md"]
    names += sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "docs", "*.md")))
    return [n for n in names if os.path.exists(os.path.join(root, n))]


def top_level(root):
    """The first folders and files a repository path can start with."""
    return {n for n in os.listdir(root) if not n.startswith("build") and n != ".git"}


def named_paths(text, tops):
    """(path, relative to the document's folder?) of every path the text names."""
    for span in re.findall(r"`([^`\n]+)`", text):
        for word in span.split():
            word = word.strip("\"'(),;:")
            if word.startswith("./"):
                word = word[2:]
            if "/" not in word or re.search(r"[<>*{}$|]|\.\.\.", word):
                continue
            if word.split("/")[0] in tops:
                yield word, False
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", target) or target.startswith(("#", "/", "~")):
            continue
        yield target.split("#")[0], True


def main():
    root = sys.argv[1]
    tops = top_level(root)
    missing, count = [], 0
    for doc in documents(root):
        with open(os.path.join(root, doc), encoding="utf-8") as f:
            text = f.read()
        for path, relative in named_paths(text, tops):
            count += 1
            base = os.path.join(root, os.path.dirname(doc)) if relative else root
            if not os.path.exists(os.path.join(base, path)):
                missing.append(f"{doc}: `{path}` is not in the checkout")
    for line in missing:
        print(line)
    print(f"{count} paths named, {len(missing)} missing")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
