'use strict';
// Dictionaries kept in the browser: a save outlives the browser, the pages start without a
// network once visited, and dictionaries go in from the computer and out to it unchanged.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const t = require('../lib.js');

const ACTION = 'Memorka 2.0 [Editor slovníků]';
const EDITING = 'Memorka 2.0 [Editování slovníku]';

// Windows-1250 bytes of the text, for the letters these tests use.
const CP1250 = { 'Č': 0xc8, 'č': 0xe8, 'š': 0x9a, 'ť': 0x9d, 'ž': 0x9e, 'ů': 0xf9, 'ň': 0xf2,
                 'ý': 0xfd, 'í': 0xed, 'é': 0xe9, 'á': 0xe1, 'ř': 0xf8 };
function cp1250(text) {
  return Buffer.from(Array.from(text, (c) => CP1250[c] || c.charCodeAt(0)));
}

test('a dictionary saved in the editor', async (s) => {
  const server = await t.serve();
  const dir = t.profile();
  s.after(() => server.stop());

  await s.test('is confirmed once kept, and the trainer loads it after a browser restart',
               async () => {
    let context = await t.browser(dir);
    let page = await t.open(context, server.url, 'editor');
    await t.click(page, 'RadioButton2', ACTION); // Vytvořit nový slovník
    await t.click(page, 'Button1', ACTION);
    await t.until(page, (w) => w.some((x) => x.title === EDITING), 'the editing window');
    await t.fill(page, 'Edit1', 'zvirata', EDITING);
    await t.fill(page, 'Edit2', 'Čeština', EDITING);
    await t.fill(page, 'Edit3', 'English', EDITING);
    await t.click(page, 'memo1', EDITING);
    await t.type(page, 'pes\nkočka');
    await t.click(page, 'Memo2', EDITING);
    await t.type(page, 'dog\ncat');
    await t.click(page, 'Button1', EDITING); // Uložit
    await t.until(page, (w) => t.boxes(w).includes('Slovník s názvem: zvirata byl úspěšně uložen.'),
                  'the confirmation');
    // The service worker has kept the pages by now, for the offline start below.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await context.close(); // at once, as a learner closes the browser

    context = await t.browser(dir);
    page = await t.open(context, server.url, 'trainer');
    await t.fill(page, 'Edit1', 'zvirata');
    await t.click(page, 'Button1');
    await t.until(page, () => t.control(page, 'Label6').then((c) => c.text === '2'), '2 words');
    assert.equal((await t.control(page, 'Label3')).text, 'Čeština');
    assert.deepEqual((await t.control(page, 'ListBox1')).items, ['pes', 'kočka', '---']);
    await context.close();
  });

  await s.test('the trainer starts without a network after a first visit', async () => {
    await server.stop();
    const context = await t.browser(dir, { offline: true });
    const page = await t.open(context, server.url, 'trainer');
    assert.equal((await t.windows(page))[0].title, 'Memorka 2.0');
    await context.close();
  });
});

// Creates the dictionary `name` in the editor of `page` and saves it; resolves once the
// confirmation is shown.
async function save(page, name, first, second) {
  await page.bringToFront();
  await t.click(page, 'RadioButton2', ACTION);
  await t.click(page, 'Button1', ACTION);
  await t.until(page, (w) => w.some((x) => x.title === EDITING), 'the editing window');
  await t.fill(page, 'Edit1', name, EDITING);
  await t.fill(page, 'Edit2', 'A', EDITING);
  await t.fill(page, 'Edit3', 'B', EDITING);
  await t.click(page, 'memo1', EDITING);
  await t.type(page, first);
  await t.click(page, 'Memo2', EDITING);
  await t.type(page, second);
  await t.click(page, 'Button1', EDITING);
  const confirmation = `Slovník s názvem: ${name} byl úspěšně uložen.`;
  await t.until(page, (w) => t.boxes(w).includes(confirmation), 'the confirmation');
  await page.keyboard.press('Enter');
}

test('two tabs', async (s) => {
  const server = await t.serve();
  const context = await t.browser(t.profile());
  s.after(async () => { await context.close(); await server.stop(); });

  await s.test('saving one dictionary leave the last save whole, and neither undoes the other',
               async () => {
    const first = await t.open(context, server.url, 'editor');
    const second = await t.open(context, server.url, 'editor');
    await save(first, 'spor', 'jedna\ndva\ntri', 'one\ntwo\nthree');
    await save(second, 'spor', 'ctyri', 'four');
    await save(first, 'jiny', 'pet', 'five'); // saves its own file only
    await first.close();
    await second.close();
    for (const [name, words] of [['spor', ['ctyri', '---']], ['jiny', ['pet', '---']]]) {
      const trainer = await t.open(context, server.url, 'trainer');
      await t.fill(trainer, 'Edit1', name);
      await t.click(trainer, 'Button1');
      await t.until(trainer, () => t.control(trainer, 'Label6').then((c) => c.text === '1'),
                    `${name} loaded`);
      assert.deepEqual((await t.control(trainer, 'ListBox1')).items, words);
      await trainer.close();
    }
  });
});

test('dictionaries in and out on the project page', async (s) => {
  const server = await t.serve();
  const context = await t.browser(t.profile());
  s.after(async () => { await context.close(); await server.stop(); });
  const files = fs.mkdtempSync(path.join(os.tmpdir(), 'memorka-import-'));
  const czech = cp1250('Čeština\r\nžluťoučký kůň\r\npříliš\r\n---\r\nEnglish\r\nyellow horse\r\ntoo\r\n---\r\n');
  fs.writeFileSync(path.join(files, 'kun.vcb'), czech);
  fs.writeFileSync(path.join(files, 'dlouhy.vcb'), 'a\r\n' + 'x'.repeat(10001) + '\r\n---\r\n');
  const page = await context.newPage();
  await page.goto(`${server.url}index.html`);

  await s.test('an imported Windows-1250 file with Czech letters loads in the trainer', async () => {
    await page.setInputFiles('#import', [path.join(files, 'kun.vcb'), path.join(files, 'dlouhy.vcb')]);
    await page.waitForFunction(() => document.querySelectorAll('#messages p').length === 2);
    const messages = await page.locator('#messages p').allTextContents();
    assert.equal(messages[0], 'kun.vcb: nahrán jako slovník „kun“.');
    assert.equal(messages[1], 'dlouhy.vcb: Slovník nelze načíst: řádek 2 má více než 10000 znaků.');
    const trainer = await t.open(context, server.url, 'trainer');
    await t.fill(trainer, 'Edit1', 'kun');
    await t.click(trainer, 'Button1');
    await t.until(trainer, () => t.control(trainer, 'Label6').then((c) => c.text === '2'), '2 words');
    assert.equal((await t.control(trainer, 'Label3')).text, 'Čeština');
    assert.deepEqual((await t.control(trainer, 'ListBox1')).items, ['žluťoučký kůň', 'příliš', '---']);
    await trainer.close();
  });

  await s.test('an exported dictionary has its bytes', async () => {
    await page.reload();
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Stáhnout slovník kun' }).click(),
    ]);
    assert.equal(download.suggestedFilename(), 'kun.vcb');
    const saved = path.join(files, 'exported.vcb');
    await download.saveAs(saved);
    assert.deepEqual(fs.readFileSync(saved), czech);
  });
});
