#!/usr/bin/env python3
"""Cuts the page's Chinese font down to the characters the window bakes.

The window bakes Dear ImGui's "Simplified Chinese, common" set (2,500 characters and the Latin,
punctuation and half-width ranges) plus the game's own words (`kChineseText`); the rest of a CJK font is some
20,000 glyphs a browser would download for nothing. The set is read from the ImGui source the
page is built from and the game's words from the window's source, so they cannot drift apart.

  subset_font.py IMGUI_DRAW_CPP DESKTOP_CPP FONT INDEX OUT
"""
import logging
import re
import sys

from fontTools import subset


def imgui_common_chinese(source: str) -> set[int]:
    start = source.index("GetGlyphRangesChineseSimplifiedCommon()")
    body = source[start:source.index("return &full_ranges[0];", start)]

    def braces(after: str) -> str:
        at = body.index(after)
        return body[body.index("{", at) + 1:body.index("};", at)]

    def strip_comments(text: str) -> str:
        return re.sub(r"//[^\n]*", "", text)

    points: set[int] = set()
    bounds = [int(x, 16) for x in re.findall(r"0x[0-9A-Fa-f]+", strip_comments(braces("base_ranges[]")))]
    for lo, hi in zip(bounds[::2], bounds[1::2]):
        points.update(range(lo, hi + 1))
    code = 0x4E00
    for step in re.findall(r"\d+", strip_comments(braces("accumulative_offsets_from_0x4E00[]"))):
        code += int(step)
        points.add(code)
    return points


def main() -> int:
    if len(sys.argv) != 6:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    imgui_draw, desktop, font, index, out = sys.argv[1:]
    with open(imgui_draw, encoding="utf-8") as f:
        points = imgui_common_chinese(f.read())
    if len(points) < 2500:
        print(f"subset_font: found only {len(points)} characters in {imgui_draw}", file=sys.stderr)
        return 1
    with open(desktop, encoding="utf-8") as f:
        words = re.search(r'kChineseText = "([^"]*)"', f.read())
    if not words:
        print(f"subset_font: no kChineseText in {desktop}", file=sys.stderr)
        return 1
    points.update(ord(c) for c in words.group(1))
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it cannot cut are dropped, as wanted
    options = subset.Options()
    options.font_number = int(index)
    options.notdef_outline = True
    options.name_IDs = ["*"]
    source = subset.load_font(font, options)
    wanted = points & set(source.getBestCmap())
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(points))
    subsetter.subset(source)
    lost = wanted - set(source.getBestCmap())
    if lost:  # a character the window would bake must not go missing from the page
        print(f"subset_font: {len(lost)} characters lost, e.g. U+{min(lost):04X}", file=sys.stderr)
        return 1
    subset.save_font(source, out, options)
    return 0


if __name__ == "__main__":
    sys.exit(main())
