#!/usr/bin/env python3
"""The windows' translations, from the gettext catalogues po/LANG.po, as a
C++ table compiled into the programs (no file beside them).

    po/catalogue.py OUTPUT.cpp po/fr.po po/de.po ...

Each entry is (language, msgctxt, msgid, msgstr): the window's context as
Translate is given it, the English text and its translation. Entries marked
fuzzy or left untranslated are left out: the English text is shown."""

import os
import sys


def unquote(text, where):
    text = text.strip()
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise SystemExit(f"{where}: a quoted string was expected")
    body, out, i = text[1:-1], [], 0
    escapes = {'n': '\n', 't': '\t', '"': '"', '\\': '\\', 'r': '\r'}
    while i < len(body):
        c = body[i]
        if c == '\\' and i + 1 < len(body) and body[i + 1] in escapes:
            out.append(escapes[body[i + 1]])
            i += 2
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def read_po(path):
    """The entries of a .po file: dicts with ctxt, id, str, flags, line."""
    entries, entry, field = [], None, None
    names = {'msgctxt': 'ctxt', 'msgid': 'id', 'msgstr': 'str'}
    with open(path, encoding='utf-8') as po:
        for number, raw in enumerate(po, 1):
            line, where = raw.strip(), f"{path}:{number}"
            if not line or (line.startswith('#') and not line.startswith('#,')):
                continue
            # A flag, a context or an id after a msgstr starts the next entry.
            starts = line.startswith('#,') or line.split(' ', 1)[0] in ('msgctxt', 'msgid')
            if entry is None or (starts and 'str' in entry):
                entry = {'line': number, 'flags': set(), 'ctxt': ''}
                entries.append(entry)
                field = None
            if line.startswith('#,'):
                entry['flags'].update(f.strip() for f in line[2:].split(','))
            elif line.startswith('"'):
                if field is None:
                    raise SystemExit(f"{where}: a continued string outside an entry")
                entry[field] += unquote(line, where)
            else:
                keyword, _, rest = line.partition(' ')
                if keyword not in names:
                    raise SystemExit(f"{where}: unknown keyword {keyword!r}")
                field = names[keyword]
                entry[field] = unquote(rest, where)
    for e in entries:
        if 'id' not in e or 'str' not in e:
            raise SystemExit(f"{path}:{e['line']}: an entry without msgid or msgstr")
        e['fuzzy'] = 'fuzzy' in e['flags']
    return entries


def cpp_literal(text):
    out = ['"']
    for byte in text.encode('utf-8'):
        c = chr(byte)
        if c == '"' or c == '\\':
            out.append('\\' + c)
        elif 32 <= byte < 127 and c != '?':
            out.append(c)
        else:
            out.append(f'\\{byte:03o}')
    out.append('"')
    return ''.join(out)


def main(argv):
    if len(argv) < 2:
        raise SystemExit("usage: catalogue.py OUTPUT.cpp [LANG.po...]")
    output, catalogues = argv[0], argv[1:]
    rows = []
    for path in catalogues:
        language = os.path.splitext(os.path.basename(path))[0]
        for e in read_po(path):
            if e['id'] and e['str'] and not e['fuzzy']:
                rows.append((language, e['ctxt'], e['id'], e['str']))
    rows.sort(key=lambda r: tuple(part.encode('utf-8') for part in r[:3]))
    text = ["// Made by po/catalogue.py from the catalogues in po/; not to be edited.",
            '#include "program/catalogue.h"', "", "namespace ombrivote {", "",
            "namespace {", "",
            "constexpr CatalogueEntry Entries[] = {"]
    for row in rows:
        text.append("    {" + ", ".join(cpp_literal(part) for part in row) + "},")
    if not rows:
        text.append('    {"", "", "", ""},')
    text += ["};", "", "}  // namespace", "",
             "std::span<const CatalogueEntry> CatalogueEntries()", "{",
             f"    return std::span<const CatalogueEntry>(Entries).first({len(rows)});", "}", "",
             "}  // namespace ombrivote", ""]
    new = "\n".join(text)
    try:
        with open(output, encoding='utf-8') as old:
            if old.read() == new:
                return
    except OSError:
        pass
    with open(output, 'w', encoding='utf-8') as out:
        out.write(new)


if __name__ == '__main__':
    main(sys.argv[1:])
