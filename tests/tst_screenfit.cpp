// Windows on a small screen: 1280 × 900 pixels at the scale factor 2 leave 640 × 450 to lay
// windows out in. Each window keeps its designed position where it fits and is moved just
// enough where it does not.
#include "tests/editorfixture.h"
#include "tests/testsupport.h"
#include "tests/trainerfixture.h"
#include "widgets/startup.h"
#include "widgets/window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class ScreenFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void positionWithin_data();
    void positionWithin();
    void windowsLieOnTheScreen_data();
    void windowsLieOnTheScreen();
};

namespace {
// Most a window moves beyond its frame's edge: what the frame was reckoned at before the
// window was shown, less the frame it has.
constexpr int frameAllowance = 40;

struct AllWindows
{
    TrainerWindows trainer;
    EditorWindows editor;
};
} // namespace

void ScreenFitTest::initTestCase()
{
    Widgets::startProgram(Widgets::Program::Trainer);
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 640, 450));
}

void ScreenFitTest::positionWithin_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("room");
    QTest::addColumn<QPoint>("position");
    const QRect room(0, 0, 640, 450);
    QTest::addRow("fits") << QPoint(100, 50) << QSize(200, 100) << room << QPoint(100, 50);
    QTest::addRow("fits exactly") << QPoint(440, 350) << QSize(200, 100) << room
                                  << QPoint(440, 350);
    QTest::addRow("past the right edge")
        << QPoint(583, 195) << QSize(262, 100) << room << QPoint(378, 195);
    QTest::addRow("past the bottom")
        << QPoint(10, 400) << QSize(200, 100) << room << QPoint(10, 350);
    QTest::addRow("left of and above the room")
        << QPoint(-30, -5) << QSize(200, 100) << room << QPoint(0, 0);
    QTest::addRow("wider and taller than the room")
        << QPoint(300, 200) << QSize(700, 500) << room << QPoint(0, 0);
    QTest::addRow("a second screen's room, a task bar above")
        << QPoint(2100, 1000) << QSize(300, 200) << QRect(1280, 32, 1024, 736) << QPoint(2004, 568);
}

void ScreenFitTest::positionWithin()
{
    QFETCH(QPoint, wanted);
    QFETCH(QSize, frame);
    QFETCH(QRect, room);
    QFETCH(QPoint, position);
    QCOMPARE(Widgets::positionWithin(wanted, frame, room), position);
}

void ScreenFitTest::windowsLieOnTheScreen_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QPoint>("designed");
    QTest::addRow("trainer Form1") << u"trainer"_s << u"Form1"_s << QPoint(583, 195);
    QTest::addRow("trainer Form2") << u"trainer"_s << u"Form2"_s << QPoint(261, 201);
    QTest::addRow("editor Form1") << u"editor"_s << u"Form1"_s << QPoint(213, 166);
    QTest::addRow("editor Form2") << u"editor"_s << u"Form2"_s << QPoint(363, 250);
}

void ScreenFitTest::windowsLieOnTheScreen()
{
    QFETCH(QString, program);
    QFETCH(QString, form);
    QFETCH(QPoint, designed);
    AllWindows windows;
    QWidget *window = program == u"trainer"_s
                          ? (form == u"Form1"_s ? static_cast<QWidget *>(&windows.trainer.form1)
                                                : &windows.trainer.form2)
                          : (form == u"Form1"_s ? static_cast<QWidget *>(&windows.editor.form1)
                                                : &windows.editor.form2);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QRect room = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    qInfo("at %d,%d, frame %d,%d %d×%d", window->x(), window->y(), frame.x(), frame.y(),
          frame.width(), frame.height());
    QVERIFY2(
        room.contains(frame),
        qPrintable(
            u"%1,%2 %3×%4"_s.arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    // Along each axis: the designed coordinate where the window fits, else the edge reached.
    const QRect atDesigned(designed, frame.size());
    if (atDesigned.right() <= room.right()) {
        QCOMPARE(window->x(), designed.x());
    } else {
        QVERIFY(window->x() < designed.x());
        QVERIFY2(room.right() - frame.right() < frameAllowance,
                 qPrintable(QString::number(frame.right())));
    }
    if (atDesigned.bottom() <= room.bottom()) {
        QCOMPARE(window->y(), designed.y());
    } else {
        QVERIFY(window->y() < designed.y());
        QVERIFY2(room.bottom() - frame.bottom() < frameAllowance,
                 qPrintable(QString::number(frame.bottom())));
    }
}

// The screen before the application starts: the offscreen platform reads it from a file,
// and the scale factor from the environment.
int main(int argc, char *argv[])
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280,
                       "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        qFatal("cannot write the screen's configuration");
    file.close();
    // Named from its own folder: the platform's options are split at colons, and a Windows
    // path has one after its drive letter.
    const QString started = QDir::currentPath();
    QDir::setCurrent(folder.path());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screen.json");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    QDir::setCurrent(started);
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
