// Writes NAME.gz and NAME.br beside each file of the site that gains from it; web/serve.mjs
// sends them to browsers that accept them.
import { readdirSync, readFileSync, writeFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync, brotliCompressSync, constants } from "node:zlib";

const site = process.argv[2];
for (const name of readdirSync(site)) {
  const file = join(site, name);
  if (!statSync(file).isFile() || /\.(gz|br|png)$/.test(name)) continue;
  const data = readFileSync(file);
  const gz = gzipSync(data, { level: 9 });
  const br = brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: data.length } });
  // Sound is compressed already: a copy that saves less than a twentieth is not worth keeping.
  if (gz.length < data.length * 0.95) writeFileSync(file + ".gz", gz);
  if (br.length < data.length * 0.95) writeFileSync(file + ".br", br);
}
