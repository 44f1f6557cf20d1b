# Draws one batch of the game's SVG pictures (run from any folder: python3 tools/art/b6_baking.py):
# the pouring table, the oven and the cup tray.
from common import *
from kitchen import *
import math

SW = f'stroke="{OUT}" stroke-width="5" stroke-linejoin="round"'
SW3 = f'stroke="{OUT}" stroke-width="3.5" stroke-linejoin="round"'

# Per recipe (the recipe book's order): batter light and dark, baked crust light and dark.
FRUIT = [
    ("#ffc9d8", "#f59ab6", "#f2bd84", "#d6904f"),  # strawberry
    ("#ddd0fb", "#b7a1ee", "#efc48c", "#d49c5e"),  # blueberry
    ("#fff1a8", "#f2d35a", "#f7cf78", "#dca84a"),  # banana
    ("#cf9f7c", "#a9744e", "#a16a45", "#744528"),  # chocolate and orange
]


def bits(n, pts, s=1.0):
    """The recipe's fruit, in small pieces, at the given points."""
    out = ""
    for i, (x, y) in enumerate(pts):
        if n == 0:
            out += strawberry_piece(x, y, .62 * s, (i * 47) % 60 - 30)
        elif n == 1:
            out += blueberry(x, y, .55 * s)
        elif n == 2:
            out += banana_slice(x, y, .5 * s, .7)
        else:
            out += choc_chip(x, y, .9 * s) if i % 2 else orange_piece(x, y, .45 * s, (i * 53) % 50 - 25)
    return out


# ---- pouring table background: a wall with a window and a shelf, a wooden table
d1, wb = wall("#fff0e0", "#ffdcc8")
d2, win = window(930, 96, 250, 180)
d3, tb = table(430)
b = wb + win + tb
b += shelf(90, 262, 330) + jar(150, 262, 62, "#ff8fb0", "#ffe6a8") + jar(225, 262, 78, "#9be37f", "#ffc2dc")
b += jar(300, 262, 56, "#c59bff", "#fff0a0") + cupcake(375, 228, .55, 2)
b += (f'<g transform="translate(1150,288) scale(.7)" {SW}><path d="M-36,0 L36,0 L30,-52 L-30,-52 Z" fill="#ff9d6b"/>'
      f'<path d="M0,-52 Q-36,-96 -52,-130 Q-8,-112 0,-52 Q8,-130 36,-148 Q36,-96 0,-52 Q26,-88 62,-96 Q44,-60 0,-52" fill="#7ad87a"/></g>')
save("pour_bg", 1280, 720, b, d1 + d2 + d3)


# ---- bowls of batter (opening at the top; the bowl tilts about its centre)
def batter_bowl(n):
    c1, c2 = FRUIT[n][0], FRUIT[n][1]
    defs = (lg("bw", [(0, "#ffffff"), (.55, "#ffe3ec"), (1, "#ffb8cf")]) + lg("bt", [(0, c1), (1, c2)])
            + f'<clipPath id="in"><ellipse cx="130" cy="52" rx="108" ry="26"/></clipPath>')
    swirl = (f'<path d="M70,58 Q100,40 130,52 Q160,64 190,46" fill="none" stroke="#ffffff" stroke-width="6" '
             'stroke-linecap="round" opacity=".55"/>')
    pts = [(78, 50), (110, 62), (150, 44), (182, 58), (132, 36)]
    body = (f'<ellipse cx="130" cy="50" rx="120" ry="32" fill="{c2}" {SW}/>'
            f'<g clip-path="url(#in)"><ellipse cx="130" cy="56" rx="112" ry="26" fill="url(#bt)"/>{swirl}'
            f'{bits(n, pts)}</g>'
            f'<path d="M10,50 C14,128 78,166 108,170 L152,170 C182,166 246,128 250,50 A120,32 0 0 1 10,50 Z" fill="url(#bw)" {SW}/>'
            f'<path d="M10,50 A120,32 0 1 0 250,50 A120,32 0 1 0 10,50 Z M22,52 A108,26 0 1 0 238,52 A108,26 0 1 0 22,52 Z" '
            f'fill="#ffffff" fill-rule="evenodd" {SW}/>'
            f'<path d="M30,100 Q44,140 84,158" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round" opacity=".7"/>'
            f'<path d="M40,112 Q130,150 220,112" fill="none" stroke="#ff8fb0" stroke-width="7" stroke-linecap="round" opacity=".7"/>'
            f'<g fill="#ff8fb0"><circle cx="98" cy="142" r="5"/><circle cx="130" cy="148" r="5"/><circle cx="162" cy="142" r="5"/></g>')
    save(f"batter_bowl_{n}", 260, 180, body, defs)


# A stream of batter from the bowl's lip (top) to the cup (bottom). It is drawn turned half
# round, because the scene turns it back so that its fill grows from the lip downward.
def batter_stream(n):
    c1, c2 = FRUIT[n][0], FRUIT[n][1]
    defs = lg("st", [(0, c1), (1, c2)], 0, 0, 1, 0)
    s = (f'<path d="M14,0 L30,0 Q33,40 29,80 Q26,120 30,152 Q40,158 40,164 Q22,172 4,164 Q4,158 14,152 '
         f'Q18,120 15,80 Q11,40 14,0 Z" fill="url(#st)" stroke="{c2}" stroke-width="3"/>'
         f'<path d="M20,6 Q18,80 20,148" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity=".6"/>')
    save(f"batter_stream_{n}", 44, 170, f'<g transform="rotate(180 22 85)">{s}</g>', defs)


for n in range(4):
    batter_bowl(n)
    batter_stream(n)

# ---- the cupcake tray with three paper cups, and the batter that fills a cup
TRAY_CUPS = (110, 300, 490)


def muffin_tray():
    defs = lg("tin", [(0, "#f4f7fb"), (1, "#b9c3d6")]) + lg("tf", [(0, "#d8dfeb"), (1, "#9aa6bc")])
    b = (f'<rect x="40" y="150" width="520" height="40" rx="18" fill="{OUT}" opacity=".18"/>'
         f'<rect x="8" y="86" width="584" height="96" rx="30" fill="url(#tf)" {SW}/>'
         f'<rect x="8" y="30" width="584" height="110" rx="34" fill="url(#tin)" {SW}/>'
         f'<rect x="34" y="40" width="532" height="12" rx="6" fill="#ffffff" opacity=".8"/>'
         f'<rect x="-2" y="70" width="30" height="46" rx="12" fill="#c8d0de" {SW}/>'
         f'<rect x="572" y="70" width="30" height="46" rx="12" fill="#c8d0de" {SW}/>')
    for cx in TRAY_CUPS:
        pleats = "".join(
            f'<line x1="{cx + 76 * math.cos(math.radians(a)):.1f}" y1="{80 + 26 * math.sin(math.radians(a)):.1f}" '
            f'x2="{cx + 64 * math.cos(math.radians(a)):.1f}" y2="{80 + 20 * math.sin(math.radians(a)):.1f}"/>'
            for a in range(0, 360, 24))
        b += (f'<ellipse cx="{cx}" cy="84" rx="82" ry="30" fill="#8e9ab0" {SW}/>'
              f'<ellipse cx="{cx}" cy="80" rx="76" ry="26" fill="#ffffff" stroke="#c9ced8" stroke-width="3"/>'
              f'<g stroke="#d2d7e2" stroke-width="2.5">{pleats}</g>'
              f'<ellipse cx="{cx}" cy="82" rx="62" ry="19" fill="#c3cad7" stroke="#aab3c4" stroke-width="2.5"/>'
              f'<path d="M{cx - 48},90 A48,12 0 0 0 {cx + 48},90 L{cx + 56},84 A58,14 0 0 1 {cx - 56},84 Z" fill="#dde2ea"/>'
              f'<ellipse cx="{cx}" cy="90" rx="46" ry="11" fill="#eef1f6"/>')
    save("muffin_tray", 600, 200, b, defs)


def cup_batter(n):
    c1, c2 = FRUIT[n][0], FRUIT[n][1]
    defs = rg("cb", [(0, c1), (1, c2)], .45, .35, .7)
    pts = [(44, 26), (70, 34), (96, 24), (62, 18), (86, 36)]
    b = (f'<ellipse cx="70" cy="27" rx="64" ry="21" fill="url(#cb)" stroke="{c2}" stroke-width="3"/>'
         f'<ellipse cx="56" cy="20" rx="26" ry="6" fill="#ffffff" opacity=".55"/>' + bits(n, pts, .8))
    save(f"cup_batter_{n}", 140, 54, b, defs)


muffin_tray()
for n in range(4):
    cup_batter(n)


# ---- baked cupcake tops (the dome rises out of a cup; its base line is at y 96)
def baked_top(n):
    c1, c2 = FRUIT[n][2], FRUIT[n][3]
    defs = rg("bk", [(0, c1), (.7, c1), (1, c2)], .45, .3, .75)
    pts = [(46, 50), (80, 34), (114, 52), (62, 72), (100, 74), (80, 56)]
    b = (f'<path d="M6,96 C2,44 44,10 80,10 C116,10 158,44 154,96 Q80,108 6,96 Z" fill="url(#bk)" {SW}/>'
         f'<path d="M30,46 Q46,24 72,20" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity=".55"/>'
         f'<path d="M20,78 Q40,70 54,80 M106,82 Q122,70 140,78" fill="none" stroke="{c2}" stroke-width="4" '
         'stroke-linecap="round" opacity=".8"/>' + bits(n, pts, 1.1))
    save(f"baked_top_{n}", 160, 110, b, defs)


for n in range(4):
    baked_top(n)

# ---- buttons
oven_icon = (f'<g transform="translate(58,56)" {SW}><rect x="-32" y="-30" width="64" height="58" rx="10" fill="#ffffff"/>'
             f'<rect x="-22" y="-12" width="44" height="32" rx="6" fill="#ffb35c"/>'
             f'<circle cx="-16" cy="-21" r="4" fill="#ff8fb0" stroke-width="3"/><circle cx="16" cy="-21" r="4" fill="#ff8fb0" stroke-width="3"/></g>'
             f'<path d="M48,38 Q44,30 50,24 M62,38 Q58,30 64,24" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>')
pill_button("btn_bake", 220, 110, "#a6ec7a", "#3fb548", oven_icon + text(150, 66, "Next", 34, "#ffffff", OUT, 8))

# ---- the oven screen: wall, counter on the right, the oven with its opening left dark
OVEN_X, OVEN_W = 70, 560       # body
OPEN = (110, 250, 480, 270)    # opening x, y, w, h
KNOBS = (160, 540)             # knob centres (y 180)
d1, wb = wall("#fff0e0", "#ffdcc8", tiles_y=300)
defs = d1 + lg("ov", [(0, "#ffffff"), (1, "#ffe6ee")]) + lg("in", [(0, "#2e1c12"), (1, "#5a3620")])
b = wb + counter(460, "#f7c99a", "#ffb3a0")
b += shelf(720, 250, 480) + jar(780, 250, 64, "#ff8fb0", "#ffe6a8") + jar(860, 250, 80, "#8fd6ff", "#fff0a0")
b += cupcake(950, 214, .6, 0) + cupcake(1030, 214, .6, 3) + jar(1110, 250, 58, "#c59bff", "#ffc2dc")
b += (f'<g transform="translate(1190,456)" {SW}><path d="M-30,0 L30,0 L24,-44 L-24,-44 Z" fill="#8fd6ff"/>'
      f'<g fill="#e8b07a"><circle cx="-12" cy="-56" r="13"/><circle cx="12" cy="-58" r="14"/></g></g>')
ox, oy, ow, oh = OPEN
b += (f'<rect x="{OVEN_X + 30}" y="690" width="70" height="26" rx="8" fill="#9aa6bc" {SW}/>'
      f'<rect x="{OVEN_X + OVEN_W - 100}" y="690" width="70" height="26" rx="8" fill="#9aa6bc" {SW}/>'
      f'<rect x="{OVEN_X}" y="120" width="{OVEN_W}" height="580" rx="40" fill="url(#ov)" {SW}/>'
      f'<rect x="{OVEN_X + 16}" y="134" width="{OVEN_W - 32}" height="92" rx="26" fill="#ffc2dc" {SW}/>'
      f'<rect x="{OVEN_X + 40}" y="128" width="{OVEN_W - 80}" height="8" rx="4" fill="#ffffff" opacity=".7"/>')
for kx in KNOBS:
    b += f'<circle cx="{kx}" cy="180" r="44" fill="#ffe6ee" {SW}/>'
    # the "off" mark at the top and the "on" mark a quarter turn to the right
    b += (f'<circle cx="{kx}" cy="{180 - 38}" r="3.5" fill="{OUT}"/>'
          f'<circle cx="{kx + 58}" cy="180" r="7" fill="#ff6f6f" stroke="{OUT}" stroke-width="3"/>')
b += (f'<rect x="262" y="146" width="176" height="68" rx="16" fill="#3a2418" {SW}/>'
      f'<rect x="274" y="156" width="152" height="48" rx="10" fill="#4b2e1c"/>'
      f'<rect x="{ox}" y="{oy}" width="{ow}" height="{oh}" rx="28" fill="url(#in)" {SW}/>'
      f'<rect x="{ox + 20}" y="{oy + 18}" width="{ow - 40}" height="{oh - 40}" rx="20" fill="#ff9d4c" opacity=".14"/>'
      f'<g fill="none" stroke="#ffb35c" stroke-width="5" stroke-linecap="round" opacity=".75">'
      f'<path d="M{ox + 40},{oy + 30} L{ox + ow - 40},{oy + 30}"/><path d="M{ox + 40},{oy + oh - 18} L{ox + ow - 40},{oy + oh - 18}"/></g>'
      f'<g stroke="#c8ccd8" stroke-width="6" stroke-linecap="round"><line x1="{ox + 14}" y1="445" x2="{ox + ow - 14}" y2="445"/>'
      + "".join(f'<line x1="{x}" y1="437" x2="{x}" y2="453"/>' for x in range(ox + 40, ox + ow - 20, 50)) + '</g>'
      f'<rect x="{OVEN_X + 24}" y="548" width="{OVEN_W - 48}" height="128" rx="20" fill="#ffffff" opacity=".5" {SW}/>'
      f'<rect x="{OVEN_X + 220}" y="652" width="120" height="14" rx="7" fill="#ffe08a" stroke="{OUT}" stroke-width="3"/>'
      f'<path d="M{OVEN_X + 14},150 L{OVEN_X + 14},680" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity=".8"/>')
save("oven_bg", 1280, 720, b, defs)

# the knob: a grip across it, its pointer at the top (turned a quarter to the right, it points at "on")
defs = rg("kn", [(0, "#ffffff"), (1, "#e3e8f2")], .4, .35, .7)
b = (f'<circle cx="45" cy="45" r="38" fill="url(#kn)" {SW}/>'
     f'<rect x="37" y="10" width="16" height="70" rx="8" fill="#ff8fb0" {SW3}/>'
     f'<circle cx="45" cy="20" r="4" fill="#ffffff"/>'
     f'<path d="M22,30 Q28,18 40,14" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity=".8"/>')
save("oven_knob", 90, 90, b, defs)

# the closed door: a frame with a handle and a glass window the tray shows through
defs = lg("dr", [(0, "#ffffff"), (1, "#ffd6e4")]) + lg("gl", [(0, "#2e1c12", .35), (1, "#2e1c12", .55)])
b = (f'<path d="M30,4 L470,4 Q496,4 496,30 L496,260 Q496,286 470,286 L30,286 Q4,286 4,260 L4,30 Q4,4 30,4 Z '
     f'M74,70 L426,70 Q446,70 446,90 L446,236 Q446,256 426,256 L74,256 Q54,256 54,236 L54,90 Q54,70 74,70 Z" '
     f'fill="url(#dr)" fill-rule="evenodd" {SW}/>'
     f'<rect x="54" y="70" width="392" height="186" rx="20" fill="url(#gl)" {SW}/>'
     f'<path d="M110,240 L190,86 M150,240 L214,116" stroke="#ffffff" stroke-width="10" stroke-linecap="round" opacity=".28"/>'
     f'<rect x="90" y="22" width="320" height="24" rx="12" fill="#d8dfeb" {SW}/>'
     f'<rect x="104" y="27" width="150" height="6" rx="3" fill="#ffffff" opacity=".9"/>')
save("oven_door_closed", 500, 290, b, defs)

# the open door, folded down toward the player: its inside and its handle at the near edge
defs = lg("do", [(0, "#ffe6ee"), (1, "#ffffff")])
b = (f'<path d="M34,4 L526,4 L556,112 Q558,126 544,126 L16,126 Q2,126 4,112 Z" fill="url(#do)" {SW}/>'
     f'<path d="M84,18 L476,18 L494,92 L66,92 Z" fill="#3a2418" opacity=".5" {SW3}/>'
     f'<path d="M120,80 L160,26 M168,80 L200,36" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity=".25"/>'
     f'<rect x="110" y="102" width="340" height="18" rx="9" fill="#d8dfeb" {SW3}/>')
save("oven_door_open", 560, 130, b, defs)

# the warm light inside while the oven bakes
defs = rg("gw", [(0, "#ffc04d", .95), (.55, "#ff9330", .7), (1, "#ff8a2a", 0)], .5, .55, .6)
save("oven_glow", 480, 270, '<rect width="480" height="270" rx="28" fill="url(#gw)"/>', defs)

# the cooling rack the baked tray goes to
b = (f'<rect x="10" y="12" width="520" height="40" rx="14" fill="none" stroke="{OUT}" stroke-width="6"/>'
     f'<rect x="10" y="12" width="520" height="40" rx="14" fill="none" stroke="#dfe4ee" stroke-width="2.5"/>'
     + "".join(f'<line x1="{x}" y1="14" x2="{x}" y2="50" stroke="{OUT}" stroke-width="3.5"/>' for x in range(50, 520, 40))
     + f'<line x1="14" y1="32" x2="526" y2="32" stroke="{OUT}" stroke-width="3.5"/>'
     + f'<rect x="40" y="50" width="14" height="16" rx="4" fill="#9aa6bc" {SW3}/>'
     + f'<rect x="486" y="50" width="14" height="16" rx="4" fill="#9aa6bc" {SW3}/>')
save("cooling_rack", 540, 70, b)

# ---- paper cups: designs by number; 0 is the plain cup the cupcake is baked in
CUP_W, CUP_H = 204, 170
RIM = (102, 24, 98, 20)  # centre x, y, rx, ry of the cup's opening
BODY = "M4,24 L40,160 Q42,168 52,168 L152,168 Q162,168 164,160 L200,24 A98,20 0 0 1 4,24 Z"
CUP_DESIGNS = [
    # body, pleats, inside, pattern
    ("#ffffff", "#d9dde6", "#eef1f6", None),
    ("#ffb3cf", "#ff8fb6", "#ff9cc1", "dots"),
    ("#9fdcff", "#62b8ef", "#7cc6f5", "stripes"),
    ("#b9f0c9", "#72d39a", "#8fe0ac", "stars"),
    ("#ffe6a0", "#f5c65a", "#f7d27a", "zigzag"),
    ("#d9c2ff", "#a98bf0", "#bfa6f7", "hearts"),
    ("#ffc9a0", "#ff9f66", "#ffb07e", "rainbow"),
]


def heart(x, y, s, fill):
    return (f'<path transform="translate({x},{y}) scale({s})" d="M0,6 C-10,-2 -10,-12 -4,-12 C-1,-12 0,-9 0,-8 '
            f'C0,-9 1,-12 4,-12 C10,-12 10,-2 0,6 Z" fill="{fill}"/>')


def pattern(kind):
    if kind == "dots":
        return "".join(f'<circle cx="{x}" cy="{y}" r="9" fill="#ffffff"/>'
                       for y, xs in ((70, (40, 82, 124, 166)), (112, (60, 102, 144)), (150, (82, 122)))
                       for x in xs)
    if kind == "stripes":
        return "".join(f'<path d="M{x},20 L{x * .78 + 22:.1f},170 L{x * .78 + 40:.1f},170 L{x + 20},20 Z" fill="#ffffff" opacity=".85"/>'
                       for x in (8, 58, 108, 158))
    if kind == "stars":
        return "".join(f'<path d="{star_path(x, y, 13, 6)}" fill="#ffe066" stroke="{OUT}" stroke-width="2"/>'
                       for x, y in ((52, 76), (110, 66), (160, 84), (78, 124), (134, 128), (104, 158)))
    if kind == "zigzag":
        zz = " L".join(f"{x},{96 + (10 if i % 2 else -10)}" for i, x in enumerate(range(0, 214, 17)))
        return (f'<path d="M{zz}" fill="none" stroke="#ff9d2e" stroke-width="11" stroke-linejoin="round"/>'
                f'<path d="M{zz}" transform="translate(0,42)" fill="none" stroke="#ff6f91" stroke-width="7" stroke-linejoin="round"/>')
    if kind == "hearts":
        return "".join(heart(x, y, 1.3, "#ffffff") for x, y in ((50, 78), (102, 70), (154, 80), (76, 120), (130, 122), (102, 158)))
    if kind == "rainbow":
        cols = ["#ff6f91", "#ffe066", "#8be78b", "#6fd3ff"]
        return "".join(f'<rect x="0" y="{56 + i * 26}" width="204" height="14" fill="{c}" opacity=".9"/>' for i, c in enumerate(cols))
    return ""


def cup_parts(n):
    body, pleat, inside, pat = CUP_DESIGNS[n]
    cx, cy, rx, ry = RIM
    pleats = "".join(f'<line x1="{x}" y1="{cy + 14}" x2="{102 + (x - 102) * .62:.1f}" y2="166"/>' for x in range(22, 190, 20))
    back = (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{inside}" {SW}/>'
            f'<ellipse cx="{cx}" cy="{cy + 4}" rx="{rx - 16}" ry="{ry - 8}" fill="{pleat}" opacity=".35"/>')
    front = (f'<clipPath id="cc{n}"><path d="{BODY}"/></clipPath>'
             f'<path d="{BODY}" fill="{body}"/>'
             f'<g clip-path="url(#cc{n})"><g stroke="{pleat}" stroke-width="4" stroke-linecap="round">{pleats}</g>{pattern(pat)}</g>'
             f'<path d="{BODY}" fill="none" {SW}/>'
             f'<path d="M22,60 L44,150" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity=".5"/>')
    return back, front


for n in range(len(CUP_DESIGNS)):
    back, front = cup_parts(n)
    save(f"cup_back_{n}", CUP_W, CUP_H, back)
    save(f"cup_front_{n}", CUP_W, CUP_H, front)
    if n > 0:
        # the shelf cup: both halves at the shelf's size (the docked cup grows 1.7 times to the table's)
        save(f"{n:02d}", 120, 100, f'<g transform="scale({120 / CUP_W:.5f})">{back}{front}</g>')

# ---- the cup tray background: a long shelf for the cups, a table with a cake plate
d1, wb = wall("#fff3e6", "#ffe3d0")
d2, tb = table(440)
b = wb + bunting(-10, 16)
b += (f'<rect x="40" y="248" width="1200" height="22" rx="8" fill="#d9a06b" {SW}/>'
      + "".join(f'<path d="M{x},270 L{x},300 L{x + 34},270" fill="#c98b5a" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>'
                for x in (90, 620, 1150)))
b += tb
b += (f'<ellipse cx="640" cy="607" rx="190" ry="34" fill="{OUT}" opacity=".15"/>'
      f'<ellipse cx="640" cy="593" rx="176" ry="36" fill="#ffffff" {SW}/>'
      f'<ellipse cx="640" cy="587" rx="140" ry="24" fill="#ffe6ef"/>'
      + sparkle(250, 380, 18, "#ffffff") + sparkle(1040, 370, 14, "#ffffff"))
save("cups_bg", 1280, 720, b, d1 + d2)
