// The windows' font draws every character of the programs' texts, in full and where its
// width says, on the system's own font engine (under Wine: GDI and Windows' fonts).
#include "common/codepage.h"
#include "common/texts.h"
#include "system/fileerror.h"
#include "tests/editorfixture.h"
#include "tests/testsupport.h"
#include "tests/trainerfixture.h"
#include "widgets/startup.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <cerrno>

using namespace Qt::StringLiterals;

class FormFontTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyCharacterIsDrawn_data();
    void everyCharacterIsDrawn();
};

namespace {
// Every letter, digit and mark of Windows-1250, in one line.
QString windows1250Line()
{
    QByteArray bytes;
    for (int byte = 0x21; byte <= 0xff; ++byte)
        bytes += char(byte);
    QString line;
    for (const QChar character : CodePage::decode(bytes)) {
        if (character.isPrint() && !character.isSpace())
            line += character;
    }
    return line;
}

// The text drawn in black on white, a margin of a few pixels on each side.
QImage drawn(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 4 * metrics.height(), 2 * metrics.height(),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(2 * metrics.height(), metrics.height() / 2 + metrics.ascent(), text);
    return image;
}

// The columns of the image that hold ink.
QPair<int, int> inkColumns(const QImage &image)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 224) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

bool hasInk(const QFont &font, QChar character)
{
    return inkColumns(drawn(font, QString(character))).first >= 0;
}
} // namespace

void FormFontTest::initTestCase()
{
    Widgets::startProgram(Widgets::Program::Trainer);
    qInfo("The windows' font: %s, %d px", qPrintable(QFontInfo(QApplication::font()).family()),
          QFontInfo(QApplication::font()).pixelSize());
}

void FormFontTest::everyCharacterIsDrawn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");

    const QFont boxFont = QApplication::font(); // message and error boxes
    QTest::addRow("every character of Windows-1250") << windows1250Line() << boxFont;
    QTest::addRow("a name") << u"Ivan"_s << boxFont;
    QTest::addRow("a missing folder")
        << FileError::fromErrno(ENOENT, true).text() + u'.' << boxFont;
    QTest::addRow("a file held open") << FileError::fromWindowsCode(32).text() + u'.' << boxFont;
    QTest::addRow("no name") << Texts::noDictionaryName() << boxFont;
    QTest::addRow("a long message")
        << Texts::wordTooLong(10000, Texts::onWordListLine(12345, Side::Second)) + u'.' << boxFont;

    // What the windows show, each in its control's font.
    WorkFolder folder;
    TrainerWindows trainer;
    EditorWindows editor;
    for (QWidget *form : std::initializer_list<QWidget *>{&trainer.form1, &trainer.form2,
                                                          &editor.form1, &editor.form2}) {
        for (QWidget *control : form->findChildren<QWidget *>()) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(control))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(control))
                text = button->text();
            else if (auto *box = qobject_cast<QGroupBox *>(control))
                text = box->title();
            if (!text.trimmed().isEmpty())
                QTest::addRow("%s %s", qPrintable(form->windowTitle()),
                              qPrintable(control->objectName()))
                    << text << control->font();
        }
    }
}

void FormFontTest::everyCharacterIsDrawn()
{
    QFETCH(QString, text);
    QFETCH(QFont, font);

    // At the size asked, which the windows are laid out for.
    QCOMPARE(QFontInfo(font).pixelSize(), font.pixelSize());

    // Each character has ink of its own where a face known to draw them all has.
    QFont reference(u"DejaVu Sans"_s);
    reference.setPixelSize(font.pixelSize());
    QString missing;
    for (const QChar character : text) {
        if (!character.isSpace() && hasInk(reference, character) && !hasInk(font, character))
            missing += character;
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(u"not drawn: "_s + missing + u" (in "_s + QFontInfo(font).family() + u')'));

    // The whole text lies within the width its font gives it, which the windows lay it out
    // in: its last letters are not cut off.
    const QFontMetrics metrics(font);
    const QPair<int, int> ink = inkColumns(drawn(font, text));
    const int start = 2 * metrics.height();
    QVERIFY(ink.first >= start - 2);
    QVERIFY2(
        ink.second < start + metrics.horizontalAdvance(text) + 2,
        qPrintable(
            u"ink to %1, width %2"_s.arg(ink.second - start).arg(metrics.horizontalAdvance(text))));
}

QTEST_MAIN(FormFontTest)
#include "tst_formfont.moc"
