// Fonts of every control of both programs' windows, and the verdict's colour as it is drawn.
#include "tests/editorfixture.h"
#include "tests/testsupport.h"
#include "tests/trainerfixture.h"
#include "widgets/contrast.h"
#include "widgets/startup.h"

#include <QApplication>
#include <QImage>
#include <QMap>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

// Builds the real windows of both programs and checks them from outside: fonts through each
// widget's resolved QFont, the verdict's colour through the pixels of the rendered label. Qt Test
// pairs a slot with its `_data` twin by name and runs it once per row. One table of exceptions
// drives both font tests, the first looking up its entries by name, the second walking the whole
// widget tree to show that nothing else departs from the window's font. The colour tests play a
// drill, answer, and compare what is drawn with the palette. Application font and palette are
// shared by all tests, so a test that changes them does so before building windows and restores
// them on leaving.
class FontsAndColoursTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots, so the default font and palette that later tests
    // save and restore are those in force after start-up.
    void initTestCase() { Widgets::startProgram(Widgets::Program::Trainer); }
    void ownFonts_data();
    void ownFonts();
    void everyOtherControlHasTheWindowFont_data();
    void everyOtherControlHasTheWindowFont();
    void verdictColourFollowsEachAnswer();
    void contrastFigures_data();
    void contrastFigures();
    void verdictReadsOnTheBackground_data();
    void verdictReadsOnTheBackground();
};

namespace {
// Must stay above the table below, which copies it while the file's globals are initialised in
// order of definition.
const QString sansSerif = u"MS Sans Serif"_s;

// Sizes are in pixels: QFont::pixelSize() gives -1 for a font set in points, so such a font fails
// the comparison.
struct Font
{
    QString family;
    int pixelSize;
    bool bold;
};

// The controls whose font is not simply their window's, by window.
const QMap<QString, QMap<QString, Font>> ownFontsByWindow = {
    {u"trainer Form1"_s,
     {{u"Label1"_s, {u"Verdana"_s, 23, true}},
      {u"Label2"_s, {sansSerif, 11, true}},
      {u"Edit1"_s, {sansSerif, 13, false}}}},
    {u"trainer Form2"_s,
     {{u"Label16"_s, {sansSerif, 11, true}}, {u"Label17"_s, {sansSerif, 11, true}}}},
    {u"editor Form1"_s, {}},
    {u"editor Form2"_s, {}},
};

// Both programs' windows as start-up makes them, by program and form name.
struct AllWindows
{
    TrainerWindows trainer;
    EditorWindows editor;

    // The pointers lead to members of this object, so the map must not outlive it, and nobody may
    // delete the widgets through it.
    QMap<QString, QWidget *> byName()
    {
        return {{u"trainer Form1"_s, &trainer.form1},
                {u"trainer Form2"_s, &trainer.form2},
                {u"editor Form1"_s, &editor.form1},
                {u"editor Form2"_s, &editor.form2}};
    }
};

// The nearest of `widget` and its ancestors below `window` that has a font of its own.
QString ownFontHolder(const QWidget *widget, const QWidget *window,
                      const QMap<QString, Font> &ownFonts)
{
    // Starts at the widget itself, so an inner part of a listed control counts as that control.
    // The window is excluded, since its font is the fallback. The null check ends the climb for a
    // widget that does not lie under `window`.
    for (; widget && widget != window; widget = widget->parentWidget()) {
        if (ownFonts.contains(widget->objectName()))
            return widget->objectName();
    }
    // An empty name tells the caller to expect the window's font, so a table key must never be
    // empty.
    return {};
}

// The class name is there because a control's inner widgets may have no object name to tell them
// apart in a failure message.
QByteArray describe(const QWidget *widget)
{
    return widget->objectName().toUtf8() + " (" + widget->metaObject()->className() + ")";
}

// The palette of a dark desktop theme (as GTK's Adwaita-dark gives it), or one colour for
// every background.
QPalette darkPalette(const QColor &button, const QColor &window)
{
    // Starting from the current palette keeps the roles not set below. Without a colour group,
    // setColor sets the active, inactive and disabled colours alike.
    QPalette palette = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase})
        palette.setColor(role, window);
    palette.setColor(QPalette::Button, button);
    // Near-white text whatever the background, so even the row with a white window has light
    // default text.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(0xee, 0xee, 0xec));
    return palette;
}

// click() emits its signal before it returns, so callers can read the verdict straight afterwards.
// It does nothing while the button is disabled.
void answer(const TrainerWindows &trainer, const QString &text)
{
    trainer.answer()->setText(text);
    trainer.ok()->click();
}

// How many of the label's pixels are drawn in exactly `colour` (the inside of its letters).
int pixelsIn(QLabel *label, const QColor &colour)
{
    // grab() renders the widget even if it was never shown, so the tests need no visible window.
    const QImage image = label->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Only exact matches count: the blended pixels at a letter's smoothed edges are left out.
        // The comparison adds 0 or 1.
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    }
    return count;
}

// The label as it is drawn: its background (the pixels along its edge) and the colour of its
// text (the pixel that differs most from the background, inside a letter).
struct Drawn
{
    QColor background;
    QColor text;
};

Drawn drawnColours(QLabel *label)
{
    const QImage image = label->grab().toImage();
    // The corner pixel stands for the background, so no letter may reach it. The text colour
    // starts out the same, which is also the result for a label with nothing drawn on it.
    Drawn drawn{image.pixelColor(0, 0), image.pixelColor(0, 0)};
    // 1 is the ratio of two equal colours, the lowest there is, so any pixel that differs in
    // contrast replaces it.
    double farthest = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double contrast =
                Widgets::contrastRatio(image.pixelColor(x, y), drawn.background);
            if (contrast > farthest) {
                farthest = contrast;
                drawn.text = image.pixelColor(x, y);
            }
        }
    }
    return drawn;
}
} // namespace

void FontsAndColoursTest::ownFonts_data()
{
    // The values streamed into a row must follow the order of these columns, and QFETCH finds them
    // by these names.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    // The editor's windows have empty entries and give no rows here; the table yields five, such
    // as "trainer Form1 Label1".
    for (auto window = ownFontsByWindow.cbegin(); window != ownFontsByWindow.cend(); ++window) {
        for (auto font = window->cbegin(); font != window->cend(); ++font) {
            QTest::addRow("%s %s", qPrintable(window.key()), qPrintable(font.key()))
                << window.key() << font.key() << font->family << font->pixelSize << font->bold;
        }
    }
    // The windows themselves, and a control of each that has no font of its own.
    for (const char *window : {"trainer Form1", "trainer Form2", "editor Form1", "editor Form2"})
        QTest::addRow("%s", window)
            << QString::fromLatin1(window) << QString() << sansSerif << 11 << false;
    QTest::addRow("trainer Form1 Label3")
        << u"trainer Form1"_s << u"Label3"_s << sansSerif << 11 << false;
    // The same name as the 13 px Edit1 of Form1, but here with the window's font: this is why the
    // table is keyed by window first.
    QTest::addRow("trainer Form2 Edit1")
        << u"trainer Form2"_s << u"Edit1"_s << sansSerif << 11 << false;
    QTest::addRow("editor Form2 memo1")
        << u"editor Form2"_s << u"memo1"_s << sansSerif << 11 << false;
}

void FontsAndColoursTest::ownFonts()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    AllWindows windows;
    // value() gives null for an unknown window name, which the check below catches before the
    // pointer is used.
    QWidget *form = windows.byName().value(window);
    QVERIFY(form);
    // An empty name stands for the window itself; otherwise the search covers nested children too.
    QWidget *widget = name.isEmpty() ? form : form->findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));

    // This is the font after inheritance from parents. Its family is the one asked for, not the
    // one the system substitutes, so the test does not need the font installed.
    const QFont font = widget->font();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    // The label's size follows its font: a 23 px line is taller than an 11 px one.
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->height(), label->sizeHint().height());
}

void FontsAndColoursTest::everyOtherControlHasTheWindowFont_data()
{
    QTest::addColumn<bool>("otherDefault");
    QTest::addRow("the programs' default font") << false;
    // The windows set their font themselves rather than take it from the default.
    QTest::addRow("another default font") << true;
}

void FontsAndColoursTest::everyOtherControlHasTheWindowFont()
{
    QFETCH(bool, otherDefault);
    const QFont programDefault = QApplication::font();
    if (otherDefault) {
        // Differs from the expected font in both family and size, so a control that falls back to
        // the default is caught by either check.
        QFont other(u"DejaVu Serif"_s);
        other.setPixelSize(20);
        QApplication::setFont(other);
    }
    // Runs on an early return from a failed check as well. Being declared before the windows, it
    // is destroyed after them, so they never see the font change back.
    const auto restore = qScopeGuard([&] { QApplication::setFont(programDefault); });
    AllWindows windows;
    const QMap<QString, QWidget *> forms = windows.byName();
    for (auto form = forms.cbegin(); form != forms.cend(); ++form) {
        const QMap<QString, Font> ownFonts = ownFontsByWindow.value(form.key());
        // The search is recursive and so takes in the inner widgets of compound controls, but not
        // the form, which is added by hand.
        QList<QWidget *> widgets = form.value()->findChildren<QWidget *>();
        widgets.prepend(form.value());
        for (QWidget *widget : widgets) {
            const QString holder = ownFontHolder(widget, form.value(), ownFonts);
            const Font expected = holder.isEmpty() ? Font{sansSerif, 11, false} : ownFonts[holder];
            const QFont font = widget->font();
            const QByteArray where = form.key().toUtf8() + ": " + describe(widget);
            QVERIFY2(font.family() == expected.family, where + " " + font.family().toUtf8());
            QVERIFY2(font.pixelSize() == expected.pixelSize,
                     where + " " + QByteArray::number(font.pixelSize()));
            QVERIFY2(font.bold() == expected.bold, where);
        }
        // Keeps the loop from passing with too little to look at: trainer Form1 lists three
        // controls, so it needs at least five widgets, the form, those three and one more.
        QVERIFY2(widgets.size() > ownFonts.size() + 1, qPrintable(form.key()));
    }
}

void FontsAndColoursTest::verdictColourFollowsEachAnswer()
{
    WorkFolder folder;
    folder.writeDictionary(
        u"lekce1"_s, dictionaryBytes({u"Čeština"_s, u"pes"_s, u"kočka"_s, u"dům"_s, u"---"_s,
                                      u"English"_s, u"dog"_s, u"cat"_s, u"house"_s, u"---"_s}));
    // Made before the windows, so it is in place while they are built; its entries must still be
    // empty at the end.
    MessageRecorder recorder;
    TrainerWindows trainer;
    // Two numbers go to each question, the first of each pair being the word's index: 0, 1, 2, 1.
    trainer.form2.setChooser(sequence({0, 0, 1, 0, 2, 0, 1, 0})); // pes, kočka, dům, kočka
    trainer.beginDrill(u"lekce1"_s);
    QLabel *verdict = trainer.label("Label17");
    const QColor green(0, 128, 0), red(255, 0, 0);

    // In step with the chooser: "dog" fits pes, "x" is wrong for kočka, "house" fits dům, and the
    // last kočka is left blank. The colours alternate, so one left over from the previous answer
    // fails.
    const struct
    {
        QString typed;
        QString verdict;
        QColor colour;
    } answers[] = {{u"dog"_s, u"Správně"_s, green},
                   {u"x"_s, u"Špatně"_s, red},
                   {u"house"_s, u"Správně"_s, green},
                   {QString(), u"Nepřeloženo"_s, red}};
    for (const auto &step : answers) {
        answer(trainer, step.typed);
        QCOMPARE(verdict->text(), step.verdict);
        // Both groups are checked because the label is painted from one or the other depending on
        // whether its window is active.
        QCOMPARE(verdict->palette().color(QPalette::Active, QPalette::WindowText), step.colour);
        QCOMPARE(verdict->palette().color(QPalette::Inactive, QPalette::WindowText), step.colour);
        const QColor other = step.colour == green ? red : green;
        QVERIFY2(pixelsIn(verdict, step.colour) > 0, qPrintable(step.verdict));
        QCOMPARE(pixelsIn(verdict, other), 0);
    }
    QCOMPARE(recorder.entries(), {});
}

void FontsAndColoursTest::contrastFigures_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // The highest ratio possible: (1 + 0.05) / (0 + 0.05) = 21.
    QTest::addRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::addRow("alike") << QColor(0x80, 0x40, 0x20) << QColor(0x80, 0x40, 0x20) << 1.0;
    // Well under 4.5, which is why the designed green cannot be kept on the Adwaita-dark
    // background.
    QTest::addRow("green on Adwaita-dark") << QColor(0, 128, 0) << QColor(0x32, 0x32, 0x32) << 2.50;
    QTest::addRow("red on white") << QColor(255, 0, 0) << QColor(Qt::white) << 4.00;
    QTest::addRow("grey #767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
}

void FontsAndColoursTest::contrastFigures()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The expected figures have two decimals, so half a unit of the last one is allowed.
    QVERIFY2(qAbs(Widgets::contrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(Widgets::contrastRatio(a, b))));
    // The ratio must not depend on which colour is text and which is background.
    QCOMPARE(Widgets::contrastRatio(b, a), Widgets::contrastRatio(a, b));
}

void FontsAndColoursTest::verdictReadsOnTheBackground_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("designedColours");
    QTest::addRow("light: the designed colours") << QApplication::palette() << true;
    QTest::addRow("light grey buttons") << darkPalette(QColor(0xd6, 0xd6, 0xd6), Qt::white) << true;
    // Button and window differ slightly, so the check of the drawn background can tell which of
    // them lies behind the label.
    QTest::addRow("Adwaita-dark") << darkPalette(QColor(0x32, 0x32, 0x32), QColor(0x35, 0x35, 0x35))
                                  << false;
    QTest::addRow("black") << darkPalette(Qt::black, Qt::black) << false;
    QTest::addRow("dark blue") << darkPalette(QColor(0x1c, 0x24, 0x48), QColor(0x10, 0x10, 0x30))
                               << false;
    // Black on this grey reaches only about 3.3:1 and white about 6.3:1, so 4.5 can be had only
    // with text lighter than the background.
    QTest::addRow("mid grey") << darkPalette(QColor(0x60, 0x60, 0x60), QColor(0x60, 0x60, 0x60))
                              << false;
}

// Painted on the background it is drawn on, the verdict reaches the contrast that normal text
// needs, in the hue of the designed green and red; where the background is light, in exactly
// the designed colours.
void FontsAndColoursTest::verdictReadsOnTheBackground()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, designedColours);
    const QPalette programPalette = QApplication::palette();
    // Set before the windows are built, so that they are made under this palette.
    QApplication::setPalette(palette);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(programPalette); });
    WorkFolder folder;
    folder.writeDictionary(
        u"lekce1"_s, dictionaryBytes({u"cz"_s, u"pes"_s, u"---"_s, u"en"_s, u"dog"_s, u"---"_s}));
    MessageRecorder recorder;
    TrainerWindows trainer;
    trainer.form2.setChooser(sequence({0, 0})); // always "pes"
    trainer.beginDrill(u"lekce1"_s);
    QLabel *verdict = trainer.label("Label17");
    const QColor window = trainer.form2.palette().color(QPalette::Window);

    const struct
    {
        QString typed;
        QColor designed;
    } answers[] = {{u"dog"_s, QColor(0, 128, 0)}, {u"x"_s, QColor(255, 0, 0)}};
    for (const auto &step : answers) {
        answer(trainer, step.typed);
        const Drawn drawn = drawnColours(verdict);
        const QByteArray where = verdict->text().toUtf8() + " " + drawn.text.name().toLatin1() +
                                 " on " + drawn.background.name().toLatin1();
        qInfo("%s: %.2f:1", where.constData(),
              Widgets::contrastRatio(drawn.text, drawn.background));
        QCOMPARE(drawn.background, window);
        // The contrast limit is not applied to these rows: the designed red on white comes to
        // 4.00, below 4.5, and is still what is wanted there.
        if (designedColours) {
            QVERIFY2(pixelsIn(verdict, step.designed) > 0, where);
            continue;
        }
        // Ties the measured pixel to the palette, so the ratio below is that of the text colour
        // itself and not of a blended edge.
        QCOMPARE(drawn.text, verdict->palette().color(QPalette::WindowText));
        // A floor that works with the last check: darker(110) divides the brightness by 1.1, and
        // that one step must already fall below 4.5.
        QVERIFY2(Widgets::contrastRatio(drawn.text, drawn.background) >= 4.5, where);
        // Hues are in degrees, green at 120 and red at 0; the margin of 2 absorbs rounding to
        // whole colour values.
        QVERIFY2(qAbs(drawn.text.hslHue() - step.designed.hslHue()) <= 2, where);
        // No lighter than it takes.
        QVERIFY2(Widgets::contrastRatio(drawn.text.darker(110), drawn.background) < 4.5, where);
    }
    QCOMPARE(recorder.entries(), {});
}

// Creates the QApplication before any slot runs, which the widgets, fonts and palettes need. The
// moc output is included here because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(FontsAndColoursTest)
#include "tst_fontsandcolours.moc"
