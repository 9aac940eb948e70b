// Opens bench.html in headless chromium (puppeteer-core) and prints its figures.
//   node run_page.mjs PAGE_DIR
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const pageDir = path.resolve(process.argv[2]);
const require = createRequire(path.join(process.env.PUPPETEER_DIR || process.cwd(), 'package.json'));
const puppeteer = require('puppeteer-core');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = path.join(pageDir, name === '/' ? 'index.html' : name);
  if (!file.startsWith(pageDir) || !fs.existsSync(file)) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlin-bench-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 900 });
  await page.goto(`http://127.0.0.1:${server.address().port}/bench.html`);
  await page.waitForFunction(() => window.vorlinBench && window.vorlinBench.done, { timeout: 120000 });
  const results = await page.evaluate(() => window.vorlinBench);
  const ms = (micros) => (micros / 1000).toFixed(2) + ' ms';
  console.log(`perspective frame in the browser: ${ms(results.browserFrameMicroseconds)}`);
  if (results.nativeFrameMicroseconds) {
    console.log(`perspective frame native:         ${ms(results.nativeFrameMicroseconds)}` +
                ` (browser / native ${results.ratio.toFixed(2)})`);
  }
  console.log(`page load to first picture:       ${results.firstPictureMs.toFixed(0)} ms`);
  console.log(`vorlin.wasm: ${results.wasmBytes} bytes, vorlin-lite.wasm: ${results.liteWasmBytes} bytes`);
  if (process.argv[3]) await page.screenshot({ path: process.argv[3] });
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
