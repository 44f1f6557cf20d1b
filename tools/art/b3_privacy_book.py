# Draws one batch of the game's SVG pictures (run from any folder: python3 tools/art/b3_privacy_book.py).
from common import *
from kitchen import *
import math, random

# ---- privacy card
defs = (lg("card", [(0, "#fffaf2"), (1, "#fff0dc")]) + lg("head", [(0, "#9fdcff"), (1, "#62b8ef")])
        + lg("sh", [(0, "#a6ec7a"), (1, "#3fb548")]))
b = (f'<rect x="10" y="18" width="740" height="456" rx="40" fill="{OUT}" opacity=".25"/>'
     f'<rect x="10" y="10" width="740" height="456" rx="40" fill="url(#card)" stroke="{OUT}" stroke-width="6"/>'
     f'<path d="M13,120 L13,50 Q13,13 50,13 L710,13 Q747,13 747,50 L747,120 Z" fill="url(#head)"/>'
     f'<line x1="13" y1="120" x2="747" y2="120" stroke="{OUT}" stroke-width="5"/>'
     f'<rect x="10" y="10" width="740" height="456" rx="40" fill="none" stroke="{OUT}" stroke-width="6"/>'
     f'<rect x="34" y="142" width="692" height="302" rx="26" fill="none" stroke="#ffc2dc" stroke-width="5" stroke-dasharray="16 12"/>'
     # shield badge sitting on the header edge
     f'<g transform="translate(380,70)" stroke="{OUT}" stroke-width="6" stroke-linejoin="round">'
     f'<path d="M0,-52 Q26,-36 48,-38 Q52,20 0,56 Q-52,20 -48,-38 Q-26,-36 0,-52 Z" fill="url(#sh)"/>'
     f'<path d="M-20,0 L-5,16 L22,-14" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/></g>'
     f'<path d="M342,40 Q350,30 364,28" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity=".6"/>'
     + sparkle(90, 66, 16, "#ffffff") + sparkle(670, 60, 14, "#ffffff") + sparkle(620, 92, 8, "#ffffff")
     + cupcake(80, 420, .45, 0) + cupcake(682, 420, .45, 1))
save("privacy_panel", 760, 480, b, defs)

tick = f'<path d="M46,50 L64,68 L92,34" fill="none" stroke="{OUT}" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>' \
       f'<path d="M46,50 L64,68 L92,34" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>'
pill_button("btn_agree", 260, 100, "#a6ec7a", "#3fb548", tick + text(168, 64, "Yes", 40, "#ffffff", OUT, 9))
cross = f'<path d="M48,32 L84,68 M84,32 L48,68" stroke="{OUT}" stroke-width="16" stroke-linecap="round"/>' \
        f'<path d="M48,32 L84,68 M84,32 L48,68" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>'
pill_button("btn_disagree", 260, 100, "#ffb36b", "#ff6a4d", cross + text(168, 64, "No", 40, "#ffffff", OUT, 9))

b = (f'<rect x="2" y="2" width="296" height="56" rx="28" fill="#ffffff" opacity=".7"/>'
     f'<text x="150" y="38" font-size="26" {FONT} text-anchor="middle" fill="#2f7fd6">Privacy Policy</text>'
     f'<rect x="46" y="44" width="208" height="4" rx="2" fill="#2f7fd6"/>')
save("btn_privacy_link", 300, 60, b)

# ---- recipe book: table top
d1, wb = wall("#ffe3cf", "#ffd3b8")
d2, tb = table(150)
b = wb + tb
b += (f'<rect x="-10" y="142" width="1300" height="16" fill="#c98b5a" stroke="{OUT}" stroke-width="4"/>'
      # a checked runner under the book
      f'<rect x="90" y="200" width="1100" height="480" rx="20" fill="#ffffff" stroke="{OUT}" stroke-width="5" opacity=".9"/>')
for i in range(0, 1100, 55):
    b += f'<rect x="{90 + i}" y="204" width="27" height="472" fill="#ffb3c8" opacity=".45"/>'
for j in range(0, 480, 55):
    b += f'<rect x="94" y="{200 + j}" width="1092" height="27" fill="#ffb3c8" opacity=".45"/>'
b += (f'<g stroke="{OUT}" stroke-width="5" stroke-linejoin="round">'
      f'<rect x="20" y="560" width="150" height="34" rx="17" fill="#e8b07a" transform="rotate(-20 95 577)"/>'
      f'<rect x="-4" y="570" width="40" height="14" rx="7" fill="#c98b5a" transform="rotate(-20 95 577)"/>'
      f'<rect x="154" y="570" width="40" height="14" rx="7" fill="#c98b5a" transform="rotate(-20 95 577)"/>'
      '</g>' + sparkle(60, 240, 16, "#ffffff") + sparkle(1230, 230, 12, "#ffffff"))
save("book_bg", 1280, 720, b, d1 + d2)

# ---- open book: cover, two pages, spine
defs = (lg("cov", [(0, "#ff8fb0"), (1, "#e8578a")]) + lg("pl", [(0, "#f3e2c8"), (.85, "#fff8ec"), (1, "#fffdf6")], 1, 0, 0, 0)
        + lg("pr", [(0, "#f3e2c8"), (.15, "#fff8ec"), (1, "#fffdf6")], 0, 0, 1, 0))
b = (f'<rect x="6" y="12" width="988" height="604" rx="34" fill="{OUT}" opacity=".25"/>'
     f'<rect x="6" y="6" width="988" height="604" rx="34" fill="url(#cov)" stroke="{OUT}" stroke-width="6"/>'
     f'<path d="M34,30 L34,602 L500,612 L966,602 L966,30" fill="#f0dcc0" stroke="{OUT}" stroke-width="4"/>'
     f'<path d="M40,20 Q270,8 500,28 L500,604 Q270,584 40,600 Z" fill="url(#pl)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>'
     f'<path d="M960,20 Q730,8 500,28 L500,604 Q730,584 960,600 Z" fill="url(#pr)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>'
     f'<line x1="500" y1="28" x2="500" y2="604" stroke="{OUT}" stroke-width="6"/>'
     f'<rect x="470" y="-2" width="22" height="80" fill="#ff5a7a" stroke="{OUT}" stroke-width="4"/>'
     f'<path d="M470,78 L481,66 L492,78" fill="#ff5a7a" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
save("book_open", 1000, 620, b, defs)


def leaf(name, left, back=False):
    """A page 460x580; the spine is on the right of a left page, on the left of a right page."""
    if left:
        path = "M8,14 Q230,0 452,18 L452,566 Q230,550 8,572 Z"
        g = lg("p", [(0, "#fffdf6"), (.85, "#fff8ec"), (1, "#f0dcc0")], 0, 0, 1, 0)
    else:
        path = "M452,14 Q230,0 8,18 L8,566 Q230,550 452,572 Z"
        g = lg("p", [(0, "#f0dcc0"), (.15, "#fff8ec"), (1, "#fffdf6")], 0, 0, 1, 0)
    b = f'<path d="{path}" fill="url(#p)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>'
    if back:
        g += ('<pattern id="dots" width="46" height="46" patternUnits="userSpaceOnUse">'
              '<circle cx="11" cy="11" r="7" fill="#ffc2dc"/><circle cx="34" cy="34" r="7" fill="#bfe6ff"/>'
              '<path d="M34,6 l3,6 l6,0 l-5,4 l2,6 l-6,-4 l-6,4 l2,-6 l-5,-4 l6,0 z" fill="#ffe9a0"/></pattern>')
        # only a pattern: nothing on the inside of the cover looks like something to tap
        b += f'<path d="M40,48 Q230,36 420,50 L420,534 Q230,520 40,540 Z" fill="url(#dots)" stroke="#ff8fb0" stroke-width="6" stroke-linejoin="round"/>'
    else:
        b += (f'<path d="M36,46 Q230,34 424,48 L424,536 Q230,522 36,542 Z" fill="none" stroke="#ffc2dc" stroke-width="5" stroke-dasharray="14 10" stroke-linejoin="round"/>'
              f'<g fill="#ffc2dc">' + "".join(f'<circle cx="{x}" cy="{y}" r="5"/>' for x, y in ((60, 70), (400, 72), (60, 516), (400, 514))) + '</g>'
              + "".join(f'<rect x="{x}" y="468" width="{w}" height="9" rx="4.5" fill="#f0dcc0"/>' for x, w in ((120, 220),))
              + f'<rect x="160" y="492" width="140" height="9" rx="4.5" fill="#f0dcc0"/>')
    save(name, 460, 580, b, g)
    return b, g


# ---- a turned-up page corner, the book's sign that a leaf turns: the corner of a right-hand
# page folds up (bottom right of the picture); the left-hand leaves show it mirrored.
S = 92
b = (f'<path d="M{110 - S},110 L110,110 L110,{110 - S} Z" fill="#e8cfa8"/>'
     f'<path d="M{110 - S},110 L110,{110 - S} L{110 - S + 8},{110 - S + 8} Z" fill="{OUT}" opacity=".18" transform="translate(-5 -4)"/>'
     f'<path d="M{110 - S},110 L110,{110 - S} Q{110 - S + 18},{110 - S + 6} {110 - S + 6},{110 - S + 6} Q{110 - S + 4},{110 - S + 24} {110 - S},110 Z" '
     f'fill="#ffc2dc" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>'
     f'<path d="M{110 - S + 20},{110 - 26} L{110 - 26},{110 - S + 20}" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity=".8"/>'
     f'<circle cx="{110 - S + 30}" cy="{110 - S + 30}" r="6" fill="#ffffff"/>')
save("page_corner", 110, 110, b)

leaf("book_leaf_left", True)
leaf("book_leaf_right", False)
back, back_defs = leaf("book_leaf_back", True, True)
# the same back, mirrored, for the right-hand page under the leaves
save("book_back_right", 460, 580, f'<g transform="translate(460,0) scale(-1,1)">{back}</g>', back_defs)

for n in range(4):
    b = (f'<ellipse cx="150" cy="278" rx="108" ry="16" fill="{OUT}" opacity=".18"/>'
         + cupcake(150, 162, 2.2, n))
    save(str(n), 300, 300, b)

defs = rg("gl", [(0, "#fff6b0", 0), (.5, "#fff6b0", 0), (.68, "#fff3a0", .85), (.82, "#ffd23f", .55), (1, "#ffd23f", 0)])
b = '<circle cx="160" cy="160" r="158" fill="url(#gl)"/>'
for i in range(8):
    a = math.radians(i * 45 + 20)
    b += sparkle(160 + 128 * math.cos(a), 160 + 128 * math.sin(a), 12 if i % 2 else 17, "#ffffff")
save("recipe_glow", 320, 320, b, defs)

random.seed(3)
b = ""
for i in range(30):
    a = random.uniform(0, 2 * math.pi)
    r = random.uniform(20, 140)
    x, y = 200 + r * math.cos(a) * 1.3, 150 + r * math.sin(a)
    x = min(max(x, 20), 380); y = min(max(y, 20), 280)
    k = i % 3
    if k == 0:
        b += sparkle(x, y, random.uniform(10, 20), "#fff6b0")
    elif k == 1:
        b += f'<path d="{star_path(x, y, 12, 5)}" fill="#ffe066" stroke="#ffb020" stroke-width="2" stroke-linejoin="round"/>'
    else:
        b += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{random.uniform(3, 6):.1f}" fill="{random.choice(["#ffc2dc", "#bfe6ff", "#ffffff"])}"/>'
save("page_particles", 400, 300, b)
