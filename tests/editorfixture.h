/*
 * Drives the editor through its own controls, so a test acts by clicks and text as a user would.
 * The constructor links the two forms and shows the first; the accessors look controls up by
 * object name at each call, and the actions above them fill fields and press buttons. A test
 * usually opens or creates a dictionary on the first form, fills the second and saves it, then
 * compares the contents with what it expects.
 */
#pragma once

#include "editor/Unit1.h"
#include "editor/Unit2.h"
#include "tests/testsupport.h"
#include "widgets/memo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// The editor's two windows as start-up makes them.
struct EditorWindows
{
    ::Editor::TForm1 form1;
    ::Editor::TForm2 form2;

    EditorWindows()
    {
        // The first form gets its partner before it is shown, so no press of its buttons can come
        // before the link.
        form1.setEditingWindow(&form2);
        form1.show();
    }

    // Both forms have an "Edit1" and a "Button1", so the form passed decides which one is meant.
    // control() ends the run when the name or type does not match, so none of these accessors
    // returns null.
    QLineEdit *actionName() { return control<QLineEdit>(form1, "Edit1"); }
    QRadioButton *editExisting() { return control<QRadioButton>(form1, "RadioButton1"); }
    QRadioButton *createNew() { return control<QRadioButton>(form1, "RadioButton2"); }
    QPushButton *ok() { return control<QPushButton>(form1, "Button1"); }

    QLineEdit *name() { return control<QLineEdit>(form2, "Edit1"); }
    QLineEdit *firstLanguage() { return control<QLineEdit>(form2, "Edit2"); }
    QLineEdit *secondLanguage() { return control<QLineEdit>(form2, "Edit3"); }
    QPlainTextEdit *firstWords() { return control<QPlainTextEdit>(form2, "memo1"); }
    QPlainTextEdit *secondWords() { return control<QPlainTextEdit>(form2, "Memo2"); }
    QPushButton *save() { return control<QPushButton>(form2, "Button1"); }
    QPushButton *cancel() { return control<QPushButton>(form2, "Button2"); }

    // Saves the editing window under the given name.
    void saveAs(const QString &dictionary)
    {
        name()->setText(dictionary);
        QTest::mouseClick(save(), Qt::LeftButton);
    }

    void open(const QString &dictionary)
    {
        QTest::mouseClick(editExisting(), Qt::LeftButton);
        // The name must be in place before OK is pressed, since the press is what acts on it.
        actionName()->setText(dictionary);
        QTest::mouseClick(ok(), Qt::LeftButton);
    }

    void createEmpty()
    {
        QTest::mouseClick(createNew(), Qt::LeftButton);
        QTest::mouseClick(ok(), Qt::LeftButton);
    }

    // Only fills the fields and presses nothing; saving is left to the caller. An empty list of
    // lines clears its box.
    void fill(const QString &dictionary, const QString &first, const QStringList &firstLines,
              const QString &second, const QStringList &secondLines)
    {
        name()->setText(dictionary);
        firstLanguage()->setText(first);
        secondLanguage()->setText(second);
        firstWords()->setPlainText(firstLines.join(QLatin1Char('\n')));
        secondWords()->setPlainText(secondLines.join(QLatin1Char('\n')));
    }

    // The editing window's contents: name, languages, then the lines of both boxes.
    QStringList contents()
    {
        return {name()->text(), firstLanguage()->text(), secondLanguage()->text(),
                lines(firstWords()).join(QLatin1Char('|')),
                lines(secondWords()).join(QLatin1Char('|'))};
    }

    // The dictionary as the file holds it: each language followed by its words.
    QStringList dictionary()
    {
        return {firstLanguage()->text(), Widgets::memoLines(firstWords()).join(u'|'),
                secondLanguage()->text(), Widgets::memoLines(secondWords()).join(u'|')};
    }

    // The box's lines as typed, block by block.
    static QStringList lines(const QPlainTextEdit *memo)
    {
        QStringList result;
        // An empty document still has one block, so an empty box gives one empty line, not an
        // empty list. The text "a", line break, "b", line break gives "a", "b" and "", which
        // contents() joins to "a|b|".
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
            result.append(block.text());
        return result;
    }
};
