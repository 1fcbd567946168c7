// Opens weektimer.html from file:// in Debian's chromium, headless, through
// puppeteer-core (no browser of its own is downloaded). Every request the
// page makes is recorded: the page must make none outside itself.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const Chromium = process.env.WEEKTIMER_CHROMIUM || "/usr/bin/chromium";

// Chromium's sandbox cannot start as root (as the tests run in CI): only
// there does it go without one.
export async function launch(switches = []) {
  const sandbox = process.getuid?.() === 0 ? ["--no-sandbox"] : [];
  return puppeteer.launch({
    executablePath: Chromium,
    headless: true,
    args: [...sandbox, "--disable-gpu", "--no-first-run", "--disable-extensions", ...switches],
  });
}

// Chromium drops, without a word, a download a page asks for when ten came
// in the burst that began less than a second before. A page here starts at
// most BurstDownloads downloads in any BurstWindow milliseconds, which keeps
// every burst under that limit with room for the time a click takes to
// reach the browser.
const BurstDownloads = 9;
const BurstWindow = 1250;

// A page with the calculator open, its downloads going to a fresh folder.
export async function openCalculator(browser, pagePath, options = {}) {
  const page = await browser.newPage();
  if (options.mobile) await page.emulate(options.mobile);
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "weektimer-downloads-"));
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", {
    behavior: "allow", downloadPath: downloads, eventsEnabled: true,
  });
  // Downloads by name, complete once chromium says so.
  const names = new Map();
  const finished = new Set();
  cdp.on("Browser.downloadWillBegin", (event) => names.set(event.guid, event.suggestedFilename));
  cdp.on("Browser.downloadProgress", (event) => {
    if (event.state === "completed") finished.add(names.get(event.guid));
  });
  const address = "file://" + path.resolve(pagePath);
  // What runs in the page before its own script (the tests' stand-ins).
  if (options.prepare) await options.prepare(page);
  await page.goto(address);
  // The start-up timers have run once the summary line holds the defaults.
  await page.waitForFunction(() => {
    const line = document.querySelector("#weektimer-client > input[readonly]");
    return line && line.value.length === 153;
  });
  const starts = [];  // when the latest downloads were asked for
  return {
    page, downloads, address,
    // Waits until the page may start a download that chromium keeps; to be
    // called just before the click that starts one.
    async startingDownload() {
      if (starts.length === BurstDownloads) {
        const wait = starts.shift() + BurstWindow - Date.now();
        if (wait > 0) await new Promise((done) => setTimeout(done, wait));
      }
      starts.push(Date.now());
    },
    // Takes a completed download's name off the list: whether it was there.
    takeFinished: (name) => finished.delete(name),
    // Requests other than for the page itself and what it holds (its
    // pictures as data: addresses, its downloads as blob: ones).
    requestsOutside: () =>
      requests.filter((url) => url !== address && !/^(data|blob):/.test(url)),
  };
}

// Waits for the calculator's download of `name` to complete; its bytes.
export async function downloaded(calculator, name, timeout = 5000) {
  for (const start = Date.now(); Date.now() - start < timeout;) {
    if (calculator.takeFinished(name)) return fs.readFileSync(path.join(calculator.downloads, name));
    await new Promise((done) => setTimeout(done, 5));
  }
  throw new Error("no download named " + name);
}
