#pragma once

#include "platform/forms.h"

#include <memory>

namespace Editor {

namespace Ui {
class TForm2;
}

// The editing window: a dictionary as its name, two language names and two word boxes
// with one word per line, saved as a dictionary file.
class TForm2 : public Platform::SecondaryForm
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    // The action window clears and fills these controls.
    Ui::TForm2 &controls() { return *ui; }

private:
    void Button1Click();
    void Button2Click();

    std::unique_ptr<Ui::TForm2> ui;
};

} // namespace Editor
