// The browser test's player: headless Chromium driven over the DevTools protocol on a pipe
// (--remote-debugging-pipe: node alone, no package). A phone-sized page opens the hub, answers
// the language dialog with a tap, claims the daily gems, launches Game Two in phone mode, turns
// the phone (injected orientations), watches the runner run, reloads the page to find the gems
// still there, and plays Game Two in viewer mode. Buttons are found through the page's own answers (PageProbe.h) and tapped
// as a finger would; what happened is read from the app's log lines and those answers.
//
// usage: node drive.mjs URL OUTDIR     writes OUTDIR/report.json, console.txt and screenshots;
//                                      exit status 0 when every step held (CHROMIUM=path)
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node drive.mjs URL OUTDIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const profile = mkdtempSync(join(tmpdir(), 'vrgames-browser-'));
const browser = spawn(process.env.CHROMIUM || 'chromium', [
  '--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check',
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--remote-debugging-pipe',
  `--user-data-dir=${profile}`, 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let browserErr = '';
browser.stdio[2].on('data', (d) => { browserErr += d; });

// The protocol: JSON messages ended by NUL, written to fd 3 and read from fd 4.
let nextId = 1, inbox = '';
const pending = new Map(), listeners = [];
browser.stdio[4].on('data', (chunk) => {
  inbox += chunk.toString('utf8');
  for (let end; (end = inbox.indexOf('\0')) >= 0;) {
    const msg = JSON.parse(inbox.slice(0, end));
    inbox = inbox.slice(end + 1);
    const waiting = msg.id && pending.get(msg.id);
    if (!waiting) { for (const l of listeners) l(msg); continue; }
    pending.delete(msg.id);
    if (msg.error) waiting.reject(new Error(`${waiting.method}: ${msg.error.message}`));
    else waiting.resolve(msg.result);
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }) + '\0');
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject, method }));
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const report = { steps: [] };
const log = [];
let logMark = 0;  // waits look at lines from here on
function step(text) {
  report.steps.push(text);
  console.log(`browser test: ${text}`);
}
function fail(text) {
  throw new Error(text);
}

const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
listeners.push((msg) => {
  if (msg.sessionId !== sessionId) return;
  let text;
  if (msg.method === 'Runtime.consoleAPICalled') text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
  else if (msg.method === 'Runtime.exceptionThrown') {
    const d = msg.params.exceptionDetails;
    text = 'EXCEPTION ' + (d.exception?.description || d.text);
  }
  if (text !== undefined) log.push(text);
});

async function waitLog(pattern, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const broken = log.slice(logMark).find((t) => t.startsWith('EXCEPTION') || t.startsWith('vrgames: stopped'));
    if (broken) fail(`the page broke while waiting for ${what}: ${broken}`);
    const hit = log.slice(logMark).find((t) => pattern.test(t));
    if (hit) return hit.match(pattern);
    if (Date.now() > end) fail(`no log line for ${what} within ${ms / 1000} s`);
    await sleep(50);
  }
}
async function ask(call, arg) {
  const expression = arg === undefined ? `Module.ccall('${call}', 'string', [], [])`
    : `Module.ccall('${call}', 'string', ['string'], [${JSON.stringify(arg)}])`;
  const { result, exceptionDetails } = await page('Runtime.evaluate', { expression, returnByValue: true });
  if (exceptionDetails) fail(`${call}(${arg ?? ''}) threw: ${exceptionDetails.exception?.description}`);
  return JSON.parse(result.value);
}
async function waitObject(path, holds, ms, what) {
  const end = Date.now() + ms;
  let seen;
  for (;;) {
    seen = await ask('vrgames_object', path);
    if (seen && holds(seen)) return seen;
    if (Date.now() > end) fail(`${what}: ${path} is ${JSON.stringify(seen)} after ${ms / 1000} s`);
    await sleep(100);
  }
}
// A finger on the element's centre, lifted a tenth of a second later: a tap.
async function tap(path) {
  const o = await waitObject(path, (o) => o.active && o.x !== undefined, 5000, 'a button to tap');
  await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: o.x, y: o.y }] });
  await sleep(100);
  await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(150);
}
// A phone of 450 x 800 page pixels, held upright or turned into landscape (its top to the left).
async function holdPhone(landscape) {
  await page('Emulation.setDeviceMetricsOverride', {
    width: landscape ? 800 : 450, height: landscape ? 450 : 800, deviceScaleFactor: 1, mobile: true,
    screenOrientation: landscape ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
  });
}
// Upright and looking north; `turn` degrees to the right.
async function orient(landscape, turn = 0) {
  const o = landscape ? { alpha: 90 - turn, beta: 0, gamma: -90 } : { alpha: -turn, beta: 90, gamma: 0 };
  await page('DeviceOrientation.setDeviceOrientationOverride', o);
}
async function shot(file) {
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(outDir, file), Buffer.from(data, 'base64'));
  return data;
}
const wrap = (deg) => ((deg % 360) + 540) % 360 - 180;
// WebGL keeps the first error until it is asked for; the app never asks, so any draw WebGL
// refused since the last call shows here.
async function checkGl(what) {
  const { result } = await page('Runtime.evaluate', { expression: 'Module.ctx ? Module.ctx.getError() : -1', returnByValue: true });
  if (result.value !== 0) fail(`WebGL reported error ${result.value} while ${what}`);
}

async function openHub(what) {
  logMark = log.length;
  await holdPhone(false);
  await orient(false);
  const started = Date.now();
  if (what === 'load') await page('Page.navigate', { url });
  else await page('Page.reload', { ignoreCache: false });
  await waitLog(/^Scene loaded: Home$/, 60000, 'the hub');
  const first = await waitLog(/^First frame (\d+) ms after the page began loading$/, 30000, "the hub's first frame");
  step(`${what}: the hub's first frame ${first[1]} ms after the page began loading (${Date.now() - started} ms here)`);
  return Number(first[1]);
}

const timer = setTimeout(() => {
  console.error('browser test: out of time');
  finish(false);
}, 240000);
let ok = false;
try {
  await page('Runtime.enable');
  await page('Page.enable');
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });

  report.firstFrameMs = await openHub('load');
  await waitObject('Canvas/StartPage/LanguageDialog', (o) => o.active, 5000, 'the language dialog on a first open');
  await sleep(300);  // its fade-in
  await shot('language.png');
  await tap('Canvas/StartPage/LanguageDialog/Card/Ok');
  await waitObject('Canvas/StartPage/LanguageDialog', (o) => !o.active, 3000, 'the language dialog answered by a tap');
  step('the language dialog was answered by a tap');
  await tap('Canvas/StartPage/ButtonContinue');
  await waitObject('Canvas/HomePage', (o) => o.active, 10000, 'the home page after continue');
  await tap('Canvas/HomePage/DailyBonusDialog/Card/Daily/DailyClaimButton');
  const gems = await waitObject('Canvas/HomePage/Header/Gems/GemViewer', (o) => o.text !== '0', 5000, 'gems after the daily claim');
  step(`the daily bonus was claimed: ${gems.text} gems`);
  await shot('hub.png');

  logMark = log.length;
  await tap('Canvas/HomePage/DailyBonusDialog/Card/Close');
  await tap('Canvas/HomePage/Panels/Games/Cards/Card2/Play');
  await tap('Canvas/HomePage/OpenWithDialog/Card/Phone');
  await waitLog(/^Hub: loading scene 2\.1 /, 5000, 'Game Two launched in phone mode');
  await waitLog(/^Screen orientation: landscape/, 30000, 'Game Two turning the screen to landscape');
  await holdPhone(true);  // the player turns the phone as the game asks
  await orient(true);
  await waitLog(/^Scene loaded: 2\.1$/, 30000, 'Game Two in phone mode');
  // The page had taps before Game Two opened the sound, so the browser lets it play (without
  // one it would stay suspended).
  const { result: sound } = await page('Runtime.evaluate', {
    expression: "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'not opened'",
    returnByValue: true,
  });
  if (sound.value !== 'running') fail(`Game Two's sound is ${sound.value}`);
  step("Game Two started in phone mode (2.1), its sound playing");

  // The view follows the phone: looking ahead, then turned 40 degrees right.
  await sleep(1500);
  const ahead = await ask('vrgames_object', 'Player/Head');
  if (!ahead) fail('Game Two has no Player/Head');
  const before = await shot('game2-ahead.png');
  await orient(true, 40);
  await sleep(1500);
  const turned = await ask('vrgames_object', 'Player/Head');
  const after = await shot('game2-turned.png');
  // Upright in landscape and looking north is the desktop's look 0 0: level, not rolled.
  if (Math.abs(wrap(ahead.angles[0])) > 3 || Math.abs(wrap(ahead.angles[2])) > 3)
    fail(`a phone held upright looking ahead gave a view pitched ${ahead.angles[0]} and rolled ${ahead.angles[2]} degrees`);
  const turn = wrap(turned.angles[1] - ahead.angles[1]);
  report.viewTurn = turn;
  if (before === after) fail('the picture did not change when the phone turned');
  if (Math.abs(turn - 40) > 12) fail(`the phone turned 40 degrees right, the view ${turn.toFixed(1)}`);
  step(`the view turned ${turn.toFixed(1)} degrees with the phone's 40`);
  await orient(true);

  // The runner runs by itself once the level's countdown is over.
  await sleep(6000);
  const from = (await ask('vrgames_object', 'Player')).position;
  const framesFrom = (await ask('vrgames_frames')).frameCount, timeFrom = Date.now();
  await sleep(2000);
  const to = (await ask('vrgames_object', 'Player')).position;
  const ran = Math.hypot(to[0] - from[0], to[2] - from[2]);
  if (!(ran > 1)) fail(`the runner moved ${ran.toFixed(2)} m in 2 s`);
  step(`the runner ran ${ran.toFixed(1)} m in 2 s`);
  const frames = report.game2Frames = await ask('vrgames_frames');
  frames.perSecond = (frames.frameCount - framesFrom) * 1000 / (Date.now() - timeFrom);
  step(`Game Two frames: median ${frames.medianMs.toFixed(2)} ms, worst ${frames.worstMs.toFixed(2)} ms over ` +
       `the last ${frames.frames}; ${frames.perSecond.toFixed(1)} frames a second`);
  await shot('game2-running.png');
  await checkGl('Game Two ran in phone mode');

  // A reload finds the store as it was left: no language dialog, the gems still claimed.
  report.reloadFirstFrameMs = await openHub('reload');
  await sleep(1000);
  await waitObject('Canvas/StartPage/LanguageDialog', (o) => !o.active, 1000, 'no language dialog after a reload');
  await tap('Canvas/StartPage/ButtonContinue');
  await waitObject('Canvas/HomePage', (o) => o.active, 10000, 'the home page after the reload');
  const kept = await waitObject('Canvas/HomePage/Header/Gems/GemViewer', (o) => o.text !== undefined, 3000, 'the gem count');
  if (kept.text !== gems.text) fail(`the gems were ${gems.text} before the reload and ${kept.text} after it`);
  step(`after the reload the gems are still ${kept.text}`);

  // Viewer mode: each eye drawn into a picture of its own, then through the lens.
  logMark = log.length;
  if ((await ask('vrgames_object', 'Canvas/HomePage/DailyBonusDialog')).active)
    await tap('Canvas/HomePage/DailyBonusDialog/Card/Close');
  await tap('Canvas/HomePage/Panels/Games/Cards/Card2/Play');
  await tap('Canvas/HomePage/OpenWithDialog/Card/Viewer');
  await waitLog(/^Screen orientation: landscape/, 30000, 'Game Two in viewer mode turning the screen to landscape');
  await holdPhone(true);
  await orient(true);
  await waitLog(/^XR started\.$/, 30000, 'the viewer runtime started for Game Two');
  await sleep(2000);
  await shot('game2-viewer.png');
  await checkGl('Game Two ran in viewer mode');
  step('Game Two ran in viewer mode, through the lens, with no draw refused');
  ok = true;
} catch (e) {
  console.error(`browser test: FAILED: ${e.message}`);
  report.failure = e.message;
}
await finish(ok);

async function finish(passed) {
  clearTimeout(timer);
  writeFileSync(join(outDir, 'report.json'), JSON.stringify(report, null, 2) + '\n');
  writeFileSync(join(outDir, 'console.txt'), log.join('\n') + '\n');
  if (!passed) {
    console.error('browser test: the page said, last:\n  ' + log.slice(-15).join('\n  '));
    const err = browserErr.split('\n').filter((l) => l && !l.includes('dbus')).slice(-10);
    if (err.length) console.error('browser test: chromium said, last:\n  ' + err.join('\n  '));
  }
  const gone = new Promise((r) => browser.exitCode !== null ? r() : browser.once('exit', r));
  try { await Promise.race([send('Browser.close'), sleep(2000)]); } catch {}
  if (browser.exitCode === null) browser.kill();
  await Promise.race([gone, sleep(3000)]);
  rmSync(profile, { recursive: true, force: true, maxRetries: 3 });
  process.exit(passed ? 0 : 1);
}
