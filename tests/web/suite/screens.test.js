'use strict';
// Every screen and every finger: each window whole on phones, a tablet, a zoomed page and a
// large screen, re-fitted when the phone turns; what a phone keyboard types arrives as shown.
const test = require('node:test');
const assert = require('node:assert/strict');
const { chromium } = require('playwright-core');
const t = require('../lib.js');

const DRILL = 'Memorka 2.0 - Rychlé učení';
const EDITING = 'Memorka 2.0 [Editování slovníku]';
const PHONE = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

// The shown windows with their frames (title bar, border) on the page, and the viewport.
async function framesOnPage(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const s = Memorka.scale();
    const root = screen.firstElementChild.shadowRoot;
    const frames = [...root.querySelectorAll('.qt-window')].filter((w) => w.offsetWidth > 0)
      .map((w) => ({
        left: (screen.offsetLeft + w.offsetLeft) * s - scrollX,
        top: (screen.offsetTop + w.offsetTop) * s - scrollY,
        right: (screen.offsetLeft + w.offsetLeft + w.offsetWidth) * s - scrollX,
        bottom: (screen.offsetTop + w.offsetTop + w.offsetHeight) * s - scrollY,
      }));
    return { frames, scale: s, width: innerWidth, height: innerHeight };
  });
}

function assertWhole({ frames, width, height }, what) {
  assert.ok(frames.length > 0, `${what}: no window`);
  for (const f of frames) {
    assert.ok(f.left >= 0 && f.top >= 0 && f.right <= width + 0.5 && f.bottom <= height + 0.5,
              `${what}: a window at ${JSON.stringify(f)} in ${width}x${height}`);
  }
}

// Loads the sample and opens the drill, tapping or clicking as the device does.
async function openDrill(page, touch) {
  const press = touch ? t.tap : t.click;
  await press(page, 'Button1'); // Nahrát slovník
  await t.until(page, () => t.control(page, 'Label6').then((c) => c.text === '20'), 'the sample');
  await press(page, 'Button2'); // Spustit zkoušení
  await t.until(page, (w) => w.some((x) => x.title === DRILL), 'the drill window');
  await page.waitForTimeout(100); // the page fits the new window in the next frame
}

test('every screen', async (s) => {
  const server = await t.serve();
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                          args: ['--no-sandbox'] });
  s.after(async () => { await browser.close(); await server.stop(); });

  const screens = [
    ['a phone, 360x640', { viewport: { width: 360, height: 640 }, ...PHONE }],
    ['a phone, 390x844, landscape', { viewport: { width: 844, height: 390 }, ...PHONE }],
    ['a tablet, 768x1024', { viewport: { width: 768, height: 1024 }, isMobile: true,
                             hasTouch: true, deviceScaleFactor: 2 }],
    ['1366x768 at page zoom 200 %', { viewport: { width: 683, height: 384 },
                                      deviceScaleFactor: 2 }],
    ['1920x1080', { viewport: { width: 1920, height: 1080 } }],
  ];
  for (const [name, options] of screens) {
    await s.test(`the selection and the drill window whole on ${name}`, async () => {
      const context = await browser.newContext(options);
      const page = await t.open(context, server.url, 'trainer');
      assertWhole(await framesOnPage(page), 'the selection window');
      await openDrill(page, options.hasTouch);
      const shown = await framesOnPage(page);
      assertWhole(shown, 'the drill');
      if (options.viewport.width >= 1920)
        assert.ok(shown.scale >= 1.5, `drawn at ${shown.scale} on a large screen`);
      await context.close();
    });
  }

  await s.test('a finger\'s swipe scrolls a list', async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, ...PHONE });
    const page = await t.open(context, server.url, 'trainer');
    await t.tap(page, 'Button1');
    await t.until(page, () => t.control(page, 'Label6').then((c) => c.text === '20'), 'the sample');
    const list = await t.control(page, 'ListBox1');
    const s = await t.scale(page);
    // The text of the list's first row, as drawn (inside the frame, left of the scroll bar);
    // the swipe starts well below it, where a tap has put the focus first.
    const row = { x: (list.x + 4) * s, y: (list.y + 3) * s, width: (list.width - 24) * s,
                  height: 8 * s };
    const x = row.x + row.width / 2;
    const y = (list.y + list.height * 0.8) * s;
    await page.touchscreen.tap(x, y);
    await page.waitForTimeout(300);
    const before = await page.screenshot({ clip: row });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    for (let step = 1; step <= 6; ++step) {
      await cdp.send('Input.dispatchTouchEvent',
                     { type: 'touchMove', touchPoints: [{ x, y: y - step * 8, id: 1 }] });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(800);
    assert.ok(!before.equals(await page.screenshot({ clip: row })), 'the first row scrolled away');
    await context.close();
  });

  await s.test('turned, the phone fits the drill again; a finger moves a window', async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, ...PHONE });
    const page = await t.open(context, server.url, 'trainer');
    await openDrill(page, true);
    assertWhole(await framesOnPage(page), 'portrait');
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(300);
    assertWhole(await framesOnPage(page), 'landscape');
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForTimeout(300);
    assertWhole(await framesOnPage(page), 'portrait again');

    // The drill window's title bar, dragged 40 px down with a finger.
    const bar = await page.evaluate(() => {
      const root = document.getElementById('screen').firstElementChild.shadowRoot;
      const windows = [...root.querySelectorAll('.qt-window')].filter((w) => w.offsetWidth > 0);
      const top = windows.sort((a, b) => b.style.zIndex - a.style.zIndex)[0];
      const name = top.querySelector('.window-name');
      const s = Memorka.scale();
      return { x: (top.offsetLeft + name.offsetLeft + 5) * s, y: (top.offsetTop + 8) * s };
    });
    const before = (await t.windows(page)).find((w) => w.title === DRILL);
    const cdp = await context.newCDPSession(page);
    const touch = (type, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: bar.x, y, id: 1 }] });
    await touch('touchStart', bar.y);
    for (let step = 1; step <= 4; ++step) await touch('touchMove', bar.y + step * 10);
    await touch('touchEnd');
    await page.waitForTimeout(100);
    const after = (await t.windows(page)).find((w) => w.title === DRILL);
    assert.ok(after.y > before.y, `the window at ${before.y}, then at ${after.y}`);
    await context.close();
  });
});

// Types into the focused field as a phone keyboard does it: "letters" key by key, "commit"
// a word at once (a suggestion tapped), "compose" as Gboard and iOS compose it.
async function phoneType(page, how, text) {
  const cdp = await page.context().newCDPSession(page);
  if (how === 'letters') {
    for (const c of text) await cdp.send('Input.insertText', { text: c });
  } else if (how === 'commit') {
    await cdp.send('Input.insertText', { text });
  } else {
    const letters = [...text];
    for (let n = 1; n <= letters.length; ++n) {
      const part = letters.slice(0, n).join('');
      await cdp.send('Input.imeSetComposition',
                     { text: part, selectionStart: part.length, selectionEnd: part.length });
    }
    await cdp.send('Input.insertText', { text });
  }
  await cdp.detach();
  await page.waitForTimeout(50);
}

test('a phone keyboard', async (s) => {
  const server = await t.serve();
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                          args: ['--no-sandbox'] });
  s.after(async () => { await browser.close(); await server.stop(); });

  for (const [orientation, viewport] of [['portrait', { width: 390, height: 844 }],
                                         ['landscape', { width: 844, height: 390 }]]) {
    await s.test(`types "dům" whole in ${orientation}: the answer, "Název", the editor`,
                 async () => {
      const context = await browser.newContext({ viewport, ...PHONE });
      // Each field takes the word three ways, and Backspace works after each.
      async function tryField(page, name, title) {
        for (const how of ['letters', 'commit', 'compose']) {
          await t.tap(page, name, title);
          await page.keyboard.press('Control+A');
          await page.keyboard.press('Backspace');
          await phoneType(page, how, 'dům');
          assert.equal((await t.control(page, name, title)).text, 'dům',
                       `${name} of ${title}, ${how}`);
          await page.keyboard.press('Backspace');
          assert.equal((await t.control(page, name, title)).text, 'dů', `Backspace after ${how}`);
        }
      }
      const editor = await t.open(context, server.url, 'editor');
      await t.tap(editor, 'RadioButton2');
      await t.tap(editor, 'Button1');
      await t.until(editor, (w) => w.some((x) => x.title === EDITING), 'the editing window');
      await tryField(editor, 'Edit1', EDITING);
      await tryField(editor, 'memo1', EDITING);

      const trainer = await t.open(context, server.url, 'trainer');
      await tryField(trainer, 'Edit1', 'Memorka 2.0'); // Název
      await t.tap(trainer, 'Edit1');
      await trainer.keyboard.press('Control+A');
      await phoneType(trainer, 'commit', 'lekce1');
      await openDrill(trainer, true);
      await t.tap(trainer, 'Button2', DRILL); // START
      await tryField(trainer, 'Edit1', DRILL);
      await context.close();
    });
  }
});
