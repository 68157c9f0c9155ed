// main() of the window tests: one QApplication for the whole run. Listing
// the tests (as CTest's discovery does) needs no screen, so the application
// is only made when tests run; the registration sets QT_QPA_PLATFORM.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
