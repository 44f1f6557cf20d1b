# Draws the cream, sprinkles, final-screen and photo pictures (python3 tools/art/b7_decorating.py).
#
# The cream and the sprinkles share one 320x400 box with the same centre, so a screen stacks
# them at one position over the cup tray's cupcake (its cup rim at box y 236).
from common import *
from kitchen import *
import math
import random

SW = f'stroke="{OUT}" stroke-width="5" stroke-linejoin="round"'
BOX_W, BOX_H = 320, 400
RIM_Y = 236  # the cup's rim under the cream (box pixels, y down)

# The creams, in topping order: light, dark, and a name for the README.
CREAMS = [("#ffc2dc", "#ff7fb0", "strawberry pink"), ("#fff6dc", "#f0d9a0", "vanilla"),
          ("#a9744e", "#6f4328", "chocolate"), ("#c8f5dc", "#6fd3a0", "mint green"),
          ("#d9c2ff", "#9b7be8", "blueberry violet")]


def darker(c, f=.75):
    r, g, b = int(c[1:3], 16), int(c[3:5], 16), int(c[5:7], 16)
    return "#%02x%02x%02x" % (int(r * f), int(g * f), int(b * f))


# ---- cream: a three-tier swirl with a curled tip ---------------------------------------------

def cream_shape(cx, base):
    """The swirl's tiers, bottom first, as closed paths (box pixels)."""
    tiers = []
    for w, top, h in ((132, base, 58), (104, base - 50, 54), (74, base - 98, 50)):
        tiers.append(f'M{cx - w},{top} C{cx - w - 26},{top - h * .6} {cx - w + 14},{top - h} {cx - w * .55},{top - h * .92} '
                     f'C{cx - w * .2},{top - h * 1.12} {cx + w * .2},{top - h * 1.12} {cx + w * .55},{top - h * .92} '
                     f'C{cx + w - 14},{top - h} {cx + w + 26},{top - h * .6} {cx + w},{top} '
                     f'C{cx + w * .4},{top + 16} {cx - w * .4},{top + 16} {cx - w},{top} Z')
    tip = (f'M{cx - 40},{base - 140} C{cx - 40},{base - 176} {cx - 4},{base - 196} {cx + 14},{base - 214} '
           f'C{cx + 18},{base - 190} {cx + 44},{base - 170} {cx + 40},{base - 140} '
           f'C{cx + 16},{base - 130} {cx - 16},{base - 130} {cx - 40},{base - 140} Z')
    return tiers + [tip]


def cream(n):
    c1, c2, _ = CREAMS[n]
    cx = BOX_W / 2
    base = RIM_Y - 6
    defs = lg("cr", [(0, c1), (1, c2)])
    body = ""
    for i, d in enumerate(cream_shape(cx, base)):
        body += f'<path d="{d}" fill="url(#cr)" {SW}/>'
    # Soft highlights on each tier's left shoulder.
    for dx, y, w in ((-92, base - 30, 40), (-70, base - 82, 32), (-46, base - 128, 24)):
        body += (f'<path d="M{cx + dx},{y} q{w * .3},{-w * .5} {w},{-w * .45}" fill="none" stroke="#ffffff" '
                 f'stroke-width="7" stroke-linecap="round" opacity=".65"/>')
    save(f"cream_{n}", BOX_W, BOX_H, body, defs)


# ---- the piping bag and the cream inside it ------------------------------------------------

BAG_W, BAG_H = 170, 250


def bag_outline():
    # A cone from a wide top (y 20) to the nozzle's collar (y 190); the nozzle below it.
    return ("M28,28 C60,10 110,10 142,28 L100,188 Q85,196 70,188 Z")


def piping_bag():
    defs = lg("bag", [(0, "#ffffff", .35), (1, "#dff3ff", .55)], x2=1, y2=0)
    body = (f'<path d="{bag_outline()}" fill="url(#bag)" {SW}/>'
            f'<path d="M40,40 C48,90 62,140 74,176" fill="none" stroke="#ffffff" stroke-width="8" '
            f'stroke-linecap="round" opacity=".8"/>'
            f'<path d="M24,24 C60,2 110,2 146,24 L146,38 C110,20 60,20 24,38 Z" fill="#ff8fbd" {SW}/>'
            f'<path d="M68,186 L102,186 L96,214 L74,214 Z" fill="#c8ccd8" {SW}/>'
            f'<path d="M74,214 L96,214 L92,236 L85,228 L78,236 Z" fill="#eef2f8" {SW}/>'
            f'<rect x="78" y="190" width="6" height="20" rx="3" fill="#ffffff" opacity=".8"/>')
    save("piping_bag", BAG_W, BAG_H, body, defs)


def bag_cream(n):
    c1, c2, _ = CREAMS[n]
    defs = lg("bc", [(0, c1), (1, c2)], x2=1, y2=0)
    body = (f'<path d="M40,62 C70,50 100,50 130,62 L98,184 Q85,190 72,184 Z" fill="url(#bc)" '
            f'stroke="{darker(c2, .85)}" stroke-width="3"/>'
            f'<path d="M40,64 C64,80 100,74 132,62" fill="none" stroke="#ffffff" stroke-width="5" opacity=".6"/>')
    save(f"bag_cream_{n}", BAG_W, BAG_H, body, defs)


# ---- buttons -------------------------------------------------------------------------------

def cream_button(n):
    c1, c2, _ = CREAMS[n]
    icon = (f'<g transform="translate(0,14) scale(.3)" stroke="{OUT}" stroke-width="12" stroke-linejoin="round">'
            + "".join(f'<path d="{d}" fill="{c1 if i % 2 == 0 else c2}"/>'
                      for i, d in enumerate(cream_shape(0, 60))) + '</g>')
    round_button(f"cream_btn_{n}", 110, "#ffffff", "#ffe3ef", icon, ring="#ff8fbd")


def trash_can():
    return (f'<g stroke="{OUT}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round">'
            '<path d="M-24,-16 L24,-16 L19,30 Q18,34 14,34 L-14,34 Q-18,34 -19,30 Z" fill="#ffffff"/>'
            '<rect x="-30" y="-26" width="60" height="10" rx="4" fill="#ffffff"/>'
            '<path d="M-8,-26 L-6,-34 L6,-34 L8,-26" fill="none"/>'
            '<line x1="-9" y1="-6" x2="-7" y2="24"/><line x1="0" y1="-6" x2="0" y2="24"/>'
            '<line x1="9" y1="-6" x2="7" y2="24"/></g>')


def camera_icon():
    return (f'<g stroke="{OUT}" stroke-width="5" stroke-linejoin="round">'
            '<rect x="-34" y="-20" width="68" height="46" rx="10" fill="#ffffff"/>'
            '<path d="M-14,-20 L-8,-30 L8,-30 L14,-20 Z" fill="#ffffff"/>'
            '<circle cx="0" cy="3" r="15" fill="#8fd6ff"/><circle cx="-4" cy="-1" r="4" fill="#ffffff" stroke="none"/>'
            '<circle cx="24" cy="-10" r="3" fill="#ffe066" stroke="none"/></g>')


def share_icon():
    return (f'<g stroke="{OUT}" stroke-width="5" stroke-linecap="round">'
            '<line x1="-18" y1="0" x2="16" y2="-20"/><line x1="-18" y1="0" x2="16" y2="20"/></g>'
            f'<g fill="#ffffff" stroke="{OUT}" stroke-width="5">'
            '<circle cx="-20" cy="0" r="11"/><circle cx="18" cy="-22" r="11"/><circle cx="18" cy="22" r="11"/></g>')


def postcard_icon():
    return (f'<g stroke="{OUT}" stroke-width="5" stroke-linejoin="round">'
            '<rect x="-34" y="-24" width="68" height="48" rx="6" fill="#ffffff"/>'
            '<path d="M-34,-22 L0,4 L34,-22" fill="none"/></g>'
            '<path d="M0,-2 C-6,-10 -16,-4 -10,4 L0,12 L10,4 C16,-4 6,-10 0,-2 Z" fill="#ff5c8a" '
            f'stroke="{OUT}" stroke-width="3" transform="translate(20,-30) scale(.8)"/>')


def arrow_right(x, y, s=1.0):
    return (f'<path transform="translate({x},{y}) scale({s})" d="M-16,-8 L2,-8 L2,-20 L24,0 L2,20 L2,8 L-16,8 Z" '
            f'fill="#ffffff" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')


def buttons():
    for n in range(len(CREAMS)):
        cream_button(n)
    round_button("btn_bin", 110, "#c8d4e8", "#8fa0bc", trash_can())
    round_button("btn_camera", 120, "#8fd6ff", "#3fa8e8", camera_icon())
    round_button("btn_share", 120, "#b9f0c9", "#4fc37e", share_icon())
    round_button("btn_postcard", 120, "#ffd6e6", "#ff7fb0", postcard_icon())
    sprinkles_row = "".join(
        f'<rect x="{x - 5}" y="{y - 2}" width="10" height="4" rx="2" fill="{c}" transform="rotate({a} {x} {y})"/>'
        for x, y, a, c in ((36, 40, 30, "#ff6f91"), (50, 62, -40, "#6fd3ff"), (30, 70, 70, "#ffe066"),
                           (56, 38, -10, "#ffffff")))
    pill_button("btn_to_sprinkles", 220, 110, "#8be78b", "#3fbf6a",
                sprinkles_row + text(128, 66, "Next", 34) + arrow_right(186, 52, .8))
    pill_button("btn_done", 220, 110, "#8be78b", "#3fbf6a",
                f'<path d="{star_path(48, 52, 24, 10)}" fill="#ffe066" stroke="{OUT}" stroke-width="4" '
                'stroke-linejoin="round"/>' + text(134, 66, "Done!", 34))
    pill_button("btn_play_again", 280, 110, "#ffd27a", "#ff9f3a",
                f'<g transform="translate(50,52) scale(.5)"><path d="M-26,-6 A28,28 0 1 1 -8,26" fill="none" '
                f'stroke="{OUT}" stroke-width="18" stroke-linecap="round"/><path d="M-26,-6 A28,28 0 1 1 -8,26" '
                'fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>'
                f'<path d="M-44,-14 L-24,-30 L-10,-6 Z" fill="#ffffff" stroke="{OUT}" stroke-width="5" '
                'stroke-linejoin="round"/></g>' + text(166, 65, "Play again", 30))


# ---- sprinkles: one overlay per kind, placed over the cream, and its button -----------------

RAINBOW = ["#ff6f91", "#6fd3ff", "#ffe066", "#8be78b", "#c79bff", "#ffffff", "#ff9f4a"]


def cream_spots(count, seed, margin=0):
    """Points spread over the cream's front (box pixels), kept off its outline."""
    rnd = random.Random(seed)
    cx, base = BOX_W / 2, RIM_Y - 6
    pts = []
    tiers = ((126, base - 8, 44), (98, base - 58, 40), (68, base - 106, 34))
    tries = 0
    while len(pts) < count and tries < 5000:
        tries += 1
        w, y, h = tiers[rnd.randrange(3)]
        x = cx + rnd.uniform(-w + 18 + margin, w - 18 - margin)
        yy = y - rnd.uniform(10, h - 8)
        if all((x - px) ** 2 + (yy - py) ** 2 > (22 + margin) ** 2 for px, py in pts):
            pts.append((x, yy))
    return pts


def jimmies(pts, s=1.0):
    out = ""
    for i, (x, y) in enumerate(pts):
        a = (i * 53) % 180
        out += (f'<rect x="{x - 8 * s:.1f}" y="{y - 2.5 * s:.1f}" width="{16 * s:.1f}" height="{5 * s:.1f}" rx="{2.5 * s:.1f}" '
                f'fill="{RAINBOW[i % len(RAINBOW)]}" stroke="{OUT}" stroke-width="1.5" transform="rotate({a} {x:.1f} {y:.1f})"/>')
    return out


def heart(x, y, s, fill):
    return (f'<path transform="translate({x:.1f},{y:.1f}) scale({s})" d="M0,6 C-4,2 -10,-1 -10,-6 C-10,-10 -6,-12 -3,-12 '
            f'C-1,-12 0,-10 0,-9 C0,-10 1,-12 3,-12 C6,-12 10,-10 10,-6 C10,-1 4,2 0,6 Z" fill="{fill}" '
            f'stroke="{OUT}" stroke-width="2" stroke-linejoin="round"/>')


def pearl(x, y, r, fill):
    return (f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="{fill}" stroke="{OUT}" stroke-width="1.5"/>'
            f'<circle cx="{x - r * .35:.1f}" cy="{y - r * .35:.1f}" r="{r * .35:.1f}" fill="#ffffff" opacity=".8"/>')


def candy(x, y, fill, a):
    return (f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="9" ry="6" fill="{fill}" stroke="{OUT}" stroke-width="2" '
            f'transform="rotate({a} {x:.1f} {y:.1f})"/>'
            f'<ellipse cx="{x - 3:.1f}" cy="{y - 2:.1f}" rx="3" ry="1.6" fill="#ffffff" opacity=".7" '
            f'transform="rotate({a} {x:.1f} {y:.1f})"/>')


def cherry(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<path d="M2,-14 Q8,-36 24,-44" fill="none" stroke="{OUT}" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M2,-14 Q8,-36 24,-44" fill="none" stroke="#5fcf6a" stroke-width="3" stroke-linecap="round"/>'
            f'<path d="M20,-42 Q34,-52 40,-40 Q30,-34 20,-42 Z" fill="#5fcf6a" stroke="{OUT}" stroke-width="3"/>'
            f'<circle cx="0" cy="0" r="20" fill="#ff3b5c" stroke="{OUT}" stroke-width="5"/>'
            '<circle cx="-7" cy="-7" r="6" fill="#ffffff" opacity=".7"/></g>')


SPRINKLES = [
    ("rainbow sprinkles", lambda: jimmies(cream_spots(26, 1))),
    ("little hearts", lambda: "".join(heart(x, y, 1.1, ("#ff5c8a", "#ff9ec0", "#ffffff")[i % 3])
                                       for i, (x, y) in enumerate(cream_spots(12, 2, 4)))),
    ("golden stars", lambda: "".join(f'<path d="{star_path(x, y, 11, 5, rot=-90 + i * 17)}" fill="{("#ffe066", "#ffb84a")[i % 2]}" '
                                      f'stroke="{OUT}" stroke-width="2" stroke-linejoin="round"/>'
                                      for i, (x, y) in enumerate(cream_spots(12, 3, 4)))),
    ("sugar pearls", lambda: "".join(pearl(x, y, 6, ("#ffffff", "#dfe6f2", "#ffd6e6")[i % 3])
                                      for i, (x, y) in enumerate(cream_spots(22, 4)))),
    ("candy buttons", lambda: "".join(candy(x, y, RAINBOW[i % 5], (i * 37) % 90 - 45)
                                       for i, (x, y) in enumerate(cream_spots(14, 5, 3)))),
    ("a cherry on top", lambda: cherry(BOX_W / 2 + 12, RIM_Y - 6 - 214 + 8, 1.2)),
]


def sprinkle_overlays():
    for n, (_, draw) in enumerate(SPRINKLES):
        save(f"sprinkle_{n}", BOX_W, BOX_H, draw())


# A few big pieces of each kind for its button (drawn around 0,0 in a 100x100 box).
BUTTON_SPOTS = [(-18, -16), (14, -20), (-22, 12), (18, 10), (-2, -2), (2, 24)]


def sprinkle_button_icon(n):
    dish = f'<circle r="38" fill="#fff6dc" stroke="#f0d9a0" stroke-width="4"/>'
    if n == 0:
        return dish + jimmies(BUTTON_SPOTS, 1.8)
    if n == 1:
        return dish + "".join(heart(x, y + 4, 1.6, ("#ff5c8a", "#ff9ec0")[i % 2]) for i, (x, y) in enumerate(BUTTON_SPOTS[:4]))
    if n == 2:
        return dish + "".join(f'<path d="{star_path(x, y, 13, 6)}" fill="{("#ffe066", "#ffb84a")[i % 2]}" '
                              f'stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>' for i, (x, y) in enumerate(BUTTON_SPOTS[:4]))
    if n == 3:
        return dish + "".join(pearl(x, y, 8, ("#ffffff", "#dfe6f2", "#ffd6e6")[i % 3]) for i, (x, y) in enumerate(BUTTON_SPOTS))
    if n == 4:
        return dish + "".join(f'<g transform="translate({x},{y}) scale(1.5) translate({-x},{-y})">{candy(x, y, RAINBOW[i], i * 30 - 40)}</g>'
                              for i, (x, y) in enumerate(BUTTON_SPOTS[:5]))
    return dish + cherry(-4, 14, 1.1)


def sprinkle_buttons():
    for n in range(len(SPRINKLES)):
        round_button(f"sprinkle_btn_{n}", 110, "#ffffff", "#e9ddff", sprinkle_button_icon(n), ring="#c79bff")


# ---- the shelves behind the buttons, the final screen, the flash -----------------------------

def button_tray(name, w, h):
    body = (f'<rect x="6" y="10" width="{w - 12}" height="{h - 14}" rx="34" fill="{OUT}" opacity=".15"/>'
            f'<rect x="6" y="6" width="{w - 12}" height="{h - 14}" rx="34" fill="#ffffff" opacity=".82" '
            f'stroke="#ffb3cf" stroke-width="6"/>'
            f'<rect x="18" y="18" width="{w - 36}" height="{h - 38}" rx="24" fill="none" stroke="#ffd6e6" '
            'stroke-width="3" stroke-dasharray="10 8"/>')
    save(name, w, h, body)


def final_bg():
    cx, cy = 640, 330
    defs = rg("fb", [(0, "#fff8e0"), (.55, "#ffe0ef"), (1, "#e9d6ff")], cy=.45, r=.75)
    rays = ""
    for i in range(24):
        a1, a2 = math.radians(i * 15), math.radians(i * 15 + 7.5)
        rays += (f'<path d="M{cx},{cy} L{cx + 1200 * math.cos(a1):.0f},{cy + 1200 * math.sin(a1):.0f} '
                 f'L{cx + 1200 * math.cos(a2):.0f},{cy + 1200 * math.sin(a2):.0f} Z"/>')
    rnd = random.Random(7)
    confetti = "".join(
        f'<rect x="{x}" y="{y}" width="12" height="5" rx="2.5" fill="{RAINBOW[i % 5]}" '
        f'transform="rotate({rnd.randrange(180)} {x} {y})"/>'
        for i, (x, y) in enumerate((rnd.randrange(20, 1260), rnd.randrange(20, 470)) for _ in range(70)))
    body = (f'<rect width="1280" height="720" fill="url(#fb)"/>'
            f'<g fill="#ffffff" opacity=".45">{rays}</g>{confetti}')
    body += (f'<rect x="0" y="520" width="1280" height="200" fill="#ffd6e6"/>'
             f'<path d="M0,520 L1280,520" stroke="{OUT}" stroke-width="5"/>'
             + "".join(f'<path d="M{x},520 q40,34 80,0" fill="#ff8fb0" stroke="{OUT}" stroke-width="4"/>'
                       for x in range(0, 1280, 80))
             + f'<ellipse cx="640" cy="580" rx="230" ry="34" fill="#ffffff" {SW}/>'
             f'<ellipse cx="640" cy="574" rx="196" ry="22" fill="#ffeaf3"/>')
    save("final_bg", 1280, 720, body, defs)


def final_stars():
    w, h = 900, 620
    cx, cy = w / 2, h / 2
    body = ""
    # Round the cupcake, clear of the title ribbon above it and of the button columns at the
    # screen's sides (within 360 of the middle), and nothing low in the middle, where a banner
    # may sit.
    ring = [(-300, -170, 30), (-335, -30, 26), (-285, 110, 22), (300, -180, 28), (335, -40, 30), (285, 120, 22),
            (-350, -265, 20), (350, -260, 22), (-230, 200, 16), (235, 205, 18)]
    for i, (dx, dy, r) in enumerate(ring):
        fill = ("#ffe066", "#ffb84a", "#ff8fbd")[i % 3]
        body += (f'<path d="{star_path(cx + dx, cy + dy, r, r * .45, rot=-90 + i * 11)}" fill="{fill}" '
                 f'stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
    for dx, dy, r in ((-250, -60, 12), (260, 70, 14), (-190, -150, 10), (200, -140, 12), (-330, 60, 9),
                      (330, 40, 9)):
        body += sparkle(cx + dx, cy + dy, r, "#ffffff")
    save("final_stars", w, h, body)


def flash():
    save("flash_white", 1280, 720, '<rect width="1280" height="720" fill="#ffffff"/>')


if __name__ == "__main__":
    for n in range(len(CREAMS)):
        cream(n)
        bag_cream(n)
    piping_bag()
    buttons()
    sprinkle_overlays()
    sprinkle_buttons()
    button_tray("button_tray_tall", 160, 600)
    button_tray("button_tray_short", 160, 420)
    final_bg()
    final_stars()
    flash()
    print("\n".join(SAVED))
