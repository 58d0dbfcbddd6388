"""The table of stages (harness.base.STAGES), by subject. An entry names the
stage's script, disc variant and card files, the lines its log must show
in order, the checks of its pictures and the further options of its runs;
a stage that needs a check of its own names it from harness.checks."""
from ..base import STAGES
from . import buildings, creatures, menus, multiplayer, start, town

for _part in (start, town, creatures, menus, buildings, multiplayer):
    STAGES.update(_part.STAGES)
