/*
 * Plays a whole toolkit in memory, so that window code can be tested without a screen and without
 * waiting. Controls form a tree of nodes that know their parent but do not own each other. A
 * simulated user action first checks that the control can be reached, then changes its state and
 * runs the handler before it returns. Timers wait in one shared list against a clock that moves
 * only while a test or the message loop runs it. Misuse throws, so a mistake shows at the call
 * that made it.
 */
#include "tests/ui/fake_toolkit.h"

#include <algorithm>
#include <stdexcept>

#include "tests/ui/key_sequence.h"

namespace weektimer::testing {

namespace {

[[noreturn]] void Fault(const std::string& what) {
  throw std::logic_error("fake toolkit: " + what);
}

// UTF-8 to code points; a byte that starts no valid sequence stands for itself.
std::u32string Decode(std::string_view text) {
  // Text is kept as code points so that carets and maximum lengths count characters and not bytes:
  // "ч" is the bytes D1 87 but one position.
  std::u32string decoded;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // A continuation byte (80 to BF) is given length 2 by the line above and is caught here, as is
    // a sequence cut off by the end of the text.
    if (length == 1 || lead < 0xC0 || i + length > text.size()) {
      decoded.push_back(lead);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 1F for two bytes, 0F for three, 07 for
    // four. For D1 87 that is 11 hex, shifted by six and joined with 07, which gives 447 hex.
    char32_t point = lead & (0x3Fu >> (length - 1));
    for (std::size_t k = 1; k < length; ++k)
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    decoded.push_back(point);
    i += length;
  }
  return decoded;
}

// The reverse of Decode: the size of the code point picks one to four bytes, six bits in each byte
// after the first, so 447 hex becomes D1 87 again.
std::string Encode(std::u32string_view text) {
  std::string encoded;
  for (const char32_t point : text) {
    auto byte = [&](char32_t bits) { encoded.push_back(static_cast<char>(bits)); };
    if (point < 0x80) {
      byte(point);
    } else if (point < 0x800) {
      byte(0xC0 | (point >> 6));
      byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
      byte(0xE0 | (point >> 12));
      byte(0x80 | ((point >> 6) & 0x3F));
      byte(0x80 | (point & 0x3F));
    } else {
      byte(0xF0 | (point >> 18));
      byte(0x80 | ((point >> 12) & 0x3F));
      byte(0x80 | ((point >> 6) & 0x3F));
      byte(0x80 | (point & 0x3F));
    }
  }
  return encoded;
}

TFakeNode& NodeOf(TContainer& parent) {
  // The layer's container type and the fake node are separate bases of one object, so only a
  // dynamic cast leads from one to the other; it gives null for a container of another backend.
  auto* node = dynamic_cast<TFakeNode*>(&parent);
  if (!node) Fault("the parent is not a container of the fake toolkit");
  return *node;
}

// The caller names only the fake type; the layer's type follows from the argument.
template <class TFakeType, class TLayerType>
TFakeType& FakeOf(TLayerType& control) {
  auto* fake = dynamic_cast<TFakeType*>(&control);
  if (!fake) Fault("not a control of the fake toolkit");
  return *fake;
}

}  // namespace

// ------------------------------------------------------------------ nodes

TFakeNode::TFakeNode(TFakeNode* parent, bool visible) : shown_(visible), parent_(parent) {
  // A plain pointer that owns nothing; the destructor has to take it out again.
  if (parent_) parent_->children_.push_back(this);
}

// Parent and child may be destroyed in either order. A child that goes first leaves its parent's
// list; a parent that goes first cuts its children loose, so that their destructors do not reach
// back into it.
TFakeNode::~TFakeNode() {
  if (parent_) std::erase(parent_->children_, this);
  for (TFakeNode* child : children_) child->Orphan();
}

void TFakeNode::Orphan() {
  parent_ = nullptr;
  gone_ = true;
  for (TFakeNode* child : children_) child->Orphan();
  // The children have just lost their parent pointer and will not take themselves out of this
  // list, so entries left here would dangle by the time this node's destructor walks it.
  children_.clear();
}

// Every ancestor has to be shown as well. A window starts hidden, so nothing in it can be reached
// before Show().
bool TFakeNode::Reachable() const { return !gone_ && shown_ && (!parent_ || parent_->Reachable()); }

const TFakeWindow* TFakeNode::Window() const {
  if (gone_) return nullptr;
  return parent_ ? parent_->Window() : dynamic_cast<const TFakeWindow*>(this);
}

void TFakeNode::ExpectReachable(std::string_view action) const {
  // Asked first, because a node whose window is gone is unreachable too and would get the less
  // exact message.
  if (gone_) Fault(std::string(action) + " on a control whose window is gone");
  if (!Reachable()) Fault(std::string(action) + " on a control the user cannot see");
}

TFakeWindow::TFakeWindow(const TWindowSettings& settings)
    : TFakeControl(nullptr, false), settings_(settings) {}

void TFakeWindow::Show() {
  shown_ = true;
  ++shows_;
}

void TFakeWindow::DropFiles(const std::vector<std::string>& paths) {
  ExpectReachable("a drop");
  if (!onFileDropped_ || paths.empty()) Fault("a drop on a window that takes none");
  // Only the first of several dropped files is passed on.
  onFileDropped_(paths.front());
}

TControl* TFakeWindow::NextTabStop(const TControl& from) const {
  const auto count = static_cast<std::ptrdiff_t>(tabOrder_.size());
  const auto at = std::find(tabOrder_.begin(), tabOrder_.end(), &from) - tabOrder_.begin();
  if (at == count) Fault("Tab from a control outside the tab order");
  // The search starts after `from` and wraps round: with three stops and `from` at index 2 it
  // tries 0, 1, then 2. The last step is `from` itself, so it is the answer when no other stop can
  // take the focus, and null means that none can.
  for (std::ptrdiff_t step = 1; step <= count; ++step) {
    TControl* next = tabOrder_[static_cast<std::size_t>((at + step) % count)];
    const auto* node = dynamic_cast<const TFakeNode*>(next);
    if (node && node->TakesFocus() && node->Reachable()) return next;
  }
  return nullptr;
}

TFakeGroupBox::TFakeGroupBox(TFakeNode& parent, const TGroupBoxSettings& settings)
    : TFakeControl(&parent, true), settings_(settings) {}

TFakeLabel::TFakeLabel(TFakeNode& parent, const TLabelSettings& settings)
    : TFakeControl(&parent, true), settings_(settings), caption_(settings.Caption) {}

TFakePicture::TFakePicture(TFakeNode& parent, const TPictureSettings& settings)
    : TFakeControl(&parent, true), settings_(settings) {}

// ------------------------------------------------------------ entry field

TFakeEntryField::TFakeEntryField(TFakeNode& parent, const TEntryFieldSettings& settings)
    : TFakeControl(&parent, true), settings_(settings), text_(Decode(settings.Text)) {
  // A maximum length of 0 means no limit.
  if (settings.MaxLength > 0 && static_cast<int>(text_.size()) > settings.MaxLength)
    Fault("an initial text longer than the field's maximum length");
  caret_ = anchor_ = static_cast<int>(text_.size());
}

std::string TFakeEntryField::Text() const { return Encode(text_); }

void TFakeEntryField::SetText(std::string_view text) {
  std::u32string decoded = Decode(text);
  if (settings_.MaxLength > 0 && static_cast<int>(decoded.size()) > settings_.MaxLength)
    Fault("SetText(\"" + std::string(text) + "\") is longer than the field's maximum length");
  // Taken before the text is replaced, because the handlers run only after the caret has moved to
  // the end.
  before_ = Selection();
  text_ = std::move(decoded);
  caret_ = anchor_ = static_cast<int>(text_.size());
  // Text set by the program runs the handlers just as typing does.
  Changed();
}

void TFakeEntryField::SetCaret(int position) {
  // The position after the last character is valid, so the range is 0 to the length inclusive.
  // Anything else is a fault and is not clamped, which would hide a wrong caret computed by the
  // caller.
  if (position < 0 || position > static_cast<int>(text_.size()))
    Fault("SetCaret(" + std::to_string(position) + ") outside the text \"" + Text() + "\"");
  caret_ = anchor_ = position;
}

void TFakeEntryField::SetSelection(TTextSelection selection) {
  const auto length = static_cast<int>(text_.size());
  for (int end : {selection.Anchor, selection.Caret})
    if (end < 0 || end > length)
      Fault("SetSelection(" + std::to_string(selection.Anchor) + ", " +
            std::to_string(selection.Caret) + ") outside the text \"" + Text() + "\"");
  // The anchor may lie after the caret, as in a selection made backwards; SelectedRange() puts the
  // two in order.
  anchor_ = selection.Anchor;
  caret_ = selection.Caret;
}

std::pair<int, int> TFakeEntryField::SelectedRange() const {
  return {std::min(caret_, anchor_), std::max(caret_, anchor_)};
}

TShownField TFakeEntryField::Shown() const {
  // The range counts code points, so the part is cut out before it is encoded.
  const auto [first, last] = SelectedRange();
  return {Text(), caret_,
          Encode(text_.substr(static_cast<std::size_t>(first),
                              static_cast<std::size_t>(last - first)))};
}

void TFakeEntryField::Type(std::string_view sequence) {
  ExpectReachable("typing");
  // A sequence is keys followed by at most one paste. The pasted text is decoded apart and goes in
  // as one change, so the handlers run once for it and not once per character.
  const TKeysAndPaste split = SplitPaste(sequence);
  for (const char32_t key : Decode(split.Keys)) Key(key);
  if (split.Pastes) Paste(Decode(split.Paste));
}

// As the system's controls paste: the text replaces the selection, cut to
// the room the maximum length leaves.
void TFakeEntryField::Paste(std::u32string text) {
  const auto [first, last] = SelectedRange();
  if (settings_.MaxLength > 0) {
    // The selected characters make room, since the paste replaces them: with maximum 2, text "12"
    // and one character selected, room is 2 - 2 + 1 = 1, so a pasted "345" is cut to "3".
    const int room = settings_.MaxLength - static_cast<int>(text_.size()) + (last - first);
    text.resize(static_cast<std::size_t>(std::clamp(room, 0, static_cast<int>(text.size()))));
  }
  // With nothing to insert and nothing selected there is no change, so no handler runs. An empty
  // paste over a selection still deletes it.
  if (!text.empty() || first != last) ReplaceSelection(text);
}

void TFakeEntryField::Key(char32_t key) {
  const auto length = static_cast<int>(text_.size());
  const auto [first, last] = SelectedRange();
  switch (key) {
    case KeySelectAll:
      anchor_ = 0;
      caret_ = length;
      return;
    case KeyHome:
      caret_ = anchor_ = 0;
      return;
    case KeyEnd:
      caret_ = anchor_ = length;
      return;
    case KeyLeft:
      // With a selection the arrow only collapses it to its near end: from 1 to 3 selected, Left
      // goes to 1 and Right to 3. Without one the caret moves by one and stops at the ends of the
      // text.
      caret_ = anchor_ = first < last ? first : std::max(0, caret_ - 1);
      return;
    case KeyRight:
      caret_ = anchor_ = first < last ? last : std::min(length, caret_ + 1);
      return;
    case KeyBackspace:
      // Without a selection the character before the caret is selected first, so that both cases
      // delete through ReplaceSelection(). At the start of the text there is none, and no handler
      // runs.
      if (first == last && first > 0) anchor_ = first - 1;
      if (caret_ != anchor_) ReplaceSelection({});
      return;
    case KeyDelete:
      if (first == last && last < length) anchor_ = last + 1;
      if (caret_ != anchor_) ReplaceSelection({});
      return;
    default:
      // Codes below the space are kept for the special keys above, so one that matches none of
      // them is a mistake in the test's sequence.
      if (key < U' ') Fault("no such key in a key sequence");
      // At the maximum length a character only replaces a selection.
      if (settings_.MaxLength > 0 && first == last && length >= settings_.MaxLength) return;
      ReplaceSelection(std::u32string_view(&key, 1));
      return;
  }
}

void TFakeEntryField::ReplaceSelection(std::u32string_view inserted) {
  // Read-only stops the user's typing and pasting; SetText() does not pass through here and still
  // works.
  if (settings_.ReadOnly) return;
  before_ = Selection();
  const auto [first, last] = SelectedRange();
  text_.replace(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first), inserted);
  // The caret lands after the inserted text with nothing selected: "a" typed over a fully selected
  // "12" leaves "a" with the caret at 1.
  caret_ = anchor_ = first + static_cast<int>(inserted.size());
  Changed();
}

void TFakeEntryField::Changed() {
  // The handler goes first, so the watcher sees the text as the handler left it. A handler that
  // calls SetText() enters here again, and the watcher then runs for the inner change before the
  // outer one.
  if (handler_) handler_();
  if (watcher_) watcher_();
}

// ---------------------------------------------------------- other controls

TFakeCheckBox::TFakeCheckBox(TFakeNode& parent, const TCheckBoxSettings& settings)
    : TFakeControl(&parent, true), settings_(settings), checked_(settings.Checked) {}

void TFakeCheckBox::Click() {
  ExpectReachable("a click");
  // Flipped before the handler runs, so a handler that reads the box finds the new state.
  checked_ = !checked_;
  if (handler_) handler_(checked_);
}

TFakeDropDownList::TFakeDropDownList(TFakeNode& parent, const TDropDownListSettings& settings)
    : TFakeControl(&parent, true), settings_(settings), selected_(settings.Selected) {
  // -1 stands for no entry chosen. The program may set it, but a user's Choose() has to name a
  // real entry, hence the different lower bounds.
  ExpectIndex(selected_, -1);
}

void TFakeDropDownList::ExpectIndex(int index, int lowest) const {
  if (index < lowest || index >= static_cast<int>(settings_.Items.size()))
    Fault("entry " + std::to_string(index) + " of a list of " +
          std::to_string(settings_.Items.size()));
}

void TFakeDropDownList::SetSelected(int index) {
  ExpectIndex(index, -1);
  // No handler runs here, unlike in Choose(): only the user's choice is reported.
  selected_ = index;
}

void TFakeDropDownList::Choose(int index) {
  ExpectReachable("a choice");
  ExpectIndex(index, 0);
  selected_ = index;
  if (handler_) handler_(index);
}

TFakePushButton::TFakePushButton(TFakeNode& parent, const TPushButtonSettings& settings)
    : TFakeControl(&parent, true), settings_(settings) {}

void TFakePushButton::Click() {
  ExpectReachable("a click");
  if (handler_) handler_();
}

// ------------------------------------------------------------------ timers

struct TFakeBackend::TTimers {
  // Due is a moment on the fake clock, not a delay. Pending points at the flag inside the timer
  // object and also serves as the entry's identity when that timer is destroyed.
  struct TEntry {
    int Due;
    long Sequence;  // creation order, for timers due at the same moment
    std::function<void()> OnFired;
    bool* Pending;
  };
  std::vector<TEntry> Entries;
  long Created = 0;
};

namespace {

// Holds a share of the list, so that a timer which outlives its backend still has a list to leave.
// Destroying it before it fires cancels it.
class TFakeTimer : public TOneShotTimer {
 public:
  TFakeTimer(std::shared_ptr<TFakeBackend::TTimers> timers, int due, std::function<void()> onFired)
      : timers_(std::move(timers)) {
    timers_->Entries.push_back({due, timers_->Created++, std::move(onFired), &pending_});
  }
  ~TFakeTimer() override {
    // Finds nothing once the timer has fired, because FireNext() has removed the entry by then.
    std::erase_if(timers_->Entries,
                  [this](const auto& entry) { return entry.Pending == &pending_; });
  }
  bool Pending() const override { return pending_; }

 private:
  std::shared_ptr<TFakeBackend::TTimers> timers_;
  bool pending_ = true;
};

}  // namespace

TFakeBackend::TFakeBackend() : timers_(std::make_shared<TTimers>()) {}
TFakeBackend::~TFakeBackend() = default;

std::unique_ptr<TOneShotTimer> TFakeBackend::CreateOneShotTimer(int milliseconds,
                                                                std::function<void()> onFired) {
  // Zero is allowed: such a timer is due at once but fires only when the clock is next run.
  if (milliseconds < 0) Fault("a timer with a negative delay");
  return std::make_unique<TFakeTimer>(timers_, now_ + milliseconds, std::move(onFired));
}

int TFakeBackend::PendingTimers() const { return static_cast<int>(timers_->Entries.size()); }

bool TFakeBackend::FireNext(int until) {
  auto& entries = timers_->Entries;
  const auto next =
      std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        // Timers due at the same moment fire in the order of their creation.
        return std::pair(a.Due, a.Sequence) < std::pair(b.Due, b.Sequence);
      });
  if (next == entries.end() || next->Due > until) return false;
  // Taken out before it runs: the handler may destroy its own timer.
  now_ = std::max(now_, next->Due);
  // The handler is moved out and the entry erased before the call, because the handler may also
  // create timers, and a growing vector would invalidate `next`.
  std::function<void()> onFired = std::move(next->OnFired);
  *next->Pending = false;
  entries.erase(next);
  if (onFired) onFired();
  return true;
}

// Runs what falls due within the span, including timers that handlers set on the way: one that
// sets itself again every 50 ms fires four times in 200. The clock stands at each timer's due time
// while its handler runs, and at the end of the span afterwards.
void TFakeBackend::RunFor(int milliseconds) {
  const int until = now_ + milliseconds;
  while (FireNext(until)) {
  }
  now_ = until;
}

bool TFakeBackend::RunUntil(const std::function<bool()>& done, int milliseconds) {
  const int until = now_ + milliseconds;
  // The condition is asked before each timer, so on success the clock stays where it became true.
  // When time runs out the clock goes to the end and the condition is asked once more.
  while (!done()) {
    if (!FireNext(until)) {
      now_ = until;
      return done();
    }
  }
  return true;
}

int TFakeBackend::RunMessageLoop() {
  ++MessageLoops;
  // About 1.07 billion ms, far beyond ordinary delays, so the loops run until no timer is left
  // instead of stopping at a set time.
  constexpr int Forever = 1 << 30;
  while (FireNext(Forever)) {
  }
  // The hook stands for what happens while the program is running; the second loop then fires the
  // timers it has set.
  if (WhileLooping) WhileLooping();
  while (FireNext(Forever)) {
  }
  return 0;
}

// ---------------------------------------------------------------- creation

std::unique_ptr<TWindow> TFakeBackend::CreateMainWindow(const TWindowSettings& settings) {
  ++WindowsCreated;
  return std::make_unique<TFakeWindow>(settings);
}

std::unique_ptr<TGroupBox> TFakeBackend::CreateGroupBox(TContainer& parent,
                                                        const TGroupBoxSettings& settings) {
  return std::make_unique<TFakeGroupBox>(NodeOf(parent), settings);
}

std::unique_ptr<TLabel> TFakeBackend::CreateLabel(TContainer& parent,
                                                  const TLabelSettings& settings) {
  return std::make_unique<TFakeLabel>(NodeOf(parent), settings);
}

std::unique_ptr<TEntryField> TFakeBackend::CreateEntryField(TContainer& parent,
                                                            const TEntryFieldSettings& settings) {
  return std::make_unique<TFakeEntryField>(NodeOf(parent), settings);
}

std::unique_ptr<TCheckBox> TFakeBackend::CreateCheckBox(TContainer& parent,
                                                        const TCheckBoxSettings& settings) {
  return std::make_unique<TFakeCheckBox>(NodeOf(parent), settings);
}

std::unique_ptr<TDropDownList> TFakeBackend::CreateDropDownList(
    TContainer& parent, const TDropDownListSettings& settings) {
  return std::make_unique<TFakeDropDownList>(NodeOf(parent), settings);
}

std::unique_ptr<TPicture> TFakeBackend::CreatePicture(TContainer& parent,
                                                      const TPictureSettings& settings) {
  return std::make_unique<TFakePicture>(NodeOf(parent), settings);
}

std::unique_ptr<TPushButton> TFakeBackend::CreatePushButton(TContainer& parent,
                                                            const TPushButtonSettings& settings) {
  return std::make_unique<TFakePushButton>(NodeOf(parent), settings);
}

// These overloads let a test reach the user's side of a control, such as Click() or Type(), from
// the layer's reference that the window code hands out.
TFakeWindow& Fake(TWindow& control) { return FakeOf<TFakeWindow>(control); }
TFakeGroupBox& Fake(TGroupBox& control) { return FakeOf<TFakeGroupBox>(control); }
TFakeLabel& Fake(TLabel& control) { return FakeOf<TFakeLabel>(control); }
TFakeEntryField& Fake(TEntryField& control) { return FakeOf<TFakeEntryField>(control); }
TFakeCheckBox& Fake(TCheckBox& control) { return FakeOf<TFakeCheckBox>(control); }
TFakeDropDownList& Fake(TDropDownList& control) { return FakeOf<TFakeDropDownList>(control); }
TFakePicture& Fake(TPicture& control) { return FakeOf<TFakePicture>(control); }
TFakePushButton& Fake(TPushButton& control) { return FakeOf<TFakePushButton>(control); }

}  // namespace weektimer::testing
