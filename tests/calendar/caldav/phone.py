#!/usr/bin/python3
"""A phone's calendar account on a CalDAV server, as a sync adapter on the phone talks to it: it reads events with
their ETags, writes back a whole event it edited with If-Match, adds events with If-None-Match and deletes with
If-Match. The events are read and written by Python's icalendar, as a phone's own library would (its own property
order, its own folding, a SEQUENCE and LAST-MODIFIED of its own).

phone.py mkcalendar URL [URL...]             make calendar collections
phone.py list URL                            members and ETags as JSON
phone.py get URL                             the event (JSON: etag, summary, description, uid)
phone.py edit URL OLD NEW [--title T]        replace OLD by NEW in the description (and set the title)
phone.py add URL UID START SUMMARY           START: 20261205 (all day) or 20261205T013000Z
phone.py delete URL
The user and password come from PHONE_USER and PHONE_PASSWORD. Exit 3 when the server refused a condition (412).
"""
import base64
import datetime
import json
import os
import sys
import urllib.error
import urllib.request
import xml.etree.ElementTree as ET

import icalendar


def request(method, url, body=None, headers=None):
    headers = dict(headers or {})
    token = base64.b64encode(f"{os.environ['PHONE_USER']}:{os.environ['PHONE_PASSWORD']}".encode()).decode()
    headers["Authorization"] = "Basic " + token
    req = urllib.request.Request(url, data=body, method=method, headers=headers)
    try:
        with urllib.request.urlopen(req, timeout=20) as answer:
            return answer.status, answer.headers, answer.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, error.read()


def check(status, url, method):
    if status == 412:
        sys.exit(3)
    if status >= 300:
        sys.exit(f"{method} {url}: {status}")


def get(url):
    status, headers, body = request("GET", url)
    check(status, url, "GET")
    return headers.get("ETag"), icalendar.Calendar.from_ical(body)


def event_of(calendar):
    return next(c for c in calendar.walk("VEVENT"))


def now():
    return datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)


def main():
    command, url = sys.argv[1], sys.argv[2]
    if command == "mkcalendar":
        body = (b'<?xml version="1.0" encoding="utf-8"?><C:mkcalendar xmlns:D="DAV:" '
                b'xmlns:C="urn:ietf:params:xml:ns:caldav"><D:set><D:prop><D:displayname>phone</D:displayname>'
                b'</D:prop></D:set></C:mkcalendar>')
        for each in sys.argv[2:]:
            status, _, _ = request("MKCALENDAR", each, body, {"Content-Type": "application/xml"})
            check(status, each, "MKCALENDAR")
    elif command == "list":
        body = b'<?xml version="1.0"?><d:propfind xmlns:d="DAV:"><d:prop><d:getetag/></d:prop></d:propfind>'
        status, _, answer = request("PROPFIND", url, body, {"Depth": "1", "Content-Type": "application/xml"})
        check(status, url, "PROPFIND")
        members = {}
        for response in ET.fromstring(answer).iter("{DAV:}response"):
            href = response.find("{DAV:}href").text
            etag = response.find(".//{DAV:}getetag")
            if not href.endswith("/"):
                members[urllib.parse.unquote(href)] = etag.text if etag is not None else None
        print(json.dumps(members))
    elif command == "get":
        etag, calendar = get(url)
        event = event_of(calendar)
        print(json.dumps({"etag": etag, "uid": str(event.get("UID")), "summary": str(event.get("SUMMARY", "")),
                          "description": str(event.get("DESCRIPTION", "")),
                          "categories": [str(c) for c in event.get("CATEGORIES").cats] if event.get("CATEGORIES")
                          else []}, ensure_ascii=False))
    elif command == "edit":
        old, new = sys.argv[3], sys.argv[4]
        etag, calendar = get(url)
        event = event_of(calendar)
        description = str(event.get("DESCRIPTION", ""))
        if old not in description:
            sys.exit(f"{old!r} is not in {description!r}")
        event["DESCRIPTION"] = icalendar.vText(description.replace(old, new, 1))
        if "--title" in sys.argv:
            event["SUMMARY"] = icalendar.vText(sys.argv[sys.argv.index("--title") + 1])
        event["SEQUENCE"] = int(event.get("SEQUENCE", 0)) + 1
        event["LAST-MODIFIED"] = icalendar.vDatetime(now())
        calendar["PRODID"] = "-//phone//sync adapter//EN"
        status, _, _ = request("PUT", url, calendar.to_ical(),
                               {"If-Match": etag, "Content-Type": "text/calendar; charset=utf-8"})
        check(status, url, "PUT")
    elif command == "add":
        uid, start, summary = sys.argv[3], sys.argv[4], sys.argv[5]
        calendar = icalendar.Calendar()
        calendar.add("PRODID", "-//phone//sync adapter//EN")
        calendar.add("VERSION", "2.0")
        event = icalendar.Event()
        event.add("UID", uid)
        event.add("DTSTAMP", now())
        event.add("SUMMARY", summary)
        if "T" in start:
            begin = datetime.datetime.strptime(start, "%Y%m%dT%H%M%SZ").replace(tzinfo=datetime.timezone.utc)
            event.add("DTSTART", begin)
            event.add("DTEND", begin + datetime.timedelta(hours=1))
        else:
            day = datetime.datetime.strptime(start, "%Y%m%d").date()
            event.add("DTSTART", day)
            event.add("DTEND", day + datetime.timedelta(days=1))
        calendar.add_component(event)
        status, _, _ = request("PUT", url, calendar.to_ical(),
                               {"If-None-Match": "*", "Content-Type": "text/calendar; charset=utf-8"})
        check(status, url, "PUT")
    elif command == "delete":
        etag, _ = get(url)
        status, _, _ = request("DELETE", url, None, {"If-Match": etag})
        check(status, url, "DELETE")
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    import urllib.parse
    main()
