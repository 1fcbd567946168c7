// The web edition's figures: the page's size, the time from navigation
// (file://) to the first complete summary line, the load of a static HTML
// page of the same size for comparison, and the time from a key to the
// updated summary, in Debian's chromium and in its firefox-esr, headless.
//
//   node bench/web_page.mjs [--smoke] [PAGE]
//
// Needs the page (./dev web) and puppeteer-core (./dev test web installs it).
// The page and the static one are loaded in turns, so that load that comes
// and goes on the shared machine falls on both alike; each figure is the
// median of its runs, with the quartiles.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { launch } from "../tests/web/browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const smoke = process.argv.includes("--smoke");
const pagePath = process.argv.slice(2).find((a) => !a.startsWith("--")) ||
  path.join(root, "build/web/weektimer.html");
const rounds = smoke ? 2 : 30;
const keystrokes = smoke ? 20 : 400;

function quartiles(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), q1: at(0.25), q3: at(0.75) };
}
const ms = (x) => x.toFixed(2) + " ms";

// A page of the same size that only shows text: the browser's own cost of
// reading and laying out that many bytes.
function staticPage(size) {
  const head = '<!DOCTYPE html><html lang="ru"><head><meta charset="utf-8"><title>static</title></head><body><p>';
  const tail = "</p></body></html>";
  const words = "Калькулятор недельного таймера 0123456789 ABCDEF ";
  let body = "";
  while (Buffer.byteLength(head + body + tail) < size) body += words;
  return head + body + tail;
}

const bytes = fs.readFileSync(pagePath);
const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "weektimer-bench-"));
const staticPath = path.join(folder, "static.html");
fs.writeFileSync(staticPath, staticPage(bytes.length));

// One 60 Hz frame.
const Frame = 1000 / 60;
const rows = [["page size", `${bytes.length} bytes, ${(gzipped / 1024).toFixed(1)} KiB gzipped (-9)`,
  "≤ 150 KiB gzipped", gzipped <= 150 * 1024]];

for (const browserName of ["chromium", "firefox"]) {
  const browser = await launch({ browser: browserName });
  const firstSummary = [];
  const staticLoad = [];

  // Notes, from the first moment of the document, the time since navigation
  // when the summary line is first written with all 153 characters: the
  // setter of a text area's value (the summary line is one) is watched, so
  // nothing polls the page while it starts. The static page gets the same
  // watch, which finds nothing there.
  async function watched() {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const value = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value");
      Object.defineProperty(HTMLTextAreaElement.prototype, "value", {
        ...value,
        set(text) {
          value.set.call(this, text);
          if (window.firstSummary === undefined && this.readOnly && this.value.length === 153)
            window.firstSummary = performance.now();
        },
      });
    });
    return page;
  }

  async function timeFirstSummary() {
    const page = await watched();
    await page.goto("file://" + path.resolve(pagePath));
    await page.waitForFunction(() => window.firstSummary !== undefined);
    const time = await page.evaluate(() => window.firstSummary);
    await page.close();
    return time;
  }

  async function timeStaticLoad() {
    const page = await watched();
    await page.goto("file://" + staticPath, { waitUntil: "load" });
    const time = await page.evaluate(() => {
      const [entry] = performance.getEntriesByType("navigation");
      return entry.loadEventEnd || performance.now();
    });
    await page.close();
    return time;
  }

  for (let round = 0; round < rounds; ++round) {
    if (round % 2 === 0) {
      firstSummary.push(await timeFirstSummary());
      staticLoad.push(await timeStaticLoad());
    } else {
      staticLoad.push(await timeStaticLoad());
      firstSummary.push(await timeFirstSummary());
    }
  }

  // A key to the updated summary: from the key's keydown to the end of its
  // input event, when the window's code has rewritten the summary line.
  const page = await browser.newPage();
  await page.goto("file://" + path.resolve(pagePath));
  await page.waitForFunction(() => {
    const line = document.querySelector("#weektimer-client > [readonly]");
    return line && line.value.length === 153;
  });
  await page.evaluate(() => {
    window.keyTimes = [];
    let down = 0;
    document.addEventListener("keydown", () => (down = performance.now()), true);
    document.addEventListener("input", () => window.keyTimes.push(performance.now() - down));
  });
  for (let i = 0; i < keystrokes; ++i) {
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyA");
    await page.keyboard.up("Control");
    await page.keyboard.type(String(1 + (i % 9)));
  }
  const keyTimes = await page.evaluate(() => window.keyTimes);
  const summaryAfter = await page.$eval("#weektimer-client > [readonly]", (e) => e.value);
  await browser.close();

  // The last key set interval 1's on hour: the summary starts with its minute.
  const lastHour = 1 + ((keystrokes - 1) % 9);
  const expected = (lastHour * 60).toString(16).toUpperCase().padStart(4, "0");
  if (!summaryAfter.startsWith(expected)) throw new Error("the summary did not follow the keys: " + summaryAfter);

  const first = quartiles(firstSummary);
  const load = quartiles(staticLoad);
  const key = quartiles(keyTimes);
  const ratio = quartiles(firstSummary.map((t, i) => t / staticLoad[i]));
  rows.push(
    [`${browserName}: first summary after navigation (file://)`,
      `${ms(first.median)} (${ms(first.q1)}–${ms(first.q3)})`, "≤ 400 ms", first.median <= 400],
    [`${browserName}: load of a static page of the same size`, `${ms(load.median)} (${ms(load.q1)}–${ms(load.q3)})`, ""],
    [`${browserName}: first summary / static load, per round`,
      `${ratio.median.toFixed(2)} (${ratio.q1.toFixed(2)}–${ratio.q3.toFixed(2)})`, ""],
    [`${browserName}: key to updated summary`, `${ms(key.median)} (${ms(key.q1)}–${ms(key.q3)}), ${keyTimes.length} keys`,
      "≤ one 60 Hz frame (16.7 ms)", key.median <= Frame],
  );
}
fs.rmSync(folder, { recursive: true });

console.log("| Figure | Measured | Goal | Met |\n|---|---|---|---|");
for (const [figure, measured, goal, met] of rows)
  console.log(`| ${figure} | ${measured} | ${goal} | ${met === undefined ? "" : met ? "yes" : "no"} |`);
