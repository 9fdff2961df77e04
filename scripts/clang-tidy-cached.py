#!/usr/bin/env python3
"""clang-tidy over a build's compile commands, several files at once, remembering the files it
found clean.

A file is checked again unless the same clang-tidy, with the same settings (every .clang-tidy
of the tree) and the same compile command, once found nothing in the very same file and
headers: the key is a digest of all of them, headers read through the compiler's own list
of what the file includes. What it finds is never remembered, so a file with a warning is
checked again on every run. Prints what clang-tidy says of the files it finds something in,
and fails if there is any.

What would only repeat work is not done:
- the list of what a file includes comes from the build's own record (ninja -t deps) when
  the file's object is newer than everything on that list, and from the compiler (-M)
  otherwise;
- a file compiled twice with the same command (a source shared by two targets) is checked
  once;
- paths under the tree's top count as relative in the key, so a clone elsewhere finds what
  another clone found clean;
- the files that include the most start first, so that no long one is left for the end
  with one core idle.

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


def without_outputs(arguments: list) -> list:
    """The compile command less what names its outputs: what the compiler reads is the same."""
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
    return kept


def object_file(entry: dict):
    """The object the compile command writes, relative to the build folder as ninja names it."""
    if "output" in entry:
        return entry["output"]
    arguments = compile_arguments(entry)
    for flag, value in zip(arguments, arguments[1:]):
        if flag == "-o":
            return value
    return None


def recorded_includes(build: str) -> dict:
    """What ninja recorded each object to have read when it last built it: {object: [files]},
    empty when the build folder is not ninja's or was never built."""
    try:
        result = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True,
                                text=True, check=False)
    except OSError:
        return {}
    if result.returncode != 0:
        return {}
    recorded = {}
    files = None
    for line in result.stdout.splitlines():
        if line and not line[0].isspace():
            name, _, state = line.partition(": #deps")
            files = recorded.setdefault(name, []) if state.endswith("(VALID)") else None
        elif line.strip() and files is not None:
            files.append(line.strip())
    return recorded


def up_to_date_includes(entry: dict, build: str, recorded: dict):
    """The recorded list for the entry's object if the object is newer than every file on it
    (a file changed since, or an include added to it, makes it older), else None."""
    name = object_file(entry)
    if name is None or name not in recorded:
        return None
    folder = entry["directory"]
    try:
        built = os.stat(os.path.join(build, name)).st_mtime_ns
        files = sorted({os.path.normpath(os.path.join(folder, path)) for path in recorded[name]})
        if any(os.stat(path).st_mtime_ns > built for path in files):
            return None
    except OSError:
        return None
    source = os.path.normpath(os.path.join(folder, entry["file"]))
    return files if source in files else None


def included_files(entry: dict):
    """Every file the compiler reads for this one, or None when it cannot say."""
    kept = without_outputs(compile_arguments(entry))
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


def relative_to(top: str, text: str) -> str:
    """The tree's top, and paths under it, written from it, as ccache's base folder does."""
    return re.sub(re.escape(top) + r'(?=[/"\s]|$)', "<top>", text)


def key_of(entry: dict, settings: str, files: list, top: str) -> str:
    digest = hashlib.sha256(settings.encode())
    digest.update(relative_to(top, json.dumps([entry["directory"], entry["file"],
                                               without_outputs(compile_arguments(entry))]))
                  .encode())
    for name, path in sorted((relative_to(top, path), path) for path in files):
        digest.update(f"\0{name}\0{file_digest(path)}".encode())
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
    # The same file under the same command (less its outputs) is the same work: once.
    unique = {}
    for entry in entries:
        unique.setdefault(json.dumps([entry["directory"], entry["file"],
                                      without_outputs(compile_arguments(entry))]), entry)
    entries = list(unique.values())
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

    recorded = recorded_includes(options.build)

    def includes(entry: dict):
        return up_to_date_includes(entry, options.build, recorded) or included_files(entry)

    def check(entry: dict, files):
        key = key_of(entry, settings, files, str(top)) if cache and files else None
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
        lists = list(pool.map(includes, entries))
        # The longest first: how many files a file reads is a fair guess of its time.
        order = sorted(range(len(entries)), key=lambda i: -len(lists[i] or ()))
        for name, clean, said, known in pool.map(lambda i: check(entries[i], lists[i]), order):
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
