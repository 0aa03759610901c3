#pragma once

#include "common/side.h"
#include "widgets/forms.h"

#include <functional>
#include <memory>
#include <random>

class LearnedList;
class QShowEvent;
class QTimer;

namespace Trainer {

namespace Ui {
class TForm2;
}
class TForm1;

// The quick-learning window: drills the dictionary that the selection window holds.
class TForm2 : public Widgets::SecondaryForm
{
    Q_OBJECT

public:
    explicit TForm2(TForm1 &form1, QWidget *parent = nullptr);
    ~TForm2() override;

    // The drill's random choices: an integer uniform in 0 ... bound - 1. Replaceable so
    // that a test knows which word is drawn; an empty chooser restores the generator.
    using Chooser = std::function<int(int bound)>;
    void setChooser(Chooser chooser);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Timer1Timer();

    void drawWord();
    void pickWord();
    QString drawnWord() const;
    void drawNextWord(int wordCount, qsizetype entries);
    bool pickUnlearnedWord(int wordCount, qsizetype limit);
    void showDrawnWord();
    void showWord(const QString &word);
    QString knowledge() const;
    QString statistics() const;

    std::unique_ptr<Ui::TForm2> ui;
    TForm1 &m_form1;
    QTimer *Timer1;
    std::unique_ptr<LearnedList> m_learned;

    // The drill's state beside its controls, kept for the whole run.
    int m_drawnIndex = 0;
    Side m_askedSide = Side::First; // the list of the word asked
    int m_seconds = 0;

    std::mt19937 m_generator;
    Chooser m_chooser;
};

} // namespace Trainer
