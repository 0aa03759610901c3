#pragma once

#include "tests/testsupport.h"
#include "trainer/Unit1.h"
#include "trainer/Unit2.h"
#include "widgets/listbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// A chooser for TForm2::setChooser that hands out the given values in turn, then repeats
// the last one (never more than the bound allows).
inline Trainer::TForm2::Chooser sequence(QList<int> values)
{
    return [values, next = 0](int bound) mutable {
        const int value = values.at(qMin(next++, int(values.size()) - 1));
        return qMin(value, bound - 1);
    };
}

// The trainer's two windows as start-up creates them, with the selection window shown.
struct TrainerWindows
{
    TrainerWindows()
        : form2(form1)
    {
        form1.setQuickLearningWindow(&form2);
        form1.show();
    }

    // Selection window
    QLineEdit *name() const { return control<QLineEdit>(form1, "Edit1"); }
    QPushButton *load() const { return control<QPushButton>(form1, "Button1"); }
    QPushButton *start() const { return control<QPushButton>(form1, "Button2"); }
    Widgets::ListBox *words1() const { return control<Widgets::ListBox>(form1, "ListBox1"); }
    Widgets::ListBox *words2() const { return control<Widgets::ListBox>(form1, "ListBox2"); }
    QLabel *language1() const { return control<QLabel>(form1, "Label3"); }
    QLabel *language2() const { return control<QLabel>(form1, "Label4"); }
    QLabel *wordCount() const { return control<QLabel>(form1, "Label6"); }

    // Quick-learning window
    QPushButton *leave() const { return control<QPushButton>(form2, "Button1"); }
    QPushButton *startDrill() const { return control<QPushButton>(form2, "Button2"); }
    QPushButton *ok() const { return control<QPushButton>(form2, "Button3"); }
    QPushButton *stop() const { return control<QPushButton>(form2, "Button4"); }
    QLineEdit *answer() const { return control<QLineEdit>(form2, "Edit1"); }
    QLabel *shownWord() const { return control<QLabel>(form2, "Label2"); }
    QLabel *label(const char *name) const { return control<QLabel>(form2, name); }
    Widgets::ListBox *wrongWords() const { return control<Widgets::ListBox>(form2, "ListBox1"); }
    Widgets::ListBox *learned() const { return control<Widgets::ListBox>(form2, "ListBox2"); }
    QTimer *timer() const { return control<QTimer>(form2, "Timer1"); }

    // Loads the named dictionary as the user does.
    void loadDictionary(const QString &dictionary) const
    {
        name()->setText(dictionary);
        load()->click();
    }

    // Loads a dictionary, starts the drill and presses START.
    void beginDrill(const QString &dictionary) const
    {
        loadDictionary(dictionary);
        start()->click();
        startDrill()->click();
    }

    Trainer::TForm1 form1;
    Trainer::TForm2 form2;
};
