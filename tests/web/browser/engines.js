'use strict';
// The three browser engines the site's tests run in, each as Debian packages it, and the
// one place that says what only one of them offers.
//
//   chromium  /usr/bin/chromium, headless, driven by puppeteer-core over the DevTools
//             protocol (CDP)
//   firefox   /usr/bin/firefox-esr, headless, driven by puppeteer-core over WebDriver BiDi
//   webkit    WebKitGTK's MiniBrowser in automation mode under Xvfb, started and driven by
//             /usr/bin/WebKitWebDriver through selenium-webdriver (webkit_page.js)
//
// A test is written once against the page operations every engine's page offers (the
// subset of puppeteer's Page that webkit_page.js gives WebKit too) and run as
//   node <test file> <site folder> <build folder> [--engine=NAME]
// ctest names each run web.browser.<test>.<engine> (cmake/web-targets.cmake).

const fs = require('fs');
const path = require('path');

const webFolder = path.resolve(__dirname, '..');
const installHint = 'run scripts/install-deps.sh web';

const programs = {
  chromium: '/usr/bin/chromium',
  firefox: '/usr/bin/firefox-esr',
  webkit: '/usr/bin/WebKitWebDriver',
};
const drivers = {
  chromium: 'puppeteer-core',
  firefox: 'puppeteer-core',
  webkit: 'selenium-webdriver',
};
const names = Object.keys(programs);

// What one engine's driver alone offers. A test asks `test.engine.offers(facility)` and
// does that part only where it is offered; a test that is nothing but such a part runs in
// that engine alone (cmake/web-targets.cmake's single-engine list names it with the
// facility).
const facilities = {
  // Text put in as an input method puts it: composed (shown in the field while it lasts),
  // then committed. Only the DevTools protocol has the calls (Input.imeSetComposition,
  // Input.insertText); WebDriver's keys type committed characters only.
  inputMethod: ['chromium'],
  // A screen of several device pixels per CSS pixel and a touch screen that fires touch
  // events: Chromium emulates both (Emulation.setDeviceMetricsOverride,
  // setTouchEmulationEnabled); Firefox over BiDi sets the pixel ratio but its taps come
  // as pointer events of a touch pointer without touch events; WebKitGTK's driver turns a
  // touch pointer into a mouse and draws at one device pixel a CSS pixel.
  deviceScale: ['chromium', 'firefox'],
  touchEvents: ['chromium'],
  // The window's content as narrow as a phone's (320 or 390 CSS pixels): MiniBrowser's
  // window, toolbar and all, is at least 447 pixels wide.
  phoneWidth: ['chromium', 'firefox'],
  // Shift+Tab as a page gets it from a keyboard (key "Tab" with Shift held): WebKitGTK's
  // driver sends a key the page reads as "Unidentified".
  backTab: ['chromium', 'firefox'],
  // Where each answer came from (the offline cache or the server): the DevTools protocol
  // tells (fromServiceWorker); Firefox over BiDi does not, and classic WebDriver sees no
  // requests at all.
  responseSource: ['chromium'],
  // One HTTP cache for the page and its offline cache's worker, so that the worker takes
  // from it what the page has just downloaded: MiniBrowser's automation mode keeps its
  // data in memory only (an ephemeral session), where the worker's process finds none of
  // the page's downloads and asks the server again.
  sharedHttpCache: ['chromium', 'firefox'],
  // Whether the browser would install the page as an app, and how it reads the manifest:
  // Chromium says over the DevTools protocol (Page.getInstallabilityErrors,
  // getAppManifest); Firefox installs no web apps, and WebDriver asks neither.
  installability: ['chromium'],
  // Whole tables of cases: in the other engines a table runs one row of each kind, to keep
  // CI within its time (load_failures_test.js says which rows).
  wholeTables: ['chromium'],
};

function chosenEngine(argv = process.argv) {
  const option = argv.find(a => a.startsWith('--engine='));
  const name = option ? option.slice('--engine='.length) : 'chromium';
  if (!names.includes(name)) {
    throw new Error(`no such engine "${name}": the engines are ${names.join(', ')}`);
  }
  return name;
}

function driverPath(name) {
  try {
    return require.resolve(drivers[name], {paths: [webFolder]});
  } catch (error) {
    return null;
  }
}

// What is missing to run the engine, or null.
function missingFor(name) {
  if (!driverPath(name)) {
    return `${drivers[name]} is not installed in ${path.join(webFolder, 'node_modules')}: ${
        installHint}`;
  }
  if (!fs.existsSync(programs[name])) return `there is no ${programs[name]}: ${installHint}`;
  if (name === 'webkit') {
    const {miniBrowser, xvfb} = require('./webkit_page');
    for (const program of [miniBrowser, xvfb]) {
      if (!fs.existsSync(program)) return `there is no ${program}: ${installHint}`;
    }
  }
  return null;
}

function engine(name) {
  return {
    name,
    offers: facility => {
      if (!facilities[facility]) throw new Error(`no such facility: ${facility}`);
      return facilities[facility].includes(name);
    },
    missing: () => missingFor(name),
    driver: () => require(driverPath(name)),
    program: programs[name],
  };
}

function driverVersion(name) {
  const file = path.join(webFolder, 'node_modules', drivers[name], 'package.json');
  return `${drivers[name]} ${JSON.parse(fs.readFileSync(file)).version}`;
}

module.exports = {names, engine, chosenEngine, missingFor, driverVersion, facilities};
