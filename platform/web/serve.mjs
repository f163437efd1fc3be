// serve.mjs -- serves a folder on 127.0.0.1 for the page and its tests
//
//   node serve.mjs FOLDER [--port N]
//
// Starts at port N (default 8000) and takes the next free one when it is in use; prints the
// page's address. Also imported by the browser tests, which serve on a free port of their own.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
  ".demo": "text/plain; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
};
const PORTS_TRIED = 100;

// Resolves to { server, port } once listening at the first free port from `port` up (port 0:
// any free one). mounts: { "/prefix/": other folder } served beside it (the tests' demos).
export async function serveFolder(folder, port = 8000, mounts = {}) {
  const server = createServer(async (request, response) => {
    let path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    let root = resolve(folder);
    for (const [prefix, other] of Object.entries(mounts)) {
      if (path.startsWith(prefix)) {
        root = resolve(other);
        path = path.slice(prefix.length - 1);
      }
    }
    const file = normalize(join(root, path === "/" ? "zarko.html" : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      response.end(body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    }
  });
  for (let tries = 0; ; ++tries) {
    const candidate = port === 0 ? 0 : port + tries;
    try {
      await new Promise((ok, fail) => {
        server.once("error", fail);
        server.listen(candidate, "127.0.0.1", () => {
          server.off("error", fail);
          ok();
        });
      });
      return { server, port: server.address().port };
    } catch (error) {
      if (error.code !== "EADDRINUSE" || port === 0 || tries + 1 >= PORTS_TRIED) throw error;
    }
  }
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  const args = process.argv.slice(2);
  let folder = null, port = 8000;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--port" && /^\d+$/.test(args[i + 1] ?? "") && Number(args[i + 1]) < 65536) {
      port = Number(args[++i]);
    } else if (args[i].startsWith("--") || folder !== null) {
      console.error(`serve: bad argument "${args[i]}" (usage: serve.mjs FOLDER [--port N])`);
      process.exit(2);
    } else {
      folder = args[i];
    }
  }
  if (folder === null) {
    console.error("serve: usage: serve.mjs FOLDER [--port N]");
    process.exit(2);
  }
  try {
    const { port: bound } = await serveFolder(folder, port);
    console.log(`zarko: http://127.0.0.1:${bound}/zarko.html (Ctrl+C stops)`);
  } catch (error) {
    console.error(`serve: cannot listen on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  }
}
