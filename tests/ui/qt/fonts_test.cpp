// The window's fonts on the Qt backend: each is the face named or the
// nearest one installed, the summary line always shows its whole text, and
// every label and list shows its text within its place, also where no
// narrow face is installed (the test "...WithoutNarrowFaces" runs these
// tests with fontconfig told to hide every narrow face) and where only
// DejaVu is, as on a Debian without fonts-liberation ("...DejaVuOnly").
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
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
    // None of them installed: Qt's own sans face stands in.
    if (std::none_of(faces.begin(), faces.end(), [](const std::string& near) {
          return QFontDatabase::hasFamily(QString::fromStdString(near));
        }))
      return std::string();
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

// Where a label or list stands, and what of it is cut or runs into its
// neighbour: empty when everything shows.
std::string Clipped(const QWidget* window) {
  std::string clipped;
  const auto fields = window->findChildren<QLineEdit*>();
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;  // a picture
    const std::string name = label->text().toStdString();
    if (QFontMetrics(label->font()).horizontalAdvance(label->text()) > label->width())
      clipped += "label \"" + name + "\" is cut; ";
    for (const QLineEdit* field : fields)
      // Two pixels apart at least: touching reads as one.
      if (field->parentWidget() == label->parentWidget() &&
          label->geometry().adjusted(-2, 0, 2, 0).intersects(field->geometry()))
        clipped += "label \"" + name + "\" runs into a field; ";
  }
  for (const QComboBox* list : window->findChildren<QComboBox*>()) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    const int room =
        list->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
            .width();
    for (int index = 0; index < list->count(); ++index)
      if (QFontMetrics(list->font()).horizontalAdvance(list->itemText(index)) > room)
        clipped += "entry \"" + list->itemText(index).toStdString() + "\" is cut; ";
  }
  return clipped;
}

TEST_F(FontsTest, EveryLabelAndListShowsItsTextWithinItsPlace) {
  StartUp();
  // The widest seconds per day the correction gives.
  TypeKeys(LineEdit(window_->CorrectionPanel().CorrectionField()),
           std::string(1, KeySelectAll) + "-99");
  EXPECT_EQ(Clipped(QtWidget(window_->Window())), "");
}

TEST_F(FontsTest, WithoutNarrowFacesTheSummaryTakesArialsTwinSmaller) {
  if (NarrowFaceInstalled()) GTEST_SKIP() << "a narrow face is installed";
  if (!QFontDatabase::hasFamily("Liberation Sans")) GTEST_SKIP() << "Arial's twin is missing";
  ShowWideSummary();
  const QLineEdit* edit = SummaryEdit();
  EXPECT_EQ(QFontInfo(edit->font()).family(), "Liberation Sans");
  EXPECT_LT(edit->font().pointSize(), 12);
  EXPECT_LE(TextWidth(edit, edit->font().pointSize()), TextRoom(edit));
}

}  // namespace
}  // namespace weektimer::testing
