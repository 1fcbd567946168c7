/*
 * Implements the window toolkit in a browser page. Each control is a C++ object paired with a page
 * element by number: calls go out through the Js functions, and events come back through the
 * exported Wt functions, which look the number up in Targets and run the handler inside Dispatch.
 * A handler cannot wait here for a dialog, so the first call opens it and returns as if cancelled;
 * the page then hands over the choice and runs the click again, and the same call now returns it.
 * Dispatch drops a choice nobody took. The toolkit must exist before the first control or event.
 */
#include "ui/web/web_toolkit.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <utility>

#include "files/file_reader.h"
#include "ui/toolkit/font_faces.h"

namespace weektimer {

// ---------------------------------------------------------------- the page's side
// Each EM_JS function calls the page's drawing layer, WT (ui/web/page.js).

// NOLINTBEGIN: the page's functions are declared by emscripten's macros.
EM_JS(int, JsCreate,
      (int kind, int parent, int left, int top, int width, int height, const char* text,
       const char* family, int pixels, int bold, int align, int number, int flags),
      {
        return WT.create(kind, parent, left, top, width, height, UTF8ToString(text),
                         WT.family(family), pixels, bold, align, number, flags);
      });
EM_JS(void, JsDestroy, (int id), { WT.destroy(id); });
EM_JS(void, JsSetVisible, (int id, int visible), { WT.setVisible(id, visible); });
// UTF8ToString makes a JavaScript string of its own, so the C++ text need only live until the call
// returns. The same holds for the other functions that pass text this way.
EM_JS(void, JsSetText, (int id, const char* text), { WT.setText(id, UTF8ToString(text)); });
EM_JS(int, JsAnchor, (int id), { return WT.anchor(id); });
EM_JS(int, JsCaret, (int id), { return WT.caret(id); });
EM_JS(void, JsSelect, (int id, int anchor, int caret), { WT.select(id, anchor, caret); });
EM_JS(void, JsSetChecked, (int id, int checked), { WT.setChecked(id, checked); });
EM_JS(void, JsSetSelected, (int id, int index), { WT.setSelected(id, index); });
// `first` is the number of the control at the head of the Tab order, or 0 when no order was set.
EM_JS(void, JsShow, (int id, int first), { WT.show(id, first); });
EM_JS(void, JsSetTabIndex, (int id, int index), { WT.setTabIndex(id, index); });
EM_JS(void, JsSetName, (int id, const char* name), { WT.setName(id, UTF8ToString(name)); });
EM_JS(void, JsTakeDrops, (int id), { WT.takeDrops(id); });
EM_JS(void, JsStartTimer, (int id, int milliseconds), { WT.startTimer(id, milliseconds); });
EM_JS(void, JsStopTimer, (int id), { WT.stopTimer(id); });
EM_JS(void, JsMessage, (const char* text, const char* title),
      { WT.message(UTF8ToString(text), UTF8ToString(title)); });
EM_JS(void, JsQuestion, (const char* text, const char* title, int defaultNo),
      { WT.question(UTF8ToString(text), UTF8ToString(title), defaultNo); });
EM_JS(void, JsChooseFile, (const char* filters, const char* startIn),
      { WT.chooseFile(UTF8ToString(filters), UTF8ToString(startIn)); });
EM_JS(int, JsCanChooseSaved, (), { return WTFiles.canSave() ? 1 : 0; });
EM_JS(void, JsChooseSaved, (const char* name), { WT.chooseSaved(UTF8ToString(name)); });
// A negative expectedLength means there is no expected content, and the page gets null; 0 means
// the file is expected to be empty. slice copies the bytes out of the program's memory, so the
// caller's buffers may go as soon as this returns, even if the write ends later.
EM_JS(void, JsWriteChosen,
      (int id, const char* name, const char* expected, int expectedLength, const char* bytes,
       int length),
      {
        WT.writeChosen(
            id, UTF8ToString(name),
            expectedLength < 0 ? null : HEAPU8.slice(expected, expected + expectedLength),
            HEAPU8.slice(bytes, bytes + length));
      });
EM_JS(void, JsDownload, (const char* name, const char* bytes, int length),
      { WT.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length)); });
EM_JS(int, JsScreenWidth, (), { return WT.screenWidth(); });
EM_JS(int, JsScreenHeight, (), { return WT.screenHeight(); });
// NOLINTEND

namespace {

// The constructor makes this the current folder, so a bare file name is looked up here.
constexpr const char* FilesFolder = "/files";

// The values cross to the page as plain numbers, so their order is part of the agreement with the
// page's script; the same goes for the bits of TFlags.
enum TKind { kWindow, kGroupBox, kLabel, kEntryField, kCheckBox, kDropDownList, kPicture, kButton };
enum TFlags {
  fReadOnly = 1,
  fFitText = 2,
  fDigits = 4,
  fAutoSize = 8,
  fChecked = 16,
};

class TWebTarget;

// Built on first use, so it is ready whenever the first control or timer registers. It holds plain
// pointers and owns nothing.
std::map<int, TWebTarget*>& Targets() {
  static std::map<int, TWebTarget*> targets;
  return targets;
}

// What the page reports about a control or a timer, by its number.
class TWebTarget {
 public:
  // Registering in the constructor and leaving in the destructor keeps the map free of dead
  // objects: an event that arrives late for a destroyed control finds no entry and is dropped.
  explicit TWebTarget(int id) : id_(id) { Targets()[id_] = this; }
  virtual ~TWebTarget() { Targets().erase(id_); }
  // The map holds this object's address under its number, so a copy would be a second object for
  // one element.
  TWebTarget(const TWebTarget&) = delete;
  TWebTarget& operator=(const TWebTarget&) = delete;
  int Id() const { return id_; }
  // The events do nothing by default; a control overrides those it understands, and another kind
  // sent to it is ignored.
  virtual void Input(std::string /*text*/, TTextSelection /*before*/) {}
  virtual void Clicked(bool /*checked*/) {}
  virtual void Chosen(int /*index*/) {}
  virtual void Fired() {}
  virtual void Dropped(const std::string& /*path*/) {}

 private:
  int id_;
};

// The exported functions are plain C functions without an object, and reach the toolkit through
// this pointer. The toolkit's constructor sets it.
TWebToolkit* TheToolkit = nullptr;

// Windows draws a point as 96/72 pixels.
int Pixels(int pointSize) { return static_cast<int>(std::lround(pointSize * 96.0 / 72.0)); }

// A font's CSS family list, made once for each name. The text stays where
// it is for as long as the page is open, so the page reads each one once,
// by its address.
const char* Family(const TFont& font) {
  // Entries of a std::map do not move when others are added, which keeps the returned addresses
  // valid. Nothing may be erased or changed here. For "Arial" the list begins with
  // "Arial","Liberation Sans" and ends with sans-serif, the browser's own choice.
  static std::map<std::string, std::string, std::less<>> families;
  auto found = families.find(font.Name);
  if (found == families.end()) {
    std::string family;
    for (const auto& face : NearestFaces(font.Name)) family += "\"" + face + "\",";
    found = families.emplace(font.Name, family + "sans-serif").first;
  }
  return found->second.c_str();
}

// What Create passes to the page for one element, whatever its kind. Text is a caption, a field's
// content, the joined entries of a list or the name of a picture.
struct TElement {
  TKind Kind;
  int Parent;
  TRect Rect;
  std::string Text;
  TFont Font;
  TAlignment Alignment = taLeft;
  // Depends on the kind: the maximum length of an entry field, the selected index of a drop-down
  // list, otherwise 0.
  int Number = 0;
  int Flags = 0;
};

// Returns the number the page gave the new element; the control made from it registers under that
// number.
int Create(const TElement& e) {
  return JsCreate(e.Kind, e.Parent, e.Rect.Left, e.Rect.Top, e.Rect.Width, e.Rect.Height,
                  e.Text.c_str(), Family(e.Font), Pixels(e.Font.PointSize), e.Font.Bold ? 1 : 0,
                  e.Alignment, e.Number, e.Flags);
}

// Every control: its element's number, and the element goes with it. A
// control is made shown; whether it still is, is kept here, so that the
// pictures a pass shows again cost the page nothing.
template <typename TBase>
class TWebControl : public TBase, public TWebTarget {
 public:
  explicit TWebControl(int id) : TWebTarget(id) {}
  // Runs before the TWebTarget part is destroyed, so the number is still known and registered
  // while the page removes the element.
  ~TWebControl() override { JsDestroy(Id()); }
  void SetVisible(bool visible) override {
    if (visible == visible_) return;
    visible_ = visible;
    JsSetVisible(Id(), visible ? 1 : 0);
  }
  bool Visible() const override { return visible_; }

 private:
  bool visible_ = true;
};

// TControl and TWebTarget are unrelated types that meet only in the concrete control, so getting
// from one to the other takes a dynamic_cast.
int IdOf(const TControl& control) {
  // Every control this toolkit makes is also a target with its number.
  const auto* target = dynamic_cast<const TWebTarget*>(&control);
  // 0 stands for no element; the main window passes the same 0 as its parent.
  return target ? target->Id() : 0;
}

class TWebWindow : public TWebControl<TWindow> {
 public:
  using TWebControl::TWebControl;
  void Show() override { JsShow(Id(), first_); }
  // Positions given to the page start at 1: three controls get 1, 2 and 3. The first one is also
  // remembered for Show, so the order must be set before Show if the focus is to start there. An
  // empty list leaves the earlier order as it was.
  void SetTabOrder(const std::vector<TControl*>& controls) override {
    int index = 0;
    for (TControl* control : controls) {
      const int id = IdOf(*control);
      if (index == 0) first_ = id;
      JsSetTabIndex(id, ++index);
    }
  }
  void SetOnFileDropped(std::function<void(const std::string& path)> handler) override {
    dropped_ = std::move(handler);
    // The page is asked to take drops only here, so a window whose owner never sets a handler
    // takes none.
    JsTakeDrops(Id());
  }
  void Dropped(const std::string& path) override {
    if (dropped_) dropped_(path);
  }

 private:
  int first_ = 0;
  std::function<void(const std::string&)> dropped_;
};

class TWebGroupBox : public TWebControl<TGroupBox> {
 public:
  using TWebControl::TWebControl;
};

class TWebLabel : public TWebControl<TLabel> {
 public:
  TWebLabel(int id, std::string caption) : TWebControl(id), caption_(std::move(caption)) {}
  void SetCaption(std::string_view caption) override {
    caption_ = caption;
    JsSetText(Id(), caption_.c_str());
  }
  std::string Caption() const override { return caption_; }

 private:
  std::string caption_;
};

// The text is kept on this side and read without asking the page, while the caret and selection
// are asked from the page each time. Both ways of changing the text therefore have to update text_
// before the handler runs.
class TWebEntryField : public TWebControl<TEntryField> {
 public:
  TWebEntryField(int id, std::string text) : TWebControl(id), text_(std::move(text)) {}
  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override {
    // Must be read before the page gets the new text, which moves the caret. There is no test for
    // equal text: writing the same text again still reports a change, as the interface promises.
    const TTextSelection before = Selection();
    text_ = text;
    JsSetText(Id(), text_.c_str());
    Changed(before);
  }
  int Caret() const override { return JsCaret(Id()); }
  void SetCaret(int position) override { JsSelect(Id(), position, position); }
  TTextSelection Selection() const override { return {JsAnchor(Id()), JsCaret(Id())}; }
  void SetSelection(TTextSelection selection) override {
    JsSelect(Id(), selection.Anchor, selection.Caret);
  }
  TTextSelection SelectionBeforeChange() const override { return before_; }
  void SetOnTextChanged(std::function<void()> handler) override { handler_ = std::move(handler); }

  // The page already shows this text, so it is only stored, not sent back. `before` comes from the
  // page because by now the selection has moved on.
  void Input(std::string text, TTextSelection before) override {
    text_ = std::move(text);
    Changed(before);
  }

 private:
  // Changes can nest, as when a handler writes a clamped value back. Say the user types with the
  // caret at 1: before_ is {1, 1}. The handler calls SetText with the caret now at 2, so the
  // nested handler sees {2, 2}; when it returns, {1, 1} is put back for the rest of the outer
  // handler. The field must outlive its handler, since before_ is written afterwards.
  void Changed(TTextSelection before) {
    const TTextSelection outer = before_;
    before_ = before;
    if (handler_) handler_();
    before_ = outer;
  }

  std::string text_;
  TTextSelection before_;
  std::function<void()> handler_;
};

class TWebCheckBox : public TWebControl<TCheckBox> {
 public:
  TWebCheckBox(int id, bool checked) : TWebControl(id), checked_(checked) {}
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override {
    checked_ = checked;
    JsSetChecked(Id(), checked ? 1 : 0);
  }
  void SetOnClicked(std::function<void(bool)> handler) override { handler_ = std::move(handler); }
  void Clicked(bool checked) override {
    // Stored before the handler runs, so Checked() already agrees with the argument.
    checked_ = checked;
    if (handler_) handler_(checked);
  }

 private:
  bool checked_;
  std::function<void(bool)> handler_;
};

class TWebDropDownList : public TWebControl<TDropDownList> {
 public:
  TWebDropDownList(int id, int selected) : TWebControl(id), selected_(selected) {}
  int Selected() const override { return selected_; }
  // Calls no handler, as the interface demands; only Chosen, the user's own choice, does.
  void SetSelected(int index) override {
    selected_ = index;
    JsSetSelected(Id(), index);
  }
  void SetOnChosen(std::function<void(int)> handler) override { handler_ = std::move(handler); }
  void Chosen(int index) override {
    selected_ = index;
    if (handler_) handler_(index);
  }

 private:
  int selected_;
  std::function<void(int)> handler_;
};

class TWebPicture : public TWebControl<TPicture> {
 public:
  using TWebControl::TWebControl;
};

class TWebPushButton : public TWebControl<TPushButton> {
 public:
  using TWebControl::TWebControl;
  void SetOnClicked(std::function<void()> handler) override { handler_ = std::move(handler); }
  // The same click can arrive twice: once to open a dialog and again with its result. The handler
  // starts from the top each time, so what it does before the dialog is done twice.
  void Clicked(bool /*checked*/) override {
    if (handler_) handler_();
  }

 private:
  std::function<void()> handler_;
};

int NextTimer = 0;

class TWebTimer : public TOneShotTimer, public TWebTarget {
 public:
  // Timers count down from -1, apart from the elements.
  TWebTimer(int milliseconds, std::function<void()> onFired)
      : TWebTarget(--NextTimer), onFired_(std::move(onFired)) {
    // The base class has registered the number by now, so the firing will find this object.
    JsStartTimer(Id(), milliseconds);
  }
  // A timer that has fired has nothing left to stop in the page.
  ~TWebTimer() override {
    if (pending_) JsStopTimer(Id());
  }
  bool Pending() const override { return pending_; }
  void Fired() override {
    // Cleared first, so that Pending() is already false inside the handler.
    pending_ = false;
    if (onFired_) onFired_();
  }

 private:
  bool pending_ = true;
  std::function<void()> onFired_;
};

int ParentId(const TContainer& parent) { return IdOf(parent); }

// The filters as the page reads them: "name\tpatterns" a line.
std::string FiltersText(const std::vector<TFileFilter>& filters) {
  // The filter "All" with the pattern "*" gives All, a tab, * and a line feed. Names and patterns
  // must contain neither tabs nor line feeds.
  std::string text;
  for (const auto& filter : filters) text += filter.Name + "\t" + filter.Pattern + "\n";
  return text;
}

}  // namespace

// Stores the pointer the exported functions use, then makes the page's file folder and enters it.
// Names without a folder, as the dialogs return them, depend on that current folder.
TWebToolkit::TWebToolkit() {
  TheToolkit = this;
  ::mkdir(FilesFolder, 0755);
  ::chdir(FilesFolder);
}

std::unique_ptr<TWindow> TWebToolkit::CreateMainWindow(const TWindowSettings& settings) {
  // Only the size, caption and font reach the page; the icon and the screen position in the
  // settings are not used here.
  return std::make_unique<TWebWindow>(
      Create({kWindow,
              0,
              {0, 0, settings.OuterSize.Width, settings.OuterSize.Height},
              settings.Caption,
              settings.Font}));
}

std::unique_ptr<TGroupBox> TWebToolkit::CreateGroupBox(TContainer& parent,
                                                       const TGroupBoxSettings& settings) {
  return std::make_unique<TWebGroupBox>(
      Create({kGroupBox, ParentId(parent), settings.Rect, settings.Caption, settings.Font}));
}

std::unique_ptr<TLabel> TWebToolkit::CreateLabel(TContainer& parent,
                                                 const TLabelSettings& settings) {
  return std::make_unique<TWebLabel>(
      Create({kLabel, ParentId(parent), settings.Rect, settings.Caption, settings.Font,
              settings.Alignment, 0, settings.AutoSize ? fAutoSize : 0}),
      settings.Caption);
}

std::unique_ptr<TEntryField> TWebToolkit::CreateEntryField(TContainer& parent,
                                                           const TEntryFieldSettings& settings) {
  // The flags are separate bits: a read-only field that fits its text gets 1 | 2 = 3, and a
  // digits-only keypad adds 4.
  const int flags = (settings.ReadOnly ? fReadOnly : 0) | (settings.FitText ? fFitText : 0) |
                    (settings.Keypad == kpDigits ? fDigits : 0);
  return std::make_unique<TWebEntryField>(
      Create({kEntryField, ParentId(parent), settings.Rect, settings.Text, settings.Font,
              settings.Alignment, settings.MaxLength, flags}),
      settings.Text);
}

std::unique_ptr<TCheckBox> TWebToolkit::CreateCheckBox(TContainer& parent,
                                                       const TCheckBoxSettings& settings) {
  // The state goes both to the page's element and to the object, so the two agree from the start
  // without raising an event.
  return std::make_unique<TWebCheckBox>(
      Create({kCheckBox, ParentId(parent), settings.Rect, settings.Caption, settings.Font, taLeft,
              0, settings.Checked ? fChecked : 0}),
      settings.Checked);
}

std::unique_ptr<TDropDownList> TWebToolkit::CreateDropDownList(
    TContainer& parent, const TDropDownListSettings& settings) {
  std::string items;
  // The entries travel as one text, one to a line: "a" and "b" become a, a line feed, b. An entry
  // must not contain a line feed itself.
  for (const auto& item : settings.Items) items += (items.empty() ? "" : "\n") + item;
  return std::make_unique<TWebDropDownList>(
      Create({kDropDownList, ParentId(parent), settings.Rect, items, settings.Font, taLeft,
              settings.Selected}),
      settings.Selected);
}

std::unique_ptr<TPicture> TWebToolkit::CreatePicture(TContainer& parent,
                                                     const TPictureSettings& settings) {
  // The resource name travels as the element's text. The default font only fills its place, since
  // TElement has one for every kind.
  return std::make_unique<TWebPicture>(
      Create({kPicture, ParentId(parent), settings.Rect, settings.BitmapResource, {}}));
}

std::unique_ptr<TPushButton> TWebToolkit::CreatePushButton(TContainer& parent,
                                                           const TPushButtonSettings& settings) {
  return std::make_unique<TWebPushButton>(
      Create({kButton, ParentId(parent), settings.Rect, settings.Caption, settings.Font}));
}

std::unique_ptr<TOneShotTimer> TWebToolkit::CreateOneShotTimer(int milliseconds,
                                                               std::function<void()> onFired) {
  return std::make_unique<TWebTimer>(milliseconds, std::move(onFired));
}

std::optional<std::string> TWebToolkit::ShowSaveDialog(TWindow& /*owner*/,
                                                       const TSaveDialogSettings& settings) {
  const std::string& name = settings.InitialFileName;
  // With a picker this takes two runs of the click. The first finds no chosen file, opens the
  // picker and returns nothing, which the caller takes for a cancel. The second finds the file,
  // returns it and empties chosenFile_, so that one choice answers one dialog.
  if (JsCanChooseSaved() != 0) {
    // The browser's save picker: the file it names is written in place.
    if (chosenFile_) return *std::exchange(chosenFile_, std::nullopt);
    JsChooseSaved(name.c_str());
    return std::nullopt;
  }
  // Without one the browser asks where the download goes, if it asks at all.
  RemoveFileUtf8(name);
  // Replaces whatever was recorded for this name, so that WriteChosenFile hands the bytes over as
  // a download. This branch returns the name at once and needs no second run.
  writing_[name] = fwDownload;
  return name;
}

std::optional<std::string> TWebToolkit::ShowOpenDialog(TWindow& /*owner*/,
                                                       const TOpenDialogSettings& settings) {
  // The same two runs as in the save dialog: open the chooser and report a cancel, then return the
  // file when the click comes again.
  if (!chosenFile_) {
    // The page's files have no folders: the file offered is known by its name.
    JsChooseFile(FiltersText(settings.Filters).c_str(), settings.InitialFileName.c_str());
    return std::nullopt;
  }
  return *std::exchange(chosenFile_, std::nullopt);
}

void TWebToolkit::ShowMessageBox(TWindow* /*owner*/, std::string_view text,
                                 std::string_view title) {
  // A string_view need not end in a zero byte, which the page's side relies on, hence the copies;
  // they live until the call is over.
  JsMessage(std::string(text).c_str(), std::string(title).c_str());
}

// Asks in two runs: the first shows the question and returns false, the second returns the answer
// and forgets it. False thus means "no" or "not answered yet", so a caller must do nothing on
// false that a later "yes" could not follow.
bool TWebToolkit::Ask(std::string_view text, std::string_view title, bool defaultNo) {
  // Tests whether there is an answer, not what it is: a stored "no" is also taken here and
  // returned as false, instead of asking again.
  if (answer_) return *std::exchange(answer_, std::nullopt);
  JsQuestion(std::string(text).c_str(), std::string(title).c_str(), defaultNo ? 1 : 0);
  return false;
}

TFileWriting TWebToolkit::WritingOf(const std::string& path) {
  const auto found = writing_.find(path);
  // A name with no record is treated as a download, the way that does not depend on the page being
  // able to write the file in place.
  return found == writing_.end() ? fwDownload : found->second;
}

void TWebToolkit::WriteChosenFile(const std::string& path,
                                  const std::optional<std::string>& expected,
                                  std::string_view bytes,
                                  std::function<void(std::optional<TChosenFileFailure>)> done) {
  // For a download `done` runs before this function returns, and without an error, because nothing
  // reports back how the download ended. For a write in place it runs later, from Written.
  if (WritingOf(path) == fwDownload) {
    JsDownload(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    return done(std::nullopt);
  }
  const int id = ++lastWrite_;
  // Stored before the page is called, so the callback can be found however soon the end of the
  // write is reported. The number, not the path, ties the two together, so two writes to one file
  // stay apart.
  writes_[id] = std::move(done);
  // The length -1 says that nothing is expected. An expected but empty content has length 0 and is
  // still compared.
  JsWriteChosen(id, path.c_str(), expected ? expected->data() : nullptr,
                expected ? static_cast<int>(expected->size()) : -1, bytes.data(),
                static_cast<int>(bytes.size()));
}

void TWebToolkit::Written(int id, std::optional<TChosenFileFailure> failure) {
  const auto found = writes_.find(id);
  if (found == writes_.end()) return;
  // Taken out of the map before it is called: it runs once at most, and it may start another
  // write, which adds to writes_, without disturbing this one.
  const auto done = std::move(found->second);
  writes_.erase(found);
  done(std::move(failure));
}

bool TWebToolkit::AskYesNo(TWindow& /*owner*/, std::string_view text, std::string_view title) {
  return Ask(text, title, false);
}

bool TWebToolkit::AskYesNoDefaultNo(TWindow& /*owner*/, std::string_view text,
                                    std::string_view title) {
  return Ask(text, title, true);
}

void TWebToolkit::SetAccessibleName(TControl& control, std::string_view name) {
  JsSetName(IdOf(control), std::string(name).c_str());
}

TSize TWebToolkit::PrimaryScreenSize() { return {JsScreenWidth(), JsScreenHeight()}; }

// Runs one event's handler. Events can nest, so the depth decides when to clean up: an event
// inside another goes from 2 back to 1 and leaves the choices alone, and the outer one reaches 0
// and drops them. A stored file or answer therefore lasts through the next outermost event and no
// longer, so the page must run the click again before it delivers anything else.
void TWebToolkit::Dispatch(const std::function<void()>& handle) {
  ++depth_;
  handle();
  if (--depth_ > 0) return;
  // An answer or a file the handler did not ask for is not kept for another.
  chosenFile_.reset();
  answer_.reset();
}

}  // namespace weektimer

// ---------------------------------------------------------------- called by the page

namespace {

// The lookup happens inside Dispatch, at the moment of delivery. A number no longer registered
// does nothing, though the cleanup after the event still takes place.
void Deliver(int id, const std::function<void(weektimer::TWebTarget&)>& deliver) {
  weektimer::TheToolkit->Dispatch([&] {
    const auto found = weektimer::Targets().find(id);
    if (found != weektimer::Targets().end()) deliver(*found->second);
  });
}

}  // namespace

extern "C" {

// `text` is the field's new content, but `anchor` and `caret` are the selection before the change.
// Input takes a string of its own, so the page may release its buffer after the call.
EMSCRIPTEN_KEEPALIVE void WtInput(int id, const char* text, int anchor, int caret) {
  Deliver(id, [&](weektimer::TWebTarget& target) { target.Input(text, {anchor, caret}); });
}

// Serves check boxes and buttons alike; a button ignores `checked`.
EMSCRIPTEN_KEEPALIVE void WtClicked(int id, int checked) {
  Deliver(id, [&](weektimer::TWebTarget& target) { target.Clicked(checked != 0); });
}

EMSCRIPTEN_KEEPALIVE void WtChosen(int id, int index) {
  Deliver(id, [&](weektimer::TWebTarget& target) { target.Chosen(index); });
}

EMSCRIPTEN_KEEPALIVE void WtFired(int id) {
  Deliver(id, [&](weektimer::TWebTarget& target) { target.Fired(); });
}

// A file the page took in (it put it in its folder, named as the user's
// file is, without any folder) and how it can be written.
EMSCRIPTEN_KEEPALIVE void WtDropped(int id, const char* name, int writing) {
  // The toolkit gets the file and its way of writing before the handler runs, since the handler
  // may ask WritingOf about this very path.
  weektimer::TheToolkit->TakeFile(name, static_cast<weektimer::TFileWriting>(writing));
  Deliver(id, [&](weektimer::TWebTarget& target) { target.Dropped(name); });
}

// The file the user chose and the answer to the question, for the click
// that is run again next.
EMSCRIPTEN_KEEPALIVE void WtChooseFile(const char* name, int writing) {
  // Neither call goes through Dispatch, whose end would drop the chosen file before the repeated
  // click could take it.
  weektimer::TheToolkit->TakeFile(name, static_cast<weektimer::TFileWriting>(writing));
  weektimer::TheToolkit->ChooseFile(name);
}

// The end of a write the page did: fault -1 for none, else a
// TChosenFileFault with the browser's words.
EMSCRIPTEN_KEEPALIVE void WtWritten(int id, int fault, const char* reason) {
  std::optional<weektimer::TChosenFileFailure> failure;
  // The number is cast directly, so the page must count as the enumeration does: 0 is cfRefused, 2
  // is cfChanged. With -1 the failure stays empty, which means success.
  if (fault >= 0) failure = {static_cast<weektimer::TChosenFileFault>(fault), reason};
  // Run as an event of its own, because the callback is program code that may use dialogs like any
  // other handler.
  weektimer::TheToolkit->Dispatch([&] { weektimer::TheToolkit->Written(id, failure); });
}

// Like a chosen file, the answer is handed over outside Dispatch, so that it is still there when
// the click runs again.
EMSCRIPTEN_KEEPALIVE void WtAnswer(int yes) { weektimer::TheToolkit->Answer(yes != 0); }

}  // extern "C"
