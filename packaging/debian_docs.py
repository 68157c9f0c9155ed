#!/usr/bin/env python3
"""Build tool: the documentation files of the Debian package, compressed as
Debian wants them (gzip -9, no name or time stamp, so builds repeat).

    debian_docs.py changelog CHANGELOG.md <version> <maintainer> <changelog.gz>
        The project's change log in the form of a Debian changelog. The
        newest release in CHANGELOG.md must be <version>, so that the
        package and its changelog agree.
    debian_docs.py gzip <file> <file.gz>
        One file compressed, for the manual pages.
"""
import datetime
import gzip
import re
import sys
import textwrap

RELEASE = re.compile(r'^## (\S+) \((\d{4}-\d{2}-\d{2})\)\s*$')


def write_gzip(name, data):
    with open(name, 'wb') as raw, gzip.GzipFile(filename='', mode='wb', fileobj=raw,
                                                compresslevel=9, mtime=0) as out:
        out.write(data)


def releases(markdown):
    """The releases of CHANGELOG.md, newest first: (version, date, changes),
    each change one paragraph of text."""
    found = []
    for line in markdown.splitlines():
        heading = RELEASE.match(line)
        if heading:
            found.append((heading.group(1), heading.group(2), []))
        elif found and line.startswith('- '):
            found[-1][2].append(line[2:].strip())
        elif found and found[-1][2] and line.startswith('  ') and line.strip():
            found[-1][2][-1] += ' ' + line.strip()
    return found


def debian_changelog(markdown, package, maintainer):
    entries = []
    for version, date, changes in releases(markdown):
        day = datetime.datetime.strptime(date, '%Y-%m-%d').replace(tzinfo=datetime.timezone.utc)
        lines = [f'{package} ({version}) unstable; urgency=medium', '']
        for change in changes:
            text = change.replace('`', '')
            lines += textwrap.wrap(text, 78, initial_indent='  * ', subsequent_indent='    ')
        stamp = day.strftime('%a, %d %b %Y %H:%M:%S +0000')
        lines += ['', f' -- {maintainer}  {stamp}']
        entries.append('\n'.join(lines) + '\n')
    return '\n'.join(entries)


def main(argv):
    if len(argv) == 6 and argv[1] == 'changelog':
        _, _, source, version, maintainer, target = argv
        with open(source, encoding='utf-8') as f:
            markdown = f.read()
        found = releases(markdown)
        if not found or found[0][0] != version:
            newest = found[0][0] if found else 'none'
            sys.exit(f'{source}: the newest release is {newest}, the project is at {version}')
        write_gzip(target, debian_changelog(markdown, 'ombrivote', maintainer).encode('utf-8'))
    elif len(argv) == 4 and argv[1] == 'gzip':
        with open(argv[2], 'rb') as f:
            write_gzip(argv[3], f.read())
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
