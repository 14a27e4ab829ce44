#!/usr/bin/env python3
"""Kills the data file writer with SIGKILL at random moments, again and again.

After every kill the data file must be one whole generation of 10,000
records (the old or the new one, never a mixture or a part); the next start
of the writer removes the temporary files that killed writes left, and at the
end no leftover remains.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--writer", required=True)
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1967)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    with tempfile.TemporaryDirectory(prefix="zelvaret-soak-") as directory:
        generations = set()
        most_leftovers = 0
        for kill in range(args.kills):
            writer = subprocess.Popen([args.writer, "write", directory])
            # Past the first write now and then, mostly inside one.
            time.sleep(rng.uniform(0.0, 0.25))
            writer.send_signal(signal.SIGKILL)
            writer.wait()
            if not os.path.exists(os.path.join(directory, "Event.dat")):
                continue  # killed before its first rename: nothing to check
            checked = subprocess.run([args.writer, "check", directory],
                                     capture_output=True, text=True)
            if checked.returncode != 0:
                print(f"kill {kill + 1}: the data file is broken: {checked.stderr.strip()}")
                return 1
            generations.add(int(checked.stdout))
            leftovers = [n for n in os.listdir(directory) if ".tmp-" in n]
            most_leftovers = max(most_leftovers, len(leftovers))
        subprocess.run([args.writer, "clean", directory], check=True)
        leftovers = [n for n in os.listdir(directory) if n != "Event.dat"]
        if leftovers:
            print(f"left behind after the next start: {leftovers}")
            return 1
        print(f"{args.kills} kills: the data file was always whole "
              f"({len(generations)} different generations seen), at most "
              f"{most_leftovers} leftover(s) between starts, none after the last start")
        return 0


if __name__ == "__main__":
    sys.exit(main())
