// The browser build's game, headless under node: the same wasm engine and game as the page,
// with the same navigation back end, reading and writing the real file system. Arguments are the
// game's own, for example: node build/web/run-node.mjs --autoplay --seed 1
import { createRequire } from 'node:module';
import { initNavigation } from './navigation.mjs';

await initNavigation();
const require = createRequire(import.meta.url);
// The game sees the same environment as a Linux run (its settings folder, OUTPOST_* switches).
const game = await require('./outpost-node.js')({
  preRun: [(m) => Object.assign(m.ENV, process.env)],
});
game.callMain(process.argv.slice(2));
