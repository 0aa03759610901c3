'use strict';
// The trainer in the browser: its window, the sample, the drill, an error box.
const test = require('node:test');
const assert = require('node:assert/strict');
const t = require('../lib.js');

const DRILL = 'Memorka 2.0 - Rychlé učení';

test('the trainer', async (s) => {
  const server = await t.serve();
  const context = await t.browser(t.profile());
  s.after(async () => { await context.close(); await server.stop(); });
  const page = await t.open(context, server.url, 'trainer');

  await s.test('shows its window with its title, placed as on a desktop', async () => {
    const [window] = await t.windows(page);
    assert.equal(window.title, 'Memorka 2.0');
    assert.ok(window.x > 0 && window.y > 0, `at ${window.x}, ${window.y}`);
    assert.ok(window.width < 1280 && window.height < 800);
  });

  await s.test('a missing dictionary gives its error box, and the program goes on', async () => {
    await t.fill(page, 'Edit1', 'nic');
    await t.click(page, 'Button1');
    await t.until(page, (w) => t.boxes(w).includes('File not found.'), 'the error box');
    await page.keyboard.press('Enter');
    await t.until(page, (w) => t.boxes(w).length === 0, 'the box to close');
    assert.equal((await t.control(page, 'Label6')).text, '0');
  });

  let first, second;
  await s.test('loads the sample: 20 words', async () => {
    await t.fill(page, 'Edit1', 'lekce1');
    await t.click(page, 'Button1');
    await t.until(page, () => t.control(page, 'Label6').then((c) => c.text === '20'),
                  'the count label to read 20');
    first = (await t.control(page, 'ListBox1')).items;
    second = (await t.control(page, 'ListBox2')).items;
    assert.equal(first.length, 21);
    assert.equal(first[20], '---');
  });

  await s.test('START, a right and a wrong answer change the counters and the list', async () => {
    await t.click(page, 'Button2');
    await t.until(page, (w) => w.some((x) => x.title === DRILL), 'the drill window');
    await t.click(page, 'Button2', DRILL); // START
    let answer = await t.control(page, 'Edit1', DRILL);
    assert.ok(answer.focus, 'the answer field has the focus after START');
    const word = (await t.control(page, 'Label2', DRILL)).text;
    const index = first.indexOf(word) >= 0 ? first.indexOf(word) : second.indexOf(word);
    const translation = first.indexOf(word) >= 0 ? second[index] : first[index];
    await t.type(page, translation); // the word drawn may be Czech: "kočka"
    await t.click(page, 'Button3', DRILL); // OK
    await t.until(page, () => t.control(page, 'Label8', DRILL).then((c) => c.text === '1'),
                  'the right answer counted');
    assert.equal((await t.control(page, 'Label8', DRILL)).text, '1');
    assert.equal((await t.control(page, 'Label9', DRILL)).text, '0');
    answer = await t.control(page, 'Edit1', DRILL);
    assert.ok(answer.focus, 'the answer field has the focus after OK');
    assert.equal(answer.text, '');

    const next = (await t.control(page, 'Label2', DRILL)).text;
    await page.keyboard.type('nesmysl');
    await t.click(page, 'Button3', DRILL);
    const shown = await t.until(page, (w) => {
      const drill = w.find((x) => x.title === DRILL);
      return drill && drill.controls.find((c) => c.name === 'Label9').text === '1';
    }, 'the wrong answer counted');
    const drill = shown.find((x) => x.title === DRILL);
    assert.equal(drill.controls.find((c) => c.name === 'Label8').text, '1');
    const wrong = drill.controls.find((c) => c.name === 'ListBox1').items;
    assert.ok(wrong.some((entry) => entry.includes(next)), `${next} in ${wrong}`);
  });
});
