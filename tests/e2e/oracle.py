# SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the program must show, worked out here from the game's own rules and
formulas, written apart from the program's code and never taken from it: the
board's size and where a piece lands, the colours the game paints, the board's
layout for a drawing surface of any size, the windows' sizes and the About
dialog's gradient. The checks judge the screen against these."""

ROWS, COLS = 6, 7

# The main window's client area at the start, in logical pixels, and the size
# the smoke scenario gives the window.
INITIAL_CLIENT = (614, 486)
RESIZED_WINDOW = (800, 600)
ABOUT_SIZE = (403, 244)

# Every colour the game paints, by the name the checks use.
COLOURS = {
    (0x00, 0xFF, 0x00): "green",
    (0x00, 0x00, 0xFF): "blue",
    (0xFF, 0xFF, 0xFF): "white",
    (0xFF, 0x00, 0x00): "red",
    (0xFF, 0xFF, 0x00): "yellow",
    (0xFF, 0x00, 0xFF): "magenta",
    (0x00, 0x00, 0x00): "black",
    (0xFF, 0x80, 0x00): "orange",
}
GREEN = (0x00, 0xFF, 0x00)  # the client area around the board

# The About dialog's gradient, as (x, colour) along its top and bottom edges
# clear of the labels: orange in its first column, the brown stop at x = 80,
# and dark blue from x = 170 to the right edge.
ABOUT_GRADIENT = ((0, (253, 127, 0)), (80, (120, 56, 29)), (170, (49, 49, 125)))
ABOUT_FIRST = ABOUT_GRADIENT[0][1]
ABOUT_LAST = ABOUT_GRADIENT[-1][1]


def colour_name(rgb):
    return COLOURS.get(rgb, "rgb(%d,%d,%d)" % rgb)


def lowest_free(pieces, col):
    """The lowest row of col that no piece fills (pieces: (col, row) -> colour,
    row 1 at the bottom), or None when the column is full."""
    return next((r for r in range(1, ROWS + 1) if (col, r) not in pieces), None)


def landing_cells(pieces):
    """The cells a piece dropped now could land in: the lowest free one of each column."""
    return {(c, lowest_free(pieces, c)) for c in range(1, COLS + 1) if lowest_free(pieces, c)}


def scaled_client(scale):
    """The client area's size in device pixels at a whole scale."""
    return (int(INITIAL_CLIENT[0] * scale), int(INITIAL_CLIENT[1] * scale))


# ---------------------------------------------------------------- board layout


def nearest(v):
    # round() on a float rounds half to even, as the program does.
    return int(round(v))


def board_edges(w, h):
    """The board's left, top, right and bottom for a drawing surface of w x h pixels."""
    return (nearest(w / 61), nearest((59 / 61 / (ROWS + 1) + 1 / 61) * h),
            nearest(w * 60 / 61), nearest(h * 60 / 61))


def board_layout(w, h):
    """Hole radius and centres for a drawing surface of w x h pixels.

    centres[(col, row)] = (x, y), row 1 at the bottom; row ROWS + 1 holds the
    selector places above the board.
    """
    left, top, right, bottom = board_edges(w, h)
    width = right - left
    height = bottom - top
    gap = nearest(width / 61)
    by_width = nearest(width / COLS / 2 - gap)
    by_height = nearest(height / ROWS / 2 - gap)
    radius = by_width if by_width < by_height else by_height
    centres = {}
    for i in range(1, ROWS + 1):  # screen rows, from the top
        for j in range(1, COLS + 1):
            x = left + (2 * j - 1) * (by_width + gap)
            y = top + (2 * i - 1) * (by_height + gap)
            centres[(j, ROWS - i + 1)] = (x, y)
    for j in range(1, COLS + 1):
        x, y = centres[(j, ROWS)]
        centres[(j, ROWS + 1)] = (x, y - 2 * (radius + gap))
    return radius, centres


# The driver judges the program with its own copy of the formulas, so that
# copy must be right: a 600 x 480 surface has known centres.
_radius, _centres = board_layout(600, 480)
assert _radius == 23 and _centres[(1, 1)] == (51, 437) and _centres[(7, 6)] == (543, 107)
assert _centres[(4, ROWS + 1)] == (297, 41)
