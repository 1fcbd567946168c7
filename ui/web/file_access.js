// The browser's own file pickers and writes (the File System Access API of
// Chromium-family browsers): a file chosen through them, or dropped with a
// handle, is written back in place, into that very file. The page's script
// (ui/web/page.js) falls back to its file input and to downloads where a
// browser has none of this, or refuses it.
var WTFiles = (function () {
  // TFileWriting and TChosenFileFault of ui/toolkit/toolkit.h, by number.
  var inPlace = 1, download = 2;
  var refused = 0, gone = 1, changed = 2, readOnly = 3, noSpace = 4, notReadBack = 5, other = 6;

  var handles = {};  // by the name the page keeps the file under
  // A picker the browser refused once is not offered again: the fallback serves.
  var openRefused = false, saveRefused = false;
  var pickers = "weektimer";  // the pickers share where they were left

  function canOpen() { return !openRefused && typeof window.showOpenFilePicker === "function"; }
  function canSave() { return !saveRefused && typeof window.showSaveFilePicker === "function"; }

  // The window's filters, "name\tpatterns" a line: "*.hex *.txt" -> [".hex", ".txt"];
  // "*" (any file) is none.
  function filterList(filters) {
    return filters.split("\n").filter(Boolean).map(function (line) {
      var parts = line.split("\t");
      var extensions = [];
      parts[1].split(" ").forEach(function (pattern) {
        if (/^\*\.[^.*]+$/.test(pattern)) extensions.push(pattern.substring(1));
      });
      return { name: parts[0], extensions: extensions };
    });
  }

  // The file input's "accept": the first filter's extensions, or any file.
  function accept(filters) {
    var first = filterList(filters)[0];
    return first ? first.extensions.join(",") : "";
  }

  // The pickers' types; the browser's own "all files" entry stands for "*".
  function pickerTypes(list) {
    return list.filter(function (f) { return f.extensions.length > 0; }).map(function (f) {
      return { description: f.name, accept: { "text/plain": f.extensions } };
    });
  }

  function keep(name, handle) {
    if (handle && handle.kind === "file") {
      handles[name] = handle;
      return inPlace;
    }
    delete handles[name];
    return download;
  }

  // The open picker, starting at the file known as `startIn` where there is
  // one; `then(file, handle)` with the chosen file. A picker the user
  // cancels does nothing; one the browser refuses falls back.
  function chooseToRead(filters, startIn, then, fallback) {
    if (!canOpen()) return fallback();
    var options = { id: pickers, types: pickerTypes(filterList(filters)) };
    if (handles[startIn]) options.startIn = handles[startIn];
    picked(function () { return window.showOpenFilePicker(options); }, function (chosen) {
      return chosen[0];
    }, then, function () {
      openRefused = true;
      fallback();
    });
  }

  // The save picker with `name` proposed, its extension the first choice.
  function chooseToSave(name, then, fallback) {
    var extension = /\.[^.]+$/.exec(name);
    var options = { id: pickers, suggestedName: name };
    if (extension) options.types = [{ description: extension[0], accept: { "text/plain": [extension[0]] } }];
    picked(function () { return window.showSaveFilePicker(options); }, function (handle) {
      return handle;
    }, then, function () {
      saveRefused = true;
      fallback();
    });
  }

  // One picker at a time: a click while one is open asks for nothing (the
  // browser would refuse a second picker, and that is no reason to fall back).
  var picking = false;
  function picked(open, handleOf, then, fallback) {
    if (picking) return;
    var asked;
    try {
      asked = open();
    } catch (error) {
      return fallback();
    }
    picking = true;
    asked.then(function (chosen) {
      picking = false;
      var handle = handleOf(chosen);
      return handle.getFile().then(function (file) { then(file, handle); });
    }, function (error) {
      picking = false;
      if (error.name !== "AbortError") fallback();
    });
  }

  // The handle of a dropped file, where the browser gives one: asked for
  // while the drop is being handled, as the browser requires.
  function dropped(item) {
    if (!item || typeof item.getAsFileSystemHandle !== "function") return Promise.resolve(null);
    return item.getAsFileSystemHandle().catch(function () { return null; });
  }

  function bytesOf(handle) {
    return handle.getFile().then(function (file) { return file.arrayBuffer(); })
      .then(function (buffer) { return new Uint8Array(buffer); });
  }

  function same(a, b) {
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function faultOf(error) {
    switch (error && error.name) {
      case "NotAllowedError":
      case "SecurityError":
        return refused;
      case "NotFoundError":
        return gone;
      case "NoModificationAllowedError":
      case "InvalidModificationError":
      case "InvalidStateError":
        return readOnly;
      case "QuotaExceededError":
        return noSpace;
    }
    return other;
  }

  // Writes `bytes` into the file kept as `name` while it still holds
  // `expected` (null: whatever it holds), then reads it back. The answer:
  // [-1, ""] when written, else [fault, the browser's words]. Until the
  // browser's writer is closed the file keeps its old content, so a write
  // that fails on the way leaves it as it was.
  async function write(name, expected, bytes) {
    var handle = handles[name];
    if (!handle) return [gone, name];
    try {
      var mode = { mode: "readwrite" };
      if ((await handle.queryPermission(mode)) !== "granted" &&
          (await handle.requestPermission(mode)) !== "granted")
        return [refused, ""];
      if (expected && !same(await bytesOf(handle), expected)) return [changed, ""];
      var writer = await handle.createWritable();
      try {
        await writer.write(bytes);
      } catch (error) {
        await writer.abort().catch(function () {});
        throw error;
      }
      await writer.close();
      if (!same(await bytesOf(handle), bytes)) return [notReadBack, ""];
      return [-1, ""];
    } catch (error) {
      return [faultOf(error), String(error && error.name) + ": " + String(error && error.message)];
    }
  }

  return {
    inPlace: inPlace, download: download,
    canOpen: canOpen, canSave: canSave, accept: accept, keep: keep,
    chooseToRead: chooseToRead, chooseToSave: chooseToSave, dropped: dropped, write: write,
  };
})();
