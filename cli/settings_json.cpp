#include "cli/settings_json.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_error.h"
#include "cli/messages.h"
#include "cli/setting_values.h"

namespace weektimer {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& message) { throw TCliError(esFileError, message); }

void CheckKeys(const json& object, const std::string& where,
               std::initializer_list<std::string_view> allowed) {
  if (!object.is_object()) Fail(NotAnObjectMessage(where));
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (auto name : allowed) known = known || key == name;
    if (!known) Fail(UnknownKeyMessage(key, where));
  }
}

const std::string& StringAt(const json& value, const std::string& where) {
  if (!value.is_string()) Fail(NotATextMessage(where));
  return value.get_ref<const std::string&>();
}

void ApplyInterval(const json& entry, int n, TSwitchInterval& interval) {
  const std::string where = IntervalItem(static_cast<unsigned>(n));
  CheckKeys(entry, where, {"on", "off", "days"});
  if (entry.contains("on")) {
    const auto on = ParseClockTime(StringAt(entry["on"], where + " on"),
                                   IntervalTimeItem(static_cast<unsigned>(n), true));
    interval.OnHour = on.Hour;
    interval.OnMinute = on.Minute;
  }
  if (entry.contains("off")) {
    const auto off = ParseClockTime(StringAt(entry["off"], where + " off"),
                                    IntervalTimeItem(static_cast<unsigned>(n), false));
    interval.OffHour = off.Hour;
    interval.OffMinute = off.Minute;
  }
  if (entry.contains("days")) {
    const auto& days = entry["days"];
    if (!days.is_array()) Fail(DaysNotAListMessage(where));
    interval.Days = {};
    for (const auto& day : days) {
      const auto listed = ParseDayList(StringAt(day, where + " days"), where);
      for (std::size_t d = 0; d < DaysPerWeek; ++d)
        interval.Days[d] = interval.Days[d] || listed[d];
    }
  }
}

void ApplyDocument(const json& document, TTimerSettings& settings) {
  CheckKeys(document, SettingsFilePlace, {"intervals", "start", "correction"});
  if (document.contains("intervals")) {
    const auto& intervals = document["intervals"];
    if (!intervals.is_array()) Fail(IntervalsNotAList);
    if (intervals.size() > IntervalCount) Fail(TooManyIntervalsMessage(intervals.size()));
    for (std::size_t i = 0; i < intervals.size(); ++i)
      ApplyInterval(intervals[i], static_cast<int>(i) + 1, settings.Intervals[i]);
  }
  if (document.contains("start")) {
    const auto& start = document["start"];
    CheckKeys(start, "start", {"time", "weekday"});
    if (start.contains("time")) {
      const auto time = ParseClockTime(StringAt(start["time"], StartTimeItem), StartTimeItem);
      settings.Start.StartHour = time.Hour;
      settings.Start.StartMinute = time.Minute;
    }
    if (start.contains("weekday"))
      settings.Start.StartWeekday =
          ParseWeekday(StringAt(start["weekday"], StartWeekdayItem), StartWeekdayItem);
  }
  if (document.contains("correction")) {
    const auto& correction = document["correction"];
    if (correction.is_number_integer()) {
      // Read through its decimal text: get<long long>() would wrap a number
      // above 2^63 round into the allowed range (2^64 - 1 became -1).
      settings.Correction.CorrectionSteps = ParseCorrection(correction.dump(), CorrectionItem);
    } else if (correction.is_string()) {
      settings.Correction.CorrectionSteps =
          ParseCorrection(correction.get_ref<const std::string&>(), CorrectionItem);
    } else {
      Fail(CorrectionNotANumberOrText);
    }
  }
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string WithoutExceptionName(const json::exception& error) {
  std::string what = error.what();
  const auto bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// Builds the document from the parser's events, as json::parse does, and
// refuses what the parser would let through or report without saying where:
// a key given twice (the last one would win unseen), a number beyond what a
// number here can hold. The first refusal stops the parse; Error() says why.
class TDocumentBuilder {
 public:
  explicit TDocumentBuilder(json& root) : root_(root) {}

  bool null() { return Place(nullptr); }
  bool boolean(bool value) { return Place(value); }
  bool number_integer(json::number_integer_t value) { return Place(value); }
  bool number_unsigned(json::number_unsigned_t value) { return Place(value); }
  bool number_float(json::number_float_t value, const std::string& text) {
    // A whole number beyond 64 bits reaches here as a double, its digits lost.
    if (text.find_first_of(".eE") == std::string::npos) return OutOfRange(text);
    return Place(value);
  }
  bool string(std::string& value) { return Place(std::move(value)); }
  bool binary(json::binary_t& value) { return Place(std::move(value)); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool key(std::string& name) {
    auto& frame = frames_.back();
    frame.Key = std::move(name);
    if (frame.Container->contains(frame.Key)) return Refuse(DuplicateKeyMessage(Where()));
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string& lastToken, const json::exception& error) {
    // 406: a number whose double is infinite, such as 1e400.
    if (error.id == 406) return OutOfRange(lastToken);
    return Refuse(NotValidJsonMessage(WithoutExceptionName(error), lastToken));
  }

  const std::string& Error() const { return error_; }

 private:
  struct TFrame {
    json* Container;
    std::string Key = {};  // in an object: the key of the value to come
  };

  // The place of the value to come, as `"intervals"[1]["on"]`.
  std::string Where() const {
    auto key = [](const std::string& name) {
      return json(Shortened(name)).dump(-1, ' ', false, json::error_handler_t::replace);
    };
    std::string where;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const auto& frame = frames_[i];
      // An array's open element is its last; the value to come of the
      // innermost one goes after its last.
      const std::size_t open = i + 1 < frames_.size() ? 1 : 0;
      const bool inBrackets = frame.Container->is_array() || !where.empty();
      if (inBrackets) where += '[';
      where += frame.Container->is_array() ? std::to_string(frame.Container->size() - open)
                                           : key(frame.Key);
      if (inBrackets) where += ']';
    }
    return where;
  }

  bool OutOfRange(const std::string& number) {
    return Refuse(JsonNumberOutOfRangeMessage(frames_.empty() ? "" : Where(), number));
  }

  bool Refuse(const std::string& message) {
    error_ = message;
    return false;
  }

  json* Placed(json value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    auto& frame = frames_.back();
    if (frame.Container->is_array()) {
      frame.Container->push_back(std::move(value));
      return &frame.Container->back();
    }
    auto& slot = (*frame.Container)[frame.Key];
    slot = std::move(value);
    return &slot;
  }
  bool Place(json value) {
    Placed(std::move(value));
    return true;
  }
  // Open containers never move: values go only into the innermost one, so
  // an array's elements move only while none of them is open.
  bool Open(json container) {
    frames_.push_back({Placed(std::move(container))});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }

  json& root_;
  std::vector<TFrame> frames_;
  std::string error_;
};

}  // namespace

void ApplySettingsJson(std::string_view text, const std::string& source, TTimerSettings& settings) {
  json document;
  TDocumentBuilder builder(document);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) Fail(source + ": " + builder.Error());
  // Work on a copy so that a file with an error changes nothing.
  TTimerSettings result = settings;
  try {
    ApplyDocument(document, result);
  } catch (const TCliError& error) {
    Fail(source + ": " + error.what());
  } catch (const json::exception& error) {
    Fail(source + ": " + WithoutExceptionName(error));
  }
  settings = result;
}

std::string SettingsJson(const TTimerSettings& settings) {
  // One interval a line keeps the file easy to read and to diff.
  auto inline_object = [](const ordered_json& object) {
    std::string text = "{ ";
    bool first = true;
    for (const auto& [key, value] : object.items()) {
      text += (first ? "" : ", ") + json(key).dump() + ": " + value.dump();
      first = false;
    }
    return text + " }";
  };
  std::string text = "{\n  \"intervals\": [\n";
  for (std::size_t n = 0; n < IntervalCount; ++n) {
    const auto& interval = settings.Intervals[n];
    ordered_json days = ordered_json::array();
    for (std::size_t d = 0; d < DaysPerWeek; ++d)
      if (interval.Days[d]) days.push_back(DayKeys[d]);
    const ordered_json entry = {{"on", ClockTimeText(interval.OnHour, interval.OnMinute)},
                                {"off", ClockTimeText(interval.OffHour, interval.OffMinute)},
                                {"days", days}};
    text += "    " + inline_object(entry) + (n + 1 < IntervalCount ? ",\n" : "\n");
  }
  const ordered_json start = {
      {"time", ClockTimeText(settings.Start.StartHour, settings.Start.StartMinute)},
      {"weekday", DayKeys.at(settings.Start.StartWeekday)}};
  text += "  ],\n  \"start\": " + inline_object(start) + ",\n";
  text += "  \"correction\": " + std::to_string(settings.Correction.CorrectionSteps) + "\n}\n";
  return text;
}

}  // namespace weektimer
