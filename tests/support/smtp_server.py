#!/usr/bin/env python3
"""A throwaway SMTP server for the mail tests.

aiosmtpd on 127.0.0.1 and a free port. Prints the port it listens on as the
first line of its output, then one JSON line for each mail it accepts: the
greeting name, the envelope, the headers as received and decoded, and each
part's content type, character set, file name and decoded content. A
recipient whose address begins with "refused" is refused with 550. With
--tls-cert and --tls-key it offers STARTTLS and prints {"event": "starttls"}
when a client asks for it. With --slow-data it waits that many seconds
before answering a mail. Ends when its parent process goes away or the time
limit passes.
"""
import argparse
import asyncio
import base64
import email
import email.header
import email.policy
import email.utils
import json
import os
import ssl
import sys
import time

from aiosmtpd.smtp import SMTP


def say(record):
    sys.stdout.write(json.dumps(record) + "\n")
    sys.stdout.flush()


def display_name(raw):
    """The From header's display name as RFC 2047 reads it: the blanks
    between encoded words go, which Python's newer parser keeps."""
    value = email.message_from_bytes(raw).get("From", "")
    name, _ = email.utils.parseaddr(value.replace("\r", "").replace("\n", ""))
    return str(email.header.make_header(email.header.decode_header(name)))


class Handler:
    def __init__(self, slow_data):
        self.slow_data = slow_data

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refused"):
            return "550 5.1.1 <%s>: Recipient address rejected: no such mailbox" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.slow_data:
            await asyncio.sleep(self.slow_data)
        raw = envelope.original_content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        parts = []
        for part in message.walk():
            if part.is_multipart():
                continue
            content = part.get_payload(decode=True) or b""
            charset = part.get_content_charset()
            parts.append({
                "type": part.get_content_type(),
                "charset": charset,
                "transfer_encoding": part.get("Content-Transfer-Encoding"),
                "filename": part.get_filename(),
                "text": content.decode(charset) if charset else None,
                "data": base64.b64encode(content).decode("ascii"),
            })
        sender = message["From"].addresses[0] if message["From"] else None
        say({
            "helo": session.host_name,
            "from_name": display_name(raw) if sender else None,
            "from_address": sender.addr_spec if sender else None,
            "tls": session.ssl is not None,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "headers": [[name, str(value)] for name, value in message.items()],
            "raw_headers": raw.split(b"\r\n\r\n", 1)[0].decode("latin-1"),
            "content_type": message.get_content_type(),
            "parts": parts,
        })
        return "250 Message accepted for delivery"


class Server(SMTP):
    async def smtp_STARTTLS(self, arg):
        say({"event": "starttls"})
        return await super().smtp_STARTTLS(arg)


async def watch(parent, deadline):
    while os.getppid() == parent and time.monotonic() < deadline:
        await asyncio.sleep(0.5)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--max-seconds", type=float, default=300)
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--slow-data", type=float, default=0)
    args = parser.parse_args()

    context = None
    if args.tls_cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.tls_cert, args.tls_key)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    handler = Handler(args.slow_data)
    server = loop.run_until_complete(loop.create_server(
        lambda: Server(handler, hostname="mail.test", tls_context=context, loop=loop),
        host="127.0.0.1", port=0))
    print(server.sockets[0].getsockname()[1], flush=True)
    loop.run_until_complete(watch(os.getppid(), time.monotonic() + args.max_seconds))


if __name__ == "__main__":
    main()
