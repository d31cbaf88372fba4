// Prints what each part of the site costs to download: as it is, and as sent compressed; then the
// first download (what the game needs to start) apart from what comes while the menu plays.
import { readdirSync, statSync, existsSync } from "node:fs";
import { join } from "node:path";

const site = process.argv[2];
const kb = (n) => (n / 1024).toFixed(0).padStart(7) + " KiB";
const size = (f) => (existsSync(f) ? statSync(f).size : 0);
let first = 0, after = 0, all = 0;
const later = new Set(["voices.data", "voices.js"]);
console.log("file                      raw          brotli       gzip");
for (const name of readdirSync(site).sort()) {
  const file = join(site, name);
  if (!statSync(file).isFile() || /\.(gz|br)$/.test(name)) continue;
  const raw = size(file), br = size(file + ".br") || raw, gz = size(file + ".gz") || raw;
  console.log(name.padEnd(22) + kb(raw) + "  " + kb(br) + "  " + kb(gz));
  all += br;
  if (later.has(name)) after += br;
  else if (name !== "sw.js") first += br;
}
console.log("first download (brotli): " + kb(first).trim() + "; after the start (voices, music): " + kb(after).trim() +
            "; everything: " + kb(all).trim());
