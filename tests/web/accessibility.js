'use strict';
// What a screen reader gets of the programs in the browser: Chromium's accessibility tree
// of the trainer's page (its selection window, then the drill after START and one answer),
// printed as role and name a node, for docs/web.md. Run by ./build.sh web-bench.
const t = require('./lib.js');

const DRILL = 'Memorka 2.0 - Rychlé učení';

async function tree(page, what) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const named = nodes.filter((n) => !n.ignored && n.name && n.name.value)
    .map((n) => `${n.role ? n.role.value : '?'} "${n.name.value}"`);
  console.log(`accessibility tree, ${what}: ${named.length} named nodes`);
  for (const line of named) console.log(`  ${line}`);
}

(async () => {
  const server = await t.serve();
  const context = await t.browser(t.profile());
  try {
    const page = await t.open(context, server.url, 'trainer');
    await t.click(page, 'Button1');
    await t.until(page, () => t.control(page, 'Label6').then((c) => c.text === '20'), 'the sample');
    await tree(page, 'selection window with the sample loaded');
    // Qt 6.8 mirrors the windows into the page only once the reader asks for it with the
    // button it puts there, hidden from the eye: a screen reader activates it with a click
    // event, as here.
    const enable = page.getByRole('button', { name: 'Enable Screen Reader' });
    if (await enable.count()) {
      await enable.dispatchEvent('click');
      await page.waitForTimeout(500);
      await tree(page, 'selection window, after "Enable Screen Reader"');
    }
    await t.click(page, 'Button2');
    await t.until(page, (w) => w.some((x) => x.title === DRILL), 'the drill window');
    await t.click(page, 'Button2', DRILL);
    await t.type(page, 'nesmysl');
    await t.click(page, 'Button3', DRILL);
    await t.until(page, () => t.control(page, 'Label9', DRILL).then((c) => c.text === '1'), 'a verdict');
    const verdict = (await t.control(page, 'Label17', DRILL)).text;
    const word = (await t.control(page, 'Label2', DRILL)).text;
    console.log(`shown: verdict "${verdict}", next word "${word}"`);
    await tree(page, 'drill after a wrong answer');
  } finally {
    await context.close();
    await server.stop();
  }
})().catch((error) => { console.error(error); process.exit(1); });
