'use strict';
// The trainer as a screen reader finds it in the browser: Chromium's accessibility tree of
// the page (Qt's mirrored windows, switched on from the start) and the page's live region,
// which says what the desktop's screen reader is told.
const test = require('node:test');
const assert = require('node:assert/strict');
const t = require('../lib.js');

const DRILL = 'Memorka 2.0 - Rychlé učení';

// The nodes of the page's accessibility tree that a screen reader meets, as
// { role, name, description, value }.
async function tree(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const text = (property) => (property && property.value !== undefined ? String(property.value) : '');
  return nodes.filter((n) => !n.ignored).map((n) => ({
    role: text(n.role),
    name: text(n.name),
    description: text(n.description),
    value: text(n.value),
  }));
}

// The live region's last line, once `test` holds for it.
async function said(page, test, what) {
  const end = Date.now() + 10000;
  for (;;) {
    const line = await page.evaluate(() => {
      const last = document.getElementById('speech').lastElementChild;
      return last ? last.textContent : '';
    });
    if (test(line)) return line;
    if (Date.now() > end) throw new Error(`waited in vain for ${what}: "${line}"`);
    await page.waitForTimeout(50);
  }
}

test('the trainer heard in the browser', async (s) => {
  const server = await t.serve();
  const context = await t.browser(t.profile());
  s.after(async () => { await context.close(); await server.stop(); });
  const page = await t.open(context, server.url, 'trainer');

  await s.test('its windows are mirrored at once: labels as text, fields by their names',
               async () => {
    let nodes = [];
    const end = Date.now() + 10000;
    while (!nodes.some((n) => n.name === 'Nahrát slovník') && Date.now() < end) {
      await page.waitForTimeout(100);
      nodes = await tree(page);
    }
    assert.ok(!nodes.some((n) => n.name === 'Enable Screen Reader'), 'no button to ask for it');
    assert.ok(nodes.some((n) => n.role === 'button' && n.name === 'Nahrát slovník'));
    assert.ok(nodes.some((n) => n.role === 'StaticText' && n.name === 'Výběr slovníku'),
              'a label is text');
    const boxes = nodes.filter((n) => n.role === 'textbox');
    assert.ok(boxes.some((n) => /^Název/.test(n.name)), JSON.stringify(boxes));
    assert.deepEqual(boxes.filter((n) => !n.name), [], 'every text box has a name');
  });

  await s.test('a load is said with its languages and its word count', async () => {
    await t.fill(page, 'Edit1', 'lekce1');
    await t.click(page, 'Button1');
    const line = await said(page, (l) => l.includes('Jazyky'), 'the load');
    assert.match(line, /Jazyky: Čeština, English\. Počet slov ve slovníku: 20/);
  });

  await s.test('an answer is said with its verdict, its correction, the knowledge and the next ' +
               'word; the answer field is named and described by the word', async () => {
    await t.click(page, 'Button2');
    await t.until(page, (w) => w.some((x) => x.title === DRILL), 'the drill window');
    await t.click(page, 'Button2', DRILL); // START
    const first = (await t.control(page, 'Label2', DRILL)).text;
    await said(page, (l) => l.includes(`Slovo: ${first}`), 'the first word');
    await page.keyboard.type('nesmysl');
    await t.click(page, 'Button3', DRILL); // OK
    await t.until(page, () => t.control(page, 'Label9', DRILL).then((c) => c.text === '1'),
                  'the wrong answer counted');
    const next = (await t.control(page, 'Label2', DRILL)).text;
    const line = await said(page, (l) => l.includes('Špatně'), 'the verdict');
    assert.match(line, new RegExp(`Špatně\\. Správně má být: .+\\. Tvé znalosti: 0%\\. Slovo: ${next}\\.$`));

    // Back in the answer field, it is described by the word again (after the announcement
    // its description is held back, so that the reader does not say the word twice).
    await page.keyboard.press('Tab');
    await page.keyboard.press('Shift+Tab');
    const back = await said(page, (l) => l.includes('Překlad :, textové pole, Slovo'),
                            'the focus back in the answer field');
    assert.match(back, new RegExp(`Překlad :, textové pole, Slovo: ${next}\\.$`));
    const fields = (await tree(page)).filter((n) => n.role === 'textbox' && /^Překlad/.test(n.name));
    assert.deepEqual(fields.map((n) => n.description), [`Slovo: ${next}`, `Slovo: ${next}`],
                     'the mirrored answer field and the box the keys reach');
    // The box the keys reach holds what the answer field holds (now nothing), never the
    // name typed into "Název" before it, nor the last answer.
    const keys = await page.evaluate(() => Array.from(document.querySelectorAll('input'))
      .filter((i) => i['data-qinputcontext'] !== undefined)
      .map((i) => ({ value: i.value, label: i.getAttribute('aria-label') })));
    assert.equal(keys.length, 1);
    assert.equal(keys[0].value, '');
    assert.match(keys[0].label, /^Překlad/);
  });

  await s.test('a message box is said with its kind', async () => {
    await t.click(page, 'Button1', DRILL); // Ukončit
    await t.fill(page, 'Edit1', 'nic');
    await t.click(page, 'Button1');
    await t.until(page, (w) => t.boxes(w).includes('File not found.'), 'the error box');
    await said(page, (l) => l.includes('File not found.'), 'the box');
    assert.match(await said(page, () => true, ''), /Chyba: File not found\./);
    await page.keyboard.press('Enter');
  });
});
