// The browser build's game, headless under node: the same wasm engine and game as the page,
// with the same navigation back end, reading and writing the real file system. Arguments are the
// game's own, for example: node build/web/run-node.mjs --autoplay --seed 1
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { initNavigation } from './navigation.mjs';

await initNavigation();
const require = createRequire(import.meta.url);
// The game sees the same environment as a Linux run (its settings folder, OUTPOST_* switches).
const game = await require('./outpost-node.js')({
  preRun: [(m) => {
    Object.assign(m.ENV, process.env);
    // build/web/ lies two folders below the source tree's assets.
    m.ENV.OUTPOST_ASSETS ??= join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'assets');
  }],
});
game.callMain(process.argv.slice(2));
