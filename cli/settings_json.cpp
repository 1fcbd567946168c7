#include "cli/settings_json.h"

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "cli/cli_error.h"
#include "cli/setting_values.h"

namespace weektimer {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& message) { throw TCliError(esFileError, message); }

void CheckKeys(const json& object, const std::string& where,
               std::initializer_list<std::string_view> allowed) {
  if (!object.is_object()) Fail(where + " must be an object");
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (auto name : allowed) known = known || key == name;
    if (!known) Fail("unknown key '" + key + "' in " + where);
  }
}

const std::string& StringAt(const json& value, const std::string& where) {
  if (!value.is_string()) Fail(where + " must be a text");
  return value.get_ref<const std::string&>();
}

void ApplyInterval(const json& entry, int n, TSwitchInterval& interval) {
  const std::string where = "interval " + std::to_string(n);
  CheckKeys(entry, where, {"on", "off", "days"});
  if (entry.contains("on")) {
    const auto on = ParseClockTime(StringAt(entry["on"], where + " on"), where + ": on time");
    interval.OnHour = on.Hour;
    interval.OnMinute = on.Minute;
  }
  if (entry.contains("off")) {
    const auto off = ParseClockTime(StringAt(entry["off"], where + " off"), where + ": off time");
    interval.OffHour = off.Hour;
    interval.OffMinute = off.Minute;
  }
  if (entry.contains("days")) {
    const auto& days = entry["days"];
    if (!days.is_array()) Fail(where + " days must be a list such as [\"mon\", \"fri\"]");
    interval.Days = {};
    for (const auto& day : days) {
      const auto listed = ParseDayList(StringAt(day, where + " days"), where);
      for (std::size_t d = 0; d < DaysPerWeek; ++d)
        interval.Days[d] = interval.Days[d] || listed[d];
    }
  }
}

void ApplyDocument(const json& document, TTimerSettings& settings) {
  CheckKeys(document, "the settings", {"intervals", "start", "correction"});
  if (document.contains("intervals")) {
    const auto& intervals = document["intervals"];
    if (!intervals.is_array()) Fail("intervals must be a list");
    if (intervals.size() > IntervalCount)
      Fail("intervals holds " + std::to_string(intervals.size()) +
           " entries, at most 8 are allowed");
    for (std::size_t i = 0; i < intervals.size(); ++i)
      ApplyInterval(intervals[i], static_cast<int>(i) + 1, settings.Intervals[i]);
  }
  if (document.contains("start")) {
    const auto& start = document["start"];
    CheckKeys(start, "start", {"time", "weekday"});
    if (start.contains("time")) {
      const auto time = ParseClockTime(StringAt(start["time"], "start time"), "start time");
      settings.Start.StartHour = time.Hour;
      settings.Start.StartMinute = time.Minute;
    }
    if (start.contains("weekday"))
      settings.Start.StartWeekday =
          ParseWeekday(StringAt(start["weekday"], "start weekday"), "start weekday");
  }
  if (document.contains("correction")) {
    const auto& correction = document["correction"];
    if (correction.is_number_integer()) {
      // Read through its decimal text: get<long long>() would wrap a number
      // above 2^63 round into the allowed range (2^64 - 1 became -1).
      settings.Correction.CorrectionSteps = ParseCorrection(correction.dump(), "correction");
    } else if (correction.is_string()) {
      settings.Correction.CorrectionSteps =
          ParseCorrection(correction.get_ref<const std::string&>(), "correction");
    } else {
      Fail("correction must be a whole number or a text such as \"$ff\"");
    }
  }
}

}  // namespace

void ApplySettingsJson(std::string_view text, const std::string& source, TTimerSettings& settings) {
  json document;
  try {
    document = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& error) {
    // nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, ..."
    std::string what = error.what();
    const auto bracket = what.find("] ");
    Fail(source +
         ": not valid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2)));
  }
  // Work on a copy so that a file with an error changes nothing.
  TTimerSettings result = settings;
  try {
    ApplyDocument(document, result);
  } catch (const TCliError& error) {
    Fail(source + ": " + error.what());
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
