#!/usr/bin/env python3
"""clang-tidy over a build's compile commands, several files at once, remembering the files it
found clean.

A file is checked again unless the same clang-tidy, with the same settings (every .clang-tidy
of the tree) and the same compile command, once found nothing in the very same file and
headers: the key is a digest of all of them, headers read through the compiler's own list
of what the file includes. What it finds is never remembered, so a file with a warning is
checked again on every run. Prints what clang-tidy says of the files it finds something in,
and fails if there is any.

  scripts/clang-tidy-cached.py <build folder> <regex of the files to check>
      [--jobs N] [--cache FOLDER]

Without --cache (or TIBBO_CLANG_TIDY_CACHE in the environment) nothing is remembered."""

import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys

FOUND = re.compile(r"(warning|error):")


def tidy_program() -> str:
    for name in ("clang-tidy", "clang-tidy-14"):
        for folder in os.environ.get("PATH", "").split(os.pathsep):
            candidate = pathlib.Path(folder) / name
            if candidate.is_file() and os.access(candidate, os.X_OK):
                return str(candidate)
    sys.exit("clang-tidy-cached.py: no clang-tidy; run ./scripts/setup-debian.sh first")


def compile_arguments(entry: dict) -> list:
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def included_files(entry: dict):
    """Every file the compiler reads for this one, or None when it cannot say."""
    arguments = compile_arguments(entry)
    kept = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if argument in ("-c", "-MD", "-MMD"):
            continue
        kept.append(argument)
    result = subprocess.run(kept + ["-M", "-MF", "/dev/stdout", "-w"], cwd=entry["directory"],
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        return None
    text = result.stdout.replace("\\\n", " ")
    _, _, listed = text.partition(":")
    return sorted({os.path.normpath(os.path.join(entry["directory"], name))
                   for name in listed.split()})


def file_digest(path: str) -> str:
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def key_of(entry: dict, settings: str):
    files = included_files(entry)
    if files is None:
        return None
    digest = hashlib.sha256(settings.encode())
    digest.update(json.dumps([entry["directory"], entry["file"],
                              compile_arguments(entry)]).encode())
    for path in files:
        digest.update(f"\0{path}\0{file_digest(path)}".encode())
    return digest.hexdigest()


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("files", help="a regex over the compile commands' file names")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--cache", default=os.environ.get("TIBBO_CLANG_TIDY_CACHE", ""))
    options = parser.parse_args()

    tidy = tidy_program()
    top = pathlib.Path(__file__).resolve().parent.parent
    with open(pathlib.Path(options.build) / "compile_commands.json", encoding="utf-8") as file:
        entries = [entry for entry in json.load(file) if re.search(options.files, entry["file"])]
    # What decides the findings besides the files: clang-tidy itself and its settings.
    version = subprocess.run([tidy, "--version"], capture_output=True, text=True,
                             check=True).stdout
    configs = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard",
                              "--", "*.clang-tidy", ".clang-tidy", ".clang-format"],
                             cwd=top, capture_output=True, text=True, check=True).stdout.split()
    settings = version + "".join(f"{name}\0{file_digest(top / name)}\0" for name in sorted(configs))
    cache = pathlib.Path(options.cache) if options.cache else None
    if cache:
        cache.mkdir(parents=True, exist_ok=True)

    def check(entry: dict):
        key = key_of(entry, settings) if cache else None
        if key and (cache / key).exists():
            return entry["file"], True, "", True
        result = subprocess.run([tidy, "-p", options.build, "-quiet", entry["file"]],
                                capture_output=True, text=True, check=False)
        said = result.stdout + result.stderr
        clean = result.returncode == 0 and not FOUND.search(said)
        if clean and key:
            (cache / key).touch()
        return entry["file"], clean, said, False

    failed = []
    remembered = 0
    with concurrent.futures.ThreadPoolExecutor(max(1, options.jobs)) as pool:
        for name, clean, said, known in pool.map(check, entries):
            remembered += known
            if not clean:
                failed.append(name)
                lines = [line for line in said.splitlines()
                         if not re.fullmatch(r"[0-9]+ warnings? generated\.", line)]
                print("\n".join(lines))
    print(f"clang-tidy: {len(entries)} files, {remembered} of them unchanged since found clean")
    if failed:
        print(f"clang-tidy found something in {len(failed)} files")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
