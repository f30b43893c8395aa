"""The build list, and every file the build writes: the scenes of the build list, the car
templates, the ad settings and the content manifest."""
import adscene
import chapters
import circuits
import content
import environments
import looks
import mainmenu
import mapping
import racekit

def all_scenes():
    """(file name, content) of every file the build writes."""
    yield from racekit.templates()
    yield "mainmenu.json", mainmenu.scene()
    yield "mapping.json", mapping.scene()
    yield from environments.all_scenes()
    first, second = content.CHAPTERS
    yield first["file"], chapters.race01()
    yield second["file"], chapters.race02()
    yield from circuits.all_scenes()
    yield "ads.json", adscene.settings()
    scenes = [{"index": i, "name": n, "file": f} for i, (n, f) in enumerate(content.build_list())]
    yield "build.json", {"scenes": scenes}
    yield "content.json", content.manifest({look: row["title"] for look, row in looks.LOOKS.items()})
