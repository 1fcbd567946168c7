// The page's side of the browser backend (ui/web/web_toolkit.cpp): draws the
// controls as elements of #weektimer, reports the user's doing back to the
// window's code, and shows the dialogs. Linked after emscripten's own code,
// in its scope.
var WT = (function () {
  var elements = [null];  // by number; 0: none
  var timers = {};
  var pending = [];  // dialogs and downloads asked for while an event is handled
  var lastClick = 0;  // the button whose click asked for them
  var box = document.getElementById("weektimer");
  var client = document.getElementById("weektimer-client");
  var measure = document.createElement("canvas").getContext("2d");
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

  function place(e, left, top, width, height) {
    e.style.left = left + "px";
    e.style.top = top + "px";
    e.style.width = width + "px";
    e.style.height = height + "px";
  }
  function font(e, family, pixels, bold) {
    e.style.fontFamily = family;
    e.style.fontSize = pixels + "px";
    e.style.fontWeight = bold ? "bold" : "normal";
  }
  var aligns = ["left", "center", "right"];

  // The largest size up to the font's own at which the whole text shows.
  function fitText(e) {
    // The room inside the border and the padding, from the control's own
    // width: asking the page for it would lay the page out on every change.
    var room = e.wtWidth - 6;
    var points = e.wtPoints;
    for (; points > 1; --points) {
      var wanted = (e.style.fontWeight || "normal") + " " + points * 4 / 3 + "px " + e.style.fontFamily;
      if (measureFont !== wanted) measure.font = measureFont = wanted;
      if (measure.measureText(e.value).width <= room) break;
    }
    var size = points * 4 / 3 + "px";
    if (e.style.fontSize !== size) e.style.fontSize = size;
  }

  function field(e, id, flags, maxLength) {
    e.type = "text";
    e.spellcheck = false;
    e.autocomplete = "off";
    if (flags & 1) {
      // Read-only: reached by Tab like any field, its whole text selected then.
      e.readOnly = true;
      e.addEventListener("focus", function () { e.select(); });
    }
    if (flags & 4) { e.inputMode = "numeric"; e.pattern = "[0-9]*"; }
    if (maxLength > 0) e.maxLength = maxLength;
    // The selection before a change: taken just before it where the browser
    // says one comes (beforeinput), and kept up to date otherwise, for the
    // editing commands that change a field without saying so first.
    e.wtBefore = [0, 0];
    var remember = function () { e.wtBefore = [WT.anchor(id), WT.caret(id)]; };
    ["beforeinput", "keydown", "keyup", "mouseup", "select", "focus"].forEach(function (name) {
      e.addEventListener(name, remember);
    });
    e.addEventListener("input", function () {
      var before = e.wtBefore;
      call(function () {
        withText(e.value, function (text) { _WtInput(id, text, before[0], before[1]); });
      });
      remember();
    });
  }

  function create(kind, parent, left, top, width, height, text, family, pixels, bold, align,
                  number, flags) {
    var id = elements.length;
    var e;
    if (kind === 0) {
      // The window: its caption above the client area, which holds the controls.
      document.title = text;
      document.getElementById("weektimer-caption").textContent = text;
      box.style.width = width + "px";
      box.style.height = height + "px";
      boxWidth = width;
      boxHeight = height;
      font(client, family, pixels, false);
      e = client;
    } else if (kind === 1) {
      e = document.createElement("div");
      e.className = "wt-group";
      var caption = document.createElement("span");
      caption.textContent = text;
      font(caption, family, pixels, bold);
      if (text === "") caption.style.display = "none";
      e.appendChild(caption);
    } else if (kind === 2) {
      e = document.createElement("div");
      e.className = "wt-label";
      e.textContent = text;
      e.style.textAlign = aligns[align];
      if (flags & 8) e.style.width = "auto";
    } else if (kind === 3) {
      e = document.createElement("input");
      e.value = text;
      e.style.textAlign = aligns[align];
      field(e, id, flags, number);
    } else if (kind === 4) {
      e = document.createElement("input");
      e.type = "checkbox";
      e.checked = (flags & 16) !== 0;
      e.addEventListener("click", function () {
        call(function () { _WtClicked(id, e.checked ? 1 : 0); });
      });
    } else if (kind === 5) {
      e = document.createElement("select");
      text.split("\n").forEach(function (item) {
        var option = document.createElement("option");
        option.textContent = item;
        e.appendChild(option);
      });
      e.selectedIndex = number;
      e.addEventListener("change", function () {
        call(function () { _WtChosen(id, e.selectedIndex); });
      });
    } else if (kind === 6) {
      e = document.createElement("img");
      e.alt = "";
      e.src = WT.pictures[Number(text.replace(/\D/g, "")) % 4];
    } else {
      e = document.createElement("button");
      e.type = "button";
      e.textContent = text;
      e.addEventListener("click", function () { click(id); });
    }
    e.wtId = id;
    if (kind !== 0) {
      e.classList.add("wt-control");
      place(e, left, top, width, height);
      if (kind === 2 && (flags & 8)) e.style.width = "auto";
      if (kind === 4) {
        // The system's box, 13 pixels, centred in the control's rectangle.
        var side = Math.min(13, width, height);
        place(e, left + (width - side) / 2, top + (height - side) / 2, side, side);
      }
      if (kind !== 1 && kind !== 6) font(e, family, pixels, bold);
      (elements[parent] || client).appendChild(e);
    }
    if (kind === 3) {
      e.wtPoints = Math.round(pixels * 3 / 4);
      e.wtWidth = width;
      e.wtFit = (flags & 2) !== 0;
      if (e.wtFit) fitText(e);
    }
    elements.push(e);
    return id;
  }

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

  // The user's file goes into the page's folder under its own name; the box
  // is busy until the window has taken it.
  function readFile(file, then) {
    box.dataset.busy = "1";
    file.arrayBuffer().then(function (bytes) {
      var name = file.name.replace(/^.*[\\/]/, "") || "file";
      if (name === "." || name === "..") name = "file";
      FS.writeFile(name, new Uint8Array(bytes));
      then(name);
    }).finally(function () { delete box.dataset.busy; });
  }

  function takeDrops(id) {
    box.addEventListener("dragover", function (event) { event.preventDefault(); });
    box.addEventListener("drop", function (event) {
      event.preventDefault();
      var files = event.dataTransfer.files;
      if (files.length === 0) return;
      readFile(files[0], function (name) {
        call(function () { withText(name, function (text) { _WtDropped(id, text); }); });
      });
    });
  }

  function again(button, name, answer) {
    call(function () {
      withText(name, function (text) { _WtChooseFile(text); });
      if (answer !== undefined) _WtAnswer(answer);
      _WtClicked(button, 0);
    });
  }

  // The page scales down to a narrow screen: one transform, the same geometry inside.
  // The sizes are the window's own: reading them from the page would lay it
  // out at once, before the start-up timers could run.
  var boxWidth = 0, boxHeight = 0;
  function fit() {
    var scale = Math.min(1, window.innerWidth / boxWidth);
    box.style.transform = scale < 1 ? "scale(" + scale + ")" : "";
    var frame = document.getElementById("weektimer-frame");
    frame.style.height = boxHeight * scale + "px";
    frame.style.width = boxWidth * scale + "px";
  }
  window.addEventListener("resize", fit);

  var chosenName = "";

  return {
    // The four status pictures as data addresses, put in when the page is made.
    pictures: "@PICTURES@",
    create: create,
    destroy: function (id) {
      var e = elements[id];
      if (e && e !== client) e.remove();
      elements[id] = null;
    },
    setVisible: function (id, visible) { elements[id].style.visibility = visible ? "" : "hidden"; },
    visible: function (id) { return elements[id].style.visibility !== "hidden" ? 1 : 0; },
    setText: function (id, text) {
      var e = elements[id];
      if (e.tagName === "INPUT") {
        // A new value puts the caret at its end by itself; asking for it
        // would lay the page out at once, in every keystroke.
        if (e.value === text) e.setSelectionRange(text.length, text.length);
        else e.value = text;
        if (e.wtFit) fitText(e);
      } else {
        e.textContent = text;
      }
    },
    anchor: function (id) {
      var e = elements[id];
      return e.selectionDirection === "backward" ? e.selectionEnd : e.selectionStart;
    },
    caret: function (id) {
      var e = elements[id];
      return e.selectionDirection === "backward" ? e.selectionStart : e.selectionEnd;
    },
    select: function (id, anchor, caret) {
      elements[id].setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret),
                                     caret < anchor ? "backward" : "forward");
    },
    setChecked: function (id, checked) { elements[id].checked = checked !== 0; },
    setSelected: function (id, index) { elements[id].selectedIndex = index; },
    setTabIndex: function (id, index) { elements[id].tabIndex = index; },
    show: function (id, first) {
      box.style.visibility = "visible";
      fit();
      // Focusing lays the page out: in the first frame, where that happens
      // anyway, while the start-up timers count.
      var e = elements[first];
      if (e) requestAnimationFrame(function () {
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
      var button = lastClick, name = chosenName;
      pending.push(function () {
        queueDialog(function () {
          dialog(text, title, ["Да", "Нет"], function (index) {
            dialogClosed();
            if (index === 0) again(button, name, 1);
          }, defaultNo ? 1 : 0);
        });
      });
    },
    chooseFile: function (accept) {
      var button = lastClick;
      pending.push(function () {
        var input = document.createElement("input");
        input.type = "file";
        if (accept) input.accept = accept;
        input.addEventListener("change", function () {
          if (input.files.length === 0) return;
          readFile(input.files[0], function (name) {
            chosenName = name;
            again(button, name);
          });
        });
        input.click();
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
