#!/usr/bin/env python3
"""Writes which IPv4 addresses count as public (reachable from the Internet)
as C++ table rows for the network tests, worked out here with Python's own
`ipaddress` module (a separate reading from the program's range checks).

usage: make_ip_cases.py OUT.inc

One row per address: {address as a 32-bit number, 1 when public}. Not
public: this network (0.0.0.0/8), the private ranges (10.0.0.0/8,
172.16.0.0/12, 192.168.0.0/16), shared address space (100.64.0.0/10),
loopback (127.0.0.0/8), link-local (169.254.0.0/16), and everything from
224.0.0.0 on (multicast, reserved, the limited broadcast). The rows hold
each range's first and last address with their neighbours, and a fixed
sample of addresses spread over the whole space."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import ipaddress
import random
import sys

NOT_PUBLIC = [ipaddress.ip_network(n) for n in
              ("0.0.0.0/8", "10.0.0.0/8", "100.64.0.0/10", "127.0.0.0/8", "169.254.0.0/16", "172.16.0.0/12",
               "192.168.0.0/16", "224.0.0.0/3")]


def public(address):
    return not any(address in net for net in NOT_PUBLIC)


def addresses():
    picked = set()
    for net in NOT_PUBLIC:
        first, last = int(net.network_address), int(net.broadcast_address)
        picked.update(a for a in (first - 1, first, first + 1, last - 1, last, last + 1) if 0 <= a <= 0xFFFFFFFF)
    rng = random.Random(122)
    picked.update(rng.randrange(1 << 32) for _ in range(400))
    return sorted(ipaddress.IPv4Address(a) for a in picked)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rows = ["{0x%08Xu, %d},  // %s" % (int(a), public(a), a) for a in addresses()]
    with open(sys.argv[1], "w") as f:
        f.write("// Written by tools/make_ip_cases.py.\n" + "\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
