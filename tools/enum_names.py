#!/usr/bin/env python3
"""Rewrites enumeration fields written as numbers into member names in a content folder.

    storyloom types > types.txt
    python3 tools/enum_names.py types.txt content/mygame

Reads the type reference printed by `storyloom types` (enumeration fields carry "Name = value" lists), then
walks every scene, template and asset JSON file of the folder: in each object with a "$type", a field of an
enumeration type holding a number that names a member is replaced by that member's name. Files are rewritten
only when something changed; the key order and the rest of each file stay as they were.
"""
import json
import pathlib
import re
import sys

FIELD = re.compile(r"^  (\S+): enum \S+ \((.*)\)")


def read_reference(path):
    types, current = {}, None
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        if line and not line.startswith(" "):
            current = types.setdefault(line.split(" ")[0], {})
            continue
        m = FIELD.match(line)
        if m and current is not None:
            members = {}
            for item in m.group(2).split(", "):
                name, _, value = item.partition(" = ")
                if value:
                    members[int(value)] = name
            current[m.group(1)] = members
    return types


def rename(node, fields, prefix=""):
    changed = False
    if isinstance(node, dict):
        for key, value in node.items():
            path = prefix + key
            if isinstance(value, (int, float)) and not isinstance(value, bool) and path in fields:
                name = fields[path].get(int(value)) if float(value).is_integer() else None
                if name is not None:
                    node[key] = name
                    changed = True
            elif isinstance(value, list) and path + "[]" in fields:
                members = fields[path + "[]"]
                for i, item in enumerate(value):
                    if isinstance(item, int) and not isinstance(item, bool) and item in members:
                        value[i] = members[item]
                        changed = True
            if isinstance(value, dict) and "$type" not in value:
                changed |= rename(value, fields, path + ".")
            elif isinstance(value, list):
                for item in value:
                    if isinstance(item, dict) and "$type" not in item:
                        changed |= rename(item, fields, path + "[].")
    return changed


def walk(node, types):
    changed = False
    if isinstance(node, dict):
        if isinstance(node.get("$type"), str) and node["$type"] in types:
            changed |= rename(node, types[node["$type"]])
        for value in node.values():
            changed |= walk(value, types)
    elif isinstance(node, list):
        for item in node:
            changed |= walk(item, types)
    return changed


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    types = read_reference(sys.argv[1])
    count = 0
    for path in sorted(pathlib.Path(sys.argv[2]).rglob("*.json")):
        text = path.read_text(encoding="utf-8")
        data = json.loads(text)
        if walk(data, types):
            indent = 1 if text.startswith("{\n \"") else 2
            path.write_text(json.dumps(data, indent=indent, ensure_ascii=False) + "\n", encoding="utf-8")
            count += 1
            print("rewrote", path)
    print(count, "files rewritten")
    return 0


if __name__ == "__main__":
    sys.exit(main())
