#!/usr/bin/env python3
"""Writes the UI canvas templates of the demo's framework menus (content/demo/resources/menus/*.template.json).

Each menu of managers/Menus.asset.json with menuSource 1 names one of these templates; its elements find their
controls by the ConstantID given here (the element's linkedUiID, or one uiSlots entry per slot of a list).
Run from the repository root; the output is committed.
"""
import json
import os

OUT = os.path.join("content", "demo", "resources", "menus")
FONT = "NanumGothic"


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"$type": "UI.RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def text(content, size, align=4, colour=(1, 1, 1, 1), outline=True):
    return {"$type": "UI.Text", "text": content, "fontName": FONT, "fontSize": size, "alignment": align,
            "wordWrap": True, "color": list(colour), "effect": 1 if outline else 0, "effectColor": [0.05, 0.03, 0.02, 0.9], "effectSize": 2}


def cid(n):
    return {"$type": "ConstantID", "constantID": n}


class Ids:
    """Object ids inside one template file (references within the file)."""

    def __init__(self):
        self.n = 0

    def next(self):
        self.n += 1
        return self.n


def button(ids, name, constant_id, amin, amax, label_size=30, colour=(0.93, 0.85, 0.68, 0.95)):
    return {"id": ids.next(), "name": name,
            "components": [rect(amin, amax), {"$type": "UI.Image", "color": list(colour)}, {"$type": "UI.Button"}, cid(constant_id)],
            "children": [{"id": ids.next(), "name": "Text",
                          "components": [rect((0, 0), (1, 1)), text(name, label_size, 4, (0.22, 0.13, 0.07, 1), outline=False)]}]}


def label(ids, name, constant_id, amin, amax, size, align=4, colour=(1, 1, 1, 1)):
    return {"id": ids.next(), "name": name, "components": [rect(amin, amax), text("", size, align, colour), cid(constant_id)]}


def panel(ids, name, constant_id, amin, amax, colour, children):
    return {"id": ids.next(), "name": name,
            "components": [rect(amin, amax), {"$type": "UI.Image", "color": list(colour)}, cid(constant_id)],
            "children": children}


def canvas(name, order, children, fade=True, game=()):
    """`game`: the game's own components on the canvas, referring to objects by their ids in this file."""
    components = [rect((0, 0), (1, 1)), {"$type": "UI.Canvas", "sortingOrder": order}]
    if fade:
        components.append({"$type": "UI.CanvasGroup", "alpha": 1})
    components.extend(game)
    return {"name": name, "active": False, "components": components, "children": children}


def column(top, bottom, count, index, left=0.12, right=0.88, gap=0.03):
    """Anchors of the index-th of count rows stacked between top and bottom (0..1 of the parent)."""
    h = (top - bottom - gap * (count - 1)) / count
    hi = top - index * (h + gap)
    return (left, hi - h), (right, hi)


def pause():
    ids = Ids()
    rows = ["SaveButton", "LoadButton", "Resume", "Title"]
    children = [label(ids, "Heading", 1001, (0.05, 0.82), (0.95, 0.96), 40)]
    for i, name in enumerate(rows):
        lo, hi = column(0.76, 0.06, len(rows), i)
        children.append(button(ids, name, 1002 + i, lo, hi))
    shade = panel(ids, "Shade", 1010, (0, 0), (1, 1), (0.02, 0.02, 0.05, 0.55), [])
    return canvas("PauseCanvas", 40, [shade, panel(ids, "Panel", 1000, (0.33, 0.14), (0.67, 0.86), (0.18, 0.12, 0.09, 0.94), children)])


def saves(name, base, with_new):
    ids = Ids()
    children = [label(ids, "Heading", base + 1, (0.05, 0.86), (0.95, 0.97), 38)]
    for i in range(5):
        lo, hi = column(0.84, 0.18, 5, i, gap=0.02)
        children.append(button(ids, "Slot%d" % (i + 1), base + 10 + i, lo, hi, 26))
    children.append(button(ids, "Back", base + 2, (0.3, 0.03), (0.7, 0.13), 28))
    shade = panel(ids, "Shade", base + 9, (0, 0), (1, 1), (0.02, 0.02, 0.05, 0.55), [])
    return canvas(name, 41, [shade, panel(ids, "Panel", base, (0.28, 0.08), (0.72, 0.92), (0.18, 0.12, 0.09, 0.94), children)])


def subtitles():
    ids = Ids()
    children = [label(ids, "Speaker", 3002, (0.03, 0.64), (0.97, 0.95), 26, 3, (1, 0.86, 0.55, 1)),
                label(ids, "Line", 3003, (0.03, 0.05), (0.97, 0.66), 30, 3)]
    speech_panel = panel(ids, "SpeechPanel", 3001, (0.08, 0.03), (0.92, 0.25), (0.05, 0.04, 0.08, 0.78), children)
    speaker, line = children[0]["id"], children[1]["id"]
    game = [{"$type": "SubtitlesUI", "speechPanel": speech_panel["id"], "speakerText": speaker, "lineText": line, "rt": speech_panel["id"]},
            {"$type": "SubtitleUISpeaker", "speechText": line, "speakerText": speaker}]
    return canvas("SubtitlesCanvas", 30, [speech_panel], game=game)


def above_speaker():
    ids = Ids()
    bubble = {"id": ids.next(), "name": "Bubble",
              "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (420, 110)), {"$type": "UI.Image", "color": [1, 0.98, 0.9, 0.92]}, cid(4001)],
              "children": [label(ids, "Dialogue", 4002, (0.04, 0.06), (0.96, 0.94), 24, 4, (0.15, 0.1, 0.06, 1))]}
    return canvas("CharacterAboveSubtitlesCanvas", 31, [bubble])


def conversation():
    ids = Ids()
    children = []
    for i in range(4):
        lo, hi = column(0.94, 0.06, 4, i, 0.04, 0.96, 0.04)
        children.append(button(ids, "Option%d" % (i + 1), 5010 + i, lo, hi, 26))
    options = panel(ids, "OptionsPanel", 5000, (0.2, 0.04), (0.8, 0.42), (0.12, 0.08, 0.06, 0.86), children)
    return canvas("ConversationCanvas", 32, [options], game=[{"$type": "ConversationUI", "panel": options["id"]}])


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in [("PauseCanvas", pause()), ("SaveCanvas", saves("SaveCanvas", 2000, True)),
                       ("LoadCanvas", saves("LoadCanvas", 2100, False)), ("SubtitlesCanvas", subtitles()),
                       ("CharacterAboveSubtitlesCanvas", above_speaker()), ("ConversationCanvas", conversation())]:
        with open(os.path.join(OUT, name + ".template.json"), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
