#!/usr/bin/env python3
"""Writes documents of docs/ as pages of the page's own, with the figures
they show, so that a reader of the page can reach them.

Usage: doc_pages.py OUTPUT_DIR NAME=DOCUMENT.md[:TITLE] ...

Each DOCUMENT.md becomes OUTPUT_DIR/NAME.html (Markdown by Debian's
python3-markdown, with its tables and fenced code); every figure it shows
is copied beside it under the same relative path; a link to another of the
documents given becomes a link to its page, and a link to any other file
beside the source becomes its name as text. A figure that does not exist
ends the run with an error: a page never points where its reader cannot go.
"""
import html
import os
import re
import shutil
import sys

import markdown

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'self'; style-src 'self'; img-src 'self'; script-src 'none'; object-src 'none'; base-uri 'none'; form-action 'none'">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<link rel="stylesheet" href="style.css">
</head>
<body class="help document">
<header>
  <p><a href="index.html">Back to the page</a> &middot; <a href="help.html">How to read this</a></p>
</header>
<main>
{body}
</main>
</body>
</html>
"""


def first_heading(text):
    match = re.search(r"^# (.+)$", text, re.MULTILINE)
    return match.group(1).replace("`", "").strip() if match else "wedge"


def convert(source, pages):
    """Writes the page of `source`; returns the figures it shows, relative
    to the document."""
    with open(source, encoding="utf-8") as f:
        text = f.read()
    body = markdown.markdown(text, extensions=["tables", "fenced_code"],
                             output_format="html")
    figures = re.findall(r'<img [^>]*src="([^":]+)"', body)

    def relink(match):
        target, text = match.group(1), match.group(2)
        document, _, anchor = target.partition("#")
        name = os.path.basename(document)
        if name in pages:
            return f'<a href="{pages[name]}' + (f"#{anchor}" if anchor else "") + f'">{text}</a>'
        # A file beside the source that the page does not ship: its name
        # stays, as text.
        return f"{text} (<code>{html.escape(target)}</code>, beside the program's source)"

    body = re.sub(r'<a href="([^":#][^":]*)">(.*?)</a>', relink, body)
    # A table wider than a phone scrolls sideways in a box of its own.
    body = body.replace("<table>", '<div class="table-scroll" tabindex="0"><table>')
    body = body.replace("</table>", "</table></div>")
    return PAGE.format(title=html.escape(first_heading(text)), body=body), figures


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    documents = []
    for argument in sys.argv[2:]:
        name, _, source = argument.partition("=")
        documents.append((name, source))
    pages = {os.path.basename(source): f"{name}.html" for name, source in documents}
    os.makedirs(out_dir, exist_ok=True)
    for name, source in documents:
        page, figures = convert(source, pages)
        for figure in figures:
            origin = os.path.normpath(os.path.join(os.path.dirname(source), figure))
            target = os.path.normpath(os.path.join(out_dir, figure))
            if not os.path.isfile(origin):
                raise SystemExit(f"doc_pages.py: {source} shows {figure}, which does not exist")
            if not target.startswith(os.path.normpath(out_dir) + os.sep):
                raise SystemExit(f"doc_pages.py: {source} shows {figure}, outside its folder")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(origin, target)
        with open(os.path.join(out_dir, f"{name}.html"), "w", encoding="utf-8") as f:
            f.write(page)


if __name__ == "__main__":
    main()
