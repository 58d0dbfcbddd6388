"""The aquarium oracle's model of the fish, by what it holds
(aquarium_oracle.py is its command line and the one name its callers
import).

    binary32   rounding to binary32, C's conversions, the generator, the
               sine and arc-tangent tables, the easing steps, the constants
    tank       the tanks, their walls, rocks and current; the wall steering
               and the forward move (Swimmer)
    base       the fish table; the plain family's fish, whose set-up,
               processes and frame the other families build on (Fish)
    crucian    the crucian carp (fish 0, 1, 14)
    carp       the carp (2, 3, 11)
    arowana    the arowana (25)
    bass       the basses (5 to 8)
    fossil     the fossil fish (31)
    sea        the sea fish (22, 36, 43, 47) and the sea bream (37, 38)
    eel        the eel on its rails (26)
    catfish    the catfish (4, 9)
    traces     each fish's family; one fish alone (trace), several of one
               tank together with the weed and fish-to-fish passes
               (room_trace)
"""
