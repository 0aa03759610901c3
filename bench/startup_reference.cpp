// The yardstick of bench_startup: a Qt Widgets program that shows one label and nothing else.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Memorka 2.0"));
    label.show();
    return application.exec();
}
