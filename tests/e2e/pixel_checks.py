# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The screen judged against the oracle: where the board of the main window
lies in a screenshot, the colours of its holes, pieces and selector, the
board's outline, the About dialog's gradient, and whether a picture is sharp.
Each check returns its complaints, a list of texts, empty when the screen
shows what it should."""

from oracle import (ABOUT_GRADIENT, ABOUT_LAST, ABOUT_SIZE, COLOURS, COLS, GREEN, ROWS,
                    board_edges, board_layout, colour_name, landing_cells, lowest_free)
from waiting import Failure


def client_top(shot, geometry):
    """Rows of the window above its client area: those above the first all-green row."""
    x, y, w, h = geometry
    for dy in range(0, min(h, 100)):
        if all(shot.pixel(x + dx, y + dy) == GREEN for dx in range(w)):
            return dy
    raise Failure("no row of pure green in the top 100 rows of the window at %s" % (geometry,),
                  shot)


def shown_client(shot, geometry):
    """The client area (x, y, width, height) as the screen shows it: the green
    rectangle below the menu bar, measured from the middle of the window the
    compositor places at `geometry`, which at a fractional scale may be a
    pixel off what it shows."""
    x, y, w, h = geometry

    def green(px, py):
        return 0 <= px < shot.width and 0 <= py < shot.height and \
            shot.pixel(px, py) == GREEN

    for top in range(max(0, y - 2), y + min(h, 100)):
        if all(green(px, top) for px in range(x + 2, x + w - 2)):
            break
    else:
        raise Failure("no row of pure green in the top 100 rows of the window at %s"
                      % (geometry,), shot)
    left = right = x + w // 2
    while green(left - 1, top):
        left -= 1
    while green(right, top):
        right += 1
    # The client area's first columns are green from top to bottom.
    bottom = top
    while green(left, bottom):
        bottom += 1
    return left, top, right - left, bottom - top


class View:
    """Where the board of the main window lies on the screen: below the menu bar
    of the window at `geometry`, or at `client` as measured on the screen. The
    board is laid out for the client area's size, or for `laid_out`, the size
    the program was given, where a known defect of the desktop shows less of
    it: then the screen leaves out the picture's `dropped_column`."""

    def __init__(self, shot, geometry, client=None, laid_out=None, dropped_column=None):
        x, y, w, h = geometry
        self.geometry = geometry
        if client is None:
            self.menu_height = client_top(shot, geometry)
            client = (x, y + self.menu_height, w, h - self.menu_height)
        else:
            self.menu_height = client[1] - y
        self.client = client
        self.laid_out = tuple(laid_out or client[2:])
        self.dropped_column = dropped_column
        self.radius, self.centres = board_layout(*self.laid_out)

    def screen(self, x, y):
        """The screen pixel showing the picture's pixel (x, y)."""
        if self.dropped_column is not None and x > self.dropped_column:
            x -= 1
        return self.client[0] + x, self.client[1] + y

    def at(self, col, row):
        return self.screen(*self.centres[(col, row)])

    def disc_colour(self, shot, col, row, reach):
        """The disc's colour when the centre and the points reach and reach/2 away
        from it, in four directions, all agree; otherwise 'mixed' and what was seen."""
        x, y = self.at(col, row)
        points = [(x, y)]
        for d in sorted({max(1, reach // 2), reach}):
            points += [(x - d, y), (x + d, y), (x, y - d), (x, y + d)]
        seen = {colour_name(shot.pixel(px, py)) for px, py in points}
        if len(seen) == 1:
            return seen.pop()
        return "mixed " + "/".join(sorted(seen))

    def board(self, shot):
        # Inside the black outline: the edge is not part of the piece.
        return {(c, r): self.disc_colour(shot, c, r, self.radius - 4)
                for c in range(1, COLS + 1) for r in range(1, ROWS + 1)}

    def pieces(self, shot):
        return {cell: colour for cell, colour in self.board(shot).items() if colour != "white"}

    def selector_complaints(self, shot, selector_col):
        complaints = []
        for c in range(1, COLS + 1):
            if c == selector_col:
                want, seen = "red", self.disc_colour(shot, c, ROWS + 1, self.radius - 4)
            else:
                # Outline included: an erased disc leaves no black behind.
                want, seen = "green", self.disc_colour(shot, c, ROWS + 1, self.radius)
            if seen != want:
                complaints.append("selector place above column %d at screen %s: expected %s, saw %s"
                                  % (c, self.at(c, ROWS + 1), want, seen))
        return complaints

    def board_complaints(self, shot, pieces, selector_col):
        """Differences from the expected screen: the cells of pieces in their colours,
        every other hole white, the selector disc above selector_col only."""
        complaints = []
        for (c, r), seen in sorted(self.board(shot).items()):
            want = pieces.get((c, r), "white")
            if seen != want:
                complaints.append("hole (%d,%d) at screen %s: expected %s, saw %s"
                                  % (c, r, self.at(c, r), want, seen))
        return complaints + self.selector_complaints(shot, selector_col)

    def describe(self):
        x, y, w, h = self.client
        laid_out = "" if self.laid_out == (w, h) else ", laid out for %dx%d" % self.laid_out
        return "client %dx%d at (%d, %d)%s, menu bar %d px" % (w, h, x, y, laid_out,
                                                                self.menu_height)


def drop_complaints(view, shot, before, human_col, selector_col):
    """Differences from `before` plus one red piece dropped into human_col and one yellow
    reply in a cell where a piece could land after it."""
    seen = view.board(shot)
    pieces = view.pieces(shot)
    red_cell = (human_col, lowest_free(before, human_col))
    complaints = []
    for cell, colour in sorted(before.items()):
        if pieces.get(cell) != colour:
            complaints.append("earlier %s piece at %s now shows %s" % (colour, cell, seen[cell]))
    if pieces.get(red_cell) != "red":
        complaints.append("red piece expected at %s (screen %s), saw %s"
                          % (red_cell, view.at(*red_cell), seen[red_cell]))
    for name in ("red", "yellow"):
        want = sum(1 for colour in before.values() if colour == name) + 1
        have = sum(1 for colour in pieces.values() if colour == name)
        if have != want:
            complaints.append("expected %d %s holes, saw %d" % (want, name, have))
        if name == "red" and have > want:
            complaints.append("more than one red drop: an auto-repeated Down release was "
                              "handled as a real release")
    after_red = dict(before)
    after_red[red_cell] = "red"
    for cell, colour in sorted(pieces.items()):
        if cell in after_red:
            continue
        if colour != "yellow":
            complaints.append("hole %s shows %s, expected white" % (cell, colour))
        elif cell not in landing_cells(after_red):
            complaints.append("yellow piece at %s is neither on the bottom row nor on top of "
                              "a column" % (cell,))
    return complaints + view.selector_complaints(shot, selector_col)


def about_complaints(shot, geometry):
    """The gradient along the top and bottom edges, clear of the labels: the first line,
    the brown stop at x = 80, dark blue from x = 170 on."""
    ax, ay = geometry[0], geometry[1]
    expect = []
    for y in (4, ABOUT_SIZE[1] - 6):
        expect += [(x, y, colour) for x, colour in ABOUT_GRADIENT[:-1]]
        expect += [(x, y, ABOUT_LAST) for x in range(ABOUT_GRADIENT[-1][0], ABOUT_SIZE[0], 29)]
    complaints = []
    for x, y, want in expect:
        seen = shot.pixel(ax + x, ay + y)
        if any(abs(a - b) > 2 for a, b in zip(seen, want)):
            complaints.append("About dialog pixel (%d,%d): expected about rgb%s, saw rgb%s"
                              % (x, y, want, seen))
    return complaints


def blocky_complaints(view, shot):
    """A board painted at half the device resolution and scaled up shows every
    pixel as a 2 x 2 block: then no block aligned to the client area mixes
    colours. A board painted in device pixels has outlines that step by one."""
    x0, y0 = view.client[0], view.client[1]
    cx, cy = view.at(1, 1)
    r = view.radius + 2
    mixed = 0
    for y in range((cy - r - y0) // 2 * 2, cy + r - y0, 2):
        for x in range((cx - r - x0) // 2 * 2, cx + r - x0, 2):
            block = {shot.pixel(x0 + x + dx, y0 + y + dy) for dx in (0, 1) for dy in (0, 1)}
            mixed += len(block) > 1
    if mixed == 0:
        return ["the outline of hole (1,1) around screen %s is drawn in 2 x 2 blocks: the "
                "picture was scaled up, not painted at the new scale" % ((cx, cy),)]
    return []


def centring_complaints(frame, area):
    """The frame's centre on the area's, to half a pixel for odd sizes."""
    fx, fy, fw, fh = frame
    ax, ay, aw, ah = area
    dx, dy = (2 * fx + fw) - (2 * ax + aw), (2 * fy + fh) - (2 * ay + ah)
    if abs(dx) > 1 or abs(dy) > 1:
        return ["the window with its frame %s is off the centre of the available area %s by "
                "(%.1f, %.1f)" % (frame, area, dx / 2, dy / 2)]
    return []


def title_text_width(shot, frame, client_top):
    """The width of the title's text in a focused window's title bar: the run of
    light text pixels around the middle of the bar, apart from the icon on the
    left and the buttons on the right by more than a letter's gap."""
    fx, fy, fw, _ = frame
    columns = [x for x in range(fx, fx + fw)
               if any(min(shot.pixel(x, y)) >= 220 for y in range(fy + 1, client_top - 1))]
    runs = []
    for x in columns:
        if runs and x - runs[-1][1] <= 5:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    middle = fx + fw // 2
    if not runs:
        return 0
    left, right = min(runs, key=lambda r: 0 if r[0] <= middle <= r[1] else
                      min(abs(r[0] - middle), abs(r[1] - middle)))
    return right - left + 1


def foreign_colours(view, shot):
    """The colours in the client area that the game never paints, with their
    counts: a picture resampled by someone else blends them."""
    x, y, w, h = view.client
    counts = {}
    area = shot.region(x, y, w, h)
    for o in range(0, len(area), 3):
        rgb = area[o:o + 3]
        counts[rgb] = counts.get(rgb, 0) + 1
    return {tuple(rgb): n for rgb, n in counts.items() if tuple(rgb) not in COLOURS}


def foreign_complaints(view, shot):
    foreign = foreign_colours(view, shot)
    if not foreign:
        return []
    worst = sorted(foreign.items(), key=lambda kv: -kv[1])[:5]
    return ["the client area %dx%d shows %d colours the game never paints, in %d pixels "
            "(most: %s): the picture was resampled, not painted at the device size"
            % (view.client[2], view.client[3], len(foreign), sum(foreign.values()),
               ", ".join("rgb%s x%d" % kv for kv in worst))]


def sharp_complaints(view, shot, scale):
    """At a whole scale above 1: no 2 x 2 blocks, and only the game's own colours."""
    if scale == 1:
        return foreign_complaints(view, shot)
    complaints = blocky_complaints(view, shot)
    if scale == int(scale):
        complaints += foreign_complaints(view, shot)
    return complaints


def edge_complaints(view, shot):
    """The board's outline, two pixels wide, where the layout of the client area
    as shown puts it: a picture laid out for a column or a row more or less than
    the screen shows has its right or bottom edge a pixel off."""
    w, h = view.laid_out
    left, top, right, bottom = board_edges(w, h)
    mid_x, mid_y = view.centres[(4, 3)]
    want = [((left - 1, mid_y), "green"), ((left, mid_y), "black"), ((left + 1, mid_y), "black"),
            ((right - 1, mid_y), "black"), ((right, mid_y), "black"), ((right + 1, mid_y), "green"),
            ((mid_x, top - 1), "green"), ((mid_x, top), "black"), ((mid_x, top + 1), "black"),
            ((mid_x, bottom - 1), "black"), ((mid_x, bottom), "black"),
            ((mid_x, bottom + 1), "green")]
    complaints = []
    for (x, y), colour in want:
        seen = colour_name(shot.pixel(*view.screen(x, y)))
        if seen != colour:
            complaints.append("the board's outline as laid out for the %dx%d client area: "
                              "expected %s at client (%d, %d), saw %s" % (w, h, colour, x, y, seen))
    return complaints



def exact_complaints(view, shot):
    """The board whole and sharp as laid out for the client area: only the
    game's own colours, and its outline where that layout puts it."""
    return foreign_complaints(view, shot) + edge_complaints(view, shot)
