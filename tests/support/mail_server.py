"""A real SMTP server on loopback, for the fixtures in test_mail_server.h and mail.mjs.

In FOLDER it writes `port` once it listens, its self-signed `certificate.pem`, and each mail as `inbox/NUMBER.json`,
read by Python's own mail parser. It refuses mail to refused@ANY-DOMAIN, and never answers for one to stuck@ANY-DOMAIN.
"""

import argparse
import asyncio
import email
import email.header
import email.policy
import email.utils
import json
import os
import ssl
import subprocess
from pathlib import Path

from aiosmtpd.smtp import SMTP, AuthResult


def publish(path, text):
    draft = path.with_suffix(".draft")
    draft.write_text(text)
    draft.rename(path)


def tls_context(folder):
    certificate, key = folder / "certificate.pem", folder / "key.pem"
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "1"]
        + ["-subj", "/CN=mail", "-addext", "subjectAltName=IP:127.0.0.1", "-out", certificate, "-keyout", key],
        check=True,
        capture_output=True,
    )
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    return context


def parse(content):
    message = email.message_from_bytes(content, policy=email.policy.default)
    # The parser above puts a space between the encoded words of a display name; the older one doesn't.
    name, address = email.utils.parseaddr(email.message_from_bytes(content)["From"].replace("\r\n", ""))
    defects = message.defects + [defect for value in message.values() for defect in value.defects]
    return {
        "from": address,
        "from_name": str(email.header.make_header(email.header.decode_header(name))),
        "to": str(message["To"]),
        "reply_to": str(message.get("Reply-To", "")),
        "subject": str(message["Subject"]),
        "body": message.get_content().replace("\r\n", "\n"),
        "header_names": message.keys(),
        "defects": [repr(defect) for defect in defects],
    }


class Inbox:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0
        folder.mkdir()

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.startswith("refused@"):
            return "550 No such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        mail = parse(envelope.content) | {
            "recipients": envelope.rcpt_tos,
            "greeting_name": session.host_name,
            "login": session.auth_data or "",
            "encrypted": server.transport.get_extra_info("ssl_object") is not None,
        }
        publish(self.folder / f"{self.count}.json", json.dumps(mail))
        self.count += 1
        if envelope.rcpt_tos[0].startswith("stuck@"):
            await asyncio.Future()
        return "250 OK"


def accept_any_login(server, session, envelope, mechanism, given):
    return AuthResult(success=True, auth_data=f"{given.login.decode()}:{given.password.decode()}")


async def serve(folder, tls):
    parent = os.getppid()
    context = None if tls == "none" else tls_context(folder)
    inbox = Inbox(folder / "inbox")

    def converse():
        return SMTP(
            inbox,
            hostname="mail",
            tls_context=context if tls == "starttls" else None,
            authenticator=accept_any_login,
            auth_require_tls=False,
        )

    loop = asyncio.get_running_loop()
    listener = await loop.create_server(converse, "127.0.0.1", 0, ssl=context if tls == "implicit" else None)
    publish(folder / "port", str(listener.sockets[0].getsockname()[1]))

    # A test that crashes must leave nothing running.
    while os.getppid() == parent:
        await asyncio.sleep(0.5)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=Path)
    parser.add_argument("tls", choices=["none", "starttls", "implicit"])
    arguments = parser.parse_args()
    asyncio.run(serve(arguments.folder, arguments.tls))
