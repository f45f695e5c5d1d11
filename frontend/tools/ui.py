"""Small builders for scene-file UI objects (see platform/scene/scene_file.h)."""


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=None):
    f = {"anchor_min": list(amin), "anchor_max": list(amax or amin), "anchored_position": list(pos),
         "size_delta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def full():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def image(color="#ffffff", sprite=None, raycast=True, **extra):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    if not raycast:
        f["raycast_target"] = False
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value, size=34, color=None, bold=False, align=None):
    f = {"text": value, "font_size": size}
    if color:
        f["color"] = color
    if bold:
        f["bold"] = True
    if align is not None:
        f["alignment"] = align
    return {"type": "Text", "fields": f}


def call(target, op, arg=None, component=None):
    c = {"target": target, "op": op}
    if component:
        c["component"] = component
    if arg is not None:
        c["arg"] = arg
    return c


def button(calls, interactable=True):
    f = {"on_click": calls}
    if not interactable:
        f["interactable"] = False
    return {"type": "Button", "fields": f}


def obj(name, components=(), children=(), active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def label(value, size=34, color=None, bold=False):
    return obj("Label", [full(), text(value, size, color, bold)])


def push_button(name, caption, pos, size, calls, color="#3f5266ee", amin=(0.5, 0.5), font=34, active=True,
                interactable=True, children=()):
    # The pivot sits at the anchor, so a corner button's offset is its inset from the corner.
    return obj(name, [rect(amin, None, pos, size, amin), image(color, "round"), button(calls, interactable)],
               [label(caption, font)] + list(children), active=active)


def panel(name, children, color="#00000000", active=False, components=()):
    return obj(name, [full(), image(color)] + list(components), children, active=active)
