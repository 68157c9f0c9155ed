#!/usr/bin/env python3
"""The vote log's CSV file as a spreadsheet reads it: a class registered
from the demo with its roster into a new --output file, then a second run
appended to it, read back with Python's csv module.

Excel takes a CSV file as UTF-8 only when it starts with the byte order
mark EF BB BF (without it, as the system's ANSI code page, which garbles
"Jürgen" into "JÃ¼rgen"); LibreOffice takes it either way. So the file
must start with the mark once, the names must read back exactly as the
roster has them, and standard output carries no mark.

    spreadsheet_read_test.py <ombrivote-votes> <demo-roster.csv>
"""
import csv
import io
import subprocess
import sys
import tempfile

BOM = b'\xef\xbb\xbf'
LIMIT = 60  # seconds for a run of the program


def run(program, *arguments, cwd):
    return subprocess.run([program, *arguments], cwd=cwd, capture_output=True, timeout=LIMIT, check=False)


def fail(message):
    print('FAILED: ' + message)
    sys.exit(1)


def main(program, roster_path):
    with open(roster_path, encoding='utf-8', newline='') as f:
        roster = {row['id_code']: row['name'] for row in csv.DictReader(f)}

    with tempfile.TemporaryDirectory() as folder:
        for _ in range(2):
            done = run(program, '--demo', '--unique', '--count', '30', '--roster', roster_path,
                       '--output', 'class.csv', cwd=folder)
            if done.returncode != 0:
                fail(f'status {done.returncode}: {done.stderr.decode(errors="replace")}')
        with open(f'{folder}/class.csv', 'rb') as f:
            raw = f.read()

        if not raw.startswith(BOM):
            fail('the file does not start with the UTF-8 byte order mark: ' + repr(raw[:16]))
        if raw.count(BOM) != 1:
            fail(f'the byte order mark stands {raw.count(BOM)} times in the file')
        rows = list(csv.reader(io.StringIO(raw.decode('utf-8-sig'), newline='')))
        header = ['time', 'id_code', 'name', 'answer', 'code']
        if rows[0] != header:
            fail(f'first row {rows[0]}, not {header}')
        if rows.count(header) != 1:
            fail('the header stands more than once')
        votes = rows[1:]
        if len(votes) != 60:
            fail(f'{len(votes)} votes, not 60 (two runs of 30 remotes)')
        for vote in votes:
            id_code, name, answer, code = vote[1], vote[2], vote[3], vote[4]
            expected = roster.get(id_code, '(unknown)')
            if name != expected:
                fail(f'{id_code}: the name reads back as {name!r}, the roster has {expected!r}')
            if answer not in 'ABCDEF' or len(answer) != 1 or int(code) != 'ABCDEF'.index(answer) + 1:
                fail(f'{id_code}: answer {answer!r} with code {code!r}')
        registered = {vote[1] for vote in votes[:30]}
        if len(registered) != 30:
            fail(f'{len(registered)} remotes in the first run, not 30')
        if not set(roster) < registered or len(registered - set(roster)) != 3:
            fail('the demo class is not the roster and three remotes that are not on it')

        done = run(program, '--demo', '--count', '2', cwd=folder)
        if done.returncode != 0 or not done.stdout.startswith(b'time,id_code,answer,code\n'):
            fail('standard output does not start with the bare header: ' + repr(done.stdout[:32]))
    print('the file reads back as a spreadsheet takes it, names intact')


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
