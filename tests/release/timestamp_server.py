"""A time-stamp authority for the signing test, on this machine's loopback address only: answers RFC 3161
requests (an HTTP POST of a time-stamp query) with OpenSSL's time-stamp reply, signed by the certificate given.

  timestamp_server.py FOLDER    FOLDER holds tsa.pem, tsa.key (the authority's certificate, for time stamping,
                                and key) and ca.pem (the chain); the port it listens on is written to FOLDER/port

It answers at most 20 requests and stops by itself after 30 minutes at the latest.
"""
import http.server
import os
import subprocess
import sys
import tempfile
import time

FOLDER = sys.argv[1]
REQUESTS = 20
LIFETIME = 30 * 60

CONFIG = """[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = {folder}/tsa.serial
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
"""


class TimeStamps(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers['Content-Length']))
        with tempfile.TemporaryDirectory() as scratch:
            query_file, reply_file = os.path.join(scratch, 'query.tsq'), os.path.join(scratch, 'reply.tsr')
            with open(query_file, 'wb') as f:
                f.write(query)
            done = subprocess.run(['openssl', 'ts', '-reply', '-config', os.path.join(FOLDER, 'tsa.cnf'),
                                   '-queryfile', query_file, '-signer', os.path.join(FOLDER, 'tsa.pem'),
                                   '-inkey', os.path.join(FOLDER, 'tsa.key'), '-chain', os.path.join(FOLDER, 'ca.pem'),
                                   '-out', reply_file], capture_output=True)
            if done.returncode != 0:
                self.send_error(500, done.stderr.decode(errors='replace'))
                return
            with open(reply_file, 'rb') as f:
                reply = f.read()
        self.send_response(200)
        self.send_header('Content-Type', 'application/timestamp-reply')
        self.send_header('Content-Length', str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *arguments):
        pass


def main():
    with open(os.path.join(FOLDER, 'tsa.cnf'), 'w') as f:
        f.write(CONFIG.format(folder=FOLDER))
    with open(os.path.join(FOLDER, 'tsa.serial'), 'w') as f:
        f.write('01\n')
    server = http.server.HTTPServer(('127.0.0.1', 0), TimeStamps)
    with open(os.path.join(FOLDER, 'port.tmp'), 'w') as f:
        f.write(str(server.server_address[1]))
    os.replace(os.path.join(FOLDER, 'port.tmp'), os.path.join(FOLDER, 'port'))
    deadline = time.monotonic() + LIFETIME
    for _ in range(REQUESTS):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            break
        server.timeout = remaining
        server.handle_request()
    server.server_close()


if __name__ == '__main__':
    main()
