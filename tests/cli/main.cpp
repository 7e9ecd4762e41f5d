// QProcess wants a core application; the tests run inside one.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // The tool's messages follow the locale; these tests read the Russian
    // ones (the tool under test inherits this environment).
    qunsetenv("LC_ALL");
    qputenv("LC_MESSAGES", "ru_RU.UTF-8");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
