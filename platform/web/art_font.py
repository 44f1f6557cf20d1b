#!/usr/bin/env python3
"""The font the browser build puts inside the pictures that have words: the labels' font cut
down to the letters those words use, so that each such picture carries a few kilobytes of font
rather than the whole file. Usage: art_font.py FONT ART_FOLDER OUT"""
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET


def words(folder):
    letters = set()
    for svg in sorted(pathlib.Path(folder).glob("*.svg")):
        for element in ET.parse(svg).iter():
            if element.tag.rsplit("}", 1)[-1] in ("text", "tspan", "textPath"):
                letters.update("".join(element.itertext()))
    return "".join(sorted(letters)) or " "


def main():
    font, folder, out = sys.argv[1:4]
    subprocess.run(["pyftsubset", font, "--text=" + words(folder), "--layout-features=*",
                    "--drop-tables+=FFTM", "--output-file=" + out], check=True)


if __name__ == "__main__":
    main()
