#!/usr/bin/python3
"""A mail sink that reads as fast as loopback allows: 256 KB a read, every command answered at
once, every message thrown away. The yardstick server of bench/smtp, beside aiosmtpd (which reads
in small pieces and caps a client near 40 MB/s).

    fast_sink.py

Prints "PORT <n>" once it listens on 127.0.0.1 (a free port) and runs until its standard input
closes. Each connection is served by a thread of its own.
"""
import socket
import sys
import threading

READ_SIZE = 256 * 1024
END_OF_DATA = b"\r\n.\r\n"


def serve(connection):
    connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    connection.sendall(b"220 sink ESMTP\r\n")
    pending = b""
    in_data = False
    while True:
        chunk = connection.recv(READ_SIZE)
        if not chunk:
            break
        pending += chunk
        while True:
            if in_data:
                end = pending.find(END_OF_DATA)
                if end < 0:
                    # Only the tail that may begin the end mark is kept.
                    pending = pending[-(len(END_OF_DATA) - 1):]
                    break
                pending = pending[end + len(END_OF_DATA):]
                in_data = False
                connection.sendall(b"250 accepted\r\n")
                continue
            end = pending.find(b"\r\n")
            if end < 0:
                break
            verb = pending[:min(end, 4)].upper()
            pending = pending[end + 2:]
            if verb == b"DATA":
                connection.sendall(b"354 go ahead\r\n")
                # The CR LF before the data belongs to the end mark of an empty message.
                pending = b"\r\n" + pending
                in_data = True
            elif verb == b"QUIT":
                connection.sendall(b"221 bye\r\n")
                connection.close()
                return
            elif verb == b"EHLO":
                connection.sendall(b"250-sink\r\n250 8BITMIME\r\n")
            else:
                connection.sendall(b"250 ok\r\n")
    connection.close()


def main():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)

    def accept():
        while True:
            connection, _ = listener.accept()
            threading.Thread(target=serve, args=(connection,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    print(f"PORT {listener.getsockname()[1]}", flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
