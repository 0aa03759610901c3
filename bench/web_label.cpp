// The web benchmark's yardstick (tests/web/bench.js): a Qt page with one label, built as
// the programs of the web edition are.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Memorka"));
    label.show();
    return application.exec();
}
