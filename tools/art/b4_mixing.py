# Draws one batch of the game's SVG pictures (run from any folder: python3 tools/art/b4_mixing.py).
from common import *
from kitchen import *
import math, random

SW = f'stroke="{OUT}" stroke-width="5" stroke-linejoin="round"'

# ---- background: counter seen from the front
d1, wb = wall("#fff0e0", "#ffe0cc", tiles_y=250)
b = wb
# upper cupboards
for x in (40, 300, 860, 1120):
    b += (f'<rect x="{x}" y="-20" width="230" height="190" rx="18" fill="#ffc9b3" stroke="{OUT}" stroke-width="5"/>'
          f'<rect x="{x + 18}" y="0" width="194" height="150" rx="12" fill="#ffffff" opacity=".35" stroke="{OUT}" stroke-width="3"/>'
          f'<rect x="{x + 95}" y="140" width="40" height="12" rx="6" fill="#ffe08a" stroke="{OUT}" stroke-width="3"/>')
b += (f'<line x1="640" y1="0" x2="640" y2="70" stroke="{OUT}" stroke-width="4"/>'
      f'<path d="M586,120 Q590,70 640,68 Q690,70 694,120 Z" fill="#8fd6ff" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>'
      f'<ellipse cx="640" cy="124" rx="24" ry="10" fill="#fff6b0" stroke="{OUT}" stroke-width="4"/>')
b += shelf(120, 330, 300) + jar(170, 330, 60, "#ff8fb0", "#ffe6a8") + jar(240, 330, 74, "#9be37f", "#ffc2dc") + jar(310, 330, 56, "#c59bff", "#fff0a0")
b += (f'<g transform="translate(1070,520)" {SW}><path d="M-40,0 L40,0 L32,-60 L-32,-60 Z" fill="#ff9d6b"/>'
      f'<path d="M0,-60 Q-40,-110 -60,-150 Q-10,-130 0,-60 Q10,-150 40,-170 Q40,-110 0,-60 Q30,-100 70,-110 Q50,-70 0,-60" fill="#7ad87a"/></g>'
      f'<g transform="translate(210,520)" {SW}><rect x="-50" y="-90" width="100" height="90" rx="16" fill="#ffffff"/>'
      f'<rect x="-56" y="-104" width="112" height="22" rx="10" fill="#ff8fb0"/><circle cx="0" cy="-46" r="20" fill="#ffe6a8"/></g>')
b += counter(520, "#f7c99a", "#ffb3a0")
save("mixing_bg", 1280, 720, b, d1)

# ---- bowl front and its opening
defs = (lg("bw", [(0, "#bfe6ff"), (.6, "#8fcff5"), (1, "#5fa8e0")]) + lg("lip", [(0, "#e6f6ff"), (1, "#bfe6ff")]))
body = (f'<path d="M10,62 C14,180 110,236 170,240 L250,240 C310,236 406,180 410,62 A200,52 0 0 1 10,62 Z" fill="url(#bw)" {SW}/>'
        # the rim all round the opening; the inside is drawn separately behind the contents
        f'<path d="M10,62 A200,52 0 1 0 410,62 A200,52 0 1 0 10,62 Z M26,64 A184,44 0 1 0 394,64 A184,44 0 1 0 26,64 Z" fill="url(#lip)" fill-rule="evenodd" {SW}/>'
        f'<path d="M150,240 Q210,258 270,240" fill="#5fa8e0" {SW}/>'
        f'<path d="M50,120 Q70,180 120,206" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round" opacity=".55"/>'
        f'<path d="M300,170 Q330,150 345,130" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity=".35"/>'
        f'<g fill="#ffffff" opacity=".6"><circle cx="150" cy="160" r="9"/><circle cx="210" cy="172" r="9"/><circle cx="270" cy="160" r="9"/></g>')
save("bowl", 420, 260, body, defs)

defs = lg("in", [(0, "#5fa8e0"), (.55, "#a8dcff"), (1, "#d9f1ff")])
body = (f'<ellipse cx="190" cy="60" rx="187" ry="47" fill="url(#in)"/>'
        f'<path d="M40,54 Q190,20 340,54" fill="none" stroke="#4a90c8" stroke-width="6" opacity=".35" stroke-linecap="round"/>')
save("bowl_inside", 380, 120, body, defs)

# ---- flour bag
defs = lg("kr", [(0, "#f7e3bd"), (1, "#e3c290")])
wheat = ""
for i in range(4):
    y = 160 - i * 16
    wheat += (f'<ellipse cx="90" cy="{y}" rx="6" ry="11" transform="rotate(-30 90 {y})" fill="#f5b942" stroke="{OUT}" stroke-width="3"/>'
              f'<ellipse cx="110" cy="{y}" rx="6" ry="11" transform="rotate(30 110 {y})" fill="#f5b942" stroke="{OUT}" stroke-width="3"/>')
body = (f'<path d="M30,64 L170,64 L186,236 Q186,252 170,252 L30,252 Q14,252 14,236 Z" fill="url(#kr)" {SW}/>'
        f'<path d="M26,66 L36,22 L52,34 L68,20 L84,34 L100,20 L116,34 L132,20 L148,34 L164,22 L174,66 Z" fill="#fff1d6" {SW}/>'
        f'<path d="M30,64 L170,64" stroke="{OUT}" stroke-width="5"/>'
        f'<ellipse cx="100" cy="150" rx="58" ry="62" fill="#ffffff" {SW}/>'
        f'<line x1="100" y1="196" x2="100" y2="104" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>{wheat}'
        f'<ellipse cx="100" cy="98" rx="6" ry="11" fill="#f5b942" stroke="{OUT}" stroke-width="3"/>'
        f'<path d="M36,90 L30,230" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity=".45"/>'
        f'<g fill="#ffffff"><circle cx="70" cy="14" r="7"/><circle cx="88" cy="8" r="5"/><circle cx="122" cy="12" r="6"/></g>')
save("flour_bag", 200, 260, body, defs)

# ---- milk bottle
defs = lg("gl", [(0, "#ffffff"), (1, "#eef4fb")], 0, 0, 1, 0)
body = (f'<path d="M50,48 L90,48 L90,80 Q126,104 126,140 L126,254 Q126,272 108,272 L32,272 Q14,272 14,254 L14,140 Q14,104 50,80 Z" fill="url(#gl)" {SW}/>'
        # an open neck with a lip at the top, no cap: the bottle pours from here
        f'<path d="M50,80 L52,22 L88,22 L90,80" fill="url(#gl)" {SW}/>'
        f'<rect x="44" y="12" width="52" height="16" rx="8" fill="#eef4fb" {SW}/>'
        f'<ellipse cx="70" cy="16" rx="16" ry="3.5" fill="#ffffff" stroke="#c9d6e4" stroke-width="2"/>'
        f'<rect x="56" y="30" width="8" height="44" rx="4" fill="#ffffff" opacity=".7"/>'
        f'<rect x="14" y="150" width="112" height="76" fill="#8fd6ff" stroke="{OUT}" stroke-width="4"/>'
        f'<path d="M70,162 Q86,186 86,198 A16,16 0 0 1 54,198 Q54,186 70,162 Z" fill="#ffffff" stroke="{OUT}" stroke-width="3.5"/>'
        f'<path d="M34,238 Q40,230 50,234 Q60,232 58,242 Q56,252 44,250 Q32,250 34,238 Z" fill="#3a2418"/>'
        f'<path d="M92,240 Q100,236 106,242 Q110,250 100,252 Q88,252 92,240 Z" fill="#3a2418"/>'
        f'<path d="M30,130 L30,240" stroke="#dbe8f5" stroke-width="8" stroke-linecap="round"/>')
save("milk_bottle", 140, 280, body, defs)

# ---- water jug
defs = lg("wt", [(0, "#bfe9ff"), (1, "#6fc3f5")])
jug = "M30,40 L128,40 L136,70 Q150,150 140,230 Q138,250 118,250 L40,250 Q20,250 18,230 Q10,150 28,70 L8,50 Q4,38 18,38 Z"
body = (f'<path d="M130,80 Q176,86 172,140 Q168,188 134,196" fill="none" stroke="{OUT}" stroke-width="20" stroke-linecap="round"/>'
        f'<path d="M130,80 Q176,86 172,140 Q168,188 134,196" fill="none" stroke="#e6f6ff" stroke-width="10" stroke-linecap="round"/>'
        f'<path d="{jug}" fill="#eaf7ff" fill-opacity=".9" {SW}/>'
        f'<path d="M21,110 Q50,100 80,110 Q110,120 140,108 Q146,170 138,228 Q136,242 118,242 L40,242 Q26,242 24,228 Q16,170 21,110 Z" fill="url(#wt)"/>'
        f'<path d="M21,110 Q50,100 80,110 Q110,120 140,108" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>'
        f'<path d="{jug}" fill="none" {SW}/>'
        f'<path d="M40,70 L36,220" stroke="#ffffff" stroke-width="9" stroke-linecap="round" opacity=".7"/>'
        f'<circle cx="96" cy="160" r="6" fill="#ffffff" opacity=".7"/><circle cx="110" cy="190" r="4" fill="#ffffff" opacity=".7"/>')
save("water_jug", 180, 260, body, defs)

# ---- egg and its cracking frames
EGG = "M60,8 C92,8 112,66 112,96 C112,126 88,144 60,144 C32,144 8,126 8,96 C8,66 28,8 60,8 Z"
ZZ = [(0, 82), (22, 72), (36, 88), (52, 72), (66, 88), (82, 72), (96, 88), (120, 78)]
zz = " L".join(f"{x},{y}" for x, y in ZZ)
defs_egg = (rg("eg", [(0, "#ffffff"), (.7, "#fff4e2"), (1, "#f5dfc0")], .4, .35, .7)
            + f'<clipPath id="top"><path d="M0,0 L120,0 L{zz[::-1] if False else ""}"/></clipPath>')
top_clip = "M0,0 L" + zz + " L120,0 Z"
bot_clip = "M0,150 L" + zz + " L120,150 Z"
defs_egg = (rg("eg", [(0, "#ffffff"), (.7, "#fff4e2"), (1, "#f5dfc0")], .4, .35, .7)
            + f'<clipPath id="top"><path d="{top_clip}"/></clipPath><clipPath id="bot"><path d="{bot_clip}"/></clipPath>'
            + f'<clipPath id="eggc"><path d="{EGG}"/></clipPath>')
egg_whole = (f'<path d="{EGG}" fill="url(#eg)" {SW}/>'
             f'<ellipse cx="42" cy="48" rx="10" ry="18" transform="rotate(20 42 48)" fill="#ffffff"/>')
save("egg", 120, 150, egg_whole, defs_egg)

crack_small = f'<path d="M112,84 L96,88 L84,76 L72,86" fill="none" stroke="{OUT}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>'
save("egg_break_0", 120, 150, egg_whole + crack_small, defs_egg)
crack_big = f'<path d="M9,82 L{zz.split(" L", 1)[1].rsplit(" L", 1)[0]} L111,80" fill="none" stroke="{OUT}" stroke-width="4.5" stroke-linejoin="round" stroke-linecap="round"/>'
save("egg_break_1", 120, 150, egg_whole + crack_big, defs_egg)


def half(which, tf):
    clip = "top" if which == "top" else "bot"
    return (f'<g transform="{tf}"><g clip-path="url(#{clip})">'
            f'<path d="{EGG}" fill="url(#eg)" stroke="{OUT}" stroke-width="5"/>'
            f'<ellipse cx="42" cy="48" rx="10" ry="18" transform="rotate(20 42 48)" fill="#ffffff"/></g>'
            f'<path d="M{zz}" clip-path="url(#eggc)" fill="none" stroke="{OUT}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"/></g>')


yolk_peek = '<ellipse cx="60" cy="84" rx="22" ry="7" fill="#ffb020"/>'
save("egg_break_2", 120, 150, '<g transform="translate(60,78) scale(.9) translate(-60,-78)">' + yolk_peek
     + half("bot", "translate(0,6)") + half("top", "translate(0,-6) rotate(-8 20 80)") + '</g>', defs_egg)
drop = (f'<path d="M60,96 Q38,112 40,128 Q44,146 60,146 Q76,146 80,128 Q82,112 60,96 Z" fill="#ffffff" fill-opacity=".85" stroke="{OUT}" stroke-width="3"/>'
        f'<circle cx="60" cy="128" r="14" fill="#ffb020" stroke="{OUT}" stroke-width="3.5"/><circle cx="55" cy="123" r="4" fill="#ffffff" opacity=".7"/>')
save("egg_break_3", 120, 150, '<g transform="translate(60,50) scale(.62) translate(-60,-50)">'
     + half("top", "translate(-34,-30) rotate(-55 60 80)") + half("bot", "translate(34,-30) rotate(-125 60 80)") + '</g>' + drop, defs_egg)

# ---- small fruit bowl (opening at the top; fruit heaps sit on the rim line y=40)
defs = lg("fb", [(0, "#ffd0e0"), (1, "#ff8fb0")])
body = (f'<ellipse cx="110" cy="40" rx="100" ry="26" fill="#e8578a" {SW}/>'
        f'<ellipse cx="110" cy="40" rx="88" ry="19" fill="#c93d6f"/>'
        f'<path d="M10,40 C14,100 60,126 90,128 L130,128 C160,126 206,100 210,40 A100,26 0 0 1 10,40 Z" fill="url(#fb)" {SW}/>'
        f'<path d="M90,128 Q110,138 130,128" fill="#ff8fb0" {SW}/>'
        f'<path d="M34,64 Q46,96 76,110" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity=".6"/>'
        f'<g fill="#ffffff"><circle cx="90" cy="90" r="6"/><circle cx="110" cy="96" r="6"/><circle cx="130" cy="90" r="6"/></g>')
save("fruit_bowl_small", 220, 140, body, defs)

# ---- the electric hand mixer
defs = lg("mx", [(0, "#c9f5dc"), (1, "#6fd3a0")])


def mixer_body():
    return (f'<path d="M40,20 Q40,6 56,6 L144,6 Q160,6 160,20 L160,60 L128,60 L128,34 L72,34 L72,60 L40,60 Z" fill="url(#mx)" {SW}/>'
            f'<path d="M22,70 Q22,50 50,50 L150,50 Q184,50 184,84 L184,120 Q184,156 150,156 L50,156 Q22,156 22,128 Z" fill="url(#mx)" {SW}/>'
            f'<rect x="64" y="150" width="72" height="18" rx="8" fill="#e8ecf5" {SW}/>'
            f'<circle cx="60" cy="100" r="14" fill="#ff8fb0" {SW}/><circle cx="100" cy="100" r="14" fill="#ffe066" {SW}/>'
            f'<g stroke="{OUT}" stroke-width="4" stroke-linecap="round"><line x1="130" y1="84" x2="168" y2="84"/>'
            f'<line x1="130" y1="100" x2="168" y2="100"/><line x1="130" y1="116" x2="168" y2="116"/></g>'
            f'<path d="M38,74 Q40,62 56,60" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity=".7"/>')


def whisk(x):
    return (f'<g stroke="{OUT}" stroke-width="4" fill="none" stroke-linecap="round">'
            f'<line x1="{x}" y1="166" x2="{x}" y2="214" stroke-width="7"/>'
            f'<path d="M{x},210 C{x - 26},230 {x - 22},290 {x},292 C{x + 22},290 {x + 26},230 {x},210 Z" stroke="#8a94a8"/>'
            f'<path d="M{x},210 C{x - 10},230 {x - 10},290 {x},292 C{x + 10},290 {x + 10},230 {x},210 Z" stroke="#8a94a8"/>'
            f'<line x1="{x}" y1="210" x2="{x}" y2="292" stroke="#8a94a8"/></g>'
            f'<line x1="{x}" y1="166" x2="{x}" y2="212" stroke="#d0d6e2" stroke-width="3"/>')


save("mixer", 200, 300, whisk(74) + whisk(126) + mixer_body(), defs)

spin = ""
for x in (74, 126):
    spin += (f'<line x1="{x}" y1="166" x2="{x}" y2="214" stroke="{OUT}" stroke-width="7" stroke-linecap="round"/>'
             f'<line x1="{x}" y1="166" x2="{x}" y2="212" stroke="#d0d6e2" stroke-width="3"/>'
             f'<ellipse cx="{x}" cy="252" rx="26" ry="42" fill="#c8d0de" fill-opacity=".55" stroke="#8a94a8" stroke-width="3"/>'
             f'<g fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity=".9">'
             f'<path d="M{x - 20},232 Q{x},242 {x + 20},232"/><path d="M{x - 22},256 Q{x},266 {x + 22},256"/>'
             f'<path d="M{x - 16},278 Q{x},286 {x + 16},278"/></g>')
spin += (f'<g fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round" opacity=".7">'
         f'<path d="M20,236 Q12,256 22,276"/><path d="M180,236 Q188,256 178,276"/>'
         f'<path d="M6,226 Q-2,256 8,286"/><path d="M194,226 Q202,256 192,286"/></g>'
         f'<g fill="#fff0c8" stroke="{OUT}" stroke-width="2.5"><circle cx="30" cy="210" r="6"/><circle cx="172" cy="204" r="5"/>'
         f'<circle cx="18" cy="190" r="4"/><circle cx="186" cy="222" r="4"/></g>')
save("mixer_in_bowl", 200, 300, spin + mixer_body(), defs)

# ---- streams
defs = lg("fs", [(0, "#ffffff", .95), (1, "#ffffff", .75)])
random.seed(5)
dots = "".join(f'<circle cx="{random.uniform(6, 54):.1f}" cy="{random.uniform(10, 236):.1f}" r="{random.uniform(1.5, 3.5):.1f}" fill="#ffffff"/>' for _ in range(26))
body = (f'<path d="M20,0 L40,0 Q44,30 40,60 Q46,90 42,120 Q50,150 46,180 Q54,210 54,240 L6,240 Q6,210 14,180 Q10,150 18,120 Q14,90 20,60 Q16,30 20,0 Z" fill="url(#fs)" stroke="#cdbca4" stroke-width="3"/>'
        f'<path d="M28,10 Q26,120 22,230" stroke="#f2ece2" stroke-width="5" fill="none"/>' + dots)
save("flour_stream", 60, 240, body, defs)
body = (f'<path d="M12,0 L28,0 Q30,60 27,120 Q24,180 28,228 A8,8 0 0 1 12,228 Q16,180 13,120 Q10,60 12,0 Z" fill="#ffffff" stroke="#d6dde8" stroke-width="3"/>'
        f'<path d="M22,8 Q24,110 21,222" stroke="#eef2f8" stroke-width="3" fill="none"/>')
save("milk_stream", 40, 240, body)
defs = lg("ws", [(0, "#bfe9ff", .9), (1, "#8fd6ff", .8)], 0, 0, 1, 0)
body = (f'<path d="M12,0 L28,0 Q30,60 27,120 Q24,180 28,228 A8,8 0 0 1 12,228 Q16,180 13,120 Q10,60 12,0 Z" fill="url(#ws)" stroke="#4aa8e8" stroke-width="3"/>'
        f'<path d="M17,8 Q15,110 18,222" stroke="#ffffff" stroke-width="3" fill="none" opacity=".9"/>')
save("water_stream", 40, 240, body, defs)

# ---- contents inside the bowl
defs = lg("fl", [(0, "#ffffff"), (1, "#efe6da")])
body = (f'<ellipse cx="170" cy="58" rx="164" ry="30" fill="#f3ece2" stroke="#d9cbb8" stroke-width="3"/>'
        f'<path d="M40,62 Q70,30 110,28 Q150,4 196,16 Q240,22 272,40 Q300,52 306,64 Q170,84 40,62 Z" fill="url(#fl)" stroke="#d9cbb8" stroke-width="3"/>'
        f'<path d="M120,32 Q150,16 182,20" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>'
        f'<g fill="#e6dccd"><circle cx="90" cy="56" r="3"/><circle cx="160" cy="46" r="3"/><circle cx="230" cy="54" r="3"/><circle cx="200" cy="34" r="2.5"/></g>')
save("flour_layer", 340, 90, body, defs)


def pool(name, h, c1, c2, edge, hl):
    d = lg("p", [(0, c1), (1, c2)])
    cy = h / 2 + 4
    b = (f'<ellipse cx="170" cy="{cy}" rx="164" ry="{h / 2 - 8}" fill="url(#p)" stroke="{edge}" stroke-width="3"/>'
         f'<ellipse cx="120" cy="{cy - 8}" rx="60" ry="8" fill="{hl}" opacity=".8"/>'
         f'<ellipse cx="230" cy="{cy + 6}" rx="30" ry="5" fill="{hl}" opacity=".6"/>')
    save(name, 340, h, b, d)


pool("milk_layer", 80, "#ffffff", "#eef2f8", "#d6dde8", "#ffffff")
pool("water_layer", 80, "#bfe9ff", "#8fd6ff", "#4aa8e8", "#ffffff")

body = (f'<path d="M20,52 Q16,24 50,22 Q80,8 112,20 Q148,22 142,52 Q150,80 110,82 Q80,94 48,82 Q14,80 20,52 Z" fill="#ffffff" fill-opacity=".92" stroke="#e3d6c4" stroke-width="3"/>'
        f'<ellipse cx="82" cy="52" rx="28" ry="22" fill="#ffb020" stroke="#e08a10" stroke-width="3"/>'
        f'<ellipse cx="74" cy="44" rx="9" ry="6" fill="#ffffff" opacity=".7"/>')
save("egg_in_bowl", 160, 100, body)

BAT = lg("bt", [(0, "#fff0c0"), (1, "#f5d38a")])


def batter_pic(name, swirl_rot=None):
    b = (f'<ellipse cx="170" cy="60" rx="166" ry="42" fill="url(#bt)" stroke="#e0b86a" stroke-width="3"/>'
         f'<ellipse cx="130" cy="46" rx="70" ry="10" fill="#ffffff" opacity=".55"/>')
    if swirl_rot is not None:
        arms = ""
        for arm in (0, 180):
            pts = []
            for i in range(40):
                t = i / 39
                a = math.radians(swirl_rot + arm + t * 330)
                r = 10 + 130 * t
                pts.append(f"{r * math.cos(a):.1f},{r * math.sin(a):.1f}")
            arms += f'<path d="M{" L".join(pts)}" fill="none" stroke="#e0b25e" stroke-width="9" stroke-linecap="round"/>'
            arms += f'<path d="M{" L".join(pts)}" fill="none" stroke="#fff6d8" stroke-width="3" stroke-linecap="round" transform="translate(0,-4)"/>'
        b += f'<g transform="translate(170,60) scale(1,.28)">{arms}</g>'
    save(name, 340, 110, b, BAT)


batter_pic("batter")
for k in range(4):
    batter_pic(f"batter_{k}", k * 45)

# ---- fruit mixed in the bowl and fruit heaped in the small bowl
random.seed(11)


def scatter(n, cx, cy, rx, ry):
    pts = []
    for i in range(n):
        a = (i * 137.5) % 360
        r = math.sqrt((i + .5) / n)
        pts.append((cx + rx * r * math.cos(math.radians(a)), cy + ry * r * math.sin(math.radians(a))))
    return sorted(pts, key=lambda p: p[1])


def piece(n, x, y, i, s=1.0):
    if n == 0:
        return strawberry_piece(x, y, 1.2 * s, (i * 47) % 60 - 30) if i % 2 else strawberry(x, y, .7 * s, (i * 31) % 60 - 30)
    if n == 1:
        return blueberry(x, y, .9 * s)
    if n == 2:
        return banana_slice(x, y, .9 * s, .75)
    return (orange_piece(x, y, .85 * s, (i * 53) % 50 - 25) if i % 3 else choc_chip(x, y, 1.3 * s))


for n in range(4):
    b = "".join(piece(n, x, y, i, 1.25) for i, (x, y) in enumerate(scatter(22, 150, 52, 122, 30)))
    save(f"fruit_main_{n}", 300, 100, b)
    pts = []
    rows = [(78, 6, 64), (58, 5, 52), (38, 4, 38), (20, 2, 20)]
    for y, cnt, half_w in rows:
        for j in range(cnt):
            x = 90 - half_w + (2 * half_w) * (j / (cnt - 1) if cnt > 1 else .5)
            pts.append((x + random.uniform(-5, 5), y + random.uniform(-4, 4)))
    b = "".join(piece(n, x, y, i, 1.3) for i, (x, y) in enumerate(sorted(pts, key=lambda p: p[1])))
    save(f"fruit_small_{n}", 180, 90, b)

# ---- buttons
icon = (f'<g transform="translate(58,54) rotate(-25)" {SW}>'
        f'<path d="M-30,-10 L30,-10 Q28,22 0,24 Q-28,22 -30,-10 Z" fill="#ffffff"/>'
        f'<ellipse cx="0" cy="-10" rx="30" ry="7" fill="#ffe6a8"/></g>'
        f'<path d="M86,44 Q92,60 86,74" fill="none" stroke="#fff0c0" stroke-width="8" stroke-linecap="round"/>')
pill_button("btn_pouring", 220, 110, "#a6ec7a", "#3fb548", icon + text(150, 66, "Next", 34, "#ffffff", OUT, 8))

book = (f'<g {SW}><path d="M-34,-24 Q-16,-32 0,-22 Q16,-32 34,-24 L34,26 Q16,18 0,28 Q-16,18 -34,26 Z" fill="#ffffff"/>'
        f'<line x1="0" y1="-22" x2="0" y2="28"/></g>'
        f'<path d="M-24,-12 Q-14,-16 -8,-12 M-24,0 Q-14,-4 -8,0 M8,-12 Q14,-16 24,-12 M8,0 Q14,-4 24,0" stroke="#ffb3cf" stroke-width="3.5" fill="none" stroke-linecap="round"/>'
        f'<path d="{star_path(16, 12, 7, 3)}" fill="#ffe066"/>')
round_button("btn_book", 110, "#ffb3cf", "#ff6f9f", book)
