// A static server of the web build's site on 127.0.0.1 only, for
// `./run.sh web` and the browser tests. Paths that leave the site folder are
// refused; the wasm goes out as application/wasm so the browser compiles it
// while it loads.
// usage: node web/serve.mjs SITE_DIR [PORT]   (PORT 0: any free one)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import path from "node:path";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
};

// Serves `root` on 127.0.0.1:port; resolves to the server once it listens.
export function serveSite(root, port = 0) {
  const top = path.resolve(root);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, "http://127.0.0.1");
      let file = path.resolve(top, "." + decodeURIComponent(url.pathname));
      if (file !== top && !file.startsWith(top + path.sep)) throw Object.assign(new Error("outside"), { status: 403 });
      if ((await stat(file)).isDirectory()) file = path.join(file, "index.html");
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      response.end(body);
    } catch (error) {
      const status = error.status || 404;
      response.writeHead(status, { "Content-Type": "text/plain" });
      response.end(status === 403 ? "forbidden\n" : "not found\n");
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error("usage: node web/serve.mjs SITE_DIR [PORT]");
    process.exit(2);
  }
  const server = await serveSite(root, Number(port || 8080));
  console.log(`grani is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C ends it)`);
}
