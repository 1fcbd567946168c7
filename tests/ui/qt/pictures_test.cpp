// The status pictures and the icon as the resources hold them.
#include <QImage>

#include "tests/support/case_name.h"
#include "tests/ui/qt/window_fixture.h"
#include "ui/interval_panel.h"

namespace weektimer::testing {
namespace {

// One point to check, counted from the top left corner, and the exact colour expected there.
struct TPixel {
  int X;
  int Y;
  QRgb Colour;
};

// qRgb sets alpha to 255, so a pixel compared with one of these colours must be fully opaque as
// well as of the same red, green and blue.
constexpr QRgb Background = qRgb(240, 240, 240);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Blue = qRgb(0, 38, 255);
constexpr QRgb Orange = qRgb(255, 106, 0);

// Pixels holds only what is particular to the status; the test itself adds the points common to
// all rows.
struct TPictureCase {
  std::string Name;
  TIntervalStatus Status;
  std::vector<TPixel> Pixels;
};

// GoogleTest finds this by the argument's namespace and prints the row's name in place of its raw
// bytes.
void PrintTo(const TPictureCase& row, std::ostream* out) { *out << row.Name; }

class PictureTest : public ::testing::TestWithParam<TPictureCase> {};

// Takes the picture by way of StatusBitmapResource, so a status mapped to another status's picture
// fails here just as a changed picture does.
TEST_P(PictureTest, PixelsTellTheStatus) {
  const TPictureCase& row = GetParam();
  const QImage image(QtResourcePath(StatusBitmapResource(row.Status)));
  // Stops here when the resource is missing or can't be decoded, as there would be no pixels to
  // read.
  ASSERT_FALSE(image.isNull());
  // With this size x runs from 0 to 84 and y from 0 to 24, so the common point (84, 24) is the
  // bottom right corner. Points added to a row must stay in that range.
  EXPECT_EQ(image.size(), QSize(85, 25));
  EXPECT_EQ(image.depth(), 32);
  // The axes and the background are the same in all four.
  std::vector<TPixel> pixels{{0, 0, Black},   {1, 12, Black},      {40, 23, Black},
                             {84, 24, Black}, {84, 0, Background}, {40, 2, Background}};
  // The row's points follow the six common ones: OnEqualsOff has eight of its own, so 14 are
  // compared.
  pixels.insert(pixels.end(), row.Pixels.begin(), row.Pixels.end());
  // EXPECT goes on after a mismatch, so one run lists every wrong pixel with its coordinates.
  for (const TPixel& pixel : pixels)
    EXPECT_EQ(image.pixel(pixel.X, pixel.Y), pixel.Colour) << pixel.X << "," << pixel.Y;
}

// Two points tell three of the rows apart: (2, 8) is background for OnBeforeOff but red for
// OnEqualsOff and OnAfterOff, and (52, 10) is blue for OnEqualsOff but red for OnAfterOff. NoDays
// is the only row that expects orange. Keep such contrasting points when a picture changes, or
// mixed-up pictures could pass.
INSTANTIATE_TEST_SUITE_P(Statuses, PictureTest,
                         ::testing::Values(TPictureCase{"OnEqualsOff",
                                                        stOnEqualsOff,
                                                        {{2, 8, Red},
                                                         {48, 9, Red},
                                                         {47, 22, Red},
                                                         {52, 10, Blue},
                                                         {64, 5, Blue},
                                                         {81, 6, Blue},
                                                         {6, 10, Background},
                                                         {30, 15, Background}}},
                                           TPictureCase{"OnBeforeOff",
                                                        stOnBeforeOff,
                                                        {{6, 10, Red},
                                                         {18, 5, Red},
                                                         {30, 22, Red},
                                                         {31, 10, Red},
                                                         {30, 8, Red},
                                                         {48, 15, Red},
                                                         {52, 10, Blue},
                                                         {2, 8, Background}}},
                                           TPictureCase{"NoDays",
                                                        stNoDays,
                                                        {{24, 10, Orange},
                                                         {36, 10, Orange},
                                                         {57, 16, Orange},
                                                         {2, 8, Background},
                                                         {47, 15, Background},
                                                         {60, 8, Background}}},
                                           TPictureCase{"OnAfterOff",
                                                        stOnAfterOff,
                                                        {{2, 8, Red},
                                                         {11, 22, Red},
                                                         {15, 10, Blue},
                                                         {34, 6, Blue},
                                                         {52, 10, Red},
                                                         {64, 5, Red},
                                                         {77, 15, Red},
                                                         {84, 8, Red},
                                                         {48, 8, Background}}}),
                         CaseName);

// hasAlphaChannel() tells of the image's format, so the test holds even if no pixel is
// transparent.
TEST(IconTest, IsA48By48PictureWithAlpha) {
  const QImage icon(QtResourcePath("ICON0"));
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.size(), QSize(48, 48));
  EXPECT_TRUE(icon.hasAlphaChannel());
}

}  // namespace
}  // namespace weektimer::testing
