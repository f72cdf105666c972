"""Reads the case files the C++ tests write for the Python checkers.

A file is a run of blocks: "case WORD ..." opens one, "end" closes it, and every other
line "KEY v1 v2 ..." adds its values to the block under KEY. read_blocks answers a list
of dicts: "head" holds the words after "case", each KEY a list of its lines' values,
numbers as floats.
"""


def _value(word):
    try:
        return float(word)
    except ValueError:
        return word


def read_blocks(path):
    blocks, current = [], None
    with open(path) as f:
        for raw in f:
            words = raw.split()
            if not words:
                continue
            key = words[0]
            if key == "case":
                current = {"head": words[1:]}
            elif key == "end":
                if current is not None:
                    blocks.append(current)
                current = None
            elif current is not None:
                current.setdefault(key, []).append([_value(w) for w in words[1:]])
    return blocks


def pairs(values):
    """[x0, y0, x1, y1, ...] as [(x0, y0), (x1, y1), ...]."""
    return list(zip(values[0::2], values[1::2]))


def run_cases(blocks, check):
    """Runs check on every block; prints the tally; the exit status of the checker."""
    results = [check(b) for b in blocks]
    print(f"{sum(results)} of {len(results)} cases agree with Shapely")
    return 0 if results and all(results) else 1
