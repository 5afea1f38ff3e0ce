#!/usr/bin/env python3
"""Checks that every target includes only what it links.

Every library sees the source root, so the compiler cannot tell when a file includes a header
of a library its target does not link: the build then works by accident (the other library
happens to be linked further up) or fails to link in another program. This check reads the
targets, their sources and their dependencies from CMake's file API, gives each header the
library that compiles its .cpp, and reports every quoted include of a header whose library is
neither the target itself nor one it depends on, directly or not.

    python3 tools/check_includes.py BUILD_DIR

Exit status 0 when every include is linked, 1 with the list otherwise.
"""
import json
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def codemodel(build):
    query = os.path.join(build, ".cmake", "api", "v1", "query", "codemodel-v2")
    os.makedirs(os.path.dirname(query), exist_ok=True)
    open(query, "w").close()
    subprocess.run(["cmake", build], check=True, stdout=subprocess.DEVNULL)
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    index = max(f for f in os.listdir(reply) if f.startswith("index-"))
    with open(os.path.join(reply, index)) as f:
        model_file = json.load(f)["reply"]["codemodel-v2"]["jsonFile"]
    with open(os.path.join(reply, model_file)) as f:
        model = json.load(f)
    source_root = model["paths"]["source"]
    targets = {}
    for ref in model["configurations"][0]["targets"]:
        with open(os.path.join(reply, ref["jsonFile"])) as f:
            t = json.load(f)
        targets[t["id"]] = t
    return source_root, targets


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root, targets = codemodel(sys.argv[1])
    # The library that compiles each .cpp; a header belongs to the library of its .cpp.
    owner = {}
    for t in targets.values():
        if t["type"] not in ("STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY"):
            continue
        for s in t.get("sources", []):
            path = s["path"]
            if path.endswith(".cpp") and not os.path.isabs(path):
                owner[path[: -len(".cpp")] + ".h"] = t["id"]

    # What each target depends on: the file API's dependencies, and the libraries each
    # target_link_libraries names (the file API leaves out one edge of a cycle of static
    # libraries, which CMake links by naming them twice).
    by_name = {t["name"]: tid for tid, t in targets.items()}
    edges = {tid: {d["id"] for d in t.get("dependencies", [])} for tid, t in targets.items()}
    link = re.compile(r"target_link_libraries\(\s*(\w+)([^)]*)\)", re.S)
    for folder, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(("build", "."))]
        if "CMakeLists.txt" not in names:
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            for name, libs in link.findall(f.read()):
                if name in by_name:
                    edges[by_name[name]] |= {by_name[w] for w in libs.split() if w in by_name}

    def closure(tid):
        seen, todo = set(), [tid]
        while todo:
            for d in edges[todo.pop()]:
                if d not in seen:
                    seen.add(d)
                    todo.append(d)
        return seen

    faults = []
    for tid, t in sorted(targets.items(), key=lambda kv: kv[1]["name"]):
        reach = closure(tid) | {tid}
        files = set()
        for s in t.get("sources", []):
            path = s["path"]
            if os.path.isabs(path) or not path.endswith(".cpp"):
                continue  # generated files
            files.add(path)
            header = path[: -len(".cpp")] + ".h"
            if os.path.exists(os.path.join(root, header)):
                files.add(header)
        for path in sorted(files):
            with open(os.path.join(root, path), encoding="utf-8") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                lib = owner.get(inc)
                if lib and lib not in reach:
                    faults.append(f"{t['name']}: {path} includes {inc} "
                                  f"({targets[lib]['name']}, not linked)")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} include(s) of libraries not linked")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
