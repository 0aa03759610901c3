// The group boxes of both programs at the scale factor the test is run at (QT_SCALE_FACTOR;
// CTest runs it at 1.25, 1.5 and 2), in the windows' font and, under Wine, on Qt's Windows
// platform and Wine's theme: each frame is closed, its bottom line drawn as its left one.
#include "tests/editorfixture.h"
#include "tests/testsupport.h"
#include "tests/trainerfixture.h"
#include "widgets/startup.h"

#include <QGroupBox>
#include <QImage>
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

    // The frame's left line starts on a whole device pixel at every scale: the bottom line,
    // within the last pixels that one logical pixel covers, must be drawn as dark.
    const QImage shown = group->grab().toImage();
    const int reach = int(std::ceil(scale)) + 1;
    const int left = darkest(shown, {0, shown.height() / 2}, {1, 0}, reach);
    const int bottom = darkest(shown, {shown.width() / 2, shown.height() - 1}, {0, -1}, reach);
    QVERIFY2(bottom <= left + 8,
             qPrintable(u"bottom line %1, left line %2"_s.arg(bottom).arg(left)));
}

QTEST_MAIN(GroupBoxTest)
#include "tst_groupboxes.moc"
