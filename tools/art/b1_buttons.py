# Draws one batch of the game's SVG pictures (run from any folder: python3 tools/art/b1_buttons.py).
from common import *

W = "#ffffff"
ic_sw = 'stroke="%s" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"' % OUT

# three bars
bars = "".join(f'<rect x="-28" y="{y}" width="56" height="12" rx="6" fill="{W}" {ic_sw}/>' for y in (-26, -6, 14))
round_button("button_menu", 110, "#ffcf6b", "#ff9a3c", bars)

house = (f'<path d="M-32,-2 L0,-30 L32,-2 L24,-2 L24,28 L-24,28 L-24,-2 Z" fill="{W}" {ic_sw}/>'
         f'<rect x="-8" y="8" width="16" height="20" rx="3" fill="#ff9a3c" stroke="{OUT}" stroke-width="4"/>'
         f'<rect x="14" y="-30" width="9" height="16" rx="2" fill="{W}" {ic_sw}/>')
# chimney behind roof: draw chimney first
house = (f'<rect x="13" y="-30" width="10" height="18" rx="2" fill="{W}" {ic_sw}/>'
         f'<path d="M-34,0 L0,-30 L34,0 L24,0 L24,28 L-24,28 L-24,0 Z" fill="{W}" {ic_sw}/>'
         f'<rect x="-8" y="8" width="16" height="20" rx="3" fill="#ffb347" stroke="{OUT}" stroke-width="4"/>')
round_button("button_home", 110, "#8ad8ff", "#4aa8e8", house)

replay = (f'<path d="M24.2,-14 A28,28 0 1 1 -2,-28" fill="none" stroke="{OUT}" stroke-width="16" stroke-linecap="round"/>'
          f'<path d="M24.2,-14 A28,28 0 1 1 -2,-28" fill="none" stroke="{W}" stroke-width="8" stroke-linecap="round"/>'
          f'<path d="M-2,-44 L20,-28 L-2,-12 Z" fill="{W}" {ic_sw}/>')
round_button("button_replay", 110, "#9be37f", "#4cbf4a", f'<g transform="translate(0,5) scale(.92)">{replay}</g>')

speaker = (f'<path d="M-30,-10 L-16,-10 L2,-26 L2,26 L-16,10 L-30,10 Z" fill="{W}" {ic_sw}/>')
waves = (f'<path d="M12,-12 Q20,0 12,12" fill="none" stroke="{W}" stroke-width="6" stroke-linecap="round"/>'
         f'<path d="M20,-22 Q34,0 20,22" fill="none" stroke="{W}" stroke-width="6" stroke-linecap="round"/>')
waves = waves.replace('stroke="%s"' % W, 'stroke="%s"' % OUT).replace('width="6"', 'width="11"') + waves
round_button("button_sound", 110, "#c59bff", "#8a5ae0", f'<g transform="translate(-4,0)">{speaker}{waves}</g>')

cross = (f'<path d="M12,-12 L32,12 M32,-12 L12,12" stroke="{OUT}" stroke-width="13" stroke-linecap="round"/>'
         f'<path d="M12,-12 L32,12 M32,-12 L12,12" stroke="#ff5a5a" stroke-width="6" stroke-linecap="round"/>')
round_button("button_mute", 110, "#c8c0d8", "#9088a8", f'<g transform="translate(-4,0)">{speaker}{cross}</g>')

arrow = f'<path d="M-30,0 L2,-28 L2,-12 L28,-12 L28,12 L2,12 L2,28 Z" fill="{W}" {ic_sw}/>'
round_button("button_back", 110, "#ffb3cf", "#ff6f9f", arrow)
round_button("button_next", 110, "#9be37f", "#4cbf4a", f'<g transform="scale(-1,1)">{arrow}</g>')

# pointing hand: index finger up, fingertip at the top centre
SK, SK2 = "#ffd8b5", "#f5b98c"
hand = (f'<g stroke="{OUT}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round">'
        f'<rect x="34" y="116" width="58" height="20" rx="6" fill="#7ec8ff"/>'
        f'<path d="M40,118 L40,72 Q40,64 48,62 L48,20 Q48,8 60,8 Q72,8 72,20 L72,58 '
        f'Q86,56 88,66 Q100,64 102,76 Q114,76 112,90 L108,104 Q104,118 92,118 Z" fill="{SK}"/>'
        f'<path d="M40,80 Q28,72 22,80 Q18,88 30,96 L40,104" fill="{SK}"/>'
        f'<path d="M72,60 L72,80 M88,68 L88,84" fill="none" stroke-width="4"/>'
        f'</g><ellipse cx="55" cy="24" rx="4" ry="8" fill="#ffffff" opacity=".6"/>'
        f'<rect x="40" y="121" width="46" height="5" rx="2.5" fill="#ffffff" opacity=".5"/>')
save("hand_hint", 120, 140, hand)

# sparkle star burst
import math
rays = ""
for i in range(12):
    a = math.radians(i * 30)
    L = 92 if i % 2 == 0 else 70
    x2, y2 = 100 + L * math.cos(a), 100 + L * math.sin(a)
    pa, pb = math.radians(i * 30 + 5), math.radians(i * 30 - 5)
    rays += (f'<path d="M{100 + 20 * math.cos(pa):.1f},{100 + 20 * math.sin(pa):.1f} L{x2:.1f},{y2:.1f} '
             f'L{100 + 20 * math.cos(pb):.1f},{100 + 20 * math.sin(pb):.1f} Z"/>')
defs = (rg("glow", [(0, "#ffffff", 1), (.35, "#fff4a8", .9), (1, "#ffd23f", 0)]) +
        lg("ray", [(0, "#fffbe0"), (1, "#ffd23f")]))
body = (f'<circle cx="100" cy="100" r="98" fill="url(#glow)"/>'
        f'<g fill="#fff1a0" opacity=".85">{rays}</g>'
        f'<path d="{star_path(100, 100, 52, 22, 4, -90)}" fill="#ffffff" stroke="#ffc93c" stroke-width="4" stroke-linejoin="round"/>'
        + sparkle(40, 44, 14, "#ffffff") + sparkle(160, 52, 10, "#ffffff") + sparkle(150, 158, 13, "#fffbe0")
        + sparkle(46, 150, 9, "#ffffff") + '<circle cx="100" cy="100" r="12" fill="#ffffff"/>')
save("shine", 200, 200, body, defs)

# padlock
defs = lg("gold", [(0, "#ffe27a"), (1, "#f0a91e")])
body = (f'<path d="M20,44 L20,28 A20,20 0 0 1 60,28 L60,44" fill="none" stroke="{OUT}" stroke-width="16" stroke-linecap="round"/>'
        f'<path d="M20,44 L20,28 A20,20 0 0 1 60,28 L60,44" fill="none" stroke="#c8ccd8" stroke-width="8" stroke-linecap="round"/>'
        f'<rect x="6" y="40" width="68" height="46" rx="12" fill="url(#gold)" stroke="{OUT}" stroke-width="5"/>'
        f'<rect x="13" y="45" width="54" height="9" rx="4.5" fill="#ffffff" opacity=".45"/>'
        f'<circle cx="40" cy="60" r="7" fill="{OUT}"/><path d="M37,62 L35,75 L45,75 L43,62 Z" fill="{OUT}"/>')
save("lock", 80, 90, body, defs)

# video badge
defs = lg("g", [(0, "#ff8fb0"), (1, "#ff4f7d")])
body = (f'<rect x="4" y="8" width="82" height="58" rx="16" fill="{OUT}" opacity=".25"/>'
        f'<rect x="4" y="4" width="82" height="58" rx="16" fill="url(#g)" stroke="{OUT}" stroke-width="5"/>'
        f'<rect x="12" y="9" width="66" height="16" rx="8" fill="#ffffff" opacity=".35"/>'
        f'<path d="M35,19 L60,33 L35,47 Z" fill="#ffffff" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
save("btn_watch_video", 90, 70, body, defs)

# title ribbon
defs = lg("r", [(0, "#ff9cc0"), (1, "#ff6b9d")]) + lg("e", [(0, "#e8578a"), (1, "#c93d6f")])
body = (f'<g stroke="{OUT}" stroke-width="5" stroke-linejoin="round">'
        f'<path d="M6,34 L90,34 L90,96 L6,96 L30,65 Z" fill="url(#e)"/>'
        f'<path d="M514,34 L430,34 L430,96 L514,96 L490,65 Z" fill="url(#e)"/>'
        f'<path d="M70,84 L90,96 L90,80 Z" fill="#a52d5a"/><path d="M450,84 L430,96 L430,80 Z" fill="#a52d5a"/>'
        f'<path d="M70,14 Q260,-2 450,14 L450,84 Q260,68 70,84 Z" fill="url(#r)"/></g>'
        f'<path d="M84,24 Q260,10 436,24" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity=".55"/>'
        f'<path d="M84,74 Q260,60 436,74" fill="none" stroke="#ffffff" stroke-width="3" stroke-dasharray="10 8" opacity=".6"/>')
save("panel_title_bg", 520, 110, body, defs)
