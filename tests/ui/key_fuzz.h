// A key fuzz of the real window, the same for every backend: from a seed,
// random steps over all fields (characters, editing and caret keys, select
// all, pastes), the day boxes and the weekday list. After every step:
// - every field shows a text its rules can produce;
// - a key or paste that the field refuses left its text and selection as
//   they were, and one it takes shows what the rules make of it;
// - the summary line is 153 characters and is the summary of the settings
//   read back from the controls themselves (not from the panels' texts);
// - a save writes exactly the code of those settings.
// A failure names the seed and the shortest failing steps it can find.
// Toolkit-free: each backend's test gives the window through TFuzzWindow.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "code_output/code_text.h"
#include "code_output/summary.h"
#include "settings/eeprom_image.h"
#include "settings/start_correction.h"
#include "tests/ui/typing_cases.h"
#include "ui/main_window.h"

namespace weektimer::testing {

// Fields by number: interval panel k's four fields are 4(k-1) .. 4(k-1)+3 in
// TIntervalField order, then the start hour, the start minute, the correction.
constexpr int FuzzStartHour = 4 * IntervalCount;
constexpr int FuzzStartMinute = FuzzStartHour + 1;
constexpr int FuzzCorrection = FuzzStartHour + 2;
constexpr int FuzzFieldCount = FuzzStartHour + 3;

inline TNumberField& FuzzField(TMainWindow& window, int field) {
  if (field == FuzzStartHour) return window.StartTimePanel().HourField();
  if (field == FuzzStartMinute) return window.StartTimePanel().MinuteField();
  if (field == FuzzCorrection) return window.CorrectionPanel().CorrectionField();
  return window.IntervalPanel(field / 4 + 1).TimeField(static_cast<TIntervalField>(field % 4));
}

enum TFuzzAction { fzType, fzKey, fzPaste, fzClickDay, fzChooseWeekday };

struct TFuzzStep {
  TFuzzAction Action;
  int Target;        // a field; a day box (7(k-1) + weekday); a weekday
  std::string Text;  // the character, the key (typing_cases.h) or the pasted text
};

// What a field's control holds: its text and its selection, in order; both
// ends are the caret where nothing is selected.
struct TFuzzField {
  std::string Text;
  int SelectionStart = 0;
  int SelectionEnd = 0;
  bool operator==(const TFuzzField&) const = default;
};

// The real window of one backend, driven through its controls.
class TFuzzWindow {
 public:
  virtual ~TFuzzWindow() = default;
  // Characters and the keys of typing_cases.h, sent to the field's control.
  virtual void Keys(int field, const std::string& keys) = 0;
  // The text through the clipboard and the control's own paste.
  virtual void Paste(int field, const std::string& text) = 0;
  virtual void ClickDay(int panel, int weekday) = 0;
  virtual void ChooseWeekday(int index) = 0;

  virtual TFuzzField Field(int field) = 0;
  virtual bool DayChecked(int panel, int weekday) = 0;
  virtual int Weekday() = 0;
  virtual std::string SummaryLine() = 0;
  // Clicks the save button, the dialog answering with a file of the test's;
  // what the file then holds.
  virtual std::string Save() = 0;
};

using TFuzzWindowFactory = std::function<std::unique_ptr<TFuzzWindow>()>;

// ------------------------------------------------------------ the rules

enum TFuzzKind { fkIntervalHour, fkIntervalMinute, fkStartHour, fkStartMinute, fkCorrection };

inline TFuzzKind FuzzKind(int field) {
  if (field == FuzzCorrection) return fkCorrection;
  if (field == FuzzStartHour) return fkStartHour;
  if (field == FuzzStartMinute) return fkStartMinute;
  const auto which = static_cast<TIntervalField>(field % 4);
  return which == ifOnHour || which == ifOffHour ? fkIntervalHour : fkIntervalMinute;
}

inline bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

inline bool StartedCorrection(const std::string& text) {
  return text == "-" || text == "+" || text == "$" || text == "0x" || text == "0X";
}

// Whether a field of that kind can show `text` between steps.
inline bool FieldCanShow(TFuzzKind kind, const std::string& text) {
  switch (kind) {
    case fkIntervalHour:
    case fkIntervalMinute:
      return AllDigits(text) && text.size() <= 2 &&
             std::stoi(text) <= (kind == fkIntervalHour ? 23 : 59);
    case fkStartHour:
    case fkStartMinute:
      return AllDigits(text) && text.size() <= 3 &&
             std::stoi(text) <= (kind == fkStartHour ? 23 : 59);
    case fkCorrection:
      return text.size() <= 3 && (ParseCorrectionText(text) || StartedCorrection(text));
  }
  return false;
}

// The number a field's text stands for.
inline int FieldNumber(TFuzzKind kind, const std::string& text) {
  if (kind != fkCorrection) return std::stoi(text);
  return ParseCorrectionText(text).value_or(0);
}

// The settings as the controls show them; `fields` holds every field's text.
inline TTimerSettings SettingsShown(TFuzzWindow& window, const std::vector<std::string>& fields) {
  auto text = [&](int field) { return fields[static_cast<std::size_t>(field)]; };
  TTimerSettings settings;
  for (int k = 0; k < IntervalCount; ++k) {
    TSwitchInterval& interval = settings.Intervals[static_cast<std::size_t>(k)];
    auto number = [&](int which) {
      const int field = 4 * k + which;
      return static_cast<unsigned>(FieldNumber(FuzzKind(field), text(field)));
    };
    interval.OnHour = number(ifOnHour);
    interval.OnMinute = number(ifOnMinute);
    interval.OffHour = number(ifOffHour);
    interval.OffMinute = number(ifOffMinute);
    for (int day = 0; day < DaysPerWeek; ++day)
      interval.Days[static_cast<std::size_t>(day)] = window.DayChecked(k + 1, day);
  }
  settings.Start.StartHour = static_cast<unsigned>(FieldNumber(fkStartHour, text(FuzzStartHour)));
  settings.Start.StartMinute =
      static_cast<unsigned>(FieldNumber(fkStartMinute, text(FuzzStartMinute)));
  settings.Start.StartWeekday = static_cast<unsigned>(window.Weekday());
  settings.Correction.CorrectionSteps = FieldNumber(fkCorrection, text(FuzzCorrection));
  return settings;
}

// What an edit does to a field before its rules see it: the control's own
// editing, which limits no length (the rules refuse a text too long whole).
// Nothing when the control changes nothing.
struct TFuzzEdit {
  std::string Text;
  int Caret;
};

inline std::optional<TFuzzEdit> ControlEdit(const TFuzzField& before, const TFuzzStep& step) {
  const std::string& text = before.Text;
  const auto start = static_cast<std::size_t>(before.SelectionStart);
  const auto end = static_cast<std::size_t>(before.SelectionEnd);
  const std::string kept = text.substr(0, start) + text.substr(end);
  if (step.Action == fzType || step.Action == fzPaste) {
    const std::string& inserted = step.Text;
    if (inserted.empty() && start == end) return std::nullopt;
    return TFuzzEdit{kept.substr(0, start) + inserted + kept.substr(start),
                     static_cast<int>(start + inserted.size())};
  }
  const char key = step.Text[0];
  if (start != end && (key == KeyBackspace || key == KeyDelete))
    return TFuzzEdit{kept, static_cast<int>(start)};
  if (key == KeyBackspace && start > 0)
    return TFuzzEdit{text.substr(0, start - 1) + text.substr(start), static_cast<int>(start) - 1};
  if (key == KeyDelete && start < text.size())
    return TFuzzEdit{text.substr(0, start) + text.substr(start + 1), static_cast<int>(start)};
  return std::nullopt;
}

// What a field ends with after an edit left `edited` in it: refused (the
// field as before), refilled, stripped of surplus leading zeros, clamped.
// `emptied`: the field showed the "0" it was refilled with, which gives way
// to what is typed at either side of it; afterwards, whether it still does.
// Any other lone "0" gives way to digits that are not all zeros.
inline TFuzzField FieldAfterEdit(TFuzzKind kind, const TFuzzField& before, TFuzzEdit edited,
                                 bool& emptied) {
  if (edited.Text.empty()) {
    emptied = true;
    return {"0", 1, 1};
  }
  if (before.Text == "0" && before.SelectionStart == before.SelectionEnd &&
      edited.Text.size() > 1) {
    const bool after = before.SelectionStart == 1;
    const std::string typed =
        after ? edited.Text.substr(1) : edited.Text.substr(0, edited.Text.size() - 1);
    const char zero = after ? edited.Text.front() : edited.Text.back();
    if (zero == '0' &&
        (emptied || (AllDigits(typed) && typed.find_first_not_of('0') != std::string::npos))) {
      edited.Text = typed;
      if (after) --edited.Caret;
    }
  }
  const bool interval = kind == fkIntervalHour || kind == fkIntervalMinute;
  if (interval && AllDigits(edited.Text)) {
    while (edited.Text.size() > 2 && edited.Text[0] == '0') {
      edited.Text.erase(0, 1);
      edited.Caret = std::max(edited.Caret - 1, 0);
    }
  }
  const std::size_t longest = interval ? 2 : 3;
  const bool number = kind == fkCorrection
                          ? edited.Text.size() <= 3 &&
                                (ParseCorrectionText(edited.Text) || StartedCorrection(edited.Text))
                          : AllDigits(edited.Text) && edited.Text.size() <= longest;
  if (!number) return before;
  emptied = false;
  if (kind != fkCorrection) {
    const int limit = kind == fkIntervalHour || kind == fkStartHour ? 23 : 59;
    if (std::stoi(edited.Text) > limit) {
      edited.Text = std::to_string(limit);  // the caret stays where it was
      edited.Caret = std::min(edited.Caret, 2);
    }
  }
  return {edited.Text, edited.Caret, edited.Caret};
}

// ------------------------------------------------------------ the steps

// A small generator whose numbers are the same on every system.
class TFuzzRandom {
 public:
  explicit TFuzzRandom(std::uint64_t seed) : state_(seed * 2 + 1) {}
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint32_t>(count)); }

 private:
  std::uint64_t state_;
};

inline std::vector<TFuzzStep> FuzzSteps(std::uint64_t seed, int count) {
  static const std::string Characters = "0123456789012345670000aAfFxXz-+$ ";
  static const std::string Keys = {KeyBackspace, KeyDelete, KeyHome,     KeyEnd,
                                   KeyLeft,      KeyRight,  KeySelectAll};
  static const std::vector<std::string> Pastes = {"0",    "00",  "007", "0012", "12", "99", "5a",
                                                  "-99",  "$7F", "0x1", "0xff", "$",  "-",  " 1",
                                                  "1000", "23",  "060", "0X9",  "+0"};
  TFuzzRandom random(seed);
  std::vector<TFuzzStep> steps;
  // Several steps go to one field before the next is picked, as a user types.
  int field = random.Below(FuzzFieldCount);
  for (int i = 0; i < count; ++i) {
    if (random.Below(5) == 0) field = random.Below(FuzzFieldCount);
    const int roll = random.Below(100);
    if (roll < 50) {
      steps.push_back(
          {fzType, field,
           std::string(
               1, Characters[static_cast<std::size_t>(random.Below(int(Characters.size())))])});
    } else if (roll < 78) {
      steps.push_back(
          {fzKey, field,
           std::string(1, Keys[static_cast<std::size_t>(random.Below(int(Keys.size())))])});
    } else if (roll < 86) {
      std::string text = Pastes[static_cast<std::size_t>(random.Below(int(Pastes.size())))];
      if (random.Below(3) == 0) {  // or a random short one
        text.clear();
        for (int length = 1 + random.Below(4); length > 0; --length)
          text += Characters[static_cast<std::size_t>(random.Below(int(Characters.size())))];
      }
      steps.push_back({fzPaste, field, text});
    } else if (roll < 96) {
      steps.push_back({fzClickDay, random.Below(IntervalCount * DaysPerWeek), ""});
    } else {
      steps.push_back({fzChooseWeekday, random.Below(DaysPerWeek), ""});
    }
  }
  return steps;
}

inline std::string FuzzFieldName(int field) {
  if (field == FuzzStartHour) return "start hour";
  if (field == FuzzStartMinute) return "start minute";
  if (field == FuzzCorrection) return "correction";
  static const char* const Names[] = {"on hour", "on minute", "off hour", "off minute"};
  return "interval " + std::to_string(field / 4 + 1) + " " + Names[field % 4];
}

inline std::string DescribeStep(const TFuzzStep& step) {
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  switch (step.Action) {
    case fzType:
      return "type " + quoted(step.Text) + " into " + FuzzFieldName(step.Target);
    case fzKey: {
      static const std::vector<std::pair<char, const char*>> Names = {
          {KeyBackspace, "Backspace"}, {KeyDelete, "Delete"},
          {KeyHome, "Home"},           {KeyEnd, "End"},
          {KeyLeft, "Left"},           {KeyRight, "Right"},
          {KeySelectAll, "select all"}};
      for (const auto& [key, name] : Names)
        if (step.Text[0] == key) return std::string(name) + " in " + FuzzFieldName(step.Target);
      return "key " + std::to_string(int(step.Text[0])) + " in " + FuzzFieldName(step.Target);
    }
    case fzPaste:
      return "paste " + quoted(step.Text) + " into " + FuzzFieldName(step.Target);
    case fzClickDay:
      return "click interval " + std::to_string(step.Target / DaysPerWeek + 1) + " day " +
             std::string(WeekdayNames[static_cast<std::size_t>(step.Target % DaysPerWeek)]);
    case fzChooseWeekday:
      return "choose start weekday " +
             std::string(WeekdayNames[static_cast<std::size_t>(step.Target)]);
  }
  return "?";
}

// ------------------------------------------------------------ the run

inline std::string DescribeField(const TFuzzField& field) {
  std::ostringstream out;
  out << '"' << field.Text << "\" selection " << field.SelectionStart << ".." << field.SelectionEnd;
  return out.str();
}

// Runs `steps` on a fresh window; the first broken promise, with the number
// of the step after which it showed, or nothing.
struct TFuzzFailure {
  std::size_t Step;
  std::string What;
};

inline std::optional<TFuzzFailure> RunFuzzSteps(const TFuzzWindowFactory& factory,
                                                const std::vector<TFuzzStep>& steps) {
  constexpr std::size_t SaveEvery = 10;
  std::unique_ptr<TFuzzWindow> window = factory();
  bool checked[IntervalCount][DaysPerWeek] = {};
  std::vector<std::string> texts(FuzzFieldCount);  // as the controls showed them last
  std::vector<char> emptied(FuzzFieldCount, 0);    // showing the refill of an emptied field
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TFuzzStep& step = steps[i];
    auto fail = [&](const std::string& what) { return TFuzzFailure{i, what}; };
    std::optional<TFuzzField> expected;
    switch (step.Action) {
      case fzType:
      case fzPaste:
      case fzKey: {
        const TFuzzKind kind = FuzzKind(step.Target);
        const TFuzzField before = window->Field(step.Target);
        if (auto edited = ControlEdit(before, step)) {
          bool refill = emptied[static_cast<std::size_t>(step.Target)] != 0;
          expected = FieldAfterEdit(kind, before, *edited, refill);
          emptied[static_cast<std::size_t>(step.Target)] = refill;
        } else if (step.Action != fzKey)
          expected = before;  // the control took nothing: nothing changes
        if (step.Action == fzPaste)
          window->Paste(step.Target, step.Text);
        else
          window->Keys(step.Target, step.Text);
        break;
      }
      case fzClickDay: {
        const int panel = step.Target / DaysPerWeek;
        const int day = step.Target % DaysPerWeek;
        window->ClickDay(panel + 1, day);
        checked[panel][day] = !checked[panel][day];
        if (window->DayChecked(panel + 1, day) != checked[panel][day])
          return fail("the day box did not change with the click");
        break;
      }
      case fzChooseWeekday:
        window->ChooseWeekday(step.Target);
        if (window->Weekday() != step.Target) return fail("the weekday list shows another day");
        break;
    }
    if (expected) {
      const TFuzzField shown = window->Field(step.Target);
      if (shown != *expected)
        return fail(FuzzFieldName(step.Target) + " shows " + DescribeField(shown) +
                    ", its rules make " + DescribeField(*expected));
    }
    // The field a step edits is read from its control after the step, and
    // every field at every save: a step that changed another field's text
    // shows then.
    const bool save = i % SaveEvery == SaveEvery - 1 || i + 1 == steps.size();
    const bool edit = step.Action == fzType || step.Action == fzKey || step.Action == fzPaste;
    for (int field = 0; field < FuzzFieldCount; ++field) {
      std::string& text = texts[static_cast<std::size_t>(field)];
      if (!save && !text.empty() && !(edit && field == step.Target)) continue;
      text = window->Field(field).Text;
      if (!FieldCanShow(FuzzKind(field), text))
        return fail(FuzzFieldName(field) + " shows \"" + text + "\", which its rules never make");
    }
    const TTimerSettings settings = SettingsShown(*window, texts);
    const std::string summary = window->SummaryLine();
    const std::string expectedSummary = SummaryText(ValueTexts(settings));
    if (summary.size() != 153 || summary != expectedSummary)
      return fail("the summary line is\n  " + summary + "\nthe controls show\n  " +
                  expectedSummary);
    if (save && window->Save() != CodeText(MakeCode(BuildEepromImage(settings))))
      return fail("the saved file is not the code of the settings the controls show");
  }
  return std::nullopt;
}

// The steps up to a failure, made shorter while they still fail: chunks of
// halving size are dropped, then single steps, for at most `replays` runs.
inline std::vector<TFuzzStep> ShrinkFuzzSteps(const TFuzzWindowFactory& factory,
                                              std::vector<TFuzzStep> steps, int replays) {
  for (std::size_t chunk = steps.size() / 2; chunk >= 1 && replays > 0; chunk /= 2) {
    for (std::size_t at = 0; at + chunk <= steps.size() && replays > 0;) {
      std::vector<TFuzzStep> shorter(steps.begin(), steps.begin() + static_cast<long>(at));
      shorter.insert(shorter.end(), steps.begin() + static_cast<long>(at + chunk), steps.end());
      --replays;
      if (auto failure = RunFuzzSteps(factory, shorter)) {
        shorter.resize(failure->Step + 1);
        steps = shorter;
      } else {
        at += chunk;
      }
    }
  }
  return steps;
}

// Runs `count` steps from `seed`; on a failure, adds it to the test with the
// seed and the shrunk steps. The number of steps that ran.
inline std::size_t RunKeyFuzz(const TFuzzWindowFactory& factory, std::uint64_t seed, int count) {
  const std::vector<TFuzzStep> steps = FuzzSteps(seed, count);
  const auto failure = RunFuzzSteps(factory, steps);
  if (!failure) return steps.size();
  const std::vector<TFuzzStep> failing(steps.begin(),
                                       steps.begin() + static_cast<long>(failure->Step + 1));
  const std::vector<TFuzzStep> shortest = ShrinkFuzzSteps(factory, failing, 150);
  std::ostringstream report;
  report << "key fuzz seed " << seed << ": after step " << failure->Step + 1 << ", "
         << failure->What << "\nshortest failing steps found (" << shortest.size() << "):\n";
  for (const TFuzzStep& step : shortest) report << "  " << DescribeStep(step) << "\n";
  if (auto again = RunFuzzSteps(factory, shortest)) report << "they end in: " << again->What;
  ADD_FAILURE() << report.str();
  return failure->Step + 1;
}

// The seed CI runs, and how many steps.
constexpr std::uint64_t FuzzFixedSeed = 20261220;
constexpr int FuzzFixedSteps = 3000;

// WEEKTIMER_FUZZ_SECONDS=N: fresh seeds for N seconds instead of the fixed
// one (./dev fuzz-window); each seed runs FuzzFixedSteps steps.
inline void RunKeyFuzzAsAsked(const TFuzzWindowFactory& factory) {
  const char* seconds = std::getenv("WEEKTIMER_FUZZ_SECONDS");
  if (!seconds || std::atoi(seconds) <= 0) {
    RunKeyFuzz(factory, FuzzFixedSeed, FuzzFixedSteps);
    return;
  }
  using TClock = std::chrono::steady_clock;
  const auto end = TClock::now() + std::chrono::seconds(std::atoi(seconds));
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  std::size_t total = 0;
  int seeds = 0;
  while (TClock::now() < end && !::testing::Test::HasFailure()) {
    ++seed;
    total += RunKeyFuzz(factory, seed, FuzzFixedSteps);
    ++seeds;
  }
  std::printf("key fuzz: %d seeds, %zu steps, the last seed %llu\n", seeds, total,
              static_cast<unsigned long long>(seed));
}

}  // namespace weektimer::testing
