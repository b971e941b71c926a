#!/usr/bin/python3
"""Parses a stored message with Python's email package, for the tests to check.

    parse_message.py MESSAGE.eml OUTDIR

Prints JSON: {"headers": [[name, value], ...], "multipart": bool, "boundary": text or null,
"preamble": text or null, "defects": [...], "parts": [{"headers": [[name, value], ...],
"content_type": ..., "filename": ..., "name": ..., "payload": path}]}. Each part's payload,
decoded by its transfer encoding, is written to OUTDIR/part<i>; a message that is not multipart
counts as one part.
"""
import email
import email.policy
import json
import os
import sys


def describe(part, index, outdir):
    payload = part.get_payload(decode=True)
    path = os.path.join(outdir, f"part{index}")
    with open(path, "wb") as out:
        out.write(payload if payload is not None else b"")
    return {
        "headers": [[k, v] for k, v in part.items()],
        "content_type": part.get_content_type(),
        "filename": part.get_filename(),
        "name": part.get_param("name"),
        "payload": path,
        "defects": [type(d).__name__ for d in part.defects],
    }


def main():
    with open(sys.argv[1], "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.compat32)
    outdir = sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    parts = message.get_payload() if message.is_multipart() else [message]
    result = {
        "headers": [[k, v] for k, v in message.items()],
        "multipart": message.is_multipart(),
        "boundary": message.get_boundary(),
        "preamble": message.preamble,
        "defects": [type(d).__name__ for d in message.defects],
        "parts": [describe(part, i, outdir) for i, part in enumerate(parts)],
    }
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
