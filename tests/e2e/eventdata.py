"""Writes Zelvaret event data files for the end-to-end tests and the idle benchmark.

A record is 30 text fields; the file holds 30 lines per record, CR LF line ends,
UTF-8. Field numbers are those of the record table (0 description, 5 day code,
6/7/22 hour/minute/second, 9 "On"/"Off", 15 type, 24 schedule mode ...).
"""


def record(description, kind, hour=0, minute=0, second=0, enabled=True, day_code="7", **fields):
    """A record scheduled by day (day_code "7" is every day) at hh:mm:ss."""
    values = [""] * 30
    values[0] = description
    values[5] = day_code + "*-00000"
    values[6] = "%02d" % hour
    values[7] = "%02d" % minute
    values[22] = "%02d" % second
    values[9] = "On" if enabled else "Off"
    values[15] = kind
    values[24] = "By Day"
    for number, value in fields.items():
        values[int(number.lstrip("f"))] = value
    return values


def write(path, records):
    with open(path, "w", encoding="utf-8", newline="") as out:
        for values in records:
            for value in values:
                out.write(value + "\r\n")
