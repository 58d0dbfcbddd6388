"""The game's eased step of a 16-bit angle toward a target, shared by the
oracles that model it (the aquarium's fish, the player's walk).

Not a tool of its own; the oracles import it. Each oracle gives the raw
step in its own arithmetic (binary32 through struct or through numpy), so
the rounding stays the one it models.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)


def _s16(v):
    return ((int(v) + 0x8000) & 0xFFFF) - 0x8000


def ease_angle(angle, target, raw_step, max_step, min_step):
    """The angle after one step toward target. raw_step(diff) is the step
    for the shortest difference diff before clamping (diff x the fraction,
    truncated); a step larger than min_step is clamped to max_step and never
    overshoots, a smaller one moves by min_step and stops at the target."""
    if angle == target:
        return angle
    diff = _s16(target - angle)
    step = _s16(raw_step(diff))
    if step > min_step or step < -min_step:
        step = max(-max_step, min(max_step, step))
        angle = _s16(angle + step)
        left = _s16(target - angle)
        if (step > 0 and left < 0) or (step <= 0 and left > 0):
            angle = target
    elif diff >= 0:
        angle = _s16(angle + min_step)
        if _s16(target - angle) < 0:
            angle = target
    else:
        angle = _s16(angle - min_step)
        if _s16(target - angle) > 0:
            angle = target
    return angle
