#!/usr/bin/env python3
"""Generates the pictures of the game's own screens (help pages, journal book, drawer) into
content/demo/resources/art/. Deterministic: regenerating leaves the files unchanged.

Run from anywhere: python3 tools/make_shell_art.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import CREAM as PAPER, GOLD, INK, OUT, WOOD, WOOD_DARK
from raster import Canvas, circle, ellipse, outline, rect, rgba, rrect, stroke, vgrad

PAPER_DARK = rgba('#ead7b4')
GRASS = rgba('#7fb05a')


def card(w=320, h=200):
    cv = Canvas(w, h)
    cv.fill(outline([rrect(4, 4, w - 8, h - 8, 18)], 5), INK)
    cv.fill([rrect(4, 4, w - 8, h - 8, 18)], vgrad(4, h - 4, PAPER, PAPER_DARK))
    return cv


def make_tut_move():
    cv = card()
    cv.fill([rrect(20, 110, 280, 70, 12)], vgrad(110, 180, GRASS, rgba('#5f9a4c')))
    for k, (x, y) in enumerate(((70, 150), (110, 138), (150, 150), (190, 138))):
        cv.fill([ellipse(x, y, 9, 5)], INK, 0.5 + 0.1 * k)
    cv.fill(outline([circle(240, 145, 16)], 4), rgba('#d63c2f'))
    cv.fill(stroke([(240, 60), (240, 118)], 10), INK)
    cv.fill([circle(240, 52, 14)], rgba('#f3c9a0'))
    cv.save(os.path.join(OUT, 'tut_move.png'))


def make_tut_items():
    cv = card()
    cv.fill(outline([rrect(60, 80, 120, 90, 16)], 5), INK)
    cv.fill([rrect(60, 80, 120, 90, 16)], vgrad(80, 170, WOOD, WOOD_DARK))
    cv.fill(stroke([(85, 80), (95, 50), (145, 50), (155, 80)], 7), INK)
    cv.fill([circle(230, 110, 20)], GOLD)
    cv.fill([rect(246, 105, 50, 10), rect(280, 115, 8, 14)], GOLD)
    cv.fill([circle(230, 110, 8)], PAPER)
    cv.save(os.path.join(OUT, 'tut_items.png'))


def make_tut_journal():
    cv = card()
    cv.fill(outline([rect(70, 40, 90, 130), rect(160, 40, 90, 130)], 5), INK)
    cv.fill([rect(70, 40, 90, 130)], rgba('#fffaf0'))
    cv.fill([rect(160, 40, 90, 130)], rgba('#fffaf0'))
    for y in range(62, 160, 18):
        cv.fill(stroke([(82, y), (148, y)], 3), INK, 0.5)
    cv.fill([circle(205, 95, 26)], GOLD)
    cv.fill(stroke([(197, 88), (205, 80), (213, 88), (205, 98), (205, 104)], 5), INK)
    cv.fill([circle(205, 114, 4)], INK)
    cv.save(os.path.join(OUT, 'tut_journal.png'))


def make_journal_book():
    w, h = 960, 560
    cv = Canvas(w, h)
    cv.fill(outline([rrect(8, 8, w - 16, h - 16, 26)], 8), INK)
    cv.fill([rrect(8, 8, w - 16, h - 16, 26)], vgrad(8, h - 8, rgba('#8a4f2c'), rgba('#6e3c22')))
    for x0 in (36, w // 2 + 4):
        cv.fill([rrect(x0, 30, w // 2 - 40, h - 60, 10)], vgrad(30, h - 30, PAPER, PAPER_DARK))
    cv.fill(stroke([(w // 2, 34), (w // 2, h - 34)], 6), INK, 0.6)
    cv.save(os.path.join(OUT, 'journal_book.png'))


def make_drawer_panel():
    w, h = 720, 120
    cv = Canvas(w, h)
    cv.fill(outline([rrect(4, 4, w - 8, h - 8, 16)], 5), INK)
    cv.fill([rrect(4, 4, w - 8, h - 8, 16)], vgrad(4, h - 4, WOOD, WOOD_DARK))
    for k in range(6):
        x = 20 + k * 116
        cv.fill([rrect(x, 16, 100, 88, 10)], PAPER, 0.35)
    cv.save(os.path.join(OUT, 'drawer_panel.png'))


if __name__ == '__main__':
    make_tut_move()
    make_tut_items()
    make_tut_journal()
    make_journal_book()
    make_drawer_panel()
