// The browser's file pickers in the web tests (tests/web/driver.mjs).
//
// Chromium's pickers cannot be driven headless, so a page opened with
// pickers "opfs" has stand-ins for them that hand out real handles to files
// of the page's private file system (OPFS) by the name the test asks for,
// or the real handle of a file the test dropped onto the page. What the page
// writes goes through the browser's own createWritable. With pickers
// "refused" the stand-ins throw as a browser that refuses them does; with
// none the API is taken away, as in browsers that lack it. Chromium gets
// the private file system on file:// (--allow-file-access-from-files), and
// turns every permission prompt down (--deny-permission-prompts): a headless
// tab that shows one is closed.
import fs from "node:fs";
import path from "node:path";

export const ChromiumSwitches = ["--allow-file-access-from-files", "--deny-permission-prompts"];

// Runs in the page before its own script.
function standIns(pickers) {
  if (!pickers) {
    delete window.showOpenFilePicker;
    delete window.showSaveFilePicker;
    if (window.DataTransferItem) delete DataTransferItem.prototype.getAsFileSystemHandle;
    return;
  }
  window.wtPickerCalls = [];
  window.wtPick = null;  // {name}: the file the next picker hands out; null: cancelled
  window.wtDropped = {};  // the real handles of dropped files, by name
  const own = DataTransferItem.prototype.getAsFileSystemHandle;
  DataTransferItem.prototype.getAsFileSystemHandle = function () {
    return own.call(this).then((handle) => {
      if (handle) window.wtDropped[handle.name] = handle;
      return handle;
    });
  };
  const pick = async (kind, options) => {
    window.wtPickerCalls.push({
      kind, id: options.id ?? null, types: options.types ?? null,
      suggestedName: options.suggestedName ?? null,
      startIn: options.startIn ? options.startIn.name : null,
      excludeAcceptAllOption: options.excludeAcceptAllOption ?? false,
    });
    if (pickers === "refused") throw new DOMException("refused by the test", "SecurityError");
    const chosen = window.wtPick;
    if (!chosen) throw new DOMException("cancelled by the test", "AbortError");
    if (window.wtDropped[chosen.name]) return window.wtDropped[chosen.name];
    const folder = await navigator.storage.getDirectory();
    return folder.getFileHandle(chosen.name, { create: true });
  };
  window.showOpenFilePicker = async (options = {}) => [await pick("open", options)];
  window.showSaveFilePicker = async (options = {}) => pick("save", options);
}

export function prepareFor(pickers) {
  return (page) => page.evaluateOnNewDocument(standIns, pickers ?? null);
}

// The page's private files start empty for every page.
export async function clearPrivateFiles(page) {
  await page.evaluate(async () => {
    const folder = await navigator.storage.getDirectory();
    for await (const name of folder.keys()) await folder.removeEntry(name);
  });
}

// The button, with the stand-in picker handing out the file `name`: the
// dropped file of that name, or the private file, which first gets `bytes`
// where they are given.
export async function pickThrough(page, button, name, bytes) {
  const dropped = await page.evaluate((n) => Boolean(window.wtDropped[n]), name);
  if (!dropped && bytes) await putPrivateFile(page, name, bytes);
  await page.evaluate((n) => {
    window.wtPick = { name: n };
    document.getElementById("weektimer").dataset.busy = "1";
  }, name);
  await page.click(`[data-test-button="${button}"]`);
  await page.waitForFunction(() => !document.getElementById("weektimer").dataset.busy);
}

async function putPrivateFile(page, name, bytes) {
  await page.evaluate(async (n, base64) => {
    const folder = await navigator.storage.getDirectory();
    const writer = await (await folder.getFileHandle(n, { create: true })).createWritable();
    await writer.write(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
    await writer.close();
  }, name, bytes.toString("base64"));
}

// The commands of the file tests, on the calculator open now.
export function fileCommands(current) {
  const page = () => current().page;
  return {
    // The bytes of a private file, or null when there is none.
    async privateFile({ name }) {
      return { bytes: await page().evaluate(async (n) => {
        const folder = await navigator.storage.getDirectory();
        try {
          const bytes = new Uint8Array(await (await (await folder.getFileHandle(n)).getFile()).arrayBuffer());
          return btoa(String.fromCharCode(...bytes));
        } catch (error) {
          if (error.name === "NotFoundError") return null;
          throw error;
        }
      }, name) };
    },
    async putPrivateFile({ name, bytes }) {
      await putPrivateFile(page(), name, Buffer.from(bytes, "base64"));
      return {};
    },
    async removePrivateFile({ name }) {
      await page().evaluate(async (n) => (await navigator.storage.getDirectory()).removeEntry(n), name);
      return {};
    },
    // Holds a private file open for writing alone, as another program
    // would, until `unlock`: the browser then refuses to change it.
    async lockPrivateFile({ name }) {
      await page().evaluate(async (n) => {
        const handle = await (await navigator.storage.getDirectory()).getFileHandle(n);
        window.wtLock = await handle.createWritable({ mode: "exclusive" });
      }, name);
      return {};
    },
    async unlock() {
      await page().evaluate(async () => window.wtLock.abort());
      return {};
    },
    // The button, and the user cancels the picker it opens.
    async cancelPick({ button }) {
      const p = page();
      const asked = await p.evaluate(() => {
        window.wtPick = null;
        return window.wtPickerCalls.length;
      });
      await p.click(`[data-test-button="${button}"]`);
      await p.waitForFunction((n) => window.wtPickerCalls.length > n, {}, asked);
      // What the page does with the refusal comes in a task after it.
      await p.evaluate(() => new Promise((done) => setTimeout(done, 0)));
      return {};
    },
    async dialogOpen() {
      return { open: await page().evaluate(() => document.querySelector("dialog[open]") !== null) };
    },
    // What the pages' pickers were asked, oldest first.
    async pickerCalls() {
      return { calls: await page().evaluate(() => window.wtPickerCalls) };
    },
    // Drops a real file onto the calculator, as a file manager does; in
    // firefox, whose driver cannot drag files, the page gets the drop event
    // with the file's bytes.
    async drop({ file }) {
      const p = page();
      await p.evaluate(() => (document.getElementById("weektimer").dataset.busy = "1"));
      if (current().firefox) {
        await p.evaluate((name, base64) => {
          const data = new DataTransfer();
          data.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
          const box = document.getElementById("weektimer");
          box.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
        }, path.basename(file), fs.readFileSync(file).toString("base64"));
      } else {
        const box = await (await p.$("#weektimer")).boundingBox();
        const cdp = await p.createCDPSession();
        const data = { items: [], files: [path.resolve(file)], dragOperationsMask: 1 };
        for (const type of ["dragEnter", "dragOver", "drop"])
          await cdp.send("Input.dispatchDragEvent", { type, x: box.x + 20, y: box.y + 20, data });
        await cdp.detach();
      }
      await p.waitForFunction(() => !document.getElementById("weektimer").dataset.busy);
      return {};
    },
  };
}
