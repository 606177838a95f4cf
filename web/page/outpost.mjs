// The page around the game: loads the navigation back end and the game, keeps the stored
// settings in the browser (IndexedDB), sizes the canvas to the screen, asks a phone for full
// screen and landscape, and starts the sound on the first touch or key as browsers require.
// The address's query passes options on to the game: ?seed=3&host=record&ads=nofill&autoplay=1.
import { initNavigation } from './navigation.mjs';

const query = new URLSearchParams(location.search);
const canvas = document.getElementById('canvas');
const status = document.getElementById('status');
const storeDir = '/data';
const storePath = `${storeDir}/settings.db`;

// What the game printed, for the tests and for a person looking at the console.
const log = [];
const page = {
  log,
  times: { frames: 0, draw: 0, step: 0 },
  frame: 0,
  ended: false,
  synced: 0,      // copies of the stored settings made into the browser's storage
  syncError: '',
  afterFrame(frames, draw, step, frameCount, goOn) {
    this.times = { frames, draw, step };
    this.frame = frameCount;
    if (!goOn) this.ended = true;
    syncStore();
  },
};
globalThis.OutpostPage = page;

function gameArguments() {
  // The autoplay player starts from a first launch on a store in memory, as on Linux, and
  // leaves the player's progress alone.
  const autoplay = query.get('autoplay') === '1';
  const args = ['--assets', '/assets'];
  if (autoplay) args.push('--autoplay');
  else args.push('--settings', storePath, '--width', String(Math.max(64, innerWidth)),
                 '--height', String(Math.max(64, innerHeight)));
  for (const name of ['seed', 'host', 'ads', 'scene', 'frames', 'dt', 'input'])
    if (query.has(name)) args.push(`--${name}`, query.get(name));
  return args;
}

// The stored settings live in SQLite on a file of the browser's own file system; after each
// frame that changed it, the file goes into IndexedDB in one transaction. Writes are only ever
// copied between frames, so a purchase (its cash and its weapon, written in one frame) is kept
// whole or not at all when the tab is closed.
let lastStamp = '';
let syncing = false;
let dirty = false;
function storeStamp(FS) {
  try {
    const st = FS.stat(storePath);
    return `${+st.mtime}:${st.size}`;
  } catch {
    return '';
  }
}
function syncStore(force = false) {
  const FS = globalThis.Module?.FS;
  if (!FS) return;
  const stamp = storeStamp(FS);
  if (stamp && stamp !== lastStamp) {
    lastStamp = stamp;
    dirty = true;
  }
  if ((!dirty && !force) || syncing) return;
  dirty = false;
  syncing = true;
  FS.syncfs(false, (err) => {
    syncing = false;
    if (err) page.syncError = String(err);
    else page.synced++;
    if (dirty) syncStore();
  });
}
addEventListener('visibilitychange', () => document.visibilityState === 'hidden' && syncStore(true));
addEventListener('pagehide', () => syncStore(true));

// The first touch or key: sound may start now, and a phone goes full screen and sideways.
const touchScreen = matchMedia('(pointer: coarse)').matches;
function firstGesture() {
  const ctx = globalThis.Module?.SDL2?.audioContext;
  if (ctx && ctx.state === 'suspended') ctx.resume();
  if (touchScreen && !document.fullscreenElement && document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation?.lock?.('landscape'))
      .catch(() => {});
  }
}
for (const type of ['pointerdown', 'touchstart', 'keydown', 'mousedown'])
  addEventListener(type, firstGesture, { capture: true, passive: true });

function print(text) {
  log.push(text);
  console.log(text);
}

async function start() {
  try {
    await initNavigation();
  } catch (e) {
    status.textContent = 'The navigation module did not load';
    print(`page: navigation: ${e}`);
    return;
  }
  globalThis.Module = {
    canvas,
    print,
    printErr: print,
    setStatus: (s) => { if (s) status.textContent = s; },
    onRuntimeInitialized() {
      const FS = Module.FS;
      FS.mkdir(storeDir);
      FS.mount(FS.filesystems.IDBFS, {}, storeDir);
      // The store as the browser kept it, before the game's first-run step looks at it.
      FS.syncfs(true, (err) => {
        if (err) print(`page: the browser's storage could not be read (${err}); progress will not be kept`);
        lastStamp = storeStamp(FS);
        status.style.display = 'none';
        page.started = true;
        try {
          Module.callMain(gameArguments());
        } catch (e) {
          if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
        }
        page.ended = page.ended || !!Module.exited;
      });
    },
    onExit(code) {
      page.exitCode = code;
      page.ended = true;
    },
  };
  const s = document.createElement('script');
  s.src = './outpost.js';
  document.body.appendChild(s);
}

start();
