# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The panel's menu bar used with the mouse: its titles and the items of an open menu are found
from the pixels the program draws, so that a click lands where a user's would."""

import re

import harness as H

FICHIER, EDITION = 0, 1  # menus in menu-bar order
FICHIER_ITEMS = 3  # "Choisir une application…", "Préférences…", "Quitter"
PREFERENCES, QUIT = 1, 2  # in FICHIER
# "Effacer", "Copier", a separator's line, "Couleur", "Étiquette", "Unités", a separator's line,
# "Espacement"
EDITION_ITEMS = 8


def runs(flags, gap):
    """(first, last) index of each run of true flags, runs closer than gap joined."""
    found = []
    for i, flag in enumerate(flags):
        if not flag:
            continue
        if found and i - found[-1][1] <= gap:
            found[-1][1] = i
        else:
            found.append([i, i])
    return [tuple(r) for r in found]


def differs(pixel, background, tolerance=30):
    return any(abs(p - q) > tolerance for p, q in zip(pixel, background))


def title_spans(s):
    """(first, last) x, from the panel's left edge, of each menu title drawn in the menu bar."""
    bar = s.menubar_rect()
    image = s.screenshot(s.panel)
    inked = [any(sum(image.pixel(x, y)) < 300 for y in range(bar.height)) for x in range(bar.width)]
    titles = runs(inked, gap=6)
    if len(titles) != 2:
        raise H.HarnessError(f"menu titles at {titles}")
    return titles


def open_popup(s):
    """The shown pop-up window hanging from the menu bar: (id, geometry), or None."""
    if not s.program.running():
        return None
    bar = s.menubar_rect()
    for w in s.xdotool("search", "--onlyvisible", "--pid", s.program.pid, check=False).split():
        info = s.run(["xwininfo", "-id", w], check=False)  # empty once the window is gone
        if "Override Redirect State: yes" not in info:
            continue
        g = H.Rect(*(int(re.search(r"^\s*" + label + r":\s+(-?\d+)", info, re.M).group(1)) for label in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")))
        if g.y == bar.y + bar.height:
            return int(w), g
    return None


def items(s, popup):
    """(screen rect, enabled) of each item of an open menu, top to bottom, or None while the
    menu is not drawn yet (no frame round it). Enabled text is near black, disabled greyed."""
    wid, g = popup
    image = s.screenshot(wid)
    ring = {image.pixel(x, y) for x in range(image.width) for y in (0, image.height - 1)}
    ring |= {image.pixel(x, y) for x in (0, image.width - 1) for y in range(image.height)}
    inset = 3  # inside the frame
    background = image.pixel(inset, inset)
    if len(ring) != 1 or background in ring:
        return None  # what lay under the window before the menu was painted
    rows = range(inset, image.height - inset)
    cols = range(inset, image.width - inset)
    inked = [any(differs(image.pixel(x, y), background) for x in cols) for y in rows]
    result = []
    for top, bottom in runs(inked, gap=3):
        top, bottom = top + inset, bottom + inset
        darkest = min(max(image.pixel(x, y)) for y in range(top, bottom + 1) for x in cols)
        result.append((H.Rect(g.x, g.y + top, g.width, bottom - top + 1), darkest < 100))
    return result


def open_menu(s, index, count):
    """Clicks a menu's title and returns its items once all count of them are drawn."""
    bar = s.menubar_rect()
    first, last = title_spans(s)[index]
    s.click(bar.x + (first + last) // 2, bar.y + bar.height // 2)
    popup = H.wait_for(lambda: open_popup(s), message="the menu to open")
    return H.wait_for(lambda: (lambda i: i if i and len(i) == count else None)(items(s, popup)),
                      message=f"{count} menu items drawn")


def choose(s, item):
    """Clicks an item of the open menu; waits for the menu to close."""
    rect, enabled = item
    s.click(rect.x + rect.width // 3, rect.y + rect.height // 2)
    H.wait_for(lambda: open_popup(s) is None, message="the menu to close")


def choose_file_item(s, index):
    """Opens Fichier and chooses its item index."""
    choose(s, open_menu(s, FICHIER, FICHIER_ITEMS)[index])


def close_menu(s):
    s.key("Escape")
    H.wait_for(lambda: open_popup(s) is None, message="the menu to close")
