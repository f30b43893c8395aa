#!/usr/bin/env python3
"""The scene generator: its modules import each other without a circle, and a reference that
names nothing fails the generation, naming the file, the object and the field.

Usage: scenegen_test.py STAGERUSH_BINARY
"""
import ast
import copy
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stderr
from pathlib import Path
from unittest import mock

SCRIPTS = Path(__file__).resolve().parent.parent / "scripts"
GEN = SCRIPTS / "scenegen"
sys.path.insert(0, str(GEN))
sys.path.insert(0, str(SCRIPTS))
import refcheck  # noqa: E402

BINARY = None

KINDS = refcheck.field_kinds("""
Holder target:object part:component spawn:template items:list:object onClick:event text:string
Spawner car:template
Player wheel:object
Lamp
""")


def o(name, comps=(), kids=()):
    return {"name": name, "components": list(comps), "children": list(kids)}


def fixture():
    """A scene holding each kind of reference, and two templates: one spawned by the scene,
    one only through the other template."""
    scene = {"objects": [
        o("Canvas", kids=[o("Panel", [{"type": "Lamp"}], [o("Button")])]),
        o("Manager", [{"type": "Holder", "target": "@Canvas/Panel/Button", "part": "@Canvas/Panel:Lamp",
                       "spawn": "template:car", "items": ["@Button", "@Manager"], "text": "@not a reference",
                       "onClick": [{"target": "@Panel", "component": "Lamp", "method": "On"}]}]),
        o("Sky", [{"type": "Lamp"}]),
    ]}
    car = o("car", [{"type": "Player", "wheel": "@car/Wheel"}, {"type": "Holder", "target": "@Sky",
                                                                 "spawn": "template:wreck"}], [o("Wheel")])
    wreck = o("wreck", [{"type": "Holder", "target": "@Sky", "items": ["@Shell"]}], [o("Shell")])
    return {"stage.json": scene, "templates/car.json": car, "templates/wreck.json": wreck,
            "build.json": {"scenes": []}}


def at(files, name, *path):
    """The first component of the object at path (names from the file's root list)."""
    node = files[name]["objects"] if "objects" in files[name] else [files[name]]
    for step in path:
        found = next(n for n in node if n["name"] == step)
        node = found.get("children", [])
    return found["components"][0]


class References(unittest.TestCase):
    def test_a_fixture_with_every_kind_of_reference_holds(self):
        self.assertEqual(refcheck.check(fixture(), KINDS), [])

    def test_each_dangling_reference_names_file_object_and_field(self):
        # (file, object path, field, broken value, what the error must say)
        cases = [
            ("stage.json", ("Manager",), "target", "@Canvas/Panel/Buton",
             "stage.json: object 'Manager': field 'target': reference '@Canvas/Panel/Buton' names no object"),
            ("stage.json", ("Manager",), "target", "@Panel/Button",  # a path starts at a root
             "field 'target': reference '@Panel/Button' names no object"),
            ("stage.json", ("Manager",), "items", ["@Button", "@Nobody"], "field 'items': reference '@Nobody'"),
            ("stage.json", ("Manager",), "part", "@Manager:Lamp",
             "field 'part': reference '@Manager:Lamp': object Manager has no Lamp"),
            ("stage.json", ("Manager",), "spawn", "template:truck", "field 'spawn': unknown template 'truck'"),
            ("stage.json", ("Manager",), "onClick", [{"target": "@Missing", "component": "Lamp", "method": "On"}],
             "field 'onClick': reference '@Missing' names no object"),
            ("stage.json", ("Manager",), "onClick", [{"target": "@Canvas", "component": "Lamp", "method": "On"}],
             "field 'onClick': reference '@Canvas': object Canvas has no Lamp"),
            ("templates/car.json", (), "wheel", "@car/Tyre",
             "templates/car.json: object 'car': field 'wheel': reference '@car/Tyre' names no object in the "
             "template nor in stage.json"),
        ]
        for file_name, path, field, value, message in cases:
            with self.subTest(field=field, value=value):
                files = fixture()
                comp = at(files, file_name, *path) if path else files[file_name]["components"][0]
                comp[field] = value
                errors = refcheck.check(files, KINDS)
                self.assertTrue(errors)
                self.assertIn(message, errors[0])

    def test_a_template_reference_to_the_scene_must_hold_in_every_scene_that_spawns_it(self):
        files = fixture()
        other = copy.deepcopy(files["stage.json"])
        other["objects"] = [x for x in other["objects"] if x["name"] != "Sky"]
        files["other.json"] = other
        errors = refcheck.check(files, KINDS)
        # The wreck is spawned only through the car, and the car by both scenes.
        self.assertEqual(sorted(e.split(":")[0] for e in errors), ["templates/car.json", "templates/wreck.json"])
        self.assertTrue(all(e.endswith("names no object in the template nor in other.json") for e in errors), errors)

    def test_a_template_spawned_nowhere_may_not_reach_outside_itself(self):
        files = fixture()
        at(files, "stage.json", "Manager")["spawn"] = None
        errors = refcheck.check(files, KINDS)
        self.assertEqual(len(errors), 2, errors)
        self.assertIn("reference '@Sky' names no object in the template", errors[0])


class Generation(unittest.TestCase):
    def run_generator(self, out, files):
        import gen_scenes
        with mock.patch.object(gen_scenes.menus, "all_scenes", lambda: iter(files.items())), \
                mock.patch.object(sys, "argv", ["gen_scenes.py", "--out", out, "--bin", BINARY]), \
                redirect_stderr(io.StringIO()):
            gen_scenes.main()

    def test_a_dangling_reference_fails_the_generation_and_writes_nothing(self):
        import garage
        import gen_scenes
        import menus
        garage.use_measured(gen_scenes.measured_cars(BINARY))  # as the generator does first
        files = dict(menus.all_scenes())
        files["circuit2.json"]["objects"][1]["components"][0]["pausepanel"] = "@DriveCanvas/PausePanle"
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "scenes")
            with self.assertRaises(SystemExit) as e:
                self.run_generator(out, files)
            self.assertIn("circuit2.json: object 'GameManager': field 'pausepanel': "
                          "reference '@DriveCanvas/PausePanle' names no object", str(e.exception.code))
            self.assertFalse(os.path.exists(out))
            self.assertEqual(os.listdir(tmp), [])


class Modules(unittest.TestCase):
    def test_the_generator_modules_import_each_other_without_a_circle_and_only_at_the_top(self):
        modules = {p.stem: ast.parse(p.read_text()) for p in GEN.glob("*.py")}
        graph = {}
        for name, tree in modules.items():
            top = set(tree.body)
            deps = set()
            for node in ast.walk(tree):
                if isinstance(node, (ast.Import, ast.ImportFrom)):
                    names = [node.module] if isinstance(node, ast.ImportFrom) else [a.name for a in node.names]
                    ours = [n for n in names if n in modules]
                    if ours:
                        self.assertTrue(node in top, f"{name}.py imports {ours} inside a function (line {node.lineno})")
                    deps.update(ours)
            graph[name] = deps

        def circle(start, at, seen):
            for d in sorted(graph[at]):
                if d == start:
                    return seen + [d]
                if d not in seen:
                    if found := circle(start, d, seen + [d]):
                        return found
            return None

        for name in graph:
            self.assertIsNone(circle(name, name, [name]), f"import circle: {circle(name, name, [name])}")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
