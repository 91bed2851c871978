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


def compact_svg(svg):
    """The figure as the page ships it: without its lines' indentation, and
    with the numbers inside its tags (coordinates, sizes, widths) rounded to
    1 decimal, a tenth of a point, a seventh of a screen's pixel. Its texts,
    between the tags, stay as they are."""
    number = re.compile(r"(?<![\w#.])-?\d+\.\d{2,}")

    def rounded(match):
        text = f"{float(match.group(0)):.1f}".rstrip("0").rstrip(".")
        return "0" if text in ("-0", "") else text

    svg = re.sub(r"\n[ \t]+", "\n", svg)
    svg = re.sub(r"<[^<>]*>", lambda tag: number.sub(rounded, tag.group(0)), svg)
    return shared_styles(svg)


def shared_styles(svg):
    """The figure with each style that its elements repeat written once, as
    a class in a style sheet of its own, and used by name."""
    styles = re.findall(r' style="([^"]*)"', svg)
    repeated = [s for s in dict.fromkeys(styles) if styles.count(s) > 1]
    if not repeated:
        return svg
    names = {style: f"s{k}" for k, style in enumerate(repeated)}
    svg = re.sub(r' style="([^"]*)"',
                 lambda m: f' class="{names[m.group(1)]}"' if m.group(1) in names
                 else m.group(0), svg)
    sheet = "<style>" + "".join(f".{n}{{{s}}}" for s, n in names.items()) + "</style>"
    return re.sub(r"(<svg\b[^>]*>)", lambda m: m.group(1) + sheet, svg, count=1)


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
    # Alignment by class: the page's policy refuses style attributes, and a
    # long table repeats them thousands of times.
    body = re.sub(r' style="text-align: (right|center);"',
                  lambda m: f" class={m.group(1)[0]}", body)
    body = body.replace(' style="text-align: left;"', "")
    # The end tags of cells and rows are optional in HTML, and the tables of
    # the verification manual hold thousands of cells.
    body = re.sub(r"</(td|th|tr)>\n?", "", body)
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
            with open(origin, encoding="utf-8") as f:
                svg = f.read()
            with open(target, "w", encoding="utf-8") as f:
                f.write(compact_svg(svg))
        with open(os.path.join(out_dir, f"{name}.html"), "w", encoding="utf-8") as f:
            f.write(page)


if __name__ == "__main__":
    main()
