'use strict';
// The site as hosts serve it. nginx with the shipped configuration answers every file of
// the site with its type (texts in UTF-8), its compressed copy to a browser that takes
// one (the bytes unpacking to the file's), a year's lifetime for the hashed names and a
// check on every use for the rest, and the security headers, error pages included, where
// nothing is kept; its Content-Security-Policy is the page's own <meta> one with
// frame-ancestors. scripts/serve-web.sh answers the same, the scripts' source maps
// included, which each script names. And in the browser the policy holds: the game runs
// under it, while an inline script or eval is refused, and the tests hear of it.
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const {TestFailure, check, runBrowserTest, sceneFrames, sleep} = require('./support');
const {readSite} = require('./site_version');
const {freePort} = require('./site_server');

const second = 1767225600;
const serveWeb = path.resolve(__dirname, '../../../scripts/serve-web.sh');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.ttf': 'font/ttf',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.svg': 'image/svg+xml; charset=utf-8',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.txt': 'text/plain; charset=utf-8',
  '.map': 'application/json; charset=utf-8',
};
const forever = 'public, max-age=31536000, immutable';
const hashedName = /\.[0-9a-f]{12}\.[^./]+$/;
const securityHeaders = [
  'content-security-policy', 'x-content-type-options', 'referrer-policy',
  'cross-origin-opener-policy', 'permissions-policy'
];
// What the two servers must agree on, besides the bytes.
const comparedHeaders =
    ['content-type', 'cache-control', 'content-encoding', 'vary', ...securityHeaders];

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers}, response => {
          const chunks = [];
          response.on('data', chunk => chunks.push(chunk));
          response.on('end', () => resolve({
                               status: response.statusCode,
                               headers: response.headers,
                               body: Buffer.concat(chunks)
                             }));
        }).on('error', reject);
  });
}

function directives(policy) {
  return policy.split(';').map(d => d.trim().replace(/\s+/g, ' ')).filter(Boolean).sort();
}

// What a host must answer for a file of the site.
function checkAnswer(site, file, answer) {
  const where = `${file} (${answer.status})`;
  const bytes = fs.readFileSync(path.join(site.folder, file));
  const packed = fs.existsSync(path.join(site.folder, `${file}.gz`));
  check(answer.status === 200, `${where}: not served`);
  const type = types[path.extname(file)];
  check(
      answer.headers['content-type'] === type,
      `${where}: served as ${answer.headers['content-type']}, not ${type}`);
  const cache = hashedName.test(file) ? forever : 'no-cache';
  check(
      answer.headers['cache-control'] === cache,
      `${where}: Cache-Control ${answer.headers['cache-control']}, not ${cache}`);
  check(
      (answer.headers['content-encoding'] === 'gzip') === packed,
      `${where}: Content-Encoding ${answer.headers['content-encoding']} ${
          packed ? 'beside' : 'without'} a .gz`);
  const body = packed ? zlib.gunzipSync(answer.body) : answer.body;
  check(body.equals(bytes), `${where}: the body is not the file's ${bytes.length} bytes`);
}

function checkSecurity(what, answer, policy) {
  for (const name of securityHeaders) check(answer.headers[name], `${what}: no ${name}`);
  check(
      JSON.stringify(directives(answer.headers['content-security-policy'])) ===
          JSON.stringify(policy),
      `${what}: the policy is "${answer.headers['content-security-policy']}"`);
  check(answer.headers['x-content-type-options'] === 'nosniff', `${what}: sniffing allowed`);
  check(answer.headers['referrer-policy'] === 'no-referrer', `${what}: a referrer may go out`);
  check(
      answer.headers['cross-origin-opener-policy'] === 'same-origin',
      `${what}: other windows may reach it`);
  for (const feature of ['camera', 'microphone', 'geolocation', 'payment', 'usb']) {
    check(
        answer.headers['permissions-policy'].includes(`${feature}=()`),
        `${what}: ${feature} not closed`);
  }
}

// scripts/serve-web.sh on a free port, until stopped.
async function startServeWeb(test, folder) {
  const port = await freePort();
  const child = childProcess.spawn(
      'bash', [serveWeb, folder, String(port)], {stdio: ['ignore', 'pipe', 'pipe']});
  let said = '';
  child.stdout.on('data', data => said += data);
  child.stderr.on('data', data => said += data);
  test.servers.push({stop: async () => child.kill('SIGTERM')});
  const url = `http://127.0.0.1:${port}/`;
  const end = Date.now() + 15000;
  for (;;) {
    if (child.exitCode !== null) throw new TestFailure(`serve-web.sh ended: ${said.trim()}`);
    try {
      await get(url);
      return url;
    } catch (error) {
      if (Date.now() > end)
        throw new TestFailure(`serve-web.sh did not answer within 15 s: ${said.trim()}`);
      await sleep(100);
    }
  }
}

runBrowserTest('hosting', async (test) => {
  const site = readSite(test.siteFolder);
  const page = fs.readFileSync(path.join(site.folder, 'index.html'), 'utf8');
  const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page);
  check(meta, 'index.html has no Content-Security-Policy');
  const policy = directives(`${meta[1]}; frame-ancestors 'none'`);

  const nginx = await test.serve();
  const serveWebUrl = await startServeWeb(test, site.folder);
  // The scripts' source maps too, which the offline cache does not keep.
  const maps = fs.readdirSync(site.folder).filter(name => name.endsWith('.map'));
  check(maps.length, 'the site holds no source maps beside its scripts');
  const files = [...Object.keys(site.files), 'sw.js', ...maps];
  for (const script of files.filter(file => file.endsWith('.js'))) {
    const named = /\n\/\/# sourceMappingURL=(\S+)\n$/.exec(
        fs.readFileSync(path.join(site.folder, script), 'utf8'));
    check(named && maps.includes(named[1]), `${script} names no source map the site holds`);
  }
  for (const file of files) {
    for (const accept of ['gzip, deflate, br', '']) {
      const fromNginx = await get(nginx.url + file, accept ? {'Accept-Encoding': accept} : {});
      if (accept) {
        checkAnswer(site, file, fromNginx);
      } else {
        check(
            !fromNginx.headers['content-encoding'] &&
                fromNginx.body.equals(fs.readFileSync(path.join(site.folder, file))),
            `${file}: sent compressed to a client that takes no compression`);
      }
      checkSecurity(file, fromNginx, policy);
      const fromPython = await get(serveWebUrl + file, accept ? {'Accept-Encoding': accept} : {});
      for (const name of comparedHeaders) {
        check(
            fromPython.headers[name] === fromNginx.headers[name],
            `${file}: serve-web.sh answers ${name}: ${
                fromPython.headers[name]} where nginx answers ${fromNginx.headers[name]}`);
      }
      check(
          fromPython.body.equals(fromNginx.body),
          `${file}: serve-web.sh sends other bytes than nginx`);
    }
  }
  const root = await get(nginx.url, {'Accept-Encoding': 'gzip'});
  check(
      zlib.gunzipSync(root.body).equals(fs.readFileSync(path.join(site.folder, 'index.html'))) &&
          root.headers['cache-control'] === 'no-cache',
      'the site\'s root is not its page, asked for each time');
  // A missing file is not kept, whatever its name, and says no more than the page may.
  for (const url of [nginx.url, serveWebUrl]) {
    const missing = await get(`${url}tobimeku.0123456789ab.wasm`);
    check(
        missing.status === 404 && !missing.headers['cache-control'],
        `${url}: a missing hashed file answers ${missing.status} with Cache-Control ${
            missing.headers['cache-control']}`);
    checkSecurity(`${url}: 404`, missing, policy);
  }

  // The game under the policy, which refuses what it must refuse.
  const frames = sceneFrames(test, second);
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'game', {second});
  await game.open(nginx.url);
  await game.waitForTitle(frames.title);
  const heardBefore = test.violations.length;
  // (The tests' own code may eval in the page; the page's own timer may not.)
  const refused = await game.page.evaluate(async () => {
    const script = document.createElement('script');
    script.textContent = 'window.tobimekuInline = true;';
    document.body.append(script);
    setTimeout(eval, 0, 'window.tobimekuEvaluated = true;');
    await new Promise(resolve => setTimeout(resolve, 500));
    return {inline: window.tobimekuInline === true, evaluated: window.tobimekuEvaluated === true};
  });
  check(!refused.inline, 'an inline script ran in the page');
  check(!refused.evaluated, 'eval ran in the page');
  const ours = () => test.violations.slice(heardBefore).filter(v => /script-src/.test(v));
  await game.waitFor(
      'the tests did not hear of the refusals',
      async () => ({done: ours().length >= 2, seen: JSON.stringify(test.violations)}), 5000);
  // Those were this test's own doing; anything else the page did fails the test.
  const own = new Set(ours());
  test.violations.splice(0, test.violations.length, ...test.violations.filter(v => !own.has(v)));
});
