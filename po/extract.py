#!/usr/bin/env python3
"""Collects every text the windows and the base's LCD show in the teacher's
language into the gettext template po/ombrivote.pot.

    po/extract.py [OUTPUT.pot]     (default: po/ombrivote.pot)
    po/extract.py --check          fails when po/ombrivote.pot is not current

Found in the sources, not listed by hand:
  - the layouts' texts: in a file that lays out a window (`.name = "Ctx"`
    beside `.caption`/`.text`/`.accessibleName`), each literal, with the
    window's name as its context; a text box's text is what is typed and
    is left out;
  - the texts given to a one-line helper that returns
    Translate(CONTEXT, text) or LocalText(CONTEXT, text), and the literals
    of Translate("Ctx", "text") and LocalText("Ctx", "text") calls.
The ID window's own windows (the base program's texts) are not translated."""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ['ui', 'lesson', 'classroom', 'program']
UNTRANSLATED = {'Form1', 'Form2', 'VirtualBaseWindow'}

LITERAL = r'"(?:[^"\\\n]|\\.)*"'
LITERALS = rf'{LITERAL}(?:\s*{LITERAL})*'


def decode(literals):
    """The text of adjacent C++ string literals."""
    text = ''
    for body in re.findall(r'"((?:[^"\\\n]|\\.)*)"', literals):
        i = 0
        while i < len(body):
            c = body[i]
            if c != '\\':
                text += c
                i += 1
                continue
            e = body[i + 1]
            if e == 'u':
                text += chr(int(body[i + 2:i + 6], 16))
                i += 6
            elif e == 'U':
                text += chr(int(body[i + 2:i + 10], 16))
                i += 10
            elif e == 'x':
                m = re.match(r'[0-9a-fA-F]+', body[i + 2:])
                text += chr(int(m.group(0), 16))
                i += 2 + len(m.group(0))
            else:
                text += {'n': '\n', 't': '\t', 'r': '\r'}.get(e, e)
                i += 2
    return text


def sources():
    for folder in FOLDERS:
        for top, dirs, files in os.walk(os.path.join(ROOT, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith('.cpp'):
                    path = os.path.join(top, name)
                    with open(path, encoding='utf-8') as f:
                        yield os.path.relpath(path, ROOT).replace(os.sep, '/'), f.read()


def line_of(text, offset):
    return text.count('\n', 0, offset) + 1


def call_arguments(text, start):
    """The text between the parenthesis at `start` and its match."""
    depth, i = 0, start
    while i < len(text):
        c = text[i]
        if c == '"':
            m = re.compile(LITERAL).match(text, i)
            i = m.end()
            continue
        if c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
            if depth == 0:
                return text[start + 1:i]
        i += 1
    return ''


def collect():
    files = list(sources())
    # The windows' names: the layout function that gives each.
    layout_names = {}
    for path, text in files:
        name = re.search(r'^\s*\.name = "(\w+)",', text, re.M)
        function = re.search(r'^const WindowLayout& (\w+)\(\)', text, re.M)
        if name and function:
            layout_names[function.group(1)] = name.group(1)

    def context_of(expression):
        expression = expression.strip()
        if expression.startswith('"'):
            return decode(expression)
        m = re.fullmatch(r'(\w+)\(\)\.name', expression)
        return layout_names.get(m.group(1)) if m else None

    texts = {}  # (context, text) -> [places]

    def add(context, text, path, line):
        if context and text and context not in UNTRANSLATED:
            texts.setdefault((context, text), []).append(path)

    for path, text in files:
        # A layout's texts.
        name = re.search(r'^\s*\.name = "(\w+)",', text, re.M)
        if name and re.search(r'^const WindowLayout& \w+\(\)', text, re.M):
            for m in re.finditer(rf'\.(caption|text|accessibleName) = ({LITERALS})', text):
                start = text.rfind('{', 0, m.start())
                if '.kind = ControlKind::TextBox' in text[start:m.start()]:
                    continue
                add(name.group(1), decode(m.group(2)), path, line_of(text, m.start()))
        # Helpers: std::string T(std::string_view text) { return Translate(CTX, text); }
        helpers = {}
        for m in re.finditer(r'std::string (\w+)\(std::string_view (\w+)(?:, [^)]*)?\)\s*\{\s*return '
                             r'(?:WithArguments\()?(?:Translate|LocalText)\(([^;]*?), \2\)', text):
            helpers[m.group(1)] = context_of(m.group(3))
        for helper, context in helpers.items():
            for m in re.finditer(rf'\b{helper}\(', text):
                for literal in re.finditer(LITERALS, call_arguments(text, m.end() - 1)):
                    add(context, decode(literal.group(0)), path, line_of(text, m.start()))
        # Direct calls with a literal text.
        for m in re.finditer(rf'\b(?:Translate|LocalText)\(([^,()]+(?:\(\))?(?:\.name)?), ({LITERALS})\)', text):
            add(context_of(m.group(1)), decode(m.group(2)), path, line_of(text, m.start()))
    return texts


def po_string(text):
    escaped = text.replace('\\', '\\\\').replace('"', '\\"').replace('\t', '\\t').replace('\r', '\\r')
    lines = escaped.split('\n')
    if len(lines) == 1:
        return f'"{escaped}"'
    parts = [f'"{line}\\n"' for line in lines[:-1]]
    if lines[-1]:
        parts.append(f'"{lines[-1]}"')
    return '""\n' + '\n'.join(parts)


def template(texts):
    out = ['# The texts of ombrivote-class\'s windows and of its lesson on the base\'s',
           '# LCD, made by po/extract.py from the sources; not to be edited.',
           '# The LessonLcd texts are shown on the base\'s LCD: 16 characters with',
           '# the number, in characters of Windows-1252.',
           'msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', '']
    for (context, text), places in sorted(texts.items()):
        out.append('#: ' + ' '.join(sorted(set(places))))
        if re.search(r'%[1-9]', text):
            out.append('#, c-format')
        out.append(f'msgctxt {po_string(context)}')
        out.append(f'msgid {po_string(text)}')
        out.append('msgstr ""')
        out.append('')
    return '\n'.join(out)


def check(made, pot):
    """Fails when the template is not current, or a catalogue has a text the
    template does not, or a translation whose %1..%9 differ from the
    English text's; says what each catalogue lacks."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from catalogue import read_po
    faults = []
    with open(pot, encoding='utf-8') as f:
        if f.read() != made:
            faults.append("po/ombrivote.pot is not current: run po/extract.py")
    wanted = {(e['ctxt'], e['id']) for e in read_po(pot) if e['id']}
    folder = os.path.dirname(pot)
    for name in sorted(os.listdir(folder)):
        if not name.endswith('.po'):
            continue
        path = os.path.join(folder, name)
        done = set()
        for e in read_po(path):
            if not e['id']:
                continue
            key = (e['ctxt'], e['id'])
            if key not in wanted:
                faults.append(f"{name}:{e['line']}: not in the template: {e['ctxt']} {e['id']!r}")
            if e['str'] and sorted(re.findall(r'%[1-9]', e['str'])) != sorted(re.findall(r'%[1-9]', e['id'])):
                faults.append(f"{name}:{e['line']}: the arguments differ from the English text's: {e['str']!r}")
            if e['str'] and not e['fuzzy']:
                done.add(key)
        lacking = sorted(wanted - done)
        print(f"{name}: {len(done & wanted)} of {len(wanted)} texts translated")
        for context, text in lacking:
            print(f"  lacks {context}: {text!r}")
    if faults:
        raise SystemExit("\n".join(faults))


def main(argv):
    default = os.path.join(ROOT, 'po', 'ombrivote.pot')
    made = template(collect())
    if argv[:1] == ['--check']:
        check(made, default)
        return
    with open(argv[0] if argv else default, 'w', encoding='utf-8') as f:
        f.write(made)


if __name__ == '__main__':
    main(sys.argv[1:])
