// Opens weektimer.html from file:// headless, through puppeteer-core (no
// browser of its own is downloaded), in Debian's chromium or, with
// WEEKTIMER_BROWSER=firefox, in Debian's firefox-esr through WebDriver BiDi.
// Every request the page makes is recorded: the page must make none
// outside itself.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const Chromium = process.env.WEEKTIMER_CHROMIUM || "/usr/bin/chromium";
export const Firefox = process.env.WEEKTIMER_FIREFOX || "/usr/bin/firefox-esr";
const BrowserName = process.env.WEEKTIMER_BROWSER || "chromium";

// A desktop's screen, wider than the window: the window's own geometry.
export const DesktopViewport = { width: 1280, height: 800 };

// The browser WEEKTIMER_BROWSER names, or `options.browser`. Chromium's
// sandbox cannot start as root (as the tests run in CI): only there does it
// go without one. Firefox takes its downloads' folder, the smallest font
// size the user asks for (`options.minimumFontSize`) and whether it runs
// scripts (`options.javaScript`) as preferences at its start; chromium
// takes the smallest font size from its profile, and `options.switches` on
// its command line.
export async function launch(options = {}) {
  if ((options.browser || BrowserName) === "firefox") {
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "weektimer-downloads-"));
    const prefs = {
      "browser.download.folderList": 2,
      "browser.download.dir": downloads,
      "browser.download.useDownloadDir": true,
      "browser.download.always_ask_before_handling_new_types": false,
      "browser.download.start_downloads_in_tmp_dir": false,
      "browser.download.alwaysOpenPanel": false,
      "browser.helperApps.neverAsk.saveToDisk": "application/octet-stream",
    };
    if (options.javaScript === false) prefs["javascript.enabled"] = false;
    if (options.minimumFontSize) {
      for (const group of ["x-cyrillic", "x-western", "x-unicode"])
        prefs["font.minimum-size." + group] = options.minimumFontSize;
    }
    const browser = await puppeteer.launch({
      browser: "firefox", executablePath: Firefox, headless: true, extraPrefsFirefox: prefs,
      defaultViewport: DesktopViewport,
    });
    browser.wtDownloads = downloads;
    return browser;
  }
  const sandbox = process.getuid?.() === 0 ? ["--no-sandbox"] : [];
  let userDataDir;
  if (options.minimumFontSize) {
    userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "weektimer-profile-"));
    fs.mkdirSync(path.join(userDataDir, "Default"));
    fs.writeFileSync(path.join(userDataDir, "Default", "Preferences"), JSON.stringify({
      webkit: { webprefs: { minimum_font_size: options.minimumFontSize } },
    }));
  }
  return puppeteer.launch({
    executablePath: Chromium,
    headless: true,
    userDataDir,
    defaultViewport: DesktopViewport,
    args: [...sandbox, "--disable-gpu", "--no-first-run", "--disable-extensions",
           ...(options.switches || [])],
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
  if (options.viewport) await page.setViewport(options.viewport);
  if (options.without === "javascript" && !browser.wtDownloads) await page.setJavaScriptEnabled(false);
  if (options.without === "webassembly")
    await page.evaluateOnNewDocument(() => delete globalThis.WebAssembly);
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  let downloads, takeFinished;
  if (browser.wtDownloads) {
    // Firefox writes a download as NAME.part and renames it once complete.
    downloads = browser.wtDownloads;
    for (const name of fs.readdirSync(downloads)) fs.rmSync(path.join(downloads, name));
    takeFinished = (name) => fs.existsSync(path.join(downloads, name)) &&
      fs.statSync(path.join(downloads, name)).size > 0 &&
      !fs.existsSync(path.join(downloads, name + ".part"));
  } else {
    downloads = fs.mkdtempSync(path.join(os.tmpdir(), "weektimer-downloads-"));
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
    takeFinished = (name) => finished.delete(name);
  }
  const address = "file://" + path.resolve(pagePath);
  // What runs in the page before its own script (the tests' stand-ins).
  if (options.prepare) await options.prepare(page);
  await page.goto(address);
  if (options.without) return { page, requestsOutside: () => [] };
  // The start-up timers have run once the summary line holds the defaults.
  await page.waitForFunction(() => {
    const line = document.querySelector("#weektimer-client > [readonly]");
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
    // Whether the download of `name` is complete; chromium's is then taken
    // off its list.
    takeFinished,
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
