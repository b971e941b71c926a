#!/usr/bin/python3
"""The same message as the benchmark's, sent with Python's smtplib and email package.

    smtplib_send.py PORT [FILE]

Without a file the message is the empty one: the header lines and no body.
"""
import os
import smtplib
import sys
from email.mime.application import MIMEApplication
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText

port = int(sys.argv[1])
path = sys.argv[2] if len(sys.argv) > 2 else None
if path is None:
    message = MIMEText("", "plain", "iso-8859-1")
else:
    message = MIMEMultipart()
    message.attach(MIMEText("Inzending via Pellora versie 1.0\n\n", "plain", "iso-8859-1"))
    with open(path, "rb") as f:
        part = MIMEApplication(f.read(), Name=os.path.basename(path))
    part["Content-Disposition"] = f'attachment; filename="{os.path.basename(path)}"'
    message.attach(part)
message["From"] = "Club <club@example.com>"
message["To"] = "first@centre.test"
message["Subject"] = "Inzending auto-uitslag Welmor"
with smtplib.SMTP("127.0.0.1", port) as smtp:
    smtp.helo("pigeon-club")
    smtp.send_message(message, "club@example.com", ["first@centre.test", "second@centre.test"])
