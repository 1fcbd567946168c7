// The browser end of the web tests (tests/web/*_test.cpp): reads one
// command a line (JSON) on standard input, does it to weektimer.html in
// chromium as a user would (keys, clicks, the file chooser, downloads) and
// answers one JSON line on standard output.
//
//   node driver.mjs PAGE
//
// Fields are numbered as the key fuzz numbers them: interval k's on hour,
// on minute, off hour, off minute are 4(k-1)..4(k-1)+3, then the start
// hour, the start minute and the correction; day boxes 7(k-1)+weekday.
import fs from "node:fs";
import path from "node:path";
import readline from "node:readline";
import { downloaded, launch, openCalculator } from "./browser.mjs";
import {
  ChromiumSwitches, clearPrivateFiles, fileCommands, pickThrough, prepareFor,
} from "./file_access.mjs";

const pagePath = process.argv[2];
// The switches chromium needs for the stand-ins of its file pickers;
// firefox takes none.
const launchOptions = { switches: ChromiumSwitches };
let browser = await launch(launchOptions);
let calculator = null;

// The controls as the fuzz numbers them, found by the boxes that hold them:
// an interval panel holds four fields, the start-time panel the list.
async function mark(page) {
  await page.evaluate(() => {
    const groups = [...document.querySelectorAll("#weektimer-client > .wt-group")];
    const intervals = groups.filter((g) => g.querySelectorAll("input[type=text]").length === 4);
    const start = groups.find((g) => g.querySelector("select"));
    const correction = groups.find((g) => g !== start && g.querySelectorAll("input[type=text]").length === 1);
    const fields = [];
    const days = [];
    for (const g of intervals) {
      fields.push(...g.querySelectorAll("input[type=text]"));
      days.push(...g.querySelectorAll("input[type=checkbox]"));
    }
    fields.push(...start.querySelectorAll("input[type=text]"), correction.querySelector("input"));
    fields.forEach((e, i) => (e.dataset.testField = i));
    days.forEach((e, i) => (e.dataset.testDay = i));
    start.querySelector("select").dataset.testWeekday = "";
    document.querySelectorAll("#weektimer-client > button").forEach((b, i) => (b.dataset.testButton = i));
  });
}

// Every control a user taps or types into.
const Targets = ["input", "select", "button", "textarea"].map((t) => "#weektimer-client " + t).join(",");

const keyNames = { "\b": "Backspace", "\x7f": "Delete", "\x02": "Home", "\x03": "End", "\x04": "ArrowLeft", "\x05": "ArrowRight" };

async function typeKeys(page, keys) {
  for (const key of keys) {
    if (key === "\x01") {
      await page.keyboard.down("Control");
      await page.keyboard.press("KeyA");
      await page.keyboard.up("Control");
    } else if (keyNames[key]) {
      await page.keyboard.press(keyNames[key]);
    } else {
      await page.keyboard.type(key);
    }
  }
}

async function focusField(page, field) {
  // Focus alone keeps the caret and the selection the field had.
  await page.$eval(`[data-test-field="${field}"]`, (e) => e.focus());
}

// The dialog open now, if any: its title, text and buttons.
async function openDialog(page) {
  return page.evaluate(() => {
    const d = document.querySelector("dialog[open]");
    if (!d) return null;
    return {
      title: d.querySelector(".wt-dialog-title").textContent,
      text: d.querySelector(".wt-dialog-text").textContent,
      buttons: [...d.querySelectorAll("button")].map((b) => b.textContent),
    };
  });
}

// Waits until the page has read a chosen file and run the click again.
async function settled(page) {
  await page.waitForFunction(() => !document.getElementById("weektimer").dataset.busy);
}

// A click, or on a touch screen a tap at the centre of what takes it: a
// day box's label where the box and its letter are one target.
async function press(selector) {
  const page = calculator.page;
  if (!calculator.touch) return page.click(selector);
  const handle = await page.$(selector);
  await handle.evaluate((e) => e.scrollIntoView({ block: "center" }));
  const { x, y } = await handle.evaluate((e) => {
    const day = e.closest(".wt-day");
    const target = day && getComputedStyle(day).display !== "contents" ? day : e;
    const r = target.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await page.touchscreen.tap(x, y);
}

async function chooseThrough(page, button, file) {
  if (calculator.pickers) return pickThrough(page, button, path.basename(file), fs.readFileSync(file));
  const [chooser] = await Promise.all([
    page.waitForFileChooser(),
    press(`[data-test-button="${button}"]`),
  ]);
  await page.evaluate(() => (document.getElementById("weektimer").dataset.busy = "1"));
  await chooser.accept([path.resolve(file)]);
  await settled(page);
}

// The file downloaded under `name`, taken out of the folder.
async function takeDownload(name, timeout) {
  const bytes = await downloaded(calculator, name, timeout ?? calculator.downloadTimeout);
  fs.rmSync(path.join(calculator.downloads, name));
  return bytes.toString("base64");
}

const commands = {
  // `viewport`: a phone's or a tablet's, as chromium emulates it; with
  // touch, every click of the commands below is a tap. `pickers`: how
  // chromium's own file pickers stand in (file_access.mjs); without it
  // chromium has none, as firefox-esr has none.
  async open({ viewport, pickers }) {
    if (calculator) await calculator.page.close();
    const firefox = Boolean(browser.wtDownloads);
    calculator = await openCalculator(browser, pagePath, {
      viewport, prepare: firefox ? undefined : prepareFor(pickers),
    });
    calculator.touch = Boolean(viewport && viewport.hasTouch);
    calculator.firefox = firefox;
    // Firefox's first download in a fresh profile takes it seconds.
    if (firefox) calculator.downloadTimeout = 20000;
    if (pickers === "opfs") await clearPrivateFiles(calculator.page);
    calculator.pickers = pickers === "opfs";
    await mark(calculator.page);
    return {};
  },
  // A browser started afresh, with the smallest font size the user asks for.
  async relaunch({ minimumFontSize }) {
    if (calculator) await calculator.page.close();
    calculator = null;
    await browser.close();
    browser = await launch({ ...launchOptions, minimumFontSize });
    return {};
  },
  // The page without JavaScript or without WebAssembly: the text it shows.
  // Firefox turns scripts off only for the whole browser, from its start.
  async openWithout({ without }) {
    if (calculator) await calculator.page.close();
    calculator = null;
    const restart = without === "javascript" && browser.wtDownloads;
    if (restart) {
      await browser.close();
      browser = await launch({ ...launchOptions, javaScript: false });
    }
    const { page } = await openCalculator(browser, pagePath, { without });
    const text = await page.evaluate(() => document.body.innerText.trim());
    await page.close();
    if (restart) {
      await browser.close();
      browser = await launch(launchOptions);
    }
    return { text };
  },
  // What a user meets on this screen: every target's size and whether a
  // tap at its centre lands on it, every text's size and whether it shows
  // whole, the controls that overlap, and whether the page scrolls sideways.
  async layout() {
    const page = calculator.page;
    const count = await page.evaluate((all) => document.querySelectorAll(all).length, Targets);
    const targets = [];
    for (let i = 0; i < count; ++i) {
      targets.push(await page.evaluate((i, all) => {
        const e = document.querySelectorAll(all)[i];
        const day = e.closest(".wt-day");
        const target = day && getComputedStyle(day).display !== "contents" ? day : e;
        target.scrollIntoView({ block: "center" });
        const r = target.getBoundingClientRect();
        const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
        return {
          name: e.getAttribute("aria-label") || e.textContent,
          width: r.width, height: r.height,
          hit: hit === target || target.contains(hit),
        };
      }, i, Targets));
    }
    return page.evaluate((targets) => {
      const client = document.getElementById("weektimer-client");
      const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
      const texts = [...client.querySelectorAll(".wt-label, .wt-group > span, button, input, select, textarea")]
        .filter(shown).map((e) => ({
          text: e.value ?? e.textContent,
          size: parseFloat(getComputedStyle(e).fontSize),
          clipped: e.tagName === "DIV" || e.tagName === "SPAN" || e.tagName === "BUTTON"
            ? e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1
            : e.tagName === "TEXTAREA" && e.scrollHeight > e.clientHeight + 1,
        }));
      const boxes = [...client.querySelectorAll(".wt-control")].filter(shown);
      const overlaps = [];
      boxes.forEach((a, i) => boxes.slice(i + 1).forEach((b) => {
        if (a.contains(b) || b.contains(a)) return;
        const p = a.getBoundingClientRect(), q = b.getBoundingClientRect();
        if (p.left < q.right - 0.5 && q.left < p.right - 0.5 && p.top < q.bottom - 0.5 && q.top < p.bottom - 0.5)
          overlaps.push((a.getAttribute("aria-label") || a.textContent) + " / " + (b.getAttribute("aria-label") || b.textContent));
      }));
      // Each interval's shown picture, and whether it stands level with its
      // panel's time fields, to their right.
      const pictures = [...client.querySelectorAll(".wt-group img")].filter(shown).map((img) => {
        const fields = [...img.parentNode.querySelectorAll("input[type=text]")].map((f) => f.getBoundingClientRect());
        const r = img.getBoundingClientRect();
        return {
          name: img.alt, width: r.width, height: r.height,
          beside: fields.every((f) => r.left >= f.right) &&
            r.top < Math.max(...fields.map((f) => f.bottom)) && r.bottom > Math.min(...fields.map((f) => f.top)),
        };
      });
      return {
        targets, texts, overlaps, pictures,
        sideways: document.documentElement.scrollWidth > window.innerWidth,
        flowing: document.getElementById("weektimer").classList.contains("wt-flow"),
      };
    }, targets);
  },
  // A tap on the summary line: how much of its text is selected then.
  async tapSummary() {
    const page = calculator.page;
    await page.$eval("#weektimer-client > [readonly]", (e) => e.scrollIntoView({ block: "center" }));
    await page.tap("#weektimer-client > [readonly]");
    return page.$eval("#weektimer-client > [readonly]", (e) => ({
      start: e.selectionStart, end: e.selectionEnd, length: e.value.length,
    }));
  },
  // The accessible names of the controls in the order a screen reader
  // meets them, and the names of the controls Tab visits, in its order.
  async names() {
    const page = calculator.page;
    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const read = [];
    const walk = (node) => {
      if (["textbox", "checkbox", "combobox", "button", "image", "img"].includes(node.role))
        read.push({ role: node.role, name: node.name || "" });
      (node.children || []).forEach(walk);
    };
    walk(tree);
    const tabbed = [];
    await page.$eval("[data-test-field='0']", (e) => e.focus());
    for (let n = 0; n < 200; ++n) {
      // Past the last control, Tab leaves the page.
      const name = await page.evaluate(() => {
        const e = document.activeElement;
        if (!document.getElementById("weektimer-client").contains(e)) return null;
        return e.getAttribute("aria-label") || e.textContent;
      });
      if (name === null || (tabbed.length > 0 && name === tabbed[0])) break;
      tabbed.push(name);
      await page.keyboard.press("Tab");
    }
    return { read, tabbed };
  },
  async keys({ field, keys }) {
    await focusField(calculator.page, field);
    await typeKeys(calculator.page, keys);
    return {};
  },
  // Text as it comes from a paste: inserted whole, cut at the field's length.
  async paste({ field, text }) {
    await focusField(calculator.page, field);
    // The editing path a paste takes: the text is cut to the room the
    // field's length leaves, before the field changes.
    await calculator.page.evaluate((t) => document.execCommand("insertText", false, t), text);
    return {};
  },
  async clickDay({ day }) {
    await press(`[data-test-day="${day}"]`);
    return {};
  },
  async choose({ index }) {
    await calculator.page.$eval("[data-test-weekday]", (e, i) => {
      e.selectedIndex = i;
      e.dispatchEvent(new Event("change", { bubbles: true }));
    }, index);
    return {};
  },
  // Everything the fuzz and the typing table read back, in one go.
  async state() {
    return calculator.page.evaluate(() => {
      const caretOf = (e) => (e.selectionDirection === "backward" ? e.selectionStart : e.selectionEnd);
      // In the fuzz's numbering, not in the page's order.
      const numbered = (key) => [...document.querySelectorAll("[data-" + key.replace(/[A-Z]/g, (c) => "-" + c.toLowerCase()) + "]")]
        .sort((a, b) => a.dataset[key] - b.dataset[key]);
      return {
        fields: numbered("testField").map((e) => ({
          text: e.value, start: e.selectionStart, end: e.selectionEnd, caret: caretOf(e),
        })),
        days: numbered("testDay").map((e) => e.checked),
        weekday: document.querySelector("[data-test-weekday]").selectedIndex,
        summary: document.querySelector("#weektimer-client > [readonly]").value,
      };
    });
  },
  async save() {
    if (calculator.pickers) {
      // Written in place through the save picker: done once the page is not busy.
      await pickThrough(calculator.page, 0, "Config_EEPROM_week_8.txt", null);
      return await commands.privateFile({ name: "Config_EEPROM_week_8.txt" });
    }
    await calculator.startingDownload();
    await press('[data-test-button="0"]');
    return { bytes: await takeDownload("Config_EEPROM_week_8.txt") };
  },
  // The open button, then the file; the dialog it shows, if any.
  async load({ file }) {
    await chooseThrough(calculator.page, 1, file);
    return { dialog: await openDialog(calculator.page) };
  },
  async write({ file }) {
    await chooseThrough(calculator.page, 2, file);
    return { dialog: await openDialog(calculator.page) };
  },
  // A button of the open dialog, or a key; then the next dialog, if any,
  // and the download of `name` when one is awaited.
  async answer({ button, key, download }) {
    const page = calculator.page;
    if (download) await calculator.startingDownload();
    if (key) {
      await page.keyboard.press(key);
    } else {
      const buttons = await page.$$("dialog[open] button");
      for (const b of buttons)
        if ((await b.evaluate((e) => e.textContent)) === button) await b.click();
    }
    await settled(page);
    const bytes = download ? await takeDownload(download) : null;
    return { dialog: await openDialog(page), bytes };
  },
  // The summary line's font size in points, and the width its text takes
  // at each whole point size up to 24, laid out by the page as a line of
  // text in the line's own face, against the room inside the line.
  async summaryFit() {
    return calculator.page.evaluate(() => {
      const line = document.querySelector("#weektimer-client > [readonly]");
      const style = getComputedStyle(line);
      const room = line.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const probe = document.createElement("span");
      probe.style.cssText = "position:absolute;white-space:pre;visibility:hidden;";
      probe.style.fontFamily = style.fontFamily;
      probe.style.fontWeight = style.fontWeight;
      probe.textContent = line.value;
      document.body.appendChild(probe);
      const widths = [];
      for (let points = 1; points <= 24; ++points) {
        probe.style.fontSize = (points * 4) / 3 + "px";
        widths.push(probe.getBoundingClientRect().width);
      }
      probe.remove();
      return { points: Math.round((parseFloat(style.fontSize) * 3) / 4), widths, room };
    });
  },
  async focused() {
    return calculator.page.evaluate(() => ({
      field: document.activeElement.dataset.testField ?? null,
      text: document.activeElement.textContent,
    }));
  },
  async requestsOutside() {
    return { urls: calculator.requestsOutside() };
  },
  async downloads() {
    return { names: fs.readdirSync(calculator.downloads) };
  },
};

Object.assign(commands, fileCommands(() => calculator));

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  let answer;
  try {
    const command = JSON.parse(line);
    answer = { ok: true, ...(await commands[command.do](command)) };
  } catch (error) {
    answer = { ok: false, error: String(error && error.stack || error) };
  }
  process.stdout.write(JSON.stringify(answer) + "\n");
}
await browser.close();
