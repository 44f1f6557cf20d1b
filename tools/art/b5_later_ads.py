# Draws one batch of the game's SVG pictures (run from any folder: python3 tools/art/b5_later_ads.py).
from common import *
from kitchen import *
import math, random

SW = f'stroke="{OUT}" stroke-width="5" stroke-linejoin="round"'

# ---- pouring: a table with the cupcake mould
d1, wb = wall("#fff0e0", "#ffdcc8", tiles_y=None)
d2, win = window(860, 90, 260, 200)
d3, tb = table(420)
b = wb + win + tb
b += (shelf(120, 230, 320) + jar(170, 230, 60, "#ff8fb0", "#ffe6a8") + cupcake(260, 195, .6, 1) + jar(350, 230, 70, "#8fd6ff", "#fff0a0"))
defs = d1 + d2 + d3 + lg("tin", [(0, "#eef2f8"), (1, "#b8c2d4")])
b += (f'<ellipse cx="640" cy="640" rx="330" ry="36" fill="{OUT}" opacity=".18"/>'
      f'<rect x="320" y="470" width="640" height="170" rx="40" fill="url(#tin)" {SW}/>'
      f'<rect x="340" y="482" width="600" height="14" rx="7" fill="#ffffff" opacity=".7"/>')
for i in range(3):
    cx = 430 + i * 210
    b += (f'<ellipse cx="{cx}" cy="550" rx="86" ry="40" fill="#9aa6bc" {SW}/>'
          f'<ellipse cx="{cx}" cy="556" rx="70" ry="30" fill="#ffc2dc" stroke="#e8578a" stroke-width="3"/>'
          + "".join(f'<line x1="{cx + 70 * math.cos(math.radians(a)):.1f}" y1="{556 + 30 * math.sin(math.radians(a)):.1f}" '
                    f'x2="{cx + 50 * math.cos(math.radians(a)):.1f}" y2="{556 + 20 * math.sin(math.radians(a)):.1f}" stroke="#e8578a" stroke-width="2"/>'
                    for a in range(0, 360, 30)))
save("pouring_bg", 1280, 720, b, defs)

# ---- baking: an oven whose opening is left open for the door picture
d1, wb = wall("#fff0e0", "#ffdcc8", tiles_y=260)
defs = d1 + lg("ov", [(0, "#ffffff"), (1, "#e3e8f2")]) + lg("in", [(0, "#3a2418"), (1, "#6b4226")])
b = wb + counter(560, "#f7c99a", "#ffb3a0", doors=False)
b += (f'<rect x="330" y="90" width="620" height="560" rx="40" fill="url(#ov)" {SW}/>'
      f'<rect x="350" y="110" width="580" height="100" rx="24" fill="#ffc2dc" {SW}/>')
for kx in (430, 850):
    b += f'<circle cx="{kx}" cy="160" r="38" fill="#ffffff" {SW}/>'
    for a in range(-135, 136, 45):
        r = math.radians(a - 90)
        b += (f'<line x1="{kx + 42 * math.cos(r):.1f}" y1="{160 + 42 * math.sin(r):.1f}" x2="{kx + 48 * math.cos(r):.1f}" '
              f'y2="{160 + 48 * math.sin(r):.1f}" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>')
b += (f'<rect x="560" y="130" width="160" height="60" rx="14" fill="#3a2418" {SW}/>'
      f'<rect x="570" y="140" width="140" height="40" rx="10" fill="#6b4226" opacity=".6"/>'
      f'<rect x="380" y="240" width="520" height="370" rx="30" fill="url(#in)" {SW}/>'
      f'<rect x="400" y="260" width="480" height="330" rx="22" fill="#ff9d4c" opacity=".18"/>'
      f'<g stroke="#c8ccd8" stroke-width="6" stroke-linecap="round"><line x1="400" y1="470" x2="880" y2="470"/>'
      + "".join(f'<line x1="{x}" y1="462" x2="{x}" y2="478"/>' for x in range(430, 880, 50)) + '</g>'
      f'<g fill="#ff9d4c" opacity=".8">' + "".join(f'<rect x="{x}" y="590" width="50" height="8" rx="4"/>' for x in range(420, 860, 80)) + '</g>'
      f'<rect x="360" y="654" width="60" height="30" rx="8" fill="#9aa6bc" {SW}/><rect x="860" y="654" width="60" height="30" rx="8" fill="#9aa6bc" {SW}/>'
      f'<path d="M348,120 L348,620" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity=".8"/>')
b += (f'<g transform="translate(160,560)" {SW}><path d="M-50,0 L50,0 L44,-80 L-44,-80 Z" fill="#8fd6ff"/>'
      f'<g fill="#e8b07a"><circle cx="-20" cy="-96" r="16"/><circle cx="16" cy="-100" r="18"/></g></g>'
      + cupcake(1120, 506, .9, 2))
save("baking_bg", 1280, 720, b, defs)

# ---- cup tray: shelves of paper cups
d1, wb = wall("#fff3e6", "#ffe3d0")
d2, tb = table(500)
b = wb + tb
CUPS = [("#9fdcff", "#62b8ef"), ("#ffc2dc", "#ff8fbd"), ("#b9f0c9", "#72d39a"), ("#ffe6a0", "#f5c65a"),
        ("#d9c2ff", "#a98bf0"), ("#ffc9a0", "#ff9f66")]


def paper_cup(x, y, s, c):
    p1, p2 = c
    pleats = "".join(f'<line x1="{x1}" y1="-18" x2="{x1 * .78:.1f}" y2="18"/>' for x1 in (-20, -10, 0, 10, 20))
    import common
    key = "pc" + p1[1:]
    common._SHARED[key] = (f'<g id="{key}"><path d="M-32,-20 L32,-20 L24,20 L-24,20 Z" fill="{p1}" {SW}/>'
                           f'<g stroke="{p2}" stroke-width="3" stroke-linecap="round">{pleats}</g>'
                           f'<ellipse cx="0" cy="-20" rx="32" ry="6" fill="#ffffff" opacity=".6" {SW}/></g>')
    return f'<use xlink:href="#{key}" transform="translate({x},{y}) scale({s})"/>'



for row, y in enumerate((160, 330)):
    b += shelf(110, y, 1060)
    for i in range(6):
        x = 190 + i * 180
        c = CUPS[(i + row * 3) % 6]
        for k in range(3):
            b += paper_cup(x, y - 24 - k * 14, 1.2, c)
b += sparkle(80, 80, 16, "#ffffff") + sparkle(1210, 70, 12, "#ffffff")
save("decoration_bg", 1280, 720, b, d1 + d2)

# ---- topping: a table with a cake stand
d1, wb = wall("#fff0f4", "#ffdce6")
d2, win = window(120, 110, 240, 190)
d3, tb = table(460, "#f7d0a8", "#e0a878")
b = wb + win + tb
b += (f'<g {SW}><ellipse cx="640" cy="600" rx="230" ry="44" fill="#ffffff"/>'
      f'<ellipse cx="640" cy="592" rx="200" ry="32" fill="#ffe6ef"/>'
      f'<path d="M600,636 L680,636 L700,690 L580,690 Z" fill="#ffffff"/></g>'
      + cupcake(1080, 520, 1.0, 0) + cupcake(1190, 540, .8, 3)
      + f'<g transform="translate(190,560)" {SW}><path d="M-40,0 Q-44,-50 0,-52 Q44,-50 40,0 Z" fill="#ffb3cf"/>'
        f'<path d="M-8,-52 L-30,-130 Q-20,-150 0,-140 L14,-52" fill="#ffffff"/></g>')
save("topping_bg", 1280, 720, b, d1 + d2 + d3)

# ---- sprinkles: a festive table
d1, wb = wall("#f4ecff", "#ffe0ef")
b = wb + bunting(40) + bunting(150, 11)
for (x, y, c) in ((120, 330, "#ff8fb0"), (200, 290, "#8fd6ff"), (1090, 300, "#ffe066"), (1170, 340, "#9be37f")):
    b += (f'<path d="M{x},{y + 60} Q{x + 10},{y + 140} {x - 4},{y + 220}" fill="none" stroke="{OUT}" stroke-width="3"/>'
          f'<ellipse cx="{x}" cy="{y}" rx="44" ry="54" fill="{c}" {SW}/>'
          f'<path d="M{x - 8},{y + 52} L{x + 8},{y + 52} L{x},{y + 64} Z" fill="{c}" {SW}/>'
          f'<ellipse cx="{x - 16}" cy="{y - 20}" rx="9" ry="16" fill="#ffffff" opacity=".6"/>')
d2, tb = table(500, "#ffffff", "#f2e6f7")
b += tb.replace('stroke="#6b4226" stroke-width="3" opacity=".25"', 'stroke="#ff8fb0" stroke-width="3" opacity=".0"')
b += (f'<rect x="-10" y="500" width="1300" height="70" fill="#ff8fb0" stroke="{OUT}" stroke-width="5"/>'
      + "".join(f'<path d="M{x},570 Q{x + 40},610 {x + 80},570" fill="#ff8fb0" stroke="{OUT}" stroke-width="5"/>' for x in range(-20, 1290, 80)))
random.seed(9)
cols = ["#ff6f91", "#6fd3ff", "#ffe066", "#8be78b", "#c59bff"]
for i in range(60):
    x, y = random.uniform(0, 1280), random.uniform(220, 480)
    b += f'<rect x="{x:.0f}" y="{y:.0f}" width="14" height="6" rx="3" fill="{cols[i % 5]}" transform="rotate({random.randint(0, 180)} {x:.0f} {y:.0f})"/>'
save("sprinkles_bg", 1280, 720, b, d1 + d2)

# ---- house ads
AD_TAG = lambda x, y: (f'<rect x="{x}" y="{y}" width="64" height="34" rx="10" fill="#ffe066" {SW}/>'
                       + text(x + 32, y + 26, "AD", 22, OUT, None))
defs = lg("ab", [(0, "#ffb3cf"), (1, "#ff7fae")], 0, 0, 1, 0)
b = (f'<rect x="3" y="3" width="722" height="84" rx="20" fill="url(#ab)" {SW}/>'
     f'<rect x="12" y="10" width="704" height="22" rx="11" fill="#ffffff" opacity=".35"/>'
     + cupcake(54, 48, .58, 0, "cherry")
     + text(372, 55, "Muffora - bake more cupcakes!", 26, "#ffffff", OUT, 7)
     + AD_TAG(652, 28))
save("ad_banner", 728, 90, b, defs)


def sunburst(cx, cy, c1, c2):
    d = rg("sb", [(0, "#ffffff", .9), (1, "#ffffff", 0)])
    rays = ""
    for i in range(24):
        a1, a2 = math.radians(i * 15), math.radians(i * 15 + 7.5)
        rays += f'<path d="M{cx},{cy} L{cx + 1600 * math.cos(a1):.0f},{cy + 1600 * math.sin(a1):.0f} L{cx + 1600 * math.cos(a2):.0f},{cy + 1600 * math.sin(a2):.0f} Z"/>'
    b = (f'<rect width="1280" height="720" fill="{c1}"/><g fill="{c2}">{rays}</g>'
         f'<circle cx="{cx}" cy="{cy}" r="420" fill="url(#sb)"/>')
    return d, b


d1, sb = sunburst(640, 360, "#ffb3cf", "#ffc9dc")
b = sb + (cupcake(640, 380, 3.3, 0, "cherry")
          + text(640, 120, "Muffora", 110, "#ffffff", OUT, 28)
          + text(640, 690, "Bake more cupcakes!", 52, "#ffffff", OUT, 12)
          + sparkle(300, 260, 40, "#ffffff") + sparkle(980, 240, 34, "#ffffff") + sparkle(1000, 520, 26, "#fff6b0")
          + sparkle(270, 520, 30, "#fff6b0")
          + cupcake(200, 400, 1.2, 1) + cupcake(1080, 400, 1.2, 2)
          + f'<rect x="20" y="20" width="110" height="56" rx="16" fill="#ffe066" {SW}/>' + text(75, 62, "AD", 34, OUT, None))
save("ad_interstitial", 1280, 720, b, d1)

d1, sb = sunburst(640, 340, "#bfe0ff", "#d6ebff")
defs = d1 + lg("tv", [(0, "#ff8fb0"), (1, "#ff4f7d")])
b = sb + (f'<rect x="400" y="150" width="480" height="330" rx="50" fill="url(#tv)" stroke="{OUT}" stroke-width="8"/>'
          f'<rect x="440" y="185" width="400" height="260" rx="30" fill="#ffffff" stroke="{OUT}" stroke-width="6"/>'
          f'<path d="M590,245 L720,315 L590,385 Z" fill="#ff4f7d" stroke="{OUT}" stroke-width="8" stroke-linejoin="round"/>'
          f'<g transform="translate(860,440) scale(1.6)">'
          f'<path d="M-20,4 L-20,-12 A20,20 0 0 1 20,-12 L20,4" fill="none" stroke="{OUT}" stroke-width="14" stroke-linecap="round"/>'
          f'<path d="M-20,4 L-20,-12 A20,20 0 0 1 20,-12 L20,4" fill="none" stroke="#c8ccd8" stroke-width="7" stroke-linecap="round"/>'
          f'<rect x="-34" y="0" width="68" height="46" rx="12" fill="#ffd23f" stroke="{OUT}" stroke-width="5"/>'
          f'<circle cx="0" cy="20" r="7" fill="{OUT}"/></g>'
          + text(640, 600, "Watch to unlock!", 80, "#ffffff", OUT, 20)
          + cupcake(250, 380, 1.6, 3) + cupcake(1040, 300, 1.3, 1)
          + sparkle(300, 150, 30, "#ffffff") + sparkle(1160, 560, 26, "#ffffff")
          + f'<rect x="20" y="20" width="110" height="56" rx="16" fill="#ffe066" {SW}/>' + text(75, 62, "AD", 34, OUT, None))
save("ad_rewarded", 1280, 720, b, defs)

x_icon = (f'<path d="M-20,-20 L20,20 M20,-20 L-20,20" stroke="{OUT}" stroke-width="20" stroke-linecap="round"/>'
          f'<path d="M-20,-20 L20,20 M20,-20 L-20,20" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>')
round_button("ad_close", 80, "#9a94ac", "#5e5872", f'<g transform="scale(.85)">{x_icon}</g>')
