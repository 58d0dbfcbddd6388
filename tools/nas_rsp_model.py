#!/usr/bin/env python3
"""Reference model of the sequence engine's command interpreter.

Runs a command list over a 4096-byte work memory and a set of host memory
regions, written plainly from the command descriptions so that the C++
interpreter can be checked against it bit for bit.

Input file (little-endian):
  u32 region count, then per region: u32 size, the bytes
  u32 command count, then per command: u32 w0, u64 w1
      (a host address operand is written as region << 32 | offset)
  4096 bytes of initial work memory
Output file: the 4096 bytes of work memory after the list, then every region's
bytes in order.

usage: nas_rsp_model.py IN OUT
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import struct
import sys

RES_ROWS = [
    (3129, 26285, 3398, -33), (2873, 26262, 3679, -40), (2628, 26217, 3971, -48), (2394, 26150, 4276, -56),
    (2173, 26061, 4592, -65), (1963, 25950, 4920, -74), (1764, 25817, 5260, -84), (1576, 25663, 5611, -95),
    (1399, 25487, 5974, -106), (1233, 25291, 6347, -118), (1077, 25075, 6732, -130), (932, 24838, 7127, -143),
    (796, 24583, 7532, -156), (671, 24309, 7947, -170), (554, 24016, 8371, -184), (446, 23706, 8804, -198),
    (347, 23379, 9246, -212), (257, 23036, 9696, -226), (174, 22678, 10153, -240), (99, 22304, 10618, -254),
    (31, 21917, 11088, -268), (-30, 21517, 11564, -280), (-84, 21104, 12045, -293), (-132, 20679, 12531, -304),
    (-173, 20244, 13020, -314), (-210, 19799, 13512, -323), (-241, 19345, 14006, -330), (-267, 18882, 14501, -336),
    (-289, 18413, 14997, -340), (-306, 17937, 15493, -341), (-320, 17456, 15988, -340), (-330, 16970, 16480, -337),
]
RES_FILTER = RES_ROWS + [tuple(reversed(r)) for r in reversed(RES_ROWS)]
AD2 = (0, 1, -2, -1)


def clamp(v):
    return -32768 if v < -32768 else 32767 if v > 32767 else v


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


class Machine:
    def __init__(self, dmem, regions):
        self.dmem = bytearray(dmem)
        self.regions = regions
        self.r_in = self.r_out = self.r_count = 0
        self.map_host = None
        self.map_base = 0
        self.map_bytes = 0
        self.loop_state = None
        self.send = self.send_step = self.left_step = self.right_step = 0
        self.vol_left = self.vol_right = 0
        self.filter_table = None
        self.filter_count = 0
        self.book = [0] * 128
        self.book_bytes = 0
        self.final_state = [0] * 16
        self.final_phase = 0
        self.final_reset = True

    # Work memory: out-of-range reads are 0, writes dropped.
    def rd(self, a):
        a &= 0xFFFF
        if a + 2 > 4096:
            return 0
        return struct.unpack_from("<h", self.dmem, a)[0]

    def wr(self, a, v):
        a &= 0xFFFF
        if a + 2 > 4096:
            return
        struct.pack_into("<h", self.dmem, a, v)

    def span(self, a, n):
        if n <= 0 or a >= 4096:
            return 0
        return min(n, 4096 - a)

    # Host memory: (region, offset) pairs.
    def host(self, w1):
        return (w1 >> 32, w1 & 0xFFFFFFFF)

    def host_bytes(self, ref, n):
        reg, off = ref
        return bytes(self.regions[reg][off:off + n])

    def host_write(self, ref, data):
        reg, off = ref
        self.regions[reg][off:off + len(data)] = data

    def host_s16(self, ref, count):
        return list(struct.unpack("<%dh" % count, self.host_bytes(ref, 2 * count)))

    def mapped(self, addr, k):
        addr &= 0xFFFF
        off = addr - self.map_base + k
        if self.map_host is None or addr < self.map_base or off >= self.map_bytes:
            return 0
        reg, base = self.map_host
        return self.regions[reg][base + off]

    def load_state(self, flags, state):
        if flags & 1:
            vals = [0] * 16
        elif flags & 2:
            vals = self.host_s16(self.loop_state, 16)
        else:
            vals = self.host_s16(state, 16)
        for i, v in enumerate(vals):
            self.wr(self.r_out + 2 * i, v)

    def save_state(self, end, state):
        vals = [self.rd(end - 32 + 2 * i) for i in range(16)]
        self.host_write(state, struct.pack("<16h", *vals))

    def adpcm(self, flags, state):
        self.load_state(flags, state)
        two = bool(flags & 4)
        frames = (self.r_count + 31) // 32
        fbytes = 5 if two else 9
        prev1, prev2 = self.rd(self.r_out + 30), self.rd(self.r_out + 28)
        preds = self.book_bytes // 32
        dst = self.r_out + 32
        for f in range(frames):
            src = f * fbytes
            head = self.mapped(self.r_in, src)
            scale, pred = head >> 4, head & 15
            row = self.book[16 * pred:16 * pred + 16] if pred < preds else [0] * 16
            codes = []
            if two:
                for b in range(4):
                    byte = self.mapped(self.r_in, src + 1 + b)
                    for k in range(4):
                        codes.append(AD2[(byte >> (6 - 2 * k)) & 3])
            else:
                for b in range(8):
                    byte = self.mapped(self.r_in, src + 1 + b)
                    for nib in (byte >> 4, byte & 15):
                        codes.append(nib - 16 if nib >= 8 else nib)
            c0, c1 = row[:8], row[8:]
            for half in range(2):
                x = [c << scale for c in codes[8 * half:8 * half + 8]]
                out = []
                for j in range(8):
                    acc = (x[j] << 11) + prev1 * c1[j] + prev2 * c0[j]
                    for k in range(j):
                        acc += x[k] * c1[j - k - 1]
                    out.append(clamp(acc >> 11))
                for v in out:
                    self.wr(dst, v)
                    dst += 2
                prev1, prev2 = out[7], out[6]
        self.save_state(dst, state)

    def pcm8(self, flags, state):
        self.load_state(flags, state)
        dst = self.r_out + 32
        for k in range(self.r_count // 2):
            self.wr(dst, s16(self.mapped(self.r_in, k) << 8))
            dst += 2
        self.save_state(dst, state)

    def resample(self, flags, pitch, state):
        if flags & 1:
            s = [0] * 8
            phase = 0
        else:
            s = self.host_s16(state, 8)
            phase = s[4] & 0x7FFF
        i = 4
        src, dst = self.r_in, self.r_out
        for _ in range((self.r_count // 2) & ~1):
            row = RES_FILTER[phase >> 9]
            y = row[0] * s[i - 4] + row[1] * s[i - 3] + row[2] * s[i - 2] + row[3] * s[i - 1]
            phase += pitch
            while phase > 0x7FFF:
                s[i] = s[i - 4] = self.rd(src)
                src += 2
                i = 4 if i == 7 else i + 1
                phase -= 0x8000
            self.wr(dst, 0x7FFF if y > 0x3FFFFFFF else clamp(y >> 15))
            dst += 2
        s[i] = s16(phase & 0x7FFF)
        save = [s[(i - 4 + k) & 7] for k in range(8)]
        self.host_write(state, struct.pack("<8h", *save))

    def filt(self, buf, flags, state):
        st = [0] * 16 if flags & 1 else self.host_s16(state, 16)
        c = [v >> 3 for v in self.host_s16(self.filter_table, 8)] if self.filter_table else [0] * 8
        k = 0
        for t in range(self.filter_count):
            acc = sum(st[m] * c[(m - k) % 8] for m in range(8))
            at = buf + 2 * t
            st[k] = self.rd(at)
            self.wr(at, clamp(acc >> 12))
            k = (k + 1) % 8
        self.host_write(state, struct.pack("<16h", *st))

    def envmixer(self, w0, w1):
        src = ((w0 >> 16) & 0xFF) * 16
        n = (w0 >> 8) & 0xFF
        flags = w0 & 0x1F
        dl, dr, wl, wr_ = (((w1 >> s) & 0xFF) * 16 for s in (24, 16, 8, 0))
        vl, vr, s = self.vol_left, self.vol_right, self.send

        def wet(d):
            ds = d * s
            return (ds >> 16) + (ds >> 18) + (ds >> 19)

        def add(a, v):
            self.wr(a, clamp(self.rd(a) + v))

        for p in range(n // 2):
            a, b = self.rd(src + 4 * p), self.rd(src + 4 * p + 2)
            l1, r1, l2, r2 = (a * vl) >> 16, (a * vr) >> 16, (b * vl) >> 16, (b * vr) >> 16
            if flags & 2:
                l1, l2 = -l1, -l2
            if flags & 1:
                r1, r2 = -r1, -r2
            o = 4 * p
            add(dl + o, l1); add(dl + o + 2, l2)
            add(dr + o, r1); add(dr + o + 2, r2)
            add(wl + o, wet(l1)); add(wl + o + 2, wet(l2))
            add(wr_ + o, wet(r1)); add(wr_ + o + 2, wet(r2))
            if p % 4 == 3:
                vl = (vl + self.left_step) & 0xFFFF
                vr = (vr + self.right_step) & 0xFFFF
                s = (s + self.send_step) & 0xFFFF

    def mix(self, units, gain, src, dst):
        for j in range(8 * units):
            v = (self.rd(src + 2 * j) * gain) >> 15
            self.wr(dst + 2 * j, clamp(self.rd(dst + 2 * j) + v))

    def move(self, a, b, n):
        a &= 0xFFFF
        b &= 0xFFFF
        n = min(self.span(a, n), self.span(b, n))
        if n > 0:
            self.dmem[b:b + n] = bytes(self.dmem[a:a + n])

    def final(self, count, out, left_in, right_in):
        n_in = min(count, 208)
        left = [self.rd(left_in + 2 * k) for k in range(count + 1)]
        right = [self.rd(right_in + 2 * k) for k in range(count + 1)]
        left += [0] * 2
        right += [0] * 2
        n_out = 140
        step = (n_in << 16) // n_out
        if self.final_reset:
            self.final_state = [0] * 16
            phase = 0
        else:
            phase = self.final_phase
        while ((step * n_out + phase) >> 16) < n_in:
            step += 1
        while ((step * n_out + phase) >> 16) > n_in + 1:
            step -= 1
        L, R = self.final_state[:8], self.final_state[8:]
        i, nxt = 4, 0
        res = []
        for _ in range(n_out):
            row = RES_FILTER[phase >> 10]
            for ring in (L, R):
                y = row[0] * ring[i - 4] + row[1] * ring[i - 3] + row[2] * ring[i - 2] + row[3] * ring[i - 1]
                res.append(0x7FFF if y >= 0x40000000 else clamp(y >> 15))
            phase += step
            while phase > 0xFFFF:
                L[i] = L[i - 4] = left[nxt]
                R[i] = R[i - 4] = right[nxt]
                nxt += 1
                i = 4 if i == 7 else i + 1
                phase -= 0x10000
        self.final_phase = phase & 0xFFFF
        l4, r4 = L[i - 4:i], R[i - 4:i]
        L[0:4], R[0:4] = l4, r4
        self.final_state = L + R
        self.final_reset = False
        for k, v in enumerate(res):
            self.wr(out + 2 * k, v)

    def run(self, cmds):
        for w0, w1 in cmds:
            op, hi, lo = w0 >> 24, (w0 >> 16) & 0xFF, w0 & 0xFFFF
            w1h, w1l = (w1 >> 16) & 0xFFFF, w1 & 0xFFFF
            if op == 0x01:
                self.adpcm(hi, self.host(w1))
            elif op == 0x02:
                n = self.span(lo, w1l)
                self.dmem[lo:lo + n] = bytes(n)
            elif op in (0x04, 0x0C):
                self.mix(hi, s16(lo), w1h, w1l)
            elif op == 0x05:
                self.resample(hi, lo, self.host(w1))
            elif op == 0x06:
                phase = w1l
                for j in range(self.r_count // 2):
                    self.wr(self.r_out + 2 * j, self.rd(self.r_in + 2 * (phase >> 15)))
                    phase += lo
            elif op == 0x07:
                if hi & 2:
                    self.filter_count = (w0 >> 1) & 0x7FFF
                    self.filter_table = self.host(w1)
                else:
                    self.filt(lo, hi, self.host(w1))
            elif op == 0x08:
                self.r_in, self.r_out, self.r_count = lo, w1h, w1l
            elif op == 0x09:
                self.move(lo, w1h, 128 * hi)
            elif op == 0x0A:
                self.move(lo, w1h, w1l)
            elif op == 0x0B:
                n = min(lo, 256)
                data = self.host_bytes(self.host(w1), n)
                vals = list(struct.unpack("<%dh" % (n // 2), data[:n & ~1]))
                self.book[:len(vals)] = vals
                self.book_bytes = n
            elif op == 0x0D:
                self.final(8 * hi, lo, w1h, w1l)
            elif op == 0x0F:
                self.loop_state = self.host(w1)
            elif op == 0x10:
                for b in range(hi):
                    self.move(lo + b * w1l, w1h + b * w1l, w1l)
            elif op == 0x11:
                for j in range(lo):
                    self.wr(w1l + 2 * j, self.rd(w1h + 4 * j))
            elif op == 0x12:
                self.send, self.send_step, self.left_step, self.right_step = hi * 256, lo, w1h, w1l
            elif op == 0x13:
                self.envmixer(w0, w1)
            elif op == 0x14:
                n = self.span(lo, 16 * hi)
                self.dmem[lo:lo + n] = self.host_bytes(self.host(w1), n)
            elif op == 0x15:
                n = self.span(lo, 16 * hi)
                self.host_write(self.host(w1), bytes(self.dmem[lo:lo + n]))
            elif op == 0x16:
                self.vol_left, self.vol_right = w1h, w1l
            elif op == 0x17:
                self.pcm8(hi, self.host(w1))
            elif op == 0x18:
                self.map_base, self.map_bytes, self.map_host = lo, 16 * hi, self.host(w1)
            elif op == 0x19:
                return


def main():
    data = open(sys.argv[1], "rb").read()
    pos = 0

    def take(fmt):
        nonlocal pos
        v = struct.unpack_from(fmt, data, pos)
        pos += struct.calcsize(fmt)
        return v

    (nreg,) = take("<I")
    regions = []
    for _ in range(nreg):
        (size,) = take("<I")
        regions.append(bytearray(data[pos:pos + size]))
        pos += size
    (ncmd,) = take("<I")
    cmds = [take("<IQ") for _ in range(ncmd)]
    dmem = data[pos:pos + 4096]
    m = Machine(dmem, regions)
    m.run(cmds)
    out = bytes(m.dmem) + b"".join(bytes(r) for r in regions)
    open(sys.argv[2], "wb").write(out)


if __name__ == "__main__":
    main()
