#!/usr/bin/env python3
"""Gives the scenes' box figures their people models: a figure (an object whose child is the
rig's "Body") gets a ModelRenderer of the person nearest its shirt colour, and the boxes its
rig objects carried lose their MeshRenderers (the rig objects stay: the poses move them and
the model's nodes follow). Edits the files line by line so the rest of each file is untouched.

    python3 tools/models/dress_figures.py FILE.json...
"""
import json
import re
import sys

# Shirt colours of the people models (tools/models/make_models.py).
PEOPLE = {
    "person_student": "#f8f9fa", "person_office": "#74b9ff", "person_elder": "#f1f1f1",
    "person_saree": "#c2185b", "person_market": "#2a9d8f", "person_tourist": "#ff7f50",
}
BOXES = ("Torso", "Face", "Sleeve", "Trouser", "Hand", "Hair", "EyeL", "EyeR", "Mouth")


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def person_for(name, shirt):
    if "Mechanic" in name:
        return "person_mechanic"
    if "Driver" in name:
        return "person_driver"
    if not shirt:
        return "person_student"
    c = rgb(shirt)
    return min(PEOPLE, key=lambda p: sum((a - b) ** 2 for a, b in zip(rgb(PEOPLE[p]), c)))


def is_figure_body(k):
    """A figure's Body: a bare pivot with the head and arms below it (a vehicle's is not)."""
    return (isinstance(k, dict) and k.get("name") == "Body" and "scale" not in k and
            {"Head", "LeftArm"} <= {c.get("name") for c in k.get("children", [])})


def no_repeated_keys(pairs):
    keys = [k for k, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError("a key given twice in one object: %s" % keys)
    return dict(pairs)


def figures(node, out):
    """(figure name, torso colour) in file order, for every figure without a model."""
    if isinstance(node, dict):
        kids = node.get("children", [])
        body = next((k for k in kids if is_figure_body(k)), None)
        has_model = any(c.get("type") == "ModelRenderer" for c in node.get("components", []))
        if body is not None and not has_model:
            torso = next((k for k in body.get("children", []) if k.get("name") == "Torso"), {})
            colour = next((c["fields"].get("color") for c in torso.get("components", [])
                           if c["type"] == "MeshRenderer"), None)
            out.append((node.get("name", ""), colour))
        for v in node.values():
            figures(v, out)
    elif isinstance(node, list):
        for v in node:
            figures(v, out)
    return out


MESH = re.compile(r', "components": \[\{"type": "MeshRenderer", "fields": \{[^{}]*\}\}\]')


def dress_tree(node):
    """The same edit on a parsed file (for files written one value per line)."""
    count = 0
    if isinstance(node, dict):
        kids = node.get("children", [])
        body = next((k for k in kids if is_figure_body(k)), None)
        comps = node.get("components", [])
        if body is not None and not any(c.get("type") == "ModelRenderer" for c in comps):
            (name, shirt), = figures({"children": [node]}, [])[:1]
            node["components"] = [{"type": "ModelRenderer", "fields": {
                "model": "models/%s.glb" % person_for(name, shirt), "placeholder_size": [0.4, 1.3, 0.3]}}] + comps
            count += 1
        if node.get("name") in BOXES and "components" in node:
            node["components"] = [c for c in node["components"] if c["type"] != "MeshRenderer"]
            if not node["components"]:
                del node["components"]
        for v in node.values():
            count += dress_tree(v)
    elif isinstance(node, list):
        for v in node:
            count += dress_tree(v)
    return count


def dress(path):
    text = open(path, encoding="utf-8").read()
    tree = json.loads(text)
    todo = figures(tree, [])
    if not todo:
        return 0
    if json.dumps(tree, indent=2) + "\n" == text:
        n = dress_tree(tree)
        open(path, "w", encoding="utf-8").write(json.dumps(tree, indent=2) + "\n")
        return n
    lines = text.split("\n")
    # A figure's Body is a bare pivot; a vehicle's "Body" box (scaled) is not a figure's.
    body_lines = [i for i, l in enumerate(lines) if re.match(r'\s*"name": "Body",?$', l)
                  and '"scale"' not in lines[i + 2] and any('"name": "Head"' in x for x in lines[i:i + 12])]
    dressed = 0
    # Match figures to their Body lines in order; skip Body lines of figures that have a model.
    k = 0
    inserts = []
    for i in body_lines:
        indent = len(lines[i]) - len(lines[i].lstrip())
        fig_indent = indent - 4
        # The figure's own "components" line, above its children.
        j = i - 1
        while j >= 0 and not (lines[j].startswith(" " * fig_indent + '"') and
                              len(lines[j]) - len(lines[j].lstrip()) == fig_indent and '"name"' in lines[j]):
            j -= 1
        block = lines[j:i]
        if any("ModelRenderer" in l for l in block) or k >= len(todo):
            continue
        name, shirt = todo[k]
        k += 1
        comp = '{"type": "ModelRenderer", "fields": {"model": "models/%s.glb", "placeholder_size": [0.4, 1.3, 0.3]}}' % \
            person_for(name, shirt)
        for c in range(j, i):
            l = lines[c]
            if len(l) - len(l.lstrip()) == fig_indent and l.lstrip().startswith('"components": ['):
                if l.rstrip().endswith("["):
                    inserts.append((c + 1, " " * (fig_indent + 2) + comp + ","))
                else:
                    lines[c] = l.replace('"components": [', '"components": [' + comp + ", ", 1)
                break
        else:
            ch = next(c for c in range(j, i) if lines[c].lstrip().startswith('"children": ['))
            inserts.append((ch, " " * fig_indent + '"components": [' + comp + "],"))
        dressed += 1
    for at, line in sorted(inserts, reverse=True):
        lines.insert(at, line)
    out = []
    for l in lines:
        m = re.search(r'"name": "(\w+)"', l)
        if m and m.group(1) in BOXES and "MeshRenderer" in l:
            l = MESH.sub("", l)
        out.append(l)
    new = "\n".join(out)
    json.loads(new, object_pairs_hook=no_repeated_keys)  # still a scene file, nothing overwritten
    open(path, "w", encoding="utf-8").write(new)
    return dressed


if __name__ == "__main__":
    for p in sys.argv[1:]:
        print("%s: %d figures" % (p, dress(p)))
