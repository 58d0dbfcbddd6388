"""Every tool under tools/ answers --help with its usage and status 0, and
writes nothing: not in the folder it runs from, not beside itself. Programs
built from tools/*.cpp are checked too when PI_TOOL_PROGRAMS names them."""
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")


def tools():
    found = []
    for name in sorted(os.listdir(TOOLS)):
        path = os.path.join(TOOLS, name)
        if name.endswith(".py"):
            found.append((name, [sys.executable, path]))
        elif name.endswith(".sh"):
            found.append((name, ["bash", path]))
    for program in filter(None, os.environ.get("PI_TOOL_PROGRAMS", "").split(os.pathsep)):
        found.append((os.path.basename(program), [program]))
    return found


def listing(folder):
    """Every file and folder under folder, but Python's byte-code caches."""
    seen = set()
    for root, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if d != "__pycache__"]
        for n in dirs + files:
            seen.add(os.path.relpath(os.path.join(root, n), folder))
    return seen


class ToolHelp(unittest.TestCase):
    def test_every_tool_answers_help_and_writes_nothing(self):
        before = listing(TOOLS)
        entries = tools()
        self.assertGreater(len(entries), 50)

        def run(entry):
            name, command = entry
            results = []
            for flag in ("--help", "-h"):
                with tempfile.TemporaryDirectory() as cwd:
                    r = subprocess.run(command + [flag], cwd=cwd, capture_output=True, text=True, timeout=120,
                                       stdin=subprocess.DEVNULL)
                    results.append((name, flag, r.returncode, r.stdout, r.stderr, sorted(os.listdir(cwd))))
            return results

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            outcomes = [x for batch in pool.map(run, entries) for x in batch]
        for name, flag, rc, out, err, written in outcomes:
            with self.subTest(tool=name, flag=flag):
                self.assertEqual(rc, 0, err[-400:])
                self.assertIn("usage", out.lower(), out[:200])
                self.assertEqual(written, [])
        self.assertEqual(listing(TOOLS) - before, set())


if __name__ == "__main__":
    unittest.main()
