'use strict';
// Debian's Firefox ESR, headless, where WebGL is not at hand: the trainer draws its window
// and loads the sample.
const test = require('node:test');
const assert = require('node:assert/strict');
const t = require('../lib.js');
const firefox = require('../firefox.js');

test('Firefox ESR', { skip: !firefox.available() && 'no /usr/bin/firefox-esr' }, async (s) => {
  const server = await t.serve();
  const browser = await firefox.launch();
  s.after(async () => { await browser.stop(); await server.stop(); });

  await s.test('draws the trainer, which loads the sample', async () => {
    await browser.send('WebDriver:Navigate', { url: `${server.url}trainer.html` });
    const result = await browser.send('WebDriver:ExecuteAsyncScript', {
      args: [],
      script: `const done = arguments[arguments.length - 1];
        const wait = () => window.Memorka && Memorka.ready() ? Memorka.ready() :
          new Promise((r) => setTimeout(r, 100)).then(wait);
        wait().then(() => {
          const root = document.getElementById('screen').firstElementChild.shadowRoot;
          const drawn = [...root.querySelectorAll('.qt-window canvas')].some((canvas) => {
            const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            for (let i = 3; i < pixels.length; i += 4 * 97) if (pixels[i] !== 0) return true;
            return false;
          });
          const windows = JSON.parse(Memorka.module.memorkaWindows());
          const button = windows[0].controls.find((c) => c.name === 'Button1');
          const s = Memorka.scale();
          done({ drawn, title: windows[0].title,
                 webgl: !!document.createElement('canvas').getContext('webgl'),
                 button: { x: Math.round((button.x + button.width / 2) * s),
                           y: Math.round((button.y + button.height / 2) * s) } });
        }, (error) => done({ error: String(error) }));`,
    });
    const value = result.value;
    assert.equal(value.error, undefined);
    assert.equal(value.title, 'Memorka 2.0');
    assert.ok(value.drawn, `drawn (WebGL ${value.webgl ? 'on' : 'off'})`);

    await browser.send('WebDriver:PerformActions', { actions: [{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', x: value.button.x, y: value.button.y, origin: 'viewport' },
                { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }] });
    const count = await browser.send('WebDriver:ExecuteAsyncScript', {
      args: [],
      script: `const done = arguments[arguments.length - 1];
        const end = Date.now() + 10000;
        const look = () => {
          const label = JSON.parse(Memorka.module.memorkaWindows())[0].controls
            .find((c) => c.name === 'Label6');
          if (label.text === '20' || Date.now() > end) done(label.text);
          else setTimeout(look, 50);
        };
        look();`,
    });
    assert.equal(count.value, '20');
  });
});
