// The documents are painted: one GUI application (fonts), offscreen without a display, and
// the Italian settings the expected texts are written in.
#include "platform/text/Regional.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    velcaro::text::SetRegional(velcaro::text::RegionalSettings::Italian());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
