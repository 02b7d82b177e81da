'use strict';
// A proxy on the loopback in front of the site's server that fails requests when the test
// says so, as networks and hosts fail: a path answered with an HTTP error (404, 500), its
// body cut half-way ('cut': the connection closes with the rest missing), held ('stall':
// a quarter of the body, then nothing until the browser gives up), or whole but with one
// byte changed ('damaged', sent uncompressed); or every request refused, as with the
// network gone (offline). Everything else passes through unchanged.
// With a test channel (test_channel.js) it also answers the harness's own paths, which stay
// reachable offline, and puts the harness's script into the page.

const http = require('http');
const {testChannel} = require('./test_channel');

const kinds = [404, 500, 'cut', 'stall', 'damaged'];

async function startFaultProxy(targetPort, {channel: withChannel = false} = {}) {
  const channel = withChannel ? testChannel(targetPort) : null;
  const faults = new Map();  // path → kind
  const faulted = [];        // "<kind> <path>" of every request failed, in order
  const sockets = new Set();
  let offline = false;

  const server = http.createServer((request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    if (channel && channel.serveOwn(request, response, path)) return;
    if (offline) {
      request.socket.destroy();
      return;
    }
    const kind = faults.get(path);
    if (kind === undefined && channel && channel.changes(request, path)) {
      changedAnswer(request, response, path);
      return;
    }
    if (kind !== undefined) faulted.push(`${kind} ${path}`);
    if (kind === 404 || kind === 500) {
      response.writeHead(
          kind, {'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store'});
      response.end(`${kind}\n`);
      return;
    }
    const upstream = http.request(
        {
          host: '127.0.0.1',
          port: targetPort,
          method: request.method,
          path: request.url,
          // A damaged file is damaged in its own bytes, not in its compression's.
          headers: kind === 'damaged' ? {...request.headers, 'accept-encoding': 'identity'} :
                                        request.headers
        },
        answer => {
          if (kind === undefined) {
            response.writeHead(answer.statusCode, answer.headers);
            answer.pipe(response);
            return;
          }
          const chunks = [];
          answer.on('data', chunk => chunks.push(chunk));
          answer.on('end', () => {
            const body = Buffer.concat(chunks);
            // The head promises the whole body, as the server sent it.
            response.writeHead(answer.statusCode, answer.headers);
            if (kind === 'cut') {
              response.write(body.subarray(0, body.length >> 1), () => response.socket.destroy());
            } else if (kind === 'damaged') {
              body[body.length >> 1] ^= 0xFF;
              response.end(body);
            } else {
              response.write(body.subarray(0, body.length >> 2));
            }
          });
        });
    upstream.on('error', () => response.destroy());
    request.pipe(upstream);
  });
  // The page or the offline cache as the channel changes them, whole and uncompressed.
  async function changedAnswer(request, response, path) {
    try {
      const upstream = await channel.fetchUpstream(request.url);
      const body = upstream.status === 200 ? await channel.changed(path, upstream) : upstream.body;
      const headers = {...upstream.headers, 'content-length': String(body.length)};
      delete headers['content-encoding'];
      delete headers['etag'];
      delete headers['last-modified'];
      response.writeHead(upstream.status, headers);
      response.end(body);
    } catch (error) {
      response.destroy();
    }
  }

  server.on('connection', socket => {
    // The channel's own paths answer offline too: only the site's requests are refused.
    if (offline && !channel) {
      socket.destroy();
      return;
    }
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });

  return {
    port: server.address().port,
    channel,
    faulted,
    // Fails every request for `path` (the URL's path, from the root) in the way given.
    fail(path, kind) {
      if (!kinds.includes(kind)) throw new Error(`no such fault: ${kind}`);
      faults.set(path, kind);
    },
    // Lets every request through again; a held answer stays held.
    clear() { faults.clear(); },
    // With the network gone every connection is refused, open ones included.
    setOffline(gone) {
      offline = gone;
      if (gone) {
        for (const socket of sockets) socket.destroy();
      }
    },
    async stop() {
      const closed = new Promise(resolve => server.close(resolve));
      for (const socket of sockets) socket.destroy();
      await closed;
    },
  };
}

module.exports = {
  startFaultProxy,
  faultKinds : kinds
};
