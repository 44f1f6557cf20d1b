# Draws one batch of the game's SVG pictures (run from any folder: python3 tools/art/b2_menu.py).
from common import *
from kitchen import *
import random

# ---- menu background: wall, window, shelves, counter
d1, wb = wall(tiles_y=None)
d2, win = window(120, 110, 300, 250)
b = wb + win
b += shelf(840, 200, 360) + shelf(840, 370, 360)
b += jar(890, 200, 70, "#ff8fb0", "#ffe6a8") + jar(970, 200, 90, "#8fd6ff", "#ffc2dc") + jar(1050, 200, 60, "#9be37f", "#d9c2ff")
b += cupcake(1140, 160, .75, 0)
b += jar(900, 370, 60, "#ffe066", "#c98b5a") + cupcake(985, 330, .7, 1) + cupcake(1070, 330, .7, 2) + jar(1150, 370, 80, "#c59bff", "#fff0a0")
# hanging utensils and a clock
b += (f'<rect x="520" y="80" width="240" height="12" rx="6" fill="#c98b5a" stroke="{OUT}" stroke-width="4"/>'
      f'<g stroke="{OUT}" stroke-width="4" stroke-linejoin="round">'
      f'<line x1="560" y1="92" x2="560" y2="190"/><ellipse cx="560" cy="205" rx="16" ry="22" fill="#e8ecf5"/>'
      f'<line x1="640" y1="92" x2="640" y2="180"/><path d="M628,180 L652,180 L650,230 Q640,240 630,230 Z" fill="#d9a06b"/>'
      f'<line x1="720" y1="92" x2="720" y2="170"/><path d="M708,170 Q700,210 720,232 Q740,210 732,170 Z" fill="#e8ecf5"/>'
      f'<path d="M712,178 Q720,222 728,178" fill="none" stroke-width="3"/></g>'
      f'<circle cx="640" cy="330" r="52" fill="#ffffff" stroke="{OUT}" stroke-width="6"/>'
      f'<circle cx="640" cy="330" r="40" fill="#fff4e0"/>'
      f'<path d="M640,330 L640,300 M640,330 L662,342" stroke="{OUT}" stroke-width="6" stroke-linecap="round"/>'
      f'<circle cx="640" cy="330" r="5" fill="{OUT}"/>')
b += counter(540)
b += (f'<g transform="translate(230,542)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round">'
      f'<path d="M-80,-62 L80,-62 Q76,-4 34,-2 L-34,-2 Q-76,-4 -80,-62 Z" fill="#ffffff"/>'
      f'<ellipse cx="0" cy="-62" rx="80" ry="12" fill="#f3e3d3"/>'
      f'<path d="M-62,-40 Q0,-28 62,-40" fill="none" stroke="#8fd6ff" stroke-width="7"/></g>'
      + cupcake(1060, 490, .9, 3) + cupcake(1170, 494, .8, 0))
save("menu_bg", 1280, 720, b, d1 + d2)

# ---- title logo
defs = (lg("lt", [(0, "#ffb0cf"), (.55, "#ff6f9f"), (1, "#ff8a4c")]))
b = (cupcake(78, 112, 1.3, 0, "cherry")
     + text(338, 136, "Muffora", 82, "#ffffff", OUT, 26)
     + text(338, 136, "Muffora", 82, "url(#lt)", "#ffffff", 10)
     + f'<path d="M180,154 Q338,178 500,154" fill="none" stroke="#ffffff" stroke-width="0"/>'
     + sparkle(520, 50, 16, "#ffe066") + sparkle(176, 44, 11, "#ffe066") + sparkle(500, 178, 9, "#ffffff"))
save("title_logo", 540, 200, b, defs)

# ---- the little baker
SKIN = "#ffd8b5"
EYES = [(124, 180), (176, 180)]
b = (f'<g stroke="{OUT}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round">'
     # legs and shoes
     f'<rect x="112" y="350" width="30" height="50" rx="10" fill="#5b7bd6"/><rect x="158" y="350" width="30" height="50" rx="10" fill="#5b7bd6"/>'
     f'<ellipse cx="122" cy="404" rx="24" ry="12" fill="#8a4b2a"/><ellipse cx="178" cy="404" rx="24" ry="12" fill="#8a4b2a"/>'
     # arms
     f'<path d="M96,270 Q62,300 70,336" fill="none" stroke-width="30"/><path d="M96,270 Q62,300 70,336" fill="none" stroke="#8fd6ff" stroke-width="20"/>'
     f'<path d="M204,268 Q246,246 250,206" fill="none" stroke-width="30"/><path d="M204,268 Q246,246 250,206" fill="none" stroke="#8fd6ff" stroke-width="20"/>'
     # body
     f'<path d="M92,262 Q150,238 208,262 L214,362 Q150,376 86,362 Z" fill="#8fd6ff"/>'
     # apron
     f'<path d="M108,276 L192,276 L198,366 Q150,378 102,366 Z" fill="#ffffff"/>'
     f'<rect x="124" y="306" width="52" height="30" rx="8" fill="#ffc2dc"/>'
     # spoon in the raised hand
     f'<line x1="254" y1="206" x2="270" y2="130" stroke="#c98b5a" stroke-width="9"/>'
     f'<ellipse cx="272" cy="116" rx="14" ry="20" fill="#d9a06b"/>'
     f'<circle cx="250" cy="204" r="17" fill="{SKIN}"/><circle cx="70" cy="340" r="17" fill="{SKIN}"/>'
     # neck, ears, head
     f'<rect x="136" y="238" width="28" height="22" fill="{SKIN}"/>'
     f'<circle cx="80" cy="186" r="15" fill="{SKIN}"/><circle cx="220" cy="186" r="15" fill="{SKIN}"/>'
     f'<circle cx="150" cy="180" r="72" fill="{SKIN}"/>'
     # hair fringe
     f'<path d="M82,160 Q86,110 150,106 Q214,110 218,160 Q196,140 176,146 Q160,128 146,144 Q120,130 106,150 Q96,146 82,160 Z" fill="#a0582e"/>'
     # chef hat
     f'<path d="M96,124 L96,96 Q60,90 66,60 Q72,30 104,40 Q110,6 150,10 Q190,6 196,40 Q228,30 234,60 Q240,90 204,96 L204,124 Z" fill="#ffffff"/>'
     f'<rect x="92" y="100" width="116" height="28" rx="10" fill="#ffffff"/>'
     f'</g>'
     f'<path d="M110,60 Q118,40 138,36" fill="none" stroke="#e6eefa" stroke-width="6" stroke-linecap="round"/>'
     f'<line x1="112" y1="114" x2="188" y2="114" stroke="#ffc2dc" stroke-width="6" stroke-linecap="round"/>'
     # face
     f'<ellipse cx="104" cy="210" rx="13" ry="9" fill="#ff9cb8" opacity=".8"/><ellipse cx="196" cy="210" rx="13" ry="9" fill="#ff9cb8" opacity=".8"/>'
     f'<path d="M128,210 Q150,238 172,210 Q150,218 128,210 Z" fill="#c94a5a" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>'
     f'<path d="M140,220 Q150,228 160,220" fill="#ff8fa3"/>'
     f'<ellipse cx="150" cy="198" rx="6" ry="4" fill="#f5b98c"/>')
for (ex, ey) in EYES:
    b += (f'<ellipse cx="{ex}" cy="{ey}" rx="9" ry="12" fill="#3a2418"/>'
          f'<circle cx="{ex + 3}" cy="{ey - 4}" r="3.5" fill="#ffffff"/>')
save("menu_character", 300, 420, b)

bl = ""
for (ex, ey) in EYES:
    bl += (f'<ellipse cx="{ex}" cy="{ey}" rx="14" ry="16" fill="{SKIN}"/>'
           f'<path d="M{ex - 11},{ey - 1} Q{ex},{ey + 9} {ex + 11},{ey - 1}" fill="none" stroke="#3a2418" stroke-width="4.5" stroke-linecap="round"/>')
save("menu_character_blink", 300, 420, bl)

# ---- cake burst
random.seed(7)
import math
b = ""
items = []
for i in range(40):
    a = random.uniform(0, 2 * math.pi)
    r = random.uniform(30, 190)
    x, y = 300 + r * math.cos(a) * 1.45, 200 + r * math.sin(a)
    x = min(max(x, 25), 575); y = min(max(y, 25), 375)
    items.append((x, y, i))
cols = ["#ff6f91", "#6fd3ff", "#ffe066", "#8be78b", "#c59bff", "#ffffff"]
for x, y, i in items:
    k = i % 4
    if k == 0 and i < 28:
        b += cupcake(x, y, .5, (i // 4) % 4)
    elif k == 1:
        b += f'<path d="{star_path(x, y, 20, 9)}" fill="#ffe066" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>'
    elif k == 2:
        b += sparkle(x, y, 18, "#fff6b0")
    else:
        a = random.randint(0, 180)
        b += (f'<rect x="{x - 12}" y="{y - 4}" width="24" height="8" rx="4" fill="{cols[i % 6]}" stroke="{OUT}" '
              f'stroke-width="2" transform="rotate({a} {x:.1f} {y:.1f})"/>')
save("cake_particles", 600, 400, b)

# ---- play button
tri = (f'<path d="M-16,-28 L32,0 L-16,28 Z" fill="#ffffff" stroke="{OUT}" stroke-width="5" '
       'stroke-linejoin="round"/>')
round_button("btn_play", 220, "#a6ec7a", "#3fb548", f'<g transform="translate(-4,0) scale(.75)">{tri}</g>')

# ---- small menu buttons
pad = (f'<g transform="translate(80,42)" stroke="{OUT}" stroke-width="4" stroke-linejoin="round">'
       f'<path d="M-34,-14 Q-34,-22 -24,-22 L24,-22 Q34,-22 34,-14 L40,14 Q42,24 32,24 Q24,24 18,12 L-18,12 Q-24,24 -32,24 Q-42,24 -40,14 Z" fill="#ffffff"/>'
       f'<path d="M-22,-10 L-22,2 M-28,-4 L-16,-4" stroke-width="5" stroke-linecap="round"/>'
       f'<circle cx="16" cy="-8" r="4.5" fill="#ff6f91" stroke-width="2.5"/><circle cx="25" cy="0" r="4.5" fill="#6fd3ff" stroke-width="2.5"/></g>')
pill_button("btn_more_games", 160, 90, "#8fd6ff", "#4aa8e8", pad)

ad = (text(80, 56, "AD", 34, "#ffffff", OUT, 8)
      + f'<circle cx="80" cy="43" r="30" fill="none" stroke="{OUT}" stroke-width="11"/>'
      + f'<line x1="59" y1="22" x2="101" y2="64" stroke="{OUT}" stroke-width="11" stroke-linecap="round"/>'
      + f'<circle cx="80" cy="43" r="30" fill="none" stroke="#ff4f5e" stroke-width="6"/>'
      + f'<line x1="59" y1="22" x2="101" y2="64" stroke="#ff4f5e" stroke-width="6" stroke-linecap="round"/>')
pill_button("btn_remove_ads", 160, 90, "#ffb3cf", "#ff6f9f", ad)

star = (f'<path d="{star_path(80, 44, 30, 13)}" fill="#ffe066" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>'
        f'<path d="M70,36 L76,28" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>')
pill_button("btn_rate_us", 160, 90, "#c59bff", "#8a5ae0", star)
