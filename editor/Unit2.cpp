#include "editor/Unit2.h"
#include "ui_Unit2.h"

#include "common/codepage.h"
#include "common/dictionaryfile.h"
#include "common/texts.h"
#include "platform/application.h"
#include "platform/memo.h"
#include "platform/waitcursor.h"
#include "platform/window.h"

namespace Editor {

namespace {
// The lines of a word box that are saved: every line up to its last non-empty one, an
// empty line in between as an empty word. A box without text still gives one empty word.
QStringList savedLines(const QPlainTextEdit *memo)
{
    QStringList lines = Platform::memoLines(memo);
    while (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// The first character of a block that Windows-1250 cannot hold, or an empty string.
QString firstUnencodable(const QString &language, const QStringList &words)
{
    QString character = CodePage::firstUnencodable(language);
    for (qsizetype k = 0; character.isEmpty() && k < words.size(); ++k)
        character = CodePage::firstUnencodable(words.at(k));
    return character;
}

// Reads one block of the file into `memo`, one word a line.
void readBlock(DictionaryReader &file, QPlainTextEdit *memo)
{
    Platform::MemoAppender appender(memo);
    file.readBlock([&appender](QString word) { appender.append(std::move(word)); });
}
} // namespace

TForm2::TForm2(QWidget *parent)
    : Platform::SecondaryForm(parent)
    , ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    Platform::setupFixedWindow(this, Platform::TitleButtons::None);
    connect(ui->Button1, &QPushButton::clicked, this,
            Platform::guarded(this, &TForm2::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this,
            Platform::guarded(this, &TForm2::Button2Click));
}

TForm2::~TForm2() = default;

void TForm2::clearFields()
{
    ui->Edit1->clear();
    ui->Edit2->clear();
    ui->Edit3->clear();
    ui->memo1->clear();
    ui->Memo2->clear();
}

void TForm2::openDictionary(const QString &name)
{
    show();
    ui->Edit1->setText(name);
    const Platform::WaitCursor wait;
    DictionaryReader file(dictionaryPath(name));
    ui->Edit2->setText(file.readLine());
    readBlock(file, ui->memo1);
    ui->Edit3->setText(file.readLine());
    readBlock(file, ui->Memo2);
    file.close();
}

// Save ("Uložit")
void TForm2::Button1Click()
{
    const QString name = ui->Edit1->text();
    const QString firstLanguage = ui->Edit2->text();
    const QString secondLanguage = ui->Edit3->text();
    bool missing = false;
    if (name.isEmpty()) {
        Platform::showMessage(Texts::noDictionaryName());
        missing = true;
    }
    if (firstLanguage.isEmpty()) {
        Platform::showMessage(QStringLiteral("Nezadán první název jazyka!"));
        missing = true;
    }
    if (secondLanguage.isEmpty()) {
        Platform::showMessage(QStringLiteral("Nezadán druhý název jazyka!"));
        missing = true;
    }
    if (missing)
        return;

    const QStringList firstWords = savedLines(ui->memo1);
    const QStringList secondWords = savedLines(ui->Memo2);
    // A character without a byte in the code page would be written as Ctrl-Z, which ends
    // the file for every reader: refuse before anything is written. The name is a file
    // name, not file content, and may hold any character.
    QString unencodable = firstUnencodable(firstLanguage, firstWords);
    if (unencodable.isEmpty())
        unencodable = firstUnencodable(secondLanguage, secondWords);
    if (!unencodable.isEmpty()) {
        Platform::showMessage(Texts::cannotEncode(unencodable) + QLatin1Char('.'));
        return;
    }

    {
        const Platform::WaitCursor wait;
        // The old dictionary is replaced only when the new one is complete.
        DictionaryWriter file(dictionaryPath(name));
        file.writeBlock(firstLanguage, firstWords);
        file.writeBlock(secondLanguage, secondWords);
        file.close();
        hide();
    }
    Platform::showMessage(QStringLiteral("Slovník s názvem: ") + name +
                          QStringLiteral(" byl úspěšně uložen."));
}

// Cancel ("Zrušit"): the fields keep their contents until the next OK clears them.
void TForm2::Button2Click()
{
    hide();
}

} // namespace Editor
