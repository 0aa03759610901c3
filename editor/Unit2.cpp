#include "editor/Unit2.h"
#include "ui_Unit2.h"

#include "common/codepage.h"
#include "common/dictionaryfile.h"
#include "common/saverules.h"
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

// Selects what saving refused in its field and gives that field the focus.
void showOffence(Ui::TForm2 &ui, const SaveRules::Offence &offence)
{
    const int position = int(offence.position);
    const int length = int(offence.length);
    switch (offence.field) {
    case SaveRules::Field::FirstLanguage:
    case SaveRules::Field::SecondLanguage: {
        QLineEdit *language =
            offence.field == SaveRules::Field::FirstLanguage ? ui.Edit2 : ui.Edit3;
        language->setFocus();
        language->setSelection(position, length);
        break;
    }
    case SaveRules::Field::FirstWords:
    case SaveRules::Field::SecondWords: {
        QPlainTextEdit *words = offence.field == SaveRules::Field::FirstWords ? ui.memo1 : ui.Memo2;
        words->setFocus();
        Platform::selectInMemo(words, int(offence.line), position, length);
        break;
    }
    }
}

// Reads one block of the file into `memo`, one word a line.
void readBlock(DictionaryReader &file, QPlainTextEdit *memo)
{
    Platform::MemoAppender appender(memo);
    file.readBlock([&appender](QString word) { appender.append(std::move(word)); });
    appender.finish();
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
    try {
        ui->Edit2->setText(file.readLine());
        readBlock(file, ui->memo1);
        ui->Edit3->setText(file.readLine());
        readBlock(file, ui->Memo2);
        file.close();
    } catch (...) {
        // Half a dictionary must never be saved over its file.
        clearFields();
        hide();
        throw;
    }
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
    // Text that the file would not give back as typed is refused before anything is
    // written. The name is a file name, not file content, and may hold any character.
    const std::optional<SaveRules::Offence> offence =
        SaveRules::firstOffence({firstLanguage, firstWords, secondLanguage, secondWords});
    if (offence) {
        Platform::showMessage(offence->message);
        showOffence(*ui, *offence);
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
