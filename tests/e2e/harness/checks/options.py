"""The checks of the program's own options and start-up: the texture pack's
tab, the updater, a card that cannot be written, a damaged disc, mended
names, and the title demo's stage."""
import os
import re
import shutil
import tempfile

import make_e2e_disc

from ..base import CARD_A, Failure, SETTINGS, STAGES, TOWN_CARD_NAME, summary
from ..cards import check_cards_settled
from ..lines import check_log
from ..pictures import check_shots
from ..pixels import near
from ..running import RUNS, card_files, run_times, stage_ended, start_program
from ..world import check_people, check_scenery


def hd_textures_tab(pixels):
    """The HD textures tab of the settings, 640 x 480: below the tab bar the
    pack's entry (its title, second line and size line as rows of dark text
    on the page) and under it the full-width Install button (a band of one
    colour that is not the page's, with its label's text inside). A tab that
    draws nothing is the page's colour alone and fails both."""
    left, right, top, bottom = 70, 560, 112, 420
    counts = {}
    for y in range(top, bottom, 4):
        for x in range(left, right, 4):
            c = pixels[y * 640 + x]
            counts[c] = counts.get(c, 0) + 1
    page = max(counts, key=counts.get)

    def ink(c):
        return sum(c) < sum(page) - 240  # text, far darker than the page

    # The first band of rows, a button's height, filled across with one
    # colour (rules under the headings are a row or two).
    button, y = None, top
    while y < bottom and button is None:
        row = pixels[y * 640 + left + 5:y * 640 + right - 5]
        colour = max(set(row), key=row.count)
        height = 1
        if not near(colour, page, 6) and row.count(colour) >= 0.85 * len(row):
            height = 0
            while y + height < bottom and near(pixels[(y + height) * 640 + left + 8], colour, 6):
                height += 1
            if height >= 12:
                button = (y, colour)
        y += max(height, 1)
    if button is None:
        return "no full-width button below the tabs (page %s; %s)" % (page, summary(pixels))
    y0, colour = button
    height = 0
    while y0 + height < bottom and near(pixels[(y0 + height) * 640 + left + 8], colour, 6):
        height += 1
    label = sum(1 for y in range(y0, y0 + height) for x in range(left + 8, right - 8) if ink(pixels[y * 640 + x]))
    if label < 40:
        return "the button at row %d holds %d text pixels, not its label" % (y0, label)
    lines, inked = 0, False
    for y in range(top + 18, y0):
        has = any(ink(pixels[y * 640 + x]) for x in range(left, left + 240))
        lines += has and not inked
        inked = has
    if lines < 3:
        return "%d rows of text above the button, not the pack's three" % lines
    return None


def update_popup(button, label=40):
    """A check: the update popup over the settings, 640 x 480: its light face
    across the middle and its first button (x0, y0, x1, y1) a band of the
    menus' green holding at least `label` pixels of white text. A frame
    without the popup has neither."""
    def check(pixels):
        face = sum(1 for y in range(200, 220) for x in range(170, 470) if sum(pixels[y * 640 + x]) >= 660)
        if face < 0.8 * 20 * 300:
            return "no light popup face in the middle (%s)" % summary(pixels)
        x0, y0, x1, y1 = button
        box = [pixels[y * 640 + x] for y in range(y0, y1) for x in range(x0, x1)]
        green = sum(1 for c in box if c[1] >= c[0] + 40 and c[1] >= c[2] + 40)
        text = sum(1 for c in box if min(c) >= 200)
        if green < 0.6 * len(box) or text < label:
            return "the button at %s is not a green button with its label (%d green, %d text pixels)" % (
                button, green, text)
        return None
    return check


def check_card_read_only(err_lines, name):
    """Standard error names card A's folder once, as one that cannot be
    written, and says nothing else."""
    said = [line for line in err_lines if "cannot be written" in line]
    if (len(said) != 1 or not said[0].startswith("[PC] The card folder save/card_a (card A) cannot be written (")
            or not said[0].endswith("): the game cannot save to it\n")):
        raise Failure("%s said of the card folder: %r" % (name, said))
    if len(err_lines) != 1:
        raise Failure("%s printed on standard error: %r" % (name, err_lines))


def check_disc_damaged(err_lines, name):
    """The game's own report, the file named, and the image said once to
    look damaged."""
    want = ["[PC/DVD] Could not read vinery_msg.arc from the disc image\n",
            "[PC/DVD] The disc image rom/e2e.iso looks damaged or incomplete: the game goes on without what it "
            "could not read; a new copy of the disc should mend it\n",
            "[PC/DVD] Fatal DVD error\n"]
    if [line for line in err_lines if line.startswith("[PC/DVD]")] != want:
        raise Failure("%s printed on standard error: %r" % (name, err_lines))


def check_names_mended(err_lines, name):
    """The load said once that names were mended, and nothing else."""
    said = [line for line in err_lines if line.startswith("[CARD] The town read from the card held text-command bytes "
                                                          "in names (made spaces): ")]
    if len(said) != 1 or len(err_lines) != 1:
        raise Failure("%s printed on standard error: %r" % (name, err_lines))


def check_mended_names_saved(folder, name):
    """The card's town now holds the mended names, in both of its images."""
    with open(os.path.join(folder, CARD_A, TOWN_CARD_NAME), "rb") as f:
        data = f.read()
    for bad in (b"PI\x7fE", b"AN\x7fA"):
        if bad in data:
            raise Failure("%s left %r on the card" % (name, bad))
    if data.count(b"PI E  ") < 2 or data.count(b"AN A  ") < 2:
        raise Failure("%s did not write the mended names to the card" % name)


def check_card_untouched(folder, name):
    """Card A holds its town file alone, byte for byte as it was put there."""
    card = os.path.join(folder, CARD_A)
    entries = sorted(os.listdir(card))
    if entries != [TOWN_CARD_NAME]:
        raise Failure("%s left %s on card A" % (name, entries))
    with open(os.path.join(card, TOWN_CARD_NAME), "rb") as f, \
            open(os.path.join(card_files(), "home_town"), "rb") as g:
        if f.read() != g.read():
            raise Failure("%s changed the town on a card that cannot be written" % name)


def check_update_installed(folder, name):
    """The new program and map are in place, each beside its backup."""
    for path in ("PellavineIvra.old", "PellavineIvra.relmap.old", "update_old.txt"):
        if not os.path.exists(os.path.join(folder, path)):
            raise Failure("%s left no %s" % (name, path))
    with open(os.path.join(folder, "update_old.txt"), encoding="utf-8") as f:
        if f.read() != "PellavineIvra.old\nPellavineIvra.relmap.old\n":
            raise Failure("%s listed other backups in update_old.txt" % name)
    if not os.access(os.path.join(folder, "PellavineIvra"), os.X_OK):
        raise Failure("%s left the new program without its execute mode" % name)


def check_update_cleaned(first, again, folder, name):
    """The second start deleted the backups and their list."""
    for path in ("PellavineIvra.old", "PellavineIvra.relmap.old", "update_old.txt"):
        if os.path.exists(os.path.join(folder, path)):
            raise Failure("%s left %s after its second start" % (name, path))


def check_update_refused(folder, name):
    """Nothing of the refused release reached the run folder: no backup,
    staged file, list or journal (the stage compares the program and its
    map between the runs)."""
    for entry in os.listdir(folder):
        if entry.endswith((".old", ".new")) or entry in ("update_old.txt", "update_journal.txt"):
            raise Failure("%s left %s after a refused update" % (name, entry))


# ---- the demo (stage "demo") ---------------------------------------------------
# `make demo`'s own set-up (tools/setup_demo.py, which the Makefile's recipe
# runs) on a folder of the stage's, then its arrival script with the
# stage's end: at the arrival ANNA stands beside ELLA, her house and the
# shop in view; in the fresh town she walks up to ELLA, who stops for her,
# and A facing her shows ELLA's greeting; she quits from the pause menu,
# which saves the town. A second set-up on the same folder keeps the saved
# town (its bytes as the run left them) and she arrives in it again.
DEMO_SEEN = 1000
DEMO_TALK = """%(seen)d SEEK E000 60    # up to ELLA, who stops to look at her
%(a)d KEY Space 4       # A facing her
%(shot)d SHOT talk
%(over)d TALKEND 600 30
%(map)d KEY m 10         # the town map, and closed again
%(map_shot)d SHOT map
%(map_close)d KEY m 10
"""
# Her letter first: a tap of Y (pressed and let go within a frame) opens
# her pockets with the hand on her writing paper; A shows what she can do
# with it, down to "Write" and A: the address book, A on ELLA and A again
# start the letter; four keys by the pad, START ends the writing, the
# edit-end check's first answer keeps the letter, B closes her pockets.
# Then the walks the README names, each into a building by its door and
# out again, every answer of the clerks' menus once: the shop (the net
# bought off its shelf with the clerk's thanks, sold back at his counter:
# "Sell", the net's tag, "Sell it", "No"; at the counter again "Order",
# the catalogue left without a pick, "Projects", "Remove one" with none to
# remove, "Passwords", "Enter one", the password entry left blank,
# "Turnips", his Sunday line), the museum (the curator's question: "Donate"
# with nothing shown from her pockets; "Ask", "Yes", "No"; "Nothing"), the
# tailor's (the sister's greeting; her menu: "Design", "Yes", the
# needlework window left without a choice, "Fashion" and its two lines;
# "Story", her retelling; "Link", "Send", no handheld and the menu again,
# "Card", card A's design folders, kept; "Nothing" and her goodbye at the
# door) and the post office (the clerk's greeting: "Savings", the bank
# window closed; "Send mail", the letter to ELLA handed over, "More
# letters" with none handed, "Never mind"; "Card letters", card A's new
# file, its folders kept; "Nothing"). The frames count from the end of the
# talk and the map.
DEMO_WALKS = (
    (0, "KEY y            # a tap of Y: her pockets"), (15, "WAITMENU 60"), (50, "A"),
    (70, "sd 4"), (85, "A"), (155, "A"), (195, "A"), (295, "SHOT letter"),
    (305, "sr 3"), (308, "a+sr 1"), (313, "sr 3"), (316, "a+sr 1"), (321, "su 3"), (324, "a+su 1"),
    (329, "su 3"), (332, "a+su 1"), (355, "START 1"), (425, "A 1"), (485, "A 1"),
    (565, "SHOT pockets     # her pockets again, the paper used"), (585, "B"),
    # The shop: before its door, in, the clerk's hello; up to the net, A,
    # "Buy it", "Let me see." and his thanks for the net.
    (660, "WARP 1962,1442 3"), (670, "su+sr 40"), (850, "TALKEND 300"), (860, "SEEK 260,140 110"),
    (980, "SEEK 220,100 70"), (1050, "su 10"), (1070, "A"), (1080, "TALK 600"),
    (1090, "CHOOSE 0 600     # Buy it"), (1430, "TALKEND 300"),
    # At the counter: "Sell", the net from her pockets, "Sell it", "No".
    (1440, "SEEK D008 200"), (1600, "su 4"), (1610, "A"), (1620, "TALK 600"), (1630, "SHOT counter"),
    (1640, "CHOOSE 0 600     # Sell"), (1650, "WAITMENU 600"), (1700, "A"), (1740, "A"),
    (1770, "TALK 600"), (1780, "SHOT sell"), (1790, "CHOOSE 0 600     # Sell it"), (1800, "TALK 600"),
    (1810, "CHOOSE 1 600     # No"), (1820, "TALKEND 300"),
    # His question again: Order, the catalogue closed; Projects, Remove
    # one; Passwords, Enter one, the entry closed; Turnips.
    (1830, "A"), (1840, "TALK 600"), (1850, "CHOOSE 1 600     # Order"), (1860, "WAITMENU 600"), (1900, "B"),
    (1910, "TALK 600"), (1920, "SHOT order_none"), (1930, "CHOOSE 3 600     # Projects"), (1940, "TALK 600"),
    (1950, "CHOOSE 1 600     # Remove one"), (1960, "TALK 600"), (1970, "CHOOSE 4 600     # Passwords"),
    (1980, "TALK 600"), (1990, "CHOOSE 1 600     # Enter one"), (2000, "WAITMENU 600"), (2040, "B"),
    (2050, "TALK 600"), (2060, "CHOOSE 2 600     # Turnips"), (2070, "TALKEND 300"),
    (2080, "SEEK 160,380 300 # out by the door"),
    # The museum: in, up to the curator, his question: Donate, her pockets
    # closed; Ask, Yes, No; Nothing.
    (2390, "WARP 2460,1840 4"), (2590, "su 60"), (2780, "SEEK D06D 200"), (2990, "su 4"), (3010, "A"),
    (3020, "TALK 600"), (3030, "CHOOSE 0 600     # Donate"), (3040, "WAITMENU 600"), (3090, "B"),
    (3100, "TALKEND 300"), (3110, "A"), (3120, "TALK 600"), (3130, "CHOOSE 1 600     # Ask"), (3140, "TALK 600"),
    (3150, "SHOT museum_ask"), (3160, "CHOOSE 0 600     # Yes"), (3170, "TALK 600"), (3180, "CHOOSE 1 600     # No"),
    (3190, "TALKEND 300"), (3200, "A"), (3210, "TALK 600"), (3220, "SHOT museum"),
    (3230, "CHOOSE 2 600     # Nothing"), (3240, "TALKEND 300"),
    (3250, "SEEK 240,600 300 # out by the door"),
    # The tailor's: A opens the door, her greeting; up to her: Design, Yes,
    # the needlework window closed, Fashion; Story, Yes; Link, Send, Card,
    # card A, its folders kept; then to the door, where she sees her out.
    (3560, "WARP 2240,1732 3"), (3650, "A"), (3651, "WAITPLAY        # the door opens at its own pace"),
    (3770, "TALKEND 300"), (3790, "SEEK D070 200"), (3950, "su 4"),
    (3960, "A"), (3970, "TALK 600"), (3980, "SHOT tailor"), (3990, "CHOOSE 0 600     # Design"),
    (4000, "TALK 600"), (4010, "SHOT design_ask"), (4020, "CHOOSE 0 600     # Yes"), (4030, "WAITMENU 600"),
    (4070, "B"), (4080, "TALK 600"), (4090, "CHOOSE 2 600     # Fashion"), (4100, "TALKEND 600 30"),
    (4110, "A"), (4120, "TALK 600"), (4130, "CHOOSE 3 600     # Story"), (4140, "TALK 600"),
    (4150, "CHOOSE 0 600     # Yes"), (4160, "TALKEND 600 30"),
    (4170, "A"), (4180, "TALK 600"), (4190, "CHOOSE 4 600     # Link"), (4200, "TALK 600"),
    (4210, "CHOOSE 0 600     # Send"), (4220, "TALK 1200"), (4230, "CHOOSE 1 600     # Card"), (4240, "TALK 600"),
    (4250, "CHOOSE 0 600"), (4260, "TALK 600"), (4270, "CHOOSE 0 600     # card A"), (4280, "WAITMENU 600"),
    (4320, "B"), (4350, "A"), (4390, "A"), (4420, "TALKEND 600"),
    (4430, "A"), (4440, "TALK 600"), (4450, "CHOOSE 5 600     # Nothing"), (4460, "TALKEND 300"),
    (4470, "SEEK 160,380 60"), (4540, "TALKEND 300"),
    # The post office: A opens the door; up to the clerk, his greeting:
    # Savings, the bank window closed; Send mail, her letter marked and
    # handed over, More letters, none handed, Never mind; Card letters,
    # card A, a new file, its folders kept; Nothing.
    (4690, "WARP 2160,1412 3"), (4780, "A"), (4781, "WAITPLAY        # the door opens at its own pace"),
    (4880, "SEEK D003 100"), (4980, "su 10"), (5000, "A"),
    (5010, "TALK 600"), (5020, "SHOT post"), (5030, "CHOOSE 1 600     # Savings"), (5040, "WAITMENU 600"),
    (5090, "B"), (5100, "TALK 600"), (5110, "CHOOSE 0 600     # Send mail"), (5120, "WAITMENU 600"),
    (5150, "A"), (5170, "A"), (5200, "TALK 600"), (5210, "CHOOSE 0 600     # More letters"),
    (5220, "WAITMENU 600"), (5260, "B"), (5270, "TALK 600"), (5280, "SHOT nothing_handed"),
    (5290, "CHOOSE 1 600     # Never mind"), (5300, "TALKEND 300"),
    (5310, "A"), (5320, "TALK 600"), (5330, "CHOOSE 2 600     # Card letters"), (5340, "TALK 900"),
    (5350, "CHOOSE 0 600     # card A"), (5360, "TALK 600"), (5370, "CHOOSE 0 600     # New file"),
    (5380, "WAITMENU 600"), (5420, "B"), (5450, "A"), (5470, "A"), (5490, "A"), (5500, "TALK 900"),
    (5510, "CHOOSE 3 600     # Nothing"), (5520, "TALKEND 300"),
)
DEMO_WALKS_LEN = 5550
DEMO_END = """%(quit)d KEY Escape
%(d1)d KEY Down        # Resume, Multiplayer, Settings, Quit game
%(d2)d KEY Down
%(d3)d KEY Down
%(ret)d KEY Return
%(right)d KEY Right       # Cancel, Quit
%(ok)d KEY Return
%(last)d QUIT            # not reached: the quit popup ends the run
"""


def demo_script(folder, path, talk=False):
    """The arrival script setup_demo.py left in the folder, with the stage's
    end after it (the walk up to ELLA and the talk first with `talk`)."""
    import setup_demo
    with open(os.path.join(folder, setup_demo.ARRIVAL), encoding="utf-8") as f:
        text = f.read()
    s = DEMO_SEEN
    if talk:
        # The host's first question with its answers, before the first is chosen.
        text = re.sub(r"^(\d+) CHOOSE 0 900", lambda m: "%d SHOT question\n%s" % (int(m[1]) - 1, m[0]), text,
                      count=1, flags=re.M)
    text += "\n%d POS\n%d SHOT arrival\n" % (s, s)
    if talk:
        text += DEMO_TALK % dict(seen=s + 10, a=s + 80, shot=s + 140, over=s + 150, map=s + 160, map_shot=s + 200,
                                 map_close=s + 210)
        s += 230
        text += "".join("%d %s\n" % (s + at, what) for at, what in DEMO_WALKS)
        s += DEMO_WALKS_LEN
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + DEMO_END % dict(quit=s + 20, d1=s + 30, d2=s + 35, d3=s + 40, ret=s + 50,
                                       right=s + 60, ok=s + 70, last=s + 80))
    return path


def demo_town_clock(folder, name):
    """(the time card A's town was saved, its clock marks time_back and
    clock_changed) as the game takes the town."""
    import card_layout
    import check_card
    import setup_demo
    with open(os.path.join(folder, setup_demo.TOWN_FILE), "rb") as f:
        img = check_card.usable_copy(f.read())
    if img is None:
        raise Failure("%s: card A's town fails the card checks" % name)
    return setup_demo.saved_time(img), img[card_layout.TIME_BACK], img[card_layout.CLOCK_CHANGED]


def demo_clock_at(lines, frame, name):
    """The game's time in the [POS] listing of `frame`, as the save keeps it."""
    for line in lines:
        m = re.match(r"\[POS\] frame %d time (\d+)-(\d+)-(\d+) (\d+):(\d+):(\d+) " % frame, line)
        if m:
            return tuple(int(v) for v in m.groups())
    raise Failure("%s: no time listed at frame %d" % (name, frame))


def check_demo_clock(folder, before, out_lines, name):
    """The clock went on from the save: the arrival's time no earlier than
    the town's save before the start, and the town saved again with neither
    clock mark set."""
    shown = demo_clock_at(out_lines, DEMO_SEEN, name)
    if shown < before:
        raise Failure("%s: the clock showed %s, before the save at %s" % (name, shown, before))
    after, time_back, clock_changed = demo_town_clock(folder, name)
    if time_back or clock_changed:
        raise Failure("%s: the saved town has time_back %d and clock_changed %d" % (name, time_back, clock_changed))
    if after < shown:
        raise Failure("%s: the town was saved at %s, before the arrival at %s" % (name, after, shown))


def run_demo(program, name, keep):
    import setup_demo
    stage = STAGES[name]
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    town = None
    try:
        for label, fast in RUNS:
            folder = os.path.join(root, label)
            for start in ("first", "again"):
                run_name = "%s %s run, %s start" % (name, label, start)
                saved = None
                if start == "again":
                    with open(os.path.join(folder, setup_demo.TOWN_FILE), "rb") as f:
                        saved = f.read()
                made = setup_demo.setup(program, folder)
                if made != (start == "first"):
                    raise Failure("%s: setup_demo.py %s card A's town" % (run_name, "replaced" if made else "kept"))
                if saved is not None:
                    with open(os.path.join(folder, setup_demo.TOWN_FILE), "rb") as f:
                        if f.read() != saved:
                            raise Failure("%s: the set-up changed the saved town" % run_name)
                else:
                    with open(os.path.join(folder, "settings.ini"), "w", encoding="utf-8") as f:
                        f.write(SETTINGS % (0 if fast else 1))
                fresh = start == "first"
                script = demo_script(folder, os.path.join(root, "demo_%s_%s.txt" % (label, start)), talk=fresh)
                # The options the recipe reads from the folder after the set-up.
                with open(os.path.join(folder, setup_demo.CLOCK), encoding="utf-8") as f:
                    clock = f.read().split()
                before = demo_town_clock(folder, run_name)[0]
                out_lines, err_lines = start_program(program, folder, script, clock + ["--autosave"], fast, run_name,
                                                     ("%s_out.txt" % start, "%s_err.txt" % start))
                check_demo_clock(folder, before, out_lines, run_name)
                run_stage = dict(stage, script=script)
                if fresh:
                    run_stage.update(order=stage["talk_order"], shots=dict(stage["shots"], **stage["talk_shots"]))
                check_log(run_stage, out_lines, err_lines, run_name)
                check_shots(run_stage, folder, run_name)
                check_talks_complete(out_lines, err_lines, run_name)
                # ELLA goes about her day: beside ANNA at the fresh town's arrival.
                check_people(stage if start == "first" else {}, out_lines, folder, run_name)
                check_scenery(stage, out_lines, folder, run_name)
                check_cards_settled(folder, run_name)
            with open(os.path.join(folder, setup_demo.TOWN_FILE), "rb") as f:
                if town is None:
                    town = f.read()
                elif f.read() != town:
                    raise Failure("the %s run saved another town than the first" % label)
    except (Failure, make_e2e_disc.FixtureError, setup_demo.SetupError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)


# What the message window prints where a talk reaches a message the disc
# does not hold, or goes on to none.
TALK_GAPS = ("no message", "which the disc does not hold")


def talk_gaps(lines):
    return [line.rstrip() for line in lines if line.startswith("[PC] talk: ") and any(g in line for g in TALK_GAPS)]


def check_talks_complete(out_lines, err_lines, name):
    """Every talk of the run found each message it went on to on the disc."""
    gaps = talk_gaps(out_lines + err_lines)
    if gaps:
        raise Failure("%s: a talk lacked a message: %s" % (name, gaps[0]))


def card_a_a_file(folder):
    """Card A's folder made a file: a card that is not formatted."""
    card = os.path.join(folder, CARD_A)
    shutil.rmtree(card, ignore_errors=True)
    with open(card, "wb") as f:
        f.write(b"not a card\n")
