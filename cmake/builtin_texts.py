#!/usr/bin/env python3
"""Writes the program's built-in English texts as C++ from language.xml.

Usage: builtin_texts.py LANGUAGE_XML OUTPUT_INC

Every element directly inside <config> whose name starts with "str_" and that
holds text only becomes one { "key", u"text" } row, in file order; the first
element of a name wins, as when the program reads the file.
"""
import sys
import xml.etree.ElementTree as ET


def literal(text):
    out = []
    for ch in text:
        c = ord(ch)
        if ch in '"\\?':
            out.append('\\' + ch)
        elif 0x20 <= c < 0x7F:
            out.append(ch)
        elif c < 0xA0:
            out.append('\\%03o' % c)
        elif c <= 0xFFFF:
            out.append('\\u%04X' % c)
        else:
            out.append('\\U%08X' % c)
    return 'u"' + ''.join(out) + '"'


def main():
    source, target = sys.argv[1], sys.argv[2]
    config = ET.parse(source).getroot().find('config')
    if config is None:
        sys.exit(f'{source}: no <config> element below the root')
    rows, seen = [], set()
    for element in config:
        key = element.tag
        if not isinstance(key, str) or not key.startswith('str_') or key in seen:
            continue
        seen.add(key)
        if len(element):
            continue
        rows.append(f'    {{"{key}", {literal(element.text or "")}}},\n')
    if not rows:
        sys.exit(f'{source}: no texts')
    text = ('// Generated from data/language.xml by cmake/builtin_texts.py; do not edit.\n'
            + ''.join(rows))
    try:
        with open(target, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(target, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
