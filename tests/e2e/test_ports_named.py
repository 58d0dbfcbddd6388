"""The ports of a stage's programs named in their logs, so that two runs on
other ports compare equal, and only where a port was printed."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness.instances import with_ports_named  # noqa: E402


class PortsNamed(unittest.TestCase):
    def test_only_the_port_itself_is_named(self):
        ports = {"host": 32768}
        for line, named in [
            ("[MP] listening on 127.0.0.1:32768\n", "[MP] listening on 127.0.0.1:<port:host>\n"),
            ("[MP] port 32768 open\n", "[MP] port <port:host> open\n"),
            # a negative value, a longer number and a number within one
            # keep their digits
            ("[PC] camera -32768 0\n", "[PC] camera -32768 0\n"),
            ("[PC] value 327680\n", "[PC] value 327680\n"),
            ("[PC] value 132768\n", "[PC] value 132768\n"),
        ]:
            self.assertEqual(with_ports_named(line, ports), named, line)


if __name__ == "__main__":
    unittest.main()
