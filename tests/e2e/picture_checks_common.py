"""The pictures the picture checks' tests paint: a shot of the size the
program takes, filled, with rectangles of the text space and with lines of
the test disc's font where the checks look for them."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness.base import Pixels  # noqa: E402
import make_e2e_disc  # noqa: E402  (tools/, put on the path by the harness)

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
WIDTH, HEIGHT = 640, 480  # every shot's size
FACE = (224, 224, 224)
TEXT = (40, 40, 40)


class Picture:
    """A 640 x 480 picture to paint on, read as the checks read a shot."""

    def __init__(self, colour=BLACK):
        self.body = bytearray(bytes(colour) * (WIDTH * HEIGHT))

    def put(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            at = 3 * (WIDTH * y + x)
            self.body[at:at + 3] = bytes(colour)
        return self

    def rect(self, x, y, w, h, colour):
        """A rectangle of the text space (two pixels a unit)."""
        for py in range(2 * y, 2 * (y + h)):
            for px in range(2 * x, 2 * (x + w)):
                self.put(px, py, colour)
        return self

    def line(self, text, left, top, colour=TEXT, shift=(0, 0), scale=1.0):
        for x, y in make_e2e_disc.message_line_ink(text, left, top, scale):
            self.put(x + shift[0], y + shift[1], colour)
        return self

    def pixels(self):
        return Pixels(bytes(self.body))
