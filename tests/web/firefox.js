'use strict';
// Debian's Firefox ESR, headless, driven over its Marionette protocol (length:JSON messages
// over TCP on 127.0.0.1), which needs nothing beyond Firefox itself: playwright-core drives
// only a Firefox of its own.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');

const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';

function available() {
  return fs.existsSync(FIREFOX);
}

// Starts Firefox on a fresh profile; resolves to { send(command, parameters), stop() }.
async function launch({ width = 1280, height = 800 } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'memorka-firefox-'));
  // Port 0: Marionette takes a free port and writes it to MarionetteActivePort.
  fs.writeFileSync(path.join(profile, 'user.js'), 'user_pref("marionette.port", 0);\n');
  const firefox = spawn(FIREFOX, ['--headless', '--marionette', '--no-remote', '--profile', profile,
                                  '--window-size', `${width},${height}`],
                        { stdio: 'ignore' });
  const exited = new Promise((resolve) => firefox.once('exit', resolve));
  const portFile = path.join(profile, 'MarionetteActivePort');
  const end = Date.now() + 60000;
  while (!fs.existsSync(portFile) || !fs.readFileSync(portFile, 'utf8').trim()) {
    if (Date.now() > end) { firefox.kill(); throw new Error('Firefox did not start Marionette'); }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const socket = net.connect(Number(fs.readFileSync(portFile, 'utf8').trim()), '127.0.0.1');
  let buffer = Buffer.alloc(0);
  const waiting = new Map();
  let greeted;
  const greeting = new Promise((resolve) => { greeted = resolve; });
  socket.on('data', (data) => {
    buffer = Buffer.concat([buffer, data]);
    for (;;) {
      const colon = buffer.indexOf(':');
      if (colon < 0) break;
      const length = Number(buffer.subarray(0, colon).toString());
      if (buffer.length < colon + 1 + length) break;
      const message = JSON.parse(buffer.subarray(colon + 1, colon + 1 + length).toString());
      buffer = buffer.subarray(colon + 1 + length);
      if (!Array.isArray(message)) { greeted(); continue; }
      const [, id, error, result] = message;
      const reply = waiting.get(id);
      waiting.delete(id);
      if (error) reply.reject(new Error(`${error.error}: ${error.message}`));
      else reply.resolve(result);
    }
  });
  await greeting;
  let lastId = 0;
  function send(command, parameters = {}) {
    const id = ++lastId;
    const text = Buffer.from(JSON.stringify([0, id, command, parameters]));
    socket.write(`${text.length}:`);
    socket.write(text);
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
  }
  await send('WebDriver:NewSession', { capabilities: { alwaysMatch: { acceptInsecureCerts: true } } });
  return {
    send,
    async stop() {
      socket.destroy();
      firefox.kill();
      await exited;
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

module.exports = { available, launch };
