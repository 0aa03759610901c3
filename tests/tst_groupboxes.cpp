// The group boxes of both programs at the scale factor the test is run at (QT_SCALE_FACTOR;
// CTest runs it at 1.25, 1.5 and 2), in the windows' font and, under Wine, on Qt's Windows
// platform and Wine's theme: each frame is closed, its bottom line drawn as its left one.
#include "tests/editorfixture.h"
#include "tests/testsupport.h"
#include "tests/trainerfixture.h"
#include "widgets/startup.h"

#include <QGroupBox>
#include <QImage>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

class GroupBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void framesAreClosed_data();
    void framesAreClosed();
};

namespace {
struct AllWindows
{
    TrainerWindows trainer;
    EditorWindows editor;

    QWidget *window(const QString &name)
    {
        if (name == u"trainer Form1")
            return &trainer.form1;
        if (name == u"trainer Form2")
            return &trainer.form2;
        return &editor.form1;
    }
};

// The lowest grey value of `count` pixels from `from` on in the direction `step`.
int darkest(const QImage &image, QPoint from, QPoint step, int count)
{
    int value = 255;
    for (int i = 0; i < count; ++i, from += step)
        value = std::min(value, qGray(image.pixel(from)));
    return value;
}
// The grey values of the last `count` pixels of the middle column, from the bottom up.
QString lastRows(const QImage &image, int count)
{
    QStringList values;
    for (int y = image.height() - 1; y >= 0 && y >= image.height() - count; --y)
        values << QString::number(qGray(image.pixel(image.width() / 2, y)));
    return values.join(u' ');
}
} // namespace

void GroupBoxTest::initTestCase()
{
    Widgets::startProgram(Widgets::Program::Trainer);
}

void GroupBoxTest::framesAreClosed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addRow("Slovník") << "trainer Form1"
                             << "GroupBox1";
    QTest::addRow("Způsob učení") << "trainer Form1"
                                  << "GroupBox2";
    QTest::addRow("Statistika") << "trainer Form2"
                                << "GroupBox1";
    QTest::addRow("Akce") << "editor Form1"
                          << "GroupBox1";
}

void GroupBoxTest::framesAreClosed()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    AllWindows windows;
    auto *group = windows.window(window)->findChild<QGroupBox *>(box);
    QVERIFY(group);
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    QCOMPARE(group->devicePixelRatioF(), scale);

    // The frame's left line starts on a whole device pixel at every scale. The bottom line,
    // in the last pixels that two logical pixels cover (a style may draw the frame a pixel
    // inside the box), must be drawn as dark: where it is lost, those pixels are the box's
    // background.
    const QImage shown = group->grab().toImage();
    const int reach = 2 * int(std::ceil(scale)) + 2;
    const int left = darkest(shown, {0, shown.height() / 2}, {1, 0}, reach);
    const int bottom = darkest(shown, {shown.width() / 2, shown.height() - 1}, {0, -1}, reach);
    QVERIFY2(
        bottom <= left + 8,
        qPrintable(u"bottom line %1, left line %2 (the last rows: %3)"_s.arg(bottom).arg(left).arg(
            lastRows(shown, reach + 2))));
}

QTEST_MAIN(GroupBoxTest)
#include "tst_groupboxes.moc"
