#!/usr/bin/env python3
"""Makes a release for the updater's tests and serves it on loopback.

  make_update_fixture.py release DIR [--tag v9.9.9] [--entry NAME=TEXT]...
                         [--file NAME=HOSTPATH]... [--damage] [--unsigned]
                         [--wrong-key] [--package-url URL] [--no-sums]
                         [--zip64] [--stall]
  make_update_fixture.py serve DIR --port-file FILE [--slow]

"release" writes into DIR a signing key made for this run ("key.pub": the
public half as 64 hex digits; the private half is never written), the
package "PellavineIvra-<tag>-Linux-x86_64.zip" (its files under a top folder;
by default "PellavineIvra", a small x86-64 executable of 1 MiB whose
bytes hold "new program <tag>" and which ends at once with status 0, and "PellavineIvra.relmap" with a short
text),
"SHA256SUMS.txt" in sha256sum's form, its detached Ed25519 signature
"SHA256SUMS.txt.sig" (64 raw bytes, as `openssl pkeyutl -sign -rawin` makes
them) and the feed "feed.json", whose addresses start with "@BASE@".

  --damage        the served package has one byte changed after summing
  --unsigned      the feed lists no signature
  --wrong-key     the list is signed by another key than key.pub
  --no-sums       the feed lists neither the checksum list nor its signature
  --package-url   the package's address in the feed, as given
  --zip64         the package is written by Info-ZIP's zip -fz (Zip64 records)
  --stall         the server sends the package's headers and first bytes,
                  then nothing more while the client waits

"serve" answers GET requests for the files of DIR and of its folders on
127.0.0.1 at a free port, "@BASE@" in a feed.json replaced by the address of
its folder ("http://127.0.0.1:PORT/SUB"); it writes the port to FILE once it
listens and runs until it is stopped. With --slow a zip is sent in pieces
of 32 KiB every 50 ms. A file with a "<name>.stall" beside it is sent as
--stall says, for at most two minutes.
"""
import argparse
import hashlib
import http.server
import io
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

PACKAGE_SUFFIX = "-Linux-x86_64.zip"


def sign(data, key):
    return key.sign(data)


# The program's code, where its entry points: exit(0), so that it answers
# "--help" as the updater asks before it swaps a program in.
CODE_AT = 512
EXIT_0 = bytes([0xB8, 0x3C, 0, 0, 0, 0x31, 0xFF, 0x0F, 0x05])


def stand_in_program(tag):
    """An ELF header for x86-64 with one loadable, executable segment, the
    tag's text, code that ends with status 0 and zeros up to 1 MiB and a
    page: what the updater takes for a program."""
    text = b"new program " + tag.encode() + b"\n"
    size = (1 << 20) + 4096
    header = b"\x7fELF" + bytes([2, 1, 1, 0]) + bytes(8)
    header += struct.pack("<HHIQQQIHHHHHH", 3, 62, 1, CODE_AT, 64, 0, 0, 64, 56, 1, 0, 0, 0)
    phdr = struct.pack("<IIQQQQQQ", 1, 5, 0, 0, 0, size, size, 0x1000)
    body = header + phdr + text
    body += bytes(CODE_AT - len(body)) + EXIT_0
    return body + bytes(size - len(body))


def zip_with_info_zip(entries, top):
    """The package as Info-ZIP's zip writes it with Zip64 records forced."""
    work = tempfile.mkdtemp()
    try:
        for name, data in entries:
            path = os.path.join(work, top, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        out = os.path.join(work, "package.zip")
        subprocess.run(["zip", "-q", "-X", "-r", "-fz", out, top], cwd=work, check=True)
        with open(out, "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(work)


def make_release(args):
    from cryptography.hazmat.primitives import serialization
    from cryptography.hazmat.primitives.asymmetric.ed25519 import Ed25519PrivateKey

    os.makedirs(args.dir, exist_ok=True)
    key = Ed25519PrivateKey.generate()
    public = key.public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
    with open(os.path.join(args.dir, "key.pub"), "w") as f:
        f.write(public.hex() + "\n")

    entries = []
    for spec in args.entry or []:
        name, _, text = spec.partition("=")
        entries.append((name, text.encode()))
    for spec in args.file or []:
        name, _, path = spec.partition("=")
        with open(path, "rb") as f:
            entries.append((name, f.read()))
    if not entries:
        entries = [("PellavineIvra", stand_in_program(args.tag)),
                   ("PellavineIvra.relmap", b"new map " + args.tag.encode() + b"\n")]
    top = "PellavineIvra-" + args.tag.lstrip("v")
    if args.zip64:
        package = zip_with_info_zip(entries, top)
    else:
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in entries:
                z.writestr(top + "/" + name, data)
        package = buf.getvalue()
    package_name = "PellavineIvra-" + args.tag.lstrip("v") + PACKAGE_SUFFIX

    sums = ("%s  %s\n" % (hashlib.sha256(package).hexdigest(), package_name)).encode()
    signer = Ed25519PrivateKey.generate() if args.wrong_key else key
    with open(os.path.join(args.dir, "SHA256SUMS.txt"), "wb") as f:
        f.write(sums)
    with open(os.path.join(args.dir, "SHA256SUMS.txt.sig"), "wb") as f:
        f.write(sign(sums, signer))
    if args.damage:
        package = package[:40] + bytes([package[40] ^ 1]) + package[41:]
    with open(os.path.join(args.dir, package_name), "wb") as f:
        f.write(package)
    if args.stall:
        open(os.path.join(args.dir, package_name + ".stall"), "w").close()

    assets = [{"name": package_name, "size": len(package),
               "browser_download_url": args.package_url or "@BASE@/" + package_name}]
    if not args.no_sums:
        assets.append({"name": "SHA256SUMS.txt", "size": len(sums), "browser_download_url": "@BASE@/SHA256SUMS.txt"})
        if not args.unsigned:
            assets.append({"name": "SHA256SUMS.txt.sig", "size": 64,
                           "browser_download_url": "@BASE@/SHA256SUMS.txt.sig"})
    feed = [{"tag_name": args.tag, "html_url": "@BASE@/release", "draft": False, "assets": assets},
            {"tag_name": "v1.0.0", "html_url": "@BASE@/old", "draft": False, "assets": []}]
    with open(os.path.join(args.dir, "feed.json"), "w") as f:
        json.dump(feed, f, indent=1)
    return 0


def serve(args):
    root = os.path.abspath(args.dir)

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            name = self.path.split("?", 1)[0].lstrip("/")
            parts = name.split("/")
            path = os.path.join(root, *parts)
            if not name or any(p in ("", ".", "..") for p in parts) or not os.path.isfile(path):
                self.send_error(404)
                return
            with open(path, "rb") as f:
                data = f.read()
            if parts[-1] == "feed.json":
                base = "/".join(["http://127.0.0.1:%d" % self.server.server_address[1]] + parts[:-1])
                data = data.replace(b"@BASE@", base.encode())
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            try:
                if os.path.isfile(path + ".stall"):
                    self.wfile.write(data[:1000])
                    self.wfile.flush()
                    # Nothing more until the client gives up (its read
                    # fails once it has closed) or two minutes pass.
                    self.connection.settimeout(1.0)
                    for _ in range(120):
                        try:
                            if self.connection.recv(1) == b"":
                                break
                        except OSError as e:
                            if not isinstance(e, TimeoutError) and "timed out" not in str(e):
                                break
                elif args.slow and name.endswith(".zip"):
                    for at in range(0, len(data), 32768):
                        self.wfile.write(data[at:at + 32768])
                        self.wfile.flush()
                        time.sleep(0.05)
                else:
                    self.wfile.write(data)
            except (BrokenPipeError, ConnectionResetError):
                pass

        def log_message(self, *a):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d\n" % server.server_address[1])
    os.replace(tmp, args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


def main(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="command", required=True)
    r = sub.add_parser("release")
    r.add_argument("dir")
    r.add_argument("--tag", default="v9.9.9")
    r.add_argument("--entry", action="append")
    r.add_argument("--file", action="append")
    r.add_argument("--damage", action="store_true")
    r.add_argument("--unsigned", action="store_true")
    r.add_argument("--wrong-key", action="store_true")
    r.add_argument("--no-sums", action="store_true")
    r.add_argument("--package-url")
    r.add_argument("--zip64", action="store_true")
    r.add_argument("--stall", action="store_true")
    s = sub.add_parser("serve")
    s.add_argument("dir")
    s.add_argument("--port-file", required=True)
    s.add_argument("--slow", action="store_true")
    args = p.parse_args(argv)
    return make_release(args) if args.command == "release" else serve(args)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
