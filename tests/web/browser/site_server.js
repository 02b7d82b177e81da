'use strict';
// The site as a host serves it, for the browser tests: Debian's nginx with the project's
// own configuration (platform/web/nginx/tobimeku.conf, included in a server block exactly
// as a host includes it), run by the test as whoever runs it, in the foreground, from a
// temporary prefix, on a free port of the loopback; optionally behind a proxy that the test
// tells to fail requests (fault_proxy.js). The served folder is a link that deploy()
// points elsewhere at once, as a host switches versions.

const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const {startFaultProxy} = require('./fault_proxy');

const nginx = '/usr/sbin/nginx';
const snippet = path.resolve(__dirname, '../../../platform/web/nginx/tobimeku.conf');

function sleep(ms) { return new Promise(resolve => setTimeout(resolve, ms)); }

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Everything nginx writes stays in the prefix: logs, its pid, its temporary folders.
function nginxConfig(prefix, port) {
  return `daemon off;
master_process off;
worker_processes 1;
pid ${prefix}/nginx.pid;
error_log ${prefix}/error.log warn;
events {
    worker_connections 256;
}
http {
    log_format tobimeku '$request_method $request_uri $status $body_bytes_sent';
    access_log ${prefix}/access.log tobimeku;
    client_body_temp_path ${prefix}/client-body;
    proxy_temp_path ${prefix}/proxy;
    fastcgi_temp_path ${prefix}/fastcgi;
    uwsgi_temp_path ${prefix}/uwsgi;
    scgi_temp_path ${prefix}/scgi;
    server {
        listen 127.0.0.1:${port};
        root ${prefix}/site;
        include ${snippet};
    }
}
`;
}

function answers(port) {
  return new Promise(resolve => {
    const socket = net.connect(port, '127.0.0.1');
    socket.once('connect', () => {
      socket.destroy();
      resolve(true);
    });
    socket.once('error', () => resolve(false));
  });
}

// Runs nginx on `port` until it answers; null when the port was taken meanwhile.
async function runNginx(prefix, port) {
  const config = path.join(prefix, 'nginx.conf');
  fs.writeFileSync(config, nginxConfig(prefix, port));
  const errorLog = path.join(prefix, 'error.log');
  const child = childProcess.spawn(
      nginx, ['-p', `${prefix}/`, '-c', config, '-e', errorLog],
      {stdio: ['ignore', 'ignore', 'pipe']});
  let said = '';
  child.stderr.on('data', data => {
    said += data;
  });
  const ended =
      new Promise(resolve => child.once('exit', (code, signal) => resolve(code ?? signal)));
  let exited = null;
  ended.then(status => {
    exited = status;
  });
  const end = Date.now() + 15000;
  while (exited === null && !(await answers(port))) {
    if (Date.now() > end) {
      child.kill('SIGKILL');
      throw new Error(`nginx did not answer on port ${port} within 15 s`);
    }
    await sleep(50);
  }
  const log = fs.existsSync(errorLog) ? fs.readFileSync(errorLog, 'utf8') : '';
  // Something else took the port first (nginx tries its bind for a while before ending).
  if (/Address already in use/.test(log + said)) {
    child.kill('SIGKILL');
    await ended;
    return null;
  }
  if (exited !== null) throw new Error(`nginx ended with ${exited}: ${(said + log).trim()}`);
  return {child, ended, port};
}

// Serves `root` at http://127.0.0.1:<port>/ until stopped. With {faults: true} the URL is
// the fault proxy's, in front of nginx; with {channel: true} that proxy also carries the
// harness's test channel (test_channel.js).
async function startServer(root, {faults = false, channel = false} = {}) {
  if (!fs.existsSync(nginx))
    throw new Error(`there is no ${nginx}: run scripts/install-deps.sh web`);
  const prefix = fs.mkdtempSync(path.join(os.tmpdir(), 'tobimeku-nginx-'));
  const site = path.join(prefix, 'site');
  fs.symlinkSync(fs.realpathSync(root), site);
  let running = null;
  for (let attempt = 0; attempt < 5 && !running; ++attempt) {
    running = await runNginx(prefix, await freePort());
  }
  if (!running) throw new Error('nginx found no free port on 127.0.0.1');
  const {child, ended, port} = running;
  // Whatever becomes of the test, nginx does not outlive it.
  const killOnExit = () => child.kill('SIGKILL');
  process.on('exit', killOnExit);
  const proxy = faults || channel ? await startFaultProxy(port, {channel}) : null;
  const withProxy = (what) => {
    if (!proxy) throw new Error(`${what} needs a server started with {faults: true}`);
    return proxy;
  };
  let stopped = false;
  const accessLog = path.join(prefix, 'access.log');
  const readLog = () => fs.existsSync(accessLog) ?
      fs.readFileSync(accessLog, 'utf8').split('\n').filter(Boolean) :
      [];
  let keptLog = null;
  return {
    url: `http://127.0.0.1:${proxy ? proxy.port : port}/`,
    // The harness's way into the pages it serves (test_channel.js), or null.
    channel: proxy ? proxy.channel : null,
    // Every request nginx answered, as "<method> <path> <status> <body bytes>".
    get served() { return keptLog || readLog(); },
    // Every request the proxy failed, as "<kind> <path>".
    get faulted() { return withProxy('faulted').faulted; },
    get running() { return !stopped; },
    // Serves another folder from now on.
    deploy(folder) {
      const next = `${site}.next`;
      fs.symlinkSync(fs.realpathSync(folder), next);
      fs.renameSync(next, site);
    },
    fail(urlPath, kind) { withProxy('fail').fail(urlPath, kind); },
    clear() { withProxy('clear').clear(); },
    setOffline(gone) { withProxy('setOffline').setOffline(gone); },
    // Closes the port and every open connection: the site is offline from now on.
    async stop() {
      if (stopped) return;
      stopped = true;
      if (proxy) await proxy.stop();
      child.kill('SIGTERM');
      const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
      await ended;
      clearTimeout(timer);
      process.removeListener('exit', killOnExit);
      keptLog = readLog();
      fs.rmSync(prefix, {recursive: true, force: true});
    },
  };
}

module.exports = {
  startServer,
  nginx,
  freePort
};
