'use strict';
// The harness's way into a page whose driver cannot run a script before the page's own or
// call back into the test (WebKitGTK's WebDriver speaks classic WebDriver only): the proxy
// in front of the site (fault_proxy.js) puts one script of its own before the page's first
// and answers the paths under /.tobimeku-test/ itself:
//
//   before.js      run first in every page: writes in the tab's own scripts (the tab is
//                  named in its sessionStorage)
//   tab/<id>.js    the scripts a test gave that tab, in order
//   call/<name>    a POST of a JSON array: calls the test's function of that name
//   blank          an empty page of the site's origin, where a new tab is named
//
// The page the proxy changes no longer matches the hash the offline cache (sw.js) keeps for
// it, so sw.js is given the changed page's size and hash in its place: the cache installs
// and serves exactly what the browser was sent.

const crypto = require('crypto');
const http = require('http');

const prefix = '/.tobimeku-test/';
const tabKey = 'tobimeku-test-tab';

// Runs in the page before everything: its own scripts must come before the page's.
function beforePage(tabKey, prefix) {
  const tab = sessionStorage.getItem(tabKey);
  if (tab) document.write(`<script src="${prefix}tab/${encodeURIComponent(tab)}.js"></script>`);
}

function inject(html) {
  const tag = `<script src="${prefix}before.js"></script>`;
  const at = html.indexOf('<script');
  return at < 0 ? html.replace('</head>', `${tag}</head>`) : html.slice(0, at) + tag + html.slice(at);
}

function integrity(bytes) {
  return 'sha256-' + crypto.createHash('sha256').update(bytes).digest('base64');
}

function fetchUpstream(port, path) {
  return new Promise((resolve, reject) => {
    http.get({host: '127.0.0.1', port, path, headers: {'accept-encoding': 'identity'}}, answer => {
      const chunks = [];
      answer.on('data', chunk => chunks.push(chunk));
      answer.on('end', () => resolve({status: answer.statusCode, headers: answer.headers,
                                      body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

function testChannel(upstreamPort) {
  const tabs = new Map();       // tab id → scripts (source text)
  const functions = new Map();  // name → function

  const answer = (response, status, type, body) => {
    response.writeHead(status, {'Content-Type': type, 'Cache-Control': 'no-store'});
    response.end(body);
  };

  // Answers a path of its own; false for the site's paths.
  function serveOwn(request, response, path) {
    if (!path.startsWith(prefix)) return false;
    const rest = path.slice(prefix.length);
    if (rest === 'before.js') {
      answer(response, 200, 'text/javascript',
             `(${beforePage})(${JSON.stringify(tabKey)}, ${JSON.stringify(prefix)});`);
    } else if (rest.startsWith('tab/')) {
      const id = decodeURIComponent(rest.slice(4).replace(/\.js$/, ''));
      answer(response, 200, 'text/javascript', (tabs.get(id) || []).join('\n'));
    } else if (rest.startsWith('call/') && request.method === 'POST') {
      const chunks = [];
      request.on('data', chunk => chunks.push(chunk));
      request.on('end', async () => {
        const fn = functions.get(decodeURIComponent(rest.slice(5)));
        try {
          if (fn) await fn(...JSON.parse(Buffer.concat(chunks).toString('utf8')));
        } catch (error) {
          // The test's own function failing is the test's news, not the page's.
        }
        answer(response, fn ? 204 : 404, 'text/plain', '');
      });
    } else if (rest === 'blank') {
      answer(response, 200, 'text/html; charset=utf-8', '<!doctype html><title>blank</title>');
    } else {
      answer(response, 404, 'text/plain', 'no such path\n');
    }
    return true;
  }

  // Whether the proxy changes this answer: the page and the offline cache, as a browser
  // (not the tests' own requests, which check what the host sends) asks for them.
  function changes(request, path) {
    return request.method === 'GET' && /Mozilla/.test(request.headers['user-agent'] || '') &&
        (path.endsWith('/') || path.endsWith('/index.html') || path.endsWith('/sw.js'));
  }

  async function changed(path, upstream) {
    const text = upstream.body.toString('utf8');
    if (!path.endsWith('/sw.js')) return Buffer.from(inject(text), 'utf8');
    const folder = path.slice(0, path.length - 'sw.js'.length);
    const page = await fetchUpstream(upstreamPort, `${folder}index.html`);
    if (page.status !== 200) return upstream.body;
    const injected = Buffer.from(inject(page.body.toString('utf8')), 'utf8');
    return Buffer.from(text.replace(
        /"index\.html":\[\d+,"sha256-[^"]*"\]/,
        `"index.html":[${injected.length},"${integrity(injected)}"]`), 'utf8');
  }

  return {
    serveOwn,
    changes,
    changed,
    fetchUpstream: path => fetchUpstream(upstreamPort, path),
    setTabScripts(id, scripts) { tabs.set(id, scripts); },
    expose(name, fn) { functions.set(name, fn); },
    prefix,
    tabKey,
  };
}

module.exports = {testChannel};
