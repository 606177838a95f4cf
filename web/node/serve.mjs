// Serves the browser build on 127.0.0.1 (only the page's own files, never the build folder's
// other contents), with the types browsers want for wasm and modules.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const [root = '.', portText = '8025'] = process.argv.slice(2);
const served = /^\/(index\.html|outpost\.(js|wasm|data|mjs)|navigation\.mjs|recast\/[\w.-]+)$/;
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

export function serve(dir, port) {
  const server = createServer(async (req, res) => {
    let path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    if (path === '/') path = '/index.html';
    if (!served.test(path)) {
      res.writeHead(404).end('not found');
      return;
    }
    const file = join(dir, normalize(path));
    try {
      await stat(file);
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                           'Cache-Control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(root, Number(portText));
  console.log(`serving ${root} on http://127.0.0.1:${server.address().port}/`);
}
