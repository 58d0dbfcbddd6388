"""The weak-reference check: on a small program linked from a thin archive it
names each weak reference left unresolved whose definition the archive
holds, and nothing that was pulled in or that the archive never defines."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools", "check_weak_refs.py")
CXX = os.environ.get("PI_CXX", "g++")

LIBRARY = {
    # Reached only weakly from the program: never pulled in.
    "packs.cpp": "int packs_install(int n) { return n + 1; }\nint packs_remove(const char*) { return 0; }\n",
    # Pulled in by a strong call, so its weak neighbour is resolved too.
    "menus.cpp": "int menus_draw() { return 2; }\nint menus_extra(long v) { return int(v); }\n",
    # A weak definition in a member nothing pulls.
    "standin.cpp": "__attribute__((weak)) int standin_thing() { return 0; }\nint standin_data = 4;\n",
}

PROGRAM = r"""
int packs_install(int);
int packs_remove(const char*);
int menus_draw();
int menus_extra(long);
int standin_thing();
extern int standin_data;
int not_ours_hook();
#pragma weak packs_install
#pragma weak packs_remove
#pragma weak menus_extra
#pragma weak standin_thing
#pragma weak standin_data
#pragma weak not_ours_hook
int main() {
    int n = menus_draw();
    if (&packs_install) n += packs_install(1);
    if (&packs_remove) n += packs_remove("x");
    if (&menus_extra) n += menus_extra(3);
    if (&standin_thing) n += standin_thing();
    if (&standin_data) n += standin_data;
    if (&not_ours_hook) n += not_ours_hook();
    return n;
}
"""

KEEP = "int packs_install(int);\nint packs_remove(const char*);\nint standin_thing();\nextern int standin_data;\n" \
       "void* keep[] = {(void*)&packs_install, (void*)&packs_remove, (void*)&standin_thing, &standin_data};\n"


def compile_object(folder, name, text):
    src = os.path.join(folder, name)
    with open(src, "w") as f:
        f.write(text)
    obj = src + ".o"
    subprocess.run([CXX, "-std=c++20", "-c", "-O0", src, "-o", obj], check=True)
    return obj


def check(*paths):
    r = subprocess.run([sys.executable, SCRIPT, *paths], capture_output=True, text=True)
    return r.returncode, r.stdout, r.stderr


class WeakReferenceCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        d = cls.tmp.name
        objects = [compile_object(d, n, t) for n, t in LIBRARY.items()]
        cls.lib = os.path.join(d, "libarea.a")
        subprocess.run(["ar", "qcT", cls.lib, *objects], check=True)
        main = compile_object(d, "main.cpp", PROGRAM)
        keep = compile_object(d, "keep.cpp", KEEP)
        cls.program = os.path.join(d, "program")
        subprocess.run([CXX, main, cls.lib, "-o", cls.program], check=True)
        cls.kept = os.path.join(d, "kept")
        subprocess.run([CXX, main, keep, cls.lib, "-o", cls.kept], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_each_weak_reference_the_library_defines_is_named_once(self):
        rc, out, err = check(self.program, self.lib)
        self.assertEqual(rc, 1, out + err)
        lines = out.splitlines()
        named = sorted(line.split("weak reference to ")[1].split(" left")[0] for line in lines)
        self.assertEqual(named, ["packs_install(int)", "packs_remove(char const*)", "standin_data",
                                 "standin_thing()"])
        self.assertIn("defined in", lines[0])
        self.assertTrue(any(line.endswith("packs.cpp.o") for line in lines), out)
        # Pulled in by a strong call, or never defined by the project: no line.
        self.assertNotIn("menus_extra", out)
        self.assertNotIn("not_ours_hook", out)

    def test_a_program_that_links_what_it_references_passes(self):
        self.assertEqual(check(self.kept, self.lib), (0, "", ""))
        # The same program against a library that defines none of its names.
        other = os.path.join(self.tmp.name, "libother.a")
        obj = compile_object(self.tmp.name, "other.cpp", "int unrelated() { return 1; }\n")
        if not os.path.exists(other):
            subprocess.run(["ar", "qcT", other, obj], check=True)
        self.assertEqual(check(self.program, other)[0], 0)

    def test_a_table_in_the_library_naming_a_member_nothing_pulls(self):
        # A table member of the library refers weakly to a kind defined in a
        # member nothing else reaches; the linker may leave that reference out
        # of the program's symbols, which must not hide it.
        d = self.tmp.name
        table = compile_object(d, "table.cpp", "extern int kind_7 __attribute__((weak));\n"
                                               "int* kinds[] = {&kind_7};\nint kind_count() { return 1; }\n")
        kind = compile_object(d, "kind.cpp", "int kind_7 = 7;\n")
        lib = os.path.join(d, "libkinds.a")
        if not os.path.exists(lib):
            subprocess.run(["ar", "qcT", lib, table, kind], check=True)
        main = compile_object(d, "kinds_main.cpp", "int kind_count();\nint main() { return kind_count(); }\n")
        program = os.path.join(d, "kinds")
        subprocess.run([CXX, main, lib, "-o", program], check=True)
        subprocess.run(["objcopy", "--strip-symbol=kind_7", program], check=True)
        rc, out, _ = check(program, lib)
        self.assertEqual(rc, 1, out)
        self.assertIn("kind_7 left unresolved; defined in", out)
        whole = os.path.join(d, "kinds_whole")
        subprocess.run([CXX, main, "-Wl,--whole-archive", lib, "-Wl,--no-whole-archive", "-o", whole], check=True)
        self.assertEqual(check(whole, lib), (0, "", ""))

    def test_unreadable_inputs_are_an_error_not_a_pass(self):
        missing = os.path.join(self.tmp.name, "missing.a")
        for args in ([self.program, missing], [missing, self.lib], [self.lib + ".x", self.lib]):
            rc, out, err = check(*args)
            self.assertEqual(rc, 2, args)
            self.assertIn("check_weak_refs:", err)
        with open(os.path.join(self.tmp.name, "junk.a"), "w") as f:
            f.write("not an archive")
        self.assertEqual(check(self.program, os.path.join(self.tmp.name, "junk.a"))[0], 2)


if __name__ == "__main__":
    unittest.main()
