"""The table's stages of multiplayer: a visit, a refusal, the trip and the
shared town."""
import os
import re

from ..base import HERE, TOWN_CARD_NAME
from ..checks.gui import check_town_handed_over, gui_text, lacking
from ..checks.multiplayer import (
    PUPPET_HOST_FIRST, PUPPET_HOST_LAST, PuppetStandsWhereSheStands, check_mp_town, check_mp_town_houses, check_mp_trip)
from ..lines import NthLine, ending, exact
from ..text import all_of, talk_window

# What two programs in one room log at moments of their own (each runs at its
# own pace): the shared town's villagers, clock and weather, the puppets, the
# relayed effects and the accepted changes, the listings and the sound, and
# the station master's steps and the player's actions about his talk (they
# follow the clock and the villagers the host sends); the checks read the
# ordered lines, the pockets, the item layer and the cards instead.
MP_SHARED_TOWN_VARIES = ["[VESMO_OUT] frame=", "[TRG_", "[WALK", "[POS]", "[PC] puppet", "[MP] player ",
                         "[MP] slot 1 changed block ", "[MP] villager", "[MP] room villager", "[MP] clock set",
                         "[MP] the clock is", "[PC] npc", "[PC] weather", "[MP] fx ", "[PC] station master: step ",
                         "[PC] player: action ", "[MP] ANNA is here", "[MP] BERT is here"]

# A guest in ANNA's town joins BERT's room OAK, receives his town and takes
# the train there (mp_trip's way into the host's town).
GUEST_TRAIN_TO_OAK = [
    exact("[PC] play_init: scene 7"),
    ("[MP] join", lambda line: re.fullmatch(r"\[MP\] join 127\.0\.0\.1:\d+: 1\n?", line)),
    exact("[MP] joined the room OAK as slot 1"),
    exact("[MP] BERT is here"),
    ("[MP] the host's town", lambda line: line.startswith("[MP] the host's town is on slot B")),
    exact("[PC] npc D00E: talk 2371"),
    exact("[PC] station master: step 22"),
    exact("[PC] play_init: scene 49"),
    exact("[PC] trip: save result 0"),
    exact("[PC] play_init: scene 7"),
    exact("[MP] in the host's town"),
]


STAGES = {
    # A host and a guest on 127.0.0.1 (several programs at once): the guest
    # finds the host's room, joins, chats, receives the host's town onto its
    # slot B; sent out, its slot B is the real card again and it cannot come
    # back in.
    "mp_visit": {
        "instances": {
            "host": {
                "script": os.path.join(HERE, "mp_visit_host.txt"),
                "disc": "continue",
                "card": ["home_town"],
                "order": [
                    exact("[PC] play_init: scene 7"),
                    exact("[PAUSE] opened"),
                    ("[MP] hosting", lambda line: re.fullmatch(
                        r"\[MP\] hosting on port \d+, code [0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{5}\n?", line)),
                    exact("[MP] BERT is here"),
                    exact("[MP] gave the town (466944 bytes)"),
                    ending(": saved shots/host_room.ppm"),
                    exact("[MP] chat BERT: hello"),
                    ending(": saved shots/send_out.ppm"),
                    ending(": saved shots/kept_room.ppm"),
                    exact("[INPUT] frame 1075: MPKICK 1"),
                    exact("[MP] BERT left"),
                ],
                # The room as its host sees it: its code, the players, the
                # guest's chat line.
                "shots": {"host_room": all_of(gui_text("Room code:", (80, 100, 330, 135)),
                                              gui_text("ANNA (host) - you", (80, 192, 300, 212)),
                                              gui_text("BERT", (80, 208, 200, 230)),
                                              gui_text("BERT: hello", (80, 258, 300, 284))),
                          # The send-out question over the room; Back takes
                          # it away and leaves the room's page open.
                          "send_out": gui_text("Send BERT out of the room? They cannot come back in.",
                                               (100, 150, 540, 330)),
                          "kept_room": all_of(gui_text("Room code:", (80, 100, 330, 135)),
                                              gui_text("Players (2/4)", (80, 170, 300, 192)),
                                              lacking(gui_text("Send BERT out of the room?", (100, 150, 540, 330))))},
            },
            "guest": {
                "script": os.path.join(HERE, "mp_visit_guest.txt"),
                "settings_lines": "mp_name = BERT\n",
                "order": [
                    exact("[PAUSE] opened"),
                    ending(": saved shots/looking.ppm"),
                    exact("[MP] listed a room: 1/4 players"),
                    ending(": saved shots/browse.ppm"),
                    ("[MP] join", lambda line: re.fullmatch(r"\[MP\] join 127\.0\.0\.1:\d+: 1\n?", line)),
                    exact("[MP] joined the room PINE as slot 1"),
                    exact("[MP] ANNA is here"),
                    ("[MP] the host's town", lambda line: line.startswith("[MP] the host's town is on slot B")),
                    ending(": saved shots/ready.ppm"),
                    exact("[MP] chat ANNA: welcome"),
                    exact("[MP] The host sent you out of the room"),
                    exact("[MP] slot B is the real card again"),
                    exact("[MP] join refused: 4 You were sent out of this room"),
                ],
                # The host's room in the list, and the room's page telling
                # the guest where to go.
                "shots": {"looking": gui_text("Looking for rooms...", (80, 150, 400, 185)),
                          "browse": all_of(gui_text("PINE", (80, 160, 300, 180)),
                                           gui_text("ANNA's town PINE - 1/4 players - this network", (80, 177, 420, 197)),
                                           gui_text("Join", (460, 176, 530, 202))),
                          "ready": all_of(gui_text("Ready! Go to your train station and ask", (80, 104, 560, 128)),
                                          gui_text("Players (2/4)", (80, 143, 300, 167)),
                                          gui_text("BERT: hello", (80, 228, 300, 252)))},
                "gone": [os.path.join("save", "card_b_net", TOWN_CARD_NAME)],
            },
        },
        "signals": [
            ("guest", lambda line: line.endswith(": saved shots/looking.ppm\n"), "host", "looking"),
            ("host", lambda line: line.startswith("[MP] hosting on port "), "guest", "hosting"),
            ("guest", lambda line: line.startswith("[MP] listed a room"), "guest", "listed"),
            ("guest", lambda line: line.startswith("[MP] ANNA is here"), "guest", "joined"),
            ("host", lambda line: line.startswith("[MP] BERT is here"), "host", "guest_in"),
            ("host", lambda line: line.startswith("[MP] chat BERT: hello"), "host", "chat_in"),
            ("guest", lambda line: line.startswith("[MP] the host's town is on slot B"), "guest", "town",
             [("guest", os.path.join("save", "card_b_net", TOWN_CARD_NAME))]),
            ("guest", lambda line: line.endswith(": saved shots/ready.ppm\n"), "host", "town_in"),
            ("guest", lambda line: line.startswith("[MP] The host sent you out"), "guest", "sent_out"),
            ("guest", lambda line: line.startswith("[MP] join refused: 4"), "guest", "refused"),
            ("guest", lambda line: line.startswith("[MP] join refused: 4"), "host", "refused"),
        ],
        "check": check_town_handed_over,
        # The sound's frames go on while a program waits for the other.
        "varies": ["[VESMO_OUT] frame="],
    },
    # The guest's train trip to the host's town: BERT hosts OAK; ANNA, in
    # her own town PINE, joins by address, is given OAK on her slot B, asks
    # her station master for the trip, rides the carriage (whose save writes
    # OAK with her to slot B) and arrives in OAK; the host sees her step out
    # into his town.
    "mp_trip": {
        "instances": {
            "host": {
                "script": os.path.join(HERE, "mp_trip_host.txt"),
                "disc": "trip",
                "card": ["trip_town_b"],
                "settings_lines": "mp_name = BERT\n",
                "order": [
                    exact("[PC] play_init: scene 7"),
                    ("[MP] hosting", lambda line: re.fullmatch(
                        r"\[MP\] hosting on port \d+, code [0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{5}\n?", line)),
                    exact("[MP] ANNA is here"),
                    exact("[MP] gave the town (466944 bytes)"),
                    exact("[MP] ANNA is out in the town"),
                    # Home again, she asks for the town for her next trip.
                    exact("[MP] gave the town (466944 bytes)"),
                    exact("[MP] ANNA left"),
                ],
                "shots": {},
            },
            "guest": {
                "script": os.path.join(HERE, "mp_trip_guest.txt"),
                "disc": "trip",
                "card": ["trip_town"],
                "settings_lines": "mp_name = ANNA\n",
                "order": [
                    *GUEST_TRAIN_TO_OAK,
                    exact("[PC] npc D00E: talk 2095"),
                    # The way home: OAK's station master's visitor's
                    # question, the carriage and its save of PINE, home.
                    exact("[PC] npc D00E: talk 2396"),
                    exact("[INPUT] frame 4691: choice 0 of 2"),
                    exact("[PC] npc D00E: talk 2405"),
                    exact("[PC] play_init: scene 49"),
                    exact("[PC] trip: save result 0"),
                    exact("[PC] npc D076: talk 12917"),
                    exact("[PC] play_init: scene 7"),
                    exact("[PC] npc D00E: talk 2406"),
                    # Slot B given back, its copy deleted, and a fresh
                    # copy asked for while she is still in the room; given
                    # back again as she leaves.
                    exact("[MP] slot B is the real card again"),
                    exact("[MP] home again"),
                    ("[MP] the host's town", lambda line: line.startswith("[MP] the host's town is on slot B")),
                    ("MPLEAVE", lambda line: line.rstrip() == "[INPUT] frame 9001: MPLEAVE"),
                    exact("[MP] slot B is the real card again"),
                ],
                "shots": {"question": talk_window([b"Would you like to travel?"], [b"Yes", b"No"])},
                "gone": [os.path.join("save", "card_b_net", TOWN_CARD_NAME)],
            },
        },
        "signals": [
            ("host", lambda line: line.startswith("[MP] hosting on port "), "guest", "hosting"),
            ("host", lambda line: line.startswith("[MP] ANNA is here"), "host", "guest_in"),
            ("guest", lambda line: line.startswith("[MP] the host's town is on slot B"), "guest", "town"),
            ("guest", NthLine(2, lambda line: line.startswith("[MP] the host's town is on slot B")), "guest",
             "again"),
            ("host", lambda line: line.startswith("[MP] ANNA is out in the town"), "host", "guest_out"),
            # The copy on slot B as the carriage's save wrote it: she is off
            # the train in OAK, and nothing saves OAK again until she asks
            # to go home.
            ("host", lambda line: line.startswith("[MP] ANNA is out in the town"), "guest", "seen",
             [("guest", os.path.join("save", "card_b_net", TOWN_CARD_NAME))]),
            ("host", lambda line: line.startswith("[MP] ANNA left"), "host", "guest_left"),
        ],
        "check": check_mp_trip,
        # The sound's frames go on while a program waits for the other, and
        # the guest's clock with them: her footsteps' sounds (the ground
        # under them as her neighbours stand in her way or not) vary too.
        "varies": MP_SHARED_TOWN_VARIES,
        "compare_logs": False,
    },
    # A shared town (mp_trip's way there), all in one run: each machine
    # makes a puppet of the other, and hers follows her walk on the host's
    # machine and shows in his picture; her hello shows as a bubble over her
    # puppet and in his chat box, and his answer reaches her; the host puts
    # an item down and the guest sees it; she picks it up and it is gone at
    # the host; both take one item, her news of it slowed (MPDELAY), and the
    # host refuses her: it ends in his pockets only; he shakes an apple tree
    # while her item news is slow again, and the fall plays on her side with
    # her item layer unchanged until the news comes; and her villager
    # follows the host's.
    "mp_town": {
        "instances": {
            "host": {
                "script": os.path.join(HERE, "mp_town_host.txt"),
                "disc": "trip",
                "card": ["trip_town_b"],
                "settings_lines": "mp_name = BERT\n",
                "order": [
                    exact("[PC] play_init: scene 7"),
                    exact("[MP] the town as saved before hosting is kept in save/before_hosting"),
                    ("[MP] hosting", lambda line: re.fullmatch(
                        r"\[MP\] hosting on port \d+, code [0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{5}\n?", line)),
                    exact("[MP] ANNA is here"),
                    exact("[MP] gave the town (466944 bytes)"),
                    exact("[MP] ANNA is out in the town"),
                    exact("[PC] puppet: slot 1 made"),
                    exact("[MP] chat ANNA: hello BERT"),
                    # The menu layer's lines keep the network's order.
                    ("[MP] order: [GUI] chat box opened", lambda line: line.rstrip("\n") == "[GUI] chat box opened"),
                    ending(": saved shots/chat.ppm"),
                    ("[MP] order: [GUI] chat box closed", lambda line: line.rstrip("\n") == "[GUI] chat box closed"),
                    exact("[INPUT] frame 1122: item 2203 at 2220,1220: 1"),
                    exact("[MP] slot 1 changed block 3,1 unit 7,14: 2203 -> 0000"),
                    exact("[INPUT] frame 1130: item 2204 at 2220,1220: 1"),
                    exact("[MP] refused kind 15 to slot 1: block 3,1 unit 7,14 2204 -> 0000, the unit holds 0000"),
                    exact("[INPUT] frame 1200: item 080C at 2140,1220: 1"),
                    exact("[MP] ANNA left"),
                ],
                # Her line in the chat box at the top of his window.
                "shots": {"chat": all_of(gui_text("ANNA: hello BERT", (40, 8, 600, 110)),
                                         gui_text("Send", (40, 8, 600, 130)))},
            },
            "guest": {
                "script": os.path.join(HERE, "mp_town_guest.txt"),
                "disc": "trip",
                "card": ["trip_town"],
                "settings_lines": "mp_name = ANNA\n",
                "order": [
                    exact("[PC] play_init: scene 7"),
                    exact("[MP] joined the room OAK as slot 1"),
                    ("[MP] the host's town", lambda line: line.startswith("[MP] the host's town is on slot B")),
                    exact("[PC] trip: save result 0"),
                    exact("[MP] in the host's town"),
                    exact("[PC] puppet: slot 0 made"),
                    exact("[MP] chat BERT: welcome to OAK"),
                    exact("[INPUT] frame 4303: MPDELAY 30000"),
                    exact("[MP] 2204 was taken by another player first: out of the pockets"),
                    exact("[INPUT] frame 4441: MPDELAY 30000"),
                    ("[MP] fx 6 from 0", lambda line: line.startswith("[MP] fx 6 from 0")),
                    ("MPLEAVE", lambda line: line.rstrip() == "[INPUT] frame 4601: MPLEAVE"),
                ],
                "shots": {},
            },
        },
        "signals": [
            ("host", lambda line: line.startswith("[MP] hosting on port "), "guest", "hosting"),
            ("host", lambda line: line.startswith("[MP] ANNA is here"), "host", "guest_in"),
            ("guest", lambda line: line.startswith("[MP] the host's town is on slot B"), "guest", "town"),
            # She is out in OAK and her puppet stands there before she walks.
            ("host", lambda line: line.startswith("[PC] puppet: slot 1 made"), "host", "puppet_made"),
            ("host", lambda line: line.startswith("[PC] puppet: slot 1 made"), "guest", "seen"),
            ("host", lambda line: line.startswith("[POS] frame %d " % PUPPET_HOST_FIRST), "guest", "watching"),
            ("guest", PuppetStandsWhereSheStands(), "host", "walked"),
            ("host", PuppetStandsWhereSheStands(), "host", "walked"),
            ("host", lambda line: line.startswith("[POS] frame %d puppet" % PUPPET_HOST_LAST), "guest", "followed"),
            ("host", lambda line: line.startswith("[MP] chat ANNA: hello BERT"), "host", "chat_in"),
            ("guest", lambda line: line.startswith("[MP] chat BERT: welcome to OAK"), "guest", "answered"),
            ("guest", lambda line: line.startswith("[POS] frame 4234 "), "host", "guest_ready"),
            ("host", lambda line: line.startswith("[INPUT] frame 1122: item 2203"), "guest", "host_dropped"),
            # Not a weed she treads on as she walks: the item she takes.
            ("host", lambda line: line.startswith("[MP] slot 1 changed block 3,1 unit 7,14: 2203 -> 0000"), "host",
             "guest_took"),
            ("host", lambda line: line.startswith("[INPUT] frame 1130: item 2204"), "guest", "host_dropped2"),
            ("guest", lambda line: line.startswith("[INPUT] frame 4303: MPDELAY"), "host", "guest_slow"),
            ("host", lambda line: line.startswith("[INPUT] frame 1132: MPDELAY"), "guest", "host_slow"),
            ("guest", lambda line: line.startswith("[POS] frame 4340 "), "host", "guest_took2"),
            ("host", lambda line: line.startswith("[MP] refused kind 15"), "guest", "refused"),
            ("guest", lambda line: line.startswith("[POS] frame 4420 "), "host", "guest_fixed"),
            ("host", lambda line: line.startswith("[INPUT] frame 1200: item 080C"), "guest", "tree_put"),
            ("guest", lambda line: line.startswith("[INPUT] frame 4441: MPDELAY"), "host", "tree_seen"),
            ("host", lambda line: line.startswith("[POS] frame 1371 "), "guest", "host_shaken"),
            ("guest", lambda line: line.startswith("[MP] fx 6 from 0"), "guest", "fruit_fell"),
            ("host", lambda line: line.startswith("[MP] ANNA left"), "host", "guest_left"),
        ],
        "check": check_mp_town,
        # As in mp_trip her town's clock runs on while she waits, and with
        # it her neighbours, the weeds they tread on and what the listings
        # show; when a puppet is made, where it is drawn and where it and
        # the people stand depend on when the other program's states came:
        # the check reads the pockets, the item layer, the listings and the
        # pictures instead.
        "varies": MP_SHARED_TOWN_VARIES,
        "compare_logs": False,
    },
    # Designs across a room: the host's and the guest's own designs reach
    # the other side as the guest comes in, each kept under its player's
    # slot.
    "mp_town_houses": {
        "instances": {
            "host": {
                "script": os.path.join(HERE, "mp_town_houses_host.txt"),
                "disc": "trip",
                "card": ["houses_town_b"],
                "settings_lines": "mp_name = BERT\n",
                "order": [
                    exact("[PC] play_init: scene 7"),
                    ("[MP] hosting", lambda line: re.fullmatch(
                        r"\[MP\] hosting on port \d+, code [0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{5}\n?", line)),
                    exact("[MP] ANNA is here"),
                    exact("[MP] gave the town (466944 bytes)"),
                    ("MPDESIGNS", lambda line: line.startswith("[INPUT] frame 1020: MPDESIGNS")),
                    ("[MP] design slot 1 #7", lambda line: line.startswith("[MP] design slot 1 #7: player 0")),
                    exact("[MP] ANNA left"),
                ],
                "shots": {},
            },
            "guest": {
                "script": os.path.join(HERE, "mp_town_houses_guest.txt"),
                "disc": "trip",
                "card": ["houses_town"],
                "settings_lines": "mp_name = ANNA\n",
                "order": [
                    exact("[PC] play_init: scene 7"),
                    ("[MP] join", lambda line: re.fullmatch(r"\[MP\] join 127\.0\.0\.1:\d+: 1\n?", line)),
                    exact("[MP] joined the room OAK as slot 1"),
                    exact("[MP] BERT is here"),
                    ("[MP] the host's town", lambda line: line.startswith("[MP] the host's town is on slot B")),
                    ("MPDESIGNS", lambda line: line.startswith("[INPUT] frame 1010: MPDESIGNS")),
                    ("[MP] design slot 0 #7", lambda line: line.startswith("[MP] design slot 0 #7: player 0")),
                    ("MPLEAVE", lambda line: line.startswith("[INPUT] frame 1012: MPLEAVE")),
                ],
                "shots": {},
            },
        },
        "signals": [
            ("host", lambda line: line.startswith("[MP] hosting on port "), "guest", "hosting"),
            ("host", lambda line: line.startswith("[MP] ANNA is here"), "host", "guest_in"),
            ("guest", lambda line: line.startswith("[MP] the host's town is on slot B"), "guest", "town"),
            ("guest", lambda line: line.startswith("[MP] the host's town is on slot B"), "host", "guest_town"),
            ("host", lambda line: line.startswith("[MP] design slot 1 #7"), "guest", "host_logged"),
            ("host", lambda line: line.startswith("[MP] ANNA left"), "host", "guest_left"),
        ],
        "check": check_mp_town_houses,
        "varies": MP_SHARED_TOWN_VARIES,
        "compare_logs": False,
    },
    # A room with a password and room for two: the wrong password is
    # refused, the right one let in, a third player finds the room full and
    # is refused.
    "mp_refuse": {
        "instances": {
            "host": {
                "script": os.path.join(HERE, "mp_refuse_host.txt"),
                "settings_lines": "mp_name = CARL\n",
                "order": [
                    exact("[PAUSE] opened"),
                    exact("[INPUT] frame 361: MPHOST max=2 password=pine"),
                    exact("[MP] DORA is here"),
                    # Over the title demo it has no saved town to give.
                    # (a notice: among the network's lines)
                    ("[MP] notice: Save once first", lambda line: line.rstrip("\n") == "[GUI] Save once first to share your town"),
                    exact("[MP] DORA left"),
                ],
                "shots": {},
            },
            "guest": {
                "script": os.path.join(HERE, "mp_refuse_guest.txt"),
                "settings_lines": "mp_name = DORA\n",
                "order": [
                    exact("[PAUSE] opened"),
                    exact("[MP] join refused: 2 Wrong password"),
                    ending(": saved shots/wrong_password.ppm"),
                    exact("[MP] joined the room CARL's room as slot 1"),
                    exact("[MP] CARL is here"),
                    ending(": saved shots/receiving.ppm"),
                    ("MPLEAVE", lambda line: line.rstrip() == "[INPUT] frame 397: MPLEAVE"),
                ],
                "shots": {"wrong_password": gui_text("Wrong password", (230, 0, 410, 30)),
                          "receiving": all_of(gui_text("Receiving the host's town...", (80, 104, 400, 128)),
                                              gui_text("Players (2/2)", (80, 168, 300, 192)))},
            },
            "third": {
                "script": os.path.join(HERE, "mp_refuse_third.txt"),
                "settings_lines": "mp_name = EMMA\n",
                "order": [
                    exact("[PAUSE] opened"),
                    exact("[MP] listed a room: 2/2 players"),
                    ending(": saved shots/full_room.ppm"),
                    exact("[MP] join refused: 1 The room is full"),
                    ending(": saved shots/refused.ppm"),
                ],
                "shots": {"full_room": all_of(gui_text("CARL's room (password)", (80, 160, 320, 180)),
                                              gui_text("2/2 players", (80, 177, 420, 197)),
                                              gui_text("full", (440, 177, 530, 197))),
                          "refused": gui_text("The room is full", (150, 0, 490, 60))},
            },
        },
        "signals": [
            ("host", lambda line: line.startswith("[MP] hosting on port "), "guest", "hosting"),
            ("guest", lambda line: line.startswith("[MP] join refused: 2"), "guest", "refused"),
            ("guest", lambda line: line.startswith("[MP] CARL is here"), "guest", "joined"),
            ("guest", lambda line: line.startswith("[MP] CARL is here"), "third", "full"),
            ("third", lambda line: line.startswith("[MP] listed a room"), "third", "listed"),
            ("third", lambda line: line.startswith("[MP] join refused: 1"), "third", "refused"),
            ("third", lambda line: line.endswith(": saved shots/refused.ppm\n"), "guest", "done"),
            ("host", lambda line: line.startswith("[GUI] Save once first"), "guest", "no_town"),
            ("host", lambda line: line.startswith("[MP] DORA left"), "host", "guest_left"),
        ],
        "varies": ["[VESMO_OUT] frame="],
    },
}
