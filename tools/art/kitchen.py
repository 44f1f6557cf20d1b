# Pieces of the kitchen shared by the full-screen backgrounds.
from common import *


def wall(top="#ffe9d6", bottom="#ffd3b8", stripe="#ffffff", tiles_y=None):
    d = lg("wall", [(0, top), (1, bottom)])
    b = '<rect width="1280" height="720" fill="url(#wall)"/>'
    b += "".join(f'<rect x="{x}" y="0" width="40" height="720" fill="{stripe}" opacity=".18"/>'
                 for x in range(20, 1280, 100))
    if tiles_y is not None:
        d += ('<pattern id="tiles" width="100" height="100" patternUnits="userSpaceOnUse">'
              '<rect width="100" height="100" fill="#fff7ee"/>'
              '<path d="M0,1.5 H100 M0,51.5 H100 M1.5,0 V50 M51.5,0 V50 M26.5,50 V100 M76.5,50 V100" '
              'stroke="#f0d9c8" stroke-width="3"/></pattern>')
        b += f'<rect x="0" y="{tiles_y}" width="1280" height="{720 - tiles_y}" fill="url(#tiles)"/>'
    return d, b


def window(x, y, w, h):
    d = lg("sky", [(0, "#8fd6ff"), (1, "#d9f3ff")])
    b = (f'<rect x="{x - 14}" y="{y - 14}" width="{w + 28}" height="{h + 28}" rx="18" fill="#ffffff" stroke="{OUT}" stroke-width="5"/>'
         f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="url(#sky)" stroke="{OUT}" stroke-width="4"/>'
         f'<circle cx="{x + w * .75}" cy="{y + h * .3}" r="{h * .12}" fill="#ffe066"/>'
         f'<g fill="#ffffff"><ellipse cx="{x + w * .3}" cy="{y + h * .35}" rx="{w * .14}" ry="{h * .07}"/>'
         f'<ellipse cx="{x + w * .38}" cy="{y + h * .3}" rx="{w * .1}" ry="{h * .08}"/>'
         f'<ellipse cx="{x + w * .6}" cy="{y + h * .62}" rx="{w * .12}" ry="{h * .06}"/></g>'
         f'<path d="M{x},{y + h} Q{x + w * .3},{y + h * .72} {x + w * .55},{y + h * .85} Q{x + w * .8},{y + h * .7} {x + w},{y + h * .82} L{x + w},{y + h} Z" fill="#9fe08a"/>'
         f'<line x1="{x + w / 2}" y1="{y}" x2="{x + w / 2}" y2="{y + h}" stroke="#ffffff" stroke-width="12"/>'
         f'<line x1="{x}" y1="{y + h / 2}" x2="{x + w}" y2="{y + h / 2}" stroke="#ffffff" stroke-width="12"/>'
         f'<rect x="{x - 24}" y="{y + h + 10}" width="{w + 48}" height="18" rx="9" fill="#ffffff" stroke="{OUT}" stroke-width="5"/>')
    # curtains
    for side in (0, 1):
        cx = x - 30 if side == 0 else x + w + 30
        s = 1 if side == 0 else -1
        b += (f'<path d="M{cx},{y - 30} L{cx + s * 80},{y - 30} Q{cx + s * 50},{y + h * .4} {cx + s * 70},{y + h * .8} '
              f'Q{cx + s * 30},{y + h * .85} {cx},{y + h * .9} Z" fill="#ff9cbd" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>'
              f'<path d="M{cx + s * 20},{y - 20} Q{cx + s * 12},{y + h * .4} {cx + s * 24},{y + h * .75}" fill="none" stroke="#ffffff" stroke-width="4" opacity=".6"/>')
    b += f'<rect x="{x - 50}" y="{y - 40}" width="{w + 100}" height="14" rx="7" fill="#c98b5a" stroke="{OUT}" stroke-width="4"/>'
    return d, b


def shelf(x, y, w):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="18" rx="6" fill="#d9a06b" stroke="{OUT}" stroke-width="5"/>'
            f'<path d="M{x + 30},{y + 18} L{x + 30},{y + 44} L{x + 60},{y + 18}" fill="#c98b5a" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M{x + w - 30},{y + 18} L{x + w - 30},{y + 44} L{x + w - 60},{y + 18}" fill="#c98b5a" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')


def jar(x, y, h, lid="#ff8fb0", fill="#ffe6a8"):
    """A glass jar standing on y (bottom)."""
    w = h * .75
    return (f'<rect x="{x - w / 2}" y="{y - h}" width="{w}" height="{h}" rx="{w * .25}" fill="#eaf7ff" stroke="{OUT}" stroke-width="4"/>'
            f'<rect x="{x - w / 2 + 5}" y="{y - h * .62}" width="{w - 10}" height="{h * .58}" rx="{w * .2}" fill="{fill}"/>'
            f'<rect x="{x - w / 2 - 4}" y="{y - h - 12}" width="{w + 8}" height="16" rx="6" fill="{lid}" stroke="{OUT}" stroke-width="4"/>'
            f'<rect x="{x - w / 2 + 7}" y="{y - h + 8}" width="6" height="{h * .5}" rx="3" fill="#ffffff" opacity=".8"/>')


def counter(y, top="#f7c99a", front="#ffb3a0", doors=True):
    b = (f'<rect x="-10" y="{y + 26}" width="1300" height="{720 - y}" fill="{front}" stroke="{OUT}" stroke-width="5"/>'
         f'<rect x="-10" y="{y}" width="1300" height="34" rx="10" fill="{top}" stroke="{OUT}" stroke-width="5"/>'
         f'<rect x="0" y="{y + 6}" width="1280" height="8" fill="#ffffff" opacity=".45"/>')
    if doors:
        for x in range(30, 1280, 250):
            b += (f'<rect x="{x}" y="{y + 56}" width="220" height="{720 - y - 40}" rx="16" fill="#ffffff" opacity=".35" stroke="{OUT}" stroke-width="4"/>'
                  f'<rect x="{x + 90}" y="{y + 76}" width="40" height="12" rx="6" fill="#ffe08a" stroke="{OUT}" stroke-width="3"/>')
    return b


def table(y, c1="#f2b880", c2="#d98f55"):
    """A wooden table top seen a little from above, from y to the bottom."""
    d = lg("wood", [(0, c1), (1, c2)])
    b = f'<rect x="-10" y="{y}" width="1300" height="{730 - y}" fill="url(#wood)" stroke="{OUT}" stroke-width="5"/>'
    for i, yy in enumerate(range(y + 50, 720, 60)):
        b += f'<line x1="0" y1="{yy}" x2="1280" y2="{yy}" stroke="{OUT}" stroke-width="3" opacity=".25"/>'
        for x in range(80 + (i % 2) * 160, 1280, 320):
            b += f'<path d="M{x},{yy - 30} q30,-8 60,0" fill="none" stroke="{OUT}" stroke-width="2.5" opacity=".2"/>'
    b += f'<rect x="0" y="{y + 4}" width="1280" height="10" fill="#ffffff" opacity=".3"/>'
    return d, b


def bunting(y, n=14):
    cols = ["#ff8fb0", "#8fd6ff", "#ffe066", "#9be37f", "#c59bff"]
    b = f'<path d="M-10,{y} Q640,{y + 60} 1290,{y}" fill="none" stroke="{OUT}" stroke-width="4"/>'
    for i in range(n):
        t = (i + .5) / n
        x = -10 + 1300 * t
        yy = y + 120 * t * (1 - t)
        b += (f'<path d="M{x - 30},{yy - 2} L{x + 30},{yy + 2} L{x},{yy + 50} Z" fill="{cols[i % 5]}" '
              f'stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
    return b
