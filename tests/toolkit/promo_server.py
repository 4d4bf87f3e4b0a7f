"""A static file server for the cross-promotion tests.

Serves ROOT on a free local port, prints the port on its first line, and appends each requested
path to LOG. A file NAME.delay next to NAME holds seconds to wait before answering for NAME; a file
NAME.redirect holds the address NAME redirects to.
"""
import http.server
import os
import sys
import time

root, log = sys.argv[1], sys.argv[2]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def do_GET(self):
        with open(log, "a") as f:
            f.write(self.path + "\n")
        delay = os.path.join(root, self.path.lstrip("/") + ".delay")
        if os.path.isfile(delay):
            with open(delay) as f:
                time.sleep(float(f.read()))
        redirect = os.path.join(root, self.path.lstrip("/") + ".redirect")
        if os.path.isfile(redirect):
            with open(redirect) as f:
                target = f.read().strip()
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
