'use strict';
// Every browser draws the programs, or the page says why not; leaving is never silent.
const test = require('node:test');
const assert = require('node:assert/strict');
const { chromium } = require('playwright-core');
const t = require('../lib.js');

const DRILL = 'Memorka 2.0 - Rychlé učení';

// Whether the windows' canvases hold a drawing (any pixel not transparent).
function drawn(page) {
  return page.evaluate(() => {
    const root = document.getElementById('screen').firstElementChild.shadowRoot;
    return [...root.querySelectorAll('.qt-window canvas')].some((canvas) => {
      const context = canvas.getContext('2d');
      if (!context || !canvas.width || !canvas.height) return false;
      const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
      for (let i = 3; i < pixels.length; i += 4 * 97) if (pixels[i] !== 0) return true;
      return false;
    });
  });
}

test('without WebGL and without WebAssembly', async (s) => {
  const server = await t.serve();
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                          args: ['--no-sandbox', '--disable-3d-apis'] });
  s.after(async () => { await browser.close(); await server.stop(); });

  await s.test('the trainer draws its window and loads the sample with WebGL off', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await t.open(context, server.url, 'trainer');
    assert.equal(await page.evaluate(() => !!document.createElement('canvas').getContext('webgl')),
                 false, 'WebGL is off');
    assert.ok(await drawn(page), 'the window is drawn');
    await t.click(page, 'Button1');
    await t.until(page, () => t.control(page, 'Label6').then((c) => c.text === '20'), 'the sample');
    await context.close();
  });

  await s.test('a browser without WebAssembly is told so in Czech', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(() => { delete window.WebAssembly; });
    await page.goto(`${server.url}trainer.html`);
    await page.waitForFunction(() => /neumí/.test(document.getElementById('status').textContent));
    assert.match(await page.locator('#status').textContent(),
                 /^Tento prohlížeč Memorku spustit neumí/);
    await context.close();
  });
});

test('leaving', async (s) => {
  const server = await t.serve();
  const context = await t.browser(t.profile());
  s.after(async () => { await context.close(); await server.stop(); });

  await s.test('asks first during a drill, and not before', async () => {
    const questions = [];
    let page = await t.open(context, server.url, 'trainer');
    page.on('dialog', (dialog) => { questions.push(dialog.type()); dialog.dismiss(); });
    await t.click(page, 'Edit1'); // the page has been used, so that a browser may ask
    await page.close({ runBeforeUnload: true });
    await page.waitForEvent('close', { timeout: 5000 }).catch(() => {});
    assert.ok(page.isClosed(), 'closed at once with only the selection window');
    assert.deepEqual(questions, []);

    page = await t.open(context, server.url, 'trainer');
    page.on('dialog', (dialog) => { questions.push(dialog.type()); dialog.dismiss(); });
    await t.click(page, 'Button1');
    await t.until(page, () => t.control(page, 'Label6').then((c) => c.text === '20'), 'the sample');
    await t.click(page, 'Button2');
    await t.until(page, (w) => w.some((x) => x.title === DRILL), 'the drill window');
    await t.click(page, 'Button2', DRILL); // START
    await page.close({ runBeforeUnload: true });
    await page.waitForTimeout(500);
    assert.deepEqual(questions, ['beforeunload']);
    assert.ok(!page.isClosed(), 'the drill stays when the learner stays');
    await page.close();
  });

  await s.test('closing the last window leaves a line with a way to start again', async () => {
    const page = await t.open(context, server.url, 'trainer');
    // The selection window's close button in its title bar.
    const close = await page.evaluate(() => {
      const root = document.getElementById('screen').firstElementChild.shadowRoot;
      const buttons = [...root.querySelectorAll('.qt-window .title-bar .action-button')]
        .filter((b) => b.offsetWidth > 0);
      const b = buttons[buttons.length - 1];
      const r = b.getBoundingClientRect(); // in the screen's pixels
      const s = Memorka.scale();
      return { x: (r.x + r.width / 2) * s, y: (r.y + r.height / 2) * s };
    });
    await page.mouse.click(close.x, close.y);
    await page.waitForFunction(() => !!document.getElementById('ended'), null, { timeout: 5000 });
    assert.match(await page.locator('#status').textContent(), /^Program byl ukončen\./);
    await page.getByRole('button', { name: 'Spustit znovu' }).click();
    await page.waitForFunction(() => window.Memorka && Memorka.ready());
    await page.evaluate(() => Memorka.ready().then(() => true));
    assert.equal((await t.windows(page))[0].title, 'Memorka 2.0');
    await page.close();
  });
});
