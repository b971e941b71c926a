#!/usr/bin/python3
"""A real SMTP server for the tests and benchmarks: Debian's aiosmtpd on a loopback port, with
AUTH LOGIN, PLAIN and CRAM-MD5 for one configured user, storing every message it accepts.

Run it with /usr/bin/python3 (the system's Python, where python3-aiosmtpd is installed):

    aiosmtpd_server.py --dir DIR [--user NAME --password SECRET] [--host ADDRESS] [--port N]
                       [--auth-required] [--sink]

It prints "PORT <n>" as its first line once it listens (port 0, the default, picks a free one;
the address is 127.0.0.1 unless --host names another), or "ERROR <reason>" when it cannot listen,
and runs until its standard input closes or it gets SIGTERM. Each accepted message is stored as
DIR/<nnnn>.eml (the bytes of the message as received, dots unstuffed) and DIR/<nnnn>.json (the
envelope: mail_from, rcpt_tos, login, helo); the .json is written last, whole, so a reader that
sees it sees both. With --sink nothing is stored (for timing).
"""
import argparse
import asyncio
import hashlib
import hmac
import json
import os
import secrets
import signal
import sys
import time

from aiosmtpd.smtp import MISSING, SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, directory, user, password, sink):
        self.directory = directory
        self.user = user
        self.password = password
        self.sink = sink
        self.count = 0

    def accepts(self, login, password):
        return self.user is not None and login == self.user and password == self.password

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and self.accepts(auth_data.login, auth_data.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    async def auth_CRAM__MD5(self, server, args):
        challenge = f"<{secrets.randbelow(10**9)}.{int(time.time())}@welmor.test>".encode()
        response = await server.challenge_auth(challenge)
        if response is MISSING:
            return AuthResult(success=False, handled=True)
        login, _, digest = response.partition(b" ")
        ok = False
        if self.user is not None and login == self.user:
            expected = hmac.new(self.password, challenge, hashlib.md5).hexdigest().encode()
            ok = hmac.compare_digest(digest, expected)
        return AuthResult(success=ok, handled=False, auth_data=LoginPassword(login, b"") if ok else None)

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        if not self.sink:
            base = os.path.join(self.directory, f"{self.count:04d}")
            with open(base + ".eml", "wb") as message:
                message.write(envelope.original_content)
            login = getattr(session.auth_data, "login", None)
            envelope_data = {
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "login": login.decode("latin-1") if isinstance(login, bytes) else login,
                "helo": session.host_name,
            }
            with open(base + ".json.part", "w") as meta:
                json.dump(envelope_data, meta)
            os.replace(base + ".json.part", base + ".json")
        return "250 Message accepted for delivery"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--auth-required", action="store_true", help="refuse MAIL before a login")
    parser.add_argument("--sink", action="store_true")
    parser.add_argument("--max-size", type=int, default=512 * 1024 * 1024)
    args = parser.parse_args()

    user = args.user.encode("latin-1") if args.user is not None else None
    handler = Handler(args.dir, user, args.password.encode("latin-1"), args.sink)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def session():
        return SMTP(handler, hostname="welmor.test", decode_data=False, data_size_limit=args.max_size,
                    auth_required=args.auth_required, auth_require_tls=False, authenticator=handler.authenticate, loop=loop)

    try:
        server = loop.run_until_complete(loop.create_server(session, host=args.host, port=args.port))
    except OSError as error:
        print(f"ERROR {error.strerror or error}", flush=True)
        sys.exit(1)
    print(f"PORT {server.sockets[0].getsockname()[1]}", flush=True)

    def stdin_readable():
        if not os.read(sys.stdin.fileno(), 4096):
            loop.stop()

    loop.add_reader(sys.stdin.fileno(), stdin_readable)
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    main()
