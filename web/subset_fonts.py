#!/usr/bin/env python3
"""Makes the browser build's copy of the package's fonts smaller: each face keeps only
the characters the content's texts hold (the language files and every other JSON
source, in every language, so that the fallback from one face to another still finds
them), every character beyond ASCII in the game's own sources (texts the code draws,
such as the language names), printable ASCII and a few common signs. The files keep
their names and face numbers, so the game loads them as it loads the full ones.

    subset_fonts.py CONTENT_FOLDER FONTS_IN FONTS_OUT [SOURCE_FOLDER ...]
"""
import json
import os
import sys

from fontTools import subset
from fontTools.misc.loggingTools import configLogger
from fontTools.ttLib import TTCollection, TTFont

# Drawn by the game's code rather than taken from a language file.
EXTRA = ''.join(chr(c) for c in range(0x20, 0x7F)) + '·…–—×÷±°%‰★☆♪♫←→↑↓▲▼●○■□✓✔✕✖“”‘’«»¥€£₩、。「」『』（）！？：；，．〜ー・'


def content_characters(folder):
    chars = set(EXTRA)

    def walk(value):
        if isinstance(value, str):
            chars.update(value)
        elif isinstance(value, dict):
            for v in value.values():
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)

    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if name.endswith('.json'):
                with open(os.path.join(root, name), encoding='utf-8') as f:
                    walk(json.load(f))
    return chars


def source_characters(folders):
    chars = set()
    for folder in folders:
        for root, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(('.cpp', '.h')):
                    with open(os.path.join(root, name), encoding='utf-8', errors='ignore') as f:
                        chars.update(c for c in f.read() if ord(c) > 0x7F)
    return chars


def subset_font(font, unicodes):
    options = subset.Options()
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.hinting = True
    s = subset.Subsetter(options)
    s.populate(unicodes=unicodes)
    s.subset(font)


def main():
    content, fonts_in, fonts_out = sys.argv[1:4]
    configLogger(level='ERROR')  # not a warning per table it leaves out
    chars = content_characters(content) | source_characters(sys.argv[4:])
    unicodes = {ord(c) for c in chars if ord(c) >= 0x20}
    os.makedirs(fonts_out, exist_ok=True)
    for name in sorted(os.listdir(fonts_in)):
        src, dst = os.path.join(fonts_in, name), os.path.join(fonts_out, name)
        if name.lower().endswith('.ttc'):
            collection = TTCollection(src)
            for font in collection.fonts:
                subset_font(font, unicodes)
            collection.save(dst)
        else:
            font = TTFont(src)
            subset_font(font, unicodes)
            font.save(dst)
        print(f'subset_fonts: {name}: {os.path.getsize(src)} -> {os.path.getsize(dst)} bytes, {len(unicodes)} characters')


if __name__ == '__main__':
    main()
