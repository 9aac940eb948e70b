// The WebAssembly page in a real browser (headless chromium through puppeteer-core), checked
// against the headless backend of the native program: the same input script is played in both,
// and what the page shows and offers for download must equal what the native program draws and
// writes.
//
//   node browser_test.mjs PAGE_DIR NATIVE_BIN_DIR DATA_DIR
//
// Prints one line per check and a closing "N passed, N failed"; exits non-zero on a failure.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const [pageDir, binDir, dataDir] = process.argv.slice(2).map((argument) => path.resolve(argument));
const require = createRequire(path.join(process.env.PUPPETEER_DIR || process.cwd(), 'package.json'));
const puppeteer = require('puppeteer-core');

let passed = 0;
let failed = 0;
function check(name, ok, detail) {
  if (ok) {
    passed++;
    console.log(`ok   ${name}`);
  } else {
    failed++;
    console.log(`FAIL ${name}${detail ? ': ' + detail : ''}`);
  }
}

// ---- the native program, headless --------------------------------------------------------------

function runHeadless(program, scriptLines, directory) {
  fs.writeFileSync(path.join(directory, 'script.txt'), scriptLines.join('\n') + '\n');
  const result = spawnSync(path.join(binDir, program), [], {
    cwd: directory,
    encoding: 'utf8',
    timeout: 120000,
    env: {
      PATH: process.env.PATH,
      VORLIN_HOST: 'headless',
      VORLIN_SCRIPT: path.join(directory, 'script.txt'),
      VORLIN_FREE_MEMORY: '1000000',
      VORL_dir: dataDir,
      KIVO_fontdir: path.join(dataDir, 'sansf16b.fnt'),
      ASAN_OPTIONS: 'detect_leaks=0',
    },
  });
  return result;
}

// PNG as the host writes it: 8-bit RGB, not interlaced; any of the five row filters.
function decodePng(bytes) {
  const width = bytes.readUInt32BE(16);
  const height = bytes.readUInt32BE(20);
  const chunks = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    if (type === 'IDAT') chunks.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const a = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const b = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const c = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rgb[y * stride + x] = (value + predicted) & 255;
    }
  }
  return { width, height, rgb };
}

// ---- the page --------------------------------------------------------------------------------

function serve(directory) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(directory, name === '/' ? 'index.html' : name);
    if (!file.startsWith(directory) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlin-browser-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  return { browser, profile };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function openPage(browser, url, downloads) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('requestfailed', (request) => errors.push('request failed: ' + request.url()));
  if (downloads) {
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  }
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.vorlinFirstPictureMs !== undefined, { timeout: 30000 });
  return { page, errors };
}

async function canvasRgb(page) {
  const data = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 4) text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
    return { width: canvas.width, height: canvas.height, rgb: btoa(text) };
  });
  return { width: data.width, height: data.height, rgb: Buffer.from(data.rgb, 'base64') };
}

function samePicture(shown, expected) {
  if (shown.width !== expected.width || shown.height !== expected.height)
    return `size ${shown.width}x${shown.height}, expected ${expected.width}x${expected.height}`;
  let differing = 0, first = -1;
  for (let i = 0; i < expected.rgb.length; i += 3) {
    if (shown.rgb[i] !== expected.rgb[i] || shown.rgb[i + 1] !== expected.rgb[i + 1] || shown.rgb[i + 2] !== expected.rgb[i + 2]) {
      if (first < 0) first = i / 3;
      differing++;
    }
  }
  return differing === 0 ? '' : `${differing} pixels differ, the first at (${first % expected.width}, ${Math.floor(first / expected.width)})`;
}

// Key names of the headless script as puppeteer keys.
const kKeyNames = { enter: 'Enter', esc: 'Escape', tab: 'Tab', backspace: 'Backspace', space: ' ', del: 'Delete',
  ins: 'Insert', home: 'Home', end: 'End', pgup: 'PageUp', pgdn: 'PageDown', up: 'ArrowUp', down: 'ArrowDown',
  left: 'ArrowLeft', right: 'ArrowRight' };

// Plays headless script lines on the page, in real time.
async function play(page, lines) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rect = canvas.getBoundingClientRect();
    return { left: rect.left, top: rect.top, scale: rect.width / canvas.width };
  });
  const at = (x, y) => [box.left + (Number(x) + 0.5) * box.scale, box.top + (Number(y) + 0.5) * box.scale];
  for (const line of lines) {
    const [command, ...words] = line.split(' ');
    if (command === 'wait') await sleep(Number(words[0]));
    else if (command === 'move') await page.mouse.move(...at(words[0], words[1]));
    else if (command === 'click') {
      await page.mouse.move(...at(words[0], words[1]));
      await page.mouse.down();
      await page.mouse.up();
      await sleep(400);
    } else if (command === 'drag') {
      await page.mouse.move(...at(words[0], words[1]));
      await page.mouse.down();
      await page.mouse.move(...at(words[2], words[3]), { steps: Number(words[4] || 8) });
      await page.mouse.up();
    } else if (command === 'type') {
      await page.keyboard.type(line.substring(5));
    } else if (command === 'key') {
      const parts = words[0].split('+');
      const name = parts.pop();
      const modifiers = parts.map((part) => ({ ctrl: 'Control', alt: 'Alt', shift: 'Shift' })[part]);
      for (const modifier of modifiers) await page.keyboard.down(modifier);
      await page.keyboard.press(kKeyNames[name] || (/^f\d+$/.test(name) ? name.toUpperCase() : name));
      for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
    } else if (command !== 'shot') throw new Error('the browser test cannot play: ' + line);
  }
}

async function waitForFile(file, ms) {
  for (let waited = 0; waited < ms; waited += 100) {
    if (fs.existsSync(file) && fs.statSync(file).size > 0) return true;
    await sleep(100);
  }
  return false;
}

// ---- the checks ------------------------------------------------------------------------------

const kNoticeOk = ['wait 300', 'click 572 441'];
// The name line of the file dialog: the end of "DIR/*.3D" replaced by a name.
const nameLine = (name) => ['wait 300', 'click 300 186', 'key end', 'key backspace', 'key backspace',
  'key backspace', 'key backspace', `type ${name}`, 'key enter'];
const kLeave = ['key alt+f4', 'key enter'];

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlin-web-test-'));
const server = await serve(path.resolve(pageDir));
const base = `http://127.0.0.1:${server.address().port}/`;
let browser;
try {
  ({ browser } = await launch());

  // 1. Start-up: no console error, and the start-up screen as the native program draws it; then
  //    F1, a key the browser would take for itself, opens the program's Help.
  {
    const directory = fs.mkdtempSync(path.join(work, 'start-'));
    const helpSequence = [...kNoticeOk, 'key f1', 'wait 500'];
    const run = runHeadless('vorlin', ['wait 500', 'shot start.png pointer', ...helpSequence, 'shot help.png pointer',
      ...kLeave], directory);
    check('the native program ran the start-up script', run.status === 0, run.stderr);
    const { page, errors } = await openPage(browser, base);
    await sleep(500);
    check('the page loads without a console error', errors.length === 0, errors.join(' | '));
    const shown = await canvasRgb(page);
    const difference = samePicture(shown, decodePng(fs.readFileSync(path.join(directory, 'start.png'))));
    check('the start-up screen equals the headless screenshot', difference === '', difference);
    const firstPicture = await page.evaluate(() => window.vorlinFirstPictureMs);
    console.log(`info first picture after ${Math.round(firstPicture)} ms`);
    await play(page, helpSequence);
    const help = samePicture(await canvasRgb(page), decodePng(fs.readFileSync(path.join(directory, 'help.png'))));
    check('F1 goes to the program and opens its Help as in the native program', help === '', help);
    check('no console error with the Help open', errors.length === 0, errors.join(' | '));
    await page.close();
  }

  // 2. Dismiss the notice, draw a cube in the Front view, Save as (3d): the download equals the
  //    file that the native program writes for the same input.
  {
    const sequence = [...kNoticeOk, 'click 50 58', 'wait 100', 'drag 150 100 250 200', 'wait 100', 'key alt+f3',
      ...nameLine('cube.3d'), 'wait 500'];
    const directory = fs.mkdtempSync(path.join(work, 'save-'));
    const run = runHeadless('vorlin', [...sequence, ...kLeave], directory);
    const expected = path.join(directory, 'cube.3d');
    check('the native program saved cube.3d', run.status === 0 && fs.existsSync(expected), run.stderr);
    const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
    const { page, errors } = await openPage(browser, base, downloads);
    await play(page, sequence);
    const downloaded = path.join(downloads, 'cube.3d');
    const arrived = await waitForFile(downloaded, 10000);
    check('Save as offers the written file as a download', arrived, fs.readdirSync(downloads).join(', '));
    if (arrived && fs.existsSync(expected)) {
      await sleep(300);
      check('the download equals the natively written file',
        Buffer.compare(fs.readFileSync(downloaded), fs.readFileSync(expected)) === 0);
    }
    const kept = await page.evaluate(() => Module.FS.readdir('/models'));
    check('the saved model is in the models folder', kept.includes('cube.3d'), kept.join(', '));
    check('no console error while drawing and saving', errors.length === 0, errors.join(' | '));
    await page.close();
  }

  // 3. A file uploaded through the page loads (File, Load..) and shows in the views as the native
  //    program shows it; it is still there after a reload.
  {
    const make = fs.mkdtempSync(path.join(work, 'make-'));
    const made = runHeadless('vorlin', [...kNoticeOk, 'click 50 58', 'wait 100', 'drag 120 90 200 230', 'wait 100',
      'key alt+f3', ...nameLine('tall.3d'), 'wait 500', ...kLeave], make);
    const model = path.join(make, 'tall.3d');
    check('the native program made tall.3d', made.status === 0 && fs.existsSync(model), made.stderr);
    const loadSequence = [...kNoticeOk, 'key alt+f2', ...nameLine('tall.3d'), 'wait 800'];
    const directory = fs.mkdtempSync(path.join(work, 'load-'));
    fs.copyFileSync(model, path.join(directory, 'tall.3d'));
    const run = runHeadless('vorlin', [...loadSequence, 'shot loaded.png pointer', ...kLeave], directory);
    check('the native program loaded tall.3d', run.status === 0, run.stderr);

    const { browser: fresh } = await launch();
    try {
      const { page, errors } = await openPage(fresh, base);
      const input = await page.$('#file');
      await input.uploadFile(model);
      await page.waitForFunction(() => Module.FS.readdir('/models').includes('tall.3d'), { timeout: 10000 });
      await play(page, loadSequence);
      const shown = await canvasRgb(page);
      const difference = samePicture(shown, decodePng(fs.readFileSync(path.join(directory, 'loaded.png'))));
      check('the uploaded model shows in the views as in the native program', difference === '', difference);
      await sleep(500);  // the folder is written back to IndexedDB
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => window.vorlinFirstPictureMs !== undefined, { timeout: 30000 });
      const kept = await page.evaluate(() => Module.FS.readdir('/models'));
      check('the uploaded model is still there after a reload', kept.includes('tall.3d'), kept.join(', '));
      check('no console error while uploading and loading', errors.length === 0, errors.join(' | '));
    } finally {
      await fresh.close();
    }
  }
} catch (error) {
  check('the browser test ran to its end', false, error.stack || String(error));
} finally {
  if (browser) await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
