#!/usr/bin/env python3
"""Build tool: the documents of the Windows ZIP, in forms that Windows opens
with a double click.

    windows_docs.py html <guide.md> <guide.html>
        A guide as a web page (UTF-8, with a light style of its own), made
        with Python's Markdown (Debian's python3-markdown). Links to other
        guides (other.md) point to their pages (other.html).
    windows_docs.py text <file> <file.txt>
        A text file with CR LF line ends, which every Notepad shows as lines
        (the Notepad of Windows 7 and 8.1 does not take LF alone).
"""
import html
import re
import sys

STYLE = """
body { font-family: "Segoe UI", Tahoma, sans-serif; max-width: 46em; margin: 2em auto;
       padding: 0 1em; line-height: 1.5; color: #1b1b1b; }
code, pre { font-family: Consolas, "Courier New", monospace; background: #f3f3f3; }
pre { padding: 0.6em 0.8em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #c8c8c8; padding: 0.3em 0.6em; vertical-align: top; text-align: left; }
img { max-width: 100%; }
"""

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title}</title>
<style>{style}</style>
</head>
<body>
{body}
</body>
</html>
"""

GUIDE_LINK = re.compile(r'href="([A-Za-z0-9_.-]+)\.md(#[^"]*)?"')


def guide_page(markdown_text):
    import markdown  # Debian's python3-markdown
    heading = re.search(r'^# (.+)$', markdown_text, re.MULTILINE)
    title = heading.group(1).strip() if heading else 'Ombrivote'
    body = markdown.markdown(markdown_text, extensions=['tables', 'fenced_code'])
    body = GUIDE_LINK.sub(lambda m: f'href="{m.group(1)}.html{m.group(2) or ""}"', body)
    return PAGE.format(title=html.escape(title), style=STYLE.strip(), body=body)


def main(argv):
    if len(argv) != 4 or argv[1] not in ('html', 'text'):
        sys.exit(__doc__)
    with open(argv[2], encoding='utf-8') as source:
        text = source.read()
    if argv[1] == 'html':
        result = guide_page(text)
    else:
        result = text.replace('\r\n', '\n').replace('\n', '\r\n')
    with open(argv[3], 'w', encoding='utf-8', newline='') as out:
        out.write(result)


if __name__ == '__main__':
    main(sys.argv)
