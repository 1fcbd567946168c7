// The calculator's one window: eight interval panels, the start-time and
// correction panels, the summary line under its caption, the save button,
// and the buttons that open a firmware or code file into the window and
// write the settings into a firmware file (a file dropped onto the window,
// or the one the program is started with, opens too).
//
// Every completed recomputation of a panel notifies the window, which answers
// with one rebuild pass: the summary line is written from the panels' value
// texts, and that write rebuilds the EEPROM code from the image text.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "code_output/code_text.h"
#include "code_output/summary.h"
#include "ui/correction_panel.h"
#include "ui/interval_panel.h"
#include "ui/save_code.h"
#include "ui/start_time_panel.h"
#include "ui/toolkit/toolkit.h"

namespace weektimer {

constexpr TSize WindowSize{985, 460};

// The window's caption (WindowCaptionWords) and the publisher's web address.
std::string WindowCaption();

// Where the window stands on a screen of that size: centred, truncating.
TRect CentredWindowRect(TSize screen);

// How often each entry of the rebuild pass ran, for watching the flow.
struct TPassCounts {
  int FromIntervals = 0;    // OnIntervalChanged
  int FromStartTime = 0;    // OnStartTimeChanged
  int FromCorrection = 0;   // OnCorrectionChanged
  int CodeLineChanges = 0;  // the summary line written
  int CodeRebuilds = 0;     // RebuildCode run
};

class TMainWindow {
 public:
  // Builds the window hidden with all its panels; nothing any control
  // reports while it is built is acted on.
  explicit TMainWindow(TToolkit& toolkit);
  TMainWindow(const TMainWindow&) = delete;
  TMainWindow& operator=(const TMainWindow&) = delete;

  void Show() { window_->Show(); }

  const TEepromCode& Code() const { return code_; }
  const TPassCounts& PassCounts() const { return counts_; }
  const TSaveState& SaveState() const { return saveState_; }
  // The image the code was last rebuilt from; nothing before the first rebuild.
  const std::optional<TEepromImage>& Image() const { return image_; }

  // Opens a firmware or code file as the open button does after its dialog:
  // every control takes the file's settings, or, on an error, none changes.
  void OpenFile(const std::string& path);
  // The files the program was started with (what a file manager or "Open
  // with" passes): once the start-up passes have shown the defaults, one
  // file opens as OpenFile opens it (a folder is refused there), and more
  // than one leave the defaults with a message that says so. Call before
  // the message loop runs.
  void OpenAfterStart(std::vector<std::string> paths);
  // Shows `settings` in every control, then runs one rebuild pass.
  void ShowSettings(const TTimerSettings& settings);

  TWindow& Window() { return *window_; }
  TEntryField& CodeLine() { return *codeLine_; }
  TPushButton& SaveButton() { return *saveButton_; }
  TPushButton& OpenButton() { return *openButton_; }
  TPushButton& WriteButton() { return *writeButton_; }
  TIntervalPanel& IntervalPanel(int number) {
    return *intervalPanels_[static_cast<std::size_t>(number - 1)];
  }
  TStartTimePanel& StartTimePanel() { return *startTimePanel_; }
  TCorrectionPanel& CorrectionPanel() { return *correctionPanel_; }

 private:
  // The points at which a panel's notification enters the pass.
  enum TPassEntry { peIntervals, peStartTime, peCorrection };
  void RebuildPass(TPassEntry entry);
  void CodeLineChanged();
  void Notified(TPassEntry entry);
  void OpenClicked();
  void WriteClicked();
  void OpenStartFiles();

  TToolkit& toolkit_;
  bool building_ = true;
  bool showing_ = false;  // ShowSettings is writing the controls
  // Declared first, so destroyed last: the panels go before the window that
  // holds their controls.
  std::unique_ptr<TWindow> window_;
  std::unique_ptr<TLabel> codeLabel_;
  std::unique_ptr<TEntryField> codeLine_;
  std::unique_ptr<TPushButton> saveButton_;
  std::unique_ptr<TPushButton> openButton_;
  std::unique_ptr<TPushButton> writeButton_;
  std::array<std::unique_ptr<TIntervalPanel>, IntervalCount> intervalPanels_;
  std::unique_ptr<TStartTimePanel> startTimePanel_;
  std::unique_ptr<TCorrectionPanel> correctionPanel_;

  // The pieces of the summary, each kept until its step runs again.
  TAllIntervalTexts intervalTexts_;
  std::string timesSummary_;
  std::string daysSummary_;
  std::string startWeekdayText_;
  std::string startWeekdaySummary_;

  TEepromCode code_;
  std::optional<TEepromImage> image_;
  TSaveState saveState_;
  TPassCounts counts_;
  // The files of OpenAfterStart, and the timer that opens them once the
  // pass that completed the first image has ended.
  std::vector<std::string> startFiles_;
  std::unique_ptr<TOneShotTimer> startFilesTimer_;
};

}  // namespace weektimer
