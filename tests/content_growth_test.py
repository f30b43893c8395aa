#!/usr/bin/env python3
"""Content grows by a table row: one more circuit row and one more free-layout row in the
generator's content tables give a scene set whose build list, manifest and menus hold them, and
the race verifier, counting from the manifest, races both and the bot wins them.

Usage: content_growth_test.py STAGERUSH_BINARY
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

SCRIPTS = Path(__file__).resolve().parent.parent / "scripts"
sys.path.insert(0, str(SCRIPTS / "scenegen"))
sys.path.insert(0, str(SCRIPTS))
import content  # noqa: E402
import gen_scenes  # noqa: E402

BINARY = None
CIRCUIT = dict(look="dusk", radius=340, seed=66,
               rivals=[(3, 160, 0.55, -2.5), (6, 155, 0.5, 2.5), (9, 150, 0.46, -2.5), (12, 145, 0.45, 2.5)])
LAYOUT = dict(length=1460)


class OneMoreRow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.scenes = os.path.join(cls.tmp.name, "scenes")
        # As a row written into the tables would, for this run only.
        content.CIRCUITS.append(CIRCUIT)
        content.FREE_LAYOUTS.append(LAYOUT)
        try:
            with mock.patch.object(sys, "argv", ["gen_scenes.py", "--out", cls.scenes, "--bin", BINARY]):
                gen_scenes.main()
        finally:
            content.CIRCUITS.pop()
            content.FREE_LAYOUTS.pop()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def read(self, name):
        with open(os.path.join(self.scenes, name)) as f:
            return json.load(f)

    def verify(self, scene):
        r = subprocess.run([BINARY, "--scenes", self.scenes, "--verify-races", "--scene", str(scene)],
                           capture_output=True, text=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"), timeout=600)
        rows = [line.split("\t") for line in r.stdout.splitlines() if "\t" in line]
        return r.returncode, {(row[0], row[1]): row[2] for row in rows if len(row) > 2}, r.stdout + r.stderr

    def test_the_scene_set_holds_the_new_circuit_and_layout(self):
        build = [s["name"] for s in self.read("build.json")["scenes"]]
        self.assertEqual(build[-1], "Circuit 4")
        manifest = self.read("content.json")
        self.assertEqual([c["scene"] for c in manifest["circuits"]][-1], "Circuit 4")
        self.assertEqual({e["freeLayouts"] for e in manifest["environments"]}, {7})
        menu = json.dumps(self.read("mainmenu.json"))
        self.assertIn('"Callthescene", "arg": 12', menu)
        env = json.dumps(self.read("environment1.json"))
        self.assertIn('"@Layout7"', env)

    def test_the_verifier_races_the_new_circuit_and_layout(self):
        code, results, out = self.verify(len(self.read("build.json")["scenes"]) - 1)
        self.assertEqual(code, 0, out)
        self.assertEqual(results.get(("circuit 4", "bot")), "won", out)
        code, results, out = self.verify(2)
        self.assertEqual(code, 0, out)
        self.assertEqual(results.get(("free 1 layout 6", "bot")), "won", out)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
