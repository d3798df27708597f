#!/usr/bin/env python3
"""Writes an alert data file of N alerts for the benchmarks, in the en_GB regional format
(dd/MM/yyyy HH:mm:ss), CR LF: times a few minutes apart from the given start, subjects of 24 to
70 characters (one in seven long enough to wrap), and the first DUE alerts in the past.

    make_alerts.py <count> <file> [due]
"""
import sys
from datetime import datetime, timedelta

WORDS = ("call", "the", "dentist", "about", "parcel", "meeting", "room", "pick", "up", "bank",
         "transfer", "renew", "passport", "town", "hall", "photos", "form", "ticket", "train")


def subject(i):
    length = 24 + (i * 37) % 47
    if i % 7 == 0:
        length = 160
    words, n = [], i
    while len(" ".join(words)) < length:
        words.append(WORDS[n % len(WORDS)])
        n = n * 31 + 7
    return " ".join(words)[:length].strip()


def main():
    count, path = int(sys.argv[1]), sys.argv[2]
    due = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    now = datetime.now().replace(microsecond=0)
    future = now + timedelta(days=2)
    past = now - timedelta(hours=1)
    with open(path, "wb") as out:
        for i in range(count):
            when = past + timedelta(seconds=i) if i < due else future + timedelta(minutes=3 * i)
            line = f"{i};{when:%d/%m/%Y %H:%M:%S};{subject(i)}\r\n"
            out.write(line.encode("utf-8"))


main()
