'use strict';
// Dictionaries that come to the learner: a teacher's, shipped beside the pages and taken by
// one click or one link (also without a network once visited), and files from the computer,
// whose import says what it takes.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const t = require('../lib.js');

const LESSON = 'Čeština\r\npes\r\nkočka\r\nryba\r\n---\r\nEnglish\r\ndog\r\ncat\r\nfish\r\n---\r\n';
function cp1250(text) {
  return Buffer.from(Array.from(text, (c) => ({ 'Č': 0xc8, 'č': 0xe8, 'š': 0x9a, 'ů': 0xf9, 'ž': 0x9e })[c] ||
                                             c.charCodeAt(0)));
}

// A copy of the web edition with the lesson "ukol" shipped as a teacher ships it.
function siteWithLesson() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'memorka-site-'));
  const site = path.join(root, path.basename(process.env.MEMORKA_WEB_FOLDER));
  fs.cpSync(process.env.MEMORKA_WEB_FOLDER, site, { recursive: true });
  const lessons = path.join(root, 'lekce');
  fs.mkdirSync(lessons);
  fs.writeFileSync(path.join(lessons, 'ukol.vcb'), cp1250(LESSON));
  execFileSync(path.join(__dirname, '../../../packaging/web/lessons.sh'), [lessons, site],
               { stdio: 'ignore' });
  return site;
}

// Messages of the project page, once there are `count` of them.
async function messages(page, count) {
  await page.waitForFunction((n) => document.querySelectorAll('#messages p').length >= n, count);
  return page.locator('#messages p').allTextContents();
}

test("a teacher's lesson", async (s) => {
  const server = await t.serve(siteWithLesson());
  const dir = t.profile();
  s.after(() => server.stop());

  await s.test('is offered on the project page and taken with one click, asking before it ' +
               'replaces a dictionary of that name', async () => {
    const context = await t.browser(dir);
    const page = await context.newPage();
    await page.goto(`${server.url}index.html`);
    const take = page.getByRole('button', { name: 'Nahrát slovník ukol' });
    await take.click();
    assert.match((await messages(page, 1))[0], /nahrán jako slovník „ukol“\.$/);
    await page.getByRole('button', { name: 'Stáhnout slovník ukol' }).waitFor();
    // Once more: the same bytes, so nothing to ask.
    await take.click();
    assert.match((await messages(page, 2))[1], /už je uložen, jak je\.$/);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await context.close();
  });

  await s.test('a link opens the trainer with "Název" filled, also without a network',
               async () => {
    await server.stop();
    const context = await t.browser(dir, { offline: true });
    const page = await context.newPage();
    await page.goto(`${server.url}trainer.html?slovnik=ukol`);
    await page.waitForFunction(() => window.Memorka && Memorka.ready(), null, { timeout: 60000 });
    await page.evaluate(() => Memorka.ready().then(() => true));
    assert.equal((await t.control(page, 'Edit1')).text, 'ukol');
    await t.click(page, 'Button1');
    await t.until(page, () => t.control(page, 'Label6').then((c) => c.text === '3'), '3 words');
    await context.close();
  });
});

test('a link to a lesson replaces the learner\'s own only when he agrees', async (s) => {
  const server = await t.serve(siteWithLesson());
  const context = await t.browser(t.profile());
  s.after(async () => { await context.close(); await server.stop(); });
  const page = await context.newPage();
  await page.goto(`${server.url}index.html`);
  await page.setInputFiles('#import', [{ name: 'ukol.vcb', mimeType: 'application/octet-stream',
                                          buffer: cp1250('A\r\nx\r\n---\r\nB\r\ny\r\n---\r\n') }]);
  await messages(page, 1);
  const asked = [];
  page.on('dialog', (dialog) => { asked.push(dialog.message()); dialog.dismiss(); });
  await page.goto(`${server.url}index.html?slovnik=ukol`);
  assert.match((await messages(page, 1))[0], /zůstal, jak byl\.$/);
  assert.deepEqual(asked, ['Slovník „ukol“ už je uložen. Nahradit ho?']);
  assert.ok(page.url().endsWith('index.html?slovnik=ukol'), 'the trainer is not opened');
});

test('an import from the computer', async (s) => {
  const server = await t.serve();
  const context = await t.browser(t.profile());
  s.after(async () => { await context.close(); await server.stop(); });
  const page = await context.newPage();
  await page.goto(`${server.url}index.html`);
  const asked = [];
  let answer = false;
  page.on('dialog', (dialog) => {
    asked.push(dialog.message());
    if (answer) dialog.accept(); else dialog.dismiss();
  });
  const noise = Buffer.from(Array.from({ length: 20000 }, (_, i) => (i * 7919 + 13) % 251));
  const file = (name, bytes) => ({ name, mimeType: 'application/octet-stream', buffer: bytes });

  await s.test('refuses a name that no learner can type, and asks about what is no dictionary',
               async () => {
    await page.setInputFiles('#import', [
      file('zvon\u0007ek.vcb', cp1250(LESSON)),
      file('sum.vcb', noise),
      file('seznam.txt', Buffer.from('pes dog\r\nkočka cat\r\n')),
      file('nic.vcb', Buffer.from('A\r\n---\r\nB\r\n---\r\n')),
    ]);
    const got = await messages(page, 4);
    assert.equal(got[0], 'zvon\u0007ek.vcb: Název slovníku obsahuje znak U+0007, který do pole ' +
                         '„Název“ nelze napsat.');
    assert.match(got[1], /^sum\.vcb: nenahrán\. Soubor obsahuje bajty, které nejsou text/);
    assert.match(got[2], /^seznam\.txt: nenahrán\. První seznam má 1 slov, druhý 0/);
    assert.equal(got[3], 'nic.vcb: nenahrán. Slovník neobsahuje žádnou dvojici slov.');
    assert.equal(asked.length, 3, asked.join('\n'));
    assert.equal(await page.locator('#dictionaries li').count(), 0);
  });

  await s.test('takes what the learner confirms; ".txt" and ".vcb.txt" name no dictionary, ' +
               'UTF-8 text comes in as Windows-1250', async () => {
    answer = true;
    await page.setInputFiles('#import', [
      file('nic.vcb', Buffer.from('A\r\n---\r\nB\r\n---\r\n')),
      file('lekce.vcb.txt', cp1250(LESSON)),
      file('zvirata.txt', Buffer.from(LESSON, 'utf8')),
    ]);
    const got = (await messages(page, 7)).slice(4);
    assert.deepEqual(got, ['nic.vcb: nahrán jako slovník „nic“.',
                           'lekce.vcb.txt: nahrán jako slovník „lekce“.',
                           'zvirata.txt: nahrán jako slovník „zvirata“ (převeden z UTF-8 do ' +
                           'Windows-1250).']);
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Stáhnout slovník zvirata' }).click(),
    ]);
    const saved = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'memorka-export-')), 'z.vcb');
    await download.saveAs(saved);
    assert.deepEqual(fs.readFileSync(saved), cp1250(LESSON));
  });
});
