'use strict';
// The web edition's benchmark: the first paint of the trainer's page, from the start of the
// navigation to its first window drawn, the median of RUNS fresh browsers with empty caches,
// against the same of a one-label Qt page built the same way (target: at most 1.5 times),
// the size of the trainer's wasm gzipped (target: at most 5 MB), and in ms the trainer's load
// of a dictionary of 10^5 pairs (imported on the project page; from the press of "Nahrát
// slovník" until the count is shown) and of one answer at 10^5 (from the press of OK until
// the counter shows it). Each judged figure is printed with PASS or
// FAIL; a FAIL fails the run.
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const os = require('node:os');
const t = require('./lib.js');

const RUNS = Number(process.env.RUNS || 5);
const LABEL_FOLDER = process.env.MEMORKA_WEB_LABEL_FOLDER;

async function firstPaint(folder, program) {
  const times = [];
  const server = await t.serve(folder);
  try {
    for (let run = 0; run < RUNS; ++run) {
      const context = await t.browser(t.profile());
      const page = await context.newPage();
      await page.goto(`${server.url}${program}.html`);
      await page.waitForFunction(() => window.Memorka && Memorka.ready(), null, { timeout: 60000 });
      await page.evaluate(() => Memorka.ready().then(() => true));
      times.push(await page.evaluate(() => performance.getEntriesByName('memorka-first-paint')[0].startTime));
      await context.close();
    }
  } finally {
    await server.stop();
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

function judge(name, value, unit, limit) {
  const pass = value <= limit;
  console.log(`${name}: ${value.toFixed(2)} ${unit} (target <= ${limit} ${unit}) ${pass ? 'PASS' : 'FAIL'}`);
  return pass;
}

// A dictionary of `count` pairs, as the trainer's file holds it.
function bigDictionary(count) {
  const first = [], second = [];
  for (let i = 0; i < count; ++i) {
    first.push(`slovo${i}`);
    second.push(`word${i}`);
  }
  return ['Cestina', ...first, '---', 'English', ...second, '---', ''].join('\r\n');
}

async function largeDictionary(folder, count) {
  const server = await t.serve(folder);
  const context = await t.browser(t.profile());
  try {
    const files = fs.mkdtempSync(path.join(os.tmpdir(), 'memorka-bench-'));
    fs.writeFileSync(path.join(files, 'velky.vcb'), bigDictionary(count));
    const index = await context.newPage();
    await index.goto(`${server.url}index.html`);
    await index.setInputFiles('#import', path.join(files, 'velky.vcb'));
    await index.waitForFunction(() => document.querySelectorAll('#messages p').length === 1,
                                null, { timeout: 60000 });

    const page = await t.open(context, server.url, 'trainer');
    await t.fill(page, 'Edit1', 'velky');
    await page.evaluate(() => {
      window.addEventListener('pointerdown', () => { window.memorkaClickAt = performance.now(); },
                              true);
    });
    // From the press of the button until a look at the control named `name` (of the window
    // titled `title`) finds `text`, the looks taken in the page one after another: the time
    // of the look that finds it (its start) counts, not its own.
    async function until(name, title, text, press) {
      await t.click(page, press, title);
      return page.evaluate(async ({ name, title, text }) => {
        for (;;) {
          const at = performance.now();
          const shown = JSON.parse(Memorka.module.memorkaWindows())
            .filter((w) => !title || w.title === title)
            .flatMap((w) => w.controls).find((c) => c.name === name);
          if (shown && shown.text === text) return at - window.memorkaClickAt;
          await new Promise((resolve) => setTimeout(resolve, 0));
        }
      }, { name, title, text });
    }
    const load = await until('Label6', 'Memorka 2.0', String(count), 'Button1');
    await t.click(page, 'Button2');
    await t.until(page, (w) => w.some((x) => x.title === DRILL), 'the drill window', 60000);
    await t.click(page, 'Button2', DRILL); // START
    await page.keyboard.type('nesmysl');
    const answer = await until('Label9', DRILL, '1', 'Button3');
    return { load, answer };
  } finally {
    await context.close();
    await server.stop();
  }
}

const DRILL = 'Memorka 2.0 - Rychlé učení';

(async () => {
  const folder = process.env.MEMORKA_WEB_FOLDER;
  const trainer = await firstPaint(folder, 'trainer');
  const label = await firstPaint(LABEL_FOLDER, 'label');
  console.log(`first paint, median of ${RUNS} fresh browsers: trainer ${trainer.toFixed(0)} ms, ` +
              `one-label page ${label.toFixed(0)} ms`);
  let pass = judge('first paint ratio (trainer / one label)', trainer / label, 'x', 1.5);
  const wasm = fs.readFileSync(path.join(folder, 'trainer.wasm'));
  const gzipped = zlib.gzipSync(wasm, { level: 9 }).length / 1e6;
  console.log(`trainer.wasm: ${(wasm.length / 1e6).toFixed(2)} MB, gzipped ${gzipped.toFixed(2)} MB`);
  pass = judge('trainer.wasm gzipped', gzipped, 'MB', 5) && pass;
  const large = await largeDictionary(folder, 100000);
  console.log(`load of 10^5 pairs: ${large.load.toFixed(0)} ms; ` +
              `one answer at 10^5: ${large.answer.toFixed(1)} ms`);
  process.exit(pass ? 0 : 1);
})().catch((error) => { console.error(error); process.exit(1); });
