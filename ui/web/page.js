// The page's side of the browser backend (ui/web/web_toolkit.cpp): draws the
// controls as elements of #weektimer, reports the user's doing back to the
// window's code, and shows the dialogs. Linked before emscripten's own code,
// in its scope: the module is compiled and main() runs while the page's
// script runs, so that the window's start-up timers start as early as they can.
// Without WebAssembly the window cannot run: the page says so, and the
// script stops here.
if (typeof WebAssembly !== "object") {
  var lacks = document.createElement("p");
  lacks.className = "wt-lacks";
  lacks.textContent = "Калькулятор не может работать: этот браузер не выполняет WebAssembly.";
  document.body.appendChild(lacks);
  throw new Error("no WebAssembly");
}

var WT = (function () {
  // By number (0: none). Until the window is first shown a control is only
  // described: all of them become elements at once then, after the window's
  // code has built the window and started its timers.
  var elements = [null];
  var described = [];  // the controls not made yet, in the order they came
  var descriptions = {};  // the same by number
  var shown = false;  // whether the window has been shown
  var timers = {};
  var pending = [];  // dialogs and downloads asked for while an event is handled
  var lastClick = 0;  // the button whose click asked for them
  var box = document.getElementById("weektimer");
  var client = document.getElementById("weektimer-client");
  var measure = null;  // the canvas that fits the summary's font, made when first needed
  var measureFont = "";

  // Runs one export of the window's code, then what it asked for.
  function call(fn) {
    fn();
    var asked = pending;
    pending = [];
    asked.forEach(function (show) { show(); });
  }
  function withText(text, fn) {
    var pointer = allocateUTF8(text);
    try { fn(pointer); } finally { _free(pointer); }
  }

  // A control's element; asking for one makes every control described so far.
  function element(id) {
    if (described.length > 0) build();
    return elements[id];
  }

  var aligns = ["left", "center", "right"];

  function measureIn(font) {
    if (!measure) measure = document.createElement("canvas").getContext("2d");
    if (measureFont !== font) measure.font = measureFont = font;
    return measure;
  }

  function fontOf(e, points) { return e.wtWeight + " " + points * 4 / 3 + "px " + e.wtFamily; }

  // Whether the field's text surely shows whole in the room at the field's
  // own size: the widths of its characters alone, and one em more for what
  // shaping them together could add. Measuring the whole summary line on
  // every keystroke cost it about 0.1 ms; this measures only a character
  // the field has not shown before.
  function surelyFits(e, text, room) {
    var widths = e.wtWidths || (e.wtWidths = {});
    var width = e.wtPoints * 4 / 3;
    for (var i = 0; i < text.length && width <= room; ++i) {
      var c = text.charCodeAt(i);
      // Half of a pair means nothing alone: such a text is measured whole.
      if (c >= 0xd800 && c <= 0xdfff) return false;
      var w = widths[c];
      if (w === undefined)
        w = widths[c] = measureIn(fontOf(e, e.wtPoints)).measureText(text.charAt(i)).width;
      width += w;
    }
    return width <= room;
  }

  // The largest size up to the font's own at which the whole text shows.
  function fitText(e) {
    // The room inside the border and the padding, from the control's own
    // width: asking the page for it would lay the page out on every change.
    var room = e.wtWidth - 6;
    var points = e.wtPoints;
    var text = e.value;
    if (!surelyFits(e, text, room)) {
      for (; points > 1; --points)
        if (measureIn(fontOf(e, points)).measureText(text).width <= room) break;
    }
    // The field keeps the size it was given: reading its style back cost
    // a keystroke more than the loop above.
    var size = points * 4 / 3 + "px";
    if (e.wtSize === size) return;
    e.wtSize = size;
    e.style.fontSize = size;
  }

  // Text as HTML, for an element's content or an attribute's value.
  var entities = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };
  function escaped(text) {
    return String(text).replace(/[&<>"]/g, function (c) { return entities[c]; });
  }
  function rectangle(left, top, width, height) {
    return "left:" + left + "px;top:" + top + "px;width:" + width + "px;height:" + height + "px;";
  }
  function fontStyle(c) {
    return "font-family:" + c.family + ";font-size:" + c.pixels + "px;font-weight:" +
      (c.bold ? "bold" : "normal") + ";";
  }

  // A control and the controls inside it as HTML.
  function markup(c) {
    var style = rectangle(c.left, c.top, c.width, c.height);
    var more = "";
    var content = "";
    var tag = "input";
    if (c.kind === 1) {
      tag = "div";
      if (c.text !== "") more = ' role="group" aria-label="' + escaped(c.text) + '"';
      c.captionStyle = fontStyle(c) + (c.text === "" ? "display:none;" : "");
      content = "<span>" + escaped(c.text) + "</span>";
    } else if (c.kind === 2) {
      tag = "div";
      style += fontStyle(c) + "text-align:" + aligns[c.align] + ";" + (c.flags & 8 ? "width:auto;" : "");
      content = escaped(c.text);
    } else if (c.kind === 3) {
      style += fontStyle(c) + "text-align:" + aligns[c.align] + ";";
      // A field whose whole text must show can wrap it where the screen is
      // narrow: a text area, one line high in the window's geometry.
      if (c.flags & 2) {
        tag = "textarea";
        style += "line-height:" + (c.height - 2) + "px;";
      } else {
        more = ' type="text"';
      }
      more += ' spellcheck="false" autocomplete="off"' + (c.flags & 1 ? " readonly" : "") +
        (c.flags & 4 ? ' inputmode="numeric" pattern="[0-9]*"' : "") +
        (c.number > 0 ? ' maxlength="' + c.number + '"' : "");
    } else if (c.kind === 4) {
      // The system's box, 13 pixels, centred in the control's rectangle.
      var side = Math.min(13, c.width, c.height);
      style = rectangle(c.left + (c.width - side) / 2, c.top + (c.height - side) / 2, side, side) +
        fontStyle(c);
      more = ' type="checkbox"' + (c.flags & 16 ? " checked" : "");
    } else if (c.kind === 5) {
      tag = "select";
      style += fontStyle(c);
      content = c.text.split("\n").map(function (item, index) {
        return "<option" + (index === c.number ? " selected" : "") + ">" + escaped(item) + "</option>";
      }).join("");
    } else if (c.kind === 6) {
      tag = "img";
      more = ' alt="' + escaped(c.name || "") + '"';
    } else {
      tag = "button";
      style += fontStyle(c);
      more = ' type="button"';
      content = escaped(c.text);
    }
    if (c.tabIndex !== undefined) more += ' tabindex="' + c.tabIndex + '"';
    if (c.name && c.kind !== 6) more += ' aria-label="' + escaped(c.name) + '"';
    // The style goes in afterwards (adopt), through the element's own style:
    // the page's policy allows no style attribute in markup.
    c.style = style;
    var html = "<" + tag + ' class="' + (c.kind === 1 ? "wt-group " : c.kind === 2 ? "wt-label " : "") +
      'wt-control"' + more + ">";
    if (tag === "input" || tag === "img") return html;
    return html + content + c.children.map(markup).join("") + "</" + tag + ">";
  }

  // What the window's code and the page's events need of a new element.
  function adopt(c, e) {
    e.style.cssText = c.style;
    if (c.kind === 1) e.firstChild.style.cssText = c.captionStyle;
    elements[c.id] = e;
    e.wtId = c.id;
    e.wtKind = c.kind;
    e.wtRect = { left: c.left, top: c.top, width: c.width, height: c.height };
    if (c.kind === 3) {
      // Written as the window's code writes a field, which puts the caret
      // at the end of its text (a value in the markup would leave it in front).
      e.value = c.text;
      e.wtBefore = [0, 0];
      e.wtPoints = Math.round(c.pixels * 3 / 4);
      e.wtWidth = c.width;
      e.wtFamily = e.style.fontFamily;
      e.wtWeight = c.bold ? "bold" : "normal";
      e.wtFit = (c.flags & 2) !== 0;
      if (e.wtFit) {
        fitText(e);
        fitted.push(e);
      }
    } else if (c.kind === 6) {
      e.src = WT.pictures[Number(c.text.replace(/\D/g, "")) % 4];
    }
  }

  // Every control described so far as elements: the new controls of each
  // window or box in one piece of HTML (at start-up, all of them at once).
  function build() {
    var made = described;
    described = [];
    descriptions = {};
    var byId = {};
    var roots = [];
    made.forEach(function (c) {
      c.children = [];
      byId[c.id] = c;
      if (byId[c.parent]) byId[c.parent].children.push(c);
      else roots.push(c);
    });
    var parentOf = function (c) { return elements[c.parent] || client; };
    for (var first = 0; first < roots.length;) {
      var parent = parentOf(roots[first]);
      var end = first + 1;
      while (end < roots.length && parentOf(roots[end]) === parent) ++end;
      var at = parent.children.length;
      parent.insertAdjacentHTML("beforeend", roots.slice(first, end).map(markup).join(""));
      for (var n = first; n < end; ++n) {
        // A subtree's elements stand in the order of its descriptions.
        var root = parent.children[at + n - first];
        var inside = root.querySelectorAll(".wt-control");
        var next = 0;
        var take = function (c, e) {
          adopt(c, e);
          c.children.forEach(function (child) { take(child, inside[next++]); });
        };
        take(roots[n], root);
      }
      first = end;
    }
  }

  function create(kind, parent, left, top, width, height, text, family, pixels, bold, align,
                  number, flags) {
    var id = elements.length;
    elements.push(null);
    if (kind === 0) {
      // The window: its caption above the client area, which holds the controls.
      document.title = text;
      document.getElementById("weektimer-caption").textContent = text;
      box.style.width = width + "px";
      box.style.height = height + "px";
      boxWidth = width;
      boxHeight = height;
      client.style.fontFamily = family;
      client.style.fontSize = pixels + "px";
      client.style.fontWeight = "normal";
      elements[id] = client;
      return id;
    }
    var c = { id: id, kind: kind, parent: parent, left: left, top: top, width: width,
              height: height, text: text, family: family, pixels: pixels, bold: bold,
              align: align, number: number, flags: flags };
    described.push(c);
    descriptions[id] = c;
    // A control made once the window shows is an element at once.
    if (shown) build();
    return id;
  }

  // The events of every control, taken where they all pass: the window's client area.
  function anchorOf(e) { return e.selectionDirection === "backward" ? e.selectionEnd : e.selectionStart; }
  function caretOf(e) { return e.selectionDirection === "backward" ? e.selectionStart : e.selectionEnd; }
  function textField(event) {
    var e = event.target;
    return e.wtKind === 3 ? e : null;
  }
  // The selection before a change: taken just before it where the browser
  // says one comes (beforeinput), and kept up to date otherwise, for the
  // editing commands that change a field without saying so first.
  function remember(e) { e.wtBefore = [anchorOf(e), caretOf(e)]; }
  ["beforeinput", "keydown", "keyup", "mouseup", "select"].forEach(function (name) {
    client.addEventListener(name, function (event) {
      var e = textField(event);
      if (e) remember(e);
    });
  });
  client.addEventListener("focusin", function (event) {
    var e = textField(event);
    if (!e) return;
    // Read-only: reached by Tab like any field, its whole text selected then.
    if (e.readOnly) e.select();
    remember(e);
  });
  client.addEventListener("input", function (event) {
    var e = textField(event);
    if (!e) return;
    var before = e.wtBefore;
    call(function () {
      withText(e.value, function (text) { _WtInput(e.wtId, text, before[0], before[1]); });
    });
    remember(e);
  });
  client.addEventListener("click", function (event) {
    var e = event.target;
    if (e.wtKind === 4) call(function () { _WtClicked(e.wtId, e.checked ? 1 : 0); });
    else if (e.wtKind === 7) click(e.wtId);
  });
  client.addEventListener("change", function (event) {
    var e = event.target;
    if (e.wtKind === 5) call(function () { _WtChosen(e.wtId, e.selectedIndex); });
  });

  function click(id) {
    lastClick = id;
    call(function () { _WtClicked(id, 0); });
  }

  // The question and the message boxes: modal HTML dialogs with the window's texts.
  function dialog(text, title, buttons, onClose, focused) {
    var d = document.createElement("dialog");
    d.className = "wt-dialog";
    var heading = document.createElement("div");
    heading.className = "wt-dialog-title";
    heading.textContent = title;
    var body = document.createElement("div");
    body.className = "wt-dialog-text";
    body.textContent = text;
    var row = document.createElement("div");
    row.className = "wt-dialog-buttons";
    var answered = false;
    var close = function (value) {
      if (answered) return;
      answered = true;
      d.close();
      d.remove();
      onClose(value);
    };
    buttons.forEach(function (b, index) {
      var button = document.createElement("button");
      button.type = "button";
      button.textContent = b;
      button.addEventListener("click", function () { close(index); });
      row.appendChild(button);
    });
    // Escape and the browser's close: the last button, as "Нет" or OK.
    d.addEventListener("cancel", function (event) {
      event.preventDefault();
      close(buttons.length - 1);
    });
    d.append(heading, body, row);
    document.body.appendChild(d);
    d.showModal();
    row.children[focused || 0].focus();
  }

  // The dialogs open one after another, each once the one before is closed.
  var dialogs = [];
  function queueDialog(open) {
    dialogs.push(open);
    if (dialogs.length === 1) open();
  }
  function dialogClosed() {
    dialogs.shift();
    if (dialogs.length > 0) dialogs[0]();
  }

  // The user's file goes into the page's folder under its own name, with
  // the browser's handle to it where there is one (WTFiles, ui/web/file_access.js);
  // `then(name, writing)`. The box is busy until the window has taken it.
  function readFile(file, handle, then) {
    busy(1);
    file.arrayBuffer().then(function (bytes) {
      var name = file.name.replace(/^.*[\\/]/, "") || "file";
      if (name === "." || name === "..") name = "file";
      FS.writeFile(name, new Uint8Array(bytes));
      then(name, WTFiles.keep(name, handle));
    }).finally(function () { busy(-1); });
  }

  // The box is busy while the page reads or writes a file for the window.
  var busyCount = 0;
  function busy(change) {
    busyCount += change;
    if (busyCount > 0) box.dataset.busy = "1";
    else delete box.dataset.busy;
  }

  // The click of `button` run again with the file the user chose.
  function chosenFor(button) {
    return function (file, handle) {
      readFile(file, handle, function (name, writing) {
        chosenName = name;
        chosenWriting = writing;
        again(button, name, undefined, writing);
      });
    };
  }

  // The file input, where the browser has no picker of its own.
  function inputChooser(accept, chosen) {
    var input = document.createElement("input");
    input.type = "file";
    if (accept) input.accept = accept;
    input.addEventListener("change", function () {
      if (input.files.length > 0) chosen(input.files[0], null);
    });
    // Held until the next chooser: an input that nothing holds may be
    // collected while the browser's chooser is still open for it.
    fileInput = input;
    input.click();
  }

  function takeDrops(id) {
    box.addEventListener("dragover", function (event) { event.preventDefault(); });
    box.addEventListener("drop", function (event) {
      event.preventDefault();
      var files = event.dataTransfer.files;
      if (files.length === 0) return;
      var file = files[0];
      busy(1);
      WTFiles.dropped(event.dataTransfer.items[0]).then(function (handle) {
        readFile(file, handle, function (name, writing) {
          call(function () { withText(name, function (text) { _WtDropped(id, text, writing); }); });
        });
      }).finally(function () { busy(-1); });
    });
  }

  function again(button, name, answer, writing) {
    call(function () {
      if (name !== undefined) withText(name, function (text) { _WtChooseFile(text, writing); });
      if (answer !== undefined) _WtAnswer(answer);
      _WtClicked(button, 0);
    });
  }

  // The order in which a screen reader meets the controls is their Tab
  // order: the controls of each box stand in the page by it. A control the
  // focus passes over (a label) stands before the first one after it in
  // the window's reading order, top to bottom and left to right.
  function tabKey(e) {
    var key = Infinity;
    [e].concat([].slice.call(e.querySelectorAll("[tabindex]"))).forEach(function (t) {
      if (t.hasAttribute("tabindex")) key = Math.min(key, t.tabIndex);
    });
    return key;
  }
  function arrange(parent) {
    var controls = [].slice.call(parent.children).filter(function (e) { return e.wtId; });
    // Two controls stand in one row when their middles are closer than
    // half the lower one's height.
    var middle = function (e) { return e.wtRect.top + e.wtRect.height / 2; };
    var read = controls.slice().sort(function (a, b) {
      var apart = middle(a) - middle(b);
      if (Math.abs(apart) < Math.min(a.wtRect.height, b.wtRect.height) / 2) apart = 0;
      return apart || a.wtRect.left - b.wtRect.left;
    });
    var next = Infinity;
    for (var i = read.length - 1; i >= 0; --i) {
      var key = tabKey(read[i]);
      read[i].wtOrder = [key === Infinity ? next : key, i];
      if (key !== Infinity) next = key;
    }
    read.sort(function (a, b) { return a.wtOrder[0] - b.wtOrder[0] || a.wtOrder[1] - b.wtOrder[1]; });
    read.forEach(function (e) {
      parent.appendChild(e);
      if (e.wtKind === 1) arrange(e);
    });
  }

  // Each check box with the letter above it: one label, so that a tap on
  // the letter ticks the box, as one target on a narrow screen. In the
  // window's own geometry the two stand where they stood.
  function pairDays(group) {
    var controls = [].slice.call(group.children);
    var row = null;
    controls.forEach(function (b) {
      if (b.wtKind !== 4) return;
      var centre = b.wtRect.left + b.wtRect.width / 2;
      var letter = controls.filter(function (l) {
        return l.wtKind === 2 && l.wtRect.top < b.wtRect.top && b.wtRect.top - l.wtRect.top <= 25 &&
          Math.abs(l.wtRect.left + l.wtRect.width / 2 - centre) <= b.wtRect.width / 2;
      })[0];
      if (!letter) return;
      if (!row) {
        row = document.createElement("div");
        row.className = "wt-days";
        group.insertBefore(row, letter.parentNode === group ? letter : b);
        group.classList.add("wt-has-days");
      }
      var pair = document.createElement("label");
      pair.className = "wt-day";
      letter.setAttribute("aria-hidden", "true");
      pair.append(letter, b);
      row.appendChild(pair);
    });
  }

  // Where the screen is narrower than the window, or the browser keeps the
  // text larger than the window's fonts, the controls flow in blocks made
  // for the screen (page.css, .wt-flow); otherwise they stand at the
  // window's geometry. The window's sizes are its own: reading them from
  // the page would lay it out at once, before the start-up timers could run.
  var boxWidth = 0, boxHeight = 0;
  var flowing = false;
  var largeText = false;
  function layout() {
    var flow = largeText || window.innerWidth < boxWidth;
    var frame = document.getElementById("weektimer-frame");
    frame.style.width = flow ? "" : boxWidth + "px";
    frame.style.height = flow ? "" : boxHeight + "px";
    if (flow === flowing) return;
    flowing = flow;
    box.classList.toggle("wt-flow", flow);
    fitted.forEach(grow);
  }
  window.addEventListener("resize", layout);
  // Whether the browser keeps text larger than the window's smallest font
  // (a minimum font size): a line of it measured against one twice as large.
  function textKeptLarge() {
    var probe = document.createElement("span");
    probe.style.cssText = "position:absolute;visibility:hidden;white-space:pre;font-size:11px";
    probe.textContent = "ММММ";
    document.body.appendChild(probe);
    var small = probe.getBoundingClientRect().width;
    probe.style.fontSize = "22px";
    var large = probe.getBoundingClientRect().width;
    probe.remove();
    return small * 2 > large * 1.05;
  }
  // The fields that show their whole text: wrapped and as tall as their
  // text while the controls flow, one line in the window's geometry.
  var fitted = [];
  function grow(e) {
    if (!flowing) {
      e.style.removeProperty("height");
      e.style.height = e.wtRect.height + "px";
      return;
    }
    e.style.setProperty("height", "auto", "important");
    e.style.setProperty("height", e.scrollHeight + 2 + "px", "important");
  }

  var chosenName = "";
  var chosenWriting = WTFiles.download;  // how the chosen file can be written
  var fileInput = null;  // the file input of the last chooser

  // The font family lists, by the address of their text in the window's
  // code, which keeps each one in place (ui/web/web_toolkit.cpp).
  var families = {};

  return {
    family: function (address) {
      return families[address] || (families[address] = UTF8ToString(address));
    },
    // The four status pictures as data addresses, put in when the page is made.
    pictures: "@PICTURES@",
    create: create,
    destroy: function (id) {
      var e = element(id);
      if (e && e !== client) e.remove();
      elements[id] = null;
    },
    // Only a change comes here: the window's code keeps whether a control shows.
    setVisible: function (id, visible) { element(id).style.visibility = visible ? "" : "hidden"; },
    setText: function (id, text) {
      var e = element(id);
      if (e.wtKind === 3) {
        // A new value puts the caret at its end by itself; asking for it
        // would lay the page out at once, in every keystroke.
        if (e.value === text) e.setSelectionRange(text.length, text.length);
        else e.value = text;
        if (e.wtFit) {
          fitText(e);
          if (flowing) grow(e);
        }
      } else {
        // A label: only a new caption comes here (the window's code keeps it).
        e.textContent = text;
      }
    },
    anchor: function (id) { return anchorOf(element(id)); },
    caret: function (id) { return caretOf(element(id)); },
    select: function (id, anchor, caret) {
      element(id).setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret),
                                    caret < anchor ? "backward" : "forward");
    },
    setName: function (id, name) {
      var c = descriptions[id];
      if (c) c.name = name;
      else if (element(id).wtKind === 6) element(id).alt = name;
      else element(id).setAttribute("aria-label", name);
    },
    setChecked: function (id, checked) { element(id).checked = checked !== 0; },
    setSelected: function (id, index) { element(id).selectedIndex = index; },
    setTabIndex: function (id, index) {
      // The window's code orders Tab while it builds the window: kept with
      // the description until the element is made.
      var c = descriptions[id];
      if (c) c.tabIndex = index;
      else element(id).tabIndex = index;
    },
    show: function (id, first) {
      shown = true;
      element(id);
      arrange(client);
      [].slice.call(client.querySelectorAll(".wt-group")).forEach(pairDays);
      box.style.visibility = "visible";
      layout();
      // Focusing and measuring lay the page out: in the first frame, where
      // that happens anyway, while the start-up timers count.
      var e = elements[first];
      requestAnimationFrame(function () {
        largeText = textKeptLarge();
        layout();
        if (!e) return;
        e.focus();
        if (e.select) e.select();
      });
    },
    takeDrops: takeDrops,
    startTimer: function (id, ms) {
      timers[id] = setTimeout(function () {
        delete timers[id];
        call(function () { _WtFired(id); });
      }, ms);
    },
    stopTimer: function (id) {
      clearTimeout(timers[id]);
      delete timers[id];
    },
    message: function (text, title) {
      pending.push(function () {
        queueDialog(function () { dialog(text, title, ["OK"], dialogClosed); });
      });
    },
    // defaultNo: "Нет" has the focus, so that Enter alone does not say "Да".
    question: function (text, title, defaultNo) {
      var button = lastClick, name = chosenName, writing = chosenWriting;
      pending.push(function () {
        queueDialog(function () {
          dialog(text, title, ["Да", "Нет"], function (index) {
            dialogClosed();
            if (index === 0) again(button, name, 1, writing);
          }, defaultNo ? 1 : 0);
        });
      });
    },
    // The open dialog: the browser's picker where it has one, else the file input.
    chooseFile: function (filters, startIn) {
      var button = lastClick;
      pending.push(function () {
        var chosen = chosenFor(button);
        WTFiles.chooseToRead(filters, startIn, chosen, function () {
          inputChooser(WTFiles.accept(filters), chosen);
        });
      });
    },
    // The save dialog of a browser with a save picker; where the browser
    // refuses it, the click runs again and downloads.
    chooseSaved: function (name) {
      var button = lastClick;
      pending.push(function () {
        WTFiles.chooseToSave(name, chosenFor(button), function () { again(button); });
      });
    },
    // Writes a chosen file in place; the window's code hears how it went.
    writeChosen: function (id, name, expected, bytes) {
      pending.push(function () {
        busy(1);
        WTFiles.write(name, expected, bytes).then(function (outcome) {
          call(function () { withText(outcome[1], function (text) { _WtWritten(id, outcome[0], text); }); });
        }).finally(function () { busy(-1); });
      });
    },
    download: function (name, bytes) {
      pending.push(function () {
        var a = document.createElement("a");
        a.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
        a.download = name;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function () { URL.revokeObjectURL(a.href); }, 1000);
      });
    },
    screenWidth: function () { return screen.width; },
    screenHeight: function () { return screen.height; },
  };
})();
