#include "ui/main_window.h"

#include <utility>

#include "settings/eeprom_image.h"
#include "ui/captions.h"
#include "ui/firmware_file.h"

namespace weektimer {

std::string WindowCaption() { return std::string(WindowCaptionWords) + WEEKTIMER_WEB_ADDRESS; }

namespace {}  // namespace

TRect CentredWindowRect(TSize screen) {
  return {(screen.Width - WindowSize.Width) / 2, (screen.Height - WindowSize.Height) / 2,
          WindowSize.Width, WindowSize.Height};
}

TMainWindow::TMainWindow(TToolkit& toolkit) : toolkit_(toolkit) {
  const TRect place = CentredWindowRect(toolkit.PrimaryScreenSize());
  window_ = toolkit.CreateMainWindow(
      {WindowCaption(), "ICON0", WindowSize, place.Left, place.Top, {"MS Sans Serif", 8}});

  codeLabel_ = toolkit.CreateLabel(
      *window_,
      {{10, 332, 79, 19}, std::string(CodeCaption), {"Arial", 9, false, csCyrillic}, taLeft, true});
  codeLine_ = toolkit.CreateEntryField(*window_, {.Rect = {10, 360, 950, 25},
                                                  .Text = "0",
                                                  .Font = {"Arial Narrow", 12, false, csCyrillic},
                                                  .Alignment = taCenter,
                                                  .ReadOnly = true,
                                                  .FitText = true});
  codeLine_->SetOnTextChanged([this] { CodeLineChanged(); });
  toolkit.SetAccessibleName(*codeLine_, ControlName(cnSummary));
  saveButton_ = toolkit.CreatePushButton(
      *window_, {{10, 395, 245, 20}, std::string(SaveButtonCaption), {"MS Sans Serif", 8}});
  saveButton_->SetOnClicked([this] {
    if (!building_) SaveCode(toolkit_, *window_, code_, saveState_);
  });
  openButton_ = toolkit.CreatePushButton(
      *window_, {{265, 395, 170, 20}, std::string(OpenButtonCaption), {"MS Sans Serif", 8}});
  openButton_->SetOnClicked([this] { OpenClicked(); });
  writeButton_ = toolkit.CreatePushButton(
      *window_, {{445, 395, 215, 20}, std::string(WriteButtonCaption), {"MS Sans Serif", 8}});
  writeButton_->SetOnClicked([this] { WriteClicked(); });
  // A drop loads as the open button does but is no dialog: the dialogs keep
  // the folder the last one was left in, and the write dialog starts at the
  // dropped file, as after any load.
  window_->SetOnFileDropped([this](const std::string& path) {
    if (!building_) OpenFile(path);
  });

  auto intervalPanel = [this](int number) {
    intervalPanels_[static_cast<std::size_t>(number - 1)] = std::make_unique<TIntervalPanel>(
        toolkit_, *window_, number, [this] { Notified(peIntervals); });
  };
  intervalPanel(1);
  startTimePanel_ =
      std::make_unique<TStartTimePanel>(toolkit_, *window_, [this] { Notified(peStartTime); });
  correctionPanel_ =
      std::make_unique<TCorrectionPanel>(toolkit_, *window_, [this] { Notified(peCorrection); });
  for (int number = 2; number <= IntervalCount; ++number) intervalPanel(number);

  // Tab goes through the panels left to right, then to the buttons and last
  // to the summary line, whose text is then selected for copying. The first
  // focus is interval 1's on-hour field.
  std::vector<TControl*> tabOrder;
  for (auto& panel : intervalPanels_) {
    const auto controls = panel->TabOrder();
    tabOrder.insert(tabOrder.end(), controls.begin(), controls.end());
  }
  for (auto controls : {startTimePanel_->TabOrder(), correctionPanel_->TabOrder()})
    tabOrder.insert(tabOrder.end(), controls.begin(), controls.end());
  tabOrder.push_back(saveButton_.get());
  tabOrder.push_back(openButton_.get());
  tabOrder.push_back(writeButton_.get());
  tabOrder.push_back(codeLine_.get());
  window_->SetTabOrder(tabOrder);

  building_ = false;
}

void TMainWindow::Notified(TPassEntry entry) {
  if (building_ || showing_) return;
  RebuildPass(entry);
}

void TMainWindow::ShowSettings(const TTimerSettings& settings) {
  // The panels recompute as their controls are written; the one pass at the
  // end builds the summary and the code from all of them.
  showing_ = true;
  for (std::size_t n = 0; n < intervalPanels_.size(); ++n)
    intervalPanels_[n]->ShowInterval(settings.Intervals[n]);
  startTimePanel_->ShowStartTime(settings.Start);
  correctionPanel_->ShowCorrection(settings.Correction);
  showing_ = false;
  RebuildPass(peIntervals);
}

void TMainWindow::OpenFile(const std::string& path) {
  const auto read = ReadSettingsFile(path);
  if (read.Settings) {
    ShowSettings(*read.Settings);
    // The file the settings came from is the one they most likely go back to.
    saveState_.LoadedFile = path;
    saveState_.LoadedFirmware = read.Firmware;
  }
  if (!read.Message.empty())
    toolkit_.ShowMessage(window_.get(), read.Message, OpenDialogTitle,
                         read.Settings ? mkWarning : mkError);
}

void TMainWindow::OpenAfterStart(std::vector<std::string> paths) { startFiles_ = std::move(paths); }

void TMainWindow::OpenStartFiles() {
  const std::vector<std::string> paths = std::move(startFiles_);
  startFiles_.clear();
  if (paths.size() == 1)
    OpenFile(paths.front());
  else if (paths.size() > 1)
    toolkit_.ShowMessage(window_.get(), TooManyFilesText(paths), OpenDialogTitle, mkError);
}

void TMainWindow::OpenClicked() {
  if (building_) return;
  const auto chosen = toolkit_.ShowOpenDialog(*window_, OpenDialogSettings(saveState_));
  if (!chosen) return;
  if (auto folder = FolderOf(*chosen); !folder.empty()) saveState_.Folder = folder;
  OpenFile(*chosen);
}

void TMainWindow::WriteClicked() {
  // As for the save: nothing before the window has computed its values.
  if (building_ || !image_) return;
  const auto chosen = toolkit_.ShowOpenDialog(*window_, WriteDialogSettings(saveState_));
  if (!chosen) return;
  if (auto folder = FolderOf(*chosen); !folder.empty()) saveState_.Folder = folder;
  // The dialogs are modal, so the image cannot change until the write ends.
  WriteFirmwareFile(toolkit_, *window_, *image_, *chosen);
}

// One fixed chain of steps. Entered from an interval panel it builds the
// interval pieces and asks the start-time panel to recompute; that panel's
// notification re-enters here, asks the correction panel, whose notification
// builds the weekday piece and writes the summary line. So every pass runs
// each step from its entry point on exactly once, nested in the first call.
void TMainWindow::RebuildPass(TPassEntry entry) {
  switch (entry) {
    case peIntervals:
      ++counts_.FromIntervals;
      for (std::size_t n = 0; n < IntervalCount; ++n)
        for (auto index : {itOnTime, itOffTime, itDays})
          intervalTexts_[n][index] = intervalPanels_[n]->IntervalText(index);
      timesSummary_ = TimesSummary(intervalTexts_);
      daysSummary_ = DaysSummary(intervalTexts_);
      startTimePanel_->Recompute();
      return;
    case peStartTime:
      ++counts_.FromStartTime;
      correctionPanel_->Recompute();
      return;
    case peCorrection:
      ++counts_.FromCorrection;
      startWeekdayText_ = StartWeekdayText({0, 0, startTimePanel_->StartWeekday()});
      startWeekdaySummary_ = StartWeekdaySummary(startWeekdayText_);
      codeLine_->SetText(SummaryText(timesSummary_, daysSummary_, startWeekdaySummary_,
                                     startTimePanel_->StartTimeText(),
                                     correctionPanel_->CorrectionText()));
      return;
  }
}

// The summary line was written: rebuild the code from the image text. Until
// every interval panel has computed once the image text is short, and the
// code stays as it was (empty at start-up) rather than holding a cut record.
void TMainWindow::CodeLineChanged() {
  if (building_) return;
  ++counts_.CodeLineChanges;
  TValueTexts texts{intervalTexts_, startWeekdayText_, startTimePanel_->StartTimeText(),
                    correctionPanel_->CorrectionText()};
  if (auto image = TEepromImage::FromText(JoinImageText(texts))) {
    RebuildCode(code_, *image);
    const bool first = !image_;
    image_ = *image;
    ++counts_.CodeRebuilds;
    // The last start-up pass: the files the program was started with open
    // once it has ended, not inside the panel recomputation that started it.
    if (first && !startFiles_.empty())
      startFilesTimer_ = toolkit_.CreateOneShotTimer(0, [this] { OpenStartFiles(); });
  }
}

}  // namespace weektimer
