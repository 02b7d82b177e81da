'use strict';
// WebKit for the browser tests: WebKitGTK's MiniBrowser in automation mode, on an Xvfb
// screen of its own, started and driven by WebKitWebDriver through selenium-webdriver,
// behind objects shaped as puppeteer's Browser, BrowserContext, Page and ElementHandle, so
// that a test is written once (engines.js).
//
// What WebKitGTK's driver offers, and how its gaps are filled:
// - Classic WebDriver only (no BiDi: a session asking for webSocketUrl is refused), so no
//   script runs before the page's own and nothing calls back into the test. The site's
//   proxy does both (test_channel.js): each tab is named in its sessionStorage and its
//   scripts are written in before the page's first; a page calls the test's functions with
//   a POST to the proxy.
// - Each page is a window of its own (a background tab is not drawn); the session's first
//   window stays empty, so that closing every page keeps the session and its storage.
// - A browser context is a session of its own: a new MiniBrowser, whose automation mode
//   keeps its storage (IndexedDB, the offline cache, the origin's sessionStorage) apart
//   and in memory.
// - A touch pointer's actions are accepted but arrive as a mouse's (pointerType "mouse",
//   no touch events): taps are clicks here.
// - The window's size is set (setWindowRect), the content being the window less
//   MiniBrowser's toolbar; the window is at least 447 pixels wide, and one CSS pixel is
//   one device pixel.
// - Every command of a session goes through one queue: a command for one page switches to
//   that page's window first, and no other page's command comes between.
// - A script sent as the page changes to a new document is never answered: it is found
//   lost and fails as puppeteer's do (lostScriptCheckMs), and any command unanswered for
//   long fails naming itself (commandLimitMs).

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {freePort} = require('./site_server');

const driverProgram = '/usr/bin/WebKitWebDriver';
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const xvfb = '/usr/bin/Xvfb';

function sleep(ms) {
  return new Promise(resolve => setTimeout(resolve, ms));
}

// An Xvfb screen of its own, on the first free display (-displayfd).
async function startScreen() {
  const child = childProcess.spawn(
      xvfb, ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
      {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
  let said = '';
  child.stderr.on('data', chunk => said += chunk);
  const display = await new Promise((resolve, reject) => {
    child.stdio[3].once('data', data => resolve(`:${String(data).trim()}`));
    child.once('exit', code => reject(new Error(`Xvfb ended with ${code}: ${said.trim()}`)));
  });
  return {display, stop: () => child.kill('SIGKILL'), child};
}

// WebKitWebDriver on a free port of the loopback, once it answers.
async function startDriverProgram(display) {
  const port = await freePort();
  const child = childProcess.spawn(driverProgram, [`--port=${port}`, '--host=127.0.0.1'], {
    env: {...process.env, DISPLAY: display},
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let said = '';
  child.stderr.on('data', chunk => said = (said + chunk).slice(-4000));
  const url = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; ++i) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver ended: ${said.trim()}`);
    try {
      if ((await fetch(`${url}/status`)).ok) return {url, child};
    } catch (error) {
      // not listening yet
    }
    await sleep(50);
  }
  child.kill('SIGKILL');
  throw new Error(`WebKitWebDriver did not answer on ${url}`);
}

// Puppeteer's names of keys, as WebDriver's key values.
const keyValues = {
  Enter: '\uE007',
  Backspace: '\uE003',
  Tab: '\uE004',
  Escape: '\uE00C',
  Delete: '\uE017',
  Home: '\uE011',
  End: '\uE010',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
  Shift: '\uE008',
  Control: '\uE009',
  Alt: '\uE00A',
  Meta: '\uE03D',
};
function keyValue(key) {
  if ([...key].length === 1) return key;
  if (keyValues[key]) return keyValues[key];
  throw new Error(`no WebDriver key for "${key}"`);
}

// A function and its arguments as a WebDriver script: the function's answer, awaited,
// comes back as JSON. A string is a script of its own, run for what it does.
function script(fn, args) {
  if (typeof fn === 'string') return {source: fn, args: []};
  return {source: `return (${fn}).apply(null, arguments);`, args};
}

// A driver command unanswered for this long fails, naming itself. WebKitGTK's driver waits
// as long as the browser takes, so a browser that never answers would otherwise hold the
// test until its own limit, with nothing said of where it stopped. Longer than any
// command's own time-out (a script's, 60 s).
const commandLimitMs = 90000;

// A command as a reader of a failure needs it: its name, and what it runs or opens.
function describeCommand(command) {
  const parameters = command.getParameters();
  const detail = parameters.script || parameters.url || parameters.handle ||
      (parameters.actions || []).map(source => source.type).join('+');
  const text = detail ? ` (${String(detail).replace(/\s+/g, ' ').slice(0, 100)})` : '';
  return `${command.getName()}${text}`;
}

// WebKitGTK's driver never answers a script sent as the page changes to a new document: the
// old document takes it and is gone before it answers. A script unanswered after
// `lostScriptCheckMs` is looked for in the page's document (with a probe answered within
// `probeLimitMs`); one that document never started is lost, and fails at once, as
// puppeteer's do when a navigation destroys their context, so that a caller waiting for a
// new document asks again.
const lostScriptCheckMs = 3000;
const probeLimitMs = 3000;
// Where a document keeps the numbers of the scripts it has started.
const startedScripts = JSON.stringify('tobimeku-test-started-scripts');

// `answer` within `ms`, or an error; an answer after that is dropped.
function within(answer, ms, what) {
  answer.catch(() => {});
  let timer;
  const limit = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([answer, limit]).finally(() => clearTimeout(timer));
}

function limitCommands(driver) {
  const executor = driver.getExecutor();
  const execute = executor.execute.bind(executor);
  executor.execute = command => within(
      execute(command), commandLimitMs, `WebKit's driver, ${describeCommand(command)}`);
}

class Session {
  constructor(driver, program, channelFor, viewport) {
    this.driver = driver;
    this.program = program;
    this.channelFor = channelFor;
    this.viewport = viewport;
    this.queue = Promise.resolve();
    this.current = null;
    this.pages = [];
    this.nextTab = 0;
    this.nextScript = 0;
    this.chrome = null;  // what the window holds besides the page: MiniBrowser's toolbar
  }

  // Runs `work` alone among the session's commands, in `handle`'s window.
  run(handle, work) {
    const turn = this.queue.then(async () => {
      if (handle && this.current !== handle) {
        await this.driver.switchTo().window(handle);
        this.current = handle;
      }
      return work(this.driver);
    });
    this.queue = turn.catch(() => {});
    return turn;
  }

  async newPage() {
    const page = await this.run(null, async driver => {
      await driver.switchTo().newWindow('window');
      this.current = await driver.getWindowHandle();
      return new WebKitPage(this, this.current, `tab-${++this.nextTab}`);
    });
    this.pages.push(page);
    await page.setViewport(this.viewport);
    return page;
  }

  async close() {
    try {
      await Promise.race([this.driver.quit(), sleep(10000)]);
    } finally {
      this.program.child.kill('SIGKILL');
    }
  }
}

async function startSession(driverModule, display, channelFor, viewport) {
  const program = await startDriverProgram(display);
  try {
    const driver = await new driverModule.Builder()
                       .usingServer(program.url)
                       .withCapabilities({
                         browserName: 'MiniBrowser',
                         // The harness waits for loads itself, so that a stalled page holds
                         // no command.
                         pageLoadStrategy: 'none',
                         'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']},
                       })
                       .build();
    limitCommands(driver);
    await driver.manage().setTimeouts({script: 60000});
    const session = new Session(driver, program, channelFor, viewport);
    session.current = await driver.getWindowHandle();
    return session;
  } catch (error) {
    program.child.kill('SIGKILL');
    throw error;
  }
}

class WebKitElement {
  constructor(page, element) {
    this.page = page;
    this.element = element;
  }
  evaluate(fn, ...args) {
    return this.page.execute(`return (${fn}).apply(null, arguments);`, this.element, ...args);
  }
  async boundingBox() {
    const box = await this.evaluate(e => {
      const r = e.getBoundingClientRect();
      return r.width || r.height ? {x: r.left, y: r.top, width: r.width, height: r.height} : null;
    });
    return box;
  }
  click() {
    return this.page.run(() => this.element.click());
  }
  async tap() {
    const box = await this.boundingBox();
    await this.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  }
}

class WebKitPage {
  constructor(session, handle, tab) {
    this.session = session;
    this.handle = handle;
    this.tab = tab;
    this.scripts = [];
    this.listeners = {console: [], pageerror: []};
    this.closed = false;
    const pointer = type => (x, y, actions) => this.pointer(type, x, y, actions);
    this.mouse = {
      click: (x, y) => pointer('mouse')(x, y, ['down', 'up']),
      move: (x, y) => pointer('mouse')(x, y, []),
      down: () => this.pointerButton('down'),
      up: () => this.pointerButton('up'),
    };
    this.touchscreen = {tap: (x, y) => pointer('touch')(x, y, ['down', 'up'])};
    // WebKitGTK's driver lets go of every key after each action sequence: the keys a test
    // holds down are pressed again around each one.
    this.held = [];
    const withHeld = actions => [
      ...this.held.map(value => ({type: 'keyDown', value})), ...actions,
      ...this.held.slice().reverse().map(value => ({type: 'keyUp', value}))
    ];
    this.keyboard = {
      down: async key => {
        this.held.push(keyValue(key));
      },
      up: async key => {
        this.held = this.held.filter(value => value !== keyValue(key));
      },
      press: key => this.keys(withHeld(
          [{type: 'keyDown', value: keyValue(key)}, {type: 'keyUp', value: keyValue(key)}])),
      type: text => this.keys(withHeld([...text].flatMap(
          c => [{type: 'keyDown', value: c}, {type: 'keyUp', value: c}]))),
    };
  }

  run(work) {
    if (this.closed) return Promise.reject(new Error(`${this.tab} is closed`));
    return this.session.run(this.handle, work);
  }

  // Runs a WebDriver script (a function body) in the page with `args`, and gives its answer.
  execute(source, ...args) {
    const number = ++this.session.nextScript;
    const marked = `(window[${startedScripts}] = window[${startedScripts}] || new Set()).add(${
        number});
      return (function() {\n${source}\n}).apply(this, arguments);`;
    return this.run(driver => {
      const answer = driver.executeScript(marked, ...args);
      return Promise.race([answer, this.lostScript(driver, number, answer)]);
    });
  }

  // Settles only if the script `number`, whose `answer` is awaited, was lost (see
  // lostScriptCheckMs): then with an error.
  async lostScript(driver, number, answer) {
    let answered = false;
    answer.then(() => answered = true, () => answered = true);
    for (;;) {
      await sleep(lostScriptCheckMs);
      if (answered) return new Promise(() => {});
      const started = await within(
          driver.executeScript(`const started = window[${startedScripts}];
                                return !!started && started.has(${number});`),
          probeLimitMs, 'a probe of the page').catch(() => null);
      if (answered) return new Promise(() => {});
      if (started === false) {
        throw new Error(`${this.tab}: Execution context was destroyed, most likely because ` +
                        'of a navigation (the page went to a new document before its script ran)');
      }
    }
  }

  actions(sources) {
    return this.run(driver => driver.execute(
        new (require(path.join(require.resolve('selenium-webdriver'), '../lib/command')).Command)(
            'actions')
            .setParameter('actions', sources)));
  }

  // WebDriver's pointer positions are whole CSS pixels.
  pointer(type, x, y, presses) {
    const id = type === 'touch' ? 'finger' : 'mouse';
    const actions = [{type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'}];
    for (const press of presses) actions.push({type: press === 'down' ? 'pointerDown' : 'pointerUp', button: 0});
    return this.actions([{type: 'pointer', id, parameters: {pointerType: type}, actions}]);
  }

  pointerButton(press) {
    return this.actions([{
      type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
      actions: [{type: press === 'down' ? 'pointerDown' : 'pointerUp', button: 0}]
    }]);
  }

  keys(actions) {
    return this.actions([{type: 'key', id: 'keyboard', actions}]);
  }

  async evaluate(fn, ...args) {
    const {source, args: passed} = script(fn, args);
    return this.execute(source, ...passed);
  }

  evaluateOnNewDocument(fn, ...args) {
    this.scripts.push(`(${fn})(...${JSON.stringify(args)});`);
    this.publishScripts();
    return Promise.resolve();
  }

  exposeFunction(name, fn) {
    this.exposed = this.exposed || new Map();
    this.exposed.set(name, fn);
    this.scripts.push(`window[${JSON.stringify(name)}] = (...args) => fetch(${
        JSON.stringify('/.tobimeku-test/call/')} + encodeURIComponent(${JSON.stringify(name)}), {
      method: 'POST', body: JSON.stringify(args), keepalive: true}).then(() => undefined);`);
    this.publishScripts();
    return Promise.resolve();
  }

  on(event, listener) {
    if (!this.listeners[event]) return this;  // what WebDriver cannot tell (failed requests)
    if (!this.listening) {
      this.listening = true;
      const report = (kind, text) => {
        if (kind === 'error') {
          for (const l of this.listeners.pageerror) l({message: text});
        } else {
          for (const l of this.listeners.console) l({type: () => kind, text: () => text});
        }
      };
      this.exposeFunction(`tobimekuTestLog${this.tab.replace(/\W/g, '')}`, report);
      this.scripts.push(`(() => {
        const send = window[${JSON.stringify(`tobimekuTestLog${this.tab.replace(/\W/g, '')}`)}];
        for (const kind of ['log', 'warn', 'error', 'info']) {
          const real = console[kind];
          console[kind] = (...args) => { send(kind, args.map(String).join(' ')); return real.apply(console, args); };
        }
        window.addEventListener('error', e => send('error', e.message));
        window.addEventListener('unhandledrejection', e => send('error', String(e.reason)));
      })();`);
      this.publishScripts();
    }
    this.listeners[event].push(listener);
    return this;
  }

  // The tab's scripts, for every server the test runs (the page may go from one to another).
  publishScripts() {
    this.published = true;
    for (const channel of this.session.channelFor(null)) {
      channel.setTabScripts(this.tab, this.scripts);
      for (const [name, fn] of this.exposed || []) channel.expose(name, fn);
    }
  }

  // The document's identity: its time origin, which every new document has of its own.
  documentOrigin() {
    return this.execute('return performance.timeOrigin;').catch(() => null);
  }

  // Waits for a document other than the one of time origin `before` to reach `waitUntil`.
  async waitForDocument(before, waitUntil = 'load', timeout = 30000) {
    const states = waitUntil === 'load' ? ['complete'] : ['interactive', 'complete'];
    const end = timeout ? Date.now() + timeout : Infinity;
    let seen = 'nothing';
    for (;;) {
      // While the page changes, a script may find no document to run in: it is asked again.
      const now = await this.execute('return [performance.timeOrigin, document.readyState];')
                      .catch(error => {
                        seen = `the error "${error.message}"`;
                        return [before, ''];
                      });
      if (now[0] !== before && states.includes(now[1])) return;
      if (now[1]) {
        seen = now[0] === before ? `the same document, ${now[1]}` : `a new document, ${now[1]}`;
      }
      if (Date.now() > end) {
        throw new Error(`${this.tab}: no new document within ${timeout} ms; last seen: ${seen}`);
      }
      await sleep(50);
    }
  }

  async goto(url, {waitUntil = 'load', timeout = 30000} = {}) {
    const origin = new URL(url).origin;
    if (this.origin !== origin) {
      // A new tab of an origin is named there first, on the channel's empty page.
      const channel = this.session.channelFor(origin);
      check(channel, `${url} is served without the test channel`);
      this.publishScripts();
      const blank = await this.documentOrigin();
      await this.run(driver => driver.get(`${origin}/.tobimeku-test/blank`));
      await this.waitForDocument(blank);
      await this.execute(
          'sessionStorage.setItem(arguments[0], arguments[1]);', channel.tabKey, this.tab);
      this.origin = origin;
    }
    const before = await this.documentOrigin();
    await this.run(driver => driver.get(url));
    await this.waitForDocument(before, waitUntil, timeout);
  }

  async reload({waitUntil = 'load'} = {}) {
    const before = await this.documentOrigin();
    await this.run(driver => driver.navigate().refresh());
    await this.waitForDocument(before, waitUntil);
  }

  async setViewport(viewport) {
    const session = this.session;
    const inner = () => this.execute('return [innerWidth, innerHeight];');
    await this.run(async driver => {
      const chrome = session.chrome || [0, 0];
      await driver.manage().window().setRect(
          {x: 0, y: 0, width: viewport.width + chrome[0], height: viewport.height + chrome[1]});
    });
    if (!session.chrome) {
      // The first window tells what MiniBrowser adds to the page's size.
      for (let i = 0; i < 20; ++i) {
        const [width, height] = await inner();
        if (width > 0 && height > 0) {
          session.chrome = [Math.max(0, viewport.width - width), Math.max(0, viewport.height - height)];
          break;
        }
        await sleep(50);
      }
      if (session.chrome && (session.chrome[0] || session.chrome[1])) await this.setViewport(viewport);
    }
    this.viewportSize = viewport;
  }

  viewport() {
    return this.viewportSize;
  }

  async screenshot({path: file} = {}) {
    const png = Buffer.from(await this.run(driver => driver.takeScreenshot()), 'base64');
    if (file) fs.writeFileSync(file, png);
    return png;
  }

  async $(selector) {
    const found = await this.run(driver => driver.findElements({css: selector}));
    return found.length ? new WebKitElement(this, found[0]) : null;
  }

  async $$(selector) {
    const found = await this.run(driver => driver.findElements({css: selector}));
    return found.map(e => new WebKitElement(this, e));
  }

  $eval(selector, fn, ...args) {
    return this.execute(
        `const e = document.querySelector(arguments[0]);
         if (!e) throw new Error('no element matches ' + arguments[0]);
         return (${fn}).apply(null, [e, ...Array.prototype.slice.call(arguments, 1)]);`,
        selector, ...args);
  }

  $$eval(selector, fn, ...args) {
    return this.execute(
        `return (${fn}).apply(null, [Array.from(document.querySelectorAll(arguments[0])),
                                     ...Array.prototype.slice.call(arguments, 1)]);`,
        selector, ...args);
  }

  async click(selector) {
    const element = await this.$(selector);
    check(element, `${this.tab}: nothing matches ${selector}`);
    await element.click();
  }

  bringToFront() {
    return this.run(() => {});
  }

  isClosed() {
    return this.closed;
  }

  async close() {
    if (this.closed) return;
    await this.run(async driver => {
      await driver.close();
      // The session's first window, which stays, is current until the next command.
      const [first] = await driver.getAllWindowHandles();
      await driver.switchTo().window(first);
      this.session.current = first;
    });
    this.closed = true;
  }
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The browser: its first session, and a session more for each browser context.
async function launchWebKit({driver: driverModule, defaultViewport, channelsFor}) {
  const screen = await startScreen();
  const sessions = [];
  const channelFor = origin => {
    const all = channelsFor();
    return origin === null ? all.map(c => c.channel) :
                             (all.find(c => c.origin === origin) || {}).channel;
  };
  const open = async () => {
    const session = await startSession(driverModule, screen.display, channelFor, defaultViewport);
    sessions.push(session);
    return session;
  };
  let first;
  try {
    first = await open();
  } catch (error) {
    screen.stop();
    throw error;
  }
  const contextOf = session => ({
    newPage: () => session.newPage(),
    close: async () => {
      sessions.splice(sessions.indexOf(session), 1);
      await session.close();
    },
  });
  return {
    ...contextOf(first),
    async createBrowserContext() {
      return contextOf(await open());
    },
    async close() {
      for (const session of sessions.splice(0)) await session.close().catch(() => {});
      screen.stop();
    },
    process: () => screen.child,
  };
}

module.exports = {launchWebKit, miniBrowser, xvfb, driverProgram};
