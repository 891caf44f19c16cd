# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The version check against a local web server, with honest and hostile replies, and the link labels.

The server listens on a free port of 127.0.0.1 only, answers each connection from its own thread
with bounded reads, writes and time, and is stopped at the end of the test. The program is pointed
at it through VEILOMETER_WEB_BASE; a stand-in for the desktop's URL opener records what the
dialogs' buttons and the labels open.
"""

import contextlib
import os
import socket
import struct
import sys
import threading
import time
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

VERSION_PATH = "/site/programmes/quillware/Veilometer_V.txt"
FAQ_PATH = "/site/programmes/quillware/Veilometer_FAQ.html"
OWN_VERSION = "v.1.0.7"

CANNOT_CHECK = ("Impossible de vérifier les mises à jour pour le moment, veuillez vérifier votre connexion "
                "internet ou réessayer plus tard.")
UP_TO_DATE = "Cette version est à jour."
NEW_VERSION = "Une nouvelle mise à jour est disponible."

# The time-out of a transfer, and how long a dialog may take beyond it.
TRANSFER_TIMEOUT = 15.0
DIALOG_WAIT = TRANSFER_TIMEOUT + 10.0 * H.SLOW
MB = 1024 * 1024

FAKE_OPENER = """#!/usr/bin/env python3
import sys
with open({log!r}, "a") as f:
    f.write(" ".join(sys.argv[1:]) + "\\n")
"""


def version_file(version, notes="", download="http://downloads.example.org/veilometer.html"):
    return ("Release Notes for Veilometer\r\n" + download + "\r\n" + version + "\r\n" + notes
            + "Older versions\r\nv.1.0.6\r\n- older\r\n").encode("utf-8")


def http_reply(status, body, headers=()):
    head = [f"HTTP/1.1 {status}", f"Content-Length: {len(body)}", "Content-Type: text/plain; charset=utf-8",
            "Connection: close", *headers]
    return ("\r\n".join(head) + "\r\n\r\n").encode("ascii") + body


class Server:
    """A one-file web server whose behaviour the test switches between clicks."""

    READ_LIMIT = 64 * 1024
    IO_TIMEOUT = 30.0

    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.listener.settimeout(0.2)
        self.port = self.listener.getsockname()[1]
        self.base = f"http://127.0.0.1:{self.port}"
        self.mode = None
        self.requests = []  # (request line, {header: value}) of every request, in order
        self.sent = 0  # body bytes the last streaming reply managed to send
        self._stop = threading.Event()
        self._threads = []
        self._lock = threading.Lock()
        self._accepter = threading.Thread(target=self._accept, daemon=True)
        self._accepter.start()

    def close_listener(self):
        """From now on nothing listens on the port."""
        self._stop.set()
        self._accepter.join(timeout=5)
        self.listener.close()

    def stop(self):
        if not self._stop.is_set():
            self.close_listener()
        for t in self._threads:
            t.join(timeout=self.IO_TIMEOUT + 5)

    def _accept(self):
        while not self._stop.is_set():
            try:
                conn, _ = self.listener.accept()
            except OSError:
                continue
            t = threading.Thread(target=self._serve, args=(conn,), daemon=True)
            self._threads.append(t)
            t.start()

    def _read_request(self, conn):
        data = b""
        while b"\r\n\r\n" not in data and len(data) < self.READ_LIMIT:
            piece = conn.recv(4096)
            if not piece:
                break
            data += piece
        head = data.split(b"\r\n\r\n", 1)[0].decode("latin-1").split("\r\n")
        headers = {}
        for line in head[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        with self._lock:
            self.requests.append((head[0], headers))
        return head[0]

    def _serve(self, conn):
        deadline = time.monotonic() + self.IO_TIMEOUT
        conn.settimeout(self.IO_TIMEOUT)
        try:
            self._read_request(conn)
            # The behaviour of when the request came, not of when its connection did: a connection
            # opened during the previous case and used for this one must get this case's reply.
            self.mode(self, conn, deadline)
        except OSError:
            pass  # the program hung up: what many of these replies are for
        finally:
            with contextlib.suppress(OSError):
                conn.close()

    # -- behaviours: each writes a reply to conn
    @staticmethod
    def reply(data):
        def send(server, conn, deadline):
            conn.sendall(data)
        return send

    @staticmethod
    def stream(head, total, chunk=64 * 1024):
        """head, then total body bytes of a plain-text line, as fast as the program reads."""
        def send(server, conn, deadline):
            conn.sendall(head)
            block = (b"x" * 63 + b"\n") * (chunk // 64)
            server.sent = 0
            while server.sent < total and time.monotonic() < deadline:
                conn.sendall(block)
                server.sent += len(block)
        return send

    @staticmethod
    def drip(head):
        """head, then one byte a second until the program gives up."""
        def send(server, conn, deadline):
            conn.sendall(head)
            while time.monotonic() < deadline:
                conn.sendall(b"R")
                time.sleep(1.0)
        return send

    @staticmethod
    def reset_after(data):
        """data, then a TCP reset instead of the rest of the body."""
        def send(server, conn, deadline):
            conn.sendall(data)
            time.sleep(0.3)
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        return send


class VersionCheckTest(H.ScreenTestCase):
    def setUp(self):
        self.server = Server()
        self.addCleanup(self.server.stop)
        folder = H.make_temp_dir("veilometer-opener-")
        self.addCleanup(H.remove_temp_dir, folder)
        fake_bin = os.path.join(folder, "bin")
        os.makedirs(fake_bin)
        self.opened_log = os.path.join(folder, "opened.txt")
        opener = os.path.join(fake_bin, "xdg-open")
        with open(opener, "w") as f:
            f.write(FAKE_OPENER.format(log=self.opened_log))
        os.chmod(opener, 0o755)
        self.env = {"PATH": fake_bin + os.pathsep + os.environ.get("PATH", ""),
                    "VEILOMETER_WEB_BASE": self.server.base,
                    "http_proxy": "", "https_proxy": "", "HTTP_PROXY": "", "HTTPS_PROXY": "",
                    "all_proxy": "", "ALL_PROXY": "", "no_proxy": "*"}

    def opened(self):
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log) as f:
            return f.read().split()

    def read_dialog(self, s, timeout=DIALOG_WAIT):
        """Waits for the dialog and returns (it, message, explanation or None, buttons)."""
        dialog, texts = s.read_dialog(timeout)
        fields = texts[1:]  # message, [explanation,] buttons
        explanation = fields[1] if len(fields) == 3 else None
        return dialog, fields[0], explanation, fields[-1].split()

    def check(self, s, mode, timeout=DIALOG_WAIT):
        """Sets the server's behaviour, clicks the version label; returns the dialog, its texts and the
        seconds it took to come."""
        self.server.mode = mode
        start = time.monotonic()
        s.click_control("StaticTextVersion")
        dialog, message, explanation, buttons = self.read_dialog(s, timeout)
        return dialog, message, explanation, buttons, time.monotonic() - start

    def assert_cannot_check(self, s, mode, explanation=None, within=5.0 * H.SLOW):
        """The dialog of a reply of the wrong form (explanation None) or of a failure (explanation a
        pattern of the "Server Error" text)."""
        dialog, message, shown, buttons, took = self.check(s, mode)
        s.close_dialog(dialog)
        self.assertEqual(message, CANNOT_CHECK)
        if explanation is None:
            self.assertIsNone(shown)
        else:
            self.assertRegex(shown or "", "^" + explanation + "$")
        self.assertEqual(buttons, ["Ok"])
        self.assertLess(took, within)
        self.assertTrue(s.program.running())
        return took

    def test_honest_replies_and_their_buttons(self):
        with self.session(prefs=H.WINDOWED_PREFS, env=self.env) as s:
            version_url = self.server.base + VERSION_PATH
            current = Server.reply(http_reply("200 OK", version_file(OWN_VERSION, "- faster\r\n"),
                                              ["Set-Cookie: tracker=42; Max-Age=3600"]))
            dialog, message, explanation, buttons, _ = self.check(s, current)
            self.assertEqual((message, explanation, buttons), (UP_TO_DATE, OWN_VERSION, ["Ok", "Historique"]))
            s.close_dialog(dialog, "Escape")  # "Historique", the cancel button: the whole file
            H.wait_for(lambda: self.opened() == [version_url], message="the version file to be opened")

            line, headers = self.server.requests[-1]
            self.assertEqual(line, f"GET {VERSION_PATH} HTTP/1.1")
            # Nothing about the user: no cookie, no credentials, no referrer.
            for name in ("cookie", "authorization", "referer", "from"):
                self.assertNotIn(name, headers)

            newer = Server.reply(http_reply("200 OK", version_file(
                "v.1.0.8", "- plus rapide\r\n\r\n- <b>plus</b> petit\r\n\r\n\r\n",
                download="https://downloads.example.org/veilometer.html")))
            dialog, message, explanation, buttons, _ = self.check(s, newer)
            self.assertEqual(message, NEW_VERSION)
            self.assertEqual(explanation, "v.1.0.8\n- plus rapide\n\n- <b>plus</b> petit")
            self.assertEqual(sorted(buttons), sorted(["Site", "Web", "Fermer", "Historique"]))
            s.close_dialog(dialog, "Return")  # "Site Web", the default button: the download page
            H.wait_for(lambda: len(self.opened()) == 2, message="the download page to be opened")
            self.assertEqual(self.opened()[1], "https://downloads.example.org/veilometer.html")
            self.assertNotIn("cookie", self.server.requests[-1][1], "a cookie came back")

            page = Server.reply(http_reply("404 Not Found", b"<html><body><h1>Not Found</h1></body></html>"))
            self.assert_cannot_check(s, page)  # a received page of the wrong form: no explanation

            self.server.close_listener()
            self.assert_cannot_check(s, None, "Server Error 1")
            self.assertEqual(len(self.opened()), 2)

    def test_hostile_replies(self):
        base_status = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n"
        long_version = "v." + "9" * 99_998
        with self.session(prefs=H.WINDOWED_PREFS, env=self.env) as s:
            pid = s.program.pid
            start_rss = H.status_kib(pid, "VmRSS")

            with self.subTest("empty body"):
                self.assert_cannot_check(s, Server.reply(http_reply("200 OK", b"")))
            with self.subTest("100 MB body, no length given"):
                self.assert_cannot_check(s, Server.stream(base_status.encode() + b"\r\n", 100 * MB))
                self.assertLess(self.server.sent, 50 * MB, "the program read the body to its end")
            with self.subTest("100 MB body, length given"):
                head = (base_status + f"Content-Length: {100 * MB}\r\n\r\n").encode()
                self.assert_cannot_check(s, Server.stream(head, 100 * MB))
            with self.subTest("memory after the large bodies"):
                self.assertLess(H.status_kib(pid, "VmRSS") - start_rss, 40 * 1024)
                self.assertLess(H.status_kib(pid, "VmHWM") - start_rss, 60 * 1024)
            with self.subTest("one byte a second"):
                head = (base_status + "Content-Length: 100000\r\n\r\n").encode()
                took = self.assert_cannot_check(s, Server.drip(head), "Server Error 4", within=DIALOG_WAIT)
                self.assertGreater(took, TRANSFER_TIMEOUT - 1)
            with self.subTest("invalid UTF-8"):
                body = version_file("v.1.0.8", "").replace(b"Older", b"caf\xc3\xa9 \xff\xfe\xc3\r\nOlder")
                dialog, message, explanation, buttons, _ = self.check(s, Server.reply(http_reply("200 OK", body)))
                self.assertEqual(message, NEW_VERSION)
                self.assertEqual(explanation, "v.1.0.8\ncafé \ufffd\ufffd\ufffd")
                s.close_dialog(dialog, "Escape")
            with self.subTest("redirect loop"):
                loop = Server.reply(http_reply("302 Found", b"", [f"Location: {VERSION_PATH}"]))
                before = len(self.server.requests)
                self.assert_cannot_check(s, loop, "Server Error 10")  # too many redirects
                # The first and 5 redirects; Qt may have sent one more before the program hears of
                # the sixth, and resends a request once on a connection the server closed.
                self.assertIn(len(self.server.requests) - before, range(6, 9))
            with self.subTest("redirect to a file: address"):
                away = Server.reply(http_reply("302 Found", b"", ["Location: file:///etc/passwd"]))
                self.assert_cannot_check(s, away, "Server Error 301")  # unknown protocol
            with self.subTest("connection reset in the body"):
                data = http_reply("200 OK", version_file(OWN_VERSION) + b"x" * 5000)[:-3000]
                self.assert_cannot_check(s, Server.reset_after(data), "Server Error 2")
            with self.subTest("gzip body that does not decompress"):
                import gzip
                packed = gzip.compress(version_file("v.1.0.8"))
                broken = packed[:20] + bytes(b ^ 0x5A for b in packed[20:-8]) + packed[-8:]
                reply = http_reply("200 OK", broken, ["Content-Encoding: gzip"])
                self.assert_cannot_check(s, Server.reply(reply), "Server Error 299")
            with self.subTest("400 Bad Request is a page of the wrong form"):
                self.assert_cannot_check(s, Server.reply(http_reply("400 Bad Request", b"<html>bad</html>")))
            with self.subTest("not HTTP at all"):
                # Qt gives up on the status line and reports the connection closed.
                self.assert_cannot_check(s, Server.reply(b"SSH-2.0-OpenSSH_9.2\r\n" + b"\0\x01garbage" * 100),
                                         r"Server Error \d+")
            with self.subTest("1 MB header line"):
                # Valid HTTP all the same: the file after it is read. Qt takes seconds over such a
                # line (7-8 s on a busy 2-core machine); on a slower one the time-out ends it.
                head = (base_status + "X-Padding: " + "a" * MB + "\r\n").encode()
                body = version_file(OWN_VERSION)
                reply = head + f"Content-Length: {len(body)}\r\n\r\n".encode() + body
                dialog, message, explanation, buttons, took = self.check(s, Server.reply(reply))
                s.close_dialog(dialog)
                if took < TRANSFER_TIMEOUT - 0.5:
                    self.assertEqual((message, explanation), (UP_TO_DATE, OWN_VERSION))
                else:
                    self.assertEqual((message, explanation), (CANNOT_CHECK, "Server Error 4"))
                self.assertLess(took, DIALOG_WAIT)
            with self.subTest("version line of 100,000 characters"):
                reply = http_reply("200 OK", version_file(long_version, "- notes\r\n"))
                dialog, message, explanation, buttons, took = self.check(s, Server.reply(reply))
                self.assertEqual(message, NEW_VERSION)
                self.assertEqual(explanation, long_version + "\n- notes")
                self.assertLess(took, 10.0 * H.SLOW)
                s.close_dialog(dialog, "Escape")

            self.assertEqual(self.opened(), [])
            self.assertLess(H.status_kib(pid, "VmRSS") - start_rss, 40 * 1024)
            self.assertEqual(s.quit(), 0)

    def test_clicks_while_a_check_is_pending_give_one_dialog(self):
        with self.session(prefs=H.WINDOWED_PREFS, env=self.env) as s:
            slow = Server.drip(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")
            self.server.mode = slow
            s.click_control("StaticTextVersion")
            H.wait_for(lambda: len(self.server.requests) == 1, message="the first request")
            self.server.mode = Server.reply(http_reply("200 OK", version_file(OWN_VERSION)))
            s.click_control("StaticTextVersion")
            dialog, message, explanation, buttons = self.read_dialog(s, timeout=5.0 * H.SLOW)
            self.assertEqual(message, UP_TO_DATE)
            s.close_dialog(dialog)
            # The dropped check never shows, not even once its time-out has passed.
            time.sleep(TRANSFER_TIMEOUT + 1)
            self.assertEqual(s.program.find("dialog"), [])


class LinkLabelTest(H.ScreenTestCase):
    def test_name_and_build_labels_open_the_site_the_mail_and_the_faq(self):
        folder = H.make_temp_dir("veilometer-opener-")
        self.addCleanup(H.remove_temp_dir, folder)
        fake_bin = os.path.join(folder, "bin")
        os.makedirs(fake_bin)
        log = os.path.join(folder, "opened.txt")
        opener = os.path.join(fake_bin, "xdg-open")
        with open(opener, "w") as f:
            f.write(FAKE_OPENER.format(log=log))
        os.chmod(opener, 0o755)
        base = "http://127.0.0.1:9"  # the labels only hand addresses over: nothing is fetched
        env = {"PATH": fake_bin + os.pathsep + os.environ.get("PATH", ""), "VEILOMETER_WEB_BASE": base}

        def opened():
            if not os.path.exists(log):
                return []
            with open(log) as f:
                return f.read().split()

        # Alt goes down after the press: openbox takes Alt + press for moving windows.
        with self.session(prefs=H.WINDOWED_PREFS, env=env) as s:
            s.click_control("StaticTextBuild")
            H.wait_for(lambda: len(opened()) == 1, message="the FAQ page")
            s.click_control("StaticTextNomProg")
            H.wait_for(lambda: len(opened()) == 2, message="the web site")
            s.click_control("StaticTextNomProg", hold_after_press=["alt"])
            H.wait_for(lambda: len(opened()) == 3, message="the mail")
            self.assertEqual(opened(), [base + FAQ_PATH, base,
                                        "mailto:author@veilometer.example.org?Subject=A%20propos%20de%20Veilometer%20"
                                        + OWN_VERSION])
            # Pressed on a label, released away from it: nothing.
            r = s.control_rect("StaticTextBuild")
            s.drag(r.center(), (r.x + r.width + 30, r.y - 30))
            s.settle(0.5)
            self.assertEqual(len(opened()), 3)


if __name__ == "__main__":
    unittest.main(verbosity=2)
