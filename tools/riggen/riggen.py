#!/usr/bin/env python3
"""Writes the rider's assets: the character prefab, its ragdoll and the animation controllers.

The skeleton is laid out once, as joint positions of a trial rider standing on the pegs, and
everything else (segment meshes, ragdoll bodies and joints, pose clips) is derived from it, so
that the rider, the ragdoll and the clips can never disagree about a bone.

    python3 tools/riggen/riggen.py        (from the repository root; rewrites the files)
"""
import json
import math
import re
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Colours of the bike's team: red jersey with white, dark trousers, white boots and helmet.
RED = [0.82, 0.16, 0.12, 1]
WHITE = [0.93, 0.93, 0.9, 1]
DARK = [0.16, 0.17, 0.2, 1]
BLACK = [0.06, 0.06, 0.07, 1]
SKIN = [0.86, 0.66, 0.52, 1]
VISOR = [0.1, 0.12, 0.16, 1]

# Joint positions in the character's frame (bike frame: y up, z forward), bind pose.
J = {
    "root": (0, 0, 0),
    "Hips": (0, 0.80, -0.16),
    "Spine": (0, 0.92, -0.13),
    "Chest": (0, 1.08, -0.04),
    "Neck": (0, 1.33, 0.08),
    "Head": (0, 1.42, 0.11),
    "lShoulder": (-0.07, 1.28, 0.07),
    "lArm": (-0.19, 1.27, 0.10),
    "lUpperLeg": (-0.10, 0.75, -0.16),
    "lFoot": (-0.15, 0.06, 0.02),
}
GRIP = (-0.33, 0.95, 0.60)
UPPER_ARM, FOREARM, THIGH, SHIN = 0.36, 0.35, 0.42, 0.44


def sub(a, b): return tuple(x - y for x, y in zip(a, b))
def add(a, b): return tuple(x + y for x, y in zip(a, b))
def mul(a, s): return tuple(x * s for x in a)
def dot(a, b): return sum(x * y for x, y in zip(a, b))
def length(a): return math.sqrt(dot(a, a))
def norm(a): return mul(a, 1 / length(a))
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def rnd(v, n=4): return [round(x, n) + 0.0 for x in v]


def middle_joint(a, c, la, lb, bend):
    """Where the elbow or knee goes between a and c, bent towards `bend`."""
    d = length(sub(c, a))
    x = (la * la - lb * lb + d * d) / (2 * d)
    h = math.sqrt(max(0.0, la * la - x * x))
    axis = norm(sub(c, a))
    side = norm(sub(bend, mul(axis, dot(bend, axis))))
    return add(add(a, mul(axis, x)), mul(side, h))


J["lForearm"] = middle_joint(J["lArm"], GRIP, UPPER_ARM, FOREARM, (-0.8, -0.5, -0.3))
J["lHand"] = GRIP
J["lLeg"] = middle_joint(J["lUpperLeg"], J["lFoot"], THIGH, SHIN, (0, 0, 1))
for k in list(J):
    if k.startswith("l"):
        x, y, z = J[k]
        J["r" + k[1:]] = (-x, y, z)

PARENT = {
    "root": None, "Hips": "root", "Spine": "Hips", "Chest": "Spine", "Neck": "Chest", "Head": "Neck",
    "lShoulder": "Chest", "lArm": "lShoulder", "lForearm": "lArm", "lHand": "lForearm",
    "rShoulder": "Chest", "rArm": "rShoulder", "rForearm": "rArm", "rHand": "rForearm",
    "lUpperLeg": "Hips", "lLeg": "lUpperLeg", "lFoot": "lLeg",
    "rUpperLeg": "Hips", "rLeg": "rUpperLeg", "rFoot": "rLeg",
}
BONES = ["Hips", "Chest", "Head", "lArm", "lForearm", "rArm", "rForearm", "lUpperLeg", "lLeg", "rUpperLeg", "rLeg"]
CHILD = {"Hips": "Spine", "Chest": "Neck", "Head": None, "lArm": "lForearm", "lForearm": "lHand",
         "rArm": "rForearm", "rForearm": "rHand", "lUpperLeg": "lLeg", "lLeg": "lFoot", "rUpperLeg": "rLeg", "rLeg": "rFoot"}


def euler_from_to(v):
    """Euler angles (z, then x, then y) that turn +y onto v."""
    v = norm(v)
    up = (0, 1, 0)
    axis = cross(up, v)
    s, c = length(axis), dot(up, v)
    if s < 1e-9:
        return [0, 0, 0] if c > 0 else [180, 0, 0]
    axis = mul(axis, 1 / s)
    ang = math.atan2(s, c)
    x, y, z = axis
    cs, sn, t = math.cos(ang), math.sin(ang), 1 - math.cos(ang)
    r = [[t * x * x + cs, t * x * y - sn * z, t * x * z + sn * y],
         [t * x * y + sn * z, t * y * y + cs, t * y * z - sn * x],
         [t * x * z - sn * y, t * y * z + sn * x, t * z * z + cs]]
    ex = math.degrees(math.asin(max(-1, min(1, -r[1][2]))))
    ey = math.degrees(math.atan2(r[0][2], r[2][2]))
    ez = math.degrees(math.atan2(r[1][0], r[1][1]))
    return rnd([ex % 360, ey % 360, ez % 360], 3)


def mesh(name, prim, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, smooth=0.3):
    o = {"name": name, "position": rnd(position), "scale": rnd(scale),
         "components": [{"type": "MeshFilter", "primitive": prim},
                        {"type": "MeshRenderer", "color": color, "smoothness": smooth}]}
    if rotation:
        o["rotation"] = rotation
    return o


def segment(name, a, b, thickness, color, prim="Capsule"):
    """A limb piece from joint a to b, in the frame of a's bone (bind rotations are identity)."""
    d = sub(b, a)
    l = length(d)
    scale = (thickness, l / 2 + thickness * 0.15, thickness) if prim == "Capsule" else (thickness, l, thickness)
    return mesh(name, prim, color, mul(d, 0.5), scale, euler_from_to(d))


def dressing(bone):
    """What each node wears: meshes as children, positioned in the node's frame."""
    p = J[bone]
    if bone == "Hips":
        return [mesh("pelvis_mesh", "Box", DARK, (0, 0.02, 0), (0.31, 0.17, 0.22), smooth=0.15),
                mesh("belt_mesh", "Box", BLACK, (0, 0.1, 0.01), (0.32, 0.04, 0.23))]
    if bone == "Spine":
        return [segment("belly_mesh", p, J["Chest"], 0.27, RED)]
    if bone == "Chest":
        top = sub(J["Neck"], p)
        return [mesh("chest_mesh", "Box", RED, mul(top, 0.45), (0.36, 0.3, 0.2), euler_from_to(top), 0.25),
                mesh("chest_stripe", "Box", WHITE, add(mul(top, 0.45), (0, 0, 0.002)), (0.37, 0.07, 0.2),
                     euler_from_to(top)),
                mesh("number_back", "Box", WHITE, add(mul(top, 0.5), (0, 0, -0.1)), (0.2, 0.14, 0.01),
                     euler_from_to(top))]
    if bone == "Neck":
        return [segment("neck_mesh", p, J["Head"], 0.1, SKIN)]
    if bone == "Head":
        return [mesh("helmet_mesh", "Sphere", WHITE, (0, 0.1, 0), (0.27, 0.28, 0.3), smooth=0.8),
                mesh("helmet_stripe", "Sphere", RED, (0, 0.115, 0), (0.075, 0.29, 0.31), smooth=0.8),
                mesh("face_mesh", "Sphere", SKIN, (0, 0.06, 0.08), (0.17, 0.19, 0.16)),
                mesh("visor_mesh", "Box", VISOR, (0, 0.09, 0.15), (0.18, 0.06, 0.04), smooth=0.9),
                mesh("peak_mesh", "Box", RED, (0, 0.185, 0.13), (0.2, 0.02, 0.12), [-12, 0, 0])]
    if bone in ("lShoulder", "rShoulder"):
        return [mesh("shoulder_mesh", "Sphere", RED, sub(J[bone[0] + "Arm"], p), (0.13, 0.13, 0.13))]
    if bone in ("lArm", "rArm"):
        return [segment("sleeve_mesh", p, J[bone[0] + "Forearm"], 0.105, RED)]
    if bone in ("lForearm", "rForearm"):
        hand = J[bone[0] + "Hand"]
        cuff = add(p, mul(sub(hand, p), 0.78))
        return [segment("forearm_mesh", p, cuff, 0.09, WHITE), segment("cuff_mesh", cuff, hand, 0.085, BLACK)]
    if bone in ("lHand", "rHand"):
        return [mesh("glove_mesh", "Sphere", BLACK, (0, -0.01, 0), (0.09, 0.08, 0.11))]
    if bone in ("lUpperLeg", "rUpperLeg"):
        return [segment("thigh_mesh", p, J[bone[0] + "Leg"], 0.15, DARK)]
    if bone in ("lLeg", "rLeg"):
        foot = J[bone[0] + "Foot"]
        boot_top = add(p, mul(sub(foot, p), 0.45))
        return [segment("shin_mesh", p, boot_top, 0.12, DARK), segment("boot_mesh", boot_top, foot, 0.13, WHITE)]
    if bone in ("lFoot", "rFoot"):
        return [mesh("sole_mesh", "Box", BLACK, (0, -0.02, 0.05), (0.11, 0.05, 0.27)),
                mesh("toe_mesh", "Box", WHITE, (0, 0.02, 0.08), (0.1, 0.06, 0.16))]
    return []


def node(bone, extra):
    parent = PARENT[bone]
    pos = sub(J[bone], J[parent]) if parent else J[bone]
    o = {"name": bone, "position": rnd(pos)}
    comps = extra(bone)
    if comps:
        o["components"] = comps
    kids = dressing(bone) + [node(c, extra) for c, p in PARENT.items() if p == bone]
    if kids:
        o["children"] = kids
    return o


# --- ragdoll -----------------------------------------------------------------------------------
MASS = {"Hips": 12, "Chest": 20, "Head": 5, "lArm": 2.5, "rArm": 2.5, "lForearm": 2, "rForearm": 2,
        "lUpperLeg": 8, "rUpperLeg": 8, "lLeg": 6, "rLeg": 6}  # 74 kg
RADIUS = {"Hips": 0.13, "Chest": 0.14, "Head": 0.13, "lArm": 0.05, "lForearm": 0.045, "lUpperLeg": 0.07, "lLeg": 0.06}
# Twist (low, high), swing1, swing2 in degrees: hips to chest, neck, shoulders, elbows, hips, knees.
LIMITS = {"Chest": (-20, 20, 30, 25), "Head": (-40, 40, 40, 30), "lArm": (-60, 60, 80, 60),
          "lForearm": (-10, 10, 70, 8), "lUpperLeg": (-20, 20, 70, 40), "lLeg": (-5, 5, 70, 6)}
BODY_PARENT = {"Chest": "Hips", "Head": "Chest", "lArm": "Chest", "lForearm": "lArm", "rArm": "Chest",
               "rForearm": "rArm", "lUpperLeg": "Hips", "lLeg": "lUpperLeg", "rUpperLeg": "Hips", "rLeg": "rUpperLeg"}


def path_of(bone):
    parts = []
    while bone:
        parts.append(bone)
        bone = PARENT[bone]
    return "/".join(reversed(parts))


def ragdoll_components(bone):
    if bone not in BONES:
        return []
    key = "l" + bone[1:] if bone[0] == "r" and bone[1].isupper() else bone
    end = J[CHILD[bone]] if CHILD[bone] else add(J[bone], (0, 0.22, 0.02))
    if bone == "Hips":
        end = J["Spine"]
    d = sub(end, J[bone])
    r = RADIUS[key]
    # Capsules lie along the bone: along y for the trunk and head, along the limb for the rest.
    axis = max(range(3), key=lambda i: abs(d[i]))
    comps = [{"type": "Rigidbody", "mass": MASS[bone], "drag": 0.05, "angularDrag": 0.8},
             {"type": "CapsuleCollider", "center": rnd(mul(d, 0.5)), "radius": r,
              "height": round(max(2 * r, length(d) + (r if bone in ("lLeg", "rLeg") else 0)), 4),
              "direction": axis}]
    # Boxes for the trunk: the shoulders and hip joints sit inside them, so a body lying on its side
    # rests on its trunk instead of pressing the joints into the ground.
    if bone == "Hips":
        comps[1] = {"type": "BoxCollider", "center": [0, 0.02, 0], "size": [0.32, 0.2, 0.22]}
    if bone == "Chest":
        comps[1] = {"type": "BoxCollider", "center": rnd(mul(d, 0.55)), "size": [0.42, 0.32, 0.24]}
    if bone in BODY_PARENT:
        lo, hi, s1, s2 = LIMITS[key]
        twist = norm(d)
        swing = norm(cross(twist, (1, 0, 0))) if abs(twist[0]) < 0.9 else (0, 1, 0)
        comps.append({"type": "CharacterJoint", "connectedBody": path_of(BODY_PARENT[bone]).replace(path_of(bone), ""),
                      "anchor": [0, 0, 0], "axis": rnd(twist), "swingAxis": rnd(swing),
                      "lowTwistLimit.limit": lo, "highTwistLimit.limit": hi,
                      "swing1Limit.limit": s1, "swing2Limit.limit": s2})
    return comps


def ragdoll():
    tree = node("root", ragdoll_components)

    def fix_refs(o, prefix):
        here = prefix + [o["name"]]
        for c in o.get("components", []):
            if c["type"] == "CharacterJoint":
                c["connectedBody"] = "/".join(["root"] + path_of(BODY_PARENT[o["name"]]).split("/")[1:])
        for k in o.get("children", []):
            fix_refs(k, here)
    fix_refs(tree, [])

    def layer(o):
        o["layer"] = 11
        for k in o.get("children", []):
            layer(k)
    layer(tree)
    return {"name": "char_ragDoll", "layer": 11, "children": [tree]}


# --- animation -----------------------------------------------------------------------------------
def pose(rot=None, pos=None):
    """A one-key clip: rot maps bone path to Euler offsets, pos maps bone path to position offsets."""
    bones = {}
    for b, e in (rot or {}).items():
        bones.setdefault(path_of(b), {})["rotation"] = [[0] + rnd(e, 2)]
    for b, off in (pos or {}).items():
        base = sub(J[b], J[PARENT[b]])
        bones.setdefault(path_of(b), {})["position"] = [[0] + rnd(add(base, off))]
    return {"length": 1, "loop": True, "bones": bones}


def ride_pose(lean, along):
    """Standing on the pegs: lean > 0 is to the right, along > 0 is forward over the bars."""
    fwd, back = max(0, along), max(0, -along)
    return pose(
        rot={"Hips": (-4 * back, 0, -5 * lean), "Chest": (16 * fwd - 6 * back, 0, -3 * lean),
             "Head": (-14 * fwd + 4 * back, 0, 8 * lean)},
        pos={"Hips": (0.06 * lean, -0.04 * fwd - 0.12 * back, 0.13 * fwd - 0.12 * back)})


def loop_clip(length, keys):
    """keys: bone -> list of (time, euler) rotation keys."""
    return {"length": length, "loop": True,
            "bones": {path_of(b): {"rotation": [[t] + list(e) for t, e in ks]} for b, ks in keys.items()}}


def rider_controller():
    clips = {}
    grid = []
    for along, row_name in ((-1, "back"), (0, "mid"), (1, "fwd")):
        row = []
        for lean, col in ((-1, "left"), (0, "centre"), (1, "right")):
            name = f"ride_{row_name}_{col}"
            clips[name] = ride_pose(lean, along)
            row.append(name)
        grid.append(row)
    clips["breathe"] = loop_clip(2.4, {"Chest": [(0, (0, 0, 0)), (1.2, (1.5, 0, 0)), (2.4, (0, 0, 0))],
                                       "Head": [(0, (0, 0, 0)), (1.2, (-1.2, 1.5, 0)), (2.4, (0, 0, 0))]})
    clips["reverse_hold"] = pose(rot={"Chest": (-6, -8, 0), "Head": (4, -35, 0)}, pos={"Hips": (0, -0.08, -0.18)})
    clips["reverse_push"] = {"length": 0.8, "loop": True, "bones": {
        path_of("Hips"): {"position": [[0] + rnd(add(sub(J["Hips"], J["root"]), (0, -0.08, -0.2))),
                                       [0.4] + rnd(add(sub(J["Hips"], J["root"]), (0, -0.05, -0.1))),
                                       [0.8] + rnd(add(sub(J["Hips"], J["root"]), (0, -0.08, -0.2)))]},
        path_of("Chest"): {"rotation": [[0, -6, -8, 0], [0.4, 4, -8, 0], [0.8, -6, -8, 0]]},
        path_of("Head"): {"rotation": [[0, 4, -35, 0], [0.4, -2, -35, 0], [0.8, 4, -35, 0]]}}}
    # Slow: upright and looking down at the ground ahead; the hips stay with the lean.
    clips["slow_settle"] = pose(rot={"Chest": (-8, 0, 0), "Head": (10, 0, 0)})
    return {
        "parameters": {"lean": 0, "moveAlong": 0, "reverseSpeed": 0},
        "clips": clips,
        "layers": [
            {"name": "ride", "default": "ride", "states": [
                {"name": "ride", "x": "lean", "xs": [-1, 0, 1], "y": "moveAlong", "ys": [-1, 0, 1], "clips": grid}]},
            {"name": "breathe", "weight": 1, "states": [{"name": "breathe", "clip": "breathe"}]},
            {"name": "reverse", "weight": 0, "states": [
                {"name": "reverse", "x": "reverseSpeed", "xs": [0, 1], "clips": ["reverse_hold", "reverse_push"]}]},
            {"name": "slow", "weight": 0, "states": [{"name": "slow", "clip": "slow_settle"}]},
        ],
    }


def turn_hint_controller():
    clips = {"rest": ride_pose(0, 0), "left": ride_pose(-1, 0.3), "right": ride_pose(1, 0.3)}
    when = lambda p: {"from": "*", "to": p, "when": {p: True}, "duration": 0.3}
    return {"parameters": {"leftturn": False, "rightturn": False, "ideal": True},
            "clips": clips,
            "layers": [{"name": "turn", "default": "ideal",
                        "states": [{"name": "ideal", "clip": "rest"}, {"name": "leftturn", "clip": "left"},
                                   {"name": "rightturn", "clip": "right"}],
                        "transitions": [when("leftturn"), when("rightturn"), when("ideal")]}]}


def rider():
    return {"name": "biker", "components": [{"type": "Animator", "controller": "animation/rider.json"}],
            "children": [node("root", lambda b: [])]}


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        text = json.dumps(data, indent=1)
        # Number lists on one line: keys and vectors read as rows.
        text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]", lambda m: "[" + re.sub(r"\s+", " ", m.group(1)) + "]", text)
        f.write(text + "\n")


if __name__ == "__main__":
    write("assets/prefabs/rider.json", rider())
    write("assets/prefabs/char_ragDoll.json", ragdoll())
    write("assets/animation/rider.json", rider_controller())
    write("assets/animation/turn_hint.json", turn_hint_controller())
    for b in BONES:
        print(f"{path_of(b):48s} {rnd(J[b], 3)}")
