'use strict';
// The web edition's benchmark: the first paint of the trainer's page, from the start of the
// navigation to its first window drawn, the median of RUNS fresh browsers with empty caches,
// against the same of a one-label Qt page built the same way (target: at most 1.5 times),
// and the size of the trainer's wasm gzipped (target: at most 6 MB). Each figure is printed
// with PASS or FAIL; a FAIL fails the run.
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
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
  pass = judge('trainer.wasm gzipped', gzipped, 'MB', 6) && pass;
  process.exit(pass ? 0 : 1);
})().catch((error) => { console.error(error); process.exit(1); });
