"""The table of stages (harness.base.STAGES), by subject. An entry names the
stage's script, disc variant and card files, the lines its log must show
in order, the checks of its pictures and the further options of its runs;
a stage that needs a check of its own names it from harness.checks."""
import os

from ..base import HERE, STAGES
from . import buildings, creatures, menus, multiplayer, start, town

for _part in (start, town, creatures, menus, buildings, multiplayer):
    STAGES.update(_part.STAGES)

# What an entry of a single program leaves out: the script named after the
# stage, no further options, no pictures and no files compared between
# the runs.
for _name, _stage in STAGES.items():
    if "runner" not in _stage and "instances" not in _stage:
        _stage.setdefault("script", os.path.join(HERE, _name + ".txt"))
        _stage.setdefault("args", [])
        _stage.setdefault("shots", {})
        _stage.setdefault("compare", [])
