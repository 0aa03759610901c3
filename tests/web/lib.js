'use strict';
// What the browser suite and the benchmark share: a static server on 127.0.0.1 over the
// web edition's folder, Debian's Chromium driven by playwright-core, and the programs'
// windows as they report them (Memorka.module.memorkaWindows(), widgets/edition_browser.cpp).
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const FOLDER = process.env.MEMORKA_WEB_FOLDER;

// Serves `folder` on a free port of 127.0.0.1; resolves to { url, stop }.
function serve(folder = FOLDER) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, 'serve.py'), folder, '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    const exited = new Promise((done) => server.once('exit', done));
    server.stdout.once('data', (data) => {
      resolve({
        url: String(data).trim(),
        stop: () => { server.kill(); return exited; },
      });
    });
  });
}

function profile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'memorka-chromium-'));
}

// A browser on the profile folder `dir` (a new one each time: a fresh browser); `offline`
// cuts it off the network.
async function browser(dir, { offline = false } = {}) {
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'],
    viewport: { width: 1280, height: 800 },
    acceptDownloads: true,
    offline,
  });
  return context;
}

// Opens the page of `program` and waits until its first window is drawn.
async function open(context, url, program) {
  const page = context.pages().find((p) => p.url() === 'about:blank') || await context.newPage();
  page.on('pageerror', (error) => console.log(`# ${program}: ${error.message}`));
  await page.goto(`${url}${program}.html`);
  await page.waitForFunction(() => window.Memorka && Memorka.ready(), null, { timeout: 60000 });
  await page.evaluate(() => Memorka.ready().then(() => true));
  return page;
}

async function windows(page) {
  return JSON.parse(await page.evaluate(() => Memorka.module.memorkaWindows()));
}

// The control `name` of the shown window titled `title` (any shown window without one).
async function control(page, name, title) {
  for (const window of await windows(page)) {
    if (title && window.title !== title) continue;
    const found = window.controls.find((c) => c.name === name);
    if (found) return found;
  }
  return null;
}

// Waits until `test(windows)` holds; resolves to the windows then.
async function until(page, test, what, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const shown = await windows(page);
    if (await test(shown)) return shown;
    if (Date.now() > end)
      throw new Error(`waited in vain for ${what}: ${JSON.stringify(shown).slice(0, 2000)}`);
    await page.waitForTimeout(50);
  }
}

// The texts of the message boxes on screen.
function boxes(shown) {
  return shown.filter((w) => w.class === 'QMessageBox').map((w) => {
    const label = w.controls.find((c) => c.name === 'qt_msgbox_label');
    return label ? label.text : '';
  });
}

// The scale at which the page draws the programs' screen (memorka.js).
async function scale(page) {
  return page.evaluate(() => Memorka.scale());
}

// Where the middle of a control is on the page: the windows report their places on the
// screen, which the page scales.
async function middle(page, name, title) {
  const found = await control(page, name, title);
  if (!found) throw new Error(`no control ${name}`);
  const s = await scale(page);
  return { x: (found.x + found.width / 2) * s, y: (found.y + found.height / 2) * s };
}

// Clicks the middle of a control, as the learner would.
async function click(page, name, title) {
  const { x, y } = await middle(page, name, title);
  await page.mouse.click(x, y);
  await page.waitForTimeout(30);
}

// Taps the middle of a control with a finger.
async function tap(page, name, title) {
  const { x, y } = await middle(page, name, title);
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(30);
}

// Types `text` key by key, as a keyboard of the learner's language does: a letter that a US
// keyboard lacks ("č") comes as a key of its own (a Czech keyboard's), not pasted in.
async function type(page, text) {
  let session = null;
  for (const c of text) {
    if (c === '\n') {
      await page.keyboard.press('Enter');
    } else if (c.charCodeAt(0) < 128) {
      await page.keyboard.press(c);
    } else {
      session = session || await page.context().newCDPSession(page);
      await session.send('Input.dispatchKeyEvent',
                         { type: 'keyDown', key: c, text: c, unmodifiedText: c });
      await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: c });
    }
  }
  if (session) await session.detach();
}

// Replaces the text of a line edit (of the window titled `title`, if given) as typed: click,
// select all, type.
async function fill(page, name, text, title) {
  await click(page, name, title);
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  await type(page, text);
}

module.exports = { serve, profile, browser, open, windows, control, until, boxes, scale, middle, click,
                   tap, type, fill };
