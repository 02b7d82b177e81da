// Lighthouse's figures of the site for bench/web/figures.mjs: Lighthouse as bench/web's
// package.json pins it, on Debian's Chromium (headless, a fresh profile each run, nothing of
// its own downloaded), the site served by nginx with the shipped configuration, the mobile
// and the desktop preset, each run several times: the four category scores and the metrics
// the performance score is made of, per run and their median.
//
// Beside them, what the simulation counted into the largest contentful paint. Lighthouse
// estimates the paint on a slow phone from the trace of one fast visit: every request that
// ended before the paint was seen is taken as needed for it (images of low priority
// excepted), and simulated over the slow network. So the paint's element and time as seen
// are printed, with the requests that ended before it. The element is read from the trace
// itself: this Lighthouse's own audit of it fails on the traces of newer Chromiums (its
// trace engine reads a field of the screenshots' frame events that they no longer carry).
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

import {root, serveSite} from './figures_browser.mjs';

const benchRequire = createRequire(path.join(root, 'bench/web/package.json'));
const chromium = '/usr/bin/chromium';
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const metrics = [
  ['LCP', 'largest-contentful-paint'], ['TBT', 'total-blocking-time'],
  ['CLS', 'cumulative-layout-shift'], ['SI', 'speed-index'], ['FCP', 'first-contentful-paint'],
  ['TTI', 'interactive'],
];

async function loadLighthouse() {
  const from = file => import(benchRequire.resolve(file));
  try {
    return {
      lighthouse: (await from('lighthouse')).default,
      desktop: (await from('lighthouse/core/config/desktop-config.js')).default,
      launcher: await from('chrome-launcher'),
    };
  } catch (error) {
    throw new Error('Lighthouse is not installed in bench/web/node_modules: run scripts/install-deps.sh web');
  }
}

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// What the trace of the run saw of the largest contentful paint: its last candidate (the
// element, its area) on the clock of the navigation's start.
function paintSeen(traceEvents) {
  const start = traceEvents.find(e => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame);
  const candidates = traceEvents.filter(e => e.name === 'largestContentfulPaint::Candidate');
  const last = candidates[candidates.length - 1];
  if (!start || !last) return null;
  return {at: (last.ts - start.ts) / 1000, element: last.args.data.nodeName, size: last.args.data.size,
          type: last.args.data.type};
}

async function runOnce(tools, url, preset) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tobimeku-lighthouse-'));
  const chrome = await tools.launcher.launch({
    chromePath: chromium, userDataDir: profile,
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
  try {
    const result = await tools.lighthouse(url, {port: chrome.port, output: 'json', logLevel: 'error'},
                                          preset === 'desktop' ? tools.desktop : undefined);
    const {lhr} = result;
    const observed = lhr.audits.metrics.details?.items?.[0] || {};
    const paint = paintSeen(result.artifacts.Trace.traceEvents);
    const requests = (lhr.audits['network-requests'].details?.items || []).map(r => ({
      file: new URL(r.url).pathname, end: r.networkEndTime, bytes: r.transferSize,
    }));
    return {
      scores: Object.fromEntries(categories.map(c => [c, lhr.categories[c].score])),
      metrics: Object.fromEntries(metrics.map(([, audit]) => [audit, lhr.audits[audit].numericValue])),
      paint, requests, observedSpeedIndex: observed.observedSpeedIndex,
      elementAudit: lhr.audits['largest-contentful-paint-element'],
      unminified: lhr.audits['unminified-javascript'],
    };
  } finally {
    await chrome.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

const shown = (audit, value) => (audit === 'cumulative-layout-shift' ? value.toFixed(3) :
  `${Math.round(value)} ms`);
const row = (...cells) => console.log(`${String(cells[0]).padEnd(22)}${cells.slice(1).map(c => String(c).padStart(11)).join('')}`);

// `record(key, value)` adds a headline figure to the summary.
export async function lighthouseFigures(site, runs, record) {
  const tools = await loadLighthouse();
  const version = JSON.parse(fs.readFileSync(benchRequire.resolve('lighthouse/package.json'), 'utf8')).version;
  const server = await serveSite(site);
  try {
    for (const preset of ['mobile', 'desktop']) {
      const results = [];
      for (let run = 0; run < runs; ++run) results.push(await runOnce(tools, server.url, preset));
      console.log(`\nLighthouse ${version}, ${preset} preset (simulated throttling), ${runs} runs and their median:`);
      row('', ...results.map((r, i) => `run ${i + 1}`), 'median');
      for (const category of categories) {
        const values = results.map(r => r.scores[category]);
        row(category, ...values.map(v => v.toFixed(2)), median(values).toFixed(2));
        record(`lighthouse.${preset}.${category}`, median(values));
      }
      for (const [label, audit] of metrics) {
        const values = results.map(r => r.metrics[audit]);
        row(label, ...values.map(v => shown(audit, v)), shown(audit, median(values)));
        if (label !== 'FCP' && label !== 'TTI') record(`lighthouse.${preset}.${label}`, median(values));
      }
      row('SI seen (no throttle)', ...results.map(r => `${Math.round(r.observedSpeedIndex)} ms`), '');
      const first = results[0];
      if (first.paint) {
        const before = first.requests.filter(r => r.end <= first.paint.at);
        const bytes = before.reduce((sum, r) => sum + r.bytes, 0);
        console.log(`the largest contentful paint as run 1 saw it: ${first.paint.element} (${first.paint.type}, ` +
                    `${first.paint.size} px²) at ${first.paint.at.toFixed(0)} ms; the requests that ended ` +
                    `before it, which the simulation counts into it: ${before.length}, ${bytes} bytes ` +
                    `(${before.map(r => r.file).join(' ')})`);
      }
      if (first.elementAudit.score === null && first.elementAudit.errorMessage) {
        console.log(`(Lighthouse's own audit of the element: ${first.elementAudit.errorMessage})`);
      }
      const wasted = (first.unminified.details?.items || []).map(i => `${new URL(i.url).pathname} ${i.wastedBytes} B`);
      console.log(`unminified JavaScript: score ${first.unminified.score}` +
                  (wasted.length ? `, savings ${wasted.join(', ')}` : ', nothing to save'));
    }
  } finally {
    await server.stop();
  }
}
