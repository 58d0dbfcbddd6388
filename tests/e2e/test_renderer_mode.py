"""A stage run on another renderer (run_e2e.py --renderer): the options its
runs start with, the start line each renderer must print for the shader mode
its settings chose, the lines left out of the comparison of two runs, and
which renderer's fast run its pictures are compared with."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness import running, stage_run  # noqa: E402
from harness.base import Failure  # noqa: E402
from harness.lines import differs_between_runs  # noqa: E402

GL_ON = "[PC/TEV] GX shader: uber program ready; specialized programs on\n"
GL_OFF = "[PC/TEV] GX shader: uber program ready; specialized programs off\n"
VK_ON = ("[PC/Vulkan] llvmpipe (LLVM 15.0.6, 256 bits), Vulkan 1.3.230; BGRA, 0x MSAA, specialized pipelines on "
         "(built on a thread)\n")
VK_OFF = "[PC/Vulkan] llvmpipe (LLVM 15.0.6, 256 bits), Vulkan 1.3.230; BGRA, 0x MSAA, specialized pipelines off\n"
GL_FALLBACK = "[PC] Vulkan is not available here, using OpenGL\n"


class RendererMode(unittest.TestCase):
    def setUp(self):
        self.addCleanup(setattr, running, "RENDERER", running.RENDERER)

    def test_each_run_starts_with_the_renderer_asked_for(self):
        for invocation, asked, args in [("opengl", None, []), ("vulkan", None, ["--renderer", "vulkan"]),
                                        ("vulkan", "opengl", []), ("opengl", "vulkan", ["--renderer", "vulkan"])]:
            running.RENDERER = invocation
            self.assertEqual(running.renderer_args(asked), args, (invocation, asked))

    def test_a_run_must_report_the_renderer_and_the_programs_it_was_to_draw_with(self):
        uber = {"uber": True}
        cases = [
            # (renderer, stage, fast run, its log, what a failure says or None)
            ("opengl", {}, False, [GL_ON], None),
            ("opengl", uber, True, [GL_OFF], None),
            ("opengl", uber, True, [GL_ON], "wrong programs"),
            ("opengl", {}, False, [VK_ON], "never reported"),
            ("vulkan", {}, False, [VK_ON], None),
            ("vulkan", {}, True, [VK_ON], None),
            ("vulkan", uber, True, [VK_OFF], None),
            ("vulkan", uber, True, [VK_ON], "wrong programs"),
            ("vulkan", {}, False, [VK_OFF], "wrong programs"),
            # Vulkan not there: the program drew with OpenGL instead.
            ("vulkan", {}, False, [GL_FALLBACK, GL_ON], "never reported"),
            ("vulkan", {}, False, ["[PC/Vulkan] 3 pipelines of earlier runs queued\n"], "never reported"),
        ]
        for renderer, stage, fast, lines, said in cases:
            with self.subTest(renderer=renderer, stage=stage, fast=fast, lines=lines):
                running.RENDERER = renderer
                if said is None:
                    running.check_shader_mode(stage, fast, lines, "the run")
                    continue
                with self.assertRaises(Failure) as caught:
                    running.check_shader_mode(stage, fast, lines, "the run")
                self.assertIn(said, str(caught.exception))

    def test_the_start_lines_that_differ_between_two_runs_are_left_out(self):
        for line in [GL_ON, GL_OFF, VK_ON, VK_OFF, "[PC/Vulkan] 12 pipelines of earlier runs queued\n"]:
            self.assertTrue(differs_between_runs(line), line)
        for line in ["[PC] Graphics: Vulkan (llvmpipe (LLVM 15.0.6, 256 bits), Vulkan 1.3.230)\n",
                     "[PC/Vulkan] a frame drew after its pass ended: keeping depth\n"]:
            self.assertFalse(differs_between_runs(line), line)

    def test_the_pictures_are_compared_with_the_other_renderers(self):
        for renderer, stage, other in [("opengl", {}, None), ("opengl", {"vulkan": True}, "vulkan"),
                                       ("vulkan", {}, "opengl"), ("vulkan", {"vulkan": True}, "opengl")]:
            running.RENDERER = renderer
            self.assertEqual(stage_run.other_renderer(stage), other, (renderer, stage))


if __name__ == "__main__":
    unittest.main()
