// A static file server for the page on 127.0.0.1 (a free port), for the tests and measures.
import {createReadStream, statSync} from "node:fs";
import {createServer} from "node:http";
import {extname, join, normalize} from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// `answers` maps a path to a JSON body served in place of a file.
export function serve(root, answers = {}) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    if (answers[path] !== undefined) {
      response.writeHead(200, {"Content-Type": "application/json"}).end(JSON.stringify(answers[path]));
      return;
    }
    const file = join(root, normalize(path === "/" ? "/index.html" : path));
    let size;
    try {
      const info = statSync(file);
      if (!info.isFile() || !file.startsWith(root))
        throw new Error("not a file");
      size = info.size;
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {"Content-Type": TYPES[extname(file)] || "application/octet-stream",
      "Content-Length": size, "Cache-Control": "no-cache"});
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}
