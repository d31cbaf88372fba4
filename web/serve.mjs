// Serves the built site (build-web/site) for playing and for the tests.
//   node web/serve.mjs [SITE] [--host ADDRESS] [--port N]
// Listens on 127.0.0.1 unless told otherwise: --host 0.0.0.0 lets a phone on the same network
// open it. Sends the compressed copy (NAME.br, NAME.gz) of a file when the browser accepts it.
import { createServer } from "node:http";
import { existsSync, statSync, createReadStream } from "node:fs";
import { join, normalize, extname, resolve } from "node:path";

const args = process.argv.slice(2);
let site = "build-web/site", host = "127.0.0.1", port = 8080;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--host") host = args[++i];
  else if (args[i] === "--port") port = Number(args[++i]);
  else site = args[i];
}
site = resolve(site);
if (!existsSync(join(site, "index.html"))) {
  console.error(`serve: no site in ${site} (build it with web/build.sh)`);
  process.exit(2);
}
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".json": "application/json", ".txt": "text/plain; charset=utf-8",
};

const server = createServer((req, res) => {
  let path = decodeURIComponent(new URL(req.url, "http://x").pathname);
  if (path.endsWith("/")) path += "index.html";
  const file = normalize(join(site, path));
  if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404, { "Content-Type": "text/plain" });
    res.end("not found\n");
    return;
  }
  const accepts = String(req.headers["accept-encoding"] || "");
  let send = file, encoding = null;
  if (/\bbr\b/.test(accepts) && existsSync(file + ".br")) { send = file + ".br"; encoding = "br"; }
  else if (/\bgzip\b/.test(accepts) && existsSync(file + ".gz")) { send = file + ".gz"; encoding = "gzip"; }
  const headers = {
    "Content-Type": types[extname(file)] || "application/octet-stream",
    "Content-Length": statSync(send).size,
    // The page and the service worker are asked for anew; the rest changes with them.
    "Cache-Control": /(index\.html|sw\.js)$/.test(file) ? "no-cache" : "public, max-age=3600",
    "Vary": "Accept-Encoding",
  };
  if (encoding) headers["Content-Encoding"] = encoding;
  res.writeHead(200, headers);
  if (req.method === "HEAD") return res.end();
  createReadStream(send).pipe(res);
});
server.listen(port, host, () => {
  const at = server.address();
  console.log(`serving ${site} on http://${at.address}:${at.port}/`);
});
