#!/usr/bin/python3
"""Reads feed files with Python's icalendar, a reader independent of libical, and prints what a calendar program
would take from them as JSON: one object per component, strictly parsed."""
import json
import sys

import icalendar


def text(value):
    return None if value is None else str(value)


out = []
for path in sys.argv[1:]:
    with open(path, "rb") as f:
        data = f.read()
    # Every line must end in CR LF and be at most 75 octets (RFC 5545 3.1), folded without splitting a character.
    for line in data.split(b"\r\n")[:-1]:
        if len(line) > 75:
            sys.exit(f"{path}: line longer than 75 octets: {line[:40]!r}")
        line.decode("utf-8")
    if not data.endswith(b"\r\n") or b"\n" in data.replace(b"\r\n", b""):
        sys.exit(f"{path}: a line does not end in CR LF")
    calendar = icalendar.Calendar.from_ical(data)
    if calendar.name != "VCALENDAR" or str(calendar.get("VERSION")) != "2.0" or not calendar.get("PRODID"):
        sys.exit(f"{path}: no VCALENDAR 2.0 with its PRODID")
    for component in calendar.subcomponents:
        start = component.decoded("DTSTART")
        end = component.decoded("DTEND") if "DTEND" in component else None
        categories = component.get("CATEGORIES")
        cats = [] if categories is None else [str(c) for c in categories.cats]
        out.append({
            "file": path.rsplit("/", 1)[-1],
            "kind": component.name,
            "uid": text(component.get("UID")),
            "stamp": "DTSTAMP" in component,
            "start": start.isoformat(),
            "allDay": "VALUE" in component["DTSTART"].params and component["DTSTART"].params["VALUE"] == "DATE",
            "end": None if end is None else end.isoformat(),
            "summary": text(component.get("SUMMARY")),
            "description": text(component.get("DESCRIPTION")),
            "categories": cats,
        })
print(json.dumps(out, ensure_ascii=False))
