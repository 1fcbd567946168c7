// The window's fonts on the Qt backend: each is the face named or the
// nearest one installed, and the summary line always shows its whole text,
// also where no narrow face is installed (the test "...WithoutNarrowFaces"
// runs these tests with fontconfig told to hide every narrow face).
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

#include "tests/ui/backend_driver.h"
#include "tests/ui/qt/window_fixture.h"
#include "ui/toolkit/font_faces.h"

namespace weektimer::testing {
namespace {

bool NarrowFaceInstalled() {
  for (const char* face : {"Arial Narrow", "Liberation Sans Narrow", "Nimbus Sans Narrow"})
    if (QFontDatabase::hasFamily(face)) return true;
  return false;
}

// The room a line edit gives its text: inside its frame, two pixels of
// margin at each side.
int TextRoom(const QLineEdit* edit) {
  const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
  return edit->width() - 2 * frame - 2 * 2;
}

int TextWidth(const QLineEdit* edit, int pointSize) {
  QFont font = edit->font();
  font.setPointSize(pointSize);
  return QFontMetrics(font).horizontalAdvance(edit->text());
}

class FontsTest : public TBackendWindowTest {
 protected:
  // The summary of settings whose texts hold the widest hex letters.
  void ShowWideSummary() {
    StartUp();
    for (int panel = 1; panel <= IntervalCount; ++panel) {
      TypeKeys(LineEdit(window_->IntervalPanel(panel).TimeField(ifOnHour)),
               std::string(1, KeySelectAll) + "23");
      TypeKeys(LineEdit(window_->IntervalPanel(panel).TimeField(ifOffMinute)),
               std::string(1, KeySelectAll) + "59");
    }
    TypeKeys(LineEdit(window_->CorrectionPanel().CorrectionField()),
             std::string(1, KeySelectAll) + "$dd");
  }
  QLineEdit* SummaryEdit() { return LineEdit(window_->CodeLine()); }
};

TEST_F(FontsTest, EveryFontIsTheNamedFaceOrTheNearestInstalled) {
  auto nearestInstalled = [](const std::string& name, const QWidget* widget) {
    const std::string face = QFontInfo(widget->font()).family().toStdString();
    const auto faces = NearestFaces(name);
    const auto at = std::find(faces.begin(), faces.end(), face);
    if (at == faces.end()) return "\"" + face + "\" is no face near " + name;
    for (auto before = faces.begin(); before != at; ++before)
      if (QFontDatabase::hasFamily(QString::fromStdString(*before)))
        return "\"" + *before + "\" is installed and nearer to " + name + " than \"" + face + "\"";
    return std::string();
  };
  EXPECT_EQ(nearestInstalled("Arial Narrow", SummaryEdit()), "");
  EXPECT_EQ(nearestInstalled("Arial", LineEdit(window_->IntervalPanel(1).TimeField(ifOnHour))), "");
  EXPECT_EQ(nearestInstalled("MS Sans Serif", QtWidget(window_->SaveButton())), "");
}

TEST_F(FontsTest, SummaryLineShowsItsWholeTextAtTheLargestSizeThatFits) {
  ShowWideSummary();
  const QLineEdit* edit = SummaryEdit();
  ASSERT_EQ(edit->text().size(), 153);
  const int size = edit->font().pointSize();
  EXPECT_LE(size, 12);
  EXPECT_LE(TextWidth(edit, size), TextRoom(edit));
  if (size < 12) {
    EXPECT_GT(TextWidth(edit, size + 1), TextRoom(edit));
  }
}

TEST_F(FontsTest, WithoutNarrowFacesTheSummaryTakesArialsTwinSmaller) {
  if (NarrowFaceInstalled()) GTEST_SKIP() << "a narrow face is installed";
  ShowWideSummary();
  const QLineEdit* edit = SummaryEdit();
  EXPECT_EQ(QFontInfo(edit->font()).family(), "Liberation Sans");
  EXPECT_LT(edit->font().pointSize(), 12);
  EXPECT_LE(TextWidth(edit, edit->font().pointSize()), TextRoom(edit));
}

}  // namespace
}  // namespace weektimer::testing
