// Test main for the window tests: answers --gtest_list_tests without a
// QApplication (discovery runs at build time with no display), and runs on
// the offscreen platform, on a screen the window fits, unless one is set.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", WEEKTIMER_QT_TEST_PLATFORM);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
