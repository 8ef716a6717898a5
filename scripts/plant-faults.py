#!/usr/bin/env python3
"""Plants faults in the game one at a time and tells which ones no test notices.

Each line of a fault list is   ID|file|old text|new text   (a literal replacement of the first
occurrence; \\n stands for a line break, \\| for a bar; lines starting with # are skipped).
For every fault the file is edited, the test program is built and run, and the file is put back,
also when the run is interrupted. A fault that leaves every test green is reported MISSED: either
a test is missing or the change cannot be seen from outside (say which in a comment in the list).

    scripts/plant-faults.py LIST [--build build] [--target kd_game_tests] [--only ID,ID]
                            [--shards N] [--filter GTEST_FILTER] [--jobs N]

--shards runs the test program as N processes, each a share of the tests (at most 6: the
machine is shared); --filter runs only the tests a gtest filter picks, for a quick look.
The lists of the suite are in tests/faults/.

Run it on a clean tree (commit or stash first): it refuses files with local changes.
"""
import argparse
import os
import signal
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def parse(line):
    fields = line.replace('\\|', '\0').split('|', 3)
    if len(fields) != 4:
        raise ValueError(f'not ID|file|old|new: {line!r}')
    return [f.replace('\0', '|').replace('\\n', '\n') for f in fields]


def failed_tests(output):
    names = []
    for line in output.splitlines():
        if line.startswith('[  FAILED  ] ') and '(' in line and 'listed below' not in line:
            names.append(line[13:].split(' (')[0])
    return names


def run_tests(program, shards, test_filter):
    """Runs the program in `shards` processes; gives the failed tests, or the exit code when none is named."""
    def one(index):
        env = dict(os.environ, GTEST_TOTAL_SHARDS=str(shards), GTEST_SHARD_INDEX=str(index))
        args = [program] + ([f'--gtest_filter={test_filter}'] if test_filter else [])
        try:
            r = subprocess.run(args, capture_output=True, text=True, timeout=900, env=env)
        except subprocess.TimeoutExpired:
            return ['timeout']
        names = failed_tests(r.stdout)
        return names or ([f'exit {r.returncode}'] if r.returncode != 0 else [])

    with ThreadPoolExecutor(shards) as pool:
        return [n for names in pool.map(one, range(shards)) for n in names]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('list')
    ap.add_argument('--build', default='build')
    ap.add_argument('--target', default='kd_game_tests')
    ap.add_argument('--only', default='')
    ap.add_argument('--shards', type=int, default=1)
    ap.add_argument('--jobs', type=int, default=5, help='build jobs (at most 6)')
    ap.add_argument('--filter', default='')
    args = ap.parse_args()
    build = os.path.join(ROOT, args.build)
    program = os.path.join(build, 'tests', args.target)
    only = set(filter(None, args.only.split(',')))
    shards = max(1, min(args.shards, 6))

    current = {}  # the file being planted and its text, to put back on a signal

    def restore(*_):
        if current:
            with open(current['path'], 'w') as f:
                f.write(current['text'])
        sys.exit(130)

    signal.signal(signal.SIGINT, restore)
    signal.signal(signal.SIGTERM, restore)

    missed = 0
    for raw in open(args.list):
        raw = raw.rstrip('\n')
        if not raw.strip() or raw.startswith('#'):
            continue
        fid, rel, old, new = parse(raw)
        if only and fid not in only:
            continue
        path = os.path.join(ROOT, rel)
        if subprocess.run(['git', '-C', ROOT, 'diff', '--quiet', '--', rel]).returncode != 0:
            sys.exit(f'{rel} has local changes; commit or stash them first')
        text = open(path).read()
        if old not in text:
            print(f'{fid} NOTFOUND (the code changed; update the list)', flush=True)
            continue
        current.update(path=path, text=text)
        try:
            with open(path, 'w') as f:
                f.write(text.replace(old, new, 1))
            b = subprocess.run(['cmake', '--build', build, f'-j{min(args.jobs, 6)}', '--target', args.target],
                               capture_output=True, text=True)
            if b.returncode != 0:
                print(f'{fid} NOBUILD', flush=True)
                continue
            names = run_tests(program, shards, args.filter)
            if names:
                print(f'{fid} CAUGHT by {", ".join(names[:3])}', flush=True)
            else:
                missed += 1
                print(f'{fid} MISSED', flush=True)
        finally:
            with open(path, 'w') as f:
                f.write(text)
            current.clear()
    subprocess.run(['cmake', '--build', build, f'-j{min(args.jobs, 6)}', '--target', args.target], capture_output=True)
    return 1 if missed else 0


if __name__ == '__main__':
    sys.exit(main())
