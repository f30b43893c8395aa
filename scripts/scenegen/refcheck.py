"""Every reference of the generated files, checked before any file is written: an "@Path" that
names no object, an "@Path:Type" or a binding whose object lacks that component, and a
"template:name" with no template file fail the generation, naming the file, the object and the
field, instead of failing first when the game loads the scene.

Paths resolve as the game's loader resolves them: "@A/B/C" from the root A down; a bare "@Name"
finds a root of that name first, then the first object of that name, depth first. Inside a
template a path is looked for within the copy first (its own root by name, or a descendant),
then in each scene that spawns the template.
"""

REF_KINDS = {"object", "component", "template"}


def field_kinds(listing):
    """{component type: {field: kind}} from the lines of `stagerush --list-components`: a list's
    kind is its element's."""
    kinds = {}
    for line in listing.splitlines():
        words = line.split()
        if not words:
            continue
        fields = {}
        for w in words[1:]:
            name, _, kind = w.partition(":")
            fields[name] = kind.split(":")[-1]
        kinds[words[0]] = fields
    return kinds


class Node:
    def __init__(self, desc, parent=None):
        self.desc = desc
        self.name = desc.get("name", "")
        self.parent = parent
        self.path = f"{parent.path}/{self.name}" if parent else self.name
        self.children = [Node(c, self) for c in desc.get("children", [])]

    def types(self):
        return {c.get("type") for c in self.desc.get("components", [])}

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def find(self, path):
        """A descendant by its path below this node."""
        cur = self
        for head in path.split("/") if path else ():
            cur = next((c for c in cur.children if c.name == head), None)
            if cur is None:
                return None
        return cur

    def first_named(self, name):
        return next((n for n in self.walk() if n is not self and n.name == name), None)


class Scene:
    def __init__(self, roots):
        self.roots = roots

    def find(self, path):
        head, slash, rest = path.partition("/")
        if not slash:
            return next((r for r in self.roots if r.name == head), None) or next(
                (n for r in self.roots for n in r.walk() if n.name == head), None)
        for r in self.roots:
            if r.name == head and (found := r.find(rest)):
                return found
        return None


def in_template(root, path):
    head, slash, rest = path.partition("/")
    if head == root.name:
        if not slash:
            return root
        if found := root.find(rest):
            return found
    return root.first_named(path) if not slash else root.find(path)


def references(value, kind):
    """(reference text, binding component or None) of one field's value."""
    if kind == "event":
        for b in value if isinstance(value, list) else []:
            if isinstance(b, dict) and isinstance(b.get("target"), str):
                yield b["target"], b.get("component")
    elif kind in REF_KINDS:
        for v in value if isinstance(value, list) else [value]:
            if isinstance(v, str):
                yield v, None


def fields_of(node, kinds):
    """(node, component type, field, reference, binding component) for every reference it holds."""
    for comp in node.desc.get("components", []):
        known = kinds.get(comp.get("type"), {})
        for field, value in comp.items():
            if field != "type":
                for ref, component in references(value, known.get(field)):
                    yield comp.get("type"), field, ref, component


def template_refs(root, kinds):
    for node in root.walk():
        for _, _, ref, _ in fields_of(node, kinds):
            if ref.startswith("template:"):
                yield ref[len("template:"):]


def check(files, kinds):
    """Error lines for every dangling reference among files ({name: content}); none when all hold."""
    templates = {name[len("templates/"):-len(".json")]: Node(content) for name, content in files.items()
                 if name.startswith("templates/")}
    scenes = {name: Scene([Node(o) for o in content["objects"]]) for name, content in files.items()
              if isinstance(content, dict) and "objects" in content}
    # The scenes each template is spawned in, directly or through another template.
    users = {t: set() for t in templates}
    for name, scene in scenes.items():
        for root in scene.roots:
            for t in template_refs(root, kinds):
                users.get(t, set()).add(name)
    changed = True
    while changed:
        changed = False
        for t, root in templates.items():
            for inner in template_refs(root, kinds):
                if inner in users and not users[t] <= users[inner]:
                    users[inner] |= users[t]
                    changed = True

    def missing(found, ref, wanted):
        if wanted and wanted not in found.types():
            return f"reference '{ref}': object {found.path} has no {wanted}"
        return None

    def in_scene(scene):
        def resolve(path, ref, wanted):
            found = scene.find(path)
            return missing(found, ref, wanted) if found else f"reference '{ref}' names no object"
        return resolve

    def in_copy(t):
        def resolve(path, ref, wanted):
            if found := in_template(templates[t], path):
                return missing(found, ref, wanted)
            spawned = sorted(users[t])
            lacking = [s for s in spawned if scenes[s].find(path) is None]
            if not spawned or lacking:
                return f"reference '{ref}' names no object in the template" + (
                    " nor in " + ", ".join(lacking) if lacking else "")
            return next(filter(None, (missing(scenes[s].find(path), ref, wanted) for s in spawned)), None)
        return resolve

    errors = []
    roots = [(name, scene.roots, in_scene(scene)) for name, scene in scenes.items()]
    roots += [(f"templates/{t}.json", [root], in_copy(t)) for t, root in templates.items()]
    for file_name, tops, resolve in roots:
        for top in tops:
            for node in top.walk():
                for ctype, field, ref, component in fields_of(node, kinds):
                    where = f"{file_name}: object '{node.path}': field '{field}'"
                    if ref.startswith("template:"):
                        if ref[len("template:"):] not in templates:
                            errors.append(f"{where}: unknown template '{ref[len('template:'):]}'")
                    elif ref.startswith("@") and len(ref) > 1:
                        path, wanted = ref[1:], component
                        if component is None and kinds[ctype][field] == "component" and ":" in path:
                            path, wanted = path.rsplit(":", 1)
                        if why := resolve(path, ref, wanted):
                            errors.append(f"{where}: {why}")
    return errors
