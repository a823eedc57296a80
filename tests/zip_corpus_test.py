"""Real archives written by other tools, from the shared corpus beside the clone (../shared/corpus), through the
reader's driver of one build: each must do what its row of the corpus's expected.tsv says (its README.md tells the
columns). The Windows tree runs its driver under Wine, so the archives go through the product's Win32 file code.

  zip_corpus_test.py --corpus DIR --list                         the cases: every row's archive and every archive
  zip_corpus_test.py --corpus DIR [--archive NAME] [--windows-paths] -- DRIVER...
                                                                 one archive, or all of them; DRIVER... is the
                                                                 command before ARCHIVE OUTDIR

Exits 0 when each archive run did what its row expects, 1 otherwise, and 77 (skipped) when there is no corpus.
"""
import argparse
import hashlib
import json
import os
import subprocess
import sys
import tempfile

SKIPPED = 77
EXPECTATIONS = ('ok', 'error', 'ok-or-error')
# The driver ends with 0 when every entry is written and with 1 after the reader's refusal, whose message it
# prints. A sanitizer's report would end it with 1 as well and pass for a refusal; it is given a code of its own.
SANITIZER_EXIT_CODE = 86


def read_table(corpus):
    """-> {file: row as {column: cell}}, and the files that have more than one row."""
    with open(os.path.join(corpus, 'expected.tsv'), encoding='utf-8') as table:
        lines = table.read().splitlines()
    columns = lines[0].split('\t')
    rows, repeated = {}, set()
    for line in lines[1:]:
        if not line:
            continue
        row = dict(zip(columns, line.split('\t')))
        if row['file'] in rows:
            repeated.add(row['file'])
        rows[row['file']] = row
    return rows, repeated


def cases(corpus, rows):
    """Every archive with a row and every archive in real/: an archive without a row is a case that fails."""
    return sorted(set(rows) | set(os.listdir(os.path.join(corpus, 'real'))))


def windows_path(path):
    return 'Z:' + path.replace('/', '\\')


def run_driver(driver, archive, out, windows_paths):
    """-> the driver's exit code and its output."""
    environment = dict(os.environ)
    for name in ('ASAN_OPTIONS', 'UBSAN_OPTIONS'):
        environment[name] = ':'.join(filter(None, [environment.get(name), f'exitcode={SANITIZER_EXIT_CODE}']))
    paths = [windows_path(archive), windows_path(out)] if windows_paths else [archive, out]
    result = subprocess.run(driver + paths, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, env=environment)
    return result.returncode, result.stdout.decode('utf-8', errors='replace').strip()


def files_under(root):
    """{relative path with "/": content} of the regular files under the folder."""
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                with open(path, 'rb') as file:
                    found[os.path.relpath(path, root).replace(os.sep, '/')] = file.read()
    return found


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def check_archive(corpus, name, rows, repeated, driver, windows_paths):
    """-> what the archive did, and its faults against its row (none when it did what the row expects)."""
    archive = os.path.join(corpus, 'real', name)
    if name not in rows:
        return 'not run', ['no row in expected.tsv']
    if name in repeated:
        return 'not run', ['more than one row in expected.tsv']
    if not os.path.isfile(archive):
        return 'not run', ['its row names no archive in real/']
    row = rows[name]
    expect = row['expect']
    if expect not in EXPECTATIONS:
        return 'not run', [f'unknown expectation "{expect}" (known: {", ".join(EXPECTATIONS)})']

    with tempfile.TemporaryDirectory(prefix='zip_corpus-') as scratch:
        out = os.path.join(scratch, 'out')
        code, output = run_driver(driver, archive, out, windows_paths)
        if code not in (0, 1) or (code == 1 and not output):
            return f'the driver ended with code {code}', [output or 'no output']
        error = output if code == 1 else ''
        outcome = f'expected {expect}, ' + (f'refused: {error}' if error else 'every entry written')
        faults = []
        if expect == 'ok' and error:
            faults.append('the reader refused the archive')
        if expect == 'error':
            if not error:
                faults.append('the reader wrote every entry')
            elif row['message'] not in error:
                faults.append(f'the message lacks "{row["message"]}"')
        if expect == 'ok-or-error' and error:
            return outcome, []

        # Files named in the row must be there with their content; names that depend on the code page are
        # matched by content alone.
        found = files_under(out)
        unnamed = []
        for entry in json.loads(row['files']):
            path, size, digest = entry[:3]
            if len(entry) > 3:
                unnamed.append(digest)
            elif path not in found:
                faults.append(f'missing {path}')
            else:
                content = found.pop(path)
                if len(content) != size or sha256(content) != digest:
                    faults.append(f'{path}: {len(content)} bytes, SHA-256 {sha256(content)}; expected {size} bytes, '
                                  f'SHA-256 {digest}')
        for path, content in sorted(found.items()):
            if sha256(content) in unnamed:
                unnamed.remove(sha256(content))
                del found[path]
        faults += [f'missing a file with SHA-256 {digest}, matched by content' for digest in unnamed]

        # Nothing else, except a failing entry's own file after "Unable to create file".
        allowed = set(json.loads(row['allow'])) if 'Unable to create file' in error else set()
        faults += [f'unexpected file {path}' for path in sorted(found) if path not in allowed]
        faults += [f'{path}: there, expected absent' for path in json.loads(row['absent'])
                   if os.path.lexists(os.path.join(out, path))]
        faults += [f'{path}: no folder' for path in json.loads(row['dirs'])
                   if not os.path.isdir(os.path.join(out, path))]
        return outcome, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--corpus', required=True)
    parser.add_argument('--list', action='store_true')
    parser.add_argument('--archive')
    parser.add_argument('--windows-paths', action='store_true')
    parser.add_argument('driver', nargs='*')
    args = parser.parse_args()

    if not os.path.isfile(os.path.join(args.corpus, 'expected.tsv')):
        print(f'no corpus at {args.corpus}: the shared folder of real archives is not beside the clone; skipped')
        return SKIPPED
    rows, repeated = read_table(args.corpus)
    if args.list:
        print('\n'.join(cases(args.corpus, rows)))
        return 0
    if not args.driver:
        parser.error('no driver given')
    failed = 0
    for name in [args.archive] if args.archive else cases(args.corpus, rows):
        outcome, faults = check_archive(args.corpus, name, rows, repeated, args.driver, args.windows_paths)
        print(f'{name}: {outcome}')
        for fault in faults:
            print(f'  {fault}')
        failed += bool(faults)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
