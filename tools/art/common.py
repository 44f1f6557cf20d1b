# Shared drawing helpers for the Muffora pictures.
import os

# Pictures go to the repository's assets/art, wherever the checkout lives.
ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art")
OUT = "#6b4226"      # soft chocolate outline
FONT = 'font-family="DejaVu Sans" font-weight="bold"'


def lg(id, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(_stop(st) for st in stops)
    return (f'<linearGradient id="{id}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'{s}</linearGradient>')


def rg(id, stops, cx=.5, cy=.5, r=.5, fx=None, fy=None):
    f = ""
    if fx is not None:
        f = f' fx="{fx}" fy="{fy}"'
    s = "".join(_stop(st) for st in stops)
    return f'<radialGradient id="{id}" cx="{cx}" cy="{cy}" r="{r}"{f}>{s}</radialGradient>'


def _stop(st):
    off, col = st[0], st[1]
    op = f' stop-opacity="{st[2]}"' if len(st) > 2 else ""
    return f'<stop offset="{off}" stop-color="{col}"{op}/>'


_SHARED = {}
SAVED = []


def save(name, w, h, body, defs=""):
    defs += "".join(_SHARED.values())
    _SHARED.clear()
    d = f"<defs>{defs}</defs>\n" if defs else ""
    xl = ' xmlns:xlink="http://www.w3.org/1999/xlink"' if "xlink:href" in body + defs else ""
    txt = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           f'<svg xmlns="http://www.w3.org/2000/svg"{xl} version="1.1" width="{w}" height="{h}" '
           f'viewBox="0 0 {w} {h}">\n{d}{body}\n</svg>\n')
    SAVED.append(name)
    os.makedirs(ART, exist_ok=True)
    with open(os.path.join(ART, name + ".svg"), "w") as f:
        f.write(txt)


def text(x, y, s, size, fill="#ffffff", stroke=OUT, sw=None, anchor="middle", extra=""):
    """A bold word with a thick soft outline drawn under the fill."""
    if sw is None:
        sw = max(3, size * 0.16)
    base = f'x="{x}" y="{y}" font-size="{size}" {FONT} text-anchor="{anchor}" {extra}'
    out = ""
    if stroke:
        out += (f'<text {base} fill="{stroke}" stroke="{stroke}" stroke-width="{sw}" '
                f'stroke-linejoin="round">{s}</text>')
    out += f'<text {base} fill="{fill}">{s}</text>'
    return out


def round_button(name, size, top, bottom, icon, ring="#ffffff"):
    """A round candy button; icon is drawn in a 100x100 box centred on 0,0."""
    c = size / 2
    r = c - 5
    defs = lg("g", [(0, top), (1, bottom)]) + lg("hl", [(0, "#ffffff", .75), (1, "#ffffff", 0)])
    s = size / 110
    body = (f'<circle cx="{c}" cy="{c + 3}" r="{r}" fill="{OUT}" opacity=".25"/>'
            f'<circle cx="{c}" cy="{c}" r="{r - 2}" fill="url(#g)" stroke="{OUT}" stroke-width="5"/>'
            f'<circle cx="{c}" cy="{c}" r="{r - 9}" fill="none" stroke="{ring}" stroke-width="3" opacity=".5"/>'
            f'<ellipse cx="{c}" cy="{c - r * .5}" rx="{r * .62}" ry="{r * .3}" fill="url(#hl)"/>'
            f'<g transform="translate({c},{c}) scale({s})">{icon}</g>')
    save(name, size, size, body, defs)


def pill_button(name, w, h, top, bottom, inner):
    """A rounded rectangle button; inner is drawn in the button's own pixels."""
    defs = lg("g", [(0, top), (1, bottom)]) + lg("hl", [(0, "#ffffff", .7), (1, "#ffffff", 0)])
    rr = min(h / 2 - 4, 30)
    body = (f'<rect x="4" y="7" width="{w - 8}" height="{h - 10}" rx="{rr}" fill="{OUT}" opacity=".25"/>'
            f'<rect x="4" y="3" width="{w - 8}" height="{h - 10}" rx="{rr}" fill="url(#g)" stroke="{OUT}" stroke-width="5"/>'
            f'<rect x="{14}" y="9" width="{w - 28}" height="{(h - 10) * .38}" rx="{rr * .7}" fill="url(#hl)"/>'
            + inner)
    save(name, w, h, body, defs)


def star_path(cx, cy, ro, ri, n=5, rot=-90):
    import math
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def sparkle(cx, cy, r, fill="#fff6b0", op=1.0):
    """A four-pointed twinkle."""
    q = r * .22
    return (f'<path d="M{cx},{cy - r} Q{cx + q},{cy - q} {cx + r},{cy} Q{cx + q},{cy + q} {cx},{cy + r} '
            f'Q{cx - q},{cy + q} {cx - r},{cy} Q{cx - q},{cy - q} {cx},{cy - r} Z" fill="{fill}" opacity="{op}"/>')


# ---- food pieces, drawn around 0,0 -------------------------------------------------

def strawberry(x, y, s=1.0, rot=0):
    return (f'<g transform="translate({x},{y}) rotate({rot}) scale({s})">'
            f'<path d="M0,18 C-16,10 -20,-4 -14,-10 C-8,-15 8,-15 14,-10 C20,-4 16,10 0,18 Z" '
            f'fill="#ff4d6d" stroke="{OUT}" stroke-width="3"/>'
            '<g fill="#ffe08a"><circle cx="-6" cy="-3" r="1.6"/><circle cx="5" cy="-4" r="1.6"/>'
            '<circle cx="0" cy="4" r="1.6"/><circle cx="-7" cy="6" r="1.4"/><circle cx="7" cy="5" r="1.4"/></g>'
            f'<path d="M-12,-11 L-5,-9 L0,-16 L5,-9 L12,-11 L6,-5 L0,-8 L-6,-5 Z" fill="#5fcf6a" stroke="{OUT}" '
            'stroke-width="2" stroke-linejoin="round"/>'
            '<ellipse cx="-7" cy="-6" rx="3" ry="2" fill="#ffffff" opacity=".6"/></g>')


def strawberry_piece(x, y, s=1.0, rot=0):
    return (f'<g transform="translate({x},{y}) rotate({rot}) scale({s})">'
            f'<path d="M-12,8 L0,-12 L12,8 Q0,13 -12,8 Z" fill="#ff5c7a" stroke="{OUT}" stroke-width="3" '
            'stroke-linejoin="round"/><path d="M-5,4 L0,-5 L5,4 Z" fill="#ffc2cf"/>'
            '<circle cx="-6" cy="5" r="1.3" fill="#ffe08a"/><circle cx="6" cy="5" r="1.3" fill="#ffe08a"/></g>')


def blueberry(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<circle r="10" fill="#5b5fd6" stroke="{OUT}" stroke-width="3"/>'
            '<circle cx="-3.5" cy="-3.5" r="3" fill="#ffffff" opacity=".45"/>'
            '<path d="M2,-8 L4,-5 L7,-6 L5,-3" fill="none" stroke="#2e2f8a" stroke-width="2" '
            'stroke-linecap="round"/></g>')


def banana_slice(x, y, s=1.0, tilt=1.0):
    return (f'<g transform="translate({x},{y}) scale({s},{s * tilt})">'
            f'<circle r="13" fill="#fff0a8" stroke="{OUT}" stroke-width="3"/>'
            '<circle r="9" fill="#fff8d6"/>'
            '<g fill="#c9a24a"><circle cx="0" cy="-2.2" r=".9"/><circle cx="-1.9" cy="1.1" r=".9"/>'
            '<circle cx="1.9" cy="1.1" r=".9"/></g></g>')


def orange_slice(x, y, s=1.0, rot=0):
    segs = ""
    import math
    for i in range(6):
        a = math.radians(i * 60 + rot)
        segs += f'<line x1="0" y1="0" x2="{11 * math.cos(a):.1f}" y2="{11 * math.sin(a):.1f}"/>'
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<circle r="15" fill="#ff9d2e" stroke="{OUT}" stroke-width="3"/>'
            '<circle r="11.5" fill="#ffc766"/>'
            f'<g stroke="#fff3d6" stroke-width="2">{segs}</g><circle r="2" fill="#fff3d6"/></g>')


def orange_piece(x, y, s=1.0, rot=0):
    return (f'<g transform="translate({x},{y}) rotate({rot}) scale({s})">'
            f'<path d="M-14,4 A14,14 0 0 1 14,4 Z" fill="#ff9d2e" stroke="{OUT}" stroke-width="3" '
            'stroke-linejoin="round"/><path d="M-10,3 A10,10 0 0 1 10,3 Z" fill="#ffc766"/>'
            '<g stroke="#fff3d6" stroke-width="1.6"><line x1="0" y1="3" x2="0" y2="-7"/>'
            '<line x1="0" y1="3" x2="-7" y2="-3"/><line x1="0" y1="3" x2="7" y2="-3"/></g></g>')


def choc_chip(x, y, s=1.0):
    return (f'<path transform="translate({x},{y}) scale({s})" d="M-5,4 Q0,-9 5,4 Q0,6 -5,4 Z" '
            f'fill="#6b3b1f" stroke="#3d200f" stroke-width="1.5"/>')


# ---- the cupcake ---------------------------------------------------------------------

RECIPES = [
    # cream light, cream dark, cup light, cup dark, topping
    ("#ffc2dc", "#ff8fbd", "#9fdcff", "#62b8ef", "strawberry"),
    ("#d9c2ff", "#a98bf0", "#ffe6a0", "#f5c65a", "blueberry"),
    ("#fff0a0", "#ffd84a", "#b9f0c9", "#72d39a", "banana"),
    ("#a9744e", "#7d4f31", "#ffc9a0", "#ff9f66", "orange"),
]


def topping(kind):
    if kind == "strawberry":
        return strawberry(0, -46, 1.2)
    if kind == "blueberry":
        return blueberry(-9, -45, .9) + blueberry(9, -45, .9) + blueberry(0, -54, .9)
    if kind == "banana":
        return banana_slice(0, -48, 1.15, .8)
    if kind == "orange":
        return orange_slice(0, -48, 1.1)
    if kind == "cherry":
        return (f'<path d="M0,-50 Q3,-62 10,-66" fill="none" stroke="{OUT}" stroke-width="3" stroke-linecap="round"/>'
                f'<circle cx="0" cy="-46" r="9" fill="#ff3b5c" stroke="{OUT}" stroke-width="3"/>'
                '<circle cx="-3" cy="-49" r="2.6" fill="#ffffff" opacity=".7"/>')
    return ""


def cupcake(x, y, s=1.0, n=0, kind=None, sprinkles=True):
    """A cupcake about 100 wide and 120 tall around 0,0 (topping up to -66, cup down to 52)."""
    c1, c2, p1, p2, top = RECIPES[n]
    if kind:
        top = kind
    pleats = "".join(f'<line x1="{x1}" y1="8" x2="{x1 * .8:.1f}" y2="50"/>' for x1 in (-24, -12, 0, 12, 24))
    extra = ""
    if top == "orange":
        extra = choc_chip(-18, -4) + choc_chip(14, -8) + choc_chip(-4, -22) + choc_chip(20, -24, .8)
    elif sprinkles:
        cols = ["#ffffff", "#ff6f91", "#6fd3ff", "#ffe066", "#8be78b"]
        pts = [(-26, -2, 30), (18, -4, -40), (-8, -18, 70), (10, -24, 10), (-20, -20, -20), (28, 2, 60)]
        for i, (px, py, a) in enumerate(pts):
            col = cols[(i + n) % len(cols)]
            if col == c1:
                col = "#ffffff"
            extra += (f'<rect x="{px - 4}" y="{py - 1.5}" width="8" height="3" rx="1.5" fill="{col}" '
                      f'transform="rotate({a} {px} {py})"/>')
    key = f"cc{n}{top}{int(sprinkles)}"
    if key not in _SHARED:
        _SHARED[key] = _cupcake_body(key, n, c1, c2, p1, p2, top, pleats, extra)
    return f'<use xlink:href="#{key}" transform="translate({x},{y}) scale({s})"/>'


def _cupcake_body(key, n, c1, c2, p1, p2, top, pleats, extra):
    return (f'<g id="{key}" stroke-linejoin="round">'
            f'<path d="M-40,6 L40,6 L32,48 Q31,53 26,53 L-26,53 Q-31,53 -32,48 Z" fill="{p1}" stroke="{OUT}" stroke-width="4"/>'
            f'<g stroke="{p2}" stroke-width="3" stroke-linecap="round">{pleats}</g>'
            f'<path d="M-46,10 C-56,-6 -40,-16 -32,-13 C-30,-16 30,-16 32,-13 C40,-16 56,-6 46,10 C20,18 -20,18 -46,10 Z" '
            f'fill="{c2}" stroke="{OUT}" stroke-width="4"/>'
            f'<path d="M-36,-10 C-44,-24 -28,-32 -20,-29 C-10,-32 10,-32 20,-29 C28,-32 44,-24 36,-10 C14,-4 -14,-4 -36,-10 Z" '
            f'fill="{c1}" stroke="{OUT}" stroke-width="4"/>'
            f'<path d="M-24,-27 C-30,-40 -14,-46 -6,-42 C-2,-50 4,-50 8,-42 C16,-46 30,-40 24,-27 C8,-22 -8,-22 -24,-27 Z" '
            f'fill="{c1}" stroke="{OUT}" stroke-width="4"/>'
            '<path d="M-30,-16 Q-32,-24 -22,-25" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity=".7"/>'
            '<path d="M-16,-33 Q-18,-40 -10,-40" fill="none" stroke="#ffffff" stroke-width="3.5" stroke-linecap="round" opacity=".7"/>'
            f'{extra}{topping(top)}</g>')
